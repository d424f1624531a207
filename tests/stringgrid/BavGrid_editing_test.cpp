// Editing cells of the string grid through synthetic keys: the in-place
// editor's filters, validation with its refusals, the advance after Enter,
// Tab navigation and the editor controls of the separate editor types.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavInplaceEdit.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/GridEditors.h"
#include "stringgrid/editors/bqgcheck.h"
#include "platform/rtl/sysutils.h"

namespace {

// Fixture for every editing case: it builds on EditingGridTest, which supplies grid, form and the
// key and click helpers, and starts each case on a 4 by 4 grid with cell (1,1) focused.
class EditingTest : public EditingGridTest {
protected:
    // The base SetUp runs first so that grid exists before it is sized. Pumping the messages lets
    // the focus change settle before the first synthetic key is sent.
    void SetUp() override {
        EditingGridTest::SetUp();
        grid->SetColCount(4);
        grid->SetRowCount(4);
        grid->FocusCell(1, 1, true);
        ProcessMessages();
    }
    // One key at a time, as a user types: each key's messages reach the
    // window that has the focus when it is pressed.
    static void Type(const AnsiString& text) {
        // For "ab", the 'a' reaches the grid and opens the editor, and the pump moves the focus
        // there, so the 'b' lands in the editor rather than in the grid.
        for (char ch : text) {
            SimulateTyping(AnsiString(1, ch));
            ProcessMessages();
        }
    }
    // The dynamic_cast yields null when the grid's in-place editor is not a TBavInplaceEdit, so
    // the helpers below report no editor for the separate editor types.
    TBavInplaceEdit* Editor() const { return dynamic_cast<TBavInplaceEdit*>(grid->InplaceEditor()); }
    // Visibility is checked as well because an editor that has closed can still exist, hidden.
    bool EditorShown() const { return Editor() && Editor()->Visible(); }
};

// OnEditChange fires once per typed key with the whole text so far. Enter stores the text without
// moving, because advance on Enter is not switched on here, and OnEditingDone fires once.
TEST_F(EditingTest, TypingOpensTheEditorAndEnterStoresTheCell) {
    std::vector<std::string> changes;
    grid->SetOnEditChange([&](TObject*, int, int, const AnsiString& value) { changes.push_back(value); });
    int done = 0;
    grid->SetOnEditingDone([&](TObject*) { ++done; });
    Type("ab");
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->EditText(), "ab");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab"}));
    Key(VK_RETURN);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(1, 1), "ab");
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(done, 1);
}

// Home, End, Left and Right move the caret inside the editor, at the ends
// of the text too: what is typed next goes into the cell edited, never into
// its neighbour.
TEST_F(EditingTest, CaretKeysStayInTheCellEdited) {
    // Each case is a key sequence pressed after F2 and the text expected once "A" is typed. For
    // Home then Left, the caret is already at position 0, so Left must stay in the cell and "A"
    // lands before "hello".
    const struct {
        std::vector<Word> keys;
        const char* text;
    } cases[] = {
        {{VK_HOME}, "Ahello"},         {{VK_END}, "helloA"},          {{VK_HOME, VK_HOME}, "Ahello"},
        {{VK_END, VK_END}, "helloA"},  {{VK_HOME, VK_LEFT}, "Ahello"}, {{VK_END, VK_RIGHT}, "helloA"},
    };
    for (const auto& c : cases) {
        // The neighbours are reset in every round, so a character that leaked into column 0 or 2
        // in an earlier round cannot hide a leak in this one.
        for (int col = 0; col < 4; ++col) grid->SetCells(col, 1, "c" + std::to_string(col));
        grid->SetCells(1, 1, "hello");
        grid->FocusCell(1, 1, true);
        // F2 opens the editor on the existing text instead of replacing it with a typed character.
        Key(VK_F2);
        for (const Word key : c.keys) Key(key);
        Type("A");
        Key(VK_RETURN);
        // The failure message names how many keys were pressed and the code of the first one.
        EXPECT_EQ(grid->Cells(1, 1), c.text) << c.keys.size() << " keys, the first " << c.keys.front();
        EXPECT_EQ(grid->Cells(0, 1), "c0");
        EXPECT_EQ(grid->Cells(2, 1), "c2");
    }
}

// The press that moves the editor to another cell refreshes it with that
// cell's text; neither cell takes the other's text on the way.
TEST_F(EditingTest, APressOnAnotherCellKeepsBothTexts) {
    // The target cell holds its own text, so that a swap of texts during the move would show.
    grid->SetCells(2, 2, "b");
    Type("ab");
    ASSERT_TRUE(EditorShown());
    // The click goes five pixels inside the top-left corner of cell (2,2), so it hits that cell
    // and not a border.
    const TRect r = grid->CellRect(2, 2);
    SimulateClick(grid->Handle(), POINT{r.left + 5, r.top + 5});
    ProcessMessages();
    // Moving away commits the typed "ab" to the cell that was being edited.
    EXPECT_EQ(grid->Cells(1, 1), "ab");
    EXPECT_EQ(grid->Cells(2, 2), "b");
    EXPECT_EQ(grid->Col(), 2);
}

