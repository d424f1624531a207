// The status bar's grip, simple mode and pane scaling; panes that blink and
// fit their caption; the shared polling timer of clocks; the marquee's
// timer and stepping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/handleuse.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/forms.h"
#include "platform/ui/testseams.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testseams.h"
#include "styled/VxStatus.h"
#include "tests/platform/win/held_drag.h"

namespace {

// Each test gets a fresh 1000 x 300 form holding one status bar. The form owns the bar and every
// pane added, and form_ frees them all.
class StatusBar : public testing::Test {
protected:
    void SetUp() override {
        form_.reset(new TForm(nullptr, 0));
        form_->SetBounds(0, 0, 1000, 300);
        bar_ = new TVxStatusBar(form_.get());
        bar_->SetParent(form_.get());
    }
    // Panes are owned by the form but parented to the bar, left-aligned at the given width.
    TVxStatusPane* AddPane(int width) {
        auto* pane = new TVxStatusPane(form_.get());
        pane->SetWidth(width);
        pane->SetAlign(alLeft);
        pane->SetParent(bar_);
        return pane;
    }

    std::unique_ptr<TForm> form_;
    TVxStatusBar* bar_;
};

TEST_F(StatusBar, TheGripWorksOnlyOnASizeableFormThatIsNotMaximised) {
    struct Case {
        TFormBorderStyle border;
        TWindowState state;
        bool grip;
    };
    for (const Case& c : {Case{bsSizeable, wsNormal, true}, Case{bsSizeToolWin, wsNormal, true},
                          Case{bsDialog, wsNormal, false}, Case{bsSingle, wsNormal, false},
                          Case{bsSizeable, wsMaximized, false}}) {
        // For each case the grip is switched off and on again after the form's border and state
        // are set, and GripAllowed is read after that.
        form_->SetBorderStyle(c.border);
        form_->SetWindowState(c.state);
        bar_->SetShowSizeGrip(false);
        bar_->SetShowSizeGrip(true);
        EXPECT_EQ(bar_->GripAllowed(), c.grip) << int(c.border) << " " << int(c.state);
    }
    // The grip is a 13-pixel strip along the bar's right edge, the full height of the bar.
    EXPECT_EQ(bar_->GripRect(), TRect(bar_->Width() - 13, 0, bar_->Width(), bar_->Height()));
}

TEST_F(StatusBar, TheGripShowsTheSizingCursorAndLeavesTheCursorPropertyAlone) {
    form_->SetBorderStyle(bsSizeable);
    bar_->SetShowSizeGrip(true);
    form_->Show();
    ProcessMessages();
    const TRect grip = bar_->GripRect();
    // The point is 3 pixels in from the grip's bottom-right corner.
    SimulateMouseMove(bar_->Handle(), POINT{grip.right - 3, grip.bottom - 3});
    ProcessMessages();
    EXPECT_EQ(GetCursor(), Screen->Cursors(crSizeNWSE));
    EXPECT_EQ(bar_->Cursor(), crDefault);
}

// A drag on the grip given while the program is busy, read all at once,
// sizes the form exactly as far as the same drag read one event at a time.
TEST_F(StatusBar, AGripDragGivenWhileBusySizesTheFormAsFarAsOneEventAtATime) {
    // Each drag is given twice, once event by event and once all together. The second resulting
    // rectangle must equal the first.
    const struct {
        int dx, dy;
    } drags[] = {{80, 40}, {-120, -30}, {60, -20}};
    for (const auto& d : drags) {
        SCOPED_TRACE(std::to_string(d.dx) + "," + std::to_string(d.dy));
        std::vector<TRect> bounds;
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "given together" : "one event at a time");
            // A form of its own each time: no press pairs with the last one
            // into a double click.
            form_.reset(new TForm(nullptr, 0));
            form_->SetBounds(100, 100, 600, 300);
            form_->SetBorderStyle(bsSizeable);
            bar_ = new TVxStatusBar(form_.get());
            bar_->SetParent(form_.get());
            bar_->SetShowSizeGrip(true);
            form_->Show();
            ProcessMessages();
            const TRect grip = bar_->GripRect();
            POINT start{grip.right - 3, grip.bottom - 3};
            ClientToScreen(bar_->Handle(), &start);
            GiveDrag({start, POINT{start.x + d.dx / 2, start.y + d.dy / 2}, POINT{start.x + d.dx, start.y + d.dy}},
                     held, [] { ProcessMessages(); });
            bounds.push_back(form_->BoundsRect());
        }
        // The form starts at (100,100) sized 600 x 300. A drag of (80,40), for example, should
        // give a right edge of 780 and a bottom of 440.
        EXPECT_EQ(bounds[0], TRect(100, 100, 700 + d.dx, 400 + d.dy)) << "the corner followed the pointer";
        EXPECT_EQ(bounds[1], bounds[0]);
    }
}

