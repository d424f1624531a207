// Scroll-bar overlays and the painters that own them, and the combo list's
// bar painted into its non-client area with its own thumb-dragging loop.
#include "skin/WinSubClassScroll.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/win/commctrl.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"
#include "skin/WinSubClassTabs.h"

namespace {

int RectWidth(const TRect& r) { return r.right - r.left; }
int RectHeight(const TRect& r) { return r.bottom - r.top; }

bool HasImage(const TDataSkinObject* element) {
    return element && element->Bitmap && !element->Bitmap->Empty();
}

// The screen point of the message last taken from the queue: a drag follows
// the points its messages were given at, not where the pointer is now (a
// busy program reads a whole drag at once).
POINT MessagePoint() {
    // Reads the packed position with GetMessagePos; each half is cast through a signed 16-bit
    // value so coordinates left of or above the primary monitor come out negative rather than as
    // large positive numbers.
    const DWORD at = GetMessagePos();
    return POINT{std::int16_t(LOWORD(at)), std::int16_t(HIWORD(at))};
}

// The thumb of a bar Length long with arrows of ArrowSize for Pos in
// Min..Max with Page: at least 8 pixels when the page is given and
// Minimum8 is set, an arrow long without a page.
void ComputeThumb(int length, int arrowSize, int minimum, int maximum, int page, int position, bool minimum8,
                  int& start, int& end) {
    // An equal Min and Max would leave MulDiv a zero divisor; a fixed large range is used instead,
    // which keeps the thumb at or near the first arrow.
    const int range = maximum == minimum ? 9999999 : maximum - minimum;
    const int track = length - 2 * arrowSize;
    int size;
    if (page != 0) {
        size = MulDiv(track, page - 1, range);
        if (size > 7 || !minimum8) {
            // A thumb at Min is pinned just after the first arrow, so rounding in MulDiv cannot
            // move it.
            start = position == minimum ? arrowSize : MulDiv(track, position - minimum, range) + arrowSize;
        } else {
            size = 8;
            // The track is shortened by the forced 8 pixels so a thumb at Max still ends before
            // the second arrow.
            start = position == minimum ? arrowSize : MulDiv(track - 8, position - minimum, range) + arrowSize;
        }
    } else {
        size = arrowSize;
        // Without a page the thumb is one arrow long, so it travels over the bar less three
        // arrows.
        start = position == minimum ? arrowSize : MulDiv(length - 3 * arrowSize, position - minimum, range) + arrowSize;
    }
    end = start + size;
}

void FrameSolid(HDC dc, TRect rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The window rectangle of Window's own bar (OBJID_HSCROLL/VSCROLL) relative
// to its window rectangle; False when there is none.
bool BarInWindow(HWND window, LONG object, TRect& bar) {
    SCROLLBARINFO info;
    if (!SkinGetScrollBarInfo(window, object, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return false;
    RECT w;
    GetWindowRect(window, &w);
    bar = info.rcScrollBar;
    OffsetRect(&bar, -w.left, -w.top);
    return true;
}

// The face-coloured square between two shown bars, in window coordinates.
void FillCorner(TSkinControl* painter, HDC dc, TWScrollbar* horz, TWScrollbar* vert, int extra) {
    if (!horz || !vert || !horz->Showing || !vert->Showing) return;
    TRect h, v;
    if (!BarInWindow(painter->Handle, OBJID_HSCROLL, h) || !BarInWindow(painter->Handle, OBJID_VSCROLL, v)) return;
    // Extra widens the square right and down by that many pixels; the raw-window painter passes 2.
    painter->FillSkinColor(dc, TRect{v.left, h.top, v.right + extra, h.bottom + extra});
}

// A shown bar is painted again with the window's next paint; a hidden one
// is placed again when the window has that bar.
void RepaintShown(TWScrollbar* bar, HWND window, DWORD style) {
    if (!bar) return;
    if (bar->Showing)
        bar->Invalidate();
    else if (GetWindowLong(window, GWL_STYLE) & style)
        bar->Reposition();
}

// A bar the user holds runs the window's scroll loop under its press, which
// may let the skin go: the bar hides at once and goes when the press
// returned, painting nothing meanwhile.
void LetGoOfBar(TWScrollbar*& bar) {
    if (!bar) return;
    // The owner's pointer is cleared before anything else, so messages handled while the overlay
    // still exists find no bar.
    TWScrollbar* going = std::exchange(bar, nullptr);
    going->HideBar();
    // With no painter, Paint returns at once, so an overlay waiting to be deleted draws nothing.
    going->Painter = nullptr;
    DeleteWhenNoHandlerRuns(going);
}

// The parts a painter with a pair of bars shares: the bars go together, a
// scroll lights the part it moves, a paint renews both and the corner.
void FreeBars(TWScrollbar*& horz, TWScrollbar*& vert) {
    LetGoOfBar(horz);
    LetGoOfBar(vert);
}

void LightScrolledPart(const TMessage& message, TWScrollbar* horz, TWScrollbar* vert) {
    // Only WM_HSCROLL picks the horizontal bar; every other message picks the vertical one.
    TWScrollbar* bar = message.Msg == WM_HSCROLL ? horz : vert;
    if (!bar) return;
    // The low word of WParam, the scroll request code, becomes the bar's hot part.
    bar->HotPart = LOWORD(message.WParam);
    bar->Repaint();
}

void PaintBars(TSkinControl* painter, HDC dc, TWScrollbar* horz, TWScrollbar* vert, int cornerExtra) {
    RepaintShown(vert, painter->Handle, WS_VSCROLL);
    RepaintShown(horz, painter->Handle, WS_HSCROLL);
    FillCorner(painter, dc, horz, vert, cornerExtra);
}

}  // namespace

// ---- drawing one bar ----

int SkinScrollBarThickness(TSkinData* skinData, int arrowSize) {
    const int height = skinData->Scrollbar()->Bitmap->Height();
    // The scroll-bar image's height is used as the thickness only when it is within 2 pixels of
    // the arrow size. Example: arrow 17 with a height of 18 gives 18, and a height of 40 gives 17.
    return std::abs(height - arrowSize) > 2 ? arrowSize : height;
}

void DrawSkinScrollBar(TSkinData* skinData, HDC dc, const TRect& rect, const TSkinScrollBarLook& look) {
    TDataSkinObject* arrows = skinData->Scrollbar();
    const int thickness = look.Vertical ? RectWidth(rect) : RectHeight(rect);
    const int a = look.ArrowSize;
    // The face colour is filled first, so any part the skin images leave out still shows a plain
    // bar.
    FillSolid(dc, rect, skinData->Colour(TSkinData::kButtonFaceIndex));
    SetStretchBltMode(dc, COLORONCOLOR);
    // A bar shorter than two arrows, for example Length 30 with arrows of 17, gets two arrows of
    // 15 and no track.
    const bool shortBar = look.Length < 2 * a;
    const int arrow = shortBar ? look.Length / 2 : a;
    TDataSkinObject* track = look.Vertical ? skinData->VertScroll() : skinData->HorzScroll();
    if (!shortBar && HasImage(track)) {
        const TRect t = look.Vertical ? TRect{0, a, thickness, look.Length - a} : TRect{a, 0, look.Length - a, thickness};
        DrawSkinCell(dc, t, track->Bitmap.get(), track->Margins(), look.Enabled ? 1 : 3, track->Frame,
                     track->Trans == 1, track->Tile != 0, false);
    }
    // The first cell of each arrow is shifted by a fixed step when that arrow is the hot part, one
    // step while it is pressed and three while the pointer only hovers over it.
    auto arrowCell = [&look](int first, int part) {
        if (look.HotPart != part) return first;
        return first + (look.Tracking ? 1 : 3);
    };
    const TRect firstBox = look.Vertical ? TRect{0, 0, thickness, arrow} : TRect{0, 0, arrow, thickness};
    const TRect secondBox = look.Vertical ? TRect{0, look.Length - arrow, thickness, look.Length}
                                          : TRect{look.Length - arrow, 0, look.Length, thickness};
    DrawSkinFrame(dc, firstBox, arrows->Bitmap.get(), arrowCell(look.Vertical ? 9 : 1, kScrollFirstArrow),
                  arrows->Frame, true);
    DrawSkinFrame(dc, secondBox, arrows->Bitmap.get(), arrowCell(look.Vertical ? 13 : 5, kScrollSecondArrow),
                  arrows->Frame, true);
    // A disabled bar shows the track and arrows only; no thumb and no grip are drawn.
    if (!look.Enabled) return;
    const bool thumbHot = look.HotPart == kScrollThumb;
    TDataSkinObject* thumb = look.Vertical ? skinData->VertScrollThumb() : skinData->HorzScrollThumb();
    const int extent = look.Vertical ? RectHeight(rect) : RectWidth(rect);
    // The thumb image is drawn only when the thumb lies wholly inside the bar and has a positive
    // length.
    if (HasImage(thumb) && look.ThumbStart >= 0 && look.ThumbEnd <= extent && look.ThumbEnd > look.ThumbStart) {
        const int frame = thumbHot ? (look.Tracking ? 2 : 3) : 1;
        const TRect t = look.Vertical ? TRect{0, look.ThumbStart, thickness, look.ThumbEnd}
                                      : TRect{look.ThumbStart, 0, look.ThumbEnd, thickness};
        DrawSkinCell(dc, t, thumb->Bitmap.get(), thumb->Margins(), frame, thumb->Frame, thumb->Trans == 1,
                     thumb->Tile != 0, false);
    }
    const int h = arrows->Bitmap->Height();
    const int thumbLength = look.ThumbEnd - look.ThumbStart;
    // A grip one image-height square is centred on the thumb when the thumb is longer than the
    // image height less 2. Example: thumb 43..83 with height 16 gives at = 43 + 12 = 55.
    if (thumbLength > h - 2) {
        const int at = look.ThumbStart + (thumbLength - h) / 2;
        const int cell = (look.Vertical ? 20 : 17) + (thumbHot ? (look.Tracking ? 1 : 2) : 0);
        const TRect grip = look.Vertical ? TRect{0, at, h, at + h} : TRect{at, 0, at + h, h};
        // The grip is skipped if it would spill outside the bar rectangle, which can happen on a
        // bar thinner than the image.
        if (grip.left >= 0 && grip.top >= 0 && grip.right <= RectWidth(rect) && grip.bottom <= RectHeight(rect))
            DrawSkinFrame(dc, grip, arrows->Bitmap.get(), cell, arrows->Frame, true);
    }
}

// ---- the overlay ----

TWScrollbar::TWScrollbar(TComponent* owner) : TCustomPanel(owner) {
    SetTabStop(false);
    SetBevelOuter(bvNone);
    // The arrow size starts as the system's horizontal scroll-bar arrow width; ComputeThumb,
    // HitTest and the drawing all measure arrows with it.
    ArrowSize = GetSystemMetrics(SM_CXHSCROLL);
}

void TWScrollbar::CreateParams(TCreateParams& params) {
    TCustomPanel::CreateParams(params);
    // A tool window keeps the overlay out of the taskbar.
    params.ExStyle |= WS_EX_TOOLWINDOW;
}

void TWScrollbar::Bind(TSkinControl* painter, HWND window, Byte kind) {
    Painter = painter;
    Window = window;
    Kind = kind;
    // Kind doubles as orientation for window bars. A scroll-bar control overrides it from the
    // control's Kind property, horizontal giving 0.
    Orientation = kind;
    SetColor(painter->ParentColor(painter->FaceColour()));
}

void TWScrollbar::AttachToControl(TSkinControl* painter, TWinControl* control, Byte kind) {
    Control = control;
    Bind(painter, control->Handle(), kind);
    if (kind == kScrollBarControl) Orientation = LowerCase(GetEnumPropByName(control, "Kind")) == "sbhorizontal" ? 0 : 1;
    // The overlay is a sibling of the window it covers, so both share the parent's coordinates.
    SetParentWindow(GetParent(Window));
    Reposition();
}

void TWScrollbar::AttachToWindow(TSkinControl* painter, HWND window, Byte kind) {
    Control = nullptr;
    Bind(painter, window, kind);
    SetParentWindow(GetParent(Window));
    Reposition();
}

bool TWScrollbar::FindBar(SCROLLBARINFO& info) const {
    if (Kind != kScrollBarControl)
        return SkinGetScrollBarInfo(Window, Kind == kVerticalBar ? OBJID_VSCROLL : OBJID_HSCROLL, &info);
    if (!Control) return false;
    // For a control the bar rectangle is its bounds in the parent, which is where Reposition
    // places the overlay unchanged.
    info.rcScrollBar = Control->BoundsRect();
    SCROLLINFO scroll;
    scroll.fMask = SIF_ALL;
    if (!GetScrollInfo(Window, SB_CTL, &scroll)) return false;
    const TRect& r = info.rcScrollBar;
    const int length = Orientation == 1 ? RectHeight(r) : RectWidth(r);
    int start = 0, end = 0;
    // The thumb is computed with the 8-pixel minimum, unlike ThumbFromProperties.
    ComputeThumb(length, ArrowSize, scroll.nMin, scroll.nMax, int(scroll.nPage), scroll.nPos, true, start, end);
    info.xyThumbTop = start;
    info.xyThumbBottom = end;
    info.dxyLineButton = ArrowSize;
    // All states are cleared, so a control's bar is never reported invisible; only a disabled
    // window marks it unavailable.
    std::fill(std::begin(info.rgstate), std::end(info.rgstate), 0);
    if (!IsWindowEnabled(Window)) info.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    return true;
}

bool TWScrollbar::ThumbFromProperties(int& start) const {
    if (!Control) return false;
    const int length = Orientation == 1 ? Control->Height() : Control->Width();
    int end = 0;
    ComputeThumb(length, ArrowSize, GetIntPropByName(Control, "Min"), GetIntPropByName(Control, "Max"),
                 GetIntPropByName(Control, "PageSize"), GetIntPropByName(Control, "Position"), false, start, end);
    return true;
}

void TWScrollbar::HideBar() {
    // The window is hidden directly as well as through SetVisible, so the overlay disappears even
    // before the VCL visibility change reaches it.
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    Showing = false;
    SetVisible(false);
}

void TWScrollbar::Reposition() {
    SCROLLBARINFO info;
    // Showing ends true only when a bar was found, can be drawn and its window is visible.
    Showing = FindBar(info);
    if (!Showing) return;
    // A skin without scroll-bar images leaves the real bar in sight.
    const bool drawable = Painter && Painter->SkinData && HasImage(Painter->SkinData->Scrollbar());
    if (!drawable || !(GetWindowLong(Window, GWL_STYLE) & WS_VISIBLE) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
        if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
        Showing = false;
        return;
    }
    TRect place = info.rcScrollBar;
    if (Kind != kScrollBarControl) {
        BarRect = place;
        // BarRect keeps the bar in the window's client coordinates and Origin its screen corner.
        // MouseDown and MouseUp add Origin to overlay-local points to get the screen points that
        // non-client mouse messages carry.
        MapWindowPoints(0, Window, reinterpret_cast<POINT*>(&BarRect), 2);
        Origin = POINT{place.left, place.top};
        MapWindowPoints(0, GetParent(Window), reinterpret_cast<POINT*>(&place), 2);
    } else {
        BarRect = place;
    }
    Length = Orientation == 1 ? RectHeight(BarRect) : RectWidth(BarRect);
    // Inserting after the window that is directly above the covered window puts the overlay just
    // above that window in the z-order, or at the top when nothing is above it.
    HWND above = GetWindow(Window, GW_HWNDPREV);
    SetVisible(true);
    SetWindowPos(Handle(), above ? above : HWND_TOP, place.left, place.top, RectWidth(place), RectHeight(place),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // SetBounds repeats the placement so the VCL's own size and position agree with SetWindowPos.
    SetBounds(place.left, place.top, RectWidth(place), RectHeight(place));
    Showing = true;
}

int TWScrollbar::HitTest(int x, int y) const {
    // Regions follow the last painted thumb. Example: ArrowSize 17, thumb 43..51, Length 100: 10
    // is the first arrow, 30 the page before, 45 the thumb, 60 the page after, and 90 the second
    // arrow, since 90 is at least 83.
    const int p = Orientation != 0 ? y : x;
    if (p < ArrowSize) return kScrollFirstArrow;
    if (p < ThumbStart) return kScrollPageBefore;
    if (p < ThumbEnd) return kScrollThumb;
    if (p < Length - ArrowSize) return kScrollPageAfter;
    return kScrollSecondArrow;
}

void TWScrollbar::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_ERASEBKGND:
        // A non-zero result stops background erasing; Paint covers the whole client area, so
        // erasing would only flicker.
        message.Result = 1;
        return;
    case WM_MOUSEMOVE: {
        TCustomPanel::WndProc(message);
        const int part = HitTest(std::int16_t(LOWORD(message.LParam)), std::int16_t(HIWORD(message.LParam)));
        if (part != HotPart) {
            HotPart = part;
            Repaint();
        }
        // Asking for WM_MOUSELEAVE on each move lets the hover state clear when the pointer
        // leaves.
        SkinTrackMouseLeave(Handle());
        return;
    }
    case WM_MOUSELEAVE:
        // While a press is being tracked the pressed part stays lit even with the pointer outside.
        if (!Tracking) {
            HotPart = kScrollNoPart;
            Repaint();
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown(message);
        return;
    case WM_LBUTTONUP:
        MouseUp(message);
        return;
    default:
        TCustomPanel::WndProc(message);
        return;
    }
}

void TWScrollbar::MouseDown(TMessage& message) {
    TCustomPanel::WndProc(message);
    // The press position and the thumb's start are kept so Paint can move the drawn thumb by how
    // far the pointer travels from here.
    DragStart = MessagePoint();
    SCROLLBARINFO info;
    if (Kind == kScrollBarControl) {
        ThumbFromProperties(ThumbStartAtDown);
    } else if (FindBar(info)) {
        ThumbStartAtDown = info.xyThumbTop;
    }
    const int x = std::int16_t(LOWORD(message.LParam)), y = std::int16_t(HIWORD(message.LParam));
    HotPart = HitTest(x, y);
    LPARAM position = message.LParam;
    if (Kind != kScrollBarControl) {
        if (FindBar(info)) Origin = POINT{info.rcScrollBar.left, info.rcScrollBar.top};
        position = MAKELPARAM(x + Origin.x, y + Origin.y);
    }
    // Tracking is set and the bar repainted in its pressed look before the press is handed on,
    // because the send below does not return until the press ends.
    Tracking = true;
    Repaint();
    HotPart = HitTest(x, y);
    // Capture is released so the covered window can take the mouse for its own tracking.
    ReleaseCapture();
    if (Kind == kVerticalBar)
        SendMessage(Window, WM_NCLBUTTONDOWN, HTVSCROLL, position);
    else if (Kind == kHorizontalBar)
        SendMessage(Window, WM_NCLBUTTONDOWN, HTHSCROLL, position);
    else
        SendMessage(Window, WM_LBUTTONDOWN, MK_LBUTTON, position);
    Tracking = false;
    ReleaseCapture();
    // Only the control kind repaints here; window bars are repainted through their painter when
    // the frame is redrawn.
    if (Kind == kScrollBarControl) Repaint();
}

void TWScrollbar::MouseUp(TMessage& message) {
    // Releases the press inside the overlay before handing it on.
    TCustomPanel::WndProc(message);
    LPARAM position = message.LParam;
    if (Kind != kScrollBarControl)
        position = MAKELPARAM(std::int16_t(LOWORD(position)) + Origin.x, std::int16_t(HIWORD(position)) + Origin.y);
    Tracking = false;
    ReleaseCapture();
    if (Kind == kVerticalBar)
        PostMessage(Window, WM_NCLBUTTONUP, HTVSCROLL, position);
    else if (Kind == kHorizontalBar)
        PostMessage(Window, WM_NCLBUTTONUP, HTHSCROLL, position);
    else
        PostMessage(Window, WM_LBUTTONUP, MK_LBUTTON, position);
    if (Kind == kScrollBarControl) Repaint();
}

void TWScrollbar::Paint() {
    // Painting needs a painter whose skin has a scroll-bar image; otherwise the overlay is left
    // undrawn.
    if (!Painter || !Painter->SkinData || !HasImage(Painter->SkinData->Scrollbar())) return;
    SCROLLBARINFO info;
    if (!FindBar(info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return;
    TRect r = info.rcScrollBar;
    OffsetRect(&r, -r.left, -r.top);
    // The bar is moved to a zero origin and must fit inside the overlay; a bar larger than the
    // overlay is not drawn until Reposition resizes it.
    if (r.right < 0 || r.bottom < 0 || RectWidth(r) > Width() || RectHeight(r) > Height()) return;
    Length = Kind == kVerticalBar || (Kind == kScrollBarControl && Orientation == 1) ? RectHeight(r) : RectWidth(r);
    const int thickness = SkinScrollBarThickness(Painter->SkinData, ArrowSize);
    TSkinScrollBarLook look;
    look.Vertical = Orientation != 0;
    look.Length = Length;
    look.ArrowSize = ArrowSize;
    look.Enabled = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    look.HotPart = HotPart;
    look.Tracking = Tracking;
    look.ThumbStart = info.xyThumbTop;
    look.ThumbEnd = info.xyThumbBottom;
    // During a thumb drag on a window bar the system's thumb position can lag, so the thumb is
    // drawn at its start plus the pointer's travel and clamped between the arrows. Example: a
    // start of 43 moved by 20 with size 8, Length 100 and ArrowSize 17 gives 63..71.
    if (Kind != kScrollBarControl && Tracking && HotPart == kScrollThumb) {
        const POINT cursor = MessagePoint();
        const int moved = Orientation != 0 ? cursor.y - DragStart.y : cursor.x - DragStart.x;
        const int size = look.ThumbEnd - look.ThumbStart;
        const int start = std::max(ArrowSize, std::min(ThumbStartAtDown + moved, Length - ArrowSize - size));
        look.ThumbStart = start;
        look.ThumbEnd = start + size;
    }
    // The painted thumb is stored so HitTest agrees with what is on screen.
    ThumbStart = look.ThumbStart;
    ThumbEnd = look.ThumbEnd;
    TRect cell = r;
    // The drawn cell is one skin thickness across whatever the bar's real thickness.
    if (look.Vertical)
        cell.right = thickness;
    else
        cell.bottom = thickness;
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(RectWidth(Kind == kScrollBarControl ? cell : r), RectHeight(Kind == kScrollBarControl ? cell : r));
    if (bitmap.Empty()) return;
    DrawSkinScrollBar(Painter->SkinData, bitmap.Canvas()->Handle(), cell, look);
    HDC dc = Canvas()->Handle();
    // A control's cell is stretched to fill the overlay's client area; a window bar is copied
    // pixel for pixel.
    if (Kind == kScrollBarControl) {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, 0, 0, ClientWidth(), ClientHeight(), bitmap.Canvas()->Handle(), 0, 0, bitmap.Width(),
                   bitmap.Height(), SRCCOPY);
    } else {
        BitBlt(dc, 0, 0, bitmap.Width(), bitmap.Height(), bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
    }
}

// ---- windowed controls with scroll bars ----

TSkinScrollbar::~TSkinScrollbar() { FreeBars(HorzBar, VertBar); }

void TSkinScrollbar::AttachScrollControl(TWinControl* control, TSkinData* skinData, TCanvas* canvas,
                                         TWinSkinForm* form) {
    SkinData = skinData;
    SkinForm = form;
    SharedCanvas = canvas;
    Control = control;
    // Handle is taken once here; the painter's message handling and border painting use it.
    Handle = control->Handle();
    if (SkinForm) SkinForm->AddPainter(this);
    // A border is drawn only when the control publishes BorderStyle with a value other than
    // bsNone, and never for an image scroll box or in mode 1.
    DrawBorder = GetPropInfo(control, "BorderStyle") && LowerCase(GetEnumPropByName(control, "BorderStyle")) != "bsnone";
    if (control->ClassName() == "TImageScrollBox" || Mode == 1) DrawBorder = false;
    // A published integer FixedColor is saved and replaced by the skin's face colour; RestoreColor
    // puts the saved value back.
    if (PPropInfo info = GetPropInfo(control, "FixedColor"); info && info->Kind() == tkInteger) {
        SavedColor = TColor(GetIntPropByName(control, "FixedColor"));
        SwapColor = true;
        SetPropByName(control, "FixedColor", IntToStr(FaceColour()));
    }
    HorzBar = new TWScrollbar(nullptr);
    HorzBar->AttachToControl(this, control, TWScrollbar::kHorizontalBar);
    VertBar = new TWScrollbar(nullptr);
    VertBar->AttachToControl(this, control, TWScrollbar::kVerticalBar);
    // Both bars start with the control's enabled state and are hidden at once if the control is
    // not visible.
    for (TWScrollbar* bar : {HorzBar, VertBar}) {
        bar->SetEnabled(control->Enabled());
        if (!control->Visible()) bar->HideBar();
    }
    UnicodeWindow = IsWindowUnicode(Handle);
    // The control's own window procedure is kept before the painter's replaces it, and the bars
    // already exist, so the painter's first message finds both in place.
    SavedWindowProc = control->WindowProc();
    control->SetWindowProc(TWndMethod(this, &TSkinControl::WndProc));
    Attached = true;
    PainterState = kPainterAttached;
}

void TSkinScrollbar::RestoreColor() {
    if (SwapColor && Control) SetPropByName(Control, "FixedColor", IntToStr(SavedColor));
    SwapColor = false;
    TSkinControl::RestoreColor();
    // Bars are freed only while the window still exists.
    if (PainterState != kWindowDestroyed) FreeBars(HorzBar, VertBar);
}

bool TSkinScrollbar::HandleMessage(TMessage& message) {
    if (message.Msg != WM_NCPAINT) return TSkinControl::HandleMessage(message);
    // The window's own frame and bars are painted first, and the skin border is drawn over them.
    CallDefault(message);
    if (DrawBorder) {
        HDC dc = GetWindowDC(Handle);
        // The border request is a private message marked with kSkinMagic in LParam and passed
        // straight to AfterMessage, which draws into the window DC given in WParam.
        TMessage border{WM_SKINPAINTBORDER, WPARAM(dc), kSkinMagic, 0};
        AfterMessage(border);
        ReleaseDC(Handle, dc);
    }
    // The frame is repainted whenever a bar's range, page or position
    // changes, however it was set: the overlays follow it.
    RepaintShown(VertBar, Handle, WS_VSCROLL);
    RepaintShown(HorzBar, Handle, WS_HSCROLL);
    // The default handling has already run through CallDefault.
    return false;
}

void TSkinScrollbar::AfterMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // A move or resize puts both overlays back over the bars.
        if (HorzBar) HorzBar->Reposition();
        if (VertBar) VertBar->Reposition();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        LightScrolledPart(message, HorzBar, VertBar);
        break;
    case WM_MOUSEWHEEL:
        for (TWScrollbar* bar : {HorzBar, VertBar})
            if (bar && bar->Showing) bar->Repaint();
        break;
    case CM_VISIBLECHANGED:
        for (TWScrollbar* bar : {HorzBar, VertBar}) {
            if (!bar) continue;
            if (message.WParam)
                bar->Reposition();
            else
                bar->HideBar();
        }
        break;
    case CM_ENABLEDCHANGED:
        for (TWScrollbar* bar : {HorzBar, VertBar})
            if (bar && Control) bar->SetEnabled(Control->Enabled());
        break;
    case CM_RECREATEWND:
        // The painter of a recreated window is reattached later by a message posted to the skin
        // form, carrying the old handle.
        if (Control && SkinForm) PostMessage(SkinForm->Window, WM_SKINREATTACH, WPARAM(Handle), 0);
        break;
    case WM_SKINPAINTBORDER:
        // Only border requests carrying kSkinMagic are handled; the result echoes the magic value
        // back to the sender.
        if (message.LParam == kSkinMagic) {
            if (message.WParam) {
                try {
                    RECT w;
                    GetWindowRect(Handle, &w);
                    TRect r{0, 0, w.right - w.left, w.bottom - w.top};
                    // Two frames: an outer line in the button-shadow colour and, one pixel in, a
                    // line in the face colour.
                    FrameSolid(HDC(message.WParam), r, ColorToRGB(SkinData->Colour(TSkinData::kButtonShadowIndex)));
                    InflateRect(&r, -1, -1);
                    FrameSolid(HDC(message.WParam), r, ColorToRGB(FaceColour()));
                } catch (const std::exception&) {
                    // The border stays the window's own.
                }
            }
            message.Result = kSkinMagic;
        }
        break;
    default:
        TSkinControl::AfterMessage(message);
        break;
    }
}

void TSkinScrollbar::PaintSkin(HDC dc, const TRect&) {
    // Window bars need no extra corner fill here.
    PaintBars(this, dc, HorzBar, VertBar, 0);
}

void TSkinScrollbar::SkinChanged() {
    if (SwapColor && Control) {
        // After a skin change the face colour is written into FixedColor again.
        SavedColor = TColor(GetIntPropByName(Control, "FixedColor"));
        SetPropByName(Control, "FixedColor", IntToStr(FaceColour()));
    }
    TSkinControl::SkinChanged();
}

void TSkinListView::AttachScrollControl(TWinControl* control, TSkinData* skinData, TCanvas* canvas,
                                        TWinSkinForm* form) {
    TSkinScrollbar::AttachScrollControl(control, skinData, canvas, form);
    // A list view's column header is a separate child window found with LVM_GETHEADER and is given
    // its own painter.
    HWND header = HWND(SendMessage(Handle, LVM_GETHEADER, 0, 0));
    if (!header) return;
    Header = new TSkinHeader(control);
    Header->AttachWindow(header, skinData, canvas, form);
}

// ---- raw windows with scroll bars ----

TSkinScrollbarH::~TSkinScrollbarH() { FreeBars(HorzBar, VertBar); }

void TSkinScrollbarH::AttachWindow(HWND window, TSkinData* skinData, TCanvas* canvas, TWinSkinForm* form) {
    // The base class attaches the window first; the overlays are created after it.
    TSkinControl::AttachWindow(window, skinData, canvas, form);
    HorzBar = new TWScrollbar(nullptr);
    HorzBar->AttachToWindow(this, window, TWScrollbar::kHorizontalBar);
    VertBar = new TWScrollbar(nullptr);
    VertBar->AttachToWindow(this, window, TWScrollbar::kVerticalBar);
}

void TSkinScrollbarH::RestoreColor() {
    TSkinControl::RestoreColor();
    if (PainterState != kWindowDestroyed) FreeBars(HorzBar, VertBar);
}

void TSkinScrollbarH::AfterMessage(TMessage& message) {
    // Whenever the window is not visible, any message hides both overlays.
    if (!IsWindowVisible(Handle))
        for (TWScrollbar* bar : {HorzBar, VertBar})
            if (bar) bar->HideBar();
    switch (message.Msg) {
    case WM_SIZE:
    case WM_NCPAINT:
        // Laying the overlays over the window repaints its frame, and the
        // redraw paints it at once: the WM_NCPAINT that comes of that is the
        // painter's own doing and is not answered again.
        if (Answering) break;
        Answering = true;
        if (HorzBar) HorzBar->Reposition();
        if (VertBar) VertBar->Reposition();
        Redraw();
        Answering = false;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        LightScrolledPart(message, HorzBar, VertBar);
        break;
    default:
        TSkinControl::AfterMessage(message);
        break;
    }
}

void TSkinScrollbarH::PaintSkin(HDC dc, const TRect&) {
    // The corner is widened by 2 pixels for raw windows.
    PaintBars(this, dc, HorzBar, VertBar, 2);
}

// ---- scroll-bar controls ----

TSkinScControl::~TSkinScControl() { LetGoOfBar(Bar); }

void TSkinScControl::AttachScrollBarControl(TWinControl* control, TSkinData* skinData, TCanvas* canvas,
                                            TWinSkinForm* form) {
    SkinData = skinData;
    SkinForm = form;
    SharedCanvas = canvas;
    Control = control;
    Handle = control->Handle();
    if (SkinForm) SkinForm->AddPainter(this);
    Bar = new TWScrollbar(nullptr);
    // The overlay takes the control's hint settings because it covers the control and so receives
    // the pointer in its place.
    Bar->SetShowHint(control->ShowHint());
    Bar->SetHint(control->Hint());
    // The overlay is attached before the window procedure is swapped, so Reposition's first
    // placement does not pass through the painter.
    Bar->AttachToControl(this, control, TWScrollbar::kScrollBarControl);
    if (!control->Visible()) Bar->HideBar();
    SavedWindowProc = control->WindowProc();
    control->SetWindowProc(TWndMethod(this, &TSkinControl::WndProc));
    Attached = true;
    PainterState = kPainterAttached;
}

void TSkinScControl::RestoreColor() {
    TSkinControl::RestoreColor();
    if (PainterState != kWindowDestroyed) LetGoOfBar(Bar);
}

void TSkinScControl::AfterMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
        if (Bar) Bar->Reposition();
        break;
    case WM_NCPAINT:
        // The handle is refreshed from the control before placing the bar, so the overlay is
        // placed against the control's current window.
        if (Control) Handle = Control->Handle();
        if (Bar) Bar->Reposition();
        break;
    case SBM_SETSCROLLINFO:
    case CN_VSCROLL:
        // A change of scroll info or a scroll notification repaints the overlay so the thumb
        // follows.
        if (Bar) Bar->Repaint();
        break;
    case CM_VISIBLECHANGED:
        if (!Bar) break;
        if (message.WParam)
            Bar->Reposition();
        else
            Bar->HideBar();
        break;
    default:
        TSkinControl::AfterMessage(message);
        break;
    }
}

void TSkinScControl::PaintSkin(HDC, const TRect&) {
    // The overlay paints itself; the painter's DC is not used.
    if (Bar) Bar->Repaint();
}

// ---- the combo box's drop-down list ----

TComboxScrollBar::TComboxScrollBar(TComponent* owner) : TSkinControl(owner) {
    // The arrow size is taken from the system's horizontal scroll-bar arrow width, as for the
    // overlays.
    ArrowSize = GetSystemMetrics(SM_CXHSCROLL);
}

bool TComboxScrollBar::HandleMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_NCPAINT:
        // Non-client paints take the true branch; AfterMessage then paints the bar over whatever
        // the list drew.
        return true;
    case WM_NCMOUSEMOVE:
        // Moves outside either bar return true, and moves over a bar return false.
        return message.WParam != HTHSCROLL && message.WParam != HTVSCROLL;
    case WM_NCLBUTTONDOWN:
        // A press on the vertical bar's thumb is dragged by DragThumb, and the result is false
        // only when that drag ran.
        return !(message.WParam == HTVSCROLL && DragThumb(message.LParam));
    default:
        return TSkinControl::HandleMessage(message);
    }
}