// A press that opens an editor with CaretPositioning puts the caret under
// the mouse, without a selection, and spends the mark; without it the text
// is selected as it opens.
TEST_F(EditingTest, CaretPositioningPutsTheCaretUnderTheMouse) {
    // Direct edit makes a single click open the editor, which the selection checks below rely on.
    grid->MouseActions()->SetDirectEdit(true);
    // Ten characters, so "all selected" shows as a selection length of 10.
    grid->SetCells(2, 2, "abcdefghij");
    grid->SetCells(2, 3, "abcdefghij");
    struct Case {
        TEditorType type;
        bool positioning;
        int row;
    };
    // The cases are a plain editor with positioning, a plain editor without it, and a combo editor
    // with it. The trace labels each case as the editor type's value times ten plus the flag.
    for (const Case& c : {Case{edNormal, true, 2}, Case{edNormal, false, 3}, Case{edComboEdit, true, 2}}) {
        SCOPED_TRACE(int(c.type) * 10 + c.positioning);
        EditAs(c.type);
        grid->MouseActions()->SetCaretPositioning(c.positioning);
        // Refocusing (1,1) each round makes the click a move onto another cell, which is what
        // opens the editor there.
        grid->FocusCell(1, 1, true);
        ProcessMessages();
        const TRect r = grid->CellRect(2, c.row);
        // The click lands six pixels from the cell's left edge, at mid-height. The caret therefore
        // falls before the first or the second character, which is why the check allows a start of
        // 0 or 1.
        SimulateClick(grid->Handle(), POINT{r.left + 6, (r.top + r.bottom) / 2});
        ProcessMessages();
        int start = 0, length = 0;
        // The combo editor is its own control, so its selection is read from the combo and not
        // from the in-place editor.
        if (c.type == edComboEdit) {
            TGridCombo* combo = grid->Editors()->Combo();
            ASSERT_TRUE(combo->Visible());
            start = combo->SelStart();
            length = combo->SelLength();
        } else {
            ASSERT_TRUE(EditorShown());
            start = Editor()->SelStart();
            length = Editor()->SelLength();
        }
        if (c.positioning) {
            EXPECT_LE(start, 1);
            EXPECT_EQ(length, 0);
        } else {
            EXPECT_EQ(length, 10);
        }
        // The pending mark must be used up in every case, including the one that does not position
        // the caret.
        EXPECT_FALSE(grid->CaretPositionPending());
        // Esc closes the editor, so the next round starts with no editor open.
        Key(VK_ESCAPE);
    }
}

// With edNone, none of the three keys — a typed character, F2 or Enter — opens an editor, so the
// cell text stays unchanged.
TEST_F(EditingTest, EdNoneNeverEdits) {
    EditAs(edNone);
    grid->SetCells(1, 1, "kept");
    Type("x");
    Key(VK_F2);
    Key(VK_RETURN);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(1, 1), "kept");
}

TEST_F(EditingTest, EscPutsTheOldTextBack) {
    grid->SetCells(1, 1, "old");
    Type("new");
    // The cell already shows the typed text while the editor is open, so Esc has to put back the
    // text saved when editing began.
    ASSERT_EQ(grid->Cells(1, 1), "new");
    Key(VK_ESCAPE);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(1, 1), "old");
}

// The editor's control holds one line of the code page: a wide text or a
// tagged one comes back from it cut. Left without a change by any road, or
// after a typed character taken back with Esc, the cell keeps its own text.
TEST_F(EditingTest, AnEditorLeftWithoutAChangeKeepsTheCellsOwnText) {
    // One text is converted from wide characters. The other wraps code-page bytes in b tags.
    const AnsiString texts[] = {WideToCellText(u"\u4E0D\u540D\u0D0A"), "<b>\xD6\xD8\xD2\xAA</b>"};
    struct TRoad {
        const char* name;
        int opener;
        const char* typed;
        int leave;  // 0: a click on another cell
    };
    // Each road pairs the key that opens the editor, the character that key types (if any), and
    // the key that leaves.
    const TRoad roads[] = {{"F2, Esc", VK_F2, "", VK_ESCAPE},        {"q, Esc", 'Q', "q", VK_ESCAPE},
                           {"Space, Esc", VK_SPACE, " ", VK_ESCAPE}, {"F2, Enter", VK_F2, "", VK_RETURN},
                           {"F2, Tab", VK_F2, "", VK_TAB},           {"F2, Down", VK_F2, "", VK_DOWN},
                           {"F2, Up", VK_F2, "", VK_UP},             {"F2, a click elsewhere", VK_F2, "", 0}};
    for (const AnsiString& text : texts)
        for (const TRoad& road : roads) {
            grid->SetCells(1, 2, text);
            grid->FocusCell(1, 2, true);
            // The grid takes the focus again, so the opener key reaches it even after an earlier
            // road moved the focus with a click or a Tab.
            grid->SetFocus();
            ProcessMessages();
            Key(road.opener, road.typed);
            ASSERT_TRUE(EditorShown()) << road.name;
            // A leave key of zero stands for a click in the middle of cell (2,1).
            if (road.leave) {
                Key(road.leave);
            } else {
                const TRect r = grid->CellRect(2, 1);
                SimulateClick(grid->Handle(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            }
            ProcessMessages();
            // A road that leaves the editor still open is closed here, so every round starts
            // without an editor. The cell check below holds either way.
            if (grid->EditorActive()) grid->HideCellEditor();
            // The pointer difference gives the index of the text in the array, 0 or 1, for the
            // failure message.
            EXPECT_EQ(grid->Cells(1, 2), text) << road.name << " over text " << int(&text - texts);
        }
}

// A typed change is stored as typed: the editor shows a tagged cell without
// its tags, so the change keeps the text without them.
TEST_F(EditingTest, ATypedChangeToATaggedCellIsStoredAsTyped) {
    // The tags are not shown in the editor, so the stored result keeps only the bytes between
    // them, plus the typed character.
    grid->SetCells(1, 2, "<b>\xD6\xD8\xD2\xAA</b>");
    grid->FocusCell(1, 2, true);
    grid->SetFocus();
    ProcessMessages();
    Key(VK_F2);
    ASSERT_TRUE(EditorShown());
    // Setting the start to the text's length puts the caret after the last character with nothing
    // selected, so "x" is appended.
    Editor()->SetSelStart(int(Editor()->EditText().size()));
    Type("x");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 2), "\xD6\xD8\xD2\xAAx");
}

