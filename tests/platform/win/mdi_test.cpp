// MDI: children created through the client, activation, maximising with the
// child's icon and buttons in the frame's menu bar and its title in the
// frame's caption, restoring from those buttons, minimising to the bottom of
// the client, arranging and destroying.
#include "tests/platform/win/frame_fixture.h"
#include "platform/win/winmdi.h"
#include "tests/platform/win/key_press.h"
#include "support/temp_dir.h"

namespace {

// DefFrameProc needs the client window, but the frame procedure has no other way to reach it.
// SetUp stores the client here and TearDown clears it.
HWND theClient = 0;

// Every frame message is handed to DefFrameProc. The frame's MDI behaviour, such as the
// window-menu commands, comes from there.
LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(window, theClient, message, wParam, lParam);
}

// A function-local static, so the log exists before the child procedure first runs.
std::vector<std::pair<HWND, UINT>>& ChildLog() {
    static std::vector<std::pair<HWND, UINT>> log;
    return log;
}

// The children given the keyboard focus, in turn.
std::vector<HWND>& FocusLog() {
    static std::vector<HWND> log;
    return log;
}

LRESULT ChildProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_MDIACTIVATE reaches both the child losing the activation and the child gaining it. Only
    // the one named in lParam is the newly active child, so each activation is logged once.
    if (message == WM_MDIACTIVATE && HWND(lParam) == window) ChildLog().push_back({window, message});
    // Only windows of the test child class are logged. Fields inside a child never reach this
    // procedure.
    if (message == WM_SETFOCUS) FocusLog().push_back(window);
    return DefMDIChildProc(window, message, wParam, lParam);
}

}  // namespace

class MdiTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The classes are registered once per process. Later SetUps reuse the result.
        static const bool registered = [] {
            WNDCLASS frame;
            frame.lpfnWndProc = &FrameProcedure;
            frame.lpszClassName = "TMdiFrameTest";
            WNDCLASS child;
            child.lpfnWndProc = &ChildProcedure;
            // COLOR_WINDOW + 1 is how a system colour is given as a class brush.
            child.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
            child.lpszClassName = "TMdiChildTest";
            return RegisterClass(&frame) && RegisterClass(&child);
        }();
        ASSERT_TRUE(registered);
        ChildLog().clear();
        bar_ = CreateMenu();
        // This popup is handed to the client as its window menu, which the client fills with
        // entries for the children.
        windowMenu_ = CreatePopupMenu();
        AppendMenu(windowMenu_, MF_STRING, 50, "层叠(&C)");
        AppendMenu(bar_, MF_STRING, 40, "文件(&F)");
        AppendMenu(bar_, MF_POPUP, UINT_PTR(windowMenu_), "窗口(&W)");
        frame_ = Keep(CreateWindowEx(0, "TMdiFrameTest", "维修", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 400, 0,
                                     bar_, 0, nullptr));
        RECT r;
        // The client rectangle of the frame gives the size the MDI client fills.
        GetClientRect(frame_, &r);
        CLIENTCREATESTRUCT ccs;
        ccs.hWindowMenu = windowMenu_;
        // Children get control IDs from 1000 in creation order: first_ is 1000 and second_ is
        // 1001.
        ccs.idFirstChild = 1000;
        // HANDLE(1) in the menu argument is the control ID of a child window.
        theClient = client_ = CreateWindowEx(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                             0, 0, r.right, r.bottom, frame_, HANDLE(1), 0, &ccs);
        ASSERT_TRUE(client_);
        first_ = CreateMDIWindow("TMdiChildTest", "单据一", 0, 10, 10, 300, 200, client_, 0, 0);
        // Second_ is created last, so it starts as the active child.
        second_ = CreateMDIWindow("TMdiChildTest", "单据二", 0, 40, 40, 300, 200, client_, 0, 0);
        DispatchQueuedMessages();
    }

    void TearDown() override {
        FrameTest::TearDown();
        // Cleared after the base TearDown, so the frame procedure never sees a client from an
        // earlier test.
        theClient = 0;
    }

    // A key pressed with Ctrl (and Shift) held, through the frame's MDI keys.
    static void CtrlKey(int key, bool shift) {
        // The keys are only queued here. The loop below decides what they do.
        QueueCtrlKey(key, shift);
        DispatchQueuedMessages([](MSG& msg) {
            // TranslateMDISysAccel gets each message first. A message it takes as an MDI key is
            // neither translated nor dispatched.
            if (TranslateMDISysAccel(theClient, &msg)) return;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        });
    }

    HWND Active(BOOL* maximized = nullptr) const {
        // WM_MDIGETACTIVE writes the maximised flag through lParam. A null pointer skips it.
        return HWND(SendMessage(client_, WM_MDIGETACTIVE, 0, LPARAM(maximized)));
    }

    HMENU bar_ = 0, windowMenu_ = 0;
    HWND frame_ = 0, client_ = 0, first_ = 0, second_ = 0;
};