TEST_F(StatusBar, SimpleStatusHidesEveryPaneAndShowsThemAllAgain) {
    TVxStatusPane* first = AddPane(100);
    TVxStatusPane* hidden = AddPane(100);
    hidden->SetVisible(false);
    bar_->SetSimpleStatus(true);
    EXPECT_FALSE(first->Visible());
    EXPECT_FALSE(hidden->Visible());
    bar_->SetSimpleStatus(false);
    EXPECT_TRUE(first->Visible());
    EXPECT_TRUE(hidden->Visible());
}

TEST_F(StatusBar, ABorderChangeEndsAutoStyleAndTheClassicClientReachesPastTheEdges) {
    // A new bar starts in AutoStyle at a height of 19.
    EXPECT_TRUE(bar_->AutoStyle());
    EXPECT_EQ(bar_->Height(), 19);
    bar_->SetBorderSides(AllSides);
    EXPECT_TRUE(bar_->AutoStyle()) << "the same value is no change";
    bar_->SetBorderOuter(fsRaised);
    EXPECT_FALSE(bar_->AutoStyle());
    // ApplyAutoStyle resets the outer border to none but does not turn AutoStyle back on.
    bar_->ApplyAutoStyle();
    EXPECT_EQ(bar_->BorderOuter(), fsNone);
    EXPECT_FALSE(bar_->AutoStyle()) << "applying the look leaves the switch as it was";
    // With visual styles off, the client rect reaches one pixel past each side and spans y 1 to
    // 20. Simple mode moves its top to 2.
    SetVisualStylesEnabled(false);
    EXPECT_EQ(bar_->ClientRect(), TRect(-1, 1, bar_->Width() + 1, 20));
    bar_->SetSimpleStatus(true);
    EXPECT_EQ(bar_->ClientRect().top, 2);
}

// Pane widths scale by the new bar width over the recorded one: 250 × 1100 / 1000 = 275.
TEST_F(StatusBar, AutoScalePanesGivesEachPaneItsShareOfTheChange) {
    bar_->SetAlign(alNone);
    bar_->SetWidth(1000);
    TVxStatusPane* pane = AddPane(250);
    bar_->SetAutoScalePanes(true);
    bar_->SetWidth(1100);
    EXPECT_EQ(pane->Width(), 275);
    bar_->SetWidth(1100);
    EXPECT_EQ(pane->Width(), 275) << "no change, no scaling";
}

// A recorded width of 0 gives no ratio, so the first change only records 500. The next change, to
// 1000, then doubles 250 to 500.
TEST_F(StatusBar, AutoScalePanesWithoutARecordedWidthLeavesThePanesAlone) {
    bar_->SetAlign(alNone);
    bar_->SetWidth(0);
    TVxStatusPane* pane = AddPane(250);
    bar_->SetAutoScalePanes(true);
    bar_->SetWidth(500);
    EXPECT_EQ(pane->Width(), 250);
    bar_->SetWidth(1000);
    EXPECT_EQ(pane->Width(), 500) << "from then on the recorded width counts";
}

