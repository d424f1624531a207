// Vector DCs: the drawings they keep, and the pixels of an area worked out
// for a raster operation a painter cannot express, from the drawings that
// meet the area.
#include <QPainter>

#include <algorithm>

#include "platform/gdi/graphicsplatform.h"
#include "platform/gdi/qt/gdi_internal.h"
#include "platform/gdi/qt/gdi_paintbounds.h"

namespace gdi {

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
        painter.save();
        entry.draw(painter);
        painter.restore();
    }
    painter.setClipping(false);
}

void VectorPage::MeasureAll() {
    while (bounds_.size() < drawings_.size()) {
        const Entry& entry = drawings_[bounds_.size()];
        const QRect painted = PaintedBounds(entry.draw);
        // Smoothed edges may reach a pixel past the shapes.
        const QRect bounds = painted.isEmpty() ? QRect() : painted.adjusted(-2, -2, 2, 2) & entry.clip.boundingRect();
        if (!bounds.isEmpty())
            for (int row = bounds.top() / kRowHeight; row <= bounds.bottom() / kRowHeight; ++row)
                rows_[row].push_back(bounds_.size());
        bounds_.push_back(bounds);
    }
}

void VectorPage::PlayArea(QPainter& painter, const QRect& area) {
    MeasureAll();
    std::vector<std::size_t> meeting;
    for (int row = std::max(area.top(), 0) / kRowHeight; row <= area.bottom() / kRowHeight; ++row)
        if (const auto found = rows_.find(row); found != rows_.end())
            for (std::size_t index : found->second)
                if (bounds_[index].intersects(area)) meeting.push_back(index);
    std::sort(meeting.begin(), meeting.end());
    meeting.erase(std::unique(meeting.begin(), meeting.end()), meeting.end());
    for (std::size_t index : meeting) {
        const Entry& entry = drawings_[index];
        painter.setClipRegion(entry.clip);
        painter.save();
        entry.draw(painter);
        painter.restore();
    }
    painter.setClipping(false);
}

QColor VectorPage::Color(std::uint32_t pixel) const {
    const QColor color = QColor::fromRgba(pixel | 0xFF000000u);
    if (!grey_) return color;
    const int level = qGray(color.rgb());
    return QColor(level, level, level);
}

QImage VectorPage::Image(const QImage& image) const {
    if (!grey_) return image;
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

bool RecordsVectors(const DeviceContext& dc) { return dc.vectors && !Mirrored(dc.state); }

void Record(DeviceContext& dc, VectorPage::Drawing drawing) {
    QRegion clip(QRect(QPoint(0, 0), dc.size));
    if (dc.state.clip) clip &= *dc.state.clip;
    if (clip.isEmpty()) return;
    dc.vectors->Add(clip, std::move(drawing));
}

QColor QtColor(const DeviceContext& dc, std::uint32_t pixel) { return dc.vectors->Color(pixel); }

QBrush QtBrush(const DeviceContext& dc, const PaintSource& source) {
    if (source.kind == PaintSource::Solid) return QBrush(QtColor(dc, source.color));
    if (source.kind == PaintSource::None) return QBrush();
    QBrush brush(dc.vectors->Image(source.pattern));
    brush.setTransform(QTransform::fromTranslate(source.origin.x(), source.origin.y()));
    return brush;
}

void RecordImage(DeviceContext& dc, const QRectF& target, const QImage& image, bool smooth) {
    Record(dc, [target, smooth, picture = dc.vectors->Image(image)](QPainter& painter) {
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(target, picture);
    });
}

void RasterFallback(DeviceContext& dc, QRect area, const std::function<void(DeviceContext&)>& draw) {
    area &= QRect(QPoint(0, 0), dc.size);
    if (dc.state.clip) area &= dc.state.clip->boundingRect();
    if (area.isEmpty()) return;
    QImage before(area.size(), QImage::Format_RGB32);
    before.fill(Qt::white);
    {
        QPainter painter(&before);
        painter.translate(-area.topLeft());
        dc.vectors->PlayArea(painter, area);
    }
    auto pixels = std::make_unique<Bitmap>();
    pixels->image = before;
    const HBITMAP surface = HBITMAP(AddBitmap(std::move(pixels)));
    DeviceContext scratch;
    scratch.memory = false;
    scratch.surface = surface;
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
            if ((from[x] & 0xFFFFFFu) == (to[x] & 0xFFFFFFu)) continue;
            out[x] = to[x] | 0xFF000000u;
            any = true;
        }
    }
    if (any) RecordImage(dc, QRectF(area), changed, false);
}

}  // namespace gdi

using namespace gdi;

HDC CreateVectorDC(const SurfaceDCOptions& options, std::shared_ptr<VectorPage> page) {
    if (!page || options.size.cx <= 0 || options.size.cy <= 0) return 0;
    // What is recorded is played with Qt's fonts, which need the application.
    EnsureGraphicsPlatform();
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = false;
    dc->options = options;
    dc->size = QSize(options.size.cx, options.size.cy);
    dc->vectors = std::move(page);
    dc->state = DefaultState();
    return AddDC(std::move(dc));
}
