// Reading postfix text into evaluation steps: the one place that knows how
// the evaluator takes postfix text apart.
#include "report/core/qm_parser_steps.h"

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_utils.h"

namespace {

// True for the characters that ReadPostfixSteps turns into a Binary step. These are the seven
// plain operator characters plus the parser's codes for the comparison, word and mod operators.
bool IsBinaryOperator(char c) {
    switch (c) {
    case '*': case '+': case '-': case '/': case '<': case '=': case '>':
    case TQmParser::opGreaterEqual: case TQmParser::opLessEqual: case TQmParser::opNotEqual:
    case TQmParser::opOr: case TQmParser::opAnd: case TQmParser::opMod: return true;
    default: return false;
    }
}

// Builds a step from the given fields. Its separator is left '\0' and its arguments empty, so only
// NumberStep and the Call branch of ReadWord fill those.
TQmPostfixStep Step(TQmPostfixStep::Kind kind, char op, const AnsiString& text = {}, const Variant& value = {}) {
    TQmPostfixStep step;
    step.kind = kind;
    step.op = op;
    step.text = text;
    step.value = value;
    return step;
}

// The digits with either decimal mark made the separator now in force.
AnsiString NumberText(const AnsiString& digits) {
    // For example, with ',' in force, both "2.5" and "2,5" become "2,5".
    AnsiString number = digits;
    for (char& ch : number)
        if (ch == ',' || ch == '.') ch = DecimalSeparator;
    return number;
}

// The value and the separator are set only when the conversion succeeds. A failed text keeps
// separator '\0', which differs from any separator in force, so NumberValue converts it again and
// raises there.
TQmPostfixStep NumberStep(const AnsiString& digits) {
    TQmPostfixStep step = Step(TQmPostfixStep::Number, '\0', digits);
    if (double value = 0; TryStrToFloat(NumberText(digits), value)) {
        step.value = value;
        step.separator = DecimalSeparator;
    }
    return step;
}

// The step of the word at position (a number, TRUE or FALSE, a name, an
// indexed name or a call), which ends after it; False when the word is a
// call whose arguments are malformed, after its Refusal step.
bool ReadWord(const AnsiString& postfix, int& position, TQmPostfixSteps& steps) {
    // ReadName moves position past the word it returns.
    const AnsiString name = TQmParser::ReadName(postfix, position);
    if (name.empty()) {
        // Skipping one character keeps the loop in ReadPostfixSteps moving when no word starts
        // here.
        ++position;  // a stray delimiter
        return true;
    }
    // A leading ',' or '.' also counts as a number, so ".5" becomes a Number step.
    if (StartsNumber(name.front())) {
        steps.push_back(NumberStep(name));
    } else if (AnsiSameText(name, "TRUE") || AnsiSameText(name, "FALSE")) {
        // The comparison ignores case, so "true" gives the value 1 and "False" the value 0.
        steps.push_back(Step(TQmPostfixStep::Constant, '\0', {}, AnsiSameText(name, "TRUE") ? 1 : 0));
    } else if (CharAt(postfix, position) == '[') {
        int start = position, end = position;
        const AnsiString index = ExtractBracketedText(postfix, start, end);
        position = end + 1;
        steps.push_back(Step(TQmPostfixStep::Element, '\0', "GETARRAY(" + name + ", " + index + ")"));
    } else if (CharAt(postfix, position) == '(') {
        const int open = position;
        try {
            // ReadArguments takes at most QmMaxArguments - 1 argument texts. It raises
            // EQmParserError when they are malformed.
            const std::vector<AnsiString> texts = TQmParser::ReadArguments(postfix, position, QmMaxArguments - 1);
            steps.push_back(Step(TQmPostfixStep::Call, '\0', AnsiUpperCase(name)));
            steps.back().arguments.assign(texts.begin(), texts.end());
        } catch (const EQmParserError&) {
            // The text kept is the rest of the postfix from the opening parenthesis on, since open
            // is the 1-based position of '('. Returning false stops ReadPostfixSteps, so the
            // Refusal is the last step.
            steps.push_back(Step(TQmPostfixStep::Refusal, '\0', postfix.substr(static_cast<std::size_t>(open - 1))));
            return false;
        }
    } else {
        // Names are upper-cased once here, so each evaluation can look them up without converting
        // case again.
        steps.push_back(Step(TQmPostfixStep::Name, '\0', AnsiUpperCase(name)));
    }
    return true;
}

}  // namespace

TQmPostfixSteps ReadPostfixSteps(const AnsiString& postfix) {
    TQmPostfixSteps steps;
    const int length = static_cast<int>(postfix.size());
    // Positions are 1-based, as CharAt takes them. Every branch moves position forward or breaks,
    // which is what ends the loop.
    for (int position = 1; position <= length;) {
        const char c = CharAt(postfix, position);
        if (IsBinaryOperator(c)) {
            steps.push_back(Step(TQmPostfixStep::Binary, c));
            ++position;
        } else if (c == TQmParser::opInt || c == TQmParser::opFrac) {
            steps.push_back(Step(TQmPostfixStep::IntOrFrac, c));
            ++position;
        } else if (c == TQmParser::opRound || c == TQmParser::opNegate || c == TQmParser::opStr ||
                   c == TQmParser::opNot) {
            steps.push_back(Step(TQmPostfixStep::Unary, c));
            ++position;
        } else if (c == TQmParser::opPlus || c == ' ') {
            // The unary plus and spaces produce no step.
            ++position;
        } else if (c == '[') {
            int start = position, end = position;
            const AnsiString name = ExtractBracketedText(postfix, start, end);
            position = end + 1;
            // Unlike a Name, the bracket's content is kept as written, not upper-cased.
            steps.push_back(Step(TQmPostfixStep::BracketedName, '\0', name));
        } else if (c == '\'') {
            // ReadQuoted returns the literal with its quotes and moves position past it. The
            // enclosing quotes are cut off and doubled quotes collapse, so 'it''s' gives it's.
            const AnsiString literal = TQmParser::ReadQuoted(postfix, position);
            steps.push_back(Step(TQmPostfixStep::Constant, '\0', {},
                                 StringReplace(literal.substr(1, literal.size() >= 2 ? literal.size() - 2 : 0), "''",
                                               "'", rfReplaceAll)));
        } else if (!ReadWord(postfix, position, steps)) {
            // A Refusal was pushed, and nothing after it is read.
            break;
        }
    }
    return steps;
}

// The stored value is reused while the separator it was converted under is still in force.
// Otherwise the text is converted again, so a Number stored under '.' still reads correctly once
// ',' is in force.
Variant NumberValue(const TQmPostfixStep& step) {
    if (step.separator == DecimalSeparator) return step.value;
    return StrToFloat(NumberText(step.text));
}
