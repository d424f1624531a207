/*
 * Implements a check box that paints itself and keeps its state in step with a field data link.
 * Data comes in through the link's DataChange hook: StateFromData maps a Boolean field, a text
 * matched against the ValueChecked or ValueUnchecked lists, or the link's own value when the box
 * is data-independent, to checked, unchecked or grayed, and SetStateInternal shows that state.
 * User input (a left release inside the box, or releasing Space) reaches Clicked, which cycles the
 * state and marks the link modified. The link's UpdateData hook writes the state back: an
 * OnUpdateData handler gets the first say, and otherwise PostState stores a Boolean, the first
 * list entry, or a cleared field.
 */
#include "datagrid/DBCtrlsVynCheckBox.h"

#include <algorithm>

#include "datagrid/ToolCtrlsVyn.h"
#include "datagrid/ToolCtrlsVynFaces.h"
#include "platform/data/field.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dbctrls.h"
#include "platform/win/commctrl.h"
#include "platform/win/winpaint.h"
#include "platform/win/winuser.h"

SERVIORA_REGISTER_CLASS(TDBCheckBoxVyn);

namespace {

// An entry of a ";"-separated list without the blanks and control
// characters around it.
AnsiString TrimEntry(const AnsiString& entry) { return Trim(entry); }

// This is the text PostState writes to a non-Boolean field: everything before the first ';',
// trimmed. With no ';' the list is kept whole, so "Y; Yes" gives "Y" and "True" gives "True".
AnsiString FirstEntry(const AnsiString& list) { return TrimEntry(list.substr(0, list.find(';'))); }

}  // namespace

TCustomDBCheckBoxVyn::TCustomDBCheckBoxVyn(TComponent* owner)
    : TButtonControl(owner), dataLink_(std::make_unique<TFieldDataLinkVyn>()), canvas_(std::make_unique<TControlCanvas>()) {
    // Only the size is set, to 97 by 17; the current position is kept.
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
    TControlStyle style = ControlStyle();
    style.Exclude(csDoubleClicks);
    style.Include(csReplicatable).Include(csCaptureMouse);
    SetControlStyle(style);
    // With these defaults, a text field reading "true" (case is ignored) shows as checked.
    valueChecked_ = "True";
    valueUnchecked_ = "False";
    // Both hooks capture this box, so the destructor must clear them before the link can call
    // back.
    dataLink_->SetControl(this);
    dataLink_->DataChangeHook = [this](TObject* s) { DataChange(s); };
    dataLink_->UpdateDataHook = [this](TObject* s) { UpdateData(s); };
    // A data-independent box starts from the own value false, which StateFromData reads as
    // unchecked.
    dataLink_->WriteValue(Variant(false));
}

TCustomDBCheckBoxVyn::~TCustomDBCheckBoxVyn() {
    // The hooks are cleared before the data source is detached, so the detach cannot call
    // DataChange or UpdateData on a box that is being destroyed.
    dataLink_->DataChangeHook = nullptr;
    dataLink_->UpdateDataHook = nullptr;
    dataLink_->SetDataSource(nullptr);
}

// The window is an ordinary one the box paints itself, not a system button.
void TCustomDBCheckBoxVyn::CreateParams(TCreateParams& params) { TWinControl::CreateParams(params); }

// ---- properties ------------------------------------------------------------------------

