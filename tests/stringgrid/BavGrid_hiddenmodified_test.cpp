// A row flagged modified stays flagged, and no other row becomes so, while
// rows around it or the row itself leave the view and come back: by the
// filter, by hand, by a fold, by grouping. An application that writes back
// the rows flagged modified writes the edited record, never its neighbour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavOptions.h"

namespace {

using Ids = std::vector<std::string>;

// id | 品牌 over six records, n1..n6, brands 华为 and 小米 in turn.
class HiddenModifiedTest : public BuiltGridTest {
protected:
    void Build() override {
        grid->SetBounds(0, 0, 500, 300);
        grid->SetColCount(3);
        grid->SetRowCount(7);
        grid->SetCells(1, 0, "id");
        grid->SetCells(2, 0, "品牌");
        for (int r = 1; r <= 6; ++r) {
            grid->SetCells(1, r, "n" + std::to_string(r));
            grid->SetCells(2, r, r % 2 ? "华为" : "小米");
        }
        grid->ShowModified()->SetEnabled(true);
    }
    void Filter(const char* brand) {
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(2);
        data->SetCondition(brand);
        grid->SetFilterActive(true);
    }
    int RowOf(const std::string& id) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(1, r) == id) return r;
        ADD_FAILURE() << "no row " << id;
        return 1;
    }
    void Flag(const std::string& id) { grid->SetRowModified(RowOf(id), true); }
    void Hide(const std::string& id) { grid->HideRows(grid->RealRowIndex(RowOf(id)), grid->RealRowIndex(RowOf(id))); }
    // The ids of the rows flagged modified once every row is back.
    Ids Flagged() {
        grid->UnGroup();
        grid->SetFilterActive(false);
        grid->UnHideAllRows();
        Ids ids;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->IsRowModified(r)) ids.push_back(grid->Cells(1, r));
        return ids;
    }
};

TEST_F(HiddenModifiedTest, TheFlagStaysWithItsRow) {
    struct Case {
        const char* name;
        std::function<void()> act;
        Ids flagged;
    };
    const Case cases[] = {
        {"flagged under a filter, the filter off",
         [this] {
             Filter("小米");
             Flag("n4");
         },
         {"n4"}},
        {"flagged, then filtered out and back",
         [this] {
             Flag("n3");
             Filter("小米");
         },
         {"n3"}},
        {"flagged, the rows above hidden by hand and shown",
         [this] {
             Flag("n4");
             Hide("n1");
             Hide("n2");
         },
         {"n4"}},
        {"flagged below a row hidden by hand, shown again by its range",
         [this] {
             Hide("n2");
             Flag("n4");
             grid->UnHideRows(2, 2);
         },
         {"n4"}},
        {"flagged while hidden rows wait above, then hidden itself",
         [this] {
             Hide("n1");
             Flag("n5");
             Hide("n5");
         },
         {"n5"}},
        {"flagged in a group, the group above folded and opened",
         [this] {
             grid->Group(2);
             Flag("n4");
             grid->ContractAll();
             grid->ExpandAll();
         },
         {"n4"}},
        {"flagged in a grouped view a filter thinned",
         [this] {
             Filter("小米");
             grid->Group(2);
             Flag("n6");
         },
         {"n6"}},
    };
    for (const Case& c : cases) {
        Rebuild();
        c.act();
        EXPECT_EQ(Flagged(), c.flagged) << c.name;
    }
}

}  // namespace
