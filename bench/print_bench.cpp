// Printing the first 100 of the benchmark report's 1,000 prepared pages
// (orders_report.h) to the PDF printer, whose pages keep their text and
// lines, beside the page images the printer made before: each page drawn
// into a 300 dpi bitmap and written to the PDF file as a picture (six
// minutes for all 1,000, and the ratios are per page). Goals: the file at least 10 times
// smaller, the print not slower (time ratio at most 1). And a page of 25 to
// 200 rows with a transparent picture each: every doubling of the rows
// costs at most 2.3 times the print before it, counted in instructions (its
// milliseconds move with the caches and the machine's load).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/doubling.h"
#include "bench/orders_report.h"
#include "bench/side_by_side.h"
#include "gui_bench_main.h"
#include "platform/gdi/qt/gdi_qt.h"
#include "platform/ui/graphics.h"
#include "report/core/qm_customprinter.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_printer.h"
#include "report/core/qm_utils.h"

namespace {

using namespace orders_report;

constexpr int kImageDpi = 300;

// Each page as a 300 dpi picture in a PDF file.
void PrintPageImages(TQmReport* report, int pages, const std::string& file) {
    QPdfWriter writer(QString::fromStdString(file));
    writer.setResolution(kImageDpi);
    QPainter painter;
    for (int i = 0; i < pages; ++i) {
        TQmEndPage* page = report->EndPages()->GetPage(i);
        const QPageSize size(QSizeF(page->PaperWidth / 10.0, page->PaperHeight / 10.0), QPageSize::Millimeter);
        writer.setPageSize(size);
        if (i == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        const QSize pixels = size.sizePixels(kImageDpi);
        std::unique_ptr<TBitmap> sheet(TBitmap::Create());
        sheet->SetSize(pixels.width(), pixels.height());
        sheet->Canvas()->FillRect(TRect(0, 0, pixels.width(), pixels.height()));
        page->Draw(report, sheet->Canvas(), TRect(0, 0, pixels.width(), pixels.height()));
        painter.drawImage(QPoint(0, 0), *gdi::BitmapImage(sheet->Handle()));
        page->FreeObjects();
    }
    painter.end();
}

double FileBytes(const std::string& file) { return double(std::filesystem::file_size(file)); }

void BM_PrintToPdfAgainstPageImages(benchmark::State& state) {
    OrdersReport orders;
    if (!orders.report->BuildPreparedPages()) state.SkipWithError(orders.report->ErrorText.c_str());
    const int built = orders.report->EndPages()->GetCount();
    // A short run prints a few pages: enough to see both ways through.
    const int pages = std::min(built, ShortBenchmarkRun() ? 10 : 100);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("print_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string vectors = (dir / "vectors.pdf").string(), images = (dir / "images.pdf").string();
    orders.report->GetPrinter()->FileName = vectors;
    TimeSideBySide(
        state, [&] { orders.report->PrintPreparedPages("1-" + std::to_string(pages), 1, 0, false); },
        [&] { PrintPageImages(orders.report, pages, images); });
    const double smaller = FileBytes(images) / FileBytes(vectors);
    const double slower = state.counters["ratio"];
    state.counters["pages"] = pages;
    state.counters["vectors_KB"] = FileBytes(vectors) / 1e3;
    state.counters["images_KB"] = FileBytes(images) / 1e3;
    state.counters["size_ratio"] = smaller;
    std::printf("%d pages: %.0f KB of vectors, %.0f KB of page images, %.1f times smaller (goal at least 10): %s; "
                "time ratio %.2f (goal at most 1): %s\n",
                pages, FileBytes(vectors) / 1e3, FileBytes(images) / 1e3, smaller, smaller >= 10 ? "met" : "missed",
                slower, slower <= 1 ? "met" : "missed");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrintToPdfAgainstPageImages)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One prepared page of `rows` rows, each a text and a small picture drawn
// transparent (white shows what lies below), which the printer's page can
// only make by raster operations on the pixels under the picture.
class TransparentPicturesPage {
public:
    explicit TransparentPicturesPage(long rows, const std::string& file) {
        report_->SetCompressLevel(qmzcNone);
        report_->SetShowProgress(false);
        report_->GetPrinter()->FileName = file;
        report_->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
        TQmEndPage* page = report_->EndPages()->AddPage(report_->Pages()->AddReportPage());
        std::unique_ptr<TBitmap> mark(TBitmap::Create());
        mark->SetSize(24, 12);
        mark->Canvas()->FillRect(TRect(0, 0, 24, 12));
        mark->Canvas()->Brush()->SetColor(clRed);
        mark->Canvas()->FillRect(TRect(4, 2, 20, 10));
        for (long row = 0; row < rows; ++row) {
            const Integer top = 20 + Integer(row) * 5;
            std::unique_ptr<TQmMemoView> text(TQmMemoView::Create());
            text->SetspBounds(40, top, 300, 5);
            text->Memo1->SetText("维修单 " + IntToStr(Integer(row)));
            Write(page, text.get());
            std::unique_ptr<TQmPictureView> picture(TQmPictureView::Create());
            picture->SetspBounds(100, top, 24, 12);
            picture->SetFlag(QmFlag::Transparent, true);
            picture->Picture()->Assign(mark.get());
            Write(page, picture.get());
        }
    }
    void Print() { report_->PrintPreparedPages("1", 1, 0, false); }

private:
    static void Write(TQmEndPage* page, TQmView* view) {
        view->InPreparedPage = true;
        WriteByte(page->Stream(), view->TypeCode);
        view->SaveToStream(page->Stream());
    }

    std::unique_ptr<TQmReport> report_{TQmReport::Create(nullptr)};
};

// Counted; its benchmark is named after it (doubling.h).
const char kPagePerTransparentPicture[] = "printing a page per transparent picture";

void TransparentPicturesOnAPrintedPage(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("print_bench_pictures_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::unique_ptr<TransparentPicturesPage> page;
    MeasureDoubling(state, DoublingCase{
                               .what = kPagePerTransparentPicture,
                               .sizes = {25, 50, 100, 200},
                               .prepare =
                                   [&](long rows) {
                                       page = std::make_unique<TransparentPicturesPage>(
                                           rows, (dir / "pictures.pdf").string());
                                   },
                               .run = [&](long) { page->Print(); },
                               .counted = true,
                           });
    page.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterCountedCase(kPagePerTransparentPicture, TransparentPicturesOnAPrintedPage);
    return RunGuiBenchmarks(argc, argv);
}
