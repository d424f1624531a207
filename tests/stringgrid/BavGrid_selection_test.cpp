// Real and display rows with hidden rows, the hidden selection, the
// disjunct selections, row-modified flags and column stretching.
#include "grid_fixture.h"
#include "platform/rtl/exceptions.h"
#include "stringgrid/BavFilter.h"

namespace {

using SelectionTest = StringGridTest;

// Marks realRow as hidden only by adding an item to HiddenRowStore and setting its index; no other
// grid call is made, so the tests can hide rows without HideRows.
void Hide(TBavStringGrid* grid, int realRow) {
    static_cast<TGridItem*>(grid->HiddenRowStore()->Add())->SetIdx(realRow);
}

TEST_F(SelectionTest, HiddenRowsShiftRealIndexes) {
    Hide(grid, 2);
    Hide(grid, 5);
    struct Case {
        int display, real;
    };
    // With real rows 2 and 5 hidden, display 2 skips real 2 and lands on 3, display 4 skips both
    // and lands on 6, and display 8 is real 10; each pair must map both ways through both method
    // forms.
    for (const Case& c : {Case{1, 1}, Case{2, 3}, Case{3, 4}, Case{4, 6}, Case{8, 10}}) {
        EXPECT_EQ(grid->RealRowIndex(c.display), c.real) << c.display;
        EXPECT_EQ(grid->RealRowIndexOf(c.display), c.real) << c.display;
        EXPECT_EQ(grid->DisplayRowIndex(c.real), c.display) << c.real;
        EXPECT_EQ(grid->DisplayRowIndexOf(c.real), c.display) << c.real;
    }
    // Real row 5 is hidden, so it takes the display index of real row 6, which is 4.
    EXPECT_EQ(grid->DisplayRowIndex(5), 4) << "a hidden row maps to the next row in view";
    EXPECT_EQ(grid->RealRowIndex(-1), -1);
    // Focusing display row 4 (real 6) must leave CurrentRow reporting the display row 4, while
    // RealCol reports column 3.
    grid->FocusCell(3, 4, true);
    EXPECT_EQ(grid->CurrentRow(), 4);
    EXPECT_EQ(grid->RealCol(), 3);
}

TEST_F(SelectionTest, DisjunctRowsCheckTheirRangeAndAskFirst) {
    grid->MouseActions()->SetDisjunctRowSelect(true);
    Hide(grid, 3);
    // The range check for disjunct marks runs against real rows, so with one row hidden index 10
    // is still accepted and only 11 or a negative index throws.
    EXPECT_NO_THROW(grid->GetRowSelect(10)) << "the last real row";
    try {
        grid->GetRowSelect(11);
        FAIL();
    } catch (const EBavGridError& e) {
        EXPECT_EQ(e.Message(), "Invalid row accessed");
    }
    EXPECT_THROW(grid->SetRowSelect(-1, true), EBavGridError);

    std::vector<int> selected;
    // The veto handler clears allow for row 4 only, and the notify handler is expected to fire
    // only for rows that were accepted, so selected ends as {2}.
    grid->SetOnRowDisjunctSelect([](TObject*, int row, bool, bool& allow) { allow = row != 4; });
    grid->SetOnRowDisjunctSelected([&](TObject*, int row) { selected.push_back(row); });
    grid->SetRowSelect(2, true);
    grid->SetRowSelect(4, true);
    EXPECT_TRUE(grid->GetRowSelect(2));
    EXPECT_FALSE(grid->GetRowSelect(4)) << "refused";
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_EQ(grid->RowSelectCount(), 1);
    EXPECT_TRUE(grid->IsCellSelected(1, 2));
    grid->ClearRowSelect();
    EXPECT_EQ(grid->RowSelectCount(), 0);
}

TEST_F(SelectionTest, ColumnSelectionsAndTheRectangle) {
    EXPECT_THROW(grid->GetColSelect(5), EBavGridError);
    // With left 2, top 3, right 3 and bottom 5, rows 3 to 5 count as three selected rows and
    // columns 2 and 3 become column selections.
    grid->SetSelectionRect({2, 3, 3, 5});
    EXPECT_EQ(grid->RowSelectCount(), 3);
    EXPECT_TRUE(grid->GetRowSelect(4));
    grid->SelectionToColSelect(true);
    EXPECT_TRUE(grid->GetColSelect(2));
    EXPECT_FALSE(grid->GetColSelect(1));
    EXPECT_FALSE(grid->IsCellSelected(0, 4)) << "fixed cells never";
    EXPECT_TRUE(grid->IsCellSelected(3, 5));
    grid->MouseActions()->SetDisjunctColSelect(true);
    // Once disjunct column selection is on, row 8 of column 2 counts as selected even though it
    // lies outside the rectangle.
    EXPECT_TRUE(grid->IsCellSelected(2, 8)) << "the whole column";
}

TEST_F(SelectionTest, HidingTheSelectionAndRestoringIt) {
    const TGridRect before{1, 2, 3, 4};
    grid->SetSelectionRect(before);
    grid->HideSelection();
    EXPECT_TRUE(grid->SelectionHidden());
    EXPECT_FALSE(grid->IsCellSelected(2, 3));
    grid->RestoreSelection();
    EXPECT_EQ(grid->Selection(), before);
    grid->HideSelection();
    // Two rows leave the hidden rectangle's rows 2 to 4 out of range, so the restore falls back to
    // the first normal cell.
    grid->SetRowCount(2);
    grid->RestoreSelection();
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1})) << "a lost rectangle becomes the first cell";
}

