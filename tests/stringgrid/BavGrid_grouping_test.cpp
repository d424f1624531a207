// Grouping: the layout of groups with summary rows, contracting a group,
// ungrouping back to the original rows, merged headers and sub-groups.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "stringgrid/BavFilter.h"

namespace {

using Texts = std::vector<AnsiString>;

class GroupingTest : public StringGridTest {
protected:
    void SetUp() override {
        StringGridTest::SetUp();
        Fill();
    }
    // A fresh grid of those rows.
    void Fill() {
        FreshGrid();
        grid->SetFixedCols(0);
        grid->SetColCount(3);
        const Texts groups = {"B", "A", "C", "A", "B", "C"};
        grid->SetRowCount(7);
        grid->SetCells(1, 0, "Kind");
        for (int r = 1; r <= 6; ++r) {
            grid->SetCells(1, r, groups[std::size_t(r - 1)]);
            grid->SetCells(2, r, "v" + std::to_string(r));
        }
        grid->SortSettings()->SetFull(true);
    }
    // Each row as "<kind>:<column 0>|<column 1>", kind N node, S summary.
    Texts Layout() {
        Texts rows;
        for (int r = 1; r < grid->RowCount(); ++r) {
            AnsiString kind = grid->IsNodeRow(r) ? "N" : (grid->IsSummaryRow(r) ? "S" : "");
            rows.push_back(kind + ":" + grid->Cells(0, r) + "|" + grid->Cells(1, r));
        }
        return rows;
    }
};

TEST_F(GroupingTest, GroupsGetHeadersAndSummaryRowsAndUngroupRestores) {
    grid->Grouping()->SetSummary(true);
    grid->Grouping()->SetSummaryColor(clYellow);
    grid->Group(1);
    EXPECT_EQ(grid->GroupColumn(), 1);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(Layout(), (Texts{"N:|A", ":|v2", ":|v4", "S:|", "N:|B", ":|v1", ":|v5", "S:|", "N:|C", ":|v3",
                               ":|v6", "S:|"}));
    EXPECT_EQ(grid->GetNodeSpan(1), 3);
    EXPECT_EQ(grid->GetCellBrushColor(1, 4), clYellow);
    EXPECT_EQ(grid->Row(), 1);

    grid->ContractNode(grid->RealRowIndex(5));
    EXPECT_EQ(Layout(), (Texts{"N:|A", ":|v2", ":|v4", "S:|", "N:|B", "S:|", "N:|C", ":|v3", ":|v6", "S:|"}))
        << "the summary row stays in view";

    grid->UnGroup();
    EXPECT_EQ(grid->GroupColumn(), -1);
    ASSERT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->Cells(1, 0), "Kind");
    ASSERT_EQ(grid->RowCount(), 7);
    for (int r = 1; r <= 6; ++r) {
        const int v = std::stoi(grid->Cells(2, r).substr(1));
        const char* kinds = "BACABC";
        EXPECT_EQ(grid->Cells(1, r), AnsiString(1, kinds[v - 1])) << r;
    }
    EXPECT_FALSE(grid->HasNodes());
}

// The node glyph and its indent take room from column 0's text: the
// column grows by the indent while grouped and gives it back after.
TEST_F(GroupingTest, ColumnZeroMakesRoomForTheNodeIndentWhileGrouped) {
    grid->SetColWidths(0, 80);
    grid->Group(1);
    EXPECT_EQ(grid->ColWidths(0), 80 + grid->CellNode()->NodeIndent());
    grid->UnGroup();
    EXPECT_EQ(grid->ColWidths(0), 80);
}

