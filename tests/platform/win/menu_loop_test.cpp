// The menu loop: pop-up menus with owner-drawn items, keyboard and mouse
// navigation, mnemonics, the menu bar entered by F10 and Alt, the system
// menu, the notifications to the owner and the message filters.
#include "tests/platform/win/frame_fixture.h"

namespace {

// Records one WM_DRAWITEM call: the item id, its ODS_ state bits, and the class of the window that
// the drawing DC belongs to.
struct DrawnItem {
    UINT id;
    UINT state;
    AnsiString windowClass;
};

}  // namespace

// Keys are queued with Key before TrackPopupMenu is called, and the menu's modal loop then reads
// them. The handler installed in SetUp answers the owner-draw messages for the whole test.
class MenuLoopTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        measured_.clear();
        drawn_.clear();
        // Measured items get 80×20. Drawn items are filled with COLOR_INFOBK so that the print
        // test can find that colour. Every other message returns nullopt and falls through to the
        // default handling.
        TheHandler() = [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_MEASUREITEM) {
                auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                measured_.push_back(mis->itemID);
                EXPECT_EQ(mis->CtlType, ODT_MENU);
                mis->itemWidth = 80;
                mis->itemHeight = 20;
                return TRUE;
            }
            if (message == WM_DRAWITEM) {
                auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                EXPECT_EQ(dis->CtlType, ODT_MENU);
                // Each drawn item's rectangle is exactly the 20 px height given at measure time.
                EXPECT_EQ(dis->rcItem.bottom - dis->rcItem.top, 20);
                // WindowFromDC shows which window the menu draws into; the first test expects the
                // menu window class "#32768".
                drawn_.push_back({dis->itemID, dis->itemState, ClassNameOf(WindowFromDC(dis->hDC))});
                FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush(COLOR_INFOBK));
                return TRUE;
            }
            return std::nullopt;
        };
    }

    // Two owner-drawn items, a separator and a text item.
    static HMENU OwnerDrawnPopup() {
        const HMENU popup = CreatePopupMenu();
        // Ids 11 and 12 carry item data 110 and 120. Inserting by position at UINT(-1) appends the
        // item.
        for (UINT id : {11u, 12u}) {
            MENUITEMINFO info;
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
            info.fType = MFT_OWNERDRAW;
            info.wID = id;
            info.dwItemData = id * 10;
            InsertMenuItem(popup, UINT(-1), TRUE, &info);
        }
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        // The separator lands at position 2 and text item 13, with mnemonic T, at position 3.
        AppendMenu(popup, MF_STRING, 13, "第三(&T)");
        return popup;
    }

    // An item (30) and a submenu of two items (31, 32).
    static HMENU PopupWithSubmenu(UINT firstFlags) {
        const HMENU popup = CreatePopupMenu();
        const HMENU sub = CreatePopupMenu();
        AppendMenu(sub, MF_STRING, 31, "甲");
        AppendMenu(sub, MF_STRING, 32, "乙");
        // Callers pass MF_GRAYED to grey item 30, or MF_STRING to leave it plain.
        AppendMenu(popup, MF_STRING | firstFlags, 30, "丙");
        AppendMenu(popup, MF_POPUP, UINT_PTR(sub), "更多(&M)");
        return popup;
    }

    // A bar of one menu, 文件, of two items (101, 102).
    static HMENU FileBar(HMENU& file) {
        // Returns the bar and hands back its popup through `file`, so callers can find the popup's
        // items once it shows.
        const HMENU bar = CreateMenu();
        file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 101, "打开(&O)");
        AppendMenu(file, MF_STRING, 102, "关闭(&C)");
        AppendMenu(bar, MF_POPUP, UINT_PTR(file), "文件(&F)");
        return bar;
    }

    // Clicks the bar's first item, `filter` watching the menu loop it opens;
    // the point clicked is returned.
    static POINT ClickFirstBarItem(HWND w, HMENU bar, MessageFilter filter) {
        RECT item;
        // GetMenuItemRect works in screen coordinates, and the click lands 5 px inside the item.
        EXPECT_TRUE(GetMenuItemRect(w, bar, 0, &item));
        // The filter is added before the click so it sees every message of the loop that the click
        // starts. DispatchQueuedMessages runs that loop until it ends, and only then is the filter
        // removed.
        const int id = AddMessageFilter(std::move(filter));
        const POINT p{item.left + 5, item.top + 5};
        Press(p);
        Release(p);
        DispatchQueuedMessages();
        RemoveObserver(id);
        return p;
    }

    HWND Owner(HMENU bar = 0) {
        // The window is activated and its queue emptied so that it is the foreground window and
        // the keys that follow reach it. A `bar` of 0 means no menu.
        const HWND w = Framed(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, bar);
        SetActiveWindow(w);
        DispatchQueuedMessages();
        return w;
    }

    static std::vector<WPARAM> Commands() {
        std::vector<WPARAM> ids;
        // The low word of a WM_COMMAND wParam is the chosen item's id.
        for (auto& m : Logged(WM_COMMAND)) ids.push_back(LOWORD(m.wParam));
        return ids;
    }

    std::vector<UINT> measured_;
    std::vector<DrawnItem> drawn_;
};

