// The data-aware grid over the service-order table (100,000 rows, 35
// columns) as the application's list windows configure it, timed side by
// side with the query alone:
// - opening the query and the grid's first paint, the footer's count of
//   every record included, against opening the same query (goal: under
//   1.3 times);
// - repainting with the last record current against the first (goal:
//   under 1.2 times): only the rows in view are read;
// - a title click with its sort and repaint against the same sort through
//   a second query's Sort alone (goal: under 1.3 times, counted in
//   estimated cycles: the time of a sort of 100,000 names moves with the
//   machine's load, and a fifth of its cost is in the memory it reaches);
// - a title click sorting through the statement (the grid's default): the
//   ORDER BY line rewritten with the text-order collation and the query
//   reopened and repainted, against SQLite stepping the rows of its own
//   ORDER BY (goal: at most 2 times, counted in estimated cycles), over
//   these rows and over 1,000,000, with the peak resident
//   memory (the sort's rows go to SQLite's temporary files, not to memory);
// - Ctrl+Shift+End from the first record, and Ctrl+Shift+Home from the
//   last, with rows marked by the keyboard: every row marked and the grid
//   painted, over 25,000 to 200,000 rows (goal: at most 2.3 times a
//   doubling, counted in instructions: its milliseconds move with the
//   caches and the machine's load);
// - deleting the marked records of a grid that marks rows, every other
//   record marked, over a copy of 12,500 to 100,000 rows held in memory (a
//   client dataset, so the disk's writes are not what is measured): each
//   record is found by its bookmark and deleted, the last first (goal: at
//   most 2.3 times a doubling, counted in instructions: its milliseconds
//   move with the caches and the machine's load);
// - going to every marked record by its bookmark with the grid shown, as
//   an application's code walks the marks, every other of 12,500 to
//   100,000 rows of the query marked (goal: at most 2.3 times a doubling,
//   counted in instructions);
// - the filter row: ">1000 & <60000" typed into 价格's cell and "~ab%" into
//   顾客姓名's, each with Enter, filtering in memory until the grid has
//   repainted with the recounted footer, against SQLite stepping the rows of
//   the same WHERE clauses (goal: at most 2 times); and through the SQL's
//   "/*FILTER*/" line, rewritten and reopened, against opening the rewritten
//   statement alone (goal: under 1.3 times, counted in estimated cycles),
//   and over 100,000 to 800,000 rows (goal: at most 2.3 times a doubling,
//   counted in instructions).
// - the same two filters in memory over 100,000, 200,000, 400,000 and
//   800,000 rows: each doubling of the rows at most doubles the work (goal:
//   at most 2.3 times a doubling, counted in instructions: the time of
//   either sat at its bound on a loaded machine).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/doubling.h"
#include "bench/goals.h"
#include "bench/list_window.h"
#include "datagrid/DBGridVynFilterEdit.h"
#include "platform/data/client_dataset.h"
#include "gui_bench_main.h"
#include "side_by_side.h"
#include "platform/ui/forms.h"
#include "platform/ui/testseams.h"
#include "platform/rtl/programlong.h"

