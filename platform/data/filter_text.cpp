// A recursive-descent reader of the filter language into a tree of
// closures over the dataset's fields.
#include "platform/data/filter_text.h"

#include <cctype>
#include <memory>
#include <string_view>

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"

namespace {

using Test = std::function<bool()>;

// Like and NotLike are branched off to FilterLikeMatches before any call to Holds, so Holds'
// default of false is what they would get there.
enum class Compare { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like, NotLike };

// Condition asks IsNumberField first, so only a field type outside that list reaches this check
// and a date-time comparison.
bool IsDateField(TFieldType type) {
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

bool IsNumberField(TFieldType type) {
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftAutoInc:
        case ftLargeint:
        case ftFMTBcd: return true;
        default: return false;
    }
}

// Only the sign of order counts, so Order's -1/0/1 and CompareText's result both work here; for
// example Less with order -1 holds and with order 0 does not.
bool Holds(Compare op, int order) {
    switch (op) {
        case Compare::Equal: return order == 0;
        case Compare::NotEqual: return order != 0;
        case Compare::Less: return order < 0;
        case Compare::Greater: return order > 0;
        case Compare::LessOrEqual: return order <= 0;
        case Compare::GreaterOrEqual: return order >= 0;
        default: return false;
    }
}

// Built only on operator<, so any type with that operator fits; for example Order(2.0, 3.0) gives
// -1 and Order(3.0, 3.0) gives 0.
template <class T>
int Order(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Parses one filter text left to right by recursive descent. pos_ is the only moving state, and
// every reading method starts where the last one stopped. Precedence is OR below AND below NOT and
// parentheses, and each rule returns a closure built from the closures of its parts.
class FilterReader {
public:
    FilterReader(TDataSet* dataSet, const AnsiString& text) : dataSet_(dataSet), text_(text) {}

    // The whole text must be consumed, so a trailing token such as the ")" in "[A]=1 )" raises
    // instead of being ignored.
    Test Read() {
        Test test = Disjunction();
        SkipBlanks();
        if (pos_ < text_.size()) Fail();
        return test;
    }

private:
    // Marked noreturn so methods like Operator can end on Fail without a return value. The message
    // quotes the whole text, not the place where reading stopped.
    [[noreturn]] void Fail() const { DatabaseError("Filter cannot be read: " + text_, dataSet_); }

    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }

    // Takes a keyword (any letter case) standing as a whole word.
    bool Keyword(std::string_view word) {
        // Each text byte is upper-cased and compared with word as given, so words must be passed
        // in capitals.
        SkipBlanks();
        if (text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (UpCase(text_[pos_ + i]) != word[i]) return false;
        const std::size_t end = pos_ + word.size();
        // Whole-word check: "ORDER" does not match "OR" because a letter follows, while "OR(" and
        // "OR " do.
        if (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
            return false;
        pos_ = end;
        return true;
    }

    // An exact byte match with no case folding; it leaves pos_ alone when the symbol does not
    // match.
    bool Symbol(std::string_view symbol) {
        SkipBlanks();
        if (text_.compare(pos_, symbol.size(), symbol) != 0) return false;
        pos_ += symbol.size();
        return true;
    }

    // Left-associative: "a OR b OR c" becomes ((a || b) || c). The right operand is read inside
    // the capture list, after Keyword has consumed OR.
    Test Disjunction() {
        Test test = Conjunction();
        while (Keyword("OR")) test = [a = test, b = Conjunction()] { return a() || b(); };
        return test;
    }

    // AND binds tighter than OR because each OR operand is a whole Conjunction, so "a OR b AND c"
    // means a OR (b AND c).
    Test Conjunction() {
        Test test = Factor();
        while (Keyword("AND")) test = [a = test, b = Factor()] { return a() && b(); };
        return test;
    }

    // NOT takes just the next Factor, so "NOT a AND b" is (NOT a) AND b. A parenthesised group
    // goes back to Disjunction and must close with ")".
    Test Factor() {
        if (Keyword("NOT")) return [a = Factor()] { return !a(); };
        if (Symbol("(")) {
            Test test = Disjunction();
            if (!Symbol(")")) Fail();
            return test;
        }
        return Condition();
    }

    // A bracketed name is taken as is up to the first "]", so it may hold spaces. A bare name is a
    // run of name bytes, stepped by AnsiCharSize so a multi-byte character is never split. Finding
    // the field is left to FieldByName.
    TField* FieldName() {
        SkipBlanks();
        AnsiString name;
        if (Symbol("[")) {
            const std::size_t close = text_.find(']', pos_);
            if (close == AnsiString::npos) Fail();
            name = text_.substr(pos_, close - pos_);
            pos_ = close + 1;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && IsNameByte(text_[pos_])) pos_ += AnsiCharSize(text_, pos_);
            name = text_.substr(start, pos_ - start);
        }
        if (name.empty()) Fail();
        return dataSet_->FieldByName(name);
    }

    // Two-character symbols are tried before one-character ones; otherwise "<=" would read as "<"
    // followed by a stray "=".
    Compare Operator() {
        if (Symbol("<>")) return Compare::NotEqual;
        if (Symbol("<=")) return Compare::LessOrEqual;
        if (Symbol(">=")) return Compare::GreaterOrEqual;
        if (Symbol("=")) return Compare::Equal;
        if (Symbol("<")) return Compare::Less;
        if (Symbol(">")) return Compare::Greater;
        if (Keyword("LIKE")) return Compare::Like;
        if (Keyword("NOT") && Keyword("LIKE")) return Compare::NotLike;
        Fail();
    }

    // A quoted text or a bare number, as written.
    AnsiString Literal(bool& quoted) {
        SkipBlanks();
        quoted = pos_ < text_.size() && text_[pos_] == '\'';
        AnsiString value;
        if (quoted) {
            for (++pos_;; ++pos_) {
                if (pos_ >= text_.size()) Fail();
                if (text_[pos_] == '\'') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        value += '\'';
                        ++pos_;
                        continue;
                    }
                    ++pos_;
                    return value;
                }
                value += text_[pos_];
            }
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::string_view("0123456789+-.,eE").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
        if (pos_ == start) Fail();
        return text_.substr(start, pos_ - start);
    }

    // Every byte of 0x80 or above counts as part of a name, so names in a multi-byte code page are
    // read as bare words.
    static bool IsNameByte(char c) {
        return static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }

    // Whether a quoted text or a number (not a bare name that starts with a
    // digit) comes next.
    bool LiteralComes() {
        // This tells "1=1" from a bare field name that starts with a digit. For "1=1" the number
        // ends at "=", which is not a name byte, so the result is true. For "1st" it ends at "s",
        // so the result is false.
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '\'') return true;
        const std::size_t digit = pos_ + (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+'));
        if (digit >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[digit]))) return false;
        std::size_t end = digit;
        while (end < text_.size() && std::string_view("0123456789.,eE").find(text_[end]) != std::string_view::npos) ++end;
        return end == text_.size() || !IsNameByte(text_[end]);
    }

    // Two literals compared ("1=1" stands for no condition at all): texts
    // ignoring ASCII letter case, numbers by value.
    Test LiteralCondition() {
        bool leftQuoted = false, rightQuoted = false;
        const AnsiString left = Literal(leftQuoted);
        const Compare op = Operator();
        const AnsiString right = Literal(rightQuoted);
        if (leftQuoted != rightQuoted) Fail();
        bool holds = false;
        if (op == Compare::Like || op == Compare::NotLike) {
            holds = FilterLikeMatches(left, right) == (op == Compare::Like);
        } else if (leftQuoted) {
            holds = Holds(op, CompareText(left, right));
        } else {
            double a = 0, b = 0;
            if (!TryStrToFloat(left, a) || !TryStrToFloat(right, b)) Fail();
            holds = Holds(op, Order(a, b));
        }
        return [holds] { return holds; };
    }

    // The field's type at read time picks how the literal is converted, and the conversion happens
    // once. The field is read again on every call, through the captured pointer. A Null field
    // makes every comparison false, even <> and NOT LIKE; only IS NULL or IS NOT NULL can be true
    // for it.
    Test Condition() {
        if (LiteralComes()) return LiteralCondition();
        TField* field = FieldName();
        if (Keyword("IS")) {
            const bool negated = Keyword("NOT");
            if (!Keyword("NULL")) Fail();
            return [field, negated] { return field->IsNull() != negated; };
        }
        const Compare op = Operator();
        bool quoted = false;
        const AnsiString value = Literal(quoted);
        if (op == Compare::Like || op == Compare::NotLike) {
            const bool wanted = op == Compare::Like;
            return [field, value, wanted] {
                return !field->IsNull() && FilterLikeMatches(field->AsString(), value) == wanted;
            };
        }
        const TFieldType type = field->DataType();
        if (IsNumberField(type)) {
            double number = 0;
            if (!TryStrToFloat(value, number)) Fail();
            return [field, op, number] { return !field->IsNull() && Holds(op, Order(field->AsFloat(), number)); };
        }
        if (IsDateField(type)) {
            TDateTime date = 0;
            if (!TryStrToDateTime(value, date)) Fail();
            return [field, op, date] {
                return !field->IsNull() && Holds(op, Order<double>(field->AsDateTime(), date));
            };
        }
        // A field that is neither a number nor a date needs a quoted value; a bare number compared
        // with such a field fails here.
        if (!quoted) Fail();
        return [field, op, value] { return !field->IsNull() && Holds(op, CompareText(field->AsString(), value)); };
    }

    TDataSet* dataSet_;
    AnsiString text_;
    // Only moves forward and never passes text_.size().
    std::size_t pos_ = 0;
};

