// A print job on the PDF printer: two pages on different papers written to
// a file, read back with poppler's tools — the page sizes, a square where
// it was drawn, Chinese text on the page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include "pdf_tools.h"
#include "platform/print/printerbackend.h"
#include "platform/print/printtofilerun.h"
#include "platform/print/winspool.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/kernel.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modalresponder.h"
#include "platform/win/userdraw.h"
#include "platform/gdi/wingdi.h"
#include "support/address_space.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/saved_names.h"
#include "support/temp_dir.h"

namespace {

int Mm(double mm, int dpi) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); }

std::string FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PdfJobTest : public testing::Test {
protected:
    void TearDown() override { SetPrinterBackend(nullptr); }
    TempDir dir_;
};

TEST_F(PdfJobTest, TwoPagesOnTwoPapersWithASquareAndChineseText) {
    const std::string file = dir_.file("job.pdf");
    DEVMODEA a4{};
    a4.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    a4.dmPaperSize = DMPAPER_A4;
    a4.dmOrientation = DMORIENT_PORTRAIT;
    HDC dc = CreateDC(nullptr, "PDF", nullptr, &a4);
    ASSERT_NE(dc, HDC(0));
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), Mm(210, dpi));

    DOCINFOA info{sizeof(DOCINFOA), "顾客取机凭证", file.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    const RECT square{Mm(20, dpi), Mm(30, dpi), Mm(30, dpi), Mm(40, dpi)};
    FillRect(dc, &square, HBRUSH(GetStockObject(BLACK_BRUSH)));
    HFONT font = CreateFont(-Mm(8, dpi), 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(dc, font);
    const AnsiString text = "顾客取机凭证";
    TextOut(dc, Mm(20, dpi), Mm(60, dpi), text.c_str(), static_cast<int>(text.size()));
    const AnsiString hidden = "看不见";
    const RECT nowhere{Mm(20, dpi), Mm(80, dpi), Mm(20, dpi), Mm(80, dpi)};
    ExtTextOut(dc, Mm(20, dpi), Mm(80, dpi), ETO_CLIPPED, &nowhere, hidden.c_str(), UINT(hidden.size()), nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);

    DEVMODEA a5 = a4;
    a5.dmPaperSize = DMPAPER_A5;
    a5.dmOrientation = DMORIENT_LANDSCAPE;
    dc = ResetDC(dc, &a5);
    ASSERT_NE(dc, HDC(0));
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), Mm(210, dpi));
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), Mm(148, dpi));
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    const std::string pages = CommandOutput("pdfinfo -f 1 -l 2 '" + file + "'");
    EXPECT_EQ(PageCount(pages), 2) << pages;
    // A4 portrait, then A5 landscape, in points.
    EXPECT_NE(pages.find("Page    1 size:  595 x 842 pts"), std::string::npos) << pages;
    EXPECT_NE(pages.find("Page    2 size:  595 x 420 pts"), std::string::npos) << pages;

    const int renderDpi = 100;
    const Pixmap page = RenderFirstPage(file, renderDpi, dir_.file("page"));
    ASSERT_EQ(page.width, Mm(210, renderDpi));
    // The square's edges lie within a pixel of 20..30 mm across and 30..40 mm down.
    EXPECT_TRUE(page.Dark(Mm(20, renderDpi) + 1, Mm(30, renderDpi) + 1));
    EXPECT_TRUE(page.Dark(Mm(30, renderDpi) - 2, Mm(40, renderDpi) - 2));
    EXPECT_FALSE(page.Dark(Mm(20, renderDpi) - 2, Mm(35, renderDpi)));
    EXPECT_FALSE(page.Dark(Mm(30, renderDpi) + 2, Mm(35, renderDpi)));
    EXPECT_FALSE(page.Dark(Mm(25, renderDpi), Mm(30, renderDpi) - 2));
    EXPECT_FALSE(page.Dark(Mm(25, renderDpi), Mm(40, renderDpi) + 2));
    int inked = 0;  // the text's strokes
    for (int y = Mm(60, renderDpi); y < Mm(70, renderDpi); ++y)
        for (int x = Mm(20, renderDpi); x < Mm(70, renderDpi); ++x) inked += page.Dark(x, y);
    EXPECT_GT(inked, 50);
    // The text stays text, where it was drawn: searchable in the file.
    const AnsiString words = Utf8ToAnsi(CommandOutput("pdftotext -f 1 -l 1 -bbox '" + file + "' -"));
    const std::size_t word = words.find(">顾客取机凭证</word>");
    ASSERT_NE(word, AnsiString::npos) << words;
    const auto attribute = [&](const char* name) {
        const std::size_t at = words.rfind(AnsiString(name) + "=\"", word) + std::strlen(name) + 2;
        return std::stod(words.substr(at, words.find('"', at) - at));
    };
    const double xMin = attribute("xMin"), yMin = attribute("yMin"), yMax = attribute("yMax");
    EXPECT_NEAR(xMin, 20 / 25.4 * 72, 2);
    // The font's own ascent and descent bound the word: it spans the 8 mm
    // cell's middle line.
    EXPECT_LT(yMin, 64 / 25.4 * 72);
    EXPECT_GT(yMax, 64 / 25.4 * 72);
    EXPECT_LT(yMax - yMin, 14 / 25.4 * 72);
    EXPECT_EQ(words.find("看不见"), AnsiString::npos) << "clipped away, it is not there";
    CommandOutput("pdftoppm -png -r " + std::to_string(renderDpi) + " -f 1 -l 1 -singlefile '" + file + "' '" + ScreenshotDir() +
        "print-pdf'");
}

