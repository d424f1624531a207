// The multiple-document interface: the "MDIClient" class, the MDI messages,
// activation among the children, the frame's menu bar and caption while a
// child is maximised, arranging (cascade, tile, minimised children), and the
// default procedures of the frame and the children.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/rtl/programlong.h"
#include "platform/win/menu_internal.h"
#include "platform/win/surfacehost.h"
#include "platform/win/userinput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winpaint.h"

namespace ws {
namespace {

// Per-client MDI state, found through DataOf by the client's handle. The pointer DataOf returns
// stays valid until WM_NCDESTROY erases the entry, because std::map never moves its elements on
// insert.
struct ClientData {
    // The "Window" menu that RefreshWindowMenu rebuilds with one entry per child. It comes from
    // CLIENTCREATESTRUCT at WM_CREATE or from lParam of WM_MDISETMENU.
    HMENU windowMenu = 0;
    // CreateChild gives each child the id firstChild plus the number of visible children at that
    // moment. Any id in [firstChild, firstChild + 0x100) is treated as a child entry by
    // RefreshWindowMenu and DefFrameProc.
    UINT firstChild = 0;
    // Set by Activate. It is cleared when that child is destroyed, through DestroyChild or the
    // child's WM_DESTROY.
    HWND active = 0;
    HWND maximized = 0;  // the child whose buttons are in the frame's menu bar
    // The frame's own caption without the " - [Child]" part. It is taken at WM_CREATE and replaced
    // on each WM_SETTEXT that reaches DefFrameProc.
    AnsiString frameTitle;
};

// The state of each "MDIClient" window, kept from WM_CREATE to WM_NCDESTROY.
std::map<HWND, ClientData>& Clients() {
    // A single map serves every client window in the program.
    static ProgramLong<std::map<HWND, ClientData>> clients;
    return *clients;
}

// Yields null for any window that never got this class's WM_CREATE. Everything here uses that test
// to tell an MDI client from other windows.
ClientData* DataOf(HWND client) {
    auto it = Clients().find(client);
    return it == Clients().end() ? nullptr : &it->second;
}

// Returns 0 when the parent is not a registered client, so DefMDIChildProc treats such a window
// like any other.
HWND ClientOf(HWND child) {
    const HWND parent = GetParent(child);
    return DataOf(parent) ? parent : 0;
}

HWND FrameOfClient(HWND client) { return GetParent(client); }

// Keeps the list's own order, which the rest of the file takes as topmost first. Only visible
// windows with WS_EX_MDICHILD are kept; with skipIconic, minimised ones are dropped too. An
// unknown client gives an empty list.
std::vector<HWND> Children(HWND client, bool skipIconic = false) {
    std::vector<HWND> children;
    Window* w = Find(client);
    if (!w) return children;
    for (HWND h : w->children) {
        Window* c = Find(h);
        if (!c || !(c->exStyle & WS_EX_MDICHILD) || !(c->style & WS_VISIBLE)) continue;
        if (skipIconic && (c->style & WS_MINIMIZE)) continue;
        children.push_back(h);
    }
    return children;
}

// The frame's caption while a child is maximised: "Frame - [Child]".
void ShowFrameTitle(HWND client) {
    // With frameTitle "Editor" and a maximised child titled "a.txt", the caption becomes "Editor -
    // [a.txt]". DefWindowProc is called directly rather than sending WM_SETTEXT, so DefFrameProc
    // does not store the combined text back into frameTitle.
    ClientData* data = DataOf(client);
    if (!data) return;
    const HWND frame = FrameOfClient(client);
    AnsiString title = data->frameTitle;
    if (data->maximized) title += " - [" + WindowTextOf(data->maximized) + "]";
    DefWindowProc(frame, WM_SETTEXT, 0, LPARAM(title.c_str()));
}

// The maximised child's system-menu icon and caption buttons in the frame's menu bar.
void RemoveFrameControls(HWND client) {
    // Erases every item in the frame's bar drawn with a special bitmap: the icon and three buttons
    // added by AddFrameControls. Then maximized is cleared before ShowFrameTitle, so the caption
    // loses its " - [Child]" part.
    ClientData* data = DataOf(client);
    if (!data || !data->maximized) return;
    const HWND frame = FrameOfClient(client);
    const HMENU bar = GetMenu(frame);
    if (Menu* m = FindMenu(bar)) {
        auto& items = m->items;
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const MenuItem& item) { return IsSpecialBitmap(item.bitmap); }),
                    items.end());
    }
    data->maximized = 0;
    ShowFrameTitle(client);
    DrawMenuBar(frame);
}

