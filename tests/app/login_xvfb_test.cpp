// The login as a clerk meets it on a real X server, with real clicks and
// keys: an operator id that does not exist is refused once, and after the
// box the login takes clicks again (the operator list opens, 退出 is heard).
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "login_fixture.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "platform/win/winpaint.h"
#include "support/box_closer.h"
#include "support/real_input.h"
#include "support/real_x.h"
#include "support/shown_windows.h"
#include "support/xvfb_framebuffer.h"

namespace {

POINT Middle(TControl* control) { return {control->Width() / 2, control->Height() / 2}; }

class LoginRealWindowTest : public LoginTest {};

// The share of `window`'s pixels (sampled every 6 pixels) that the screen
// shows as the program paints them.
double ShareShownAsPainted(const XvfbFramebuffer& screen, HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    RedrawWindow(window, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const HBITMAP painted = CaptureWindow(window);
    if (!painted) return 0;
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, painted);
    int same = 0, all = 0;
    for (int y = r.top; y < r.bottom; y += 6)
        for (int x = r.left; x < r.right; x += 6, ++all)
            same += screen.Pixel(x, y) == (GetPixel(dc, x - r.left, y - r.top) & 0xFFFFFF);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(painted);
    return all ? double(same) / all : 0;
}

}  // namespace

TEST_F(LoginRealWindowTest, RealWindowAfterTheUnknownOperatorBoxTheListOpensAndQuitIsHeard) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    int quitClicks = 0;
    StartWithLogin([&] {
        RunFor(300);
        TComboBox* combo = loginform->cbusername;
        // 退出 would end the test's run; here it is only heard.
        loginform->button2->SetOnClick([&](TObject*) { ++quitClicks; });
        BoxCloser closer("提示");
        combo->SetText("0009");  // a mistyped id
        RealClick(loginform->edtpassword->Handle(), Middle(loginform->edtpassword));
        ASSERT_TRUE(PumpUntil([&] { return closer.Count() == 1 && !closer.Showing(); }))
            << "不存在的用户！ was not shown and closed";
        PumpFor(200);
        EXPECT_EQ(loginform->ActiveControl(), combo);
        EXPECT_TRUE(combo->Focused()) << "the focus is where the handler put it";

        // The combo's arrow opens the list, with no second box.
        RealClick(combo->Handle(), {combo->Width() - 8, combo->Height() / 2});
        EXPECT_TRUE(PumpUntil([] { return ShownTopLevel("ComboLBox") != 0; }, 1500)) << "the list did not open";
        EXPECT_EQ(closer.Count(), 1) << "the box came back";
        RealKeys("Escape");
        PumpUntil([] { return !ShownTopLevel("ComboLBox"); }, 1000);

        // The first click on 退出 is heard.
        RealClick(loginform->button2->Handle(), Middle(loginform->button2));
        PumpUntil([&] { return quitClicks > 0; }, 1500);
        EXPECT_EQ(quitClicks, 1) << "the click on 退出 was lost";
        EXPECT_EQ(closer.Count(), 1);
        LogIn("0001", "");
    });
    EXPECT_TRUE(main_->Visible());
}

// After the login the program is busy before its loop comes round (here it
// does not come round at all while the screen is read, as under a heavy
// load): the X server's own framebuffer shows the main window as the
// program painted it from its first frame on, never black or unpainted.
TEST_F(LoginRealWindowTest, RealWindowTheMainWindowIsFirstSeenPaintedWhileTheProgramIsBusy) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(XvfbFramebuffer::Read()) << "no framebuffer file of Xvfb (-fbdir, named by SERVIORA_XVFB_FBDIR)";
    StartWithLogin([&] { LogIn("0001", ""); });
    ASSERT_TRUE(main_->Visible());
    // Nothing of the program runs from here until the frames are read.
    std::vector<XvfbFramebuffer> frames;
    for (int i = 0; i < 6; ++i) {
        if (auto frame = XvfbFramebuffer::Read()) frames.push_back(std::move(*frame));
        usleep(100 * 1000);
    }
    ASSERT_EQ(frames.size(), 6u);
    // The first frame is read as the X server takes the pixels in.
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_GT(ShareShownAsPainted(frames[i], main_->Handle()), i ? 0.97 : 0.85)
            << "frame " << i << " at " << 100 * i << " ms";
    RunFor(200);
}
