// Painting of the string grid: the colour chain of a cell, text, links and
// indicators drawn into a bitmap, the colour styles, the floating footer,
// and a screenshot of a grid showing them together.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/sysparams.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/stringlist.h"
#include "platform/ui/graphics.h"
#include "platform/ui/imagelist.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavSearchFooter.h"
#include "stringgrid/BavUtil.h"
#include "tests/platform/win/window_fixture.h"
#include "tests/stringgrid/grid_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The fixture's helpers share one bitmap. DrawCell paints into it and RowsHold scans it, so each
// check reads the pixels of the latest DrawCell. BrushOf asks the grid for a cell's colour without
// drawing anything.
class PaintTest : public StringGridTest {
protected:
    // The cell drawn on its own into a silver bitmap of the cell's size
    // (the cell's background is the base grid's to fill).
    void DrawCell(int col, int row, int width = 120, int height = 40) {
        // The size is set before the fill so the silver covers the whole new area. Silver is the
        // colour the checks treat as untouched: any other pixel came from DrawGridCell.
        bitmap.SetSize(width, height);
        bitmap.Canvas()->Brush()->SetColor(clSilver);
        bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
        // With the grid's font copied, the TextWidth and TextHeight that tests take from the
        // bitmap's canvas measure text the way the cell draws it.
        bitmap.Canvas()->Font()->Assign(grid->Font());
        // An empty draw state means not selected, not focused and not fixed, so the cell draws as
        // a plain cell unless its own settings say otherwise.
        grid->DrawGridCell(bitmap.Canvas(), col, row, Rect(0, 0, width, height), TGridDrawState());
    }
    // Whether any pixel of the rows [top, bottom) has the colour.
    bool RowsHold(int top, int bottom, TColor color) {
        // Both sides go through ColorToRGB, so a system colour such as clBtnFace matches the plain
        // RGB value read back from a pixel.
        const COLORREF wanted = ColorToRGB(color);
        // The range is half-open, so RowsHold(y, y + 1) tests the single pixel row y. The scan
        // stops at the first match.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (ColorToRGB(bitmap.Canvas()->Pixels(x, y)) == wanted) return true;
        // This is also the result when top >= bottom, because the loops never run.
        return false;
    }
    // A fresh brush and font are handed to GetCellColor, and the brush's colour after the call is
    // the answer. The values of colorTo and direction after the call are ignored.
    TColor BrushOf(int col, int row, TGridDrawState state = TGridDrawState()) {
        TBrush brush;
        TFont font;
        TColor colorTo = clNone;
        TCellGradientDirection direction = GradientVertical;
        grid->GetCellColor(col, row, state, &brush, &font, colorTo, direction, false, true, true);
        return brush.Color();
    }
    // Every test in the fixture reuses this bitmap, and each DrawCell resizes it to the size asked
    // for.
    TBitmap bitmap;
};

}  // namespace

// Every column of a multi-column sort marks its header, whatever kind of
// text it holds: with IndexShow on a triangle in the index colour.
TEST_F(PaintTest, EachColumnOfAMultiColumnSortMarksItsHeader) {
    // Column 0 is fixed, so columns 1 to 3 are the headers under test.
    grid->SetColCount(4);
    grid->SortSettings()->SetShow(true);
    grid->SortSettings()->SetIndexShow(true);
    grid->SortSettings()->SetIndexColor(clLime);
    grid->SortSettings()->SetColumn(2);
    // The sort indexes hold columns 2 and 1 but not 3. Only membership is checked below; the
    // second argument differs between the two calls and is not looked at.
    grid->SortIndexes()->AddIndex(2, true);
    grid->SortIndexes()->AddIndex(1, false);
    // Every header gets the same text, so the only difference between the three columns is whether
    // they are in the sort.
    for (int col = 1; col <= 3; ++col) grid->SetCells(col, 0, "列");
    // Each pair is a column and whether its header must show the lime index mark.
    for (const auto& [col, marked] : {std::pair{1, true}, {2, true}, {3, false}}) {
        DrawCell(col, 0, 80, 24);
        EXPECT_EQ(RowsHold(0, 24, clLime), marked) << col;
    }
    // Column 1 stays in the sort while its header text becomes HTML and then a wide cell; the mark
    // must show in both.
    for (const char* text : {"<b>html</b>", "wide"}) {
        if (AnsiString(text) == "wide")
            grid->SetWideCell(1, 0, u"宽字");
        else
            grid->SetCells(1, 0, text);
        DrawCell(1, 0, 80, 24);
        EXPECT_TRUE(RowsHold(0, 24, clLime)) << text;
    }
    // Column 1 is still sorted, so the lime disappearing shows that it comes from IndexShow alone.
    grid->SortSettings()->SetIndexShow(false);
    DrawCell(1, 0, 80, 24);
    EXPECT_FALSE(RowsHold(0, 24, clLime));
}

// Where several rules could colour a cell, the table below fixes which one wins.
TEST_F(PaintTest, CellColourFollowsBandsFixedAreasAndCellTypes) {
    grid->SetColCount(4);
    grid->SetRowCount(8);
    // With one-row bands starting at the first scrollable row, rows 1, 3, 5 are yellow and rows 2,
    // 4, 6 aqua.
    grid->Bands()->SetActive(true);
    grid->Bands()->SetPrimaryLength(1);
    grid->Bands()->SetSecondaryLength(1);
    grid->Bands()->SetPrimaryColor(clYellow);
    grid->Bands()->SetSecondaryColor(clAqua);
    // With 8 rows and 4 columns, the footer is row 7 and the fixed right column is column 3. Both
    // take the fixed colour, as does column 0 and row 0.
    grid->SetFixedFooters(1);
    grid->SetFixedRightCols(1);
    grid->SetFixedColor(clBtnFace);
    // An all -1 selection keeps the selection colour away from every cell in the table.
    grid->SetSelection(TGridRect{-1, -1, -1, -1});
    // Cell 2,3 is a check box with its own red brush. Its expected colour is yellow: the band wins
    // over that brush.
    TCellGraphic* check = grid->CreateCellGraphic(2, 3);
    check->SetCellType(ctCheckBox);
    grid->GetCellProperties(2, 3)->SetBrushColor(clRed);
    struct Case {
        int col, row;
        TColor brush;
    } const cases[] = {
        {1, 1, clYellow},   // the first scrollable row starts the bands
        {1, 2, clAqua},     {1, 3, clYellow},
        {2, 3, clYellow},   // a check box's own brush gives way to the band
        {1, 7, clBtnFace},  // the fixed footer
        {3, 2, clBtnFace},  // the fixed right column
        {0, 2, clBtnFace},  {1, 0, clBtnFace},
    };
    // On failure the column and row are printed.
    for (const Case& c : cases) EXPECT_EQ(BrushOf(c.col, c.row), c.brush) << c.col << "," << c.row;

    // The event receives the row before the column. It runs after the band rule, so its lime
    // overrides the band's yellow on cell 2,3.
    grid->SetOnGetCellColor([](TObject*, int row, int col, TGridDrawState, TBrush* brush, TFont*) {
        if (col == 2 && row == 3) brush->SetColor(clLime);
    });
    EXPECT_EQ(BrushOf(2, 3), clLime);
}

TEST_F(PaintTest, SelectedCellsTakeTheSelectionColoursOrTheHighlight) {
    // The rectangle covers cells 1,1 to 2,2, so 2,2 is selected and 3,3 keeps the grid's own
    // colour.
    grid->SetSelection(TGridRect{1, 1, 2, 2});
    grid->SetSelectionColor(clNavy);
    EXPECT_EQ(BrushOf(2, 2), clNavy);
    EXPECT_EQ(BrushOf(3, 3), grid->Color());

    // With no selection colour, a cell drawn in the selected state must take the system highlight.
    grid->SetSelectionColor(clNone);
    TGridDrawState selected;
    selected.Include(gdSelected);
    bitmap.SetSize(60, 30);
    // The draw state is passed in by the caller; this check reads the canvas brush left after
    // drawing, not its pixels.
    grid->DrawGridCell(bitmap.Canvas(), 3, 3, Rect(0, 0, 60, 30), selected);
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Brush()->Color()), ColorToRGB(clHighlight));
}

