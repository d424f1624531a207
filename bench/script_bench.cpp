// The script interpreter against Lua 5.4 on four workloads: an integer sum
// loop, naive string concatenation, building a string of five-character
// pieces, and calls of a method of a host class. Each workload is judged on
// the instructions its loop takes on each side, counted by valgrind's
// callgrind: the ratio of two processor times moves with the load of the
// machine (its two cores are shared by everything on it), the ratio of two
// counts does not. Lua's side is the lua5.4 program counted whole, ours this
// program run again with only the interpreter's run counted; each side's run
// at count 0 is taken off, so start-up, parsing and compiling count on
// neither. The timed ratio is printed beside: the Lua side runs in a child
// process and times its own loop with os.clock, and so does the interpreter
// (this program started again for one run); runs alternate and each side's
// best run is compared, since a run's speed is settled when its process
// starts (where its code and data are placed, a processor shared with
// another busy thread). These costs must grow in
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
#include <functional>
#include <memory>
#include <cstdio>
#include <string>
#include <utility>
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
    // Lua seeds its string hashing from the clock at start-up, so a loop
    // that looks a method up by its name takes a different number of steps
    // in one run of lua5.4 than in another: such a loop is counted in
    // several runs and the fewest taken, which judges the interpreter
    // against Lua at its best.
    int luaCountedRuns = 1;
    // The most instructions the interpreter's loop may take, as a
    // multiple of Lua's.
    double luaBound = 2.0;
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
    // The script names its object, which the host answers on every pass;
    // Lua's loop names its own as a global, looked up on every pass too.
    {"1,000,000 host method calls", 1000000, "var i: Integer; begin for i := 1 to %d do Counter.Add(1); end;",
     "Counter = 'x' for i = 1, %d do Counter:len() end", 5, 1.5},
};

std::string WithCount(const char* text, int count) {
    char buffer[1024];
    if (std::snprintf(buffer, sizeof buffer, text, count) >= int(sizeof buffer)) std::abort();
    return buffer;
}

// Hands `measure` the run of the workload's script at `count`: the
// interpreter is made and given its text before.
template <class Measure>
double RunningScript(const Workload& workload, int count, const Measure& measure) {
    TBenchCounter counter;
    TKpInterpreterFunction interpreter(nullptr);
    // The host keeps the name it answers, as Lua keeps the global's name
    // interned: compared with a C string, the name's length is counted on
    // every call.
    interpreter.OnGetValue = [&counter, counterName = AnsiString("Counter")](
                                 TObject*, const AnsiString& name, Variant& value, TKpInterpreterArgs&, bool& done) {
        if (name != counterName) return;
        value = ObjectToVariant(&counter);
        done = true;
    };
    interpreter.SetSource(WithCount(workload.script, count));
    return measure([&interpreter] { interpreter.Run(); });
}

double ScriptSeconds(const Workload& workload, int count) {
    return RunningScript(workload, count, [](const std::function<void()>& run) {
        // Processor time, as os.clock gives Lua: on a busy machine wall
        // time would count the time other programs ran.
        const std::clock_t start = std::clock();
        run();
        return double(std::clock() - start) / CLOCKS_PER_SEC;
    });
}

double LuaSeconds(const Workload& workload) {
    const std::string program =
        "local t = os.clock() " + WithCount(workload.lua, workload.count) + " print(os.clock() - t)";
    return PeerSelfReportedSeconds("lua5.4 -e \"" + program + "\"");
}

// The instructions of each side's loop, ours and Lua's: each side's run at
// the workload's count counted less its run at count 0, so that neither
// side's start-up, parsing or compiling counts. Ours is this program counted
// again (told the count), Lua's the lua5.4 program counted whole.
std::pair<double, double> LoopInstructions(const std::string& gauge, const Workload& workload, std::string& error) {
    const auto lua = [&workload](int count) {
        return CallgrindCommand{{"lua5.4", "-e", WithCount(workload.lua, count)}, true, {}};
    };
    // Lua's runs at the count last, so that they start first.
    std::vector<CallgrindCommand> runs = {CountedCaseRun(gauge, 0), CountedCaseRun(gauge, workload.count), lua(0)};
    runs.insert(runs.end(), std::size_t(workload.luaCountedRuns), lua(workload.count));
    const std::vector<double> counts = CallgrindCounts(runs, error);
    return {counts[1] - counts[0], *std::min_element(counts.begin() + 3, counts.end()) - counts[2]};
}

// The argument that makes this program print the interpreter's time for one
// workload (its index follows) and end.
constexpr const char* oneRun = "--one-run";

// Appends to a variable of a unit, which the routine reaches through the
// registry rather than its own frame.
const char* const unitAppends =
    "unit Texts;\r\nvar s: string;\r\n"
    "procedure Main; var i: Integer; begin s := ''; for i := 1 to %d do s := s + 'abcde'; end;\r\nend.";

