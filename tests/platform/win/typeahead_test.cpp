// Input typed ahead of a busy program: keys and clicks that all arrive
// before any is handled land where they would have landed one at a time,
// each given to the window focused as it is taken from the queue.
#include <map>

#include "platform/rtl/codepage.h"
#include "platform/win/winframe.h"
#include "tests/platform/win/window_fixture.h"

namespace {

// Three fields in a window, as a clerk sees them: a click focuses one,
// Tab moves on to the next, F4 closes the focused one (by a message it
// posts itself, as a form's release does) and Enter opens a box over them
// that takes the keys until Escape closes it.
class TypeAheadTest : public ::testing::Test, protected CreatedWindows {
protected:
    void SetUp() override {
        static const ATOM registered = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = &TypeAheadTest::Procedure;
            wc.lpszClassName = "TypeAheadField";
            return RegisterClass(&wc);
        }();
        ASSERT_NE(registered, 0);
        typed().clear();
        fields().clear();
        box() = 0;
        top_ = Keep(CreateWindowEx(0, "TypeAheadField", "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, 0, 0, 0, nullptr));
        for (int i = 0; i < 3; ++i)
            fields().push_back(Keep(CreateWindowEx(0, "TypeAheadField", "field", WS_CHILD | WS_VISIBLE, 10 + 90 * i, 10,
                                                   80, 20, top_, HANDLE(i + 1), 0, nullptr)));
        SetFocus(fields()[0]);
        DispatchQueuedMessages();
    }
    void TearDown() override { DestroyAll(); }

    static std::map<HWND, AnsiString>& typed() {
        static std::map<HWND, AnsiString> t;
        return t;
    }
    static std::vector<HWND>& fields() {
        static std::vector<HWND> f;
        return f;
    }
    static HWND& box() {
        static HWND b = 0;
        return b;
    }

    // The field after `field` among those still there.
    static HWND NextField(HWND field) {
        auto& f = fields();
        const auto at = std::find(f.begin(), f.end(), field);
        for (auto it = at + 1; it != f.end(); ++it)
            if (IsWindow(*it)) return *it;
        return 0;
    }

    static void RunBox(HWND opener) {
        box() = CreateWindowEx(0, "TypeAheadField", "box", WS_POPUP | WS_VISIBLE, 50, 50, 100, 40, GetParent(opener),
                               0, 0, nullptr);
        SetFocus(box());
        MSG msg;
        while (IsWindow(box()) && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (IsWindow(box())) DestroyWindow(box());
        SetFocus(opener);
    }

    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        constexpr UINT closeField = WM_APP + 1;
        switch (message) {
        case WM_CHAR:
            if (wParam >= 0x20) typed()[window] += char(wParam);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window);
            return 0;
        case WM_KEYDOWN:
            if (window == box()) {
                if (wParam == VK_ESCAPE) DestroyWindow(window);
            } else if (wParam == VK_TAB) {
                SetFocus(NextField(window));
            } else if (wParam == VK_F4) {
                PostMessage(window, closeField, 0, 0);
            } else if (wParam == VK_RETURN) {
                RunBox(window);
            } else if (wParam == VK_F6) {
                // A document window opened inside the window, over the
                // third field.
                box() = CreateWindowEx(0, "TypeAheadField", "document", WS_CHILD | WS_VISIBLE, 185, 5, 100, 40,
                                       GetParent(window), 0, 0, nullptr);
                BringWindowToTop(box());
            } else if (wParam == VK_F5) {
                // Hidden and shown again at once, as a form re-shown by
                // its own code is: it stood all along for the clerk.
                const HWND top = GetParent(window);
                ShowWindow(top, SW_HIDE);
                ShowWindow(top, SW_SHOW);
            }
            return 0;
        case closeField: {
            const HWND next = NextField(window);
            DestroyWindow(window);
            SetFocus(next);
            return 0;
        }
        default:
            return DefWindowProc(window, message, wParam, lParam);
        }
    }

