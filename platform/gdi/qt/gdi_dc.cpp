// Device contexts: creation, the state they carry, saving and restoring it,
// mapping modes and coordinate conversion, and device capabilities.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/gdi/qt/gdi_internal.h"
#include "platform/gdi/sysparams.h"

namespace gdi {

// A memory DC draws on whichever bitmap its current state has selected, so SelectObject, SaveDC
// and RestoreDC can change its target. A surface DC always draws on the fixed bitmap it was made
// over.
HBITMAP SurfaceHandleOf(const DeviceContext& dc) { return dc.memory ? dc.state.bitmap : dc.surface; }

// Null when the handle names no known bitmap, for example a memory DC whose selected handle is not
// found. Callers check for that.
Bitmap* SurfaceOf(DeviceContext& dc) { return FindBitmap(SurfaceHandleOf(dc)); }

namespace {

// A memory DC spans its whole bitmap. A surface DC with a non-empty size uses that size. Otherwise
// it spans from its origin to the surface's far corner: an 800x600 surface with origin (100,50)
// gives 700x550.
QSize DeviceSizeOn(const DeviceContext& dc, const Bitmap& surface) {
    if (dc.memory) return surface.image.size();
    if (!dc.size.isEmpty()) return dc.size;
    return surface.image.size() - QSize(dc.origin.x(), dc.origin.y());
}

}  // namespace

// Asks the DC's drawing back end, so each back end can give its own answer.
QSize DeviceSize(DeviceContext& dc) { return dc.drawing->DeviceSize(dc); }

// An empty size when the DC has no surface bitmap.
QSize RasterDrawing::DeviceSize(DeviceContext& dc) const {
    Bitmap* b = SurfaceOf(dc);
    return b ? DeviceSizeOn(dc, *b) : QSize();
}

// Places the device area at the DC's origin in surface pixels and meets it with the bitmap's own
// rectangle. With origin (-10,0), a 100x100 size and a 50x50 bitmap, QRect(-10,0,100,100) is met
// with QRect(0,0,50,50).
std::optional<QRect> RasterDrawing::SurfaceBounds(DeviceContext& dc) const {
    Bitmap* b = SurfaceOf(dc);
    if (!b) return std::nullopt;
    return Meet(QRect(dc.origin, DeviceSizeOn(dc, *b)), QRect(QPoint(0, 0), b->image.size()));
}

// The state's clip region is kept in device pixels and is shifted by the origin into surface
// pixels. Without a clip, the whole bounds are returned. Without a surface, an empty region is
// returned.
QRegion DrawableClip(DeviceContext& dc) {
    const std::optional<QRect> bounds = dc.drawing->SurfaceBounds(dc);
    if (!bounds) return {};
    QRegion r(*bounds);
    if (dc.state.clip) r &= dc.state.clip->translated(dc.origin);
    return r;
}

// The visible box and the visible region belong to the DC, not to its DCState, so SaveDC and
// RestoreDC never change them. They are applied after the state's clip, in device pixels shifted
// by the origin.
QRegion EffectiveClip(DeviceContext& dc) {
    QRegion r = DrawableClip(dc);
    if (dc.visibleBox) r &= dc.visibleBox->translated(dc.origin);
    if (dc.visible) r &= dc.visible->translated(dc.origin);
    return r;
}

SurfaceClip::SurfaceClip(DeviceContext& dc, const QRect& bounds) : SurfaceClip(dc, &bounds) {}

// Keeps a single rectangle and builds a region only when a clip has more than one rectangle.
// Without a surface, it returns with rect_ and region_ left at their defaults.
SurfaceClip::SurfaceClip(DeviceContext& dc, const QRect* bounds) {
    const std::optional<QRect> surface = dc.drawing->SurfaceBounds(dc);
    if (!surface) return;
    // A null bounds pointer means the whole surface bounds.
    rect_ = bounds ? Meet(*surface, *bounds) : *surface;
    if (dc.visibleBox) rect_ = Meet(rect_, dc.visibleBox->translated(dc.origin));
    // The visible region is applied before the state's clip; either may be absent.
    for (const std::optional<QRegion>* part : {&dc.visible, &dc.state.clip}) {
        if (!*part) continue;
        const QRegion& r = **part;
        // A region of zero or one rectangle narrows rect_ through its bounding rectangle, with no
        // region built.
        if (r.rectCount() <= 1)
            rect_ = Meet(rect_, r.boundingRect().translated(dc.origin));
        else
            region_ = (region_ ? *region_ : QRegion(rect_)) & r.translated(dc.origin);
    }
    // rect_ can still narrow after region_ was built, for instance by a one-rectangle state clip
    // that follows a multi-rectangle visible region. The region is therefore cut to the final
    // rect_ so the two agree.
    if (region_) *region_ &= rect_;
}

// The surface bounds lie within the DC's device area.
SurfaceClip WholeClip(DeviceContext& dc) { return SurfaceClip(dc, nullptr); }

// Per axis: device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg, computed in
// doubles. In MM_LOMETRIC at 96 dpi (window 254, viewport 96 and -96, origins 0), logical
// (254,254) maps to (96,-96).
QPointF ToDevice(const DCState& s, double x, double y) {
    return {(x - s.windowOrg.x) * s.viewportExt.cx / s.windowExt.cx + s.viewportOrg.x,
            (y - s.windowOrg.y) * s.viewportExt.cy / s.windowExt.cy + s.viewportOrg.y};
}

// Both corners are converted and then ordered, so an axis flipped by a negative extent still
// yields a normal rectangle. The exclusive right and bottom become QRect's inclusive edges by
// subtracting 1. In MM_LOMETRIC at 96 dpi, (0,0)-(254,254) gives QRect from (0,-96) to (95,-1).
QRect ToDeviceRect(const DCState& s, int left, int top, int right, int bottom) {
    QPoint a = ToDevicePoint(s, left, top), b = ToDevicePoint(s, right, bottom);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

// Scales a length with no origin applied. The sign of the extents carries through, so a negative
// viewport extent gives a negative length.
double ScaleX(const DCState& s, double length) { return length * s.viewportExt.cx / s.windowExt.cx; }
double ScaleY(const DCState& s, double length) { return length * s.viewportExt.cy / s.windowExt.cy; }
bool Mirrored(const DCState& s) { return (s.layout & LAYOUT_RTL) != 0; }

// The DC must have a surface bitmap that FindBitmap finds. Accesses nest through a count on the
// bitmap, and only the first one calls PrepareForUse.
SurfaceAccess::SurfaceAccess(DeviceContext& dc, bool writes)
    : handle_(SurfaceHandleOf(dc)), bitmap_(FindBitmap(handle_)), writes_(writes) {
    if (bitmap_->accesses++ == 0) bitmap_->PrepareForUse();
}

// If any nested access wrote, the written flag stays set. Only the last access to end calls
// WrittenOn, once, and then clears the flag for the next round. For example, a read holding a
// write inside it produces one WrittenOn call when both have closed.
SurfaceAccess::~SurfaceAccess() {
    bitmap_->written = bitmap_->written || writes_;
    if (--bitmap_->accesses > 0) return;
    if (bitmap_->written) bitmap_->WrittenOn(handle_);
    bitmap_->written = false;
}

}  // namespace gdi

using namespace gdi;

// The DPI is copied from the reference DC only when that handle is found. A reference of 0 or an
// unknown handle leaves the default options.
HDC CreateCompatibleDC(HDC reference) {
    auto dc = std::make_unique<DeviceContext>();
    dc->state = DefaultState();
    if (DeviceContext* ref = FindDC(reference)) dc->options.dpi = ref->options.dpi;
    return AddDC(std::move(dc));
}

namespace {

// Makes `dc` over in place as a new surface DC over `surface`: a window DC
// handed out again allocates nothing.
void MakeSurfaceDC(DeviceContext& dc, HBITMAP surface, const SurfaceDCOptions& options) {
    // Drops any recording and vector page and goes back to raster drawing, so a reused DC paints
    // pixels again.
    dc.memory = false;
    dc.recording = nullptr;
    dc.vectors.reset();
    dc.drawing = &Raster();
    dc.surface = surface;
    dc.options = options;
    // An empty size here makes DeviceSizeOn derive the area from the origin instead.
    dc.origin = QPoint(options.origin.x, options.origin.y);
    dc.size = QSize(options.size.cx, options.size.cy);
    dc.visible.reset();
    // The region is copied by value, so later changes to the HRGN, or its deletion, leave the DC's
    // visible area as it is.
    if (Region* r = FindRegion(options.visible)) dc.visible = r->region;
    dc.visibleBox.reset();
    if (const std::optional<RECT>& within = options.visibleWithin)
        dc.visibleBox = QRect(QPoint(within->left, within->top), QPoint(within->right - 1, within->bottom - 1));
    // The saved stack is cleared here. Callers that reuse a DC release its bitmap selections
    // first.
    dc.state = DefaultState();
    dc.saved.clear();
}

}  // namespace

// Returns 0 when the surface is not a known bitmap.
HDC CreateSurfaceDC(HBITMAP surface, const SurfaceDCOptions& options) {
    if (!FindBitmap(surface)) return 0;
    auto dc = std::make_unique<DeviceContext>();
    MakeSurfaceDC(*dc, surface, options);
    return AddDC(std::move(dc));
}

// Refuses memory DCs, and refuses when either the old or the new options are for a printer or set
// onDelete. ReleaseSelections runs before MakeSurfaceDC overwrites the state and clears the saved
// stack.
BOOL ResetSurfaceDC(HDC h, HBITMAP surface, const SurfaceDCOptions& options) {
    DeviceContext* dc = FindDC(h);
    if (!dc || dc->memory || dc->options.printer || dc->options.onDelete || options.printer || options.onDelete ||
        !FindBitmap(surface))
        return FALSE;
    ReleaseSelections(*dc);
    MakeSurfaceDC(*dc, surface, options);
    return TRUE;
}

// The visible box is always dropped. An unknown or null region handle also removes the visible
// region, leaving only the surface bounds and the clip.
BOOL SetSurfaceDCVisibleRegion(HDC h, HRGN visible) {
    DeviceContext* dc = FindDC(h);
    if (!dc || dc->memory) return FALSE;
    dc->visibleBox.reset();
    if (Region* r = FindRegion(visible))
        dc->visible = r->region;
    else
        dc->visible.reset();
    return TRUE;
}

// FALSE for a handle that names no DC.
BOOL DeleteDC(HDC h) {
    if (!FindDC(h)) return FALSE;
    RemoveDC(h);
    return TRUE;
}

// The saved copy holds its own selection of the current bitmap, so the bitmap's selection count
// rises. Returns the new depth, which is 1 after the first save.
int SaveDC(HDC h) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return 0;
    if (Bitmap* b = FindBitmap(dc->state.bitmap)) ++b->selections;
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

// A negative level counts back from the top: with 3 saved states, -1 means 3 and -3 means 1, while
// -4 or 0 give FALSE.
BOOL RestoreDC(HDC h, int level) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    int count = int(dc->saved.size());
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return FALSE;
    // Each saved state holds a selection of its bitmap, as the current one does.
    if (Bitmap* b = FindBitmap(dc->state.bitmap)) --b->selections;
    dc->state = dc->saved[size_t(level - 1)];
    for (size_t i = size_t(level); i < dc->saved.size(); ++i)
        if (Bitmap* b = FindBitmap(dc->saved[i].bitmap)) --b->selections;
    dc->saved.resize(size_t(level - 1));
    return TRUE;
}

