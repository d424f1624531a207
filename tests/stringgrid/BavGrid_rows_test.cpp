// Inserting, removing and clearing rows and columns with their side data,
// and the vertical merges of one column.
#include <malloc.h>

#include <vector>

#include "grid_fixture.h"
#include "stringgrid/BavGridGraphic.h"

namespace {

// Each test builds its grid through Fill, which can be called again to start a case over; changes
// collects every reported change rectangle in the order they arrive.
class RowsTest : public StringGridTest {
protected:
    // A grid of `rows` rows (one fixed), each cell "cR" for column c, row R.
    void Fill(int rows, int cols = 3) {
        // The counts are set before any text is written, so every cell exists. A text such as "02"
        // (column 0, row 2) shows after a shift which row a cell came from: inserting one row at 2
        // leaves "02" in row 3.
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) grid->SetCells(c, r, std::to_string(c) + std::to_string(r));
    }
    // Tests that check changes call this just before the operation, so the changes made while
    // filling are not recorded.
    void RecordChanges() {
        grid->SetOnCellsChanged([this](TObject*, TRect r) { changes.push_back(r); });
    }
    std::vector<TRect> changes;
};

// Adds an entry with the given real row index to the hidden row store, so a test can read back how
// a removal shifts that index.
void Hide(TBavStringGrid* grid, int realRow) {
    static_cast<TGridItem*>(grid->HiddenRowStore()->Add())->SetIdx(realRow);
}

// Reads the index of the i-th store entry; i must lie within the store.
int HiddenIdx(TBavStringGrid* grid, int i) { return static_cast<TGridItem*>(grid->HiddenRowStore()->Items(i))->Idx(); }

// Inserting one row at 2 in five rows moves rows 2–4 to 3–5: their texts, row 3's height of 40 and
// the properties of cell (1,2) go one row down. The new row 2 is empty at the default height, and
// exactly one change rectangle is reported.
TEST_F(RowsTest, InsertRowsMovesTextsHeightsAndPropertiesDown) {
    Fill(5);
    grid->SetRowHeights(3, 40);
    grid->GetCellProperties(1, 2)->SetBrushColor(clRed);
    RecordChanges();
    grid->InsertRows(2, 1);
    ASSERT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->Cells(0, 3), "02");
    EXPECT_EQ(grid->Cells(2, 5), "24");
    EXPECT_EQ(grid->Cells(0, 2), "");
    EXPECT_EQ(grid->RowHeights(4), 40);
    EXPECT_EQ(grid->RowHeights(2), grid->DefaultRowHeight());
    EXPECT_TRUE(grid->HasCellProperties(1, 3));
    EXPECT_FALSE(grid->HasCellProperties(1, 2));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], TRect(0, 2, 2, 3));
    grid->InsertRows(6, 2);  // at RowCount: appended
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(grid->Cells(2, 5), "24");
}

// Two rows inserted at 2 move row 3's modified flag and its cell control to row 5, and nothing
// stays at row 3.
TEST_F(RowsTest, InsertRowsKeepsModifiedFlagsAndCellControlsWithTheirRows) {
    Fill(5);
    grid->ShowModified()->SetEnabled(true);
    grid->SetRowModified(3, true);
    TControl control(nullptr);
    grid->CellControls()->Add(1, 3, &control);
    grid->InsertRows(2, 2);
    EXPECT_FALSE(grid->IsRowModified(3));
    EXPECT_TRUE(grid->IsRowModified(5));
    EXPECT_EQ(grid->CellControls()->GetItem(0)->Row(), 5);
}

TEST_F(RowsTest, RemoveRowsKeepsTheCurrentRowWhereItCan) {
    struct Case {
        int rows, footers, current, removeAt, removeCount, expectRow;
        bool hidden;
    };
    // Second case: removing rows 4–5 of six leaves four, so current row 5 falls back to row 3.
    // Third: three rows with one footer lose their only data row, leaving the header and footer,
    // so the selection's top can only be the footer row or beyond.
    const Case cases[] = {
        {6, 0, 2, 2, 1, 2, false},  // rows remain below: same index
        {6, 0, 5, 4, 2, 3, false},  // the run ended the grid: the last data row
        {3, 1, 1, 1, 1, 0, true},   // no data row left: no selection
    };
    for (const Case& c : cases) {
        Fill(c.rows);
        grid->SetFixedFooters(c.footers);
        grid->SetRow(c.current);
        grid->RemoveRows(c.removeAt, c.removeCount);
        EXPECT_EQ(grid->RowCount(), c.rows - c.removeCount) << c.current;
        if (c.hidden)
            EXPECT_GE(grid->Selection().Top, grid->RowCount() - c.footers) << "no data row selected";
        else
            EXPECT_EQ(grid->Row(), c.expectRow) << c.current;
        // Each case undoes its footer and selection state before the next Fill.
        grid->RestoreSelection();
        grid->SetFixedFooters(0);
    }
}

