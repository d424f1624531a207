#include "platform/rtl/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <chrono>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filereplacement.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"
#include "platform/rtl/replacementfilestream.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace {

std::string ReadWholeFile(const std::string& utf8Name) {
    std::ifstream in(utf8Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each kind of stream, holding "0123456789" with the position at 0.
struct StreamKind {
    const char* name;
    std::function<std::unique_ptr<TStream>(const TempDir&)> make;
};

const StreamKind kKinds[] = {
    {"memory",
     [](const TempDir&) -> std::unique_ptr<TStream> {
         auto s = std::make_unique<TMemoryStream>();
         s->WriteBuffer("0123456789", 10);
         s->SetPosition(0);
         return s;
     }},
    {"string", [](const TempDir&) -> std::unique_ptr<TStream> { return std::make_unique<TStringStream>("0123456789"); }},
    {"file",
     [](const TempDir& dir) -> std::unique_ptr<TStream> {
         auto s = std::make_unique<TFileStream>(dir.file("digits.bin"), fmCreate);
         s->WriteBuffer("0123456789", 10);
         s->SetPosition(0);
         return s;
     }},
};

TEST(TStream, SeekFromEachOrigin) {
    struct Case {
        Int64 start, offset;
        TSeekOrigin origin;
        Int64 expected;
        char next;  // the byte read there
    };
    const Case cases[] = {
        {5, 3, soFromBeginning, 3, '3'}, {5, 2, soFromCurrent, 7, '7'}, {5, -2, soCurrent, 3, '3'},
        {5, -4, soFromEnd, 6, '6'},       {0, -1, soEnd, 9, '9'},        {2, 0, soBeginning, 0, '0'},
    };
    for (const StreamKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        auto stream = kind.make(dir);
        EXPECT_EQ(stream->Size(), 10);
        for (const Case& c : cases) {
            stream->SetPosition(c.start);
            EXPECT_EQ(stream->Seek(c.offset, c.origin), c.expected);
            EXPECT_EQ(stream->Position(), c.expected);
            char byte = 0;
            stream->ReadBuffer(&byte, 1);
            EXPECT_EQ(byte, c.next);
        }
    }
}

TEST(TStream, ShortReadBufferRaisesReadError) {
    for (const StreamKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        auto stream = kind.make(dir);
        char buffer[16] = {};
        stream->SetPosition(6);
        EXPECT_EQ(stream->Read(buffer, 16), 4);  // plain Read answers what it got
        stream->SetPosition(6);
        try {
            stream->ReadBuffer(buffer, 5);
            ADD_FAILURE() << "no exception";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
        }
        stream->SetPosition(10);
        stream->ReadBuffer(buffer, 0);  // nothing asked, nothing missing
    }
}

TEST(TStream, CopyFrom) {
    struct Case {
        const char* name;
        Int64 sourcePosition, count;
        std::string expected;
    };
    const Case cases[] = {
        {"count 0 copies all from the start", 7, 0, "0123456789"},
        {"count copies from the position", 3, 4, "3456"},
    };
    for (const StreamKind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            TempDir dir;
            auto source = kind.make(dir);
            source->SetPosition(c.sourcePosition);
            TStringStream target;
            EXPECT_EQ(target.CopyFrom(source.get(), c.count), static_cast<Int64>(c.expected.size()));
            EXPECT_EQ(target.DataString(), c.expected);
        }
        TempDir dir;
        auto source = kind.make(dir);
        source->SetPosition(8);
        TMemoryStream target;
        EXPECT_THROW(target.CopyFrom(source.get(), 3), EReadError);
    }

    // More than one copy block.
    TMemoryStream big;
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    big.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    TStringStream copy;
    EXPECT_EQ(copy.CopyFrom(&big, 0), 200000);
    EXPECT_EQ(copy.DataString(), bytes);
}

TEST(TFileStream, OpenModesAndErrors) {
    TempDir dir;
    const AnsiString name = dir.file("维修单.txt");
    const std::string osName = AnsiToUtf8(name);

    try {
        TFileStream missing(name, fmOpenRead | fmShareDenyNone);
        ADD_FAILURE() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\"");
    }
    EXPECT_THROW(TFileStream(dir.path(), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(dir.path(), fmCreate), EFCreateError);
    const AnsiString noFolder = dir.file("没有/x.txt");
    try {
        TFileStream create(noFolder, fmCreate);
        ADD_FAILURE() << "created a file in a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + noFolder + "\"");
    }

    {
        TFileStream create(name, fmCreate);
        create.WriteBuffer("first contents", 14);
    }
    EXPECT_EQ(ReadWholeFile(osName), "first contents");  // the name reaches the OS as UTF-8
    {
        TFileStream create(name, fmCreate | fmShareExclusive);  // truncates
        create.WriteBuffer("new", 3);
    }
    EXPECT_EQ(ReadWholeFile(osName), "new");
    {
        TFileStream write(name, fmOpenWrite | fmShareDenyWrite);  // keeps the rest
        write.WriteBuffer("N", 1);
    }
    EXPECT_EQ(ReadWholeFile(osName), "New");
    {
        TFileStream read(name, fmOpenRead | fmShareDenyNone);
        EXPECT_THROW(read.WriteBuffer("x", 1), EWriteError);
        EXPECT_EQ(read.FileName(), name);
    }
    {
        TFileStream both(name, fmOpenReadWrite);
        both.SetSize(2);
        EXPECT_EQ(both.Position(), 2);
        both.WriteBuffer("w!", 2);
    }
    EXPECT_EQ(ReadWholeFile(osName), "New!");

    // Folders written the platform's way; the "\" inside 乗 stays part of it.
    std::filesystem::create_directory(AnsiToUtf8(dir.file("子")));
    {
        TFileStream create(dir.file("子\\乗.txt"), fmCreate);
        create.WriteBuffer("ok", 2);
    }
    EXPECT_EQ(ReadWholeFile(AnsiToUtf8(dir.file("子/乗.txt"))), "ok");
}