TEST_F(GroupingTest, ColumnCalculationsPassOverHeadersAndSummaries) {
    grid->Grouping()->SetSummary(true);
    grid->Group(1);
    // The group texts stand in column 1 beside the values.
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->IsNodeRow(r) || grid->IsSummaryRow(r)) grid->SetCells(1, r, "100");
    for (int r = 1; r < grid->RowCount(); ++r)
        if (!grid->IsNodeRow(r) && !grid->IsSummaryRow(r)) grid->SetCells(1, r, "2");
    EXPECT_EQ(grid->ColumnSum(1, 1, grid->RowCount() - 1), 12.0);
    EXPECT_EQ(grid->ColumnMax(1, 2, grid->RowCount() - 1), 2.0);
}

TEST_F(GroupingTest, MergedHeadersWithoutSummaryUngroupWithoutLosingRows) {
    grid->SetColCount(4);
    grid->Grouping()->SetMergeHeader(true);
    grid->Grouping()->SetMergeSummary(true);
    grid->Grouping()->SetHeaderColor(clAqua);
    grid->Group(1);
    EXPECT_EQ(Layout(), (Texts{"N:|A", ":|v2", ":|v4", "N:|B", ":|v1", ":|v5", "N:|C", ":|v3", ":|v6"}));
    EXPECT_TRUE(grid->IsMergedHorizontally(1, 1));
    EXPECT_EQ(grid->GetCellBrushColor(1, 1), clAqua);
    grid->UnGroup();
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_FALSE(grid->IsMergedHorizontally(1, 1));
}

// Grouping by a column the application shows blank, with the node column
// shown blank as well: a group keeps one stored text for its rows, so rows
// shown alike that hold different texts fall in groups of their own, and
// ungrouped, every row comes back with what it stored, in each column.
TEST_F(GroupingTest, AColumnShownBlankGroupsAndUngroupsWithEveryStoredText) {
    grid->Grouping()->SetSummary(true);
    for (int r = 1; r <= 6; ++r) grid->SetCells(0, r, "n" + std::to_string(r));
    Texts before;
    for (int r = 0; r < grid->RowCount(); ++r)
        before.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r));
    grid->SetOnGetDisplText([](TObject*, int col, int, AnsiString& text) {
        if (col <= 1) text.clear();
    });
    grid->SortSettings()->SetAutoSortForGrouping(false);
    grid->Group(1);
    ASSERT_EQ(grid->RowCount(), 19) << "B, A, C, A, B, C in turn: six headers, six rows, six summaries";
    grid->UnGroup();
    Texts after;
    for (int r = 0; r < grid->RowCount(); ++r)
        after.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r));
    EXPECT_EQ(after, before);
}

// A sub-group level of an ungrouped grid, on a column shown as stored or
// otherwise: rows shown alike that hold different texts are sub-groups of
// their own, and the level taken away gives every row its stored text back.
TEST_F(GroupingTest, ASubGroupLevelTakenAwayGivesEveryRowItsStoredTextBack) {
    const auto rows = [this] {
        Texts texts;
        for (int r = 0; r < grid->RowCount(); ++r) texts.push_back(grid->Cells(1, r) + "|" + grid->Cells(2, r));
        return texts;
    };
    for (const bool shownOtherwise : {false, true}) {
        SCOPED_TRACE(shownOtherwise ? "shown otherwise" : "shown as stored");
        Fill();
        const Texts before = rows();
        if (shownOtherwise)
            grid->SetOnGetDisplText([](TObject*, int col, int, AnsiString& text) {
                if (col == 2) text = "same";
            });
        grid->SubGroup(2);
        EXPECT_EQ(grid->RowCount(), 13) << "six sub-headers, one before each row";
        grid->RemoveGroupLevel(2);
        EXPECT_EQ(rows(), before);
    }
}

