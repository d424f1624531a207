// Push buttons and glyph buttons painted from the skin. The painter takes
// the left button away from the window (so the window never clicks by
// itself) and clicks on the release over a pressed button.
#include "skin/WinSubClassButtons.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/ui/imagelist.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"

namespace {

int Width(const TRect& r) { return r.right - r.left; }
int Height(const TRect& r) { return r.bottom - r.top; }

// The comparison ignores case, and any other value, including an empty one, reads as false.
bool ReadsTrue(TObject* control, const char* name) { return LowerCase(GetEnumPropByName(control, name)) == "true"; }

}  // namespace

// Only the first "||" becomes a line break. For example, "Save||All" becomes "Save\r\nAll", and
// "a||b||c" becomes "a\r\nb||c".
WideString BreakAtBars(const WideString& text) {
    WideString result = text;
    const auto at = result.find(u"||");
    if (at != WideString::npos) result.replace(at, 2, u"\r\n");
    return result;
}

// Bitmap is the painter's off-screen buffer. Every paint resizes it and composes the button there
// before one copy out.
TSkinButton::TSkinButton(TComponent* owner) : TSkinControl(owner), Bitmap(std::make_unique<TBitmap>()) {}

TSkinButton::~TSkinButton() = default;

void TSkinButton::SetTransparentFromTag() {
    TControl* control = HookedControl();
    // A hooked control with Tag 5555, or the skin option xoTransparent, draws the parent's image
    // under the button. Without a hooked control, only the option counts.
    Transparent = (control && control->Tag() == 5555) || SkinData->Options().Contains(xoTransparent);
}

void TSkinButton::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    TSkinControl::AttachControl(form, skinData, canvas, swapColor);
    Mode = 0;
    const AnsiString name = Control ? LowerCase(Control->ClassName()) : AnsiString();
    // Controls whose lower-cased class name starts with "tvx" or "tel" get Mode 1, which keeps the
    // mouse-down from being forwarded. A raw window has an empty name and stays at Mode 0.
    if (name.starts_with("tvx") || name.starts_with("tel")) Mode = 1;
    SetTransparentFromTag();
}

bool TSkinButton::HandleMessage(TMessage& message) {
    // A skin without the button image leaves the button to itself.
    if (!HasButtonImage()) return TSkinControl::HandleMessage(message);
    // A skinned button paints its whole window itself.
    if (PaintWholeWindow(this, message)) return false;
    switch (message.Msg) {
    case WM_TIMER:
        // Timer 1 fires once. The window's style is then written back unchanged and the message is
        // kept from the window.
        KillTimer(Handle, 1);
        SetWindowLong(Handle, GWL_STYLE, GetWindowLong(Handle, GWL_STYLE));
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Taking the focus may run the leaving control's checks, and a box
        // they show eats the release with its own loop: a press released
        // meanwhile never reaches this window's button-up, so it is no
        // press of this button.
        const bool held = GetKeyState(VK_LBUTTON) < 0;
        // The focus is taken only when the painter does not already count itself focused.
        if (!Focused) SetFocus(Handle);
        const bool releasedMeanwhile = held && GetKeyState(VK_LBUTTON) >= 0;
        if (!releasedMeanwhile) {
            MouseState |= kDown;
            PaintWindow(0);
        }
        // The press never reaches the window itself. Only Mode 0 class-library buttons have it
        // forwarded.
        if (Mode == 0 && Control) ForwardMouseDown(message);
        return false;
    }
    case WM_KEYUP:
        // The release ends the press before the window clicks: a box the
        // click shows finds the button drawn up.
        if (message.WParam == VK_SPACE && (MouseState & kDown)) {
            MouseState &= Byte(~kDown);
            PaintWindow(0);
        }
        // The key-up still goes on to the window, which does its own click.
        return true;
    case WM_KILLFOCUS:
        // A window taking the focus while Space holds the button down (a box
        // whose loop then takes the release) leaves it up, as the platform's
        // own button does.
        MouseState &= Byte(~kDown);
        // The key-up after a lost focus finds kDown clear, so no press is left drawn.
        return true;
    default:
        return TSkinControl::HandleMessage(message);
    }
}