TEST(TMemoryStream, SizeAndContents) {
    TMemoryStream stream;
    stream.SetPosition(3);
    stream.WriteBuffer("ab", 2);  // past the end: the gap is zeros
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), 5), std::string("\0\0\0ab", 5));
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    stream.SetPosition(1);
    stream.SetSize(8);
    EXPECT_EQ(stream.Position(), 1);
    EXPECT_EQ(stream.Size(), 8);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(TMemoryStream, FileRoundTripKeepsBytes) {
    TempDir dir;
    const AnsiString name = dir.file("备份.dat");
    const std::string bytes = std::string("乗表\x80\r\n", 7) + std::string(1, '\0') + "end";
    TMemoryStream out;
    out.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    out.SaveToFile(name);
    EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), bytes);

    TMemoryStream in;
    in.LoadFromFile(name);
    EXPECT_EQ(std::string(static_cast<const char*>(in.Memory()), static_cast<std::size_t>(in.Size())), bytes);
    TStringStream copy;
    in.SaveToStream(&copy);
    EXPECT_EQ(copy.DataString(), bytes);
    EXPECT_THROW(in.LoadFromFile(dir.file("missing")), EFOpenError);
}

TEST(TStringStream, ReadsAndWritesStrings) {
    TStringStream stream("维修记录");
    EXPECT_EQ(stream.ReadString(2), "维");
    EXPECT_EQ(stream.ReadString(100), "修记录");
    EXPECT_EQ(stream.ReadString(1), "");
    stream.SetPosition(2);
    stream.WriteString("单");  // writing cuts the string off after what was written
    EXPECT_EQ(stream.DataString(), "维单");
    EXPECT_EQ(stream.Seek(10, soFromBeginning), 4);  // the position stays inside the string
    stream.SetSize(2);
    EXPECT_EQ(stream.DataString(), "维");
    EXPECT_EQ(stream.Position(), 2);
}

}  // namespace

namespace {

// Lines whose writing fails half-way, after some bytes went out.
class TFailingStrings : public TStringList {
public:
    void SaveToStream(TStream* stream) const override {
        stream->WriteBuffer("half", 4);
        throw EWriteError("Stream write error");
    }
};

// Runs `save` on a thread of its own: "saved", or the message it raised.
std::future<std::string> SavingInBackground(const std::function<void()>& save) {
    return std::async(std::launch::async, [save]() -> std::string {
        try {
            save();
        } catch (const Exception& e) {
            return AnsiToUtf8(e.Message());
        }
        return "saved";
    });
}

}  // namespace

