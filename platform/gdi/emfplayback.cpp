// Playing the records of an enhanced metafile: 32-bit fields, objects
// numbered by the records, the frame fitted onto the destination, the
// world transform taken by every coordinate, and paths recorded as figures
// that are then filled or stroked.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/bezier.h"
#include "platform/gdi/metafileplayback.h"
#include "platform/gdi/metafileplayer.h"
#include "platform/gdi/metafilerecord.h"
#include "platform/gdi/widenpath.h"
#include "platform/rtl/codepage.h"

namespace {

using metafile::Player;

enum : std::uint32_t {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14, EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20, EMR_SETSTRETCHBLTMODE = 21, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31, EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47,
    EMR_LINETO = 54, EMR_SETARCDIRECTION = 57, EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76, EMR_STRETCHBLT = 77,
    EMR_SETDIBITSTODEVICE = 80, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89, EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91,
    EMR_CREATEDIBPATTERNBRUSHPT = 94, EMR_EXTCREATEPEN = 95, EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36, EMR_BEGINPATH = 59, EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64, EMR_WIDENPATH = 66, EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68, EMR_ARCTO = 55,
};

enum : std::uint32_t { MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4 };

constexpr std::size_t kMinHeaderBytes = 88, kHeaderWithMicrometres = 108;

class EmfRecord : public MetafileRecord {
public:
    using MetafileRecord::MetafileRecord;
    int I(std::size_t at) const { return S32(at); }
    float F(std::size_t at) const { return std::bit_cast<float>(U32(at)); }
    RECT Rect(std::size_t at) const { return RECT{S32(at), S32(at + 4), S32(at + 8), S32(at + 12)}; }
    POINT Point(std::size_t at) const { return POINT{S32(at), S32(at + 4)}; }
    // The bytes a record's offset and size name, or none when they leave it.
    std::string_view Part(std::size_t offsetAt, std::size_t sizeAt) const {
        return Bytes(U32(offsetAt), U32(sizeAt));
    }
    std::vector<POINT> Points(std::size_t at, std::size_t count, bool small) const {
        std::vector<POINT> points(count);
        for (std::size_t i = 0; i < count; ++i)
            points[i] = small ? POINT{S16(at + 4 * i), S16(at + 4 * i + 2)} : POINT{S32(at + 8 * i), S32(at + 8 * i + 4)};
        return points;
    }
};

// The world transform of the records: x' = x * m11 + y * m21 + dx,
// y' = x * m12 + y * m22 + dy, onto the logical units the mapping takes.
struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    bool Identity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
    bool AxisAligned() const { return m12 == 0 && m21 == 0; }
    // Whether the transform keeps shapes (turns, mirrors and scales evenly),
    // so that a pen scaled by it draws what its shape transformed covers.
    bool KeepsShapes() const {
        const double size = std::abs(m11) + std::abs(m12) + std::abs(m21) + std::abs(m22), near = 1e-6 * size;
        return (std::abs(m11 - m22) <= near && std::abs(m12 + m21) <= near) ||
               (std::abs(m11 + m22) <= near && std::abs(m12 - m21) <= near);
    }
    PenShaping Linear() const { return PenShaping{m11, m12, m21, m22}; }
    POINT Map(double x, double y) const {
        return POINT{LONG(std::lround(x * m11 + y * m21 + dx)), LONG(std::lround(x * m12 + y * m22 + dy))};
    }
    POINT Map(POINT p) const { return Map(p.x, p.y); }
    // This transform, then `then`.
    Affine Then(const Affine& then) const {
        return Affine{m11 * then.m11 + m12 * then.m21, m11 * then.m12 + m12 * then.m22,
                      m21 * then.m11 + m22 * then.m21, m21 * then.m12 + m22 * then.m22,
                      dx * then.m11 + dy * then.m21 + then.dx, dx * then.m12 + dy * then.m22 + then.dy};
    }
};

// A cubic curve from `from` through the three points, as lines.
void FlattenCurve(POINT from, const POINT* c, std::vector<POINT>& out) {
    constexpr int kSteps = 16;
    for (int i = 1; i <= kSteps; ++i) {
        const double t = double(i) / kSteps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
        out.push_back(POINT{LONG(std::lround(a * from.x + b * c[0].x + d * c[1].x + e * c[2].x)),
                            LONG(std::lround(a * from.y + b * c[0].y + d * c[1].y + e * c[2].y))});
    }
}

// The closed outline of the ellipse in the box, four curves as lines,
// each point taken through the transform.
std::vector<POINT> EllipseOutline(const RECT& box, const Affine& world) {
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    constexpr double k = 0.5522847498;
    const double control[13][2] = {{1, 0},  {1, k},  {k, 1},   {0, 1},   {-k, 1}, {-1, k}, {-1, 0},
                                   {-1, -k}, {-k, -1}, {0, -1}, {k, -1}, {1, -k}, {1, 0}};
    std::vector<POINT> points;
    for (const auto& c : control) points.push_back(world.Map(cx + c[0] * rx, cy + c[1] * ry));
    std::vector<POINT> outline{points[0]};
    for (std::size_t i = 1; i + 2 < points.size(); i += 3) FlattenCurve(outline.back(), &points[i], outline);
    return outline;
}

// The points of the ellipse's arc in the box from the radial line through
// `start` to the one through `end`, in the DC's arc direction (the whole
// ellipse when they meet), each taken through the transform. Angles are
// the ellipse's own, as the platform's Arc takes them.
std::vector<POINT> ArcPoints(HDC dc, const RECT& box, POINT start, POINT end, const Affine& world) {
    const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    const auto angle = [&](POINT p) { return std::atan2(-(p.y - cy) * rx / (ry == 0 ? 1 : ry), p.x - cx); };
    const double from = angle(start);
    double sweep = angle(end) - from;
    constexpr double kTurn = 2 * 3.14159265358979323846;
    if (GetArcDirection(dc) == AD_CLOCKWISE) {
        while (sweep >= 0) sweep -= kTurn;
    } else {
        while (sweep <= 0) sweep += kTurn;
    }
    const int steps = std::max(2, int(std::ceil(std::abs(sweep) / kTurn * 64)));
    std::vector<POINT> points;
    for (int i = 0; i <= steps; ++i) {
        const double t = from + sweep * i / steps;
        points.push_back(world.Map(cx + rx * std::cos(t), cy - ry * std::sin(t)));
    }
    return points;
}

