// Tab controls, tab buttons, tab sheets and headers painted from the skin's
// "Tabs", "Tab.Pane", "Buttons" and "Headerbar" elements.
#include "skin/WinSubClassTabs.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/windowprocs.h"
#include "platform/win/commctrl.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"
#include "skin/WinSubClassRange.h"

namespace {

// The width of a rectangle; it is negative when the edges are reversed, and StripOf clamps such
// sizes before making a bitmap.
int RectWidth(const TRect& r) { return r.right - r.left; }
int RectHeight(const TRect& r) { return r.bottom - r.top; }

// An element counts as present only when it exists, has a bitmap and that bitmap is not empty;
// painters and SkinHasElement test this before using an element.
bool HasImage(const TDataSkinObject* element) {
    return element && element->Bitmap && !element->Bitmap->Empty();
}

// The copy is made 24-bit, and the flipping or turning done later acts on this copy, not on the
// skin's own bitmap.
std::unique_ptr<TBitmap> Copy24(TBitmap* source) {
    auto copy = std::make_unique<TBitmap>();
    CopyBitmapInto(source, copy.get());
    copy->SetPixelFormat(pf24bit);
    return copy;
}

// An off-screen 32-bit bitmap for one paint; negative sizes become 0, so a rectangle of width -3
// gives a strip 0 pixels wide.
std::unique_ptr<TBitmap> StripOf(int width, int height) {
    auto strip = std::make_unique<TBitmap>();
    strip->SetPixelFormat(pf32bit);
    strip->SetSize(std::max(width, 0), std::max(height, 0));
    return strip;
}

// Text is measured and drawn with the wrapped control's font when there is a control; otherwise
// with whatever the window answers to WM_GETFONT, which is a null handle when it uses the system
// font.
HFONT WindowFont(TSkinControl* painter) {
    if (painter->Control) return painter->Control->Font()->Handle();
    return HFONT(SendMessage(painter->Handle, WM_GETFONT, 0, 0));
}

// The scroller a tab control or page control keeps among its child windows.
HWND ScrollerChild(HWND window) {
    // Walks the direct children from the top of the z-order and returns the first whose class
    // name, lowered, is the up-down control's; 0 when there is none.
    for (HWND child = GetTopWindow(window); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The buffer is zeroed and one byte larger than the size passed, so the name always ends
        // in a zero.
        char name[101] = {};
        GetClassName(child, name, 100);
        if (LowerCase(AnsiString(name)) == "msctls_updown32") return child;
    }
    return 0;
}

// The display area of a tab control's rectangle, grown by 4 pixels.
TRect DisplayArea(HWND window, const TRect& rect) {
    // TCM_ADJUSTRECT with FALSE turns the window rectangle into the display area under the tabs;
    // growing it by 4 per side takes in the pane's border, so a returned (4, 26, 196, 146) becomes
    // (0, 22, 200, 150).
    TRect b = rect;
    SendMessage(window, TCM_ADJUSTRECT, FALSE, LPARAM(&b));
    InflateRect(&b, 4, 4);
    return b;
}

}  // namespace

WideString TabItemText(HWND window, int index, bool unicode, int* image) {
    // The wide or narrow item message is used to match the window; text stops at the 80-character
    // buffer (79 characters and the zero), and the tab's image index goes to image when image is
    // given.
    if (unicode) {
        WCHAR buffer[80] = {};
        TCITEMW item;
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = buffer;
        item.cchTextMax = 80;
        SendMessage(window, TCM_GETITEMW, WPARAM(index), LPARAM(&item));
        if (image) *image = item.iImage;
        return SkinWideCopy(buffer, -1);
    }
    char buffer[80] = {};
    TCITEMA item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = buffer;
    item.cchTextMax = 80;
    SendMessage(window, TCM_GETITEMA, WPARAM(index), LPARAM(&item));
    if (image) *image = item.iImage;
    return SkinAnsiToWide(AnsiString(buffer));
}