TEST_F(PaintTest, PlainTextOfTwoLinesWithoutWrapShowsItsFirstLine) {
    grid->SetWordWrap(false);
    grid->Font()->SetColor(clBlack);
    // The CRLF splits the text into two lines.
    grid->SetCells(1, 1, "first\r\nsecond");
    DrawCell(1, 1, 120, 60);
    // Worked example: with a line height of 13, ink must appear in rows 2 to 14 and none from row
    // 16 on. The one-row gap leaves room for descenders.
    const int lineHeight = bitmap.Canvas()->TextHeight("gh");
    EXPECT_TRUE(RowsHold(2, 2 + lineHeight, clBlack));
    EXPECT_FALSE(RowsHold(2 + lineHeight + 1, 60, clBlack));
}

// Zooming grows the drawn text by the zoom level, as it grows the size an
// auto-sized column measures: the text's ink reaches as far as that width.
TEST_F(PaintTest, ZoomedTextIsDrawnInTheSizeAutoSizingMeasures) {
    grid->SetWordWrap(false);
    grid->Font()->SetColor(clBlack);
    grid->SetCells(1, 1, "WWWWWW");
    // The cell is redrawn 400 wide, wide enough for six W at either zoom. The lambda returns one
    // past the rightmost black pixel, or 0 when there is none.
    const auto inkRight = [&] {
        DrawCell(1, 1, 400, 60);
        int right = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 400; ++x)
                if (ColorToRGB(bitmap.Canvas()->Pixels(x, y)) == ColorToRGB(clBlack)) right = std::max(right, x + 1);
        return right;
    };
    const int plain = inkRight();
    // Zoom is relative: Zoom(6) here and Zoom(-6) below bring the level back to where it started.
    grid->Zoom(6);
    const int zoomed = inkRight();
    TBitmap measure;
    measure.Canvas()->Font()->Assign(grid->Font());
    const int plainWidth = measure.Canvas()->TextWidth("WWWWWW");
    // Measuring with the font six points larger mirrors what an auto-sized column measures at zoom
    // 6.
    measure.Canvas()->Font()->SetSize(grid->Font()->Size() + 6);
    const int zoomedWidth = measure.Canvas()->TextWidth("WWWWWW");
    // If the two sizes differed by 10 pixels or less, the comparison below could not tell zoomed
    // text from plain.
    ASSERT_GT(zoomedWidth, plainWidth + 10);
    // Half the width difference is the margin. For example, widths 60 and 90 with plain ink ending
    // at 62 require the zoomed ink to reach past 77.
    EXPECT_GT(zoomed, plain + (zoomedWidth - plainWidth) / 2) << "the text grew with the cells";
    grid->Zoom(-6);
    // After the zoom is undone, the ink must end exactly where it did before.
    EXPECT_EQ(inkRight(), plain);
}

// The first and last pixel columns holding ink, or {-1, -1}.
std::pair<int, int> InkColumns(TBitmap& bitmap, const std::function<bool(int, int, COLORREF)>& ink) {
    // Columns are scanned left to right. Within a column the scan breaks at the first ink pixel,
    // since one is enough to count the column. first is set once; second moves to each later inked
    // column.
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < bitmap.Width(); ++x)
        for (int y = 0; y < bitmap.Height(); ++y)
            if (ink(x, y, ColorToRGB(bitmap.Canvas()->Pixels(x, y)))) {
                if (span.first < 0) span.first = x;
                span.second = x;
                break;
            }
    // {-1, -1} means no pixel passed the ink test.
    return span;
}

// A check box's label, plain or HTML, however aligned and wherever the box
// is placed (a new box's own placement first), is drawn beside its box and
// never over it, zoomed or not; a progress bar's percentage grows with the
// zoom as the cell's text does.
TEST_F(PaintTest, CheckBoxLabelsStayClearOfTheirBoxesAndPercentagesGrow) {
    // label is the label's colour as RGB; background is DrawCell's silver fill.
    const COLORREF label = ColorToRGB(clFuchsia), background = ColorToRGB(clSilver);
    grid->SetWordWrap(false);
    TCellGraphic* check = grid->CreateCellGraphic(1, 1);
    check->SetCellType(ctCheckBox);
    check->SetCellBoolean(true);
    // A new box is placed haLeft, and the filter in the loop relies on that being the placement
    // that every style is tried with.
    ASSERT_EQ(check->CellHAlign(), haLeft);
    for (const int zoom : {0, 6}) {
        // Zoom is relative, so subtracting the current level sets it outright: at zoom 6 the call
        // is Zoom(6 - 0). The loop ends at zoom 6.
        grid->Zoom(zoom - grid->ZoomLevel());
        // After the filter, each zoom draws 54 cases: haLeft with all 5 styles, 3 alignments and 2
        // texts, which is 30, plus 4 other placements in the classic style only, which is 24.
        for (const TCellHAlign placement : {haLeft, haBeforeText, haAfterText, haRight, haCenter})
            for (const TGridControlStyle style : {csClassic, csFlat, csWinXP, csVelmorth, csQuarn})
                for (const TAlignment alignment : {taLeftJustify, taCenter, taRightJustify})
                    for (const char* text : {"已付款", "<b>已付款</b>"}) {
                        // Every look at the new box's placement, one look at the others.
                        if (placement != haLeft && style != csClassic) continue;
                        // Every setting is reapplied each pass, so a case does not depend on the
                        // one before it.
                        check->SetCellHAlign(placement);
                        grid->ControlLook()->SetControlStyle(style);
                        grid->GetCellProperties(1, 1)->SetAlignment(alignment);
                        grid->SetCells(1, 1, text);
                        // The box alone: the label drawn in the background's colour.
                        grid->GetCellProperties(1, 1)->SetFontColor(clSilver);
                        // Drawn with a silver label, the label is invisible against the fill, so
                        // what remains is the box alone.
                        DrawCell(1, 1, 160, 50);
                        TBitmap boxOnly;
                        // The box-only picture is copied so the next draw can be compared with it
                        // pixel by pixel.
                        boxOnly.Assign(&bitmap);
                        // Any non-silver column belongs to the box.
                        const auto box = InkColumns(boxOnly, [&](int, int, COLORREF c) { return c != background; });
                        // Redrawn with a fuchsia label, only the label's pixels differ from the
                        // box-only copy, so the ink found below is the label's alone.
                        grid->GetCellProperties(1, 1)->SetFontColor(clFuchsia);
                        DrawCell(1, 1, 160, 50);
                        const auto ink = InkColumns(bitmap, [&](int x, int y, COLORREF c) {
                            return c != ColorToRGB(boxOnly.Canvas()->Pixels(x, y));
                        });
                        SCOPED_TRACE(::testing::Message()
                                     << "zoom " << zoom << ", placement " << int(placement) << ", style "
                                     << int(style) << ", alignment " << int(alignment) << ", " << text);
                        // With no box or no label ink, the overlap test would say nothing, so the
                        // case stops here.
                        ASSERT_GE(box.first, 0);
                        ASSERT_GE(ink.first, 0);
                        // The label must leave at least one clear pixel column on the side it
                        // lies: it starts at least two columns past the box's end or ends at least
                        // two before its start.
                        EXPECT_TRUE(ink.first > box.second + 1 || ink.second < box.first - 1)
                            << "box " << box.first << ".." << box.second << ", label " << ink.first << ".."
                            << ink.second;
                    }
    }

    // The check box goes so that the progress graphic takes cell 1,1.
    grid->RemoveCellGraphic(1, 1);
    TCellGraphic* progress = grid->CreateCellGraphic(1, 1);
    progress->SetCellType(ctXPProgress);
    // The value "50" against CellErrLen 100; the text measured below as the percentage is "50%".
    progress->SetCellErrLen(100);
    grid->SetCells(1, 1, "50");
    grid->ProgressAppearance()->SetShowPercentage(true);
    // The completed part's text is fuchsia, so the percentage is the ink matched by the label
    // colour.
    grid->ProgressAppearance()->SetCompleteFontColor(clFuchsia);
    // The width runs from the first to the last fuchsia column, inclusive.
    const auto percentWidth = [&] {
        DrawCell(1, 1, 160, 50);
        const auto ink = InkColumns(bitmap, [&](int, int, COLORREF c) { return c == label; });
        return ink.second - ink.first + 1;
    };
    // The zoom is still 6, left so by the last pass of the check box loop; Zoom(-6) then brings it
    // back to 0.
    const int zoomed = percentWidth();
    grid->Zoom(-6);
    const int plain = percentWidth();
    TBitmap measure;
    measure.Canvas()->Font()->Assign(grid->Font());
    const int plainWidth = measure.Canvas()->TextWidth("50%");
    measure.Canvas()->Font()->SetSize(grid->Font()->Size() + 6);
    // The percentage must grow by more than half of what the font's larger size adds to "50%".
    EXPECT_GT(zoomed, plain + (measure.Canvas()->TextWidth("50%") - plainWidth) / 2) << "the percentage grew";
}

