// Menu objects and the menu API: creation and destruction, items and their
// information, checks and states, the menu bar of a window and its system
// menu.
#include <algorithm>

#include "platform/rtl/codepage.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/programlong.h"
#include "platform/win/menu_internal.h"
#include "platform/win/testseams.h"

namespace ws {
namespace {

// Keeps every menu in one program-wide handle table and implements the Win32-style menu calls over
// it. A menu is an ordered list of MenuItem records, addressed either by position or by command
// id. A by-command lookup goes through FindItem, which also searches submenus, so most calls can
// reach an item nested below the menu they were given. MF_ flags and MENUITEMINFO masks are both
// turned into these records, by ApplyFlags and ApplyInfo. A window keeps its bar menu and system
// menu in its frame state; the system menu is built on the first GetSystemMenu, and bar changes
// appear after a frame-changing SetWindowPos.
HandleTable<Menu>& Menus() {
    static ProgramLong<HandleTable<Menu>> table(HandleKind::Menu);
    return *table;
}

// Add hands ownership to the table and reports the stored Menu through kept; a null kept means
// nothing was stored, so the call fails with 0 and ERROR_NOT_ENOUGH_MEMORY. On success the menu
// records its own handle.
HMENU NewMenu(bool popup) {
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    Menu* kept = nullptr;
    const HMENU handle = Menus().Add(std::move(menu), &kept);
    if (!kept) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    kept->handle = handle;
    return handle;
}

// The classic MF_ flags translated to an item's type and state.
void ApplyFlags(MenuItem& item, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
    // Every call starts from a fresh type, state, submenu, bitmap and text, so ModifyMenu replaces
    // these rather than merging with them; data and the check bitmaps are left as they were.
    item.type = flags & (MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_RIGHTJUSTIFY);
    item.state = flags & (MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT | MFS_HILITE);
    item.submenu = 0;
    item.bitmap = 0;
    item.text.clear();
    // An item that opens a submenu is known by the submenu's handle, in
    // the owner-draw records too.
    item.id = UINT(idOrSubmenu);
    if (flags & MF_POPUP) item.submenu = HMENU(idOrSubmenu);
    if (flags & MF_SEPARATOR) {
        // An owner-drawn separator is measured and drawn by its owner.
        item.type |= MFT_SEPARATOR | (flags & MF_OWNERDRAW);
    } else if (flags & MF_OWNERDRAW) {
        item.type |= MFT_OWNERDRAW;
        // For owner-drawn items the text pointer is not text at all: it is kept as the item's data
        // value.
        item.data = ULONG_PTR(text);
    } else if (flags & MF_BITMAP) {
        item.type |= MFT_BITMAP;
        item.bitmap = HBITMAP(reinterpret_cast<std::uintptr_t>(text));
    } else if (text) {
        item.text = text;
    }
}

// Fields are changed only where fMask names them. MIIM_TYPE is the older combined form, and the
// MIIM_STRING and MIIM_BITMAP steps run after it, so they win when both are given.
void ApplyInfo(MenuItem& item, const MENUITEMINFO& info) {
    if (info.fMask & MIIM_TYPE) {
        item.type = info.fType;
        item.text.clear();
        item.bitmap = 0;
        if (info.fType & MFT_BITMAP) item.bitmap = HBITMAP(reinterpret_cast<std::uintptr_t>(info.dwTypeData));
        else if (!(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) && info.dwTypeData) item.text = info.dwTypeData;
    }
    // MIIM_FTYPE changes the type flags but keeps the item's current MFT_BITMAP bit, so a bitmap
    // set through the type is not dropped.
    if (info.fMask & MIIM_FTYPE) item.type = (item.type & MFT_BITMAP) | (info.fType & ~MFT_BITMAP);
    if ((info.fMask & MIIM_STRING)) item.text = info.dwTypeData ? info.dwTypeData : "";
    if (info.fMask & MIIM_BITMAP) item.bitmap = info.hbmpItem;
    if (info.fMask & MIIM_STATE) item.state = info.fState;
    if (info.fMask & MIIM_ID) item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU) item.submenu = info.hSubMenu;
    if (info.fMask & MIIM_CHECKMARKS) item.checked = info.hbmpChecked, item.unchecked = info.hbmpUnchecked;
    if (info.fMask & MIIM_DATA) item.data = info.dwItemData;
}

// Text and bitmap changes of a bar item reach the screen at the next DrawMenuBar.
bool Insert(HMENU menu, UINT position, bool byPosition, MenuItem item) {
    // Unknown menu handles fail. Out of range positions append: by position, a position at or past
    // the count appends, and UINT(-1) is always past the end. By command, the new item goes before
    // the item with that id only if that item sits directly in this menu; an id found only in a
    // submenu, or not found, appends.
    Menu* m = FindMenu(menu);
    if (!m) return false;
    std::size_t at = m->items.size();
    if (byPosition) {
        if (position < m->items.size()) at = position;
    } else if (position != UINT(-1)) {
        int found = -1;
        Menu* holder = nullptr;
        if (FindItem(menu, position, MF_BYCOMMAND, &holder, &found) && holder == m) at = std::size_t(found);
    }
    m->items.insert(m->items.begin() + std::ptrdiff_t(at), std::move(item));
    return true;
}

// holder is the menu that directly contains the item, which may be a submenu of menu, so the erase
// happens there. The submenu handle is read before the erase because found points into the vector
// being changed.
bool Remove(HMENU menu, UINT item, UINT flags, bool destroySubmenu) {
    Menu* holder = nullptr;
    int position = -1;
    MenuItem* found = FindItem(menu, item, flags, &holder, &position);
    if (!found) return false;
    const HMENU submenu = found->submenu;
    holder->items.erase(holder->items.begin() + position);
    if (destroySubmenu && submenu) DestroyMenu(submenu);
    return true;
}

// An MDI child closes with Ctrl+F4 and passes to the next child with
// Ctrl+F6; its system menu says so.
AnsiString SystemText(WPARAM command, bool mdiChild) {
    // Labels are chosen by SC_ command; any command not listed gets the close label.
    switch (command) {
    case SC_RESTORE: return "还原(&R)";
    case SC_MOVE: return "移动(&M)";
    case SC_SIZE: return "大小(&S)";
    case SC_MINIMIZE: return "最小化(&N)";
    case SC_MAXIMIZE: return "最大化(&X)";
    case SC_NEXTWINDOW: return "下一个(&T)\tCtrl+F6";
    default: return mdiChild ? "关闭(&C)\tCtrl+F4" : "关闭(&C)\tAlt+F4";
    }
}

// Items are laid out as restore, move, size, minimize, maximize, a separator and close. An MDI
// child also gets a second separator and the next-window item. Close is the default item, and the
// menu records its owner window.
HMENU NewSystemMenu(HWND window) {
    const bool mdiChild = (GetWindowLong(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
    const HMENU menu = CreatePopupMenu();
    for (WPARAM command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
        AppendMenu(menu, MF_STRING, command, SystemText(command, mdiChild).c_str());
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, SystemText(SC_CLOSE, mdiChild).c_str());
    if (mdiChild) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, SystemText(SC_NEXTWINDOW, mdiChild).c_str());
    }
    SetMenuDefaultItem(menu, UINT(SC_CLOSE), FALSE);
    FindMenu(menu)->systemOwner = window;
    return menu;
}

void Redraw(HWND window) {
    // SWP_FRAMECHANGED with no move, size, z-order or activation change makes the frame, and the
    // bar inside it, be laid out and painted again.
    SetWindowPos(window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Only ASCII letters are changed, so bytes of multibyte characters pass through as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The item's mnemonic character ("&x"), lower-cased; 0 for none.
char MnemonicOf(const MenuItem& item) {
    const AnsiString& t = item.text;
    // AnsiCharSize steps over whole characters, so a trail byte equal to '&' is never read as a
    // marker. Example: "Save && &Exit" skips the "&&" pair and returns 'e'. A lone '&' at the very
    // end has no following character and is ignored.
    for (std::size_t i = 0; i + 1 < t.size(); i += AnsiCharSize(t, i)) {
        if (t[i] != '&') continue;
        if (t[i + 1] == '&') {
            ++i;
            continue;
        }
        return LowerAscii(t[i + 1]);
    }
    return 0;
}

}  // namespace

// A handle of another kind is rejected before the table lookup.
Menu* FindMenu(HMENU menu) { return KindOfHandle(menu) == HandleKind::Menu ? Menus().Find(menu) : nullptr; }

// By position, only the given menu is searched. By command, the search is depth-first: a popup
// item's submenu is searched before the item's own id is compared. So an id found deeper wins over
// a popup item with the same id, which ApplyFlags sets to the submenu handle. holder and position
// describe the menu that directly contains the found item.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags, Menu** holder, int* position) {
    Menu* m = FindMenu(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (holder) *holder = m;
        if (position) *position = int(item);
        return &m->items[item];
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (it.submenu) {
            if (MenuItem* inner = FindItem(it.submenu, item, flags, holder, position)) return inner;
            if (it.id != item) continue;
        } else if (it.id != item) {
            continue;
        }
        if (holder) *holder = m;
        if (position) *position = int(i);
        return &it;
    }
    return nullptr;
}

// True only for handles inside the range of the predefined HBMMENU_ values.
bool IsSpecialBitmap(HBITMAP bitmap) { return bitmap >= HBMMENU_SYSTEM && bitmap <= HBMMENU_POPUP_MINIMIZE; }

// Only separators are skipped; grayed or disabled items still count as selectable.
bool Selectable(const MenuItem& item) { return !(item.type & MFT_SEPARATOR); }

// Searches in a circle, starting just after after, or at 0 when after is negative, and wraps
// around so the item at after is checked last. Example: with 4 items and after 2, the order is 3,
// 0, 1, 2. An empty menu, or no match, gives -1.
int ItemWithMnemonic(const Menu& menu, char key, int after) {
    const char wanted = LowerAscii(key);
    const std::size_t n = menu.items.size();
    const std::size_t first = after < 0 ? 0 : std::size_t(after) + 1;
    for (std::size_t k = 0; k < n; ++k)
        if (const std::size_t i = (first + k) % n; MnemonicOf(menu.items[i]) == wanted) return int(i);
    return -1;
}

// Restore is enabled only when the window is maximized or minimized. Move is enabled unless it is
// maximized. Size needs a thick frame and a normal window. Minimize and maximize need their box
// styles and a window not already in that state.
void UpdateSystemMenu(HWND window, HMENU menu) {
    Window* w = Find(window);
    if (!w) return;
    const bool zoomed = w->style & WS_MAXIMIZE, iconic = w->style & WS_MINIMIZE;
    auto enable = [&](WPARAM command, bool on) { EnableMenuItem(menu, UINT(command), on ? MF_ENABLED : MF_GRAYED); };
    enable(SC_RESTORE, zoomed || iconic);
    enable(SC_MOVE, !zoomed);
    enable(SC_SIZE, (w->style & WS_THICKFRAME) && !zoomed && !iconic);
    enable(SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !iconic);
    enable(SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !zoomed);
}

}  // namespace ws

