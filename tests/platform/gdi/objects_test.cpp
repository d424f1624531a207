#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/handles.h"
#include "platform/gdi/qt/gdi_qt.h"
#include "platform/gdi/wingdi_emf.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

TEST(GdiObjects, HandlesAreCheckedIdsAndDescribeTheirObjects) {
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    LOGPEN lp;
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
    EXPECT_EQ(GetObjectType(pen), 0u);

    LOGBRUSH lb{BS_HATCHED, RGB(9, 9, 9), HS_CROSS};
    HBRUSH brush = CreateBrushIndirect(&lb);
    LOGBRUSH back;
    GetObject(brush, sizeof back, &back);
    EXPECT_EQ(back.lbHatch, std::uintptr_t(HS_CROSS));
    DeleteObject(brush);

    LOGFONTA lf;
    lf.lfHeight = -16;
    std::strcpy(lf.lfFaceName, "宋体");
    HFONT font = CreateFontIndirect(&lf);
    LOGFONTA out;
    GetObject(font, sizeof out, &out);
    EXPECT_STREQ(out.lfFaceName, "宋体");
    DeleteObject(font);

    // Stock objects survive DeleteObject.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
}

TEST(GdiObjects, SelectObjectSwapsAndBitmapsStayWhileSelected) {
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 10);
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);  // compatible with the fresh DC's monochrome bitmap
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_NE(old, 0u);
    EXPECT_FALSE(DeleteObject(bitmap));
    HDC other = CreateCompatibleDC(0);
    EXPECT_NE(SelectObject(other, bitmap), 0u);
    EXPECT_EQ(SelectObject(dc, old), bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));  // still selected into the other DC
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(dc);
}

TEST(GdiObjects, DibSectionBitsAreTheSurface) {
    HDC dc = CreateCompatibleDC(0);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 2;  // bottom-up
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0);
    ASSERT_NE(bits, nullptr);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    pixels[0] = 0x00FF0000;  // bottom-left, red
    HGDIOBJ old = SelectObject(dc, dib);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
    SetPixel(dc, 3, 0, RGB(0, 0, 255));
    EXPECT_EQ(pixels[4 + 3] & 0xFFFFFF, 0x0000FFu);
    SelectObject(dc, old);
    DIBSECTION ds;
    ASSERT_EQ(GetObject(dib, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    DeleteObject(dib);
    DeleteDC(dc);
}

// Drawing takes a section's bytes in again only when they changed since it
// last took them in; what it draws is written back, read as the bytes hold
// it (a colour the table lacks becomes the nearest one, also when that
// leaves the bytes as they were).
TEST(GdiObjects, DibSectionPixelsFollowTheirBytesWrittenOrDrawn) {
    struct Layout {
        int bitCount;
        COLORREF drawn;      // drawn through the DC
        COLORREF readBack;   // what the bytes then hold
    };
    const Layout layouts[] = {
        {24, RGB(1, 2, 3), RGB(1, 2, 3)}, {8, RGB(250, 10, 10), RGB(255, 0, 0)}, {8, RGB(10, 10, 10), RGB(0, 0, 0)}};
    HDC dc = CreateCompatibleDC(0);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.bitCount << " bits, drawn " << layout.drawn);
        BITMAPINFO info{};
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = -2;  // top-down
        info.bmiHeader.biBitCount = WORD(layout.bitCount);
        // Two colours, black and red, and the bytes that choose each.
        info.bmiHeader.biClrUsed = 2;
        info.bmiColors[1] = {0, 0, 255, 0};
        auto writeRed = [&](std::uint8_t* pixel) {
            if (layout.bitCount == 8) *pixel = 1;
            else pixel[2] = 255;
        };
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0);
        ASSERT_NE(dib, 0u);
        auto* bytes = static_cast<std::uint8_t*>(bits);
        const int pixelBytes = layout.bitCount / 8;
        HGDIOBJ old = SelectObject(dc, dib);
        EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
        writeRed(bytes + pixelBytes);
        EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0)) << "bytes written after a read";
        EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0)) << "read again, unchanged";
        writeRed(bytes + 2 * pixelBytes);
        EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0)) << "more bytes written";
        SetPixel(dc, 3, 0, layout.drawn);
        EXPECT_EQ(GetPixel(dc, 3, 0), layout.readBack) << "drawn, then read as the bytes hold it";
        EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
        writeRed(bytes);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0)) << "bytes written after a drawing";
        EXPECT_EQ(GetPixel(dc, 3, 0), layout.readBack);
        SelectObject(dc, old);
        DeleteObject(dib);
    }
    DeleteDC(dc);
}