// Clears any earlier child's items first, so the bar never holds two sets. maximized is set even
// when the frame has no menu, so the caption still names the child.
void AddFrameControls(HWND client, HWND child) {
    ClientData* data = DataOf(client);
    if (!data) return;
    RemoveFrameControls(client);
    const HWND frame = FrameOfClient(client);
    const HMENU bar = GetMenu(frame);
    data->maximized = child;
    if (FindMenu(bar)) {
        MENUITEMINFO info;
        info.fMask = MIIM_SUBMENU | MIIM_BITMAP | MIIM_DATA | MIIM_ID;
        info.hSubMenu = GetSystemMenu(child, FALSE);
        info.hbmpItem = HBMMENU_SYSTEM;
        info.dwItemData = child;
        // At position 0 the child's system menu opens from the icon. dwItemData records which
        // child it belongs to.
        InsertMenuItem(bar, 0, TRUE, &info);
        const std::pair<WPARAM, HBITMAP> buttons[] = {
            {SC_MINIMIZE, HBMMENU_MBAR_MINIMIZE}, {SC_RESTORE, HBMMENU_MBAR_RESTORE}, {SC_CLOSE, HBMMENU_MBAR_CLOSE}};
        bool first = true;
        for (const auto& [command, bitmap] : buttons) {
            MENUITEMINFO button;
            button.fMask = MIIM_ID | MIIM_BITMAP | MIIM_FTYPE;
            // In a menu bar, MFT_RIGHTJUSTIFY on the first button moves it and the items after it
            // to the right edge.
            button.fType = first ? MFT_RIGHTJUSTIFY : 0;
            button.wID = UINT(command);
            button.hbmpItem = bitmap;
            // Appended at the end. The ids are SC_ values, so a click arrives at the frame as a
            // WM_COMMAND of 0xF000 or above, which DefFrameProc forwards to the active child.
            InsertMenuItem(bar, UINT(-1), TRUE, &button);
            first = false;
        }
    }
    ShowFrameTitle(client);
    DrawMenuBar(frame);
}

// The frame's "Window" menu lists the children after a separator.
void RefreshWindowMenu(HWND client) {
    // Rebuilds rather than edits. It first drops every plain item whose id is in the child range,
    // then a separator left at the end. After that it appends one separator and one entry per
    // visible child, for example "&1 a" and "&2 b", with the active child checked. With no
    // children it stops before adding the separator.
    ClientData* data = DataOf(client);
    if (!data || !FindMenu(data->windowMenu)) return;
    Menu* m = FindMenu(data->windowMenu);
    auto listed = [&](const MenuItem& item) {
        return !item.submenu && item.id >= data->firstChild && item.id < data->firstChild + 0x100;
    };
    auto& items = m->items;
    items.erase(std::remove_if(items.begin(), items.end(), listed), items.end());
    if (!items.empty() && (items.back().type & MFT_SEPARATOR)) items.pop_back();
    const auto children = Children(client);
    if (children.empty()) return;
    AppendMenu(data->windowMenu, MF_SEPARATOR, 0, nullptr);
    int n = 1;
    for (HWND child : children) {
        const AnsiString text = "&" + std::to_string(n++) + " " + WindowTextOf(child);
        // The id is the child's control id, which DefFrameProc matches when the entry is picked.
        AppendMenu(data->windowMenu, child == data->active ? MF_CHECKED : MF_STRING, UINT_PTR(GetDlgCtrlID(child)),
                   text.c_str());
    }
}

// Does nothing when child is already active. A child of 0 deactivates the current one and
// activates none. The old child is deactivated before the new one is raised and activated, and the
// Window menu's check moves last.
void Activate(HWND client, HWND child) {
    ClientData* data = DataOf(client);
    if (!data || data->active == child) return;
    const HWND old = data->active;
    // Read before anything changes. When the old child was maximised, it is restored and the new
    // child maximised, so the maximised state passes to whichever child becomes active.
    const bool keepMaximized = old && IsZoomed(old) && child;
    // Set before any message goes out, so handlers that ask WM_MDIGETACTIVE already see the new
    // child.
    data->active = child;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
        if (keepMaximized) {
            RemoveFrameControls(client);
            ShowWindow(old, SW_RESTORE);
        }
    }
    if (child && IsWindow(child)) {
        // Raised to the top of the z-order without activation, since activation is managed here
        // through the messages that follow.
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
        if (keepMaximized) SendMessage(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        // A control inside the child that already holds the focus keeps it.
        if (GetFocus() != child && !IsChild(child, GetFocus())) SetFocus(child);
    }
    RefreshWindowMenu(client);
}

