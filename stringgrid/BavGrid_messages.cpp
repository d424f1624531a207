// The string grid's window procedure: painting held by the update lock,
// the look's window border, scroll messages, the wheel, middle-button
// panning and the grid's 500 ms timer (hovering and blinking text), and the
// selection changes they cause.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/rtl/sysutils.h"
#include "platform/ui/oledragdrop.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "stringgrid/BavEditLink.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavHeldText.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/GridEditors.h"

namespace {

// The direction of a coordinate from the origin, with a dead zone.
int PanDirection(int position, int origin) {
    if (position < origin - 5) return -1;
    if (position > origin + 5) return 1;
    return 0;
}

}  // namespace

void TBavStringGrid::WndProc(TMessage& message) {
    const UINT msg = message.Msg;
    // Taken before any handling, so the wheel and pan branches can compare it with the selection
    // their move left.
    const TGridRect selectionBefore = Selection();
    // Proportional scroll bars are recomputed only at run time, before the message itself is
    // handled.
    if ((msg == WM_SIZE || msg == WM_LBUTTONUP || msg == CM_UIACTIVATE) && !ComponentState().Contains(csDesigning)) {
        UpdateVertScrollProportional();
        UpdateHorzScrollProportional();
    }
    if (msg == WM_THEMECHANGED && autoThemeAdapt_) ApplyThemeColorScheme();
    if (msg == WM_DESTROY) {
        // std::exchange clears the stored window before revoking, so a second WM_DESTROY does not
        // revoke it again.
        if (oleDropWindow_) RevokeDragDrop(std::exchange(oleDropWindow_, HWND(0)));
        KillTimer(Handle(), kGridTimer);
        if (panning_) StopPanning();
    }
    // Any button press or key ends panning. The middle press that ends it is swallowed, so it does
    // not start a new pan at once.
    if (panning_ && (msg == WM_MBUTTONDOWN || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_KEYDOWN)) {
        StopPanning();
        if (msg == WM_MBUTTONDOWN) return;
    } else if (msg == WM_MBUTTONDOWN && intelliPan_ != ipNone && RowCount() > TBaseGrid::FixedRows()) {
        StartPanning(message);
        return;
    }
    switch (msg) {
    case kReopenHeldText: ReopenHeldText(*this); return;
    case WM_TIMER:
        // kPanTimer runs every 10 ms while panning, as set by StartPanning; each tick moves at
        // most one row and one column.
        if (message.WParam == kPanTimer && panning_) {
            PanStep();
            SelectionChangedSince(selectionBefore);
            return;
        }
        if (message.WParam == kGridTimer) {
            GridTimerTick();
            return;
        }
        break;
    case WM_MOUSEWHEEL:
        // While panning, the wheel goes straight to the base grid. Otherwise a false result from
        // WheelMessage ends the message, and true lets it continue to the base grid.
        if (!panning_ && !WheelMessage(message)) return;
        SelectionChangedSince(selectionBefore);
        break;
    case WM_PAINT:
        if (updateCount_ > 0) {
            // Validated, so a lock held without WM_SETREDRAW does not bring
            // the same paint request back at once; EndUpdate repaints all.
            ValidateRect(Handle(), nullptr);
            message.Result = 0;
            return;
        }
        break;
    case WM_SIZE:
        SizeMessage(message);
        return;
    case WM_SETFOCUS:
        WMSetFocus(message);
        return;
    case WM_KILLFOCUS:
        WMKillFocus(message);
        return;
    case WM_NOTIFY:
        if (WMNotify(message)) return;
        break;
    case WM_COMMAND:
        // A child's notification goes back to the child that sent it.
        if (message.LParam && HWND(message.LParam) != Handle())
            SendMessage(HWND(message.LParam), WM_COMMAND, message.WParam, message.LParam);
        // What the user types into a spin or button editor shows in the
        // cell at once (the in-place editor writes through on its own); the
        // editor's own change handling above has run. The value the editor
        // takes from the cell as it opens is not typed.
        if (HIWORD(message.WParam) == EN_CHANGE && textEditorShown_ && editorActive_ && !editors_->Loading()) {
            TCustomEdit* editor = nullptr;
            switch (currentEditorType_) {
            case edSpinEdit:
            case edFloatSpinEdit:
            case edTimeSpinEdit:
            case edDateSpinEdit: editor = editors_->Spin(); break;
            case edEditBtn:
            case edNumericEditBtn:
            case edFloatEditBtn: editor = editors_->EditBtn(); break;
            default: break;
            }
            if (editor && editor->HandleAllocated() && HWND(message.LParam) == editor->Handle() && editor->Focused())
                SetEditText(Col(), Row(), editor->Text());
        }
        ComboEditorCommand(message);
        break;
    case WM_LBUTTONDOWN:
        WMLButtonDown(message);
        return;
    case WM_LBUTTONUP:
        WMLButtonUp(message);
        return;
    case WM_SETCURSOR:
        WMSetCursor(message);
        return;
    case CM_MOUSELEAVE:
        CMMouseLeave(message);
        return;
    case WM_LBUTTONDBLCLK:
        WMLButtonDblClk(message);
        return;
    case WM_CANCELMODE:
        if (EnhancedMoveShowing()) CancelEnhancedMove();
        break;
    case WM_RBUTTONUP:
        if (EnhancedMoveShowing()) {
            message.Result = 0;
            return;
        }
        break;
    case WM_RBUTTONDOWN:
        TBaseGrid::WndProc(message);
        // The base grid handles the press first; the short casts keep coordinates left of or above
        // the client area negative.
        RightButtonDown(short(LOWORD(message.LParam)), short(HIWORD(message.LParam)));
        return;
    case CN_KEYDOWN:
        KeyOffered(message);
        return;
    case WM_KEYDOWN:
        WMKeyDown(message);
        return;
    case WM_IME_COMPOSITION:
        // The result goes on to the grid as characters, one message a byte.
        if (message.LParam & GCS_RESULTSTR) {
            const HIMC context = ImmGetContext(Handle());
            // With a null buffer and length 0, the call returns the byte size of the result
            // string; that size is only recorded before the base grid gets the message.
            committedBytes_ = int(ImmGetCompositionString(context, GCS_RESULTSTR, nullptr, 0));
            ImmReleaseContext(Handle(), context);
        }
        break;
    case CN_CHAR:
        if (WMChar(message)) {
            // A result of 1 marks the character as used, so the base grid never sees it.
            message.Result = 1;
            return;
        }
        break;
    case CM_HINTSHOW:
        // LParam points at the hint record that GetCellHint fills in.
        GetCellHint(*reinterpret_cast<THintInfo*>(message.LParam));
        message.Result = 0;
        return;
    case CM_DIALOGCHAR:
        // Only Alt mnemonics reach the form; other characters are the grid's.
        if (!(message.LParam & (1 << 29))) {
            message.WParam = 0;
            message.Result = 0;
            return;
        }
        break;
    case CM_CURSORCHANGED:
        // Someone else set the grid's cursor: it shows instead of a kind.
        TBaseGrid::WndProc(message);
        if (!changingOwnCursor_) cursorKind_ = TCursorKind::None;
        return;
    case CM_COLORCHANGED:
        TBaseGrid::WndProc(message);
        if (floatingFooter_->Visible()) floatingFooter_->Invalidate();
        return;
    case WM_ERASEBKGND:
        // The background is not erased and the base grid is skipped.
        message.Result = 0;
        return;
    case WM_NCPAINT:
        WMNCPaint(message);
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The flag tells ScrollMessage which bar sent the message.
        ScrollMessage(message, msg == WM_VSCROLL);
        return;
    default:
        break;
    }
    TBaseGrid::WndProc(message);
}

