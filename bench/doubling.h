// Cost that must grow in proportion to the input, shown by doubling it: a
// case runs at n, 2n, 4n ... in one run, each size timed on the thread's
// CPU clock (the mean of its faster runs over a few rounds, see
// TypicalSeconds, so a busy machine does not count), and
// the goal line "goal <what> doubling: <worst ratio> (at most 2.30)" says
// whether every doubling cost at most 2.3 times the size before it.
// A case that also watches memory reads ResidentBytes around its own run.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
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

inline double MeasureDoubling(benchmark::State& state, const DoublingCase& c) {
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
    // size's runs in one round leaves them in the other.
    const int rounds = quick ? 1 : kDoublingRounds;
    const int runsPerRound = quick ? 1 : c.repeats;
    const int attempts = quick ? 1 : kDoublingAttempts;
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
    state.counters["worst_doubling"] = worst;
    if (!quick) ReportGoal(c.what + " doubling", worst, Bound::AtMost, kDoublingBound);
    return worst;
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