namespace {

using namespace service_orders;

ListWindow& Window() {
    // Never freed: its controls must not outlive the program's end.
    static ProgramLong<ListWindow> window;
    return *window;
}

void OpenAndFirstPaint(benchmark::State& state) {
    ListWindow& window = Window();
    double counted = 0;
    const double ratio = TimeSideBySide(
        state,
        [&] {
            std::unique_ptr<TADOQuery> query = window.NewQuery();
            window.source->SetDataSet(query.get());
            query->Open();
            window.Paint();
            counted = std::atof(window.grid->FooterCellText(0, window.grid->Columns()->Items(1)).c_str());
            window.source->SetDataSet(nullptr);
        },
        [&] {
            std::unique_ptr<TADOQuery> query = window.NewQuery();
            query->Open();
            benchmark::DoNotOptimize(query->RecordCount());
        });
    state.counters["footer_count"] = counted;
    ReportGoal("open and first paint / open", ratio, Bound::AtMost, 1.3);
}

// The benchmark's own name, by which a run of it counts one side: a repaint
// is a few milliseconds, which a busy machine stretches by a third.
constexpr char kRepaintGauge[] = "RepaintAtTheLastRecord";

void RepaintAtTheLastRecord(benchmark::State& state) {
    ListWindow atFirst;
    ListWindow atLast;
    std::unique_ptr<TADOQuery> first = atFirst.NewQuery();
    std::unique_ptr<TADOQuery> last = atLast.NewQuery();
    atFirst.source->SetDataSet(first.get());
    atLast.source->SetDataSet(last.get());
    first->Open();
    last->Open();
    last->Last();
    ProcessMessages();
    const auto paintLast = [&] { atLast.Paint(); };
    const auto paintFirst = [&] { atFirst.Paint(); };
    if (!CountedSideRun(state, kRepaintGauge, paintLast, paintFirst)) {
        const double timed = TimeSideBySide(state, paintLast, paintFirst);
        JudgeCountedSideBySide(state, kRepaintGauge, "repaint at the last record / at the first", timed, 1.2);
    }
    atFirst.source->SetDataSet(nullptr);
    atLast.source->SetDataSet(nullptr);
}

constexpr int kPriceColumn = 6, kCustomerColumn = 7;
constexpr int kManyRows = 1000000;

// The click of number `clicks` on the customer-name title: ten pixels from
// the last, so that no click is a double click.
void ClickCustomerTitle(TDBGridVyn* grid, int clicks) {
    const TRect cell = grid->CellRect(grid->DataToRawColumn(kCustomerColumn), 0);
    SimulateClick(grid->Handle(), POINT{(cell.left + cell.right) / 2 + (clicks % 2 ? 5 : -5), (cell.top + cell.bottom) / 2});
    ProcessMessages();
}

// The benchmark's own name, by which a run of it counts one side.
constexpr char kTitleClickGauge[] = "TitleClickSort";

// Clicks on the customer-name title, the sort alternating ascending and
// descending; the reference sorts its own query the same way.
void TitleClickSort(benchmark::State& state) {
    ListWindow& window = Window();
    TDBGridVyn* grid = window.grid;
    grid->ColumnDefValues()->Title()->SetTitleButton(true);
    grid->SetOptionsVyn(grid->OptionsVyn() + TDBGridVynOptions{dghAutoSortMarking, dghMultiSortMarking});
    grid->SetSortLocal(true);
    std::unique_ptr<TADOQuery> query = window.NewQuery(), reference = window.NewQuery();
    window.source->SetDataSet(query.get());
    query->Open();
    reference->Open();
    ProcessMessages();
    int clicks = 0;
    const auto click = [&] { ClickCustomerTitle(grid, clicks); };
    const auto sort = [&] { reference->SetSort(clicks++ % 2 ? "顾客姓名 DESC" : "顾客姓名"); };
    // Counted, each side sorts descending what it sorted ascending.
    if (!CountedSideRun(state, kTitleClickGauge, click, sort)) {
        const double timed = TimeSideBySide(state, click, sort);
        JudgeCountedSideBySide(state, kTitleClickGauge, "title-click sort / Sort", timed, 1.3,
                               Counting::EstimatedCycles,
                               query->Sort() == reference->Sort() ? "" : "the click did not sort the query");
    }
    window.source->SetDataSet(nullptr);
}

// A new query shown in the window's grid and opened.
std::unique_ptr<TADOQuery> ShowNewQuery(ListWindow& window) {
    std::unique_ptr<TADOQuery> query = window.NewQuery();
    window.source->SetDataSet(query.get());
    query->Open();
    ProcessMessages();
    return query;
}

// Steps every row of `sql`; answers their number.
int StepRows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) ++rows;
    sqlite3_finalize(stmt);
    return rows;
}

