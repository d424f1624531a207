#pragma once
// Where a scrolling row starts below the client area's top, found by a walk
// over the rows in view at most: a row far below the view (a cell of a
// large grid told to repaint) costs what the rows in view cost, where the
// whole layout worked out for it would walk them several times over.
#include <algorithm>

#include "platform/ui/grids.h"

// The top of `row` (at least the grid's first scrolling row): the fixed
// rows and the rows from the top row down to it, each with its line, as
// the grid lays them out. Past the client's `height` the walk stops, the
// figure then only past that height too.
inline int RowTopInClient(const TCustomGrid& grid, int row, int height) {
    const int line = grid.GridLineWidth();
    int top = 0;
    for (int r = 0; r < grid.FixedRows() && top <= height; ++r) top += std::max(0, grid.RowHeights(r) + line);
    for (int r = grid.TopRow(); r < row && top <= height; ++r) top += std::max(0, grid.RowHeights(r) + line);
    return top;
}
