// Drawing pages that each hold a phone photo (12 megapixels in a 90x68 mm
// picture, from a JPEG, a PNG or a BMP file, each kept in the page as its
// file: the BMP is a record of 36 MB), as the preview draws them: the page's
// objects made, the page drawn twice (a repaint), its objects freed. A
// doubling case over 4 to 32 pages for each kind of file: each doubling at
// most 2.3 times the work before, counted in instructions (the time, printed
// beside, goes much to the kernel handing out fresh memory for each page's
// blocks of tens of MB and to reading them, which moves with what else the
// machine does); and the memory drawing the most pages takes above what
// the process held before at most 64 MB for the JPEG (one photo decoded
// whole takes 48 MB) and, for a bitmap record, 64 MB above the two copies of
// the record a page's objects are read through. Beside it, one page of
// more and more pictures of every kind, real or crafted, drawn, turned
// away from and back to (see PagesOfManyPicturesDrawn).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "doubling.h"
#include "goals.h"
#include "gui_bench_main.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/keptpictures.h"
#include "platform/ui/metafile.h"
#include "platform/ui/picturebudget.h"
#include "report/core/qm_band.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"
#include "tests/support/crafted_pictures.h"
#include "tests/support/jpeg_header.h"
#include "tests/support/jpeg_scans.h"

namespace {

constexpr long kMostPages = 32;

// A photo as a phone takes it (4000x3000 unless smaller): colour running
// across it with a grain of noise.
std::unique_ptr<TBitmap> Photo(int width = 4000, int height = 3000) {
    auto photo = std::make_unique<TBitmap>();
    TBitmap& bitmap = *photo;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            row[3 * x] = static_cast<std::uint8_t>(x / 16 + (noise & 7));
            row[3 * x + 1] = static_cast<std::uint8_t>(y / 12 + (noise >> 8 & 7));
            row[3 * x + 2] = static_cast<std::uint8_t>((x + y) / 28 + (noise >> 16 & 7));
        }
    }
    return photo;
}

// The photo read from a file of the kind `Graphic` writes (a JPEG at the
// quality phones use).
template <class Graphic>
std::unique_ptr<TGraphic> PhotoFile() {
    const std::unique_ptr<TBitmap> photo = Photo();
    TStringStream bytes("");
    {
        Graphic encoder;
        if constexpr (std::is_same_v<Graphic, TJPEGImage>) encoder.SetCompressionQuality(90);
        encoder.Assign(photo.get());
        encoder.SaveToStream(&bytes);
    }
    bytes.SetPosition(0);
    std::unique_ptr<TGraphic> file(Graphic::Create());
    file->LoadFromStream(&bytes);
    return file;
}

// The prepared objects of a page holding `count` pictures of `graphic`, each
// `size` mm square or, for one, in a 90x68 mm picture, as a build writes
// them: forty to a row from the page's top left.
std::string PageObjects(TGraphic* graphic, long count = 1, double size = 0) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcNone);
    report->ShowErrorBox = false;
    TQmReportPage* page = report->Pages()->AddReportPage();
    auto* band = TQmBandReportTitle::Create();
    band->SetParentPage(page);
    band->Top = ToInternalUnits(qmutMillimeters, 10);
    band->Height = ToInternalUnits(qmutMillimeters, 200);
    band->Width = ToInternalUnits(qmutMillimeters, 180);
    const double pitch = size * 9 / 8;
    for (long i = 0; i < count; ++i) {
        auto* picture = TQmPictureView::Create();
        picture->SetParentPage(page);
        picture->Left = ToInternalUnits(qmutMillimeters, pitch * double(i % 40));
        picture->Top = ToInternalUnits(qmutMillimeters, 10 + pitch * double(i / 40));
        picture->Width = ToInternalUnits(qmutMillimeters, count == 1 ? 90 : size);
        picture->Height = ToInternalUnits(qmutMillimeters, count == 1 ? 68 : size);
        picture->Picture()->SetGraphic(graphic);
    }
    if (!report->BuildPreparedPages()) return {};
    TMemoryStream* objects = report->EndPages()->GetPage(0)->Stream();
    return std::string(static_cast<const char*>(objects->Memory()), static_cast<std::size_t>(objects->Size()));
}

// What drawing pages from a file of the kind `Graphic` writes measures; its
// benchmark is named so, as a counted case's must be.
template <class Graphic>
std::string DrawingPages() {
    return "drawing pages with a photo each (" + Graphic::StaticClass()->ClassName() + ")";
}

