// The stand-in row of a string grid whose every row is hidden.
#include "stringgrid/BavStandInRow.h"

#include <algorithm>

#include "platform/ui/grids.h"

bool IsStandInRow(const TStringGrid& grid, bool kept, int row) {
    if (!kept || row != 0) return false;
    // Cells past the column count may keep what columns taken out held.
    const int cols = std::min(grid.StoredColCount(0), grid.ColCount());
    for (int col = 0; col < cols; ++col)
        if (!grid.CellText(col, 0).empty()) return false;
    return true;
}
