// Column calculations and the footer row they fill.
#include "grid_fixture.h"
#include "stringgrid/BavFooter.h"

namespace {

class CalcTest : public StringGridTest {
protected:
    // Column 1 holds `values` from row 1 on, below one fixed row.
    void Column(std::initializer_list<const char*> values, int extraRows = 0) {
        grid->SetColCount(4);
        // Rows are the values plus one fixed row plus extraRows; with four values and extraRows 1
        // that is 6 rows, and the last one, row 5, is the footer row the footer tests fill.
        grid->SetRowCount(int(values.size()) + 1 + extraRows);
        int row = 1;
        // Values go to column 1 from row 1 down; any extra rows below them stay empty.
        for (const char* value : values) grid->SetCells(1, row++, value);
    }
};

TEST_F(CalcTest, SumAndAveragePassOverCellsWithoutNumbers) {
    Column({"1", "a", "2"});
    // The "a" in row 2 adds nothing to the sum, 1 + 2 = 3, but the average still divides by all
    // three rows: 3 / 3 = 1.
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 3), 3.0);
    EXPECT_DOUBLE_EQ(grid->ColumnAvg(1, 1, 3), 1.0);
    // A range whose first row is below its last gives 0.
    EXPECT_DOUBLE_EQ(grid->ColumnAvg(1, 3, 1), 0.0);
}

// Remarks with rare characters and emoji are no numbers: the digit bytes
// inside their four-byte characters add nothing.
TEST_F(CalcTest, FourByteCharactersAreNoNumbers) {
    Column({"10", "\xC1\xF5\xFE\x9F", "\xBA\xC3\xC6\xC0\x94\x39\xFC\x36", "\x95\x32\x82\x36", "20"});
    // Only 10 and 20 count, so the three byte strings in rows 2 to 4 add nothing.
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 5), 30.0);
    EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 5), 10.0);
    EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, 5), 20.0);
    EXPECT_DOUBLE_EQ(grid->GetCellFloat(1, 3), 0.0);
}

TEST_F(CalcTest, MinimumAndMaximumRaiseOnlyOnTheirFirstRow) {
    Column({"1", "1.2.3", "0.5", "7"});
    // "1.2.3" is not the first row of the range here, so it is passed over.
    EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 4), 0.5);
    EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, 4), 7.0);
    // Starting the range at "1.2.3" raises, though later rows hold numbers.
    EXPECT_THROW(grid->ColumnMin(1, 2, 4), EBavGridError);
    EXPECT_THROW(grid->ColumnMax(1, 2, 4), EBavGridError);
}

TEST_F(CalcTest, MinimumAndMaximumPassOverCellsWithoutNumbers) {
    // A word such as "x" on the range's first row raises nothing, unlike "1.2.3".
    Column({"x", "3", "", "-2", "word", "5"});
    EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 6), -2.0);
    EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, 6), 5.0);
    // Column shrinks the grid to 4 rows and overwrites rows 1 to 3 of the earlier values.
    Column({"1", "x", "2"});
    EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 3), 1.0);
}

TEST_F(CalcTest, HiddenRowsCountOnlyWhenTheRangeReachesPastTheRowsInView) {
    Column({"1", "2", "3", "4"});
    // Hiding real row 2, which holds "2", leaves 4 rows in view.
    grid->HideRows(2, 2);
    ASSERT_EQ(grid->RowCount(), 4);
    // Display rows 1 to 3 are real rows 1, 3 and 4: 1 + 3 + 4 = 8.
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 3), 8.0) << "display rows";
    // Row 4 is past the last row in view, so the range counts real rows 1 to 4: 1 + 2 + 3 + 4 =
    // 10.
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 4), 10.0) << "real rows";
    EXPECT_DOUBLE_EQ(grid->GetRealRowCellFloat(1, 2), 2.0);
    EXPECT_DOUBLE_EQ(grid->ColumnMax(1, 1, 4), 4.0);
}

