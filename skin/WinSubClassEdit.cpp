// Edit, combo-box and date-time picker painters. The controls always draw
// their own text; the painters draw over the border and the buttons after
// the control has painted.
#include "skin/WinSubClassEdit.h"

#include <cstdint>
#include <utility>

#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/win/userdraw.h"
#include "platform/win/winpaint.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"
#include "skin/WinSubClassRange.h"
#include "skin/WinSubClassScroll.h"

namespace {

// Width and height of a rect are right minus left and bottom minus top, so an empty or inverted
// rect gives zero or a negative size.
int RectWidth(const TRect& r) { return r.right - r.left; }
int RectHeight(const TRect& r) { return r.bottom - r.top; }

// True only when the element exists and its bitmap exists and holds an image; each painter that
// calls this returns without drawing when it is false.
bool HasImage(const TDataSkinObject* element) {
    return element && element->Bitmap && !element->Bitmap->Empty();
}

// The brush is created for one frame and deleted right after FrameRect, so each call leaves no GDI
// object behind.
void FrameSolid(HDC dc, TRect rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The brush currently selected into DC, framing Rect.
void FrameWithCurrentBrush(HDC dc, TRect rect) {
    FrameRect(dc, &rect, HBRUSH(GetCurrentObject(dc, OBJ_BRUSH)));
}

// The shadow colour is read from the skin's button shadow entry and turned into a plain RGB value
// so a solid brush can be made from it.
COLORREF ShadowColour(TSkinControl* painter) {
    return ColorToRGB(painter->SkinData->Colour(TSkinData::kButtonShadowIndex));
}

}  // namespace

// Draws the outer frame in the shadow colour, then rings white frames each one pixel further in;
// with rings 2 on a 0,0,100,20 rect the white frames lie on 1,1,99,19 and 2,2,98,18.
void FrameSkinBorder(TSkinControl* painter, HDC dc, const TRect& rect, int rings) {
    FrameSolid(dc, rect, ShadowColour(painter));
    TRect ring = rect;
    for (int i = 0; i < rings; ++i) {
        InflateRect(&ring, -1, -1);
        FrameSolid(dc, ring, RGB(255, 255, 255));
    }
}

// A client area as wide or as tall as the given rect means the window has no non-client border, so
// the border painters return without framing.
bool HasNoBorder(HWND window, const TRect& rect) {
    RECT client;
    GetClientRect(window, &client);
    return client.right == RectWidth(rect) || client.bottom == RectHeight(rect);
}

// ---- edits ----

void TSkinEdit::AfterMessage(TMessage& message) {
    // Runs after the control has handled the message, so anything drawn here lands on top of what
    // the control painted.
    switch (message.Msg) {
    case WM_PAINT:
        PaintWindow(HDC(message.WParam));
        break;
    case WM_PRINTCLIENT: {
        HDC dc = HDC(message.WParam);
        // A print request without a DC gets the whole-window DC, and only that DC is released
        // below; a DC passed in belongs to the sender.
        const bool own = !dc;
        if (own) dc = GetWindowDC(Handle);
        // Catching here means the window DC taken above is still released when the border painting
        // throws.
        try {
            PaintPrintBorder(dc);
        } catch (const std::exception&) {
            // The printed client stays without its border.
        }
        if (own) ReleaseDC(Handle, dc);
        break;
    }
    case WM_SKINPAINTCLIENT:
        // Only requests carrying the magic lParam are answered, and the magic value put in Result
        // tells the sender the painter handled it.
        if (message.LParam == kSkinMagic) {
            if (message.WParam) {
                // A nonzero wParam is a DC, and the control's default WM_PAINT handling draws its
                // client into that DC.
                TMessage paint{WM_PAINT, message.WParam, 0, 0};
                CallDefault(paint);
            }
            message.Result = kSkinMagic;
        }
        break;
    default:
        TSkinControl::AfterMessage(message);
        break;
    }
}

// Walks the edit's children in z-order and takes the first whose lowercased class name is the
// up-down class or contains "spin" or "updown"; only that one child gets a painter.
void TSkinEdit::FindSpinButton() {
    for (HWND child = GetTopWindow(Handle); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The buffer is one longer than the 100 characters GetClassName may write and starts
        // zeroed, so the name is always terminated.
        char name[101] = {};
        GetClassName(child, name, 100);
        const AnsiString lower = LowerCase(AnsiString(name));
        if (lower != "msctls_updown32" && lower.find("spin") == AnsiString::npos &&
            lower.find("updown") == AnsiString::npos)
            continue;
        // The up-down painter is owned by the wrapped control when there is one, else by this
        // painter, and is freed along with that owner.
        TComponent* owner = Control ? static_cast<TComponent*>(Control) : this;
        UpDown = new TSkinUpDown(owner);
        UpDown->AttachWindow(child, SkinData, SharedCanvas, SkinForm);
        UpDown->Embedded = true;
        return;
    }
}

void TSkinEdit::PaintSkin(HDC dc, const TRect& rect) {
    // The search runs at paint time and only while no up-down painter exists, so it repeats on
    // each paint until a spin child is found.
    if (SkinData->SkinControls().Contains(xcSpin) && !UpDown) FindSpinButton();
    if (HasNoBorder(Handle, rect)) return;
    FrameSkinBorder(this, dc, rect, 2);
}

// Works in window coordinates: the rect starts at 0,0 with the window's size, and WindowRect is
// refreshed with the screen rect on the way.
void TSkinEdit::PaintPrintBorder(HDC dc) {
    RECT window, client;
    GetWindowRect(Handle, &window);
    GetClientRect(Handle, &client);
    WindowRect = window;
    const TRect rect{0, 0, window.right - window.left, window.bottom - window.top};
    // There must be room for a two-pixel border on both axes; a 120x24 window with a 118x22 client
    // fails the width test (118 + 2 >= 120) and stays unframed.
    if (client.right + 2 >= RectWidth(rect) || client.bottom + 2 >= RectHeight(rect)) return;
    TRect inner = rect;
    InflateRect(&inner, -1, -1);
    // The inner ring uses whatever brush the DC holds, and the outer ring is drawn last in the
    // shadow colour.
    FrameWithCurrentBrush(dc, inner);
    FrameSolid(dc, rect, ShadowColour(this));
}

// ---- combo boxes ----

// The list painters belong to the combo control, which frees them with
// itself; RestoreColor frees them when the skin lets the combo go first.
TSkinComBox::~TSkinComBox() { UnsubclassEdit(); }

void TSkinComBox::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    // A second attach is ignored, and the list painters are set up only when the base attach found
    // a wrapped control.
    if (Attached) return;
    TSkinControl::AttachControl(form, skinData, canvas, swapColor);
    if (!Control) return;
    Style = GetWindowLong(Handle, GWL_STYLE);
    ListPainter = nullptr;
    COMBOBOXINFO info{};
    if (!(Style & CBS_SIMPLE) || (Style & CBS_DROPDOWN)) {
        // On this branch the list gets a combo scroll-bar painter, owned by the wrapped control,
        // and ListWindow is cleared.
        if (GetComboBoxInfo(Handle, &info) && info.hwndList) {
            ListBarPainter = new TComboxScrollBar(Control);
            ListBarPainter->AttachWindow(info.hwndList, SkinData, SharedCanvas, SkinForm);
        }
        // Only non-Unicode windows get their edit child subclassed.
        if (!UnicodeWindow) SubclassEdit();
        ListWindow = 0;
    } else if (GetComboBoxInfo(Handle, &info) && info.hwndList) {
        // On the other branch the list handle is kept, and it gets a scroll-bar painter only when
        // it is a child window rather than a popup and the parent test holds.
        ListWindow = info.hwndList;
        const LONG listStyle = GetWindowLong(ListWindow, GWL_STYLE);
        if ((listStyle & WS_CHILD) && !(listStyle & WS_POPUP) && GetParent(ListWindow) != HWND(0x10014)) {
            ListPainter = new TSkinScrollbarH(Control);
            ListPainter->AttachWindow(ListWindow, SkinData, SharedCanvas, SkinForm);
        }
    }
}

