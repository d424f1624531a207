// Ini files of many sections: listing the sections costs in proportion to
// them (each name is compared once, not with every name before it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "doubling.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"

namespace {

std::string IniPath() { return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/sections.ini"; }

void ReadSectionsOfManySections(benchmark::State& state) {
    std::unique_ptr<TMemIniFile> ini;
    DoublingCase c;
    c.what = "ini ReadSections";
    c.sizes = {25000, 50000, 100000, 200000};
    c.repeats = 5;
    c.prepare = [&](long n) {
        std::ofstream out(IniPath(), std::ios::binary | std::ios::trunc);
        for (long i = 0; i < n; ++i) out << "[Section" << i << "]\r\nKey=" << i << "\r\n";
        out.close();
        ini = std::make_unique<TMemIniFile>(IniPath());
    };
    c.run = [&](long n) {
        TStringList sections;
        ini->ReadSections(&sections);
        if (sections.Count() != int(n)) state.SkipWithError("a section was lost");
    };
    MeasureDoubling(state, c);
}
BENCHMARK(ReadSectionsOfManySections)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
