// Printing, previewing and exporting prepared pages: which pages a page
// list, parity, copies and collation print and in which print jobs, a real
// print to PDF read back with poppler, the export filter's hook order, and
// the preview window reached by class name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

#include "damaged_bmp.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/fileutils.h"
#include "platform/gdi/bmpfile.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/gdi/wingdi.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/metafile.h"
#include "platform/ui/picturebudget.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_reportwindows.h"
#include "report_window_fakes.h"
#include "report/core/qm_utils.h"
#include "support/command_output.h"
#include "support/jpeg_scans.h"
#include "support/photo_files.h"
#include "support/temp_dir.h"
#include "tests/platform/gdi/metafile_fixture.h"

namespace {

std::string PageObjects(const std::string& text, int top = 40, bool printable = true) {
    std::unique_ptr<TQmMemoView> memo(TQmMemoView::Create());
    memo->SetName("Memo1");
    memo->SetspBounds(40, top, 300, 120);
    memo->SetPrintable(printable);
    memo->SetAllFramesVisible(true);
    memo->Font()->SetSize(20);
    memo->Memo->SetText(text);
    memo->Memo1->Assign(memo->Memo.get());
    memo->InPreparedPage = true;
    TStringStream out("");
    WriteByte(&out, 0);
    memo->SaveToStream(&out);
    return out.DataString();
}

class ReportOutput : public testing::Test {
protected:
    void SetUp() override {
        ResetReportWindowFakes();
        report->SetCompressLevel(qmzcNone);
        report->GetPrinter()->FileName = dir.file("job.pdf");
        report->OnProgress = [this](Integer n) {
            printed.push_back(n);
            if (report->GetPrinter()->PageNumber() == 1) jobStarts.push_back(n);
        };
    }
    // `count` pages of template page 1, each with its number as text.
    void Build(int count, int templatePages = 1) {
        while (report->Pages()->GetCount() < templatePages) report->Pages()->AddReportPage();
        for (int i = 0; i < count; ++i) AddPage(0, "Page " + std::to_string(i + 1));
    }
    // The one prepared page: a picture object of `width` x `height` screen
    // pixels at (40, 40) showing `picture`, fitted into it or at its own
    // size; `count` of them, four to a row 10 pixels apart.
    TQmEndPage* PageOfAPicture(TGraphic* picture, int width, int height, bool ownSize, int count = 1) {
        if (report->Pages()->GetCount() == 0) report->Pages()->AddReportPage();
        report->EndPages()->Clear();
        report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
        TQmEndPage* page = report->EndPages()->AddPage(static_cast<TQmReportPage*>(report->Pages()->GetPage(0)));
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
            view->SetspBounds(40 + i % 4 * (width + 10), 40 + i / 4 * (height + 10), width, height);
            if (ownSize) view->SetFlag(QmPictureFlag::PictureStretched, false);
            view->Picture()->SetGraphic(picture);
            view->InPreparedPage = true;
            WriteByte(page->Stream(), view->TypeCode);
            view->SaveToStream(page->Stream());
        }
        return page;
    }
    TQmEndPage* AddPage(int templatePage, const std::string& text) {
        auto* page = static_cast<TQmReportPage*>(report->Pages()->GetPage(templatePage));
        page->TemplatePageNo = templatePage + 1;
        report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
        TQmEndPage* built = report->EndPages()->AddPage(page);
        const std::string objects = PageObjects(text);
        built->Stream()->WriteBuffer(objects.data(), static_cast<Integer>(objects.size()));
        return built;
    }

    TempDir dir;
    std::unique_ptr<TQmReport> report{TQmReport::Create(nullptr)};
    std::vector<int> printed, jobStarts;
};

TEST_F(ReportOutput, PageListsParityCopiesAndCollation) {
    struct Case {
        const char* list;
        int pages, copies, parity;
        bool collate;
        std::vector<int> printed;
    };
    const Case cases[] = {
        {"1,3,5-7", 7, 1, 0, true, {1, 3, 5, 6, 7}},
        {"2-", 5, 1, 0, true, {2, 3, 4, 5}},
        {"", 3, 1, 0, true, {1, 2, 3}},
        {" 1 , 3 ", 3, 1, 0, true, {1, 3}},
        {"", 5, 1, 1, true, {1, 3, 5}},
        {"", 5, 1, 2, true, {2, 4}},
        {"", 3, 1, -1, true, {1, 2, 3}},
        {"2-", 5, 1, 1, true, {3, 5}},
        {"", 3, 2, 0, true, {1, 2, 3, 1, 2, 3}},
        {"", 3, 2, 0, false, {1, 1, 2, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.list << "\" parity " << c.parity << " copies " << c.copies);
        report->EndPages()->Clear();
        Build(c.pages);
        printed.clear();
        report->PrintPreparedPages(c.list, c.copies, c.parity, c.collate);
        EXPECT_EQ(printed, c.printed);
        EXPECT_FALSE(report->Printing);
        EXPECT_EQ(report->DrawMode, 3);
    }
    EXPECT_THROW(report->PrintPreparedPages("1,x", 1, 0, true), EConvertError);
    EXPECT_FALSE(report->Printing);
}

// A list naming none of the pages, or none left once the parity has
// chosen, is told as the export tells it, and no job starts.
TEST_F(ReportOutput, APageListNamingNoPageIsAnError) {
    struct Case {
        const char* list;
        int pages, parity;
    };
    const Case cases[] = {{"99", 1, 0}, {"5-3", 1, 0}, {"2-", 1, 0}, {"0", 1, 0},
                          {"2", 3, 1}, {"1,3", 3, 2}, {"", 1, 2}, {"3-", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.list << "\" parity " << c.parity);
        report->EndPages()->Clear();
        Build(c.pages);
        printed.clear();
        try {
            report->PrintPreparedPages(c.list, 1, c.parity, true);
            ADD_FAILURE() << "printed without a word";
        } catch (const EQmPageListError& e) {
            EXPECT_EQ(e.Message(), AnsiString("Page Number Setting Error! \"") + c.list + "\"");
        }
        EXPECT_TRUE(printed.empty());
        EXPECT_FALSE(report->Printing);
        EXPECT_FALSE(std::ifstream(dir.file("job.pdf")).good());
    }
    report->PrintPreparedPages("1,99", 1, 0, true);
    EXPECT_EQ(printed, (std::vector<int>{1}));
}

// The third of five pages cannot be read: the job is aborted, so no file
// reads as the report printed, and the error reaches the caller in the
// clerk's words.
TEST_F(ReportOutput, APageThatCannotBeDrawnAbortsTheJob) {
    report->OnProgress = nullptr;
    Build(5);
    report->EndPages()->GetPage(2)->Stream()->SetSize(40);
    try {
        report->PrintPreparedPages("", 1, 0, true);
        ADD_FAILURE() << "a page that cannot be drawn printed without a word";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "打印失败：报表文件已损坏，页面内容无法读出。");
    }
    EXPECT_FALSE(report->Printing);
    EXPECT_FALSE(std::ifstream(dir.file("job.pdf")).good()) << "no half file";

    report->PrintPreparedPages("1-2,4-", 1, 0, true);
    const std::string info = CommandOutput("pdfinfo '" + dir.file("job.pdf") + "'");
    EXPECT_NE(info.find("Pages:           4"), std::string::npos) << "the other pages still print: " << info;
}

