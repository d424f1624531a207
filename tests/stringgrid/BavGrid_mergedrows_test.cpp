// A vertical merge that loses its base cell through the grid's own row,
// clearing and colour operations stays a sound merge (or is split), and a
// covered cell whose base is gone counts as a cell of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grid_fixture.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFilter.h"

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

// The platform moves a column or a row where a header drag ends.
class TDraggableGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    using TBavStringGrid::MoveColumn;
    using TBavStringGrid::MoveRow;
};

using MovedMergesTest = StringGridTest;

// A column or row moved through merged areas: an area the move carries
// whole moves with its cells, one it would tear is split; every cell keeps
// its text and no area reaches a cell that is not its own.
TEST_F(MovedMergesTest, AreasMoveWholeOrAreSplit) {
    const struct {
        bool column;
        int from, to;
        TGridRect merged;  // left, top, right, bottom
        std::vector<TGridRect> after;
    } cases[] = {
        {true, 2, 4, {1, 1, 2, 1}, {}},
        {true, 2, 4, {2, 1, 2, 3}, {{4, 1, 4, 3}}},
        {true, 1, 4, {3, 1, 4, 2}, {{2, 1, 3, 2}}},
        {true, 4, 1, {3, 1, 4, 2}, {}},
        {true, 4, 1, {2, 1, 3, 2}, {{3, 1, 4, 2}}},
        {false, 3, 5, {1, 2, 1, 3}, {}},
        {false, 1, 4, {1, 2, 2, 3}, {{1, 1, 2, 2}}},
        {false, 1, 5, {1, 1, 3, 1}, {{1, 5, 3, 5}}},
        {false, 5, 1, {1, 4, 1, 5}, {}},
    };
    for (const auto& c : cases) {
        auto* moved = new TDraggableGrid(form);
        moved->SetParent(form);
        moved->SetColCount(6);
        moved->SetRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 6; ++col) moved->SetCells(col, r, std::to_string(col) + ":" + std::to_string(r));
        const TGridRect& m = c.merged;
        moved->MergeCells(m.Left, m.Top, m.Right - m.Left + 1, m.Bottom - m.Top + 1);
        if (c.column)
            moved->MoveColumn(c.from, c.to);
        else
            moved->MoveRow(c.from, c.to);
        const std::string what = std::string(c.column ? "column " : "row ") + std::to_string(c.from) + " to " +
                                 std::to_string(c.to) + ", area at " + std::to_string(m.Left) + "," +
                                 std::to_string(m.Top);
        EXPECT_EQ(moved->MergedAreasIn({0, 0, 5, 5}), c.after) << what;
        const int col = c.column ? c.to : 1, row = c.column ? 1 : c.to;
        const std::string text = c.column ? std::to_string(c.from) + ":1" : "1:" + std::to_string(c.from);
        EXPECT_EQ(moved->Cells(col, row), text) << what;
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 6; ++x) {
                const TGridCoord base = moved->GetBaseCell(x, r);
                const TGridCoord span = moved->GetCellSpan(base.X, base.Y);
                EXPECT_TRUE(base.X + span.X < 6 && base.Y + span.Y < 6) << what;
            }
        delete moved;
    }

    // A hidden row's area among the columns that shift moves whole as a
    // shown row's does, and is whole when the row comes back.
    auto* moved = new TDraggableGrid(form);
    moved->SetParent(form);
    moved->SetColCount(6);
    moved->SetRowCount(6);
    for (const int row : {1, 4}) moved->MergeCells(2, row, 2, 1);
    moved->HideRows(4, 4);
    moved->MoveColumn(1, 4);
    moved->UnHideRows(4, 4);
    EXPECT_EQ(moved->MergedAreasIn({0, 0, 5, 5}), (std::vector<TGridRect>{{1, 1, 2, 1}, {1, 4, 2, 4}}));
}

