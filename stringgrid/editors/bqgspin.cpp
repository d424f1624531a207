// The spin editor's value reading, clamping and stepping per spin type, its
// keys and character rules, the arrow pair's layout and keys, and the
// repeating arrow button.
#include "stringgrid/editors/bqgspin.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/commctrl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"
#include "stringgrid/themes/BavXPVS.h"

namespace {

// These are the milliseconds before the first repeat while an arrow is held, and then between
// later repeats.
constexpr Cardinal kFirstRepeat = 400, kNextRepeat = 100;

// Form descriptions create the spin controls by class name.
struct Registration {
    Registration() { RegisterClasses({TBqgSpinEdit::StaticClass(), TBqgSpinButton::StaticClass()}); }
} const registration;

// Counts the occurrences of one character, used by IsValidChar to compare the whole text with the
// selection.
int CountOf(const AnsiString& text, char ch) { return int(std::count(text.begin(), text.end(), ch)); }

}  // namespace

// ---- TBavTimerSpeedButton ------------------------------------------------------------------------

TBavTimerSpeedButton::TBavTimerSpeedButton(TComponent* owner) : TBavHoverButton(owner) {}

void TBavTimerSpeedButton::SetArrowDirection(TSpinArrow v) {
    arrowDirection_ = v;
    Invalidate();
}

void TBavTimerSpeedButton::SetShowFocusRect(bool v) {
    showFocusRect_ = v;
    Invalidate();
}

// The timer is created on the first press, is owned by the button, and is reused; each press
// restarts it at the longer first delay.
void TBavTimerSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TSpeedButton::MouseDown(button, shift, x, y);
    if (repeatEnabled_) {
        if (!repeatTimer_) {
            repeatTimer_ = new TTimer(this);
            repeatTimer_->SetOnTimer([this](TObject*) { RepeatStep(); });
        }
        repeatTimer_->SetInterval(kFirstRepeat);
        repeatTimer_->SetEnabled(true);
    }
    if (Parent()) Parent()->Invalidate();
}

void TBavTimerSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TSpeedButton::MouseUp(button, shift, x, y);
    // Releasing stops the repeats, and the timer is kept for the next press.
    if (repeatTimer_) repeatTimer_->SetEnabled(false);
    if (Parent()) Parent()->Invalidate();
}

// After the first tick the interval drops to the short one; e.g. holding for one second gives
// ticks at 400, 500, and so on up to 1000 ms, seven clicks.
void TBavTimerSpeedButton::RepeatStep() {
    repeatTimer_->SetInterval(kNextRepeat);
    // Ticks while the mouse is not captured click nothing, but the timer runs on until MouseUp.
    if (!MouseCapture()) return;
    try {
        Click();
    } catch (...) {
        // A throwing click stops the timer so the error does not recur every tick, and the
        // exception still propagates.
        repeatTimer_->SetEnabled(false);
        throw;
    }
}

// Themed, each arrow is its "spin" part; classic, left and right point as
// scroll-bar arrows and up and down as the button with its glyph.
void TBavTimerSpeedButton::Paint() {
    RECT r = {0, 0, Width(), Height()};
    if (!PaintThemed()) {
        // Up and down in the classic look use the base paint, which draws the loaded glyph.
        if (arrowDirection_ == saUp || arrowDirection_ == saDown) {
            TSpeedButton::Paint();
        } else {
            UINT state = arrowDirection_ == saLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
            // The arrow shows pushed for as long as the mouse is captured.
            if (MouseCapture()) state |= DFCS_PUSHED;
            if (Flat()) state |= DFCS_FLAT;
            DrawFrameControl(Canvas()->Handle(), &r, DFC_SCROLL, state);
        }
    }
    // The focus rectangle is drawn two pixels inside, in the themed look and the classic look
    // alike.
    if (showFocusRect_) {
        InflateRect(&r, -2, -2);
        DrawFocusRect(Canvas()->Handle(), &r);
    }
}