TEST_F(MenuLoopTest, OwnerDrawnPopupChosenByKeyboard) {
    const HWND w = Owner();
    const HMENU popup = OwnerDrawnPopup();
    Watch({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND});
    std::vector<std::pair<int, UINT>> filtered;
    // Records each key-down that the filter sees, with its hook code. Returning false leaves the
    // key for the menu to handle.
    const int filter = AddMessageFilter([&](int code, MSG& msg) {
        if (msg.message == WM_KEYDOWN) filtered.push_back({code, UINT(msg.wParam)});
        return false;
    });
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    // Nothing is selected at first, so the first Down highlights 11 and the second 12; Enter
    // chooses 12. With flags 0 the command is posted, and it only shows up after the queue is
    // dispatched.
    EXPECT_TRUE(TrackPopupMenu(popup, 0, 150, 150, 0, w, nullptr));
    RemoveObserver(filter);
    DispatchQueuedMessages();

    EXPECT_EQ(Commands(), std::vector<WPARAM>{12});
    // Only the two owner-drawn items are measured; the separator and text item 13 are not.
    EXPECT_EQ(measured_, (std::vector<UINT>{11, 12}));
    ASSERT_FALSE(drawn_.empty());
    EXPECT_EQ(drawn_.front().windowClass, AnsiString("#32768"));
    const bool selectedDrawn = std::any_of(drawn_.begin(), drawn_.end(),
                                           [](const DrawnItem& d) { return d.id == 12 && (d.state & ODS_SELECTED); });
    EXPECT_TRUE(selectedDrawn);

    const auto ids = LoggedIds();
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(ids.front(), WM_ENTERMENULOOP);
    EXPECT_EQ(ids[1], WM_INITMENUPOPUP);
    // The high word of the WM_INITMENUPOPUP lParam marks the system menu; 0 means an ordinary
    // popup.
    EXPECT_EQ(HIWORD(Logged(WM_INITMENUPOPUP)[0].lParam), 0) << "not the system menu";
    EXPECT_EQ(Logged(WM_UNINITMENUPOPUP).size(), 1u);
    const auto selects = Logged(WM_MENUSELECT);
    ASSERT_GE(selects.size(), 3u);
    EXPECT_EQ(LOWORD(selects[0].wParam), 11);
    EXPECT_EQ(LOWORD(selects[1].wParam), 12);
    EXPECT_EQ(HIWORD(selects.back().wParam), 0xFFFF) << "the closing notice";
    // The command is posted, so it arrives after the menu loop has already ended.
    EXPECT_LT(std::find(ids.begin(), ids.end(), WM_EXITMENULOOP), std::find(ids.begin(), ids.end(), WM_COMMAND));

    ASSERT_EQ(filtered.size(), 3u);
    for (auto& [code, key] : filtered) EXPECT_EQ(code, MSGF_MENU);
    EXPECT_EQ(filtered[2].second, UINT(VK_RETURN));
    DestroyMenu(popup);
}

