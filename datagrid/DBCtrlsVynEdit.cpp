/*
 * A data-aware mask edit that binds either to a dataset field or to a value of its own through a
 * field data link, whose hooks feed data changes, editing changes, update requests and activation
 * back into this class. A field reaches the edit through FieldChanged, as its edit text while
 * focused and editable, otherwise as its display text. User edits mark the link modified in Change
 * and are posted by UpdateData, either on exit through UpdateRecord or at once from SetText and
 * AssignValue, via the OnUpdateData handler or PostTextToField. Around the text it lays out a main
 * button, a collection of extra buttons and an optional image. It narrows the edit's formatting
 * rectangle to the space between them and paints the text itself in some states. A holder
 * implementing IInplaceEditHolderVyn can host it as an in-place editor; the holder sees keys and
 * messages first and controls showing, hiding and focus.
 */
#include "datagrid/DBCtrlsVynEdit.h"

#include <algorithm>
#include <cmath>

#include "datagrid/ToolCtrlsVynFaces.h"
#include "platform/data/field.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/dbctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/gridcomposition.h"
#include "platform/ui/menus.h"
#include "platform/win/commctrl.h"
#include "platform/win/winpaint.h"
#include "platform/win/winuser.h"

namespace {

// True only for a non-null string or wide string field.
bool IsStringField(const TField* field) {
    return field && (field->DataType() == ftString || field->DataType() == ftWideString);
}

// Arrays, Null and Empty all give an empty text, and a failed conversion gives an empty text
// instead of an exception.
AnsiString VariantText(const Variant& value) {
    if (VarIsArray(value)) return AnsiString();
    try {
        return VarIsNull(value) || VarIsEmpty(value) ? AnsiString() : VarToStr(value);
    } catch (const Exception&) {
        return AnsiString();
    }
}

}  // namespace

// ---- TEditImageVyn ---------------------------------------------------------------------

void TEditImageVyn::Published(TPublished<TEditImageVyn>& p) {
    p.Property("ImageIndex", &TEditImageVyn::ImageIndex, &TEditImageVyn::SetImageIndex).Default(-1);
    p.Property("Images", &TEditImageVyn::Images, &TEditImageVyn::SetImages);
    p.Property("UseImageHeight", &TEditImageVyn::UseImageHeight, &TEditImageVyn::SetUseImageHeight).Default(true);
    p.Property("Visible", &TEditImageVyn::Visible, &TEditImageVyn::SetVisible).Default(false);
    p.Property("Width", &TEditImageVyn::Width, &TEditImageVyn::SetWidth).Default(0);
}

// Copies through the setters, so the editor repaints or recreates as the values change.
void TEditImageVyn::Assign(TPersistent* source) {
    auto* image = dynamic_cast<TEditImageVyn*>(source);
    if (!image) return TPersistent::Assign(source);
    SetImages(image->images_);
    SetImageIndex(image->imageIndex_);
    SetVisible(image->visible_);
    SetWidth(image->width_);
}

void TEditImageVyn::SetImageIndex(int v) {
    if (v == imageIndex_) return;
    imageIndex_ = v;
    editor_->Invalidate();
}

// FreeNotification lets Notification drop a freed list. A recreate is requested because the image
// width is computed when the window is created.
void TEditImageVyn::SetImages(TCustomImageList* v) {
    if (v == images_) return;
    images_ = v;
    if (v) v->FreeNotification(editor_);
    RequestRecreate();
}

void TEditImageVyn::RequestRecreate() {
    // Without a window nothing is needed, since CreateWnd reads the settings later.
    if (editor_->HandleAllocated()) editor_->Perform(RecreateEditorMessage, 0, 0);
}

// ---- construction ----------------------------------------------------------------------

TCustomDBEditVyn::TCustomDBEditVyn(TComponent* owner) : TCustomMaskEdit(owner) {
    TControlStyle style = ControlStyle();
    // Adds mouse capture and replication to the inherited style.
    style.Include(csCaptureMouse).Include(csReplicatable);
    SetControlStyle(style);
    // A link of this class's own type is installed here; AfterConstruction replaces it.
    InstallFieldDataLink();
    editButton_.reset(CreateEditButton());
    editButton_->SetOnChangeNotify([this](TObject* s) { ButtonSettingsChanged(s); });
    editButtons_.reset(CreateEditButtons());
    editButtons_->SetOnItemChanged([this](TEditButtonVyn*) { ButtonSettingsChanged(this); });
    editImage_ = std::make_unique<TEditImageVyn>(this);
    mruList_ = std::make_unique<TMRUListVyn>(this);
    mruList_->SetOnDropDownRequest([this](TObject*) { OpenMRUList(); });
    mruList_->SetOnCloseUpRequest([this](TObject*, bool accept) { CloseMRUList(accept); });
    // Computed once the link exists, since the read-only state depends on it.
    UpdateReadOnly();
    UpdateImageIndex();
}

// A subclass's own link is reached once the whole object exists; nothing
// is bound to the first one yet.
void TCustomDBEditVyn::AfterConstruction() {
    TCustomMaskEdit::AfterConstruction();
    InstallFieldDataLink();
}

void TCustomDBEditVyn::InstallFieldDataLink() {
    // CreateFieldDataLink is virtual, but during the constructor C++ dispatch stops at this class,
    // hence the second call from AfterConstruction. Resetting destroys the previous link.
    dataLink_.reset(CreateFieldDataLink());
    dataLink_->SetControl(this);
    dataLink_->DataChangeHook = [this](TObject* s) { DataChange(s); };
    dataLink_->EditingChangeHook = [this](TObject* s) { UpdateReadOnlyState(s); };
    dataLink_->UpdateDataHook = [this](TObject* s) { UpdateData(s); };
    dataLink_->ActiveChangeHook = [this](TObject* s) { DataLinkActiveChanged(s); };
}

