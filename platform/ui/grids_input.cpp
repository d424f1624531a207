// The grid as a window: keyboard and mouse navigation, range selection with
// its scroll timer, sizing and moving columns and rows by mouse, the wheel,
// the scroll bars and the grid's message handlers.
#include <algorithm>
#include <cstdlib>

#include "platform/ui/grids.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/winpaint.h"
#include "platform/win/winscroll.h"

using namespace GridScroll;

namespace {

// How near a line the mouse must be to size.
constexpr int kSizingMargin = 3;
// How often the selection timer scrolls.
constexpr UINT kScrollInterval = 60;

}  // namespace

void TCustomGrid::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    if (borderStyle_ == bsSingle) {
        if (Ctl3D())
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
    if (ScrollStyleHasBar(scrollBars_, SB_HORZ))
        params.Style |= WS_HSCROLL;
    if (ScrollStyleHasBar(scrollBars_, SB_VERT))
        params.Style |= WS_VSCROLL;
}

void TCustomGrid::CreateWnd() {
    TCustomControl::CreateWnd();
    UpdateScrollRange();
}

// ---- keyboard ------------------------------------------------------------------

void TCustomGrid::MoveAndScroll(int col, int row, bool moveAnchor) {
    // Clamping keeps the target among the scrollable cells: with fixedCols_ 1 and colCount_ 5, col
    // 0 becomes 1 and col 7 becomes 4. Up on the first scrollable row or Right on the last column
    // therefore leaves the cell where it is, and FocusCell does the move.
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    FocusCell(col, row, moveAnchor);
}

void TCustomGrid::KeyDown(Word& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key == 0)
        return;
    const bool extend = shift.Contains(ssShift) && options_.Contains(goRangeSelect);
    const bool ctrl = shift.Contains(ssCtrl);
    // At least one row, so PageUp and PageDown still move when no row is fully visible and
    // VisibleRowCount gives 0.
    const int page = std::max(1, VisibleRowCount());
    const TGridCoord c = current_;
    // A key the grid moves by stays as it came: a control built on the
    // grid acts on it after the move (row marks follow it), and only an
    // OnKeyDown handler that sets it to 0 stops that.
    switch (key) {
    case VK_UP: MoveAndScroll(c.X, c.Y - 1, !extend); return;
    case VK_DOWN: MoveAndScroll(c.X, c.Y + 1, !extend); return;
    case VK_LEFT: MoveAndScroll(c.X - 1, c.Y, !extend); return;
    case VK_RIGHT: MoveAndScroll(c.X + 1, c.Y, !extend); return;
    case VK_PRIOR:
        // The view scrolls by the same page the current cell moves by, rather than the cell alone
        // being dragged to the edge of the view.
        SetTopRow(topLeft_.Y - page);
        MoveAndScroll(c.X, c.Y - page, !extend);
        return;
    case VK_NEXT:
        SetTopRow(topLeft_.Y + page);
        MoveAndScroll(c.X, c.Y + page, !extend);
        return;
    // Without Ctrl, Home and End go to the first or last scrollable column of the row; with Ctrl,
    // to the first or last row of the same column. With rowCount_ 10, Ctrl+End goes to row 9 and
    // keeps the column.
    case VK_HOME: MoveAndScroll(ctrl ? c.X : fixedCols_, ctrl ? fixedRows_ : c.Y, !extend); return;
    case VK_END: MoveAndScroll(ctrl ? c.X : colCount_ - 1, ctrl ? rowCount_ - 1 : c.Y, !extend); return;
    case VK_TAB:
        // Without goTabs, or with Alt held, Tab returns unconsumed before key is set to 0, so it
        // goes on past the grid.
        if (!options_.Contains(goTabs) || shift.Contains(ssAlt))
            return;
        {
            // The next column that is a tab stop, over into the next row;
            // nowhere to go when no column is one.
            const int step = shift.Contains(ssShift) ? -1 : 1;
            int col = c.X;
            int row = c.Y;
            // At most one pass over the scrollable columns. With fixedCols_ 1 and colCount_ 4, Tab
            // from (3,2) wraps to (1,3) and stops there if column 1 is a tab stop. The break at
            // 453 stops at the first or last row instead of wrapping.
            for (int tried = 0; tried < colCount_ - fixedCols_; ++tried) {
                col += step;
                if (col >= colCount_ || col < fixedCols_) {
                    row += step;
                    if (row < fixedRows_ || row >= rowCount_)
                        break;
                    col = step > 0 ? fixedCols_ : colCount_ - 1;
                }
                // tabStops_ is indexed by column with no bounds check, so it must hold an entry
                // for every column below colCount_.
                if (tabStops_[static_cast<std::size_t>(col)]) {
                    // The anchor always moves: Shift only reverses the direction of Tab and never
                    // extends the selection.
                    MoveAndScroll(col, row, true);
                    break;
                }
            }
        }
        // A break, not a return: the Tab is consumed at 472 even when no tab stop was found and
        // nothing moved.
        break;
    case VK_F2: SetEditorMode(true); break;
    case VK_ESCAPE:
        // Escape is consumed only while an editor shows; otherwise it returns unchanged.
        if (!inplaceEditor_ || !inplaceEditor_->Visible())
            return;
        // RevertEditor puts loadedText_ back into both the editor and the cell, then closes the
        // editor unless goAlwaysShowEditor is set.
        RevertEditor();
        break;
    default: return;
    }
    // Every case that breaks instead of returning consumes the key here.
    key = 0;
}

