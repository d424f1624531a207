// Float formatting: decimal digits of a double or Currency, the platform's
// TFloatFormat layouts and the FormatFloat pattern language.
#include "platform/rtl/floatformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"

namespace {

// Effectively "no limit" for the decimals of a rounding.
constexpr int kAllDecimals = 9999;
// A double converts to 18 significant digits first, as the platform's
// extended-precision conversion does; every later rounding starts there.
constexpr int kDoubleDigits = 18;
// The upper bound FloatToTextF clamps a precision to, and the pattern precision of a Currency
// value, whose Int64 scaled amount has at most 19 digits.
constexpr int kMaxPrecision = 19;
// A picture without an exponent lays out at most this many integer digits;
// a larger value is shown in the general format, as the platform does.
constexpr int kMaxPatternIntegerDigits = 18;

// An all-zero digit string ends up empty, which the rest of the code treats as the value zero.
void StripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// The magnitude is padded with zeros to minDigits before the sign goes on: -7 with minDigits 2
// gives "-07", and 3 with forcePlus and minDigits 0 gives "+3".
AnsiString ExponentText(int exponent, bool forcePlus, int minDigits) {
    AnsiString digits = std::to_string(std::abs(exponent));
    if (int(digits.size()) < minDigits) digits.insert(0, std::size_t(minDigits) - digits.size(), '0');
    if (exponent < 0) return "-" + digits;
    return forcePlus ? "+" + digits : digits;
}

// Significant digits [from, to) of the value (index 0 is d1 of 0.d1d2..),
// with zeros where the value has none, before d1 as after its last digit.
std::string DigitRange(const TFloatValue& v, int from, int to) {
    std::string out;
    // For 123.45 (digits "12345", exponent 3), positions 3..5 give "45" and positions -1..2 give
    // "012".
    for (int p = from; p < to; ++p) {
        bool inside = p >= 0 && p < int(v.Digits().size());
        out += inside ? v.Digits()[std::size_t(p)] : '0';
    }
    return out;
}

// The integer digits of a rounded value, without leading zeros.
std::string IntegerDigits(const TFloatValue& v) { return v.Exponent() > 0 ? DigitRange(v, 0, v.Exponent()) : ""; }

// The first `count` digits after the decimal point.
std::string FractionDigits(const TFloatValue& v, int count) {
    // Positions from the exponent onward are the fraction, padded past the last digit: 123.45 with
    // count 3 gives "450".
    return DigitRange(v, v.Exponent(), v.Exponent() + count);
}

AnsiString GroupThousands(const std::string& digits) {
    // A null ThousandSeparator turns grouping off.
    if (ThousandSeparator == '\0') return digits;
    AnsiString out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // `left` counts the digits still to come, so a separator goes before every digit that
        // starts a group of three from the right: "1234567" becomes "1,234,567" when the separator
        // is ",".
        std::size_t left = digits.size() - i;
        if (i > 0 && left % 3 == 0) out += ThousandSeparator;
        out += digits[i];
    }
    return out;
}

// Rounded already clears the sign of a zero result; this check also drops it for a value that was
// zero to begin with, so -0.001 at two decimals prints "0.00".
bool ShowsMinus(const TFloatValue& rounded) { return rounded.Negative() && !rounded.IsZero(); }

AnsiString SpecialText(const TFloatValue& v) {
    // FromDouble clears the sign of a NaN, so only infinities carry a minus.
    if (v.IsNan()) return "NAN";
    return v.Negative() ? "-INF" : "INF";
}

// "1.5E-7" or "123.45": the shortest form, trailing zeros dropped.
AnsiString GeneralText(const TFloatValue& v, int precision, int expDigits) {
    TFloatValue r = v.Rounded(precision, kAllDecimals);
    if (r.IsZero()) return "0";
    AnsiString out = ShowsMinus(r) ? "-" : "";
    const std::string& d = r.Digits();
    // The E form is used when the integer part needs more than `precision` digits or the value is
    // below 0.0001: 0.0001 (exponent -3) stays "0.0001", while 1.5E-7 (digits "15", exponent -6)
    // gives "1" + ".5" + "E-7".
    if (r.Exponent() > precision || r.Exponent() < -3) {
        out += d[0];
        if (d.size() > 1) out += DecimalSeparator + d.substr(1);
        return out + "E" + ExponentText(r.Exponent() - 1, false, expDigits);
    }
    std::string integer = IntegerDigits(r);
    out += integer.empty() ? "0" : integer;
    // Digits past the exponent are the fraction: 123.45 has 5 digits and exponent 3, so 2
    // decimals.
    int fraction = int(d.size()) - r.Exponent();
    if (fraction > 0) out += DecimalSeparator + FractionDigits(r, fraction);
    return out;
}

