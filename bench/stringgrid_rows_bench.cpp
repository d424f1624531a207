// Row work of the string grid that must stay linear, doubled from 25,000 to
// 200,000 rows (bench/doubling.h): every row marked; every tenth row marked
// and the marked rows removed, grouping and ungrouping a column of one
// value per two rows (counted in instructions; goals besides: each under a
// second at 200,000 rows, 100,000 groups); the same and every road of rows
// through a grouped view (folds, filter, marked rows removed, rows put in
// and taken out, hidden rows, sorts in groups, a sub-group level) on a
// shown grid with summary rows, each under a second at that size (grouping
// and sub-grouping also within their instructions a row), their doublings
// counted in instructions from 6,250 to 50,000 rows; a twentieth of the
// rows hidden in one range and put back (counted); the text stream of a
// grid that declares many cells but holds two; a block of merged cells
// pasted in the cell format (counted); a CSV file whose every field
// stands on its first line, which the delimiter guess reads whole
// (counted, and checked in make test too); and a small filtered grid
// grouped and ungrouped 100 to 800 times (counted).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "doubling.h"
#include "gui_bench_main.h"
#include "platform/rtl/streams.h"
#include "platform/ui/forms.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavGrid.h"

namespace {

const std::vector<long> kRows = {25000, 50000, 100000, 200000};
// A shown grid of 200,000 rows takes long to build under callgrind, once
// for every road and size; how the count doubles hardly depends on the
// size, so the shown grouped view's roads are counted at an eighth of it.
const std::vector<long> kCountedRows = {6250, 12500, 25000, 50000};
// Runs at the largest size of kRows, of which the best is judged against
// the one-second goal when the doubling ran at smaller sizes.
constexpr int kGoalRuns = 3;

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
    // Column 1 holds one value for each two rows, in order.
    void FillPairs(long rows) {
        Fill(rows);
        for (int r = 1; r < int(rows); ++r) grid->SetCells(1, r, std::to_string(1000000 + r / 2));
    }
    // On the screen, a group's summary row after its rows.
    void ShowWithSummaries() {
        grid->SetBounds(0, 0, 800, 600);
        grid->Grouping()->SetSummary(true);
        form->Show();
        Application->ProcessMessages();
    }
    TForm* form = nullptr;
    TBavStringGrid* grid = nullptr;
};

// `work` on a filled grid, doubled over `sizes`, with a goal of a second at
// the largest size of kRows, judged on the best of its runs there (run
// kGoalRuns times more when `sizes` stop short of it): a busy stretch of
// the machine can only lengthen a run. A `counted` case's doubling is
// judged on its instructions (doubling.h), its benchmark named `what`.
void MeasureWithGoal(benchmark::State& state, const char* what, const char* goal,
                     const std::function<void(GridOnForm&, long)>& prepare,
                     const std::function<void(GridOnForm&, long)>& work, bool counted = false,
                     const std::vector<long>& sizes = kRows) {
    std::unique_ptr<GridOnForm> on;
    double largest = std::numeric_limits<double>::infinity();
    auto timedRun = [&](long rows) {
        const double start = ThreadMicroseconds();
        work(*on, rows);
        if (rows == kRows.back()) largest = std::min(largest, (ThreadMicroseconds() - start) / 1e6);
    };
    MeasureDoubling(state, DoublingCase{.what = what,
                                        .sizes = sizes,
                                        .prepare =
                                            [&](long rows) {
                                                on = std::make_unique<GridOnForm>();
                                                prepare(*on, rows);
                                            },
                                        .run = timedRun,
                                        .steadyHeap = true,
                                        .counted = counted});
    on.reset();
    if (ShortBenchmarkRun() || CountingOneCase()) return;
    for (int run = 0; run < kGoalRuns && sizes.back() != kRows.back(); ++run) {
        on = std::make_unique<GridOnForm>();
        prepare(*on, kRows.back());
        timedRun(kRows.back());
        on.reset();
    }
    ReportGoal(goal, largest, Bound::AtMost, 1.0);
}

void MarkEveryRow(benchmark::State& state) {
    MeasureWithGoal(
        state, "marking every row", "marking 200,000 rows, seconds", [](GridOnForm& on, long rows) { on.Fill(rows); },
        [](GridOnForm& on, long rows) {
            for (int r = 1; r < int(rows); ++r) on.grid->SetRowSelect(r, true);
        });
}
BENCHMARK(MarkEveryRow)->Iterations(1)->Unit(benchmark::kMillisecond);

