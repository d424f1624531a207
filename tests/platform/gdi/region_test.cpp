/*
 * Checks regions and the clipping, mapping and surface DCs built on them: combining and
 * hit-testing regions, shapes, offsets and equality, fill rules of several figures, and region
 * data copied out and read back. DC tests then clip, map and mirror drawing and read the results
 * back pixel by pixel, with unpainted pixels of a MemoryDC expected to read white. Rgn owns each
 * region a test makes, so every region is freed when its test's scope ends. Surface DCs draw into
 * a backing bitmap at an origin, limited by a visible box and region that a reset or a new region
 * replaces.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"
#include "platform/gdi/surfacedc.h"

namespace {

// Owns one region handle and deletes it at scope end; the conversion lets it be passed wherever an
// HRGN is taken.
struct Rgn {
    HRGN h;
    explicit Rgn(HRGN region) : h(region) {}
    ~Rgn() { DeleteObject(h); }
    operator HRGN() const { return h; }
};

TEST(Regions, CombineEveryModeAndHitTest) {
    // a and b overlap in the square 5..10; out is overwritten by every CombineRgn, so no case
    // depends on the one before.
    Rgn a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(5, 5, 15, 15)), out(CreateRectRgn(0, 0, 0, 0));
    // complexity is what CombineRgn must return. For RGN_DIFF, a minus b is an L shape: complex,
    // box still 0..10, (2,7) inside and (7,7) removed with b. RGN_COPY ignores b, and (10,10) is
    // out because right and bottom edges are exclusive.
    struct Case {
        int mode, complexity;
        POINT inside, outside;
        RECT box;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}, {5, 5, 10, 10}},
        {RGN_OR, COMPLEXREGION, {2, 2}, {12, 2}, {0, 0, 15, 15}},
        {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}, {0, 0, 15, 15}},
        {RGN_DIFF, COMPLEXREGION, {2, 7}, {7, 7}, {0, 0, 10, 10}},
        {RGN_COPY, SIMPLEREGION, {9, 9}, {10, 10}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.complexity) << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.inside.x, c.inside.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y)) << c.mode;
        RECT box;
        GetRgnBox(out, &box);
        EXPECT_EQ(box, c.box) << c.mode;
    }
    Rgn empty(CreateRectRgn(0, 0, 0, 0));
    // An empty operand under AND leaves nothing, reported as NULLREGION.
    EXPECT_EQ(CombineRgn(out, a, empty, RGN_AND), NULLREGION);
    // A value that is not a live region handle makes the combine fail with ERROR.
    EXPECT_EQ(CombineRgn(out, a, 0x12345, RGN_AND), ERROR);
}

TEST(Regions, ShapesOffsetsAndEquality) {
    Rgn ellipse(CreateEllipticRgn(0, 0, 20, 10));
    EXPECT_TRUE(PtInRegion(ellipse, 10, 5));
    // The ellipse's bounding corner lies outside its curve.
    EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
    POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    Rgn polygon(CreatePolygonRgn(triangle, 3, WINDING));
    EXPECT_TRUE(PtInRegion(polygon, 2, 2));
    // (15,15) lies past the hypotenuse x + y = 20.
    EXPECT_FALSE(PtInRegion(polygon, 15, 15));
    Rgn round(CreateRoundRectRgn(0, 0, 20, 20, 8, 8));
    EXPECT_TRUE(PtInRegion(round, 10, 0));
    // The 8x8 rounding cuts the corner away, while the middle of the top edge stays in.
    EXPECT_FALSE(PtInRegion(round, 0, 0));

    Rgn a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(3, 4, 13, 14));
    EXPECT_FALSE(EqualRgn(a, b));
    // Moved by (3,4), a becomes 3,4,13,14, exactly b.
    EXPECT_EQ(OffsetRgn(a, 3, 4), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(a, b));
    // probe's corner (12,13) is inside 3..13 by 4..14; away starts on both exclusive edges, so it
    // touches nothing.
    RECT probe{12, 13, 20, 20}, away{13, 14, 20, 20};
    EXPECT_TRUE(RectInRegion(a, &probe));
    EXPECT_FALSE(RectInRegion(a, &away));
}

// Figures of one region fill by the rule together: apart, each is in and
// nothing between them; overlapping, the alternate rule leaves the overlap
// out and the winding rule keeps it, unless the figures run opposite ways.
TEST(Regions, PolyPolygonFiguresFillByTheRuleTogether) {
    const POINT apart[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 20}, {30, 20}, {30, 30}, {20, 30}};
    const POINT overlapping[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    // The inner square is listed against the outer one's direction, so its winding number cancels
    // the outer's and the middle is a hole under both rules.
    const POINT opposite[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {5, 15}, {15, 15}, {15, 5}};
    // Each array holds two figures of four points.
    const int counts[] = {4, 4};
    struct Case {
        const char* what;
        const POINT* points;
        int mode;
        std::vector<POINT> in, out;
    } cases[] = {
        {"apart", apart, ALTERNATE, {{2, 2}, {25, 25}}, {{15, 15}, {12, 2}, {5, 20}}},
        {"apart", apart, WINDING, {{2, 2}, {25, 25}}, {{15, 15}, {12, 2}, {5, 20}}},
        {"overlapping", overlapping, ALTERNATE, {{2, 2}, {12, 12}}, {{7, 7}, {12, 2}}},
        {"overlapping", overlapping, WINDING, {{2, 2}, {12, 12}, {7, 7}}, {{12, 2}, {2, 12}}},
        {"opposite", opposite, ALTERNATE, {{2, 2}, {17, 17}}, {{10, 10}}},
        {"opposite", opposite, WINDING, {{2, 2}, {17, 17}}, {{10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.mode == WINDING ? " winding" : " alternate"));
        Rgn region(CreatePolyPolygonRgn(c.points, counts, 2, c.mode));
        for (POINT p : c.in) EXPECT_TRUE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
        for (POINT p : c.out) EXPECT_FALSE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST(Regions, RegionDataRoundTrips) {
    Rgn a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(20, 0, 30, 5)), both(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(both, a, b, RGN_OR);
    // The first call, with no buffer, returns the size needed; the second fills a buffer of that
    // size.
    DWORD size = GetRegionData(both, 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    ASSERT_EQ(GetRegionData(both, size, data), size);
    EXPECT_EQ(data->rdh.nCount, 3u);  // banded: two rectangles over one band, one below
    // A null transform takes the rectangles as they are.
    Rgn copy(ExtCreateRegion(nullptr, size, data));
    EXPECT_TRUE(EqualRgn(copy, both));
}

TEST(Clipping, ClipRegionsLimitDrawing) {
    MemoryDC dc(40, 40);
    IntersectClipRect(dc, 10, 10, 30, 30);
    // The clip becomes 10..30 less 15..20: a complex region whose box is still the outer square.
    ExcludeClipRect(dc, 15, 15, 20, 20);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{10, 10, 30, 30}));
    RECT inside{16, 16, 19, 19}, edge{0, 0, 11, 11};
    EXPECT_FALSE(RectVisible(dc, &inside));
    // edge overlaps the clip only at (10,10), which is enough to be visible.
    EXPECT_TRUE(RectVisible(dc, &edge));
    EXPECT_TRUE(PtVisible(dc, 10, 10));
    EXPECT_FALSE(PtVisible(dc, 9, 10));
    RECT all{0, 0, 40, 40};
    FillArea(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetPixel(dc, 12, 12), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID);  // outside the clip
    Rgn saved(CreateRectRgn(0, 0, 0, 0));
    // 1 means a clip exists and was copied into saved; once the clip is removed the same call
    // returns 0.
    EXPECT_EQ(GetClipRgn(dc, saved), 1);
    SelectClipRgn(dc, 0);
    // The black fill was clipped away here and in the excluded square.
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 17, 17), RGB(255, 255, 255));
    EXPECT_EQ(GetClipRgn(dc, saved), 0);

    // With no clip, the intersection gives 0..5, which the offset moves to 10..15 by 0..5;
    // restoring brings back the DC without a clip.
    int level = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 5, 5);
    OffsetClipRgn(dc, 10, 0);
    EXPECT_TRUE(PtVisible(dc, 12, 2));
    EXPECT_FALSE(PtVisible(dc, 2, 2));
    RestoreDC(dc, level);
    EXPECT_TRUE(PtVisible(dc, 2, 2));
}

// A point mapped past what an int holds, by a far origin or a large scale,
// stays at the int's end on its own side instead of wrapping to the other.
TEST(Mapping, PointsPastTheIntRangeSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    MemoryDC dc(100, 100);
    // Device x = 2e9 - (-2e9) = 4e9, past INT_MAX, so it stays at kMax; y = -2e9 - 2e9 = -4e9
    // gives kMin.
    SetWindowOrgEx(dc, -2000000000, 2000000000, nullptr);
    POINT p{2000000000, -2000000000};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p, (POINT{kMax, kMin}));
    p = {-2000000000, 2000000000};
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 2000000000, -2000000000, nullptr);
    // Logical = device - viewport origin: -4e9 gives kMin and 4e9 gives kMax.
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p, (POINT{kMin, kMax}));
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 4, -4, nullptr);
    // Scales of 4 and -4 turn 1e9 into 4e9 and -4e9, saturating the same way.
    p = {1000000000, 1000000000};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p, (POINT{kMax, kMin}));
}

TEST(Mapping, OriginsExtentsAndConversion) {
    MemoryDC dc(100, 100);
    SetViewportOrgEx(dc, 10, 20, nullptr);
    SetWindowOrgEx(dc, -3, 4, nullptr);
    POINT p{5, 5};
    LPtoDP(dc, &p, 1);
    // x = 5 - (-3) + 10 = 18; y = 5 - 4 + 20 = 21.
    EXPECT_EQ(p, (POINT{18, 21}));
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p, (POINT{5, 5}));
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 50, -50, nullptr);
    SetViewportOrgEx(dc, 0, 100, nullptr);
    p = {40, 40};
    LPtoDP(dc, &p, 1);
    // x = 40 * 50 / 100 = 20; y = 100 + 40 * -50 / 100 = 80.
    EXPECT_EQ(p, (POINT{20, 80}));
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p, (POINT{40, 40}));
    RECT r{0, 0, 20, 20};
    // Logical 0..20 covers device columns 0..10 and rows 90..100, the y axis running upward;
    // logical (2,2) is device (1,99).
    FillArea(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // Back in MM_TEXT at origin 0 the pixels read are device pixels: row 95 was filled and row 85
    // was not.
    EXPECT_EQ(GetPixel(dc, 5, 95), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 85), RGB(255, 255, 255));
}

TEST(Mapping, MirroredLayoutFlipsHorizontally) {
    MemoryDC dc(20, 4);
    SetLayout(dc, LAYOUT_RTL);
    RECT r{0, 0, 5, 4};
    // In a right-to-left layout 20 wide, logical columns 0..5 land on device columns 15..19.
    FillArea(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SetLayout(dc, 0);
    EXPECT_EQ(GetPixel(dc, 19, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 15, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 14, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
}

TEST(SurfaceDC, DrawsAtItsOriginInsideItsVisibleRegion) {
    MemoryDC backing(50, 50);
    Rgn visible(CreateRectRgn(0, 0, 10, 10));
    SurfaceDCOptions options;
    options.origin = {20, 20};
    options.size = {20, 20};
    options.visible = visible;
    HDC dc = CreateSurfaceDC(backing.bitmap(), options);
    ASSERT_NE(dc, 0u);
    RECT all{0, 0, 50, 50};
    // The fill covers 0..50, but only the visible region 0..10 placed at origin (20,20) reaches
    // the backing.
    FillArea(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    DeleteDC(dc);
    EXPECT_EQ(GetPixel(backing, 20, 20), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(backing, 29, 29), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(backing, 30, 30), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(backing, 19, 19), RGB(255, 255, 255));
}


// A surface DC draws only where both its visible box and its visible region
// let it, by the general path (PatBlt) and the quick one for solid fills
// (PatBltRects); made over, or given a new visible region, it keeps nothing
// of the old box, region, state or saved states.
TEST(SurfaceDC, DrawsWithinWhatIsVisibleAndForgetsItWhenMadeOver) {
    struct Case {
        const char* name;
        // within is the visible box, region an optional visible region, and then a step run
        // between creation and painting.
        std::optional<RECT> within, region;
        std::function<void(HDC, HBITMAP)> then;
        int from, to;  // the square of backing pixels the fill shows in
    };
    // Options at (20,20), 20 square, with a region 0..right when right is nonzero; the caller
    // deletes that region.
    const auto visible = [](int right) {
        SurfaceDCOptions options;
        options.origin = {20, 20};
        options.size = {20, 20};
        if (right) options.visible = CreateRectRgn(0, 0, right, right);
        return options;
    };
    const Case cases[] = {
        {"box", RECT{0, 0, 10, 10}, {}, nullptr, 20, 30},
        {"box and region", RECT{5, 5, 15, 15}, RECT{0, 0, 10, 10}, nullptr, 25, 30},
        {"made over with a region",
         RECT{0, 0, 10, 10},
         {},
         [&](HDC dc, HBITMAP backing) {
             // The new region 15 square replaces both the old box and the old region, so the fill
             // reaches backing 20..35.
             const SurfaceDCOptions options = visible(15);
             EXPECT_TRUE(ResetSurfaceDC(dc, backing, options));
             DeleteObject(options.visible);
         },
         20, 35},
        {"given a region",
         RECT{0, 0, 10, 10},
         {},
         [](HDC dc, HBITMAP) {
             Rgn region(CreateRectRgn(0, 0, 15, 15));
             EXPECT_TRUE(SetSurfaceDCVisibleRegion(dc, region));
         },
         20, 35},
        {"made over after its state changed",
         RECT{0, 0, 10, 10},
         {},
         [&](HDC dc, HBITMAP backing) {
             // A viewport offset, a clip and a saved state, none of which may outlast the reset.
             SetViewportOrgEx(dc, 5, 5, nullptr);
             IntersectClipRect(dc, 0, 0, 2, 2);
             SaveDC(dc);
             // With no visible region after the reset, the whole 20x20 surface shows: backing
             // 20..40.
             EXPECT_TRUE(ResetSurfaceDC(dc, backing, visible(0)));
             // 1 shows that no earlier saved state survived the reset.
             EXPECT_EQ(SaveDC(dc), 1);
             RestoreDC(dc, -1);
         },
         20, 40},
    };
    // The general path through the selected brush, and the quick one with its brush given per
    // rectangle.
    const std::function<void(HDC)> painters[] = {
        [](HDC dc) { PatBlt(dc, 0, 0, 20, 20, PATCOPY); },
        [](HDC dc) {
            const BrushRect all{{0, 0, 20, 20}, HBRUSH(GetStockObject(BLACK_BRUSH))};
            PatBltRects(dc, &all, 1, PATCOPY);
        },
    };
    for (const Case& c : cases) {
        for (std::size_t painter = 0; painter < std::size(painters); ++painter) {
            SCOPED_TRACE(testing::Message() << c.name << ", painter " << painter);
            MemoryDC backing(50, 50);
            SurfaceDCOptions options = visible(0);
            options.visibleWithin = c.within;
            if (c.region) options.visible = CreateRectRgnIndirect(&*c.region);
            const HDC dc = CreateSurfaceDC(backing.bitmap(), options);
            // The region is freed straight after creation, yet drawing still follows it, so the DC
            // keeps what it needs of it.
            if (options.visible) DeleteObject(options.visible);
            ASSERT_NE(dc, 0u);
            if (c.then) c.then(dc, backing.bitmap());
            // Selected after the case's step so the brush is in place whatever that step resets.
            SelectObject(dc, GetStockObject(BLACK_BRUSH));
            painters[painter](dc);
            DeleteDC(dc);
            // The square's first and last pixels must be black, and the pixels just before and
            // just after it white.
            EXPECT_EQ(GetPixel(backing, c.from, c.from), RGB(0, 0, 0));
            EXPECT_EQ(GetPixel(backing, c.to - 1, c.to - 1), RGB(0, 0, 0));
            EXPECT_EQ(GetPixel(backing, c.from - 1, c.from - 1), RGB(255, 255, 255));
            EXPECT_EQ(GetPixel(backing, c.to, c.to), RGB(255, 255, 255));
        }
    }
}

}  // namespace