    // Gives the keys of `keys` without handling any: a letter types itself
    // (one no key has comes from the input method), "|" is Tab, "^" F4,
    // "<" Enter, "~" Escape, "*" F5 (the window hidden and shown again),
    // "#" F6 (a document window opened over the third field),
    // "1".."3" in braces a click on that field, a character in brackets
    // composed by the input method (its pinyin shown, then the character,
    // then committed), "_" and "=" the window manager's minimize and
    // restore of the window.
    void GiveAll(const AnsiString& keys) {
        for (std::size_t i = 0; i < keys.size();) {
            const char c = keys[i];
            const int vk = c == '|'   ? VK_TAB
                           : c == '^' ? VK_F4
                           : c == '<' ? VK_RETURN
                           : c == '~' ? VK_ESCAPE
                           : c == '*' ? VK_F5
                           : c == '#' ? VK_F6
                                      : 0;
            if (vk) {
                ASSERT_TRUE(SimulateKey(vk, true) && SimulateKey(vk, false));
                ++i;
            } else if (c == '_' || c == '=') {
                ASSERT_TRUE(SimulateWindowManager(top_, c == '_' ? SC_MINIMIZE : SC_RESTORE));
                ++i;
            } else if (c == '{') {
                ASSERT_TRUE(SimulateClick(fields()[std::size_t(keys[i + 1] - '1')], {5, 5}));
                i += 3;
            } else if (c == '[') {
                const AnsiString composed = keys.substr(i + 1, AnsiCharSize(keys, i + 1));
                ASSERT_TRUE(SimulateComposition("py") && SimulateComposition(composed) && SimulateCommit(composed));
                i += 2 + composed.size();
            } else {
                const std::size_t size = AnsiCharSize(keys, i);
                ASSERT_TRUE(SimulateTyping(keys.substr(i, size)));
                i += size;
            }
        }
    }

    HWND top_ = 0;
};

TEST_F(TypeAheadTest, KeysGivenTogetherLandWhereTheFocusIsAsEachIsHandled) {
    struct Case {
        const char* keys;
        std::vector<const char*> fields;  // what each field then holds ("-": closed)
        const char* box;  // what the box or the document window took
    };
    const Case cases[] = {
        // A click into the next field, then typed on at once.
        {"86{2}995", {"86", "995", ""}, ""},
        // A scanner's IMEI and Tab, and the next field typed at once.
        {"861234567890123|Xi|aomi", {"861234567890123", "Xi", "aomi"}, ""},
        // Text of the input method after Tab.
        {"a|华为", {"a", "华为", ""}, ""},
        // Characters the input method composes, after Tab, after a click,
        // one after the other: each its own, where the focus is by then.
        {"a|[华][为]", {"a", "华为", ""}, ""},
        {"86{2}[华]", {"86", "华", ""}, ""},
        {"x[华]|[为]{3}[王]", {"x华", "为", "王"}, ""},
        // The window manager's minimize and restore come after the keys
        // given before them.
        {"86123_=", {"86123", "", ""}, ""},
        // Clicks given before the window manager's minimize and restore is
        // handled, or before the window is hidden and shown again by its own
        // code, are the window's still: it stood when they were given.
        {"86_={2}9_={3}5", {"86", "9", "5"}, ""},
        {"86*{2}995", {"86", "995", ""}, ""},
        {"86*{2}9*{3}5", {"86", "9", "5"}, ""},
        // A click given where a document window opens inside the window
        // the click was given over, before it opened, is that document's.
        {"1#{3}xy", {"1", "", ""}, "xy"},
        // The box opened by Enter takes the keys until it is closed.
        {"1<xy~z", {"1z", "", ""}, "xy"},
        // Two F4 close two fields; what follows goes to the one left.
        {"^^c", {"-", "-", "c"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TearDown();
        SetUp();
        GiveAll(c.keys);
        DispatchQueuedMessages();
        for (std::size_t i = 0; i < fields().size(); ++i) {
            const AnsiString expected = c.fields[i];
            const HWND field = fields()[i];
            EXPECT_EQ(IsWindow(field) ? typed()[field] : AnsiString("-"), expected) << "field " << i + 1;
        }
        EXPECT_EQ(typed()[box()], AnsiString(c.box));
    }
}

// A grid that opens its editor on the first character typed and hands it
// that character and every later one; the editor takes the trail byte of a
// double-byte character from the queue with its lead, as a grid's editor
// offers a character whole.
class TypeAheadEditorTest : public ::testing::Test, protected CreatedWindows {
protected:
    void SetUp() override {
        static const ATOM registered = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = &TypeAheadEditorTest::Procedure;
            wc.lpszClassName = "TypeAheadGrid";
            return RegisterClass(&wc);
        }();
        ASSERT_NE(registered, 0);
        grid() = Keep(CreateWindowEx(0, "TypeAheadGrid", "grid", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, 0, 0, 0, nullptr));
        editor() = Keep(CreateWindowEx(0, "TypeAheadGrid", "editor", WS_CHILD, 10, 10, 80, 20, grid(), 0, 0, nullptr));
        edited().clear();
        SetFocus(grid());
        DispatchQueuedMessages();
    }
    void TearDown() override { DestroyAll(); }

    static HWND& grid() {
        static HWND g = 0;
        return g;
    }
    static HWND& editor() {
        static HWND e = 0;
        return e;
    }
    static AnsiString& edited() {
        static AnsiString e;
        return e;
    }

    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_CHAR) return DefWindowProc(window, message, wParam, lParam);
        if (window == grid()) {
            if (!IsWindowVisible(editor())) {
                ShowWindow(editor(), SW_SHOW);
                SetFocus(editor());
            }
            SendMessage(editor(), WM_CHAR, wParam, lParam);
            return 0;
        }
        edited() += char(wParam);
        MSG trail;
        if (IsDBCSLeadByte(Byte(wParam)) && PeekMessage(&trail, window, WM_CHAR, WM_CHAR, PM_REMOVE))
            edited() += char(trail.wParam);
        return 0;
    }
};