TEST_F(SelectionTest, RowModifiedFlags) {
    EXPECT_FALSE(grid->IsRowModified(7));
    grid->SetRowModified(7, true);
    EXPECT_TRUE(grid->IsRowModified(7));
    EXPECT_FALSE(grid->IsRowModified(6));
}

TEST_F(SelectionTest, StretchingFillsTheClientWidth) {
    grid->SetBounds(0, 0, 400, 200);
    grid->HandleNeeded();
    grid->ColumnSize()->SetStretch(true);
    // -1 is accepted, while StretchColumn(5) below must throw.
    grid->StretchColumn(-1);
    int total = 0;
    for (int col = 0; col < grid->ColCount(); ++col) total += grid->ColWidths(col);
    // The stretched widths together come to exactly one pixel less than the client width.
    EXPECT_EQ(total, grid->ClientWidth() - 1);
    EXPECT_THROW(grid->StretchColumn(5), Exception);
}

// Rows A B C D in column 1, sort keys in column 2, marked rows as given.
class MarkedRowsTest : public StringGridTest {
protected:
    void SetUp() override {
        StringGridTest::SetUp();
        Fill();
    }
    // A fresh grid of those rows.
    void Fill() {
        FreshGrid();
        grid->SetColCount(3);
        grid->SetRowCount(5);
        const char* names[] = {"A", "B", "C", "D"};
        // Sorting on these keys gives B(1), C(2), A(3), D(4), the "BCAD" the removal test asserts.
        const char* keys[] = {"3", "1", "2", "4"};
        for (int r = 1; r <= 4; ++r) {
            grid->SetCells(1, r, names[r - 1]);
            grid->SetCells(2, r, keys[r - 1]);
        }
        grid->MouseActions()->SetDisjunctRowSelect(true);
    }
    // Walks every real row, reading hidden rows from their stored strings and shown rows through
    // their display index, so the result always spells all four names in real order.
    AnsiString Rows() {
        AnsiString rows;
        for (int r = 1; r < grid->RowCount() + grid->NumHiddenRows(); ++r)
            rows += grid->IsHiddenRow(r) ? grid->GetHiddenRowStrings(r)->Strings(1) : grid->Cells(1, grid->DisplayRowIndex(r));
        return rows;
    }
};

// A removal takes only the rows marked now, whatever the grid did between
// the marking and the removal, with the default flags and the opt-in ones.
TEST_F(MarkedRowsTest, RemovalTakesOnlyTheMarkedRowsAfterASortOrAFilter) {
    // Each of the four flag combinations starts from a fresh grid, so no mark or order carries
    // over between them.
    for (const bool persistent : {false, true}) {
        for (const bool moveOnSort : {false, true}) {
            Fill();
            grid->MouseActions()->SetRowSelectPersistent(persistent);
            grid->Navigation()->SetMoveRowOnSort(moveOnSort);
            grid->SetRowSelect(1, true);  // A
            grid->SortSettings()->SetColumn(2);
            grid->QSort();
            ASSERT_EQ(Rows(), "BCAD");
            EXPECT_TRUE(grid->GetRowSelect(3)) << "the mark went with A";
            grid->RemoveSelectedRows();
            EXPECT_EQ(Rows(), "BCD") << persistent << moveOnSort;
        }
        Fill();
        grid->MouseActions()->SetRowSelectPersistent(persistent);
        grid->SetRowSelect(2, true);  // B
        TFilterData* condition = grid->Filter()->Add();
        condition->SetColumn(1);
        // Only B and D pass the filter, leaving the fixed row plus two, and the mark set on B
        // before filtering must still be the one removed.
        condition->SetCondition("B|D");
        grid->SetFilterActive(true);
        ASSERT_EQ(grid->RowCount(), 3);
        grid->RemoveSelectedRows();
        grid->SetFilterActive(false);
        EXPECT_EQ(Rows(), "ACD") << "B went, D stayed; persistent " << persistent;
        EXPECT_EQ(grid->RowSelectCount(), 0) << "no mark passed to another row";
    }
}

// Without RowSelectPersistent a mark does not outlive its row leaving the
// view, and never lands on the row shown in its place.
TEST_F(MarkedRowsTest, HidingAndUnhidingLeavesNoMarkOnAnotherRow) {
    grid->SetRowSelect(3, true);  // C
    // Hiding B moves C up to display row 2, and its mark must move with it.
    grid->HideRows(2, 2);
    EXPECT_TRUE(grid->GetRowSelect(2)) << "C moved up, marked";
    EXPECT_FALSE(grid->GetRowSelect(3));
    grid->UnHideRows(2, 2);
    EXPECT_FALSE(grid->GetRowSelect(2)) << "B came back unmarked";
    EXPECT_TRUE(grid->GetRowSelect(3));
    // Hiding and unhiding the marked row itself drops its mark, so the removal after it takes
    // nothing.
    grid->HideRows(3, 3);
    grid->UnHideRows(3, 3);
    EXPECT_EQ(grid->RowSelectCount(), 0);
    grid->RemoveSelectedRows();
    EXPECT_EQ(Rows(), "ABCD");
}

}  // namespace