TEST_F(MenuLoopTest, SeparatorsAreSkippedAndMnemonicsChoose) {
    const HWND w = Owner();
    const HMENU popup = OwnerDrawnPopup();
    Watch({WM_COMMAND});
    Key(VK_UP);
    Key(VK_RETURN);
    // Up with nothing selected wraps round to the last item, 13. TPM_RETURNCMD returns the chosen
    // id instead of posting it.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 13) << "up from nothing: the last item";
    Key('T', "t");
    // The mnemonic T of "第三(&T)" chooses item 13 without Enter.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 13);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_RETURN);
    // The first Up reaches 13 and the second skips the separator at position 2, landing on 12.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 12) << "over the separator";
    Key(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 0);
    DispatchQueuedMessages();
    EXPECT_TRUE(Logged(WM_COMMAND).empty()) << "TPM_RETURNCMD posts nothing";
    DestroyMenu(popup);
}

// The keys the menu acts on are spent on it: the Escape or Enter that
// closes it sends no character to the window under it.
TEST_F(MenuLoopTest, TheKeyThatClosesTheMenuSendsNoCharacterOn) {
    const HWND w = Owner();
    const HMENU popup = OwnerDrawnPopup();
    Watch({WM_CHAR, WM_COMMAND});
    Key(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 0);
    Key(VK_DOWN);
    Key(VK_RETURN);
    // Down from nothing highlights 11. Neither this Enter nor the Escape before it may turn into a
    // WM_CHAR.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 11);
    DispatchQueuedMessages();
    EXPECT_TRUE(Logged(WM_CHAR).empty());
    DestroyMenu(popup);
}

TEST_F(MenuLoopTest, SubmenusOpenFromTheKeyboard) {
    const HWND w = Owner();
    const HMENU popup = PopupWithSubmenu(MF_GRAYED);
    const HMENU sub = GetSubMenu(popup, 1);
    Watch({WM_INITMENUPOPUP});
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_RETURN);
    // Down highlights 30 even though it is greyed, Down moves to the submenu item, Right opens the
    // submenu on 31, Down moves to 32 and Enter chooses it.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 32);
    ASSERT_EQ(Logged(WM_INITMENUPOPUP).size(), 2u);
    EXPECT_EQ(HMENU(Logged(WM_INITMENUPOPUP)[1].wParam), sub);
    // The low word of the lParam is the submenu's position in its parent, 1.
    EXPECT_EQ(LOWORD(Logged(WM_INITMENUPOPUP)[1].lParam), 1) << "its position in the parent";

    Key(VK_DOWN);
    Key(VK_RETURN);
    // Down highlights the greyed 30, and Enter on it closes the menu with 0.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 0) << "a greyed item is not chosen";
    DestroyMenu(popup);
}

TEST_F(MenuLoopTest, ClosingASubmenuFromTheKeyboardReportsItsParentItemAgain) {
    const HWND w = Owner();
    const HMENU popup = PopupWithSubmenu(MF_GRAYED);
    const HMENU sub = GetSubMenu(popup, 1);
    Watch({WM_MENUSELECT});
    // selects[0] is the first Down onto item 30; the comment below traces the rest.
    for (int key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}) Key(key);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 0);
    std::vector<std::pair<WPARAM, HMENU>> selects;
    for (const auto& m : Logged(WM_MENUSELECT)) selects.push_back({m.wParam, HMENU(m.lParam)});
    // An item that opens a submenu reports its position, 1, in the low word instead of an id, with
    // the highlight and popup flags in the high word.
    const WPARAM parentItem = MAKEWPARAM(1, MF_HILITE | MF_POPUP);
    // Down, Down, Right (the sub-menu's first item), Left (the parent item
    // again), Right, Esc (the parent item again), Esc (the closing notice).
    ASSERT_EQ(selects.size(), 7u);
    EXPECT_EQ(selects[1], std::make_pair(parentItem, popup));
    EXPECT_EQ(selects[2].second, sub);
    EXPECT_EQ(selects[3], std::make_pair(parentItem, popup));
    EXPECT_EQ(selects[4].second, sub);
    EXPECT_EQ(selects[5], std::make_pair(parentItem, popup));
    EXPECT_EQ(HIWORD(selects[6].first), 0xFFFF);
    DestroyMenu(popup);
}

