// The database's lock file kept from the machine's other users: beside a
// symbolic-linked database's file, in a folder others may reach, whoever
// could open the lock file could hold the lock and keep the shop's own
// program from its database.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "app/databaselock.h"
#include "platform/rtl/streams.h"
#include "support/temp_dir.h"

namespace {

unsigned Mode(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 01000;
}

TEST(DatabaseLockTest, TheLockBesideALinkedDatabaseIsTheOwnersAloneUnderAnyUmask) {
    const struct {
        const char* what;
        bool leftOpen;  // a lock file an older run made open to everyone
    } cases[] = {{"made by this start", false}, {"left open by an older run", true}};
    for (const auto& c : cases) {
        TempDir dir;
        ASSERT_EQ(::mkdir(dir.file("shared").c_str(), 0755), 0);
        SaveBytesToFile(dir.file("shared/database.mdb"), "x");
        ASSERT_EQ(::mkdir(dir.file("database").c_str(), 0700), 0);
        ASSERT_EQ(::symlink(dir.file("shared/database.mdb").c_str(), dir.file("database/database.mdb").c_str()), 0);
        if (c.leftOpen) {
            SaveBytesToFile(dir.file("shared/database.mdb.lock"), "");
            ::chmod(dir.file("shared/database.mdb.lock").c_str(), 0666);
        }
        const mode_t umaskBefore = ::umask(0);
        const DatabaseLock lock = TakeDatabaseLock(dir.file("database/database.mdb"));
        ::umask(umaskBefore);
        EXPECT_EQ(lock, DatabaseLock::Held) << c.what;
        EXPECT_EQ(Mode(dir.file("shared/database.mdb.lock")), 0600u) << c.what;
        ReleaseDatabaseLock();
    }
}

}  // namespace
