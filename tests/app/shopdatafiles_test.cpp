// The shop's files kept from the machine's other users: the database, its
// folder, the backups and the settings are the owner's alone after a start
// (tightened where an older copy left them open), after a backup and after
// a restore; and a start removes what a killed run left behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "app/databasefile.h"
#include "app_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/ui/dialogs.h"
#include "app/schema/create_database.h"

namespace {

class ShopDataFilesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The user's usual umask; the program must not rely on it.
        savedMask_ = ::umask(022);
    }
    void TearDown() override {
        AppTest::TearDown();
        ::umask(savedMask_);
    }

    unsigned Mode(const std::string& name) const {
        struct stat st {};
        return ::stat(dir_.file(name).c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 01000;
    }
    void Write(const std::string& name, unsigned mode) {
        ASSERT_TRUE(CopyFile(dir_.file("database/database.mdb"), dir_.file(name), false)) << name;
        ::chmod(dir_.file(name).c_str(), mode);
    }

    mode_t savedMask_ = 022;
};

TEST_F(ShopDataFilesTest, ANewDatabaseAndItsFolderAreTheOwnersAlone) {
    serviora::CreateApplicationDatabase(AnsiToUtf8(dir_.file("fresh/database.mdb")));
    EXPECT_EQ(Mode("fresh"), 0700u);
    EXPECT_EQ(Mode("fresh/database.mdb"), 0600u);
}

TEST_F(ShopDataFilesTest, AStartTightensTheFilesAndBackupsAndRestoresStayPrivate) {
    // What an older build or a copy by hand left open to others.
    WriteSettings("[程序参数]\r\n店铺名称=恒通手机维修\r\n提醒=0\r\n");
    Write("backup/2026-12-01.bak", 0644);
    for (const char* name : {"database", "backup"}) ::chmod(dir_.file(name).c_str(), 0755);
    for (const char* name : {"database/database.mdb", "myini.ini"}) ::chmod(dir_.file(name).c_str(), 0644);
    // What a killed restore and killed saves left behind.
    const char* leftovers[] = {"database/database.mdb.restoring", "database/database.mdb.tmp4242-0",
                               "backup/2026-12-01.bak.tmp4242-1", "myini.ini.tmp4242-2"};
    for (const char* name : leftovers) Write(name, 0644);

    StartMainWindow();
    const struct {
        const char* name;
        unsigned mode;
    } modes[] = {{"database", 0700},           {"database/database.mdb", 0600}, {"backup", 0700},
                 {"backup/2026-12-01.bak", 0600}, {"myini.ini", 0600}};
    for (const auto& m : modes) EXPECT_EQ(Mode(m.name), m.mode) << "after the start: " << m.name;
    for (const char* name : leftovers) EXPECT_FALSE(FileExists(dir_.file(name))) << name;
    EXPECT_TRUE(FileExists(dir_.file("backup/2026-12-01.bak"))) << "a backup is no leftover";

    PushModalAnswer({1, dir_.file("backup/manual")});
    PushModalAnswer({IDOK, ""});
    main_->N3->Click();
    EXPECT_EQ(Mode("backup/manual.bak"), 0600u) << "a manual backup";

    ::chmod(dir_.file("backup/2026-12-01.bak").c_str(), 0644);  // a backup brought from elsewhere
    ASSERT_TRUE(RestoreDatabaseFile(*dm_->ADOConnection1, dir_.file("backup/2026-12-01.bak")));
    EXPECT_EQ(Mode("database/database.mdb"), 0600u) << "after a restore";
}

// A symbolic link in the database or backup folder that the program did
// not make (planted by whoever may write there, or the owner's own) leads
// to a file that is none of the shop's: a start leaves it as it was.
TEST_F(ShopDataFilesTest, AStartLeavesAloneWhatALinkInTheShopsFoldersLeadsTo) {
    const struct {
        const char* link;
        const char* target;
    } links[] = {{"database/database.mdb.lock", "lock-target"},
                 {"database/notes.txt", "notes-target"},
                 {"backup/letters.txt", "letters-target"}};
    for (const auto& l : links) {
        SaveBytesToFile(dir_.file(l.target), "the owner's own");
        ::chmod(dir_.file(l.target).c_str(), 0644);
        ASSERT_EQ(::symlink(dir_.file(l.target).c_str(), dir_.file(l.link).c_str()), 0) << l.link;
    }
    StartMainWindow();
    for (const auto& l : links) {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(dir_.file(l.target), bytes) && bytes == "the owner's own") << l.link;
        EXPECT_EQ(Mode(l.target), 0644u) << l.link;
    }
}

// The shop's data stays private without a process-wide umask: a settings
// file made at the start is the owner's alone, and so is a backup the clerk
// saves in another folder (a shared one, a USB stick), since it holds the
// whole database, even under umask 000; an export gets the user's umask,
// as any file saved for someone else does.
TEST_F(ShopDataFilesTest, ABackupSavedElsewhereIsTheOwnersAloneAndAnExportGetsTheUsersUmask) {
    DeleteFile(dir_.file("myini.ini"));
    StartMainWindow();
    EXPECT_EQ(Mode("myini.ini"), 0600u) << "made at the start";
    ASSERT_TRUE(ForceDirectories(dir_.file("shared")));
    PushModalAnswer({1, dir_.file("shared/weekend")});
    PushModalAnswer({IDOK, ""});
    const mode_t umaskBefore = umask(0);
    main_->N3->Click();
    umask(umaskBefore);
    EXPECT_EQ(Mode("shared/weekend.bak"), 0600u) << "the whole database, for anyone to read";
    EXPECT_EQ(Mode("shared"), 0755u);
    SaveBytesToFile(dir_.file("shared/list.xls"), "x");
    EXPECT_EQ(Mode("shared/list.xls"), 0644u) << "an export";
}

// A restore builds its copy of the backup beside the database: a run killed
// while it writes that copy (here by the file size limit) leaves the whole
// backup's rows so far in it, which no other user may read, even under
// umask 000.
TEST_F(ShopDataFilesTest, ARestoresCopyCutShortByAKilledRunIsTheOwnersAlone) {
    const std::string backup = AnsiToUtf8(dir_.file("database/database.mdb"));
    const std::string staged = AnsiToUtf8(dir_.file("database/database.mdb.restoring"));
    const pid_t child = fork();
    if (child == 0) {
        // The program lives on past a write over the limit; the run killed
        // here is one that does not.
        signal(SIGXFSZ, SIG_DFL);
        umask(0);
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        serviora::CopyApplicationDatabase(backup, staged);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not cut short";
    EXPECT_EQ(Mode("database/database.mdb.restoring"), 0600u);
}

}  // namespace
