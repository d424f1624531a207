// Backups of the file a connection serves: only committed rows, whatever
// became of the file's name, the target replaced whole, failures raised.
#include "platform/data/database_backup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "database_fixture.h"
#include "platform/data/database_errors.h"
#include "platform/data/sqlite_database.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/filereplacement.h"
#include "platform/rtl/fileutils.h"
#include "app/schema/create_database.h"
#include "support/address_space.h"
#include "support/damaged_database.h"
#include "support/other_connection.h"
#include "support/wal_program.h"

namespace {

AnsiString Orders(const AnsiString& databaseFile) {
    SqliteDatabase database;
    database.Open(databaseFile);
    AnsiString numbers;
    QueryResult result = database.Query("select 编号 from 流水记录 order by 编号");
    for (std::size_t row = 0; row < result.rows.RowCount(); ++row) numbers += result.rows.Row(row).at(0).bytes + " ";
    return numbers;
}

// Backs the database up into `backup` with `backUp` and answers the older
// backup's bytes; then 1999 orders are added, so the new backup is many
// pages longer than the older one and the older one's journal played into
// it cannot pass for either.
std::string OlderBackupThenMoreOrders(const AnsiString& file, const AnsiString& backup,
                                      const std::function<void()>& backUp) {
    backUp();
    std::string older;
    EXPECT_TRUE(ReadFileBytes(backup, older));
    OtherConnection(file).Execute(
        "with recursive n(i) as (select 2 union all select i + 1 from n where i < 2000) "
        "insert into 流水记录(编号) select printf('%010d', i) from n");
    return older;
}

}  // namespace

TEST_F(DatabaseTest, ABackupHoldsTheCommittedRowsAndNoneOfAnOpenTransaction) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    const AnsiString backup = dir_.file("2024-05-04.bak");
    ASSERT_TRUE(WriteFileAtomically(backup, "an older backup"));
    OtherConnection other(file_);
    other.Execute("begin; insert into 流水记录(编号) values ('0000000002')");
    connection_->Database().BackUp(backup);
    other.Execute("commit");
    EXPECT_EQ(Orders(backup), "0000000001 ");
    EXPECT_EQ(Orders(file_), "0000000001 0000000002 ");
}

// The connection's own transaction has written pages its commit has not
// vouched for: no copy is made of them.
TEST_F(DatabaseTest, ABackupInsideTheConnectionsOwnTransactionFailsAndLeavesTheTargetAlone) {
    const AnsiString backup = dir_.file("kept.bak");
    ASSERT_TRUE(WriteFileAtomically(backup, "an older backup"));
    connection_->BeginTrans();
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    EXPECT_THROW(connection_->Database().BackUp(backup), EDatabaseError);
    connection_->CommitTrans();
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(backup, bytes));
    EXPECT_TRUE(bytes == "an older backup") << "the target was replaced";
}

TEST_F(DatabaseTest, ABackupOfAFileThatIsNoLongerADatabaseFailsAndLeavesTheTargetAlone) {
    const AnsiString backup = dir_.file("kept.bak");
    ASSERT_TRUE(WriteFileAtomically(backup, "an older backup"));
    // Overwritten in place by something else, the file the connection has open.
    std::FILE* file = std::fopen(file_.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    const std::string text(8192, 'x');
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    EXPECT_THROW(connection_->Database().BackUp(backup), EDatabaseError);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(backup, bytes));
    EXPECT_TRUE(bytes == "an older backup") << "the target was replaced";
}

