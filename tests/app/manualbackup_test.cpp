// The manual backup (数据备份): the save dialog preset with today's date,
// the database copied to the chosen name + ".bak", and its messages; also
// offered by the exit after the automatic backup.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/backupfailure.h"
#include "app_fixture.h"
#include "platform/data/database_backup.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/ui/dialogs.h"
#include "support/other_connection.h"

namespace {

const char kFilter[] = "BAK文件|*.BAK|所有文件|*.*";

class ManualBackupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteSettings("[程序参数]\r\n店铺名称=恒通手机维修\r\n提醒=0\r\n");
        StartMainWindow();  // as 0001, who may back up
    }

    ::testing::AssertionResult Told(std::size_t index, const AnsiString& text, const AnsiString& caption,
                                    unsigned icon) const {
        if (ModalQuestions().size() <= index) return ::testing::AssertionFailure() << "not asked";
        const ModalQuestion& q = ModalQuestions()[index];
        if (q.text == text && q.caption == caption && (q.flags & MB_ICONMASK) == icon)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "asked \"" << AnsiToUtf8(q.text) << "\" captioned \""
                                             << AnsiToUtf8(q.caption) << "\"";
    }
};

TEST_F(ManualBackupTest, CopiesTheDatabaseToTheChosenNameWithBakAppended) {
    EXPECT_EQ(main_->SaveDialog1->FileName(), FormatDateTime("yyyy-mm-dd", Date())) << "preset with today";
    PushModalAnswer({1, dir_.file("2024-05-01.BAK")});
    PushModalAnswer({IDOK, ""});
    main_->N3->Click();
    ASSERT_EQ(ModalQuestions().size(), 2u);
    EXPECT_EQ(ModalQuestions()[0].kind, "SaveDialog");
    EXPECT_EQ(ModalQuestions()[0].text, kFilter);
    EXPECT_TRUE(Told(1, "备份数据成功！", "提示", MB_ICONINFORMATION));
    const AnsiString backup = dir_.file("2024-05-01.BAK.bak");
    ASSERT_TRUE(FileExists(backup));
    EXPECT_EQ(DatabaseRows(backup), DatabaseRows(dir_.file("database/database.mdb")));
    EXPECT_EQ(main_->SaveDialog1->FileName(), dir_.file("2024-05-01.BAK")) << "the dialog keeps the last name";
}

TEST_F(ManualBackupTest, CancellingTheDialogWritesNothing) {
    PushModalAnswer({0, ""});
    main_->N3->Click();
    EXPECT_EQ(ModalQuestions().size(), 1u);
    EXPECT_FALSE(FileExists(dir_.file(FormatDateTime("yyyy-mm-dd", Date()) + ".bak")));
}

