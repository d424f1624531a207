// The expression evaluator: token readers, the infix-to-postfix conversion
// and the walk of postfix steps on an eleven-slot stack local to each
// call, so that hooks may evaluate further expressions on the same parser.
#include <array>
#include <cmath>
#include <string_view>

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_class.h"
#include "report/core/qm_parser.h"
#include "report/core/qm_parser_steps.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"

namespace {

// A set of characters, asked by table: the readers ask for every character
// of every expression they evaluate. No set holds the '\0' that At answers
// past the end.
class CharSet {
public:
    constexpr explicit CharSet(std::string_view members) {
        // The test keeps '\0' out of every set even if the members text holds one.
        for (char c : members) members_[static_cast<unsigned char>(c)] = c != '\0';
    }
    constexpr bool Contains(char c) const { return members_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> members_{};
};

constexpr CharSet kNameDelimiters("\r ()*+-/<=>[");
constexpr CharSet kOperatorCharacters("*+-/<=>");
constexpr char kOpenParenthesis = '(';

bool IsIn(const CharSet& set, char c) { return set.Contains(c); }

// The byte length of the character at a 1-based position, so the readers step over a double-byte
// character whole instead of testing its second byte.
int CharSizeAt(const AnsiString& text, int position) {
    return static_cast<int>(AnsiCharSize(text, static_cast<std::size_t>(position - 1)));
}

// Lower binds tighter; "(" on the stack lets every operator above it.
int Priority(char op) {
    // An incoming operator pops every stacked operator whose priority is not lower than its own,
    // so equal levels associate to the left: "1-2-3" gives "1 2 -3 -", which is (1-2)-3. AND, OR
    // and NOT bind as tightly as "*" and tighter than the comparisons.
    switch (op) {
    case TQmParser::opInt:
    case TQmParser::opFrac:
    case TQmParser::opStr:
    case TQmParser::opRound: return 0;
    case '*':
    case '/':
    case TQmParser::opMod:
    case TQmParser::opAnd:
    case TQmParser::opOr:
    case TQmParser::opNot: return 1;
    case '+':
    case '-':
    case TQmParser::opNegate:
    case TQmParser::opPlus: return 2;
    case kOpenParenthesis: return 5;
    default: return 3;  // comparisons
    }
}

// The operator a word stands for, or '\0'.
char WordOperator(const AnsiString& word) {
    static const std::pair<const char*, char> words[] = {
        {"INT", TQmParser::opInt}, {"FRAC", TQmParser::opFrac}, {"ROUND", TQmParser::opRound},
        {"OR", TQmParser::opOr},   {"AND", TQmParser::opAnd},   {"NOT", TQmParser::opNot},
        {"STR", TQmParser::opStr}, {"MOD", TQmParser::opMod}};
    // Matched in upper case, so "and" and "And" are operators as well.
    const AnsiString upper = AnsiUpperCase(word);
    for (const auto& [text, op] : words)
        if (upper == text) return op;
    return '\0';
}

// "[" + the bracket's content + "]" from the "[" at position, which ends
// after the "]".
AnsiString BracketOperand(const AnsiString& text, int& position) {
    int start = position, end = position;
    const AnsiString content = ExtractBracketedText(text, start, end);
    // The "[" and "]" are put back so the operand still reads as bracketed in the postfix text.
    position = end + 1;
    return "[" + content + "]";
}

// Where a ";" outside double quotes ends a name that ReadName read past it
// (";" is no name delimiter); npos when none does.
std::size_t UnquotedSemicolon(const AnsiString& name) {
    bool inQuotes = false;
    // Steps by whole characters, so a second byte equal to ";" or a double quote is not taken for
    // one.
    for (std::size_t i = 0; i < name.size(); i += AnsiCharSize(name, i)) {
        if (name[i] == '"') inQuotes = !inQuotes;
        if (name[i] == ';' && !inQuotes) return i;
    }
    return AnsiString::npos;
}

[[noreturn]] void RaiseEngineError(int id) { throw EQmParserError(LoadReportString(id)); }

Variant EmptyLike(const Variant& v) {
    // Text gives "", boolean gives false, and every other type, Null included, gives integer 0.
    if (VarIsStr(v)) return AnsiString();
    if (VarType(v) == varBoolean) return false;
    return 0;
}

bool IsZero(const Variant& v) { return v == Variant(0); }

// A value within 1e-10 of an integer is taken as that integer, so sums of
// decimals such as 0.1 + 0.2 + ... do not lose a unit to INT.
double SnappedToInteger(double v) {
    // Example: 2.9999999999999996 rounds to 3 and lies within 1e-10 of it, so 3 is returned; 2.5
    // is 0.5 away and stays 2.5.
    const double rounded = std::nearbyint(v);
    return std::fabs(rounded - v) < 1e-10 ? rounded : v;
}

}  // namespace

AnsiString TQmParser::ReadName(const AnsiString& text, int& position) {
    const int length = static_cast<int>(text.size());
    while (position <= length && static_cast<unsigned char>(CharAt(text, position)) <= 32) ++position;
    const int start = position;
    bool inQuotes = false;
    while (position <= length) {
        const char c = CharAt(text, position);
        // Inside double quotes delimiters are kept, so a quoted "a b" is one name with its blank.
        if (!inQuotes && IsIn(kNameDelimiters, c)) break;
        if (c == '"') inQuotes = !inQuotes;
        position += CharSizeAt(text, position);
    }
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position - start));
}

