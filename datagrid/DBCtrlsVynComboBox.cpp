/*
 * A data-aware combo box built on the data-aware mask edit, with a list of display items and an
 * optional parallel list of keys. When key items exist (key mode), the value read and posted is
 * the key at the selected item's position, the shown text is the item at that position, and the
 * edit itself is read-only. Otherwise the text is the value and the item index only follows the
 * text. Typing, arrow keys, the wheel, the up-down button and the popup list all end in
 * SetItemIndex, StoreText or StoreValue. Those keep itemIndex_, keyValue_, the edit text, the
 * image index and the open list's selection in step. The popup list is created on first use, and
 * DropDownStart and CloseUpButton bracket its visible life through listDropped_.
 */
#include "datagrid/DBCtrlsVynComboBox.h"

#include <algorithm>

#include "datagrid/DBCtrlsVynDropDownRouting.h"
#include "platform/data/field.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "platform/win/winuser.h"

SERVIORA_REGISTER_CLASS(TDBComboBoxVyn);

namespace {

// Counts bytes, not characters, so every selection start and length derived from it is a byte
// offset.
int TextLength(const AnsiString& text) { return static_cast<int>(text.size()); }

}  // namespace

// ---- TDropDownBoxVyn -------------------------------------------------------------------

void TDropDownBoxVyn::Published(TPublished<TDropDownBoxVyn>& p) {
    // A Width of 0 makes the list as wide as the control, and -1 sizes it to the widest item (see
    // DropDownStart).
    p.Property("Align", &TDropDownBoxVyn::Align, &TDropDownBoxVyn::SetAlign).Default(daLeft);
    p.Property("AutoDrop", &TDropDownBoxVyn::AutoDrop, &TDropDownBoxVyn::SetAutoDrop).Default(false);
    p.Property("Rows", &TDropDownBoxVyn::Rows, &TDropDownBoxVyn::SetRows).Default(7);
    p.Property("Sizable", &TDropDownBoxVyn::Sizable, &TDropDownBoxVyn::SetSizable).Default(false);
    p.Property("Width", &TDropDownBoxVyn::Width, &TDropDownBoxVyn::SetWidth).Default(0);
}

// Copies the five fields directly, without the setters. A source of any other type falls through
// to the base Assign.
void TDropDownBoxVyn::Assign(TPersistent* source) {
    auto* box = dynamic_cast<TDropDownBoxVyn*>(source);
    if (!box) return TPersistent::Assign(source);
    align_ = box->align_;
    autoDrop_ = box->autoDrop_;
    rows_ = box->rows_;
    sizable_ = box->sizable_;
    width_ = box->width_;
}

// ---- construction ----------------------------------------------------------------------

TCustomDBComboBoxVyn::TCustomDBComboBoxVyn(TComponent* owner)
    : TCustomDBEditVyn(owner),
      dropDownBox_(std::make_unique<TDropDownBoxVyn>()),
      items_(std::make_unique<TStringList>()),
      keyItems_(std::make_unique<TStringList>()) {
    // The main button is a visible drop-down button pressed by Alt+Down.
    EditButton()->SetVisible(true);
    EditButton()->SetShortCut(ShortCut(VK_DOWN, TShiftState{ssAlt}));
    // Any change to either list is routed into ItemsChanged or KeyItemsChanged; the destructor
    // unhooks both before the lists are destroyed with the object.
    items_->SetOnChange([this](TObject* s) { ItemsChanged(s); });
    keyItems_->SetOnChange([this](TObject* s) { KeyItemsChanged(s); });
    // With both lists empty this leaves itemsCount_ at 0 and key mode off.
    UpdateItemsMode();
}

TCustomDBComboBoxVyn::~TCustomDBComboBoxVyn() {
    items_->SetOnChange({});
    keyItems_->SetOnChange({});
}

