// Pixel tests of the skin drawing routines.
#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/sysutils.h"
#include "skin/WinSkinFormDraw.h"
#include "skindraw_fixture.h"

namespace {

// Six colours, named by their look, used as pixel values throughout; each is built with the RGB
// macro, so the checks compare them against PixelAt as COLORREF values.
constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 200),
                   kGrey = RGB(90, 90, 90), kWhite = RGB(255, 255, 255), kYellow = RGB(200, 200, 0);

// One SkinCellRect case: a 1-based frame index, the frame count, whether frames are stacked
// vertically, and the rectangle expected within a 40x20 image.
struct TCellCase {
    int index, frames;
    bool vertical;
    TRect expected;
};

class SkinCells : public testing::TestWithParam<TCellCase> {};

// A plain grey image is enough, since only the returned rectangle is checked, field by field.
TEST_P(SkinCells, CutsTheImageIntoItsFrames) {
    auto image = FilledBitmap(40, 20, kGrey);
    const TRect cell = SkinCellRect(image.get(), GetParam().index, GetParam().frames, GetParam().vertical);
    EXPECT_EQ(cell.left, GetParam().expected.left);
    EXPECT_EQ(cell.top, GetParam().expected.top);
    EXPECT_EQ(cell.right, GetParam().expected.right);
    EXPECT_EQ(cell.bottom, GetParam().expected.bottom);
}

// Frames split the 40 width into 4 cells of 10, so index 3 gives (3 - 1) * 10 = 20 to 30. Index 0
// gives the first cell, index 6 of 4 gives the last, and a frame count of 0 or -3 gives the whole
// image. Two vertical frames split the 20 height, so index 2 gives rows 10 to 20.
INSTANTIATE_TEST_SUITE_P(Frames, SkinCells,
                         testing::Values(TCellCase{1, 4, false, {0, 0, 10, 20}}, TCellCase{3, 4, false, {20, 0, 30, 20}},
                                         TCellCase{2, 2, true, {0, 10, 40, 20}}, TCellCase{1, 0, false, {0, 0, 40, 20}},
                                         TCellCase{2, -3, false, {0, 0, 40, 20}}, TCellCase{6, 4, false, {30, 0, 40, 20}},
                                         TCellCase{0, 4, false, {0, 0, 10, 20}}));

// Nine-slice source: columns left margin (red, 3), centre (green, blue,
// yellow), right margin (grey, 3).
std::unique_ptr<TBitmap> NineSliceImage() {
    // The second argument is the height: every colour fills one column nine rows tall.
    return ColumnImage({kRed, kRed, kRed, kGreen, kBlue, kYellow, kGrey, kGrey, kGrey}, 9);
}

TEST(SkinDraw, TiledCentreEndsWithAPartialTileUnderTheRightEdge) {
    auto image = NineSliceImage();
    // Margins of 3 on each side, one frame, centre tiled. In a 10-wide cell, columns 0-2 are the
    // left margin and 7-9 the right, leaving 4 centre columns. Three source columns fill 3-5, and
    // the fourth tile starts again at green and is cut after one column.
    const auto cell = BuildSkinCell({0, 0, 10, 9}, image.get(), {3, 0, 3, 0}, 1, 1, true, false);
    const std::vector<COLORREF> expected = {kRed, kRed, kRed, kGreen, kBlue, kYellow, kGreen, kGrey, kGrey, kGrey};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(PixelAt(cell.get(), x, 4), expected[x]) << x;
}

TEST(SkinDraw, CornersKeepTheirSizeWhenTheCellGrows) {
    auto image = NineSliceImage();
    // With the centre stretched to 24 columns, the margins still end exactly at columns 2 and 27,
    // so neither neighbour keeps the margin colour.
    const auto cell = BuildSkinCell({0, 0, 30, 9}, image.get(), {3, 0, 3, 0}, 1, 1, false, false);
    EXPECT_EQ(PixelAt(cell.get(), 2, 0), kRed);
    EXPECT_NE(PixelAt(cell.get(), 3, 0), kRed);
    EXPECT_EQ(PixelAt(cell.get(), 27, 0), kGrey);
    EXPECT_NE(PixelAt(cell.get(), 26, 0), kGrey);
}

