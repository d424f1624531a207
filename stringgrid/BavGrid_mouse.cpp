// The string grid's mouse buttons: what a left press does before and after
// the platform's own press (cell events, node glyphs, buttons and check
// boxes in cells, direct editing), the release of a pressed cell button,
// the double click and the right button.
#include <algorithm>
#include <utility>

#include "platform/rtl/valuerestorer.h"
#include "platform/ui/graphics.h"
#include "platform/win/commctrl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavGridGraphic.h"
#include "stringgrid/BavUtil.h"

namespace {

bool Held(int vk) { return GetKeyState(vk) < 0; }

TShiftState HeldShift() {
    TShiftState shift;
    if (Held(VK_SHIFT)) shift.Include(ssShift);
    if (Held(VK_CONTROL)) shift.Include(ssCtrl);
    if (Held(VK_MENU)) shift.Include(ssAlt);
    return shift;
}

}  // namespace

void TBavStringGrid::WMLButtonDown(TMessage& message) {
    if (LeftButtonDown(message)) {
        message.Result = 0;
        return;
    }
    const TGridCoord before{Col(), Row()};
    OrdinaryPress(message);
    AfterLeftButtonDown(short(LOWORD(message.LParam)), short(HIWORD(message.LParam)), before);
}

void TBavStringGrid::WMLButtonUp(TMessage& message) {
    if (LeftButtonUp(message)) {
        message.Result = 0;
        return;
    }
    TBaseGrid::WndProc(message);
    EndGripResize();
    HeaderReleaseSort(short(LOWORD(message.LParam)), short(HIWORD(message.LParam)),
                      (message.WParam & MK_SHIFT) ? TShiftState{ssShift} : TShiftState{},
                      std::exchange(movedOrSized_, false));
}

void TBavStringGrid::WMLButtonDblClk(TMessage& message) {
    const int x = short(LOWORD(message.LParam)), y = short(HIWORD(message.LParam));
    if (HeaderEdgeDoubleClick(x, y)) return;
    // The second press of a double click on a cell's control is the
    // control's, as the first was: the platform's press, which would move
    // the current cell, start a range left running after the release or
    // open the editor of the current cell, does not run for it. The double
    // click is still told.
    const TGridCoord pressed = MouseCoord(x, y);
    const TGridCoord cell = pressed.X >= 0 && pressed.Y >= 0 ? GetBaseCell(pressed.X, pressed.Y) : pressed;
    if (cell.X >= 0 && cell.Y >= 0 && PressWorksControl(cell.X, cell.Y, x, y)) {
        if (ControlStyle().Contains(csDoubleClicks)) DblClick();
    } else {
        TBaseGrid::WndProc(message);
    }
    DoubleClick(x, y);
}

bool TBavStringGrid::RadioTakesPress(int col, int row) {
    int index = 0;
    return IsRadioCell(RealColIndex(col), row, index) && (IsEditableCell(col, row) || controlLook_->RadioAlwaysActive());
}

// The face of an area's button is drawn over the whole area, so a point on
// any of its cells can lie on it.
bool TBavStringGrid::OnButtonFace(int col, int row, int x, int y) {
    const TGridCoord base = GetBaseCell(col, row);
    if (!IsButtonCell(RealColIndex(base.X), base.Y)) return false;
    const TRect face = GetCellGraphicRect(base.X, base.Y);
    return PtInRect(&face, POINT{x, y});
}

bool TBavStringGrid::CheckBoxTakesPress(int col, int row, int x, int y) {
    bool editable = Options().Contains(goEditing) || mouseActions_->RangeSelectAndEdit();
    CanEditCellHook(RealColIndex(col), row, editable);
    return (editable || controlLook_->CheckAlwaysActive()) && IsCheckBoxHit(col, row, x, y);
}

bool TBavStringGrid::PressWorksControl(int col, int row, int x, int y) {
    return RadioTakesPress(col, row) || OnButtonFace(col, row, x, y) || CheckBoxTakesPress(col, row, x, y);
}

void TBavStringGrid::FireClickCell(int row, int col) {
    if (onClickCell_) onClickCell_(this, row, col);
}

// A press more than 3 pixels inside the cell's left and right edges, or any
// press when columns do not size.
bool TBavStringGrid::InsideSizingEdges(int col, int row, int x) {
    const TRect r = MergedCellRect(col, row);
    return (x > r.left + 3 && x < r.right - 3) || !Options().Contains(goColSizing);
}