// Built on the first call and reused afterwards. The list gets this control as owner argument and
// parent, and stays hidden until DropDownStart shows it.
TPopupListboxVyn* TCustomDBComboBoxVyn::PopupList() {
    if (popupList_) return popupList_;
    popupList_ = new TPopupListboxVyn(this);
    popupList_->SetVisible(false);
    popupList_->SetCtl3D(true);
    popupList_->SetParent(this);
    // A mouse release in the list accepts or cancels it through ListMouseUp.
    popupList_->SetOnMouseUp([this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ListMouseUp(s, b, sh, x, y); });
    // The list asks this control's item image handler for each row's image.
    popupList_->SetOnGetImageIndex([this](TObject*, int index, int& image) {
        if (onGetItemImageIndex_) onGetItemImageIndex_(this, index, image);
    });
    return popupList_;
}

// ---- items and mode --------------------------------------------------------------------

void TCustomDBComboBoxVyn::ItemsChanged(TObject*) {
    // The mode must be refreshed first, because UpdateItemIndex and RecalcMaxLength depend on
    // itemsCount_ and keyItemsMode_.
    UpdateItemsMode();
    UpdateItemIndex();
    RecalcMaxLength();
}

void TCustomDBComboBoxVyn::KeyItemsChanged(TObject* sender) {
    ItemsChanged(sender);
    // Changing keys changes which text a stored key maps to, so the value is read again from the
    // data link.
    DataLink()->ReloadAll();
}

void TCustomDBComboBoxVyn::UpdateItemsMode() {
    itemsCount_ = items_->Count();
    keyItemsMode_ = keyItems_->Count() > 0;
    if (keyItemsMode_) {
        // Only positions present in both lists are usable: 5 items with 3 keys give itemsCount_ 3,
        // and items 3 and 4 can never be selected.
        itemsCount_ = std::min(items_->Count(), keyItems_->Count());
        // Entering key mode drops any typed text; the shown text afterwards comes only from a key
        // lookup.
        SetEditText(AnsiString());
    }
    UpdateReadOnly();
}

void TCustomDBComboBoxVyn::SyncListSelection() {
    // Only touches the list while it is open, so this never creates it.
    if (listDropped_) PopupList()->SetItemIndex(itemIndex_);
}

void TCustomDBComboBoxVyn::UpdateItemIndex() {
    // Searches the whole item list by the current edit text, giving -1 when nothing matches.
    itemIndex_ = items_->IndexOf(EditText());
    SyncListSelection();
    UpdateImageIndex();
}

// Compares without case through AnsiCompareText, and only the first itemsCount_ items. With
// partial set, each item is cut to the search text's length first: "ap" finds "Apricot". An empty
// search text matches item 0 in partial mode.
int TCustomDBComboBoxVyn::FindItem(const AnsiString& text, bool partial) const {
    for (int i = 0; i < itemsCount_; ++i) {
        AnsiString item = items_->Strings(i);
        if (partial) item = item.substr(0, text.size());
        if (AnsiCompareText(item, text) == 0) return i;
    }
    return -1;
}

void TCustomDBComboBoxVyn::SetItemIndex(int index) {
    // Re-selecting the current index does nothing, so no text or key is rewritten.
    if (index == itemIndex_) return;
    // Any out-of-range index, including -1, clears the selection and sets the key to Null.
    if (index < 0 || index >= itemsCount_) {
        itemIndex_ = -1;
        keyValue_ = Null();
    } else {
        itemIndex_ = index;
        if (keyItemsMode_) keyValue_ = Variant(keyItems_->Strings(index));
    }
    UpdateImageIndex();
    SyncListSelection();
    // A cleared selection goes to the base StoreText, because this class's StoreText in key mode
    // ignores text that is not an item.
    if (itemIndex_ < 0)
        TCustomDBEditVyn::StoreText(AnsiString());
    else
        SetEditText(items_->Strings(itemIndex_));
}

// Up from -1 jumps to the last item and down from -1 to the first; up at 0 and down at the last
// item stay put. With 4 items, up from -1 gives 3 and down from -1 gives 0. With no items nothing
// changes.
void TCustomDBComboBoxVyn::SelectNextItem(bool up) {
    if (!EditCanModify()) return;
    const int old = itemIndex_;
    if (up) {
        if (itemIndex_ > 0)
            SetItemIndex(itemIndex_ - 1);
        else if (itemIndex_ < 0)
            SetItemIndex(itemsCount_ - 1);
    } else if (itemIndex_ < itemsCount_ - 1) {
        SetItemIndex(itemIndex_ + 1);
    }
    // Selects the text only when the item actually moved.
    if (itemIndex_ != old) SelectAll();
}

