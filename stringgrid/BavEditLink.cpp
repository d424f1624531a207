// The edit link's protocol with the grid (opening, keys, focus, commit and
// the pop-up form), the overlay edit of fixed cells and the wide cell text
// the Unicode editors read and write.
#include "stringgrid/BavEditLink.h"

#include <utility>

#include "platform/rtl/valuerestorer.h"
#include "platform/win/msgqueue.h"
#include "stringgrid/BavOptions.h"
#include "stringgrid/BavUtil.h"

TEditLink::TEditLink(TComponent* owner) : TComponent(owner) {}

// popupForm_ is nullptr once the form is gone (see Notification), so the delete then does nothing.
TEditLink::~TEditLink() { delete popupForm_; }

// The form belongs to the application, which may free it first.
void TEditLink::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == popupForm_) popupForm_ = nullptr;
}

void TEditLink::Published(TPublished<TEditLink>& p) {
    p.Property("EditStyle", &TEditLink::EditStyle, &TEditLink::SetEditStyle).Default(esInplace);
    p.Property("PopupWidth", &TEditLink::PopupWidth, &TEditLink::SetPopupWidth).Default(0);
    p.Property("PopupHeight", &TEditLink::PopupHeight, &TEditLink::SetPopupHeight).Default(0);
    // -1 for PopupLeft or PopupTop places the form at the cell's top-left instead; see
    // OpenPopupForm.
    p.Property("PopupLeft", &TEditLink::PopupLeft, &TEditLink::SetPopupLeft).Default(-1);
    p.Property("PopupTop", &TEditLink::PopupTop, &TEditLink::SetPopupTop).Default(-1);
    p.Property("AutoPopupWidth", &TEditLink::AutoPopupWidth, &TEditLink::SetAutoPopupWidth).Default(false);
    p.Property("WantKeyLeftRight", &TEditLink::WantKeyLeftRight, &TEditLink::SetWantKeyLeftRight).Default(false);
    p.Property("WantKeyUpDown", &TEditLink::WantKeyUpDown, &TEditLink::SetWantKeyUpDown).Default(false);
    p.Property("WantKeyHomeEnd", &TEditLink::WantKeyHomeEnd, &TEditLink::SetWantKeyHomeEnd).Default(false);
    p.Property("WantKeyPriorNext", &TEditLink::WantKeyPriorNext, &TEditLink::SetWantKeyPriorNext).Default(false);
    p.Property("WantKeyReturn", &TEditLink::WantKeyReturn, &TEditLink::SetWantKeyReturn).Default(false);
    p.Property("WantKeyEscape", &TEditLink::WantKeyEscape, &TEditLink::SetWantKeyEscape).Default(false);
    p.Property("Tag", &TEditLink::Tag, &TEditLink::SetTag).Default(0);
}

// ---- Opening and reading back ----------------------------------------------------------------

void TEditLink::OpenPopupForm(const TRect& cell) {
    // The width is taken from the cell on each opening, overwriting any PopupWidth set.
    if (autoPopupWidth_) popupWidth_ = cell.right - cell.left;
    // The form is made once and reused; ClosePopupForm only hides it.
    if (!popupForm_) {
        popupForm_ = TForm::Create(Application, 0);
        popupForm_->FreeNotification(this);
        // Another component may already be the application's "gridform"
        // (another link's form): it is left alone and this form goes unnamed.
        if (!Application->FindComponent("gridform")) popupForm_->SetName("gridform");
        popupForm_->SetBorderStyle(bsNone);
        popupForm_->SetOnDeactivate([this](TObject* sender) { PopupDeactivate(sender); });
    }
    POINT at{popupLeft_, popupTop_};
    // If either coordinate is -1, both come from the cell, converted from grid client to screen
    // coordinates.
    if (popupLeft_ == -1 || popupTop_ == -1) {
        at = {cell.left, cell.top};
        ClientToScreen(grid_->Handle(), &at);
    }
    popupForm_->SetBounds(at.x, at.y, popupWidth_, popupHeight_);
    popupForm_->Show();
    CreateEditor(popupForm_);
}

// The order matters. The look and properties are set before OnGetEditorProp, so the event can
// override them. The value is loaded after the event. The typed character is posted after focus,
// so it reaches the editor through its normal key path.
void TEditLink::Open(TBavStringGrid* grid, int col, int row, char typed) {
    grid_ = grid;
    editCell_ = {col, row};
    const TRect cell = grid->MergedCellRect(col, row);
    if (editStyle_ == esPopup)
        OpenPopupForm(cell);
    else
        CreateEditor(grid);
    // A popup editor fills its form from (0,0); an in-place one covers the merged cell rectangle.
    SetEditorRect(editStyle_ == esPopup ? TRect(0, 0, popupWidth_, popupHeight_) : cell);
    SetEditorVisible(true);
    TBrush brush;
    TFont font;
    grid->GetEditorLook(col, row, &brush, &font);
    SetEditorLook(brush.Color(), &font);
    SetEditorProperties();
    if (grid->OnGetEditorProp()) grid->OnGetEditorProp()(grid, col, row, this);
    Reload();
    SetEditorFocus(true);
    // Byte() keeps a character above 127 from being sign-extended into WPARAM.
    if (typed && GetEditControl()) PostMessage(GetEditControl()->Handle(), WM_CHAR, WPARAM(Byte(typed)), 0);
    grid->currentEditorControl_ = GetEditControl();
}