// Cells merged in the grouped view down over a summary and the next header,
// a header and its first row, or two rows of a group, then ungrouped: every
// row comes back with its group's value and its own text.
TEST_F(GroupingTest, MergesOverHeadersAndSummariesUngroupWithoutLosingValues) {
    const Texts rows = {"A/v2", "A/v4", "B/v1", "B/v5", "C/v3", "C/v6"};
    for (const bool summary : {false, true})
        for (int top = 1;; ++top) {
            Fill();
            grid->Grouping()->SetSummary(summary);
            grid->Group(1);
            if (top + 1 >= grid->RowCount()) break;
            grid->MergeCells(1, top, 1, 2);
            grid->UnGroup();
            Texts data;
            for (int r = 1; r < grid->RowCount(); ++r) data.push_back(grid->Cells(1, r) + "/" + grid->Cells(2, r));
            EXPECT_EQ(data, rows) << "rows " << top << " and " << top + 1 << " merged" << (summary ? ", summaries" : "");
        }
}

// Emptying marked rows (a cut, or the cells a drag moves away) empties the
// data rows only: a header or summary row is not data, and a data row stays
// in its group, hidden by a fold and given its group's value at UnGroup.
TEST_F(GroupingTest, EmptiedMarkedRowsStayInTheirGroups) {
    const std::vector<std::pair<const char*, std::function<void()>>> roads = {
        {"cut", [this] { grid->CutSelection(); }}, {"clear", [this] { grid->ClearSelectedCells(); }}};
    for (const auto& [name, empty] : roads) {
        Fill();
        grid->Grouping()->SetSummary(true);
        grid->Group(1);
        grid->MouseActions()->SetDisjunctRowSelect(true);
        for (int row : {2, 5, 8}) grid->SetRowSelect(row, true);  // v2 of A, B's header and summary
        empty();
        EXPECT_EQ(Layout(), (Texts{"N:|A", ":|", ":|v4", "S:|", "N:|B", ":|v1", ":|v5", "S:|", "N:|C", ":|v3",
                                   ":|v6", "S:|"}))
            << name;
        grid->ContractNode(grid->RealRowIndex(1));
        EXPECT_EQ(Layout(), (Texts{"N:|A", "S:|", "N:|B", ":|v1", ":|v5", "S:|", "N:|C", ":|v3", ":|v6", "S:|"}))
            << name << ": the fold hides the emptied row";
        grid->UnGroup();
        Texts rows;
        for (int r = 1; r < grid->RowCount(); ++r) rows.push_back(grid->Cells(1, r) + "|" + grid->Cells(2, r));
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (Texts{"A|", "A|v4", "B|v1", "B|v5", "C|v3", "C|v6"})) << name;
    }
}

// A block or a marked column emptied in the grouped view (cut, or the cells
// a drag moves away) empties its data rows only: a header keeps its group's
// value and its node, a summary row stays, and at UnGroup every row has its
// group's value back. Here the block runs from v4 over A's summary and B's
// header to v1, in the columns shown or (the grid selecting whole rows)
// with the node column.
TEST_F(GroupingTest, EmptiedBlocksAndColumnsLeaveTheGroupsHeadersAndSummaries) {
    const struct {
        const char* name;
        bool rowSelect, cellFormat, column;
        std::function<void(TBavStringGrid*)> empty;
    } roads[] = {
        {"a block cut", false, false, false, [](TBavStringGrid* g) { g->CutSelection(); }},
        {"a block cut with its cell objects", false, true, false, [](TBavStringGrid* g) { g->CutSelection(); }},
        {"whole rows cut with their cell objects", true, true, false, [](TBavStringGrid* g) { g->CutSelection(); }},
        {"a block emptied", false, false, false, [](TBavStringGrid* g) { g->ClearSelectedCells(); }},
        {"a marked column cut", false, false, true, [](TBavStringGrid* g) { g->CutSelection(); }},
    };
    for (const auto& road : roads) {
        Fill();
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        options.Include(goRangeSelect);
        if (road.rowSelect) options.Include(goRowSelect);
        grid->SetOptions(options);
        grid->Navigation()->SetAllowFmtClipboard(road.cellFormat);
        grid->Grouping()->SetSummary(true);
        grid->Group(1);
        if (road.column) {
            grid->MouseActions()->SetDisjunctColSelect(true);
            grid->SetColSelect(1, true);
        } else {
            grid->SetSelection(TGridRect(road.rowSelect ? 0 : 1, 3, 1, 6));
        }
        road.empty(grid);
        const Texts layout = road.column ? Texts{"N:|A", ":|", ":|", "S:|", "N:|B", ":|", ":|", "S:|", "N:|C", ":|",
                                                 ":|", "S:|"}
                                         : Texts{"N:|A", ":|v2", ":|", "S:|", "N:|B", ":|", ":|v5", "S:|", "N:|C",
                                                 ":|v3", ":|v6", "S:|"};
        EXPECT_EQ(Layout(), layout) << road.name;
        grid->ContractNode(grid->RealRowIndex(5));
        EXPECT_EQ(grid->RowCount(), 11) << road.name << ": B's fold takes in its own rows";
        grid->UnGroup();
        Texts rows;
        for (int r = 1; r < grid->RowCount(); ++r) rows.push_back(grid->Cells(1, r) + "|" + grid->Cells(2, r));
        std::sort(rows.begin(), rows.end());
        const Texts values = road.column ? Texts{"A|", "A|", "B|", "B|", "C|", "C|"}
                                         : Texts{"A|", "A|v2", "B|", "B|v5", "C|v3", "C|v6"};
        EXPECT_EQ(rows, values) << road.name;
    }
}