TEST(SkinDraw, CellNarrowerThanItsMarginsIsStretchedWhole) {
    auto image = NineSliceImage();
    // A 3-wide cell is narrower than the 6 margin columns, so all 9 source columns are squeezed
    // into 3: column 0 comes from the red margin and column 2 from the grey one.
    const auto cell = BuildSkinCell({0, 0, 3, 9}, image.get(), {3, 0, 3, 0}, 1, 1, false, false);
    EXPECT_EQ(PixelAt(cell.get(), 0, 0), kRed);
    EXPECT_EQ(PixelAt(cell.get(), 2, 0), kGrey);
}

TEST(SkinDraw, CellPicksItsFrame) {
    auto image = ColumnImage({kRed, kRed, kBlue, kBlue}, 2);
    auto target = FilledBitmap(6, 6, kWhite);
    // The 4x2 image holds two 2x2 frames; index 2 picks the blue pair, stretched over the 4x4
    // rectangle at (1,1). The white pixels at (0,0) and (5,5) show nothing is drawn outside it.
    DrawSkinCell(target->Canvas()->Handle(), {1, 1, 5, 5}, image.get(), {0, 0, 0, 0}, 2, 2, false, false, false);
    EXPECT_EQ(PixelAt(target.get(), 0, 0), kWhite);
    EXPECT_EQ(PixelAt(target.get(), 1, 1), kBlue);
    EXPECT_EQ(PixelAt(target.get(), 4, 4), kBlue);
    EXPECT_EQ(PixelAt(target.get(), 5, 5), kWhite);
}

TEST(SkinDraw, NegativeRectanglesDrawNothing) {
    auto image = FilledBitmap(4, 4, kRed);
    auto target = FilledBitmap(6, 6, kWhite);
    HDC dc = target->Canvas()->Handle();
    // Each rectangle has right < left, bottom < top, or both. Every routine must leave the white
    // target untouched, which the diagonal check below samples.
    DrawSkinCell(dc, {4, 4, 1, 1}, image.get(), {0, 0, 0, 0}, 1, 1, false, false, false);
    DrawSkinFrame(dc, {4, 1, 1, 4}, image.get(), 1, 1, false);
    DrawSkinGlyph(dc, {1, 4, 4, 1}, image.get(), 1, 1, false);
    DrawSkinStrip(target->Canvas(), {4, 4, 1, 1}, image.get(), {1, 0, 1, 0}, 1, 1, false, false);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(PixelAt(target.get(), p, p), kWhite);
}

TEST(SkinDraw, StripRepeatsItsMiddleBetweenTheCaps) {
    auto image = ColumnImage({kRed, kGreen, kBlue, kGrey}, 1);
    auto target = FilledBitmap(9, 4, kWhite);
    // The 4-column picture has one-column caps, so its middle is green and blue. Over the 7
    // columns from 1 to 7, the caps take 1 and 7, and the middle repeats green, blue, green, blue,
    // green over columns 2-6. Row 0 lies above the rectangle and stays white.
    DrawSkinStrip(target->Canvas(), {1, 1, 8, 3}, image.get(), {1, 0, 1, 0}, 1, 1, false, false);
    const std::vector<COLORREF> expected = {kWhite, kRed, kGreen, kBlue, kGreen, kBlue, kGreen, kGrey, kWhite};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(PixelAt(target.get(), x, 2), expected[x]) << x;
    EXPECT_EQ(PixelAt(target.get(), 3, 0), kWhite);
}

