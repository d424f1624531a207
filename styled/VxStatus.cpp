// The styled status bar and its panes.
#include "styled/VxStatus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/programlong.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdactns.h"
#include "platform/ui/uxtheme.h"
#include "platform/win/winpaint.h"
#include "styled/VxGrafx.h"

// Provides a bottom-aligned status bar panel and the framed text panes placed inside it. The bar
// can draw a size grip that sizes its form, or switch to a single framed caption that hides every
// child pane. Panes draw a frame and then their caption; on a themed bar the pane's text
// background is copied from the bar's own themed rendering. Polling panes share one timer kept in
// TVxPollingList, which is created with the first polling pane and freed with the last; the clock
// pane refreshes its text on each tick. The marquee pane has its own timer and draws its scrolling
// caption through an off-screen bitmap straight onto the parent's DC.
SERVIORA_REGISTER_CLASS(TVxStatusBar);
SERVIORA_REGISTER_CLASS(TVxStatusPane);
SERVIORA_REGISTER_CLASS(TVxClockStatus);
SERVIORA_REGISTER_CLASS(TVxMarqueeStatus);

namespace {

// Sent as the WM_SYSCOMMAND command to the parent form when a press lands in the grip; see
// TVxStatusBar::WndProc.
constexpr UINT SC_SIZEFROMGRIP = 0xF008;
// The strip at the bar's right edge where a pane answers as the grip.
constexpr int gripStrip = 12;

// The one timer of every polling pane: created by the first pane, freed
// with the last; each tick reaches the visible panes in registration order.
class TVxPollingList {
public:
    // Null whenever no polling pane exists.
    static TVxPollingList* Instance() { return TheList().get(); }
    static void Add(TVxPollingStatus* pane) {
        // The first polling pane builds the list, and with it the shared timer.
        if (!TheList()) TheList().reset(new TVxPollingList);
        TheList()->panes_.push_back(pane);
    }
    static void Remove(TVxPollingStatus* pane) {
        TVxPollingList* list = Instance();
        if (!list) return;
        // std::erase removes every copy of the pointer, so one Remove is enough even if a pane was
        // added twice.
        std::erase(list->panes_, pane);
        // When the last pane leaves, the list and its timer are destroyed. A later Add builds a
        // new list with a 500 ms interval and the timer enabled, so earlier Interval or Active
        // settings are not kept.
        if (list->panes_.empty()) TheList().reset();
    }

    virtual ~TVxPollingList() = default;
    virtual int Count() const { return int(panes_.size()); }
    virtual bool Enabled() const { return timer_->Enabled(); }
    virtual void SetEnabled(bool v) { timer_->SetEnabled(v); }
    virtual Word Interval() const { return Word(timer_->Interval()); }
    virtual void SetInterval(Word v) { timer_->SetInterval(v); }

private:
    // Panes leave it from their destructors, whenever those run.
    static std::unique_ptr<TVxPollingList>& TheList() {
        static ProgramLong<std::unique_ptr<TVxPollingList>> list;
        return *list;
    }
    // The timer has no owner component; the unique_ptr owns it, and it is destroyed together with
    // the list.
    TVxPollingList() : timer_(std::make_unique<TTimer>(nullptr)) {
        timer_->SetInterval(500);
        // The lambda captures this. That pointer cannot outlive the list, because the timer that
        // holds the lambda is destroyed with the list.
        timer_->SetOnTimer(TNotifyEvent([this](TObject*) { Tick(); }));
        timer_->SetEnabled(true);
    }
    void Tick() {
        // The loop runs over a copy of panes_, so a tick handler that adds or removes polling
        // panes does not change the vector being iterated. Hidden panes are skipped.
        for (TVxPollingStatus* pane : std::vector<TVxPollingStatus*>(panes_))
            if (pane->Visible()) pane->PollTick();
    }

