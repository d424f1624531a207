// Input through the queue: mouse messages and double clicks, capture, focus
// and activation order, keys and characters, input methods.
#include "platform/rtl/clock.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/gdi/bmpfile.h"
#include "platform/win/resources.h"
#include "platform/win/window_internal.h"
#include "tests/platform/win/window_fixture.h"

namespace {
// Reduces a log to (window, message) pairs, dropping wParam and lParam, so one comparison checks
// both the order of the messages and which window got each.
std::vector<std::pair<HWND, UINT>> Sequence(const std::vector<LoggedMessage>& log) {
    std::vector<std::pair<HWND, UINT>> s;
    for (auto& m : log) s.emplace_back(m.window, m.message);
    return s;
}
}  // namespace

TEST_F(WindowTest, MouseMessagesCarryClientPositionsKeyFlagsAndDoubleClicks) {
    const HWND top = TopLevel(40, 30, 200, 100);
    const HWND child = Child(top, 50, 20, 60, 40);
    DispatchQueuedMessages();
    // WM_MOUSEMOVE is watched because, as the expected list below shows, each simulated click
    // first moves the pointer to its point.
    Watch({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE});
    ASSERT_TRUE(SimulateClick(child, Point(5, 6)));
    ASSERT_TRUE(SimulateClick(child, Point(5, 6)));
    DispatchQueuedMessages();
    std::vector<UINT> ids = LoggedIds();
    // Each click gives a move, a press and a release. The second press comes at the same point
    // within the double-click time, so it arrives as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN.
    EXPECT_EQ(ids, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDBLCLK,
                                       WM_LBUTTONUP}));
    // Index 1 is the first press.
    EXPECT_EQ(Log()[1].window, child);
    // Button messages carry the point in the receiving child's client coordinates, (5, 6), not on
    // the screen.
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(5, 6));
    // The key flags of a press already include its own button.
    EXPECT_EQ(Log()[1].wParam, MK_LBUTTON);
    // GetMessagePos gives the screen point of the last message retrieved: x = 40 (top) + 50
    // (child) + 5 = 95, and y = 30 + 20 + 6 = 56.
    EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(40 + 50 + 5, 30 + 20 + 6)));
    EXPECT_EQ(GetActiveWindow(), top);  // the click activated it
}

// Input made inside the program (the windowing system gave it no time of its
// own) happened when it was entered: two clicks entered a second apart are
// two clicks, however late the program reads them; 100 ms apart, a double click.
TEST_F(WindowTest, ClicksEnteredWithoutTheirOwnTimeKeepTheTimeTheyWereEntered) {
    // With the clock frozen, time moves only through AdvanceClock, so the gaps between the clicks
    // are exact. The date only fixes where the clock starts.
    FrozenClockScope clock(EncodeDate(2026, 12, 10));
    const HWND top = TopLevel(40, 30, 200, 100);
    DispatchQueuedMessages();
    const struct {
        Cardinal gap;
        UINT second;
    } cases[] = {{1000, WM_LBUTTONDOWN}, {100, WM_LBUTTONDBLCLK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        // Without this second, the first click of the 100 ms case could pair with the last click
        // of the case before it.
        AdvanceClock(1000);  // apart from the clicks of the case before
        // Clears both the log and the watch list, so each case compares only its own two presses.
        ResetWatch();
        Watch({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_TRUE(SimulateClick(top, Point(5, 6)));
        AdvanceClock(c.gap);
        ASSERT_TRUE(SimulateClick(top, Point(5, 6)));
        // Both clicks are dispatched only now, long after they were entered. The expected result
        // depends only on the gap between the entry times.
        DispatchQueuedMessages();
        EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_LBUTTONDOWN, c.second}));
    }
}