TCustomDBEditVyn::~TCustomDBEditVyn() {
    // Hooks are cleared and the data source detached so the link calls nothing back while the
    // object is torn down.
    dataLink_->DataChangeHook = nullptr;
    dataLink_->EditingChangeHook = nullptr;
    dataLink_->UpdateDataHook = nullptr;
    dataLink_->ActiveChangeHook = nullptr;
    dataLink_->SetDataSource(nullptr);
}

TEditButtonsVyn* TCustomDBEditVyn::CreateEditButtons() {
    return new TEditButtonsVyn(this, TVisibleEditButtonVyn::StaticClass());
}

TEditButtonControlVyn* TCustomDBEditVyn::MakeButtonControl() { return MakeEditButtonControl(this); }

// ---- properties ------------------------------------------------------------------------

TAlignment TCustomDBEditVyn::Alignment() const { return alignmentSet_ ? alignment_ : FieldAlignment(); }

// Once set, this alignment replaces the field's for good. With word wrap the alignment is a window
// style, so the window is recreated; otherwise only a repaint is needed.
void TCustomDBEditVyn::SetAlignment(TAlignment value) {
    alignment_ = value;
    alignmentSet_ = true;
    if (wordWrap_ && HandleAllocated())
        Perform(CM_RECREATEWND, 0, 0);
    else
        Invalidate();
}

void TCustomDBEditVyn::SetEditMask(const AnsiString& value) {
    // editMaskSet_ also stops FieldChanged from replacing this mask with the field's.
    if (editMaskSet_ && value == EditMask()) return;
    // While loading a data-independent edit, the text is saved and put back, since setting a mask
    // resets it.
    const bool keepText = ComponentState().Contains(csLoading) && IsDataIndependent();
    const AnsiString text = keepText ? EditText() : AnsiString();
    TCustomMaskEdit::SetEditMask(value);
    editMaskSet_ = true;
    if (keepText) StoreText(text);
    // The result is then posted to the own value, or the field is read again.
    if (IsDataIndependent())
        PostTextToField();
    else
        DataChange(this);
}

void TCustomDBEditVyn::SetAlwaysShowBorder(bool value) {
    alwaysShowBorder_ = value;
    UpdateFlatBorder();
}