// Saving replaces the file in one step: an existing name (and a hard link
// to its old contents) keeps the old bytes until the new ones are whole,
// and a save that fails leaves the old file as it was.
TEST(SaveToFile, ReplacesTheFileWholeOrNotAtAll) {
    TempDir dir;
    const AnsiString name = dir.file("导出.txt"), link = dir.file("old.txt");
    const auto prepare = [&] {
        std::filesystem::remove(AnsiToUtf8(link));
        std::ofstream(AnsiToUtf8(name), std::ios::binary | std::ios::trunc) << "old contents";
        std::filesystem::create_hard_link(AnsiToUtf8(name), AnsiToUtf8(link));
    };
    TMemoryStream memory;
    memory.WriteBuffer("memory", 6);
    TStringList lines;
    lines.Add("lines");
    const struct {
        const char* saver;
        std::function<void()> save;
        const char* expected;
    } cases[] = {
        {"memory stream", [&] { memory.SaveToFile(name); }, "memory"},
        {"strings", [&] { lines.SaveToFile(name); }, "lines\r\n"},
        {"bytes", [&] { SaveBytesToFile(name, "bytes"); }, "bytes"},
    };
    for (const auto& c : cases) {
        prepare();
        c.save();
        EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), c.expected) << c.saver;
        EXPECT_EQ(ReadWholeFile(AnsiToUtf8(link)), "old contents") << c.saver << " wrote into the old file";
    }
    prepare();
    EXPECT_THROW(TFailingStrings().SaveToFile(name), EWriteError);
    EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AnsiToUtf8(dir.path())), {}), 2) << "no temporary left";
    EXPECT_THROW(lines.SaveToFile(dir.file("没有/x.txt")), EFCreateError);
}

// A save to a name that is a link to a file elsewhere (a shared folder's
// list) replaces that file and the link stays; a save to a pipe (or a
// device) writes into it rather than putting a plain file in its place.
TEST(SaveToFile, ThroughALinkReachesTheFileItNamesAndIntoAPipe) {
    TempDir dir;
    const std::string shared = AnsiToUtf8(dir.file("共享")), real = shared + "/list.xls",
                      link = AnsiToUtf8(dir.file("list.xls")), pipe = AnsiToUtf8(dir.file("pipe"));
    std::filesystem::create_directory(shared);
    std::filesystem::create_symlink(real, link);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* saver;
        std::function<void(const AnsiString&)> save;
    } savers[] = {
        {"bytes", [](const AnsiString& name) { SaveBytesToFile(name, "new list"); }},
        {"stream", [](const AnsiString& name) {
             TReplacementFileStream file(name);
             file.WriteBuffer("new list", 8);
             file.Commit();
         }},
    };
    for (const auto& s : savers) {
        SCOPED_TRACE(s.saver);
        std::ofstream(real, std::ios::binary | std::ios::trunc) << "old list";
        s.save(Utf8ToAnsi(link));
        EXPECT_EQ(ReadWholeFile(real), "new list");
        EXPECT_TRUE(std::filesystem::is_symlink(link));

        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        s.save(Utf8ToAnsi(pipe));
        char got[16] = {};
        EXPECT_EQ(::read(reader, got, sizeof got), 8);
        ::close(reader);
        EXPECT_EQ(std::string(got), "new list");
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1) << "no temporary left";
}