// Counted: its time moves with the caches and the machine's load by more
// than a doubling's margin.
const char kRemoveEveryTenth[] = "marking every tenth row and removing the marked rows";

void RemoveEveryTenthMarkedRow(benchmark::State& state) {
    MeasureWithGoal(
        state, kRemoveEveryTenth, "marking and removing every tenth of 200,000 rows, seconds",
        [](GridOnForm& on, long rows) { on.Fill(rows); },
        [](GridOnForm& on, long rows) {
            for (int r = 1; r < int(rows); r += 10) on.grid->SetRowSelect(r, true);
            on.grid->RemoveSelectedRows();
        },
        true);
}

// Counted, as the removal of marked rows above.
const char kGroupManyValues[] = "grouping a column of one value per two rows";
const char kUnGroupManyValues[] = "ungrouping a column of one value per two rows";

void GroupManyValues(benchmark::State& state) {
    MeasureWithGoal(
        state, kGroupManyValues, "grouping 200,000 rows in 100,000 groups, seconds",
        [](GridOnForm& on, long rows) { on.FillPairs(rows); }, [](GridOnForm& on, long) { on.grid->Group(1); },
        true);
}

void UnGroupManyValues(benchmark::State& state) {
    MeasureWithGoal(
        state, kUnGroupManyValues, "ungrouping 200,000 rows in 100,000 groups, seconds",
        [](GridOnForm& on, long rows) {
            on.FillPairs(rows);
            on.grid->Group(1);
        },
        [](GridOnForm& on, long) { on.grid->UnGroup(); }, true);
}

// The roads of a grouped view on a shown grid with summary rows, column 1
// of one value per two rows grouped: 100,000 groups at 200,000 rows. Each
// doubles on counted instructions: a run of a few milliseconds at the
// smaller sizes moves with the caches and the machine's load by more than
// a doubling's margin. Its benchmark is named `what`.
struct GroupedViewRoad {
    const char* what;
    const char* goal;
    bool grouped;  // the grid is grouped before the timed work
    std::function<void(TBavStringGrid*, long)> work;
    // Besides its time, the most instructions a row its work may take at
    // 25,000 rows, counted (doubling.h) so that no load of the machine
    // moves the figure; 0 for a road without that bound.
    double instructionsPerRow = 0;
};

// A road's instructions a row at 25,000 rows, against its bound.
void JudgeInstructionsPerRow(benchmark::State& state, const GroupedViewRoad& road) {
    if (road.instructionsPerRow <= 0 || ShortBenchmarkRun() || CountingOneCase()) return;
    std::string error;
    const long rows = kRows.front();
    const double perRow = CountedInstructions(road.what, rows, error) / double(rows);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", road.what, error.c_str());
        state.SkipWithError(error.c_str());
    }
    state.counters["instructions_per_row"] = perRow;
    ReportGoal(std::string(road.what) + ", instructions a row at 25,000 rows", error.empty() ? perRow : HUGE_VAL,
               Bound::AtMost, road.instructionsPerRow);
}

void ShownGroupedView(benchmark::State& state, const GroupedViewRoad* road) {
    MeasureWithGoal(
        state, road->what, road->goal,
        [road](GridOnForm& on, long rows) {
            on.FillPairs(rows);
            on.ShowWithSummaries();
            if (road->grouped) on.grid->Group(1);
        },
        [road](GridOnForm& on, long rows) {
            road->work(on.grid, rows);
            Application->ProcessMessages();
        },
        true, kCountedRows);
    JudgeInstructionsPerRow(state, *road);
}

// Every `step`-th data row of the grouped view, in display rows.
std::vector<int> GroupedDataRows(TBavStringGrid* grid, int step) {
    std::vector<int> rows;
    int seen = 0;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (!grid->IsNodeRow(r) && !grid->IsSummaryRow(r) && seen++ % step == 0) rows.push_back(r);
    return rows;
}

// A cell repainted while the grid's drawing is held, or out of view, costs
// no layout of the whole view: grouping and sub-grouping touch every row.
const GroupedViewRoad kGroup{"grouping a shown grid with summary rows",
                             "grouping 200,000 shown rows in 100,000 groups with summaries, seconds", false,
                             [](TBavStringGrid* grid, long) { grid->Group(1); }, 25000};
const GroupedViewRoad kUnGroup{"ungrouping a shown grid with summary rows",
                               "ungrouping 200,000 shown rows of 100,000 groups with summaries, seconds", true,
                               [](TBavStringGrid* grid, long) { grid->UnGroup(); }};