// The orders a program serves live in the file it has open, whatever became
// of the name it was opened by: deleted, moved away, or given to another
// database, or opened through a symbolic link pointed at another database
// since. Its backup, and the file's bytes as they lie (the copy of a
// damaged one), hold those orders, read back through the sqlite3 library;
// and the connection tells that its name leads elsewhere now, but for a
// symbolic link to the file itself.
TEST_F(DatabaseTest, ABackupHoldsTheServedFileWhateverBecameOfItsName) {
    const AnsiString other = dir_.file("other.mdb");
    {
        SqliteDatabase database;  // another shop's database, one order of its own
        ASSERT_TRUE(CopyFile(file_, other, false));
        database.Open(other);
        database.Execute("insert into 流水记录(编号) values ('0000000099')");
    }
    struct Case {
        const char* what;
        std::function<bool(const AnsiString& name)> change;
        bool moved;
        bool throughLink = false;  // the name a link to the file served
    };
    const Case cases[] = {
        {"deleted", [](const AnsiString& name) { return DeleteFile(name); }, true},
        {"moved away", [&](const AnsiString& name) { return RenameFile(name, dir_.file("moved.mdb")); }, true},
        {"replaced", [&](const AnsiString& name) { return CopyFile(other, name, false); }, true},
        {"moved, a link to it in its place",
         [&](const AnsiString& name) {
             const AnsiString moved = dir_.file("linked.mdb");
             return RenameFile(name, moved) && ::symlink(moved.c_str(), name.c_str()) == 0;
         },
         false},
        {"a link, pointed at another database",
         [&](const AnsiString& name) {
             const AnsiString another = dir_.file("another.mdb");
             return CopyFile(other, another, false) && DeleteFile(name) && ::symlink(another.c_str(), name.c_str()) == 0;
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection_->Close();
        DeleteFile(file_);
        serviora::CreateApplicationDatabase(AnsiToUtf8(file_));
        if (c.throughLink) {
            const AnsiString served = dir_.file("served.mdb");
            ASSERT_TRUE(RenameFile(file_, served));
            ASSERT_EQ(::symlink(served.c_str(), file_.c_str()), 0);
        }
        connection_->Open();
        InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
        InsertOrder("0000000002", "A", "B", "C", "2024-05-02");
        EXPECT_FALSE(connection_->Database().HasMoved());
        ASSERT_TRUE(c.change(file_));
        EXPECT_EQ(connection_->Database().HasMoved(), c.moved);
        const AnsiString backup = dir_.file(AnsiString(c.what) + ".bak");
        connection_->Database().BackUp(backup);
        const AnsiString copy = dir_.file(AnsiString(c.what) + ".copy");
        ASSERT_TRUE(WritePrivateFileAtomically(
            copy, [&](const ByteSink& sink) { return connection_->Database().ReadFile(sink); }));
        for (const AnsiString& written : {backup, copy}) {
            OtherConnection reading(written);
            EXPECT_EQ(reading.Rows("select group_concat(编号, ' ') from (select 编号 from 流水记录 order by 编号)")
                          .at(0)
                          .at(0),
                      "0000000001 0000000002")
                << written;
            EXPECT_EQ(reading.Rows("pragma integrity_check").at(0).at(0), "ok") << written;
        }
    }
}

// Damage that leaves the connection reading on: inside an index page (the
// header and the tables still read), then the whole file cut to nothing in
// place (a failed copy over it, a failing disk), which reads as an empty
// database. Only the check tells either from a sound one: the backup fails
// as damaged and the good one stays; a statement that meets the emptied
// file calls it damage, never a missing table.
TEST_F(DatabaseTest, ABackupOfADatabaseDamagedUnderTheConnectionKeepsTheGoodBackup) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    const AnsiString backup = dir_.file("today.bak");
    connection_->Database().BackUp(backup);
    std::string good;
    ASSERT_TRUE(ReadFileBytes(backup, good));
    const struct {
        const char* what;
        std::function<void()> damage;
    } damages[] = {
        {"inside an index page",
         [&] {
             DamageRootPageInPlace(file_, "流水记录_接待日期");
             ASSERT_EQ(Orders(file_), "0000000001 ") << "the table still reads";
         }},
        {"cut to nothing", [&] { ASSERT_EQ(truncate(file_.c_str(), 0), 0); }},
    };
    for (const auto& damaged : damages) {
        SCOPED_TRACE(damaged.what);
        damaged.damage();
        EXPECT_THROW(connection_->Database().BackUp(backup), EDatabaseDamaged);
        std::string kept;
        ASSERT_TRUE(ReadFileBytes(backup, kept));
        EXPECT_TRUE(kept == good) << "the good backup was replaced";
    }
    EXPECT_THROW(connection_->Database().Query("select 编号 from 流水记录"), EDatabaseDamaged);
    EXPECT_THROW(InsertOrder("0000000002", "A", "B", "C", "2024-05-01"), EDatabaseDamaged);
}

// A backup is the shop's data wherever the clerk writes it: its owner's
// alone, whatever the umask, also over an older file others could read.
TEST_F(DatabaseTest, ABackupIsItsOwnersAloneWhereverItIsWritten) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    ASSERT_TRUE(ForceDirectories(dir_.file("elsewhere")));
    const AnsiString fresh = dir_.file("elsewhere/2024-05-04.bak"), older = dir_.file("elsewhere/older.bak");
    ASSERT_TRUE(WriteFileAtomically(older, "an older backup"));
    ASSERT_EQ(chmod(older.c_str(), 0666), 0);
    const mode_t umaskBefore = umask(0);
    connection_->Database().BackUp(fresh);
    connection_->Database().BackUp(older);
    umask(umaskBefore);
    for (const AnsiString& backup : {fresh, older}) {
        struct stat st {};
        ASSERT_EQ(stat(backup.c_str(), &st), 0) << backup;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << backup;
        EXPECT_EQ(Orders(backup), "0000000001 ") << backup;
    }
}

