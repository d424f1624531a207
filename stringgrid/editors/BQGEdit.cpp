// The button edit: its speed button's painting, the button control that
// clicks on release, and the edit's layout, F4 and the typing it allows.
#include "stringgrid/editors/BQGEdit.h"

#include <algorithm>

#include "platform/gdi/wingdi.h"
#include "platform/win/commctrl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userdraw.h"
#include "platform/win/winmenu.h"
#include "platform/win/winpaint.h"
#include "platform/win/winuser.h"
#include "platform/rtl/classregistry.h"
#include "stringgrid/themes/BavXPVS.h"

namespace {

// Form descriptions create the button edits by class name.
struct Registration {
    Registration() { RegisterClasses({TBqgEditBtn::StaticClass(), TBqgUnitEditBtn::StaticClass()}); }
} const registration;

}  // namespace

// ---- TBavSpeedButton -----------------------------------------------------------------------------

void TBavSpeedButton::Published(TPublished<TBavSpeedButton>& p) {
    p.Property("IsWinXP", &TBavSpeedButton::IsWinXP, &TBavSpeedButton::SetIsWinXP).Default(false);
}

TBavSpeedButton::TBavSpeedButton(TComponent* owner) : TBavHoverButton(owner) {}

// Returns false when IsWinXP is off, when there is no parent handle, or when xpvs::DrawPart
// reports failure, and Paint then draws its own frame. When the state is picked, a press outranks
// hover: 3 when down, 2 with the mouse inside, else 1.
bool TBavSpeedButton::PaintThemed(bool down) {
    if (!IsWinXP() || !Parent() || !Parent()->HandleAllocated()) return false;
    const int state = down ? 3 : MouseInButton() ? 2 : 1;
    return xpvs::DrawPart(Parent()->Handle(), Canvas()->Handle(), u"button", 1, state, {0, 0, Width(), Height()});
}

// pressed_ follows only the left button, so a right press neither sinks the face nor shifts the
// glyph. Invalidate makes the next Paint read the new value.
void TBavSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) pressed_ = true;
    TSpeedButton::MouseDown(button, shift, x, y);
    Invalidate();
}

void TBavSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) pressed_ = false;
    TSpeedButton::MouseUp(button, shift, x, y);
    Invalidate();
}