TEST_F(MenuLoopTest, MenuBarByF10AltAndMnemonics) {
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu(), edit = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "打开(&O)");
    AppendMenu(edit, MF_STRING, 201, "复制(&C)");
    AppendMenu(edit, MF_STRING, 202, "粘贴(&P)");
    AppendMenu(bar, MF_POPUP, UINT_PTR(file), "文件(&F)");
    AppendMenu(bar, MF_POPUP, UINT_PTR(edit), "编辑(&E)");
    Owner(bar);
    Watch({WM_COMMAND, WM_ENTERMENULOOP});

    // F10 highlights 文件 on the bar and Right moves to 编辑. The first Down opens 编辑's menu on 201
    // and the second Down moves to 202.
    Key(VK_F10);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    DispatchQueuedMessages();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{202});
    ASSERT_EQ(Logged(WM_ENTERMENULOOP).size(), 1u);
    // wParam FALSE marks a loop entered from the menu bar, not one started by TrackPopupMenu.
    EXPECT_EQ(Logged(WM_ENTERMENULOOP)[0].wParam, WPARAM(FALSE)) << "a menu-bar loop";

    Log().clear();
    // E is pressed while Alt is held, so the menu is opened by the mnemonic of 编辑(&E) instead of
    // being reached through the plain Alt release.
    ws::InputKey(VK_MENU, true, "");
    ws::InputKey('E', true, "e");
    ws::InputKey('E', false, "");
    ws::InputKey(VK_MENU, false, "");
    Key('C', "c");
    DispatchQueuedMessages();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{201}) << "Alt+E opens the menu, C chooses";

    Log().clear();
    // Alt pressed and released alone highlights 文件. The first Enter opens its menu and the second
    // chooses 101.
    Key(VK_MENU);
    Key(VK_RETURN);
    Key(VK_RETURN);
    DispatchQueuedMessages();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{101}) << "Alt alone selects the bar";

    // A window that takes Alt+Down itself (a drop-down list) keeps Alt's
    // release from opening the menu.
    Log().clear();
    // Returning 0 for Alt+Down consumes the key-down. The test then expects the later Alt release
    // to start no menu loop.
    TheHandler() = [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSKEYDOWN && wParam == VK_DOWN) return 0;
        return std::nullopt;
    };
    ws::InputKey(VK_MENU, true, "");
    ws::InputKey(VK_DOWN, true, "");
    ws::InputKey(VK_DOWN, false, "");
    ws::InputKey(VK_MENU, false, "");
    DispatchQueuedMessages();
    EXPECT_TRUE(Logged(WM_ENTERMENULOOP).empty());
}

TEST_F(MenuLoopTest, SystemMenuByAltSpaceSendsSystemCommands) {
    const HWND w = Owner();
    Watch({WM_INITMENUPOPUP, WM_SYSCOMMAND});
    // Alt+Space opens the system menu, and C then chooses its item that sends SC_CLOSE.
    ws::InputKey(VK_MENU, true, "");
    ws::InputKey(VK_SPACE, true, " ");
    ws::InputKey(VK_SPACE, false, "");
    ws::InputKey(VK_MENU, false, "");
    Key('C', "c");
    DispatchQueuedMessages();
    ASSERT_FALSE(Logged(WM_INITMENUPOPUP).empty());
    EXPECT_EQ(HIWORD(Logged(WM_INITMENUPOPUP)[0].lParam), 1) << "flagged as the system menu";
    const auto commands = Logged(WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    // The low four bits of a system-command wParam are masked off before comparing.
    EXPECT_EQ(commands.back().wParam & 0xFFF0, SC_CLOSE);
    // Default handling of SC_CLOSE has destroyed the window.
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(MenuLoopTest, MouseOpensTheBarAndChoosesAnItem) {
    HMENU file;
    const HMENU bar = FileBar(file);
    const HWND w = Owner(bar);
    Watch({WM_COMMAND});
    bool clicked = false;
    const POINT p = ClickFirstBarItem(w, bar, [&](int, MSG&) {
        RECT r;
        // Once the pop-up shows, click its second item.
        if (!clicked && GetMenuItemRect(w, file, 1, &r)) {
            clicked = true;
            const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            MoveTo(p);
            Press(p);
            Release(p);
        }
        return false;
    });
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{102});

    // A press outside every menu dismisses it.
    Log().clear();
    // Pressing the bar item again reopens the menu. The press at client point (280, 180), outside
    // every menu, then closes it with no command and releases the capture.
    Press(p);
    Release(p);
    const POINT outside = At(w, 280, 180);
    Press(outside);
    Release(outside);
    DispatchQueuedMessages();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetCapture(), HWND(0));
}