    std::unique_ptr<TTimer> timer_;
    std::vector<TVxPollingStatus*> panes_;
};

// True while the component is being streamed in. Setters check it to put off width and colour work
// until Loaded runs.
bool Loading(const TComponent* component) {
    return component->ComponentState().Contains(csLoading) || component->ComponentState().Contains(csReading);
}

void Line(TCanvas* canvas, int x1, int y1, int x2, int y2) {
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

// The four sides of `rect` in `color`, their corners left open.
void DrawOpenCornerFrame(TCanvas* canvas, const TRect& rect, TColor color) {
    canvas->Pen()->SetColor(color);
    // LineTo leaves out its end point. For rect (0,0,10,10) the left side covers y 1 to 8 at x 0,
    // and the right side sits at x 9, so the four corner pixels stay unpainted.
    Line(canvas, rect.left, rect.top + 1, rect.left, rect.bottom - 1);
    Line(canvas, rect.left + 1, rect.top, rect.right - 1, rect.top);
    Line(canvas, rect.right - 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    Line(canvas, rect.left + 1, rect.bottom - 1, rect.right - 1, rect.bottom - 1);
}

// "Pp" gives a height that includes ascender and descender. Callers use it to centre one text line
// vertically.
int TextHeightOfPp(TCanvas* canvas) { return canvas->TextHeight("Pp"); }

// A window's client rectangle in screen coordinates.
TRect ScreenClientRect(const TControl* control) {
    TRect rect = control->ClientRect();
    const TPoint origin = control->ClientOrigin();
    OffsetRect(&rect, origin.x, origin.y);
    return rect;
}

}  // namespace

// ---- the bar -------------------------------------------------------------------------

TVxStatusBar::TVxStatusBar(TComponent* owner) : TVxCustomPanel(owner) {
    // These call the base-class setters directly, so the overrides below do not clear autoStyle_
    // during construction.
    SetAlign(alBottom);
    TVxCustomPanel::SetBorderInner(fsNone);
    TVxCustomPanel::SetBorderOuter(fsNone);
    TVxCustomPanel::SetBorderSides(AllSides);
    SetHeight(19);
    SetBorderWidth(0);
}

void TVxStatusBar::ApplyAutoStyle() {
    // The overriding setters called below clear autoStyle_ whenever a value changes, so the flag
    // is saved here and put back at the end.
    const bool autoStyle = autoStyle_;
    SetBorderInner(fsNone);
    SetBorderOuter(fsNone);
    SetBorderSides(AllSides);
    SetHeight(19);
    SetBorderWidth(0);
    autoStyle_ = autoStyle;
}

void TVxStatusBar::SetBorderInner(TFrameStyleEx v) {
    // Only a real change turns auto style off; setting the current value again leaves it on.
    if (v != BorderInner()) autoStyle_ = false;
    TVxCustomPanel::SetBorderInner(v);
}

void TVxStatusBar::SetBorderOuter(TFrameStyleEx v) {
    if (v != BorderOuter()) autoStyle_ = false;
    TVxCustomPanel::SetBorderOuter(v);
}

void TVxStatusBar::SetBorderSides(TSides v) {
    if (v != BorderSides()) autoStyle_ = false;
    TVxCustomPanel::SetBorderSides(v);
}

void TVxStatusBar::Loaded() {
    TVxCustomPanel::Loaded();
    // This runs only if no border value read from the stream differed from the current one, since
    // any such change would have cleared the flag. Height and border width are reset as well.
    if (autoStyle_) ApplyAutoStyle();
}

void TVxStatusBar::UpdateGripAllowed() {
    const TCustomForm* form = GetParentForm();
    // The grip is allowed only on a sizeable or size-tool-window form that is not maximized. With
    // no parent form it is off.
    gripAllowed_ = form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin) &&
                   form->WindowState() != wsMaximized;
}

void TVxStatusBar::CreateWnd() {
    TVxCustomPanel::CreateWnd();
    // Evaluated again once the window exists, when the parent form can be looked up.
    UpdateGripAllowed();
}

void TVxStatusBar::SetShowSizeGrip(bool v) {
    if (showSizeGrip_ == v) return;
    showSizeGrip_ = v;
    UpdateGripAllowed();
    Invalidate();
}

bool TVxStatusBar::InGrip(const TPoint& point) const {
    // At design time no point is ever in the grip.
    if (ComponentState().Contains(csDesigning) || !gripAllowed_ || !showSizeGrip_) return false;
    const TRect grip = GripRect();
    return PtInRect(&grip, point);
}

void TVxStatusBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // The press point is in client coordinates. Capture is released and the form is sent a
        // sizing command carrying the press's screen position. The return skips the base handler,
        // so the panel never sees this press.
        if (const TPoint press(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)); InGrip(press)) {
            ReleaseCapture();
            // Sizing starts at the press's point, where the moves queued
            // behind it were given from, not where the pointer is now.
            const TPoint screen = ClientToScreen(press);
            SendMessage(GetParentForm()->Handle(), WM_SYSCOMMAND, SC_SIZEFROMGRIP, MAKELPARAM(screen.x, screen.y));
            return;
        }
        break;
    case WM_SETCURSOR: {
        POINT cursor{};
        GetCursorPos(&cursor);
        // GetCursorPos gives screen coordinates, so they are converted to client coordinates
        // before the grip test. Result 1 stops default cursor handling from replacing the sizing
        // cursor.
        if (InGrip(ScreenToClient(TPoint(cursor.x, cursor.y)))) {
            ::SetCursor(Screen->Cursors(crSizeNWSE));
            Message.Result = 1;
            return;
        }
        break;
    }
    case WM_PAINT:
        TVxCustomPanel::WndProc(Message);
        // Recomputed on every paint, so a form that has since been maximized or restored hides or
        // shows the grip in this same paint.
        UpdateGripAllowed();
        // The grip is drawn after the base has finished painting.
        if (showSizeGrip_ && gripAllowed_) DrawSizeGrip();
        return;
    default: break;
    }
    TVxCustomPanel::WndProc(Message);
}

TRect TVxStatusBar::ClientRect() const {
    TRect rect = TVxCustomPanel::ClientRect();
    // Without visual styles the rectangle grows one pixel left, right and down. Its top is set to
    // an absolute 1, or 2 in simple mode, rather than shifted. A base (0,0,200,19) becomes
    // (-1,1,201,20) when not simple.
    if (!VisualStylesEnabled()) {
        rect.bottom += 1;
        rect.top = simpleStatus_ ? 2 : 1;
        rect.left -= 1;
        rect.right += 1;
    } else if (simpleStatus_) {
        rect.left += 1;
        rect.top += 1;
        rect.right -= 1;
    }
    return rect;
}

TBarColors TVxStatusBar::RampColors() const {
    // The ramp runs from its start at the bottom, so the stop colour shows
    // at the top.
    if (GradientColorStyle() == gcsCustom) return {GradientColorStop(), GradientColorStart()};
    // Scheme colours put dark at the ramp's start and light at its stop.
    const TShadowColors shadow = SchemeShadowColors(GradientColorStyle());
    return {shadow.dark, shadow.light};
}

// Both conditions are required: the control must ask for the XP style, and visual styles must be
// active.
bool TVxStatusBar::Themed() const { return VisualStyle() == vsWinXP && VisualStylesEnabled(); }

