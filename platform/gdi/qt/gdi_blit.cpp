// Block transfers: PatBlt, BitBlt, StretchBlt, MaskBlt, TransparentBlt,
// AlphaBlend and the DIB transfers, every ternary raster operation computed per pixel from
// source, destination and the destination's brush pattern.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi/qt/gdi_internal.h"
#include "platform/gdi/qt/sampled_row.h"

using namespace gdi;

namespace {

unsigned RopIndex(DWORD rop) { return (rop >> 16) & 0xFF; }
bool UsesSource(unsigned index) { return ((index >> 2) ^ index) & 0x33; }
bool UsesPattern(unsigned index) { return ((index >> 4) ^ index) & 0x0F; }

// The source of a blit, read into a private copy (so source and destination
// may overlap) and converted to the destination's kind: monochrome pixels
// become the destination's text (black) and background (white) colours, and
// colour pixels going to a monochrome destination become white where they
// match the source's background colour.
struct BlitSource {
    QImage image;  // device pixels of the source rectangle
    bool valid = false;
};

// The pixels of `rect` in `image` as a copy of `size`, each the pixel a
// stretch of the rectangle to that size takes; what lies outside the image
// is black. `flipX` reads the rectangle right to left.
QImage SampledCopy(const QImage& image, const QRect& rect, QSize size, bool flipX) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(0u);
    const std::int64_t rw = rect.width(), rh = rect.height();
    std::vector<int> columns(std::size_t(size.width()));
    for (int j = 0; j < size.width(); ++j) {
        const std::int64_t k = std::int64_t(j) * rw / size.width();
        columns[std::size_t(j)] = int(rect.left() + (flipX ? rw - 1 - k : k));
    }
    for (int i = 0; i < size.height(); ++i) {
        const std::int64_t y = rect.top() + std::int64_t(i) * rh / size.height();
        if (y < 0 || y >= image.height()) continue;
        const auto* from = reinterpret_cast<const std::uint32_t*>(image.constScanLine(int(y)));
        auto* row = reinterpret_cast<std::uint32_t*>(out.scanLine(i));
        for (int j = 0; j < size.width(); ++j) {
            const int x = columns[std::size_t(j)];
            if (x >= 0 && x < image.width()) row[j] = from[x];
        }
    }
    return out;
}

// `sampleTo` is the size the source is drawn at. A source rectangle that
// reaches far past its bitmap (a metafile may ask for billions of rows) is
// read at that size rather than copied whole: all it adds is black.
BlitSource ReadSource(DeviceContext& src, QRect rect, DeviceContext& dest, bool destMono, QSize sampleTo) {
    BlitSource out;
    SurfaceAccess access(src, false);
    const QImage& image = access.Image();
    if (Mirrored(src.state)) rect.moveLeft(DeviceSize(src).width() - rect.right() - 1);
    const bool flip = Mirrored(src.state) && !(src.state.layout & LAYOUT_BITMAPORIENTATIONPRESERVED);
    const QRect placed = rect.translated(src.origin);
    const auto area = [](QSize s) { return std::int64_t(s.width()) * s.height(); };
    const bool farPast = !sampleTo.isEmpty() && !image.rect().contains(placed) &&
                         area(placed.size()) > 4 * (area(image.size()) + area(sampleTo));
    if (farPast) {
        out.image = SampledCopy(image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32),
                                placed, sampleTo, flip);
    } else {
        out.image = image.copy(placed);
        if (flip) out.image = out.image.mirrored(true, false);
    }
    bool srcMono = access.Monochrome() && !access.bitmap()->dibSection;
    out.valid = true;
    if (srcMono == destMono) return out;
    std::uint32_t fore = ToPixel(dest.state.textColor), back = ToPixel(dest.state.bkColor);
    std::uint32_t key = ToPixel(src.state.bkColor) & 0xFFFFFF;
    const int width = out.image.width();
    for (int y = 0; y < out.image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out.image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (srcMono)
                row[x] = (row[x] & 0xFFFFFF) ? back : fore;
            else
                row[x] = (row[x] & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    return out;
}

// A source pixel of a blend as premultiplied ARGB, its opacity scaled by the
// constant one; a pixel brighter than its alpha allows is held to it.
std::uint32_t BlendedPixel(std::uint32_t s, const BLENDFUNCTION& blend) {
    const unsigned constant = blend.SourceConstantAlpha;
    const unsigned own = blend.AlphaFormat & AC_SRC_ALPHA ? s >> 24 : 255u;
    const unsigned alpha = (own * constant + 127) / 255;
    std::uint32_t out = alpha << 24;
    for (int shift : {0, 8, 16})
        out |= std::min(alpha, ((s >> shift & 0xFFu) * constant + 127) / 255) << shift;
    return out;
}

// A premultiplied pixel laid over an opaque one.
std::uint32_t Over(std::uint32_t p, std::uint32_t d) {
    const unsigned clear = 255u - (p >> 24);
    std::uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16})
        out |= std::min(255u, (p >> shift & 0xFFu) + ((d >> shift & 0xFFu) * clear + 127) / 255) << shift;
    return out;
}

