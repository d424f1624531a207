// Regions and the clip region of device contexts.
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/qt/gdi_internal.h"

using namespace gdi;

namespace {

// Orders each pair of edges, then turns the exclusive right and bottom into QRect's inclusive
// ones. For example, (10,20,0,5) becomes left 0, right 10, top 5, bottom 20, giving a QRect from
// (0,5) to (9,19), 10 wide and 15 tall. Equal edges give an empty rect.
QRect RectOf(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Picks the region code from the count of rectangles Qt splits the region into.
int Complexity(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Reverses RectOf by adding one to right and bottom, so those edges are exclusive again. An empty
// QRect becomes an all-zero RECT rather than one of negative size.
RECT ToRECT(const QRect& r) {
    if (r.isEmpty()) return {};
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

QPolygon ToPolygon(const POINT* points, int count) {
    QPolygon polygon;
    for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
    return polygon;
}

// Logical region coordinates to device ones (origins only, as the regions of
// FillRgn and friends are given).
QRegion RegionToDevice(const DCState& s, const QRegion& r) {
    // Only the mapping of logical (0,0) is applied, so a region is shifted by the origins but
    // never scaled.
    QPoint p = ToDevicePoint(s, 0, 0);
    return r.translated(p);
}

// The DC's clip, or its whole device area when it has none.
QRegion CurrentClip(DeviceContext& dc) {
    return dc.state.clip ? *dc.state.clip : QRegion(QRect(QPoint(0, 0), DeviceSize(dc)));
}

// Gives the same codes as the QRegion overload, but for the clip a surface actually draws through.
int Complexity(const SurfaceClip& clip) {
    if (clip.IsEmpty()) return NULLREGION;
    return clip.IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

// Each clip-changing function below reports the effective clip from WholeClip, not just
// dc.state.clip.
int ClipResult(DeviceContext& dc) { return Complexity(WholeClip(dc)); }

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return AddRegion(QRegion(RectOf(left, top, right, bottom))); }

// A null RECT pointer yields handle 0 and creates no region.
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0; }

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse) {
    QPainterPath path;
    QRect rect = RectOf(left, top, right, bottom);
    // addRoundedRect takes radii, so the ellipse sizes are halved; for example, widthEllipse 20
    // gives an x radius of 10.
    path.addRoundedRect(QRectF(rect.left(), rect.top(), rect.width(), rect.height()), widthEllipse / 2.0,
                        heightEllipse / 2.0);
    // The path is flattened to a polygon with integer points, so the corners become short straight
    // segments.
    return AddRegion(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return AddRegion(QRegion(RectOf(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : 0;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    // Fewer than two points encloses no area. Any fill mode other than WINDING is treated as
    // odd-even.
    if (!points || count < 2) return 0;
    return AddRegion(QRegion(ToPolygon(points, count), fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode) {
    if (!points || !counts) return 0;
    // One polygon through every figure, each closed, a bridge from each
    // figure's start to the next one's and back along the bridges at the
    // end: a bridge passed both ways adds nothing under either rule, and
    // the scan of one polygon costs as its edges, where grouping figures
    // that overlap costs as their pairs.
    QPolygon all;
    // Records the first point of each non-empty figure, so the end of the polygon can walk back
    // along the bridges.
    std::vector<QPoint> starts;
    // Advances points by every count, including empty figures, so the next figure starts at the
    // right element.
    for (int i = 0; i < polygons; points += counts[i++]) {
        const QPolygon figure = ToPolygon(points, counts[i]);
        if (figure.isEmpty()) continue;
        all += figure;
        // Closes the figure at its start, so the bridge to the next figure leaves from that point.
        all << figure.first();
        starts.push_back(figure.first());
    }
    // Walks the starts from the last down to the second, appending the one before each. With
    // starts A, B, C it appends B and then A, retracing the bridges C to B and B to A. The
    // implicit closing edge then runs from A to A.
    for (std::size_t i = starts.size(); i-- > 1;) all << starts[i - 1];
    return AddRegion(QRegion(all, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN ExtCreateRegion(const void*, DWORD size, const RGNDATA* data) {
    if (!data || size < sizeof(RGNDATAHEADER) || data->rdh.iType != RDH_RECTANGLES) return 0;
    // The buffer must hold nCount RECTs after the header before any of them is read.
    if (size < sizeof(RGNDATAHEADER) + data->rdh.nCount * sizeof(RECT)) return 0;
    QRegion region;
    const char* p = data->Buffer;
    for (DWORD i = 0; i < data->rdh.nCount; ++i, p += sizeof(RECT)) {
        RECT r;
        // Copies through memcpy, so the char buffer needs no RECT alignment.
        std::memcpy(&r, p, sizeof r);
        // Empty or inverted rectangles are dropped rather than reordered by RectOf.
        if (r.left < r.right && r.top < r.bottom) region += RectOf(r.left, r.top, r.right, r.bottom);
    }
    return AddRegion(region);
}

DWORD GetRegionData(HRGN h, DWORD size, RGNDATA* data) {
    Region* r = FindRegion(h);
    if (!r) return 0;
    // One RECT is needed per rectangle in Qt's split of the region, plus the header.
    DWORD needed = DWORD(sizeof(RGNDATAHEADER) + r->region.rectCount() * sizeof(RECT));
    // A null buffer makes this a size query that returns the bytes needed.
    if (!data) return needed;
    if (size < needed) return 0;
    // The header is zeroed before the count, byte size and bounding box are filled in.
    data->rdh = RGNDATAHEADER{};
    data->rdh.nCount = DWORD(r->region.rectCount());
    data->rdh.nRgnSize = DWORD(r->region.rectCount() * sizeof(RECT));
    data->rdh.rcBound = ToRECT(r->region.boundingRect());
    char* p = data->Buffer;
    // Iterating a QRegion yields its non-overlapping rectangles; each is written with exclusive
    // edges.
    for (const QRect& q : r->region) {
        RECT rect = ToRECT(q);
        std::memcpy(p, &rect, sizeof rect);
        p += sizeof rect;
    }
    return needed;
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    Region* d = FindRegion(dest);
    Region* a = FindRegion(source1);
    Region* b = FindRegion(source2);
    // RGN_COPY needs only source1, while the other modes also need source2. A missing handle
    // returns ERROR before dest is touched.
    if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
    switch (mode) {
        case RGN_AND: d->region = a->region & b->region; break;
        case RGN_OR: d->region = a->region | b->region; break;
        case RGN_XOR: d->region = a->region ^ b->region; break;
        case RGN_DIFF: d->region = a->region - b->region; break;
        case RGN_COPY: d->region = a->region; break;
        default: return ERROR;
    }
    // The result describes dest. dest may be one of the sources, since the new QRegion is built
    // before it is assigned.
    return Complexity(d->region);
}

int OffsetRgn(HRGN h, int dx, int dy) {
    Region* r = FindRegion(h);
    if (!r) return ERROR;
    // Moves the region in its own units, with no DC mapping.
    r->region.translate(dx, dy);
    return Complexity(r->region);
}

BOOL SetRectRgn(HRGN h, int left, int top, int right, int bottom) {
    Region* r = FindRegion(h);
    if (!r) return FALSE;
    r->region = QRegion(RectOf(left, top, right, bottom));
    return TRUE;
}

BOOL PtInRegion(HRGN h, int x, int y) {
    Region* r = FindRegion(h);
    // Because RectOf made the edges inclusive, CreateRectRgn(0,0,10,10) contains (9,9) but not
    // (10,10).
    return r && r->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN h, const RECT* rect) {
    Region* r = FindRegion(h);
    // The RECT is normalised by RectOf; a zero-area RECT gives an empty QRect, which intersects
    // nothing.
    return r && rect && r->region.intersects(RectOf(rect->left, rect->top, rect->right, rect->bottom));
}

int GetRgnBox(HRGN h, RECT* rect) {
    Region* r = FindRegion(h);
    if (!r || !rect) return ERROR;
    *rect = ToRECT(r->region.boundingRect());
    return Complexity(r->region);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = FindRegion(a);
    Region* rb = FindRegion(b);
    return ra && rb && ra->region == rb->region;
}

namespace {

// Shifts the region to device coordinates and paints it one rectangle at a time through PaintRect
// with the given raster op.
BOOL PaintRegion(HDC h, const QRegion& logical, const PaintSource& source, int rop2) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    for (const QRect& r : RegionToDevice(dc->state, logical)) PaintRect(*dc, r, source, rop2);
    return TRUE;
}

}  // namespace

BOOL FillRgn(HDC h, HRGN region, HBRUSH brush) {
    DeviceContext* dc = FindDC(h);
    Region* r = FindRegion(region);
    if (!dc || !r || !FindBrush(brush)) return FALSE;
    // Always copies the brush, whatever the DC's ROP2.
    return PaintRegion(h, r->region, BrushSource(*dc, brush), R2_COPYPEN);
}

BOOL PaintRgn(HDC h, HRGN region) {
    DeviceContext* dc = FindDC(h);
    Region* r = FindRegion(region);
    if (!dc || !r) return FALSE;
    // Uses the selected brush and the DC's own ROP2.
    return PaintRegion(h, r->region, CurrentBrush(*dc), dc->state.rop2);
}

BOOL InvertRgn(HDC h, HRGN region) {
    Region* r = FindRegion(region);
    if (!r) return FALSE;
    // R2_NOT inverts the destination and ignores the source colour. The DC handle is checked
    // inside PaintRegion.
    return PaintRegion(h, r->region, SolidSource(0), R2_NOT);
}

BOOL FrameRgn(HDC h, HRGN region, HBRUSH brush, int width, int height) {
    DeviceContext* dc = FindDC(h);
    Region* r = FindRegion(region);
    if (!dc || !r || !FindBrush(brush)) return FALSE;
    const QRegion& all = r->region;
    // The inner part keeps the points whose neighbours at width to either side and height above
    // and below are all in the region. For a 10x10 square with width 2 and height 1, inner covers
    // x 2..7 and y 1..8, and the frame is the rest.
    QRegion inner = all & all.translated(width, 0) & all.translated(-width, 0) & all.translated(0, height) &
                    all.translated(0, -height);
    return PaintRegion(h, all - inner, BrushSource(*dc, brush), R2_COPYPEN);
}

int SelectClipRgn(HDC h, HRGN region) { return ExtSelectClipRgn(h, region, RGN_COPY); }

int ExtSelectClipRgn(HDC h, HRGN region, int mode) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return ERROR;
    Region* r = FindRegion(region);
    // A null or unknown region is accepted only with RGN_COPY, and it removes the clip so drawing
    // covers the whole device.
    if (!r) {
        if (mode != RGN_COPY) return ERROR;
        dc->state.clip.reset();
        return ClipResult(*dc);
    }
    // With no clip set, modes combine against the full device area; for example, RGN_DIFF on an
    // unclipped DC leaves the device minus the region.
    QRegion current = CurrentClip(*dc);
    switch (mode) {
        // The region is stored without RegionToDevice, so its coordinates are taken as device
        // ones.
        case RGN_COPY: dc->state.clip = r->region; break;
        case RGN_AND: dc->state.clip = current & r->region; break;
        case RGN_OR: dc->state.clip = current | r->region; break;
        case RGN_XOR: dc->state.clip = current ^ r->region; break;
        case RGN_DIFF: dc->state.clip = current - r->region; break;
        default: return ERROR;
    }
    return ClipResult(*dc);
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return ERROR;
    // Unlike a selected region, this rectangle goes through the full logical-to-device mapping.
    dc->state.clip = CurrentClip(*dc) & ToDeviceRect(dc->state, left, top, right, bottom);
    return ClipResult(*dc);
}

int ExcludeClipRect(HDC h, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return ERROR;
    dc->state.clip = CurrentClip(*dc) - ToDeviceRect(dc->state, left, top, right, bottom);
    return ClipResult(*dc);
}

int OffsetClipRgn(HDC h, int dx, int dy) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return ERROR;
    // With no clip nothing moves. Offsets are scaled by ScaleX and ScaleY and rounded with lround,
    // so a half-pixel rounds away from zero.
    if (dc->state.clip)
        dc->state.clip->translate(int(std::lround(ScaleX(dc->state, dx))), int(std::lround(ScaleY(dc->state, dy))));
    return ClipResult(*dc);
}

int GetClipBox(HDC h, RECT* rect) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !rect) return ERROR;
    const SurfaceClip clip = WholeClip(*dc);
    // WholeClip is in surface coordinates; subtracting dc->origin brings it back to DC device
    // coordinates before DPtoLP.
    const QRect box = clip.BoundingRect().translated(-dc->origin);
    if (box.isEmpty()) {
        *rect = {};
        return NULLREGION;
    }
    POINT corners[2] = {{box.left(), box.top()}, {box.right() + 1, box.bottom() + 1}};
    DPtoLP(h, corners, 2);
    *rect = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
             std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    return Complexity(clip);
}

int GetClipRgn(HDC h, HRGN region) {
    DeviceContext* dc = FindDC(h);
    Region* r = FindRegion(region);
    // Returns -1 for a bad handle, 0 when no clip is set (the region is left unchanged) and 1 once
    // the clip is copied.
    if (!dc || !r) return -1;
    if (!dc->state.clip) return 0;
    r->region = *dc->state.clip;
    return 1;
}

BOOL RectVisible(HDC h, const RECT* rect) {
    DeviceContext* dc = FindDC(h);
    if (!dc || !rect) return FALSE;
    // The rectangle goes from logical to device coordinates, then to surface coordinates by adding
    // the origin, before it is tested against the surface clip.
    QRect r = ToDeviceRect(dc->state, rect->left, rect->top, rect->right, rect->bottom).translated(dc->origin);
    return !SurfaceClip(*dc, r).IsEmpty();
}

BOOL PtVisible(HDC h, int x, int y) {
    DeviceContext* dc = FindDC(h);
    if (!dc) return FALSE;
    // A single point takes the same logical to device to surface path before the clip test.
    return WholeClip(*dc).Contains(ToDevicePoint(dc->state, x, y) + dc->origin);
}
