// The engine's small text routines: its texts by id, quotes, brackets,
// tokens, delimited items, numbers in text, month names and rounding.
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"

namespace {

// Holds the engine's small text routines. Several of them work on byte strings where a double-byte
// character's bytes must be stepped over together, so a trail byte is never taken for an ASCII
// bracket, quote or digit. ExtractBracketedText and ExtractNextToken keep their place in positions
// the caller passes back in, 1-based, with -1 marking the end of the tokens. The routines share no
// state with one another.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

AnsiString LoadReportString(int id) { return GetResourceManager()->LoadStr(id); }

AnsiString RemoveQuotes(const AnsiString& text) {
    // Size greater than 2 leaves a bare pair of quotes unchanged, as it does a text quoted at one
    // end only.
    if (text.size() > 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

AnsiString ExtractBracketedText(const AnsiString& text, int& start, int& end) {
    // Start is the 1-based position of the opening "[". A bracket in the last place could enclose
    // nothing.
    if (text.empty() || start < 1 || start >= static_cast<int>(text.size())) return {};
    int level = 0;
    bool inDoubleQuotes = false, inSingleQuotes = false;
    // Index start-1 is the opening bracket itself, so the first pass raises level to 1.
    std::size_t i = static_cast<std::size_t>(start - 1);
    // Every character that matters is ASCII below the letters a..z; the
    // bytes of a double-byte character are stepped over whole (its trail
    // byte may look like a bracket).
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // This jumps to the character's last byte, and ++i then moves past it.
            i += AnsiWideCharSize(text, i) - 1;
            continue;
        }
        // Everything the scan watches ('"', '\'', '[', ']') is at or below ']', so higher bytes
        // are skipped early.
        if (c > ']') continue;
        if (c == '"') {
            // A quote inside the other kind of quotes is literal.
            if (!inSingleQuotes) inDoubleQuotes = !inDoubleQuotes;
        } else if (c == '\'') {
            if (!inDoubleQuotes) inSingleQuotes = !inSingleQuotes;
        } else if (!inDoubleQuotes && !inSingleQuotes) {
            if (c == '[') ++level;
            else if (c == ']' && --level == 0) break;
        }
    }
    // For "[a[b]c]" with start 1, the levels run 1, 2, 1, 0 and the loop stops at index 6, so end
    // is 7 and the result is "a[b]c". With no closing bracket, end is size+1 and the rest of the
    // text is returned.
    end = static_cast<int>(i) + 1;
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start - 1));
}

AnsiString ReverseString(const AnsiString& text) { return AnsiString(text.rbegin(), text.rend()); }

AnsiString MonthToEnglishShort(int month) {
    return month >= 1 && month <= 12 ? EnglishShortMonthNames[static_cast<std::size_t>(month - 1)] : AnsiString();
}

AnsiString MonthToEnglishLong(int month) {
    return month >= 1 && month <= 12 ? EnglishLongMonthNames[static_cast<std::size_t>(month - 1)] : AnsiString();
}

double RoundToDecimals(double value, int n) {
    // For nonzero n the value is formatted with the picture "#." plus n zeros (for example "#.00")
    // and parsed back.
    if (n == 0) return static_cast<double>(Round(value));
    return StrToFloat(FormatFloat("#." + StringOfChar('0', n), value));
}

AnsiString GetWindowsVersionText() {
    constexpr int win32s = 0, windows9x = 1;
    switch (Win32Platform) {
    case win32s: return "32s";
    case windows9x:
        // Version 4.10 reports "98" and version 4.0 reports "95". Any unknown platform gives an
        // empty text.
        return Win32MajorVersion > 4 || (Win32MajorVersion == 4 && Win32MinorVersion > 9) ? "98" : "95";
    case VER_PLATFORM_WIN32_NT: return "NT";
    default: return {};
    }
}

bool IsNumericText(const AnsiString& text) {
    double value;
    return TryStrToFloat(text, value);
}

AnsiString ExtractNextToken(const AnsiString& text, const AnsiString& separator, int& position) {
    // A position of 0 or -1, as left by an earlier call at the end, keeps giving empty text.
    if (position <= 0) return {};
    if (position > static_cast<int>(text.size())) {
        position = -1;
        return {};
    }
    const AnsiString rest = text.substr(static_cast<std::size_t>(position - 1));
    const bool word = separator.size() > 1;
    const AnsiString searched = word ? " " + AnsiUpperCase(separator) + " " : separator;
    const int found = Pos(searched, word ? AnsiUpperCase(rest) : rest);
    if (found == 0) {
        position = -1;
        return rest;
    }
    // For text "a and b", separator "and" and position 1, " AND " is found at 2 and the result is
    // "a". Position becomes 1 + 1 + 5 = 7; the next call returns "b" and sets position to -1.
    position += found - 1 + static_cast<int>(searched.size());
    return rest.substr(0, static_cast<std::size_t>(found - 1));
}

bool SameTextLen(const AnsiString& a, const AnsiString& b) { return a.size() == b.size() && AnsiSameText(a, b); }

AnsiString GetDelimitedItem(const AnsiString& text, int n) {
    std::size_t begin = 0;
    for (int item = 1;; ++item) {
        // Text after the last character 1 is not an item, and an n below 1 runs off the end to
        // empty text.
        const std::size_t end = text.find('\1', begin);
        if (end == AnsiString::npos) return {};
        if (item == n) return text.substr(begin, end - begin);
        begin = end + 1;
    }
}

AnsiString CleanNumberText(const AnsiString& text) {
    const AnsiString trimmed = Trim(text);
    // Step by character: the second and fourth bytes of a four-byte
    // character are ASCII digits.
    std::size_t first = trimmed.size(), last = 0;
    // First is the first single-byte digit or '-'. Last is one past the last digit at or after it.
    for (std::size_t i = 0; i < trimmed.size(); i += AnsiCharSize(trimmed, i)) {
        if (AnsiCharSize(trimmed, i) != 1) continue;
        if (first == trimmed.size() && (IsDigit(trimmed[i]) || trimmed[i] == '-')) first = i;
        if (first != trimmed.size() && IsDigit(trimmed[i])) last = i + 1;
    }
    AnsiString result;
    for (std::size_t i = first; i < last; i += AnsiCharSize(trimmed, i)) {
        const std::size_t size = AnsiCharSize(trimmed, i);
        // In "￥1,234.50元" with ',' as the separator, the result is "1234.50". When no digit is
        // found, first stays at size and the result is empty.
        if (size != 1 || trimmed[i] != ThousandSeparator) result += trimmed.substr(i, size);
    }
    return result;
}