void TCustomGrid::KeyPress(char& key) {
    TCustomControl::KeyPress(key);
    if (key == 0)
        return;
    // Characters that reach the grid while its editor shows belong to the editor.
    if (editorMode_ && inplaceEditor_ && inplaceEditor_->Visible() && inplaceEditor_->HandleAllocated() &&
        static_cast<unsigned char>(key) >= ' ') {
        // SendMessage delivers the character synchronously to the edit, so the editor's own
        // KeyPress checks (CanEditAcceptKey, CanEditModify) still apply.
        SendMessage(inplaceEditor_->Handle(), WM_CHAR, static_cast<unsigned char>(key), 0);
        key = 0;
    } else if (key == '\r') {
        // An editor always shown keeps what was typed until the cell is left.
        if (!options_.Contains(goAlwaysShowEditor))
            SetEditorMode(!editorMode_);
        else if (inplaceEditor_ && inplaceEditor_->Visible())
            inplaceEditor_->SelectAll();
        key = 0;
    } else if (static_cast<unsigned char>(key) >= ' ' && options_.Contains(goEditing) && CanEditAcceptKey(key)) {
        // No editor shows (or the view scrolled away from it): the character opens it.
        ShowEditorChar(key);
        // The character was handed to ShowEditorChar, which may also have refused to open the
        // editor; either way the grid consumes it.
        key = 0;
    }
}

void TCustomGrid::WMGetDlgCode(TMessage& Message) {
    // The result is replaced rather than combined with the base's. Tab is requested only under
    // goTabs, matching the Tab case in KeyDown.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (options_.Contains(goTabs))
        Message.Result |= DLGC_WANTTAB;
}

// ---- mouse ---------------------------------------------------------------------

