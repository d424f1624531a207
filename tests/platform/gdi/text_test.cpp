#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "support/address_space.h"
#include "platform/gdi/qt/gdi_textcache.h"
#include "platform/gdi/surfacedc.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

class TextTest : public ::testing::Test {
protected:
    TextTest() : dc(200, 100) {
        font = MakeFont("宋体", -12);
        old = SelectObject(dc, font);
    }
    ~TextTest() override {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    MemoryDC dc;
    HFONT font;
    HGDIOBJ old;
};

TEST_F(TextTest, SongFaceAtTwelvePixelsHasTheClassicMetrics) {
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 12);
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmCharSet, GB2312_CHARSET);
    SIZE size;
    GetTextExtentPoint32(dc, "确实ab", 6, &size);
    EXPECT_EQ(size.cx, 12 + 12 + 6 + 6);
    EXPECT_EQ(size.cy, 12);
    SetTextCharacterExtra(dc, 2);
    GetTextExtentPoint32(dc, "ab", 2, &size);
    EXPECT_EQ(size.cx, 16);
    // A spacing past what a line's width can hold (a metafile's records can
    // set one) stops the line at the int's end instead of wrapping it back.
    SetTextCharacterExtra(dc, 1500000000);
    GetTextExtentPoint32(dc, "abc", 3, &size);
    EXPECT_EQ(size.cx, std::numeric_limits<int>::max());
}

TEST_F(TextTest, BoldTextIsTheRegularFaceEmboldenedOnePixelWiderPerCharacter) {
    for (const int weight : {FW_NORMAL, FW_MEDIUM, FW_SEMIBOLD, FW_BOLD}) {
        HFONT face = MakeFont("宋体", -14, weight);
        SelectObject(dc, face);
        const int extra = weight >= FW_SEMIBOLD ? 1 : 0;
        SIZE size;
        GetTextExtentPoint32(dc, "手机交付顾客", 12, &size);
        EXPECT_EQ(size.cx, 6 * (14 + extra)) << weight;
        GetTextExtentPoint32(dc, "a确", 3, &size);
        EXPECT_EQ(size.cx, 7 + 14 + 2 * extra) << weight;
        SelectObject(dc, font);
        DeleteObject(face);
    }
}

TEST_F(TextTest, ExtentExFitsWholeCharactersOnly) {
    int fit = 0, dx[6] = {};
    SIZE size;
    ASSERT_TRUE(GetTextExtentExPoint(dc, "a确实", 5, 20, &fit, dx, &size));
    EXPECT_EQ(fit, 3);  // "a" and the first hanzi (6 + 12 = 18)
    EXPECT_EQ(dx[0], 6);
    EXPECT_EQ(dx[2], 18);
    EXPECT_EQ(dx[4], 30);
    int widths[3];
    GetCharWidth(dc, 'A', 'C', widths);
    EXPECT_EQ(widths[1], 6);
}

TEST_F(TextTest, OtherHeightsScaleTheCells) {
    HFONT big = MakeFont("黑体", 16, FW_BOLD);
    SelectObject(dc, big);
    TEXTMETRICA tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    OUTLINETEXTMETRICA otm;
    ASSERT_EQ(GetOutlineTextMetrics(dc, sizeof otm, &otm), sizeof otm);
    EXPECT_EQ(otm.otmsCharSlopeRun, 0);
    // A given character width narrows the cells.
    LOGFONTA narrow;
    GetObject(font, sizeof narrow, &narrow);
    narrow.lfWidth = 4;
    HFONT thin = CreateFontIndirect(&narrow);
    SelectObject(dc, thin);
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 4);
    EXPECT_EQ(tm.tmHeight, 12);
    SIZE size;
    GetTextExtentPoint32(dc, "ab确", 4, &size);
    EXPECT_EQ(size.cx, 16);
    SelectObject(dc, font);
    DeleteObject(thin);
    DeleteObject(big);
}

