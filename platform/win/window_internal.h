// The window system's private state: classes, window objects and the
// handle table, shared by the sources of platform/win that implement the
// window API. Nothing here includes Qt.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/handles.h"
#include "platform/win/msgqueue.h"
#include "platform/win/updatearea.h"

namespace ws {

struct FrameState;  // the non-client state: menu bar, scroll bars, caption (frame_internal.h)

struct WindowClass {
    AnsiString name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HICON smallIcon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    AnsiString menuName;
    std::vector<LONG_PTR> extra;
};

struct Property {
    AnsiString name;  // atoms are kept as "#<number>"
    HANDLE data = 0;
};

// A run of moments a window was shown: from `from` to `to` (~0 while it lasts).
struct ShownRun {
    std::uint64_t from = 0, to = ~std::uint64_t(0);
};

struct Window {
    HWND handle = 0;
    std::shared_ptr<WindowClass> windowClass;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;  // 0 only for the desktop; top-level windows have the desktop
    HWND owner = 0;
    RECT rect;        // in the parent's client coordinates (screen for top-level windows)
    RECT client;      // the client area in window coordinates
    RECT normalRect;  // the restored position, for the placement
    bool restoreMaximized = false;  // minimized from maximized: restored, it is maximized again
    HRGN region = 0;  // window coordinates, owned
    std::vector<Property> properties;
    AnsiString text;
    HICON smallIcon = 0, bigIcon = 0;  // WM_SETICON; not owned
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = 0;
    WNDPROC proc;
    std::vector<LONG_PTR> extra;
    std::vector<HWND> children;  // z-order, topmost first
    bool destroying = false;
    bool redraw = true;  // WM_SETREDRAW
    bool imeEnabled = true;
    bool mouseTracked = false;  // TrackMouseEvent(TME_LEAVE) pending
    // The runs of the queue's moments (NextMoment) its own WS_VISIBLE was
    // on, oldest first, the last one open while it is; a hide and show, a
    // minimize and restore, leave the runs before it as they were (StoodAt).
    std::vector<ShownRun> shownRuns;
    UpdateArea update;          // client coordinates; its region is freed as the window goes
    bool erasePending = false;
    bool showHeld = false;  // shown with activation: reaches the screen once activated
    bool internalPaint = false;
    HBITMAP backing = 0;        // top-level windows: the backing bitmap (window size)
    SIZE backingSize;
    // The children's rectangles in z-order, kept for painting while the
    // layout generation they were taken at holds.
    struct ChildBox {
        HWND handle;
        RECT rect;  // parent client coordinates
        bool visible;
        bool shaped;          // has a window region
        bool coveredInPlaces;  // a visible sibling above reaches into it
    };
    std::vector<ChildBox> childBoxes;
    std::uint64_t childBoxesGeneration = 0;
    std::size_t boxIndex = 0;  // where its box was put among its parent's
    HRGN childrenShape = 0;  // the union of the visible plain children, made on demand
    HBITMAP savedBits = 0;      // CS_SAVEBITS children: what they cover
    RECT savedRect;             // where, in the top-level's coordinates
    bool framePending = false;  // WM_NCPAINT due before the next WM_PAINT
    std::shared_ptr<FrameState> frame;  // made on demand by the non-client code

