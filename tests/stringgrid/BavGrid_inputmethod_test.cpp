// Text typed on a selected cell with no editor open, the shop's commonest
// entry: an input method's commit (composed first or given at once) arrives
// whole in the editor it opens and reaches validation whole; keys typed into
// an editor control opened by typing replace the cell's text, none lost; the
// typing rules of the editor types take or refuse a Chinese character whole.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/win/userinput.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/GridEditors.h"
#include "tests/support/real_x.h"

namespace {

class InputMethodGridTest : public EditingGridTest {
protected:
    // 编号 | 故障 over three orders; the clerk stands on order 2's 故障.
    void Fill() {
        grid->SetColCount(2);
        grid->SetRowCount(4);
        for (int r = 1; r <= 3; ++r) {
            grid->SetCells(0, r, "id" + std::to_string(r));
            grid->SetCells(1, r, "f" + std::to_string(r) + "𠀀");
        }
        grid->FocusCell(1, 2, true);
        grid->SetFocus();
        ProcessMessages();
        validated.clear();
        grid->SetOnCellValidate([this](TObject*, int col, int row, AnsiString& value, bool&) {
            validated.push_back(grid->Cells(0, row) + ":" + std::to_string(col) + "=" + value);
        });
    }
    // Each text typed on the selected cell as `type` gives it, then Enter:
    // the cell holds the text whole, validated once, and no other cell changed.
    void ExpectWholeCommits(const std::function<void(const AnsiString&)>& type) {
        for (const AnsiString text : {"屏幕碎了", "华为Mate60", "改过𠀀"}) {
            SCOPED_TRACE(text);
            Fill();
            ASSERT_FALSE(grid->EditorMode());
            type(text);
            ProcessMessages();
            ASSERT_TRUE(grid->EditorMode());
            EXPECT_EQ(grid->InplaceEditor()->EditText(), text);
            Key(VK_RETURN);
            EXPECT_EQ(grid->Cells(1, 2), text);
            EXPECT_EQ(validated, std::vector<std::string>{"id2:1=" + text});
            EXPECT_EQ(grid->Cells(1, 1), "f1𠀀");
            EXPECT_EQ(grid->Cells(1, 3), "f3𠀀");
        }
    }
    std::vector<std::string> validated;
};

TEST_F(InputMethodGridTest, ACommitOnASelectedCellArrivesWholeInTheEditorItOpens) {
    {
        SCOPED_TRACE("committed at once");
        ExpectWholeCommits([](const AnsiString& text) { SimulateCommit(text); });
    }
    {
        SCOPED_TRACE("composed, then committed");
        ExpectWholeCommits([](const AnsiString& text) {
            SimulateComposition("pinyin");
            ProcessMessages();
            SimulateComposition(text);
            ProcessMessages();
            SimulateCommit(text);
        });
    }
}

// A grid whose other cells edit in a control (a combo of brands, a spin of
// counts) takes a commit on a plain cell whole after the clerk used such a
// control: the control shown last is no editor of the plain cell.
TEST_F(InputMethodGridTest, ACommitArrivesWholeAfterAnEditorControlWasUsed) {
    for (const TEditorType used : {edComboEdit, edSpinEdit, edEditBtn, edUniEdit}) {
        SCOPED_TRACE(int(used));
        ExpectWholeCommits([this, used](const AnsiString& text) {
            EditAs(used);
            Key(VK_F2);
            ASSERT_TRUE(grid->EditorActive());
            Key(VK_ESCAPE);
            grid->HideCellEditor();
            ASSERT_FALSE(grid->EditorActive());
            EditAs(edNormal);
            SimulateCommit(text);
        });
    }
}

// The same on a real X server: the input method's events come to the
// window through the X connection's own window, not a test's shortcut.
TEST_F(InputMethodGridTest, RealWindowACommitOnASelectedCellArrivesWhole) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    ExpectWholeCommits([](const AnsiString& text) {
        SimulateComposition(text);
        ProcessMessages();
        SimulateCommit(text);
    });
}

