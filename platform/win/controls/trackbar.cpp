// The "msctls_trackbar32" window class in the classic look: a sunken
// channel, a raised thumb and tick marks below it (right of it with
// TBS_VERT, where the low end is at the top). The thumb is dragged, the
// channel clicked a page towards the press, and keys move by lines and
// pages; every move is told to the parent with WM_HSCROLL or WM_VSCROLL.
// Painting goes through NM_CUSTOMDRAW: the parent may draw the tick
// marks, the channel or the thumb itself (CDRF_SKIPDEFAULT) or all of it.
// TBM_GETCHANNELRECT answers a vertical bar's channel turned, as it is
// measured along a horizontal one.
#include <algorithm>

#include "platform/win/controls/common.h"

namespace ctl {
namespace {

// TrackBar keeps range, position, line and page sizes and tick frequency as fields and works out
// all geometry from the client rectangle on each call, so resizing needs no stored layout.
// Geometry is computed as if the bar were horizontal (FlatChannel, FlatThumb, PixelOf,
// PositionAt), and Turned swaps x and y for vertical bars; mouse points are swapped the same way
// before hit tests. Every move by mouse or key goes through MoveTo, which clamps, repaints only on
// a real change and reports through Tell. Paint consults the parent at each stage through
// CustomDraw and draws ticks, channel and thumb in that order.
constexpr int thumbLength = 11, channelInset = 8, channelThickness = 4, tickRoom = 6;

class TrackBar {
public:
    explicit TrackBar(HWND window) : window_(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    ControlFont& Font() { return font_; }

private:
    bool Vertical() const { return Style(window_) & TBS_VERT; }
    bool Ticks() const { return !(Style(window_) & TBS_NOTICKS); }
    // Extent along the bar and across it.
    int Along() const {
        const RECT r = ClientRect(window_);
        return Vertical() ? r.bottom : r.right;
    }
    int Across() const {
        const RECT r = ClientRect(window_);
        return Vertical() ? r.right : r.bottom;
    }
    // The thumb's thickness across the bar is the cross extent less 4 and less tickRoom when ticks
    // show, held between 6 and 21; a horizontal bar 30 pixels high with ticks gives 30 - 4 - 6 =
    // 20.
    int ThumbThickness() const { return std::clamp(Across() - 4 - (Ticks() ? tickRoom : 0), 6, 21); }
    // Rectangles as a horizontal bar has them; Turned gives a vertical bar's.
    RECT FlatChannel() const;
    RECT FlatThumb() const;
    // Swapping x with y for both corners mirrors over the diagonal, so the first corner stays the
    // smaller one and the rectangle stays well ordered.
    RECT Turned(RECT r) const { return Vertical() ? RECT{r.top, r.left, r.bottom, r.right} : r; }
    int PixelOf(int position) const;
    int PositionAt(int pixel) const;
    void MoveTo(int position, WORD code);
    void Tell(WORD code);
    // NM_CUSTOMDRAW to the parent for one stage of painting.
    LRESULT CustomDraw(HDC dc, DWORD stage, DWORD_PTR item, const RECT& rect);
    void DrawTicks(HDC dc);

    HWND window_;
    ControlFont font_;
    int low_ = 0, high_ = 100, position_ = 0, line_ = 1, page_ = 20, frequency_ = 1;
    bool dragging_ = false;
    int grabOffset_ = 0;
};

RECT TrackBar::FlatChannel() const {
    // The channel is centred across the bar on the thumb's middle; thickness 20 gives top = 2 + 10
    // - 2 = 10 and bottom 14. Along the bar it ends channelInset before the far end, and collapses
    // to zero length rather than inverting on a bar too short for both insets.
    const int top = 2 + ThumbThickness() / 2 - channelThickness / 2;
    return RECT{channelInset, top, std::max(channelInset, Along() - channelInset), top + channelThickness};
}

RECT TrackBar::FlatThumb() const {
    // Centred on the position's pixel: 11 / 2 = 5, so the thumb runs from centre - 5 to centre +
    // 6.
    const int centre = PixelOf(position_);
    return RECT{centre - thumbLength / 2, 2, centre - thumbLength / 2 + thumbLength, 2 + ThumbThickness()};
}

int TrackBar::PixelOf(int position) const {
    const RECT channel = FlatChannel();
    // An empty or inverted range puts every position at the channel start, avoiding a division by
    // zero. Otherwise the mapping is linear, with a 64-bit product so wide ranges don't overflow:
    // channel 8..192 (184 pixels), range 0..100 and position 50 give 8 + 184 * 50 / 100 = 100.
    if (high_ <= low_) return channel.left;
    return channel.left + int(std::int64_t(channel.right - channel.left) * (position - low_) / (high_ - low_));
}

int TrackBar::PositionAt(int pixel) const {
    const RECT channel = FlatChannel();
    const int length = channel.right - channel.left;
    // The inverse of PixelOf: the pixel is clamped onto the channel and the quotient rounded to
    // nearest by adding half the length. Pixel 100 on 8..192 gives along 92 and (9200 + 92) / 184
    // = 50.
    if (length <= 0 || high_ <= low_) return low_;
    const int along = std::clamp(pixel - int(channel.left), 0, length);
    return low_ + int((std::int64_t(along) * (high_ - low_) + length / 2) / length);
}

void TrackBar::Tell(WORD code) {
    // MAKEWPARAM keeps only the low 16 bits of position_ in the high word; lParam carries this
    // control's handle so the receiver can tell which bar moved.
    SendMessage(NotifyTarget(window_), Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position_),
                LPARAM(window_));
}

void TrackBar::MoveTo(int position, WORD code) {
    // The upper bound is max(low_, high_) so an inverted range never hands std::clamp a high below
    // its low. Tell runs even when the position didn't change, e.g. a key pressed at an end.
    position = std::clamp(position, low_, std::max(low_, high_));
    if (position != position_) {
        position_ = position;
        InvalidateRect(window_, nullptr, TRUE);
    }
    Tell(code);
}

LRESULT TrackBar::CustomDraw(HDC dc, DWORD stage, DWORD_PTR item, const RECT& rect) {
    // The parent's answer is a set of CDRF_ flags that Paint uses to decide what it still draws;
    // the focus state is reported as CDIS_FOCUS.
    NMCUSTOMDRAW draw;
    draw.dwDrawStage = stage;
    draw.hdc = dc;
    draw.rc = rect;
    draw.dwItemSpec = item;
    draw.uItemState = GetFocus() == window_ ? CDIS_FOCUS : 0;
    return NotifyParent(window_, draw.hdr, NM_CUSTOMDRAW);
}

void TrackBar::DrawTicks(HDC dc) {
    // Ticks start from low_ and advance by frequency_ (at least 1), the last step cut short to
    // high_ so the far end always gets one: range 0..10 with frequency 4 draws at 0, 4, 8 and 10.
    // End ticks are 4 pixels long, the others 3.
    if (!Ticks() || high_ <= low_) return;
    const int base = 2 + ThumbThickness() + 1;
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ old = SelectObject(dc, pen);
    const int step = std::max(1, frequency_);
    for (int position = low_;; position = std::min(position + step, high_)) {
        const int at = PixelOf(position);
        const int length = position == low_ || position == high_ ? 4 : 3;
        if (Vertical()) {
            MoveToEx(dc, base, at, nullptr);
            LineTo(dc, base + length, at);
        } else {
            MoveToEx(dc, at, base, nullptr);
            LineTo(dc, at, base + length);
        }
        if (position == high_) break;
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void TrackBar::Paint(HDC dc) {
    const RECT client = ClientRect(window_);
    // The background is filled before the prepaint notification, so even a parent answering
    // CDRF_SKIPDEFAULT leaves an erased client.
    FillRect(dc, &client, ControlBrush(window_, dc, WM_CTLCOLORSTATIC));
    const LRESULT wanted = CustomDraw(dc, CDDS_PREPAINT, 0, client);
    if (wanted & CDRF_SKIPDEFAULT) return;
    // Item notifications are sent only if the parent asked for them at prepaint; otherwise every
    // part takes its default drawing.
    const bool perItem = wanted & CDRF_NOTIFYITEMDRAW;
    const RECT channel = Turned(FlatChannel()), thumb = Turned(FlatThumb());
    // One part's round: ITEMPREPAINT, the default drawing unless the parent skips it, then
    // ITEMPOSTPAINT if requested.
    auto part = [&](DWORD_PTR item, const RECT& rect, auto draw) {
        const LRESULT answer = perItem ? CustomDraw(dc, CDDS_ITEMPREPAINT, item, rect) : CDRF_DODEFAULT;
        if (!(answer & CDRF_SKIPDEFAULT)) draw();
        if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(dc, CDDS_ITEMPOSTPAINT, item, rect);
    };
    part(TBCD_TICS, client, [&] { DrawTicks(dc); });
    part(TBCD_CHANNEL, channel, [&] {
        RECT r = channel;
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    });
    if (!(Style(window_) & TBS_NOTHUMB))
        part(TBCD_THUMB, thumb, [&] {
            RECT r = thumb;
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        });
    // The focus rectangle is drawn over the whole client after all parts, so it stays on top.
    if (GetFocus() == window_) {
        RECT focus = client;
        DrawFocusRect(dc, &focus);
    }
    if (wanted & CDRF_NOTIFYPOSTPAINT) CustomDraw(dc, CDDS_POSTPAINT, 0, client);
}

LRESULT TrackBar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Asking for arrow keys keeps a dialog from using them to move focus away, so they arrive
        // here as WM_KEYDOWN.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        if (!FocusForPress(window_)) return 0;
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The press point is swapped like Turned so it can be tested against the flat thumb
        // rectangle.
        const POINT flat = Vertical() ? POINT{p.y, p.x} : p;
        const RECT thumb = FlatThumb();
        if (PtInRect(&thumb, flat)) {
            dragging_ = true;
            // Remembers where inside the thumb the press landed, so a drag keeps that spot under
            // the cursor instead of jumping the thumb's centre onto it.
            grabOffset_ = flat.x - PixelOf(position_);
            SetCapture(window_);
            return 0;
        }
        // A press beside the thumb moves a page towards it.
        const bool before = flat.x < thumb.left;
        // Only the coordinate along the bar is compared, so any press outside the thumb pages,
        // even one across from it. TB_ENDTRACK follows at once because no drag continues.
        MoveTo(position_ + (before ? -page_ : page_), before ? TB_PAGEUP : TB_PAGEDOWN);
        Tell(TB_ENDTRACK);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_) {
            const int along = Vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            MoveTo(PositionAt(along - grabOffset_), TB_THUMBTRACK);
        }
        return 0;
    case WM_LBUTTONUP:
    // Losing capture ends a drag as a release does; ReleaseCapture is called only if this window
    // still holds capture.
    case WM_CAPTURECHANGED:
        if (!dragging_) return 0;
        dragging_ = false;
        if (GetCapture() == window_) ReleaseCapture();
        Tell(TB_THUMBPOSITION);
        Tell(TB_ENDTRACK);
        return 0;
    case WM_KEYDOWN: {
        WORD code;
        int next;
        switch (wParam) {
        case VK_LEFT: case VK_UP: code = TB_LINEUP; next = position_ - line_; break;
        case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN; next = position_ + line_; break;
        case VK_PRIOR: code = TB_PAGEUP; next = position_ - page_; break;
        case VK_NEXT: code = TB_PAGEDOWN; next = position_ + page_; break;
        case VK_HOME: code = TB_TOP; next = low_; break;
        case VK_END: code = TB_BOTTOM; next = high_; break;
        // Any other key falls through to DefWindowProc.
        default: return DefWindowProc(window_, message, wParam, lParam);
        }
        MoveTo(next, code);
        return 0;
    }
    case WM_KEYUP:
        // Releasing any key that moves the bar ends the track, as the button release does for a
        // drag.
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR ||
            wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
            Tell(TB_ENDTRACK);
        return 0;
    case TBM_GETPOS:
        return position_;
    case TBM_SETPOS:
        // Unlike MoveTo, no notification is sent; wParam only decides whether to repaint.
        position_ = std::clamp(int(lParam), low_, std::max(low_, high_));
        if (wParam) InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case TBM_SETRANGE:
        // Both ends are the sign-extended 16-bit halves of lParam, low word first.
        low_ = short(LOWORD(lParam));
        high_ = short(HIWORD(lParam));
        position_ = std::clamp(position_, low_, std::max(low_, high_));
        if (wParam) InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        (message == TBM_SETRANGEMIN ? low_ : high_) = int(lParam);
        position_ = std::clamp(position_, low_, std::max(low_, high_));
        if (wParam) InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case TBM_GETRANGEMIN:
        return low_;
    case TBM_GETRANGEMAX:
        return high_;
    case TBM_SETTICFREQ:
        frequency_ = int(wParam);
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    case TBM_SETPAGESIZE:
    case TBM_SETLINESIZE: {
        // Both sizes share one path that returns the previous value.
        int& size = message == TBM_SETPAGESIZE ? page_ : line_;
        const int previous = size;
        size = int(lParam);
        return previous;
    }
    case TBM_GETPAGESIZE:
        return page_;
    case TBM_GETLINESIZE:
        return line_;
    case TBM_GETTHUMBRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = Turned(FlatThumb());
        return 0;
    case TBM_GETCHANNELRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = FlatChannel();
        return 0;
    default:
        return DefWindowProc(window_, message, wParam, lParam);
    }
}

}  // namespace

void RegisterTrackBarClass() {
    // All geometry follows the client size, so any resize must repaint the whole window.
    RegisterControlClass("msctls_trackbar32", &ControlProcedure<TrackBar>, CS_HREDRAW | CS_VREDRAW, 0);
}

}  // namespace ctl
