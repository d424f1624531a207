// Scroll bars: the state, geometry and drawing shared by a window's own
// bars and the "ScrollBar" control (classic, or flat and outlined for a
// window's bars with flat bars initialised), the scroll-bar API, the
// press-and-track loop that sends WM_HSCROLL/WM_VSCROLL with auto-repeat
// and thumb tracking, and the hot part of flat bars under the mouse.
#include <algorithm>

#include "platform/win/commctrl_flatsb.h"
#include "platform/win/frame_internal.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"

namespace ws {
namespace {

// The values run in order along the bar from its start and double as indices: FillBarInfo marks
// part p at rgstate[1 + p], and NoPart being negative lets "pressedPart >= 0" mean that something
// is held.
enum ScrollPart { NoPart = -1, LineUp = 0, PageUp = 1, Thumb = 2, PageDown = 3, LineDown = 4 };

// The timer id the tracking loop sets on the bar's window and recognises in WM_TIMER; while a
// press is tracked, a WM_TIMER on that window with this id is consumed by the loop and never
// dispatched.
constexpr UINT_PTR repeatTimer = 0xFFF0;
// Milliseconds: the first repeat waits firstRepeatDelay, and each tick then re-arms the timer at
// repeatInterval.
constexpr UINT firstRepeatDelay = 400, repeatInterval = 50;

// The parts of a bar laid along one axis; positions relative to the bar's start.
struct BarGeometry {
    int length = 0;
    int arrow = 0;
    int thumbStart = 0;
    // Left at 0 when the bar is disabled, has nothing to scroll, or the thumb would fill the whole
    // track; PartAt then finds no page areas and no thumb.
    int thumbSize = 0;  // 0: no thumb
};

// How far the position can travel past the minimum: the range less the page, never below zero.
// Example: minimum 0, maximum 99, page 10 gives 99 - 9 = 90, so positions 0..90; page 0 gives the
// whole 99.
int RangeSpan(const ScrollBarState& s) { return std::max(0, s.maximum - s.minimum - std::max(int(s.page) - 1, 0)); }

// The page must be smaller than the range's count: minimum 0, maximum 99 and page 100 fail on 100
// <= 99, page 99 passes. Both arrows disabled also counts as nothing to scroll.
bool Scrollable(const ScrollBarState& s) {
    return s.maximum > s.minimum && int(s.page) <= s.maximum - s.minimum && s.disabledArrows != ESB_DISABLE_BOTH;
}

// The lengths of a bar's arrows and of a thumb without a page.
struct BarSizes {
    int arrow = 0;
    int thumb = 0;
};

// How a bar is drawn: classic, or in a flat style with its track colour and hot part.
struct BarLook {
    // FSB_REGULAR_MODE means classic drawing, CLR_DEFAULT means the shared checker track, and
    // hotPart holds a ScrollPart.
    int style = FSB_REGULAR_MODE;
    COLORREF track = CLR_DEFAULT;
    int hotPart = NoPart;
};

// Example: length 200 and arrows of 16 leave a track of 168; minimum 0, maximum 99 and page 10
// give a thumb of 168 * 10 / 100 = 16; span 90 and position 45 put it at 16 + 152 * 45 / 90 = 92.
BarGeometry GeometryOf(const ScrollBarState& s, int length, BarSizes sizes, bool enabled) {
    BarGeometry g;
    g.length = length;
    // A bar shorter than two arrows splits its length between them, so the arrows never overlap.
    g.arrow = std::min(sizes.arrow, length / 2);
    const int track = length - 2 * g.arrow;
    // A disabled or unscrollable bar still gets its arrows but no thumb, so the whole track is
    // drawn as one.
    if (!enabled || !Scrollable(s)) return g;
    const int range = s.maximum - s.minimum + 1;
    // The product is formed in 64 bits so that a long track times a large page cannot overflow an
    // int; without a page, the fixed thumb length from BarSizes is used.
    int size = s.page ? int(std::int64_t(track) * s.page / range) : sizes.thumb;
    size = std::max(size, 8);
    if (size >= track) return g;
    // During a drag the thumb is placed at the track position, so it follows the mouse before the
    // window has moved the real position.
    const int position = s.tracking ? s.trackPosition : s.position;
    const int span = RangeSpan(s);
    g.thumbSize = size;
    // A zero span would divide by zero; it puts the thumb right after the first arrow.
    g.thumbStart = g.arrow + (span ? int(std::int64_t(track - size) * (position - s.minimum) / span) : 0);
    return g;
}

// The arrows are tested before the thumb, so on a bar without a thumb only the arrows are hit and
// the track answers NoPart.
int PartAt(const BarGeometry& g, int offset) {
    if (offset < 0 || offset >= g.length) return NoPart;
    if (offset < g.arrow) return LineUp;
    if (offset >= g.length - g.arrow) return LineDown;
    if (!g.thumbSize) return NoPart;
    if (offset < g.thumbStart) return PageUp;
    if (offset < g.thumbStart + g.thumbSize) return Thumb;
    return PageDown;
}

// Built once on the first call and kept for the rest of the process, so the colours are those of
// that first call; callers must never delete the brush.
HBRUSH TrackBrush() {
    // The classic track: a checker of the highlight and face colours.
    static const HBRUSH brush = [] {
        const HBITMAP pattern = CreateBitmap(8, 8, 1, 32, nullptr);
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, pattern);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) SetPixel(dc, x, y, GetSysColor((x + y) % 2 ? COLOR_3DFACE : COLOR_3DHILIGHT));
        SelectObject(dc, old);
        DeleteDC(dc);
        const HBRUSH b = CreatePatternBrush(pattern);
        DeleteObject(pattern);
        return b;
    }();
    return brush;
}

