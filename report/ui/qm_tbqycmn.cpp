// Shared routines of the docking-toolbar library.
#include "report/ui/qm_tbqycmn.h"

#include <algorithm>

#include "platform/rtl/programlong.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/graphics.h"
#include "platform/win/msgqueue.h"
#include "platform/win/winpaint.h"
#include "platform/win/userinput.h"

int (*ToolbarDockPositionOf)(TControl* control) = nullptr;

// Removes and dispatches every WM_PAINT waiting in the calling thread's queue, for any of its
// windows, until none is left, so pending repaints are done before the caller goes on.
void FlushPaintMessages() {
    MSG msg;
    while (PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&msg);
}

// True whenever the system reports any foreground window at all, whichever process owns it; zero
// only while no window has the foreground.
bool AppIsActive() { return GetForegroundWindow() != 0; }

// Walks the top-level windows in Z order from the top, skipping `exclude`, the application window
// and hidden or disabled ones. Returns the first one that is not topmost; failing that, the
// highest topmost one seen; and 0 if none qualifies.
HWND FindOtherTopWindow(HWND exclude) {
    const HWND application = Application ? Application->Handle() : 0;
    HWND topmost = 0;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == exclude || w == application || !IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
        if (!(GetWindowLongPtr(w, GWL_EXSTYLE) & WS_EX_TOPMOST)) return w;
        if (!topmost) topmost = w;
    }
    return topmost;
}

// Selects the font into the screen DC only long enough to read its metrics, putting the old object
// back before the DC is released; the result is the full cell height in screen pixels.
int FontTextHeight(TFont* font) {
    const HDC dc = GetDC(0);
    const HGDIOBJ old = SelectObject(dc, font->Handle());
    TEXTMETRICA metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return metrics.tmHeight;
}

// ---- hook clients ----------------------------------------------------------------------------

namespace {

// One entry per procedure; `references` counts repeated adds, and `codes` stays as given by the
// first add.
struct HookClient {
    THookProc proc;
    int references;
    THookCodes codes;
};

// The three thread hooks and what they serve: the sent-message hook the
// activation and position codes, the destruction hook its own, the
// retrieved-message hook the mouse moves.
enum HookKind { kSentHook, kDestroyHook, kRetrievedHook };

// Both arrays are indexed by HookKind: `uses` counts the registrations that need each hook, and
// `observers` holds the handle from the Add*Observer call, 0 while that hook is not installed.
struct HookRegistry {
    std::vector<HookClient> clients;
    int uses[3] = {0, 0, 0};
    int observers[3] = {0, 0, 0};
};

// Tool windows leave it from their destructors, whenever those run.
HookRegistry& Registry() {
    static ProgramLong<HookRegistry> registry;
    return *registry;
}

HookKind KindOf(THookCode code) {
    // Every code that is neither destruction nor mouse move falls to the sent-message hook.
    return code == hcDestroyWindow ? kDestroyHook : code == hcMouseMove ? kRetrievedHook : kSentHook;
}

void Notify(THookCode code, HWND window, WPARAM wParam, LPARAM lParam) {
    // A copy: a client may add or remove clients.
    const std::vector<HookClient> clients = Registry().clients;
    for (const HookClient& client : clients) {
        if (!client.codes.Contains(code)) continue;
        try {
            client.proc(code, window, wParam, lParam);
        } catch (...) {
            // A client's failure must not reach the window that caused the notice.
        }
    }
}

void Install(HookKind kind) {
    int& observer = Registry().observers[kind];
    // A nonzero handle means the hook is already in place, so a second call adds no second
    // observer.
    if (observer) return;
    switch (kind) {
        case kSentHook:
            observer = AddSentMessageObserver([](const MSG& msg) {
                if (msg.message == WM_ACTIVATEAPP) Notify(hcActivateApp, msg.hwnd, msg.wParam, msg.lParam);
                if (msg.message == WM_WINDOWPOSCHANGED) Notify(hcWindowPosChanged, msg.hwnd, msg.wParam, msg.lParam);
            });
            break;
        case kDestroyHook:
            observer = AddDestructionObserver([](HWND window) { Notify(hcDestroyWindow, window, 0, 0); });
            break;
        case kRetrievedHook:
            observer = AddRetrievedMessageObserver([](MSG& msg) {
                if (msg.message == WM_MOUSEMOVE) Notify(hcMouseMove, msg.hwnd, msg.wParam, msg.lParam);
            });
            break;
    }
}

void Uninstall(HookKind kind) {
    int& observer = Registry().observers[kind];
    if (observer) RemoveObserver(observer);
    // Reset to 0 so a later Install adds the observer again.
    observer = 0;
}

// The hooks a set of codes needs, each once.
std::vector<HookKind> KindsOf(THookCodes codes) {
    // Example: {hcActivateApp, hcWindowPosChanged, hcMouseMove} gives {kSentHook, kRetrievedHook},
    // so the sent hook is counted once, not twice.
    std::vector<HookKind> kinds;
    for (THookCode code : {hcActivateApp, hcWindowPosChanged, hcDestroyWindow, hcMouseMove})
        if (codes.Contains(code) && std::find(kinds.begin(), kinds.end(), KindOf(code)) == kinds.end())
            kinds.push_back(KindOf(code));
    return kinds;
}

}  // namespace

void AddHookClient(THookProc proc, THookCodes codes, bool noSystemHooks) {
    auto& clients = Registry().clients;
    const auto it = std::find_if(clients.begin(), clients.end(), [proc](const HookClient& c) { return c.proc == proc; });
    // A repeated add only raises `references`; the codes passed now do not replace the stored
    // ones.
    if (it != clients.end())
        ++it->references;
    else
        clients.push_back({proc, 1, codes});
    // With `noSystemHooks` the client is listed but no hook count rises, so it hears only codes
    // whose hooks other clients keep installed.
    if (noSystemHooks) return;
    for (HookKind kind : KindsOf(codes))
        if (Registry().uses[kind]++ == 0) Install(kind);
}

