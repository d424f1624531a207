// The main function of the benchmarks: Google Benchmark's usual run in
// folders of its own, with the program ended before main returns. With SERVIORA_BENCH_SHORT set (the
// test that checks each benchmark ends cleanly sets it) every benchmark runs
// one short iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "private_folders.h"
#include "platform/rtl/finalization.h"

inline bool ShortBenchmarkRun() { return std::getenv("SERVIORA_BENCH_SHORT") != nullptr; }

// The iteration count a benchmark registers: one in a short run.
inline benchmark::IterationCount BenchIterations(benchmark::IterationCount n) { return ShortBenchmarkRun() ? 1 : n; }

// The run, in folders of its own the caller made.
inline int RunBenchmarksInPrivateFolders(int argc, char** argv) {
    const ProgramEnd end;
    std::vector<char*> arguments(argv, argv + argc);
    char shortTime[] = "--benchmark_min_time=0.000001";
    if (ShortBenchmarkRun()) arguments.push_back(shortTime);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline int RunBenchmarks(int argc, char** argv) {
    const PrivateFolders folders;
    return RunBenchmarksInPrivateFolders(argc, argv);
}
