// The painter base: attaching to a control or a raw window, the message
// path with its pre-filter and post-handler, detaching exactly, and the
// colour swap that gives a control the skin's face colour.
#include "skin/WinSubClass.h"

#include <cstdint>
#include <exception>

#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/win/userdraw.h"
#include "platform/win/winpaint.h"
#include "skin/SkinManage.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"

TSkinControl::TSkinControl(TComponent* owner) : TComponent(owner) {}

// The colour is restored only while the window still exists. Deletion is deferred until no handler
// is running, because the painter may still be inside its own WndProc further up the stack.
void TSkinControl::LetGo(TSkinControl* painter) {
    if (!painter) return;
    if (painter->PainterState != kWindowDestroyed) painter->RestoreColor();
    if (painter->SkinForm) painter->SkinForm->RemovePainter(painter);
    painter->SkinForm = nullptr;
    painter->Active = false;
    DeleteWhenNoHandlerRuns(painter);
}

// Undoes whichever hook was set: the saved class-library window method or the raw window-procedure
// subclass.
TSkinControl::~TSkinControl() {
    if (SavedWindowProc) {
        if (TControl* hooked = HookedControl()) hooked->SetWindowProc(SavedWindowProc);
        SavedWindowProc = TWndMethod();
    }
    if (ObjectInstance) {
        SetWindowLongPtr(Handle, GWL_WNDPROC, LONG_PTR(OldWndProc));
        FreeObjectInstance(ObjectInstance);
        ObjectInstance = nullptr;
    }
    if (SkinForm) SkinForm->RemovePainter(this);
    // Any deferred free still waiting for this object is cancelled, since the object is already
    // being destroyed.
    ForgetWaitingFree(dynamic_cast<const void*>(this));
}

// The owner must be a TWinControl; otherwise the result is false and nothing is hooked, although
// the fields above are already set.
bool TSkinControl::BindControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    SwapColor = swapColor;
    SkinData = skinData;
    SkinForm = form;
    SharedCanvas = canvas;
    Control = dynamic_cast<TWinControl*>(Owner());
    if (!Control) return false;
    Handle = Control->Handle();
    if (SkinForm) SkinForm->AddPainter(this);
    if (SwapColor) {
        SwitchParentBackground(true);
        SavedColor = Control->Color();
        // The control's own colour is saved before it takes the skin's face colour, so
        // RestoreColor can put it back.
        Control->SetColor(FaceColour());
    }
    return true;
}

void TSkinControl::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    // A second attach does nothing.
    if (Attached || !BindControl(form, skinData, canvas, swapColor)) return;
    UnicodeWindow = IsWindowUnicode(Handle);
    // The old window method is kept so CallDefault can chain to it.
    SavedWindowProc = Control->WindowProc();
    Control->SetWindowProc(TWndMethod(this, &TSkinControl::WndProc));
    if (ParentBackgroundOff) Mode = 1;
    Control->Invalidate();
    Attached = true;
    PainterState = kPainterAttached;
}

void TSkinControl::AttachWindow(HWND window, TSkinData* skinData, TCanvas* canvas, TWinSkinForm* form) {
    SkinData = skinData;
    SharedCanvas = canvas;
    SkinForm = form;
    Handle = window;
    Enabled = true;
    Mode = 0;
    if (SkinForm) SkinForm->AddPainter(this);
    UnicodeWindow = IsWindowUnicode(window);
    Caption = GetWindowTextWide(window);
    // A raw window is subclassed through a thunk; SavedWindowProc stays empty, so CallDefault uses
    // OldWndProc.
    ObjectInstance = MakeObjectInstance(TWndMethod(this, &TSkinControl::WndProc));
    OldWndProc = WNDPROC(GetWindowLongPtr(window, GWL_WNDPROC));
    SetWindowLongPtr(window, GWL_WNDPROC, LONG_PTR(ObjectInstance));
    InvalidateRect(window, nullptr, TRUE);
    Attached = true;
    PainterState = kPainterAttached;
}

void TSkinControl::RestoreColor() {
    if (!SwapColor || !Control) return;
    SwitchParentBackground(false);
    Control->SetColor(SavedColor);
}

// Nothing changes when the skin options already cover parent backgrounds or the control has no
// such property. ParentBackgroundOff records that the property was true and was switched off here;
// only then is it set back.
void TSkinControl::SwitchParentBackground(bool switching) {
    if (SkinData->Options().Contains(xoParentBackGround) || !Control) return;
    if (!GetPropInfo(Control, "ParentBackground")) return;
    if (switching) {
        ParentBackgroundOff = LowerCase(GetEnumPropByName(Control, "ParentBackground")) == "true";
        if (ParentBackgroundOff) SetPropByName(Control, "ParentBackground", "False");
    } else if (ParentBackgroundOff) {
        SetPropByName(Control, "ParentBackground", "True");
    }
}

void TSkinControl::WndProc(TMessage& message) {
    if (message.Msg == WM_SKINACTIVATE) {
        // A positive wParam activates the painter and redraws it; any other value deactivates it.
        Active = LONG(message.WParam) > 0;
        if (Active) Redraw();
        return;
    }
    // While inactive or without a skin element, messages pass straight through. WM_NCDESTROY still
    // reaches HandleMessage, so the destroyed state is always recorded.
    if (!Active || (message.Msg != WM_NCDESTROY && !SkinHasElement())) {
        CallDefault(message);
        return;
    }
    if (HandleMessage(message)) {
        CallDefault(message);
        // Let go by its form while the message ran (a skin switched off from
        // a loop the message opened): nothing of the skin is drawn.
        if (!FreeWaits(dynamic_cast<const void*>(this))) AfterMessage(message);
    }
}