// A wrapped text that needs two lines, in a row one line high, shows its
// first line whole and nothing of the second, however aligned vertically.
TEST_F(PaintTest, AWrappedTextShowsOnlyTheLinesItsRowHoldsWhole) {
    grid->SetWordWrap(true);
    grid->SetCells(1, 1, "屏幕碎裂 更换总成");
    grid->GetCellProperties(1, 1)->SetFontColor(clFuchsia);
    TBitmap measure;
    measure.Canvas()->Font()->Assign(grid->Font());
    // This line height is taken with the grid's font, the same measure the guards below use.
    const int lineHeight = measure.Canvas()->TextHeight("hg");
    // The width fits the first four characters and 12 pixels of margin but not the whole text. The
    // height is one default row.
    const int width = measure.Canvas()->TextWidth("屏幕碎裂") + 12, height = grid->DefaultRowHeight();
    // These guards make the test meaningful. Worked example with a line height of 15: the row must
    // be between 20 and 31 pixels high, so part of a second line would fit unless the grid drops
    // it.
    ASSERT_LT(width, measure.Canvas()->TextWidth("屏幕碎裂 更换总成")) << "the text wraps";
    ASSERT_LT(height, 2 + 2 * lineHeight) << "the row holds one line";
    ASSERT_GT(height, 4 + lineHeight) << "the second line would show in part";
    for (const TVAlignment alignment : {vtaTop, vtaCenter, vtaBottom}) {
        grid->SetVAlignment(alignment);
        DrawCell(1, 1, width, height);
        int first = -1, last = -1;
        // first and last are the highest and lowest pixel rows holding fuchsia.
        for (int y = 0; y < height; ++y)
            if (RowsHold(y, y + 1, clFuchsia)) {
                if (first < 0) first = y;
                last = y;
            }
        SCOPED_TRACE(int(alignment));
        ASSERT_GE(first, 0) << "the first line shows";
        // A spread smaller than one line height means only one line's ink was drawn.
        EXPECT_LT(last - first, lineHeight) << "ink from " << first << " to " << last;
    }
}

TEST_F(PaintTest, AMailLinkShowsItsAddressUnderlinedInTheLinkColour) {
    grid->SetURLShow(true);
    grid->SetURLColor(clBlue);
    // The cell holds a link with the mailto prefix.
    grid->SetCells(1, 1, "mailto:a@b.cn");
    DrawCell(1, 1);
    EXPECT_TRUE(RowsHold(0, 40, clBlue));
    // The underline: a run of link-coloured pixels longer than any glyph.
    int longest = 0;
    // This finds the longest horizontal run of link-coloured pixels on any row. Any other pixel
    // resets the run.
    for (int y = 0; y < 40; ++y) {
        int run = 0;
        for (int x = 0; x < 120; ++x) {
            run = ColorToRGB(bitmap.Canvas()->Pixels(x, y)) == ColorToRGB(clBlue) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    const int addressWidth = bitmap.Canvas()->TextWidth("a@b.cn");
    // The underline must span the address, less two pixels for rounding. It must also be shorter
    // than the full text, so the prefix is not what is drawn and underlined.
    EXPECT_GE(longest, addressWidth - 2);
    EXPECT_LT(longest, bitmap.Canvas()->TextWidth("mailto:a@b.cn"));
}

TEST_F(PaintTest, IndicatorsPaintWhateverTheirValues) {
    struct Case {
        TCellType type;
        const char* text;
        int from, length;
        const char* format;
    } const cases[] = {
        {ctProgress, "abc", 0, 100, ""},    // not a number: 0, no failure
        {ctProgress, "30", 0, 0, "%d"},     // a format with maximum 0: empty bar
        {ctXPProgress, "30", 5, 5, ""},     // an empty span: empty bar
        {ctRangeIndicator, "30", 0, 0, ""}, // range 0: empty bar
    };
    // Each case calls CreateCellGraphic again on cell 1,1 and sets every field, so no case
    // inherits the previous one's values.
    for (const Case& c : cases) {
        TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
        graphic->SetCellType(c.type);
        graphic->SetCellContentColor(clRed);
        graphic->SetCellExtraColor(clWhite);
        graphic->SetCellErrFrom(c.from);
        graphic->SetCellErrLen(c.length);
        graphic->SetCellIndex(c.length);
        graphic->SetCellText(c.format);
        grid->SetCells(1, 1, c.text);
        // Drawing such a value must not throw.
        EXPECT_NO_THROW(DrawCell(1, 1)) << int(c.type);
        // Rows 4 to 35 leave a margin at top and bottom. No red there means no content was filled,
        // so the bar is empty.
        EXPECT_FALSE(RowsHold(4, 36, clRed)) << int(c.type) << " " << c.text;
    }
}

TEST_F(PaintTest, RightToLeftMirrorsTextWithinTheCell) {
    grid->SetCells(1, 1, "abc");
    DrawCell(1, 1, 120, 30);
    // The lambda returns the leftmost and rightmost black columns; 120 and -1 mean no ink.
    auto inkColumns = [&] {
        int left = 120, right = -1;
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 30; ++y)
                if (ColorToRGB(bitmap.Canvas()->Pixels(x, y)) == ColorToRGB(clBlack)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair<int, int>(left, right);
    };
    const auto leftToRight = inkColumns();
    // Left to right, the text starts within 10 pixels of the cell's left edge.
    EXPECT_LT(leftToRight.first, 10);
    grid->SetBiDiMode(bdRightToLeft);
    DrawCell(1, 1, 120, 30);
    const auto rightToLeft = inkColumns();
    // Right to left, the same text must end within 10 pixels of the right edge of the 120-pixel
    // cell.
    EXPECT_GT(rightToLeft.second, 110) << "the text moves to the cell's right edge";
}

TEST_F(PaintTest, ARangeIndicatorPastItsRangeFillsItsHalf) {
    TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
    graphic->SetCellType(ctRangeIndicator);
    graphic->SetCellContentColor(clRed);
    graphic->SetCellExtraColor(clGreen);
    // CellIndex 100 is the range, and the value 150 lies past it.
    graphic->SetCellIndex(100);
    grid->SetCells(1, 1, "150");
    // Drawn 104 wide, so the bar spans the pixels named in the comment below.
    DrawCell(1, 1, 104, 30);
    // Margins 2 + 2: the bar spans 4..100, its right half 52..100.
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(97, 15)), ColorToRGB(clGreen));
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(55, 15)), ColorToRGB(clGreen));
    EXPECT_NE(ColorToRGB(bitmap.Canvas()->Pixels(40, 15)), ColorToRGB(clGreen));
}

TEST_F(PaintTest, ACheckBoxEndsOnePixelLeftOfItsRightAlignedText) {
    // In the classic style the box's white pixels are the only white in the cell.
    grid->ControlLook()->SetControlStyle(csClassic);
    TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
    graphic->SetCellType(ctCheckBox);
    graphic->SetCellBoolean(true);
    grid->SetCells(1, 1, "yes");
    grid->GetCellProperties(1, 1)->SetAlignment(taRightJustify);
    DrawCell(1, 1, 120, 30);
    // Only the box has white pixels: its face and its light right edge.
    int right = -1;
    // Row 15 is the middle of the 30-pixel cell. The last white pixel on it is the box's right
    // edge.
    for (int x = 0; x < 120; ++x)
        if (ColorToRGB(bitmap.Canvas()->Pixels(x, 15)) == ColorToRGB(clWhite)) right = x;
    // The text's recorded width is its measure + 2, grown by 2 for placing.
    const int textWidth = bitmap.Canvas()->TextWidth("yes") + 4;
    // Worked example: if "yes" measures 18, textWidth is 22 and the box must end at 120 - 1 - 22 -
    // 1 = 96, give or take one pixel.
    EXPECT_NEAR(right, 120 - 1 - textWidth - 1, 1);
}

