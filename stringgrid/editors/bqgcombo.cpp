// The flat combo box and the flat look it shares with the Unicode combo.
#include "stringgrid/editors/bqgcombo.h"

#include <algorithm>

#include "platform/rtl/classregistry.h"
#include "platform/ui/forms.h"
#include "platform/win/commctrl.h"
#include "platform/win/winpaint.h"
#include "platform/win/userinput.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/themes/BavXPVS.h"

namespace {

// Form descriptions create the flat combo by class name.
struct Registration {
    // The constructor of this single const instance does the registration during static
    // initialisation, so nothing else has to call it.
    Registration() { RegisterClass(TBQGComboBox::StaticClass()); }
} const registration;

// Client coordinates, so left and top are zero and right and bottom give the client size.
RECT ClientRectOf(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return r;
}

// The outer rectangle is moved to 0,0, the coordinate space of a DC from GetWindowDC, which
// includes the non-client border; e.g. a window at screen (100,50)-(220,72) becomes
// (0,0)-(120,22).
RECT WindowRectAtOrigin(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    OffsetRect(&r, -r.left, -r.top);
    return r;
}

// The solid brush is made for this one outline and deleted right after, so no GDI brush outlives
// the call.
void FrameIn(HDC dc, const RECT& r, TColor color) {
    const HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

// The button's rectangle: the ANSI look widens it by the edge it draws
// round it, the Unicode look keeps it inside the frame.
RECT ButtonRectOf(const RECT& client, const RECT& window, int buttonWidth, bool wide) {
    // The vertical extent comes from the window rectangle and the left side from the client's
    // right edge; e.g. client right 100, button width 20, window (0,0)-(104,24) gives
    // (80,2)-(102,22) when wide, and (78,2)-(103,24) otherwise.
    RECT r = window;
    r.left = client.right - buttonWidth - (wide ? 2 : 4);
    InflateRect(&r, -2, -2);
    if (!wide) {
        r.bottom += 2;
        r.right += 1;
    }
    return r;
}

}  // namespace

// The colours are captured here so that EnabledSwitched has values to restore even if the combo is
// enabled before it was ever disabled.
TFlatComboLook::TFlatComboLook(TCustomComboBox* combo, bool wide)
    : combo_(combo),
      wide_(wide),
      buttonWidth_(GetSystemMetrics(SM_CXVSCROLL) + 4),
      oldColor_(combo->Color()),
      oldParentColor_(combo->ParentColor()) {}

// Ctl3D is switched off while flat, so the platform's 3D border is not drawn under the frame that
// DrawFrame paints.
void TFlatComboLook::SetFlat(bool v) {
    flat_ = v;
    combo_->SetCtl3D(!v);
    RepaintLook();
}

void TFlatComboLook::SetEtched(bool v) {
    etched_ = v;
    RepaintLook();
}

void TFlatComboLook::SetButtonWidth(int v) {
    // Out-of-range widths return before the field changes or a repaint is asked for; e.g. 40
    // leaves the previous width in place.
    if (v < 14 || v > 32) return;
    buttonWidth_ = v;
    RepaintLook();
}

void TFlatComboLook::SetDropWidth(int v) {
    dropWidth_ = v;
    // Zero or negative widths are stored but never sent. Without a handle the value is only
    // stored, and WindowCreated sends it once the window exists.
    if (v > 0 && combo_->HandleAllocated()) SendMessage(combo_->Handle(), CB_SETDROPPEDWIDTH, WPARAM(v), 0);
}

void TFlatComboLook::WindowCreated() {
    // The flag is refreshed on every window creation because PaintFlat and DrawButtonEdge choose
    // between the themed button and the classic drawing by it.
    isWinXP_ = xpvs::ThemesActive();
    SetDropWidth(dropWidth_);
}

void TFlatComboLook::RepaintLook() {
    // Without a handle there is nothing to invalidate, and the new setting shows at the first
    // paint.
    if (combo_->HandleAllocated()) combo_->Invalidate();
}

bool TFlatComboLook::LookActive() const {
    // At design time only Enabled counts; the mouse and the focus are not consulted.
    if (combo_->ComponentState().Contains(csDesigning)) return combo_->Enabled();
    if (mouseInControl_) return true;
    // Outside the designer and without the mouse, the look is active only while the combo is its
    // parent form's ActiveControl, and it is inactive when there is no parent form.
    const TCustomForm* form = GetParentForm(combo_);
    return form && form->ActiveControl() == combo_;
}

void TFlatComboLook::LookMessage(TMessage& message, const std::function<void(TMessage&)>& inherited) {
    switch (message.Msg) {
    // A combo that is not flat falls through to the plain inherited handling at the end.
    case WM_PAINT:
        if (flat_) {
            PaintFlat(message, inherited);
            return;
        }
        break;
    case WM_NCPAINT:
    // The inherited handling runs first. For WM_NCPAINT it paints the platform border, which the
    // flat frame then covers. Entering or leaving changes LookActive, so the frame is redrawn.
    case CM_ENTER:
    case CM_EXIT:
        inherited(message);
        DrawFrame();
        return;
    // These cases update state and then still reach the inherited handling below.
    case CM_MOUSEENTER: MouseEntered(); break;
    case CM_MOUSELEAVE: MouseLeft(); break;
    case CM_ENABLEDCHANGED: EnabledSwitched(); break;
    case CN_COMMAND:
        // Opening or closing the list changes the button's look, so only the strip of button width
        // at the client's right edge is invalidated, without erasing.
        if (HIWORD(message.WParam) == CBN_DROPDOWN || HIWORD(message.WParam) == CBN_CLOSEUP) {
            const RECT client = ClientRectOf(combo_->Handle());
            const RECT button{client.right - buttonWidth_, client.top, client.right, client.bottom};
            InvalidateRect(combo_->Handle(), &button, FALSE);
        }
        break;
    default: break;
    }
    inherited(message);
}

void TFlatComboLook::MouseEntered() {
    // Repeated enter messages and a disabled combo are ignored. With AutoFocus, hovering also
    // moves the keyboard focus to the combo.
    if (mouseInControl_ || !combo_->Enabled()) return;
    mouseInControl_ = true;
    DrawFrame();
    if (autoFocus_ && combo_->CanFocus()) combo_->SetFocus();
}

void TFlatComboLook::MouseLeft() {
    if (!mouseInControl_ || !combo_->Enabled()) return;
    mouseInControl_ = false;
    DrawFrame();
}

// A disabled flat combo takes its parent's colour and gets its own back
// when it is enabled again.
void TFlatComboLook::EnabledSwitched() {
    // Only a flat combo swaps colours; a combo that is not flat keeps its colour when disabled.
    if (!flat_) return;
    if (combo_->Enabled()) {
        combo_->SetColor(oldColor_);
        combo_->SetParentColor(oldParentColor_);
    } else {
        // The colour and the ParentColor setting are saved before ParentColor takes over, so that
        // enabling restores both.
        oldColor_ = combo_->Color();
        oldParentColor_ = combo_->ParentColor();
        combo_->SetParentColor(true);
    }
}

void TFlatComboLook::PaintFlat(TMessage& message, const std::function<void(TMessage&)>& inherited) {
    const HWND window = combo_->Handle();
    PAINTSTRUCT ps{};
    // A zero WParam means this method opens and closes the paint cycle itself. Otherwise WParam is
    // a DC from the sender, which is neither begun nor ended here.
    const bool own = message.WParam == 0;
    const HDC dc = own ? BeginPaint(window, &ps) : HDC(message.WParam);
    const RECT client = ClientRectOf(window);
    // The simple style has no drop button, so the fill, the button and the clipping are skipped.
    if (combo_->Style() != csSimple) {
        // The client is filled with the combo's brush first, so any part that the inherited paint
        // leaves untouched shows the combo colour.
        FillRect(dc, &client, combo_->Brush()->Handle());
        // Under right-to-left reading no button is drawn here and nothing is clipped.
        if (!combo_->UseRightToLeftReading()) {
            RECT button = ButtonRectOf(client, WindowRectAtOrigin(window), buttonWidth_, wide_);
            if (isWinXP_) {
                // The pressed state is read from the physical mouse buttons at paint time, so a
                // held left or right button shows the button pressed.
                const bool pressed = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
                RECT part = button;
                InflateRect(&part, -1, -1);
                xpvs::DrawPart(window, dc, u"combobox", CP_DROPDOWNBUTTON, pressed ? CBXS_PRESSED : CBXS_NORMAL,
                               part);
            } else {
                RECT arrow = button;
                if (wide_) {
                    InflateRect(&arrow, -1, -1);
                } else {
                    InflateRect(&arrow, 0, -1);
                    OffsetRect(&arrow, -2, 1);
                }
                DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
            }
            // The platform's own button, where it is wider, stays under the
            // one drawn here.
            COMBOBOXINFO info;
            SendMessage(window, CB_GETCOMBOBOXINFO, 0, LPARAM(&info));
            // From the leftmost of the two button lefts to the client's right, the area is clipped
            // away so the inherited paint below cannot draw over the button; e.g. lefts of 78 and
            // 80 clip from 78.
            const int left = std::min<int>(button.left, info.rcButton.left);
            ExcludeClipRect(dc, left, client.top, client.right, client.bottom);
        }
    }
    // The inherited handling gets a copy of the message whose WParam carries this DC, so it paints
    // with the fill and the clip already set.
    TMessage painting = message;
    painting.WParam = WPARAM(dc);
    inherited(painting);
    // EndPaint runs only when this method called BeginPaint.
    if (own) EndPaint(window, &ps);
    // The frame is drawn last, in the window DC, over whatever the inherited paint left at the
    // border.
    DrawFrame();
}

void TFlatComboLook::DrawFrame() {
    // Nothing is drawn for a combo that is not flat, or before the window exists.
    if (!flat_ || !combo_->HandleAllocated()) return;
    const HWND window = combo_->Handle();
    const bool active = LookActive();
    // The sunken frame needs an active look and FocusBorder, and it is never drawn at design time.
    const bool framed = active && focusBorder_ && !combo_->ComponentState().Contains(csDesigning);
    // The button face is used when framed or without a parent; otherwise the parent's brush colour
    // is used, so an unframed border blends into the parent.
    const TColor border = framed || !combo_->Parent() ? clBtnFace : combo_->Parent()->Brush()->Color();
    const HDC dc = GetWindowDC(window);
    const RECT whole = WindowRectAtOrigin(window);
    RECT r = whole;
    if (framed) {
        // BF_ADJUST shrinks r inside the sunken edge; e.g. (0,0)-(120,22) becomes (1,1)-(119,21)
        // for the border ring, and (2,2)-(118,20) takes the ring in the combo's colour.
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        FrameIn(dc, r, border);
        InflateRect(&r, -1, -1);
        FrameIn(dc, r, combo_->Color());
    } else {
        // The platform's combo draws its sunken edge two pixels wide with
        // or without visual styles, so both of its pixels are covered.
        FrameIn(dc, r, border);
        InflateRect(&r, -1, -1);
        FrameIn(dc, r, border);
        // The wide variant adds a third ring, in the combo's own colour.
        if (wide_) {
            InflateRect(&r, -1, -1);
            FrameIn(dc, r, combo_->Color());
        }
    }
    // Client coordinates are passed to a window DC, as ButtonRectOf expects.
    if (combo_->Style() != csSimple) DrawButtonEdge(dc, ClientRectOf(window), whole, active);
    ReleaseDC(window, dc);
}

void TFlatComboLook::DrawButtonEdge(HDC dc, const RECT& client, const RECT& window, bool active) {
    // Etched selects the etched edge; otherwise a raised inner border is used.
    const UINT edge = etched_ ? EDGE_ETCHED : BDR_RAISEDINNER;
    RECT button = ButtonRectOf(client, window, buttonWidth_, wide_);
    if (!wide_) {
        // No edge is drawn under right-to-left reading or while isWinXP_ is set.
        if (combo_->UseRightToLeftReading() || isWinXP_) return;
        // A strip inside the button column is clipped first; e.g. button width 20, client
        // (0,0)-(100,20) excludes (84,4)-(96,16).
        ExcludeClipRect(dc, client.right - buttonWidth_ + 4, 4, client.right - 4, client.bottom - 4);
        DrawEdge(dc, &button, edge, BF_RECT);
        ExcludeClipRect(dc, button.left, button.top, button.right, button.bottom);
        return;
    }
    if (active) {
        // While the list is dropped down, the edge is drawn with BF_FLAT.
        DrawEdge(dc, &button, edge, BF_RECT | (combo_->DroppedDown() ? BF_FLAT : 0));
        return;
    }
    // Inactive, the button loses its edge: the edge is painted over in the
    // button face, and the arrow inside it stays.
    RECT face = button;
    // The outline sits one pixel in at the top, bottom and right; e.g. button (80,2)-(102,22)
    // gives (80,3)-(101,21).
    face.top += 1;
    face.bottom -= 1;
    face.right -= 1;
    FrameIn(dc, face, clBtnFace);
}

// The combo passes itself as the control that the look drives, with wide_ false.
TBQGCustomCombo::TBQGCustomCombo(TComponent* owner) : TCustomComboBox(owner), TFlatComboLook(this, false) {}

Cardinal TBQGCustomCombo::GetVersionNr() const { return 0x01000000; }

// Version is published for display and is not stored in form descriptions.
void TBQGComboBox::Published(TPublished<TBQGComboBox>& p) {
    PublishFlatComboLook(p);
    p.Property("Version", &TBQGComboBox::Version).Stored(false);
}

AnsiString TBQGCustomCombo::Version() const { return VersionNumberText(GetVersionNr()); }

void TBQGCustomCombo::CreateWnd() {
    // The base creates the window first, because WindowCreated needs the handle to send the drop
    // width.
    TCustomComboBox::CreateWnd();
    WindowCreated();
}

void TBQGCustomCombo::WndProc(TMessage& message) {
    // Every message goes through LookMessage, with the base WndProc as the inherited handling that
    // it calls.
    LookMessage(message, [this](TMessage& m) { TCustomComboBox::WndProc(m); });
}
