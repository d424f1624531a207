// A press on a row the grouped view shows in full leaves the view where it
// is, when the view, scrolled to its end, shows room below its last row
// after a group there was folded: the release lands on the row pressed and
// the marks go to that row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavGridGraphic.h"

namespace {

class PressInViewTest : public StringGridTest {
protected:
    void SetUp() override {
        StringGridTest::SetUp();
        grid->SetBounds(0, 0, 400, 300);
        grid->SetColCount(4);
        grid->SetRowCount(41);
        for (int r = 1; r < 41; ++r) {
            grid->SetCells(1, r, "g" + std::to_string((r - 1) / 5));
            grid->SetCells(2, r, "t" + std::to_string(r));
            grid->SetCells(3, r, "id" + std::to_string(r));
        }
        grid->MouseActions()->SetDisjunctRowSelect(true);
        grid->ControlLook()->SetCheckAlwaysActive(true);
        form->Show();
        grid->SetFocus();
        ProcessMessages();
        // Grouped, the first group folded, scrolled to the end; the rows
        // in view are then made lower, as rows fitted to their texts are:
        // the view keeps its top row and shows room below the last row.
        grid->Group(1);
        grid->ContractNode(grid->RealRowIndex(1));
        grid->SetTopRow(grid->RowCount() - 1);
        for (int r = grid->TopRow(); r < grid->RowCount(); ++r) grid->SetRowHeights(r, grid->RowHeights(r) / 2 + 2);
        ProcessMessages();
    }
    POINT Center(int col, int row) const {
        const TRect r = grid->CellRect(col, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<int> MarkedRows() {
        std::vector<int> rows;
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->GetRowSelect(r)) rows.push_back(r);
        return rows;
    }
    // The data rows shown in full, from the bottom of the view.
    std::vector<int> DataRowsInView() {
        std::vector<int> rows;
        for (int r = grid->RowCount() - 1; r >= grid->TopRow(); --r)
            if (!grid->IsNodeRow(r) && r < grid->TopRow() + grid->VisibleRowCount()) rows.push_back(r);
        return rows;
    }
};

TEST_F(PressInViewTest, AClickOnACheckBoxTogglesAndMarksTheRowPressed) {
    const int top = grid->TopRow();
    ASSERT_GT(top, grid->FixedRows());
    const std::vector<int> rows = DataRowsInView();
    ASSERT_GE(rows.size(), 3u);
    for (int row : {rows[0], rows[1], rows.back()}) {
        grid->CreateCellGraphic(2, row)->SetCellType(ctCheckBox);
        bool before = false;
        grid->GetCheckBoxState(2, row, before);
        const TRect shown = grid->CellRect(2, row);
        // A check box takes a press anywhere in its cell.
        SimulateClick(grid->Handle(), Center(2, row));
        ProcessMessages();
        bool after = before;
        grid->GetCheckBoxState(2, row, after);
        EXPECT_NE(after, before) << row;
        EXPECT_EQ(grid->TopRow(), top) << row;
        EXPECT_EQ(grid->CellRect(2, row).top, shown.top) << "the row pressed stays under the mouse";
        EXPECT_EQ(grid->Row(), row);
        EXPECT_EQ(MarkedRows(), std::vector<int>{row});
    }
}

TEST_F(PressInViewTest, ACtrlClickMarksTheRowPressedAndNoOther) {
    // The current cell is left on the covered part of an area above the
    // view.
    const int above = 3;
    ASSERT_FALSE(grid->IsNodeRow(above));
    TGridOptions options = grid->Options();
    options.Include(goRangeSelect);
    grid->SetOptions(options);
    grid->MergeCells(1, above, 2, 1);
    grid->FocusCell(2, above, true);
    grid->SetTopRow(grid->RowCount() - 1);
    ProcessMessages();
    ASSERT_TRUE(grid->IsCoveredCell(grid->Col(), grid->Row()));
    const int top = grid->TopRow();
    ASSERT_GT(top, grid->FixedRows());
    ASSERT_LT(grid->Row(), top) << "the current cell lies above the view";
    const std::vector<int> rows = DataRowsInView();
    ASSERT_GE(rows.size(), 2u);
    std::vector<int> marked;
    for (int row : {rows[0], rows[1]}) {
        SimulateKey(VK_CONTROL, true);
        SimulateClick(grid->Handle(), Center(2, row));
        SimulateKey(VK_CONTROL, false);
        ProcessMessages();
        marked.insert(marked.begin(), row);
        EXPECT_EQ(grid->TopRow(), top) << row;
        EXPECT_EQ(MarkedRows(), marked);
    }
}

}  // namespace
