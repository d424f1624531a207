// A cross-tab of 40 rows whose columns double from 100 to 800: each cell
// a value, a cross footer with each row's total and a footer row with each
// column's total and the grand total. Goal: every doubling of the columns
// costs at most 2.3 times the build before it (the cost is linear in them),
// counted in instructions: a build of a hundred columns fits the caches
// that eight hundred do not, and the time of its first doubling moved with
// what else the machine ran (2.44 under load, 2.08 without).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/doubling.h"
#include "gui_bench_main.h"
#include "report/core/qm_band.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_units.h"

namespace {

Integer Mm(double mm) { return ToInternalUnits(qmutMillimeters, mm); }

// The report over `columns` columns, built by Build.
class CrossTabReport {
public:
    explicit CrossTabReport(long columns) {
        report_->SetCompressLevel(qmzcFastest);
        report_->SetShowProgress(false);
        report_->ShowErrorBox = false;
        report_->OnGetValue = TQmDetailEvent([](const AnsiString& name, Variant& value) {
            if (name == "CELL") value = 12.5;
        });
        page_ = report_->Pages()->AddReportPage();
        Band(TQmBandMasterData::Create(), 0, 10, 0, 180)->SetDataSetName("40");
        Band(TQmBandFooter::Create(), 20, 10, 0, 180);
        Band(TQmBandCrossHeader::Create(), 0, 40, 0, 30);
        Band(TQmBandCrossData::Create(), 0, 40, 30, 20)->SetDataSetName(IntToStr(columns));
        Band(TQmBandCrossFooter::Create(), 0, 40, 50, 30);
        Text(0, 0, 30, "Row");
        Text(0, 30, 20, "[CELL]");
        Text(0, 50, 30, "[SUM([CELL])]");
        Text(20, 0, 30, "Total");
        Text(20, 30, 20, "[SUM([CELL])]");
        Text(20, 50, 30, "[SUM([CELL])]");
    }
    bool Build() { return report_->BuildPreparedPages(); }

private:
    TQmCustomBandView* Band(TQmCustomBandView* band, double top, double height, double left, double width) {
        band->SetParentPage(page_);
        band->Top = Mm(top);
        band->Height = Mm(height);
        band->Left = Mm(left);
        band->Width = Mm(width);
        return band;
    }
    void Text(double top, double left, double width, const AnsiString& memo) {
        auto* view = TQmMemoView::Create();
        view->SetParentPage(page_);
        view->Top = Mm(top);
        view->Left = Mm(left);
        view->Width = Mm(width);
        view->Height = Mm(5);
        view->Memo->SetText(memo);
    }

    std::unique_ptr<TQmReport> report_{TQmReport::Create(nullptr)};
    TQmReportPage* page_ = nullptr;
};

void BM_CrossTabColumns(benchmark::State& state) {
    std::unique_ptr<CrossTabReport> report;
    MeasureDoubling(state, DoublingCase{
                               .what = "cross-tab build per column",
                               .sizes = {100, 200, 400, 800},
                               .prepare = [&](long columns) { report = std::make_unique<CrossTabReport>(columns); },
                               .run = [&](long) {
                                   if (!report->Build()) state.SkipWithError("the cross-tab did not build");
                               },
                               .counted = true,
                           });
}

}  // namespace

// A counted case's benchmark is named after what it measures (doubling.h).
int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("cross-tab build per column", BM_CrossTabColumns)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return RunGuiBenchmarks(argc, argv);
}