// Characters typed into an empty cell of each filtering type.
TEST_F(EditingTest, TypedCharactersFollowTheEditorType) {
    struct Case {
        TEditorType type;
        AnsiString typed;
        AnsiString result;
    };
    // The separator is read from the locale setting, so the float cases hold whatever that setting
    // is.
    const AnsiString sep(1, DecimalSeparator);
    // edNumeric accepts a minus sign only as the first character, so "-12-a3" loses the second
    // minus and the letter and becomes "-123", and in "1-2" the minus is refused. edFloat keeps
    // the first separator only, so "1,5,2" (with the separator) becomes "1,52". edCapital turns
    // every letter upper case here. edNormal takes every character.
    const Case cases[] = {
        {edNumeric, "-12-a3", "-123"},
        {edNumeric, "1-2", "12"},
        {edPositiveNumeric, "-45", "45"},
        {edFloat, "1" + sep + "5" + sep + "2", "1" + sep + "52"},
        {edFloat, "-2-x", "-2"},
        {edUpperCase, "abc", "ABC"},
        {edCapital, "ab", "AB"},
        {edLowerCase, "AbC", "abc"},
        {edNormal, "a-1.", "a-1."},
    };
    for (const Case& c : cases) {
        EditAs(c.type);
        // Each round types into an empty cell, so the result is exactly what the filter let
        // through.
        grid->SetCells(1, 1, "");
        Type(c.typed);
        EXPECT_EQ(Editor()->EditText(), c.result) << int(c.type) << " " << c.typed;
        // Esc closes the editor and leaves the cell empty for the next round.
        Key(VK_ESCAPE);
    }
}

TEST_F(EditingTest, TheKeypadPointTypesTheLocaleSeparator) {
    grid->SetExcelStyleDecimalSeparator(true);
    // The separator is held at ',' for this case, so a point turned into the separator shows as a
    // comma.
    const ValueRestorer separator(DecimalSeparator, ',');
    const LPARAM keypad = 1 << 22;
    // The first point goes to the grid itself. It opens the editor and arrives there as a comma.
    SendMessage(grid->Handle(), WM_CHAR, '.', keypad);
    ProcessMessages();
    ASSERT_TRUE(EditorShown());
    // Of the two points sent straight to the editor, only the one carrying the keypad value
    // becomes a comma, giving ",,.".
    SendMessage(Editor()->Handle(), WM_CHAR, '.', keypad);
    SendMessage(Editor()->Handle(), WM_CHAR, '.', 0);
    EXPECT_EQ(Editor()->EditText(), ",,.") << "only the keypad's point is the separator";
}

TEST_F(EditingTest, UpInsideATwoLineTextMovesTheCaretFirst) {
    grid->FocusCell(1, 2, true);
    Type("a");
    // Typing "a" opens the editor on (1,2). The text is then replaced with two lines.
    Editor()->SetEditText("one\r\ntwo");
    // Position 8 is the end of "one\r\ntwo" (three characters, the line break, three characters),
    // so the caret starts on the second line.
    Editor()->SetSelStart(8);
    Key(VK_UP);
    EXPECT_EQ(grid->Row(), 2) << "the caret went to the first line";
    EXPECT_TRUE(EditorShown());
    // With the caret on the first line, the second Up leaves the editor, stores the two-line text,
    // and moves to row 1.
    Key(VK_UP);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Cells(1, 2), "one\r\ntwo");
}

TEST_F(EditingTest, LengthLimitDropsTheSixthCharacterButNotBackspace) {
    grid->SetMaxEditLength(5);
    Type("abcde");
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->LengthLimit(), 5);
    Type("f");
    EXPECT_EQ(Editor()->EditText(), "abcde");
    // Backspace shortens the text and is not blocked by the length limit, giving "abcd".
    Key(VK_BACK);
    EXPECT_EQ(Editor()->EditText(), "abcd");
}

// The handler records every value it is given. It refuses when refuse is set, and swaps in
// replacement when that is not empty.
TEST_F(EditingTest, ValidationSeesChangesOnlyAndMayRefuse) {
    std::vector<std::string> validated;
    bool refuse = false;
    AnsiString replacement;
    grid->SetOnCellValidate([&](TObject*, int, int, AnsiString& value, bool& valid) {
        validated.push_back(value);
        if (refuse) valid = false;
        if (!replacement.empty()) value = replacement;
    });
    grid->SetCells(1, 1, "abc");
    // F2 then Enter with the text unchanged does not call the validation handler at all.
    Key(VK_F2);
    Key(VK_RETURN);
    EXPECT_TRUE(validated.empty()) << "the same text is no change";

    Key(VK_F2);
    Type("ABC");
    Key(VK_RETURN);
    EXPECT_EQ(validated, (std::vector<std::string>{"ABC"})) << "a change of case is a change";
    EXPECT_EQ(grid->Cells(1, 1), "ABC");

    // From here on every value is refused. The cell keeps "ABC", the editor stays open showing
    // "ABC" again, the column stays the same, and EditAccepted is false.
    refuse = true;
    Key(VK_F2);
    Type("bad");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "ABC");
    ASSERT_TRUE(EditorShown()) << "the editor stays open on a refused value";
    EXPECT_EQ(Editor()->EditText(), "ABC");
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_FALSE(grid->EditAccepted());

    // The editor is still open from the refusal. Now the handler refuses but also rewrites the
    // value to "fixed", and the rewritten value is stored while the editor stays open on row 1.
    replacement = "fixed";
    Type("worse");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "fixed") << "a refusal that changed the value stores it";
    EXPECT_TRUE(EditorShown());
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(EditingTest, TabAfterARefusalRestoresAndStillMovesOn) {
    TGridOptions options = grid->Options();
    options.Include(goTabs);
    grid->SetOptions(options);
    grid->SetOnCellValidate([](TObject*, int, int, AnsiString&, bool& valid) { valid = false; });
    grid->SetCells(1, 1, "orig");
    Type("xyz");
    // goTabs makes Tab move between cells. Even though the value is refused and the cell goes back
    // to "orig", Tab still moves on to column 2.
    Key(VK_TAB);
    EXPECT_EQ(grid->Cells(1, 1), "orig");
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1);
}