// A 4x2 picture: red, green, blue and white over black, grey, yellow and cyan.
void DrawPicture(HDC dc, int x, int y, int width, int height) {
    const std::uint32_t pixels[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080, 0xFFFF00, 0x00FFFF};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    StretchDIBits(dc, x, y, width, height, 0, 0, 4, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

// A page of the job holding a black square.
void PrintASquarePage(HDC dc) {
    StartPage(dc);
    const RECT square{10, 10, 100, 100};
    FillRect(dc, &square, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EndPage(dc);
}

// One A4 page on the PDF printer with what `draw` puts on it.
template <class Draw>
void PrintOnePage(const std::string& file, const DEVMODEA* mode, Draw draw) {
    HDC dc = CreateDC(nullptr, "PDF", nullptr, mode);
    ASSERT_NE(dc, HDC(0));
    DOCINFOA info{sizeof(DOCINFOA), "x", file.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    draw(dc, GetDeviceCaps(dc, LOGPIXELSX));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

// Frames, shapes, text and a picture reach the PDF file as what they are:
// the text can be found, the only image is the picture (lossless, at its
// own size), and the file is small.
TEST_F(PdfJobTest, APageKeepsItsShapesTextAndPicturesAsTheyAre) {
    ASSERT_TRUE(PopplerInstalled());
    const std::string file = dir_.file("vectors.pdf");
    PrintOnePage(file, nullptr, [](HDC dc, int dpi) {
        Rectangle(dc, Mm(10, dpi), Mm(10, dpi), Mm(100, dpi), Mm(50, dpi));
        HPEN thick = CreatePen(PS_SOLID, Mm(1, dpi), RGB(0, 0, 255));
        HGDIOBJ oldPen = SelectObject(dc, thick);
        Ellipse(dc, Mm(110, dpi), Mm(10, dpi), Mm(150, dpi), Mm(50, dpi));
        MoveToEx(dc, Mm(10, dpi), Mm(60, dpi), nullptr);
        LineTo(dc, Mm(190, dpi), Mm(60, dpi));
        SelectObject(dc, oldPen);
        DeleteObject(thick);
        HFONT font = CreateFont(-Mm(6, dpi), 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        const AnsiString text = "维修单价 1234.56";
        TextOut(dc, Mm(15, dpi), Mm(20, dpi), text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, oldFont);
        DeleteObject(font);
        DrawPicture(dc, Mm(20, dpi), Mm(80, dpi), Mm(40, dpi), Mm(20, dpi));
    });
    const AnsiString words = Utf8ToAnsi(CommandOutput("pdftotext '" + file + "' -"));
    EXPECT_NE(words.find("维修单价"), AnsiString::npos) << words;
    EXPECT_NE(words.find("1234.56"), AnsiString::npos) << words;
    const std::vector<PdfImage> images = ListImages(file);
    ASSERT_EQ(images.size(), 1u) << "the picture alone";
    EXPECT_EQ(images[0].width, 4);
    EXPECT_EQ(images[0].height, 2);
    EXPECT_NE(images[0].encoding, "jpeg");
    std::ifstream bytes(file, std::ios::binary | std::ios::ate);
    EXPECT_LT(static_cast<long>(bytes.tellg()), 100000);

    const int renderDpi = 100;
    const Pixmap page = RenderFirstPage(file, renderDpi, dir_.file("vectors"));
    const auto pixel = [&](double xMm, double yMm) {
        const auto* p = reinterpret_cast<const unsigned char*>(page.rgb.data()) +
                        (std::size_t(Mm(yMm, renderDpi)) * page.width + Mm(xMm, renderDpi)) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(25, 85), (std::array<int, 3>{255, 0, 0})) << "the picture's first pixel, unblurred";
    EXPECT_EQ(pixel(55, 95), (std::array<int, 3>{0, 255, 255})) << "its last";
    EXPECT_TRUE(page.Dark(Mm(10, renderDpi), Mm(30, renderDpi))) << "the frame's left side";
    EXPECT_FALSE(page.Dark(Mm(50, renderDpi), Mm(40, renderDpi))) << "inside the frame";
    EXPECT_EQ(pixel(130, 10.4)[2], 255) << "the ellipse's blue top";
    CommandOutput("pdftoppm -png -r " + std::to_string(renderDpi) + " -f 1 -l 1 -singlefile '" + file + "' '" +
                  ScreenshotDir() + "print-vectors'");
}

// The text of a PDF is the text drawn: characters whose glyphs the font
// shares with radicals or with other forms (页 and ⻚, 户 and ⼾, 见, 长,
// 民 …), 〇, traditional characters and characters beyond the BMP (a name
// with 𠮷, an emoji in a note) are found by a PDF reader's search as they
// were printed, in an embedded font with a text map.
TEST_F(PdfJobTest, APdfReaderFindsTheCharactersThatWereDrawn) {
    ASSERT_TRUE(PopplerInstalled());
    const std::string file = dir_.file("text.pdf");
    const AnsiString lines[] = {"第1页 共2页", "客户意见 处理意见", "车马门长风飞鱼鸟龙 民", "〇 龍門 钱",
                                "客户 马𠮷明 屏幕碎了😭"};
    PrintOnePage(file, nullptr, [&](HDC dc, int dpi) {
        HFONT font = CreateFont(-Mm(6, dpi), 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
        HGDIOBJ old = SelectObject(dc, font);
        for (int i = 0; i < 5; ++i)
            TextOut(dc, Mm(15, dpi), Mm(20 + 12 * i, dpi), lines[i].c_str(), static_cast<int>(lines[i].size()));
        SelectObject(dc, old);
        DeleteObject(font);
    });
    const AnsiString words = Utf8ToAnsi(CommandOutput("pdftotext '" + file + "' -"));
    for (const AnsiString& line : lines) EXPECT_NE(words.find(line), AnsiString::npos) << AnsiToUtf8(line) << "\n" << AnsiToUtf8(words);
    // Every font embedded and with a text map: pdffonts' emb and uni columns.
    std::istringstream fonts(CommandOutput("pdffonts '" + file + "'"));
    std::string line;
    int listed = 0;
    for (int header = 0; header < 2 && std::getline(fonts, line); ++header) {
    }
    while (std::getline(fonts, line)) {
        std::vector<std::string> columns;
        std::istringstream words(line);
        for (std::string word; words >> word;) columns.push_back(word);
        ASSERT_GE(columns.size(), 5u) << line;
        EXPECT_EQ(columns[columns.size() - 5], "yes") << line;
        EXPECT_EQ(columns[columns.size() - 3], "yes") << line;
        ++listed;
    }
    EXPECT_GT(listed, 0);
}

// One font drawing thousands of characters in the order of their codes
// needs a text map of more than a hundred ranges: every character is
// found all the same. (They start past 壿 U+58FF, which the face draws
// with the glyph of 墫 U+58AB: no map can tell two such apart.)
TEST_F(PdfJobTest, EveryCharacterOfAFontOfThousandsOfGlyphsIsFound) {
    ASSERT_TRUE(PopplerInstalled());
    const std::string file = dir_.file("many.pdf");
    constexpr int kLines = 80, kPerLine = 75;
    std::vector<AnsiString> lines;
    for (int i = 0; i < kLines; ++i) {
        std::u16string line;
        for (int k = 0; k < kPerLine; ++k) line += char16_t(0x5900 + i * kPerLine + k);
        lines.push_back(WideToAnsi(line));
    }
    PrintOnePage(file, nullptr, [&](HDC dc, int dpi) {
        HFONT font = CreateFont(-Mm(2, dpi), 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
        HGDIOBJ old = SelectObject(dc, font);
        for (int i = 0; i < kLines; ++i)
            TextOut(dc, Mm(10, dpi), Mm(10 + 3 * i, dpi), lines[i].c_str(), static_cast<int>(lines[i].size()));
        SelectObject(dc, old);
        DeleteObject(font);
    });
    const AnsiString words = Utf8ToAnsi(CommandOutput("pdftotext -layout '" + file + "' -"));
    for (int i = 0; i < kLines; ++i) EXPECT_NE(words.find(lines[i]), AnsiString::npos) << AnsiToUtf8(lines[i]);
}

// Characters in the order of their GBK codes are far apart in Unicode, so
// one font's text map needs hundreds of ranges, and its writer leaves stray
// bytes of its memory between blocks, other ones each run: in every run,
// every line is found as drawn.
TEST_F(PdfJobTest, EveryLineOfAPageOfManyRangesIsFoundInEveryRun) {
    ASSERT_TRUE(PopplerInstalled());
    constexpr int kLines = 120, kPerLine = 40;
    std::vector<AnsiString> lines(kLines);
    int drawn = 0;
    for (int lead = 0xB0; lead <= 0xF7 && drawn < kLines * kPerLine; ++lead)
        for (int trail = 0xA1; trail <= 0xFE && drawn < kLines * kPerLine; ++trail) {
            const AnsiString character{char(lead), char(trail)};
            // The few codes of the table that hold no character (private use).
            const WideString wide = AnsiToWide(character);
            if (wide.size() != 1 || (wide[0] >= 0xE000 && wide[0] <= 0xF8FF)) continue;
            lines[drawn++ / kPerLine] += character;
        }
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        const std::string file = dir_.file("gbk-order.pdf");
        PrintOnePage(file, nullptr, [&](HDC dc, int dpi) {
            HFONT font = CreateFont(-Mm(2, dpi), 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
            HGDIOBJ old = SelectObject(dc, font);
            for (int i = 0; i < kLines; ++i)
                TextOut(dc, Mm(10, dpi), Mm(10, dpi) + i * Mm(23, dpi) / 10, lines[i].c_str(),
                        static_cast<int>(lines[i].size()));
            SelectObject(dc, old);
            DeleteObject(font);
        });
        const AnsiString words = Utf8ToAnsi(CommandOutput("pdftotext -layout '" + file + "' -"));
        int missing = 0;
        for (int i = 0; i < kLines; ++i) {
            if (words.find(lines[i]) != AnsiString::npos) continue;
            if (++missing <= 3) ADD_FAILURE() << "line " << i << ": " << AnsiToUtf8(lines[i]);
        }
        ASSERT_EQ(missing, 0);
    }
}

// A job whose file cannot be written, or is cut short (a full disk, here a
// file size limit), is no success, and leaves no half file; one that was to
// replace a file leaves that file as it was.
TEST_F(PdfJobTest, AJobThatIsNotWrittenWholeIsAnError) {
    DEVMODEA a4{};
    a4.dmFields = DM_PAPERSIZE;
    a4.dmPaperSize = DMPAPER_A4;
    const auto print = [&](const std::string& file, const AnsiString& text = "客户意见 处理意见") {
        HDC dc = CreateDC(nullptr, "PDF", nullptr, &a4);
        DOCINFOA info{sizeof(DOCINFOA), "x", file.c_str(), nullptr, 0};
        EXPECT_GT(StartDoc(dc, &info), 0);
        StartPage(dc);
        const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        HFONT font = CreateFont(-Mm(6, dpi), 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
        HGDIOBJ old = SelectObject(dc, font);
        TextOut(dc, Mm(15, dpi), Mm(20, dpi), text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old);
        DeleteObject(font);
        EndPage(dc);
        const int done = EndDoc(dc);
        DeleteDC(dc);
        return done;
    };
    EXPECT_EQ(print(dir_.file("missing/x.pdf")), SP_ERROR);

    const std::string cut = dir_.file("cut.pdf");
    int done = 0;
    {
        const FileSizeLimit fullDisk(4096);
        done = print(cut);
    }
    EXPECT_EQ(done, SP_ERROR);
    EXPECT_FALSE(std::ifstream(cut).good()) << "no half file";

    EXPECT_GT(print(dir_.file("whole.pdf")), 0);

    // 𠮷 is named only by the maps written anew.
    const AnsiString name = WideToAnsi(u"顾客 马𠮷明");
    const std::string mapped = dir_.file("mapped.pdf");
    ASSERT_GT(print(mapped, name), 0);
    const std::string before = FileBytes(mapped);
    {
        const FileSizeLimit roomForTheFirstFileOnly(std::filesystem::file_size(mapped) - 1);
        done = print(mapped, name);
    }
    EXPECT_EQ(done, SP_ERROR);
    EXPECT_EQ(FileBytes(mapped), before) << "the file it was to replace, as it was";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2) << "whole.pdf, mapped.pdf";
}

// A job printed over a file in a shared folder where the user may change
// files but not create them: asked, a no keeps the old file and is no
// failure to tell, a yes writes the PDF over it in place, as a reader
// opens it.
TEST_F(PdfJobTest, AFileInAFolderThatTakesNoNewFileIsWrittenInPlaceWhenTheUserAgrees) {
    TempDir shared;
    const std::string file = shared.file("凭证.pdf");
    std::ofstream(AnsiToUtf8(file)) << "last week's voucher";
    ASSERT_EQ(chmod(AnsiToUtf8(file).c_str(), 0666), 0);
    ASSERT_EQ(chmod(shared.path().c_str(), 0555), 0);
    const auto print = [&] {
        HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
        DOCINFOA info{sizeof(DOCINFOA), "x", file.c_str(), nullptr, 0};
        EXPECT_GT(StartDoc(dc, &info), 0);
        PrintASquarePage(dc);
        const int done = EndDoc(dc);
        const Cardinal error = GetLastError();
        DeleteDC(dc);
        return std::pair{done, error};
    };
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        const OrdinaryUser clerk;
        ASSERT_TRUE(clerk.Ordinary());
        ResetModalResponder();
        PushModalAnswer({answer, ""});
        const auto [done, error] = print();
        ASSERT_EQ(ModalQuestions().size(), 1u);
        EXPECT_NE(ModalQuestions()[0].text.find("中新建文件的权限"), AnsiString::npos) << ModalQuestions()[0].text;
        if (answer == IDNO) {
            EXPECT_EQ(done, SP_ERROR);
            EXPECT_EQ(error, Cardinal(ECANCELED));
            EXPECT_EQ(FileBytes(AnsiToUtf8(file)), "last week's voucher");
        } else {
            EXPECT_GT(done, 0);
        }
    }
    ResetModalResponder();
    ASSERT_EQ(chmod(shared.path().c_str(), 0755), 0);
    EXPECT_EQ(PageCount(CommandOutput("pdfinfo '" + AnsiToUtf8(file) + "'")), 1);
}

// A device that takes no byte (a disk that is always full) fails the job,
// told as a full disk, and the job does not grow waiting for it: under an
// address-space cap far below what a runaway would take.
TEST_F(PdfJobTest, APrintToADeviceThatTakesNoByteIsAnError) {
    const auto printToTheDevice = [] {
        CapAddressSpace(256L << 20);
        HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
        DOCINFOA info{sizeof(DOCINFOA), "x", "/dev/full", nullptr, 0};
        if (StartDoc(dc, &info) <= 0) std::_Exit(2);
        PrintASquarePage(dc);
        const int done = EndDoc(dc);
        std::_Exit(done == SP_ERROR && GetLastError() == ENOSPC ? 0 : 1);
    };
    EXPECT_EXIT(printToTheDevice(), testing::ExitedWithCode(0), "");
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is written, not replaced";
}

// An aborted job erases what it drew: the page it had finished leaves no
// file behind, and the file it was to replace is as it was.
TEST_F(PdfJobTest, AnAbortedJobLeavesNoFile) {
    const std::string file = dir_.file("aborted.pdf");
    std::ofstream(file) << "last week's voucher";
    HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc, HDC(0));
    DOCINFOA info{sizeof(DOCINFOA), "x", file.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    PrintASquarePage(dc);
    StartPage(dc);
    EXPECT_GT(AbortDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(FileBytes(file), "last week's voucher");
}

// A file name written the platform's way, with "\" between folders and a
// folder named in Chinese, names that file.
TEST_F(PdfJobTest, AFileNameWithBackslashesNamesItsFolders) {
    const std::string folder = dir_.file("凭证");
    std::filesystem::create_directories(AnsiToUtf8(folder + "/sub"));
    const std::string name = folder + "\\sub\\x.pdf";
    PrintOnePage(name, nullptr, [](HDC, int) {});
    EXPECT_TRUE(std::filesystem::exists(AnsiToUtf8(folder + "/sub/x.pdf")));
}

// A raster operation no painter has (inverting) becomes a picture of the
// pixels it changed, where it changed them.
TEST_F(PdfJobTest, ARasterOperationBecomesAPictureOfItsAreaOnly) {
    ASSERT_TRUE(PopplerInstalled());
    const std::string file = dir_.file("inverted.pdf");
    PrintOnePage(file, nullptr, [](HDC dc, int dpi) {
        const RECT black{Mm(20, dpi), Mm(20, dpi), Mm(40, dpi), Mm(40, dpi)};
        FillRect(dc, &black, HBRUSH(GetStockObject(BLACK_BRUSH)));
        PatBlt(dc, Mm(30, dpi), Mm(30, dpi), Mm(20, dpi), Mm(20, dpi), DSTINVERT);
    });
    const std::vector<PdfImage> images = ListImages(file);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_LE(images[0].width, Mm(20, 600) + 1);
    EXPECT_LE(images[0].height, Mm(20, 600) + 1);
    const Pixmap page = RenderFirstPage(file, 100, dir_.file("inverted"));
    EXPECT_TRUE(page.Dark(Mm(25, 100), Mm(25, 100))) << "black, not inverted";
    EXPECT_FALSE(page.Dark(Mm(35, 100), Mm(35, 100))) << "black inverted";
    EXPECT_TRUE(page.Dark(Mm(45, 100), Mm(45, 100))) << "white inverted";
    EXPECT_FALSE(page.Dark(Mm(55, 100), Mm(55, 100))) << "white, not inverted";
}

TEST_F(PdfJobTest, WithoutAnOutputFileTheUserChoosesOne) {
    ResetModalResponder();
    PushModalAnswer({1, dir_.file("chosen.pdf")});
    HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
    DOCINFOA info{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    StartPage(dc);
    EndPage(dc);
    EndDoc(dc);
    EXPECT_EQ(PageCount(CommandOutput("pdfinfo '" + dir_.file("chosen.pdf") + "'")), 1);
    PushModalAnswer({0, ""});  // cancelled
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
    DeleteDC(dc);
    ResetModalResponder();
}

// The file the PDF printer writes ends in .pdf whatever the user typed, a
// dot inside the name or not, and the question before a replace is about
// that file.
TEST_F(PdfJobTest, TheChosenFileEndsInPdf) {
    struct Case {
        const char* typed;
        const char* written;
    };
    for (const Case& c : {Case{"凭证", "凭证.pdf"}, Case{"3.15凭证", "3.15凭证.pdf"}, Case{"v1.2", "v1.2.pdf"},
                          Case{"周报.txt", "周报.txt.pdf"}, Case{"月报.PDF", "月报.PDF"}, Case{"日报.pdf", "日报.pdf"}}) {
        SCOPED_TRACE(c.typed);
        ResetModalResponder();
        PushModalAnswer({1, dir_.file(c.typed)});
        PrintOnePage(std::string(), nullptr, [](HDC, int) {});
        EXPECT_EQ(PageCount(CommandOutput("pdfinfo '" + AnsiToUtf8(dir_.file(c.written)) + "'")), 1);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AnsiToUtf8(dir_.path())), {}), 6) << "no other file";

    // Over an existing file: a no keeps it and shows the dialog again.
    ResetModalResponder();
    PushModalAnswer({1, dir_.file("3.15凭证")});
    PushModalAnswer({IDNO, ""});
    PushModalAnswer({0, ""});
    HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
    const DOCINFOA info{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
    DeleteDC(dc);
    ASSERT_EQ(ModalQuestions().size(), 3u);
    EXPECT_EQ(ModalQuestions()[1].text, dir_.file("3.15凭证.pdf") + " 已存在。\n要替换它吗？");
    ResetModalResponder();
}

// The names a clerk types crossed with what lies beside the file already:
// the PDF written is the name with .pdf, the question before a replace
// names that file and comes only when it exists, nothing else in the folder
// changes, a name the system refuses fails with its reason, and pdftotext
// reads the page back.
TEST_F(PdfJobTest, TheQuestionIsAboutTheFileWrittenAndNothingBesideChanges) {
    ASSERT_TRUE(PopplerInstalled());
    using namespace saved_names;
    for (const AnsiString& typed : Typed()) {
        for (const Beside beside : kBeside) {
            if (TooLong(typed) && beside != Beside::Nothing) continue;
            SCOPED_TRACE(AnsiToUtf8(typed.substr(0, 24)) + " beside " + std::to_string(int(beside)));
            TempDir dir;
            const AnsiString folder = dir.path(), written = Written(typed, "pdf");
            Lay(beside, folder, typed, written, written.substr(0, written.size() - 4));
            const auto before = Contents(folder);
            ResetModalResponder();
            PushModalAnswer({1, folder + typed});
            const bool asked = beside == Beside::WrittenFile;
            if (asked) PushModalAnswer({IDYES, ""});
            PushModalAnswer({0, ""});  // a dialog shown again is cancelled
            HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
            const DOCINFOA info{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
            ASSERT_GT(StartDoc(dc, &info), 0);
            StartPage(dc);
            HFONT font = CreateFont(-40, 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
            HGDIOBJ old = SelectObject(dc, font);
            const AnsiString text = "本周维修单";
            TextOut(dc, 100, 100, text.c_str(), static_cast<int>(text.size()));
            SelectObject(dc, old);
            DeleteObject(font);
            EndPage(dc);
            const int ended = EndDoc(dc);
            const Cardinal error = GetLastError();
            DeleteDC(dc);
            const std::vector<ModalQuestion> questions = ModalQuestions();
            ResetModalResponder();
            ASSERT_EQ(questions.size(), asked ? 2u : 1u) << (questions.size() > 1 ? questions[1].text : "");
            if (asked) {
                EXPECT_EQ(questions[1].text, folder + written + " 已存在。\n要替换它吗？");
            }
            const auto after = Contents(folder);
            if (TooLong(typed) || beside == Beside::WrittenFolder) {
                EXPECT_LE(ended, 0);
                EXPECT_EQ(error, Cardinal(TooLong(typed) ? ENAMETOOLONG : EISDIR));
                EXPECT_EQ(Unexpected(before, after, "", ""), "");
                continue;
            }
            EXPECT_GT(ended, 0);
            EXPECT_EQ(Unexpected(before, after, written, ""), "");
            EXPECT_NE(CommandOutput("pdftotext '" + AnsiToUtf8(folder + written) + "' -").find(AnsiToUtf8("本周维修单")),
                      std::string::npos);
        }
    }
}

// A print run split into jobs on the PDF printer: the user chooses the file
// once and it holds every job's page; a run that does not finish leaves the
// file it was to replace as it was.
TEST_F(PdfJobTest, TheJobsOfARunMakeOneFileChosenOnce) {
    ResetModalResponder();
    const std::string file = dir_.file("chosen.pdf");
    // Asked twice, the clerk would name the same file twice.
    PushModalAnswer({1, file});
    PushModalAnswer({1, file});
    const DOCINFOA chosen{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
    auto job = [&] {
        HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
        ASSERT_GT(StartDoc(dc, &chosen), 0);
        PrintASquarePage(dc);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
    };
    {
        PrintToFileRun run;
        job();
        job();
        EXPECT_TRUE(run.Finish());
    }
    EXPECT_EQ(PageCount(CommandOutput("pdfinfo '" + file + "'")), 2);
    EXPECT_EQ(ModalQuestions().size(), 1u);
    ResetModalResponder();

    std::ofstream(file) << "last week's voucher";
    {
        PrintToFileRun run;
        PrintOnePage(file, nullptr, [](HDC, int) {});
    }
    EXPECT_EQ(FileBytes(file), "last week's voucher");
}

// A printer that cannot reach 5 mm left, 4 mm top, 6 mm right and 7 mm
// bottom of a portrait paper; a job on it goes to a file through Qt.
PrinterDescription MarginedPrinter(bool color) {
    PrinterDescription laser;
    laser.Name = "Laser";
    laser.Papers = {{DMPAPER_A4, "A4", 2100, 2970}};
    laser.PixelsPerInch = 300;
    laser.Margins = {50, 40, 60, 70};
    laser.Color = color;
    return laser;
}

TEST_F(PdfJobTest, ThePrintableAreaIsTheDeviceAndLiesAtItsOffsetOnThePaper) {
    SetPrinterBackend(std::make_unique<FakePrinterBackend>(std::vector{MarginedPrinter(true)}, "Laser"));
    struct Case {
        short orientation;
        double width, height, left, top;  // millimetres: the paper, the printable area's offset
        double printableWidth, printableHeight;
    };
    for (const Case& c : {Case{DMORIENT_PORTRAIT, 210, 297, 5, 4, 199, 286},
                          Case{DMORIENT_LANDSCAPE, 297, 210, 4, 6, 286, 199}}) {
        DEVMODEA mode{};
        mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        mode.dmPaperSize = DMPAPER_A4;
        mode.dmOrientation = c.orientation;
        HDC dc = CreateDC(nullptr, "Laser", nullptr, &mode);
        ASSERT_NE(dc, HDC(0));
        const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), Mm(c.width, dpi)) << c.orientation;
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), Mm(c.height, dpi));
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), Mm(c.left, dpi));
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), Mm(c.top, dpi));
        EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), Mm(c.printableWidth, dpi), 1);
        EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), Mm(c.printableHeight, dpi), 1);
        DeleteDC(dc);
    }

    // A 10 mm square at the device's origin lies at the offset on paper.
    const std::string file = dir_.file("laser.pdf");
    HDC dc = CreateDC(nullptr, "Laser", nullptr, nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    DOCINFOA info{sizeof(DOCINFOA), "x", file.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    StartPage(dc);
    const RECT square{0, 0, Mm(10, dpi), Mm(10, dpi)};
    FillRect(dc, &square, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
    const int renderDpi = 100;
    const Pixmap page = RenderFirstPage(file, 100, dir_.file("laser"));
    ASSERT_EQ(page.width, Mm(210, renderDpi));
    EXPECT_TRUE(page.Dark(Mm(5, renderDpi) + 1, Mm(4, renderDpi) + 1));
    EXPECT_TRUE(page.Dark(Mm(15, renderDpi) - 2, Mm(14, renderDpi) - 2));
    EXPECT_FALSE(page.Dark(Mm(5, renderDpi) - 2, Mm(9, renderDpi)));
    EXPECT_FALSE(page.Dark(Mm(10, renderDpi), Mm(4, renderDpi) - 2));
    EXPECT_FALSE(page.Dark(Mm(15, renderDpi) + 2, Mm(9, renderDpi)));
}

// A job asked in monochrome, or on a printer without colour, comes out
// grey on every printer, the PDF printer too: fills, text and pictures.
TEST_F(PdfJobTest, MonochromeJobsPrintInGrey) {
    ASSERT_TRUE(PopplerInstalled());
    struct Case {
        const char* printer;
        bool printerColor;
        short asked;
        bool grey;
    };
    for (const Case& c : {Case{"Laser", true, DMCOLOR_COLOR, false}, Case{"Laser", true, DMCOLOR_MONOCHROME, true},
                          Case{"Laser", false, DMCOLOR_COLOR, true}, Case{"PDF", true, DMCOLOR_MONOCHROME, true},
                          Case{"PDF", true, DMCOLOR_COLOR, false}}) {
        if (std::string(c.printer) == "Laser")
            SetPrinterBackend(std::make_unique<FakePrinterBackend>(std::vector{MarginedPrinter(c.printerColor)}, "Laser"));
        else
            SetPrinterBackend(nullptr);
        DEVMODEA mode{};
        mode.dmFields = DM_COLOR;
        mode.dmColor = c.asked;
        const std::string file = dir_.file("colour.pdf");
        HDC dc = CreateDC(nullptr, c.printer, nullptr, &mode);
        ASSERT_NE(dc, HDC(0)) << c.printer;
        const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        DOCINFOA info{sizeof(DOCINFOA), "x", file.c_str(), nullptr, 0};
        ASSERT_GT(StartDoc(dc, &info), 0);
        StartPage(dc);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT square{0, 0, Mm(25, dpi), Mm(25, dpi)};
        FillRect(dc, &square, red);
        DeleteObject(red);
        SetTextColor(dc, RGB(0, 0, 255));
        HFONT font = CreateFont(-Mm(8, dpi), 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
        HGDIOBJ old = SelectObject(dc, font);
        TextOut(dc, Mm(30, dpi), Mm(10, dpi), "蓝色", 4);
        SelectObject(dc, old);
        DeleteObject(font);
        DrawPicture(dc, Mm(60, dpi), Mm(10, dpi), Mm(40, dpi), Mm(20, dpi));
        EndPage(dc);
        EndDoc(dc);
        DeleteDC(dc);
        const Pixmap page = RenderFirstPage(file, 50, dir_.file("colour"));
        ASSERT_GT(page.width, 40);
        EXPECT_EQ(AllGrey(page), c.grey) << c.printer << " " << c.asked;
        const auto* p = reinterpret_cast<const unsigned char*>(page.rgb.data()) + (std::size_t(25) * page.width + 25) * 3;
        EXPECT_EQ(p[0] == p[1] && p[1] == p[2], c.grey) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}

// A printer DC's page bitmap is as large as the paper at printer
// resolution: deleting the DC, also after a reset, frees it.
TEST_F(PdfJobTest, DeletingAPrinterDCFreesItsPage) {
    const DWORD before = GetGuiResources(0, GR_GDIOBJECTS);
    DEVMODEA landscape{};
    landscape.dmFields = DM_ORIENTATION;
    landscape.dmOrientation = DMORIENT_LANDSCAPE;
    for (int round = 0; round < 3; ++round) {
        HDC dc = CreateIC(nullptr, "PDF", nullptr, nullptr);
        ASSERT_NE(dc, HDC(0));
        dc = ResetDC(dc, &landscape);
        ASSERT_NE(dc, HDC(0));
        EXPECT_GT(GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT));
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), before);
    }
}

}  // namespace