void TCustomDBEditVyn::SetFlat(bool value) {
    // Flat and word wrap change window styles, so an existing window is recreated.
    if (value == flat_) return;
    flat_ = value;
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TCustomDBEditVyn::SetReadOnly(bool value) {
    // Stores the user's setting; UpdateReadOnly works out the effective state.
    readOnly_ = value;
    UpdateReadOnly();
}

void TCustomDBEditVyn::SetWordWrap(bool value) {
    if (value == wordWrap_) return;
    wordWrap_ = value;
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TCustomDBEditVyn::SetImages(TCustomImageList* value) {
    editImage_->SetImages(value);
    // Assigning images also makes the image visible.
    editImage_->SetVisible(true);
}

void TCustomDBEditVyn::SetOnUpdateData(TUpdateDataEventVyn v) {
    onUpdateData_ = std::move(v);
    // A handler makes the edit writable even without an editing link (see UpdateReadOnly).
    UpdateReadOnly();
}

void TCustomDBEditVyn::SetOnGetImageIndex(TGetImageIndexEventVyn v) {
    onGetImageIndex_ = std::move(v);
    UpdateImageIndex();
}

TAlignment TCustomDBEditVyn::FieldAlignment() const { return Field() ? Field()->Alignment() : taLeftJustify; }

AnsiString TCustomDBEditVyn::FieldEditMask() const { return Field() ? Field()->EditMask() : AnsiString(); }

// Without a field every character is valid.
bool TCustomDBEditVyn::IsValidInputChar(char c) const { return !Field() || Field()->IsValidChar(c); }

bool TCustomDBEditVyn::ButtonsAvailable() const { return Enabled() && dataLink_->Active(); }

// ---- text and value --------------------------------------------------------------------

void TCustomDBEditVyn::SetText(const AnsiString& value) {
    // Text set by the program is stored and then posted at once.
    StoreAndPost([&] { StoreText(value); });
}

void TCustomDBEditVyn::AssignValue(const Variant& value) {
    StoreAndPost([&] { StoreValue(value); });
}

void TCustomDBEditVyn::StoreAndPost(const std::function<void()>& store) {
    // The dataset is put into edit mode before the store.
    if (TDataSource* source = DataSource(); source && source->DataSet()) source->DataSet()->Edit();
    {
        // textByProgram_ is true only for the store and goes back to its earlier value afterwards.
        const ValueRestorer byProgram(textByProgram_, true);
        store();
    }
    // Inside OnUpdateData only the store happens, so a value set from the handler does not post
    // again.
    if (postingInProgress_) return;
    try {
        UpdateData(this);
    } catch (...) {
        // When posting fails, the field's value is read back into the edit and the error passed
        // on.
        dataLink_->ReloadAll();
        throw;
    }
}

void TCustomDBEditVyn::StoreValue(const Variant& value) { StoreText(VariantText(value)); }

void TCustomDBEditVyn::Change() {
    // The link and the control are marked modified before the base fires OnChange.
    dataLink_->SetModified();
    SetModified(true);
    TCustomMaskEdit::Change();
    UpdateImageIndex();
}

// Returns whether the link could start editing; callers use it both as a test and to begin
// editing.
bool TCustomDBEditVyn::EditCanModify() { return dataLink_->Edit(); }

// Drops the user's edits by reading the field again.
void TCustomDBEditVyn::Reset() {
    dataLink_->ReloadAll();
    SelectAll();
}

void TCustomDBEditVyn::DataFieldWrite(const AnsiString& value) {
    // Runs before the field name changes, so a length taken from the old field's size is dropped.
    RecalcMaxLength();
    dataLink_->SetFieldName(value);
    UpdateEditButtonStates();
    Invalidate();
}

void TCustomDBEditVyn::DataSourceWrite(TDataSource* value) {
    if (dataLink_->DataSourceFixed() && ComponentState().Contains(csLoading)) return;
    dataLink_->SetDataSource(value);
    if (value) value->FreeNotification(this);
    DataChange(this);
    Invalidate();
}

void TCustomDBEditVyn::RecalcMaxLength() {
    TDataSource* source = DataSource();
    // A MaxLength equal to the current string field's size is taken to come from the field and is
    // cleared. Field size 30 with MaxLength 30 gives 0; MaxLength 20 stays.
    if (MaxLength() <= 0 || !source || !source->DataSet()) return;
    TField* field = source->DataSet()->FindField(DataField());
    if (IsStringField(field) && field->Size() == MaxLength()) SetMaxLength(0);
}

void TCustomDBEditVyn::DataChange(TObject*) {
    FieldChanged();
    UpdateEditButtonStates();
}

void TCustomDBEditVyn::FieldChanged() {
    // Text written while reloading is marked as set by the program.
    const ValueRestorer byProgram(textByProgram_, true);
    if (TField* field = Field()) {
        if (field->Alignment() != alignment_) Invalidate();
        if (!editMaskSet_) TCustomMaskEdit::SetEditMask(field->EditMask());
        if (IsStringField(field) && MaxLength() == 0) SetMaxLength(field->Size());
        // Memo fields are read through AsString rather than Text or DisplayText.
        const bool memo = dynamic_cast<TMemoField*>(field) != nullptr;
        // Focused and editable shows the field's edit form; otherwise its display form.
        if (focusFlag_ && dataLink_->CanModify())
            StoreText(memo ? field->AsString() : field->Text());
        else
            SetEditText(memo ? field->AsString() : field->DisplayText());
    } else {
        if (!editMaskSet_) TCustomMaskEdit::SetEditMask(AnsiString());
        // With no field, a data-independent edit shows its own value and a bound one shows
        // nothing.
        SetEditText(dataLink_->DataIndependent() ? VariantText(dataLink_->OwnValue()) : AnsiString());
    }
    UpdateReadOnly();
    SetModified(false);
}

void TCustomDBEditVyn::SetFocusState(bool value) {
    if (value == focusFlag_) return;
    focusFlag_ = value;
    // Own-painted aligned text depends on focus (see PaintsOwnText), so it is repainted.
    if (Alignment() != taLeftJustify && !IsMasked()) Invalidate();
    // Reloading switches between the edit form and the display form of the field's text.
    dataLink_->ReloadAll();
}

void TCustomDBEditVyn::UpdateData(TObject*) {
    // The mask is checked only while focused.
    if (focusFlag_) ValidateEdit();
    bool handled = false;
    if (onUpdateData_) {
        // postingInProgress_ guards StoreAndPost and is cleared even when the handler throws.
        postingInProgress_ = true;
        try {
            onUpdateData_(this, handled);
        } catch (...) {
            postingInProgress_ = false;
            throw;
        }
        postingInProgress_ = false;
    }
    // A handler that sets handled replaces posting.
    if (!handled) PostTextToField();
    SetModified(false);
    // The posted text is remembered in the MRU list when it adds entries automatically and is
    // shown.
    if (mruList_->AutoAdd() && mruList_->Active() && Showing()) mruList_->RememberText(Text());
}

// A data-independent edit posts the raw edit text, and a bound one the text after the mask.
void TCustomDBEditVyn::PostTextToField() { dataLink_->WriteText(IsDataIndependent() ? EditText() : Text()); }

void TCustomDBEditVyn::UpdateReadOnly() {
    // Read-only when the user asked for it, or when the link is not editing and no OnUpdateData
    // handler exists. A holder may still refuse edits.
    bool readOnly = readOnly_ || (!dataLink_->Editing() && !onUpdateData_);
    if (!readOnly && holder_) readOnly = !holder_->CanEditorModify(this);
    TCustomMaskEdit::SetReadOnly(readOnly);
}

void TCustomDBEditVyn::UpdateImageIndex() {
    // Does nothing without a visible image with a list.
    if (!editImage_ || !editImage_->Visible() || !editImage_->Images()) return;
    int index = FieldImageIndex();
    const Variant value = GetVariantValue();
    switch (value.VarType()) {
    // Numeric values choose the image by rounding: 2.6 selects image 3. Any other type keeps the
    // field's image index.
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency:
        index = static_cast<int>(std::lround(value.AsDouble()));
        break;
    default: break;
    }
    if (onGetImageIndex_) onGetImageIndex_(this, index);
    editImage_->SetImageIndex(index);
}

void TCustomDBEditVyn::DataLinkActiveChanged(TObject*) {
    RecalcMaxLength();
    UpdateEditButtonStates();
}

// ---- keys ------------------------------------------------------------------------------

int TCustomDBEditVyn::ButtonForShortCut(Word key, TShiftState shift) const {
    // Returns 0 for the main button, which counts only while buttons are available, i+1 for extra
    // button i, and -1 for none. The index matches buttonControls_.
    const TShortCut pressed = ShortCut(key, shift);
    if (editButton_->ShortCut() == pressed && ButtonsAvailable()) return 0;
    for (int i = 0; i < editButtons_->Count(); ++i)
        if (editButtons_->Items(i)->ShortCut() == pressed) return i + 1;
    return -1;
}

void TCustomDBEditVyn::KeyDown(Word& key, TShiftState shift) {
    // A holder sees the key first and can consume it.
    if (holder_) {
        holder_->EditorKeyDown(this, key, shift);
        if (key == 0) return;
    }
    TCustomMaskEdit::KeyDown(key, shift);
    if (key == 0) return;
    const int index = ButtonForShortCut(key, shift);
    // A shortcut acts as a full press and click on its button.
    if (index >= 0 && index < static_cast<int>(buttonControls_.size())) {
        TEditButtonControlVyn* control = buttonControls_[index].second;
        bool autoRepeat = false, handled = false;
        ButtonPressed(control, false, autoRepeat, handled);
        ButtonClicked(control);
        key = 0;
        return;
    }
    // Ctrl+A only, with no other modifier.
    if (key == 'A' && shift == TShiftState{ssCtrl}) {
        SelectAll();
        key = 0;
    } else if ((key == VK_DELETE || (key == VK_INSERT && shift.Contains(ssShift))) && !readOnly_) {
        EditCanModify();
    }
}

void TCustomDBEditVyn::KeyUp(Word& key, TShiftState shift) {
    if (holder_) holder_->EditorKeyUp(this, key, shift);
    if (key != 0) TCustomMaskEdit::KeyUp(key, shift);
}

void TCustomDBEditVyn::KeyPress(char& key) {
    if (holder_) {
        holder_->EditorKeyPress(this, key);
        if (key == 0) return;
    }
    TCustomMaskEdit::KeyPress(key);
    if (key == 0) return;
    // Bound fields drop characters the field rejects, with a beep.
    if (Field() && !IsDataIndependent() && static_cast<unsigned char>(key) >= 32 && !IsValidInputChar(key)) {
        MessageBeep(0);
        key = 0;
        return;
    }
    const unsigned char code = static_cast<unsigned char>(key);
    // Backspace, the two control codes listed and printable characters start editing first.
    if ((code == VK_BACK || code == 22 || code == 24 || code >= 32) && !readOnly_) {
        EditCanModify();
    } else if (code == VK_ESCAPE) {
        Reset();
        key = 0;
    }
}

void TCustomDBEditVyn::WMChar(TMessage& Message) {
    // The window is multi-line for its formatting rectangle only: Tab,
    // Enter and line feed never reach its text. One sent straight to the
    // window is still offered to the key events once; one the loop offered
    // already is not offered again.
    if (Message.WParam == '\t' || Message.WParam == '\r' || Message.WParam == '\n') {
        // Reflected as CN_CHAR so the key events see it.
        ReflectKey(Message, CN_CHAR);
        return;
    }
    Inherited::Dispatch(Message);
}

void TCustomDBEditVyn::WMEditingClipboard(TMessage& Message) {
    // Clipboard edits start editing before the default handling changes the text.
    EditCanModify();
    Inherited::Dispatch(Message);
}

void TCustomDBEditVyn::WMGetDlgCode(TMessage& Message) {
    // Arrows and characters are always wanted; Tab only when hosted by a control that wants it.
    Message.Result = DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTCHARS;
    if (holder_ && holderObject_) {
        if (auto* host = dynamic_cast<TWinControl*>(holderObject_); host && (host->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB))
            Message.Result |= DLGC_WANTTAB;
    }
}

void TCustomDBEditVyn::CMWantSpecialKey(TMessage& Message) {
    const bool listKey = Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE;
    // Enter and Escape are claimed while the MRU list is open with a selection.
    if (listKey && mruList_->DroppedDown() && MRUListBox()->ItemIndex() >= 0) {
        Message.Result = 1;
        return;
    }
    Inherited::Dispatch(Message);
    // Escape is also claimed when modified, so KeyPress can reset the text instead of the form
    // cancelling.
    if (Message.WParam == VK_ESCAPE && Modified()) Message.Result = 1;
}

// ---- focus -----------------------------------------------------------------------------

void TCustomDBEditVyn::CMEnter(TMessage& Message) {
    // Focus is set first, so the reload shows the field's edit form.
    SetFocusState(true);
    Inherited::Dispatch(Message);
    // No select-all while the left button is down, so a click can place the caret.
    if (AutoSelect() && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
    // The system runs in an East Asian locale: an editable field opens at
    // once, before the input method starts composing.
    if (dataLink_->CanModify()) TCustomMaskEdit::SetReadOnly(false);
}

void TCustomDBEditVyn::CaretCorrection() {
    // With a mask and no selection, the caret moves back two places but not below 0: 5 becomes 3,
    // 1 becomes 0.
    if (!IsMasked() || SelLength() != 0) return;
    SetSelStart(std::max(0, SelStart() - 2));
}

// What the input method composes in the edit is typed there before its
// text goes to the field, as a composition is completed when the focus
// moves: a click on another control while composing loses nothing.
void TCustomDBEditVyn::CMExit(TMessage& Message) {
    CompleteComposition(this);
    Inherited::Dispatch(Message);
    try {
        // UpdateRecord leads to UpdateData. On failure focus stays here with the text selected,
        // and focus state is left on.
        dataLink_->UpdateRecord();
    } catch (...) {
        SelectAll();
        SetFocus();
        throw;
    }
    // Leaving focus reloads the display form of the field's text.
    SetFocusState(false);
    CaretCorrection();
}

void TCustomDBEditVyn::CMGetDataLink(TMessage& Message) { Message.Result = reinterpret_cast<LRESULT>(dataLink_.get()); }

// ---- hosting ---------------------------------------------------------------------------

void TCustomDBEditVyn::SetInplaceEditHolder(TPersistent* holder) {
    // Setting the same holder does nothing, and null detaches.
    if (holder == holderObject_) return;
    if (!holder) {
        holder_ = nullptr;
        holderObject_ = nullptr;
        return;
    }
    auto* hostInterface = dynamic_cast<IInplaceEditHolderVyn*>(static_cast<TObject*>(holder));
    // A holder that does not implement the interface is refused with an exception.
    if (!hostInterface) throw Exception("InplaceEditHolder have to support IInplaceEditHolderVyn interface");
    holder_ = hostInterface;
    holderObject_ = holder;
}

void TCustomDBEditVyn::WndProc(TMessage& Message) {
    if (holder_) {
        holder_->EditorWndProc(this, Message);
        // The holder sees each message first, and a nonzero result means it consumed it.
        if (Message.Result != 0) return;
        if (Message.Msg == WM_SETFOCUS) {
            TCustomForm* form = GetParentForm();
            auto* host = dynamic_cast<TWinControl*>(holderObject_);
            // Focus must first move to the host in the form; if the form refuses, the message is
            // dropped.
            if (form && host && !form->SetFocusedControl(host)) return;
            return Dispatch(Message);
        }
        if (Message.Msg == WM_LBUTTONDOWN) {
            TPoint hostPos{};
            int hostTime = 0;
            holder_->LastMouseDownForEditor(hostPos, hostTime);
            const TPoint here = ClientToScreen(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
            // A press that pairs in place and time with the host's last press becomes a double
            // click, so a double click split between host and editor still counts.
            if (hostTime != 0 && IsDoubleClickPair(hostPos, here, static_cast<unsigned>(GetMessageTime() - hostTime)))
                Message.Msg = WM_LBUTTONDBLCLK;
        }
    }
    if (ForwardToOpenMRUList(Message)) return;
    TCustomMaskEdit::WndProc(Message);
    // A pending user change is reported only after the message has been fully processed.
    if (userChangePending_) {
        userChangePending_ = false;
        UserTextChanged();
    }
}

void TCustomDBEditVyn::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
        // Presses on the buttons and the image stay out of the edit window.
        if (GetCapture() != Handle() && OverButtonsOrImage(Message.LParam)) return;
        break;
    default: break;
    }
    TCustomMaskEdit::DefaultHandler(Message);
}

bool TCustomDBEditVyn::OverButtonsOrImage(LPARAM lParam) const {
    // A zero-width button area or image never matches.
    const TPoint p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const TRect buttons = ButtonAreaRect(), image = ImageRect();
    return (buttonAreaWidth_ > 0 && PtInRect(&buttons, p)) || (imageWidth_ > 0 && PtInRect(&image, p));
}

void TCustomDBEditVyn::ShowAtRect(const TRect& rect) {
    // Without a holder this is a plain bounds change. A hosted editor given an empty or inverted
    // rectangle is hidden.
    if (!holder_) return SetBoundsRect(rect);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return HideEditor();
    HandleNeeded();
    Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(holderObject_));
    // Placed and shown without redraw, then invalidated once.
    SetWindowPos(Handle(), HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_SHOWWINDOW | SWP_NOREDRAW);
    SetBoundsRect(rect);
    Invalidate();
    // Focus is taken only when the host has it.
    if (auto* host = dynamic_cast<TWinControl*>(holderObject_); host && host->Focused()) SetFocus();
}

void TCustomDBEditVyn::HideEditor() {
    if (!holder_) return SetVisible(false);
    // Nothing to do when the window does not exist or is already hidden.
    if (!HandleAllocated() || !IsWindowVisible(Handle())) return;
    Invalidate();
    const bool hadFocus = Focused();
    SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE);
    // Focus goes back to the host when the editor had it.
    if (auto* host = dynamic_cast<TWinControl*>(holderObject_); hadFocus && host && host->CanFocus()) host->SetFocus();
}