// A rectangle along the bar's axis, from `start` for `size` pixels.
RECT Along(const RECT& bar, bool vertical, int start, int size) {
    // A zero size gives an empty rectangle, which the fill calls draw nothing into.
    return vertical ? Rect(bar.left, bar.top + start, bar.right, bar.top + start + size)
                    : Rect(bar.left + start, bar.top, bar.left + start + size, bar.bottom);
}

// The one-pixel rim of a flat or outlined part: the part under the mouse
// rises, a held one stays sunken; otherwise a flat part has no edge and an
// outlined one a shadow line.
void DrawFlatRim(HDC dc, RECT r, const BarLook& look, bool hot, bool pressed) {
    // A pressed part keeps the sunken look DrawFrameControl gave it; no rim is drawn over it.
    if (pressed) return;
    if (hot) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    else FrameRect(dc, &r, GetSysColorBrush(look.style == FSB_ENCARTA_MODE ? COLOR_3DSHADOW : COLOR_3DFACE));
}

// Flat styles draw the same frame control with DFCS_FLAT and then a rim; an inactive arrow never
// shows as hot.
void DrawArrow(HDC dc, RECT r, UINT kind, UINT state, const BarLook& look, bool hot) {
    if (look.style == FSB_REGULAR_MODE) {
        DrawFrameControl(dc, &r, DFC_SCROLL, kind | state);
        return;
    }
    DrawFrameControl(dc, &r, DFC_SCROLL, kind | state | DFCS_FLAT);
    DrawFlatRim(dc, r, look, hot && !(state & DFCS_INACTIVE), state & DFCS_PUSHED);
}

// A flat thumb is filled with the face colour and rimmed as never pressed, so the caller's hot
// flag alone decides whether it rises.
void DrawThumb(HDC dc, RECT r, const BarLook& look, bool hot) {
    if (look.style == FSB_REGULAR_MODE) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        return;
    }
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    DrawFlatRim(dc, r, look, hot, false);
}