TEST_F(MdiTest, ChildrenAreFramedAndTheNewestIsActive) {
    ASSERT_TRUE(first_ && second_);
    EXPECT_EQ(GetParent(first_), client_);
    EXPECT_TRUE(GetWindowLong(first_, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_EQ(Active(), second_);
    EXPECT_EQ(GetDlgCtrlID(first_), 1000);
    RECT client;
    GetClientRect(first_, &client);
    // The child has a frame of its own, so its client area is narrower than the 300 px given for
    // the whole window.
    EXPECT_LT(client.right, 300) << "a child has the same frame as a top-level window";
    // 4 = the cascade item, a separator, and one entry for each of the two children.
    EXPECT_EQ(GetMenuItemCount(windowMenu_), 4) << "the window menu lists the children after a separator";
}

TEST_F(MdiTest, ActivationMovesBetweenChildren) {
    ChildLog().clear();
    SendMessage(client_, WM_MDIACTIVATE, WPARAM(first_), 0);
    EXPECT_EQ(Active(), first_);
    // Exactly one entry: only the child gaining the activation logs it.
    ASSERT_EQ(ChildLog().size(), 1u);
    EXPECT_EQ(ChildLog()[0].first, first_);
    EXPECT_EQ(GetWindow(client_, GW_CHILD), first_) << "the active child comes to the top";

    // A click on the part of the other child that shows activates it.
    RECT r;
    GetWindowRect(second_, &r);
    // First_ spans x 10..310 in the client and second_ spans 40..340, so the point 20 px inside
    // second_'s bottom-right corner, at 320, lies outside first_.
    const POINT corner{r.right - 20, r.bottom - 20};
    Press(corner);
    Release(corner);
    DispatchQueuedMessages();
    EXPECT_EQ(Active(), second_);

    // With two children, WM_MDINEXT from second_ goes to first_.
    SendMessage(client_, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), first_);
    // Choosing a child in the window menu activates it.
    SendMessage(frame_, WM_COMMAND, 1001, 0);
    EXPECT_EQ(Active(), second_);
}

TEST_F(MdiTest, TheClientPassesTheFramesActivationToTheActiveChild) {
    std::vector<std::pair<HWND, WPARAM>> told;
    const int observer = AddSentMessageObserver([&](const MSG& msg) {
        if (msg.message == WM_NCACTIVATE && (msg.hwnd == first_ || msg.hwnd == second_))
            told.push_back({msg.hwnd, msg.wParam});
    });
    SendMessage(client_, WM_NCACTIVATE, FALSE, 0);
    SendMessage(client_, WM_NCACTIVATE, TRUE, 0);
    RemoveObserver(observer);
    // The client passes each WM_NCACTIVATE on to the active child only. First_ is never told.
    EXPECT_EQ(told, (std::vector<std::pair<HWND, WPARAM>>{{second_, FALSE}, {second_, TRUE}}));
}

TEST_F(MdiTest, MaximisedChildPutsItsButtonsIntoTheFrameMenuBar) {
    const int items = GetMenuItemCount(bar_);
    SendMessage(client_, WM_MDIMAXIMIZE, WPARAM(second_), 0);
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), second_);
    EXPECT_TRUE(maximized);
    // With 2 items in the bar, maximising gives 6: the child's icon at index 0, the old items at 1
    // and 2, then minimise, restore and close at items + 1 to items + 3.
    ASSERT_EQ(GetMenuItemCount(bar_), items + 4);
    EXPECT_EQ(GetSubMenu(bar_, 0), GetSystemMenu(second_, FALSE)) << "the child's icon opens its system menu";
    EXPECT_EQ(GetMenuItemID(bar_, items + 1), UINT(SC_MINIMIZE));
    EXPECT_EQ(GetMenuItemID(bar_, items + 2), UINT(SC_RESTORE));
    EXPECT_EQ(GetMenuItemID(bar_, items + 3), UINT(SC_CLOSE));
    // The frame's caption becomes its own title, followed by the child's title in brackets.
    EXPECT_EQ(WindowTextOf(frame_), AnsiString("维修 - [单据二]"));
    RECT inner, area;
    GetClientRect(second_, &inner);
    GetClientRect(client_, &area);
    EXPECT_EQ(inner, area) << "the child's client fills the MDI client; its frame lies outside";
    DispatchQueuedMessages();
    SaveWindowScreenshot(frame_, ScreenshotDir() + "mdi_maximized.png");

    // The buttons sit at the right end of the bar; the restore button restores.
    RECT restore, close;
    ASSERT_TRUE(GetMenuItemRect(frame_, bar_, UINT(items + 2), &restore));
    ASSERT_TRUE(GetMenuItemRect(frame_, bar_, UINT(items + 3), &close));
    EXPECT_LT(restore.left, close.left);
    // The close button ends at the frame's right edge minus the width of the sizing frame.
    EXPECT_EQ(close.right, WindowRectOf(frame_).right - GetSystemMetrics(SM_CXSIZEFRAME));
    // The middle of the restore button.
    const POINT p{(restore.left + restore.right) / 2, (restore.top + restore.bottom) / 2};
    Press(p);
    Release(p);
    DispatchQueuedMessages();
    EXPECT_FALSE(IsZoomed(second_));
    EXPECT_EQ(GetMenuItemCount(bar_), items);
    EXPECT_EQ(WindowTextOf(frame_), AnsiString("维修"));
    // Restoring brings back the created width of 300.
    EXPECT_EQ(WindowRectOf(second_).right - WindowRectOf(second_).left, 300);
}