void DrawIconCaption(TSkinControl* painter, HDC dc, const TRect& rect, HANDLE images, int imageIndex,
                     const WideString& text, int alignment, UINT extraFlags) {
    int cx = 0, cy = 0;
    // An icon is drawn only with an image list, an index other than -1, a size the list reports,
    // and a width under the rectangle's; when it is too wide cx is zeroed, so neither drawing nor
    // spacing reserves it.
    const bool listed = images && imageIndex != -1 && ImageList_GetIconSize(images, &cx, &cy);
    const bool icon = listed && cx < RectWidth(rect);
    if (!icon) cx = 0;
    TRect t = rect;
    if (listed) t.right += cx + 2;
    // With no text the measured width is 0; otherwise DT_CALCRECT only measures, leaving t the
    // size of the text.
    if (text.empty())
        t.right = t.left;
    else
        SkinDrawText(dc, text, &t, DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_END_ELLIPSIS | extraFlags);
    // Left edge of the icon-and-text group: 3 for alignment 0, centred for 1, 2 from the right
    // otherwise; a 100-pixel cell with a 16-pixel icon and 40-pixel centred text gives (100 - 16 -
    // 40) / 2 = 22.
    int x = alignment == 0 ? 3 : alignment == 1 ? (RectWidth(rect) - cx - RectWidth(t)) / 2 : RectWidth(rect) - cx - RectWidth(t) - 2;
    // Offsets under 2, including negative ones when the group is wider than the cell, become 1, so
    // drawing starts inside the left edge.
    if (x < 2) x = 1;
    if (icon) ImageList_Draw(images, imageIndex, dc, rect.left + x, rect.top + (RectHeight(rect) - cx) / 2, ILD_TRANSPARENT);
    if (text.empty()) return;
    // The text box is set after the icon, cut at the cell's right edge and centred vertically on
    // its measured height.
    const int textWidth = RectWidth(t), textHeight = RectHeight(t);
    t.left = rect.left + x + cx;
    t.right = std::min(t.left + textWidth, rect.right);
    t.left = std::max(t.left, rect.left);
    t.top = rect.top + (RectHeight(rect) - textHeight) / 2;
    t.bottom = t.top + textHeight;
    SetBkMode(dc, TRANSPARENT);
    // A disabled painter draws its caption in the button-shadow colour, over the colour the caller
    // set.
    if (!painter->Enabled) SetTextColor(dc, ColorToRGB(clBtnShadow));
    SkinDrawText(dc, text, &t, AddRtlFlag(painter, DT_EXPANDTABS | DT_END_ELLIPSIS | extraFlags));
}

// ---- tab sets ----

void TSkinTab31::PrepareImage() {
    // Keeps a flipped 24-bit copy of the "Tabs" image, or none when the skin lacks it; PaintSkin
    // draws nothing without this copy.
    TabImage.reset();
    if (!HasImage(SkinData->Tabs())) return;
    TabImage = Copy24(SkinData->Tabs()->Bitmap.get());
    FlipBitmap(TabImage.get());
}

void TSkinTab31::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool) {
    // Attaches once, and only when the owner is a windowed control, which becomes the control
    // painted.
    auto* control = dynamic_cast<TWinControl*>(Owner());
    if (Attached || !control) return;
    Control = control;
    AttachWindow(control->Handle(), skinData, canvas, form);
    PrepareImage();
    // The owner's first component, if windowed, is taken as the scroller; an up-down painter,
    // marked horizontal, is laid on it only when its handle already exists.
    Scroller = control->ComponentCount() > 0 ? dynamic_cast<TWinControl*>(control->Components(0)) : nullptr;
    if (Scroller && Scroller->HandleAllocated()) {
        UpDown = new TSkinUpDown(control);
        UpDown->Horizontal = 1;
        UpDown->AttachWindow(Scroller->Handle(), SkinData, SharedCanvas, SkinForm);
    }
}

bool TSkinTab31::HandleMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        PaintOnWMPaint(this, message);
        return true;
    case WM_ERASEBKGND:
        // Erasing reports 1 without filling, since PaintSkin covers the whole area with its own
        // bitmap.
        message.Result = 1;
        return false;
    default:
        return TSkinControl::HandleMessage(message);
    }
}

bool TSkinTab31::SkinHasElement() const { return HasImage(SkinData->Tabs()); }

void TSkinTab31::SkinChanged() {
    TSkinControl::SkinChanged();
    PrepareImage();
}