// Clicks on the customer-name title with the grid sorting through the
// statement, ascending and descending in turn; SQLite steps its own sort
// of the same rows the same way.
void TitleClickSortThroughSQL(benchmark::State& state) {
    ListWindow& window = Window();
    const int rows = int(state.range(0));
    window.connection = Connect(rows);
    TDBGridVyn* grid = window.grid;
    grid->ColumnDefValues()->Title()->SetTitleButton(true);
    grid->SetOptionsVyn(grid->OptionsVyn() + TDBGridVynOptions{dghAutoSortMarking});
    grid->SetSortLocal(false);
    std::unique_ptr<TADOQuery> query = ShowNewQuery(window);
    const SqlitePeer peer(rows);
    const std::string ascending = U(u8"select * from 流水记录 order by 顾客姓名");
    int clicks = 0, stepped = 0;
    const auto click = [&] { ClickCustomerTitle(grid, clicks); };
    const auto step = [&] { stepped = StepRows(peer.db(), clicks++ % 2 ? ascending + " desc" : ascending); };
    // Judged on estimated cycles: the click fills the query's rows in
    // memory, where SQLite only steps them, and the time of either moves
    // with the machine's load (at a million rows 1.3 to 1.9 times SQLite's
    // on the same build).
    const std::string gauge = "TitleClickSortThroughSQL/" + std::to_string(rows);
    if (!CountedSideRun(state, gauge, click, step)) {
        // One turn untimed: both sides' heaps reach their size before the
        // turns that count, which then find their pages mapped.
        if (!ShortBenchmarkRun()) {
            click();
            step();
        }
        const double timed = TimeSideBySide(state, click, step);
        const bool sorted = query->Active() && query->RecordCount() == stepped &&
                            query->SQL()->Text().find("ORDER BY") != AnsiString::npos;
        const std::string goal = "title-click sort through SQL / SQLite's ORDER BY, " + std::to_string(rows) + " rows";
        JudgeCountedSideBySide(state, gauge, goal, timed, 2, Counting::EstimatedCycles,
                               sorted ? "" : "the click did not sort the query through its statement");
        state.counters["rows"] = stepped;
        state.counters["peak_resident_MB"] = PeakResidentBytes() / 1e6;
    }
    window.source->SetDataSet(nullptr);
    query.reset();
    window.connection = Connect(kRows);
    grid->SetSortLocal(true);
}

// Ctrl+Shift+`to` from the record Ctrl+`from` goes to, in a grid that marks
// rows, over 25,000 to 200,000 rows: every record on the way is marked, a
// move at a time (each finds its mark's place among those made and keeps
// the grid's row in step), and the grid painted once the keys are up.
// Marking upwards puts each mark before every mark made so far.
void MarkAcross(benchmark::State& state, int from, int to, const char* what) {
    ListWindow& window = Window();
    TDBGridVyn* grid = window.grid;
    const TDBGridOptions options = grid->Options();
    grid->SetOptions(options + TDBGridOptions{dgMultiSelect});
    std::unique_ptr<TADOQuery> query;
    const auto press = [](std::initializer_list<int> modifiers, int key) {
        for (int modifier : modifiers) SimulateKey(modifier, true);
        SimulateKey(key, true);
        SimulateKey(key, false);
        for (int modifier : modifiers) SimulateKey(modifier, false);
        ProcessMessages();
    };
    bool marked = true;
    DoublingCase rows;
    rows.what = what;
    rows.sizes = {25000, 50000, 100000, 200000};
    rows.counted = true;
    // The list of marks grows by blocks the allocator maps fresh and gives
    // back once cleared: timed with the heap kept, the kernel's first touch
    // of their pages, which a busy machine lengthens, is not paid each run.
    rows.steadyHeap = true;
    rows.prepare = [&](long n) {
        window.source->SetDataSet(nullptr);
        query.reset();
        window.connection = Connect(int(n));
        query = ShowNewQuery(window);
        grid->SetFocus();
        press({VK_CONTROL}, from);
    };
    rows.run = [&](long n) {
        press({VK_CONTROL, VK_SHIFT}, to);
        marked = marked && grid->SelectedRows()->Count() == n;
    };
    MeasureDoubling(state, rows);
    if (!marked) state.SkipWithError("the selecting move did not mark every row");
    grid->SelectedRows()->ClearAll();
    grid->SetOptions(options);
    window.source->SetDataSet(nullptr);
    query.reset();
    window.connection = Connect(kRows);
}

// Counted; each benchmark is named after its case (doubling.h).
const char kMarkToTheEnd[] = "marking every row by Ctrl+Shift+End, 25,000 to 200,000 rows";
const char kMarkToTheStart[] = "marking every row by Ctrl+Shift+Home, 25,000 to 200,000 rows";
const char kDeleteEveryOther[] = "deleting every other record marked, 12,500 to 100,000 rows";

void MarkToTheEnd(benchmark::State& state) { MarkAcross(state, VK_HOME, VK_END, kMarkToTheEnd); }

void MarkToTheStart(benchmark::State& state) { MarkAcross(state, VK_END, VK_HOME, kMarkToTheStart); }