// A save to a pipe nobody reads (a name in a shared folder the clerk chose
// in a save dialog) is refused at once, saying why, where it waited for a
// reader for good: the program froze and only a kill ended it. A hang fails
// the case after a bound no save comes near; the pipe is then read so the
// test goes on.
TEST(SaveToFile, IntoAPipeNobodyReadsIsRefusedAtOnce) {
    TempDir dir;
    const std::string pipe = AnsiToUtf8(dir.file("凭证.pdf"));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* saver;
        std::function<void()> save;
    } savers[] = {
        {"bytes", [&] { SaveBytesToFile(Utf8ToAnsi(pipe), "new list"); }},
        {"stream", [&] {
             TReplacementFileStream file(Utf8ToAnsi(pipe));
             file.WriteBuffer("new list", 8);
             file.Commit();
         }},
    };
    for (const auto& s : savers) {
        SCOPED_TRACE(s.saver);
        auto saving = SavingInBackground(s.save);
        int reader = -1;
        if (saving.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the save waits for a reader";
            reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        }
        const std::string told = saving.get();
        if (reader >= 0) ::close(reader);
        EXPECT_NE(told.find(AnsiToUtf8(SysErrorMessage(ENXIO))), std::string::npos) << told;
        EXPECT_EQ(told.find("No such device"), std::string::npos) << told;
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AnsiToUtf8(dir.path())), {}), 1) << "no temporary left";
}

// A save into a pipe whose reader holds it open and never reads gives up
// once the pipe has taken nothing for a while, where it waited for as
// long as that reader lived (the program frozen); one whose reader goes
// partway is told so. Either way the reason is in the clerk's words, never
// the C library's English. A hang fails the case after a bound no save
// comes near; the reader then goes, so the test goes on.
TEST(SaveToFile, IntoAPipeThatStopsTakingGivesUpAndSaysWhy) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);  // as the program runs
    TempDir dir;
    const std::string pipe = AnsiToUtf8(dir.file("周报.xls"));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string list(1 << 20, 'x');  // far more than a pipe holds
    const struct {
        const char* saver;
        std::function<void()> save;
    } savers[] = {
        {"bytes", [&] { SaveBytesToFile(Utf8ToAnsi(pipe), list); }},
        {"stream", [&] {
             TReplacementFileStream file(Utf8ToAnsi(pipe));
             file.WriteBuffer(list.data(), Integer(list.size()));
             file.Commit();
         }},
    };
    for (const bool readerGoes : {false, true}) {
        for (const auto& s : savers) {
            SCOPED_TRACE(std::string(s.saver) + (readerGoes ? ", the reader goes" : ", the reader never reads"));
            const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            std::future<void> going;
            // A writer of the test's own keeps the reader's read waiting for
            // the save's first byte, not ending at once on no writer.
            const int keeping = readerGoes ? ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK) : -1;
            if (readerGoes) {
                ASSERT_GE(keeping, 0);
                ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
                going = std::async(std::launch::async, [reader] {
                    char first = 0;
                    (void)::read(reader, &first, 1);
                    ::close(reader);
                });
            }
            auto saving = SavingInBackground(s.save);
            bool closed = readerGoes;  // the reader closes its end itself
            if (saving.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
                ADD_FAILURE() << "the save waits for the reader for good";
                if (!closed) ::close(reader);
                closed = true;
            }
            const std::string told = saving.get();
            if (readerGoes) going.get();
            if (!closed) ::close(reader);
            if (keeping >= 0) ::close(keeping);
            EXPECT_NE(told.find(AnsiToUtf8(SysErrorMessage(readerGoes ? EPIPE : ETIMEDOUT))), std::string::npos)
                << told;
            EXPECT_EQ(told.find("pipe"), std::string::npos) << told;
            EXPECT_TRUE(std::filesystem::is_fifo(pipe));
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AnsiToUtf8(dir.path())), {}), 1) << "no temporary left";
    std::signal(SIGPIPE, previous);
}

// A file chosen to be read (a prepared report, a picture, a list) that is
// a pipe nobody writes reads as empty at once, for the reader to refuse as
// any empty file, where the program waited for a writer for good.
TEST(ReadFromFile, APipeNobodyWritesReadsAsEmptyAtOnce) {
    TempDir dir;
    const std::string pipe = AnsiToUtf8(dir.file("上周凭证.qmp"));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* reader;
        std::function<std::string()> read;
    } readers[] = {
        {"stream", [&] {
             TFileStream file(Utf8ToAnsi(pipe), fmOpenRead | fmShareDenyWrite);
             char got[16] = {};
             return std::string(got, std::size_t(file.Read(got, sizeof got)));
         }},
        {"bytes", [&] {
             std::string bytes = "unread";
             return ReadFileBytes(Utf8ToAnsi(pipe), bytes) ? bytes : std::string("refused");
         }},
        {"handle", [&] {
             const Integer file = FileOpen(Utf8ToAnsi(pipe), fmOpenRead | fmShareDenyNone);
             if (file < 0) return std::string("refused");
             char got[16] = {};
             const Integer count = FileRead(file, got, sizeof got);
             FileClose(file);
             return std::string(got, std::size_t(std::max<Integer>(count, 0)));
         }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        auto reading = std::async(std::launch::async, r.read);
        int writer = -1;
        if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the open waits for a writer";
            writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            ::close(writer);
        }
        EXPECT_EQ(reading.get(), "");
    }
}