namespace {

// Returns the old value of the state member after storing the new one, or `failure` when the
// handle names no DC.
template <class T, class Member>
T Exchange(HDC h, Member member, T value, T failure) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return failure;
    return std::exchange(dc->state.*member, value);
}

// Returns `failure` when the handle names no DC.
template <class T, class Member>
T Read(HDC h, Member member, T failure) {
    DeviceContext* dc = FindDC(h);
    return dc ? dc->state.*member : failure;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) { return Exchange(dc, &DCState::textColor, c, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return Read(dc, &DCState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return Exchange(dc, &DCState::bkColor, c, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read(dc, &DCState::bkColor, CLR_INVALID); }
// An invalid mode returns 0 without changing the state, the same result as an unknown DC.
int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return Exchange(dc, &DCState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read(dc, &DCState::bkMode, 0); }
// Only modes from R2_BLACK through R2_WHITE are stored.
int SetROP2(HDC dc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return Exchange(dc, &DCState::rop2, mode, 0);
}
int GetROP2(HDC dc) { return Read(dc, &DCState::rop2, 0); }
UINT SetTextAlign(HDC dc, UINT align) { return Exchange(dc, &DCState::textAlign, align, UINT(-1)); }
UINT GetTextAlign(HDC dc) { return Read(dc, &DCState::textAlign, UINT(-1)); }
int SetTextCharacterExtra(HDC dc, int extra) { return Exchange(dc, &DCState::charExtra, extra, int(0x80000000)); }
int GetTextCharacterExtra(HDC dc) { return Read(dc, &DCState::charExtra, int(0x80000000)); }
int SetStretchBltMode(HDC dc, int mode) { return Exchange(dc, &DCState::stretchMode, mode, 0); }
int GetStretchBltMode(HDC dc) { return Read(dc, &DCState::stretchMode, 0); }
int SetPolyFillMode(HDC dc, int mode) { return Exchange(dc, &DCState::polyFillMode, mode, 0); }
int GetPolyFillMode(HDC dc) { return Read(dc, &DCState::polyFillMode, 0); }
int SetArcDirection(HDC dc, int direction) { return Exchange(dc, &DCState::arcDirection, direction, 0); }
int GetArcDirection(HDC dc) { return Read(dc, &DCState::arcDirection, 0); }
COLORREF SetDCBrushColor(HDC dc, COLORREF c) { return Exchange(dc, &DCState::dcBrushColor, c, CLR_INVALID); }
COLORREF SetDCPenColor(HDC dc, COLORREF c) { return Exchange(dc, &DCState::dcPenColor, c, CLR_INVALID); }
DWORD SetLayout(HDC dc, DWORD layout) { return Exchange(dc, &DCState::layout, layout, DWORD(-1)); }
DWORD GetLayout(HDC dc) { return Read(dc, &DCState::layout, DWORD(-1)); }
int GetMapMode(HDC dc) { return Read(dc, &DCState::mapMode, 0); }

namespace {

// `previous` is optional; when it is given, it receives the old point before the new one is
// stored.
BOOL ExchangePoint(HDC h, POINT DCState::*member, POINT value, POINT* previous) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.*member;
    dc->state.*member = value;
    return TRUE;
}

// Fails when the DC is unknown or `out` is null.
BOOL ReadPoint(HDC h, POINT DCState::*member, POINT* out) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !out) return FALSE;
    *out = dc->state.*member;
    return TRUE;
}

// Keeps equal scales on both axes in MM_ISOTROPIC by shrinking the larger
// viewport extent, as the platform does.
void FitIsotropic(DCState& s) {
    // Does nothing outside MM_ISOTROPIC or with a zero window extent. Each axis takes the smaller
    // absolute scale, and the signs of both extents are kept. For window 100x100 and viewport
    // 200x-50, sx is 2 and sy is 0.5, which gives a viewport of 50x-50.
    if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy) return;
    double sx = std::abs(double(s.viewportExt.cx) / s.windowExt.cx);
    double sy = std::abs(double(s.viewportExt.cy) / s.windowExt.cy);
    double scale = std::min(sx, sy);
    auto sign = [](double v) { return v < 0 ? -1 : 1; };
    s.viewportExt.cx = LONG(std::lround(scale * std::abs(s.windowExt.cx) * sign(s.viewportExt.cx) * sign(s.windowExt.cx)));
    s.viewportExt.cy = LONG(std::lround(scale * std::abs(s.windowExt.cy) * sign(s.viewportExt.cy) * sign(s.windowExt.cy)));
}

}  // namespace

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    return ExchangePoint(dc, &DCState::brushOrg, {x, y}, previous);
}
BOOL GetBrushOrgEx(HDC dc, POINT* origin) { return ReadPoint(dc, &DCState::brushOrg, origin); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
    return ExchangePoint(dc, &DCState::windowOrg, {x, y}, previous);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return ReadPoint(dc, &DCState::windowOrg, origin); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    return ExchangePoint(dc, &DCState::viewportOrg, {x, y}, previous);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return ReadPoint(dc, &DCState::viewportOrg, origin); }