// The closed outline of the box with corners rounded by an ellipse of
// `corner` (width and height), each point taken through the transform.
std::vector<POINT> RoundRectOutline(const RECT& box, SIZE corner, const Affine& world) {
    const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const double top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    const double rx = std::min(std::abs(corner.cx) / 2.0, (right - left) / 2);
    const double ry = std::min(std::abs(corner.cy) / 2.0, (bottom - top) / 2);
    const double centres[4][2] = {{right - rx, top + ry}, {left + rx, top + ry}, {left + rx, bottom - ry},
                                  {right - rx, bottom - ry}};
    constexpr int kSteps = 8;
    constexpr double kQuarter = 3.14159265358979323846 / 2;
    std::vector<POINT> points;
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int i = 0; i <= kSteps; ++i) {
            const double t = kQuarter * (quarter + double(i) / kSteps);
            points.push_back(world.Map(centres[quarter][0] + rx * std::cos(t), centres[quarter][1] - ry * std::sin(t)));
        }
    return points;
}

std::vector<POINT> RectangleOutline(const RECT& box, const Affine& world) {
    return {world.Map(box.left, box.top), world.Map(box.right, box.top), world.Map(box.right, box.bottom),
            world.Map(box.left, box.bottom)};
}

// The smallest upright rectangle holding the box once transformed.
RECT MappedBox(const RECT& box, const Affine& world) {
    const std::vector<POINT> corners = RectangleOutline(box, world);
    RECT out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& p : corners) {
        out.left = std::min(out.left, p.x);
        out.top = std::min(out.top, p.y);
        out.right = std::max(out.right, p.x);
        out.bottom = std::max(out.bottom, p.y);
    }
    return out;
}

// A pen as a record made it.
struct PenRecipe {
    bool extended = false;
    DWORD style = 0;
    DWORD width = 0;
    LOGBRUSH brush;
    std::vector<DWORD> styles;

    // A cosmetic pen is a pixel wide whatever the transform; a geometric
    // one (any plain pen but one of width 0) is as wide as the transform
    // makes its width in logical units.
    bool Geometric() const { return extended ? (style & PS_TYPE_MASK) == PS_GEOMETRIC : width > 0; }
    HGDIOBJ Make(double scale) const {
        const auto scaled = [scale](DWORD length) { return DWORD(std::max(1L, std::lround(length * scale))); };
        if (!extended) return ::CreatePen(int(style), int(scaled(width)), brush.lbColor);
        std::vector<DWORD> dashes;
        for (DWORD length : styles) dashes.push_back(scaled(length));
        return ExtCreatePen(style, scaled(width), &brush, DWORD(dashes.size()), dashes.empty() ? nullptr : dashes.data());
    }
};

// What the shared player does not keep for enhanced metafiles: the world
// transform (saved and restored with the DC's state) and the path being
// recorded, with the current position in logical units.
class EmfState {
public:
    explicit EmfState(Player& player) : player_(player) {}
    Player& player() const { return player_; }
    HDC Dc() const { return player_.Dc(); }
    const Affine& World() const { return world_; }

    void Save() {
        saved_.push_back(world_);
        player_.Save();
    }
    void Restore(int level) {
        if (level < 0 && std::size_t(-std::int64_t(level)) <= saved_.size()) {
            saved_.resize(saved_.size() - std::size_t(-std::int64_t(level)) + 1);
            world_ = saved_.back();
            saved_.pop_back();
        }
        player_.Restore(level);
    }
    void SetWorld(const Affine& world) { world_ = world; }
    // The pens the records made, by handle, to be made again as the world
    // transform shows them. A handle freed and given out again is made
    // again by a record, which replaces what was kept.
    void KeepPen(HGDIOBJ pen, PenRecipe recipe) {
        if (pen) pens_[pen] = std::move(recipe);
    }
    const PenRecipe* PenOf(HGDIOBJ pen) const {
        const auto found = pens_.find(pen);
        return found == pens_.end() ? nullptr : &found->second;
    }
    // The selected pen, when it is a geometric one the world transform
    // does not keep the shape of: it draws as the area its shape
    // transformed covers, which no pen can be made to draw.
    const PenRecipe* PenShapedByWorld() const {
        if (world_.KeepsShapes()) return nullptr;
        const PenRecipe* pen = PenOf(GetCurrentObject(Dc(), OBJ_PEN));
        return pen && pen->Geometric() && (pen->style & PS_STYLE_MASK) != PS_NULL ? pen : nullptr;
    }
    void ModifyWorld(const Affine& by, std::uint32_t mode) {
        if (mode == MWT_IDENTITY) world_ = Affine{};
        else if (mode == MWT_LEFTMULTIPLY) world_ = by.Then(world_);
        else if (mode == MWT_RIGHTMULTIPLY) world_ = world_.Then(by);
        else if (mode == MWT_SET) world_ = by;
    }

    // Paths: while one is recorded the drawing records add to it instead
    // of drawing.
    bool Recording() const { return recording_; }
    void BeginPath() {
        recording_ = true;
        UsePath();
    }
    void EndPath() { recording_ = false; }
    void AbortPath() {
        recording_ = false;
        UsePath();
    }
    void CloseFigure() {
        if (!figures_.empty() && !figures_.back().closed) {
            figures_.back().closed = true;
            figures_.push_back(PathFigure{{figures_.back().points.front()}, false});
        }
    }
    void AddFigure(std::vector<POINT> points, bool closed) {
        if (points.empty()) return;
        const POINT last = points.back();
        figures_.push_back(PathFigure{std::move(points), closed});
        position_ = last;
    }

