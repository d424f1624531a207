// The zlib streams: a stream written by hand inflates, every level round
// trips, truncated data and wrong moves raise, and the source is left
// right after the compressed data.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "report/core/qm_zlibex.h"
#include "support/address_space.h"

namespace {

std::string Contents(TMemoryStream& stream) {
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// Clear drops whatever an earlier pass left, so a reused stream holds only these bytes, and the
// position goes back to 0 so the next reader starts at the first byte.
void Fill(TMemoryStream& stream, const std::string& bytes) {
    stream.Clear();
    stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    stream.SetPosition(0);
}

// A zlib stream of one stored block: header 78 01, the block, Adler-32.
std::string StoredZlib(const std::string& data) {
    // Adler-32 by hand: a starts at 1 and b at 0, both kept modulo 65521; for the single byte "a"
    // (97) a becomes 98 and b becomes 98, giving 0x00620062.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = b << 16 | a;
    // A stored block's length is 16 bits, so this builder is only valid for data shorter than
    // 65536 bytes; the test passes 19 bytes.
    const auto len = static_cast<std::uint16_t>(data.size());
    // After the two header bytes comes the block header with the final bit set and the stored
    // type, then LEN little-endian and its ones' complement NLEN; for 19 bytes that is 13 00 ec
    // ff.
    std::string out = {'\x78', '\x01', '\x01', char(len & 0xFF), char(len >> 8), char(~len & 0xFF),
                       char((~len >> 8) & 0xFF)};
    out += data;
    // The checksum goes out most significant byte first, shifts 24, 16, 8, 0.
    for (int shift = 24; shift >= 0; shift -= 8) out += char(adler >> shift & 0xFF);
    return out;
}

std::string SamplePage() {
    std::string text;
    // Thousands of near-identical lines mixing ASCII and multi-byte characters, so every
    // compressing level must get the text under a quarter of its size.
    for (int i = 0; i < 3000; ++i) text += "Memo" + std::to_string(i) + " 顾客取机凭证\r\n";
    return text;
}

std::string Compressed(const std::string& data, TZCompressionLevel level) {
    TMemoryStream source, target;
    Fill(source, data);
    CompressStream(&source, &target, level);
    return Contents(target);
}

TEST(QmZLibEx, ErrorTextsByReturnCode) {
    const char* texts[] = {"file error", "stream error", "data error", "insufficient memory", "buffer error",
                           "incompatible version"};
    // Codes -1 down to -6 index texts[0] to texts[5]; -3 gives texts[2], "data error".
    for (int code = -1; code >= -6; --code) EXPECT_EQ(ZErrorText(code), texts[-code - 1]);
}

TEST(QmZLibEx, AHandWrittenStoredBlockInflates) {
    TMemoryStream source, target;
    Fill(source, StoredZlib("prepared page bytes"));
    DecompressStream(&source, &target);
    EXPECT_EQ(Contents(target), "prepared page bytes");
}

TEST(QmZLibEx, EveryLevelRoundTrips) {
    const std::string page = SamplePage();
    for (TZCompressionLevel level : {zcNone, zcFastest, zcDefault, zcMax}) {
        const std::string packed = Compressed(page, level);
        ASSERT_GE(packed.size(), 2u);
        // Even zcNone must begin with 0x78, so every level writes a real zlib header, not raw
        // deflate.
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78) << level;
        // Stored output cannot shrink, so only the compressing levels face the quarter-size bound.
        if (level != zcNone) {
            EXPECT_LT(packed.size(), page.size() / 4) << level;
        }
        TMemoryStream source, target;
        Fill(source, packed);
        DecompressStream(&source, &target);
        EXPECT_EQ(Contents(target), page) << level;
    }
    // Eight bytes are two for the header, two for the block and four for the checksum.
    EXPECT_EQ(Compressed("", zcFastest).size(), 8u);  // header, empty final block, Adler-32
}

TEST(QmZLibEx, TruncatedOrDamagedDataRaises) {
    const std::string packed = Compressed(SamplePage(), zcFastest);
    // Three inputs: half the stream, the stream short of its last 3 checksum bytes, and a valid
    // header followed by bytes that are not valid deflate data.
    for (const std::string& broken : {packed.substr(0, packed.size() / 2), packed.substr(0, packed.size() - 3),
                                      std::string("\x78\x01\xFF\xFF\xFF\xFF", 6)}) {
        TMemoryStream source, target;
        Fill(source, broken);
        try {
            DecompressStream(&source, &target);
            ADD_FAILURE() << "no error for " << broken.size() << " bytes";
        } catch (const EZDecompressionError& e) {
            // Cut input may end as "buffer error" (no progress possible) rather than "data error",
            // so either message is accepted.
            EXPECT_TRUE(e.Message() == "data error" || e.Message() == "buffer error") << e.Message();
        }
    }
}

// Every page of a preview inflates through a stream of its own: each must
// give its zlib state back (the heap figures stay 0 under the sanitizer,
// whose leak check covers it there).
TEST(QmZLibEx, InflatingKeepsNoMemoryBehind) {
    const std::string packed = Compressed(SamplePage(), zcFastest);
    TMemoryStream source, target;
    const auto inflateOnce = [&] {
        Fill(source, packed);
        target.Clear();
        DecompressStream(&source, &target);
    };
    // One warm-up inflate first, so one-time allocations fall before the baseline.
    inflateOnce();
    // uordblks is the bytes glibc's malloc has handed out and not had back.
    const long long before = static_cast<long long>(mallinfo2().uordblks);
    for (int page = 0; page < 100; ++page) inflateOnce();
    // The bound is 1 MiB over 100 calls, so a loss of more than about 10,485 bytes per inflate
    // fails the test.
    EXPECT_LT(static_cast<long long>(mallinfo2().uordblks) - before, 1 << 20);
}

// The process's memory in use: its pages resident after the heap gave
// back what it holds free.
long long ResidentBytes() {
    // Returning free heap pages to the system first keeps buffers already freed from counting as
    // resident.
    malloc_trim(0);
    long long pages = 0, resident = 0;
    // statm gives total pages, then resident pages; only the resident count is used, scaled by the
    // page size.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Inflating writes each byte it inflates once and clears no room ahead of
// it: 24 MB of bytes that do not deflate (pictures already packed) take
// little more than those bytes, not the four times the packed size that
// was made ready and cleared for them.
TEST(QmZLibEx, InflatingTouchesOnlyTheMemoryItFills) {
    // Under the sanitizer the allocator holds its own pages, so resident size says nothing about
    // what inflating touches.
    if (kShadowAddressSpaceReserved) GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
    // 24 << 20 is 25,165,824 bytes.
    std::string noise(std::size_t(24) << 20, '\0');
    std::uint32_t seed = 132;
    // A linear congruential step keeps its top byte per character; such bytes barely deflate, so
    // the packed size stays near 24 MiB.
    for (char& c : noise) c = char((seed = seed * 1664525 + 1013904223) >> 24);
    TMemoryStream source, target;
    Fill(source, Compressed(noise, zcFastest));
    // The original is emptied before the baseline is taken.
    noise = {};
    const long long before = ResidentBytes();
    DecompressStream(&source, &target);
    ASSERT_EQ(target.Size(), Int64(24) << 20);
    // The bound is 30 MiB (5/4 of 24 MiB); clearing room for four times the packed size up front
    // would touch near 96 MiB and fail.
    EXPECT_LT(ResidentBytes() - before, (Int64(24) << 20) * 5 / 4);
}

TEST(QmZLibEx, ReadingToTheEndLeavesTheSourceRightAfterTheData) {
    const std::string packed = Compressed(SamplePage(), zcMax);
    TMemoryStream source;
    Fill(source, "head" + packed + "TAIL");
    // Skips the 4-byte "head" so the inflater starts at the zlib header.
    source.SetPosition(4);
    TZDecompressionStream inflater(&source);
    // Asking for 10 bytes more than the data holds makes Read stop at the end of the compressed
    // data and report only what it gave.
    std::string out(SamplePage().size() + 10, '\0');
    EXPECT_EQ(inflater.Read(out.data(), static_cast<Integer>(out.size())), static_cast<Integer>(SamplePage().size()));
    EXPECT_TRUE(inflater.EndOfData());
    // The source must stand exactly past the packed bytes, so "TAIL" is still unread for the next
    // reader.
    EXPECT_EQ(source.Position(), static_cast<Int64>(4 + packed.size()));
    char tail[4];
    source.ReadBuffer(tail, 4);
    EXPECT_EQ(std::string(tail, 4), "TAIL");
}

TEST(QmZLibEx, SeekRules) {
    const std::string page = SamplePage();
    TMemoryStream source;
    Fill(source, Compressed(page, zcDefault));
    TZDecompressionStream inflater(&source);
    int progress = 0;
    inflater.OnProgress = [&](TObject*) { ++progress; };
    // A forward seek inflates and throws away 10,000 bytes, and that work must fire OnProgress at
    // least once.
    EXPECT_EQ(inflater.Seek(10000, soCurrent), 10000);
    EXPECT_GT(progress, 0);
    EXPECT_EQ(inflater.Seek(20000, soBeginning), 20000);
    // Seeking back to 100 or by a negative amount is refused; only forward moves, the end, and a
    // restart at 0 are accepted.
    EXPECT_THROW(inflater.Seek(100, soBeginning), EZDecompressionError);
    EXPECT_THROW(inflater.Seek(-1, soCurrent), EZDecompressionError);
    // Seeking to the end inflates everything left and returns the full inflated size.
    EXPECT_EQ(inflater.Seek(0, soEnd), static_cast<Int64>(page.size()));
    // Going back to 0 is allowed: the next read yields the page's first four bytes, "Memo".
    EXPECT_EQ(inflater.Seek(0, soBeginning), 0);
    char first[4];
    inflater.ReadBuffer(first, 4);
    EXPECT_EQ(std::string(first, 4), "Memo");
    try {
        inflater.Write(first, 1);
        ADD_FAILURE();
    } catch (const EZDecompressionError& e) {
        EXPECT_EQ(e.Message(), "Invalid ZStream operation!");
    }

    TMemoryStream target;
    TZCompressionStream compressor(&target, zcFastest);
    compressor.WriteBuffer(page.data(), 100);
    // The compressor reports how many uncompressed bytes it has taken, 100, not its output
    // position.
    EXPECT_EQ(compressor.Seek(0, soCurrent), 100);
    EXPECT_THROW(compressor.Seek(0, soBeginning), EZCompressionError);
    EXPECT_THROW(compressor.Read(first, 1), EZCompressionError);
}

TEST(QmZLibEx, TheDestinationMayBeMovedBetweenWrites) {
    const std::string page = SamplePage();
    TMemoryStream target;
    // Two bytes written before the compressor exists, so its output must begin at position 2.
    target.WriteBuffer("ab", 2);
    {
        // target is read only after this scope ends and the compressor is gone, so its output is
        // complete by then.
        TZCompressionStream compressor(&target, zcFastest);
        compressor.WriteBuffer(page.data(), static_cast<Integer>(page.size() / 2));
        // The target is moved to 0 mid-way; the compressor must keep writing where its own output
        // stopped, or "ab" would be overwritten.
        target.SetPosition(0);
        compressor.WriteBuffer(page.data() + page.size() / 2, static_cast<Integer>(page.size() - page.size() / 2));
    }
    EXPECT_EQ(Contents(target).substr(0, 2), "ab");
    TMemoryStream source, out;
    // Drops the two leading bytes so only the compressor's output is inflated.
    Fill(source, Contents(target).substr(2));
    DecompressStream(&source, &out);
    EXPECT_EQ(Contents(out), page);
}

}  // namespace
