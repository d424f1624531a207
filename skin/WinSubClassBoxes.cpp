// Group boxes, panels, raw dialog children and size grips on the skin's
// face colour; other libraries' check and radio controls given the skin's
// glyphs.
#include "skin/WinSubClassBoxes.h"

#include <algorithm>

#include "platform/rtl/programlong.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/ui/comctrls_statusbar.h"
#include "platform/win/commctrl_statusbar.h"
#include "platform/win/userdraw.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"

// ---- group boxes ----

void TSkinGroupBox::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    TSkinControl::AttachControl(form, skinData, canvas, swapColor);
    // Only a class-library group box gets Mode 1; a raw window stays at Mode 0, which keeps its
    // own WM_PAINT and makes PaintSkin draw the extra face-colour frames.
    if (Control) Mode = 1;
}

bool TSkinGroupBox::HandleMessage(TMessage& message) {
    // The base runs for every message first, so its bookkeeping also happens for the paints taken
    // over below.
    const bool passed = TSkinControl::HandleMessage(message);
    // For a Mode 0 window, WM_PAINT keeps the base's verdict. A Mode 1 box is painted whole here,
    // and its window never sees the paint.
    if (message.Msg == WM_PAINT && Mode != 0) {
        PaintOnWMPaint(this, message);
        return false;
    }
    return passed;
}

void TSkinGroupBox::PaintSkin(HDC dc, const TRect& rect) {
    // The window text is read first. The "Caption" property is asked only when that text is empty
    // and a control is hooked.
    Caption = GetWindowTextWide(Handle);
    if (Caption.empty() && Control) Caption = GetTextPropByName(Control, "Caption");
    // Only a class-library box gets its whole rectangle in the face colour. A raw window's
    // background is left as it is.
    if (Control) FillSkinColor(dc, rect);
    // A null font leaves the DC's current font in place, and savedFont stays 0, so nothing is
    // selected back at the end.
    HFONT font = Control ? Control->Font()->Handle() : HFONT(SendMessage(Handle, WM_GETFONT, 0, 0));
    const HGDIOBJ savedFont = font ? SelectObject(dc, font) : 0;
    if (Control) SetTextColor(dc, ColorToRGB(Control->Font()->Color()));
    SIZE zero{};
    GetTextExtentPoint32W(dc, u"0", 1, &zero);
    // The frame's top line runs through the middle of a text line. For example, a "0" 16 pixels
    // high puts it at y = 7.
    const int y = zero.cy / 2 - 1;
    // A raw window gets its two outermost pixel rings below the caption line covered with the face
    // brush before the rounded frame goes on top.
    if (Mode == 0) {
        TRect outer{0, y, rect.right, rect.bottom};
        FrameRect(dc, &outer, SkinData->FaceBrush());
        InflateRect(&outer, -1, -1);
        FrameRect(dc, &outer, SkinData->FaceBrush());
    }
    // The pen is made for each paint and deleted only after it is selected out again at the next
    // steps.
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(SkinData->Colour(TSkinData::kButtonShadowIndex)));
    const HGDIOBJ savedPen = SelectObject(dc, pen);
    // The null brush keeps RoundRect from filling the inside, which would cover what is already
    // painted there.
    const HGDIOBJ savedBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, 1, y, rect.right - 1, rect.bottom - 1, 5, 5);
    SelectObject(dc, savedBrush);
    SelectObject(dc, savedPen);
    DeleteObject(pen);
    // Text drawn with an opaque background covers the frame line behind the caption with the face
    // colour.
    const COLORREF savedBack = SetBkColor(dc, ColorToRGB(FaceColour()));
    if (!Caption.empty()) {
        // The caption sits 8 pixels in from either side, starting at the top edge.
        TRect text{rect.left + 8, rect.top, rect.right - 8, rect.bottom};
        // With WS_EX_RIGHT the caption is right-aligned and takes the right-to-left flag when
        // AddRtlFlag adds it. Otherwise it is drawn left-aligned.
        if (GetWindowLong(Handle, GWL_EXSTYLE) & WS_EX_RIGHT)
            SkinDrawText(dc, Caption, &text, AddRtlFlag(this, DT_RIGHT | DT_EXPANDTABS));
        else
            SkinDrawText(dc, Caption, &text, DT_EXPANDTABS);
    }
    SetBkColor(dc, savedBack);
    if (savedFont) SelectObject(dc, savedFont);
    // The box's own paint never ran, so its graphic child controls are painted here on the same
    // DC, over the frame.
    if (Control && Mode == 1) Control->PaintControls(dc, nullptr);
}