// The last pane's strip beside the grip answers what the bar's window says
// for that point on the screen; elsewhere the pane answers for itself.
TEST_F(StatusBar, ThePaneStripBesideTheGripAsksTheBarAtTheScreenPoint) {
    form_->Show();
    bar_->SetShowSizeGrip(true);
    TVxStatusPane* pane = AddPane(100);
    pane->SetAlign(alClient);
    std::vector<TPoint> asked;
    // The original window procedure is kept, both to pass other messages on and to restore it at
    // the end.
    const TWndMethod inherited = bar_->WindowProc();
    bar_->SetWindowProc([&](TMessage& Message) {
        if (Message.Msg != WM_NCHITTEST) return inherited(Message);
        asked.emplace_back(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        Message.Result = HTBOTTOMRIGHT;
    });
    // 5 pixels from the right edge lies beside the grip, while 30 pixels does not. The count of
    // asked points shows the second query never reached the bar.
    const int inStrip = pane->Width() - 5, outside = pane->Width() - 30;
    EXPECT_EQ(pane->Perform(CM_HITTEST, 0, MAKELPARAM(inStrip, 4)), HTBOTTOMRIGHT);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], pane->ClientToScreen(TPoint(inStrip, 4)));
    EXPECT_NE(pane->Perform(CM_HITTEST, 0, MAKELPARAM(outside, 4)), HTBOTTOMRIGHT);
    EXPECT_EQ(asked.size(), 1u);
    bar_->SetWindowProc(inherited);
}

TEST_F(StatusBar, ABlinkingPaneTakesPartAndSwitchesColours) {
    TVxStatusPane* blinking = AddPane(100);
    TVxStatusPane* steady = AddPane(100);
    blinking->SetBlinking(true);
    // VXM_QUERYBLINKING answers 1 only for a blinking pane. VXM_BLINKPHASE 1 switches only a
    // blinking pane's text to clHighlight.
    EXPECT_EQ(blinking->Perform(VXM_QUERYBLINKING, 0, 0), 1);
    EXPECT_EQ(steady->Perform(VXM_QUERYBLINKING, 0, 0), 0);
    const TColor normal = blinking->CurrentTextColor();
    blinking->Perform(VXM_BLINKPHASE, 1, 0);
    steady->Perform(VXM_BLINKPHASE, 1, 0);
    EXPECT_EQ(blinking->CurrentTextColor(), clHighlight);
    EXPECT_EQ(steady->CurrentTextColor(), normal);
    blinking->SetBlinking(false);
    EXPECT_EQ(blinking->CurrentTextColor(), normal);
    blinking->SetBlinkIntervalOn(300);
    EXPECT_EQ(steady->BlinkIntervalOn(), 300) << "every pane shares the blink timer";
}

TEST_F(StatusBar, AnAutoSizedPaneMeasuresItsWholeCaption) {
    TVxStatusPane* pane = AddPane(100);
    pane->SetAutoSize(true);
    EXPECT_EQ(pane->Width(), 40) << "an empty caption takes DefaultWidth";
    // The 300-character caption must measure wider than the 256-character one, so the caption is
    // not cut at 256 characters before measuring.
    pane->SetCaption(AnsiString(256, 'x'));
    const int width256 = pane->Width();
    pane->SetCaption(AnsiString(300, 'x'));
    EXPECT_GT(pane->Width(), width256);
    EXPECT_GT(width256, 256);
}

TEST_F(StatusBar, APaneWithAutoHintShowsTheApplicationsHintUnlessOnHintTakesIt) {
    form_->Show();
    SetForegroundWindow(form_->Handle());
    ProcessMessages();
    TVxStatusPane* hinting = AddPane(100);
    hinting->SetAutoHint(true);
    TVxStatusPane* plain = AddPane(100);
    plain->SetCaption("就绪");
    // With no OnHint handler, the application's hint goes to AutoHint panes only. Once OnHint is
    // set, it takes the hint and the pane keeps its old text.
    Application->SetHint("保存维修单");
    EXPECT_EQ(hinting->Caption(), AnsiString("保存维修单"));
    EXPECT_EQ(plain->Caption(), AnsiString("就绪"));
    int heard = 0;
    Application->SetOnHint([&](TObject*) { ++heard; });
    Application->SetHint("打印凭证");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(hinting->Caption(), AnsiString("保存维修单"));
    // The handler and the hint are cleared because Application outlives the test.
    Application->SetOnHint(TNotifyEvent());
    Application->SetHint("");
}

class StatusClock : public testing::Test {
protected:
    // ReleaseClock runs after every test in this fixture, failed ones included, so a FreezeClock
    // in one test does not reach the next.
    void TearDown() override { ReleaseClock(); }
};