template <class Graphic>
void PagesWithPhotosDrawn(benchmark::State& state) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcNone);
    report->EndPages()->TakeCompression();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmReportPage* templatePage = report->Pages()->AddReportPage();
    const std::string kind = Graphic::StaticClass()->ClassName();
    const std::string record = PageObjects(PhotoFile<Graphic>().get());
    for (long i = 0; i < kMostPages; ++i) {
        TQmEndPage* page = report->EndPages()->AddPage(templatePage);
        page->Stream()->WriteBuffer(record.data(), static_cast<Integer>(record.size()));
    }
    std::unique_ptr<TBitmap> sheet(TBitmap::Create());
    sheet->SetSize(400, 566);
    double growth = 0;
    MeasureDoubling(state, DoublingCase{
                               .what = DrawingPages<Graphic>(),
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
                               .counted = true,
                           });
    state.counters["peak_growth_MB"] = growth / 1e6;
    // What reading a page's objects holds of a bitmap record: the record,
    // and the picture's bytes taken from it.
    const double records = std::is_same_v<Graphic, TJPEGImage> ? 0 : 2.0 * double(record.size());
    if (!ShortBenchmarkRun())
        ReportGoal("drawing pages with photos, " + kind + " (peak growth MB above the records read)",
                   (growth - records) / 1e6, Bound::AtMost, 64);
}

// The pictures a page of many holds: a real picture of 800x600 (a photo's
// colours under its grain) from a baseline or a progressive JPEG, a PNG
// or a BMP file; a black-and-white A4 page scanned at 600 dpi (a PNG of a
// bit a pixel); an icon (a 32x32 PNG in an icon file); a metafile holding
// a stamp's bitmap of 256x256, or one scanned at 2000x2000 (500 KB: that
// case stops at 100 pictures); or a crafted file claiming 8000x8000 or so
// in a few bytes: a JPEG, a progressive JPEG or a run-length BMP padded
// with zeros to look like a photo's bytes, a run-length BMP, a metafile
// holding a bitmap of 6000x6000 (its zero rows held whole, 4.5 MB: that
// case stops at 50 pictures, a page of 400 being a record of 1.8 GB).
enum class PageKind {
    Claimed, Baseline, Progressive, Png, Bmp, Scan, Icon, Metafile, ScannedStampMetafile, PaddedJpeg, RunLengthBmp,
    PaddedRunLengthBmp, ClaimingMetafile
};

const char* KindName(PageKind kind) {
    static const char* const names[] = {"claiming 8192x8192", "of baseline JPEGs", "of progressive JPEGs", "of PNGs",
                                        "of BMPs", "of 600-dpi scans", "of icons", "of metafiles",
                                        "of metafiles holding 2000x2000 stamps", "of padded JPEGs claiming 8000x8000",
                                        "of run-length BMPs claiming 8000x8000",
                                        "of padded run-length BMPs claiming 8000x8000",
                                        "of metafiles holding 6000x6000"};
    return names[int(kind)];
}

bool Crafted(PageKind kind) {
    return kind == PageKind::Claimed || kind == PageKind::PaddedJpeg || kind == PageKind::RunLengthBmp ||
           kind == PageKind::PaddedRunLengthBmp || kind == PageKind::ClaimingMetafile;
}

std::string PictureFileOf(PageKind kind) {
    const std::unique_ptr<TBitmap> photo = kind == PageKind::Claimed ? Photo(8, 8) : Photo(800, 600);
    switch (kind) {
    case PageKind::Claimed:
    case PageKind::Baseline: {
        TJPEGImage encoder;
        encoder.Assign(photo.get());
        TStringStream bytes("");
        encoder.SaveToStream(&bytes);
        return kind == PageKind::Claimed ? WithClaimedJpegSize(bytes.DataString(), 8192, 8192) : bytes.DataString();
    }
    case PageKind::Progressive: return JpegInScans(photo.get(), JpegScans::Progressive);
    case PageKind::Scan: return crafted::ScannedPagePng(4960, 7016);
    case PageKind::Icon: return crafted::IconHolding(crafted::ScannedPagePng(32, 32));
    case PageKind::Metafile: return crafted::MetafileWithBitmap(256);
    case PageKind::ScannedStampMetafile:
        return crafted::MetafileDrawingBitmap(2000, crafted::MetafileBitmapRecord::StretchDibits,
                                              [](std::uint32_t y) { return std::string(252, y % 64 < 32 ? '\xF0' : '\x0F'); });
    case PageKind::PaddedRunLengthBmp: return crafted::PaddedRunLengthBmp(8000, 400000);
    case PageKind::PaddedJpeg: return crafted::PaddedProgressiveJpeg(8000, 400000);
    case PageKind::RunLengthBmp: return crafted::RunLengthBmp(8000);
    case PageKind::ClaimingMetafile: return crafted::MetafileWithBitmap(6000);
    default: {
        const std::unique_ptr<TGraphic> encoder(kind == PageKind::Png ? TPngImage::Create() : TBitmap::Create());
        encoder->Assign(photo.get());
        TStringStream bytes("");
        encoder->SaveToStream(&bytes);
        return bytes.DataString();
    }
    }
}