// The device pixels of a blit rectangle given by a corner and extents. A
// negative extent runs back from the corner (covering corner + extent + 1
// up to the corner) and flips the picture on that axis. Empty when a side
// is longer than an int holds: a mapping can stretch a few logical units
// that far (a metafile's records choose it), and the sizes the transfer
// scales by would wrap.
QRect ExtentRect(DeviceContext& dc, int x, int y, int w, int h, bool* flipX, bool* flipY) {
    QPoint a = ToDevicePoint(dc.state, x, y), b = ToDevicePoint(dc.state, SaturatedSum(x, w), SaturatedSum(y, h));
    *flipX = b.x() < a.x();
    *flipY = b.y() < a.y();
    if (a.x() == b.x() || a.y() == b.y()) return QRect();
    constexpr std::int64_t longest = std::numeric_limits<int>::max();
    if (std::abs(std::int64_t(b.x()) - a.x()) > longest || std::abs(std::int64_t(b.y()) - a.y()) > longest)
        return QRect();
    int left = *flipX ? b.x() + 1 : a.x(), right = *flipX ? a.x() : b.x() - 1;
    int top = *flipY ? b.y() + 1 : a.y(), bottom = *flipY ? a.y() : b.y() - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The device pixels a blit paints: its extent rectangle, empty when an edge
// lies farther out than any surface reaches, where moving it to the
// surface's origin would wrap.
QRect DestinationRect(DeviceContext& dc, int x, int y, int w, int h, bool* flipX, bool* flipY) {
    const QRect area = ExtentRect(dc, x, y, w, h, flipX, flipY);
    constexpr int farthest = 1 << 29;
    for (int v : {area.left(), area.top(), area.right(), area.bottom()})
        if (v < -farthest || v > farthest) return QRect();
    return area;
}

}  // namespace

