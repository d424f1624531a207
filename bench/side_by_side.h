// Timing the platform against its reference side by side in one run: the
// two take turns run by run on the thread's CPU clock, so a stretch in
// which the machine is busy with other work falls on both alike, and each
// side's figure is its best run, which such a stretch can only lengthen.
// The counters give each one's best in microseconds and the ratio of the
// bests, which the run answers too (not a number when nothing ran).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

// The typical time of a piece of work from the times of its runs: the mean
// of the faster three quarters. The processors of this kind of machine are
// shared, and a run goes at full speed only in the stretches (tens of milliseconds) when
// no other guest holds the core: mostly a third slower. The best run is
// then a matter of luck that favours short runs, which fit into one such
// stretch, over long ones, which never do (8,000 import rows at full speed
// and 64,000 never, a doubling of 2.8 for a linear cost). Where the pieces
// compared take turns over the same seconds, each one's mean holds the same
// share of slow stretches; leaving out the slowest quarter leaves out what
// only one run met (a page fault, a timer, cold caches).
inline double TypicalSeconds(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    const std::size_t kept = std::max<std::size_t>(1, runs.size() - runs.size() / 4);
    double sum = 0;
    for (std::size_t i = 0; i < kept; ++i) sum += runs[i];
    return sum / double(kept);
}

inline double ThreadMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Each side's best run of work timed in turns, and their ratio.
struct BestOfTurns {
    double ours = std::numeric_limits<double>::infinity();
    double theirs = std::numeric_limits<double>::infinity();
    void Add(double oursRun, double theirsRun) {
        ours = std::min(ours, oursRun);
        theirs = std::min(theirs, theirsRun);
    }
    bool Empty() const { return std::isinf(ours) || std::isinf(theirs); }
    double Ratio() const { return Empty() ? std::nan("") : ours / theirs; }
};

// Runs `ours` and `theirs` in turns, `runs` times each, and keeps each
// one's best in microseconds on the thread's CPU clock.
template <class Ours, class Theirs>
BestOfTurns TakeTurns(int runs, Ours ours, Theirs theirs) {
    BestOfTurns best;
    for (int i = 0; i < runs; ++i) {
        const double start = ThreadMicroseconds();
        ours();
        const double middle = ThreadMicroseconds();
        theirs();
        best.Add(middle - start, ThreadMicroseconds() - middle);
    }
    return best;
}

// Runs the benchmark's loop (register it with UseManualTime) over both;
// `prepare` runs untimed before each pair (putting back what the last one
// changed).
template <class Platform, class Reference, class Prepare = void (*)()>
double TimeSideBySide(benchmark::State& state, Platform platform, Reference reference, Prepare prepare = [] {}) {
    BestOfTurns best;
    for (auto _ : state) {
        prepare();
        const double start = ThreadMicroseconds();
        platform();
        const double middle = ThreadMicroseconds();
        reference();
        const double end = ThreadMicroseconds();
        best.Add(middle - start, end - middle);
        state.SetIterationTime((end - start) / 1e6);
    }
    if (best.Empty()) return std::nan("");
    state.counters["platform_us"] = best.ours;
    state.counters["reference_us"] = best.theirs;
    state.counters["ratio"] = best.Ratio();
    return best.Ratio();
}
