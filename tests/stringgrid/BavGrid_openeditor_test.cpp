// A value being edited belongs to the record whose cell was opened: whatever
// the application or the user does to the rows and columns while an editor
// of any kind is open, the value ends up in that record and in no other.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavInplaceEdit.h"
#include "stringgrid/BavOptions.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/BqgUniEdits.h"
#include "stringgrid/editors/GridEditors.h"

namespace {

// Five repair records under a title row: id, brand, note.
class OpenEditorTest : public EditingGridTest {
protected:
    void SetUp() override {
        EditingGridTest::SetUp();
        Fill();
    }
    // A new grid, shown and focused, with the records.
    void Rebuild() {
        FreshGrid();
        grid->SetBounds(0, 0, 500, 300);
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        grid->SetOptions(options);
        Fill();
        grid->SetFocus();
        ProcessMessages();
    }
    void Fill() {
        grid->SetColCount(3);
        grid->SetRowCount(6);
        const char* brands[] = {"华为", "小米", "华为", "苹果", "小米"};
        grid->SetCells(0, 0, "id");
        grid->SetCells(1, 0, "品牌");
        grid->SetCells(2, 0, "备注");
        for (int r = 1; r <= 5; ++r) {
            grid->SetCells(0, r, "id" + std::to_string(r));
            grid->SetCells(1, r, brands[r - 1]);
            grid->SetCells(2, r, "n" + std::to_string(r));
        }
    }
    // Whether any cell, a hidden row's too, holds `text`.
    bool AnyCellHolds(const AnsiString& text) {
        grid->UnHideAllRows();
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (grid->Cells(c, r) == text) return true;
        return false;
    }
    // Every record's note by its id, wherever rows and columns stand, the
    // hidden rows included.
    std::map<std::string, std::string> Notes() {
        if (grid->EditorActive()) grid->HideCellEditor();
        grid->UnHideAllRows();
        int idCol = -1, noteCol = -1;
        for (int c = 0; c < grid->ColCount(); ++c) {
            if (grid->Cells(c, 0) == "id") idCol = c;
            if (grid->Cells(c, 0) == "备注") noteCol = c;
        }
        std::map<std::string, std::string> notes;
        if (idCol < 0 || noteCol < 0) return notes;
        for (int r = 1; r < grid->RowCount(); ++r) {
            const AnsiString id = grid->Cells(idCol, r);
            if (id.rfind("id", 0) == 0) notes[id] = grid->Cells(noteCol, r);
        }
        return notes;
    }
    TGridEditors* Editors() const { return grid->Editors(); }
};

// The editor of each kind opened on id3's note and given a new value, then
// an operation on the rows or columns: id3 keeps the value, the others their
// notes; a record taken out or a list cleared takes the value with it.
TEST_F(OpenEditorTest, TheEditedValueStaysWithItsRecordThroughEveryChangeOfRowsAndColumns) {
    struct Editor {
        TEditorType type;
        std::function<void()> change;
        AnsiString stored;
    };
    const WideString wide = u"王'𠮷明 😀";
    const Editor editors[] = {
        {edNormal, [] { Key(VK_END); SimulateTyping("Q"); ProcessMessages(); }, "n3Q"},
        {edComboEdit, [this] { Editors()->Combo()->SetText("=1+1"); }, "=1+1"},
        {edEditBtn, [this] { Editors()->EditBtn()->SetText("0123456789"); }, "0123456789"},
        {edSpinEdit, [this] { Editors()->Spin()->SetValue(42); }, "42"},
        {edUniEdit, [&] { SetWideText(Editors()->UniEdit(), wide); }, WideToCellText(wide)},
        {edUniMemo, [&] { SetWideText(Editors()->UniMemo(), wide); }, WideToCellText(wide)},
    };
    enum Outcome { kept, listGone };
    struct Change {
        const char* name;
        std::function<void()> apply;
        Outcome outcome;
        const char* gone = "";  // the record taken out with its row
    };
    const auto sortBy = [this](int col, TSortDirection direction) {
        grid->SortSettings()->SetColumn(col);
        grid->SortSettings()->SetDirection(direction);
        grid->QSort();
    };
    const auto filterOut = [this](const char* brand) {
        grid->Filter()->Clear();
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(1);
        data->SetCondition(AnsiString("!") + brand);
        grid->SetFilterActive(true);
    };
    const Change changes[] = {
        {"sort down by id", [&] { sortBy(0, sdDescending); }, kept},
        {"sort by brand", [&] { sortBy(1, sdAscending); }, kept},
        {"sort, then UnSort", [&] { sortBy(0, sdDescending); grid->UnSort(); }, kept},
        {"a row put in above", [this] { grid->InsertRows(1, 1); }, kept},
        {"a row taken out above", [this] { grid->RemoveRows(1, 1); }, kept, "id1"},
        {"its own row taken out", [this] { grid->RemoveRows(3, 1); }, kept, "id3"},
        {"rows swapped", [this] { grid->SwapRows(1, 3); }, kept},
        {"a row hidden above", [this] { grid->HideRows(1, 1); }, kept},
        {"its own row hidden", [this] { grid->HideRows(3, 3); }, kept},
        {"a filter hiding a row above", [&] { filterOut("小米"); }, kept},
        {"a filter hiding its own row", [&] { filterOut("华为"); }, kept},
        {"Group by brand", [this] { grid->Group(1); }, kept},
        {"Group by brand, UnGroup", [this] { grid->Group(1); grid->UnGroup(); }, kept},
        {"more rows", [this] { grid->SetRowCount(9); }, kept},
        {"a column put in before", [this] { grid->InsertCols(0, 1); }, kept},
        {"the brand column taken out", [this] { grid->RemoveCols(1, 1); }, kept},
        {"the column count lowered and raised", [this] { grid->SetColCount(2); grid->SetColCount(3); }, kept},
        {"Clear", [this] { grid->Clear(); }, listGone},
    };
    for (const Editor& e : editors)
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + ", editor type " + std::to_string(int(e.type)));
            Rebuild();
            EditAs(e.type);
            grid->FocusCell(2, 3, true);
            grid->SetFocus();
            ProcessMessages();
            Key(VK_F2);
            ASSERT_TRUE(grid->EditorActive());
            e.change();
            change.apply();
            std::map<std::string, std::string> expected;
            if (change.outcome != listGone) {
                for (int r = 1; r <= 5; ++r) expected["id" + std::to_string(r)] = "n" + std::to_string(r);
                expected["id3"] = e.stored;
                expected.erase(change.gone);
            }
            EXPECT_EQ(Notes(), expected);
            if (change.outcome == listGone || std::string(change.gone) == "id3") {
                EXPECT_FALSE(AnyCellHolds(e.stored));
            }
        }
}

