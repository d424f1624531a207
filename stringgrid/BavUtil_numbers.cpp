// Number texts and dates: classification, normalisation for the float
// conversion, date series and the month/day/year readers.
#include "stringgrid/BavUtil.h"

#include <cctype>
#include <charconv>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

namespace {

// Only the ten ASCII digits count, whatever the locale, so a byte above 0x7F is never taken for
// one.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Leading spaces and one '+' are skipped because std::from_chars accepts neither, and it reads
// with '.' as the decimal point whatever DecimalSeparator holds. True only when the whole rest is
// a number: " +2.5" gives 2.5 and true, "2.5x" leaves 2.5 in value but gives false, and a text
// that does not parse or is out of range gives 0 and false.
bool ReadPlainFloat(const AnsiString& text, double& value) {
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    if (first < last && *first == '+') ++first;
    value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc()) value = 0;
    return error == std::errc() && end == last;
}

// Three candidate kinds are kept, and each is cleared by the first character that breaks it, with
// positions counted from 1. Integer allows digits and a leading minus, floating adds the two
// separators, and scientific allows digits, signs, the decimal separator and one E that is not
// first. A thousand separator must not be first and must come at least three positions after the
// one before.
int ClassifyNumericText(const AnsiString& text) {
    if (text.empty()) return ntOther;
    const char ds = DecimalSeparator, ts = ThousandSeparator;
    bool integer = true, floating = true, scientific = true, exponent = false;
    int thousands = 0, decimals = 0, minuses = 0, lastThousand = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const int position = int(i) + 1;
        const bool minusHere = c == '-';
        if (!(IsDigit(c) || minusHere) || (minusHere && position != 1)) integer = false;
        if (!(IsDigit(c) || minusHere || c == ts || c == ds) || (minusHere && position != 1)) floating = false;
        if (c == ts) {
            if (position < 2 || (lastThousand > 0 && position - lastThousand < 3)) floating = false;
            lastThousand = position;
            ++thousands;
        }
        if (c == 'E' || c == 'e') {
            if (exponent || position == 1) scientific = false;
            exponent = true;
        } else if (!(IsDigit(c) || c == '+' || minusHere || c == ds)) {
            scientific = false;
        }
        decimals += c == ds;
        minuses += minusHere;
    }
    const char last = text.back();
    if (last == '+' || last == '-' || last == 'E' || last == 'e') scientific = false;

    // Integer is tested first, so "123" is ntInteger and never ntFloat. The count check below
    // turns any text with two thousand separators, two decimal separators or two minuses into
    // ntOther, so with ',' as separator "1,234,567" is ntOther.
    int kind = ntOther;
    if (integer) {
        kind = ntInteger;
    } else if (floating && !exponent) {
        kind = ntFloat;
    } else if (scientific && exponent) {
        kind = ntScientific;
        // A scientific text may hold one minus before the mantissa and one in the exponent:
        // "-1.5e-3" counts two, taken as one so it stays ntScientific.
        if (minuses == 2) minuses = 1;
    }
    if (thousands > 1 || minuses > 1 || decimals > 1) kind = ntOther;
    return kind;
}

