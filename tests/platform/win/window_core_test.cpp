// Windows: creation and destruction, observers, subclassing through the
// procedure registry, data and the tree.
#include <deque>

#include "platform/win/winframe.h"
#include "tests/platform/win/window_fixture.h"

namespace {

// A subclass that records what it sees and consumes WM_USER + 1.
struct Subclass {
    // The procedure this subclass replaced; every message it does not answer goes on to it.
    WNDPROC previous;
    std::vector<UINT> seen;
    // Records each message, answers WM_USER + 1 itself with 42, and stores the result of the
    // previous procedure for anything else.
    void WindowProc(TMessage& m) {
        seen.push_back(m.Msg);
        if (m.Msg == WM_USER + 1) {
            m.Result = 42;
            return;
        }
        m.Result = CallWindowProc(previous, 0, m.Msg, m.WParam, m.LParam);
    }
};

// Filled in by the test when FreeSubclass is installed; FreeSubclass forwards to it.
WNDPROC freePrevious;
std::vector<UINT> freeSeen;
// Records each message and answers WM_USER + 2 with 7; everything else goes on to freePrevious.
LRESULT FreeSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    freeSeen.push_back(message);
    if (message == WM_USER + 2) return 7;
    return CallWindowProc(freePrevious, window, message, wParam, lParam);
}

}  // namespace

TEST_F(WindowTest, SubclassSeesMessagesFirstAndCanConsumeThem) {
    const HWND top = TopLevel(10, 10, 100, 100);
    Watch({WM_USER + 1, WM_USER + 2, WM_USER + 3});
    freeSeen.clear();
    // The free function is installed first, so it sits below the instance installed next, and the
    // chain runs instance, then free function, then class procedure.
    freePrevious = WNDPROC(SetWindowLongPtr(top, GWLP_WNDPROC, LONG_PTR(WNDPROC(&FreeSubclass))));

    Subclass bound;
    // MakeObjectInstance wraps the bound member as a plain WNDPROC that can be stored in
    // GWLP_WNDPROC.
    const WNDPROC instance = MakeObjectInstance(TWndMethod(&bound, &Subclass::WindowProc));
    bound.previous = WNDPROC(SetWindowLongPtr(top, GWLP_WNDPROC, LONG_PTR(instance)));
    EXPECT_EQ(bound.previous, WNDPROC(&FreeSubclass));

    EXPECT_EQ(SendMessage(top, WM_USER + 1, 0, 0), 42);  // consumed by the bound member
    EXPECT_EQ(SendMessage(top, WM_USER + 2, 0, 0), 7);   // passed on, consumed by the free function
    SendMessage(top, WM_USER + 3, 0, 0);                 // reaches the class procedure
    EXPECT_EQ(bound.seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    EXPECT_EQ(freeSeen, (std::vector<UINT>{WM_USER + 2, WM_USER + 3}));
    // Only WM_USER + 3 gets past both subclasses into the log; the other two were answered above
    // it.
    EXPECT_EQ(LoggedIds(), (std::vector<UINT>{WM_USER + 3}));
    EXPECT_FALSE(IsWindowUnicode(top));

    // The window is unhooked before its instance is freed, so the window never calls an instance
    // that has been released.
    SetWindowLongPtr(top, GWLP_WNDPROC, LONG_PTR(bound.previous));
    FreeObjectInstance(instance);
    EXPECT_EQ(CallWindowProc(instance, top, WM_USER + 1, 0, 0), 0);  // a freed instance calls nothing
}

TEST_F(WindowTest, CreationObserversSeeClassStyleAndParentBeforeTheWindowShows) {
    struct Seen {
        AnsiString className;
        DWORD style;
        HWND parent;
        BOOL visible;
    };
    std::vector<Seen> seen;
    // The observer runs for each window created while it is registered, and it reads the create
    // parameters and the window's visibility at that moment.
    const int observer = AddCreationObserver([&](const WindowCreation& c) {
        seen.push_back({c.create->lpszClass, DWORD(c.create->style), c.create->hwndParent, IsWindowVisible(c.window)});
    });
    const HWND top = TopLevel(0, 0, 50, 50);
    Child(top, 0, 0, 10, 10);
    RemoveObserver(observer);
    // Made after the observer was removed, so this child is not recorded and the count stays at 2.
    Child(top, 0, 0, 10, 10);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].className, "TWindowTest");
    EXPECT_TRUE(seen[0].style & WS_VISIBLE);
    // WS_VISIBLE is in the style, yet the window is not visible yet: observers run before it is
    // shown.
    EXPECT_FALSE(seen[0].visible);
    EXPECT_EQ(seen[1].parent, top);
    EXPECT_TRUE(seen[1].style & WS_CHILD);
}