// ---- The combo editor's notifications ------------------------------------------------------------

// A change typed into the combo editor is told twice: as the editor's
// change with its item, and as an edit change of any combo with index -1;
// the editor's list closing is told too.
void TBavStringGrid::ComboEditorCommand(const TMessage& message) {
    const WORD code = HIWORD(message.WParam);
    // Runs first, so a linked application combo is reported before the grid's own combo is
    // checked.
    LinkedComboCommand(message);
    TGridCombo* combo = editors_->Combo();
    if (!combo || !combo->HandleAllocated()) return;
    if (HWND(message.LParam) == combo->Handle() && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
        const int index = combo->ItemIndex();
        // With no selected item (index -1, as in a typed edit), the item is empty and the object
        // is nullptr.
        const AnsiString item = index >= 0 ? combo->Items()->Strings(index) : AnsiString();
        const int col = RealColIndex(Col());
        // The change events get the column through RealColIndex; the close-up event receives the
        // row before the column.
        if (onComboChange_) onComboChange_(this, col, Row(), index, item);
        if (onComboObjectChange_)
            onComboObjectChange_(this, col, Row(), index, item, index >= 0 ? combo->Items()->Objects(index) : nullptr);
    }
    if (HWND(message.LParam) == combo->Handle() && code == CBN_CLOSEUP && onComboCloseUp_)
        onComboCloseUp_(this, Row(), RealColIndex(Col()));
}

