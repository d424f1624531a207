// The grid's model: counts, column and row sizes, focus, anchor and
// selection, moving and deleting columns and rows, and the cell events of
// TCustomDrawGrid.
#include <algorithm>

#include "platform/ui/grids.h"
#include "platform/ui/grids_internal.h"
#include "platform/win/winpaint.h"
#include "platform/win/winscroll.h"

namespace {

// Messages carried by EInvalidGridOperation: the index checks below throw the first, and
// SetFixedCols and SetFixedRows throw the other two.
const char* const kIndexOutOfRange = "Grid index out of range";
const char* const kFixedColTooBig = "Fixed column count must be less than column count";
const char* const kFixedRowTooBig = "Fixed row count must be less than row count";

// Where a position ends up when the cell at `from` moves to `to`.
void MoveAdjust(int& pos, int from, int to) {
    // Moving 2 to 5 sends position 2 to 5 and pulls 3..5 back to 2..4. Moving 5 to 2 sends 5 to 2
    // and pushes 2..4 on to 3..5. Positions outside the moved range keep their value.
    if (pos == from)
        pos = to;
    else if (pos > from && pos <= to)
        --pos;
    else if (pos < from && pos >= to)
        ++pos;
}

}  // namespace

// Each index or count check in this file calls this before it changes any state, so a rejected
// call leaves the grid as it was.
void RaiseInvalidGridOperation(const AnsiString& message) {
    throw EInvalidGridOperation(message);
}

// Sizes the per-column and per-row vectors to the counts, filled with the default size and with
// tab stops on. The accessors below index them directly and expect an entry for every index below
// the count.
TCustomGrid::TCustomGrid(TComponent* owner)
    : TCustomControl(owner),
      colWidths_(static_cast<std::size_t>(colCount_), defaultColWidth_),
      tabStops_(static_cast<std::size_t>(colCount_), true),
      rowHeights_(static_cast<std::size_t>(rowCount_), defaultRowHeight_) {}

TCustomGrid::~TCustomGrid() = default;

// At least one column is kept. If the new count would not leave room for the fixed columns, the
// fixed count drops to one below it first. SetFixedCols still sees the old, larger count and
// accepts it, and ChangeSize's clamp needs fixedCols_ below colCount_. For example, 4 columns with
// 3 fixed set to 2 makes 1 fixed, then 2 columns.
void TCustomGrid::SetColCount(int value) {
    value = std::max(value, 1);
    if (value == colCount_)
        return;
    if (value <= fixedCols_)
        SetFixedCols(value - 1);
    ChangeSize(value, rowCount_);
}

// Same ordering as SetColCount, for rows and fixedRows_.
void TCustomGrid::SetRowCount(int value) {
    value = std::max(value, 1);
    if (value == rowCount_)
        return;
    if (value <= fixedRows_)
        SetFixedRows(value - 1);
    ChangeSize(colCount_, value);
}

// The value is checked against the current colCount_, so growing both needs the count set first.
// There is no equality check, so even the same value sends focus, anchor and view back through
// ResetFocus.
void TCustomGrid::SetFixedCols(int value) {
    if (value < 0)
        RaiseInvalidGridOperation(kIndexOutOfRange);
    if (value >= colCount_)
        RaiseInvalidGridOperation(kFixedColTooBig);
    fixedCols_ = value;
    ResetFocus();
}

void TCustomGrid::SetFixedRows(int value) {
    if (value < 0)
        RaiseInvalidGridOperation(kIndexOutOfRange);
    if (value >= rowCount_)
        RaiseInvalidGridOperation(kFixedRowTooBig);
    fixedRows_ = value;
    ResetFocus();
}

// Focus, anchor and view go back to the first scrollable cell; an editor
// open elsewhere is left first, and closes even where its cell refuses to
// be left, as the focus goes anyway.
void TCustomGrid::ResetFocus() {
    if (inplaceEditor_ && inplaceEditor_->Visible() && current_ != TGridCoord{fixedCols_, fixedRows_} &&
        !LeaveEditedCell())
        HideEditor();
    topLeft_ = {fixedCols_, fixedRows_};
    current_ = topLeft_;
    anchor_ = current_;
    // The anchor sits at the last column so that current and anchor span the row, as ChangeSize,
    // SetOptions and MoveColRow also keep.
    if (options_.Contains(goRowSelect))
        anchor_.X = colCount_ - 1;
    UpdateScrollRange();
    InvalidateGrid();
}

