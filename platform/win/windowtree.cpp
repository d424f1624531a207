// Geometry, z-order and the window tree: SetWindowPos and what stands on it,
// coordinate mapping, hit-testing and the tree queries.
#include <algorithm>

#include "platform/win/surfacehost.h"
#include "platform/win/userinput.h"
#include "platform/win/winframe.h"
#include "platform/win/window_internal.h"

namespace ws {

// Keeps the window tree: each parent's children list is the z-order of its children, top first,
// and each window's rect is relative to its parent's client area, so screen positions come from
// walking up the parents. SetWindowPos is the path that MoveWindow, BringWindowToTop, ShowWindow,
// SetWindowPlacement and SetParent all take: it sends WM_WINDOWPOSCHANGING and WM_NCCALCSIZE,
// reorders siblings, flips WS_VISIBLE, bumps the layout generation, syncs the top-level surface,
// activates and sends WM_WINDOWPOSCHANGED. Each show and hide also records a run of queue moments,
// so that hit-testing for older input can pass over top-level windows shown after it. Any sent
// message may destroy the window, so each send is followed by a fresh Find before the pointer is
// used again.
POINT ScreenOrigin(const Window& w) {
    if (w.IsTopLevel() || !w.parent) return {w.rect.left, w.rect.top};
    const Window* parent = Find(w.parent);
    if (!parent) return {w.rect.left, w.rect.top};
    const POINT p = ScreenOrigin(*parent);
    return {p.x + parent->client.left + w.rect.left, p.y + parent->client.top + w.rect.top};
}

// Climbs parents until it reaches a top-level window; answers null when a parent along the way is
// not found, or when the walk stops at a window with no parent that is not top-level.
Window* TopLevelOf(Window* w) {
    while (w && !w->IsTopLevel() && w->parent) w = Find(w->parent);
    return w && w->IsTopLevel() ? w : nullptr;
}

// Needs WS_VISIBLE on the window and on every ancestor up to the end of the chain, the desktop
// included; IsWindowVisible below stops before the desktop.
bool IsShowing(const Window& w) {
    for (const Window* p = &w; p; p = p->parent ? Find(p->parent) : nullptr)
        if (!(p->style & WS_VISIBLE)) return false;
    return true;
}

namespace {
// Bumped on every change to the tree or to geometry; LayoutGeneration answers it, so a caller
// holding an earlier value can tell that something has moved since.
std::uint64_t layoutGeneration = 1;
}  // namespace

void LayoutChanged() { ++layoutGeneration; }

// Runs kept for a window shown and hidden over and over while older input
// still waits: beyond them its oldest two are taken for one, as though it
// had stood in between.
constexpr std::size_t kKeptShownRuns = 8;

// A run counts as open while its `to` still equals a default-constructed ShownRun's, so showing a
// window whose last run is open, or hiding one with no open run, changes nothing.
void VisibilityChanged(Window& w, bool visible) {
    auto& runs = w.shownRuns;
    const bool open = !runs.empty() && runs.back().to == ShownRun{}.to;
    if (visible == open) return;
    if (!visible) {
        runs.back().to = NextMoment();
        return;
    }
    // With the limit reached, the oldest run is folded into the next: runs (3,7) and (10,15)
    // become (3,15), so the window counts as standing through the gap between them.
    if (runs.size() == kKeptShownRuns) {
        runs[1].from = runs[0].from;
        runs.erase(runs.begin());
    }
    runs.push_back(ShownRun{NextMoment()});
}

// Both ends are exclusive: input stamped at the very moment of showing or hiding does not count
// the window as standing.
bool StoodAt(const Window& w, std::uint64_t moment) {
    for (const ShownRun& run : w.shownRuns)
        if (run.from < moment && moment < run.to) return true;
    return false;
}
std::uint64_t LayoutGeneration() { return layoutGeneration; }

// Bumps the generation even when the parent is not found; removes every copy of the handle from
// the parent's list.
void Unlink(Window& w) {
    LayoutChanged();
    Window* parent = Find(w.parent);
    if (!parent) return;
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

// Top-level windows keep topmost ones above the rest.
void LinkAtTop(Window& w, Window& parent) {
    LayoutChanged();
    auto& list = parent.children;
    auto at = list.begin();
    // Topmost windows are expected at the front, so a non-topmost top-level window goes just below
    // the last of them; child windows and topmost windows go to the very front.
    if (w.IsTopLevel() && !(w.exStyle & WS_EX_TOPMOST))
        while (at != list.end() && Find(*at) && (Find(*at)->exStyle & WS_EX_TOPMOST)) ++at;
    list.insert(at, w.handle);
}

namespace {

// HWND_TOPMOST and HWND_NOTOPMOST set or clear WS_EX_TOPMOST before relinking, so LinkAtTop places
// the window by its new bit. HWND_BOTTOM appends past the topmost band without clearing the bit.
void PlaceInZOrder(Window& w, HWND insertAfter) {
    Window* parent = Find(w.parent);
    if (!parent) return;
    if (insertAfter == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
    auto& list = parent->children;
    if (insertAfter == HWND_BOTTOM) {
        Unlink(w);
        list.push_back(w.handle);
        return;
    }
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        Unlink(w);
        LinkAtTop(w, *parent);
    } else {
        // A handle that is not a sibling, or is the window itself, leaves the order untouched.
        // After Unlink the list has shifted, so the sibling is looked up again and the window goes
        // right after it, which is just below it.
        if (insertAfter == w.handle || std::find(list.begin(), list.end(), insertAfter) == list.end()) return;
        Unlink(w);
        list.insert(std::find(list.begin(), list.end(), insertAfter) + 1, w.handle);
    }
    LayoutChanged();
}

// Owned windows stay above their owner.
void RaiseOwnedWindows(Window& owner) {
    // Only windows owned directly by `owner` are moved. Taking them last first keeps their order:
    // with A above B, B goes in right above the owner, then A right above B.
    LayoutChanged();
    auto& list = Desktop().children;
    std::vector<HWND> owned;
    for (HWND h : list)
        if (Window* t = Find(h); t && t->owner == owner.handle) owned.push_back(h);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        list.erase(std::remove(list.begin(), list.end(), *it), list.end());
        list.insert(std::find(list.begin(), list.end(), owner.handle), *it);
    }
}

// The outer rectangle in screen coordinates, since rect itself is relative to the parent's client
// area.
RECT ScreenRectOf(const Window& w) {
    const POINT o = ScreenOrigin(w);
    return Bounds(o.x, o.y, w.Width(), w.Height());
}

// Point tested in window-local coordinates: a window at screen (100,50) that is 200 wide holds
// x=299 (local 199) but not x=300, and the window region must hold the point too.
bool HoldsPoint(const Window& w, POINT screen) {
    const POINT o = ScreenOrigin(w);
    const POINT local{screen.x - o.x, screen.y - o.y};
    return local.x >= 0 && local.y >= 0 && local.x < w.Width() && local.y < w.Height() && InWindowRegion(w, local);
}

// The queue's moment that stands for now: every showing window stands.
constexpr std::uint64_t kNow = ~std::uint64_t(0);

// The deepest showing window under a screen point, beginning with the
// children of `parent` (top first); HTTRANSPARENT windows let the point
// through. Of the top-level windows only those that stood at `moment`
// count: a window shown over the point later (a progress window, a box)
// was not the one aimed at. Inside the window aimed at, its children are
// taken as they are now: a document window that input given before opened
// in it takes what was typed and clicked ahead for it.
HWND DeepestAt(Window& parent, POINT screen, bool skipDisabled, std::uint64_t moment = kNow) {
    // Only the desktop's own children are filtered by `moment`; the recursive call leaves it at
    // kNow.
    const bool topLevels = parent.handle == Desktop().handle;
    const POINT o = ScreenOrigin(parent);
    const POINT local{screen.x - o.x, screen.y - o.y};
    // Children live in the client area only.
    if (parent.handle != Desktop().handle &&
        (local.x < parent.client.left || local.y < parent.client.top || local.x >= parent.client.right ||
         local.y >= parent.client.bottom))
        return 0;
    // A copy, because the WM_NCHITTEST sent below can add, remove or reorder children.
    const auto children = parent.children;
    for (HWND h : children) {
        Window* c = Find(h);
        if (!c || !(c->style & WS_VISIBLE) || (topLevels && moment != kNow && !StoodAt(*c, moment))) continue;
        if (!HoldsPoint(*c, screen)) continue;
        if (skipDisabled && (c->style & WS_DISABLED)) {
            // A disabled child takes the point for its parent, which answers (0 when the parent is
            // the desktop); a disabled top-level window is passed over, so a window beneath it can
            // be hit.
            if (c->IsChild()) return parent.handle == Desktop().handle ? 0 : parent.handle;
            continue;
        }
        if (SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) continue;
        // The window can be destroyed by its WM_NCHITTEST handler.
        if ((c = Find(h)) == nullptr) continue;
        const HWND deeper = DeepestAt(*c, screen, skipDisabled);
        // The recursion answers 0 when the point lies outside c's client area or on no child of
        // it, and then c itself is the hit.
        return deeper ? deeper : h;
    }
    return 0;
}

// The windows shown with activation that still wait to go to the screen.
std::vector<HWND>& HeldShows() {
    // Handles in the order they were held; ShowHeldWindows drains from the front.
    static std::vector<HWND> held;
    return held;
}

void EndHeldShow(HWND handle) {
    // Taken off the list first, even when the window is gone, so callers that drain the list
    // always make progress.
    std::erase(HeldShows(), handle);
    Window* w = Find(handle);
    if (!w || !w->showHeld) return;
    w->showHeld = false;
    SurfaceFollows(*w);
    // An activation made while the surface was held is passed to the surface now that it is shown.
    if (GetActiveWindow() == handle) ActivateSurface(handle);
}

}  // namespace

void ShowHeldWindows() {
    while (!HeldShows().empty()) EndHeldShow(HeldShows().front());
}

// Unlike WindowFromPoint, disabled windows are not passed over.
HWND ShowingWindowAt(POINT screen) { return DeepestAt(Desktop(), screen, false); }

// Only top-level windows have surfaces. A held window is synced as not shown. After a shown window
// is synced, every showing top-level window is restacked in the desktop's order, top first.
void SurfaceFollows(Window& w) {
    if (!w.IsTopLevel()) return;
    // A window coming back from an icon is brought back before it is placed:
    // a window manager places no icon.
    const bool iconic = (w.style & WS_MINIMIZE) != 0;
    const bool shown = IsShowing(w) && !w.showHeld;
    if (!iconic && shown) SetSurfaceIconic(w.handle, false);
    SyncSurface(w.handle, w.rect, shown);
    if (!shown) return;
    if (iconic) SetSurfaceIconic(w.handle, true);
    std::vector<HWND> showing;
    for (HWND h : Desktop().children)
        if (Window* t = Find(h); t && IsShowing(*t)) showing.push_back(h);
    StackSurfaces(showing);
}

}  // namespace ws