TEST_F(StatusClock, WithoutAFormatItShowsThePlatformsDateAndTime) {
    // A fixed time lets the caption compare exactly with DateTimeToStr of the same value. Adding
    // 1.0 moves a TDateTime forward by one day.
    const TDateTime now = EncodeDate(2024, 5, 1) + EncodeTime(9, 30, 15, 0);
    FreezeClock(now);
    TVxClockStatus clock(nullptr);
    clock.UpdateTime();
    EXPECT_EQ(clock.Caption(), DateTimeToStr(now));
    clock.SetOnGetDateTime([](TObject*, TDateTime& t) { t += 1.0; });
    clock.UpdateTime();
    EXPECT_EQ(clock.Caption(), DateTimeToStr(now + 1.0)) << "OnGetDateTime may change the time shown";
}

TEST_F(StatusClock, TwoClocksShareOnePollingTimer) {
    TVxClockStatus first(nullptr), second(nullptr);
    // Settings go through one shared timer. An interval set on the first clock reads back on the
    // second, and deactivating the second deactivates the first.
    first.SetInterval(250);
    EXPECT_EQ(second.Interval(), 250);
    second.SetActive(false);
    EXPECT_FALSE(first.Active());
    second.SetActive(true);
    first.SetInterval(500);
}

TEST(Marquee, ScrollTypeAndScrollingDriveItsTimer) {
    TVxMarqueeStatus marquee(nullptr);
    EXPECT_TRUE(marquee.TimerEnabled());
    marquee.SetScrolling(false);
    EXPECT_FALSE(marquee.TimerEnabled());
    // Going from stNone to stRightToLeft restarts the stopped timer. A ScrollSize of 0 is raised
    // to 1, so each tick moves the text.
    marquee.SetScrollType(stNone);
    marquee.SetScrollType(stRightToLeft);
    EXPECT_TRUE(marquee.TimerEnabled()) << "a scroll direction starts a stopped marquee";
    marquee.SetScrollSize(0);
    EXPECT_EQ(marquee.ScrollSize(), 1);
}

TEST(Marquee, EachTickMovesTheTextUntilItHasCrossedThePane) {
    TVxMarqueeStatus marquee(nullptr);
    marquee.SetWidth(10);
    EXPECT_EQ(marquee.ScrollLength(), 10) << "an empty caption crosses the pane only";
    // Each Tick grows the offset by ScrollSize: 4, then 8. A third step would reach 12.
    marquee.SetScrollSize(4);
    marquee.Tick();
    marquee.Tick();
    EXPECT_EQ(marquee.ScrollOffset(), 8);
    marquee.Tick();
    EXPECT_EQ(marquee.ScrollOffset(), 0) << "12 passed the length 10: it starts over";
}

// The marquee repaints many times a second for as long as the program runs
// (shops leave it open for days): once warm, a step spends no region, DC or
// brush handle, so the handles' ids never come round.
TEST_F(StatusBar, AMarqueeStepSpendsNoHandles) {
    auto* marquee = new TVxMarqueeStatus(form_.get());
    marquee->SetWidth(300);
    marquee->SetAlign(alLeft);
    marquee->SetParent(bar_);
    marquee->SetCaption("欢迎光临本店，手机维修当日取！");
    form_->Show();
    ProcessMessages();
    // Five warm-up ticks let any one-time handles be made before counting starts. GdiHandlesMade
    // counts handles created, so the differences also catch a handle made and freed within each
    // tick.
    for (int warm = 0; warm < 5; ++warm) marquee->Tick();
    const auto made = [](HandleKind kind) { return GdiHandlesMade(kind); };
    const auto regions = made(HandleKind::Region), dcs = made(HandleKind::DC), brushes = made(HandleKind::Brush),
               bitmaps = made(HandleKind::Bitmap);
    for (int step = 0; step < 100; ++step) marquee->Tick();
    EXPECT_EQ(made(HandleKind::Region) - regions, 0u);
    EXPECT_EQ(made(HandleKind::DC) - dcs, 0u);
    EXPECT_EQ(made(HandleKind::Brush) - brushes, 0u);
    EXPECT_EQ(made(HandleKind::Bitmap) - bitmaps, 0u);
}

}  // namespace
