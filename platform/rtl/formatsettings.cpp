/*
 * Defines the locale globals the formatting routines read and gives each its default value, both
 * during static initialization of this file and whenever RestoreDefaultFormatSettings is called.
 */
#include "platform/rtl/formatsettings.h"

char DecimalSeparator;
char ThousandSeparator;
char DateSeparator;
char TimeSeparator;
AnsiString ShortDateFormat;
AnsiString LongDateFormat;
AnsiString ShortTimeFormat;
AnsiString LongTimeFormat;
AnsiString TimeAMString;
AnsiString TimePMString;
AnsiString CurrencyString;
Byte CurrencyFormat;
Byte NegCurrFormat;
Byte CurrencyDecimals;
std::array<AnsiString, 12> ShortMonthNames;
std::array<AnsiString, 12> LongMonthNames;
// The English names are const and set only here, so restoring the defaults never touches them.
const std::array<AnsiString, 12> EnglishShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<AnsiString, 12> EnglishLongMonthNames = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
std::array<AnsiString, 7> ShortDayNames;
std::array<AnsiString, 7> LongDayNames;
AnsiString EraName;
Word TwoDigitYearCenturyWindow;

// Assigns every changeable setting, so calling it after any mix of changes leaves the same state
// as at start-up.
void RestoreDefaultFormatSettings() {
    DecimalSeparator = '.';
    ThousandSeparator = ',';
    DateSeparator = '-';
    TimeSeparator = ':';
    ShortDateFormat = "yyyy-mm-dd";
    LongDateFormat = "yyyy'年'm'月'd'日'";
    ShortTimeFormat = "h:mm";
    LongTimeFormat = "h:mm:ss";
    TimeAMString = "上午";
    TimePMString = "下午";
    CurrencyString = "￥";
    CurrencyFormat = 0;
    NegCurrFormat = 2;
    CurrencyDecimals = 2;
    ShortMonthNames = {"一月", "二月", "三月", "四月", "五月", "六月",
                       "七月", "八月", "九月", "十月", "十一月", "十二月"};
    // Short and long month names hold the same strings by default, but the arrays stay separate,
    // so changing one leaves the other as it is.
    LongMonthNames = ShortMonthNames;
    // Day names start with Sunday at index 0, month names with January.
    ShortDayNames = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    LongDayNames = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    EraName = "公元";
    TwoDigitYearCenturyWindow = 50;
}

namespace {
// The settings hold their defaults before any code of the program runs.
const bool defaultsSet = (RestoreDefaultFormatSettings(), true);
}  // namespace
