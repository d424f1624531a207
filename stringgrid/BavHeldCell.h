// Where a cell held by identity (its column by real index and its record's
// real row) stands now, for the editors that write into it.
#pragma once

#include "stringgrid/BavGrid.h"

// False when its column or its record is gone or out of view: the cell is
// nowhere to write to. A cell never held (both -1) leaves the place given.
inline bool PlaceOfHeldCell(const TBavStringGrid& grid, int heldCol, int heldRealRow, int& realCol, int& row) {
    if (heldCol < 0 && heldRealRow < 0) return true;
    if (heldCol < 0 || heldRealRow < 0 || grid.IsHiddenRow(heldRealRow)) return false;
    realCol = heldCol;
    row = grid.DisplayRowIndex(heldRealRow);
    return true;
}