// Storage is resized before anything reads it, so the clamps and SizeChanged see vectors that
// match the new counts. Added columns get the default width and a tab stop, and removed ones lose
// their stored sizes.
void TCustomGrid::ChangeSize(int newColCount, int newRowCount) {
    const int oldColCount = colCount_;
    const int oldRowCount = rowCount_;
    colCount_ = newColCount;
    rowCount_ = newRowCount;
    colWidths_.resize(static_cast<std::size_t>(newColCount), defaultColWidth_);
    tabStops_.resize(static_cast<std::size_t>(newColCount), true);
    rowHeights_.resize(static_cast<std::size_t>(newRowCount), defaultRowHeight_);
    // std::clamp needs the fixed count at most the count minus one, which SetColCount and
    // SetRowCount secure beforehand. With 5 columns, current (7,3) becomes (4,3).
    auto clampCoord = [&](TGridCoord& c) {
        c.X = std::clamp(c.X, fixedCols_, colCount_ - 1);
        c.Y = std::clamp(c.Y, fixedRows_, rowCount_ - 1);
    };
    clampCoord(current_);
    clampCoord(anchor_);
    clampCoord(topLeft_);
    if (options_.Contains(goRowSelect)) {
        current_.X = fixedCols_;
        anchor_.X = colCount_ - 1;
    }
    // SizeChanged gets the old counts so an override can tell what was added or removed.
    SizeChanged(oldColCount, oldRowCount);
    UpdateScrollRange();
    InvalidateGrid();
}

// Overwrites every column's width, custom ones included, not only those still at the old default.
void TCustomGrid::SetDefaultColWidth(int value) {
    defaultColWidth_ = value;
    std::fill(colWidths_.begin(), colWidths_.end(), value);
    ColWidthsChanged();
    InvalidateGrid();
}

void TCustomGrid::SetDefaultRowHeight(int value) {
    defaultRowHeight_ = value;
    std::fill(rowHeights_.begin(), rowHeights_.end(), value);
    RowHeightsChanged();
    InvalidateGrid();
}

// Throws rather than returning for a bad index. SetColWidths calls this first, so its index is
// checked before the write.
int TCustomGrid::ColWidths(int index) const {
    if (index < 0 || index >= colCount_)
        RaiseInvalidGridOperation(kIndexOutOfRange);
    return colWidths_[static_cast<std::size_t>(index)];
}

// An unchanged width returns early, so no hook or repaint fires.
void TCustomGrid::SetColWidths(int index, int value) {
    if (ColWidths(index) == value)
        return;
    colWidths_[static_cast<std::size_t>(index)] = value;
    ColWidthsChanged();
    InvalidateGrid();
}

bool TCustomGrid::TabStops(int index) const {
    if (index < 0 || index >= colCount_)
        RaiseInvalidGridOperation(kIndexOutOfRange);
    return tabStops_[static_cast<std::size_t>(index)];
}

// Stores without a hook or repaint.
void TCustomGrid::SetTabStops(int index, bool value) {
    if (index < 0 || index >= colCount_)
        RaiseInvalidGridOperation(kIndexOutOfRange);
    tabStops_[static_cast<std::size_t>(index)] = value;
}

int TCustomGrid::RowHeights(int index) const {
    if (index < 0 || index >= rowCount_)
        RaiseInvalidGridOperation(kIndexOutOfRange);
    return rowHeights_[static_cast<std::size_t>(index)];
}

// Checked and short-circuited through RowHeights, as SetColWidths is.
void TCustomGrid::SetRowHeights(int index, int value) {
    if (RowHeights(index) == value)
        return;
    rowHeights_[static_cast<std::size_t>(index)] = value;
    RowHeightsChanged();
    InvalidateGrid();
}

// Negative widths are stored as 0. The layout adds this width after every cell's extent.
void TCustomGrid::SetGridLineWidth(int value) {
    if (value == gridLineWidth_)
        return;
    gridLineWidth_ = std::max(0, value);
    InvalidateGrid();
}

// Goes through MoveTopLeft, which clamps only the axis that changes.
void TCustomGrid::SetLeftCol(int value) {
    MoveTopLeft(value, topLeft_.Y);
}

void TCustomGrid::SetTopRow(int value) {
    MoveTopLeft(topLeft_.X, value);
}

// Moves the anchor too, so the selection collapses to the new cell. SelectCell can veto it in
// MoveColRow.
void TCustomGrid::SetCol(int value) {
    if (value != current_.X)
        FocusCell(value, current_.Y, true);
}

void TCustomGrid::SetRow(int value) {
    if (value != current_.Y)
        FocusCell(current_.X, value, true);
}

