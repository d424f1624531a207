// The settings window opened from the main menu: what is typed is saved to
// the settings file in GB18030 and shown again by the next window, footers
// with line breaks or a backslash trail byte included; the picture chooser
// records its choice and shows it on the main window at once.
#include <gtest/gtest.h>

#include "app/dayinshezhifrm.h"
#include "login_fixture.h"
#include "picture_fixture.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/inifiles.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"

namespace {

// Each test starts with operator 0001 logged in with an empty password; the assertion stops the
// test at once if the main window never appeared after the login.
class SettingsWindowTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        StartWithLogin([this] { LogIn("0001", ""); });
        ASSERT_TRUE(main_->Visible());
        Application->SetMainForm(main_.get());  // children find their frame through it
    }

    // The settings window as the menu item opens (or brings back) it.
    Tdayinshezhi* OpenFromMenu() {
        // The menu item either creates the settings window or brings back the open one;
        // ProcessMessages runs pending messages before the MDI child list is read.
        main_->N7->Click();
        ProcessMessages();
        // Returns nullptr unless there is exactly one MDI child and it is a Tdayinshezhi, so a
        // duplicate window or a child of another class fails the caller's ASSERT_NE.
        return main_->MDIChildCount() == 1 ? dynamic_cast<Tdayinshezhi*>(main_->MDIChildren(0)) : nullptr;
    }

    // Clear comes first so the typed text replaces the value already shown (Edit1 opens with the
    // stored shop name) instead of joining it.
    static void Retype(TCustomEdit* edit, const AnsiString& text) {
        edit->Clear();
        Type(edit, text);
    }

    // The raw bytes are read so that checks can match the exact GB18030 encoding and the escaped
    // footer, which a decoded ini read would hide.
    std::string SettingsBytes() const {
        std::string bytes;
        ReadFileBytes(dir_.file("myini.ini"), bytes);
        return bytes;
    }
    // Reads one key of section 程序参数; the "<missing>" default tells an absent key apart from a key
    // stored empty.
    AnsiString Setting(const AnsiString& key) {
        TIniFile ini(dir_.file("myini.ini"));
        return ini.ReadString("程序参数", key, "<missing>");
    }
};

// Checks each label and edit pair for caption, matching visibility and layout: a label at Left 10
// with Width 60 needs its edit to start past 70, and the label's vertical span must lie inside the
// edit's.
TEST_F(SettingsWindowTest, EachFieldHasItsLabelOnItsRowAndTheHiddenPairsStayHidden) {
    Tdayinshezhi* window = OpenFromMenu();
    ASSERT_NE(window, nullptr);
    const struct {
        TLabel* label;
        TEdit* edit;
        const char* caption;
        bool visible;
    } pairs[] = {
        {window->Label1, window->Edit1, "店铺名称", true},  {window->Label4, window->Edit4, "背景图片", true},
        {window->Label5, window->Edit5, "广告语", true},    {window->Label2, window->Edit2, "软件名称", false},
        {window->Label3, window->Edit3, "软件版本", false},
    };
    // Edit2 and Edit3 are expected hidden together with their labels; the other three pairs are
    // visible.
    for (const auto& pair : pairs) {
        ASSERT_NE(pair.label, nullptr) << pair.caption;
        EXPECT_EQ(pair.label->Caption(), pair.caption);
        EXPECT_EQ(pair.label->Visible(), pair.visible) << pair.caption;
        EXPECT_EQ(pair.edit->Visible(), pair.visible) << pair.caption;
        EXPECT_LT(pair.label->Left() + pair.label->Width(), pair.edit->Left()) << pair.caption << ": left of its field";
        EXPECT_GE(pair.label->Top(), pair.edit->Top()) << pair.caption << ": on its field's row";
        EXPECT_LE(pair.label->Top() + pair.label->Height(), pair.edit->Top() + pair.edit->Height()) << pair.caption;
    }
}