// The arrows are drawn first, then the track, either whole or split around the thumb; a pressed
// page area is filled in the dark shadow colour instead of the track.
void DrawBar(HDC dc, const ScrollBarState& s, const RECT& bar, bool vertical, bool enabled, BarSizes sizes,
             const BarLook& look = BarLook()) {
    const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    const BarGeometry g = GeometryOf(s, length, sizes, enabled);
    const bool scrollable = enabled && Scrollable(s);
    auto arrowState = [&](int part, UINT disabledBit) {
        // A held arrow is drawn pushed and flat; inactivity is added on top, so a held disabled
        // arrow looks both.
        UINT state = s.pressedPart == part ? DFCS_PUSHED | DFCS_FLAT : 0;
        if (!scrollable || (s.disabledArrows & disabledBit)) state |= DFCS_INACTIVE;
        return state;
    };
    DrawArrow(dc, Along(bar, vertical, 0, g.arrow), vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT,
              arrowState(LineUp, ESB_DISABLE_LTUP), look, look.hotPart == LineUp);
    DrawArrow(dc, Along(bar, vertical, length - g.arrow, g.arrow), vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT,
              arrowState(LineDown, ESB_DISABLE_RTDN), look, look.hotPart == LineDown);
    // A custom track colour gets a brush made for this call and deleted at its end; the shared
    // checker brush is only borrowed.
    HBRUSH ownTrack = look.track == CLR_DEFAULT ? 0 : CreateSolidBrush(look.track);
    const HBRUSH track = ownTrack ? ownTrack : TrackBrush();
    const int trackEnd = length - g.arrow;
    if (!g.thumbSize) {
        RECT all = Along(bar, vertical, g.arrow, trackEnd - g.arrow);
        FillRect(dc, &all, track);
    } else {
        RECT before = Along(bar, vertical, g.arrow, g.thumbStart - g.arrow);
        // The page area after the thumb runs from the thumb's end to the start of the second
        // arrow.
        RECT after = Along(bar, vertical, g.thumbStart + g.thumbSize, trackEnd - g.thumbStart - g.thumbSize);
        FillRect(dc, &before, s.pressedPart == PageUp ? GetSysColorBrush(COLOR_3DDKSHADOW) : track);
        FillRect(dc, &after, s.pressedPart == PageDown ? GetSysColorBrush(COLOR_3DDKSHADOW) : track);
        // The thumb is passed as hot while it is held, so a dragged flat thumb stays raised.
        DrawThumb(dc, Along(bar, vertical, g.thumbStart, g.thumbSize), look,
                  look.hotPart == Thumb || s.pressedPart == Thumb);
    }
    if (ownTrack) DeleteObject(ownTrack);
}

// What a scroll bar is: a window's own bar (in its frame) or a control (its client area).
struct BarRef {
    // Only the handle is kept, and every accessor looks the window up again, so a window destroyed
    // while messages are dispatched yields nullptr instead of a dangling pointer.
    HWND window = 0;
    int bar = SB_CTL;