// A save to a link whose file is not there (yet) makes the file where the
// link leads, as a copy or a save over it there would; where that folder
// is missing too (a disk not attached) it fails. Either way the link stays:
// a database or a backup written in its place would stand beside the one
// the link's other users reach.
TEST(SaveToFile, ThroughALinkToAFileNotThereMakesItWhereTheLinkLeads) {
    TempDir dir;
    SaveBytesToFile(dir.file("source"), "new backup");
    const struct {
        const char* road;
        std::function<bool(const AnsiString&)> save;
    } roads[] = {
        {"a copy", [&](const AnsiString& name) { return CopyFile(dir.file("source"), name, false); }},
        {"a private file",
         [](const AnsiString& name) {
             return WritePrivateFileAtomically(name, [](const ByteSink& sink) { return sink("new backup"); });
         }},
        {"bytes",
         [](const AnsiString& name) {
             try {
                 SaveBytesToFile(name, "new backup");
                 return true;
             } catch (const Exception&) {
                 return false;
             }
         }},
    };
    const std::string shared = AnsiToUtf8(dir.file("共享"));
    std::filesystem::create_directory(shared);
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        const std::string link = AnsiToUtf8(dir.file("database.mdb")), there = shared + "/shop.mdb";
        std::filesystem::remove(link);
        std::filesystem::remove(there);
        std::filesystem::create_symlink(there, link);
        EXPECT_TRUE(r.save(Utf8ToAnsi(link)));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(ReadWholeFile(there), "new backup");

        std::filesystem::remove(link);
        std::filesystem::create_symlink(AnsiToUtf8(dir.file("未连接的磁盘/shop.mdb")), link);
        EXPECT_FALSE(r.save(Utf8ToAnsi(link)));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_FALSE(std::filesystem::exists(AnsiToUtf8(dir.file("未连接的磁盘"))));
    }
}

// A save the disk cannot hold (here a file-size limit) says why, as does
// one into a folder that is not there; the file it was to replace stays.
TEST(SaveToFile, AFailedSaveSaysWhyAndKeepsTheOldFile) {
    TempDir dir;
    const AnsiString name = dir.file("报表.xls");
    std::ofstream(AnsiToUtf8(name), std::ios::binary) << "last week";
    const std::string large(8192, 'x');
    const struct {
        const char* saver;
        std::function<void()> save;
        int reason;
    } cases[] = {
        {"bytes", [&] { SaveBytesToFile(name, large); }, EFBIG},
        {"stream", [&] {
             TReplacementFileStream file(name);
             file.WriteBuffer(large.data(), Integer(large.size()));
             file.Commit();
         }, EFBIG},
        {"bytes, no folder", [&] { SaveBytesToFile(dir.file("没有/x.xls"), "x"); }, ENOENT},
        {"stream, no folder", [&] { TReplacementFileStream file(dir.file("没有/x.xls")); }, ENOENT},
    };
    for (const auto& c : cases) {
        AnsiString message;
        {
            const FileSizeLimit fullDisk(4096);
            try {
                c.save();
            } catch (const Exception& e) {
                message = e.Message();
            }
        }
        EXPECT_NE(message.find(SysErrorMessage(c.reason)), AnsiString::npos) << c.saver << ": " << message;
        EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), "last week") << c.saver;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AnsiToUtf8(dir.path())), {}), 1) << "no temporary left";
}

