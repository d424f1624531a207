// Compound files: what another reader (python3-olefile, in its strict mode)
// finds in them — streams small and large, empty, many, and past the
// header's own list of FAT sectors — the same bytes for the same content,
// seeking back to overwrite, and the failures a caller gets before anything
// is written.
#include "platform/rtl/storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "platform/rtl/fileutils.h"
#include "support/command_output.h"
#include "support/compound_file.h"
#include "support/temp_dir.h"

namespace {

// Each stream as "name size sha1" on a line, in the reader's order, or the
// reader's complaint.
std::string ReadWithOlefile(const std::string& file, const TempDir& dir) {
    // The script opens the file with olefile set to raise on defects of the DEFECT_INCORRECT level
    // and above instead of working around them. It prints "path size sha1" for each entry, in the
    // same form as the expected lines.
    const std::string script =
        "import hashlib, olefile, sys\n"
        "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
        "for path in ole.listdir(streams=True, storages=True):\n"
        "    data = ole.openstream(path).read()\n"
        "    print('/'.join(path), len(data), hashlib.sha1(data).hexdigest())\n";
    const std::string program = dir.file("read_streams.py");
    std::ofstream(program) << script;
    // stderr is merged into the output, so a traceback from the reader comes back as text and
    // shows up in the failure message.
    return CommandOutput("/usr/bin/python3 '" + program + "' '" + file + "' 2>&1");
}

std::string Sha1(const std::string& bytes, const TempDir& dir) {
    const std::string file = dir.file("bytes.bin");
    std::ofstream(file, std::ios::binary) << bytes;
    // sha1sum prints the 40 hex digits, then the file name. Keeping the first 40 characters gives
    // the same form as hexdigest().
    const std::string out = CommandOutput("sha1sum '" + file + "'");
    return out.substr(0, 40);
}

TEST(CompoundFile, AnotherReaderFindsEveryStreamWhole) {
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<std::pair<AnsiString, std::string>> streams;
    };
    // 4096 bytes is where a stream leaves the mini stream. 8 MiB is 16384 sectors of 512 bytes. At
    // 128 four-byte entries per FAT sector that needs 128 FAT sectors, more than the 109 the
    // header can list.
    const std::vector<Case> cases = {
        {"one small stream, in the mini stream", {{"Workbook", Pattern(100, 1)}}},
        {"an empty stream", {{"Workbook", ""}}},
        {"at the cut-off, in sectors of its own", {{"Workbook", Pattern(4096, 2)}}},
        {"small and large together, in no order",
         {{"Workbook", Pattern(70000, 3)}, {"Ctls", Pattern(65, 4)}, {"A", Pattern(4095, 5)}, {"Zebra", Pattern(1, 6)}}},
        {"past 109 FAT sectors, listed in DIFAT sectors", {{"Workbook", Pattern(8 * 1024 * 1024, 7)}}},
    };
    for (const Case& c : cases) {
        const std::string file = dir.file("book.xls");
        WriteTestCompoundFile(file, c.streams);
        std::vector<std::string> expected;
        for (const auto& [name, bytes] : c.streams)
            expected.push_back(name + " " + std::to_string(bytes.size()) + " " + Sha1(bytes, dir));
        // The reader lists streams in its own order, so both sides are sorted before they are
        // compared.
        std::sort(expected.begin(), expected.end());
        std::string read = ReadWithOlefile(file, dir);
        std::vector<std::string> lines;
        // Each newline-ended line becomes one entry. A reader complaint also arrives as lines,
        // which then fail to match, and the whole output is printed with the case.
        for (std::size_t at = 0, end; (end = read.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(read.substr(at, end - at));
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, expected) << c.what << "\n" << read;
    }
}

TEST(CompoundFile, SameContentSameBytesAndSeekingBackOverwrites) {
    TempDir dir;
    std::string first, second;
    // The same steps run twice into two files, so the resulting bytes can be compared for
    // identical content.
    for (std::string* bytes : {&first, &second}) {
        const std::string file = dir.file(bytes == &first ? "a.xls" : "b.xls");
        std::shared_ptr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(file, 0x1012, 0, storage), S_OK);
        std::shared_ptr<IStream> stream;
        ASSERT_EQ(storage->CreateStream("Workbook", 0x1012, 0, 0, stream), S_OK);
        TOleStream writer(stream);
        // "0000tail" is written, then the first four bytes are overwritten with "head". The
        // position ends at 4 and the size stays 8, because the overwrite lies inside the stream.
        writer.WriteBuffer("0000tail", 8);
        writer.SetPosition(0);
        writer.WriteBuffer("head", 4);
        EXPECT_EQ(writer.Position(), 4);
        EXPECT_EQ(writer.Size(), 8);
        storage.reset();  // released: written
        ASSERT_TRUE(ReadFileBytes(file, *bytes));
    }
    EXPECT_EQ(first, second);
    // Every sector is 512 bytes, so the whole file comes out a multiple of that.
    EXPECT_EQ(first.size() % 512, 0u);
    EXPECT_NE(ReadWithOlefile(dir.file("a.xls"), dir).find("Workbook 8 "), std::string::npos);
    // An 8-byte stream is short enough to sit contiguous in the mini stream, so the raw file holds
    // "headtail" in one piece.
    EXPECT_NE(first.find("headtail"), std::string::npos);
}

