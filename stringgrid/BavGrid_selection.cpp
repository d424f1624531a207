// Real and display rows, the hidden selection, the disjunct row and column
// selections and the row-modified flags.
#include <algorithm>

#include "stringgrid/BavGrid.h"
#include "stringgrid/BavRowTop.h"
#include "stringgrid/BavStandInRow.h"
#include "platform/win/winpaint.h"

namespace {

void Grow(std::vector<char>& flags, int index) {
    if (int(flags.size()) <= index) flags.resize(std::size_t(index) + 1, 0);
}

}  // namespace

// The hidden-row store is kept in ascending order of real index, so both
// mappings search it. The i-th hidden row has i hidden rows before it: it
// would stand at display position Idx - i, and the rows hidden before the
// answer are those whose position is at most the display row.
int TBavStringGrid::RealRowIndex(int displayRow) const {
    if (displayRow < 0) return -1;
    int low = 0, high = hiddenRows_->Count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (HiddenRowAt(mid)->Idx() - mid <= displayRow)
            low = mid + 1;
        else
            high = mid;
    }
    return displayRow + low;
}

int TBavStringGrid::DisplayRowIndex(int realRow) const {
    int low = 0, high = hiddenRows_->Count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (HiddenRowAt(mid)->Idx() < realRow)
            low = mid + 1;
        else
            high = mid;
    }
    return realRow - low;
}

void TBavStringGrid::SetSelectionRect(const TGridRect& rect) {
    SetSelection(rect);
    if (activeCellShow_) {
        RepaintRow(0);
        RepaintCol(0);
    }
}

void TBavStringGrid::HideSelection() {
    savedSelection_ = Selection();
    selectionHidden_ = true;
    // A cell past the grid: nothing shows selected.
    SetSelection({ColCount(), RowCount(), ColCount(), RowCount()});
}

void TBavStringGrid::RestoreSelection() {
    selectionHidden_ = false;
    if (savedSelection_.Top < RowCount() && savedSelection_.Left < ColCount()) {
        SetSelection(savedSelection_);
        return;
    }
    const int top = fixedRowAlways_ && TBaseGrid::FixedRows() >= RowCount() ? 0 : TBaseGrid::FixedRows();
    const int left = fixedColAlways_ && TBaseGrid::FixedCols() >= ColCount() ? 0 : TBaseGrid::FixedCols();
    SetSelection({left, top, left, top});
}

int TBavStringGrid::RowSelectIndex(int row) const { return marks_.KeptIndex(TDisplayRow(row)); }

bool TBavStringGrid::IsRowMarked(TDisplayRow row) { return GetRowSelect(marks_.KeptIndex(row)); }

// The stand-in is nobody's row: a mark set on it by hand would stay with its
// place and fall on the row that takes it when the hidden rows come back.
void TBavStringGrid::MarkRow(TDisplayRow row, bool state) {
    if (state && IsStandInRow(*this, standInRow_, row.value)) return;
    SetRowSelect(marks_.KeptIndex(row), state);
}

bool TBavStringGrid::GetRowSelect(int row) {
    if (row < 0 || row >= RowCount() + NumHiddenRows()) throw EBavGridError("Invalid row accessed");
    if (mouseActions_->DisjunctRowSelect()) return marks_.Kept(row);
    const TGridRect selection = Selection();
    return row >= std::min(selection.Top, selection.Bottom) && row <= std::max(selection.Top, selection.Bottom);
}

void TBavStringGrid::SetRowSelect(int row, bool state) {
    if (row < 0 || row >= RowCount() + NumHiddenRows()) throw EBavGridError("Invalid row accessed");
    bool allow = true;
    if (onRowDisjunctSelect_) onRowDisjunctSelect_(this, row, state, allow);
    if (!allow) return;
    if (marks_.Kept(row) != state) RepaintRow(marks_.ShownRow(row).value);
    marks_.SetKept(row, state);
    if (onRowDisjunctSelected_) onRowDisjunctSelected_(this, row);
}

void TBavStringGrid::ClearRowSelect() {
    const std::vector<int> marked = marks_.Marked();
    marks_.Clear();
    for (const int kept : marked) RepaintRow(marks_.ShownRow(kept).value);
}

int TBavStringGrid::RowSelectCount() {
    if (mouseActions_->DisjunctRowSelect()) return marks_.Count();
    const TGridRect selection = Selection();
    return std::abs(selection.Bottom - selection.Top) + 1;
}