// A file whose name is near the longest a folder holds (81 to 83 Chinese
// characters and ".xls": 247 to 253 bytes) is replaced like any other, and
// no temporary file stays.
TEST(SaveToFile, AFileWithANameNearTheLongestIsReplaced) {
    TempDir dir;
    const std::string character = Utf8(u8"单");  // three bytes on disk
    for (int count : {79, 81, 82, 83}) {
        std::string stem;
        for (int i = 0; i < count; ++i) stem += character;
        const AnsiString name = dir.file(Utf8ToAnsi(stem + ".xls"));
        SCOPED_TRACE(count);
        for (const auto& [saver, save] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"bytes", [&] { SaveBytesToFile(name, "new"); }},
                 {"stream", [&] {
                      TReplacementFileStream file(name);
                      file.WriteBuffer("new", 3);
                      file.Commit();
                  }}}) {
            SCOPED_TRACE(saver);
            std::ofstream(AnsiToUtf8(name), std::ios::binary | std::ios::trunc) << "old";
            ASSERT_EQ(ReadWholeFile(AnsiToUtf8(name)), "old");
            EXPECT_NO_THROW(save());
            EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), "new");
        }
        std::filesystem::remove(AnsiToUtf8(name));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AnsiToUtf8(dir.path())), {}), 0) << "no temporary left";
}

// A save whose process died before its rename (killed, the power gone) on
// a file system that makes no file without a name leaves its temporary
// file: one named for that name (cut where the name is near the longest,
// beside the file a link names) goes once its process has ended; one of a
// process still running, one made for another name, and the files
// themselves stay.
TEST(SaveToFile, WhatADeadSaveLeftOfANameGoesAndNothingElse) {
    TempDir dir;
    // The name such a save gives its temporary file: the file's name (the
    // linked file's), ".tmp", its process id and a counter, the name cut at
    // a character's start to the longest a folder holds.
    const auto leaveAbandoned = [](const AnsiString& name) {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        const std::filesystem::path file = std::filesystem::weakly_canonical(AnsiToUtf8(name));
        const std::string suffix = ".tmp" + std::to_string(child) + "-0";
        std::string leaf = file.filename().string();
        if (leaf.size() + suffix.size() > 255) {
            std::size_t keep = 255 - suffix.size();
            while ((static_cast<unsigned char>(leaf[keep]) & 0xC0) == 0x80) --keep;
            leaf.resize(keep);
        }
        std::ofstream(file.parent_path() / (leaf + suffix), std::ios::binary) << "part of a backup";
    };
    const auto names = [](const AnsiString& folder) {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(AnsiToUtf8(folder)))
            found.insert(entry.path().filename().string());
        return found;
    };
    std::string stem;
    for (int i = 0; i < 83; ++i) stem += Utf8(u8"单");
    const AnsiString plain = dir.file("备份.bak"), longest = dir.file(Utf8ToAnsi(stem + ".bak")),
                     linked = dir.file("linked.bak"), other = dir.file("其他.bak");
    ASSERT_TRUE(ForceDirectories(dir.file("elsewhere")));
    SaveBytesToFile(dir.file("elsewhere/real.bak"), "older backup");
    std::filesystem::create_symlink(AnsiToUtf8(dir.file("elsewhere/real.bak")), AnsiToUtf8(linked));
    SaveBytesToFile(plain, "older backup");
    for (const AnsiString& name : {plain, longest, linked, other}) leaveAbandoned(name);
    const std::string running = Utf8(u8"备份.bak.tmp") + std::to_string(getpid()) + "-99";
    SaveBytesToFile(dir.file(Utf8ToAnsi(running)), "being written");
    ASSERT_EQ(names(dir.path()).size(), 7u);
    ASSERT_EQ(names(dir.file("elsewhere")).size(), 2u);

    for (const AnsiString& name : {plain, longest, linked}) EXPECT_EQ(RemoveAbandonedReplacements(name), 1) << name;
    const std::set<std::string> left = names(dir.path());
    EXPECT_EQ(left.size(), 5u);
    for (const std::string& kept : {Utf8(u8"备份.bak"), running, std::string("linked.bak"), std::string("elsewhere")})
        EXPECT_EQ(left.count(kept), 1u) << kept;
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.starts_with(Utf8(u8"其他.bak.tmp")); }), 1);
    EXPECT_EQ(names(dir.file("elsewhere")), std::set<std::string>{"real.bak"});
    EXPECT_EQ(ReadWholeFile(AnsiToUtf8(plain)), "older backup");
}