// Drawing on a true-colour section is held back as the platform batches
// drawing: rows painted one call at a time are in the section's bytes once
// the drawing is flushed, by GdiFlush, by GetObject or by a pixel call the
// platform does not batch; bytes written after the flush are kept by the
// drawing that follows.
TEST(GdiObjects, TrueColourSectionBytesShowTheDrawingOnceFlushed) {
    struct Flush {
        const char* name;
        std::function<void(HDC, HBITMAP)> run;
    };
    const Flush flushes[] = {
        {"GdiFlush", [](HDC, HBITMAP) { GdiFlush(); }},
        {"GetObject",
         [](HDC, HBITMAP dib) {
             DIBSECTION ds;
             GetObject(dib, sizeof ds, &ds);
         }},
        {"GetDIBits",
         [](HDC dc, HBITMAP dib) {
             BITMAPINFO asked{};
             GetDIBits(dc, dib, 0, 0, nullptr, &asked, DIB_RGB_COLORS);
         }},
        {"GetPixel", [](HDC dc, HBITMAP) { GetPixel(dc, 0, 0); }},
        {"SetPixel", [](HDC dc, HBITMAP) { SetPixel(dc, 0, 0, RGB(0, 0, 0)); }},
    };
    constexpr int kWidth = 5, kRows = 6;
    auto rowColour = [](int row) { return RGB(40 * row, 255 - 40 * row, 7 * row + 1); };
    for (const int bitCount : {24, 32})
        for (const Flush& flush : flushes) {
            SCOPED_TRACE(testing::Message() << bitCount << " bits, flushed by " << flush.name);
            BITMAPINFO info{};
            info.bmiHeader.biWidth = kWidth;
            info.bmiHeader.biHeight = kRows;  // bottom-up
            info.bmiHeader.biBitCount = WORD(bitCount);
            void* bits = nullptr;
            HDC dc = CreateCompatibleDC(0);
            HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0);
            ASSERT_NE(dib, 0u);
            HGDIOBJ old = SelectObject(dc, dib);
            const int stride = ((kWidth * bitCount + 31) / 32) * 4;
            auto byteAt = [&](int x, int row) { return static_cast<std::uint8_t*>(bits) + (kRows - 1 - row) * stride + x * bitCount / 8; };
            auto colourAt = [&](int x, int row) {
                const std::uint8_t* pixel = byteAt(x, row);
                return RGB(pixel[2], pixel[1], pixel[0]);
            };
            auto paintRow = [&](int row, COLORREF colour) {
                HBRUSH brush = CreateSolidBrush(colour);
                HGDIOBJ oldBrush = SelectObject(dc, brush);
                PatBlt(dc, 0, row, kWidth, 1, PATCOPY);
                SelectObject(dc, oldBrush);
                DeleteObject(brush);
            };
            // One brush for every row.
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
            for (int row = 0; row < kRows; ++row) {
                SetDCBrushColor(dc, rowColour(row));
                PatBlt(dc, 0, row, kWidth, 1, PATCOPY);
            }
            flush.run(dc, dib);
            const int firstChecked = flush.name == std::string("SetPixel") ? 1 : 0;
            for (int row = 0; row < kRows; ++row)
                for (int x = firstChecked; x < kWidth; ++x) ASSERT_EQ(colourAt(x, row), rowColour(row)) << x << "," << row;
            // Bytes written, then a row drawn: both are there after a flush.
            std::uint8_t* written = byteAt(2, 1);
            written[0] = 9, written[1] = 8, written[2] = 7;
            paintRow(4, RGB(1, 2, 3));
            GdiFlush();
            EXPECT_EQ(colourAt(2, 1), RGB(7, 8, 9));
            EXPECT_EQ(colourAt(3, 1), rowColour(1));
            EXPECT_EQ(colourAt(0, 4), RGB(1, 2, 3));
            EXPECT_EQ(GetPixel(dc, 2, 1), RGB(7, 8, 9));
            SelectObject(dc, oldBrush);
            SelectObject(dc, old);
            DeleteObject(dib);
            DeleteDC(dc);
        }
}

