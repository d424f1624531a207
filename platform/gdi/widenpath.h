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

// The area the pen selected into `dc` would cover stroking the figures
// (its width in logical units, its ends, joins and dashes, as it draws
// them), as closed figures that overlap where the strokes do: filled by
// the winding rule they cover that area. Nothing when the figures cover no
// area.
std::vector<PathFigure> WidenFigures(HDC dc, const std::vector<PathFigure>& figures);