bool TBavTimerSpeedButton::PaintThemed() {
    // Themed drawing needs isWinXP_ and a parent with a handle, because the part is drawn against
    // the parent's window; otherwise the classic path runs.
    if (!IsWinXP() || !Parent() || !Parent()->HandleAllocated()) return false;
    const int parts[] = {4, 3, 1, 2};  // saLeft, saRight, saUp, saDown
    // Captured takes priority over hovered, and hovered over normal.
    const int state = MouseCapture() ? 3 : MouseInButton() ? 2 : 1;
    return xpvs::DrawPart(Parent()->Handle(), Canvas()->Handle(), u"spin", parts[arrowDirection_], state,
                          {0, 0, Width(), Height()});
}

// ---- TBqgSpinButton ------------------------------------------------------------------------------

void TBqgSpinButton::Published(TPublished<TBqgSpinButton>& p) {
    using C = TBqgSpinButton;
    p.Property("Direction", &C::Direction, &C::SetDirection).Default(spVertical);
    p.Property("UpGlyph", &C::UpGlyph, &C::SetUpGlyph);
    p.Property("DownGlyph", &C::DownGlyph, &C::SetDownGlyph);
    // One glyph each and no tab stop match what the constructor sets.
    p.Property("UpNumGlyphs", &C::UpNumGlyphs, &C::SetUpNumGlyphs).Default(1);
    p.Property("DownNumGlyphs", &C::DownNumGlyphs, &C::SetDownNumGlyphs).Default(1);
    p.Property("FocusControl", &C::FocusControl, &C::SetFocusControl);
    p.Property("TabStop", &C::TabStop, &C::SetTabStop).Default(false);
    p.Property("OnUpClick", &C::OnUpClick, &C::SetOnUpClick);
    p.Property("OnDownClick", &C::OnDownClick, &C::SetOnDownClick);
}

// Both arrows are built the same way: they repeat, they are parented to the pair, and they get
// their resource glyph and direction.
TBqgSpinButton::TBqgSpinButton(TComponent* owner) : TWinControl(owner) {
    upButton_ = new TBavTimerSpeedButton(this);
    downButton_ = new TBavTimerSpeedButton(this);
    const struct {
        TBavTimerSpeedButton* arrow;
        const char* glyph;
        TSpinArrow direction;
    } arrows[] = {{upButton_, "BqgSpinUp", saUp}, {downButton_, "BqgSpinDown", saDown}};
    for (const auto& a : arrows) {
        a.arrow->SetRepeatEnabled(true);
        a.arrow->SetParent(this);
        a.arrow->Glyph()->LoadFromResourceName(HInstance, a.glyph);
        a.arrow->SetNumGlyphs(1);
        a.arrow->SetArrowDirection(a.direction);
        TBavTimerSpeedButton* arrow = a.arrow;
        // The event is chosen when the click happens, by comparing with upButton_, so each arrow
        // fires its own event, and an unset event is skipped.
        arrow->SetOnClick([this, arrow](TObject*) {
            const TNotifyEvent& event = arrow == upButton_ ? onUpClick_ : onDownClick_;
            if (event) event(this);
        });
        // Only a left press moves the focus, through ArrowPressed.
        arrow->SetOnMouseDown([this, arrow](TObject*, TMouseButton button, TShiftState, int, int) {
            if (button == mbLeft) ArrowPressed(arrow);
        });
    }
    // focusedButton_ is never null from here on; KeyDown and the focus messages dereference it.
    focusedButton_ = upButton_;
    SetTabStop(false);
    // This SetBounds call also lays out both arrows.
    SetBounds(0, 0, 15, 25);
}

void TBqgSpinButton::SetBounds(int left, int top, int width, int height) {
    // Narrower requests are raised to 15 pixels in vertical mode and 20 in horizontal mode; e.g.
    // 10 becomes 15 in vertical mode.
    width = std::max(width, direction_ == spVertical ? 15 : 20);
    TWinControl::SetBounds(left, top, width, height);
    Layout(width, height);
}

void TBqgSpinButton::Layout(int width, int height) {
    // Nothing is laid out until both arrows exist.
    if (!upButton_ || !downButton_) return;
    if (direction_ == spVertical) {
        // e.g. height 25: up gets 0 to 12 and down starts at 11 with height 14, so the two share
        // one pixel row.
        upButton_->SetBounds(0, 0, width, height / 2);
        downButton_->SetBounds(0, upButton_->Height() - 1, width, height - upButton_->Height() + 1);
    } else {
        // e.g. width 20: down takes x 0 to 10 and up starts at 11, each 10 wide.
        downButton_->SetBounds(0, 0, width / 2, height);
        upButton_->SetBounds(width / 2 + 1, 0, width / 2, height);
    }
}

