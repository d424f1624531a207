// Saving a spreadsheet: 100,000 rows of 20 columns of numbers and short
// texts, two sheets of 50,000 rows, written as BIFF8 by our writer, side by
// side with LibreOffice converting the same two halves from CSV to xls in
// one headless run (goal: ours at least 10 times faster). The two take
// turns, each side's best CPU time counted (LibreOffice's with the
// processes it starts), as side by side gauges do. Reports both times,
// their ratio and the writer's peak memory (the process's peak resident
// size while it saves).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "bench_main.h"
#include "goals.h"
#include "peer_seconds.h"
#include "side_by_side.h"
#include "platform/rtl/sysutils.h"
#include "report/ui/qm_buzwriters.h"

namespace {

constexpr int kRowsPerSheet = 50000, kColumns = 20;

std::string TempFolder() {
    char pattern[] = "/tmp/workbook-bench-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
}

AnsiString Text(int row, int column) { return "r" + IntToStr(row) + "c" + IntToStr(column); }

void Fill(TbuzXLSWorkbook& book) {
    for (int s = 0; s < 2; ++s) {
        TbuzXLSWorksheet* sheet = book.AddSheet();
        for (int row = 0; row < kRowsPerSheet; ++row)
            for (int column = 0; column < kColumns; ++column) {
                TbuzXLSRange* range = sheet->GetRange(column, row, column, row);
                if (column % 2) range->SetValue(Text(row, column));
                else range->SetValue(double(row) * 0.5 + column);
            }
    }
}

void WriteCsv(const std::string& file, int sheet) {
    std::ofstream out(file);
    for (int row = 0; row < kRowsPerSheet; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (column) out << ',';
            if (column % 2) out << Text(row, column);
            else out << double(row) * 0.5 + column;
        }
        out << '\n';
    }
    (void)sheet;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void SaveBesideLibreOffice(benchmark::State& state) {
    const std::string folder = TempFolder();
    TbuzXLSWorkbook book;
    Fill(book);
    WriteCsv(folder + "half1.csv", 0);
    WriteCsv(folder + "half2.csv", 1);
    const bool haveLibreOffice = std::system("command -v soffice >/dev/null 2>&1") == 0;
    if (!haveLibreOffice) std::puts("workbook_bench: LibreOffice (libreoffice-calc-nogui) is missing; timing our writer alone");
    const long before = PeakKilobytes();
    BestOfTurns best;  // in seconds
    for (auto _ : state) {
        const double start = ThreadMicroseconds();
        TbuzExcelWriter().Save(&book, folder + "book.xls");
        const double ours = (ThreadMicroseconds() - start) / 1e6;
        double theirs = std::numeric_limits<double>::infinity();
        if (haveLibreOffice) {
            for (const char* converted : {"half1.xls", "half2.xls"}) std::remove((folder + converted).c_str());
            theirs = PeerCpuSeconds("cd " + folder + " && HOME=" + folder +
                                    " soffice --headless --convert-to xls half1.csv half2.csv >/dev/null 2>&1");
            if (!std::ifstream(folder + "half1.xls") || !std::ifstream(folder + "half2.xls"))
                state.SkipWithError("LibreOffice failed");
        }
        best.Add(ours, theirs);
        state.SetIterationTime(ours);
    }
    state.counters["writer_s"] = best.ours;
    state.counters["writer_peak_MB"] = double(PeakKilobytes()) / 1024;
    state.counters["writer_peak_growth_MB"] = double(PeakKilobytes() - before) / 1024;
    if (haveLibreOffice) {
        state.counters["libreoffice_s"] = best.theirs;
        state.counters["times_faster"] = 1 / best.Ratio();
        ReportGoal("saving: times faster than LibreOffice", 1 / best.Ratio(), Bound::AtLeast, 10);
    }
    std::system(("rm -rf " + folder).c_str());
}
BENCHMARK(SaveBesideLibreOffice)->Iterations(BenchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