// Text and pattern come case-folded by character, so bytes compare as they
// are: a pattern's character and the text's always start together, and a
// lead byte never equals an ASCII one, so a match never ends inside a
// character.
bool LikeFrom(const AnsiString& text, std::size_t t, const AnsiString& pattern, std::size_t p) {
    // Pattern and text advance together. At a run of wildcards, a wildcard ending the pattern
    // matches the rest. Otherwise the rest of the pattern is tried from every character start in
    // the text, up to its end. For "ABC" against "A%C", the attempt at "BC" fails and the one at
    // "C" succeeds.
    for (; p < pattern.size(); ++p, ++t) {
        if (pattern[p] == '%' || pattern[p] == '*') {
            while (p + 1 < pattern.size() && (pattern[p + 1] == '%' || pattern[p + 1] == '*')) ++p;
            if (p + 1 == pattern.size()) return true;
            // Steps by whole characters, so an attempt never starts on a trail byte. At the end it
            // steps by 1 only to leave the loop.
            for (std::size_t from = t; from <= text.size(); from += from < text.size() ? AnsiCharSize(text, from) : 1)
                if (LikeFrom(text, from, pattern, p + 1)) return true;
            return false;
        }
        if (t >= text.size() || text[t] != pattern[p]) return false;
    }
    // With no wildcard left, the text must be used up exactly: "AB" does not match "A".
    return t == text.size();
}

}  // namespace

bool FilterLikeMatches(const AnsiString& Text, const AnsiString& Pattern) {
    // Both sides are upper-cased before matching, which is what makes LIKE ignore ASCII letter
    // case.
    return LikeFrom(UpperCase(Text), 0, UpperCase(Pattern), 0);
}

std::function<bool()> CompileFilterText(TDataSet* DataSet, const AnsiString& Text) {
    // Empty or blank text gives an empty std::function, which means no filter. Calling it without
    // a check would throw std::bad_function_call.
    if (Trim(Text).empty()) return {};
    return FilterReader(DataSet, Text).Read();
}