// Renders the whole themed status background at bar size into a temporary bitmap, then copies
// `source`, given in bar coordinates, to `dest` on `target`. Panes use this to get the slice that
// lies behind them.
void TVxStatusBar::CopyThemedBackground(TCanvas* target, const TRect& dest, const TRect& source) const {
    TBitmap image;
    image.SetSize(Width(), Height());
    DrawThemedPart(image.Canvas()->Handle(), u"STATUS", 0, 0, TRect(0, 0, Width(), Height()));
    target->CopyRect(dest, image.Canvas(), source);
}

void TVxStatusBar::Paint() {
    if (Themed()) {
        // The themed path paints only the background and, in simple mode, the caption. The frame
        // and the plain-path caption below are not drawn.
        DrawThemedPart(Canvas()->Handle(), u"STATUS", 0, 0, TRect(0, 0, Width(), Height()));
        if (simpleStatus_ && !simpleCaption_.empty()) {
            Canvas()->SetFont(Font());
            // DrawThemedText works on the raw DC, so the font handle has to be selected into it
            // explicitly.
            SelectObject(Canvas()->Handle(), Canvas()->Font()->Handle());
            DrawThemedText(Canvas()->Handle(), u"STATUS", 0, 0, simpleCaption_, DT_SINGLELINE | DT_VCENTER,
                           ClientRect());
        }
        return;
    }
    TVxCustomPanel::Paint();
    TRect client = ClientRect();
    // The frame stops one pixel above the client bottom. When unstyled, ClientRect has already
    // extended that bottom one pixel down.
    client.bottom -= 1;
    // Outside simple mode the child panes paint themselves, so the bar draws nothing more.
    if (!simpleStatus_) return;
    DrawSimpleFrame(client);
    InflateRect(&client, -1, -1);
    if (simpleCaption_.empty()) return;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetStyle(bsClear);
    // The caption is centred vertically. With a client height of 17 and a text height of 13, it
    // starts at top + 2.
    canvas->TextRect(client, client.left + 2, client.top + (client.bottom - client.top - TextHeightOfPp(canvas)) / 2,
                     simpleCaption_);
}

void TVxStatusBar::DrawSimpleFrame(const TRect& rect) {
    if (Themed()) {
        DrawThemedPart(Canvas()->Handle(), u"STATUS", SP_PANE, 0, rect);
        return;
    }
    // The gradient style gets no frame around the simple caption.
    if (VisualStyle() == vsGradient) return;
    if (simpleFrameStyle_ == fsFlat)
        DrawOpenCornerFrame(Canvas(), rect, ShadeBy(FlatColor(), FlatColorAdjustment()));
    else
        DrawFrameStyle(Canvas(), rect, simpleFrameStyle_);
}

// Six 2 x 2 squares in a triangle, highlight first and shadow one pixel up
// and left of it; drawn after the painting is over, on a DC of its own.
void TVxStatusBar::DrawSizeGrip() {
    TRect grip = ClientRect();
    // This is the same trimmed rectangle that Paint frames.
    grip.bottom -= 1;
    if (Themed()) {
        const HDC dc = GetDC(Handle());
        // The themed gripper takes the rightmost 20 pixels.
        DrawThemedPart(dc, u"STATUS", SP_GRIPPER, 0, TRect(grip.right - 20, grip.top, grip.right, grip.bottom));
        ReleaseDC(Handle(), dc);
        return;
    }
    TColor highlight = clBtnHighlight, shadow = clBtnShadow;
    if (VisualStyle() == vsGradient) {
        const TShadowColors colors = SchemeShadowColors(GradientColorStyle());
        highlight = colors.light;
        shadow = colors.line;
    }
    // Each pair is an offset {dx, dy} back from the right and bottom edges to a square's top-left
    // corner. Rows 4, 8 and 12 up hold three, two and one squares, so the triangle sits in the
    // bottom-right corner.
    static constexpr std::pair<int, int> squares[] = {{5, 12}, {5, 8}, {5, 4}, {9, 8}, {9, 4}, {13, 4}};
    const HDC dc = GetDC(Handle());
    {
        TCanvas canvas;
        CanvasOnDC onDC(&canvas, dc);
        const int r = grip.right, b = grip.bottom;
        // The shadow pass is shifted up-left by one pixel and overlaps each highlight square's
        // top-left pixel. For r=200, b=18, the first highlight fills (195..196, 6..7) and its
        // shadow fills (194..195, 5..6), leaving the highlight as an L on the lower right.
        for (auto [color, shift] : {std::pair{highlight, 0}, std::pair{shadow, -1}}) {
            canvas.Pen()->SetColor(color);
            canvas.Brush()->SetColor(color);
            for (auto [dx, dy] : squares)
                canvas.Rectangle(r - dx + shift, b - dy + shift, r - dx + shift + 2, b - dy + shift + 2);
        }
    }
    ReleaseDC(Handle(), dc);
}

void TVxStatusBar::SetSimpleStatus(bool v) {
    if (simpleStatus_ == v) return;
    simpleStatus_ = v;
    // Align is disabled while every child's visibility is flipped, so the realign happens once, at
    // EnableAlign.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetVisible(!v);
    EnableAlign();
    Invalidate();
}

void TVxStatusBar::SetSimpleCaption(const AnsiString& v) { SetAndRepaint(this, simpleCaption_, v); }

void TVxStatusBar::SetSimpleFrameStyle(TFrameStyle v) { SetAndRepaint(this, simpleFrameStyle_, v); }

void TVxStatusBar::Resize() {
    TVxCustomPanel::Resize();
    // The first resize only records the width, because there is no earlier width to scale from.
    if (firstResize_) {
        firstResize_ = false;
        widthChange_ = 0;
    } else {
        widthChange_ = Width() - lastWidth_;
    }
    // Without a width to measure from, the panes keep theirs.
    if (autoScalePanes_ && ControlCount() > 0 && widthChange_ != 0 && lastWidth_ > 0) {
        DisableAlign();
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* pane = Controls(i);
            const float ratio = float(pane->Width()) / float(lastWidth_);
            pane->SetWidth(pane->Width() + int(std::nearbyint(float(widthChange_) * ratio)));
        }
        EnableAlign();
    }
    lastWidth_ = Width();
}

