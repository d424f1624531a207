// A metafile picture that widens a path of n lines crossing each other and
// fills it: every doubling of the lines at most 2.3 times the cost before
// (a thousand lines cost 16 seconds when the widened lines were merged into
// one outline, whose cost grew as their crossings).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "doubling.h"
#include "platform/gdi/graphicsplatform.h"
#include "platform/gdi/metafileplayback.h"
#include "platform/rtl/finalization.h"
#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/platform/gdi/metafile_fixture.h"

namespace {

constexpr int kSide = 200;

// n lines from edge to edge of the picture, each crossing most others,
// recorded as one path, widened by a 5-unit pen, then filled.
std::string CrossingLines(long n) {
    EmfWriter e;
    e.Add(95, {1, 0, 0, 0, 0, PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 5, BS_SOLID, 0x0000FF, 0, 0}).Add(37, {1});
    e.Add(39, {2, BS_SOLID, 0x0000FF, 0}).Add(37, {2});
    e.Add(59, {});
    for (long i = 0; i < n; ++i) e.Add(27, {(i * 37) % kSide, 0}).Add(54, {(i * 53) % kSide, kSide});
    e.Add(60, {}).Add(66, {}).Add(62, {0, 0, kSide, kSide});
    return e.File(RECT{0, 0, kSide * 27000 / 1024, kSide * 20300 / 768}, 3);
}

}  // namespace

int main(int argc, char** argv) {
    const PrivateFolders folders;
    const ProgramEnd end;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartGraphicsPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::string bytes;
    DoublingCase c;
    c.what = "filling a widened path of crossing lines";
    c.sizes = {500, 1000, 2000, 4000};
    c.prepare = [&](long n) { bytes = CrossingLines(n); };
    c.run = [&](long) {
        MemoryDC dc(kSide, kSide);
        PlayEnhancedMetafileRecords(dc, bytes, RECT{0, 0, kSide, kSide});
    };
    // Widening thousands of lines grows the heap, which the allocator trims
    // back once they are freed; timed, even with the heap kept, the cost of
    // those pages moves with what else the machine's caches hold (2.67 a
    // doubling under load): counted in instructions every doubling is 1.9
    // to 2.0.
    c.steadyHeap = true;
    c.checkedInShortRun = true;
    c.counted = true;
    RunDoublingCases({&c});
    benchmark::Shutdown();
    return 0;
}