// The Latin UI faces set their lines taller than the em by an internal
// leading, the Song-style and CJK faces fill exactly one em; a positive
// height asks for the whole cell. Text measures one cell high.
TEST_F(TextTest, LatinFacesHaveAnInternalLeadingAndCjkFacesNone) {
    struct Case {
        const char* face;
        int lfHeight;
        int height, ascent, leading;
    };
    for (const Case& c : {Case{"MS Sans Serif", -11, 13, 11, 2}, Case{"MS Sans Serif", -13, 16, 13, 3},
                          Case{"Tahoma", -11, 13, 11, 2}, Case{"Arial", -12, 13, 11, 1},
                          Case{"MS Sans Serif", 13, 13, 11, 2}, Case{"宋体", -12, 12, 10, 0},
                          Case{"宋体", 12, 12, 10, 0}, Case{"黑体", -16, 16, 14, 0}, Case{"楷体_GB2312", -12, 12, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.lfHeight);
        HFONT face = MakeFont(c.face, c.lfHeight);
        SelectObject(dc, face);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        EXPECT_EQ(tm.tmHeight, c.height);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(tm.tmInternalLeading, c.leading);
        SIZE size;
        GetTextExtentPoint32(dc, "0确", 3, &size);
        EXPECT_EQ(size.cy, c.height);
        SelectObject(dc, font);
        DeleteObject(face);
    }
}

int InkPixels(HDC dc, int left, int top, int right, int bottom, COLORREF ink) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += GetPixel(dc, x, y) == ink;
    return n;
}

TEST_F(TextTest, ChineseTextDrawsRealGlyphs) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, 0, 0, "中", 2);
    TextOut(dc, 20, 0, "国", 2);
    TextOut(dc, 40, 0, "一", 2);
    int zhong = InkPixels(dc, 0, 0, 12, 12, 0), guo = InkPixels(dc, 20, 0, 32, 12, 0), yi = InkPixels(dc, 40, 0, 52, 12, 0);
    EXPECT_GT(zhong, 10);
    EXPECT_GT(guo, zhong);  // different shapes, not the same missing-glyph box
    EXPECT_LT(yi, zhong);
    // 一 is one horizontal stroke: nothing in its top and bottom rows.
    EXPECT_EQ(InkPixels(dc, 40, 0, 52, 2, 0), 0);
    EXPECT_EQ(InkPixels(dc, 40, 10, 52, 12, 0), 0);
}

// The rows of a canvas that hold black ink, within a column range.
struct InkRows {
    int top = 1 << 20, bottom = -1;
};
InkRows InkRowsOf(HDC dc, int left, int right, int height) {
    InkRows rows;
    for (int y = 0; y < height; ++y)
        if (InkPixels(dc, left, y, right, y + 1, RGB(0, 0, 0)) > 0) rows.top = std::min(rows.top, y), rows.bottom = y;
    return rows;
}

// The stand-in CJK faces hint their ideographs as tall as the em or taller;
// they are placed so that a cell clipped to the classic height keeps them
// whole and nearly fills it, leaving its last row free (from 12 pixels up)
// as the classic face's ideographs do, so lines set one cell apart do not
// touch.
TEST_F(TextTest, ChineseGlyphsStayInsideTheClassicCellAboveItsLastRow) {
    const char* const sample = "登陆管理爨鼻【（《";
    SetBkMode(dc, TRANSPARENT);
    for (const char* face : {"宋体", "黑体", "楷体_GB2312"}) {
        for (const int height : {9, 10, 12, 13, 14, 16, 18, 19, 21, 24, 28}) {
            MemoryDC canvas(400, 100);
            HFONT sized = MakeFont(face, -height);
            SelectObject(canvas, sized);
            TEXTMETRICA tm;
            GetTextMetrics(canvas, &tm);
            ASSERT_EQ(tm.tmHeight, height) << "the line height stays the classic one";
            TextOut(canvas, 0, 30, sample, int(std::strlen(sample)));
            const InkRows ink = InkRowsOf(canvas, 0, 400, 100);
            EXPECT_GE(ink.top, 30) << face << " " << height;
            if (height >= 12) {
                EXPECT_LT(ink.bottom, 30 + height - 1) << face << " " << height;
            }
            EXPECT_LT(ink.bottom, 30 + height) << face << " " << height;
            EXPECT_GE(ink.bottom - ink.top + 1, height - 3) << face << " " << height;
            SelectObject(canvas, GetStockObject(SYSTEM_FONT));
            DeleteObject(sized);
        }
    }
}