// ---- panels ----

void TSkinBox::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    // Without a control nothing is recorded, and Attached stays false.
    if (!BindControl(form, skinData, canvas, swapColor)) return;
    Attached = true;
    PainterState = kPainterAttached;
}

void TSkinBox::RestoreColor() {
    // The colour goes back only when it was swapped at attach time and a control is hooked. The
    // parent background is switched first, then SavedColor is set.
    if (PainterState != 4 && SwapColor && Control) {
        SwitchParentBackground(false);
        Control->SetColor(SavedColor);
    }
    // The state becomes kReleased whether or not a colour was restored.
    PainterState = kReleased;
}

// ---- raw dialog children and tool-bar windows ----

bool TSkinBoxH::HandleMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_ERASEBKGND: {
        RECT window;
        GetWindowRect(Handle, &window);
        // The fill covers the window's full outer size, measured from its screen rectangle,
        // starting at the DC's origin.
        FillSkinColor(HDC(message.WParam), TRect{0, 0, window.right - window.left, window.bottom - window.top});
        message.Result = 0;
        // Returning false keeps the window from erasing its own background over the fill.
        return false;
    }
    case WM_CTLCOLORSTATIC:
        // The window's handling runs first. Its brush is then replaced, so static children fill
        // their background with the skin's face colour.
        CallDefault(message);
        message.Result = LRESULT(SkinData->FaceBrush());
        return false;
    default:
        // All other messages go to the base pre-filter.
        return TSkinControl::HandleMessage(message);
    }
}

// ---- size grips ----

void TSkinSizer::PaintSkin(HDC dc, const TRect& rect) { FillSkinColor(dc, rect); }

// ---- status bars ----

namespace {

// Every status-bar painter draws on this one: painting happens inside one
// message at a time.
TBitmap* StatusBarBitmap() {
    static ProgramLong<TBitmap> bitmap;
    // Callers get a plain pointer into the shared bitmap and must not free it. PaintSkin resizes
    // it on each use.
    return &*bitmap;
}

UINT PanelTextFlags(TAlignment alignment) {
    // Any alignment other than right or centre is drawn left.
    return alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
}

}  // namespace

bool TSkinStatusBar::HandleMessage(TMessage& message) {
    // PaintWholeWindow takes WM_PAINT and WM_ERASEBKGND, and for those the base never runs. Every
    // other message goes to the base.
    return !PaintWholeWindow(this, message) && TSkinControl::HandleMessage(message);
}

void TSkinStatusBar::PanelBackground(TCanvas* canvas, const TRect& rect, int bevel) {
    TDataSkinObject* edges = SkinData->StatusBarEdges();
    if (edges && edges->Bitmap && !edges->Bitmap->Empty()) {
        // Bevel picks the cell among the element's Frame cells (at least 1), tiled when Tile is
        // non-zero.
        DrawSkinCell(canvas->Handle(), rect, edges->Bitmap.get(), edges->Margins(), bevel,
                     std::max<int>(edges->Frame, 1), false, edges->Tile != 0, false);
        return;
    }
    // Without the skin's edges, a lowered panel gets its shadow at the top left and a raised one
    // the reverse. Bevel 3 draws nothing, so the face colour shows.
    TRect r = rect;
    if (bevel == 1) Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    if (bevel == 2) Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
}