// With advance on Enter and the default direction, Enter moves from (1,1) to (2,1).
TEST_F(EditingTest, EnterAdvancesAndAppendsRowsOrColumns) {
    grid->Navigation()->SetAdvanceOnEnter(true);
    Type("a");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1);

    // With AdvanceInsert, Enter in the last cell (3,3) appends row 4, so RowCount becomes 5 and
    // OnAutoAddRow reports row 4, and the focus goes to column 1 of the new row.
    grid->Navigation()->SetAdvanceInsert(true);
    std::vector<int> added;
    grid->SetOnAutoAddRow([&](TObject*, int row) { added.push_back(row); });
    grid->FocusCell(3, 3, true);
    Type("z");
    Key(VK_RETURN);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(added, (std::vector<int>{4}));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 4);

    // When OnCanAddRow refuses, Enter in the last cell (3,4) adds no row, and the focus ends at
    // column 1 of row 4.
    grid->SetOnCanAddRow([](TObject*, bool& canAdd) { canAdd = false; });
    grid->FocusCell(3, 4, true);
    Type("q");
    Key(VK_RETURN);
    EXPECT_EQ(grid->RowCount(), 5) << "a refused row leaves the count";
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 4);

    // Advancing top to bottom from the last cell inserts column 4 instead of a row, and the focus
    // goes to (4,1).
    grid->Navigation()->SetAdvanceDirection(adTopBottom);
    std::vector<int> columns;
    grid->SetOnAutoInsertCol([&](TObject*, int col) { columns.push_back(col); });
    grid->FocusCell(3, 4, true);
    Type("w");
    Key(VK_RETURN);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(columns, (std::vector<int>{4}));
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 1);
}

// The application changes the rows or the columns while a cell is being
// edited (a list refreshed, a record put in above, a column added): the
// typed value stays with the record and the field it was typed for, and no
// other cell changes.
TEST_F(EditingTest, RowsOrColumnsChangedByCodeUnderAnOpenEditorKeepTheValueInItsCell) {
    // Each entry is a change made by code while the editor is open on the value cell of the record
    // whose note is "n2".
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a row put in above", [this] { grid->InsertRows(1, 1); }},
        {"the row above taken out", [this] { grid->RemoveRows(1, 1); }},
        {"a sort turning the order", [this] {
             grid->SortSettings()->SetColumn(0);
             grid->SortSettings()->SetDirection(sdDescending);
             grid->QSort();
         }},
        {"the row above hidden", [this] { grid->HideRows(1, 1); }},
        {"the edited row taken out", [this] { grid->RemoveRows(2, 1); }},
        {"a column put in before", [this] { grid->InsertCols(0, 1); }},
        {"the column before taken out", [this] { grid->RemoveCols(0, 1); }},
        {"the edited column taken out", [this] { grid->RemoveCols(1, 1); }},
        {"the edited column cut by the column count", [this] { grid->SetColCount(1); }},
        {"every cell cleared for a new list", [this] { grid->Clear(); }},
    };
    // Every change is run under three editor types: the plain editor, the combo editor and the
    // Unicode editor.
    for (const TEditorType type : {edNormal, edComboEdit, edUniEdit})
        for (const auto& change : changes) {
            // Hidden rows, sizes and texts are reset each round, because the previous change may
            // have hidden, removed, sorted or cleared them. Row 0 holds the headings; rows 1 to 4
            // hold idN, vN and nN.
            grid->UnHideAllRows();
            grid->SetColCount(3);
            grid->SetRowCount(5);
            grid->SetCells(0, 0, "id");
            grid->SetCells(1, 0, "value");
            grid->SetCells(2, 0, "note");
            for (int r = 1; r < 5; ++r) {
                grid->SetCells(0, r, "id" + std::to_string(r));
                grid->SetCells(1, r, "v" + std::to_string(r));
                grid->SetCells(2, r, "n" + std::to_string(r));
            }
            EditAs(type);
            // The editor opens on the value "v2" of the record with note "n2".
            grid->FocusCell(1, 2, true);
            grid->SetFocus();
            Key(VK_F2);
            ASSERT_TRUE(grid->EditorActive());
            Type("NEW");
            change.change();
            ProcessMessages();
            Key(VK_RETURN);
            // If the editor is still open after Enter, Esc closes it so the next round starts
            // fresh.
            if (grid->EditorActive()) Key(VK_ESCAPE);
            const std::string how = std::to_string(int(type)) + ", " + change.what;
            // The loop runs up to the row count plus the hidden rows, and cells are read by real
            // row index, so hidden rows are checked too.
            for (int r = 1; r < grid->RowCount() + grid->NumHiddenRows(); ++r) {
                AnsiString note;
                // Columns may have been inserted or removed, so the note of row r is found under
                // whichever column is headed "note".
                for (int c = 0; c < grid->ColCount(); ++c)
                    if (grid->GetRealRowCellText(c, 0) == "note") note = grid->GetRealRowCellText(c, r);
                for (int c = 0; c < grid->ColCount(); ++c) {
                    const AnsiString text = grid->GetRealRowCellText(c, r);
                    // The typed-for cell is the one under the heading "value" in the record noted
                    // "n2". Once that record or that column is gone, no cell qualifies, and then
                    // no cell may hold "NEW".
                    const bool typedFor = note == "n2" && grid->GetRealRowCellText(c, 0) == "value";
                    if (typedFor || CellTextToWide(text) == u"NEW") {
                        EXPECT_EQ(CellTextToWide(text) == u"NEW", typedFor)
                            << how << ": " << note << " under " << grid->GetRealRowCellText(c, 0) << " holds " << text;
                    }
                }
            }
        }
}

