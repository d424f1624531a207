// The script interpreter against Lua 5.4 on four workloads: an integer sum
// loop, naive string concatenation, building a string of five-character
// pieces, and calls of a method of a host class. The Lua side runs in a
// child process (the lua5.4 program) and times its own loop with os.clock,
// and so does the interpreter (this program started again for one run):
// runs alternate and each side's best run is compared. A run's speed is
// settled when its process starts (where its code and data are placed, a
// processor shared with another busy thread): the interpreter's dispatch
// runs up to twice as long in some processes as in others, so only the
// best of several processes shows what each side costs. Prints one ratio (interpreter
// time / Lua time) per workload, with its goal. These costs must grow in
// proportion to their size (doubling.h): a script appending 20,000 to
// 160,000 pieces to a variable of its own, to one of a unit and to a
// record's field, pieces made by calls or several in one statement, as
// many stores into the elements of a Variant array, a chain of as many
// records nested through Variant fields built and walked, a program of
// 20,000 to 160,000 lines loaded, and a unit of as many variable, constant
// or record type declarations compiled. With --profile the
// interpreter alone runs each workload once at a hundredth of its count,
// for a profiler (valgrind --tool=callgrind).

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <ctime>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "doubling.h"
#include "goals.h"
#include "peer_seconds.h"
#include "private_folders.h"
#include "platform/rtl/finalization.h"
#include "platform/rtl/stringlist.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_system.h"
#include "script/qm_kpinterpreter_sysutils.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

class TBenchCounter : public TObject {
    SERVIORA_CLASS(TBenchCounter, TObject)
public:
    Int64 Total = 0;
};

void CounterAdd(Variant& value, TKpInterpreterArgs& frame) {
    auto* counter = static_cast<TBenchCounter*>(VariantToObject(frame.CallObject()));
    counter->Total += frame.ArgValues[0].AsInteger();
    value = Variant(Integer(counter->Total));
}

// Each script and Lua loop has "%d" where its count goes.
struct Workload {
    const char* name;
    int count;
    const char* script;
    const char* lua;
};

const Workload workloads[] = {
    {"sum of 1..10,000,000", 10000000,
     "var i, s: Integer; begin s := 0; for i := 1 to %d do s := (s + i) mod 1000000007; end;",
     "local s = 0 for i = 1, %d do s = (s + i) %% 1000000007 end"},
    {"100,000 concatenations", 100000,
     "var i: Integer; s: string; begin s := ''; for i := 1 to %d do s := s + 'x'; end;",
     "local s = '' for i = 1, %d do s = s .. 'x' end"},
    {"40,000 five-character appends", 40000,
     "var i: Integer; s: string; begin s := ''; for i := 1 to %d do s := s + 'abcde'; end;",
     "local s = '' for i = 1, %d do s = s .. 'abcde' end"},
    {"1,000,000 host method calls", 1000000, "var i: Integer; begin for i := 1 to %d do Counter.Add(1); end;",
     "local s = 'x' for i = 1, %d do s:len() end"},
};

std::string WithCount(const char* text, int count) {
    char buffer[1024];
    if (std::snprintf(buffer, sizeof buffer, text, count) >= int(sizeof buffer)) std::abort();
    return buffer;
}

