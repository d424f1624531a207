// The GDI's objects and the raster core shared by the Qt-backed GDI sources:
// what each handle refers to, the device context's state, and the helpers
// that paint coverage masks and brush patterns onto a 32-bit surface with the
// exact per-pixel raster operations. Private to platform/gdi.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <optional>
#include <vector>

#include "platform/gdi/handles.h"
#include "platform/gdi/qt/gdi_drawing.h"
#include "platform/gdi/qt/gdi_vectorpage.h"
#include "platform/gdi/qt/zeroed_bytes.h"
#include "platform/gdi/surfacedc.h"
#include "platform/gdi/wingdi.h"

namespace gdi {

// The pixels two rectangles in normal form share (empty when none): those
// of QRect's operator&, worked out in line on the paths every control's
// paint takes.
inline QRect Meet(const QRect& a, const QRect& b) {
    const int left = std::max(a.left(), b.left()), right = std::min(a.right(), b.right());
    const int top = std::max(a.top(), b.top()), bottom = std::min(a.bottom(), b.bottom());
    return left > right || top > bottom ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Device coordinates and lengths that a mapping or a metafile's records
// push past what an int holds stay at the int's end instead of wrapping to
// the other side.
inline int SaturatedInt(double v) {
    return int(std::clamp(std::round(v), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}
inline int SaturatedSum(int a, int b) {
    return int(std::clamp<std::int64_t>(std::int64_t(a) + b, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}
// `v` moved by `plus` and back by `minus`.
inline int SaturatedMove(int v, int plus, int minus) {
    return int(std::clamp<std::int64_t>(std::int64_t(v) + plus - minus, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

// Pixels are 0xFFRRGGBB (QImage::Format_RGB32, which is also the byte order
// of a 32-bit DIB); COLORREF is 0x00BBGGRR.
inline std::uint32_t ToPixel(COLORREF c) {
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF ToColorRef(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
// Black or white, as a colour is drawn on a monochrome surface.
std::uint32_t NearestMono(std::uint32_t pixel);

struct Pen {
    DWORD style = PS_SOLID;  // PS_* style, end cap, join and type bits
    int width = 1;
    COLORREF color = 0;
    std::vector<DWORD> userStyle;
    bool extended = false;
    int Style() const { return int(style & PS_STYLE_MASK); }
    bool Cosmetic() const { return (style & PS_TYPE_MASK) == PS_COSMETIC && width <= 1; }
};

struct Brush {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;  // BS_PATTERN: a copy of the bitmap, RGB32
    bool monoPattern = false;
};

struct Font {
    LOGFONTA log;
};

struct Bitmap {
    QImage image;  // RGB32; a monochrome bitmap holds only black and white
    int bitsPixel = 32;
    // A DIB section's pixels live in `bits`, in the layout of `header`; the
    // image is refreshed from them before each use and written back after,
    // except for a 32-bit top-down section, whose image works on the bits
    // themselves (`shared`).
    bool dibSection = false;
    bool shared = false;
    ZeroedBytes bits;
    // The bytes as the image last took them in or gave them out: while
    // `bits` still holds them, the image shows them and is not read again.
    // Emptied when the image is written back in fewer bits, as it may not
    // read back the same.
    ZeroedBytes readBits;
    BITMAPINFOHEADER header;
    std::vector<RGBQUAD> colors;
    // How many DCs have it selected; it cannot be deleted meanwhile.
    int selections = 0;
    // Open SurfaceAccess scopes, and whether one of them wrote: the DIB's
    // bytes are loaded by the outermost scope and written back when it ends
    // (see WrittenOn).
    int accesses = 0;
    bool written = false;
    // Whether the image was drawn on since a true-colour section's bytes
    // were last written: those bytes read back as the image holds them, so
    // writing them waits as the platform's batched drawing does, and a
    // picture drawn on line by line is converted once, not once a line.
    // The drawing is flushed (FlushDrawing) by GdiFlush and by the calls
    // the platform does not batch that read or write pixels: SetPixel,
    // GetPixel and GetDIBits; GetObject, which hands out where a section's
    // bytes are, brings that section's up to date.
    bool bytesBehind = false;
    // Painting put off until the pixels are first used: a new bitmap's
    // black, or what PaintBitmapBeforeUse gave.
    std::function<void(QImage&)> paintBeforeUse;
    void PaintPutOff();
    // Brings the image up to date before its pixels are used: runs the
    // painting put off, then reads a DIB section's bytes that changed.
    void PrepareForUse();
    // After a drawing wrote the image of bitmap `self`: a section of fewer
    // bits has its bytes written now (its image then reads them back, as
    // the colours may not survive), a true-colour one when the drawing is
    // flushed.
    void WrittenOn(HBITMAP self);
    // Writes the bytes a true-colour section owes (see bytesBehind).
    void CatchUpBytes();
    void PushToDib();
    // 24 bits, or 32 bits of 8-bit channels.
    bool TrueColour() const;
};

struct Region {
    QRegion region;
};

struct Palette {
    std::vector<RGBQUAD> entries;
};

struct DCState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    HBITMAP bitmap = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = 0;
    int charExtra = 0;
    POINT brushOrg;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int mapMode = MM_TEXT;
    POINT windowOrg, viewportOrg;
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    DWORD layout = 0;
    std::optional<QRegion> clip;  // in device coordinates
    POINT position;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0;
};

struct MetafileRecording;

struct DeviceContext {
    bool memory = true;
    MetafileRecording* recording = nullptr;  // an enhanced-metafile DC's records
    std::shared_ptr<VectorPage> vectors;     // a vector DC's page (no surface)
    const Drawing* drawing = &Raster();      // what its drawing calls do
    HBITMAP surface = 0;             // the fixed surface of a surface DC
    QPoint origin;                   // device (0,0) in surface pixels
    // Surface DC: the visible part in device coordinates, within `visibleBox`
    // and `visible` where each is given. A window DC seen as one rectangle
    // has only the box, so making one allocates no region.
    std::optional<QRect> visibleBox;
    std::optional<QRegion> visible;
    QSize size;  // surface DC: its device size
    SurfaceDCOptions options;
    DCState state;
    std::vector<DCState> saved;
};

Pen* FindPen(HGDIOBJ h);
Brush* FindBrush(HGDIOBJ h);
Font* FindFont(HGDIOBJ h);
Bitmap* FindBitmap(HGDIOBJ h);
Region* FindRegion(HGDIOBJ h);
Palette* FindPalette(HGDIOBJ h);
DeviceContext* FindDC(HDC h);
// An enhanced-metafile DC keeps a record of each line of text drawn on it:
// its device bounds (inclusive), reference point, options, clip rectangle,
// text and advances.
void RecordText(MetafileRecording& recording, const RECT& bounds, POINT reference, UINT options, const RECT* rect,
                std::string_view text, const std::vector<int>& advances);
HANDLE AddRegion(QRegion region);
DCState DefaultState();
HDC AddDC(std::unique_ptr<DeviceContext> dc);
void RemoveDC(HDC dc);
// Gives back what the DC's current and saved states hold selected.
void ReleaseSelections(const DeviceContext& dc);
// The GDI objects alive now: those of the object tables (stock ones
// included) and the enhanced metafiles.
std::size_t LiveObjectCount();
std::size_t LiveMetafileCount();
// The pixels the calling thread walked along cosmetic lines, drawn or not.
std::uint64_t CosmeticPixelsWalked();
HANDLE AddBitmap(std::unique_ptr<Bitmap> bitmap);
// Writes the bytes the sections the calling thread drew on owe (see
// Bitmap::bytesBehind).
void FlushDrawing();

// The bitmap a DC draws into (its selected bitmap or its fixed surface).
Bitmap* SurfaceOf(DeviceContext& dc);
HBITMAP SurfaceHandleOf(const DeviceContext& dc);
// The DC's drawable size in device pixels.
QSize DeviceSize(DeviceContext& dc);
// The clip in surface pixels: clip region, visible region and surface bounds.
QRegion EffectiveClip(DeviceContext& dc);
// The same without the visible region: where the DC may draw whichever part
// of its window is being repainted.
QRegion DrawableClip(DeviceContext& dc);

// The same clip cut to `bounds` (surface pixels), kept as one rectangle as
// long as every part of it is one, as for a window DC without a clip region,
// so the drawing calls of a paint skip region arithmetic.
class SurfaceClip {
public:
    SurfaceClip(DeviceContext& dc, const QRect& bounds);
    bool IsEmpty() const { return region_ ? region_->isEmpty() : rect_.isEmpty(); }
    QRect BoundingRect() const { return region_ ? region_->boundingRect() : rect_; }
    bool IsRect() const { return region_ ? region_->rectCount() == 1 : !rect_.isEmpty(); }
    bool Contains(QPoint p) const { return region_ ? region_->contains(p) : rect_.contains(p); }
    // Calls `paint` with each rectangle of the clip.
    template <class Paint>
    void ForEachRect(Paint paint) const {
        if (!region_) {
            if (!rect_.isEmpty()) paint(rect_);
            return;
        }
        for (const QRect& r : *region_) paint(r);
    }

private:
    friend SurfaceClip WholeClip(DeviceContext& dc);
    // Without bounds: all of the DC's surface.
    SurfaceClip(DeviceContext& dc, const QRect* bounds);

    QRect rect_;
    std::optional<QRegion> region_;
};

// The DC's whole clip in surface pixels.
SurfaceClip WholeClip(DeviceContext& dc);

// Sets the pixels of `r` (surface pixels, within the image) to `pixel`, row
// by row: the C library's vectorised 32-bit fill for wide rows, straight
// stores for the narrow ones of frames, lines and the gaps between controls.
inline void FillSolid(QImage& image, const QRect& r, std::uint32_t pixel) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    if (r.isEmpty()) return;
    const qsizetype stride = image.bytesPerLine();
    uchar* line = image.bits() + r.top() * stride + qsizetype(r.left()) * 4;
    const int width = r.width();
    for (int y = r.top(); y <= r.bottom(); ++y, line += stride) {
        auto* row = reinterpret_cast<std::uint32_t*>(line);
        switch (width) {
            case 8: row[7] = pixel; [[fallthrough]];
            case 7: row[6] = pixel; [[fallthrough]];
            case 6: row[5] = pixel; [[fallthrough]];
            case 5: row[4] = pixel; [[fallthrough]];
            case 4: row[3] = pixel; [[fallthrough]];
            case 3: row[2] = pixel; [[fallthrough]];
            case 2: row[1] = pixel; [[fallthrough]];
            case 1: row[0] = pixel; break;
            default: std::wmemset(reinterpret_cast<wchar_t*>(row), wchar_t(pixel), std::size_t(width));
        }
    }
}

// Logical to device coordinates (before mirroring).
QPointF ToDevice(const DCState& s, double x, double y);
// Whether the mapping has unit extents (MM_TEXT), so that it only moves points.
inline bool UnitExtents(const DCState& s) {
    return s.windowExt.cx == 1 && s.windowExt.cy == 1 && s.viewportExt.cx == 1 && s.viewportExt.cy == 1;
}
inline QPoint ToDevicePoint(const DCState& s, int x, int y) {
    // Unit extents only move the point: the scaling through ToDevice would
    // give the same integers.
    if (UnitExtents(s))
        return {SaturatedMove(x, s.viewportOrg.x, s.windowOrg.x), SaturatedMove(y, s.viewportOrg.y, s.windowOrg.y)};
    const QPointF p = ToDevice(s, x, y);
    return {SaturatedInt(p.x()), SaturatedInt(p.y())};
}
QRect ToDeviceRect(const DCState& s, int left, int top, int right, int bottom);
double ScaleX(const DCState& s, double length);
double ScaleY(const DCState& s, double length);
bool Mirrored(const DCState& s);

// What a mask's pixels are painted with: a solid pixel or a brush pattern
// (pattern pixels with alpha 0 are left alone, as a hatch's gaps in
// transparent mode).
struct PaintSource {
    enum Kind { None, Solid, Pattern } kind = None;
    std::uint32_t color = 0;
    QImage pattern;   // ARGB32
    QPoint origin;    // surface pixel where the pattern's (0,0) lands
    std::uint32_t At(int x, int y) const;
    bool Skips(int x, int y) const;
};
PaintSource SolidSource(COLORREF color);
PaintSource BrushSource(DeviceContext& dc, HBRUSH brush);
PaintSource CurrentBrush(DeviceContext& dc);
COLORREF PenColor(DeviceContext& dc, const Pen& pen);

// Access to a DC's surface for one drawing call: loads a DIB section's bytes
// first and writes them back at the end. Scopes nest, so a call that draws
// several parts opens one around them and the DIB is converted once.
class SurfaceAccess {
public:
    explicit SurfaceAccess(DeviceContext& dc, bool writes = true);
    ~SurfaceAccess();
    SurfaceAccess(const SurfaceAccess&) = delete;
    SurfaceAccess& operator=(const SurfaceAccess&) = delete;
    QImage& Image() { return bitmap_->image; }
    bool Monochrome() const { return bitmap_->bitsPixel == 1; }
    Bitmap* bitmap() { return bitmap_; }

private:
    HBITMAP handle_;
    Bitmap* bitmap_;
    bool writes_;
};

// Paints the set pixels (at least 128) of `mask` (Alpha8, placed with its
// top-left at `position` in device pixels) through the DC's clip with raster
// mode rop2. Mirrored layouts flip the mask; `keepOrientation` moves it
// without flipping (text).
void PaintMask(DeviceContext& dc, const QImage& mask, QPoint position, const PaintSource& source, int rop2,
               bool keepOrientation = false);
// Fills a device rectangle.
void PaintRect(DeviceContext& dc, const QRect& rect, const PaintSource& source, int rop2);
// A coverage mask of a path (device coordinates), filled, stroked or both,
// with anti-aliasing off, of the part within `limit`. Answers the mask and
// its top-left in `position`.
QImage FillMask(const QPainterPath& path, Qt::FillRule rule, const QRect& limit, QPoint* position);
QImage StrokeMask(const QPainterPath& path, const Pen& pen, double width, const QRect& limit, QPoint* position);

// Keeps a drawing in device pixels on a vector DC's page, under its clip.
void Record(DeviceContext& dc, VectorPage::Drawing drawing);
QColor QtColor(const DeviceContext& dc, std::uint32_t pixel);
QBrush QtBrush(const DeviceContext& dc, const PaintSource& source);
// A picture drawn losslessly into `target` (device pixels).
void RecordImage(DeviceContext& dc, const QRectF& target, const QImage& image, bool smooth);
// The pen a stroke is drawn with, in device pixels.
QPen QtPen(const Pen& pen, double width);
// A pen's width in device pixels, and a cosmetic pen's dash pattern in
// pixels on, off, on, ... (empty for a solid one).
double PenWidth(DeviceContext& dc, const Pen& pen);
std::vector<DWORD> CosmeticPattern(const Pen& pen);

// Font handling shared with the text code.
QFont QtFontFor(const LOGFONTA& log);
int FontEmHeight(const LOGFONTA& log);

}  // namespace gdi