TEST_F(EditingTest, EachCellChoosesItsEditorAfterEnter) {
    grid->Navigation()->SetAdvanceOnEnter(true);
    // OnGetEditorType is asked per cell. Only column 2 gets edNumeric, so after Enter advances
    // there, the "x" of "x7" is filtered out.
    grid->SetOnGetEditorType([](TObject*, int col, int, TEditorType& editor) {
        if (col == 2) editor = edNumeric;
    });
    Type("a");
    Key(VK_RETURN);
    ASSERT_EQ(grid->Col(), 2);
    Type("x7");
    EXPECT_EQ(Editor()->EditText(), "7");
}

TEST_F(EditingTest, AutoAdvanceRefusalKeepsTheCell) {
    grid->Navigation()->SetAdvanceOnEnter(true);
    // The handler's allow flag set to false cancels the move, so Enter leaves the focus at (1,1).
    grid->SetOnAutoAdvance([](TObject*, int, int, int&, int&, bool& allow) { allow = false; });
    Type("a");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(EditingTest, AdvanceStopsAfterOnePassWhenNothingIsEditable) {
    grid->Navigation()->SetAdvanceOnEnter(true);
    // Only a column 99 would be editable and the grid has no such column, so the advance finds no
    // target. It stops without appending rows or columns.
    grid->SetOnCanEditCell([](TObject*, int, int col, bool& canEdit) { canEdit = col == 99; });
    grid->AdvanceEdit(1, 1, false, false, true, false, false);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->RowCount(), 4);
}

// The walk over refused cells is a loop: a large read-only grid does not
// use up the stack, and adding columns nobody may edit stops after one.
TEST_F(EditingTest, AdvanceOverALargeReadOnlyGridStopsWithoutAddingMore) {
    grid->SetColCount(10);
    // With 20000 rows of ten read-only cells, a walk that recursed per refused cell would go very
    // deep.
    grid->SetRowCount(20000);
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->SetOnCanEditCell([](TObject*, int, int, bool& canEdit) { canEdit = false; });
    grid->AdvanceEdit(1, 1, false, false, true, false, false);
    EXPECT_EQ(grid->ColCount(), 10);
    EXPECT_EQ(grid->RowCount(), 20000);

    grid->Navigation()->SetAdvanceInsert(true);
    grid->Navigation()->SetAdvanceDirection(adTopBottom);
    // With AdvanceInsert on and the direction top to bottom, the walk appends one column. That
    // column is refused too, and the walk ends there.
    grid->AdvanceEdit(1, 1, false, false, true, false, false);
    EXPECT_EQ(grid->ColCount(), 11) << "one column added, then the walk ends";
    EXPECT_EQ(grid->RowCount(), 20000);
}

// goTabs plus TabToNextAtEnd means a Tab in the last cell (3,3) moves the cell focus back to (1,1)
// and passes the window focus on to the next control.
TEST_F(EditingTest, TabWrapsAtTheLastCellAndTabsOut) {
    TGridOptions options = grid->Options();
    options.Include(goTabs);
    grid->SetOptions(options);
    grid->Navigation()->SetTabToNextAtEnd(true);
    // A second focusable control on the form gives the focus somewhere to go.
    TFocusBox* next = new TFocusBox(form);
    next->SetParent(form);
    next->SetBounds(0, 320, 60, 20);
    grid->SetFocus();
    grid->FocusCell(3, 3, true);
    ProcessMessages();
    Key(VK_TAB);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_TRUE(next->Focused()) << "the Tab posted to the parent moves the focus on";
}

TEST_F(EditingTest, TabReturnsInAGridWithoutEditableCells) {
    TGridOptions options = grid->Options();
    options.Include(goTabs);
    grid->SetOptions(options);
    // Every cell is refused, so TabNavigate has no cell to reach. It must still return, with the
    // row left at 1.
    grid->SetOnCanEditCell([](TObject*, int, int, bool& canEdit) { canEdit = false; });
    grid->TabNavigate(false);
    EXPECT_EQ(grid->Row(), 1);
}