namespace gdi {

BOOL RasterDrawing::Blit(DeviceContext& dc, const Transfer& t) const {
    const std::optional<std::uint32_t>& transparent = t.transparent;
    bool flipX = false, flipY = false;
    QRect area = DestinationRect(dc, t.x, t.y, t.width, t.height, &flipX, &flipY);
    flipX = flipX != t.flipSourceX;
    flipY = flipY != t.flipSourceY;
    if (area.isEmpty()) return TRUE;
    bool mirrored = Mirrored(dc.state);
    if (mirrored) {
        area.moveLeft(DeviceSize(dc).width() - area.right() - 1);
        if (!(dc.state.layout & LAYOUT_BITMAPORIENTATIONPRESERVED)) flipX = !flipX;
    }
    unsigned fore = RopIndex(t.rop), back = RopIndex(t.backgroundRop);
    bool needSource = UsesSource(fore) || UsesSource(back) || transparent;
    bool destMono = SurfaceOf(dc)->bitsPixel == 1 && !SurfaceOf(dc)->dibSection;
    BlitSource source;
    if (needSource) {
        if (!t.source) return FALSE;
        // A mask is read at the source's own scale, so its source is too.
        source = ReadSource(*t.source, t.sourceRect, dc, destMono, t.mask ? QSize() : area.size());
        if (source.image.isNull()) return FALSE;
    }
    QRect placed = area.translated(dc.origin);
    // HALFTONE averages the source pixels that fall on one destination pixel.
    if (needSource && dc.state.stretchMode == HALFTONE && !t.mask && !t.blend && source.image.size() != placed.size())
        source.image = source.image.scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);
    PaintSource pattern = CurrentBrush(dc);
    bool needPattern = UsesPattern(fore) || UsesPattern(back);
    SurfaceClip clip(dc, placed);
    if (clip.IsEmpty()) return TRUE;
    SurfaceAccess access(dc);
    QImage& image = access.Image();
    int sw = needSource ? source.image.width() : 1, sh = needSource ? source.image.height() : 1;
    // The window system's commonest transfers, a solid brush (PATCOPY), white
    // or black (WHITENESS, BLACKNESS: a printer's blank page) and an unscaled
    // copy (SRCCOPY, also one that skips a key colour), give the same pixels
    // without the per-pixel raster operation.
    const bool plain = fore == back && !t.mask && !transparent && !t.blend && !destMono;
    const bool constantFill = plain && (fore == 0xFF || fore == 0x00);
    const bool solidFill = constantFill || (plain && fore == 0xF0 && pattern.kind == PaintSource::Solid);
    const std::uint32_t fillColor = constantFill ? (fore == 0xFF ? 0xFFFFFFu : 0u) : pattern.color;
    const bool unscaledCopy = fore == back && !t.mask && !t.blend && !destMono && fore == 0xCC && !flipX && !flipY &&
                              sw == placed.width() && sh == placed.height() &&
                              source.image.format() == QImage::Format_RGB32;
    const bool straightCopy = unscaledCopy && !transparent;
    if (unscaledCopy && transparent) {
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        const std::uint32_t key = *transparent;
        clip.ForEachRect([&](const QRect& r) {
            for (int py = r.top(); py <= r.bottom(); ++py) {
                auto* row = reinterpret_cast<std::uint32_t*>(bits + py * stride) + r.left();
                const auto* from = reinterpret_cast<const std::uint32_t*>(
                                       source.image.constScanLine(py - placed.top())) + (r.left() - placed.left());
                for (int i = 0; i < r.width(); ++i)
                    if ((from[i] & 0xFFFFFFu) != key) row[i] = 0xFF000000u | from[i];
            }
        });
        return TRUE;
    }
    if (solidFill) {
        clip.ForEachRect([&](const QRect& r) { FillSolid(image, r, 0xFF000000u | (fillColor & 0xFFFFFFu)); });
        return TRUE;
    }
    if (straightCopy) {
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        clip.ForEachRect([&](const QRect& r) {
            for (int py = r.top(); py <= r.bottom(); ++py) {
                auto* row = reinterpret_cast<std::uint32_t*>(bits + py * stride) + r.left();
                const auto* from = reinterpret_cast<const std::uint32_t*>(
                                       source.image.constScanLine(py - placed.top())) + (r.left() - placed.left());
                std::transform(from, from + r.width(), row, [](std::uint32_t p) { return 0xFF000000u | p; });
            }
        });
        return TRUE;
    }
    // A stretched copy (a picture drawn to fit a window) gives each pixel the
    // source pixel its place maps to, as the loop below does, with the
    // columns' source places worked out once rather than at every pixel, a
    // row without a key colour copied without a test at each pixel, and a
    // row whose source row is the one above's (a picture drawn taller than
    // it is) copied from the row above.
    if (fore == back && fore == 0xCC && !t.mask && !t.blend && !destMono && source.image.depth() == 32) {
        std::vector<int> columns(std::size_t(placed.width()));
        for (int mx = 0; mx < placed.width(); ++mx)
            columns[std::size_t(mx)] = int((std::int64_t(flipX ? placed.width() - 1 - mx : mx) * sw) / placed.width());
        clip.ForEachRect([&](const QRect& r) {
            const int* const column = columns.data() + (r.left() - placed.left());
            const int count = r.width();
            const std::uint32_t* above = nullptr;
            int aboveSource = -1;
            for (int py = r.top(); py <= r.bottom(); ++py) {
                auto* const row = reinterpret_cast<std::uint32_t*>(image.scanLine(py)) + r.left();
                const int my = py - placed.top();
                const int sy = int((std::int64_t(flipY ? placed.height() - 1 - my : my) * sh) / placed.height());
                const auto* const from = reinterpret_cast<const std::uint32_t*>(source.image.constScanLine(sy));
                if (!transparent) {
                    if (sy == aboveSource)
                        std::memcpy(row, above, std::size_t(count) * sizeof *row);
                    else
                        SampleRow(from, column, count, row);
                    above = row;
                    aboveSource = sy;
                    continue;
                }
                const std::uint32_t key = *transparent;
                for (int i = 0; i < count; ++i)
                    if (const std::uint32_t s = from[column[i]]; (s & 0xFFFFFFu) != key) row[i] = 0xFF000000u | s;
            }
        });
        return TRUE;
    }
    // A masked copy at the source's own size (an image list's picture drawn
    // through its mask: the source where the mask says, the destination
    // left elsewhere) gives each pixel what the loop below gives, the source
    // and the mask read a row at a time rather than looked up at each pixel.
    const auto copiesOrKeeps = [](unsigned index) { return index == 0xCC || index == 0xAA; };
    if (t.mask && !t.blend && !transparent && !destMono && copiesOrKeeps(fore) && copiesOrKeeps(back) && !flipX &&
        !flipY && sw == placed.width() && sh == placed.height() && source.image.depth() == 32 &&
        t.mask->depth() == 32) {
        const QImage& mask = *t.mask;
        clip.ForEachRect([&](const QRect& r) {
            for (int py = r.top(); py <= r.bottom(); ++py) {
                auto* const row = reinterpret_cast<std::uint32_t*>(image.scanLine(py));
                const int sy = py - placed.top(), my = t.maskOrigin.y() + sy;
                const auto* const from = reinterpret_cast<const std::uint32_t*>(source.image.constScanLine(sy));
                const auto* const maskRow = my >= 0 && my < mask.height()
                                                ? reinterpret_cast<const std::uint32_t*>(mask.constScanLine(my))
                                                : nullptr;
                for (int px = r.left(); px <= r.right(); ++px) {
                    const int sx = px - placed.left(), mx = t.maskOrigin.x() + sx;
                    const bool set = maskRow && mx >= 0 && mx < mask.width() && (maskRow[mx] & 0xFFFFFFu);
                    const std::uint32_t pixel = (set ? fore : back) == 0xCC ? from[sx] : row[px];
                    row[px] = 0xFF000000u | (pixel & 0xFFFFFFu);
                }
            }
        });
        return TRUE;
    }
    clip.ForEachRect([&](const QRect& r) {
        for (int py = r.top(); py <= r.bottom(); ++py) {
            auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(py));
            int my = py - placed.top();
            int sy = int((std::int64_t(flipY ? placed.height() - 1 - my : my) * sh) / placed.height());
            for (int px = r.left(); px <= r.right(); ++px) {
                int mx = px - placed.left();
                int sx = int((std::int64_t(flipX ? placed.width() - 1 - mx : mx) * sw) / placed.width());
                std::uint32_t s = needSource ? reinterpret_cast<const std::uint32_t*>(source.image.constScanLine(sy))[sx] : 0;
                if (transparent && (s & 0xFFFFFF) == *transparent) continue;
                if (t.blend) {
                    row[px] = Over(BlendedPixel(s, *t.blend), row[px]);
                    continue;
                }
                unsigned index = fore;
                if (t.mask) {
                    QPoint m = t.maskOrigin + QPoint(sx, sy);
                    bool set = t.mask->rect().contains(m) && (t.mask->pixel(m) & 0xFFFFFF);
                    index = set ? fore : back;
                }
                // A hatch's gaps in the transparent background mode leave the pixel.
                if (needPattern && pattern.Skips(px, py)) continue;
                std::uint32_t p = 0;
                if (needPattern && pattern.kind != PaintSource::None) p = pattern.At(px, py);
                if (destMono) p = NearestMono(p);
                row[px] = 0xFF000000u | (ApplyRop3(index, p, s, row[px]) & 0xFFFFFFu);
            }
        }
    });
    return TRUE;
}