// The full round trip: open, edit every field, save, close, reopen and compare, then save a footer
// whose trail byte is a backslash.
TEST_F(SettingsWindowTest, TypedSettingsAreSavedInGb18030AndShownByTheNextWindow) {
    Tdayinshezhi* window = OpenFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "店铺名称及小票打印设置");
    // Only the shop name has a key in the settings file the login setup provides; every other
    // field reads a missing key and shows empty.
    EXPECT_EQ(window->Edit1->Text(), "恒通手机维修") << "read from the settings file";
    for (TCustomEdit* empty : {static_cast<TCustomEdit*>(window->Edit2), static_cast<TCustomEdit*>(window->Edit3),
                               static_cast<TCustomEdit*>(window->Edit4), static_cast<TCustomEdit*>(window->Edit5),
                               static_cast<TCustomEdit*>(window->Memo1)})
        EXPECT_EQ(empty->Text(), "") << empty->Name() << ": missing keys show empty";
    // A second menu click must return the same pointer, so the menu reuses the open window rather
    // than making another.
    EXPECT_EQ(OpenFromMenu(), window) << "one window per caption";

    Retype(window->Edit1, "Kavendi手机店");
    Type(window->Edit5, "欢迎光临");
    // Hidden controls take no keystrokes, so the text of the hidden pair is set directly.
    window->Edit2->SetText("售后管理");  // the hidden pair is saved like the others
    window->Edit3->SetText("2.0");
    // A typed carriage return becomes a memo line break, which the memo reports as CR LF.
    Type(window->Memo1, "保修三个月\r谢谢惠顾");
    ASSERT_EQ(window->Memo1->Text(), "保修三个月\r\n谢谢惠顾");
    // The queued answer is consumed by the information box that 保存 shows, so the click returns
    // instead of waiting on a modal box.
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn1);
    EXPECT_TRUE(AskedAt(0, "配置成功,修改后的软件界面效果重新启动软件后体现！", "提示", MB_ICONINFORMATION));
    // The key and value are matched as raw bytes ending in CR LF, so a wrong encoding of either
    // side fails the find.
    EXPECT_NE(SettingsBytes().find("\xB5\xEA\xC6\xCC\xC3\xFB\xB3\xC6=Kavendi\xCA\xD6\xBB\xFA\xB5\xEA\r\n"),
              std::string::npos)
        << "店铺名称=Kavendi手机店 in GB18030";
    // The footer's line break is written as the two-character escapes backslash-r and backslash-n,
    // keeping the value on one ini line; the reopened window below turns them back into a break.
    EXPECT_NE(SettingsBytes().find("票尾=保修三个月\\r\\n谢谢惠顾\r\n"), std::string::npos) << "the footer on one line";

    // 退出 closes the window; after the pending messages run the child count must be zero, so the
    // window is freed rather than hidden.
    Click(window->BitBtn2);
    ProcessMessages();
    EXPECT_EQ(main_->MDIChildCount(), 0) << "退出 closes and frees the window";
    window = OpenFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Edit1->Text(), "Kavendi手机店");
    EXPECT_EQ(window->Edit2->Text(), "售后管理");
    EXPECT_EQ(window->Edit3->Text(), "2.0");
    EXPECT_EQ(window->Edit5->Text(), "欢迎光临");
    EXPECT_EQ(window->Memo1->Text(), "保修三个月\r\n谢谢惠顾") << "both lines come back";

    // "乗" is 0x81 0x5C: its trail byte is a backslash.
    window->Memo1->Clear();
    // The trail byte 0x5C must not be read as the start of an escape when saving or loading.
    Type(window->Memo1, "乗");
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn1);
    // The stored value is exactly the two typed bytes, with no extra backslash inserted after the
    // trail byte.
    EXPECT_NE(SettingsBytes().find("\xC6\xB1\xCE\xB2=\x81\x5C\r\n"), std::string::npos) << "票尾=乗 stored as typed";
    // Closed through Close instead of 退出; the next OpenFromMenu must still find exactly one child,
    // whose memo reads back the single character.
    window->Close();
    ProcessMessages();
    EXPECT_EQ(OpenFromMenu()->Memo1->Text(), "乗");
    // The two questions are the confirmations of the two saves; opening and closing asked nothing.
    EXPECT_EQ(ModalQuestions().size(), 2u);
}

TEST_F(SettingsWindowTest, ThePictureChooserRecordsItsChoiceAndShowsItOnTheMainWindowAtOnce) {
    const AnsiString picture = dir_.file("店面.jpg");
    // A 40 by 30 picture lets the main window's Image1 be checked by its size.
    WriteTestJpeg(picture, 40, 30);
    Tdayinshezhi* window = OpenFromMenu();
    ASSERT_NE(window, nullptr);

    // Answer 1 with a path stands for the chooser's OK on that file.
    PushModalAnswer({1, picture});
    Click(window->Button1);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].kind, "OpenDialog");
    // An empty question text means the open dialog was shown with no filter.
    EXPECT_EQ(ModalQuestions()[0].text, "") << "no filter";
    EXPECT_EQ(window->Edit4->Text(), picture);
    // Choosing writes 背景图片 to the settings file at once, before any 保存 click.
    EXPECT_EQ(Setting("背景图片"), picture);
    EXPECT_EQ(Setting("背景"), "<missing>") << "only 保存 writes 背景";
    EXPECT_TRUE(main_->Image1->Visible());
    EXPECT_EQ(main_->Image1->Picture()->Width(), 40);
    EXPECT_EQ(main_->Image1->Picture()->Height(), 30);

    // Cancelled, the chooser applies what Edit4 names: here no picture.
    const AnsiString notAPicture = dir_.file("说明.txt");
    ASSERT_TRUE(WriteFileAtomically(notAPicture, "这不是图片"));
    Retype(window->Edit4, notAPicture);
    // Answer 0 cancels the chooser; the text already in Edit4 is then saved and applied as the
    // picture.
    PushModalAnswer({0, ""});
    Click(window->Button1);
    EXPECT_EQ(window->Edit4->Text(), notAPicture);
    EXPECT_EQ(Setting("背景图片"), notAPicture);
    EXPECT_FALSE(main_->Image1->Visible()) << "no background, and no message";
    // One chooser per click and no error box for the text file, so two questions in all.
    EXPECT_EQ(ModalQuestions().size(), 2u);

    // A settings file that cannot be written: the clerk is told in his own
    // words, and the picture is shown all the same.
    const AnsiString settings = dir_.file("myini.ini");
    // The settings file is replaced by a folder of the same name so the next write fails.
    ASSERT_TRUE(DeleteFile(settings));
    ASSERT_TRUE(ForceDirectories(settings));
    // Answers are queued in the order asked: the chooser first, then the error message.
    PushModalAnswer({1, picture});
    PushModalAnswer({IDOK, ""});
    Click(window->Button1);
    // Four questions: the two earlier choosers, this chooser and the message about the failed
    // write.
    ASSERT_EQ(ModalQuestions().size(), 4u);
    EXPECT_EQ(ModalQuestions()[3].text, "所选的背景图片没有保存。无法写入设置文件“" + settings +
                                            "”：这是一个文件夹，不是文件。请检查这个文件能否写入（没有设为只读，磁盘也没有满），然后重试。");
    // The chosen picture is applied even though it could not be saved.
    EXPECT_TRUE(main_->Image1->Visible());
}

}  // namespace