TEST_F(GroupingTest, GroupingAGridWithoutDataRowsChangesNothing) {
    grid->SetFixedRowAlways(true);
    grid->SetRowCount(1);
    ASSERT_EQ(grid->FixedRows(), 1);
    grid->Group(1);
    EXPECT_EQ(grid->GroupColumn(), -1);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 1);
}

// Column 0 carries the nodes' glyphs: a grid without fixed columns asked
// to group by it stays a plain list, which UnGroup leaves as it is, every
// record in one row.
TEST_F(GroupingTest, GroupingByColumnZeroLeavesEveryRecordWhole) {
    const std::vector<std::pair<const char*, std::function<void(TBavStringGrid*)>>> roads = {
        {"Group", [](TBavStringGrid* g) { g->Group(0); }},
        {"SubGroup", [](TBavStringGrid* g) { g->SubGroup(0); }},
    };
    for (const auto& [what, road] : roads) {
        Fill();
        for (int r = 1; r <= 6; ++r) grid->SetCells(0, r, "id" + std::to_string(r));
        road(grid);
        grid->UnGroup();
        EXPECT_EQ(grid->GroupColumn(), -1) << what;
        ASSERT_EQ(grid->RowCount(), 7) << what;
        ASSERT_EQ(grid->ColCount(), 3) << what;
        EXPECT_EQ(grid->Cells(1, 0), "Kind") << what;
        for (int r = 1; r <= 6; ++r) {
            const std::string id = "id" + std::to_string(r);
            int at = 1;
            while (at < grid->RowCount() && grid->Cells(0, at) != id) ++at;
            ASSERT_LT(at, grid->RowCount()) << what << ": " << id << " is gone";
            EXPECT_EQ(grid->Cells(2, at), "v" + std::to_string(r)) << what << ": " << id;
        }
    }
}