void TSkinTab31::PaintSkin(HDC dc, const TRect& rect) {
    TDataSkinBorder* tabs = SkinData->Tabs();
    // Nothing is drawn without the image, its prepared copy or a wrapped control, since the tabs
    // are read from the control's properties.
    if (!HasImage(tabs) || !TabImage || !Control) return;
    auto bitmap = StripOf(RectWidth(rect), RectHeight(rect));
    TCanvas* canvas = bitmap->Canvas();
    HDC bdc = canvas->Handle();
    // The strip is first filled with the face colour so gaps between and after the tabs match the
    // skin.
    FillSolid(bdc, TRect{0, 0, RectWidth(rect), RectHeight(rect)}, FaceColour());
    if (auto* custom = dynamic_cast<TCustomControl*>(Control)) canvas->SetFont(custom->Canvas()->Font());
    // Tabs, TabIndex, StartMargin, EndMargin and FirstIndex are read by name; a control without a
    // Tabs property leaves items null and the loop draws nothing.
    auto* items = static_cast<TStrings*>(GetObjectPropByName(Control, "Tabs", TStrings::StaticClass()));
    const int selected = GetIntPropByName(Control, "TabIndex");
    const bool scrolling = Scroller && Scroller->Visible();
    int x = std::max(GetIntPropByName(Control, "StartMargin"), 0);
    // room is the x where tabs must end: the right edge less the end margin, a negative margin
    // counting as 0.
    const int room = rect.right - std::max(GetIntPropByName(Control, "EndMargin"), 0);
    SelectObject(bdc, canvas->Font()->Handle());
    for (int i = std::max(GetIntPropByName(Control, "FirstIndex"), 0); items && i < items->Count(); ++i) {
        const WideString text = SkinAnsiToWide(items->Strings(i));
        SIZE extent{};
        GetTextExtentPoint32W(bdc, text.c_str(), int(text.size()), &extent);
        const int w = extent.cx;
        // A tab too wide for what is left is skipped; a narrower one after it may fit.
        if (room < x + w + (scrolling ? 21 : 9)) continue;
        // Each cell is its text width plus 9 and the full height; x then moves by the same amount,
        // so drawn tabs abut.
        const TRect place{x, 0, x + w + 9, RectHeight(rect)};
        // Frame 2 of the image is the selected tab and frame 1 any other; the frame count given is
        // at least 1.
        const int frame = i == selected ? 2 : 1;
        DrawSkinCell(bdc, place, TabImage.get(), tabs->Margins(), frame, std::max<int>(tabs->Frame, 1),
                     tabs->Trans == 1, tabs->Tile != 0, false);
        canvas->Font()->SetColor(frame == 1 ? tabs->NormalColour2 : tabs->MouseOverColour2);
        DrawCaption(this, canvas, place, text, true, DT_CENTER);
        x += w + 9;
    }
    // The finished strip reaches the window in one copy, so the window only ever receives the
    // complete picture.
    BitBlt(dc, rect.left, rect.top, RectWidth(rect), RectHeight(rect), bdc, 0, 0, SRCCOPY);
}

// ---- other libraries' page controls ----

void TSkinBavPage::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    // A second attach does nothing; the tab backgrounds are built just after the base attach, so
    // they use the skin just set.
    if (Attached) return;
    TSkinControl::AttachControl(form, skinData, canvas, swapColor);
    ApplyTabBackgrounds();
    Attached = true;
    PainterState = kPainterAttached;
}

void TSkinBavPage::ApplyTabBackgrounds() {
    TDataSkinBorder* tabs = SkinData->Tabs();
    // Only painters of the background kind, with a "Tabs" image and a control, fill the bitmaps.
    if (Kind != kTabBackgrounds || !HasImage(tabs) || !Control) return;
    // Frame 1 goes into TabBackGround and frame 2 into TabBackGroundActive, each built as a 100x21
    // cell; a control lacking one of these properties just skips it.
    for (const auto& [frame, name] : {std::pair{1, "TabBackGround"}, std::pair{2, "TabBackGroundActive"}}) {
        auto* target = static_cast<TBitmap*>(GetObjectPropByName(Control, name, TBitmap::StaticClass()));
        if (!target) continue;
        const auto cell = BuildSkinCell(TRect{0, 0, 100, 21}, tabs->Bitmap.get(), tabs->Margins(), frame,
                                        std::max<int>(tabs->Frame, 1), tabs->Tile != 0, false);
        target->Assign(cell.get());
    }
}

void TSkinBavPage::SkinChanged() {
    TSkinControl::SkinChanged();
    ApplyTabBackgrounds();
}

void TSkinBavPage::RestoreColor() {
    // Both background bitmaps are emptied by assigning null to them.
    TSkinControl::RestoreColor();
    if (!Control) return;
    for (const char* name : {"TabBackGround", "TabBackGroundActive"})
        if (auto* target = static_cast<TBitmap*>(GetObjectPropByName(Control, name, TBitmap::StaticClass())))
            target->Assign(nullptr);
}

void TSkinBavPage::PaintSkin(HDC, const TRect&) {
    // The scroller is looked for at each paint, so one created after attaching is still skinned;
    // once UpDown is set, later paints return at once.
    const HWND scroller = ScrollerChild(Handle);
    if (UpDown || !scroller) return;
    // The up-down painter is owned by the control when there is one, else by this painter.
    UpDown = new TSkinUpDown(Control ? static_cast<TComponent*>(Control) : this);
    UpDown->AttachWindow(scroller, SkinData, SharedCanvas, SkinForm);
}