// With lookup on, typing "ab" completes to "abbey". The part added, "bey", is selected: it starts
// at 2 and is 3 long.
TEST_F(EditingTest, LookupCompletesTheTypedText) {
    grid->SetLookup(true);
    grid->LookupItems()->Add("apple");
    grid->LookupItems()->Add("abbey");
    Type("ab");
    EXPECT_EQ(Editor()->EditText(), "abbey");
    EXPECT_EQ(Editor()->SelStart(), 2);
    EXPECT_EQ(Editor()->SelLength(), 3);
    // Backspace deletes the selected completion and does not trigger a new one, leaving "ab".
    Key(VK_BACK);
    EXPECT_EQ(Editor()->EditText(), "ab") << "Backspace removes the completion and adds none";
}

TEST_F(EditingTest, PasteIntoANumericCellTakesOnlyIntegers) {
    EditAs(edNumeric);
    Type("1");
    // "2a" is not an integer, so the whole paste is refused and the text stays "1".
    Clipboard()->SetAsText("2a");
    SendMessage(Editor()->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(Editor()->EditText(), "1");
    Clipboard()->SetAsText("23");
    // The paste handler is set only after the first paste. It turns "23" into "99", which is
    // inserted after "1" to give "199".
    grid->SetOnClipboardBeforePasteCell([](TObject*, int, int, AnsiString& value, bool&) { value = "99"; });
    SendMessage(Editor()->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(Editor()->EditText(), "199") << "the value the event gave is pasted";
}

TEST_F(EditingTest, CursorWalkLeavesAtTheTextEdges) {
    // CursorWalkEditor lets Right at the end of the text leave the cell, committing "ab". Left at
    // the start of the next cell's empty text walks back to column 1.
    grid->Navigation()->SetCursorWalkEditor(true);
    Type("ab");
    Key(VK_RIGHT);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Cells(1, 1), "ab");
    ASSERT_TRUE(EditorShown()) << "the walk opens the next cell's editor";
    Key(VK_LEFT);
    EXPECT_EQ(grid->Col(), 1);
}

// ---- Separate editor controls ---------------------------------------------------------------

TEST_F(EditingTest, ComboEditTakesTheTypedLetterAndReadsBack) {
    EditAs(edComboEdit);
    TGridCombo* combo = grid->Editors()->Combo();
    // Both items start with "A", so the typed "x" matches neither.
    combo->Items()->Add("Apple");
    combo->Items()->Add("Abbey");
    std::vector<std::string> changes;
    grid->SetOnEditChange([&](TObject*, int, int, const AnsiString& value) { changes.push_back(value); });
    Type("x");
    ASSERT_TRUE(combo->Visible());
    EXPECT_TRUE(grid->EditorActive());
    EXPECT_EQ(combo->Text(), "x");
    Type("y");
    // As with the in-place editor, the change event reports the whole text after each key.
    EXPECT_EQ(changes, (std::vector<std::string>{"x", "xy"}));
    Key(VK_RETURN);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->Cells(1, 1), "xy");
}

// When the cell text "none" is not among the items, the list opens on item 0, and OnComboChange
// fires once with index 0.
TEST_F(EditingTest, ComboListOnAnUnknownTextOpensOnTheFirstItem) {
    EditAs(edComboList);
    TGridCombo* combo = grid->Editors()->Combo();
    combo->Items()->Add("one");
    combo->Items()->Add("two");
    grid->SetCells(1, 1, "none");
    std::vector<int> indexes;
    grid->SetOnComboChange([&](TObject*, int, int, int index, AnsiString) { indexes.push_back(index); });
    Key(VK_F2);
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(indexes, (std::vector<int>{0}));
}

TEST_F(EditingTest, TypingIntoTheComboEditorFiresOnComboChangeOnce) {
    EditAs(edComboEdit);
    TGridCombo* combo = grid->Editors()->Combo();
    combo->Items()->Add("one");
    Key(VK_F2);
    ASSERT_TRUE(combo->Visible());
    std::vector<std::pair<int, std::string>> changes;
    // The handler is attached after F2, so any change fired while opening is not counted. Typing
    // "z" then gives exactly one call, with index -1 and an empty text.
    grid->SetOnComboChange([&](TObject*, int, int, int index, AnsiString text) { changes.emplace_back(index, text); });
    Type("z");
    EXPECT_EQ(changes, (std::vector<std::pair<int, std::string>>{{-1, ""}})) << "with the editor's item";
}

// Once a text editor has been used, what is typed into a spin or button
// editor shows in the cell before the editor closes, and the editor's own
// change event still fires.
TEST_F(EditingTest, SpinAndButtonEditorsShowTheirTextInTheCellWhileTyping) {
    // F2 then Esc uses the plain text editor once before the spin and button editors are tried, as
    // the premise above requires.
    Key(VK_F2);
    Key(VK_ESCAPE);
    struct Case {
        TEditorType type;
        TCustomEdit* editor;
    } const cases[] = {{edSpinEdit, grid->Editors()->Spin()}, {edEditBtn, grid->Editors()->EditBtn()}};
    for (const Case& c : cases) {
        EditAs(c.type);
        grid->SetCells(1, 1, "5");
        int changes = 0;
        // The handler counts change events of the editor control itself.
        c.editor->SetOnChange([&](TObject*) { ++changes; });
        Key(VK_F2);
        ASSERT_TRUE(c.editor->Visible()) << int(c.type);
        Type("7");
        EXPECT_NE(c.editor->Text(), "5");
        // While the editor is still open, the cell already holds whatever the control holds.
        EXPECT_EQ(grid->Cells(1, 1), c.editor->Text()) << int(c.type);
        EXPECT_GT(changes, 0);
        // The handler captures the loop's local counter by reference, so it is removed before that
        // counter goes out of scope.
        c.editor->SetOnChange(nullptr);
        Key(VK_RETURN);
    }
}

