// Form skinning's frame: measuring the skinned frame, placing the client
// area in it, painting borders, title and caption buttons from the skin,
// what a caption button shows and does, and the window region cut from
// transparent frame images.
#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userdraw.h"
#include "platform/win/winpaint.h"
#include "skin/SkinManage.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"

namespace {

// Border indices used by Border, WithBorderCell and UpdateRegion. The top and bottom borders (3
// and 4) hold their frames stacked, and the left and right borders hold them side by side.
constexpr int kLeft = 1, kRight = 2, kTop = 3, kBottom = 4;

// A frame count below 1 counts as 1 wherever an image is cut.
int Frames(const TDataSkinObject* element) { return std::max(1, element ? int(element->Frame) : 1); }

// True only for an element that is present, has a bitmap, and whose bitmap is not empty. A null
// element gives false rather than a crash.
bool HasImage(const TDataSkinObject* element) {
    return element && element->Bitmap && !element->Bitmap->Empty();
}

// Buttons of action 3 or 11 show the window's small icon instead of a skin glyph:
// LoadCaptionButtons gives them the captured icon and PaintCaptionButtons draws the icon.
bool IsIconAction(int action) { return action == 3 || action == 11; }

// The image a caption button shows. A minimized window's minimize button
// brings it back, so it shows the skin's restore glyph: that of the
// maximize button shown only while maximized.
TDataSkinSysButton* ShownGlyph(const TWinSkinForm& form, TDataSkinSysButton* element) {
    // Every other state, and every button whose action is not 2 or 23, keeps its own element.
    if (form.WindowState != TWinSkinForm::kMinimized || (element->Action != 2 && element->Action != 23))
        return element;
    // The first matching button in CaptionButtons order wins. If no button has action 1,
    // Visibility 1 and an image, the minimize button keeps its own glyph.
    for (const auto& button : form.CaptionButtons)
        if (button->Element->Action == 1 && button->Element->Visibility == 1 && HasImage(button->Element))
            return button->Element;
    return element;
}

}  // namespace

// Any index other than kLeft, kRight or kTop yields the bottom border, so no index is left without
// an element.
TDataSkinBorder* TWinSkinForm::Border(int index) const {
    switch (index) {
    case kLeft: return SkinData->FrameLeft();
    case kRight: return SkinData->FrameRight();
    case kTop: return SkinData->FrameTop();
    default: return SkinData->FrameBottom();
    }
}

// ---- metrics and caption buttons ---------------------------------------------------

void TWinSkinForm::LoadCaptionButtons() {
    // With the skin off, nothing is touched: the margins and the old buttons stay as they were.
    if (SkinData->NoSkin()) return;
    if (FrameType == kNoFrame) {
        // A frameless form has no border room, so painting and region building place nothing
        // around the client.
        FrameLeft = FrameTop = FrameRight = FrameBottom = MenuHeight = 0;
    } else {
        // Each measure is of one frame. For example, a left border 40 wide with 2 frames gives
        // FrameLeft 20, and a top border 60 high with 2 stacked frames gives FrameTop 30. A side
        // without an image measures 0. MenuHeight is not set on this path.
        const auto width = [](TDataSkinBorder* b) { return HasImage(b) ? b->Bitmap->Width() / Frames(b) : 0; };
        const auto height = [](TDataSkinBorder* b) { return HasImage(b) ? b->Bitmap->Height() / Frames(b) : 0; };
        FrameTop = height(SkinData->FrameTop());
        FrameLeft = width(SkinData->FrameLeft());
        FrameRight = width(SkinData->FrameRight());
        FrameBottom = height(SkinData->FrameBottom());
    }
    // The buttons are rebuilt on every load. The old ones are destroyed first, then one
    // TWinSysButton is made per skin system button, in skin order.
    FreeCaptionButtons();
    for (const auto& element : SkinData->SystemButtons()) {
        CaptionButtons.push_back(std::make_unique<TWinSysButton>(this, element.get()));
        if (!IsIconAction(element->Action)) continue;
        // The icon is captured again for each icon button, so IconBitmap and Icon always reflect
        // the window as it is now.
        CaptureIcon();
        // Only an empty skin image takes the icon picture; a skin-drawn image is kept.
        if (element->Bitmap->Empty()) element->Bitmap->Assign(IconBitmap.get());
        SkinData->KeepAppIconOf(IconBitmap.get());
        // Forced to one frame, whichever picture the button ended with, so Frames reads the whole
        // image as a single cell.
        element->Frame = 1;
    }
}