// A backup is written only as a plain file: a pipe (whose reader could
// stop the program or hold it for good), a device, a folder, or a link to
// one of them is refused with its reason, as a failed restore is.
TEST_F(ManualBackupTest, AFailedCopyIsReportedWithItsReason) {
    const AnsiString pipe = dir_.file("管道.bak"), folder = dir_.file("文件夹.bak");
    ASSERT_EQ(::mkfifo(OsFileName(pipe).c_str(), 0600), 0);
    ASSERT_TRUE(ForceDirectories(folder));
    ASSERT_EQ(::symlink("/dev/null", OsFileName(dir_.file("空设备.bak")).c_str()), 0);
    ASSERT_EQ(::symlink(OsFileName(pipe).c_str(), OsFileName(dir_.file("链接.bak")).c_str()), 0);
    const AnsiString database = dir_.file("database/database.mdb");
    const AnsiString before = DatabaseRows(database);
    ASSERT_EQ(::symlink(OsFileName(database).c_str(), OsFileName(dir_.file("数据库.bak")).c_str()), 0);
    ASSERT_TRUE(ForceDirectories(dir_.file("旧备份.bak-journal")));
    const AnsiString notAFile = "不是普通文件（而是设备或管道等）。备份只能写成普通文件，请换一个文件名后重试。";
    const struct {
        AnsiString chosen, reason;
    } cases[] = {
        {dir_.file("no such folder/copy"), "文件夹“no such folder”不存在。请建立这个文件夹或换一个文件夹后重试。"},
        {dir_.file("管道"), "“管道.bak”" + notAFile},
        {dir_.file("空设备"), "“空设备.bak”" + notAFile},
        {dir_.file("链接"), "“链接.bak”" + notAFile},
        {dir_.file("文件夹"), "“文件夹.bak”是一个文件夹。备份只能写成普通文件，请换一个文件名后重试。"},
        {dir_.file("数据库"),
         "“数据库.bak”就是正在使用的数据库文件（或它的日志）。备份不能写在数据库本身上，请换一个文件名后重试。"},
        {dir_.file("旧备份"), "“旧备份.bak-journal”是一个文件夹，挡在备份旁边：打开备份的程序会把它当作备份的日志文件，备份将无法打开。"
                              "请把这个文件夹移走或改名后重试。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AnsiToUtf8(c.chosen));
        ResetModalResponder();
        PushModalAnswer({1, c.chosen});
        PushModalAnswer({IDOK, ""});
        main_->N3->Click();
        ASSERT_EQ(ModalQuestions().size(), 2u);
        EXPECT_TRUE(Told(1, "备份数据失败，请重试！!" + c.reason, "错误", MB_ICONERROR));
    }
    EXPECT_EQ(DatabaseRows(database), before) << "the database stays whole";
    EXPECT_FALSE(FileExists(dir_.file("旧备份.bak"))) << "no backup beside what every reader takes for its journal";
}

// A disk of another system's format (a USB stick) refuses a name holding
// ":" (a time typed into it) with the very error a pipe chosen as the backup
// is refused with: where nothing stands under the name, the name is why.
TEST_F(ManualBackupTest, ANameTheDiskRefusesIsNotToldAsAPipe) {
    const AnsiString name = dir_.file("2026-12-16 15:30.bak");
    EXPECT_EQ(AnsiToUtf8(BackupFailureReason(EBackupNotWritten(name, EINVAL), name, BackupName::Chosen)),
              AnsiToUtf8("“2026-12-16 15:30.bak”中有该磁盘不接受的字符（如 : * ? \" < > |）。请换一个文件名后重试。"));
}

// A backup while another program holds the database in a write is told
// as a save in the same state is, not as a read that failed.
TEST_F(ManualBackupTest, ABackupWhileAnotherProgramWritesSaysTheDatabaseIsHeld) {
    OtherConnection writer(dir_.file("database/database.mdb"));
    writer.Execute("begin exclusive");
    PushModalAnswer({1, dir_.file("忙时备份")});
    PushModalAnswer({IDOK, ""});
    main_->N3->Click();
    writer.Execute("rollback");
    ASSERT_EQ(ModalQuestions().size(), 2u);
    EXPECT_TRUE(Told(1,
                     "备份数据失败，请重试！!数据库正被本软件的另一个副本或其他程序占用！请关闭它后重试。"
                     "本次操作没有完成，已保存的数据不受影响。",
                     "错误", MB_ICONERROR));
    EXPECT_FALSE(FileExists(dir_.file("忙时备份.bak")));
}

// A file size limit reached partway through the copy is told in Chinese,
// and the part written goes.
TEST_F(ManualBackupTest, ALimitReachedPartwayIsToldInChinese) {
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    PushModalAnswer({1, dir_.file("大备份")});
    PushModalAnswer({IDOK, ""});
    main_->N3->Click();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, previous);
    ASSERT_EQ(ModalQuestions().size(), 2u);
    EXPECT_TRUE(Told(1, "备份数据失败，请重试！!“大备份.bak”太大，超过了这台电脑允许写入的文件大小。请换一个位置后重试。",
                     "错误", MB_ICONERROR));
    EXPECT_FALSE(FileExists(dir_.file("大备份.bak")));
}

// The exit's backup has a fixed name: what stands in its way is to be moved
// away, as no other name can be chosen for it.
TEST_F(ManualBackupTest, AFailedExitBackupSaysTheThingInItsWayIsToBeMoved) {
    const AnsiString day = FormatDateTime("yyyy-mm-dd", Date()) + ".bak";
    ASSERT_TRUE(ForceDirectories(dir_.file("backup/" + day)));
    PushModalAnswer({IDOK, ""});  // leave the program
    PushModalAnswer({IDOK, ""});
    main_->Close();
    ASSERT_EQ(ModalQuestions().size(), 2u);
    EXPECT_TRUE(Told(1,
                     "备份数据失败，请重试！“" + day +
                         "”是一个文件夹。备份只能写成普通文件，自动备份的文件名是固定的，"
                         "请把它从软件安装目录下的“backup”文件夹中移走或改名后重试。",
                     "错误", MB_ICONERROR));
}

TEST_F(ManualBackupTest, TheExitOffersItAndAnOperatorWithoutTheGrantGetsNoDialog) {
    PushModalAnswer({IDOK, ""});  // leave the program
    PushModalAnswer({IDOK, ""});  // back up once more
    PushModalAnswer({1, dir_.file("copy")});
    PushModalAnswer({IDOK, ""});
    main_->Close();
    ASSERT_EQ(ModalQuestions().size(), 4u);
    EXPECT_EQ(ModalQuestions()[2].kind, "SaveDialog");
    EXPECT_TRUE(Told(3, "备份数据成功！", "提示", MB_ICONINFORMATION));
    EXPECT_TRUE(FileExists(dir_.file("copy.bak")));

    ResetModalResponder();
    main_->N3->SetEnabled(false);  // as the login leaves it without 数据库备份
    PushModalAnswer({IDOK, ""});
    PushModalAnswer({IDOK, ""});
    main_->Show();
    main_->Close();
    EXPECT_EQ(ModalQuestions().size(), 2u) << "no save dialog";
    EXPECT_FALSE(ModalAnswersWaiting());
}

}  // namespace
