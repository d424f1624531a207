// The database file as a whole, below the menu: which files pass as a
// backup of this application (the schema built into the program, not the
// live database, is the reference), that a restore installs nothing of a
// backup but its rows, the restore over a live database that lost a table,
// and the initialisation's statements in one transaction.
// What the operator sees of these commands is tested through the main
// menu (databasemenu_test.cpp).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>

#include "app/databasecommands.h"
#include "app/databasefile.h"
#include "app/schema/create_database.h"
#include "order_fixture.h"
#include "support/other_connection.h"
#include "support/wal_program.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modalresponder.h"

namespace {

class DatabaseFile : public OrderDatabase {
protected:
    void SetUp() override {
        OrderDatabase::SetUp();
        database_ = dm_->ADOConnection1->DataSource();
        Run("insert into 操作员([操作员],[姓名]) values('0002','张三')");
        Run("insert into 权限清单([xuhao],[bianhao],[quanxianming]) values('1','0002','售后接待')");
        Run("insert into 备用机库(串码,品牌) values('86000000000001','华为')");
        Run("insert into 领用记录(顾客,备用机串码) values('李四','86000000000001')");
        AddPhone("0000000001");
    }

    void AddPhone(const AnsiString& number) {
        Run("insert into 流水记录(编号,串码,品牌,型号) values('" + number + "','35693803564380','诺基亚','N95')");
    }

    AnsiString Count(const char* table) { return Scalar(AnsiString("select count(*) from ") + table); }