// A job whose file cannot be written (a missing folder here, a full disk
// in a shop) is an error the caller hears of in the clerk's words, with
// the report ready to print again; never a success, never the end of the
// program.
TEST_F(ReportOutput, AJobNotWrittenIsAnErrorAndTheReportPrintsAgain) {
    report->OnProgress = nullptr;
    Build(2);
    report->GetPrinter()->FileName = dir.file("没有/job.pdf");
    try {
        report->PrintPreparedPages("", 1, 0, true);
        ADD_FAILURE() << "a job not written told as printed";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.Message(), "打印失败：找不到文件所在的文件夹，请换一个文件夹后重试。");
    }
    EXPECT_FALSE(report->Printing);
    EXPECT_FALSE(report->GetPrinter()->Printing());

    report->GetPrinter()->FileName = dir.file("job.pdf");
    report->PrintPreparedPages("", 1, 0, true);
    EXPECT_NE(CommandOutput("pdfinfo '" + dir.file("job.pdf") + "'").find("Pages:           2"), std::string::npos);
}

TEST_F(ReportOutput, NothingPreparedPrintsNothingAndResetsTheTargetPaper) {
    report->TargetPaper = 9;
    report->PrintScale = 50;
    report->PrintPreparedPages("", 1, 0, true);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(report->TargetPaper, -1);
    EXPECT_EQ(report->PrintScale, 100);
}

