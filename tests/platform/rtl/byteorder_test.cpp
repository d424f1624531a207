// The one little-endian reader and writer: numbers keep their bytes in the
// file's order whatever the machine, and a reader never reads past its
// bytes nor trusts a count they cannot hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/byteorder.h"

TEST(ByteOrder, NumbersRoundTripInFileOrder) {
    std::string out;
    le::Put16(out, 0xFEFF);
    le::Put32(out, 0x12345678);
    le::Append(out, std::int16_t(-2));
    le::Append(out, std::uint64_t(0x0102030405060708));
    EXPECT_EQ(out, std::string("\xFF\xFE\x78\x56\x34\x12\xFE\xFF\x08\x07\x06\x05\x04\x03\x02\x01", 16));

    ByteReader in(out);
    EXPECT_EQ(in.U16(), 0xFEFF);
    EXPECT_EQ(in.U32(), 0x12345678u);
    EXPECT_EQ(in.S16(), -2);
    EXPECT_EQ(in.U64(), 0x0102030405060708u);
    EXPECT_EQ(in.Left(), 0u);
    EXPECT_FALSE(in.Failed());

    std::vector<unsigned char> patched(6, 0);
    le::Put32At(patched, 1, 0xA1B2C3D4);
    EXPECT_EQ(patched, (std::vector<unsigned char>{0, 0xD4, 0xC3, 0xB2, 0xA1, 0}));
}

TEST(ByteOrder, ReadsPastTheEndFailAndReadZero) {
    const std::string bytes("\x01\x02\x03", 3);
    ByteReader in(bytes);
    EXPECT_EQ(in.U16(), 0x0201);
    EXPECT_EQ(in.U32(), 0u);  // two bytes short
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Position(), 2u);
    EXPECT_TRUE(in.Take(2).empty());
    EXPECT_EQ(in.U8(), 3);

    // Fixed offsets: whatever lies even partly outside reads as 0.
    EXPECT_EQ(in.At<std::uint16_t>(1), 0x0302);
    EXPECT_EQ(in.At<std::uint16_t>(2), 0);
    EXPECT_EQ(in.At<std::uint32_t>(SIZE_MAX - 1), 0u);
    EXPECT_EQ(le::U32At(bytes, 0), 0u);
}

TEST(ByteOrder, CountsAreCheckedAgainstTheBytesLeft) {
    const std::string bytes(10, 'x');
    ByteReader in(bytes);
    in.Skip(2);
    EXPECT_TRUE(in.Fits(4, 2));
    EXPECT_FALSE(in.Fits(5, 2));
    EXPECT_FALSE(in.Fits(0xFFFFFFFFFFFFFFFFull, 4));  // no overflow in the check
    in.Seek(11);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Position(), 2u);
}