using namespace ws;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

// Sets the table's last issued id, which the handles given out after this depend on.
void SetLastMenuIdForTesting(std::uint32_t lastId) { ws::Menus().SetLastIdForTesting(lastId); }

BOOL DestroyMenu(HMENU menu) {
    Menu* m = FindMenu(menu);
    if (!m) return FALSE;
    // The item list is copied before the menu leaves the table, because m belongs to the table.
    // Submenus are then destroyed one by one, down the whole tree.
    const auto items = m->items;
    Menus().Remove(menu);
    for (const MenuItem& item : items)
        if (item.submenu) DestroyMenu(item.submenu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
    MenuItem item;
    ApplyFlags(item, flags, idOrSubmenu, text);
    // UINT(-1) by position is past any count, so the item goes at the end.
    return Insert(menu, UINT(-1), true, std::move(item)) ? TRUE : FALSE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
    MenuItem item;
    ApplyFlags(item, flags, idOrSubmenu, text);
    // -1 by command means append, so it is sent down the by-position path.
    if (!(flags & MF_BYPOSITION) && position == UINT(-1)) return Insert(menu, UINT(-1), true, std::move(item));
    return Insert(menu, position, flags & MF_BYPOSITION, std::move(item));
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
    MenuItem* item = FindItem(menu, position, flags);
    if (!item) return FALSE;
    const HMENU oldSubmenu = item->submenu;
    ApplyFlags(*item, flags, idOrSubmenu, text);
    // A submenu that is replaced or removed by the new flags is destroyed, together with its own
    // submenus.
    if (oldSubmenu && oldSubmenu != item->submenu) DestroyMenu(oldSubmenu);
    return TRUE;
}

// RemoveMenu detaches a submenu and leaves it alive for the caller; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) { return Remove(menu, item, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) { return Remove(menu, item, flags, true); }

BOOL InsertMenuItem(HMENU menu, UINT position, BOOL byPosition, const MENUITEMINFO* info) {
    if (!info) return FALSE;
    MenuItem item;
    ApplyInfo(item, *info);
    return Insert(menu, position, byPosition, std::move(item));
}

BOOL GetMenuItemInfo(HMENU menu, UINT position, BOOL byPosition, MENUITEMINFO* info) {
    const MenuItem* item = info ? FindItem(menu, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND) : nullptr;
    if (!item) return FALSE;
    // Text follows the usual two-call pattern. With no buffer, or cch of 0, cch is set to the text
    // length. Otherwise the text is copied and cch becomes what CopyTextToBuffer returns. A bitmap
    // item asked for with MIIM_TYPE instead returns its bitmap handle in dwTypeData.
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = item->type;
    if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
        if (item->type & MFT_BITMAP && (info->fMask & MIIM_TYPE)) {
            info->dwTypeData = reinterpret_cast<char*>(std::uintptr_t(item->bitmap));
        } else if (info->dwTypeData && info->cch > 0) {
            info->cch = UINT(CopyTextToBuffer(item->text, info->dwTypeData, info->cch));
        } else {
            info->cch = UINT(item->text.size());
        }
    }
    if (info->fMask & MIIM_BITMAP) info->hbmpItem = item->bitmap;
    if (info->fMask & MIIM_STATE) info->fState = item->state;
    if (info->fMask & MIIM_ID) info->wID = item->id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = item->submenu;
    if (info->fMask & MIIM_CHECKMARKS) info->hbmpChecked = item->checked, info->hbmpUnchecked = item->unchecked;
    if (info->fMask & MIIM_DATA) info->dwItemData = item->data;
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT position, BOOL byPosition, const MENUITEMINFO* info) {
    MenuItem* item = info ? FindItem(menu, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND) : nullptr;
    if (!item) return FALSE;
    ApplyInfo(*item, *info);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    const Menu* m = FindMenu(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    const Menu* m = FindMenu(menu);
    // UINT(-1) is returned for a bad position and also for any item that opens a submenu.
    if (!m || position < 0 || std::size_t(position) >= m->items.size()) return UINT(-1);
    const MenuItem& item = m->items[std::size_t(position)];
    return item.submenu ? UINT(-1) : item.id;
}

int GetMenuString(HMENU menu, UINT position, char* buffer, int count, UINT flags) {
    const MenuItem* item = FindItem(menu, position, flags);
    if (!item) return 0;
    // Without a usable buffer, the result is the text length, so a caller can size a buffer first.
    if (!buffer || count <= 0) return int(item->text.size());
    return int(CopyTextToBuffer(item->text, buffer, std::size_t(count)));
}

UINT GetMenuState(HMENU menu, UINT position, UINT flags) {
    const MenuItem* item = FindItem(menu, position, flags);
    if (!item) return UINT(-1);
    // State and type bits are merged into one value. For a submenu only the low byte is kept,
    // MF_POPUP is added and the submenu's item count goes in bits 8 and up. Example: a checked
    // popup over 3 items gives MF_CHECKED | MF_POPUP | (3 << 8).
    UINT state = (item->state & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT)) |
                 (item->type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP | MFT_MENUBREAK | MFT_MENUBARBREAK));
    if (item->submenu) state = (state & 0xFF) | MF_POPUP | (UINT(GetMenuItemCount(item->submenu)) << 8);
    return state;
}