void TBqgSpinButton::SetDirection(TSpinDirection v) {
    if (v == direction_) return;
    direction_ = v;
    // In horizontal mode the up arrow points right and the down arrow points left.
    upButton_->SetArrowDirection(v == spVertical ? saUp : saRight);
    downButton_->SetArrowDirection(v == spVertical ? saDown : saLeft);
    // The width is reset to the new direction's minimum, and the height is kept.
    SetBounds(Left(), Top(), v == spVertical ? 15 : 20, Height());
}

void TBqgSpinButton::SetFocusControl(TWinControl* v) {
    // The free notification moves from the old control to the new one, so Notification clears
    // focusControl_ when that control is destroyed.
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = v;
    if (focusControl_) focusControl_->FreeNotification(this);
}

void TBqgSpinButton::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TBqgSpinButton::SetArrowGlyph(TBavTimerSpeedButton* arrow, TBitmap* glyph, const char* resource) {
    // A non-empty bitmap is used as given; a null or empty one brings back the built-in resource
    // glyph with one glyph.
    if (glyph && !glyph->Empty()) {
        arrow->SetGlyph(glyph);
        return;
    }
    arrow->Glyph()->LoadFromResourceName(HInstance, resource);
    arrow->SetNumGlyphs(1);
}

void TBqgSpinButton::SetIsWinXP(bool v) {
    // Both arrows read this flag in PaintThemed.
    upButton_->SetIsWinXP(v);
    downButton_->SetIsWinXP(v);
}

// Only a pair that can hold the focus moves its focus mark.
void TBqgSpinButton::SetFocusedButton(TBavTimerSpeedButton* arrow) {
    if (!TabStop() || !CanFocus() || arrow == focusedButton_) return;
    focusedButton_->SetShowFocusRect(false);
    focusedButton_ = arrow;
    // The new arrow shows its focus rectangle only while the pair itself has the focus.
    if (Focused()) focusedButton_->SetShowFocusRect(true);
}

void TBqgSpinButton::ArrowPressed(TBavTimerSpeedButton* arrow) {
    SetFocusedButton(arrow);
    // The associated control takes the focus if it can and lacks it; only otherwise does a pair
    // with a tab stop focus itself.
    if (focusControl_ && focusControl_->TabStop() && focusControl_->CanFocus() && !focusControl_->Focused())
        focusControl_->SetFocus();
    else if (TabStop() && !Focused() && CanFocus())
        SetFocus();
}

void TBqgSpinButton::KeyDown(Word& key, TShiftState shift) {
    // Space clicks the focused arrow. Up and Down move the focus mark and then click that arrow,
    // so each key press steps once.
    if (key == VK_SPACE) focusedButton_->Click();
    if (key == VK_UP || key == VK_DOWN) {
        SetFocusedButton(key == VK_UP ? upButton_ : downButton_);
        (key == VK_UP ? upButton_ : downButton_)->Click();
    }
    TWinControl::KeyDown(key, shift);
}

void TBqgSpinButton::WndProc(TMessage& message) {
    TWinControl::WndProc(message);
    // DLGC_WANTARROWS is added to the base's answer, so the dialog manager delivers the arrow keys
    // to KeyDown instead of moving the focus.
    if (message.Msg == WM_GETDLGCODE) message.Result |= DLGC_WANTARROWS;
    // Gaining or losing the focus shows or hides the focus rectangle of the marked arrow.
    if (message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS)
        focusedButton_->SetShowFocusRect(message.Msg == WM_SETFOCUS);
}

// ---- TBqgSpinEdit --------------------------------------------------------------------------------

