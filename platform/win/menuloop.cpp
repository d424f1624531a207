// The menu loop: pop-up menu windows of class "#32768", mouse and keyboard
// navigation through the menu bar and nested pop-ups, mnemonics, submenus
// that open after a delay, the notifications to the owner, the message
// filters (MSGF_MENU), and TrackPopupMenu / EndMenu.
#include <algorithm>

#include "platform/win/menu_internal.h"
#include "platform/win/surfacehost.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"

namespace ws {
namespace {

// This timer is set on the owner window, and the loop recognises it by owner handle and this id.
// CloseFrom kills it.
constexpr UINT_PTR submenuTimer = 0xFFF1;
// How many milliseconds the mouse must rest on an item with a submenu before the submenu opens.
constexpr UINT submenuDelay = 400;
constexpr UINT MN_GETHMENU = 0x01E1;
// Byte offsets of the window's two extra values: the HMENU it shows and the owner, which receives
// the owner-draw messages while it paints.
constexpr int menuSlot = 0, ownerSlot = int(sizeof(LONG_PTR));
// Used both to create the pop-up and to grow its client size into a window size, so the two agree.
constexpr DWORD popupExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;

// Only paints the menu stored in the window and refuses activation, so the owner keeps focus and
// capture while the loop runs.
LRESULT PopupMenuProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(handle, &ps);
        if (Menu* m = FindMenu(HMENU(GetWindowLongPtr(handle, menuSlot)))) {
            const HWND owner = HWND(GetWindowLongPtr(handle, ownerSlot));
            for (std::size_t i = 0; i < m->items.size(); ++i) DrawItem(dc, owner, *m, int(i), false);
        }
        EndPaint(handle, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(handle, &r);
        FillRect(HDC(wParam), &r, GetSysColorBrush(COLOR_MENU));
        return 1;
    }
    case WM_MOUSEACTIVATE:
        // Clicks on a pop-up leave the active window unchanged; the loop reads them from its own
        // queue.
        return MA_NOACTIVATE;
    case MN_GETHMENU:
        return GetWindowLongPtr(handle, menuSlot);
    case WM_PRINT: {
        // The items, at the client area's place in the window image.
        const HDC dc = HDC(wParam);
        RECT window;
        GetWindowRect(handle, &window);
        POINT client{0, 0};
        ClientToScreen(handle, &client);
        POINT previous;
        // WM_PRINT draws into a DC for the whole window, so the origin moves by the client area's
        // offset from the window's top-left. The previous origin is restored afterwards.
        OffsetViewportOrgEx(dc, client.x - window.left, client.y - window.top, &previous);
        if (Menu* m = FindMenu(HMENU(GetWindowLongPtr(handle, menuSlot)))) {
            const HWND owner = HWND(GetWindowLongPtr(handle, ownerSlot));
            for (std::size_t i = 0; i < m->items.size(); ++i) DrawItem(dc, owner, *m, int(i), false);
        }
        SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
        return 0;
    }
    default:
        return DefWindowProc(handle, message, wParam, lParam);
    }
}

// Registered during static initialisation as a global class with two pointer-sized extra slots.
const ATOM popupMenuClass = [] {
    WNDCLASS wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = &PopupMenuProc;
    wc.cbWndExtra = 2 * int(sizeof(LONG_PTR));
    wc.lpszClassName = "#32768";
    return RegisterClass(&wc);
}();

class MenuTracker;
// Points to the tracker whose loop is running, or is null. RunMenuLoop refuses to start a second
// loop while it is set, and EndMenu reaches the loop through it.
MenuTracker* running = nullptr;

// One instance runs one menu loop. levels_ is the stack of open menus: in bar mode entry 0 is the
// bar (window 0); in pop-up mode entry 0 is the first pop-up. Each later entry was opened from the
// selected item of the entry below it. Selection lives in the items' MFS_HILITE flags, and
// Selected answers the first highlighted item.
class MenuTracker {
public:
    explicit MenuTracker(const MenuLoopStart& start) : start_(start), barMode_(start.bar != 0) {}