// Removing rows 2–4 of eight brings old row 5 ("05") to row 2. Old row 6's blue brush, height 33
// and modified flag move to row 3, and row 7's mark moves to row 4. The first change rectangle
// covers rows 2 to 5.
TEST_F(RowsTest, RemoveRowsFreesPropertiesAndMovesSideData) {
    Fill(8);
    grid->ShowModified()->SetEnabled(true);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->GetCellProperties(1, 2)->SetBrushColor(clRed);
    grid->GetCellProperties(1, 6)->SetBrushColor(clBlue);
    grid->SetRowHeights(6, 33);
    grid->SetRowModified(6, true);
    grid->SetRowSelect(7, true);
    RecordChanges();
    grid->RemoveRows(2, 3);
    ASSERT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Cells(0, 2), "05");
    EXPECT_EQ(grid->GetCellProperties(1, 3)->BrushColor(), clBlue);
    EXPECT_EQ(grid->RowHeights(3), 33);
    EXPECT_TRUE(grid->IsRowModified(3));
    EXPECT_TRUE(grid->GetRowSelect(4));
    EXPECT_FALSE(grid->GetRowSelect(2));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), TRect(0, 2, 2, 5));
}

// Hidden row 8 shifts by the run's length of 3, to 5. Fill leaves the store alone, so it is
// cleared before the second check.
TEST_F(RowsTest, HiddenRowsAfterARemovedRunMoveUpByItsLength) {
    Fill(10);
    Hide(grid, 8);
    grid->RemoveRows(2, 3);
    EXPECT_EQ(HiddenIdx(grid, 0), 5);
    Fill(10);
    grid->HiddenRowStore()->Clear();
    Hide(grid, 8);
    grid->RemoveRowsText(2, 3);
    EXPECT_EQ(HiddenIdx(grid, 0), 5) << "the same shift for the text-only removal";
}

// The object of the last row moves up to row 4. When row 5 is grown back it holds neither that
// object nor a text.
TEST_F(RowsTest, ATextRemovalLeavesNoCopyOfTheLastRowsBehind) {
    Fill(6);
    grid->SetCellBrushColor(1, 5, clRed);
    TObject* last = grid->Objects(1, 5);
    grid->RemoveRowsText(2, 1);
    EXPECT_EQ(grid->Objects(1, 4), last);
    grid->SetRowCount(6);
    EXPECT_EQ(grid->Objects(1, 5), nullptr) << "a row that comes back is empty";
    EXPECT_EQ(grid->Cells(1, 5), "");
}

// A start at or past RowCount (5, 9) and a count of 0 remove nothing. A count of 100 from row 3 is
// cut to rows 3–4, leaving 3 rows. Both removal calls are held to the same table.
TEST_F(RowsTest, RemovalsOutsideTheRowsDoNothingAndCountsAreClamped) {
    struct Case {
        int at, count, expectRows;
    };
    for (const Case& c : {Case{5, 1, 5}, Case{9, 2, 5}, Case{3, 100, 3}, Case{2, 0, 5}}) {
        Fill(5);
        grid->RemoveRows(c.at, c.count);
        EXPECT_EQ(grid->RowCount(), c.expectRows) << "RemoveRows " << c.at << "," << c.count;
        Fill(5);
        grid->DeleteRowsCore(c.at, c.count, true);
        EXPECT_EQ(grid->RowCount(), c.expectRows) << "DeleteRowsCore " << c.at << "," << c.count;
    }
}

// Heights 20–25 lose those of rows 2 and 3 and close up to 20, 21, 24, 25; the properties set on
// row 2 go with that row.
TEST_F(RowsTest, DeleteRowsRawKeepsTheRemainingHeights) {
    Fill(6);
    for (int r = 0; r < 6; ++r) grid->SetRowHeights(r, 20 + r);
    grid->GetCellProperties(0, 2)->SetBrushColor(clRed);
    grid->DeleteRowsRaw(2, 2);
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(0, 2), "04");
    const int expected[] = {20, 21, 24, 25};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(grid->RowHeights(r), expected[r]) << r;
    EXPECT_FALSE(grid->HasCellProperties(0, 2));
}

// Only cells that hold an object have one to free: the blank cells of a
// wide grid are passed over and get no storage on the way out.
TEST_F(RowsTest, RemovingBlankRowsGivesTheirCellsNoStorage) {
    // 100 columns by 5002 rows; removing 5000 rows passes over 500,000 blank cells. Growth in
    // allocated heap bytes must stay under 4 << 20, that is 4 MiB.
    grid->SetColCount(100);
    grid->SetRowCount(5002);
    const long long before = static_cast<long long>(mallinfo2().uordblks);
    grid->RemoveRows(1, 5000);
    // Storage for the half million cells would take some 25 MB.
    EXPECT_LT(static_cast<long long>(mallinfo2().uordblks) - before, 4 << 20);
    EXPECT_EQ(grid->RowCount(), 2);
}

