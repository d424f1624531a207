// The grid's mouse gestures beyond the plain click: double clicks on
// dividers and cells, sizing of frozen columns and live (traced) sizing,
// column selection from the bottom band of the titles, drag selection of
// rows and rectangles with its timed scrolling, the cursor that announces
// each of them, the horizontal bar's tracking and cancelling.
#include <algorithm>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynDataLink.h"
#include "datagrid/DBGridVynLib.h"
#include "datagrid/DBGridVynSelection.h"
#include "platform/data/dataset.h"
#include "platform/win/msgqueue.h"
#include "platform/win/winpaint.h"

namespace {

// The kinds kept in mouseGesture_ between a press and its release. FrozenSizingHitTest answers
// with kNoGesture or kFrozenSizing, so its result and mouseGesture_ can be compared directly, as
// the cursor handler does.
enum MouseGestureKind { kNoGesture = 0, kSelectingRows = 1, kSelectingColumns = 2, kSelectingRect = 3, kFrozenSizing = 6 };
// The band at the bottom of a title cell in which a press selects columns.
constexpr int kColumnSelectBand = 7;
// Timer period, in milliseconds as SetTimer takes it, armed when a press lands in the
// column-select band. SelectionAutoScroll later replaces it with a period that shrinks as the
// pointer moves farther past the data area.
constexpr int kColumnSelectInterval = 60;

// Only checkbox and image-list columns step their value on a double click, and only when the
// column also reports DblClickNextVal.
bool StepsOnClick(const TColumnVyn* column) {
    return column->ValueKind() == cvkCheckbox || column->ValueKind() == cvkImageList;
}

}  // namespace

// Gives the scrollable data area in client pixels, from the fixed boundaries to the grid
// boundaries, so drag selection can tell when the pointer has left it and auto-scroll must take
// over.
TRect TCustomDBGridVyn::DataAreaBox() const {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TRect box{info.Horz.FixedBoundary, info.Vert.FixedBoundary, info.Horz.GridBoundary, info.Vert.GridBoundary};
    // With footers the bottom stops at the spacer row above them. Example: RowCount 20 and
    // footerRowCount_ 2 make row 17 the spacer, as in GetCellType; a spacer of zero height leaves
    // the grid boundary in place.
    if (footerRowCount_ > 0) {
        const TRect spacer = CellRect(0, RowCount() - footerRowCount_ - 1);
        if (spacer.bottom > spacer.top) box.bottom = spacer.top;
    }
    return box;
}

int TCustomDBGridVyn::SizedColumnLeft(int col) const {
    const int line = options_.Contains(dgColLines) ? GridLineWidth() : 0;
    int left = 0;
    if (col < FixedCols()) {
        for (int i = 0; i < col; ++i) left += ColWidths(i) + line;
        return left;
    }
    for (int i = 0; i < FixedCols(); ++i) left += ColWidths(i) + line;
    for (int i = LeftCol(); i < col; ++i) left += ColWidths(i) + line;
    return left;
}

// Sets col's width so its right edge lands at position, using SizedColumnLeft for the left edge
// and never going below 1 pixel; GestureMove passes the pointer x plus the offset kept from the
// press.
void TCustomDBGridVyn::ApplyTracedWidth(int col, int position) {
    if (autoFitColWidths_ && !ComponentState().Contains(csDesigning)) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (position >= info.Horz.GridBoundary - (columns_->Count() - col) * (1 + GridLineWidth())) return;
    }
    SetColWidths(col, std::max(1, position - SizedColumnLeft(col)));
}

