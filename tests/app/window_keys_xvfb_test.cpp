// Where a clerk's keys go among the child windows, with real keys through
// the X server: after the active window is minimized, what is typed goes
// into none of its hidden fields. What was typed is read back from the
// database file through the sqlite3 library, after a save by a real click.
#include <gtest/gtest.h>

#include "app/jiedaifrm.h"
#include "app/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "support/other_connection.h"
#include "support/real_input.h"
#include "support/real_x.h"
#include "workflow_fixture.h"

namespace {

class WindowKeysTest : public WorkflowWindowTest {
protected:
    Tjiedai* OpenReception() {
        main_->VxToolButton9->Click();
        ProcessMessages();
        for (int i = 0; i < main_->MDIChildCount(); ++i)
            if (auto* reception = dynamic_cast<Tjiedai*>(main_->MDIChildren(i))) return reception;
        return nullptr;
    }

    static void RealClickOn(TWinControl* control) {
        RealClick(control->Handle(), {control->Width() / 2, control->Height() / 2});
    }

    // Saves by a click on 保存, printing no voucher; answers the stored
    // order's 串码|品牌|型号 as the file holds them ("" for none).
    AnsiString SaveAndReadBack(Tjiedai* reception) {
        PushModalAnswer({IDCANCEL, ""});
        RealClickOn(reception->BitBtn1);
        PumpUntil([] { return !ModalQuestions().empty(); }, 3000);
        PumpFor(1500);  // the one-second wait after the question
        const auto rows = OtherConnection(DatabaseFileName()).Rows("select 串码||'|'||品牌||'|'||型号 from 流水记录");
        return rows.size() == 1 ? rows[0][0] : AnsiString(std::to_string(rows.size()) + " rows");
    }
};

}  // namespace

// 86 typed into 售后接待's 串码, the window minimized, 12345 typed: nothing
// lands in a field of the icon. Restored, the window gives 串码 its focus
// back, and Tab goes on from there.
TEST_F(WindowKeysTest, RealWindowTypingAfterTheActiveWindowIsMinimizedGoesIntoNoHiddenField) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    Tjiedai* reception = OpenReception();
    ASSERT_NE(reception, nullptr);
    PumpFor(300);
    RealClickOn(reception->Edit1);
    ASSERT_TRUE(reception->Edit1->Focused());
    RealTyping("86");

    SendMessage(reception->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpFor(300);
    ASSERT_TRUE(IsIconic(reception->Handle()));
    EXPECT_EQ(main_->ActiveMDIChild(), reception) << "the icon keeps the activation";
    RealTyping("12345");
    RealKeys("Tab");
    RealTyping("678");

    SendMessage(reception->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpFor(300);
    EXPECT_TRUE(reception->Edit1->Focused()) << "串码 did not get the focus back";
    RealKeys("Tab");
    RealTyping("华为");
    RealKeys("Tab");
    RealTyping("P60");
    EXPECT_EQ(SaveAndReadBack(reception), "86|华为|P60");
}