bool TBavStringGrid::LeftButtonDown(TMessage& message) {
    leftButtonDown_ = true;
    if (GripPress(message)) return true;
    const int x = short(LOWORD(message.LParam)), y = short(HIWORD(message.LParam));
    const TGridCoord pressed = MouseCoord(x, y);
    if (pressed.X >= 0 && pressed.Y >= 0 && onCanClickCell_) {
        bool allow = true;
        onCanClickCell_(this, pressed.Y, pressed.X, allow);
        if (!allow) return true;
    }
    pressedButton_ = {-1, -1};
    dragArmed_ = rangeSelectPending_ = false;
    mouseDownPoint_ = TPoint(x, y);
    pressLeftCol_ = LeftCol();
    movedOrSized_ = false;
    if (pressed.X < 0 || pressed.Y < 0) {
        HideCellEditor();
        return fixedRowAlways_;
    }
    if (StartFixedSizing(x, y)) return true;
    const TGridCoord cell = GetBaseCell(pressed.X, pressed.Y);
    const int col = cell.X, row = cell.Y;
    const int fixedCols = TBaseGrid::FixedCols(), fixedRows = TBaseGrid::FixedRows();
    const bool header = row < fixedRows || (col < fixedCols && row >= fixedRows);
    bool hookFixed = false;
    IsFixedCellHook(RealColIndex(col), row, hookFixed);
    hookFixed = hookFixed && !header;
    if (header || hookFixed) {
        HideCellEditor();
        PressFixedCell(col, row);
    }
    const int realCol = RealColIndex(col);
    caretPositionPending_ = mouseActions_->CaretPositioning();
    if (NodeGlyphPress(col, row, x)) return true;
    if (RadioTakesPress(col, row)) {
        HideCellEditor();
        const TRect r = MergedCellRect(col, row);
        RadioClick(realCol, row, y - r.top, x - r.left);
        return true;
    }
    // A press in the node column off a glyph starts nothing there, yet it
    // reaches its row: the row's first navigable cell becomes current, as
    // SelectCell makes it for any road to the node column, so that a key
    // pressed next acts on the row clicked.
    if (col == 0 && row >= fixedRows && HasNodes() && !mouseActions_->RowSelect()) {
        if (!Options().Contains(goRowSelect)) MoveColRow(0, row, true, true);
        return true;
    }
    if (ArmOleDrag(col, row, x)) return true;
    if (IsButtonCell(realCol, row)) {
        HideCellEditor();
        SelectCell(col, row);
        if (OnButtonFace(col, row, x, y)) {
            SetGraphicBoolean(realCol, row, true);
            pressedButton_ = {realCol, row};
            SetCapture(Handle());
            FireClickCell(row, col);
            return true;
        }
    }
    DisjunctSelectPress(col, row);
    if (row >= fixedRows && col >= fixedCols && HTMLCellPress(col, row, POINT{x, y})) return true;
    HeaderSelectPress(col, row, Held(VK_SHIFT));
    if (CheckBoxTakesPress(col, row, x, y)) {
        HideCellEditor();
        if (!FocusForPress()) return true;
        ToggleCheckBox(realCol, row, true);
        if (showModified_->Enabled()) {
            SetRowModified(row, true);
            RepaintCell(0, row);
        }
        bool state = false;
        GetCheckBoxState(realCol, row, state);
        if (!navigation_->AlwaysEdit() && row >= fixedRows && col >= fixedCols) MoveColRow(col, row, true, true);
        if (onCheckBoxClick_) onCheckBoxClick_(this, realCol, row, state);
        if (row < fixedRows && mouseActions_->CheckAllCheck()) {
            if (state)
                CheckAll(realCol);
            else
                UnCheckAll(realCol);
        }
        if (OnMouseDown()) OnMouseDown()(this, mbLeft, HeldShift(), x, y);
        Click();
        return true;
    }
    const bool dataCell = row >= fixedRows && col >= fixedCols;
    if (dataCell && mouseActions_->DirectEdit() && IsEditableCell(col, row)) {
        HideEditor();
        if (!FocusForPress()) return true;
    }
    RangeSelectPress(col, row, x, y, header || hookFixed);
    if (hookFixed) {
        FireClickCell(row, col);
        return true;
    }
    return false;
}