// Counted by real row, a hidden row is a row of its own: the area over the
// rows in view around it covers their cells, not its.
TEST_F(CalcTest, AHiddenRowCountsWhateverAreaCoversTheRowsInViewAroundIt) {
    Column({"1", "2", "4", "8", "16"});
    grid->HideRows(2, 2);
    grid->MergeCells(1, 1, 1, 2);  // rows 1 and 3, shown one above the other
    ASSERT_TRUE(grid->IsCoveredCell(1, 2));
    // The 4 in real row 3 is covered by the area and drops out, while the hidden row's 2 still
    // counts.
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 5), 1.0 + 2.0 + 8.0 + 16.0);
    EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 5), 1.0);
    grid->SetCells(1, 1, "32");
    // With the area's base at 32, the minimum is the hidden row's 2, not the covered 4.
    EXPECT_DOUBLE_EQ(grid->ColumnMin(1, 1, 5), 2.0);
}

TEST_F(CalcTest, TheFooterRowIsFilledByEachCellsKind) {
    Column({"1", "4", "1.2.3", "2"}, 1);
    const int footer = grid->RowCount() - 1;
    grid->FloatingFooter()->SetVisible(true);
    struct Case {
        Byte kind;
        const char* expected;
    };
    // Kind 1 gives the sum 1 + 4 + 2 = 7, kind 2 that sum over the four rows, 1.75, kind 4 the
    // minimum 1, and kind 3 the row count 4.
    const Case cases[] = {{0, ""}, {1, "7.00"}, {2, "1.75"}, {3, "4.00"}, {4, "1.00"}, {5, "4.00"}, {6, "kept"}, {0x81, "7.00"}};
    for (const Case& c : cases) {
        // The cell is reset each pass, so a kind that writes nothing leaves "kept" and kind 0
        // shows that it clears the cell.
        grid->SetCells(1, footer, "kept");
        grid->GetCellProperties(1, footer)->SetCalcType(c.kind);
        grid->CalcFooter(1);
        EXPECT_EQ(grid->Cells(1, footer), c.expected) << int(c.kind);
    }
    grid->GetCellProperties(1, footer)->SetCalcType(7);
    grid->CalcFooter(-1);
    EXPECT_EQ(grid->Cells(1, footer), "") << "custom without the event";
    grid->FloatingFooter()->SetOnCalcFooter([](TObject*, int col, int row, AnsiString& value) {
        value = std::to_string(col) + "@" + std::to_string(row);
    });
    grid->CalcFooter(-1);
    // The handler receives column 1 and the footer row, row 5.
    EXPECT_EQ(grid->Cells(1, footer), "1@5");
    grid->SetCells(2, footer, "left alone");
    grid->CalcFooter(-1);
    // Column 2 has no cell properties, so the calculation skips its footer cell.
    EXPECT_EQ(grid->Cells(2, footer), "left alone") << "no properties";
}

TEST_F(CalcTest, TheFooterCountsHiddenRowsWhenAsked) {
    Column({"1", "2", "3"}, 1);
    const int footer = grid->RowCount() - 1;
    grid->GetCellProperties(1, footer)->SetCalcType(1);
    grid->GetCellProperties(2, footer)->SetCalcType(3);
    grid->FloatingFooter()->SetVisible(true);
    grid->HideRows(2, 2);
    grid->CalcFooter(-1);
    // Hiding a row moves the footer up one row, and the two rows in view sum to 1 + 3 = 4 and
    // count 2.
    EXPECT_EQ(grid->Cells(1, footer - 1), "4.00");
    EXPECT_EQ(grid->Cells(2, footer - 1), "2.00");
    grid->FloatingFooter()->SetCalculateHiddenRows(true);
    grid->CalcFooter(-1);
    // Counting the hidden row gives 1 + 2 + 3 = 6 and 3 rows.
    EXPECT_EQ(grid->Cells(1, footer - 1), "6.00");
    EXPECT_EQ(grid->Cells(2, footer - 1), "3.00");
    grid->FloatingFooter()->SetVisible(false);
    grid->SetCells(1, footer - 1, "");
    grid->CalcFooter(-1);
    EXPECT_EQ(grid->Cells(1, footer - 1), "") << "no calculation without the footer";
}

}  // namespace