TEST_F(ReportOutput, ANewPrintJobForAFlaggedTemplatePageAndForAnotherPaper) {
    report->Pages()->AddReportPage();
    static_cast<TQmReportPage*>(report->Pages()->AddReportPage())->NewPrintJob = true;
    AddPage(0, "1");
    AddPage(0, "2");
    AddPage(1, "3");
    AddPage(1, "4");
    report->PrintPreparedPages("", 1, 0, true);
    EXPECT_EQ(printed, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(jobStarts, (std::vector<int>{1, 3}));

    report->EndPages()->Clear();
    Build(4);
    TQmEndPage* small = report->EndPages()->GetPage(2);
    small->PaperSize = 256;
    small->PaperWidth = 1480;
    small->PaperHeight = 2100;
    printed.clear();
    jobStarts.clear();
    report->PrintPreparedPages("", 1, 0, true);
    EXPECT_EQ(printed, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(jobStarts, (std::vector<int>{1, 3, 4}));
}

TEST_F(ReportOutput, OnEndPrintPageEndsTheJobAndMayMoveTheLoop) {
    Build(5);
    std::vector<int> told;
    report->OnEndPrintPage = [&](Integer& index) {
        told.push_back(index);
        if (index == 0) index = 2;
    };
    report->PrintPreparedPages("", 1, 0, true);
    EXPECT_EQ(told, (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(printed, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(jobStarts, printed);
}

// However a run splits into print jobs, a run printed to a file keeps every
// page of every job in that file, in order, each on its own paper.
TEST_F(ReportOutput, EveryJobOfARunPrintedToAFileLandsInIt) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<const char*> sizes;  // pdfinfo's page sizes, in points
    };
    const char* a4 = "595 x 842 pts";
    const char* a5Landscape = "595 x 420 pts";
    const Case cases[] = {
        {"an A4 page and an A5 landscape page",
         [&] {
             Build(1, 2);
             static_cast<TQmReportPage*>(report->Pages()->GetPage(1))->ChangePaper(11, 0, 0, -1, 1);
             AddPage(1, "Page 2");
         },
         {a4, a5Landscape}},
        {"a template page asking for its own job",
         [&] {
             report->Pages()->AddReportPage();
             static_cast<TQmReportPage*>(report->Pages()->AddReportPage())->NewPrintJob = true;
             AddPage(0, "Page 1");
             AddPage(1, "Page 2");
             AddPage(0, "Page 3");
         },
         {a4, a4, a4}},
        {"a handler ending each page's job",
         [&] {
             Build(3);
             report->OnEndPrintPage = [](Integer&) {};
         },
         {a4, a4, a4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report = std::unique_ptr<TQmReport>(TQmReport::Create(nullptr));
        SetUp();
        report->OnProgress = nullptr;
        c.arrange();
        report->PrintPreparedPages("", 1, 0, true);
        const std::string pdf = dir.file("job.pdf");
        const std::string n = std::to_string(c.sizes.size());
        const std::string info = CommandOutput("pdfinfo -f 1 -l " + n + " '" + pdf + "'");
        EXPECT_NE(info.find("Pages:           " + n), std::string::npos) << info;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const std::string page = std::to_string(i + 1);
            const std::string size = "Page" + std::string(5 - page.size(), ' ') + page + " size:  " + c.sizes[i];
            EXPECT_NE(info.find(size), std::string::npos) << size << "\n" << info;
            const std::string text = CommandOutput("pdftotext -f " + page + " -l " + page + " '" + pdf + "' -");
            EXPECT_NE(text.find("Page " + page), std::string::npos) << text;
        }
    }
}

// A page of the printed PDF in grey at 50 pixels per inch.
struct GreyPage {
    GreyPage(const std::string& pdf, int page, const std::string& prefix) {
        const std::string n = std::to_string(page);
        CommandOutput("pdftoppm -r 50 -gray -f " + n + " -l " + n + " -singlefile '" + pdf + "' '" + prefix + "'");
        std::ifstream in(prefix + ".pgm", std::ios::binary);
        std::string magic;
        int depth = 0;
        in >> magic >> width >> height >> depth;
        in.get();
        pixels.resize(static_cast<std::size_t>(width * height));
        in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    }
    // Dark pixels in the rectangle, given in screen pixels of the paper.
    int Dark(int left, int top, int right, int bottom) const {
        auto at = [](int px) { return px * 50 / 96; };
        int dark = 0;
        for (int y = at(top); y < std::min(at(bottom), height); ++y)
            for (int x = at(left); x < std::min(at(right), width); ++x)
                dark += static_cast<unsigned char>(pixels[std::size_t(y * width + x)]) < 128;
        return dark;
    }
    int width = 0, height = 0;
    std::string pixels;
};

TEST_F(ReportOutput, ThreePagesPrintToPdf) {
    report->OnProgress = nullptr;
    Build(3);
    report->ReportInfo[0] = "顾客取机凭证";
    report->PrintPreparedPages("", 1, 0, true);
    const std::string file = dir.file("job.pdf");
    const std::string info = CommandOutput("pdfinfo '" + file + "'");
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // The text object's frame and text lie past the 15 mm margins, 40
    // pixels in: "Page 2" in 20-point letters fills its first line.
    const GreyPage page(file, 2, dir.file("page"));
    EXPECT_EQ(page.width, 414);  // 210 mm
    EXPECT_GT(page.Dark(100, 100, 200, 130), 40);
    EXPECT_EQ(page.Dark(0, 0, 90, 90), 0);
    CommandOutput("pdftoppm -png -r 50 -f 2 -l 2 -singlefile '" + file + "' '" + ScreenshotDir() + "prepared-print'");
}

TEST_F(ReportOutput, OnATargetPaperThePageIsScaledToIt) {
    report->OnProgress = nullptr;
    Build(1);
    report->TargetPaper = QmCustomPaperCode;
    report->TargetPaperWidth = 1480;
    report->TargetPaperHeight = 2100;
    report->PrintPreparedPages("", 1, 0, true);
    EXPECT_EQ(report->TargetPaper, -1);
    const std::string info = CommandOutput("pdfinfo '" + dir.file("job.pdf") + "'");
    EXPECT_NE(info.find("Page size:       420 x 595 pts"), std::string::npos) << info;
    // "Page 1", from 97 to about 190 pixels in on the A4 page, lies from
    // 68 to about 135 in, below its frame's top line at 70.
    const GreyPage page(dir.file("job.pdf"), 1, dir.file("page"));
    EXPECT_GT(page.Dark(70, 70, 140, 95), 20);
    EXPECT_EQ(page.Dark(145, 73, 200, 95), 0);
    CommandOutput("pdftoppm -png -r 50 -singlefile '" + dir.file("job.pdf") + "' '" + ScreenshotDir() + "prepared-target-paper'");
}

TEST_F(ReportOutput, TheBackgroundAndNonPrintableObjectsPrintOnlyWhenEverythingDoes) {
    report->OnProgress = nullptr;
    report->Pages()->AddReportPage();
    std::unique_ptr<TBitmap> black(TBitmap::Create());
    black->SetSize(20, 20);
    black->Canvas()->Brush()->SetColor(clBlack);
    black->Canvas()->FillRect(TRect{0, 0, 20, 20});
    std::unique_ptr<TPicture> picture(TPicture::Create());
    picture->Assign(black.get());
    report->EndPages()->AddBkPicture(500, 700, 100, 100, picture.get());
    TQmEndPage* page = report->EndPages()->AddPage(static_cast<TQmReportPage*>(report->Pages()->GetPage(0)));
    const std::string objects = PageObjects("shown") + PageObjects("hidden", 300, false);
    page->Stream()->WriteBuffer(objects.data(), static_cast<Integer>(objects.size()));
    for (bool everything : {false, true}) {
        SCOPED_TRACE(everything);
        report->PrintEverything = everything;
        report->PrintPreparedPages("", 1, 0, true);
        const GreyPage printed(dir.file("job.pdf"), 1, dir.file("page"));
        EXPECT_GT(printed.Dark(100, 100, 200, 130), 20);
        EXPECT_EQ(printed.Dark(510, 710, 590, 790) > 1000, everything);
        EXPECT_EQ(printed.Dark(100, 360, 200, 390) > 20, everything);
    }
}

// Page 1 of a printed PDF drawn at `dpi` pixels per inch, as red, green
// and blue bytes.
struct ColourPage {
    ColourPage(const std::string& pdf, const std::string& prefix, int dpi) {
        CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + pdf + "' '" + prefix + "'");
        std::ifstream in(prefix + ".ppm", std::ios::binary);
        std::string magic;
        int depth = 0;
        in >> magic >> width >> height >> depth;
        in.get();
        rgb.resize(static_cast<std::size_t>(width * height * 3));
        in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
    }
    unsigned char Red(int x, int y) const { return Byte(x, y, 0); }
    unsigned char Green(int x, int y) const { return Byte(x, y, 1); }
    unsigned char Blue(int x, int y) const { return Byte(x, y, 2); }
    int width = 0, height = 0;
    std::string rgb;

private:
    unsigned char Byte(int x, int y, int channel) const {
        return static_cast<unsigned char>(rgb[std::size_t((y * width + x) * 3 + channel)]);
    }
};

// The pixels of a page near pure blue, green and red: how many, and where
// on average.
struct PrimaryInks {
    struct Ink {
        long count = 0, x = 0, y = 0;
        void Add(int atX, int atY) {
            ++count;
            x += atX;
            y += atY;
        }
        long MeanX() const { return x / count; }
        long MeanY() const { return y / count; }
    };
    explicit PrimaryInks(const ColourPage& page) {
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const int r = page.Red(x, y), g = page.Green(x, y), b = page.Blue(x, y);
                if (b > 200 && g < 60 && r < 60) blue.Add(x, y);
                if (g > 200 && b < 60 && r < 60) green.Add(x, y);
                if (r > 200 && g < 60 && b < 60) red.Add(x, y);
            }
    }
    Ink blue, green, red;
};

// Pixels of a page of the printed PDF at 20 pixels per inch whose red
// stands well apart from their green: coloured ink.
int ColouredPixels(const std::string& pdf, const std::string& prefix) {
    const ColourPage page(pdf, prefix, 20);
    int coloured = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) coloured += page.Red(x, y) - page.Green(x, y) > 100;
    return coloured;
}

// The pictures of a printed PDF as poppler lists them: width and height.
std::vector<std::pair<int, int>> PdfImages(const std::string& pdf) {
    const std::string listed = CommandOutput("pdfimages -list '" + pdf + "'");
    std::vector<std::pair<int, int>> images;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string pageNumber, number, type;
        int width = 0, height = 0;
        if (fields >> pageNumber >> number >> type >> width >> height) images.emplace_back(width, height);
    }
    return images;
}