void TCustomDBEditVyn::SetFocus() {
    // A hosted editor refuses focus while its window is hidden.
    if (holder_ && !(HandleAllocated() && IsWindowVisible(Handle()))) return;
    TCustomMaskEdit::SetFocus();
}

void TCustomDBEditVyn::CMShowingChanged(TMessage& Message) {
    // A hosted editor's visibility is driven by ShowAtRect and HideEditor, so these changes are
    // ignored.
    if (!holder_) Inherited::Dispatch(Message);
}

bool TCustomDBEditVyn::ExecuteAction(TBasicAction* action) {
    // The edit gets each action first, then the data link.
    return TCustomMaskEdit::ExecuteAction(action) || dataLink_->ExecuteAction(action);
}

bool TCustomDBEditVyn::UpdateAction(TBasicAction* action) {
    return TCustomMaskEdit::UpdateAction(action) || dataLink_->UpdateAction(action);
}

void TCustomDBEditVyn::Loaded() {
    TCustomMaskEdit::Loaded();
    RecalcMaxLength();
    // In the designer the field is read so its value shows.
    if (ComponentState().Contains(csDesigning)) DataChange(this);
    UpdateFlatBorder();
}

void TCustomDBEditVyn::Notification(TComponent* component, TOperation operation) {
    TCustomMaskEdit::Notification(component, operation);
    if (operation != opRemove) return;
    // Each reference to a component being removed is cleared.
    if (dataLink_ && component == DataSource()) SetDataSource(nullptr);
    if (editImage_ && component == editImage_->Images()) editImage_->SetImages(nullptr);
    if (auto* menu = dynamic_cast<TPopupMenu*>(component)) {
        if (editButton_ && editButton_->DropdownMenu() == menu) editButton_->SetDropdownMenu(nullptr);
        for (int i = 0; editButtons_ && i < editButtons_->Count(); ++i)
            if (editButtons_->Items(i)->DropdownMenu() == menu) editButtons_->Items(i)->SetDropdownMenu(nullptr);
    }
}