void TSkinButton::AfterMessage(TMessage& message) {
    // A skin without the button image leaves the whole after-message handling to the base.
    if (!HasButtonImage()) return TSkinControl::AfterMessage(message);
    switch (message.Msg) {
    case WM_SETTEXT:
        // Repainting after the window has stored its new text picks up the changed caption.
        PaintWindow(0);
        break;
    case WM_KEYDOWN:
        if (message.WParam == VK_SPACE) {
            MouseState |= kDown;
            Redraw();
        }
        break;
    case WM_MOUSEMOVE:
        // The hot state is set and redrawn only once per entry. The leave tracking is asked for
        // again on every move.
        if (Enabled && !(MouseState & kHot)) {
            MouseState |= kHot;
            Redraw();
        }
        SkinTrackMouseLeave(Handle);
        break;
    case WM_LBUTTONUP:
        // Only a press begun on this button, and not cleared by a leave or a lost focus, clicks.
        if (MouseState & kDown) {
            MouseState &= Byte(~kDown);
            Redraw();
            if (Control) {
                Control->Click();
            } else {
                char name[100] = {};
                GetClassName(Handle, name, sizeof name);
                // The class name is cut at 99 characters. A window of class "tbutton" (any case)
                // sends id 0; others send their dialog control ID to the parent.
                const WPARAM id = LowerCase(AnsiString(name)) == "tbutton" ? 0 : WPARAM(GetDlgCtrlID(Handle));
                PostMessage(GetParent(Handle), WM_COMMAND, id, LPARAM(Handle));
            }
        }
        break;
    case WM_MOUSELEAVE:
        // Leaving clears the press too. A press dragged off and back therefore no longer clicks on
        // release.
        MouseState &= Byte(~(kHot | kDown));
        Redraw();
        break;
    case CM_DIALOGKEY:
    case CM_FOCUSCHANGED:
        Redraw();
        break;
    default:
        TSkinControl::AfterMessage(message);
        break;
    }
}

bool TSkinButton::HasButtonImage() const {
    const TDataSkinButton* buttons = SkinData->Buttons();
    return buttons && buttons->Bitmap && !buttons->Bitmap->Empty();
}

int TSkinButton::ButtonFrame(bool useDefault) {
    // Focused and Enabled are refreshed here as a side effect, and the caption and focus-rectangle
    // drawing that follow rely on them.
    Focused = GetFocus() == Handle;
    Enabled = !(GetWindowLong(Handle, GWL_STYLE) & WS_DISABLED);
    // A "Default" property counts only when useDefault is set, and it then draws the button like a
    // focused one.
    const bool isDefault = useDefault && Control && ReadsTrue(Control, "Default");
    // The order sets the priority: disabled, then pressed, then hot, then focused or default, then
    // normal.
    if (!Enabled) return kDisabled;
    if (MouseState & kDown) return kDown;
    if (MouseState & kHot) return kHot;
    return Focused || isDefault ? kFocused : kNormal;
}

void TSkinButton::ReadCaption() {
    TControl* control = HookedControl();
    // A hooked control's "Caption" property wins. Only a raw window has its text read.
    Caption = control ? GetTextPropByName(control, "Caption") : GetWindowTextWide(Handle);
}

void TSkinButton::PaintBackground(const TRect& rect, int frame) {
    Bitmap->SetSize(Width(rect), Height(rect));
    HDC dc = Bitmap->Canvas()->Handle();
    const TRect whole{0, 0, Width(rect), Height(rect)};
    // The parent's image is drawn under the button only when there is a control to take it from.
    // Otherwise the face colour fills the buffer.
    if (Transparent && Control)
        DrawParentImage(Control, dc);
    else
        FillSkinColor(dc, whole);
    TDataSkinButton* buttons = SkinData->Buttons();
    // Frame is used as the index among the element's Frame cells, and that count is at least 1.
    DrawElement(this, dc, whole, buttons, frame, std::max<int>(buttons->Frame, 1));
}

