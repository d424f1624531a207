/*
 * Table-driven checks of the grid's text helpers: sorting number texts into kinds, cleaning them
 * up for float conversion under chosen separators, parsing day-month-year and month-day-year
 * dates, stepping dates by parts, and spotting date-like texts. The separator globals are changed
 * only through ValueRestorer, which puts the old value back when its scope ends, so each case and
 * each later test starts from the usual settings.
 */
#include "stringgrid/BavUtil.h"

#include <gtest/gtest.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/valuerestorer.h"

namespace {

// The cases pin down the edges of each kind: one comma group such as "1,234" counts as a float but
// two groups do not, a lone minus counts as an integer, and an exponent needs digits on both sides
// of a single E.
TEST(BavUtilNumbers, ClassifiesNumberTexts) {
    struct Case {
        const char* text;
        int kind;
    };
    const Case cases[] = {
        {"", ntOther},          {"123", ntInteger},       {"-", ntInteger},       {"-12", ntInteger},
        {"1-2", ntOther},       {"1.5", ntFloat},         {"1,234", ntFloat},     {"1,234,567", ntOther},
        {",123", ntOther},      {"1.2.3", ntOther},       {"12E", ntOther},       {"1E5", ntScientific},
        {"-1E-5", ntScientific}, {"E5", ntOther},         {"1E5E", ntOther},      {"--1", ntOther},
        {"abc", ntOther},       {"1.5e+3", ntScientific},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyNumericText(c.text), c.kind) << c.text;
}

TEST(BavUtilNumbers, NormalisesForTheFloatConversion) {
    struct Case {
        const char* text;
        char ts, ds;
        const char* expected;
    };
    // Worked cases: "(1.234,5)" with '.' for thousands and ',' for decimals drops the grouping
    // dot, turns the comma into '.', and turns the parentheses into a minus sign, giving
    // "-1234.5". Units and spaces around the number go, and a text with no digits gives an empty
    // result.
    const Case cases[] = {
        {"(1.234,5)", '.', ',', "-1234.5"}, {" 1,234.5 ", ',', '.', "1234.5"}, {"-5", ',', '.', "-5"},
        {"$12.5kg", ',', '.', "12.5"},      {"", ',', '.', ""},                 {"x", ',', '.', ""},
        {"1.5E3", ',', '.', "1.5E3"},
        // Whole characters go, not bytes: a four-byte character's second
        // and fourth bytes are ASCII digits.
        {"\xBA\xC3\xC6\xC0\x94\x39\xFC\x36", ',', '.', ""},  // 好评 and a smiling face
        {"\x95\x32\x82\x36", ',', '.', ""},                  // U+20000
        {"\x95\x32\x82\x36" "12", ',', '.', "12"},
        {"12\x95\x32\x82\x36", ',', '.', "12"},
        {"\xC1\xF5-\x94\x39\xFC\x36" "3", ',', '.', "-3"},
    };
    for (const Case& c : cases) {
        ValueRestorer ts(ThousandSeparator, c.ts), ds(DecimalSeparator, c.ds);
        EXPECT_EQ(NormalizeNumberText(c.text), c.expected) << c.text;
    }
}

TEST(BavUtilDates, ParsesDayMonthYearTexts) {
    struct Case {
        const char* text;
        bool monthFirst;
        int year, month, day;  // 0: the zero date
    };
    // Two-digit years: 25 becomes 2025, 26 becomes 1926, 99 becomes 1999 and 5 becomes 2005. A
    // four-digit "0100" stays year 100. A missing part, a letter or an unsplit text gives the zero
    // date, while an impossible day or month throws (see below).
    const Case cases[] = {
        {"1/2/2024", false, 2024, 2, 1}, {"1/2/2024", true, 2024, 1, 2}, {"3.4.25", false, 2025, 4, 3},
        {"3-4-26", false, 1926, 4, 3},   {"3/4/99", true, 1999, 3, 4},   {"3/4/5", true, 2005, 3, 4},
        {"1/2", false, 0, 0, 0},         {"a/2/2024", false, 0, 0, 0},  {"12022024", false, 0, 0, 0},
        {"1/2/0100", false, 100, 2, 1},
    };
    for (const Case& c : cases) {
        TDateTime expected = c.year ? EncodeDate(Word(c.year), Word(c.month), Word(c.day)) : 0;
        EXPECT_EQ(c.monthFirst ? ParseDateMDY(c.text) : ParseDateDMY(c.text), expected) << c.text;
    }
    EXPECT_THROW(ParseDateDMY("31/2/2024"), EConvertError);
    EXPECT_THROW(ParseDateMDY("13/1/2024"), EConvertError);
}

// The first three arguments step years, months and days; a nonzero last argument adds that many
// days and overrides them. A month from 31 January and a year from 29 February land on days that
// do not exist, so these throw EConvertError instead of clamping.
TEST(BavUtilDates, AddsToDates) {
    const TDateTime jan31 = EncodeDate(2024, 1, 31), feb29 = EncodeDate(2024, 2, 29);
    EXPECT_EQ(AddToDate(0, 0, 3, jan31, 0), jan31 + 3);
    EXPECT_EQ(AddToDate(1, 0, 0, EncodeDate(2023, 5, 6), 0), EncodeDate(2024, 5, 6));
    EXPECT_EQ(AddToDate(0, 1, 0, EncodeDate(2024, 12, 15), 0), EncodeDate(2025, 1, 15));
    EXPECT_EQ(AddToDate(0, -1, 0, EncodeDate(2024, 1, 15), 0), EncodeDate(2023, 12, 15));
    EXPECT_EQ(AddToDate(0, 0, 0, jan31, 7), jan31 + 7);
    EXPECT_EQ(AddToDate(1, 1, 0, jan31, 2), jan31 + 2) << "a mixed step takes the increment";
    EXPECT_THROW(AddToDate(0, 1, 0, jan31, 0), EConvertError);
    EXPECT_THROW(AddToDate(1, 0, 0, feb29, 0), EConvertError);
}

// Only the separator set here counts. A text that starts with it, doubles it or has none is
// refused.
TEST(BavUtilDates, LooksLikeDate) {
    ValueRestorer separator(DateSeparator, '/');
    EXPECT_TRUE(LooksLikeDate("1/2/2024"));
    EXPECT_FALSE(LooksLikeDate("/1/2"));
    EXPECT_FALSE(LooksLikeDate("1//2"));
    EXPECT_FALSE(LooksLikeDate("12"));
}

}  // namespace
