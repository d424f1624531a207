// What a DC's drawing calls do with what they draw, chosen once when the DC
// is made: paint the pixels of its surface (RasterDrawing), or keep vector
// drawings on a page (VectorDrawing). The calls work out coordinates, clip,
// pens, brushes and glyphs, and hand the operation in device pixels to the
// DC's drawing; each operation is written once for each.
// Private to platform/gdi.
#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/gdi/alphablend.h"
#include "platform/gdi/wingdi.h"

class QImage;

namespace gdi {

struct DeviceContext;
struct PaintSource;
struct Pen;
// A line of text laid out for drawing (gdi_text.cpp).
struct TextLine;

// A block transfer: the logical destination rectangle given by a corner and
// extents (negative to flip), the source's device rectangle and whether it
// is flipped, the foreground and background raster operations, a
// monochrome mask bitmap choosing between them (RGB32, with where its
// (0,0) lies in the source), and a key colour of the source left out; or,
// with a blend, the source laid over the destination by its opacity.
struct Transfer {
    int x = 0, y = 0, width = 0, height = 0;
    DeviceContext* source = nullptr;
    QRect sourceRect;
    bool flipSourceX = false, flipSourceY = false;
    DWORD rop = 0, backgroundRop = 0;
    const QImage* mask = nullptr;
    QPoint maskOrigin;
    std::optional<std::uint32_t> transparent;
    std::optional<BLENDFUNCTION> blend;
};

// The back ends hold no state and are never destroyed (their destructors
// are trivial), so a window still painting while the program's
// finalization destroys its last forms finds them in place.
class Drawing {
public:
    // The DC's drawable size in device pixels, and where it may draw on its
    // surface (surface pixels); nothing without a surface.
    virtual QSize DeviceSize(DeviceContext& dc) const = 0;
    virtual std::optional<QRect> SurfaceBounds(DeviceContext& dc) const = 0;
    // Paints `area` (device pixels, before mirroring) where `mask` (Alpha8,
    // the area's size) has a set pixel, or all of it without a mask, with
    // raster mode rop2; `flip` flips the mask under a mirrored layout.
    virtual void Area(DeviceContext& dc, QRect area, const PaintSource& source, int rop2, bool flip,
                      const QImage* mask) const = 0;
    // Connected lines through device points, and a curve's outline, with
    // `pen` in the DC's raster mode.
    virtual void Lines(DeviceContext& dc, const std::vector<QPoint>& points, bool closed, const Pen& pen) const = 0;
    virtual void Curve(DeviceContext& dc, const QPainterPath& path, const Pen& pen) const = 0;
    // A path filled with `brush` under the DC's fill mode and raster mode.
    virtual void Fill(DeviceContext& dc, const QPainterPath& path, const PaintSource& brush) const = 0;
    virtual BOOL Blit(DeviceContext& dc, const Transfer& transfer) const = 0;
    // A text line's glyphs, and its cell filled with the background colour.
    virtual void Glyphs(DeviceContext& dc, const TextLine& line) const = 0;
    virtual void TextBackground(DeviceContext& dc, const QPainterPath& cell) const = 0;

protected:
    ~Drawing() = default;
};

// Paints pixels: a memory DC's selected bitmap, or a surface DC's surface.
class RasterDrawing final : public Drawing {
public:
    QSize DeviceSize(DeviceContext& dc) const override;
    std::optional<QRect> SurfaceBounds(DeviceContext& dc) const override;
    void Area(DeviceContext& dc, QRect area, const PaintSource& source, int rop2, bool flip,
              const QImage* mask) const override;
    void Lines(DeviceContext& dc, const std::vector<QPoint>& points, bool closed, const Pen& pen) const override;
    void Curve(DeviceContext& dc, const QPainterPath& path, const Pen& pen) const override;
    void Fill(DeviceContext& dc, const QPainterPath& path, const PaintSource& brush) const override;
    BOOL Blit(DeviceContext& dc, const Transfer& transfer) const override;
    void Glyphs(DeviceContext& dc, const TextLine& line) const override;
    void TextBackground(DeviceContext& dc, const QPainterPath& cell) const override;
};

// Keeps drawings on the DC's vector page: lines, shapes, fills and text as
// themselves, pictures as lossless pictures. What a painter cannot express,
// a raster operation other than a copy or a mirrored layout, is drawn by
// the raster drawing; the areas of pixels it paints come back here and are
// worked out on the page's pixels (`OnPixels`), kept as pictures.
class VectorDrawing final : public Drawing {
public:
    QSize DeviceSize(DeviceContext& dc) const override;
    std::optional<QRect> SurfaceBounds(DeviceContext& dc) const override;
    void Area(DeviceContext& dc, QRect area, const PaintSource& source, int rop2, bool flip,
              const QImage* mask) const override;
    void Lines(DeviceContext& dc, const std::vector<QPoint>& points, bool closed, const Pen& pen) const override;
    void Curve(DeviceContext& dc, const QPainterPath& path, const Pen& pen) const override;
    void Fill(DeviceContext& dc, const QPainterPath& path, const PaintSource& brush) const override;
    BOOL Blit(DeviceContext& dc, const Transfer& transfer) const override;
    void Glyphs(DeviceContext& dc, const TextLine& line) const override;
    void TextBackground(DeviceContext& dc, const QPainterPath& cell) const override;

private:
    // The one rule: a drawing in raster mode rop2 is kept as a vector
    // drawing when it copies its colour and the layout is not mirrored.
    static bool Expressible(const DeviceContext& dc, int rop2);
    // The fallback: `draw` paints on a scratch raster DC holding the page's
    // pixels of `area` (device pixels), and the pixels it changed are kept.
    // False, with the page as it was, when no scratch bitmap can be made.
    static bool OnPixels(DeviceContext& dc, QRect area, const std::function<void(DeviceContext&)>& draw);
    void Stroke(DeviceContext& dc, const QPainterPath& path, const Pen& pen) const;
};

static_assert(std::is_trivially_destructible_v<RasterDrawing> && std::is_trivially_destructible_v<VectorDrawing>);

const RasterDrawing& Raster();
const VectorDrawing& Vectors();

}  // namespace gdi
