// A vector DC against a memory DC: the same drawing, recorded and played
// onto a picture, gives the pixels the raster core paints, raster
// operations a painter lacks included.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "gdi_fixture.h"
#include "platform/gdi/qt/gdi_qt.h"
#include "platform/gdi/qt/gdi_vectorpage.h"

namespace {

// Both surfaces have this size, and every pixel loop below assumes it.
constexpr int kWidth = 200, kHeight = 120;

QImage Played(const gdi::VectorPage& page) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Pixels the page does not paint stay white.
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Play(painter);
    return image;
}

// The share of pixels whose colours differ by more than a third of the scale.
double Differing(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A pixel counts when any channel differs by more than 85, a third of 255.
            differing += std::abs(qRed(p) - qRed(q)) > 85 || std::abs(qGreen(p) - qGreen(q)) > 85 ||
                         std::abs(qBlue(p) - qBlue(q)) > 85;
        }
    // For example, 480 differing pixels out of 24,000 gives 0.02.
    return double(differing) / (kWidth * kHeight);
}

struct Drawing {
    const char* name;
    // Takes any HDC, so the same calls go to the memory DC and the vector DC.
    std::function<void(HDC)> draw;
};

void Lines(HDC dc) {
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
    HGDIOBJ old = SelectObject(dc, dashed);
    // The background colour fills the gaps of the dashed pen, since the background mode is left at
    // its opaque default.
    SetBkColor(dc, RGB(0, 0, 200));
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 190, 10);
    LineTo(dc, 190, 110);
    // The old pen is selected back before the new one is deleted; a GDI object must not be deleted
    // while it is selected.
    SelectObject(dc, old);
    DeleteObject(dashed);
    HPEN thick = CreatePen(PS_SOLID, 5, RGB(0, 128, 0));
    old = SelectObject(dc, thick);
    const POINT zigzag[] = {{20, 100}, {60, 30}, {100, 100}, {140, 30}};
    Polyline(dc, zigzag, 4);
    SelectObject(dc, old);
    DeleteObject(thick);
}

void Shapes(HDC dc) {
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    // With a transparent background, the gaps in the hatch are left unpainted.
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, 10, 10, 90, 60);
    SelectObject(dc, oldBrush);
    DeleteObject(hatch);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    oldBrush = SelectObject(dc, red);
    Ellipse(dc, 100, 10, 190, 70);
    const POINT star[] = {{50, 70}, {70, 115}, {20, 85}, {80, 85}, {30, 115}};
    // The star's lines cross. Under WINDING its centre pentagon is filled, where ALTERNATE would
    // leave it empty.
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star, 5);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
}

void Texts(HDC dc) {
    HFONT font = MakeFont("宋体", -16);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 160));
    SetBkColor(dc, RGB(255, 255, 0));
    TextOut(dc, 5, 5, "单价 1234.56", 12);
    const RECT cell{5, 40, 60, 60};
    // ETO_OPAQUE fills the cell with the yellow background colour. ETO_CLIPPED cuts the text at
    // the cell's right edge, x = 60.
    ExtTextOut(dc, 5, 42, ETO_CLIPPED | ETO_OPAQUE, &cell, "维修记录一览表", 14, nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
    HFONT up = MakeFont("宋体", -16, FW_BOLD, 900);
    old = SelectObject(dc, up);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 150, 110, "竖排", 4);
    SelectObject(dc, old);
    DeleteObject(up);
}

void ClipsAndPictures(HDC dc) {
    MemoryDC picture(4, 2);
    for (int x = 0; x < 4; ++x) {
        SetPixel(picture, x, 0, RGB(255 * (x % 2), 0, 255));
        SetPixel(picture, x, 1, RGB(0, 255 * (x % 2), 0));
    }
    IntersectClipRect(dc, 20, 20, 150, 100);
    // The 4 by 2 picture is stretched 30 times each way, so each pixel becomes a 30 by 30 block,
    // cut to the clip rectangle.
    StretchBlt(dc, 0, 0, 120, 60, picture, 0, 0, 4, 2, SRCCOPY);
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    const RECT band{0, 70, 200, 120};
    FillArea(dc, &band, black);
    // Clearing the clip leaves the band fill clipped, but the inversion and the XOR line are not.
    SelectClipRgn(dc, 0);
    // DSTINVERT and the XOR pen depend on the pixels already there, so the page must reproduce the
    // earlier drawing underneath them.
    PatBlt(dc, 100, 40, 80, 60, DSTINVERT);
    SetROP2(dc, R2_XORPEN);
    HPEN white = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, white);
    MoveToEx(dc, 0, 110, nullptr);
    LineTo(dc, 200, 60);
    SelectObject(dc, old);
    DeleteObject(white);
}