TEST_F(WindowTest, AWindowInsideADisabledOneTakesNoClicks) {
    const HWND top = TopLevel(40, 30, 200, 100);
    const HWND child = Child(top, 50, 20, 60, 40);
    DispatchQueuedMessages();
    Watch({WM_LBUTTONDOWN, WM_LBUTTONUP});
    // The press is dispatched alone, so that it has been read before the release is queued.
    ASSERT_TRUE(SimulateMouseButton(child, Point(5, 6), VK_LBUTTON, true));
    DispatchQueuedMessages();
    // A modal dialog opened by the press disables the window before the
    // release is read.
    ASSERT_TRUE(SimulateMouseButton(child, Point(5, 6), VK_LBUTTON, false));
    // The release is already queued but is read only after the ancestor has been disabled, so the
    // child never receives it.
    EnableWindow(top, FALSE);
    DispatchQueuedMessages();
    // Only the press arrives. The release is dropped, not held back until the window is enabled
    // again.
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_LBUTTONDOWN}));
    EnableWindow(top, TRUE);
    ASSERT_TRUE(SimulateClick(child, Point(5, 6)));
    DispatchQueuedMessages();
    // The log was not cleared: 3 is the earlier press plus the new click's press and release.
    EXPECT_EQ(LoggedIds().size(), 3u) << "enabled again, it takes them";
}

TEST_F(WindowTest, CaptureChangesArriveWithTheOtherWindow) {
    const HWND top = TopLevel(0, 0, 200, 100);
    const HWND a = Child(top, 0, 0, 50, 50);
    const HWND b = Child(top, 100, 0, 50, 50);
    DispatchQueuedMessages();
    Watch({WM_CAPTURECHANGED, WM_LBUTTONUP});
    SetCapture(a);
    // Taking the capture from a tells a with WM_CAPTURECHANGED, and its lParam names the new
    // holder, b.
    SetCapture(b);
    // The button message goes to the window holding the capture, not to the window under the
    // point.
    ASSERT_TRUE(SimulateMouseButton(a, Point(10, 10), VK_LBUTTON, false));  // over a, but b has the capture
    DispatchQueuedMessages();
    // Releasing the capture tells b, with lParam 0 because no window takes it over.
    ReleaseCapture();
    ASSERT_EQ(Log().size(), 3u);
    EXPECT_EQ(Sequence(Log()), (std::vector<std::pair<HWND, UINT>>{
                                   {a, WM_CAPTURECHANGED}, {b, WM_LBUTTONUP}, {b, WM_CAPTURECHANGED}}));
    EXPECT_EQ(HWND(Log()[0].lParam), b);
    // The point is 10 in a, and a is at x 0 in top. That is x 10 in top and 10 - 100 = -90 in b's
    // client coordinates.
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(-90, 10));
    EXPECT_EQ(Log()[2].lParam, 0);
    EXPECT_EQ(GetCapture(), 0u);

    SetCapture(a);
    // Cleared after SetCapture, so the log holds only what the cancel caused.
    Log().clear();
    // WM_CANCELMODE sent to the capture holder releases the capture, and a hears of it once.
    SendMessage(a, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(Sequence(Log()), (std::vector<std::pair<HWND, UINT>>{{a, WM_CAPTURECHANGED}}));
}

TEST_F(WindowTest, TheWheelGoesUnderThePointerUnlessCapturedOrDisabled) {
    const HWND top = TopLevel(0, 0, 200, 100);
    const HWND focused = Child(top, 0, 0, 50, 50);
    const HWND hovered = Child(top, 100, 0, 50, 50);
    DispatchQueuedMessages();
    // The focus is kept on a window other than the hovered one, so a redirected wheel can be told
    // apart.
    SetFocus(focused);
    Watch({WM_MOUSEWHEEL});
    // Clears the log, sends one notch of the wheel at (10, 10) in the given window, and returns
    // the window that received it, or 0 if none did.
    const auto wheelOver = [&](HWND window) {
        Log().clear();
        EXPECT_TRUE(SimulateWheel(window, Point(10, 10), -WHEEL_DELTA));
        DispatchQueuedMessages();
        return Log().empty() ? HWND(0) : Log().front().window;
    };
    EXPECT_EQ(wheelOver(hovered), hovered);
    // Unlike button messages, the wheel message carries screen coordinates: 100 (hovered in top) +
    // 10 = 110. Top sits at the screen origin.
    EXPECT_EQ(Log().front().lParam, MAKELPARAM(110, 10)) << "at the pointer on the screen";
    // The delta passes through unchanged in the high word of wParam.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Log().front().wParam), -WHEEL_DELTA);
    EnableWindow(hovered, FALSE);
    // A disabled window under the pointer hands the wheel to the focus.
    EXPECT_EQ(wheelOver(hovered), focused);
    EnableWindow(hovered, TRUE);
    // Under a modal dialog: the disabled window hands it to the dialog's
    // focus, never to a window lying behind.
    const HWND dialog = TopLevel(300, 0, 100, 100);
    const HWND dialogControl = Child(dialog, 0, 0, 50, 50);
    DispatchQueuedMessages();
    SetFocus(dialogControl);
    // Disabling the top window as a modal dialog would. The wheel over its child now goes to the
    // dialog's focused control.
    EnableWindow(top, FALSE);
    EXPECT_EQ(wheelOver(hovered), dialogControl);
    EnableWindow(top, TRUE);
    SetFocus(focused);
    // With the capture taken, the wheel goes to the capture holder even though the pointer is over
    // another window.
    SetCapture(focused);
    EXPECT_EQ(wheelOver(hovered), focused);
    ReleaseCapture();
}