// A new section's pixels are made without reading its zeroed bytes; they
// are what reading those bytes gives, for every depth and layout.
TEST(GdiObjects, ANewDibSectionShowsItsZeroedBytes) {
    struct Layout {
        int bitCount;
        DWORD compression;
        int height;
    };
    const Layout layouts[] = {{1, BI_RGB, 3},  {4, BI_RGB, 3},  {8, BI_RGB, -3},       {16, BI_RGB, 3},
                              {16, BI_BITFIELDS, 3}, {24, BI_RGB, 3}, {32, BI_RGB, 3}, {32, BI_BITFIELDS, -3}};
    HDC dc = CreateCompatibleDC(0);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.bitCount << " bits, compression " << layout.compression);
        BITMAPINFO info{};
        info.bmiHeader.biWidth = 5;
        info.bmiHeader.biHeight = layout.height;
        info.bmiHeader.biBitCount = WORD(layout.bitCount);
        info.bmiHeader.biCompression = layout.compression;
        // The first colour of a table is not black; bit fields in 5-6-5.
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        if (layout.compression == BI_BITFIELDS) std::memcpy(info.bmiColors, masks, sizeof masks);
        else info.bmiColors[0] = {30, 20, 10, 0};
        if (layout.bitCount <= 8) info.bmiHeader.biClrUsed = 1;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0);
        ASSERT_NE(dib, 0u);
        const QImage made = *gdi::BitmapImage(dib);
        // Drawing reads the section's bytes into its pixels first; bytes
        // changed and zeroed again are read anew.
        HGDIOBJ old = SelectObject(dc, dib);
        static_cast<std::uint8_t*>(bits)[0] = 0xFF;
        GetPixel(dc, 0, 0);
        static_cast<std::uint8_t*>(bits)[0] = 0;
        GetPixel(dc, 0, 0);
        SelectObject(dc, old);
        EXPECT_EQ(made, *gdi::BitmapImage(dib));
        EXPECT_EQ(made.pixel(4, 2) & 0xFFFFFF, layout.bitCount <= 8 ? 0x0A141Eu : 0u);
        DeleteObject(dib);
    }
    DeleteDC(dc);
}

TEST(GdiObjects, ShapesFollowTheRectangleConventions) {
    MemoryDC dc(20, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Rectangle(dc, 2, 2, 8, 8);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 6, 6), RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 10, 10, 15, 15);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 13, 13), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 14, 14), RGB(255, 255, 255));
    SelectObject(dc, oldPen);
    Ellipse(dc, 10, 0, 20, 10);
    EXPECT_EQ(GetPixel(dc, 15, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 0), RGB(255, 255, 255));
    SelectObject(dc, oldBrush);
    DeleteObject(red);
}

TEST(GdiObjects, TheLiveObjectCountFollowsWhatIsMadeAndDeleted) {
    const DWORD before = GetGuiResources(0, GR_GDIOBJECTS);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HDC memory = CreateCompatibleDC(0);
    HDC recording = CreateEnhMetaFile(0, nullptr, nullptr, nullptr);
    HENHMETAFILE metafile = CloseEnhMetaFile(recording);
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), before + 3);
    EXPECT_EQ(GetGuiResources(0, GR_USEROBJECTS), 0u);
    DeleteObject(pen);
    DeleteDC(memory);
    DeleteEnhMetaFile(metafile);
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), before);
}

}  // namespace

namespace {

// The wrap itself, on a table whose ids come round after four: an id still
// in use is passed over, never handed to a second object.
TEST(HandleIds, IdsComeRoundPastThoseStillInUse) {
    constexpr std::uint32_t first = HandleTable<int>::firstDynamic;
    HandleTable<int> table(HandleKind::Brush, first + 3);
    const HANDLE kept = table.Add(std::make_unique<int>(7));
    for (int i = 0; i < 20; ++i) {
        const HANDLE h = table.Add(std::make_unique<int>(i));
        ASSERT_NE(h, kept) << "after " << i;
        ASSERT_NE(h, 0u);
        table.Remove(h);
    }
    ASSERT_NE(table.Find(kept), nullptr);
    EXPECT_EQ(*table.Find(kept), 7);
    std::vector<HANDLE> all;
    for (int i = 0; i < 3; ++i) all.push_back(table.Add(std::make_unique<int>(i)));
    EXPECT_EQ(table.Add(std::make_unique<int>(9)), 0u) << "every id in use";
    EXPECT_EQ(*table.Find(kept), 7);
    EXPECT_EQ(table.Issued(), 24u);
}

// The whole 24 bits of ids of two kinds spent while one brush and one
// region stay alive: both are still theirs, with their own colour and shape.
TEST(HandleIds, ABrushAndARegionKeptAliveOutliveEveryIdOfTheirKind) {
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HRGN region = CreateRectRgn(1, 2, 3, 4);
    for (std::uint32_t i = 0; i < (1u << 24); ++i) {
        DeleteObject(CreateSolidBrush(RGB(9, 9, 9)));
        DeleteObject(CreateRectRgn(0, 0, 5, 5));
    }
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.bottom, 4);
    DeleteObject(brush);
    DeleteObject(region);
}

}  // namespace