    // Order of steps: announce the loop, capture the mouse on the owner so mouse input reaches the
    // loop, open the first level, run, then close everything and notify. running stays set for the
    // whole run.
    UINT Run() {
        const HWND owner = start_.owner;
        running = this;
        // wParam is TRUE for a pop-up loop and FALSE for a menu-bar loop.
        SendMessage(owner, WM_ENTERMENULOOP, barMode_ ? FALSE : TRUE, 0);
        SetCapture(owner);
        if (barMode_) {
            levels_.push_back({start_.bar, 0});
            if (Notify()) SendMessage(owner, WM_INITMENU, WPARAM(start_.bar), 0);
            if (start_.barItem >= 0) {
                Select(0, start_.barItem);
                if (start_.openBarItem) Enter(0, start_.selectFirst);
            }
        } else {
            if (Notify()) SendMessage(owner, WM_INITMENU, WPARAM(start_.popup), 0);
            // In pop-up mode the stack starts empty, so if OpenPopup creates no window, Loop ends
            // at once.
            OpenPopup(start_.popup, 0, start_.at, start_.flags, nullptr);
            if (start_.selectFirst) Step(0, +1);
        }
        Loop();
        Finish();
        running = nullptr;
        // A press outside the menus ends them and then reaches its window.
        if (outsidePress_.message) PostMessage(outsidePress_.hwnd, outsidePress_.message, outsidePress_.wParam,
                                               outsidePress_.lParam);
        return chosen_;
    }

    // Only sets the flag; the loop sees it after its next message, which is why EndMenu posts
    // WM_NULL.
    void RequestEnd() { done_ = true; }

private:
    struct Level {
        HMENU menu;
        HWND window;  // 0 for the menu bar
    };

    bool Notify() const { return !(start_.flags & TPM_NONOTIFY); }
    // The message filters see every selection notice (the closing one
    // included), the owner only when the menu notifies.
    void SendMenuSelect(WPARAM wParam, LPARAM lParam) {
        // The notice is addressed to the owner and carries the cursor position, so filter hooks
        // see it like any other message for the owner.
        MSG notice{};
        notice.hwnd = Owner();
        notice.message = WM_MENUSELECT;
        notice.wParam = wParam;
        notice.lParam = lParam;
        GetCursorPos(&notice.pt);
        if (CallMsgFilter(&notice, MSGF_MENU)) return;
        if (Notify() && IsWindow(Owner())) SendMessage(Owner(), WM_MENUSELECT, wParam, lParam);
    }
    HWND Owner() const { return start_.owner; }
    // Answers null for a level that is not open or whose handle no longer finds a menu; every
    // caller checks for null.
    Menu* MenuAt(std::size_t level) const { return level < levels_.size() ? FindMenu(levels_[level].menu) : nullptr; }
    bool IsBar(std::size_t level) const { return barMode_ && level == 0; }