AnsiString ExponentFormText(const TFloatValue& v, int precision, int expDigits) {
    TFloatValue r = v.Rounded(precision, kAllDecimals);
    // The mantissa always has `precision` digits, padded with zeros. 1234.5 at precision 3 rounds
    // to "123" with exponent 4, giving "1.23E+03" when expDigits is 2; zero gives "0.00E+00".
    std::string d = DigitRange(r, 0, precision);
    AnsiString out = ShowsMinus(r) ? "-" : "";
    out += d[0];
    if (precision > 1) out += DecimalSeparator + d.substr(1);
    int exponent = r.IsZero() ? 0 : r.Exponent() - 1;
    return out + "E" + ExponentText(exponent, true, expDigits);
}

// Currency layouts by CurrencyFormat and NegCurrFormat: "$" stands for
// CurrencyString, "1" for the number.
constexpr std::array<std::string_view, 4> kPositiveCurrency = {"$1", "1$", "$ 1", "1 $"};
// Indexed by NegCurrFormat, as the positive table is by CurrencyFormat; the modulo keeps an
// out-of-range setting inside the table.
constexpr std::array<std::string_view, 16> kNegativeCurrency = {
    "($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

// Other layout characters, such as parentheses, "-" and spaces, are copied as they stand.
AnsiString ApplyCurrencyLayout(std::string_view layout, const AnsiString& number) {
    AnsiString out;
    for (char c : layout) {
        if (c == '$')
            out += CurrencyString;
        else if (c == '1')
            out += number;
        else
            out += c;
    }
    return out;
}

AnsiString FixedText(const TFloatValue& v, TFloatFormat format, int precision, int digits) {
    // Rounded keeps whichever is fewer: `precision` significant digits or `digits` decimals.
    TFloatValue r = v.Rounded(precision, digits);
    // An integer part wider than `precision` falls back to the general form of the unrounded
    // value, so 1e20 at precision 15 prints "1E20".
    if (r.Exponent() > precision) return GeneralText(v, precision, 0);
    std::string integer = IntegerDigits(r);
    if (integer.empty()) integer = "0";
    // Only ffFixed leaves the integer ungrouped; ffNumber and ffCurrency insert thousand
    // separators.
    AnsiString number = format == ffFixed ? integer : GroupThousands(integer);
    if (digits > 0) number += DecimalSeparator + FractionDigits(r, digits);
    bool minus = ShowsMinus(r);
    if (format != ffCurrency) return minus ? "-" + number : number;
    if (minus) return ApplyCurrencyLayout(kNegativeCurrency[NegCurrFormat % kNegativeCurrency.size()], number);
    return ApplyCurrencyLayout(kPositiveCurrency[CurrencyFormat % kPositiveCurrency.size()], number);
}

// ---- FormatFloat patterns ------------------------------------------------

std::vector<AnsiString> SplitSections(const AnsiString& format) {
    // Starting with one empty section means an empty format yields a single empty section. A
    // character of several bytes is copied whole and is never taken for ";" or a quote.
    std::vector<AnsiString> sections(1);
    char quote = 0;
    for (std::size_t i = 0; i < format.size();) {
        std::size_t size = AnsiCharSize(format, i);
        char c = format[i];
        if (size == 1 && quote == 0 && c == ';') {
            sections.emplace_back();
        } else {
            // A quote of the same kind closes the open one; the other kind inside it is plain
            // text, and so is ";".
            if (size == 1 && (c == '\'' || c == '"')) quote = quote == 0 ? c : (quote == c ? 0 : quote);
            sections.back().append(format, i, size);
        }
        i += size;
    }
    return sections;
}

bool IsExponentAt(const AnsiString& s, std::size_t i) {
    // "E" counts as an exponent only when "+" or "-" follows it; a bare "E" is literal text.
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// What a pattern section asks for.
struct Pattern {
    int integerPlaces = 0;     // "0" and "#" before the point
    int minIntegerDigits = 0;  // from the first "0" before the point to the point
    int fractionPlaces = 0;    // "0" and "#" after the point
    int minFractionDigits = 0; // up to the last "0" after the point
    bool thousands = false;
    bool scientific = false;
};

// Calls `literal(text)` for quoted and plain text and `token(i)` for every
// unquoted single-byte character at offset i; `token` answers how many bytes
// it consumed.
template <typename Literal, typename Token>
void WalkSection(const AnsiString& s, Literal literal, Token token) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t size = AnsiCharSize(s, i);
        char c = s[i];
        if (size > 1) {
            literal(s.substr(i, size));
            i += size;
        } else if (c == '\'' || c == '"') {
            // An unclosed quote runs to the end of the section; `i` then passes the size and the
            // loop ends.
            std::size_t close = s.find(c, i + 1);
            if (close == AnsiString::npos) close = s.size();
            literal(s.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            i += token(i);
        }
    }
}

std::size_t ExponentLength(const AnsiString& s, std::size_t i, int* zeros) {
    // The exponent token is "E+" or "E-" plus the zeros after it: "E+00" sets *zeros to 2 and
    // answers 4.
    std::size_t end = i + 2;
    while (end < s.size() && s[end] == '0') ++end;
    *zeros = int(end - i - 2);
    return end - i;
}

Pattern AnalyseSection(const AnsiString& s) {
    Pattern p;
    bool afterPoint = false;
    int firstZero = -1;
    WalkSection(
        s, [](const AnsiString&) {},
        [&](std::size_t i) -> std::size_t {
            char c = s[i];
            if (c == '0' || c == '#') {
                if (!afterPoint) {
                    // `firstZero` is how many integer placeholders came before the first "0". For
                    // "#,##0.00" that is 3 of 4, so minIntegerDigits becomes 1, with 2 fraction
                    // places of which both are required.
                    if (c == '0' && firstZero < 0) firstZero = p.integerPlaces;
                    ++p.integerPlaces;
                } else {
                    ++p.fractionPlaces;
                    if (c == '0') p.minFractionDigits = p.fractionPlaces;
                }
            } else if (c == '.') {
                afterPoint = true;
            } else if (c == ',') {
                p.thousands = true;
            } else if (IsExponentAt(s, i)) {
                p.scientific = true;
                int zeros = 0;
                // The exponent's zeros are consumed here so they are not counted as digit
                // placeholders.
                return ExponentLength(s, i, &zeros);
            }
            return 1;
        });
    if (firstZero >= 0) p.minIntegerDigits = p.integerPlaces - firstZero;
    return p;
}

// Lays the digits of a rounded value into a section.
AnsiString ApplySection(const AnsiString& s, const Pattern& p, const TFloatValue& r, bool minus) {
    std::string integer;
    std::string fraction;
    int exponent = 0;
    if (p.scientific) {
        if (!r.IsZero()) {
            // The first integerPlaces significant digits become the integer part and the exponent
            // shifts to match. For 1234.5 with "0.00E+00", rounding to 3 digits gives "123" and
            // exponent 4, so this produces integer "1", exponent 3 and fraction "23", shown as
            // "1.23E+03".
            integer = DigitRange(r, 0, p.integerPlaces);
            exponent = r.Exponent() - p.integerPlaces;
        }
        fraction = DigitRange(r, p.integerPlaces, p.integerPlaces + p.fractionPlaces);
    } else {
        integer = IntegerDigits(r);
        fraction = FractionDigits(r, p.fractionPlaces);
    }
    // Leading zeros are dropped, then zeros are added back up to minIntegerDigits, so 0.5 prints
    // ".50" with "#.00" and "0.50" with "0.00".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (int(integer.size()) < p.minIntegerDigits) integer.insert(0, p.minIntegerDigits - integer.size(), '0');
    while (int(fraction.size()) > p.minFractionDigits && fraction.back() == '0') fraction.pop_back();
    bool thousands = p.thousands && !p.scientific;

    AnsiString out = minus ? "-" : "";
    const int n = int(integer.size());
    auto putDigit = [&](int position) {  // position counts from the point, 1 = units
        out += integer[std::size_t(n - position)];
        // A separator follows the digit in the thousands, millions and higher places: position 4
        // writes its digit and then the separator.
        if (thousands && position > 1 && (position - 1) % 3 == 0 && ThousandSeparator != '\0')
            out += ThousandSeparator;
    };
    auto putLeadingDigits = [&](int places) {  // digits that have no placeholder of their own
        // Digits with more positions than there are placeholders all come out at the first
        // placeholder, so 12345 with the pattern "0" shows every digit.
        for (int position = n; position > places; --position) putDigit(position);
    };
    int integerPlace = 0;
    int fractionPlace = 0;
    bool afterPoint = false;
    WalkSection(
        s, [&](const AnsiString& text) { out += text; },
        [&](std::size_t i) -> std::size_t {
            char c = s[i];
            if (c == '0' || c == '#') {
                if (!afterPoint) {
                    if (integerPlace == 0) putLeadingDigits(p.integerPlaces);
                    // A placeholder's position is counted from the point; positions beyond the
                    // digit count write nothing. Because the integer was padded to
                    // minIntegerDigits, "0" placeholders still get zeros.
                    int position = p.integerPlaces - integerPlace++;
                    if (position <= n) putDigit(position);
                } else if (fractionPlace < int(fraction.size())) {
                    out += fraction[std::size_t(fractionPlace++)];
                }
            } else if (c == '.') {
                if (!afterPoint) {
                    // With no integer placeholders, the integer digits come out at the point.
                    if (p.integerPlaces == 0) putLeadingDigits(0);
                    // The separator appears only when some fraction digit survived trimming.
                    if (!fraction.empty()) out += DecimalSeparator;
                }
                afterPoint = true;
            } else if (IsExponentAt(s, i)) {
                int zeros = 0;
                std::size_t length = ExponentLength(s, i, &zeros);
                out += c;
                // At most 4 exponent digits are shown. "E+" always writes a sign; "E-" writes one
                // only for a negative exponent.
                out += ExponentText(exponent, s[i + 1] == '+', std::min(zeros, 4));
                return length;
            } else if (c != ',') {
                // A "," anywhere only switches grouping on and is never printed.
                out += c;
            }
            return 1;
        });
    return out;
}

}  // namespace

