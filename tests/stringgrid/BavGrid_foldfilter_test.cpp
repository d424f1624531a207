// A group folded and opened again, one group or all, shows what it showed
// before: the rows the filter keeps out stay out of view, and every row
// keeps its texts when the grouping ends.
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

// id | 品牌 | 故障 over eight records, grouped by brand: 华为 id1 id3 id7,
// 小米 id2 id4 id6, 苹果 id5 id8; faults f1..f8.
class FoldFilterTest : public BrandRecordsTest {
protected:
    // The rows in view: headers as their text in brackets, records by id.
    Rows Shown() {
        Rows rows;
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grid->IsSummaryRow(r)) continue;
            const int textCol = grid->GroupColumn() >= 0 ? 1 : 0;
            rows.push_back(grid->IsNodeRow(r) ? "[" + grid->Cells(textCol, r) + "]" : grid->Cells(0, r));
        }
        return rows;
    }
    int Header(const char* text) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->IsNodeRow(r) && grid->Cells(1, r) == text) return r;
        ADD_FAILURE() << "no header " << text;
        return 1;
    }
    int RowOf(const char* id) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == id) return r;
        ADD_FAILURE() << "no row " << id;
        return 1;
    }
    // A filter on the fault column as it stands in the grouped view.
    void FilterFault(const char* condition) {
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(grid->GroupColumn() >= 0 ? 1 : 2);
        data->SetCondition(condition);
        grid->SetFilterActive(true);
    }
    void FoldAndOpen(const char* header) {
        grid->ContractNode(grid->RealRowIndex(Header(header)));
        grid->ExpandNode(grid->RealRowIndex(Header(header)));
    }
};

TEST_F(FoldFilterTest, AGroupOpenedAgainShowsWhatItShowedBefore) {
    struct Case {
        const char* name;
        std::function<void()> hide;  // while grouped
        std::function<void()> fold;
    };
    const Case cases[] = {
        {"filtered, one group folded and opened", [this] { FilterFault("f1|f3|f5|f7"); },
         [this] { FoldAndOpen("华为"); }},
        {"filtered, every group folded and opened", [this] { FilterFault("f1|f3|f5|f7"); },
         [this] {
             grid->ContractAll();
             grid->ExpandAll();
         }},
    };
    for (bool summary : {false, true}) {
        for (const Case& c : cases) {
            Rebuild();
            grid->Grouping()->SetSummary(summary);
            grid->Group(1);
            c.hide();
            const Rows before = Shown();
            c.fold();
            EXPECT_EQ(Shown(), before) << c.name << (summary ? ", with summaries" : "");
            grid->UnGroup();
            grid->SetFilterActive(false);
            grid->UnHideAllRows();
            Rows all;
            for (int r = 1; r < grid->RowCount(); ++r)
                all.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r));
            std::sort(all.begin(), all.end());
            EXPECT_EQ(all, (Rows{"id1|华为|f1", "id2|小米|f2", "id3|华为|f3", "id4|小米|f4", "id5|苹果|f5",
                                 "id6|小米|f6", "id7|华为|f7", "id8|苹果|f8"}))
                << c.name << (summary ? ", with summaries" : "");
        }
    }
}

}  // namespace