// Registers the streamed properties with their getters, setters and default values.
void TVxStatusBar::Published(TPublished<TVxStatusBar>& p) {
    using C = TVxStatusBar;
    p.Property("AutoStyle", &C::AutoStyle, &C::SetAutoStyle).Default(true);
    p.Property("AutoScalePanes", &C::AutoScalePanes, &C::SetAutoScalePanes).Default(false);
    p.Property("ShowSizeGrip", &C::ShowSizeGrip, &C::SetShowSizeGrip).Default(true);
    p.Property("SimpleStatus", &C::SimpleStatus, &C::SetSimpleStatus).Default(false);
    p.Property("SimpleCaption", &C::SimpleCaption, &C::SetSimpleCaption);
    p.Property("SimpleFrameStyle", &C::SimpleFrameStyle, &C::SetSimpleFrameStyle).Default(fsFlat);
}

// ---- panes ----------------------------------------------------------------------------

TVxCustomStatusPane::TVxCustomStatusPane(TComponent* owner) : TGraphicControl(owner) {
    controlStyle_.Include(csNoDesignVisible);
    // Panes may be transparent and let the bar show through, so they are not marked opaque.
    controlStyle_.Exclude(csOpaque);
    SetBounds(0, 0, 100, 20);
    SetParentColor(true);
    // The fill colour starts as the pane's colour, which is inherited from the parent.
    fillColor_ = Color();
    // Every pane joins the blinking list here and leaves it in the destructor.
    TVxBlinkingControlsList::Add(this);
}

TVxCustomStatusPane::~TVxCustomStatusPane() {
    // Unlinks the pane so the controller no longer refers to it.
    if (frameController_) frameController_->UnlinkControl(this);
    TVxBlinkingControlsList::Remove(this);
}

void TVxCustomStatusPane::SetAlignment(TAlignment v) { SetAndRepaint(this, alignment_, v); }

void TVxCustomStatusPane::SetAutoSize(bool v) {
    SetAndRepaint(this, autoSize_, v);
    // AdjustWidth resizes only when autoSize_ is set and the pane is not loading.
    AdjustWidth();
}

void TVxCustomStatusPane::SetDefaultWidth(int v) {
    SetAndRepaint(this, defaultWidth_, v);
    AdjustWidth();
}

void TVxCustomStatusPane::SetCaptionOffset(int v) {
    SetAndRepaint(this, captionOffset_, v);
    AdjustWidth();
}

void TVxCustomStatusPane::SetBorderWidth(int v) { SetAndRepaint(this, borderWidth_, v); }
void TVxCustomStatusPane::SetFrameStyle(TFrameStyle v) { SetAndRepaint(this, frameStyle_, v); }
void TVxCustomStatusPane::SetFlatColor(TColor v) { SetAndRepaint(this, flatColor_, v); }
void TVxCustomStatusPane::SetFlatColorAdjustment(int v) { SetAndRepaint(this, flatColorAdjustment_, v); }
void TVxCustomStatusPane::SetBlinkColor(TColor v) { SetAndRepaint(this, blinkColor_, v); }

void TVxCustomStatusPane::SetFillColor(TColor v) {
    // An explicit fill colour detaches it from the pane's Color.
    parentFillColor_ = false;
    SetAndRepaint(this, fillColor_, v);
}

