// Timing the platform against its reference side by side in one run: each
// iteration times both on the thread's CPU clock, one right after the
// other, so a machine busy with other work slows both alike. The counters
// give each one's median in microseconds and the ratio of the medians,
// which the run answers too (not a number when nothing ran).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

// Runs the benchmark's loop (register it with UseManualTime) over both;
// `prepare` runs untimed before each pair (putting back what the last one
// changed).
template <class Platform, class Reference, class Prepare = void (*)()>
double TimeSideBySide(benchmark::State& state, Platform platform, Reference reference, Prepare prepare = [] {}) {
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        prepare();
        const double start = ThreadMicroseconds();
        platform();
        const double middle = ThreadMicroseconds();
        reference();
        const double end = ThreadMicroseconds();
        ours.push_back(middle - start);
        theirs.push_back(end - middle);
        state.SetIterationTime((end - start) / 1e6);
    }
    if (ours.empty()) return std::nan("");
    state.counters["platform_us"] = Median(ours);
    state.counters["reference_us"] = Median(theirs);
    state.counters["ratio"] = Median(ours) / Median(theirs);
    return Median(ours) / Median(theirs);
}
