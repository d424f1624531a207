// What no script can do to its host: nest deeper than the interpreter
// follows (running, passing over or only compiling the text), recurse past
// the state stack, ask for arrays or texts that memory cannot hold, or
// outlast a host that breaks it off. Each ends in an interpreter error the
// host can show, located in the script.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/exceptions.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreterconst.h"
#include "support/address_space.h"
#include "script_host.h"
#include "script_test_helpers.h"

namespace {

AnsiString Repeated(const AnsiString& text, int times) {
    AnsiString result;
    result.reserve(text.size() * std::size_t(times));
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// Far deeper than the C++ stack holds when every level is a call of the
// interpreter's own.
constexpr int hostileDepth = 200000;

class Limits : public testing::Test {
protected:
    Limits() { ScriptTestHost::Get(); }
    std::vector<AnsiString> Run(const AnsiString& source) {
        ScriptTestHost::Get().Emitted.clear();
        program.SetSource(source);
        program.Run();
        return ScriptTestHost::Get().Emitted;
    }
    // The message a host shows for the error the action raises, as the
    // report's build does: an interpreter error's own, for any other the
    // interpreter's record of it; "no error" when the action ends.
    AnsiString ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EKpInterpreterError& e) {
            return e.Message();
        } catch (const Exception&) {
            return program.LastError().Message();
        }
        return "no error";
    }
    AnsiString RunError(const AnsiString& source) {
        return ErrorOf([&] { Run(source); });
    }
    TKpInterpreterProgram program{nullptr};
};