// Keys (and a commit) that open an editor control replace the cell's text
// as the in-place editor's do: the first character is kept, the old text
// goes.
TEST_F(InputMethodGridTest, TypingOpensAnEditorControlThatTakesEveryCharacter) {
    struct Case {
        TEditorType type;
        const char* name;
    };
    const Case cases[] = {{edEditBtn, "button edit"}, {edUniEdit, "wide edit"}, {edUniMemo, "wide memo"}};
    for (const Case& c : cases)
        for (const AnsiString text : {"abc", "屏幕碎了", "a屏"}) {
            SCOPED_TRACE(std::string(c.name) + ": " + text);
            Fill();
            EditAs(c.type);
            SimulateTyping(text);
            ProcessMessages();
            ASSERT_TRUE(grid->EditorActive());
            grid->HideCellEditor();
            // The wide editors may store the text in its wide form.
            EXPECT_EQ(CellTextToWide(grid->Cells(1, 2)), CellTextToWide(text));
            EXPECT_EQ(grid->Cells(1, 3), "f3𠀀");
        }
}

// A plain key on a wide combo's cell opens the combo and is not passed on;
// what the clerk composed there and committed goes into the combo whole.
TEST_F(InputMethodGridTest, ACompositionCommittedOnAWideComboCellArrivesWholeInTheCombo) {
    for (const AnsiString text : {"屏幕碎了", "华为Mate60", "改过𠀀"}) {
        SCOPED_TRACE(text);
        Fill();
        EditAs(edUniComboEdit);
        SimulateComposition("pinyin");
        ProcessMessages();
        SimulateComposition(text);
        ProcessMessages();
        SimulateCommit(text);
        ProcessMessages();
        ASSERT_TRUE(grid->EditorActive());
        grid->HideCellEditor();
        EXPECT_EQ(CellTextToWide(grid->Cells(1, 2)), CellTextToWide(text));
        EXPECT_EQ(grid->Cells(1, 1), "f1𠀀");
        EXPECT_EQ(grid->Cells(1, 3), "f3𠀀");
    }
}

// The typing rules of the editor types judge a Chinese character whole,
// typed or committed by the input method: its bytes come one message each,
// and a trail byte may be a letter (號 碼 說 華 機 end in t, a, f, A, C) or,
// in a four-byte character, a digit. An upper- or lower-case cell keeps
// the character as typed; a number cell refuses it whole, leaving no digit
// of it behind.
TEST_F(InputMethodGridTest, TypingRulesJudgeAChineseCharacterWhole) {
    struct Case {
        TEditorType type;
        AnsiString typed, stored;
        int limit = 0;  // MaxEditLength, in bytes
    };
    const Case cases[] = {
        {edUpperCase, "號碼說ab", "號碼說AB"},  {edCapital, "x說與", "X說與"},
        {edLowerCase, "華為機AB", "華為機ab"},  {edMixedCase, "華為 mate", "華為 Mate"},
        {edNumeric, "1𠀀2號", "12"},            {edPositiveNumeric, "𠮷3", "3"},
        {edFloat, "1.𠀀5", "1.5"},              {edNumericEditBtn, "4𠀀2", "42"},
        {edFloatEditBtn, "𠀀2.5", "2.5"},       {edSpinEdit, "1𠀀5", "15"},
        // A character that does not fit within the limit stays out whole.
        {edNormal, "a號𠀀b", "a號b", 4},        {edMixedCase, "a號𠀀b", "A號b", 4},
    };
    for (const Case& c : cases)
        for (const bool composed : {false, true}) {
            SCOPED_TRACE(std::string(c.typed) + (composed ? ", committed by the input method" : ", typed"));
            Fill();
            EditAs(c.type);
            grid->SetMaxEditLength(c.limit);
            grid->SetCells(1, 2, "");
            if (composed) {
                SimulateComposition(c.typed);
                ProcessMessages();
                SimulateCommit(c.typed);
            } else {
                SimulateTyping(c.typed);
            }
            ProcessMessages();
            Key(VK_RETURN);
            EXPECT_EQ(grid->Cells(1, 2), c.stored);
        }
}

// A unit edit parts the cell's text into its value and its unit character
// by character: a four-byte character of the unit stays whole in the unit,
// the digits it carries with it included.
TEST_F(InputMethodGridTest, AUnitEditKeepsAChineseUnitWhole) {
    Fill();
    EditAs(edUnitEditBtn);
    grid->SetCells(1, 2, "12.5𠀀克");
    Key(VK_F2);
    auto* edit = static_cast<TGridUnitEditBtn*>(grid->Editors()->ControlOf(edUnitEditBtn));
    ASSERT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Text(), "12.5");
    EXPECT_EQ(edit->UnitID(), "𠀀克");
    edit->SetText("13.5");
    grid->HideCellEditor();
    EXPECT_EQ(grid->Cells(1, 2), "13.5𠀀克");
}

