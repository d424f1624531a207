// The login as a clerk meets it on a real X server, with real clicks and
// keys: an operator id that does not exist is refused once, and after the
// box the login takes clicks again (the operator list opens, 退出 is heard);
// an operator chosen with Down and Enter in the opened list is only chosen;
// every edit that hides its text keeps each character typed, also beyond
// the BMP, and the passwords typed so log in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "app/guaqi1.h"
#include "app/jiedaifrm.h"
#include "app/programfolder.h"
#include "app/xiugaimimafrm.h"
#include "login_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "platform/win/winpaint.h"
#include "support/box_closer.h"
#include "support/other_connection.h"
#include "support/real_input.h"
#include "support/real_x.h"
#include "support/shown_windows.h"
#include "support/xvfb_framebuffer.h"

namespace {

POINT Middle(TControl* control) { return {control->Width() / 2, control->Height() / 2}; }

class LoginRealWindowTest : public LoginTest {};

void RealClickOn(TWinControl* control) { RealClick(control->Handle(), Middle(control)); }

// Types `text` into `edit` by real keys after a click into it; answers the
// edit's text then.
AnsiString RealTypedInto(TCustomEdit* edit, const AnsiString& text) {
    RealClickOn(edit);
    RealTyping(text);
    return edit->Text();
}

// The texts of the questions asked so far.
std::vector<AnsiString> AskedTexts() {
    std::vector<AnsiString> texts;
    for (const ModalQuestion& q : ModalQuestions()) texts.push_back(q.text);
    return texts;
}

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

// The list opened by its arrow, Down, Enter: 0002 is chosen and its name
// shown, the list closes, and the Enter goes no further: no 密码错误 box,
// no try spent. The password typed next logs 0002 in.
TEST_F(LoginRealWindowTest, RealWindowDownAndEnterInTheOpenedListChooseTheOperatorAndGoNoFurther) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    AddOperator("0002", "王五", "x2");
    StartWithLogin([&] {
        RunFor(300);
        TComboBox* combo = loginform->cbusername;
        ASSERT_EQ(combo->Text(), "0001");
        // A box the Enter brought is answered and recorded, not left open.
        PushModalAnswer({IDOK, ""});
        RealClick(combo->Handle(), {combo->Width() - 8, combo->Height() / 2});
        ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown(); }, 1500)) << "the list did not open";
        RealKeys("Down");
        RealKeys("Return");
        PumpFor(300);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->Text(), "0002");
        EXPECT_EQ(loginform->Edit1->Text(), "王五");
        EXPECT_EQ(AskedTexts(), std::vector<AnsiString>{}) << "the Enter pressed 登陆";
        EXPECT_EQ(loginform->FailedLogins, 0);
        ResetModalResponder();
        EXPECT_EQ(RealTypedInto(loginform->edtpassword, "x2"), "x2");
        RealKeys("Return");
    });
    ASSERT_TRUE(main_->Visible());
    EXPECT_EQ(loginform->CurrentOperatorId, "0002");
}

// The operator list opened by F4 and an id typed into it: the list's
// highlight follows the text (the first item it begins, or none), and Enter
// keeps what was typed, an id of no operator too. 0003 so chosen logs in
// with its empty password, and the order it then receives is stored with
// 接待经手人 0003 (read through the sqlite3 library).
TEST_F(LoginRealWindowTest, RealWindowAnIdTypedIntoTheOpenedListIsWhatEnterKeepsAndWhoLogsIn) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    AddOperator("0002", "王五", "x2");
    AddOperator("0003", "张三", "");
    Grant("0003", "售后接待");
    StartWithLogin([&] {
        RunFor(300);
        TComboBox* combo = loginform->cbusername;
        ASSERT_EQ(combo->Text(), "0001");
        const struct {
            const char* keys;  // after F4; the text is selected as the combo gets the focus
            const char* typed;
            int highlight;     // in the open list
            const char* kept;  // after Enter
        } table[] = {{"", "00", 0, "0001"}, {"", "0009", -1, "0009"}, {"BackSpace", "3", 2, "0003"}};
        for (const auto& row : table) {
            SCOPED_TRACE(row.typed);
            RealKeys("F4");
            ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown(); }, 1500)) << "the list did not open";
            if (*row.keys) RealKeys(row.keys);
            RealTyping(row.typed);
            EXPECT_EQ(combo->ItemIndex(), row.highlight) << "the open list's highlight";
            RealKeys("Return");
            EXPECT_FALSE(combo->DroppedDown());
            EXPECT_EQ(combo->Text(), row.kept);
            if (!combo->Focused()) combo->SetFocus();
        }
        EXPECT_EQ(loginform->Edit1->Text(), "张三");
        EXPECT_EQ(AskedTexts(), std::vector<AnsiString>{});
        RealClickOn(loginform->edtpassword);
        RealKeys("Return");
    });
    ASSERT_TRUE(main_->Visible());
    EXPECT_EQ(loginform->CurrentOperatorId, "0003");
    Application->SetMainForm(main_.get());
    main_->VxToolButton9->Click();
    ProcessMessages();
    auto* reception = main_->MDIChildCount() == 1 ? dynamic_cast<Tjiedai*>(main_->MDIChildren(0)) : nullptr;
    ASSERT_NE(reception, nullptr) << "售后接待 did not open";
    reception->Edit1->SetText("861234567890123");
    reception->ComboBox1->SetText("华为");
    reception->ComboBox2->SetText("P60");
    PushModalAnswer({IDCANCEL, ""});
    RealClickOn(reception->BitBtn1);
    PumpUntil([] { return !ModalQuestions().empty(); }, 3000);
    ResetModalResponder();
    EXPECT_EQ(OtherConnection(DatabaseFileName()).Rows("select 接待经手人 from 流水记录"),
              (std::vector<std::vector<AnsiString>>{{"0003"}}));
    delete reception;
}