void TSkinComBox::AttachWindow(HWND window, TSkinData* skinData, TCanvas* canvas, TWinSkinForm* form) {
    if (Attached) return;
    TSkinControl::AttachWindow(window, skinData, canvas, form);
    // An attach by window handle skips the list painters and only subclasses the edit child.
    if (!UnicodeWindow) SubclassEdit();
}

void TSkinComBox::SubclassEdit() {
    // The combo's top child is taken as the edit; with no child, nothing is subclassed.
    EditWindow = GetTopWindow(Handle);
    if (!EditWindow) return;
    // The object instance makes EditWndProc usable as a window procedure; the old procedure is
    // saved so it can run first and be put back later.
    EditInstance = MakeObjectInstance(TWndMethod(this, &TSkinComBox::EditWndProc));
    EditOldProc = WNDPROC(GetWindowLongPtr(EditWindow, GWL_WNDPROC));
    SetWindowLongPtr(EditWindow, GWL_WNDPROC, LONG_PTR(EditInstance));
}

// The old procedure is put back only while the edit still exists, then the instance is freed;
// clearing EditInstance makes the later call from the destructor do nothing after RestoreColor.
void TSkinComBox::UnsubclassEdit() {
    if (!EditInstance) return;
    if (IsWindow(EditWindow)) SetWindowLongPtr(EditWindow, GWL_WNDPROC, LONG_PTR(EditOldProc));
    FreeObjectInstance(EditInstance);
    EditInstance = nullptr;
}