HWND CreateChild(HWND client, const MDICREATESTRUCT& mcs) {
    ClientData* data = DataOf(client);
    if (!data) return 0;
    RECT area;
    GetClientRect(client, &area);
    const int count = int(Children(client).size());
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXSIZEFRAME);
    // Default positions step diagonally and wrap at half the client. For example, with step 24,
    // three existing children and a width of 400, x is 72 % 200 = 72. std::max keeps the modulo
    // off zero when the client has no size.
    const int x = mcs.x == CW_USEDEFAULT ? (count * step) % std::max(1, int(area.right / 2)) : mcs.x;
    const int y = mcs.y == CW_USEDEFAULT ? (count * step) % std::max(1, int(area.bottom / 2)) : mcs.y;
    // A default size is three quarters of the client area.
    const int cx = mcs.cx == CW_USEDEFAULT ? area.right * 3 / 4 : mcs.cx;
    const int cy = mcs.cy == CW_USEDEFAULT ? area.bottom * 3 / 4 : mcs.cy;
    // A client with MDIS_ALLCHILDSTYLES takes the child's frame as asked
    // (no maximise box, say); any other gives every child the full frame.
    const DWORD frame = (GetWindowLong(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES)
                            ? 0
                            : WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Visibility and min/max state are stripped from the asked style. The child is shown,
    // activated and maximised afterwards through the normal paths instead.
    const DWORD style =
        WS_CHILD | WS_CLIPSIBLINGS | frame | (mcs.style & ~(WS_POPUP | WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE));
    // Decided before creation: the new child opens maximised when asked to, or when the currently
    // active child is maximised.
    const bool maximize = (mcs.style & WS_MAXIMIZE) || (data->active && IsZoomed(data->active));
    // The child's id goes in the menu-handle argument, and mcs goes in as the creation parameter.
    const HWND child = CreateWindowEx(WS_EX_MDICHILD | WS_EX_WINDOWEDGE, mcs.szClass, mcs.szTitle, style, x, y, cx, cy,
                                      client, HANDLE(data->firstChild + UINT(count)), mcs.hOwner,
                                      const_cast<MDICREATESTRUCT*>(&mcs));
    if (!child) return 0;
    ShowWindow(child, SW_SHOW);
    Activate(client, child);
    if (maximize) SendMessage(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return child;
}

// Frame controls come off before anything else. When the child was active, the topmost other
// enabled visible child is activated, or none when there is no such child.
void DestroyChild(HWND client, HWND child) {
    ClientData* data = DataOf(client);
    if (!data || !IsWindow(child)) return;
    if (data->maximized == child) RemoveFrameControls(client);
    if (data->active == child) {
        // The topmost other child comes up; a disabled one takes no input.
        HWND next = 0;
        for (HWND h : Children(client))
            if (h != child && !next && IsWindowEnabled(h)) next = h;
        Activate(client, next);
        // Activation sends messages whose handlers could destroy the client and erase its entry.
        // So the pointer is fetched again rather than reused.
        if ((data = DataOf(client)) == nullptr) return;
        // Guarantees active never names the window about to be destroyed.
        if (data->active == child) data->active = 0;
    }
    DestroyWindow(child);
    // Rebuilt after destruction so the destroyed child's entry leaves the menu.
    RefreshWindowMenu(client);
}

void Next(HWND client, HWND from, bool previous) {
    ClientData* data = DataOf(client);
    if (!data) return;
    auto children = Children(client);
    if (children.size() < 2) return;
    // A null from means the active child. A window not among the visible children stops the move.
    if (!from) from = data->active;
    const auto at = std::find(children.begin(), children.end(), from);
    if (at == children.end()) return;
    // The z-order is topmost first. The next child is the one below, and the
    // one left goes to the bottom, so that every child comes round in turn;
    // the previous is the one above, the bottom one for the top child. A
    // disabled child takes no input and is passed over.
    const std::size_t n = children.size(), i = std::size_t(at - children.begin());
    HWND target = 0;
    for (std::size_t step = 1; step < n && !target; ++step) {
        // With three children [A, B, C] and from A, forward tries B then C, while backward tries C
        // then B. A then goes to the bottom, giving B, C, A, so the next forward move reaches C.
        const HWND candidate = children[previous ? (i + n - step) % n : (i + step) % n];
        if (IsWindowEnabled(candidate)) target = candidate;
    }
    if (!target) return;
    // Done before Activate raises the target.
    if (!previous) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Activate(client, target);
}

// Gives one icon row's height when any visible minimised child exists, otherwise 0. Cascade and
// tile subtract it so arranged children leave the icons at the bottom uncovered.
int IconAreaHeight(HWND client) {
    Window* w = Find(client);
    if (!w) return 0;
    for (HWND h : w->children)
        if (Window* c = Find(h); c && (c->exStyle & WS_EX_MDICHILD) && (c->style & WS_MINIMIZE) && (c->style & WS_VISIBLE))
            return GetSystemMetrics(SM_CYMINIMIZED);
    return 0;
}

// Sent as SC_RESTORE so the frame controls leave the bar when the child passes it to
// DefMDIChildProc.
void RestoreMaximized(HWND client) {
    ClientData* data = DataOf(client);
    if (data && data->maximized) SendMessage(data->maximized, WM_SYSCOMMAND, SC_RESTORE, 0);
}

LRESULT ClientProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Without a CLIENTCREATESTRUCT, windowMenu and firstChild stay 0. The frame's caption at this
    // moment becomes frameTitle.
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        ClientData data;
        if (cs && cs->lpCreateParams) {
            const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            data.windowMenu = ccs->hWindowMenu;
            data.firstChild = ccs->idFirstChild;
        }
        data.frameTitle = WindowTextOf(GetParent(handle));
        Clients()[handle] = data;
        return 0;
    }
    // The last message, after which DataOf no longer recognises the window.
    case WM_NCDESTROY:
        Clients().erase(handle);
        break;
    case WM_MDICREATE:
        // A null MDICREATESTRUCT creates nothing and returns 0.
        return lParam ? LRESULT(CreateChild(handle, *reinterpret_cast<const MDICREATESTRUCT*>(lParam))) : 0;
    case WM_MDIDESTROY:
        DestroyChild(handle, HWND(wParam));
        return 0;
    case WM_MDIACTIVATE:
        // A wParam naming a window outside this client is ignored.
        if (ClientOf(HWND(wParam)) == handle) Activate(handle, HWND(wParam));
        return 0;
    case WM_NCACTIVATE:
        // A frame that draws its own caption passes its activation on here,
        // for the active child's caption to follow.
        if (ClientData* data = DataOf(handle); data && data->active)
            SendMessage(data->active, WM_NCACTIVATE, wParam, lParam);
        break;
    case WM_MDIGETACTIVE: {
        ClientData* data = DataOf(handle);
        // lParam, when given, points to a BOOL that receives whether the active child is
        // maximised.
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = data && data->active && IsZoomed(data->active);
        return data ? LRESULT(data->active) : 0;
    }
    case WM_MDIRESTORE:
        // Routed as system commands so DefMDIChildProc updates the frame's bar.
        SendMessage(HWND(wParam), WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
    case WM_MDIMAXIMIZE:
        SendMessage(HWND(wParam), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return 0;
    case WM_MDINEXT:
        Next(handle, HWND(wParam), lParam != 0);
        return 0;
    case WM_MDITILE:
        RestoreMaximized(handle);
        return TileWindows(handle, UINT(wParam), nullptr, 0, nullptr);
    case WM_MDICASCADE:
        RestoreMaximized(handle);
        return CascadeWindows(handle, UINT(wParam), nullptr, 0, nullptr);
    case WM_MDIICONARRANGE:
        ArrangeIconicChildren(handle);
        return 0;
    // maximized is saved before RemoveFrameControls clears it. The controls come off the old bar
    // and go onto the new one. A zero wParam or lParam keeps the current bar or Window menu, and
    // the return value is the previous bar.
    case WM_MDISETMENU: {
        ClientData* data = DataOf(handle);
        if (!data) return 0;
        const HWND frame = FrameOfClient(handle);
        const HMENU old = GetMenu(frame);
        const HWND maximized = data->maximized;
        if (maximized) RemoveFrameControls(handle);
        if (wParam) SetMenu(frame, HMENU(wParam));
        if (lParam) data->windowMenu = HMENU(lParam);
        if (maximized) AddFrameControls(handle, maximized);
        RefreshWindowMenu(handle);
        return LRESULT(old);
    }
    case WM_MDIREFRESHMENU:
        RefreshWindowMenu(handle);
        DrawMenuBar(FrameOfClient(handle));
        // Returns the frame's current menu bar.
        return LRESULT(GetMenu(FrameOfClient(handle)));
    // The maximised child is refitted to the new size. AdjustWindowRectEx grows the client
    // rectangle so the child's caption and border fall outside and its client area fills the MDI
    // client. Scroll-bar styles are left out so they do not enlarge it.
    case WM_SIZE: {
        ClientData* data = DataOf(handle);
        if (data && data->maximized) {
            RECT area = Rect(0, 0, LOWORD(lParam), HIWORD(lParam));
            Window* c = Find(data->maximized);
            if (c) {
                AdjustWindowRectEx(&area, c->style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, c->exStyle);
                SetWindowPos(data->maximized, 0, area.left, area.top, area.right - area.left, area.bottom - area.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        // Icons then line up along the new bottom edge.
        ArrangeIconicChildren(handle);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(handle, message, wParam, lParam);
}

// Registered once during static initialisation. COLOR_APPWORKSPACE + 1 follows the Win32
// convention of a system colour index plus one in place of a brush.
const ATOM clientClass = [] {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = &ClientProc;
    wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "MDIClient";
    return RegisterClass(&wc);
}();

}  // namespace

// Works only for the desktop, using its work area, and for registered MDI clients, using the
// client rectangle. Icons fill from the bottom-left, left to right. For example, with icons 160
// wide in a 400-wide area, two fit per row and the third starts a row one icon height above.
void ArrangeIconicChildren(HWND parent) {
    Window* w = Find(parent);
    const bool desktop = w && w->handle == Desktop().handle;
    if (!w || (!desktop && !DataOf(parent))) return;
    RECT area;
    if (desktop) WorkArea(&area);
    else GetClientRect(parent, &area);
    const int width = GetSystemMetrics(SM_CXMINIMIZED), height = GetSystemMetrics(SM_CYMINIMIZED);
    int x = area.left, y = area.bottom - height;
    // Iterates a copy, so the loop stays valid if handlers of the moves change the window list.
    const auto children = w->children;
    // Bottom of the z-order first, so the order stays stable as children come up.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Window* c = Find(*it);
        // On the desktop, minimised windows count when visible. In a client, they count when they
        // are MDI children, whatever their visibility.
        if (!c || !(c->style & WS_MINIMIZE) || !(desktop ? (c->style & WS_VISIBLE) != 0 : (c->exStyle & WS_EX_MDICHILD) != 0))
            continue;
        SetWindowPos(*it, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        x += width;
        if (x + width > area.right && x > area.left) x = area.left, y -= height;
    }
}

}  // namespace ws

using namespace ws;

// Takes the caller's list, or the client's visible non-minimised children, optionally without
// disabled ones. Each window gets three quarters of the area. For three children and step 24, the
// bottom one lands at (0,0), the middle at (24,24) and the topmost at (48,48). The return value is
// the number arranged.
WORD CascadeWindows(HWND client, UINT how, const RECT* rect, UINT count, const HWND* kids) {
    std::vector<HWND> children = kids ? std::vector<HWND>(kids, kids + count) : Children(client, true);
    if (how & MDITILE_SKIPDISABLED)
        children.erase(std::remove_if(children.begin(), children.end(), [](HWND h) { return !IsWindowEnabled(h); }),
                       children.end());
    RECT area;
    if (rect) area = *rect;
    else GetClientRect(client, &area), area.bottom -= IconAreaHeight(client);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXSIZEFRAME);
    const int width = (area.right - area.left) * 3 / 4, height = (area.bottom - area.top) * 3 / 4;
    int i = 0;
    // The topmost child ends in front, at the last place.
    for (auto it = children.rbegin(); it != children.rend(); ++it, ++i)
        SetWindowPos(*it, HWND_TOP, area.left + i * step, area.top + i * step, width, height, SWP_NOACTIVATE);
    return WORD(children.size());
}

// Takes the same list as CascadeWindows but returns 0 at once when it is empty. Integer division
// can leave a thin strip unused at the right and bottom.
WORD TileWindows(HWND client, UINT how, const RECT* rect, UINT count, const HWND* kids) {
    std::vector<HWND> children = kids ? std::vector<HWND>(kids, kids + count) : Children(client, true);
    if (how & MDITILE_SKIPDISABLED)
        children.erase(std::remove_if(children.begin(), children.end(), [](HWND h) { return !IsWindowEnabled(h); }),
                       children.end());
    if (children.empty()) return 0;
    RECT area;
    if (rect) area = *rect;
    else GetClientRect(client, &area), area.bottom -= IconAreaHeight(client);
    const int n = int(children.size());
    // Up to three children share the area in one direction; more make a grid.
    int columns = n <= 3 ? ((how & MDITILE_HORIZONTAL) ? 1 : n) : int(std::ceil(std::sqrt(double(n))));
    const int rows = (n + columns - 1) / columns;
    const int width = (area.right - area.left) / columns, height = (area.bottom - area.top) / rows;
    for (int i = 0; i < n; ++i) {
        const int column = (how & MDITILE_HORIZONTAL) && n <= 3 ? 0 : i % columns;
        const int row = (how & MDITILE_HORIZONTAL) && n <= 3 ? i : i / columns;
        SetWindowPos(children[std::size_t(i)], 0, area.left + column * width, area.top + row * height, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return WORD(n);
}

// mcs lives on the stack, which works because SendMessage returns only after the client has
// created the child. The result is the new child, or 0.
HWND CreateMDIWindow(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                     HWND client, HINSTANCE instance, LPARAM param) {
    MDICREATESTRUCT mcs;
    mcs.szClass = className;
    mcs.szTitle = title;
    mcs.hOwner = instance;
    mcs.x = x, mcs.y = y, mcs.cx = width, mcs.cy = height;
    mcs.style = style;
    mcs.lParam = param;
    return HWND(SendMessage(client, WM_MDICREATE, 0, LPARAM(&mcs)));
}

// Acts only on a key-down with Ctrl held and Alt not, while a child is active. Ctrl+F6 or Ctrl+Tab
// moves to the next child, or the previous one with Shift. Ctrl+F4 closes the child when
// CloseAllowed agrees. TRUE tells the caller the key was consumed.
BOOL TranslateMDISysAccel(HWND client, MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    const ClientData* data = DataOf(client);
    // The high bit of GetKeyState means the key is down.
    if (!data || !data->active || !(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000))
        return FALSE;
    WPARAM command = 0;
    switch (msg->wParam) {
    case VK_F6:
    case VK_TAB:
        command = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
        break;
    case VK_F4:
        if (!CloseAllowed(data->active)) return FALSE;
        command = SC_CLOSE;
        break;
    default:
        return FALSE;
    }
    SendMessage(data->active, WM_SYSCOMMAND, command, LPARAM(msg->wParam));
    return TRUE;
}

// Meant to receive every message the frame does not handle itself. Without client data, most
// messages go straight to DefWindowProc.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
    ClientData* data = DataOf(client);
    switch (message) {
    case WM_COMMAND:
        if (data) {
            const UINT id = LOWORD(wParam);
            // Ids of 0xF000 and up are system commands, such as the bar buttons AddFrameControls
            // adds. They act on the active child.
            if (id >= 0xF000 && data->active) {
                SendMessage(data->active, WM_SYSCOMMAND, id, lParam);
                return 0;
            }
            // A Window menu pick restores a minimised child before activating it. Any id in the
            // range is consumed, even when no child matches.
            if (id >= data->firstChild && id < data->firstChild + 0x100) {
                for (HWND child : Children(client))
                    if (UINT(GetDlgCtrlID(child)) == id) {
                        if (IsIconic(child)) SendMessage(child, WM_SYSCOMMAND, SC_RESTORE, 0);
                        Activate(client, child);
                    }
                return 0;
            }
        }
        break;
    case WM_SYSCOMMAND:
        // Alt+- drops the active child's system menu down.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == '-' && data && data->active) {
            AskForSystemMenu(data->active);
            return 0;
        }
        break;
    case WM_SIZE:
        if (client) {
            RECT r;
            GetClientRect(frame, &r);
            // The client always fills the frame's client area. The client's own WM_SIZE then
            // refits a maximised child.
            MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
        }
        return 0;
    case WM_SETFOCUS:
        // A frame shown as an icon keeps the keys itself: its children,
        // with their fields, are out of sight.
        if (client && !IsIconic(frame)) SetFocus(data && data->active ? data->active : client);
        return 0;
    case WM_NCACTIVATE:
        // The active child's caption follows the frame's activation, and the frame's own is then
        // drawn by DefWindowProc.
        if (data && data->active) SendMessage(data->active, WM_NCACTIVATE, wParam, lParam);
        break;
    case WM_SETTEXT:
        if (data) {
            // A null text gives an empty frameTitle. The caption shown keeps the maximised child's
            // suffix.
            data->frameTitle = lParam ? reinterpret_cast<const char*>(lParam) : "";
            ShowFrameTitle(client);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    // A child whose parent is not a registered client gets plain DefWindowProc for everything.
    const HWND client = ClientOf(child);
    switch (message) {
    case WM_SYSCOMMAND:
        if (!client) break;
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            // A child without a maximise box ignores the request. Default processing sizes it from
            // WM_GETMINMAXINFO below, and then its buttons join the frame's bar.
            if (!(GetWindowLong(child, GWL_STYLE) & WS_MAXIMIZEBOX)) return 0;
            DefWindowProc(child, message, wParam, lParam);
            AddFrameControls(client, child);
            return 0;
        case SC_RESTORE:
        case SC_MINIMIZE:
            // Buttons leave the bar before default processing restores or minimises the child.
            if (DataOf(client) && DataOf(client)->maximized == child) RemoveFrameControls(client);
            break;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            Next(client, child, (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        default:
            break;
        }
        break;
    case WM_DESTROY:
        // A child destroyed directly takes its buttons out of the frame's bar.
        if (ClientData* data = client ? DataOf(client) : nullptr) {
            if (data->maximized == child) RemoveFrameControls(client);
            // Only cleared here. Choosing another child to activate happens in DestroyChild, on
            // the WM_MDIDESTROY path.
            if (data->active == child) data->active = 0;
        }
        break;
    case WM_CLOSE:
        if (client) {
            // Closing goes through the client so another child is activated and the Window menu is
            // rebuilt.
            SendMessage(client, WM_MDIDESTROY, WPARAM(child), 0);
            return 0;
        }
        break;
    case WM_GETMINMAXINFO:
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam); info && client) {
            // Default values first. Then the maximised rectangle is replaced with the client area
            // grown by the child's frame, the same sum the client's WM_SIZE uses.
            DefWindowProc(child, message, wParam, lParam);
            RECT area;
            GetClientRect(client, &area);
            AdjustWindowRectEx(&area, GetWindowLong(child, GWL_STYLE) & ~(WS_VSCROLL | WS_HSCROLL), FALSE,
                               GetWindowLong(child, GWL_EXSTYLE));
            info->ptMaxPosition = {area.left, area.top};
            info->ptMaxSize = {area.right - area.left, area.bottom - area.top};
            return 0;
        }
        break;
    case WM_PARENTNOTIFY:
        // Only a button press in a control of the child activates it. Other notifications are left
        // alone.
        if (LOWORD(wParam) != WM_LBUTTONDOWN && LOWORD(wParam) != WM_RBUTTONDOWN) break;
        [[fallthrough]];
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
        // A press anywhere on a child, or the focus arriving, activates it first.
        if (client && DataOf(client) && DataOf(client)->active != child) Activate(client, child);
        // WM_CHILDACTIVATE is fully handled here. The other messages continue to DefWindowProc.
        if (message == WM_CHILDACTIVATE) return 0;
        break;
    case WM_SETTEXT: {
        // The default stores the text first, so ShowFrameTitle reads the new title.
        const LRESULT result = DefWindowProc(child, message, wParam, lParam);
        if (client && DataOf(client) && DataOf(client)->maximized == child) ShowFrameTitle(client);
        return result;
    }
    default:
        break;
    }
    return DefWindowProc(child, message, wParam, lParam);
}