// Marks every other of the `n` records of `data`, shown in `grid`, from the
// first.
void MarkEveryOther(TDBGridVyn* grid, TDataSet* data, long n) {
    data->DisableControls();
    for (long i = 0; i < n; ++i, data->Next())
        if (i % 2 == 0) grid->SelectedRows()->SetCurrentRowMarked(true);
    data->EnableControls();
    ProcessMessages();
}

// A counted case over 12,500 to 100,000 rows, every other marked.
DoublingCase EveryOtherMarked(const char* what) {
    DoublingCase rows;
    rows.what = what;
    rows.sizes = {12500, 25000, 50000, 100000};
    rows.counted = true;
    return rows;
}

void DeleteEveryOtherMarked(benchmark::State& state) {
    ListWindow& window = Window();
    TDBGridVyn* grid = window.grid;
    const TDBGridOptions options = grid->Options();
    grid->SetOptions(options + TDBGridOptions{dgMultiSelect});
    std::unique_ptr<TADOQuery> query;
    std::unique_ptr<TComponent> holder;
    TClientDataSet* copy = nullptr;
    bool deleted = true;
    DoublingCase rows = EveryOtherMarked(kDeleteEveryOther);
    rows.prepare = [&](long n) {
        window.source->SetDataSet(nullptr);
        holder.reset();
        query.reset();
        window.connection = Connect(int(n));
        query = window.NewQuery();
        holder = std::make_unique<TComponent>(nullptr);
        auto* provider = new TDataSetProvider(holder.get());
        provider->SetName("Orders");
        provider->SetDataSet(query.get());
        copy = new TClientDataSet(holder.get());
        copy->SetProviderName("Orders");
        copy->Open();
        window.source->SetDataSet(copy);
        MarkEveryOther(grid, copy, n);
    };
    rows.run = [&](long n) {
        grid->SelectedRows()->DeleteMarked();
        deleted = deleted && grid->SelectedRows()->Count() == 0 && copy->RecordCount() == n / 2;
    };
    MeasureDoubling(state, rows);
    if (!deleted) state.SkipWithError("the marked records were not all deleted");
    grid->SetOptions(options);
    window.source->SetDataSet(nullptr);
    holder.reset();
    query.reset();
    window.connection = Connect(kRows);
}

// An application's walk over the marked records: every other of 12,500 to
// 100,000 rows of the query marked, then each mark gone to by its bookmark
// and a field read, the grid following as it does any move.
const char kWalkTheMarks[] = "going to every other record marked by its bookmark, 12,500 to 100,000 rows";

void WalkTheMarkedRecords(benchmark::State& state) {
    ListWindow& window = Window();
    TDBGridVyn* grid = window.grid;
    const TDBGridOptions options = grid->Options();
    grid->SetOptions(options + TDBGridOptions{dgMultiSelect});
    std::unique_ptr<TADOQuery> query;
    long visited = 0;
    DoublingCase rows = EveryOtherMarked(kWalkTheMarks);
    rows.prepare = [&](long n) {
        window.source->SetDataSet(nullptr);
        query.reset();
        window.connection = Connect(int(n));
        query = ShowNewQuery(window);
        MarkEveryOther(grid, query.get(), n);
    };
    rows.run = [&](long) {
        TBookmarkListVyn* marks = grid->SelectedRows();
        visited = 0;
        for (int i = 0; i < marks->Count(); ++i) {
            query->GotoBookmark(marks->Items(i));
            visited += !query->FieldByName("串码")->AsString().empty();
        }
    };
    MeasureDoubling(state, rows);
    if (visited != grid->SelectedRows()->Count()) state.SkipWithError("a marked record was not reached");
    grid->SelectedRows()->ClearAll();
    grid->SetOptions(options);
    window.source->SetDataSet(nullptr);
    query.reset();
    window.connection = Connect(kRows);
}

// Types `text` into the filter cell of column `index` and presses Enter.
void FilterBy(TDBGridVyn* grid, int index, const AnsiString& text) {
    grid->StartFilterEdit(index);
    grid->FilterEditor()->SetText(text);
    SimulateKey(VK_RETURN, true);
    SimulateKey(VK_RETURN, false);
    ProcessMessages();
}