// ---- tab controls ----

void TSkinTab::PrepareImages() {
    // TCS_VERTICAL with TCS_BOTTOM puts the tabs on the right, TCS_BOTTOM alone at the bottom,
    // TCS_VERTICAL alone on the left, otherwise on top; Position then drives the turning here and
    // the strip layout in PaintSkin.
    const LONG style = GetWindowLong(Handle, GWL_STYLE);
    if ((style & TCS_VERTICAL) && (style & TCS_BOTTOM))
        Position = kRight;
    else if (style & TCS_BOTTOM)
        Position = kBottom;
    else if (style & TCS_VERTICAL)
        Position = kLeft;
    else
        Position = kTop;
    TDataSkinBorder* tabs = SkinData->Tabs();
    TabImage.reset();
    PaneImage.reset();
    if (!HasImage(tabs)) return;
    TabImage = Copy24(tabs->Bitmap.get());
    // The pane image is the "Tabs" element's second bitmap for Style 0 or the "Tab.Pane" image for
    // Style 1; any other style leaves none, and PaintBody then draws nothing.
    if (tabs->Style == 0 && tabs->Bitmap2 && !tabs->Bitmap2->Empty())
        PaneImage = Copy24(tabs->Bitmap2.get());
    else if (tabs->Style == 1 && HasImage(SkinData->TabPane()))
        PaneImage = Copy24(SkinData->TabPane()->Bitmap.get());
    // Images are drawn for top tabs: bottom tabs flip both, while side tabs turn only the pane, as
    // the tab strip is drawn unturned and turned in PaintSkin.
    if (Position == kBottom) {
        FlipBitmap(TabImage.get());
        if (PaneImage) FlipBitmap(PaneImage.get());
    } else if (PaneImage && Position == kLeft) {
        RotateBitmapLeft(PaneImage.get());
    } else if (PaneImage && Position == kRight) {
        RotateBitmapRight(PaneImage.get());
    }
}

HWND TSkinTab::Scroller() const { return ScrollerChild(Handle); }

void TSkinTab::PrepareScroller() {
    HWND scroller = Scroller();
    // Attaches at most one up-down painter, and none while there is no scroller child.
    if (!scroller || UpDown) return;
    UpDown = new TSkinUpDown(Control ? static_cast<TComponent*>(Control) : this);
    UpDown->AttachWindow(scroller, SkinData, SharedCanvas, SkinForm);
}

void TSkinTab::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    TSkinControl::AttachControl(form, skinData, canvas, swapColor);
    if (!Control) return;
    Enabled = !(GetWindowLong(Handle, GWL_STYLE) & WS_DISABLED);
    const AnsiString tabPosition = LowerCase(GetEnumPropByName(Control, "TabPosition"));
    // Close boxes are drawn only for a page control tagged kCloseBoxTag whose TabPosition is top
    // or could not be read.
    CloseBoxes = Control->Tag() == kCloseBoxTag && dynamic_cast<TPageControl*>(Control) &&
                 (tabPosition.empty() || tabPosition == "tptop");
    PrepareImages();
    PrepareScroller();
    Active = true;
    // Unicode picks the wide or narrow item message in TabItemText.
    Unicode = IsWindowUnicode(Handle);
}

void TSkinTab::AttachWindow(HWND window, TSkinData* skinData, TCanvas* canvas, TWinSkinForm* form) {
    TSkinControl::AttachWindow(window, skinData, canvas, form);
    // For a bare window, focus, enabled state and text are read from the window itself.
    Focused = GetFocus() == window;
    Enabled = !(GetWindowLong(window, GWL_STYLE) & WS_DISABLED);
    Caption = GetWindowTextWide(window);
    PrepareImages();
    PrepareScroller();
    Active = true;
    Unicode = IsWindowUnicode(window);
}

bool TSkinTab::SkinHasElement() const { return HasImage(SkinData->Tabs()); }

void TSkinTab::SkinChanged() {
    // The images are rebuilt before the base reacts to the change, so any repaint it causes uses
    // the new skin.
    PrepareImages();
    TSkinControl::SkinChanged();
}

bool TSkinTab::HandleMessage(TMessage& message) {
    if (message.Msg == WM_PAINT) {
        PaintOnWMPaint(this, message);
        return false;
    }
    // A left press inside one of the close boxes recorded at the last paint closes that tab; any
    // other press goes to the base handler.
    if (message.Msg == WM_LBUTTONDOWN && CloseBoxes) {
        // The coordinates are the signed 16-bit halves of LParam, so a point left of or above the
        // client area comes out negative.
        const POINT p{std::int16_t(LOWORD(message.LParam)), std::int16_t(HIWORD(message.LParam))};
        bool hit = false;
        for (std::size_t i = 0; i < CloseRects.size(); ++i) {
            if (!PtInRect(&CloseRects[i], p)) continue;
            hit = true;
            CloseTab(int(i));
            break;
        }
        if (hit) {
            message.Result = 0;
            return false;
        }
    }
    return TSkinControl::HandleMessage(message);
}