void TCustomGrid::CalcSizingState(int x, int y, TGridState& state, int& index, int& sizingPos, int& sizingOfs,
                                  const TGridDrawInfo& info) {
    // When no line is found, sizingPos and sizingOfs keep whatever they held, so callers read them
    // only when state has changed.
    state = gsNormal;
    index = -1;
    // A line after a cell of `axis` near p, within the fixed band of the other axis.
    auto nearLine = [&](const TGridAxisDrawInfo& axis, int p, int& lineIndex, int& linePos) {
        bool found = false;
        auto check = [&](int i, int pos) {
            // The line sits at the cell's start plus its extent, with a negative extent counted as
            // 0. A cell whose Extent is negative never matches at all.
            const int line = pos + std::max(0, axis.Extent(i));
            // The first match wins. With lines at 64 and 66, a pointer at 65 is within 3 of both,
            // and the earlier cell's line is chosen.
            if (!found && axis.Extent(i) >= 0 && std::abs(p - line) <= kSizingMargin) {
                found = true;
                lineIndex = i;
                linePos = line;
            }
        };
        int pos = 0;
        for (int i = 0; i < axis.FixedCellCount && pos < axis.GridExtent; ++i) {
            check(i, pos);
            pos += axis.Advance(i);
        }
        for (int i = axis.FirstGridCell; i < axis.GridCellCount && pos < axis.GridExtent; ++i) {
            check(i, pos);
            pos += axis.Advance(i);
        }
        return found;
    };
    int lineIndex = 0;
    int linePos = 0;
    // Columns are sized only from within the fixed rows, and rows only from within the fixed
    // columns. In the corner where both apply, column sizing is checked first and wins.
    if (options_.Contains(goColSizing) && y < info.Vert.FixedBoundary && nearLine(info.Horz, x, lineIndex, linePos)) {
        state = gsColSizing;
        index = lineIndex;
        sizingPos = linePos;
        // The offset keeps the line from jumping to the pointer: with the line at 100 and a press
        // at 98, sizingOfs is 2, and a move to 120 draws the line at 122.
        sizingOfs = linePos - x;
    } else if (options_.Contains(goRowSizing) && x < info.Horz.FixedBoundary &&
               nearLine(info.Vert, y, lineIndex, linePos)) {
        state = gsRowSizing;
        index = lineIndex;
        sizingPos = linePos;
        sizingOfs = linePos - y;
    }
}