    // A backup of the database as it is now.
    AnsiString Backup(const char* name = "2026-12-09.bak") {
        const AnsiString backup = dir_.file(name);
        EXPECT_TRUE(CopyFile(database_, backup, false));
        return backup;
    }
    // A backup changed by `change` run on it directly.
    AnsiString ChangedBackup(const char* name, const AnsiString& change) {
        const AnsiString backup = Backup(name);
        SqliteDatabase database;
        database.Open(backup);
        database.Execute(change);
        return backup;
    }
    // Statements that build the operators table anew with `columns`, its rows kept.
    static AnsiString OperatorsAs(const AnsiString& columns) {
        return "create table 新操作员 (" + columns + "); insert into 新操作员 select * from 操作员; drop table 操作员; "
               "alter table 新操作员 rename to 操作员; ";
    }
    // Statements that build the spare phones' table anew, emptied (a
    // generated column takes no copied value), with `column` added.
    static AnsiString SparesWithColumn(const AnsiString& column) {
        return "delete from 领用记录; delete from 备用机库; drop table 备用机库; create table 备用机库 ("
               "串码 TEXT COLLATE NOCASE UNIQUE, 品牌 TEXT COLLATE NOCASE, 型号 TEXT COLLATE NOCASE, "
               "颜色 TEXT COLLATE NOCASE, 配件 TEXT COLLATE NOCASE, 领用 BOOLEAN NOT NULL DEFAULT 0, "
               "顾客姓名 TEXT COLLATE NOCASE, 领用日期 DATE, " +
               column + ")";
    }
    // A backup whose index on 串码 lacks the row added last: every page
    // reads well, only the whole check finds the row missing from the index.
    AnsiString BackupWithARowMissingFromAnIndex(const char* name) {
        const AnsiString backup = Backup(name);
        const auto indexAs = [&](const AnsiString& definition) {
            SqliteDatabase database;
            database.Open(backup);
            database.Execute("pragma writable_schema = on; update sqlite_master set sql = '" + definition +
                             "' where name = '流水记录_串码'");
        };
        indexAs("CREATE INDEX 流水记录_串码 ON 流水记录 (串码) WHERE 0");
        {
            SqliteDatabase database;
            database.Open(backup);
            database.Execute("insert into 流水记录(编号,串码) values('0000000009','35693803564381')");
        }
        indexAs("CREATE INDEX 流水记录_串码 ON 流水记录 (串码)");
        return backup;
    }
    // A backup changed through the sqlite3 library with its schema writable,
    // as only a crafted file is: SQLite then takes names it keeps for itself.
    AnsiString CraftedBackup(const char* name, const AnsiString& change) {
        const AnsiString backup = Backup(name);
        OtherConnection(backup).Execute("pragma writable_schema = on; " + change);
        return backup;
    }
    // A backup copied while a save was being written into the file: the file
    // and, beside it, the journal of that save.
    AnsiString BackupCopiedWhileSaving(const char* name) {
        const AnsiString saving = Backup("saving.mdb"), backup = dir_.file(name);
        OtherConnection other(saving);
        // More pages than the cache holds: the journal is made whole and the
        // file written before the commit.
        other.Execute("pragma cache_size = 1; begin; insert into 备用机库(串码) select hex(randomblob(16)) from "
                      "(with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) select i from n)");
        EXPECT_TRUE(CopyFile(saving, backup, false));
        EXPECT_TRUE(CopyFile(saving + "-journal", backup + "-journal", false));
        other.Execute("rollback");
        return backup;
    }
    // Whether a restore takes `file`: a database of the application is built from it.
    bool Restorable(const AnsiString& file) {
        try {
            serviora::CopyApplicationDatabase(OsFileName(file), OsFileName(dir_.file("built.mdb")));
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    // Each object of a database file with its statement, read through the sqlite3 library.
    static std::vector<std::vector<AnsiString>> Schema(const AnsiString& file) {
        return OtherConnection(file).Rows("select type, name, tbl_name, sql from sqlite_master order by name");
    }
    AnsiString WriteFile(const char* name, const std::string& bytes) {
        const AnsiString file = dir_.file(name);
        EXPECT_TRUE(WriteFileAtomically(file, bytes));
        return file;
    }
    std::string DatabaseBytes() const {
        std::string bytes;
        ReadFileBytes(database_, bytes);
        return bytes;
    }

    AnsiString database_;
};

TEST_F(DatabaseFile, OnlyAFileWithTheApplicationsStructurePassesAsABackupHoweverItsSchemaIsSpelled) {
    std::string truncated = DatabaseBytes();
    truncated.resize(truncated.size() / 2);
    const struct {
        AnsiString file;
        bool passes;
    } cases[] = {
        {Backup("good.bak"), true},
        {ChangedBackup("rows.bak", "delete from 流水记录; insert into 操作员(操作员) values('0003')"), true},
        {ChangedBackup("trigger.bak",
                       "create trigger wipe after insert on 流水记录 begin delete from 操作员; delete from 流水记录; end"),
         false},
        {CraftedBackup("sqlite-trigger.bak", "create trigger sqlite_keep after insert on 流水记录 begin "
                                             "delete from 流水记录 where 编号 <> new.编号; end"),
         false},
        {CraftedBackup("sqlite-view.bak", "create view sqlite_all as select * from 流水记录"), false},
        {CraftedBackup("sqlite-table.bak", "create table sqlite_notes (text TEXT)"), false},
        {CraftedBackup("sqlite-index.bak", "create unique index sqlite_one on 流水记录 (串码) where 编号 > '0000000005'"),
         false},
        {ChangedBackup("view.bak", "create view 全部 as select * from 流水记录"), false},
        {ChangedBackup("table.bak", "create table 备忘 (内容 TEXT)"), false},
        {ChangedBackup("index.bak", "create index 流水记录_品牌 on 流水记录 (品牌)"), false},
        {ChangedBackup("dropped-index.bak", "drop index 流水记录_串码"), false},
        {ChangedBackup("dropped-table.bak", "drop table 备用机库"), false},
        {ChangedBackup("renamed.bak", "alter table 流水记录 rename column 交付备注 to 备注"), false},
        {ChangedBackup("added.bak", "alter table 操作员 add column 备注 TEXT"), false},
        {ChangedBackup("respelled.bak", OperatorsAs("操作员  text COLLATE nocase primary key, 姓名 text collate NOCASE,密码 TEXT") +
                                            "drop index 流水记录_串码; CREATE   INDEX \"流水记录_串码\" ON 流水记录(串码)"),
         true},
        {ChangedBackup("collation.bak", OperatorsAs("操作员 TEXT COLLATE NOCASE PRIMARY KEY, 姓名 TEXT, 密码 TEXT")), false},
        {ChangedBackup("type.bak", OperatorsAs("操作员 TEXT COLLATE NOCASE PRIMARY KEY, 姓名 TEXT COLLATE NOCASE, 密码 INTEGER")),
         false},
        {ChangedBackup("key.bak", OperatorsAs("操作员 TEXT COLLATE NOCASE, 姓名 TEXT COLLATE NOCASE, 密码 TEXT")), false},
        {ChangedBackup("check.bak", OperatorsAs("操作员 TEXT COLLATE NOCASE PRIMARY KEY, 姓名 TEXT COLLATE NOCASE, "
                                                "密码 TEXT CHECK (length(密码) < 100)")),
         false},
        {ChangedBackup("table-check.bak", OperatorsAs("操作员 TEXT COLLATE NOCASE PRIMARY KEY, 姓名 TEXT COLLATE NOCASE, "
                                                      "密码 TEXT, CHECK (姓名 <> '')")),
         false},
        {ChangedBackup("foreign-key.bak", OperatorsAs("操作员 TEXT COLLATE NOCASE PRIMARY KEY, "
                                                      "姓名 TEXT COLLATE NOCASE REFERENCES 流水记录 (编号), 密码 TEXT")),
         false},
        {ChangedBackup("strict.bak",
                       "create table 新权限清单 (xuhao INTEGER, bianhao TEXT COLLATE NOCASE, quanxianming TEXT COLLATE "
                       "NOCASE) STRICT; insert into 新权限清单 select * from 权限清单; drop table 权限清单; alter table "
                       "新权限清单 rename to 权限清单; create index 权限清单_bianhao on 权限清单 (bianhao, quanxianming)"),
         false},
        {ChangedBackup("generated.bak", SparesWithColumn("检 INTEGER AS (NULL) STORED NOT NULL")), false},
        {ChangedBackup("virtual.bak", SparesWithColumn("检 INTEGER AS (1) VIRTUAL")), false},
        {BackupWithARowMissingFromAnIndex("index-missing-row.bak"), false},
        {WriteFile("readme.txt", "恢复说明\r\n这不是数据库\r\n"), false},
        {WriteFile("empty.bak", ""), false},
        {WriteFile("truncated.bak", truncated), false},
        {dir_.file("missing.bak"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Restorable(c.file), c.passes) << c.file;
}

// Backups from outside that SQLite loads with more than the shop's tables:
// objects under names SQLite keeps for itself, which a check by name does
// not see, and a conflict clause, which no listing of the structure shows.
// Whether refused or restored, the next save keeps every order, and the
// file in use is the program's own: its schema is the one a new database
// has, read through the sqlite3 library.
TEST_F(DatabaseFile, AHostileBackupBringsNothingButItsRows) {
    AddPhone("0000000002");
    serviora::CreateApplicationDatabase(OsFileName(dir_.file("new.mdb")));
    const auto programsSchema = Schema(dir_.file("new.mdb"));
    const struct {
        AnsiString file;
        bool restores;
    } cases[] = {
        {CraftedBackup("sqlite-trigger.bak", "create trigger sqlite_keep after insert on 流水记录 begin "
                                             "delete from 流水记录 where 编号 <> new.编号; end"),
         false},
        {CraftedBackup("sqlite-index.bak", "create unique index sqlite_one on 流水记录 (型号) where 编号 > '0000000005'"),
         false},
        {CraftedBackup("replace.bak", "update sqlite_master set sql = replace(sql, '编号        TEXT COLLATE NOCASE "
                                      "PRIMARY KEY', '编号 TEXT COLLATE NOCASE PRIMARY KEY ON CONFLICT REPLACE') "
                                      "where name = '流水记录'"),
         true},
    };
    ASSERT_NE(Schema(cases[2].file), programsSchema) << "the conflict clause is in the backup";
    for (const auto& c : cases) {
        EXPECT_EQ(bool(RestoreDatabaseFile(*dm_->ADOConnection1, c.file)), c.restores) << c.file;
        if (!dm_->ADOConnection1->Connected()) dm_->ADOConnection1->Open();
        AddPhone("0000000003");
        // A number taken already is refused, never put in the old order's place.
        EXPECT_THROW(AddPhone("0000000001"), EDatabaseError) << c.file;
        EXPECT_EQ(OtherConnection(database_).Rows("select group_concat(编号) from (select 编号 from 流水记录 order by 编号)"),
                  (std::vector<std::vector<AnsiString>>{{"0000000001,0000000002,0000000003"}}))
            << c.file;
        EXPECT_EQ(Schema(database_), programsSchema) << c.file;
        Run("delete from 流水记录 where 编号 = '0000000003'");
    }
}

TEST_F(DatabaseFile, AGoodBackupRestoresALiveDatabaseThatLostATable) {
    const AnsiString backup = Backup();
    AddPhone("0000000002");
    Run("drop table 备用机库");

    ASSERT_TRUE(RestoreDatabaseFile(*dm_->ADOConnection1, backup));
    EXPECT_FALSE(dm_->ADOConnection1->Connected()) << "closed until the next start";
    EXPECT_FALSE(FileExists(database_ + ".restoring"));
    dm_->ADOConnection1->Open();
    EXPECT_EQ(Count("备用机库"), "1") << "the lost table is back with its rows";
    EXPECT_EQ(Count("流水记录"), "1") << "the order added after the backup is gone";
    EXPECT_EQ(Count("操作员"), "2");
}

// A crash in the middle of a write leaves the rollback journal beside the
// file; when the file itself was lost too (emptied), the start restores a
// backup over it. The journal holds pages of the lost contents and must not
// be played back into the restored ones.
TEST_F(DatabaseFile, ARestoreOverADamagedDatabaseLeavesNoJournalOfTheOldContents) {
    const AnsiString backup = Backup();
    for (int i = 2; i <= 9; ++i) AddPhone("000000000" + IntToStr(i));
    dm_->ADOConnection1->Close();
    const AnsiString journal = database_ + "-journal", leftover = dir_.file("leftover-journal");
    {
        // Pages spill to the file in mid-transaction, so the journal is hot.
        OtherConnection crashing(database_);
        crashing.Execute("pragma cache_size = 1; begin; update 流水记录 set 型号 = 'X'; delete from 操作员; "
                         "insert into 流水记录(编号, 接待备注) select 编号 || 'b', zeroblob(3000) from 流水记录");
        ASSERT_TRUE(CopyFile(journal, leftover, false));
    }
    ASSERT_TRUE(WriteFileAtomically(database_, std::string()));
    ASSERT_TRUE(CopyFile(leftover, journal, false));

    ASSERT_TRUE(RestoreDatabaseFile(*dm_->ADOConnection1, backup));
    dm_->ADOConnection1->Open();
    EXPECT_EQ(Count("流水记录"), "1");
    EXPECT_EQ(Count("操作员"), "2");
    EXPECT_EQ(Scalar("pragma integrity_check"), "ok");
}

// Another program (Python's sqlite3) put the database into write-ahead
// logging and keeps orders of its own in the log. While it has the
// database open the restore is refused with its reason (its log would be
// played into the restored file later) and the database is as it was.
// Once it crashed, its log and the log's index still beside the file, the
// restore puts the backup in place with nothing of the old file's beside
// it: Python's sqlite3 reads the backup's orders, the file sound.
TEST_F(DatabaseFile, ARestoreUnderAnotherProgramsWriteAheadLogLeavesASoundDatabase) {
    const AnsiString backup = Backup();
    AddPhone("0000000002");
    WalProgram viewer(database_, dir_.file("viewer.py"), 100, 40);
    AddPhone("0000000003");
    const RestoreResult refused = RestoreDatabaseFile(*dm_->ADOConnection1, backup);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason, "数据库正被其他程序打开（它把最近保存的数据记在数据库旁边的日志文件中），现在恢复，"
                              "这些日志以后会写进恢复的数据库而把它损坏。请先关闭其他正在使用数据库的程序，然后重试。");
    EXPECT_TRUE(dm_->ADOConnection1->Connected());
    EXPECT_EQ(Count("流水记录"), "43");

    viewer.Kill();
    ASSERT_TRUE(FileExists(database_ + "-wal"));
    ASSERT_TRUE(RestoreDatabaseFile(*dm_->ADOConnection1, backup));
    for (const char* beside : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(FileExists(database_ + beside)) << beside;
    EXPECT_EQ(PythonReads(database_, dir_.file("count.py")), "1 ok");
}

// A refused backup says why in the clerk's words: no backup of this
// program, a damaged one, one copied while a save was written into it, one
// after which nobody could log in and restore again, a database another
// program holds now, or one whose lock cannot be made.
TEST_F(DatabaseFile, ARefusedBackupLeavesTheDatabaseFileAndTheConnectionAsTheyWereAndSaysWhy) {
    const AnsiString notOurs = "所选文件不是本软件的备份文件。";
    const AnsiString nobody =
        "所选的备份中没有能登陆并恢复数据的操作员（系统管理员或有“数据库恢复”权限的操作员），恢复后将无人能登陆。";
    const struct {
        AnsiString file, reason;
    } cases[] = {
        {ChangedBackup("trigger.bak", "create trigger wipe after insert on 流水记录 begin delete from 操作员; end"),
         notOurs},
        {WriteFile("readme.txt", "恢复说明\r\n这不是数据库\r\n"), notOurs},
        {BackupWithARowMissingFromAnIndex("damaged.bak"), "所选的备份文件已损坏。"},
        {ChangedBackup("nobody.bak", "delete from 操作员"), nobody},
        // 0002 may log in, but holds no grant of 数据库恢复.
        {ChangedBackup("no-restorer.bak", "delete from 操作员 where 操作员 = '0001'"), nobody},
        {BackupCopiedWhileSaving("saved-meanwhile.bak"),
         "所选的备份文件是在保存数据的过程中复制的（它旁边还有未完成的“saved-meanwhile.bak-journal”文件），不是一份"
         "完整的备份。请选择另一个备份文件。"},
    };
    const std::string before = DatabaseBytes();
    for (const auto& c : cases) {
        const RestoreResult result = RestoreDatabaseFile(*dm_->ADOConnection1, c.file);
        EXPECT_FALSE(result) << c.file;
        EXPECT_EQ(result.reason, c.reason) << c.file;
        EXPECT_EQ(DatabaseBytes(), before) << c.file;
        EXPECT_TRUE(dm_->ADOConnection1->Connected()) << c.file;
        EXPECT_FALSE(FileExists(database_ + ".restoring")) << "no staged copy is left behind";
    }
    // Another program took the database's lock since this one started.
    const Integer otherProgram = FileCreate(database_ + ".lock");
    ASSERT_GE(otherProgram, 0);
    const RestoreResult held = RestoreDatabaseFile(*dm_->ADOConnection1, Backup());
    FileClose(otherProgram);
    EXPECT_FALSE(held);
    EXPECT_EQ(held.reason, "数据库正被本软件的另一个副本或其他程序占用。请关闭它后重试。");
    EXPECT_EQ(DatabaseBytes(), before);
    // No lock file can be made at all (a folder took its name): nobody holds
    // the database, and the clerk is told what to look at.
    ASSERT_TRUE(DeleteFile(database_ + ".lock"));
    ASSERT_TRUE(CreateDir(database_ + ".lock"));
    const RestoreResult unlockable = RestoreDatabaseFile(*dm_->ADOConnection1, Backup());
    RemoveDir(database_ + ".lock");
    EXPECT_FALSE(unlockable);
    EXPECT_EQ(unlockable.reason, "无法建立数据库的锁文件“" + ExtractFileName(database_) +
                                     ".lock”，无法确认没有其他程序在使用数据库。请检查软件目录下 database "
                                     "文件夹中这个文件的写入权限。");
    EXPECT_EQ(DatabaseBytes(), before);
    AddPhone("0000000002");
    EXPECT_EQ(Count("操作员"), "2") << "no trigger came in with the refused file";
}

// Only a regular file is read as a backup: a pipe in a shared folder (whose
// opening would wait for a writer for ever), a device, a folder, or a link
// to one is refused with the reason, never opened. A hang fails the case
// after a bound no restore comes near, and the pipe is then given a writer
// so the test goes on.
TEST_F(DatabaseFile, ARestoreReadsOnlyARegularFile) {
    const AnsiString pipe = dir_.file("昨天.bak"), folder = dir_.file("备份.bak");
    ASSERT_EQ(::mkfifo(AnsiToUtf8(pipe).c_str(), 0600), 0);
    ASSERT_TRUE(CreateDir(folder));
    const AnsiString toPipe = dir_.file("前天.bak"), toFolder = dir_.file("上周.bak");
    ASSERT_EQ(::symlink(AnsiToUtf8(pipe).c_str(), AnsiToUtf8(toPipe).c_str()), 0);
    ASSERT_EQ(::symlink(AnsiToUtf8(folder).c_str(), AnsiToUtf8(toFolder).c_str()), 0);
    const std::string before = DatabaseBytes();
    for (const AnsiString& file : {pipe, AnsiString("/dev/zero"), folder, toPipe, toFolder}) {
        SCOPED_TRACE(AnsiToUtf8(file));
        auto restore = std::async(std::launch::async, [&] { return RestoreDatabaseFile(*dm_->ADOConnection1, file); });
        if (restore.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
            ADD_FAILURE() << "the restore waits on the file";
            ::close(::open(AnsiToUtf8(pipe).c_str(), O_WRONLY | O_NONBLOCK));
        }
        const RestoreResult result = restore.get();
        EXPECT_FALSE(result);
        EXPECT_EQ(result.reason,
                  "所选的“" + ExtractFileName(file) + "”不是普通文件（而是文件夹、设备或管道等），不是备份文件。");
        EXPECT_EQ(DatabaseBytes(), before);
        EXPECT_TRUE(dm_->ADOConnection1->Connected());
    }
}

// SQLite reads the journal of the file it opens, beside it under the
// file's name and "-journal": a pipe there (or a link to one) beside a sound
// backup would be waited on for ever as well. It is refused, named, and the
// database stays as it was.
TEST_F(DatabaseFile, ARestoreReadsNoPipeBesideTheBackup) {
    const AnsiString backup = Backup(), journal = backup + "-journal";
    const AnsiString pipe = dir_.file("管道");
    ASSERT_EQ(::mkfifo(AnsiToUtf8(pipe).c_str(), 0600), 0);
    const std::string before = DatabaseBytes();
    const std::function<int()> besides[] = {
        [&] { return ::mkfifo(AnsiToUtf8(journal).c_str(), 0600); },
        [&] { return ::symlink(AnsiToUtf8(pipe).c_str(), AnsiToUtf8(journal).c_str()); },
    };
    for (const auto& beside : besides) {
        DeleteFile(journal);
        ASSERT_EQ(beside(), 0);
        auto restore = std::async(std::launch::async, [&] { return RestoreDatabaseFile(*dm_->ADOConnection1, backup); });
        if (restore.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
            ADD_FAILURE() << "the restore waits on the journal";
            ::close(::open(AnsiToUtf8(journal).c_str(), O_WRONLY | O_NONBLOCK));
        }
        const RestoreResult result = restore.get();
        EXPECT_FALSE(result);
        EXPECT_EQ(result.reason, "所选备份旁边的“" + ExtractFileName(journal) +
                                     "”不是普通文件（而是文件夹、设备或管道等），无法确认备份是否完整。请选择另一个备份文件。");
        EXPECT_EQ(DatabaseBytes(), before);
        EXPECT_TRUE(dm_->ADOConnection1->Connected());
    }
}

// The restore builds its file in the database's folder. When that folder
// is gone and cannot be made again (its link leads to a folder deleted, a
// file took its name), the clerk is told so, not that the good backup he
// chose cannot be read.
TEST_F(DatabaseFile, ARestoreIntoADatabaseFolderThatCannotBeMadeSaysSo) {
    const AnsiString backup = Backup();
    const AnsiString folder = dir_.file("program/database");
    ASSERT_TRUE(ForceDirectories(dir_.file("program")));
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a link to a folder deleted", [&] { return ::symlink(dir_.file("deleted").c_str(), folder.c_str()) == 0; }},
        {"a file in its place", [&] { return WriteFileAtomically(folder, "不是文件夹"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFile(folder);
        ASSERT_TRUE(c.make());
        TADOConnection connection(nullptr);
        connection.SetConnectionString("Data Source=" + folder + "/database.mdb");
        const RestoreResult result = RestoreDatabaseFile(connection, backup);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.reason, "数据库文件夹“" + folder + "”不存在，也无法创建。请检查软件目录下的 database 文件夹。");
        EXPECT_FALSE(DirectoryExists(dir_.file("deleted"))) << "the link's folder was made";
    }
}

// Somebody who can log in and restore again: the administrator, or an
// operator granted 数据库恢复; the grants alone let nobody in.
TEST_F(DatabaseFile, ABackupRestoresWhenSomebodyCanLogInAndRestoreAgain) {
    const struct {
        const char* change;
        bool restores;
    } cases[] = {
        {"delete from 权限清单", true},
        {"delete from 操作员 where 操作员 = '0001'; "
         "insert into 权限清单([xuhao],[bianhao],[quanxianming]) values(2, '0002', '数据库恢复')",
         true},
        {"delete from 操作员; insert into 权限清单([xuhao],[bianhao],[quanxianming]) values(2, '0002', '数据库恢复')",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bool(RestoreDatabaseFile(*dm_->ADOConnection1, ChangedBackup("operators.bak", c.change))), c.restores)
            << c.change;
        if (!dm_->ADOConnection1->Connected()) dm_->ADOConnection1->Open();
    }
}

TEST_F(DatabaseFile, RestoreStopsWhenTheQuestionOrTheDialogIsCancelled) {
    const std::string before = DatabaseBytes();
    const AnsiString backup = Backup();
    bool chooserRan = false;
    Answer(IDCANCEL);
    RestoreDatabaseCommand(*dm_->ADOConnection1, [&] {
        chooserRan = true;
        return backup;
    });
    EXPECT_FALSE(chooserRan);
    ResetModalResponder();
    Answer(IDOK);
    RestoreDatabaseCommand(*dm_->ADOConnection1, [] { return AnsiString(); });
    EXPECT_EQ(ModalQuestions().size(), 1u) << "nothing after a cancelled dialog";
    EXPECT_EQ(DatabaseBytes(), before);
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(DatabaseFile, InitialisationEmptiesEveryTableAndLeavesTheAdministratorWithoutPassword) {
    InitialiseDatabase(*dm_->ADOall);
    for (const char* table : {"流水记录", "备用机库", "领用记录", "权限清单"}) EXPECT_EQ(Count(table), "0") << table;
    EXPECT_EQ(Scalar("select group_concat(操作员 || '/' || 姓名 || '/' || ifnull(密码, 'null')) from 操作员"),
              "0001/系统管理员/null");
    EXPECT_FALSE(dm_->ADOall->Active());
    EXPECT_FALSE(dm_->ADOConnection1->InTransaction());
}

TEST_F(DatabaseFile, AnInitialisationThatFailsPartWayChangesNothingAndSaysNoSuccess) {
    // The administrator's insert fails after every delete ran.
    Run("create trigger refuse before insert on 操作员 begin select raise(abort, 'disk is full'); end");
    Answer(IDOK);
    EXPECT_THROW(InitialiseDatabaseCommand(*dm_->ADOall), EDatabaseError) << "for the default error handler";
    ASSERT_EQ(ModalQuestions().size(), 1u) << "no 初始化成功！";
    EXPECT_FALSE(dm_->ADOConnection1->InTransaction());
    EXPECT_EQ(Count("操作员"), "2") << "nobody is locked out";
    for (const char* table : {"流水记录", "备用机库", "领用记录", "权限清单"}) EXPECT_EQ(Count(table), "1") << table;
}

}  // namespace