// The tab index counts the pages whose tab is shown; the page freed is the
// one shown on that tab.
void TSkinTab::CloseTab(int index) {
    // The form window is asked first with WM_SKINTABCLOSE; any non-zero answer stops here and no
    // page is freed.
    const LRESULT answer = SkinForm ? SendMessage(SkinForm->Window, WM_SKINTABCLOSE, WPARAM(Handle), index) : 0;
    if (answer != 0) return;
    auto* pages = dynamic_cast<TPageControl*>(Control);
    if (!pages) return;
    for (int i = 0; i < pages->PageCount(); ++i) {
        TTabSheet* page = pages->Pages(i);
        if (page->TabIndex() == index) {
            // A control on the page may run a loop the click came through
            // (its handler pumping messages): the tab goes at once, the
            // page once that handler returned.
            if (HandlerRunsWithin(page)) page->SetTabVisible(false);
            FreeWhenNoHandlerRuns(
                static_cast<const TControl*>(page), [page] { return HandlerRunsWithin(page); }, [page] { delete page; });
            return;
        }
    }
}

void TSkinTab::PaintSkin(HDC dc, const TRect& rect) {
    // The pane is moved 1 pixel away from the tabs; the strip computed below ends exactly where it
    // starts.
    TRect body = DisplayArea(Handle, rect);
    switch (Position) {
    case kBottom: body.bottom -= 1; break;
    case kLeft: body.left += 1; break;
    case kRight: body.right -= 1; break;
    default: body.top += 1; break;
    }
    const int count = int(SendMessage(Handle, TCM_GETITEMCOUNT, 0, 0));
    const int focus = int(SendMessage(Handle, TCM_GETCURFOCUS, 0, 0));
    const HANDLE images = HANDLE(SendMessage(Handle, TCM_GETIMAGELIST, 0, 0));
    // One close rectangle per tab, emptied each paint; a tab whose rectangle can't be read keeps
    // an empty one that no press lands in.
    CloseRects.assign(std::size_t(std::max(count, 0)), TRect{});
    TDataSkinBorder* tabs = SkinData->Tabs();
    if (HasImage(tabs) && TabImage) {
        TRect strip;
        switch (Position) {
        case kBottom: strip = TRect{rect.left, body.bottom, rect.right, rect.bottom}; break;
        case kLeft: strip = TRect{rect.left, rect.top, body.left, rect.bottom}; break;
        case kRight: strip = TRect{body.right, rect.top, rect.right, rect.bottom}; break;
        default: strip = TRect{rect.left, rect.top, rect.right, body.top}; break;
        }
        // Side strips are drawn lying flat, length along the tabs, then turned: a left strip 30
        // wide and 200 tall is drawn 200x30.
        const bool turned = Position == kLeft || Position == kRight;
        const int length = turned ? RectHeight(strip) : RectWidth(strip);
        StripBitmap = StripOf(length, turned ? RectWidth(strip) : RectHeight(strip));
        HDC sdc = StripBitmap->Canvas()->Handle();
        FillParentColor(sdc, TRect{0, 0, StripBitmap->Width(), StripBitmap->Height()});
        const HGDIOBJ savedFont = SelectObject(sdc, WindowFont(this));
        for (int i = 0; i < count; ++i) {
            TRect r;
            // Tabs for which the control gives no rectangle are skipped.
            if (!SendMessage(Handle, TCM_GETITEMRECT, WPARAM(i), LPARAM(&r))) continue;
            int image = -1;
            const WideString text = TabItemText(Handle, i, Unicode, &image);
            // Item rectangles move from client into strip coordinates: bottom tabs up by the
            // pane's bottom plus one, top tabs down one to meet the moved pane, left tabs with x
            // and y swapped and mirrored along the length so they land right once turned left.
            switch (Position) {
            case kBottom: OffsetRect(&r, 0, -(body.bottom + 1)); break;
            case kLeft: r = TRect{length - r.bottom, r.left, length - r.top, r.right}; break;
            case kRight: r = TRect{r.top - 1, rect.right - r.right, r.bottom - 1, rect.right - r.left}; break;
            default: OffsetRect(&r, 0, 1); break;
            }
            // The focused tab uses frame 2 and the mouse-over text colour; every other tab frame 1
            // and the normal colour.
            const int frame = i == focus ? 2 : 1;
            DrawSkinCell(sdc, r, TabImage.get(), tabs->Margins(), frame, tabs->Frame, tabs->Trans == 1,
                         tabs->Tile != 0, false);
            if (CloseBoxes) {
                // A 6x6 box starting 2 pixels in from the tab's top-right corner; the null brush
                // keeps the tab image showing inside it.
                const TRect box{r.right - 8, r.top + 2, r.right - 2, r.top + 8};
                const HGDIOBJ savedBrush = SelectObject(sdc, GetStockObject(NULL_BRUSH));
                Rectangle(sdc, box.left, box.top, box.right, box.bottom);
                SelectObject(sdc, savedBrush);
                MoveToEx(sdc, box.left, box.top, nullptr);
                LineTo(sdc, box.right, box.bottom);
                // The second diagonal is one pixel to the left because LineTo leaves out its end
                // point, so the cross stays symmetric.
                MoveToEx(sdc, box.right - 1, box.top, nullptr);
                LineTo(sdc, box.left - 1, box.bottom);
                // Kept in the control's client coordinates, where the click arrives.
                TRect client = box;
                // The strip's top-left offset alone maps the box back, which holds for an unturned
                // strip.
                OffsetRect(&client, strip.left, strip.top);
                CloseRects[std::size_t(i)] = client;
            }
            SetTextColor(sdc, ColorToRGB(frame == 1 ? tabs->NormalColour2 : tabs->MouseOverColour2));
            DrawIconCaption(this, sdc, r, images, image, text, 1, DT_SINGLELINE);
        }
        SelectObject(sdc, savedFont);
        if (Position == kLeft) RotateBitmapLeft(StripBitmap.get());
        if (Position == kRight) RotateBitmapRight(StripBitmap.get());
        // Turning makes a new image: the strip's DC is asked for again.
        sdc = StripBitmap->Canvas()->Handle();
        // The visible scroller is clipped out so the strip doesn't cover the up-down control; its
        // screen rectangle is moved by WindowRect's origin into the DC's coordinates, and the DC's
        // state is restored after the copy.
        const int saved = SaveDC(dc);
        HWND scroller = Scroller();
        if (scroller && (GetWindowLong(scroller, GWL_STYLE) & WS_VISIBLE)) {
            RECT s;
            GetWindowRect(scroller, &s);
            OffsetRect(&s, -WindowRect.left, -WindowRect.top);
            ExcludeClipRect(dc, s.left, s.top, s.right, s.bottom);
        }
        BitBlt(dc, strip.left, strip.top, RectWidth(strip), RectHeight(strip), sdc, 0, 0, SRCCOPY);
        RestoreDC(dc, saved);
    }
    // The pane is drawn even when there is no tab image.
    PaintBody(dc, body);
    // In mode 2 the control's graphic children are painted onto the same DC afterwards.
    if (Control && Mode == 2) Control->PaintControls(dc, nullptr);
}