// A value the application's check refuses goes back to the record's own
// text; when rows or columns change while that edit is open (the focus
// still in the editor or gone to another control), the refused edit ends
// there, and no other record takes its text.
TEST_F(OpenEditorTest, ARefusedValueLeavesEveryRecordItsOwnTextWhenRowsOrColumnsChange) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"sort down by id",
         [this] {
             grid->SortSettings()->SetColumn(0);
             grid->SortSettings()->SetDirection(sdAscending);
             grid->QSort();
             grid->SortSettings()->SetDirection(sdDescending);
             grid->QSort();
         }},
        {"a row put in above", [this] { grid->InsertRows(1, 1); }},
        {"a row taken out above", [this] { grid->RemoveRows(1, 1); }},
        {"rows swapped", [this] { grid->SwapRows(1, 3); }},
        {"a row hidden above", [this] { grid->HideRows(1, 1); }},
        {"Group by brand, UnGroup", [this] { grid->Group(1); grid->UnGroup(); }},
        {"a column put in before", [this] { grid->InsertCols(0, 1); }},
        {"the brand column taken out", [this] { grid->RemoveCols(1, 1); }},
        {"Clear, then a new list", [this] { grid->Clear(); Fill(); grid->SetCells(2, 3, "m3"); }},
    };
    for (const TEditorType type : {edNormal, edComboEdit})
        for (const Change& change : changes)
            for (const bool focusLeft : {false, true}) {
                SCOPED_TRACE(std::string(change.name) + ", editor type " + std::to_string(int(type)) +
                             (focusLeft ? ", the focus on another control" : ""));
                Rebuild();
                EditAs(type);
                grid->SetOnCellValidate([](TObject*, int, int, AnsiString& value, bool& valid) {
                    valid = value.find('Q') == AnsiString::npos;
                });
                TFocusBox* other = new TFocusBox(form);
                other->SetParent(form);
                other->SetBounds(0, 320, 60, 20);
                grid->FocusCell(2, 3, true);
                grid->SetFocus();
                ProcessMessages();
                Key(VK_F2);
                ASSERT_TRUE(grid->EditorActive());
                if (type == edNormal) {
                    Key(VK_END);
                    SimulateTyping("Q");
                    ProcessMessages();
                } else {
                    Editors()->Combo()->SetText("n3Q");
                }
                if (focusLeft) Click(other);
                change.apply();
                if (grid->Focused() || focusLeft) {
                    const TRect cell = grid->CellRect(2, 4);
                    SimulateClick(grid->Handle(), POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
                    ProcessMessages();
                }
                std::map<std::string, std::string> expected;
                for (int r = 1; r <= 5; ++r) expected["id" + std::to_string(r)] = "n" + std::to_string(r);
                if (std::string(change.name).find("taken out above") != std::string::npos) expected.erase("id1");
                if (std::string(change.name).find("new list") != std::string::npos) expected["id3"] = "m3";
                EXPECT_EQ(Notes(), expected);
                EXPECT_FALSE(AnyCellHolds("n3Q"));
                delete other;
            }
}

// A press that opens the editor at once (DirectEdit) and a drag on to the
// next record's note, with and without a typed change: each record keeps
// its own note, the change going to the cell it was typed into.
TEST_F(OpenEditorTest, ADragFromACellItsPressOpenedLeavesEachNoteInItsRecord) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "untouched");
        Rebuild();
        grid->MouseActions()->SetDirectEdit(true);
        const auto centre = [this](int col, int row) {
            const TRect r = grid->CellRect(col, row);
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        };
        SimulateClick(grid->Handle(), centre(2, 3));
        ProcessMessages();
        if (typed) {
            Key(VK_END);
            SimulateTyping("Q");
            ProcessMessages();
        }
        SimulateMouseButton(grid->Handle(), centre(2, 2), VK_LBUTTON, true);
        ProcessMessages();
        SimulateMouseMove(grid->Handle(), centre(2, 1));
        ProcessMessages();
        SimulateMouseButton(grid->Handle(), centre(2, 1), VK_LBUTTON, false);
        ProcessMessages();
        SimulateClick(grid->Handle(), centre(1, 5));
        ProcessMessages();
        std::map<std::string, std::string> expected;
        for (int r = 1; r <= 5; ++r) expected["id" + std::to_string(r)] = "n" + std::to_string(r);
        if (typed) expected["id3"] = "n3Q";
        EXPECT_EQ(Notes(), expected);
    }
}

}  // namespace