TEST_F(WindowTest, DestroyGoesDownToChildrenAndNcDestroyComesBackUp) {
    const HWND top = TopLevel(0, 0, 50, 50);
    const HWND child = Child(top, 0, 0, 10, 10);
    const HWND grandchild = Child(child, 0, 0, 5, 5);
    std::vector<HWND> destroyed;
    // The destruction observer is told only once, for the window that DestroyWindow was called on,
    // not for its children.
    const int observer = AddDestructionObserver([&](HWND w) { destroyed.push_back(w); });
    Watch({WM_DESTROY, WM_NCDESTROY});
    DestroyWindow(top);
    RemoveObserver(observer);

    std::vector<std::pair<HWND, UINT>> order;
    for (auto& m : Log()) order.emplace_back(m.window, m.message);
    // WM_DESTROY goes from parent to child, and WM_NCDESTROY comes back from child to parent.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{top, WM_DESTROY},
                                                          {child, WM_DESTROY},
                                                          {grandchild, WM_DESTROY},
                                                          {grandchild, WM_NCDESTROY},
                                                          {child, WM_NCDESTROY},
                                                          {top, WM_NCDESTROY}}));
    EXPECT_EQ(destroyed, std::vector<HWND>{top});
    EXPECT_FALSE(IsWindow(child));
    // A message sent to a destroyed handle reaches nothing and gives 0.
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
}

TEST_F(WindowTest, WindowDataRoundTrips) {
    const HWND top = TopLevel(0, 0, 50, 50);
    const HWND child = Child(top, 5, 6, 20, 10, 77);
    EXPECT_EQ(ClassNameOf(child), "TWindowTest");
    char name[6];
    // A 6-byte buffer holds five characters and the terminator; the count returned leaves out the
    // terminator.
    EXPECT_EQ(GetClassName(child, name, sizeof(name)), 5);
    EXPECT_STREQ(name, "TWind");
    EXPECT_EQ(GetDlgCtrlID(child), 77);
    EXPECT_EQ(GetDlgItem(top, 77), child);
    // For a child, GWLP_HWNDPARENT reads back the parent.
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_HWNDPARENT), LONG_PTR(top));
    SetWindowLongPtr(child, GWLP_USERDATA, 12345);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_USERDATA), 12345);
    SetWindowLongPtr(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongPtr(child, GWL_EXSTYLE), LONG_PTR(WS_EX_CLIENTEDGE));

    SetWindowText(child, "确实要退出本系统吗？");
    EXPECT_EQ(WindowTextOf(child), "确实要退出本系统吗？");
    WCHAR wide[64];
    // The ten double-byte characters are ten UTF-16 units.
    EXPECT_EQ(GetWindowTextW(child, wide, 64), 10);
    char cut[4];
    // Four bytes leave room for three after the terminator. With two-byte characters only one
    // fits, so 2 is returned.
    EXPECT_EQ(GetWindowText(child, cut, sizeof(cut)), 2);  // never half a character
    SetWindowTextW(top, u"维修");
    EXPECT_EQ(WindowTextOf(top), "维修");

    const ATOM atom = GlobalAddAtom("ControlOfs0040000000000A8C");
    // A pointer whose value is the atom names the property by atom, not by string.
    EXPECT_TRUE(SetProp(child, reinterpret_cast<const char*>(std::uintptr_t(atom)), 99));
    EXPECT_EQ(GetProp(child, "ControlOfs0040000000000A8C"), 0u);  // atoms and names are separate
    EXPECT_TRUE(SetProp(child, "Name", 5));
    // Property names are matched without regard to case.
    EXPECT_EQ(GetProp(child, "NAME"), 5u);
    // RemoveProp returns the value it removes.
    EXPECT_EQ(RemoveProp(child, "Name"), 5u);
    EXPECT_EQ(GetProp(child, "Name"), 0u);
    EXPECT_EQ(GetProp(child, reinterpret_cast<const char*>(std::uintptr_t(atom))), 99u);

    const UINT registered = RegisterWindowMessage("SkinRefresh");
    // Registered messages are numbered from 0xC000 up.
    EXPECT_GE(registered, 0xC000u);
    // The same name in another case gives the same number; the next check shows that folding
    // touches ASCII letters only, not the trail byte of a double-byte character.
    EXPECT_EQ(RegisterWindowMessage("skinrefresh"), registered);
    // 時 (95 72) and 昍 (95 52) differ in the case of a letter's code only.
    EXPECT_NE(RegisterWindowMessage("刷新時"), RegisterWindowMessage("刷新昍"));
}

