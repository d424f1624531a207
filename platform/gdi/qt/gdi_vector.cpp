// Vector DCs: the drawings they keep, and the pixels of an area worked out
// for a raster operation a painter cannot express, from the drawings that
// meet the area.
#include <QPainter>

#include <algorithm>

#include "platform/gdi/graphicsplatform.h"
#include "platform/gdi/qt/gdi_internal.h"
#include "platform/gdi/qt/gdi_paintbounds.h"

namespace gdi {

// Drawings are only appended here; their bounds are worked out later by MeasureAll, so bounds_ may
// trail drawings_ until an area is played.
void VectorPage::Add(const QRegion& clip, Drawing drawing) { drawings_.push_back({clip, std::move(drawing)}); }

void VectorPage::Play(QPainter& painter) const {
    // Drawings in a row under one clip share it: a printer or a PDF file
    // gets one clip for them.
    const QRegion* clip = nullptr;
    for (const Entry& entry : drawings_) {
        if (!clip || *clip != entry.clip) {
            painter.setClipRegion(entry.clip);
            clip = &entry.clip;
        }
        // Save and restore keep one drawing's pen, brush, hints and transform from reaching the
        // next, while the clip, set before the save, carries over to the following drawings that
        // share it.
        painter.save();
        entry.draw(painter);
        painter.restore();
    }
    // Leaves the caller's painter unclipped after the last drawing.
    painter.setClipping(false);
}

// bounds_.size() counts the drawings measured so far, so each drawing is measured once and its
// index in drawings_ is the next bounds_ index.
void VectorPage::MeasureAll() {
    while (bounds_.size() < drawings_.size()) {
        const Entry& entry = drawings_[bounds_.size()];
        const QRect painted = PaintedBounds(entry.draw);
        // Smoothed edges may reach a pixel past the shapes.
        const QRect bounds = painted.isEmpty() ? QRect() : painted.adjusted(-2, -2, 2, 2) & entry.clip.boundingRect();
        // A drawing is filed under every row its bounds cross: bounds from y 100 to 200 with rows
        // of 64 go under rows 1, 2 and 3.
        if (!bounds.isEmpty())
            for (int row = bounds.top() / kRowHeight; row <= bounds.bottom() / kRowHeight; ++row)
                rows_[row].push_back(bounds_.size());
        // An empty rectangle is pushed too, so bounds_ stays indexed like drawings_.
        bounds_.push_back(bounds);
    }
}

void VectorPage::PlayArea(QPainter& painter, const QRect& area) {
    MeasureAll();
    std::vector<std::size_t> meeting;
    // For an area from y 70 to 140 the rows looked at are 1 and 2; the part of an area above the
    // page is left out, as no row is filed there.
    for (int row = std::max(area.top(), 0) / kRowHeight; row <= area.bottom() / kRowHeight; ++row)
        if (const auto found = rows_.find(row); found != rows_.end())
            for (std::size_t index : found->second)
                if (bounds_[index].intersects(area)) meeting.push_back(index);
    // A drawing crossing several rows is found once per row; sorting and removing repeats plays it
    // once, in its recorded order, so later drawings still cover earlier ones as in Play.
    std::sort(meeting.begin(), meeting.end());
    meeting.erase(std::unique(meeting.begin(), meeting.end()), meeting.end());
    for (std::size_t index : meeting) {
        const Entry& entry = drawings_[index];
        // The drawings met are scattered, so each one sets its own clip.
        painter.setClipRegion(entry.clip);
        painter.save();
        entry.draw(painter);
        painter.restore();
    }
    painter.setClipping(false);
}

QColor VectorPage::Color(std::uint32_t pixel) const {
    // The pixel's top byte is ignored and the colour made opaque; on a grey page qGray weighs the
    // channels, so pure red (255, 0, 0) becomes level 87.
    const QColor color = QColor::fromRgba(pixel | 0xFF000000u);
    if (!grey_) return color;
    const int level = qGray(color.rgb());
    return QColor(level, level, level);
}

QImage VectorPage::Image(const QImage& image) const {
    if (!grey_) return image;
    // Converted to ARGB32 so each pixel can be greyed in place with its opacity kept.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(row[x]);
            row[x] = qRgba(level, level, level, qAlpha(row[x]));
        }
    }
    return grey;
}

void Record(DeviceContext& dc, VectorPage::Drawing drawing) {
    // The clip is the page cut to the DC's clip; a drawing that could show nowhere is not kept.
    QRegion clip(QRect(QPoint(0, 0), dc.size));
    if (dc.state.clip) clip &= *dc.state.clip;
    if (clip.isEmpty()) return;
    dc.vectors->Add(clip, std::move(drawing));
}