void TVxCustomStatusPane::SetParentFillColor(bool v) {
    if (parentFillColor_ == v) return;
    parentFillColor_ = v;
    // The message makes the pane fetch its parent's colour again. While loading, this waits, and
    // Loaded picks up the state instead.
    if (Parent() && !Loading(this)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TVxCustomStatusPane::SetTransparent(bool v) {
    if (transparent_ == v) return;
    transparent_ = v;
    SetTransparentStyle(this, v);
}

void TVxCustomStatusPane::SetBlinking(bool v) {
    if (blinking_ == v) return;
    blinking_ = v;
    // Turning blinking on changes nothing until the next blink phase message. Turning it off
    // restores the normal text colour at once.
    if (v) return;
    currentTextColor_ = normalTextColor_;
    Repaint();
}

// The on and off intervals live in the shared blinking list, so setting them on one pane changes
// them for every blinking control.
Word TVxCustomStatusPane::BlinkIntervalOn() const { return TVxBlinkingControlsList::Instance()->IntervalOn(); }
void TVxCustomStatusPane::SetBlinkIntervalOn(Word v) { TVxBlinkingControlsList::Instance()->SetIntervalOn(v); }
Word TVxCustomStatusPane::BlinkIntervalOff() const { return TVxBlinkingControlsList::Instance()->IntervalOff(); }
void TVxCustomStatusPane::SetBlinkIntervalOff(Word v) { TVxBlinkingControlsList::Instance()->SetIntervalOff(v); }

bool TVxCustomStatusPane::ExecuteAction(TBasicAction* action) {
    auto* hint = dynamic_cast<THintAction*>(action);
    // With autoHint_ set, a hint action's text becomes the caption and the action is reported as
    // handled. Any other action goes to the base class.
    if (!autoHint_ || !hint) return TGraphicControl::ExecuteAction(action);
    SetCaption(hint->Hint());
    return true;
}

void TVxCustomStatusPane::SetFrameController(TVxFrameController* v) { RelinkFrameController(this, frameController_, v); }

void TVxCustomStatusPane::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Drops the pointer when the controller is removed, so FrameSettingsChanged stops using it.
    if (operation == opRemove && component == frameController_) frameController_ = nullptr;
}

void TVxCustomStatusPane::FrameSettingsChanged() {
    if (!frameController_ || !frameController_->FrameVisible()) return;
    const TVxFrameControllerNotifications accepted = frameControllerNotifications_;
    // A controller frame style is copied only if it lies within the TFrameStyle range, which ends
    // at fsFlatBold.
    if (accepted.Contains(fcpFrameStyle) && frameController_->FrameStyle() <= fsFlatBold)
        frameStyle_ = TFrameStyle(frameController_->FrameStyle());
    if (accepted.Contains(fcpFrameColor)) {
        flatColor_ = frameController_->FrameColor();
        // The controller's colour is used unshaded, because the adjustment is reset to zero.
        flatColorAdjustment_ = 0;
    }
    if (accepted.Contains(fcpColor)) SetColor(frameController_->Color());
    if (accepted.Contains(fcpParentColor)) SetParentColor(frameController_->ParentColor());
    // Fields are written directly and the pane is repainted once, at the end.
    Invalidate();
}

void TVxCustomStatusPane::ShowBlinkState(bool on) {
    currentTextColor_ = on ? blinkColor_ : normalTextColor_;
    Repaint();
}

// Answers the blinking list's query: 1 while this pane blinks.
void TVxCustomStatusPane::VXMQueryBlinking(TMessage& Message) { Message.Result = blinking_ ? 1 : 0; }

void TVxCustomStatusPane::VXMBlinkPhase(TMessage& Message) {
    // WParam 1 marks the on phase, which shows blinkColor_; any other value shows the normal
    // colour.
    if (blinking_) ShowBlinkState(Message.WParam == 1);
}

void TVxCustomStatusPane::CMTextChanged(TMessage&) {
    Invalidate();
    AdjustWidth();
}

void TVxCustomStatusPane::CMFontChanged(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    // While loading, the font colour is left for Loaded to read.
    if (Loading(this)) return;
    normalTextColor_ = Font()->Color();
    if (!blinking_) currentTextColor_ = normalTextColor_;
    AdjustWidth();
}

void TVxCustomStatusPane::CMColorChanged(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    // While the fill follows the parent, it tracks every colour change.
    if (parentFillColor_) fillColor_ = Color();
    Invalidate();
}

// In the strip before the bar's grip the pane answers as the grip, so the
// form can be sized from there too.
void TVxCustomStatusPane::CMHitTest(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    if (!ReachesSizeGrip()) return;
    const TPoint point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    // The pane's own point is compared in screen coordinates with the bar's client rectangle. With
    // the bar's client right at 800, x from 788 to 799 is forwarded to the bar as WM_NCHITTEST,
    // and the bar's answer becomes the pane's result.
    const TRect barClient = ScreenClientRect(Parent());
    const TPoint screen = ClientToScreen(point);
    if (screen.x < barClient.right - gripStrip || screen.x >= barClient.right) return;
    Message.Result = SendMessage(Parent()->Handle(), WM_NCHITTEST, Message.WParam, MAKELPARAM(screen.x, screen.y));
}

void TVxCustomStatusPane::CMMouseEnter(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    // Mouse enter is suppressed at design time; mouse leave always fires.
    if (!ComponentState().Contains(csDesigning)) onMouseEnter_(this);
}

void TVxCustomStatusPane::CMMouseLeave(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    onMouseLeave_(this);
}

bool TVxCustomStatusPane::ReachesSizeGrip() const {
    const auto* bar = dynamic_cast<const TVxStatusBar*>(Parent());
    if (!bar || !bar->ShowSizeGrip()) return false;
    // True when the pane's right edge reaches or passes the bar's client right edge.
    return ClientToScreen(TPoint(Width(), 0)).x >= ScreenClientRect(bar).right;
}

int TVxCustomStatusPane::FittingWidth() {
    // An empty caption gives the default width without measuring.
    if (Caption().empty()) return defaultWidth_;
    // The text is measured on a screen DC, using the pane's font.
    const HDC dc = GetDC(0);
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.SetFont(Font());
    RECT measured = ClientRect();
    const AnsiString caption = Caption();
    // DT_CALCRECT only measures. The rectangle starts at the client rect, whose left is 0, so
    // measured.right is the text width.
    DrawText(canvas.Handle(), caption.c_str(), int(caption.size()), &measured,
             DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    canvas.SetHandle(0);
    ReleaseDC(0, dc);
    // For text 50 wide, border 1 and offset 2, the width is 2 + 50 + 2 + 6 = 60.
    return 2 * borderWidth_ + measured.right + captionOffset_ + 6;
}

void TVxCustomStatusPane::AdjustWidth() {
    if (autoSize_ && !Loading(this)) SetWidth(FittingWidth());
}

void TVxCustomStatusPane::Loaded() {
    TGraphicControl::Loaded();
    // A pane that does not use its parent's colour is forced opaque after loading.
    if (!ParentColor()) transparent_ = false, SetTransparentStyle(this, false);
    normalTextColor_ = currentTextColor_ = Font()->Color();
    AdjustWidth();
}

TRect TVxCustomStatusPane::GetTextRect(TRect rect) const {
    // Text is inset by the border width plus the width of the frame style.
    const int inset = borderWidth_ + FrameStyleWidth(frameStyle_);
    InflateRect(&rect, -inset, -inset);
    return rect;
}

const TVxStatusBar* TVxCustomStatusPane::ThemedBar() const {
    const auto* bar = dynamic_cast<const TVxStatusBar*>(Parent());
    // Null unless the parent is a status bar that is currently themed.
    return bar && bar->Themed() ? bar : nullptr;
}

void TVxCustomStatusPane::DrawFrame() {
    TCanvas* canvas = Canvas();
    if (ThemedBar()) {
        // On a themed bar the theme's pane part is the whole frame and no fill is painted.
        DrawThemedPart(canvas->Handle(), u"STATUS", SP_PANE, 0, ClientRect());
        return;
    }
    TRect rect(0, 0, Width(), Height());
    if (!transparent_) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(rect);
    }
    InflateRect(&rect, -borderWidth_, -borderWidth_);
    const auto* bar = dynamic_cast<const TVxStatusBar*>(Parent());
    if (bar && bar->VisualStyle() == vsGradient) {
        // On a gradient bar each pane draws only a one-pixel separator line at its left. A pane at
        // the bar's left border gets none.
        if (Left() <= bar->BorderWidth()) return;
        canvas->Pen()->SetColor(SchemeShadowColors(bar->GradientColorStyle()).line);
        Line(canvas, rect.left, rect.top + 1, rect.left, rect.bottom - 1);
    } else if (frameStyle_ == fsFlat) {
        DrawOpenCornerFrame(canvas, rect, ShadeBy(flatColor_, flatColorAdjustment_));
    } else {
        DrawFrameStyle(canvas, rect, frameStyle_);
    }
}

TPoint TVxCustomStatusPane::TextOrigin(TCanvas* canvas, const TRect& rect, UINT& align) const {
    const int y = rect.top + (rect.bottom - rect.top - TextHeightOfPp(canvas)) / 2;
    switch (alignment_) {
    // With TA_RIGHT, x is where the text ends. For rect (2,2,98,18) and offset 2, x is 93.
    case taRightJustify: align = TA_RIGHT; return TPoint(rect.right - captionOffset_ - 1, y);
    case taCenter: align = TA_CENTER; return TPoint(rect.left + (rect.right - rect.left) / 2, y);
    default: align = TA_LEFT; return TPoint(rect.left + captionOffset_ + 1, y);
    }
}

void TVxCustomStatusPane::DrawCaptionText(const AnsiString& text) {
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->Font()->SetColor(currentTextColor_);
    const TRect rect = GetTextRect(ClientRect());
    UINT align = TA_LEFT;
    const TPoint origin = TextOrigin(canvas, rect, align);
    // The previous alignment is kept and restored once the text is drawn.
    const UINT oldAlign = SetTextAlign(canvas->Handle(), align);
    if (const TVxStatusBar* bar = ThemedBar()) {
        // The bar's themed background behind the text rect is copied in first, and the text is
        // then drawn with a clear brush on top of it.
        bar->CopyThemedBackground(canvas, rect, BarRect(rect));
        canvas->Brush()->SetStyle(bsClear);
    } else if (transparent_) {
        canvas->Brush()->SetStyle(bsClear);
    } else {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(fillColor_);
    }
    if (!Enabled()) {
        // A disabled caption is embossed: a highlight copy one pixel down-right, then the
        // shadow-coloured text over it with a clear brush.
        canvas->Font()->SetColor(clBtnHighlight);
        canvas->TextRect(rect, origin.x + 1, origin.y + 1, text);
        canvas->Font()->SetColor(clBtnShadow);
        canvas->Brush()->SetStyle(bsClear);
    }
    // TextRect clips to rect and, with a solid brush, fills rect with the fill colour.
    canvas->TextRect(rect, origin.x, origin.y, text);
    SetTextAlign(canvas->Handle(), oldAlign);
}

void TVxCustomStatusPane::Paint() {
    DrawFrame();
    DrawCaptionText(Caption());
}

void TVxCustomStatusPane::Published(TPublished<TVxCustomStatusPane>& p) {
    using C = TVxCustomStatusPane;
    p.Property("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(1);
    p.Property("FrameStyle", &C::FrameStyle, &C::SetFrameStyle).Default(fsFlat);
    p.Property("FlatColor", &C::FlatColor, &C::SetFlatColor).TypeName("TColor").Default(clBtnShadow);
    p.Property("FlatColorAdjustment", &C::FlatColorAdjustment, &C::SetFlatColorAdjustment).Default(30);
    p.Property("FillColor", &C::FillColor, &C::SetFillColor).TypeName("TColor");
    p.Property("ParentFillColor", &C::ParentFillColor, &C::SetParentFillColor).Default(true);
    p.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(true);
    p.Property("FrameController", &C::FrameController, &C::SetFrameController);
    p.Property("FrameControllerNotifications", &C::FrameControllerNotifications,
               &C::SetFrameControllerNotifications);
    p.Property("OnMouseEnter", &C::OnMouseEnter, &C::SetOnMouseEnter);
    p.Property("OnMouseLeave", &C::OnMouseLeave, &C::SetOnMouseLeave);
}

// The text settings that a plain pane and the clock publish.
template <class C>
void PublishTextSettings(TPublished<C>& p) {
    p.Property("Alignment", &C::Alignment, &C::SetAlignment).Default(taLeftJustify);
    p.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
    p.Property("Blinking", &C::Blinking, &C::SetBlinking).Default(false);
    p.Property("BlinkColor", &C::BlinkColor, &C::SetBlinkColor).TypeName("TColor").Default(clHighlight);
    p.Property("BlinkIntervalOff", &C::BlinkIntervalOff, &C::SetBlinkIntervalOff).Default(500);
    p.Property("BlinkIntervalOn", &C::BlinkIntervalOn, &C::SetBlinkIntervalOn).Default(500);
    p.Property("CaptionOffset", &C::CaptionOffset, &C::SetCaptionOffset).Default(2);
    p.Property("DefaultWidth", &C::DefaultWidth, &C::SetDefaultWidth).Default(40);
}

void TVxStatusPane::Published(TPublished<TVxStatusPane>& p) {
    PublishTextSettings(p);
    p.Property("AutoHint", &TVxStatusPane::AutoHint, &TVxStatusPane::SetAutoHint).Default(false);
}

// ---- polling panes and the clock ------------------------------------------------------------

TVxPollingStatus::TVxPollingStatus(TComponent* owner) : TVxCustomStatusPane(owner) { TVxPollingList::Add(this); }

// Leaving may destroy the shared timer if this was the last polling pane.
TVxPollingStatus::~TVxPollingStatus() { TVxPollingList::Remove(this); }

// Active and Interval belong to the one shared timer, so setting them on any polling pane affects
// all of them.
bool TVxPollingStatus::Active() const { return TVxPollingList::Instance()->Enabled(); }
void TVxPollingStatus::SetActive(bool v) { TVxPollingList::Instance()->SetEnabled(v); }
Word TVxPollingStatus::Interval() const { return TVxPollingList::Instance()->Interval(); }
void TVxPollingStatus::SetInterval(Word v) { TVxPollingList::Instance()->SetInterval(v); }

// The clock calls this after updating its text, so the user's handler sees the new caption.
void TVxPollingStatus::PollTick() { onTimerExpired_(this); }

void TVxPollingStatus::Published(TPublished<TVxPollingStatus>& p) {
    p.Property("Active", &TVxPollingStatus::Active, &TVxPollingStatus::SetActive).Default(true);
    p.Property("Interval", &TVxPollingStatus::Interval, &TVxPollingStatus::SetInterval).Default(500);
    p.Property("OnTimerExpired", &TVxPollingStatus::OnTimerExpired, &TVxPollingStatus::SetOnTimerExpired);
}

TVxClockStatus::TVxClockStatus(TComponent* owner) : TVxPollingStatus(owner) { SetWidth(150); }

void TVxClockStatus::SetFormat(const AnsiString& v) {
    if (format_ == v) return;
    format_ = v;
    // The new format is applied at once instead of waiting for the next tick.
    UpdateTime();
    Invalidate();
}

void TVxClockStatus::UpdateTime() {
    TDateTime now = Now();
    // The handler may replace the time that is shown.
    onGetDateTime_(this, now);
    // An empty format falls back to DateTimeToStr.
    AnsiString text = format_.empty() ? DateTimeToStr(now) : FormatDateTime(format_, now);
    // When the text is unchanged, the tick does no caption, width or repaint work.
    if (text == text_) return;
    text_ = std::move(text);
    SetCaption(text_);
    AdjustWidth();
    Invalidate();
}

void TVxClockStatus::PollTick() {
    UpdateTime();
    TVxPollingStatus::PollTick();
}

void TVxClockStatus::Loaded() {
    TVxPollingStatus::Loaded();
    UpdateTime();
    // The caption is set even when UpdateTime returned early, so a caption read from the stream is
    // replaced by the time.
    SetCaption(text_);
    AdjustWidth();
}

void TVxClockStatus::Paint() {
    // Any caption set elsewhere is overwritten with the time text at paint.
    SetCaption(text_);
    TVxPollingStatus::Paint();
}

// The text keeps clear of the bar's grip.
TRect TVxClockStatus::GetTextRect(TRect rect) const {
    rect = TVxPollingStatus::GetTextRect(rect);
    // 12 matches gripStrip, the band where the pane answers as the grip.
    if (ReachesSizeGrip()) rect.right -= 12;
    return rect;
}

void TVxClockStatus::Published(TPublished<TVxClockStatus>& p) {
    using C = TVxClockStatus;
    p.Property("Format", &C::Format, &C::SetFormat);
    p.Property("OnGetDateTime", &C::OnGetDateTime, &C::SetOnGetDateTime);
    PublishTextSettings(p);
}

// ---- the marquee -----------------------------------------------------------------------------

TVxMarqueeStatus::TVxMarqueeStatus(TComponent* owner)
    : TVxStatusPane(owner), bitmap_(std::make_unique<TBitmap>()) {
    controlStyle_.Exclude(csOpaque);
    // The scroll length starts at the pane's width and is measured again once a caption and font
    // exist.
    scrollLength_ = Width();
    // The pane owns the timer as its component owner.
    timer_ = new TTimer(this);
    timer_->SetInterval(scrollDelay_);
    timer_->SetEnabled(scrolling_);
    timer_->SetOnTimer(TNotifyEvent([this](TObject*) { Tick(); }));
}

TVxMarqueeStatus::~TVxMarqueeStatus() = default;

void TVxMarqueeStatus::SetScrollType(TVxScrollType v) {
    if (scrollType_ == v) return;
    scrollType_ = v;
    timer_->SetEnabled(v != stNone);
    Invalidate();
}

void TVxMarqueeStatus::SetScrolling(bool v) {
    if (scrolling_ == v) return;
    scrolling_ = v;
    timer_->SetEnabled(v);
    // Stopping also rewinds the text to its start position.
    if (!v) offset_ = 0;
    Invalidate();
}

void TVxMarqueeStatus::SetScrollDelay(Word v) {
    if (scrollDelay_ == v) return;
    scrollDelay_ = v;
    timer_->SetInterval(v);
}

void TVxMarqueeStatus::MeasureScrollLength() {
    TCanvas* canvas = bitmap_->Canvas();
    canvas->SetFont(Font());
    // Text width plus pane width, so the text travels fully from one edge past the other. For a
    // 100-pixel pane and 60-pixel text, offsets run from 0 to 160.
    scrollLength_ = canvas->TextWidth(Caption()) + Width();
    Invalidate();
}

void TVxMarqueeStatus::SetBounds(int left, int top, int width, int height) {
    TVxStatusPane::SetBounds(left, top, width, height);
    // The scroll length is measured only once the bitmap exists.
    if (bitmap_) MeasureScrollLength();
}

void TVxMarqueeStatus::CMTextChanged(TMessage& Message) {
    TVxStatusPane::Dispatch(Message);
    MeasureScrollLength();
}

void TVxMarqueeStatus::CMFontChanged(TMessage& Message) {
    TVxStatusPane::Dispatch(Message);
    MeasureScrollLength();
}

// Drawn at once rather than through invalidation: only the text moves.
void TVxMarqueeStatus::Tick() {
    if (!Visible()) return;
    offset_ += scrollSize_;
    DrawNow();
    // The offset wraps only after the frame at scrollLength_ has been drawn. Right to left with a
    // 100-pixel pane and 60-pixel text, offset 160 puts x at -60, just off the left edge, and
    // offset 0 puts x at 100, just off the right edge.
    if (offset_ >= scrollLength_) offset_ = 0;
}

// The pane has no window: it draws on its parent's, shifted to its place
// and clipped to its bounds.
void TVxMarqueeStatus::DrawNow() {
    // Nothing is drawn without a parent window or while the pane is not showing.
    if (!Parent() || !Parent()->HandleAllocated() || !Showing()) return;
    const HDC dc = GetDC(Parent()->Handle());
    const int saved = SaveDC(dc);
    // Clips to the pane's bounds in parent coordinates, then moves the origin so the pane's (0,0)
    // maps to its Left and Top. RestoreDC undoes both.
    IntersectClipRect(dc, Left(), Top(), Left() + Width(), Top() + Height());
    SetViewportOrgEx(dc, Left(), Top(), nullptr);
    {
        CanvasOnDC onDC(Canvas(), dc);
        DrawCaptionText(Caption());
    }
    RestoreDC(dc, saved);
    ReleaseDC(Parent()->Handle(), dc);
}

void TVxMarqueeStatus::PaintBackground(const TRect& rect) {
    TCanvas* canvas = bitmap_->Canvas();
    const TRect whole(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    // The bitmap background is the themed bar slice, the fill colour when the pane is opaque or
    // not on a bar, the pane's Color on a plain bar, or the gradient ramp below.
    if (const TVxStatusBar* themed = ThemedBar()) {
        themed->CopyThemedBackground(canvas, whole, BarRect(rect));
        return;
    }
    const auto* bar = dynamic_cast<const TVxStatusBar*>(Parent());
    if (!Transparent() || !bar) {
        canvas->Brush()->SetColor(FillColor());
        canvas->FillRect(whole);
        return;
    }
    if (bar->VisualStyle() != vsGradient) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(whole);
        return;
    }
    // The bar's ramp at the bar's size, the part under the text copied in.
    TBitmap image;
    image.SetSize(bar->Width(), bar->Height());
    TRect barRect(0, 0, bar->Width(), bar->Height());
    // These are the same colours RampColors gives: custom start and stop swapped, otherwise scheme
    // dark then light.
    const TBarColors ramp =
        bar->GradientColorStyle() == gcsCustom
            ? TBarColors{bar->GradientColorStop(), bar->GradientColorStart()}
            : TBarColors{SchemeShadowColors(bar->GradientColorStyle()).dark,
                         SchemeShadowColors(bar->GradientColorStyle()).light};
    PaintColorRamp(image.Canvas(), barRect, bar->GradientDirection(), ramp.start, ramp.stop, 1);
    // Copies the part of the ramp that lies under the text rect, given in bar coordinates, into
    // the bitmap.
    canvas->CopyRect(whole, image.Canvas(), BarRect(rect));
}

void TVxMarqueeStatus::DrawCaptionText(const AnsiString& text) {
    if (scrollType_ == stNone) {
        // With no scrolling the pane draws like a plain pane.
        TVxStatusPane::DrawCaptionText(text);
        return;
    }
    const TRect rect = GetTextRect(ClientRect());
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // An empty text area draws nothing and leaves the bitmap at its old size.
    if (width <= 0 || height <= 0) return;
    bitmap_->SetSize(width, height);
    TCanvas* canvas = bitmap_->Canvas();
    canvas->SetFont(Font());
    canvas->Font()->SetColor(CurrentTextColor());
    PaintBackground(rect);
    const int textWidth = canvas->TextWidth(text);
    // Left to right, offset 0 places the text just off the left edge, and it moves right as the
    // offset grows.
    const int x = scrollType_ == stRightToLeft ? Width() - offset_ : offset_ - textWidth;
    // Subtracts the BorderWidth() + 1 at which the bitmap is later placed, so the centred line is
    // expressed in bitmap coordinates.
    const int y = rect.top + (height - TextHeightOfPp(canvas)) / 2 - BorderWidth() - 1;
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(TRect(0, 0, width, height), x, y, text);
    canvas->Brush()->SetStyle(bsSolid);
    // The finished bitmap is placed inside the border on the pane's canvas. From DrawNow, that
    // canvas is the parent's DC shifted to the pane.
    Canvas()->Draw(BorderWidth() + 1, BorderWidth() + 1, bitmap_.get());
}

void TVxMarqueeStatus::Published(TPublished<TVxMarqueeStatus>& p) {
    using C = TVxMarqueeStatus;
    p.Property("ScrollType", &C::ScrollType, &C::SetScrollType).Default(stRightToLeft);
    p.Property("Scrolling", &C::Scrolling, &C::SetScrolling).Default(true);
    p.Property("ScrollSize", &C::ScrollSize, &C::SetScrollSize).Default(1);
    p.Property("ScrollDelay", &C::ScrollDelay, &C::SetScrollDelay).Default(100);
}