// Latin letters stand on one baseline with their descenders inside the
// cell and their ascenders below its top, in plain and bold.
TEST_F(TextTest, LatinLettersAndDescendersStayInsideTheCell) {
    SetBkMode(dc, TRANSPARENT);
    for (const int weight : {FW_NORMAL, FW_BOLD}) {
        for (int height = 10; height <= 28; ++height) {
            MemoryDC canvas(400, 100);
            HFONT sized = MakeFont("宋体", -height, weight);
            SelectObject(canvas, sized);
            TextOut(canvas, 0, 30, "Hbdfkl gjpqy", 12);
            const InkRows all = InkRowsOf(canvas, 0, 400, 100);
            EXPECT_GE(all.top, 30) << weight << " " << height;
            EXPECT_LT(all.bottom, 30 + height) << weight << " " << height;
            // The descenders go below the capitals' feet: one baseline.
            const int half = (height + 1) / 2;
            const InkRows capital = InkRowsOf(canvas, 0, half, 100);
            const InkRows descenders = InkRowsOf(canvas, 7 * half, 12 * half, 100);
            EXPECT_GT(descenders.bottom, capital.bottom) << weight << " " << height;
            SelectObject(canvas, GetStockObject(SYSTEM_FONT));
            DeleteObject(sized);
        }
    }
}

// A Latin face's leading widens the line, not the letters: they are drawn
// at the em, as large as in a cell face of that em.
TEST_F(TextTest, TheInternalLeadingLeavesTheLettersAtTheirEm) {
    SetBkMode(dc, TRANSPARENT);
    const auto capitalHeight = [](const char* face, int height) {
        MemoryDC canvas(100, 100);
        HFONT sized = MakeFont(face, height);
        SelectObject(canvas, sized);
        TextOut(canvas, 0, 30, "HEH", 3);
        const InkRows ink = InkRowsOf(canvas, 0, 100, 100);
        SelectObject(canvas, GetStockObject(SYSTEM_FONT));
        DeleteObject(sized);
        return ink.bottom - ink.top + 1;
    };
    const int latin = capitalHeight("MS Sans Serif", -11);
    EXPECT_LE(latin, capitalHeight("宋体", -11) + 1);
    EXPECT_LT(latin, capitalHeight("宋体", -13));
}

// Text measures as wide as it draws: a hanzi advances by the em (13 at 13
// pixels, where a Latin letter or digit advances 6, half the em rounded
// down, so fifteen digits fit a 100-pixel column), and a line's ink ends inside
// its measured extent, within the last glyph's side bearing of its end.
TEST_F(TextTest, TextMeasuresAsItDraws) {
    // A closing bracket's ink lies in the left of its advance: its right
    // bearing is about ten twelfths of the em.
    const struct {
        const char* text;
        int bearing;
    } texts[] = {{"开始查询", 0}, {"备用手机使用情况（返还）", 10}, {"a确Ag", 0}, {"手机ab", 0}};
    SetBkMode(dc, TRANSPARENT);
    for (int height = 9; height <= 24; ++height) {
        for (const auto& [text, bearing] : texts) {
            MemoryDC canvas(400, 60);
            HFONT sized = MakeFont("宋体", -height);
            SelectObject(canvas, sized);
            const int length = int(std::strlen(text));
            SIZE size;
            GetTextExtentPoint32(canvas, text, length, &size);
            TextOut(canvas, 10, 10, text, length);
            int right = -1;
            for (int x = 0; x < 400; ++x)
                if (InkPixels(canvas, x, 0, x + 1, 60, RGB(0, 0, 0)) > 0) right = x;
            EXPECT_LT(right, 10 + size.cx) << height << " " << text;
            EXPECT_GE(right, 10 + size.cx - (bearing ? bearing * height / 12 : 3)) << height << " " << text;
            SelectObject(canvas, GetStockObject(SYSTEM_FONT));
            DeleteObject(sized);
        }
    }
    HFONT thirteen = MakeFont("宋体", -13);
    SelectObject(dc, thirteen);
    SIZE size;
    GetTextExtentPoint32(dc, "开始查询", 8, &size);
    EXPECT_EQ(size.cx, 4 * 13);
    GetTextExtentPoint32(dc, "a确", 3, &size);
    EXPECT_EQ(size.cx, 6 + 13);
    GetTextExtentPoint32(dc, "356938035643809", 15, &size);
    EXPECT_EQ(size.cx, 15 * 6);
    TEXTMETRICA tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmMaxCharWidth, 13);
    SelectObject(dc, font);
    DeleteObject(thirteen);
}

