// The grid's in-place editor: its style by the current column, what it
// loads when it arrives at a cell, its buttons and their presses, its text
// rectangle, image, cursor and focus handling.
#include "datagrid/DBGridVynInplaceEdit.h"

#include <algorithm>
#include <climits>

#include "datagrid/CalculatorVyn.h"
#include "datagrid/DBCtrlsVynEdit.h"
#include "datagrid/DBCtrlsVynMRUDropDown.h"
#include "datagrid/DBGridVyn.h"
#include "datagrid/PopupDataGridVyn.h"
#include "datagrid/ToolCtrlsVynCalendar.h"
#include "datagrid/ToolCtrlsVynListbox.h"
#include "platform/gdi/wingdi.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/win/commctrl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "platform/win/winuser.h"

namespace {

// Any field derived from TNumericField counts as a number.
bool IsNumberField(TField* field) { return dynamic_cast<TNumericField*>(field) != nullptr; }

// Only date, date-time and timestamp fields get the calendar; a time-only field does not.
bool IsDateField(TField* field) {
    const TFieldType type = field->DataType();
    return type == ftDate || type == ftDateTime || type == ftTimeStamp;
}

}  // namespace

TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* owner)
    : TInplaceEdit(owner), lookupSource_(std::make_unique<TDataSource>(nullptr)),
      canvas_(std::make_unique<TControlCanvas>()) {}

// Removes the free notification registered in ApplyEditStyle, so the drop-down grid no longer
// reports to an editor that is gone.
TDBGridInplaceEdit::~TDBGridInplaceEdit() {
    if (dataList_) dataList_->RemoveFreeNotification(this);
}

TCustomDBGridVyn* TDBGridInplaceEdit::DBGrid() const { return dynamic_cast<TCustomDBGridVyn*>(Grid()); }

// The grid's selected column, or nullptr when there is no grid or the index is out of range, for
// example -1.
TColumnVyn* TDBGridInplaceEdit::Column() const {
    TCustomDBGridVyn* grid = DBGrid();
    if (!grid) return nullptr;
    const int index = grid->SelectedIndex();
    return index >= 0 && index < grid->Columns()->Count() ? grid->Columns()->Items(index) : nullptr;
}

bool TDBGridInplaceEdit::GridFlat() const { return DBGrid() && DBGrid()->Flat(); }

// A flat grid uses its own button width; otherwise the width of the system's vertical scroll bar.
int TDBGridInplaceEdit::DefaultButtonWidth() const {
    return GridFlat() ? FlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
}

// ---- Style ----------------------------------------------------------------------------------------

TInplaceEditStyle TDBGridInplaceEdit::ColumnEditStyle(const TColumnVyn* column) {
    // An explicit button style always wins; only cbsAuto picks a style from the field. For
    // example, with cbsAuto a date field with an empty pick list gets the calendar, and the same
    // field with a non-empty pick list gets the pick list.
    switch (column->ButtonStyle()) {
        case cbsEllipsis: return iesEllipsis;
        case cbsUpDown: return iesUpDown;
        case cbsDropDown: return iesDropDown;
        case cbsNone: return iesSimple;
        case cbsAuto: break;
    }
    TField* field = column->BoundField();
    if (!field) return iesSimple;
    TCustomDBGridVyn* grid = column->OwnerGrid();
    if (field->Lookup()) {
        const bool keysModifiable = grid && grid->AllFieldsCanModify(field->KeyFields());
        // Here a column counts as read-only only when it owns its ReadOnly value and that value is
        // true.
        const bool columnWritable = !(column->Owns(cvReadOnly) && column->ReadOnly());
        const bool gridWritable =
            grid && !grid->ReadOnly() && grid->DataLink()->Active() && !grid->DataLink()->ReadOnly();
        return keysModifiable && columnWritable && gridWritable ? iesDataList : iesSimple;
    }
    if (column->PickList()->Count() > 0 && !column->ReadOnly()) return iesPickList;
    if (IsDateField(field) && !column->ReadOnly()) return iesDateCalendar;
    return iesSimple;
}

bool TDBGridInplaceEdit::CalculatorApplies() const {
    TColumnVyn* column = Column();
    return column && IsNumberField(column->BoundField());
}

bool TDBGridInplaceEdit::LookupKeysCanModify() const {
    TColumnVyn* column = Column();
    TField* field = column ? column->BoundField() : nullptr;
    // DBGrid() is non-null here, because Column() returns a column only when there is a grid.
    return field && DBGrid()->AllFieldsCanModify(field->KeyFields());
}

