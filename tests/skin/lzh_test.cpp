// The LZHUF decoder against the project's encoder and against streams
// worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "skin/LZH.h"
#include "tools/skinpack/LZHEncoder.h"

namespace {

// Holds Unpack's result together with every byte the write callback received. The bytes are kept
// even when decoding fails, so the tests can check how much came out.
struct TDecoded {
    bool ok;
    std::vector<Byte> bytes;
};

// Decodes a package (int32 size, then the stream) through the callbacks.
TDecoded Decode(const std::vector<Byte>& package) {
    // The leading size is copied in host byte order, so on a little-endian host the hand-made
    // prefix 0x01 0x00 0x00 0x00 reads as 1.
    Integer size = 0;
    std::memcpy(&size, package.data(), sizeof size);
    std::size_t position = sizeof size;
    TDecoded result{false, {}};
    TLZH decoder;
    result.ok = decoder.Unpack(
        size,
        [&](const void* buffer, Integer count, Integer& written) {
            const auto* bytes = static_cast<const Byte*>(buffer);
            result.bytes.insert(result.bytes.end(), bytes, bytes + count);
            written = count;
        },
        [&](void* buffer, Integer count, Integer& got) {
            // The read callback hands out at most what remains and, once past the end, reports
            // zero bytes instead of reading beyond the vector. A cut or short package therefore
            // reaches the decoder as a stream that runs dry.
            got = static_cast<Integer>(std::min<std::size_t>(count, package.size() - position));
            std::memcpy(buffer, package.data() + position, got);
            position += got;
        });
    return result;
}

std::vector<Byte> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Values fall in 0 to alphabet - 1: 256 gives bytes that hardly compress, and 2 gives only zeros
// and ones. A fixed seed makes each run produce the same bytes.
std::vector<Byte> RandomBytes(std::size_t count, unsigned seed, int alphabet) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    std::vector<Byte> bytes(count);
    for (Byte& b : bytes) b = static_cast<Byte>(pick(random));
    return bytes;
}

// Words are appended until the text holds at least `count` characters, then it is cut to exactly
// `count`, which may split the last word. Seed 7 keeps the text the same on every run.
std::vector<Byte> Text(std::size_t count) {
    static const char* words[] = {"phone ", "repair ", "screen ", "battery ", "the ", "customer ", "order\r\n"};
    std::mt19937 random(7);
    std::string text;
    while (text.size() < count) text += words[random() % 7];
    text.resize(count);
    return Bytes(text);
}

// Two blocks of random bytes 4,096 apart, so the second can only be
// found at the ring's full distance.
std::vector<Byte> MatchAtFullDistance() {
    // 4,146 random bytes are made, then the first 50 are copied to offset 4096, so the repeat
    // starts exactly 4096 bytes after its source.
    std::vector<Byte> bytes = RandomBytes(4096 + 50, 3, 256);
    std::copy(bytes.begin(), bytes.begin() + 50, bytes.begin() + 4096);
    return bytes;
}

// Runs of every period from 1 to 40 bytes, each of a random pattern and
// length, so that matches copy from every distance nearer than their
// length, and past the window's flushes.
std::vector<Byte> Runs(std::size_t count) {
    // Each run repeats a pattern of 1 to 40 random bytes up to a length of 1 to 300, cutting the
    // last copy short. For example, a 3-byte pattern with length 7 gives p0 p1 p2 p0 p1 p2 p0.
    std::mt19937 random(5);
    std::vector<Byte> bytes;
    while (bytes.size() < count) {
        const std::vector<Byte> pattern = RandomBytes(1 + random() % 40, static_cast<unsigned>(random()), 256);
        const std::size_t length = 1 + random() % 300;
        for (std::size_t k = 0; k < length; ++k) bytes.push_back(pattern[k % pattern.size()]);
    }
    bytes.resize(count);
    return bytes;
}

// `name` becomes the test's suffix through the name generator of the instantiation, so it must be
// a valid test name.
struct TRoundTrip {
    const char* name;
    std::vector<Byte> data;
};

