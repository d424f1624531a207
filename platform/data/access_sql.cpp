// Character-aware scanning of the application's SQL text.
#include "platform/data/access_sql.h"

#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/identifier.h"

namespace {

// Only ASCII whitespace counts, whatever the locale.
bool IsAsciiSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
// Bytes from 0x80 up count as word bytes, so non-ASCII characters stay inside identifiers.
bool IsWordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// End offset of the quoted text or bracketed name opening at `pos`
// (one past the closing character, or the end of the text when unclosed).
// A doubled quote inside quoted text stands for the quote itself.
std::size_t SkipQuoted(std::string_view s, std::size_t pos) {
    // A bracket closes with ']', and a quote with the same quote. Only quotes can be doubled, so
    // 'it''s' ends after its last quote.
    const char close = s[pos] == '[' ? ']' : s[pos];
    std::size_t i = pos + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        // Steps by the character's size as AnsiCharSize gives it, so the closing character is only
        // sought at character starts.
        i += AnsiCharSize(s, i);
    }
    return s.size();
}

bool IsQuoteOpening(char c) { return c == '\'' || c == '"' || c == '['; }

// Reads the numbers of a date literal's body; answers the ISO text, or
// nothing when the body is not a date.
std::optional<AnsiString> IsoFromAccessDate(std::string_view body) {
    // Digit runs are cut at five digits, and the only separators allowed are '-', '/', ':' and
    // space. There must be 3 numbers (a date), 5 (with hours and minutes) or 6 (with seconds). A
    // first separator of '/' means month/day/year, so "12/31/2023" gives "2023-12-31". "2023-12-31
    // 10:30" gives "2023-12-31 10:30:00".
    std::vector<int> numbers;
    std::vector<char> separators;
    std::size_t i = 0;
    while (i < body.size()) {
        unsigned char c = body[i];
        if (std::isdigit(c)) {
            int value = 0, digits = 0;
            while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i])) && digits < 5) {
                value = value * 10 + (body[i] - '0');
                ++i;
                ++digits;
            }
            numbers.push_back(value);
        } else if (c == '-' || c == '/' || c == ':' || c == ' ') {
            separators.push_back(static_cast<char>(c));
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (numbers.size() != 3 && numbers.size() != 5 && numbers.size() != 6) return std::nullopt;
    int year, month, day;
    if (!separators.empty() && separators[0] == '/') {  // m/d/yyyy
        month = numbers[0];
        day = numbers[1];
        year = numbers[2];
    } else {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) return std::nullopt;
    char text[32];
    if (numbers.size() == 3) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    } else {
        const int second = numbers.size() == 6 ? numbers[5] : 0;
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, numbers[3], numbers[4],
                      second);
    }
    return AnsiString(text);
}

// The byte range [begin, end) in the scanned text.
struct Token {
    std::size_t begin;
    std::size_t end;
    int depth;  // parenthesis depth
};

// Blanks and comments make no tokens. A quoted text or bracketed name is one token, a run of word
// bytes is one, and any other byte is one. ')' takes the depth after the decrease and '(' the
// depth before the increase, so both parentheses carry the outer depth. For example, "f(a)" gives
// f 0, ( 0, a 1, ) 0.
std::vector<Token> Tokenise(std::string_view s) {
    std::vector<Token> tokens;
    int depth = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = s[i];
        const std::string_view rest = s.substr(i);
        if (IsAsciiSpace(c)) {
            ++i;
        } else if (rest.starts_with("--") || rest.starts_with("/*")) {
            // A comment, as blanks: a word in it is none of the statement's.
            const bool line = rest[0] == '-';
            const std::size_t end = s.find(line ? "\n" : "*/", i + 2);
            // An unclosed comment runs to the end of the text.
            i = end == std::string_view::npos ? s.size() : end + (line ? 1 : 2);
        } else if (IsQuoteOpening(static_cast<char>(c))) {
            const std::size_t end = SkipQuoted(s, i);
            tokens.push_back({i, end, depth});
            i = end;
        } else if (IsWordByte(c)) {
            std::size_t end = i;
            while (end < s.size() && IsWordByte(static_cast<unsigned char>(s[end]))) end += AnsiCharSize(s, end);
            tokens.push_back({i, end, depth});
            i = end;
        } else {
            if (c == ')') --depth;
            tokens.push_back({i, i + 1, depth});
            if (c == '(') ++depth;
            ++i;
        }
    }
    return tokens;
}

bool IsWord(std::string_view s, const Token& t, std::string_view word) {
    return SameIdentifier(s.substr(t.begin, t.end - t.begin), word);
}

bool IsPunctuation(std::string_view s, const Token& t, char c) { return t.end - t.begin == 1 && s[t.begin] == c; }

// Whether token k ends the upper bound of a BETWEEN opened at `depth`: a
// closing parenthesis, a list or statement separator, or a word that starts
// the next condition or clause.
bool EndsUpperBound(std::string_view s, const std::vector<Token>& tokens, std::size_t k, int depth) {
    const Token& t = tokens[k];
    // A token deeper than the BETWEEN belongs to parentheses inside the bound.
    if (t.depth < depth) return true;
    if (t.depth > depth) return false;
    if (IsPunctuation(s, t, ',') || IsPunctuation(s, t, ';')) return true;
    for (const char* word : {"and", "or", "order", "group", "having", "union", "limit", "then", "when", "else", "end"})
        if (IsWord(s, t, word)) return true;
    return false;
}