    bool IsTopLevel() const;
    bool IsChild() const { return (style & WS_CHILD) != 0; }
    LONG Width() const { return rect.right - rect.left; }
    LONG Height() const { return rect.bottom - rect.top; }
    LONG ClientWidth() const { return client.right - client.left; }
    LONG ClientHeight() const { return client.bottom - client.top; }
    // The client area in its own coordinates.
    RECT ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
};

// Finds a live window (nullptr for 0, stale or other-kind handles).
Window* Find(HWND handle);
Window& Desktop();

// Copies text with its terminator into a buffer of `size` (> 0) bytes,
// ending before a character that does not fit whole; answers the bytes copied.
std::size_t CopyTextToBuffer(const AnsiString& text, char* buffer, std::size_t size);

// Geometry helpers shared by painting, input and the tree.
// The window's top-left corner in screen coordinates.
POINT ScreenOrigin(const Window& window);
// The top-level window a window is drawn into (itself for top-level windows).
Window* TopLevelOf(Window* window);
// Whether the window and all its ancestors are visible.
bool IsShowing(const Window& window);
// Any change of a window's rectangle, visibility, shape or place in the
// z-order moves the layout generation on (painting caches what it saw).
void LayoutChanged();
std::uint64_t LayoutGeneration();
// Removes a window from its parent's child list / inserts it by z-order rules.
void Unlink(Window& window);
void LinkAtTop(Window& window, Window& parent);

// Destroys every window that is left, top-level windows with their children
// and owned windows. The Qt side calls it at exit before its application
// object goes: no surface outlives the platform, and every control has seen
// its window go before static destructors free the controls.
void DestroyAllWindows();

// Window-system parts that learn about destruction (focus, capture, timers,
// painting, surfaces); called before the window leaves the table.
void ForgetWindowInInput(HWND window);
void ForgetWindowInQueue(HWND window);
void ForgetWindowInPainting(HWND window);

// The observers' calls.
void NotifyCreation(const WindowCreation& creation);
void NotifyDestruction(HWND window);
void NotifyActivation(HWND window, HWND previous);

// Input learns that a window became hidden or disabled (focus, capture and
// activation move away from it).
void WindowLostVisibility(HWND window);
// Whether a point in window coordinates lies in the window's region (true
// without one).
bool InWindowRegion(const Window& window, POINT point);
// The deepest showing window under a screen point, disabled ones included
// (the public lookup passes through them).
HWND ShowingWindowAt(POINT screen);

// The queue's entry for input already addressed to its window: appends a
// message with its own time and position.
void EnqueueInput(MSG msg);
// The queue's entry for hardware input, which waits in the order it came
// and is given its window only as it is taken out (AddressInput): a key
// message (WM_KEYDOWN/UP, the WM_SYS forms for keys with Alt) with the text
// it produced, which TranslateMessage turns into WM_CHAR bytes; a client
// mouse message with its screen point; WM_CHAR with the first byte of
// text an input method committed, all of `text`; or an input method's
// composition message (its composition or result in `text`, the cursor
// in wParam).
void EnqueueHardwareInput(MSG msg, const AnsiString& text = AnsiString());
// What the window manager does to the program as the user asks it: a
// window's WM_CLOSE, its WM_SYSCOMMAND (SC_MINIMIZE, SC_RESTORE), or, for
// window 0 and WM_ACTIVATEAPP, the program gaining (wParam TRUE) or losing
// the foreground. Each waits in the input behind what was given before it.
void EnqueueWindowManagerInput(HWND window, UINT message, WPARAM wParam);
// Gives hardware input the window it goes to now: keys and committed text
// to the focus window (keys to the active one as WM_SYS messages when
// nothing has the focus), a mouse message to the window holding the capture
// or under its point, in the non-client form where the point is outside the
// client area, a second press in time a double click. Mouse input given at
// `moment` over the top-level window `givenOver` goes to the windows that
// stood then; once that window has gone, to the one beneath it unless a
// window shown later covers the point. False when no window takes it.
bool AddressInput(MSG& msg, std::uint64_t moment, HWND givenOver);
// Hardware input addressed by AddressInput is being taken out (a press
// remembered for the next one's double click).
void InputTaken(const MSG& msg);
// Input learns that one of its messages is being handed out: it updates the
// key state, sends WM_MOUSEACTIVATE and WM_SETCURSOR. Answers false when the
// message is eaten.
bool InputRetrieved(MSG& msg);
// The key state follows a key message, whatever window it was meant for:
// also one dropped with a window destroyed before it came round (a key
// let go after the press that closed the window). Answers whether `msg`
// is a key message.
bool InputKeyMessageSeen(const MSG& msg);
// A press that a pop-up holding the capture took outside itself, and
// closed on, goes on to where it was aimed: to the window now under the
// screen point, with the activation and focus any press brings, as if the
// pop-up had not been there. `message` is a client button-down message.
void ForwardPress(UINT message, POINT screen);
// The key of the last first key-down handed out, whoever handled it: Alt
// released after another key opens no menu even when a control took that key.
int LastKeyDown();
// A showing window with an update region within the filter (0: any), or 0.
HWND WindowNeedingPaint(HWND filter);

// Internal timers (the caret's blink): WM_SYSTIMER messages whose callback
// runs on dispatch. Answers the timer id.
constexpr UINT WM_SYSTIMER = 0x0118;
UINT_PTR SetSystemTimer(UINT milliseconds, std::function<void()> callback);
void KillSystemTimer(UINT_PTR id);

// The input method's messages of a composition, its start, change and end.
inline bool IsCompositionMessage(UINT message) {
    return message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION;
}
// A composition message of hardware input is taken out to `msg.hwnd`: its
// text becomes what ImmGetCompositionString answers while it is handled.
void CompositionTaken(MSG& msg, const AnsiString& text);

// The queue's clock: every piece of input as it enters the queue, every
// window as it is shown and every handled message as its handling begins
// takes the next moment, so which came first is known exactly.
std::uint64_t NextMoment();
// Notes the window's own WS_VISIBLE turned on or off now, at the queue's
// next moment.
void VisibilityChanged(Window& window, bool visible);
// Whether the window's own WS_VISIBLE was on at `moment`: a window shown
// then, hidden since and shown again stood at it; one shown after it, or
// hidden then, did not.
bool StoodAt(const Window& window, std::uint64_t moment);
// The window a point at the screen falls to, as WindowFromPoint answers it,
// among the top-level windows that stood at `moment`; inside them, their
// children as they are now. 0 for none.
HWND WindowStandingAt(POINT screen, std::uint64_t moment);

// Registers the standard control classes ("Button", "Edit", ...) the first
// time it is called; answers whether it registered them now.
bool RegisterControlClasses();

// A new copy of a system icon (IDI_HAND, IDI_QUESTION, ...); 0 for other ids.
HICON SystemIcon(std::uintptr_t id);

// A cursor of our own: its image, AND mask and hot spot (false for system cursors).
bool CursorImage(HCURSOR cursor, HBITMAP* color, HBITMAP* mask, POINT* hotSpot);
// Cursor state for the Qt side and for input.
bool CursorShown();
POINT ClipToCursorRect(POINT point);

// Whether the window's client area is smaller than the window (it has a frame to paint).
bool HasNonClientArea(const Window& window);
// The default handling of the non-client area, moving and sizing, window
// scroll bars and menus (frame_internal.h); answers false for other messages.
bool DefaultFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The default handling of the input-method messages: the composition window
// at the caret, and the result as WM_CHAR bytes.
LRESULT DefaultImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The caret is hidden while its window paints and goes with its window.
void HideCaretForPaint(HWND window);
void ShowCaretAfterPaint(HWND window);
void ForgetWindowInCaret(HWND window);

// The desktop DC (GetDC(0)) and the overlay windows that show what was
// drawn on it.
HDC DesktopDC();
bool ReleaseDesktopDC(HDC dc);
// Shows what was drawn on the desktop DCs still held since it last looked,
// as the screen would have shown it at once; called whenever the thread
// looks for messages.
void ShowDesktopDrawing();

// Painting hooks used by the geometry code.
// After a window moved, changed size or was shown or hidden: what it left
// and what it covers now get painted; a CS_SAVEBITS child instead puts back
// the pixels it covered when it was shown.
void InvalidateAfterMove(Window& window, const RECT& oldScreenRect, bool wasShowing);
void SurfaceFollows(Window& window);
// A window shown with activation is held off the screen while it hears of
// its activation, so that it goes there painted once. It is on the screen
// for everything else: input coming, the thread looking for messages (a
// modal loop its activation opened) or another window being shown end the
// hold, and the held windows go to the screen painted.
void ShowHeldWindows();
// The backing bitmap of a top-level window (made on demand), 0 for others.
HBITMAP BackingOf(HWND top);  // the top-level's surface takes its geometry and visibility

}  // namespace ws
