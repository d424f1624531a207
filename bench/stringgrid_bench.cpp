// The string grid's repaint at its last screen against the same repaint at
// its first, side by side in one run: a 1,000,000-row, 10-column grid in a
// 1280x800 window should cost the same wherever it is scrolled, since only
// the cells in view are visited (goal: last within 1.2 times first).
// And sorting a 100,000-row grid on a column of distinct texts against
// std::sort of the same strings (goal: within 1.5 times, counted in
// instructions; the timed ratio is printed beside).
// And loading a 1,000,000-row, 10-column CSV file beside Python's csv
// module reading the same file into its lists (goal: ratio at most 1),
// with the memory a loaded cell takes. And merging the runs of equal texts
// of a column on a shown grid of 25,000 to 200,000 rows (goal: at most 2.3
// times a doubling).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "doubling.h"
#include "goals.h"
#include "gui_bench_main.h"
#include "peer_seconds.h"
#include "side_by_side.h"
#include "platform/ui/forms.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/testseams.h"
#include "stringgrid/BavGrid.h"
#include "platform/rtl/programlong.h"
#include "stringgrid/BavObj.h"

namespace {

constexpr int kRows = 1000000, kSortRows = 100000, kCols = 10, kWidth = 1280, kHeight = 800;

struct GridOnForm {
    GridOnForm() {
        if (!Application) Application = TApplication::Create(nullptr);
        form = TForm::Create(Application, 0);
        form->SetBounds(0, 0, kWidth, kHeight);
        grid = new TBavStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, kWidth, kHeight);
        grid->SetColCount(kCols);
        grid->SetRowCount(kRows);
        grid->Bands()->SetActive(true);
        form->Show();
        ProcessMessages();
        // The texts of both screens measured; the rows between stay empty.
        const int screen = grid->VisibleRowCount() + 2;
        for (int r = 0; r < screen; ++r)
            for (int c = 0; c < kCols; ++c) {
                char text[24];
                std::snprintf(text, sizeof text, "%07d,%02d", r, c);
                grid->SetCells(c, r, text);
                grid->SetCells(c, kRows - 1 - r, text);
            }
    }
    TForm* form = nullptr;
    TBavStringGrid* grid = nullptr;
};

GridOnForm& Grid() {
    // Never freed: its controls must not outlive the program's end.
    static ProgramLong<GridOnForm> grid;
    return *grid;
}

void Repaint(TBavStringGrid* grid, int topRow) {
    grid->SetTopRow(topRow);
    ProcessMessages();
    grid->Invalidate();
    ProcessMessages();
}

void RepaintLastAgainstFirst(benchmark::State& state) {
    TBavStringGrid* grid = Grid().grid;
    const int first = grid->FixedRows(), last = grid->RowCount() - grid->VisibleRowCount();
    BestOfTurns best;
    for (auto _ : state) {
        grid->SetTopRow(last);
        ProcessMessages();
        double start = ThreadMicroseconds();
        Repaint(grid, last);
        const double lastTime = ThreadMicroseconds() - start;
        grid->SetTopRow(first);
        ProcessMessages();
        start = ThreadMicroseconds();
        Repaint(grid, first);
        const double firstTime = ThreadMicroseconds() - start;
        best.Add(lastTime, firstTime);
        state.SetIterationTime((lastTime + firstTime) / 1e6);
    }
    state.counters["last_us"] = best.ours;
    state.counters["first_us"] = best.theirs;
    state.counters["ratio"] = best.Ratio();
    ReportGoal("repaint at the last screen / at the first", best.Ratio(), Bound::AtMost, 1.2);
}
BENCHMARK(RepaintLastAgainstFirst)->UseManualTime()->Iterations(BenchIterations(40))->Unit(benchmark::kMillisecond);

// The keys in a shuffled order, the same each run.
std::vector<std::string> ShuffledKeys() {
    std::vector<std::string> keys;
    keys.reserve(kSortRows);
    for (int r = 0; r < kSortRows; ++r) {
        char text[24];
        std::snprintf(text, sizeof text, "K%07d", r);
        keys.emplace_back(text);
    }
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    return keys;
}

// The benchmark's own name, by which a run of it counts one side.
constexpr char kSortGauge[] = "SortAgainstStdSort";

void SortAgainstStdSort(benchmark::State& state) {
    TForm* form = TForm::Create(Application ? Application : (Application = TApplication::Create(nullptr)), 0);
    auto* grid = new TBavStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, kWidth, kHeight);
    grid->SetColCount(kCols);
    grid->SetRowCount(kSortRows + 1);
    grid->SortSettings()->SetAutoFormat(false);
    grid->SortSettings()->SetColumn(2);
    const std::vector<std::string> keys = ShuffledKeys();
    std::vector<std::string> copy;
    const auto ours = [&] { grid->QSort(); };
    const auto theirs = [&] { std::sort(copy.begin(), copy.end()); };
    const auto prepare = [&] {
        for (int r = 0; r < kSortRows; ++r) grid->SetCells(2, r + 1, keys[std::size_t(r)]);
        copy = keys;
    };
    if (CountedSideRun(state, kSortGauge, ours, theirs, prepare)) {
        delete form;
        return;
    }
    const double timed = TimeSideBySide(state, ours, theirs, prepare);
    delete form;
    JudgeCountedSideBySide(state, kSortGauge, "sort / std::sort", timed, 1.5);
}
// Each side's best of many turns: a sort of 100,000 rows takes tens of
// milliseconds, and on a shared machine a few turns may all meet a busy
// stretch on one side only.
BENCHMARK(SortAgainstStdSort)->UseManualTime()->Iterations(BenchIterations(30))->Unit(benchmark::kMillisecond);

