// Drop-down windows and the colour picker. The palette is built on its
// first opening and shows the current colour pressed each time it opens.
#include "report/ui/qm_ctrls_popup.h"

#include <algorithm>

#include "platform/gdi/sysparams.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"
#include "report/core/qm_resourcestrings.h"

// Called in the picker's constructor ahead of SetColorType, which loads the glyph bitmaps by
// resource name.
void QmCtrlsGlyphsAnchor();

// ---- the drop-down window ------------------------------------------------------------

TQmPopupWindow::TQmPopupWindow(TComponent* owner) : TForm(owner, 0) {
    // The window starts borderless and hidden; PopUp places it beside a button and shows it.
    SetBorderStyle(bsNone);
    SetVisible(false);
}

// Closing on destruction also releases the opener's pressed state, because CloseUp resets the
// button that opened the window.
TQmPopupWindow::~TQmPopupWindow() { CloseUp(); }

void TQmPopupWindow::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // Replaces the inherited style outright rather than adding to it, so the window is a bare
    // popup with a dialog frame and no caption.
    params.Style = WS_POPUP | WS_DLGFRAME;
}

void TQmPopupWindow::AdjustClientRect(TRect& rect) const {
    TForm::AdjustClientRect(rect);
    // Shrinks the client area by borderWidth_ on every side, so child controls are laid out inside
    // that inset.
    InflateRect(&rect, -borderWidth_, -borderWidth_);
}

void TQmPopupWindow::PopUp(TControl* button) {
    // A PopUp while Active() is true is ignored, so OnPopup fires once per opening and button_
    // keeps the first opener.
    if (Active()) return;
    button_ = button;
    // OnPopup runs before ShowAt, so a handler that resizes the window has its new Width and
    // Height used for placement.
    if (OnPopup) OnPopup(this);
    ShowAt(button);
}