TEST_F(WindowTest, APressThatTakesTheCaptureGetsTheReleaseQueuedBehindIt) {
    const HWND top = TopLevel(0, 0, 200, 100);
    const HWND a = Child(top, 0, 0, 50, 50);
    const HWND b = Child(top, 100, 0, 50, 50);
    DispatchQueuedMessages();
    Watch({WM_LBUTTONDOWN, WM_LBUTTONUP});
    // Press and release arrive together; the press hands the capture to b
    // before the release is read.
    ASSERT_TRUE(SimulateClick(a, Point(10, 10)));
    MSG msg;
    // The loop is written by hand so the capture can move to b right after the press is
    // dispatched, and before the queued release is retrieved.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
        if (msg.message == WM_LBUTTONDOWN) SetCapture(b);
    }
    ReleaseCapture();
    // The release goes to b. The capture is looked up when the message is retrieved, not when it
    // was queued.
    EXPECT_EQ(Sequence(Log()), (std::vector<std::pair<HWND, UINT>>{{a, WM_LBUTTONDOWN}, {b, WM_LBUTTONUP}}));
    // The same point in a, seen from b 100 px to the right: 10 - 100 = -90.
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(-90, 10));
}

TEST_F(WindowTest, FocusAndActivationArriveInOrderWithTheOtherWindow) {
    const HWND first = TopLevel(0, 0, 100, 100);
    const HWND a = Child(first, 0, 0, 20, 20);
    const HWND b = Child(first, 30, 0, 20, 20);
    const HWND second = TopLevel(200, 0, 100, 100);
    SetActiveWindow(first);
    SetFocus(a);
    // Dispatched before watching, so the messages of the setup stay out of the log.
    DispatchQueuedMessages();
    Watch({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE, WM_NCACTIVATE});
    // Moving the focus inside one top-level window sends no activation messages, only losing and
    // gaining the focus.
    SetFocus(b);
    EXPECT_EQ(Sequence(Log()), (std::vector<std::pair<HWND, UINT>>{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
    // WM_KILLFOCUS names the window gaining the focus, and WM_SETFOCUS names the one losing it.
    EXPECT_EQ(HWND(Log()[0].wParam), b);
    EXPECT_EQ(HWND(Log()[1].wParam), a);

    Log().clear();
    std::vector<std::pair<HWND, HWND>> activations;
    // The observer records (new, previous) for each activation change. It is removed right after
    // the one call, so later changes are not recorded.
    const int observer = AddActivationObserver([&](HWND w, HWND previous) { activations.emplace_back(w, previous); });
    SetActiveWindow(second);
    RemoveObserver(observer);
    // The old window is deactivated and loses the focus before the new one is activated and gains
    // it.
    EXPECT_EQ(Sequence(Log()), (std::vector<std::pair<HWND, UINT>>{{first, WM_NCACTIVATE},
                                                                    {first, WM_ACTIVATE},
                                                                    {b, WM_KILLFOCUS},
                                                                    {second, WM_NCACTIVATE},
                                                                    {second, WM_ACTIVATE},
                                                                    {second, WM_SETFOCUS}}));
    // Each WM_ACTIVATE names the other window in lParam: the deactivated window names its
    // successor, and the activated window names its predecessor.
    EXPECT_EQ(LOWORD(Log()[1].wParam), WA_INACTIVE);
    EXPECT_EQ(HWND(Log()[1].lParam), second);
    EXPECT_EQ(LOWORD(Log()[4].wParam), WA_ACTIVE);
    EXPECT_EQ(HWND(Log()[4].lParam), first);
    EXPECT_EQ(activations, (std::vector<std::pair<HWND, HWND>>{{second, first}}));
    // Second has no children, so the top-level window itself takes the focus.
    EXPECT_EQ(GetFocus(), second);

    // Focus into the other window activates it first.
    SetFocus(a);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), a);
    // Destroying the active window passes the activation to the remaining top-level window.
    DestroyWindow(first);
    EXPECT_EQ(GetActiveWindow(), second);
}

// While another program holds the foreground, activating a window only
// records it; the program's return activates it. A click, or
// SetForegroundWindow, brings the program back itself.
TEST_F(WindowTest, AnInactiveProgramRecordsTheActiveWindowUntilItReturns) {
    const HWND first = TopLevel(0, 0, 100, 100);
    const HWND second = TopLevel(200, 0, 100, 100);
    SetActiveWindow(first);
    // Tells the program that another program now holds the foreground, which leaves it with no
    // foreground window.
    ApplicationActivated(false);
    EXPECT_EQ(GetForegroundWindow(), 0u);
    Watch({WM_ACTIVATEAPP, WM_ACTIVATE, WM_NCACTIVATE});
    std::vector<std::pair<HWND, HWND>> activations;
    const int observer = AddActivationObserver([&](HWND w, HWND previous) { activations.emplace_back(w, previous); });

    // SetActiveWindow still returns the previous active window, although nothing is activated yet.
    EXPECT_EQ(SetActiveWindow(second), first);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetForegroundWindow(), 0u) << "the program stays in the background";
    // Nothing is sent and no observer is called while the program is in the background.
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(activations.empty());
    // First is still the first window in the order, so second was not brought to the top.
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), first) << "not raised";

    // The return activates the window recorded while in the background.
    ApplicationActivated(true);
    RemoveObserver(observer);
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), second) << "raised on return";
    // The observer sees one change, from first to second, made only at the return.
    EXPECT_EQ(activations, (std::vector<std::pair<HWND, HWND>>{{second, first}}));
    ASSERT_EQ(Logged(WM_ACTIVATE).size(), 1u);
    EXPECT_EQ(Logged(WM_ACTIVATE)[0].window, second);
    EXPECT_EQ(LOWORD(Logged(WM_ACTIVATE)[0].wParam), WA_ACTIVE);
    // Two top-level windows exist, so the return gives two WM_ACTIVATEAPP messages.
    EXPECT_EQ(Logged(WM_ACTIVATEAPP).size(), 2u) << "each top-level window hears of the return";

    ApplicationActivated(false);
    // SetForegroundWindow called from the background brings the program back with that window.
    ASSERT_TRUE(SetForegroundWindow(first));
    EXPECT_EQ(GetForegroundWindow(), first);
    ApplicationActivated(false);
    // A click on a window of a program in the background.
    ASSERT_TRUE(SimulateClick(second, Point(5, 5)));
    DispatchQueuedMessages();
    EXPECT_EQ(GetForegroundWindow(), second) << "a click brings the program forward";
}

