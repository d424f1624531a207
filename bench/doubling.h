// Cost that must grow in proportion to the input, shown by doubling it: a
// case runs at n, 2n, 4n ... in one run, each size timed on the thread's
// CPU clock (the mean of its faster runs over a few rounds, see
// TypicalSeconds, so a busy machine does not count), and
// the goal line "goal <what> doubling: <worst ratio> (at most 2.30)" says
// whether every doubling cost at most 2.3 times the size before it.
// A case that also watches memory reads ResidentBytes around its own run.
// A counted case is judged on the instructions its run takes at each size
// instead (see CountedInstructions): the time of a case whose cost is in
// touching memory moves with what else the machine's two cores and their
// caches do, its instruction count does not.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_main.h"
#include "goals.h"
#include "side_by_side.h"

inline constexpr double kDoublingBound = 2.3;
// A doubling that costs more than its bound is measured again, every size
// the same way, each size's figure taken over the runs of all attempts,
// until it passes or this many attempts were made: a quadratic cost keeps
// its ratio of 4 however often it is measured.
inline constexpr int kDoublingAttempts = 6;
inline constexpr int kDoublingRounds = 2;

// Resident memory of the process in bytes (from /proc/self/statm).
inline double ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0;
}

// The peak resident bytes since the process started or the last
// ResetPeakResident (VmHWM).
inline double PeakResidentBytes() {
    double kilobytes = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kilobytes = std::atof(line + 6);
        std::fclose(f);
    }
    return kilobytes * 1024;
}
inline void ResetPeakResident() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Times `run(n)` for each size (after an untimed `prepare(n)`, which builds
// the input) and reports the worst ratio of one size's time to the time of
// the size before it, per doubling of n. Sizes must each be twice the one
// before, or a power of two times it (the ratio is then taken per doubling).
// In a short run (make test) only the first size runs, once, and no goal is
// reported; a case checked in a short run runs its first and third sizes.
// A short run judges no time: make test runs beside other work, whose load
// moves any timed ratio, so the goal is judged only in the full run.
struct DoublingCase {
    std::string what;
    std::vector<long> sizes;
    std::function<void(long)> prepare = [](long) {};
    std::function<void(long)> run;
    int repeats = 3;  // runs of each size in a row, in each of kDoublingRounds rounds
    // Counted in instructions, a case that allocates much doubles exactly;
    // in time, a size whose blocks pass the allocator's threshold for fresh
    // mappings, or whose freeing trims the heap, also pays the kernel for
    // pages touched the first time, which a long-running program pays once.
    // A steady-heap case is timed with the allocator keeping what it maps,
    // after one untimed run at its largest size.
    bool steadyHeap = false;
    // Gone through in a short run at its first and third sizes too, each
    // once: make test then meets the input at which a square cost shows (a
    // square cost there runs into the test's time limit). The ratio is
    // printed, not judged.
    bool checkedInShortRun = false;
    // Judged on the instructions run(n) takes, counted by valgrind's
    // callgrind in a run of this program for each size (so the case must be
    // measured through RunDoublingCases, which names its benchmark after
    // `what`); the time of one run of each size is printed beside it, not
    // judged.
    bool counted = false;
};

// The allocator keeps what it maps from here on: no fresh mapping below
// 32 MB (the most it takes) and no trimming of the heap's top.
inline void KeepMappedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// The worst ratio of one size's time to the time of the size before it,
// per doubling of the size.
inline double WorstDoubling(const std::vector<long>& sizes, const std::vector<double>& seconds) {
    double worst = 0;
    for (std::size_t i = 1; i < seconds.size(); ++i) {
        const double doublings = std::log2(double(sizes[i]) / double(sizes[i - 1]));
        const double ratio = std::pow(seconds[i] / std::max(seconds[i - 1], 1e-6), 1.0 / std::max(doublings, 1.0));
        worst = std::max(worst, ratio);
    }
    return worst;
}

// The run of this program that counts one size of a counted case names the
// case and the size in these.
inline constexpr char kCountedCaseVariable[] = "SERVIORA_COUNTED_CASE";
inline constexpr char kCountedSizeVariable[] = "SERVIORA_COUNTED_SIZE";

// In the run that counts: `work` alone is instrumented and counted. Built
// without valgrind's header, nothing is counted and the goal is missed.
inline void CountHere(const std::function<void()>& work) {
#ifdef CALLGRIND_START_INSTRUMENTATION
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    work();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
}

// The case runs once uncounted, so what the process does only the first
// time (fonts loaded, caches and pools filled) counts at no size, as the
// timed figure leaves out a size's slower runs; then its input is built
// again and its run alone is counted.
inline void CountRunHere(const DoublingCase& c, long n) {
    c.prepare(n);
    c.run(n);
    c.prepare(n);
    CountHere([&] { c.run(n); });
}

// What a counted run is judged on: the instructions it executes, or for
// work whose cost is in touching memory its estimated cycles, the
// instructions plus 10 for each first-level cache miss and 100 for each
// last-level miss in callgrind's simulation of the caches. The caches
// simulated are fixed, those of a usual processor of this machine's kind
// (32 KB of instructions and 48 KB of data at the first level, 32 MB at
// the last), not what the processor says of itself: a virtual machine's
// processor says what its host lets it (here 512 MB at the last level, which
// would hold a whole snapshot and count none of its misses).
enum class Counting { Instructions, EstimatedCycles };

inline const char* CountingName(Counting counting) {
    return counting == Counting::Instructions ? "instructions" : "estimated cycles";
}

// The weight of one of callgrind's events in the figure counted.
inline double CountedWeight(const std::string& event) {
    if (event == "Ir") return 1;
    if (event == "I1mr" || event == "D1mr" || event == "D1mw") return 10;
    if (event == "ILmr" || event == "DLmr" || event == "DLmw") return 100;
    return 0;
}

// The figure of a callgrind profile's totals: its events weighed by
// CountedWeight, the names given on its "events:" line.
inline double CountedTotal(std::istream& profile) {
    std::vector<std::string> events;
    double total = 0;
    for (std::string line; std::getline(profile, line);) {
        const std::size_t colon = line.find(':');
        const std::string key = line.substr(0, colon);
        if (colon == std::string::npos || (key != "events" && key != "totals" && key != "summary")) continue;
        std::istringstream fields(line.substr(colon + 1));
        if (key == "events") {
            events.assign(std::istream_iterator<std::string>(fields), {});
            continue;
        }
        total = 0;
        double count = 0;
        for (std::size_t i = 0; i < events.size() && fields >> count; ++i) total += CountedWeight(events[i]) * count;
    }
    return total;
}

// A program's run to count under callgrind: `arguments` (the program, looked
// up on the PATH, and its arguments), given `variables` beside this
// program's environment, counted from its start or, with `fromStart` false,
// only where CountHere counts.
struct CallgrindCommand {
    std::vector<std::string> arguments;
    bool fromStart = true;
    std::vector<std::string> variables;
};

// Counted runs go this many at once, one to each of the machine's two
// cores: a run's count is its own whatever runs beside it.
inline constexpr std::size_t kCountedRunsAtOnce = 2;

// One counted run going on: its process (0 when it could not start) and
// the files of its profile and of what valgrind and the program said.
struct CallgrindRun {
    pid_t child = 0;
    int status = 0;
    std::string program, profile, messages;
};

// Starts `run` under callgrind, what it prints dropped and what it says on
// its error stream kept in a file of its own.
inline CallgrindRun StartCallgrind(const CallgrindCommand& run, Counting counting) {
    static int started = 0;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string files =
        std::string(runtime ? runtime : "/tmp") + "/counted-" + std::to_string(getpid()) + "-" + std::to_string(++started);
    CallgrindRun result{0, 0, run.arguments.front(), files + ".out", files + ".log"};
    std::vector<std::string> command = {"valgrind", "--tool=callgrind", "--quiet",
                                        "--callgrind-out-file=" + result.profile + ".%p"};
    if (counting == Counting::EstimatedCycles)
        command.insert(command.end(), {"--cache-sim=yes", "--I1=32768,8,64", "--D1=49152,12,64", "--LL=33554432,16,64"});
    if (!run.fromStart) {
        command.emplace_back("--instr-atstart=no");
        command.emplace_back("--collect-atstart=no");
    }
    command.insert(command.end(), run.arguments.begin(), run.arguments.end());
    std::vector<std::string> variables = run.variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> pointed;
        for (std::string& s : strings) pointed.push_back(s.data());
        pointed.push_back(nullptr);
        return pointed;
    };
    std::vector<char*> argv = pointers(command), envp = pointers(variables);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, result.messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawnp(&result.child, "valgrind", &quiet, nullptr, argv.data(), envp.data()) != 0) result.child = 0;
    posix_spawn_file_actions_destroy(&quiet);
    return result;
}