// Inverting the pixels draws the line and drawing it again takes it away.
void TCustomGrid::DrawSizingLine(const TGridDrawInfo& info) {
    // The inversion means calls must pair up. MouseMove erases at the old position and draws at
    // the new; MouseUp and CancelMouseMode erase once.
    if (!HandleAllocated() || (gridState_ != gsColSizing && gridState_ != gsRowSizing))
        return;
    const HDC dc = GetDC(Handle());
    if (gridState_ == gsColSizing)
        PatBlt(dc, sizingPos_, 0, 1, info.Vert.GridExtent, DSTINVERT);
    else
        PatBlt(dc, 0, sizingPos_, info.Horz.GridExtent, 1, DSTINVERT);
    ReleaseDC(Handle(), dc);
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Before it selects or captures.
    if (button == mbLeft && !FocusForPress()) return;
    if (button == mbLeft) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        // CalcSizingState writes gridState_ and the sizing members directly, so a press near a
        // line enters sizing at once.
        CalcSizingState(x, y, gridState_, sizingIndex_, sizingPos_, sizingOfs_, info);
        const TGridCoord cell = MouseCoord(x, y);
        if (gridState_ != gsNormal) {
            // Draws the first line; from here MouseMove moves it.
            DrawSizingLine(info);
        } else if (cell.X >= 0 && cell.Y >= 0) {
            // The move target starts equal to the pressed index, so a click without a drag moves
            // nothing (MouseUp compares the two).
            if (cell.Y < fixedRows_ && cell.X >= fixedCols_ && options_.Contains(goColMoving)) {
                gridState_ = gsColMoving;
                moveIndex_ = moveTarget_ = cell.X;
            } else if (cell.X < fixedCols_ && cell.Y >= fixedRows_ && options_.Contains(goRowMoving)) {
                gridState_ = gsRowMoving;
                moveIndex_ = moveTarget_ = cell.Y;
            } else if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
                // A double click opens the editor without moving, since the first press of the
                // pair has already made the cell current.
                if (shift.Contains(ssDouble) && options_.Contains(goEditing)) {
                    ShowEditor();
                } else {
                    const bool extend = shift.Contains(ssShift) && options_.Contains(goRangeSelect);
                    // With Shift and goRangeSelect the anchor stays, so the selection grows from
                    // it to the pressed cell.
                    MoveColRow(cell.X, cell.Y, !extend, true);
                    Click();
                    // The editor follows the new current cell, or hides where it cannot show.
                    UpdateEdit();
                    // While the button is held, the timer lets WMTimer scroll whenever the pointer
                    // is past an edge of the view.
                    gridState_ = gsSelecting;
                    if (HandleAllocated())
                        SetTimer(Handle(), kGridSelectTimer, kScrollInterval);
                }
            }
        }
        // Capture for any mouse mode, so moves and the release arrive even outside the window;
        // CancelMouseMode releases it.
        if (gridState_ != gsNormal && HandleAllocated())
            SetCapture(Handle());
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    switch (gridState_) {
    case gsSelecting: {
        const TGridCoord cell = MouseCoord(x, y);
        // Only scrollable cells, and only on a change. The anchor is not moved, so the range
        // reaches from it to the cell under the pointer.
        if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_))
            MoveColRow(cell.X, cell.Y, false, false);
        break;
    }
    case gsColSizing:
    case gsRowSizing:
        DrawSizingLine(info);
        // Erase at the old position, follow the pointer plus its offset, draw again.
        sizingPos_ = (gridState_ == gsColSizing ? x : y) + sizingOfs_;
        DrawSizingLine(info);
        break;
    case gsColMoving:
    case gsRowMoving: {
        const TGridCoord cell = MouseCoord(x, y);
        const bool cols = gridState_ == gsColMoving;
        const int target = cols ? cell.X : cell.Y;
        // A target in the fixed band is ignored, so the last scrollable target seen stays.
        if (target >= (cols ? fixedCols_ : fixedRows_))
            moveTarget_ = target;
        break;
    }
    default:
        break;
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    switch (gridState_) {
    case gsSelecting:
        // A last move to the release point before the selection ends.
        MouseMove(shift, x, y);
        break;
    case gsColSizing:
    case gsRowSizing: {
        // Takes the line off the screen before the size changes and the grid repaints.
        DrawSizingLine(info);
        const bool cols = gridState_ == gsColSizing;
        int start = 0;
        int end = 0;
        // When CellSpan cannot place the sized cell, nothing is resized and the mode just ends.
        if ((cols ? info.Horz : info.Vert).CellSpan(sizingIndex_, start, end)) {
            // The sizing state lasts through the change, so the size hooks see
            // that the user sized the line.
            const int size = std::max(1, sizingPos_ - start);
            if (cols)
                SetColWidths(sizingIndex_, size);
            else
                SetRowHeights(sizingIndex_, size);
        }
        // Set to normal before CancelMouseMode, which would otherwise draw the inverted line back
        // onto the screen.
        gridState_ = gsNormal;
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        const bool cols = gridState_ == gsColMoving;
        // Reset before the move, so MoveColumn and MoveRow run in the normal state.
        gridState_ = gsNormal;
        if (moveTarget_ != moveIndex_) {
            if (cols)
                MoveColumn(moveIndex_, moveTarget_);
            else
                MoveRow(moveIndex_, moveTarget_);
        }
        break;
    }
    default:
        break;
    }
    // Every state ends here with the timer killed and the capture released.
    CancelMouseMode();
    TCustomControl::MouseUp(button, shift, x, y);
}

// Ends a selection, sizing or move by mouse without finishing it.
void TCustomGrid::CancelMouseMode() {
    // One timer id serves both a mouse selection and drag scrolling, so both end here.
    if (HandleAllocated()) {
        KillTimer(Handle(), kGridSelectTimer);
        if (GetCapture() == Handle())
            ReleaseCapture();
    }
    // A sizing line still drawn is inverted away, leaving the sizes as they were.
    if (gridState_ == gsColSizing || gridState_ == gsRowSizing) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        DrawSizingLine(info);
    }
    gridState_ = gsNormal;
    dragScrolling_ = false;
}