std::unique_ptr<TGraphic> PictureOnAPage(PageKind kind) {
    TStringStream read(PictureFileOf(kind));
    TGraphic* picture = nullptr;
    switch (kind) {
    case PageKind::Png: case PageKind::Scan: picture = TPngImage::Create(); break;
    case PageKind::Bmp: case PageKind::RunLengthBmp: case PageKind::PaddedRunLengthBmp: picture = TBitmap::Create(); break;
    case PageKind::Icon: picture = TIcon::Create(); break;
    case PageKind::Metafile: case PageKind::ScannedStampMetafile: case PageKind::ClaimingMetafile:
        picture = TMetafile::Create();
        break;
    default: picture = TJPEGImage::Create(); break;
    }
    std::unique_ptr<TGraphic> graphic(picture);
    graphic->LoadFromStream(&read);
    return graphic;
}

// What drawing a page of pictures measures; its benchmark is named so, as
// a counted case's must be.
std::string DrawingAPageOfPictures(PageKind kind) { return std::string("drawing a page of pictures ") + KindName(kind); }

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Drawing one page of 25 to 400 pictures in 4 mm squares (of one kind
// above), as the preview draws it, turns away and comes back, and as a
// printer of 300 dpi prints it: the page drawn, its objects freed, drawn
// again from objects made anew, freed, and printed.
// Each doubling at most 2.3 times the work before, counted in
// instructions: pictures claiming more than one real picture costs cost
// no more than the page's budget, so their cost stops growing where it
// ends; real pictures are every one drawn, each costing the work its
// reader walks to give the size it is drawn at (the time, printed beside,
// goes much to the kernel handing out the memory the decoded pictures
// take, which moves with what else the machine does); the pixels decoded
// at each size are printed beside. At the most pictures: the pixels the
// crafted files decode within the page's budget; turning back to the page
// decodes nothing again, and takes at most 1.2 times the first drawing;
// and the memory the drawing takes above what the process held before (the
// objects hold their files' bytes as read; what earlier drawings freed is
// given back first, so it does not hide what this one takes) within what
// pictures may keep and 32 MB (the one picture being decoded, the sheet).
void PagesOfManyPicturesDrawn(benchmark::State& state, PageKind kind) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcNone);
    report->EndPages()->TakeCompression();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmEndPage* page = report->EndPages()->AddPage(report->Pages()->AddReportPage());
    const std::unique_ptr<TGraphic> picture = PictureOnAPage(kind);
    long onPage = 0;
    std::unique_ptr<TBitmap> sheet(TBitmap::Create());
    sheet->SetSize(400, 566);
    const TRect drawn(0, 0, 400, 566);
    // The sheet a printer of 300 dpi draws an A4 page on.
    std::unique_ptr<TBitmap> printed(TBitmap::Create());
    printed->SetSize(2480, 3508);
    const TRect printedRect(0, 0, 2480, 3508);
    const long most = kind == PageKind::ClaimingMetafile ? 50 : kind == PageKind::ScannedStampMetafile ? 100 : 400;
    double growth = 0, firstSeconds = 0, backSeconds = 0;
    std::uint64_t decoded = 0, decodedBack = 0;
    std::map<long, std::uint64_t> decodedAt;
    std::vector<long> sizes;
    for (long n = 25; n <= most; n *= 2) sizes.push_back(n);
    const DoublingCase pictures{
        .what = DrawingAPageOfPictures(kind),
        .sizes = sizes,
        .prepare =
            [&](long n) {
                if (n == onPage) return;
                const std::string objects = PageObjects(picture.get(), n, 4);
                page->Stream()->Clear();
                page->Stream()->WriteBuffer(objects.data(), Integer(objects.size()));
                onPage = n;
            },
        .run =
            [&](long n) {
                malloc_trim(0);
                ResetPeakResident();
                const double before = ResidentBytes() + double(page->Stream()->Size());
                const std::uint64_t decodedBefore = PicturePixelsDecoded();
                const double start = Seconds();
                page->Draw(report.get(), sheet->Canvas(), drawn);
                page->FreeObjects();
                const double turned = Seconds();
                const std::uint64_t decodedFirst = PicturePixelsDecoded();
                page->Draw(report.get(), sheet->Canvas(), drawn);
                page->FreeObjects();
                const double back = Seconds();
                const std::uint64_t decodedTurnedBack = PicturePixelsDecoded() - decodedFirst;
                page->Draw(report.get(), printed->Canvas(), printedRect);
                page->FreeObjects();
                decodedAt[n] = decodedFirst - decodedBefore;
                if (n < most) return;
                firstSeconds = turned - start;
                backSeconds = back - turned;
                decoded = decodedAt[n];
                decodedBack = decodedTurnedBack;
                growth = std::max(growth, PeakResidentBytes() - before);
            },
        .counted = true,
    };
    MeasureDoubling(state, pictures);
    state.counters["peak_growth_MB"] = growth / 1e6;
    state.counters["first_drawing_s"] = firstSeconds;
    state.counters["turned_back_s"] = backSeconds;
    for (const auto& [n, pixels] : decodedAt) state.counters["n" + std::to_string(n) + "_decoded_Mpixels"] = double(pixels) / 1e6;
    if (ShortBenchmarkRun()) return;
    const std::string drawing = "drawing a page of " + std::to_string(most) + " pictures " + KindName(kind);
    if (Crafted(kind))
        ReportGoal(drawing + " (pixels decoded per pixel of the page's budget)",
                   double(decoded) / double(PictureBudgetFor(400 * 566)), Bound::AtMost, 1);
    ReportGoal(drawing + " turned back to (pixels decoded again)", double(decodedBack), Bound::AtMost, 0);
    ReportGoal(drawing + " turned back to (time per the first drawing's)", backSeconds / std::max(firstSeconds, 1e-3),
               Bound::AtMost, 1.2);
    ReportGoal(drawing + " (peak growth MB above the objects read)", growth / 1e6, Bound::AtMost,
               double(kKeptPictureBytes) / 1e6 + 32);
}