// A copied picture is kept as a picture (the pixels of a key colour left
// out), and a fill with the brush, white or black as a filled rectangle.
BOOL VectorDrawing::Blit(DeviceContext& dc, const Transfer& t) const {
    bool flipX = false, flipY = false;
    QRect area = DestinationRect(dc, t.x, t.y, t.width, t.height, &flipX, &flipY);
    if (area.isEmpty()) return TRUE;
    const unsigned fore = RopIndex(t.rop);
    const bool plain = fore == RopIndex(t.backgroundRop) && !t.mask && Expressible(dc, R2_COPYPEN);
    if (plain && fore == 0xCC) {
        if (!t.source) return FALSE;
        BlitSource source = ReadSource(*t.source, t.sourceRect, dc, false, area.size());
        if (source.image.isNull()) return FALSE;
        QImage picture = source.image.mirrored(flipX != t.flipSourceX, flipY != t.flipSourceY);
        if (t.blend) {
            QImage premultiplied(picture.size(), QImage::Format_ARGB32_Premultiplied);
            for (int py = 0; py < picture.height(); ++py) {
                const auto* from = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(py));
                auto* row = reinterpret_cast<std::uint32_t*>(premultiplied.scanLine(py));
                for (int px = 0; px < picture.width(); ++px) row[px] = BlendedPixel(from[px], *t.blend);
            }
            picture = premultiplied.convertToFormat(QImage::Format_ARGB32);
        }
        if (t.transparent) {
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int py = 0; py < picture.height(); ++py) {
                auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(py));
                for (int px = 0; px < picture.width(); ++px)
                    if ((row[px] & 0xFFFFFFu) == *t.transparent) row[px] = 0;
            }
        }
        RecordImage(dc, QRectF(area), picture, dc.state.stretchMode == HALFTONE);
        return TRUE;
    }
    if (plain && (fore == 0xF0 || fore == 0x00 || fore == 0xFF)) {
        const PaintSource fill = fore == 0xF0 ? CurrentBrush(dc) : SolidSource(fore ? RGB(255, 255, 255) : 0);
        PaintRect(dc, area, fill, R2_COPYPEN);
        return TRUE;
    }
    if (Mirrored(dc.state)) area.moveLeft(dc.size.width() - area.right() - 1);
    BOOL done = TRUE;
    return OnPixels(dc, area, [&](DeviceContext& scratch) { done = Raster().Blit(scratch, t); }) && done;
}

}  // namespace gdi