void TSkinButton::SelectCaptionFont(int frame, bool normalOnlyInFrame1) {
    TCanvas* canvas = Bitmap->Canvas();
    const TDataSkinButton* buttons = SkinData->Buttons();
    // A raw window's font comes from WM_GETFONT and its colour from the skin's button text colour.
    // A hooked control brings its own font and colour.
    if (TControl* control = HookedControl()) {
        canvas->SetFont(control->Font());
    } else {
        HFONT font = HFONT(SendMessage(Handle, WM_GETFONT, 0, 0));
        if (font) canvas->Font()->SetHandle(font);
        canvas->Font()->SetColor(SkinData->Colour(TSkinData::kButtonTextIndex));
    }
    // The skin's colours are applied in order, and the later ones win. For example, on a hot frame
    // with only NormalColour2 given, the normal colour is used unless it is kept to frame kNormal.
    // A disabled button always ends up in clBtnShadow.
    if (buttons->NormalColour2Given && (!normalOnlyInFrame1 || frame == kNormal))
        canvas->Font()->SetColor(buttons->NormalColour2);
    if (frame == kHot && buttons->MouseOverColour2Given) canvas->Font()->SetColor(buttons->MouseOverColour2);
    if (frame == kDown && buttons->PressedColour2Given) canvas->Font()->SetColor(buttons->PressedColour2);
    if (!Enabled) canvas->Font()->SetColor(clBtnShadow);
}