TEST_F(GroupingTest, SubGroupsFoldRunsInsideGroupsAndGoAgain) {
    grid->SetColCount(4);
    const Texts sub = {"x", "y", "y", "x", "x", "y"};
    for (int r = 1; r <= 6; ++r) grid->SetCells(3, r, sub[std::size_t(r - 1)]);
    grid->Group(1);  // A: v2 v4, B: v1 v5, C: v3 v6; the sub values now in column 2
    auto layout = [this] {
        Texts rows;
        for (int r = 1; r < grid->RowCount(); ++r)
            rows.push_back((grid->IsNodeRow(r) ? "N" + std::to_string(grid->GetNodeLevel(r)) : AnsiString()) + ":" +
                           grid->Cells(1, r) + "|" + grid->Cells(2, r) + "|" + grid->Cells(3, r));
        return rows;
    };
    const Texts grouped = layout();
    // Column 2 is the last: the sub-headers show their values in it.
    grid->SubGroup(2);
    EXPECT_EQ(layout(), (Texts{"N1:A||", "N2:|y|", ":v2||", "N2:|x|", ":v4||", "N1:B||", "N2:|x|", ":v1||",
                               ":v5||", "N1:C||", "N2:|y|", ":v3||", ":v6||"}));
    EXPECT_EQ(grid->GetNodeSpan(1), 5);
    grid->ContractAll();
    EXPECT_EQ(grid->RowCount(), 4);
    grid->ExpandAll();
    grid->RemoveGroupLevel(2);
    EXPECT_EQ(layout(), grouped);
}

// A grid that counts the row-height updates its layout goes through.
class HeightCountingGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    int heightChanges = 0;

protected:
    void RowHeightsChanged() override {
        ++heightChanges;
        TBavStringGrid::RowHeightsChanged();
    }
};

// Groups of four rows in two sub-runs, the rows of two heights in turn, so
// that a row moving up by one changes its height: the level's removal moves
// each row once, and its height updates grow with the rows, not with their
// square. Each row is back with its sub-value and its height.
TEST_F(StringGridTest, RemovingASubGroupLevelMovesEachRowOnce) {
    auto heightChanges = [&](int groups) {
        const std::unique_ptr<HeightCountingGrid> counting(new HeightCountingGrid(form));
        counting->SetParent(form);
        counting->SetColCount(4);
        counting->SetRowCount(1 + 4 * groups);
        for (int r = 1; r <= 4 * groups; ++r) {
            counting->SetCells(1, r, std::to_string(100000 + (r - 1) / 4));
            counting->SetCells(2, r, (r - 1) % 4 < 2 ? "x" : "y");
            counting->SetCells(3, r, std::to_string(r));
            counting->SetRowHeights(r, 20 + r % 2);
        }
        counting->Group(1);  // the sub-values now in column 1
        auto rows = [&counting] {
            std::vector<std::string> texts;
            for (int r = 0; r < counting->RowCount(); ++r)
                texts.push_back(std::string(counting->IsNodeRow(r) ? "N" : "") + ":" + counting->Cells(1, r) + "|" +
                                counting->Cells(2, r) + "|" + std::to_string(counting->RowHeights(r)));
            return texts;
        };
        const std::vector<std::string> grouped = rows();
        counting->SubGroup(1);
        EXPECT_EQ(counting->RowCount(), int(grouped.size()) + 2 * groups);
        counting->heightChanges = 0;
        counting->RemoveGroupLevel(1);
        EXPECT_EQ(rows(), grouped);
        return counting->heightChanges;
    };
    const int small = heightChanges(100), large = heightChanges(200);
    EXPECT_LE(10 * large, 23 * small) << small << " height updates, then " << large;
}

TEST_F(GroupingTest, AContractedGroupFiltersAndUngroupsWhole) {
    grid->Group(1);
    grid->ContractNode(grid->RealRowIndex(4));  // B: v1 v5
    TFilterData* condition = grid->Filter()->Add();
    condition->SetColumn(1);
    condition->SetCondition("!v5");
    grid->SetFilterActive(true);
    EXPECT_EQ(Layout(), (Texts{"N:|A", ":|v2", ":|v4", "N:|B", "N:|C", ":|v3", ":|v6"}));
    grid->ExpandNode(grid->RealRowIndex(4));
    EXPECT_EQ(Layout(), (Texts{"N:|A", ":|v2", ":|v4", "N:|B", ":|v1", "N:|C", ":|v3", ":|v6"}));
    grid->ContractAll();
    EXPECT_EQ(Layout(), (Texts{"N:|A", "N:|B", "N:|C"}));
    grid->SetFilterActive(false);
    grid->ExpandAll();
    EXPECT_EQ(Layout(), (Texts{"N:|A", ":|v2", ":|v4", "N:|B", ":|v1", ":|v5", "N:|C", ":|v3", ":|v6"}));
    grid->UnGroup();
    ASSERT_EQ(grid->RowCount(), 7);
    for (int r = 1; r <= 6; ++r) {
        const int v = std::stoi(grid->Cells(2, r).substr(1));
        EXPECT_EQ(grid->Cells(1, r), AnsiString(1, "BACABC"[v - 1])) << r;
    }
}