// ---- window ----------------------------------------------------------------------------

bool TCustomDBEditVyn::UseRightToLeft() const {
    return DBUseRightToLeftAlignment(const_cast<TCustomDBEditVyn*>(this), Field());
}

void TCustomDBEditVyn::CreateParams(TCreateParams& params) {
    TCustomMaskEdit::CreateParams(params);
    // Word wrap needs the edit not to scroll sideways.
    if (wordWrap_) params.Style &= ~ES_AUTOHSCROLL;
    // Multi-line is needed for the formatting rectangle that UpdateTextRect sets.
    if (!PasswordChar()) params.Style |= ES_MULTILINE;
    params.Style &= ~(ES_CENTER | ES_RIGHT);
    const bool rtl = UseRightToLeft();
    // Without word wrap, only the reading direction picks the side; other alignments are painted
    // by PaintText while unfocused. With word wrap the alignment becomes the style, mirrored for
    // right-to-left.
    if (!wordWrap_) {
        params.Style |= rtl ? ES_RIGHT : ES_LEFT;
    } else {
        switch (Alignment()) {
        case taLeftJustify: params.Style |= rtl ? ES_RIGHT : ES_LEFT; break;
        case taRightJustify: params.Style |= rtl ? ES_LEFT : ES_RIGHT; break;
        case taCenter: params.Style |= ES_CENTER; break;
        }
    }
}