void TSkinButton::PaintSkin(HDC dc, const TRect& rect) {
    if (!HasButtonImage()) return;
    // ButtonFrame must run first: it refreshes Enabled and Focused, which the font and focus
    // rectangle read.
    const int frame = ButtonFrame(true);
    ReadCaption();
    PaintBackground(rect, frame);
    SelectCaptionFont(frame, false);
    DrawButtonCaption(Bitmap->Canvas(), TRect{0, 0, Width(rect), Height(rect)}, Caption, DT_CENTER);
    BitBlt(dc, rect.left, rect.top, Width(rect), Height(rect), Bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TSkinButton::DrawButtonCaption(TCanvas* canvas, const TRect& rect, const WideString& text, UINT alignment) {
    // Caption keeps the broken text afterwards.
    Caption = BreakAtBars(text);
    HDC dc = canvas->Handle();
    TRect t = rect;
    InflateRect(&t, -2, -2);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, canvas->Font()->Handle());
    SetTextColor(dc, ColorToRGB(canvas->Font()->Color()));
    // The first pass only measures, within the rectangle inset 2 pixels. The text box is then
    // moved to the origin.
    SkinDrawText(dc, Caption, &t, alignment | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK);
    OffsetRect(&t, -t.left, -t.top);
    // For example, a 25-pixel-high button with 13-pixel text gives dy = (25 - 13) / 2 - 1 = 5.
    const int dy = (Height(rect) - Height(t)) / 2 - 1;
    if (alignment & DT_CENTER) {
        OffsetRect(&t, (Width(rect) - Width(t)) / 2, dy);
    } else {
        OffsetRect(&t, 0, dy);
        t.left = rect.left;
        t.right = rect.right;
    }
    SkinDrawText(dc, Caption, &t, AddRtlFlag(this, alignment | DT_EXPANDTABS | DT_WORDBREAK));
    SetBkMode(dc, OPAQUE);
    if (Focused && !SkinData->Options().Contains(xoNoFocusRect)) {
        // The focus rectangle lies 2 pixels outside the drawn text. The skin option xoNoFocusRect
        // leaves it out.
        InflateRect(&t, 2, 2);
        DrawFocusRect(dc, &t);
    }
}

// ---- glyph buttons ----

void TSkinBitButton::PaintSkin(HDC dc, const TRect& rect) {
    if (!HasButtonImage()) return;
    // A named graphic property replaces the Glyph and Images route. It also switches off the
    // "Default" look and the normal-only rule for the font colour.
    const bool graphic = !GraphicPropName.empty();
    const int frame = ButtonFrame(!graphic);
    ReadCaption();
    PaintBackground(rect, frame);
    TCanvas* canvas = Bitmap->Canvas();
    HDC bitmapDC = canvas->Handle();
    SelectCaptionFont(frame, graphic);
    SelectObject(bitmapDC, canvas->Font()->Handle());

    auto* glyph = static_cast<TBitmap*>(GetObjectPropByName(Control, "Glyph", TBitmap::StaticClass()));
    auto* picture = graphic ? static_cast<TGraphic*>(GetObjectPropByName(Control, GraphicPropName, TGraphic::StaticClass()))
                            : nullptr;
    auto* images = graphic ? nullptr
                           : static_cast<TCustomImageList*>(
                                 GetObjectPropByName(Control, "Images", TCustomImageList::StaticClass()));
    // NumGlyphs below 1 is taken as 1.
    const int numGlyphs = std::max(GetIntPropByName(Control, "NumGlyphs"), 1);
    const int imageIndex = graphic ? -1 : GetIntPropByName(Control, "ImageIndex");
    const int disabledIndex = graphic ? -1 : GetIntPropByName(Control, "DisabledIndex");
    const bool centredAlignment = LowerCase(GetEnumPropByName(Control, "Alignment")) == "tacenter";

    SIZE g{};
    // The glyph size is the picture's size, one cell of the glyph strip, or the image list's size
    // when an image index is set. Otherwise it is 0×0, and the caption is laid out alone.
    if (graphic) {
        if (picture) g = {picture->Width(), picture->Height()};
    } else if (glyph && !glyph->Empty()) {
        g = {glyph->Width() / numGlyphs, glyph->Height()};
    } else if (images && imageIndex != -1) {
        g = {images->Width(), images->Height()};
    }
    const GlyphLayout place = LayOutGlyph(Control, bitmapDC, rect, g, centredAlignment, 0);

    if (graphic) {
        if (picture) canvas->Draw(place.glyph.x, place.glyph.y, picture);
    } else if (glyph && !glyph->Empty()) {
        // Pressed asks for state 3, disabled for state 2, and everything else for state 1.
        DrawGlyphCell(bitmapDC, glyph, numGlyphs, frame == kDown ? 3 : frame == kDisabled ? 2 : 1, place.glyph);
    } else if (images) {
        // Enabled, only a set ImageIndex is drawn. Disabled, the list draws DisabledIndex, or
        // ImageIndex when that is -1, in its disabled look.
        if (Enabled) {
            if (imageIndex != -1) images->Draw(canvas, place.glyph.x, place.glyph.y, imageIndex, true);
        } else {
            images->Draw(canvas, place.glyph.x, place.glyph.y, disabledIndex == -1 ? imageIndex : disabledIndex, false);
        }
    }
    DrawLaidOutCaption(bitmapDC, place);
    BitBlt(dc, rect.left, rect.top, Width(rect), Height(rect), bitmapDC, 0, 0, SRCCOPY);
}

TSkinBitButton::GlyphLayout TSkinBitButton::LayOutGlyph(TControl* control, HDC dc, const TRect& rect, SIZE g,
                                                        bool centredAlignment, int centredMarginExtra) {
    // A margin or spacing of -1 is worked out from the space left over.
    int margin = GetIntPropByName(control, "Margin");
    int spacing = GetIntPropByName(control, "Spacing");
    const AnsiString layoutName = LowerCase(GetEnumPropByName(control, "Layout"));
    // A missing or unknown layout is taken as glyph-left.
    const int layout = layoutName == "blglyphright" ? 1 : layoutName == "blglyphtop" ? 2 : layoutName == "blglyphbottom" ? 3 : 0;

    Caption = BreakAtBars(Caption);
    const int w = Width(rect), h = Height(rect);
    TRect textBox{2, 2, w - 2, h - 2};
    // The measuring box loses the glyph's size plus 2 pixels along the layout's direction. For
    // example, a glyph-left layout narrows it by g.cx + 2.
    if (layout <= 1)
        textBox.right -= g.cx + 2;
    else
        textBox.bottom -= g.cy + 2;
    SIZE t{};
    // An empty caption is not measured, and its size stays 0×0.
    if (!Caption.empty()) {
        TRect measured = textBox;
        SkinDrawText(dc, Caption, &measured, DT_CALCRECT | DT_WORDBREAK);
        t = {Width(measured), Height(measured)};
    }
    GlyphLayout place;
    place.text = t;
    POINT& gp = place.glyph;
    POINT& tp = place.textAt;
    const bool across = layout <= 1;
    const int room = across ? w : h, gs = across ? g.cx : g.cy, ts = across ? t.cx : t.cy;
    if (across) {
        // Across the layout, both parts are centred, rounding up. For example, h = 23 with a
        // 16-pixel glyph gives gp.y = 4.
        gp.y = (h - g.cy + 1) / 2;
        tp.y = (h - t.cy + 1) / 2;
    } else {
        gp.x = (w - g.cx + 1) / 2;
        tp.x = (w - t.cx + 1) / 2;
    }
    // With no text or no glyph there is no gap between them. Only the widths are tested, even for
    // top and bottom layouts.
    if (t.cx == 0 || g.cx == 0) spacing = 0;
    // For example, with room 75, glyph 16 and text 40, an automatic margin and spacing both become
    // (75 - 16 - 40) / 3 = 6. With spacing 4, the margin becomes (75 - 16 - 4 - 40) / 2 = 7 plus
    // centredMarginExtra. With margin 5 and automatic spacing, the spacing becomes (75 - 5 - 16 -
    // 40) / 2 = 7.
    if (margin == -1 || centredAlignment) {
        if (spacing == -1) {
            margin = (room - gs - ts) / 3;
            spacing = margin;
        } else {
            margin = (room - gs - spacing - ts) / 2 + centredMarginExtra;
        }
    } else if (spacing == -1) {
        spacing = (room - margin - gs - ts) / 2;
    }
    place.flags = DT_WORDBREAK;
    switch (layout) {
    case 0:
        gp.x = margin;
        tp.x = margin + g.cx + spacing;
        break;
    case 1:
        // Glyph-right measures from the right edge, and the text ends spacing pixels before the
        // glyph.
        gp.x = w - margin - g.cx;
        tp.x = gp.x - spacing - t.cx;
        place.flags |= DT_RIGHT;
        break;
    case 2:
        gp.y = margin;
        tp.y = margin + g.cy + spacing;
        place.flags |= DT_CENTER;
        break;
    default:
        gp.y = h - margin - g.cy;
        tp.y = gp.y - spacing - t.cy;
        place.flags |= DT_CENTER;
        break;
    }
    return place;
}

void TSkinBitButton::DrawGlyphCell(HDC dc, TBitmap* glyph, int numGlyphs, int state, POINT at) {
    const SIZE g{glyph->Width() / numGlyphs, glyph->Height()};
    // State picks cell state - 1. A strip with fewer cells than state falls back to the first
    // cell. For example, 2 cells and state 3 draw cell 0.
    const int cell = numGlyphs < state ? 0 : state - 1;
    // A disabled glyph embosses its first cell, as a one-cell image would.
    TBitmap one;
    one.SetPixelFormat(pf24bit);
    one.SetSize(g.cx, g.cy);
    one.Canvas()->CopyRect(TRect{0, 0, g.cx, g.cy}, glyph->Canvas(),
                           TRect{(state == 2 ? 0 : cell) * g.cx, 0, (state == 2 ? 1 : cell + 1) * g.cx, g.cy});
    std::unique_ptr<TBitmap> disabled;
    TBitmap* drawn = &one;
    if (state == 2) {
        disabled = MakeDisabledGlyph(&one);
        drawn = disabled.get();
    }
    // The bottom-left pixel of the drawn cell is taken as its transparent colour.
    const COLORREF key = GetPixel(drawn->Canvas()->Handle(), 0, g.cy - 1);
    DrawTransparent(dc, TRect{at.x, at.y, at.x + g.cx, at.y + g.cy}, drawn, key);
}

void TSkinBitButton::DrawLaidOutCaption(HDC dc, const GlyphLayout& place) {
    if (Caption.empty()) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Bitmap->Canvas()->Font()->Color()));
    // The text box is the measured size placed at the laid-out point. The flags from the layout
    // set the alignment within it.
    TRect textRect{place.textAt.x, place.textAt.y, place.textAt.x + place.text.cx, place.textAt.y + place.text.cy};
    SkinDrawText(dc, Caption, &textRect, AddRtlFlag(this, place.flags));
    if (Focused && !SkinData->Options().Contains(xoNoFocusRect)) {
        InflateRect(&textRect, 2, 2);
        DrawFocusRect(dc, &textRect);
    }
}