void TSkinStatusBar::PaintSkin(HDC dc, const TRect& rect) {
    auto* bar = dynamic_cast<TCustomStatusBar*>(Control);
    // A raw window, or any control that is not a status bar, gets nothing painted.
    if (!bar) return;
    TBitmap* bitmap = StatusBarBitmap();
    bitmap->SetPixelFormat(pf32bit);
    // The whole bar is composed off-screen at the target's size and reaches the window in one copy
    // further down.
    bitmap->SetSize(rect.right - rect.left, rect.bottom - rect.top);
    TCanvas* canvas = bitmap->Canvas();
    const TRect whole{0, 0, bitmap->Width(), bitmap->Height()};
    FillSolid(canvas->Handle(), whole, FaceColour());
    canvas->Font()->Assign(bar->Font());
    // The bar's font is used without bold, italic or other styles.
    canvas->Font()->SetStyle({});
    TDataSkinObject* edges = SkinData->StatusBarEdges();
    // With the edges element present, every caption takes its NormalColour2. Without it, the bar's
    // font colour stays.
    if (edges) canvas->Font()->SetColor(edges->NormalColour2);
    // An empty text is drawn as a blank.
    auto caption = [&](const TRect& place, const WideString& text, UINT flags) {
        TRect inner = place;
        InflateRect(&inner, -2, 0);
        // Captions sit 2 pixels in from the left and right. An empty text becomes a single space.
        DrawCaption(this, canvas, inner, text.empty() ? WideString(u" ") : text, true, flags);
    };
    TStatusPanels* panels = bar->Panels();
    // In simple mode, or with no panels, the whole bar is one lowered panel showing the
    // "simpletext" property, aligned by the bar's BiDiMode.
    if (bar->SimplePanel() || panels->Count() == 0) {
        PanelBackground(canvas, whole, 1);
        const bool rightToLeft = bar->BiDiMode() == bdRightToLeft;
        caption(whole, GetTextPropByName(bar, "simpletext"), rightToLeft ? DT_RIGHT : DT_LEFT);
    } else {
        for (int i = 0; i < panels->Count(); ++i) {
            RECT r;
            // A panel whose rectangle the window does not return is skipped entirely.
            if (!SendMessage(Handle, SB_GETRECT, WPARAM(i), LPARAM(&r))) continue;
            TRect place = r;
            // Each panel reaches 2 pixels past its reported right edge. The last one runs to the
            // bar's right edge, so no strip of bare face colour is left after it.
            place.right += 2;
            if (i == panels->Count() - 1) place.right = whole.right;
            TStatusPanel* panel = panels->Items(i);
            // For example, pbRaised becomes 2, pbLowered 1, and any other bevel 3, which draws no
            // lines.
            const int bevel = panel->Bevel() == pbRaised ? 2 : panel->Bevel() == pbLowered ? 1 : 3;
            PanelBackground(canvas, place, bevel);
            // Only text-style panels get a caption. Other panels show just their background here.
            if (panel->Style() == psText)
                caption(place, SkinAnsiToWide(panel->Text()), PanelTextFlags(panel->Alignment()));
        }
    }
    TDataSkinObject* extra = SkinData->ExtraImages();
    // The grip is drawn only when the window has SBARS_SIZEGRIP and the skin has an "ExtraImages"
    // bitmap. Cell 5's size places it one pixel in from the bottom-right corner.
    if ((GetWindowLong(Handle, GWL_STYLE) & SBARS_SIZEGRIP) && extra && extra->Bitmap && !extra->Bitmap->Empty()) {
        const TRect cell = SkinCellRect(extra->Bitmap.get(), 5, std::max<int>(extra->Frame, 1), false);
        const int w = cell.right - cell.left, h = cell.bottom - cell.top;
        DrawSkinGlyph(canvas->Handle(), TRect{whole.right - 1 - w, whole.bottom - 1 - h, whole.right - 1, whole.bottom - 1},
                      extra->Bitmap.get(), 5, std::max<int>(extra->Frame, 1), true);
    }
    BitBlt(dc, rect.left, rect.top, whole.right, whole.bottom, canvas->Handle(), 0, 0, SRCCOPY);
    // The bar's graphic children go on top of the copied bitmap.
    bar->PaintControls(dc, nullptr);
    if (bar->OnDrawPanel()) {
        // For each panel the window reports, the bar's OnDrawPanel handler gets the bar's canvas
        // on the target DC and the panel's rectangle inset 2 pixels, whatever the panel's style.
        CanvasOnDC onDC(bar->Canvas(), dc);
        for (int i = 0; i < panels->Count(); ++i) {
            RECT r;
            if (!SendMessage(Handle, SB_GETRECT, WPARAM(i), LPARAM(&r))) continue;
            TRect place = r;
            InflateRect(&place, -2, -2);
            bar->OnDrawPanel()(bar, panels->Items(i), place);
        }
    }
}

// ---- other libraries' check and radio glyphs ----

void TSkinObjImage::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    // A second attach does nothing. A failed bind leaves Attached false and the control untouched.
    if (Attached || !BindControl(form, skinData, canvas, swapColor)) return;
    // The glyphs are handed over before the painter counts as attached.
    ApplyGlyphs();
    Attached = true;
    PainterState = kPainterAttached;
}

