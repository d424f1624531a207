// The raster core: brush patterns, coverage masks painted through the clip
// with the exact binary raster operations, and the line and shape drawing
// built on them.
#include <QPainter>
#include <QPen>
#include <cmath>
#include <deque>

#include "platform/gdi/qt/gdi_internal.h"

namespace gdi {

// The pattern is tiled from `origin`; the double modulo keeps negative offsets in range, e.g.
// width 8 and x - origin = -3 give (-3 % 8 + 8) % 8 = 5. A solid source returns its colour at
// every pixel.
std::uint32_t PaintSource::At(int x, int y) const {
    if (kind == Solid) return color;
    int w = pattern.width(), h = pattern.height();
    int px = ((x - origin.x()) % w + w) % w, py = ((y - origin.y()) % h + h) % h;
    return reinterpret_cast<const std::uint32_t*>(pattern.constScanLine(py))[px];
}

// A pattern pixel with zero alpha is a hole that leaves the destination untouched; transparent
// hatch backgrounds are built this way.
bool PaintSource::Skips(int x, int y) const { return kind == Pattern && (At(x, y) >> 24) == 0; }

PaintSource SolidSource(COLORREF color) {
    PaintSource s;
    s.kind = PaintSource::Solid;
    s.color = ToPixel(color);
    return s;
}

namespace {

// The hatch cell is 8x8. The default case draws both diagonals, and it also handles any hatch
// value not listed.
bool HatchBit(int hatch, int x, int y) {
    switch (hatch) {
        case HS_HORIZONTAL: return y == 7;
        case HS_VERTICAL: return x == 7;
        case HS_FDIAGONAL: return x == y;
        case HS_BDIAGONAL: return x + y == 7;
        case HS_CROSS: return x == 7 || y == 7;
        default: return x == y || x + y == 7;
    }
}

}  // namespace

// A missing or null brush yields a default-constructed source. The stock DC brush takes the DC's
// current brush colour. A pattern's origin is the brush origin plus the DC's origin, so it lines
// up in surface pixels, the coordinates Area passes to At.
PaintSource BrushSource(DeviceContext& dc, HBRUSH handle) {
    Brush* brush = FindBrush(handle);
    if (!brush || brush->style == BS_NULL) return {};
    const DCState& st = dc.state;
    if (brush->style == BS_SOLID) return SolidSource(handle == GetStockObject(DC_BRUSH) ? st.dcBrushColor : brush->color);
    PaintSource s;
    s.origin = QPoint(st.brushOrg.x, st.brushOrg.y) + dc.origin;
    s.kind = PaintSource::Pattern;
    if (brush->style == BS_HATCHED) {
        s.pattern = QImage(8, 8, QImage::Format_ARGB32);
        // In transparent mode the background is 0, alpha included, so Skips makes those pixels
        // holes.
        std::uint32_t back = st.bkMode == OPAQUE ? ToPixel(st.bkColor) : 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) s.pattern.setPixel(x, y, HatchBit(brush->hatch, x, y) ? ToPixel(brush->color) : back);
        return s;
    }
    s.pattern = brush->pattern.convertToFormat(QImage::Format_ARGB32);
    // A monochrome pattern maps every non-black pixel to the background colour and black pixels to
    // the text colour.
    if (brush->monoPattern) {
        std::uint32_t fore = ToPixel(st.textColor), back = ToPixel(st.bkColor);
        for (int y = 0; y < s.pattern.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(s.pattern.scanLine(y));
            for (int x = 0; x < s.pattern.width(); ++x) row[x] = (row[x] & 0xFFFFFF) ? back : fore;
        }
    }
    return s;
}

PaintSource CurrentBrush(DeviceContext& dc) { return BrushSource(dc, dc.state.brush); }

COLORREF PenColor(DeviceContext& dc, const Pen& pen) {
    // The stock DC pen takes the DC's pen colour, not the colour stored in the pen.
    return dc.state.pen == GetStockObject(DC_PEN) ? dc.state.dcPenColor : pen.color;
}

namespace {

// Hands a painted area to the DC's drawing; an empty one or no paint draws nothing.
void PaintArea(DeviceContext& dc, const QRect& area, const PaintSource& source, int rop2, bool flip,
               const QImage* mask) {
    if (source.kind == PaintSource::None || area.isEmpty()) return;
    dc.drawing->Area(dc, area, source, rop2, flip, mask);
}

}  // namespace