// Statements nested past the limit, run, skipped or in a routine that is
// only compiled, give 52 as deep parentheses do.
TEST_F(Limits, DeepNestingIsAStackOverflowErrorWhetherRunSkippedOrCompiled) {
    const int n = hostileDepth;
    struct Case {
        const char* what;
        AnsiString body;
    };
    const Case cases[] = {
        {"begin, run", Repeated("begin ", n) + Repeated("end; ", n)},
        {"if, run", Repeated("if True then ", n) + "Emit(1);"},
        {"if, skipped", "if False then " + Repeated("if True then ", n) + "Emit(1);"},
        {"begin, skipped", "if False then " + Repeated("begin ", n) + Repeated("end; ", n)},
        {"repeat, skipped", "if False then " + Repeated("repeat ", n) + Repeated("until True; ", n)},
        {"while, skipped", "while False do " + Repeated("while True do ", n) + "Emit(1);"},
        {"try, run", Repeated("try ", n) + Repeated("finally end; ", n)},
        {"try except, run", Repeated("try ", n) + "Emit(1);" + Repeated(" except end;", n)},
        {"parentheses", "Emit(" + Repeated("(", n) + "1" + Repeated(")", n) + ");"},
        {"signs", "Emit(" + Repeated("- ", n) + "1);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AnsiString source = "program Deep;\r\nbegin\r\n" + c.body + "\r\nend.";
        EXPECT_EQ(RunError(source), "Error in unit 'Deep' on line 3 : Stack overflow");
    }
    const AnsiString routine = "unit Deep;\r\nprocedure Never;\r\nbegin\r\n" + Repeated("repeat ", n) +
                               Repeated("until True; ", n) + "\r\nend;\r\nprocedure Main; begin end;\r\nend.";
    program.SetSource(routine);
    EXPECT_EQ(ErrorOf([&] { program.Compile(); }), "Error in unit 'Deep' on line 4 : Stack overflow");
    const AnsiString types = "program Deep;\r\nvar a: " + Repeated("array of ", n) + "Integer;\r\nbegin end.";
    EXPECT_EQ(RunError(types), "Error in unit 'Deep' on line 2 : Stack overflow");
}

// The script's own handlers never take the interpreter's limit: nested
// try/except either runs its statement or ends in 52, at every depth
// around the limit.
TEST_F(Limits, HandlersDoNotTakeTheNestingLimit) {
    for (int depth = MaxScriptNesting - 20; depth <= MaxScriptNesting + 5; ++depth) {
        SCOPED_TRACE(depth);
        const AnsiString source =
            "program Deep;\r\nbegin\r\n" + Repeated("try ", depth) + "Emit(1);" + Repeated(" except end;", depth) + "\r\nend.";
        const AnsiString error = RunError(source);
        if (error == "no error") {
            EXPECT_EQ(ScriptTestHost::Get().Emitted, std::vector<AnsiString>{"1"});
        } else {
            EXPECT_EQ(error, "Error in unit 'Deep' on line 3 : Stack overflow");
        }
    }
}

// The state stack's end names what filled it.
TEST_F(Limits, TheStateStackEndNamesItsDepth) {
    EXPECT_EQ(RunError("unit Calls;\r\nprocedure Down(n: Integer); begin Down(n + 1); end;\r\n"
                       "procedure Main; begin Down(1); end;\r\nend."),
              "Error in unit 'Calls' on line 2 : Internal interpreter error: routine calls and while loops nested "
              "deeper than 200");
}

// Nesting a script really uses runs as it always did.
TEST_F(Limits, NestingWithinTheLimitRuns) {
    const int n = 150;
    EXPECT_EQ(Run("program Nest; begin " + Repeated("begin if True then ", n) + "Emit(" + Repeated("(", n) + "7" +
                  Repeated(")", n) + ")" + Repeated("; end", n) + "; end."),
              std::vector<AnsiString>{"7"});
}

// A call in an expression and a call as a statement reach the same depth:
// the state stack's, one entry per call.
// Variant arrays nested inside one another as deep as a loop makes them
// go again without taking a frame of the stack a level.
TEST_F(Limits, VariantArraysNestedDeeplyGoWhenTheirVariableIsCleared) {
    EXPECT_EQ(Run("program P; var v, w: Variant; i: Integer; begin v := 0; "
                  "for i := 1 to " + IntToStr(hostileDepth) + " do begin "
                  "w := VarArrayCreate([0, 0], varVariant); w[0] := v; v := w; end; "
                  "w := 0; Emit(VarArrayHighBound(v, 1)); v := 0; Emit(v); end."),
              (std::vector<AnsiString>{"0", "0"}));
}

// The script's own arrays and records the same: a chain of records each
// holding a dynamic array that holds the next record, built by a function.
TEST_F(Limits, ScriptArraysAndRecordsNestedDeeplyGoWhenTheirVariableIsCleared) {
    EXPECT_EQ(Run("program P; type TLink = record Next: Variant; end; var v: Variant; i: Integer;\r\n"
                  "function Wrap(x: Variant): Variant; var r: TLink; a: array of Variant;\r\n"
                  "begin SetLength(a, 1); a[0] := x; r.Next := a; Result := r; end;\r\n"
                  "begin v := 0; for i := 1 to " + IntToStr(hostileDepth) + " do v := Wrap(v);\r\n"
                  "Emit(Length(v.Next)); v := 0; Emit(v); end."),
              (std::vector<AnsiString>{"1", "0"}));
}

TEST_F(Limits, RecursionInAnExpressionReachesTheDepthOfAPlainCall) {
    const AnsiString source =
        "unit Calls;\r\nvar Depth: Integer;\r\n"
        "function Sum(n: Integer): Integer; begin if n = 0 then Result := 0 else Result := n + Sum(n - 1); end;\r\n"
        "procedure Down(n: Integer); begin Depth := Depth + 1; if n > 0 then Down(n - 1); end;\r\n"
        "procedure Main; begin Emit(Sum(%d)); Down(%d); Emit(Depth); end;\r\nend.";
    EXPECT_EQ(Run(Format(source, {190, 190})), (std::vector<AnsiString>{"18145", "191"}));
    for (int depth = 190; depth <= 210; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(RunError(Format(source, {depth, 1})) == "no error", RunError(Format(source, {1, depth})) == "no error");
    }
    EXPECT_NE(RunError(Format(source, {5000, 1})), "no error");
    EXPECT_NE(RunError(Format(source, {1, 5000})), "no error");
}

// Texts appended in place keep every value a script sees: the variable,
// a copy taken before, and what a procedure yields (its last statement's).
TEST_F(Limits, TextsAppendedInPlaceKeepEveryValue) {
    EXPECT_EQ(Run("unit Texts;\r\n"
                  "procedure Grow; var s: string; begin s := 'a'; s := s + 'b'; end;\r\n"
                  "procedure Main; var s, kept: string; i: Integer;\r\n"
                  "begin s := ''; for i := 1 to 3 do begin kept := s; s := s + 'xy'; end; Emit(s); Emit(kept); "
                  "Emit(Grow); end;\r\nend."),
              (std::vector<AnsiString>{"xyxyxy", "xyxy", "ab"}));
}

// A unit's variable appended in place gives what the evaluator gives: a
// copy taken before keeps its text, a piece put in front is no append, a
// routine's own variable of the name hides the unit's, and a procedure
// yields the text its last statement made.
TEST_F(Limits, UnitVariablesAppendedInPlaceKeepEveryValue) {
    const struct {
        const char* body;
        std::vector<AnsiString> emitted;
    } cases[] = {
        {"s := 'a'; t := s; s := s + 'x'; Emit(s); Emit(t);", {"ax", "a"}},
        {"s := 'b'; s := 'a' + s; s := s + 'c'; Emit(s);", {"abc"}},
        {"s := ''; for i := 1 to 3 do begin t := s; s := s + 'xy'; end; Emit(s); Emit(t);", {"xyxyxy", "xyxy"}},
        {"s := 'g'; Local; Emit(s);", {"l+", "g"}},
        {"s := 'a'; Emit(Grow); s := 'z'; Emit(Grow);", {"ab", "zb"}},
        {"s := 'a'; for i := 1 to 2 do s := s + s; Emit(s);", {"aaaa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Run(AnsiString("unit Texts;\r\nvar s, t: string; i: Integer;\r\n"
                                 "procedure Local; var s: string; begin s := 'l'; s := s + '+'; Emit(s); end;\r\n"
                                 "procedure Grow; begin s := s + 'b'; end;\r\n"
                                 "procedure Main; begin ") +
                          c.body + " end;\r\nend."),
                  c.emitted);
    }
}

