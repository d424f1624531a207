// Columns put in, taken out, moved or counted anew while rows are out of
// view (filtered, hidden by hand, folded in a group): the rows out of view
// change with the rows in view, so that once they come back every record
// has its texts in the columns they belong to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "brand_records.h"
#include "grid_fixture.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavOptions.h"

namespace {

using Rows = std::vector<std::string>;

// A column dragged to another place, as the mouse does it.
struct TDraggable : TBavStringGrid {
    using TBavStringGrid::MoveColumn;
};
void DragColumn(TBavStringGrid* grid, int from, int to) { (grid->*(&TDraggable::MoveColumn))(from, to); }

// id | 品牌 | 故障 over the eight service records.
class ColumnsUnderHiddenRowsTest : public BrandRecordsTest {
protected:
    // Every row once nothing is hidden, its cells joined.
    Rows All() {
        grid->UnGroup();
        grid->SetFilterActive(false);
        grid->UnHideAllRows();
        Rows rows;
        for (int r = 0; r < grid->RowCount(); ++r) {
            std::string row;
            for (int c = 0; c < grid->ColCount(); ++c) row += (c ? "|" : "") + grid->Cells(c, r);
            rows.push_back(row);
        }
        return rows;
    }
    void FilterBrand(const char* condition) {
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(1);
        data->SetCondition(condition);
        grid->SetFilterActive(true);
    }
};

TEST_F(ColumnsUnderHiddenRowsTest, RowsOutOfViewFollowTheColumns) {
    struct Hide {
        const char* name;
        std::function<void(TBavStringGrid*)> act;
    };
    const Hide hides[] = {
        {"filtered", [this](TBavStringGrid*) { FilterBrand("华为"); }},
        {"hidden by hand", [](TBavStringGrid* g) { g->HideRows(2, 4); }},
    };
    // Each case lays out a row from its three cells.
    struct Change {
        const char* name;
        std::function<void(TBavStringGrid*)> act;
        std::function<std::string(const std::string&, const std::string&, const std::string&)> row;
    };
    const Change changes[] = {
        {"a column put in before the brand", [](TBavStringGrid* g) { g->InsertCols(1, 1); },
         [](auto& id, auto& brand, auto& fault) { return id + "||" + brand + "|" + fault; }},
        {"the brand column taken out", [](TBavStringGrid* g) { g->RemoveCols(1, 1); },
         [](auto& id, auto&, auto& fault) { return id + "|" + fault; }},
        {"the fault column moved before the brand", [](TBavStringGrid* g) { DragColumn(g, 2, 1); },
         [](auto& id, auto& brand, auto& fault) { return id + "|" + fault + "|" + brand; }},
        {"a column added at the end, then taken away again",
         [](TBavStringGrid* g) {
             g->SetColCount(4);
             g->SetColCount(3);
         },
         [](auto& id, auto& brand, auto& fault) { return id + "|" + brand + "|" + fault; }},
        {"a column added at the end and the fault column moved onto it",
         [](TBavStringGrid* g) {
             g->SetColCount(4);
             DragColumn(g, 2, 3);
         },
         [](auto& id, auto& brand, auto& fault) { return id + "|" + brand + "||" + fault; }},
        {"the last column counted away", [](TBavStringGrid* g) { g->SetColCount(2); },
         [](auto& id, auto& brand, auto&) { return id + "|" + brand; }},
    };
    const char* const brands[] = {"华为", "小米", "华为", "小米", "苹果", "小米", "华为", "苹果"};
    for (const Hide& h : hides)
        for (const Change& c : changes) {
            Rebuild();
            h.act(grid);
            c.act(grid);
            Rows expected{c.row("id", "品牌", "故障")};
            for (int r = 1; r <= 8; ++r)
                expected.push_back(c.row("id" + std::to_string(r), brands[r - 1], "f" + std::to_string(r)));
            EXPECT_EQ(All(), expected) << c.name << ", rows " << h.name;
        }
}

// A folded group's rows move with a column moved in the grouped view.
TEST_F(ColumnsUnderHiddenRowsTest, FoldedRowsFollowAColumnMovedWhileGrouped) {
    FreshGrid();
    grid->SetFixedCols(0);
    FillBrandRecords(grid, 4);
    grid->Group(1);  // id | 故障 | 备注 with the brand in the headers
    grid->ContractAll();
    DragColumn(grid, 2, 1);
    grid->ExpandAll();
    Rows all = All();
    std::sort(all.begin() + 1, all.end());
    EXPECT_EQ(all, (Rows{"id|品牌|备注|故障", "id1|华为|x1|f1", "id2|小米|x2|f2", "id3|华为|x3|f3", "id4|小米|x4|f4",
                         "id5|苹果|x5|f5", "id6|小米|x6|f6", "id7|华为|x7|f7", "id8|苹果|x8|f8"}));
}

// Rows out of view while the grouping takes its column out and puts it
// back, again and again as a day's work does: every record keeps its
// cells, and neither a row nor a hidden row's entry takes more columns
// than the grid has, where each round used to lengthen them by one.
TEST_F(ColumnsUnderHiddenRowsTest, GroupingRoundsLeaveRowsAsWideAsTheGrid) {
    struct Road {
        const char* name;
        std::function<void()> before, round;
    };
    const Road roads[] = {
        {"rows filtered throughout", [this] { FilterBrand("华为"); },
         [this] {
             grid->Group(2);
             grid->UnGroup();
         }},
        {"rows filtered while grouped", [] {},
         [this] {
             grid->Group(2);
             FilterBrand("华为");
             grid->UnGroup();
             grid->SetFilterActive(false);
             grid->Filter()->Clear();
         }},
    };
    for (const Road& road : roads) {
        Rebuild();
        const Rows records = All();
        road.before();
        for (int round = 0; round < 16; ++round) road.round();
        for (int r = 0; r < grid->RowCount(); ++r) EXPECT_LE(grid->StoredColCount(r), 3) << road.name << ", row " << r;
        for (int r = 0; r < 9; ++r)
            if (TStrings* entry = grid->GetHiddenRowStrings(r)) {
                EXPECT_LE(entry->Count(), 3) << road.name << ", hidden row " << r;
            }
        EXPECT_EQ(All(), records) << road.name;
    }
}

}  // namespace