void TWinSkinForm::FreeCaptionButtons() {
    CaptionButtons.clear();
}

// The bitmap is filled with fuchsia, the skin key colour, before the icon is drawn. Wherever the
// icon leaves pixels uncovered, they stay transparent when the bitmap is drawn with the key.
void TWinSkinForm::CaptureIcon() {
    const int size = GetSystemMetrics(SM_CXSMICON);
    IconBitmap = std::make_unique<TBitmap>();
    IconBitmap->SetPixelFormat(pf16bit);
    IconBitmap->SetSize(size, GetSystemMetrics(SM_CYSMICON));
    IconBitmap->Canvas()->Brush()->SetColor(clFuchsia);
    IconBitmap->Canvas()->FillRect(TRect{0, 0, size, IconBitmap->Height()});
    // DrawWindowIcon uses this width for both sides of the icon.
    IconSize = size;
    Icon = WindowIcon();
    // With no window icon, IconBitmap stays a plain fuchsia square and Icon stays null, so
    // DrawWindowIcon draws nothing.
    if (!Icon) return;
    // LR_COPYFROMRESOURCE asks for the icon's resource image at the small size rather than a
    // shrunken large one. Only this copy is destroyed; Icon itself is never destroyed here.
    const HICON small = CopyImage(Icon, IMAGE_ICON, size, IconBitmap->Height(), LR_COPYFROMRESOURCE);
    DrawIconEx(IconBitmap->Canvas()->Handle(), 0, 0, small, size, IconBitmap->Height(), 0, 0, DI_NORMAL);
    DestroyIcon(small);
}

HICON TWinSkinForm::WindowIcon() const {
    // The small icon is preferred, falling back to the big one. The result is null when the window
    // has neither.
    const HICON small = HICON(SendMessage(Window, WM_GETICON, ICON_SMALL, 0));
    return small ? small : HICON(SendMessage(Window, WM_GETICON, ICON_BIG, 0));
}

void TWinSkinForm::DrawWindowIcon(HDC dc, const TRect& rect) {
    // The icon is drawn square at IconSize from the rectangle's top-left corner; the rectangle's
    // size is ignored.
    if (Icon) DrawIconEx(dc, rect.left, rect.top, Icon, IconSize, IconSize, 0, 0, DI_NORMAL);
}

// ---- non-client messages ------------------------------------------------------------

void TWinSkinForm::WMNCCalcSize(TMessage& message) {
    // The default handler runs first. When wParam is zero, only the result is reset to 0 and its
    // rectangle stands.
    CallDefault(message);
    if (!message.WParam) {
        message.Result = 0;
        return;
    }
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam);
    // MDI children that are not in the normal state, and frameless forms, give the whole proposed
    // window to the client, with the same rectangle as the valid destination.
    if ((Kind == kMDIChild && WindowState != kNormal) || FrameType == kNoFrame) {
        params->rgrc[1] = params->rgrc[0];
        message.Result = WVR_VALIDRECTS;
        return;
    }
    // The client is derived from the proposed window position, not from rgrc[0]. For example, x
    // 100, width 400, FrameLeft 4 and FrameRight 4 give a client from 104 to 496. The top also
    // skips the title and menu heights.
    const WINDOWPOS& pos = *params->lppos;
    const RECT client{pos.x + FrameLeft, pos.y + FrameTop + MenuHeight, pos.x + pos.cx - FrameRight,
                      pos.y + pos.cy - FrameBottom};
    // The client rectangle and the valid destination rectangle are set to the same area, together
    // with WVR_VALIDRECTS.
    params->rgrc[0] = params->rgrc[1] = client;
    message.Result = WVR_VALIDRECTS;
}

