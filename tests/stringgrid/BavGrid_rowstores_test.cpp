// Every store the grid keeps per row follows its row through every row
// operation: a probe is put into each store on one record's row, the
// operation runs, and the probe must be found on that record's row and on
// no other. Node spans live only in a grouped view and hidden rows keep
// their real index while the rows around them sort or group: the grouped
// records' tests and the model test follow those.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brand_records.h"
#include "grid_fixture.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavObj.h"
#include "stringgrid/BavOptions.h"

namespace {

class RowStoresTest : public BuiltGridTest {
public:
    void Build() override {
        grid->SetBounds(0, 0, 500, 300);
        grid->SetFixedCols(0);
        FillBrandRecords(grid, 4);
        grid->MouseActions()->SetDisjunctRowSelect(true);
        grid->ShowModified()->SetEnabled(true);
        grid->Navigation()->SetAllowDeleteRow(true);
        form->Show();
        grid->SetFocus();
        ProcessMessages();
    }
    // The display row of a record, -1 when it is not in view.
    int RowOf(const std::string& id) {
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == id) return r;
        return -1;
    }
    // The display rows for which `has` holds.
    std::vector<int> RowsWith(const std::function<bool(int)>& has) {
        std::vector<int> rows;
        for (int r = 0; r < grid->RowCount(); ++r)
            if (has(r)) rows.push_back(r);
        return rows;
    }
    TControl control{nullptr};
};

struct Probe {
    const char* store;
    // Puts the probe on display row `row`.
    std::function<void(RowStoresTest&, TBavStringGrid*, int row)> put;
    // The display rows that carry it.
    std::function<std::vector<int>(RowStoresTest&, TBavStringGrid*)> rows;
};