// The last window of the program closed by Alt+F4: the foreground passes
// to another program, where the Alt is let go. A window shown afterwards
// finds no key held and the program active again.
TEST_F(WindowTest, KeysHeldWhenTheLastWindowGoesAreLetGoWithTheForeground) {
    const HWND only = TopLevel(0, 0, 100, 100);
    SetFocus(only);
    DispatchQueuedMessages();
    // Alt is held down and dispatched, so both key states record it.
    ASSERT_TRUE(SimulateKey(VK_MENU, true));
    DispatchQueuedMessages();
    ASSERT_TRUE(GetAsyncKeyState(VK_MENU) & 0x8000);
    Watch({WM_ACTIVATEAPP});
    // Hiding the only window leaves the program with no window to hold the foreground. The
    // foreground becomes 0 and WM_ACTIVATEAPP FALSE is sent.
    ShowWindow(only, SW_HIDE);
    EXPECT_EQ(GetForegroundWindow(), 0u);
    // SimulateKey returns false when no window of the program receives the key.
    EXPECT_FALSE(SimulateKey(VK_MENU, false)) << "no window of the program hears the release";
    // Alt was let go when the foreground was lost: both the async state and the retrieved state
    // show it up, although this release reached no window.
    EXPECT_FALSE(GetAsyncKeyState(VK_MENU) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
    ASSERT_EQ(Logged(WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(Logged(WM_ACTIVATEAPP)[0].wParam, WPARAM(FALSE));

    const HWND next = TopLevel(200, 0, 100, 100);
    SetActiveWindow(next);
    EXPECT_EQ(GetForegroundWindow(), next);
    // 3 = the earlier FALSE to the hidden window, plus one TRUE each to it and to the new window.
    // The last entry is TRUE.
    ASSERT_EQ(Logged(WM_ACTIVATEAPP).size(), 3u) << "both top-level windows hear of the return";
    EXPECT_EQ(Logged(WM_ACTIVATEAPP)[2].wParam, WPARAM(TRUE));
}

TEST_F(WindowTest, KeysBecomeKeyMessagesAndTranslatedCharacters) {
    const HWND top = TopLevel(0, 0, 100, 100);
    SetFocus(top);
    DispatchQueuedMessages();
    Watch({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR});
    ASSERT_TRUE(SimulateKey(VK_SHIFT, true));
    // The third argument is the text the key types. With Shift held it is an upper-case A.
    ASSERT_TRUE(SimulateKey('A', true, "A"));
    // The async state changes when the key is entered, but GetKeyState changes only when its
    // message is retrieved.
    EXPECT_TRUE(GetAsyncKeyState('A') & 0x8000);
    EXPECT_FALSE(GetKeyState('A') & 0x8000);  // not until the message is retrieved
    MSG msg;
    int shift = 0;
    // The loop is written by hand to read the Shift state at the moment the 'A' press is
    // retrieved. Shift's own press was retrieved before it.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // A negative GetKeyState value means the high bit is set: the key is down.
        if (msg.message == WM_KEYDOWN && msg.wParam == 'A') shift = GetKeyState(VK_SHIFT) < 0;
        // TranslateMessage turns the key's text into the WM_CHAR that follows it.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(shift, 1);
    SimulateKey('A', false);
    SimulateKey(VK_SHIFT, false);
    // With Alt held, the key press comes as WM_SYSKEYDOWN and its character as WM_SYSCHAR.
    SimulateKey(VK_MENU, true);
    SimulateKey('F', true, "f");
    SimulateKey('F', false);
    SimulateKey(VK_MENU, false);
    DispatchQueuedMessages();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (auto& m : Log()) got.emplace_back(m.message, m.wParam);
    // No key-up of F or Alt appears among the watched messages. WM_SYSKEYUP is not watched.
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_SHIFT},
                                                          {WM_KEYDOWN, 'A'},
                                                          {WM_CHAR, 'A'},
                                                          {WM_KEYUP, 'A'},
                                                          {WM_KEYUP, VK_SHIFT},
                                                          {WM_SYSKEYDOWN, VK_MENU},
                                                          {WM_SYSKEYDOWN, 'F'},
                                                          {WM_SYSCHAR, 'f'}}));
}