// The pages stream from the database into the backup: a database larger
// than the memory left backs up all the same.
TEST_F(DatabaseTest, ABackupOfALargeDatabaseHoldsNoCopyOfItInMemory) {
    if (kShadowAddressSpaceReserved) GTEST_SKIP() << "the address space says nothing under AddressSanitizer";
    connection_->Close();
    {
        OtherConnection filling(file_);
        filling.Execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 12000) "
                        "insert into 流水记录(编号, 接待备注) select printf('%010d', i), randomblob(4000) from n");
    }
    const AnsiString backup = dir_.file("large.bak");
    EXPECT_EXIT(
        {
            SqliteDatabase database;
            database.Open(file_);
            // About 50 MB of pages, and less than that to spare.
            CapAddressSpace(32L << 20);
            try {
                database.BackUp(backup);
            } catch (const Exception&) {
                std::_Exit(1);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    OtherConnection reading(backup);
    EXPECT_EQ(reading.Rows("select count(*) from 流水记录").at(0).at(0), "12000");
    EXPECT_EQ(reading.Rows("pragma integrity_check").at(0).at(0), "ok");
}

// Another program (Python's sqlite3) puts the database into write-ahead
// logging while the program runs, commits orders of its own and stays
// open: every committed order, its own and the program's after the
// switch, lies in the log. The backup holds them all, as Python's sqlite3
// counts them, and is a database of the rollback journal, which needs no
// log beside it. A program that keeps reading in the log meanwhile keeps
// the commits there: the backup is refused as such, the older one kept.
TEST_F(DatabaseTest, ABackupHoldsTheOrdersAnotherProgramLeftInTheWriteAheadLog) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    InsertOrder("0000000002", "A", "B", "C", "2024-05-01");
    const AnsiString backup = dir_.file("2026-12-16.bak");
    {
        WalProgram viewer(file_, dir_.file("viewer.py"), 100, 3);
        InsertOrder("0000000003", "A", "B", "C", "2024-05-02");
        ASSERT_TRUE(FileExists(file_ + "-wal"));
        connection_->Database().BackUp(backup);
        std::string head;
        ASSERT_TRUE(ReadFileBytes(backup, head));
        ASSERT_GE(head.size(), 20u);
        EXPECT_EQ(head[18], 1) << "a backup that needs a log beside it";
        EXPECT_EQ(head[19], 1);
        EXPECT_EQ(PythonReads(backup, dir_.file("count.py")), "6 ok");
        EXPECT_FALSE(FileExists(backup + "-wal"));
    }
    std::string good;
    ASSERT_TRUE(ReadFileBytes(backup, good));
    connection_->Close();
    SetDatabaseBusyTimeoutForTesting(200);
    connection_->Open();
    {
        WalProgram reader(file_, dir_.file("reader.py"), 200, 1, WalProgram::Reading);
        EXPECT_THROW(connection_->Database().BackUp(backup), EDatabaseLocked);
        std::string kept;
        ASSERT_TRUE(ReadFileBytes(backup, kept));
        EXPECT_TRUE(kept == good) << "the older backup was replaced";
    }
    SetDatabaseBusyTimeoutForTesting(5000);
    connection_->Database().BackUp(backup);
    EXPECT_EQ(PythonReads(backup, dir_.file("count.py")), "7 ok");
}

// Another program switches the database to write-ahead logging and
// commits while the program only waits (the clerk at the exit): the
// program's connection has not read since, so it knows nothing of the
// log. Whether that program stays open idle or has crashed, leaving its
// log behind, the backup holds its orders, as Python's sqlite3 counts them.
TEST_F(DatabaseTest, ABackupHoldsTheOrdersOfALogBegunSinceTheProgramLastRead) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    for (const bool crashed : {false, true}) {
        SCOPED_TRACE(crashed ? "crashed" : "open");
        connection_->Close();
        connection_->Open();
        const AnsiString backup = dir_.file(crashed ? "crashed.bak" : "open.bak");
        WalProgram viewer(file_, dir_.file("viewer.py"), crashed ? 200 : 100, 3);
        if (crashed) viewer.Kill();
        ASSERT_TRUE(FileExists(file_ + "-wal"));
        ASSERT_NO_THROW(connection_->Database().BackUp(backup));
        EXPECT_EQ(PythonReads(backup, dir_.file("count.py")), crashed ? "7 ok" : "4 ok");
    }
}