// A combo box of the application's, linked to the cell while it edits,
// tells its changes as the grid's own combo does.
void TBavStringGrid::LinkedComboCommand(const TMessage& message) {
    const WORD code = HIWORD(message.WParam);
    if (!onComboChange_ || !editLink_ || !editorActive_ || currentEditorType_ != edCustom) return;
    if (code != CBN_SELCHANGE && code != CBN_EDITCHANGE) return;
    TWinControl* control = editLink_->GetEditControl();
    if (!control || !control->HandleAllocated() || HWND(message.LParam) != control->Handle()) return;
    // CB_GETCURSEL gives -1 when nothing is selected; the text then stays empty.
    const int index = int(SendMessage(control->Handle(), CB_GETCURSEL, 0, 0));
    AnsiString text;
    if (index >= 0) {
        const int length = int(SendMessage(control->Handle(), CB_GETLBTEXTLEN, WPARAM(index), 0));
        if (length > 0) {
            // The length from CB_GETLBTEXTLEN leaves out the terminating null, hence the extra
            // byte; the string is then cut back to the copied text.
            text.resize(std::size_t(length) + 1);
            SendMessage(control->Handle(), CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
            text.resize(std::strlen(text.c_str()));
        }
    }
    // The column passed here is Col() as it stands, not the real index the grid's own combo
    // reports.
    onComboChange_(this, Col(), Row(), index, text);
}

// ---- Focus and clicks ----------------------------------------------------------------------------

// The focus passes through the grid while validation reopens the editor;
// that is no entry, and the cell remembered for the edit stays.
void TBavStringGrid::DoEnter() {
    if (editorNavigating_ || validating_) return;
    TBaseGrid::DoEnter();
    // The cell is selected before SaveEditStart records it as the edit's starting cell.
    SelectCell(Col(), Row());
    SaveEditStart(Col(), Row());
}

void TBavStringGrid::Click() {
    TBaseGrid::Click();
    // Each click records the current cell as the edit's start, after the base grid has handled the
    // click.
    SaveEditStart(Col(), Row());
}

// ---- Wheel ----------------------------------------------------------------------------------------

bool TBavStringGrid::WheelMessage(TMessage& message) {
    const bool down = short(HIWORD(message.WParam)) < 0;
    // Stays 3 if SystemParametersInfo does not fill it in.
    UINT lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Ctrl with zoom enabled zooms by the system line count: positive when the wheel turns down,
    // negative when it turns up.
    if (GetKeyState(VK_CONTROL) < 0 && intelliZoom_) {
        Zoom(down ? int(lines) : -int(lines));
        return true;
    }
    // A disabled wheel still returns true, so the base grid gets the message.
    if (!enableWheel_) return true;
    // The only case that returns false, which makes WndProc end the message.
    if (fixedRowAlways_ && RowCount() == 1) return false;
    // A wheel increment below 1 falls back to the system's line count.
    const int increment = mouseActions_->WheelIncrement() < 1 ? int(lines) : mouseActions_->WheelIncrement();
    const int fixedRows = TBaseGrid::FixedRows();
    if (mouseActions_->WheelAction() == waScroll) {
        if (down && TopRow() < RowCount() - VisibleRowCount())
            SetTopRow(std::min(TopRow() + increment, RowCount() - VisibleRowCount()));
        // Scrolls up only when a whole increment fits above the fixed rows. With top row 3, one
        // fixed row and increment 3, 3 - 3 = 0 is below 1 and nothing moves.
        if (!down && TopRow() > fixedRows && TopRow() - increment >= fixedRows) SetTopRow(TopRow() - increment);
        message.Result = 1;
        return true;
    }
    // The upper bound leaves out fixed footers; std::max keeps the range from inverting when only
    // fixed rows remain.
    const int target = std::clamp(Row() + (down ? increment : -increment), fixedRows,
                                  std::max(fixedRows, RowCount() - fixedFooters_ - 1));
    SetCol(std::clamp(Col(), TBaseGrid::FixedCols(), ColCount() - 1));
    const int left = LeftCol();
    const int from = Row();
    // Painting is held over the moves and released by ResetPaintLock, then one Invalidate repaints
    // everything.
    SuppressPaint();
    SetRowEx(target);
    if (Row() != target && target != from) {
        // When the row could not land on the target, it tries halfway. From 5 toward 8,
        // nearbyint(1.5) rounds to 2, giving row 7; from 5 toward 2, -1.5 rounds to -2, giving row
        // 3.
        SetRowEx(from + int(std::nearbyint((target - from) / 2.0)));
        if (!down && TopRow() > fixedRows) SetTopRow(TopRow() - 1);
    }
    if (Options().Contains(goRowSelect) && navigation_->KeepHorizScroll()) SetLeftCol(left);
    ResetPaintLock();
    Invalidate();
    message.Result = 1;
    return true;
}

// With waScroll the window procedure has scrolled already.
bool TBavStringGrid::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    return BaseWheelStep(true, shift, mousePos);
}