void TWinSkinForm::WMNCHitTest(TMessage& message) {
    CallDefault(message);
    // Only default answers of nowhere or caption are reworked; borders, caption buttons and the
    // client keep what the default handler said.
    if (message.Result != HTNOWHERE && message.Result != HTCAPTION) return;
    const POINT point = ScreenToFrame(POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
    // Traced with FrameTop 30 and MenuHeight 20: y 2 keeps the default answer, y 10 gives
    // HTCAPTION, and any y above 30 gives HTMENU.
    if (point.y > 3) message.Result = HTCAPTION;
    if (point.y > FrameTop && MenuHeight > 0) message.Result = HTMENU;
}

void TWinSkinForm::WMNCPaint(TMessage& message) {
    // The result is 0 in every case. When the skin does not paint frames, nothing is drawn and the
    // default handler is not called.
    SetSysMenuStyle(true);
    if (SkinData->FramePainting()) {
        if ((Kind == kMDIChild && WindowState == kMaximized) || FrameType == kNoFrame)
            CallDefault(message);
        else
            PaintFrame();
    }
    message.Result = 0;
}

// ---- painting -----------------------------------------------------------------------

void TWinSkinForm::PaintFrame(HDC dc) {
    // Nothing is painted without the shared scratch bitmap, outside the skinned or refreshing
    // states, for frameless forms, or for maximized MDI children.
    if (!SkinWorkBitmap() || (State != kSkinned && State != kRefreshing) || FrameType == kNoFrame ||
        (Kind == kMDIChild && WindowState == kMaximized))
        return;
    // A window DC is taken only when the caller gave none, and only that DC is released at the
    // end.
    const HDC windowDC = dc ? 0 : GetWindowDC(Window);
    if (!dc) dc = windowDC;
    try {
        RECT window;
        GetWindowRect(Window, &window);
        // WindowRect and FrameSize must be recorded before painting, because PaintTitleBar and
        // LayoutCaptionButtons read FrameSize.
        WindowRect = window;
        const int w = window.right - window.left, h = window.bottom - window.top;
        FrameSize = SIZE{w, h};
        // A minimized window shows its title bar alone, and that bar covers the whole window.
        if (WindowState == kMinimized) {
            PaintTitleBar(dc);
        } else {
            // The sides and the bottom are drawn before the title bar, because PaintTitleBar
            // copies the side borders' top parts back from dc.
            DrawFrameBorder(kLeft, TRect{0, 0, FrameLeft, h}, dc);
            DrawFrameBorder(kRight, TRect{w - FrameRight, 0, w, h}, dc);
            DrawFrameBorder(kBottom, TRect{FrameLeft, h - FrameBottom, w - FrameRight, h}, dc);
            PaintTitleBar(dc);
            const TRect bar{FrameLeft, FrameTop, w - FrameRight, FrameTop + MenuHeight};
            if (MenuBar)
                MenuBar->Paint(dc, bar);
            else if (MenuHeight > 0)
                FillRect(dc, &bar, SkinData->FaceBrush());
        }
    } catch (const std::exception&) {
        // A frame that cannot be painted keeps what it showed.
    }
    // The hot button is forgotten, because the repaint drew every button in frame 1 or 4, never in
    // a hot frame.
    HotButton = nullptr;
    if (windowDC) ReleaseDC(Window, windowDC);
}

void TWinSkinForm::PaintTitleBar(HDC dc) {
    const int w = FrameSize.cx, h = FrameSize.cy;
    // The bar is composed off-screen in TitleBitmap and reaches dc in one BitBlt.
    TitleBitmap = std::make_unique<TBitmap>();
    TitleBitmap->SetPixelFormat(pf32bit);
    TRect title;
    // When minimized, the bitmap is the whole window filled with the button-face colour, and the
    // title is its top FrameTop rows across the full width.
    if (WindowState == kMinimized) {
        TitleBitmap->SetSize(w, h);
        TitleBitmap->Canvas()->Brush()->SetColor(SkinData->Colour(TSkinData::kButtonFaceIndex));
        TitleBitmap->Canvas()->FillRect(TRect{0, 0, w, h});
        title = TRect{0, 0, w, FrameTop};
    } else {
        // Otherwise the bitmap is only FrameTop high, and the title excludes the side border
        // widths.
        TitleBitmap->SetSize(w, FrameTop);
        title = TRect{FrameLeft, 0, w - FrameRight, FrameTop};
        // The top border covers the bar between the side borders, whose
        // tops are kept as the window shows them.
        const HDC bar = TitleBitmap->Canvas()->Handle();
        // With no top image, or no room between the sides, the whole bar is copied from dc, so the
        // window's current look stays under the text and buttons.
        if (HasImage(Border(kTop)) && title.right > title.left) {
            BitBlt(bar, 0, 0, FrameLeft, FrameTop, dc, 0, 0, SRCCOPY);
            BitBlt(bar, title.right, 0, w - title.right, FrameTop, dc, title.right, 0, SRCCOPY);
        } else {
            BitBlt(bar, 0, 0, w, FrameTop, dc, 0, 0, SRCCOPY);
        }
    }
    // The order matters. PaintTitle sets TitleTextRect and RightButtonsWidth, which
    // LayoutCaptionButtons needs for alignments 2, 3, 8 and 9, and the buttons are painted over
    // the laid-out places last.
    DrawFrameBorder(kTop, title, TitleBitmap->Canvas()->Handle());
    PaintTitle(TitleBitmap->Canvas(), title);
    LayoutCaptionButtons();
    PaintCaptionButtons(TitleBitmap->Canvas());
    BitBlt(dc, 0, 0, TitleBitmap->Width(), TitleBitmap->Height(), TitleBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    // dc is left in opaque background mode for whatever paints after the bar.
    SetBkMode(dc, OPAQUE);
}

void TWinSkinForm::DrawFrameBorder(int index, const TRect& rect, HDC dc) {
    // The same border at the same size is read for the region, and drawn at
    // each activation and at each frame paint: its cell is built once.
    WithBorderCell(index, rect, [&](TBitmap* image, const TRect& margins, int frame, int frames, bool tile,
                                    bool vertical) {
        // Borders are drawn opaque; transparency only shapes the window region.
        DrawSkinCell(dc, rect, image, margins, frame, frames, false, tile, vertical);
    });
}

// The caller owns the returned region; UpdateRegion deletes it after combining.
HRGN TWinSkinForm::FrameBorderRegion(int index, const TRect& rect) {
    HRGN region = 0;
    WithBorderCell(index, rect, [&](TBitmap* image, const TRect& margins, int frame, int frames, bool tile,
                                    bool vertical) {
        region = SkinCellRegion(rect, image, margins, frame, frames, tile, vertical);
    });
    // A border without a picture covers its place.
    return region ? region : CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

template <typename Use>
void TWinSkinForm::WithBorderCell(int index, const TRect& rect, Use use) const {
    TDataSkinBorder* border = Border(index);
    // For an empty rectangle or a border without an image, `use` is not called: nothing is drawn,
    // and FrameBorderRegion falls back to the plain rectangle.
    if (rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0 || !HasImage(border)) return;
    // Top and bottom border images have their frames stacked.
    const bool vertical = index == kTop || index == kBottom;
    const int frames = Frames(border);
    // Frame 1 is used while active or when there is only one frame; otherwise frame 2 gives the
    // inactive look.
    const int frame = Active || frames == 1 ? 1 : 2;
    // A Tile value of 1 stretches the centre; any other value repeats it.
    use(border->Bitmap.get(), border->Margins(), frame, frames, border->Tile != 1, vertical);
}

void TWinSkinForm::PaintTitle(TCanvas* canvas, const TRect& rect) {
    TDataSkinTitle* title = SkinData->Title();
    WideString text;
    // The Unicode text is read when both conditions hold. Otherwise WM_GETTEXT fills at most 999
    // characters plus the terminator, and the buffer starts zeroed so a failed read gives empty
    // text.
    if (UnicodeWindow && SkinIsNT) {
        text = TitlePrefix + GetWindowTextWide(Window) + TitleSuffix;
    } else {
        char buffer[1000] = {};
        SendMessage(Window, WM_GETTEXT, sizeof buffer, LPARAM(buffer));
        text = TitlePrefix + SkinAnsiToWide(buffer) + TitleSuffix;
    }

    // Right-aligned buttons (Align 1) sit Xcoord pixels from the right edge, so the largest Xcoord
    // among the visible ones is the room they take. This call also stores each button's Visible.
    RightButtonsWidth = 0;
    for (int i = 0; i < int(CaptionButtons.size()); ++i) {
        TDataSkinSysButton* element = CaptionButtons[i]->Element;
        if (element->Align == 1 && HasImage(element) && IsCaptionButtonVisible(i))
            RightButtonsWidth = std::max(RightButtonsWidth, int(element->Xcoord));
    }

    HDC dc = canvas->Handle();
    if (TFont* font = SkinData->CaptionFont()) canvas->Font()->Assign(font);
    // The previous background mode is restored at the end.
    const int savedMode = SetBkMode(dc, TRANSPARENT);
    const TColor colour = SkinData->Colour(Active ? TSkinData::kTitleTextActiveIndex
                                                  : TSkinData::kTitleTextNoActiveIndex);
    canvas->Font()->SetColor(colour);
    SetTextColor(dc, ColorToRGB(colour));

    TRect t = rect;
    // DT_CALCRECT only measures, setting t's right and bottom to the text's extent from the
    // title's left and top. The title strip's caps then widen it.
    SkinDrawText(canvas->Handle(), text, &t, DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP);
    t.right += title->TXTBackleft + title->TXTBackRight;
    const int avail = rect.right - rect.left, used = t.right - t.left;
    const int textShift = title->LeftWidth, textShiftVert = title->TopHeight, textRightClip = title->RightWidth;
    int dx = 0;
    // Traced with avail 300 and used 100: alignment 0 gives dx = LeftWidth, 1 gives 100, 2 gives
    // 200 − RightWidth, and any other value gives 0.
    switch (title->TextAlignment) {
    case 0: dx = textShift; break;
    case 1: dx = (avail - used) / 2; break;
    case 2: dx = avail - textRightClip - used; break;
    default: break;
    }
    // Right-to-left replaces dx. For example, alignment 0 with 60 pixels of right buttons gives
    // 300 − 60 − 100 = 140, and alignment 2 moves the text to LeftWidth.
    if (RightToLeft) {
        switch (title->TextAlignment) {
        case 0: dx = avail - RightButtonsWidth - used; break;
        case 1: dx = (avail - used - RightButtonsWidth) / 2; break;
        case 2: dx = textShift; break;
        default: break;
        }
    }
    // The text is centred vertically in the title, then lowered by half of the title's TopHeight.
    const int dy = ((rect.bottom - rect.top) - (t.bottom - t.top)) / 2 + textShiftVert / 2;
    OffsetRect(&t, dx, dy);
    // In right-to-left with no room, the left edge is pinned at LeftWidth.
    if (RightToLeft && dx <= 0) t.left = textShift;
    // For pop-up windows, left-to-right text is clipped only when the right buttons are wider than
    // 5 pixels and the text reaches within 5 pixels of them. Other windows clip at RightWidth from
    // the title's end. Right-to-left text is shifted 10 pixels right in both cases.
    if (Style & WS_POPUP) {
        if (RightToLeft)
            OffsetRect(&t, 10, 0);
        else if (RightButtonsWidth > 5 && rect.right - RightButtonsWidth - 5 < t.right)
            t.right = rect.right - RightButtonsWidth - 5;
    } else if (RightToLeft) {
        OffsetRect(&t, 10, 0);
    } else {
        t.right = std::min(t.right, rect.right - textRightClip);
    }
    if (FrameType == kDialogFrame && title->TextAlignment == 0) t.left -= 16;
    // TitleTextRect includes the caps; LayoutCaptionButtons places alignments 2, 3, 8 and 9
    // against it.
    TitleTextRect = t;
    // The title backing is a two-frame stacked strip (frame 1 active, frame 2 inactive), with its
    // caps kept unstretched and the key colour left transparent.
    if (HasImage(title))
        DrawSkinStrip(canvas, TRect{t.left, rect.top, t.right, rect.bottom}, title->Bitmap.get(),
                      TRect{title->TXTBackleft, 0, title->TXTBackRight, 0}, Active ? 1 : 2, 2, true, true);
    // The text itself goes inside the caps, ending in an ellipsis when it does not fit.
    t.left += title->TXTBackleft;
    t.right -= title->TXTBackRight;
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (RightToLeft) format |= DT_RIGHT | DT_RTLREADING;
    SkinDrawText(canvas->Handle(), text, &t, format);
    SetBkMode(dc, savedMode);
}

void TWinSkinForm::LayoutCaptionButtons() {
    const int w = FrameSize.cx;
    TDataSkinObject* menuBar = SkinData->MenuBar();
    for (int i = 0; i < int(CaptionButtons.size()); ++i) {
        TWinSysButton& button = *CaptionButtons[i];
        TDataSkinSysButton* e = button.Element;
        // Hidden or imageless buttons keep the Rect they had before.
        if (!IsCaptionButtonVisible(i) || !HasImage(e)) continue;
        // The width is of one frame, but the height is of the whole image, since the frames lie
        // side by side.
        const int bw = e->Bitmap->Width() / Frames(e), bh = e->Bitmap->Height();
        int left = 0, top = 0;
        // Traced with w 500 and Xcoord 60: Align 1 gives left 440. Align 100 centres the button in
        // the menu bar below the title. Unlisted alignments put the button at 0,0.
        switch (e->Align) {
        case 0: left = e->Xcoord, top = e->Ycoord; break;
        case 1: left = w - e->Xcoord, top = e->Ycoord; break;
        case 2: case 8: left = TitleTextRect.left - bw - e->Xcoord, top = e->Ycoord; break;
        case 3: case 9: left = TitleTextRect.right + e->Xcoord, top = e->Ycoord; break;
        case 100:
            left = w - e->Xcoord - FrameRight - (menuBar ? menuBar->LeftWidth : 0);
            top = (MenuHeight - bh) / 2 + FrameTop;
            break;
        default: break;
        }
        button.Rect = TRect{left, top, left + bw, top + bh};
    }
}

bool TWinSkinForm::IsCaptionButtonVisible(int index) {
    TWinSysButton& button = *CaptionButtons[index];
    TDataSkinSysButton* e = button.Element;
    const bool maximized = WindowState == kMaximized;
    const bool maximizeBox = Buttons & kMaximizeBox, minimizeBox = Buttons & kMinimizeBox;
    const bool systemMenu = Buttons & kSystemMenuBox, help = Buttons & kContextHelp;
    // Each button must pass two rules. Rule A (Visibility) and rule B (Visibility1) differ in
    // these ways: 6 and 8 under A also need the system menu; 10 under A needs no minimize or
    // maximize box; -1 passes only A; and 1000 to 2000 asks the window under A but always passes
    // B.
    const auto rule = [&](int value, bool ruleA) {
        switch (value) {
        case 0: return true;
        case 1: return maximized;
        case 2: return !maximized;
        case 3: return Active;
        case 4: return !Active;
        case 6: case 8:
            return ruleA ? (minimizeBox || maximizeBox) && systemMenu : minimizeBox || maximizeBox;
        case 7: return !maximizeBox;
        case 9: return !minimizeBox;
        case 10: return ruleA ? help && !minimizeBox && !maximizeBox : help;
        case 100: return Kind == kMDIFrame && HasMaximizedChild() && MenuBar != nullptr;
        case 200: return FrameType == kDialogFrame && !IsDialog;
        case -1: return ruleA;  // always for rule A; rule B never
        default:
            if (value >= 201 && value <= 999) return true;
            if (value >= 1000 && value <= 2000)
                return !ruleA || SendMessage(Window, WM_SKINBUTTONVISIBLE, WPARAM(value), LPARAM(e->Action)) > 0;
            return false;
        }
    };
    bool visible = rule(e->Visibility, true) && rule(e->Visibility1, false);
    // Apart from visibility, actions 1 and 2 get Enabled from their box together with the system
    // menu. Action 0 hides without a system menu, and actions 3, 11 and 12 hide on dialog frames.
    switch (e->Action) {
    case 0:
        if (!systemMenu) visible = false;
        break;
    case 1: button.Enabled = maximizeBox && systemMenu; break;
    case 2: button.Enabled = minimizeBox && systemMenu; break;
    case 3: case 11: case 12:
        if (FrameType == kDialogFrame) visible = false;
        break;
    default: break;
    }
    button.Visible = visible;
    return visible;
}

void TWinSkinForm::PaintCaptionButtons(TCanvas* canvas) {
    for (const auto& button : CaptionButtons) {
        TDataSkinSysButton* e = button->Element;
        // Buttons with Visibility 100 are skipped here. Icon buttons draw the window icon.
        if (!button->Visible || !HasImage(e) || e->Visibility == 100) continue;
        if (IsIconAction(e->Action)) {
            DrawWindowIcon(canvas->Handle(), button->Rect);
            continue;
        }
        TDataSkinSysButton* glyph = ShownGlyph(*this, e);
        // Frame 4 is used only when the glyph has at least 4 frames and the window is inactive or
        // the button disabled. A 3-frame glyph always shows frame 1.
        const int frame = Frames(glyph) < 4 || (Active && button->Enabled) ? 1 : 4;
        DrawSkinFrame(canvas->Handle(), button->Rect, glyph->Bitmap.get(), frame, Frames(glyph), true);
    }
}

void TWinSysButton::Paint() {
    // The button is drawn straight onto the window DC at its laid-out Rect, outside the title
    // bar's off-screen image.
    const HDC dc = GetWindowDC(Form->Window);
    TDataSkinSysButton* glyph = ShownGlyph(*Form, Element);
    const int frames = Frames(glyph);
    // The button's State is used as the frame number. A disabled button shows frame 4 when there
    // are more than 3 frames, otherwise frame 1, and a hot button with Visibility 100 shows frame
    // 4.
    int frame = State;
    if (!Enabled) frame = frames > 3 ? 4 : 1;
    if (Element->Visibility == 100 && State == kHot) frame = 4;
    if (IsIconAction(Element->Action))
        Form->DrawWindowIcon(dc, Rect);
    else
        DrawSkinFrame(dc, Rect, glyph->Bitmap.get(), frame, frames, true);
    ReleaseDC(Form->Window, dc);
}

void TWinSkinForm::CaptionButtonClick(POINT point) {
    // The button acted on is the hot one. The point only places the system menu, one pixel down
    // and right of it.
    auto* button = dynamic_cast<TWinSysButton*>(HotButton);
    if (!button) return;
    switch (button->Element->Action) {
    case 0:
        // Closing is posted only when the window has a system close, and the timer is stopped
        // first.
        if (HasSystemClose()) {
            Timer->SetEnabled(false);
            PostMessage(Window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
    case 1: case 22:
        if (button->Enabled) ToggleMaximize();
        break;
    case 2: case 23:
        if (button->Enabled) ToggleMinimize();
        break;
    case 3: case 11: case 12: ShowSystemMenu(POINT{point.x + 1, point.y + 1}); break;
    case 4: PostMessage(Window, WM_SYSCOMMAND, SC_CONTEXTHELP, 0); break;
    // These actions pass minimize, restore or close to the active MDI child.
    case 7: case 60: SendToActiveChild(SC_MINIMIZE); break;
    case 8: case 61: SendToActiveChild(SC_RESTORE); break;
    case 9: case 62: SendToActiveChild(SC_CLOSE); break;
    // Any other action is posted to the window as WM_SKINBUTTONCLICK, with the action in wParam.
    default: PostMessage(Window, WM_SKINBUTTONCLICK, WPARAM(button->Element->Action), 0); break;
    }
}

// ---- the region -------------------------------------------------------------------

void TWinSkinForm::UpdateRegion() {
    RECT window;
    GetWindowRect(Window, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    // No region is made for destroyed windows, unskinned frames, zero-area windows, or maximized
    // MDI children.
    if (State == kWindowDestroyed || !FrameSkinned || w * h == 0 || (Kind == kMDIChild && WindowState == kMaximized))
        return;
    // An unchanged size is skipped, except for MDI children or while refreshing. RegionSize is
    // only recorded when some border is transparent, so an all-opaque skin builds its rectangle on
    // every call.
    if (w == RegionSize.cx && h == RegionSize.cy && Kind != kMDIChild && State != kRefreshing) return;
    // The window frees the region it holds when it gets the next one.
    Region = 0;
    HasRegion = false;
    static constexpr int kBorders[] = {kLeft, kRight, kTop, kBottom};
    // If no border has Trans set, the region is simply the whole window rectangle.
    const bool transparent = std::any_of(std::begin(kBorders), std::end(kBorders),
                                         [this](int index) { return Border(index)->Trans != 0; });
    HRGN region;
    if (!transparent) {
        region = CreateRectRgn(0, 0, w, h);
    } else {
        RegionSize = SIZE{w, h};
        // A minimized window shows its title bar alone, cut to the top border's shape.
        const bool bar = WindowState == kMinimized;
        // The bar height is clamped to the window height, so a window shorter than FrameTop is
        // covered entirely by the bar.
        const int barTop = std::min(FrameTop, h);
        // The starting region is what the borders leave: the rows below the bar when minimized,
        // otherwise the area inside all four borders.
        region = bar ? CreateRectRgn(0, barTop, w, h)
                     : CreateRectRgn(FrameLeft, FrameTop, w - FrameRight, h - FrameBottom);
        // Each border's part is ORed into the region and then deleted. Transparent borders give
        // their non-key pixels; the others give their whole rectangle.
        const auto add = [&](int index, const TRect& rect, bool cut) {
            HRGN part = 0;
            if (cut) {
                part = FrameBorderRegion(index, rect);
            } else {
                part = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
            }
            CombineRgn(region, region, part, RGN_OR);
            DeleteObject(part);
        };
        if (bar) {
            // The bar is cut by the top border's shape only when that border is transparent and
            // the bar is taller than 1 pixel.
            add(kTop, TRect{0, 0, w, barTop}, Border(kTop)->Trans && barTop > 1);
        } else if (FrameType != kNoFrame) {
            // A side is cut only when it is transparent, at least 1 pixel wide, and the window is
            // taller than 1. The bottom needs at least 2 rows, and the top more than 1 row with
            // some width.
            add(kLeft, TRect{0, 0, FrameLeft, h}, Border(kLeft)->Trans && h > 1 && FrameLeft > 0);
            add(kRight, TRect{w - FrameRight, 0, w, h}, Border(kRight)->Trans && h > 1 && FrameRight > 0);
            const TRect bottom{FrameLeft, h - FrameBottom, w - FrameRight, h};
            add(kBottom, bottom, Border(kBottom)->Trans && FrameBottom >= 2 && bottom.right > bottom.left);
            const TRect top{FrameLeft, 0, w - FrameRight, FrameTop};
            add(kTop, top, Border(kTop)->Trans && FrameTop > 1 && top.right > top.left);
        }
    }
    Region = region;
    // After this call the window owns the region; Region keeps the handle only as a reference.
    SetWindowRgn(Window, region, TRUE);
    HasRegion = true;
}

void TWinSkinForm::RemoveRegion() {
    // Nothing is done unless a region was set. The window is redrawn at once only for MDI
    // children.
    if (!HasRegion) return;
    // The window owns the region it was given; taking it back frees it.
    Region = 0;
    SetWindowRgn(Window, 0, Kind == kMDIChild);
    HasRegion = false;
}