// Tests whether (x, y) is on the right edge of a frozen column, meaning a fixed column past the
// indicator, within the title rows. On a hit it stores the edge in position, edge minus x in
// offset so later moves can add it back to the pointer, and the index in column, then returns
// kFrozenSizing; otherwise the outputs are left untouched.
int TCustomDBGridVyn::FrozenSizingHitTest(int x, int y, int& position, int& offset, int& column) const {
    // Needs base column sizing enabled and at least one fixed column beyond the indicator columns.
    if (!TCustomGrid::Options().Contains(goColSizing) || FixedCols() <= indicatorOffset_) return kNoGesture;
    const int line = GridLineWidth();
    int titleBottom = 0;
    for (int row = 0; row < TitleRowCount(); ++row) titleBottom += RowHeights(row) + line;
    if (y >= titleBottom) return kNoGesture;
    // The hit zone runs from near pixels left of the edge to band minus near pixels right of it.
    // With a 1-pixel line near is 3 and band 7, so x from edge-3 to edge+4 hits; with an 8-pixel
    // line near is 0 and band 8.
    const int near = line <= 6 ? (7 - line) / 2 : 0;
    const int band = std::max(line, 7);
    const int width = ClientWidth();
    // In a right-to-left grid x is mirrored so the edges can be summed from the left as usual.
    if (UseRightToLeftAlignment()) x = width - x;
    int edge = 0;
    for (int col = 0; col < FixedCols(); ++col) {
        edge += ColWidths(col);
        // Indicator columns add to the running edge but are never hit.
        if (col >= indicatorOffset_) {
            // A frozen column that runs past the client width ends the scan. It can then be sized
            // only from the last near pixels of the client, and only when the grid extent equals
            // the client width; the line is placed at the client edge.
            if (edge > width) {
                TGridDrawInfo info;
                CalcDrawInfo(info);
                if (info.Horz.GridExtent == width && x >= width - near) {
                    position = width;
                    offset = width - x;
                    column = col;
                    return kFrozenSizing;
                }
                return kNoGesture;
            }
            if (x >= edge - near && x <= edge + band - near) {
                position = edge;
                offset = edge - x;
                column = col;
                return kFrozenSizing;
            }
        }
        edge += line;
    }
    return kNoGesture;
}

// Draws the sizing line with a dotted pen in XOR mode, so a second call at the same place erases
// it. An untraced press draws it, each move erases and redraws it, and the release or a cancel
// erases it. During base row sizing the line is horizontal at SizingPos; otherwise it is vertical
// at frozenSizingPos_.
void TCustomDBGridVyn::DrawSizingLine() {
    if (!HandleAllocated()) return;
    const HDC dc = GetDC(Handle());
    const HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const int oldMode = SetROP2(dc, R2_XORPEN);
    const TRect client = ClientRect();
    if (GridState() == gsRowSizing) {
        MoveToEx(dc, 0, SizingPos(), nullptr);
        LineTo(dc, client.right, SizingPos());
    } else {
        MoveToEx(dc, frozenSizingPos_, 0, nullptr);
        LineTo(dc, frozenSizingPos_, client.bottom);
    }
    // The mix mode and the old pen are restored before the pen is deleted, since a GDI object
    // should not be deleted while it is still selected into a DC.
    SetROP2(dc, oldMode);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(Handle(), dc);
}

// True when (x, y) lies in the bottom kColumnSelectBand pixels of a row-0 title cell over a data
// column. The grid must also be at runtime, active, multi-selecting with titles, not in row
// select, and allowed column selection. Example: a title cell ending at y 22 answers true for y of
// 15 or more inside it.
bool TCustomDBGridVyn::OnColumnSelectBand(int x, int y) const {
    if (ComponentState().Contains(csDesigning) || !dataLink_->Active() || !options_.Contains(dgMultiSelect) ||
        !options_.Contains(dgTitles) || options_.Contains(dgRowSelect) || !allowedSelections_.Contains(gstColumns))
        return false;
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.Y != 0 || cell.X < indicatorOffset_ || RawToDataColumn(cell.X) >= columns_->Count()) return false;
    const TRect rect = CellRect(cell.X, 0);
    return y >= rect.bottom - kColumnSelectBand;
}