// A composition under way when the application changes the grid (its timer
// or a tool button: the list sorted, rows put in above, the current cell
// moved, the editor closed by code) is completed into the cell it
// began in, with an editor open on it or with none yet: the record it was
// typed for holds it, validated once, and every other record keeps its own.
struct TChange {
    const char* name;
    std::function<void(TBavStringGrid*)> apply;
};

// 屏幕 composed (its reading first), the change made while it is composed,
// and committed by the clerk where the change left the composition open.
void ComposeAcross(const TChange& change, TBavStringGrid* grid) {
    SimulateComposition("pingmu");
    ProcessMessages();
    SimulateComposition("屏幕");
    ProcessMessages();
    change.apply(grid);
    ProcessMessages();
    if (CompositionWindow()) SimulateCommit("屏幕");
    ProcessMessages();
}
const TChange kChanges[] = {
    {"sorted by 故障 descending",
     [](TBavStringGrid* g) {
         g->SortSettings()->SetColumn(1);
         g->SortSettings()->SetDirection(sdDescending);
         g->QSort();
     }},
    {"two rows put in above", [](TBavStringGrid* g) { g->InsertRows(1, 2); }},
    {"the current cell moved by code", [](TBavStringGrid* g) { g->FocusCell(1, 3, true); }},
    {"the editor closed by code", [](TBavStringGrid* g) { g->HideCellEditor(); }},
};

TEST_F(InputMethodGridTest, ACompositionUnderAChangeIsCompletedIntoTheCellItBeganIn) {
    for (const TChange& change : kChanges)
        for (const bool editorOpen : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (editorOpen ? ", begun in the open editor" : ", begun on the cell"));
            Fill();
            if (editorOpen) {
                Key(VK_F2);
                ASSERT_TRUE(grid->EditorMode());
                grid->InplaceEditor()->SetText("");
            }
            ComposeAcross(change, grid);
            if (grid->EditorMode()) Key(VK_RETURN);
            std::map<std::string, std::string> byId;
            for (int r = 1; r < grid->RowCount(); ++r)
                if (!grid->Cells(0, r).empty()) byId[grid->Cells(0, r)] = grid->Cells(1, r);
            EXPECT_EQ(byId, (std::map<std::string, std::string>{{"id1", "f1𠀀"}, {"id2", "屏幕"}, {"id3", "f3𠀀"}}));
            EXPECT_EQ(validated, std::vector<std::string>{"id2:1=屏幕"});
        }
}

// The same in the editor controls (a combo, a button edit, the wide edit,
// memo and combo), opened by the clerk's typing or by the composition's
// first character: what is composed in them when the change comes is
// completed into them before they are read back into their cell. (The
// clerk's plain key opens the wide combo without being passed on.)
TEST_F(InputMethodGridTest, ACompositionInAnEditorControlUnderAChangeIsCompletedIntoItsCell) {
    for (const TEditorType type : {edComboEdit, edEditBtn, edUniEdit, edUniMemo, edUniComboEdit})
        for (const TChange& change : kChanges)
            for (const bool controlOpen : {false, true}) {
                if (controlOpen && type == edUniComboEdit) continue;
                SCOPED_TRACE(std::to_string(int(type)) + ", " + change.name +
                             (controlOpen ? ", begun in the open control" : ", begun on the cell"));
                Fill();
                EditAs(type);
                grid->SetOnCellValidateWide([this](TObject*, int col, int row, WideString& value, bool&) {
                    validated.push_back(grid->Cells(0, row) + ":" + std::to_string(col) + "=" + WideToAnsi(value));
                });
                AnsiString typed = "屏幕";
                if (controlOpen) {
                    SimulateTyping("a");
                    ProcessMessages();
                    ASSERT_TRUE(grid->EditorActive());
                    typed = "a屏幕";
                }
                ComposeAcross(change, grid);
                grid->HideCellEditor();
                std::map<std::string, WideString> byId;
                for (int r = 1; r < grid->RowCount(); ++r)
                    if (!grid->Cells(0, r).empty()) byId[grid->Cells(0, r)] = CellTextToWide(grid->Cells(1, r));
                EXPECT_EQ(byId, (std::map<std::string, WideString>{{"id1", AnsiToWide("f1𠀀")},
                                                                    {"id2", AnsiToWide(typed)},
                                                                    {"id3", AnsiToWide("f3𠀀")}}));
                EXPECT_EQ(validated, std::vector<std::string>{"id2:1=" + typed});
            }
}

}  // namespace