void RemoveHookClient(THookProc proc) {
    auto& clients = Registry().clients;
    const auto it = std::find_if(clients.begin(), clients.end(), [proc](const HookClient& c) { return c.proc == proc; });
    if (it == clients.end()) return;
    const THookCodes codes = it->codes;
    // The entry goes only when its last reference does, but the hook counts for its stored codes
    // drop on every remove.
    if (--it->references == 0) clients.erase(it);
    for (HookKind kind : KindsOf(codes))
        if (Registry().uses[kind] > 0 && --Registry().uses[kind] == 0) Uninstall(kind);
}

// Tells whether the hook serving `code` is installed, not whether any client asked for that code.
bool HookInstalled(THookCode code) { return Registry().observers[KindOf(code)] != 0; }

// ---- printing --------------------------------------------------------------------------------

namespace {

// Prints a window at its place: `r` in the printing window's client
// coordinates, the DC's origin moved there and its drawing kept inside.
void PrintAt(HWND window, HDC dc, const RECT& r, LPARAM flags) {
    // Saving and restoring the DC undoes the origin and clip changes, so each window printed after
    // it starts from the same state. Example: a child at (10,20) sized 30x40 moves the origin by
    // (10,20) and is clipped to 0,0..30,40.
    const int saved = SaveDC(dc);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x + r.left, origin.y + r.top, nullptr);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    SendMessage(window, WM_PRINT, WPARAM(dc), flags);
    RestoreDC(dc, saved);
}

}  // namespace

void HandlePrintMessage(HWND window, TMessage& message, const std::function<void(HWND, HDC)>& paintFrame) {
    const HDC dc = HDC(message.WParam);
    const LPARAM flags = message.LParam;
    // Set before the visibility check, so a hidden window still reports the message as handled.
    message.Result = 1;
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(window)) return;
    const int saved = SaveDC(dc);
    if (flags & PRF_NONCLIENT) {
        const int frame = SaveDC(dc);
        paintFrame(window, dc);
        RestoreDC(dc, frame);
    }
    RECT windowRect;
    GetWindowRect(window, &windowRect);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    // Client area's offset from the window's top-left corner: a window at (100,100) whose client
    // starts at (104,122) gives (4,22).
    const POINT offset{client.x - windowRect.left, client.y - windowRect.top};
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    if (flags & PRF_CLIENT) {
        // After a frame is printed the DC origin is still the window corner, so it is shifted onto
        // the client area before erasing and client printing.
        if (flags & PRF_NONCLIENT) SetViewportOrgEx(dc, origin.x + offset.x, origin.y + offset.y, nullptr);
        if (flags & PRF_ERASEBKGND) SendMessage(window, WM_ERASEBKGND, WPARAM(dc), 0);
        SendMessage(window, WM_PRINTCLIENT, WPARAM(dc), 0);
        // Children and owned windows are placed by `placeOf`, which gives rectangles in this
        // window's client coordinates, matching this origin.
        SetViewportOrgEx(dc, origin.x + offset.x, origin.y + offset.y, nullptr);
        const auto placeOf = [window](HWND other) {
            RECT r;
            GetWindowRect(other, &r);
            POINT corner{r.left, r.top};
            ScreenToClient(window, &corner);
            return RECT{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
        };
        // Bottom child first, so those above end on top.
        const HWND top = GetWindow(window, GW_CHILD);
        // GW_HWNDLAST of the top child is the bottom of the Z order, walked upward with
        // GW_HWNDPREV.
        if (flags & PRF_CHILDREN)
            for (HWND child = top ? GetWindow(top, GW_HWNDLAST) : 0; child; child = GetWindow(child, GW_HWNDPREV))
                if (IsWindowVisible(child) && GetParent(child) == window)
                    PrintAt(child, dc, placeOf(child), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        // Owned windows are found among the top-level windows whose owner is this window, and are
        // printed with the caller's flags.
        if (flags & PRF_OWNED)
            for (HWND owned = GetWindow(GetDesktopWindow(), GW_CHILD); owned; owned = GetWindow(owned, GW_HWNDNEXT))
                if (owned != window && IsWindowVisible(owned) && GetWindow(owned, GW_OWNER) == window)
                    PrintAt(owned, dc, placeOf(owned), flags);
    }
    RestoreDC(dc, saved);
}

void HandlePrintClientMessage(TWinControl* control, TMessage& message) {
    const HDC dc = HDC(message.WParam);
    const int saved = SaveDC(dc);
    // WM_PRINTCLIENT is answered by running the control's own WM_PAINT handling on the DC passed
    // in WParam; the save and restore keep its changes off the caller's DC.
    control->Perform(WM_PAINT, message.WParam, 0);
    RestoreDC(dc, saved);
}

void SelectFrameUpdateRegion(HWND window, HDC dc, HRGN region) {
    // Values 0 and 1 carry no region: WM_NCPAINT uses 1 for the whole window.
    if (region <= 1) return;
    RECT r;
    GetWindowRect(window, &r);
    if (SelectClipRgn(dc, region) == ERROR) {
        const HRGN whole = CreateRectRgnIndirect(&r);
        SelectClipRgn(dc, whole);
        DeleteObject(whole);
    }
    // Moves the clip from screen to window coordinates, where the DC's origin is the window's
    // top-left corner.
    OffsetClipRgn(dc, -r.left, -r.top);
}