// Tries the press gestures in order: double click, frozen-column sizing, base sizing (traced or
// not), then column selection. Returns true once one of them has taken the press, or when focus
// cannot be taken; returns false when none applies.
bool TCustomDBGridVyn::GesturePress(TMouseButton button, TShiftState shift, int x, int y) {
    // A right press captures the mouse; GestureRelease gives capture back when
    // rightButtonMovesColumn_ is set.
    if (button == mbRight) SetMouseCapture(true);
    pressedCheckCell_ = {-1, -1};
    // pressPoint_ lets GestureMove tell whether the pointer has left the press point; movePoint_
    // is what SelectionAutoScroll measures against the data area.
    pressPoint_ = movePoint_ = TPoint{x, y};
    if (!TrySetFocus()) return true;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState sizing = gsNormal;
    int index = 0, sizingPos = 0, sizingOfs = 0;
    // The base hit test covers the dividers of scrolled columns and of rows; frozen-column
    // dividers are tested separately below.
    CalcSizingState(x, y, sizing, index, sizingPos, sizingOfs, info);
    int frozenPos = 0, frozenOfs = 0, frozenCol = -1;
    if (button == mbLeft && shift.Contains(ssDouble)) {
        // A double click on a frozen divider is treated as a column divider, so it can auto-fit
        // too.
        if (sizing != gsColSizing && FrozenSizingHitTest(x, y, frozenPos, frozenOfs, frozenCol) == kFrozenSizing) {
            sizing = gsColSizing;
            index = frozenCol;
        }
        bool fitted = false;
        // Raw index to data column; a negative result, or one past the last column, is not a
        // column that can be fitted.
        const int sized = RawToDataColumn(index);
        if (sizing == gsColSizing && optionsVyn_.Contains(dghDblClickOptimizeColWidth) && sized >= 0 &&
            sized < columns_->Count()) {
            OptimizeColumnWidths(columns_->Items(sized));
            fitted = true;
        } else if (dataLink_->Active()) {
            const TGridCoord cell = MouseCoord(x, y);
            const int data = RawToDataColumn(cell.X);
            // Only record rows (Vert 2) step a value; Shift steps backwards.
            if (cell.Y >= 0 && data >= 0 && data < columns_->Count() && GetCellType(cell.X, cell.Y).Vert == 2) {
                TColumnVyn* column = columns_->Items(data);
                if (StepsOnClick(column) && column->DblClickNextVal()) column->StepValue(shift.Contains(ssShift) ? -1 : 1);
            }
        }
        // DblClick runs only when no width was fitted. The press then goes to TControl's
        // MouseDown, skipping the TCustomGrid level.
        if (!fitted) DblClick();
        TControl::MouseDown(button, shift, x, y);
        return true;
    }
    // A single left press on a frozen divider starts frozen sizing; without tracing, the XOR line
    // appears at once.
    if (button == mbLeft && FrozenSizingHitTest(x, y, frozenPos, frozenOfs, frozenCol) == kFrozenSizing) {
        mouseGesture_ = kFrozenSizing;
        frozenSizingPos_ = frozenPos;
        frozenSizingOfs_ = frozenOfs;
        frozenSizingCol_ = frozenCol;
        if (!optionsVyn_.Contains(dghTraceColSizing)) DrawSizingLine();
        return true;
    }
    if (sizing != gsNormal) {
        if (dataLink_->Active()) dataLink_->UpdateRecord();
        // Only left-button column sizing with dghTraceColSizing takes this path. In a
        // right-to-left grid its position is mirrored against the client width, as
        // FrozenSizingHitTest mirrors x.
        if (optionsVyn_.Contains(dghTraceColSizing) && button == mbLeft && sizing == gsColSizing) {
            // The base grid's sizing state without its line: the width follows the pointer.
            if (UseRightToLeftAlignment()) sizingPos = ClientWidth() - sizingPos;
            SetGridState(gsColSizing);
            SetSizingIndex(index);
            SetSizingPos(sizingPos);
            SetSizingOfs(sizingOfs);
            // tracedSizing_ marks this state as set here, so GestureMove applies widths live and
            // GestureRelease ends it without the base grid. Capture keeps moves arriving when the
            // pointer leaves the control.
            tracedSizing_ = true;
            SetMouseCapture(true);
        } else {
            TCustomGrid::MouseDown(button, shift, x, y);
        }
        return true;
    }
    if (OnColumnSelectBand(x, y)) {
        const TGridCoord cell = MouseCoord(x, y);
        TColumnVyn* column = columns_->Items(RawToDataColumn(cell.X));
        // The pressed column repaints to show the change, and the selection timer is armed.
        InvalidateCol(cell.X);
        mouseGesture_ = kSelectingColumns;
        StartSelectTimer(kColumnSelectInterval);
        // Shift extends the column selection to this column and Ctrl toggles it. A plain press
        // repaints the whole grid and selects this column alone.
        if (shift.Contains(ssShift)) {
            selection_->Columns()->ExtendTo(column);
        } else if (shift.Contains(ssCtrl)) {
            selection_->Columns()->ToggleColumn(column);
        } else {
            Invalidate();
            selection_->Columns()->SelectColumn(column, false);
        }
        return true;
    }
    return false;
}

