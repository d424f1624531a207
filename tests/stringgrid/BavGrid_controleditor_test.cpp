// A text typed into a separate editor control (a combo, a spin edit) goes
// into the cell the control was opened on, through validation, whatever the
// application changes while the control stands open: the selection set by
// code, a row or a column moved by the platform, the fixed rows changed.
// Every other cell keeps its text, and a refused text is stored nowhere.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "brand_records.h"
#include "stringgrid/editors/GridEditors.h"

namespace {

class TMovableGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    using TBavStringGrid::MoveColumn;
    using TBavStringGrid::MoveRow;
};

class ControlEditorTest : public EditingGridTest {
public:
    int RowOf(const std::string& id) {
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == id) return r;
        return -1;
    }
    // Every record's texts by its id, each column found by its title.
    std::map<std::string, std::string> Records() {
        std::map<std::string, std::string> records;
        for (int r = 1; r < grid->RowCount(); ++r) {
            std::string texts;
            for (const char* title : {"品牌", "故障", "备注"})
                for (int c = 1; c < grid->ColCount(); ++c)
                    if (grid->Cells(c, 0) == title) texts += std::string(grid->Cells(c, r)) + "|";
            records[std::string(grid->Cells(0, r))] = texts;
        }
        return records;
    }
};

TEST_F(ControlEditorTest, TheTypedTextGoesIntoItsOwnCellWhateverTheApplicationMoves) {
    using Move = std::function<void(ControlEditorTest&, TMovableGrid*)>;
    const std::pair<const char*, Move> moves[] = {
        {"selection set by code", [](ControlEditorTest&, TMovableGrid* g) { g->SetSelection({1, 5, 3, 6}); }},
        {"row moved down", [](ControlEditorTest& t, TMovableGrid* g) { g->MoveRow(t.RowOf("id2"), t.RowOf("id5")); }},
        {"row moved up", [](ControlEditorTest& t, TMovableGrid* g) { g->MoveRow(t.RowOf("id2"), t.RowOf("id1")); }},
        {"column moved", [](ControlEditorTest&, TMovableGrid* g) { g->MoveColumn(2, 3); }},
        {"fixed rows changed", [](ControlEditorTest&, TMovableGrid* g) { g->SetFixedRows(2); }},
    };
    for (const TEditorType type : {edComboEdit, edSpinEdit})
        for (const bool refused : {false, true})
            for (const auto& [name, move] : moves) {
                SCOPED_TRACE(std::string(name) + (type == edSpinEdit ? ", spin edit" : ", combo") +
                             (refused ? ", refused" : ""));
                delete grid;
                auto* movable = new TMovableGrid(form);
                grid = movable;
                grid->SetParent(form);
                grid->SetBounds(0, 0, 500, 300);
                grid->SetOptions(grid->Options() + TGridOptions{goEditing, goRangeSelect});
                FillBrandRecords(grid, 4);
                ProcessMessages();
                std::map<std::string, std::string> expected = Records();
                if (!refused) expected["id2"] = "小米|77|x2|";
                EditAs(type);
                int validations = 0;
                grid->SetOnCellValidate([&](TObject*, int, int, AnsiString&, bool& valid) {
                    ++validations;
                    valid = !refused;
                });
                grid->FocusCell(2, RowOf("id2"), true);
                grid->SetFocus();
                Key(VK_F2);
                TCustomEdit* spin = grid->Editors()->Spin();
                TGridCombo* combo = grid->Editors()->Combo();
                ASSERT_TRUE(type == edSpinEdit ? spin->Visible() : combo->Visible());
                if (type == edSpinEdit)
                    spin->SetText("77");
                else
                    combo->SetText("77");
                ProcessMessages();
                move(*this, movable);
                ProcessMessages();
                if (grid->EditorActive()) grid->HideCellEditor();
                // A refused text the move does not drop reopens the control
                // once, on its own cell, with the cell's own text.
                if (refused && grid->EditorActive()) {
                    EXPECT_EQ(grid->Col(), 2);
                    EXPECT_EQ(grid->Row(), RowOf("id2"));
                    EXPECT_EQ(type == edSpinEdit ? spin->Text() : combo->Text(), type == edSpinEdit ? "0" : "f2");
                }
                EXPECT_EQ(validations, 1);
                EXPECT_EQ(Records(), expected);
            }
}

}  // namespace