// Paints `area` (device pixels, before mirroring) where `mask` (Alpha8, the
// area's size) has a set pixel, or all of it without a mask. A solid colour
// copied (R2_COPYPEN, as fills, cell backgrounds and text are drawn) needs
// no raster operation: each covered pixel becomes the colour, a whole row of
// a clip rectangle at once without a mask.
void RasterDrawing::Area(DeviceContext& dc, QRect area, const PaintSource& source, int rop2, bool flip,
                         const QImage* mask) const {
    // A mirrored layout reflects the area across the device width: with width 100, columns 10..19
    // become 80..89.
    bool mirrored = Mirrored(dc.state);
    if (mirrored) area.moveLeft(DeviceSize(dc).width() - area.right() - 1);
    QRect placed = area.translated(dc.origin);
    // Only the part of the placed area inside the DC's clip is touched; a wholly clipped area
    // returns before the surface is opened.
    SurfaceClip clip(dc, placed);
    if (clip.IsEmpty()) return;
    SurfaceAccess access(dc);
    QImage& image = access.Image();
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Rows are reached through the raw bits and stride, so every pixel is handled as a 32-bit
    // value.
    auto rowAt = [&](int y) { return reinterpret_cast<std::uint32_t*>(bits + y * stride); };
    bool mono = access.Monochrome();
    bool flipped = mirrored && flip;
    // The mask column of surface column x.
    auto column = [&](int x) { return flipped ? placed.right() - x : x - placed.left(); };
    // Fast path: a solid colour copied needs no read of the destination.
    if (source.kind == PaintSource::Solid && rop2 == R2_COPYPEN) {
        // The alpha byte is forced opaque; on a monochrome surface the colour snaps first to black
        // or white.
        std::uint32_t pixel = 0xFF000000u | ((mono ? NearestMono(source.color) : source.color) & 0xFFFFFFu);
        clip.ForEachRect([&](const QRect& r) {
            if (!mask) {
                FillSolid(image, r, pixel);
                return;
            }
            for (int y = r.top(); y <= r.bottom(); ++y) {
                std::uint32_t* row = rowAt(y);
                const uchar* coverage = mask->constScanLine(y - placed.top());
                for (int x = r.left(); x <= r.right(); ++x)
                    if (coverage[column(x)] >= 128) row[x] = pixel;
            }
        });
        return;
    }
    clip.ForEachRect([&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::uint32_t* row = rowAt(y);
            const uchar* coverage = mask ? mask->constScanLine(y - placed.top()) : nullptr;
            for (int x = r.left(); x <= r.right(); ++x) {
                // Uncovered mask pixels and pattern holes are skipped, so the raster operation
                // never touches them.
                if ((coverage && coverage[column(x)] < 128) || source.Skips(x, y)) continue;
                std::uint32_t s = source.At(x, y);
                if (mono) s = NearestMono(s);
                // The raster operation combines only the RGB bits; the result's alpha is always
                // set to opaque.
                row[x] = 0xFF000000u | (ApplyRop2(rop2, s, row[x]) & 0xFFFFFFu);
            }
        }
    });
}

void PaintMask(DeviceContext& dc, const QImage& mask, QPoint position, const PaintSource& source, int rop2,
               bool keepOrientation) {
    // Masks are flipped under a mirrored layout unless the caller asks to keep their orientation.
    PaintArea(dc, QRect(position, mask.size()), source, rop2, !keepOrientation, &mask);
}

void PaintRect(DeviceContext& dc, const QRect& rect, const PaintSource& source, int rop2) {
    // With no mask there is nothing to flip, so `true` here has no effect.
    PaintArea(dc, rect, source, rop2, true, nullptr);
}

