/*
 * Unit tests for the string grid's text helpers. They cover how cell text is classified and how
 * wide text survives a round trip through the byte-string cell form. They also cover searches for
 * quotes and separators that must not match the trail byte of a double-byte character, R/C
 * references and URL prefixes, and conversions between the cell, stream and display forms of line
 * breaks. Each test is a table of cases or a chain of calls checked with EXPECT_EQ, with the input
 * streamed into the failure message. Double-byte inputs are built from UTF-8 through Ansi, so
 * their bytes follow the process code page.
 */
#include "stringgrid/BavUtil.h"

#include <gtest/gtest.h>

#include "platform/rtl/codepage.h"

namespace {

// Converts a UTF-8 literal to the active code page, so the tests can name double-byte characters
// by their glyph rather than by bytes.
AnsiString Ansi(const char8_t* utf8) { return Utf8ToAnsi(Utf8(utf8)); }

TEST(BavUtilText, CellTextKinds) {
    // From these cases: HTML counts only when the html flag is set and a closing tag or an
    // upper-case tag is present, so "<b>x" alone stays plain. The four-byte prefix form marks wide
    // text, and a wide text beginning with "=" is a formula.
    struct Case {
        AnsiString text;
        bool html;
        int kind;
    };
    const Case cases[] = {
        {"", true, ctkPlain},
        {"<b>x</b>", true, ctkHTML},
        {"<b>x</b>", false, ctkPlain},
        {"<b>x", true, ctkPlain},
        {"<B>x", true, ctkHTML},
        {"{\\rtf1 x}", true, ctkRichText},
        {"=A1+1", true, ctkFormula},
        {AnsiString("|\\\0A", 4), true, ctkWide},
        {AnsiString("|\\\0=", 4), true, ctkFormula},
        {"x|\\y", true, ctkPlain},
    };
    for (const Case& c : cases) EXPECT_EQ(GetCellTextKind(c.text, c.html), c.kind) << c.text;
}

TEST(BavUtilText, WideCellTextRoundTripsWithZeroBytes) {
    EXPECT_EQ(WideToCellText(u"A"), AnsiString("|\\\0A", 4));
    EXPECT_EQ(CellTextToWide(AnsiString("|\\\0A", 4)), u"A");
    // Covers CJK, a surrogate pair and U+0100, whose low byte is zero, so the round trip has to
    // keep zero bytes and surrogate halves intact.
    const WideString text = u"中文𠀀\u0100";
    EXPECT_EQ(CellTextToWide(WideToCellText(text)), text);
    EXPECT_EQ(CellTextToWide(AnsiString("|\\\0A\x01", 5)), u"A") << "an odd last byte is ignored";
    EXPECT_EQ(CellTextToWide(Ansi(u8"x|\\中")), u"x|\\中") << "the prefix elsewhere is plain ANSI text";

    const char16_t s[] = u"abcabc";
    // WideStrPos returns a pointer into the searched text: the first "ca" in "abcabc" starts at
    // index 2. An empty needle, a null text or a needle longer than the text gives nullptr.
    EXPECT_EQ(WideStrPos(s, u"ca"), s + 2);
    EXPECT_EQ(WideStrPos(s, u""), nullptr);
    EXPECT_EQ(WideStrPos(nullptr, u"a"), nullptr);
    EXPECT_EQ(WideStrPos(u"ab", u"abc"), nullptr);
    // WidePos is 1-based and counts UTF-16 units: 文 is the second unit of 中文, so the result is 2,
    // and 0 means not found.
    EXPECT_EQ(WidePos(u"文", u"中文"), 2);
    EXPECT_EQ(WidePos(u"x", u"中文"), 0);
}

TEST(BavUtilText, CellReferencesAndLinks) {
    struct Case {
        AnsiString text;
        bool ok;
        int col, row;
    };
    const Case cases[] = {
        {"r12c3", true, 3, 12}, {"R1C", false, 0, 0}, {"RxC3", false, 0, 0},
        {"R1C2", true, 2, 1},   {"C1R2", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1,-1 shows that a successful parse really wrote both fields.
        TGridCoord coord{-1, -1};
        EXPECT_EQ(ParseCellReference(c.text, coord), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(coord, (TGridCoord{c.col, c.row})) << c.text;
        }
    }
    struct UrlCase {
        AnsiString text, stripped;
        bool isUrl;
    };
    const UrlCase urls[] = {
        {"http://www.example.com/a/b", "www.example.com/a/b", true},
        {"mailto:shop@example.com", "shop@example.com", true},
        {"plain text", "plain text", false},
    };
    for (const UrlCase& u : urls) {
        EXPECT_EQ(IsURLText(u.text), u.isUrl);
        AnsiString s = u.text;
        StripURLPrefix(s);
        EXPECT_EQ(s, u.stripped);
    }
}

// 墊 is 0x89 0x7C in the code page: its trail byte is "|".
TEST(BavUtilText, SearchesStepOverTrailBytes) {
    const AnsiString pad = Ansi(u8"墊");
    ASSERT_EQ(pad, "\x89|");
    // Starting at 99 shows that the call overwrites the position even when it fails (it becomes -1
    // below).
    int position = 99;
    // Bytes are 0x89, |, a, |, b: the | at byte 2 is a trail byte and is stepped over, so the
    // 1-based result is 4.
    EXPECT_EQ(FindCharOutsideQuotes("|", pad + "a|b", position), '|');
    EXPECT_EQ(position, 4);
    EXPECT_EQ(FindCharOutsideQuotes("|", "\"a|b\"|c", position), '|');
    EXPECT_EQ(position, 6) << "a | between quotes is skipped";
    EXPECT_EQ(FindCharOutsideQuotes("|", pad, position), '\0');
    EXPECT_EQ(position, -1);

    // CharPosition, CountCharOccurrences and FindCharPos also skip trail bytes; here the match is
    // at byte 3, not 2.
    EXPECT_EQ(CharPosition('|', pad + "|"), 3);
    EXPECT_EQ(CountCharOccurrences('|', pad + "|" + pad), 1);
    position = 7;
    EXPECT_EQ(FindCharPos('|', pad, position), 0);
    EXPECT_EQ(position, 7) << "position is written only when found";

    // CutToken moves the text before the first separator into token and drops that separator from
    // s. Cutting an already empty s gives an empty token.
    AnsiString s = Ansi(u8"墊子,手机,") , token;
    CutToken(s, ",", token);
    EXPECT_EQ(token, Ansi(u8"墊子"));
    EXPECT_EQ(s, Ansi(u8"手机,"));
    CutToken(s, ",", token);
    EXPECT_EQ(token, Ansi(u8"手机"));
    CutToken(s, ",", token);
    EXPECT_EQ(token, "");
    EXPECT_EQ(s, "");

    // 乗 is 0x81 0x5C, its trail byte a backslash; ～ sits on 0x7E trails too.
    AnsiString backslash = Ansi(u8"乗n");
    // Bytes 0x81 0x5C n look like the escape \n but are one character and n, so only the real
    // escape is turned into a single CR.
    EXPECT_EQ(UnescapeNewlines(backslash + "\\n"), backslash + "\r");
    AnsiString tilde = "\x81~";  // a character whose trail byte is "~"
    AnsiString t = tilde + "~";
    TildeToLineBreaks(t);
    EXPECT_EQ(t, tilde + "\r\n");
    // Each character gets one fill mark, a double-byte one included, so 中a becomes two asterisks.
    AnsiString password = Ansi(u8"中a");
    FillWithChar(password, '*');
    EXPECT_EQ(password, "**");
}

// The stream's own form writes a cell's CR as TAB and its LF as byte 8, and
// undoes that where byte 8 shows; streams written so load as they were.
TEST(BavUtilText, StreamLinesInTheirOwnFormLoadAsWritten) {
    const struct {
        const char* line;
        const char* cell;
    } cases[] = {
        {"x\t\x08" "big", "x\r\nbig"},
        {"x\t\x08rest", "x\r\nrest"},
        {"line1\t\x08line2", "line1\r\nline2"},
        {"one\t\x08two\t\x08", "one\r\ntwo\r\n"},
        {"a\t\x08\x08" "b", "a\r\n\nb"},
        {"\xC3\xFB\t\x08\x95\x32\x82\x36", "\xC3\xFB\r\n\x95\x32\x82\x36"},
        {"a\nb", "a\nb"},
        {"a\tb", "a\tb"},
        {"a,b,c", "a,b,c"},
        {"", ""},
    };
    // Each case is checked both ways: decoding the line with Multilinecells on gives the cell, and
    // encoding the cell gives the line back.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeStreamLineBreaks(c.line, true), c.cell) << c.line;
        EXPECT_EQ(EncodeStreamLineBreaks(c.cell), c.line) << c.line;
    }
    // With Multilinecells off, decoding stops at the first encoded break and keeps only the first
    // line.
    EXPECT_EQ(DecodeStreamLineBreaks("x\t\x08" "big", false), "x") << "one line without Multilinecells";
}

// A text the form cannot carry (byte 8 without a CR; TAB or byte 8 beside a
// CR; a CR without any LF; byte 255 in front) is written escaped, never
// with a CR, and comes back byte for byte.
TEST(BavUtilText, StreamLinesEscapeOnlyWhatTheirFormCannotCarry) {
    // In the last text the units, written high byte first, put CR, TAB, byte 8, LF and byte 255
    // into the cell form, so wide cell texts go through the same escaping.
    const AnsiString texts[] = {"\x08q", "a\tb\r\nc", "a\x08\r\nb", "a\rb", "\xFFr\r\n", "x\xFF\xFFr",
                                WideToCellText(u"\u4E0D\u540D\u0908\u0A0D\u00FF")};
    for (const AnsiString& text : texts) {
        const AnsiString line = EncodeStreamLineBreaks(text);
        EXPECT_EQ(line.find('\r'), AnsiString::npos) << text;
        EXPECT_EQ(DecodeStreamLineBreaks(line, true), text) << text;
    }
    // An escaped text decoded with Multilinecells off also yields only its first line.
    EXPECT_EQ(DecodeStreamLineBreaks(EncodeStreamLineBreaks("a\rb"), false), "a");
}

TEST(BavUtilText, LineBreakConversions) {
    // RestoreLineBreaks turns byte 0x0B into CRLF.
    AnsiString s = "a\x0B" "b";
    RestoreLineBreaks(s);
    EXPECT_EQ(s, "a\r\nb");
    s = "^";
    TildeToLineBreaks(s);
    EXPECT_EQ(s, "");
    // Pairs become a lone LF and a trailing lone CR is dropped, so "a\r\nb\r" becomes "a\nb".
    EXPECT_EQ(RemoveCarriageReturns("a\r\nb\r"), "a\nb");
    AnsiString rest = "a\r\nb", line;
    CutFirstLine(rest, true, line);
    EXPECT_EQ(line, "a");
    EXPECT_EQ(rest, "b");
    // With the flag off, a bare CR still ends the line, but the rest is discarded rather than
    // kept.
    rest = "a\rb";
    CutFirstLine(rest, false, line);
    EXPECT_EQ(line, "a");
    EXPECT_EQ(rest, "");
    rest = "single";
    CutFirstLine(rest, true, line);
    EXPECT_EQ(line, "single");
    EXPECT_EQ(rest, "");
    // Lines are counted at each CR only when the flag is on; otherwise the text counts as one
    // line.
    EXPECT_EQ(CountTextLines("a\rb\rc", true), 3);
    EXPECT_EQ(CountTextLines("a\rb\rc", false), 1);
}

TEST(BavUtilText, Quotes) {
    // A doubled quote becomes one quote and a single quote is dropped.
    EXPECT_EQ(RemoveDoubledChar('"', "a\"\"b\"c"), "a\"bc");
    struct Case {
        AnsiString text;
        int position;
    };
    // FindClosingQuote returns the 1-based position of the first quote not paired with the next
    // byte and also stores it. In "ab\"\"c\"" the pair at 3 and 4 is skipped, giving 6. When no
    // quote closes, both the result and the stored position are 0.
    const Case cases[] = {
        {"abc\",x", 4}, {"ab\"\"c\"", 6}, {"abc", 0}, {"a\"\"b", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        int position = -5;
        EXPECT_EQ(FindClosingQuote('"', c.text, position), c.position) << c.text;
        EXPECT_EQ(position, c.position);
    }
    EXPECT_EQ(CountClosingQuotes('"', "a\",b\",c\""), 3);
    EXPECT_EQ(CountClosingQuotes('"', "abc"), 0);
    // Runs of even length close nothing, but the text's own end closes
    // after any run; a quote byte inside a double-byte character is none.
    EXPECT_EQ(CountClosingQuotes(',', "a,,b,c,,,d,,"), 3);
    EXPECT_EQ(CountClosingQuotes('|', "\x81|a|b"), 1);
    EXPECT_EQ(CountClosingQuotes('|', "a|b\x81|"), 1);
}

TEST(BavUtilText, MixedCase) {
    struct Case {
        AnsiString in, out;
    };
    // Letters are capitalised at the start and after apostrophes, hyphens, spaces, dots and
    // commas. Mc takes an upper-case third letter, iii becomes III, and all-caps input is lowered
    // first.
    const Case cases[] = {
        {"o'neil-smith", "O'Neil-Smith"}, {"mcdonald", "McDonald"},     {"john mcdonald", "John McDonald"},
        {"JOHN SMITH", "John Smith"},     {"henry iii", "Henry III"},  {"a.b,c", "A.B,C"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToMixedCase(c.in), c.out) << c.in;
    // The double-byte 张 is left as it is, while the word after the space is still capitalised.
    EXPECT_EQ(ToMixedCase(Ansi(u8"张 abc")), Ansi(u8"张 Abc"));
    EXPECT_EQ(LowerCaseChar('Q'), 'q');
    EXPECT_EQ(LowerCaseChar('1'), '1');
}

TEST(BavUtilText, PositionsAndRects) {
    int position = 0;
    // PosVar returns the 1-based position and also stores it in its third argument.
    EXPECT_EQ(PosVar("lo", "hello", position), 4);
    EXPECT_EQ(position, 4);
    // Only the searched text is upper-cased, so a lower-case needle never matches.
    EXPECT_EQ(UpperCasePos("<B>", "x<b>y"), 2);
    EXPECT_EQ(UpperCasePos("<b>", "x<b>y"), 0) << "the sub text is not upper-cased";
    TGridRect rect{1, 2, 3, 4};
    // The rectangle's edges count as inside: (1, 4) lies on its border.
    EXPECT_TRUE(CellInGridRect(rect, 1, 4));
    EXPECT_FALSE(CellInGridRect(rect, 0, 3));
    EXPECT_EQ(ClampToLimits(50, 10, 40), 40);
    EXPECT_EQ(ClampToLimits(5, 10, 40), 10);
    // When the upper limit is not above the lower one, clamping is skipped: 5 with limits 10 and
    // 10 stays 5, and 500 with limits 10 and 0 stays 500.
    EXPECT_EQ(ClampToLimits(5, 10, 10), 5);
    EXPECT_EQ(ClampToLimits(500, 10, 0), 500);
    EXPECT_EQ(MaxOf(2, 3), 3);
    EXPECT_EQ(MinOf(2, 3), 2);
}

}  // namespace