void TCustomDBEditVyn::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    // Height and buttons are laid out before UpdateTextRect, which uses buttonAreaWidth_.
    UpdateAutoHeight();
    UpdateFlatBorder();
    LayoutEditButtons();
    UpdateEditButtonStates();
    // The image width is the set width or the list's width, plus 4: a 16-pixel list gives 20.
    imageWidth_ = editImage_->Visible() && editImage_->Images()
                      ? (editImage_->Width() > 0 ? editImage_->Width() : editImage_->Images()->Width()) + 4
                      : 0;
    UpdateImageIndex();
    UpdateTextRect();
}

void TCustomDBEditVyn::CMRecreate(TMessage&) {
    if (HandleAllocated()) RecreateWnd();
}

void TCustomDBEditVyn::UpdateAutoHeight() {
    TControlStyle style = ControlStyle();
    // Height is fixed and derived from the font only with AutoSize and a single border.
    if (autoSize_ && BorderStyle() == bsSingle) {
        style.Include(csFixedHeight);
        SetControlStyle(style);
        AutoAdjustHeight();
    } else {
        style.Exclude(csFixedHeight);
        SetControlStyle(style);
    }
}

void TCustomDBEditVyn::AutoAdjustHeight() {
    TEXTMETRIC metrics{};
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    // Border is 8 (or 6 without 3D) border units, minus 2 when flat. With 3D, not flat, border 1
    // and font height 13, the height is 21.
    const int border = ((Ctl3D() ? 8 : 6) - (flat_ ? 2 : 0)) * GetSystemMetrics(SM_CYBORDER);
    int content = metrics.tmHeight;
    // A taller image wins when the image uses its height.
    if (TCustomImageList* images = editImage_->Images(); images && editImage_->UseImageHeight())
        content = std::max(content, images->Height());
    SetHeight(border + content);
}

void TCustomDBEditVyn::CMFontChanged(TMessage& Message) {
    Inherited::Dispatch(Message);
    // A font change re-derives a fixed height.
    if (ControlStyle().Contains(csFixedHeight)) AutoAdjustHeight();
    UpdateTextRect();
}

void TCustomDBEditVyn::CMEnabledChanged(TMessage& Message) {
    Inherited::Dispatch(Message);
    UpdateEditButtonStates();
}

void TCustomDBEditVyn::WMSize(TMessage& Message) {
    Inherited::Dispatch(Message);
    LayoutEditButtons();
    UpdateTextRect();
}

TRect TCustomDBEditVyn::GetEditRect() const {
    TRect rect = ClientRect();
    // The image takes the left side and the buttons the right, swapped for right-to-left. Client
    // 0..200 with image 20 and buttons 17 leaves 20..183.
    const int image = editImage_->Visible() && editImage_->Images() ? imageWidth_ : 0;
    if (UseRightToLeft()) {
        rect.left += buttonAreaWidth_;
        rect.right -= image;
    } else {
        rect.left += image;
        rect.right -= buttonAreaWidth_;
    }
    return rect;
}

void TCustomDBEditVyn::UpdateTextRect() {
    if (!HandleAllocated()) return;
    const TRect rect = GetEditRect();
    // Sets the formatting rectangle without redrawing, then scrolls the caret back into view.
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
    SendMessage(Handle(), EM_SCROLLCARET, 0, 0);
}

TRect TCustomDBEditVyn::ButtonAreaRect() const {
    const int width = ClientWidth(), height = ClientHeight();
    TRect rect = UseRightToLeft() ? TRect{0, 0, buttonAreaWidth_, height} : TRect{width - buttonAreaWidth_, 0, width, height};
    // Without 3D and with a single border, the area is inset by 1 to stay inside the frame.
    if (!Ctl3D() && BorderStyle() == bsSingle) InflateRect(&rect, -1, -1);
    return rect;
}

TRect TCustomDBEditVyn::ImageRect() const {
    const int width = ClientWidth(), height = ClientHeight();
    return UseRightToLeft() ? TRect{width - imageWidth_, 0, width, height} : TRect{0, 0, imageWidth_, height};
}

TRect TCustomDBEditVyn::TextAreaRect() const {
    const int width = ClientWidth(), height = ClientHeight();
    // Used for painted text; mirrored for right-to-left, so width 200 and area 20..182 become
    // 18..180.
    TRect rect{imageWidth_, 0, width - buttonAreaWidth_ - 1, height};
    if (!Ctl3D() && BorderStyle() == bsSingle) rect = {imageWidth_ + 1, 1, width - buttonAreaWidth_ - 2, height - 1};
    if (UseRightToLeft()) rect = {width - rect.right, rect.top, width - rect.left, rect.bottom};
    return rect;
}

