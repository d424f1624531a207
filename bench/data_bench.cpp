// The service-order table (the application's 35 columns) in a query's
// snapshot, measured side by side with what SQLite and the standard library
// do for the same work:
// - open and sort 100,000 rows against SQLite reading them with ORDER BY
//   (goal: within twice SQLite's time, the snapshot under 200 MB);
// - open 100,000 and 1,000,000 rows against SQLite reading every cell
//   through its C API (goal at 1,000,000: at most 1.3 times), with the
//   heap bytes each row takes;
// - sort them by customer name against std::sort of the same keys, the
//   names as the sort compares them (goal at 1,000,000: at most twice).
// Each side-by-side case runs both sides in turns and reports each one's
// best run and the ratio of the bests as counters: the goals compare CPU
// times on the thread's clock, which a stretch of other work on the machine
// can only lengthen, and on both sides alike; the wall times stand beside.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/doubling.h"
#include "bench/goals.h"
#include "bench/side_by_side.h"
#include "platform/data/ado.h"
#include "platform/data/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "bench/service_orders_db.h"

namespace {

using namespace service_orders;

constexpr int kManyRows = 1000000;

// The bytes the allocator has handed out and not had back: what a snapshot
// holds, whether its pages are fresh from the kernel or kept from the run
// before (the heap is kept, see main), which the resident size cannot tell.
double HeapBytesInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

// A piece of work timed on the thread's CPU clock, which other work on the
// machine does not lengthen (the goals compare these), and on the wall
// clock, reported beside it.
struct Timed {
    double cpu = 0, wall = 0;
};

// Each side's best run of the turns they took, each clock on its own.
struct BestOnBothClocks {
    BestOfTurns cpu, wall;
    void Add(const Timed& ours, const Timed& reference) {
        cpu.Add(ours.cpu, reference.cpu);
        wall.Add(ours.wall, reference.wall);
    }
};

template <class Work>
Timed Time(Work&& work) {
    const double cpuStart = ThreadMicroseconds();
    const auto wallStart = std::chrono::steady_clock::now();
    work();
    return {(ThreadMicroseconds() - cpuStart) / 1e6,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count()};
}

// Reads every cell of `sql` through SQLite's C API; answers a checksum.
std::size_t ReadEveryCell(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db);
    const int columns = sqlite3_column_count(stmt);
    std::size_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: sum += static_cast<std::size_t>(sqlite3_column_int64(stmt, c)) & 1; break;
            case SQLITE_FLOAT: sum += sqlite3_column_double(stmt, c) > 0; break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                sum += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
                break;
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    return sum;
}

// Reports both sides' best milliseconds, CPU and wall, and answers the
// ratio of their best CPU times.
double ReportSideBySide(benchmark::State& state, const char* reference, const char* ours,
                        const BestOnBothClocks& best) {
    state.counters[reference] = best.cpu.theirs * 1000;
    state.counters[ours] = best.cpu.ours * 1000;
    state.counters[std::string(reference) + "_wall"] = best.wall.theirs * 1000;
    state.counters[std::string(ours) + "_wall"] = best.wall.ours * 1000;
    state.counters["ratio"] = best.cpu.Ratio();
    state.counters["wall_ratio"] = best.wall.Ratio();
    return best.cpu.Ratio();
}

// SQLite reading the rows with ORDER BY, then the query opening its
// snapshot and sorting it on the same column.
void BM_QueryOpenAndSort(benchmark::State& state) {
    auto connection = Connect(kRows);
    const SqlitePeer peer;
    const std::string sql = U(u8"select * from 流水记录 order by 顾客姓名");
    double growth = 0;
    BestOnBothClocks best;
    for (auto _ : state) {
        const Timed sqlite = Time([&] { benchmark::DoNotOptimize(ReadEveryCell(peer.db(), sql)); });
        const double before = HeapBytesInUse();
        std::unique_ptr<TADOQuery> query;
        const Timed open = Time([&] {
            query = OpenAll(connection.get());
            query->SetSort("顾客姓名");
        });
        best.Add(open, sqlite);
        growth = std::max(growth, HeapBytesInUse() - before);
        benchmark::DoNotOptimize(query->RecordCount());
        state.SetIterationTime(open.cpu);
        query.reset();
    }
    const double ratio = ReportSideBySide(state, "sqlite_order_by_ms", "open_and_sort_ms", best);
    state.counters["snapshot_MB"] = growth / (1024.0 * 1024.0);
    ReportGoal("open and sort / SQLite ORDER BY", ratio, Bound::AtMost, 2);
    ReportGoal("open and sort snapshot MB", growth / (1024.0 * 1024.0), Bound::AtMost, 200);
}