// A menu left open while another program took the foreground would take
// the keys typed on the way back (and Enter would choose its item): losing
// the foreground closes it, as a press outside does.
TEST_F(MenuLoopTest, LosingTheForegroundClosesTheMenu) {
    HMENU file;
    const HMENU bar = FileBar(file);
    const HWND w = Owner(bar);
    Watch({WM_COMMAND});
    ASSERT_EQ(GetForegroundWindow(), w);
    bool left = false, stillOpen = false;
    ClickFirstBarItem(w, bar, [&](int code, MSG& m) {
        RECT r;
        // Only messages taken inside the menu loop are looked at.
        if (code != MSGF_MENU) return false;
        if (!left && GetMenuItemRect(w, file, 0, &r)) {
            left = true;
            // The first time the popup shows, the program is made to lose the foreground. A
            // WM_NULL is posted so the loop has a message to take if it is still running.
            ApplicationActivated(false);
            PostMessage(w, WM_NULL, 0, 0);
        } else if (left && !stillOpen && m.message != WM_MENUSELECT) {
            // A message the loop took after the program left: it was still open.
            stillOpen = true;
            // EndMenu stops the loop so that a failure here cannot hang the test.
            EndMenu();
        }
        return false;
    });
    // Gives the foreground back so that later tests start active.
    ApplicationActivated(true);
    EXPECT_TRUE(left);
    EXPECT_FALSE(stillOpen) << "the menu went on taking messages in the background";
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuLoopTest, HoveredSubmenuOpensAfterTheDelayAndEndMenuCloses) {
    const HWND w = Owner();
    const HMENU popup = PopupWithSubmenu(MF_STRING);
    const HMENU sub = GetSubMenu(popup, 1);
    Watch({WM_INITMENUPOPUP});
    bool hovered = false, opened = false;
    const int filter = AddMessageFilter([&](int, MSG&) {
        RECT r;
        if (!hovered && GetMenuItemRect(w, popup, 1, &r)) {
            hovered = true;
            // Moves the pointer onto the submenu item once the popup shows. Later passes wait for
            // the submenu's first item to get a rectangle, which happens only once it has opened
            // by itself.
            MoveTo({r.left + 5, r.top + 5});
        } else if (hovered && !opened && GetMenuItemRect(w, sub, 0, &r)) {
            opened = true;
            EndMenu();
        }
        return false;
    });
    // Starts with the pointer away from the popup, so only the later move can hover the item.
    MoveTo(At(w, 150, 100));
    SetTimer(w, 78, 30);  // keeps the filter looking
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 150, 150, 0, w, nullptr), 0);
    KillTimer(w, 78);
    RemoveObserver(filter);
    EXPECT_TRUE(opened) << "the submenu opened by itself";
    // One WM_INITMENUPOPUP is for the popup and one for the submenu that opened on hover.
    EXPECT_EQ(Logged(WM_INITMENUPOPUP).size(), 2u);
    EXPECT_FALSE(EndMenu()) << "no menu is running now";
    DestroyMenu(popup);
}