TBitmap* TSkinObjImage::EditorGlyph() const {
    TObject* properties = GetObjectPropByName(Control, "Properties", TPersistent::StaticClass());
    return static_cast<TBitmap*>(GetObjectPropByName(properties, "Glyph", TBitmap::StaticClass()));
}

void TSkinObjImage::ApplyGlyphs() {
    const TDataSkinButton* buttons = SkinData->Buttons();
    // An editor check box receives its strip in Properties.Glyph. The other kinds receive it in
    // their "CustomGlyphs" bitmap.
    TBitmap* target = Kind == kEditorCheckBox
                          ? EditorGlyph()
                          : static_cast<TBitmap*>(GetObjectPropByName(Control, "CustomGlyphs", TBitmap::StaticClass()));
    // Without the skin's buttons element or a target bitmap, the control keeps its own glyphs.
    if (!buttons || !target) return;
    // An editor check box is cut from the check image, as a check box is.
    const bool check = Kind != kRadioButton;
    TBitmap* image = check ? buttons->CheckBitmap.get() : buttons->RadioBitmap.get();
    if (!image || image->Empty()) return;
    // The source image holds count cells side by side, and count is at least 1.
    const int count = std::max<int>(check ? buttons->CheckButtonFrame : buttons->RadioButtonFrame, 1);
    // Which source cell (from 1) each cell of the control's strip shows.
    static constexpr int kCheckCells[] = {1, 2, 5, 1, 2, 5, 3, 4, 5};
    static constexpr int kRadioCells[] = {1, 2, 1, 2, 3, 4};
    static constexpr int kEditorCells[] = {1, 2, 5, 1, 2, 5};
    const int* cells = Kind == kCheckBox ? kCheckCells : Kind == kRadioButton ? kRadioCells : kEditorCells;
    // A check box's strip has 9 cells; a radio button's and an editor's have 6.
    const int strip = Kind == kCheckBox ? 9 : 6;
    // For example, an 80-pixel-wide image with 5 frames gives cells 16 pixels wide.
    const int w = image->Width() / count, h = image->Height();
    TBitmap glyphs;
    glyphs.SetPixelFormat(pf24bit);
    glyphs.SetSize(w * strip, h);
    glyphs.Canvas()->Brush()->SetColor(clFuchsia);
    // The strip starts all fuchsia, so a cell whose source the skin lacks stays fully transparent.
    glyphs.Canvas()->FillRect(TRect{0, 0, w * strip, h});
    for (int i = 0; i < strip; ++i) {
        const int cell = cells[i];
        // For example, a 4-frame check image leaves strip cells 2, 5 and 8, which ask for source
        // cell 5, fuchsia.
        if (cell > count) continue;
        glyphs.Canvas()->CopyRect(TRect{i * w, 0, i * w + w, h}, image->Canvas(), TRect{(cell - 1) * w, 0, cell * w, h});
    }
    // Assign copies the strip into the control's bitmap; the local strip is gone when the method
    // returns.
    target->Assign(&glyphs);
    // An editor's glyph gets its transparent colour set on the bitmap itself and skips the
    // property switches below.
    if (Kind == kEditorCheckBox) {
        target->SetTransparentColor(clFuchsia);
        target->SetTransparent(false);
        return;
    }
    SetPropByName(Control, "transparentcolor", IntToStr(0xFF00FF));
    // Switched off and on, the control loads the new strip.
    SetPropByName(Control, "UseCustomGlyphs", "false");
    SetPropByName(Control, "UseCustomGlyphs", "true");
}

void TSkinObjImage::SkinChanged() {
    // The base runs first. The strip is then cut again from the new skin's images.
    TSkinControl::SkinChanged();
    ApplyGlyphs();
}

void TSkinObjImage::RestoreColor() {
    TSkinControl::RestoreColor();
    // Without a control there is nothing to take back.
    if (!Control) return;
    // Check and radio controls fall back to their own glyphs. An editor's glyph bitmap is emptied
    // instead.
    if (Kind != kEditorCheckBox)
        SetPropByName(Control, "UseCustomGlyphs", "false");
    else if (TBitmap* glyph = EditorGlyph())
        glyph->Assign(nullptr);
}
