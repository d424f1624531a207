// A frame of an animated GIF, as the grid's picture container shows it,
// costs what the frame holds, not the whole picture the file's header
// declares: a 100 x 100 frame on a 16,384 x 1,024 screen against the same
// frame on a screen of its own size, taking turns, best of five each on the
// thread's clock (goal: within 2 times; decoding the whole screen to cut the frame
// out cost some thousand times, from 58 bytes of file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "goals.h"
#include "gui_bench_main.h"
#include "side_by_side.h"
#include "platform/rtl/streams.h"
#include "stringgrid/html/PictureContainer.h"
#include "stringgrid/html/gif_builder.h"  // tests/stringgrid/html

namespace {

// Loads the picture; false when the frame was not decoded at its size.
bool LoadsAtFrameSize(const std::string& gif) {
    THTMLPicture picture;
    TStringStream stream(gif);
    picture.LoadFromStream(&stream);
    return picture.Width() == 100;
}

void FrameOnAHugeScreen(benchmark::State& state) {
    const std::string own = GifBuilder(110, 110).Frame(10, 10, 100, 100, 1).Done();
    const std::string huge = GifBuilder(16384, 1024).Frame(10, 10, 100, 100, 1).Done();
    const int runs = ShortBenchmarkRun() ? 1 : 5;
    double ratio = 0;
    for (auto _ : state) {
        bool atFrameSize = true;
        const BestOfTurns best = TakeTurns(
            runs, [&] { atFrameSize = LoadsAtFrameSize(huge) && atFrameSize; },
            [&] { atFrameSize = LoadsAtFrameSize(own) && atFrameSize; });
        if (!atFrameSize) state.SkipWithError("the frame was not decoded at its size");
        ratio = best.ours / std::max(best.theirs, 1.0);
        state.counters["own_us"] = best.theirs;
        state.counters["huge_us"] = best.ours;
    }
    ReportGoal("gif frame on a 16384 x 1024 screen / on its own", ratio, Bound::AtMost, 2);
}
BENCHMARK(FrameOnAHugeScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