// Each popup is created once, when first needed, and activeList_ points at the one the style uses.
// activeList_ is cleared first, so ellipsis, up-down, simple, and drop-down without a number field
// leave no list. Read-only follows the column on every call.
void TDBGridInplaceEdit::ApplyEditStyle(TInplaceEditStyle style) {
    editStyle_ = style;
    TColumnVyn* column = Column();
    activeList_ = nullptr;
    switch (style) {
        case iesPickList:
            if (!pickList_) {
                pickList_ = TPopupListboxVyn::Create(this);
                pickList_->SetVisible(false);
                pickList_->SetParent(this);
                pickList_->SetOnMouseUp([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
                    PickListMouseUp(s, b, sh, x, y);
                });
                // The images are set only when the list is created, from the column current at
                // that moment.
                pickList_->SetImages(column ? column->ImageList() : nullptr);
                pickList_->SetItemHeight(TPopupListboxVyn::FontLineHeight(pickList_));
                pickList_->SetCtl3D(true);
            }
            activeList_ = pickList_;
            break;
        case iesDataList:
            // The free notification moves to the new column's drop-down grid, so Notification can
            // clear dataList_ if that grid is destroyed.
            if (column && dataList_ != column->DropDownGrid()) {
                if (dataList_) dataList_->RemoveFreeNotification(this);
                dataList_ = column->DropDownGrid();
                dataList_->SetVisible(false);
                dataList_->FreeNotification(this);
            }
            activeList_ = dataList_;
            break;
        case iesDateCalendar:
            if (!calendar_) {
                calendar_ = TPopupMonthCalendarVyn::Create(this);
                calendar_->SetVisible(false);
                calendar_->SetParent(this);
            }
            activeList_ = calendar_;
            break;
        case iesDropDown:
            // The drop-down style shows a calculator only for a numeric field; otherwise it has no
            // list.
            if (CalculatorApplies()) activeList_ = CalculatorPopup();
            break;
        default: break;
    }
    SetReadOnly(column && column->ReadOnly());
    Invalidate();
}

TPopupCalculatorVyn* TDBGridInplaceEdit::CalculatorPopup() {
    if (!calculator_) {
        calculator_ = TPopupCalculatorVyn::Create(this);
        calculator_->SetVisible(false);
        calculator_->SetParent(this);
        // If the editor already has a window, the calculator gets its own window now.
        if (HandleAllocated()) calculator_->HandleNeeded();
    }
    return calculator_;
}