TEST_F(PaintTest, CheckBoxesOfTheXPStyleAreTheLibrarysPictures) {
    // The grid allows editing while its check box is drawn.
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
    graphic->SetCellType(ctCheckBox);
    graphic->SetCellBoolean(true);
    DrawCell(1, 1, 60, 24);
    // The tick's colour as it appears in the library's checked picture.
    const TColor tick = TColor(RGB(33, 161, 33));
    EXPECT_TRUE(RowsHold(0, 24, tick));
    EXPECT_FALSE(RowsHold(0, 24, TColor(RGB(255, 0, 255)))) << "the background is transparent";
    // The unchecked picture must hold no tick pixels.
    graphic->SetCellBoolean(false);
    DrawCell(1, 1, 60, 24);
    EXPECT_FALSE(RowsHold(0, 24, tick));
    // With csTheme chosen but no visual style active, the themed box's colour must not appear.
    grid->ControlLook()->SetControlStyle(csTheme);
    graphic->SetCellBoolean(true);
    DrawCell(1, 1, 60, 24);
    EXPECT_FALSE(RowsHold(0, 24, TColor(RGB(28, 81, 128)))) << "no visual style: no themed box";
}

TEST_F(PaintTest, ComponentStylesSetTheGradientsAndColours) {
    struct Case {
        int style;
        TColor fixedFrom, fixedTo, lookFrom, searchFrom, searchTo, active, selection;
    } const cases[] = {
        {0, TColor(0xFCE1CB), TColor(0xE0A57D), TColor(0xFCE1CB), TColor(0xFCE1CB), TColor(0xE0A57D), TColor(0x94E6FB),
         TColor(0xEACAB6)},
        {3, clWhite, TColor(0xCCD4D8), clNone, clWhite, TColor(0xD8D5D4), TColor(0xD8D5D4), TColor(0xEACAB6)},
        {4, TColor(0xFBF9F6), TColor(0xE8DBD2), TColor(0xFBF9F6), TColor(0xFFEFE3), TColor(0xFFD2AF), TColor(0x9DD8F9),
         TColor(0x5EC1F1)},
        {7, clWhite, clBtnFace, clNone, TColor(0xEBEEEF), TColor(0x7E9898), TColor(0x94E6FB), clHighlight},
        {9, TColor(0xF3F3F1), TColor(0xCAC9C8), TColor(0xF3F3F1), TColor(0xEEEEEE), TColor(0xC1C1C1), TColor(0x99CCFF),
         TColor(0x95C7F5)},
    };
    // Each style goes to a freshly made grid, so no earlier style's colours remain. The grid is
    // deleted at the end of the pass.
    for (const Case& c : cases) {
        auto* fresh = new TBavStringGrid(form);
        fresh->SetComponentStyle(c.style);
        EXPECT_EQ(fresh->FixedGradientFrom(), c.fixedFrom) << c.style;
        EXPECT_EQ(fresh->FixedGradientTo(), c.fixedTo) << c.style;
        // The control look has its own gradient start, which the table gives as clNone for styles
        // 3 and 7.
        EXPECT_EQ(fresh->ControlLook()->FixedGradientFrom(), c.lookFrom) << c.style;
        EXPECT_EQ(fresh->SearchFooter()->Color(), c.searchFrom) << c.style;
        EXPECT_EQ(fresh->SearchFooter()->ColorTo(), c.searchTo) << c.style;
        EXPECT_EQ(fresh->ActiveCellColor(), c.active) << c.style;
        EXPECT_EQ(fresh->SelectionColor(), c.selection) << c.style;
        delete fresh;
    }
    // Style 8 is applied to the fixture's grid and only two of its colours are checked.
    grid->SetComponentStyle(8);
    EXPECT_EQ(grid->FixedGradientFrom(), clWhite);
    EXPECT_EQ(grid->ActiveCellColor(), clGray);

    // The classic scheme: no visual style is active here.
    grid->SetComponentStyle(2);
    // With AutoThemeAdapt on and no visual style active, the classic colours below are expected.
    grid->SetAutoThemeAdapt(true);
    EXPECT_EQ(grid->FixedGradientFrom(), clWhite);
    // The expected value is clBtnFace resolved to RGB, not the system colour constant.
    EXPECT_EQ(grid->FixedGradientTo(), TColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(grid->ControlLook()->FixedGradientFrom(), clNone);
    EXPECT_EQ(grid->ActiveCellColor(), clWhite);
    EXPECT_EQ(grid->ActiveCellColorTo(), TColor(0xFFD9B3));
    EXPECT_EQ(grid->SearchFooter()->Color(), clWhite);
    EXPECT_EQ(grid->SearchFooter()->ColorTo(), TColor(0xFFD9B3));
}

TEST_F(PaintTest, TheFixedLastRowFooterHidesTheGridsLastRow) {
    TFloatingFooter* footer = grid->FloatingFooter();
    // Showing the footer in its default style reserves one fixed footer row and sets HideLastRow.
    footer->SetVisible(true);
    EXPECT_EQ(grid->FixedFooters(), 1);
    EXPECT_TRUE(grid->HideLastRow());
    // Changing the style clears HideLastRow at once. FixedFooters only follows once Visible is set
    // again.
    footer->SetFooterStyle(fsColumnPreview);
    EXPECT_FALSE(grid->HideLastRow());
    EXPECT_EQ(grid->FixedFooters(), 1);  // until Visible is set again
    footer->SetVisible(true);
    // Once made visible again in the column preview style, the footer reserves no fixed row.
    EXPECT_EQ(grid->FixedFooters(), 0);
    footer->SetVisible(false);
    // Hiding the footer hides its panel too.
    EXPECT_FALSE(grid->FooterPanel()->Visible());
}

TEST_F(PaintTest, FooterTemplatesTakeFieldsOfTheCurrentRow) {
    grid->SetCells(1, 1, "甲");
    grid->SetCells(2, 1, "42");
    // The current row is 1, so the field <#n> reads the cell in column n of row 1.
    grid->SetRow(1);
    TFooterPanel* panel = grid->FooterPanel();
    struct Case {
        const char* templateText;
        const char* expanded;
    } const cases[] = {
        {"<#1> = <#2>", "甲 = 42"},
        {"a<#x>b", "ab"},
        {"<b><#2></b>", "<b>42</b>"},
        {"total <#2", "total <#2"},
        {"<#2> and <#1", "42 and <#1"},
    };
    // From the table: a numbered field takes its cell's text; a field like <#x> with no number
    // becomes empty; HTML tags stay as they are; and a field with no closing bracket is left as
    // written, even after an earlier field is expanded.
    for (const Case& c : cases) EXPECT_EQ(panel->ExpandTemplate(c.templateText), c.expanded) << c.templateText;
    // A panel made with the form as its owner throws EInvalidCast.
    EXPECT_THROW(TFooterPanel{form}, EInvalidCast);
}

TEST_F(PaintTest, Screenshot) {
    form->SetBounds(0, 0, 660, 640);
    // The column widths below total 610 pixels and fit in the 640-pixel grid.
    grid->SetBounds(8, 8, 640, 360);
    grid->SetColCount(6);
    grid->SetRowCount(12);
    grid->SetColWidths(0, 30);
    grid->SetColWidths(1, 150);
    grid->SetColWidths(2, 120);
    grid->SetColWidths(3, 110);
    grid->SetColWidths(4, 110);
    grid->SetColWidths(5, 90);
    grid->SetLook(glXP);
    grid->Bands()->SetActive(true);
    grid->SetURLShow(true);
    grid->SetActiveCellShow(true);
    grid->SetComponentStyle(0);
    const char* headers[] = {"", "型号", "状态", "进度", "说明", "选择"};
    for (int col = 0; col < 6; ++col) grid->SetCells(col, 0, headers[col]);
    for (int row = 1; row < 12; ++row) grid->SetCells(0, row, IntToStr(row));
    grid->SetCells(1, 1, "合并的单元格");
    // The merged cell's properties are set on cell 1,1, where the merge starts.
    grid->MergeCells(1, 1, 2, 2);
    grid->GetCellProperties(1, 1)->SetBrushColor(TColor(0xD0F0FF));
    grid->GetCellProperties(1, 1)->SetBrushColorTo(TColor(0x80C0FF));
    grid->GetCellProperties(1, 1)->SetAlignment(taCenter);
    grid->GetCellProperties(1, 1)->SetVAlignment(vtaCenter);
    grid->SetCells(1, 3, "<b>HTML</b> <font color=\"clRed\">文字</font> <a href=\"x\">链接</a>");
    grid->SetCells(2, 3, "mailto:shop@serviora.cn");
    // Rows 1 to 4 show progress bars at 25, 50, 75 and 100.
    for (int row = 1; row <= 4; ++row) {
        TCellGraphic* progress = grid->CreateCellGraphic(3, row);
        progress->SetCellType(ctProgress);
        progress->SetCellContentColor(TColor(0x3CB371));
        progress->SetCellExtraColor(clWhite);
        progress->SetCellErrLen(100);
        grid->SetCells(3, row, IntToStr(row * 25));
    }
    TCellGraphic* xp = grid->CreateCellGraphic(3, 7);
    xp->SetCellType(ctXPProgress);
    xp->SetCellErrLen(100);
    grid->SetCells(3, 7, "80");
    grid->ProgressAppearance()->SetShowPercentage(true);
    TCellGraphic* pie = grid->CreateCellGraphic(3, 5);
    pie->SetCellType(ctProgressPie);
    pie->SetCellContentColor(clRed);
    pie->SetCellAngle(65);
    TCellGraphic* range = grid->CreateCellGraphic(3, 6);
    range->SetCellType(ctRangeIndicator);
    range->SetCellContentColor(clRed);
    range->SetCellExtraColor(clGreen);
    range->SetCellIndex(100);
    // A negative value against a range of 100 shows the indicator below zero.
    grid->SetCells(3, 6, "-40");
    for (int row = 1; row <= 5; ++row) {
        TCellGraphic* check = grid->CreateCellGraphic(5, row);
        check->SetCellType(ctCheckBox);
        // Odd rows are checked and say 是. The search below for that text therefore matches rows 1,
        // 3 and 5.
        check->SetCellBoolean(row % 2 == 1);
        check->SetCellHAlign(haBeforeText);
        check->SetCellVAlign(vaCenter);
        grid->SetCells(5, row, row % 2 ? "是" : "否");
    }
    TCellGraphic* radio = grid->CreateCellGraphic(4, 4);
    radio->SetCellType(ctRadio);
    // The radio labels' list goes to the graphic and is not freed here.
    auto* items = new TStringList;
    items->SetCommaText("A,B,C");
    radio->SetCellContent(items);
    radio->SetCellCreated(true);
    radio->SetCellBoolean(true);
    radio->SetCellIndex(1);
    // Row 7 is 50 high so the text turned 90 degrees has room.
    grid->SetRowHeights(7, 50);
    TCellGraphic* rotated = grid->CreateCellGraphic(4, 7);
    rotated->SetCellType(ctRotated);
    rotated->SetCellAngle(90);
    grid->SetCells(4, 7, "旋转");
    TCellGraphic* button = grid->CreateCellGraphic(4, 5);
    button->SetCellType(ctButton);
    // The low word is the button's width and the high word its height: 60 by 18.
    // APushButtonRecordsWhereItWasDrawn checks the same packing with 40 by 20.
    button->SetCellIndex(MAKELONG(60, 18));
    button->SetCellHAlign(haCenter);
    button->SetCellVAlign(vaCenter);
    button->SetCellText("详情");
    TCellGraphic* comment = grid->CreateCellGraphic(4, 2);
    comment->SetCellType(ctComment);
    comment->SetCellText("备注");
    grid->SetCells(4, 2, "有备注");
    grid->SetCells(2, 5, "{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}{\\b Rich} {\\cf1 red} {\\i italic}}");
    grid->SetCells(1, 11, "合计");
    grid->SetCells(3, 11, "100");
    // Row 11 is the grid's last row, the one a visible footer hides, as
    // TheFixedLastRowFooterHidesTheGridsLastRow shows.
    grid->FloatingFooter()->SetVisible(true);
    grid->SortSettings()->SetShow(true);
    grid->SortSettings()->SetColumn(1);
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    grid->SetSelection(TGridRect{2, 8, 4, 9});

    // Below it: rows grouped by their brand, with summary rows, one group contracted.
    auto* grouped = new TBavStringGrid(form);
    grouped->SetParent(form);
    grouped->SetBounds(8, 376, 640, 220);
    grouped->SetColCount(4);
    grouped->SetRowCount(14);
    grouped->SetDefaultRowHeight(20);
    const char* groupHeaders[] = {"", "品牌", "型号", "金额"};
    const char* brands[] = {"星辰", "海岸", "星辰", "远山", "海岸", "远山"};
    for (int col = 0; col < 4; ++col) grouped->SetCells(col, 0, groupHeaders[col]);
    // The brands repeat every six rows: rows 1 and 7 both get brands[0].
    for (int row = 1; row < 14; ++row) {
        grouped->SetCells(1, row, brands[(row - 1) % 6]);
        grouped->SetCells(2, row, "型号 " + IntToStr(row));
        grouped->SetCells(3, row, IntToStr(row * 120));
    }
    grouped->SetColWidths(2, 200);
    grouped->SetFixedCols(0);
    grouped->Grouping()->SetSummary(true);
    grouped->Grouping()->SetHeaderColor(TColor(0xF0E0D0));
    grouped->Grouping()->SetSummaryColor(TColor(0xD0F0F0));
    // After grouping, the row count changes. The loop below reads RowCount each pass and maps each
    // display row to its real index before contracting.
    grouped->Group(1);
    for (int row = 1; row < grouped->RowCount(); ++row)
        if (grouped->IsNodeRow(row) && grouped->Cells(1, row) == "海岸") grouped->ContractNode(grouped->RealRowIndex(row));
    // The first grid's scroll bars flat, the grouped grid's outlined.
    grid->SetScrollType(ssFlat);
    grouped->SetScrollType(ssEncarta);
    // The first grid's search footer, its highlighted matches found while typing.
    grid->SearchFooter()->SetVisible(true);
    form->Show();
    ProcessMessages();
    grid->SearchPanel()->HighlightButton()->SetDown(true);
    grid->SearchPanel()->SearchEdit()->SetText("是");
    ProcessMessages();
    // A highlighted match is marked inside the cell's text, so cell 5,3, which holds 是, must now
    // contain the marker.
    EXPECT_NE(grid->Cells(5, 3).find("<hi>"), AnsiString::npos);
    // Only the saving of the picture is checked.
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "stringgrid.png"));
}