// Adds the offset to the current origin and passes `previous` through to the setter.
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* previous) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    POINT p = dc->state.viewportOrg;
    return SetViewportOrgEx(h, p.x + dx, p.y + dy, previous);
}

BOOL OffsetWindowOrgEx(HDC h, int dx, int dy, POINT* previous) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    POINT p = dc->state.windowOrg;
    return SetWindowOrgEx(h, p.x + dx, p.y + dy, previous);
}

// Returns the old mode, or 0 for an unknown DC or a mode outside the valid range. The metric modes
// map their units per inch to the DPI with a negative y extent, so logical y grows upward. In
// MM_HIENGLISH at 96 dpi, 1000 units become 96 pixels.
int SetMapMode(HDC h, int mode) {
    DeviceContext* dc = FindDC(h);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DCState& s = dc->state;
    int old = std::exchange(s.mapMode, mode);
    int dpi = dc->options.dpi;
    auto metric = [&](int unitsPerInch) {
        s.windowExt = {unitsPerInch, unitsPerInch};
        s.viewportExt = {dpi, -dpi};
    };
    switch (mode) {
        case MM_TEXT: s.windowExt = s.viewportExt = {1, 1}; break;
        case MM_LOMETRIC: metric(254); break;
        case MM_HIMETRIC: metric(2540); break;
        case MM_LOENGLISH: metric(100); break;
        case MM_HIENGLISH: metric(1000); break;
        case MM_TWIPS: metric(1440); break;
        case MM_ISOTROPIC:
            // Switching to MM_ISOTROPIC from MM_ANISOTROPIC keeps the existing extents; from any
            // other mode it starts from the MM_LOMETRIC extents. No isotropic fit is applied here.
            if (old != MM_ANISOTROPIC) metric(254);
            break;
        default: break;
    }
    return old;
}