HMENU GetSubMenu(HMENU menu, int position) {
    const Menu* m = FindMenu(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size()) return 0;
    return m->items[std::size_t(position)].submenu;
}

// Returns the old MFS_CHECKED bit, or -1 for a missing item. The check is set if flags carry
// MF_CHECKED and cleared otherwise.
DWORD CheckMenuItem(HMENU menu, UINT position, UINT flags) {
    MenuItem* item = FindItem(menu, position, flags);
    if (!item) return DWORD(-1);
    const DWORD old = item->state & MFS_CHECKED;
    item->state = (item->state & ~MFS_CHECKED) | (flags & MF_CHECKED);
    return old;
}

// Returns the old MFS_GRAYED bit, or -1 for a missing item. Both MF_GRAYED and MF_DISABLED in
// flags are stored.
BOOL EnableMenuItem(HMENU menu, UINT position, UINT flags) {
    MenuItem* item = FindItem(menu, position, flags);
    if (!item) return BOOL(-1);
    const BOOL old = BOOL(item->state & MFS_GRAYED);
    item->state = (item->state & ~MFS_GRAYED) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

// Works inside the menu that holds first, walking forward from first's position until last or the
// end of the list. Every item passed has its check cleared, except the one whose key equals check;
// that one is checked and marked MFT_RADIOCHECK. Returns TRUE only if that item was reached.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool found = false;
    const bool byPosition = flags & MF_BYPOSITION;
    Menu* m = nullptr;
    int firstPosition = -1;
    if (!FindItem(menu, first, flags, &m, &firstPosition)) return FALSE;
    for (std::size_t i = std::size_t(firstPosition); i < m->items.size(); ++i) {
        MenuItem& item = m->items[i];
        const UINT key = byPosition ? UINT(i) : item.id;
        const bool on = key == check;
        item.state = (item.state & ~MFS_CHECKED) | (on ? MFS_CHECKED : 0);
        if (on) item.type |= MFT_RADIOCHECK, found = true;
        if (key == last) break;
    }
    return found;
}