// A folder replaced whole (an export's set of pages) whose process died
// while it filled the new folder leaves that one beside it: the next
// replacement of the folder removes what an ended process left for it, and
// nothing a running one is filling, nor what was left for another folder.
TEST(SaveToFile, WhatADeadFolderReplacementLeftGoesAtTheNext) {
    TempDir dir;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string dead = ".tmp" + std::to_string(child) + "-0";
    const std::string running = "report_files.tmp" + std::to_string(getpid()) + "-99";
    for (const std::string& left : {"report_files" + dead, running, "other_files" + dead}) {
        ASSERT_TRUE(ForceDirectories(dir.file(left)));
        SaveBytesToFile(dir.file(left + "/Sheet0.htm"), "part of a set");
    }
    ASSERT_TRUE(ReplaceFolder(dir.file("report_files"), [](const AnsiString& temporary) {
        SaveBytesToFile(temporary + "/Sheet0.htm", "the new set");
    }));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(AnsiToUtf8(dir.path())))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"report_files", running, "other_files" + dead}));
    EXPECT_EQ(ReadWholeFile(AnsiToUtf8(dir.file("report_files/Sheet0.htm"))), "the new set");
}

// A save killed while it writes (the program ended from outside, the power
// gone) leaves nothing beside the file, which stays whole: the saved report
// through its stream and a file written through a callback alike.
TEST(SaveToFile, ASaveKilledMidWriteLeavesNoFileBesideTheOldOne) {
    TempDir dir;
    const AnsiString name = dir.file("上周凭证.qmp");
    const struct {
        const char* saver;
        std::function<void(const std::function<void()>& halfway)> save;
    } savers[] = {{"stream",
                   [&](const std::function<void()>& halfway) {
                       TReplacementFileStream stream(name);
                       stream.WriteBuffer("part of a report", 16);
                       halfway();
                       stream.Commit();
                   }},
                  {"callback", [&](const std::function<void()>& halfway) {
                       WritePrivateFileAtomically(name, [&](const ByteSink& sink) {
                           sink("part of a report");
                           halfway();
                           return true;
                       });
                   }}};
    for (const auto& saver : savers) {
        SCOPED_TRACE(saver.saver);
        SaveBytesToFile(name, "the old report");
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        const pid_t child = fork();
        if (child == 0) {
            saver.save([&] {
                if (write(written[1], "w", 1) != 1) _exit(1);
                for (;;) pause();
            });
            _exit(1);
        }
        char signal = 0;
        ASSERT_EQ(read(written[0], &signal, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(written[0]);
        close(written[1]);
        EXPECT_TRUE(WIFSIGNALED(status));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(AnsiToUtf8(dir.path())))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{Utf8(u8"上周凭证.qmp")});
        EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), "the old report");
        for (const std::string& leaf : left) std::filesystem::remove(std::filesystem::path(AnsiToUtf8(dir.path())) / leaf);
    }
}

