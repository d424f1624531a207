// The expression evaluator: operators and their grouping, literals and
// numbers, names and calls handed to the hooks, the null rule, the limits
// of its eleven slots, and the search for aggregate calls.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/stringlist.h"
#include "report/core/qm_class.h"
#include "report/core/qm_parser.h"

namespace {

// OnGetValue records every name asked for; NULLVALUE gives Null, PRICE or Price gives 12.5, and
// any other name leaves the value as it was. OnFunction records the call name and its argument
// list; TWICE evaluates its first argument with the same parser and doubles it.
class QmParserTest : public testing::Test {
protected:
    QmParserTest() {
        parser_->SetOnGetValue(TQmGetValueEvent([this](const AnsiString& name, Variant& value) {
            names_.push_back(name);
            if (name == "NULLVALUE") value = Null();
            if (name == "PRICE" || name == "Price") value = 12.5;
        }));
        parser_->SetOnFunction(TQmFunctionEvent(
            [this](const AnsiString& name, const TQmArguments& arguments, Variant& value, bool&) {
                calls_.push_back(name);
                arguments_ = arguments;
                // Arguments arrive as text, so TWICE runs Calc on it, a nested evaluation while
                // the outer one is running.
                if (name == "TWICE") value = parser_->Calc(arguments[0]) * Variant(2);
            }));
    }

    Variant Eval(const AnsiString& expression) { return parser_->Calc(expression); }