TEST_F(MenuLoopTest, FiltersSeeEverySelectionNoticeEvenWithoutNotifications) {
    const HWND w = Owner();
    const HMENU popup = OwnerDrawnPopup();
    Watch({WM_MENUSELECT});
    std::vector<WPARAM> notices;
    HWND menuWindow = 0;
    // Catches the menu window as it is created so the filter can print it.
    const int creation = AddCreationObserver([&](const WindowCreation& created) {
        if (ClassNameOf(created.window) == "#32768") menuWindow = created.window;
    });
    COLORREF printed = CLR_INVALID;
    const int filter = AddMessageFilter([&](int code, MSG& msg) {
        if (code == MSGF_MENU && msg.message == WM_MENUSELECT) notices.push_back(msg.wParam);
        // On the first selection notice, prints the menu window into a memory bitmap the size of
        // its window rectangle. It then reads the pixel 5 px inside the client origin, measured
        // from the window's top-left corner, which lands on the first item.
        if (code == MSGF_MENU && msg.message == WM_MENUSELECT && printed == CLR_INVALID && IsWindow(menuWindow)) {
            // The menu window prints its items into a window-sized image.
            RECT r;
            GetWindowRect(menuWindow, &r);
            const HDC screen = GetDC(0);
            const HDC dc = CreateCompatibleDC(screen);
            const HBITMAP image = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
            ReleaseDC(0, screen);
            const HGDIOBJ old = SelectObject(dc, image);
            SendMessage(menuWindow, WM_PRINT, WPARAM(dc), PRF_CLIENT);
            POINT client{0, 0};
            ClientToScreen(menuWindow, &client);
            printed = GetPixel(dc, client.x - r.left + 5, client.y - r.top + 5);
            SelectObject(dc, old);
            DeleteObject(image);
            DeleteDC(dc);
        }
        return false;
    });
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    // TPM_NONOTIFY keeps WM_MENUSELECT away from the owner, but the filter still sees each notice.
    // Down selects 11 and Escape sends the closing notice.
    TrackPopupMenu(popup, TPM_NONOTIFY, 150, 150, 0, w, nullptr);
    RemoveObserver(filter);
    RemoveObserver(creation);
    EXPECT_TRUE(Logged(WM_MENUSELECT).empty()) << "the owner is not told";
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(LOWORD(notices.front()), 11);
    EXPECT_EQ(HIWORD(notices.back()), 0xFFFF);
    // The first item is 11, and the owner fills it with COLOR_INFOBK, so the printed pixel must be
    // that colour.
    EXPECT_EQ(printed, GetSysColor(COLOR_INFOBK)) << "the owner drew the first item into the print";
    DestroyMenu(popup);
}

TEST_F(MenuLoopTest, TheNonClientRegionOfTheWholeWindowClipsNothing) {
    const HWND w = Owner();
    // HRGN(1) is the value WM_NCPAINT uses for the whole window. Intersecting with it must leave
    // the clip box equal to the full window rectangle.
    const HDC dc = GetDCEx(w, HRGN(1), DCX_WINDOW | DCX_INTERSECTRGN | DCX_USESTYLE);
    ASSERT_NE(dc, 0u);
    RECT clip;
    GetClipBox(dc, &clip);
    RECT window;
    GetWindowRect(w, &window);
    EXPECT_EQ(clip.right - clip.left, window.right - window.left);
    EXPECT_EQ(clip.bottom - clip.top, window.bottom - window.top);
    ReleaseDC(w, dc);
}

// A menu opened under the pointer by a press: releasing that press where it
// was pressed chooses nothing; releasing it after a move chooses the item.
TEST_F(MenuLoopTest, TheReleaseOfThePressThatOpenedTheMenuChoosesOnlyAfterAMove) {
    const HWND w = Owner();
    const HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 41, "甲");
    AppendMenu(popup, MF_STRING, 42, "乙");
    std::vector<UINT> chosen;
    TheHandler() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_LBUTTONDOWN) return std::nullopt;
        POINT at;
        GetCursorPos(&at);
        // The popup opens 4 px up and to the left of the pointer, so the pointer starts over item
        // 41.
        chosen.push_back(UINT(TrackPopupMenu(popup, TPM_RETURNCMD, at.x - 4, at.y - 4, 0, w, nullptr)));
        return 0;
    };
    const POINT p = At(w, 60, 60);
    MoveTo(p);
    Press(p);
    // Releasing at the press point chooses nothing, so the menu stays open until the Escape, and 0
    // is recorded.
    Release(p);
    Key(VK_ESCAPE);
    DispatchQueuedMessages();
    const POINT q = At(w, 150, 100);  // far enough not to make a double click
    MoveTo(q);
    Press(q);
    // A 2×1 px move between press and release is enough for the release to choose 41.
    MoveTo(POINT{q.x + 2, q.y + 1});
    Release(POINT{q.x + 2, q.y + 1});
    DispatchQueuedMessages();
    EXPECT_EQ(chosen, (std::vector<UINT>{0, 41}));
    DestroyMenu(popup);
}