TEST_F(MdiTest, ActivatingAnotherChildKeepsTheMaximisedState) {
    SendMessage(client_, WM_MDIMAXIMIZE, WPARAM(second_), 0);
    SendMessage(client_, WM_MDIACTIVATE, WPARAM(first_), 0);
    // The maximised state passes to the child that is newly activated, and the icon in the bar now
    // opens that child's system menu.
    EXPECT_TRUE(IsZoomed(first_));
    EXPECT_FALSE(IsZoomed(second_));
    EXPECT_EQ(GetSubMenu(bar_, 0), GetSystemMenu(first_, FALSE));
    // Restored, so the test does not end with a maximised child.
    SendMessage(client_, WM_MDIRESTORE, WPARAM(first_), 0);
    EXPECT_FALSE(IsZoomed(first_));
}

TEST_F(MdiTest, MinimisedChildrenLineUpAtTheBottom) {
    SendMessage(first_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessage(second_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(first_));
    RECT area;
    GetClientRect(client_, &area);
    POINT origin{0, 0};
    // The client's screen origin turns the children's screen rectangles into client coordinates.
    ClientToScreen(client_, &origin);
    const RECT a = WindowRectOf(first_), b = WindowRectOf(second_);
    // Both icons rest on the client's bottom edge.
    EXPECT_EQ(a.bottom - origin.y, area.bottom);
    EXPECT_EQ(b.bottom - origin.y, area.bottom);
    EXPECT_EQ(a.right - a.left, GetSystemMetrics(SM_CXMINIMIZED));
    EXPECT_EQ(a.bottom - a.top, GetSystemMetrics(SM_CYMINIMIZED));
    // The two icons are placed side by side, not on top of each other.
    EXPECT_NE(a.left, b.left);
    RECT inner;
    GetClientRect(first_, &inner);
    EXPECT_TRUE(IsRectEmpty(&inner)) << "only the caption shows";
    POINT corner{0, 0};
    ClientToScreen(first_, &corner);
    EXPECT_EQ(corner.x, a.left) << "the empty client sits at the window's top-left corner";
    EXPECT_EQ(corner.y, a.top);

    SendMessage(client_, WM_MDIRESTORE, WPARAM(first_), 0);
    EXPECT_FALSE(IsIconic(first_));
    EXPECT_EQ(WindowRectOf(first_).right - WindowRectOf(first_).left, 300);
}

// The controls of a minimized child lie in its empty client area: they
// neither show nor cut the caption bar they would cover.
TEST_F(MdiTest, AMinimisedChildsControlsLeaveItsWholeBarShowing) {
    // A static control over most of first_'s client area, starting 8 px down, so it would cover
    // the caption bar once the child is minimised.
    CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 8, 280, 150, first_, 0, 0, nullptr);
    SendMessage(first_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    DispatchQueuedMessages();
    ASSERT_TRUE(IsIconic(first_));
    const RECT bar = WindowRectOf(first_), frame = WindowRectOf(frame_);
    const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
    // Every 4 px, from 8 px below the icon's top to its bottom, 20 px in from its left: the pixel
    // must not show the workspace colour. Subtracting the frame's origin gives coordinates within
    // the frame's window.
    for (int y = bar.top + 8; y < bar.bottom; y += 4)
        EXPECT_NE(ShownPixel(frame_, bar.left + 20 - frame.left, y - frame.top), workspace) << y - bar.top;
}

TEST_F(MdiTest, TileCascadeAndDestroy) {
    SendMessage(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT area;
    GetClientRect(client_, &area);
    const RECT a = WindowRectOf(first_), b = WindowRectOf(second_);
    // Tiled vertically, the two children each take half the width (rounded down) and the full
    // height.
    EXPECT_EQ(a.right - a.left, area.right / 2);
    EXPECT_EQ(b.bottom - b.top, area.bottom);
    SendMessage(client_, WM_MDICASCADE, 0, 0);
    // Cascading offsets the children from each other.
    EXPECT_NE(WindowRectOf(first_).left, WindowRectOf(second_).left);

    // After the active child is destroyed through the client, the remaining child becomes active.
    SendMessage(client_, WM_MDIDESTROY, WPARAM(second_), 0);
    EXPECT_FALSE(IsWindow(second_));
    EXPECT_EQ(Active(), first_);
    // WM_CLOSE sent to a child destroys it, and no child is left active.
    SendMessage(first_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(first_));
    EXPECT_EQ(Active(), HWND(0));
    // Only the cascade item remains: the separator went with the last child's entry.
    EXPECT_EQ(GetMenuItemCount(windowMenu_), 1);
}

TEST_F(MdiTest, ChildCaptionMovesTheChildInsideTheClient) {
    const RECT before = WindowRectOf(second_);
    // 60 px in and 10 px down from the window's top lies on the child's caption.
    const POINT caption{before.left + 60, before.top + 10};
    Press(caption);
    MoveTo({caption.x + 30, caption.y + 20});
    Release({caption.x + 30, caption.y + 20});
    DispatchQueuedMessages();
    RECT after = WindowRectOf(second_);
    // The drag of (30, 20) moves the window by exactly that amount.
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 20);
}

TEST_F(MdiTest, SetMenuKeepsTheMaximisedChildsButtons) {
    SendMessage(client_, WM_MDIMAXIMIZE, WPARAM(second_), 0);
    const HMENU other = CreateMenu();
    const HMENU otherWindows = CreatePopupMenu();
    AppendMenu(other, MF_POPUP, UINT_PTR(otherWindows), "窗口(&W)");
    // WM_MDISETMENU returns the bar it replaces.
    const HMENU old = HMENU(SendMessage(client_, WM_MDISETMENU, WPARAM(other), LPARAM(otherWindows)));
    EXPECT_EQ(old, bar_);
    EXPECT_EQ(GetMenu(frame_), other);
    // The icon and the three buttons follow the maximised child to the new bar.
    EXPECT_EQ(GetMenuItemCount(other), 1 + 4) << "icon and buttons moved to the new bar";
    EXPECT_EQ(GetMenuItemCount(bar_), 2) << "and left the old one";
    // 3 = a separator plus one entry for each of the two children.
    EXPECT_EQ(GetMenuItemCount(otherWindows), 3) << "the new window menu lists the children";
    SendMessage(client_, WM_MDIRESTORE, WPARAM(second_), 0);
    // Restore first, so the buttons leave the other bar, then give the frame its old bar back
    // before the other bar is destroyed.
    SetMenu(frame_, bar_);
    DestroyMenu(other);
}

TEST_F(MdiTest, DestroyingAMaximisedChildDirectlyCleansTheFrame) {
    const int items = GetMenuItemCount(bar_);
    SendMessage(client_, WM_MDIMAXIMIZE, WPARAM(second_), 0);
    // DestroyWindow is called directly, not through WM_MDIDESTROY, and the frame is still cleaned.
    DestroyWindow(second_);
    EXPECT_EQ(GetMenuItemCount(bar_), items);
    EXPECT_EQ(WindowTextOf(frame_), AnsiString("维修"));
    EXPECT_NE(Active(), second_);
}

// The frame's loop with the MDI keys: Ctrl+F6 and Ctrl+Tab bring every child
// round in turn, Shift goes the other way, Ctrl+F4 closes the active child.
TEST_F(MdiTest, TheMdiKeysGoRoundThreeChildrenAndCloseTheActiveOne) {
    const HWND third = CreateMDIWindow("TMdiChildTest", "单据三", 0, 70, 70, 300, 200, client_, 0, 0);
    DispatchQueuedMessages();
    // Third is created last and starts active.
    ASSERT_EQ(Active(), third);
    const struct {
        int key;
        bool shift;
        HWND active;
    } table[] = {{VK_F6, false, second_}, {VK_F6, false, first_}, {VK_TAB, false, third},
                 {VK_F6, true, first_},   {VK_TAB, true, second_}, {VK_TAB, true, third}};
    for (const auto& row : table) {
        CtrlKey(row.key, row.shift);
        EXPECT_EQ(Active(), row.active) << "key " << row.key << (row.shift ? " with Shift" : "");
        EXPECT_EQ(GetWindow(client_, GW_CHILD), row.active);
    }
    // Ctrl+F4 closes the active child, third.
    CtrlKey(VK_F4, false);
    EXPECT_FALSE(IsWindow(third));
    EXPECT_EQ(Active(), second_) << "the child below the closed one comes up";
    // The releases of F4 and Ctrl were queued for the window the press
    // closed: the key state still sees them go up.
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000) << "Ctrl is still held";
    EXPECT_FALSE(GetKeyState(VK_F4) & 0x8000) << "F4 is still held";
}