void TEditLink::Reload() {
    SetEditorValue(grid_->GetEditText(editCell_.X, editCell_.Y));
    // openedValue_ is read back from the editor, not taken from the grid. Any reformatting by the
    // editor is therefore not mistaken for a user change on commit.
    openedValue_ = GetEditorValue();
}

void TEditLink::ReadBack() {
    CommitChangedValue();
    // A popup editor is left visible; its form is hidden by ClosePopupForm.
    if (editStyle_ != esPopup) SetEditorVisible(false);
    HideEditorControl();
}

// ---- The control -----------------------------------------------------------------------------

void TEditLink::SetEditorFocus(bool value) {
    TWinControl* control = GetEditControl();
    if (!control) return;
    if (value) {
        if (!control->Visible()) control->SetVisible(true);
        // This re-enables a control that EditKeyDown disabled on leaving.
        if (!control->Enabled()) control->SetEnabled(true);
    }
    // The grid holds one saved window procedure. The previous hook is undone first, then this
    // control's procedure is saved and its messages are routed through the grid's
    // EditLinkWindowProc.
    if (hookedControl_ != control) {
        HideEditorControl();
        hookedControl_ = control;
        grid_->editLinkProc_ = control->WindowProc();
        control->SetWindowProc([grid = grid_](TMessage& message) { grid->EditLinkWindowProc(message); });
    }
    if (value)
        control->SetFocus();
    else
        grid_->SetFocus();
}

// The width and height shrink by the grid line width. For example, a cell from 0 to 80 with line
// width 1 gives an editor 79 wide.
void TEditLink::SetEditorRect(TRect r) {
    if (TWinControl* control = GetEditControl())
        control->SetBounds(r.left, r.top, r.right - r.left - grid_->GridLineWidth(),
                           r.bottom - r.top - grid_->GridLineWidth());
}

void TEditLink::SetEditorVisible(bool value) {
    if (TWinControl* control = GetEditControl()) control->SetVisible(value);
}

void TEditLink::HideEditorControl() {
    if (hookedControl_) {
        // The saved procedure is put back. ShowWindow then hides the window directly, only when a
        // handle exists.
        hookedControl_->SetWindowProc(std::move(grid_->editLinkProc_));
        if (hookedControl_->HandleAllocated()) ShowWindow(hookedControl_->Handle(), SW_HIDE);
    }
    hookedControl_ = nullptr;
}

void TEditLink::CommitEditorValue(const AnsiString& value) {
    // The value goes to the grid's current cell, with the display column mapped to the real one.
    grid_->CommitCellText(grid_->RealColIndex(grid_->Col()), grid_->Row(), value);
}

void TEditLink::CommitChangedValue() {
    const AnsiString value = GetEditorValue();
    // An unchanged value is not committed.
    if (value != openedValue_) CommitEditorValue(value);
}

bool TEditLink::Editing() const {
    // All three must hold: the grid is editing, with the custom editor type, and through this
    // link.
    return grid_->EditorActive() && grid_->CurrentEditorType() == edCustom && grid_->EditLink() == this;
}

void TEditLink::FinishEdit() {
    // The value is committed while the grid still has its editor open.
    CommitChangedValue();
    grid_->HideCellEditor();
    HideEditorControl();
}

void TEditLink::FinishPopupEdit() {
    FinishEdit();
    ClosePopupForm();
}

void TEditLink::ClosePopupForm() {
    // Nothing happens for in-place style or when no form was made. The editor is destroyed each
    // time, and the form is kept hidden for the next opening.
    if (editStyle_ != esPopup || !popupForm_) return;
    DestroyEditor();
    popupForm_->Hide();
}

void TEditLink::PopupDeactivate(TObject*) {
    // The link's own move of the focus to the grid closes the form itself.
    if (!grid_ || forcedExit_ || !popupForm_ || !popupForm_->Visible()) return;
    // An edit that ended (Enter, Esc, the grid's own close) left the form
    // up: it goes without its value, which is no cell's any more, where it
    // went into the cell current by then.
    if (!Editing()) return ClosePopupForm();
    FinishPopupEdit();
    // popupEditClosed_ is set after the form is closed.
    grid_->popupEditClosed_ = true;
}

// ---- Keys ------------------------------------------------------------------------------------

