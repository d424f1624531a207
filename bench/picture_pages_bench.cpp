// Drawing pages that each hold a phone photo (a 12-megapixel JPEG in a
// 90x68 mm picture), as the preview draws them: the page's objects made,
// the page drawn twice (a repaint), its objects freed. A doubling case over
// 4 to 32 pages: each doubling at most 2.3 times the time before; and the
// memory drawing the most pages takes above what the process held before
// at most 64 MB (one photo decoded whole takes 48 MB).
#include <memory>
#include <string>

#include "doubling.h"
#include "goals.h"
#include "gui_bench_main.h"
#include "platform/ui/jpegimage.h"
#include "report/core/qm_band.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"

namespace {

constexpr long kMostPages = 32;

// A 4000x3000 photo as a phone saves it: colour running across it with a
// grain of noise, encoded at the quality phones use.
std::string PhotoJpeg() {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(4000, 3000);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < 3000; ++y) {
        auto* row = static_cast<std::uint8_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < 4000; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            row[3 * x] = static_cast<std::uint8_t>(x / 16 + (noise & 7));
            row[3 * x + 1] = static_cast<std::uint8_t>(y / 12 + (noise >> 8 & 7));
            row[3 * x + 2] = static_cast<std::uint8_t>((x + y) / 28 + (noise >> 16 & 7));
        }
    }
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(90);
    jpeg.Assign(&bitmap);
    TStringStream bytes("");
    jpeg.SaveToStream(&bytes);
    return bytes.DataString();
}

// The prepared objects of a page holding the photo in a 90x68 mm picture,
// as a build writes them.
std::string PhotoPageObjects() {
    const std::string photo = PhotoJpeg();
    TStringStream in(photo);
    std::unique_ptr<TJPEGImage> jpeg(TJPEGImage::Create());
    jpeg->LoadFromStream(&in);
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcNone);
    report->ShowErrorBox = false;
    TQmReportPage* page = report->Pages()->AddReportPage();
    auto* band = TQmBandReportTitle::Create();
    band->SetParentPage(page);
    band->Top = ToInternalUnits(qmutMillimeters, 10);
    band->Height = ToInternalUnits(qmutMillimeters, 80);
    band->Width = ToInternalUnits(qmutMillimeters, 180);
    auto* picture = TQmPictureView::Create();
    picture->SetParentPage(page);
    picture->Top = ToInternalUnits(qmutMillimeters, 10);
    picture->Width = ToInternalUnits(qmutMillimeters, 90);
    picture->Height = ToInternalUnits(qmutMillimeters, 68);
    picture->Picture()->SetGraphic(jpeg.get());
    if (!report->BuildPreparedPages()) return {};
    TMemoryStream* objects = report->EndPages()->GetPage(0)->Stream();
    return std::string(static_cast<const char*>(objects->Memory()), static_cast<std::size_t>(objects->Size()));
}

void PagesWithPhotosDrawn(benchmark::State& state) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcNone);
    report->EndPages()->TakeCompression();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmReportPage* templatePage = report->Pages()->AddReportPage();
    const std::string record = PhotoPageObjects();
    for (long i = 0; i < kMostPages; ++i) {
        TQmEndPage* page = report->EndPages()->AddPage(templatePage);
        page->Stream()->WriteBuffer(record.data(), static_cast<Integer>(record.size()));
    }
    std::unique_ptr<TBitmap> sheet(TBitmap::Create());
    sheet->SetSize(400, 566);
    double growth = 0;
    MeasureDoubling(state, DoublingCase{
                               .what = "drawing pages with a photo each",
                               .sizes = {4, 8, 16, 32},
                               .run =
                                   [&](long pages) {
                                       ResetPeakResident();
                                       const double before = ResidentBytes();
                                       for (long i = 0; i < pages; ++i) {
                                           TQmEndPage* page = report->EndPages()->GetPage(int(i));
                                           for (int repaint = 0; repaint < 2; ++repaint)
                                               page->Draw(report.get(), sheet->Canvas(), TRect(0, 0, 400, 566));
                                           page->FreeObjects();
                                       }
                                       growth = std::max(growth, PeakResidentBytes() - before);
                                   },
                           });
    state.counters["peak_growth_MB"] = growth / 1e6;
    if (!ShortBenchmarkRun()) ReportGoal("drawing pages with photos (peak growth MB)", growth / 1e6, Bound::AtMost, 64);
}

}  // namespace

BENCHMARK(PagesWithPhotosDrawn)->Iterations(1)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