void TComboxScrollBar::AfterMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_NCPAINT:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case 0x1AE:
        // Each of these messages repaints the whole window, bar included.
        PaintWindow(0);
        break;
    default:
        TSkinControl::AfterMessage(message);
        break;
    }
}

void TComboxScrollBar::PaintSkin(HDC dc, const TRect&) {
    if (!HasImage(SkinData->Scrollbar())) return;
    SCROLLBARINFO info;
    // Only the vertical bar is drawn, and nothing when the skin has no scroll-bar image or the
    // list shows no vertical bar.
    if (!SkinGetScrollBarInfo(Handle, OBJID_VSCROLL, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return;
    const TRect bar = info.rcScrollBar;
    Length = RectHeight(bar);
    ThumbStart = info.xyThumbTop;
    ThumbEnd = info.xyThumbBottom;
    TSkinScrollBarLook look;
    look.Vertical = true;
    look.Length = Length;
    look.ArrowSize = ArrowSize;
    look.ThumbStart = ThumbStart;
    look.ThumbEnd = ThumbEnd;
    look.Enabled = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    // The bar is drawn one skin thickness wide into a bitmap, then copied to the bar's place
    // measured from WindowRect.
    const TRect cell{0, 0, SkinScrollBarThickness(SkinData, ArrowSize), Length};
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(RectWidth(cell), RectHeight(cell));
    if (bitmap.Empty()) return;
    DrawSkinScrollBar(SkinData, bitmap.Canvas()->Handle(), cell, look);
    BitBlt(dc, bar.left - WindowRect.left, bar.top - WindowRect.top, bitmap.Width(), bitmap.Height(),
           bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Maps N, the thumb's offset from the end of the first arrow, to a scroll position. Example: track
// 66, thumb 8, Min 0, Max 99, Page 10 gives room 58. N = 20 gives MulDiv(20, 89, 58) = 31, and N =
// 70 is cut to 59, giving 91, which is held at 90, the last position that shows a full page.
int DraggedScrollPosition(int n, int track, int thumb, const SCROLLINFO& info) {
    const int room = track - thumb;
    const int page = int(info.nPage);
    int position;
    if (page != 0) {
        // A thumb that fills the track cannot move, so the current position stands.
        if (room <= 0) return info.nPos;
        if (n > room) n = room + 1;
        position = MulDiv(n, info.nMax - info.nMin - page, room) + info.nMin;
        if (position >= info.nMax - page) position = info.nMax - page + 1;
    } else {
        if (track <= 0) return info.nPos;
        // Without a page the offset is scaled over the whole track and capped at Max.
        position = std::min(MulDiv(std::min(n, room), info.nMax - info.nMin, track) + info.nMin, info.nMax);
    }
    // The result is never below Min.
    return std::max(position, info.nMin);
}

bool TComboxScrollBar::DragThumb(LPARAM position) {
    SCROLLBARINFO bar;
    if (!SkinGetScrollBarInfo(Handle, OBJID_VSCROLL, &bar)) return false;
    // The press is in screen coordinates; subtracting the bar's top gives the offset that the
    // thumb bounds use.
    const int at = std::int16_t(HIWORD(position)) - bar.rcScrollBar.top;
    if (at < bar.xyThumbTop || at > bar.xyThumbBottom) return false;
    // The list takes the mouse so moves and the release reach this loop even outside its window.
    SetCapture(Handle);
    const POINT dragStart = MessagePoint();
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Handle, SB_VERT, &info);
    // The drag starts from the thumb's offset past the first arrow, so DraggedScrollPosition
    // receives that offset plus the pointer's travel.
    const int offset = bar.xyThumbTop - ArrowSize;
    int last = info.nPos;
    const int track = (bar.rcScrollBar.bottom - bar.rcScrollBar.top) - 2 * ArrowSize;
    const int thumb = bar.xyThumbBottom - bar.xyThumbTop;
    MSG msg;
    for (;;) {
        // The loop takes messages itself and waits when the queue is empty, so the call blocks
        // until the button is released.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_NCLBUTTONUP || msg.message == WM_LBUTTONUP) {
            // On release the last tracked position is sent as the final thumb position, and the
            // end of the scroll is posted after it.
            SendMessage(Handle, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(last)), 0);
            PostMessage(Handle, WM_VSCROLL, SB_ENDSCROLL, 0);
            break;
        }
        if (msg.message == WM_QUIT) {
            // A quit message is posted again so the program's main loop still sees it.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        // Every other message is dispatched as usual, so the list keeps painting during the drag.
        DispatchMessage(&msg);
        if (msg.message != WM_NCMOUSEMOVE && msg.message != WM_MOUSEMOVE) continue;
        // Only mouse moves change the position, and each is measured at the point it was given,
        // never above zero. A position is sent only when it differs from the last one.
        const int n = std::max(0, offset + (msg.pt.y - dragStart.y));
        const int next = DraggedScrollPosition(n, track, thumb, info);
        if (next != last) {
            SendMessage(Handle, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, WORD(next)), 0);
            last = next;
        }
    }
    ReleaseCapture();
    return true;
}