// A strip many tiles long, drawn taller than its picture: every tile is
// the middle stretched alike (as the middle stretched alone onto a bitmap
// shows it), up to the right cap, whatever the length.
TEST(SkinDraw, LongStripRepeatsItsStretchedMiddleToTheRightCap) {
    // A 5x2 picture with one-column caps and a 3-column middle.
    auto image = ColumnImage({kRed, kGreen, kBlue, kYellow, kGrey}, 2);
    // Repaints row 1 of the middle with three distinct colours, so a vertical stretch mixes the
    // rows and any tile drawn differently would show.
    for (int x = 1; x < 4; ++x) image->Canvas()->SetPixels(x, 1, static_cast<TColor>(RGB(x * 60, 50, 9)));
    auto tile = FilledBitmap(3, 5, kWhite);
    SetStretchBltMode(tile->Canvas()->Handle(), HALFTONE);
    // The reference tile is the 3x2 middle stretched to 3x5 with HALFTONE, matching the 5-row
    // strip drawn below.
    StretchBlt(tile->Canvas()->Handle(), 0, 0, 3, 5, image->Canvas()->Handle(), 1, 0, 3, 2, SRCCOPY);
    // Width 5 leaves exactly one 3-column tile between the caps; 6 ends on a partial tile; 40, 41
    // and 98 repeat it many times with different remainders.
    for (const int width : {5, 6, 40, 41, 98}) {
        auto target = FilledBitmap(width + 2, 7, kWhite);
        DrawSkinStrip(target->Canvas(), {1, 1, width + 1, 6}, image.get(), {1, 0, 1, 0}, 1, 1, false, false);
        for (int y = 1; y < 6; ++y)
            for (int x = 0; x < width; ++x) {
                // Strip column 0 is the red cap and width - 1 the grey cap; any other column x
                // maps to tile column (x - 1) % 3. For width 6 this gives tile columns 0, 1, 2, 0
                // for x 1 to 4.
                const COLORREF expected = x == 0           ? kRed
                                          : x == width - 1 ? kGrey
                                                           : PixelAt(tile.get(), (x - 1) % 3, y - 1);
                EXPECT_EQ(PixelAt(target.get(), x + 1, y), expected) << width << " " << x << "," << y;
            }
        // The column just right of the strip must keep its white.
        EXPECT_EQ(PixelAt(target.get(), width + 1, 3), kWhite) << width;
        // Laid over a whole bitmap that showed something else.
        auto laid = FilledBitmap(width, 5, kWhite);
        SetStretchBltMode(laid->Canvas()->Handle(), HALFTONE);
        // LaySkinStrip takes no rectangle and covers the whole bitmap. HALFTONE is set on this
        // canvas first, and its pixels must equal the strip drawn into the target, offset by that
        // target's one-pixel border.
        LaySkinStrip(laid.get(), image.get(), {1, 0, 1, 0}, 1, 1, false);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(PixelAt(laid.get(), x, y), PixelAt(target.get(), x + 1, y + 1)) << width << " " << x << "," << y;
    }
}

// A strip whose caps leave no room for the middle, or whose picture has
// none, is black between its caps, whatever its bitmap showed; caps
// wider than the strip overlap, the right one on top.
TEST(SkinDraw, LaidStripWithoutItsMiddleIsBlackBetweenItsCaps) {
    // The first picture is two caps with no middle; the second has a one-column green middle.
    auto noMiddle = ColumnImage({kRed, kGrey}, 1);
    auto withMiddle = ColumnImage({kRed, kGreen, kGrey}, 1);
    for (TBitmap* image : {noMiddle.get(), withMiddle.get()})
        for (const int width : {1, 2, 5}) {
            // The middle picture is only tried at widths 1 and 2, where the caps leave no room for
            // it.
            if (image == withMiddle.get() && width > 2) continue;
            auto laid = FilledBitmap(width, 3, kWhite);
            LaySkinStrip(laid.get(), image, {1, 0, 1, 0}, 1, 1, false);
            for (int x = 0; x < width; ++x) {
                // The right cap is tested first, so at width 1 the single column is expected grey:
                // overlapping caps show the right one. At width 5 with no middle, columns 1-3 are
                // expected black, not white.
                const COLORREF expected = x == width - 1 ? kGrey : x == 0 ? kRed : RGB(0, 0, 0);
                EXPECT_EQ(PixelAt(laid.get(), x, 1), expected) << image->Width() << " " << width << " " << x;
            }
        }
}

TEST(SkinDraw, GlyphIsCentredUnscaled) {
    // Frame 2 of 2 is a 2x2 blue cell.
    auto image = ColumnImage({kRed, kRed, kBlue, kBlue}, 2);
    auto target = FilledBitmap(8, 8, kWhite);
    // The 2x2 frame is centred in the 8x8 rectangle without scaling, so it covers (3,3) to (4,4)
    // and both diagonal neighbours stay white.
    DrawSkinGlyph(target->Canvas()->Handle(), {0, 0, 8, 8}, image.get(), 2, 2, false);
    EXPECT_EQ(PixelAt(target.get(), 2, 2), kWhite);
    EXPECT_EQ(PixelAt(target.get(), 3, 3), kBlue);
    EXPECT_EQ(PixelAt(target.get(), 4, 4), kBlue);
    EXPECT_EQ(PixelAt(target.get(), 5, 5), kWhite);
}