// A sorted, hidden box owned by the editor; releasing the mouse over it ends the remembered-values
// list.
TMRUListboxVyn* TDBGridInplaceEdit::CreateMRUListBox() {
    auto* box = TMRUListboxVyn::Create(this);
    box->SetVisible(false);
    box->SetCtl3D(false);
    box->SetParentCtl3D(false);
    box->SetSorted(true);
    box->SetParent(this);
    box->SetOnMouseUp([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { MRUListMouseUp(s, b, sh, x, y); });
    return box;
}

TMRUListboxVyn* TDBGridInplaceEdit::MRUListBox() {
    if (!mruListBox_) mruListBox_ = CreateMRUListBox();
    return mruListBox_;
}

// Fills the box with the remembered values that match the edit text. The box is placed against the
// editor's formatting rectangle in screen coordinates, at least as wide as that rectangle. If it
// cannot be placed, the list is closed again.
void TDBGridInplaceEdit::OpenMRUList() {
    if (!mruList_) return;
    TMRUListboxVyn* list = MRUListBox();
    // Interrupted by a waiting key, the list keeps what was found so far.
    if (!mruList_->FilterInto(list->Items(), EditText())) mruList_->RequestCloseUp(false);
    RECT format{};
    SendMessage(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const TPoint topLeft = ClientToScreen(TPoint{format.left, format.top});
    const TPoint bottomRight = ClientToScreen(TPoint{format.right, format.bottom});
    const RECT reference{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    const int width = std::max(static_cast<int>(reference.right - reference.left), mruList_->DropDownWidth());
    if (!PlaceMRUList(mruList_, list, this, reference, width, [this](TObject* s) { MRUListResized(s); }))
        CloseMRUList(false);
}

// The box is hidden first in every case. Its text is taken only when accepting, the editor is
// writable, the grid's link can enter edit mode, and an item is selected; the text then goes to
// both the editor and the grid's edited text.
void TDBGridInplaceEdit::CloseMRUList(bool accept) {
    if (!mruList_ || !mruList_->DroppedDown()) return;
    TMRUListboxVyn* list = MRUListBox();
    HideMRUList(mruList_, list, this);
    TCustomDBGridVyn* grid = DBGrid();
    if (!accept || ReadOnly() || !grid || !grid->DataLink()->Edit()) return;
    const int index = list->ItemIndex();
    if (index < 0) return;
    SetEditText(list->Items()->Strings(index));
    grid->SetEditedText(EditText());
    if (Focused()) SelectAll();
}

// A left-button release inside the box accepts the item; a release outside closes the list without
// taking anything.
void TDBGridInplaceEdit::MRUListMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    const TRect client = MRUListBox()->ClientRect();
    CloseMRUList(PtInRect(&client, TPoint{x, y}) != 0);
}

// When the drop-down grid in use is destroyed, the pointer is cleared. If that grid was the active
// list, the editor falls back to the simple style, so nothing refers to the freed grid.
void TDBGridInplaceEdit::Notification(TComponent* component, TOperation operation) {
    TInplaceEdit::Notification(component, operation);
    if (operation != opRemove || component != dataList_) return;
    const bool wasActive = activeList_ == dataList_;
    dataList_ = nullptr;
    if (wasActive) ApplyEditStyle(iesSimple);
}

// ---- Contents -------------------------------------------------------------------------------------

void TDBGridInplaceEdit::UpdateContents() {
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    // Without a grid or a current column, the base class fills the editor.
    if (!grid || !column) return TInplaceEdit::UpdateContents();
    ApplyEditStyle(ColumnEditStyle(column));
    SetFont(column->Font());
    // A looks change reads the cell the editor shows again: the text the
    // user typed comes back as it was, and so does the caret.
    const bool reread = Visible() && shownColumn_ == column && shownRow_ == grid->Row();
    const AnsiString shown = EditText();
    const int selStart = SelStart(), selLength = SelLength();
    shownColumn_ = column;
    shownRow_ = grid->Row();
    // The shared cell parameters are filled in order: the column's defaults, then the editor's
    // colour, font, focused state, text and read-only flag, then the grid's GetCellParams, then
    // the column's event. Each later step can override the ones before it.
    TColCellParamsVyn* params = grid->cellParams_.get();
    column->FillCellParams(params);
    params->Background = column->Color();
    params->Font = Font();
    params->State = TGridDrawState{gdFocused};
    params->Text = grid->GetEditText(grid->Col(), grid->Row());
    params->ReadOnly = !column->CanEditValue(false);
    grid->GetCellParams(column, params->Font, params->Background, params->State);
    column->FireGetCellParams(true, params);
    SetColor(params->Background);
    imageIndex_ = params->ImageIndex;
    // True only when a handler changed ReadOnly away from what CanEditValue gives. Only then does
    // the editor take that flag; otherwise it keeps the column's ReadOnly from ApplyEditStyle.
    ownReadOnly_ = params->ReadOnly != !column->CanEditValue(false);
    if (ownReadOnly_) SetReadOnly(params->ReadOnly);
    ApplyWordWrap(column->WordWrap() && grid->WordWrapAllowed());
    TInplaceEdit::UpdateContents();
    // The text is replaced only when it differs from the grid's edited text, so an unchanged cell
    // leaves the editor's text alone.
    if (params->Text != grid->EditedText()) {
        SetEditText(params->Text);
        grid->SetEditedText(params->Text);
    }
    // The selection comes back only when the same cell was reread and its text is unchanged.
    if (reread && EditText() == shown) {
        SetSelStart(selStart);
        SetSelLength(selLength);
    }
    mruList_ = column->MRUList();
}

// ES_MULTILINE can be set only when a window is created, so a change of wrapping rebuilds the
// window, and CreateParams reads wordWrap_.
void TDBGridInplaceEdit::ApplyWordWrap(bool wordWrap) {
    if (wordWrap == wordWrap_) return;
    wordWrap_ = wordWrap;
    if (HandleAllocated()) RecreateWnd();
}

void TDBGridInplaceEdit::CreateParams(TCreateParams& params) {
    TInplaceEdit::CreateParams(params);
    // A wrapping editor drops horizontal auto-scroll, so long text breaks into lines instead of
    // scrolling.
    if (wordWrap_) params.Style = (params.Style & ~static_cast<DWORD>(ES_AUTOHSCROLL)) | ES_MULTILINE;
    // A first estimate of the buttons' width; LayoutEditButtons replaces it with the width the
    // placed buttons actually take.
    buttonsWidth_ = GridFlat() ? FlatButtonWidth() + 1 : GetSystemMetrics(SM_CXVSCROLL);
}

// Without a pick list, a numeric field's integer value is the image index, except for large-int,
// autoinc or null values. With a pick list, the index is the text's position in it: with A, B, C,
// the text "B" gives 1. Not found gives NotInKeyListIndex. The editor repaints only when the index
// changes.
void TDBGridInplaceEdit::UpdateImageIndex() {
    TColumnVyn* column = Column();
    if (!column || !column->ImageList()) return;
    int index = -1;
    TField* field = column->BoundField();
    if (column->PickList()->Count() == 0) {
        if (field && IsNumberField(field) && field->DataType() != ftLargeint && field->DataType() != ftAutoInc &&
            !field->IsNull())
            index = field->AsInteger();
    } else {
        index = column->PickList()->IndexOf(EditText());
    }
    if (index == -1) index = column->NotInKeyListIndex();
    if (index == imageIndex_) return;
    imageIndex_ = index;
    Invalidate();
}

// The flag tells DefaultHandler that the user changed the text, so it may open or close the
// remembered-values list.
void TDBGridInplaceEdit::UserTextChanged() {
    textChangedByUser_ = true;
    UpdateImageIndex();
}

// ---- Placement and buttons ------------------------------------------------------------------------

void TDBGridInplaceEdit::BoundsChanged() {
    if (!HandleAllocated()) return;
    MSG pending{};
    // Drops a pending menu-shown mark, so a press after a move is not taken for the press that
    // closed a button's menu.
    PeekMessage(&pending, Handle(), ButtonMenuShownMessage, ButtonMenuShownMessage, PM_REMOVE);
    LayoutEditButtons();
    EnableEditButtons();
    const bool flat = GridFlat();
    TRect rect = flat ? TRect{2, 1, Width() - 2, Height() - 1} : TRect{2, 2, Width() - 2, Height()};
    // The text area grows one pixel when it is shorter than a font line and the editor still has
    // room below.
    if (rect.bottom - rect.top < TPopupListboxVyn::FontLineHeight(this) && rect.bottom < Height()) ++rect.bottom;
    const bool rtl = UseRightToLeftAlignment();
    // Takes room from the leading edge: the left edge moves right, or for right-to-left the right
    // edge moves left. For example, a 16-pixel image takes 21 pixels.
    auto takeFromLead = [&](int width) { (rtl ? rect.right : rect.left) += rtl ? -width : width; };
    // The buttons sit on the trailing side: the right, or the left for right-to-left.
    if (rtl)
        rect.left += buttonsWidth_;
    else
        rect.right -= buttonsWidth_;
    TColumnVyn* column = Column();
    if (column && column->ImageList() && column->ShowImageAndText()) takeFromLead(column->ImageList()->Width() + 5);
    TCustomDBGridVyn* grid = DBGrid();
    if (grid && grid->TreeNodeColumn(column)) takeFromLead(grid->TreeNodeAreaWidth() + 1);
    textRect_ = rect;
    // textRect_ is also what DefaultHandler uses to filter clicks. The formatting rectangle is set
    // without a redraw, and the caret is then scrolled into view.
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
    SendMessage(Handle(), EM_SCROLLCARET, 0, 0);
}

TEditButtonControlVyn* TDBGridInplaceEdit::MakeButtonControl() { return MakeEditButtonControl(this); }

// There is one control for the main button plus one per extra button, and the main one is visible
// only when the style is not simple. All buttons share the smallest height found among the visible
// ones, and buttonsWidth_ becomes the total width they are placed in.
void TDBGridInplaceEdit::LayoutEditButtons() {
    TColumnVyn* column = Column();
    TEditButtonsVyn* extras = column ? column->EditButtons() : nullptr;
    const std::size_t count = static_cast<std::size_t>(extras ? extras->Count() : 0) + 1;
    ResizeButtonControls(buttonControls_, count, this, [this] { return MakeButtonControl(); }, false);
    const bool flat = GridFlat();
    const int clientHeight = ClientHeight();
    int minHeight = INT_MAX;
    auto configure = [&](std::size_t index, bool visible, int width, bool forMain) {
        auto [divider, control] = buttonControls_[index];
        control->SetVisible(visible);
        control->SetFlat(flat);
        control->SetWidth(visible ? width : 0);
        if (visible) {
            // The client height is used unless one and a half times the width fits below it. For
            // example, width 17 gives 26: with a client height of 20 the candidate is 20; with 40
            // the main button uses ButtonHeightForWidth and an extra button uses 17.
            const int candidate = (width * 3 + 1) / 2 < clientHeight ? (forMain ? ButtonHeightForWidth(width, flat) : width)
                                                                     : clientHeight;
            minHeight = std::min(minHeight, candidate);
        }
        // A divider shows only beside a visible button of a flat grid.
        const bool dividerShown = flat && visible;
        divider->SetVisible(dividerShown);
        divider->SetWidth(dividerShown ? 1 : 0);
        // Each control is hooked to this editor's handlers together with its index.
        HookEditButtonControl(control, static_cast<int>(index),
                              [this](TObject* s, bool top, bool& autoRepeat, bool& handled) {
                                  ButtonPressed(s, top, autoRepeat, handled);
                              },
                              [this](TObject* s) { ButtonClicked(s); },
                              [this](TObject* s, TShiftState sh, int x, int y) { ButtonMouseMoved(s, sh, x, y); },
                              [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
                                  ButtonMouseReleased(s, b, sh, x, y);
                              });
    };
    TEditButtonControlVyn* main = buttonControls_[0].second;
    // Every style other than ellipsis and up-down draws the drop-down arrow; for the simple style
    // the main button is hidden anyway.
    main->SetStyle(editStyle_ == iesEllipsis ? ebsEllipsisVyn : editStyle_ == iesUpDown ? ebsUpDownVyn : ebsDropDownVyn);
    main->SetGlyph(nullptr);
    main->SetHint(AnsiString());
    configure(0, editStyle_ != iesSimple, DefaultButtonWidth(), true);
    for (std::size_t i = 1; i < count; ++i) {
        TEditButtonVyn* settings = extras->Items(static_cast<int>(i) - 1);
        TEditButtonControlVyn* control = buttonControls_[i].second;
        control->SetStyle(settings->Style());
        control->SetGlyph(settings->Glyph());
        control->SetNumGlyphs(settings->NumGlyphs());
        control->SetHint(settings->Hint());
        configure(i, settings->Visible(), settings->Width() > 0 ? settings->Width() : DefaultButtonWidth(), false);
    }
    // With no visible button, the height falls back to the client height.
    if (minHeight == INT_MAX) minHeight = clientHeight;
    buttonsWidth_ = PlaceButtonControls(buttonControls_, ClientWidth(), minHeight, UseRightToLeftAlignment());
}

void TDBGridInplaceEdit::EnableEditButtons() {
    for (auto [divider, control] : buttonControls_) {
        control->SetEnabled(true);
        control->SetActive(true);
        divider->Pen()->SetColor(clBtnFace);
    }
}

// Returns -1 for a sender that is not one of the editor's button controls.
int TDBGridInplaceEdit::ButtonIndexOf(TObject* control) const {
    for (std::size_t i = 0; i < buttonControls_.size(); ++i)
        if (buttonControls_[i].second == control) return static_cast<int>(i);
    return -1;
}

// If a menu-shown message carrying this button's tag is waiting, this press is the one that
// dismissed that button's menu. The message is removed and nothing else happens. Otherwise the
// main button fires the column's event and falls back to the default action; an extra button fires
// its own event and, if that leaves it unhandled, shows its menu.
void TDBGridInplaceEdit::ButtonPressed(TObject* sender, bool topButton, bool& autoRepeat, bool& handled) {
    if (CanFocus()) SetFocus();
    handled = false;
    auto* control = static_cast<TEditButtonControlVyn*>(sender);
    MSG pending{};
    if (PeekMessage(&pending, Handle(), ButtonMenuShownMessage, ButtonMenuShownMessage, PM_NOREMOVE) &&
        pending.wParam == static_cast<WPARAM>(control->Tag())) {
        PeekMessage(&pending, Handle(), ButtonMenuShownMessage, ButtonMenuShownMessage, PM_REMOVE);
        return;
    }
    const int index = ButtonIndexOf(sender);
    TColumnVyn* column = Column();
    if (index < 0 || !column) return;
    if (index == 0) {
        column->OnEditButtonDown()(sender, topButton, autoRepeat, handled);
        if (!handled) EditButtonDownDefault(!topButton);
        return;
    }
    TEditButtonVyn* settings = column->EditButtons()->Items(index - 1);
    settings->OnDown()(sender, topButton, autoRepeat, handled);
    if (handled || !settings->DropdownMenu()) return;
    TPopupMenu* menu = settings->DropdownMenu();
    // The menu opens below the button, at its right corner for a right-aligned menu.
    const TPoint corner =
        control->ClientToScreen(TPoint{menu->Alignment() == paRight ? control->Width() : 0, control->Height()});
    menu->Popup(corner.x, corner.y);
    PostMessage(Handle(), ButtonMenuShownMessage, static_cast<WPARAM>(control->Tag()), 0);
    // A left-button-up sent by hand releases the button, so it does not stay pressed once the menu
    // is gone.
    control->Perform(WM_LBUTTONUP, 0, 0);
}

// Up-down steps the value. Any other style opens the list unless it is already open, and marks the
// press so the click that follows it does not close the list it just opened.
void TDBGridInplaceEdit::EditButtonDownDefault(bool bottom) {
    if (editStyle_ == iesUpDown) return StepUpDown(bottom);
    if (droppedDown_) return;
    OpenDropDown();
    noClickCloseUp_ = true;
}

void TDBGridInplaceEdit::ButtonClicked(TObject* sender) {
    const int index = ButtonIndexOf(sender);
    TColumnVyn* column = Column();
    if (index < 0 || !column) return;
    // For the main button of the ellipsis and drop-down styles, the grid's EditButtonClick runs
    // before the column's event.
    if (index == 0 && (editStyle_ == iesEllipsis || editStyle_ == iesDropDown)) DBGrid()->EditButtonClick();
    bool handled = false;
    if (index == 0)
        column->OnEditButtonClick()(sender, handled);
    else
        column->EditButtons()->Items(index - 1)->OnClick()(sender, handled);
    // Only the main button closes an open list, and only when no handler took the click and the
    // click is not the one from the opening press. The mark is cleared after every click.
    if (!handled && listVisible_ && !noClickCloseUp_ && index == 0) CloseDropDown(false);
    noClickCloseUp_ = false;
}

// While the main button has the mouse captured and the list is open, moving into the list's client
// area cancels the button's capture and sends the list a left-button-down at that point. Pressing
// on the button, dragging and releasing over an item then chooses it.
void TDBGridInplaceEdit::ButtonMouseMoved(TObject* sender, TShiftState, int x, int y) {
    if (ButtonIndexOf(sender) != 0 || !listVisible_ || !activeList_ || GetCapture() != Handle()) return;
    auto* control = static_cast<TControl*>(sender);
    const TPoint inList = activeList_->ScreenToClient(control->ClientToScreen(TPoint{x, y}));
    const TRect area = activeList_->ClientRect();
    if (!PtInRect(&area, inList)) return;
    control->Perform(WM_CANCELMODE, 0, 0);
    SendMessage(activeList_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inList.x, inList.y));
}

void TDBGridInplaceEdit::ButtonMouseReleased(TObject* sender, TMouseButton, TShiftState, int x, int y) {
    auto* control = static_cast<TControl*>(sender);
    // A release outside the button produces no click, so the opening-press mark is cleared here
    // instead.
    if (x < 0 || y < 0 || x >= control->ClientWidth() || y >= control->ClientHeight()) noClickCloseUp_ = false;
}

void TDBGridInplaceEdit::StepUpDown(bool bottom) {
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    if (!column || !column->CanEditValue(true)) return;
    // Text typed but not yet applied goes to the field first, so the step starts from the value on
    // screen.
    if (grid->GetEditText(grid->Col(), grid->Row()) != EditText()) {
        grid->SetEditText(grid->Col(), grid->Row(), EditText());
        grid->ApplyEditText();
    }
    const double increment = column->Increment();
    double delta = bottom ? -increment : increment;
    // A bottom press steps by minus the increment, and any value kind other than cvkPlain reverses
    // the direction. For example, with increment 1 a bottom press gives -1, or +1 for such a
    // column.
    if (column->ValueKind() != cvkPlain) delta = -delta;
    column->StepValue(delta);
}

void TDBGridInplaceEdit::DataListCloseUp(TObject*, bool accept) { CloseDropDown(accept); }

// A left-button release inside the list accepts the item; a release outside closes the list
// without taking it.
void TDBGridInplaceEdit::PickListMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft || !pickList_) return;
    const TRect area = pickList_->ClientRect();
    CloseDropDown(PtInRect(&area, TPoint{x, y}) != 0);
}