    int Selected(std::size_t level) const {
        const Menu* m = MenuAt(level);
        if (!m) return -1;
        for (std::size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].state & MFS_HILITE) return int(i);
        return -1;
    }

    void RedrawItem(std::size_t level, int index) {
        Menu* m = MenuAt(level);
        if (!m || index < 0) return;
        // The bar is drawn through the owner's window DC, because its rectangles are in window
        // coordinates. A pop-up is drawn through its client DC.
        const HWND window = IsBar(level) ? Owner() : levels_[level].window;
        const HDC dc = IsBar(level) ? GetWindowDC(window) : GetDC(window);
        if (!dc) return;
        DrawItem(dc, Owner(), *m, index, IsBar(level));
        ReleaseDC(window, dc);
    }

    // Always closes every level above first, even when the selection stays the same. An
    // out-of-range index just clears the selection. The notice goes out only when a valid new item
    // becomes selected.
    void Select(std::size_t level, int index, bool byMouse = false) {
        CloseFrom(level + 1);
        Menu* m = MenuAt(level);
        if (!m) return;
        const int old = Selected(level);
        if (old == index) return;
        if (old >= 0) {
            m->items[std::size_t(old)].state &= ~MFS_HILITE;
            RedrawItem(level, old);
        }
        if (index < 0 || std::size_t(index) >= m->items.size()) return;
        m->items[std::size_t(index)].state |= MFS_HILITE;
        RedrawItem(level, index);
        ReportSelected(level, byMouse);
    }

    // Sends the selection notice for the item selected on a level.
    void ReportSelected(std::size_t level, bool byMouse = false) {
        Menu* m = MenuAt(level);
        const int index = Selected(level);
        if (!m || index < 0) return;
        const MenuItem& item = m->items[std::size_t(index)];
        UINT flags = MF_HILITE | (item.state & (MF_GRAYED | MF_CHECKED | MF_DEFAULT)) |
                     (item.type & (MF_OWNERDRAW | MF_SEPARATOR | MF_BITMAP));
        if (item.submenu) flags |= MF_POPUP;
        if (m->systemOwner) flags |= MF_SYSMENU;
        if (byMouse) flags |= MF_MOUSESELECT;
        // WM_MENUSELECT's low word is the item's position for an item with a submenu and its id
        // otherwise. lParam is the menu holding the item.
        const int idOrPosition = item.submenu ? index : int(item.id);
        SendMenuSelect(MAKEWPARAM(idOrPosition, int(flags)), LPARAM(m->handle));
    }

    // `at` is a corner placed according to the TPM_ align flags, and the window is then kept on
    // screen. If it would pass the right edge and `beside` (the parent pop-up's window rectangle)
    // is given, it flips to the parent's left side instead. Example: with screen right 1024, width
    // 150, at.x 950 and parent left 800, x becomes 650.
    void OpenPopup(HMENU menu, int indexInParent, POINT at, UINT align, const RECT* beside) {
        Menu* m = FindMenu(menu);
        if (!m) return;
        // The system menu is brought up to date before WM_INITMENUPOPUP, so the owner sees its
        // current state. The high word of lParam is 1 for a system menu.
        if (m->systemOwner) UpdateSystemMenu(m->systemOwner, menu);
        if (Notify())
            SendMessage(Owner(), WM_INITMENUPOPUP, WPARAM(menu), MAKELPARAM(indexInParent, m->systemOwner ? 1 : 0));
        // The menu is looked up again because the owner handled WM_INITMENUPOPUP in between, and
        // the handle might no longer resolve.
        if ((m = FindMenu(menu)) == nullptr) return;
        // Highlights left over from an earlier showing are cleared, so the pop-up opens with no
        // selection.
        for (MenuItem& item : m->items) item.state &= ~MFS_HILITE;
        const SIZE client = LayoutPopup(Owner(), *m);
        RECT frame = Rect(0, 0, client.cx, client.cy);
        AdjustWindowRectEx(&frame, WS_POPUP, FALSE, popupExStyle);
        const int width = frame.right - frame.left, height = frame.bottom - frame.top;
        int x = at.x, y = at.y;
        if (align & TPM_RIGHTALIGN) x -= width;
        else if (align & TPM_CENTERALIGN) x -= width / 2;
        if (align & TPM_BOTTOMALIGN) y -= height;
        else if (align & TPM_VCENTERALIGN) y -= height / 2;
        RECT screen;
        ScreenBounds(&screen);
        if (x + width > screen.right) x = beside ? beside->left - width : screen.right - width;
        if (y + height > screen.bottom) y = screen.bottom - height;
        x = std::max<int>(x, screen.left), y = std::max<int>(y, screen.top);
        const HWND window = CreateWindowEx(popupExStyle, "#32768", "", WS_POPUP, x, y, width, height, Owner(), 0, 0,
                                           nullptr);
        if (!window) return;
        SetWindowLongPtr(window, menuSlot, LONG_PTR(menu));
        SetWindowLongPtr(window, ownerSlot, LONG_PTR(Owner()));
        // shownIn lets the bar draw its item pressed while this pop-up is open; CloseFrom resets
        // it.
        m->shownIn = window;
        levels_.push_back({menu, window});
        // Shown without activation so the owner keeps focus and capture. UpdateWindow paints it at
        // once.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
    }

    // Opens the submenu of the selected item of `level`; answers whether it did.
    bool OpenSubmenu(std::size_t level, bool selectFirst) {
        Menu* m = MenuAt(level);
        const int index = Selected(level);
        if (!m || index < 0) return false;
        // The item is copied, so its values stay usable after OpenPopup sends notifications to the
        // owner.
        const MenuItem item = m->items[std::size_t(index)];
        if (!item.submenu || (item.state & MFS_GRAYED)) return false;
        // If this item's submenu is already the next level, nothing happens and the answer is
        // true.
        if (level + 1 < levels_.size() && levels_[level + 1].menu == item.submenu) return true;
        CloseFrom(level + 1);
        RECT beside;
        POINT at;
        // Under a bar item, the pop-up drops from the item's bottom-left corner, converted from
        // window to screen coordinates. Beside a pop-up, it opens overlapping the parent's right
        // frame, with its top aligned to the item's top less the frame width.
        if (IsBar(level)) {
            Window* w = Find(Owner());
            if (!w) return false;
            const POINT origin = ScreenOrigin(*w);
            beside = item.rect;
            OffsetRect(&beside, origin.x, origin.y);
            at = {beside.left, beside.bottom};
        } else {
            GetWindowRect(levels_[level].window, &beside);
            POINT top{0, item.rect.top};
            ClientToScreen(levels_[level].window, &top);
            const int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
            at = {beside.right - frame, top.y - frame};
        }
        // Only cascades pass `beside`, so a bar pop-up that overflows the right edge is pushed
        // back onto the screen rather than flipped.
        OpenPopup(item.submenu, index, at, 0, IsBar(level) ? nullptr : &beside);
        // Redrawn so that a bar item now looks pressed.
        RedrawItem(level, index);
        if (selectFirst) Step(levels_.size() - 1, +1);
        return true;
    }

    // Pops levels from the top down to `level`, so CloseFrom(0) closes everything and CloseFrom(1)
    // keeps the bar. A pending delayed open is cancelled first. Each closed menu loses its
    // highlight and shownIn, and the owner is told about pop-ups only. After each pop, the new top
    // level's selected item is redrawn so a bar item stops looking pressed.
    void CloseFrom(std::size_t level) {
        KillTimer(Owner(), submenuTimer);
        while (levels_.size() > level && !levels_.empty()) {
            const Level closing = levels_.back();
            levels_.pop_back();
            if (Menu* m = FindMenu(closing.menu)) {
                for (MenuItem& item : m->items) item.state &= ~MFS_HILITE;
                m->shownIn = 0;
                if (closing.window && Notify())
                    SendMessage(Owner(), WM_UNINITMENUPOPUP, WPARAM(closing.menu), MAKELPARAM(0, m->systemOwner ? MF_SYSMENU : 0));
            }
            if (closing.window) DestroyWindow(closing.window);
            if (!levels_.empty()) RedrawItem(levels_.size() - 1, Selected(levels_.size() - 1));
        }
    }

    // Moves the selection of a level to the next item that can be selected.
    void Step(std::size_t level, int delta) {
        Menu* m = MenuAt(level);
        if (!m || m->items.empty()) return;
        const int count = int(m->items.size());
        int index = Selected(level);
        for (int tries = 0; tries < count; ++tries) {
            // With no selection, the search starts at the first item going down or the last going
            // up; otherwise it wraps. With 5 items, stepping up from 0 gives (0 - 1 + 5) % 5 = 4.
            // There are at most count tries, so a menu with nothing selectable keeps its
            // selection.
            index = index < 0 ? (delta > 0 ? 0 : count - 1) : (index + delta + count) % count;
            if (Selectable(m->items[std::size_t(index)])) {
                Select(level, index);
                return;
            }
        }
    }

    // Does nothing for greyed items or items Selectable rejects. An item with a submenu opens it
    // with the first item selected. Any other item stores its id and system-menu owner and ends
    // the loop; Finish posts the command.
    void Execute(std::size_t level, int index) {
        Menu* m = MenuAt(level);
        if (!m || index < 0 || std::size_t(index) >= m->items.size()) return;
        const MenuItem& item = m->items[std::size_t(index)];
        if (!Selectable(item) || (item.state & MFS_GRAYED)) return;
        if (item.submenu) {
            OpenSubmenu(level, true);
            return;
        }
        chosen_ = item.id;
        chosenSystemOwner_ = m->systemOwner;
        done_ = true;
    }

    // Opens the selected item's submenu or carries the item out.
    void Enter(std::size_t level, bool selectFirst) {
        Menu* m = MenuAt(level);
        const int index = Selected(level);
        if (!m || index < 0) return;
        if (m->items[std::size_t(index)].submenu) OpenSubmenu(level, selectFirst);
        else Execute(level, index);
    }

    // Carries out the item of the deepest level whose mnemonic is `c`; a
    // letter several items share selects them in turn and runs none.
    void Mnemonic(char c) {
        // Only the deepest open level is searched. The search starts after the current selection,
        // so repeated presses of a shared letter cycle through its items. The letter counts as
        // shared when searching on from the found item finds a different one.
        const std::size_t level = levels_.size() - 1;
        Menu* m = MenuAt(level);
        if (!m) return;
        if (const int item = ItemWithMnemonic(*m, c, Selected(level)); item >= 0) {
            const bool shared = ItemWithMnemonic(*m, c, item) != item;
            Select(level, item);
            if (!shared) Enter(level, true);
            return;
        }
        // When no item matches, the owner may answer WM_MENUCHAR. The high word of its answer
        // picks execute, select or close, with the item position in the low word; any other answer
        // beeps.
        const UINT flags = (IsBar(level) ? 0 : MF_POPUP) | (m->systemOwner ? MF_SYSMENU : 0);
        const LRESULT answer = SendMessage(Owner(), WM_MENUCHAR, MAKEWPARAM(BYTE(c), int(flags)), LPARAM(m->handle));
        switch (HIWORD(answer)) {
        case MNC_EXECUTE:
            Select(level, LOWORD(answer));
            Enter(level, true);
            return;
        case MNC_SELECT:
            Select(level, LOWORD(answer));
            return;
        case MNC_CLOSE:
            done_ = true;
            return;
        default:
            MessageBeep(0);
        }
    }

    // A sub-menu closed from the keyboard: the item that opened it is the
    // selection again, and is reported as such.
    void CloseSubmenu(std::size_t level) {
        CloseFrom(level);
        if (level > 0) ReportSelected(level - 1);
    }

    void MoveInBar(int delta) {
        // If a pop-up was open, the newly selected bar item's pop-up opens with its first item
        // selected, so the menus stay dropped during keyboard moves.
        const bool wasOpen = levels_.size() > 1;
        CloseFrom(1);
        Step(0, delta);
        if (wasOpen) OpenSubmenu(0, true);
    }

    // Acts on a navigation key; false for any other key.
    bool Key(WPARAM key) {
        // deepest is the top of the stack; in bar mode with no pop-up open, that is the bar
        // itself.
        const std::size_t deepest = levels_.size() - 1;
        const bool inBar = IsBar(deepest);
        switch (key) {
        case VK_ESCAPE:
            // Escape closes only the innermost pop-up and ends the loop when a single level is
            // left. In bar mode, Escape from an open pop-up therefore leaves the bar item
            // selected.
            if (levels_.size() > 1) CloseSubmenu(deepest);
            else done_ = true;
            return true;
        case VK_MENU:
        case VK_F10:
            done_ = true;
            return true;
        case VK_UP:
        case VK_DOWN:
            if (inBar) OpenSubmenu(0, true);
            else Step(deepest, key == VK_DOWN ? 1 : -1);
            return true;
        case VK_LEFT:
            // Left closes a cascade. A pop-up opened straight from the bar is not closed this way;
            // instead the bar moves left and the neighbour's pop-up opens.
            if (!inBar && deepest > (barMode_ ? 1u : 0u)) CloseSubmenu(deepest);
            else if (barMode_) MoveInBar(-1);
            return true;
        case VK_RIGHT: {
            Menu* m = MenuAt(deepest);
            const int index = Selected(deepest);
            // Right opens the selected item's submenu if it has one; otherwise, in bar mode, it
            // moves to the next bar item.
            if (!inBar && m && index >= 0 && m->items[std::size_t(index)].submenu) OpenSubmenu(deepest, true);
            else if (barMode_) MoveInBar(+1);
            return true;
        }
        case VK_RETURN: {
            // Enter on a greyed item closes the menu without a command.
            Menu* m = MenuAt(deepest);
            const int index = Selected(deepest);
            if (!inBar && m && index >= 0 && (m->items[std::size_t(index)].state & MFS_GRAYED)) done_ = true;
            else Enter(deepest, true);
            return true;
        }
        default:
            return false;
        }
    }

    // Which level and item lie under a screen point (level -1: no menu).
    std::pair<int, int> Locate(POINT screen) const {
        for (int level = int(levels_.size()) - 1; level >= 0; --level) {
            const Menu* m = MenuAt(std::size_t(level));
            if (!m) continue;
            if (IsBar(std::size_t(level))) {
                Window* w = Find(Owner());
                if (!w) continue;
                const POINT origin = ScreenOrigin(*w);
                const int index = ItemAt(*m, POINT{screen.x - origin.x, screen.y - origin.y});
                if (index >= 0) return {level, index};
                continue;
            }
            RECT r;
            GetWindowRect(levels_[std::size_t(level)].window, &r);
            if (!PtInRect(&r, screen)) continue;
            POINT p = screen;
            ScreenToClient(levels_[std::size_t(level)].window, &p);
            return {level, ItemAt(*m, p)};
        }
        return {-1, -1};
    }

    // Movement outside the menus or over no item leaves the selection unchanged. Over a bar item,
    // the selection follows only while a pop-up is open. Over a pop-up item with a submenu, the
    // delay timer starts instead of the submenu opening, and pendingLevel_ records which level's
    // selection to open.
    void MouseMove(POINT screen) {
        const auto [level, index] = Locate(screen);
        if (level < 0 || index < 0) return;
        const std::size_t l = std::size_t(level);
        if (Selected(l) == index) return;
        if (IsBar(l)) {
            // Moving along the bar with a pop-up open opens the other item's pop-up.
            if (levels_.size() <= 1) return;
            Select(0, index, true);
            OpenSubmenu(0, false);
            return;
        }
        Select(l, index, true);
        if (MenuAt(l)->items[std::size_t(index)].submenu) {
            pendingLevel_ = l;
            SetTimer(Owner(), submenuTimer, submenuDelay);
        }
    }

    // Answers true for a press outside every menu (it ends them).
    bool ButtonDown(POINT screen) {
        const auto [level, index] = Locate(screen);
        if (level < 0) {
            done_ = true;
            return true;
        }
        if (index < 0) return false;
        const std::size_t l = std::size_t(level);
        if (IsBar(l)) {
            if (Selected(0) == index && levels_.size() > 1) {
                done_ = true;
                return false;
            }
            Select(0, index, true);
            OpenSubmenu(0, false);
            return false;
        }
        Select(l, index, true);
        return false;
    }

    void ButtonUp(POINT screen) {
        const auto [level, index] = Locate(screen);
        if (level < 0 || index < 0) return;
        const std::size_t l = std::size_t(level);
        if (IsBar(l)) {
            // On the bar, a release executes only an item that has no submenu and is already
            // selected, that is, one the matching press selected.
            if (!MenuAt(0)->items[std::size_t(index)].submenu && Selected(0) == index) Execute(0, index);
            return;
        }
        // The release of the press that opened the menu, at the same point, chooses nothing, so
        // the click that opened a pop-up does not pick the item under it.
        if (pressHeld_ && screen.x == pressPoint_.x && screen.y == pressPoint_.y) return;
        Select(l, index, true);
        Enter(l, false);
    }

    void Loop() {
        // Until a press inside the loop, a release is that of the press that
        // opened the menu: where it was pressed, it chooses no pop-up item.
        pressHeld_ = true;
        // GetMessagePos gives the position of the last message retrieved before the loop began,
        // which is taken as the opening press.
        const DWORD pressedAt = GetMessagePos();
        pressPoint_ = POINT{GET_X_LPARAM(pressedAt), GET_Y_LPARAM(pressedAt)};
        MSG msg;
        while (!done_ && !levels_.empty()) {
            if (!GetMessage(&msg, 0, 0, 0)) {
                // WM_QUIT is reposted so the application's own message loop still receives it
                // after the menu ends.
                PostQuitMessage(int(msg.wParam));
                break;
            }
            // Each message goes to the MSGF_MENU filter hooks first; a nonzero answer means they
            // consumed it.
            if (CallMsgFilter(&msg, MSGF_MENU)) continue;
            switch (msg.message) {
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE:
                MouseMove(msg.pt);
                break;
            case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
            case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN:
                pressHeld_ = false;
                // A non-client press carries its own screen point.
                if (ButtonDown(msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK
                                   ? POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)}
                                   : msg.pt))
                    outsidePress_ = msg;
                break;
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                ButtonUp(msg.pt);
                pressHeld_ = false;
                break;
            case WM_RBUTTONUP:
                // Right-button releases choose an item only when TPM_RIGHTBUTTON was given.
                if (start_.flags & TPM_RIGHTBUTTON) ButtonUp(msg.pt);
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                // A key the menu acts on is spent on it: its character goes
                // neither to the mnemonics nor, once the menu has closed, to
                // the window below.
                if (!Key(msg.wParam)) TranslateMessage(&msg);
                break;
            case WM_CHAR:
            case WM_SYSCHAR:
                Mnemonic(char(msg.wParam));
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                // Key releases are dropped here and never dispatched during the loop.
                break;
            case WM_TIMER:
                if (msg.hwnd == Owner() && msg.wParam == submenuTimer) {
                    KillTimer(Owner(), submenuTimer);
                    // Opens only if the recorded level is still open, since levels may have closed
                    // while the timer ran.
                    if (pendingLevel_ < levels_.size()) OpenSubmenu(pendingLevel_, false);
                    break;
                }
                // Other timers are dispatched so the application's timers keep running during the
                // menu.
                DispatchMessage(&msg);
                break;
            default:
                DispatchMessage(&msg);
            }
            // The loop also ends if the owner loses the capture to another window or is destroyed.
            if (GetCapture() != Owner() || !IsWindow(Owner())) break;
        }
    }

    // In bar mode, level 0 survives the closing so its item can be unhighlighted and redrawn; the
    // stack is then cleared without a WM_UNINITMENUPOPUP for the bar. The closing WM_MENUSELECT
    // carries flags 0xFFFF and no menu.
    void Finish() {
        const HWND owner = Owner();
        CloseFrom(barMode_ ? 1 : 0);
        if (barMode_) {
            const int selected = Selected(0);
            if (Menu* bar = MenuAt(0); bar && selected >= 0) bar->items[std::size_t(selected)].state &= ~MFS_HILITE;
            RedrawItem(0, selected);
            levels_.clear();
        }
        if (GetCapture() == owner) ReleaseCapture();
        if (!IsWindow(owner)) return;
        SendMenuSelect(MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner, WM_EXITMENULOOP, barMode_ ? FALSE : TRUE, 0);
        // Nothing is posted when no command was chosen, or with TPM_RETURNCMD, because then the
        // caller receives the id instead.
        if (!chosen_ || (start_.flags & TPM_RETURNCMD)) return;
        POINT cursor;
        GetCursorPos(&cursor);
        // The command is posted, not sent, so it arrives after the loop has returned. System-menu
        // commands go as WM_SYSCOMMAND with the cursor position.
        if (chosenSystemOwner_) PostMessage(chosenSystemOwner_, WM_SYSCOMMAND, chosen_, MAKELPARAM(cursor.x, cursor.y));
        else PostMessage(owner, WM_COMMAND, MAKEWPARAM(int(chosen_), 0), 0);
    }

    MenuLoopStart start_;
    bool barMode_;
    std::vector<Level> levels_;
    bool done_ = false;
    MSG outsidePress_{};
    bool pressHeld_ = false;
    POINT pressPoint_{};
    UINT chosen_ = 0;
    HWND chosenSystemOwner_ = 0;
    // Holds SIZE_MAX until a delayed open is scheduled, so the timer check in Loop fails until
    // then.
    std::size_t pendingLevel_ = SIZE_MAX;
};