namespace {

// The mask covers the shape only where it can show: within `limit`, so a
// shape far larger than the surface costs no more than the surface. The
// bounds are cut to the limit before they are rounded to whole pixels, as
// a shape mapped to the ends of the int range has edges no sum can pass.
QImage NewMask(const QRectF& bounds, int margin, const QRect& limit, QPoint* position) {
    // The mask may reach one pixel past the limit on each side, plus the margin. Example: limit
    // columns 0..99 and margin 1 give `outer` from -2 to 101; a path whose left edge is at -1e9 is
    // clamped to -2 before rounding, and the final box starts at reach's left edge, -1.
    const QRect reach = limit.adjusted(-1, -1, 1, 1);
    const QRectF outer(reach.adjusted(-margin, -margin, margin, margin));
    const auto across = [&](double x) { return std::clamp(x, outer.left(), outer.right()); };
    const auto down = [&](double y) { return std::clamp(y, outer.top(), outer.bottom()); };
    const QRectF near(QPointF(across(bounds.left()), down(bounds.top())),
                      QPointF(across(bounds.right()), down(bounds.bottom())));
    QRect box = near.toAlignedRect().adjusted(-margin, -margin, margin, margin) & reach;
    *position = box.topLeft();
    // A shape wholly outside the limit still gets a blank 1x1 mask, never a null image. The
    // painter draws in premultiplied ARGB, and the callers convert the result to Alpha8.
    QImage mask(box.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    return mask;
}

}  // namespace

QImage FillMask(const QPainterPath& path, Qt::FillRule rule, const QRect& limit, QPoint* position) {
    QImage mask = NewMask(path.boundingRect(), 1, limit, position);
    QPainter p(&mask);
    // Antialiasing is off, so each mask pixel is either fully covered or empty, matching the
    // hard-edged output of the raster operations.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The path stays in device coordinates; the translation places the mask's top-left at
    // `*position`.
    p.translate(-*position);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath filled = path;
    filled.setFillRule(rule);
    p.drawPath(filled);
    p.end();
    // Converting to Alpha8 keeps only the alpha, which is the coverage PaintMask reads.
    return mask.convertToFormat(QImage::Format_Alpha8);
}

// The width is at least one pixel. Non-extended pens always get round caps and joins; only
// extended pens take the cap and join bits of their style. Styles without a Qt dash, including
// alternate and user styles, stroke solid here.
QPen QtPen(const Pen& pen, double width) {
    QPen q(Qt::black);
    q.setWidthF(std::max(width, 1.0));
    bool extended = pen.extended;
    switch (pen.style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_FLAT: q.setCapStyle(extended ? Qt::FlatCap : Qt::RoundCap); break;
        case PS_ENDCAP_SQUARE: q.setCapStyle(extended ? Qt::SquareCap : Qt::RoundCap); break;
        default: q.setCapStyle(Qt::RoundCap);
    }
    switch (pen.style & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL: q.setJoinStyle(extended ? Qt::BevelJoin : Qt::RoundJoin); break;
        case PS_JOIN_MITER: q.setJoinStyle(extended ? Qt::MiterJoin : Qt::RoundJoin); break;
        default: q.setJoinStyle(Qt::RoundJoin);
    }
    switch (pen.Style()) {
        case PS_DASH: q.setStyle(Qt::DashLine); break;
        case PS_DOT: q.setStyle(Qt::DotLine); break;
        case PS_DASHDOT: q.setStyle(Qt::DashDotLine); break;
        case PS_DASHDOTDOT: q.setStyle(Qt::DashDotDotLine); break;
        default: break;
    }
    return q;
}

QImage StrokeMask(const QPainterPath& path, const Pen& pen, double width, const QRect& limit, QPoint* position) {
    // The mask margin is the pen width plus two pixels around the path's bounds, leaving room for
    // the stroke's spread past the path.
    QImage mask = NewMask(path.boundingRect(), int(width) + 2, limit, position);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(-*position);
    p.setPen(QtPen(pen, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.end();
    return mask.convertToFormat(QImage::Format_Alpha8);
}

}  // namespace gdi

using namespace gdi;

// A full raster-op code (above 0xFF) carries its index in byte 2, and a bare index is used as it
// is. Bit i of the index enables the term where the pattern is taken plain if i & 4 is set and
// inverted otherwise, the source by i & 2 and the destination by i & 1, each applied bitwise to
// all 32 bits. Example: SRCCOPY's index 0xCC sets bits 2, 3, 6 and 7, all terms with the source
// plain, which OR together to the source.
std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest) {
    unsigned index = rop > 0xFF ? (rop >> 16) & 0xFF : rop;
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(index & (1u << i))) continue;
        result |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? dest : ~dest);
    }
    return result;
}

// The binary ops R2_BLACK..R2_WHITE are 1..16; code = rop2 - 1 is the truth table, with bit i
// covering pen (i & 2) and destination (i & 1). R2_COPYPEN (13) gives code 12, bits 2 and 3, which
// is the pen; R2_BLACK gives 0 and R2_WHITE gives all ones. The alpha bits are computed too, and
// callers overwrite them.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dest) {
    unsigned code = unsigned(rop2 - 1) & 0xF;
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 4; ++i) {
        if (!(code & (1u << i))) continue;
        result |= ((i & 2) ? pen : ~pen) & ((i & 1) ? dest : ~dest);
    }
    return result;
}

namespace gdi {

// Run lengths in pixels, alternating on and off and starting on; an empty list means a solid line.
std::vector<DWORD> CosmeticPattern(const Pen& pen) {
    switch (pen.Style()) {
        case PS_DASH: return {18, 6};
        case PS_DOT: return {3, 3};
        case PS_DASHDOT: return {9, 6, 3, 6};
        case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
        case PS_ALTERNATE: return {1, 1};
        case PS_USERSTYLE: return pen.userStyle;
        default: return {};
    }
}

// The logical width is scaled by the x mapping, its sign dropped, and kept at one pixel or more.
double PenWidth(DeviceContext& dc, const Pen& pen) { return std::max(1.0, std::abs(ScaleX(dc.state, pen.width))); }

}  // namespace gdi

