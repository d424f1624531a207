#include "platform/rtl/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct AnsiCase {
    const char* name;
    std::string ansi;
    std::string utf8;
};

// ANSI bytes -> UTF-8, including input that is invalid or cut short.
TEST(CodePage, DecodesAnsiTolerantly) {
    const AnsiCase cases[] = {
        {"ascii", "abc", "abc"},
        {"two-byte", "\xC8\xB7\xCA\xB5", Utf8(u8"确实")},
        {"trail is a backslash", "\x81\x5C", Utf8(u8"乗")},
        {"four-byte BMP", "\x81\x30\x81\x30", Utf8(u8"\u0080")},
        {"four-byte supplementary", "\x95\x32\x82\x36", Utf8(u8"𠀀")},
        {"lone 0x80 is the euro", "\x80", Utf8(u8"€")},
        {"0xFF", "a\xFF" "b", Utf8(u8"a\uFFFDb")},
        {"cut two-byte", "a\xC8", Utf8(u8"a\uFFFD")},
        {"cut four-byte keeps the digit", "\x81\x30", Utf8(u8"\uFFFD0")},
        {"bad trail", "\xC8\x7F", Utf8(u8"\uFFFD\u007F")},
    };
    for (const AnsiCase& c : cases) EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.name;
}

TEST(CodePage, EncodesEveryCharacterAndRoundTrips) {
    const std::string texts[] = {Utf8(u8"确实要退出本系统吗？"), Utf8(u8"乗表𠀀€"), Utf8(u8"ASCII and 中文 mixed")};
    for (const std::string& utf8 : texts) {
        AnsiString ansi = Utf8ToAnsi(utf8);
        EXPECT_EQ(AnsiToUtf8(ansi), utf8);
        EXPECT_EQ(WideToAnsi(AnsiToWide(ansi)), ansi);
        EXPECT_EQ(WideToUtf8(Utf8ToWide(utf8)), utf8);
    }
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8"€")), "\xA2\xE3");
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8"𠀀")), "\x95\x32\x82\x36");
}

TEST(CodePage, InvalidUtf8AndUtf16BecomeReplacementCharacters) {
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("a\xE4\xB8")), Utf8(u8"a\uFFFD"));
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("\xC0\xAF")), Utf8(u8"\uFFFD\uFFFD"));
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("\xED\xA0\x80")), Utf8(u8"\uFFFD"));
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), Utf8(u8"\uFFFDx"));
}

TEST(CodePage, StepsByCharacter) {
    const std::string s = "a\x81\x5C\x95\x32\x82\x36z\xC8";
    EXPECT_EQ(AnsiCharSize(s, 0), 1u);
    EXPECT_EQ(AnsiCharSize(s, 1), 2u);
    EXPECT_EQ(AnsiCharSize(s, 3), 4u);
    EXPECT_EQ(AnsiCharSize(s, 7), 1u);
    EXPECT_EQ(AnsiCharSize(s, 8), 1u);  // cut lead byte
    EXPECT_EQ(AnsiCharStart(s, 2), 1u);
    EXPECT_EQ(AnsiCharStart(s, 5), 3u);
    EXPECT_EQ(ByteType(s, 2), mbLeadByte);
    EXPECT_EQ(ByteType(s, 3), mbTrailByte);  // the "\" inside 乗
    EXPECT_EQ(ByteType(s, 8), mbSingleByte);
}

// Every byte's character start is the one found stepping from the text's
// start, in texts of lead, trail and digit bytes, cut and malformed
// characters, line breaks and spaces mixed at random.
TEST(CodePage, FindsEachBytesCharacterStartAsSteppingFromTheStartDoes) {
    const unsigned char bytes[] = {0x81, 0xC8, 0xFE, 0x30, 0x39, 0x40, 0x5C, 0x7E, 0x7F, 0x80,
                                   0xFF, 'a',  ' ',  '\r', '\n', 0x00, 0x2F, 0xA1, 0x95, 0x32};
    unsigned seed = 7;
    for (int text = 0; text < 300; ++text) {
        std::string s;
        for (;;) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 8) % 40 == 0) break;
            s += char(bytes[(seed >> 12) % std::size(bytes)]);
        }
        std::vector<std::size_t> expected(s.size());
        for (std::size_t start = 0; start < s.size(); start += AnsiCharSize(s, start))
            for (std::size_t i = start; i < start + AnsiCharSize(s, start); ++i) expected[i] = start;
        for (std::size_t pos = 0; pos < s.size(); ++pos) ASSERT_EQ(AnsiCharStart(s, pos), expected[pos]) << text;
        EXPECT_EQ(AnsiCharStart(s, s.size()), s.size());
    }
}

// The bytes iconv gives for the code point alone; empty where it has none.
std::string IconvGb18030(char32_t cp) {
    iconv_t cd = iconv_open("GB18030", "WCHAR_T");
    if (cd == iconv_t(-1)) return {};
    wchar_t input = wchar_t(cp);
    char output[8];
    char* in = reinterpret_cast<char*>(&input);
    char* out = output;
    std::size_t inLeft = sizeof input, outLeft = sizeof output;
    const bool converted = iconv(cd, &in, &inLeft, &out, &outLeft) != std::size_t(-1);
    iconv_close(cd);
    return converted ? std::string(output, out) : std::string();
}

// The tables compiled in are what the C library's iconv gives now, over the
// whole BMP: each code point encodes as iconv encodes it alone (as U+FFFD
// where iconv has no encoding), the bytes decode to the last code point that
// encodes to them, and every other two- and four-byte BMP code decodes as
// U+FFFD.
TEST(CodePage, TablesAgreeWithIconvOverTheWholeBmp) {
    const std::string replacement = IconvGb18030(0xFFFD);
    ASSERT_EQ(replacement, "\x84\x31\xA4\x37");
    std::map<std::string, char16_t> decoded;
    int wrong = 0;
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string bytes = IconvGb18030(cp);
        if (!bytes.empty() && bytes.size() != 1) decoded[bytes] = char16_t(cp);
        const std::string expected = bytes.empty() ? replacement : bytes;
        if (WideToAnsi(std::u16string(1, char16_t(cp))) != expected && ++wrong <= 5)
            ADD_FAILURE() << "U+" << std::hex << unsigned(cp) << " encodes unlike iconv";
    }
    std::vector<std::string> codes;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) codes.push_back({char(lead), char(trail)});
    for (unsigned linear = 0; linear < 39420; ++linear)
        codes.push_back({char(0x81 + linear / 12600), char(0x30 + linear / 1260 % 10),
                         char(0x81 + linear / 10 % 126), char(0x30 + linear % 10)});
    for (const std::string& code : codes) {
        const auto found = decoded.find(code);
        const char16_t expected = found == decoded.end() ? char16_t(0xFFFD) : found->second;
        if (AnsiToWide(code) != std::u16string(1, expected) && ++wrong <= 5)
            ADD_FAILURE() << "a code of " << code.size() << " bytes decodes unlike iconv";
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