void TEditLink::FocusGrid() {
    // forcedExit_ stays true only for this scope, so the deactivation caused by moving focus to
    // the grid makes PopupDeactivate return early.
    const ValueRestorer forced(forcedExit_, true);
    grid_->SetFocus();
}

void TEditLink::EditKeyDown(TObject*, Word& key, TShiftState shift) {
    // handled means the grid takes the key. Tab always goes to the grid; the other listed keys go
    // to it unless the link wants them, and unlisted keys stay with the editor.
    bool handled = false;
    switch (key) {
    case VK_TAB: handled = true; break;
    case VK_RETURN: handled = !wantKeyReturn_; break;
    case VK_ESCAPE: handled = !wantKeyEscape_; break;
    case VK_PRIOR:
    case VK_NEXT: handled = !wantKeyPriorNext_; break;
    case VK_END: handled = !wantKeyHomeEnd_; break;
    case VK_LEFT:
    case VK_RIGHT: handled = !wantKeyLeftRight_; break;
    case VK_UP:
    case VK_DOWN: handled = !wantKeyUpDown_; break;
    default: break;
    }
    if (!handled || !grid_) return;
    // An edit that ended (the application's HideCellEditor, rows or columns
    // changed) left the form up: its value is no cell's any more, and the
    // cell current by now may be another record's.
    if (!Editing()) {
        ClosePopupForm();
        FocusGrid();
        key = 0;
        return;
    }
    // Escape puts the edit's start text back first, so the read-back sees the text the edit began
    // with.
    if (key == VK_ESCAPE) SetEditorValue(grid_->EditStartText());
    FocusGrid();
    // editAccepted_ is set before ReadBackEditor. If it is false afterwards, the value was refused
    // and the in-place editor reopens on the same cell.
    grid_->editAccepted_ = true;
    grid_->ReadBackEditor(grid_->Col(), grid_->Row());
    ClosePopupForm();
    grid_->editorActive_ = false;
    grid_->SelectCell(grid_->Col(), grid_->Row());
    if (key == VK_RETURN && grid_->editAccepted_) {
        if (grid_->Navigation()->AdvanceOnEnter())
            grid_->AdvanceEdit(grid_->Col(), grid_->Row(), true, false, !shift.Contains(ssShift), false, false);
        key = 0;
    } else if (!grid_->editAccepted_) {
        grid_->editAccepted_ = true;
        grid_->ShowInplaceEditor(grid_->Col(), grid_->Row());
    } else if (key == VK_ESCAPE) {
        key = 0;
    } else {
        // Navigation keys are passed on to the grid so that it moves. The control is then disabled
        // until SetEditorFocus enables it again.
        if (key == VK_TAB || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)
            grid_->KeyDown(key, shift);
        if (TWinControl* control = GetEditControl()) control->SetEnabled(false);
        FocusGrid();
    }
}

// ---- TGridTransEdit --------------------------------------------------------------------------

TGridTransEdit::TGridTransEdit(TBavStringGrid* grid) : TCustomEdit(grid), grid_(grid) {
    // The edit is borderless and hidden until shown over a fixed cell.
    SetBorderStyle(bsNone);
    SetVisible(false);
}

void TGridTransEdit::KeyPress(char& key) {
    // Enter is cleared before the base class sees it, so it types nothing into the edit.
    if (key == '\r') key = 0;
    TCustomEdit::KeyPress(key);
}

void TGridTransEdit::DoExit() {
    TCustomEdit::DoExit();
    // Leaving the edit commits its text.
    CommitText();
}

bool TGridTransEdit::CommitText() {
    if (!grid_) {
        SetVisible(false);
        return true;
    }
    AnsiString value = Text();
    bool valid = true;
    // The handler may rewrite value and may refuse it. On refusal, the grid goes back to the cell
    // and the edit keeps focus, with its text unchanged and nothing written.
    if (grid_->OnCellValidate()) grid_->OnCellValidate()(grid_, cellCol_, cellRow_, value, valid);
    if (!valid) {
        grid_->SetCol(cellCol_);
        grid_->SetRow(cellRow_);
        SetFocus();
        return false;
    }
    // DoEditingDone runs before the text is written; the text goes through SetCellText, so merged
    // cells write to their base.
    grid_->DoEditingDone();
    grid_->SetCellText(cellCol_, cellRow_, value);
    SetVisible(false);
    return true;
}

// ---- Wide cell text --------------------------------------------------------------------------

WideString TBavStringGrid::GetWideCell(int col, int row) { return CellTextToWide(GetDisplayText(col, row)); }

void TBavStringGrid::SetWideCell(int col, int row, const WideString& text) {
    // The text is stored as given, converted to cell text, and no display hook takes part. Reads
    // through GetWideCell do pass the display hooks.
    SetRawCellText(col, row, WideToCellText(text));
}