TEST_F(TypeAheadEditorTest, CharactersTypedTogetherReachAnEditorTheFirstOpensInTheirOrder) {
    // Chinese comes from the input method, one commit a character; letters
    // and digits on keys.
    for (const char* typed : {"三星", "华为 P40", "a三b星c", "小米小米"}) {
        SCOPED_TRACE(AnsiToUtf8(typed));
        TearDown();
        SetUp();
        ASSERT_TRUE(SimulateTyping(typed));
        DispatchQueuedMessages();
        EXPECT_EQ(edited(), AnsiString(typed));
    }
}

// A press that takes the capture and follows the mouse in a loop of its
// own, as a window's edge dragged to size it: the moves and the release
// given with the press, before it is handled, reach the loop wherever they
// were given.
class TypeAheadDragTest : public ::testing::Test, protected CreatedWindows {
protected:
    void TearDown() override { DestroyAll(); }

    static std::vector<POINT>& moves() {
        static std::vector<POINT> m;
        return m;
    }
    static HWND& released() {
        static HWND r = 0;
        return r;
    }

    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_LBUTTONDOWN) return DefWindowProc(window, message, wParam, lParam);
        SetCapture(window);
        MSG msg;
        while (GetCapture() == window && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.hwnd != window) continue;
            if (msg.message == WM_MOUSEMOVE) moves().push_back(msg.pt);
            if (msg.message == WM_LBUTTONUP) {
                released() = window;
                ReleaseCapture();
            }
        }
        return 0;
    }
};

TEST_F(TypeAheadDragTest, MovesGivenWithAPressReachTheWindowItsHandlerGaveTheCapture) {
    static const ATOM registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = &TypeAheadDragTest::Procedure;
        wc.lpszClassName = "TypeAheadDrag";
        return RegisterClass(&wc);
    }();
    ASSERT_NE(registered, 0);
    const HWND top = Keep(CreateWindowEx(0, "TypeAheadDrag", "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, 0, 0, 0, nullptr));
    const HWND edge = Keep(CreateWindowEx(0, "TypeAheadDrag", "edge", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, top, 0, 0, nullptr));
    DispatchQueuedMessages();
    // Within the window, past its edge onto its parent, and away from every window.
    const POINT to[] = {{40, 5}, {150, 5}, {900, 700}};
    ASSERT_TRUE(SimulateMouseMove(edge, {5, 5}) && SimulateMouseButton(edge, {5, 5}, VK_LBUTTON, true));
    for (const POINT& p : to) ASSERT_TRUE(SimulateMouseMove(edge, p));
    ASSERT_TRUE(SimulateMouseButton(edge, to[2], VK_LBUTTON, false));
    DispatchQueuedMessages();
    ASSERT_EQ(moves().size(), std::size(to));
    for (std::size_t i = 0; i < moves().size(); ++i) {
        POINT screen = to[i];
        ClientToScreen(edge, &screen);
        EXPECT_EQ(moves()[i].x, screen.x) << "move " << i + 1;
        EXPECT_EQ(moves()[i].y, screen.y) << "move " << i + 1;
    }
    EXPECT_EQ(released(), edge);
}

}  // namespace
