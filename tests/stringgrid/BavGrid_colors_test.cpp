// Cell and row colours.
#include "grid_fixture.h"

namespace {

using ColorsTest = StringGridTest;

TEST_F(ColorsTest, CellColoursGoIntoTheCellsProperties) {
    EXPECT_EQ(grid->GetCellBrushColor(2, 2), clNone);
    EXPECT_FALSE(grid->GetCellReadOnly(2, 2));
    EXPECT_FALSE(grid->HasCellProperties(2, 2)) << "asking creates nothing";
    // Setting any of these colours gives cell (2,2) its properties, so the GetCellProperties calls
    // below have an object to read.
    grid->SetCellBrushColor(2, 2, clRed);
    grid->SetCellBrushColorTo(2, 2, clBlue);
    grid->SetCellFontColor(2, 2, clGreen);
    EXPECT_EQ(grid->GetCellBrushColor(2, 2), clRed);
    EXPECT_EQ(grid->GetCellProperties(2, 2)->BrushColorTo(), clBlue);
    EXPECT_EQ(grid->GetCellProperties(2, 2)->FontColor(), clGreen);
}

TEST_F(ColorsTest, RowColoursSpanTheNonFixedCellsAndNoneFreesThemExceptGraphics) {
    grid->SetColCount(4);
    grid->SetRowColor(2, clRed);
    grid->SetRowFontColor(2, clYellow);
    // Column 0 is fixed, so the row colour gives it no properties; columns 1 to 3 each read red.
    EXPECT_FALSE(grid->HasCellProperties(0, 2));
    for (int col = 1; col < 4; ++col) EXPECT_EQ(grid->GetCellBrushColor(col, 2), clRed) << col;
    // The graphic gives cell (3,2) something besides colours, so clearing the row's colours must
    // keep its properties.
    grid->CreateCellGraphic(3, 2)->SetCellType(ctSummary);
    grid->SetRowColor(2, clNone);
    grid->SetRowColorTo(2, clNone);
    grid->SetRowFontColor(2, clNone);
    // With all three row colours back to clNone, cell (1,2) holds nothing and loses its
    // properties; cell (3,2) keeps its summary type and has only its colours reset.
    EXPECT_FALSE(grid->HasCellProperties(1, 2));
    ASSERT_TRUE(grid->HasCellProperties(3, 2));
    EXPECT_EQ(grid->GetCellType(3, 2), ctSummary);
    EXPECT_EQ(grid->GetCellBrushColor(3, 2), clNone);
    EXPECT_EQ(grid->GetCellProperties(3, 2)->FontColor(), clNone);
}

}  // namespace