void TDBGridInplaceEdit::AcceptMRUItem(const AnsiString& itemText, bool& accept) {
    const AnsiString text = EditText();
    const AnsiString head = itemText.substr(0, text.size());
    // An item passes when its first characters, as many as the edit text has, equal that text,
    // case-sensitively only if the list asks for it. For example, the text "ab" and the item "Abc"
    // give "Ab", which passes only case-insensitively. OnFilterItem can then change the result.
    accept = mruList_ && mruList_->CaseSensitive() ? AnsiCompareStr(head, text) == 0 : AnsiCompareText(head, text) == 0;
    if (mruList_) mruList_->OnFilterItem()(Column(), accept);
}

void TDBGridInplaceEdit::MRUListResized(TObject*) {
    // While the list is open, a resize of the box is stored back as the list's row count and
    // drop-down width.
    if (!mruList_ || !mruListBox_ || !mruList_->DroppedDown()) return;
    mruList_->SetRows(mruListBox_->RowCount());
    mruList_->SetDropDownWidth(mruListBox_->Width());
}

// ---- Mouse, painting and focus ---------------------------------------------------------------------

void TDBGridInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TColumnVyn* column = Column();
    TCustomDBGridVyn* grid = DBGrid();
    // A double click on the node's own box toggles it, as a click on the grid's does.
    if (grid && shift.Contains(ssDouble) && grid->TreeNodeColumn(column)) {
        const int area = grid->TreeNodeAreaWidth();
        // The area sits at the leading edge: the right one for right-to-left.
        const int lead = UseRightToLeftAlignment() ? Width() - 1 - x : x;
        // Only the last 18 pixels of the tree area, measured from the leading edge, count. For
        // example, an area of 40 pixels takes x from 22 to 39.
        if (lead >= area - 18 && lead < area) grid->MTToggleCurrentNode(-1);
    }
    TInplaceEdit::MouseDown(button, shift, x, y);
    // A double click on a column that has DblClickNextVal set steps its value by one, or back by
    // one with Shift held.
    if (column && column->DblClickNextVal() && shift.Contains(ssDouble))
        column->StepValue(shift.Contains(ssShift) ? -1 : 1);
}