void FilterRowInMemory(benchmark::State& state) {
    ListWindow& window = Window();
    TDBGridVyn* grid = window.grid;
    grid->STFilter()->SetLocal(true);
    grid->STFilter()->SetVisible(true);
    std::unique_ptr<TADOQuery> query = ShowNewQuery(window);
    query->SetFiltered(true);
    const SqlitePeer peer;
    const std::string byPrice = U(u8"select * from 流水记录 where 价格 > 1000 and 价格 < 60000");
    const std::string byBoth = byPrice + U(u8" and 顾客姓名 like 'ab%'");
    int counted = 0, stepped = 0;
    const double ratio = TimeSideBySide(
        state,
        [&] {
            // The last round's name condition goes; nothing is applied yet.
            grid->StopFilterEdit();
            grid->Columns()->Items(kCustomerColumn)->STFilter()->KeepExpressionText("");
            FilterBy(grid, kPriceColumn, ">1000 & <60000");
            counted = std::atoi(grid->FooterCellText(0, grid->Columns()->Items(1)).c_str());
            FilterBy(grid, kCustomerColumn, "~ab%");
        },
        [&] {
            stepped = StepRows(peer.db(), byPrice);
            StepRows(peer.db(), byBoth);
        });
    if (counted != stepped) state.SkipWithError("the footer does not count the filtered rows");
    ReportGoal("filter row in memory / SQLite stepping", counted == stepped ? ratio : NAN, Bound::AtMost, 2);
    state.counters["rows"] = counted;
    grid->StopFilterEdit();
    window.source->SetDataSet(nullptr);
}

// The benchmark's own name, by which a run of it counts one side.
constexpr char kFilterThroughSQLGauge[] = "FilterRowThroughSQL";

void FilterRowThroughSQL(benchmark::State& state) {
    ListWindow& window = Window();
    TDBGridVyn* grid = window.grid;
    grid->STFilter()->SetLocal(false);
    grid->STFilter()->SetVisible(true);
    grid->Columns()->Items(kCustomerColumn)->STFilter()->KeepExpressionText("");
    std::unique_ptr<TADOQuery> query = window.NewQuery();
    query->SQL()->Add("where");
    query->SQL()->Add("/*FILTER*/ (1=1)");
    window.source->SetDataSet(query.get());
    query->Open();
    ProcessMessages();
    std::unique_ptr<TADOQuery> reference;
    const auto filter = [&] { FilterBy(grid, kPriceColumn, ">1000 & <60000"); };
    const auto reopen = [&] {
        reference = std::make_unique<TADOQuery>(nullptr);
        reference->SetConnection(window.connection.get());
        reference->SQL()->SetText(query->SQL()->Text());
        reference->Open();
    };
    // Counted in estimated cycles: both sides fill the filtered rows in
    // memory.
    if (!CountedSideRun(state, kFilterThroughSQLGauge, filter, reopen)) {
        const double timed = TimeSideBySide(state, filter, reopen);
        JudgeCountedSideBySide(state, kFilterThroughSQLGauge, "filter row through SQL / reopen", timed, 1.3,
                               Counting::EstimatedCycles,
                               reference->RecordCount() == query->RecordCount() ? "" : "the rows differ");
        state.counters["rows"] = query->RecordCount();
    }
    grid->StopFilterEdit();
    window.source->SetDataSet(nullptr);
}

// Counted; each benchmark is named after its case (doubling.h).
const char kFilterRowInMemory[] = "filter row in memory, 100,000 to 800,000 rows";
const char kFilterRowThroughSQL[] = "filter row through SQL, 100,000 to 800,000 rows";
const char kFilterRowClearedThroughSQL[] = "filter row cleared through SQL, 100,000 to 800,000 rows";

void FilterRowDoubling(benchmark::State& state) {
    ListWindow& window = Window();
    TDBGridVyn* grid = window.grid;
    grid->STFilter()->SetLocal(true);
    grid->STFilter()->SetVisible(true);
    std::unique_ptr<TADOQuery> query;
    DoublingCase rows;
    rows.what = kFilterRowInMemory;
    rows.sizes = {100000, 200000, 400000, 800000};
    rows.counted = true;
    rows.prepare = [&](long n) {
        grid->StopFilterEdit();
        grid->Columns()->Items(kCustomerColumn)->STFilter()->KeepExpressionText("");
        grid->Columns()->Items(kPriceColumn)->STFilter()->KeepExpressionText("");
        window.source->SetDataSet(nullptr);
        query.reset();
        window.connection = Connect(int(n));
        query = window.NewQuery();
        query->SetFiltered(true);
        window.source->SetDataSet(query.get());
        query->Open();
        ProcessMessages();
    };
    rows.run = [&](long) {
        FilterBy(grid, kPriceColumn, ">1000 & <60000");
        FilterBy(grid, kCustomerColumn, "~ab%");
    };
    MeasureDoubling(state, rows);
    grid->StopFilterEdit();
    window.source->SetDataSet(nullptr);
    query.reset();
    window.connection = Connect(kRows);
}

}  // namespace