AnsiString TQmParser::ReadQuoted(const AnsiString& text, int& position) {
    const int length = static_cast<int>(text.size());
    const int start = position++;
    while (position <= length) {
        // Two quotes in a row stand for one quote inside the literal; a quote followed by anything
        // else closes it, and an unclosed literal runs to the end of the text. Example: 'it''s' is
        // read whole, with its quotes.
        if (CharAt(text, position) == '\'') {
            if (CharAt(text, position + 1) != '\'') {
                ++position;
                break;
            }
            position += 2;
            continue;
        }
        position += CharSizeAt(text, position);
    }
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position - start));
}

std::vector<AnsiString> TQmParser::ReadArguments(const AnsiString& text, int& position, int highestIndex) {
    const int length = static_cast<int>(text.size());
    std::vector<AnsiString> arguments;
    int level = 1;
    bool inQuotes = false;
    // Position sits on "(" when called; the first argument starts after it.
    int argumentStart = ++position;
    for (; position <= length; position += CharSizeAt(text, position)) {
        const char c = CharAt(text, position);
        // Only single quotes guard parentheses and commas here, unlike ReadName's double quotes.
        if (c == '\'') inQuotes = !inQuotes;
        if (inQuotes) continue;
        if (c == '(') ++level;
        if (c == ')') --level;
        // The ")" that brings the level to 0 ends the last argument just as a top-level comma ends
        // the others. Example: F(1,(2,3)) gives "1" and "(2,3)".
        if ((c == ',' && level == 1) || level == 0) {
            // The count is checked before each push, so highestIndex + 1 arguments are accepted
            // and one more raises.
            if (static_cast<int>(arguments.size()) > highestIndex) RaiseEngineError(qmsTooManyArguments);
            arguments.push_back(text.substr(static_cast<std::size_t>(argumentStart - 1),
                                            static_cast<std::size_t>(position - argumentStart)));
            argumentStart = position + 1;
        }
        if (level == 0) break;
    }
    if (level > 0) throw EQmParserError("");
    ++position;
    // Padded with empty texts to highestIndex + 1 entries; "F()" yields one empty argument, then
    // the padding.
    arguments.resize(static_cast<std::size_t>(highestIndex + 1));
    return arguments;
}