// Shown rows reordered under a filter, by a drag, a swap or a sort: an
// area whose rows all arrive together and in their order moves with them;
// one whose rows part is split where it tears, each cell keeping its text.
// No area covers a cell that is not its own, and the filtered rows stay
// where they were.
TEST_F(MovedMergesTest, ReorderedRowsCarryTheirAreasOrSplitThemWhereTorn) {
    // Key in column 1; rows "f" and "g" are filtered out, leaving e a b c d
    // in view at rows 1 to 5. Areas: column 2 over a and b, column 3 over e
    // and a, columns 2 and 3 of d.
    const char* const keys[] = {"e", "f", "a", "b", "c", "g", "d"};
    const struct {
        const char* name;
        std::function<void(TDraggableGrid*)> reorder;
        std::vector<const char*> order;
        std::vector<TGridRect> after;
    } cases[] = {
        {"a sort", [](TDraggableGrid* g) {
             g->SortSettings()->SetColumn(1);
             g->QSort();
         },
         {"a", "b", "c", "d", "e"}, {{2, 1, 2, 2}, {2, 4, 3, 4}}},
        {"a drag of e below c", [](TDraggableGrid* g) { g->MoveRow(1, 4); },
         {"a", "b", "c", "e", "d"}, {{2, 1, 2, 2}, {2, 5, 3, 5}}},
        {"a and d swapped", [](TDraggableGrid* g) { g->SwapRows(2, 5); },
         {"e", "d", "b", "c", "a"}, {{2, 2, 3, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* g = new TDraggableGrid(form);
        g->SetParent(form);
        g->SetColCount(5);
        g->SetRowCount(8);
        for (int r = 1; r < 8; ++r) {
            const std::string key = keys[r - 1];
            g->SetCells(1, r, key);
            g->SetCells(2, r, "2:" + key);
            g->SetCells(3, r, "3:" + key);
            g->SetCells(4, r, key == "f" || key == "g" ? "out" : "in");
        }
        TFilterData* data = g->Filter()->Add();
        data->SetColumn(4);
        data->SetCondition("in");
        g->SetFilterActive(true);
        ASSERT_EQ(g->RowCount(), 6);
        g->MergeCells(2, 2, 1, 2);
        g->MergeCells(3, 1, 1, 2);
        g->MergeCells(2, 5, 2, 1);
        c.reorder(g);
        for (std::size_t k = 0; k < c.order.size(); ++k) {
            const int row = int(k) + 1;
            EXPECT_EQ(g->Cells(1, row), c.order[k]);
            EXPECT_EQ(g->Cells(2, row), AnsiString("2:") + c.order[k]);
            EXPECT_EQ(g->Cells(3, row), AnsiString("3:") + c.order[k]);
        }
        const std::vector<TGridRect> areas = g->MergedAreasIn({0, 0, 4, g->RowCount() - 1});
        EXPECT_EQ(areas, c.after);
        for (int r = 0; r < g->RowCount(); ++r)
            for (int x = 0; x < 5; ++x) {
                const TGridCoord base = g->GetBaseCell(x, r);
                const TGridCoord span = g->GetCellSpan(base.X, base.Y);
                EXPECT_TRUE(x <= base.X + std::max(0, span.X) && r <= base.Y + std::max(0, span.Y))
                    << "cell " << x << "," << r << " covered by an area that does not reach it";
            }
        for (const TGridRect& area : areas)
            for (int r = area.Top; r <= area.Bottom; ++r)
                for (int x = area.Left; x <= area.Right; ++x)
                    EXPECT_EQ(g->GetBaseCell(x, r), (TGridCoord{area.Left, area.Top})) << x << "," << r;
        g->SetFilterActive(false);
        ASSERT_EQ(g->RowCount(), 8);
        EXPECT_EQ(g->Cells(1, 2), "f");
        EXPECT_EQ(g->Cells(1, 6), "g");
        delete g;
    }
}

// Areas within one row belong to that row as its texts do: a sort, by
// whatever road it takes, puts each row down with its areas whole, over
// the same columns. Row "f" is merged from the fixed column into the sort
// column, "c" from the sort column on, "b" and "d" elsewhere; the title
// spans the fixed row and the fixed column holds an area over the last two
// rows. A column that moves alone, or stays while the rows move, splits
// the areas that reach out of it, each cell keeping its text.
TEST_F(MovedMergesTest, ASortPutsEachRowDownWithItsOwnAreas) {
    const char* const keys[] = {"e", "c", "a", "f", "b", "d"};
    const std::map<std::string, std::pair<int, int>> spans = {
        {"f", {0, 1}}, {"c", {1, 2}}, {"b", {2, 4}}, {"d", {3, 5}}};
    const auto none = [](TBavStringGrid*) {};
    const auto singleColumn = [](TBavStringGrid* g) { g->SortSettings()->SetSingleColumn(true); };
    const auto normalCellsOnly = [](TBavStringGrid* g) { g->SortSettings()->SetNormalCellsOnly(true); };
    const struct {
        const char* name;
        std::function<void(TBavStringGrid*)> settings;
        bool indexed, undone;
        const char* order;       // of the rows, by the texts that stay with them
        const char* column1;     // the sort column, top down
        const char* split = "";  // rows whose areas the sort cannot carry whole
        bool fixedAreaStays = false;  // the fixed column's area over the last two rows
    } cases[] = {
        {"ascending", none, false, false, "abcdef", "abcdef"},
        {"descending", [](TBavStringGrid* g) { g->SortSettings()->SetDirection(sdDescending); }, false, false,
         "fedcba", "fedcba"},
        {"through a display hook",
         [](TBavStringGrid* g) { g->SetOnGetDisplText([](TObject*, int, int, AnsiString&) {}); }, false, false,
         "abcdef", "abcdef"},
        {"indexed", none, true, false, "abcdef", "abcdef"},
        {"undone", none, false, true, "ecafbd", "ecafbd"},
        {"one column alone", singleColumn, false, false, "ecafbd", "abcdef", "cf", true},
        {"one column alone, undone", singleColumn, false, true, "ecafbd", "ecafbd", "cf", true},
        {"normal cells only", normalCellsOnly, false, false, "abcdef", "abcdef", "f", true},
        {"normal cells only, undone", normalCellsOnly, false, true, "ecafbd", "ecafbd", "f", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshGrid();
        grid->SetColCount(6);
        grid->SetRowCount(7);
        for (int r = 1; r < 7; ++r) {
            const std::string key = keys[r - 1];
            grid->SetCells(0, r, key);
            grid->SetCells(1, r, key);
            for (int col = 2; col < 6; ++col) grid->SetCells(col, r, std::to_string(col) + ":" + key);
            if (spans.count(key)) {
                const auto [left, right] = spans.at(key);
                grid->MergeCells(left, r, right - left + 1, 1);
            }
        }
        grid->MergeCells(0, 0, 6, 1);
        grid->MergeCells(0, 5, 1, 2);
        grid->SortSettings()->SetColumn(1);
        c.settings(grid);
        if (c.indexed) {
            grid->SortIndexes()->AddIndex(1, true);
            grid->QSortIndexed();
        } else {
            grid->QSort();
        }
        if (c.undone) grid->UnSort();
        std::string order, column1;
        std::vector<TGridRect> expected{{0, 0, 5, 0}};
        if (c.fixedAreaStays) expected.push_back({0, 5, 0, 6});
        for (int r = 1; r < 7; ++r) {
            const std::string key = grid->Cells(2, r).substr(2);
            order += key;
            column1 += grid->Cells(1, r);
            for (int col = 3; col < 6; ++col) EXPECT_EQ(grid->Cells(col, r), std::to_string(col) + ":" + key);
            if (spans.count(key) && !std::strchr(c.split, key[0]))
                expected.push_back({spans.at(key).first, r, spans.at(key).second, r});
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(column1, c.column1);
        std::sort(expected.begin(), expected.end(), [](const TGridRect& a, const TGridRect& b) {
            return std::pair(a.Top, a.Left) < std::pair(b.Top, b.Left);
        });
        const std::vector<TGridRect> areas = grid->MergedAreasIn({0, 0, 5, 6});
        EXPECT_EQ(areas, expected);
        for (const TGridRect& area : areas)
            for (int r = area.Top; r <= area.Bottom; ++r)
                for (int x = area.Left; x <= area.Right; ++x)
                    EXPECT_EQ(grid->GetBaseCell(x, r), (TGridCoord{area.Left, area.Top})) << x << "," << r;
    }
}

// Grouping puts a header between the rows of two groups: an area over rows
// of both is split there, one inside a group stays whole with its rows, and
// no header ends up inside an area.
TEST_F(MovedMergesTest, GroupingSplitsOnlyTheAreasAHeaderComesInto) {
    grid->SetColCount(4);
    grid->SetRowCount(5);
    const char* const values[] = {"x", "x", "y", "y"};
    for (int r = 1; r < 5; ++r) {
        grid->SetCells(0, r, "id" + std::to_string(r));
        grid->SetCells(1, r, values[r - 1]);
        grid->SetCells(2, r, "2:" + std::to_string(r));
        grid->SetCells(3, r, "3:" + std::to_string(r));
    }
    grid->SortSettings()->SetAutoSortForGrouping(false);
    grid->MergeCells(2, 1, 1, 2);  // inside the x group
    grid->MergeCells(3, 2, 1, 2);  // over an x row and a y row
    grid->Group(1);
    std::vector<std::pair<std::string, int>> areas;  // base text, rows
    for (const TGridRect& area : grid->MergedAreasIn({0, 0, grid->ColCount() - 1, grid->RowCount() - 1})) {
        if (area.Bottom > area.Top)
            areas.emplace_back(grid->Cells(area.Left, area.Top), area.Bottom - area.Top + 1);
        for (int r = area.Top; r <= area.Bottom; ++r)
            EXPECT_FALSE(grid->IsNodeRow(r)) << "a header inside the area at row " << area.Top;
    }
    EXPECT_EQ(areas, (std::vector<std::pair<std::string, int>>{{"2:1", 2}}));
    grid->UnGroup();
    ASSERT_EQ(grid->RowCount(), 5);
    for (int r = 1; r < 5; ++r) {
        EXPECT_EQ(grid->Cells(1, r), values[r - 1]);
        EXPECT_EQ(grid->Cells(2, r), "2:" + std::to_string(r));
        EXPECT_EQ(grid->Cells(3, r), "3:" + std::to_string(r));
    }
}

// Columns id, brand, model and note under their titles, row r holding
// "id<r>", the r-th brand, "m<r>" and "n<r>".
void FillBrands(TBavStringGrid* g, const std::vector<const char*>& brands) {
    g->SetColCount(4);
    g->SetRowCount(int(brands.size()) + 1);
    g->SetCells(1, 0, "brand");
    g->SetCells(2, 0, "model");
    g->SetCells(3, 0, "note");
    for (int r = 1; r <= int(brands.size()); ++r) {
        g->SetCells(0, r, "id" + std::to_string(r));
        g->SetCells(1, r, brands[std::size_t(r - 1)]);
        g->SetCells(2, r, "m" + std::to_string(r));
        g->SetCells(3, r, "n" + std::to_string(r));
    }
}

// Groups by brand, merges the model column and the next over two rows of
// the grouped view from the first row `from` (model column, row) takes and
// sub-groups by model; the model column of the grouped view, or -1.
int SubGroupOverArea(TBavStringGrid* g, const std::function<bool(int, int)>& from) {
    g->Group(1);
    int model = -1;
    for (int c = 0; c < g->ColCount(); ++c)
        if (g->Cells(c, 0) == "model") model = c;
    EXPECT_GE(model, 0);
    int first = -1;
    for (int r = 1; r < g->RowCount() && first < 0 && model >= 0; ++r)
        if (from(model, r)) first = r;
    EXPECT_GE(first, 0);
    if (first < 0) return -1;
    g->MergeCells(model, first, 2, 2);
    g->SubGroup(model);
    return model;
}

// A level grouped by a column its areas take in goes by each row's own
// value, not the area's text a covered cell shows, and gives every row its
// own value back when it ends: by Group with an area across the grouped
// column, and by SubGroup with an area over rows of the grouped view, one
// that starts on a header among them; an area made later from a sub-header
// over its row leaves the row its own text when the sub-header goes.
TEST_F(MovedMergesTest, AGroupingLevelGivesEveryCoveredRowItsOwnValueBack) {
    const struct {
        const char* name;
        std::function<void(TBavStringGrid*)> round;
    } cases[] = {
        {"Group across an area",
         [](TBavStringGrid* g) {
             g->MergeCells(1, 1, 2, 1);  // brand and model of id1
             g->Group(2);
             g->UnGroup();
         }},
        {"SubGroup over an area of the grouped view",
         [](TBavStringGrid* g) {
             // From the first data row of the A group.
             const int model = SubGroupOverArea(g, [g](int col, int r) { return g->Cells(col, r) == "m1"; });
             g->RemoveGroupLevel(model);
             g->UnGroup();
         }},
        {"SubGroup over an area from a header, ended by UnGroup",
         [](TBavStringGrid* g) {
             // From the A group's header, its text in the model column.
             SubGroupOverArea(g, [g](int, int r) { return g->IsNodeRow(r); });
             g->UnGroup();
         }},
        {"An area from a sub-header over its row, the level taken away",
         [](TBavStringGrid* g) {
             g->Group(1);
             g->SubGroup(1);  // by model, the sub-headers' texts in the note column
             ASSERT_TRUE(g->IsNodeRow(2) && !g->IsNodeRow(3));
             g->MergeCells(2, 2, 1, 2);  // the first sub-header's note and its row's
             g->RemoveGroupLevel(1);
             g->UnGroup();
         }},
    };
    const std::vector<const char*> brands = {"A", "A", "B", "B"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshGrid();
        FillBrands(grid, brands);
        c.round(grid);
        ASSERT_EQ(grid->RowCount(), 5);
        ASSERT_EQ(grid->ColCount(), 4);
        for (int r = 1; r < 5; ++r) {
            const int id = std::stoi(grid->Cells(0, r).substr(2));
            EXPECT_EQ(grid->Cells(1, r), brands[std::size_t(id - 1)]) << "id" << id;
            EXPECT_EQ(grid->Cells(2, r), "m" + std::to_string(id)) << "id" << id;
            EXPECT_EQ(grid->Cells(3, r), "n" + std::to_string(id)) << "id" << id;
        }
    }
}

// The areas of a grid that reach past it or hold a cell that is not their
// own, described; empty when every area is sound.
std::string UnsoundAreas(TBavStringGrid* g) {
    std::string unsound;
    for (const TGridRect& area : g->MergedAreasIn({0, 0, g->ColCount() - 1, g->RowCount() - 1})) {
        const std::string at = std::to_string(area.Left) + "," + std::to_string(area.Top);
        if (area.Right >= g->ColCount() || area.Bottom >= g->RowCount()) unsound += "area at " + at + " past the grid; ";
        for (int r = area.Top; r <= std::min(area.Bottom, g->RowCount() - 1); ++r)
            for (int c = area.Left; c <= std::min(area.Right, g->ColCount() - 1); ++c)
                if (g->GetBaseCell(c, r) != TGridCoord{area.Left, area.Top})
                    unsound += "area at " + at + " over " + std::to_string(c) + "," + std::to_string(r) + "; ";
    }
    return unsound;
}

// An area never outlives the cells it covers nor shares one with another:
// a merge over an area of the grouped view, the grouping ended and the list
// written again down to one row, then sorted; a column count lowered
// through an area, a hidden row's too, which keeps the columns that stay
// (the cells cut off come back, on their own, with a larger count).
TEST_F(MovedMergesTest, NoAreaOutlivesItsCellsOrSharesThem) {
    const struct {
        const char* name;
        std::function<void(TBavStringGrid*)> act;
        std::vector<TGridRect> after;
    } cases[] = {
        {"a merge over an area of the grouped view, a refill and a sort",
         [](TBavStringGrid* g) {
             g->Group(1);  // id, model, note: x over rows 2 and 3, y over row 5
             g->MergeCells(1, 2, 1, 2);
             g->MergeCells(0, 3, 2, 1);
             g->UnGroup();
             g->SetColCount(4);
             g->SetRowCount(2);
             g->SortSettings()->SetColumn(0);
             g->QSort();
         },
         {}},
        {"the column count lowered through an area",
         [](TBavStringGrid* g) {
             g->MergeCells(1, 1, 3, 2);
             g->SetColCount(3);
         },
         {{1, 1, 2, 2}}},
        {"the column count lowered through an area of a hidden row",
         [](TBavStringGrid* g) {
             g->MergeCells(1, 2, 3, 1);
             g->HideRows(2, 2);
             g->SetColCount(3);
             g->UnHideRows(2, 2);
         },
         {{1, 2, 2, 2}}},
        {"the column count lowered to an area's first column, then raised",
         [](TBavStringGrid* g) {
             g->MergeCells(2, 1, 2, 1);
             g->SetColCount(3);
             g->SetColCount(4);
         },
         {}},
    };
    const std::vector<const char*> brands = {"x", "x", "y"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshGrid();
        grid->SetFixedCols(0);
        FillBrands(grid, brands);
        c.act(grid);
        EXPECT_EQ(UnsoundAreas(grid), "");
        EXPECT_EQ(grid->MergedAreasIn({0, 0, grid->ColCount() - 1, grid->RowCount() - 1}), c.after);
        for (int r = 1; r < grid->RowCount(); ++r) {
            EXPECT_EQ(grid->Cells(0, r), "id" + std::to_string(r));
            for (int col = 2; col < grid->ColCount(); ++col)
                EXPECT_EQ(grid->Cells(col, r), (col == 2 ? "m" : "n") + std::to_string(r)) << col << "," << r;
        }
    }
}

}  // namespace
