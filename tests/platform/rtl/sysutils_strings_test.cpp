/*
 * Checks the string helpers from sysutils.h against a double-byte encoding in which a lead byte
 * such as 0x81 can be followed by a trail byte that looks like ASCII: a backslash, a letter or a
 * bar. Most cases pair a plain routine with its Ansi counterpart. Together they check that case
 * mapping, comparing, quoting, replacing, searching and delimiter lookups step over whole
 * characters, so a trail byte is never folded, matched or taken as a delimiter. Positions given to
 * and returned by Pos, Copy, Delete, Insert, LastDelimiter and IsDelimiter are 1-based.
 */
#include <gtest/gtest.h>

#include "platform/rtl/sysutils.h"

namespace {

// Bytes 81 5C: a Chinese character whose second byte is "\".
const AnsiString kBackslashTrail = "乗";
// Characters whose second byte is an ASCII letter or "|".
const AnsiString kLowerATrail = "\x81\x61";
// kLowerATrail and kUpperATrail differ only in the case of their trail byte, so a routine that
// treats them as equal has folded inside a character.
const AnsiString kUpperATrail = "\x81\x41";
const AnsiString kBarTrail = "\x81\x7C";

// Tabs, line breaks and control bytes such as \x01 count as blanks at either end, while inner
// spaces are kept; an all-blank string trims to empty.
TEST(SysUtilsStrings, TrimRemovesBlanksAndControlsAtTheEnds) {
    EXPECT_EQ(Trim(" \t 中文 a \r\n"), "中文 a");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_EQ(TrimRight("  x \x01"), "  x");
    EXPECT_EQ(Trim(" \t "), "");
}

// UpperCase and LowerCase change only ASCII letters, yet they still walk whole characters. The
// letter after kLowerATrail's lead byte is a trail byte and stays as it is, while the separate
// letter that follows is mapped.
TEST(SysUtilsStrings, CaseMappingStepsByCharacter) {
    EXPECT_EQ(UpperCase("abc中文xyz"), "ABC中文XYZ");
    EXPECT_EQ(UpperCase(kLowerATrail + "a"), kLowerATrail + "A");
    EXPECT_EQ(LowerCase(kUpperATrail + "A"), kUpperATrail + "a");
    EXPECT_EQ(UpperCase("ａｂｃ"), "ａｂｃ");
    // The Ansi variants also map full-width, Greek and Cyrillic letters, and they leave hanzi
    // alone.
    EXPECT_EQ(AnsiUpperCase("abcａｂｚαβωабвёя乗"), "ABCＡＢＺΑΒΩАБВЁЯ乗");
    EXPECT_EQ(AnsiLowerCase("ABCＡＢＺΑΒΩАБВЁЯ乗"), "abcａｂｚαβωабвёя乗");
    EXPECT_EQ(AnsiUpperCase(kLowerATrail), kLowerATrail);
    // WideUpperCase maps the final sigma ς to Σ and ÿ to Ÿ, and leaves ÷, which has no case.
    EXPECT_EQ(WideUpperCase(u"abcàÿ÷ａｚαςωабяё乗"), u"ABCÀŸ÷ＡＺΑΣΩАБЯЁ乗");
}

// One row of the table below: the routine under test, a label for failure messages, both operands
// and the expected sign.
struct CompareCase {
    int (*compare)(const AnsiString&, const AnsiString&);
    const char* name;
    AnsiString a, b;
    int expected;
};

TEST(SysUtilsStrings, CompareRoutines) {
    // CompareStr compares bytes as unsigned, so a high lead byte sorts after 'z'. CompareText
    // folds only ASCII, so the trail-byte and full-width pairs stay distinct. The Ansi routines
    // order hanzi by pinyin and put letters before them. AnsiCompareStr orders by letter first and
    // only then puts lower case before upper.
    const CompareCase cases[] = {
        {CompareStr, "CompareStr bytes", "abc", "abd", -1},
        {CompareStr, "CompareStr case", "a", "B", 1},
        {CompareStr, "CompareStr prefix", "ab", "abc", -1},
        {CompareStr, "CompareStr high bytes are unsigned", "z", "中", -1},
        {CompareText, "CompareText folds ASCII", "HeLLo", "hello", 0},
        {CompareText, "CompareText orders", "abc", "ABD", -1},
        {CompareText, "CompareText keeps trail bytes", kLowerATrail, kUpperATrail, 1},
        {CompareText, "CompareText leaves full-width", "ａ", "Ａ", 1},
        {AnsiCompareText, "pinyin order", "啊", "张", -1},
        {AnsiCompareText, "folds ASCII", "Zhang三", "zhang三", 0},
        {AnsiCompareText, "folds full-width", "ａ", "Ａ", 0},
        {AnsiCompareText, "letters before hanzi", "z", "啊", -1},
        {AnsiCompareStr, "primary order first", "A", "b", -1},
        {AnsiCompareStr, "lower case first on a tie", "a", "A", -1},
        {AnsiCompareStr, "first differing character decides", "Ab", "aB", 1},
        {AnsiCompareStr, "equal", "张a", "张a", 0},
        {AnsiCompareStr, "hanzi by pinyin", "张", "啊", 1},
    };
    for (const CompareCase& c : cases) {
        int result = c.compare(c.a, c.b);
        // Only the sign is checked, because the routines may return any magnitude: (result > 0) -
        // (result < 0) turns -37 into 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.name;
    }
    // SameText folds only ASCII, AnsiSameText also folds full-width letters, and AnsiSameStr is
    // case-sensitive.
    EXPECT_TRUE(SameText("ABC", "abc"));
    EXPECT_FALSE(SameText(kLowerATrail, kUpperATrail));
    EXPECT_TRUE(AnsiSameText("ａbc", "ＡBC"));
    EXPECT_FALSE(AnsiSameStr("a", "A"));
}

// Folding as it compares gives the order of the folded copies.
TEST(SysUtilsStrings, TextComparesOrderAsTheUpperCasesDo) {
    // The samples include the empty string, case pairs in four scripts, hanzi, both trail-byte
    // characters and "z\x81", which ends in a lone lead byte.
    const AnsiString samples[] = {"",   "a",          "A",          "ab",      "Zhang三", "zhang三", "ａbc",
                                  "ＡBC", "αβω",        "ΑΒΩ",        "абвё",    "АБВЁ",    "乗a",     "啊",
                                  "张",  kLowerATrail, kUpperATrail, "z\x81", "Z"};
    auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const AnsiString& a : samples)
        for (const AnsiString& b : samples) {
            // Comparing the upper-cased copies byte by byte is the reference order. Both text
            // comparisons must agree with it in sign for every ordered pair, including each string
            // against itself.
            EXPECT_EQ(sign(AnsiCompareText(a, b)), sign(AnsiUpperCase(a).compare(AnsiUpperCase(b)))) << a << " / " << b;
            EXPECT_EQ(sign(CompareText(a, b)), sign(UpperCase(a).compare(UpperCase(b)))) << a << " / " << b;
        }
}

