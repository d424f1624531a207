// THintWindow and the application's hint timer.
#include "platform/ui/hints.h"
#include "platform/ui/stdactns.h"

#include "platform/ui/forms.h"
#include "platform/gdi/measuringdc.h"
#include "platform/win/winpaint.h"

// Starts hidden, in the info background colour, with the screen's hint font rather than a
// parent's.
THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
    SetColor(clInfoBk);
    SetParentFont(false);
    Font()->Assign(Screen->HintFont());
    SetVisible(false);
}

// A borderless-caption popup with no parent window. The extended styles keep it off the task bar,
// above other windows, and from taking activation when shown.
void THintWindow::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WndParent = 0;
    params.WindowClass.style |= CS_SAVEBITS;
}

// DT_CALCRECT only measures. It wraps the text at maxWidth and sets the rect's right and bottom.
// The added 6 and 2 leave room for the 2 and 1 pixel text offsets in Paint. For example, text
// measuring 100×14 gives a 106×16 window.
TRect THintWindow::CalcHintRect(int maxWidth, const AnsiString& hint, void*) {
    TRect r = Rect(0, 0, maxWidth, 0);
    DrawText(MeasuringDC(Font()->Handle()).dc(), hint.c_str(), int(hint.size()), &r,
             DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    r.right += 6;
    r.bottom += 2;
    return r;
}

void THintWindow::ActivateHint(TRect rect, const AnsiString& hint) {
    SetCaption(hint);
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Shows the window topmost without activating it, so the focused control keeps the keyboard
    // while the hint is up.
    SetWindowPos(Handle(), HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ActivateHintData(TRect rect, const AnsiString& hint, void*) { ActivateHint(rect, hint); }

// Only hides the window. The handle and the object stay, ready for the next ActivateHint.
void THintWindow::ReleaseHandle() {
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

void THintWindow::Paint() {
    TRect r = ClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
    r.left += 2;
    r.top += 1;
    Canvas()->Font()->SetColor(clInfoText);
    SetBkMode(Canvas()->Handle(), TRANSPARENT);
    const AnsiString text = Caption();
    // DT_NOPREFIX keeps '&' in the hint as a literal character instead of an accelerator mark,
    // matching the measurement in CalcHintRect.
    DrawText(Canvas()->Handle(), text.c_str(), int(text.size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// Reporting the whole window as transparent to hit testing sends mouse messages to the window
// beneath, so the hint cannot take over the hover that shows it.
void THintWindow::WMNCHitTest(TMessage& Message) { Message.Result = HTTRANSPARENT; }

// ---- the application's hints ---------------------------------------------------------

AnsiString GetShortHint(const AnsiString& hint) {
    // For "Save|Saves the file" the short hint is "Save" and the long hint is "Saves the file";
    // without a '|', both are the whole text.
    const auto bar = hint.find('|');
    return bar == AnsiString::npos ? hint : hint.substr(0, bar);
}

AnsiString GetLongHint(const AnsiString& hint) {
    const auto bar = hint.find('|');
    return bar == AnsiString::npos ? hint : hint.substr(bar + 1);
}

namespace {

// Whether the control shows hints: its own ShowHint, or its parents' with
// ParentShowHint. An empty Hint is no reason to stay silent: the control is
// still asked (CM_HINTSHOW) and may give a text of its own, a cell's say.
bool ShowsHint(const TControl* control) { return control && control->ShowHint(); }

}  // namespace

void TApplication::SetHint(const AnsiString& v) {
    // Repeated equal hints do nothing, so OnHint and the hint action run only when the text
    // changes.
    if (v == hint_) return;
    hint_ = v;
    if (onHint_) {
        onHint_(this);
        return;
    }
    // With no OnHint handler, the text goes out through a THintAction, whose handling lies outside
    // this code.
    THintAction action(nullptr);
    action.SetHint(v);
    action.Execute();
}

void TApplication::SetShowHint(bool v) {
    showHint_ = v;
    if (!v) CancelHint();
}

THintWindow* TApplication::HintWindow() const { return hintWindow_; }

// Runs for each mouse message over a control. Any movement clears the "left" mark, because the
// mouse is back over something.
void TApplication::HintMouseMessage(TControl* control, TMessage& Message) {
    hintControlLeft_ = false;
    if (control == hintControl_) {
        // Until a hint has been shown for this control there is no cursor rect, and the pending
        // pause keeps running undisturbed.
        if (!hintCursorRectSet_) return;
        const POINT at{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        if (PtInRect(&hintCursorRect_, at)) return;
        // Another part of the control (another cell): its own hint, after its own pause.
        const bool wasShowing = hintWindow_ && hintWindow_->IsShowing();
        HideHintWindow();
        StopHintTimer();
        StartHintPause(control, wasShowing);
        return;
    }
    // Whether a hint was already up picks the short pause, so hints follow quickly from one
    // control to the next.
    const bool wasShowing = hintWindow_ && hintWindow_->IsShowing();
    HideHintWindow();
    StopHintTimer();
    hintControl_ = control;
    // The application's hint text takes the long part at once, while the shown hint waits for the
    // pause.
    SetHint(GetLongHint(control->Hint()));
    StartHintPause(control, wasShowing);
}

// True when control is the hint control or any of its parents, so leaving or disabling a container
// affects the hints of what it contains.
bool TApplication::HoldsHintControl(const TControl* control) const {
    for (const TControl* c = hintControl_; c; c = c->Parent())
        if (c == control) return true;
    return false;
}

void TApplication::HintMouseLeft(TControl* control) {
    if (HoldsHintControl(control)) hintControlLeft_ = true;
}

void TApplication::HintOwnerDisabled(TControl* control) {
    if (HoldsHintControl(control)) CancelHint();
}

void TApplication::StartHintPause(TControl* control, bool wasShowing) {
    // A cursor rect from an earlier hint must not keep the new pause from restarting.
    hintCursorRectSet_ = false;
    if (!showHint_ || !ShowsHint(control)) return;
    const int pause = wasShowing ? hintShortPause_ : hintPause_;
    // Controls may change the pause for themselves.
    int controlPause = pause;
    // The control gets wasShowing in WPARAM and a pointer to the pause in LPARAM, and may write a
    // new value through that pointer.
    control->Perform(CM_HINTSHOWPAUSE, wasShowing, LPARAM(&controlPause));
    // The delay is at least 10 ms, so a pause of 0 or less still goes through the timer. The timer
    // calls HintTimerExpired.
    hintTimer_ = SetTimer(0, 0, UINT(std::max(controlPause, 10)),
                          [this](HWND, UINT, UINT_PTR, DWORD) { HintTimerExpired(); });
}

void TApplication::HintTimerExpired() {
    // Stopping first makes the timer fire once.
    StopHintTimer();
    POINT cursor;
    GetCursorPos(&cursor);
    ActivateHint(cursor);
}

void TApplication::ActivateHint(TPoint cursorPos) {
    TControl* control = hintControl_;
    // The control may have been set to hide hints during the pause.
    if (!control || !ShowsHint(control)) return;
    THintInfo info;
    info.HintControl = control;
    info.HintWindowClass = THintWindow::StaticClass();
    info.HintColor = hintColor_;
    info.HintMaxWidth = Screen->Width();
    info.CursorPos = control->ScreenToClient(cursorPos);
    info.CursorRect = control->ClientRect();
    // The hint is placed 20 pixels below the cursor, and CursorRect starts as the whole control.
    // Both are only defaults that CM_HINTSHOW and OnShowHint may change.
    info.HintPos = Point(cursorPos.x, cursorPos.y + 20);
    info.HideTimeout = hintHidePause_;
    info.HintStr = GetShortHint(control->Hint());
    // A nonzero answer to CM_HINTSHOW cancels the hint.
    if (control->Perform(CM_HINTSHOW, 0, LPARAM(&info)) != 0) return;
    bool canShow = true;
    if (onShowHint_) onShowHint_(info.HintStr, canShow, info);
    // The rect is kept even when nothing is shown, so moving inside it does not ask again. Moving
    // out of it restarts the pause in HintMouseMessage.
    hintCursorRect_ = info.CursorRect;
    hintCursorRectSet_ = true;
    if (!canShow || info.HintStr.empty()) return;
    TClass cls = info.HintWindowClass;
    // A class that is not a THintWindow descendant falls back to THintWindow.
    if (!cls || !cls->InheritsFrom(THintWindow::StaticClass())) cls = THintWindow::StaticClass();
    // A hint of another window class than the last one gets a window of its own.
    if (hintWindow_ && hintWindow_->ClassType() != cls) {
        THintWindow* old = hintWindow_;
        hintWindow_ = nullptr;
        delete old;
    }
    if (!hintWindow_) {
        hintWindow_ = static_cast<THintWindow*>(static_cast<TComponentClass>(cls)->Create(this));
        // The hint window may go before the forms while the application is
        // freed, and their controls still cancel hints as they go.
        hintWindow_->FreeNotification(this);
    }
    hintWindow_->SetColor(info.HintColor);
    TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    OffsetRect(&r, info.HintPos.x, info.HintPos.y);
    hintWindow_->ActivateHintData(r, info.HintStr, info.HintData);
    // A timeout of 0 or less leaves the hint up until something else hides it.
    if (info.HideTimeout > 0)
        hintHideTimer_ = SetTimer(0, 0, UINT(info.HideTimeout), [this](HWND, UINT, UINT_PTR, DWORD) {
            HideHintWindow();
        });
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == hintWindow_) hintWindow_ = nullptr;
}

// Clears every piece of hint state, so the next mouse message starts over as if entering a new
// control.
void TApplication::CancelHint() {
    StopHintTimer();
    HideHintWindow();
    hintControl_ = nullptr;
    hintCursorRectSet_ = false;
    hintControlLeft_ = false;
}

void TApplication::StopHintTimer() {
    // The id is zeroed after killing, so a second call does not kill an id that may already have
    // been reused.
    if (hintTimer_) KillTimer(0, hintTimer_);
    hintTimer_ = 0;
}

void TApplication::HideHintWindow() {
    if (hintHideTimer_) KillTimer(0, hintHideTimer_);
    hintHideTimer_ = 0;
    if (hintWindow_) hintWindow_->ReleaseHandle();
}
