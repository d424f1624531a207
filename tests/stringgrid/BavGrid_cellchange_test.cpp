// What a change of the current cell does besides moving: OnRowUpdate for
// the user's row changes, the wide validation of a Unicode editor left by
// a click, the scroll that keeps the cell above a footer and the repaint of
// the active row.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "grid_fixture.h"
#include "stringgrid/BavUtil.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/editors/GridEditors.h"
#include "stringgrid/editors/GridUniEditors.h"

namespace {

void ClickCell(TBavStringGrid* grid, int col, int row) {
    const TRect r = grid->CellRect(col, row);
    // The click goes to the cell's centre, and ProcessMessages lets the grid handle it before the
    // caller checks anything.
    SimulateClick(grid->Handle(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, VK_LBUTTON);
    ProcessMessages();
}

using CellChangeTest = ShownGridTest;

TEST_F(CellChangeTest, TheUsersRowChangesAreReportedOnce) {
    std::vector<std::pair<int, int>> updates;
    grid->SetOnRowUpdate([&](TObject*, int oldRow, int newRow) { updates.emplace_back(oldRow, newRow); });
    // Every move to row 4 is refused, so that key press reports nothing.
    grid->SetOnRowChanging([](TObject*, int, int newRow, bool& allow) { allow = newRow != 4; });
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    Key(VK_DOWN);  // refused
    ClickCell(grid, 2, 1);
    // The right arrow and the refused move add no entries, the first move reports -1 as its old
    // row, and the click back to row 1 reports 3 to 1.
    EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{-1, 2}, {2, 3}, {3, 1}}));
}

TEST_F(CellChangeTest, ACellUnderTheFloatingFooterScrollsAboveIt) {
    grid->SetRowCount(40);
    grid->FloatingFooter()->SetVisible(true);
    ProcessMessages();
    // Rows whose bottom is at most this limit count as clear of the footer panel, with 2 pixels of
    // slack.
    const int limit = grid->ClientHeight() - grid->FooterPanel()->Height() + 2;
    int row = grid->TopRow();
    while (grid->CellRect(1, row).bottom <= limit) ++row;
    ASSERT_LE(grid->CellRect(1, row).bottom, grid->ClientHeight()) << "the row is in view but under the footer";
    grid->FocusCell(1, row - 1, true);
    const int top = grid->TopRow();
    Key(VK_DOWN);
    EXPECT_EQ(grid->Row(), row);
    // Moving onto that row scrolls the grid by exactly one row.
    EXPECT_EQ(grid->TopRow(), top + 1);
}

TEST_F(CellChangeTest, TheActiveRowFollowsTheCurrentCell) {
    grid->SetActiveRowShow(true);
    grid->SetActiveRowColor(clRed);
    ProcessMessages();
    Key(VK_DOWN);
    const TRect other = grid->CellRect(3, 2), old = grid->CellRect(3, 1);
    // Only the inner part of each cell is sampled, away from its edges.
    auto inside = [](const TRect& r) { return TRect(r.left + 4, r.top + 4, r.right - 4, r.bottom - 4); };
    // After moving down, row 2 shows the active row colour and row 1 no longer does.
    EXPECT_TRUE(ColoursIn(grid->Handle(), inside(other)).count(RGB(255, 0, 0)));
    EXPECT_FALSE(ColoursIn(grid->Handle(), inside(old)).count(RGB(255, 0, 0)));
}

class WideLeaveTest : public EditingGridTest {
protected:
    void SetUp() override {
        EditingGridTest::SetUp();
        // SetUp leaves the Unicode editor open over cell 1,1 with new text that is not yet stored
        // in the cell.
        EditAs(edUniEdit);
        grid->SetWideCell(1, 1, u"旧");
        grid->SetOnCellValidate([this](TObject*, int, int, AnsiString&, bool&) { ++narrow; });
        grid->FocusCell(1, 1, true);
        Key(VK_F2);
        grid->Editors()->UniEdit()->SetText(u"新");
    }
    int narrow = 0;
};

TEST_F(WideLeaveTest, AUnicodeEditorLeftByAClickValidatesItsWideText) {
    std::vector<WideString> wide;
    grid->SetOnCellValidateWide([&](TObject*, int, int, WideString& value, bool&) { wide.push_back(value); });
    // Leaving the editor by a click validates its text once through the wide event and never
    // through the narrow one.
    ClickCell(grid, 2, 2);
    EXPECT_EQ(wide, (std::vector<WideString>{u"新"}));
    EXPECT_EQ(narrow, 0);
    EXPECT_EQ(grid->GetWideCell(1, 1), u"新");
    EXPECT_EQ(grid->Row(), 2);
}

// An accepted wide value is one change, recorded for undo; a refused one
// is neither reported nor recorded.
class WideUndoTest : public WideLeaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WideUndoTest, OnlyAnAcceptedWideValueIsAChangeAndCanBeUndone) {
    const bool accept = GetParam();
    auto* recorder = new TBavGridUndoRedo(form);
    grid->SetUndoRedo(recorder);
    int changes = 0;
    grid->SetOnCellsChanged([&](TObject*, const TRect&) { ++changes; });
    grid->SetOnCellValidateWide([&](TObject*, int, int, WideString&, bool& valid) { valid = accept; });
    ClickCell(grid, 2, 2);
    // Accepting reports at least one change, while refusing reports none.
    EXPECT_EQ(changes > 0, accept);
    ASSERT_EQ(recorder->Changes()->Count(), accept ? 1 : 0);
    if (!accept) return;
    // The recorded change holds the old text as its original value and the new text as its value.
    EXPECT_EQ(CellTextToWide(recorder->Changes()->Items(0)->OrigValue()), u"旧");
    EXPECT_EQ(CellTextToWide(recorder->Changes()->Items(0)->Value()), u"新");
}

INSTANTIATE_TEST_SUITE_P(AcceptedOrRefused, WideUndoTest, ::testing::Bool());

}  // namespace