const Probe kProbes[] = {
    {"texts", [](RowStoresTest&, TBavStringGrid* g, int row) { g->SetCells(3, row, "probe"); },
     [](RowStoresTest& t, TBavStringGrid* g) { return t.RowsWith([g](int r) { return g->Cells(3, r) == "probe"; }); }},
    {"heights", [](RowStoresTest&, TBavStringGrid* g, int row) { g->SetRowHeights(row, 37); },
     [](RowStoresTest& t, TBavStringGrid* g) { return t.RowsWith([g](int r) { return g->RowHeights(r) == 37; }); }},
    {"cell objects", [](RowStoresTest&, TBavStringGrid* g, int row) { g->SetCellBrushColor(0, row, clYellow); },
     [](RowStoresTest& t, TBavStringGrid* g) {
         return t.RowsWith([g](int r) { return g->GetCellBrushColor(0, r) == clYellow; });
     }},
    {"merged areas", [](RowStoresTest&, TBavStringGrid* g, int row) { g->MergeCells(2, row, 2, 1); },
     [](RowStoresTest& t, TBavStringGrid* g) {
         return t.RowsWith([g](int r) { return g->ColCount() > 3 && g->IsMergedCell(3, r); });
     }},
    {"marks", [](RowStoresTest&, TBavStringGrid* g, int row) { g->SetRowSelect(g->RowSelectIndex(row), true); },
     [](RowStoresTest& t, TBavStringGrid* g) {
         return t.RowsWith([g](int r) { return r > 0 && g->GetRowSelect(g->RowSelectIndex(r)); });
     }},
    {"modified flags", [](RowStoresTest&, TBavStringGrid* g, int row) { g->SetRowModified(row, true); },
     [](RowStoresTest& t, TBavStringGrid* g) { return t.RowsWith([g](int r) { return g->IsRowModified(r); }); }},
    {"cell controls", [](RowStoresTest& t, TBavStringGrid* g, int row) { g->CellControls()->Add(2, row, &t.control); },
     [](RowStoresTest&, TBavStringGrid* g) {
         std::vector<int> rows;
         for (int i = 0; i < g->CellControls()->Count(); ++i) rows.push_back(g->CellControls()->GetItem(i)->Row());
         return rows;
     }},
    // A cell picked by a click shows in the selection colour.
    {"cell picks",
     [](RowStoresTest&, TBavStringGrid* g, int row) {
         g->MouseActions()->SetDisjunctRowSelect(false);
         g->MouseActions()->SetDisjunctCellSelect(true);
         g->SetSelectionColor(clRed);
         const TRect cell = g->CellRect(2, row);
         SimulateClick(g->Handle(), POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
         ProcessMessages();
     },
     [](RowStoresTest& t, TBavStringGrid* g) {
         return t.RowsWith([g](int r) {
             TBrush brush;
             TFont font;
             TColor colorTo = clNone;
             TCellGradientDirection direction = GradientVertical;
             g->GetCellColor(2, r, TGridDrawState(), &brush, &font, colorTo, direction, false, true, true);
             return brush.Color() == clRed;
         });
     }},
    // A text typed into the cell editor, left open.
    {"edited cell",
     [](RowStoresTest&, TBavStringGrid* g, int row) {
         g->SetOptions(g->Options() + TGridOptions{goEditing});
         g->FocusCell(3, row, true);
         g->SetFocus();
         Key(VK_F2);
         g->InplaceEditor()->SetText("typed");
     },
     [](RowStoresTest& t, TBavStringGrid* g) {
         if (g->EditorActive()) g->HideCellEditor();
         return t.RowsWith([g](int r) { return g->ColCount() > 3 && g->Cells(3, r) == "typed"; });
     }},
};

// A row dragged to another place, as the mouse does it.
struct TMovable : TBavStringGrid {
    using TBavStringGrid::MoveRow;
};

struct Operation {
    const char* name;
    std::function<void(RowStoresTest&, TBavStringGrid*)> run;
    // A store the operation leaves at its places by design.
    const char* leaves = "";
};

const Operation kOperations[] = {
    {"rows put in above", [](RowStoresTest&, TBavStringGrid* g) { g->InsertRows(1, 2); }},
    {"a row taken out above", [](RowStoresTest&, TBavStringGrid* g) { g->RemoveRows(1, 1); }},
    {"the Delete key above",
     [](RowStoresTest&, TBavStringGrid* g) {
         g->FocusCell(1, 2, true);
         ProcessMessages();
         Key(VK_DELETE);
     }},
    {"rows above taken out as a list", [](RowStoresTest&, TBavStringGrid* g) { g->DeleteRowList({1, 2}); }},
    {"a row above deleted, hidden rows not asked to follow",
     [](RowStoresTest&, TBavStringGrid* g) { g->DeleteRowsCore(1, 1, false); }},
    // Only the texts and objects move up; the heights stay where they are.
    {"a row above taken out by its text", [](RowStoresTest&, TBavStringGrid* g) { g->RemoveRowsText(1, 1); },
     "heights"},
    {"a row dragged from above to below", [](RowStoresTest&, TBavStringGrid* g) { (g->*(&TMovable::MoveRow))(1, 7); }},
    {"two rows swapped", [](RowStoresTest& t, TBavStringGrid* g) { g->SwapRows(t.RowOf("id5"), 1); }},
    {"a sort", [](RowStoresTest&, TBavStringGrid* g) {
         g->SortSettings()->SetColumn(1);
         g->QSort();
     }},
    {"rows above hidden and shown", [](RowStoresTest&, TBavStringGrid* g) {
         g->HideRows(1, 2);
         g->UnHideRows(1, 2);
     }},
    {"a filter on and off", [](RowStoresTest&, TBavStringGrid* g) {
         TFilterData* data = g->Filter()->Add();
         data->SetColumn(1);
         data->SetCondition("华为|苹果");
         g->SetFilterActive(true);
         g->SetFilterActive(false);
     }},
    {"grouped and ungrouped", [](RowStoresTest&, TBavStringGrid* g) {
         g->Group(1);
         g->UnGroup();
     }},
    {"grouped with summaries and ungrouped", [](RowStoresTest&, TBavStringGrid* g) {
         g->Grouping()->SetSummary(true);
         g->Group(1);
         g->UnGroup();
     }},
    {"sub-grouped, the level removed, ungrouped", [](RowStoresTest&, TBavStringGrid* g) {
         g->Group(1);
         g->SubGroup(1);
         g->RemoveGroupLevel(1);
         g->UnGroup();
     }},
    {"RowCount raised and lowered back", [](RowStoresTest&, TBavStringGrid* g) {
         g->SetRowCount(g->RowCount() + 3);
         g->SetRowCount(g->RowCount() - 3);
     }},
};

TEST_F(RowStoresTest, EveryStoreFollowsItsRowThroughEveryOperation) {
    for (const Probe& probe : kProbes) {
        for (const Operation& operation : kOperations) {
            if (std::string(operation.leaves) == probe.store) continue;
            SCOPED_TRACE(std::string(probe.store) + " through " + operation.name);
            Rebuild();
            probe.put(*this, grid, RowOf("id5"));
            ASSERT_EQ(probe.rows(*this, grid), std::vector<int>{RowOf("id5")}) << "the probe is put";
            Rebuild();
            probe.put(*this, grid, RowOf("id5"));
            operation.run(*this, grid);
            const std::vector<int> rows = probe.rows(*this, grid);
            EXPECT_EQ(rows, std::vector<int>{RowOf("id5")});
        }
    }
    grid->CellControls()->Clear();
}

// The stores that follow rows only inside a grouped view or a sort, and
// the sort's record that rows put in or taken out end: the grouped
// records' tests, the sort's tests and the model test follow them.
const char* const kFollowedWhileGrouped[] = {"node spans", "hidden rows", "rows followed through a sort",
                                             "row order"};

// The per-row stores ROWS.md lists as kept by the registry (the first cell
// of each table row whose last cell says so).
std::set<std::string> StoresTheNotesList() {
    std::ifstream file(std::string(STRINGGRID_GOLDEN_DIR) + "../../../stringgrid/ROWS.md");
    std::set<std::string> stores;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("| ", 0) != 0 || line.find("| the registry |") == std::string::npos) continue;
        const std::size_t end = line.find(" |", 2);
        stores.insert(line.substr(2, end - 2));
    }
    return stores;
}

