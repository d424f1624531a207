// The lock window opened by the toolbar's 暂时离开: leaving and waking only
// with the password typed at login, exactly, and no closing while locked.
#include <gtest/gtest.h>

#include "app/guaqi1.h"
#include "login_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/winframe.h"

namespace {

// Null whenever the active form is not a lock window, which is how RunWhenShown waits for it.
Tguaqi* ShownLock() { return dynamic_cast<Tguaqi*>(Screen->ActiveForm()); }

// Counts every open form that is a lock window; the tests use it to check that the lock is freed.
int LockWindows() {
    int count = 0;
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
        if (dynamic_cast<Tguaqi*>(Screen->CustomForms(i))) ++count;
    return count;
}

TEST_F(LoginTest, TheLockLeavesAndWakesOnlyWithTheLoginPasswordAndCannotBeClosedWhileLocked) {
    AddOperator("0002", "张三", "Abc");
    // The operator is stored with "Abc" but logs in with "aBC", so the lock must compare against
    // what was typed at login, not against the stored text.
    StartWithLogin([this] { LogIn("0002", "aBC"); });
    ASSERT_TRUE(main_->Visible());

    // The first lambda is polled until it yields the lock form, then the checks run while the lock
    // is shown from the toolbar click below.
    RunWhenShown([] { return static_cast<TCustomForm*>(ShownLock()); }, [] {
        Tguaqi* lock = ShownLock();
        EXPECT_EQ(lock->Caption(), "暂时离开");
        EXPECT_TRUE(lock->BorderIcons().Empty()) << "no close button";
        EXPECT_EQ(GetSystemMenu(lock->Handle(), FALSE), HMENU(0)) << "nor a window menu offering 移动, 大小, 关闭";
        EXPECT_FALSE(lock->BitBtn3->Visible());

        // The stored password in its own case is not what was typed at login.
        PushModalAnswer({IDOK, ""});
        // This is the stored password, which differs only in case from the one typed at login.
        Type(lock->Edit1, "Abc");
        Click(lock->BitBtn1);
        EXPECT_TRUE(AskedAt(0, "对不起，密码错误！", "提示", MB_ICONERROR));
        EXPECT_FALSE(lock->Locked());
        EXPECT_TRUE(lock->BitBtn1->Visible());

        lock->Edit1->Clear();
        Type(lock->Edit1, "aBC");
        Click(lock->BitBtn1);
        ASSERT_TRUE(lock->Locked());
        EXPECT_EQ(lock->Caption(), "唤醒系统");
        EXPECT_EQ(lock->GroupBox1->Caption(), "唤醒系统");
        EXPECT_TRUE(lock->BitBtn3->Visible());
        EXPECT_FALSE(lock->BitBtn1->Visible());
        EXPECT_FALSE(lock->BitBtn2->Visible());
        EXPECT_EQ(lock->Edit1->Text(), "");

        // Three routes to closing are tried: Close(), the system menu's close command, and a plain
        // WM_CLOSE.
        lock->Close();
        SendMessage(lock->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        SendMessage(lock->Handle(), WM_CLOSE, 0, 0);
        ProcessMessages();
        EXPECT_TRUE(lock->Visible()) << "locked, it refuses to close";

        PushModalAnswer({IDOK, ""});
        Type(lock->Edit1, "abc");
        // BitBtn3, the wake button, is the only one visible while locked.
        Click(lock->BitBtn3);
        EXPECT_TRUE(AskedAt(1, "对不起，密码错误！", "提示", MB_ICONERROR));
        EXPECT_TRUE(lock->Visible());

        PushModalAnswer({IDOK, ""});
        lock->Edit1->Clear();
        Type(lock->Edit1, "aBC");
        Click(lock->BitBtn3);
        EXPECT_TRUE(AskedAt(2, "系统已被成功唤醒！", "提示", MB_ICONINFORMATION));
    });
    TVxToolButton* button = main_->VxToolButton5;
    // The click goes to the toolbar's window at the button's centre; the button's coordinates are
    // relative to the toolbar.
    ASSERT_TRUE(SimulateClick(main_->VxToolbar2->Handle(),
                              POINT{button->Left() + button->Width() / 2, button->Top() + button->Height() / 2}));
    ProcessMessages();
    // There are three messages in all: the wrong password before locking, the wrong password while
    // locked, and the wake message.
    EXPECT_EQ(ModalQuestions().size(), 3u);
    EXPECT_EQ(LockWindows(), 0) << "freed once woken";
}

TEST_F(LoginTest, TheLockIsLeftUnlockedWithCancel) {
    StartWithLogin([this] { LogIn("0001", ""); });
    // BitBtn2 dismisses the lock without locking.
    RunWhenShown([] { return static_cast<TCustomForm*>(ShownLock()); }, [] { Click(ShownLock()->BitBtn2); });
    main_->VxToolButton2Click(nullptr);
    // Cancelling raises no message at all.
    EXPECT_TRUE(ModalQuestions().empty());
    EXPECT_EQ(LockWindows(), 0);
}

}  // namespace