// Appends the evaluator reads (pieces made by calls, a record's field)
// give what reading their operands left to right gives, where a compiler
// that makes the calls first would give the text a call left ("newF",
// "abgG"): the target's text is read before the pieces. The mark that
// stands for the target while the pieces are read is never seen: an
// operator other than + meets the text itself, and a procedure yields the
// text its last statement made.
TEST_F(Limits, EvaluatedAppendsReadTheirTargetFirst) {
    const struct {
        const char* body;
        std::vector<AnsiString> emitted;
    } cases[] = {
        {"s := 'old'; s := s + Changed; Emit(s);", {"oldF"}},
        {"s := 'ab'; s := s + Grown; Emit(s);", {"abG"}},
        {"r.s := 'r'; r.s := r.s + '-' + FieldGrown + FieldGrown; Emit(r.s);", {"r-GG"}},
        {"s := 'x'; s := s + 'a' = 'xa'; Emit(s); s := s + IntToStr(1) <> 'True1'; Emit(s);", {"True", "False"}},
        {"r.s := 'a'; Emit(GrowField); Emit(r.s);", {"a2", "a2"}},
        {"s := 'a'; Emit(GrowText); Emit(s);", {"a3", "a3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Run(AnsiString("unit Texts;\r\ntype TText = record s: string; end;\r\n"
                                 "var s: string; r: TText;\r\n"
                                 "function Changed: string; begin s := 'new'; Result := 'F'; end;\r\n"
                                 "function Grown: string; begin s := s + 'g'; Result := 'G'; end;\r\n"
                                 "function FieldGrown: string; begin r.s := r.s + Chr(49); Result := 'G'; end;\r\n"
                                 "procedure GrowField; begin r.s := r.s + IntToStr(2); end;\r\n"
                                 "procedure GrowText; begin s := s + IntToStr(3); end;\r\n"
                                 "procedure Main; begin ") +
                          c.body + " end;\r\nend."),
                  c.emitted);
    }
}

