// Rows of the string grid hidden while many others already are: a grouped
// view of 25,000 to 200,000 rows in ten groups, half of its rows hidden by
// a filter, where one group is folded and unfolded, and where a twentieth of
// the view is hidden by code and shown again. Each costs the rows it
// touches and the hidden rows after them once, where each row's entry in
// the hidden-row store was put in or taken out on its own and moved every
// entry after it (goal: at most 2.3 times a doubling, counted in
// instructions: the moves are memory traffic, whose time follows the
// machine's load).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "doubling.h"
#include "gui_bench_main.h"
#include "platform/ui/forms.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavGrid.h"

namespace {

// A shown grid grouped by a column of ten values, summary rows on, the
// rows whose last column is at or over half the count hidden by a filter.
struct FilteredGroupedGrid {
    explicit FilteredGroupedGrid(long rows) {
        if (!Application) Application = TApplication::Create(nullptr);
        form = TForm::Create(Application, 0);
        grid = new TBavStringGrid(form);
        grid->SetParent(form);
        grid->SetColCount(4);
        grid->SetRowCount(int(rows));
        for (int r = 1; r < int(rows); ++r) {
            grid->SetCells(0, r, std::to_string(r));
            grid->SetCells(1, r, "型号" + std::to_string(r % 10));
            grid->SetCells(2, r, std::to_string(r * 7 % 1000));
            grid->SetCells(3, r, std::to_string(r));
        }
        grid->SetBounds(0, 0, 800, 600);
        grid->Grouping()->SetSummary(true);
        form->Show();
        Application->ProcessMessages();
        TFilterData* filter = grid->Filter()->Add();
        filter->SetColumn(3);
        filter->SetCondition("<" + std::to_string(rows / 2));
        grid->SetFilterActive(true);
        grid->Group(1);
        Application->ProcessMessages();
    }
    ~FilteredGroupedGrid() { delete form; }
    // The real row of the first group's node.
    int FirstNode() const {
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (grid->IsNodeRow(r)) return grid->RealRowIndex(r);
        return -1;
    }
    TForm* form = nullptr;
    TBavStringGrid* grid = nullptr;
};

std::unique_ptr<FilteredGroupedGrid> on;

const std::vector<long> kRows = {25000, 50000, 100000, 200000};

DoublingCase FoldOneGroup() {
    return {.what = "folding and unfolding one group of a filtered grouped view",
            .sizes = kRows,
            .prepare = [](long rows) { on = std::make_unique<FilteredGroupedGrid>(rows); },
            .run =
                [](long) {
                    const int node = on->FirstNode();
                    on->grid->ContractNode(node);
                    on->grid->ExpandNode(node);
                    Application->ProcessMessages();
                },
            .counted = true};
}

DoublingCase HideATwentieth() {
    return {.what = "hiding a twentieth of a filtered grouped view and showing it",
            .sizes = kRows,
            .prepare = [](long rows) { on = std::make_unique<FilteredGroupedGrid>(rows); },
            .run =
                [](long rows) {
                    const int first = int(rows / 10), last = first + int(rows / 20);
                    on->grid->HideRows(first, last);
                    on->grid->UnHideRows(first, last);
                    Application->ProcessMessages();
                },
            .counted = true};
}

}  // namespace

// A counted case's benchmark is named after what it measures (doubling.h).
int main(int argc, char** argv) {
    static const DoublingCase cases[] = {FoldOneGroup(), HideATwentieth()};
    for (const DoublingCase& c : cases)
        benchmark::RegisterBenchmark(c.what.c_str(), [&c](benchmark::State& state) {
            MeasureDoubling(state, c);
            on.reset();
        })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return RunGuiBenchmarks(argc, argv);
}