// Handles a press in the title rows. Outside them, or at runtime without dgColumnResize, it
// returns false; otherwise it always ends with the base press and returns true.
bool TCustomDBGridVyn::TitleAreaPress(TMouseButton button, TShiftState shift, int x, int y) {
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0 || cell.Y < 0 || cell.Y >= TitleRowCount()) return false;
    if (!ComponentState().Contains(csDesigning) && !options_.Contains(dgColumnResize)) return false;
    // The top-left indicator title cell toggles select-all: an existing selection of any kind is
    // reset, and with none MarkAll runs.
    if (cell.X == 0 && cell.Y == 0 && indicatorOffset_ > 0 && options_.Contains(dgMultiSelect) &&
        dataLink_->Active() && allowedSelections_.Contains(gstAll)) {
        if (selection_->Kind() != gstNon)
            selection_->Reset();
        else
            selection_->MarkAll();
        InvalidateEditor();
    }
    if (dataLink_->Active()) dataLink_->UpdateRecord();
    Canvas()->Pen()->SetColor(clSilver);
    TCustomGrid::MouseDown(button, shift, x, y);
    return true;
}

// Follows the pointer during the press gestures. Returns true only when a pending drag begins or
// traced base sizing sets a width.
bool TCustomDBGridVyn::GestureMove(TShiftState shift, int x, int y) {
    movePoint_ = TPoint{x, y};
    // The first move after a press that left a drag pending starts the drag and handles nothing
    // else.
    if (dragPending_) {
        dragPending_ = false;
        BeginDrag(true);
        return true;
    }
    if (mouseSelectingRows_ || selectingCells_ || mouseGesture_ == kSelectingRect) {
        const TRect box = DataAreaBox();
        const TRect client = ClientRect();
        // The pointer is clamped into the client area so MouseCoord still finds a cell when the
        // pointer is outside; moving past the data area is left to SelectionAutoScroll.
        const int px = std::clamp(x, static_cast<int>(client.left), static_cast<int>(client.right) - 1);
        const int py = std::clamp(y, static_cast<int>(client.top), static_cast<int>(client.bottom) - 1);
        const TGridCoord cell = MouseCoord(px, py);
        // The current row follows the pointer only inside the data area vertically, and only to a
        // record row other than the current one. The first flag is set when the left button is
        // down and the pointer has moved from the press point; the last is set for every gesture
        // except rectangle selection.
        if (py > box.top && py < box.bottom && cell.Y >= topDataOffset_ && cell.Y != Row())
            MoveWithSelection(shift.Contains(ssLeft) && (x != pressPoint_.x || y != pressPoint_.y), cell.Y - Row(),
                              false, mouseGesture_ != kSelectingRect);
        // Cell selection also follows across columns; a rectangle is then extended to the current
        // column and record.
        if (selectingCells_ && px > box.left && px < box.right && cell.X >= indicatorOffset_ && cell.X != Col()) {
            MoveToColumn(cell.X, cell.X > Col() ? 1 : -1, false);
            if (mouseGesture_ == kSelectingRect)
                selection_->Rect()->ExtendTo(SelectedIndex(), dataLink_->DataSet()->Bookmark(), true);
        }
        // The shift state is kept for SelectionAutoScroll, which runs on every move so the timer
        // starts or stops as the pointer leaves or re-enters the data area.
        moveShift_ = shift;
        SelectionAutoScroll();
    }
    if (mouseGesture_ == kSelectingColumns) {
        const TRect box = DataAreaBox();
        // Column selection goes by x alone; y 0 is passed so only x decides the column.
        const TGridCoord cell = MouseCoord(x, 0);
        const int data = RawToDataColumn(cell.X);
        // Past the data area, or off any data column, scrolling takes over; otherwise the
        // selection extends to the column under the pointer.
        if (x < box.left || x >= box.right || data < 0 || data >= columns_->Count())
            SelectionAutoScroll();
        else
            selection_->Columns()->ExtendTo(columns_->Items(data));
    }
    const bool traced = optionsVyn_.Contains(dghTraceColSizing);
    // In traced base sizing the width follows the pointer plus the offset taken at the press.
    if (traced && tracedSizing_ && GridState() == gsColSizing) {
        ApplyTracedWidth(SizingIndex(), x + SizingOfs());
        return true;
    }
    // Frozen sizing either sets the width at once when traced, or erases the XOR line, moves it
    // and draws it again.
    if (mouseGesture_ == kFrozenSizing) {
        if (traced) {
            ApplyTracedWidth(frozenSizingCol_, x + frozenSizingOfs_);
        } else {
            DrawSizingLine();
            frozenSizingPos_ = x + frozenSizingOfs_;
            DrawSizingLine();
        }
    }
    return false;
}