namespace {

// Extents only change in the two scalable mapping modes.
BOOL SetExtent(HDC h, SIZE DCState::*member, int cx, int cy, SIZE* previous) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.*member;
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC) return TRUE;
    if (cx == 0 || cy == 0) return FALSE;
    dc->state.*member = {cx, cy};
    FitIsotropic(dc->state);
    return TRUE;
}

}  // namespace

BOOL SetWindowExtEx(HDC h, int cx, int cy, SIZE* previous) { return SetExtent(h, &DCState::windowExt, cx, cy, previous); }

BOOL SetViewportExtEx(HDC h, int cx, int cy, SIZE* previous) {
    return SetExtent(h, &DCState::viewportExt, cx, cy, previous);
}

BOOL GetWindowExtEx(HDC h, SIZE* extent) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !extent) return FALSE;
    *extent = dc->state.windowExt;
    return TRUE;
}

BOOL GetViewportExtEx(HDC h, SIZE* extent) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !extent) return FALSE;
    *extent = dc->state.viewportExt;
    return TRUE;
}

// Converts each point in place with ToDevicePoint. A count of zero or less converts nothing and
// still returns TRUE.
BOOL LPtoDP(HDC h, POINT* points, int count) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !points) return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint p = ToDevicePoint(dc->state, points[i].x, points[i].y);
        points[i] = {p.x(), p.y()};
    }
    return TRUE;
}