// Gives a text the float conversion can read. Enclosing parentheses or a '-' before the first
// digit make it negative, thousand separators are dropped, the decimal separator becomes '.', and
// copying stops at the first other character. With ',' and '.' as separators, "(1,234.5)" gives
// "-1234.5" and "-$12 abc" gives "-12".
AnsiString NormalizeNumberText(const AnsiString& text) {
    AnsiString s = Trim(text);
    if (s.empty()) return AnsiString();
    const char ds = DecimalSeparator, ts = ThousandSeparator;
    bool negative = s.front() == '(' && s.back() == ')';
    // Characters, not bytes, are dropped and copied: the bytes inside a
    // four-byte character include ASCII digits.
    std::size_t start = 0;
    // The loop never steps over the last character, so a one-character text such as "$" reaches
    // the copy below and gives an empty result.
    while (AnsiCharSize(s, start) < s.size() - start) {
        const char c = s[start];
        if (IsDigit(c) || c == 'E' || c == 'e' || c == ts || c == ds) break;
        if (c == '-') negative = true;
        start += AnsiCharSize(s, start);
    }
    AnsiString out;
    for (char c : std::string_view(s).substr(start)) {
        if (c == ts) continue;
        if (c == ds)
            out.push_back('.');
        else if (IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e')
            out.push_back(c);
        else
            break;
    }
    // A negative text with no digits, such as "()", gives "-" alone.
    return negative ? "-" + out : out;
}

// Equal limits, such as 0 and 0, mean no clamp, and a limit of zero or below is not applied: (150,
// 0, 100) gives 100 and (-5, 0, 100) gives -5. The maximum is tested first.
int ClampToLimits(int value, int min, int max) {
    if (min == max) return value;
    if (max > 0 && value > max) return max;
    if (min > 0 && value < min) return min;
    return value;
}

// Only a change in exactly one of years, months or days is applied by calendar; with none or more
// than one set, the result is value plus increment. The year and month paths rebuild the date from
// its parts, so a time of day in value is not kept, and the day number stays as it was.
TDateTime AddToDate(int years, int months, int days, TDateTime value, TDateTime increment) {
    Word year, month, day;
    DecodeDate(value, year, month, day);
    if (days != 0 && years == 0 && months == 0) return value + days;
    if (years != 0 && months == 0 && days == 0) return EncodeDate(Word(year + years), month, day);
    if (months != 0 && years == 0 && days == 0) {
        // One wrap is made: month 11 plus 3 gives 2 of the next year, and month 2 minus 3 gives 11
        // of the year before.
        int m = month + months, y = year;
        if (m <= 0) {
            m += 12;
            --y;
        } else if (m > 12) {
            m -= 12;
            ++y;
        }
        return EncodeDate(Word(y), Word(m), day);
    }
    return value + increment;
}

namespace {

// The first two fields and the year of a date text, split at "/", "." or "-"
// (the first of them that the text holds).
TDateTime ParseDateFields(const AnsiString& s, bool monthFirst) {
    // '/' is taken whenever the text holds one, even after a '.', and '-' whenever it holds
    // neither. CharPosition is 1-based and 0 when absent.
    const char separator = CharPosition('/', s) ? '/' : CharPosition('.', s) ? '.' : '-';
    int first = CharPosition(separator, s);
    if (first == 0) return 0;
    // Example "12/25/2024": first is 3, so rest is "25/2024" past the separator, second is 3,
    // yearText is "2024", and the fields read 12 and 25.
    AnsiString rest = s.substr(std::size_t(first));
    int second = CharPosition(separator, rest);
    if (second == 0) return 0;
    AnsiString yearText = rest.substr(std::size_t(second));
    int a, b, year;
    if (!TryStrToInt(s.substr(0, std::size_t(first) - 1), a) || !TryStrToInt(rest.substr(0, std::size_t(second) - 1), b) ||
        !TryStrToInt(yearText, year))
        return 0;
    // Only a year written with one or two digits is given a century.
    if (Trim(yearText).size() <= 2) year += year < 26 ? 2000 : 1900;
    // After the century rule ("1/2/07" reads 2007, "1/2/99" reads 1999), monthFirst decides which
    // field is the month.
    const int month = monthFirst ? a : b, day = monthFirst ? b : a;
    // Parts outside the Word range throw rather than wrap in the cast. A text with a missing
    // separator or a field that is no integer has already returned 0.
    if (year < 0 || year > 0xFFFF || month < 0 || month > 0xFFFF || day < 0 || day > 0xFFFF)
        throw EConvertError("Invalid argument to date encode");
    return EncodeDate(Word(year), Word(month), Word(day));
}

}  // namespace

TDateTime ParseDateMDY(const AnsiString& s) { return ParseDateFields(s, true); }
TDateTime ParseDateDMY(const AnsiString& s) { return ParseDateFields(s, false); }

// True when DateSeparator is found at position 2 or later, and again at position 2 or later of the
// rest: "1/2/" passes, while "/1/2" and "12//3" do not.
bool LooksLikeDate(const AnsiString& s) {
    int first = CharPosition(DateSeparator, s);
    if (first < 2) return false;
    return CharPosition(DateSeparator, s.substr(std::size_t(first))) >= 2;
}

AnsiString VersionNumberText(Cardinal number) {
    AnsiString text = IntToStr(int(number >> 24));
    for (int shift = 16; shift >= 0; shift -= 8) text.append(".").append(IntToStr(int((number >> shift) & 0xFF)));
    return text;
}
