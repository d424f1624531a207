// Bézier curves drawn as fine polylines.
#include <gtest/gtest.h>

#include "platform/gdi/bezier.h"
#include "tests/platform/gdi/gdi_fixture.h"

// Bézier curves run through their end points and bend towards their
// control points; the To form starts at the current position and ends
// there.
TEST(Bezier, CurvesAreDrawnThroughTheirEnds) {
    MemoryDC dc(100, 100);
    const POINT curve[] = {{10, 90}, {10, 10}, {90, 10}, {90, 90}};
    EXPECT_TRUE(PolyBezier(dc, curve, 4));
    EXPECT_EQ(GetPixel(dc, 10, 89), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 50, 30), RGB(0, 0, 0)) << "the top of the arch: 3/4 of the way up";
    EXPECT_EQ(GetPixel(dc, 50, 60), RGB(255, 255, 255));
    EXPECT_FALSE(PolyBezier(dc, curve, 3)) << "a curve needs three points after the first";

    MoveToEx(dc, 10, 95, nullptr);
    const POINT to[] = {{40, 95}, {60, 95}, {90, 95}};
    EXPECT_TRUE(PolyBezierTo(dc, to, 3));
    POINT position;
    GetCurrentPositionEx(dc, &position);
    EXPECT_EQ(position.x, 90);
    EXPECT_EQ(GetPixel(dc, 50, 95), RGB(0, 0, 0));
}
