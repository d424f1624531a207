// Compiled statements against the evaluator: each script runs in an
// interpreter that compiles and in one that never does (its locals do not
// answer first), and what a host can see must agree: the reader and
// LastValue at every statement, the output, the error and where it is.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/exceptions.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_inuse.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"

namespace {

// A host object whose members note what they see of the interpreter.
class TProbe : public TObject {
    SERVIORA_CLASS(TProbe, TObject)
};

// A probe of another class, which the probe's members serve too.
class TOtherProbe : public TProbe {
    SERVIORA_CLASS(TOtherProbe, TProbe)
};

class TTracingInterpreter;
TTracingInterpreter* tracing = nullptr;
// Whether the statement hook also changes the reader's value (to text on
// one statement, a number on the next, nothing on the third).
bool hookChangesValue = false;
void NoteHostCall(const char* what, TKpInterpreterArgs& frame);
void ProbeLookAgain(Variant& value, TKpInterpreterArgs& frame);

class TTracingInterpreter : public TKpInterpreterFunction {
public:
    explicit TTracingInterpreter(bool compiles) : TKpInterpreterFunction(nullptr), compiles_(compiles) {
        OnGetValue = [this](TObject*, const AnsiString& name, Variant& value, TKpInterpreterArgs& frame, bool& done) {
            if (name == "Flip" || name == "Own") {
                // Noted on every ask: Own the host never answers, Flip every other time.
                NoteHostCall(("ask " + name).c_str(), frame);
                if (name == "Own" || ++flipAsks_ % 2 == 1) return;
                value = ObjectToVariant(&probe_);
            } else if (name == "P") {
                value = ObjectToVariant(&probe_);
            } else if (name == "Gone") {
                // The same reference every time; its object ends before the fifth answer.
                if (VarIsEmpty(goneReference_)) goneReference_ = ObjectToVariant(gone_.get());
                if (++goneAsks_ == 5) gone_.reset();
                value = goneReference_;
            } else if (name == "Swap") {
                // The probe, its member Look replaced for this interpreter at the fifth answer.
                if (++swapAsks_ == 5)
                    OwnAdapter().DefineGetter(TProbe::StaticClass(), "Look", ProbeLookAgain, -1, {}, 0);
                value = ObjectToVariant(&probe_);
            } else if (name == "Other") {
                // The probe four times, then a probe of the other class, then the number 5.
                const int turn = otherAsks_++ % 6;
                if (turn == 5) value = 5;
                else value = ObjectToVariant(turn == 4 ? &other_ : &probe_);
            } else if (name == "Free1") {
                value = 5;
            } else {
                return;
            }
            NoteHostCall(name.c_str(), frame);
            done = true;
        };
    }

    // Answers through this class's chain first, as compiled calls require,
    // then names of its own, as a unit answers its routines.
    bool GetValue(const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args) override {
        if (TKpInterpreterFunction::GetValue(identifier, value, args)) return true;
        if (args.CallObjectType() != varEmpty || (identifier != "Own" && identifier != "Flip")) return false;
        NoteHostCall(("own " + identifier).c_str(), args);
        value = ObjectToVariant(&probe_);
        return true;
    }

    void StatementHook() override {
        Trace.push_back(Reader());
        if (!hookChangesValue) return;
        ++hookCalls_;
        if (hookCalls_ % 3 == 0) TokenValue = Variant("zz");
        else if (hookCalls_ % 3 == 1) TokenValue = Variant(9);
    }

    // Runs as if called from `depth` levels of nesting.
    void RunNested(int depth) {
        if (depth == 0) return Run();
        NestingScope level(*this);
        RunNested(depth - 1);
    }

    std::string Reader() {
        SettleLastValue();
        return std::to_string(Position()) + " " + std::to_string(TokenKind) + " " + std::to_string(PrevTokenKind) +
               " " + std::to_string(PushedBack) + " '" + TokenText.Get() + "' " + Text(TokenValue) + " = " +
               Text(LastValue) + " " + Frame(CurrentArgs());
    }

    std::vector<std::string> Trace;
    // How many times the members Fail and Shift were called.
    int Fails = 0;
    int Shifts = 0;

