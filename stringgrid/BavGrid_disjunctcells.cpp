// Cells picked one by one: a release (or Space) picks a cell alone or, with
// Ctrl, adds it to or takes it from the picked ones; a range the mouse or
// Shift selected is picked whole.
#include <algorithm>

#include "stringgrid/BavGrid.h"
#include "stringgrid/BavHeldText.h"
#include "stringgrid/BavOptions.h"

// A pick keeps its cell's real column, which follows the column wherever
// columns are put in, taken out or moved.
bool TBavStringGrid::IsDisjunctCell(int col, int row) const {
    const TPickedCell cell{RealColIndex(col), RealRowOf(TDisplayRow(row))};
    return std::find(cellPicks_.begin(), cellPicks_.end(), cell) != cellPicks_.end();
}

bool TBavStringGrid::PickDisjunctCell(int col, int row, bool ctrl, bool picksCell) {
    const TGridCoord base = GetBaseCell(col, row);
    bool fixed = false;
    IsFixedCellHook(RealColIndex(base.X), base.Y, fixed);
    if (fixed) return true;
    bool allow = true;
    if (OnSelectCell()) OnSelectCell()(this, base.X, base.Y, allow);
    if (!allow) return false;
    auto repaintPicked = [this] {
        for (const TPickedCell& cell : cellPicks_)
            if (!IsHiddenRow(cell.row.value)) RepaintCell(DisplayColIndex(cell.col), DisplayRowOf(cell.row).value);
    };
    if (picksCell) {
        const TPickedCell picked{RealColIndex(base.X), RealRowOf(TDisplayRow(base.Y))};
        const auto listed = std::find(cellPicks_.begin(), cellPicks_.end(), picked);
        if (ctrl && listed != cellPicks_.end()) {
            cellPicks_.erase(listed);
        } else {
            if (!ctrl) {
                repaintPicked();
                cellPicks_.clear();
            }
            cellPicks_.push_back(picked);
        }
    }
    const TGridRect s = Selection();
    if (s.Left != s.Right || s.Top != s.Bottom) {
        for (int r = s.Top; r <= s.Bottom; ++r)
            for (int c = s.Left; c <= s.Right; ++c)
                if (!(TGridCoord{c, r} == base) && !IsDisjunctCell(c, r))
                    cellPicks_.push_back({RealColIndex(c), RealRowOf(TDisplayRow(r))});
        repaintPicked();
    }
    RepaintCell(col, row);
    return true;
}

void TBavStringGrid::RemapCellColumns(const std::function<int(int)>& map) {
    for (TEditedCell* cell : {&editCell_, &editorCell_})
        if (cell->col >= 0) cell->col = map(cell->col);
    FollowHeldTextColumns(*this, map);
    std::erase_if(cellPicks_, [&map](TPickedCell& cell) {
        cell.col = map(cell.col);
        return cell.col < 0;
    });
}
