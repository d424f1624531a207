// The toolbar button's states (up, hot, pressed, toggled, disabled), its
// clicks, repeats, groups and drop-down menu, and its flat painting.
#include "report/ui/qm_tbqyctls.h"

#include <algorithm>

#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"
#include "report/ui/qm_tbqycmn.h"

namespace {

// The one button of the process under the pointer, lit up.
TToolbarButtonQy* HotButton = nullptr;

}  // namespace

TToolbarButtonQy::TToolbarButtonQy(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
    SetBounds(0, 0, 22, 23);
    SetColor(clBtnFace);
    glyph_.OnChange = [this](TObject*) { Invalidate(); };
    // The hook tells HookProc when the application is activated or deactivated and when the mouse
    // moves, so the shared hot button can be unlit even when it gets no leave message of its own.
    // The destructor removes the same hook.
    AddHookClient(&TToolbarButtonQy::HookProc, THookCodes{hcActivateApp, hcMouseMove},
                  ComponentState().Contains(csDesigning));
}

TToolbarButtonQy::~TToolbarButtonQy() {
    // Without this, HookProc and the next EnterHot would reach a destroyed button through the
    // shared pointer.
    if (HotButton == this) HotButton = nullptr;
    RemoveHookClient(&TToolbarButtonQy::HookProc);
}

void TToolbarButtonQy::HookProc(THookCode code, HWND, WPARAM wParam, LPARAM) {
    TToolbarButtonQy* hot = HotButton;
    if (!hot) return;
    // With hcActivateApp, a zero wParam means the application is being deactivated. The light
    // stays on then only if the hot button has ShowBorderWhenInactive set.
    const bool deactivated = code == hcActivateApp && !wParam && !hot->showBorderWhenInactive_;
    bool elsewhere = false;
    if (code == hcMouseMove) {
        POINT cursor;
        GetCursorPos(&cursor);
        // Any control found under the screen cursor other than the hot button means the pointer
        // has moved on.
        elsewhere = FindDragTarget(TPoint{cursor.x, cursor.y}, true) != hot;
    }
    if (deactivated || elsewhere) hot->LeaveHot();
}