// The filter row through the statement's "/*FILTER*/" line over 100,000 to
// 800,000 rows, the filters applied (from none) or cleared (from both): the
// line rewritten, the query reopened, the grid repainted and its footer
// recounted.
void FilterRowThroughSQLCase(benchmark::State& state, const char* what, bool clearing) {
    ListWindow& window = Window();
    TDBGridVyn* grid = window.grid;
    grid->STFilter()->SetLocal(false);
    grid->STFilter()->SetVisible(true);
    std::unique_ptr<TADOQuery> query;
    const auto filter = [&](const AnsiString& price, const AnsiString& customer) {
        FilterBy(grid, kPriceColumn, price);
        FilterBy(grid, kCustomerColumn, customer);
    };
    DoublingCase rows;
    rows.what = what;
    rows.sizes = {100000, 200000, 400000, 800000};
    rows.counted = true;
    rows.prepare = [&](long n) {
        grid->StopFilterEdit();
        grid->Columns()->Items(kCustomerColumn)->STFilter()->KeepExpressionText("");
        grid->Columns()->Items(kPriceColumn)->STFilter()->KeepExpressionText("");
        window.source->SetDataSet(nullptr);
        query.reset();
        window.connection = Connect(int(n));
        query = window.NewQuery();
        query->SQL()->Add("where");
        query->SQL()->Add("/*FILTER*/ (1=1)");
        window.source->SetDataSet(query.get());
        query->Open();
        ProcessMessages();
        if (clearing) filter(">1000 & <60000", "~ab%");
    };
    rows.run = [&](long) { clearing ? filter("", "") : filter(">1000 & <60000", "~ab%"); };
    MeasureDoubling(state, rows);
    grid->StopFilterEdit();
    window.source->SetDataSet(nullptr);
    query.reset();
    window.connection = Connect(kRows);
}

void FilterRowThroughSQLDoubling(benchmark::State& state) { FilterRowThroughSQLCase(state, kFilterRowThroughSQL, false); }

void FilterRowClearedThroughSQLDoubling(benchmark::State& state) {
    FilterRowThroughSQLCase(state, kFilterRowClearedThroughSQL, true);
}

BENCHMARK(OpenAndFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));
BENCHMARK(RepaintAtTheLastRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));
BENCHMARK(TitleClickSort)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(20));
// Judged counted, its timed turns only printed.
BENCHMARK(TitleClickSortThroughSQL)->Arg(kRows)->Arg(kManyRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));
BENCHMARK(FilterRowInMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(10));
BENCHMARK(FilterRowThroughSQL)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));

// The allocator keeps what it maps (as the doubling cases' steady heap):
// a sort through the statement reopens the query, whose million rows take
// 300 MB in blocks the allocator gave back to the kernel at the close, so
// the kernel mapped and zeroed them anew each turn, a cost that follows how
// busy other work keeps the memory rather than the sort (the grid's click
// read 4.5 to 6 s from run to run, 1.3 to 2.1 times SQLite's ORDER BY,
// where its instructions stay 1.6 times SQLite's at every size).
int main(int argc, char** argv) {
    KeepMappedMemory();
    RegisterCountedCase(kMarkToTheEnd, MarkToTheEnd);
    RegisterCountedCase(kMarkToTheStart, MarkToTheStart);
    RegisterCountedCase(kDeleteEveryOther, DeleteEveryOtherMarked);
    RegisterCountedCase(kWalkTheMarks, WalkTheMarkedRecords);
    RegisterCountedCase(kFilterRowInMemory, FilterRowDoubling);
    RegisterCountedCase(kFilterRowThroughSQL, FilterRowThroughSQLDoubling);
    RegisterCountedCase(kFilterRowClearedThroughSQL, FilterRowClearedThroughSQLDoubling);
    return RunGuiBenchmarks(argc, argv);
}