TEST_F(EditingTest, ClosingTheComboEditorsListFiresOnComboCloseUp) {
    EditAs(edComboList);
    TGridCombo* combo = grid->Editors()->Combo();
    combo->Items()->Add("one");
    combo->Items()->Add("two");
    Key(VK_F2);
    ASSERT_TRUE(combo->Visible());
    std::vector<std::pair<int, int>> closed;
    grid->SetOnComboCloseUp([&](TObject*, int row, int col) { closed.emplace_back(row, col); });
    // Dropping the list down and closing it again fires OnComboCloseUp exactly once, with the
    // focused row first and the column second.
    combo->SetDroppedDown(true);
    combo->SetDroppedDown(false);
    ProcessMessages();
    EXPECT_EQ(closed, (std::vector<std::pair<int, int>>{{grid->Row(), grid->Col()}}));
}

// Each Unicode type opens its control over the cell with the cell's wide
// text and reads back what the control holds as wide cell text.
TEST_F(EditingTest, UnicodeEditorsReadAndWriteWideCellText) {
    // The last character lies outside the basic plane, so it takes two UTF-16 units. This checks
    // that both units survive the round trip.
    const WideString wide = u"中文𠀀";
    TGridOptions options = grid->Options();
    options.Include(goTabs);
    grid->SetOptions(options);
    for (TEditorType type : {edUniEdit, edUniMemo, edUniEditBtn}) {
        EditAs(type);
        grid->SetWideCell(1, 1, wide);
        grid->FocusCell(1, 1, true);
        Key(VK_F2);
        TWinControl* control = grid->Editors()->ControlOf(type);
        ASSERT_TRUE(control && control->Visible()) << int(type);
        EXPECT_EQ(GetWideText(control), wide);
        // The control is placed at the cell's left edge.
        EXPECT_EQ(control->Left(), grid->CellRect(1, 1).left);
        SetWideText(control, u"新" + wide);
        // With goTabs on, Tab closes the control and writes its text back to the cell.
        Key(VK_TAB);
        EXPECT_FALSE(control->Visible());
        EXPECT_EQ(grid->GetWideCell(1, 1), u"新" + wide) << int(type);
    }
}

// The application sees the wide text as a Unicode editor opens, may change
// it, and hears what the editor holds at the read-back.
TEST_F(EditingTest, UnicodeEditorsOfferTheirTextToTheWideTextEvents) {
    EditAs(edUniEdit);
    grid->SetWideCell(1, 1, u"旧");
    std::vector<std::pair<int, WideString>> heard;
    // OnGetEditWideText hears the cell text as the editor opens and puts a character in front of
    // it, and the editor shows the result.
    grid->SetOnGetEditWideText([&](TObject*, int col, int, WideString& value) {
        heard.emplace_back(col, value);
        value = u"开" + value;
    });
    // OnSetEditWideText is called once, at read-back, with what the control holds. With the
    // opening call, that makes two entries.
    grid->SetOnSetEditWideText([&](TObject*, int col, int, WideString value) { heard.emplace_back(col, value); });
    grid->FocusCell(1, 1, true);
    Key(VK_F2);
    TGridUniEdit* edit = grid->Editors()->UniEdit();
    EXPECT_EQ(edit->Text(), u"开旧");
    edit->SetText(u"新");
    Key(VK_RETURN);
    ASSERT_EQ(heard.size(), 2u) << "the editor is read back once";
    EXPECT_EQ(heard.front(), (std::pair<int, WideString>{1, u"旧"}));
    EXPECT_EQ(heard.back(), (std::pair<int, WideString>{1, u"新"}));
    EXPECT_EQ(grid->GetWideCell(1, 1), u"新");
}

TEST_F(EditingTest, UnicodeEditKeepsTheCellOnARejectedValue) {
    EditAs(edUniEdit);
    grid->SetWideCell(1, 1, u"好");
    // The wide handler refuses one value. Enter then leaves the control open, showing the cell's
    // old text, and Esc closes it with the cell unchanged.
    grid->SetOnCellValidateWide([](TObject*, int, int, WideString& value, bool& valid) { valid = value != u"坏"; });
    Key(VK_F2);
    TGridUniEdit* edit = grid->Editors()->UniEdit();
    edit->SetText(u"坏");
    Key(VK_RETURN);
    EXPECT_TRUE(edit->Visible()) << "the editor stays on the cell";
    EXPECT_EQ(edit->Text(), u"好");
    Key(VK_ESCAPE);
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(grid->GetWideCell(1, 1), u"好");
}

TEST_F(EditingTest, UnicodeComboOpensOnTheCellsItemAndTakesNoTypedLetter) {
    TGridUniCombo* combo = grid->Editors()->UniCombo();
    combo->WideItems()->Add(u"甲");
    combo->WideItems()->Add(u"乙𠀀");
    EditAs(edUniComboList);
    // The cell text matches item 1, so the list opens on that item. Choosing item 0 and pressing
    // Enter stores that item's text.
    grid->SetWideCell(1, 1, u"乙𠀀");
    Key(VK_F2);
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetItemIndex(0);
    Key(VK_RETURN);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->GetWideCell(1, 1), u"甲");

    EditAs(edUniComboEdit);
    grid->SetWideCell(1, 1, u"丙");
    grid->FocusCell(1, 1, true);
    // Typing a letter opens the Unicode combo, but the letter is not added. The control shows the
    // cell's text unchanged.
    Type("q");
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Text(), u"丙") << "the typed letter does not arrive";
}