TEST(CompoundFile, AStreamReadsBackWhatWasWrittenWithGapsAndRegrownPartsAsZeros) {
    TempDir dir;
    const std::string file = dir.file("book.xls");
    std::shared_ptr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(file, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage), S_OK);
    std::shared_ptr<IStream> stream;
    ASSERT_EQ(storage->CreateStream("Workbook", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream), S_OK);
    TOleStream writer(stream);
    std::string expected;  // the same steps on a string
    const auto write = [&](std::size_t at, const std::string& bytes) {
        writer.SetPosition(Int64(at));
        writer.WriteBuffer(bytes.data(), Integer(bytes.size()));
        // resize fills with '\0', which mirrors the zeros the stream must show in a gap. For
        // example, write(300000, 5000 bytes) after 100000 bytes grows expected to 305000 bytes,
        // with bytes 100000..299999 set to zero.
        if (expected.size() < at + bytes.size()) expected.resize(at + bytes.size());
        expected.replace(at, bytes.size(), bytes);
    };
    const auto resize = [&](std::size_t size) {
        writer.SetSize(Int64(size));
        expected.resize(size);
    };
    // Large enough to cross the stream's blocks, which grow as it does.
    write(0, Pattern(100000, 1));
    write(300000, Pattern(5000, 2));
    // Shrinking to 200000 drops the second write. Regrowing to 400000 must then read zeros at
    // 300000..304999, not the old pattern.
    resize(200000);
    resize(400000);
    write(10, Pattern(70000, 3));
    // This pushes the size to 5000001. The next write lands inside the gap just before that byte.
    write(5000000, "x");
    write(4999990, Pattern(5, 4));

    // The buffer is 10 bytes longer than expected, so Read must stop at the stream's end and
    // return exactly expected.size().
    std::string read(expected.size() + 10, '?');
    writer.SetPosition(0);
    ASSERT_EQ(writer.Read(read.data(), Integer(read.size())), Integer(expected.size()));
    read.resize(expected.size());
    // EXPECT_TRUE with == avoids printing both multi-megabyte strings on a failure.
    EXPECT_TRUE(read == expected);
    storage.reset();
    EXPECT_EQ(ReadWithOlefile(file, dir), "Workbook " + std::to_string(expected.size()) + " " + Sha1(expected, dir) + "\n");
}

TEST(CompoundFile, FailuresComeBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string existing = dir.file("old.xls");
    std::ofstream(existing) << "old";
    std::shared_ptr<IStorage> storage;
    const Cardinal create = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    // A missing folder fails before any object exists, so storage stays null.
    EXPECT_EQ(StgCreateDocfile(dir.file("missing/book.xls"), create, 0, storage), STG_E_PATHNOTFOUND);
    EXPECT_EQ(storage, nullptr);
    // Without STGM_CREATE an existing file is refused. Creating with STGM_READ is an invalid flag
    // combination.
    EXPECT_EQ(StgCreateDocfile(existing, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(StgCreateDocfile(existing, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, storage), STG_E_INVALIDFLAG);
    // A folder of that name is told apart, as the user must hear what stands there.
    EXPECT_EQ(StgCreateDocfile(dir.path(), create, 0, storage), HRESULT_FROM_WIN32(Cardinal(EISDIR)));
    std::string old;
    ASSERT_TRUE(ReadFileBytes(existing, old));
    EXPECT_EQ(old, "old");

    // With STGM_CREATE the existing file is accepted for replacement.
    ASSERT_EQ(StgCreateDocfile(existing, create, 0, storage), S_OK);
    std::shared_ptr<IStream> stream;
    // A 32-character name is refused while "Workbook" passes. "WORKBOOK" differs only in case, so
    // without STGM_CREATE it counts as the existing stream.
    EXPECT_EQ(storage->CreateStream("A name of thirty-two characters.", create, 0, 0, stream), STG_E_INVALIDNAME);
    EXPECT_EQ(storage->CreateStream("Workbook", create, 0, 0, stream), S_OK);
    EXPECT_EQ(storage->CreateStream("WORKBOOK", STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream),
              STG_E_FILEALREADYEXISTS);

    storage->Revert();
    storage.reset();
    ASSERT_TRUE(ReadFileBytes(existing, old));
    EXPECT_EQ(old, "old");  // reverted: the file stays as it was

    // OleCheck raises EOleSysError carrying the failing code and a message. S_FALSE is a success
    // code, so it passes without throwing.
    try {
        OleCheck(STG_E_PATHNOTFOUND);
        FAIL() << "no exception";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), STG_E_PATHNOTFOUND);
        EXPECT_FALSE(e.Message().empty());
    }
    EXPECT_NO_THROW(OleCheck(S_FALSE));
}

}  // namespace
