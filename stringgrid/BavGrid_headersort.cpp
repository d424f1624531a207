// Sorting by clicking a header: the release that sorts (not after a move,
// a sizing or an auto-size double click, not on a header edge), the sort
// column and direction a click chooses, the sort index list a Shift-click
// builds, UndoSort's third click; and auto-sizing by a double click on a
// header edge. The listed columns merge their equal cells again afterwards.
// A release on a check box or radio group is told before the sort.
#include "stringgrid/BavGrid.h"

namespace {

// Pixels from a cell's left or right border within which a press counts as being on the header
// edge. Both the double-click auto-size and the sort release use it. For example, with rect.left =
// 100, x = 103 gives 3 < 4, which is the edge.
constexpr int kEdge = 4;

}  // namespace

// The list starts empty. Every change to it calls MergeColumnsChanged, so editing the list at once
// re-splits the grid and re-merges the listed columns.
std::unique_ptr<TIntList> TBavStringGrid::MakeMergedColumnList() {
    auto list = std::make_unique<TIntList>(0, 0);
    list->SetOnChange([this](TObject*, int, int) { MergeColumnsChanged(); });
    return list;
}

void TBavStringGrid::SplitAllColumnCells() {
    for (int col = 0; col < ColCount(); ++col) SplitColumnCells(col);
}

void TBavStringGrid::MergeListedColumns() {
    // Only the first listed column is merged with true as its second argument; every later one
    // gets false.
    for (int i = 0; i < mergedColumns_->Count(); ++i) MergeColumnCells(mergedColumns_->GetItem(i), i == 0);
}

void TBavStringGrid::MergeColumnsChanged() {
    // Splitting every column first means a column dropped from the list stays split, since only
    // listed columns are merged back.
    SplitAllColumnCells();
    MergeListedColumns();
}

bool TBavStringGrid::HeaderEdgeDoubleClick(int x, int y) {
    const TGridCoord cell = MouseCoord(x, y);
    // A click outside the fixed rows, with column sizing off or with auto-size on double click
    // off, is no edge double click. Once it is taken as one, the method answers true even if the
    // handler vetoes.
    if (cell.X < 0 || cell.Y < 0 || cell.Y >= TBaseGrid::FixedRows() || !Options().Contains(goColSizing) ||
        !mouseActions_->AutoSizeColOnDblClick())
        return false;
    const TRect rect = CellRect(cell.X, cell.Y);
    int col = -1;
    // Near the left border the line belongs to the previous column, which is sized only if it is
    // not fixed. Example: cell.X = 3 with x inside the left 4 pixels sizes column 2 when
    // FixedCols() <= 2.
    if (x - rect.left < kEdge && cell.X - 1 >= TBaseGrid::FixedCols())
        col = cell.X - 1;
    else if (rect.right - x < kEdge && cell.X >= TBaseGrid::FixedCols())
        col = cell.X;
    if (col < 0) return false;
    // Set before the handler runs, so the release that follows skips sorting even when the size is
    // vetoed.
    autoSizedByDoubleClick_ = true;
    bool allow = true;
    if (onColumnSize_) onColumnSize_(this, col, allow);
    if (!allow) return true;
    AutoSizeCol(col);
    if (onEndColumnSize_) onEndColumnSize_(this, col);
    return true;
}