class LZHRoundTrip : public testing::TestWithParam<TRoundTrip> {};

// Packs with the project's encoder and decodes the result; decoding must succeed and give back the
// input byte for byte.
TEST_P(LZHRoundTrip, DecodesWhatTheEncoderPacked) {
    const std::vector<Byte>& data = GetParam().data;
    const TDecoded decoded = Decode(TLZHEncoder().Pack(data));
    EXPECT_TRUE(decoded.ok);
    EXPECT_TRUE(decoded.bytes == data);
}

// "Empty" covers a declared size of 0, where decoding must succeed and produce nothing.
INSTANTIATE_TEST_SUITE_P(
    Payloads, LZHRoundTrip,
    testing::Values(TRoundTrip{"Empty", {}}, TRoundTrip{"OneByte", {'A'}},
                    TRoundTrip{"HundredSpaces", std::vector<Byte>(100, ' ')},
                    TRoundTrip{"RepeatedPattern", Bytes(std::string(3000, 'x') + "abcabcabcabcabcabcabcabc")},
                    TRoundTrip{"RandomBytes70K", RandomBytes(70 * 1024, 1, 256)},
                    TRoundTrip{"TwoLetters200K", RandomBytes(200 * 1024, 2, 2)},
                    TRoundTrip{"Text400K", Text(400 * 1024)},
                    TRoundTrip{"RandomBytes2M", RandomBytes(2 * 1024 * 1024, 4, 256)},
                    TRoundTrip{"Runs2M", Runs(2 * 1024 * 1024)},
                    TRoundTrip{"MatchAtDistance4096", MatchAtFullDistance()}),
    [](const testing::TestParamInfo<TRoundTrip>& info) { return info.param.name; });

TEST(LZH, LeafOfLetterAInTheInitialTreeIsNineBits) {
    const TDecoded decoded = Decode({0x01, 0x00, 0x00, 0x00, 0xE6, 0x80});
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.bytes, Bytes("A"));
}

// Declares 7 output bytes for a three-byte stream. The spaces come from a match that reaches back
// before any byte has been written.
TEST(LZH, MatchBeforeTheFirstByteCopiesTheRingsSpaces) {
    const TDecoded decoded = Decode({0x07, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00});
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.bytes, Bytes("       "));
}

// The encoder must produce exactly the package that the first hand-made fixture decodes, so
// encoder and decoder are pinned to the same bits.
TEST(LZH, EncoderWritesTheHandCheckedCodes) {
    EXPECT_EQ(TLZHEncoder().Pack(Bytes("A")), (std::vector<Byte>{0x01, 0x00, 0x00, 0x00, 0xE6, 0x80}));
}

TEST(LZH, OutputStopsAtExactlyTheSizeEvenInsideAMatch) {
    // The seven-space match of the fixture above, asked for three bytes.
    const TDecoded decoded = Decode({0x03, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00});
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.bytes, Bytes("   "));
}

// Cutting the package in half starves the read callback partway through. Unpack must report
// failure, and fewer than all 10,000 bytes may come out.
TEST(LZH, StreamThatEndsEarlyFails) {
    std::vector<Byte> package = TLZHEncoder().Pack(Text(10000));
    package.resize(package.size() / 2);
    const TDecoded decoded = Decode(package);
    EXPECT_FALSE(decoded.ok);
    EXPECT_LT(decoded.bytes.size(), 10000u);
}

// The size is overwritten with a value far beyond what the stream encodes, so the read callback
// runs dry before that many bytes are produced, and Unpack must return false.
TEST(LZH, SizeLargerThanTheStreamFails) {
    std::vector<Byte> package = TLZHEncoder().Pack(Text(1000));
    const Integer lyingSize = 1000000;
    std::memcpy(package.data(), &lyingSize, sizeof lyingSize);
    EXPECT_FALSE(Decode(package).ok);
}

}  // namespace