void TSkinComBox::EditWndProc(TMessage& message) {
    // The edit's own procedure runs first and its result is kept, so the skin paints over what the
    // edit just drew.
    message.Result = CallWindowProc(EditOldProc, EditWindow, message.Msg, message.WParam, message.LParam);
    switch (message.Msg) {
    case WM_PAINT:
        // Each time the edit has painted, the whole combo skin is painted again.
        PaintWindow(0);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Clicks in the edit set and clear the same pressed bit as clicks on the combo itself, and
        // each change redraws.
        MouseState |= kDown;
        Redraw();
        break;
    case WM_LBUTTONUP:
        MouseState &= Byte(~kDown);
        Redraw();
        break;
    default:
        break;
    }
}

void TSkinComBox::RestoreColor() {
    UnsubclassEdit();
    // The list's thumb may be held: its drag runs a loop the switch ran from.
    LetGo(std::exchange(ListPainter, nullptr));
    LetGo(std::exchange(ListBarPainter, nullptr));
    TSkinControl::RestoreColor();
}

void TSkinComBox::AfterMessage(TMessage& message) {
    switch (message.Msg) {
    // Focus changes stop here and are not passed to the base handler.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        break;
    case WM_MOUSEMOVE: {
        // Casting to 16-bit signed values keeps positions left of or above the combo negative
        // instead of large.
        const POINT p{std::int16_t(LOWORD(message.LParam)), std::int16_t(HIWORD(message.LParam))};
        const bool disabled = GetWindowLong(Handle, GWL_STYLE) & WS_DISABLED;
        // The hot bit changes, with a redraw, only when the pointer crosses ButtonRect's edge, and
        // never while the combo is disabled.
        if (MouseState & kHot) {
            if (!PtInRect(&ButtonRect, p) && !disabled) {
                MouseState &= Byte(~kHot);
                Redraw();
            }
        } else if (PtInRect(&ButtonRect, p) && !disabled) {
            MouseState |= kHot;
            Redraw();
        }
        break;
    }
    case WM_DRAWITEM:
    case WM_NCPAINT:
        Redraw();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseState |= kDown;
        Redraw();
        break;
    case WM_LBUTTONUP:
        MouseState &= Byte(~kDown);
        Redraw();
        break;
    case CM_MOUSELEAVE:
        if (MouseState & kHot) {
            MouseState &= Byte(~kHot);
            Redraw();
        }
        break;
    case CN_COMMAND:
        // DroppedDown follows the open and close notifications of the list.
        if (HIWORD(message.WParam) == CBN_DROPDOWN)
            DroppedDown = true;
        else if (HIWORD(message.WParam) == CBN_CLOSEUP)
            DroppedDown = false;
        break;
    default:
        TSkinControl::AfterMessage(message);
        break;
    }
}

