// The "msctls_updown32" window class: two arrow buttons that step a
// position through a range, wrapping at its ends with UDS_WRAP. A press
// asks the parent with UDN_DELTAPOS (a non-zero answer refuses the step),
// then tells it with WM_VSCROLL (WM_HSCROLL for UDS_HORZ) and
// SB_THUMBPOSITION; held down, the step repeats. A buddy window shows the
// position as its text with UDS_SETBUDDYINT (read back before each step),
// UDS_ALIGNRIGHT/UDS_ALIGNLEFT put the buttons inside its edge, and with
// UDS_ARROWKEYS its Up and Down keys step too.
#include <cstdlib>
#include <map>

#include "platform/rtl/programlong.h"
#include "platform/win/controls/common.h"
#include "platform/win/userdraw.h"

namespace ctl {
namespace {

// UpDown stores its range, position, pressed button and buddy, and derives button rectangles by
// halving the client area. Presses and the repeat timer both go through Step, which reads the
// buddy's text, asks the parent, wraps or clamps and reports; SetPosition is the quiet path for
// messages, clamping and rewriting the buddy without notifying. For UDS_ARROWKEYS the buddy's
// window procedure is replaced by BuddyProcedure, and a process-wide map from buddy to control and
// replaced procedure lets either side undo it: the control in ReleaseBuddyKeys on destruction or
// rebuddying, the buddy on WM_NCDESTROY.
constexpr UINT_PTR kRepeatTimer = 1;
// Delays in milliseconds: the first repeat comes 400 after the press, later ones every 100.
constexpr UINT kFirstRepeat = 400, kNextRepeat = 100;

// The text of a position: thousands grouped with "," unless asked not to.
AnsiString PositionText(int value, bool thousands) {
    // The absolute value is taken as long long so the most negative int doesn't overflow. A comma
    // goes before each digit with a multiple of three digits after it: for 1234567 at i = 1 and i
    // = 4, giving 1,234,567.
    const AnsiString digits = std::to_string(std::abs(static_cast<long long>(value)));
    AnsiString text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (thousands && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

class UpDown;

// Buddies whose arrow keys step an up-down control, with the window
// procedure each had before.
struct ArrowKeyBuddy {
    UpDown* upDown;
    WNDPROC previous;
};
// Up-down controls let their buddies go when destroyed, whenever that is.
std::map<HWND, ArrowKeyBuddy>& ArrowKeyBuddies() {
    // Function-local static, so the map is built on first use.
    static ProgramLong<std::map<HWND, ArrowKeyBuddy>> buddies;
    return *buddies;
}

LRESULT BuddyProcedure(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

class UpDown {
public:
    explicit UpDown(HWND window) : window_(window) {}
    // Destruction gives the buddy back its own window procedure if this control installed the
    // replacement.
    ~UpDown() { ReleaseBuddyKeys(); }
    // Not copyable, since ArrowKeyBuddies holds this object's address.
    UpDown(const UpDown&) = delete;
    UpDown& operator=(const UpDown&) = delete;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    ControlFont& Font() { return font_; }
    void Step(int direction);

private:
    bool Horizontal() const { return (Style(window_) & UDS_HORZ) != 0; }
    // 1 for the up (right) button, -1 for the down (left) one, 0 outside.
    int ButtonAt(POINT at) const;
    RECT ButtonRect(int direction) const;
    void SetPosition(int value);
    void ShowInBuddy();
    void ReadBuddy();
    void AttachBuddy(HWND buddy);
    void ReleaseBuddyKeys();

    HWND window_;
    ControlFont font_;
    HWND buddy_ = 0;
    // The initial range runs backwards, 100 down to 0; SetPosition and Step sort the two ends
    // before clamping.
    int lower_ = 100, upper_ = 0, position_ = 0;
    int pressed_ = 0;
};

int UpDown::ButtonAt(POINT at) const {
    for (int direction : {1, -1}) {
        const RECT r = ButtonRect(direction);
        if (PtInRect(&r, at)) return direction;
    }
    return 0;
}

RECT UpDown::ButtonRect(int direction) const {
    RECT r = ClientRect(window_);
    if (Horizontal()) {
        // The client is split at its midpoint, the up button taking the top (right when
        // horizontal) half: a 17-pixel client gives up 0..8 and down 8..17.
        const int middle = (r.left + r.right) / 2;
        if (direction > 0) r.left = middle;
        else r.right = middle;
    } else {
        const int middle = (r.top + r.bottom) / 2;
        if (direction > 0) r.bottom = middle;
        else r.top = middle;
    }
    return r;
}

void UpDown::Paint(HDC dc) {
    for (int direction : {1, -1}) {
        RECT r = ButtonRect(direction);
        UINT state = Horizontal() ? (direction > 0 ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                                  : (direction > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
        if (pressed_ == direction) state |= DFCS_PUSHED;
        if (!IsWindowEnabled(window_)) state |= DFCS_INACTIVE;
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
    }
}

void UpDown::ShowInBuddy() {
    if (!buddy_ || !(Style(window_) & UDS_SETBUDDYINT)) return;
    SetWindowText(buddy_, PositionText(position_, !(Style(window_) & UDS_NOTHOUSANDS)).c_str());
}

void UpDown::ReadBuddy() {
    if (!buddy_ || !(Style(window_) & UDS_SETBUDDYINT)) return;
    // At most 63 characters are read. Commas are dropped so grouped text from ShowInBuddy reads
    // back, and position_ changes only if the rest parses fully as base 10; empty or non-numeric
    // text keeps the old position.
    char text[64] = {};
    GetWindowText(buddy_, text, int(sizeof text));
    AnsiString digits;
    for (const char* c = text; *c; ++c)
        if (*c != ',') digits += *c;
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (!digits.empty() && end && *end == 0) position_ = int(value);
}

void UpDown::SetPosition(int value) {
    // Sorting the ends lets either range order clamp correctly.
    const int low = std::min(lower_, upper_), high = std::max(lower_, upper_);
    position_ = std::clamp(value, low, high);
    ShowInBuddy();
}

void UpDown::Step(int direction) {
    ReadBuddy();
    // The range may run backwards (lower above upper): "up" then counts down.
    const int delta = lower_ <= upper_ ? direction : -direction;
    NMUPDOWN change;
    change.iPos = position_;
    change.iDelta = delta;
    if (NotifyParent(window_, change.hdr, UDN_DELTAPOS)) return;
    const int low = std::min(lower_, upper_), high = std::max(lower_, upper_);
    // The parent may alter change.iDelta during UDN_DELTAPOS; the value it leaves there is the one
    // applied.
    int next = position_ + change.iDelta;
    // Range 0..10 at 10 stepping +1: 11 exceeds high and becomes 0 with UDS_WRAP, otherwise 10,
    // which equals position_ so Step returns without notifying.
    if (next > high) next = (Style(window_) & UDS_WRAP) ? low : high;
    if (next < low) next = (Style(window_) & UDS_WRAP) ? high : low;
    if (next == position_) return;
    position_ = next;
    ShowInBuddy();
    SendMessage(NotifyTarget(window_), Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position_),
                LPARAM(window_));
}

void UpDown::ReleaseBuddyKeys() {
    // Only the control that installed the replacement undoes it; an entry owned by another up-down
    // sharing this buddy is left alone, and the old procedure is restored only if the buddy window
    // still exists.
    const auto found = ArrowKeyBuddies().find(buddy_);
    if (found == ArrowKeyBuddies().end() || found->second.upDown != this) return;
    if (IsWindow(buddy_)) SetWindowLongPtr(buddy_, GWLP_WNDPROC, LONG_PTR(found->second.previous));
    ArrowKeyBuddies().erase(found);
}

void UpDown::AttachBuddy(HWND buddy) {
    // Any subclass on the previous buddy is undone before the new one is taken.
    ReleaseBuddyKeys();
    buddy_ = buddy;
    if (!buddy_) return;
    const DWORD style = Style(window_);
    // A buddy already subclassed by another up-down isn't subclassed again, so its arrow keys keep
    // stepping that first control.
    if ((style & UDS_ARROWKEYS) && !ArrowKeyBuddies().count(buddy_)) {
        ArrowKeyBuddies()[buddy_] = {this, WNDPROC(GetWindowLongPtr(buddy_, GWLP_WNDPROC))};
        SetWindowLongPtr(buddy_, GWLP_WNDPROC, LONG_PTR(WNDPROC(&BuddyProcedure)));
    }
    // The buddy's screen rectangle is mapped into its parent's client coordinates for MoveWindow.
    // The control keeps its width, takes the buddy's top and height and sits on its right or left
    // edge, and the buddy shrinks by that width: buddy 10..110, control 16 wide, UDS_ALIGNRIGHT
    // puts the control at 94 and leaves the buddy 84 wide at 10.
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        RECT box;
        GetWindowRect(buddy_, &box);
        MapWindowPoints(0, GetParent(buddy_), reinterpret_cast<POINT*>(&box), 2);
        RECT own;
        GetWindowRect(window_, &own);
        const int width = own.right - own.left, height = box.bottom - box.top;
        const int left = (style & UDS_ALIGNRIGHT) ? box.right - width : box.left;
        MoveWindow(window_, left, box.top, width, height, TRUE);
        MoveWindow(buddy_, (style & UDS_ALIGNRIGHT) ? box.left : box.left + width, box.top,
                   std::max(0, int(box.right - box.left) - width), height, TRUE);
    }
    ShowInBuddy();
}

LRESULT UpDown::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The window just before this one in z-order becomes the buddy.
        if (Style(window_) & UDS_AUTOBUDDY) AttachBuddy(GetWindow(window_, GW_HWNDPREV));
        return 0;
    case UDM_SETRANGE:
        // The low word of lParam is the upper end and the high word the lower, each sign-extended;
        // UDM_GETRANGE packs them back the same way.
        upper_ = short(LOWORD(lParam));
        lower_ = short(HIWORD(lParam));
        return 0;
    case UDM_SETRANGE32:
        lower_ = int(wParam);
        upper_ = int(lParam);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(WORD(upper_), WORD(lower_));
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = lower_;
        if (lParam) *reinterpret_cast<int*>(lParam) = upper_;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int old = position_;
        SetPosition(message == UDM_SETPOS ? short(LOWORD(lParam)) : int(lParam));
        // Returns the position from before the set, not the clamped new one.
        return old;
    }
    case UDM_GETPOS:
        ReadBuddy();
        return MAKELONG(WORD(position_), 0);
    case UDM_GETPOS32:
        ReadBuddy();
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return position_;
    case UDM_SETBUDDY: {
        const HWND old = buddy_;
        AttachBuddy(HWND(wParam));
        return LRESULT(old);
    }
    case UDM_GETBUDDY:
        return LRESULT(buddy_);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Client coordinates are sign-extended; a press outside both buttons does nothing. Double
        // clicks count as presses, so rapid clicks each step.
        pressed_ = ButtonAt(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        if (!pressed_) return 0;
        SetCapture(window_);
        InvalidateRect(window_, nullptr, FALSE);
        Step(pressed_);
        // The first step is immediate; the timer then waits kFirstRepeat before repeating.
        SetTimer(window_, kRepeatTimer, kFirstRepeat, nullptr);
        return 0;
    case WM_TIMER:
        if (wParam != kRepeatTimer || !pressed_) return 0;
        // Each tick re-arms the timer with the shorter kNextRepeat, so repeats come every 100 ms
        // after the first.
        SetTimer(window_, kRepeatTimer, kNextRepeat, nullptr);
        Step(pressed_);
        return 0;
    case WM_LBUTTONUP:
    // Capture loss ends a press like a release; ReleaseCapture is called only for a real
    // button-up, and SB_ENDSCROLL reports the final position.
    case WM_CAPTURECHANGED:
        if (!pressed_) return 0;
        pressed_ = 0;
        KillTimer(window_, kRepeatTimer);
        if (message == WM_LBUTTONUP) ReleaseCapture();
        InvalidateRect(window_, nullptr, FALSE);
        SendMessage(NotifyTarget(window_), Horizontal() ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(SB_ENDSCROLL, position_), LPARAM(window_));
        return 0;
    case WM_ENABLE:
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProc(window_, message, wParam, lParam);
    }
}

LRESULT BuddyProcedure(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto found = ArrowKeyBuddies().find(buddy);
    // A buddy missing from the map falls back to DefWindowProc.
    if (found == ArrowKeyBuddies().end()) return DefWindowProc(buddy, message, wParam, lParam);
    // The entry is copied so the replaced procedure can still be called after WM_NCDESTROY erases
    // it.
    const ArrowKeyBuddy subclass = found->second;
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        // Up and Down key-downs step the control and are not passed on to the buddy.
        subclass.upDown->Step(wParam == VK_UP ? 1 : -1);
        return 0;
    }
    // The entry is dropped on WM_NCDESTROY so the map keeps no destroyed handle; the message still
    // reaches the buddy's own procedure.
    if (message == WM_NCDESTROY) ArrowKeyBuddies().erase(found);
    return CallWindowProc(subclass.previous, buddy, message, wParam, lParam);
}

}  // namespace

// CS_DBLCLKS makes fast clicks arrive as WM_LBUTTONDBLCLK, which Handle treats as a press.
void RegisterUpDownClass() { RegisterControlClass(UPDOWN_CLASS, &ControlProcedure<UpDown>, CS_DBLCLKS, 0); }

}  // namespace ctl
