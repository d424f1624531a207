// The "Button" window class: push buttons, check boxes (two and three
// states), radio buttons, group boxes and owner-drawn buttons, in the
// classic look; BM_ messages and BN_CLICKED to the parent.
#include <vector>

#include "platform/win/controls/common.h"

namespace ctl {
namespace {

// Side in pixels of the check or radio glyph; PaintCheck also uses it for the height of the focus
// rectangle.
constexpr int checkSize = 13;

// Each window of the class has one Button behind ControlProcedure. Kind is read from the window
// style each time, so a BM_SETSTYLE change takes effect at the next message or paint.
class Button {
public:
    explicit Button(HWND window) : window_(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    ControlFont& Font() { return font_; }

private:
    DWORD Kind() const { return Style(window_) & BS_TYPEMASK; }
    bool IsCheckKind() const {
        const DWORD k = Kind();
        return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
    }
    bool IsRadioKind() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }
    bool IsPushKind() const { return Kind() == BS_PUSHBUTTON || Kind() == BS_DEFPUSHBUTTON; }
    void SetPushed(bool pushed);
    void Click();
    void UncheckGroupSiblings();
    void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
    void PaintPush(HDC dc, const RECT& client);
    void PaintCheck(HDC dc, const RECT& client);
    void PaintGroup(HDC dc, const RECT& client);
    void PaintOwnerDrawn(HDC dc, const RECT& client);
    void DrawCaption(HDC dc, RECT box, UINT format);