void TBqgSpinEdit::Published(TPublished<TBqgSpinEdit>& p) {
    using C = TBqgSpinEdit;
    p.Property("SpinType", &C::SpinType, &C::SetSpinType).Default(sptNormal);
    // All four values read and write the same Text, each parsing it in its own way.
    p.Property("Value", &C::Value, &C::SetValue);
    p.Property("FloatValue", &C::FloatValue, &C::SetFloatValue);
    p.Property("DateValue", &C::DateValue, &C::SetDateValue);
    p.Property("TimeValue", &C::TimeValue, &C::SetTimeValue);
    p.Property("MinValue", &C::MinValue, &C::SetMinValue).Default(0);
    p.Property("MaxValue", &C::MaxValue, &C::SetMaxValue).Default(100);
    p.Property("MinFloatValue", &C::MinFloatValue, &C::SetMinFloatValue);
    p.Property("MaxFloatValue", &C::MaxFloatValue, &C::SetMaxFloatValue);
    p.Property("MinDateValue", &C::MinDateValue, &C::SetMinDateValue);
    p.Property("MaxDateValue", &C::MaxDateValue, &C::SetMaxDateValue);
    p.Property("Increment", &C::Increment, &C::SetIncrement).Default(1);
    p.Property("IncrementFloat", &C::IncrementFloat, &C::SetIncrementFloat);
    p.Property("Precision", &C::Precision, &C::SetPrecision).Default(0);
    p.Property("EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(true);
    p.Property("Direction", &C::Direction, &C::SetDirection).Default(spVertical);
    p.Property("EditAlign", &C::EditAlign, &C::SetEditAlign).Default(eaLeft);
    p.Property("ReturnIsTab", &C::ReturnIsTab, &C::SetReturnIsTab).Default(false);
    p.Property("ExcelStyleDecimalSeparator", &C::ExcelStyleDecimalSeparator, &C::SetExcelStyleDecimalSeparator)
        .Default(false);
    p.Property("SpinFlat", &C::SpinFlat, &C::SetSpinFlat).Default(false);
    p.Property("SpinTransparent", &C::SpinTransparent, &C::SetSpinTransparent).Default(false);
}

// The edit is the pair's FocusControl, so pressing an arrow focuses the edit, and each click steps
// the value. The initial "0" is the text that DateValue reads as the current date.
TBqgSpinEdit::TBqgSpinEdit(TComponent* owner) : TCustomMaskEdit(owner) {
    button_ = new TBqgSpinButton(this);
    button_->SetBounds(0, 0, 15, 17);
    button_->SetParent(this);
    button_->SetFocusControl(this);
    button_->SetOnUpClick([this](TObject*) { UpClick(); });
    button_->SetOnDownClick([this](TObject*) { DownClick(); });
    SetText("0");
}

void TBqgSpinEdit::CreateParams(TCreateParams& params) {
    TCustomMaskEdit::CreateParams(params);
    // Edit controls honour EM_SETRECTNP only when multiline, so SetEditRect depends on this style.
    // WS_CLIPCHILDREN keeps the edit's painting off the child pair.
    params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
    // Alignment exists only as a creation style, which is why SetEditAlign recreates the window.
    if (editAlign_ == eaRight) params.Style |= ES_RIGHT;
    if (editAlign_ == eaCenter) params.Style |= ES_CENTER;
}

void TBqgSpinEdit::SetDirection(TSpinDirection v) {
    button_->SetDirection(v);
    // Resize places the pair again at its new width.
    Resize();
}

void TBqgSpinEdit::SetEditAlign(TEditAlign v) {
    if (v == editAlign_) return;
    editAlign_ = v;
    RecreateWnd();
}

void TBqgSpinEdit::SetSpinFlat(bool v) {
    button_->UpButton()->SetFlat(v);
    button_->DownButton()->SetFlat(v);
}

void TBqgSpinEdit::SetSpinTransparent(bool v) {
    spinTransparent_ = v;
    button_->UpButton()->SetTransparent(v);
    button_->DownButton()->SetTransparent(v);
    Resize();
}

void TBqgSpinEdit::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    // The text rectangle needs the handle, so it is set right after the window is created.
    SetEditRect();
}