TEST(SysUtilsStrings, Quoting) {
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    // The quote character is a parameter, and only quote bytes that begin a character are doubled.
    EXPECT_EQ(AnsiQuotedStr("say \"乗\"", '"'), "\"say \"\"乗\"\"\"");
    // The trail byte of 乗 is a backslash: only the backslash of its own is doubled.
    EXPECT_EQ(AnsiQuotedStr("乗\\a", '\\'), "\\乗\\\\a\\");
    EXPECT_EQ(AnsiQuotedStr("", '"'), "\"\"");
    // AnsiDequotedStr keeps the text up to the closing quote and ignores what follows it, so
    // 'a'rest gives a. Input that does not start with the quote, or whose quote never closes,
    // comes back unchanged.
    const struct {
        AnsiString quoted, expected;
    } cases[] = {
        {"'it''s'", "it's"}, {"''", ""},          {"'乗表'", "乗表"}, {"'a'rest", "a"},
        {"abc", "abc"},      {"'unclosed", "'unclosed"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AnsiDequotedStr(c.quoted, '\''), c.expected) << c.quoted;

    // AnsiExtractQuotedStr also cuts the quoted part out of its argument and leaves what follows.
    // In '乗'' the doubled quote becomes one quote, and text without a closing quote is taken up to
    // its end. A string without a leading quote yields empty and is left whole.
    const struct {
        AnsiString source, extracted, rest;
    } extracts[] = {
        {"'it''s' more", "it's", " more"}, {"'乗''", "乗'", ""}, {"plain", "", "plain"}, {"", "", ""},
    };
    for (const auto& c : extracts) {
        AnsiString source = c.source;
        EXPECT_EQ(AnsiExtractQuotedStr(source, '\''), c.extracted) << c.source;
        EXPECT_EQ(source, c.rest) << c.source;
    }
    // UpCase maps a single byte and changes only ASCII a to z; 0xE4 comes back unchanged.
    EXPECT_EQ(UpCase('a'), 'A');
    EXPECT_EQ(UpCase('Z'), 'Z');
    EXPECT_EQ(UpCase('\xE4'), '\xE4');
}

TEST(SysUtilsStrings, StringReplaceMatchesWholeCharactersOnly) {
    // Without rfReplaceAll only the first match is replaced. Matches do not overlap, so aa in aaa
    // is replaced once from the left, giving ba. An empty pattern replaces nothing. Backslashes
    // and bars that are trail bytes are left in place. rfIgnoreCase skips trail bytes but matches
    // full-width letters across case.
    const struct {
        AnsiString s, from, to;
        TReplaceFlags flags;
        AnsiString expected;
    } cases[] = {
        {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
        {"a-b-c", "-", "+", 0, "a+b-c"},
        {"Abc abc", "ABC", "x", rfReplaceAll | rfIgnoreCase, "x x"},
        {"Abc abc", "ABC", "x", rfReplaceAll, "Abc abc"},
        {"aaa", "aa", "b", rfReplaceAll, "ba"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"C:\\" + kBackslashTrail + "\\x", "\\", "/", rfReplaceAll, "C:/" + kBackslashTrail + "/x"},
        {"|" + kBarTrail + "|", "|", ",", rfReplaceAll, "," + kBarTrail + ","},
        {kLowerATrail + "a", "A", "b", rfReplaceAll | rfIgnoreCase, kLowerATrail + "b"},
        {"ｘ张ｘ", "Ｘ", "y", rfReplaceAll | rfIgnoreCase, "y张y"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.expected) << c.s;
}

TEST(SysUtilsStrings, PosNeverMatchesInsideACharacter) {
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    // 乗 takes bytes 1 and 2, so the separate backslash after it is found at 3; a result of 0 means
    // no match, including for an empty needle.
    EXPECT_EQ(Pos("\\", kBackslashTrail + "\\"), 3);
    EXPECT_EQ(Pos("\\", kBackslashTrail), 0);
    // 5C 81 occurs in 81 5C 81 5C only across the two characters.
    EXPECT_EQ(AnsiPos("\x5C\x81", kBackslashTrail + kBackslashTrail), 0);
    EXPECT_EQ(AnsiPos("表", "乗表"), 3);
    // "\x81" alone matches the lead byte but would cut the character.
    EXPECT_EQ(AnsiPos("\x81", kBackslashTrail), 0);
}

TEST(SysUtilsStrings, CopyDeleteInsertClampLikeThePlatform) {
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    // Copy treats an index below 1 as 1 and cuts the count at the end of the string. An index past
    // the end or a negative count gives an empty string.
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", -5, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");

    // Delete ignores an index below 1 or past the end and a zero count, and it cuts a long count
    // at the end.
    const struct {
        int index, count;
        AnsiString expected;
    } deletes[] = {{2, 2, "adef"}, {0, 2, "abcdef"}, {5, 10, "abcd"}, {7, 1, "abcdef"}, {1, 0, "abcdef"}};
    for (const auto& d : deletes) {
        AnsiString s = "abcdef";
        Delete(s, d.index, d.count);
        EXPECT_EQ(s, d.expected) << d.index << "," << d.count;
    }

    const struct {
        int index;
        AnsiString expected;
    } inserts[] = {{1, "XYabc"}, {0, "XYabc"}, {3, "abXYc"}, {4, "abcXY"}, {99, "abcXY"}};
    for (const auto& i : inserts) {
        AnsiString s = "abc";
        Insert("XY", s, i.index);
        EXPECT_EQ(s, i.expected) << i.index;
    }
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -1), "");
}