TEST(VectorDC, PlaysWhatTheRasterCorePaints) {
    for (const Drawing& d : {Drawing{"lines", Lines}, Drawing{"shapes", Shapes}, Drawing{"texts", Texts},
                             Drawing{"clips and pictures", ClipsAndPictures}}) {
        MemoryDC raster(kWidth, kHeight);
        d.draw(raster);
        // false makes a colour page; the grey-page test passes true.
        auto page = std::make_shared<gdi::VectorPage>(false);
        SurfaceDCOptions options{};
        options.size = {kWidth, kHeight};
        HDC vectors = CreateVectorDC(options, page);
        ASSERT_NE(vectors, HDC(0));
        d.draw(vectors);
        // The vector DC is deleted before its page is played.
        DeleteDC(vectors);
        const QImage played = Played(*page);
        const QImage painted = gdi::BitmapImage(raster.bitmap())->copy();
        // Fewer than 2% of the 24,000 pixels, that is 480, may differ.
        EXPECT_LT(Differing(played, painted), 0.02) << d.name;
    }
}

// Text drawn on pixels takes its glyphs from the faces' character maps,
// while a vector page keeps it as text: both show the same glyphs, pixel
// for pixel, in every face, weight, size, width and direction, and a
// character the half-width face lacks (a tab, the charts' symbols) is
// still drawn as the page draws it.
TEST(VectorDC, TextPaintsExactlyTheGlyphsOfTheVectorPage) {
    struct Line {
        const char* face;
        int height, weight, escapement, width;
        const char* text;
    };
    const Line lines[] = {
        {"宋体", -12, FW_NORMAL, 0, 0, "操作员编号 0001"},
        {"宋体", -13, FW_NORMAL, 0, 0, "系统管理员初始密码为 空"},
        {"宋体", -12, FW_BOLD, 0, 0, "系统登陆 Serviora"},
        {"宋体", -16, FW_NORMAL, 0, 0, "单价\t1234.56（元）"},
        {"黑体", -14, FW_NORMAL, 0, 0, "维修记录 ABCxyz"},
        {"楷体_GB2312", -15, FW_NORMAL, 0, 0, "楷书 Kai 123"},
        {"Arial", 16, FW_NORMAL, 0, 0, "Quick brown fox, 42"},
        {"宋体", -14, FW_NORMAL, 0, 10, "窄字 narrow"},
        {"宋体", -16, FW_BOLD, 900, 0, "竖排 up"},
        {"Marlett", -13, FW_NORMAL, 0, 0, "r0123"},
        {"Symbol", -14, FW_NORMAL, 0, 0, "abg\xB7"},
    };
    for (const Line& line : lines) {
        const auto draw = [&line](HDC dc) {
            LOGFONTA log = LogFontOf(line.face, line.height, line.weight, line.escapement);
            // Zero keeps the font's own width; 10 in the "narrow" line makes it narrower.
            log.lfWidth = line.width;
            HFONT font = CreateFontIndirect(&log);
            HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            TextOut(dc, 20, 100, line.text, int(std::strlen(line.text)));
            SelectObject(dc, old);
            DeleteObject(font);
        };
        MemoryDC raster(kWidth, kHeight);
        draw(raster);
        auto page = std::make_shared<gdi::VectorPage>(false);
        SurfaceDCOptions options{};
        options.size = {kWidth, kHeight};
        HDC vectors = CreateVectorDC(options, page);
        ASSERT_NE(vectors, HDC(0));
        draw(vectors);
        DeleteDC(vectors);
        // Both images are converted to one format, so pixel() values compare directly.
        const QImage played = Played(*page).convertToFormat(QImage::Format_RGB32);
        const QImage painted = gdi::BitmapImage(raster.bitmap())->convertToFormat(QImage::Format_RGB32);
        int inked = 0, differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Counting inked pixels stops a line that draws nothing on both surfaces from
                // passing.
                inked += played.pixel(x, y) != qRgb(255, 255, 255);
                differing += played.pixel(x, y) != painted.pixel(x, y);
            }
        EXPECT_GT(inked, 0) << line.text;
        // An exact match, stricter than Differing in the test above.
        EXPECT_EQ(differing, 0) << line.text;
    }
}

// A grey page takes every colour as its grey: fills, text and pictures.
TEST(VectorDC, AGreyPageHasNoColour) {
    auto page = std::make_shared<gdi::VectorPage>(true);
    SurfaceDCOptions options{};
    options.size = {kWidth, kHeight};
    HDC vectors = CreateVectorDC(options, page);
    Shapes(vectors);
    Texts(vectors);
    ClipsAndPictures(vectors);
    DeleteDC(vectors);
    const QImage played = Played(*page);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = played.pixel(x, y);
            // An ASSERT inside the loops ends the test at the first coloured pixel and reports its
            // position, instead of failing thousands of times.
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
        }
}

}  // namespace
