// Long lines of text: cut with an ellipsis into a narrow cell, and scrolled
// sideways through a narrow window. Both cost in proportion to the line
// (the ellipsis is found by halving, not one character at a time), and the
// text-mask cache holds what can be seen of a line, not the line, so its
// memory stays within its budget however long the lines.
#include <benchmark/benchmark.h>

#include <string>

#include "doubling.h"
#include "gui_bench_main.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/userdraw.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

// n characters, hanzi and ASCII mixed, in the program's code page.
std::string LongLine(long n) {
    std::string line;
    for (long i = 0; i < n; ++i) line += i % 3 == 2 ? std::string("a") : std::string("\xCA\xD6");  // 手
    return line;
}

void EndEllipsisOfALongLine(benchmark::State& state) {
    MemoryDC surface(200, 40);
    std::string line;
    DoublingCase c;
    c.what = "DT_END_ELLIPSIS";
    c.sizes = {4000, 8000, 16000, 32000};
    c.prepare = [&](long n) { line = LongLine(n); };
    c.run = [&](long) {
        RECT cell{0, 0, 100, 20};
        DrawText(HDC(surface), line.c_str(), int(line.size()), &cell, DT_SINGLELINE | DT_END_ELLIPSIS);
    };
    MeasureDoubling(state, c);
}
BENCHMARK(EndEllipsisOfALongLine)->Iterations(1)->Unit(benchmark::kMillisecond);

// A line drawn at `drawings` offsets one pixel apart, as a sideways scroll
// repaints it: the time grows with the line (it is laid out whole each
// time) and the resident memory stays within the cache's budget.
void ScrollingALongLineSideways(benchmark::State& state) {
    constexpr int drawings = 2000;
    constexpr double budgetMegabytes = 8;
    MemoryDC surface(200, 40);
    std::string line;
    double worstGrowth = 0;
    DoublingCase c;
    c.what = "long line scrolled sideways";
    c.sizes = {1250, 2500, 5000, 10000, 20000};
    c.repeats = 1;
    // Drawn once first, so the fonts' own caches are filled before the
    // memory is watched.
    c.prepare = [&](long n) {
        line = LongLine(n);
        TextOut(HDC(surface), 0, 10, line.c_str(), int(line.size()));
    };
    c.run = [&](long) {
        const double before = ResidentBytes();
        for (int x = 0; x < drawings; ++x) TextOut(HDC(surface), -x, 10, line.c_str(), int(line.size()));
        worstGrowth = std::max(worstGrowth, (ResidentBytes() - before) / 1e6);
    };
    MeasureDoubling(state, c);
    state.counters["resident_growth_MB"] = worstGrowth;
    if (!ShortBenchmarkRun())
        ReportGoal("long line scrolled sideways, resident growth MB", worstGrowth, Bound::AtMost, 2 * budgetMegabytes);
}
BENCHMARK(ScrollingALongLineSideways)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