// The benchmark of a million rows, by whose name a run of it counts one
// side.
constexpr char kManyRowsGauge[] = "BM_OpenBesideSqlite/1000000";

// SQLite reading every cell, then the query opening its snapshot of the
// same rows; the time reported is the query's. At a million rows the goal
// is judged on each side's estimated cycles, counted in a run of its own
// after one run of both uncounted (the heap the snapshot takes is then
// mapped, as in every timed run after the first): the open's cost is
// partly in the memory its snapshot fills, whose time moves with what else
// the machine does.
void BM_OpenBesideSqlite(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto connection = Connect(rows);
    const SqlitePeer peer(rows);
    const std::string sql = U(u8"select * from 流水记录");
    std::unique_ptr<TADOQuery> query;
    const auto read = [&] { benchmark::DoNotOptimize(ReadEveryCell(peer.db(), sql)); };
    const auto open = [&] { query = OpenAll(connection.get()); };
    if (const int side = CountingSide(kManyRowsGauge); side >= 0) {
        read();
        open();
        query.reset();
        if (side == 0) CountHere(open);
        else CountHere(read);
        for (auto _ : state) state.SetIterationTime(0);
        return;
    }
    double growth = 0;
    BestOnBothClocks best;
    for (auto _ : state) {
        const Timed sqlite = Time(read);
        const double before = HeapBytesInUse();
        const Timed opened = Time(open);
        best.Add(opened, sqlite);
        growth = std::max(growth, HeapBytesInUse() - before);
        benchmark::DoNotOptimize(query->RecordCount());
        state.SetIterationTime(opened.cpu);
        query.reset();
    }
    const double ratio = ReportSideBySide(state, "sqlite_ms", "open_ms", best);
    state.counters["bytes_per_row"] = growth / rows;
    if (rows == kManyRows)
        JudgeCountedSideBySide(state, kManyRowsGauge, "open 1,000,000 rows / SQLite", ratio, 1.3,
                               Counting::EstimatedCycles);
}

// std::sort of the customer names as the sort compares them (code-page
// bytes, ASCII letters folded), then the query's Sort on that column; the
// time reported is the query's.
void BM_SortBesideStdSort(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto connection = Connect(rows);
    auto query = OpenAll(connection.get());
    std::vector<std::string> keys;
    for (query->First(); !query->Eof(); query->Next()) keys.push_back(UpperCase(query->FieldByName("顾客姓名")->AsString()));
    BestOnBothClocks best;
    for (auto _ : state) {
        std::vector<std::string> copy = keys;
        const Timed stdSort = Time([&] { std::sort(copy.begin(), copy.end()); });
        const Timed sort = Time([&] { query->SetSort("顾客姓名"); });
        best.Add(sort, stdSort);
        state.SetIterationTime(sort.cpu);
        query->SetSort("");
    }
    const double ratio = ReportSideBySide(state, "std_sort_ms", "sort_ms", best);
    if (rows == kManyRows) ReportGoal("sort 1,000,000 rows / std::sort", ratio, Bound::AtMost, 2);
}

}  // namespace

BENCHMARK(BM_QueryOpenAndSort)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));
BENCHMARK(BM_OpenBesideSqlite)->Arg(kRows)->Arg(kManyRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));
BENCHMARK(BM_SortBesideStdSort)->Arg(kRows)->Arg(kManyRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));

// The allocator keeps what it maps (as the doubling cases' steady heap):
// each snapshot after the first finds its pages again. A snapshot of a
// million rows otherwise has the kernel map and zero 300 MB anew each run,
// a cost that follows how busy the other work keeps the memory rather than
// the open (1.1 times SQLite on a quiet machine, 1.7 on a loaded one).
int main(int argc, char** argv) {
    KeepMappedMemory();
    return RunBenchmarks(argc, argv);
}
