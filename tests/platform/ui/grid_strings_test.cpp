// TStringGrid's cell storage, without a window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/grids.h"

namespace {

// Makes the grid's protected DeleteColumn, DeleteRow, MoveColumn and MoveRow callable from the
// tests, and passes nullptr as the only argument TStringGrid gets here.
class StringGrid : public TStringGrid {
public:
    StringGrid() : TStringGrid(nullptr) {}
    using TStringGrid::DeleteColumn;
    using TStringGrid::DeleteRow;
    using TStringGrid::MoveColumn;
    using TStringGrid::MoveRow;
};

struct StringGridStorage : ::testing::Test {
    std::unique_ptr<StringGrid, void (*)(StringGrid*)> grid{new StringGrid, [](StringGrid* g) { delete g; }};
    // Objects whose addresses are stored in cells and compared; their contents are never read.
    TObject a, b;
};

TEST_F(StringGridStorage, CellsAndObjectsReadEmptyUntilWritten) {
    // Reading a cell far outside the grid's counts gives an empty text and a null object instead
    // of throwing; only a negative index throws.
    EXPECT_EQ(grid->Cells(3, 200), "");
    EXPECT_EQ(grid->Objects(3, 200), nullptr);
    // A three-byte text with a zero in the middle checks that the cell keeps the full length.
    grid->SetCells(2, 3, std::string("x\0y", 3));
    grid->SetObjects(2, 3, &a);
    EXPECT_EQ(grid->Cells(2, 3), std::string("x\0y", 3));
    EXPECT_EQ(grid->Objects(2, 3), &a);
    EXPECT_THROW(grid->SetCells(-1, 0, "z"), EInvalidGridOperation);
}

TEST_F(StringGridStorage, CellsBeyondAReducedCountComeBack) {
    grid->SetCells(4, 4, "kept");
    // Shrinking to 2x2 hides cell (4,4) without erasing it, so growing back to 5x5 shows it again.
    grid->SetRowCount(2);
    grid->SetColCount(2);
    grid->SetRowCount(5);
    grid->SetColCount(5);
    EXPECT_EQ(grid->Cells(4, 4), "kept");
}

TEST_F(StringGridStorage, MovesCarryTextsAndObjectsDeletesDropThem) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            grid->SetCells(c, r, std::to_string(c) + std::to_string(r));
    grid->SetObjects(1, 2, &a);
    // MoveColumn takes column 1 out and puts it at 3, shifting old columns 2 and 3 left: column 1
    // then holds the "2r" texts and column 3 holds "1r" with the object.
    grid->MoveColumn(1, 3);
    EXPECT_EQ(grid->Cells(3, 2), "12");
    EXPECT_EQ(grid->Objects(3, 2), &a);
    EXPECT_EQ(grid->Cells(1, 2), "22");
    grid->MoveRow(4, 0);
    EXPECT_EQ(grid->Cells(0, 0), "04");
    EXPECT_EQ(grid->Cells(0, 1), "00");
    // DeleteRow removes the moved "04" row, so the count drops from 5 to 4 and "00" returns to row
    // 0; DeleteColumn(0) then leaves the old "2r" column first, so (0,0) reads "20".
    grid->DeleteRow(0);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(0, 0), "00");
    grid->DeleteColumn(0);
    EXPECT_EQ(grid->Cells(0, 0), "20");
    grid->SetRowCount(5);
    grid->SetColCount(5);
    EXPECT_EQ(grid->Cells(0, 4), "");  // the deleted row stays deleted
    EXPECT_EQ(grid->Cells(4, 0), "");
}

TEST_F(StringGridStorage, ExchangeRowsSwapsTextsAndObjectsAndKeepsHeights) {
    grid->SetCells(1, 1, "one");
    grid->SetObjects(2, 1, &a);
    grid->SetCells(0, 3, "three");
    grid->SetRowHeights(1, 40);
    // Texts and objects swap between rows 1 and 3, while row heights stay with their positions, so
    // row 1 keeps 40.
    grid->ExchangeRows(1, 3);
    EXPECT_EQ(grid->Cells(0, 1), "three");
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(grid->Cells(1, 3), "one");
    EXPECT_EQ(grid->Objects(2, 3), &a);
    EXPECT_EQ(grid->Objects(2, 1), nullptr);
    EXPECT_EQ(grid->RowHeights(1), 40);
    grid->ExchangeRows(4, 200);  // rows never written exchange as empty rows
    EXPECT_EQ(grid->Cells(0, 200), "");
    EXPECT_THROW(grid->ExchangeRows(-1, 0), EInvalidGridOperation);
}