// The rectangle is normalised between anchor and current: anchor (5,2) with current (3,4) gives
// Left 3, Top 2, Right 5, Bottom 4. Row select widens it to every scrollable column.
TGridRect TCustomGrid::Selection() const {
    TGridRect r{std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y), std::max(anchor_.X, current_.X),
                std::max(anchor_.Y, current_.Y)};
    if (options_.Contains(goRowSelect)) {
        r.Left = fixedCols_;
        r.Right = colCount_ - 1;
    }
    return r;
}

// The editor commits to the cell it was opened on before the current cell
// moves away under it: the grid's own editor, or any control a derived grid
// edits the cell with, which only LeaveEditedCell knows of.
void TCustomGrid::SetSelection(const TGridRect& value) {
    if (value.BottomRight() != current_ && !LeaveEditedCell())
        return;
    // Taken before the change so that SelectionMoved repaints both the old and the new area.
    const TGridRect old = Selection();
    anchor_ = value.TopLeft();
    current_ = value.BottomRight();
    SelectionMoved(old);
}

// Rectangles are compared, not coordinates. Swapping anchor and current gives the same rectangle
// and repaints nothing.
void TCustomGrid::SelectionMoved(const TGridRect& oldSelection) {
    const TGridRect now = Selection();
    if (now == oldSelection)
        return;
    InvalidateGridRect(oldSelection);
    InvalidateGridRect(now);
}

void TCustomGrid::SetOptions(TGridOptions value) {
    if (value == options_)
        return;
    const bool rowSelectOn = value.Contains(goRowSelect) && !options_.Contains(goRowSelect);
    // Whole rows are selected, never edited: an open editor leaves its cell
    // before the current cell goes to the row's first column, and closes
    // even where its cell refuses to be left.
    if (rowSelectOn && !LeaveEditedCell())
        HideEditor();
    options_ = value;
    // The selection becomes the whole current row.
    if (rowSelectOn) {
        current_.X = fixedCols_;
        anchor_ = {colCount_ - 1, current_.Y};
    }
    InvalidateGrid();
}

// Only bars the new style drops are hidden here, and only once a window handle exists. Bars it
// adds are not touched here.
void TCustomGrid::SetScrollBars(TScrollStyle value) {
    if (value == scrollBars_)
        return;
    const TScrollStyle old = scrollBars_;
    scrollBars_ = value;
    if (HandleAllocated())
        for (int bar : {SB_HORZ, SB_VERT})
            if (ScrollStyleHasBar(old, bar) && !ScrollStyleHasBar(value, bar))
                ShowScrollBar(Handle(), bar, FALSE);
    UpdateScrollRange();
}

// Applied through RecreateWnd, and only when a handle already exists.
void TCustomGrid::SetBorderStyle(TBorderStyle value) {
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomGrid::SetDefaultDrawing(bool value) {
    if (value == defaultDrawing_)
        return;
    defaultDrawing_ = value;
    InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor value) {
    if (value == fixedColor_)
        return;
    fixedColor_ = value;
    InvalidateGrid();
}

// Bounds are checked before SelectCell, so the hook sees only real cells. A veto leaves focus,
// selection and editor untouched. Fixed cells pass the check, and ClampInView then leaves the
// fixed axes unscrolled.
void TCustomGrid::MoveColRow(int col, int row, bool moveAnchor, bool show) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        RaiseInvalidGridOperation(kIndexOutOfRange);
    if (!SelectCell(col, row))
        return;
    // The editor commits to the cell it was opened on.
    if (!options_.Contains(goAlwaysShowEditor))
        HideEditor();
    const TGridRect old = Selection();
    current_ = {col, row};
    // With goRangeSelect and moveAnchor false, the anchor stays, so the selection stretches from
    // it to the new current cell.
    if (moveAnchor || !options_.Contains(goRangeSelect)) {
        anchor_ = current_;
        if (options_.Contains(goRowSelect))
            anchor_.X = colCount_ - 1;
    }
    // Runs after the anchor is set, so in row select a requested column is always replaced by the
    // first scrollable one.
    if (options_.Contains(goRowSelect))
        current_.X = fixedCols_;
    // Scrolls before SelectionMoved, so the rectangles it invalidates are measured in the new
    // view.
    if (show)
        ClampInView(current_);
    SelectionMoved(old);
}

// UpdateEdit and Click run even when SelectCell refused the move and current did not change.
void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
    MoveColRow(col, row, moveAnchor, true);
    UpdateEdit();
    Click();
}