    // What host callbacks see of an argument frame.
    static std::string Frame(TKpInterpreterArgs& args) {
        std::string text = std::to_string(args.ResultWanted) + std::to_string(args.Assignment) +
                           std::to_string(args.Indexed) + std::to_string(args.IndexedDone) +
                           std::to_string(args.HasVarArgs) + std::to_string(args.ArgCount) +
                           std::to_string(args.CallObjectType()) + std::to_string(args.DispatchTarget.VarType());
        for (int i = 0; i < args.ArgCount; ++i)
            text += " " + AnsiToUtf8(args.VarArgNames[std::size_t(i)]) + ":" + Text(args.ArgValues[std::size_t(i)]);
        return text;
    }

protected:
    bool LocalsAnswerFirst() const override { return compiles_; }

private:
    static std::string Text(const Variant& value) {
        try {
            return std::to_string(value.VarType()) + ":" + AnsiToUtf8(VarToStr(value));
        } catch (...) {
            return std::to_string(value.VarType());
        }
    }

    bool compiles_;
    int hookCalls_ = 0;
    int flipAsks_ = 0;
    int goneAsks_ = 0;
    int swapAsks_ = 0;
    int otherAsks_ = 0;
    TProbe probe_;
    TOtherProbe other_;
    std::unique_ptr<TProbe> gone_ = std::make_unique<TProbe>();
    Variant goneReference_;
};

void NoteHostCall(const char* what, TKpInterpreterArgs& frame) {
    tracing->Trace.push_back(std::string(what) + " " + tracing->Reader() + " / " + TTracingInterpreter::Frame(frame));
}

void ProbeReload(Variant&, TKpInterpreterArgs& frame) {
    NoteHostCall("Reload", frame);
    tracing->SetSource(tracing->Source());
}

// What a host method sees of its own object while it runs: whether a
// Free of it waits (its handler runs) and whether it is noted in use.
std::string CallObjectHeld(const TKpInterpreterArgs& frame) {
    const TObject* object = VariantToObject(frame.CallObject());
    const bool noted = TKpObjectsInUse::AnyNoted(
        [object](const TKpObjectsInUse::Noted& noted) { return noted.first == object; });
    return std::string(" runs ") + (TRunningHandler::Runs(object) ? "1" : "0") + (noted ? "1" : "0") + " " +
           typeid(*object).name() + " " + std::to_string(frame.ArgTypes[0]) + std::to_string(frame.ArgTypes[1]) + " " +
           AnsiToUtf8(frame.CallName);
}

void ProbeLook(Variant& value, TKpInterpreterArgs& frame) {
    NoteHostCall(("Look" + CallObjectHeld(frame)).c_str(), frame);
    value = frame.ArgCount ? frame.ArgValues[0] : Variant(7);
}

// The other class's own Look, which its probes find first.
void OtherProbeLook(Variant& value, TKpInterpreterArgs& frame) {
    NoteHostCall(("Look of the other" + CallObjectHeld(frame)).c_str(), frame);
    value = 8;
}

// Fails on its fourth call with an error of the platform's, on its sixth
// with a plain one.
void ProbeFail(Variant& value, TKpInterpreterArgs& frame) {
    NoteHostCall("Fail", frame);
    const int call = ++tracing->Fails;
    if (call == 4) throw EConvertError("not now");
    if (call == 6) throw std::runtime_error("out of order");
    value = call;
}

// What replaces a member for the interpreter (its own registry answering first).
void ProbeLookAgain(Variant& value, TKpInterpreterArgs& frame) {
    NoteHostCall("Look again", frame);
    value = 2;
}

// The member Shift, which replaces itself on its fourth call.
void ProbeShift(Variant& value, TKpInterpreterArgs& frame) {
    NoteHostCall("Shift", frame);
    if (++tracing->Shifts == 4)
        tracing->OwnAdapter().DefineGetter(TProbe::StaticClass(), "Shift", ProbeLookAgain, -1, {}, 0);
    value = 1;
}

void ProbeBump(Variant&, TKpInterpreterArgs& frame) {
    NoteHostCall("Bump", frame);
    frame.ArgValues[0] = frame.ArgValues[0].AsInteger() + 1;
}

// Gives the interpreter its own source again, which drops what it compiled.
void ProbeReload(Variant&, TKpInterpreterArgs& frame);

// Makes Own a variable of the interpreter's own registry, holding the probe.
void ProbeDefine(Variant&, TKpInterpreterArgs& frame) {
    NoteHostCall("Define", frame);
    tracing->OwnAdapter().DefineScriptVariable("", "Own", "", 0, frame.CallObject());
}

struct Outcome {
    std::vector<std::string> trace;
    std::vector<AnsiString> output;
    bool failed = false;
    int code = 0;
    int position = 0;
    AnsiString message;
    std::string reader;
};

Outcome RunScript(const char* script, bool compiles, int depth) {
    ScriptTestHost& host = ScriptTestHost::Get();
    host.Emitted.clear();
    static const bool registered = [] {
        GlobalInterpreterAdapter()->DefineGetter(TProbe::StaticClass(), "Look", ProbeLook, -1, {}, 0);
        GlobalInterpreterAdapter()->DefineGetter(TProbe::StaticClass(), "Bump", ProbeBump, 1,
                                                 {Word(varInteger | varParamFlag)}, 0);
        GlobalInterpreterAdapter()->DefineGetter(TProbe::StaticClass(), "Reload", ProbeReload, 0, {}, 0);
        GlobalInterpreterAdapter()->DefineGetter(TProbe::StaticClass(), "Define", ProbeDefine, 0, {}, 0);
        GlobalInterpreterAdapter()->DefineGetter(TProbe::StaticClass(), "Fail", ProbeFail, 1, {varInteger}, 0);
        GlobalInterpreterAdapter()->DefineGetter(TProbe::StaticClass(), "Shift", ProbeShift, -1, {}, 0);
        GlobalInterpreterAdapter()->DefineClass("", TOtherProbe::StaticClass());
        GlobalInterpreterAdapter()->DefineGetter(TOtherProbe::StaticClass(), "Look", OtherProbeLook, -1, {}, 0);
        return true;
    }();
    static_cast<void>(registered);
    TTracingInterpreter interpreter(compiles);
    tracing = &interpreter;
    interpreter.SetSource(script);
    Outcome outcome;
    try {
        interpreter.RunNested(depth);
    } catch (...) {
        outcome.failed = true;
        outcome.code = interpreter.LastError().Code;
        outcome.position = interpreter.LastError().Position;
        outcome.message = interpreter.LastError().Message();
    }
    outcome.trace = interpreter.Trace;
    outcome.output = host.Emitted;
    outcome.reader = interpreter.Reader();
    return outcome;
}

void ExpectSameOutcome(const char* script, int depth = 0) {
    SCOPED_TRACE(script);
    const Outcome compiled = RunScript(script, true, depth);
    const Outcome evaluated = RunScript(script, false, depth);
    EXPECT_EQ(compiled.trace, evaluated.trace);
    EXPECT_EQ(compiled.output, evaluated.output);
    EXPECT_EQ(compiled.failed, evaluated.failed);
    EXPECT_EQ(compiled.code, evaluated.code);
    EXPECT_EQ(compiled.position, evaluated.position);
    EXPECT_EQ(compiled.message, evaluated.message);
    EXPECT_EQ(compiled.reader, evaluated.reader);
}

TEST(CompiledStatements, LeaveEverythingAsTheEvaluatorDoes) {
    const char* scripts[] = {
        "var i, s: Integer; begin s := 0; for i := 1 to 50 do s := (s + i) mod 7; Emit(s); end;",
        "var i: Integer; s: string; begin s := ''; for i := 1 to 5 do s := s + 'x'; Emit(s); end;",
        "var i: Integer; x, v: Variant; d: Double; b: Byte;\n"
        "begin\n"
        "  x := 3; d := 0.5; b := 7;\n"
        "  for i := 1 to 4 do begin\n"
        "    x := -x + (x - 1) * 2 div 3; d := d * 2 + +i / 4; b := b + i;\n"
        "    v := not (x > 2) or (d <= 3) and True; Emit(x); Emit(d); Emit(b); Emit(v);\n"
        "  end;\n"
        "  while x > -10 do x := x - 3;\n"
        "  repeat x := x + 1; until x > 0;\n"
        "  if x = 1 then x := x * 10 else x := 0;\n"
        "  case x of 10: x := x + 1; else x := 0 end;\n"
        "  try x := x + 1; finally x := x * 2; end;\n"
        "  Emit(x);\n"
        "end;",
        "var i, x: Integer; begin for i := 2 downto 0 do x := 100 div i; end;",
        "var i, x: Integer; s: string; begin s := '1'; for i := 1 to 3 do begin x := s; s := s + 'a'; end; end;",
        "var i: Integer; x: Variant; begin x := 1; for i := 1 to 5 do x := x * 100000; Emit(x); end;",
        "var i, j: Integer; begin j := 0; for i := 1 to 3 do begin j := j + i; if j > 2 then break; end; "
        "Emit(j); end;",
        "var x: Integer; begin x := 1; x := x 2; end;",
        "var x: Integer; s: string;\n"
        "begin\n"
        "  x := 2; s := 'q';\n"
        "  P.Look; P.Look(); P.Look(1); P.Look(x, x + 1, s + 'a', -x); Free1; Free1(x, 2);\n"
        "  Emit(P.Look(3)); x := P.Look(4); Emit(x); P.Look(Free1); P.Look(x, Free1 + x);\n"
        "  P.Bump(x); Emit(x); P.Bump(x + 1); Emit(x);\n"
        "  P.Look(x)\n"
        "end;",
        "var x: Integer; begin x := 1; P.Look(x div 0); end;",
        "var x: Integer; begin x := 1; P.Nope(x); end;",
        "var x: Integer; begin x := 1; x.Look; end;",
        "begin Unknown(1, 2); end;",
        "var x: Integer; begin x := 1; P.Look(x) := 2; end;",
        "var x: Integer; begin x := 1; P.Look(x; end;",
        "var x, y: Integer; begin x := 1; y := 2; if x < y then Emit(x); while (x + y) < 9 do x := x + 1; "
        "if x = y then Emit(y); if y > x then Emit(x); Emit(x); end;",
        "const k = 3; var i, x: Integer; s: string;\n"
        "begin\n"
        "  s := 'abcdef'; x := 2;\n"
        "  for i := x - 1 to k + x do begin\n"
        "    Emit(Copy(s, i, x)); Emit(-i); Emit('it''s' + s);\n"
        "    case i mod k of 0: Emit(i); 1, 2: if -i < -x then Emit(x); end;\n"
        "  end;\n"
        "  repeat x := x * 2; until x > k * 4;\n"
        "  Emit(((((x)))));\n"
        "end;",
        "var x: Integer; begin x := (1 + ; end;",
        "var i, x: Integer; begin x := 1; for i := 1 to 3 do begin P.Look(x); Free1; P.Bump(x); Free1(i); end; "
        "Emit(x); end;",
        "var i: Integer; s, t: string; begin s := 'a'; t := 'b'; for i := 1 to 4 do begin s := s + t; "
        "s := s + s; end; Emit(s); s := s + 1; end;",
        "var i: Integer; v: Variant; begin v := 'a'; for i := 1 to 3 do v := v + 'b'; Emit(v); v := 1; "
        "v := v + 'c'; end;",
        "var s: string; begin s := 'x'; try P.Look(1 div 0); except on E: Exception do begin E := 'm'; "
        "E := E + 'n'; Emit(E); end; end; s := s + 'y'; Emit(s); end;",
    };
    for (const char* script : scripts) ExpectSameOutcome(script);
}

// Integers worked on plain numbers and stored in place leave the variables
// as the Variant operators would: an Int64 once a step overflows, a real
// once one is mixed in, conversions into narrower or other types, a
// divisor that becomes zero inside a bracketed right operand.
TEST(CompiledStatements, KeepIntegersAsTheVariantOperatorsDo) {
    const char* scripts[] = {
        "var i: Integer; x: Variant; begin x := 1; for i := 1 to 40 do x := x * 3 + (x - i) mod 7; Emit(x); end;",
        "var i, x: Integer; begin x := 2147483600; for i := 1 to 3 do x := x + 30; Emit(x); end;",
        "var i: Integer; v: Variant; begin v := 2147483600; for i := 1 to 3 do v := v + 30; Emit(v); end;",
        "var i: Integer; v: Variant; begin v := 5; for i := 1 to 4 do v := v - (i * 2 + 1) div (3 - i); "
        "Emit(v); end;",
        "var i: Integer; d: Double; begin d := 1; for i := 1 to 3 do d := d + i * 2; Emit(d); end;",
        "var i: Integer; b: Byte; begin b := 250; for i := 1 to 8 do b := b + i; Emit(b); end;",
        "var i: Integer; v: Variant; begin v := 'a'; for i := 1 to 3 do v := i * 2; Emit(v); end;",
        "var i: Integer; v: Variant; begin v := 1.5; for i := 1 to 3 do v := v + i; Emit(v); end;",
        "var b: Byte; x: Integer; begin x := 0; for b := 1 to 5 do x := x - b * (x + 1); Emit(x); end;",
        "var i, x: Integer; begin x := -2147483647; for i := 1 to 2 do x := -(x - 1); Emit(x); end;",
        "var i, x: Integer; begin x := 7; for i := 1 to 3 do x := not x + -(i - x) mod -1; Emit(x); end;",
        "var i, x, y: Integer; begin x := 9; y := 4; for i := 1 to 6 do x := (x - i) * (y - i) - i * x mod (y + i) "
        "+ (x + 50) div (i + 1) - x div y + y mod i - (x * 3) div (y - 2); Emit(x); end;",
        "var i, x, y: Integer; begin x := 100; y := 3; for i := 1 to 5 do x := 7 - (x mod (i + y)) * (y - x) "
        "- (i * y) div (x - y); Emit(x); end;",
    };
    for (const char* script : scripts) ExpectSameOutcome(script);
}

// Around the nesting limit the stack overflow comes where the evaluator's
// would, in arguments, assignments and calls on objects alike.
TEST(CompiledStatements, OverflowTheNestingWhereTheEvaluatorDoes) {
    for (int depth = TKpInterpreterExpression::MaxNesting - 6; depth <= TKpInterpreterExpression::MaxNesting; ++depth) {
        const std::string nested = std::string(std::size_t(depth), '(') + "x" + std::string(std::size_t(depth), ')');
        for (const char* statement : {"Emit(", "P.Look(", "x := ("}) {
            const std::string script =
                "var x: Integer; begin x := 1; " + std::string(statement) + nested + "); Emit(x); end;";
            ExpectSameOutcome(script.c_str());
        }
    }
}

// A loop body that is one call runs without being looked up again; the
// reader goes to a member's name only where an error is reported there.
TEST(CompiledStatements, RunLoopBodyCallsAsTheEvaluatorDoes) {
    const char* scripts[] = {
        "var i, x: Integer; begin x := 1; for i := 1 to 3 do P.Look(i, x + i); Emit(x); end;",
        "var i, x: Integer; begin x := 1; for i := 3 downto 1 do P.Bump(x); Emit(x); end;",
        "var i: Integer; begin for i := 1 to 2 do Free1(i); end;",
        "var i: Integer; begin for i := 1 to 2 do P.Look; end;",
        "var i: Integer; begin for i := 1 to 2 do P.Look(Free1 + i); end;",
        "var i, x: Integer; begin x := 1; for i := 1 to 2 do x.Look; end;",
        "var i: Integer; begin for i := 1 to 2 do P.Nope(i); end;",
        "var i: Integer; begin for i := 1 to 2 do P.Look(i) x; end;",
        "var i: Integer; begin for i := 1 to 3 do P.Reload; Emit(i); end;",
        // The reader keeps what it shows when the source it refers to goes.
        "var i: Integer; begin for i := 1 to 3 do P.Look(P.Reload, i); Emit(i); end;",
        "var i: Integer; s: string; begin s := 'ab'; for i := 1 to 2 do begin P.Look(s, P.Reload); "
        "P.Look('c' + s); end; Emit(s); end;",
        "var i: Integer; begin for i := 1 to 2 do P.Look(3000000000, 2.5, 'a', True, 7); Emit(P.Look(-1)); end;",
    };
    for (const char* script : scripts) ExpectSameOutcome(script);
}

// An object name the host answers only some of the time, or never, is
// answered by an override of GetValue after the chain: the host is asked
// once per call, and the override only where the host did not answer.
TEST(CompiledStatements, AskTheHostAndTheOverrideAsTheEvaluatorDoes) {
    const char* scripts[] = {
        "var i: Integer; begin for i := 1 to 5 do Flip.Look(i); end;",
        "var i: Integer; begin for i := 1 to 3 do Own.Look(i); Own.Look; Flip.Look; Flip.Look; end;",
        "var i: Integer; begin for i := 1 to 4 do Own.Look(Flip.Look(i), P.Look(Own.Look)); end;",
        "var i: Integer; o: Variant; begin o := Flip; for i := 1 to 3 do begin o.Look(i); Flip.Bump(i); "
        "o := Own; end; Emit(i); end;",
        "var i: Integer; begin for i := 1 to 2 do begin Flip.Look(i); Nope.Look(i); end; end;",
        "var Own: Integer; begin Own := 2; Flip.Look(Own); Own.Look; end;",
        // A variable of the registry, declared while the call repeats, answers from then on.
        "var i: Integer; begin for i := 1 to 4 do begin Own.Look(i); if i = 2 then P.Define; end; end;",
    };
    for (const char* script : scripts) ExpectSameOutcome(script);
}

// A host that changes the reader's value in the statement hook finds it
// set again as the evaluator sets it before the call's names are resolved.
TEST(CompiledStatements, RunLoopBodyCallsAfterAHookChangedTheReader) {
    hookChangesValue = true;
    for (const char* script : {"var i: Integer; begin for i := 1 to 7 do P.Look(i); end;",
                               "var i: Integer; begin for i := 1 to 7 do P.Look; end;",
                               "var i: Integer; begin for i := 1 to 7 do Free1(i); end;"})
        ExpectSameOutcome(script);
    hookChangesValue = false;
}

// A call statement whose object the host answers and whose arguments are
// literals is folded, from its second pass on, into one call of the member
// kept at the place: between passes the host may answer a reference whose
// object ended, an object of another class or no object, the member may
// be replaced or fail, and the counts may not fit; each pass must go as the
// evaluator's, which looks everything up again.
TEST(CompiledStatements, RunFoldedCallsAsTheEvaluatorDoes) {
    const char* scripts[] = {
        "var i: Integer; begin for i := 1 to 5 do P.Look(4, 'a', 2.5); Emit(P.Look(1)); end;",
        "var i: Integer; begin for i := 1 to 5 do P.Look; for i := 1 to 5 do P.Look(); end;",
        "var i: Integer; begin for i := 1 to 5 do P.Bump(1); end;",
        "var i: Integer; begin for i := 1 to 5 do P.Reload(1); end;",
        "var i: Integer; begin for i := 1 to 5 do begin P.Look(i); P.Look(1); P.Look(1); end; end;",
        "var i: Integer; begin for i := 1 to 6 do Gone.Look(1); end;",
        "var i: Integer; begin for i := 1 to 6 do try Gone.Look(1); except on E: Exception do Emit(E.Message); "
        "end; end;",
        "var i: Integer; begin for i := 1 to 6 do Other.Look(1); end;",
        "var i: Integer; begin for i := 1 to 12 do try Other.Look(2); except on E: Exception do Emit(E.Message); "
        "end; end;",
        "var i: Integer; begin for i := 1 to 6 do P.Shift(1); Emit(P.Shift(1)); end;",
        "var i: Integer; begin for i := 1 to 6 do Swap.Look(1); end;",
        "var i: Integer; begin for i := 1 to 6 do begin P.Shift(1); P.Look(2); end; end;",
        "var i: Integer; begin for i := 1 to 5 do P.Fail(1); end;",
        "var i: Integer; begin for i := 1 to 8 do try P.Fail(1); except on E: Exception do "
        "Emit(E.ClassName + E.Message); end; end;",
    };
    for (const char* script : scripts) ExpectSameOutcome(script);
}

// A call statement run from deep nesting overflows where the evaluator's does.
TEST(CompiledStatements, OverflowTheNestingOfCallsWhereTheEvaluatorDoes) {
    for (int depth = TKpInterpreterExpression::MaxNesting - 4; depth <= TKpInterpreterExpression::MaxNesting; ++depth)
        for (const char* script : {"var x: Integer; begin x := 1; P.Look(x); end;",
                                   "var i: Integer; begin for i := 1 to 2 do P.Look(i); end;",
                                   "var i: Integer; begin for i := 1 to 2 do P.Look(1, 'b', 2.5); end;",
                                   "begin Free1(7, 'c'); end;"})
            ExpectSameOutcome(script, depth);
}

}  // namespace