TEST_F(PaintTest, NestedUpdatesPaintOnceAtTheOutermostEnd) {
    int drawn = 0;
    // Every custom cell draw bumps the counter, so it counts how many cells were painted.
    grid->SetOnCustomCellDraw([&](TObject*, TCanvas*, int, int, TGridDrawState, TRect, bool) { ++drawn; });
    form->Show();
    ProcessMessages();
    // The lambda zeroes the count, invalidates the grid, processes messages and returns how many
    // cells were drawn.
    auto repaintAndCount = [&] {
        drawn = 0;
        grid->Invalidate();
        ProcessMessages();
        return drawn;
    };
    grid->BeginUpdate();
    grid->BeginUpdate();
    // Both update levels are held, so nothing paints.
    EXPECT_EQ(repaintAndCount(), 0);
    grid->EndUpdate();
    // One level is still held, so still nothing paints.
    EXPECT_EQ(repaintAndCount(), 0);
    drawn = 0;
    // Ending the outermost level paints without another Invalidate.
    grid->EndUpdate();
    ProcessMessages();
    EXPECT_GT(drawn, 0);

    grid->BeginUpdate();
    grid->BeginUpdate();
    // Two BeginUpdate calls and then only one EndUpdate, yet the count ends at 0: after
    // ResetPaintLock and SuppressPaint, the single EndUpdate below finishes the update.
    grid->ResetPaintLock();
    grid->SuppressPaint();
    EXPECT_EQ(repaintAndCount(), 0);
    drawn = 0;
    grid->EndUpdate();
    ProcessMessages();
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(grid->UpdateCount(), 0);
}

TEST_F(PaintTest, ARotatedCellMeasuresAcrossItsAngle) {
    grid->SetCells(1, 1, "旋转的文字");
    TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
    graphic->SetCellType(ctRotated);
    graphic->SetCellAngle(90);
    // The extent is measured at 90 degrees and then at 0, from the same text.
    const TSize rotated = grid->GetCellTextExtent(1, 1, false);
    graphic->SetCellAngle(0);
    const TSize flat = grid->GetCellTextExtent(1, 1, false);
    // At 0 degrees the rotation only adds its 12 pixels.
    EXPECT_EQ(rotated.cx, flat.cy);
    EXPECT_EQ(rotated.cy, flat.cx);
}

