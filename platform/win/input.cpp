// Mouse and keyboard input into the queue, key state, focus, activation and
// capture.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/rtl/clock.h"
#include "platform/rtl/programlong.h"
#include "platform/win/frame_internal.h"
#include "platform/win/imenotify.h"
#include "platform/win/inputtime.h"
#include "platform/win/surfacehost.h"
#include "platform/win/userinput.h"
#include "platform/win/window_internal.h"
#include "platform/win/winmenu.h"

namespace ws {
namespace {

struct InputState {
    std::array<BYTE, 256> asyncKeys{};
    std::array<BYTE, 256> keys{};
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    bool applicationActive = false;
    // Set while another program holds the foreground (from the moment Qt
    // says so until the program is brought back): activation then only
    // records the window to activate on return. A program just started may
    // take the foreground, as on the platform.
    bool inBackground = false;
    // The window that was active when the program went to the background.
    HWND activeWhenLeft = 0;
    POINT cursor;
    HWND underMouse = 0;
    // The last button press, for double clicks.
    int lastButton = 0;
    HWND lastButtonWindow = 0;
    DWORD lastButtonTime = 0;
    POINT lastButtonPos;
    // The windowing system's time of the input entered next, in ticks, and
    // how far its clock lies behind the tick count (the least seen: input
    // read the moment it came).
    std::optional<DWORD> givenAt;
    std::optional<DWORD> hostClockBehind;
    // The last key handed out pressed (not a repeat).
    int lastKeyDown = 0;
};

InputState& TheInput() {
    static ProgramLong<InputState> state;
    return *state;
}

constexpr BYTE down = 0x80, toggled = 0x01;

void SetKey(std::array<BYTE, 256>& keys, int vk, bool pressed, bool toggle) {
    BYTE& k = keys[std::size_t(vk & 0xFF)];
    if (pressed && toggle) k ^= toggled;
    k = BYTE((k & toggled) | (pressed ? down : 0));
}

// The generic key and its left/right form move together.
void SetKeyWithSides(std::array<BYTE, 256>& keys, int vk, bool pressed, bool toggle) {
    SetKey(keys, vk, pressed, toggle);
    if (vk == VK_SHIFT) SetKey(keys, VK_LSHIFT, pressed, toggle);
    if (vk == VK_CONTROL) SetKey(keys, VK_LCONTROL, pressed, toggle);
    if (vk == VK_MENU) SetKey(keys, VK_LMENU, pressed, toggle);
}

bool IsDown(const std::array<BYTE, 256>& keys, int vk) { return keys[std::size_t(vk)] & down; }

WPARAM MouseKeyFlags(const std::array<BYTE, 256>& keys) {
    WPARAM flags = 0;
    if (IsDown(keys, VK_LBUTTON)) flags |= MK_LBUTTON;
    if (IsDown(keys, VK_RBUTTON)) flags |= MK_RBUTTON;
    if (IsDown(keys, VK_MBUTTON)) flags |= MK_MBUTTON;
    if (IsDown(keys, VK_SHIFT)) flags |= MK_SHIFT;
    if (IsDown(keys, VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

bool IsButtonDown(UINT m) {
    switch (m) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// The window that gets mouse input at a screen point and its hit code;
// among the windows that stood at `moment` for input given then.
std::pair<HWND, LRESULT> MouseTarget(POINT screen, std::uint64_t moment = UINT64_MAX) {
    auto& in = TheInput();
    if (in.capture && Find(in.capture)) return {in.capture, HTCLIENT};
    const HWND target = WindowStandingAt(screen, moment);
    if (!target) return {0, HTNOWHERE};
    return {target, SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y))};
}

// The message of a client mouse message `clientMessage` given out at
// `screen` to `target`, hit there at `hit`.
MSG MouseMessage(HWND target, LRESULT hit, UINT clientMessage, POINT screen, WPARAM wParam, DWORD time) {
    MSG msg{target, clientMessage, wParam, 0, time, screen, 0};
    if (hit == HTCLIENT || clientMessage == WM_MOUSEWHEEL) {
        POINT client = screen;
        if (clientMessage != WM_MOUSEWHEEL) ScreenToClient(target, &client);
        msg.lParam = MAKELPARAM(client.x, client.y);
    } else {
        // The non-client forms lie WM_NCMOUSEMOVE - WM_MOUSEMOVE apart.
        msg.message = clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = WPARAM(hit);
        msg.lParam = MAKELPARAM(screen.x, screen.y);
    }
    return msg;
}

// Mouse input from the hardware: it waits in the queue for its window.
void EnqueueMouse(UINT clientMessage, POINT screen, DWORD time, WPARAM extra = 0) {
    EnqueueHardwareInput(MSG{0, clientMessage, MouseKeyFlags(TheInput().asyncKeys) | extra, 0, time, screen, 0});
}

// The time the input being entered happened: that the windowing system gave
// for it, or now.
DWORD TimeGiven() {
    auto& in = TheInput();
    const DWORD time = in.givenAt.value_or(GetTickCount());
    in.givenAt.reset();
    return time;
}

void NoteMouseWindow(HWND now) {
    auto& in = TheInput();
    if (in.underMouse == now) return;
    const HWND left = in.underMouse;
    in.underMouse = now;
    if (Window* w = Find(left); w && w->mouseTracked) {
        w->mouseTracked = false;
        EnqueueInput(MSG{left, WM_MOUSELEAVE, 0, 0, GetTickCount(), in.cursor, 0});
    }
}

// Whether a window and all its ancestors are enabled.
bool IsEnabledChain(HWND handle) {
    for (Window* w = Find(handle); w && w->handle != Desktop().handle; w = Find(w->parent))
        if (w->style & WS_DISABLED) return false;
    return true;
}

void FocusWithinLost(HWND handle) {
    auto& in = TheInput();
    if (in.focus && (in.focus == handle || IsChild(handle, in.focus))) {
        Window* w = Find(handle);
        Window* top = TopLevelOf(w);
        const HWND next = top && top->handle != handle && top->handle == in.active ? top->handle : 0;
        SetFocus(next);
    }
}

// The next top-level window to activate when `leaving` goes away: its owner
// when that is showing, otherwise the topmost showing one.
HWND NextToActivate(HWND leaving) {
    Window* w = Find(leaving);
    if (w && w->owner)
        if (Window* o = Find(w->owner); o && IsShowing(*o) && !(o->style & WS_DISABLED)) return o->handle;
    for (HWND h : Desktop().children) {
        Window* t = Find(h);
        if (t && h != leaving && IsShowing(*t) && !(t->style & WS_DISABLED) &&
            !(t->exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)))
            return h;
    }
    return 0;
}

// The character a key gives on the platform's keyboard when its input
// brought no text (synthetic keys, windowing systems that send none): the
// control characters of Backspace, Tab, Enter and Esc. With Ctrl held the
// keyboard gives other characters or none, so none is made up then.
AnsiString ControlCharacterOf(int virtualKey) {
    switch (virtualKey) {
    case VK_BACK: return "\b";
    case VK_TAB: return "\t";
    case VK_RETURN: return "\r";
    case VK_ESCAPE: return "\x1B";
    default: return AnsiString();
    }
}

// A key let go while another program had the keyboard is let go there, and
// this program never hears of it (Alt of Alt+Tab, a Shift held while
// clicking away): as the platform brings a thread's key state up to date
// when it gets the keyboard back, no key counts as held across a change of
// the foreground. Mouse buttons and toggles stay.
void LetGoOfHeldKeys() {
    auto& in = TheInput();
    for (auto* keys : {&in.asyncKeys, &in.keys})
        for (int vk = 0; vk < 256; ++vk)
            if (vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON) (*keys)[std::size_t(vk)] &= toggled;
    in.lastKeyDown = 0;
}

// Every top-level window learns that the program gained or lost the foreground.
void TellTopLevelsActivateApp(bool active) {
    const auto tops = Desktop().children;
    for (HWND t : tops) SendMessage(t, WM_ACTIVATEAPP, active, LPARAM(GetCurrentThreadId()));
}

// Tells a window that it was activated or deactivated. A window whose frame
// is painted anyway before it is seen again (one not shown, or one whose
// frame is due with its next paint: just shown, or raised) is told not to
// paint its frame for the change (lParam -1): its frame is painted once, in
// the state it has by then.
void SendNCActivate(HWND handle, bool active) {
    const Window* w = Find(handle);
    const bool paintedAnyway = w && (!IsShowing(*w) || w->framePending);
    SendMessage(handle, WM_NCACTIVATE, active, paintedAnyway ? -1 : 0);
}

}  // namespace

void InputGivenAt(unsigned long hostMilliseconds) {
    // Events made inside the program carry no time; taken for the host's
    // clock at its zero, they would all seem to come at once.
    if (hostMilliseconds == 0) return;
    auto& in = TheInput();
    const DWORD host = DWORD(hostMilliseconds), behind = GetTickCount() - host;
    if (!in.hostClockBehind || LONG(behind - *in.hostClockBehind) < 0) in.hostClockBehind = behind;
    in.givenAt = host + *in.hostClockBehind;
}

void InputMouseMove(POINT screen) {
    const DWORD time = TimeGiven();
    auto& in = TheInput();
    in.cursor = screen;
    const auto [target, hit] = MouseTarget(screen);
    NoteMouseWindow(target);
    HoverWindowScrollBars(target, hit, screen);
    // Queued even over no window of ours: the press before it may take the
    // capture as it is handled, and a drag follows the mouse past every edge.
    EnqueueMouse(WM_MOUSEMOVE, screen, time);
}

void InputMouseButton(POINT screen, int button, bool pressed) {
    const DWORD time = TimeGiven();
    auto& in = TheInput();
    in.cursor = screen;
    SetKey(in.asyncKeys, button, pressed, false);
    NoteMouseWindow(MouseTarget(screen).first);
    const UINT downMessage = button == VK_LBUTTON ? WM_LBUTTONDOWN : button == VK_RBUTTON ? WM_RBUTTONDOWN
                                                                                          : WM_MBUTTONDOWN;
    EnqueueMouse(pressed ? downMessage : downMessage + 1, screen, time);
}

void ForwardPress(UINT message, POINT screen) {
    const auto [target, hit] = MouseTarget(screen);
    NoteMouseWindow(target);
    if (!target) return;
    const int button = message == WM_LBUTTONDOWN ? VK_LBUTTON : message == WM_RBUTTONDOWN ? VK_RBUTTON : VK_MBUTTON;
    const WPARAM held = button == VK_LBUTTON ? MK_LBUTTON : button == VK_RBUTTON ? MK_RBUTTON : MK_MBUTTON;
    // Passed on from the press being handled, it keeps that press's time.
    const DWORD time = DWORD(GetMessageTime());
    MSG press = MouseMessage(target, hit, message, screen, MouseKeyFlags(TheInput().asyncKeys) | held, time);
    if (!InputRetrieved(press)) return;
    InputTaken(press);  // the press a next one may pair with into a double click
    DispatchMessage(&press);
    // A release that came already was queued for the pop-up and went with
    // it: it follows the press, to the window that took the capture or the
    // one under the point.
    if (IsDown(TheInput().asyncKeys, button)) return;
    const auto [to, toHit] = MouseTarget(screen);
    if (!to) return;
    MSG release = MouseMessage(to, toHit, message + 1, screen, MouseKeyFlags(TheInput().asyncKeys), time);
    if (InputRetrieved(release)) DispatchMessage(&release);
}

void InputMouseWheel(POINT screen, int delta) {
    const DWORD time = TimeGiven();
    TheInput().cursor = screen;
    EnqueueMouse(WM_MOUSEWHEEL, screen, time, WPARAM(WORD(short(delta))) << 16);
}

// No move reports where the mouse went; a leave handler asking for the
// cursor must not find it still over the window it left.
void InputMouseLeftSurfaces(POINT screen) {
    TheInput().cursor = screen;
    NoteMouseWindow(0);
    HoverWindowScrollBars(0, HTNOWHERE, screen);
}

void InputKey(int virtualKey, bool pressed, const AnsiString& text, bool repeat) {
    const DWORD time = TimeGiven();
    auto& in = TheInput();
    SetKeyWithSides(in.asyncKeys, virtualKey, pressed, !repeat);
    const bool alt = IsDown(in.asyncKeys, VK_MENU);
    const bool control = IsDown(in.asyncKeys, VK_CONTROL);
    const bool system = (alt && !control) || virtualKey == VK_F10 || virtualKey == VK_MENU;
    const UINT message = system ? (pressed ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (pressed ? WM_KEYDOWN : WM_KEYUP);
    LPARAM lParam = 1;
    if (alt) lParam |= LPARAM(1) << 29;
    if (!pressed) lParam |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    else if (repeat) lParam |= LPARAM(1) << 30;
    AnsiString keyText;
    if (pressed) keyText = !text.empty() || control ? text : ControlCharacterOf(virtualKey);
    EnqueueHardwareInput(MSG{0, message, WPARAM(virtualKey), lParam, time, in.cursor, 0}, keyText);
}

void EnqueueWindowManagerInput(HWND window, UINT message, WPARAM wParam) {
    EnqueueInput(MSG{window, message, wParam, 0, GetTickCount(), TheInput().cursor, 0});
}

void InputModifiersHeld(bool shift, bool control, bool alt) {
    auto& in = TheInput();
    const std::pair<int, bool> modifiers[] = {{VK_SHIFT, shift}, {VK_CONTROL, control}, {VK_MENU, alt}};
    for (const auto& [vk, held] : modifiers) {
        if (held || !IsDown(in.asyncKeys, vk)) continue;
        for (auto* keys : {&in.asyncKeys, &in.keys}) SetKeyWithSides(*keys, vk, false, false);
    }
}

bool AddressInput(MSG& msg, std::uint64_t moment, HWND givenOver) {
    auto& in = TheInput();
    const UINT m = msg.message;
    if (m == WM_CHAR || IsCompositionMessage(m)) {
        msg.hwnd = in.focus;
        return InputMethodAllowed(in.focus);
    }
    if (m >= WM_KEYFIRST && m <= WM_KEYLAST) {
        msg.hwnd = in.focus;
        if (!msg.hwnd) {
            // With nothing focused the active window hears every key as a
            // system key.
            msg.hwnd = in.active;
            if (m == WM_KEYDOWN || m == WM_KEYUP) msg.message = m - WM_KEYDOWN + WM_SYSKEYDOWN;
        }
        return msg.hwnd != 0;
    }
    if (m == WM_MOUSEWHEEL) {
        // The wheel goes to the window under the pointer, as the platform
        // does for windows the pointer hovers over; while the mouse is
        // captured, or over a disabled window, it goes to the focus window.
        HWND target = in.capture && Find(in.capture) ? 0 : ShowingWindowAt(msg.pt);
        if (!target || !IsEnabledChain(target)) target = in.focus ? in.focus : in.active;
        msg = MouseMessage(target, HTCLIENT, m, msg.pt, msg.wParam, msg.time);
        return target != 0;
    }
    const auto [target, hit] = MouseTarget(msg.pt, moment);
    if (!target) return false;
    // Given over a window that has gone since (closed, hidden), it is
    // dropped where a window shown after it was given now covers its point:
    // the clerk aimed at neither. Where nothing newer stands there, the
    // window beneath is the one the clerk saw once the input given before
    // (an Escape closing a preview) had done its work, and it takes it.
    const Window* top = TopLevelOf(Find(target));
    if (target != in.capture && (!top || top->handle != givenOver) && WindowFromPoint(msg.pt) != target) return false;
    UINT clientMessage = m;
    if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN) {
        const int button = m == WM_LBUTTONDOWN ? VK_LBUTTON : m == WM_RBUTTONDOWN ? VK_RBUTTON : VK_MBUTTON;
        // The double-click rectangle of the classic metrics, 4 x 4 pixels.
        constexpr int cx = 4, cy = 4;
        const bool dbl = in.lastButton == button && in.lastButtonWindow == target &&
                         msg.time - in.lastButtonTime <= GetDoubleClickTime() &&
                         std::abs(msg.pt.x - in.lastButtonPos.x) <= cx / 2 &&
                         std::abs(msg.pt.y - in.lastButtonPos.y) <= cy / 2;
        Window* w = Find(target);
        const bool classWantsDbl = w && (w->windowClass->style & CS_DBLCLKS);
        if (dbl && (hit != HTCLIENT || classWantsDbl)) clientMessage = m + 2;
    }
    msg = MouseMessage(target, hit, clientMessage, msg.pt, msg.wParam, msg.time);
    return true;
}

void InputTaken(const MSG& msg) {
    auto& in = TheInput();
    const UINT m = msg.message;
    if (!IsButtonDown(m)) return;
    const UINT clientMessage = m >= WM_MOUSEFIRST ? m : m - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    if (clientMessage == WM_LBUTTONDBLCLK || clientMessage == WM_RBUTTONDBLCLK || clientMessage == WM_MBUTTONDBLCLK) {
        in.lastButton = 0;
        return;
    }
    in.lastButton = clientMessage == WM_LBUTTONDOWN ? VK_LBUTTON : clientMessage == WM_RBUTTONDOWN ? VK_RBUTTON : VK_MBUTTON;
    in.lastButtonWindow = msg.hwnd;
    in.lastButtonTime = msg.time;
    in.lastButtonPos = msg.pt;
}

int LastKeyDown() { return TheInput().lastKeyDown; }

bool InputKeyMessageSeen(const MSG& msg) {
    const UINT m = msg.message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return false;
    const bool pressed = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    const bool first = !(msg.lParam & (LPARAM(1) << 30));
    SetKeyWithSides(TheInput().keys, int(msg.wParam), pressed, first);
    return true;
}

bool InputRetrieved(MSG& msg) {
    auto& in = TheInput();
    const UINT m = msg.message;
    if (InputKeyMessageSeen(msg)) {
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN)
            if (!(msg.lParam & (LPARAM(1) << 30))) in.lastKeyDown = int(msg.wParam);
        return true;
    }
    // A window manager's close waits in the input; a window that input
    // before it disabled (by a box it opened) takes it no more.
    if (m == WM_CLOSE) return Find(msg.hwnd) && IsWindowEnabled(msg.hwnd);
    if (m == WM_ACTIVATEAPP && !msg.hwnd) {
        ApplicationActivated(msg.wParam != 0);
        return false;
    }
    if (!IsMouseMessage(m)) return true;
    // Client mouse messages carry the button states; non-client ones carry
    // the hit code instead.
    if (m >= WM_MOUSEFIRST && m < WM_MOUSEWHEEL) {
        SetKey(in.keys, VK_LBUTTON, msg.wParam & MK_LBUTTON, false);
        SetKey(in.keys, VK_RBUTTON, msg.wParam & MK_RBUTTON, false);
        SetKey(in.keys, VK_MBUTTON, msg.wParam & MK_MBUTTON, false);
    }
    if (m == WM_MOUSEWHEEL) return Find(msg.hwnd) != nullptr;
    // The window holding the capture when a message is handed out takes it:
    // a press that set the capture gets the release queued behind it, also
    // one queued for a pop-up that the press closed and passed on.
    if (in.capture && msg.hwnd != in.capture && m >= WM_MOUSEMOVE && Find(in.capture)) {
        POINT client = msg.pt;
        ScreenToClient(in.capture, &client);
        msg.hwnd = in.capture;
        msg.lParam = MAKELPARAM(client.x, client.y);
    }
    if (!Find(msg.hwnd)) return false;
    // A disabled window takes no clicks, nor does one inside a disabled
    // window: the release of the press that opened a modal dialog stays
    // away from the window the dialog disabled.
    if (m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE && msg.hwnd != in.capture && !IsEnabledChain(msg.hwnd)) return false;
    const bool client = m < WM_NCMOUSEMOVE || m > WM_NCMBUTTONDBLCLK;
    const LRESULT hit = client ? HTCLIENT : LRESULT(msg.wParam);
    const UINT mouseMessage = client ? m : m - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    if (IsButtonDown(m)) {
        Window* top = TopLevelOf(Find(msg.hwnd));
        const bool topInactive = top && (top->handle != in.active || in.inBackground);
        // Any window but the active one is asked, a child too: through its
        // parents an MDI child brings itself forward under an active frame.
        if (top && (topInactive || msg.hwnd != in.active) && !(top->exStyle & WS_EX_NOACTIVATE)) {
            const LRESULT answer =
                SendMessage(msg.hwnd, WM_MOUSEACTIVATE, top->handle, MAKELPARAM(int(hit), int(mouseMessage)));
            // A click brings the program forward when it is not.
            if (topInactive && (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(top->handle))
                SetForegroundWindow(top->handle);
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return false;
        }
    }
    if (!in.capture && Find(msg.hwnd))
        SendMessage(msg.hwnd, WM_SETCURSOR, msg.hwnd, MAKELPARAM(int(hit), int(mouseMessage)));
    return Find(msg.hwnd) != nullptr;
}

void WindowLostVisibility(HWND handle) {
    auto& in = TheInput();
    if (in.capture && (in.capture == handle || IsChild(handle, in.capture))) ReleaseCapture();
    // A press before the window went away does not pair with the first press
    // after it comes back (a dialog shown again) into a double click.
    if (in.lastButtonWindow && (in.lastButtonWindow == handle || IsChild(handle, in.lastButtonWindow))) {
        in.lastButton = 0;
        in.lastButtonWindow = 0;
    }
    if (in.active == handle) {
        SetActiveWindow(NextToActivate(handle));
        if (in.active == handle) SetActiveWindow(0);
        // With no window of the program left to take the activation, the
        // system hands the foreground to another program: the keys still held
        // (the Alt of an Alt+F4) are let go there, not in this program.
        if (!in.active && in.applicationActive && !in.inBackground) {
            in.applicationActive = false;
            LetGoOfHeldKeys();
            TellTopLevelsActivateApp(false);
        }
    }
    FocusWithinLost(handle);
}

void ForgetWindowInInput(HWND handle) {
    auto& in = TheInput();
    if (in.focus == handle) in.focus = 0;
    if (in.active == handle) in.active = 0;
    if (in.capture == handle) in.capture = 0;
    if (in.underMouse == handle) in.underMouse = 0;
    if (in.lastButtonWindow == handle) in.lastButtonWindow = 0;
}

}  // namespace ws

using namespace ws;

HKL GetKeyboardLayout(DWORD) { return kUsKeyboardLayout; }

HKL ActivateKeyboardLayout(HKL, UINT) { return kUsKeyboardLayout; }

short VkKeyScan(char ch) {
    if (ch >= 'a' && ch <= 'z') return short(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') return short(0x100 | ch);
    if (ch >= '0' && ch <= '9') return short(ch);
    // The punctuation keys: unshifted, then shifted, on the same key.
    struct Key {
        char plain, shifted;
        int vk;
    };
    static constexpr Key keys[] = {{' ', 0, VK_SPACE}, {'\r', 0, VK_RETURN}, {'\t', 0, VK_TAB},
                                   {'\b', 0, VK_BACK},  {'\x1b', 0, VK_ESCAPE}, {';', ':', 0xBA},
                                   {'=', '+', 0xBB},    {',', '<', 0xBC},      {'-', '_', 0xBD},
                                   {'.', '>', 0xBE},    {'/', '?', 0xBF},      {'`', '~', 0xC0},
                                   {'[', '{', 0xDB},    {'\\', '|', 0xDC},     {']', '}', 0xDD},
                                   {'\'', '"', 0xDE}};
    for (const Key& key : keys) {
        if (ch == key.plain) return short(key.vk);
        if (ch == key.shifted && ch) return short(0x100 | key.vk);
    }
    static constexpr char digitsShifted[] = ")!@#$%^&*(";
    for (int digit = 0; digit < 10; ++digit)
        if (ch == digitsShifted[digit]) return short(0x100 | ('0' + digit));
    return -1;
}

short GetKeyState(int vk) { return short(std::int8_t(TheInput().keys[std::size_t(vk & 0xFF)])); }

short GetAsyncKeyState(int vk) { return IsDown(TheInput().asyncKeys, vk & 0xFF) ? short(0x8000) : 0; }

BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    std::copy(TheInput().keys.begin(), TheInput().keys.end(), state);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
    if (!state) return FALSE;
    std::copy(state, state + 256, TheInput().keys.begin());
    return TRUE;
}

HWND SetFocus(HWND handle) {
    auto& in = TheInput();
    const HWND old = in.focus;
    if (handle) {
        Window* w = Find(handle);
        if (!w || !IsEnabledChain(handle)) return 0;
        Window* top = TopLevelOf(w);
        if (top && top->handle != in.active) {
            SetActiveWindow(top->handle);
            if (!IsWindow(handle)) return 0;
        }
    }
    if (in.focus == handle) return old;
    // What the input method composes in the window losing the focus is
    // typed there first: it belongs to that window, and its handlers of the
    // focus leaving read it whole.
    if (in.focus && IsWindow(in.focus)) CompleteComposition(in.focus);
    if (in.focus == handle) return old;
    const HWND previous = in.focus;
    in.focus = handle;
    if (previous && IsWindow(previous)) SendMessage(previous, WM_KILLFOCUS, handle, 0);
    if (handle && in.focus == handle && IsWindow(handle)) SendMessage(handle, WM_SETFOCUS, previous, 0);
    return old;
}

HWND GetFocus() { return TheInput().focus; }

HWND SetActiveWindow(HWND handle) {
    auto& in = TheInput();
    Window* w = handle ? TopLevelOf(Find(handle)) : nullptr;
    if (handle && !w) return 0;
    const HWND target = w ? w->handle : 0;
    const HWND old = in.active;
    if (target == old) return old;
    if (in.inBackground) {
        in.active = target;
        return old;
    }
    NotifyActivation(target, old);
    in.active = target;
    if (old && IsWindow(old)) {
        SendNCActivate(old, false);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), LPARAM(target));
    }
    if (in.active != target) return old;
    if (!target) {
        if (in.focus) SetFocus(0);
        return old;
    }
    if (!in.applicationActive) {
        in.applicationActive = true;
        TellTopLevelsActivateApp(true);
    }
    SetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ActivateSurface(target);
    if (in.focus && !IsChild(target, in.focus) && in.focus != target) {
        CompleteComposition(in.focus);
        if (const HWND previous = std::exchange(in.focus, HWND(0))) SendMessage(previous, WM_KILLFOCUS, 0, 0);
    }
    SendNCActivate(target, true);
    const WPARAM how = IsDown(in.asyncKeys, VK_LBUTTON) || IsDown(in.asyncKeys, VK_RBUTTON) ? WA_CLICKACTIVE : WA_ACTIVE;
    SendMessage(target, WM_ACTIVATE, MAKEWPARAM(int(how), IsIconic(target)), LPARAM(old));
    return old;
}

