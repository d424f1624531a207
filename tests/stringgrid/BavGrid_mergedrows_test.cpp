// A vertical merge that loses its base cell through the grid's own row,
// clearing and colour operations stays a sound merge (or is split), and a
// covered cell whose base is gone counts as a cell of its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grid_fixture.h"
#include "platform/win/testseams.h"

namespace {

class MergedRowsTest : public ShownGridTest {
protected:
    void SetUp() override {
        ShownGridTest::SetUp();
        grid->MergeCells(1, 1, 1, 3);
    }
    void Click(int col, int row) {
        const TRect r = grid->CellRect(col, row);
        SimulateClick(grid->Handle(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, VK_LBUTTON);
        ProcessMessages();
    }
};

struct BaseLoss {
    const char* name;
    std::function<void(TBavStringGrid*)> act;
    int rowCount;
    TGridCoord spanAtRow1;  // of the area at (1, 1) afterwards
    const char* textAtRow1;
    bool row2Merged;
};

TEST_F(MergedRowsTest, LosingTheBaseCellKeepsTheMergeSound) {
    const BaseLoss cases[] = {
        {"delete key on the top row",
         [](TBavStringGrid* g) {
             g->Navigation()->SetAllowDeleteRow(true);
             g->FocusCell(2, 1, true);
             ProcessMessages();
             Key(VK_DELETE);
         },
         4, {0, 1}, "1:1", true},
        {"row colour removed", [](TBavStringGrid* g) { g->SetRowColor(1, clNone); }, 5, {0, 2}, "1:1", true},
        {"selected row cut",
         [](TBavStringGrid* g) {
             g->MouseActions()->SetDisjunctRowSelect(true);
             g->SetRowSelect(1, true);
             g->CutSelection();
         },
         5, {0, 0}, "", false},
        {"base cell cleared", [](TBavStringGrid* g) { g->ClearRect(1, 1, 1, 1); }, 5, {0, 0}, "", false},
    };
    for (const BaseLoss& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.act(grid);
        ASSERT_EQ(grid->RowCount(), c.rowCount);
        EXPECT_EQ(grid->GetCellSpan(1, 1), c.spanAtRow1);
        EXPECT_EQ(grid->GetDisplayText(1, 1), c.textAtRow1);
        EXPECT_EQ(grid->IsMergedCell(1, 2), c.row2Merged);
        for (int row = 1; row < grid->RowCount(); ++row) Click(1, row);
        EXPECT_EQ(grid->Col(), 1);
    }
}

TEST_F(MergedRowsTest, ACoveredCellWithoutItsBaseIsACellOfItsOwn) {
    grid->FreeCellObject(1, 1);
    EXPECT_FALSE(grid->IsCoveredCell(1, 2));
    EXPECT_FALSE(grid->IsMergedCell(1, 2));
    EXPECT_EQ(grid->GetBaseCell(1, 3), (TGridCoord{1, 3}));
    EXPECT_EQ(grid->GetDisplayText(1, 2), "1:2");
    const TRect cell = grid->CellRect(1, 2);
    const TRect merged = grid->MergedCellRect(1, 2);
    EXPECT_EQ(merged.top, cell.top);
    EXPECT_EQ(merged.bottom - merged.top, grid->RowHeights(2));
    Click(1, 2);
    EXPECT_EQ(grid->Row(), 2);
}

}  // namespace
