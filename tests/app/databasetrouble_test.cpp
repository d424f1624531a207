// A database the program cannot write or reach: made read-only, held by a
// second connection, on a full file system. The clerk is told the cause in
// Chinese under "错误", at the start and at a save, and nothing is written
// half.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/sparephones.h"
#include "app/transaction.h"
#include "app_fixture.h"
#include "platform/data/database_errors.h"
#include "platform/data/sqlite_database.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "platform/ui/dialogs.h"
#include "support/damaged_database.h"
#include "support/small_filesystem.h"

namespace {

class DatabaseTroubleTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteSettings("[程序参数]\r\n店铺名称=恒通手机维修\r\n提醒=0\r\n");
        SetDatabaseBusyTimeoutForTesting(100);
    }
    void TearDown() override {
        AppTest::TearDown();
        SetDatabaseBusyTimeoutForTesting(5000);
    }

    AnsiString Database() const { return dir_.file("database/database.mdb"); }

    // Moves the database folder onto a small file system of its own.
    std::unique_ptr<SmallFileSystem> DatabaseOnSmallFileSystem(std::size_t bytes) {
        std::string bytesOfDatabase;
        EXPECT_TRUE(ReadFileBytes(Database(), bytesOfDatabase));
        auto fs = std::make_unique<SmallFileSystem>(dir_.file("database"), bytes);
        if (fs->Mounted()) {
            EXPECT_TRUE(WriteFileAtomically(Database(), bytesOfDatabase));
        }
        return fs;
    }

    // Registers a spare phone the way the register window does; answers
    // whether it was committed.
    bool SaveASpare(const AnsiString& imei = "860000000000011") {
        return RunInTransaction(DM1->ADOConnection1,
                                [&] { InsertSpare(DM1->ADOall, imei, "华为", "P30", "黑", "无"); });
    }

    // A write that must fail, its error handed to the application's handler
    // of uncaught errors, which answers with a message box.
    static void WriteThroughTheApplicationsHandler() {
        PushModalAnswer({IDOK, ""});
        try {
            DM1->ADOConnection1->Execute("delete from 备用机库");
            ADD_FAILURE() << "the database was written";
        } catch (...) {
            Application->HandleException(nullptr);
        }
    }

    AnsiString TodaysBackup() const {
        return dir_.file("backup/" + FormatDateTime("yyyy-mm-dd", Date()) + ".bak");
    }
    // The day's backup written from the sound database, then an index
    // damaged in place, where every table still reads; answers the backup.
    std::string DamageAnIndexAfterTheDaysBackup() {
        std::string good;
        EXPECT_TRUE(CopyFile(Database(), TodaysBackup(), false));
        EXPECT_TRUE(ReadFileBytes(TodaysBackup(), good));
        DamageRootPageInPlace(Database(), "流水记录_接待日期");
        return good;
    }

    // The last question asked, when it is an error under "错误" containing `text`.
    static ::testing::AssertionResult ToldLast(const AnsiString& text, unsigned icon = MB_ICONERROR) {
        if (ModalQuestions().empty()) return ::testing::AssertionFailure() << "nothing was said";
        const ModalQuestion& q = ModalQuestions().back();
        if (q.caption == "错误" && (q.flags & MB_ICONMASK) == icon && q.text.find(text) != AnsiString::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "told \"" << AnsiToUtf8(q.text) << "\" captioned \""
                                             << AnsiToUtf8(q.caption) << "\"";
    }
};

// Read-only: the start warns before the login, and a save says why it failed.
TEST_F(DatabaseTroubleTest, AReadOnlyDatabaseIsNamedAtTheStartAndAtASave) {
    std::unique_ptr<SmallFileSystem> fs;
    if (::geteuid() != 0) {
        ::chmod(Database().c_str(), 0444);
    } else {
        // The owner of every file writes a read-only file anyway; only a
        // read-only file system stops him.
        fs = DatabaseOnSmallFileSystem(1 << 20);
        if (!fs->Mounted() || !fs->MakeReadOnly()) GTEST_SKIP() << fs->Reason();
    }
    PushModalAnswer({IDOK, ""});
    StartMainWindow();
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_TRUE(ToldLast("只读", MB_ICONWARNING));
    ASSERT_TRUE(loginform && main_->Visible()) << "the clerk may still look at the data";

    PushModalAnswer({IDOK, ""});
    EXPECT_FALSE(SaveASpare());
    EXPECT_TRUE(ToldLast("数据库文件是只读的"));
    EXPECT_FALSE(DM1->ADOConnection1->InTransaction());
}