void TBqgSpinEdit::SetEditRect() {
    if (!HandleAllocated()) return;
    const bool none = BorderStyle() == bsNone;
    // The text stops two pixels left of the pair, with a one-pixel inset when there is no border;
    // e.g. client 100 by 20, pair 15 wide, with a border gives (0,0)-(83,21).
    RECT r = {none ? 1 : 0, none ? 1 : 0, ClientWidth() - button_->Width() - (none ? 1 : 0) - 2, ClientHeight() + 1};
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TBqgSpinEdit::Resize() {
    TCustomMaskEdit::Resize();
    // With a border, four pixels are taken off at the right and the bottom; e.g. width 100, height
    // 24 and a pair 15 wide put the pair at x 81 with height 20.
    button_->SetBounds(Width() - button_->Width() - (BorderStyle() == bsNone ? 0 : 4), 0, button_->Width(),
                       Height() - (BorderStyle() == bsNone ? 0 : 4));
    SetEditRect();
}

int TBqgSpinEdit::Value() {
    int v = 0;
    // Text that is not an integer reads as minValue_.
    return TryStrToInt(Text(), v) ? v : minValue_;
}

void TBqgSpinEdit::SetValue(int v) {
    // The value is clamped only when IntLimited(); e.g. limits 0 to 100 turn 150 into "100". With
    // the editor disabled, the whole text is selected afterwards.
    if (IntLimited()) v = std::clamp(v, minValue_, maxValue_);
    SetText(IntToStr(v));
    if (!editorEnabled_) SelectAll();
}

double TBqgSpinEdit::FloatValue() {
    double v = 0;
    return TryStrToFloat(Text(), v) ? v : double(minValue_);
}

void TBqgSpinEdit::SetFloatValue(double v) {
    if (FloatLimited()) v = std::clamp(v, minFloatValue_, maxFloatValue_);
    // e.g. precision 2 writes 3.14159 as "3.14"; precision 0 uses the general form.
    SetText(precision_ != 0 ? FloatToStrF(v, ffFixed, 15, precision_) : FloatToStr(v));
}

TDateTime TBqgSpinEdit::DateValue() {
    const AnsiString text = Text();
    // Empty text, or the constructor's "0", reads as the current date and time.
    if (text.empty() || text == "0") return Now();
    TDateTime v = 0;
    return TryStrToDate(text, v) ? v : minDateValue_;
}

void TBqgSpinEdit::SetDateValue(TDateTime v) {
    dateValue_ = v;
    // While loading only the field is set, and the text is left alone.
    if (ComponentState().Contains(csLoading)) return;
    if (DateLimited()) v = std::clamp(v, minDateValue_, maxDateValue_);
    // The caret is kept across the text change, so repeated steps stay in the same date field.
    const int caret = HandleAllocated() ? SelStart() : 0;
    SetText(DateToStr(v));
    if (HandleAllocated()) SetSelStart(caret);
}

TDateTime TBqgSpinEdit::TimeValue() {
    TDateTime v = 0;
    // Unparsable text reads as 0, which is midnight.
    return TryStrToTime(Text(), v) ? v : TDateTime(0);
}

void TBqgSpinEdit::SetTimeValue(TDateTime v) {
    timeValue_ = v;
    if (ComponentState().Contains(csLoading)) return;
    const int caret = HandleAllocated() ? SelStart() : 0;
    SetText(TimeToStr(v));
    if (HandleAllocated()) SetSelStart(caret);
}

void TBqgSpinEdit::SetSpinType(TBqgSpinType v) {
    // The current text is read under the new type and written back; e.g. "abc" switched to
    // sptNormal becomes minValue_ after clamping.
    spinType_ = v;
    switch (v) {
    case sptNormal: SetValue(Value()); break;
    case sptFloat: SetFloatValue(FloatValue()); break;
    case sptDate: SetDateValue(DateValue()); break;
    case sptTime: SetTimeValue(TimeValue()); break;
    }
}

void TBqgSpinEdit::SetPrecision(int v) {
    precision_ = v;
    // Only a float spin is reformatted with the new precision.
    if (spinType_ == sptFloat) SetFloatValue(FloatValue());
}

void TBqgSpinEdit::UpClick() { Step(1); }
void TBqgSpinEdit::DownClick() { Step(-1); }

void TBqgSpinEdit::Step(int sign) {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    const AnsiString text = Text();
    // The caret is read before any change, because fieldAt uses it to pick the date or time field.
    const int caret = HandleAllocated() ? SelStart() : 0;
    // The field the caret is in: 0 before the first separator, 1 before the second, else 2.
    auto fieldAt = [&](char separator) {
        // e.g. "1:30:15" with the caret at 3: the first colon is at 1 and the second at 4, so the
        // result is field 1.
        const std::size_t first = text.find(separator);
        if (first == AnsiString::npos || std::size_t(caret) <= first) return 0;
        const std::size_t second = text.find(separator, first + 1);
        return second == AnsiString::npos || std::size_t(caret) <= second ? 1 : 2;
    };
    switch (spinType_) {
    case sptNormal: SetValue(Value() + sign * increment_); break;
    case sptFloat: SetFloatValue(FloatValue() + sign * incrementFloat_); break;
    case sptDate: {
        const AnsiString format = UpperCase(ShortDateFormat);
        // The order comes from the uppercased ShortDateFormat; e.g. "DD/MM/YYYY" has D before M
        // and Y last, giving the order D, M, Y.
        const bool monthFirst = format.find('M') < format.find('D');
        const bool yearFirst = format.find('Y') < std::min(format.find('M'), format.find('D'));
        const int field = fieldAt(DateSeparator);
        TDateTime date = DateValue();
        // The fields in the order the format writes them.
        const char order[3] = {yearFirst ? 'Y' : (monthFirst ? 'M' : 'D'),
                               yearFirst ? (monthFirst ? 'M' : 'D') : (monthFirst ? 'D' : 'M'),
                               yearFirst ? (monthFirst ? 'D' : 'M') : 'Y'};
        switch (order[field]) {
        case 'M': date = IncMonth(date, sign); break;
        // In TDateTime one day is 1.0, so this moves one day.
        case 'D': date += sign; break;
        default: {
            Word year = 0, month = 0, day = 0;
            DecodeDate(date, year, month, day);
            // The same month and day are encoded in the stepped year, and the time-of-day fraction
            // is added back.
            date = EncodeDate(Word(year + sign), month, day) + (date - std::floor(date));
        }
        }
        SetDateValue(date);
        break;
    }
    case sptTime: {
        const int field = fieldAt(TimeSeparator);
        // The step is an hour, a minute or a second, as a fraction of a day, chosen by the caret's
        // field.
        const TDateTime step = field == 0 ? 1.0 / 24 : field == 1 ? 1.0 / (24 * 60) : 1.0 / (24 * 60 * 60);
        TDateTime time = TimeValue();
        if (sign > 0) {
            time += step;
        } else {
            // Stepping down adds a day first and then wraps, so 00:00:30 minus one minute becomes
            // 23:59:30 instead of a negative value.
            time = time + 1 - step;
            if (time >= 1) time -= 1;
        }
        SetTimeValue(time);
        break;
    }
    }
}

bool TBqgSpinEdit::IsValidChar(char key) {
    // Backspace is decided here alone: it is allowed only while the editor is enabled.
    if (key == '\b') return editorEnabled_;
    const unsigned char code = static_cast<unsigned char>(key);
    bool valid = key == DecimalSeparator || key == ThousandSeparator || key == TimeSeparator ||
                 key == DateSeparator || key == '-' || (key >= '0' && key <= '9') || (code < ' ' && key != '\r');
    const bool numeric = spinType_ == sptNormal || spinType_ == sptFloat;
    auto keptForNumbers = [&] {
        return numeric && (key == DecimalSeparator || key == ThousandSeparator || key == '-' || key == '+');
    };
    // A date or time separator that does not belong to the spin type is refused, unless a number
    // spin also uses that character as its decimal or thousands separator, or as a sign.
    if (key == TimeSeparator && spinType_ != sptTime && !keptForNumbers()) valid = false;
    if (key == DateSeparator && spinType_ != sptDate && !keptForNumbers()) valid = false;
    const AnsiString text = Text();
    const int caret = HandleAllocated() ? SelStart() : 0;
    const AnsiString selected = HandleAllocated() ? SelText() : AnsiString();
    if (key == '-') {
        // A minus is allowed only at the caret position 0, and only if the text has no minus
        // outside the selection; e.g. "-5" fully selected with the caret at 0 accepts it.
        if (CountOf(text, '-') > CountOf(selected, '-'))
            valid = false;
        else if (caret != 0)
            valid = false;
    }
    // Integer spins keep only the minus and digits, so separators and control characters other
    // than backspace are refused.
    if (spinType_ == sptNormal) valid = valid && (key == '-' || (key >= '0' && key <= '9'));
    // Enter and Escape skip the float rules.
    if (spinType_ == sptFloat && key != '\r' && key != 27) {
        if (key == ThousandSeparator) valid = false;
        // A second decimal separator is refused unless the existing one is inside the selection.
        if (key == DecimalSeparator && CountOf(text, DecimalSeparator) > CountOf(selected, DecimalSeparator))
            valid = false;
        const std::size_t point = text.find(DecimalSeparator);
        // Typing after the separator without a selection is refused once the decimals fill the
        // precision; e.g. precision 2, text "3.14", caret 3 gives 4 >= 1+1+2, so the key is
        // refused.
        if (precision_ > 0 && point != AnsiString::npos && caret >= int(point) + 1 && selected.empty() && valid &&
            int(text.size()) >= int(point) + 1 + precision_)
            valid = false;
    }
    // A time allows at most two separators.
    if (spinType_ == sptTime && key == TimeSeparator && CountOf(text, TimeSeparator) >= 2) valid = false;
    // With the editor disabled, every printable character is refused.
    if (!editorEnabled_ && valid && code >= ' ') valid = false;
    return valid;
}

void TBqgSpinEdit::KeyDown(Word& key, TShiftState shift) {
    // Enter is turned into Tab for the base handling, and a Tab key-down is also posted to the
    // edit's own window.
    if (key == VK_RETURN && returnIsTab_) {
        key = VK_TAB;
        if (HandleAllocated()) PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
    }
    // Delete is swallowed while the editor is disabled.
    if (key == VK_DELETE && !editorEnabled_) key = 0;
    TCustomMaskEdit::KeyDown(key, shift);
}

// A refused character beeps once, on its first byte.
void TBqgSpinEdit::KeyPress(char& key) {
    // When Pass returns false, the key is zeroed before the base KeyPress, so the edit never
    // receives it.
    if (!typedCharacter_.Pass(key, [&] {
            const bool valid = IsValidChar(key);
            if (!valid) MessageBeep(0);
            return valid;
        }))
        key = 0;
    TCustomMaskEdit::KeyPress(key);
}

// A value outside the limits is put inside them when the edit is left.
void TBqgSpinEdit::DoExit() {
    // Each type is rewritten through its clamping setter; time has no limits and is left as typed.
    switch (spinType_) {
    case sptNormal:
        // e.g. limits 0 to 100 and the text "250": SetValue writes "100".
        if (IntLimited() && (Value() < minValue_ || Value() > maxValue_)) SetValue(Value());
        break;
    case sptFloat:
        if (FloatLimited() && (FloatValue() < minFloatValue_ || FloatValue() > maxFloatValue_))
            SetFloatValue(FloatValue());
        break;
    case sptDate:
        if (DateLimited() && (DateValue() < minDateValue_ || DateValue() > maxDateValue_))
            SetDateValue(DateValue());
        break;
    case sptTime: break;
    }
    TCustomMaskEdit::DoExit();
}

// Up, Down, PageUp and PageDown step the value before any key handler sees them.
void TBqgSpinEdit::WndProc(TMessage& message) {
    // Both the notification form and the plain form of the key-down are caught. PageUp and
    // PageDown step by the same single increment as Up and Down.
    if (message.Msg == CN_KEYDOWN || message.Msg == WM_KEYDOWN) {
        switch (message.WParam) {
        case VK_UP:
        case VK_PRIOR:
            UpClick();
            message.Result = 1;
            return;
        case VK_DOWN:
        case VK_NEXT:
            DownClick();
            message.Result = 1;
            return;
        default: break;
        }
    }
    // With ExcelStyleDecimalSeparator, a '.' whose LParam has bit 22 set is rewritten to the
    // locale's DecimalSeparator before the base sees it, and so before IsValidChar judges it.
    if (message.Msg == CN_CHAR && excelStyleDecimalSeparator_ && char(message.WParam) == '.' &&
        (message.LParam & (1 << 22)))
        message.WParam = WPARAM(static_cast<unsigned char>(DecimalSeparator));
    // Paste and cut are dropped while the editor is disabled or read-only.
    if ((message.Msg == WM_PASTE || message.Msg == WM_CUT) && (!editorEnabled_ || ReadOnly())) return;
    TCustomMaskEdit::WndProc(message);
}
