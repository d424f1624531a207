// The arrow keys and the row marks (DisjunctRowSelect): an arrow without a
// modifier makes the row it reaches the one marked row, with Shift it adds
// the rows it passes over, in the flat view, under a filter and in the
// grouped view, marks kept by display row or by real row. An editor left by
// an arrow marks as the arrow does; an arrow that moves the caret between
// the editor's lines leaves the marks alone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "brand_records.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavOptions.h"

namespace {

enum TView { vwFlat, vwFiltered, vwGrouped };

class ArrowMarksTest : public BrandRecordsTest {
protected:
    void Show(TView view, bool persistent) {
        Rebuild();
        grid->SetFixedCols(1);
        grid->MouseActions()->SetDisjunctRowSelect(true);
        grid->MouseActions()->SetRowSelectPersistent(persistent);
        if (view == vwFiltered) {
            // id1, id3, id5, id7 and id8 stay in view, at display rows 1..5.
            TFilterData* condition = grid->Filter()->Add();
            condition->SetColumn(1);
            condition->SetCondition("华为|苹果");
            grid->SetFilterActive(true);
        } else if (view == vwGrouped) {
            grid->Group(1);
        }
        grid->SetFocus();
        ProcessMessages();
    }
    int MarkIndex(int display) {
        return grid->MouseActions()->RowSelectPersistent() ? grid->RealRowIndex(display) : display;
    }
    // A data row by its identity, a group's header by its text in brackets.
    std::string Label(int display) {
        const AnsiString id = grid->Cells(0, display);
        return id.empty() ? "[" + std::string(grid->Cells(1, display)) + "]" : std::string(id);
    }
    // The marked rows in view and, kept by real row, out of view.
    std::set<std::string> Marked() {
        std::set<std::string> marked;
        for (int d = grid->FixedRows(); d < grid->RowCount(); ++d)
            if (grid->GetRowSelect(MarkIndex(d))) marked.insert(Label(d));
        if (grid->MouseActions()->RowSelectPersistent())
            for (int r = 1; r < grid->RowCount() + grid->NumHiddenRows(); ++r)
                if (TStrings* hidden = grid->GetHiddenRowStrings(r); hidden && grid->GetRowSelect(r))
                    marked.insert(std::string(hidden->Strings(0)));
        return marked;
    }
};

TEST_F(ArrowMarksTest, AnArrowMarksTheRowItReachesAndShiftAddsTheRowsPassed) {
    struct Case {
        const char* name;
        TView view;
        bool persistent;
        int start;    // display row of the current cell
        int key;      // VK_UP or VK_DOWN
        int presses;  // with Shift held; 0: one press without it
        std::vector<int> reached;  // display rows marked by the keys
        // A row marked before: display row `earlier`, or with persistent
        // marks under the filter the hidden row id2.
        int earlier;
        bool earlierStays;
    };
    const Case cases[] = {
        {"flat, Down", vwFlat, false, 3, VK_DOWN, 0, {4}, 7, false},
        {"flat, Up, by real row", vwFlat, true, 3, VK_UP, 0, {2}, 7, false},
        {"flat, Up on the first row stays on it", vwFlat, false, 1, VK_UP, 0, {1}, 7, false},
        {"flat, Down on the last row stays on it", vwFlat, true, 8, VK_DOWN, 0, {8}, 2, false},
        {"flat, Shift+Down twice", vwFlat, false, 3, VK_DOWN, 2, {3, 4, 5}, 7, true},
        {"filtered, Down", vwFiltered, false, 2, VK_DOWN, 0, {3}, 5, false},
        {"filtered, Down, by real row", vwFiltered, true, 2, VK_DOWN, 0, {3}, -1, false},
        {"filtered, Shift+Up, by real row", vwFiltered, true, 3, VK_UP, 1, {2, 3}, -1, true},
        {"filtered, Shift+Down", vwFiltered, false, 1, VK_DOWN, 2, {1, 2, 3}, 5, true},
        {"grouped, Down", vwGrouped, false, 2, VK_DOWN, 0, {3}, 11, false},
        {"grouped, Up onto a header", vwGrouped, true, 2, VK_UP, 0, {1}, 11, false},
        {"grouped, Shift+Down", vwGrouped, true, 2, VK_DOWN, 3, {2, 3, 4, 5}, 11, true},
    };
    for (const Case& c : cases) {
        Show(c.view, c.persistent);
        std::set<std::string> expected;
        for (int d : c.reached) expected.insert(Label(d));
        if (c.earlier >= 0) {
            grid->SetRowSelect(MarkIndex(c.earlier), true);
            if (c.earlierStays) expected.insert(Label(c.earlier));
        } else {
            grid->SetRowSelect(2, true);
            if (c.earlierStays) expected.insert("id2");
        }
        grid->FocusCell(1, c.start, true);
        ProcessMessages();
        if (c.presses == 0) {
            Key(c.key);
        } else {
            SimulateKey(VK_SHIFT, true);
            for (int k = 0; k < c.presses; ++k) Key(c.key);
            SimulateKey(VK_SHIFT, false);
            ProcessMessages();
        }
        EXPECT_EQ(grid->Row(), c.key == VK_UP ? c.reached.front() : c.reached.back()) << c.name;
        EXPECT_EQ(Marked(), expected) << c.name;
    }
}

// The editor over a text of two lines opens with the text selected, the
// caret on the first line: Down moves it to the second line and leaves the
// marks; Down again leaves the cell and marks the row below, as Up from the
// first line marks the row above.
TEST_F(ArrowMarksTest, AnEditorLeftByAnArrowMarksTheRowReachedAndNotBefore) {
    for (const bool persistent : {false, true}) {
        Show(vwFiltered, persistent);
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        grid->SetOptions(options);
        grid->SetCells(2, 2, "l1\r\nl2");  // id3, between id1 and id5
        grid->SetRowSelect(MarkIndex(5), true);
        grid->FocusCell(2, 2, true);
        ProcessMessages();
        Key(VK_F2);
        Key(VK_DOWN);
        EXPECT_TRUE(grid->EditorActive()) << "Down inside the text";
        EXPECT_EQ(Marked(), std::set<std::string>{"id8"}) << persistent;
        Key(VK_DOWN);
        EXPECT_FALSE(grid->EditorActive()) << "Down from the last line";
        EXPECT_EQ(Marked(), std::set<std::string>{"id5"}) << persistent;
        Key(VK_F2);
        Key(VK_UP);
        EXPECT_FALSE(grid->EditorActive()) << "Up from the first line";
        EXPECT_EQ(Marked(), std::set<std::string>{"id3"}) << persistent;
        EXPECT_EQ(grid->Cells(2, 2), "l1\r\nl2") << persistent;
    }
}

}  // namespace