TEST_F(TextTest, OpaqueAndClippedExtTextOut) {
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(255, 0, 0));
    RECT r{10, 10, 40, 30};
    ExtTextOut(dc, 10, 10, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWWWWWW", 10, nullptr);
    EXPECT_EQ(GetPixel(dc, 39, 29), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 40, 10), RGB(255, 255, 255));
    EXPECT_EQ(InkPixels(dc, 40, 0, 200, 100, RGB(255, 0, 0)), 0);
    EXPECT_GT(InkPixels(dc, 10, 10, 40, 30, RGB(255, 0, 0)), 10);
    // Opaque mode fills the text cell with the background colour.
    TextOut(dc, 100, 50, "ab", 2);
    EXPECT_EQ(GetPixel(dc, 100, 50), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 111, 61), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 112, 50), RGB(255, 255, 255));
}

TEST_F(TextTest, AlignmentAndCurrentPosition) {
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    SetBkColor(dc, RGB(0, 255, 0));
    TextOut(dc, 100, 50, "abcd", 4);
    EXPECT_EQ(GetPixel(dc, 76, 38), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 99, 49), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 100, 49), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 75, 49), RGB(255, 255, 255));
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 5, 5, nullptr);
    TextOut(dc, 0, 0, "abc", 3);
    POINT p;
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 23);
}

TEST_F(TextTest, RotatedTextRunsUpwards) {
    HFONT rotated = MakeFont("宋体", -12, FW_NORMAL, 900);
    SelectObject(dc, rotated);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 255, 0));
    TextOut(dc, 50, 90, "abcd", 4);
    // The cell runs from the reference point up 24 pixels and right 12.
    EXPECT_EQ(GetPixel(dc, 52, 70), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 52, 60), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 70, 85), RGB(255, 255, 255));
    SelectObject(dc, font);
    DeleteObject(rotated);
}

// A line cut by the clip, the DC's edge or both shows inside the visible
// part what the whole line shows there, also rotated (running up from the
// bottom), with and without its background, and in a mirrored layout.
TEST_F(TextTest, ALineCutByTheClipShowsWhatTheWholeLineShowsThere) {
    struct Case {
        int escapement;
        int bkMode;
        DWORD layout;
    };
    for (const Case& c : {Case{0, TRANSPARENT, 0}, Case{0, OPAQUE, 0}, Case{900, OPAQUE, 0}, Case{300, TRANSPARENT, 0},
                          Case{0, TRANSPARENT, LAYOUT_RTL}, Case{0, OPAQUE, LAYOUT_RTL},
                          Case{300, OPAQUE, LAYOUT_RTL}}) {
        SCOPED_TRACE(testing::Message() << c.escapement << (c.layout ? " mirrored" : ""));
        // The clip's pixels, as the layout places them, read black here.
        MemoryDC whole(200, 100), cut(200, 100), clipped(200, 100);
        HFONT big = MakeFont("宋体", -40, FW_NORMAL, c.escapement);
        HGDIOBJ oldWhole = SelectObject(whole, big), oldCut = SelectObject(cut, big);
        for (HDC target : {HDC(whole), HDC(cut), HDC(clipped)}) {
            SetLayout(target, c.layout);
            SetBkMode(target, c.bkMode);
            SetBkColor(target, RGB(0, 255, 0));
        }
        HRGN clip = CreateRectRgn(30, 20, 110, 70);
        SelectClipRgn(cut, clip);
        SelectClipRgn(clipped, clip);
        DeleteObject(clip);
        PatBlt(clipped, 0, 0, 200, 100, BLACKNESS);
        SelectClipRgn(clipped, 0);
        for (HDC target : {HDC(whole), HDC(cut)}) TextOut(target, c.escapement ? 40 : -30, c.escapement ? 95 : 10, "Wide 中文字样", 13);
        SelectClipRgn(cut, 0);  // pixels outside a clip read as invalid
        int differing = 0, inked = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool inside = GetPixel(clipped, x, y) == RGB(0, 0, 0);
                const COLORREF expected = inside ? GetPixel(whole, x, y) : RGB(255, 255, 255);
                differing += GetPixel(cut, x, y) != expected;
                inked += inside && expected != RGB(255, 255, 255);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 20);
        SelectObject(whole, oldWhole);
        SelectObject(cut, oldCut);
        DeleteObject(big);
    }
}