namespace {

// The part of the segment from `a` along `d` that lies in `r`, as the
// segment's parameters t0 <= t1 in [0, 1]; false when none does.
bool ClipSegment(QPointF a, QPointF d, const QRectF& r, double& t0, double& t1) {
    // Each edge test either narrows [t0, t1] or rejects the segment. Example: a = (-10, 5), d =
    // (20, 0), with r spanning x 0..10: the left edge gives t = -10 / -20 = 0.5, so t0 = 0.5, and
    // the right edge gives t = 20 / 20 = 1, which keeps t1 = 1.
    t0 = 0;
    t1 = 1;
    const auto edge = [&](double p, double q) {
        // A segment parallel to an edge lies inside it only if its start is on the inner side.
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return edge(-d.x(), a.x() - r.left()) && edge(d.x(), r.right() - a.x()) && edge(-d.y(), a.y() - r.top()) &&
           edge(d.y(), r.bottom() - a.y());
}

// A per-thread running count of the pixels the cosmetic walk has stepped through, read by
// CosmeticPixelsWalked.
thread_local std::uint64_t cosmeticPixelsWalked = 0;

// The pixels of one colour of cosmetic lines, inside `limit`: listed while
// they are few, then folded into a mask of the limit's size, so that any
// number of lines costs at most the surface.
class PixelSet {
public:
    explicit PixelSet(const QRect& limit) : limit_(limit) {}

    // Callers add only points inside the limit. Duplicates are harmless: the list may hold a point
    // twice, and the mask just sets the same byte again. After 65536 listed points, Fold replaces
    // the list with a mask the size of the limit.
    void Add(QPoint p) {
        bounds_ |= QRect(p, QSize(1, 1));
        if (mask_.isNull()) {
            points_.push_back(p);
            if (points_.size() > kListed) Fold();
            return;
        }
        Set(p);
    }
    // The listed form builds a mask just the size of the points' bounds; the folded form copies
    // that part of the limit-sized mask. Either way only the bounds reach PaintMask.
    void Paint(DeviceContext& dc, const PaintSource& source, int rop2) {
        if (bounds_.isEmpty()) return;
        if (mask_.isNull()) {
            QImage listed(bounds_.size(), QImage::Format_Alpha8);
            listed.fill(0);
            for (QPoint p : points_) listed.scanLine(p.y() - bounds_.top())[p.x() - bounds_.left()] = 255;
            PaintMask(dc, listed, bounds_.topLeft(), source, rop2);
            return;
        }
        PaintMask(dc, mask_.copy(bounds_.translated(-limit_.topLeft())), bounds_.topLeft(), source, rop2);
    }

private:
    static constexpr std::size_t kListed = 1 << 16;

    void Fold() {
        mask_ = QImage(limit_.size(), QImage::Format_Alpha8);
        mask_.fill(0);
        for (QPoint p : points_) Set(p);
        points_ = {};
    }
    void Set(QPoint p) { mask_.scanLine(p.y() - limit_.top())[p.x() - limit_.left()] = 255; }

    QRect limit_, bounds_;
    std::vector<QPoint> points_;
    QImage mask_;
};

// Draws cosmetic (one-pixel) lines, with the pen's dash pattern running on
// across segments: dashes with the pen's colour, gaps with the background
// colour in opaque mode.
class CosmeticLines {
public:
    // Pixels outside `limit` are never seen, so never walked: each segment
    // is walked only where it crosses the limit, and the pattern is moved on
    // over the rest.
    CosmeticLines(const Pen& pen, const QRect& limit)
        : pattern_(CosmeticPattern(pen)), limit_(limit), dashes_(limit), gaps_(limit) {}

    // `length` counts major-axis steps (the larger of |dx| and |dy|). The segment is clipped to
    // the limit grown by two pixels, and the walk is widened by one step each way, then clamped to
    // [0, length]. Skipping the steps before and after keeps the dash phase as if every pixel had
    // been walked. Example: (-1000,0) to (1000,0) with limit x 0..99 gives t0 = 0.499 and t1 =
    // 0.5505, so the walk covers steps 997..1101 (x -3..101) after skipping 997 and before
    // skipping 898.
    void Segment(QPoint a, QPoint b) {
        const std::int64_t dx = std::int64_t(b.x()) - a.x(), dy = std::int64_t(b.y()) - a.y();
        const std::int64_t length = std::max(std::abs(dx), std::abs(dy));
        double t0 = 0, t1 = 1;
        const QRectF area = QRectF(limit_).adjusted(-2, -2, 2, 2);
        if (length == 0 || !ClipSegment(QPointF(a), QPointF(double(dx), double(dy)), area, t0, t1)) return Skip(length);
        const std::int64_t from = std::clamp<std::int64_t>(std::int64_t(std::floor(t0 * double(length))) - 1, 0, length);
        const std::int64_t upTo = std::clamp<std::int64_t>(std::int64_t(std::ceil(t1 * double(length))) + 1, from, length);
        Skip(from);
        Walk(a, b, from, upTo);
        Skip(length - upTo);
    }
    void Paint(DeviceContext& dc, const PaintSource& pen, int rop2) {
        dashes_.Paint(dc, pen, rop2);
        // Gaps are painted only in opaque mode, with the background colour and the same raster
        // operation as the dashes.
        if (dc.state.bkMode == OPAQUE) gaps_.Paint(dc, SolidSource(dc.state.bkColor), rop2);
    }

private:
    // Steps [from, upTo) of the Bresenham walk from a to b (b left out, as
    // the platform does), starting in the exact state the whole walk would
    // be in at step `from`, so a clipped line has the pixels of the whole.
    void Walk(QPoint a, QPoint b, std::int64_t from, std::int64_t upTo) {
        // `major` is never 0 here, since Segment returns before walking a zero-length segment. The
        // state at step `from` is reached without stepping: the minor coordinate has moved
        // from·minor/major steps, rounded half up, e.g. major 10, minor 3 and from 5 give (30 +
        // 10) / 20 = 2. The error term is then shifted by those major and minor steps.
        const std::int64_t dx = std::abs(std::int64_t(b.x()) - a.x()), dy = -std::abs(std::int64_t(b.y()) - a.y());
        const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        const bool xMajor = dx >= -dy;
        const std::int64_t major = xMajor ? dx : -dy, minor = xMajor ? -dy : dx;
        const std::int64_t minorSteps = (2 * from * minor + major) / (2 * major);
        std::int64_t err = dx + dy + (xMajor ? from * dy + minorSteps * dx : from * dx + minorSteps * dy);
        std::int64_t x = a.x() + sx * (xMajor ? from : minorSteps), y = a.y() + sy * (xMajor ? minorSteps : from);
        // Steps run to `upTo` at most `length`, and the walk starts at `a`, so the pixel at step
        // `length`, the end point b, is never plotted.
        for (std::int64_t step = from; step < upTo; ++step) {
            Plot(x, y);
            const std::int64_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
        cosmeticPixelsWalked += std::uint64_t(upTo - from);
    }
    // Whether the pattern is on at this pixel; moves it on by one.
    bool Advance() {
        // An empty pattern is always on. Even entries are dashes and odd entries gaps, and a zero
        // entry lasts one pixel. Example: {3, 3} makes pixels 0-2 on and 3-5 off.
        if (pattern_.empty()) return true;
        const bool on = index_ % 2 == 0;
        if (++step_ >= int(std::max<DWORD>(pattern_[index_], 1))) {
            step_ = 0;
            index_ = (index_ + 1) % pattern_.size();
        }
        return on;
    }
    void Plot(std::int64_t x, std::int64_t y) {
        const bool on = Advance();
        // The pattern advances before the limit test, so pixels outside the limit still use up
        // their share of the dashes.
        if (x < limit_.left() || x > limit_.right() || y < limit_.top() || y > limit_.bottom()) return;
        (on ? dashes_ : gaps_).Add(QPoint(int(x), int(y)));
    }
    // The pattern run on by `count` pixels not drawn.
    void Skip(std::int64_t count) {
        // Skipping works modulo the period, with each zero entry counted as one pixel, so a long
        // skip costs at most one period of steps. Example: {18, 6} has period 24, and skipping 50
        // advances the pattern by 2.
        if (pattern_.empty()) return;
        std::int64_t period = 0;
        for (DWORD part : pattern_) period += std::max<DWORD>(part, 1);
        for (count %= period; count > 0; --count) Advance();
    }

    std::vector<DWORD> pattern_;
    QRect limit_;
    size_t index_ = 0;
    int step_ = 0;
    PixelSet dashes_, gaps_;
};

Pen* CurrentPen(DeviceContext& dc) {
    Pen* pen = FindPen(dc.state.pen);
    // Missing pens and null-style pens both come back as nullptr, which callers take as no outline
    // to draw.
    return pen && pen->Style() != PS_NULL ? pen : nullptr;
}

// The device's whole drawable area: symmetric under a mirrored layout.
QRect DeviceBounds(DeviceContext& dc) { return QRect(QPoint(0, 0), DeviceSize(dc)); }

// Draws connected device-space lines with the current pen.
void StrokeLines(DeviceContext& dc, const std::vector<QPoint>& points, bool closed) {
    Pen* pen = CurrentPen(dc);
    // Fewer than two points draws nothing, and the call gives no failure signal.
    if (!pen || points.size() < 2) return;
    dc.drawing->Lines(dc, points, closed, *pen);
}

// Draws a curve's outline with the current pen.
void StrokeCurve(DeviceContext& dc, const QPainterPath& path) {
    if (Pen* pen = CurrentPen(dc)) dc.drawing->Curve(dc, path, *pen);
}

void FillPath(DeviceContext& dc, const QPainterPath& path) {
    const PaintSource brush = CurrentBrush(dc);
    if (brush.kind != PaintSource::None) dc.drawing->Fill(dc, path, brush);
}

std::vector<QPoint> DevicePoints(DeviceContext& dc, const POINT* points, int count) {
    std::vector<QPoint> out;
    for (int i = 0; i < count; ++i) out.push_back(ToDevicePoint(dc.state, points[i].x, points[i].y));
    return out;
}

// The device rectangle a shape with the given logical bounds occupies; the
// inside-frame style keeps a wide pen within the bounds.
QRectF ShapeBounds(DeviceContext& dc, int left, int top, int right, int bottom) {
    QRect r = ToDeviceRect(dc.state, left, top, right, bottom);
    // The shape runs between pixel centres: device columns 10..19 give x 10.5 to 19.5. An
    // inside-frame pen 5 wide moves each side in by 2, keeping the stroke inside the rectangle.
    QRectF shape(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
    Pen* pen = CurrentPen(dc);
    if (pen && pen->Style() == PS_INSIDEFRAME && pen->width > 1) {
        double inset = (PenWidth(dc, *pen) - 1) / 2;
        shape.adjust(inset, inset, -inset, -inset);
    }
    return shape;
}

enum class ArcKind { Arc, Pie, Chord };

double AngleOf(const QRectF& box, QPointF p) {
    QPointF c = box.center();
    // Gives the angle in degrees counterclockwise from +x, with y negated because device y grows
    // downward. Scaling y by width/height turns the point's direction into the ellipse's own
    // angle, which is what arcTo takes; the height is kept at least 1 so the division cannot be by
    // zero.
    return std::atan2(-(p.y() - c.y()) * box.width() / std::max(box.height(), 1.0), p.x() - c.x()) * 180 / M_PI;
}

BOOL DrawArc(HDC h, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, ArcKind kind) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    QRectF box = ShapeBounds(*dc, left, top, right, bottom);
    double start = AngleOf(box, ToDevice(dc->state, x1, y1));
    double end = AngleOf(box, ToDevice(dc->state, x2, y2));
    // The sweep is made positive for counterclockwise arcs and negative for clockwise ones. Equal
    // start and end points give a full 360-degree ellipse. Example: start 90 and end 0
    // counterclockwise give sweep 270.
    double sweep = end - start;
    if (dc->state.arcDirection == AD_COUNTERCLOCKWISE) {
        while (sweep <= 0) sweep += 360;
    } else {
        while (sweep >= 0) sweep -= 360;
    }
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        path.moveTo(box.center());
        path.arcTo(box, start, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        if (kind == ArcKind::Chord) path.closeSubpath();
    }
    // The fill is painted first, so the outline lands on top of it.
    if (kind != ArcKind::Arc) FillPath(*dc, path);
    StrokeCurve(*dc, path);
    return TRUE;
}

}  // namespace

namespace gdi {

std::uint64_t CosmeticPixelsWalked() { return cosmeticPixelsWalked; }

const RasterDrawing& Raster() {
    // A single stateless drawing built on first use and shared by every DC that uses it.
    static const RasterDrawing drawing;
    return drawing;
}

void RasterDrawing::Lines(DeviceContext& dc, const std::vector<QPoint>& points, bool closed, const Pen& pen) const {
    PaintSource color = SolidSource(PenColor(dc, pen));
    // Cosmetic pens take one walk through every segment, in order, so the dash pattern carries on
    // across the joints; closing adds the last-to-first segment.
    if (pen.Cosmetic()) {
        CosmeticLines lines(pen, DeviceBounds(dc));
        for (size_t i = 1; i < points.size(); ++i) lines.Segment(points[i - 1], points[i]);
        if (closed) lines.Segment(points.back(), points.front());
        lines.Paint(dc, color, dc.state.rop2);
        return;
    }
    QPainterPath path;
    // Wide pens stroke the path through pixel centres, so an integer point lies in the middle of
    // its pixel.
    path.moveTo(QPointF(points[0]) + QPointF(0.5, 0.5));
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(QPointF(points[i]) + QPointF(0.5, 0.5));
    if (closed) path.closeSubpath();
    QPoint at;
    QImage mask = StrokeMask(path, pen, PenWidth(dc, pen), DeviceBounds(dc), &at);
    PaintMask(dc, mask, at, color, dc.state.rop2);
}

void RasterDrawing::Curve(DeviceContext& dc, const QPainterPath& path, const Pen& pen) const {
    QPoint at;
    // Curves with a cosmetic pen are stroked one pixel wide through the mask, not by the Bresenham
    // walk, and so take no dash pattern from CosmeticPattern.
    QImage mask = StrokeMask(path, pen, pen.Cosmetic() ? 1.0 : PenWidth(dc, pen), DeviceBounds(dc), &at);
    PaintMask(dc, mask, at, SolidSource(PenColor(dc, pen)), dc.state.rop2);
}

void RasterDrawing::Fill(DeviceContext& dc, const QPainterPath& path, const PaintSource& brush) const {
    QPoint at;
    QImage mask =
        FillMask(path, dc.state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill, DeviceBounds(dc), &at);
    PaintMask(dc, mask, at, brush, dc.state.rop2);
}

}  // namespace gdi

using namespace gdi;

BOOL MoveToEx(HDC h, int x, int y, POINT* previous) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    // The position is kept in logical units and is untransformed; it is mapped only when a line is
    // drawn.
    if (previous) *previous = dc->state.position;
    dc->state.position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC h, POINT* position) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !position) return FALSE;
    *position = dc->state.position;
    return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    POINT from = dc->state.position;
    POINT points[2] = {from, {x, y}};
    // The line runs from the current position, which then moves to the end point even when no pen
    // is selected.
    StrokeLines(*dc, DevicePoints(*dc, points, 2), false);
    dc->state.position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC h, const POINT* points, int count) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !points || count < 2) return FALSE;
    StrokeLines(*dc, DevicePoints(*dc, points, count), false);
    return TRUE;
}