// Frames by priority: disabled 3, pressed 2, focused or hot 4, else 1; a disabled combo shows 3
// even while pressed.
int TSkinComBox::StateFrame() const {
    if (!Enabled) return 3;
    if (MouseState & kDown) return 2;
    if (Focused || (MouseState & kHot)) return 4;
    return 1;
}

void TSkinComBox::PaintSkin(HDC dc, const TRect& rect) {
    // Nothing is drawn without a button image, or when the system reports the button invisible;
    // ButtonRect is refreshed from the system before that check.
    TDataSkinBorder* button = SkinData->ComboButton();
    if (!HasImage(button)) return;
    Style = GetWindowLong(Handle, GWL_STYLE);
    ExStyle = GetWindowLong(Handle, GWL_EXSTYLE);
    if (GetComboBoxInfo(Handle, &Info)) {
        ButtonRect = Info.rcButton;
        if (Info.stateButton & STATE_SYSTEM_INVISIBLE) return;
    }
    // Focus counts whether it sits on the combo or on its subclassed edit.
    Focused = GetFocus() == Handle || (EditWindow && GetFocus() == EditWindow);
    Enabled = !(Style & WS_DISABLED);
    // Button style 1 goes to the flat painter, Extended to the child-box painter, style 2
    // stretches one skin cell over the whole combo; other styles draw a sunk edge plus a button.
    if (button->Style == 1) return PaintFlat(dc, rect);
    const int frame = StateFrame();
    if (Extended) return PaintExtended(dc, rect, frame);
    const bool left = ExStyle & WS_EX_LEFTSCROLLBAR;
    if (button->Style == 2) {
        TDataSkinObject* box = left ? SkinData->SunkEdge() : button;
        DrawSkinCell(dc, rect, box->Bitmap.get(), box->Margins(), frame, box->Frame, true, box->Tile != 0, false);
        return;
    }
    const int b = GetSystemMetrics(SM_CXHSCROLL);
    // The excluded rect keeps the edge off the text area, leaving a 2-pixel border and a strip b +
    // 4 wide on the button side; SaveDC and RestoreDC undo that clipping afterwards.
    const int saved = SaveDC(dc);
    if (left)
        ExcludeClipRect(dc, rect.left + b + 4, rect.top + 2, rect.right - 2, rect.bottom - 2);
    else
        ExcludeClipRect(dc, rect.left + 2, rect.top + 2, rect.right - b - 4, rect.bottom - 2);
    if (TDataSkinObject* edge = SkinData->SunkEdge()) DrawElement(this, dc, rect, edge, frame, edge->Frame);
    // The button box is b + 2 wide on the scroll-bar side; with b = 17 on a 0..120 combo it spans
    // 101..120 on the right.
    const TRect box = left ? TRect{rect.left, rect.top, rect.left + b + 2, rect.bottom}
                           : TRect{rect.right - b - 2, rect.top, rect.right, rect.bottom};
    TBitmap* image = left && button->Bitmap2 ? button->Bitmap2.get() : button->Bitmap.get();
    DrawFrameCellDC(this, dc, box, image, frame, button->Frame);
    // ButtonRect takes the drawn box, so hot-tracking in AfterMessage tests the button as painted.
    ButtonRect = box;
    if (TDataSkinObject* arrow = SkinData->ExtraImages(); HasImage(arrow)) {
        const TRect glyph = left ? TRect{2, box.top, b + 2, box.bottom} : TRect{box.left, box.top, rect.right - 2, box.bottom};
        DrawSkinGlyph(dc, glyph, arrow->Bitmap.get(), frame, arrow->Frame, true);
    }
    RestoreDC(dc, saved);
}