// The colour switch reaches the printer on every job, also when the paper
// stays the same from one job to the next.
TEST_F(ReportOutput, TheColourSwitchHoldsForEachJobOnTheSamePaper) {
    report->OnProgress = nullptr;
    report->Pages()->AddReportPage();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmEndPage* page = report->EndPages()->AddPage(static_cast<TQmReportPage*>(report->Pages()->GetPage(0)));
    std::unique_ptr<TQmMemoView> red(TQmMemoView::Create());
    red->SetName("Red");
    red->SetspBounds(40, 40, 300, 300);
    red->FillColor = clRed;
    red->InPreparedPage = true;
    TStringStream out("");
    WriteByte(&out, 0);
    red->SaveToStream(&out);
    page->Stream()->WriteBuffer(out.DataString().data(), static_cast<Integer>(out.DataString().size()));
    for (bool colour : {true, false, true}) {
        SCOPED_TRACE(colour);
        report->ColorPrint = colour;
        report->PrintPreparedPages("", 1, 0, true);
        const int coloured = ColouredPixels(dir.file("job.pdf"), dir.file("colour"));
        if (colour) EXPECT_GT(coloured, 500);
        else EXPECT_EQ(coloured, 0);
    }
}

// A metafile picture is drawn onto the printer as it is, its lines and
// shapes staying vectors: the file holds only the picture's own 2 x 2
// bitmap, no picture of the whole drawing.
TEST_F(ReportOutput, APrintedMetafilePictureStaysVectors) {
    report->OnProgress = nullptr;
    report->Pages()->AddReportPage();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmEndPage* page = report->EndPages()->AddPage(static_cast<TQmReportPage*>(report->Pages()->GetPage(0)));
    std::unique_ptr<TQmPictureView> logo(TQmPictureView::Create());
    logo->SetspBounds(40, 40, 400, 200);
    TMetafile picture;
    TStringStream in(SampleEmf());
    picture.LoadFromStream(&in);
    logo->Picture()->SetGraphic(&picture);
    logo->InPreparedPage = true;
    WriteByte(page->Stream(), logo->TypeCode);
    logo->SaveToStream(page->Stream());
    report->PrintPreparedPages("", 1, 0, true);
    const std::vector<std::pair<int, int>> images = PdfImages(dir.file("job.pdf"));
    int large = 0;
    for (const auto& [width, height] : images) large += width > 2 || height > 2;
    EXPECT_EQ(large, 0) << CommandOutput("pdfimages -list '" + dir.file("job.pdf") + "'");
}

// A phone photo (2400x1800, blue on its left half, green on its right)
// from a JPEG, a PNG and a BMP file, printed 60 x 45 mm: the PDF holds it
// as one picture of no more pixels than the printer's it covers (not the
// photo's own), and the printed page shows its two halves. The page drawn
// and its objects written again after the report is saved and opened
// give the bytes the build wrote.
TEST_F(ReportOutput, APhotoFilePrintsAtThePrinterPixelsItCoversAndSavesAsBuilt) {
    report->OnProgress = nullptr;
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(2400, 1800, clBlue, clLime);
    const struct {
        const char* kind;
        std::function<TGraphic*()> make;
    } files[] = {{"JPEG", [] { return static_cast<TGraphic*>(TJPEGImage::Create()); }},
                 {"PNG", [] { return static_cast<TGraphic*>(TPngImage::Create()); }},
                 {"BMP", [] { return static_cast<TGraphic*>(TBitmap::Create()); }}};
    constexpr int kShownWidth = 227, kShownHeight = 170;  // 60 x 45 mm on the screen
    for (const auto& file : files) {
        SCOPED_TRACE(file.kind);
        const std::unique_ptr<TGraphic> picture = ReadBackAs(file.make, photo.get());
        TQmEndPage* page = PageOfAPicture(picture.get(), kShownWidth, kShownHeight, false);
        const std::string built(static_cast<const char*>(page->Stream()->Memory()),
                                static_cast<std::size_t>(page->Stream()->Size()));

        int dpi = 0;
        report->OnProgress = [&](Integer) {
            dpi = GetDeviceCaps(report->GetPrinter()->GetCanvas()->Handle(), LOGPIXELSX);
        };
        report->PrintPreparedPages("", 1, 0, true);
        report->OnProgress = nullptr;
        ASSERT_GT(dpi, 96);
        const std::vector<std::pair<int, int>> images = PdfImages(dir.file("job.pdf"));
        ASSERT_EQ(images.size(), 1u) << CommandOutput("pdfimages -list '" + dir.file("job.pdf") + "'");
        const int covered = kShownWidth * dpi / 96;
        EXPECT_LE(images[0].first, covered + 2);
        EXPECT_GE(images[0].first, covered - 2);
        // Drawn at the screen's pixels, each half of the photo covers half
        // the picture's place, the blue one left of the green one.
        const PrimaryInks printed(ColourPage(dir.file("job.pdf"), dir.file("photo"), 96));
        const long half = kShownWidth * kShownHeight / 2;
        EXPECT_GT(printed.blue.count, half * 9 / 10);
        EXPECT_LT(printed.blue.count, half * 11 / 10);
        EXPECT_GT(printed.green.count, half * 9 / 10);
        EXPECT_LT(printed.green.count, half * 11 / 10);
        if (printed.blue.count > 0 && printed.green.count > 0) {
            EXPECT_LT(printed.blue.MeanX() + kShownWidth / 4, printed.green.MeanX());
        }

        report->SavePreparedFile(dir.file("photo.qmp"));
        report->EndPages()->Clear();
        report->LoadPreparedFile(dir.file("photo.qmp"));
        ASSERT_EQ(report->EndPages()->GetCount(), 1);
        TQmEndPage* opened = report->EndPages()->GetPage(0);
        std::unique_ptr<TBitmap> sheet(TBitmap::Create());
        sheet->SetSize(400, 566);
        opened->Draw(report.get(), sheet->Canvas(), TRect(0, 0, 400, 566));
        opened->StoreObjects(report.get());
        const std::string again(static_cast<const char*>(opened->Stream()->Memory()),
                                static_cast<std::size_t>(opened->Stream()->Size()));
        EXPECT_TRUE(again == built) << "objects written again: " << again.size() << " bytes, built " << built.size();
    }
}

