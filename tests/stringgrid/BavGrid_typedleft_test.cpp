// What the user typed in a cell editor when the application sets the cell's
// text under it, or the window goes away: whichever key or click leaves the
// editor, the cell holds what the editor showed when it was left (Esc: what
// the cell held before the user typed), no other cell changes, and the text
// typed over is stored nowhere.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavInplaceEdit.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/BqgUniEdits.h"
#include "stringgrid/editors/GridEditors.h"

namespace {

class TypedLeftTest : public EditingGridTest {
protected:
    void SetUp() override {
        EditingGridTest::SetUp();
        TGridOptions options = grid->Options();
        options.Include(goTabs);
        grid->SetOptions(options);
    }
    // Four rows and columns, cell (c, r) holding "c:r", (1,2) holding
    // `edited` and open in the editor of `type`.
    void OpenOn(TEditorType type, const AnsiString& edited) {
        EditAs(type);
        Fill();
        grid->SetCells(1, 2, edited);
        grid->FocusCell(1, 2, true);
        grid->SetFocus();
        ProcessMessages();
        Key(VK_F2);
        ProcessMessages();
    }
    void Fill() {
        grid->SetColCount(4);
        grid->SetRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
    }
    // What the open editor of `type` shows.
    WideString Shown(TEditorType type) const {
        if (type == edNormal) return CellTextToWide(grid->InplaceEditor()->EditText());
        return GetWideText(grid->Editors()->ControlOf(type));
    }
    // The user replacing the editor's text with `text`.
    void UserTypes(TEditorType type, const WideString& text) {
        if (type == edNormal) {
            grid->InplaceEditor()->SelectAll();
            SimulateTyping(WideToAnsi(text));
        } else {
            SetWideText(grid->Editors()->ControlOf(type), text);
        }
        ProcessMessages();
    }
    void ClickCell(int col, int row) {
        const TRect r = grid->CalcCellRect(col, row);
        SimulateClick(grid->Handle(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        ProcessMessages();
    }
    struct Leave {
        const char* name;
        bool cancels;
        std::function<void()> run;
    };
    std::vector<Leave> Leaves() {
        return {
            {"Enter", false, [] { Key(VK_RETURN); ProcessMessages(); }},
            {"Tab", false, [] { Key(VK_TAB); ProcessMessages(); }},
            {"Esc", true, [] { Key(VK_ESCAPE); ProcessMessages(); }},
            {"a click on another cell", false, [this] { ClickCell(3, 3); }},
        };
    }
    // Every cell but (1,2) as Fill left it.
    void ExpectOtherCellsUntouched() {
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (c != 1 || r != 2) {
                    EXPECT_EQ(grid->Cells(c, r), std::to_string(c) + ":" + std::to_string(r)) << c << "," << r;
                }
    }
};

const TEditorType kTextKinds[] = {edNormal, edComboEdit, edEditBtn, edUniEdit, edUniMemo, edUniEditBtn, edUniComboEdit};


// The application sets the text under the editor: what the user typed goes
// through validation into the cell first and the edit ends, as before any
// change of the application's; the cell then holds the application's text,
// whatever the user does next (types again into the cell, or leaves by a
// key or a click).
TEST_F(TypedLeftTest, TheApplicationSettingTheCellStoresTheTypedTextFirst) {
    const WideString typed = u"王'𠮷明😀";
    const AnsiString fresh = "0086123456789012";
    const WideString typedAfter = u"=1+1 𠮷";
    for (const TEditorType type : kTextKinds)
        for (const Leave& leave : Leaves())
            for (const bool typesAgain : {false, true}) {
                SCOPED_TRACE(std::to_string(int(type)) + " " + leave.name + (typesAgain ? " typed again" : ""));
                OpenOn(type, "旧");
                ASSERT_TRUE(grid->EditorActive() || type == edNormal);
                UserTypes(type, typed);
                ASSERT_EQ(Shown(type), typed);
                int validations = 0;
                grid->SetOnCellValidate([&](TObject*, int, int, AnsiString&, bool&) { ++validations; });
                grid->SetOnCellValidateWide([&](TObject*, int, int, WideString&, bool&) { ++validations; });
                grid->SetCells(1, 2, fresh);
                ProcessMessages();
                EXPECT_EQ(validations, 1);
                EXPECT_FALSE(grid->EditorActive());
                grid->SetOnCellValidate(nullptr);
                grid->SetOnCellValidateWide(nullptr);
                if (grid->EditorActive()) {
                    if (typesAgain) UserTypes(type, typedAfter);
                    leave.run();
                }
                EXPECT_EQ(CellTextToWide(grid->Cells(1, 2)), CellTextToWide(fresh));
                ExpectOtherCellsUntouched();
            }
}

// A list filled again after a new query while a cell is being edited: the
// rows are taken away and put back with new texts. What was typed before
// lands in no cell, whichever way the user then leaves.
TEST_F(TypedLeftTest, AListFilledAgainUnderTheEditorStoresNothingTypedBefore) {
    const WideString typed = u"王'𠮷明";
    for (const TEditorType type : kTextKinds)
        for (const Leave& leave : Leaves()) {
            SCOPED_TRACE(std::to_string(int(type)) + " " + leave.name);
            OpenOn(type, "旧");
            UserTypes(type, typed);
            grid->SetRowCount(1);
            Fill();
            ProcessMessages();
            if (grid->EditorActive() || (type == edNormal && grid->InplaceEditor() &&
                                         grid->InplaceEditor()->Visible())) {
                EXPECT_EQ(Shown(type), u"1:2");
            }
            leave.run();
            EXPECT_EQ(grid->Cells(1, 2), "1:2");
            ExpectOtherCellsUntouched();
        }
}

// The window closed by a button calling Close while an editor holds typed
// text, the first close refused: OnCloseQuery and OnClose each find the
// typed text in its cell, it is validated once, and no other cell changes.
TEST_F(TypedLeftTest, ARefusedCloseThenASecondCloseStoreTheTypedTextOnceInItsCell) {
    const WideString typed = u"王'𠮷明";
    for (const TEditorType type : kTextKinds) {
        SCOPED_TRACE(int(type));
        form->Show();
        OpenOn(type, "旧");
        UserTypes(type, typed);
        int validated = 0;
        grid->SetOnCellValidate([&](TObject*, int, int, AnsiString&, bool&) { ++validated; });
        grid->SetOnCellValidateWide([&](TObject*, int, int, WideString&, bool&) { ++validated; });
        std::vector<WideString> seen;
        int queries = 0;
        form->SetOnCloseQuery([&](TObject*, bool& canClose) {
            seen.push_back(CellTextToWide(grid->Cells(1, 2)));
            canClose = ++queries > 1;
        });
        form->SetOnClose([&](TObject*, TCloseAction&) { seen.push_back(CellTextToWide(grid->Cells(1, 2))); });
        form->Close();
        ProcessMessages();
        EXPECT_TRUE(form->Visible());
        form->Close();
        ProcessMessages();
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(seen, (std::vector<WideString>{typed, typed, typed}));
        EXPECT_EQ(validated, 1);
        ExpectOtherCellsUntouched();
        grid->SetOnCellValidate(nullptr);
        grid->SetOnCellValidateWide(nullptr);
        form->SetOnCloseQuery(nullptr);
        form->SetOnClose(nullptr);
    }
}

// The grid on a dialog whose OK button Enter presses (Default). Enter in a
// cell editor is the editor's: the dialog stays open and the typed text is
// in its cell, validated once. In the memo Enter makes a new line; Tab then
// stores both lines.
TEST_F(TypedLeftTest, EnterInACellEditorOfADialogEndsTheEditNotTheDialog) {
    TButton* ok = Place<TButton>(form, 10, 320, 75, 25);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    const WideString typed = u"王'𠮷明";
    for (const TEditorType type : kTextKinds) {
        SCOPED_TRACE(int(type));
        OpenOn(type, "旧");
        UserTypes(type, typed);
        int validated = 0;
        grid->SetOnCellValidate([&](TObject*, int, int, AnsiString&, bool&) { ++validated; });
        grid->SetOnCellValidateWide([&](TObject*, int, int, WideString&, bool&) { ++validated; });
        Key(VK_RETURN);
        ProcessMessages();
        EXPECT_EQ(form->ModalResult(), mrNone);
        WideString stored = typed;
        if (type == edUniMemo) {
            EXPECT_TRUE(grid->EditorActive());
            EXPECT_EQ(validated, 0);
            stored = Shown(type);
            const std::size_t lineEnd = stored.find(u"\r\n");
            ASSERT_NE(lineEnd, WideString::npos) << "a new line";
            EXPECT_EQ(stored.substr(0, lineEnd) + stored.substr(lineEnd + 2), typed);
            Key(VK_TAB);
            ProcessMessages();
        }
        EXPECT_EQ(CellTextToWide(grid->Cells(1, 2)), stored);
        EXPECT_EQ(validated, 1);
        ExpectOtherCellsUntouched();
        form->SetModalResult(mrNone);
        grid->SetOnCellValidate(nullptr);
        grid->SetOnCellValidateWide(nullptr);
    }
}

}  // namespace

namespace {

// Typing Chinese into a cell of the Unicode memo: the first character opens
// it and arrives whole, both its bytes, before the next; Enter breaks the
// line where the caret stands, after what was typed, and Tab leaves through
// the cell's validation. A refused value stays in the open memo and never
// reaches the cell; an accepted one is stored as typed.
TEST_F(TypedLeftTest, TheMemoOpenedByTypingKeepsTheTypedTextWholeAndTabValidatesIt) {
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "accepted");
        OpenOn(edUniMemo, "");
        Key(VK_ESCAPE);
        ProcessMessages();
        grid->SetFocus();
        std::vector<WideString> validated;
        grid->SetOnCellValidateWide([&](TObject*, int, int, WideString& value, bool& valid) {
            validated.push_back(value);
            valid = !refuse;
        });
        SimulateTyping("王明");
        ProcessMessages();
        ASSERT_TRUE(grid->EditorActive());
        EXPECT_EQ(Shown(edUniMemo), u"王明");
        Key(VK_RETURN);
        Key('C', "c");
        ProcessMessages();
        EXPECT_EQ(Shown(edUniMemo), u"王明\r\nc");
        Key(VK_TAB);
        ProcessMessages();
        EXPECT_EQ(validated, std::vector<WideString>{u"王明\r\nc"});
        if (refuse) {
            EXPECT_TRUE(grid->EditorActive());
            Key(VK_ESCAPE);
            ProcessMessages();
        }
        EXPECT_EQ(CellTextToWide(grid->Cells(1, 2)), refuse ? u"" : u"王明\r\nc");
        ExpectOtherCellsUntouched();
        grid->SetOnCellValidateWide(nullptr);
    }
}

}  // namespace