TEST_F(EditingTest, TypingIntoARangeSelectingGridOpensTheEditor) {
    TGridOptions options = grid->Options();
    options.Exclude(goEditing);
    grid->SetOptions(options);
    // goEditing is off, but RangeSelectAndEdit is on. A typed key therefore switches goEditing on
    // and opens the editor with that key as its text, and OnKeyPress still sees the key.
    grid->MouseActions()->SetRangeSelectAndEdit(true);
    std::vector<char> pressed;
    grid->SetOnKeyPress([&](TObject*, char& key) { pressed.push_back(key); });
    Type("k");
    EXPECT_TRUE(grid->Options().Contains(goEditing));
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "k");
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.front(), 'k');
}

TEST_F(EditingTest, ComboCompletesFromItsItems) {
    EditAs(edComboEdit);
    grid->SetLookup(true);
    TGridCombo* combo = grid->Editors()->Combo();
    combo->Items()->Add("Apple");
    combo->Items()->Add("Abbey");
    // The typed "ab" keeps its lower case and the rest comes from "Abbey", so the text is "abbey"
    // with "bey" selected.
    Type("ab");
    EXPECT_EQ(combo->Text(), "abbey");
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 3);
}

TEST_F(EditingTest, DateCellsEditInThePickerOfTheirMode) {
    const struct {
        TEditorType type;
        TDTDateMode mode;
    } cases[] = {{edDateEdit, dmComboBox}, {edDateEditUpDown, dmUpDown}};
    // The same picker serves both date modes. Each mode opens on the cell's date, and the date
    // chosen in the picker is written back as DateToStr text.
    TGridDatePicker* picker = grid->Editors()->DatePicker();
    for (const auto& c : cases) {
        EditAs(c.type);
        grid->SetCells(1, 1, DateToStr(EncodeDate(2026, 3, 4)));
        Key(VK_F2);
        ASSERT_TRUE(picker->Visible());
        EXPECT_EQ(picker->DateMode(), c.mode);
        EXPECT_EQ(picker->Date(), EncodeDate(2026, 3, 4));
        picker->SetDate(EncodeDate(2026, 5, 6));
        Key(VK_RETURN);
        EXPECT_FALSE(picker->Visible());
        EXPECT_EQ(grid->Cells(1, 1), DateToStr(EncodeDate(2026, 5, 6)));
    }
    EditAs(edDateEdit);
    grid->SetCells(1, 1, "no date");
    Key(VK_F2);
    // A cell text that is no date opens the picker on today's Date().
    EXPECT_EQ(picker->Date(), Date()) << "a text that is no date opens on today";
    picker->SetChecked(false);
    Key(VK_RETURN);
    // Unchecking the picker before Enter stores an empty cell.
    EXPECT_EQ(grid->Cells(1, 1), "") << "an unchecked picker holds no date";
    picker->SetChecked(true);
}

// The picker sits flat in its cell: the two outer rings of its window, where
// its 3D border was, show the window colour only.
TEST_F(EditingTest, TheDatePickerShowsNoBorderInTheCell) {
    EditAs(edDateEdit);
    Key(VK_F2);
    TGridDatePicker* picker = grid->Editors()->DatePicker();
    ASSERT_TRUE(picker->Visible());
    // Four strips, each two pixels wide, run along the top, bottom, left and right edges. Each
    // strip must contain the window colour and no other colour.
    const int w = picker->Width(), h = picker->Height();
    const std::set<COLORREF> window{ColorToRGB(clWindow)};
    for (const TRect& ring : {TRect(0, 0, w, 2), TRect(0, h - 2, w, h), TRect(0, 0, 2, h), TRect(w - 2, 0, w, h)})
        EXPECT_EQ(ColoursIn(picker->Handle(), ring), window);
}

// A checker that corrects to upper case and marks a value with an "x".
class TUpperChecker : public TBavStringGridCheck {
public:
    using TBavStringGridCheck::TBavStringGridCheck;
    // Correct upper-cases the value, so a typed "abc" becomes "ABC".
    AnsiString Correct(int, int, const AnsiString& value) override { return AnsiUpperCase(value); }
    // MarkError appends an exclamation mark to whatever value it is given.
    AnsiString MarkError(int, int, const AnsiString& value) override { return value + "!"; }
};

TEST_F(EditingTest, TheCellCheckerCorrectsAndMarksTheValue) {
    auto* checker = new TUpperChecker(form);
    grid->SetCellChecker(checker);
    // With auto-correct on, the value is corrected before OnCellValidate sees it, so the handler
    // records "ABC".
    checker->SetAutoCorrect(true);
    std::vector<std::string> validated;
    grid->SetOnCellValidate([&](TObject*, int, int, AnsiString& value, bool&) { validated.push_back(value); });
    Type("abc");
    Key(VK_RETURN);
    EXPECT_EQ(validated, (std::vector<std::string>{"ABC"})) << "corrected before the event";
    EXPECT_EQ(grid->Cells(1, 1), "ABC");
    // With error marking also on, "d" is corrected to "D" and then marked, giving "D!".
    checker->SetAutoMarkError(true);
    Type("d");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "D!");
    // The checker is deleted while the grid still refers to it, and afterwards the grid reports no
    // checker at all.
    delete checker;
    EXPECT_EQ(grid->CellChecker(), nullptr);
}

TEST_F(EditingTest, WrappersNeedAGridOwner) {
    // A TGridCombo given the form, rather than a grid, as its owner throws EInvalidCast when
    // constructed.
    EXPECT_THROW(TGridCombo combo(form), EInvalidCast);
}

}  // namespace
