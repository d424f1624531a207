// File handles with sharing among the program's own handles, file dates
// and attributes, relative paths, searching, disks and folders.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "support/temp_dir.h"

namespace {

TEST(FileHandles, ReadWriteSeekAndSharing) {
    TempDir dir;
    // The file name holds a non-ASCII character, so the path must pass through unchanged.
    const AnsiString name = dir.file("单.txt");
    const Integer created = FileCreate(name);
    ASSERT_GE(created, 0);
    // A handle from FileCreate shares with none, so even a deny-none read of the same file is
    // refused.
    EXPECT_EQ(FileOpen(name, fmOpenRead | fmShareDenyNone), -1) << "FileCreate shares with none";
    EXPECT_EQ(FileWrite(created, "abcdef", 6), 6);
    // Origin 0 seeks from the start. Reading 8 bytes from position 2 of "abcdef" returns 4, and
    // the zeroed buffer ends "cdef" after them.
    EXPECT_EQ(FileSeek(created, 2, 0), 2);
    char buffer[8] = {};
    EXPECT_EQ(FileRead(created, buffer, 8), 4);
    EXPECT_STREQ(buffer, "cdef");
    FileClose(created);
    EXPECT_EQ(FileRead(created, buffer, 1), -1) << "a closed handle is no longer ours";

    // A deny-write reader refuses a new writer but admits another reader. Origin 2 seeks from the
    // end, giving the size 6.
    const Integer reader = FileOpen(name, fmOpenRead | fmShareDenyWrite);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(FileOpen(name, fmOpenWrite | fmShareDenyNone), -1);
    const Integer second = FileOpen(name, fmOpenRead | fmShareDenyNone);
    EXPECT_GE(second, 0);
    EXPECT_EQ(FileSeek(reader, 0, 2), 6);
    FileClose(second);
    FileClose(reader);
    // Once both readers are closed, an exclusive read-write handle is granted.
    const Integer writer = FileOpen(name, fmOpenReadWrite | fmShareExclusive);
    EXPECT_GE(writer, 0);
    FileClose(writer);
    EXPECT_EQ(FileOpen(dir.file("missing"), fmOpenRead), -1);
}

// Another process's handles, as flock(1) takes them: an exclusive handle of
// ours keeps every other process's handle out, and theirs keeps ours out,
// without a refused FileCreate emptying the file.
TEST(FileHandles, AnExclusiveHandleKeepsOtherProcessesOut) {
    TempDir dir;
    const AnsiString name = dir.file("held.lock");
    // With --nonblock, flock(1) fails at once instead of waiting, so its exit status tells whether
    // the lock was free.
    const std::string shell = "flock --nonblock --shared '" + std::string(name.c_str()) + "' true";
    const std::string shellExclusive = "flock --nonblock --exclusive '" + std::string(name.c_str()) + "' true";
    // The exit code is returned when the shell exited normally, and -1 otherwise.
    const auto exitStatus = [](const std::string& command) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const Integer ours = FileCreate(name);
    ASSERT_GE(ours, 0);
    EXPECT_NE(exitStatus(shell), 0) << "another process read a file we keep to ourselves";
    FileClose(ours);
    EXPECT_EQ(exitStatus(shell), 0) << "the file is free once closed";

    // A deny-none reader of ours blocks an exclusive lock elsewhere but lets other shared locks
    // through.
    const Integer shared = FileOpen(name, fmOpenRead | fmShareDenyNone);
    ASSERT_GE(shared, 0);
    EXPECT_NE(exitStatus(shellExclusive), 0) << "another process took a file we read";
    EXPECT_EQ(exitStatus(shell), 0) << "shared handles share";
    FileClose(shared);

    // The file gets known contents, so a refused FileCreate that emptied it would show.
    ASSERT_TRUE(WriteFileAtomically(name, "kept"));
    // flock(1) holds the lock while its cat runs, which ends when its input
    // closes.
    FILE* holder = popen(("flock --exclusive '" + std::string(name.c_str()) + "' cat").c_str(), "w");
    ASSERT_TRUE(holder);
    // This waits up to 200 times 10 ms for the holder's lock to take effect, seen when a shared
    // flock starts failing.
    for (int i = 0; i < 200 && exitStatus(shell) == 0; ++i) usleep(10000);
    // The error is cleared first, so an earlier code cannot pass the check.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(FileCreate(name), -1) << "we took a file another process keeps to itself";
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(FileOpen(name, fmOpenRead | fmShareDenyNone), -1);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(name, bytes));
    EXPECT_EQ(bytes, "kept") << "a refused FileCreate emptied the file";
    // Closing the pipe ends cat's input, so flock(1) exits and lets the lock go.
    pclose(holder);
}