namespace {

// `transfer` with its destination and source filled in from logical
// coordinates: a negative extent runs back from the corner and flips.
BOOL StretchTransfer(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                     Transfer transfer) {
    DeviceContext* dc = FindDC(dest);
    if (!dc) return FALSE;
    DeviceContext* src = FindDC(source);
    // A vector DC has no pixels to read.
    if (src && !SurfaceOf(*src)) return FALSE;
    transfer.x = x;
    transfer.y = y;
    transfer.width = width;
    transfer.height = height;
    transfer.source = src;
    if (src) transfer.sourceRect = ExtentRect(*src, sx, sy, sw, sh, &transfer.flipSourceX, &transfer.flipSourceY);
    return dc->drawing->Blit(*dc, transfer);
}

// A transfer by raster operations: `rop` where a mask is set (or
// everywhere), `backgroundRop` where it is not.
Transfer ByRops(DWORD rop, DWORD backgroundRop) {
    Transfer transfer;
    transfer.rop = rop;
    transfer.backgroundRop = backgroundRop;
    return transfer;
}

}  // namespace

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop) {
    if (UsesSource(RopIndex(rop))) return FALSE;
    return StretchTransfer(dest, x, y, width, height, 0, 0, 0, 0, 0, ByRops(rop, rop));
}