void TBavStringGrid::AfterLeftButtonDown(int x, int y, TGridCoord before) {
    const TGridCoord pressed = MouseCoord(x, y);
    if (pressed.X < 0 || pressed.Y < 0) return;
    const TGridCoord cell = GetBaseCell(pressed.X, pressed.Y);
    const bool inside = InsideSizingEdges(cell.X, cell.Y, x);
    if (inside) FireClickCell(cell.Y, cell.X);
    if (cell != pressed) PressOnArea(cell, before);
    if (onCellValidate_) SaveEditStart(Col(), Row());
    if (!InsideCellEdges(cell.X, cell.Y, x)) return;
    const bool dataCell = cell.Y >= TBaseGrid::FixedRows() && cell.X >= TBaseGrid::FixedCols();
    if (dataCell && mouseActions_->DirectEdit() && IsEditableCell(cell.X, cell.Y) &&
        !HasCellControl(RealColIndex(cell.X), cell.Y)) {
        if (Col() != cell.X || Row() != cell.Y) MoveColRow(cell.X, cell.Y, true, true);
        SaveEditStart(Col(), Row());
        ShowEditor();
    }
    if (std::exchange(rangeSelectPending_, false)) SetGridState(gsSelecting);
}

// An area is one cell to the user: pressed anywhere, its top-left cell,
// which holds its text and its focus frame, becomes the current cell and
// the selection (the rows marked at the release are its rows), and a press
// on the area already current edits it, as on any current cell.
void TBavStringGrid::PressOnArea(TGridCoord base, TGridCoord before) {
    bool fixed = false;
    IsFixedCellHook(RealColIndex(base.X), base.Y, fixed);
    if (fixed || base.X < TBaseGrid::FixedCols() || base.Y < TBaseGrid::FixedRows() || Options().Contains(goRowSelect))
        return;
    bool allow = true;
    if (OnSelectCell()) OnSelectCell()(this, base.X, base.Y, allow);
    if (!allow) return;
    // With Shift the range drawn keeps the cell it started from and ends
    // at the area, as an arrow's step onto it does.
    if (Held(VK_SHIFT))
        MoveColRow(base.X, base.Y, false, false);
    else
        SetSelection({base.X, base.Y, base.X, base.Y});
    if (before == base && IsEditableCell(base.X, base.Y) && !HasCellControl(RealColIndex(base.X), base.Y))
        ShowCellEditor();
}

bool TBavStringGrid::LeftButtonUp(TMessage& message) {
    const int x = short(LOWORD(message.LParam)), y = short(HIWORD(message.LParam));
    cursorKind_ = TCursorKind::None;
    leftButtonDown_ = plainDrag_ = false;
    ReleaseHTMLButton();
    selectAnchor_ = -1;
    HideMoveArrows();
    HideSizeHint();
    if (EndFixedSizing(x, y)) return true;
    ReleaseFixedCell();
    const TGridCoord released = MouseCoord(x, y);
    const bool onCell = released.X >= 0 && released.Y >= 0;
    if (pressedButton_.X >= 0) {
        const TGridCoord button = pressedButton_;
        pressedButton_ = {-1, -1};
        if (GetCapture() == Handle()) ReleaseCapture();
        SetGraphicBoolean(button.X, button.Y, false);
        if (onCell) {
            bool allowed = Options().Contains(goEditing);
            if (!controlLook_->NoDisabledButtonLook()) CanEditCellHook(RealColIndex(released.X), released.Y, allowed);
            if ((allowed || controlLook_->NoDisabledButtonLook()) && onButtonClick_)
                onButtonClick_(this, button.X, button.Y);
        }
    }
    // A release on a cell's button is the button's alone: the row marks,
    // a drag and the platform's release are not its business.
    if (onCell && OnButtonFace(released.X, released.Y, x, y)) return true;
    if (ArmedDragRelease(x, y)) return true;
    DisjunctSelectRelease(x, y);
    if (EndEnhancedMove()) movedOrSized_ = true;
    return false;
}

void TBavStringGrid::DoubleClick(int x, int y) {
    TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0 || cell.Y < 0) {
        // Past the cells: the header of the last column, when it is one.
        if (fixedRowAlways_) return;
        cell = {ColCount() - 1, 0};
    }
    if (onDblClickCell_) onDblClickCell_(this, cell.Y, cell.X);
    if (mouseActions_->RangeSelectAndEdit() && IsEditableCell(cell.X, cell.Y)) {
        SwitchEditing(true);
        const TRect base = MergedCellRect(cell.X, cell.Y);
        MouseDown(mbLeft, TShiftState(), base.left + 4, base.top + 4);
        // The platform's press closes the editor even on the current cell,
        // so the press that was to edit the cell opens it here.
        if (!EditorMode() && GetBaseCell(cell.X, cell.Y) == TGridCoord{Col(), Row()}) ShowCellEditor();
    }
    if (FixedCellEdits(fceDblClick, cell.X, cell.Y)) EditFixedCell(cell.X, cell.Y);
}