// Held by another program: a save waits its busy time, then names the cause,
// also through the application's handler of uncaught errors.
TEST_F(DatabaseTroubleTest, ADatabaseHeldByAnotherProgramIsNamedAtASave) {
    StartMainWindow();
    ASSERT_TRUE(ModalQuestions().empty()) << "a writable database gives no warning";
    SqliteDatabase other;
    other.Open(Database());
    other.Execute("begin exclusive");
    PushModalAnswer({IDOK, ""});
    EXPECT_FALSE(SaveASpare());
    EXPECT_TRUE(ToldLast("另一个副本或其他程序占用"));

    WriteThroughTheApplicationsHandler();
    EXPECT_TRUE(ToldLast("另一个副本或其他程序占用"));
    other.Execute("rollback");
    EXPECT_TRUE(SaveASpare()) << "once the other program lets go";
}

// Held by another program at the start: the run ends, saying so.
TEST_F(DatabaseTroubleTest, ADatabaseHeldByAnotherProgramAtTheStartIsNamed) {
    SqliteDatabase other;
    other.Open(Database());
    other.Execute("begin exclusive");
    EXPECT_EXIT(
        {
            PushModalAnswer({IDOK, ""});
            StartMainWindow();
            const bool told = ModalQuestions().size() == 1 &&
                              ModalQuestions()[0].text.find("另一个副本或其他程序占用") != AnsiString::npos &&
                              ModalQuestions()[0].caption == "错误";
            // Straight out: exit handlers would wait for threads a forked child lacks.
            std::_Exit(told && Application->Terminated() && !loginform ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
    other.Execute("rollback");
}

// Another program on the same database, whatever runtime folder it was
// started with, holds the lock file beside it: this start says so and ends
// before it opens the database, and leaves alone the files the other is
// writing (its restore's file, its backup's and its save's temporaries).
TEST_F(DatabaseTroubleTest, ADatabaseServedByAnotherProgramIsNamedAtTheStart) {
    const Integer held = FileCreate(Database() + ".lock");
    ASSERT_GE(held, 0);
    const AnsiString beingWritten[] = {Database() + ".restoring", Database() + ".tmp4242-0",
                                       dir_.file("backup/2026-12-13.bak.tmp4242-1"), dir_.file("myini.ini.tmp4242-2")};
    for (const AnsiString& file : beingWritten) ASSERT_TRUE(WriteFileAtomically(file, "in progress"));
    EXPECT_EXIT(
        {
            PushModalAnswer({IDOK, ""});
            StartMainWindow();
            const bool told = ModalQuestions().size() == 1 &&
                              ModalQuestions()[0].text ==
                                  "数据库正被本软件的另一个副本或其他程序占用，无法连接！请关闭它后重试！" &&
                              ModalQuestions()[0].caption == "错误";
            std::_Exit(told && Application->Terminated() && !loginform && !DM1->ADOConnection1->Connected() ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
    for (const AnsiString& file : beingWritten) EXPECT_TRUE(FileExists(file)) << file;
    FileClose(held);
}

// A damaged database on a full disk: no copy can be kept, and the clerk is
// told both what is wrong with the file and why nothing was kept; the copy
// never stands between him and the restore, which is offered all the same.
TEST_F(DatabaseTroubleTest, ADamagedDatabaseOnAFullDiskIsNamedWithTheFullDiskAndTheRestoreOffered) {
    auto fs = DatabaseOnSmallFileSystem(512 << 10);
    if (!fs->Mounted()) GTEST_SKIP() << fs->Reason();
    ASSERT_TRUE(WriteFileAtomically(Database(), "这不是数据库\r\n" + std::string(4096, 'x')));
    fs->Fill("filler");
    EXPECT_EXIT(
        {
            PushModalAnswer({IDOK, ""});
            PushModalAnswer({IDCANCEL, ""});
            StartMainWindow();
            const bool told = ModalQuestions().size() == 2 &&
                              ModalQuestions()[0].text ==
                                  "无法连接到指定的数据库！数据库文件已损坏，磁盘已满，无法另存一份。"
                                  "接下来可以用“数据恢复”从备份中恢复数据。" &&
                              ModalQuestions()[1].caption == "数据恢复";
            std::_Exit(told && Application->Terminated() && !loginform ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

// The database file replaced under the running program (another program
// put a file of its own under the name): a save says what happened, where
// it said the file was read-only.
TEST_F(DatabaseTroubleTest, ADatabaseReplacedUnderTheRunningProgramIsNamedAtASave) {
    StartMainWindow();
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(Database(), bytes));
    ASSERT_TRUE(WriteFileAtomically(Database(), bytes));
    PushModalAnswer({IDOK, ""});
    EXPECT_FALSE(SaveASpare());
    EXPECT_TRUE(ToldLast("数据库文件已被删除或被其他程序替换，本次操作没有保存！"));
}

// A full disk: the save names it, and nothing of it is stored.
TEST_F(DatabaseTroubleTest, AFullDiskIsNamedAtASave) {
    auto fs = DatabaseOnSmallFileSystem(512 << 10);
    if (!fs->Mounted()) GTEST_SKIP() << fs->Reason();
    StartMainWindow();
    fs->Fill("filler");
    PushModalAnswer({IDOK, ""});
    EXPECT_FALSE(SaveASpare());
    EXPECT_TRUE(ToldLast("磁盘已满"));
    EXPECT_FALSE(DM1->ADOConnection1->InTransaction());
    DeleteFile(dir_.file("database/filler"));
    EXPECT_TRUE(SaveASpare()) << "once space is freed";
}

// Overwritten while the program runs: a save meets the damage, rolls back
// and hands it on, untold, for the application's handler to take the way
// back; the file is left as it was found.
TEST_F(DatabaseTroubleTest, ADatabaseDamagedWhileRunningIsHandedOnByASave) {
    StartMainWindow();
    std::string noise(64 << 10, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
    {
        // In place, as another program writing over it would.
        std::FILE* file = std::fopen(Database().c_str(), "r+b");
        ASSERT_TRUE(file);
        std::fwrite(noise.data(), 1, noise.size(), file);
        std::fclose(file);
    }
    // An answer waits for the box a save that told the damage itself would show.
    PushModalAnswer({IDOK, ""});
    EXPECT_THROW(SaveASpare(), EDatabaseDamaged);
    EXPECT_TRUE(ModalQuestions().empty());
    ResetModalResponder();
    EXPECT_FALSE(DM1->ADOConnection1->InTransaction());
    std::string after;
    ASSERT_TRUE(ReadFileBytes(Database(), after));
    EXPECT_EQ(after.substr(0, noise.size()), noise);
}

// Damaged inside an index page, where every table still reads: the exit's
// backup finds the damage and takes the way back (the file kept aside, the
// restore offered) as damage met anywhere does, and the day's good backup
// stays for the restore.
TEST_F(DatabaseTroubleTest, TheExitBackupOfADatabaseDamagedInsideAPageTakesTheWayBackAndKeepsTheDaysGoodBackup) {
    const AnsiString today = TodaysBackup();
    const std::string good = DamageAnIndexAfterTheDaysBackup();
    std::string damaged;
    ASSERT_TRUE(ReadFileBytes(Database(), damaged));
    StartMainWindow();
    PushModalAnswer({IDOK, ""});      // 确实要退出本系统吗？
    PushModalAnswer({IDOK, ""});      // the damage, the copy kept
    PushModalAnswer({IDCANCEL, ""});  // the restore's question
    main_->Close();
    ASSERT_EQ(ModalQuestions().size(), 3u);
    EXPECT_EQ(ModalQuestions()[1].text,
              "数据库文件已损坏，无法读写！本次操作没有完成，软件将关闭。已另存一份为“database.mdb.damaged”。"
              "接下来可以用“数据恢复”从备份中恢复数据。");
    EXPECT_EQ(ModalQuestions()[2].caption, "数据恢复");
    std::string kept;
    ASSERT_TRUE(ReadFileBytes(Database() + ".damaged", kept));
    EXPECT_TRUE(kept == damaged) << "the damaged file was not kept";
    ASSERT_TRUE(ReadFileBytes(today, kept));
    EXPECT_TRUE(kept == good) << "the good backup was replaced";
}

// The way back declined at the exit: every later start on the same damaged
// file says so before the login and offers the restore again; declined
// again, the shop works on. The copy the damage was first kept in stays as
// it was (what the shop saves into a damaged file can spread the damage over
// pages that copy still reads), the file as it was last met goes into one
// more copy beside it, and the day's good backup stays.
TEST_F(DatabaseTroubleTest, AStartAfterADeclinedWayBackSaysSoAndOffersItAgain) {
    const AnsiString today = TodaysBackup();
    const std::string good = DamageAnIndexAfterTheDaysBackup();
    const AnsiString first = Database() + ".damaged", latest = Database() + ".damaged-latest";
    const auto exitDeclining = [&] {
        ResetModalResponder();
        PushModalAnswer({IDOK, ""});      // 确实要退出本系统吗？
        PushModalAnswer({IDOK, ""});      // the damage, the copy kept
        PushModalAnswer({IDCANCEL, ""});  // the restore's question
        main_->Close();
        EXPECT_EQ(ModalQuestions().size(), 3u);
        StopMainWindow();
    };
    StartMainWindow();
    exitDeclining();
    std::string firstMet;
    ASSERT_TRUE(ReadFileBytes(first, firstMet));
    const AnsiString toldOfTheLatest = "已另存一份为“database.mdb.damaged-latest”，最初发现损坏时的一份仍在“database.mdb.damaged”。";
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ResetModalResponder();
        PushModalAnswer({IDOK, ""});      // the damage told
        PushModalAnswer({IDCANCEL, ""});  // the restore's question
        StartMainWindow();
        ASSERT_GE(ModalQuestions().size(), 2u);
        EXPECT_EQ(ModalQuestions()[0].text,
                  "数据库文件已损坏，上次使用时已经发现，至今没有恢复。损坏期间退出时不再自动备份，以免覆盖完好的备份。" +
                      (start == 1 ? AnsiString("已另存一份为“database.mdb.damaged”。") : toldOfTheLatest) +
                      "接下来可以用“数据恢复”从备份中恢复数据。");
        EXPECT_EQ(ModalQuestions()[0].caption, "错误");
        EXPECT_EQ(ModalQuestions()[1].caption, "数据恢复");
        ASSERT_TRUE(main_->Visible()) << "the shop works on";
        // Each start registers a phone of its own.
        EXPECT_TRUE(SaveASpare("86000000000002" + std::to_string(start)));
        exitDeclining();
        EXPECT_NE(ModalQuestions()[1].text.find(toldOfTheLatest), AnsiString::npos) << AnsiToUtf8(ModalQuestions()[1].text);
        std::string damaged, kept;
        ASSERT_TRUE(ReadFileBytes(Database(), damaged));
        ASSERT_TRUE(ReadFileBytes(first, kept));
        EXPECT_TRUE(kept == firstMet) << "the copy of the damage first met was replaced";
        ASSERT_TRUE(ReadFileBytes(latest, kept));
        EXPECT_TRUE(kept == damaged) << "no copy is the file as last met";
        EXPECT_FALSE(FileExists(Database() + ".damaged-2")) << "a third copy of one damage";
        EXPECT_FALSE(FileExists(latest + "-latest")) << "a third copy of one damage";
        ASSERT_TRUE(ReadFileBytes(today, kept));
        EXPECT_TRUE(kept == good) << "the good backup was replaced";
    }
    ResetModalResponder();
}

// 数据备份 that finds the database damaged takes the same way back and ends
// the run, where it said only that the copy failed.
TEST_F(DatabaseTroubleTest, AManualBackupOfADamagedDatabaseTakesTheWayBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DamageRootPageInPlace(Database(), "流水记录_接待日期");
    std::string damaged;
    ASSERT_TRUE(ReadFileBytes(Database(), damaged));
    EXPECT_EXIT(
        {
            StartMainWindow();
            PushModalAnswer({1, dir_.file("backup/手动")});  // the save dialog
            PushModalAnswer({IDOK, ""});                     // the damage, the copy kept
            PushModalAnswer({IDCANCEL, ""});                 // the restore's question
            try {
                main_->N3->Click();
            } catch (...) {
                Application->HandleException(nullptr);
            }
            std::string kept;
            ReadFileBytes(Database() + ".damaged", kept);
            const bool tookTheWayBack = ModalQuestions().size() == 3 &&
                                        ModalQuestions()[1].text.find("数据库文件已损坏") == 0 &&
                                        ModalQuestions()[2].caption == "数据恢复";
            std::fprintf(stderr, "way back=%d terminated=%d kept=%d written=%d\n", tookTheWayBack,
                         Application->Terminated(), kept == damaged, FileExists(dir_.file("backup/手动.bak")));
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "way back=1 terminated=1 kept=1 written=0");
}

}  // namespace