bool TCustomDBGridVyn::GestureRelease(TMouseButton button, TShiftState shift, int x, int y) {
    // Untraced frozen sizing ends here: the line is erased and the column gets the width from its
    // left edge to the line. Example: left edge 74 and line at 150 give width 76; a width of 1 or
    // less is dropped.
    if (mouseGesture_ == kFrozenSizing && !optionsVyn_.Contains(dghTraceColSizing)) {
        DrawSizingLine();
        const int width = frozenSizingPos_ - SizedColumnLeft(frozenSizingCol_);
        if (width > 1) SetColWidths(frozenSizingCol_, width);
    }
    // Ctrl with dgMultiSelect toggles the current row's mark; otherwise dghClearSelection clears
    // the selection.
    if (dragPending_) {
        // A press on a selected cell that never became a drag is a click.
        dragPending_ = false;
        if (shift.Contains(ssCtrl) && options_.Contains(dgMultiSelect))
            bookmarks_->SetCurrentRowMarked(!bookmarks_->CurrentRowMarked());
        else if (optionsVyn_.Contains(dghClearSelection))
            ClearSelection();
    } else if (tracedSizing_) {
        // Traced sizing ends by returning the grid to gsNormal and releasing capture, and it
        // returns before the gesture reset below.
        tracedSizing_ = false;
        SetGridState(gsNormal);
        if (MouseCapture()) SetMouseCapture(false);
        return true;
    }
    // The gesture is copied before the reset so the timer is stopped only when a gesture was
    // active.
    const int gesture = mouseGesture_;
    mouseGesture_ = kNoGesture;
    if (GridState() == gsRowSizing) rowResized_ = true;
    // A right-button release while rightButtonMovesColumn_ is set goes to the base grid as a
    // left-button release.
    if (rightButtonMovesColumn_) {
        rightButtonMovesColumn_ = false;
        if (MouseCapture()) SetMouseCapture(false);
        if (button == mbRight) {
            TCustomGrid::MouseUp(mbLeft, shift, x, y);
            return true;
        }
    }
    // Row or cell selection cancels any title button left pressed.
    if (mouseSelectingRows_ || selectingCells_) CancelTitleButtonPress();
    if (gesture != kNoGesture) StopSelectTimer();
    return false;
}

