// A typed text belongs to the cell it was typed in, also when the
// application moves the grid while the grid validates it, sets a fixed
// count again under a separate editor or looks at the messages while the
// keys typed after wait: it ends in that cell and in no other.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "brand_records.h"
#include "platform/rtl/codepage.h"
#include "stringgrid/editors/GridEditors.h"

namespace {

class ValidationMovesTest : public EditingGridTest {
public:
    void Rebuild() {
        FreshGrid();
        grid->SetBounds(0, 0, 500, 300);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing});
        FillBrandRecords(grid, 4);
        form->Show();
        ProcessMessages();
    }
    int RowOf(const std::string& id) {
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == id) return r;
        return -1;
    }
    // Every record's cells by id and title, wide cells read as the system's text.
    std::map<std::string, std::string> Records() {
        std::map<std::string, std::string> cells;
        for (int r = 1; r < grid->RowCount(); ++r) {
            const std::string id = grid->Cells(0, r);
            if (id.rfind("id", 0) != 0) continue;
            for (int c = 1; c < grid->ColCount(); ++c)
                cells[id + "|" + std::string(grid->Cells(c, 0))] =
                    grid->IsWideTextCell(c, r) ? std::string(WideToAnsi(grid->GetWideCell(c, r)))
                                               : std::string(grid->Cells(c, r));
        }
        return cells;
    }
    // The editor of `type` open over id2's 故障 with 改过𠀀 in it.
    void TypeIntoId2(TEditorType type) {
        EditAs(type);
        grid->FocusCell(2, RowOf("id2"), true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        if (type == edNormal) grid->InplaceEditor()->SetText("改过𠀀");
        if (type == edComboEdit) grid->Editors()->Combo()->SetText("改过𠀀");
        if (type == edEditBtn) grid->Editors()->EditBtn()->SetText("改过𠀀");
    }
    // The grid as the user sees the records again, then: id2's 故障 holds
    // the typed text and every other cell what it held before.
    void ExpectOnlyId2Changed(const std::map<std::string, std::string>& before) {
        if (grid->EditorActive()) grid->HideCellEditor();
        grid->SetOnCellValidate(nullptr);
        if (grid->GroupColumn() >= 0) grid->UnGroup();
        grid->UnHideAllRows();
        for (const auto& [cell, text] : Records()) {
            if (cell == "id2|故障") {
                EXPECT_EQ(text, std::string("改过𠀀")) << cell;
            } else {
                EXPECT_EQ(text, before.at(cell)) << cell;
            }
        }
    }
};

// The user leaves the edit; the application's validation moves the
// current cell or the rows before it answers.
TEST_F(ValidationMovesTest, AValidationHandlerThatMovesTheGridStoresTheTextInItsOwnCell) {
    using Move = std::function<void(ValidationMovesTest&, TBavStringGrid*)>;
    const std::pair<const char*, Move> moves[] = {
        {"a row set", [](ValidationMovesTest&, TBavStringGrid* g) { g->SetRow(6); }},
        {"a cell focused", [](ValidationMovesTest&, TBavStringGrid* g) { g->FocusCell(1, 5, true); }},
        {"grouped and the record's group folded",
         [](ValidationMovesTest&, TBavStringGrid* g) {
             g->Group(1);
             for (int r = 1; r < g->RowCount(); ++r)
                 if (g->IsNodeRow(r) && g->Cells(1, r) == "小米") g->ContractNode(g->RealRowIndex(r));
         }},
        {"rows swapped",
         [](ValidationMovesTest& t, TBavStringGrid* g) { g->SwapRows(t.RowOf("id2"), t.RowOf("id7")); }},
        {"sorted by a title", [](ValidationMovesTest&, TBavStringGrid* g) { g->SortByHeader(3, false); }},
    };
    const std::pair<const char*, int> leaves[] = {{"Enter", VK_RETURN}, {"Down", VK_DOWN}};
    for (TEditorType type : {edNormal, edComboEdit, edEditBtn})
        for (const auto& [name, move] : moves)
            for (const auto& [leaveName, leave] : leaves) {
                SCOPED_TRACE(std::to_string(int(type)) + " " + name + " " + leaveName);
                Rebuild();
                const auto before = Records();
                TypeIntoId2(type);
                bool moved = false;
                const auto moveOnce = [&] {
                    if (!std::exchange(moved, true)) move(*this, grid);
                };
                grid->SetOnCellValidate([&](TObject*, int, int, AnsiString&, bool&) { moveOnce(); });
                Key(leave);
                EXPECT_TRUE(moved);
                ExpectOnlyId2Changed(before);
            }
}

// The platform moves the focus to the first cell whenever a fixed count is
// set, the same count too.
TEST_F(ValidationMovesTest, AFixedCountSetAgainUnderASeparateEditorStoresTheTextInItsOwnCell) {
    const std::pair<const char*, std::function<void(TBavStringGrid*)>> sets[] = {
        {"FixedCols", [](TBavStringGrid* g) { g->SetFixedCols(g->FixedCols()); }},
        {"FixedRows", [](TBavStringGrid* g) { g->SetFixedRows(g->FixedRows()); }},
    };
    for (TEditorType type : {edNormal, edComboEdit, edEditBtn})
        for (const auto& [name, set] : sets) {
            SCOPED_TRACE(std::to_string(int(type)) + " " + name);
            Rebuild();
            const auto before = Records();
            TypeIntoId2(type);
            set(grid);
            Key(VK_RETURN);
            ExpectOnlyId2Changed(before);
        }
}


// F2, the text, Enter and Down over id2's 故障, typed while the program is
// busy: the Down waits while the validation the Enter starts looks at the
// messages, then moves to id3 with no editor open on it.
TEST_F(ValidationMovesTest, KeysTypedOnDuringAValidationThatLooksAtTheMessagesWaitForIt) {
    const std::pair<int, const char*> keys[] = {{VK_F2, ""},  {'A', "改"},       {'B', "过"},
                                                {'C', "𠀀"}, {VK_RETURN, ""}, {VK_DOWN, ""}};
    for (TEditorType type : {edNormal, edComboEdit, edEditBtn})
        for (bool together : {false, true}) {
            SCOPED_TRACE(std::to_string(int(type)) + (together ? " together" : " one at a time"));
            Rebuild();
            const auto before = Records();
            EditAs(type);
            grid->SetOnCellValidate([](TObject*, int, int, AnsiString&, bool&) { Application->ProcessMessages(); });
            grid->FocusCell(2, RowOf("id2"), true);
            grid->SetFocus();
            ProcessMessages();
            for (const auto& [vk, text] : keys) {
                SimulateKey(vk, true, text);
                SimulateKey(vk, false);
                if (!together) ProcessMessages();
            }
            ProcessMessages();
            EXPECT_EQ(grid->Cells(0, grid->Row()), "id3");
            EXPECT_FALSE(grid->EditorActive());
            ExpectOnlyId2Changed(before);
        }
}

}  // namespace
