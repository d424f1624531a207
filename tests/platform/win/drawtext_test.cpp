/*
 * Tests the DrawText and DrawTextEx of userdraw on a 200x100 memory device context holding a
 * 12-pixel font, in which an ASCII character measures 6 wide and a two-byte Chinese one 12. The
 * cases cover measured rectangles per flag, final line breaks, margins and tabs, ellipses,
 * alignment, clipping in the edit-control layout, prefix underlines and the wide forms. PlainModel
 * works out wrapping and ellipsis cuts again by measuring prefixes with GetTextExtentPoint32, and
 * a randomized test holds DrawText to it. InkBox finds where an opaque background colour was
 * painted, so placement is checked in pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/win/userdraw.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

class DrawTextTest : public ::testing::Test {
protected:
    DrawTextTest() : dc(200, 100) {
        font = MakeFont("宋体", -12);
        // The object selected before is kept so the destructor can select it back before the font
        // is deleted.
        old = SelectObject(dc, font);
    }
    ~DrawTextTest() override {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // Bottom starts at 0 and right at `width`; with DT_CALCRECT the call grows bottom to the
    // text's height and sets right to the widest line, so the result is the measured extent. A
    // length of -1 measures up to the terminating NUL.
    RECT Calc(const char* text, UINT format, int width = 200) {
        RECT r{0, 0, width, 0};
        DrawText(dc, text, -1, &r, format | DT_CALCRECT);
        return r;
    }
    MemoryDC dc;
    HFONT font;
    HGDIOBJ old;
};

TEST_F(DrawTextTest, CalcRectForTheFlags) {
    // Worked widths: "hello world foo" at 70 fits "hello world" (11*6=66), and "foo" opens a
    // second line; nine Chinese characters at 40 go three to a line (36) over three lines; under
    // DT_SINGLELINE "a\nbb" is measured as four characters (24); a lone "&" is hidden (4*6=24)
    // unless DT_NOPREFIX; "&&" shows one "&"; a tab expands to 48, so "a\tb" ends at 54; empty
    // text still takes one 12-pixel line.
    struct Case {
        const char* text;
        UINT format;
        int width;
        RECT expected;
    } cases[] = {
        {"确实ab", DT_SINGLELINE, 200, {0, 0, 36, 12}},
        {"确实要退出本系统吗", DT_WORDBREAK, 40, {0, 0, 36, 36}},
        {"hello world foo", DT_WORDBREAK, 70, {0, 0, 66, 24}},
        {"a\nbb\r\nc", 0, 200, {0, 0, 12, 36}},
        {"a\nbb", DT_SINGLELINE, 200, {0, 0, 24, 12}},
        {"&File", 0, 200, {0, 0, 24, 12}},
        {"&File", DT_NOPREFIX, 200, {0, 0, 30, 12}},
        {"a&&b", 0, 200, {0, 0, 18, 12}},
        {"a\tb", DT_EXPANDTABS, 200, {0, 0, 54, 12}},
        {"", 0, 200, {0, 0, 0, 12}},
    };
    for (const Case& c : cases) EXPECT_EQ(Calc(c.text, c.format, c.width), c.expected) << c.text;
}

// Only the last line is dropped, and only when it is empty and follows a
// break: measuring and drawing agree on the count.
TEST_F(DrawTextTest, AFinalLineBreakOpensNoEmptyLine) {
    struct Case {
        const char* text;
        UINT format;
        int lines;
    } cases[] = {
        {"line\n", 0, 1},
        {"line\r\n", 0, 1},
        {"line\r", 0, 1},
        {"a\n\nb", 0, 3},
        {"a\n\n", 0, 2},
        {"a\r\n\r\n", 0, 2},
        {"\n", 0, 1},
        {"\n\n", 0, 2},
        {"line\n", DT_WORDBREAK | DT_EDITCONTROL, 1},
        {"line\nw", DT_WORDBREAK | DT_EDITCONTROL, 2},
    };
    // Measuring and drawing must give the same count: "a\n\nb" keeps its empty middle line (3),
    // while "a\n\n" drops only the last one (2), and "\n" still counts its empty first line (1).
    for (const Case& c : cases) {
        EXPECT_EQ(Calc(c.text, c.format).bottom, 12 * c.lines) << c.text;
        RECT r{0, 0, 200, 100};
        // DrawText answers the height it drew; the 100-pixel rectangle holds every case whole, so
        // nothing is clipped away.
        EXPECT_EQ(DrawText(dc, c.text, -1, &r, c.format), 12 * c.lines) << c.text;
    }
}

TEST_F(DrawTextTest, MarginsWidenTheCalculatedRectangle) {
    char text[] = "abc";
    DRAWTEXTPARAMS params;
    params.iLeftMargin = 5;
    params.iRightMargin = 7;
    // The left edge stays at 10 and right becomes left plus both margins plus "abc": 10+5+18+7=40.
    RECT r{10, 0, 200, 0};
    DrawTextEx(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE, &params);
    EXPECT_EQ(r, (RECT{10, 0, 10 + 5 + 18 + 7, 12}));
    char tabbed[] = "a\tb";
    // The margins are cleared so only the tab length acts: 2 average widths put the stop at 12,
    // and "b" ends at 18.
    params = DRAWTEXTPARAMS{};
    params.iTabLength = 2;
    r = {0, 0, 200, 0};
    DrawTextEx(dc, tabbed, -1, &r, DT_CALCRECT | DT_EXPANDTABS, &params);
    EXPECT_EQ(r.right, 18);
}

TEST_F(DrawTextTest, EllipsesShortenToFit) {
    char end[32] = "abcdefghij";
    RECT r{0, 0, 40, 20};
    // At 40 pixels "abc..." is 36 wide and fits, while "abcd..." at 42 does not; the arrays have
    // spare room because DT_MODIFYSTRING writes the cut text back into them.
    DrawTextEx(dc, end, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    EXPECT_STREQ(end, "abc...");
    char path[40] = "c:\\dir\\sub\\file.txt";
    r = {0, 0, 90, 20};
    DrawTextEx(dc, path, -1, &r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    // The middle of the path gives way to "...": 15 characters of 6 fill the 90 pixels exactly,
    // and the drive and the file name stay.
    EXPECT_STREQ(path, "c:\\...\\file.txt");
    // A cut never splits a Chinese character.
    char chinese[32] = "确实要退出";
    r = {0, 0, 40, 20};
    // "确..." is 12+18=30 and fits in 40; "确实..." at 42 does not, and any cut inside a two-byte
    // character would leave half of it.
    DrawTextEx(dc, chinese, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    EXPECT_STREQ(chinese, "确...");
}

// Plain models of wrapping and cutting with an ellipsis, measuring the
// text one character longer each time, against which the measured searches
// are checked on random texts (shortest first; the seed and the text are
// printed when they differ).
class PlainModel {
public:
    PlainModel(HDC dc) : dc_(dc) {}
    int Width(const std::string& s) const {
        SIZE size{};
        GetTextExtentPoint32(dc_, s.data(), int(s.size()), &size);
        return size.cx;
    }
    // Byte offsets at which characters begin; a byte of 0x80 or more starts a two-byte character.
    std::vector<size_t> Starts(const std::string& s) const {
        std::vector<size_t> starts;
        for (size_t i = 0; i < s.size(); i += (static_cast<unsigned char>(s[i]) >= 0x80 ? 2 : 1)) starts.push_back(i);
        return starts;
    }
    // The lines' count and the widest line.
    std::pair<int, int> Wrap(const std::string& s, int width, UINT format) const {
        // Lines are laid one at a time, each growing by a character until one overflows. For "ab
        // 确" at width 20: "ab " is 18 and fits, the space and the wide character both mark a break
        // at 3, and "ab 确" at 30 overflows, so the first line ends at 3, is trimmed to "ab" (12),
        // and "确" fills a second: {2, 12}. The `count == 0` guard gives empty text one line of
        // width 0.
        int count = 0, widest = 0;
        size_t start = 0;
        while (start < s.size() || count == 0) {
            size_t lastBreak = std::string::npos, end = start;
            for (size_t i = start; i < s.size();) {
                const size_t n = static_cast<unsigned char>(s[i]) >= 0x80 ? 2 : 1;
                const bool wide = n > 1 && !(format & DT_NOFULLWIDTHCHARBREAK);
                if (wide && i > start) lastBreak = i;
                // A space that overflows still joins the line, since spaces may run past the edge
                // and are trimmed off when the width is taken.
                if (Width(s.substr(start, i + n - start)) > width && s[i] != ' ') {
                    // Only under DT_EDITCONTROL does a word with no earlier break split at the
                    // character that overflowed.
                    if (lastBreak == std::string::npos && i > start && (format & DT_EDITCONTROL)) lastBreak = i;
                    break;
                }
                i += n;
                end = i;
                if (s[i - 1] == ' ' || wide) lastBreak = i;
            }
            if (end < s.size() && lastBreak != std::string::npos && lastBreak > start) end = lastBreak;
            // When not even the first character fits, the line takes it along with the
            // single-byte, non-space characters after it, so a word wider than the width stays
            // whole; a two-byte character stands alone.
            if (end < s.size() && end == start) {
                end = start + (static_cast<unsigned char>(s[start]) >= 0x80 ? 2 : 1);
                while (end < s.size() && s[end] != ' ' && static_cast<unsigned char>(s[end]) < 0x80 &&
                       static_cast<unsigned char>(s[end - 1]) < 0x80)
                    ++end;
            }
            // Trailing spaces are left out of the widest line, and leading spaces are skipped
            // before the next one starts.
            size_t trimmed = end;
            while (trimmed > start && s[trimmed - 1] == ' ') --trimmed;
            ++count;
            widest = std::max(widest, Width(s.substr(start, trimmed - start)));
            start = end;
            while (start < s.size() && s[start] == ' ') ++start;
            // Spaces at the end open no further line.
            if (start >= s.size()) break;
        }
        return {count, widest};
    }
    // A text that fits comes back whole. Otherwise the kept prefix steps back one character at a
    // time (by word under `words`, or to nothing when no space is left) until the prefix plus
    // "..." fits; "abcdefghij" at 40 stops at "abc..." (36), and a kept length of 0 leaves just
    // "...".
    std::string Ellipsis(const std::string& s, int width, bool words) const {
        if (Width(s) <= width) return s;
        const std::vector<size_t> starts = Starts(s);
        size_t kept = s.size();
        while (kept > 0) {
            // lower_bound minus one gives the last character start before `kept`, so a cut never
            // falls inside a two-byte character.
            kept = *(std::lower_bound(starts.begin(), starts.end(), kept) - 1);
            if (words) {
                const size_t space = s.substr(0, kept).rfind(' ');
                kept = space == std::string::npos ? 0 : space;
            }
            if (Width(s.substr(0, kept) + "...") <= width) break;
        }
        return s.substr(0, kept) + "...";
    }

private:
    HDC dc_;
};

TEST_F(DrawTextTest, WrapsAndEllipsesAgreeWithAPlainModel) {
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    const char* const pieces[] = {"a", "b", " ", " ", "确", "实", "x"};
    const UINT formats[] = {0, DT_EDITCONTROL, DT_NOFULLWIDTHCHARBREAK};
    const PlainModel model(dc);
    for (int length = 0; length < 60; ++length) {
        for (int round = 0; round < 8; ++round) {
            std::string text;
            // The space appears twice in `pieces`, so it is drawn twice as often as any other
            // piece; lengths run from 0 to 59, with widths from 1 to 80.
            for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
            const int width = int(random() % 80) + 1;
            const UINT format = formats[random() % std::size(formats)];
            const auto [lines, widest] = model.Wrap(text, width, format);
            RECT r{0, 0, width, 0};
            DrawText(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | format);
            ASSERT_EQ(r.bottom, 12 * lines) << "seed " << seed << " width " << width << " format " << format << " text \""
                                            << text << '"';
            ASSERT_EQ(r.right, widest) << "seed " << seed << " width " << width << " text \"" << text << '"';
            for (const bool words : {false, true}) {
                // Four zero bytes are added after the text because DT_MODIFYSTRING writes the cut
                // text, "..." included, back into the buffer, and the zeros also end it with a
                // NUL.
                std::vector<char> cut(text.begin(), text.end());
                cut.resize(text.size() + 4, 0);
                RECT cell{0, 0, width, 20};
                DrawTextEx(dc, cut.data(), int(text.size()), &cell,
                           DT_SINGLELINE | DT_NOPREFIX | DT_MODIFYSTRING | (words ? DT_WORD_ELLIPSIS : DT_END_ELLIPSIS),
                           nullptr);
                const std::string expected = model.Ellipsis(text, width, words);
                // A text that fits is not cut, so it is not compared.
                if (expected == text) continue;
                ASSERT_EQ(std::string(cut.data()), expected)
                    << "seed " << seed << " width " << width << " words " << words << " text \"" << text << '"';
            }
        }
    }
}

// The bounds of the pixels of one colour.
RECT InkBox(const MemoryDC& dc, COLORREF ink) {
    // The bitmap is read as 32-bit rows from the top down (negative height), at the fixture's
    // 200x100 size.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 200;
    info.bmiHeader.biHeight = -100;
    info.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> pixels(200 * 100);
    GetDIBits(dc, dc.bitmap(), 0, 100, pixels.data(), &info, DIB_RGB_COLORS);
    // A DIB pixel keeps red in bits 16 to 23 and blue in the low byte, the reverse of a COLORREF,
    // so the key is rebuilt in that order, and the top byte is masked off when comparing.
    std::uint32_t key = (GetRValue(ink) << 16) | (GetGValue(ink) << 8) | GetBValue(ink);
    // Right and bottom come out exclusive; if no pixel matches, the starting box {1000,1000,-1,-1}
    // comes back unchanged.
    RECT box{1000, 1000, -1, -1};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if ((pixels[size_t(y) * 200 + x] & 0xFFFFFF) == key) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// The opaque green background paints the whole text cell, "abcd" at 24x12, inside the 100x40
// rectangle at (10,20): vertical centring gives a top of 20+(40-12)/2=34, the bottom edge
// 60-12=48, horizontal centring 10+(100-24)/2=48, and right alignment 110-24=86.
TEST_F(DrawTextTest, AlignmentPlacesTheTextCell) {
    struct Case {
        UINT format;
        RECT cell;
    } cases[] = {
        {DT_SINGLELINE, {10, 20, 34, 32}},
        {DT_SINGLELINE | DT_VCENTER, {10, 34, 34, 46}},
        {DT_SINGLELINE | DT_BOTTOM, {10, 48, 34, 60}},
        {DT_SINGLELINE | DT_CENTER, {48, 20, 72, 32}},
        {DT_SINGLELINE | DT_RIGHT | DT_VCENTER, {86, 34, 110, 46}},
    };
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 255, 0));
    for (const Case& c : cases) {
        RECT all{0, 0, 200, 100};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        RECT r{10, 20, 110, 60};
        int height = DrawText(dc, "abcd", -1, &r, c.format);
        EXPECT_GT(height, 0);
        EXPECT_EQ(InkBox(dc, RGB(0, 255, 0)), c.cell) << c.format;
    }
}

// An edit control's layout draws only the lines the rectangle holds whole:
// the line its bottom cuts is left out, though the first line is always
// drawn; other layouts draw that line clipped. Measuring counts every line.
TEST_F(DrawTextTest, AnEditControlLayoutDrawsOnlyWholeLines) {
    struct Case {
        UINT format;
        int bottom;  // of the rectangle
        int drawn;   // the text's height drawn, and where its cells end
        int inkBottom;
    } cases[] = {
        {DT_WORDBREAK, 18, 24, 18},
        {DT_WORDBREAK | DT_EDITCONTROL, 18, 12, 12},
        {DT_WORDBREAK | DT_EDITCONTROL, 24, 24, 24},
        {DT_WORDBREAK | DT_EDITCONTROL, 8, 12, 8},
        {DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP, 18, 24, 24},
    };
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 255, 0));
    for (const Case& c : cases) {
        RECT all{0, 0, 200, 100};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        // Two lines of three characters.
        RECT r{0, 0, 40, c.bottom};
        // Three characters of 12 fit in 40, giving two 12-pixel lines. With a bottom of 18, the
        // plain layout draws both lines (24) and clips the ink at 18; the edit layout draws one
        // (12); at 8 it still draws the first and clips it; with DT_NOCLIP it draws both in full.
        EXPECT_EQ(DrawText(dc, "确实要退出本", -1, &r, c.format), c.drawn) << c.format << " " << c.bottom;
        EXPECT_EQ(InkBox(dc, RGB(0, 255, 0)), (RECT{0, 0, 36, c.inkBottom})) << c.format << " " << c.bottom;
        // Calc starts from a zero height, so its measure does not depend on the case's bottom.
        EXPECT_EQ(Calc("确实要退出本", c.format, 40).bottom, 24);
    }
}

TEST_F(DrawTextTest, PrefixUnderlinesItsCharacter) {
    SetBkMode(dc, TRANSPARENT);
    RECT r{0, 0, 100, 20};
    // Only ink is drawn on the white bitmap; the hidden "&" takes no width, so "b" follows "a" at
    // x 6.
    DrawText(dc, "a&bc", -1, &r, DT_SINGLELINE);
    // The underline runs under "b" (x 6..11) one pixel below the baseline.
    EXPECT_EQ(GetPixel(dc, 6, 11), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 11, 11), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 12, 11), RGB(255, 255, 255));
}

TEST_F(DrawTextTest, WideFormsMatchTheAnsiForms) {
    SIZE a, w;
    // The ANSI text is five bytes (two two-byte characters and "a") and the wide one three UTF-16
    // units, so each gets its own length.
    GetTextExtentPoint32(dc, "确实a", 5, &a);
    GetTextExtentPoint32W(dc, u"确实a", 3, &w);
    EXPECT_EQ(a.cx, w.cx);
    RECT ra{0, 0, 200, 0}, rw{0, 0, 200, 0};
    DrawText(dc, "确实a", -1, &ra, DT_CALCRECT);
    DrawTextW(dc, u"确实a", -1, &rw, DT_CALCRECT);
    EXPECT_EQ(ra, rw);
}

}  // namespace