TEST(SkinDraw, FrameStretchesOneCell) {
    // The 2x1 picture holds two 1x1 frames; frame 2, blue, must fill the whole 6x6 rectangle.
    auto image = ColumnImage({kRed, kBlue}, 1);
    auto target = FilledBitmap(6, 6, kWhite);
    DrawSkinFrame(target->Canvas()->Handle(), {0, 0, 6, 6}, image.get(), 2, 2, false);
    EXPECT_EQ(PixelAt(target.get(), 0, 0), kBlue);
    EXPECT_EQ(PixelAt(target.get(), 5, 5), kBlue);
}

TEST(SkinDraw, BarKeepsItsMarginsAndStretchesItsMiddle) {
    auto image = ColumnImage({kRed, kGreen, kBlue}, 2);
    auto target = FilledBitmap(10, 3, kWhite);
    // The bar keeps one red and one blue column at its ends, and the green middle is stretched
    // over the 8 columns between.
    DrawSkinBar(target->Canvas()->Handle(), {0, 0, 10, 3}, image.get(), {1, 0, 1, 0}, 1, 1, false);
    EXPECT_EQ(PixelAt(target.get(), 0, 1), kRed);
    EXPECT_EQ(PixelAt(target.get(), 5, 1), kGreen);
    EXPECT_EQ(PixelAt(target.get(), 9, 1), kBlue);
}

class SkinTransparentDraw : public testing::TestWithParam<int> {};

TEST_P(SkinTransparentDraw, LeavesMagentaPixelsShowingTheDestination) {
    // Win32Platform is a shared global that picks the drawing path, so the test's value is set
    // only around the draw and the original is put back before any check.
    const int platform = Win32Platform;
    Win32Platform = GetParam();
    auto image = ColumnImage({kSkinKeyColour, kBlue, kSkinKeyColour}, 2);
    auto target = FilledBitmap(5, 4, kYellow);
    // The 3x2 image is drawn at (1,1) over three columns: its middle column is blue and its key
    // columns must leave yellow. Row 3 lies below the rectangle.
    DrawTransparent(target->Canvas()->Handle(), {1, 1, 4, 3}, image.get(), kSkinKeyColour);
    Win32Platform = platform;
    EXPECT_EQ(PixelAt(target.get(), 1, 1), kYellow);
    EXPECT_EQ(PixelAt(target.get(), 2, 1), kBlue);
    EXPECT_EQ(PixelAt(target.get(), 3, 2), kYellow);
    EXPECT_EQ(PixelAt(target.get(), 2, 3), kYellow);
}

// The NT path, a copy that skips the key, and the three-blit path of older
// platforms.
INSTANTIATE_TEST_SUITE_P(Platforms, SkinTransparentDraw, testing::Values(VER_PLATFORM_WIN32_NT, 1));

// Both paths give the same pixels, whatever the image's depth holds: the
// key and colours next to it, drawn onto a patterned destination, at the
// image's size and cut by a smaller rectangle.
TEST(SkinDraw, TransparentDrawingGivesThePixelsOfTheKeysMaskOnEveryPlatform) {
    // Each of these two colours is one step from the key in a single channel. With no tolerance
    // given, both must be drawn like ordinary colours.
    const COLORREF near = RGB(255, 0, 254), other = RGB(254, 0, 255);
    const std::vector<COLORREF> colours{kSkinKeyColour, near, kBlue, kSkinKeyColour, other, kRed, kWhite, kSkinKeyColour};
    // Each pixel format can change how the image holds these near-key colours; only agreement
    // between the two paths is required, not particular colours.
    for (const TPixelFormat format : {pf8bit, pf24bit, pf32bit, pfDevice})
        for (const TRect rect : {TRect{1, 2, 9, 5}, TRect{0, 0, 5, 2}}) {
            auto image = ColumnImage(colours, 3);
            image->SetPixelFormat(format);
            std::vector<std::unique_ptr<TBitmap>> drawn;
            for (const int platform : {VER_PLATFORM_WIN32_NT, 1}) {
                // A fresh patterned target for each platform, so the key pixels reveal different
                // destination colours by column.
                auto target = ColumnImage({kYellow, kGreen, kGrey, kYellow, kGreen, kGrey, kYellow, kGreen, kGrey, kYellow}, 6);
                const int kept = Win32Platform;
                Win32Platform = platform;
                DrawTransparent(target->Canvas()->Handle(), rect, image.get(), kSkinKeyColour);
                Win32Platform = kept;
                drawn.push_back(std::move(target));
            }
            // Every pixel of the 10x6 targets must match between the NT path and the other path.
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 10; ++x)
                    EXPECT_EQ(PixelAt(drawn[0].get(), x, y), PixelAt(drawn[1].get(), x, y))
                        << "format " << int(format) << ", at " << x << "," << y;
        }
}