// Sixteen phone photos (4000 x 3000, blue left and green right under a
// grain of noise, as a progressive JPEG of a few megabytes) on a sheet, 40
// x 30 mm each: a progressive file is gathered whole before a pixel of it
// shows, so together they cost more than the page's picture budget, on the
// screen and on a 600-dpi printer alike; still every photo is a real
// picture, drawn and printed with its two halves, none a blank box.
TEST_F(ReportOutput, APageOfRealPhotosPastItsBudgetShowsEveryOne) {
    report->OnProgress = nullptr;
    TStringStream file(ProgressivePhonePhoto());
    std::unique_ptr<TJPEGImage> jpeg(TJPEGImage::Create());
    jpeg->LoadFromStream(&file);
    constexpr int kCount = 16, kWidth = 151, kHeight = 113;  // 40 x 30 mm on the screen
    TQmEndPage* page = PageOfAPicture(jpeg.get(), kWidth, kHeight, false, kCount);
    ASSERT_GT(std::uint64_t(kCount) * 4000 * 3000, PictureBudgetFor(std::uint64_t(4961) * 7016));

    // Drawn as the preview draws the page at its own size: each photo's
    // place (within the page's margins) holds its blue half and its green
    // half.
    const int pageWidth = page->PageInfo.ScreenWidth, pageHeight = page->PageInfo.ScreenHeight;
    std::unique_ptr<TBitmap> sheet(TBitmap::Create());
    sheet->SetSize(pageWidth, pageHeight);
    page->Draw(report.get(), sheet->Canvas(), TRect(0, 0, pageWidth, pageHeight));
    page->FreeObjects();
    std::string blank;
    for (int i = 0; i < kCount; ++i) {
        const int left = page->GetspMargin(0) + 40 + i % 4 * (kWidth + 10);
        const int top = page->GetspMargin(1) + 40 + i / 4 * (kHeight + 10);
        long blue = 0, green = 0;
        for (int y = top + 10; y < top + kHeight - 10; y += 4)
            for (int x = left + 10; x < left + kWidth - 10; x += 4) {
                const COLORREF got = ColorToRGB(sheet->Canvas()->Pixels(x, y));
                blue += GetBValue(got) > 200 && GetGValue(got) < 60;
                green += GetGValue(got) > 200 && GetBValue(got) < 60;
            }
        if (blue < 200 || green < 200) blank += " " + std::to_string(i + 1);
    }
    EXPECT_EQ(blank, "") << "photos drawn without their halves";

    // Printed to PDF and read back with poppler at 96 dpi: the halves of
    // all sixteen.
    report->PrintPreparedPages("", 1, 0, true);
    const PrimaryInks printed(ColourPage(dir.file("job.pdf"), dir.file("photos"), 96));
    const long halves = long(kCount) * kWidth * kHeight / 2;
    EXPECT_GT(printed.blue.count, halves * 9 / 10);
    EXPECT_GT(printed.green.count, halves * 9 / 10);
}

// The picture record among the stored objects (the last object's) that
// holds `sound` made to hold `damaged`, its end moved with it.
bool ReplacePictureBytes(TMemoryStream* objects, const std::string& sound, const std::string& damaged) {
    std::string bytes(static_cast<const char*>(objects->Memory()), std::size_t(objects->Size()));
    const std::size_t at = bytes.find(sound);
    if (at == std::string::npos || at < 4) return false;
    bytes.replace(at, sound.size(), damaged);
    const auto end = std::uint32_t(at + damaged.size());
    for (int i = 0; i < 4; ++i) bytes[at - 4 + std::size_t(i)] = char(end >> (8 * i) & 0xFF);
    objects->Clear();
    objects->WriteBuffer(bytes.data(), Integer(bytes.size()));
    return true;
}