// The start of turned text of 40 x 10 pixels in a 100 x 60 rectangle, by
// quadrant and alignment: each start keeps the turned text's box aligned.
TEST(RotatedTextPlacement, StartsWhereTheTurnedBoxIsAligned) {
    // Worked examples for the 40 by 10 text in the 100 by 60 rectangle. At 0 degrees centred: x =
    // (100 - 40) / 2 = 30 and y = (60 - 10) / 2 = 25. At 90 degrees, left and top: the turned box
    // is 10 wide and 40 high and starts at its foot, {0, 40}. At 90 degrees, right and bottom:
    // {100 - 10, 60}.
    struct Case {
        int angle;
        TAlignment hAlign;
        TVAlignment vAlign;
        TPoint expected;
    } cases[] = {
        {0, taCenter, vtaCenter, {30, 25}},    {90, taLeftJustify, vtaTop, {0, 40}},
        {90, taRightJustify, vtaBottom, {90, 60}}, {90, taCenter, vtaCenter, {45, 50}},
        {180, taCenter, vtaCenter, {70, 35}},  {270, taCenter, vtaCenter, {55, 10}},
        {300, taLeftJustify, vtaTop, {8, 0}},
    };
    // More worked numbers. At 90 degrees centred: x = (100 - 10) / 2 = 45, and y = 10 + 40 = 50.
    // At 180 degrees: 30 + 40 and 25 + 10. At 270 degrees: 45 + 10 and 10.
    for (const Case& c : cases) {
        const TPoint start =
            TBavStringGrid::PlaceRotatedText(Rect(0, 0, 100, 60), TSize{40, 10}, c.angle, c.vAlign, c.hAlign);
        EXPECT_EQ(start.x, c.expected.x) << c.angle;
        EXPECT_EQ(start.y, c.expected.y) << c.angle;
    }
}

TEST_F(PaintTest, RotatedTextFollowsTheCellsVerticalAlignment) {
    grid->Font()->SetColor(clBlack);
    grid->SetCells(1, 1, "旋转文字");
    TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
    graphic->SetCellType(ctRotated);
    graphic->SetCellAngle(90);
    TVAlignment alignment = vtaTop;
    // The event overrides the vertical alignment with the captured variable. Changing that
    // variable between draws changes where the turned text lands.
    grid->SetOnGetAlignment([&](TObject*, int, int, TAlignment&, TVAlignment& vertical) { vertical = alignment; });
    // The cell is tall and narrow, so text turned 90 degrees runs down it. The top and bottom
    // halves show which way it was aligned.
    DrawCell(1, 1, 40, 120);
    EXPECT_TRUE(RowsHold(0, 60, clBlack));
    EXPECT_FALSE(RowsHold(60, 120, clBlack));
    alignment = vtaBottom;
    DrawCell(1, 1, 40, 120);
    EXPECT_FALSE(RowsHold(0, 60, clBlack));
    EXPECT_TRUE(RowsHold(60, 120, clBlack));
}

TEST_F(PaintTest, PasswordCellsAndBorderPensComeFromTheirEvents) {
    grid->SetCells(1, 1, "secret");
    // The event receives the row before the column, and marks only cell 1,1 as a password.
    grid->SetOnIsPasswordCell([](TObject*, int row, int col, bool& password) { password = col == 1 && row == 1; });
    DrawCell(1, 1, 120, 30);
    int inkRight = -1;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 30; ++y)
            if (ColorToRGB(bitmap.Canvas()->Pixels(x, y)) == ColorToRGB(clBlack)) inkRight = std::max(inkRight, x);
    // "secret" has six characters, so the drawn asterisks end about two pixels of margin past the
    // width of six asterisks.
    EXPECT_NEAR(inkRight, 2 + bitmap.Canvas()->TextWidth("******"), 2);

    // Every cell gets a bottom border, and the next event colours that border's pen red.
    grid->SetOnGetCellBorder([](TObject*, int, int, TPen*, TCellBorders& borders) { borders.Include(cbBottom); });
    grid->SetOnGetCellBorderProp([](TObject*, int, int, TPen*, TPen*, TPen*, TPen* bottom) {
        bottom->SetColor(clRed);
    });
    // The border runs over the grid line below the cell.
    bitmap.SetSize(60, 40);
    grid->DrawGridCell(bitmap.Canvas(), 2, 2, Rect(0, 0, 60, 30), TGridDrawState());
    EXPECT_TRUE(RowsHold(30, 31, clRed));
    // The red must not appear inside the cell.
    EXPECT_FALSE(RowsHold(0, 30, clRed));
}

TEST_F(PaintTest, AStackedBarAtFullFillsItsWholeLength) {
    TGridProgressAppearance* look = grid->ProgressAppearance();
    // The stacked bar draws each segment in its level's colour. The flat fill and the hidden
    // percentage keep the sampled pixels pure.
    look->SetStacked(true);
    look->SetShowGradient(false);
    look->SetShowPercentage(false);
    look->SetLevel0Color(clLime);
    look->SetLevel1Color(clYellow);
    look->SetLevel3Color(clRed);
    look->SetUnCompleteColor(clWhite);
    TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
    graphic->SetCellType(ctXPProgress);
    graphic->SetCellErrFrom(0);
    graphic->SetCellErrLen(100);
    grid->SetCells(1, 1, "100");
    // The cell is drawn 104 wide to give the bar spans named below.
    DrawCell(1, 1, 104, 24);
    // Margins 2: the bar spans 2..100 (its right edge moved in by 1), the
    // segments 3..99.
    const int y = 12;
    // At 100 the bar runs lime at its start, yellow at 80 and red at 98.
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(3, y)), ColorToRGB(clLime));
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(80, y)), ColorToRGB(clYellow));
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(98, y)), ColorToRGB(clRed));
    grid->SetCells(1, 1, "50");
    DrawCell(1, 1, 104, 24);
    // At 50 the end of the bar shows the incomplete colour.
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(98, y)), ColorToRGB(clWhite));
}

// A footer template shows the grid's images as its cells do.
TEST_F(PaintTest, AFooterTemplateDrawsTheGridsImages) {
    // The image list has no owner and lives on the stack. The grid must be cut loose from it at
    // the end of the test, before it goes out of scope.
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap square;
    square.SetSize(16, 16);
    square.Canvas()->Brush()->SetColor(clLime);
    square.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images.Add(&square, nullptr);
    grid->SetGridImages(&images);
    // The custom template draws image 0, the lime square, before its text.
    grid->FloatingFooter()->SetFooterStyle(fsCustomPreview);
    grid->FloatingFooter()->SetCustomTemplate("<IMG SRC=\"IDX:0\"> total");
    grid->FloatingFooter()->SetVisible(true);
    form->Show();
    ProcessMessages();
    TFooterPanel* panel = grid->FooterPanel();
    panel->Repaint();
    ProcessMessages();
    // ColoursIn gives the colours seen on the panel's window; lime must be among them.
    EXPECT_TRUE(ColoursIn(panel->Handle(), Rect(0, 0, panel->Width(), panel->Height())).count(ColorToRGB(clLime)));
    grid->SetGridImages(nullptr);
}

TEST_F(PaintTest, FooterHintsNameTheColumnUnderTheMouse) {
    grid->FloatingFooter()->SetVisible(true);
    form->Show();
    ProcessMessages();
    std::vector<std::pair<int, int>> asked;
    grid->SetOnGridHint([&](TObject*, int row, int col, AnsiString& hint) {
        asked.emplace_back(col, row);
        hint = "total";
    });
    TFooterPanel* panel = grid->FooterPanel();
    THintInfo info;
    // The point lies five pixels past column 0's width, so it is over column 1.
    info.CursorPos = {grid->ColWidths(0) + 5, 3};
    // With the footer's ShowHint off, the hint message returns nonzero and no column counts as
    // hovered.
    EXPECT_NE(panel->Perform(CM_HINTSHOW, 0, LPARAM(&info)), 0) << "no hint without the footer's ShowHint";
    EXPECT_EQ(panel->HoveredColumn(), -1);
    grid->FloatingFooter()->SetShowHint(true);
    EXPECT_EQ(panel->Perform(CM_HINTSHOW, 0, LPARAM(&info)), 0);
    EXPECT_EQ(info.HintStr, "total");
    EXPECT_EQ(panel->HoveredColumn(), 1);
    // By now the event has been asked twice. Its second question names column 1 and the grid's
    // last row.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], std::make_pair(1, grid->RowCount() - 1));
    // A point past the last column asks the event nothing more and resets the hovered column to
    // -1.
    info.CursorPos = {5000, 3};
    info.HintStr.clear();
    panel->Perform(CM_HINTSHOW, 0, LPARAM(&info));
    EXPECT_EQ(asked.size(), 2u) << "past the last column";
    EXPECT_EQ(panel->HoveredColumn(), -1);
}