// The marked rows 2 and 4 go, so rows 3 and 5 close up to 2 and 3.
TEST_F(RowsTest, RemoveSelectedRowsDeletesTheDisjunctRows) {
    Fill(6);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->SetRowSelect(2, true);
    grid->SetRowSelect(4, true);
    grid->RemoveSelectedRows();
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(0, 2), "03");
    EXPECT_EQ(grid->Cells(0, 3), "05");
}

// The rectangle spans columns 1–2 and rows 1–3. Texts, properties, the check box and the merge
// inside it are cleared; column 0 keeps its texts until Clear, which also empties the fixed cells.
TEST_F(RowsTest, ClearRectFreesPropertiesNotOnlyTexts) {
    Fill(5);
    grid->GetCellProperties(1, 1)->SetBrushColor(clRed);
    grid->CreateCellGraphic(2, 2)->SetCellType(ctCheckBox);
    grid->MergeCells(1, 3, 2, 1);
    grid->ClearRect(1, 1, 2, 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(grid->Cells(c, r), "") << c << "," << r;
            EXPECT_FALSE(grid->HasCellProperties(c, r)) << c << "," << r;
        }
    EXPECT_FALSE(grid->IsMergedCell(1, 3));
    EXPECT_EQ(grid->Cells(0, 1), "01");
    grid->Clear();
    EXPECT_EQ(grid->Cells(0, 0), "") << "fixed cells are cleared too";
}

// Removing column 1 brings column 2 and its width of 90 to index 1. Inserting two at 1 then pushes
// it to index 3, and the new columns take the default width.
TEST_F(RowsTest, ColumnsInsertAndRemoveWithTheirWidths) {
    Fill(3, 4);
    grid->SetColWidths(2, 90);
    grid->RemoveCols(1, 1);
    ASSERT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->Cells(1, 1), "21");
    EXPECT_EQ(grid->ColWidths(1), 90);
    EXPECT_EQ(grid->Cells(2, 2), "32");
    grid->InsertCols(1, 2);
    ASSERT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->Cells(3, 1), "21");
    EXPECT_EQ(grid->ColWidths(3), 90);
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(grid->ColWidths(1), grid->DefaultColWidth());
}

// The span's Y counts the rows merged below the base: rows 1–2 ("a") give 1 and rows 3–5 ("b")
// give 2, so row 5 is covered. Fill leaves column 1's texts all different.
TEST_F(RowsTest, MergeColumnCellsMakesBlocksOfEqualTextsAndSplitUndoesThem) {
    Fill(6, 2);
    const char* texts[] = {"a", "a", "b", "b", "b"};
    for (int r = 1; r <= 5; ++r) grid->SetCells(0, r, texts[r - 1]);
    grid->MergeColumnCells(0, true);
    EXPECT_EQ(grid->GetCellSpan(0, 1).Y, 1);
    EXPECT_EQ(grid->GetCellSpan(0, 3).Y, 2);
    EXPECT_TRUE(grid->IsCoveredCell(0, 5));
    grid->MergeColumnCells(1, false);  // texts differ in column 1: nothing merges
    EXPECT_FALSE(grid->IsMergedCell(1, 1));
    grid->SplitColumnCells(0);
    for (int r = 1; r <= 5; ++r) EXPECT_FALSE(grid->IsMergedCell(0, r)) << r;
}

// Equal texts merge around an area the application made over a row's cells
// of several columns: the area stays whole and ends the run it stands in.
TEST_F(RowsTest, MergedColumnsKeepAnAreaAcrossColumnsWhole) {
    // With all of column 1 "a", the area at row 3 splits the run into rows 1–2 and 4–5, each with
    // a Y span of 1. The area keeps its X span of 1 and gains no rows, and its covered cell shows
    // the base's text.
    Fill(6, 3);
    for (int r = 1; r <= 5; ++r) grid->SetCells(1, r, "a");
    grid->MergeCells(1, 3, 2, 1);
    grid->MergedColumns()->Add(1);
    EXPECT_TRUE(grid->IsBaseCell(1, 3) && grid->IsCoveredCell(2, 3));
    EXPECT_EQ(grid->GetCellSpan(1, 3).X, 1);
    EXPECT_EQ(grid->GetCellSpan(1, 3).Y, 0);
    EXPECT_EQ(grid->GetCellSpan(1, 1).Y, 1);
    EXPECT_EQ(grid->GetCellSpan(1, 4).Y, 1);
    EXPECT_EQ(grid->GetDisplayText(2, 3), "a");
}

}  // namespace