    Window* Owner() const { return Find(window); }
    // The control keeps its state in the same bars array as a window's own bars, at index SB_CTL.
    ScrollBarState* State() const {
        Window* w = Owner();
        return w ? &FrameOf(*w).bars[bar] : nullptr;
    }
    FlatBarLook* Flat() const {
        Window* w = Owner();
        // Only a window's own bars use the flat look, and only once its frame has flat bars; the
        // control is always classic.
        return w && bar != SB_CTL && w->frame && w->frame->flatBars ? &*w->frame->flatBars : nullptr;
    }
    BarSizes Sizes() const {
        if (const FlatBarLook* flat = Flat()) return {flat->arrow[bar], flat->thumb[bar]};
        const RECT area = Area();
        const int thickness = Vertical() ? area.right - area.left : area.bottom - area.top;
        // Classic arrows are square, as long as the bar is thick; the fixed thumb length is
        // SM_CXHTHUMB for either direction.
        return {thickness, GetSystemMetrics(SM_CXHTHUMB)};
    }
    BarLook Look() const {
        const FlatBarLook* flat = Flat();
        return flat ? BarLook{flat->style[bar], flat->track[bar], flat->hotPart[bar]} : BarLook();
    }
    int Length() const {
        const RECT area = Area();
        return Vertical() ? area.bottom - area.top : area.right - area.left;
    }
    bool Vertical() const {
        // For a window's own bar the direction is fixed by the bar index; a control takes it from
        // SBS_VERT.
        if (bar != SB_CTL) return bar == SB_VERT;
        Window* w = Owner();
        return w && (w->style & SBS_VERT);
    }
    // The bar's rectangle in window coordinates (empty when not shown).
    RECT Area() const {
        Window* w = Owner();
        if (!w) return RECT{};
        if (bar == SB_CTL) return w->client;
        const FrameLayout f = LayoutFrame(*w);
        return bar == SB_VERT ? f.vertical : f.horizontal;
    }
    // Disabling the window disables its bars and a control as a whole; the arrows' own disabling
    // is kept apart in disabledArrows.
    bool Enabled() const {
        Window* w = Owner();
        return w && !(w->style & WS_DISABLED);
    }
    // Paints at once through the window DC, outside WM_PAINT and WM_NCPAINT, so a press shows
    // without waiting for the queue; hidden windows and empty bars are skipped.
    void Redraw() const {
        Window* w = Owner();
        ScrollBarState* s = State();
        if (!w || !s || !IsWindowVisible(window)) return;
        const RECT area = Area();
        if (IsRectEmpty(&area)) return;
        const HDC dc = GetWindowDC(window);
        if (!dc) return;
        DrawBar(dc, *s, area, Vertical(), Enabled(), Sizes(), Look());
        ReleaseDC(window, dc);
    }
    // A window's own bar belongs to its frame: a bar changed through the API
    // is repainted with the frame, so the window (and whoever subclasses it)
    // sees WM_NCPAINT before its next WM_PAINT, however the change was made.
    void InvalidateFrame() const {
        // The empty rectangle keeps the client area out of the invalidation; RDW_FRAME asks for
        // the frame.
        RECT none{};
        RedrawWindow(window, &none, 0, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    }
    // WM_HSCROLL / WM_VSCROLL go to the window itself, or to a control's parent.
    void Notify(int code, int position) const {
        Window* w = Owner();
        if (!w) return;
        const UINT message = Vertical() ? WM_VSCROLL : WM_HSCROLL;
        const WPARAM wParam = MAKEWPARAM(code, position);
        // A control's parent gets the control's handle in lParam, which tells it which control
        // scrolled; a window's own bar sends 0.
        if (bar == SB_CTL) SendMessage(w->parent, message, wParam, LPARAM(window));
        else SendMessage(window, message, wParam, 0);
    }
};

BarRef RefOf(HWND window, int bar) { return BarRef{window, bar}; }

// Example: minimum 0, maximum 99, page 10 allow 0..90, so 95 becomes 90 and -5 becomes 0.
int Clamped(const ScrollBarState& s, int position) {
    return std::clamp(position, s.minimum, s.minimum + RangeSpan(s));
}

// The masked fields are applied as range, page, position; the position is then clamped in every
// case, so a new range or page alone can move it. The result is the position after clamping.
int SetInfo(const BarRef& ref, const SCROLLINFO& info, bool redraw) {
    ScrollBarState* s = ref.State();
    if (!s) return 0;
    if (info.fMask & SIF_RANGE) s->minimum = info.nMin, s->maximum = info.nMax;
    // The page never exceeds the count of positions: range 0..9 with nPage 50 keeps a page of 10,
    // and a maximum below the minimum forces a page of 0.
    if (info.fMask & SIF_PAGE) s->page = std::min<UINT>(info.nPage, UINT(std::max(0, s->maximum - s->minimum + 1)));
    if (info.fMask & SIF_POS) s->position = info.nPos;
    s->position = Clamped(*s, s->position);
    const int position = s->position;
    // Only a window's own bars are shown, hidden or disabled here, and only when the range or the
    // page changed; a control stays as it is.
    if (ref.bar != SB_CTL && (info.fMask & (SIF_RANGE | SIF_PAGE))) {
        // A window's bar without anything to scroll goes away, or is
        // disabled when the caller asks to keep it.
        const bool nothing = !Scrollable(ScrollBarState{s->minimum, s->maximum, s->page});
        if (info.fMask & SIF_DISABLENOSCROLL) {
            // This replaces whatever EnableScrollBar set; with nothing to scroll the bar stays as
            // it was shown or hidden, only disabled.
            s->disabledArrows = nothing ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH;
            if (!nothing) ShowScrollBar(ref.window, ref.bar, TRUE);
        } else {
            // ShowScrollBar returns without a frame change when the style already matches, so
            // repeated calls with the same answer are cheap.
            ShowScrollBar(ref.window, ref.bar, !nothing);
        }
    }
    if (redraw) {
        // A control is repainted at once through its client area; a window's bar waits for the
        // frame's WM_NCPAINT.
        if (ref.bar == SB_CTL) {
            InvalidateRect(ref.window, nullptr, TRUE);
            UpdateWindow(ref.window);
        } else {
            ref.InvalidateFrame();
        }
    }
    return position;
}

// Fields outside the mask are left untouched; nTrackPos is the drag's position while the thumb is
// tracked and the plain position otherwise.
bool GetInfo(const BarRef& ref, SCROLLINFO& info) {
    ScrollBarState* s = ref.State();
    if (!s) return false;
    if (info.fMask & SIF_RANGE) info.nMin = s->minimum, info.nMax = s->maximum;
    if (info.fMask & SIF_PAGE) info.nPage = s->page;
    if (info.fMask & SIF_POS) info.nPos = s->position;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = s->tracking ? s->trackPosition : s->position;
    return true;
}

// The bar's rectangle is given in screen coordinates, but the button length and thumb ends are
// offsets from the bar's start. rgstate[0] describes the whole bar, and entries 1 to 5 describe
// the parts in ScrollPart order, from the first arrow to the second. If the window is gone,
// nothing is written.
void FillBarInfo(const BarRef& ref, SCROLLBARINFO& info) {
    Window* w = ref.Owner();
    ScrollBarState* s = ref.State();
    if (!w || !s) return;
    const RECT area = ref.Area();
    const POINT origin = ScreenOrigin(*w);
    info.rcScrollBar = area;
    OffsetRect(&info.rcScrollBar, origin.x, origin.y);
    const BarGeometry g = GeometryOf(*s, ref.Length(), ref.Sizes(), ref.Enabled());
    info.dxyLineButton = g.arrow;
    info.xyThumbTop = g.thumbStart;
    info.xyThumbBottom = g.thumbStart + g.thumbSize;
    std::fill(std::begin(info.rgstate), std::end(info.rgstate), 0);
    if (IsRectEmpty(&area)) info.rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (!ref.Enabled() || !Scrollable(*s)) info.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    if (s->disabledArrows & ESB_DISABLE_LTUP) info.rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
    if (s->disabledArrows & ESB_DISABLE_RTDN) info.rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
    // Index 1 + part: a held thumb (2) marks rgstate[3].
    if (s->pressedPart >= 0) info.rgstate[1 + s->pressedPart] |= STATE_SYSTEM_PRESSED;
}

// The press-and-track loop: arrows and page areas repeat while held, the
// thumb follows the mouse with SB_THUMBTRACK and lands with SB_THUMBPOSITION.
void Track(const BarRef& ref, POINT screen) {
    // The press is ignored unless the window exists and is enabled, the point hits a part of a
    // scrollable bar, and that part is not a disabled arrow.
    Window* w = ref.Owner();
    ScrollBarState* s = ref.State();
    if (!w || !s || !ref.Enabled()) return;
    const RECT area = ref.Area();
    const bool vertical = ref.Vertical();
    // The window's screen origin is read again at each use, while the bar's area stays as it was
    // at the press.
    auto offsetOf = [&](POINT p) {
        Window* owner = ref.Owner();
        const POINT origin = owner ? ScreenOrigin(*owner) : POINT{};
        return vertical ? p.y - origin.y - area.top : p.x - origin.x - area.left;
    };
    const int length = ref.Length();
    const BarSizes sizes = ref.Sizes();
    // The geometry at the press, with its length and sizes, is reused for the whole drag;
    // stillOver recomputes it only with the current state.
    const BarGeometry start = GeometryOf(*s, length, sizes, true);
    const int part = PartAt(start, offsetOf(screen));
    if (part == NoPart || !Scrollable(*s)) return;
    if ((part == LineUp && (s->disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == LineDown && (s->disabledArrows & ESB_DISABLE_RTDN)))
        return;
    // The distance from the thumb's start to the press, so that the thumb keeps the same grip as
    // it moves; only the thumb uses it.
    const int grab = offsetOf(screen) - start.thumbStart;
    // The thumb gets SB_LINEDOWN here but never sends it, since its notifications are
    // SB_THUMBTRACK and SB_THUMBPOSITION.
    const int code = part == LineUp ? SB_LINEUP : part == PageUp ? SB_PAGEUP : part == PageDown ? SB_PAGEDOWN : SB_LINEDOWN;
    // Marked before the redraw so that the part is drawn pressed at once; a drag starts at the
    // current position.
    s->pressedPart = part;
    if (part == Thumb) s->tracking = true, s->trackPosition = s->position;
    ref.Redraw();
    SetCapture(ref.window);
    POINT mouse = screen;
    // Whether the held part still lies under the mouse (the page areas end at the thumb).
    auto stillOver = [&] {
        ScrollBarState* now = ref.State();
        return now && PartAt(GeometryOf(*now, length, sizes, true), offsetOf(mouse)) == part;
    };
    // An arrow or page area scrolls once at the press, then repeats on the timer.
    if (part != Thumb) {
        ref.Notify(code, 0);
        SetTimer(ref.window, repeatTimer, firstRepeatDelay);
    }
    MSG msg;
    // Anything that takes the capture away, such as a dispatched message calling ReleaseCapture,
    // ends the loop.
    while (GetCapture() == ref.window) {
        if (ButtonReleasedUnseen()) break;
        if (!GetMessage(&msg, 0, 0, 0)) {
            // WM_QUIT is posted again so that the outer message loop also ends.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // A message hook that answers for MSGF_SCROLLBAR swallows the message.
        if (CallMsgFilter(&msg, MSGF_SCROLLBAR)) continue;
        // Input queued before the capture arrives in its non-client form.
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            mouse = msg.pt;
            if (part != Thumb) {
                // The state is fetched again after every dispatched message, because the window
                // may have been destroyed; the loop ends if it has.
                if ((s = ref.State()) == nullptr) break;
                const int drawn = stillOver() ? part : NoPart;
                // Sliding off the held part releases its look without ending the press, and
                // sliding back presses it again; the bar is redrawn only on a change.
                if (s->pressedPart != drawn) s->pressedPart = drawn, ref.Redraw();
                continue;
            }
            if ((s = ref.State()) == nullptr) break;
            // Example: length 200, arrows 16 and thumb 16 leave 152 pixels; a thumb start 76
            // pixels into them gives 76 * 90 / 152 = 45 with span 90.
            const int track = length - 2 * start.arrow - start.thumbSize;
            const int pixel = std::clamp(offsetOf(mouse) - grab - start.arrow, 0, std::max(track, 0));
            const int position = s->minimum + (track > 0 ? int(std::int64_t(pixel) * RangeSpan(*s) / track) : 0);
            // SB_THUMBTRACK is sent only when the position changes, not for every mouse move.
            if (position != s->trackPosition) {
                s->trackPosition = position;
                ref.Redraw();
                ref.Notify(SB_THUMBTRACK, position);
            }
            continue;
        }
        // Each tick re-arms the timer at the short interval, and scrolls only while the mouse is
        // still over the held part.
        if (msg.message == WM_TIMER && msg.hwnd == ref.window && msg.wParam == repeatTimer) {
            SetTimer(ref.window, repeatTimer, repeatInterval);
            if (stillOver()) ref.Notify(code, 0);
            continue;
        }
        // Escape ends the loop like a release, so a thumb drag still lands at its last track
        // position.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        // Any other message is dispatched as usual, so other windows keep painting during the
        // press.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == ref.window) ReleaseCapture();
    KillTimer(ref.window, repeatTimer);
    if ((s = ref.State()) == nullptr) return;
    // Read before notifying, since the window may change or destroy the bar while it handles
    // SB_THUMBPOSITION.
    const bool thumb = s->tracking;
    const int landed = s->trackPosition;
    s->pressedPart = NoPart;
    // The window told where the thumb landed may ask the bar its track
    // position (SIF_TRACKPOS) as it moves there: the drag still answers.
    if (thumb) ref.Notify(SB_THUMBPOSITION, landed);
    if ((s = ref.State()) != nullptr) s->tracking = false;
    // SB_ENDSCROLL follows every press, whichever part it hit.
    ref.Notify(SB_ENDSCROLL, 0);
    ref.Redraw();
}

// ---- The "ScrollBar" control --------------------------------------------------------

bool IsGrip(const Window& w) { return w.style & (SBS_SIZEGRIP | SBS_SIZEBOX); }

// The control's state lives at bars[SB_CTL] of its window; with SBS_SIZEGRIP or SBS_SIZEBOX the
// control is drawn and acts as a size grip instead of a bar.
LRESULT ScrollBarProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(handle);
    if (!w) return 0;
    const BarRef ref = RefOf(handle, SB_CTL);
    switch (message) {
    case WM_PAINT: {
        // A subclassing control hands in the DC of its own BeginPaint.
        PAINTSTRUCT ps;
        const HDC dc = wParam ? HDC(wParam) : BeginPaint(handle, &ps);
        RECT r;
        GetClientRect(handle, &r);
        if (IsGrip(*w)) DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        else DrawBar(dc, FrameOf(*w).bars[SB_CTL], r, w->style & SBS_VERT, ref.Enabled(), ref.Sizes());
        if (!wParam) EndPaint(handle, &ps);
        return 0;
    }
    // WM_PAINT covers the whole client area, so no erasing is needed.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (IsGrip(*w) && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursor(0, IDC_SIZENWSE));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    // Registered with CS_DBLCLKS, the control gets a fast second click as WM_LBUTTONDBLCLK and
    // treats it as another press; Track returns only when the press ends.
    case WM_LBUTTONDBLCLK: {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(handle, &screen);
        if (IsGrip(*w)) {
            // The grip sizes its top-level window from the lower-right corner.
            SendMessage(GetAncestor(handle, GA_ROOT), WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT,
                        MAKELPARAM(screen.x, screen.y));
            return 0;
        }
        Track(ref, screen);
        return 0;
    }
    case WM_KEYDOWN: {
        // The control's keyboard: lines, pages and the two ends.
        int code = -1;
        switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
        }
        // The control only notifies; its position changes when the parent sets it. Other keys,
        // grips and disabled controls go to DefWindowProc.
        if (code < 0 || IsGrip(*w) || !ref.Enabled()) break;
        ref.Notify(code, 0);
        ref.Notify(SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(handle, nullptr, TRUE);
        return 0;
    case SBM_SETSCROLLINFO:
        return lParam ? SetInfo(ref, *reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0) : 0;
    case SBM_GETSCROLLINFO:
        return lParam && GetInfo(ref, *reinterpret_cast<SCROLLINFO*>(lParam));
    // The new position is clamped by SetInfo; the old one is returned.
    case SBM_SETPOS: {
        const int old = FrameOf(*w).bars[SB_CTL].position;
        SCROLLINFO info;
        info.fMask = SIF_POS;
        info.nPos = int(wParam);
        SetInfo(ref, info, lParam != 0);
        return old;
    }
    case SBM_GETPOS:
        return FrameOf(*w).bars[SB_CTL].position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO info;
        info.fMask = SIF_RANGE;
        info.nMin = int(wParam), info.nMax = int(lParam);
        SetInfo(ref, info, message == SBM_SETRANGEREDRAW);
        // The position after SetInfo's clamping against the new range.
        return FrameOf(*w).bars[SB_CTL].position;
    }
    case SBM_GETRANGE:
        // Either pointer may be null and is then skipped.
        if (wParam) *reinterpret_cast<int*>(wParam) = FrameOf(*w).bars[SB_CTL].minimum;
        if (lParam) *reinterpret_cast<int*>(lParam) = FrameOf(*w).bars[SB_CTL].maximum;
        return 0;
    case SBM_ENABLE_ARROWS:
        // The arrows are replaced as given and nothing is redrawn until the control paints.
        FrameOf(*w).bars[SB_CTL].disabledArrows = UINT(wParam);
        InvalidateRect(handle, nullptr, TRUE);
        return TRUE;
    case SBM_GETSCROLLBARINFO:
        if (!lParam) return FALSE;
        FillBarInfo(ref, *reinterpret_cast<SCROLLBARINFO*>(lParam));
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(handle, message, wParam, lParam);
}

// Registered during static initialisation, with CS_GLOBALCLASS, under the name "ScrollBar".
const ATOM scrollBarClass = [] {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = &ScrollBarProc;
    wc.lpszClassName = "ScrollBar";
    return RegisterClass(&wc);
}();

}  // namespace

// The frame painter hands in the bar's rectangle in the DC's coordinates; the enabled test matches
// BarRef::Enabled.
void PaintWindowScrollBar(HDC dc, Window& w, int bar, const RECT& rect) {
    const BarRef ref = RefOf(w.handle, bar);
    DrawBar(dc, FrameOf(w).bars[bar], rect, bar == SB_VERT, !(w.style & WS_DISABLED), ref.Sizes(), ref.Look());
}

void TrackWindowScrollBar(HWND window, int bar, POINT screen) { Track(RefOf(window, bar), screen); }

// A hot part is found only on a flat, enabled bar under the mouse; any other hit result leaves
// both parts NoPart and so cools the window.
void HoverWindowScrollBars(HWND window, LRESULT hit, POINT screen) {
    // The window whose flat bar shows a hot part, so that leaving it cools the part.
    static HWND hotWindow = 0;
    int hot[2] = {NoPart, NoPart};
    const int bar = hit == HTVSCROLL ? SB_VERT : hit == HTHSCROLL ? SB_HORZ : -1;
    Window* w = Find(window);
    if (bar >= 0 && w && RefOf(window, bar).Flat()) {
        const BarRef ref = RefOf(window, bar);
        const RECT area = ref.Area();
        const POINT origin = ScreenOrigin(*w);
        const int offset = ref.Vertical() ? screen.y - origin.y - area.top : screen.x - origin.x - area.left;
        if (ref.Enabled()) hot[bar] = PartAt(GeometryOf(*ref.State(), ref.Length(), ref.Sizes(), true), offset);
    }
    auto cool = [](HWND handle, const int parts[2]) {
        // Both bars share one FlatBarLook, so the vertical bar's reference reaches the horizontal
        // one's hot part too.
        FlatBarLook* flat = RefOf(handle, SB_VERT).Flat();
        // The frame is invalidated only when a hot part really changes, not on every mouse move.
        if (!flat || (flat->hotPart[SB_HORZ] == parts[SB_HORZ] && flat->hotPart[SB_VERT] == parts[SB_VERT])) return;
        flat->hotPart[SB_HORZ] = parts[SB_HORZ];
        flat->hotPart[SB_VERT] = parts[SB_VERT];
        InvalidateWindowScrollBars(handle);
    };
    const int none[2] = {NoPart, NoPart};
    if (hotWindow && hotWindow != window) cool(hotWindow, none);
    cool(window, hot);
    // Remembered only while some part is hot, so a cooled window is not cooled again.
    hotWindow = hot[SB_HORZ] != NoPart || hot[SB_VERT] != NoPart ? window : 0;
}

// InvalidateFrame uses only the window, so both bars are repainted with the frame whichever bar is
// named.
void InvalidateWindowScrollBars(HWND window) { RefOf(window, SB_VERT).InvalidateFrame(); }

// Each array holds the horizontal bar first, then the vertical one, indexed by SB_HORZ and
// SB_VERT.
FlatBarLook::FlatBarLook()
    : thickness{GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CXVSCROLL)},
      arrow{GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYVSCROLL)},
      thumb{GetSystemMetrics(SM_CXHTHUMB), GetSystemMetrics(SM_CYVTHUMB)} {}

}  // namespace ws