void TCustomDBComboBoxVyn::Clear() {
    // In key mode a cleared box holds a Null key, not an empty text.
    if (keyItemsMode_)
        SetValue(Null());
    else
        TCustomDBEditVyn::Clear();
}

// ---- values ----------------------------------------------------------------------------

TAlignment TCustomDBComboBoxVyn::FieldAlignment() const {
    // Key-mode text is an item caption, so the field's own alignment does not apply.
    return keyItemsMode_ ? taLeftJustify : TCustomDBEditVyn::FieldAlignment();
}

Variant TCustomDBComboBoxVyn::GetVariantValue() const {
    return keyItemsMode_ ? keyValue_ : Variant(Text());
}

bool TCustomDBComboBoxVyn::IsValidInputChar(char c) const {
    // In key mode every character passes here, because typed characters only search the items and
    // never reach the field.
    return keyItemsMode_ || TCustomDBEditVyn::IsValidInputChar(c);
}

// Outside key mode the text is stored as typed and the item index follows it. In key mode only
// text naming an item within itemsCount_ is taken; anything else leaves the whole state unchanged.
void TCustomDBComboBoxVyn::StoreText(const AnsiString& text) {
    if (!keyItemsMode_) {
        TCustomDBEditVyn::StoreText(text);
        UpdateItemIndex();
        return;
    }
    const int i = items_->IndexOf(text);
    if (i < 0 || i >= itemsCount_) return;
    itemIndex_ = i;
    UpdateImageIndex();
    SyncListSelection();
    keyValue_ = Variant(keyItems_->Strings(i));
    TCustomDBEditVyn::StoreText(text);
}

// In key mode the value itself becomes the key, looked up as a string among the keys. The shown
// text is the item at that position when it lies within itemsCount_, otherwise empty.
void TCustomDBComboBoxVyn::StoreValue(const Variant& value) {
    if (!keyItemsMode_) {
        TCustomDBEditVyn::StoreValue(value);
        UpdateItemIndex();
        return;
    }
    keyValue_ = value;
    if (VarIsNull(value) || VarIsEmpty(value)) {
        SetEditText(AnsiString());
        itemIndex_ = -1;
    } else {
        const int i = keyItems_->IndexOf(VarToStr(value));
        itemIndex_ = i;
        SetEditText(i >= 0 && i < itemsCount_ ? items_->Strings(i) : AnsiString());
    }
    UpdateImageIndex();
    SyncListSelection();
}

// A data-independent box in key mode keeps its key as it is, so that a
// cleared box holds Null rather than an empty text.
void TCustomDBComboBoxVyn::PostTextToField() {
    const Variant value = GetVariantValue();
    if (IsDataIndependent() && keyItemsMode_) return DataLink()->WriteValue(value);
    if (IsDataIndependent()) return DataLink()->WriteText(EditText());
    // A bound field receives the key in key mode or the text otherwise, both as text; a Null or
    // empty value posts an empty string.
    DataLink()->WriteText(VarIsNull(value) || VarIsEmpty(value) ? AnsiString() : VarToStr(value));
}

// Replaces the base reload rather than extending it.
void TCustomDBComboBoxVyn::FieldChanged() {
    if (TField* field = Field()) {
        if (field->Alignment() != Alignment()) Invalidate();
        // Takes a maximum length from a string field's size only outside key mode and only when
        // none is set yet.
        if (!keyItemsMode_ && (field->DataType() == ftString || field->DataType() == ftWideString) && MaxLength() == 0)
            SetMaxLength(field->Size());
        const bool focused = FocusFlag() && DataLink()->CanModify();
        // In key mode, or while focused and editable, the field's edit text goes through
        // StoreValue so a key can be looked up. Otherwise the display text is shown as it is.
        if (focused || keyItemsMode_) {
            StoreValue(field->IsNull() ? Null() : Variant(field->Text()));
        } else {
            SetEditText(field->DisplayText());
            UpdateItemIndex();
        }
    } else if (IsDataIndependent() && keyItemsMode_) {
        // A data-independent key-mode box keeps its own value as the key.
        StoreValue(DataLink()->OwnValue());
    } else if (IsDataIndependent()) {
        const Variant& own = DataLink()->OwnValue();
        SetEditText(VarIsNull(own) || VarIsEmpty(own) ? AnsiString() : VarToStr(own));
        UpdateItemIndex();
    } else {
        SetEditText(AnsiString());
        UpdateItemIndex();
    }
    // Text loaded from data is not a user change.
    SetModified(false);
}

