// Bézier curves flattened into the polylines every DC draws.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/bezier.h"

namespace {

// Segments enough that none is longer than about two device pixels, at
// most `limit`.
int SegmentsFor(HDC dc, const POINT* curve, int limit) {
    POINT device[4] = {curve[0], curve[1], curve[2], curve[3]};
    LPtoDP(dc, device, 4);
    double length = 0;
    for (int i = 0; i < 3; ++i) length += std::hypot(double(device[i + 1].x - device[i].x), double(device[i + 1].y - device[i].y));
    return std::clamp(int(std::min(length / 2, double(limit))), 1, limit);
}

// The curves after `start` flattened (without the start point).
std::vector<POINT> Flatten(HDC dc, POINT start, const POINT* points, DWORD count) {
    // However many curves, no more than about a million points in all.
    const int limit = int(std::clamp<DWORD>((DWORD(1) << 20) / std::max<DWORD>(count / 3, 1), 1, 1000));
    std::vector<POINT> out;
    for (DWORD i = 0; i + 3 <= count; i += 3) {
        const POINT curve[4] = {start, points[i], points[i + 1], points[i + 2]};
        const int segments = SegmentsFor(dc, curve, limit);
        for (int s = 1; s <= segments; ++s) {
            const double t = double(s) / segments, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back(POINT{LONG(std::lround(a * curve[0].x + b * curve[1].x + c * curve[2].x + d * curve[3].x)),
                                LONG(std::lround(a * curve[0].y + b * curve[1].y + c * curve[2].y + d * curve[3].y))});
        }
        start = points[i + 2];
    }
    return out;
}

}  // namespace

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count) {
    if (!points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    std::vector<POINT> line{points[0]};
    const std::vector<POINT> rest = Flatten(dc, points[0], points + 1, count - 1);
    line.insert(line.end(), rest.begin(), rest.end());
    return Polyline(dc, line.data(), int(line.size()));
}

BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count) {
    POINT start;
    if (!points || count < 3 || count % 3 != 0 || !GetCurrentPositionEx(dc, &start)) return FALSE;
    const std::vector<POINT> line = Flatten(dc, start, points, count);
    return PolylineTo(dc, line.data(), DWORD(line.size()));
}
