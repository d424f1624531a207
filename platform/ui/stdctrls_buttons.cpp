// TButtonControl, TCheckBox, TRadioButton, TGroupBox and TRadioGroup.
#include "platform/ui/stdctrls_buttons.h"

#include "platform/ui/menus.h"
#include "platform/win/commctrl.h"

// ---- TButtonControl -----------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
    // The window tracks the mouse and reports clicks itself.
    controlStyle_.Exclude(csCaptureMouse);
    controlStyle_.Exclude(csClickEvents);
    SetTabStop(true);
    SetParentColor(true);
}

// The window is made from the platform's "Button" class, and subclasses then add their BS_ styles.
void TButtonControl::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, "Button");
}

// Only BN_CLICKED is acted on; other notification codes are dropped here.
void TButtonControl::CNCommand(TMessage& Message) {
    if (HIWORD(Message.WParam) == BN_CLICKED) Clicked();
}

void TButtonControl::CMDialogChar(TMessage& Message) {
    if (!IsAccel(Word(Message.WParam), Caption()) || !CanFocus()) {
        TWinControl::Dispatch(Message);
        return;
    }
    SetFocus();
    // An exit check elsewhere may have kept the focus away: then nothing is clicked.
    if (Focused()) Clicked();
    // The key counts as used even when the focus was kept away and nothing was clicked.
    Message.Result = 1;
}

// ---- TCustomCheckBox -------------------------------------------------------------------

void TCustomCheckBox::Published(TPublished<TCustomCheckBox>& p) {
    p.Property("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment).Default(taRightJustify);
    p.Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed);
    p.Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked);
    p.Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).Default(cbUnchecked);
}

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 97, 17); }

void TCustomCheckBox::CreateParams(TCreateParams& params) {
    TButtonControl::CreateParams(params);
    // The control toggles the state itself, so the window's box is not automatic.
    params.Style |= BS_3STATE | (alignment_ == taLeftJustify ? BS_LEFTTEXT : 0);
}

