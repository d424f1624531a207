// The grid's in-place editing: when the editor shows, what it reads and
// commits, and TInplaceEdit itself (an "Edit" window of the platform owned by
// the grid).
#include "platform/rtl/valuerestorer.h"
#include "platform/win/commctrl.h"
#include "platform/ui/grids.h"
#include "platform/ui/gridcomposition.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"

// ---- the grid's side -----------------------------------------------------------

TInplaceEdit* TCustomGrid::CreateEditor() {
    return new TInplaceEdit(this);
}

bool TCustomGrid::CanEditAcceptKey(char) {
    return true;
}

bool TCustomGrid::CanEditModify() {
    return true;
}

bool TCustomGrid::CanEditShow() {
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && HandleAllocated() &&
           (editorMode_ || options_.Contains(goAlwaysShowEditor));
}

int TCustomGrid::GetEditLimit() {
    return 0;
}

AnsiString TCustomGrid::GetEditMask(int, int) {
    return {};
}

void TCustomGrid::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == inplaceEditor_) {
        inplaceEditor_ = nullptr;
        editorMode_ = false;
    }
}

// Ending the editor mode leaves the edited cell as a move does: where the
// cell refuses to be left, the editor stays open over it.
void TCustomGrid::SetEditorMode(bool value) {
    if (value)
        ShowEditor();
    else if (LeaveEditedCell())
        HideEditor();
}

// A current cell the scroll bars or the wheel took out of view comes back
// into it first: the editor opens over it and takes what is typed, where
// hidden beside the view it would drop every key.
void TCustomGrid::ShowEditor() {
    editorMode_ = true;
    if (CanEditShow())
        ClampInView(current_);
    UpdateEdit();
}

// The character that opens the editor replaces the cell's text; the edit
// control itself joins a lead byte with the trail byte that follows in the
// queue. The characters after it that still reach the grid (the rest of an
// input method's commit, queued to the grid before the editor had the
// focus) go on in the editor it opened: emptied again, only the last
// character of 屏幕碎了 would stay.
void TCustomGrid::ShowEditorChar(char ch) {
    const bool opened =
        editorMode_ && inplaceEditor_ && inplaceEditor_->Visible() && inplaceEditor_->cellShown_ == current_;
    ShowEditor();
    // A grid that refused to show its editor keeps the character from it.
    if (inplaceEditor_ && inplaceEditor_->HandleAllocated() && inplaceEditor_->Visible()) {
        if (!opened) inplaceEditor_->SetEditText({});
        SendMessage(inplaceEditor_->Handle(), WM_CHAR, static_cast<unsigned char>(ch), 0);
    }
}

void TCustomGrid::HideEditor() {
    CloseEditor(true);
}

void TCustomGrid::CloseEditor(bool commit) {
    const bool wasShowing = inplaceEditor_ && inplaceEditor_->Visible();
    editorMode_ = false;
    if (!wasShowing)
        return;
    // The text belongs to the cell the editor was showing, which a move with
    // the editor kept shown has already left; so does what is composed in it.
    if (commit) {
        CompleteComposition(inplaceEditor_);
        SetEditText(inplaceEditor_->cellShown_.X, inplaceEditor_->cellShown_.Y, inplaceEditor_->EditText());
    }
    const bool hadFocus = inplaceEditor_->Focused();
    inplaceEditor_->Hide();
    if (hadFocus && CanFocus())
        SetFocus();
    InvalidateCell(current_.X, current_.Y);
}

// The cell has followed every change typed (Change), so it gets its text
// back as well as the editor.
void TCustomGrid::RevertEditor() {
    const AnsiString original = inplaceEditor_->loadedText_;
    inplaceEditor_->ShowText(original);
    SetEditText(inplaceEditor_->cellShown_.X, inplaceEditor_->cellShown_.Y, original);
    if (!options_.Contains(goAlwaysShowEditor))
        CloseEditor(false);
}

// The editor on screen reads its cell again and goes where the current cell
// is now: a move that kept it shown (goAlwaysShowEditor) or new column
// widths leave it over a cell it no longer edits.
void TCustomGrid::InvalidateEditor() {
    if (!inplaceEditor_ || !inplaceEditor_->Visible())
        return;
    const bool inPlace = inplaceEditor_->cellShown_ == current_;
    UpdateEdit();
    if (inPlace && inplaceEditor_ && inplaceEditor_->Visible())
        inplaceEditor_->UpdateContents();
}