TEST(SysUtilsStrings, DelimitersAreNeverTrailBytes) {
    const AnsiString path = "D:\\数据\\" + kBackslashTrail + "表.txt";
    // The second real backslash is byte 8: D, the colon and the backslash take 3 bytes and 数据
    // takes 4. The 5C inside 乗 at byte 10 is skipped.
    int last = LastDelimiter("\\", path);
    EXPECT_EQ(last, 8);
    EXPECT_EQ(Copy(path, last + 1, 100), kBackslashTrail + "表.txt");
    EXPECT_EQ(LastDelimiter("\\:", kBackslashTrail + "表"), 0);
    // Once '.' is a delimiter too, the dot before txt is the last match, at size - 3.
    EXPECT_EQ(LastDelimiter(".\\", path), int(path.size()) - 3);
    // The bar at byte 2 is found; the bar inside kBarTrail at byte 4 is a trail byte.
    EXPECT_EQ(LastDelimiter("|", "a|" + kBarTrail), 2);
    EXPECT_EQ(LastDelimiter("|", ""), 0);

    // IsDelimiter checks a single 1-based position; 0 and positions past the end give false rather
    // than an error.
    EXPECT_TRUE(IsDelimiter("\\", path, 3));
    EXPECT_FALSE(IsDelimiter("\\", path, 10));  // the 5C of 乗
    EXPECT_FALSE(IsDelimiter("\\", path, 0));
    EXPECT_FALSE(IsDelimiter("\\", path, 100));
}

}  // namespace
