/*
 * Checks, pixel by pixel, the classic three-dimensional edges, frame controls, focus rectangle and
 * a hollow-brush fill drawn by userdraw on small memory device contexts. ExpectPixels compares
 * each listed pixel and names the case and its coordinates on failure. A background of RGB(1, 2,
 * 3) shows which pixels a call must leave alone.
 */
#include <gtest/gtest.h>

#include "platform/win/userdraw.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

// Light and face share one value; both names are kept so each expectation says which part of the
// drawing it checks.
constexpr COLORREF light = RGB(212, 208, 200), face = RGB(212, 208, 200), white = RGB(255, 255, 255),
                   shadow = RGB(128, 128, 128), dark = RGB(64, 64, 64), black = RGB(0, 0, 0);

struct Pixel {
    int x, y;
    COLORREF color;
};

void ExpectPixels(HDC dc, std::initializer_list<Pixel> pixels, const char* what) {
    for (const Pixel& p : pixels) EXPECT_EQ(GetPixel(dc, p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
}

TEST(Edges, ClassicThreeDimensionalEdges) {
    MemoryDC dc(12, 12, RGB(1, 2, 3));
    RECT r{0, 0, 10, 10};
    // Raised: the outer ring is light at the top left and dark at the bottom right, the inner ring
    // white and shadow; BF_MIDDLE fills the inside with face, and (10,10) lies outside the
    // rectangle.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    ExpectPixels(dc, {{0, 0, light}, {1, 1, white}, {9, 9, dark}, {8, 8, shadow}, {9, 0, dark}, {0, 9, dark},
                      {8, 1, shadow}, {5, 5, face}, {10, 10, RGB(1, 2, 3)}},
                 "raised");
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    ExpectPixels(dc, {{0, 0, shadow}, {1, 1, dark}, {9, 9, white}, {8, 8, light}, {9, 0, white}}, "sunken");
    DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    ExpectPixels(dc, {{0, 0, shadow}, {1, 1, white}, {9, 9, white}, {8, 8, shadow}}, "etched");
    RECT adjusted = r;
    // BF_ADJUST shrinks the rectangle by the edges drawn: one ring at the top and left moves those
    // sides in by 1.
    DrawEdge(dc, &adjusted, BDR_SUNKENOUTER, BF_TOPLEFT | BF_ADJUST);
    EXPECT_EQ(adjusted, (RECT{1, 1, 10, 10}));
}

TEST(Edges, FrameControls) {
    MemoryDC dc(60, 20, RGB(1, 2, 3));
    RECT box{0, 0, 13, 13};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // The checked box has two sunken rings (shadow and dark, then white and light), a white inside
    // and a black check.
    ExpectPixels(dc, {{0, 0, shadow}, {12, 12, white}, {1, 1, dark}, {11, 11, light}, {2, 2, white}, {5, 8, black},
                      {9, 4, black}, {3, 9, white}},
                 "checked box");
    RECT flat{20, 0, 33, 13};
    DrawFrameControl(dc, &flat, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT);
    ExpectPixels(dc, {{20, 0, shadow}, {32, 12, shadow}, {21, 1, white}}, "flat box");
    RECT button{40, 0, 56, 16};
    DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLDOWN);
    ExpectPixels(dc, {{40, 0, light}, {55, 15, dark}, {41, 1, white}, {54, 14, shadow}, {48, 8, black}}, "scroll down");
    // Above the arrow the button keeps its face colour, so only the middle is black.
    EXPECT_EQ(GetPixel(dc, 48, 3), face);
    RECT push{0, 0, 16, 16};
    DrawFrameControl(dc, &push, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    ExpectPixels(dc, {{0, 0, black}, {15, 15, black}, {1, 1, shadow}, {14, 14, shadow}, {7, 7, face}}, "pushed button");
}

// A classic radio button is two sunken rings around a white inside, so it
// shows on a white cell as well as on a grey face.
TEST(Edges, ARadioFrameIsTwoSunkenRings) {
    // A white bitmap makes the rings stand out from the background; `count` counts one colour over
    // the half-open box [from, to).
    MemoryDC dc(13, 13, white);
    RECT box{0, 0, 13, 13};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    auto count = [&](COLORREF color, int fromX, int fromY, int toX, int toY) {
        int n = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < toX; ++x) n += GetPixel(dc, x, y) == color;
        return n;
    };
    EXPECT_GT(count(shadow, 0, 0, 7, 7), 0) << "outer ring, upper left";
    EXPECT_GT(count(dark, 0, 0, 7, 7), 0) << "inner ring, upper left";
    EXPECT_GT(count(light, 6, 6, 13, 13), 0) << "inner ring, lower right";
    // Dark belongs only to the upper-left half of the inner ring.
    EXPECT_EQ(count(dark, 7, 7, 13, 13), 0);
    EXPECT_EQ(GetPixel(dc, 6, 6), black) << "the dot";
}

TEST(Edges, FocusRectangleInvertsAndRestores) {
    MemoryDC dc(10, 10);
    RECT r{0, 0, 10, 10};
    // The focus rectangle inverts alternate pixels along its border on the white bitmap and leaves
    // the inside alone; a second call inverts them back.
    DrawFocusRect(dc, &r);
    EXPECT_EQ(GetPixel(dc, 0, 0), black);
    EXPECT_EQ(GetPixel(dc, 1, 0), white);
    EXPECT_EQ(GetPixel(dc, 2, 0), black);
    EXPECT_EQ(GetPixel(dc, 5, 5), white);
    DrawFocusRect(dc, &r);
    EXPECT_EQ(GetPixel(dc, 0, 0), white);
}

// A hollow brush leaves the pixels as they were, as a control asking its
// parent for a background to show through is given.
TEST(Fills, AHollowBrushFillsNothing) {
    MemoryDC dc(8, 8, RGB(1, 2, 3));
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, HBRUSH(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(1, 2, 3));
}

}  // namespace