// Arms the selection timer with interval milliseconds. Asking for the interval already armed does
// nothing, so calls on every move do not restart it; selectTimerInterval_ holds the armed period,
// or -1 when stopped.
void TCustomDBGridVyn::StartSelectTimer(int interval) {
    if (!HandleAllocated() || interval == selectTimerInterval_) return;
    SetTimer(Handle(), kGridSelectTimer, static_cast<UINT>(interval));
    selectTimerInterval_ = interval;
}

// Kills the timer only when one is armed, and always marks it stopped so the next start arms it
// anew.
void TCustomDBGridVyn::StopSelectTimer() {
    if (selectTimerInterval_ >= 0 && HandleAllocated()) KillTimer(Handle(), kGridSelectTimer);
    selectTimerInterval_ = -1;
}

// Scrolls toward a pointer that has left the data area and extends the selection there, then
// re-arms the timer with a period that shrinks with the pointer's distance outside the area.
void TCustomDBGridVyn::SelectionAutoScroll() {
    const TRect box = DataAreaBox();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int lastCol = ColCount() - 1;
    // Past the right edge, column selection scrolls one column while the last column is not fully
    // shown and extends to the last fully visible column. Past the left edge it scrolls back
    // toward the fixed columns and extends to LeftCol. Period 200 - 10*distance: 5 pixels gives
    // 150, 20 or more gives 0, and a pointer inside re-arms at 200.
    if (mouseGesture_ == kSelectingColumns) {
        int distance = 0;
        int target = -1;
        if (movePoint_.x >= box.right) {
            distance = movePoint_.x - box.right;
            if (info.Horz.LastFullVisibleCell < lastCol) SetLeftCol(LeftCol() + 1);
            CalcDrawInfo(info);
            target = info.Horz.LastFullVisibleCell;
        } else if (movePoint_.x < box.left) {
            distance = box.left - movePoint_.x;
            if (LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
            target = LeftCol();
        }
        const int data = RawToDataColumn(target);
        if (data >= 0 && data < columns_->Count()) selection_->Columns()->ExtendTo(columns_->Items(data));
        StartSelectTimer(std::max(0, 200 - 10 * distance));
        return;
    }
    // Other gestures take the larger of the vertical and horizontal overshoot as the distance.
    int vertical = 0, horizontal = 0, distance = 0;
    if (movePoint_.y < box.top) {
        vertical = -1;
        distance = box.top - movePoint_.y;
    } else if (movePoint_.y >= box.bottom) {
        vertical = 1;
        distance = movePoint_.y - box.bottom;
    }
    if (movePoint_.x >= box.right) {
        horizontal = 1;
        distance = std::max(distance, static_cast<int>(movePoint_.x - box.right));
    } else if (movePoint_.x < box.left) {
        horizontal = -1;
        distance = std::max(distance, static_cast<int>(box.left - movePoint_.x));
    }
    // Inside the data area nothing scrolls and the timer stops.
    if (vertical == 0 && horizontal == 0) {
        StopSelectTimer();
        return;
    }
    // Six pixels a record, eight records a tick at most.
    const int records = std::min(distance / 6, 8);
    TDataSet* dataSet = dataLink_->DataSet();
    // The moves run inside BeginUpdate, with EndUpdate also in the catch, so an exception does not
    // leave the update open; Update then repaints once.
    BeginUpdate();
    try {
        // Example: 20 pixels below gives 3 records a tick, and under 6 pixels gives 0. A rectangle
        // moves the data set itself instead, then extends to the current column and record.
        if (vertical != 0 && mouseGesture_ != kSelectingRect)
            MoveWithSelection(moveShift_.Contains(ssLeft), vertical * records, false, true);
        // Cell selection scrolls one column sideways; every gesture except row selection also
        // steps the current column.
        if (horizontal != 0 && selectingCells_) {
            if (horizontal < 0 && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
            if (horizontal > 0 && info.Horz.LastFullVisibleCell < lastCol) SetLeftCol(LeftCol() + 1);
        }
        if (horizontal != 0 && !mouseSelectingRows_) MoveToColumn(Col() + horizontal, horizontal, false);
        if (mouseGesture_ == kSelectingRect) {
            if (vertical != 0) dataSet->MoveBy(vertical * records);
            const int column = std::max(SelectedIndex(), 0);
            selection_->Rect()->ExtendTo(column, dataSet->Bookmark(), true);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    Update();
    // Period 200 - 15*distance: 10 pixels gives 50, and 14 or more gives 0.
    StartSelectTimer(std::max(0, 200 - 15 * distance));
}

// At design time, with default columns or an inactive link, the arrow cursor is forced.
void TCustomDBGridVyn::WMSetCursorVyn(TMessage& Message) {
    const bool designing = ComponentState().Contains(csDesigning);
    if (designing && (!columns_->Customized() || !dataLink_->Active())) {
        ::SetCursor(LoadCursor(0, IDC_ARROW));
        Message.Result = 1;
        return;
    }
    if (LOWORD(Message.LParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        int position = 0, offset = 0, column = 0;
        // While a gesture is active or the grid is not in gsNormal, the current gesture decides,
        // so the split cursor stays for the whole frozen sizing; otherwise the pointer is
        // hit-tested.
        const int gesture = mouseGesture_ != kNoGesture || GridState() != gsNormal
                                ? mouseGesture_
                                : FrozenSizingHitTest(p.x, p.y, position, offset, column);
        if (gesture == kFrozenSizing) {
            ::SetCursor(Screen->Cursors(crHSplit));
            Message.Result = 1;
            return;
        }
        // This applies at runtime with multi-select, an active link, and the pointer off any
        // sizing line. The indicator column over a record row shows RightCursorVyn, or
        // LeftCursorVyn when mirrored, if bookmark selection is allowed and there are records, and
        // the column-select band shows DownCursorVyn. Anything else goes to the base handler.
        if (!designing && dataLink_->Active() && GridState() == gsNormal && !OnSizingLine(p.x, p.y) &&
            options_.Contains(dgMultiSelect)) {
            const TGridCoord cell = MouseCoord(p.x, p.y);
            HCURSOR cursor = 0;
            if (cell.X >= 0 && cell.X < indicatorOffset_ && cell.Y >= 0 && GetCellType(cell.X, cell.Y).Vert == 2 &&
                !dataLink_->DataSet()->IsEmpty() && allowedSelections_.Contains(gstRecordBookmarks))
                cursor = UseRightToLeftAlignment() ? LeftCursorVyn() : RightCursorVyn();
            else if (OnColumnSelectBand(p.x, p.y))
                cursor = DownCursorVyn();
            if (cursor) {
                ::SetCursor(cursor);
                Message.Result = 1;
                return;
            }
        }
    }
    WMSetCursor(Message);
}

// While the bar tracks, each thumb-track notice is resent as a thumb-position one so the grid
// scrolls as the thumb drags; the bar is updated after either path.
void TCustomDBGridVyn::WMHScrollVyn(TMessage& Message) {
    if (LOWORD(Message.WParam) == SB_THUMBTRACK && horzScrollBar_->Tracking())
        SendMessage(Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, HIWORD(Message.WParam)), Message.LParam);
    else
        WMHScroll(Message);
    UpdateHorzScrollBar();
}

// After the base cancel all press state is cleared; a frozen sizing erases its XOR line, and any
// other case stops the timer.
void TCustomDBGridVyn::WMCancelModeVyn(TMessage& Message) {
    WMCancelMode(Message);
    mouseTracking_ = mouseSelectingRows_ = selectingCells_ = false;
    tracedSizing_ = false;
    if (mouseGesture_ == kFrozenSizing)
        DrawSizingLine();
    else
        StopSelectTimer();
    mouseGesture_ = kNoGesture;
}