TEST_F(WindowTest, GeometryAndTree) {
    const HWND top = TopLevel(100, 50, 200, 150);
    const HWND a = Child(top, 10, 10, 50, 50, 1);
    const HWND b = Child(top, 30, 30, 50, 50, 2);
    RECT r;
    GetWindowRect(b, &r);
    // The numbers show that the top window's client area starts at its window corner, so b at
    // 30,30 lands at 130,80 and is 50x50.
    EXPECT_EQ(r, Rect(130, 80, 180, 130));
    POINT p{1, 2};
    ClientToScreen(b, &p);
    EXPECT_EQ(p, Point(131, 82));
    POINT pts[1] = {{0, 0}};
    // b's client origin in a's coordinates is 30 - 10 = 20 on each axis.
    MapWindowPoints(b, a, pts, 1);
    EXPECT_EQ(pts[0], Point(20, 20));

    // New children go to the bottom; the first one stays on top.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // 145,95 is 45,45 in top's client area, inside both a (10..60) and b (30..80); a wins because
    // it is first in Z order.
    EXPECT_EQ(WindowFromPoint(Point(145, 95)), a);
    // Raising b puts it above a, so the same point now finds b.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(top), b);
    EXPECT_EQ(WindowFromPoint(Point(145, 95)), b);
    EXPECT_EQ(ChildWindowFromPoint(top, Point(15, 15)), a);
    // ChildWindowFromPoint takes the parent's client coordinates; 150,120 lies in no child, so it
    // returns the parent itself.
    EXPECT_EQ(ChildWindowFromPoint(top, Point(150, 120)), top);

    EXPECT_EQ(GetAncestor(b, GA_ROOT), top);
    EXPECT_EQ(GetParent(b), top);
    EXPECT_TRUE(IsChild(top, b));
    int count = 0;
    // The callback counts each window enumerated and answers TRUE to keep going.
    EnumChildWindows(top, [&](HWND, LPARAM) { return ++count, TRUE; }, 0);
    EXPECT_EQ(count, 2);

    Watch({WM_MOVE, WM_SIZE});
    // WM_MOVE carries the new client position and WM_SIZE the client size, both packed into
    // lParam.
    MoveWindow(a, 1, 2, 30, 40, TRUE);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(1, 2));
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(30, 40));
    GetClientRect(a, &r);
    EXPECT_EQ(r, Rect(0, 0, 30, 40));

    const HWND floating = Keep(CreateWindowEx(0, className, "", WS_CHILD, 0, 0, 10, 10, b, 0, 0, nullptr));
    SetParent(floating, 0);
    // Removing the parent reparents the window to the desktop.
    EXPECT_EQ(GetAncestor(floating, GA_PARENT), GetDesktopWindow());

    EnableWindow(a, FALSE);
    EXPECT_FALSE(IsWindowEnabled(a));
    ShowWindow(b, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(b));
    // 115,65 is 15,15 in top's client area, inside a only; b is hidden and starts at 30.
    EXPECT_EQ(WindowFromPoint(Point(115, 65)), top);  // a disabled child gives way to its parent

    SetWindowRgn(top, CreateEllipticRgn(0, 0, 200, 150), FALSE);
    // 101,51 is 1,1 in the window, in the corner that lies outside the ellipse, so no window is
    // found.
    EXPECT_EQ(WindowFromPoint(Point(101, 51)), 0u);  // outside the ellipse
    WINDOWPLACEMENT placement;
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    GetWindowPlacement(top, &placement);
    EXPECT_EQ(placement.showCmd, UINT(SW_SHOWMAXIMIZED));
    // The normal position keeps the 200x150 rectangle from before maximizing, and restoring brings
    // it back.
    EXPECT_EQ(placement.rcNormalPosition, Rect(100, 50, 300, 200));
    ShowWindow(top, SW_RESTORE);
    GetWindowRect(top, &r);
    EXPECT_EQ(r, Rect(100, 50, 300, 200));
}

