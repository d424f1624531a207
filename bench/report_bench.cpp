// Building the benchmark report (orders_report.h) into 1,000 prepared
// pages; beside it a plain loop that reads the same 400,000
// fields through the same dataset and formats them with the same display
// formats into a memory stream (goal: the build within 7 times the loop,
// counted in instructions, each side in a run of its own, after one run of
// both that sets up what the program sets up once), and the resident memory
// after the build under 150 MB.
#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

#include "bench/doubling.h"
#include "bench/goals.h"
#include "bench/orders_report.h"
#include "bench/side_by_side.h"
#include "gui_bench_main.h"
#include "platform/rtl/streams.h"
#include "report/core/qm_displayformat.h"
#include "report/core/qm_endpages.h"

namespace {

using namespace orders_report;
using namespace service_orders;

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The plain loop: every field read and formatted into a stream.
std::size_t FormatEveryField(OrdersReport& orders) {
    TMemoryStream out;
    std::vector<TField*> fields;
    std::vector<std::pair<TQmDisplayFormat, AnsiString>> formats;
    for (const Column& column : kColumns) {
        fields.push_back(orders.query->FieldByName(column.field));
        AnsiString text = column.format;
        TQmDisplayFormat format;
        ParseDisplayFormat(text, format);
        formats.push_back({format, text});
    }
    for (orders.query->First(); !orders.query->Eof(); orders.query->Next())
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const AnsiString text = FormatValue(fields[i]->Value(), formats[i].first, formats[i].second);
            out.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
        }
    return static_cast<std::size_t>(out.Size());
}

// The benchmark's own name, by which a run of it counts one side.
constexpr char kBuildGauge[] = "BM_BuildAgainstPlainLoop";

void BM_BuildAgainstPlainLoop(benchmark::State& state) {
    OrdersReport orders;
    int pages = 0;
    const auto build = [&] {
        if (!orders.report->BuildPreparedPages()) state.SkipWithError(orders.report->ErrorText.c_str());
        pages = orders.report->EndPages()->GetCount();
    };
    const auto loop = [&] { benchmark::DoNotOptimize(FormatEveryField(orders)); };
    if (CountedSideRun(state, kBuildGauge, build, loop)) return;
    const double timed = TimeSideBySide(state, build, loop);
    state.counters["pages"] = pages;
    state.counters["resident_MB"] = ResidentBytes() / 1e6;
    ReportGoal("resident MB after the build", ResidentBytes() / 1e6, Bound::AtMost, 150);
    JudgeCountedSideBySide(state, kBuildGauge, "building 1,000 pages / the plain field loop", timed, 7);
}
BENCHMARK(BM_BuildAgainstPlainLoop)->UseManualTime()->Iterations(BenchIterations(5))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