// Whether the run has ended (or never started), its status kept.
inline bool CallgrindEnded(CallgrindRun& run) {
    if (run.child == 0) return true;
    const pid_t ended = waitpid(run.child, &run.status, WNOHANG);
    if (ended < 0) run.status = -1;
    return ended != 0;
}

// The total of an ended run's profile; zero, with the reason in `error`
// unless it holds one already, when it failed.
inline double FinishCallgrind(const CallgrindRun& run, std::string& error) {
    if (run.child == 0) {
        if (error.empty()) error = "valgrind is missing (tools/install-deps valgrind)";
        return 0;
    }
    // The profile of the process started (valgrind runs it in the process
    // spawned), not of a process it forked, which writes one of its own.
    const std::string profile = run.profile + "." + std::to_string(run.child);
    std::ifstream in(profile);
    const double total = CountedTotal(in);
    std::remove(profile.c_str());
    std::string failure;
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        // What valgrind and the program said shows why.
        std::ifstream said(run.messages);
        std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(said), {}).c_str());
        failure = "its counted run of " + run.program + " failed under valgrind";
    } else if (total <= 0) {
        failure = "its counted run counted nothing";
    }
    std::remove(run.messages.c_str());
    if (error.empty()) error = failure;
    return failure.empty() ? total : 0;
}