TEST_F(WindowTest, AMaximizedChildKeepsItsFrameOutsideItsParentsClientArea) {
    const HWND parent = Keep(CreateWindowEx(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr));
    RECT parentClient;
    GetClientRect(parent, &parentClient);
    struct Case { DWORD style; DWORD exStyle; };
    // Three frames: the full frame of an MDI child, a caption only, and no frame at all.
    for (const Case& c : {Case{WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, WS_EX_MDICHILD | WS_EX_WINDOWEDGE},
                          Case{WS_CHILD | WS_CAPTION, 0}, Case{WS_CHILD, 0}}) {
        const HWND child = Keep(CreateWindowEx(c.exStyle, className, "", c.style, 10, 10, 120, 90, parent, 0, 0, nullptr));
        ShowWindow(child, SW_SHOWMAXIMIZED);
        EXPECT_TRUE(IsZoomed(child));
        RECT client;
        GetClientRect(child, &client);
        EXPECT_EQ(client, parentClient) << std::hex << c.style;
        POINT origin{0, 0};
        MapWindowPoints(child, parent, &origin, 1);
        EXPECT_EQ(origin, Point(0, 0)) << "the client area, not the caption, starts at the parent's corner";
        RECT frame = parentClient;
        // When maximized, the window rectangle is the parent's client area grown by the frame that
        // AdjustWindowRectEx gives for the style, so the frame lies outside the parent's client
        // area.
        AdjustWindowRectEx(&frame, c.style, FALSE, c.exStyle);
        RECT placed;
        GetWindowRect(child, &placed);
        MapWindowPoints(0, parent, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed, frame);
        ShowWindow(child, SW_RESTORE);
        GetWindowRect(child, &placed);
        MapWindowPoints(0, parent, reinterpret_cast<POINT*>(&placed), 2);
        // Restoring brings back the 120x90 rectangle at 10,10 it was created with.
        EXPECT_EQ(placed, Rect(10, 10, 130, 100));
    }
}

TEST_F(WindowTest, UtilityWindowsDeliverToTheirMethod) {
    struct Receiver {
        std::vector<UINT> got;
        void Handle(TMessage& m) { got.push_back(m.Msg); }
    } receiver;
    // AllocateHWnd makes a window whose messages go straight to the bound method.
    const HWND utility = AllocateHWnd(TWndMethod(&receiver, &Receiver::Handle));
    ASSERT_TRUE(IsWindow(utility));
    // Messages sent during creation are dropped, so only the posted message is compared.
    receiver.got.clear();
    PostMessage(utility, WM_USER + 9, 0, 0);
    DispatchQueuedMessages();
    EXPECT_EQ(receiver.got, std::vector<UINT>{WM_USER + 9});
    DeallocateHWnd(utility);
    EXPECT_FALSE(IsWindow(utility));
}

namespace {
// DefWindowProc fills in the default limits first; only the smallest tracking size is then
// changed, to 200x150.
LRESULT LimitedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        DefWindowProc(window, message, wParam, lParam);
        limits->ptMinTrackSize = {200, 150};
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
}  // namespace