void TCustomDBComboBoxVyn::UpdateData(TObject* sender) {
    // Fires when the text matches no item, before the value is posted.
    if (onNotInList_ && itemIndex_ == -1) {
        bool recheck = false;
        onNotInList_(this, EditText(), recheck);
    }
    TCustomDBEditVyn::UpdateData(sender);
}

void TCustomDBComboBoxVyn::RecalcMaxLength() {
    // Key mode puts no length limit on the edit, since its text is never typed.
    if (MaxLength() > 0 && keyItemsMode_) {
        SetMaxLength(0);
        return;
    }
    TCustomDBEditVyn::RecalcMaxLength();
}

void TCustomDBComboBoxVyn::UpdateReadOnly() {
    TCustomDBEditVyn::UpdateReadOnly();
    // Key mode forces the edit read-only whatever the base decided; typing is handled in KeyPress
    // as an item search instead.
    if (keyItemsMode_) TCustomMaskEdit::SetReadOnly(true);
}

void TCustomDBComboBoxVyn::UpdateImageIndex() {
    // The image defaults to the item's position; the handler may replace it before the base
    // applies the value image.
    itemImageIndex_ = itemIndex_;
    if (onGetItemImageIndex_) onGetItemImageIndex_(this, itemIndex_, itemImageIndex_);
    TCustomDBEditVyn::UpdateImageIndex();
}

void TCustomDBComboBoxVyn::Change() {
    TCustomDBEditVyn::Change();
    // Outside key mode the item index follows every text change.
    if (!keyItemsMode_) UpdateItemIndex();
}

AnsiString TCustomDBComboBoxVyn::TextToShow() const {
    // While painting a copy for a bound field, the text comes from the field rather than the edit.
    // In key mode the field text is mapped through the keys to an item, leaving an empty text when
    // no key matches.
    if (ControlState().Contains(csPaintCopy) && Field() && !ComponentState().Contains(csDesigning)) {
        AnsiString text;
        if (keyItemsMode_) {
            const int i = keyItems_->IndexOf(Field()->Text());
            if (i >= 0 && i < itemsCount_) text = items_->Strings(i);
        } else {
            text = Field()->DisplayText();
        }
        switch (CharCase()) {
        case ecUpperCase: return AnsiUpperCase(text);
        case ecLowerCase: return AnsiLowerCase(text);
        default: return text;
        }
    }
    return TCustomDBEditVyn::TextToShow();
}

// ---- typing ----------------------------------------------------------------------------

bool TCustomDBComboBoxVyn::LocateItem(const AnsiString& text, bool partial) {
    // EditCanModify asks the data link to start editing; when it cannot, nothing is searched.
    if (!EditCanModify()) return false;
    const int old = itemIndex_;
    try {
        const int i = FindItem(text, partial);
        if (i >= 0) {
            SetItemIndex(i);
            // Selects the part of the found item beyond what was typed: item "Apricot" after
            // typing "apr" gives selection start 3, length 4.
            const int length = TextLength(EditText());
            SetSelStart(TextLength(text));
            SetSelLength(length - TextLength(text));
        } else if (!keyItemsMode_) {
            SetItemIndex(-1);
        }
    } catch (const Exception&) {
        SetItemIndex(old);
    }
    // Reports whether the selected item changed.
    return itemIndex_ != old;
}