// A key press that brings no text (a synthetic key, a windowing system that
// sends none) is translated as the keyboard translates it: the control keys
// give their characters, other keys and Ctrl-held control keys give none.
TEST(VkKeyScan, GivesTheKeyAndShiftStateThatTypeACharacter) {
    // The expected value has the virtual key in its low byte, plus 0x100 when Shift is needed. For
    // example, '&' gives 0x100 | '7' and '"' gives 0x1DE, Shift with the 0xDE key that '\'' uses
    // alone. A character no key types gives -1.
    const struct {
        char ch;
        short scan;
    } cases[] = {{'a', 'A'}, {'A', 0x100 | 'A'}, {'7', '7'}, {'&', 0x100 | '7'}, {')', 0x100 | '0'},
                 {'\'', 0xDE}, {'"', 0x1DE}, {'/', 0xBF}, {'?', 0x1BF}, {' ', VK_SPACE}, {'\r', VK_RETURN},
                 {'\x01', -1}, {'\xB0', -1}};
    // The character is printed as an unsigned number, so failures of control characters and high
    // bytes are readable.
    for (const auto& c : cases) EXPECT_EQ(VkKeyScan(c.ch), c.scan) << int(static_cast<unsigned char>(c.ch));
}

TEST_F(WindowTest, ControlKeysWithoutTextTranslateToTheirCharacters) {
    const HWND top = TopLevel(0, 0, 100, 100);
    SetFocus(top);
    DispatchQueuedMessages();
    struct Case {
        int key;
        bool control;
        std::vector<WPARAM> characters;
    };
    // Return, Backspace, Tab and Escape give their control characters. Delete and 'A' pressed
    // without text give nothing, and so do Return and Backspace with Ctrl held.
    const Case cases[] = {{VK_RETURN, false, {'\r'}}, {VK_BACK, false, {'\b'}}, {VK_TAB, false, {'\t'}},
                          {VK_ESCAPE, false, {0x1B}}, {VK_DELETE, false, {}},   {'A', false, {}},
                          {VK_RETURN, true, {}},      {VK_BACK, true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << (c.control ? " with Ctrl" : ""));
        // Clears the log and the watch list, so each case compares only its own characters.
        ResetWatch();
        Watch({WM_CHAR});
        if (c.control) SimulateKey(VK_CONTROL, true);
        // No text is passed, so only the key decides the translation.
        SimulateKey(c.key, true);
        SimulateKey(c.key, false);
        if (c.control) SimulateKey(VK_CONTROL, false);
        DispatchQueuedMessages();
        std::vector<WPARAM> got;
        for (const LoggedMessage& m : Log()) got.push_back(m.wParam);
        EXPECT_EQ(got, c.characters);
    }
}