BOOL PolylineTo(HDC h, const POINT* points, DWORD count) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !points || count == 0) return FALSE;
    // The stroke starts at the current position, and the position ends on the last point given.
    std::vector<POINT> all{dc->state.position};
    all.insert(all.end(), points, points + count);
    StrokeLines(*dc, DevicePoints(*dc, all.data(), int(all.size())), false);
    dc->state.position = points[count - 1];
    return TRUE;
}

BOOL PolyPolyline(HDC h, const POINT* points, const DWORD* counts, DWORD polylines) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !points || !counts) return FALSE;
    // Each run uses the next counts[i] points. A run with fewer than two points draws nothing but
    // still advances the pointer.
    for (DWORD i = 0; i < polylines; points += counts[i++]) StrokeLines(*dc, DevicePoints(*dc, points, int(counts[i])), false);
    return TRUE;
}

BOOL Polygon(HDC h, const POINT* points, int count) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !points || count < 2) return FALSE;
    std::vector<QPoint> device = DevicePoints(*dc, points, count);
    QPainterPath path;
    // The fill outline runs through pixel centres, matching the stroke. The outline is drawn after
    // the fill.
    path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(device.begin(), device.end()))).translated(0.5, 0.5));
    path.closeSubpath();
    FillPath(*dc, path);
    StrokeLines(*dc, device, true);
    return TRUE;
}