// What callgrind counts (the instructions, or with `counting` the
// estimated cycles) in each of `runs`, in the order given; the count is the
// total of callgrind's profile. They go kCountedRunsAtOnce at a time, the
// last given first (a doubling case's largest size, which takes longest:
// the smaller ones go beside it), the next as soon as one ends. Zero, with
// the reason in `error`, for a run when valgrind is missing or the run
// failed.
inline std::vector<double> CallgrindCounts(const std::vector<CallgrindCommand>& runs, std::string& error,
                                           Counting counting = Counting::Instructions) {
    std::vector<double> counts(runs.size());
    std::vector<std::pair<std::size_t, CallgrindRun>> going;
    for (std::size_t next = runs.size(); next > 0 || !going.empty();) {
        while (next > 0 && going.size() < kCountedRunsAtOnce) {
            --next;
            going.emplace_back(next, StartCallgrind(runs[next], counting));
        }
        const auto ended = std::find_if(going.begin(), going.end(), [](auto& run) { return CallgrindEnded(run.second); });
        if (ended == going.end()) {
            usleep(100000);
            continue;
        }
        counts[ended->first] = FinishCallgrind(ended->second, error);
        going.erase(ended);
    }
    return counts;
}

inline double CallgrindInstructions(const std::vector<std::string>& arguments, bool fromStart,
                                    std::vector<std::string> variables, std::string& error,
                                    Counting counting = Counting::Instructions) {
    return CallgrindCounts({{arguments, fromStart, std::move(variables)}}, error, counting).front();
}

// The run of this program under callgrind with only the benchmark named
// `what`, told `what` and `n` (a case's size, or which side of a gauge) in
// kCountedCaseVariable and kCountedSizeVariable, in which nothing is
// counted until CountHere starts it.
inline CallgrindCommand CountedCaseRun(const std::string& what, long n) {
    // This very image, not the file at its path, which a build going on
    // beside may be replacing.
    const std::string program = "/proc/" + std::to_string(getpid()) + "/exe";
    const std::string literal = std::regex_replace(what, std::regex(R"([\\^$.|?*+()\[\]{}])"), R"(\$&)");
    return {{program, "--benchmark_filter=^" + literal + "(/|$)"},
            false,
            {std::string(kCountedCaseVariable) + "=" + what, std::string(kCountedSizeVariable) + "=" + std::to_string(n)}};
}