// Sizes, and for columns the tab stops, travel with the moved line. Current, anchor and the
// editor's cell are remapped by MoveAdjust: moving column 1 to 3 with current at 2 leaves current
// at 1.
void TCustomGrid::MoveColRowInternal(bool isColumn, int fromIndex, int toIndex) {
    const int count = isColumn ? colCount_ : rowCount_;
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count)
        RaiseInvalidGridOperation(kIndexOutOfRange);
    if (fromIndex == toIndex)
        return;
    // Picks the coordinate on the moving axis, so one path serves columns and rows.
    auto axis = [isColumn](TGridCoord& c) -> int& { return isColumn ? c.X : c.Y; };
    grids_internal::MoveItem(isColumn ? colWidths_ : rowHeights_, fromIndex, toIndex);
    if (isColumn)
        grids_internal::MoveItem(tabStops_, fromIndex, toIndex);
    MoveAdjust(axis(current_), fromIndex, toIndex);
    MoveAdjust(axis(anchor_), fromIndex, toIndex);
    // An open editor edits its cell wherever the move takes it: its text
    // goes there when it closes, and it stands over it meanwhile.
    const bool editing = inplaceEditor_ && inplaceEditor_->Visible();
    if (inplaceEditor_)
        MoveAdjust(axis(inplaceEditor_->cellShown_), fromIndex, toIndex);
    if (isColumn)
        ColumnMoved(fromIndex, toIndex);
    else
        RowMoved(fromIndex, toIndex);
    InvalidateGrid();
    // editing is sampled before the hooks, which may close the editor. The editor is only
    // repositioned if it was open before and still is.
    if (editing && inplaceEditor_ && inplaceEditor_->Visible())
        UpdateEdit();
}

void TCustomGrid::MoveColumn(int fromIndex, int toIndex) {
    MoveColRowInternal(true, fromIndex, toIndex);
}

void TCustomGrid::MoveRow(int fromIndex, int toIndex) {
    MoveColRowInternal(false, fromIndex, toIndex);
}

// The column is moved to the end first, so current, anchor and the editor follow their cells, and
// ColumnMoved fires before the count shrinks. With a single column the move is a no-op and
// SetColCount keeps it.
void TCustomGrid::DeleteColumn(int col) {
    MoveColumn(col, colCount_ - 1);
    SetColCount(colCount_ - 1);
}

void TCustomGrid::DeleteRow(int row) {
    MoveRow(row, rowCount_ - 1);
    SetRowCount(rowCount_ - 1);
}

// The base grid accepts every cell. TCustomDrawGrid asks onSelectCell_.
bool TCustomGrid::SelectCell(int, int) {
    return true;
}

// The base grid hides the editor and never refuses. Its callers handle a refusal from an override
// differently: ResetFocus and SetOptions hide the editor anyway, while SetSelection abandons the
// change.
bool TCustomGrid::LeaveEditedCell() {
    if (inplaceEditor_ && inplaceEditor_->Visible())
        HideEditor();
    return true;
}

void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
// A size change alters the scrollable extent and the editor's cell rectangle, so both are
// refreshed.
void TCustomGrid::ColWidthsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}
void TCustomGrid::TopLeftChanged() {}
void TCustomGrid::SizeChanged(int, int) {}

AnsiString TCustomGrid::GetEditText(int, int) {
    return {};
}

void TCustomGrid::SetEditText(int, int, const AnsiString&) {}

void TCustomGrid::InvalidateCell(int col, int row) {
    InvalidateGridRect({col, row, col, row});
}

// Spans rows 0 to rowCount_ - 1, fixed rows included. InvalidateRow does the same for columns.
void TCustomGrid::InvalidateCol(int col) {
    InvalidateGridRect({col, 0, col, rowCount_ - 1});
}

void TCustomGrid::InvalidateRow(int row) {
    InvalidateGridRect({0, row, colCount_ - 1, row});
}

void TCustomGrid::InvalidateGrid() {
    Invalidate();
}