bool TCustomDBComboBoxVyn::ProcessTypedText(const AnsiString& text) {
    // Needs either a field or an own value, and an editable link.
    if (!(IsDataIndependent() || Field()) || !EditCanModify()) return false;
    if (text == "\b") {
        const AnsiString shown = EditText();
        const int length = TextLength(shown);
        int start = SelStart();
        // Backspace moves the selection start back one character and selects to the end. When all
        // text is selected it starts from the end: all of "Apricot" selected leaves "t" selected.
        // Backspace never changes the item.
        if (SelLength() == length)
            start = PreviousCharStart(shown, length);
        else
            start = PreviousCharStart(shown, start);
        SetSelStart(length);
        SetSelStart(start);
        SetSelLength(length - start);
        return false;
    }
    // The search text is the part before the selection plus the new text. With "Apricot" and
    // selection start 2, typing "r" searches "Apr".
    const AnsiString before = EditText().substr(0, static_cast<std::size_t>(std::max(0, SelStart())));
    return LocateItem(before + text, true);
}

void TCustomDBComboBoxVyn::KeyPress(char& key) {
    const unsigned char code = static_cast<unsigned char>(key);
    // With the list open, Enter accepts and Escape cancels, and the key goes no further.
    if (listDropped_ && (code == VK_RETURN || code == VK_ESCAPE)) {
        CloseUpButton(code == VK_RETURN);
        key = 0;
        return;
    }
    // The base may consume the key (holder, invalid character, Escape reset).
    TCustomDBEditVyn::KeyPress(key);
    if (key == 0) return;
    if (code == VK_BACK && keyItemsMode_ && !ReadOnly()) {
        ProcessTypedText("\b");
        key = 0;
        return;
    }
    // Control characters other than the ones above are left alone.
    if (code < 32) return;
    // AutoDrop opens the list on the first printable key.
    if (dropDownBox_->AutoDrop() && !listDropped_) DropDownStart();
    if (keyItemsMode_ && !ReadOnly()) {
        AnsiString typed;
        // Bytes are gathered in pendingLeadBytes_ until a whole character is formed, and only then
        // searched. In key mode the key is always swallowed so the read-only edit does not beep.
        const bool whole = TakeWholeCharacter(pendingLeadBytes_, key, typed);
        key = 0;
        if (whole) ProcessTypedText(typed);
    }
}

void TCustomDBComboBoxVyn::WMChar(TMessage& Message) {
    const AnsiString before = EditText();
    Inherited::Dispatch(Message);
    // Autocompletion here applies outside key mode only; key mode searches in KeyPress.
    if (keyItemsMode_) return;
    const char ch = static_cast<char>(Message.WParam);
    // Null characters, '.', and characters typed with Ctrl held get no autocompletion.
    if (ch == 0 || ch == '.' || GetKeyState(VK_CONTROL) < 0) return;
    // The first bytes of a double-byte character change nothing yet.
    if (ch != '\b' && EditText() == before) return;
    const int caret = SelStart();
    // Typing at the end with no selection searches the whole text as a prefix and completes it.
    // Otherwise an exact match re-selects from the caret to the end.
    if (caret == TextLength(EditText()) && SelLength() == 0 && ch != '\b') {
        ProcessTypedText(AnsiString());
    } else if (FindItem(EditText(), false) >= 0 && LocateItem(EditText(), false)) {
        SetSelStart(caret);
        SetSelLength(TextLength(EditText()) - caret);
    }
}

void TCustomDBComboBoxVyn::KeyDown(Word& key, TShiftState shift) {
    TCustomDBEditVyn::KeyDown(key, shift);
    if (key == 0) return;
    // Arrows step through the items only while the list is closed. With word wrap this happens
    // only when all text is selected, so arrows otherwise still move between lines.
    if ((key == VK_UP || key == VK_DOWN) && !listDropped_ && !ReadOnly() &&
        (!WordWrap() || SelLength() == TextLength(EditText()))) {
        if (EditCanModify()) {
            SelectNextItem(key == VK_UP);
            key = 0;
        }
    } else if (key == VK_DELETE && keyItemsMode_ && !ReadOnly() && (IsDataIndependent() || !Field() || !Field()->Required())) {
        if (EditCanModify()) {
            StoreValue(Null());
            key = 0;
        }
    }
}

