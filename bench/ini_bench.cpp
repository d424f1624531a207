// Ini files of many sections: listing the sections costs in proportion to
// them (each name is compared once, not with every name before it).
// Counted in instructions every doubling costs twice the size before
// (callgrind). In time, the first listing of a size gets its memory from
// the kernel page by page, and past some 25,000 sections the set of names
// seen outgrows the processor's caches, so each name then also waits for
// memory, the more the busier the machine. So the allocator keeps what it
// maps, the listing runs once at the largest size first, and the sizes
// stay where the set fits the caches: a quadratic listing still shows
// four times the cost per doubling there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "doubling.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"

namespace {

std::string IniPath() { return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/sections.ini"; }

void ReadSectionsOfManySections(benchmark::State& state) {
    std::map<long, std::unique_ptr<TMemIniFile>> files;
    TMemIniFile* ini = nullptr;
    DoublingCase c;
    c.what = "ini ReadSections";
    c.sizes = {3125, 6250, 12500, 25000};
    c.repeats = 15;
    // Each size's file is read once: listing leaves it as it was.
    c.prepare = [&](long n) {
        std::unique_ptr<TMemIniFile>& file = files[n];
        if (!file) {
            std::ofstream out(IniPath(), std::ios::binary | std::ios::trunc);
            for (long i = 0; i < n; ++i) out << "[Section" << i << "]\r\nKey=" << i << "\r\n";
            out.close();
            file = std::make_unique<TMemIniFile>(IniPath());
        }
        ini = file.get();
    };
    c.run = [&](long n) {
        TStringList sections;
        ini->ReadSections(&sections);
        if (sections.Count() != int(n)) state.SkipWithError("a section was lost");
    };
    c.steadyHeap = true;
    MeasureDoubling(state, c);
}
BENCHMARK(ReadSectionsOfManySections)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