BOOL PatBltRects(HDC dest, const BrushRect* rects, int count, DWORD rop) {
    DeviceContext* dc = FindDC(dest);
    if (!dc || !rects || count < 0 || UsesSource(RopIndex(rop))) return FALSE;
    std::optional<SurfaceAccess> access;
    if (SurfaceOf(*dc)) access.emplace(*dc);
    else if (!dc->drawing->SurfaceBounds(*dc)) return FALSE;
    // Solid fills on a colour surface whose clip is one rectangle (a window
    // DC while it paints) are cut to the clip worked out once for all of them.
    std::optional<QRect> clipRect;
    if (access && !access->Monochrome() && rop == PATCOPY && !Mirrored(dc->state)) {
        const SurfaceClip clip = WholeClip(*dc);
        if (clip.IsEmpty() || clip.IsRect()) clipRect = clip.BoundingRect();
    }
    const HBRUSH selected = dc->state.brush;
    // Frames and edges paint several rectangles with one brush, looked up
    // once for them.
    std::optional<PaintSource> brush;
    HBRUSH brushAsked = 0;
    for (const BrushRect* r = rects; r != rects + count; ++r) {
        const RECT& box = r->rect;
        if (box.right <= box.left || box.bottom <= box.top) continue;
        if (!brush || r->brush != brushAsked) {
            dc->state.brush = FindBrush(r->brush) ? r->brush : selected;
            brush = CurrentBrush(*dc);
            brushAsked = r->brush;
        }
        const int width = box.right - box.left, height = box.bottom - box.top;
        // A solid brush copied onto a colour surface is a plain fill.
        if (rop == PATCOPY && brush->kind == PaintSource::None) {
            // A hollow brush fills nothing.
        } else if (rop == PATCOPY && brush->kind == PaintSource::Solid && !(access && access->Monochrome())) {
            bool flipX = false, flipY = false;
            const QRect area = DestinationRect(*dc, box.left, box.top, width, height, &flipX, &flipY);
            if (clipRect)
                FillSolid(access->Image(), Meet(area.translated(dc->origin), *clipRect),
                          0xFF000000u | (brush->color & 0xFFFFFFu));
            else
                PaintRect(*dc, area, *brush, R2_COPYPEN);
        } else {
            PatBlt(dest, box.left, box.top, width, height, rop);
        }
    }
    dc->state.brush = selected;
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return StretchTransfer(dest, x, y, width, height, source, sx, sy, width, height, ByRops(rop, rop));
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD rop) {
    return StretchTransfer(dest, x, y, width, height, source, sx, sy, sw, sh, ByRops(rop, rop));
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, HBITMAP mask, int mx,
             int my, DWORD rop4) {
    DWORD fore = rop4 & 0x00FFFFFF, back = (rop4 >> 8) & 0x00FF0000;
    if (!mask) return BitBlt(dest, x, y, width, height, source, sx, sy, fore);
    Bitmap* m = FindBitmap(mask);
    if (!m || m->bitsPixel != 1) return FALSE;
    m->PrepareForUse();
    Transfer transfer = ByRops(fore, back);
    transfer.mask = &m->image;
    transfer.maskOrigin = QPoint(mx, my);
    return StretchTransfer(dest, x, y, width, height, source, sx, sy, width, height, transfer);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                    UINT transparent) {
    if (!FindDC(source)) return FALSE;
    Transfer transfer = ByRops(SRCCOPY, SRCCOPY);
    transfer.transparent = ToPixel(transparent) & 0xFFFFFF;
    return StretchTransfer(dest, x, y, width, height, source, sx, sy, sw, sh, transfer);
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend) {
    if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags || (blend.AlphaFormat & ~AC_SRC_ALPHA)) return FALSE;
    if (width < 0 || height < 0 || sw < 0 || sh < 0 || !FindDC(source)) return FALSE;
    Transfer transfer = ByRops(SRCCOPY, SRCCOPY);
    transfer.blend = blend;
    return StretchTransfer(dest, x, y, width, height, source, sx, sy, sw, sh, transfer);
}

namespace {

// A temporary memory DC holding the DIB, for the DIB transfers.
struct DibSource {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old = 0;
    DibSource(const void* bits, const BITMAPINFO* info, UINT start, UINT lines) {
        if (!bits || !info) return;
        BITMAPINFO copy = *info;
        copy.bmiHeader.biHeight = std::abs(info->bmiHeader.biHeight);
        bitmap = CreateBitmap(copy.bmiHeader.biWidth, copy.bmiHeader.biHeight, 1, 32, nullptr);
        if (!bitmap) return;
        copy.bmiHeader.biHeight = info->bmiHeader.biHeight;
        SetDIBits(0, bitmap, start, lines, bits, &copy, DIB_RGB_COLORS);
        dc = CreateCompatibleDC(0);
        old = SelectObject(dc, bitmap);
    }
    ~DibSource() {
        if (dc) {
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        if (bitmap) DeleteObject(bitmap);
    }
    DibSource(const DibSource&) = delete;
    DibSource& operator=(const DibSource&) = delete;
};

// Source rows of a bottom-up DIB are counted from its bottom line.
int TopRow(const BITMAPINFO* info, int sy, int sh) {
    int rows = std::abs(info->bmiHeader.biHeight);
    return info->bmiHeader.biHeight > 0 ? rows - sy - sh : sy;
}

}  // namespace

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT, DWORD rop) {
    if (!info) return 0;
    DibSource source(bits, info, 0, UINT(std::abs(info->bmiHeader.biHeight)));
    if (!source.dc) return 0;
    int top = TopRow(info, sy, sh);
    if (!StretchBlt(dc, x, y, width, height, source.dc, sx, top, sw, sh, rop)) return 0;
    return std::abs(info->bmiHeader.biHeight);
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT) {
    if (!info) return 0;
    DibSource source(bits, info, startScan, scanLines);
    if (!source.dc) return 0;
    int top = TopRow(info, sy, int(height));
    if (!BitBlt(dc, x, y, int(width), int(height), source.dc, sx, top, SRCCOPY)) return 0;
    return int(scanLines);
}