// A locked range belongs to the handle that took it: every other handle,
// of this process or another, read-only or not, is refused it until that
// handle closes, and closing some other handle of the file (as any open
// and close of it does) leaves it held.
TEST(FileHandles, ALockedRangeIsItsHandlesAlone) {
    TempDir dir;
    const AnsiString name = dir.file("database.mdb");
    ASSERT_TRUE(WriteFileAtomically(name, "data"));
    const auto lockByte = [](Integer handle) { return LockFile(handle, 0, 0x40000000, 1, 0); };
    // Whether a process of its own could take the range through a handle
    // opened with `mode`.
    const auto anotherProcessTakes = [&](Cardinal mode) {
        const pid_t child = fork();
        if (child == 0) {
            const Integer handle = FileOpen(name, mode);
            // std::_Exit ends the forked copy of the test program without atexit handlers or
            // static destructors.
            std::_Exit(handle >= 0 && lockByte(handle) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    for (const Cardinal holderMode : {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareDenyNone}) {
        SCOPED_TRACE(holderMode);
        const Integer holder = FileOpen(name, holderMode);
        ASSERT_GE(holder, 0);
        ASSERT_TRUE(lockByte(holder));
        // Opening and closing another handle of the file must leave the holder's lock in place.
        const Integer passing = FileOpen(name, fmOpenRead | fmShareDenyNone);
        ASSERT_GE(passing, 0);
        FileClose(passing);
        for (const Cardinal mode : {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareDenyNone}) {
            const Integer other = FileOpen(name, mode);
            ASSERT_GE(other, 0);
            SetLastError(ERROR_SUCCESS);
            EXPECT_FALSE(lockByte(other)) << "another handle of this process took the range";
            EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
            EXPECT_TRUE(LockFile(other, 0, 0, 1, 0)) << "a range nobody holds";
            FileClose(other);
            // The child opens its own handle in the same mode, and the lock must keep it out as
            // well.
            EXPECT_FALSE(anotherProcessTakes(mode)) << "another process took the range";
        }
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(name, bytes));
        EXPECT_EQ(bytes, "data") << "the locked file reads as before";
        FileClose(holder);
        // Only closing the handle that took the range frees it for another process.
        EXPECT_TRUE(anotherProcessTakes(fmOpenRead | fmShareDenyNone)) << "the range is free once its handle closed";
    }
}

TEST(FileHandles, DatesAndAttributesRoundTrip) {
    TempDir dir;
    const AnsiString name = dir.file("a.txt");
    FileClose(FileCreate(name));
    // The file date round-trips to the same second, and FileSetDate returns 0 on success both by
    // name and by handle.
    const Integer age = DateTimeToFileDate(EncodeDate(2004, 3, 15) + EncodeTime(10, 20, 30, 0));
    EXPECT_EQ(FileDateToDateTime(age), EncodeDate(2004, 3, 15) + EncodeTime(10, 20, 30, 0));
    EXPECT_EQ(FileSetDate(name, age), 0);
    EXPECT_EQ(FileAge(name), age);
    const Integer handle = FileOpen(name, fmOpenReadWrite);
    EXPECT_EQ(FileGetDate(handle), age);
    EXPECT_EQ(FileSetDate(handle, age + 2), 0);
    FileClose(handle);
    EXPECT_EQ(FileAge(name), age + 2);
    // The date 1970-01-01 maps to file date 0.
    EXPECT_EQ(DateTimeToFileDate(EncodeDate(1970, 1, 1)), 0);

    EXPECT_EQ(FileGetAttr(name), faArchive);
    EXPECT_EQ(FileSetAttr(name, faReadOnly), 0);
    // The read-only bit is expected only when the process is not root, with effective user 0.
    EXPECT_EQ(FileGetAttr(name) & faReadOnly, geteuid() == 0 ? 0 : faReadOnly);
    EXPECT_EQ(FileSetAttr(name, 0), 0);
    FileClose(FileCreate(dir.file(".hidden")));
    // A name starting with a dot adds faHidden to faArchive. A folder reads as faDirectory, and a
    // missing file gives -1.
    EXPECT_EQ(FileGetAttr(dir.file(".hidden")), faArchive | faHidden);
    EXPECT_EQ(FileGetAttr(dir.path()), faDirectory);
    EXPECT_EQ(FileGetAttr(dir.file("none")), -1);
}

TEST(FileHandles, PathsDisksAndFolders) {
    // Paths here have no drive, and "." and ".." are folded into the path.
    EXPECT_EQ(ExtractFileDrive("/home/a.txt"), "");
    EXPECT_EQ(ExpandUNCFileName("/a/./b/../c"), "/a/c");
    // The result is relative to the folder of the base file given as the second argument.
    EXPECT_EQ(ExtractRelativePath("/data/reports/a.pas", "/data/forms/b.dfm"), "../forms/b.dfm");
    EXPECT_EQ(ExtractRelativePath("/data/a.pas", "/data/b.dfm"), "b.dfm");

    TempDir dir;
    const AnsiString sub = dir.file("sub");
    EXPECT_TRUE(CreateDir(sub));
    // A second CreateDir on an existing folder returns false.
    EXPECT_FALSE(CreateDir(sub));
    FileClose(FileCreate(sub + "/found.txt"));
    // FileSearch tries each ';'-separated folder in turn, passes over one that does not exist and
    // returns the expanded path it found.
    EXPECT_EQ(FileSearch("found.txt", dir.file("nothing") + ";" + sub), ExpandFileName(sub + "/found.txt"));
    EXPECT_EQ(FileSearch("lost.txt", sub), "");
    // RemoveDir fails while the folder still holds a file.
    EXPECT_FALSE(RemoveDir(sub));
    DeleteFile(sub + "/found.txt");
    EXPECT_TRUE(RemoveDir(sub));

    // The previous folder is saved and restored, so the change of current directory does not reach
    // later tests.
    const AnsiString previous = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir.path()));
    EXPECT_EQ(IncludeTrailingPathDelimiter(GetCurrentDir()), dir.path());
    // Drive 0 is the disk of the current directory. The other drive numbers tried give -1.
    EXPECT_GT(DiskSize(0), 0);
    EXPECT_GE(DiskSize(0), DiskFree(0));
    EXPECT_EQ(DiskFree(3), -1);
    EXPECT_EQ(DiskSize(1), -1);
    EXPECT_TRUE(SetCurrentDir(previous));
    EXPECT_FALSE(SetCurrentDir(dir.file("none")));
}

}  // namespace