// A page scanned in black and white as a BMP (a bit a pixel, bottom-up
// rows): the scan of crafted::ScannedPagePng.
std::string ScannedPageBmp(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t rowBytes = (width + 31) / 32 * 4;
    std::string paper(rowBytes, '\xFF');
    std::string ink = paper;
    for (std::uint32_t x = 300; x + 400 < width; x += 550)
        for (std::uint32_t at = x; at < x + 400; ++at) ink[at / 8] = char(ink[at / 8] & ~(0x80 >> (at % 8)));
    std::string out = "BM";
    const std::uint32_t offBits = 14 + 40 + 8;
    crafted::Put32(out, offBits + rowBytes * height);
    crafted::Put32(out, 0);
    crafted::Put32(out, offBits);
    crafted::Put32(out, 40);
    crafted::Put32(out, width);
    crafted::Put32(out, height);
    crafted::Put16(out, 1);
    crafted::Put16(out, 1);
    for (int i = 0; i < 6; ++i) crafted::Put32(out, 0);
    crafted::Put32(out, 0);
    crafted::Put32(out, 0x00FFFFFF);
    out.reserve(out.size() + std::size_t(rowBytes) * height);
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint32_t y = height - 1 - row;
        out += y >= 300 && (y - 300) % 160 < 80 ? ink : paper;
    }
    return out;
}

// A screenshot of 1920x1080 saved as an interlaced PNG: a photo's colours
// under its grain, as Photo makes them.
std::string InterlacedScreenshotPng() {
    const std::unique_ptr<TBitmap> shot = Photo(1920, 1080);
    return crafted::PngOf(1920, 1080, 8, 2, [&](std::uint32_t y) {
        const auto* row = static_cast<const std::uint8_t*>(shot->ScanLine(int(y)));
        std::string rgb(1920 * 3, '\0');
        for (int x = 0; x < 1920; ++x) {
            rgb[std::size_t(3 * x)] = char(row[3 * x + 2]);
            rgb[std::size_t(3 * x + 1)] = char(row[3 * x + 1]);
            rgb[std::size_t(3 * x + 2)] = char(row[3 * x]);
        }
        return rgb;
    }, true);
}

// The pictures shown in part: a page scanned at 600 dpi (a PNG and a BMP
// of a bit a pixel), a phone's photo of 12 MP as a PNG, an interlaced
// screenshot.
enum class PartKind { ScanPng, ScanBmp, PhotoPng, InterlacedPng };

