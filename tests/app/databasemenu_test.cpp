// 数据恢复 and 数据初始化 on the main menu: an older backup chosen in the
// open dialog brings its rows back and ends the run without the closing
// question or the automatic backup; a text file changes nothing; the
// initialisation leaves only the administrator, also for the next login.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/jiedaifrm.h"
#include "app/programfolder.h"
#include "login_fixture.h"
#include "support/damaged_database.h"
#include "support/other_connection.h"
#include "support/wal_program.h"
#include "platform/data/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/ui/dialogs.h"

namespace {

class DatabaseMenuTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        AddOperator("0002", "张三", "pw");
        Grant("0002", "数据库恢复");
        Grant("0002", "数据初始化");
        Run("insert into 流水记录(编号,串码,品牌,型号) values('0000000001','35693803564380','诺基亚','N95')");
        Run("insert into 备用机库(串码,品牌) values('86000000000001','华为')");
        Run("insert into 领用记录(顾客,备用机串码) values('李四','86000000000001')");
    }

    void StartAs(const AnsiString& id, const AnsiString& password) {
        StartWithLogin([this, id, password] { LogIn(id, password); });
        ASSERT_TRUE(main_->Visible());
    }

    void Run(const AnsiString& sql) { DM1->ADOConnection1->Execute(sql); }
    // The first column of the first row of a statement.
    static AnsiString Scalar(const AnsiString& sql) {
        TADOQuery* query = DM1->ADO123;
        query->Close();
        query->SQL()->SetText(sql);
        query->Open();
        return query->Fields()->Fields(0)->AsString();
    }
    static AnsiString Count(const char* table) { return Scalar(AnsiString("select count(*) from ") + table); }
    std::string DatabaseBytes() const {
        std::string bytes;
        ReadFileBytes(DatabaseFileName(), bytes);
        return bytes;
    }
    // The backup the restore chooses and a good database file to start each
    // case from, both copies of the database as it is now; the connection
    // is closed.
    static void KeepBackupAndGoodFile(const AnsiString& backup, const AnsiString& good) {
        ASSERT_TRUE(CopyFile(DatabaseFileName(), backup, false));
        DM1->ADOConnection1->Close();
        ASSERT_TRUE(CopyFile(DatabaseFileName(), good, false));
    }
    // Whether the way back was taken: `told` under "错误", then the restore
    // asked, the backup chosen and the restore done.
    static bool AskedTheWayBack(const AnsiString& told) {
        return ModalQuestions().size() == 4 && AskedAt(0, told, "错误", MB_ICONERROR) &&
               ModalQuestions()[1].text == "数据库恢复将要覆盖原来数据库中所有的数据，继续吗？" &&
               ModalQuestions()[2].kind == "OpenDialog" && ModalQuestions()[3].text == "恢复数据成功！请重新启动软件！";
    }
    // What is on disk after a restore, read without the program through the
    // sqlite3 library: the integrity check's verdict and the orders'
    // numbers, as "ok/0000000001".
    static std::string RestoredOrders(const AnsiString& database) {
        OtherConnection restored(database);
        std::string seen = restored.Rows("pragma integrity_check").at(0).at(0);
        for (const auto& row : restored.Rows("select 编号 from 流水记录 order by 编号")) seen += "/" + row.at(0);
        return seen;
    }
    // Answers the question, chooses `file` in the open dialog and
    // acknowledges the outcome.
    static void AnswerRestore(const AnsiString& file) {
        PushModalAnswer({IDOK, ""});
        PushModalAnswer({1, file});
        PushModalAnswer({IDOK, ""});
    }
};