void TCustomDBCheckBoxVyn::SetAlignment(TAlignment value) {
    // If the window already exists it is rebuilt; before that, storing the field is enough.
    if (value == alignment_) return;
    alignment_ = value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomDBCheckBoxVyn::SetFlat(bool value) {
    if (value == flat_) return;
    flat_ = value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomDBCheckBoxVyn::SetAlwaysShowBorder(bool value) {
    // Only painting reads this flag, so a repaint is all it needs.
    alwaysShowBorder_ = value;
    Invalidate();
}

void TCustomDBCheckBoxVyn::SetValueChecked(const AnsiString& value) {
    // The data is re-read at once, so the shown state follows the new list; this also resets
    // modified_.
    valueChecked_ = value;
    DataChange(this);
}

void TCustomDBCheckBoxVyn::SetValueUnchecked(const AnsiString& value) {
    valueUnchecked_ = value;
    DataChange(this);
}

void TCustomDBCheckBoxVyn::SetDataField(const AnsiString& value) { dataLink_->SetFieldName(value); }

void TCustomDBCheckBoxVyn::SetDataSource(TDataSource* value) {
    // While the box is loading, a data source fixed on the link is not replaced.
    if (dataLink_->DataSourceFixed() && ComponentState().Contains(csLoading)) return;
    dataLink_->SetDataSource(value);
    // This asks for a removal notice, so Notification can detach the link before the source is
    // destroyed.
    if (value) value->FreeNotification(this);
}

bool TCustomDBCheckBoxVyn::ExecuteAction(TBasicAction* action) {
    return TButtonControl::ExecuteAction(action) || dataLink_->ExecuteAction(action);
}

bool TCustomDBCheckBoxVyn::UpdateAction(TBasicAction* action) {
    return TButtonControl::UpdateAction(action) || dataLink_->UpdateAction(action);
}

void TCustomDBCheckBoxVyn::Notification(TComponent* component, TOperation operation) {
    TButtonControl::Notification(component, operation);
    // Only the removal of the bound data source detaches the link.
    if (operation == opRemove && dataLink_ && component == DataSource()) SetDataSource(nullptr);
}

// ---- data ------------------------------------------------------------------------------

bool TCustomDBCheckBoxVyn::ListContains(const AnsiString& list, const AnsiString& text) {
    std::size_t start = 0;
    // Using <= lets an empty entry at the end be tested: "Y;" holds "Y" and "", and an empty list
    // holds one empty entry.
    while (start <= list.size()) {
        // When no ';' is left, find returns npos, which is clamped to the length. For "Y;N" and
        // the text "n", the entry "Y" fails, then the span from 2 to 3 gives "N", which matches.
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (AnsiCompareText(TrimEntry(list.substr(start, end - start)), text) == 0) return true;
        // After the last entry, start is length + 1, which ends the loop.
        start = end + 1;
    }
    return false;
}

TCheckBoxState TCustomDBCheckBoxVyn::StateFromData() const {
    if (DataIndependent()) {
        const Variant& own = dataLink_->OwnValue();
        // Only an own value equal to true or false counts; Null or any other value shows grayed.
        if (SameVariantValue(own, Variant(true))) return cbChecked;
        if (SameVariantValue(own, Variant(false))) return cbUnchecked;
        return cbGrayed;
    }
    TField* field = Field();
    if (!field) return cbUnchecked;
    // A null field shows grayed even when AllowGrayed is false.
    if (field->IsNull()) return cbGrayed;
    if (field->DataType() == ftBoolean) return field->AsBoolean() ? cbChecked : cbUnchecked;
    const AnsiString text = field->Text();
    // The checked list is tried first, so a text that appears in both lists shows as checked.
    if (ListContains(valueChecked_, text)) return cbChecked;
    if (ListContains(valueUnchecked_, text)) return cbUnchecked;
    return cbGrayed;
}

void TCustomDBCheckBoxVyn::DataChange(TObject*) {
    SetStateInternal(StateFromData());
    // SetStateInternal sets modified_ on any change, so it is cleared afterwards: a state read
    // from the data is not an edit.
    modified_ = false;
}

void TCustomDBCheckBoxVyn::SetStateInternal(TCheckBoxState value) {
    // An unchanged state returns early, with no Click and no change to modified_.
    if (value == state_) return;
    state_ = value;
    if (HandleAllocated()) SendMessage(Handle(), BM_SETCHECK, static_cast<WPARAM>(value), 0);
    // The Click event fires for changes that come from the data as well, unless clicks are
    // disabled.
    if (!ClicksDisabled()) Click();
    Invalidate();
    modified_ = true;
}

void TCustomDBCheckBoxVyn::CycleState() {
    // Nothing changes when there is no field to write to, or when the link refuses to enter edit
    // mode.
    if (WithoutField() || !dataLink_->Edit()) return;
    switch (state_) {
    // With AllowGrayed the order is unchecked, grayed, checked; without it the box switches
    // between unchecked and checked. A grayed box that came from null data goes to checked.
    case cbUnchecked: SetStateInternal(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetStateInternal(cbUnchecked); break;
    case cbGrayed: SetStateInternal(cbChecked); break;
    }
    // Marks the link modified, so the new state is taken for posting.
    dataLink_->SetModified();
    Invalidate();
}

// A box bound to a data source without a field has nothing to edit or post:
// it keeps showing what its data gives.
void TCustomDBCheckBoxVyn::SetState(TCheckBoxState value) {
    if (WithoutField()) return;
    // A bound box puts its dataset into edit mode before it changes the state that will be posted.
    if (!DataIndependent())
        if (TDataSource* source = DataSource(); source && source->DataSet()) source->DataSet()->Edit();
    SetStateInternal(value);
    // A SetState call made from inside an OnUpdateData handler skips UpdateData, so the handler is
    // not entered again.
    if (postingInProgress_) return;
    try {
        UpdateData(this);
    } catch (...) {
        // If posting fails, the shown state is reloaded from the data before the error is passed
        // on.
        dataLink_->ReloadAll();
        throw;
    }
}

void TCustomDBCheckBoxVyn::UpdateData(TObject*) {
    bool handled = false;
    if (onUpdateData_) {
        // The flag is reset on both the normal and the throwing path; SetState reads it to avoid
        // recursion.
        postingInProgress_ = true;
        try {
            onUpdateData_(this, handled);
        } catch (...) {
            postingInProgress_ = false;
            throw;
        }
        postingInProgress_ = false;
    }
    // A handler that sets handled to true replaces PostState completely.
    if (!handled) PostState();
}

void TCustomDBCheckBoxVyn::PostState() {
    if (DataIndependent()) {
        // A grayed state is stored as Null, so StateFromData later reads it back as grayed.
        dataLink_->WriteValue(state_ == cbGrayed ? Null() : Variant(state_ == cbChecked));
        return;
    }
    TField* field = Field();
    if (!field) return;
    // A grayed state clears the field, whatever its type.
    if (state_ == cbGrayed)
        field->Clear();
    else if (field->DataType() == ftBoolean)
        field->SetAsBoolean(state_ == cbChecked);
    else
        field->SetText(FirstEntry(state_ == cbChecked ? valueChecked_ : valueUnchecked_));
}

// ---- input -----------------------------------------------------------------------------

void TCustomDBCheckBoxVyn::Clicked() {
    CycleState();
    Changed();
}

void TCustomDBCheckBoxVyn::CNCommand(TMessage& Message) {
    // While MouseDown is moving focus with clicks disabled, button notifications are dropped so
    // they cause no extra state change.
    if (ClicksDisabled()) return;
    Inherited::Dispatch(Message);
}

void TCustomDBCheckBoxVyn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A left press on a box without focus first takes the focus, with clicks disabled. If focus
    // cannot be taken, the press is ignored: no pressed look and no base handling.
    if (button == mbLeft && !Focused()) {
        SetClicksDisabled(true);
        const bool focused = CanFocus() && FocusForPress();
        SetClicksDisabled(false);
        if (!focused) return;
    }
    if (button == mbLeft) mousePressed_ = true;
    Invalidate();
    TButtonControl::MouseDown(button, shift, x, y);
}

void TCustomDBCheckBoxVyn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const bool click = button == mbLeft && mousePressed_;
    if (button == mbLeft) mousePressed_ = false;
    Invalidate();
    TButtonControl::MouseUp(button, shift, x, y);
    // A click needs a left press that began on this box and a release inside the client area;
    // releasing after dragging out cancels it.
    if (click && x >= 0 && y >= 0 && x < Width() && y < Height()) Clicked();
}

void TCustomDBCheckBoxVyn::KeyDown(Word& key, TShiftState shift) {
    TButtonControl::KeyDown(key, shift);
    if (key == VK_SPACE) {
        spacePressed_ = true;
        Invalidate();
    }
}

void TCustomDBCheckBoxVyn::KeyUp(Word& key, TShiftState shift) {
    TButtonControl::KeyUp(key, shift);
    // Only a Space release whose press this box saw causes a click.
    if (key == VK_SPACE && spacePressed_) {
        spacePressed_ = false;
        Clicked();
    }
}

void TCustomDBCheckBoxVyn::KeyPress(char& key) {
    TButtonControl::KeyPress(key);
    // Backspace or Space puts the link into edit mode; Escape reloads from the data and discards
    // the change.
    if (key == VK_BACK || key == ' ') {
        if (!WithoutField()) dataLink_->Edit();
    } else if (key == VK_ESCAPE) {
        dataLink_->ReloadAll();
    }
}

void TCustomDBCheckBoxVyn::CMWantSpecialKey(TMessage& Message) {
    Inherited::Dispatch(Message);
    // While there are unposted changes, the box claims Escape, so KeyPress receives it and
    // reloads.
    if (Message.WParam == VK_ESCAPE && modified_) Message.Result = 1;
}

void TCustomDBCheckBoxVyn::CMExit(TMessage& Message) {
    try {
        // On leaving, the pending change is written. If that fails, focus is put back, the base
        // exit handling is skipped, and the error is passed on.
        dataLink_->UpdateRecord();
    } catch (...) {
        SetFocus();
        throw;
    }
    Inherited::Dispatch(Message);
}

// Returns the link's address as the message result, so a sender can reach this box's link.
void TCustomDBCheckBoxVyn::CMGetDataLink(TMessage& Message) { Message.Result = reinterpret_cast<LRESULT>(dataLink_.get()); }

void TCustomDBCheckBoxVyn::CMMouseEnter(TMessage& Message) {
    Inherited::Dispatch(Message);
    hovered_ = true;
    Invalidate();
}

void TCustomDBCheckBoxVyn::CMMouseLeave(TMessage& Message) {
    Inherited::Dispatch(Message);
    hovered_ = false;
    Invalidate();
}

void TCustomDBCheckBoxVyn::WMCancelMode(TMessage& Message) {
    const bool leftDown = mousePressed_;
    if (GetCapture() == Handle()) ReleaseCapture();
    Inherited::Dispatch(Message);
    // The fake release at (-1, -1) lies outside the box, so MouseUp clears mousePressed_ without a
    // click.
    if (leftDown) Perform(WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
}

void TCustomDBCheckBoxVyn::WMRepaintingChange(TMessage& Message) {
    Inherited::Dispatch(Message);
    // Focus, size, enabled and caption changes all alter the drawing.
    Invalidate();
}

void TCustomDBCheckBoxVyn::CMCtl3DChanged(TMessage& Message) {
    Inherited::Dispatch(Message);
    if (HandleAllocated()) RecreateWnd();
}

// ---- painting --------------------------------------------------------------------------

bool TCustomDBCheckBoxVyn::UseRightToLeft() const {
    return DBUseRightToLeftAlignment(const_cast<TCustomDBCheckBoxVyn*>(this), Field());
}

TAlignment TCustomDBCheckBoxVyn::GetControlsAlignment() const {
    // Left only when the box is right-to-left and its alignment is taRightJustify; right in every
    // other case.
    return UseRightToLeft() && alignment_ == taRightJustify ? taLeftJustify : taRightJustify;
}

void TCustomDBCheckBoxVyn::WMPaint(TMessage& Message) {
    PAINTSTRUCT ps{};
    // A DC passed in WParam is painted into directly; otherwise BeginPaint supplies one and
    // EndPaint releases it.
    HDC dc = Message.WParam ? static_cast<HDC>(Message.WParam) : BeginPaint(Handle(), &ps);
    {
        TControlState state = ControlState();
        SetControlState(state.Include(csCustomPaint));
        // The inner block ends the canvas binding before EndPaint releases the DC.
        CanvasOnDC scope(canvas_.get(), dc);
        PaintControl();
        SetControlState(ControlState().Exclude(csCustomPaint));
    }
    if (!Message.WParam) EndPaint(Handle(), &ps);
}

void TCustomDBCheckBoxVyn::PaintControl() {
    // A copy is drawn from the data, without focus, pressed or hot looks, instead of from state_.
    if (ControlState().Contains(csPaintCopy)) return PaintCheck(StateFromData(), false, false, false);
    // The pressed look needs the pointer to still be over the box.
    const bool pressed = mousePressed_ && hovered_;
    PaintCheck(state_, Focused(), pressed || spacePressed_, hovered_);
}

void TCustomDBCheckBoxVyn::PaintCheck(TCheckBoxState state, bool hasFocus, bool pressed, bool hot) {
    TCanvas* canvas = canvas_.get();
    canvas->Brush()->SetColor(Color());
    const TRect client{0, 0, Width(), Height()};
    canvas->FillRect(client);
    const bool rtl = UseRightToLeft();
    // The caption goes on the left for a left-to-right box aligned taLeftJustify, or for a
    // right-to-left box aligned taRightJustify.
    const bool captionLeft = (!rtl && alignment_ == taLeftJustify) || (rtl && alignment_ == taRightJustify);
    TRect box, caption;
    if (captionLeft) {
        box = PlaceCheckBoxRect(client, taRightJustify, tlCenter);
        // There is a 5-pixel gap between the caption and the box.
        caption = {0, 0, box.left - 5, Height()};
    } else {
        box = PlaceCheckBoxRect(client, taLeftJustify, tlCenter);
        caption = {box.right + 5, 0, Width(), Height()};
    }
    PaintCaption(caption, hasFocus, pressed, hot);
    PaintCheckGlyph(box, state, pressed, hot, hasFocus);
}

void TCustomDBCheckBoxVyn::PaintCheckGlyph(TRect rect, TCheckBoxState state, bool pressed, bool hot, bool hasFocus) {
    // The border appears when the box is hot or focused, or when AlwaysShowBorder is set.
    PaintEditButtonFace(canvas_->Handle(), rect, Color(), bfsCheckBox, pressed ? 1 : 0, flat_,
                        hot || hasFocus || alwaysShowBorder_, Enabled(), state);
}

void TCustomDBCheckBoxVyn::PaintCaption(TRect rect, bool hasFocus, bool, bool) {
    TCanvas* canvas = canvas_.get();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(Color());
    const AnsiString caption = Caption();
    HDC dc = canvas->Handle();
    TRect measured{0, 0, 0, 0};
    // DT_CALCRECT only measures the single-line caption; nothing is drawn.
    DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
    const int height = measured.bottom - measured.top;
    // The caption is centred vertically: a 13-pixel text in a 17-pixel box gets a top of 2.
    TRect text{rect.left, (Height() - height) / 2, rect.left + (measured.right - measured.left), 0};
    text.bottom = text.top + height;
    if (Enabled()) {
        DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE);
    } else {
        // With a clear brush, the gray text does not paint over the highlight copy that sits one
        // pixel lower and to the right.
        canvas->Brush()->SetStyle(bsClear);
        TRect shadow = text;
        OffsetRect(&shadow, 1, 1);
        canvas->Font()->SetColor(clHighlightText);
        DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &shadow, DT_SINGLELINE);
        canvas->Font()->SetColor(clGrayText);
        DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE);
        canvas->Brush()->SetStyle(bsSolid);
    }
    if (!hasFocus) return;
    // The focus frame is one pixel larger than the text on each side, clipped to the client area.
    InflateRect(&text, 1, 1);
    text.left = std::max(text.left, 0);
    text.top = std::max(text.top, 0);
    text.right = std::min(text.right, Width());
    text.bottom = std::min(text.bottom, Height());
    canvas->DrawFocusRect(text);
}