void TBavStringGrid::SelectionToRowSelect(bool allRows) {
    const TGridRect selection = Selection();
    const int top = std::min(selection.Top, selection.Bottom), bottom = std::max(selection.Top, selection.Bottom);
    for (int row = TBaseGrid::FixedRows(); row < RowCount(); ++row) {
        const bool inside = row >= top && row <= bottom;
        if (allRows || inside) MarkRow(TDisplayRow(row), inside);
    }
}

bool TBavStringGrid::GetColSelect(int col) {
    if (col < 0 || col >= ColCount()) throw EBavGridError("Invalid column accessed");
    Grow(colSelected_, col);
    return colSelected_[std::size_t(col)] != 0;
}

void TBavStringGrid::SetColSelect(int col, bool state) {
    if (col < 0 || col >= ColCount()) throw EBavGridError("Invalid column accessed");
    Grow(colSelected_, col);
    if (bool(colSelected_[std::size_t(col)]) != state) RepaintCol(col);
    colSelected_[std::size_t(col)] = state;
}

void TBavStringGrid::ClearColSelect() {
    for (std::size_t col = 0; col < colSelected_.size(); ++col)
        if (colSelected_[col]) {
            colSelected_[col] = 0;
            RepaintCol(int(col));
        }
}

void TBavStringGrid::SelectionToColSelect(bool allCols) {
    const TGridRect selection = Selection();
    const int left = std::min(selection.Left, selection.Right), right = std::max(selection.Left, selection.Right);
    for (int col = TBaseGrid::FixedCols(); col < ColCount(); ++col) {
        const bool inside = col >= left && col <= right;
        if (allCols || inside) SetColSelect(col, inside);
    }
}

bool TBavStringGrid::IsCellSelected(int col, int row) {
    if (row < TBaseGrid::FixedRows() || col < TBaseGrid::FixedCols()) return false;
    if (mouseActions_->DisjunctRowSelect())
        return IsRowMarked(TDisplayRow(row));
    if (mouseActions_->DisjunctColSelect()) return GetColSelect(col);
    const TGridRect selection = Selection();
    return col >= selection.Left && col <= selection.Right && row >= selection.Top && row <= selection.Bottom;
}

bool TBavStringGrid::IsRowModified(int row) const {
    return rowModified_[TDisplayRow(row)];
}

void TBavStringGrid::SetRowModified(int row, bool state) {
    rowModified_.Set(TDisplayRow(row), state);
    RepaintCell(0, row);
}

// A row out of view has nothing to repaint; finding its place would sum the
// heights of every row between it and the view.
void TBavStringGrid::RepaintRow(int row) {
    if (!HandleAllocated() || row < 0 || row >= RowCount()) return;
    // A row whose row before starts past the client's bottom lies past the
    // rows in view, found without working out the whole layout.
    if (row >= TBaseGrid::FixedRows() &&
        (row < TopRow() || (row - 1 > TopRow() && RowTopInClient(*this, row - 1, ClientHeight()) > ClientHeight()) ||
         row > TopRow() + VisibleRowCount()))
        return;
    TRect rect = CalcCellRect(0, row);
    rect.left = 0;
    rect.right = ClientWidth();
    InvalidateRect(Handle(), &rect, TRUE);
}

void TBavStringGrid::RepaintCol(int col) {
    if (!HandleAllocated() || col < 0 || col >= ColCount()) return;
    TRect rect = CalcCellRect(col, 0);
    rect.top = 0;
    rect.bottom = ClientHeight();
    InvalidateRect(Handle(), &rect, TRUE);
}

// A range with a corner out of view repaints the whole grid: the cells in
// view between its corners are not known from their rectangles.
void TBavStringGrid::RepaintRect(const TGridRect& rect) {
    if (!HandleAllocated() || rect.Left < 0 || rect.Top < 0 || rect.Right < 0 || rect.Bottom < 0) return;
    const TRect first = CellRect(rect.Left, rect.Top), last = CellRect(rect.Right, rect.Bottom);
    if (IsRectEmpty(&first) || IsRectEmpty(&last)) {
        Invalidate();
        return;
    }
    TRect both;
    UnionRect(&both, &first, &last);
    InvalidateRect(Handle(), &both, TRUE);
}