// ---- buttons with a drop-down arrow ----

void TSkinMenuButton::PaintSkin(HDC dc, const TRect& rect) {
    if (!HasButtonImage()) return;
    Focused = GetFocus() == Handle;
    Enabled = !(GetWindowLong(Handle, GWL_STYLE) & WS_DISABLED);
    // Focus draws the hot frame rather than a focused one, and "Default" plays no part.
    const int frame = !Enabled                 ? kDisabled
                      : MouseState & kDown     ? kDown
                      : Focused || (MouseState & kHot) ? kHot
                                               : kNormal;
    ReadCaption();
    PaintBackground(rect, frame);
    SelectCaptionFont(frame, true);
    TCanvas* canvas = Bitmap->Canvas();
    HDC bitmapDC = canvas->Handle();
    SelectObject(bitmapDC, canvas->Font()->Handle());
    const int w = Width(rect), h = Height(rect);
    // The 17 pixels at the right are kept for the arrow. The caption is centred in the rest,
    // offset 2 pixels.
    constexpr int arrowArea = 17;
    Caption = BreakAtBars(Caption);
    TRect text{2, 2, w - arrowArea - 2, h - 2};
    SkinDrawText(bitmapDC, Caption, &text, DT_CALCRECT | DT_WORDBREAK);
    const int tw = Width(text), th = Height(text);
    text.left = (w - arrowArea - tw) / 2 + 2;
    text.top = (h - th + 1) / 2;
    text.right = text.left + tw;
    text.bottom = text.top + th;
    SetBkMode(bitmapDC, TRANSPARENT);
    SetTextColor(bitmapDC, ColorToRGB(canvas->Font()->Color()));
    SkinDrawText(bitmapDC, Caption, &text, AddRtlFlag(this, DT_WORDBREAK));

    const TColor arrow = Enabled ? clWindowText : clBtnShadow;
    canvas->Pen()->SetColor(arrow);
    canvas->Brush()->SetColor(arrow);
    // The filled triangle points down. For example, h = 24 puts its base at y = 11 from x = w - 15
    // to w - 9, and its tip at (w - 12, 14).
    const TPoint corners[] = {{w - 12, h / 2 + 2}, {w - 15, h / 2 - 1}, {w - 9, h / 2 - 1}};
    canvas->Polygon(corners, 3);
    if (Focused && !SkinData->Options().Contains(xoNoFocusRect)) {
        InflateRect(&text, 2, 2);
        DrawFocusRect(bitmapDC, &text);
    }
    BitBlt(dc, rect.left, rect.top, w, h, bitmapDC, 0, 0, SRCCOPY);
}