// A page of a text, a sound picture (red) and a damaged picture (blue
// where it is a photo) of each kind: a run-length BMP whose move runs past
// its last row, files cut short, a PNG whose pixels' chunk says more than
// the file holds. The page draws and prints its text and its sound
// picture, and the damaged picture's object draws as far as its file was
// read or as a frame; never blank, never the whole page refused.
TEST_F(ReportOutput, ADamagedPictureDrawsAsFarAsReadOrAsAFrameInItsOwnObjectOnly) {
    report->OnProgress = nullptr;
    const std::unique_ptr<TBitmap> red = TwoHalvesPhoto(4, 2, clRed, clRed);
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(64, 48, clBlue, clBlue);
    const auto saved = [](TGraphic* graphic) {
        TStringStream bytes("");
        graphic->SaveToStream(&bytes);
        return bytes.DataString();
    };
    const auto read = [](TGraphic* graphic, const std::string& bytes) {
        TStringStream file(bytes);
        graphic->LoadFromStream(&file);
        return std::shared_ptr<TGraphic>(graphic);
    };
    const auto half = [](const std::string& file) { return file.substr(0, file.size() / 2); };
    // The chunk after the PNG's header said to hold 2 GB.
    const auto longChunk = [](std::string file) { return file.replace(33, 4, "\x7F\xFF\xFF\xF0"); };
    const HBITMAP mask = CreateBitmap(64, 48, 1, 1, nullptr);
    const std::string icon = WriteIco(photo->Handle(), mask);
    DeleteObject(mask);
    const struct {
        const char* name;
        std::shared_ptr<TGraphic> picture;
        std::function<bool(TMemoryStream*, const std::string&)> damage;  // else cut at half
        bool refused = false;  // as read: none of its pixels show
    } cases[] = {
        {"run-length BMP whose move runs past its last row", BlueRunLengthBmp(),
         [](TMemoryStream* objects, const std::string&) { return DamageBlueRuns(objects); }, true},
        {"baseline JPEG cut short", ReadBackAs([] { return static_cast<TGraphic*>(TJPEGImage::Create()); }, photo.get()), nullptr},
        {"progressive JPEG cut short", read(TJPEGImage::Create(), JpegInScans(photo.get(), JpegScans::Progressive)), nullptr},
        {"PNG cut short", ReadBackAs([] { return static_cast<TGraphic*>(TPngImage::Create()); }, photo.get()), nullptr},
        {"PNG whose pixels' chunk says more than the file holds",
         ReadBackAs([] { return static_cast<TGraphic*>(TPngImage::Create()); }, photo.get()),
         [&](TMemoryStream* objects, const std::string& sound) { return ReplacePictureBytes(objects, sound, longChunk(sound)); }},
        {"BMP cut short", ReadBackAs([] { return static_cast<TGraphic*>(TBitmap::Create()); }, photo.get()), nullptr},
        {"icon cut short", read(TIcon::Create(), icon), nullptr},
        {"metafile cut short", read(TMetafile::Create(), SampleEmf()), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report->EndPages()->Clear();
        report->Pages()->Clear();
        Build(1);
        TQmEndPage* page = report->EndPages()->GetPage(0);
        for (const auto& [picture, top] : {std::pair{static_cast<TGraphic*>(red.get()), 200}, std::pair{c.picture.get(), 300}}) {
            std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
            view->SetspBounds(40, top, 100, 50);
            view->Picture()->SetGraphic(picture);
            view->InPreparedPage = true;
            WriteByte(page->Stream(), view->TypeCode);
            view->SaveToStream(page->Stream());
        }
        const std::string sound = saved(c.picture.get());
        ASSERT_TRUE(c.damage ? c.damage(page->Stream(), sound) : ReplacePictureBytes(page->Stream(), sound, half(sound)));

        const int left = page->GetspMargin(0) + 40, top = page->GetspMargin(1);
        std::unique_ptr<TBitmap> sheet(TBitmap::Create());
        sheet->SetSize(page->PageInfo.ScreenWidth, page->PageInfo.ScreenHeight);
        sheet->Canvas()->FillRect(TRect(0, 0, sheet->Width(), sheet->Height()));
        ASSERT_NO_THROW(page->Draw(report.get(), sheet->Canvas(), TRect(0, 0, sheet->Width(), sheet->Height())));
        page->FreeObjects();
        const auto count = [&](int from, const std::function<bool(TColor)>& is) {
            int n = 0;
            for (int y = top + from; y < top + from + 50; ++y)
                for (int x = left; x < left + 300; ++x) n += is(sheet->Canvas()->Pixels(x, y));
            return n;
        };
        const auto colour = [](TColor wanted) { return [wanted](TColor got) { return got == wanted; }; };
        EXPECT_GT(count(40, colour(clBlack)), 50) << "the text";
        EXPECT_GT(count(200, colour(clRed)), 4000) << "the sound picture";
        EXPECT_GT(count(300, [](TColor got) { return got != clWhite; }), 0) << "the damaged picture, as far as read or a frame";
        if (c.refused) {
            EXPECT_EQ(count(300, colour(clBlue)), 0) << "the refused picture's pixels";
        }
        report->PrintPreparedPages("", 1, 0, true);
        const PrimaryInks printed(ColourPage(dir.file("job.pdf"), dir.file("damaged"), 96));
        EXPECT_GT(printed.red.count, 4000);
        if (c.refused) {
            EXPECT_EQ(printed.blue.count, 0);
        }
    }
}

// A 4000 x 3000 photo not stretched, in an object of 60 x 45 mm, shows its
// top left corner at its own size: 227 x 170 of its pixels, blue on the
// left 100 of its top 80 rows, green right of that, red below. Printed to
// PDF, the file holds that corner alone, at no more pixels than the corner
// has (the printer's rectangle has more), and the page shows the corner's
// own colours where the screen shows them. A JPEG decodes no more of itself
// than the corner; a PNG, read whole, is cut to it.
TEST_F(ReportOutput, APhotoNotStretchedPrintsOnlyThePartItsObjectShows) {
    report->OnProgress = nullptr;
    constexpr int kShownWidth = 227, kShownHeight = 170;
    constexpr long kBlue = 100L * 80, kGreen = (kShownWidth - 100L) * 80, kRed = kShownWidth * (kShownHeight - 80L);
    std::unique_ptr<TBitmap> photo(TBitmap::Create());
    photo->SetPixelFormat(pf24bit);
    photo->SetSize(4000, 3000);
    for (const auto& [colour, part] : {std::pair{clRed, TRect(0, 80, 4000, 3000)}, std::pair{clLime, TRect(100, 0, 4000, 80)},
                                       std::pair{clBlue, TRect(0, 0, 100, 80)}}) {
        photo->Canvas()->Brush()->SetColor(colour);
        photo->Canvas()->FillRect(part);
    }
    const struct {
        const char* kind;
        std::function<TGraphic*()> make;
        // The most a print may decode: read again from the page, a JPEG
        // decodes its corner (in whole blocks); a PNG is read whole once.
        std::uint64_t decodable;
    } files[] = {{"JPEG", [] { return static_cast<TGraphic*>(TJPEGImage::Create()); }, 240u * 176},
                 {"PNG", [] { return static_cast<TGraphic*>(TPngImage::Create()); }, 4000u * 3000}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.kind);
        const std::unique_ptr<TGraphic> picture = ReadBackAs(file.make, photo.get());
        PageOfAPicture(picture.get(), kShownWidth, kShownHeight, true);
        const std::uint64_t before = PicturePixelsDecoded();
        report->PrintPreparedPages("", 1, 0, true);
        EXPECT_LE(PicturePixelsDecoded() - before, file.decodable);
        const std::vector<std::pair<int, int>> images = PdfImages(dir.file("job.pdf"));
        ASSERT_EQ(images.size(), 1u) << CommandOutput("pdfimages -list '" + dir.file("job.pdf") + "'");
        EXPECT_NEAR(images[0].first, kShownWidth, 2);
        EXPECT_NEAR(images[0].second, kShownHeight, 2);
        const PrimaryInks printed(ColourPage(dir.file("job.pdf"), dir.file("corner"), 96));
        EXPECT_NEAR(printed.blue.count, kBlue, kBlue / 10);
        EXPECT_NEAR(printed.green.count, kGreen, kGreen / 10);
        EXPECT_NEAR(printed.red.count, kRed, kRed / 10);
        if (printed.blue.count > 0 && printed.green.count > 0 && printed.red.count > 0) {
            EXPECT_LT(printed.blue.MeanX() + 50, printed.green.MeanX()) << "blue left of green";
            EXPECT_LT(printed.blue.MeanY() + 50, printed.red.MeanY()) << "blue above red";
        }
    }
}

