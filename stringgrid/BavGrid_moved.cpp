// What follows the moving of a column or a row: the cells kept for hidden
// rows, the column-visibility table, the column-order list, the sort column
// and the sort index list take the moved indexes, merged areas move with
// their cells or are split where the move would tear them, row marks and
// modified flags go with their rows, a move the grid makes itself carries the sizes and the
// current column, and a row never moves under a fixed-last-row footer; and
// the application's say on a move while it is dragged.
#include <algorithm>

#include "platform/rtl/valuerestorer.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavNamedRows.h"

namespace {

// The index an index becomes when the column at `from` moves to `to`.
int MovedIndex(int index, int from, int to) {
    if (index == from) return to;
    if (from < to && index > from && index <= to) return index - 1;
    if (to < from && index >= to && index < from) return index + 1;
    return index;
}

}  // namespace

// An area moves whole when the move carries all its cells alike: the moved
// column alone holds it, or it lies wholly among the columns that shift by
// one. Any other area the move goes through would tear; it is split first,
// its cells keeping their texts, in shown and hidden rows alike. (A row
// move's areas are kept by the road every change of rows takes.)
void TBavStringGrid::SplitMergesTornByColumnMove(int from, int to) {
    const int low = std::min(from, to), high = std::max(from, to);
    const int shiftLow = from < to ? from + 1 : to, shiftHigh = from < to ? to : from - 1;
    const auto tears = [&](int first, int last) {
        return last >= low && first <= high &&
               !((first == from && last == from) || (first >= shiftLow && last <= shiftHigh));
    };
    for (const TGridRect& area : MergedAreasIn({low, 0, high, RowCount() - 1}))
        if (tears(area.Left, area.Right)) SplitCells(area.Left, area.Top);
    for (int i = 0; i < hiddenRows_->Count(); ++i) SplitStoredMerges(HiddenRowAt(i)->Items(), tears);
}

// The sort stays on the columns it was made on, each in its direction; a
// column taken out leaves it, where its arrow would stand over the column
// that took its place.
void TBavStringGrid::RemapSortColumns(const std::function<int(int)>& map) {
    if (sortSettings_->Column() >= 0) sortSettings_->SetColumn(map(sortSettings_->Column()));
    for (int i = sortIndexes_->Count() - 1; i >= 0; --i) {
        const unsigned entry = unsigned(sortIndexes_->GetItem(i));
        const unsigned direction = entry & TSortIndexList::kDescending;
        const int col = map(int(entry & ~TSortIndexList::kDescending));
        if (col < 0)
            sortIndexes_->Delete(i);
        else
            sortIndexes_->SetItem(i, int(unsigned(col) | direction));
    }
}

void TBavStringGrid::ColumnMoved(int fromIndex, int toIndex) {
    // The platform's own move has carried the current cell and the editor
    // already: the text goes by its cell's column, which has not moved yet.
    PostPendingEdit(true);
    const int from = RealColIndex(fromIndex), to = RealColIndex(toIndex);
    if (from < columnOrder_->Count() && to < columnOrder_->Count()) columnOrder_->Move(from, to);
    // The platform's own move has carried the width and the current column.
    const bool notifying = enhancedMove_.notifying;
    if (notifying && enhRowColMove_) MoveSizes(true, fromIndex, toIndex);
    movedOrSized_ = true;
    // With hidden columns the cells sit at their real indexes.
    const bool hidden = NumHiddenColumns() > 0;
    SplitMergesTornByColumnMove(hidden ? from : fromIndex, hidden ? to : toIndex);
    if (hidden) columnVisibility_.Move(from, to);
    TBaseGrid::ColumnMoved(hidden ? from : fromIndex, hidden ? to : toIndex);
    // A row hidden before the grid grew keeps fewer cells, the missing ones
    // empty: the moved cell still goes to its place among them.
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        TStrings* cells = HiddenRowAt(i)->Items();
        if (std::min(from, to) >= cells->Count()) continue;
        while (cells->Count() <= std::max(from, to)) cells->Add("");
        cells->Move(from, to);
    }
    RemapGroupColumns([from, to](int i) { return MovedIndex(i, from, to); });
    RemapFilterColumns([from, to](int i) { return MovedIndex(i, from, to); });
    RemapCellColumns([from, to](int i) { return MovedIndex(i, from, to); });
    RemapSortColumns([from, to](int i) { return MovedIndex(i, from, to); });
    if (notifying && Col() != MovedIndex(Col(), fromIndex, toIndex)) {
        const ValueRestorer bypass(selectCellBypass_, true);
        MoveColRow(MovedIndex(Col(), fromIndex, toIndex), Row(), true, false);
    }
    if (floatingFooter_->Visible()) footerPanel_->Invalidate();
}

void TBavStringGrid::RowMoved(int fromIndex, int toIndex) {
    if (floatingFooter_->Visible() && floatingFooter_->FooterStyle() == fsFixedLastRow && toIndex == RowCount() - 1)
        return;
    // The record named moves to the place of the record named there,
    // wherever the gate's validation put them; the heights the platform
    // moved already go with the records.
    const std::vector<int> named = PostKeepingRows(*this, {fromIndex, toIndex});
    if (named.size() != 2) return;
    if (named[0] != fromIndex || named[1] != toIndex) {
        if (!enhancedMove_.notifying) {
            MoveSizes(false, toIndex, fromIndex);
            MoveSizes(false, named[0], named[1]);
        }
        fromIndex = named[0];
        toIndex = named[1];
        if (fromIndex == toIndex) return;
    }
    if (enhancedMove_.notifying && enhRowColMove_) MoveSizes(false, fromIndex, toIndex);
    movedOrSized_ = true;
    // The moved row goes to its place and the rows between shift by one.
    const int low = std::min(fromIndex, toIndex), high = std::max(fromIndex, toIndex);
    std::vector<TDisplayRow> to, from;
    for (int row = low; row <= high; ++row) {
        to.emplace_back(row);
        from.emplace_back(row == toIndex ? fromIndex : fromIndex < toIndex ? row + 1 : row - 1);
    }
    ChangeRows(RowsReordered(to, from), [&] { TBaseGrid::RowMoved(fromIndex, toIndex); });
}

void TBavStringGrid::AskMoveAllowed() {
    const TGridState state = GridState();
    if (state != gsColMoving && state != gsRowMoving) return;
    const TGridCoord pressed = MouseCoord(mouseDownPoint_.x, mouseDownPoint_.y);
    bool allow = true;
    if (state == gsColMoving && onColumnMove_) onColumnMove_(this, RealColIndex(pressed.X), allow);
    if (state == gsRowMoving && onRowMove_) onRowMove_(this, pressed.Y, allow);
    if (!allow) SetGridState(gsNormal);
}
