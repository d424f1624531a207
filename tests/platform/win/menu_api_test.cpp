// Menu objects: handles, items and their information, states, submenus,
// removal and destruction, and the system menu.
#include "tests/platform/win/frame_fixture.h"
#include "platform/gdi/handles.h"

namespace {

// Builds a bar whose one popup item opens `file`. In `file`, position 0 is item 101, position 1
// opens `recent` (which holds 201), position 2 is a separator and position 3 is item 102, checked
// and greyed. The tests count positions against this layout.
struct MenuFixture : ::testing::Test {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    void SetUp() override {
        AppendMenu(recent, MF_STRING, 201, "a.txt");
        AppendMenu(file, MF_STRING, 101, "打开(&O)\tCtrl+O");
        AppendMenu(file, MF_POPUP, UINT_PTR(recent), "最近(&R)");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING | MF_CHECKED | MF_GRAYED, 102, "只读");
        AppendMenu(bar, MF_POPUP, UINT_PTR(file), "文件(&F)");
    }
    // Only `bar` is destroyed here. DestroyingAMenuDestroysItsSubmenus expects destroying a menu
    // to destroy its submenus, so `file` and `recent` are meant to go with it.
    void TearDown() override { DestroyMenu(bar); }
};

}  // namespace

TEST_F(MenuFixture, HandlesAreMenuIdsAndItemsAreFoundBySearch) {
    EXPECT_EQ(KindOfHandle(bar), HandleKind::Menu);
    EXPECT_TRUE(IsMenu(file));
    // The separator and the submenu item both count, which gives four.
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_EQ(GetMenuItemID(file, 1), UINT(-1)) << "a submenu has no id";
    EXPECT_EQ(GetSubMenu(file, 1), recent);
    char text[80];
    // A search by command that starts at `bar` goes down through `file` into `recent` to find 201.
    // The return value is the number of characters copied, 5 for "a.txt".
    EXPECT_EQ(GetMenuString(bar, 201, text, sizeof(text), MF_BYCOMMAND), 5) << "found inside the submenus";
    EXPECT_STREQ(text, "a.txt");
    // A 4-byte buffer holds 3 bytes plus the terminator. Each character of "打开" takes two bytes
    // here, so the second character would be split, and only its first 2 bytes are copied.
    EXPECT_EQ(GetMenuString(file, 0, text, 4, MF_BYPOSITION), 2) << "never half a character";
    EXPECT_EQ(AnsiString(text), AnsiString("打"));
    const UINT state = GetMenuState(file, 102, MF_BYCOMMAND);
    EXPECT_TRUE(state & MF_CHECKED);
    EXPECT_TRUE(state & MF_GRAYED);
    // For an item that opens a submenu, the high byte of the state holds that submenu's item
    // count. `recent` has one item, so the state is MF_POPUP plus 1 << 8.
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_POPUP | (1u << 8)));
    EXPECT_EQ(GetMenuState(file, 999, MF_BYCOMMAND), UINT(-1));
}