bool TDBGridInplaceEdit::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    // While a list is open, the wheel counts as handled and the base editor does nothing with it.
    return listVisible_ || TInplaceEdit::DoMouseWheelDown(shift, mousePos);
}

bool TDBGridInplaceEdit::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    return listVisible_ || TInplaceEdit::DoMouseWheelUp(shift, mousePos);
}

void TDBGridInplaceEdit::WMPaint(TMessage& Message) {
    // The base paints the text first; the tree nodes and the image are then drawn over it.
    Inherited::Dispatch(Message);
    PaintTreeNodes();
    PaintEditImage();
}

void TDBGridInplaceEdit::PaintTreeNodes() {
    TCustomDBGridVyn* grid = DBGrid();
    if (!Visible() || !HandleAllocated() || !grid || !grid->TreeNodeColumn(Column())) return;
    HDC dc = GetDC(Handle());
    // Right-to-left, the tree is drawn mirrored at the right, where the text leaves it room.
    if (UseRightToLeftAlignment()) SetLayout(dc, LAYOUT_RTL);
    {
        // The canvas is bound only inside this block, so it lets go of the device context before
        // ReleaseDC.
        CanvasOnDC bound(canvas_.get(), dc);
        canvas_->Brush()->SetColor(Color());
        grid->DrawTreeNodes(canvas_.get(), TRect{0, 0, Width(), Height()});
    }
    ReleaseDC(Handle(), dc);
}