// The inverse of ToDevice: logical = (device - viewportOrg) * windowExt / viewportExt + windowOrg.
// In MM_LOMETRIC at 96 dpi, device (96,-96) maps back to (254,254).
BOOL DPtoLP(HDC h, POINT* points, int count) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !points) return FALSE;
    const DCState& s = dc->state;
    // Unit extents only move the point, as in ToDevicePoint.
    const bool unit = UnitExtents(s);
    for (int i = 0; i < count; ++i) {
        if (unit) {
            points[i] = {SaturatedMove(points[i].x, s.windowOrg.x, s.viewportOrg.x),
                         SaturatedMove(points[i].y, s.windowOrg.y, s.viewportOrg.y)};
            continue;
        }
        double x = (double(points[i].x) - s.viewportOrg.x) * s.windowExt.cx / s.viewportExt.cx + s.windowOrg.x;
        double y = (double(points[i].y) - s.viewportOrg.y) * s.windowExt.cy / s.viewportExt.cy + s.windowOrg.y;
        points[i] = {SaturatedInt(x), SaturatedInt(y)};
    }
    return TRUE;
}

// Only a surface DC with the printer option counts as a printer. Every other DC, memory DCs
// included, reports the screen size from the system metrics.
int GetDeviceCaps(HDC h, int index) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return 0;
    const SurfaceDCOptions& o = dc->options;
    bool printer = !dc->memory && o.printer;
    QSize size = printer ? DeviceSize(*dc) : QSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    switch (index) {
        case DRIVERVERSION: return 0x4000;
        case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
        case HORZRES: return size.width();
        case VERTRES: return size.height();
        // Millimetres come from the pixel count and the DPI, rounded: 1920 pixels at 96 dpi give
        // 508.
        case HORZSIZE: return int(std::lround(size.width() * 25.4 / o.dpi));
        case VERTSIZE: return int(std::lround(size.height() * 25.4 / o.dpi));
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS: return -1;
        case NUMFONTS: return 0;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
        case LOGPIXELSX:
        case LOGPIXELSY: return o.dpi;
        case SIZEPALETTE:
        case NUMRESERVED: return 0;
        case COLORRES: return 24;
        // Printers report at least their device size, even when the physical size given is
        // smaller.
        case PHYSICALWIDTH: return printer ? std::max<int>(o.physicalSize.cx, size.width()) : 0;
        case PHYSICALHEIGHT: return printer ? std::max<int>(o.physicalSize.cy, size.height()) : 0;
        case PHYSICALOFFSETX: return printer ? o.physicalOffset.x : 0;
        case PHYSICALOFFSETY: return printer ? o.physicalOffset.y : 0;
        default: return 0;
    }
}

// A monochrome surface snaps the colour to its nearest mono pixel. Everything else, including a DC
// without a found surface, returns the colour with its top byte cleared.
COLORREF GetNearestColor(HDC h, COLORREF color) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return CLR_INVALID;
    Bitmap* b = SurfaceOf(*dc);
    if (b && b->bitsPixel == 1) return ToColorRef(NearestMono(ToPixel(color)));
    return color & 0xFFFFFF;
}