const GroupedViewRoad kFold{"folding and unfolding every group of a shown grid",
                            "folding and unfolding 100,000 shown groups, seconds", true, [](TBavStringGrid* grid, long) {
                                grid->ContractAll();
                                grid->ExpandAll();
                            }};
const GroupedViewRoad kFilter{"filtering a shown grouped view and ending the filter",
                              "filtering 200,000 shown grouped rows and ending the filter, seconds", true,
                              [](TBavStringGrid* grid, long rows) {
                                  grid->Filter()->Clear();
                                  TFilterData* data = grid->Filter()->Add();
                                  data->SetColumn(1);
                                  data->SetCondition("<" + std::to_string(rows * 2));
                                  grid->SetFilterActive(true);
                                  grid->SetFilterActive(false);
                              }};
const GroupedViewRoad kRemoveMarked{"removing every tenth row, marked, of a shown grouped view",
                                    "removing every tenth of 200,000 shown grouped rows, marked, seconds", true,
                                    [](TBavStringGrid* grid, long) {
                                        for (int r : GroupedDataRows(grid, 10)) grid->SetRowSelect(r, true);
                                        grid->RemoveSelectedRows();
                                    }};
// A hundred rows put in and taken out across the view: each costs at
// most the rows after it.
const GroupedViewRoad kInsertRemove{"putting in and taking out 100 rows across a shown grouped view",
                                    "putting in and taking out 100 of 200,000 shown grouped rows, seconds", true,
                                    [](TBavStringGrid* grid, long) {
                                        const std::vector<int> rows = GroupedDataRows(grid, grid->RowCount() / 100);
                                        for (int r : rows) {
                                            grid->InsertRows(r, 1);
                                            grid->RemoveRows(r, 1);
                                        }
                                    }};
const GroupedViewRoad kHide{"hiding a twentieth of a shown grouped view and showing it",
                            "hiding and showing a twentieth of 200,000 shown grouped rows, seconds", true,
                            [](TBavStringGrid* grid, long) {
                                const int first = grid->RowCount() / 3, last = first + grid->RowCount() / 20;
                                grid->HideRows(first, last);
                                grid->UnHideRows(first, last);
                            }};
const GroupedViewRoad kSortGroups{"sorting the rows of every group of a shown grid",
                                  "sorting the rows of 100,000 shown groups, seconds", true,
                                  [](TBavStringGrid* grid, long) {
                                      grid->SortSettings()->SetColumn(1);
                                      grid->SortSettings()->SetDirection(sdDescending);
                                      grid->SortNodes();
                                  }};
const GroupedViewRoad kSubGroup{"sub-grouping a shown grouped view and removing the level",
                                "sub-grouping 100,000 shown groups and removing the level, seconds", true,
                                [](TBavStringGrid* grid, long) {
                                    grid->SubGroup(2);
                                    grid->RemoveGroupLevel(2);
                                },
                                25000};

// A counted case (doubling.h) on a new grid for each size: `prepare` fills
// it, `work` is what is counted.
void CountedOnGrid(benchmark::State& state, const char* what, const std::vector<long>& sizes,
                   const std::function<void(GridOnForm&, long)>& prepare,
                   const std::function<void(GridOnForm&, long)>& work) {
    std::unique_ptr<GridOnForm> on;
    MeasureDoubling(state, DoublingCase{.what = what,
                                        .sizes = sizes,
                                        .prepare =
                                            [&](long n) {
                                                on = std::make_unique<GridOnForm>();
                                                prepare(*on, n);
                                            },
                                        .run = [&](long n) { work(*on, n); },
                                        .counted = true});
    on.reset();
}

// Counted: its few milliseconds move with the caches and the machine's load.
const char kHideATwentieth[] = "hiding a twentieth of the rows and putting them back";

void HideAndUnHideATwentieth(benchmark::State& state) {
    CountedOnGrid(
        state, kHideATwentieth, kRows, [](GridOnForm& on, long rows) { on.Fill(rows); },
        [](GridOnForm& on, long rows) {
            const int first = int(rows / 3), last = first + int(rows / 20);
            on.grid->HideRows(first, last);
            on.grid->UnHideRows(first, last);
        });
}

// A small grid of sixteen rows, half of them filtered, grouped and
// ungrouped n times, as a day's work in one list does: each round costs
// the same, however many came before. Counted: a round takes a fraction of
// a millisecond, which the machine's load moves by more than a doubling's
// margin.
const char kGroupingRounds[] = "grouping and ungrouping a filtered grid again and again";