TEST(SkinDraw, TransparentCellGoesThroughTheKey) {
    auto image = ColumnImage({kSkinKeyColour, kRed}, 2);
    auto target = FilledBitmap(2, 2, kYellow);
    // The eighth argument makes the key column let the yellow through, while the red column is
    // drawn over it.
    DrawSkinCell(target->Canvas()->Handle(), {0, 0, 2, 2}, image.get(), {0, 0, 0, 0}, 1, 1, true, false, false);
    EXPECT_EQ(PixelAt(target.get(), 0, 0), kYellow);
    EXPECT_EQ(PixelAt(target.get(), 1, 0), kRed);
}

TEST(SkinDraw, TileCoversTheRectangleAndNoMore) {
    auto image = ColumnImage({kRed, kBlue}, 1);
    auto target = FilledBitmap(6, 3, kWhite);
    TCanvas* canvas = target->Canvas();
    // Clips the canvas to five columns. The DC keeps its own copy of the region, so the handle can
    // be deleted at once.
    HRGN clip = CreateRectRgn(0, 0, 5, 3);
    SelectClipRgn(canvas->Handle(), clip);
    DeleteObject(clip);
    // Tiles the red-blue source pair over a 5x2 rectangle: columns 0, 2 and 4 red, columns 1 and 3
    // blue. Column 5 and row 2 lie outside and must stay white.
    TileBitmap(canvas, {0, 0, 5, 2}, image.get(), {0, 0, 2, 1});
    // Removes the clip before the pixels are read.
    SelectClipRgn(canvas->Handle(), 0);
    EXPECT_EQ(PixelAt(target.get(), 0, 1), kRed);
    EXPECT_EQ(PixelAt(target.get(), 3, 0), kBlue);
    EXPECT_EQ(PixelAt(target.get(), 4, 1), kRed);
    EXPECT_EQ(PixelAt(target.get(), 5, 0), kWhite);
    EXPECT_EQ(PixelAt(target.get(), 0, 2), kWhite);
}

TEST(SkinRegion, ImageWithoutKeyPixelsIsOneRectangle) {
    auto image = FilledBitmap(3, 2, kBlue);
    // The two numbers after the image offset the region, so the 3x2 image's box runs from (10,20)
    // to (13,22).
    HRGN region = RegionFromBitmap(image.get(), 10, 20, kSkinKeyColour, 1, 1, 1);
    RECT box{};
    EXPECT_NE(GetRgnBox(region, &box), NULLREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 13);
    EXPECT_EQ(box.bottom, 22);
    DeleteObject(region);
}

TEST(SkinRegion, AllKeyImageGivesAnEmptyRegion) {
    auto image = FilledBitmap(3, 2, kSkinKeyColour);
    HRGN region = RegionFromBitmap(image.get(), 0, 0, kSkinKeyColour, 0, 0, 0);
    // Even when every pixel is key, a real region handle comes back, just with nothing in it.
    ASSERT_NE(region, 0u);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    DeleteObject(region);
}

TEST(SkinRegion, KeyPixelsWithinTheToleranceAreHoles) {
    auto image = ColumnImage({kBlue, RGB(255, 1, 254), kBlue, RGB(255, 2, 255), kBlue}, 1);
    // With a tolerance of 1 per channel, a pixel is a hole only when each of its channels lies
    // between the key's channel and one above it.
    HRGN region = RegionFromBitmap(image.get(), 0, 0, kSkinKeyColour, 1, 1, 1);
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 1, 0));  // blue 254 lies below the key's 255
    EXPECT_TRUE(PtInRegion(region, 2, 0));
    EXPECT_TRUE(PtInRegion(region, 3, 0));  // green 2 lies above the key's 0 + 1
    DeleteObject(region);
    auto holes = ColumnImage({kBlue, RGB(255, 1, 255), kBlue, kSkinKeyColour, kBlue}, 1);
    region = RegionFromBitmap(holes.get(), 0, 0, kSkinKeyColour, 1, 1, 1);
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, 1, 0));
    EXPECT_TRUE(PtInRegion(region, 2, 0));
    EXPECT_FALSE(PtInRegion(region, 3, 0));
    EXPECT_TRUE(PtInRegion(region, 4, 0));
    DeleteObject(region);
}