void TSkinTab::PaintBody(HDC dc, const TRect& body) {
    // Without a pane image the control's own pane stays.
    if (!PaneImage || PaneImage->Empty()) return;
    TDataSkinBorder* tabs = SkinData->Tabs();
    // Any style other than 0 here is Style 1, drawn with the "Tab.Pane" element's margins and
    // tiling.
    if (tabs->Style != 0) {
        TDataSkinObject* pane = SkinData->TabPane();
        if (!pane) return;
        DrawSkinCell(dc, body, PaneImage.get(), pane->Margins(), 1, 1, false, pane->Tile != 0, false);
        return;
    }
    try {
        // Style 0 uses fixed margins of 4, 5, 4 and 4 and no tiling.
        DrawSkinCell(dc, body, PaneImage.get(), TRect{4, 5, 4, 4}, 1, 1, false, false, false);
    } catch (const std::exception&) {
        // The body stays as the control drew it.
    }
}

// ---- tab controls in button style ----

bool TSkinTabBtn::HandleMessage(TMessage& message) {
    if (message.Msg == WM_PAINT) {
        PaintOnWMPaint(this, message);
        return false;
    }
    return TSkinControl::HandleMessage(message);
}

// Requires both the "Tabs" and "Buttons" images, though PaintSkin draws only from the buttons.
bool TSkinTabBtn::SkinHasElement() const { return HasImage(SkinData->Tabs()) && HasImage(SkinData->Buttons()); }

