// The rows of a view that hold data. A group's header and summary rows frame
// the group's rows and are no data: a line pasted over a header would rename
// the group, and UnGroup give every row of it the pasted text. What a paste
// or a fill writes goes to the data rows, in view order, over the frame.
#pragma once

#include <vector>

#include "stringgrid/BavGrid.h"

// Whether display row `row` holds data.
inline bool IsDataRow(TBavStringGrid& grid, int row) { return !grid.HasNodes() || !grid.IsGroupFrameRow(row); }

// Display row `row` itself when it holds data, else the first data row after
// it; RowCount() when none follows.
inline int NextDataRow(TBavStringGrid& grid, int row) {
    while (row < grid.RowCount() && !IsDataRow(grid, row)) ++row;
    return row;
}

// The data rows from display row `top` to `bottom`, in view order.
inline std::vector<int> DataRowsBetween(TBavStringGrid& grid, int top, int bottom) {
    std::vector<int> rows;
    for (int row = NextDataRow(grid, top); row <= bottom && row < grid.RowCount(); row = NextDataRow(grid, row + 1))
        rows.push_back(row);
    return rows;
}

// The first `count` data rows from display row `top` on, in view order; fewer
// where the grid ends.
inline std::vector<int> DataRowsFrom(TBavStringGrid& grid, int top, int count) {
    std::vector<int> rows;
    for (int row = NextDataRow(grid, top); int(rows.size()) < count && row < grid.RowCount();
         row = NextDataRow(grid, row + 1))
        rows.push_back(row);
    return rows;
}