TEST_F(WindowTest, CommittedChineseArrivesAsItsAnsiBytes) {
    const HWND top = TopLevel(0, 0, 100, 100);
    const HWND edit = Child(top, 10, 10, 50, 20);
    SetFocus(edit);
    CreateCaret(edit, 0, 1, 12);
    // The caret is at (3, 2) in the edit, which sits at (10, 10) in top at the screen origin. So
    // the composition window is expected at (13, 12).
    SetCaretPos(3, 2);
    DispatchQueuedMessages();
    Watch({WM_CHAR, WM_IME_STARTCOMPOSITION, WM_IME_ENDCOMPOSITION});
    // Typing a composition string starts the composition and shows its window.
    ASSERT_TRUE(SimulateComposition("weixiu"));
    DispatchQueuedMessages();
    const HWND shown = CompositionWindow();
    ASSERT_NE(shown, 0u);
    RECT at;
    GetWindowRect(shown, &at);
    EXPECT_EQ(Point(at.left, at.top), Point(13, 12));  // at the caret
    ASSERT_TRUE(SimulateCommit("维修"));
    DispatchQueuedMessages();
    // The composition window is gone once the text is committed.
    EXPECT_EQ(CompositionWindow(), 0u);
    AnsiString chars;
    // Each WM_CHAR carries one byte. Appended in order, the bytes must rebuild the committed text
    // as an AnsiString.
    for (auto& m : Log())
        if (m.message == WM_CHAR) chars += char(m.wParam);
    EXPECT_EQ(chars, "维修");
    // The start of the composition comes before any character.
    EXPECT_EQ(LoggedIds().front(), WM_IME_STARTCOMPOSITION);

    // Off in windows without a context (password edits) and disabled ones.
    Log().clear();
    // With no input context, the input method is off and the commit below produces nothing.
    ImmAssociateContext(edit, 0);
    EXPECT_FALSE(InputMethodAllowed(edit));
    SimulateCommit("维修");
    // The context is given back, but disabling the edit's ancestor turns the input method off
    // again.
    ImmAssociateContext(edit, ImmGetContext(top));
    EnableWindow(top, FALSE);
    EXPECT_FALSE(InputMethodAllowed(edit));
    DispatchQueuedMessages();
    // The log stays empty after dispatching, so the commit made without a context left nothing in
    // the queue.
    EXPECT_TRUE(Log().empty());
    DestroyCaret();
}