// A damaged report once asked for text thousands of pixels high: drawing it
// onto a small bitmap rasterises only what the bitmap holds, so it draws
// under a cap far below what the whole line's glyphs would take.
TEST(HugeText, DrawsOnlyWhatTheTargetHolds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The mirrored line shows the middle of its ideograph.
    struct Case {
        DWORD layout;
        int x;
        const char* text;
    };
    for (const Case& c : {Case{0, -100, "Huge 大字"}, Case{LAYOUT_RTL, -1400, "大"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EXIT(
            {
                MemoryDC dc(200, 300);
                SetLayout(dc, c.layout);
                HFONT huge = MakeFont("宋体", -3000);
                SelectObject(dc, huge);
                SetBkMode(dc, OPAQUE);
                SetBkColor(dc, RGB(0, 255, 0));
                TextOut(dc, 0, 0, "x", 1);
                CapAddressSpace(256L << 20);
                TextOut(dc, c.x, -400, c.text, int(std::strlen(c.text)));
                std::exit(InkPixels(dc, 0, 0, 200, 300, RGB(0, 0, 0)) > 1000 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace

namespace {

// A window repainting part of a long line (its update area is the DC's
// visible region) finds the line's mask in the cache again, and draws there
// what the whole line drew.
TEST(TextMaskCache, APartOfALongLineRepaintedFindsItsMaskAgain) {
    std::string line;
    for (int i = 0; i < 4000; ++i) line += i % 2 ? "a" : "维";
    const HBITMAP surface = CreateBitmap(300, 40, 1, 32, nullptr), again = CreateBitmap(300, 40, 1, 32, nullptr);
    const HFONT font = MakeFont("宋体", -12);
    const auto draw = [&](HBITMAP bitmap, std::optional<RECT> updated) {
        SurfaceDCOptions options{};
        options.visibleWithin = updated;
        const HDC dc = CreateSurfaceDC(bitmap, options);
        PatBlt(dc, 0, 0, 300, 40, WHITENESS);
        const HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, -5000, 10, line.data(), int(line.size()));
        SelectObject(dc, old);
        DeleteDC(dc);
    };
    draw(surface, std::nullopt);
    const std::size_t kept = gdi::TextMasks().Count();
    for (const RECT part : {RECT{10, 0, 60, 40}, RECT{100, 5, 250, 30}, RECT{0, 0, 300, 40}}) {
        draw(again, part);
        EXPECT_EQ(gdi::TextMasks().Count(), kept) << part.left << " " << part.right;
    }
    const HDC one = CreateCompatibleDC(0), other = CreateCompatibleDC(0);
    const HGDIOBJ oldOne = SelectObject(one, surface), oldOther = SelectObject(other, again);
    int differing = 0, inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) {
            differing += GetPixel(one, x, y) != GetPixel(other, x, y);
            inked += GetPixel(one, x, y) == RGB(0, 0, 0);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 200);
    SelectObject(one, oldOne), SelectObject(other, oldOther);
    DeleteDC(one), DeleteDC(other);
    DeleteObject(surface), DeleteObject(again), DeleteObject(font);
}

}  // namespace