// ---- speed buttons ----

void TSkinSpeedButton::AttachGraphicControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas) {
    auto* control = dynamic_cast<TGraphicControl*>(Owner());
    // An owner that is not a graphic control, or a second attach, leaves everything unchanged.
    if (Attached || !control) return;
    SkinData = skinData;
    SharedCanvas = canvas;
    SkinForm = form;
    GraphicControl = control;
    SavedWindowProc = control->WindowProc();
    // Every message of the control now comes through the painter's WndProc.
    control->SetWindowProc(TWndMethod(this, &TSkinControl::WndProc));
    if (SkinForm) SkinForm->AddPainter(this);
    PainterState = kPainterAttached;
    Attached = true;
    SetTransparentFromTag();
    // The control is repainted at once in the skin.
    control->Invalidate();
}

void TSkinSpeedButton::Unhook() {
    if (!SavedWindowProc) return;
    GraphicControl->SetWindowProc(SavedWindowProc);
    // Clearing the saved procedure makes a second call do nothing.
    SavedWindowProc = TWndMethod();
}

bool TSkinSpeedButton::HandleMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        if (!HasButtonImage()) return true;
        // The DC comes in WParam. A paint without one draws nothing but is still answered 1 and
        // kept from the control.
        if (message.WParam) {
            auto* canvas = static_cast<TGraphicControl*>(GraphicControl)->Canvas();
            CanvasOnDC onDC(canvas, HDC(message.WParam));
            DrawButton(canvas);
        }
        message.Result = 1;
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The control handles the press itself first. The painter then only draws it down.
        CallDefault(message);
        MouseState |= kDown;
        PaintWindow(0);
        return false;
    case WM_LBUTTONUP:
        // The release goes to the control, which clicks by itself. AfterMessage then draws the
        // button up.
        return true;
    default:
        return TSkinButton::HandleMessage(message);
    }
}

