// TLabel and TButton.
#include "platform/ui/stdctrls.h"

#include "platform/ui/forms.h"
#include "platform/gdi/measuringdc.h"
#include "platform/ui/menus.h"
#include "platform/win/winpaint.h"

// ---- TCustomLabel -------------------------------------------------------------------

void TCustomLabel::Published(TPublished<TCustomLabel>& p) {
    p.Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment).Default(taLeftJustify);
    p.Property("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true);
    p.Property("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
    p.Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop);
    p.Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
    p.Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent);
    p.Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap);
}

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
    controlStyle_.Include(csReplicatable);
    SetParentColor(true);
}

void TCustomLabel::SetAlignment(TAlignment v) {
    alignment_ = v;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout v) {
    layout_ = v;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustBounds();
}

void TCustomLabel::SetTransparent(bool v) {
    transparent_ = v;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool v) {
    showAccelChar_ = v;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* v) {
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = v;
    if (v) v->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

// Handled only when a focus control is set, accelerators are shown, the label is enabled, the key
// is the caption's mnemonic and the target can take focus; Result 1 marks the key as used, and any
// other key goes on to the base dispatch.
void TCustomLabel::CMDialogChar(TMessage& Message) {
    if (focusControl_ && showAccelChar_ && Enabled() && IsAccel(Word(Message.WParam), Caption()) &&
        focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        Message.Result = 1;
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TCustomLabel::TextChanged(const AnsiString& text) {
    TGraphicControl::TextChanged(text);
    AdjustBounds();
}

// AdjustBounds does nothing while loading or reading, so it runs here once, after every streamed
// property is in place.
void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

// The table is indexed by alignment_, so its entries follow TAlignment's order: left, right,
// center. Tabs are always expanded.
UINT TCustomLabel::DrawTextFlags() const {
    static constexpr UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = alignments[alignment_] | DT_EXPANDTABS;
    if (wordWrap_) flags |= DT_WORDBREAK;
    if (!showAccelChar_) flags |= DT_NOPREFIX;
    return flags;
}

// With word wrap the measured width stays at the current width and only the height follows the
// text. Without it the width starts at 0, and DT_CALCRECT widens it to the longest line. An empty
// caption is measured as one space, so the label keeps one line's height.
void TCustomLabel::AdjustBounds() {
    if (!autoSize_ || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    TRect r = Rect(0, 0, wordWrap_ ? Width() : 0, 0);
    const AnsiString text = Caption().empty() ? AnsiString(" ") : Caption();
    DrawText(MeasuringDC(Font()->Handle()).dc(), text.c_str(), int(text.size()), &r, DrawTextFlags() | DT_CALCRECT);
    // The aligned edge stays put. For example, with Left 10, Width 65 and a measured width of 40,
    // a right-aligned label moves to 35 and keeps its right edge at 75. A centred one moves to 22,
    // since 25 / 2 is 12.
    int left = Left();
    if (alignment_ == taRightJustify) left += Width() - r.right;
    else if (alignment_ == taCenter) left += (Width() - r.right) / 2;
    SetBounds(left, Top(), r.right, r.bottom);
}

void TCustomLabel::Paint() {
    TRect r = ClientRect();
    if (!transparent_) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(r);
    }
    // The text must not paint its own background: the fill above, or the parent's pixels when
    // transparent, show through it.
    SetBkMode(Canvas()->Handle(), TRANSPARENT);
    Canvas()->Font()->Assign(Font());
    UINT flags = DrawTextFlags();
    // The offset is the client height less the text height. With 17 and 13 the offset is 4, so
    // centred text starts 2 down and bottom-aligned text starts 4 down. Text taller than the label
    // gives a negative offset and moves up.
    if (layout_ != tlTop) {
        TRect calc = r;
        DrawText(Canvas()->Handle(), Caption().c_str(), int(Caption().size()), &calc, flags | DT_CALCRECT);
        const int offset = (r.bottom - r.top) - (calc.bottom - calc.top);
        r.top += layout_ == tlCenter ? offset / 2 : offset;
    }
    // The font is assigned again on every paint, so the grey text colour does not outlast this
    // drawing.
    if (!Enabled()) Canvas()->Font()->SetColor(clGrayText);
    DrawText(Canvas()->Handle(), Caption().c_str(), int(Caption().size()), &r, flags);
}

// ---- TButton ------------------------------------------------------------------------

void TButton::Published(TPublished<TButton>& p) {
    p.Property("Cancel", &TButton::Cancel, &TButton::SetCancel);
    p.Property("Default", &TButton::Default, &TButton::SetDefault);
    p.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).TypeName("TModalResult");
}

TButton::TButton(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
    // This assignment replaces every style the base constructor set, and only these two remain.
    controlStyle_ = TControlStyle{csSetCaption, csDoubleClicks};
}

void TButton::SetDefault(bool v) {
    default_ = v;
    Invalidate();
}

// The parent form's modal result is set before the base Click runs. Without a parent form, or with
// mrNone, only the base Click happens.
void TButton::Click() {
    if (TCustomForm* form = GetParentForm(); form && modalResult_ != mrNone) form->SetModalResult(modalResult_);
    TCustomControl::Click();
}

void TButton::Paint() {
    TRect r = ClientRect();
    UINT state = DFCS_BUTTONPUSH;
    if (pressed_) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    const HDC dc = Canvas()->Handle();
    // A default or focused button gets a one-pixel black frame, and its face is drawn one pixel
    // inside it. The caption shifts by (1,1) while pressed, and the focus rectangle sits 3 pixels
    // inside the face.
    if (default_ || Focused()) {
        FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    DrawFrameControl(dc, &r, DFC_BUTTON, state);
    TRect text = r;
    if (pressed_) OffsetRect(&text, 1, 1);
    DrawCaptionText(Canvas(), Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled());
    if (Focused()) {
        InflateRect(&r, -3, -3);
        DrawFocusRect(dc, &r);
    }
}

// The mouse is captured so that the button-up still reaches this button when the pointer has left
// it.
void TButton::WMLButtonDown(TMessage& Message) {
    if (!FocusForPress()) return;
    pressed_ = true;
    SetMouseCapture(true);
    Invalidate();
    TCustomControl::Dispatch(Message);
}

void TButton::WMLButtonUp(TMessage& Message) {
    // The press state and client rectangle are read before the base dispatch runs. Click only
    // fires if the press started on this button and the release falls inside it; releasing outside
    // cancels the press.
    const bool wasPressed = pressed_;
    pressed_ = false;
    SetMouseCapture(false);
    Invalidate();
    const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    const TRect client = ClientRect();
    TCustomControl::Dispatch(Message);
    if (wasPressed && PtInRect(&client, p)) Click();
}

void TButton::WMKeyUp(TMessage& Message) {
    // Space clicks on key-up, and that key-up is not dispatched any further.
    if (Message.WParam == VK_SPACE) {
        Click();
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TButton::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_BUTTON | (default_ ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// Paint draws both the frame and the focus rectangle from Focused(), so every focus change
// repaints.
void TButton::WMFocusChanged(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    Invalidate();
}

void TButton::CMDialogKey(TMessage& Message) {
    const Word key = Word(Message.WParam);
    // Return clicks the focused button, or the default button when focus is not on any TButton.
    // For example, with focus in an edit the default button fires, but with focus on another
    // TButton only that one does. Escape clicks any cancel button. No shift key may be held, and
    // the button must be able to focus.
    const bool focusOnButton = dynamic_cast<TButton*>(FindControl(GetFocus())) != nullptr;
    const bool active = Focused() || (default_ && !focusOnButton);
    if (((key == VK_RETURN && active) || (key == VK_ESCAPE && cancel_)) && KeyDataToShiftState(Message.LParam).Empty() &&
        CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
    // The mnemonic clicks without moving focus to the button.
    if (IsAccel(Word(Message.WParam), Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