double ScriptSeconds(const Workload& workload, int count, TBenchCounter& counter) {
    TKpInterpreterFunction interpreter(nullptr);
    interpreter.OnGetValue = [&counter](TObject*, const AnsiString& name, Variant& value, TKpInterpreterArgs&,
                                        bool& done) {
        if (name != "Counter") return;
        value = ObjectToVariant(&counter);
        done = true;
    };
    interpreter.SetSource(WithCount(workload.script, count));
    // Processor time, as os.clock gives Lua: on a busy machine wall time
    // would count the time other programs ran.
    const std::clock_t start = std::clock();
    interpreter.Run();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

double LuaSeconds(const Workload& workload) {
    const std::string program =
        "local t = os.clock() " + WithCount(workload.lua, workload.count) + " print(os.clock() - t)";
    return PeerSelfReportedSeconds("lua5.4 -e \"" + program + "\"");
}

// The argument that makes this program print the interpreter's time for one
// workload (its index follows) and end.
constexpr const char* oneRun = "--one-run";

// The interpreter's time per workload as a multiple of Lua's.
constexpr double luaBound = 2.0;

// Appends to a variable of a unit, which the routine reaches through the
// registry rather than its own frame.
const char* const unitAppends =
    "unit Texts;\r\nvar s: string;\r\n"
    "procedure Main; var i: Integer; begin s := ''; for i := 1 to %d do s := s + 'abcde'; end;\r\nend.";

// Appends whose pieces only the evaluator reads, or whose target is a
// record's field, each made %d times by a unit's Main or a program's main
// block.
struct AppendShape {
    const char* what;
    const char* script;
};
const AppendShape appendShapes[] = {
    {"script appends to a record field (20,000 to 160,000)",
     "unit Texts;\r\ntype TText = record s: string; end;\r\n"
     "procedure Main; var r: TText; i: Integer; begin r.s := ''; for i := 1 to %d do r.s := r.s + 'abcde'; end;"
     "\r\nend."},
    {"script appends of IntToStr (20,000 to 160,000)",
     "unit Texts;\r\nprocedure Main; var s: string; i: Integer;"
     " begin s := ''; for i := 1 to %d do s := s + IntToStr(i); end;\r\nend."},
    {"script appends of two pieces at once (20,000 to 160,000)",
     "unit Texts;\r\nprocedure Main; var s, a, b: string; i: Integer;"
     " begin s := ''; a := 'ab'; b := 'cde'; for i := 1 to %d do s := s + a + b; end;\r\nend."},
    {"script appends of Chr (20,000 to 160,000)",
     "unit Texts;\r\nprocedure Main; var s: string; i: Integer;"
     " begin s := ''; for i := 1 to %d do s := s + Chr(65); end;\r\nend."},
    {"script appends of IntToStr in a program's main block (20,000 to 160,000)",
     "program Texts;\r\nvar s: string; i: Integer;\r\n"
     "begin s := ''; for i := 1 to %d do s := s + IntToStr(i); end."},
    {"script appends of a routine's result to a unit variable (20,000 to 160,000)",
     "unit Texts;\r\nvar s: string;\r\nfunction Piece(i: Integer): string; begin Result := 'abcde'; end;\r\n"
     "procedure Main; var i: Integer; begin s := ''; for i := 1 to %d do s := s + Piece(i); end;\r\nend."},
};

// Grows a dynamic array an element at a time, in a routine and through a
// var parameter: SetLength copies an array only while another value
// shares it.
const char* const arrayGrowth =
    "unit Arrays;\r\nprocedure Grow(var a: Variant); begin SetLength(a, Length(a) + 1); end;\r\n"
    "procedure Main; var a, b: array of Integer; i: Integer;"
    " begin for i := 1 to %d do begin SetLength(a, i); a[i - 1] := i; Grow(b); end; end;\r\nend.";

// Fills a Variant array a variable holds, an element a statement.
const char* const variantArrayStores =
    "unit Arrays;\r\nprocedure Main; var v: Variant; i, n: Integer;"
    " begin n := %d; v := VarArrayCreate([1, n], varVariant); for i := 1 to n do v[i] := i; end;\r\nend.";

// Builds a chain of records nested through Variant fields at its head,
// copying the head each step, then walks it by a cursor that copies each
// link: an assignment of a record copies what it changes, not the chain
// beneath it.
const char* const recordChain =
    "unit Chains;\r\ntype TNode = record V: Integer; Next: Variant; end;\r\n"
    "procedure Main; var head, n, k, p: TNode; i: Integer;"
    " begin for i := 1 to %d do begin n.V := i; n.Next := head; head := n; k := head; end;"
    " p := head; while p.V > 1 do p := p.Next; end;\r\nend.";

// Only the run is timed: the interpreter is made and given its text before.
template <class Interpreter>
DoublingCase RunningCase(const char* what, const char* script, std::unique_ptr<TKpInterpreterFunction>& interpreter) {
    return {what,
            {20000, 40000, 80000, 160000},
            [&interpreter, script](long n) {
                interpreter = std::make_unique<Interpreter>(nullptr);
                interpreter->SetSource(WithCount(script, int(n)));
            },
            [&interpreter](long) { interpreter->Run(); },
            5,
            true};
}

void RunScriptDoublingCases() {
    std::unique_ptr<TKpInterpreterFunction> interpreter;
    const DoublingCase appending = RunningCase<TKpInterpreterFunction>(
        "script appends (20,000 to 160,000)", workloads[2].script, interpreter);
    const DoublingCase unitAppending = RunningCase<TKpInterpreterProgram>(
        "script appends to a unit variable (20,000 to 160,000)", unitAppends, interpreter);
    // A program's lines handed over as the report engine hands them.
    TStringList lines;
    const DoublingCase loading{"script program loaded (20,000 to 160,000 lines)",
                               {20000, 40000, 80000, 160000},
                               [&lines](long n) {
                                   lines.Clear();
                                   lines.Add("unit Report;");
                                   for (long i = 0; i < n; ++i) lines.Add("  Total := Total + 1; // line");
                                   lines.Add("end.");
                               },
                               [&lines](long) {
                                   TKpInterpreterProgram program(nullptr);
                                   program.SetPas(&lines);
                               },
                               5,
                               true};
    // A unit declaring n variables, constants or record types, each of its
    // own name. Counted in instructions: compiling looks the names up in
    // tables that outgrow the caches, whose cost per name moves with what
    // else the machine's caches hold.
    AnsiString declarations;
    const auto declaring = [&declarations](const char* what, const char* section, const char* each) {
        return DoublingCase{what,
                            {20000, 40000, 80000, 160000},
                            [&declarations, section, each](long n) {
                                declarations = AnsiString("unit Declared;\r\n") + section + "\r\n";
                                for (long i = 0; i < n; ++i) declarations += WithCount(each, int(i));
                                declarations += "procedure Main; begin end;\r\nend.";
                            },
                            [&declarations](long) {
                                TKpInterpreterProgram program(nullptr);
                                program.SetSource(declarations);
                                program.Compile();
                            },
                            5,
                            true,
                            false,
                            true};
    };
    const DoublingCase variables =
        declaring("script unit of 20,000 to 160,000 variables compiled", "var", "  V%d: Integer;\r\n");
    const DoublingCase constants =
        declaring("script unit of 20,000 to 160,000 constants compiled", "const", "  C%d = 1;\r\n");
    const DoublingCase recordTypes = declaring("script unit of 20,000 to 160,000 record types compiled", "",
                                               "type T%d = record S: string; N: Integer; end;\r\n");
    const DoublingCase storing = RunningCase<TKpInterpreterProgram>(
        "script stores into a Variant array's elements (20,000 to 160,000)", variantArrayStores, interpreter);
    const DoublingCase growing = RunningCase<TKpInterpreterProgram>(
        "script grows dynamic arrays by SetLength an element at a time (20,000 to 160,000)", arrayGrowth,
        interpreter);
    const DoublingCase chaining = RunningCase<TKpInterpreterProgram>(
        "script builds and walks a chain of records nested through Variant fields (20,000 to 160,000)", recordChain,
        interpreter);
    std::vector<const DoublingCase*> cases{&appending, &unitAppending, &storing,   &growing,  &loading,
                                           &variables, &constants,     &recordTypes, &chaining};
    std::vector<DoublingCase> shapes;
    for (const AppendShape& shape : appendShapes)
        shapes.push_back(RunningCase<TKpInterpreterProgram>(shape.what, shape.script, interpreter));
    for (const DoublingCase& shape : shapes) cases.push_back(&shape);
    RunDoublingCases(cases);
}

}  // namespace

