// The login as a clerk meets it on a real X server, with real clicks and
// keys: an operator id that does not exist is refused once, and after the
// box the login takes clicks again (the operator list opens, 退出 is heard).
#include <gtest/gtest.h>

#include "login_fixture.h"
#include "platform/ui/testseams.h"
#include "support/box_closer.h"
#include "support/real_input.h"
#include "support/real_x.h"
#include "support/shown_windows.h"

namespace {

POINT Middle(TControl* control) { return {control->Width() / 2, control->Height() / 2}; }

class LoginRealWindowTest : public LoginTest {};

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