void TQmPopupWindow::ShowAt(TControl* button) {
    TRect r;
    // A windowed control reports its screen rectangle directly; a graphic control has no handle,
    // so its bounds are relative to its parent and are converted to screen coordinates through the
    // parent.
    if (auto* window = dynamic_cast<TWinControl*>(button)) {
        GetWindowRect(window->Handle(), &r);
    } else {
        const TPoint origin = button->Parent()->ClientToScreen(TPoint{button->Left(), button->Top()});
        r = TRect(origin.x, origin.y, origin.x + button->Width(), origin.y + button->Height());
    }
    // The default spot is below the button, left-aligned with it. If that overflows the right
    // edge, the window is right-aligned with the button; if it overflows the bottom, it opens
    // above. Example: a button spanning x 900–960 on a 1024-wide screen with a 200-wide window
    // gives x = 960 - 200 = 760.
    int x = r.left, y = r.bottom;
    if (x + Width() > GetSystemMetrics(SM_CXSCREEN)) x = r.right - Width();
    if (y + Height() > GetSystemMetrics(SM_CYSCREEN)) y = r.top - Height();
    // Clamping to zero keeps the window on screen when flipping left or up would push it past the
    // top-left corner; there is no clamp on the right or bottom.
    x = std::max(x, 0);
    y = std::max(y, 0);
    // The window is shown without activation and then given focus explicitly, so that losing focus
    // later reaches WMKillFocus and closes it.
    SetWindowPos(Handle(), HWND_TOP, x, y, Width(), Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    ::SetFocus(Handle());
}

void TQmPopupWindow::CloseUp() {
    // Visibility is read before hiding, so the window-level hide and reparent run only when the
    // window was showing and has a handle. A repeat call only hides again and finds no opener.
    const bool wasVisible = Visible();
    SetVisible(false);
    if (wasVisible && HandleAllocated()) {
        SetWindowPos(Handle(), 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        SetParent(nullptr);
    }
    // The button that opened the window must not stay drawn pressed.
    TControl* button = std::exchange(button_, nullptr);
    // Only a TQmPopupWindowButton that still shows as dropped is released. Its DropDown(false)
    // calls CloseUp again, which by then finds button_ cleared and stops.
    if (auto* opener = dynamic_cast<TQmPopupWindowButton*>(button); opener && opener->Dropped())
        opener->DropDown(false);
}

void TQmPopupWindow::DestroyWnd() {
    // Closes before the handle is destroyed, so the hide and SetParent in CloseUp still have a
    // live handle.
    CloseUp();
    TForm::DestroyWnd();
}

void TQmPopupWindow::WMKillFocus(TMessage& Message) {
    // The default handling runs first, then the window closes, so anything that takes focus away
    // dismisses it.
    Inherited::Dispatch(Message);
    CloseUp();
}

// ---- the button that opens it --------------------------------------------------------

TQmPopupWindowButton::TQmPopupWindowButton(TComponent* owner) : TQmToolbarButton(owner) { SetFlat(true); }

void TQmPopupWindowButton::SetDropDownPanel(TQmPopupWindow* v) {
    panel_ = v;
    // The panel's OnClose releases this button whenever the panel closes; the handler captures
    // this button.
    if (v) v->OnClose = [this](TObject*) { DropDown(false); };
}

void TQmPopupWindowButton::Click() {
    // When a panel is available, or the button is already dropped, a click always drops down
    // instead of running the ordinary click. For the picker, GetDropDownPanel builds the palette
    // on its first call.
    if (dropped_ || GetDropDownPanel()) {
        DropDown(true);
        return;
    }
    TQmToolbarButton::Click();
}

void TQmPopupWindowButton::DropDown(bool value) {
    TQmPopupWindow* panel = GetDropDownPanel();
    // Without a panel there is nothing to show or hide, and dropped_ keeps its value.
    if (!panel) return;
    dropped_ = value;
    if (!value) {
        panel->CloseUp();
        // The button returns to whatever RestingState reports and repaints at once, so the pressed
        // look goes away.
        SetState(RestingState());
        Repaint();
        return;
    }
    SetState(tbsDown);
    // At design time the button is drawn down, but no window opens.
    if (!ComponentState().Contains(csDesigning)) panel->PopUp(this);
    Repaint();
}

// ---- colour buttons --------------------------------------------------------------------

void TQmColorSpeedButton::SetCurColor(TColor v) {
    curColor_ = v;
    // This only invalidates; Paint draws the swatch from curColor_.
    Invalidate();
}

void TQmColorSpeedButton::Paint() {
    // Paints over the standard speed-button face. A disabled button gets the button-face fill
    // instead of its colour.
    TSpeedButton::Paint();
    TCanvas* canvas = Canvas();
    const TRect r(0, 0, Width() - 1, Height() - 1);
    const bool enabled = Enabled();
    canvas->Pen()->SetColor(enabled ? TColor(0x808080) : clInactiveCaption);
    canvas->Brush()->SetColor(enabled ? curColor_ : clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    const int h = r.bottom - r.top;
    // With a glyph, a 16x4 bar of the colour sits below the centre and shifts one pixel right and
    // down while pressed, following the glyph. For a 24x24 button, x = 12 - 8 = 4 and y = 12 + 4 =
    // 16, or 5 and 17 when pressed.
    if (!Glyph()->Empty()) {
        const int down = State() == bsDown || State() == bsExclusive ? 1 : 0;
        const int x = (Width() + 1) / 2 - 8 + down, y = (Height() + 1) / 2 + 4 + down;
        canvas->Pen()->SetColor(curColor_);
        canvas->Brush()->SetColor(curColor_);
        canvas->Rectangle(x, y, x + 16, y + 4);
    } else if (!Caption().empty()) {
        // A captioned button, as the palette's automatic entry is, gets a clear outline inset by
        // h/7 and then a swatch inset by h/6+3. For h = 21, d = 3 and e = 6, so the swatch runs
        // from (7,6) to (18,17).
        const int d = h / 7, e = h / 6 + 3;
        const TPoint outline[] = {{d, d}, {r.right - d, d}, {r.right - d, r.bottom - d}, {d, r.bottom - d}};
        // The fill colour chosen above is saved around the clear-brush polygon, so the swatch
        // still gets it.
        const TColor swatch = canvas->Brush()->Color();
        canvas->Brush()->SetStyle(bsClear);
        canvas->Polygon(outline, 4);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(swatch);
        canvas->Rectangle(e + 1, e, r.bottom - e + 3, r.bottom - e + 2);
    } else {
        // A plain cell is filled with its colour, inset by h/6+1 on each side and outlined with
        // the pen set above.
        const int e = h / 6 + 1;
        canvas->Rectangle(e, e, r.right - e + 1, r.bottom - e + 1);
    }
}

// ---- the colour picker -----------------------------------------------------------------

const std::array<TColor, 40> TQmColorPickerButton::kPalette = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
    0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};

TQmColorPickerButton::TQmColorPickerButton(TComponent* owner)
    : TQmPopupWindowButton(owner), colorDialog_(std::make_unique<TColorDialog>(nullptr)),
      autoCaption_(QmEngineString(47229)) {
    QmCtrlsGlyphsAnchor();
    // The dialog opens fully expanded and accepts any colour.
    colorDialog_->SetOptions({cdFullOpen, cdSolidColor, cdAnyColor});
    SetDropdownCombo(true);
    SetDropdownAlways(true);
    // The type is set last, so its glyph, automatic colour and caption replace the caption set in
    // the initialiser.
    SetColorType(qmptFill);
}

TQmColorPickerButton::~TQmColorPickerButton() {
    // Closes the palette, releasing this button's pressed state, before the members are destroyed.
    if (palette_) palette_->CloseUp();
}

void TQmColorPickerButton::SetColorType(TQmColorType v) {
    colorType_ = v;
    struct Look {
        const char* glyph;
        TColor color;
        int caption;
    };
    static constexpr Look looks[] = {{"Qm_FONTCOLOR", clWindowText, 45878},
                                     {"Qm_LINECOLOR", clBlack, 45878},
                                     {"Qm_BACKGROUDCOLOR", clNone, 47229},
                                     {"Qm_HIGHLIGHTCOLOR", clWindow, 45878}};
    // The custom type keeps whatever glyph, automatic colour and caption are already set. Every
    // other type indexes looks by its enum value, so the table order must follow TQmColorType.
    if (v != qmptCustom) {
        const Look& look = looks[v];
        TBitmap glyph;
        glyph.LoadFromResourceName(0, look.glyph);
        SetGlyph(&glyph);
        autoColor_ = look.color;
        autoCaption_ = QmEngineString(look.caption);
    }
    // Recolours the bar of the newly loaded glyph with the current colour.
    SetCurrentColor(currentColor_);
}

void TQmColorPickerButton::SetCurrentColor(TColor v) {
    currentColor_ = v;
    // Without a glyph there is no bar to recolour, but the value is still stored.
    if (Glyph()->Empty()) return;
    TBitmap glyph;
    glyph.Assign(Glyph());
    glyph.Canvas()->Brush()->SetStyle(bsSolid);
    glyph.Canvas()->Brush()->SetColor(v);
    // Works on a copy and sets it back so the button picks up the change. The strip from row 12
    // down carries the colour.
    glyph.Canvas()->FillRect(TRect(0, 12, 15, 15));
    SetGlyph(&glyph);
}

TSpeedButton* TQmColorPickerButton::PaletteButton(int index) const {
    return index == 41 ? otherButton_ : cells_[static_cast<size_t>(index)];
}

void TQmColorPickerButton::BuildPalette() {
    // Built from GetDropDownPanel on the first drop-down, with the button's font. The buttons are
    // owned by the palette window.
    palette_ = std::make_unique<TQmPopupWindow>(nullptr);
    palette_->Font()->Assign(Font());
    // A row holds eight cells of ColorSize plus ColorSpace between the horizontal margins.
    palette_->SetClientWidth((ColorSpace + ColorSize) * 8 + 2 * HoriMargin);
    palette_->SetClientHeight(TopMargin + BottomMargin + ColorSpaceBottom + 5 * ButtonHeight + 7 * ColorSpaceTop);
    const int width = palette_->ClientWidth() - 2 * HoriMargin;
    // Every button gets the palette as parent and the same click handler. Its Tag is what
    // ColorClick reads: 0–39 for the colour cells, 41 for the automatic entry and 42 for the Other
    // button.
    auto add = [this](TSpeedButton* button, int tag, int left, int top, int w, int h) {
        button->SetParent(palette_.get());
        button->SetFlat(true);
        button->SetTag(tag);
        button->SetBounds(left, top, w, h);
        button->SetOnClick([this](TObject* sender) { ColorClick(sender); });
    };
    // The automatic entry spans the full width and starts pressed. It shares group 1 with the
    // cells, so pressing one releases the rest, and AllowAllUp lets all of them be up.
    auto* automatic = new TQmColorSpeedButton(palette_.get());
    add(automatic, 41, HoriMargin, TopMargin + DragBarSpace + 2 * DragBarHeight, width, ButtonHeight);
    automatic->SetGroupIndex(1);
    automatic->SetAllowAllUp(true);
    automatic->SetDown(true);
    automatic->SetCurColor(autoColor_);
    automatic->SetCaption(autoCaption_);
    // The automatic entry is stored after the 40 colour cells.
    cells_[40] = automatic;
    const int step = ColorSpace + ColorSize;
    for (int i = 0; i < 40; ++i) {
        auto* cell = new TQmColorSpeedButton(palette_.get());
        // Cell i goes to column i % 8 and row i / 8 below the automatic entry, so i = 13 lands in
        // column 5 of the second row.
        add(cell, i, automatic->Left() + step * (i % 8), automatic->Top() + automatic->Height() + ColorSpaceTop + step * (i / 8),
            ColorSize, ColorSize);
        cell->SetGroupIndex(1);
        cell->SetAllowAllUp(true);
        cell->SetCurColor(kPalette[static_cast<size_t>(i)]);
        cells_[static_cast<size_t>(i)] = cell;
    }
    otherButton_ = new TSpeedButton(palette_.get());
    // The Other button is a plain speed button below the last row, tagged 42 so that ColorClick
    // opens the dialog.
    add(otherButton_, 42, automatic->Left(), cells_[39]->Top() + ColorSize + ColorSpaceBottom, width, ButtonHeight);
    otherButton_->SetCaption(QmEngineString(47230));
}

TQmPopupWindow* TQmColorPickerButton::GetDropDownPanel() {
    // Runs before every drop-down. It builds the palette on first use, then presses the automatic
    // entry if the current colour equals the automatic colour, else the cell of matching colour,
    // else none.
    if (!palette_) BuildPalette();
    const bool automatic = autoColor_ == currentColor_;
    cells_[40]->SetDown(automatic);
    // When the automatic colour is also a palette colour, only the automatic entry shows as down.
    for (int i = 0; i < 40; ++i) cells_[static_cast<size_t>(i)]->SetDown(!automatic && kPalette[static_cast<size_t>(i)] == currentColor_);
    return palette_.get();
}

void TQmColorPickerButton::ColorClick(TObject* sender) {
    auto* button = static_cast<TSpeedButton*>(sender);
    // Tag 42 is checked first because that sender is a plain TSpeedButton, not a
    // TQmColorSpeedButton.
    if (button->Tag() == 42) {
        colorDialog_->SetColor(currentColor_);
        // A cancelled dialog keeps the colour and fires no event, but the palette still closes
        // below.
        if (colorDialog_->Execute()) {
            SetCurrentColor(colorDialog_->Color());
            if (OnColorChange) OnColorChange(this);
        }
    } else {
        SetCurrentColor(static_cast<TQmColorSpeedButton*>(button)->CurColor());
        if (OnColorChange) OnColorChange(this);
    }
    // Closes the palette and releases this button whichever entry was clicked.
    DropDown(false);
}
