/*
 * Exercises the file helpers against the real file system inside a TempDir. Names written in the
 * platform style, with backslashes and ANSI text, must reach the OS as UTF-8 paths with slashes.
 * Copies and renames answer with booleans, and atomic writes leave no temporary file behind.
 * FileAge and FindFirst/FindNext report packed local dates, attributes and listings, which the
 * Contents and Search helpers read back for comparison.
 */
#include "platform/rtl/fileutils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/streams.h"
#include "support/temp_dir.h"

namespace {

// A failed read is recorded as a non-fatal failure naming the file, and the empty string comes
// back so the caller's comparison fails too.
AnsiString Contents(const AnsiString& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(name, bytes)) << name;
    return bytes;
}

TEST(Files, ProgramFolderIsTheExecutablesFolder) {
    const AnsiString exe = ProgramFileName();
    EXPECT_TRUE(FileExists(exe));
    EXPECT_EQ(ExtractFileName(exe), "platform_rtl_tests");
    EXPECT_EQ(ProgramFolder(), ExtractFilePath(exe));
    EXPECT_EQ(ProgramFolder().back(), '/');
}

TEST(Files, PlatformStyleNamesReachTheOsAsUtf8WithSlashes) {
    TempDir dir;
    // The backslash separates folders here, and the std::filesystem check below expects it to have
    // become a slash on disk.
    const AnsiString folder = dir.path() + "备份\\乗";
    EXPECT_TRUE(ForceDirectories(folder));
    EXPECT_TRUE(DirectoryExists(folder + "\\"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + Utf8(u8"备份/乗")));

    const AnsiString file = folder + "\\数据.txt";
    ASSERT_TRUE(WriteFileAtomically(file, "确实"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_EQ(Contents(file), "确实");
    TFileStream stream(file, fmOpenRead);
    // Two characters take four bytes, so the file holds the ANSI code page text, not UTF-8.
    EXPECT_EQ(stream.Size(), 4);
    EXPECT_THROW(ForceDirectories(""), EInOutError);
}

TEST(Files, CopyRenameAndDeleteAnswerAsThePlatform) {
    TempDir dir;
    const AnsiString source = dir.file("database.mdb"), target = dir.file("backup.BAK");
    ASSERT_TRUE(WriteFileAtomically(source, "new"));
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    chmod(AnsiToUtf8(source).c_str(), 0640);

    // With the third argument true, an existing target is left alone and false comes back.
    EXPECT_FALSE(CopyFile(source, target, true));
    EXPECT_EQ(Contents(target), "old");
    EXPECT_TRUE(CopyFileA(source, target, false));
    EXPECT_EQ(Contents(target), "new");
    // The copy takes over the source's modification time as well as its 0640 mode bits.
    EXPECT_EQ(FileAge(target), FileAge(source));
    struct stat st {};
    stat(AnsiToUtf8(target).c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(CopyFile(dir.file("missing"), dir.file("copy"), false));
    EXPECT_FALSE(FileExists(dir.file("copy")));

    // Renaming never replaces an existing file, so backup.BAK is still there.
    EXPECT_FALSE(RenameFile(source, target));
    EXPECT_TRUE(RenameFile(source, dir.file("moved")));
    EXPECT_FALSE(FileExists(source));
    EXPECT_TRUE(DeleteFile(dir.file("moved")));
    EXPECT_FALSE(DeleteFile(dir.file("moved")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST(Files, AFileWrittenInPiecesHoldsThemInOrderAndKeepsItsPermissions) {
    TempDir dir;
    const AnsiString file = dir.file("pieces.bin");
    ASSERT_TRUE(WriteFileAtomically(file, "old"));
    chmod(AnsiToUtf8(file).c_str(), 0600);
    const std::string large(70000, 'x');
    // An empty piece, a 70000-byte piece and two NUL bytes must all pass through unchanged and in
    // order.
    const std::string_view pieces[] = {"head", "", large, std::string_view("\0\0", 2), "tail"};
    ASSERT_TRUE(WriteFileAtomically(file, pieces));
    EXPECT_EQ(Contents(file), "head" + large + std::string(2, '\0') + "tail");
    struct stat st {};
    stat(AnsiToUtf8(file).c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(WriteFileAtomically(dir.file("no/such/folder"), pieces));
}

// A name that leads to a pipe (or a device) is written through, not renamed
// over: the pipe stays and its reader gets the bytes.
TEST(Files, AFileWrittenOverAPipeGoesThroughIt) {
    TempDir dir;
    const AnsiString pipe = dir.file("pipe");
    ASSERT_EQ(mkfifo(AnsiToUtf8(pipe).c_str(), 0600), 0);
    const int reader = open(AnsiToUtf8(pipe).c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteFileAtomically(pipe, "单号"));
    char got[16] = {};
    // Four bytes, the two characters in the ANSI code page, and the pipe itself stays a FIFO
    // afterwards.
    EXPECT_EQ(read(reader, got, sizeof got), 4);
    EXPECT_EQ(std::string(got), "单号");
    close(reader);
    struct stat st {};
    ASSERT_EQ(stat(AnsiToUtf8(pipe).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST(Files, ExpandFileNameResolvesAgainstTheCurrentFolder) {
    // Backslashes are taken as separators, . and .. are folded away, and the result joins the
    // current folder with slashes.
    EXPECT_EQ(ExpandFileName("a\\..\\b\\.\\乗"), IncludeTrailingPathDelimiter(GetCurrentDir()) + "b/乗");
    EXPECT_EQ(ExpandFileName("/x/y/../z/"), "/x/z/");
    EXPECT_EQ(ExpandFileName("/.."), "/");
    EXPECT_EQ(GetTempPath().back(), '/');
}

TEST(Files, FileDatesAreLocalPackedDates) {
    TempDir dir;
    const AnsiString name = dir.file("dated");
    WriteFileAtomically(name, "");
    struct tm local {};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 29;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 59;
    local.tm_isdst = -1;
    const struct timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, AnsiToUtf8(name).c_str(), times, 0), 0);

    const Integer age = FileAge(name);
    // Packed local date: year 2024 is stored as 44 counted from 1980, February as 2 (tm_mon counts
    // from 0), day 29, hour 13, minute 45, and 59 seconds as 29 two-second units.
    EXPECT_EQ(age, Integer(44u << 25 | 2u << 21 | 29u << 16 | 13u << 11 | 45u << 5 | 29u));
    // Unpacked again, the 29 units give 58 seconds, so the odd second is lost.
    EXPECT_DOUBLE_EQ(FileDateToDateTime(age), EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 58, 0));
    EXPECT_EQ(FileAge(dir.file("missing")), -1);
    // Zero packs month 0 and day 0, which is no date.
    EXPECT_THROW(FileDateToDateTime(0), EConvertError);
}

std::vector<AnsiString> Search(const AnsiString& path, Integer attr) {
    std::vector<AnsiString> names;
    TSearchRec rec;
    for (int rc = FindFirst(path, attr, rec); rc == 0; rc = FindNext(rec)) names.push_back(rec.Name);
    if (!names.empty()) {
        // Once the listing is done, a further FindNext keeps reporting ERROR_NO_MORE_FILES.
        EXPECT_EQ(FindNext(rec), int(ERROR_NO_MORE_FILES));
    }
    FindClose(rec);
    return names;
}

TEST(Files, FindFirstMatchesWildcardsAndAttributes) {
    TempDir dir;
    for (const char* name : {"a.txt", "B.TXT", "c.log", ".hidden.txt", "乗.txt", "readme"})
        WriteFileAtomically(dir.file(name), "abc");
    ForceDirectories(dir.file("sub"));

    struct Case {
        AnsiString mask;
        Integer attr;
        std::vector<AnsiString> names;
    };
    // Matching ignores case, dot-prefixed names need faHidden, folders (including . and ..) need
    // faDirectory, and *.* also matches names with no dot. The names are expected in byte order,
    // so uppercase sorts before lowercase and the multibyte name comes last.
    const Case cases[] = {
        {"*.txt", 0, {"B.TXT", "a.txt", "乗.txt"}},
        {"*.TXT", faHidden, {".hidden.txt", "B.TXT", "a.txt", "乗.txt"}},
        {"*", faDirectory, {".", "..", "B.TXT", "a.txt", "c.log", "readme", "sub", "乗.txt"}},
        {"*.*", faArchive, {"B.TXT", "a.txt", "c.log", "readme", "乗.txt"}},
        {"?.log", faAnyFile, {"c.log"}},
        {"乗.*", 0, {"乗.txt"}},
        {"readme.*", 0, {"readme"}},
        {"s?b", faAnyFile, {"sub"}},
        {"sub", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Search(dir.path() + c.mask, c.attr), c.names) << c.mask;

    TSearchRec rec;
    ASSERT_EQ(FindFirst(dir.path() + "a.txt", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Size, 3);
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_EQ(rec.Time, FileAge(dir.file("a.txt")));
    EXPECT_EQ(FindFirst(dir.path() + "sub\\*", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Attr & faDirectory, faDirectory);
    // No match in an existing folder and a missing folder give different codes.
    EXPECT_EQ(FindFirst(dir.path() + "none*", faAnyFile, rec), int(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirst(dir.path() + "missing\\*", faAnyFile, rec), int(ERROR_PATH_NOT_FOUND));
    FindClose(rec);
}

}  // namespace