AnsiString TQmParser::ToPostfix(const AnsiString& expression) const {
    AnsiString output;
    AnsiString stack;  // the top is the first character
    // Tells a sign from an operator: "-" or "+" with no operand just before it, as at the start or
    // after "(", is unary.
    bool operandLast = false;
    const int length = static_cast<int>(expression.size());

    auto placeOperator = [&](char op) {
        if (!stack.empty() && Priority(op) >= Priority(stack.front())) {
            while (!stack.empty() && Priority(op) >= Priority(stack.front())) {
                output += stack.front();
                stack.erase(0, 1);
            }
        }
        stack.insert(stack.begin(), op);
        operandLast = false;
    };

    for (int position = 1; position <= length;) {
        const char c = CharAt(expression, position);
        if (c == ' ' || c == '\r') {
            ++position;
        } else if (c == '(') {
            stack.insert(stack.begin(), c);
            operandLast = false;
            ++position;
        } else if (c == ')') {
            // Everything stacked above the nearest "(" goes to the output and the "(" is dropped;
            // with no "(" the whole stack is output and emptied.
            const std::size_t open = stack.find(kOpenParenthesis);
            output += stack.substr(0, open);
            stack.erase(0, open == AnsiString::npos ? AnsiString::npos : open + 1);
            ++position;
        } else if (c == ';') {
            break;
        } else if (IsIn(kOperatorCharacters, c)) {
            char op = c;
            const char next = CharAt(expression, position + 1);
            if (c == '<' && next == '>') op = opNotEqual;
            if (c == '>' && next == '=') op = opGreaterEqual;
            if (c == '<' && next == '=') op = opLessEqual;
            // Two characters are consumed only when a two-character operator such as "<>" was
            // recognised.
            position += op == c ? 1 : 2;
            if (!operandLast && op == '-') op = opNegate;
            if (!operandLast && op == '+') op = opPlus;
            placeOperator(op);
        } else {
            int start = position;
            AnsiString operand;
            // The "%" and the character after it, whatever it is, are kept ahead of the name read
            // after them.
            if (c == '%') {
                operand = expression.substr(static_cast<std::size_t>(position - 1), 2);
                position += 2;
                operand += ReadName(expression, position);
            } else if (c == '\'') {
                operand = ReadQuoted(expression, position);
            } else if (c == '[') {
                operand = BracketOperand(expression, position);
            } else {
                operand = ReadName(expression, position);
                // ReadName may have skipped leading bytes, so start is taken back from where the
                // name ends; a call's text is copied from there.
                start = position - static_cast<int>(operand.size());
                if (const std::size_t semicolon = UnquotedSemicolon(operand); semicolon != AnsiString::npos) {
                    operand.erase(semicolon);
                    position = length + 1;  // the rest of the text is ignored
                }
                // A "[" directly after a name joins its bracket to the same operand.
                if (CharAt(expression, position) == '[') operand += BracketOperand(expression, position);
            }
            // Numbers are tested first, then word operators, then calls, so INT(2.5) is the INT
            // operator on a parenthesised operand and never reaches the function hook.
            if (StartsNumber(operand.empty() ? '\0' : operand.front())) {
                output += operand + " ";
                operandLast = true;
            } else if (const char op = WordOperator(operand)) {
                placeOperator(op);
            } else if (CharAt(expression, position) == '(') {
                // Reading the arguments checks the parentheses, raising on an unbalanced call, and
                // moves position past ")"; the call is kept as written.
                ReadArguments(expression, position, QmMaxArguments - 1);
                output += expression.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position - start));
                operandLast = true;
            } else {
                output += operand + " ";
                operandLast = true;
            }
        }
    }
    // Worked example: "2+3*4" leaves output "2 3 4 " and stack "*+", giving "2 3 4 *+".
    return output + stack;
}

// One run of CalcPostfix: its stack of eleven slots.
class TQmParser::Evaluation {
public:
    // Slot 0 starts as integer 0, so an empty step list returns 0.
    explicit Evaluation(const TQmParser& parser) : parser_(parser) { slots_[0] = 0; }

    Variant Run(const TQmPostfixSteps& steps) {
        for (const TQmPostfixStep& step : steps) {
            switch (step.kind) {
            case TQmPostfixStep::Binary: Binary(step.op); break;
            case TQmPostfixStep::IntOrFrac: IntOrFrac(step.op); break;
            case TQmPostfixStep::Unary: Unary(step.op); break;
            case TQmPostfixStep::Name: {
                Variant& slot = Push();
                if (!parser_.onGetValue_) break;
                // The slot is cleared before the hook, so a hook that sets nothing yields an empty
                // Variant.
                slot = Variant();
                parser_.onGetValue_(step.text, slot);
                break;
            }
            case TQmPostfixStep::BracketedName: {
                Variant& slot = Push();
                if (parser_.onGetValue_) parser_.onGetValue_(step.text, slot);
                break;
            }
            case TQmPostfixStep::Constant: Push() = step.value; break;
            case TQmPostfixStep::Number: Push() = NumberValue(step); break;
            case TQmPostfixStep::Element: {
                // Evaluated through Calc before a slot is pushed; the nested run has its own
                // Evaluation and stack.
                const Variant value = parser_.Calc(step.text);
                Push() = value;
                break;
            }
            case TQmPostfixStep::Call: {
                Variant& slot = Push();
                // handled is not read afterwards; the value is what the hook left in the slot, and
                // the argument texts reach it unevaluated.
                bool handled = false;
                if (parser_.onFunction_) parser_.onFunction_(step.text, step.arguments, slot, handled);
                break;
            }
            case TQmPostfixStep::Refusal: {
                // Reading the call's arguments again raises its error here.
                int open = 1;
                ReadArguments(step.text, open, QmMaxArguments - 1);
                break;
            }
            }
        }
        return slots_[0];
    }

private:
    Variant& Push() {
        // At most eleven values fit: pushing while top_ is 10 raises.
        if (top_ + 1 >= QmMaxArguments) RaiseEngineError(qmsExpressionTooComplex);
        return slots_[static_cast<std::size_t>(++top_)];
    }
    Variant& Top(int below = 0) {
        // Top(1) needs two values; with fewer the expression lacks an operand and raises.
        if (top_ - below < 0) RaiseEngineError(qmsMissingOperand);
        return slots_[static_cast<std::size_t>(top_ - below)];
    }

