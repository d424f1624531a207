// The login window driven by synthetic input: the administrator, an
// operator with two grants, unknown operators, wrong passwords up to the
// fifth (which ends the run) and 退出.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/operators.h"
#include "login_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"

namespace {

// Finds on MAIN the component whose name a permission gate holds, as a menu item.
TMenuItem* GatedItem(const TPermissionGate& gate) {
    return static_cast<TMenuItem*>(MAIN->FindComponent(gate.MenuItem));
}

TEST_F(LoginTest, TheAdministratorWithTheEmptyPasswordGetsEveryGatedItem) {
    // The login opens on 0001 with its name filled in and the focus in the combo. button1 with the
    // empty password logs in.
    StartWithLogin([] {
        EXPECT_EQ(loginform->cbusername->Text(), "0001");
        EXPECT_EQ(loginform->Edit1->Text(), "系统管理员");
        EXPECT_EQ(loginform->ActiveControl(), loginform->cbusername);
        Click(loginform->button1);
    });
    ASSERT_TRUE(main_->Visible());
    // Streaming the gate's item name tells which gate failed.
    for (const TPermissionGate& gate : PermissionGates) EXPECT_TRUE(GatedItem(gate)->Enabled()) << gate.MenuItem;
    EXPECT_EQ(main_->VxStatusPane1->Caption(), "当前用户为:0001");
    EXPECT_EQ(loginform->CurrentOperatorId, "0001");
    EXPECT_EQ(loginform->LoginPassword, "");
    // The login form is hidden, not freed, so CurrentOperatorId and LoginPassword stay readable.
    EXPECT_FALSE(loginform->Visible()) << "hidden, alive to the end of the run";
    EXPECT_TRUE(ModalQuestions().empty());
}

TEST_F(LoginTest, AnOperatorWithTwoGrantsGetsExactlyThoseAndTheOtherButtonsDoNothing) {
    AddOperator("0002", "张三", "Abc");
    Grant("0002", "售后接待");
    Grant("0002", "备用手机使用情况（返还）");
    // This grant goes to an id with no operator here; 0002 must not receive it.
    Grant("0003", "报表查询");
    StartWithLogin([] {
        // Choosing from the list looks the name up and moves to the password.
        PressKey(VK_DOWN);
        EXPECT_EQ(loginform->cbusername->Text(), "0002");
        EXPECT_EQ(loginform->Edit1->Text(), "张三");
        EXPECT_EQ(loginform->ActiveControl(), loginform->edtpassword);
        // The stored password is Abc, so aBC logging in shows the comparison ignores case, while
        // LoginPassword keeps the typed form.
        SimulateTyping("aBC");
        PressKey(VK_RETURN);
    });
    ASSERT_TRUE(main_->Visible()) << "letter case is ignored at login";
    for (const TPermissionGate& gate : PermissionGates) {
        // Exactly two gated items are expected enabled; every other gated item must be disabled.
        const bool granted = gate.MenuItem == AnsiString("N10") || gate.MenuItem == AnsiString("N16");
        EXPECT_EQ(GatedItem(gate)->Enabled(), granted) << gate.MenuItem;
    }
    // These items have no gate and stay enabled whatever the grants.
    for (TMenuItem* ungated : {main_->N11, main_->N8, main_->N27, main_->N28}) EXPECT_TRUE(ungated->Enabled());
    EXPECT_EQ(main_->VxStatusPane1->Caption(), "当前用户为:0002") << "the id, not the name";
    EXPECT_EQ(loginform->LoginPassword, "aBC") << "as typed";

    int received = 0, returned = 0, reports = 0;
    // The handlers are replaced by counters, so clicks count instead of opening windows.
    main_->N10->SetOnClick(TNotifyEvent([&](TObject*) { ++received; }));
    main_->N30->SetOnClick(TNotifyEvent([&](TObject*) { ++returned; }));
    main_->N5->SetOnClick(TNotifyEvent([&](TObject*) { ++reports; }));
    ProcessMessages();
    // Each button is clicked at its centre on the toolbar. Only one handler runs once; the others
    // never run.
    for (TVxToolButton* button : {main_->VxToolButton9, main_->VxToolButton10, main_->VxToolButton12}) {
        const POINT centre{button->Left() + button->Width() / 2, button->Top() + button->Height() / 2};
        ASSERT_TRUE(SimulateClick(main_->VxToolbar2->Handle(), centre));
        ProcessMessages();
    }
    EXPECT_EQ(received, 1);
    EXPECT_EQ(returned, 0);
    EXPECT_EQ(reports, 0);
}

TEST_F(LoginTest, UnknownOperatorsAndAWrongPasswordAreReportedAndTheLoginStays) {
    AddOperator("0002", "张三", "Abc");
    StartWithLogin([this] {
        // The first character typed moves on to the password; leaving the
        // combo for the password with an unknown id is refused.
        PushModalAnswer({IDOK, ""});
        SimulateTyping("9");
        ProcessMessages();
        EXPECT_TRUE(AskedAt(0, "不存在的用户！", "提示", MB_ICONERROR));
        EXPECT_EQ(loginform->ActiveControl(), loginform->cbusername);
        // After the refusal Edit1 holds no name.
        EXPECT_EQ(loginform->Edit1->Text(), "");

        PushModalAnswer({IDOK, ""});
        // button1 with the unknown id asks the same box again. The count of 2 shows no further box
        // was asked.
        Click(loginform->button1);
        EXPECT_TRUE(AskedAt(1, "不存在的用户！", "提示", MB_ICONERROR));
        EXPECT_EQ(ModalQuestions().size(), 2u);

        PushModalAnswer({IDOK, ""});
        LogIn("0002", "Abd");
        EXPECT_TRUE(AskedAt(2, "密码错误，请重新输入！", "提示", MB_ICONERROR));
        // A wrong password empties the password edit and keeps the login open.
        EXPECT_EQ(loginform->edtpassword->Text(), "");
        EXPECT_TRUE(loginform->Visible());

        LogIn("0002", "abc");
    });
    ASSERT_TRUE(main_->Visible());
    EXPECT_EQ(ModalQuestions().size(), 3u);
    EXPECT_EQ(loginform->CurrentOperatorId, "0002");
    // Only the wrong password counts as a failed login; the unknown-id boxes do not.
    EXPECT_EQ(loginform->FailedLogins, 1);
}

// Ending the run is for good, so these run in a child process.
TEST_F(LoginTest, TheFifthWrongPasswordEndsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 7 only if the five boxes match, the application is terminated and main_
    // is hidden. Any other outcome exits with 1, so the parent checks all of it through one exit
    // code.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 5; ++i) PushModalAnswer({IDOK, ""});
            StartWithLogin([this] {
                for (int i = 0; i < 5; ++i) LogIn("0001", "x");
            });
            bool asked = ModalQuestions().size() == 5;
            for (std::size_t i = 0; i < 4; ++i) asked = asked && AskedAt(i, "密码错误，请重新输入！", "提示", MB_ICONERROR);
            asked = asked && AskedAt(4, "密码错误超过五次，软件将被关闭！", "提示", MB_ICONERROR);
            std::_Exit(asked && Application->Terminated() && !main_->Visible() ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(LoginTest, QuitEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 退出 must terminate the run with no box asked and no operator id set; the child's exit code of
    // 7 carries that result.
    EXPECT_EXIT(
        {
            StartWithLogin([] { Click(loginform->button2); });
            const bool ended = Application->Terminated() && !main_->Visible() && ModalQuestions().empty();
            std::_Exit(ended && loginform->CurrentOperatorId.empty() ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
