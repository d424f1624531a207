// Where a clerk's keys go among the child windows, with real keys through
// the X server: after the active window is minimized, what is typed goes
// into none of its hidden fields; after the keyboard went to another program
// while a key was held, no key counts as held. What was typed is read back
// from the database file through the sqlite3 library, after a save by a
// real click.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

#include "app/jiedaifrm.h"
#include "app/xiugaimimafrm.h"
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

    template <class T>
    T* Child() {
        for (int i = 0; i < main_->MDIChildCount(); ++i)
            if (auto* child = dynamic_cast<T*>(main_->MDIChildren(i))) return child;
        return nullptr;
    }

    // Keys read by the program's own loop, which offers the frame the MDI
    // keys before any control sees them.
    static void RealKeysThroughTheLoop(const std::string& keys) {
        Xdotool("key --delay 30 " + keys, false);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < end) ProcessMessages();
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

    // 12345, Tab and 678 typed while the window is an icon; restored, 串码
    // has the focus back, and Tab goes on from there to 品牌 and 型号: the
    // order saved holds 86 (typed before) in 串码.
    void TypeIntoTheIconRestoreAndSave(Tjiedai* reception) {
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
};

// What xdotool prints for `arguments` (a window id), blanks trimmed.
std::string XdotoolAnswer(const std::string& arguments) {
    std::string answer;
    if (FILE* out = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, out)) answer += buffer;
        pclose(out);
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer;
}

// Another program on the X server, with a window that can take the keyboard.
class OtherProgram {
public:
    OtherProgram() {
        char* const argv[] = {const_cast<char*>("xmessage"), const_cast<char*>("-geometry"),
                              const_cast<char*>("+900+600"), const_cast<char*>("another program"), nullptr};
        if (posix_spawnp(&pid_, "xmessage", nullptr, nullptr, argv, environ) != 0) pid_ = 0;
        if (pid_) window_ = XdotoolAnswer("search --sync --onlyvisible --class Xmessage");
    }
    ~OtherProgram() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& Window() const { return window_; }

private:
    pid_t pid_ = 0;
    std::string window_;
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
    TypeIntoTheIconRestoreAndSave(reception);
}

// 86 typed into 售后接待's 串码, the window minimized and 修改密码 opened:
// Ctrl+F6 goes round to the icon and back, and what is typed while the icon
// is active goes into none of its hidden fields (串码 would take it in place
// of 86, selected when it got the focus back).
TEST_F(WindowKeysTest, RealWindowTypingAfterCtrlF6ReachesAMinimizedWindowGoesIntoNoHiddenField) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    Tjiedai* reception = OpenReception();
    ASSERT_NE(reception, nullptr);
    PumpFor(300);
    RealClickOn(reception->Edit1);
    RealTyping("86");
    main_->N11->Click();
    PumpFor(300);
    auto* password = Child<Txiugaimima>();
    ASSERT_NE(password, nullptr);
    reception->BringToFront();
    PumpFor(300);
    SendMessage(reception->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpFor(300);
    ASSERT_EQ(main_->ActiveMDIChild(), reception);

    RealKeysThroughTheLoop("ctrl+F6");
    ASSERT_EQ(main_->ActiveMDIChild(), password);
    RealKeysThroughTheLoop("ctrl+F6");
    ASSERT_EQ(main_->ActiveMDIChild(), reception);
    ASSERT_TRUE(IsIconic(reception->Handle()));
    TypeIntoTheIconRestoreAndSave(reception);
    EXPECT_EQ(password->Edit2->Text(), "") << "旧密码 took what was typed for the icon";
}

// 86 typed into 售后接待's 串码; with a key held the keyboard goes to another
// program, the key is let go there, and the keyboard comes back: the key is
// not held here. 12345 goes on in 串码, Tab moves to 品牌 (not back, as
// Shift+Tab, nor nowhere, as Ctrl+Tab with one window), and nothing typed
// is taken for Alt+ a letter and dropped.
TEST_F(WindowKeysTest, RealWindowAKeyLetGoInAnotherProgramIsNotHeldOnReturn) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    for (const char* key : {"alt", "ctrl", "shift"}) {
        SCOPED_TRACE(key);
        Tjiedai* reception = OpenReception();
        ASSERT_NE(reception, nullptr);
        PumpFor(300);
        RealClickOn(reception->Edit1);
        ASSERT_TRUE(reception->Edit1->Focused());
        RealTyping("86");
        const std::string own = XdotoolAnswer("getwindowfocus");
        ASSERT_FALSE(own.empty()) << "xdotool is missing";
        OtherProgram other;
        ASSERT_FALSE(other.Window().empty()) << "xmessage is missing";

        Xdotool(std::string("keydown ") + key);
        Xdotool("windowfocus --sync " + other.Window());
        PumpFor(300);
        Xdotool(std::string("keyup ") + key);
        Xdotool("windowfocus --sync " + own);
        PumpFor(300);

        RealTyping("12345");
        RealKeys("Tab");
        RealTyping("华为");
        RealKeys("Tab");
        RealTyping("P60");
        EXPECT_EQ(SaveAndReadBack(reception), "8612345|华为|P60");
        Run("delete from 流水记录");
        reception->Close();
        PumpFor(300);
    }
}