// A logo of 8 x 8 pixels, its left half opaque blue and its right half
// clear: through a palette with a transparency chunk, whose clear entry is
// black, and as colour with alpha, whose clear pixels hold red.
const std::string kPaletteLogo(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00\x08\x08\x03\x00"
    "\x00\x00\xf3\xd1\x4e\xb9\x00\x00\x00\x06\x50\x4c\x54\x45\x00\x00\xff\x00\x00\x00\x7b\x62\xbf\x3e\x00\x00\x00"
    "\x02\x74\x52\x4e\x53\xff\x00\xe5\xb7\x30\x4a\x00\x00\x00\x11\x49\x44\x41\x54\x78\xda\x63\x60\x00\x02\x46\x20"
    "\x60\xa0\x8c\x01\x00\x04\x88\x00\x21\x8f\xeb\xd6\xe8\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    106);
const std::string kAlphaLogo(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00\x08\x08\x06\x00"
    "\x00\x00\xc4\x0f\xbe\x8b\x00\x00\x00\x17\x49\x44\x41\x54\x78\xda\x63\x60\x60\xf8\xff\x1f\x19\x03\x09\x06\x64"
    "\xcc\x30\x32\x14\x00\x00\x41\x86\x5f\xa1\xb1\x4a\x5e\x99\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    80);

// The inks of a drawn page: the logo's blue, the yellow under it, and the
// black or red its clear half must not show.
struct LogoInks {
    long blue = 0, yellow = 0, wrong = 0;
    void Add(int r, int g, int b) {
        blue += b > 200 && r < 60 && g < 60;
        yellow += r > 200 && g > 200 && b < 60;
        wrong += (r < 60 && g < 60 && b < 60) || (r > 200 && g < 60 && b < 60);
    }
};

void ExpectLogoOverYellow(const LogoInks& inks) {
    EXPECT_EQ(inks.wrong, 0);
    EXPECT_GT(inks.blue, 100);
    EXPECT_GT(inks.yellow, inks.blue * 8 / 10);
    EXPECT_LT(inks.yellow, inks.blue * 12 / 10);
}

TEST_F(ReportOutput, ALogosClearPartsShowWhatLiesUnderItBuiltReopenedAndPrinted) {
    report->OnProgress = nullptr;
    report->Pages()->AddReportPage();
    auto* templatePage = static_cast<TQmReportPage*>(report->Pages()->GetPage(0));
    for (const std::string* logo : {&kPaletteLogo, &kAlphaLogo}) {
        SCOPED_TRACE(logo == &kPaletteLogo ? "palette" : "alpha");
        std::unique_ptr<TPngImage> png(TPngImage::Create());
        TStringStream file(*logo);
        png->LoadFromStream(&file);
        report->EndPages()->Clear();
        report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
        TQmEndPage* page = report->EndPages()->AddPage(templatePage);
        std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
        view->SetspBounds(40, 40, 120, 120);
        view->FillColor = clYellow;
        view->SetFlag(QmPictureFlag::PictureStretched, true);
        view->Picture()->SetGraphic(png.get());
        view->InPreparedPage = true;
        WriteByte(page->Stream(), view->TypeCode);
        view->SaveToStream(page->Stream());

        const auto drawn = [&](const char* when) {
            SCOPED_TRACE(when);
            std::unique_ptr<TBitmap> sheet(TBitmap::Create());
            sheet->SetSize(400, 566);
            sheet->Canvas()->FillRect(TRect(0, 0, 400, 566));
            report->EndPages()->GetPage(0)->Draw(report.get(), sheet->Canvas(), TRect(0, 0, 400, 566));
            LogoInks inks;
            for (int y = 0; y < 566; ++y)
                for (int x = 0; x < 400; ++x) {
                    const TColor c = sheet->Canvas()->Pixels(x, y);
                    inks.Add(GetRValue(c), GetGValue(c), GetBValue(c));
                }
            ExpectLogoOverYellow(inks);
        };
        drawn("built");
        report->SavePreparedFile(dir.file("logo.qmp"));
        report->EndPages()->Clear();
        report->LoadPreparedFile(dir.file("logo.qmp"));
        ASSERT_EQ(report->EndPages()->GetCount(), 1);
        drawn("reopened");

        report->PrintPreparedPages("", 1, 0, true);
        const ColourPage printed(dir.file("job.pdf"), dir.file("logo"), 96);
        LogoInks inks;
        for (int y = 0; y < printed.height; ++y)
            for (int x = 0; x < printed.width; ++x) inks.Add(printed.Red(x, y), printed.Green(x, y), printed.Blue(x, y));
        SCOPED_TRACE("printed");
        ExpectLogoOverYellow(inks);
    }
}

// An export filter that writes down each hook it receives.
class RecordingFilter : public TQmExportFilter {
public:
    using TQmExportFilter::TQmExportFilter;
    void OnBeginDoc() override { log.push_back(Stream ? "BeginDoc+file" : "BeginDoc"); }
    void OnEndDoc() override { log.push_back("EndDoc"); }
    void OnBeginPage() override { log.push_back("BeginPage"); }
    void OnEndPage() override {
        log.push_back("EndPage");
        if (stopAfterFirst) Report->SetTerminated(true);
    }
    void OnExportPage(TQmEndPage* page) override {
        const AnsiString text = page->Page()->GetObjects()[0]->Memo->Strings(0);
        log.push_back("Page " + text);
        if (text == failOnPage) throw EReadError("broken page");
        if (Stream) Stream->WriteBuffer(text.data(), Integer(text.size()));
    }
    void OnExportFailed() override { log.push_back("Failed"); }
    Word ShowModal() override {
        log.push_back("ShowModal");
        if (!chosenName.empty()) FileName = chosenName;
        return modalResult;
    }
    std::vector<std::string> log;
    AnsiString chosenName;
    Word modalResult = 1;
    bool stopAfterFirst = false;
    AnsiString failOnPage;  // the text of the page that raises
};

class ReportExport : public ReportOutput {
protected:
    void SetUp() override {
        ReportOutput::SetUp();
        filter.OnBeforeExport = [this](const AnsiString& name, bool& go) {
            filter.log.push_back("Before " + name);
            go = proceed;
        };
        // The dialog picks the target.
        filter.chosenName = dir.file("out.xls");
        filter.OnAfterExport = [this](const AnsiString& name) { filter.log.push_back("After " + name); };
    }
    RecordingFilter filter{nullptr};
    bool proceed = true;
};

TEST_F(ReportExport, TheHooksComeInTheirOrder) {
    Build(2);
    filter.CreateFile = true;
    report->ExportPreparedPages(&filter, "a.xls");
    const std::string out = dir.file("out.xls");
    EXPECT_EQ(filter.log, (std::vector<std::string>{"Before a.xls", "ShowModal", "BeginDoc+file", "BeginPage",
                                                    "Page Page 1", "EndPage", "BeginPage", "Page Page 2", "EndPage",
                                                    "EndDoc", "After " + out}));
    EXPECT_EQ(filter.PageCount, 2);
    EXPECT_EQ(printed, (std::vector<int>{1, 2}));
    EXPECT_EQ(filter.Stream, nullptr);
    EXPECT_TRUE(std::ifstream(out).good());
    EXPECT_EQ(report->CurrentFilter, nullptr);
    EXPECT_EQ(report->EndPages()->GetPage(0)->Page(), nullptr);
}

TEST_F(ReportExport, CancellingBeforeOrInTheDialogCallsNothingMore) {
    Build(2);
    proceed = false;
    report->ExportPreparedPages(&filter, "a.xls");
    EXPECT_EQ(filter.log, (std::vector<std::string>{"Before a.xls"}));
    proceed = true;
    filter.log.clear();
    filter.modalResult = 2;
    report->ExportPreparedPages(&filter, "a.xls");
    EXPECT_EQ(filter.log, (std::vector<std::string>{"Before a.xls", "ShowModal"}));
}

// A stop before the last page ends the document as a failure does: nothing
// of it is put in place, and the clerk is told the file was not changed.
TEST_F(ReportExport, AStopOrAnExceptionStillEndsTheDocument) {
    Build(3);
    filter.stopAfterFirst = true;
    try {
        report->ExportPreparedPages(&filter, "a.xls");
        ADD_FAILURE() << "a stopped export told as done";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "导出已停止，文件“" + dir.file("out.xls") + "”未改动。");
    }
    EXPECT_EQ(filter.log, (std::vector<std::string>{"Before a.xls", "ShowModal", "BeginDoc", "BeginPage",
                                                    "Page Page 1", "EndPage", "EndDoc", "Failed"}));
    filter.stopAfterFirst = false;
    filter.failOnPage = "Page 1";
    filter.log.clear();
    try {
        report->ExportPreparedPages(&filter, "a.xls");
        ADD_FAILURE() << "a failed export told as none";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "导出第 1 页时失败，文件“" + dir.file("out.xls") + "”未改动。原因：broken page");
    }
    EXPECT_EQ(filter.log, (std::vector<std::string>{"Before a.xls", "ShowModal", "BeginDoc", "BeginPage",
                                                    "Page Page 1", "EndDoc", "Failed"}))
        << "no after-export step: nothing is to be put in place";
    EXPECT_EQ(report->EndPages()->GetPage(0)->Page(), nullptr);
    EXPECT_EQ(report->CurrentFilter, nullptr);
}