void TBavStringGrid::RightButtonDown(int x, int y) {
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0 || cell.Y < 0) return;
    bool fixed = false;
    IsFixedCellHook(RealColIndex(cell.X), cell.Y, fixed);
    if (mouseActions_->SelectOnRightClick() && !fixed) {
        const bool selected = IsCellSelected(cell.X, cell.Y);
        if (!selected) {
            const TGridCoord base = GetBaseCell(cell.X, cell.Y);
            const int leftCol = LeftCol();
            TGridUpdateLock lock(this);
            MoveColRow(base.X, base.Y, true, true);
            if (navigation_->KeepHorizScroll()) SetLeftCol(leftCol);
        }
        // With several rows selected and a popup menu, a click on one of
        // them leaves them selected for the menu to act on.
        if (mouseActions_->DisjunctRowSelect()) {
            const TDisplayRow row(cell.Y);
            if (GetKeyState(VK_CONTROL) < 0) {
                MarkRow(row, !IsRowMarked(row));
            } else if (RowSelectCount() < 2 || !PopupMenu() || !selected) {
                ClearRowSelect();
                MarkRow(row, true);
            }
        }
    }
    if (onRightClickCell_) onRightClickCell_(this, cell.Y, cell.X);
    // A left click on a link opens it, so the right button edits it.
    if (urlShow_ && urlEdit_ && IsURLText(GetDisplayText(cell.X, cell.Y))) {
        if (Col() != cell.X || Row() != cell.Y) MoveColRow(cell.X, cell.Y, true, true);
        ShowCellEditor();
    }
}

void TBavStringGrid::RadioClick(int col, int row, int dy, int dx) {
    TCellGraphic* graphic = GetCellGraphic(col, row);
    auto* items = graphic ? dynamic_cast<TStrings*>(graphic->CellContent()) : nullptr;
    if (!items) return;
    const TGridCoord base = GetBaseCell(col, row);
    const int displayCol = DisplayColIndex(base.X);
    bool fixed = false;
    IsFixedCellHook(base.X, base.Y, fixed);
    if (!fixed) MoveColRow(displayCol, base.Y, true, true);
    // Items measure as they are painted: with the cell's font.
    TBitmap measure;
    TCanvas* canvas = measure.Canvas();
    TColor colorTo = clNone;
    TCellGradientDirection direction{};
    canvas->Font()->Assign(Font());
    GetCellColor(displayCol, base.Y, TGridDrawState(), canvas->Brush(), canvas->Font(), colorTo, direction, false,
                 false, true);
    const int size = controlLook_->ControlStyle() > csFlat ? 16 : controlLook_->RadioSize();
    const bool sideBySide = graphic->CellBoolean();
    const int offset = sideBySide ? dx : dy;
    int start = 0;
    for (int i = 0; i < items->Count(); ++i) {
        const int extent = sideBySide ? canvas->TextWidth(items->Strings(i)) + size
                                      : std::max(size, canvas->TextHeight("gh"));
        if (offset > start && offset < start + extent) {
            // The item clicked is the cell's value, as a step by Space makes
            // it: sorts, filters, copies and saves read the text, which kept
            // the item chosen before while the group showed the new one.
            if (graphic->CellIndex() >= 0) graphic->SetCellIndex(i);
            SetCellText(base.X, base.Y, items->Strings(i));
            RepaintCell(displayCol, base.Y);
            if (onRadioClick_) onRadioClick_(this, displayCol, base.Y, i);
            return;
        }
        start += extent;
    }
}

int TBavStringGrid::TakePendingCaret(TWinControl* editor, HWND edit) {
    if (!caretPositionPending_ || !editor->HandleAllocated()) return -1;
    POINT mouse;
    GetCursorPos(&mouse);
    POINT inEditor = mouse;
    ::ScreenToClient(editor->Handle(), &inEditor);
    if (inEditor.x < 0 || inEditor.y < 0 || inEditor.x > editor->Width() || inEditor.y > editor->Height()) return -1;
    POINT inEdit = mouse;
    ::ScreenToClient(edit, &inEdit);
    const LRESULT at = SendMessage(edit, EM_CHARFROMPOS, 0, MAKELPARAM(inEdit.x, inEdit.y));
    if (at == -1) return -1;
    caretPositionPending_ = false;
    return LOWORD(at);
}