TEST_F(DatabaseMenuTest, RestoringAnOlderBackupBringsItsRowsBackAndEndsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AnsiString backup = dir_.file("2026-12-09.bak");
    ASSERT_TRUE(CopyFile(DatabaseFileName(), backup, false));
    Run("delete from 流水记录");
    Run("insert into 流水记录(编号,串码,品牌,型号) values('0000000002','35693803564381','诺基亚','N96')");
    // Ending the run is for good, so the restore runs in a process of its
    // own, which reports what it saw.
    EXPECT_EXIT(
        {
            StartAs("0002", "pw");
            AnswerRestore(backup);
            main_->N12->Click();
            const bool asked = ModalQuestions().size() == 3 &&
                               ModalQuestions()[0].text == "数据库恢复将要覆盖原来数据库中所有的数据，继续吗？" &&
                               ModalQuestions()[1].kind == "OpenDialog" &&
                               ModalQuestions()[1].text == "BAK文件|*.BAK|所有文件|*.*" &&
                               ModalQuestions()[2].text == "恢复数据成功！请重新启动软件！";
            const bool noAutomaticBackup = !FileExists(AutomaticBackupFileName());
            const bool closed = !DM1->ADOConnection1->Connected();
            DM1->ADOConnection1->Open();
            std::fprintf(stderr, "asked=%d terminated=%d closed=%d shown=%d noAutomaticBackup=%d orders=%s\n", asked,
                         Application->Terminated(), closed, main_->Visible(), noAutomaticBackup,
                         Scalar("select group_concat(编号) from 流水记录").c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "asked=1 terminated=1 closed=1 shown=1 noAutomaticBackup=1 orders=0000000001");
}

// A database that cannot serve the start keeps the menu out of reach, so
// the start offers the same restore before the run ends: a file too damaged
// to open, one whose operators' table is damaged or missing (found while
// the login lists the operators), one gone. A damaged file is kept beside
// it under a name no earlier copy holds, and the restored file is one the
// next start opens.
TEST_F(DatabaseMenuTest, AStartOnADatabaseThatCannotServeItOffersTheRestoreAndKeepsTheFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AnsiString backup = dir_.file("2026-12-09.bak"), good = dir_.file("good.mdb");
    KeepBackupAndGoodFile(backup, good);
    const AnsiString database = DatabaseFileName(), earlier = database + ".damaged";
    const std::string text = "这不是数据库\r\n" + std::string(4096, 'x');
    const auto keptAs = [](const char* name) {
        return AnsiString("已另存一份为“") + name + "”。接下来可以用“数据恢复”从备份中恢复数据。";
    };
    const struct {
        const char* what;
        std::function<void()> damage;
        AnsiString told, kept;
    } cases[] = {
        {"overwritten", [&] { ASSERT_TRUE(WriteFileAtomically(database, text)); },
         "无法连接到指定的数据库！数据库文件已损坏，" + keptAs("database.mdb.damaged"), earlier},
        {"operators damaged", [&] { DamageRootPageInPlace(database, "操作员"); },
         "无法连接到指定的数据库！数据库文件已损坏，" + keptAs("database.mdb.damaged"), earlier},
        {"operators missing", [&] { OtherConnection(database).Execute("drop table 操作员"); },
         "无法使用指定的数据库（no such table: 操作员）！" + keptAs("database.mdb.damaged"), earlier},
        // A sound file whose login could list nobody.
        {"operators emptied", [&] { OtherConnection(database).Execute("delete from 操作员"); },
         "无法使用指定的数据库（操作员表中没有任何操作员，无人能登陆）！" + keptAs("database.mdb.damaged"), earlier},
        {"damaged again",
         [&] {
             ASSERT_TRUE(WriteFileAtomically(earlier, "the earlier incident"));
             ASSERT_TRUE(WriteFileAtomically(database, text));
         },
         "无法连接到指定的数据库！数据库文件已损坏，" + keptAs("database.mdb.damaged-2"), earlier + "-2"},
        // A start again on the damage an earlier start kept: one damage, one copy.
        {"the same damage again",
         [&] {
             ASSERT_TRUE(WriteFileAtomically(database, text));
             ASSERT_TRUE(WriteFileAtomically(earlier, text));
         },
         "无法连接到指定的数据库！数据库文件已损坏，" + keptAs("database.mdb.damaged"), earlier},
        {"missing", [&] { ASSERT_TRUE(DeleteFile(database)); },
         "无法连接到指定的数据库！找不到数据库文件“database.mdb”。接下来可以用“数据恢复”从备份中恢复数据。", ""},
    };
    for (const auto& c : cases) {
        // Each case starts from the good file, with no copy kept and no
        // damage known.
        ASSERT_TRUE(CopyFile(good, database, false));
        DeleteFile(earlier);
        DeleteFile(earlier + "-2");
        DeleteFile(database + ".damage-found");
        c.damage();
        std::string before;
        ReadFileBytes(database, before);
        EXPECT_EXIT(
            {
                PushModalAnswer({IDOK, ""});
                AnswerRestore(backup);
                CreateMainWindow();
                const bool asked = AskedTheWayBack(c.told);
                std::string kept;
                std::string first;
                ReadFileBytes(c.kept, kept);
                ReadFileBytes(earlier, first);
                const bool keptAll = c.kept.empty() || (kept == before && (c.kept == earlier || first == "the earlier incident") &&
                                                        (c.kept == earlier + "-2") == FileExists(earlier + "-2"));
                const bool shown = main_->Visible() || (loginform && loginform->Visible());
                DM1->ADOConnection1->Open();
                std::fprintf(stderr, "asked=%d terminated=%d shown=%d kept=%d orders=%s\n", asked,
                             Application->Terminated(), shown, keptAll,
                             Scalar("select group_concat(编号) from 流水记录").c_str());
                std::fflush(stderr);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "asked=1 terminated=1 shown=0 kept=1 orders=0000000001")
            << c.what;
    }
}

// A folder standing where the database file should be is told as what it
// is, not as a missing file, and no restore is offered over it: the folder
// and what it holds stay.
TEST_F(DatabaseMenuTest, AFolderInTheDatabasesPlaceIsToldAsAFolder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AnsiString database = DatabaseFileName();
    DM1->ADOConnection1->Close();
    ASSERT_TRUE(DeleteFile(database));
    ASSERT_TRUE(ForceDirectories(database));
    ASSERT_TRUE(WriteFileAtomically(database + "/说明.txt", "顾客资料"));
    EXPECT_EXIT(
        {
            PushModalAnswer({IDOK, ""});
            CreateMainWindow();
            const bool told =
                ModalQuestions().size() == 1 &&
                AskedAt(0,
                        "无法连接到指定的数据库！数据库文件“database.mdb”的位置上是一个同名的文件夹。"
                        "请把这个文件夹移走或改名，然后重新启动软件。",
                        "错误", MB_ICONERROR);
            std::fprintf(stderr, "told=%d first=%s\n", told,
                         ModalQuestions().empty() ? "" : AnsiToUtf8(ModalQuestions()[0].text).c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "told=1 ");
    std::string kept;
    ASSERT_TRUE(ReadFileBytes(database + "/说明.txt", kept));
    EXPECT_EQ(kept, "顾客资料");
}

// An earlier incident's copy was deleted and its log left (a file manager
// lists them apart; a viewer had opened the copy under write-ahead logging
// and crashed): a new copy under that name would be read with that log
// played into it, as another incident's orders. The new damage is kept
// under a name that neither a copy nor a log holds, the earlier log stays
// as it was, and Python's sqlite3 reads the copy as the damaged file.
TEST_F(DatabaseMenuTest, ADamagedCopyIsNeverKeptBesideAnEarlierCopysLog) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AnsiString backup = dir_.file("2026-12-09.bak"), good = dir_.file("good.mdb");
    KeepBackupAndGoodFile(backup, good);
    const AnsiString database = DatabaseFileName(), earlier = database + ".damaged";
    ASSERT_TRUE(CopyFile(good, database, false));
    ASSERT_TRUE(CopyFile(good, earlier, false));
    {
        WalProgram viewer(earlier, dir_.file("viewer.py"), 100, 3);
        viewer.Kill();
    }
    ASSERT_TRUE(DeleteFile(earlier));
    std::string log;
    ASSERT_TRUE(ReadFileBytes(earlier + "-wal", log));
    DamageRootPageInPlace(database, "操作员");
    const char8_t count[] = u8"import sqlite3, sys\n"
                            u8"print(sqlite3.connect(sys.argv[1]).execute('select count(*) from 流水记录').fetchone()[0])\n";
    EXPECT_EXIT(
        {
            PushModalAnswer({IDOK, ""});
            AnswerRestore(backup);
            CreateMainWindow();
            const bool asked =
                AskedTheWayBack("无法连接到指定的数据库！数据库文件已损坏，已另存一份为“database.mdb.damaged-2”。"
                                "接下来可以用“数据恢复”从备份中恢复数据。");
            std::string orders = PythonOutput(AnsiToUtf8(dir_.file("count.py")), reinterpret_cast<const char*>(count),
                                              "'" + AnsiToUtf8(earlier + "-2") + "'");
            std::string left;
            ReadFileBytes(earlier + "-wal", left);
            std::fprintf(stderr, "asked=%d orders=%s logKept=%d\n", asked, orders.c_str(), left == log);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "asked=1 orders=1\n logKept=1");
}

// Damage met while the program runs, wherever it is met (a save in 售后接待,
// a list opened from the menu, the login's own 登陆 reading the grants),
// leads to the start's way back: the file is kept aside as it was met, a
// save that met the damage rolled back first, the restore is offered, and
// the run ends. The restored file is read through the sqlite3 library.
TEST_F(DatabaseMenuTest, DamageMetWhileTheProgramRunsKeepsTheFileOffersTheRestoreAndEndsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AnsiString backup = dir_.file("2026-12-09.bak"), good = dir_.file("good.mdb");
    KeepBackupAndGoodFile(backup, good);
    const AnsiString database = DatabaseFileName(), kept = database + ".damaged";
    const AnsiString keptAs = "已另存一份为“database.mdb.damaged”。接下来可以用“数据恢复”从备份中恢复数据。";
    const AnsiString whileRunning = "数据库文件已损坏，无法读写！本次操作没有完成，软件将关闭。" + keptAs;
    // Each case answers the damaged file's bytes as the damage left them.
    const struct {
        const char* where;
        std::function<std::string()> meetDamage;
        AnsiString told;
    } cases[] = {
        {"a save in 售后接待",
         [&] {
             StartAs("0001", "");
             Application->SetMainForm(main_.get());
             main_->N10->Click();
             auto* window = dynamic_cast<Tjiedai*>(main_->MDIChildren(0));
             window->SetLeft(0);
             Type(window->Edit1, "356938035643809");
             Type(window->ComboBox1, "诺基亚");
             Type(window->ComboBox2, "N95");
             // The IMEI's index still reads; the order's own page does not.
             DamageRootPageInPlace(database, "流水记录");
             std::string damaged;
             ReadFileBytes(database, damaged);
             Click(window->BitBtn1);
             return damaged;
         },
         whileRunning},
        {"a list opened",
         [&] {
             StartAs("0001", "");
             Application->SetMainForm(main_.get());
             DamageRootPageInPlace(database, "流水记录");
             std::string damaged;
             ReadFileBytes(database, damaged);
             // As the message loop hands on what a menu command raises.
             try {
                 main_->N29->Click();
             } catch (...) {
                 Application->HandleException(main_.get());
             }
             return damaged;
         },
         whileRunning},
        {"the login's 登陆",
         [&] {
             DamageRootPageInPlace(database, "权限清单");
             std::string damaged;
             ReadFileBytes(database, damaged);
             StartWithLogin([this] { LogIn("0002", "pw"); });
             return damaged;
         },
         "无法连接到指定的数据库！数据库文件已损坏，" + keptAs},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CopyFile(good, database, false));
        DeleteFile(kept);
        EXPECT_EXIT(
            {
                // Before the mend the damage was only told, and the run went
                // on waiting for the clerk.
                alarm(60);
                PushModalAnswer({IDOK, ""});
                AnswerRestore(backup);
                std::string damaged = c.meetDamage();
                const bool asked = AskedTheWayBack(c.told);
                std::string copy;
                ReadFileBytes(kept, copy);
                std::fprintf(stderr, "asked=%d terminated=%d kept=%d journal=%d restored=%s\n", asked,
                             Application->Terminated(), !damaged.empty() && copy == damaged,
                             FileExists(database + "-journal"), RestoredOrders(database).c_str());
                std::fflush(stderr);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "asked=1 terminated=1 kept=1 journal=0 restored=ok/0000000001")
            << c.where;
    }
}

// 数据恢复 on a database damaged inside a page (every list still reads) keeps
// the damaged file before the backup replaces it, and says which copy.
TEST_F(DatabaseMenuTest, RestoringOverADamagedDatabaseKeepsItFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AnsiString backup = dir_.file("2026-12-09.bak"), database = DatabaseFileName();
    ASSERT_TRUE(CopyFile(database, backup, false));
    ASSERT_TRUE(WriteFileAtomically(database + ".damaged", "the earlier incident"));
    EXPECT_EXIT(
        {
            StartAs("0002", "pw");
            DamageRootPageInPlace(database, "流水记录_接待日期");
            std::string damaged;
            ReadFileBytes(database, damaged);
            PushModalAnswer({IDOK, ""});
            PushModalAnswer({1, backup});
            PushModalAnswer({IDOK, ""});
            PushModalAnswer({IDOK, ""});
            main_->N12->Click();
            const bool asked =
                ModalQuestions().size() == 4 &&
                AskedAt(2, "数据库文件已损坏，已另存一份为“database.mdb.damaged-2”。", "提示", MB_ICONINFORMATION) &&
                ModalQuestions()[3].text == "恢复数据成功！请重新启动软件！";
            std::string copy;
            std::string earlier;
            ReadFileBytes(database + ".damaged-2", copy);
            ReadFileBytes(database + ".damaged", earlier);
            std::fprintf(stderr, "asked=%d terminated=%d kept=%d restored=%s\n", asked, Application->Terminated(),
                         copy == damaged && earlier == "the earlier incident", RestoredOrders(database).c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "asked=1 terminated=1 kept=1 restored=ok/0000000001");
}

// Another program switched the file to write-ahead logging and holds its
// latest orders in the log: the copy kept of the damaged file keeps them
// too, in a log of its own that a reader of the copy finds.
TEST_F(DatabaseMenuTest, TheCopyOfADamagedDatabaseKeepsTheOrdersInItsLog) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AnsiString backup = dir_.file("2026-12-09.bak"), database = DatabaseFileName();
    ASSERT_TRUE(CopyFile(database, backup, false));
    EXPECT_EXIT(
        {
            StartAs("0002", "pw");
            DamageRootPageInPlace(database, "领用记录_领用日期");
            WalProgram viewer(database, dir_.file("viewer.py"), 100, 3);
            PushModalAnswer({IDOK, ""});
            PushModalAnswer({1, backup});
            PushModalAnswer({IDOK, ""});
            PushModalAnswer({IDOK, ""});
            main_->N12->Click();
            const bool told = ModalQuestions().size() >= 3 &&
                              AskedAt(2, "数据库文件已损坏，已另存一份为“database.mdb.damaged”。", "提示",
                                      MB_ICONINFORMATION);
            viewer.Kill();
            // The orders alone: the damaged index fails the whole check.
            const std::string orders =
                PythonOutput(AnsiToUtf8(dir_.file("count.py")),
                             "import sqlite3, sys\n"
                             "print(sqlite3.connect(sys.argv[1]).execute('select count(*) from \\u6d41\\u6c34\\u8bb0\\u5f55')"
                             ".fetchone()[0])\n",
                             "'" + AnsiToUtf8(database + ".damaged") + "'");
            std::fprintf(stderr, "told=%d orders=%s", told, orders.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "told=1 orders=4\n");
}

TEST_F(DatabaseMenuTest, RestoringATextFileChangesNothingAndTheRunGoesOn) {
    const AnsiString text = dir_.file("恢复说明.bak");
    ASSERT_TRUE(WriteFileAtomically(text, "恢复说明\r\n这不是数据库\r\n"));
    StartAs("0002", "pw");
    const std::string before = DatabaseBytes();
    AnswerRestore(text);
    main_->N12->Click();
    EXPECT_EQ(main_->OpenDialog1->InitialDir(), ExtractFilePath(AutomaticBackupFileName())) << "opened in backup/";
    ASSERT_EQ(ModalQuestions().size(), 3u);
    EXPECT_TRUE(AskedAt(2, "恢复数据失败，请重试！!所选文件不是本软件的备份文件。", "错误", MB_ICONERROR));
    EXPECT_EQ(DatabaseBytes(), before);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(DM1->ADOConnection1->Connected());
    EXPECT_EQ(Count("流水记录"), "1") << "the old database still answers";
}

TEST_F(DatabaseMenuTest, InitialisationLeavesOnlyTheAdministratorForTheNextLogin) {
    StartAs("0002", "pw");
    PushModalAnswer({IDOK, ""});
    PushModalAnswer({IDOK, ""});
    main_->N4->Click();
    EXPECT_TRUE(AskedAt(0, "确实进行数据初始化？该操作将清空数据库的全部内容，该操作不可恢复！请谨慎操作！",
                        "数据初始化", MB_ICONQUESTION));
    EXPECT_TRUE(AskedAt(1, "初始化成功！", "提示", MB_ICONINFORMATION));
    for (const char* table : {"流水记录", "备用机库", "领用记录", "权限清单"}) EXPECT_EQ(Count(table), "0") << table;
    EXPECT_EQ(Scalar("select 操作员 || '/' || 姓名 from 操作员"), "0001/系统管理员");
    EXPECT_EQ(Count("操作员"), "1");
    EXPECT_TRUE(main_->N4->Enabled()) << "the operator keeps his menu until the next login";

    // What the next login offers.
    loginform->LoadOperators();
    ASSERT_EQ(loginform->cbusername->Items()->Count(), 1);
    EXPECT_EQ(loginform->cbusername->Items()->Strings(0), "0001");
    EXPECT_EQ(loginform->PasswordList->Strings(0), "") << "no password";
    EXPECT_EQ(ModalQuestions().size(), 2u);
}

}  // namespace
