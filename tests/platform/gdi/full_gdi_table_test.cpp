// A GDI object asked for when every handle of its kind is in use: the call
// fails as the platform's does (no handle, no bits), and a drawing that
// needs a scratch bitmap then leaves the page as it was instead of reaching
// an object that was never kept.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/gdi/qt/gdi_vectorpage.h"
#include "platform/gdi/wingdi.h"
#include "tests/platform/gdi/full_gdi_table.h"

namespace {

HBITMAP NewSection(void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 64;
    info.bmiHeader.biHeight = -64;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(0, &info, DIB_RGB_COLORS, bits, 0, 0);
}

TEST(FullGdiTable, ASectionThatCannotBeKeptGivesNoBits) {
    {
        FullGdiTableFiller full(HandleKind::Bitmap, FullGdiTableFiller::SmallBitmap);
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(NewSection(&bits), HBITMAP(0));
        EXPECT_EQ(bits, nullptr) << "no bits of a section that was never kept";
    }
    void* bits = nullptr;
    const HBITMAP section = NewSection(&bits);
    ASSERT_NE(section, HBITMAP(0)) << "room again once the range is given back";
    ASSERT_NE(bits, nullptr);
    static_cast<std::uint32_t*>(bits)[0] = 0x00FF0000u;
    HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

// An inversion on a printed page is worked out on a scratch bitmap of the
// page; without room for one the inversion fails and what was drawn stays.
TEST(FullGdiTable, APageOperationWithoutRoomForItsScratchBitmapFailsAndKeepsThePage) {
    constexpr int width = 120, height = 80;
    auto page = std::make_shared<gdi::VectorPage>(false);
    SurfaceDCOptions options{};
    options.size = {width, height};
    const HDC dc = CreateVectorDC(options, page);
    ASSERT_NE(dc, HDC(0));
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT box{10, 10, 60, 50};
    const HGDIOBJ oldBrush = SelectObject(dc, red);
    PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATCOPY);
    {
        FullGdiTableFiller full(HandleKind::Bitmap, FullGdiTableFiller::SmallBitmap);
        EXPECT_FALSE(PatBlt(dc, 0, 0, width, height, DSTINVERT));
        SetROP2(dc, R2_XORPEN);
        const HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
        const HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, width, height);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        SetROP2(dc, R2_COPYPEN);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    DeleteDC(dc);
    QImage played(width, height, QImage::Format_RGB32);
    played.fill(Qt::white);
    QPainter painter(&played);
    page->Play(painter);
    painter.end();
    EXPECT_EQ(played.pixel(30, 20), qRgb(255, 0, 0)) << "the box as drawn";
    EXPECT_EQ(played.pixel(100, 20), qRgb(255, 255, 255)) << "the paper as it was";
}

}  // namespace