    // The current position, in logical units after the transform.
    void MoveTo(POINT at) {
        position_ = at;
        if (recording_) figures_.push_back(PathFigure{{at}, false});
        else MoveToEx(Dc(), at.x, at.y, nullptr);
    }
    // Lines (or curves, three points each) on from the current position.
    void LinesTo(const std::vector<POINT>& points, bool curves) {
        if (points.empty()) return;
        if (!recording_) {
            if (curves) PolyBezierTo(Dc(), points.data(), DWORD(points.size()));
            else PolylineTo(Dc(), points.data(), DWORD(points.size()));
            position_ = points.back();
            return;
        }
        if (figures_.empty() || figures_.back().closed) figures_.push_back(PathFigure{{position_}, false});
        std::vector<POINT>& figure = figures_.back().points;
        if (curves)
            for (std::size_t i = 0; i + 2 < points.size(); i += 3) FlattenCurve(figure.back(), &points[i], figure);
        else
            figure.insert(figure.end(), points.begin(), points.end());
        position_ = figure.back();
    }

    // Fills the recorded figures with the brush and no outline, strokes
    // them with the pen, or both; the path is used up.
    void PaintPath(bool fill, bool stroke) {
        if (recording_) return;
        std::vector<POINT> points;
        std::vector<int> counts;
        Polygons(2, points, counts);
        const HDC dc = Dc();
        if (fill && !counts.empty()) {
            const HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
            const int mode = SetPolyFillMode(dc, FillMode());
            PolyPolygon(dc, points.data(), counts.data(), int(counts.size()));
            SetPolyFillMode(dc, mode);
            SelectObject(dc, pen);
        }
        if (stroke && PenShapedByWorld()) {
            FillWithPen(WidenFigures(dc, figures_, world_.Linear()));
        } else if (stroke) {
            for (const PathFigure& figure : figures_) {
                if (figure.points.size() < 2) continue;
                std::vector<POINT> line = figure.points;
                if (figure.closed) line.push_back(line.front());
                Polyline(dc, line.data(), int(line.size()));
            }
        }
        UsePath();
    }

    // Draws a record's figures with a pen the world transform shapes: they
    // are recorded as a path instead of drawn, then a closed shape is
    // filled with the brush and the figures are stroked by filling the area
    // the pen's transformed shape covers. A path being made or waiting to
    // be used is kept, and the current position moves only for the records
    // that move it.
    template <typename Draw>
    void DrawWithShapedPen(bool closedShape, bool movesPosition, Draw draw) {
        std::vector<PathFigure> waiting = std::move(figures_);
        const bool waitingWidened = widened_;
        const POINT position = position_;
        BeginPath();
        draw();
        EndPath();
        PaintPath(closedShape, true);
        figures_ = std::move(waiting);
        widened_ = waitingWidened;
        if (movesPosition) MoveToEx(Dc(), position_.x, position_.y, nullptr);
        else position_ = position;
    }

    // The recorded figures become the outline of the area the pen would
    // cover stroking them, for what follows to fill, stroke or clip to.
    void WidenPath() {
        if (recording_) return;
        figures_ = WidenFigures(Dc(), figures_, PenShapedByWorld() ? world_.Linear() : PenShaping{});
        widened_ = true;
    }

    // The recorded figures become the clip, combined with the present one
    // by the mode; the path is used up.
    void ClipToPath(int mode) {
        if (recording_) return;
        std::vector<POINT> points;
        std::vector<int> counts;
        Polygons(3, points, counts);
        const int fillMode = FillMode();
        UsePath();
        const HDC dc = Dc();
        if (counts.empty() || !LPtoDP(dc, points.data(), int(points.size()))) return;
        const HRGN region = CreatePolyPolygonRgn(points.data(), counts.data(), int(counts.size()), fillMode);
        if (!region) return;
        player_.SelectClip(region, mode);
        DeleteObject(region);
    }

private:
    // A widened path's figures overlap where its strokes do: they cover
    // their area by the winding rule, whatever the DC's mode.
    int FillMode() const { return widened_ ? WINDING : GetPolyFillMode(Dc()); }
    // The figures filled by the winding rule in the colour (or hatch) of
    // the pen the world transform shapes, nothing outlining them.
    void FillWithPen(const std::vector<PathFigure>& figures) {
        std::vector<POINT> points;
        std::vector<int> counts;
        for (const PathFigure& figure : figures) {
            points.insert(points.end(), figure.points.begin(), figure.points.end());
            counts.push_back(int(figure.points.size()));
        }
        const HDC dc = Dc();
        const HBRUSH ink = counts.empty() ? 0 : CreateBrushIndirect(&PenShapedByWorld()->brush);
        if (!ink) return;
        const HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
        const HGDIOBJ brush = SelectObject(dc, ink);
        const int mode = SetPolyFillMode(dc, WINDING);
        PolyPolygon(dc, points.data(), counts.data(), int(counts.size()));
        SetPolyFillMode(dc, mode);
        SelectObject(dc, brush);
        SelectObject(dc, pen);
        DeleteObject(ink);
    }
    void UsePath() {
        figures_.clear();
        widened_ = false;
    }

    // The recorded figures of at least `least` points, end to end, and the
    // points of each.
    void Polygons(std::size_t least, std::vector<POINT>& points, std::vector<int>& counts) const {
        for (const PathFigure& figure : figures_) {
            if (figure.points.size() < least) continue;
            points.insert(points.end(), figure.points.begin(), figure.points.end());
            counts.push_back(int(figure.points.size()));
        }
    }

    Player& player_;
    Affine world_;
    std::vector<Affine> saved_;
    std::unordered_map<HGDIOBJ, PenRecipe> pens_;
    bool recording_ = false;
    std::vector<PathFigure> figures_;
    bool widened_ = false;
    POINT position_{0, 0};
};

// The transform of a record's XFORM at `at`; nothing when a value is not a
// finite number.
std::optional<Affine> ReadAffine(const EmfRecord& r, std::size_t at) {
    if (!r.Holds(at, 24)) return std::nullopt;
    Affine a{r.F(at), r.F(at + 4), r.F(at + 8), r.F(at + 12), r.F(at + 16), r.F(at + 20)};
    for (double v : {a.m11, a.m12, a.m21, a.m22, a.dx, a.dy})
        if (!std::isfinite(v)) return std::nullopt;
    return a;
}

