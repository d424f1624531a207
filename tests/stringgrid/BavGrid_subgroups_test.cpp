// Sub-groups end with every row's own value back in its column: rows the
// filter hid while the level was made, a level asked for twice on one
// column, and a level made on a grid no grouping holds.
#include <functional>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "stringgrid/BavFilter.h"

namespace {

// Column titles in order; Fill writes them into row 0, ColumnOf finds columns by them, and
// Differences expects each one back at its own index.
const char* const kHeads[] = {"编号", "品牌", "型号", "备注", "颜色"};
// Every order of one brand, so that the grouping keeps their order; the
// colours part them into runs, and the filter hides a red one between blacks.
const char* const kColours[] = {"黑", "红", "黑", "黑", "红", "𠮷白"};

// Each case calls Fill, runs its steps, then calls Differences, which turns the filter off and
// ungroups before it compares.
class SubGroupsTest : public StringGridTest {
protected:
    // Builds a header row and six data rows with no fixed columns. Row r gets number "000r", model
    // "X"+r and colour kColours[r-1]. Every row shares one brand, which holds a quote and a
    // character outside the BMP. The note column is "=1+1" on row 3 and "<b>" on every other row.
    void Fill() {
        FreshGrid();
        grid->SetFixedCols(0);
        grid->SetColCount(5);
        grid->SetRowCount(7);
        for (int c = 0; c < 5; ++c) grid->SetCells(c, 0, kHeads[c]);
        for (int r = 1; r <= 6; ++r) {
            grid->SetCells(0, r, "000" + std::to_string(r));
            grid->SetCells(1, r, "王'𠮷明");
            grid->SetCells(2, r, "X" + std::to_string(r));
            grid->SetCells(3, r, r == 3 ? "=1+1" : "<b>");
            grid->SetCells(4, r, kColours[r - 1]);
        }
    }
    // Adds one filter item on the model column with the condition "!" followed by the model, for
    // example "!X2", and turns filtering on. The cases rely on this hiding that model's row.
    void HideByFilter(const char* model) {
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(ColumnOf("型号"));
        data->SetCondition(AnsiString("!") + model);
        grid->SetFilterActive(true);
    }
    // Returns the first column whose row-0 title equals head, or -1 if none does. It looks the
    // column up at call time rather than assuming index 4.
    int ColumnOf(const char* head) {
        for (int c = 0; c < grid->ColCount(); ++c)
            if (grid->Cells(c, 0) == head) return c;
        return -1;
    }
    // What differs from the list as it was filled, every view ended.
    std::string Differences() {
        // Turning the filter off and ungrouping first means the checks below see the whole list in
        // its plain layout.
        grid->SetFilterActive(false);
        grid->UnGroup();
        std::string found;
        if (grid->ColCount() != 5) found += "columns " + std::to_string(grid->ColCount()) + "; ";
        for (int c = 0; c < grid->ColCount(); ++c)
            if (c >= 5 || grid->Cells(c, 0) != kHeads[c]) found += "column " + std::to_string(c) + " is " + grid->Cells(c, 0) + "; ";
        // Once any header is wrong, checks by column index would report noise, so only the header
        // faults are returned.
        if (!found.empty()) return found;
        if (grid->RowCount() != 7) found += "rows " + std::to_string(grid->RowCount()) + "; ";
        for (int r = 1; r < grid->RowCount(); ++r) {
            const std::string number = grid->Cells(0, r);
            // A four-character number such as "0003" gives n = 3. Any other length gives 0, which
            // falls into the bad-row branch below.
            const int n = number.size() == 4 ? number[3] - '0' : 0;
            if (n < 1 || n > 6) {
                found += "row " + std::to_string(r) + " is " + number + "; ";
                continue;
            }
            // Each row is checked against the order its own number names, not its position, so
            // reordered rows still pass. The note column is not compared.
            if (grid->Cells(1, r) != "王'𠮷明" || grid->Cells(2, r) != "X" + std::to_string(n) ||
                grid->Cells(4, r) != kColours[n - 1])
                found += number + " holds " + grid->Cells(1, r) + "," + grid->Cells(2, r) + "," + grid->Cells(4, r) + "; ";
        }
        return found;
    }
};

TEST_F(SubGroupsTest, EveryRowGetsItsOwnValueBackWhenTheLevelsEnd) {
    const struct {
        const char* what;
        std::function<void()> steps;
    } cases[] = {
        {"a level made while the filter hid a row, ended by UnGroup", [this] {
             HideByFilter("X2");
             grid->Group(1);
             grid->SubGroup(ColumnOf("颜色"));
         }},
        {"a level made while the filter hid a row, ended by RemoveGroupLevel", [this] {
             HideByFilter("X2");
             grid->Group(1);
             grid->SubGroup(ColumnOf("颜色"));
             // The filter is turned off before the level is removed, so the removal runs with
             // every row shown.
             grid->SetFilterActive(false);
             grid->RemoveGroupLevel(ColumnOf("颜色"));
         }},
        {"a level made while the filter hid a row, folded and unfolded", [this] {
             HideByFilter("X5");
             grid->Group(1);
             grid->SubGroup(ColumnOf("颜色"));
             grid->ContractAll();
             grid->ExpandAll();
         }},
        {"a level asked for twice on one column", [this] {
             grid->Group(1);
             grid->SubGroup(ColumnOf("颜色"));
             // Asking a second time for the same column must not leave any row's values displaced
             // once the levels end.
             grid->SubGroup(ColumnOf("颜色"));
         }},
        {"a level on a grid no grouping holds, ended by UnGroup", [this] { grid->SubGroup(4); }},
        {"a level on a grid no grouping holds, ended by RemoveGroupLevel then UnGroup", [this] {
             // The level is removed here, and Differences still calls UnGroup afterwards.
             grid->SubGroup(4);
             grid->RemoveGroupLevel(4);
         }},
        {"a level on a grid no grouping holds while the filter hid a row", [this] {
             HideByFilter("X2");
             grid->SubGroup(4);
         }},
    };
    // Fill rebuilds the grid for every case, so no case sees state left by an earlier one.
    for (const auto& c : cases) {
        Fill();
        c.steps();
        EXPECT_EQ(Differences(), "") << c.what;
    }
}

}  // namespace
