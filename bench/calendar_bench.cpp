// The month calendar's event ranges, doubled from 1 to 1,024 years
// (bench/doubling.h): a range of event days added to the calendar's own
// events, the same range again with hints over the days already there, the
// range deleted again, and the data-aware calendar reloading a record that
// runs that long, which marks only the days it shows.
#include <benchmark/benchmark.h>

#include <memory>

#include "doubling.h"
#include "gui_bench_main.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/forms.h"
#include "stringgrid/calendar/DBPlannerCal.h"
#include "tests/support/memory_dataset.h"

namespace {

// Times event ranges on the planner calendars through MeasureDoubling, with sizes in years that
// YearsOn turns into end dates after a fixed start. Each prepare builds a fresh calendar, plus a
// one-record data set for the data-aware case, and each run does only the timed step. The objects
// live in unique_ptrs that the lambdas capture by reference and are freed after the measuring
// ends. Each benchmark is registered for one iteration in milliseconds, and main hands the run to
// RunGuiBenchmarks.
const std::vector<long> kYears = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
// Deleting a few years' events takes microseconds, too little to time
// steadily; the deletion doubles from 16 years on.
const std::vector<long> kDeletedYears = {16, 32, 64, 128, 256, 512, 1024};
// A fixed start makes every run cover the same days.
const TDateTime kStart = EncodeDate(2026, 3, 1);

// 365.25 days per year averages the leap days: 4 years ends 1461 days after kStart.
TDateTime YearsOn(long years) { return kStart + 365.25 * double(years); }

void EnsureApplication() {
    // The calendars are made with no owner; the one Application is created at the first use and
    // kept for the later benchmarks.
    if (!Application) Application = TApplication::Create(nullptr);
}

void EventRange(benchmark::State& state) {
    EnsureApplication();
    std::unique_ptr<TPlannerCalendar> calendar;
    MeasureDoubling(state, DoublingCase{.what = "calendar event range over years",
                                        .sizes = kYears,
                                        .prepare = [&](long) { calendar = std::make_unique<TPlannerCalendar>(nullptr); },
                                        .run =
                                            [&](long years) {
                                                // Both range calls are timed together, so the
                                                // reported time is the plain range plus the hinted
                                                // range over the same days.
                                                TSelDateItems* events = calendar->EventItems();
                                                events->AddEventRange(evsCircle, clRed, kStart, YearsOn(years));
                                                events->AddEventRangeWithHint("检修", evsSquare, clBlue, kStart,
                                                                              YearsOn(years));
                                            },
                                        .repeats = 7,
                                        .steadyHeap = true});
    // Frees the last size's calendar before the benchmark returns.
    calendar.reset();
}
BENCHMARK(EventRange)->Iterations(1)->Unit(benchmark::kMillisecond);

void DeletedRange(benchmark::State& state) {
    EnsureApplication();
    std::unique_ptr<TPlannerCalendar> calendar;
    MeasureDoubling(state, DoublingCase{.what = "calendar event range deleted over years",
                                        .sizes = kDeletedYears,
                                        .prepare =
                                            [&](long years) {
                                                calendar = std::make_unique<TPlannerCalendar>(nullptr);
                                                // Added in prepare, so only the deletion below is
                                                // timed.
                                                calendar->EventItems()->AddEventRange(evsCircle, clRed, kStart,
                                                                                      YearsOn(years));
                                            },
                                        .run =
                                            [&](long years) {
                                                // Deletes exactly the days prepare added.
                                                calendar->EventItems()->DeleteRange(kStart, YearsOn(years));
                                            },
                                        .repeats = 7,
                                        .steadyHeap = true});
    calendar.reset();
}
BENCHMARK(DeletedRange)->Iterations(1)->Unit(benchmark::kMillisecond);

void DataAwareReload(benchmark::State& state) {
    EnsureApplication();
    std::unique_ptr<TMemoryDataSet> data;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TDBPlannerCalendar> calendar;
    MeasureDoubling(state, DoublingCase{.what = "data-aware calendar reloading a record over years",
                                        .sizes = kYears,
                                        .prepare =
                                            [&](long years) {
                                                // Freed first, so the old calendar never holds a
                                                // source or data set that is freed under it.
                                                calendar.reset();
                                                data = std::make_unique<TMemoryDataSet>(nullptr);
                                                data->AddColumn("开始", ftDateTime);
                                                data->AddColumn("结束", ftDateTime);
                                                // One record whose start and end are `years` apart:
                                                // at 1024 years its end is 374,016 days after
                                                // kStart.
                                                data->AddRow({VarFromDateTime(kStart), VarFromDateTime(YearsOn(years))});
                                                data->Open();
                                                source = std::make_unique<TDataSource>(nullptr);
                                                source->SetDataSet(data.get());
                                                calendar = std::make_unique<TDBPlannerCalendar>(nullptr);
                                                calendar->SetStartTimeField("开始");
                                                calendar->SetEndTimeField("结束");
                                                // The data source is set last, after both field
                                                // names are in place.
                                                calendar->SetDataSource(source.get());
                                            },
                                        .run = [&](long) { calendar->SetActive(true); }});
    // Freed in the reverse order of creation, so each object goes before the one it refers to.
    calendar.reset();
    source.reset();
    data.reset();
}
BENCHMARK(DataAwareReload)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
