// What the clerk sees on a real X server: the pixels the X server shows,
// taken while the program's own loops run (nothing is painted for the
// photograph). The login's list and its message box are drawn, not black;
// a list with more rows than fit shows its scroll bar, one whose rows fit
// shows none. Each screen is also saved for review.
#include <gtest/gtest.h>

#include "app/fanchangfrm.h"
#include "app/jiaofufrm.h"
#include "app/jiedaifrm.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/commctrl.h"
#include "support/held_bitmap.h"
#include "tests/platform/win/key_press.h"
#include "support/menu_typing.h"
#include "support/real_x.h"
#include "support/shown_windows.h"
#include "support/temp_dir.h"
#include "workflow_fixture.h"

namespace {

// How black a window shows on the screen, photographed as `name` for review.
double BlackShareOf(HWND window, const char* name) {
    if (!window) return 1.0;
    const HeldBitmap shot(CaptureScreen());
    EXPECT_TRUE(shot.Held());
    RECT r;
    GetWindowRect(window, &r);
    const int area = (r.right - r.left) * (r.bottom - r.top);
    SaveScreenScreenshot(ScreenshotDir() + name);
    return area > 0 ? double(shot.Count(r, RGB(0, 0, 0))) / area : 1.0;
}

class LoginScreenTest : public LoginTest {};
class ScreenTest : public WorkflowWindowTest {};

}  // namespace

// A drop-down list and a message box shown from the login's modal loop,
// before the main window shows, are painted on the screen by the loop.
TEST_F(LoginScreenTest, RealWindowTheLoginsListAndMessageBoxAreDrawnOnTheScreen) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    double listBlack = 1, boxBlack = 1;
    StartWithLogin([&] {
        RunFor(300);
        // The arrow of 操作员编号, as the clerk clicks it.
        TComboBox* combo = loginform->cbusername;
        SimulateClick(combo->Handle(), POINT{combo->Width() - 8, combo->Height() / 2});
        RunFor(500);
        listBlack = BlackShareOf(ShownTopLevel("ComboLBox"), "screen-login-list.png");
        PressKey(VK_ESCAPE);

        // A wrong password: the box runs its own loop, looked at from within.
        TTimer look(nullptr);
        look.SetInterval(500);
        look.SetOnTimer([&](TObject*) {
            look.SetEnabled(false);
            const HWND box = ShownTopLevel("", "提示");
            boxBlack = BlackShareOf(box, "screen-login-message.png");
            PressKey(VK_RETURN);
        });
        Type(loginform->edtpassword, "wrong");
        PressKey(VK_RETURN);
        look.SetEnabled(false);
        LogIn("0001", "");
    });
    EXPECT_LT(listBlack, 0.2) << "the operator list is drawn";
    EXPECT_LT(boxBlack, 0.2) << "密码错误 is drawn";
    EXPECT_TRUE(main_->Visible());
}

// The factory list of 60 waiting orders shows its vertical bar with a
// thumb for the rows in view; with four that fit it shows none.
TEST_F(ScreenTest, RealWindowAListWithMoreRowsThanFitShowsItsScrollBar) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    for (const int orders : {4, 60}) {
        SCOPED_TRACE(orders);
        for (int i = StrToInt(Scalar("select count(*) from 流水记录")); i < orders; ++i) {
            const AnsiString n = std::to_string(i + 1);
            AddOrder(AnsiString(10 - n.size(), '0') + n, "86" + AnsiString(13 - n.size(), '0') + n);
        }
        main_->VxToolButton11->Click();
        auto* window = OnlyChild<Tfanchang>();
        ASSERT_NE(window, nullptr);
        RunFor(300);
        const HWND list = window->ListView1->Handle();
        const int rows = int(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
        const bool overflows = orders > rows;
        EXPECT_EQ(overflows, orders == 60);
        EXPECT_EQ((GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0, overflows);
        SCROLLBARINFO bar;
        bar.cbSize = sizeof bar;
        ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
        const HeldBitmap shot(CaptureScreen());
        ASSERT_TRUE(shot.Held());
        SaveScreenScreenshot(ScreenshotDir() + (overflows ? "screen-factory-60.png" : "screen-factory-4.png"));
        if (overflows) {
            const int track = int(bar.rcScrollBar.bottom - bar.rcScrollBar.top) - 2 * bar.dxyLineButton;
            SCROLLINFO info;
            info.fMask = SIF_ALL;
            ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
            EXPECT_NEAR(int(info.nPage), rows, 1) << "the page is the rows in view";
            EXPECT_NEAR(bar.xyThumbBottom - bar.xyThumbTop, track * int(info.nPage) / orders, 2);
            // On the screen a bar is drawn there (the skin's or the classic
            // one), not the list's white.
            const RECT& r = bar.rcScrollBar;
            EXPECT_LT(shot.Count(r, GetSysColor(COLOR_WINDOW)) * 10, (r.right - r.left) * (r.bottom - r.top));
        } else {
            EXPECT_TRUE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
        }
        delete window;
        ProcessMessages();
    }
}

// The clerk's child windows answer as windows do: with 手机交付给顾客
// behind 售后接待, a press on its 颜色 field brings it forward and the
// typed colour lands there; Ctrl+F6 goes to the next window and Ctrl+F4
// closes it; a right-click on a window's title opens its system menu, whose
// Minimize letter minimizes it.
TEST_F(ScreenTest, RealWindowChildWindowsAnswerAPressTheMdiKeysAndATitleRightClick) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    main_->VxToolButton4->Click();
    ProcessMessages();
    main_->VxToolButton9->Click();
    ProcessMessages();
    ASSERT_EQ(main_->MDIChildCount(), 2);
    Tjiaofu* delivery = nullptr;
    Tjiedai* reception = nullptr;
    for (int i = 0; i < 2; ++i) {
        if (auto* d = dynamic_cast<Tjiaofu*>(main_->MDIChildren(i))) delivery = d;
        if (auto* r = dynamic_cast<Tjiedai*>(main_->MDIChildren(i))) reception = r;
    }
    ASSERT_TRUE(delivery && reception);
    reception->SetBounds(520, 300, reception->Width(), reception->Height());
    RunFor(300);
    ASSERT_EQ(main_->ActiveMDIChild(), reception);

    SimulateClick(delivery->Edit4->Handle(), POINT{10, 8});
    ProcessMessages();
    SimulateTyping("黑");
    RunFor(300);
    SaveScreenScreenshot(ScreenshotDir() + "screen-child-pressed-forward.png");
    EXPECT_EQ(main_->ActiveMDIChild(), delivery) << "the press brings 手机交付给顾客 forward";
    EXPECT_EQ(GetWindow(main_->ClientHandle(), GW_CHILD), delivery->Handle());
    EXPECT_EQ(delivery->Edit4->Text(), "黑");

    const auto ctrlKey = [](int key) {
        QueueCtrlKey(key, false);
        ProcessMessages();
    };
    ctrlKey(VK_F6);
    EXPECT_EQ(main_->ActiveMDIChild(), reception) << "Ctrl+F6";
    ctrlKey(VK_F4);
    RunFor(300);
    ASSERT_EQ(main_->MDIChildCount(), 1) << "Ctrl+F4";
    EXPECT_EQ(main_->ActiveMDIChild(), delivery);

    TypeIntoMenu([&] { RightClickTitle(delivery->Handle(), 400); }, "N");
    RunFor(300);
    EXPECT_TRUE(IsIconic(delivery->Handle())) << "the title's system menu";
}
