// A customer's warranty card scanned in black and white at 600 dpi (an A4
// page of 4960 x 7016 pixels, a bit each, a PNG of some kilobytes) on a
// report page: drawn at 50, 100 and 200 %, printed to PDF and exported to
// HTML and to a spreadsheet, every line of its writing shows. Each copy is
// read back by a reader of its own: the page's pixels, poppler's images of
// the PDF, Python reading the HTML export's BMP files, and Python with xlrd
// opening the spreadsheet and reading the picture's bitmap from its record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export_fixture.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/metafile.h"
#include "platform/ui/picturebudget.h"
#include "report/core/qm_pictureview.h"
#include "report/ui/qm_e_xls.h"
#include "support/command_output.h"
#include "support/crafted_pictures.h"
#include "support/jpeg_scans.h"
#include "support/temp_dir.h"

namespace {

// The scan's writing (crafted::ScannedPagePng): lines of words, black bars
// 80 pixels high every 160 from y 300, the first word of each from x 300
// to 700. Sampled at the middle of the first 40 lines' first word (black)
// and of the white below it.
constexpr int kScanWidth = 4960, kScanHeight = 7016, kLines = 40;
constexpr int LineTop(int line) { return 300 + 160 * line; }
constexpr double kSampleX = 500.0 / kScanWidth;
constexpr double InkY(int line) { return (LineTop(line) + 40.0) / kScanHeight; }
constexpr double PaperY(int line) { return (LineTop(line) + 120.0) / kScanHeight; }

// Reads pictures and tells, for each, how many of the lines' inks show
// dark and of the paper below them light: "40 40" for a whole scan. The
// first argument names the reader: "bmp" files, "pnm" files (poppler's
// images), or "xls" (a workbook whose picture records hold a metafile
// drawing a bitmap).
constexpr const char* kReadScans = R"(
import struct, sys
def grey(b, g, r): return (int(b) + int(g) + int(r)) / 3
def dib(data, offset_bits=None):
    size, width, height, planes, bits = struct.unpack_from('<IiiHH', data, 0)
    used, = struct.unpack_from('<I', data, 32)
    colours = (used or (1 << bits)) if bits <= 8 else 0
    table = [struct.unpack_from('<BBB', data, size + 4 * i) for i in range(colours)]
    start = offset_bits if offset_bits is not None else size + 4 * colours
    row = (width * bits + 31) // 32 * 4
    def at(x, y):
        where = start + (y if height < 0 else abs(height) - 1 - y) * row
        if bits <= 8:
            per = 8 // bits
            byte = data[where + x // per]
            index = byte >> ((per - 1 - x % per) * bits) & ((1 << bits) - 1)
            return grey(*table[index])
        p = where + x * bits // 8
        return grey(data[p], data[p + 1], data[p + 2])
    return width, abs(height), at
def pnm(data):
    fields, at = [], 0
    while len(fields) < (3 if data[:2] == b'P4' else 4):
        while data[at:at + 1].isspace(): at += 1
        end = at
        while not data[end:end + 1].isspace(): end += 1
        fields.append(data[at:end]); at = end
    at += 1
    kind, width, height = fields[0], int(fields[1]), int(fields[2])
    def pixel(x, y):
        if kind == b'P4':
            byte = data[at + y * ((width + 7) // 8) + x // 8]
            return 0 if byte & (0x80 >> (x % 8)) else 255
        if kind == b'P5': return data[at + y * width + x]
        p = at + (y * width + x) * 3
        return grey(data[p], data[p + 1], data[p + 2])
    return width, height, pixel
def verdict(width, height, pixel):
    ink = paper = 0
    for line in range(40):
        top = 300 + 160 * line
        ink += pixel(int(500 / 4960 * width), int((top + 40) / 7016 * height)) < 100
        paper += pixel(int(500 / 4960 * width), int((top + 120) / 7016 * height)) > 180
    return '%d %d' % (ink, paper)
def metafile_bitmaps(wmf):
    at = struct.unpack_from('<H', wmf, 2)[0] * 2
    while at + 6 <= len(wmf):
        words, function = struct.unpack_from('<IH', wmf, at)
        if words < 3: break
        params = {0x0F43: 22, 0x0B41: 20, 0x0940: 16}.get(function)
        if params is not None: yield wmf[at + 6 + params:at + words * 2]
        at += words * 2
kind = sys.argv[1]
for name in sys.argv[2:]:
    data = open(name, 'rb').read()
    if kind == 'bmp':
        offset, = struct.unpack_from('<I', data, 10)
        print(verdict(*dib(data[14:], offset - 14)))
    elif kind == 'pnm':
        width, height, pixel = pnm(data)
        if width > 200 and height > 200: print(verdict(width, height, pixel))
    else:
        import xlrd
        book = xlrd.open_workbook(name, on_demand=True)
        print('sheets', book.nsheets)
        stream, at, pictures, previous = book.mem, book.base, [], None
        while at + 4 <= book.base + book.stream_len:
            kind_, length = struct.unpack_from('<HH', stream, at)
            body = stream[at + 4:at + 4 + length]
            if kind_ == 0x007F: pictures.append(bytearray(body))
            elif kind_ == 0x003C and pictures and previous == 0x007F: pictures[-1] += body; kind_ = 0x007F
            previous = kind_
            at += 4 + length
        for picture in pictures:
            wmf = bytes(picture[8 + 8:])
            shown = [verdict(*dib(bitmap)) for bitmap in metafile_bitmaps(wmf)]
            print(' '.join(shown) if shown else 'no bitmap')
)";

class ScannedPaper : public testing::Test, public ExportPages {
protected:
    void SetUp() override {
        TStringStream file(crafted::ScannedPagePng(kScanWidth, kScanHeight));
        ASSERT_LT(file.Size(), 200000);
        scan.reset(TPngImage::Create());
        scan->LoadFromStream(&file);
        ASSERT_EQ(scan->Width(), kScanWidth);
        ASSERT_EQ(scan->Height(), kScanHeight);
        report->GetPrinter()->FileName = dir.file("job.pdf");
    }
    static std::unique_ptr<TQmView> Picture(TGraphic* graphic, int left, int top, int width, int height) {
        std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
        view->SetspBounds(left, top, width, height);
        view->Picture()->SetGraphic(graphic);
        return view;
    }
    // The page: the scan, and `others` beside it.
    void MakePage(std::vector<std::unique_ptr<TQmView>> others = {}) {
        others.push_back(Picture(scan.get(), kLeft, kTop, kWidth, kHeight));
        page = AddPage(std::move(others));
    }
    // What the reader of `kind` tells of the files.
    std::string Read(const std::string& kind, const std::string& files) {
        return PythonOutput(dir.file("read-scans.py"), kReadScans, kind + " " + files);
    }
    // The page drawn as the preview draws it at `zoom` percent: "40 40"
    // where every line's ink is dark and the paper under it light.
    std::string DrawnAt(int zoom) {
        const int width = page->PageInfo.ScreenWidth * zoom / 100, height = page->PageInfo.ScreenHeight * zoom / 100;
        std::unique_ptr<TBitmap> sheet(TBitmap::Create());
        sheet->SetSize(width, height);
        sheet->Canvas()->FillRect(TRect(0, 0, width, height));
        page->Draw(report.get(), sheet->Canvas(), TRect(0, 0, width, height));
        page->FreeObjects();
        const double k = zoom / 100.0;
        const auto at = [&](double fx, double fy) {
            const int x = int(page->GetspMargin(0) * k + (kLeft + fx * kWidth) * k);
            const int y = int(page->GetspMargin(1) * k + (kTop + fy * kHeight) * k);
            const COLORREF c = ColorToRGB(sheet->Canvas()->Pixels(x, y));
            return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
        };
        int ink = 0, paper = 0;
        for (int line = 0; line < kLines; ++line) {
            ink += at(kSampleX, InkY(line)) < 100;
            paper += at(kSampleX, PaperY(line)) > 180;
        }
        return std::to_string(ink) + " " + std::to_string(paper);
    }
    static constexpr int kLeft = 40, kTop = 40, kWidth = 640, kHeight = 905;  // 170 x 240 mm
    TempDir dir;
    std::unique_ptr<TPngImage> scan;
    TQmEndPage* page = nullptr;
};

TEST_F(ScannedPaper, EveryLineShowsAtEachZoomPrintedAndInBothExports) {
    MakePage();
    for (const int zoom : {50, 100, 200}) EXPECT_EQ(DrawnAt(zoom), "40 40") << zoom << " %";

    report->PrintPreparedPages("", 1, 0, true);
    CommandOutput("pdfimages '" + dir.file("job.pdf") + "' '" + dir.file("printed") + "'");
    EXPECT_EQ(Read("pnm", "'" + dir.file("printed") + "'-*"), "40 40\n") << "printed";

    const std::unique_ptr<TQmXLSExport> filter(TQmXLSExport::Create(nullptr));
    filter->SetShowDialog(false);
    filter->SetShowAfterExport(false);
    report->ExportPreparedPages(filter.get(), dir.file("scan.htm"));
    EXPECT_EQ(Read("bmp", "'" + dir.file("scan_files") + "'/*.bmp"), "40 40\n") << "exported to HTML";
    report->ExportPreparedPages(filter.get(), dir.file("scan.xls"));
    EXPECT_EQ(Read("xls", "'" + dir.file("scan.xls") + "'"), "sheets 1\n40 40\n") << "exported to a spreadsheet";
}

// Beside the scan, eight crafted files of each kind whose headers claim
// 8000 x 8000 pixels (a progressive JPEG and a run-length BMP padded with
// zeros to look like a photo's bytes, a run-length BMP) or hold a bitmap
// of 5000 x 5000, whose rows a reader walks whole (enhanced metafiles
// stretching it by either record, a Windows metafile), and eight
// black-and-white PNGs of 8000 x 8000, each of its own bytes (which their
// reader takes whole): drawn at 100 %, and
// drawn again from objects made anew as a page turned back to is, the
// crafted files' readers together decode no more than the page's budget,
// counted as they decode beyond what the scan costs alone, and the scan
// still shows every line. Icons claiming more than an icon holds, by a PNG
// or a bitmap, are no pictures.
TEST_F(ScannedPaper, CraftedFilesOfEveryKindCostNoMoreThanThePagesBudget) {
    const auto read = [](TGraphic* graphic, const std::string& bytes) {
        TStringStream file(bytes);
        graphic->LoadFromStream(&file);
        return std::unique_ptr<TGraphic>(graphic);
    };
    using crafted::MetafileBitmapRecord;
    std::vector<std::unique_ptr<TGraphic>> files;
    files.push_back(read(TJPEGImage::Create(), crafted::PaddedProgressiveJpeg(8000, 400000)));
    files.push_back(read(TBitmap::Create(), crafted::PaddedRunLengthBmp(8000, 400000)));
    files.push_back(read(TBitmap::Create(), crafted::RunLengthBmp(8000)));
    files.push_back(read(TMetafile::Create(), crafted::MetafileDrawingBitmap(5000, MetafileBitmapRecord::StretchDibits,
                                                                            crafted::BlackRows(5000))));
    files.push_back(read(TMetafile::Create(), crafted::MetafileDrawingBitmap(5000, MetafileBitmapRecord::StretchBlt,
                                                                            crafted::BlackRows(5000))));
    files.push_back(read(TMetafile::Create(), crafted::WindowsMetafileDrawingBitmap(5000, crafted::BlackRows(5000))));
    for (const std::string& icon : {crafted::IconHolding(crafted::BlackPng(8000)), crafted::IconClaimingBitmap(8000)}) {
        TStringStream file(icon);
        EXPECT_THROW(TIcon().LoadFromStream(&file), EInvalidGraphic);
    }
    std::vector<std::unique_ptr<TQmView>> views;
    for (std::size_t kind = 0; kind < files.size(); ++kind)
        for (int i = 0; i < 8; ++i)
            views.push_back(Picture(files[kind].get(), 690 + 25 * int(kind % 3), 40 + 25 * (i + 8 * int(kind / 3)), 20, 20));
    for (int i = 0; i < 8; ++i) {
        const std::string row(1000, '\0');
        files.push_back(read(TPngImage::Create(), crafted::BlackAndWhitePng(8000, 8000, [&](std::uint32_t y) {
                                 return y ? row : std::string(1, char(i + 1)) + row.substr(1);
                             })));
        views.push_back(Picture(files.back().get(), 665, 40 + 25 * i, 20, 20));
    }
    // What the scan costs alone, on a page of its own: the crafted files
    // may not spend what it leaves of the budget beyond their own.
    MakePage();
    std::uint64_t before = PicturePixelsDecoded();
    EXPECT_EQ(DrawnAt(100), "40 40") << "alone";
    const std::uint64_t scanned = PicturePixelsDecoded() - before;
    MakePage(std::move(views));
    const std::uint64_t budget =
        PictureBudgetFor(std::uint64_t(page->PageInfo.ScreenWidth) * std::uint64_t(page->PageInfo.ScreenHeight));
    for (const char* drawing : {"drawn", "turned back to"}) {
        before = PicturePixelsDecoded();
        EXPECT_EQ(DrawnAt(100), "40 40") << drawing;
        EXPECT_LE(PicturePixelsDecoded() - before, scanned + budget) << drawing;
    }
}

// The largest pictures a shop's devices make, each a progressive JPEG
// (which its reader gathers whole before a pixel shows) alone on its page:
// the whole glass of a scanner at 600 dpi in colour and a phone's photo of
// 50 MP. Drawn as the preview draws the page at 50, 100 and 200 %, each
// shows its blue left half and its green right half.
TEST(LargestPictures, EachShowsAloneOnItsPageAtEachZoom) {
    for (const SIZE size : {SIZE{5102, 7016}, SIZE{8160, 6144}}) {
        std::string bytes;
        {
            std::unique_ptr<TBitmap> halves(TBitmap::Create());
            halves->SetPixelFormat(pf24bit);
            halves->SetSize(size.cx, size.cy);
            halves->Canvas()->Brush()->SetColor(clBlue);
            halves->Canvas()->FillRect(TRect(0, 0, size.cx / 2, size.cy));
            halves->Canvas()->Brush()->SetColor(clLime);
            halves->Canvas()->FillRect(TRect(size.cx / 2, 0, size.cx, size.cy));
            bytes = JpegInScans(halves.get(), JpegScans::Progressive);
        }
        TStringStream file(bytes);
        std::unique_ptr<TJPEGImage> jpeg(TJPEGImage::Create());
        jpeg->LoadFromStream(&file);
        ExportPages pages;
        const int width = 400, height = int(400 * std::int64_t(size.cy) / size.cx);
        std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
        view->SetspBounds(40, 40, width, height);
        view->Picture()->SetGraphic(jpeg.get());
        std::vector<std::unique_ptr<TQmView>> views;
        views.push_back(std::move(view));
        TQmEndPage* page = pages.AddPage(std::move(views));
        for (const int zoom : {50, 100, 200}) {
            const double k = zoom / 100.0;
            const int sheetWidth = int(page->PageInfo.ScreenWidth * k), sheetHeight = int(page->PageInfo.ScreenHeight * k);
            std::unique_ptr<TBitmap> sheet(TBitmap::Create());
            sheet->SetSize(sheetWidth, sheetHeight);
            sheet->Canvas()->FillRect(TRect(0, 0, sheetWidth, sheetHeight));
            page->Draw(pages.report.get(), sheet->Canvas(), TRect(0, 0, sheetWidth, sheetHeight));
            page->FreeObjects();
            const auto at = [&](int x) {
                return ColorToRGB(sheet->Canvas()->Pixels(int((page->GetspMargin(0) + 40 + x) * k),
                                                          int((page->GetspMargin(1) + 40 + height / 2) * k)));
            };
            const auto near = [](COLORREF got, COLORREF wanted) {
                return std::abs(GetRValue(got) - GetRValue(wanted)) <= 8 && std::abs(GetGValue(got) - GetGValue(wanted)) <= 8 &&
                       std::abs(GetBValue(got) - GetBValue(wanted)) <= 8;
            };
            EXPECT_TRUE(near(at(width / 4), RGB(0, 0, 255))) << size.cx << " x " << size.cy << " at " << zoom << " %";
            EXPECT_TRUE(near(at(width * 3 / 4), RGB(0, 255, 0))) << size.cx << " x " << size.cy << " at " << zoom << " %";
        }
    }
}

}  // namespace

// A form scanned at 300 dpi in black and white (an A4 PNG of a bit a
// pixel) ruled with lines one pixel thick every 37 rows, away from its
// edges, drawn as the
// preview draws its page at 50, 100 and 200 %: each rule shows dark down
// the picture's middle, the paper between them light, as a BMP of the same
// scan shows them (the preview used to draw a PNG's rules in a grey near
// the paper's, 223 at 50 %).
TEST(RuledScan, EveryThinRuleShowsAtEachZoom) {
    constexpr int kWidth = 2480, kHeight = 3508, kFirst = 100, kPitch = 37;
    const std::string paper((kWidth + 7) / 8, '\xFF'), rule(paper.size(), '\0');
    TStringStream file(crafted::BlackAndWhitePng(kWidth, kHeight, [&](std::uint32_t y) {
        return y >= kFirst && y < kHeight - kFirst && (y - kFirst) % kPitch == 0 ? rule : paper;
    }));
    std::unique_ptr<TPngImage> scan(TPngImage::Create());
    scan->LoadFromStream(&file);
    ExportPages pages;
    std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
    constexpr int kLeft = 40, kTop = 40, kShownWidth = 620, kShownHeight = 877;
    view->SetspBounds(kLeft, kTop, kShownWidth, kShownHeight);
    view->Picture()->SetGraphic(scan.get());
    std::vector<std::unique_ptr<TQmView>> views;
    views.push_back(std::move(view));
    TQmEndPage* page = pages.AddPage(std::move(views));
    const int rules = (kHeight - kFirst - 1 - kFirst) / kPitch + 1;
    for (const int zoom : {50, 100, 200}) {
        const double k = zoom / 100.0;
        const int width = int(page->PageInfo.ScreenWidth * k), height = int(page->PageInfo.ScreenHeight * k);
        std::unique_ptr<TBitmap> sheet(TBitmap::Create());
        sheet->SetSize(width, height);
        sheet->Canvas()->FillRect(TRect(0, 0, width, height));
        page->Draw(pages.report.get(), sheet->Canvas(), TRect(0, 0, width, height));
        page->FreeObjects();
        const int x = int((page->GetspMargin(0) + kLeft + kShownWidth / 2) * k);
        const int top = int((page->GetspMargin(1) + kTop) * k), bottom = int((page->GetspMargin(1) + kTop + kShownHeight) * k);
        int dark = 0, light = 0;
        bool inRule = false;
        for (int y = top + 1; y < bottom - 1; ++y) {
            const COLORREF c = ColorToRGB(sheet->Canvas()->Pixels(x, y));
            const int grey = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
            if (grey < 100 && !inRule) ++dark;
            light += grey > 180;
            inRule = grey < 100;
        }
        EXPECT_EQ(dark, rules) << zoom << " %";
        EXPECT_GT(light, (bottom - top) / 2) << zoom << " %";
    }
}