// Only the menu's own items are searched, in order, and the first default found is returned as a
// position or an id.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
    const Menu* m = FindMenu(menu);
    if (!m) return UINT(-1);
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].state & MFS_DEFAULT) return byPosition ? UINT(i) : m->items[i].id;
    return UINT(-1);
}

// Each item's default flag is rewritten, so at most the matching item keeps it. A position of
// UINT(-1) clears every default and still returns TRUE; otherwise the result says whether a match
// was found.
BOOL SetMenuDefaultItem(HMENU menu, UINT position, UINT byPosition) {
    Menu* m = FindMenu(menu);
    if (!m) return FALSE;
    bool found = position == UINT(-1);
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const bool on = byPosition ? UINT(i) == position : m->items[i].id == position;
        found = found || on;
        m->items[i].state = (m->items[i].state & ~MFS_DEFAULT) | (on ? MFS_DEFAULT : 0);
    }
    return found;
}

BOOL HiliteMenuItem(HWND window, HMENU menu, UINT position, UINT flags) {
    MenuItem* item = FindItem(menu, position, flags);
    if (!item) return FALSE;
    item->state = (item->state & ~MFS_HILITE) | (flags & MF_HILITE);
    // Highlighting an item in the window's own bar repaints the bar at once.
    if (GetMenu(window) == menu) DrawMenuBar(window);
    return TRUE;
}