// Each row alternates 50 blue and 50 key columns, giving 50 runs per row over 50 rows.
TEST(SkinRegion, ManyRunsAreGatheredInBatches) {
    // 2,500 runs: more than one batch of 2,000 rectangles.
    std::vector<COLORREF> columns;
    for (int i = 0; i < 50; ++i) {
        columns.push_back(kBlue);
        columns.push_back(kSkinKeyColour);
    }
    auto image = ColumnImage(columns, 50);
    HRGN region = RegionFromBitmap(image.get(), 0, 0, kSkinKeyColour, 0, 0, 0);
    // Column 98 is the last blue column of the last row, and 99 the last key column, so both ends
    // of the final batch are checked.
    EXPECT_TRUE(PtInRegion(region, 98, 49));
    EXPECT_FALSE(PtInRegion(region, 99, 49));
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    DeleteObject(region);
}

// Rows like the one above, rows differing from it in their last pixel
// only, and rows of their own, in bitmaps held in 32 bits top-down (the
// device's), 32 bits bottom-up and 24 bits; each pixel is a region pixel
// exactly when its colour lies outside the key and its tolerance.
TEST(SkinRegion, EveryPixelOutsideTheKeyIsInTheRegionAndNoOther) {
    // Holds the key, near-key colours on both sides of the tolerance, and plain colours.
    const COLORREF palette[] = {kBlue, kSkinKeyColour, RGB(255, 1, 254), RGB(255, 1, 255), RGB(254, 0, 255),
                                RGB(255, 2, 255), kWhite};
    // Mirrors the tolerance passed at the call below: red and blue exactly 255, green within 1 of
    // 0.
    const auto isKey = [](COLORREF c) {
        return GetRValue(c) == 255 && GetGValue(c) <= 1 && GetBValue(c) == 255;
    };
    // A fixed seed keeps the random rows the same on every run.
    std::mt19937 random(20240611);
    const int width = 23, height = 60;
    for (const int layout : {0, 1, 2}) {
        SCOPED_TRACE(layout);
        auto image = std::make_unique<TBitmap>();
        // A positive biHeight makes this 32-bit DIB section bottom-up; layout 0 keeps the default
        // bitmap and layout 2 asks for 24 bits.
        if (layout == 1) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = height;  // bottom-up
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            image->SetHandle(CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0));
        } else {
            if (layout == 2) image->SetPixelFormat(pf24bit);
            image->SetSize(width, height);
        }
        // Confirms the bitmap really exists at full height before pixels are written.
        ASSERT_EQ(image->Height(), height);
        std::vector<COLORREF> row(width);
        std::vector<std::vector<COLORREF>> colours;
        for (int y = 0; y < height; ++y) {
            // Kind 0 draws a fresh row, kind 1 changes only the last pixel, and kinds 2 and 3
            // repeat the previous row unchanged.
            const unsigned kind = random() % 4;
            if (y == 0 || kind == 0)
                for (COLORREF& c : row) c = palette[random() % std::size(palette)];
            else if (kind == 1)
                row.back() = palette[random() % std::size(palette)];
            colours.push_back(row);
            for (int x = 0; x < width; ++x) image->Canvas()->SetPixels(x, y, TColor(row[x]));
        }
        HRGN region = RegionFromBitmap(image.get(), 5, 7, kSkinKeyColour, 0, 1, 0);
        RECT box{};
        GetRgnBox(region, &box);
        EXPECT_GE(box.left, 5);
        EXPECT_GE(box.top, 7);
        EXPECT_LE(box.right, 5 + width);
        EXPECT_LE(box.bottom, 7 + height);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) wrong += bool(PtInRegion(region, x + 5, y + 7)) == isKey(colours[y][x]);
        EXPECT_EQ(wrong, 0);
        DeleteObject(region);
    }
}

TEST(SkinDraw, WorkBitmapIsShared) {
    // Two calls must return the same non-null bitmap.
    ASSERT_NE(SkinWorkBitmap(), nullptr);
    EXPECT_EQ(SkinWorkBitmap(), SkinWorkBitmap());
}

}  // namespace