// Points after the bounds and the count, checked against the record.
bool ReadPoints(const EmfRecord& r, bool small, std::vector<POINT>& points) {
    const std::size_t count = r.U32(24), size = small ? 4 : 8;
    if (!r.Holds(28, 0) || count > (r.Size() - 28) / size) return false;
    points = r.Points(28, count, small);
    return true;
}

// An area of the records (origin and signed size) in the transformed
// logical units: the upright area holding it.
void MapArea(const Affine& world, int& x, int& y, int& w, int& h) {
    if (world.Identity()) return;
    const POINT from = world.Map(x, y), to = world.Map(double(x) + w, double(y) + h);
    if (world.AxisAligned()) {
        x = from.x;
        y = from.y;
        w = to.x - from.x;
        h = to.y - from.y;
        return;
    }
    const RECT box = MappedBox(RECT{x, y, x + w, y + h}, world);
    x = box.left;
    y = box.top;
    w = box.right - box.left;
    h = box.bottom - box.top;
}

std::vector<POINT> Mapped(std::vector<POINT> points, const Affine& world) {
    if (!world.Identity())
        for (POINT& p : points) p = world.Map(p);
    return points;
}

void PolyPoly(EmfState& emf, const EmfRecord& r, bool small, bool polygon) {
    const std::size_t polys = r.U32(24), total = r.U32(28), size = small ? 4 : 8;
    if (!r.Holds(32, 0) || polys > (r.Size() - 32) / 4) return;
    const std::size_t pointsAt = 32 + 4 * polys;
    if (total > (r.Size() - pointsAt) / size) return;
    std::vector<int> counts;
    std::vector<DWORD> lineCounts;
    std::size_t sum = 0;
    for (std::size_t i = 0; i < polys; ++i) {
        const DWORD count = r.U32(32 + 4 * i);
        sum += count;
        if (sum > total) return;
        counts.push_back(int(count));
        lineCounts.push_back(count);
    }
    const std::vector<POINT> points = Mapped(r.Points(pointsAt, sum, small), emf.World());
    if (emf.Recording()) {
        auto from = points.begin();
        for (int count : counts) {
            emf.AddFigure(std::vector<POINT>(from, from + count), polygon);
            from += count;
        }
    } else if (polygon) {
        PolyPolygon(emf.Dc(), points.data(), counts.data(), int(polys));
    } else {
        PolyPolyline(emf.Dc(), points.data(), lineCounts.data(), DWORD(polys));
    }
}