BOOL PolyPolygon(HDC h, const POINT* points, const int* counts, int polygons) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !points || !counts) return FALSE;
    QPainterPath path;
    const POINT* p = points;
    // All polygons share one path, so the fill rule acts across them: in odd-even mode an overlap
    // between two polygons is left unfilled.
    for (int i = 0; i < polygons; p += counts[i++]) {
        std::vector<QPoint> device = DevicePoints(*dc, p, counts[i]);
        path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(device.begin(), device.end()))).translated(0.5, 0.5));
        path.closeSubpath();
    }
    FillPath(*dc, path);
    p = points;
    for (int i = 0; i < polygons; p += counts[i++]) StrokeLines(*dc, DevicePoints(*dc, p, counts[i]), true);
    return TRUE;
}

BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    QRect r = ToDeviceRect(dc->state, left, top, right, bottom);
    Pen* pen = CurrentPen(*dc);
    // The brush fills inside the outline; without a pen it fills one pixel
    // less to the right and bottom.
    QRect inside = pen ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1);
    PaintRect(*dc, inside, CurrentBrush(*dc), dc->state.rop2);
    if (!pen) return TRUE;
    // Cosmetic or thin inside-frame pens outline the rectangle's outer ring of pixels, the ring
    // the inside fill leaves; wider pens stroke around ShapeBounds.
    if (pen->Cosmetic() || (pen->Style() == PS_INSIDEFRAME && pen->width <= 1)) {
        StrokeLines(*dc, {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, true);
        return TRUE;
    }
    QPainterPath path;
    path.addRect(ShapeBounds(*dc, left, top, right, bottom));
    StrokeCurve(*dc, path);
    return TRUE;
}