void TSkinComBox::PaintExtended(HDC dc, const TRect& rect, int frame) {
    // The border has one white ring; the child's screen rect is shifted by WindowRect's origin
    // into window coordinates, filled, and the arrow is drawn into it.
    if (!HasNoBorder(Handle, rect)) FrameSkinBorder(this, dc, rect, 1);
    HWND child = GetTopWindow(Handle);
    TDataSkinObject* arrow = SkinData->ComboArrow();
    if (!child || !HasImage(arrow)) return;
    RECT childRect;
    GetWindowRect(child, &childRect);
    const TRect box{childRect.left - WindowRect.left, childRect.top - WindowRect.top, childRect.right - WindowRect.left,
                    childRect.bottom - WindowRect.top};
    FillSkinColor(dc, box);
    DrawFrameCellDC(this, dc, box, arrow->Bitmap.get(), frame, arrow->Frame);
}

void TSkinComBox::PaintFlat(HDC dc, const TRect& rect) {
    TDataSkinBorder* button = SkinData->ComboButton();
    // The enabled test comes last here, so pressed or hot wins over disabled, unlike StateFrame.
    int frame = 3;
    if (MouseState & kDown)
        frame = 2;
    else if (Focused || (MouseState & kHot))
        frame = 4;
    else if (Enabled)
        frame = 1;
    const bool left = ExStyle & WS_EX_LEFTSCROLLBAR;
    TRect ring = rect;
    InflateRect(&ring, -1, -1);
    FrameWithCurrentBrush(dc, ring);
    InflateRect(&ring, -1, -1);
    // A strip as wide as the vertical thumb metric, on the button side inside the rings, is filled
    // with the DC's current brush before the button cell is drawn.
    const int thumb = GetSystemMetrics(SM_CYVTHUMB);
    TRect strip = left ? TRect{ring.left, ring.top, ring.left + thumb, ring.bottom}
                       : TRect{ring.right - thumb, ring.top, ring.right, ring.bottom};
    FillRect(dc, &strip, HBRUSH(GetCurrentObject(dc, OBJ_BRUSH)));
    // One cell of a strip holding Frame cells; a Frame of 0 counts as 1, and an 80-pixel bitmap
    // with 4 frames gives 20.
    const int cellWidth = button->Bitmap->Width() / std::max(button->Frame, 1);
    // Bitmaps shorter than the thumb keep their own height; taller ones fill the combo's full
    // height.
    const int height = button->Bitmap->Height() < thumb ? button->Bitmap->Height() : RectHeight(rect);
    const TRect box = left ? TRect{rect.left, rect.top, rect.left + cellWidth, rect.top + height}
                           : TRect{rect.right - cellWidth, rect.top, rect.right, rect.top + height};
    FrameSolid(dc, rect, ShadowColour(this));
    ButtonRect = box;
    DrawFrameCellDC(this, dc, box, button->Bitmap.get(), frame, button->Frame);
}

// ---- date-time pickers ----

TArrowButton::TArrowButton(TComponent* owner) : TCustomControl(owner) {
    // The width comes from the horizontal scroll-bar arrow metric, and the button is no tab stop,
    // so tabbing skips it.
    ButtonWidth = GetSystemMetrics(SM_CXHSCROLL);
    SetTabStop(false);
}