// Rewrites "x BETWEEN a AND b" as "x BETWEEN min(a, b) AND max(a, b)": Access
// takes the two bounds in either order, SQLite only the lower one first.
// Bounds that hold a BETWEEN of their own are left as written, since copying
// them for min and max would double them at every level.
AnsiString OrderFreeBetween(const AnsiString& sql) {
    const std::string_view s(sql);
    const std::vector<Token> tokens = Tokenise(s);
    AnsiString out;
    std::size_t copied = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!IsWord(s, tokens[k], "between")) continue;
        const int depth = tokens[k].depth;
        // The matching AND is the first one at the BETWEEN's own depth. The search stops early if
        // a token shallower than the BETWEEN turns up.
        std::size_t and_ = k + 1;
        while (and_ < tokens.size() && tokens[and_].depth >= depth &&
               !(tokens[and_].depth == depth && IsWord(s, tokens[and_], "and")))
            ++and_;
        // The rewrite is skipped when there is no lower bound, no AND, or nothing after the AND.
        if (and_ == k + 1 || and_ + 1 >= tokens.size() || !IsWord(s, tokens[and_], "and")) continue;
        std::size_t end = and_ + 1;
        while (end < tokens.size() && !EndsUpperBound(s, tokens, end, depth)) ++end;
        if (end == and_ + 1) continue;
        bool nested = false;
        for (std::size_t i = k + 1; i < end; ++i) nested = nested || IsWord(s, tokens[i], "between");
        // The whole span is skipped, so the inner BETWEEN is not rewritten either.
        if (nested) {
            k = end - 1;
            continue;
        }
        // Bounds are cut to their token spans, so blanks around them are dropped and blanks inside
        // them are kept. For example, "x between 5 and 1 or y" becomes "x between min(5, 1) and
        // max(5, 1) or y".
        const std::string_view low = s.substr(tokens[k + 1].begin, tokens[and_ - 1].end - tokens[k + 1].begin);
        const std::string_view high = s.substr(tokens[and_ + 1].begin, tokens[end - 1].end - tokens[and_ + 1].begin);
        const AnsiString pair = AnsiString(low) + ", " + AnsiString(high);
        // copied marks how much of the input is already in out. The text up to the end of the
        // BETWEEN word is copied as written.
        out.append(s.substr(copied, tokens[k].end - copied));
        out += " min(" + pair + ") and max(" + pair + ")";
        copied = tokens[end - 1].end;
        k = end - 1;
    }
    out.append(s.substr(copied));
    return out;
}

}  // namespace

// Quoted texts and bracketed names are copied as they are, so a '#' inside them is never read as a
// date. "#1/2/2024#" becomes '2024-01-02'. When no closing '#' follows, or its body is not a date,
// the '#' is kept and scanning goes on just after it. The BETWEEN rewrite runs on the result.
AnsiString TranslateAccessSql(const AnsiString& sql) {
    AnsiString out;
    out.reserve(sql.size() + 8);
    const std::string_view s(sql);
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (IsQuoteOpening(c)) {
            const std::size_t end = SkipQuoted(s, i);
            out.append(s.substr(i, end - i));
            i = end;
        } else if (c == '#') {
            const std::size_t close = s.find('#', i + 1);
            std::optional<AnsiString> iso;
            if (close != std::string_view::npos) iso = IsoFromAccessDate(s.substr(i + 1, close - i - 1));
            if (iso) {
                out += '\'';
                out += *iso;
                out += '\'';
                i = close + 1;
            } else {
                out += c;
                ++i;
            }
        } else {
            const std::size_t size = AnsiCharSize(s, i);
            out.append(s.substr(i, size));
            i += size;
        }
    }
    return OrderFreeBetween(out);
}

// Accepts only "select ... from table", optionally followed by ';', WHERE or ORDER, where the
// outer level has no DISTINCT, one FROM and no UNION, GROUP, JOIN, HAVING, INTERSECT or EXCEPT.
// For example, "select * from [My Table] where a=1" gives table "My Table" and beforeFrom 9, the
// offset of FROM.
std::optional<PlainSelect> AnalysePlainSelect(const AnsiString& sql) {
    const std::string_view s(sql);
    const std::vector<Token> tokens = Tokenise(s);
    // At least four tokens are needed: SELECT, something to select, FROM and a table.
    if (tokens.size() < 4 || !IsWord(s, tokens[0], "select")) return std::nullopt;
    if (IsWord(s, tokens[1], "distinct")) return std::nullopt;
    std::size_t from = 0;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        // Words inside parentheses, such as a subquery's FROM, are skipped.
        if (tokens[k].depth != 0) continue;
        if (IsWord(s, tokens[k], "from")) {
            if (from != 0) return std::nullopt;
            from = k;
        } else if (IsWord(s, tokens[k], "union") || IsWord(s, tokens[k], "group") || IsWord(s, tokens[k], "join") ||
                   IsWord(s, tokens[k], "having") || IsWord(s, tokens[k], "intersect") ||
                   IsWord(s, tokens[k], "except")) {
            return std::nullopt;
        }
    }
    if (from == 0 || from + 1 >= tokens.size()) return std::nullopt;
    const Token& table = tokens[from + 1];
    // A quoted table name is refused. Only a word or a bracketed name counts.
    if (!IsWordByte(static_cast<unsigned char>(s[table.begin])) && s[table.begin] != '[') return std::nullopt;
    if (from + 2 < tokens.size()) {
        const Token& next = tokens[from + 2];
        const bool endsHere = next.end - next.begin == 1 && s[next.begin] == ';';
        // An alias, a comma or any other token after the table is refused.
        if (!endsHere && !IsWord(s, next, "where") && !IsWord(s, next, "order")) return std::nullopt;
    }
    PlainSelect result;
    result.beforeFrom = tokens[from].begin;
    if (s[table.begin] == '[')
        result.table = AnsiString(s.substr(table.begin + 1, table.end - table.begin - 2));
    else
        result.table = AnsiString(s.substr(table.begin, table.end - table.begin));
    return result;
}