TEST_F(WindowTest, SizableWindowsKeepToTheirMinMaxInfo) {
    const HWND top = Keep(CreateWindowEx(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr));
    SetWindowLongPtr(top, GWLP_WNDPROC, LONG_PTR(WNDPROC(&LimitedProcedure)));
    // The 50x50 request on a sizable frame is raised to the 200x150 minimum.
    MoveWindow(top, 0, 0, 50, 50, TRUE);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r, Rect(0, 0, 200, 150));
    const HWND popup = TopLevel(0, 0, 300, 200);  // no frame to size: no limits
    SetWindowLongPtr(popup, GWLP_WNDPROC, LONG_PTR(WNDPROC(&LimitedProcedure)));
    MoveWindow(popup, 0, 0, 50, 50, TRUE);
    GetWindowRect(popup, &r);
    EXPECT_EQ(r, Rect(0, 0, 50, 50));
    // A thin border is no caption: a hint window is as small as its text.
    const HWND bordered = Keep(CreateWindowEx(0, className, "", WS_POPUP | WS_BORDER, 0, 0, 300, 200, 0, 0, 0, nullptr));
    SetWindowLongPtr(bordered, GWLP_WNDPROC, LONG_PTR(WNDPROC(&LimitedProcedure)));
    // A WS_BORDER popup takes the 30x15 size without the minimum applied.
    MoveWindow(bordered, 0, 0, 30, 15, TRUE);
    GetWindowRect(bordered, &r);
    EXPECT_EQ(r, Rect(0, 0, 30, 15));
}

// A right click asks for the context menu where it was released, in screen
// coordinates; unanswered, the request goes up to the parent.
TEST_F(WindowTest, ReleasingTheRightButtonAsksForTheContextMenuUpTheTree) {
    const HWND top = TopLevel(100, 50, 200, 150);
    const HWND child = Child(top, 20, 30, 100, 80);
    Watch({WM_CONTEXTMENU});
    // The right button is pressed and released at 5,6 in the child's client area.
    SimulateClick(child, {5, 6}, VK_RBUTTON);
    DispatchQueuedMessages();
    const std::vector<LoggedMessage> asked = Logged(WM_CONTEXTMENU);
    // Two requests for one click: the child's went unanswered, so the same request went on to the
    // parent.
    ASSERT_EQ(asked.size(), 2u);
    POINT screen{5, 6};
    ClientToScreen(child, &screen);
    for (const LoggedMessage& m : asked) {
        // Both requests name the child in wParam and carry the release point in screen
        // coordinates.
        EXPECT_EQ(HWND(m.wParam), child);
        EXPECT_EQ(GET_X_LPARAM(m.lParam), screen.x);
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), screen.y);
    }
    EXPECT_EQ(asked[0].window, child);
    EXPECT_EQ(asked[1].window, top);
}

// A long day's windows: a few dozen live at a time while thousands are made
// and destroyed one after another. The look-up of windows by handle holds
// no more after 6,000 than after 600, and the handle of every window that
// went names no window, though others now live in its place.
TEST_F(WindowTest, WindowsThatWentLeaveNoEntryAndTheirHandlesNameNone) {
    // Hidden popups, each destroyed once 40 newer ones are alive.
    const auto make = [] { return CreateWindowEx(0, className, "top", WS_POPUP, 0, 0, 20, 20, 0, 0, 0, nullptr); };
    std::deque<HWND> living;
    std::vector<HWND> gone;
    std::size_t entriesEarly = 0;
    for (int made = 1; made <= 6000; ++made) {
        const HWND window = make();
        ASSERT_NE(window, 0u);
        living.push_back(window);
        // Destroying the oldest keeps 40 windows alive at a time.
        if (living.size() > 40) {
            gone.push_back(living.front());
            DestroyWindow(living.front());
            living.pop_front();
        }
        // Taken at 600, once the count of living windows has long been steady at 40.
        if (made == 600) entriesEarly = WindowLookupEntries();
    }
    // The count after 5400 more windows equals the count at 600, so destroyed windows leave no
    // entries behind.
    EXPECT_EQ(WindowLookupEntries(), entriesEarly);
    // A new window never takes a handle value that a destroyed window had, so each old handle
    // names no window.
    for (HWND window : gone) ASSERT_FALSE(IsWindow(window)) << window;
    for (HWND window : living) {
        EXPECT_TRUE(IsWindow(window)) << window;
        DestroyWindow(window);
    }
}