TEST_F(WindowTest, TrackedWindowHearsTheMouseLeave) {
    const HWND top = TopLevel(0, 0, 200, 100);
    const HWND a = Child(top, 0, 0, 50, 50);
    const HWND b = Child(top, 100, 0, 50, 50);
    // The pointer is placed in a first, so the tracking starts with the pointer over it.
    SimulateMouseMove(a, Point(5, 5));
    DispatchQueuedMessages();
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = a;
    // The tracking ends with one leave. After that, leaving a again sends nothing until it is
    // tracked anew.
    ASSERT_TRUE(TrackMouseEvent(&track));
    Watch({WM_MOUSELEAVE});
    // A move inside a sends nothing, the move into b sends one leave, and the move back into a
    // sends none.
    SimulateMouseMove(a, Point(6, 6));
    SimulateMouseMove(b, Point(5, 5));
    SimulateMouseMove(a, Point(5, 5));
    DispatchQueuedMessages();
    EXPECT_EQ(Sequence(Log()), (std::vector<std::pair<HWND, UINT>>{{a, WM_MOUSELEAVE}}));
    // Leaving every window: the cursor is no longer over the window left.
    ASSERT_TRUE(TrackMouseEvent(&track));
    // The point (600, 500) lies outside top, which spans 0..200 by 0..100, so the pointer has left
    // every window.
    ws::InputMouseLeftSurfaces(POINT{600, 500});
    DispatchQueuedMessages();
    EXPECT_EQ(Sequence(Log()), (std::vector<std::pair<HWND, UINT>>{{a, WM_MOUSELEAVE}, {a, WM_MOUSELEAVE}}));
    // The cursor position follows the pointer out, so a is no longer under it.
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_NE(WindowFromPoint(cursor), a);
}

TEST_F(WindowTest, WindowMadeUnderTheRestingCursorIsTrackedWithoutALeave) {
    const HWND top = TopLevel(0, 0, 200, 100);
    const HWND gone = Child(top, 0, 0, 50, 50);
    const HWND b = Child(top, 100, 0, 50, 50);
    SimulateMouseMove(gone, Point(5, 5));
    DispatchQueuedMessages();
    // The pointer stays at (5, 5), where gone was. Made takes the same place, so the pointer is
    // over it without any move.
    DestroyWindow(gone);
    const HWND made = Child(top, 0, 0, 50, 50);
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = made;
    Watch({WM_MOUSELEAVE});
    // The cursor already rests over made, so tracking it sends no leave at once.
    ASSERT_TRUE(TrackMouseEvent(&track));
    DispatchQueuedMessages();
    EXPECT_TRUE(Log().empty());
    // The first move off made ends the tracking with a leave.
    SimulateMouseMove(b, Point(5, 5));
    DispatchQueuedMessages();
    EXPECT_EQ(Sequence(Log()), (std::vector<std::pair<HWND, UINT>>{{made, WM_MOUSELEAVE}}));
}

TEST_F(WindowTest, ClassCursorIsSetThroughWmSetCursor) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProcValue();
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "TCursorTest";
    RegisterClass(&wc);
    const HWND top = TopLevel(0, 0, 100, 100);
    const HWND edit = Keep(CreateWindowEx(0, "TCursorTest", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, top, 0, 0, nullptr));
    DispatchQueuedMessages();
    // The arrow is set first, so an I-beam afterwards can only come from the class cursor.
    SetCursor(LoadCursor(0, IDC_ARROW));
    SimulateMouseMove(edit, Point(5, 5));
    DispatchQueuedMessages();
    EXPECT_EQ(SystemCursorId(GetCursor()), IDC_IBEAM);
    // Loading a system cursor gives the same handle each time.
    EXPECT_EQ(LoadCursor(0, IDC_IBEAM), wc.hCursor);  // system cursors are shared

    // Clears any clip left behind, so the box below is the only limit.
    ClipCursor(nullptr);
    const RECT box = Rect(0, 0, 50, 50);
    ClipCursor(&box);
    // Only the right and bottom edges of the box are exclusive: x 80 is clipped to 50 - 1 = 49,
    // and y 20 lies inside and stays.
    SetCursorPos(80, 20);
    POINT at;
    GetCursorPos(&at);
    EXPECT_EQ(at, Point(49, 20));
    ClipCursor(nullptr);
    // ShowCursor returns the display counter after its change: from 0, FALSE gives -1 and TRUE
    // brings it back to 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(WindowTest, CaretBlinksOnTheClock) {
    // With the clock frozen, the blink phases move only when AdvanceClock moves the time.
    FrozenClockScope clock(45000.5);
    const HWND top = TopLevel(0, 0, 60, 40);
    DispatchQueuedMessages();
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // The caret is 2 px wide and 10 px high, so its top-left pixel (5, 5) shows whether it is
    // drawn.
    ASSERT_TRUE(CreateCaret(top, 0, 2, 10));
    SetCaretPos(5, 5);
    EXPECT_EQ(ShownPixel(top, 5, 5), background);  // a new caret is hidden
    ShowCaret(top);
    EXPECT_NE(ShownPixel(top, 5, 5), background);
    // One blink time later, and after dispatching, the caret is hidden. One more blink time shows
    // it again.
    AdvanceClock(GetCaretBlinkTime());
    DispatchQueuedMessages();
    EXPECT_EQ(ShownPixel(top, 5, 5), background);
    AdvanceClock(GetCaretBlinkTime());
    DispatchQueuedMessages();
    EXPECT_NE(ShownPixel(top, 5, 5), background);
    // Erasing and repainting the whole window leaves the shown caret drawn.
    InvalidateRect(top, nullptr, TRUE);
    DispatchQueuedMessages();  // painting hides and restores it around the paint
    EXPECT_NE(ShownPixel(top, 5, 5), background);
    // Destroying the caret erases it from the window.
    DestroyCaret();
    EXPECT_EQ(ShownPixel(top, 5, 5), background);

    ASSERT_TRUE(CreateCaret(top, 0, 2, 10));
    DestroyWindow(top);
    // Destroying the window took its caret with it, so setting the position fails.
    EXPECT_FALSE(SetCaretPos(1, 1));  // the caret went with its window
}