// A backup written where the file it replaces left its log behind (a
// viewer opened an older backup under write-ahead logging, changed it and
// crashed): every reader, Python's sqlite3 as the program's restore, would
// play that log into the new backup and read the older one's changes, or
// a damaged file. The backup holds the database's orders alone, and while
// the viewer still has the older one open it is not written there at all.
TEST_F(DatabaseTest, ABackupIsReadWithoutTheLogOfTheFileItReplaced) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    const AnsiString backup = dir_.file("周备份.bak");
    connection_->Database().BackUp(backup);
    InsertOrder("0000000002", "A", "B", "C", "2024-05-02");
    {
        WalProgram viewer(backup, dir_.file("viewer.py"), 100, 3);
        std::string older;
        ASSERT_TRUE(ReadFileBytes(backup, older));
        try {
            connection_->Database().BackUp(backup);
            ADD_FAILURE() << "written beside the log of a program that has the file open";
        } catch (const EBackupNotWritten& e) {
            EXPECT_EQ(e.Error(), ETXTBSY);
        }
        std::string kept;
        ASSERT_TRUE(ReadFileBytes(backup, kept));
        EXPECT_TRUE(kept == older) << "the older backup was replaced";
        viewer.Kill();
    }
    ASSERT_TRUE(FileExists(backup + "-wal"));
    connection_->Database().BackUp(backup);
    EXPECT_EQ(PythonReads(backup, dir_.file("count.py")), "2 ok");
}

// A backup while another program holds the database in a write fails as
// the database being held, which the clerk is told as a save is told, not
// as a read that failed.
TEST_F(DatabaseTest, ABackupWhileAnotherProgramWritesFailsAsTheDatabaseHeld) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    connection_->Close();
    SetDatabaseBusyTimeoutForTesting(200);
    connection_->Open();
    OtherConnection writer(file_);
    writer.Execute("begin exclusive");
    EXPECT_THROW(connection_->Database().BackUp(dir_.file("忙时.bak")), EDatabaseLocked);
    writer.Execute("rollback");
    SetDatabaseBusyTimeoutForTesting(5000);
    EXPECT_FALSE(FileExists(dir_.file("忙时.bak")));
}