void TCustomGrid::UpdateEdit() {
    if (!CanEditShow()) {
        if (inplaceEditor_ && inplaceEditor_->Visible())
            HideEditor();
        return;
    }
    if (!inplaceEditor_) {
        inplaceEditor_ = CreateEditor();
        inplaceEditor_->FreeNotification(this);
        inplaceEditor_->grid_ = this;
        inplaceEditor_->SetParent(this);
    }
    const TGridCoord cell = current_;
    const bool moved = inplaceEditor_->cellShown_ != cell;
    const bool open = !moved && inplaceEditor_->Visible();
    if (!open) {
        inplaceEditor_->cellShown_ = cell;
        inplaceEditor_->UpdateContents();
    }
    const bool hadFocus = Focused() || inplaceEditor_->Focused();
    // A cell out of view hides the editor (its rectangle is empty), and a
    // hidden window takes no focus: the grid keeps it then. An editor open
    // over a cell the view scrolled away (new widths, heights or a new size
    // of the grid leave it out of view still) stays open beside the view,
    // as scrolling leaves it: hidden, what is typed next would start the
    // edit afresh over the text typed.
    const TRect rect = CellRect(cell.X, cell.Y);
    if (open && IsRectEmpty(&rect) && ColWidths(cell.X) > 0 && RowHeights(cell.Y) > 0)
        inplaceEditor_->MoveOutOfSight();
    else
        inplaceEditor_->Move(rect);
    if (!hadFocus)
        return;
    if (inplaceEditor_->Visible())
        inplaceEditor_->SetFocus();
    else if (!Focused() && CanFocus())
        SetFocus();
}

// ---- TInplaceEdit --------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* owner) : TCustomMaskEdit(owner) {
    SetTabStop(false);
    SetVisible(false);
    SetBorderStyle(bsNone);
}

void TInplaceEdit::CreateParams(TCreateParams& params) {
    TCustomMaskEdit::CreateParams(params);
    params.Style |= ES_LEFT | ES_AUTOHSCROLL | ES_MULTILINE;
}

void TInplaceEdit::Deselect() {
    if (HandleAllocated())
        SendMessage(Handle(), EM_SETSEL, 0x7FFFFFFF, -1);
}

void TInplaceEdit::UpdateContents() {
    if (!grid_)
        return;
    // What is composed in the editor (or on the cell) is typed into it
    // before its cell's text is read anew: the cell it was composed for
    // gets it, as a typed edit.
    CompleteGridComposition(grid_);
    const int col = grid_->Col();
    const int row = grid_->Row();
    // The cell's own text coming in is no edit of it (a new mask formatting
    // the previous cell's text least of all).
    const ValueRestorer updating(updating_, true);
    SetMaxLength(grid_->GetEditLimit());
    SetEditMask(grid_->GetEditMask(col, row));
    loadedText_ = grid_->GetEditText(col, row);
    ShowText(loadedText_);
}

void TInplaceEdit::ShowText(const AnsiString& text) {
    const ValueRestorer updating(updating_, true);
    SetEditText(text);
    SelectAll();
}

void TInplaceEdit::Move(const TRect& rect) {
    outOfSight_ = false;
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    BoundsChanged();
    SetVisible(!IsRectEmpty(&rect));
}

// Left where its cell was, the edit would cover another cell and take the
// click meant for it; hidden, it would lose the focus and what is typed
// next would start the edit afresh. Beside the view nothing is covered.
void TInplaceEdit::MoveOutOfSight() {
    outOfSight_ = true;
    SetBounds(-Width() - 1, -Height() - 1, Width(), Height());
}

// The grid takes the focus before its editor hides: a focused control that
// hides hands the focus on to the next control of the form, and the grid
// would be left (its exit handling run) by a mere move between its cells.
void TInplaceEdit::Hide() {
    if (grid_ && Focused() && grid_->CanFocus()) grid_->SetFocus();
    SetVisible(false);
}

void TInplaceEdit::BoundsChanged() {
    if (!HandleAllocated())
        return;
    RECT r{2, 2, Width() - 2, Height()};
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
    SendMessage(Handle(), EM_SCROLLCARET, 0, 0);
}