BOOL RoundRect(HDC h, int left, int top, int right, int bottom, int width, int height) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    QRectF box = ShapeBounds(*dc, left, top, right, bottom);
    QPainterPath path;
    // The corner ellipse's logical width and height are scaled to device units and halved to get
    // radii.
    path.addRoundedRect(box, std::abs(ScaleX(dc->state, width)) / 2, std::abs(ScaleY(dc->state, height)) / 2);
    FillPath(*dc, path);
    StrokeCurve(*dc, path);
    return TRUE;
}

BOOL Ellipse(HDC h, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    QPainterPath path;
    path.addEllipse(ShapeBounds(*dc, left, top, right, bottom));
    FillPath(*dc, path);
    StrokeCurve(*dc, path);
    return TRUE;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return DrawArc(dc, left, top, right, bottom, x1, y1, x2, y2, ArcKind::Arc);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return DrawArc(dc, left, top, right, bottom, x1, y1, x2, y2, ArcKind::Pie);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return DrawArc(dc, left, top, right, bottom, x1, y1, x2, y2, ArcKind::Chord);
}

namespace {

// The surface pixel of a logical point, or false outside the clip.
bool SurfacePixel(DeviceContext& dc, int x, int y, QPoint* out) {
    // The point is mirrored and offset into surface pixels, the same way Area places its areas,
    // before the clip test.
    if (!SurfaceOf(dc)) return false;
    QPoint p = ToDevicePoint(dc.state, x, y);
    if (Mirrored(dc.state)) p.setX(DeviceSize(dc).width() - 1 - p.x());
    p += dc.origin;
    if (!EffectiveClip(dc).contains(p)) return false;
    *out = p;
    return true;
}

}  // namespace