// Where a window's system menu drops down: below its caption icon.
POINT SystemMenuPoint(const Window& w) {
    const FrameLayout f = LayoutFrame(w);
    const POINT origin = ScreenOrigin(w);
    // The point is the caption's left edge, one pixel below the caption, in screen coordinates.
    return {origin.x + f.caption.left, origin.y + f.caption.bottom + 1};
}

// Windows without WS_SYSMENU get no menu. byKey makes the first item start out selected.
void TrackSystemMenu(HWND window, bool byKey) {
    Window* w = Find(window);
    if (!w || !(w->style & WS_SYSMENU)) return;
    MenuLoopStart start;
    start.owner = window;
    start.popup = GetSystemMenu(window, FALSE);
    start.at = SystemMenuPoint(*w);
    start.selectFirst = byKey;
    RunMenuLoop(start);
}

}  // namespace

UINT RunMenuLoop(const MenuLoopStart& start) {
    // One menu loop at a time.
    if (running || !IsWindow(start.owner)) return 0;
    return MenuTracker(start).Run();
}

// The screen point is converted to window coordinates, which both the frame layout and the bar's
// item rectangles use. A press on the system icon opens the system menu instead, and child windows
// get no bar. A bar item without a submenu is only selected, so its release then executes it in
// ButtonUp.
void TrackMenuBarByMouse(HWND window, POINT screen) {
    Window* w = Find(window);
    if (!w) return;
    const FrameLayout f = LayoutFrame(*w);
    const POINT origin = ScreenOrigin(*w);
    const POINT p{screen.x - origin.x, screen.y - origin.y};
    if (PtInRect(&f.systemIcon, p)) {
        TrackSystemMenu(window, false);
        return;
    }
    const HMENU bar = w->frame ? w->frame->menu : 0;
    Menu* m = FindMenu(bar);
    if (!m || w->IsChild()) return;
    const int index = ItemAt(*m, p);
    if (index < 0) return;
    MenuLoopStart start;
    start.owner = window;
    start.bar = bar;
    start.barItem = index;
    start.openBarItem = m->items[std::size_t(index)].submenu != 0;
    RunMenuLoop(start);
}

