// The Unicode editors' wide text and their few own behaviours.
#include "stringgrid/editors/BqgUniEdits.h"

#include <algorithm>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/codepage.h"
#include "platform/win/userinput.h"

namespace {

// The value the Unicode controls give their font's character set.
constexpr TFontCharset kOemCharset = 255;

// Form descriptions create the Unicode editors by class name.
struct Registration {
    // The constructor runs once, when the const namespace-scope object below is initialised, and
    // registers all four concrete editor classes with the class registry in a single call.
    Registration() {
        RegisterClasses({TBqgUniEdit::StaticClass(), TBqgUniMemo::StaticClass(), TBqgUniEditBtn::StaticClass(),
                         TBQGUniComboBox::StaticClass()});
    }
} const registration;

}  // namespace

// The wide value is only a conversion of the control's ANSI Text; nothing wide is stored in the
// control itself.
WideString GetWideText(TControl* control) { return AnsiToWide(control->Text()); }

void SetWideText(TControl* control, const WideString& text) {
    // The comparison is made in ANSI form, so a wide text that converts to the control's current
    // text sends nothing to the control. The qualified TControl::SetText reaches the base setter
    // past the wide SetText overloads the editor classes declare.
    const AnsiString ansi = WideToAnsi(text);
    if (ansi != control->Text()) control->TControl::SetText(ansi);
}

TCustomUNIEdit::TCustomUNIEdit(TComponent* owner) : TCustomEdit(owner) { Font()->SetCharset(kOemCharset); }

TBqgUniCustomMemo::TBqgUniCustomMemo(TComponent* owner) : TCustomMemo(owner) {
    Font()->SetCharset(kOemCharset);
    SetWantTabs(false);
    SetWantReturns(false);
}

TBqgUniMemo::TBqgUniMemo(TComponent* owner) : TBqgUniCustomMemo(owner) {
    SetWidth(200);
    SetHeight(100);
}

TBqgUniEditBtn::TBqgUniEditBtn(TComponent* owner) : TBqgEditBtn(owner) {
    Font()->SetCharset(kOemCharset);
    TControl::SetText("");
}

TCustomUNIComboBox::TCustomUNIComboBox(TComponent* owner)
    : TCustomComboBox(owner), items_(std::make_unique<TComboBoxStrings>()) {
    // The wide item list is bound to this combo in the constructor, before WideItems can be read.
    // items_ is owned through the unique_ptr and goes with the combo.
    items_->SetComboBox(this);
    Font()->SetCharset(kOemCharset);
}

void TCustomUNIComboBox::KeyPress(char& key) {
    // Backspace still reaches an assigned OnKeyPress handler, but the inherited KeyPress is
    // skipped for it.
    if (key == '\b') {
        if (OnKeyPress()) OnKeyPress()(this, key);
        return;
    }
    TCustomComboBox::KeyPress(key);
}

void TCustomUNIComboBox::WndProc(TMessage& message) {
    // DoEditCharMsg sees each WM_CHAR first. The base window procedure still receives the same
    // message afterwards, with any changes DoEditCharMsg made to it.
    if (message.Msg == WM_CHAR) DoEditCharMsg(message);
    TCustomComboBox::WndProc(message);
}

TBQGUniCustomCombo::TBQGUniCustomCombo(TComponent* owner) : TCustomUNIComboBox(owner), TFlatComboLook(this, true) {}

void TBQGUniCustomCombo::CreateWnd() {
    // The window must exist before WindowCreated runs, so the inherited creation comes first.
    TCustomUNIComboBox::CreateWnd();
    WindowCreated();
}

void TBQGUniCustomCombo::WndProc(TMessage& message) {
    // Every message goes through LookMessage, which is handed the inherited window procedure as a
    // callback.
    LookMessage(message, [this](TMessage& m) { TCustomUNIComboBox::WndProc(m); });
}

void TBQGUniComboBox::Published(TPublished<TBQGUniComboBox>& p) { PublishFlatComboLook(p); }