void TCustomGrid::WMCancelMode(TMessage& Message) {
    // The system's cancel-mode message ends any mouse mode without applying it, then goes on to
    // the base.
    CancelMouseMode();
    TCustomControl::Dispatch(Message);
}

// Scrolls one cell per direction and makes the cell that came into view current. With
// LastFullVisibleCell 7 and colCount_ 20, a step right raises the left column by one and makes
// column 8 current.
void TCustomGrid::TimedScroll(TGridScrollDirection direction) {
    TGridCoord cell = current_;
    TGridCoord top = topLeft_;
    if (direction.Contains(sdLeft) && top.X > fixedCols_)
        cell.X = --top.X;
    if (direction.Contains(sdRight)) {
        // The draw info is taken before the view moves, so LastFullVisibleCell describes the view
        // as it was before this step.
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (info.Horz.LastFullVisibleCell < colCount_ - 1) {
            ++top.X;
            cell.X = info.Horz.LastFullVisibleCell + 1;
        }
    }
    if (direction.Contains(sdUp) && top.Y > fixedRows_)
        cell.Y = --top.Y;
    if (direction.Contains(sdDown)) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        if (info.Vert.LastFullVisibleCell < rowCount_ - 1) {
            ++top.Y;
            cell.Y = info.Vert.LastFullVisibleCell + 1;
        }
    }
    // The view moves first and then the cell. The anchor is kept, so a mouse selection grows into
    // the scrolled area.
    MoveTopLeft(top.X, top.Y);
    MoveColRow(cell.X, cell.Y, false, false);
}

TGridScrollDirection TCustomGrid::EdgeScrollDirection(POINT p, const TGridDrawInfo& info) const {
    TGridScrollDirection direction;
    // Pointers inside the fixed band or left of the window count as left, and pointers past the
    // last fully visible column as right. Each axis is checked on its own, so a diagonal scroll is
    // possible.
    if (p.x < info.Horz.FixedBoundary)
        direction.Include(sdLeft);
    else if (p.x > info.Horz.FullVisBoundary)
        direction.Include(sdRight);
    if (p.y < info.Vert.FixedBoundary)
        direction.Include(sdUp);
    else if (p.y > info.Vert.FullVisBoundary)
        direction.Include(sdDown);
    return direction;
}

void TCustomGrid::WMTimer(TMessage& Message) {
    const bool selecting = gridState_ == gsSelecting;
    // Other timer ids, or this timer when neither a selection nor a drag is running, go to the
    // base.
    if (Message.WParam != kGridSelectTimer || (!selecting && !dragScrolling_)) {
        TCustomControl::Dispatch(Message);
        return;
    }
    POINT p;
    GetCursorPos(&p);
    // The position is read at each tick, since no mouse message arrives while the pointer rests
    // outside the view.
    p = ScreenToClient(p);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridScrollDirection direction = EdgeScrollDirection(p, info);
    if (direction.Empty())
        return;
    TimedScroll(direction);
    // The drop target is the cell that scrolled in, alone.
    if (!selecting)
        MoveColRow(current_.X, current_.Y, true, false);
}

void TCustomGrid::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    TCustomControl::DragOver(source, x, y, state, accept);
    // Leaving the grid, or a source the grid does not accept, stops the edge scrolling.
    if (state == dsDragLeave || !accept) {
        StopDragScroll();
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_))
        MoveColRow(cell.X, cell.Y, true, false);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The timer runs only while the pointer is over an edge, and dragScrolling_ keeps it from
    // being set twice.
    if (EdgeScrollDirection(POINT{x, y}, info).Empty()) {
        StopDragScroll();
    } else if (!dragScrolling_ && HandleAllocated()) {
        dragScrolling_ = true;
        SetTimer(Handle(), kGridSelectTimer, kScrollInterval);
    }
}