TFloatValue TFloatValue::FromDouble(double value) {
    TFloatValue v;
    // signbit lets -0.0 be told from 0.0, but the zero case below clears the sign anyway.
    v.negative_ = std::signbit(value);
    if (std::isnan(value)) {
        v.special_ = Special::Nan;
        v.negative_ = false;
        return v;
    }
    if (std::isinf(value)) {
        v.special_ = Special::Infinite;
        return v;
    }
    if (value == 0) {
        v.negative_ = false;
        return v;
    }
    char buffer[64];
    // Scientific notation with 17 decimals gives 18 significant digits, in the form "d.ddd…e±x".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                kDoubleDigits - 1);
    std::string_view text(buffer, std::size_t(result.ptr - buffer));
    std::size_t e = text.find('e');
    // The digits are the leading one plus the 17 after the point. from_chars is started past a "+"
    // because it accepts only "-".
    v.digits_.assign(1, text[0]).append(text.substr(2, e - 2));
    int exponent10 = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent10);
    // One is added because the value is held as 0.d1d2…: 1.5 becomes digits "15" with exponent 1
    // once the zeros are stripped.
    v.exponent_ = exponent10 + 1;
    StripTrailingZeros(v.digits_);
    return v;
}

TFloatValue TFloatValue::FromCurrency(Int64 scaled) {
    TFloatValue v;
    // This is set before the zero return, so a zero Currency also carries it.
    v.patternPrecision_ = kMaxPrecision;
    if (scaled == 0) return v;
    v.negative_ = scaled < 0;
    // Negating in unsigned arithmetic keeps the most negative Int64 from overflowing.
    std::uint64_t magnitude = v.negative_ ? 0 - std::uint64_t(scaled) : std::uint64_t(scaled);
    v.digits_ = std::to_string(magnitude);
    // The amount is scaled by 10^4, so scaled 12345 (1.2345) has digits "12345" and exponent 1.
    v.exponent_ = int(v.digits_.size()) - 4;
    StripTrailingZeros(v.digits_);
    return v;
}