// The instructions (or with `counting` the estimated cycles) the benchmark
// named `what` counts with CountHere in its counted run at each of `ns`;
// zero, with the reason in `error`, for a run that failed.
inline std::vector<double> CountedInstructions(const std::string& what, const std::vector<long>& ns, std::string& error,
                                               Counting counting = Counting::Instructions) {
    std::vector<CallgrindCommand> runs;
    for (long n : ns) runs.push_back(CountedCaseRun(what, n));
    return CallgrindCounts(runs, error, counting);
}

inline double CountedInstructions(const std::string& what, long n, std::string& error,
                                  Counting counting = Counting::Instructions) {
    return CountedInstructions(what, std::vector<long>{n}, error, counting).front();
}

// Whether this run of the program counts one size of a counted case: it
// then skips any work of its own before its benchmarks run.
inline bool CountingOneCase() { return std::getenv(kCountedCaseVariable) != nullptr; }

inline double MeasureDoubling(benchmark::State& state, const DoublingCase& c) {
    if (CountingOneCase()) {
        const std::string countedCase = std::getenv(kCountedCaseVariable);
        for (auto _ : state)
            if (c.what == countedCase) CountRunHere(c, std::atol(std::getenv(kCountedSizeVariable)));
        return 0;
    }
    const bool quick = ShortBenchmarkRun();
    const bool checked = quick && c.checkedInShortRun;
    // A short run's check takes the first size and the one two doublings
    // on: a cost that grows with the square of n shows more of its square
    // there than at the second size.
    std::vector<long> sizes = c.sizes;
    if (checked) sizes = {c.sizes.front(), c.sizes[std::min<std::size_t>(2, c.sizes.size() - 1)]};
    else if (quick) sizes.resize(1);
    const std::size_t count = sizes.size();
    std::vector<double> seconds;
    if (c.steadyHeap && (!quick || checked)) {
        KeepMappedMemory();
        c.prepare(sizes.back());
        c.run(sizes.back());
    }
    // The sizes take turns: each round runs every size `repeats` times in a
    // row (from its second run on, a size finds its data in the caches and
    // its memory mapped), and a slower stretch of the machine (another
    // process, a slower processor the thread moved to) that spoils one
    // size's runs in one round leaves them in the other. A counted case's
    // time, printed and not judged, is each size's one run.
    const bool once = quick || c.counted;
    const int rounds = once ? 1 : kDoublingRounds;
    const int runsPerRound = once ? 1 : c.repeats;
    const int attempts = once ? 1 : kDoublingAttempts;
    double worst = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> runs(count);
        for (int attempt = 0; attempt < attempts; ++attempt) {
            for (int round = 0; round < rounds; ++round) {
                for (std::size_t i = 0; i < count; ++i) {
                    for (int r = 0; r < runsPerRound; ++r) {
                        c.prepare(sizes[i]);
                        const double start = ThreadMicroseconds();
                        c.run(sizes[i]);
                        runs[i].push_back((ThreadMicroseconds() - start) / 1e6);
                    }
                }
            }
            seconds.clear();
            for (const auto& sizeRuns : runs) seconds.push_back(TypicalSeconds(sizeRuns));
            worst = WorstDoubling(sizes, seconds);
            if (worst <= kDoublingBound) break;
        }
        for (std::size_t i = 0; i < count; ++i) state.counters["n" + std::to_string(sizes[i]) + "_s"] = seconds[i];
    }
    if (quick) {
        state.counters["worst_doubling"] = worst;
        return worst;
    }
    if (!c.counted) {
        state.counters["worst_doubling"] = worst;
        ReportGoal(c.what + " doubling", worst, Bound::AtMost, kDoublingBound);
        return worst;
    }
    state.counters["timed_doubling"] = worst;
    std::string error;
    const std::vector<double> instructions = CountedInstructions(c.what, sizes, error);
    for (std::size_t i = 0; i < count; ++i)
        state.counters["n" + std::to_string(sizes[i]) + "_instructions"] = instructions[i];
    const double counted = error.empty() ? WorstDoubling(sizes, instructions) : HUGE_VAL;
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", c.what.c_str(), error.c_str());
        state.SkipWithError(error.c_str());
    }
    state.counters["worst_doubling"] = counted;
    ReportGoal(c.what + " doubling, counted in instructions", counted, Bound::AtMost, kDoublingBound);
    return counted;
}