// A false result means the message is finished and WndProc must not call the default handler
// again.
bool TSkinControl::HandleMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_NCDESTROY:
        // The default handler runs first, and only then is the painter marked destroyed.
        CallDefault(message);
        Active = false;
        PainterState = kWindowDestroyed;
        RestoreColor();
        return false;
    case WM_SKINQUERY:
        // Answers the skin query with 1 without passing it on.
        message.Result = 1;
        return false;
    default:
        return true;
    }
}

void TSkinControl::AfterMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case CM_ENABLEDCHANGED:
        Redraw();
        break;
    case WM_PAINT:
        // The skin is drawn over the default painting, on the DC in wParam, or on the window DC
        // when wParam is null.
        PaintWindow(HDC(message.WParam));
        break;
    default:
        break;
    }
}

// The rectangle is the window's size with its origin at zero, because window DCs include the
// frame.
void TSkinControl::PaintWindow(HDC dc) {
    RECT window;
    if (!GetWindowRect(Handle, &window)) return;
    WindowRect = window;
    const TRect rect{0, 0, window.right - window.left, window.bottom - window.top};
    try {
        if (dc) {
            PaintSkin(dc, rect);
        } else {
            HDC windowDC = GetWindowDC(Handle);
            try {
                PaintSkin(windowDC, rect);
            } catch (...) {
                // The window DC is released even when painting throws.
                ReleaseDC(Handle, windowDC);
                throw;
            }
            ReleaseDC(Handle, windowDC);
        }
    } catch (const std::exception&) {
        // A painter that fails leaves the window as it was painted.
    }
}

// The base painter draws nothing; painters derived from it supply the drawing.
void TSkinControl::PaintSkin(HDC, const TRect&) {}

void TSkinControl::SkinChanged() {
    if (SwapColor && Control) Control->SetColor(FaceColour());
    Redraw();
}

void TSkinControl::CallDefault(TMessage& message) {
    if (SavedWindowProc)
        SavedWindowProc(message);
    else
        message.Result = CallWindowProc(OldWndProc, Handle, message.Msg, message.WParam, message.LParam);
}

// A graphic control is invalidated through the class library.
void TSkinControl::Redraw() {
    if (GraphicControl) {
        GraphicControl->Invalidate();
    } else if (Handle) {
        InvalidateRect(Handle, nullptr, TRUE);
        // A parent still waiting to paint would paint over the control
        // afterwards: the waiting parents paint first, then the control.
        HWND from = Handle;
        // Walks up through child windows and keeps the highest ancestor with a pending update. For
        // example, with a control inside a panel inside a form, and the panel waiting, the redraw
        // starts from the panel.
        for (HWND w = Handle; GetWindowLong(w, GWL_STYLE) & WS_CHILD;) {
            w = GetAncestor(w, GA_PARENT);
            if (!w) break;
            if (GetUpdateRect(w, nullptr, FALSE)) from = w;
        }
        RedrawWindow(from, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

void TSkinControl::LeaveHot() {
    if (Handle) SendMessage(Handle, CM_MOUSELEAVE, 0, 0);
}

void TSkinControl::ForwardMouseDown(TMessage& message) {
    TControl* control = HookedControl();
    if (!control) return;
    // The mouse coordinates are signed 16-bit values. Controls larger than 32768 pixels use the
    // cursor position converted to client coordinates instead.
    int x = std::int16_t(LOWORD(message.LParam)), y = std::int16_t(HIWORD(message.LParam));
    if (control->Width() > 32768 || control->Height() > 32768) {
        POINT cursor;
        GetCursorPos(&cursor);
        const TPoint client = control->ScreenToClient(TPoint{cursor.x, cursor.y});
        x = client.x;
        y = client.y;
    }
    control->MouseDown(mbLeft, KeysToShiftState(message.WParam), x, y);
}

TColor TSkinControl::ParentColor(TColor defaultColour) const {
    if (!Control || !Control->Parent()) return defaultColour;
    PPropInfo info = GetPropInfo(Control->Parent(), "Color");
    // Only an integer-kind Color property of the parent is used; anything else gives the default.
    if (!info || info->Kind() != tkInteger) return defaultColour;
    return TColor(GetIntPropByName(Control->Parent(), "Color"));
}

void TSkinControl::FillSkinColor(HDC dc, const TRect& rect) const { FillSolid(dc, rect, FaceColour()); }

void TSkinControl::FillParentColor(HDC dc, const TRect& rect) const {
    FillSolid(dc, rect, ParentColor(FaceColour()));
}

LONG TSkinControl::GetWindowLongAuto(HWND window, int index) const { return GetWindowLong(window, index); }

// Measures Caption and places it centred (one pixel higher) or right-aligned, otherwise
// left-aligned. The box is then grown by 2 by 1 and clipped to rect. For example, a 100x20 rect
// with 40x14 text gives 30..70, 2..16, which grows to 28..72, 1..17.
void TSkinControl::DrawTextFocus(HDC dc, UINT flags, const TRect& rect) {
    TRect t = rect;
    SkinDrawText(dc, Caption, &t, flags | DT_CALCRECT | DT_NOCLIP);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (flags & DT_CENTER)
        OffsetRect(&t, (width - (t.right - t.left)) / 2, (height - (t.bottom - t.top)) / 2 - 1);
    else if (flags & DT_RIGHT)
        OffsetRect(&t, width - (t.right - t.left), 0);
    InflateRect(&t, 2, 1);
    IntersectRect(&t, &t, &rect);
    DrawFocusRect(dc, &t);
}
