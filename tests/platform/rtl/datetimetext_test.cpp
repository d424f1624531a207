/*
 * Tests FormatDateTime, the ToStr routines and the StrTo readers against the Chinese default
 * settings. Each test restores the global format settings before and after it runs, and freezes
 * the clock at 2026-12-10 09:30 so that a date given without a year takes 2026. Expected texts are
 * written in UTF-8 and converted to ANSI before comparing, because the routines work on ANSI bytes
 * and must step over multibyte characters whole. Each parse check covers the success value, and
 * failure checks cover EConvertError with its quoted message and the fallback kept by the Try and
 * Def variants.
 */
#include <gtest/gtest.h>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"

namespace {

// Every case starts from the Chinese defaults and a clock frozen in 2026.
class DateTimeText : public testing::Test {
protected:
    void SetUp() override { RestoreDefaultFormatSettings(); }
    // Restoring in TearDown as well keeps a changed separator or format from leaking into the next
    // test, even when a test stops partway.
    void TearDown() override { RestoreDefaultFormatSettings(); }

    // The frozen clock lives as long as the fixture. It supplies the year for "12-10" and the
    // century for two-digit years.
    FrozenClockScope clock_{EncodeDate(2026, 12, 10) + EncodeTime(9, 30, 0, 0)};
};

// Thursday 2026-12-10 14:05:09.007.
const TDateTime Afternoon = EncodeDate(2026, 12, 10) + EncodeTime(14, 5, 9, 7);

struct FormatCase {
    const char* format;  // GB18030 bytes, as every literal of the build
    TDateTime value;
    const char8_t* expected;
};

TEST_F(DateTimeText, FormatsEveryCode) {
    // Midnight has no time fraction, so "c" prints only the date. The morning value, at
    // 00:07:03.250, shows hour 0 in 24-hour forms and 12 in 12-hour forms.
    const TDateTime midnight = EncodeDate(2026, 12, 10);
    const TDateTime morning = EncodeDate(2005, 3, 7) + EncodeTime(0, 7, 3, 250);
    // '/' prints DateSeparator, which defaults to '-', giving "05-3-7". An unterminated quote runs
    // to the end of the format. -1.25 is one day before 1899-12-30 plus a quarter day, which is
    // 1899-12-29 06:00.
    const FormatCase cases[] = {
        {"yyyy-mm-dd", Afternoon, u8"2026-12-10"},
        {"yy/m/d", morning, u8"05-3-7"},
        {"y", morning, u8"05"},
        {"ddddd", Afternoon, u8"2026-12-10"},
        {"dddddd", Afternoon, u8"2026年12月10日"},
        {"dddddd tt", Afternoon, u8"2026年12月10日 14:05:09"},
        {"c", Afternoon, u8"2026-12-10 14:05:09"},
        {"c", midnight, u8"2026-12-10"},
        {"c", midnight + EncodeTime(0, 0, 0, 500), u8"2026-12-10"},
        {"", morning, u8"2005-03-07 0:07:03"},
        {"d dd ddd dddd", morning, u8"7 07 周一 星期一"},
        {"aaa/aaaa", Afternoon, u8"周四-星期四"},
        {"m mm mmm mmmm", morning, u8"3 03 三月 三月"},
        {"e ee eee g gg", morning, u8"5 05 2005 公元 公元"},
        {"h hh n nn s ss z zzz", morning, u8"0 00 7 07 3 03 250 250"},
        {"hh:mm:ss", Afternoon, u8"14:05:09"},
        {"h:m", Afternoon, u8"14:5"},
        {"mm-dd hh:mm", Afternoon, u8"12-10 14:05"},
        {"t | tt", Afternoon, u8"14:05 | 14:05:09"},
        {"h:nn am/pm", Afternoon, u8"2:05 pm"},
        {"h:nn AM/PM", morning, u8"12:07 AM"},
        {"hh:nn a/p", Afternoon, u8"02:05 p"},
        {"h:nn ampm", Afternoon, u8"2:05 下午"},
        {"ampm h:nn", morning, u8"上午 12:07"},
        {"h 'am/pm'", Afternoon, u8"14 am/pm"},  // quoted: not a 12-hour clock
        {"'yyyy' \"mm\" dd", Afternoon, u8"yyyy mm 10"},
        {"'unterminated", Afternoon, u8"unterminated"},
        {"yyyy'年'm'月'd'日'", Afternoon, u8"2026年12月10日"},
        {"yyyy年m月d日 h时m分", Afternoon, u8"2026年12月10日 14时5分"},
        // Characters whose trail byte is 'm', 'y', 'h' or 'd' stay whole.
        {"宮測漢嘾 yyyy", Afternoon, u8"宮測漢嘾 2026"},
        {"'宮測' d", Afternoon, u8"宮測 10"},
        {"x b 9", Afternoon, u8"x b 9"},
        {"yyyy-mm-dd hh:nn:ss", -1.25, u8"1899-12-29 06:00:00"},
    };
    for (const FormatCase& c : cases) {
        // The message names the format in UTF-8, since c.format holds ANSI bytes.
        EXPECT_EQ(FormatDateTime(c.format, c.value), Utf8ToAnsi(Utf8(c.expected))) << AnsiToUtf8(c.format);
    }
}

TEST_F(DateTimeText, FollowsTheLocaleSettings) {
    // In the formats ':' prints TimeSeparator and '/' prints DateSeparator. "ampm" picks
    // TimePMString and turns hh into a 12-hour clock, so 14:05:09 prints as "02.05.09 PM".
    DateSeparator = '/';
    TimeSeparator = '.';
    ShortDateFormat = "dd/mm/yyyy";
    LongTimeFormat = "hh:nn:ss ampm";
    TimeAMString = "AM";
    TimePMString = "PM";
    EXPECT_EQ(DateToStr(Afternoon), "10/12/2026");
    EXPECT_EQ(TimeToStr(Afternoon), "02.05.09 PM");
    EXPECT_EQ(DateTimeToStr(Afternoon), "10/12/2026 02.05.09 PM");
    // A zero separator prints nothing, so "dd/mm/yyyy" runs the fields together.
    DateSeparator = '\0';  // no separator at all
    EXPECT_EQ(DateToStr(Afternoon), "10122026");
}

TEST_F(DateTimeText, EnglishMonthNamesStayEnglishWhateverTheLocale) {
    ShortMonthNames.fill("x");
    LongMonthNames.fill("x");
    EXPECT_EQ(EnglishShortMonthNames.front(), "Jan");
    EXPECT_EQ(EnglishShortMonthNames.back(), "Dec");
    // The arrays are zero-based, so index 8 is the ninth month.
    EXPECT_EQ(EnglishLongMonthNames[8], "September");
    EXPECT_EQ(EnglishLongMonthNames.back(), "December");
}

TEST_F(DateTimeText, FormatsThatNameThemselvesExpandOnce) {
    // Inside an expansion a further ddddd or dddddd gives nothing instead of expanding again. So
    // "ddddd" prints "" and "dddddd|ddddd" leaves only the "|".
    ShortDateFormat = "ddddd";
    LongDateFormat = "dddddd|ddddd";
    EXPECT_EQ(FormatDateTime("ddddd", Afternoon), "");
    EXPECT_EQ(FormatDateTime("dddddd", Afternoon), "|");
}

TEST_F(DateTimeText, FormatsIntoTheFormatStringItself) {
    AnsiString text = "yyyy";
    // The same string is both format and output, so the format must be fully read before the
    // result replaces it.
    DateTimeToString(text, text, Afternoon);
    EXPECT_EQ(text, "2026");
}

TEST_F(DateTimeText, DatesRoundTripThroughText) {
    struct Locale {
        const char* shortDate;
        char separator;
    };
    const TDateTime dates[] = {EncodeDate(2026, 12, 10), EncodeDate(2024, 2, 29), EncodeDate(1900, 3, 1),
                               EncodeDate(1899, 12, 29), EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31)};
    for (const Locale& locale : {Locale{"yyyy-mm-dd", '-'}, Locale{"dd/mm/yyyy", '/'}, Locale{"m/d/yyyy", '/'},
                                 Locale{"yyyy-mm-dd ddd", '-'}, Locale{"gyyyy.m.d", '.'}}) {
        ShortDateFormat = locale.shortDate;
        DateSeparator = locale.separator;
        for (TDateTime date : dates) {
            const AnsiString text = DateToStr(date);
            EXPECT_EQ(StrToDate(text), date) << locale.shortDate << ": " << text;
            // A time moves a negative date further from zero: 1899-12-29 is -1, and at 6:00 it
            // becomes -1.25, not -0.75.
            EXPECT_EQ(StrToDateTime(text + " 6:00"), date < 0 ? date - 0.25 : date + 0.25) << text;
        }
    }
}