TEST_F(PaintTest, APushButtonRecordsWhereItWasDrawn) {
    grid->SetColWidths(1, 120);
    grid->SetRowHeights(1, 30);
    TCellGraphic* button = grid->CreateCellGraphic(1, 1);
    button->SetCellType(ctButton);
    // MAKELONG packs a width of 40 in the low word and a height of 20 in the high word, as the
    // checks below confirm.
    button->SetCellIndex(MAKELONG(40, 20));
    button->SetCellHAlign(haCenter);
    button->SetCellVAlign(vaCenter);
    button->SetCellText("按钮");
    form->Show();
    ProcessMessages();
    const TRect cell = grid->CellRect(1, 1);
    // The rectangle is recorded at paint time, which is why the form is shown and messages
    // processed first.
    const TRect hit = grid->GetCellGraphicRect(1, 1);
    // The recorded rectangle has the packed size and is centred in its cell within two pixels.
    EXPECT_EQ(hit.right - hit.left, 40);
    EXPECT_EQ(hit.bottom - hit.top, 20);
    EXPECT_NEAR((hit.left + hit.right) / 2, (cell.left + cell.right) / 2, 2);
    EXPECT_NEAR((hit.top + hit.bottom) / 2, (cell.top + cell.bottom) / 2, 2);
}

TEST_F(PaintTest, ATiledBackgroundShowsInCellsAndPastTheLastRow) {
    grid->SetRowCount(3);
    grid->SetColCount(3);
    TBitmap* picture = grid->BackGround()->Bitmap();
    // An 8 by 8 red tile, so any tiled area reads pure red.
    picture->SetSize(8, 8);
    picture->Canvas()->Brush()->SetColor(clRed);
    picture->Canvas()->FillRect(Rect(0, 0, 8, 8));
    grid->BackGround()->SetDisplay(bdTile);
    grid->BackGround()->SetCells(bcNormal);
    // An empty selection keeps the selection colour off the sampled cell.
    grid->SetSelection(TGridRect{-1, -1, -1, -1});
    form->Show();
    ProcessMessages();
    // The border is half the difference between outer and client width. It turns CellRect's client
    // coordinates into the window coordinates ShownPixel reads, assuming equal borders on each
    // side.
    const int border = (grid->Width() - grid->ClientWidth()) / 2;
    const TRect cell = grid->CellRect(2, 2), fixed = grid->CellRect(0, 2);
    // The pixel is four in from the corner of cell 2,2, clear of the grid lines.
    EXPECT_EQ(ShownPixel(grid->Handle(), border + cell.right - 4, border + cell.bottom - 4), RGB(255, 0, 0));
    EXPECT_NE(ShownPixel(grid->Handle(), border + fixed.right - 4, border + fixed.bottom - 4), RGB(255, 0, 0))
        << "fixed cells keep their look with bcNormal";
    // Row 2 is the last, so 20 pixels below it lies empty grid area, which the tile must also
    // cover.
    EXPECT_EQ(ShownPixel(grid->Handle(), border + cell.left + 4, border + cell.bottom + 20), RGB(255, 0, 0));
}

namespace {

// A grid whose second column offers a filter in its header.
class FilteredGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    // Only column 2 reports a filter button.
    bool HasFilterButton(int col) override { return col == 2; }
};

}  // namespace

TEST_F(PaintTest, HeaderFilterDropDownButtonAndRowIndicator) {
    auto* filtered = new FilteredGrid(form);
    bitmap.SetSize(80, 24);
    // The colour the test expects the filter glyph to be drawn in.
    const TColor filterInk = TColor(RGB(64, 64, 64));
    // Each draw clears to silver first, so ink left by an earlier draw cannot count.
    auto draw = [&](TBavStringGrid* g, int col, int row) {
        bitmap.Canvas()->Brush()->SetColor(clSilver);
        bitmap.Canvas()->FillRect(Rect(0, 0, 80, 24));
        g->DrawGridCell(bitmap.Canvas(), col, row, Rect(0, 0, 80, 24), TGridDrawState());
    };
    draw(filtered, 2, 0);
    EXPECT_TRUE(RowsHold(0, 24, filterInk));
    draw(filtered, 1, 0);
    EXPECT_FALSE(RowsHold(0, 24, filterInk));
    delete filtered;

    // With the drop-down always visible, the arrow shows without an open editor, and only for
    // column 3, as the event reports.
    grid->ControlLook()->SetDropDownAlwaysVisible(true);
    grid->SetOnHasComboBox([](TObject*, int col, int, bool& has) { has = col == 3; });
    draw(grid, 3, 2);
    EXPECT_TRUE(RowsHold(0, 24, clBlack)) << "the drop-down arrow";
    draw(grid, 2, 2);
    EXPECT_FALSE(RowsHold(0, 24, clBlack));

    TBitmap indicator;
    indicator.SetSize(8, 8);
    indicator.Canvas()->Brush()->SetColor(clWhite);
    indicator.Canvas()->FillRect(Rect(0, 0, 8, 8));
    indicator.Canvas()->Brush()->SetColor(clBlue);
    // The indicator is white with a blue centre, so blue marks where it was drawn.
    indicator.Canvas()->FillRect(Rect(2, 2, 6, 6));
    grid->SetRowIndicator(&indicator);
    // Row 2 is current, so only that row's fixed cell shows the indicator; row 3 must not.
    grid->SetRow(2);
    draw(grid, 0, 2);
    EXPECT_TRUE(RowsHold(0, 24, clBlue));
    draw(grid, 0, 3);
    EXPECT_FALSE(RowsHold(0, 24, clBlue));
}

TEST_F(PaintTest, LooksScreenshot) {
    form->SetBounds(0, 0, 640, 330);
    // The fixture's grid is hidden so only the six new grids show.
    grid->SetVisible(false);
    const TGridLook looks[] = {glStandard, glSoft, glClassic, glQuarn, glXP, glListView};
    for (int i = 0; i < 6; ++i) {
        auto* g = new TBavStringGrid(form);
        g->SetParent(form);
        // Three grids to a row, 208 pixels apart, with rows 150 apart. For example, grid 4 sits at
        // 216, 158.
        g->SetBounds(8 + (i % 3) * 208, 8 + (i / 3) * 150, 200, 140);
        g->SetColCount(3);
        g->SetRowCount(5);
        g->SetDefaultColWidth(64);
        g->SetLook(looks[i]);
        // Odd grids take style 4 and even grids style 0.
        g->SetComponentStyle(i % 2 ? 4 : 0);
        g->SetCells(1, 0, "外观");
        g->SetCells(2, 0, IntToStr(i));
        for (int row = 1; row < 5; ++row) g->SetCells(1, row, "行 " + IntToStr(row));
        g->SetSelection(TGridRect{1, 2, 2, 2});
    }
    form->Show();
    ProcessMessages();
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "stringgrid_looks.png"));
}

// The looks that frame the window draw the frame blue grey in a grid made
// while visual styles are on, grey otherwise.
TEST_F(PaintTest, TheLookBorderIsBlueGreyUnderVisualStyles) {
    for (const bool styled : {false, true}) {
        // Visual styles are on only while the grid is made and turned off right after. The frame
        // colour checked below therefore depends on the state at creation.
        SetThemeActive(styled);
        auto* framed = new TBavStringGrid(form);
        SetThemeActive(FALSE);
        framed->SetParent(form);
        framed->SetBounds(0, 0, 200, 120);
        framed->SetBorderStyle(bsSingle);
        framed->SetLook(glXP);
        form->Show();
        ProcessMessages();
        const COLORREF frame = styled ? RGB(127, 157, 185) : ColorToRGB(clGray);
        // Pixel 1,40 lies on the left frame and 100,1 on the top frame.
        EXPECT_EQ(ShownPixel(framed->Handle(), 1, 40), frame) << styled;
        EXPECT_EQ(ShownPixel(framed->Handle(), 100, 1), frame) << styled;
        // Each grid is deleted so the next pass's grid is not covered by it.
        delete framed;
    }
}