    HWND window_;
    ControlFont font_;
    // Holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (0, 1, 2). Click cycles through them
    // by arithmetic.
    WPARAM check_ = BST_UNCHECKED;
    // Drawn as pressed: set by a mouse press while the pointer is inside, by the space key and by
    // BM_SETSTATE.
    bool pushed_ = false;
    bool focused_ = false;
    bool tracking_ = false;  // the mouse pressed it and holds the capture
};

// Redraws only when the state changes, so moves that stay inside the button do not repaint it each
// time.
void Button::SetPushed(bool pushed) {
    if (pushed_ == pushed) return;
    pushed_ = pushed;
    Redraw();
}

// What a completed press does: auto kinds change their check first, then
// the parent hears BN_CLICKED.
void Button::Click() {
    switch (Kind()) {
    case BS_AUTOCHECKBOX:
        check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        Redraw();
        break;
    case BS_AUTO3STATE:
        // For example, indeterminate (2) becomes (2 + 1) % 3 = 0, unchecked; unchecked then
        // becomes checked.
        check_ = (check_ + 1) % 3;
        Redraw();
        break;
    case BS_AUTORADIOBUTTON:
        // The siblings are cleared before this button is checked, so this button is the only one
        // left checked in its group.
        UncheckGroupSiblings();
        check_ = BST_CHECKED;
        Redraw();
        break;
    default:
        break;
    }
    // Sent for every kind, push buttons included, and after the check has changed, so the parent
    // reads the new state.
    NotifyCommand(window_, BN_CLICKED);
}

// Radio buttons form groups in the parent's child order, each group
// starting at a window with WS_GROUP.
void Button::UncheckGroupSiblings() {
    const HWND parent = GetParent(window_);
    std::vector<HWND> group;
    bool mine = false;
    // Example: with children A(WS_GROUP), B, C(WS_GROUP), D and this window B, the group is [A,
    // B], and the walk stops at C. For D, the walk clears the group at C and ends with [C, D]. The
    // first child needs no WS_GROUP.
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if ((Style(w) & WS_GROUP) && !group.empty()) {
            if (mine) break;
            group.clear();
        }
        group.push_back(w);
        mine = mine || w == window_;
    }
    for (HWND w : group) {
        // Only radio-kind Buttons are unchecked; check boxes in the same group keep their state.
        // SendMessage lets each sibling's own handler redraw it.
        if (w == window_ || ClassNameOf(w) != "Button") continue;
        const DWORD kind = Style(w) & BS_TYPEMASK;
        if (kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON) SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Button::DrawCaption(HDC dc, RECT box, UINT format) {
    const AnsiString text = WindowTextOf(window_);
    SetBkMode(dc, TRANSPARENT);
    // A disabled caption is drawn by DrawDisabledText in place of COLOR_BTNTEXT.
    if (!Enabled(window_)) {
        DrawDisabledText(dc, text.c_str(), int(text.size()), &box, format);
        return;
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, text.c_str(), int(text.size()), &box, format);
}

UINT HorizontalFormat(DWORD style, UINT fallback) {
    // BS_CENTER is BS_LEFT | BS_RIGHT, so this mask yields one of four values; zero means no
    // alignment was given, and the caller's fallback applies.
    switch (style & BS_CENTER) {
    case BS_LEFT: return DT_LEFT;
    case BS_RIGHT: return DT_RIGHT;
    case BS_CENTER: return DT_CENTER;
    default: return fallback;
    }
}

UINT LineFormat(DWORD style) {
    // A single line is centred vertically; multiline text wraps from the top of its box.
    if (!(style & BS_MULTILINE)) return DT_SINGLELINE | DT_VCENTER;
    return DT_WORDBREAK;
}

void Button::PaintPush(HDC dc, const RECT& client) {
    RECT r = client;
    const bool isDefault = Kind() == BS_DEFPUSHBUTTON;
    // The default push button gets an extra one-pixel frame, and everything else is drawn one
    // pixel further in.
    if (isDefault) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    const bool down = pushed_ || check_ == BST_CHECKED;
    // A pressed default button is drawn flat with a shadow frame rather than as a sunken frame
    // control.
    if (down && isDefault) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
    }
    RECT text = r;
    InflateRect(&text, -2, -2);
    // The caption moves by one pixel right and down so it appears pressed in.
    if (down) OffsetRect(&text, 1, 1);
    const DWORD style = Style(window_);
    DrawCaption(dc, text, HorizontalFormat(style, DT_CENTER) | LineFormat(style));
    if (focused_) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

void Button::PaintCheck(HDC dc, const RECT& client) {
    const DWORD style = Style(window_);
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    RECT box{0, 0, checkSize, checkSize};
    // The glyph is centred vertically; with a client height of 23, top is (23 - 13) / 2 = 5.
    const int top = (client.bottom - checkSize) / 2;
    OffsetRect(&box, leftText ? client.right - checkSize : 0, top);
    UINT state = IsRadioKind() ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (check_ == BST_CHECKED) state |= DFCS_CHECKED;
    if (check_ == BST_INDETERMINATE) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (pushed_) state |= DFCS_PUSHED;
    if (!Enabled(window_)) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);

    RECT text = client;
    if (leftText)
        text.right = box.left - 4;
    else
        text.left = box.right + 4;
    const UINT format = HorizontalFormat(style, DT_LEFT) | LineFormat(style);
    DrawCaption(dc, text, format);
    if (focused_) {
        const AnsiString caption = WindowTextOf(window_);
        RECT measured = text;
        // DT_CALCRECT only measures. The focus rectangle ends at the shorter of the text box and
        // the caption. It spans the glyph's row plus one pixel on each side, not the text's
        // height.
        DrawText(dc, caption.c_str(), int(caption.size()), &measured, format | DT_CALCRECT);
        RECT focus{text.left - 1, top - 1, std::min(text.right, measured.right) + 1, top + checkSize + 1};
        if (!caption.empty()) DrawFocusRect(dc, &focus);
    }
}

void Button::PaintGroup(HDC dc, const RECT& client) {
    const int textHeight = font_.TextHeight();
    RECT frame = client;
    // The etched frame starts half a text line down, so its top edge runs through the caption's
    // middle.
    frame.top += textHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const AnsiString caption = WindowTextOf(window_);
    if (caption.empty()) return;
    RECT text{8, 0, client.right - 8, textHeight};
    RECT measured = text;
    DrawText(dc, caption.c_str(), int(caption.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    measured.left -= 2;
    measured.right += 2;
    // The measured caption, widened by two pixels on each side, is filled with the brush Paint
    // selected. This wipes the frame line behind the caption.
    FillRect(dc, &measured, HBRUSH(GetCurrentObject(dc, OBJ_BRUSH)));
    DrawCaption(dc, text, DT_SINGLELINE | DT_LEFT);
}

void Button::PaintOwnerDrawn(HDC dc, const RECT& client) {
    // The parent draws the whole button; only pressed, focused and disabled states are passed on.
    ParentDrawItem(window_, ODT_BUTTON, 0,
                   (pushed_ ? ODS_SELECTED : 0) | (focused_ ? ODS_FOCUS : 0) | (Enabled(window_) ? 0 : ODS_DISABLED), dc,
                   client);
}

void Button::Paint(HDC dc) {
    const RECT client = ClientRect(window_);
    const HGDIOBJ oldFont = SelectObject(dc, font_.ForDrawing());
    if (Kind() == BS_OWNERDRAW) {
        PaintOwnerDrawn(dc, client);
    } else {
        // Push kinds ask the parent with WM_CTLCOLORBTN and the others with WM_CTLCOLORSTATIC. The
        // brush is also selected into the dc so PaintGroup can read it back with GetCurrentObject.
        const HBRUSH background = ControlBrush(window_, dc, IsPushKind() ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
        FillRect(dc, &client, background);
        const HGDIOBJ oldBrush = SelectObject(dc, background);
        if (IsPushKind())
            PaintPush(dc, client);
        else if (Kind() == BS_GROUPBOX)
            PaintGroup(dc, client);
        else
            PaintCheck(dc, client);
        SelectObject(dc, oldBrush);
    }
    SelectObject(dc, oldFont);
}

LRESULT Button::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        if (Kind() == BS_GROUPBOX) return DLGC_STATIC;
        if (IsRadioKind()) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (Kind() == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (IsPushKind()) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        // HTTRANSPARENT lets clicks on a group box reach the windows beneath it.
        if (Kind() == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling stores the text or state first, so the repaint shows the new one.
        const LRESULT result = DefWindowProc(window_, message, wParam, lParam);
        Redraw();
        return result;
    }
    case WM_SETFOCUS:
        focused_ = true;
        Redraw();
        if (Style(window_) & BS_NOTIFY) NotifyCommand(window_, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        // Losing the focus in the middle of a mouse press ends the press without a click.
        if (tracking_) {
            tracking_ = false;
            ReleaseCapture();
        }
        pushed_ = false;
        Redraw();
        if (Style(window_) & BS_NOTIFY) NotifyCommand(window_, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Group boxes are never pressed; a press is also ignored when FocusForPress answers false.
        if (Kind() == BS_GROUPBOX || !FocusForPress(window_)) return 0;
        // Capture keeps mouse moves and the button release coming when the pointer leaves the
        // button.
        SetCapture(window_);
        tracking_ = true;
        SetPushed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (tracking_) {
            const RECT client = ClientRect(window_);
            const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The pressed look follows the pointer, so a release outside the button does not
            // click.
            SetPushed(PtInRect(&client, p) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (!tracking_) return 0;
        // tracking_ is cleared before ReleaseCapture. The WM_CAPTURECHANGED that ReleaseCapture
        // sends then leaves pushed_ alone, and the click below still happens.
        tracking_ = false;
        ReleaseCapture();
        if (pushed_) {
            SetPushed(false);
            Click();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window cancels the press, with no click.
        if (tracking_) {
            tracking_ = false;
            SetPushed(false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && Kind() != BS_GROUPBOX) SetPushed(true);
        return 0;
    case WM_KEYUP:
        // Clicks only if the key press started it: losing the focus resets pushed_, so a key-up
        // after that does nothing.
        if (wParam == VK_SPACE && pushed_) {
            SetPushed(false);
            Click();
        }
        return 0;
    case BM_GETCHECK:
        return LRESULT(check_);
    case BM_SETCHECK:
        // Ignored for plain push buttons, group boxes and owner-drawn buttons unless BS_PUSHLIKE
        // is set.
        if (!IsCheckKind() && !IsRadioKind() && !(Style(window_) & BS_PUSHLIKE)) return 0;
        // A two-state kind turns indeterminate into checked.
        if (wParam == BST_INDETERMINATE && Kind() != BS_3STATE && Kind() != BS_AUTO3STATE) wParam = BST_CHECKED;
        if (check_ != wParam) {
            check_ = wParam;
            Redraw();
        }
        return 0;
    case BM_GETSTATE:
        return LRESULT(check_) | (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Only the type bits are replaced; the other style bits stay. The low word of lParam asks
        // for a repaint.
        SetWindowLongPtr(window_, GWL_STYLE, LONG_PTR((Style(window_) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (LOWORD(lParam)) Redraw();
        return 0;
    case BM_CLICK:
        // Clicks at once, with no pressed look, unless the button is disabled or a group box.
        if (Enabled(window_) && Kind() != BS_GROUPBOX) Click();
        return 0;
    default:
        break;
    }
    return DefWindowProc(window_, message, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
    // CS_DBLCLKS makes a fast second click arrive as WM_LBUTTONDBLCLK, which is handled as a
    // press. The redraw styles repaint the whole button on a resize, since its layout depends on
    // its size.
    RegisterControlClass("Button", &ControlProcedure<Button>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0);
}

}  // namespace ctl