void TSkinTabBtn::PaintSkin(HDC dc, const TRect& rect) {
    TDataSkinButton* buttons = SkinData->Buttons();
    if (!HasImage(buttons)) return;
    // Enabled is refreshed at every paint, from the control or from the window style.
    Enabled = Control ? Control->Enabled() : !(GetWindowLong(Handle, GWL_STYLE) & WS_DISABLED);
    // The strip is always the band above the pane, which is moved down 1 pixel.
    TRect body = DisplayArea(Handle, rect);
    body.top += 1;
    const TRect strip{rect.left, rect.top, rect.right, body.top};
    auto bitmap = StripOf(RectWidth(strip), RectHeight(strip));
    HDC sdc = bitmap->Canvas()->Handle();
    FillSkinColor(sdc, TRect{0, 0, bitmap->Width(), bitmap->Height()});
    const HGDIOBJ savedFont = SelectObject(sdc, WindowFont(this));
    const int count = int(SendMessage(Handle, TCM_GETITEMCOUNT, 0, 0));
    const int focus = int(SendMessage(Handle, TCM_GETCURFOCUS, 0, 0));
    const HANDLE images = HANDLE(SendMessage(Handle, TCM_GETIMAGELIST, 0, 0));
    for (int i = 0; i < count; ++i) {
        TRect r;
        if (!SendMessage(Handle, TCM_GETITEMRECT, WPARAM(i), LPARAM(&r))) continue;
        int image = -1;
        const WideString text = TabItemText(Handle, i, UnicodeWindow, &image);
        OffsetRect(&r, 0, 1);
        const int frame = i == focus ? 2 : 1;
        DrawElement(this, sdc, r, buttons, frame, buttons->Frame);
        // Captions are black unless the skin gives a normal colour for frame 1 or a pressed colour
        // for frame 2.
        COLORREF colour = RGB(0, 0, 0);
        if (frame == 1 && buttons->NormalColour2Given) colour = ColorToRGB(buttons->NormalColour2);
        if (frame == 2 && buttons->PressedColour2Given) colour = ColorToRGB(buttons->PressedColour2);
        SetTextColor(sdc, colour);
        DrawIconCaption(this, sdc, r, images, image, text, 1, DT_SINGLELINE);
    }
    SelectObject(sdc, savedFont);
    // Only the strip is copied; the pane is left as the control drew it.
    BitBlt(dc, strip.left, strip.top, RectWidth(strip), RectHeight(strip), sdc, 0, 0, SRCCOPY);
}

// ---- tab sheets ----

bool TSkinTabSheet::SkinHasElement() const { return HasImage(SkinData->Tabs()); }

bool TSkinTabSheet::HandleMessage(TMessage& message) {
    // The base handler runs first; painting and erasing are taken over only when it returns true
    // and Mode is 0, and any other message then returns true.
    const bool passed = TSkinControl::HandleMessage(message);
    if (!passed || Mode != 0) return passed;
    switch (message.Msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintOnWMPaint(this, message);
        return false;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(Handle, &client);
        // Erasing fills the client area with the skin's face brush and reports 1 for the erase.
        FillRect(HDC(message.WParam), &client, SkinData->FaceBrush());
        message.Result = 1;
        return false;
    }
    default:
        return true;
    }
}

void TSkinTabSheet::PaintSkin(HDC dc, const TRect& rect) {
    // The sheet is filled with the skin colour and the control's graphic children are drawn over
    // it.
    FillSkinColor(dc, rect);
    if (Control) Control->PaintControls(dc, nullptr);
}

// ---- headers ----

void TSkinHeader::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    TSkinControl::AttachControl(form, skinData, canvas, swapColor);
    // No header item is hot right after attaching.
    HotItem = -1;
}

void TSkinHeader::AttachWindow(HWND window, TSkinData* skinData, TCanvas* canvas, TWinSkinForm* form) {
    TSkinControl::AttachWindow(window, skinData, canvas, form);
    HotItem = -1;
}

bool TSkinHeader::HandleMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        PaintOnWMPaint(this, message);
        return false;
    case WM_ERASEBKGND:
        // Without a "Headerbar" image erasing goes to the base handler; with one it reports 1
        // without filling, as PaintSkin covers the whole area.
        if (!HasImage(SkinData->Headerbar())) return true;
        message.Result = 1;
        return false;
    default:
        return TSkinControl::HandleMessage(message);
    }
}

void TSkinHeader::AfterMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEMOVE: {
        const POINT p{std::int16_t(LOWORD(message.LParam)), std::int16_t(HIWORD(message.LParam))};
        // Entering another item's rectangle makes it hot and repaints; a point in no rectangle
        // keeps the last hot item, and leave tracking is asked for on each move so WM_MOUSELEAVE
        // clears it.
        for (std::size_t i = 0; i < ItemRects.size(); ++i)
            if (PtInRect(&ItemRects[i], p) && int(i) != HotItem) {
                HotItem = int(i);
                Redraw();
            }
        SkinTrackMouseLeave(Handle);
        break;
    }
    case WM_MOUSELEAVE:
        HotItem = -1;
        Redraw();
        break;
    default:
        TSkinControl::AfterMessage(message);
        break;
    }
}

