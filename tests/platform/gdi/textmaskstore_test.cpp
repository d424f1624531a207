/*
 * Tests a store that keeps rasterised text masks in one file between runs, keyed by byte strings
 * and a version string. Each test opens stores on the same path and adds masks, then checks with
 * Find what a fresh store on that file reads back. A different version sees nothing. The file
 * stays within kStoreBytes by dropping the oldest masks the current run did not use, and each run
 * gets a limited share of additions. A file that does not read wholly as sound masks is ignored
 * and then rewritten.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "platform/gdi/textmaskstore.h"
#include "platform/rtl/fileutils.h"
#include "tests/support/temp_dir.h"

namespace {

class TextMaskStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // Initialised from dir, so it relies on dir being declared first; the first two tests leave
    // creating the cache/serviora directories to the store.
    const std::string file = dir.file("cache/serviora/textmasks");
};

// MaskOf(3, 2) is {1, 2, 3, 2, 6, 5} with six ink bytes; width or height 0 gives empty coverage.
StoredTextMask MaskOf(int width, int height, char ink = '\xff') {
    // The coverage length width * height is computed in std::size_t.
    return {1, 2, width, height, width + 3, height + 4, std::string(std::size_t(width) * height, ink)};
}

TEST_F(TextMaskStoreTest, MasksComeBackInTheNextRunOfTheSameVersionOnly) {
    {
        TextMaskStore first(file, "1 Qt 6");
        EXPECT_FALSE(first.Find("恒通").has_value());
        first.Add("恒通", MaskOf(3, 2));
        // The key is built with an explicit length of 4, so it keeps its NUL and newline; the
        // store must treat keys as bytes, not C strings.
        first.Add(std::string("a\0b\n", 4), MaskOf(0, 0));
        // A mask added in this run is found at once, before any reopen.
        EXPECT_EQ(first.Find("恒通"), MaskOf(3, 2));
    }
    {
        // Another instance's masks are kept beside this one's.
        TextMaskStore other(file, "1 Qt 6");
        // A second store on the same file, opened after the first is gone.
        other.Add("维修", MaskOf(2, 5, '\x80'));
    }
    TextMaskStore next(file, "1 Qt 6");
    EXPECT_EQ(next.Find("恒通"), MaskOf(3, 2));
    EXPECT_EQ(next.Find(std::string("a\0b\n", 4)), MaskOf(0, 0));
    EXPECT_EQ(next.Find("维修"), MaskOf(2, 5, '\x80'));
    // The same masks under another version string are not offered.
    TextMaskStore otherRasteriser(file, "1 Qt 7");
    EXPECT_FALSE(otherRasteriser.Find("恒通").has_value());
}

TEST_F(TextMaskStoreTest, TheFileStaysBoundedKeepingWhatTheRunUsed) {
    // 400 * 400 = 160,000 bytes of coverage.
    const int side = 400;  // 160,000 bytes a mask: six fill the file
    {
        TextMaskStore earlier(file, "v");
        for (int i = 0; i < 6; ++i) earlier.Add("old" + std::to_string(i), MaskOf(side, side));
    }
    TextMaskStore run(file, "v");
    // Finding old0 marks it as used by this run.
    ASSERT_TRUE(run.Find("old0").has_value());
    // A seventh 160,000-byte mask does not fit beside the six, so an unused old one must go.
    run.Add("large", MaskOf(side, side));
    // With "large" this makes kAddedPerRun + 1 additions, so the last "new" one falls past the
    // run's share.
    for (int i = 0; i < TextMaskStore::kAddedPerRun; ++i) run.Add("new" + std::to_string(i), MaskOf(2, 2));
    std::string bytes;
    // The file is read while run is still open, so the bound must hold after each Add.
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    EXPECT_LE(bytes.size(), TextMaskStore::kStoreBytes);
    TextMaskStore next(file, "v");
    EXPECT_TRUE(next.Find("old0").has_value()) << "used by the run: kept";
    EXPECT_FALSE(next.Find("old1").has_value()) << "the oldest unused goes first";
    EXPECT_TRUE(next.Find("old2").has_value());
    EXPECT_TRUE(next.Find("large").has_value());
    EXPECT_TRUE(next.Find("new0").has_value());
    const std::string last = "new" + std::to_string(TextMaskStore::kAddedPerRun - 1);
    EXPECT_FALSE(next.Find(last).has_value()) << "past the run's share";
    // A run that found every mask it drew at the start keeps them over one
    // it draws later that does not fit beside them.
    {
        TextMaskStore full(file, "v");
        // old0, old2 to old5 and large are the six masks the file can hold.
        for (const char* key : {"old0", "old2", "old3", "old4", "old5", "large"}) ASSERT_TRUE(full.Find(key).has_value()) << key;
        full.Add("later", MaskOf(side, side));
    }
    TextMaskStore afterFull(file, "v");
    for (const char* key : {"old0", "old2", "old3", "old4", "old5", "large"})
        EXPECT_TRUE(afterFull.Find(key).has_value()) << key;
    EXPECT_FALSE(afterFull.Find("later").has_value());
    // A mask larger than the file's bound is not kept.
    TextMaskStore another(file, "v");
    // 1100 * 1000 = 1,100,000 bytes, which does not fit even in an empty file.
    another.Add("huge", MaskOf(1100, 1000));
    EXPECT_FALSE(TextMaskStore(file, "v").Find("huge").has_value());
}

// Little-endian: 0x01020304 is written as bytes 04 03 02 01.
void Put(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}

// A record as the store writes it, its fields as given.
std::string Record(const std::string& key, std::uint32_t keyLength, std::initializer_list<std::int32_t> fields,
                   const std::string& coverage) {
    // Key length, key bytes, six 32-bit fields and coverage, then zlib's CRC-32 of all of them.
    // The length is passed apart from the key so that a case can misstate it.
    std::string r;
    Put(r, keyLength);
    r += key;
    for (const std::int32_t f : fields) Put(r, std::uint32_t(f));
    r += coverage;
    Put(r, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(r.data()), uInt(r.size()))));
    return r;
}

// A file that does not read as masks of this version, wholly, is ignored,
// whatever its numbers claim, and a sound record beside a bad one is not
// read either.
TEST_F(TextMaskStoreTest, ADamagedOrHostileFileIsIgnored) {
    // Made here because the cases write the file themselves before any store runs.
    ASSERT_TRUE(ForceDirectories(dir.file("cache/serviora")));
    const std::string header = "serviora text masks\tv\n";
    // A 2 by 1 mask whose two coverage bytes match 2 * 1.
    const std::string sound = Record("k", 1, {0, 0, 2, 1, 2, 1}, "\xff\xff");
    std::string flipped = sound;
    // The last four bytes are the CRC, so size - 6 is the first coverage byte: the data changes
    // and the checksum does not.
    flipped[flipped.size() - 6] ^= 1;
    // "coverage past the file" claims 16384 * 16384 bytes while only two follow. "outside its full
    // mask" differs from the sound record only in its first field.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another version", "serviora text masks\tw\n" + sound},
        {"no header", sound},
        {"cut short", header + sound.substr(0, sound.size() - 1)},
        {"a flipped byte", header + flipped},
        {"key longer than the file", header + Record("k", 1u << 30, {0, 0, 2, 1, 2, 1}, "\xff\xff")},
        {"empty key", header + Record("", 0, {0, 0, 0, 0, 0, 0}, "")},
        {"coverage past the file", header + Record("k", 1, {0, 0, 16384, 16384, 16384, 16384}, "\xff\xff")},
        {"negative side", header + Record("k", 1, {0, 0, -2, -1, 2, 1}, "\xff\xff")},
        {"outside its full mask", header + Record("k", 1, {1, 0, 2, 1, 2, 1}, "\xff\xff")},
        {"a bad record after a sound one", header + sound + Record("j", 1, {0, 0, 9, 9, 1, 1}, "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomically(file, c.bytes));
        TextMaskStore store(file, "v");
        // Some cases hold a sound "k" record, yet none of them may yield it.
        EXPECT_FALSE(store.Find("k").has_value());
        // The Add rewrites the rejected file, and a fresh store must read it cleanly.
        store.Add("m", MaskOf(1, 1));
        EXPECT_EQ(TextMaskStore(file, "v").Find("m"), MaskOf(1, 1)) << "rewritten soundly";
    }
    ASSERT_TRUE(WriteFileAtomically(file, header + sound));
    // The same header and record are accepted here, so each case above fails only through its own
    // defect.
    EXPECT_EQ(TextMaskStore(file, "v").Find("k"), (StoredTextMask{0, 0, 2, 1, 2, 1, "\xff\xff"})) << "the sound file";
}

}  // namespace
