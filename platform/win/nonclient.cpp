// The default non-client behaviour: the frame layout, WM_NCCALCSIZE,
// WM_NCHITTEST, WM_NCACTIVATE, presses on the frame, the caption buttons,
// the keyboard's way into the menus, and WM_SYSCOMMAND.
#include <algorithm>

#include "platform/rtl/programlong.h"
#include "platform/win/frame_internal.h"
#include "platform/win/userinput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winpaint.h"

namespace ws {
namespace {

// WS_CAPTION is two style bits (the border and the dialog frame), and both must be set, so a
// dialog frame alone gives no caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// An empty rectangle never counts as hit, so a caption button or icon that the layout did not
// place can never be hit.
bool Inside(const RECT& r, POINT p) { return !IsRectEmpty(&r) && PtInRect(&r, p); }

// The default layout of a window at a given size; the menu bar (of windows
// that are not children) wraps within the frame's inner width.
FrameLayout LayoutOfSize(const Window& w, int width, int height) {
    // A flat bar look's thicknesses replace the scroll bar widths; without one they are 0, and
    // LayoutFrame then falls back to the system metrics.
    const FlatBarLook* flat = w.frame && w.frame->flatBars ? &*w.frame->flatBars : nullptr;
    const int vScroll = flat ? flat->thickness[SB_VERT] : 0, hScroll = flat ? flat->thickness[SB_HORZ] : 0;
    // The first layout leaves the menu out. It gives the border and caption that place the menu
    // bar, and for a child or a window without a menu it is already the answer.
    const FrameLayout bare = LayoutFrame(w.style, w.exStyle, width, height, 0, vScroll, hScroll);
    if (w.IsChild() || !w.frame || !w.frame->menu) return bare;
    // The caption's bottom is one short of its height, so one more is the first row below it. For
    // example, with border 4 and caption height 19 the caption spans 4 to 22 and the menu starts
    // at 23.
    const POINT origin{bare.border, IsRectEmpty(&bare.caption) ? bare.border : bare.caption.bottom + 1};
    // The bar may wrap into several rows within the inner width, so the second layout reserves the
    // full height that MenuBarHeight answers.
    const int menuHeight = MenuBarHeight(w.handle, w.frame->menu, origin, width - 2 * bare.border);
    return LayoutFrame(w.style, w.exStyle, width, height, menuHeight, vScroll, hScroll);
}

void LayOutButtons(FrameLayout& f, DWORD style, DWORD exStyle) {
    // Caption buttons exist only on a captioned window with a system menu; otherwise every button
    // rectangle stays empty.
    if (IsRectEmpty(&f.caption) || !(style & WS_SYSMENU)) return;
    const bool tool = exStyle & WS_EX_TOOLWINDOW;
    const int bw = (tool ? GetSystemMetrics(SM_CXSMSIZE) : GetSystemMetrics(SM_CXSIZE)) - 2;
    const int bh = (tool ? GetSystemMetrics(SM_CYSMSIZE) : GetSystemMetrics(SM_CYSIZE)) - 4;
    // The buttons are centred vertically in the caption. With a caption spanning 4 to 22 and a
    // button height of 14, the top is 4 + (18 - 14) / 2 = 6.
    const int top = f.caption.top + (f.caption.bottom - f.caption.top - bh) / 2;
    // Close sits 2 pixels in from the caption's right end; every other button is placed leftward
    // from it.
    f.closeButton = Bounds(f.caption.right - 2 - bw, top, bw, bh);
    int left = f.closeButton.left;
    if (!tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        // Maximize keeps a 2-pixel gap from close, while minimize touches maximize. Both are
        // placed if either box style is set, and the style decides later whether a press does
        // anything.
        f.maximizeButton = Bounds(left - 2 - bw, top, bw, bh);
        f.minimizeButton = Bounds(f.maximizeButton.left - bw, top, bw, bh);
    } else if (!tool && (exStyle & WS_EX_CONTEXTHELP)) {
        f.helpButton = Bounds(left - 2 - bw, top, bw, bh);
    }
    // Tool windows and dialog-modal frames get no system icon, so a click there falls through to
    // HTCAPTION.
    if (!tool && !(exStyle & WS_EX_DLGMODALFRAME)) {
        const int icon = GetSystemMetrics(SM_CXSMICON);
        f.systemIcon = Bounds(f.caption.left + 1, f.caption.top + (f.caption.bottom - f.caption.top - icon) / 2,
                              icon, icon);
    }
}

// A press on a caption button: drawn pressed while the mouse is on it;
// answers whether the button was released on itself.
bool TrackCaptionButton(HWND handle, LRESULT button, const RECT& rect) {
    // A nested message loop that runs until the button is released, Escape is pressed, capture is
    // lost, or WM_QUIT arrives.
    FrameState* frame = FrameOf(handle);
    frame->pressedButton = button;
    PaintCaptionButtons(handle);
    // Capture routes every mouse message here, even when the pointer leaves the window.
    SetCapture(handle);
    bool inside = true;
    MSG msg;
    while (GetCapture() == handle) {
        // The button is already up but no message shows it, so the release was lost: this counts
        // as a cancel rather than a click.
        if (ButtonReleasedUnseen()) {
            inside = false;
            break;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            // WM_QUIT is posted again so that the outer message loop ends too.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // Input queued before the capture arrives in its non-client form.
        const bool move = msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE;
        const bool up = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP;
        if (move || up) {
            RECT window;
            GetWindowRect(handle, &window);
            // The button rectangle is in window coordinates, so the screen point is moved by the
            // window's top-left corner first.
            inside = PtInRect(&rect, POINT{msg.pt.x - window.left, msg.pt.y - window.top});
            // A message dispatched earlier may have destroyed the window, which drops its frame
            // state. The pointer is therefore fetched again, and null means the window is gone.
            if ((frame = FrameOf(handle)) == nullptr) return false;
            const LRESULT drawn = inside ? button : HTNOWHERE;
            // The buttons are repainted only when the drawn state flips, not on every move within
            // the button or outside it.
            if (frame->pressedButton != drawn) {
                frame->pressedButton = drawn;
                PaintCaptionButtons(handle);
            }
            if (up) break;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            inside = false;
            break;
        }
        // Other messages are handled as usual, so the program keeps running while the button is
        // held.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Capture is released only if it is still ours; a dispatched message may have given it to
    // another window.
    if (GetCapture() == handle) ReleaseCapture();
    if ((frame = FrameOf(handle)) == nullptr) return false;
    frame->pressedButton = HTNOWHERE;
    PaintCaptionButtons(handle);
    return inside;
}

// On an iconic window minimize restores, and on a zoomed one maximize restores. Any hit that is
// not a button answers 0.
WPARAM CommandOfButton(HWND handle, LRESULT hit) {
    switch (hit) {
    case HTCLOSE: return SC_CLOSE;
    case HTMINBUTTON: return IsIconic(handle) ? SC_RESTORE : SC_MINIMIZE;
    case HTMAXBUTTON: return IsZoomed(handle) ? SC_RESTORE : SC_MAXIMIZE;
    case HTHELP: return SC_CONTEXTHELP;
    default: return 0;
    }
}

bool ButtonEnabled(const Window& w, LRESULT hit) {
    if (hit == HTMINBUTTON) return w.style & WS_MINIMIZEBOX;
    if (hit == HTMAXBUTTON) return w.style & WS_MAXIMIZEBOX;
    // Close is disabled only by the class style; the system menu's state is checked later, in
    // CloseAllowed.
    if (hit == HTCLOSE) return !(w.windowClass->style & CS_NOCLOSE);
    return true;
}

// Each press becomes a WM_SYSCOMMAND sent to the window itself, so its own procedure can intercept
// it before SystemCommand runs.
LRESULT NonClientButtonDown(HWND handle, LRESULT hit, LPARAM lParam, bool doubleClick) {
    Window* w = Find(handle);
    if (!w) return 0;
    switch (hit) {
    case HTCAPTION:
        // A double click on the caption toggles between maximized and restored, but only for
        // windows with a maximize box.
        if (doubleClick && (w->style & WS_MAXIMIZEBOX))
            SendMessage(handle, WM_SYSCOMMAND, IsZoomed(handle) || IsIconic(handle) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (!doubleClick)
            SendMessage(handle, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        return 0;
    case HTSYSMENU:
        // A double click on the system icon closes the window; a single click opens the system
        // menu.
        if (doubleClick) SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else SendMessage(handle, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
        return 0;
    case HTMENU:
        SendMessage(handle, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return 0;
    case HTHSCROLL:
    case HTVSCROLL:
        SendMessage(handle, WM_SYSCOMMAND, (hit == HTHSCROLL ? SC_HSCROLL : SC_VSCROLL) + hit, lParam);
        return 0;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP: {
        if (!ButtonEnabled(*w, hit)) return 0;
        const FrameLayout f = LayoutFrame(*w);
        const RECT rect = hit == HTCLOSE ? f.closeButton : hit == HTMINBUTTON ? f.minimizeButton
                          : hit == HTMAXBUTTON ? f.maximizeButton : f.helpButton;
        // The command is sent only when the press ended on the button and the window survived the
        // tracking loop.
        if (TrackCaptionButton(handle, hit, rect) && IsWindow(handle))
            SendMessage(handle, WM_SYSCOMMAND, CommandOfButton(handle, hit), lParam);
        return 0;
    }
    case HTGROWBOX:
        if (LayoutFrame(*w).sizable) SendMessage(handle, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, lParam);
        return 0;
    default:
        // The HT border codes and the WMSZ codes run in the same order, so HTTOP, third in the HT
        // range, becomes WMSZ_TOP. A zoomed window cannot be sized from its border.
        if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && !IsZoomed(handle))
            SendMessage(handle, WM_SYSCOMMAND, SC_SIZE + WPARAM(hit - HTLEFT + WMSZ_LEFT), lParam);
        return 0;
    }
}

// Answers 0 for any hit outside the sizing borders, which leaves the cursor to the default
// handling.
std::uintptr_t SizingCursor(LRESULT hit) {
    switch (hit) {
    case HTLEFT: case HTRIGHT: return IDC_SIZEWE;
    case HTTOP: case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT: case HTBOTTOMRIGHT: case HTGROWBOX: return IDC_SIZENWSE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return 0;
    }
}

// Answers HTNOWHERE for a point off the window. Otherwise the point is tested in window
// coordinates in a fixed order: client, border band, caption, menu, scroll bars, corner.
LRESULT HitTest(const Window& w, POINT screen) {
    RECT window;
    GetWindowRect(w.handle, &window);
    if (!PtInRect(&window, screen)) return HTNOWHERE;
    const POINT p{screen.x - window.left, screen.y - window.top};
    const FrameLayout f = LayoutFrame(w);
    // The client area is where WM_NCCALCSIZE put it, which a window that
    // lays out its own frame may have moved off the default layout's.
    if (Inside(w.client, p)) return HTCLIENT;
    const int width = w.Width(), height = w.Height();
    // The border band is checked before the caption, so the pixels along the frame's edge size the
    // window even beside the caption.
    if (f.border > 0 && (p.x < f.border || p.y < f.border || p.x >= width - f.border || p.y >= height - f.border)) {
        if (!f.sizable) return HTBORDER;
        // The corners reach along the edges as far as a caption button is wide.
        const int corner = GetSystemMetrics(SM_CXSIZE) + f.border;
        const bool left = p.x < corner, right = p.x >= width - corner;
        const bool top = p.y < corner, bottom = p.y >= height - corner;
        // The top and bottom edges are tested first, so a corner pixel resolves through them.
        if (p.y < f.border) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= height - f.border) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < f.border) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (Inside(f.caption, p)) {
        if (Inside(f.systemIcon, p)) return HTSYSMENU;
        if (Inside(f.closeButton, p)) return HTCLOSE;
        if (Inside(f.maximizeButton, p)) return HTMAXBUTTON;
        if (Inside(f.minimizeButton, p)) return HTMINBUTTON;
        if (Inside(f.helpButton, p)) return HTHELP;
        return HTCAPTION;
    }
    if (Inside(f.menuBar, p)) return HTMENU;
    if (Inside(f.vertical, p)) return HTVSCROLL;
    if (Inside(f.horizontal, p)) return HTHSCROLL;
    // The square between two scroll bars acts as a grow box only on a sizable frame.
    if (Inside(f.corner, p)) return f.sizable ? HTGROWBOX : HTNOWHERE;
    // This is the default layout's client area that the window's own layout left outside its
    // client, so nothing there responds.
    if (Inside(f.client, p)) return HTNOWHERE;
    return f.border > 0 || !IsRectEmpty(&f.caption) ? HTBORDER : HTNOWHERE;
}

LRESULT CalcSize(Window& w, WPARAM calcValidRects, LPARAM lParam) {
    // With calcValidRects set, lParam points to NCCALCSIZE_PARAMS and its first rectangle is used;
    // otherwise lParam is a plain RECT.
    RECT* r = calcValidRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    if (!r) return 0;
    // The proposed window rectangle, in parent coordinates, is laid out at its own size, and its
    // client is moved back by the window's top-left. For example, a window at (100, 50) with
    // client origin (4, 23) gets a client starting at (104, 73).
    const FrameLayout f = LayoutOfSize(w, r->right - r->left, r->bottom - r->top);
    const RECT window = *r;
    *r = f.client;
    OffsetRect(r, window.left, window.top);
    return 0;
}

// Context help: the next click names the window it asks about.
void ContextHelp(HWND handle) {
    // Capture makes the next click come here wherever it lands on screen.
    SetCapture(handle);
    SetCursor(LoadCursor(0, IDC_HELP));
    MSG msg;
    while (GetCapture() == handle) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
            // Capture is released first, so the window under the point can be found and WM_HELP
            // goes to that window.
            ReleaseCapture();
            const HWND target = WindowFromPoint(msg.pt);
            if (!target) break;
            HELPINFO help;
            help.iCtrlId = GetDlgCtrlID(target);
            help.hItemHandle = target;
            help.MousePos = msg.pt;
            SendMessage(target, WM_HELP, 0, LPARAM(&help));
            break;
        }
        // A key or right click cancels help mode without sending WM_HELP.
        if (msg.message == WM_KEYDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_SYSKEYDOWN) break;
        // Moves and left releases are swallowed, so they neither reach windows nor replace the
        // help cursor.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP || msg.message == WM_NCMOUSEMOVE ||
            msg.message == WM_NCLBUTTONUP)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == handle) ReleaseCapture();
}

LRESULT SystemCommand(HWND handle, WPARAM command, LPARAM lParam) {
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The low four bits of the command carry extra data, such as a hit code, and are masked off to
    // pick the action. lParam holds the screen point.
    switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
        TrackMoveSize(handle, command, screen);
        return 0;
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_RESTORE:
        ChangeWindowState(handle, command & 0xFFF0);
        return 0;
    case SC_CLOSE:
        // WM_CLOSE is sent only if neither the class style nor a greyed or disabled Close item in
        // the system menu forbids it.
        if (CloseAllowed(handle)) SendMessage(handle, WM_CLOSE, 0, 0);
        return 0;
    case SC_HSCROLL:
    case SC_VSCROLL:
        TrackWindowScrollBar(handle, (command & 0xFFF0) == SC_HSCROLL ? SB_HORZ : SB_VERT, screen);
        return 0;
    case SC_MOUSEMENU:
        TrackMenuBarByMouse(handle, screen);
        return 0;
    case SC_KEYMENU:
        // lParam is the mnemonic character, or 0 when Alt alone or F10 opened the menu.
        TrackMenuBarByKey(handle, int(lParam));
        return 0;
    case SC_CONTEXTHELP:
        ContextHelp(handle);
        return 0;
    default:
        return 0;
    }
}

// The keyboard's way into the menus: Alt pressed and released alone, F10,
// Alt with a mnemonic, Alt+Space; Alt+F4 closes.
struct KeyMenuState {
    // Set by a fresh Alt press and cleared by any other system key or character, so releasing Alt
    // opens the menu only when nothing came between.
    bool altAlone = false;
};

KeyMenuState& TheKeyMenu() {
    // One state is shared by every window, since Alt handling follows the keyboard rather than a
    // single window.
    static ProgramLong<KeyMenuState> state;
    return *state;
}

HWND MenuWindowFor(HWND handle) {
    // An MDI child's keys reach its frame's menu bar.
    HWND root = GetAncestor(handle, GA_ROOT);
    // A window without a root ancestor handles its own menu keys.
    return root ? root : handle;
}

// Answers whether the key was consumed; false leaves it to the default procedure.
bool SystemKey(HWND handle, UINT message, WPARAM key, LPARAM lParam) {
    auto& state = TheKeyMenu();
    switch (message) {
    case WM_SYSKEYDOWN:
        if (key == VK_MENU) {
            // Bit 30 of lParam is the previous key state, so an autorepeated Alt does not set the
            // flag again.
            if (!(lParam & (LPARAM(1) << 30))) state.altAlone = true;
            return true;
        }
        state.altAlone = false;
        // Bit 29 says Alt was held. The close is posted rather than sent, so it runs after this
        // key message returns.
        if (key == VK_F4 && (lParam & (LPARAM(1) << 29))) {
            PostMessage(MenuWindowFor(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        if (key == VK_F10) {
            SendMessage(MenuWindowFor(handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
            return true;
        }
        return false;
    case WM_SYSKEYUP:
        // LastKeyDown guards against another key pressed and released while Alt was held.
        if (key == VK_MENU && state.altAlone && LastKeyDown() == VK_MENU) {
            state.altAlone = false;
            SendMessage(MenuWindowFor(handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
            return true;
        }
        return false;
    case WM_SYSCHAR:
        state.altAlone = false;
        // Alt+Enter and Alt+Escape are consumed without opening the menu.
        if (key == '\r' || key == 27) return true;
        // Any other character goes to the menu as a mnemonic, as Alt+Space does for the system
        // menu.
        SendMessage(MenuWindowFor(handle), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(key));
        return true;
    default:
        return false;
    }
}

}  // namespace

bool CloseAllowed(HWND handle) {
    Window* w = Find(handle);
    if (!w || (w->windowClass->style & CS_NOCLOSE)) return false;
    if (w->frame && w->frame->systemMenu) {
        // GetMenuState answers -1 when the menu has no Close item, and that case leaves closing
        // allowed.
        const UINT state = GetMenuState(w->frame->systemMenu, UINT(SC_CLOSE), MF_BYCOMMAND);
        if (state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED))) return false;
    }
    return true;
}

bool ButtonReleasedUnseen() {
    MSG msg;
    // The high bit of GetAsyncKeyState marks the button as held, so a value of 0 or more means it
    // is up. This answers true only when no message waits, so a queued release is still handled as
    // a message.
    return GetAsyncKeyState(VK_LBUTTON) >= 0 && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
}

FrameState& FrameOf(Window& w) {
    // The frame state is made on first use. The handle overload therefore answers null only for a
    // window that no longer exists.
    if (!w.frame) w.frame = std::make_shared<FrameState>();
    return *w.frame;
}

FrameState* FrameOf(HWND handle) {
    Window* w = Find(handle);
    return w ? &FrameOf(*w) : nullptr;
}

// Only a captioned window keeps a visible frame while minimized; one without a caption lays out
// like any other.
bool ShowsMinimized(const Window& w) { return (w.style & WS_MINIMIZE) && HasCaption(w.style); }

// Peels the frame from the outside in: border, caption, menu bar, client edge, then the scroll
// bars. What remains is the client area.
FrameLayout LayoutFrame(DWORD style, DWORD exStyle, int width, int height, int menuHeight, int vScrollWidth,
                        int hScrollHeight) {
    FrameLayout f;
    const bool thick = style & WS_THICKFRAME;
    const bool fixed = (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME);
    f.sizable = thick;
    // A thick frame wins over a dialog frame, which wins over a thin border; a window with none of
    // them has no border.
    f.border = thick ? GetSystemMetrics(SM_CXSIZEFRAME) : fixed ? GetSystemMetrics(SM_CXFIXEDFRAME)
               : (style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
    RECT r = Rect(0, 0, width, height);
    InflateRect(&r, -f.border, -f.border);
    if (HasCaption(style)) {
        const int h = (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
        f.caption = Rect(r.left, r.top, r.right, r.top + h - 1);
        r.top += h;
        LayOutButtons(f, style, exStyle);
    }
    if (menuHeight > 0) {
        f.menuBar = Rect(r.left, r.top, r.right, r.top + menuHeight);
        r.top += menuHeight;
    }
    const int edge = (exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : (exStyle & WS_EX_STATICEDGE) ? 1 : 0;
    InflateRect(&r, -edge, -edge);
    // A scroll bar thickness of 0 or less means the system metric.
    const int cx = vScrollWidth > 0 ? vScrollWidth : GetSystemMetrics(SM_CXVSCROLL);
    const int cy = hScrollHeight > 0 ? hScrollHeight : GetSystemMetrics(SM_CYHSCROLL);
    // A scroll bar is placed only when the remaining area is at least as wide or tall as the bar.
    if ((style & WS_VSCROLL) && r.right - r.left >= cx) {
        if (exStyle & WS_EX_LEFTSCROLLBAR) {
            f.vertical = Rect(r.left, r.top, r.left + cx, r.bottom);
            r.left += cx;
        } else {
            f.vertical = Rect(r.right - cx, r.top, r.right, r.bottom);
            r.right -= cx;
        }
    }
    if ((style & WS_HSCROLL) && r.bottom - r.top >= cy) {
        f.horizontal = Rect(r.left, r.bottom - cy, r.right, r.bottom);
        r.bottom -= cy;
        // When both bars are shown, the vertical bar stops above the horizontal one, and the
        // square left at their meeting becomes the corner.
        if (!IsRectEmpty(&f.vertical)) {
            f.vertical.bottom = r.bottom;
            f.corner = Rect(f.vertical.left, r.bottom, f.vertical.right, r.bottom + cy);
        }
    }
    // The client never turns inside out. In a window narrower than its frame, right is pulled back
    // to left, which gives an empty client.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    f.client = r;
    return f;
}

FrameLayout LayoutFrame(const Window& w) {
    if (ShowsMinimized(w)) {
        // A minimized window with a caption is laid out without scroll bars or a client edge, so
        // the caption and buttons are placed as on the full frame.
        FrameLayout f = LayoutFrame(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle & ~WS_EX_CLIENTEDGE, w.Width(),
                                    w.Height(), 0);
        // A minimized window's client area is empty at its top-left corner,
        // so client coordinates are window coordinates there.
        f.client = Rect(0, 0, 0, 0);
        return f;
    }
    return LayoutOfSize(w, w.Width(), w.Height());
}

bool HasNonClientArea(const Window& w) {
    // True when the client rectangle leaves any part of the window uncovered; callers use this to
    // skip painting a frame the window lacks.
    return w.client.left > 0 || w.client.top > 0 || w.client.right < w.Width() || w.client.bottom < w.Height();
}

// Answers true when the message was handled here, with its result set; false lets the default
// procedure go on with it.
bool DefaultFrameMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    Window* w = Find(handle);
    if (!w) return false;
    result = 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The menu is kept only for a non-child window and only when the handle names a real menu,
        // since a child's hMenu is its identifier.
        if (cs && cs->hMenu && !w->IsChild() && IsMenu(cs->hMenu)) FrameOf(*w).menu = cs->hMenu;
        if (w->style & WS_SYSMENU) FrameOf(*w).madeWithSystemMenu = true;
        return false;  // the text is kept by the default procedure
    }
    case WM_NCCALCSIZE:
        if (ShowsMinimized(*w)) {
            RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
            // The client becomes empty at the rectangle's top-left, as LayoutFrame's minimized
            // layout expects.
            r->right = r->left, r->bottom = r->top;
            return true;
        }
        result = CalcSize(*w, wParam, lParam);
        return true;
    case WM_NCHITTEST:
        result = HitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return true;
    case WM_NCPAINT:
        PaintFrame(handle, HRGN(wParam));
        return true;
    case WM_NCACTIVATE:
        FrameOf(*w).active = wParam != 0;
        // -1: the frame is painted anyway, in the state it has by then.
        if (lParam != -1 && HasNonClientArea(*w) && IsWindowVisible(handle)) PaintFrame(handle, 1);
        result = TRUE;
        return true;
    case WM_SETTEXT: {
        RECT none;
        // The caption shows the text, so only the frame is invalidated; false lets the default
        // procedure store the new text.
        if (HasNonClientArea(*w)) RedrawWindow(handle, &none, 0, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        return false;  // the default procedure keeps the text
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        result = NonClientButtonDown(handle, LRESULT(wParam), lParam, message == WM_NCLBUTTONDBLCLK);
        return true;
    case WM_NCRBUTTONUP:
        // A right click released on the caption or the system icon asks the window for its context
        // menu, naming the window itself.
        if (wParam == HTCAPTION || wParam == HTSYSMENU) SendMessage(handle, WM_CONTEXTMENU, handle, lParam);
        return true;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
        // These are consumed with result 0, so they do nothing further.
        return true;
    case WM_SYSCOMMAND:
        result = SystemCommand(handle, wParam, lParam);
        return true;
    case WM_SETCURSOR: {
        // The borders show the sizing cursors; everything else is left to the default.
        const std::uintptr_t cursor = SizingCursor(std::int16_t(LOWORD(lParam)));
        // A child first asks its parent, and a parent that sets the cursor itself (answering
        // nonzero) wins over the sizing cursor.
        if (!cursor || (w->IsChild() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))) return false;
        SetCursor(LoadCursor(0, cursor));
        result = TRUE;
        return true;
    }
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return SystemKey(handle, message, wParam, lParam);
    case WM_NCDESTROY:
        // Both menus go with the window, except a child's hMenu, which is not a menu. Dropping the
        // frame state makes FrameOf start fresh.
        if (w->frame && w->frame->systemMenu) DestroyMenu(w->frame->systemMenu);
        if (w->frame && w->frame->menu && !w->IsChild()) DestroyMenu(w->frame->menu);
        w->frame.reset();
        return false;
    default:
        return false;
    }
}

}  // namespace ws

using namespace ws;

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    // A 1000 by 1000 window is laid out, and the frame's thickness on each side is the client's
    // distance from that edge. A menu counts as one SM_CYMENU row, because without a window the
    // bar cannot be wrapped.
    const FrameLayout f = LayoutFrame(style, exStyle, 1000, 1000, menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->left -= f.client.left;
    rect->top -= f.client.top;
    // For example, a client right edge of 996 grows the rectangle's right by 4.
    rect->right += 1000 - f.client.right;
    rect->bottom += 1000 - f.client.bottom;
    return TRUE;
}

// No extended style is assumed, so client edges and tool-window captions add nothing.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