// A side-by-side gauge whose two sides both run in this process is judged
// on their instructions (or estimated cycles), each side counted in a run
// of its own: in that
// run CountingSide(what) gives the side to count (0 ours, 1 the
// reference; -1 in any other run), which the benchmark named `what` counts
// with CountHere once, its input built. The timed ratio is printed beside,
// not judged. A short run counts nothing and judges nothing.
inline int CountingSide(const std::string& what) {
    const char* counted = std::getenv(kCountedCaseVariable);
    return counted && what == counted ? std::atoi(std::getenv(kCountedSizeVariable)) : -1;
}

// In the run that counts a side of the gauge named `what`: both sides run
// once uncounted, after `prepare` as in TimeSideBySide, so what only a first
// run does (caches filled, pages mapped, fonts loaded) counts on neither;
// then, prepared again, the side CountingSide gives runs counted, and the
// benchmark's loop goes round untimed. Answers whether this run counted.
template <class Ours, class Theirs, class Prepare = void (*)()>
bool CountedSideRun(benchmark::State& state, const std::string& what, Ours ours, Theirs theirs,
                    Prepare prepare = [] {}) {
    const int side = CountingSide(what);
    if (side < 0) return false;
    prepare();
    ours();
    theirs();
    prepare();
    if (side == 0) CountHere(ours);
    else CountHere(theirs);
    for (auto _ : state) state.SetIterationTime(0);
    return true;
}

// Judges a gauge on the ratio of its two sides' counted instructions (or
// estimated cycles, as `counting` says), `ours` to `theirs` (missed loudly
// when `error` says why one was not counted), with the timed ratio printed
// beside; answers the counted ratio.
inline double ReportCountedGoal(const std::string& what, const std::string& goal, double timedRatio, double ours,
                                double theirs, const std::string& error, double bound,
                                Counting counting = Counting::Instructions) {
    const double counted = error.empty() && theirs > 0 ? ours / theirs : HUGE_VAL;
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", what.c_str(), error.c_str());
    std::printf("%s: timed %.2f, counted %.2f\n", goal.c_str(), timedRatio, counted);
    ReportGoal(goal + ", counted in " + CountingName(counting), counted, Bound::AtMost, bound);
    return counted;
}

// ReportCountedGoal for a benchmark, its figures given as its counters.
inline void ReportCountedRatio(benchmark::State& state, const std::string& what, const std::string& goal,
                               double timedRatio, double ours, double theirs, const std::string& error,
                               double bound, Counting counting = Counting::Instructions) {
    if (!error.empty()) state.SkipWithError(error.c_str());
    const std::string unit = counting == Counting::Instructions ? "_instructions" : "_cycles";
    state.counters["timed_ratio"] = timedRatio;
    state.counters["platform" + unit] = ours;
    state.counters["reference" + unit] = theirs;
    state.counters["ratio"] = ReportCountedGoal(what, goal, timedRatio, ours, theirs, error, bound, counting);
}

// Counts both sides of the gauge named `what` and judges it on their ratio;
// a gauge whose sides did not do the same work (`failure` says how) is
// missed uncounted, in a short run too.
inline void JudgeCountedSideBySide(benchmark::State& state, const std::string& what, const std::string& goal,
                                   double timedRatio, double bound, Counting counting = Counting::Instructions,
                                   std::string failure = {}) {
    state.counters["timed_ratio"] = timedRatio;
    if (ShortBenchmarkRun() && failure.empty()) return;
    std::string error = std::move(failure);
    const std::vector<double> sides =
        error.empty() ? CountedInstructions(what, std::vector<long>{0, 1}, error, counting) : std::vector<double>{0, 0};
    ReportCountedRatio(state, what, goal, timedRatio, sides[0], sides[1], error, bound, counting);
}

// Registers the benchmark that measures a counted case under the case's
// `what`, the name its counting runs select it by.
inline void RegisterCountedCase(const char* what, void (*measure)(benchmark::State&)) {
    benchmark::RegisterBenchmark(what, measure)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Measures each case as one benchmark of its own, in the order given.
inline void RunDoublingCases(const std::vector<const DoublingCase*>& cases) {
    for (const DoublingCase* c : cases)
        benchmark::RegisterBenchmark(c->what.c_str(), [c](benchmark::State& state) { MeasureDoubling(state, *c); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();
}