// The platform moves a column where a header drag ends.
class TDraggableGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    using TBavStringGrid::MoveColumn;
};

// A grouped view whose columns are dragged, put in or taken out (the
// headers' own too), sorted by the application, or sub-grouped by its last
// column and sorted by a header click, ends with
// every repair in its own row: each value under its own title, wherever
// the columns stand.
TEST_F(StringGridTest, ColumnsChangedInAGroupedViewUngroupIntoTheirOwnRows) {
    const char* const table[][4] = {{"单号", "品牌", "故障", "价格"}, {"#1", "华为", "屏幕", "300"},
                                    {"#2", "苹果", "电池", "200"},   {"#3", "华为", "主板", "500"},
                                    {"#4", "小米", "屏幕", "250"},   {"#5", "苹果", "屏幕", "400"},
                                    {"#6", "华为", "电池", "150"},   {"#7", "小米", "主板", "600"}};
    struct TCase {
        const char* what;
        int group;
        std::function<void(TDraggableGrid*)> change;
    };
    const std::vector<TCase> cases = {
        {"the headers' column dragged right", 1, [](TDraggableGrid* g) { g->MoveColumn(1, 2); }},
        {"a column dragged onto the headers' place", 1, [](TDraggableGrid* g) { g->MoveColumn(2, 1); }},
        {"a column put in before the headers", 2, [](TDraggableGrid* g) { g->InsertCols(1, 1); }},
        {"a column before the grouped one taken out", 3, [](TDraggableGrid* g) { g->RemoveCols(2, 1); }},
        {"the headers' column taken out", 3, [](TDraggableGrid* g) { g->RemoveCols(1, 1); }},
        {"sorted by the application", 1,
         [](TDraggableGrid* g) {
             g->SortSettings()->SetColumn(2);
             g->QSort();
         }},
        {"the last column sub-grouped", 1, [](TDraggableGrid* g) { g->SubGroup(2); }},
        {"sub-grouped, then a column dragged", 1,
         [](TDraggableGrid* g) {
             g->SubGroup(1);
             g->MoveColumn(2, 1);
         }},
        {"sub-grouped, then a header click", 1,
         [](TDraggableGrid* g) {
             g->SubGroup(1);
             g->SortSettings()->SetColumn(2);
             g->SortSettings()->SetDirection(sdDescending);
             g->SortNodes();
         }},
    };
    for (const TCase& c : cases) {
        auto* g = new TDraggableGrid(form);
        g->SetParent(form);
        g->SetColCount(4);
        g->SetRowCount(8);
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 4; ++col) g->SetCells(col, r, table[r][col]);
        g->Group(c.group);
        c.change(g);
        g->UnGroup();
        ASSERT_EQ(g->RowCount(), 8) << c.what;
        for (int r = 1; r < 8; ++r) {
            const AnsiString id = g->Cells(0, r);
            const int source = std::stoi(id.substr(1));
            for (int col = 1; col < g->ColCount(); ++col) {
                const AnsiString title = g->Cells(col, 0);
                const auto* at = std::find_if(table[0], table[0] + 4, [&](const char* t) { return title == t; });
                const AnsiString want = at == table[0] + 4 ? AnsiString() : AnsiString(table[source][at - table[0]]);
                EXPECT_EQ(g->Cells(col, r), want) << c.what << ": " << id << " under " << title;
            }
        }
        delete g;
    }
}

}  // namespace