void TSkinHeader::PaintSkin(HDC dc, const TRect& rect) {
    TDataSkinObject* bar = SkinData->Headerbar();
    if (!HasImage(bar)) return;
    auto bitmap = StripOf(RectWidth(rect), RectHeight(rect));
    HDC bdc = bitmap->Canvas()->Handle();
    const HGDIOBJ savedFont = SelectObject(bdc, WindowFont(this));
    SetBkMode(bdc, TRANSPARENT);
    // Enabled is forced true, so header captions are never drawn in the disabled colour.
    Enabled = true;
    const HANDLE images = HANDLE(SendMessage(Handle, HDM_GETIMAGELIST, 0, 0));
    const int count = int(SendMessage(Handle, HDM_GETITEMCOUNT, 0, 0));
    // Item rectangles are rebuilt each paint for hit testing and narrowed 3 pixels per side, so
    // points within 3 pixels of an item's edge don't make it hot.
    ItemRects.assign(std::size_t(std::max(count, 0)), TRect{});
    int rightmost = rect.left;
    for (int i = 0; i < count; ++i) {
        TRect r;
        if (!SendMessage(Handle, HDM_GETITEMRECT, WPARAM(i), LPARAM(&r))) continue;
        PaintItem(bdc, i, r, images);
        // rightmost tracks the items' right end; the space beyond the last item is filled with
        // frame 1 of the bar.
        rightmost = std::max(rightmost, int(r.right));
        InflateRect(&r, -3, 0);
        ItemRects[std::size_t(i)] = r;
    }
    if (rightmost < rect.right)
        DrawSkinCell(bdc, TRect{rightmost, rect.top, rect.right, rect.bottom}, bar->Bitmap.get(), bar->Margins(), 1,
                     bar->Frame, false, bar->Tile != 0, false);
    SelectObject(bdc, savedFont);
    BitBlt(dc, rect.left, rect.top, RectWidth(rect), RectHeight(rect), bdc, 0, 0, SRCCOPY);
}

void TSkinHeader::PaintItem(HDC dc, int index, const TRect& rect, HANDLE images) {
    TDataSkinObject* bar = SkinData->Headerbar();
    // The text is read with the wide message whatever the window's character set, up to 200
    // characters.
    WCHAR buffer[201] = {};
    HDITEMW item;
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.pszText = buffer;
    item.cchTextMax = 201;
    SendMessage(Handle, HDM_GETITEMW, WPARAM(index), LPARAM(&item));
    auto cell = StripOf(RectWidth(rect), RectHeight(rect));
    HDC cdc = cell->Canvas()->Handle();
    // The hot item uses frame 2 of the bar, the others frame 1.
    DrawSkinCell(cdc, TRect{0, 0, RectWidth(rect), RectHeight(rect)}, bar->Bitmap.get(), bar->Margins(),
                 index == HotItem ? 2 : 1, bar->Frame, false, bar->Tile != 0, false);
    const WideString text = SkinWideCopy(buffer, -1);
    if (!text.empty()) {
        // An image index is passed only when the format marks an image or owner drawing; otherwise
        // -1 keeps DrawIconCaption from drawing one.
        const int imageIndex = (item.fmt & (HDF_IMAGE | HDF_OWNERDRAW)) ? item.iImage : -1;
        // HDF_RIGHT maps to alignment 2, HDF_CENTER to 1, anything else to 0, the left.
        const int alignment = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? 2 : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? 1 : 0;
        // The cell takes the font that PaintSkin selected into the strip's DC.
        SelectObject(cdc, GetCurrentObject(dc, OBJ_FONT));
        SetBkMode(cdc, TRANSPARENT);
        // Text uses skin colour 0 when the skin gives it, else black.
        SetTextColor(cdc, SkinData->ColourGiven(0) ? ColorToRGB(SkinData->Colour(0)) : RGB(0, 0, 0));
        DrawIconCaption(this, cdc, TRect{0, 0, RectWidth(rect), RectHeight(rect)}, images, imageIndex, text, alignment,
                        DT_SINGLELINE);
    }
    // An item with no text still gets its bar cell copied out.
    BitBlt(dc, rect.left, rect.top, RectWidth(rect), RectHeight(rect), cdc, 0, 0, SRCCOPY);
}