void TSkinSpeedButton::AfterMessage(TMessage& message) {
    switch (message.Msg) {
    // These changes cause no repaint from the painter.
    case WM_ENABLE:
    case CM_FOCUSCHANGED:
    case CM_ENABLEDCHANGED:
        break;
    case WM_NCDESTROY:
    case CM_RELEASE:
        // The control's own WindowProc goes back before it is destroyed or released.
        Unhook();
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (message.WParam != VK_SPACE) break;
        if (message.Msg == WM_KEYDOWN)
            MouseState |= kDown;
        else
            MouseState &= Byte(~kDown);
        PaintWindow(0);
        break;
    case WM_LBUTTONUP:
        MouseState &= Byte(~kDown);
        PaintWindow(0);
        break;
    case CM_MOUSEENTER:
        MouseState |= kHot;
        PaintWindow(0);
        break;
    case CM_MOUSELEAVE:
        MouseState &= Byte(~(kHot | kDown));
        // A hidden control is not drawn on its parent.
        if (GraphicControl->Visible()) PaintWindow(0);
        break;
    // WM_MOUSEMOVE does nothing here, so the window-based tracking of TSkinButton never runs.
    case WM_MOUSEMOVE:  // the hot state comes with CM_MOUSEENTER: no window to track
        break;
    default:
        TSkinButton::AfterMessage(message);
        break;
    }
}