bool TCustomDBComboBoxVyn::SelectNextByWheel(bool down) {
    // Shift or Ctrl held, read-only, or a link that cannot start editing leaves the wheel
    // unhandled. Wheel down moves to the next item.
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || ReadOnly() || !DataLink()->Edit()) return false;
    SelectNextItem(!down);
    return true;
}

bool TCustomDBComboBoxVyn::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    // The base handler gets the wheel first; only an unhandled turn selects an item.
    return TCustomDBEditVyn::DoMouseWheelDown(shift, mousePos) || SelectNextByWheel(true);
}

bool TCustomDBComboBoxVyn::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    return TCustomDBEditVyn::DoMouseWheelUp(shift, mousePos) || SelectNextByWheel(false);
}

void TCustomDBComboBoxVyn::CMMouseWheel(TMessage& Message) {
    // The open list gets the wheel first, and a nonzero result ends handling here.
    if (listDropped_) {
        Message.Result = PopupList()->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
        if (Message.Result) return;
    }
    Inherited::Dispatch(Message);
}

void TCustomDBComboBoxVyn::WMPaste(TMessage& Message) {
    if (!keyItemsMode_) return Inherited::Dispatch(Message);
    // In key mode a paste inserts nothing; clipboard text is used as typed text to search the
    // items.
    if (Clipboard()->HasFormat(CF_TEXT)) ProcessTypedText(Clipboard()->AsText());
}

// ---- the list --------------------------------------------------------------------------