TEST_F(PaintTest, BitmapCellsDrawTheirPictureBesideTheText) {
    auto* picture = new TBitmap;
    // The picture is fuchsia with a green 4 by 4 centre.
    picture->SetSize(10, 10);
    picture->Canvas()->Brush()->SetColor(clFuchsia);
    picture->Canvas()->FillRect(Rect(0, 0, 10, 10));
    picture->Canvas()->Brush()->SetColor(clGreen);
    picture->Canvas()->FillRect(Rect(3, 3, 7, 7));
    TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
    graphic->SetCellType(ctBitmap);
    // The picture goes to the graphic and is not freed here.
    graphic->SetCellContent(picture);
    graphic->SetCellCreated(true);
    graphic->SetCellHAlign(haBeforeText);
    grid->SetCells(1, 1, "pic");
    DrawCell(1, 1, 100, 24);
    EXPECT_TRUE(RowsHold(0, 24, clGreen));
    EXPECT_TRUE(RowsHold(0, 24, clFuchsia));
    // Made transparent, the corner colour fuchsia is dropped, and only the green centre stays.
    graphic->SetCellTransparent(true);
    DrawCell(1, 1, 100, 24);
    EXPECT_TRUE(RowsHold(0, 24, clGreen));
    EXPECT_FALSE(RowsHold(0, 24, clFuchsia)) << "its corner colour is the cell's background";
}

TEST_F(PaintTest, ImageListCellsDrawFromTheGridImages) {
    // The form owns the list. Deleting it at the end checks that the grid lets go of it.
    auto* images = new TImageList(form);
    images->SetWidth(8);
    images->SetHeight(8);
    for (const TColor color : {clRed, clBlue}) {
        TBitmap image;
        image.SetSize(8, 8);
        image.Canvas()->Brush()->SetColor(color);
        image.Canvas()->FillRect(Rect(0, 0, 8, 8));
        images->Add(&image, nullptr);
    }
    grid->SetGridImages(images);
    TCellGraphic* single = grid->CreateCellGraphic(1, 1);
    single->SetCellType(ctImageList);
    // Index 1 is the blue image, the second one added.
    single->SetCellIndex(1);
    DrawCell(1, 1, 60, 24);
    EXPECT_TRUE(RowsHold(0, 24, clBlue));
    EXPECT_FALSE(RowsHold(0, 24, clRed));

    TCellGraphic* data = grid->CreateCellGraphic(2, 1);
    data->SetCellType(ctDataImage);
    // The text "1" picks image 1; the text "x" below must draw nothing and throw nothing.
    grid->SetCells(2, 1, "1");
    DrawCell(2, 1, 60, 24);
    EXPECT_TRUE(RowsHold(0, 24, clBlue)) << "the cell's number picks the image";
    grid->SetCells(2, 1, "x");
    EXPECT_NO_THROW(DrawCell(2, 1, 60, 24));
    EXPECT_FALSE(RowsHold(0, 24, clBlue)) << "a text that is no number shows none";

    TCellGraphic* strip = grid->CreateCellGraphic(3, 1);
    strip->SetCellType(ctImages);
    auto* indexes = new TIntList(3, 1);
    indexes->Add(0);
    indexes->Add(1);
    // The strip shows image 0 then image 1, red then blue.
    strip->SetCellContent(indexes);
    strip->SetCellBoolean(true);
    bool drawText = true;
    TCellVAlign vAlign;
    TCellHAlign hAlign;
    int height = 0, width = 0;
    // Two 8-pixel images side by side make a graphic 16 wide and 8 high.
    grid->GetCellGraphicInfo(3, 1, vAlign, hAlign, drawText, height, width);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    DrawCell(3, 1, 60, 24);
    EXPECT_TRUE(RowsHold(0, 24, clRed));
    EXPECT_TRUE(RowsHold(0, 24, clBlue));

    delete images;
    // Deleting the list clears the grid's reference, and the image list cell then draws no blue.
    EXPECT_EQ(grid->GridImages(), nullptr);
    DrawCell(1, 1, 60, 24);
    EXPECT_FALSE(RowsHold(0, 24, clBlue));
}

TEST_F(PaintTest, RichAndWideTextsAreMeasuredAsTheyAreDrawn) {
    // The measurements below are taken only after the form is shown and messages are processed.
    form->Show();
    ProcessMessages();
    grid->SetWordWrap(false);
    grid->SetCells(1, 1, "{\\rtf1 short}");
    grid->SetCells(1, 2, "{\\rtf1 a much longer rich text line}");
    const TSize shortRich = grid->GetCellTextExtent(1, 1, false), longRich = grid->GetCellTextExtent(1, 2, false);
    // The extents include the margins, so the text must add something beyond twice each margin.
    EXPECT_GT(shortRich.cx, 2 * grid->CellMarginX());
    EXPECT_GT(longRich.cx, shortRich.cx);
    EXPECT_GT(shortRich.cy, 2 * grid->CellMarginY());

    grid->SetCells(2, 1, WideToCellText(u"宽字符"));
    grid->SetCells(2, 2, "宽字符");
    // A wide cell stored through WideToCellText must measure the same as the narrow cell with the
    // same characters.
    EXPECT_EQ(grid->GetCellTextExtent(2, 1, false).cx, grid->GetCellTextExtent(2, 2, false).cx);
}

namespace {

// A grid whose row 1 is a node one level deep (the nodes themselves come
// with grouping).
class NodeGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    // Row 1 is indented 16 pixels, one node level; all other rows are not indented.
    int GetNodeIndent(int row) override { return row == 1 ? 16 : 0; }
};

}  // namespace

TEST_F(PaintTest, NodeGlyphsShowTheirStateInEachNodeType) {
    auto* nodes = new NodeGrid(form);
    TCellGraphic* node = nodes->CreateCellGraphic(1, 1);
    node->SetCellType(ctNode);
    bitmap.SetSize(60, 24);
    // The lambda clears to white, draws cell 1,1 and counts the pixels of one colour.
    auto inkOf = [&](TColor color) {
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(Rect(0, 0, 60, 24));
        nodes->DrawGridCell(bitmap.Canvas(), 1, 1, Rect(0, 0, 60, 24), TGridDrawState());
        int count = 0;
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 24; ++y) count += ColorToRGB(bitmap.Canvas()->Pixels(x, y)) == ColorToRGB(color);
        return count;
    };
    nodes->CellNode()->SetNodeType(cnXP);
    // CellBoolean true is the contracted state, the plus. Over 20 pixels of the XP frame colour
    // must show.
    node->SetCellBoolean(true);
    EXPECT_GT(inkOf(TColor(RGB(120, 152, 181))), 20) << "the XP glyph's frame";
    const int contractedXP = inkOf(clBlack);
    node->SetCellBoolean(false);
    // Expanded, the glyph loses the plus's vertical stroke, so fewer black pixels remain.
    EXPECT_LT(inkOf(clBlack), contractedXP) << "expanded: a minus without the plus's stroke";

    nodes->CellNode()->SetNodeType(cnFlat);
    // In the flat type the glyph takes the node colour, so red counts its ink.
    nodes->CellNode()->SetNodeColor(clRed);
    EXPECT_GT(inkOf(clRed), 20);
    node->SetCellBoolean(true);
    const int plus = inkOf(clRed);
    node->SetCellBoolean(false);
    EXPECT_LT(inkOf(clRed), plus);
    delete nodes;
}

// Rich text keeps its own colours unless a selected cell recolours it to the
// selection text colour, which SelectionRTFKeep prevents.
TEST_F(PaintTest, RichTextCellsPaintTheirColours) {
    // The window handle is made before any rich text cell is drawn.
    grid->HandleNeeded();
    grid->SetSelectionTextColor(clBlue);
    // The colour table's red 200, green 0, blue 0 is TColor(200), since a TColor holds red in its
    // low byte.
    grid->SetCells(1, 1, "{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}{\\b bold} {\\cf1 red}}");
    TGridDrawState selected;
    selected.Include(gdSelected);
    struct Case {
        TGridDrawState state;
        bool keep;
        bool red, blue;
    } cases[] = {{TGridDrawState(), false, true, false}, {selected, false, false, true}, {selected, true, true, false}};
    for (const Case& c : cases) {
        grid->SetSelectionRTFKeep(c.keep);
        bitmap.SetSize(120, 24);
        grid->DrawGridCell(bitmap.Canvas(), 1, 1, Rect(0, 0, 120, 24), c.state);
        EXPECT_EQ(RowsHold(0, 24, TColor(200)), c.red) << c.keep;
        EXPECT_EQ(RowsHold(0, 24, clBlue), c.blue) << c.keep;
    }
}