int main(int argc, char** argv) {
    const PrivateFolders folders;
    const ProgramEnd end;
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool profile = mode == "--profile";
    InitializeInterpreter();
    RegisterSystemBindings(*GlobalInterpreterAdapter());
    RegisterSysUtilsBindings(*GlobalInterpreterAdapter());
    GlobalInterpreterAdapter()->DefineClass("Bench", TBenchCounter::StaticClass());
    GlobalInterpreterAdapter()->DefineGetter(TBenchCounter::StaticClass(), "Add", CounterAdd, 1, {varInteger},
                                             varInteger);
    if (mode == oneRun && argc > 2) {
        const std::size_t index = std::strtoul(argv[2], nullptr, 10);
        if (index < std::size(workloads)) {
            TBenchCounter counter;
            std::printf("%.6f\n", ScriptSeconds(workloads[index], workloads[index].count, counter));
        }
        FinalizeInterpreter();
        return 0;
    }
    constexpr int runs = 5;
    // The run that counts a doubling case compares nothing with Lua.
    const std::size_t compared = CountingOneCase() ? 0 : std::size(workloads);
    for (std::size_t index = 0; index < compared; ++index) {
        const Workload& workload = workloads[index];
        if (profile) {
            TBenchCounter counter;
            std::printf("%-30s script %.3f s at a hundredth\n", workload.name,
                        ScriptSeconds(workload, workload.count / 100, counter));
            continue;
        }
        std::vector<double> script, lua;
        for (int run = 0; run < runs; ++run) {
            script.push_back(PeerSelfReportedSeconds("/proc/" + std::to_string(getpid()) + "/exe " + oneRun + " " +
                                                     std::to_string(index)));
            lua.push_back(LuaSeconds(workload));
        }
        const double scriptBest = *std::min_element(script.begin(), script.end());
        const double luaBest = *std::min_element(lua.begin(), lua.end());
        if (scriptBest <= 0) {
            std::printf("%-30s the interpreter's run printed no time\n", workload.name);
            ReportGoal(std::string("script ") + workload.name + " against Lua", NAN, Bound::AtMost, luaBound);
            continue;
        }
        if (luaBest <= 0) {
            std::printf("%-30s script %.3f s; lua5.4 not available\n", workload.name, scriptBest);
            continue;
        }
        std::printf("%-30s script %.3f s, Lua %.3f s, ratio %.1f\n", workload.name, scriptBest, luaBest,
                    scriptBest / luaBest);
        ReportGoal(std::string("script ") + workload.name + " against Lua", scriptBest / luaBest, Bound::AtMost,
                   luaBound);
    }
    benchmark::Initialize(&argc, argv);
    RunScriptDoublingCases();
    benchmark::Shutdown();
    FinalizeInterpreter();
    return 0;
}