// An operator whose password holds characters beyond the BMP logs in with
// it typed; 修改密码 takes it as the old password and stores the new one
// as typed (read through the sqlite3 library); the lock window locks and
// wakes with it. Each of these edits hides its text.
TEST_F(LoginRealWindowTest, RealWindowEveryEditThatHidesItsTextKeepsCharactersBeyondTheBmp) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const AnsiString first = "p𠀀王x", second = "新𠮷𠀀y";
    AddOperator("0003", "王𠮷明", first);
    StartWithLogin([&] {
        RunFor(300);
        TComboBox* combo = loginform->cbusername;
        combo->SetItemIndex(combo->Items()->IndexOf("0003"));
        EXPECT_EQ(RealTypedInto(loginform->edtpassword, first), first) << "登陆's 密码";
        PushModalAnswer({IDOK, ""});
        RealKeys("Return");
    });
    EXPECT_EQ(AskedTexts(), std::vector<AnsiString>{}) << "the login refused the password";
    ResetModalResponder();
    ASSERT_TRUE(main_->Visible());
    ASSERT_EQ(loginform->CurrentOperatorId, "0003");
    // Child windows find their frame as the application's main form.
    Application->SetMainForm(main_.get());

    auto* change = Txiugaimima::Create(Application);
    change->Show();
    RunFor(300);
    const struct {
        TEdit* edit;
        AnsiString text;
    } fields[] = {{change->Edit2, first}, {change->Edit3, second}, {change->Edit4, second}};
    for (const auto& field : fields) {
        ASSERT_NE(field.edit->PasswordChar(), 0) << field.edit->Name();
        EXPECT_EQ(RealTypedInto(field.edit, field.text), field.text) << "修改密码's " << field.edit->Name();
    }
    PushModalAnswer({IDOK, ""});
    RealClickOn(change->BitBtn1);
    PumpUntil([] { return !ModalQuestions().empty(); }, 2000);
    EXPECT_EQ(AskedTexts(), std::vector<AnsiString>{"修改成功！"});
    ResetModalResponder();
    const auto stored = OtherConnection(DatabaseFileName()).Rows("select 密码 from 操作员 where 操作员='0003'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0], second);
    change->Close();

    // The lock wakes with the password of the login.
    const std::unique_ptr<Tguaqi> lock(Tguaqi::Create(nullptr));
    lock->Show();
    RunFor(300);
    PushModalAnswer({IDOK, ""});
    EXPECT_EQ(RealTypedInto(lock->Edit1, first), first) << "暂时离开's 密码";
    RealClickOn(lock->BitBtn1);
    EXPECT_TRUE(lock->BitBtn3->Visible()) << "not locked";
    EXPECT_EQ(RealTypedInto(lock->Edit1, first), first) << "唤醒系统's 密码";
    PushModalAnswer({IDOK, ""});
    RealClickOn(lock->BitBtn3);
    PumpUntil([] { return !ModalQuestions().empty(); }, 2000);
    EXPECT_EQ(AskedTexts(), std::vector<AnsiString>{"系统已被成功唤醒！"});
    ResetModalResponder();
}