void TDBGridInplaceEdit::PaintEditImage() {
    TColumnVyn* column = Column();
    if (!Visible() || !HandleAllocated() || !column || !column->ImageList() || imageIndex_ < 0) return;
    TCustomImageList* images = column->ImageList();
    // The image starts 2 pixels in and moves past the tree area when the column has one. Right to
    // left, it is mirrored: in an editor 100 pixels wide, 2 to 18 becomes 82 to 98.
    TRect rect{2, 0, images->Width() + 2, Height()};
    TCustomDBGridVyn* grid = DBGrid();
    if (grid->TreeNodeColumn(column)) OffsetRect(&rect, grid->TreeNodeAreaWidth(), 0);
    // Both lead the text: from the right edge right to left.
    if (UseRightToLeftAlignment()) rect = {Width() - rect.right, rect.top, Width() - rect.left, rect.bottom};
    HDC dc = GetDC(Handle());
    PaintListImage(dc, rect, images, imageIndex_, false);
    ReleaseDC(Handle(), dc);
}

void TDBGridInplaceEdit::WMSetCursor(TMessage& Message) {
    TPoint p{};
    GetCursorPos(&p);
    p = ScreenToClient(p);
    const TRect text = TextArea();
    // Inside the text area the editor's own cursor applies; over the image, the tree or the
    // buttons the arrow is shown, and Result 1 tells Windows the cursor has been set.
    if (PtInRect(&text, p)) return Inherited::Dispatch(Message);
    ::SetCursor(LoadCursor(0, IDC_ARROW));
    Message.Result = 1;
}