// The file a filter writes replaces the old one only once the document
// ended whole: a page that raises halfway, or a stop after the first page,
// leaves the old bytes and no file beside them.
TEST_F(ReportExport, AFileWrittenHalfwayLeavesTheOldOne) {
    Build(3);
    filter.CreateFile = true;
    const std::string out = dir.file("out.xls");
    ASSERT_TRUE(WriteFileAtomically(out, "the clerk's old export"));
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "failed");
        filter.failOnPage = stop ? "" : "Page 2";
        filter.stopAfterFirst = stop;
        EXPECT_THROW(report->ExportPreparedPages(&filter, "a.xls"), Exception);
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(out, bytes));
        EXPECT_EQ(bytes, "the clerk's old export");
        EXPECT_EQ(filter.Stream, nullptr);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file stays";
    }
    filter.stopAfterFirst = false;
    filter.failOnPage.clear();
    report->ExportPreparedPages(&filter, "a.xls");
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(out, bytes));
    EXPECT_EQ(bytes, "Page 1Page 2Page 3");
}

TEST_F(ReportOutput, ThePreviewWindowIsFoundByItsClassName) {
    report->PreviewPreparedPages();
    EXPECT_TRUE(TQmPreviewForm::shownCaption.empty()) << "nothing prepared, nothing shown";
    Build(2);
    report->PreviewPreparedPages();
    EXPECT_TRUE(TQmPreviewForm::shownCaption.empty()) << "no window class registered";

    RegisterClass(TQmPreviewForm::StaticClass());
    report->PreviewOptions()->SetRulerVisible(true);
    report->SetPreviewInitialDir("/tmp/qmp");
    report->PreviewPreparedPages();
    EXPECT_EQ(TQmPreviewForm::shownCaption, "预览 - Untitled");
    report->ReportInfo[0] = "顾客取机凭证";
    report->PreviewPreparedPages();
    UnRegisterClass(TQmPreviewForm::StaticClass());
    EXPECT_EQ(TQmPreviewForm::shownCaption, "预览 - 顾客取机凭证");
    EXPECT_EQ(TQmPreviewForm::shownPages, 2);
    EXPECT_EQ(TQmPreviewForm::initialDir, "/tmp/qmp");
    EXPECT_TRUE(TQmPreviewForm::rulerVisible);
    EXPECT_TRUE(report->PrintEverything);
}

TEST_F(ReportExport, TheProgressWindowCountsThePages) {
    report->OnProgress = nullptr;
    report->ReportInfo[0] = "顾客取机凭证";
    Build(2);
    RegisterClass(TQmProgressForm::StaticClass());
    report->PrintPreparedPages("", 1, 0, true);
    EXPECT_EQ(TQmProgressForm::log, (std::vector<std::string>{"正在打印页:  1", "bound: 正在准备报表 - 顾客取机凭证",
                                                              "正在打印页:  1", "正在打印页:  2", "closed"}));
    TQmProgressForm::log.clear();
    report->SetShowProgress(false);
    report->PrintPreparedPages("", 1, 0, true);
    EXPECT_TRUE(TQmProgressForm::log.empty());
    report->SetShowProgress(true);
    report->ExportPreparedPages(&filter, "a.xls");
    UnRegisterClass(TQmProgressForm::StaticClass());
    EXPECT_EQ(TQmProgressForm::log, (std::vector<std::string>{"正在处理页:  1", "bound: 正在准备报表 - 顾客取机凭证",
                                                              "正在处理页:  1 从 2", "正在处理页:  2 从 2", "closed"}));
}

TEST_F(ReportOutput, PreparedFilesSaveAndLoad) {
    Build(2);
    report->SavePreparedFile(dir.file("a.qmp"));
    report->EndPages()->Clear();
    report->LoadPreparedFile(dir.file("missing.qmp"));
    EXPECT_EQ(report->EndPages()->GetCount(), 0);
    report->LoadPreparedFile(dir.file("a.qmp"));
    ASSERT_EQ(report->EndPages()->GetCount(), 2);
    EXPECT_TRUE(report->EndPages()->ReadFromFile);
    report->EndPages()->GetPage(1)->CreateObjects(report.get(), false);
    EXPECT_EQ(report->EndPages()->GetPage(1)->Page()->GetObjects()[0]->Memo->Strings(0), "Page 2");
}

TEST_F(ReportOutput, ASaveThatFailsKeepsThePreviousFile) {
    Build(2);
    report->SavePreparedFile(dir.file("a.qmp"));
    std::string before;
    ASSERT_TRUE(ReadFileBytes(dir.file("a.qmp"), before));
    report->ReportInfo[1] = std::string(70000, 'x');  // no string record holds it
    EXPECT_THROW(report->SavePreparedFile(dir.file("a.qmp")), EQmTextTooLong);
    std::string after;
    ASSERT_TRUE(ReadFileBytes(dir.file("a.qmp"), after));
    EXPECT_EQ(after, before);
}

}  // namespace
