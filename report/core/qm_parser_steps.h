// Postfix text read once into the steps an evaluation takes: operators,
// constants, names already upper-cased and calls with their argument
// texts, so that evaluating the same text again walks the steps instead of
// reading the text. A report evaluates the same few texts for every record.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "report/core/qm_parser.h"

// The character at a 1-based position; '\0' outside the text.
inline char CharAt(const AnsiString& text, int position) {
    return position >= 1 && position <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(position - 1)]
                                                                       : '\0';
}

// Whether a word beginning with c is a number.
inline bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; }

struct TQmPostfixStep {
    enum Kind : char {
        Binary,        // op: "*", "+", "-", "/", "<", "=", ">" or a comparison or word operator
        IntOrFrac,     // op: opInt or opFrac
        Unary,         // op: opRound, opNegate, opStr or opNot
        Name,          // text: the upper-cased name the value hook is asked for
        BracketedName, // text: the bracket's content as written
        Constant,      // value: a quoted literal, TRUE or FALSE
        Number,        // text: the digits as written; value: them converted (see Converted)
        Element,       // text: the GETARRAY call that an indexed name stands for
        Call,          // text: the upper-cased function name; arguments: its argument texts
        Refusal,       // text: the message of the EQmParserError that reading the rest raised
    };
    Kind kind = Binary;
    char op = '\0';
    AnsiString text;
    Variant value;
    // For a Number: the decimal separator in force when it was converted,
    // '\0' when the text was no number then.
    char separator = '\0';
    TQmArguments arguments;
};
using TQmPostfixSteps = std::vector<TQmPostfixStep>;

// The steps of postfix text. A call whose argument texts are malformed
// ends the steps with a Refusal, so that the error is raised where the
// evaluation reaches it, after what came before has been asked for.
TQmPostfixSteps ReadPostfixSteps(const AnsiString& postfix);

// The value of a Number step under the decimal separator now in force
// (EConvertError when its text is no number).
Variant NumberValue(const TQmPostfixStep& step);

// Steps by text, kept up to a bound: texts made up while printing (calls
// built from values) would grow the store without end, so past the bound
// it starts afresh. Handed out shared, so that an evaluation keeps its
// steps while a hook evaluates other texts that empty the store.
class TQmPostfixStore {
public:
    using Steps = std::shared_ptr<const TQmPostfixSteps>;
    // The steps stored under the text, else make(text)'s, stored. Nothing
    // is stored when make raises.
    template <class Make>
    Steps Find(const AnsiString& text, Make make) {
        if (const auto found = steps_.find(text); found != steps_.end()) return found->second;
        Steps steps = std::make_shared<const TQmPostfixSteps>(make(text));
        if (steps_.size() >= kKept) steps_.clear();
        steps_.emplace(text, steps);
        return steps;
    }

private:
    static constexpr std::size_t kKept = 4096;
    std::unordered_map<AnsiString, Steps> steps_;
};
