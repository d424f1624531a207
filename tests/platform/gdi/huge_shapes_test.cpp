// Shapes and lines far larger than the surface: what falls on the surface
// is drawn, at no more cost than the surface itself.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/qt/gdi_internal.h"
#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/support/address_space.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// A polyline zig-zagging across the surface from far left to far right:
// along a row, then down to the next one, over `rows` rows again and again.
std::vector<POINT> ZigZag(std::size_t count, int rows) {
    std::vector<POINT> points(count);
    for (std::size_t i = 0; i < count; ++i) points[i] = {i % 2 ? 16000 : -16000, int(i / 2 % rows)};
    return points;
}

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

// Each segment is walked only where it crosses the surface: a zig-zag over
// thousands of pixels costs what the surface shows, whatever its length.
TEST(HugeShapes, CosmeticPolylinesWalkOnlyWhatCrossesTheSurface) {
    for (const std::size_t count : {2000, 4000}) {
        SCOPED_TRACE(count);
        MemoryDC dc(64, 48);
        const std::vector<POINT> points = ZigZag(count, 48);
        const std::uint64_t before = gdi::CosmeticPixelsWalked();
        Polyline(dc, points.data(), int(points.size()));
        const std::uint64_t walked = gdi::CosmeticPixelsWalked() - before;
        EXPECT_LE(walked, (count - 1) * (64 + 16)) << "each segment walked across the surface alone";
        for (int y = 0; y < 48; ++y) EXPECT_EQ(GetPixel(dc, 32, y), kBlack) << "row " << y;
    }
}

// Lines of more pixels than the memory holds as points draw into a mask of
// the surface's size.
TEST(HugeShapes, APolylineOfManyPointsDrawsWithinTheSurfacesMemory) {
    const std::vector<POINT> points = ZigZag(400000, 48);
    EXPECT_EXIT(
        {
            MemoryDC dc(64, 48);
            CapAddressSpace(64L << 20);
            Polyline(dc, points.data(), int(points.size()));
            std::exit(GetPixel(dc, 10, 20) == kBlack && GetPixel(dc, 50, 40) == kBlack ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