void GroupAndUnGroupAgainAndAgain(benchmark::State& state) {
    CountedOnGrid(
        state, kGroupingRounds, {100, 200, 400, 800},
        [](GridOnForm& on, long) {
            on.Fill(16);
            TFilterData* data = on.grid->Filter()->Add();
            data->SetColumn(3);
            data->SetCondition("<35");
            on.grid->SetFilterActive(true);
        },
        [](GridOnForm& on, long rounds) {
            for (long round = 0; round < rounds; ++round) {
                on.grid->Group(1);
                on.grid->UnGroup();
            }
        });
}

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

// One line of n fields, each a Chinese text quoted with a doubled quote
// inside, as a program that writes a whole list as one record makes it.
// Counted: a row of 400,000 cells outgrows the caches, and its time with
// them and with what else the machine runs. At 50,000 fields (some 450 KB
// on the line) a cost that grows with the square of the line, as finding
// each closing quote again over the rest of it would, already shows at the
// first doubling.
const char kLoadCsvOnOneLine[] = "loading a CSV file on one line";

void LoadACsvFileOnOneLine(benchmark::State& state) {
    // In the run's own runtime folder: the runs that count its sizes go
    // side by side, each writing a line of its own.
    const std::string file = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/one_line.csv";
    std::unique_ptr<GridOnForm> on;
    MeasureDoubling(state, DoublingCase{.what = kLoadCsvOnOneLine,
                                        .sizes = {50000, 100000, 200000, 400000},
                                        .prepare =
                                            [&](long fields) {
                                                on = std::make_unique<GridOnForm>();
                                                std::ofstream out(file, std::ios::binary);
                                                for (long i = 0; i < fields; ++i)
                                                    out << "\"\xcb\xb5\"\"\xc3\xf7\",";
                                                out << "x\r\n";
                                            },
                                        .run = [&](long) { on->grid->LoadCSVFile(file); },
                                        .checkedInShortRun = true,
                                        .counted = true});
    on.reset();
    std::filesystem::remove(file);
}

// A block of n rows whose every two rows share a merged cell, copied in the
// cell format and pasted back over itself: each cell with properties is a
// record of its own. Counted: its time moves with the caches by more than
// the bound leaves between a linear and a square cost.
const char kPasteMergedBlock[] = "pasting a block of merged cells in the cell format";

void PasteMergedBlock(benchmark::State& state) {
    CountedOnGrid(
        state, kPasteMergedBlock, {4000, 8000, 16000, 32000},
        [](GridOnForm& on, long rows) {
            on.Fill(rows);
            for (int r = 1; r + 1 < int(rows); r += 2) on.grid->MergeCells(2, r, 1, 2);
        },
        [](GridOnForm& on, long rows) {
            TMemoryStream stream;
            on.grid->WriteCellsToStream({0, 1, 3, int(rows) - 1}, &stream);
            stream.SetPosition(0);
            on.grid->ReadCellsFromStream({0, 1}, &stream);
        });
}

}  // namespace

// A counted case's benchmark is named after what it measures (doubling.h).
int main(int argc, char** argv) {
    using Measure = std::pair<const char*, void (*)(benchmark::State&)>;
    for (auto [what, measure] : {Measure{kRemoveEveryTenth, RemoveEveryTenthMarkedRow},
                                 Measure{kGroupManyValues, GroupManyValues},
                                 Measure{kUnGroupManyValues, UnGroupManyValues},
                                 Measure{kHideATwentieth, HideAndUnHideATwentieth},
                                 Measure{kLoadCsvOnOneLine, LoadACsvFileOnOneLine},
                                 Measure{kPasteMergedBlock, PasteMergedBlock},
                                 Measure{kGroupingRounds, GroupAndUnGroupAgainAndAgain}})
        benchmark::RegisterBenchmark(what, measure)->Iterations(1)->Unit(benchmark::kMillisecond);
    for (const GroupedViewRoad* road :
         {&kGroup, &kUnGroup, &kFold, &kFilter, &kRemoveMarked, &kInsertRemove, &kHide, &kSortGroups, &kSubGroup})
        benchmark::RegisterBenchmark(road->what, ShownGroupedView, road)->Iterations(1)->Unit(benchmark::kMillisecond);
    return RunGuiBenchmarks(argc, argv);
}
