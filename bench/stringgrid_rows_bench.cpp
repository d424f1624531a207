// Row work of the string grid that must stay linear, doubled from 25,000 to
// 200,000 rows (bench/doubling.h): every tenth row marked and the marked
// rows removed at once (goal besides: 200,000 rows under a second); a
// twentieth of the rows hidden in one range and put back; and the text
// stream of a grid that declares many cells but holds two.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "doubling.h"
#include "gui_bench_main.h"
#include "platform/rtl/streams.h"
#include "platform/ui/forms.h"
#include "stringgrid/BavGrid.h"

namespace {

const std::vector<long> kRows = {25000, 50000, 100000, 200000};

struct GridOnForm {
    GridOnForm() {
        if (!Application) Application = TApplication::Create(nullptr);
        form = TForm::Create(Application, 0);
        grid = new TBavStringGrid(form);
        grid->SetParent(form);
        grid->SetColCount(4);
        grid->MouseActions()->SetDisjunctRowSelect(true);
    }
    ~GridOnForm() { delete form; }
    void Fill(long rows) {
        grid->SetRowCount(int(rows));
        for (int r = 1; r < int(rows); ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, std::to_string(r * 4 + c));
    }
    TForm* form = nullptr;
    TBavStringGrid* grid = nullptr;
};

void RemoveEveryTenthMarkedRow(benchmark::State& state) {
    std::unique_ptr<GridOnForm> on;
    double largest = 0;
    MeasureDoubling(state, DoublingCase{.what = "removing every tenth row marked",
                                        .sizes = kRows,
                                        .prepare =
                                            [&](long rows) {
                                                on = std::make_unique<GridOnForm>();
                                                on->Fill(rows);
                                                for (int r = 1; r < int(rows); r += 10) on->grid->SetRowSelect(r, true);
                                            },
                                        .run =
                                            [&](long rows) {
                                                const double start = ThreadMicroseconds();
                                                on->grid->RemoveSelectedRows();
                                                if (rows == kRows.back()) largest = (ThreadMicroseconds() - start) / 1e6;
                                            },
                                        .steadyHeap = true});
    on.reset();
    if (!ShortBenchmarkRun()) ReportGoal("removing every tenth of 200,000 marked rows, seconds", largest, Bound::AtMost, 1.0);
}
BENCHMARK(RemoveEveryTenthMarkedRow)->Iterations(1)->Unit(benchmark::kMillisecond);

void HideAndUnHideATwentieth(benchmark::State& state) {
    std::unique_ptr<GridOnForm> on;
    MeasureDoubling(state, DoublingCase{.what = "hiding a twentieth of the rows and putting them back",
                                        .sizes = kRows,
                                        .prepare =
                                            [&](long rows) {
                                                on = std::make_unique<GridOnForm>();
                                                on->Fill(rows);
                                            },
                                        .run =
                                            [&](long rows) {
                                                const int first = int(rows / 3), last = first + int(rows / 20);
                                                on->grid->HideRows(first, last);
                                                on->grid->UnHideRows(first, last);
                                            }});
    on.reset();
}
BENCHMARK(HideAndUnHideATwentieth)->Iterations(1)->Unit(benchmark::kMillisecond);

// The grid grows with n on both sides; what it holds stays two cells.
void SaveASparseGrid(benchmark::State& state) {
    std::unique_ptr<GridOnForm> on;
    MeasureDoubling(state, DoublingCase{.what = "saving a sparse grid's text stream",
                                        .sizes = {1000, 2000, 4000, 8000},
                                        .prepare =
                                            [&](long side) {
                                                on = std::make_unique<GridOnForm>();
                                                on->grid->SetColCount(int(side));
                                                on->grid->SetRowCount(int(side));
                                                on->grid->SetCells(1, 1, "a");
                                                on->grid->SetCells(int(side) - 1, int(side) - 1, "z");
                                            },
                                        .run =
                                            [&](long) {
                                                TMemoryStream stream;
                                                on->grid->SaveCellsToStream(&stream);
                                            }});
    on.reset();
}
BENCHMARK(SaveASparseGrid)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