// The grid's members that hold rows by their type (a per-row store keeps
// its rows typed), read from the grid's declaration.
std::set<std::string> RowTypedMembers() {
    std::ifstream file(std::string(STRINGGRID_GOLDEN_DIR) + "../../../stringgrid/BavGrid.h");
    const std::regex member(R"(^\s+([^/(;]*\b(TDisplayRow|TRealRow|TRowFlags|TRowMarks|TPickedCell|TEditedCell)\b[^(;]*?)\s+(\w+_)\s*(=[^;]*|\{[^;]*\})?;)");
    std::set<std::string> members;
    std::smatch match;
    for (std::string line; std::getline(file, line);)
        if (std::regex_search(line, match, member)) members.insert(match[3]);
    return members;
}

// Where each registered store keeps its rows among the grid's members (node
// spans live in the cells' node graphics).
const std::pair<const char*, const char*> kStoreMembers[] = {
    {"hidden rows", "hiddenRows_"},   {"marks", "marks_"},
    {"modified flags", "rowModified_"}, {"cell controls", "cellControls_"},
    {"cell picks", "cellPicks_"},      {"rows followed through a sort", "followedThroughSort_"},
    {"rows followed through a sort", "trackedRow_"}, {"row order", "rowOrder_"},
    {"edited cell", "editCell_"}, {"edited cell", "editorCell_"},
};

// A store every change of rows must reach is in the registry the one road
// tells, the notes list it, and a probe (or the grouped tests) follows it;
// a member of the grid that holds rows belongs to a registered store.
TEST(RowStoreRegistry, EveryStoreIsListedNotedAndProbed) {
    std::set<std::string> registered;
    for (const TRowStore& store : TBavStringGrid::RowStores()) registered.insert(store.name);
    EXPECT_EQ(registered.size(), TBavStringGrid::RowStores().size()) << "a name told twice";
    EXPECT_EQ(StoresTheNotesList(), registered);
    std::set<std::string> followed(std::begin(kFollowedWhileGrouped), std::end(kFollowedWhileGrouped));
    for (const Probe& probe : kProbes) followed.insert(probe.store);
    for (const std::string& store : registered) EXPECT_TRUE(followed.count(store)) << store << " has no probe";
    std::set<std::string> kept;
    for (const auto& [store, member] : kStoreMembers) {
        EXPECT_TRUE(registered.count(store)) << store;
        kept.insert(member);
    }
    const std::set<std::string> typed = RowTypedMembers();
    EXPECT_FALSE(typed.empty()) << "the declaration is read";
    for (const std::string& member : typed) EXPECT_TRUE(kept.count(member)) << member << " holds rows outside the road";
}

}  // namespace