// A disabled child takes no input: Ctrl+F6 and Ctrl+Shift+F6 pass over it,
// and with every other child disabled they stay where they are.
TEST_F(MdiTest, TheMdiKeysPassOverADisabledChild) {
    const HWND third = CreateMDIWindow("TMdiChildTest", "单据三", 0, 70, 70, 300, 200, client_, 0, 0);
    DispatchQueuedMessages();
    ASSERT_EQ(Active(), third);
    EnableWindow(second_, FALSE);
    const struct {
        bool shift;
        HWND active;
    } table[] = {{false, first_}, {false, third}, {false, first_}, {true, third}, {true, first_}};
    for (const auto& row : table) {
        CtrlKey(VK_F6, row.shift);
        EXPECT_EQ(Active(), row.active) << (row.shift ? "Ctrl+Shift+F6" : "Ctrl+F6");
        EXPECT_NE(Active(), second_);
    }
    // With third also disabled, neither direction finds another child, so first_ stays active.
    EnableWindow(third, FALSE);
    CtrlKey(VK_F6, false);
    CtrlKey(VK_F6, true);
    EXPECT_EQ(Active(), first_) << "no other child can take the input";
}

// Closing the active child brings up the topmost other child that takes
// input: Ctrl+F4 passes over a disabled child below.
TEST_F(MdiTest, ClosingTheActiveChildPassesOverADisabledChildBelow) {
    const HWND third = CreateMDIWindow("TMdiChildTest", "单据三", 0, 70, 70, 300, 200, client_, 0, 0);
    DispatchQueuedMessages();
    ASSERT_EQ(Active(), third);
    // The window just below third in the order is second_, the child that is disabled next.
    ASSERT_EQ(GetWindow(third, GW_HWNDNEXT), second_);
    // The disabled second_ is passed over, so the activation and the focus go to first_.
    EnableWindow(second_, FALSE);
    CtrlKey(VK_F4, false);
    EXPECT_FALSE(IsWindow(third));
    EXPECT_EQ(Active(), first_);
    EXPECT_EQ(GetFocus(), first_);
}