COLORREF GetPixel(HDC h, int x, int y) {
    // Drawings still waiting are flushed first, so the read sees them.
    FlushDrawing();
    DeviceContext* dc = FindDC(h);
    QPoint p;
    if (!dc || !SurfacePixel(*dc, x, y, &p)) return CLR_INVALID;
    SurfaceAccess access(*dc, false);
    return ToColorRef(access.Image().pixel(p));
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    DeviceContext* dc = FindDC(h);
    QPoint p;
    if (!dc || !SurfacePixel(*dc, x, y, &p)) return CLR_INVALID;
    std::uint32_t pixel;
    {
        SurfaceAccess access(*dc);
        // On a monochrome surface the stored colour is snapped to black or white, and that stored
        // value is what is returned.
        pixel = access.Monochrome() ? NearestMono(ToPixel(color)) : ToPixel(color);
        access.Image().setPixel(p, pixel);
    }
    // Not held back: the pixel is in the bytes when the call returns.
    FlushDrawing();
    return ToColorRef(pixel);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

BOOL ExtFloodFill(HDC h, int x, int y, COLORREF color, UINT type) {
    DeviceContext* dc = FindDC(h);
    QPoint start;
    if (!dc || !SurfacePixel(*dc, x, y, &start)) return FALSE;
    QRegion clip = EffectiveClip(*dc);
    QRect bounds = clip.boundingRect();
    QImage mask(bounds.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        SurfaceAccess access(*dc, false);
        const QImage& image = access.Image();
        // Colours are compared on RGB only. FLOODFILLSURFACE spreads over pixels equal to the
        // colour; any other type spreads until it meets the colour.
        std::uint32_t key = ToPixel(color) & 0xFFFFFF;
        auto fillable = [&](QPoint p) {
            std::uint32_t v = image.pixel(p) & 0xFFFFFF;
            return type == FLOODFILLSURFACE ? v == key : v != key;
        };
        // A start pixel that cannot be filled fails before anything is painted.
        if (!fillable(start)) return FALSE;
        // The fill spreads breadth-first to the four neighbours and stays inside the clip. A pixel
        // may be queued more than once; the mask marks it once it is filled, and later visits skip
        // it.
        std::deque<QPoint> queue{start};
        while (!queue.empty()) {
            QPoint p = queue.front();
            queue.pop_front();
            if (!clip.contains(p)) continue;
            uchar& m = mask.scanLine(p.y() - bounds.top())[p.x() - bounds.left()];
            if (m || !fillable(p)) continue;
            m = 255;
            for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) queue.push_back(p + d);
        }
    }
    // The mask is in surface pixels; PaintMask wants device pixels.
    DWORD layout = std::exchange(dc->state.layout, 0);
    PaintMask(*dc, mask, bounds.topLeft() - dc->origin, CurrentBrush(*dc), R2_COPYPEN);
    dc->state.layout = layout;
    return TRUE;
}

BOOL FloodFill(HDC dc, int x, int y, COLORREF color) { return ExtFloodFill(dc, x, y, color, FLOODFILLBORDER); }