// With SC_KEYMENU, lParam carries the key; a space names the system menu, as in TrackMenuBarByKey.
void AskForSystemMenu(HWND window) { SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, ' '); }

// A space, or key 0 on a window with no bar, opens the system menu with its first item selected.
// Key 0 with a bar selects the first bar item without opening it. Any other key opens the bar item
// with that mnemonic and selects its first item, or beeps if no item has it.
void TrackMenuBarByKey(HWND window, int key) {
    Window* w = Find(window);
    if (!w) return;
    const HMENU bar = !w->IsChild() && w->frame ? w->frame->menu : 0;
    Menu* m = FindMenu(bar);
    if (key == ' ' || (!m && key == 0)) {
        TrackSystemMenu(window, true);
        return;
    }
    if (!m || m->items.empty()) return;
    MenuLoopStart start;
    start.owner = window;
    start.bar = bar;
    if (key == 0) {
        start.barItem = 0;
        RunMenuLoop(start);
        return;
    }
    const int item = ItemWithMnemonic(*m, char(key));
    if (item < 0) {
        MessageBeep(0);
        return;
    }
    start.barItem = item;
    start.openBarItem = true;
    start.selectFirst = true;
    RunMenuLoop(start);
}

}  // namespace ws

using namespace ws;

// Answers FALSE for an unknown menu or a dead owner. Otherwise it answers the chosen id with
// TPM_RETURNCMD (0 for none), and TRUE without it even when nothing was chosen.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
    if (!FindMenu(menu) || !IsWindow(owner)) return FALSE;
    MenuLoopStart start;
    start.owner = owner;
    start.popup = menu;
    start.at = {x, y};
    start.flags = flags;
    const UINT chosen = RunMenuLoop(start);
    return (flags & TPM_RETURNCMD) ? BOOL(chosen) : TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    // Answers FALSE when no menu loop is running.
    if (!running) return FALSE;
    running->RequestEnd();
    // The thread message wakes the loop's GetMessage, so it sees done_ without waiting for other
    // input.
    PostMessage(0, WM_NULL, 0, 0);
    return TRUE;
}