TEST_F(StringGridStorage, PermuteRowsMovesABlockAtOnceOrNothingOnABadOrder) {
    for (int r = 1; r <= 3; ++r)
        grid->SetCells(0, r, "r" + std::to_string(r));
    grid->SetObjects(1, 3, &a);
    grid->SetRowHeights(1, 40);
    // Each entry names the row whose content lands at the next place from row 1: row 1 gets r3 and
    // its object, row 2 gets r1, row 3 gets r2; heights stay put.
    grid->PermuteRows(1, {3, 1, 2});
    EXPECT_EQ(grid->Cells(0, 1), "r3");
    EXPECT_EQ(grid->Objects(1, 1), &a);
    EXPECT_EQ(grid->Cells(0, 2), "r1");
    EXPECT_EQ(grid->Cells(0, 3), "r2");
    EXPECT_EQ(grid->RowHeights(1), 40);
    // An order that repeats a row, or names row 4 outside the two-row block starting at 1, throws
    // before anything moves.
    EXPECT_THROW(grid->PermuteRows(1, {1, 1, 2}), EInvalidGridOperation);
    EXPECT_THROW(grid->PermuteRows(1, {1, 4}), EInvalidGridOperation);
    EXPECT_EQ(grid->Cells(0, 1), "r3") << "a refused order moves nothing";
}

TEST_F(StringGridStorage, PermuteRowsFollowsEveryCycleOfTheOrder) {
    struct Case {
        std::vector<int> order;
        std::vector<std::string> expected;
    };
    // Identity, reversal, several separate cycles (1 and 2 swap, 3 to 5 to 6 to 3, 4 stays), and
    // one six-row cycle.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, {"r1", "r2", "r3", "r4", "r5", "r6"}},
        {{6, 5, 4, 3, 2, 1}, {"r6", "r5", "r4", "r3", "r2", "r1"}},
        {{2, 1, 5, 4, 6, 3}, {"r2", "r1", "r5", "r4", "r6", "r3"}},
        {{2, 3, 4, 5, 6, 1}, {"r2", "r3", "r4", "r5", "r6", "r1"}},
    };
    // Raised to 8 so that rows 1 to 6 all lie within the count.
    grid->SetRowCount(8);
    for (const Case& c : cases) {
        // Rows are refilled for each case so that permutations don't build on one another.
        for (int r = 1; r <= 6; ++r)
            grid->SetCells(0, r, "r" + std::to_string(r));
        grid->PermuteRows(1, c.order);
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(grid->Cells(0, r), c.expected[std::size_t(r - 1)]) << "row " << r;
    }
}

TEST_F(StringGridStorage, ColsAndRowsAreListsOverTheCells) {
    TStringList list;
    list.AddObject("p", &a);
    list.AddObject("q", &b);
    grid->SetCells(1, 4, "old");
    // The list's texts and objects go down column 1 from row 0; the cell at row 4, past the list's
    // two items, is emptied.
    grid->SetCols(1, &list);
    EXPECT_EQ(grid->Cells(1, 0), "p");
    EXPECT_EQ(grid->Objects(1, 1), &b);
    EXPECT_EQ(grid->Cells(1, 4), "");  // past the list's end
    TStrings* row = grid->Rows(1);
    // A row's list holds one item per column, here 5.
    EXPECT_EQ(row->Count(), 5);
    EXPECT_EQ(row->Strings(1), "q");
    // Whole-row copy, as sorting does it.
    grid->SetRows(3, grid->Rows(1));
    EXPECT_EQ(grid->Cells(1, 3), "q");
    EXPECT_EQ(grid->Objects(1, 3), &b);
    grid->Rows(0)->Clear();
    EXPECT_EQ(grid->Cells(1, 0), "");
    // Clear empties row 0's cells but keeps its length, so Add writes to column 0 and answers 0;
    // column 0's Text then ends each of its five cells with CRLF.
    EXPECT_EQ(grid->Rows(0)->Add("first"), 0);
    EXPECT_EQ(grid->Cols(0)->Text(), "first\r\n\r\n\r\n\r\n\r\n");
    // Deleting from a row's list throws, since the row keeps one item per column.
    EXPECT_THROW(grid->Rows(0)->Delete(0), EInvalidGridOperation);
}

}  // namespace
