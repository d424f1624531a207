// Marks kept by real row (RowSelectPersistent) under a filter: every road
// that marks, reads or clears them by what the user sees (Ctrl+A, the
// editor's Down, Find with gfGotoFound, the cut, the drag text) takes the
// row shown, never the row whose real index equals its display index.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "brand_records.h"
#include "grid_fixture.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavOptions.h"

namespace {

// Display and real rows are not interchangeable inside the grid.
static_assert(!std::is_convertible_v<TDisplayRow, TRealRow> && !std::is_convertible_v<TRealRow, TDisplayRow>);
static_assert(!std::is_convertible_v<int, TDisplayRow> && !std::is_convertible_v<int, TRealRow>);

// id1..id8 with their brands; the filter hides the 小米 rows (id2, id4,
// id6), leaving id1, id3, id5, id7, id8 in display rows 1..5.
class FilteredMarksTest : public BuiltGridTest {
protected:
    void Build() override {
        grid->SetBounds(0, 0, 500, 300);
        FillBrandRecords(grid, 3);
        grid->MouseActions()->SetDisjunctRowSelect(true);
        grid->MouseActions()->SetRowSelectPersistent(true);
        TGridOptions options = grid->Options();
        options.Include(goRowSelect);
        options.Include(goRangeSelect);
        grid->SetOptions(options);
        TFilterData* condition = grid->Filter()->Add();
        condition->SetColumn(1);
        condition->SetCondition("华为|苹果");
        grid->SetFilterActive(true);
        form->Show();
        grid->SetFocus();
        ProcessMessages();
    }
    // The ids of the marked rows, hidden ones included, in real order.
    std::vector<std::string> Marked() {
        std::vector<std::string> ids;
        for (int real = 1; real < grid->RowCount() + grid->NumHiddenRows(); ++real)
            if (grid->GetRowSelect(real)) ids.push_back("id" + std::to_string(real));
        return ids;
    }
    // Every row's texts once the filter is off, joined.
    std::vector<std::string> Rows() {
        grid->SetFilterActive(false);
        std::vector<std::string> rows;
        for (int r = 1; r < grid->RowCount(); ++r)
            rows.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r));
        return rows;
    }
};

TEST_F(FilteredMarksTest, EveryWayOfMarkingMarksTheRowShown) {
    struct Case {
        const char* name;
        std::function<void(TBavStringGrid*)> act;
        std::vector<std::string> marked;
    };
    const Case cases[] = {
        {"Ctrl+A", [](TBavStringGrid*) { Chord(VK_CONTROL, 'A'); }, {"id1", "id3", "id5", "id7", "id8"}},
        {"the editor left with Down",
         [](TBavStringGrid* g) {
             TGridOptions options = g->Options();
             options.Exclude(goRowSelect);
             options.Include(goEditing);
             g->SetOptions(options);
             g->FocusCell(2, 2, true);  // id3
             g->ShowCellEditor();
             ProcessMessages();
             Key(VK_DOWN);
         },
         {"id5"}},
        {"Find with gfGotoFound",
         [](TBavStringGrid* g) {
             TGridCoord found{-1, -1};
             g->FindCell({-1, -1}, "f7", found, {gfGotoFound});
         },
         {"id7"}},
        {"Space on the current row",
         [](TBavStringGrid* g) {
             g->FocusCell(1, 3, true);  // id5
             ProcessMessages();
             Key(VK_SPACE);
         },
         {"id5"}},
    };
    for (const Case& c : cases) {
        Rebuild();
        c.act(grid);
        EXPECT_EQ(Marked(), c.marked) << c.name;
    }
}

// The cut empties the marked row and only it; the drag text carries it.
TEST_F(FilteredMarksTest, TheCutAndTheDragTakeTheMarkedRow) {
    grid->SetRowSelect(3, true);  // id3, by its real row
    EXPECT_EQ(grid->SelectionToDragText(), "华为\tf3") << "the drag takes the data columns";
    grid->CutSelection();
    EXPECT_TRUE(Clipboard()->AsText().starts_with("id3\t华为\tf3")) << "the clipboard has the marked row";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"id1|华为|f1", "id2|小米|f2", "||", "id4|小米|f4", "id5|苹果|f5",
                                                "id6|小米|f6", "id7|华为|f7", "id8|苹果|f8"}));
}

// A mark made under the filter and removed with its row takes no other row.
TEST_F(FilteredMarksTest, RemovingTheRowsMarkedByCtrlARemovesTheRowsShown) {
    Chord(VK_CONTROL, 'A');
    grid->RemoveSelectedRows();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"id2|小米|f2", "id4|小米|f4", "id6|小米|f6"}));
    EXPECT_EQ(grid->RowSelectCount(), 0);
}

}  // namespace