// A file the user may write in a folder where they may not create files (a
// shared folder) cannot be replaced whole: a save fails and keeps it, and
// the file is known as one only writable in place. Where the user agreed,
// the save writes over it in place, keeping its permissions.
TEST(SaveToFile, AFileInAFolderThatTakesNoNewFileIsWrittenInPlaceOnlyWhenAgreed) {
    TempDir dir;
    const AnsiString name = dir.file("日报.xls"), free = dir.file("可写/日报.xls");
    std::filesystem::create_directory(AnsiToUtf8(dir.file("可写")));
    for (const AnsiString& file : {name, free}) std::ofstream(AnsiToUtf8(file), std::ios::binary) << "old";
    for (const AnsiString& file : {name, free}) ASSERT_EQ(chmod(AnsiToUtf8(file).c_str(), 0666), 0);
    ASSERT_EQ(chmod(AnsiToUtf8(dir.file("可写")).c_str(), 0777), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const struct {
        const char* saver;
        std::function<void()> save;
    } savers[] = {
        {"bytes", [&] { SaveBytesToFile(name, "new"); }},
        {"stream", [&] {
             TReplacementFileStream file(name);
             file.WriteBuffer("new", 3);
             file.Commit();
         }},
    };
    {
        const OrdinaryUser user;
        ASSERT_TRUE(user.Ordinary());
        EXPECT_TRUE(OnlyWritableInPlace(name));
        EXPECT_FALSE(OnlyWritableInPlace(free)) << "its folder takes a temporary file";
        EXPECT_FALSE(OnlyWritableInPlace(dir.file("没有.xls")));
        for (const auto& s : savers) {
            SCOPED_TRACE(s.saver);
            std::ofstream(AnsiToUtf8(name), std::ios::binary | std::ios::trunc) << "old";
            EXPECT_THROW(s.save(), EFCreateError);
            EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), "old");
            {
                const TWriteInPlaceScope agreed;
                EXPECT_NO_THROW(s.save());
            }
            EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), "new");
        }
    }
    struct stat st {};
    ASSERT_EQ(stat(AnsiToUtf8(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AnsiToUtf8(dir.path())), {}), 2) << "nothing else written";
}

// A file marked read-only is not replaced by a save, which fails as
// writing over it would; the file stays as it was. (Run as an ordinary
// user: the superuser may write any file.)
TEST(SaveToFile, AFileMarkedReadOnlyIsKept) {
    char folder[] = "/tmp/serviora-readonly-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/list.xls";
    std::ofstream(file, std::ios::binary) << "kept";
    const uid_t user = geteuid() == 0 ? 65534 : geteuid();
    ASSERT_EQ(chmod(folder, 0777), 0);
    ASSERT_EQ(chown(file.c_str(), user, gid_t(-1)), 0);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && setuid(user) != 0) _exit(2);
        bool refused = false;
        try {
            SaveBytesToFile(file, "new");
        } catch (const EFCreateError&) {
            refused = true;
        }
        _exit(refused ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    EXPECT_EQ(ReadWholeFile(file), "kept");
    std::filesystem::remove_all(folder);
}

namespace {

// Counts the writes that reach it; refuses bytes past `limit`.
class TCountingStream : public TMemoryStream {
public:
    int writes = 0;
    Int64 limit = 1 << 30;
    Integer Write(const void* buffer, Integer count) override {
        ++writes;
        if (Position() + count > limit) count = static_cast<Integer>(std::max<Int64>(0, limit - Position()));
        return TMemoryStream::Write(buffer, count);
    }
};

std::string Contents(TMemoryStream& stream) {
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

}  // namespace

TEST(TBufferedWriteStream, GathersSmallWritesAndFlushesBeforeOtherRequests) {
    TCountingStream target;
    target.WriteBuffer("ab", 2);
    target.writes = 0;
    TBufferedWriteStream buffered(&target, 8);
    for (char c : std::string("cdefg")) buffered.WriteBuffer(&c, 1);
    EXPECT_EQ(target.writes, 0);
    EXPECT_EQ(buffered.Position(), 7);  // the caller's position, then the bytes waiting
    EXPECT_EQ(target.writes, 1);
    buffered.WriteBuffer("hijkl", 5);
    buffered.WriteBuffer("0123456789", 10);  // larger than the block: straight through
    buffered.Flush();
    EXPECT_EQ(Contents(target), "abcdefghijkl0123456789");
    EXPECT_EQ(target.writes, 3);
    buffered.WriteBuffer("Z", 1);
    buffered.SetPosition(0);
    char first = 0;
    buffered.ReadBuffer(&first, 1);
    EXPECT_EQ(first, 'a');
    EXPECT_EQ(Contents(target).back(), 'Z');
}

TEST(TBufferedWriteStream, AShortWriteRaisesAtFlush) {
    TCountingStream target;
    target.limit = 3;
    TBufferedWriteStream buffered(&target, 16);
    buffered.WriteBuffer("abcdef", 6);
    EXPECT_THROW(buffered.Flush(), EWriteError);
    buffered.Flush();  // nothing waits any more
}