const char* PartKindName(PartKind kind) {
    static const char* const names[] = {"a 600-dpi scan (PNG)", "a 600-dpi scan (BMP)", "a 12 MP photo (PNG)",
                                        "an interlaced screenshot (PNG)"};
    return names[int(kind)];
}

std::unique_ptr<TGraphic> PictureShownInPart(PartKind kind) {
    if (kind == PartKind::PhotoPng) return PhotoFile<TPngImage>();
    TStringStream read(kind == PartKind::ScanPng    ? crafted::ScannedPagePng(4960, 7016)
                       : kind == PartKind::ScanBmp  ? ScannedPageBmp(4960, 7016)
                                                    : InterlacedScreenshotPng());
    std::unique_ptr<TGraphic> graphic(kind == PartKind::ScanBmp ? static_cast<TGraphic*>(TBitmap::Create())
                                                                : TPngImage::Create());
    graphic->LoadFromStream(&read);
    return graphic;
}

// A page holding one picture (90x68 mm) drawn as the preview draws it
// zoomed to 100, 200, 400 and 800 % in a window of 400x566: from 200 %
// on, the window shows a part of the picture. The memory the drawings take
// above what the process held before and the objects read (their record
// and the file's bytes taken from it) at most 16 MB: what is shown, and a
// row of the file, never the picture at its own size (the scan's 35
// million pixels are 139 MB at 32 bits).
void PagesZoomedIn(benchmark::State& state, PartKind kind) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->SetCompressLevel(qmzcNone);
    report->EndPages()->TakeCompression();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmEndPage* page = report->EndPages()->AddPage(report->Pages()->AddReportPage());
    const std::string objects = PageObjects(PictureShownInPart(kind).get());
    page->Stream()->WriteBuffer(objects.data(), Integer(objects.size()));
    std::unique_ptr<TBitmap> window(TBitmap::Create());
    window->SetSize(400, 566);
    double growth = 0, seconds = 0;
    for (auto _ : state) {
        ForgetKeptPictures();
        malloc_trim(0);
        ResetPeakResident();
        // What reading the page's objects holds: their record, and the
        // picture's bytes taken from it.
        const double before = ResidentBytes() + 2.0 * double(objects.size());
        const double start = Seconds();
        for (const int zoom : {100, 200, 400, 800}) {
            page->Draw(report.get(), window->Canvas(), TRect(0, 0, 400 * zoom / 100, 566 * zoom / 100));
            page->FreeObjects();
        }
        seconds = Seconds() - start;
        growth = std::max(growth, PeakResidentBytes() - before);
    }
    state.counters["peak_growth_MB"] = growth / 1e6;
    state.counters["drawing_s"] = seconds;
    if (!ShortBenchmarkRun())
        ReportGoal(std::string("drawing a page zoomed in to show part of ") + PartKindName(kind) +
                       " (peak growth MB above the objects read)",
                   growth / 1e6, Bound::AtMost, 16);
}

}  // namespace

int main(int argc, char** argv) {
    for (const PartKind kind : {PartKind::ScanPng, PartKind::ScanBmp, PartKind::PhotoPng, PartKind::InterlacedPng})
        benchmark::RegisterBenchmark((std::string("drawing a page zoomed in to show part of ") + PartKindName(kind)).c_str(),
                                     [kind](benchmark::State& state) { PagesZoomedIn(state, kind); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    RegisterCountedCase(DrawingPages<TJPEGImage>().c_str(), PagesWithPhotosDrawn<TJPEGImage>);
    RegisterCountedCase(DrawingPages<TPngImage>().c_str(), PagesWithPhotosDrawn<TPngImage>);
    RegisterCountedCase(DrawingPages<TBitmap>().c_str(), PagesWithPhotosDrawn<TBitmap>);
    static const PageKind kinds[] = {PageKind::Claimed,      PageKind::Baseline,           PageKind::Progressive,
                                     PageKind::Png,          PageKind::Bmp,                PageKind::Scan,
                                     PageKind::Icon,         PageKind::Metafile,           PageKind::ScannedStampMetafile,
                                     PageKind::PaddedJpeg,   PageKind::RunLengthBmp,       PageKind::PaddedRunLengthBmp,
                                     PageKind::ClaimingMetafile};
    for (const PageKind kind : kinds)
        benchmark::RegisterBenchmark(DrawingAPageOfPictures(kind).c_str(),
                                     [kind](benchmark::State& state) { PagesOfManyPicturesDrawn(state, kind); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return RunGuiBenchmarks(argc, argv);
}
