// The application sets the text of the cell being edited (a list filled
// again after a new query), by any of its roads: what the clerk typed into
// every kind of editor open on the cell goes through validation first, as
// before any change of the application's, and the edit ends; the cell then
// holds the new text, and nothing typed before is stored over it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "edit_link_fixture.h"
#include "grid_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavInplaceEdit.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/GridEditors.h"
#include "tests/support/temp_dir.h"

namespace {

class TextSetUnderEditTest : public EditingGridTest {
protected:
    void SetUp() override {
        EditingGridTest::SetUp();
        TGridOptions options = grid->Options();
        options.Include(goTabs);
        grid->SetOptions(options);
        // A linked editor: an edit on a pop-up form.
        link = new TEditControlLink(form);
        link->SetEditStyle(esPopup);
        link->SetPopupWidth(120);
        link->SetPopupHeight(30);
        grid->SetEditLink(link);
    }
    static void Type(const AnsiString& text) {
        for (char ch : text) {
            SimulateTyping(AnsiString(1, ch));
            ProcessMessages();
        }
    }
    // The grid as a fresh list of four rows and columns, (1,2) holding
    // `edited`; the editor of `type` opened on (1,2).
    void OpenOn(TEditorType type, const AnsiString& edited) {
        grid->SetColCount(4);
        grid->SetRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
        grid->SetCells(1, 2, edited);
        EditAs(type);
        grid->FocusCell(1, 2, true);
        grid->SetFocus();
        ProcessMessages();
        Key(VK_F2);
    }
    TEditControlLink* link = nullptr;
    TempDir dir;
};

// Each kind opens on the cell, takes what the user types, and tells what
// it shows.
struct EditorKind {
    const char* name;
    TEditorType type;
    AnsiString before, typed, fresh;
    std::function<void(TBavStringGrid*, TEditControlLink*)> userTypes;
    std::function<WideString(TBavStringGrid*, TEditControlLink*)> shown;
};

WideString Wide(const AnsiString& text) { return CellTextToWide(text); }

TEST_F(TextSetUnderEditTest, TheOpenEditorShowsTheNewTextAndLeavingStoresIt) {
    const AnsiString dayBefore = DateToStr(EncodeDate(2020, 1, 2));
    const AnsiString dayTyped = DateToStr(EncodeDate(2021, 3, 4));
    const AnsiString dayFresh = DateToStr(EncodeDate(2024, 5, 6));
    auto typeKeys = [](const AnsiString& text) { return [text](TBavStringGrid*, TEditControlLink*) { Type(text); }; };
    const EditorKind kinds[] = {
        {"in-place edit", edNormal, "old", "NEW", "fresh2", typeKeys("NEW"),
         [](TBavStringGrid* g, TEditControlLink*) { return Wide(g->InplaceEditor()->EditText()); }},
        {"combo", edComboEdit, "old", "NEW", "fresh2", typeKeys("NEW"),
         [](TBavStringGrid* g, TEditControlLink*) { return Wide(g->Editors()->Combo()->Text()); }},
        // The spin editor opens with the caret before its value.
        {"spin", edSpinEdit, "5", "775", "12", typeKeys("77"),
         [](TBavStringGrid* g, TEditControlLink*) { return Wide(g->Editors()->Spin()->Text()); }},
        {"date", edDateEdit, dayBefore, dayTyped, dayFresh,
         [](TBavStringGrid* g, TEditControlLink*) { g->Editors()->DatePicker()->SetDate(EncodeDate(2021, 3, 4)); },
         [](TBavStringGrid* g, TEditControlLink*) { return Wide(DateToStr(g->Editors()->DatePicker()->Date())); }},
        {"memo", edUniMemo, "old", "NEW", "fresh2",
         [](TBavStringGrid* g, TEditControlLink*) { SetWideText(g->Editors()->UniMemo(), u"NEW"); },
         [](TBavStringGrid* g, TEditControlLink*) { return GetWideText(g->Editors()->UniMemo()); }},
        {"wide edit", edUniEdit, "old", "NEW", "fresh2",
         [](TBavStringGrid* g, TEditControlLink*) { SetWideText(g->Editors()->UniEdit(), u"NEW"); },
         [](TBavStringGrid* g, TEditControlLink*) { return GetWideText(g->Editors()->UniEdit()); }},
        {"edit button", edEditBtn, "old", "NEW", "fresh2", typeKeys("NEW"),
         [](TBavStringGrid* g, TEditControlLink*) { return Wide(g->Editors()->EditBtn()->Text()); }},
        {"linked pop-up", edCustom, "old", "NEW", "fresh2",
         [](TBavStringGrid*, TEditControlLink* l) { l->edit->SetText("NEW"); },
         [](TBavStringGrid*, TEditControlLink* l) { return Wide(l->edit->Text()); }},
    };
    TStringList line;
    // A copy of a grid line with `text` at `index`, to assign back.
    const auto lineWith = [&](TStrings* gridLine, int index, const AnsiString& text) {
        line.Assign(gridLine);
        line.SetStrings(index, text);
        return &line;
    };
    const struct Road {
        const char* name;
        std::function<void(const AnsiString&)> set;
    } roads[] = {
        {"SetCells", [&](const AnsiString& text) { grid->SetCells(1, 2, text); }},
        {"Rows", [&](const AnsiString& text) { grid->SetRows(2, lineWith(grid->Rows(2), 1, text)); }},
        {"Cols", [&](const AnsiString& text) { grid->SetCols(1, lineWith(grid->Cols(1), 2, text)); }},
        {"a paste by code", [&](const AnsiString& text) { grid->PasteText(1, 2, text); }},
        {"the row cleared", [&](const AnsiString& text) {
             grid->ClearRows(2, 1);
             grid->SetCells(1, 2, text);
         }},
        {"a file loaded", [&](const AnsiString& text) {
             const std::string file = dir.file("list.csv");
             // The title line is not loaded: the records go from row 1 on.
             std::ofstream(file) << "0:0,1:0,2:0,3:0\n0:1,1:1,2:1,3:1\n0:2," << text << ",2:2,3:2\n0:3,1:3,2:3,3:3\n";
             grid->LoadCSV(file);
         }},
    };
    for (const EditorKind& kind : kinds)
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(kind.name) + " by " + road.name);
            OpenOn(kind.type, kind.before);
            ASSERT_TRUE(grid->EditorActive());
            ASSERT_EQ(kind.shown(grid, link), Wide(kind.before));
            kind.userTypes(grid, link);
            ASSERT_EQ(kind.shown(grid, link), Wide(kind.typed));
            std::vector<std::string> validated;
            grid->SetOnCellValidate([&](TObject*, int, int, AnsiString& value, bool&) { validated.emplace_back(value); });
            grid->SetOnCellValidateWide([&](TObject*, int, int, WideString& value, bool&) {
                // The texts typed are plain letters.
                std::string letters;
                for (const char16_t c : value) letters += char(c);
                validated.push_back(letters);
            });
            road.set(kind.fresh);
            ProcessMessages();
            EXPECT_EQ(validated, std::vector<std::string>{std::string(kind.typed)});
            grid->SetOnCellValidate(nullptr);
            grid->SetOnCellValidateWide(nullptr);
            ASSERT_EQ(grid->Cells(1, 2), kind.fresh);
            // The edit ended with the clerk's text stored through
            // validation, as before any change of the application's.
            EXPECT_FALSE(grid->EditorActive());
            if (grid->EditorActive()) {
                EXPECT_EQ(kind.shown(grid, link), Wide(kind.fresh));
                Key(VK_TAB);
            }
            EXPECT_FALSE(grid->EditorActive());
            EXPECT_EQ(grid->Cells(1, 2), kind.fresh);
        }
}

// Esc after the application set the text puts back the text it set, not
// the one the cell had when the editor opened.
TEST_F(TextSetUnderEditTest, EscAfterwardsKeepsTheTextSet) {
    for (const TEditorType type : {edNormal, edComboEdit, edEditBtn}) {
        SCOPED_TRACE(int(type));
        OpenOn(type, "old");
        Type("NEW");
        grid->SetCells(1, 2, "fresh2");
        Key(VK_ESCAPE);
        EXPECT_FALSE(grid->EditorActive());
        EXPECT_EQ(grid->Cells(1, 2), "fresh2");
    }
}

}  // namespace