void TCustomCheckBox::CreateWnd() {
    // The check is sent once the window exists, so a state set earlier shows. Casting state_ to
    // WPARAM relies on TCheckBoxState's order matching the window's unchecked, checked and
    // indeterminate values 0, 1 and 2.
    TButtonControl::CreateWnd();
    SendMessage(Handle(), BM_SETCHECK, WPARAM(state_), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState v) {
    // Setting the same state returns before Click. Every real change fires Click, whether it came
    // from the user, from SetChecked or from SetState.
    if (state_ == v) return;
    state_ = v;
    if (HandleAllocated()) SendMessage(Handle(), BM_SETCHECK, WPARAM(v), 0);
    Click();
}

void TCustomCheckBox::SetAlignment(TAlignment v) {
    if (alignment_ == v) return;
    alignment_ = v;
    // BS_LEFTTEXT only takes effect when the window is created, so the window is rebuilt.
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

TAlignment TCustomCheckBox::GetControlsAlignment() const {
    if (!UseRightToLeftAlignment()) return taRightJustify;
    return alignment_ == taRightJustify ? taLeftJustify : taRightJustify;
}

void TCustomCheckBox::Clicked() {
    // Without AllowGrayed the box flips between unchecked and checked. With it the cycle is
    // unchecked, grayed, checked, unchecked.
    switch (state_) {
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

// ---- TRadioButton ------------------------------------------------------------------------

void TRadioButton::Published(TPublished<TRadioButton>& p) {
    p.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked);
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::CreateParams(TCreateParams& params) {
    TButtonControl::CreateParams(params);
    // This is a plain radio button, not an automatic one: the check mark is set only through
    // SetCheckedState.
    params.Style |= BS_RADIOBUTTON;
}

void TRadioButton::CreateWnd() {
    TButtonControl::CreateWnd();
    SendMessage(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetCheckedState(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    if (HandleAllocated()) SendMessage(Handle(), BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
    // Unchecking stops here without a Click. Checking unchecks each other TRadioButton with the
    // same parent first, and those fire no Click, so a handler sees only this one checked. Buttons
    // in different parents do not affect each other.
    if (!v) return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                other->SetChecked(false);
    Click();
}

// Clicking a button that is already checked changes nothing, because SetCheckedState returns
// early.
void TRadioButton::Clicked() { SetChecked(true); }

// ---- TCustomGroupBox ------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
    // A group box shows the face of the window it sits on.
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
    controlStyle_.Include(csAcceptsControls);
}

void TCustomGroupBox::AdjustClientRect(TRect& rect) const {
    TCustomControl::AdjustClientRect(rect);
    // Font height is negated to get the caption band, with at least 8. For example, -11 gives 11,
    // and the rectangle is then inset by 2 on every side.
    const int captionHeight = std::max(8, int(-const_cast<TCustomGroupBox*>(this)->Font()->Height()));
    rect.top += captionHeight;
    InflateRect(&rect, -2, -2);
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
    if (!IsAccel(Word(Message.WParam), Caption()) || !CanFocus()) {
        TCustomControl::Dispatch(Message);
        return;
    }
    SelectFirst();
    Message.Result = 1;
}

void TCustomGroupBox::Paint() {
    const HDC dc = Canvas()->Handle();
    TRect r = ClientRect();
    SIZE text{};
    GetTextExtentPoint32(dc, "0", 1, &text);
    // The frame's top line sits half a text line down, so the caption straddles it.
    RECT frame{0, text.cy / 2, r.right, r.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (Caption().empty()) return;
    RECT caption{8, 0, r.right - 8, text.cy};
    DrawText(dc, Caption().c_str(), int(Caption().size()), &caption, DT_SINGLELINE | DT_CALCRECT);
    // The caption rectangle is widened by 4 and filled with the box's colour to cut a gap in the
    // frame line. The text moves 2 right so it sits within the gap.
    caption.right += 4;
    Canvas()->Brush()->SetColor(Color());
    FillRect(dc, &caption, HBRUSH(Canvas()->Brush()->Handle()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? clBtnText : clGrayText));
    OffsetRect(&caption, 2, 0);
    DrawText(dc, Caption().c_str(), int(Caption().size()), &caption, DT_SINGLELINE);
}

// ---- TCustomRadioGroup -------------------------------------------------------------------------

void TCustomRadioGroup::Published(TPublished<TCustomRadioGroup>& p) {
    p.Property("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default(1);
    p.Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1);
    p.Property("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems);
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner)
    : TCustomGroupBox(owner), items_(TStringList::Create()) {
    items_->SetOnChange([this](TObject* sender) { ItemsChanged(sender); });
}

// Clearing the handler stops any later change to items_ from calling back into this group while it
// is destroyed.
TCustomRadioGroup::~TCustomRadioGroup() { items_->SetOnChange(nullptr); }

// Every change to the items deletes and rebuilds all the buttons. An index past the new count
// becomes -1; for example, index 2 becomes -1 when 3 items shrink to 2.
void TCustomRadioGroup::ItemsChanged(TObject*) {
    for (TRadioButton* button : buttons_) delete button;
    buttons_.clear();
    for (int i = 0; i < items_->Count(); ++i) {
        TRadioButton* button = TRadioButton::Create(this);
        button->SetCaption(items_->Strings(i));
        button->SetOnClick([this](TObject* sender) { ButtonClicked(sender); });
        button->SetParent(this);
        buttons_.push_back(button);
    }
    if (itemIndex_ >= Integer(buttons_.size())) itemIndex_ = -1;
    if (itemIndex_ >= 0) {
        // updating_ makes ButtonClicked ignore the Click this check fires, so rebuilding never
        // fires the group's Click.
        updating_ = true;
        buttons_[std::size_t(itemIndex_)]->SetChecked(true);
        updating_ = false;
    }
    ArrangeButtons();
}

void TCustomRadioGroup::ButtonClicked(TObject* sender) {
    if (updating_) return;
    const auto it = std::find(buttons_.begin(), buttons_.end(), sender);
    // Only a sender that is one of the group's buttons and is now checked updates ItemIndex and
    // fires the group's Click.
    if (it == buttons_.end() || !(*it)->Checked()) return;
    itemIndex_ = Integer(it - buttons_.begin());
    Click();
}

void TCustomRadioGroup::SetItemIndex(Integer v) {
    // An index outside -1 to count-1 becomes -1. For example, 5 with 3 buttons becomes -1, and any
    // index set before there are items is stored as -1. No group Click fires from here.
    if (v < -1 || v >= Integer(buttons_.size())) v = -1;
    if (v == itemIndex_) return;
    itemIndex_ = v;
    updating_ = true;
    if (v >= 0)
        buttons_[std::size_t(v)]->SetChecked(true);
    else
        for (TRadioButton* button : buttons_) button->SetChecked(false);
    updating_ = false;
}

void TCustomRadioGroup::SetColumns(Integer v) {
    // For example, 0 becomes 1 and 20 becomes 16.
    columns_ = std::clamp<Integer>(v, 1, 16);
    ArrangeButtons();
}

void TCustomRadioGroup::Resize() {
    TCustomGroupBox::Resize();
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    if (buttons_.empty()) return;
    // The buttons share the room inside the frame, below the caption; with
    // no caption only the frame's top line, half a text line down, is above.
    TRect area = ClientRect();
    AdjustClientRect(area);
    // For example, with a font height of -11 the top is 0 + 11 + 2 - 5 = 8.
    if (Caption().empty()) area.top -= std::max(8, int(-Font()->Height())) / 2;
    // Buttons fill each column top to bottom before moving to the next. For example, 5 items in 2
    // columns gives 3 per column, with items 0 to 2 in column 0 and items 3 and 4 in column 1.
    const int perColumn = (int(buttons_.size()) + columns_ - 1) / columns_;
    // Each button is 17 high and centred in its row. For example, a 200-wide area in 2 columns
    // gives 96-wide buttons, and a 90-high area with 3 rows gives 30-high rows, each button 6
    // down.
    const int width = (area.right - area.left - 8) / columns_;
    const int height = std::max(1, int(area.bottom - area.top) / std::max(1, perColumn));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int column = int(i) / perColumn, row = int(i) % perColumn;
        buttons_[i]->SetBounds(area.left + 4 + column * width, area.top + row * height + (height - 17) / 2, width, 17);
    }
}