void TSkinSpeedButton::PaintWindow(HDC) {
    auto* control = static_cast<TGraphicControl*>(GraphicControl);
    TWinControl* parent = control->Parent();
    if (!parent || !parent->HandleAllocated()) return;
    // The control's canvas has a DC only while the control paints: between
    // paints the button is drawn on its parent's DC, moved to its corner.
    const HDC dc = GetDC(parent->Handle());
    // The parent DC's state is saved. The origin then moves to the control's corner and clipping
    // keeps the drawing inside its bounds.
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, control->Left(), control->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    {
        CanvasOnDC onDC(control->Canvas(), dc);
        try {
            DrawButton(control->Canvas());
        } catch (const std::exception&) {
            // A painter that fails leaves the button as it was painted.
        }
    }
    RestoreDC(dc, saved);
    ReleaseDC(parent->Handle(), dc);
}

void TSkinSpeedButton::DrawButton(TCanvas* target) {
    // Painting keeps a paint begun from inside DrawButton from starting again. The guard clears it
    // on every way out.
    if (!HasButtonImage() || Painting) return;
    Painting = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{Painting};
    TControl* control = GraphicControl;
    const bool down = ReadsTrue(control, "Down");
    int frame = MouseState & kDown ? kDown : MouseState & kHot ? kHot : kNormal;

    Enabled = ReadsTrue(control, "Enabled");
    if (!Enabled) frame = kDisabled;
    // The "Down" property wins over everything, even the disabled state. State 4 picks the fourth
    // glyph cell when the strip has four.
    if (down) frame = kDown;
    const int state = down ? 4 : frame == kDown ? 3 : frame == kDisabled ? 2 : 1;
    // A graphic control never draws a focus rectangle.
    Focused = false;
    const TRect client = control->ClientRect();
    const int w = Width(client), h = Height(client);
    // A control with no client area is not drawn.
    if (w < 1 || h < 1) return;

    Bitmap->SetSize(w, h);
    TCanvas* canvas = Bitmap->Canvas();
    HDC dc = canvas->Handle();
    const TRect whole{0, 0, w, h};
    if (Transparent)
        DrawParentImage(control, dc);
    else
        FillSkinColor(dc, whole);
    // A "Flat" button shows the skin's frame only while hot or pressed. Otherwise only its
    // background shows.
    if (!ReadsTrue(control, "Flat") || frame == kDown || frame == kHot) {
        TDataSkinButton* buttons = SkinData->Buttons();
        DrawElement(this, dc, whole, buttons, frame, std::max<int>(buttons->Frame, 1));
    }
    ReadCaption();
    SelectCaptionFont(frame, true);
    SelectObject(dc, canvas->Font()->Handle());

    const bool graphic = !GraphicPropName.empty();
    auto* glyph = static_cast<TBitmap*>(GetObjectPropByName(control, "Glyph", TBitmap::StaticClass()));
    auto* picture = graphic ? static_cast<TGraphic*>(GetObjectPropByName(control, GraphicPropName, TGraphic::StaticClass()))
                            : nullptr;
    const int numGlyphs = std::max(GetIntPropByName(control, "NumGlyphs"), 1);
    SIZE g{};
    if (graphic) {
        if (picture) g = {picture->Width(), picture->Height()};
    } else if (glyph && !glyph->Empty()) {
        g = {glyph->Width() / numGlyphs, glyph->Height()};
    }
    // Only a button with a glyph or picture goes through the layout, which adds 1 to a computed
    // centred margin. A button without one gets a centred caption.
    if (g.cx != 0 || g.cy != 0) {
        const GlyphLayout place = LayOutGlyph(control, dc, whole, g, false, 1);
        if (graphic)
            canvas->Draw(place.glyph.x, place.glyph.y, picture);
        else
            DrawGlyphCell(dc, glyph, numGlyphs, state, place.glyph);
        DrawLaidOutCaption(dc, place);
    } else {
        DrawButtonCaption(canvas, whole, Caption, DT_CENTER);
    }
    // The buffer lands at the client origin of the target, which is either the paint DC or the
    // parent's DC moved by PaintWindow.
    BitBlt(target->Handle(), client.left, client.top, w, h, dc, 0, 0, SRCCOPY);
}