void TBavStringGrid::HeaderReleaseSort(int x, int y, TShiftState shift, bool movedOrSized) {
    const TGridCoord cell = MouseCoord(x, y);
    const TGridCoord pressed = MouseCoord(mouseDownPoint_.x, mouseDownPoint_.y);
    // std::exchange reads and clears the flag on every release, including the early return below,
    // so only the release just after the double click is affected.
    const bool autoSized = std::exchange(autoSizedByDoubleClick_, false);
    if (movedOrSized || cell.X < 0 || cell.Y < 0) return;
    if (cell.X < TBaseGrid::FixedCols() && !sortSettings_->FixedCols()) return;
    const int col = RealColIndex(cell.X);
    bool checked = false;
    int radioIndex = 0;
    // Check box and radio handlers hear of the release before any of the sort checks, so they are
    // told even when no sort follows.
    if (onCheckBoxMouseUp_ && IsCheckBoxCell(col, cell.Y) && GetCheckBoxState(col, cell.Y, checked))
        onCheckBoxMouseUp_(this, col, cell.Y, checked);
    if (onRadioMouseUp_ && IsRadioCell(col, cell.Y, radioIndex)) onRadioMouseUp_(this, col, cell.Y, radioIndex);
    if (autoSized) return;
    const TRect rect = CellRect(cell.X, cell.Y);
    // On the title row with sizing on, a release at either border is a sizing grip, not a sort
    // click.
    if (cell.Y == 0 && Options().Contains(goColSizing) && (x - rect.left < kEdge || rect.right - x < kEdge)) return;
    if (rect.right - x < 16 && HasFilterButton(col)) return;
    // Both the press and the release must lie on the sort row. A grid with no fixed rows, a hidden
    // sort, or at most two rows never sorts.
    if (cell.Y != sortSettings_->Row() || pressed.Y != sortSettings_->Row() || TBaseGrid::FixedRows() == 0 ||
        !sortSettings_->Show() || RowCount() <= 2)
        return;
    bool doSort = true;
    if (onCanSort_) onCanSort_(this, col, doSort);
    if (!doSort) {
        RepaintCell(cell.X, cell.Y);
        return;
    }
    SortByHeader(col, shift.Contains(ssShift));
}

void TBavStringGrid::SortByHeader(int col, bool extend) {
    PostPendingEdit(true);
    // The row order is rebuilt when its length no longer matches the row count.
    if (rowOrder_->Count() != RowCount()) ResetRowOrder();
    const bool autoMerge = sortSettings_->AutoColumnMerge();
    // Merged cells are split before any row moves, and merged again over the new order at the end.
    if (autoMerge) SplitAllColumnCells();
    const bool keepScroll = Options().Contains(goRowSelect) && navigation_->KeepHorizScroll();
    const int leftCol = LeftCol();
    if (keepScroll) BeginUpdate();
    const TSortDirection initial = sortSettings_->InitSortDirection();
    if (sortSettings_->IndexShow()) {
        // A Shift-click on a listed column, or a plain click on the only index, flips that index.
        // Otherwise a plain click replaces the list and a Shift-click appends. Example: with {2},
        // a click on 2 flips it, a click on 5 gives {5}, and a Shift-click on 5 gives {2,5}.
        const bool onlyThis = sortIndexes_->Count() == 1 && sortIndexes_->FindIndex(col) == 0;
        if (extend ? sortIndexes_->FindIndex(col) >= 0 : onlyThis) {
            sortIndexes_->ToggleIndex(col);
        } else {
            if (!extend) sortIndexes_->Clear();
            sortIndexes_->AddIndex(col, initial == sdAscending);
        }
        if (HasNodes())
            SortNodesIndexed();
        else
            QSortIndexed();
        // The sort column becomes the first index with its descending bit masked off, or -1 when
        // the list is empty.
        sortSettings_->SetColumn(
            sortIndexes_->Count() ? int(unsigned(sortIndexes_->GetItem(0)) & ~TSortIndexList::kDescending) : -1);
    } else {
        bool undo = false;
        if (col == sortSettings_->Column()) {
            const TSortDirection before = sortSettings_->Direction();
            sortSettings_->SetDirection(before == sdAscending ? sdDescending : sdAscending);
            // With an ascending initial direction, the first click sorts ascending and the second
            // descending. On the third click, before is descending, which differs from initial, so
            // with UndoSort on the grid unsorts and the column becomes -1.
            undo = before != initial && sortSettings_->UndoSort();
        } else {
            sortSettings_->SetDirection(initial);
            sortSettings_->SetColumn(col);
        }
        if (undo) {
            UnSort();
            sortSettings_->SetColumn(-1);
        } else if (HasNodes()) {
            SortNodes();
        } else {
            QSort();
        }
    }
    if (keepScroll) {
        SetLeftCol(leftCol);
        EndUpdate();
    }
    if (autoMerge) MergeListedColumns();
    // Receives -1 after an undo or an emptied index list.
    if (onClickSort_) onClickSort_(this, sortSettings_->Column());
}