// What is typed goes into the cell the editor shows, wherever the current
// cell has gone since.
void TInplaceEdit::Change() {
    TCustomMaskEdit::Change();
    if (grid_ && !updating_)
        grid_->SetEditText(cellShown_.X, cellShown_.Y, EditText());
}

void TInplaceEdit::KeyDown(Word& key, TShiftState shift) {
    if (grid_ && key != 0 && PassesFirst(key, shift)) {
        grid_->KeyDown(key, shift);
        key = 0;
        return;
    }
    // The edit control deletes, cuts and pastes on these keys by itself:
    // the cell must agree to change first, as for a typed character.
    const bool changesText = (key == VK_DELETE && !shift.Contains(ssCtrl)) ||
                             (key == VK_INSERT && shift == TShiftState{ssShift});
    if (changesText)
        BringCellIntoView();
    if (grid_ && changesText && !grid_->CanEditModify()) {
        key = 0;
        return;
    }
    TCustomMaskEdit::KeyDown(key, shift);
    if (!grid_ || key == 0)
        return;
    // Keys that leave the text go to the grid; Home/End and Left/Right at
    // the ends of the text. Alone, they move the caret in an editor opened
    // for one cell, whose text they never leave; an editor always shown
    // gives them to the grid.
    DWORD selStart = 0, selEnd = 0;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    const auto length = static_cast<DWORD>(GetWindowTextLength(Handle()));
    const bool moves = grid_->Options().Contains(goAlwaysShowEditor) || !shift.Empty();
    bool toGrid = false;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE: toGrid = true; break;
    case VK_TAB: toGrid = grid_->Options().Contains(goTabs); break;
    case VK_LEFT:
    case VK_HOME: toGrid = moves && selStart == 0 && selEnd == 0; break;
    case VK_RIGHT:
    case VK_END: toGrid = moves && selStart == length && selEnd == length; break;
    default: break;
    }
    if (toGrid) {
        grid_->KeyDown(key, shift);
        key = 0;
    }
}

// Keys the grid takes before the edit control or the mask could act on
// them: Insert and Ctrl+Delete (records), and with the editor always shown
// Ctrl+Home, Ctrl+End, Ctrl+Left and Ctrl+Right, which an editor opened for
// one cell keeps for moving in its text.
bool TInplaceEdit::PassesFirst(Word key, TShiftState shift) const {
    if (!shift.Contains(ssCtrl))
        return key == VK_INSERT && shift.Empty();
    switch (key) {
    case VK_DELETE: return true;
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT: return grid_->Options().Contains(goAlwaysShowEditor);
    default: return false;
    }
}

// The grid answers for Return and for keys it does not accept before the
// mask gets the key; Backspace, Ctrl+V, Ctrl+X and Ctrl+Z change the text as
// typing does.
void TInplaceEdit::KeyPress(char& key) {
    if (grid_ && key == '\r') {
        // An editor always shown keeps what was typed until the cell is left.
        if (grid_->Options().Contains(goAlwaysShowEditor))
            SelectAll();
        else
            grid_->HideEditor();
        key = 0;
        return;
    }
    // Tab moves to another cell; its character, which follows the key,
    // would land in the cell moved to.
    if (grid_ && key == '\t') {
        key = 0;
        return;
    }
    const auto code = static_cast<unsigned char>(key);
    const bool changesText = code >= ' ' || code == '\b' || code == 0x16 || code == 0x18 || code == 0x1A;
    if (changesText)
        BringCellIntoView();
    if (grid_ && changesText && ((code >= ' ' && !grid_->CanEditAcceptKey(key)) || !grid_->CanEditModify())) {
        key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(key);
}

// Paste, cut, clear and undo sent as messages (an Edit menu's commands)
// change the text as typing does: the cell must agree first.
void TInplaceEdit::WMChangeText(TMessage& Message) {
    BringCellIntoView();
    if (grid_ && !grid_->CanEditModify())
        return;
    TCustomMaskEdit::Dispatch(Message);
}

void TInplaceEdit::BringCellIntoView() {
    if (grid_ && outOfSight_)
        grid_->ClampInView(cellShown_);
}

void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
    TCustomMaskEdit::Dispatch(Message);
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (grid_ && grid_->Options().Contains(goTabs))
        Message.Result |= DLGC_WANTTAB;
}