void TCustomDBEditVyn::WMSetCursor(TMessage& Message) {
    TPoint p{};
    GetCursorPos(&p);
    p = ScreenToClient(p);
    const TRect buttons = ButtonAreaRect(), image = ImageRect();
    // The arrow cursor is shown over the buttons and the image.
    if ((buttonAreaWidth_ > 0 && PtInRect(&buttons, p)) || (imageWidth_ > 0 && PtInRect(&image, p))) {
        ::SetCursor(LoadCursor(0, IDC_ARROW));
        Message.Result = 1;
        return;
    }
    Inherited::Dispatch(Message);
}

// ---- painting --------------------------------------------------------------------------

bool TCustomDBEditVyn::PaintsOwnText() const {
    // Text is painted here for a paint copy, in the designer without an active link, and for
    // non-left text while unfocused without word wrap.
    if (ControlState().Contains(csPaintCopy)) return true;
    if (ComponentState().Contains(csDesigning) && !dataLink_->Active()) return true;
    return Alignment() != taLeftJustify && !focusFlag_ && !wordWrap_;
}

AnsiString TCustomDBEditVyn::TextToShow() const {
    // In the designer without an active link, the component name is shown.
    if (ComponentState().Contains(csDesigning) && !dataLink_->Active()) return Name();
    if (ControlState().Contains(csPaintCopy) && Field()) {
        const AnsiString text = Field()->DisplayText();
        switch (CharCase()) {
        case ecUpperCase: return AnsiUpperCase(text);
        case ecLowerCase: return AnsiLowerCase(text);
        default: return text;
        }
    }
    return EditText();
}

void TCustomDBEditVyn::WMPaint(TMessage& Message) {
    if (!PaintsOwnText()) {
        Inherited::Dispatch(Message);
        // After default painting, the image is drawn on top through a separate DC.
        if (editImage_->Visible() && editImage_->Images() && editImage_->ImageIndex() >= 0) {
            HDC dc = GetDC(Handle());
            TRect rect = ImageRect();
            InflateRect(&rect, -2, -1);
            PaintListImage(dc, rect, editImage_->Images(), editImage_->ImageIndex(), false);
            ReleaseDC(Handle(), dc);
        }
        return;
    }
    PAINTSTRUCT ps{};
    // A DC passed in the message is used; otherwise the paint is begun and ended here.
    HDC dc = Message.WParam ? static_cast<HDC>(Message.WParam) : BeginPaint(Handle(), &ps);
    PaintText(dc);
    if (!Message.WParam) EndPaint(Handle(), &ps);
}

void TCustomDBEditVyn::PaintText(HDC dc) {
    // The canvas is created on first paint and kept.
    if (!canvas_) canvas_ = std::make_unique<TControlCanvas>();
    CanvasOnDC scope(canvas_.get(), dc);
    TCanvas* canvas = canvas_.get();
    canvas->Font()->Assign(Font());
    TRect rect = ClientRect();
    if (BorderStyle() == bsSingle && !Ctl3D()) {
        canvas->Brush()->SetColor(clWindowFrame);
        canvas->FrameRect(rect);
        InflateRect(&rect, -1, -1);
    }
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
    if (editImage_->Visible() && editImage_->Images() && editImage_->ImageIndex() >= 0) {
        TRect image = ImageRect();
        InflateRect(&image, -2, -1);
        PaintListImage(dc, image, editImage_->Images(), editImage_->ImageIndex(), false);
    }
    if (!Enabled()) canvas->Font()->SetColor(clGrayText);
    AnsiString text = TextToShow();
    // A password character replaces every byte of the text.
    if (PasswordChar()) text = AnsiString(text.size(), PasswordChar());
    const TRect area = TextAreaRect();
    const int margin = BorderStyle() == bsNone ? 0 : (Ctl3D() ? 1 : 2);
    // Start offset is the border margin plus the edit's left margin.
    const int left = margin + LOWORD(SendMessage(Handle(), EM_GETMARGINS, 0, 0));
    const int width = canvas->TextWidth(text);
    TAlignment alignment = Alignment();
    if (UseRightToLeft() && alignment != taCenter) alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    int x = area.left + left;
    // Right alignment ends the text at the area's right minus the offset: right 180, width 50 and
    // offset 3 start it at 127.
    if (alignment == taRightJustify) x = area.right - width - left;
    if (alignment == taCenter) x = (area.right - width) / 2;
    canvas->TextRect(area, x, margin, text);
}

// ---- edit buttons ----------------------------------------------------------------------

void TCustomDBEditVyn::ButtonSettingsChanged(TObject*) {
    // No window means no button controls to update yet.
    if (!HandleAllocated()) return;
    LayoutEditButtons();
    UpdateEditButtonStates();
    UpdateTextRect();
    Invalidate();
}

void TCustomDBEditVyn::LayoutEditButtons() {
    if (!HandleAllocated()) return;
    // One control per extra button plus the main button at position 0.
    const std::size_t count = static_cast<std::size_t>(editButtons_->Count()) + 1;
    ResizeButtonControls(buttonControls_, count, this, [this] { return MakeButtonControl(); }, true);
    // Starts at the client height; each visible button can lower it.
    commonButtonHeight_ = ClientHeight();
    ConfigureButtonControl(0, editButton_.get());
    for (int i = 0; i < editButtons_->Count(); ++i) ConfigureButtonControl(i + 1, editButtons_->Items(i));
    // The total button width returned sets buttonAreaWidth_.
    buttonAreaWidth_ = PlaceButtonControls(buttonControls_, ClientWidth(), commonButtonHeight_, UseRightToLeft());
}