// A minimized child keeps the activation but takes the keyboard focus from
// its field onto itself: typed keys go into no field of the icon. Restored,
// the child is given the focus again, to hand on to its field.
TEST_F(MdiTest, AMinimizedChildTakesTheFocusFromItsFieldOntoItself) {
    // A field inside second_, holding the text "86".
    const HWND field = CreateWindowEx(0, "Edit", "86", WS_CHILD | WS_VISIBLE, 10, 10, 120, 20, second_, 0, 0, nullptr);
    ASSERT_EQ(Active(), second_);
    SetFocus(field);
    ShowWindow(second_, SW_MINIMIZE);
    DispatchQueuedMessages();
    EXPECT_EQ(Active(), second_) << "the icon keeps the activation";
    // The focus moves from the field onto the minimised child itself.
    EXPECT_EQ(GetFocus(), second_);
    SimulateTyping("12345");
    DispatchQueuedMessages();
    // The typed keys went to the icon, not into the field, whose text is unchanged.
    EXPECT_EQ(WindowTextOf(field), "86") << "typed into the icon's field";
    // Cleared so that only the focus given on restoring is counted.
    FocusLog().clear();
    ShowWindow(second_, SW_RESTORE);
    DispatchQueuedMessages();
    // Only the child itself is given the focus on restoring. The field is not logged here, because
    // it does not use the child procedure.
    EXPECT_EQ(FocusLog(), std::vector<HWND>{second_}) << "the restored child is given the focus again";
}