void TDBGridInplaceEdit::DefaultHandler(TMessage& Message) {
    // Mouse-button messages whose x lies outside the text rectangle are dropped unless the editor
    // has captured the mouse, so clicks on the image or the tree area do not move the caret.
    if (Message.Msg >= WM_LBUTTONDOWN && Message.Msg <= WM_MBUTTONDBLCLK && GetCapture() != Handle()) {
        const int x = GET_X_LPARAM(Message.LParam);
        if (x < textRect_.left || x >= textRect_.right) return;
    }
    TInplaceEdit::DefaultHandler(Message);
    if (!textChangedByUser_) return;
    textChangedByUser_ = false;
    // Typed or pasted text, once the window has it, opens or closes the
    // list of remembered values; a text the program set does neither.
    const UINT msg = Message.Msg;
    const bool typing = (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || msg == WM_PASTE || msg == WM_CUT ||
                        msg == WM_UNDO || msg == WM_CLEAR || msg == WM_IME_CHAR || msg == WM_IME_COMPOSITION;
    if (!typing) return;
    // For a masked editor, "empty" means the mask's text with no characters entered.
    const AnsiString empty = IsMasked() ? FormatMaskText(EditMask(), AnsiString()) : AnsiString();
    if (mruList_ && mruList_->DroppedDown() && EditText() == empty) return CloseMRUList(false);
    // The list opens only while it is active, the editor is showing, no drop-down list is open and
    // the text is not empty.
    if (mruList_ && mruList_->Active() && Showing() && !listVisible_ && EditText() != empty) OpenMRUList();
}

// LParam carries the control that started the cancel. The editor itself and its children are
// ignored; otherwise each open list closes unless the sender is that list or lies inside it.
void TDBGridInplaceEdit::CMCancelMode(TMessage& Message) {
    Inherited::Dispatch(Message);
    auto* sender = reinterpret_cast<TControl*>(Message.LParam);
    if (!sender || sender == this || ContainsControl(sender)) return;
    const bool inList = activeList_ && (sender == activeList_ || activeList_->ContainsControl(sender));
    if (!inList) CloseDropDown(false);
    const bool inMRU = mruListBox_ && (sender == mruListBox_ || mruListBox_->ContainsControl(sender));
    if (!inMRU) CloseMRUList(false);
}

void TakeScreenInputMethod(TWinControl* control) {
    // This applies only in Far East locales, where the control gets back the screen's default
    // input method.
    if (!SysLocale.FarEast) return;
    control->SetImeName(Screen->DefaultIme());
    control->SetImeMode(imDontCare);
}

void TDBGridInplaceEdit::WMKillFocus(TMessage& Message) {
    // WParam is the window that receives the focus.
    const HWND to = static_cast<HWND>(Message.WParam);
    TakeScreenInputMethod(this);
    Inherited::Dispatch(Message);
    // The keyboard goes back too, unless the grid itself takes the focus.
    TCustomDBGridVyn* grid = DBGrid();
    if (SysLocale.FarEast && !(grid && grid->HandleAllocated() && to == grid->Handle()))
        ActivateKeyboardLayout(Screen->DefaultKbLayout(), KLF_ACTIVATE);
    const bool toList = activeList_ && activeList_->HandleAllocated() &&
                        (to == activeList_->Handle() || IsChild(activeList_->Handle(), to));
    // An open drop-down list closes unless the focus moves into it; otherwise the
    // remembered-values list closes unless the focus goes to its box.
    if (listVisible_ && !toList)
        CloseDropDown(false);
    else if (mruListBox_ && mruListBox_->HandleAllocated() && to != mruListBox_->Handle())
        CloseMRUList(false);
    CheckFocusState();
}

void TDBGridInplaceEdit::WMSetFocus(TMessage& Message) {
    // The grid checks its selection state before the editor takes the focus.
    CheckFocusState();
    Inherited::Dispatch(Message);
}

void TDBGridInplaceEdit::CheckFocusState() {
    if (TCustomDBGridVyn* grid = DBGrid()) grid->CheckSelectionActive();
}