// An array's element appended to in place, of a script array or a Variant
// array, or a record field of an element, gives what the evaluator gives:
// a copy taken before (or while the pieces run) keeps its text, the
// element is read before the pieces (which may write it, append to it,
// replace the record, or grow, shrink or replace the array under it), an
// element found through another element's value is the one appended to,
// another element is only read, as is one an index reads, the mark is
// never seen (nor taken for an object), and a procedure yields the text
// its last statement made.
TEST_F(Limits, ElementsAppendedInPlaceGiveWhatTheEvaluatorGives) {
    const struct {
        const char* body;
        std::vector<AnsiString> emitted;
    } cases[] = {
        {"a[1] := 'x'; t := a[1]; for i := 1 to 3 do a[1] := a[1] + 'y'; Emit(a[1]); Emit(t);", {"xyyy", "x"}},
        {"a[1] := 'p'; a[2] := 'q'; a[1] := a[1] + a[1] + a[2]; Emit(a[1]);", {"ppq"}},
        {"a[1] := 'o'; a[1] := a[1] + Overwritten; Emit(a[1]);", {"oF"}},
        {"a[1] := 'o'; a[1] := a[1] + Grown; Emit(a[1]);", {"oG"}},
        {"SetLength(d, 2); d[1] := 'k'; d[1] := d[1] + Lengthened; Emit(d[1]); Emit(Length(d));", {"kL", "500"}},
        {"SetLength(v, 2); v[0] := 1; v[1] := 'q'; v[v[0]] := v[v[0]] + 'r'; Emit(v[1]);", {"qr"}},
        {"a[2] := 'm'; a[1] := a[2] + 'n'; Emit(a[1]); Emit(a[2]);", {"mn", "m"}},
        {"a[1] := 'x'; a[1] := a[1] + 'a' = 'xa'; Emit(a[1]);", {"True"}},
        {"m[2, 1] := 'u'; m[2, 1] := m[2, 1] + 'v'; Emit(m[2, 1]); Emit(m[1, 2]);", {"uv", ""}},
        {"a[3] := 'w'; Emit(GrowThird); Emit(a[3]);", {"wz", "wz"}},
        {"a[1] := 'c'; try a[1] := a[1].ClassName; except Emit('refused'); end; Emit(a[1]);", {"refused", "c"}},
        // A Variant array: copies of it are values of their own.
        {"va[1] := 'x'; w := va; t := va[1]; for i := 1 to 3 do va[1] := va[1] + 'y'; Emit(va[1]); Emit(w[1]);"
         " Emit(t);",
         {"xyyy", "x", "x"}},
        {"va[1] := 'p'; va[1] := va[1] + Copied; Emit(va[1]); Emit(w[1]);", {"pC", "p"}},
        {"va[1] := 'o'; va[1] := va[1] + VOverwritten; Emit(va[1]);", {"oF"}},
        {"va[1] := 'o'; va[1] := va[1] + VGrown; Emit(va[1]);", {"oG"}},
        {"va[1] := 'k'; va[1] := va[1] + Replaced(5); Emit(va[1]); Emit(VarArrayHighBound(va, 1));", {"kN", "5"}},
        {"va[1] := 'k'; try va[1] := va[1] + Replaced(0); except Emit('refused'); end;"
         " Emit(VarArrayHighBound(va, 1));",
         {"refused", "0"}},
        {"va[0] := 1; va[1] := 'q'; va[va[0]] := va[va[0]] + 'r'; Emit(va[1]);", {"qr"}},
        {"va[2] := 'm'; va[1] := va[2] + 'n'; Emit(va[1]); Emit(va[2]);", {"mn", "m"}},
        {"va[3] := 'w'; Emit(GrowVThird); Emit(va[3]);", {"wz", "wz"}},
        {"vm := VarArrayCreate([1, 2, 1, 2], varVariant); vm[2, 1] := 'u'; vm[2, 1] := vm[2, 1] + 'v';"
         " Emit(vm[2, 1]);",
         {"uv"}},
        // A record field of an element.
        {"l[2].S := 'x'; line := l[2]; for i := 1 to 3 do l[2].S := l[2].S + 'y'; Emit(l[2].S); Emit(line.S);",
         {"xyyy", "x"}},
        {"l[2].S := 'o'; l[2].S := l[2].S + LOverwritten; Emit(l[2].S);", {"oF"}},
        {"l[2].S := 'o'; l[2].S := l[2].S + LReplaced; Emit(l[2].S); Emit(line.S);", {"oR", "rec"}},
        {"l[2].S := 'o'; l[2].S := l[2].S + LGrown; Emit(l[2].S);", {"oG"}},
        {"SetLength(dl, 2); dl[1].S := 'k'; dl[1].S := dl[1].S + LLengthened; Emit(dl[1].S); Emit(Length(dl));",
         {"kL", "500"}},
        {"l[1].S := 'm'; l[2].S := l[1].S + 'n'; Emit(l[2].S); Emit(l[1].S);", {"mn", "m"}},
        {"l[2].S := 'ab'; l[Length(l[2].S)].S := l[Length(l[2].S)].S + 'c'; Emit(l[2].S);", {"abc"}},
        {"l[3].S := 'w'; Emit(GrowLThird); Emit(l[3].S);", {"wz", "wz"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Run(AnsiString("unit Texts;\r\ntype TLine = record S: string; end;\r\n"
                                 "var a: array[1..3] of string; d: array of string; v: array of Variant;\r\n"
                                 "m: array[1..2, 1..2] of string; t: string; i: Integer; va, w, vm: Variant;\r\n"
                                 "l: array[1..3] of TLine; dl: array of TLine; line: TLine;\r\n"
                                 "function Overwritten: string; begin a[1] := 'new'; Result := 'F'; end;\r\n"
                                 "function Grown: string; begin a[1] := a[1] + 'g'; Result := 'G'; end;\r\n"
                                 "function Lengthened: string; begin SetLength(d, 500); Result := 'L'; end;\r\n"
                                 "procedure GrowThird; begin a[3] := a[3] + 'z'; end;\r\n"
                                 "function Copied: string; begin w := va; Result := 'C'; end;\r\n"
                                 "function VOverwritten: string; begin va[1] := 'new'; Result := 'F'; end;\r\n"
                                 "function VGrown: string; begin va[1] := va[1] + 'g'; Result := 'G'; end;\r\n"
                                 "function Replaced(n: Integer): string;\r\n"
                                 "begin va := VarArrayCreate([0, n], varVariant); Result := 'N'; end;\r\n"
                                 "procedure GrowVThird; begin va[3] := va[3] + 'z'; end;\r\n"
                                 "function LOverwritten: string; begin l[2].S := 'new'; Result := 'F'; end;\r\n"
                                 "function LReplaced: string; begin line.S := 'rec'; l[2] := line; Result := 'R'; "
                                 "end;\r\n"
                                 "function LGrown: string; begin l[2].S := l[2].S + 'g'; Result := 'G'; end;\r\n"
                                 "function LLengthened: string; begin SetLength(dl, 500); Result := 'L'; end;\r\n"
                                 "procedure GrowLThird; begin l[3].S := l[3].S + 'z'; end;\r\n"
                                 "procedure Main; begin va := VarArrayCreate([0, 3], varVariant); ") +
                          c.body + " end;\r\nend."),
                  c.emitted);
    }
}

// Counts are taken in 64 bits: a product past 2^31 is refused at once, and
// every index of every dimension is checked.
TEST_F(Limits, ArraysLargerThanAnIntegerCountsAreRefused) {
    for (const char* bounds : {"1..65536, 1..65537", "-2147483647..2147483647", "1..2, 1..2, 1..65536, 1..65536"}) {
        SCOPED_TRACE(bounds);
        EXPECT_EQ(RunError(AnsiString("program Big;\r\nvar m: array[") + bounds + "] of Integer;\r\nbegin end."),
                  "Error in unit 'Big' on line 2 : Out of memory");
    }
    EXPECT_EQ(RunError("program Big;\r\nvar m: array[1..3, 1..2] of Integer;\r\nbegin\r\nm[1, 3] := 1; end."),
              "Error in unit 'Big' on line 4 : Array index out of bounds");
    EXPECT_EQ(Run("program Big; var m: array[1..3, 1..2] of Integer; begin m[3, 2] := 5; Emit(m[3, 2]); end."),
              std::vector<AnsiString>{"5"});
}

// A size memory cannot hold fails at once with the platform's error, which
// a script handler catches as EOutOfMemory.
TEST_F(Limits, ImpossibleSizesAreRefusedAtOnce) {
    EXPECT_EQ(RunError("program Huge;\r\nvar a: array of Integer;\r\nbegin\r\nSetLength(a, 2000000000); end."),
              "Error in unit 'Huge' on line 4 : Out of memory");
    EXPECT_EQ(RunError("program Huge;\r\nvar a: array[1..1000, 1..1000] of array[1..1000, 1..1000] of Integer;\r\n"
                       "begin end."),
              "Error in unit 'Huge' on line 2 : Out of memory");
    EXPECT_EQ(Run("program Huge; var a: array of Integer; "
                  "begin try SetLength(a, 2000000000); except on E: EOutOfMemory do Emit(E.Message); end; end."),
              std::vector<AnsiString>{"Out of memory"});
}

// Record types each holding two of the type before: a value of the last
// of n levels nests 2^n records. A variable of it costs what the script
// reaches of it, each copy its own; one of a type no memory could hold,
// or an array of such values, is refused where it is declared, as an
// error a handler catches.
TEST_F(Limits, NestedRecordTypesCostWhatTheScriptReachesOfThem) {
    const auto nested = [](int levels) {
        AnsiString types = "type T0 = record X: Integer; end;";
        for (int k = 1; k <= levels; ++k)
            types += " type T" + IntToStr(k) + " = record A, B: T" + IntToStr(k - 1) + "; end;";
        return "program Deep;\r\n" + types + "\r\n";
    };
    const AnsiString path = Repeated("A.B.", 12);
    EXPECT_EQ(Run(nested(24) + "var v, w: T24;\r\nbegin v." + path + "X := 7; w := v; w." + path +
                  "X := 8; Emit(v." + path + "X); Emit(w." + path + "X); Emit(v.B." + Repeated("A.", 23) +
                  "X); end."),
              (std::vector<AnsiString>{"7", "8", "0"}));
    EXPECT_EQ(RunError(nested(24) + "var a: array[1..100000] of T24;\r\nbegin end."),
              "Error in unit 'Deep' on line 3 : Out of memory");
    EXPECT_EQ(RunError(nested(60) + "var v: T60;\r\nbegin end."), "Error in unit 'Deep' on line 3 : Out of memory");
    EXPECT_EQ(Run(nested(60) + "procedure Make; var v: T60; begin end;\r\n"
                               "begin try Make; except on E: EOutOfMemory do Emit(E.Message); end; end."),
              std::vector<AnsiString>{"Out of memory"});
}

// Under an address-space cap a doubling text is refused before it is
// allocated, and texts that each fit but together do not end in the same
// located error, not in std::bad_alloc.
TEST_F(Limits, RunningOutOfMemoryIsALocatedScriptError) {
    if (kShadowAddressSpaceReserved) GTEST_SKIP() << "the sanitizer's shadow memory fills the address space";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto ends = [&](const AnsiString& source, const AnsiString& message) {
        CapAddressSpace(256L << 20);
        std::_Exit(RunError(source) == message ? 0 : 1);
    };
    EXPECT_EXIT(ends("unit Grow;\r\nprocedure Main; var s: string;\r\nbegin\r\ns := 'x';\r\n"
                     "while True do s := s + s;\r\nend;\r\nend.",
                     "Error in unit 'Grow' on line 5 : Out of memory"),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ends("unit Fill;\r\nprocedure Main; var s: string; a: array of string; i: Integer;\r\n"
                     "begin\r\ns := 'x'; for i := 1 to 20 do s := s + s;\r\nSetLength(a, 100000);\r\n"
                     "for i := 0 to 99999 do a[i] := s + 'y';\r\nend;\r\nend.",
                     "Error in unit 'Fill' on line 6 : Out of memory"),
                testing::ExitedWithCode(0), "");
}

// A host's OnStatement that raises 3 "User break" stops a loop that would
// never end; the script's own handlers do not take the break.
TEST_F(Limits, AHostBreakEndsARunawayScript) {
    int statements = 0;
    program.OnStatement = TNotifyEvent([&](TObject*) {
        if (++statements > 10000) RaiseScriptError(3, -1);
    });
    for (const char* loop : {"while True do ;", "repeat until False;", "while True do try Emit(1); except end;"}) {
        SCOPED_TRACE(loop);
        statements = 0;
        EXPECT_EQ(RunError(AnsiString("program Loop;\r\nbegin\r\n") + loop + "\r\nend."),
                  "Error in unit 'Loop' on line 3 : User break");
    }
}

// Record types each holding the type before, one declaration a line: a
// value of the deepest type the nesting limit allows is made, copied and
// freed; the first type past it is refused where it is declared, however
// long the chain goes on, and so is an array of the deepest type.
TEST_F(Limits, RecordTypesNestNoDeeperThanTheNestingLimit) {
    const auto types = [](int levels, const AnsiString& fieldType) {
        AnsiString text = "program Deep;\r\ntype T0 = record X: Integer; end;\r\n";
        for (int k = 1; k <= levels; ++k)
            text += "type T" + IntToStr(k) + " = record A: " + fieldType + "T" + IntToStr(k - 1) + "; end;\r\n";
        return text;
    };
    const auto used = [&](int levels, const AnsiString& fieldType) {
        return types(levels, fieldType) + "procedure Make; var v, w: T" + IntToStr(levels) +
               "; begin v.A := w.A; w := v; Emit(1); end;\r\nbegin Make; Make; end.";
    };
    const int deepest = MaxScriptNesting - 1;
    EXPECT_EQ(Run(used(deepest, "")), (std::vector<AnsiString>{"1", "1"}));
    EXPECT_EQ(Run(used(deepest / 2, "array[0..0] of ")), (std::vector<AnsiString>{"1", "1"}));
    for (int levels : {10000, 100000, 300000}) {
        SCOPED_TRACE(levels);
        EXPECT_EQ(RunError(used(levels, "")),
                  "Error in unit 'Deep' on line " + IntToStr(deepest + 3) + " : Stack overflow");
        EXPECT_EQ(RunError(used(levels, "array[0..0] of ")),
                  "Error in unit 'Deep' on line " + IntToStr(deepest / 2 + 3) + " : Stack overflow");
    }
    EXPECT_EQ(RunError(types(deepest, "") + "var a: array[0..0] of T" + IntToStr(deepest) + ";\r\nbegin end."),
              "Error in unit 'Deep' on line " + IntToStr(deepest + 3) + " : Stack overflow");
}

}  // namespace