bool TBavStringGrid::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    return BaseWheelStep(false, shift, mousePos);
}

bool TBavStringGrid::BaseWheelStep(bool down, TShiftState shift, TPoint mousePos) {
    // Returning false here leaves the base wheel handling undone, since WheelMessage has already
    // scrolled.
    if (mouseActions_->WheelAction() == waScroll) return false;
    auto step = [&] {
        return down ? TBaseGrid::DoMouseWheelDown(shift, mousePos) : TBaseGrid::DoMouseWheelUp(shift, mousePos);
    };
    // In row-select mode with KeepHorizScroll, the left column is put back after the base step, so
    // wheeling never scrolls sideways.
    if (Options().Contains(goRowSelect) && navigation_->KeepHorizScroll()) {
        const int left = LeftCol();
        SuppressPaint();
        const bool handled = step();
        SetLeftCol(left);
        ResetPaintLock();
        Invalidate();
        return handled;
    }
    if (!down && (Row() >= RowCount() || Col() >= ColCount())) return true;
    const bool editing = EditorMode();
    const bool handled = step();
    // The editor kept the focus through the move: the grid takes it back.
    if (editing && CanFocus()) SetFocus();
    return handled;
}

// ---- Panning ------------------------------------------------------------------------------------

void TBavStringGrid::StartPanning(TMessage& message) {
    panning_ = true;
    // The short casts keep signed client coordinates; DrawIntelliPanMarker and PanDirection
    // measure from this point.
    panOrigin_ = {short(LOWORD(message.LParam)), short(HIWORD(message.LParam))};
    // The cursor shown before panning is kept so StopPanning can restore it.
    cursorBeforePanning_ = ::SetCursor(LoadCursor(HInstance, std::uintptr_t(8000)));
    SetTimer(Handle(), kPanTimer, 10);
    // Mouse capture keeps the pan going when the pointer leaves the grid; the first button or key
    // ends it through WndProc.
    SetCapture(Handle());
    SetShowHint(false);
    DrawIntelliPanMarker();
}

void TBavStringGrid::DrawIntelliPanMarker() {
    // Indexed by the pan mode's value; ipNone never reaches the lookup.
    static const char* const markers[] = {"INTLI3", "INTLI2", "INTLI1"};
    if (intelliPan_ == ipNone || !HandleAllocated()) return;
    const HDC dc = GetDC(Handle());
    {
        TControlCanvas canvas;
        const CanvasOnDC lend(&canvas, dc);
        DrawTransparentResourceBitmap(&canvas, clWhite, Rect(panOrigin_.x, panOrigin_.y, panOrigin_.x + 32,
                                                              panOrigin_.y + 32),
                                      markers[int(intelliPan_)]);
    }
    ReleaseDC(Handle(), dc);
}

void TBavStringGrid::InvalidateIntelliPanMarker() {
    if (!HandleAllocated()) return;
    // The same 32 by 32 square the marker is drawn into.
    const RECT square = {panOrigin_.x, panOrigin_.y, panOrigin_.x + 32, panOrigin_.y + 32};
    InvalidateRect(Handle(), &square, FALSE);
}

void TBavStringGrid::StopPanning() {
    ReleaseCapture();
    KillTimer(Handle(), kPanTimer);
    ::SetCursor(cursorBeforePanning_);
    SetShowHint(true);
    panning_ = false;
    // Invalidating after the flag is cleared lets the next paint cover the marker.
    InvalidateIntelliPanMarker();
}