void TArrowButton::PlaceFor(int width) {
    // Left-scroll-bar pickers get the button 2 pixels from the left; others 4 pixels from the
    // right, so a 120-wide picker with a 17-wide button puts it at 99.
    const bool left = GetWindowLong(PickerWindow, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR;
    SetLeft(left ? 2 : width - ButtonWidth - 4);
}

void TArrowButton::Attach(TSkinDateTime* painter, TWinControl* picker) {
    Painter = painter;
    Picker = picker;
    PickerWindow = picker->Handle();
    SetParent(picker);
    // The button sits at the top and is 4 pixels shorter than the picker.
    SetBounds(0, 0, ButtonWidth, picker->Height() - 4);
    PlaceFor(picker->Width());
    // WS_CLIPCHILDREN keeps the picker's own painting off the button.
    SetWindowLong(PickerWindow, GWL_STYLE, GetWindowLong(PickerWindow, GWL_STYLE) | WS_CLIPCHILDREN);
}

void TArrowButton::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Hover bit 1 changes, with a repaint, only while the picker is enabled.
        if (Picker && Picker->Enabled()) {
            if (message.Msg == CM_MOUSEENTER)
                MouseState |= 1;
            else
                MouseState &= Byte(~1);
            Repaint();
        }
        break;
    case WM_LBUTTONDOWN: {
        TCustomControl::WndProc(message);
        // The click point is moved into the picker's client coordinates by adding the button's
        // offset, and a full down and up pair is posted to the picker at that point.
        const int x = std::int16_t(LOWORD(message.LParam)) + Left();
        const int y = std::int16_t(HIWORD(message.LParam)) + Top();
        const LPARAM at = MAKELPARAM(x, y);
        PostMessage(PickerWindow, WM_LBUTTONDOWN, message.WParam, at);
        PostMessage(PickerWindow, WM_LBUTTONUP, message.WParam, at);
        Repaint();
        return;
    }
    case WM_LBUTTONUP:
        // After the release, focus goes back to the picker.
        TCustomControl::WndProc(message);
        ::SetFocus(PickerWindow);
        return;
    default:
        break;
    }
    TCustomControl::WndProc(message);
}

void TArrowButton::Paint() {
    if (!Painter || !Picker) return;
    // Fills the box with the skin colour, then stretches arrow cell 4 when hot, else cell 1,
    // across the whole box.
    const TRect box{0, 0, Width(), Picker->Height() - 4};
    HDC dc = Canvas()->Handle();
    Painter->FillSkinColor(dc, box);
    TDataSkinObject* arrow = Painter->SkinData->ComboArrow();
    if (!HasImage(arrow)) return;
    const TRect cell = SkinCellRect(arrow->Bitmap.get(), (MouseState & 1) ? 4 : 1, arrow->Frame, false);
    // COLORONCOLOR drops pixels instead of blending them while stretching.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, box.left, box.top, RectWidth(box), RectHeight(box), arrow->Bitmap->Canvas()->Handle(), cell.left, cell.top,
               RectWidth(cell), RectHeight(cell), SRCCOPY);
}

void TSkinDateTime::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    if (Attached) return;
    TSkinControl::AttachControl(form, skinData, canvas, swapColor);
    if (!Control) return;
    // The arrow button is owned by this painter and parented to the picker.
    Arrow = new TArrowButton(this);
    Arrow->Attach(this, Control);
}

void TSkinDateTime::AfterMessage(TMessage& message) {
    // On resize only the arrow repaints and the base handler does not see WM_SIZE; every other
    // message goes to the base.
    if (message.Msg == WM_SIZE && Arrow)
        Arrow->Repaint();
    else
        TSkinControl::AfterMessage(message);
}

void TSkinDateTime::PaintSkin(HDC dc, const TRect& rect) {
    // The arrow is placed again for the current width on each paint, so after a resize it still
    // sits at the edge.
    if (Arrow) Arrow->PlaceFor(RectWidth(rect));
    if (HasNoBorder(Handle, rect)) return;
    FrameSkinBorder(this, dc, rect, 1);
}