// The frame comes first, then the glyph and caption on top of it. The themed branch is empty
// because the style has already painted the face. Example: a width of 20 and a 16-pixel glyph give
// x = (20 - 16) / 2 = 2, or 3 while down. A glyph wider than the button is clamped to 0.
void TBavSpeedButton::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    RECT r = {0, 0, Width(), Height()};
    const bool down = pressed_ || Down();
    if (PaintThemed(down)) {
    } else if (Flat()) {
        DrawEdge(canvas->Handle(), &r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
        InflateRect(&r, -1, -1);
    } else {
        DrawFrameControl(canvas->Handle(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0));
    }
    const int shift = down ? 1 : 0;
    TBitmap* glyph = Glyph();
    if (glyph && !glyph->Empty()) {
        glyph->SetTransparent(true);
        canvas->Draw(std::max(0, (Width() - glyph->Width()) / 2) + shift,
                     std::max(0, (Height() - glyph->Height()) / 2) + shift, glyph);
    }
    const AnsiString caption = Caption();
    if (!caption.empty()) {
        canvas->Brush()->SetStyle(bsClear);
        RECT text = {shift, shift, Width() + shift, Height() + shift};
        DrawText(canvas->Handle(), caption.data(), int(caption.size()), &text,
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

// ---- TBqgEditButton ------------------------------------------------------------------------------

void TBqgEditButton::Published(TPublished<TBqgEditButton>& p) {
    using C = TBqgEditButton;
    p.Property("Glyph", &C::Glyph, &C::SetGlyph);
    p.Property("ButtonCaption", &C::ButtonCaption, &C::SetButtonCaption);
    p.Property("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(1);
    p.Property("Flat", &C::Flat, &C::SetFlat).Default(false);
    p.Property("FocusControl", &C::FocusControl, &C::SetFocusControl);
    p.Property("TabStop", &C::TabStop, &C::SetTabStop).Default(false);
    p.Property("OnClick", &C::OnClick, &C::SetOnClick);
}

// The free-notification link moves from the old control to the new one, so Notification can clear
// the pointer when that control is destroyed.
void TBqgEditButton::SetFocusControl(TWinControl* v) {
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = v;
    if (focusControl_) focusControl_->FreeNotification(this);
}

void TBqgEditButton::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

// The speed button is a child covering this whole control. The mouse-up of a left press fires
// Released, not the button's own click, so a release off the button still counts.
TBqgEditButton::TBqgEditButton(TComponent* owner) : TWinControl(owner) {
    button_ = new TBavSpeedButton(this);
    button_->SetParent(this);
    button_->SetOnMouseUp([this](TObject*, TMouseButton button, TShiftState, int, int) {
        if (button == mbLeft) Released();
    });
    SetTabStop(false);
    SetBounds(0, 0, 20, 25);
}

void TBqgEditButton::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    if (button_) button_->SetBounds(0, 0, width, height);
}

// OnClick runs before focus moves. Focus goes to FocusControl when it tab-stops, can take focus
// and does not have it. Failing that, it goes to this control under the same tests.
void TBqgEditButton::Released() {
    if (onClick_) onClick_(this);
    if (focusControl_ && focusControl_->TabStop() && focusControl_->CanFocus() && !focusControl_->Focused())
        focusControl_->SetFocus();
    else if (TabStop() && !Focused() && CanFocus())
        SetFocus();
}

// ---- TBqgEditBtn ---------------------------------------------------------------------------------

void TBqgEditBtn::Published(TPublished<TBqgEditBtn>& p) {
    using C = TBqgEditBtn;
    p.Property("EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(true);
    p.Property("RightAlign", &C::RightAlign, &C::SetRightAlign).Default(false);
    p.Property("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth);
    p.Property("ButtonCaption", &C::ButtonCaption, &C::SetButtonCaption);
    p.Property("Glyph", &C::Glyph, &C::SetGlyph);
    p.Property("IsWinXP", &C::IsWinXP, &C::SetIsWinXP).Default(false);
    p.Property("OnClickBtn", &C::OnClickBtn, &C::SetOnClickBtn);
}

// Making the edit its own button's FocusControl returns focus to the text after a click. OnClick
// goes through the virtual ClickButton, so the unit edit can replace the action.
TBqgEditBtn::TBqgEditBtn(TComponent* owner) : TCustomEdit(owner) {
    button_ = new TBqgEditButton(this);
    button_->SetBounds(0, 0, 18, 18);
    button_->SetParent(this);
    button_->SetFocusControl(this);
    button_->SetOnClick([this](TObject* sender) { ClickButton(sender); });
    SetText("0");
}

void TBqgEditBtn::ClickButton(TObject* sender) {
    if (onClickBtn_) onClickBtn_(sender);
}

void TBqgEditBtn::SetButtonWidth(int v) {
    button_->SetWidth(v);
    Resize();
}

void TBqgEditBtn::SetUnitSize(int v) {
    unitSize_ = v;
    SetEditRect();
    Invalidate();
}

// EM_SETRECTNP is honoured only by multiline edits, hence ES_MULTILINE, and WS_CLIPCHILDREN keeps
// the edit's painting off the button. ES_RIGHT counts only when the window is created, which is
// why SetRightAlign recreates the window.
void TBqgEditBtn::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
    if (rightAlign_) params.Style |= ES_RIGHT;
}

void TBqgEditBtn::SetRightAlign(bool v) {
    if (v == rightAlign_) return;
    rightAlign_ = v;
    RecreateWnd();
}

void TBqgEditBtn::CreateWnd() {
    TCustomEdit::CreateWnd();
    SetEditRect();
}

void TBqgEditBtn::SetEditRect() {
    if (!HandleAllocated()) return;
    // Example: a client width of 100 and a button width of 18 give a right edge of 100 - 21 = 79.
    // With a unit size of 20 it is 100 - 41 - 3 = 56, which leaves the strip that PaintUnit draws
    // in.
    const int edge = BorderStyle() == bsSingle ? 1 : 2;
    RECT r = {edge, edge, ClientWidth() - (button_->Width() + unitSize_ + 3) - (unitSize_ > 0 ? 3 : 0),
              ClientHeight() + 1};
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TBqgEditBtn::Resize() {
    TCustomEdit::Resize();
    // With a border, the button stops 4 pixels short of the outer right and bottom edges. A width
    // of 120 and a button width of 18 put it at left 98.
    const int inset = BorderStyle() == bsNone ? 0 : 4;
    button_->SetBounds(Width() - button_->Width() - inset, 0, button_->Width(), Height() - inset);
    SetEditRect();
}

// F4 presses the button; Alt+F4 and Ctrl+F4 close the window (the form,
// the document) and press nothing.
void TBqgEditBtn::KeyDown(Word& key, TShiftState shift) {
    // key is tested after the base handler, which gets it by reference, so any change made there
    // is honoured.
    TCustomEdit::KeyDown(key, shift);
    if (key == VK_F4 && !shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) ClickButton(this);
}

void TBqgEditBtn::WndProc(TMessage& message) {
    // With EditorEnabled off, typed characters are marked handled and never reach the edit, while
    // the button still works.
    if (message.Msg == CN_CHAR && !editorEnabled_) {
        message.Result = 1;
        return;
    }
    // Paste and cut are dropped under the same switch, or when the edit is read-only; copy still
    // passes.
    if ((message.Msg == WM_PASTE || message.Msg == WM_CUT) && (!editorEnabled_ || ReadOnly())) return;
    TCustomEdit::WndProc(message);
}

// ---- TBqgUnitEditBtn -----------------------------------------------------------------------------

void TBqgUnitEditBtn::Published(TPublished<TBqgUnitEditBtn>& p) {
    using C = TBqgUnitEditBtn;
    p.Property("Units", &C::Units, &C::SetUnits);
    p.Property("UnitID", &C::UnitID, &C::SetUnitID);
    p.Property("UnitSpace", &C::UnitSpace, &C::SetUnitSpace).Default(20);
}

TBqgUnitEditBtn::TBqgUnitEditBtn(TComponent* owner) : TBqgEditBtn(owner), units_(std::make_unique<TStringList>()) {
    SetUnitSize(20);
    SetRightAlign(true);
}

void TBqgUnitEditBtn::SetUnits(TStrings* v) {
    if (v) units_->Assign(v);
}

void TBqgUnitEditBtn::SetUnitID(const AnsiString& v) {
    unitID_ = v;
    Invalidate();
}

// Replaces the base action, so OnClickBtn is not fired. Menu ids are the item index plus one,
// which keeps 0 free. Without TPM_RETURNCMD the choice is posted to this window as WM_COMMAND, and
// WndProc turns it into the unit.
void TBqgUnitEditBtn::ClickButton(TObject*) {
    if (!HandleAllocated()) return;
    const HMENU menu = CreatePopupMenu();
    for (int i = 0; i < units_->Count(); ++i) AppendMenu(menu, MF_STRING, UINT_PTR(i + 1), units_->Strings(i).c_str());
    POINT at{ClientWidth() - 15, ClientHeight()};
    ::ClientToScreen(Handle(), &at);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, at.x, at.y, 0, Handle(), nullptr);
    DestroyMenu(menu);
}

// Drawn straight onto the window DC after the edit's own paint. Example: a client width of 100, a
// button of 18 and a unit size of 20 give a strip from 59 to 79, 3 pixels right of the text edge
// at 56.
void TBqgUnitEditBtn::PaintUnit() {
    if (!HandleAllocated() || unitID_.empty()) return;
    const HDC dc = GetDC(Handle());
    const HGDIOBJ old = SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    RECT r = {ClientWidth() - Button()->Width() - 3 - UnitSize(), 2, ClientWidth() - Button()->Width() - 3,
              ClientHeight()};
    DrawText(dc, unitID_.data(), int(unitID_.size()), &r, DT_EDITCONTROL | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
}

void TBqgUnitEditBtn::WndProc(TMessage& message) {
    // Menu choices come with no sending window; a notification (or its echo
    // from the grid) is no unit choice.
    if (message.Msg == WM_COMMAND && message.LParam == 0) {
        const int id = LOWORD(message.WParam);
        // Ids outside 1 to Count are ignored, but the message is still consumed and never reaches
        // the edit.
        if (id >= 1 && id <= units_->Count()) SetUnitID(units_->Strings(id - 1));
        return;
    }
    TBqgEditBtn::WndProc(message);
    if (message.Msg == WM_PAINT) PaintUnit();
}
