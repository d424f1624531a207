/*
 * Checks conversion between a variant and its fixed field of bytes: VarToField writes each plain
 * kind's bytes and zeroes the rest, and VarFromField reads back only as many bytes as the
 * requested type uses. String and array variants have no field.
 */
#include "platform/rtl/variant_field.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

// Gives two lowercase hex digits per byte, high nibble first, in field order, so a byte 0xfe gives
// "fe".
std::string Hex(const TVarField& field) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (Byte b : field) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Each kind's bytes, and the value read back from them.
TEST(VariantField, EachPlainKindHasItsBytes) {
    struct Case {
        Variant value;
        const char* bytes;
    };
    const Case cases[] = {
        {Variant(), "0000000000000000"},
        {Null(), "0000000000000000"},
        {Variant(short(-2)), "feff000000000000"},
        {Variant(1145258561), "4142434400000000"},
        {Variant(1.5f), "0000c03f00000000"},
        {Variant(1.5), "000000000000f83f"},
        {Variant(Currency::FromScaled(125000)), "48e8010000000000"},
        {VarFromDateTime(TDateTime(40330)), "0000000040b1e340"},
        {Variant(true), "ffff000000000000"},
        {Variant(false), "0000000000000000"},
        {Variant(static_cast<signed char>(-1)), "ff00000000000000"},
        {Variant(static_cast<unsigned char>(200)), "c800000000000000"},
        {Variant(static_cast<unsigned short>(65535)), "ffff000000000000"},
        {Variant(4294967295u), "ffffffff00000000"},
        {Variant(-2LL), "feffffffffffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TVarField field;
        // Every byte starts as 0xAA, so an expected 00 shows that VarToField cleared the bytes
        // past the value; the currency case, for one, is the scaled integer 125000 (0x1e848)
        // stored little-endian.
        field.fill(0xAA);
        ASSERT_TRUE(VarToField(c.value, field));
        EXPECT_EQ(Hex(field), c.bytes);
        const Variant back = VarFromField(c.value.VarType(), field);
        EXPECT_EQ(back.VarType(), c.value.VarType());
        // Empty and Null have no text to compare, so only their type is checked.
        if (!VarIsEmpty(back) && !VarIsNull(back)) {
            EXPECT_EQ(VarToStr(back), VarToStr(c.value));
        }
    }
}

// Bytes beyond the type's own are not read, and references have no field.
TEST(VariantField, OnlyTheTypesBytesCountAndReferencesHaveNone) {
    TVarField field{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48};
    // Bytes 41 42 read little-endian give 0x4241, and the six bytes after them are ignored.
    EXPECT_EQ(VarFromField(varSmallint, field).AsInteger(), 0x4241);
    EXPECT_EQ(VarFromField(varInteger, field).AsInteger(), 0x44434241);
    // The boolean reads two bytes, and 0x0100 counts as true.
    EXPECT_TRUE(VarFromField(varBoolean, TVarField{0, 1}).AsBoolean());
    EXPECT_FALSE(VarToField(Variant("text"), field));
    EXPECT_FALSE(VarToField(VarArrayOf({Variant(1)}), field));
    EXPECT_THROW(VarFromField(varString, field), EVariantInvalidOpError);
}

}  // namespace