int TCustomDBComboBoxVyn::ListWidth() {
    // Measures the first itemsCount_ items in the control's font on a screen DC. It adds 5 pixels,
    // plus image width and 4 when images are set: widest 80 with 16-pixel images gives 105.
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    int widest = 0;
    for (int i = 0; i < itemsCount_; ++i) {
        const AnsiString& item = items_->Strings(i);
        SIZE size{};
        GetTextExtentPoint32(dc, item.c_str(), static_cast<int>(item.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    int width = widest + 5;
    if (TCustomImageList* images = Images()) width += images->Width() + 4;
    return width;
}

void TCustomDBComboBoxVyn::DropDownStart() {
    if (listDropped_) return;
    // The base holds the main button down and closes an open MRU list.
    TCustomDBEditVyn::DropDownStart();
    // The handler runs before the list is filled, so it can still change the items.
    if (onDropDown_) onDropDown_(this);
    TPopupListboxVyn* list = PopupList();
    list->SetColor(Color());
    list->SetFont(Font());
    list->SetImages(Images());
    int itemHeight = TPopupListboxVyn::FontLineHeight(this);
    // Rows grow to the image height when the edit image is set to use it.
    if (TCustomImageList* images = Images(); images && EditImage()->UseImageHeight() && images->Height() >= itemHeight)
        itemHeight = images->Height();
    list->SetItemHeight(itemHeight);
    list->Items()->Assign(items_.get());
    list->SetItemIndex(itemIndex_);
    list->HandleNeeded();
    // Row count is Rows clamped to the item count and at least 1: Rows 7 with 3 items shows 3
    // rows, and with no items 1 row.
    TPopupListboxVyn::SetRowsHeight(list, std::max(1, std::min(dropDownBox_->Rows(), items_->Count())));
    if (dropDownBox_->Width() == -1)
        list->SetClientWidth(ListWidth());
    else
        list->SetWidth(dropDownBox_->Width() > 0 ? dropDownBox_->Width() : Width());
    if (list->Width() < Width()) list->SetWidth(Width());
    ShowDropDownAt(list, PlaceDropDownAtControl(this, list, dropDownBox_->Align()));
    list->SetVisible(true);
    list->SizeGrip()->ShowGrip(dropDownBox_->Sizable());
    listDropped_ = true;
    SetDroppedDown(true);
    // Cleared after showing, so CloseUpButton saves a size only when the user resized during this
    // drop.
    list->SetUserResized(false);
}

void TCustomDBComboBoxVyn::CloseUpButton(bool accept) {
    if (!listDropped_) return;
    TPopupListboxVyn* list = PopupList();
    // Cancels any mouse capture, such as a drag held in the list, before hiding.
    if (HWND capture = GetCapture(); capture) SendMessage(capture, WM_CANCELMODE, 0, 0);
    // Read before hiding, since hiding the list moves focus.
    const bool listHadFocus = list->Focused();
    list->SetVisible(false);
    HideDropDown(list);
    if (list->UserResized()) {
        // A size the user dragged is kept in DropDownBox, so Width becomes a fixed positive width
        // for later drops.
        dropDownBox_->SetRows(list->RowCount());
        dropDownBox_->SetWidth(list->Width());
    }
    if (listHadFocus && CanFocus()) SetFocus();
    listDropped_ = false;
    TCustomDBEditVyn::CloseUpButton(accept);
    SetDroppedDown(false);
    // Accepting commits the list's selection only when editable and the link can start editing.
    if (accept && !ReadOnly() && DataLink()->Edit()) {
        SetItemIndex(list->ItemIndex());
        if (Focused()) SelectAll();
    }
    // Fires on every close, accepted or not.
    if (onCloseUp_) onCloseUp_(this, accept);
}

void TCustomDBComboBoxVyn::ButtonDropDown(bool downButton) {
    // The up-down style steps through the items instead of opening a list; the lower button moves
    // to the next item.
    if (EditButton()->Style() == ebsUpDownVyn && !ReadOnly() && EditCanModify()) {
        SelectNextItem(!downButton);
        return;
    }
    TCustomDBEditVyn::ButtonDropDown(downButton);
}

void TCustomDBComboBoxVyn::ListMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    const TRect client = PopupList()->ClientRect();
    // A left release inside the list's client area accepts, and one outside cancels.
    CloseUpButton(PtInRect(&client, TPoint{x, y}));
}

bool TCustomDBComboBoxVyn::ForwardDragToList(TControl* control, int x, int y) {
    // Drags are forwarded only while the list is open.
    return listDropped_ && ForwardDragIntoList(control, PopupList(), x, y);
}

void TCustomDBComboBoxVyn::MouseMove(TShiftState shift, int x, int y) {
    if (!ForwardDragToList(this, x, y)) TCustomDBEditVyn::MouseMove(shift, x, y);
}

// A press on the main button that is dragged into the open list becomes a
// press in the list.
void TCustomDBComboBoxVyn::CreateWnd() {
    TCustomDBEditVyn::CreateWnd();
    if (ButtonControls().empty()) return;
    TEditButtonControlVyn* button = ButtonControls().front().second;
    button->SetOnMouseMove([this, button](TObject*, TShiftState, int x, int y) { ForwardDragToList(button, x, y); });
}

bool TCustomDBComboBoxVyn::IsOwnWindow(HWND window) { return IsWindowOfDropDown(window, this, popupList_); }

void TCustomDBComboBoxVyn::WMKillFocus(TMessage& Message) {
    // WM_KILLFOCUS carries the window that gains focus. Focus moving anywhere outside this control
    // and its list closes the list without accepting.
    if (listDropped_ && !IsOwnWindow(static_cast<HWND>(Message.WParam))) CloseUpButton(false);
    Inherited::Dispatch(Message);
}

void TCustomDBComboBoxVyn::CMCancelMode(TMessage& Message) {
    if (CancelModeFromOutside(Message, this, popupList_)) CloseUpButton(false);
    Inherited::Dispatch(Message);
}

void TCustomDBComboBoxVyn::CMWantSpecialKey(TMessage& Message) {
    // While the list is open, Enter and Escape are claimed so they reach KeyPress instead of the
    // form's default and cancel handling.
    if (listDropped_ && (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE)) {
        Message.Result = 1;
        return;
    }
    Inherited::Dispatch(Message);
}

void TCustomDBComboBoxVyn::WMSetCursor(TMessage& Message) {
    // In key mode the text cannot be edited, so the whole control shows the arrow cursor.
    if (!keyItemsMode_) return Inherited::Dispatch(Message);
    ::SetCursor(LoadCursor(0, IDC_ARROW));
    Message.Result = 1;
}

bool TCustomDBComboBoxVyn::KeyModeTextPress(const TMessage& Message) const {
    return keyItemsMode_ && TextPartButtonMessage(Message, this);
}

void TCustomDBComboBoxVyn::KeyModeMouse(const TMessage& Message) {
    // A left press on the text part in key mode focuses the control and opens the list.
    // dropDownByThisPress_ stops the matching release from closing it again; a later release with
    // the list open cancels it.
    if (Message.Msg == WM_LBUTTONDOWN && ButtonsAvailable() && !listDropped_) {
        if (!FocusFlag() && CanFocus()) SetFocus();
        dropDownByThisPress_ = true;
        DropDownStart();
    } else if (Message.Msg == WM_LBUTTONUP) {
        if (listDropped_ && !dropDownByThisPress_) CloseUpButton(false);
        dropDownByThisPress_ = false;
    }
}

// In key mode the edit window never sees a press on the text part.
void TCustomDBComboBoxVyn::DefaultHandler(TMessage& Message) {
    if (!KeyModeTextPress(Message)) return TCustomDBEditVyn::DefaultHandler(Message);
    // The press is used only for the text part's context menu.
    ContextMenuForTextPart(Message, this);
}

void TCustomDBComboBoxVyn::WndProc(TMessage& Message) {
    // Key-mode presses on the text are handled here before the normal message path.
    if (KeyModeTextPress(Message)) KeyModeMouse(Message);
    // Paging keys go to the open list and are not handled by the edit.
    if (listDropped_ && PagingKeyForList(Message, EditButton())) {
        Message.Result = SendMessage(PopupList()->Handle(), Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TCustomDBEditVyn::WndProc(Message);
}

// ---- publishing ------------------------------------------------------------------------

void TDBComboBoxVyn::Published(TPublished<TDBComboBoxVyn>& p) {
    using C = TDBComboBoxVyn;
    // Alignment, EditMask and Text are saved only when their stored predicates agree.
    p.Property("Alignment", &C::Alignment, &C::SetAlignment).Stored(&C::AlignmentStored);
    p.Property("AlwaysShowBorder", &C::AlwaysShowBorder, &C::SetAlwaysShowBorder).Default(false);
    p.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true);
    p.Property("DataField", &C::DataField, &C::SetDataField);
    p.Property("DataSource", &C::DataSource, &C::SetDataSource);
    p.Property("DropDownBox", &C::DropDownBox, &C::SetDropDownBox);
    p.Property("EditButton", &C::EditButton, &C::SetEditButton);
    p.Property("EditButtons", &C::EditButtons, &C::SetEditButtons);
    p.Property("EditMask", &C::EditMask, &C::SetEditMask).Stored(&C::EditMaskStored);
    p.Property("Flat", &C::Flat, &C::SetFlat).Default(false);
    p.Property("Images", &C::Images, &C::SetImages);
    p.Property("Items", &C::Items, &C::SetItems);
    p.Property("KeyItems", &C::KeyItems, &C::SetKeyItems);
    p.Property("MRUList", &C::MRUList, &C::SetMRUList);
    p.Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
    p.Property("Text", &C::Text, &C::SetText).Stored(&C::TextStored);
    p.Property("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false);
    p.Property("OnButtonClick", &C::OnButtonClick, &C::SetOnButtonClick);
    p.Property("OnButtonDown", &C::OnButtonDown, &C::SetOnButtonDown);
    p.Property("OnCloseUp", &C::OnCloseUp, &C::SetOnCloseUp);
    p.Property("OnDropDown", &C::OnDropDown, &C::SetOnDropDown);
    p.Property("OnGetImageIndex", &C::OnGetImageIndex, &C::SetOnGetImageIndex);
    p.Property("OnGetItemImageIndex", &C::OnGetItemImageIndex, &C::SetOnGetItemImageIndex);
    p.Property("OnNotInList", &C::OnNotInList, &C::SetOnNotInList);
    p.Property("OnUpdateData", &C::OnUpdateData, &C::SetOnUpdateData);
}
