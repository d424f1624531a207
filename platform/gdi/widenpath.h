// A path's figures widened by a pen, as the platform's WidenPath makes of
// a DC's path: for the players of metafiles, which keep their paths
// themselves.
#pragma once

#include <vector>

#include "platform/gdi/wingdi.h"

// A figure of a path: its points (lines from one to the next) in logical
// units, and whether it closes.
struct PathFigure {
    std::vector<POINT> points;
    bool closed = false;
};

// The linear part of a world transform: (x, y) goes to
// (x * m11 + y * m21, x * m12 + y * m22).
struct PenShaping {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
};

// The area the pen selected into `dc` would cover stroking the figures
// (its width in logical units, its ends, joins and dashes, as it draws
// them), as closed figures that overlap where the strokes do: filled by
// the winding rule they cover that area. Nothing when the figures cover no
// area. Figures a world transform took into logical units are widened
// with the pen's shape taken through the same transform, as the advanced
// graphics mode widens: a pen 6 wide under a vertical stretch of 3 covers
// 18 rows across a level line and 6 columns across an upright one.
std::vector<PathFigure> WidenFigures(HDC dc, const std::vector<PathFigure>& figures, const PenShaping& world = {});