void TCustomDBEditVyn::ConfigureButtonControl(int index, TEditButtonVyn* button) {
    auto [divider, control] = buttonControls_[index];
    control->SetVisible(button->Visible());
    control->SetStyle(button->Style());
    control->SetGlyph(button->Glyph());
    control->SetNumGlyphs(button->NumGlyphs());
    control->SetHint(button->Hint());
    control->SetFlat(flat_);
    int width = 0;
    if (button->Visible())
        width = button->Width() > 0 ? button->Width() : flat_ ? FlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
    control->SetWidth(width);
    if (button->Visible()) {
        const int clientHeight = ClientHeight();
        // When 1.5 times the width is below the client height, the height comes from the width;
        // otherwise the button is full height. Width 17 in a 30-pixel edit gives (51+1)/2 = 26, so
        // the height is derived.
        const int height = (width * 3 + 1) / 2 < clientHeight ? ButtonHeightForWidth(width, flat_) : clientHeight;
        commonButtonHeight_ = std::min(commonButtonHeight_, height);
    }
    // Dividers appear only beside visible flat buttons.
    const bool dividerShown = flat_ && button->Visible();
    divider->SetVisible(dividerShown);
    divider->SetWidth(dividerShown ? 1 : 0);
    divider->Pen()->SetStyle(psClear);
    HookEditButtonControl(
        control, index,
        [this](TObject* s, bool top, bool& autoRepeat, bool& handled) { ButtonPressed(s, top, autoRepeat, handled); },
        [this](TObject* s) { ButtonClicked(s); }, TMouseMoveEvent(),
        [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ButtonMouseReleased(s, b, sh, x, y); });
}

void TCustomDBEditVyn::UpdateEditButtonStates() {
    // All button controls share one enabled state, and the border flag drives both their active
    // look and the divider colour.
    const bool available = ButtonsAvailable();
    const bool borderShown = flatBorderShown_;
    for (auto [divider, control] : buttonControls_) {
        control->SetEnabled(available);
        control->SetActive(borderShown);
        divider->Brush()->SetColor(borderShown ? clBtnFace : Color());
    }
}

TEditButtonVyn* TCustomDBEditVyn::ButtonOfControl(TObject* control) const {
    for (std::size_t i = 0; i < buttonControls_.size(); ++i)
        if (buttonControls_[i].second == control) return i == 0 ? editButton_.get() : editButtons_->Items(static_cast<int>(i) - 1);
    return nullptr;
}

void TCustomDBEditVyn::ButtonPressed(TObject* sender, bool topButton, bool& autoRepeat, bool& handled) {
    auto* control = static_cast<TEditButtonControlVyn*>(sender);
    if (CanFocus()) SetFocus();
    handled = false;
    MSG pending{};
    // A press arriving while the message posted after this button's menu is still queued is
    // consumed with that message, so the menu does not open again.
    if (PeekMessage(&pending, Handle(), ButtonMenuShownMessage, ButtonMenuShownMessage, PM_NOREMOVE) &&
        pending.wParam == static_cast<WPARAM>(control->Tag())) {
        PeekMessage(&pending, Handle(), ButtonMenuShownMessage, ButtonMenuShownMessage, PM_REMOVE);
        return;
    }
    TEditButtonVyn* button = ButtonOfControl(control);
    if (!button) return;
    const bool main = button == editButton_.get();
    if (main) {
        if (onButtonDown_) onButtonDown_(this, topButton, autoRepeat, handled);
    } else if (button->OnDown()) {
        button->OnDown()(button, topButton, autoRepeat, handled);
    }
    if (handled) return;
    if (TPopupMenu* menu = button->DropdownMenu()) {
        const TPoint corner = control->ClientToScreen(
            TPoint{menu->Alignment() == paRight ? control->Width() : 0, control->Height()});
        menu->Popup(corner.x, corner.y);
        PostMessage(Handle(), ButtonMenuShownMessage, static_cast<WPARAM>(control->Tag()), 0);
        // The button gets a release so it does not stay pressed after the menu.
        control->Perform(WM_LBUTTONUP, 0, 0);
    } else if (main) {
        // The main button without a menu opens the drop-down; the lower half passes true.
        ButtonDropDown(!topButton);
    }
}

void TCustomDBEditVyn::ButtonDropDown(bool) {
    // The up-down style and an already open drop-down do not open again.
    if (editButton_->Style() == ebsUpDownVyn || droppedDown_) return;
    DropDownStart();
    // Marks the press that opened it, so ButtonClicked on its release leaves it open.
    dropDownByThisPress_ = true;
}

void TCustomDBEditVyn::DropDownStart() {
    if (!buttonControls_.empty()) buttonControls_[0].second->SetHeldDown(true);
    if (mruList_->DroppedDown()) mruList_->RequestCloseUp(false);
}

void TCustomDBEditVyn::CloseUpButton(bool) {
    if (!buttonControls_.empty()) buttonControls_[0].second->SetHeldDown(false);
}

void TCustomDBEditVyn::ButtonClicked(TObject* sender) {
    bool handled = false;
    TEditButtonVyn* button = ButtonOfControl(sender);
    const bool main = button == editButton_.get();
    if (main) {
        if (onButtonClick_) onButtonClick_(this, handled);
    } else if (button && button->OnClick()) {
        button->OnClick()(button, handled);
    }
    // An unhandled click on the main button closes a drop-down opened by an earlier press.
    if (!handled && droppedDown_ && !dropDownByThisPress_ && main) CloseUpButton(false);
    dropDownByThisPress_ = false;
}

void TCustomDBEditVyn::ButtonMouseReleased(TObject* sender, TMouseButton, TShiftState, int x, int y) {
    auto* control = static_cast<TControl*>(sender);
    // Releasing outside the button clears the flag, so a later click may close the drop-down.
    if (x < 0 || y < 0 || x >= control->Width() || y >= control->Height()) dropDownByThisPress_ = false;
}

void TCustomDBEditVyn::SetAutoSize(bool value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    UpdateAutoHeight();
}