    // Null meets the other operand's empty value unless the report's data
    // sources already deliver empty values.
    void ApplyNullRule(Variant& lower, Variant& upper) const {
        // The rule is off with no owner or when the owner converts nulls. Only one side is
        // replaced: Null + 'abc' becomes '' + 'abc'; with both Null the lower becomes 0 and the
        // upper stays Null.
        if (!parser_.owner_ || parser_.owner_->ConvertNulls()) return;
        if (VarIsNull(lower))
            lower = EmptyLike(upper);
        else if (VarIsNull(upper))
            upper = EmptyLike(lower);
    }

    void Binary(char op) {
        Variant& right = Top();
        Variant& left = Top(1);
        ApplyNullRule(left, right);
        Variant result;
        switch (op) {
        case '*':
        // Comparisons leave 1 or 0 (see the conversion below), so AND multiplies and OR adds: 1
        // AND 0 is 0, and 1 OR 1 is 2, which NOT still treats as true.
        case opAnd: result = left * right; break;
        case '+':
        case opOr: result = left + right; break;
        case '-': result = left - right; break;
        case '/': result = IsZero(right) ? Variant(0) : left / right; break;
        case opMod: result = left % right; break;
        case '<': result = left < right; break;
        case '>': result = left > right; break;
        case '=': result = left == right; break;
        case opGreaterEqual: result = left >= right; break;
        case opLessEqual: result = left <= right; break;
        default: result = !(left == right); break;  // opNotEqual
        }
        if (VarType(result) == varBoolean) result = result.AsBoolean() ? 1 : 0;
        // The result replaces the left operand and the right one is popped.
        left = result;
        --top_;
    }

    void IntOrFrac(char op) {
        if (top_ >= 1) ApplyNullRule(Top(1), Top());
        Variant& value = Top();
        const double snapped = SnappedToInteger(value.AsDouble());
        // trunc goes toward zero: INT(-2.5) is -2 and FRAC(-2.5) is -0.5; after snapping,
        // 2.9999999999999996 gives INT 3 and FRAC 0.
        value = op == opInt ? std::trunc(snapped) : snapped - std::trunc(snapped);
    }

    void Unary(char op) {
        Variant& value = Top();
        // Null becomes 0 under ROUND and negation, "" under STR, and 1 under NOT, which also
        // answers 1 for 0 and 0 for anything else.
        const bool null = VarIsNull(value);
        switch (op) {
        case opRound: value = static_cast<Integer>(null ? 0 : Round(value.AsDouble())); break;
        case opNegate: value = null ? Variant(0) : -value; break;
        case opStr: value = null ? AnsiString() : VarToStr(value); break;
        default: value = null || IsZero(value) ? 1 : 0; break;  // opNot
        }
    }

    const TQmParser& parser_;
    std::array<Variant, QmMaxArguments> slots_;
    int top_ = -1;
};

TQmParser::TQmParser()
    : expressionSteps_(std::make_unique<TQmPostfixStore>()), postfixSteps_(std::make_unique<TQmPostfixStore>()) {}

// Defined here, where TQmPostfixStore is complete, since unique_ptr must see the full type to
// destroy it.
TQmParser::~TQmParser() = default;

Variant TQmParser::CalcPostfix(const AnsiString& postfix) const {
    const TQmPostfixStore::Steps steps = postfixSteps_->Find(postfix, ReadPostfixSteps);
    return Evaluation(*this).Run(*steps);
}

Variant TQmParser::Calc(const Variant& value) const { return passThrough_ ? value : CalcText(VarToStr(value)); }

Variant TQmParser::CalcText(const AnsiString& expression) const {
    if (passThrough_) return expression;
    // Keyed by the expression itself rather than its postfix form, so a repeated expression skips
    // ToPostfix as well as the reading of steps.
    const TQmPostfixStore::Steps steps = expressionSteps_->Find(
        expression, [this](const AnsiString& text) { return ReadPostfixSteps(ToPostfix(text)); });
    return Evaluation(*this).Run(*steps);
}