TEST(Cursors, EmbeddedCursorsLoadWithTheirHotSpot) {
    // A 16 x 16 cursor file made here: an icon file with type 2 and the hot
    // spot (3, 5) in its directory.
    const HBITMAP color = CreateBitmap(16, 16, 1, 32, nullptr);
    // The bitmaps are created without pixel data. Only the file's layout matters here.
    const HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    std::string file = WriteIco(color, mask);
    DeleteObject(color);
    DeleteObject(mask);
    // Bytes 0..21 are the 6-byte header and the first 16-byte directory entry, which are both
    // patched below.
    ASSERT_GT(file.size(), 22u);
    // Bytes 2 and 3 hold the file type in little-endian order: 1 is an icon, 2 a cursor.
    file[2] = 2;
    // In a cursor file, the entry's two 16-bit fields at offsets 10 and 12 hold the hot spot,
    // little-endian: x = 3 and y = 5.
    file[10] = 3, file[11] = 0, file[12] = 5, file[13] = 0;
    // The registration is passed a pointer to the bytes. This static copy keeps that pointer valid
    // for the rest of the run, after the local string is gone.
    static const std::string stored = file;
    RegisterEmbeddedResources({{"CURSOR", "HANDPEN", reinterpret_cast<const unsigned char*>(stored.data()), stored.size()}});

    const HCURSOR pen = LoadCursor(HInstance, "HandPen");
    ASSERT_NE(pen, 0u);
    // The name lookup ignores case: "HandPen" and "handpen" both find "HANDPEN" and give the same
    // handle.
    EXPECT_EQ(LoadCursor(HInstance, "handpen"), pen);
    // SystemCursorId gives 0 for a cursor that is not a system cursor.
    EXPECT_EQ(SystemCursorId(pen), 0u);
    EXPECT_EQ(LoadCursor(HInstance, "Missing"), 0u);
    const HCURSOR old = SetCursor(pen);
    EXPECT_EQ(GetCursor(), pen);
    // The earlier cursor is put back, so later code does not find this one set.
    SetCursor(old);
    // Shared, as the system cursors are: destroying it leaves the cursor
    // every later load answers, with its image.
    EXPECT_TRUE(DestroyCursor(pen));
    EXPECT_EQ(LoadCursor(HInstance, "HandPen"), pen);
    HBITMAP shownColor = 0, shownMask = 0;
    POINT hotSpot{};
    // The image keeps the hot spot written into bytes 10..13.
    EXPECT_TRUE(ws::CursorImage(pen, &shownColor, &shownMask, &hotSpot));
    EXPECT_EQ(hotSpot.x, 3);
    EXPECT_EQ(hotSpot.y, 5);
}

TEST(KeyboardLayout, ActivatingALayoutKeepsTheOneLayoutOfTheSystem) {
    const HKL layout = GetKeyboardLayout(0);
    // Asking for any layout gives back the one system layout, and it stays the current layout.
    EXPECT_EQ(ActivateKeyboardLayout(0, KLF_ACTIVATE), layout);
    EXPECT_EQ(GetKeyboardLayout(0), layout);
    EXPECT_EQ(VkKeyScan('a'), 'A');  // typing is unchanged
}