TEST_F(MenuFixture, ChecksStatesAndRadioMarks) {
    // CheckMenuItem returns the check state the item had before, not the one just set.
    EXPECT_EQ(CheckMenuItem(file, 101, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(file, 101, MF_UNCHECKED), DWORD(MF_CHECKED));
    // EnableMenuItem likewise returns the previous state, and 102 started out greyed.
    EXPECT_EQ(EnableMenuItem(file, 102, MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_FALSE(GetMenuState(file, 102, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(file, 999, MF_CHECKED), DWORD(-1));

    const HMENU view = CreatePopupMenu();
    for (UINT id = 301; id <= 303; ++id) AppendMenu(view, MF_STRING, id, "x");
    // The radio check covers ids 301 to 303 by command. It checks 302 with a radio mark and clears
    // the other two, as the next lines read back.
    EXPECT_TRUE(CheckMenuRadioItem(view, 301, 303, 302, MF_BYCOMMAND));
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    GetMenuItemInfo(view, 302, FALSE, &info);
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    EXPECT_FALSE(GetMenuState(view, 301, MF_BYCOMMAND) & MF_CHECKED);
    // FALSE means by command, so the default item is set and read back as the id 303 rather than
    // as a position.
    EXPECT_TRUE(SetMenuDefaultItem(view, 303, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(view, FALSE, 0), 303u);
    DestroyMenu(view);
}

TEST_F(MenuFixture, ItemInformationReadsAndWritesEveryField) {
    MENUITEMINFO in;
    in.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STATE;
    in.fType = MFT_OWNERDRAW;
    in.wID = 150;
    in.dwItemData = 0xABCD;
    in.fState = MFS_DEFAULT;
    // Inserting by position at 0 pushes every existing item down one place, so 101 now sits at
    // position 1 and the submenu at position 2.
    ASSERT_TRUE(InsertMenuItem(file, 0, TRUE, &in));
    MENUITEMINFO out;
    // MIIM_SUBMENU is also requested so that hSubMenu is read back and shown to be 0 for a plain
    // item.
    out.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STATE | MIIM_SUBMENU;
    ASSERT_TRUE(GetMenuItemInfo(file, 0, TRUE, &out));
    EXPECT_EQ(out.fType, MFT_OWNERDRAW);
    EXPECT_EQ(out.wID, 150u);
    EXPECT_EQ(out.dwItemData, 0xABCDu);
    EXPECT_EQ(out.fState, MFS_DEFAULT);
    EXPECT_EQ(out.hSubMenu, HMENU(0));

    // Text through MIIM_STRING, and its length with no buffer.
    MENUITEMINFO text;
    text.fMask = MIIM_STRING;
    char name[] = "保存(&S)";
    text.dwTypeData = name;
    ASSERT_TRUE(SetMenuItemInfo(file, 101, FALSE, &text));
    MENUITEMINFO length;
    length.fMask = MIIM_STRING;
    GetMenuItemInfo(file, 101, FALSE, &length);
    // cch is compared with the byte length of the ANSI text, so each double-byte character counts
    // as two.
    EXPECT_EQ(length.cch, UINT(AnsiString("保存(&S)").size()));

    // The submenu of an item, added by position.
    MENUITEMINFO sub;
    sub.fMask = MIIM_SUBMENU;
    const HMENU more = CreatePopupMenu();
    sub.hSubMenu = more;
    // Item 150 is the one inserted at position 0, so attaching `more` to it by command is seen by
    // GetSubMenu at position 0.
    ASSERT_TRUE(SetMenuItemInfo(file, 150, FALSE, &sub));
    EXPECT_EQ(GetSubMenu(file, 0), more);
    // `file` now has five items, so position 40 is past the end and the call fails.
    EXPECT_FALSE(GetMenuItemInfo(file, 40, TRUE, &out));
}

TEST_F(MenuFixture, RemoveKeepsTheSubmenuAndDeleteDestroysIt) {
    // Position 1 is the item that opens `recent`. RemoveMenu only detaches it, so the handle stays
    // valid.
    ASSERT_TRUE(RemoveMenu(file, 1, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    EXPECT_EQ(GetMenuItemCount(file), 3);
    ASSERT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(recent), "最近"));
    // DeleteMenu, unlike RemoveMenu, destroys the submenu of the item it deletes.
    ASSERT_TRUE(DeleteMenu(file, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(recent));
    // After those two steps 101 is back at position 0. ModifyMenu changes both its id, to 105, and
    // its text.
    ASSERT_TRUE(ModifyMenu(file, 101, MF_BYCOMMAND | MF_STRING, 105, "关闭"));
    EXPECT_EQ(GetMenuItemID(file, 0), 105u);
    // Inserting by command places the new item before the item that has that id, not after it.
    ASSERT_TRUE(InsertMenu(file, 105, MF_BYCOMMAND | MF_STRING, 104, "前"));
    EXPECT_EQ(GetMenuItemID(file, 0), 104u) << "inserted before the item named by id";
    EXPECT_FALSE(DeleteMenu(file, 999, MF_BYCOMMAND));
}

TEST_F(MenuFixture, DestroyingAMenuDestroysItsSubmenus) {
    const HMENU own = CreateMenu();
    const HMENU sub = CreatePopupMenu();
    AppendMenu(own, MF_POPUP, UINT_PTR(sub), "x");
    ASSERT_TRUE(DestroyMenu(own));
    EXPECT_FALSE(IsMenu(sub));
    // The handle is no longer valid once destroyed, so a second destroy fails and the item count
    // reads -1.
    EXPECT_FALSE(DestroyMenu(own)) << "a stale handle is refused";
    EXPECT_EQ(GetMenuItemCount(own), -1);
}

class MenuBarTest : public FrameTest {};

TEST_F(MenuBarTest, MenuBarAndSystemMenuOfAWindow) {
    const HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "文件(&F)");
    AppendMenu(bar, MF_STRING, 2, "编辑(&E)");
    const HWND w = Framed(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    RECT without;
    GetClientRect(w, &without);
    ASSERT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(GetMenu(w), bar);
    RECT with;
    GetClientRect(w, &with);
    // Attaching a bar shortens the client area by one menu row, SM_CYMENU.
    EXPECT_EQ(with.bottom, without.bottom - GetSystemMetrics(SM_CYMENU));

    RECT item;
    ASSERT_TRUE(GetMenuItemRect(w, bar, 1, &item));
    RECT window = WindowRectOf(w);
    // The bar's first row sits just below the caption, offset from the window top by the frame
    // metric plus the caption height.
    EXPECT_EQ(item.top, window.top + GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CYCAPTION));
    // Points are in screen coordinates. A point 2 px inside item 1 hits it, and a point near the
    // right edge, past both items, hits nothing (-1).
    EXPECT_EQ(MenuItemFromPoint(w, bar, POINT{item.left + 2, item.top + 2}), 1);
    EXPECT_EQ(MenuItemFromPoint(w, bar, POINT{window.right - 10, item.top + 2}), -1);

    // Many items wrap to a second row and the client area shrinks again.
    for (int i = 0; i < 12; ++i) AppendMenu(bar, MF_STRING, UINT_PTR(10 + i), "工具栏");
    // Twelve more items cannot fit in a 300 px wide bar. DrawMenuBar lays the bar out again, and
    // the bar wraps onto at least a second row.
    DrawMenuBar(w);
    GetClientRect(w, &with);
    EXPECT_LE(with.bottom, without.bottom - 2 * GetSystemMetrics(SM_CYMENU));

    // FALSE returns the window's own copy of the system menu, and later calls return the same
    // handle.
    const HMENU system = GetSystemMenu(w, FALSE);
    ASSERT_TRUE(IsMenu(system));
    EXPECT_EQ(GetSystemMenu(w, FALSE), system) << "one copy per window";
    EXPECT_EQ(GetMenuItemID(system, GetMenuItemCount(system) - 1), UINT(SC_CLOSE));
    EXPECT_EQ(GetMenuDefaultItem(system, FALSE, 0), UINT(SC_CLOSE));
    // TRUE resets the window to the default system menu and returns null; the copy made earlier is
    // destroyed.
    EXPECT_EQ(GetSystemMenu(w, TRUE), HMENU(0));
    EXPECT_FALSE(IsMenu(system));
    // The bar is detached before it is destroyed so the window keeps no handle to a destroyed
    // menu.
    SetMenu(w, 0);
    DestroyMenu(bar);
}

// Only a window with WS_SYSMENU has a window menu: a caption without border
// icons offers none. One made with it keeps it while others draw its
// caption without the style.
TEST_F(MenuBarTest, OnlyAWindowMadeWithTheSystemMenuStyleHasAWindowMenu) {
    // WS_CAPTION alone does not include WS_SYSMENU.
    const HWND bare = Framed(WS_CAPTION, 100, 100, 300, 200);
    EXPECT_EQ(GetSystemMenu(bare, FALSE), HMENU(0));
    const HWND with = Framed(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    // Clearing WS_SYSMENU after creation does not take away the system menu.
    SetWindowLongPtr(with, GWL_STYLE, GetWindowLongPtr(with, GWL_STYLE) & ~LONG_PTR(WS_SYSMENU));
    EXPECT_TRUE(IsMenu(GetSystemMenu(with, FALSE)));
}
