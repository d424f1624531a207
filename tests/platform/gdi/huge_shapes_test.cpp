// Shapes and lines far larger than the surface: what falls on the surface
// is drawn, at no more cost than the surface itself.
#include <gtest/gtest.h>

#include "tests/platform/gdi/gdi_fixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

}  // namespace

TEST(HugeShapes, FilledAndOutlinedShapesDrawTheirVisiblePart) {
    MemoryDC dc(60, 40);
    const HBRUSH red = CreateSolidBrush(kRed);
    const HPEN wide = CreatePen(PS_SOLID, 4, kBlack);
    const HGDIOBJ oldBrush = SelectObject(dc, red), oldPen = SelectObject(dc, wide);
    // A circle of 80,000 pixels whose top edge runs through the surface.
    Ellipse(dc, -40000 + 30, 20, 40000 + 30, 80020);
    EXPECT_EQ(GetPixel(dc, 30, 10), kWhite);
    EXPECT_EQ(GetPixel(dc, 30, 21), kBlack) << "its outline";
    EXPECT_EQ(GetPixel(dc, 30, 30), kRed) << "its inside";
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(red);
    DeleteObject(wide);
}

TEST(HugeShapes, CosmeticLinesFromFarAwayCrossTheSurface) {
    struct Case {
        const char* what;
        int style;
        POINT from, to;
        POINT on;
    } cases[] = {
        {"solid, across", PS_SOLID, {-2000000000, 10}, {2000000000, 10}, {30, 10}},
        {"solid, diagonal", PS_SOLID, {-1000000, -1000000}, {1000000, 1000000}, {20, 20}},
        {"dotted, on its dots", PS_DOT, {-300000, 30}, {300000, 30}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryDC dc(60, 40);
        const HPEN pen = CreatePen(c.style, 0, kBlack);
        const HGDIOBJ old = SelectObject(dc, pen);
        SetBkMode(dc, TRANSPARENT);
        MoveToEx(dc, c.from.x, c.from.y, nullptr);
        LineTo(dc, c.to.x, c.to.y);
        EXPECT_EQ(GetPixel(dc, c.on.x, c.on.y), kBlack);
        EXPECT_EQ(GetPixel(dc, c.on.x, c.on.y + 5), kWhite);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

// Outlines whose short edges lie far outside the surface: only the pixels on
// the surface are kept, so the cost stays that of the surface (a mask over
// every point's bounds took gigabytes, or could not be made at all).
TEST(HugeShapes, OutlinesWithShortEdgesFarAwayDrawWhatTheSurfaceHolds) {
    struct Case {
        const char* what;
        RECT shape;
        POINT edge;
    } cases[] = {
        {"right edge 100 million pixels away", {1, 3, 100000000, 20}, {1, 10}},
        {"right edge near the end of the coordinates", {1, 3, 2000000000, 20}, {1, 10}},
        {"left edge near the start of the coordinates", {-2000000000, 3, 10, 20}, {9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryDC dc(64, 48);
        const HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, c.shape.left, c.shape.top, c.shape.right, c.shape.bottom);
        EXPECT_EQ(GetPixel(dc, c.edge.x, c.edge.y), kBlack) << "the near edge";
        EXPECT_EQ(GetPixel(dc, 5, 3), kBlack) << "the top edge";
        EXPECT_EQ(GetPixel(dc, 5, 10), kWhite) << "inside";
        SelectObject(dc, old);
    }
}