QColor QtColor(const DeviceContext& dc, std::uint32_t pixel) { return dc.vectors->Color(pixel); }

QBrush QtBrush(const DeviceContext& dc, const PaintSource& source) {
    if (source.kind == PaintSource::Solid) return QBrush(QtColor(dc, source.color));
    if (source.kind == PaintSource::None) return QBrush();
    // A pattern goes through Image so a grey page greys it too, and is shifted by the source's
    // origin so its tiles line up as on pixels.
    QBrush brush(dc.vectors->Image(source.pattern));
    brush.setTransform(QTransform::fromTranslate(source.origin.x(), source.origin.y()));
    return brush;
}

void RecordImage(DeviceContext& dc, const QRectF& target, const QImage& image, bool smooth) {
    Record(dc, [target, smooth, picture = dc.vectors->Image(image)](QPainter& painter) {
        // For PDF output this makes Qt keep the picture losslessly compressed instead of as JPEG.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(target, picture);
    });
}

const VectorDrawing& Vectors() {
    // One shared drawing object serves every vector DC; what it works on is in the DC.
    static const VectorDrawing drawing;
    return drawing;
}

bool VectorDrawing::Expressible(const DeviceContext& dc, int rop2) {
    // Only a plain copy with no mirroring is kept as a drawing; anything else goes through the
    // pixels.
    return rop2 == R2_COPYPEN && !Mirrored(dc.state);
}

// The page drawn so far in the area becomes the surface of a scratch DC in
// the same state.
bool VectorDrawing::OnPixels(DeviceContext& dc, QRect area, const std::function<void(DeviceContext&)>& draw) {
    area &= QRect(QPoint(0, 0), dc.size);
    if (dc.state.clip) area &= dc.state.clip->boundingRect();
    if (area.isEmpty()) return true;
    QImage before(area.size(), QImage::Format_RGB32);
    // The page is paper, so parts with no drawing read as white.
    before.fill(Qt::white);
    {
        QPainter painter(&before);
        painter.translate(-area.topLeft());
        dc.vectors->PlayArea(painter, area);
    }
    auto pixels = std::make_unique<Bitmap>();
    pixels->image = before;
    const HBITMAP surface = HBITMAP(AddBitmap(std::move(pixels)));
    // Every bitmap handle in use: the page stays as it was.
    if (!surface) return false;
    DeviceContext scratch;
    scratch.memory = false;
    scratch.surface = surface;
    // The scratch origin moves device coordinates onto the small bitmap: a point at (area.left,
    // area.top) lands on pixel (0, 0).
    scratch.origin = -area.topLeft();
    scratch.size = dc.size;
    scratch.options = dc.options;
    scratch.options.onDelete = nullptr;
    scratch.state = dc.state;
    draw(scratch);
    const QImage after = FindBitmap(surface)->image;
    DeleteObject(surface);
    // Only the pixels the operation changed go on the page, so what lies
    // under them elsewhere in the area stays as it was drawn.
    QImage changed(area.size(), QImage::Format_ARGB32);
    changed.fill(0);
    bool any = false;
    for (int y = 0; y < area.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* to = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(changed.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            // Only the colour channels are compared; a changed pixel is made opaque, while
            // unchanged ones stay clear from the zero fill and show what was drawn under them.
            if ((from[x] & 0xFFFFFFu) == (to[x] & 0xFFFFFFu)) continue;
            out[x] = to[x] | 0xFF000000u;
            any = true;
        }
    }
    // An operation that changed nothing adds no picture.
    if (any) RecordImage(dc, QRectF(area), changed, false);
    return true;
}

// A vector DC's device is all of its page.
QSize VectorDrawing::DeviceSize(DeviceContext& dc) const { return dc.size; }

std::optional<QRect> VectorDrawing::SurfaceBounds(DeviceContext& dc) const { return QRect(dc.origin, dc.size); }

// A copied rectangle is kept as a filled rectangle and a copied mask as a
// picture of its covered pixels.
void VectorDrawing::Area(DeviceContext& dc, QRect area, const PaintSource& source, int rop2, bool flip,
                         const QImage* mask) const {
    if (!Expressible(dc, rop2)) {
        QRect placed = area;
        // Under mirroring the area is flipped across the page: with a width of 100, columns 10 to
        // 19 become columns 80 to 89.
        if (Mirrored(dc.state)) placed.moveLeft(dc.size.width() - area.right() - 1);
        OnPixels(dc, placed, [&](DeviceContext& scratch) {
            PaintSource moved = source;
            // The pattern origin moves with the scratch surface so its tiles stay where they are
            // on the page.
            moved.origin += scratch.origin;
            Raster().Area(scratch, area, moved, rop2, flip, mask);
        });
        return;
    }
    if (!mask) {
        Record(dc, [rect = QRectF(area), brush = QtBrush(dc, source)](QPainter& painter) { painter.fillRect(rect, brush); });
        return;
    }
    QImage picture(area.size(), QImage::Format_ARGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
        const uchar* coverage = mask->constScanLine(y);
        for (int x = 0; x < area.width(); ++x) {
            const int px = area.left() + x, py = area.top() + y;
            // The same threshold of 128 as in the text masks decides coverage; a pixel the source
            // skips stays clear.
            const bool covered = coverage[x] >= 128 && !source.Skips(px, py);
            row[x] = covered ? 0xFF000000u | source.At(px, py) : 0;
        }
    }
    RecordImage(dc, QRectF(area), picture, false);
}