// Appends whose pieces only the evaluator reads, or whose target is a
// record's field, each made %d times by a unit's Main or a program's main
// block. A counted shape is judged on its instructions: the time of its
// doublings moved near the bound with the machine's load.
struct AppendShape {
    const char* what;
    const char* script;
    bool counted = false;
};
const AppendShape appendShapes[] = {
    {"script appends to a record field (20,000 to 160,000)",
     "unit Texts;\r\ntype TText = record s: string; end;\r\n"
     "procedure Main; var r: TText; i: Integer; begin r.s := ''; for i := 1 to %d do r.s := r.s + 'abcde'; end;"
     "\r\nend.",
     true},
    {"script appends of IntToStr (20,000 to 160,000)",
     "unit Texts;\r\nprocedure Main; var s: string; i: Integer;"
     " begin s := ''; for i := 1 to %d do s := s + IntToStr(i); end;\r\nend.",
     true},
    {"script appends of two pieces at once (20,000 to 160,000)",
     "unit Texts;\r\nprocedure Main; var s, a, b: string; i: Integer;"
     " begin s := ''; a := 'ab'; b := 'cde'; for i := 1 to %d do s := s + a + b; end;\r\nend."},
    {"script appends of Chr (20,000 to 160,000)",
     "unit Texts;\r\nprocedure Main; var s: string; i: Integer;"
     " begin s := ''; for i := 1 to %d do s := s + Chr(65); end;\r\nend.",
     true},
    {"script appends of IntToStr in a program's main block (20,000 to 160,000)",
     "program Texts;\r\nvar s: string; i: Integer;\r\n"
     "begin s := ''; for i := 1 to %d do s := s + IntToStr(i); end.",
     true},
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
// beneath it. Counted in instructions: the chain's links spread over the
// heap, whose cost per link moves with what else the caches hold.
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
    // Counted in instructions: its time sat near the bound with the
    // machine's load.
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
                               true,
                               false,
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
    // Counted in instructions: its time sat near the bound with the
    // machine's load.
    DoublingCase storing = RunningCase<TKpInterpreterProgram>(
        "script stores into a Variant array's elements (20,000 to 160,000)", variantArrayStores, interpreter);
    storing.counted = true;
    const DoublingCase growing = RunningCase<TKpInterpreterProgram>(
        "script grows dynamic arrays by SetLength an element at a time (20,000 to 160,000)", arrayGrowth,
        interpreter);
    DoublingCase chaining = RunningCase<TKpInterpreterProgram>(
        "script builds and walks a chain of records nested through Variant fields (20,000 to 160,000)", recordChain,
        interpreter);
    chaining.counted = true;
    std::vector<const DoublingCase*> cases{&appending, &unitAppending, &storing,   &growing,  &loading,
                                           &variables, &constants,     &recordTypes, &chaining};
    std::vector<DoublingCase> shapes;
    for (const AppendShape& shape : appendShapes) {
        shapes.push_back(RunningCase<TKpInterpreterProgram>(shape.what, shape.script, interpreter));
        shapes.back().counted = shape.counted;
    }
    for (const DoublingCase& shape : shapes) cases.push_back(&shape);
    RunDoublingCases(cases);
}

std::string GaugeName(const Workload& workload) { return std::string("script ") + workload.name + " against Lua"; }

// The benchmark that compares one workload with Lua, named after it: it
// times each side in processes of its own, two runs each alternating and
// each side's best compared (printed), and judges the ratio of the instructions
// each side's loop takes, which the load of the machine does not move. In
// the run that counts our side, it counts the script's run at the count
// it is told.
void CompareWithLua(benchmark::State& state, std::size_t index) {
    const Workload& workload = workloads[index];
    const std::string gauge = GaugeName(workload);
    const int countedAt = CountingSide(gauge);
    if (countedAt >= 0) {
        RunningScript(workload, countedAt, [](const std::function<void()>& run) {
            CountHere(run);
            return 0.0;
        });
        for (auto _ : state) {
        }
        return;
    }
    constexpr int runs = 2;
    std::vector<double> script, lua;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            script.push_back(PeerSelfReportedSeconds("/proc/" + std::to_string(getpid()) + "/exe " + oneRun + " " +
                                                     std::to_string(index)));
            lua.push_back(LuaSeconds(workload));
        }
    }
    const double scriptBest = *std::min_element(script.begin(), script.end());
    const double luaBest = *std::min_element(lua.begin(), lua.end());
    std::printf("%-30s script %.3f s, Lua %.3f s\n", workload.name, scriptBest, luaBest);
    const double timed = scriptBest > 0 && luaBest > 0 ? scriptBest / luaBest : NAN;
    std::string error;
    const auto [ours, theirs] = LoopInstructions(gauge, workload, error);
    ReportCountedRatio(state, gauge, gauge, timed, ours, theirs, error, workload.luaBound);
}

}  // namespace

int main(int argc, char** argv) {
    const PrivateFolders folders;
    const ProgramEnd end;
    const std::string mode = argc > 1 ? argv[1] : "";
    InitializeInterpreter();
    RegisterSystemBindings(*GlobalInterpreterAdapter());
    RegisterSysUtilsBindings(*GlobalInterpreterAdapter());
    GlobalInterpreterAdapter()->DefineClass("Bench", TBenchCounter::StaticClass());
    GlobalInterpreterAdapter()->DefineGetter(TBenchCounter::StaticClass(), "Add", CounterAdd, 1, {varInteger},
                                             varInteger);
    if (mode == oneRun && argc > 2) {
        const std::size_t index = std::strtoul(argv[2], nullptr, 10);
        if (index < std::size(workloads)) std::printf("%.6f\n", ScriptSeconds(workloads[index], workloads[index].count));
        FinalizeInterpreter();
        return 0;
    }
    const bool profile = mode == "--profile";
    if (profile)
        for (const Workload& workload : workloads)
            std::printf("%-30s script %.3f s at a hundredth\n", workload.name,
                        ScriptSeconds(workload, workload.count / 100));
    benchmark::Initialize(&argc, argv);
    if (!profile)
        for (std::size_t index = 0; index < std::size(workloads); ++index)
            benchmark::RegisterBenchmark(GaugeName(workloads[index]).c_str(),
                                         [index](benchmark::State& state) { CompareWithLua(state, index); })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    RunScriptDoublingCases();
    benchmark::Shutdown();
    FinalizeInterpreter();
    return 0;
}