// The message of the EConvertError that `convert` raises for `text`.
template <typename Convert>
std::string ConvertErrorMessage(Convert convert, const AnsiString& text) {
    // A missing exception returns a marker string, so the failed comparison shows it. Exceptions
    // of other types propagate.
    try {
        convert(text);
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

struct ParseCase {
    const char8_t* text;
    TDateTime expected;
};

TEST_F(DateTimeText, ReadsDates) {
    // Spaces around fields and a trailing separator are accepted. Two fields take the frozen year,
    // and a four-digit "0075" is year 75 as written.
    const ParseCase cases[] = {
        {u8"2026-2-3", EncodeDate(2026, 2, 3)},
        {u8" 2026 - 12 - 10 ", EncodeDate(2026, 12, 10)},
        {u8"2026-12-10-", EncodeDate(2026, 12, 10)},
        {u8"12-10", EncodeDate(2026, 12, 10)},  // the current year
        {u8"30-1-2", EncodeDate(2030, 1, 2)},   // two-digit years: 1976..2075
        {u8"76-1-2", EncodeDate(1976, 1, 2)},
        {u8"75-1-2", EncodeDate(2075, 1, 2)},
        {u8"0075-1-2", EncodeDate(75, 1, 2)},
    };
    for (const ParseCase& c : cases) {
        const AnsiString text = Utf8ToAnsi(Utf8(c.text));
        EXPECT_EQ(StrToDate(text), c.expected) << AnsiToUtf8(text);
    }
    // With a window of 0, "99" becomes 2099, the year in the current century.
    TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(StrToDate("99-1-2"), EncodeDate(2099, 1, 2));
    // An era name is passed over whole, even one whose bytes hold digits.
    ShortDateFormat = "gyyyy-mm-dd";
    // "g" writes the era name before the year, and StrToDate must skip it as a whole before
    // reading digits.
    EraName = "\x81\x30\x81\x30";
    EXPECT_EQ(DateToStr(EncodeDate(2026, 12, 10)), "\x81\x30\x81\x30" "2026-12-10");
    EXPECT_EQ(StrToDate(EraName + "2026-12-10"), EncodeDate(2026, 12, 10));
}

TEST_F(DateTimeText, RejectsWhatIsNotADate) {
    // The rejected texts include a '/' separator, a missing day, a trailing time, Chinese
    // numerals, an empty field and a five-digit year.
    for (const char8_t* text : {u8"", u8"abc", u8"2026-02-30", u8"2026/12/10", u8"2026-12-10x", u8"2026-12",
                                u8"2026-12-10 10:00", u8"二〇二六-12-10", u8"2026--10", u8"99999-1-1"}) {
        const AnsiString s = Utf8ToAnsi(Utf8(text));
        EXPECT_THROW(StrToDate(s), EConvertError) << AnsiToUtf8(s);
        // TryStrToDate must leave its output at 7 on failure, and StrToDateDef must return its
        // default of 5.
        TDateTime untouched = 7;
        EXPECT_FALSE(TryStrToDate(s, untouched));
        EXPECT_EQ(untouched, 7);
        EXPECT_EQ(StrToDateDef(s, 5), 5);
    }
    EXPECT_EQ(ConvertErrorMessage(StrToDate, "2026-13-01"), "'2026-13-01' is not a valid date");
}

TEST_F(DateTimeText, ReadsTimes) {
    // Digits after the point are a millisecond count, so ".7" is 7 ms. With a 12-hour marker, 12
    // means 0 for the morning and 12 for the afternoon.
    const ParseCase cases[] = {
        {u8"14:05:09", EncodeTime(14, 5, 9, 0)},
        {u8"14:05:09.7", EncodeTime(14, 5, 9, 7)},
        {u8"14", EncodeTime(14, 0, 0, 0)},
        {u8" 9 : 30 ", EncodeTime(9, 30, 0, 0)},
        {u8"2:05 下午", EncodeTime(14, 5, 0, 0)},
        {u8"下午 2:05", EncodeTime(14, 5, 0, 0)},
        {u8"12:00 上午", 0},
        {u8"12:00 pm", 0.5},
        {u8"11:59:59 PM", EncodeTime(23, 59, 59, 0)},
    };
    for (const ParseCase& c : cases) {
        const AnsiString text = Utf8ToAnsi(Utf8(c.text));
        // EXPECT_DOUBLE_EQ is used because times are fractions of a day that sums like 14:05:09 do
        // not produce exactly.
        EXPECT_DOUBLE_EQ(StrToTime(text), c.expected) << AnsiToUtf8(text);
    }
    // An hour over 12 or of 0 is refused when a 12-hour marker is present, and so is a marker with
    // no time at all.
    for (const char8_t* text : {u8"", u8"25:00", u8"14:60", u8"14:", u8"13:00 PM", u8"0:00 上午", u8"14:05 x",
                                u8"上午"}) {
        const AnsiString s = Utf8ToAnsi(Utf8(text));
        EXPECT_THROW(StrToTime(s), EConvertError) << AnsiToUtf8(s);
        EXPECT_EQ(StrToTimeDef(s, 5), 5);
    }
    EXPECT_EQ(ConvertErrorMessage(StrToTime, "25:00"), "'25:00' is not a valid time");
}

TEST_F(DateTimeText, ReadsDatesWithTimes) {
    const ParseCase cases[] = {
        {u8"2026-12-10 14:05:09", EncodeDate(2026, 12, 10) + EncodeTime(14, 5, 9, 0)},
        {u8"2026-12-10", EncodeDate(2026, 12, 10)},
        {u8"14:05", EncodeTime(14, 5, 0, 0)},
        {u8"2026-12-10 下午 2:05", EncodeDate(2026, 12, 10) + EncodeTime(14, 5, 0, 0)},
        {u8"1899-12-29 6:00", -1.25},
    };
    for (const ParseCase& c : cases) {
        const AnsiString text = Utf8ToAnsi(Utf8(c.text));
        EXPECT_DOUBLE_EQ(StrToDateTime(text), c.expected) << AnsiToUtf8(text);
    }
    // Text after the time is not silently dropped.
    for (const char* text : {"2026-12-10 14:05 x", "2026-12-10 x", "x"}) {
        EXPECT_THROW(StrToDateTime(text), EConvertError) << text;
        EXPECT_EQ(StrToDateTimeDef(text, 5), 5);
    }
    EXPECT_EQ(ConvertErrorMessage(StrToDateTime, "x"), "'x' is not a valid date and time");
}

}  // namespace
