/*
 * Checks the fixed national settings: code page 936 and locale 0x0804, locale lookups with their
 * size rules, ANSI to UTF-16 conversion and back, comparisons in either width, and OEM text read
 * as ANSI.
 */
#include "platform/rtl/winnls.h"

#include <gtest/gtest.h>

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"

namespace {

TEST(WinNls, CodePagesAndLocaleAreChinese) {
    EXPECT_EQ(GetACP(), 936u);
    EXPECT_EQ(GetOEMCP(), 936u);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0804u);
    char buffer[8];
    // The 4 is the three characters of "936" plus the terminator.
    EXPECT_EQ(GetLocaleInfo(GetUserDefaultLCID(), LOCALE_IDEFAULTANSICODEPAGE, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "936");
    EXPECT_EQ(GetLocaleInfo(0x0409, LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), 4);
    // A buffer of 3 cannot hold those 4 characters, so the call fails with 0.
    EXPECT_EQ(GetLocaleInfo(0x0804, LOCALE_IDEFAULTANSICODEPAGE, buffer, 3), 0) << "buffer too small";
    EXPECT_EQ(GetLocaleInfo(0x0804, 0x7777, buffer, sizeof buffer), 0) << "unknown item";
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SSHORTESTDAYNAME1, ""), "一");
    EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SSHORTESTDAYNAME7, ""), "日");
}

TEST(WinNls, ConvertsWithSizesAndTerminators) {
    AnsiString ansi = Utf8ToAnsi(Utf8(u8"中文𠀀a"));
    // Length -1 reads up to the terminator and counts it.
    int needed = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    EXPECT_EQ(needed, 6) << "two hanzi, a surrogate pair, a letter and the terminator";
    char16_t wide[6];
    // Room for 5 is one short, so nothing is converted and 0 comes back.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, 5), 0);
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, 6), 6);
    EXPECT_EQ(std::u16string(wide), u"中文𠀀a");

    // The two hanzi, given without a terminator, need 4 bytes, two for each.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, 2, nullptr, 0, nullptr, nullptr), 4);
    char back[16] = {};
    // The 10 bytes are 4 for the two hanzi, 1 for the letter and 1 for the terminator, which
    // leaves 4 for the character made of the surrogate pair.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, sizeof back, nullptr, nullptr), 10);
    EXPECT_EQ(AnsiString(back), ansi);
}

TEST(WinNls, ComparesInTheAnsiOrder) {
    struct Case {
        const char* a;
        const char* b;
        Cardinal flags;
        int expected;
    };
    // Without NORM_IGNORECASE, lowercase sorts before uppercase.
    const Case cases[] = {
        {"abc", "ABC", NORM_IGNORECASE, CSTR_EQUAL},
        {"abc", "ABC", 0, CSTR_LESS_THAN},
        {"abc", "abd", NORM_IGNORECASE, CSTR_LESS_THAN},
        {"b", "A", NORM_IGNORECASE, CSTR_GREATER_THAN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareStringA(0x0804, c.flags, c.a, -1, c.b, -1), c.expected) << c.a << " " << c.b;
        std::u16string a = AnsiToWide(c.a), b = AnsiToWide(c.b);
        // The wide form gets b's length without its terminator and must give the same answer as
        // the ANSI form.
        EXPECT_EQ(CompareStringW(0x0804, c.flags, a.c_str(), -1, b.c_str(), int(b.size())), c.expected);
    }
    EXPECT_EQ(CompareStringA(0x0804, 0, "ab", 1, "a", -1), CSTR_EQUAL) << "lengths cut the texts";
    // 0 is none of the CSTR_ results, so a null text fails.
    EXPECT_EQ(CompareStringA(0x0804, 0, nullptr, 0, "a", -1), 0);
}

TEST(WinNls, OemTextIsTheAnsiText) {
    AnsiString text = Utf8ToAnsi(Utf8(u8"墊|x"));
    char buffer[16];
    ASSERT_TRUE(OemToCharA(text.c_str(), buffer));
    EXPECT_EQ(AnsiString(buffer), text);
    // Converting in place, with one buffer as both source and target, leaves the text unchanged.
    ASSERT_TRUE(OemToCharA(buffer, buffer));
    EXPECT_EQ(AnsiString(buffer), text);
}

}  // namespace