// A stroke is kept as a path drawn with the pen: a cosmetic pen one device
// pixel wide, its dashes as long as on pixels, and their gaps in the
// background colour in the opaque mode.
void VectorDrawing::Stroke(DeviceContext& dc, const QPainterPath& path, const Pen& pen) const {
    const QColor color = QtColor(dc, ToPixel(PenColor(dc, pen)));
    QPen stroke;
    std::optional<QPen> gaps;
    if (pen.Cosmetic()) {
        stroke = QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        const std::vector<DWORD> pattern = CosmeticPattern(pen);
        if (!pattern.empty()) {
            QList<qreal> dashes;
            // Qt gives dash lengths in pen widths, which for a width of 1 are pixels; a zero
            // length is raised to 1.
            for (DWORD length : pattern) dashes.push_back(qreal(std::max<DWORD>(length, 1)));
            // Qt takes dash and gap pairs, so an odd pattern such as 3, 1, 2 repeats its last
            // length to become 3, 1, 2, 2.
            if (dashes.size() % 2) dashes.push_back(dashes.back());
            // Flat caps keep each dash at its length; square caps would lengthen it by half the
            // width at both ends.
            stroke.setCapStyle(Qt::FlatCap);
            stroke.setDashPattern(dashes);
            if (dc.state.bkMode == OPAQUE) gaps = QPen(QtColor(dc, ToPixel(dc.state.bkColor)), 1, Qt::SolidLine, Qt::FlatCap);
        }
    } else {
        stroke = QtPen(pen, PenWidth(dc, pen));
        stroke.setColor(color);
    }
    Record(dc, [path, stroke, gaps](QPainter& painter) {
        painter.setBrush(Qt::NoBrush);
        // The gaps are a solid line under the dashes, so only the gaps show the background colour.
        if (gaps) painter.strokePath(path, *gaps);
        painter.strokePath(path, stroke);
    });
}

void VectorDrawing::Lines(DeviceContext& dc, const std::vector<QPoint>& points, bool closed, const Pen& pen) const {
    if (!Expressible(dc, dc.state.rop2)) return Raster().Lines(dc, points, closed, pen);
    QPainterPath path;
    // Half a pixel moves the line to the pixel centres, so a one-pixel pen covers the points' own
    // pixels rather than straddling two.
    path.moveTo(QPointF(points[0]) + QPointF(0.5, 0.5));
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(QPointF(points[i]) + QPointF(0.5, 0.5));
    if (closed) path.closeSubpath();
    Stroke(dc, path, pen);
}

void VectorDrawing::Curve(DeviceContext& dc, const QPainterPath& path, const Pen& pen) const {
    if (!Expressible(dc, dc.state.rop2)) return Raster().Curve(dc, path, pen);
    Stroke(dc, path, pen);
}

void VectorDrawing::Fill(DeviceContext& dc, const QPainterPath& path, const PaintSource& brush) const {
    if (!Expressible(dc, dc.state.rop2)) return Raster().Fill(dc, path, brush);
    QPainterPath filled = path;
    // The DC's polygon fill mode decides the fill rule, as on pixels.
    filled.setFillRule(dc.state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    Record(dc, [filled, fill = QtBrush(dc, brush)](QPainter& painter) { painter.fillPath(filled, fill); });
}

}  // namespace gdi

using namespace gdi;

HDC CreateVectorDC(const SurfaceDCOptions& options, std::shared_ptr<VectorPage> page) {
    // A missing page or a size that is not positive gives no DC (0).
    if (!page || options.size.cx <= 0 || options.size.cy <= 0) return 0;
    // What is recorded is played with Qt's fonts, which need the application.
    EnsureGraphicsPlatform();
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = false;
    dc->options = options;
    dc->size = QSize(options.size.cx, options.size.cy);
    dc->vectors = std::move(page);
    // The DC draws through the shared vector drawing object and starts in the default state.
    dc->drawing = &Vectors();
    dc->state = DefaultState();
    return AddDC(std::move(dc));
}