using namespace ws;

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (!info || !Find(window)) return 0;
    // A control is reached through its window procedure, so a subclass sees the message; bar
    // values other than the three answer 0.
    if (bar == SB_CTL) return int(SendMessage(window, SBM_SETSCROLLINFO, redraw, LPARAM(info)));
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    return SetInfo(RefOf(window, bar), *info, redraw != 0);
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    if (!info || !Find(window)) return FALSE;
    if (bar == SB_CTL) return BOOL(SendMessage(window, SBM_GETSCROLLINFO, 0, LPARAM(info)));
    if (bar != SB_HORZ && bar != SB_VERT) return FALSE;
    return GetInfo(RefOf(window, bar), *info);
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    // The old position is read before the change; if the window is missing, 0 is returned and
    // nothing is set.
    const int old = GetScrollPos(window, bar);
    info.nPos = position;
    SetScrollInfo(window, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND window, int bar) {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    // A failure answers 0, the same as a real position of 0.
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minimum, info.nMax = maximum;
    SetScrollInfo(window, bar, &info, redraw);
    // TRUE whenever the window exists, even for a bar value SetScrollInfo rejected.
    return Find(window) != nullptr;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(window, bar, &info)) return FALSE;
    if (minimum) *minimum = info.nMin;
    if (maximum) *maximum = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    Window* w = Find(window);
    if (!w) return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    // Any bar value other than SB_HORZ or SB_VERT, SB_BOTH included, switches both style bits.
    const DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL | WS_VSCROLL;
    const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // An unchanged style returns early, so SetInfo's repeated calls cause no frame change each
    // time.
    if (style == w->style) return TRUE;
    w->style = style;
    // SWP_FRAMECHANGED makes the frame lay itself out again with the bars added or removed.
    SetWindowPos(window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
    Window* w = Find(window);
    if (!w) return FALSE;
    if (bar == UINT(SB_CTL)) return BOOL(SendMessage(window, SBM_ENABLE_ARROWS, arrows, 0));
    for (int b : {SB_HORZ, SB_VERT}) {
        // SB_BOTH sets both bars; any other unknown value sets nothing but still returns TRUE. The
        // arrows are replaced, not merged.
        if (bar != UINT(b) && bar != UINT(SB_BOTH)) continue;
        FrameOf(*w).bars[b].disabledArrows = arrows;
        RefOf(window, b).InvalidateFrame();
    }
    return TRUE;
}

BOOL GetScrollBarInfo(HWND window, LONG object, SCROLLBARINFO* info) {
    if (!info || !Find(window)) return FALSE;
    // OBJID_CLIENT asks a control about itself through SBM_GETSCROLLBARINFO.
    if (object == OBJID_CLIENT) return BOOL(SendMessage(window, SBM_GETSCROLLBARINFO, 0, LPARAM(info)));
    if (object != OBJID_HSCROLL && object != OBJID_VSCROLL) return FALSE;
    FillBarInfo(RefOf(window, object == OBJID_HSCROLL ? SB_HORZ : SB_VERT), *info);
    return TRUE;
}