HWND GetActiveWindow() { return TheInput().active; }
HWND GetForegroundWindow() { return TheInput().applicationActive ? TheInput().active : 0; }

BOOL SetForegroundWindow(HWND handle) {
    if (!IsWindow(handle)) return FALSE;
    SetActiveWindow(handle);
    if (TheInput().inBackground) ApplicationActivated(true);
    return TRUE;
}

void ApplicationActivated(bool active) {
    auto& in = TheInput();
    in.inBackground = !active;
    if (in.applicationActive == active) return;
    in.applicationActive = active;
    LetGoOfHeldKeys();
    if (!active) {
        // A menu left open in the background would take the keys typed on
        // the way back: the platform closes it with the foreground.
        EndMenu();
        in.activeWhenLeft = in.active;
    }
    // A window activated while away comes forward now, as it would have.
    if (active && in.active && in.active != in.activeWhenLeft && IsWindow(in.active)) {
        NotifyActivation(in.active, in.activeWhenLeft);
        SetWindowPos(in.active, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ActivateSurface(in.active);
    }
    TellTopLevelsActivateApp(active);
    if (in.active && IsWindow(in.active)) {
        SendNCActivate(in.active, active);
        SendMessage(in.active, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
    }
}

HWND SetCapture(HWND handle) {
    auto& in = TheInput();
    if (handle && !IsWindow(handle)) return 0;
    const HWND old = in.capture;
    in.capture = handle;
    if (old && old != handle && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, LPARAM(handle));
    return old;
}

BOOL ReleaseCapture() {
    auto& in = TheInput();
    const HWND old = in.capture;
    in.capture = 0;
    if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return TheInput().capture; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (!track) return FALSE;
    auto& in = TheInput();
    if (track->dwFlags & TME_QUERY) {
        Window* w = Find(in.underMouse);
        track->dwFlags = w && w->mouseTracked ? TME_LEAVE : 0;
        track->hwndTrack = w && w->mouseTracked ? w->handle : 0;
        return TRUE;
    }
    Window* w = Find(track->hwndTrack);
    if (!w) return FALSE;
    if (!(track->dwFlags & TME_LEAVE)) return TRUE;
    if (track->dwFlags & TME_CANCEL) {
        w->mouseTracked = false;
        return TRUE;
    }
    // The record of the window under the mouse is kept by mouse moves; a
    // window made under a resting cursor has none yet, so the cursor's real
    // place decides (a leave sent at once would be tracked again forever).
    if (in.underMouse != track->hwndTrack && !in.capture && WindowFromPoint(in.cursor) == track->hwndTrack)
        NoteMouseWindow(track->hwndTrack);
    if (in.underMouse != track->hwndTrack) {
        // Already outside: the leave comes at once.
        EnqueueInput(MSG{track->hwndTrack, WM_MOUSELEAVE, 0, 0, GetTickCount(), in.cursor, 0});
        return TRUE;
    }
    w->mouseTracked = true;
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = TheInput().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    TheInput().cursor = ClipToCursorRect({x, y});
    return TRUE;
}