// A GB18030 file of kRows lines of kCols fields: numbers, Chinese text,
// and every seventh field quoted with the delimiter inside; in the run's
// own runtime folder, which goes with the run.
std::string CsvFile() {
    static const std::string path = [] {
        const std::string file = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/stringgrid_bench.csv";
        std::ofstream out(file, std::ios::binary);
        const std::string chinese = Utf8ToAnsi("维修客户");
        std::string line;
        for (int r = 0; r < kRows; ++r) {
            line.clear();
            for (int c = 0; c < kCols; ++c) {
                if (c) line += ',';
                const int n = r * kCols + c;
                if (n % 7 == 0)
                    line += "\"a," + std::to_string(n) + "\"";
                else if (n % 3 == 0)
                    line += chinese + std::to_string(r);
                else
                    line += std::to_string(n);
            }
            line += "\r\n";
            out << line;
        }
        return file;
    }();
    return path;
}

double WallSeconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Python reads the file into its lists and reports its own time, so its
// start-up is not counted.
double PythonSeconds(const std::string& file) {
    const std::string command =
        "python3 -c \"import csv, time, sys; t = time.perf_counter(); "
        "rows = list(csv.reader(open(sys.argv[1], encoding='gb18030', newline=''))); "
        "print(time.perf_counter() - t)\" " + file;
    return PeerSelfReportedSeconds(command);
}

void LoadCsvBesidePython(benchmark::State& state) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) return state.SkipWithError("python3 missing");
    const std::string file = CsvFile();
    const double bytesPerCell = double(std::filesystem::file_size(file)) / (double(kRows) * kCols);
    BestOfTurns best;
    bool first = true;
    double bytesPerLoadedCell = 0;
    for (auto _ : state) {
        auto* grid = new TBavStringGrid(Application);
        const long before = ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        grid->LoadCSVFile(file);
        const double ours = WallSeconds(start);
        // Measured on the first load only: later loads reuse the memory the
        // earlier grid gave back.
        if (first) bytesPerLoadedCell = double(ResidentBytes() - before) / (double(kRows) * kCols);
        first = false;
        delete grid;
        const double python = PythonSeconds(file);
        best.Add(ours, python);
        state.SetIterationTime(ours + python);
    }
    state.counters["platform_s"] = best.ours;
    state.counters["python_s"] = best.theirs;
    state.counters["ratio"] = best.Ratio();
    ReportGoal("loading the CSV file / Python", best.Ratio(), Bound::AtMost, 1);
    state.counters["bytes_per_cell"] = bytesPerLoadedCell;
    state.counters["file_bytes_per_cell"] = bytesPerCell;
}
BENCHMARK(LoadCsvBesidePython)->UseManualTime()->Iterations(BenchIterations(3))->Unit(benchmark::kSecond);

// Mapping every display row to its real row (as a per-row loop over a
// persistent disjunct selection does) with 5,000 of 10,000 rows hidden:
// the mapping searches the kept, ordered store (goal: an iteration of the
// 5,000 rows under 5 ms, under 1 microsecond a row).
void MapRowsWithHiddenRows(benchmark::State& state) {
    if (!Application) Application = TApplication::Create(nullptr);
    TForm* form = TForm::Create(Application, 0);
    auto* grid = new TBavStringGrid(form);
    grid->SetRowCount(10000);
    for (int row = 1; row < 10000; row += 2) static_cast<TGridItem*>(grid->HiddenRowStore()->Add())->SetIdx(row);
    for (auto _ : state) {
        long sum = 0;
        for (int row = 0; row < 5000; ++row) sum += grid->RealRowIndex(row) + grid->DisplayRowIndex(row);
        benchmark::DoNotOptimize(sum);
    }
    delete form;
}
BENCHMARK(MapRowsWithHiddenRows)->Unit(benchmark::kMillisecond);

// Runs of ten equal texts in column 1 of a shown grid merged, the rows
// far below the screen as well: a merge invalidates only what shows.
void MergeColumnRunsDoubling(benchmark::State& state) {
    if (!Application) Application = TApplication::Create(nullptr);
    TForm* form = nullptr;
    TBavStringGrid* grid = nullptr;
    DoublingCase runs;
    runs.what = "merging the runs of equal texts of a shown column, 25,000 to 200,000 rows";
    runs.sizes = {25000, 50000, 100000, 200000};
    runs.prepare = [&](long rows) {
        delete form;
        form = TForm::Create(Application, 0);
        form->SetBounds(0, 0, kWidth, kHeight);
        grid = new TBavStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, kWidth, kHeight);
        grid->SetColCount(3);
        grid->SetRowCount(int(rows) + 1);
        for (int r = 1; r <= int(rows); ++r) grid->SetCells(1, r, std::to_string(r / 10));
        form->Show();
        ProcessMessages();
    };
    runs.run = [&](long) { grid->MergeColumnCells(1, true); };
    // Every merged cell takes a properties object of its own.
    runs.steadyHeap = true;
    MeasureDoubling(state, runs);
    if (grid && !grid->IsMergedVertically(1, 10)) state.SkipWithError("the column was not merged");
    delete form;
}
BENCHMARK(MergeColumnRunsDoubling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