TFloatValue TFloatValue::Rounded(int significant, int decimals) const {
    if (special_ != Special::None || digits_.empty()) return *this;
    // `keep` is the number of significant digits left once both limits apply.
    int keep = std::min(significant, exponent_ + decimals);
    if (keep >= int(digits_.size())) return *this;
    TFloatValue r = *this;
    // When even the first digit lies past the kept places, the result is zero without rounding:
    // 0.0004 at two decimals has exponent -3, so keep is -1.
    if (keep < 0) {
        r.digits_.clear();
    } else {
        // Rounding is half away from zero on the magnitude. A carry through all nines adds a
        // leading "1": 0.996 at two decimals keeps "99", rounds to "100" and becomes digits "1"
        // with exponent 1.
        bool up = digits_[std::size_t(keep)] >= '5';
        r.digits_.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && r.digits_[std::size_t(i)] == '9') r.digits_[std::size_t(i--)] = '0';
            if (i >= 0) {
                ++r.digits_[std::size_t(i)];
            } else {
                r.digits_.insert(0, 1, '1');
                ++r.exponent_;
            }
        }
        StripTrailingZeros(r.digits_);
    }
    // A result with no digits is a plain, unsigned zero with exponent 0.
    if (r.digits_.empty()) {
        r.exponent_ = 0;
        r.negative_ = false;
    }
    return r;
}