void TCustomGrid::InvalidateGridRect(const TGridRect& rect) {
    // Nothing is painted while redraw is off or before a handle exists.
    if (redrawOff_ || !HandleAllocated())
        return;
    // Rows out of view are told apart before the whole layout is worked
    // out: a row put in shifts every row after it, each invalidated, and
    // on a large grid nearly all of them lie past the view. The walk goes
    // over the rows in view at most, up to the window's height, which no
    // client area exceeds.
    const int top = std::min(rect.Top, rect.Bottom), bottom = std::max(rect.Top, rect.Bottom);
    // Only rectangles starting below the fixed rows are screened here. Any that reach into fixed
    // rows go straight to BoxRect.
    if (top >= fixedRows_) {
        if (bottom < topLeft_.Y)
            return;
        const int* heights = rowHeights_.data();
        // end bounds the walk by the rectangle's top and the row count. For example, with 1 fixed
        // row of 24, line width 1, top row 10 and height 100, a rectangle starting at row 14 sees
        // pos reach 100 at row 12 and returns. One starting at row 12 stops at 75 and goes on.
        const int height = Height(), end = std::min(top, rowCount_);
        int pos = 0;
        for (int row = 0; row < fixedRows_; ++row)
            pos += std::max(0, heights[row] + gridLineWidth_);
        for (int row = topLeft_.Y; row < end && pos < height; ++row)
            pos += std::max(0, heights[row] + gridLineWidth_);
        if (pos >= height)
            return;
    }
    TRect r = BoxRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    // An empty rectangle, from cells scrolled out sideways or lying under hidden parts,
    // invalidates nothing.
    if (IsRectEmpty(&r))
        return;
    // The lines after the cells belong to them.
    r.right += gridLineWidth_;
    r.bottom += gridLineWidth_;
    ::InvalidateRect(Handle(), &r, FALSE);
}

bool TCustomDrawGrid::SelectCell(int col, int row) {
    // Starts true, so a handler that leaves it alone allows the move.
    bool canSelect = true;
    onSelectCell_(this, col, row, canSelect);
    return canSelect;
}

void TCustomDrawGrid::ColumnMoved(int fromIndex, int toIndex) {
    onColumnMoved_(this, fromIndex, toIndex);
}

void TCustomDrawGrid::RowMoved(int fromIndex, int toIndex) {
    onRowMoved_(this, fromIndex, toIndex);
}

void TCustomDrawGrid::TopLeftChanged() {
    // The base hook runs before the event.
    TCustomGrid::TopLeftChanged();
    onTopLeftChanged_(this);
}

AnsiString TCustomDrawGrid::GetEditText(int col, int row) {
    // Starts empty, so a handler that sets nothing yields an empty edit text.
    AnsiString value;
    onGetEditText_(this, col, row, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int col, int row, const AnsiString& value) {
    onSetEditText_(this, col, row, value);
}

// Counts come before the fixed counts, which must stay below them.
void TDrawGrid::Published(TPublished<TDrawGrid>& p) {
    p.Property("ColCount", &TDrawGrid::ColCount, &TDrawGrid::SetColCount).Default(5);
    p.Property("RowCount", &TDrawGrid::RowCount, &TDrawGrid::SetRowCount).Default(5);
    p.Property("FixedCols", &TDrawGrid::FixedCols, &TDrawGrid::SetFixedCols).Default(1);
    p.Property("FixedRows", &TDrawGrid::FixedRows, &TDrawGrid::SetFixedRows).Default(1);
    p.Property("DefaultColWidth", &TDrawGrid::DefaultColWidth, &TDrawGrid::SetDefaultColWidth).Default(64);
    p.Property("DefaultRowHeight", &TDrawGrid::DefaultRowHeight, &TDrawGrid::SetDefaultRowHeight).Default(24);
    p.Property("GridLineWidth", &TDrawGrid::GridLineWidth, &TDrawGrid::SetGridLineWidth).Default(1);
    // Options has no default registered, unlike the other value properties.
    p.Property("Options", &TDrawGrid::Options, &TDrawGrid::SetOptions);
    p.Property("ScrollBars", &TDrawGrid::ScrollBars, &TDrawGrid::SetScrollBars).Default(ssBoth);
    p.Property("BorderStyle", &TDrawGrid::BorderStyle, &TDrawGrid::SetBorderStyle).Default(bsSingle);
    p.Property("DefaultDrawing", &TDrawGrid::DefaultDrawing, &TDrawGrid::SetDefaultDrawing).Default(true);
    p.Property("FixedColor", &TDrawGrid::FixedColor, &TDrawGrid::SetFixedColor).TypeName("TColor").Default(clBtnFace);
    p.Property("OnDrawCell", &TDrawGrid::OnDrawCell, &TDrawGrid::SetOnDrawCell);
    p.Property("OnSelectCell", &TDrawGrid::OnSelectCell, &TDrawGrid::SetOnSelectCell);
    p.Property("OnGetEditText", &TDrawGrid::OnGetEditText, &TDrawGrid::SetOnGetEditText);
    p.Property("OnSetEditText", &TDrawGrid::OnSetEditText, &TDrawGrid::SetOnSetEditText);
    p.Property("OnColumnMoved", &TDrawGrid::OnColumnMoved, &TDrawGrid::SetOnColumnMoved);
    p.Property("OnRowMoved", &TDrawGrid::OnRowMoved, &TDrawGrid::SetOnRowMoved);
    p.Property("OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged, &TDrawGrid::SetOnTopLeftChanged);
}