// ---- publishing ------------------------------------------------------------------------

void TDBCheckBoxVyn::Published(TPublished<TDBCheckBoxVyn>& p) {
    p.Property("Alignment", &TDBCheckBoxVyn::Alignment, &TDBCheckBoxVyn::SetAlignment).Default(taRightJustify);
    p.Property("AllowGrayed", &TDBCheckBoxVyn::AllowGrayed, &TDBCheckBoxVyn::SetAllowGrayed).Default(false);
    p.Property("AlwaysShowBorder", &TDBCheckBoxVyn::AlwaysShowBorder, &TDBCheckBoxVyn::SetAlwaysShowBorder).Default(false);
    p.Property("Checked", &TDBCheckBoxVyn::Checked, &TDBCheckBoxVyn::SetChecked).Default(false);
    p.Property("DataField", &TDBCheckBoxVyn::DataField, &TDBCheckBoxVyn::SetDataField);
    p.Property("DataSource", &TDBCheckBoxVyn::DataSource, &TDBCheckBoxVyn::SetDataSource);
    p.Property("Flat", &TDBCheckBoxVyn::Flat, &TDBCheckBoxVyn::SetFlat).Default(false);
    p.Property("ReadOnly", &TDBCheckBoxVyn::ReadOnly, &TDBCheckBoxVyn::SetReadOnly).Default(false);
    // State is stored only for a data-independent box that is not unchecked, as StateStored
    // decides.
    p.Property("State", &TDBCheckBoxVyn::State, &TDBCheckBoxVyn::SetState).Stored(&TDBCheckBoxVyn::StateStored);
    p.Property("ValueChecked", &TDBCheckBoxVyn::ValueChecked, &TDBCheckBoxVyn::SetValueChecked);
    p.Property("ValueUnchecked", &TDBCheckBoxVyn::ValueUnchecked, &TDBCheckBoxVyn::SetValueUnchecked);
}