HMENU GetMenu(HWND window) {
    Window* w = Find(window);
    if (!w) return 0;
    // A child window's id stands in as its menu handle; only top-level windows have a frame with a
    // bar.
    if (w->IsChild()) return HMENU(w->id);
    return w->frame ? w->frame->menu : 0;
}

BOOL SetMenu(HWND window, HMENU menu) {
    Window* w = Find(window);
    // Child windows and unknown handles are refused. A null menu removes the bar.
    if (!w || w->IsChild() || (menu && !IsMenu(menu))) return FALSE;
    // The menu the window shows already changes nothing: a change within it
    // is shown by DrawMenuBar.
    if (FrameOf(*w).menu == menu) return TRUE;
    FrameOf(*w).menu = menu;
    Redraw(window);
    return TRUE;
}

BOOL DrawMenuBar(HWND window) {
    Window* w = Find(window);
    if (!w || w->IsChild()) return FALSE;
    Redraw(window);
    return TRUE;
}

// revert destroys the window's system menu and returns 0, so the next call builds a fresh default
// one.
HMENU GetSystemMenu(HWND window, BOOL revert) {
    Window* w = Find(window);
    if (!w) return 0;
    FrameState& frame = FrameOf(*w);
    if (revert) {
        if (frame.systemMenu) DestroyMenu(frame.systemMenu);
        frame.systemMenu = 0;
        return 0;
    }
    // Only a window with WS_SYSMENU has a window menu; one made with it
    // keeps it while its caption is drawn by others without the style.
    if (!frame.systemMenu && !(w->style & WS_SYSMENU) && !frame.madeWithSystemMenu) return 0;
    if (!frame.systemMenu) frame.systemMenu = NewSystemMenu(window);
    return frame.systemMenu;
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, RECT* rect) {
    Menu* m = FindMenu(menu);
    // Positions only, with no submenu search. A menu shown as a popup has item rectangles relative
    // to the client area of the window it is shown in. A bar menu must be the window's own menu,
    // and its rectangles are measured from the window's screen origin.
    if (!m || !rect || position >= m->items.size()) return FALSE;
    *rect = m->items[position].rect;
    POINT origin{0, 0};
    if (m->shownIn) {
        ClientToScreen(m->shownIn, &origin);
    } else {
        Window* w = Find(window);
        if (!w || GetMenu(window) != menu) return FALSE;
        // The rectangle is read again after the layout, so the result matches the bar as it is now
        // laid out.
        LayoutFrame(*w);  // lays the bar out
        *rect = m->items[position].rect;
        origin = ScreenOrigin(*w);
    }
    OffsetRect(rect, origin.x, origin.y);
    return TRUE;
}

// Turns the screen point into the menu's own coordinates, the same way GetMenuItemRect goes the
// other way, and then asks ItemAt. A menu that is not shown and not the window's bar gives -1.
int MenuItemFromPoint(HWND window, HMENU menu, POINT screen) {
    Menu* m = FindMenu(menu);
    if (!m) return -1;
    POINT p = screen;
    if (m->shownIn) {
        ScreenToClient(m->shownIn, &p);
    } else {
        Window* w = Find(window);
        if (!w || GetMenu(window) != menu) return -1;
        LayoutFrame(*w);
        const POINT origin = ScreenOrigin(*w);
        p = {screen.x - origin.x, screen.y - origin.y};
    }
    return ItemAt(*m, p);
}