    std::unique_ptr<TQmParser> parser_{TQmParser::Create()};
    std::vector<AnsiString> names_, calls_;
    TQmArguments arguments_;
};

struct EvalCase {
    const char* expression;
    const char* expected;  // the result's text
};

// "5>3 AND 2>1" gives 0 without parentheses and 1 with them. "(1=1) OR (1=1)" gives 2, and
// division by zero gives 0. ROUND takes 2.5 to 2 and 3.5 to 4. Both "1,5" and "1.5" read as 1.5.
// "A;B" gives an empty result, while an empty expression gives 0.
TEST_F(QmParserTest, OperatorsGroupByTheirPriorities) {
    const EvalCase cases[] = {
        {"2+3*4", "14"},           {"(2+3)*4", "20"},          {"10-4-3", "3"},
        {"5>3 AND 2>1", "0"},      {"(5>3) AND (2>1)", "1"},   {"(1=1) OR (1=1)", "2"},
        {"10/0", "0"},             {"7/2", "3.5"},             {"7 MOD 3", "1"},
        {"INT(2.99999999999999)", "3"}, {"INT(-2.5)", "-2"},   {"FRAC(-2.25)", "-0.25"},
        {"ROUND(2.5)", "2"},       {"ROUND(3.5)", "4"},        {"NOT 0", "1"},
        {"NOT 5", "0"},            {"NOT NullValue", "1"},     {"3<>4", "1"},
        {"3>=3", "1"},             {"4<=3", "0"},              {"-(2)", "-2"},
        {"2*(-3)", "-6"},          {"+4", "4"},                {"STR(12)+'a'", "12a"},
        {"'It''s'", "It's"},       {"'a''''b'", "a''b"},       {"'a'+'b'", "ab"},
        {"1,5+1", "2.5"},          {"1.5+1", "2.5"},           {"true", "1"},
        {"FALSE+2", "2"},          {"A;B", ""},                {"", "0"},
        {"[Price]*2", "25"},       {"price+1", "13.5"},
    };
    // Comparing as text lets numbers, strings and truth values share one column.
    for (const EvalCase& c : cases) EXPECT_EQ(VarToStr(Eval(c.expression)), c.expected) << c.expression;
}

// Bare names reach the hook upper-cased, while bracketed names arrive as written, quotes included.
// After ';' nothing more is evaluated, so only A is asked for.
TEST_F(QmParserTest, NamesAreUpperCasedAndBracketedNamesKeptAsWritten) {
    Eval("price + [Price] + [Shop.\"品牌\"]");
    EXPECT_EQ(names_, (std::vector<AnsiString>{"PRICE", "Price", "Shop.\"品牌\""}));
    names_.clear();
    Eval("A;B");
    EXPECT_EQ(names_, std::vector<AnsiString>{"A"});
}

// twice(1+2)+1 is 3 * 2 + 1 = 7, and the call name arrives upper-cased. The argument list always
// has 11 slots: each argument's text keeps its spaces and commas inside quotes or parentheses, and
// unused slots are empty.
TEST_F(QmParserTest, CallsGetTheirArgumentTextsUnevaluated) {
    EXPECT_EQ(VarToStr(Eval("twice(1+2)+1")), "7");
    EXPECT_EQ(calls_.front(), "TWICE");
    Eval("f('a,b', (1,2), x )");
    ASSERT_EQ(arguments_.size(), 11u);
    EXPECT_EQ(VarToStr(arguments_[0]), "'a,b'");
    EXPECT_EQ(VarToStr(arguments_[1]), " (1,2)");
    EXPECT_EQ(VarToStr(arguments_[2]), " x ");
    EXPECT_EQ(VarToStr(arguments_[3]), "");
    // An indexed name is the function GETARRAY, which no hook answers here.
    Eval("Arr[2]");
    EXPECT_EQ(calls_.back(), "GETARRAY");
    EXPECT_EQ(VarToStr(arguments_[0]), "Arr");
    EXPECT_EQ(VarToStr(arguments_[1]), " 2");
}

// Operands are separated by spaces and operators follow them, so 2+3*4 becomes "2 3 4 *+". A call
// stays one unit with its full text. Unary minus becomes opNegate after its operand.
TEST_F(QmParserTest, PostfixKeepsCallsAsWritten) {
    EXPECT_EQ(parser_->ToPostfix("2+3*4"), "2 3 4 *+");
    EXPECT_EQ(parser_->ToPostfix("IIF(a>1, 'x', 'y') + 1"), "IIF(a>1, 'x', 'y')1 +");
    EXPECT_EQ(parser_->ToPostfix("-[a]"), AnsiString("[a] ") + TQmParser::opNegate);
}

// Evaluating again gives the same result, still asks the hooks for each name, and still refuses
// "f(1, 2".
TEST_F(QmParserTest, AnExpressionEvaluatedAgainGivesWhatItsFirstEvaluationGave) {
    const char* expressions[] = {"2+3*4", "price+1", "[Price]*2", "twice(1+2)+1", "'It''s'", "A;B", ""};
    for (const char* expression : expressions) {
        const AnsiString first = VarToStr(Eval(expression));
        EXPECT_EQ(VarToStr(Eval(expression)), first) << expression;
    }
    // Only the conversion is kept: names are asked for again.
    Eval("price");
    names_.clear();
    Eval("price");
    EXPECT_EQ(names_, std::vector<AnsiString>{"PRICE"});
    EXPECT_THROW(Eval("f(1, 2"), EQmParserError);
    EXPECT_THROW(Eval("f(1, 2"), EQmParserError) << "a refused text is refused again";
}

// Each text is read into steps once and kept: a text evaluated again,
// through Calc or CalcPostfix, answers and asks the hooks as a parser that
// reads it for the first time.
TEST_F(QmParserTest, KeptStepsAnswerAsAFirstReadingDoes) {
    const char* expressions[] = {"2+3*4",     "price+[Price]*2", "twice(1+2)+1", "'It''s'+STR(1,5)", "TRUE+false",
                                 "Arr[2]+1",  "NOT NullValue",   "A;B",          "-(2) MOD 3",       "x <> 'y'", ""};
    // Clears the records, evaluates either directly or through ToPostfix and CalcPostfix, and
    // returns the result text together with the names and calls seen. Equal tuples therefore mean
    // the hooks were used the same way.
    const auto run = [this](const AnsiString& expression, bool postfix) {
        names_.clear();
        calls_.clear();
        const Variant value = postfix ? parser_->CalcPostfix(parser_->ToPostfix(expression)) : Eval(expression);
        return std::make_tuple(VarToStr(value), names_, calls_);
    };
    for (const char* expression : expressions) {
        const auto first = run(expression, false);
        EXPECT_EQ(run(expression, false), first) << expression;
        EXPECT_EQ(run(expression, true), first) << expression;
        EXPECT_EQ(run(expression, true), first) << expression;
    }
}

// A number is read under the decimal separator in force when it is
// evaluated, not when it was first read.
TEST_F(QmParserTest, KeptNumbersFollowTheDecimalSeparator) {
    EXPECT_EQ(VarToStr(Eval("1.5+1")), "2.5");
    // The separator is saved and restored before the checks, so a ',' is not left in force. Under
    // ',' the expression evaluated again gives what a new parser gives, with ',' in the result.
    const char separator = DecimalSeparator;
    DecimalSeparator = ',';
    const AnsiString again = VarToStr(Eval("1.5+1"));
    const AnsiString fresh = VarToStr(std::unique_ptr<TQmParser>(TQmParser::Create())->Calc("1.5+1"));
    DecimalSeparator = separator;
    EXPECT_EQ(again, fresh);
    EXPECT_EQ(again, "2,5");
}

// A malformed call is refused where the evaluation reaches it, after the
// names before it were asked for, each time.
TEST_F(QmParserTest, AKeptRefusalComesAfterTheNamesBeforeIt) {
    // Both times, PRICE is asked for before "f(1" is refused.
    for (int time = 0; time < 2; ++time) {
        names_.clear();
        EXPECT_THROW(parser_->CalcPostfix("price f(1"), EQmParserError);
        EXPECT_EQ(names_, std::vector<AnsiString>{"PRICE"});
    }
}

// Eleven is the limit: twelve arguments are refused and eleven are taken. Twelve ones nested so
// that twelve values wait at once are refused, while eleven give 11.
TEST_F(QmParserTest, MalformedExpressionsAreRefused) {
    EXPECT_THROW(Eval("f(1, 2"), EQmParserError);
    EXPECT_THROW(parser_->CalcPostfix("f(1"), EQmParserError);
    EXPECT_THROW(Eval("2+"), EQmParserError);
    // Twelve arguments, and twelve values waiting at once.
    EXPECT_THROW(Eval("f(1,2,3,4,5,6,7,8,9,10,11,12)"), EQmParserError);
    EXPECT_NO_THROW(Eval("f(1,2,3,4,5,6,7,8,9,10,11)"));
    EXPECT_THROW(Eval("1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))))"), EQmParserError);
    EXPECT_EQ(VarToStr(Eval("1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1)))))))))")), "11");
}

// The report becomes the parser's owner so its ConvertNulls setting applies. With the setting off,
// Null takes the other operand's empty value: 0 beside 5 and '' beside 'a'. With it on, the result
// is Null.
TEST_F(QmParserTest, NullMeetsTheOtherOperandsEmptyValueUnlessNullsAreConverted) {
    auto report = std::unique_ptr<TQmReport>(TQmReport::Create(nullptr));
    parser_->SetOwner(report.get());
    report->SetConvertNulls(false);
    EXPECT_EQ(VarToStr(Eval("NullValue+5")), "5");
    EXPECT_EQ(VarToStr(Eval("'a'+NullValue")), "a");
    report->SetConvertNulls(true);
    EXPECT_TRUE(VarIsNull(Eval("NullValue+5")));
}

// With PassThrough set, Calc hands back the expression text unevaluated.
TEST_F(QmParserTest, PassThroughHandsValuesBack) {
    parser_->SetPassThrough(true);
    EXPECT_EQ(VarToStr(parser_->Calc("1+1")), "1+1");
}

// The splitter gets the aggregate names, a list to fill and the variables. It reports calls
// innermost first, skips calls inside quotes, and replaces the variable Total, bracketed or bare,
// with its text "sum([Qty])". MAX inside the fourth argument of IIF is not reported.
TEST(QmFunctionSplitter, FindsAggregateCallsInnermostFirst) {
    auto names = std::unique_ptr<TStringList>(TStringList::Create());
    for (const char* name : {"AVG", "COUNT", "MAX", "MIN", "SUM"}) names->Add(name);
    auto found = std::unique_ptr<TStringList>(TStringList::Create());
    auto variables = std::unique_ptr<TQmVariables>(TQmVariables::Create());
    variables->SetVariable("Total", "sum([Qty])");
    TQmFunctionSplitter splitter(names.get(), found.get(), variables.get());
    auto split = [&](const AnsiString& expression) {
        // Split adds to `found`, so the list is cleared before each expression.
        found->Clear();
        splitter.Split(expression);
        std::vector<AnsiString> calls;
        for (int i = 0; i < found->Count(); ++i) calls.push_back(found->Strings(i));
        return calls;
    };
    using Calls = std::vector<AnsiString>;
    EXPECT_EQ(split("SUM([Price])+COUNT(x)"), (Calls{"SUM([Price])", "COUNT(x)"}));
    EXPECT_EQ(split("SUM(SUM(x))"), (Calls{"SUM(x)", "SUM(SUM(x))"}));
    EXPECT_EQ(split("'SUM(x)'"), Calls{});
    EXPECT_EQ(split("[Total]*2"), Calls{"sum([Qty])"});
    EXPECT_EQ(split("1 + Total"), Calls{"sum([Qty])"});
    EXPECT_EQ(split("IIF(a, b, c, MAX(x))"), Calls{});
}

}  // namespace