void TToolbarButtonQy::SetState(TToolbarButtonState v) {
    // Repaints only on a real change, so repeated calls with the same state cost nothing.
    if (v == state_) return;
    state_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetDown(bool v) {
    // A button outside any group can never be down, whatever is asked.
    if (groupIndex_ == 0) v = false;
    if (v == down_) return;
    // A group's down button goes up only when all may be up.
    if (down_ && !allowAllUp_) return;
    // Example: buttons A and B share group 3 and A is down. B.SetDown(true) makes B down and the
    // loop below lifts A, turning A's tbsExclusive into tbsUp.
    down_ = v;
    // Only siblings on the same parent are searched, so a same-numbered group on another parent is
    // left alone.
    if (v && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TToolbarButtonQy*>(Parent()->Controls(i));
                b && b != this && b->groupIndex_ == groupIndex_ && b->down_) {
                // The field is written directly rather than through b->SetDown(false), because
                // that call would refuse at the all-up check when AllowAllUp is false.
                b->down_ = false;
                if (b->state_ == tbsExclusive) b->SetState(tbsUp);
                b->Invalidate();
            }
    // While the mouse holds the button, MouseMove owns the state, so only the flag changes here. A
    // disabled button keeps tbsDisabled.
    if (state_ != tbsDisabled && !held_) SetState(v ? tbsExclusive : hot_ ? tbsMouseIn : tbsUp);
    Invalidate();
}

void TToolbarButtonQy::SetGroupIndex(int v) {
    groupIndex_ = v;
    if (v == 0) SetDown(false);
}

void TToolbarButtonQy::SetAllowAllUp(bool v) {
    // AllowAllUp is one setting for the whole group: it is copied to every grouped sibling on the
    // same parent, including this one.
    allowAllUp_ = v;
    if (groupIndex_ == 0 || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolbarButtonQy*>(Parent()->Controls(i)); b && b->groupIndex_ == groupIndex_)
            b->allowAllUp_ = v;
}

void TToolbarButtonQy::SetFlat(bool v) {
    flat_ = v;
    // The parent erases behind a button only where its background shows.
    TControlStyle style = ControlStyle();
    // This is the same test Paint uses to choose between drawing straight onto the parent's
    // background and drawing through a filled off-screen bitmap.
    if (opaque_ || !flat_) {
        style.Include(csOpaque);
    } else {
        style.Exclude(csOpaque);
    }
    SetControlStyle(style);
    Invalidate();
}

void TToolbarButtonQy::SetOpaque(bool v) {
    opaque_ = v;
    // Goes through SetFlat so the csOpaque style is recomputed from both flags.
    SetFlat(flat_);
}

void TToolbarButtonQy::SetNoBorder(bool v) {
    noBorder_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetHighlightWhenDown(bool v) {
    highlightWhenDown_ = v;
    // Only a down button can show the checkered face, so the repaint is skipped otherwise.
    if (down_) Invalidate();
}

void TToolbarButtonQy::SetAlignment(TAlignment v) {
    alignment_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetWordWrap(bool v) {
    wordWrap_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetDisplayMode(TButtonDisplayMode v) {
    displayMode_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetDropdownAlways(bool v) {
    dropdownAlways_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetDropdownCombo(bool v) {
    if (v == dropdownCombo_) return;
    dropdownCombo_ = v;
    // While loading, the width is left as read. Otherwise the arrow part is added or removed.
    // Example: width 22 with arrow width 9 becomes 33, and back to 22. It never goes below 1.
    if (!ComponentState().Contains(csLoading)) {
        const int part = dropdownArrowWidth_ + 2;
        SetWidth(v ? Width() + part : std::max(Width() - part, 1));
    }
    Invalidate();
}

void TToolbarButtonQy::SetDropdownArrow(bool v) {
    dropdownArrow_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetDropdownArrowWidth(int v) {
    // The width is clamped to at least 7 before comparing. A split button then grows or shrinks by
    // the difference, measured against the old value, which is why the field is set only
    // afterwards. Example: 9 to 12 widens it by 3.
    v = std::max(v, 7);
    if (v == dropdownArrowWidth_) return;
    if (dropdownCombo_ && !ComponentState().Contains(csLoading)) SetWidth(Width() + v - dropdownArrowWidth_);
    dropdownArrowWidth_ = v;
    Invalidate();
}

bool TToolbarButtonQy::InMainPart(int x, int y) const {
    // A split button's last dropdownArrowWidth_ + 2 pixels belong to the arrow. Example: width 33,
    // arrow width 9 gives right = 22, so x 0..21 is the main part.
    const int right = Width() - (IsSplit() ? dropdownArrowWidth_ + 2 : 0);
    return x >= 0 && x < right && y >= 0 && y < Height();
}

void TToolbarButtonQy::SetDropdownMenu(TPopupMenu* v) {
    dropdownMenu_ = v;
    // Registers for the removal notice that makes Notification clear this pointer.
    if (v) v->FreeNotification(this);
    Invalidate();
}

void TToolbarButtonQy::SetImages(TCustomImageList* v) {
    glyph_.SetImages(v);
    if (v) v->FreeNotification(this);
}

void TToolbarButtonQy::SetLayout(TButtonLayout v) {
    layout_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetMargin(int v) {
    if (v < -1) return;
    margin_ = v;
    Invalidate();
}

void TToolbarButtonQy::SetSpacing(int v) {
    spacing_ = v;
    Invalidate();
}

void TToolbarButtonQy::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Drops references to a popup menu or image list being removed, both registered through
    // FreeNotification in their setters.
    if (operation != opRemove) return;
    if (component == dropdownMenu_) dropdownMenu_ = nullptr;
    if (component == glyph_.Images()) glyph_.SetImages(nullptr);
}

// ---- hot tracking -----------------------------------------------------------------------

void TToolbarButtonQy::EnterHot() {
    // Disabled buttons never light up. Only one button in the process is hot at a time, so the
    // previous one is unlit first.
    if (!Enabled() || hot_) return;
    if (HotButton && HotButton != this) HotButton->LeaveHot();
    HotButton = this;
    hot_ = true;
    // A pressed or toggled state is not overridden by the hover look.
    if (state_ == tbsUp) SetState(tbsMouseIn);
    Invalidate();
    if (OnMouseEnter) OnMouseEnter(this);
}

void TToolbarButtonQy::LeaveHot() {
    // A held button keeps its light while the pointer is dragged off it; the release or cancel
    // unlights it. Inside Click (clicking_), a tbsDown state is kept so the pressed look lasts
    // through the handler.
    if (!Enabled() || !hot_ || held_) return;
    hot_ = false;
    if (HotButton == this) HotButton = nullptr;
    if (state_ == tbsMouseIn || (state_ == tbsDown && !clicking_)) SetState(RestingState());
    Invalidate();
    if (OnMouseExit) OnMouseExit(this);
}

void TToolbarButtonQy::CMMouseEnter(TMessage& Message) {
    // The base dispatch runs first, then the hover state follows.
    TGraphicControl::Dispatch(Message);
    EnterHot();
}

void TToolbarButtonQy::CMMouseLeave(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    LeaveHot();
}

// ---- pressing ------------------------------------------------------------------------------

void TToolbarButtonQy::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Other buttons, and presses on a disabled button, get only the base handling: no state, no
    // click.
    if (!Enabled() || button != mbLeft) {
        TGraphicControl::MouseDown(button, shift, x, y);
        return;
    }
    EnterHot();
    // A non-split drop-down counts the whole button as its arrow. A split one counts only the
    // arrow part. Example: width 33, arrow width 9, so x >= 22 presses the arrow.
    arrowPressed_ = HasDropdown() && !(dropdownCombo_ && x < Width() - dropdownArrowWidth_ - 2);
    // A toggled-down button stays tbsExclusive while pressed.
    if (!down_) SetState(tbsDown);
    Invalidate();
    // An arrow press is not held: it clicks, and so opens the menu, at once on mouse down. A
    // main-part press is held until release.
    if (!arrowPressed_) held_ = true;
    TGraphicControl::MouseDown(button, shift, x, y);
    if (arrowPressed_) {
        Click();
    } else if (repeating_) {
        Click();
        if (!repeatTimer_) {
            repeatTimer_ = std::make_unique<TTimer>(nullptr);
            repeatTimer_->SetOnTimer([this](TObject*) { RepeatTick(); });
        }
        repeatTimer_->SetEnabled(false);
        repeatTimer_->SetInterval(Cardinal(repeatDelay_));
        repeatTimer_->SetEnabled(true);
    }
    // arrowPressed_ is true only while this call runs, so the Click above and its painting see it
    // and later key clicks do not.
    arrowPressed_ = false;
}

void TToolbarButtonQy::RepeatTick() {
    // Every tick after the first uses the shorter interval.
    repeatTimer_->SetInterval(Cardinal(repeatInterval_));
    POINT p;
    GetCursorPos(&p);
    const TPoint local = ScreenToClient(TPoint{p.x, p.y});
    // Repeats need the press still held and captured with the pointer over the main part.
    // Otherwise the timer stops, and MouseMove restarts it when the pointer comes back inside.
    if (repeating_ && held_ && MouseCapture() && InMainPart(local.x, local.y)) {
        Click();
    } else {
        repeatTimer_->SetEnabled(false);
    }
}

void TToolbarButtonQy::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    // Back under the pointer after a click took the light away.
    if (!hot_ && HotButton != this && (showBorderWhenInactive_ || AppIsActive())) EnterHot();
    // Only a held press changes the look below: pressed while inside, up when dragged out, so the
    // user can see that releasing there will not click.
    if (!held_) return;
    const bool inside = InMainPart(x, y);
    if (inside && repeatTimer_) repeatTimer_->SetEnabled(true);
    SetState(down_ ? tbsExclusive : inside ? tbsDown : tbsUp);
}

void TToolbarButtonQy::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Any release ends repeating.
    repeatTimer_.reset();
    if (button == mbRight && Enabled()) {
        // A right release ends a hold and unlights the button. The check below then returns, since
        // only the left button clicks.
        held_ = false;
        LeaveHot();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != mbLeft || !held_) return;
    held_ = false;
    // A repeating button has already clicked on the press and on each tick, so its release only
    // restores the look. A release outside the main part cancels the press.
    if (InMainPart(x, y) && !repeating_) {
        Click();
    } else {
        SetState(RestingState());
        LeaveHot();
    }
}

void TToolbarButtonQy::WMCancelMode(TMessage& Message) {
    repeatTimer_.reset();
    // A cancelled press ends like a release outside: no click, resting state, light off.
    if (held_) {
        held_ = false;
        SetState(RestingState());
        LeaveHot();
    }
    TGraphicControl::Dispatch(Message);
}

void TToolbarButtonQy::CMEnabledChanged(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    // The state is written directly and the repaint comes at the end. A disabled button drops its
    // light, its hold and its repeat timer. A re-enabled one returns to up, or to toggled if it is
    // down in a group.
    if (!Enabled()) {
        state_ = tbsDisabled;
        hot_ = held_ = false;
        if (HotButton == this) HotButton = nullptr;
        repeatTimer_.reset();
    } else if (state_ == tbsDisabled) {
        state_ = RestingState();
    }
    Invalidate();
}

bool TToolbarButtonQy::CanClickByKey() const {
    return Parent() && Parent()->CanFocus() && Enabled() && Visible();
}

void TToolbarButtonQy::CMDialogChar(TMessage& Message) {
    // Accelerators come only from a caption that is shown. Result 1 marks the character as
    // handled.
    if (CanClickByKey() && displayMode_ != dmGlyphOnly && IsAccel(Word(Message.WParam), Caption())) {
        Click();
        Message.Result = 1;
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TToolbarButtonQy::CMDialogKey(TMessage& Message) {
    const Word key = Word(Message.WParam);
    // Enter clicks a Default button and Escape a Cancel button, only with no Shift, Ctrl or Alt
    // held.
    if (((key == VK_RETURN && default_) || (key == VK_ESCAPE && cancel_)) &&
        KeyDataToShiftState(Message.LParam).Empty() && CanClickByKey()) {
        Click();
        Message.Result = 1;
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TToolbarButtonQy::Click() {
    // The modal result goes to the parent form before any handler runs.
    if (modalResult_ != mrNone)
        if (TCustomForm* form = ::GetParentForm(this)) form->SetModalResult(modalResult_);
    // Repeat clicks on the main part only fire OnClick, with no toggling, no state change and no
    // menu.
    if (repeating_ && !arrowPressed_) {
        TGraphicControl::Click();
        return;
    }
    clicking_ = true;
    // Arrow presses never toggle. A down button whose group forbids all-up stays down.
    if (groupIndex_ != 0 && !arrowPressed_ && (!down_ || allowAllUp_)) SetDown(!down_);
    // A non-split drop-down shows its menu on every click, including key clicks. A split one shows
    // it only for an arrow press.
    const bool showMenu = HasDropdown() && !(dropdownCombo_ && !arrowPressed_);
    if (state_ == tbsUp || state_ == tbsMouseIn) {
        state_ = tbsDown;
        // Repaint rather than Invalidate, so the pressed look is on screen before the handler or
        // menu runs.
        Repaint();
    }
    // The click may open a window under which the pointer moves on: the
    // light goes now and comes back with the next move over the button.
    LeaveHot();
    if (showMenu) {
        // A non-split drop-down fires OnClick and then shows the menu. A split arrow press shows
        // only the menu.
        if (!dropdownCombo_) TGraphicControl::Click();
        ShowDropdownMenu();
    } else {
        TGraphicControl::Click();
    }
    clicking_ = false;
    // Undoes the pressed look set above. Toggled states are left as SetDown made them.
    if (state_ == tbsDown) SetState(tbsUp);
    if (!ComponentState().Contains(csDestroying)) Invalidate();
}

void TToolbarButtonQy::ShowDropdownMenu() {
    // Mouse capture is released so the menu, not the button, takes the mouse.
    SetMouseCapture(false);
    bool showMenu = dropdownMenu_ != nullptr, removeClicks = true;
    // OnDropdown may cancel the menu, or keep the clicks that follow it. Without a menu nothing
    // shows, whatever the handler says.
    if (OnDropdown) OnDropdown(this, showMenu, removeClicks);
    if (!dropdownMenu_ || !showMenu) return;
    const TPopupAlignment savedAlignment = dropdownMenu_->Alignment();
    dropdownMenu_->SetAlignment(paLeft);
    TPoint at{0, Height()};
    // Without ToolbarDockPositionOf, 4 is used. Side 2 opens the menu at the button's top-right
    // corner, side 3 at its top-left corner with right alignment, and any other value below the
    // bottom-left corner.
    const int side = ToolbarDockPositionOf ? ToolbarDockPositionOf(this) : 4;
    if (side == 2) at = {Width(), 0};
    if (side == 3) {
        at = {0, 0};
        dropdownMenu_->SetAlignment(paRight);
    }
    at = ClientToScreen(at);
    dropdownMenu_->SetPopupComponent(this);
    dropdownMenu_->Popup(at.x, at.y);
    // The menu's own alignment is put back after the popup.
    dropdownMenu_->SetAlignment(savedAlignment);
    if (!removeClicks) return;
    // The press that closed the menu must not open it again.
    const TPoint origin = ClientToScreen(TPoint{0, 0});
    const TRect mine(origin.x, origin.y, origin.x + Width(), origin.y + Height());
    std::vector<MSG> others;
    MSG msg;
    // Pending mouse-button messages are all taken off the queue. Presses inside the button's
    // screen rectangle are dropped; ups and presses elsewhere are kept and reposted afterwards.
    // They are gathered first so this loop never peeks its own reposts again.
    while (PeekMessage(&msg, 0, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // WM_QUIT was removed by the peek, so it is posted again to keep the quit pending.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        const bool pressOnMe = msg.message != WM_LBUTTONUP && msg.message != WM_RBUTTONUP &&
                               msg.message != WM_MBUTTONUP && PtInRect(&mine, msg.pt);
        if (!pressOnMe) others.push_back(msg);
    }
    for (const MSG& m : others) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
}

// ---- painting --------------------------------------------------------------------------------

void TToolbarButtonQy::Paint() {
    // A flat, non-opaque button draws straight onto the canvas, so the parent's background stays
    // visible around the content.
    if (!opaque_ && flat_) {
        PaintOn(Canvas());
        return;
    }
    // Opaque buttons are drawn off-screen and shown in one go.
    TBitmap buffer;
    buffer.SetWidth(Width());
    buffer.SetHeight(Height());
    buffer.Canvas()->Brush()->SetColor(Color());
    // The bitmap starts filled with the button colour; PaintOn draws only borders, glyph, text and
    // arrows over it.
    buffer.Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    PaintOn(buffer.Canvas());
    BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), buffer.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TToolbarButtonQy::PaintOn(TCanvas* canvas) {
    const TRect whole(0, 0, Width(), Height());
    TRect r = whole;
    canvas->Font()->Assign(Font());
    // isDown covers both pressed states. Example: a split button held on its arrow has isDown true
    // but pressed false, so the arrow part is sunk and the main part raised.
    const bool isDown = state_ == tbsDown || state_ == tbsExclusive;
    const bool split = IsSplit();
    // A split button held on its arrow shows only the arrow part pressed.
    const bool pressed = state_ == tbsExclusive || (state_ == tbsDown && !(split && arrowPressed_));
    // At design time the border always shows. NoBorder hides it otherwise. A non-flat button
    // always has one; a flat one only while down, or while hot and enabled.
    const bool border = ComponentState().Contains(csDesigning) ||
                        (!noBorder_ && (!flat_ || isDown || (hot_ && state_ != tbsDisabled)));
    // Flat buttons get a thin one-line edge. Others get a soft full 3-D edge with the middle
    // filled.
    const auto edge = [&](TRect at, bool sunk) {
        const HDC dc = canvas->Handle();
        if (flat_) DrawEdge(dc, &at, sunk ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        else DrawEdge(dc, &at, sunk ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    };
    const int arrowLeft = whole.right - dropdownArrowWidth_ - 2;
    if (split) {
        // Example: width 33, arrow width 9, so the arrow edge covers x 22..31 and the main part
        // 0..22.
        if (border) edge(TRect(arrowLeft, 0, whole.right - 2, whole.bottom), isDown && arrowPressed_);
        r.right = arrowLeft;
    }
    if (border) edge(r, pressed);
    // The content is inset 1 pixel for flat and 2 for non-flat, even while the border itself is
    // hidden.
    if (!noBorder_) InflateRect(&r, flat_ ? -1 : -2, flat_ ? -1 : -2);
    TGlyphLayoutInput in;
    in.Client = r;
    if (pressed) {
        // Pressed content shifts one pixel right and down.
        in.Offset = TPoint{1, 1};
        // The checkered face is shown only when toggled down, not while a flat button is hot, not
        // during an arrow press, and only with HighlightWhenDown.
        if (state_ == tbsExclusive && !(flat_ && hot_) && !arrowPressed_ && highlightWhenDown_) {
            // The toggled-down look: a checkered face.
            const HDC dc = canvas->Handle();
            // Pixels alternate by the parity of x + y, one SetPixel call per pixel.
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    SetPixel(dc, x, y, ColorToRGB((x + y) % 2 == 0 ? clBtnHighlight : clBtnFace));
        }
    }
    // Text-only leaves the glyph size empty so the layout gives the caption all the room.
    // Glyph-only leaves the caption empty.
    if (displayMode_ != dmTextOnly) in.GlyphSize = glyph_.Size();
    if (displayMode_ != dmGlyphOnly) in.Caption = Caption();
    in.WordWrap = wordWrap_;
    in.Layout = layout_;
    in.Margin = margin_;
    in.Spacing = spacing_;
    in.ArrowWidth = dropdownArrowWidth_;
    // The small arrow is laid out only for a non-split drop-down; a split button draws its own
    // arrow at the end.
    in.DropArrow = dropdownArrow_ && !dropdownCombo_ && HasDropdown();
    const TGlyphLayout at = ComputeLayout(canvas, in);
    if (displayMode_ != dmTextOnly) glyph_.Draw(canvas, at.GlyphPos, state_);
    if (!in.Caption.empty()) {
        TRect text = at.TextBounds;
        const UINT align = alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
        const UINT format = align | DT_VCENTER | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE);
        canvas->Brush()->SetStyle(bsClear);
        // The disabled caption is drawn twice: highlight one pixel down and right, then shadow in
        // place, giving an etched look.
        if (state_ == tbsDisabled) {
            OffsetRect(&text, 1, 1);
            canvas->Font()->SetColor(clBtnHighlight);
            DrawText(canvas->Handle(), in.Caption.c_str(), -1, &text, format);
            OffsetRect(&text, -1, -1);
            canvas->Font()->SetColor(clBtnShadow);
        }
        DrawText(canvas->Handle(), in.Caption.c_str(), -1, &text, format);
    }
    const bool enabled = state_ != tbsDisabled;
    if (in.DropArrow) DrawDropArrow(canvas, at.ArrowPos.x, at.ArrowPos.y, in.ArrowWidth, enabled);
    // Example: height 23 puts the split arrow's y at 10.
    if (split) DrawDropArrow(canvas, arrowLeft, whole.bottom / 2 - 1, dropdownArrowWidth_, enabled);
}

// Each default here matches the field initialiser where the class has one. Down, HelpContext and
// ImageIndex are stored only when no linked action supplies them.
void TToolbarButtonQy::Published(TPublished<TToolbarButtonQy>& p) {
    using B = TToolbarButtonQy;
    p.Property("Alignment", &B::Alignment, &B::SetAlignment).Default(taCenter);
    p.Property("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default(false);
    p.Property("Cancel", &B::Cancel, &B::SetCancel).Default(false);
    p.Property("Default", &B::Default, &B::SetDefault).Default(false);
    p.Property("DisplayMode", &B::DisplayMode, &B::SetDisplayMode).Default(dmBoth);
    p.Property("Action", &B::Action, &B::SetAction);
    p.Property("Down", &B::Down, &B::SetDown).Default(false).Stored(&B::IsCheckedStored);
    p.Property("DropdownAlways", &B::DropdownAlways, &B::SetDropdownAlways).Default(false);
    p.Property("DropdownArrow", &B::DropdownArrow, &B::SetDropdownArrow).Default(true);
    p.Property("DropdownArrowWidth", &B::DropdownArrowWidth, &B::SetDropdownArrowWidth).Default(9);
    p.Property("DropdownCombo", &B::DropdownCombo, &B::SetDropdownCombo).Default(false);
    p.Property("DropdownMenu", &B::DropdownMenu, &B::SetDropdownMenu);
    p.Property("Flat", &B::Flat, &B::SetFlat).Default(true);
    p.Property("Glyph", &B::Glyph, &B::SetGlyph);
    p.Property("GlyphMask", &B::GlyphMask, &B::SetGlyphMask);
    p.Property("GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default(0);
    p.Property("HelpContext", &B::HelpContext, &B::SetHelpContext).Default(0).Stored(&B::IsHelpContextStored);
    p.Property("ImageIndex", &B::ImageIndex, &B::SetImageIndex).Default(-1).Stored(&B::IsImageIndexStored);
    p.Property("HighlightWhenDown", &B::HighlightWhenDown, &B::SetHighlightWhenDown).Default(true);
    p.Property("Images", &B::Images, &B::SetImages);
    p.Property("Layout", &B::Layout, &B::SetLayout).Default(blGlyphLeft);
    p.Property("Margin", &B::Margin, &B::SetMargin).Default(-1);
    p.Property("ModalResult", &B::ModalResult, &B::SetModalResult).Default(0);
    p.Property("NoBorder", &B::NoBorder, &B::SetNoBorder).Default(false);
    p.Property("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).Default(1);
    p.Property("OldDisabledStyle", &B::OldDisabledStyle, &B::SetOldDisabledStyle).Default(false);
    p.Property("Opaque", &B::Opaque, &B::SetOpaque).Default(true);
    p.Property("Repeating", &B::Repeating, &B::SetRepeating).Default(false);
    p.Property("RepeatDelay", &B::RepeatDelay, &B::SetRepeatDelay).Default(400);
    p.Property("RepeatInterval", &B::RepeatInterval, &B::SetRepeatInterval).Default(100);
    p.Property("ShowBorderWhenInactive", &B::ShowBorderWhenInactive, &B::SetShowBorderWhenInactive).Default(false);
    p.Property("Spacing", &B::Spacing, &B::SetSpacing).Default(4);
    PublishVersion(p);
    p.Property("WordWrap", &B::WordWrap, &B::SetWordWrap).Default(false);
    p.Property("OnDropdown", &B::OnDropdown, FieldSetter(&B::OnDropdown));
    p.Property("OnMouseEnter", &B::OnMouseEnter, FieldSetter(&B::OnMouseEnter));
    p.Property("OnMouseExit", &B::OnMouseExit, FieldSetter(&B::OnMouseExit));
}

// ---- actions ----

bool TToolbarButtonQyActionLink::IsCheckedLinked() const {
    // The link pushes Checked only while the button's Down still equals it. The same holds for
    // HelpContext and ImageIndex below.
    return TControlActionLink::IsCheckedLinked() && button_->Down() == CustomAction()->Checked();
}
bool TToolbarButtonQyActionLink::IsHelpContextLinked() const {
    return TControlActionLink::IsHelpContextLinked() && button_->HelpContext() == CustomAction()->HelpContext();
}
bool TToolbarButtonQyActionLink::IsImageIndexLinked() const {
    return TControlActionLink::IsImageIndexLinked() && button_->ImageIndex() == CustomAction()->ImageIndex();
}
void TToolbarButtonQyActionLink::SetChecked(bool value) {
    if (IsCheckedLinked()) button_->SetDown(value);
}
void TToolbarButtonQyActionLink::SetHelpContext(Integer value) {
    if (IsHelpContextLinked()) button_->SetHelpContext(value);
}
void TToolbarButtonQyActionLink::SetImageIndex(Integer value) {
    if (IsImageIndexLinked()) button_->SetImageIndex(value);
}

std::unique_ptr<TControlActionLink> TToolbarButtonQy::MakeActionLink() {
    // The button-specific link is what carries Checked, HelpContext and ImageIndex over to the
    // button.
    return std::make_unique<TToolbarButtonQyActionLink>(this);
}

void TToolbarButtonQy::ActionChange(TObject* sender, bool checkDefaults) {
    TGraphicControl::ActionChange(sender, checkDefaults);
    auto* action = dynamic_cast<TCustomAction*>(sender);
    if (!action) return;
    // With checkDefaults, only values still at their defaults (up, 0, -1) are taken from the
    // action. Otherwise all three are overwritten.
    if (!checkDefaults || !down_) SetDown(action->Checked());
    if (!checkDefaults || helpContext_ == 0) SetHelpContext(action->HelpContext());
    if (!checkDefaults || ImageIndex() == -1) SetImageIndex(action->ImageIndex());
}

void TToolbarButtonQy::AssignTo(TPersistent* dest) {
    auto* action = dynamic_cast<TCustomAction*>(dest);
    // Anything other than an action is copied by the base class.
    if (!action) return TGraphicControl::AssignTo(dest);
    action->SetEnabled(Enabled());
    action->SetHint(Hint());
    action->SetCaption(Caption());
    action->SetVisible(Visible());
    // The action's OnExecute becomes the button's OnClick handler.
    action->SetOnExecute(OnClick());
    action->SetChecked(down_);
}

// A value is stored with the button only when no action link supplies it.
bool TToolbarButtonQy::IsCheckedStored() const { return !ActionLink() || !ActionLink()->IsCheckedLinked(); }
bool TToolbarButtonQy::IsHelpContextStored() const { return !ActionLink() || !ActionLink()->IsHelpContextLinked(); }
bool TToolbarButtonQy::IsImageIndexStored() const { return !ActionLink() || !ActionLink()->IsImageIndexLinked(); }