AnsiString FloatToTextF(const TFloatValue& value, TFloatFormat format, int precision, int digits) {
    if (value.IsNan() || value.IsInfinite()) return SpecialText(value);
    // `digits` means exponent digits (0..4) for the general and exponent forms, but decimals
    // (0..18) for the fixed forms.
    precision = std::clamp(precision, 1, kMaxPrecision);
    switch (format) {
    case ffGeneral:
        return GeneralText(value, precision, std::clamp(digits, 0, 4));
    case ffExponent:
        return ExponentFormText(value, precision, std::clamp(digits, 0, 4));
    case ffFixed:
    case ffNumber:
    case ffCurrency:
        return FixedText(value, format, precision, std::clamp(digits, 0, 18));
    }
    // A format value outside the switch prints the general form.
    return GeneralText(value, precision, 0);
}

// Sections: positive;negative;zero. An empty or missing negative or zero
// section falls back to the positive one; a value that rounds to zero in its
// own section is shown by the zero section. A value too large for a picture
// without an exponent ignores the sections and shows its general form.
AnsiString FloatToTextFmt(const TFloatValue& value, const AnsiString& format) {
    if (value.IsNan() || value.IsInfinite()) return SpecialText(value);
    std::vector<AnsiString> sections = SplitSections(format);
    auto hasSection = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };
    auto generalText = [&] { return FloatToTextF(value, ffGeneral, value.PatternPrecision(), 0); };
    // An empty first section shows the general form at the value's pattern precision.
    if (!hasSection(0)) return generalText();

    std::size_t index = 0;
    if (value.IsZero() && hasSection(2))
        index = 2;
    else if (value.Negative() && hasSection(1))
        index = 1;
    auto roundFor = [&](const Pattern& p) {
        // A scientific picture rounds to as many significant digits as it has placeholders (at
        // least 1, at most the pattern precision); other pictures round to their fraction places.
        if (p.scientific)
            return value.Rounded(std::clamp(p.integerPlaces + p.fractionPlaces, 1, value.PatternPrecision()),
                                 kAllDecimals);
        return value.Rounded(value.PatternPrecision(), p.fractionPlaces);
    };
    Pattern pattern = AnalyseSection(sections[index]);
    TFloatValue rounded = roundFor(pattern);
    if (!pattern.scientific && rounded.Exponent() > kMaxPatternIntegerDigits) return generalText();
    // A value that rounds to zero in its own section is laid out again by the zero section, or
    // else by the positive one.
    if (rounded.IsZero() && index != 2) {
        index = hasSection(2) ? 2 : 0;
        pattern = AnalyseSection(sections[index]);
        rounded = roundFor(pattern);
    }
    // Only the positive section prints a minus; the negative section supplies its own sign text,
    // so -1.25 with "0.0;(0.0)" keeps 2 digits, rounds "125" to "13" and prints "(1.3)".
    return ApplySection(sections[index], pattern, rounded, index == 0 && ShowsMinus(rounded));
}

// FloatToStr uses the general form with 15 significant digits.
AnsiString FloatToStr(double value) { return FloatToTextF(TFloatValue::FromDouble(value), ffGeneral, 15, 0); }

AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    return FloatToTextF(TFloatValue::FromDouble(value), format, precision, digits);
}

AnsiString FormatFloat(const AnsiString& format, double value) {
    return FloatToTextFmt(TFloatValue::FromDouble(value), format);
}