void TBavStringGrid::PanStep() {
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(Handle(), &cursor);
    // Example: with origin x 100, positions 94 and below step left, 95 to 105 do nothing, and 106
    // and above step right.
    int dx = PanDirection(cursor.x, panOrigin_.x);
    const int dy = intelliPan_ == ipHorizontal ? 0 : PanDirection(cursor.y, panOrigin_.y);
    if (intelliPan_ == ipVertical) dx = 0;
    // The module's pan cursors: 8000 none, then down, left, right, up and
    // the four diagonals.
    static const int cursors[3][3] = {{8006, 8004, 8005}, {8002, 8000, 8003}, {8008, 8001, 8007}};
    ::SetCursor(LoadCursor(HInstance, std::uintptr_t(cursors[dy + 1][dx + 1])));
    // Fixed footers and fixed right columns are never pan targets.
    const int lastRow = RowCount() - fixedFooters_ - 1, lastCol = ColCount() - fixedRightCols_ - 1;
    // std::max keeps the clamp range valid with no data rows. With 3 fixed rows and RowCount 3,
    // lastRow is 2 and the range becomes 3 to 3.
    const int row = std::clamp(Row(), TBaseGrid::FixedRows(), std::max(TBaseGrid::FixedRows(), lastRow));
    const int col = std::clamp(Col(), TBaseGrid::FixedCols(), std::max(TBaseGrid::FixedCols(), lastCol));
    const bool stepCol = (dx < 0 && col > TBaseGrid::FixedCols()) || (dx > 0 && col < lastCol);
    const bool stepRow = (dy < 0 && row > TBaseGrid::FixedRows()) || (dy > 0 && row < lastRow);
    // A step that scrolls moves the marker's background with the cells.
    if ((stepCol && (col + dx < LeftCol() || col + dx >= LeftCol() + VisibleColCount())) ||
        (stepRow && (row + dy < TopRow() || row + dy >= TopRow() + VisibleRowCount())))
        InvalidateIntelliPanMarker();
    if (stepCol) SetCol(col + dx);
    if (stepRow) SetRowEx(row + dy);
    // Pending paint runs now, before the marker is drawn again on top of the scrolled cells.
    UpdateWindow(Handle());
    DrawIntelliPanMarker();
}

// ---- The grid's timer ---------------------------------------------------------------------------

void TBavStringGrid::GridTimerTick() {
    ++timerTicks_;
    // ExpireGotoText is called on every tick, before hover and blink handling.
    ExpireGotoText();
    if (hovering_ && !ComponentState().Contains(csDesigning)) {
        POINT cursor{};
        GetCursorPos(&cursor);
        // Only a pointer directly over the grid's own window counts, not one over a window
        // covering it.
        if (WindowFromPoint(cursor) == Handle()) {
            ::ScreenToClient(Handle(), &cursor);
            const TGridCoord cell = MouseCoord(cursor.x, cursor.y);
            // Hovering over a fixed row or column moves neither the current cell nor the focus.
            if (cell.X >= TBaseGrid::FixedCols() && cell.Y >= TBaseGrid::FixedRows()) {
                SetCol(cell.X);
                SetRow(cell.Y);
                if (CanFocus()) SetFocus();
            }
        }
    }
    if (!enableBlink_) return;
    // The phase flips each tick whether or not any cell blinks.
    blinkPhase_ = !blinkPhase_;
    auto repaintBlinking = [this](int col, int row) {
        // Only cells whose displayed text contains "<BLI", in any case, are repainted.
        if (UpperCase(GetDisplayText(col, row)).find("<BLI") != AnsiString::npos) RepaintCell(col, row);
    };
    // One past the visible count, so a partly shown last row or column is included, but never past
    // the grid's end.
    const int lastRow = std::min(RowCount() - 1, TopRow() + VisibleRowCount());
    const int lastCol = std::min(ColCount() - 1, LeftCol() + VisibleColCount());
    for (int row = TopRow(); row <= lastRow; ++row)
        for (int col = LeftCol(); col <= lastCol; ++col) repaintBlinking(col, row);
    // The fixed rows and columns are scanned separately because they do not scroll; their shared
    // corner cells are never visited.
    for (int row = 0; row < TBaseGrid::FixedRows(); ++row)
        for (int col = LeftCol(); col <= lastCol; ++col) repaintBlinking(col, row);
    for (int col = 0; col < TBaseGrid::FixedCols(); ++col)
        for (int row = TopRow(); row <= lastRow; ++row) repaintBlinking(col, row);
}