void CreateFont(Player& player, const EmfRecord& r) {
    if (!r.Holds(12, 28)) return;
    LOGFONTA font;
    font.lfHeight = r.I(12);
    font.lfWidth = r.I(16);
    font.lfEscapement = r.I(20);
    font.lfOrientation = r.I(24);
    font.lfWeight = r.I(28);
    font.lfItalic = r.U8(32);
    font.lfUnderline = r.U8(33);
    font.lfStrikeOut = r.U8(34);
    font.lfCharSet = r.U8(35);
    font.lfOutPrecision = r.U8(36);
    font.lfClipPrecision = r.U8(37);
    font.lfQuality = r.U8(38);
    font.lfPitchAndFamily = r.U8(39);
    std::u16string face;
    for (std::size_t i = 0; i < LF_FACESIZE && r.Holds(40 + 2 * i, 2) && r.U16(40 + 2 * i); ++i)
        face += char16_t(r.U16(40 + 2 * i));
    const AnsiString name = WideToAnsi(face);
    std::memcpy(font.lfFaceName, name.data(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
    player.Store(r.U32(8), CreateFontIndirect(&font), font.lfCharSet);
}

void CreatePen(EmfState& emf, const EmfRecord& r, bool extended) {
    PenRecipe pen;
    pen.extended = extended;
    if (!extended) {
        if (!r.Holds(12, 16)) return;
        pen.style = r.U32(12);
        pen.width = DWORD(std::max(0, r.I(16)));
        pen.brush.lbColor = r.U32(24) & 0xFFFFFF;
    } else {
        if (!r.Holds(28, 24)) return;
        const std::size_t entries = r.U32(48);
        if (entries > (r.Size() - 52) / 4) return;
        for (std::size_t i = 0; i < entries; ++i) pen.styles.push_back(r.U32(52 + 4 * i));
        pen.style = r.U32(28);
        pen.width = r.U32(32);
        pen.brush.lbStyle = r.U32(36);
        // A pen of a pattern brush draws in its colour here.
        if (pen.brush.lbStyle != BS_SOLID && pen.brush.lbStyle != BS_NULL && pen.brush.lbStyle != BS_HATCHED)
            pen.brush.lbStyle = BS_SOLID;
        pen.brush.lbColor = r.U32(40) & 0xFFFFFF;
        pen.brush.lbHatch = r.U32(44);
    }
    const HGDIOBJ made = extended ? ExtCreatePen(pen.style, pen.width, &pen.brush, DWORD(pen.styles.size()),
                                                 pen.styles.empty() ? nullptr : pen.styles.data())
                                  : ::CreatePen(r.I(12), r.I(16), pen.brush.lbColor);
    emf.KeepPen(made, std::move(pen));
    emf.player().Store(r.U32(8), made);
}

void CreateBrush(Player& player, const EmfRecord& r) {
    if (!r.Holds(12, 12)) return;
    LOGBRUSH brush;
    brush.lbStyle = r.U32(12);
    if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL && brush.lbStyle != BS_HATCHED) brush.lbStyle = BS_SOLID;
    brush.lbColor = r.U32(16) & 0xFFFFFF;
    brush.lbHatch = r.U32(20);
    player.Store(r.U32(8), CreateBrushIndirect(&brush));
}

void CreateDibPatternBrush(Player& player, const EmfRecord& r) {
    const auto dib = metafile::ReadDib(r.Part(16, 20), r.Part(24, 28), r.U32(12));
    if (dib) player.Store(r.U32(8), player.PatternBrush(*dib));
}

void Select(Player& player, std::uint32_t index) {
    if (index & 0x80000000u)
        player.SelectStock(int(index & 0x7FFFFFFF));
    else
        player.Select(index);
}

// The region's rectangles are in the metafile's device units.
void SelectClipRegion(Player& player, const EmfRecord& r) {
    const std::size_t size = r.U32(8);
    const int mode = r.I(12);
    if (size == 0 || !r.Holds(16, size) || size < sizeof(RGNDATAHEADER)) {
        if (mode == RGN_COPY) player.SelectClip(0, RGN_COPY);
        return;
    }
    const std::size_t count = r.U32(24);
    if (count > (size - sizeof(RGNDATAHEADER)) / sizeof(RECT)) return;
    const metafile::Placement& p = player.Placed();
    std::vector<char> data(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
    RGNDATAHEADER header;
    header.nCount = DWORD(count);
    header.nRgnSize = DWORD(count * sizeof(RECT));
    std::memcpy(data.data(), &header, sizeof header);
    for (std::size_t i = 0; i < count; ++i) {
        const RECT source = r.Rect(16 + sizeof(RGNDATAHEADER) + i * sizeof(RECT));
        const auto x = [&](LONG v) { return LONG(std::lround(v * p.sx + p.dx)); };
        const auto y = [&](LONG v) { return LONG(std::lround(v * p.sy + p.dy)); };
        RECT rect{std::min(x(source.left), x(source.right)), std::min(y(source.top), y(source.bottom)),
                  std::max(x(source.left), x(source.right)), std::max(y(source.top), y(source.bottom))};
        std::memcpy(data.data() + sizeof header + i * sizeof(RECT), &rect, sizeof rect);
    }
    const HRGN region = ExtCreateRegion(nullptr, DWORD(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    if (!region) return;
    player.SelectClip(region, mode);
    DeleteObject(region);
}

// While it lives, the DC's font is the selected one as the world transform
// shows it, as GDI's advanced mode draws text: its height scaled as the
// transform stretches the vertical, its width as it stretches the
// baseline, and turned with the baseline.
class WorldFont {
public:
    WorldFont(HDC dc, const Affine& world) : dc_(dc) {
        baselineScale_ = std::hypot(world.m11, world.m12);
        const double heightScale = std::hypot(world.m21, world.m22);
        const int turn = int(std::lround(std::atan2(-world.m12, world.m11) * 1800 / 3.14159265358979323846));
        LOGFONTA font{};
        if ((baselineScale_ == 1 && heightScale == 1 && turn == 0) ||
            GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) != int(sizeof font))
            return;
        if (font.lfWidth == 0 && std::abs(baselineScale_ - heightScale) > 1e-3 * heightScale) {
            TEXTMETRICA metrics{};
            GetTextMetrics(dc, &metrics);
            font.lfWidth = metrics.tmAveCharWidth;
        }
        font.lfHeight = LONG(std::lround(font.lfHeight * heightScale));
        font.lfWidth = LONG(std::lround(font.lfWidth * baselineScale_));
        font.lfEscapement = (font.lfEscapement + turn) % 3600;
        font.lfOrientation = (font.lfOrientation + turn) % 3600;
        turned_ = CreateFontIndirect(&font);
        if (turned_) old_ = SelectObject(dc, turned_);
    }
    ~WorldFont() {
        if (!turned_) return;
        SelectObject(dc_, old_);
        DeleteObject(turned_);
    }
    WorldFont(const WorldFont&) = delete;
    WorldFont& operator=(const WorldFont&) = delete;
    // How the transform stretches distances along the baseline.
    double BaselineScale() const { return baselineScale_; }

private:
    HDC dc_;
    HFONT turned_ = 0;
    HGDIOBJ old_ = 0;
    double baselineScale_ = 1;
};

// Text goes where the transform takes its reference point, in the font as
// the transform shows it, its advances stretched along the baseline.
void ExtTextOut(EmfState& emf, const EmfRecord& r, bool wide) {
    Player& player = emf.player();
    const std::size_t count = r.U32(44), offset = r.U32(48), unit = wide ? 2 : 1;
    const UINT options = r.U32(52);
    if (emf.Recording() || !r.Holds(76, 0) || offset > r.Size() || count > (r.Size() - offset) / unit) return;
    const RECT rect = emf.World().Identity() ? r.Rect(56) : MappedBox(r.Rect(56), emf.World());
    const RECT* clip = options & (ETO_OPAQUE | ETO_CLIPPED) ? &rect : nullptr;
    const WorldFont font(emf.Dc(), emf.World());
    std::vector<int> advances;
    const std::size_t dxAt = r.U32(72);
    if (dxAt && dxAt <= r.Size() && count <= (r.Size() - dxAt) / 4)
        for (std::size_t i = 0; i < count; ++i)
            advances.push_back(int(std::lround(r.I(dxAt + 4 * i) * font.BaselineScale())));
    const POINT at = emf.World().Map(r.I(36), r.I(40));
    const int x = at.x, y = at.y;
    if (!wide) return player.DrawText(x, y, options, clip, r.Bytes(offset, count), advances);
    std::u16string text(count, u'\0');
    for (std::size_t i = 0; i < count; ++i) text[i] = char16_t(r.U16(offset + 2 * i));
    player.DrawWideText(x, y, options, clip, text, advances);
}

void Blt(EmfState& emf, const EmfRecord& r, bool stretch) {
    Player& player = emf.player();
    if (!r.Holds(0, stretch ? 108 : 100)) return;
    int x = r.I(24), y = r.I(28), w = r.I(32), h = r.I(36);
    const int sourceWidth = stretch ? r.I(100) : w, sourceHeight = stretch ? r.I(104) : h;
    MapArea(emf.World(), x, y, w, h);
    const DWORD rop = r.U32(40);
    if (r.U32(88) == 0) {
        PatBlt(player.Dc(), x, y, w, h, rop);
        return;
    }
    const auto dib = metafile::ReadDib(r.Part(84, 88), r.Part(92, 96), r.U32(80));
    if (dib) player.DrawDib(*dib, x, y, w, h, r.I(44), r.I(48), sourceWidth, sourceHeight, rop);
}

void StretchDibits(EmfState& emf, const EmfRecord& r) {
    if (!r.Holds(0, 80)) return;
    const auto dib = metafile::ReadDib(r.Part(48, 52), r.Part(56, 60), r.U32(64));
    int x = r.I(24), y = r.I(28), w = r.I(72), h = r.I(76);
    MapArea(emf.World(), x, y, w, h);
    if (dib) emf.player().DrawDib(*dib, x, y, w, h, r.I(32), r.I(36), r.I(40), r.I(44), r.U32(68));
}

void SetDibitsToDevice(EmfState& emf, const EmfRecord& r) {
    if (!r.Holds(0, 76)) return;
    // A bottom-up bitmap may come in bands of scan lines (as printer
    // drivers write it), each record holding `lines` of them from `first`,
    // counted from the bitmap's bottom line: each band draws the part of
    // the source rectangle it holds. A top-down one is drawn only whole.
    std::string header(r.Part(48, 52));
    BITMAPINFOHEADER h;
    if (header.size() < sizeof h) return;
    std::memcpy(&h, header.data(), sizeof h);
    const std::int64_t height = h.biHeight, first = r.U32(68), lines = r.U32(72);
    const bool band = height > 0 && (first != 0 || lines < height);
    if (band) {
        if (lines == 0 || first >= height || lines > height - first) return;
        h.biHeight = LONG(lines);
        std::memcpy(header.data(), &h, sizeof h);
    }
    const auto dib = metafile::ReadDib(header, r.Part(56, 60), r.U32(64));
    if (!dib || (!band && lines < std::abs(std::int64_t(dib->info.bmiHeader.biHeight)))) return;
    const int sourceWidth = r.I(40);
    std::int64_t sourceY = r.I(36), sourceHeight = r.I(44);
    int x = r.I(24), y = r.I(28);
    if (band) {
        // The source rows, from the bottom line, that the band holds; the
        // top one lies as far below the rectangle's top as the rows above
        // it in the rectangle.
        const std::int64_t from = std::max(sourceY, first), to = std::min(sourceY + sourceHeight, first + lines);
        if (from >= to) return;
        y = int(std::int64_t(y) + sourceY + sourceHeight - to);
        sourceY = from - first;
        sourceHeight = to - from;
    }
    int w = sourceWidth, shown = int(sourceHeight);
    MapArea(emf.World(), x, y, w, shown);
    emf.player().DrawDib(*dib, x, y, w, shown, r.I(32), int(sourceY), sourceWidth, int(sourceHeight), SRCCOPY);
}

// While a record strokes, the selected pen as a world transform that
// keeps shapes shows it, as GDI's advanced mode draws: a geometric pen's
// width and dashes scaled as the transform scales areas' sides (a 6-unit
// pen under a scale of 3 draws 18 units), a cosmetic pen left as it is.
// Other transforms shape the pen themselves (EmfState::PenShapedByWorld).
class WorldPen {
public:
    explicit WorldPen(const EmfState& emf) : dc_(emf.Dc()) {
        const Affine& world = emf.World();
        const double scale = std::sqrt(std::abs(world.m11 * world.m22 - world.m12 * world.m21));
        const PenRecipe* pen = emf.PenOf(GetCurrentObject(dc_, OBJ_PEN));
        if (scale == 1 || !world.KeepsShapes() || !pen || !pen->Geometric()) return;
        scaled_ = pen->Make(scale);
        if (scaled_) old_ = SelectObject(dc_, scaled_);
    }
    ~WorldPen() {
        if (!scaled_) return;
        SelectObject(dc_, old_);
        DeleteObject(scaled_);
    }
    WorldPen(const WorldPen&) = delete;
    WorldPen& operator=(const WorldPen&) = delete;

private:
    HDC dc_;
    HGDIOBJ scaled_ = 0;
    HGDIOBJ old_ = 0;
};

// The records that draw with the pen, or widen by it.
bool Strokes(std::uint32_t type) {
    switch (type) {
        case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16:
        case EMR_POLYBEZIERTO16: case EMR_POLYLINETO16: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
        case EMR_ELLIPSE: case EMR_RECTANGLE: case EMR_ROUNDRECT: case EMR_ARC: case EMR_CHORD: case EMR_PIE:
        case EMR_ARCTO: case EMR_LINETO: case EMR_STROKEPATH: case EMR_STROKEANDFILLPATH: case EMR_WIDENPATH:
            return true;
        default: return false;
    }
}

// The records that draw their figures with the pen, and of those the ones
// that fill a closed shape with the brush and the ones that move the
// current position.
bool DrawsFigures(std::uint32_t type) {
    return Strokes(type) && type != EMR_STROKEPATH && type != EMR_STROKEANDFILLPATH && type != EMR_WIDENPATH;
}
bool FillsShape(std::uint32_t type) {
    switch (type) {
        case EMR_POLYGON: case EMR_POLYGON16: case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: case EMR_ELLIPSE:
        case EMR_RECTANGLE: case EMR_ROUNDRECT: case EMR_CHORD: case EMR_PIE:
            return true;
        default: return false;
    }
}
bool MovesPosition(std::uint32_t type) {
    switch (type) {
        case EMR_LINETO: case EMR_POLYLINETO: case EMR_POLYLINETO16: case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16:
        case EMR_ARCTO:
            return true;
        default: return false;
    }
}

// A closed shape in its box: an outline of the path, a polygon when the
// transform turns it, else the GDI shape in the transformed box.
void BoxShape(EmfState& emf, const RECT& box, bool ellipse) {
    const Affine& world = emf.World();
    std::vector<POINT> outline = ellipse ? EllipseOutline(box, world) : RectangleOutline(box, world);
    if (emf.Recording()) return emf.AddFigure(std::move(outline), true);
    if (!world.AxisAligned()) {
        Polygon(emf.Dc(), outline.data(), int(outline.size()));
        return;
    }
    const RECT b = world.Identity() ? box : RECT{world.Map(box.left, box.top).x, world.Map(box.left, box.top).y,
                                                 world.Map(box.right, box.bottom).x, world.Map(box.right, box.bottom).y};
    (ellipse ? &Ellipse : &Rectangle)(emf.Dc(), b.left, b.top, b.right, b.bottom);
}

// Plays one record with the pen the DC holds; false at the end of the
// metafile.
bool PlayRecord(EmfState& emf, std::uint32_t type, const EmfRecord& r) {
    Player& player = emf.player();
    const HDC dc = player.Dc();
    const Affine& world = emf.World();
    const auto needs = [&](std::size_t bytes) { return r.Size() >= bytes; };
    const auto point = [&](std::size_t at) { return world.Map(r.I(at), r.I(at + 4)); };
    std::vector<POINT> points;
    switch (type) {
        case EMR_EOF: return false;
        case EMR_SAVEDC: emf.Save(); break;
        case EMR_RESTOREDC: if (needs(12)) emf.Restore(r.I(8)); break;
        case EMR_SETWORLDTRANSFORM:
            if (const auto set = ReadAffine(r, 8)) emf.SetWorld(*set);
            break;
        case EMR_MODIFYWORLDTRANSFORM:
            if (const auto by = ReadAffine(r, 8); by && needs(36)) emf.ModifyWorld(*by, r.U32(32));
            break;
        case EMR_BEGINPATH: emf.BeginPath(); break;
        case EMR_ENDPATH: emf.EndPath(); break;
        case EMR_ABORTPATH: emf.AbortPath(); break;
        case EMR_CLOSEFIGURE: emf.CloseFigure(); break;
        case EMR_FILLPATH: emf.PaintPath(true, false); break;
        case EMR_STROKEPATH: emf.PaintPath(false, true); break;
        case EMR_STROKEANDFILLPATH: emf.PaintPath(true, true); break;
        case EMR_WIDENPATH: emf.WidenPath(); break;
        case EMR_SELECTCLIPPATH: if (needs(12)) emf.ClipToPath(r.I(8)); break;
        case EMR_SETMAPMODE: if (needs(12)) player.SetMapMode(r.I(8)); break;
        case EMR_SETWINDOWEXTEX: if (needs(16)) player.SetWindowExt(r.I(8), r.I(12)); break;
        case EMR_SETWINDOWORGEX: if (needs(16)) player.SetWindowOrg(r.I(8), r.I(12)); break;
        case EMR_SETVIEWPORTEXTEX: if (needs(16)) player.SetViewportExt(r.I(8), r.I(12)); break;
        case EMR_SETVIEWPORTORGEX: if (needs(16)) player.SetViewportOrg(r.I(8), r.I(12)); break;
        case EMR_SCALEVIEWPORTEXTEX: if (needs(24)) player.ScaleViewportExt(r.I(8), r.I(12), r.I(16), r.I(20)); break;
        case EMR_SCALEWINDOWEXTEX: if (needs(24)) player.ScaleWindowExt(r.I(8), r.I(12), r.I(16), r.I(20)); break;
        case EMR_SETBRUSHORGEX: if (needs(16)) SetBrushOrgEx(dc, r.I(8), r.I(12), nullptr); break;
        case EMR_SETBKMODE: if (needs(12)) SetBkMode(dc, r.I(8)); break;
        case EMR_SETPOLYFILLMODE: if (needs(12)) SetPolyFillMode(dc, r.I(8)); break;
        case EMR_SETROP2: if (needs(12)) SetROP2(dc, r.I(8)); break;
        case EMR_SETSTRETCHBLTMODE: if (needs(12)) SetStretchBltMode(dc, r.I(8)); break;
        case EMR_SETTEXTALIGN: if (needs(12)) SetTextAlign(dc, r.U32(8)); break;
        case EMR_SETTEXTCOLOR: if (needs(12)) SetTextColor(dc, r.U32(8) & 0xFFFFFF); break;
        case EMR_SETBKCOLOR: if (needs(12)) SetBkColor(dc, r.U32(8) & 0xFFFFFF); break;
        case EMR_SETARCDIRECTION: if (needs(12)) SetArcDirection(dc, r.I(8)); break;
        case EMR_SETPIXELV:
            if (needs(20)) SetPixelV(dc, point(8).x, point(8).y, r.U32(16) & 0xFFFFFF);
            break;
        case EMR_MOVETOEX: if (needs(16)) emf.MoveTo(point(8)); break;
        case EMR_LINETO: if (needs(16)) emf.LinesTo({point(8)}, false); break;
        case EMR_EXCLUDECLIPRECT:
        case EMR_INTERSECTCLIPRECT: {
            if (!needs(24)) break;
            const RECT rect = MappedBox(r.Rect(8), world);
            (type == EMR_EXCLUDECLIPRECT ? &ExcludeClipRect : &IntersectClipRect)(dc, rect.left, rect.top, rect.right,
                                                                                 rect.bottom);
            break;
        }
        case EMR_EXTSELECTCLIPRGN: if (needs(16)) SelectClipRegion(player, r); break;
        case EMR_SELECTOBJECT: if (needs(12)) Select(player, r.U32(8)); break;
        case EMR_DELETEOBJECT: if (needs(12)) player.Delete(r.U32(8)); break;
        case EMR_CREATEPEN: CreatePen(emf, r, false); break;
        case EMR_EXTCREATEPEN: CreatePen(emf, r, true); break;
        case EMR_CREATEBRUSHINDIRECT: CreateBrush(player, r); break;
        case EMR_CREATEDIBPATTERNBRUSHPT: if (needs(32)) CreateDibPatternBrush(player, r); break;
        case EMR_EXTCREATEFONTINDIRECTW: CreateFont(player, r); break;
        case EMR_ELLIPSE:
        case EMR_RECTANGLE: if (needs(24)) BoxShape(emf, r.Rect(8), type == EMR_ELLIPSE); break;
        case EMR_ROUNDRECT: {
            if (!needs(32)) break;
            if (emf.Recording()) {
                emf.AddFigure(RoundRectOutline(r.Rect(8), SIZE{r.I(24), r.I(28)}, world), true);
                break;
            }
            const RECT b = MappedBox(r.Rect(8), world);
            const double scale = std::sqrt(std::abs(world.m11 * world.m22 - world.m12 * world.m21));
            RoundRect(dc, b.left, b.top, b.right, b.bottom, int(std::lround(r.I(24) * scale)),
                      int(std::lround(r.I(28) * scale)));
            break;
        }
        case EMR_ARCTO:
            if (needs(40)) emf.LinesTo(ArcPoints(dc, r.Rect(8), r.Point(24), r.Point(32), world), false);
            break;
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE: {
            if (!needs(40)) break;
            if (emf.Recording()) {
                // In a path an arc starts a figure of its own; a pie's runs
                // from the centre and back, a chord's closes on itself.
                std::vector<POINT> arc = ArcPoints(dc, r.Rect(8), r.Point(24), r.Point(32), world);
                const RECT box = r.Rect(8);
                if (type == EMR_PIE)
                    arc.insert(arc.begin(), world.Map((double(box.left) + box.right) / 2,
                                                      (double(box.top) + box.bottom) / 2));
                emf.AddFigure(std::move(arc), type != EMR_ARC);
                break;
            }
            const RECT b = MappedBox(r.Rect(8), world);
            const POINT start = point(24), end = point(32);
            const auto shape = type == EMR_ARC ? &Arc : type == EMR_PIE ? &Pie : &Chord;
            shape(dc, b.left, b.top, b.right, b.bottom, start.x, start.y, end.x, end.y);
            break;
        }
        case EMR_POLYGON:
        case EMR_POLYGON16:
            if (!ReadPoints(r, type == EMR_POLYGON16, points)) break;
            points = Mapped(std::move(points), world);
            if (emf.Recording()) emf.AddFigure(std::move(points), true);
            else Polygon(dc, points.data(), int(points.size()));
            break;
        case EMR_POLYLINE:
        case EMR_POLYLINE16:
            if (!ReadPoints(r, type == EMR_POLYLINE16, points)) break;
            points = Mapped(std::move(points), world);
            if (emf.Recording()) emf.AddFigure(std::move(points), false);
            else Polyline(dc, points.data(), int(points.size()));
            break;
        case EMR_POLYLINETO:
        case EMR_POLYLINETO16:
            if (ReadPoints(r, type == EMR_POLYLINETO16, points)) emf.LinesTo(Mapped(std::move(points), world), false);
            break;
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16:
            if (!ReadPoints(r, type == EMR_POLYBEZIER16, points) || points.empty()) break;
            points = Mapped(std::move(points), world);
            if (emf.Recording()) {
                emf.MoveTo(points.front());
                emf.LinesTo(std::vector<POINT>(points.begin() + 1, points.end()), true);
            } else {
                PolyBezier(dc, points.data(), DWORD(points.size()));
            }
            break;
        case EMR_POLYBEZIERTO:
        case EMR_POLYBEZIERTO16:
            if (ReadPoints(r, type == EMR_POLYBEZIERTO16, points)) emf.LinesTo(Mapped(std::move(points), world), true);
            break;
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYGON16: PolyPoly(emf, r, type == EMR_POLYPOLYGON16, true); break;
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYLINE16: PolyPoly(emf, r, type == EMR_POLYPOLYLINE16, false); break;
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW: ExtTextOut(emf, r, type == EMR_EXTTEXTOUTW); break;
        case EMR_BITBLT:
        case EMR_STRETCHBLT: Blt(emf, r, type == EMR_STRETCHBLT); break;
        case EMR_STRETCHDIBITS: StretchDibits(emf, r); break;
        case EMR_SETDIBITSTODEVICE: SetDibitsToDevice(emf, r); break;
        default: break;
    }
    return true;
}

// Plays one record, its pen as the world transform shows it; false at the
// end of the metafile.
bool Play(EmfState& emf, std::uint32_t type, const EmfRecord& r) {
    if (!emf.Recording() && DrawsFigures(type) && emf.PenShapedByWorld()) {
        emf.DrawWithShapedPen(FillsShape(type), MovesPosition(type), [&] { PlayRecord(emf, type, r); });
        return true;
    }
    std::optional<WorldPen> pen;
    if (Strokes(type)) pen.emplace(emf);
    return PlayRecord(emf, type, r);
}

// The frame (hundredths of a millimetre) in the metafile's device units,
// onto the destination.
void PlaceFrame(Player& player, const EmfRecord& header) {
    double perMmX = double(header.I(72)) / header.I(80), perMmY = double(header.I(76)) / header.I(84);
    if (header.U32(4) >= kHeaderWithMicrometres && header.Holds(100, 8) && header.I(100) > 0 && header.I(104) > 0) {
        perMmX = double(header.I(72)) * 1000 / header.I(100);
        perMmY = double(header.I(76)) * 1000 / header.I(104);
    }
    if (!std::isfinite(perMmX) || perMmX <= 0) perMmX = 96 / 25.4;
    if (!std::isfinite(perMmY) || perMmY <= 0) perMmY = 96 / 25.4;
    player.SetDeviceResolution(perMmX, perMmY);
    const RECT frame = header.Rect(24);
    double left = frame.left * perMmX / 100, top = frame.top * perMmY / 100;
    double width = (double(frame.right) - frame.left) * perMmX / 100;
    double height = (double(frame.bottom) - frame.top) * perMmY / 100;
    if (width <= 0 || height <= 0) {
        // No frame: the bounds, inclusive, in device units.
        const RECT bounds = header.Rect(8);
        left = bounds.left;
        top = bounds.top;
        width = double(bounds.right) - bounds.left + 1;
        height = double(bounds.bottom) - bounds.top + 1;
    }
    player.Place(left, top, width, height);
}

}  // namespace

bool PlayEnhancedMetafileRecords(HDC dc, std::string_view bytes, const RECT& rect, TMetafileBitmaps* kept) {
    const EmfRecord header(bytes.substr(0, std::min<std::size_t>(bytes.size(), MetafileRecord(bytes).U32(4))));
    if (header.Size() < kMinHeaderBytes || header.U32(0) != EMR_HEADER || header.U32(40) != 0x464D4520) return false;
    Player player(dc, Player::MappingKind::Emulated, rect, bytes, kept);
    player.SetCapacity(header.U16(56));
    PlaceFrame(player, header);
    EmfState emf(player);
    for (std::size_t at = header.Size(); bytes.size() - at >= 8;) {
        const MetafileRecord head(bytes.substr(at, 8));
        const std::size_t size = head.U32(4);
        if (size < 8 || size > bytes.size() - at) return false;
        if (!Play(emf, head.U32(0), EmfRecord(bytes.substr(at, size)))) return true;
        at += size;
    }
    // Bytes too few for a record, or no end record.
    return false;
}