static int stepsToKill = 0;

// Runs `backUp` in a child killed before landing step 1, 2, ... until a run
// finishes; `layOlder` lays the older backup before each run and `judge`
// reads what stands after it.
static void KilledAtEachStep(const std::function<void()>& layOlder, const std::function<void()>& backUp,
                             const std::function<void(bool finished)>& judge) {
    bool finished = false;
    for (int step = 1; !finished && step < 40; ++step) {
        SCOPED_TRACE("killed before landing step " + std::to_string(step));
        layOlder();
        if (::testing::Test::HasFatalFailure()) return;
        stepsToKill = step;
        const pid_t child = fork();
        if (child == 0) {
            SetLandingStepHook([] {
                if (--stepsToKill == 0) ::raise(SIGKILL);
            });
            try {
                backUp();
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        finished = WIFEXITED(status);
        if (finished) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        judge(finished);
    }
    EXPECT_TRUE(finished) << "the backup never finished";
}

// A backup written over an older one beside which a crashed viewer left its
// log, killed at any step of its landing: what stands under the name is
// the older backup or the new one, each whole with every order it holds,
// as Python's sqlite3 reads it, never the new file beside the old log.
TEST_F(DatabaseTest, ABackupKilledAtAnyStepLeavesTheOlderOrTheNewOneWhole) {
    const AnsiString backup = dir_.file("日备份.bak"), script = dir_.file("count.py");
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    const std::string older =
        OlderBackupThenMoreOrders(file_, backup, [&] { connection_->Database().BackUp(backup); });
    KilledAtEachStep(
        [&] {
            // The older backup: one order of the program's and the log of a
            // viewer that added three and crashed.
            DeleteFile(backup + "-wal");
            DeleteFile(backup + "-shm");
            ASSERT_TRUE(WriteFileAtomically(backup, older));
            {
                WalProgram viewer(backup, dir_.file("viewer.py"), 100, 3);
                viewer.Kill();
            }
            ASSERT_TRUE(FileExists(backup + "-wal"));
        },
        [&] { connection_->Database().BackUp(backup); },
        [&](bool finished) {
            const std::string read = PythonReads(backup, script);
            if (finished) {
                EXPECT_EQ(read, "2000 ok");
            } else {
                EXPECT_TRUE(read == "4 ok" || read == "1 ok" || read == "2000 ok") << read;
            }
        });
}

// The same over an older backup beside which a viewer that crashed inside
// a write left its rollback journal hot, the write's pages already in the
// older file: what stands after a kill at any step is exactly the older
// backup's committed content or the new one's, as Python's sqlite3 reads
// it, never the viewer's uncommitted orders or table.
TEST_F(DatabaseTest, ABackupKilledAtAnyStepLeavesNoneOfAViewersUncommittedWrite) {
    const AnsiString backup = dir_.file("月备份.bak"), script = dir_.file("content.py");
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    const std::string older =
        OlderBackupThenMoreOrders(file_, backup, [&] { connection_->Database().BackUp(backup); });
    const std::string olderContent = PythonReads(backup, script, PythonRead::Content),
                      newContent = PythonReads(file_, script, PythonRead::Content);
    ASSERT_NE(olderContent, newContent);
    KilledAtEachStep(
        [&] {
            DeleteFile(backup + "-journal");
            ASSERT_TRUE(WriteFileAtomically(backup, older));
            {
                WalProgram viewer(backup, dir_.file("viewer.py"), 100, 2000, WalProgram::WritingUncommitted);
                viewer.Kill();
            }
            ASSERT_TRUE(FileExists(backup + "-journal"));
            std::string written;
            ASSERT_TRUE(ReadFileBytes(backup, written));
            ASSERT_TRUE(written != older) << "none of the viewer's pages reached the older backup";
        },
        [&] { connection_->Database().BackUp(backup); },
        [&](bool finished) {
            const std::string read = PythonReads(backup, script, PythonRead::Content);
            if (finished) {
                EXPECT_EQ(read, newContent);
            } else {
                EXPECT_TRUE(read == olderContent || read == newContent) << read;
            }
        });
}

// A backup goes into a plain file only: a pipe, a device or a folder, also
// through a symbolic link, is refused unopened (a pipe's reader could
// never stop the program nor hold it), and nothing is written there. Nor
// is it ever written over the database it copies, by its name, through a
// link or a second name, or over a journal of it.
TEST_F(DatabaseTest, ABackupIsWrittenOnlyIntoAPlainFile) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    const AnsiString pipe = dir_.file("pipe.bak"), folder = dir_.file("folder.bak");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(ForceDirectories(folder));
    const struct {
        AnsiString target, linkTo;
        int error;
    } cases[] = {
        {pipe, "", EINVAL},
        {dir_.file("null.bak"), "/dev/null", EINVAL},
        {dir_.file("to-pipe.bak"), pipe, EINVAL},
        {folder, "", EISDIR},
        {dir_.file("to-folder.bak"), folder, EISDIR},
        {file_, "", EBUSY},
        {dir_.file("to-live.bak"), file_, EBUSY},
        {dir_.file("to-journal.bak"), file_ + "-journal", EBUSY},
        {file_ + "-wal", "", EBUSY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        if (!c.linkTo.empty()) {
            ASSERT_EQ(::symlink(c.linkTo.c_str(), c.target.c_str()), 0);
        }
        try {
            connection_->Database().BackUp(c.target);
            ADD_FAILURE() << "written";
        } catch (const EBackupNotWritten& e) {
            EXPECT_EQ(e.Error(), c.error);
        }
    }
    const AnsiString secondName = dir_.file("second-name.bak");
    ASSERT_EQ(::link(file_.c_str(), secondName.c_str()), 0);
    try {
        connection_->Database().BackUp(secondName);
        ADD_FAILURE() << "written over the database's second name";
    } catch (const EBackupNotWritten& e) {
        EXPECT_EQ(e.Error(), EBUSY);
    }
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(::lstat(dir_.file("null.bak").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
    EXPECT_EQ(Orders(file_), "0000000001 ") << "the database is whole";
    EXPECT_FALSE(FileExists(file_ + "-journal"));
    EXPECT_FALSE(FileExists(file_ + "-wal"));
}

// A folder bearing the name of a journal beside the backup (the older
// backup's or the new one's) makes every reader fail to open the backup,
// Python's sqlite3 as the program's restore: no backup is made there, none
// is told as made, and the folder and the older backup stay as they were.
TEST_F(DatabaseTest, NoBackupIsMadeBesideAFolderBearingItsJournalsName) {
    InsertOrder("0000000001", "A", "B", "C", "2024-05-01");
    const AnsiString older = dir_.file("older.bak");
    connection_->Database().BackUp(older);
    std::string olderBytes;
    ASSERT_TRUE(ReadFileBytes(older, olderBytes));
    InsertOrder("0000000002", "A", "B", "C", "2024-05-01");
    for (const char* suffix : {"-journal", "-wal"}) {
        for (const AnsiString& backup : {older, dir_.file(AnsiString("new") + suffix + ".bak")}) {
            SCOPED_TRACE(backup + suffix);
            const AnsiString folder = backup + suffix;
            ASSERT_TRUE(ForceDirectories(folder));
            try {
                connection_->Database().BackUp(backup);
                ADD_FAILURE() << "told as made; Python's sqlite3 reads: " << PythonReads(backup, dir_.file("count.py"));
            } catch (const EBackupNotWritten& e) {
                EXPECT_EQ(e.Error(), EISDIR);
            }
            EXPECT_TRUE(DirectoryExists(folder));
            ASSERT_TRUE(RemoveDir(folder));
            std::string bytes;
            if (backup == older) {
                ASSERT_TRUE(ReadFileBytes(older, bytes));
                EXPECT_TRUE(bytes == olderBytes) << "the older backup kept";
            } else {
                EXPECT_FALSE(FileExists(backup));
            }
        }
    }
}