void TCustomGrid::StopDragScroll() {
    if (!dragScrolling_)
        return;
    dragScrolling_ = false;
    // A mouse selection still running keeps the shared timer alive.
    if (HandleAllocated() && gridState_ != gsSelecting)
        KillTimer(Handle(), kGridSelectTimer);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    // Only when the base handler did not take the wheel does the current row move, stopping at the
    // last row. Returning true keeps the wheel from going any further, and the anchor moves, so
    // the selection collapses.
    if (!TCustomControl::DoMouseWheelDown(shift, mousePos) && current_.Y < rowCount_ - 1)
        MoveAndScroll(current_.X, current_.Y + 1, true);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    if (!TCustomControl::DoMouseWheelUp(shift, mousePos) && current_.Y > fixedRows_)
        MoveAndScroll(current_.X, current_.Y - 1, true);
    return true;
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
    if (gridState_ == gsNormal && LOWORD(Message.LParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        p = ScreenToClient(p);
        TGridDrawInfo info;
        CalcDrawInfo(info);
        TGridState state = gsNormal;
        int index = 0, pos = 0, ofs = 0;
        // The same test as a press, so the sizing cursor shows exactly where a press would start
        // sizing. A result of 1 tells the system the cursor is set.
        CalcSizingState(p.x, p.y, state, index, pos, ofs, info);
        if (state != gsNormal) {
            ::SetCursor(LoadCursor(0, state == gsColSizing ? IDC_SIZEWE : IDC_SIZENS));
            Message.Result = 1;
            return;
        }
    }
    TCustomControl::Dispatch(Message);
}

// ---- scroll bars ---------------------------------------------------------------

// A bar shows where scrolling is possible: its thumb runs over
// 0..kGridScrollRange for the first scrollable cell to the last top-left
// position. Showing or hiding a bar resizes the client area, which comes
// back here through WM_SIZE; the guard keeps that from recursing.
void TCustomGrid::UpdateScrollRange() {
    // The guard stops the recursion through WM_SIZE that showing a bar causes.
    if (!HandleAllocated() || updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The top-left position that shows the last column and row.
    const TGridCoord max = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    // A bar that ScrollBars leaves out is not the base grid's: a descendant
    // may keep it for scrolling of its own.
    auto update = [&](int bar, bool allowed, int first, int fixed, int last) {
        if (!allowed)
            return;
        // Worked example: with fixed 1, last 11 and top 6, nPos is 5 * kGridScrollRange / 10,
        // which is mid-range.
        const bool needed = last > fixed;
        // A bar ScrollBarAlwaysShown forces on still returns before its range is set when no
        // scrolling is possible.
        ShowScrollBar(Handle(), bar, needed || ScrollBarAlwaysShown(bar));
        if (!needed)
            return;
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        si.nMin = 0;
        si.nMax = kGridScrollRange;
        // A page of 0 keeps the thumb a fixed size.
        si.nPage = 0;
        // The 64-bit product keeps the position from overflowing an int before the division.
        si.nPos = static_cast<int>(static_cast<long long>(first - fixed) * kGridScrollRange / (last - fixed));
        SetScrollInfo(Handle(), bar, &si, TRUE);
    };
    update(SB_HORZ, ScrollStyleHasBar(scrollBars_, SB_HORZ), topLeft_.X, fixedCols_, max.X);
    update(SB_VERT, ScrollStyleHasBar(scrollBars_, SB_VERT), topLeft_.Y, fixedRows_, max.Y);
    updatingScrollBars_ = false;
}

bool TCustomGrid::ScrollBarAlwaysShown(int) const { return false; }

void TCustomGrid::ModifyScrollBar(int bar, int scrollCode, int pos) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const bool horz = bar == SB_HORZ;
    const TGridAxisDrawInfo& axis = horz ? info.Horz : info.Vert;
    const int first = horz ? topLeft_.X : topLeft_.Y;
    // One page is the number of fully visible cells from the top one, at least 1.
    const int page = std::max(1, axis.LastFullVisibleCell - first + 1);
    int target = first;
    switch (scrollCode) {
    case SB_LINEUP: target = first - 1; break;
    case SB_LINEDOWN: target = first + 1; break;
    case SB_PAGEUP: target = first - page; break;
    case SB_PAGEDOWN: target = first + page; break;
    case SB_TOP: target = axis.FixedCellCount; break;
    case SB_BOTTOM: target = axis.GridCellCount - 1; break;
    case SB_THUMBTRACK:
        // Without goThumbTracking, dragging the thumb does nothing, and only the release position
        // (SB_THUMBPOSITION) scrolls.
        if (!options_.Contains(goThumbTracking))
            return;
        [[fallthrough]];
    case SB_THUMBPOSITION: {
        const TGridCoord max = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
        const int span = (horz ? max.X : max.Y) - axis.FixedCellCount;
        // The inverse of UpdateScrollRange's mapping: pos 0 gives FixedCellCount and
        // kGridScrollRange gives the maximum top-left.
        target = axis.FixedCellCount +
                 static_cast<int>(static_cast<long long>(std::clamp(pos, 0, kGridScrollRange)) * span / kGridScrollRange);
        break;
    }
    default: return;
    }
    if (horz)
        MoveTopLeft(target, topLeft_.Y);
    else
        MoveTopLeft(topLeft_.X, target);
}

void TCustomGrid::WMHScroll(TMessage& Message) {
    // The thumb position comes in the high word of the message, which is only 16 bits wide.
    ModifyScrollBar(SB_HORZ, LOWORD(Message.WParam), HIWORD(Message.WParam));
}

void TCustomGrid::WMVScroll(TMessage& Message) {
    ModifyScrollBar(SB_VERT, LOWORD(Message.WParam), HIWORD(Message.WParam));
}

// ---- focus, size, font ---------------------------------------------------------

// The focus goes on into the editor shown over the current cell, where
// every key that edits arrives, unless it comes back from there or from
// another control editing over the grid.
void TCustomGrid::WMSetFocus(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // Repaints the current cell so it shows as focused.
    InvalidateCell(current_.X, current_.Y);
    const HWND from = static_cast<HWND>(Message.WParam);
    // Focus coming back from a child window, such as the editor, does not reopen the editor. Its
    // Hide passes the focus to the grid before the window hides.
    const bool fromEditor = from && HandleAllocated() && IsChild(Handle(), from);
    if (!fromEditor && (editorMode_ || options_.Contains(goAlwaysShowEditor)))
        ShowEditor();
}

void TCustomGrid::WMKillFocus(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // Repaints the selection in its unfocused look.
    InvalidateGridRect(Selection());
}

void TCustomGrid::WMSize(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // A view grown past its last rows or columns is filled again.
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridCoord max = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    // The top-left is clamped between the fixed count and the maximum, so a grown view shows no
    // empty space after its last cells.
    MoveTopLeft(std::max(fixedCols_, std::min(topLeft_.X, max.X)), std::max(fixedRows_, std::min(topLeft_.Y, max.Y)));
    UpdateScrollRange();
    // The editor moves to the cell's new rectangle, or hides.
    UpdateEdit();
}

void TCustomGrid::CMFontChanged(TMessage& Message) {
    // The editor takes the grid's font before the base handles the change.
    if (inplaceEditor_)
        inplaceEditor_->Font()->Assign(Font());
    TCustomControl::Dispatch(Message);
}

// Paint covers the whole client area, so erasing first would only flicker.
void TCustomGrid::WMEraseBkgnd(TMessage& Message) {
    Message.Result = 1;
}

void TCustomGrid::WMSetRedraw(TMessage& Message) {
    // Records whether drawing was turned off by the message.
    redrawOff_ = Message.WParam == 0;
    TCustomControl::Dispatch(Message);
}

bool TCustomGrid::IsActiveControl() {
    // The grid counts as active while its editor has the focus.
    return Focused() || (inplaceEditor_ && inplaceEditor_->Focused());
}