using namespace ws;

// Returns FALSE only when the window is unknown, is the desktop, or is destroyed before it is
// placed; once placed it answers TRUE even if later messages destroy it.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = Find(handle);
    if (!w || handle == Desktop().handle) return FALSE;
    // Show and hide flags are dropped when they would change nothing, so no visibility run is
    // opened or closed and the show path below is skipped.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) flags &= ~SWP_HIDEWINDOW;
    if (insertAfter == handle) flags |= SWP_NOZORDER;
    // Negative sizes are clamped to 0.
    WINDOWPOS pos{handle, insertAfter, x, y, std::max(0, width), std::max(0, height), flags};
    // Fields the flags keep are filled in from the current rect, so WM_WINDOWPOSCHANGING and later
    // readers of pos see the whole target.
    if (flags & SWP_NOMOVE) pos.x = w->rect.left, pos.y = w->rect.top;
    if (flags & SWP_NOSIZE) pos.cx = w->Width(), pos.cy = w->Height();
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(handle, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
        if ((w = Find(handle)) == nullptr) return FALSE;
    }
    const RECT oldScreen = ScreenRectOf(*w);
    const bool wasShowing = IsShowing(*w);
    // Clamped again, as the WM_WINDOWPOSCHANGING handler may have written negative sizes.
    const RECT newRect = Bounds(pos.x, pos.y, std::max(0, pos.cx), std::max(0, pos.cy));
    // The flags are recomputed from what really changes: a move to the same spot with a new size
    // gets SWP_NOMOVE, and WM_WINDOWPOSCHANGED receives these flags.
    if (newRect == w->rect) pos.flags |= SWP_NOMOVE | SWP_NOSIZE;
    else {
        if (newRect.left == w->rect.left && newRect.top == w->rect.top) pos.flags |= SWP_NOMOVE;
        if (newRect.right - newRect.left == w->Width() && newRect.bottom - newRect.top == w->Height())
            pos.flags |= SWP_NOSIZE;
    }
    const RECT oldRect = w->rect;
    w->rect = newRect;
    // WM_NCCALCSIZE is sent for a new size or SWP_FRAMECHANGED; rgrc[0] and rgrc[1] are the new
    // and old window rects in parent-client coordinates and rgrc[2] the old client in the same
    // coordinates.
    if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params;
        params.rgrc[0] = newRect;
        params.rgrc[1] = oldRect;
        params.rgrc[2] = Bounds(oldRect.left + w->client.left, oldRect.top + w->client.top,
                                w->ClientWidth(), w->ClientHeight());
        params.lppos = &pos;
        SendMessage(handle, WM_NCCALCSIZE, TRUE, LPARAM(&params));
        if ((w = Find(handle)) == nullptr) return FALSE;
        const RECT& c = params.rgrc[0];
        // The answered client goes back to offsets within the window: window (10,20,110,80) with
        // answer (13,45,107,77) gives client (3,25,97,57). Right and bottom never fall below left
        // and top, and a handler that leaves rgrc[0] alone gets a client that fills the whole
        // window.
        w->client = Rect(c.left - newRect.left, c.top - newRect.top, std::max(c.left, c.right) - newRect.left,
                         std::max(c.top, c.bottom) - newRect.top);
    }
    if (!(pos.flags & SWP_NOZORDER)) {
        PlaceInZOrder(*w, pos.hwndInsertAfter);
        // Owned windows follow only a top-level window, and only without SWP_NOOWNERZORDER.
        if (w->IsTopLevel() && !(pos.flags & SWP_NOOWNERZORDER)) RaiseOwnedWindows(*w);
    }
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    if (pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) VisibilityChanged(*w, (pos.flags & SWP_SHOWWINDOW) != 0);
    LayoutChanged();
    // normalRect follows rect only in the normal state, so ShowWindow's restore and
    // GetWindowPlacement keep the last normal place while minimized or maximized.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;
    const bool showing = IsShowing(*w);
    const bool shownNow = showing && !wasShowing && w->IsTopLevel();
    // The old area is invalidated whenever showing changes, even with SWP_NOREDRAW.
    if (!(pos.flags & SWP_NOREDRAW) || wasShowing != showing) InvalidateAfterMove(*w, oldScreen, wasShowing);
    // Activation needs an enabled, showing top-level window and either a show or a z-order change,
    // with no SWP_NOACTIVATE.
    const bool activates = w->IsTopLevel() && !(pos.flags & SWP_NOACTIVATE) && showing &&
                           ((pos.flags & SWP_SHOWWINDOW) || !(pos.flags & SWP_NOZORDER)) && !(w->style & WS_DISABLED);
    // A window shown with activation hears of its activation and of its new
    // place before it paints: it goes to the screen once, as they left it.
    const bool held = shownNow && activates;
    // Any window still held is shown first, so at most the current one is held through its
    // activation.
    if (held) {
        ShowHeldWindows();
        if ((w = Find(handle)) == nullptr) return TRUE;
        w->showHeld = true;
        HeldShows().push_back(handle);
    }
    SurfaceFollows(*w);
    if (wasShowing && !showing) WindowLostVisibility(handle);
    if (activates) SetActiveWindow(handle);
    if ((w = Find(handle)) == nullptr) return TRUE;
    // A child is told that it was placed to be active; a document frame's
    // child makes itself the active one.
    if (w->IsChild() && !(pos.flags & SWP_NOACTIVATE) && showing) {
        // Re-found afterwards, as the WM_CHILDACTIVATE handler may destroy the window.
        SendMessage(handle, WM_CHILDACTIVATE, 0, 0);
        if ((w = Find(handle)) == nullptr) return TRUE;
    }
    SendMessage(handle, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
    // Released only after WM_WINDOWPOSCHANGED, so the surface shows what that handler and the
    // activation left.
    if (held) EndHeldShow(handle);
    // A top-level window just shown went to the screen painted; what its
    // layout at the new place changed (WM_SIZE) goes there too before the
    // caller goes on: a busy program may take long to come round to its
    // WM_PAINT, and the screen would show the half-laid-out frame meanwhile.
    if (shownNow && Find(handle)) ShowSurfaceNow(handle);
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    // repaint FALSE only adds SWP_NOREDRAW; the z-order and activation are never touched.
    return SetWindowPos(handle, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

// Changes the z-order without SWP_NOACTIVATE, so SetWindowPos also activates an enabled, showing
// top-level window.
BOOL BringWindowToTop(HWND handle) { return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace {

// A window shown as an icon keeps the activation but takes the keyboard
// focus from its fields onto itself, so that typing goes into no field
// nobody sees. Brought back, it gets the focus given again, and hands it
// on to the field that had it.
void FocusAcrossIcon(HWND handle, bool minimized, bool activationRefused) {
    // Runs after the placement, with the minimized state already changed.
    const HWND focus = GetFocus();
    if (minimized) {
        if (focus && IsChild(handle, focus)) SetFocus(handle);
    } else if (focus == handle && !activationRefused) {
        // Focus never left the window itself, so WM_SETFOCUS is sent straight to it to let it pass
        // focus on to the field.
        SendMessage(handle, WM_SETFOCUS, WPARAM(handle), 0);
    }
}

}  // namespace

// Answers whether the window was visible before, not whether the command worked.
BOOL ShowWindow(HWND handle, int command) {
    Window* w = Find(handle);
    if (!w) return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    // A child window is never activated by ShowWindow.
    if (w->IsChild()) flags |= SWP_NOACTIVATE;
    bool activationRefused = false;
    // An icon made from a maximized window is restored maximized.
    if (command == SW_RESTORE && (w->style & WS_MINIMIZE) && w->restoreMaximized) command = SW_SHOWMAXIMIZED;
    RECT target = w->rect;
    DWORD state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    switch (command) {
    case SW_HIDE:
        // Hiding a hidden window returns at once and sends nothing.
        if (!wasVisible) return FALSE;
        SendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
        return SetWindowPos(handle, 0, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE) ? wasVisible : FALSE;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
    case SW_SHOWMINNOACTIVE:
        flags |= SWP_NOACTIVATE;
        activationRefused = true;
        break;
    default:
        break;
    }
    // SW_MINIMIZE never activates, while SW_SHOWMINIMIZED may.
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) {
        state = WS_MINIMIZE;
        if (command == SW_MINIMIZE) flags |= SWP_NOACTIVATE;
    } else if (command == SW_SHOWMAXIMIZED) {
        state = WS_MAXIMIZE;
        // A top-level window fills the work area.
        if (w->IsTopLevel()) WorkArea(&target);
        else if (Window* p = Find(w->parent)) {
            // A maximized child's client area fills its parent's, so that its
            // own caption and borders lie outside, out of sight.
            target = p->ClientRect();
            // Grows the parent's client rect by the child's frame for its style, so the frame
            // falls outside it.
            AdjustWindowRectEx(&target, w->style, FALSE, w->exStyle);
        }
        flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
        // Restoring moves the window only out of a minimized or maximized state; a normal window
        // keeps its current rect.
        if (state) target = w->normalRect, flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        state = 0;
    }
    const DWORD oldState = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    // A window brought back from its icon comes up in front and active.
    if ((oldState & WS_MINIMIZE) && state != WS_MINIMIZE && !activationRefused)
        flags &= ~(SWP_NOACTIVATE | SWP_NOZORDER);
    // Recorded only on entering the minimized state, so minimizing again keeps the first answer.
    if (state == WS_MINIMIZE && !(oldState & WS_MINIMIZE)) w->restoreMaximized = (oldState & WS_MAXIMIZE) != 0;
    if (!wasVisible) {
        SendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
        if ((w = Find(handle)) == nullptr) return FALSE;
    }
    // The state goes into the style before SetWindowPos so that WM_NCCALCSIZE sees it;
    // SWP_FRAMECHANGED then forces that message even when the size stays the same.
    w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
    if (state != oldState) flags |= SWP_FRAMECHANGED;
    // SWP_SHOWWINDOW is always passed; SetWindowPos drops it for a window already visible.
    SetWindowPos(handle, 0, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 flags | SWP_SHOWWINDOW);
    // Focus moves only when the window crosses into or out of the minimized state.
    if ((state == WS_MINIMIZE) != ((oldState & WS_MINIMIZE) != 0))
        FocusAcrossIcon(handle, state == WS_MINIMIZE, activationRefused);
    return wasVisible;
}

BOOL IsWindowVisible(HWND handle) {
    Window* w = Find(handle);
    if (!w) return FALSE;
    // Stops before the desktop, so the desktop's own WS_VISIBLE bit is not consulted.
    for (Window* p = w; p && p->handle != Desktop().handle; p = Find(p->parent))
        if (!(p->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL IsWindowEnabled(HWND handle) {
    Window* w = Find(handle);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* w = Find(handle);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Answers the previous disabled state; when nothing changes, WM_ENABLE is not sent.
    if (bool(enable) == !wasDisabled) return wasDisabled;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    if (!enable) WindowLostVisibility(handle);
    SendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsIconic(HWND handle) {
    Window* w = Find(handle);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle) {
    Window* w = Find(handle);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
    Window* w = Find(handle);
    if (!w || !placement) return FALSE;
    placement->flags = 0;
    // Minimized wins over maximized, which wins over visible.
    placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                         : (w->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                                    : SW_HIDE;
    // Minimized and maximized positions are not tracked and are answered as (-1,-1).
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = w->normalRect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement) {
    Window* w = Find(handle);
    if (!w || !placement) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // Stored first; the window is moved there now only in the normal state, otherwise the rect
    // waits for a later restore.
    w->normalRect = r;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        SetWindowPos(handle, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The placement's showCmd is then applied, which may also restore to the stored rect.
    ShowWindow(handle, int(placement->showCmd));
    return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
    Window* w = Find(handle);
    if (!w || !rect) return FALSE;
    *rect = ScreenRectOf(*w);
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    Window* w = Find(handle);
    if (!w || !rect) return FALSE;
    *rect = w->ClientRect();
    return TRUE;
}

namespace {
// Screen origin of the window plus the client area's offset within it.
POINT ClientOrigin(const Window& w) {
    const POINT o = ScreenOrigin(w);
    return {o.x + w.client.left, o.y + w.client.top};
}
}  // namespace

BOOL ClientToScreen(HWND handle, POINT* point) {
    Window* w = Find(handle);
    if (!w || !point) return FALSE;
    const POINT o = ClientOrigin(*w);
    point->x += o.x, point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
    Window* w = Find(handle);
    if (!w || !point) return FALSE;
    const POINT o = ClientOrigin(*w);
    point->x -= o.x, point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    // A null handle stands for the screen, whose origin is (0,0); an unknown one answers 0, the
    // same as a zero offset.
    if (from && !ClientToScreen(from, &a)) return 0;
    if (to && !ClientToScreen(to, &b)) return 0;
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) points[i].x += dx, points[i].y += dy;
    // dx in the low word and dy in the high, each cut to 16 bits: from a client at (100,50) to one
    // at (30,20) gives dx 70 and dy 30. With null points only the offset is answered.
    return MAKELONG(WORD(dx), WORD(dy));
}

HWND GetDesktopWindow() { return Desktop().handle; }

HWND GetParent(HWND handle) {
    Window* w = Find(handle);
    if (!w) return 0;
    // Child windows answer their parent, popups their owner, and other top-level windows 0.
    if (w->IsChild()) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : 0;
}

HWND SetParent(HWND handle, HWND newParent) {
    Window* w = Find(handle);
    if (!w || handle == Desktop().handle) return 0;
    Window* parent = newParent ? Find(newParent) : &Desktop();
    if (!parent) return 0;
    // Refuses a new parent that is the window itself or one of its descendants.
    for (Window* p = parent; p; p = Find(p->parent))
        if (p == w) return 0;
    const HWND old = w->parent;
    const bool visible = (w->style & WS_VISIBLE) != 0;
    // The window is hidden while it moves and shown again without activation; the answer is the
    // old parent.
    if (visible) ShowWindow(handle, SW_HIDE);
    if ((w = Find(handle)) == nullptr) return 0;
    // A top-level window put under a non-desktop parent loses its surface.
    if (w->IsTopLevel() && parent->handle != Desktop().handle) DestroySurface(handle);
    Unlink(*w);
    w->parent = parent->handle;
    if (parent->handle == Desktop().handle) {
        LinkAtTop(*w, *parent);
    } else {
        // Under a non-desktop parent it goes to the front, with no topmost band to respect.
        parent->children.insert(parent->children.begin(), handle);
        LayoutChanged();
    }
    if (visible) ShowWindow(handle, SW_SHOWNA);
    return old;
}

HWND GetWindow(HWND handle, UINT command) {
    Window* w = Find(handle);
    if (!w) return 0;
    if (command == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (command == GW_OWNER) return w->IsChild() ? 0 : w->owner;
    if (command == GW_ENABLEDPOPUP) {
        // The first showing, enabled desktop child owned directly by the window, in z-order.
        for (HWND h : Desktop().children)
            if (Window* t = Find(h); t && t->owner == handle && IsShowing(*t) && !(t->style & WS_DISABLED)) return h;
        return 0;
    }
    Window* parent = Find(w->parent);
    if (!parent) return 0;
    const auto& list = parent->children;
    const auto it = std::find(list.begin(), list.end(), handle);
    switch (command) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it == list.end() || it + 1 == list.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() || it == list.end() ? 0 : *(it - 1);
    default: return 0;
    }
}

HWND GetAncestor(HWND handle, UINT flags) {
    Window* w = Find(handle);
    if (!w || handle == Desktop().handle) return 0;
    switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return TopLevelOf(w) ? TopLevelOf(w)->handle : 0;
    case GA_ROOTOWNER: {
        Window* root = TopLevelOf(w);
        while (root && root->owner && Find(root->owner)) root = Find(root->owner);
        return root ? root->handle : 0;
    }
    default: return 0;
    }
}

HWND GetTopWindow(HWND handle) {
    // A null handle stands for the desktop.
    Window* w = handle ? Find(handle) : &Desktop();
    return w && !w->children.empty() ? w->children.front() : 0;
}

HWND GetNextWindow(HWND handle, UINT command) { return GetWindow(handle, command); }

BOOL IsChild(HWND parent, HWND handle) {
    Window* w = Find(handle);
    // Walks only while the window is a child, so an owned popup is never a child of its owner.
    while (w && w->IsChild()) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL EnumWindows(const WNDENUMPROC& callback, LPARAM param) {
    // A copy, so the callback may create or destroy windows; handles no longer valid are skipped.
    const auto list = Desktop().children;
    for (HWND h : list)
        if (IsWindow(h) && !callback(h, param)) return FALSE;
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, const WNDENUMPROC& callback, LPARAM param) {
    // Any other thread id answers FALSE; the current thread's id enumerates every top-level
    // window.
    return threadId == GetCurrentThreadId() ? EnumWindows(callback, param) : FALSE;
}

namespace {
// Depth-first, each window before its children; FALSE from the callback stops the whole walk.
bool EnumDescendants(HWND parent, const WNDENUMPROC& callback, LPARAM param) {
    Window* w = Find(parent);
    if (!w) return true;
    const auto list = w->children;
    for (HWND h : list) {
        if (!IsWindow(h)) continue;
        if (!callback(h, param)) return false;
        if (!EnumDescendants(h, callback, param)) return false;
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& callback, LPARAM param) {
    // A null parent enumerates every window under the desktop.
    return EnumDescendants(parent ? parent : Desktop().handle, callback, param) ? TRUE : FALSE;
}

HWND WindowFromPoint(POINT point) { return DeepestAt(Desktop(), point, true); }

HWND ws::WindowStandingAt(POINT screen, std::uint64_t moment) { return DeepestAt(Desktop(), screen, true, moment); }

// The point is in the parent's client coordinates, the same space as the children's rects; only
// direct children are tested, top first.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
    Window* p = Find(parent);
    if (!p) return 0;
    const RECT client = p->ClientRect();
    if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom)
        return 0;
    for (HWND h : p->children) {
        Window* c = Find(h);
        if (!c) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        const POINT local{point.x - c->rect.left, point.y - c->rect.top};
        if (local.x >= 0 && local.y >= 0 && local.x < c->Width() && local.y < c->Height() &&
            InWindowRegion(*c, local))
            return h;
    }
    // A point inside the client that no child holds answers the parent itself.
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }
