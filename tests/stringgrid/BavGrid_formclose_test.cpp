// A window closed while a cell editor holds a changed value: the value is
// in its cell when the form's OnClose runs, whichever editor holds it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid_fixture.h"
#include "tests/platform/ui/close_roads.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls_richedit.h"
#include "platform/ui/stdctrls.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/BQGEdit.h"
#include "stringgrid/editors/BqgUniEdits.h"
#include "stringgrid/editors/GridEditors.h"
#include "platform/win/testseams.h"

namespace {

using FormCloseGridTest = EditingGridTest;

TEST_F(FormCloseGridTest, TheValueInAnOpenCellEditorIsInItsCellWhenOnCloseRuns) {
    const TDateTime day = EncodeDate(2026, 1, 2);
    TGridEditors* editors = grid->Editors();
    const struct {
        TEditorType type;
        std::function<void()> change;
        std::function<bool()> stored;
    } cases[] = {
        {edNormal, [] { SimulateTyping("typed"); }, [&] { return grid->Cells(1, 1) == "typed"; }},
        {edComboEdit, [&] { editors->Combo()->SetText("three"); }, [&] { return grid->Cells(1, 1) == "three"; }},
        {edSpinEdit, [&] { editors->Spin()->SetValue(9); }, [&] { return grid->Cells(1, 1) == "9"; }},
        {edDateEdit, [&] { editors->DatePicker()->SetDate(day); }, [&] { return grid->Cells(1, 1) == DateToStr(day); }},
        {edEditBtn, [&] { editors->EditBtn()->SetText("y"); }, [&] { return grid->Cells(1, 1) == "y"; }},
        {edUniMemo, [&] { SetWideText(editors->ControlOf(edUniMemo), u"中文"); },
         [&] { return grid->GetWideCell(1, 1) == u"中文"; }},
    };
    grid->SetColCount(3);
    grid->SetRowCount(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        grid->SetOnGetEditorType([&](TObject*, int, int, TEditorType& editor) { editor = c.type; });
        grid->SetCells(1, 1, "before");
        form->Show();
        grid->FocusCell(1, 1, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive() || c.type == edNormal);
        c.change();
        ProcessMessages();
        bool closed = false, storedAtClose = false;
        form->SetOnClose([&](TObject*, TCloseAction&) {
            closed = true;
            storedAtClose = c.stored();
        });
        SimulateKey(VK_MENU, true);
        Key(VK_F4);
        SimulateKey(VK_MENU, false);
        ProcessMessages();
        EXPECT_FALSE(form->Visible());
        EXPECT_TRUE(closed);
        EXPECT_TRUE(storedAtClose) << "OnClose found " << grid->Cells(1, 1).c_str() << " in the cell";
    }
}

// The plain text of a cell's rich text, read by a rich edit of its own.
WideString RichCellText(TBavStringGrid* grid, int col, int row) {
    const std::unique_ptr<TRichEdit> reader(TRichEdit::Create(grid->Parent()));
    reader->SetVisible(false);
    reader->SetParent(grid->Parent());
    TStringStream stream(grid->Cells(col, row));
    reader->Lines()->LoadFromStream(&stream);
    AnsiString text = reader->Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return AnsiToWide(text);
}

// A composition the clerk has open when the form closes, in a cell's editor,
// on a cell with no editor open yet (its first character opens the editor)
// or in a button edit of the form itself: whichever way the form closes, it
// is completed into the cell (the edit) it began in, whole, the cell's text
// validated once, before OnCloseQuery and OnClose read it; and it is there
// once, no completion coming after the close.
TEST_F(FormCloseGridTest, ACompositionOpenWhenTheFormClosesIsInItsCellForOnClose) {
    grid->SetColCount(3);
    grid->SetRowCount(3);
    auto* standalone = new TBqgEditBtn(form);
    standalone->SetParent(form);
    standalone->SetBounds(10, 320, 150, 22);
    // The buttons pick a value, as a picker would; no way of closing the
    // form presses them.
    const AnsiString picked = "选好的";
    grid->SetOnEllipsClick([&](TObject*, int, int, AnsiString& value) { value = picked; });
    standalone->SetOnClickBtn([&](TObject*) { standalone->SetText(picked); });
    auto* ok = TButton::Create(form);
    ok->SetParent(form);
    ok->SetBounds(200, 320, 80, 24);
    ok->SetModalResult(mrOk);

    const auto cellText = [&] { return CellTextToWide(grid->Cells(1, 1)); };
    const struct {
        const char* name;
        TEditorType type;  // edNone: the form's own button edit
        std::function<WideString()> read;
    } kinds[] = {
        {"in-place editor", edNormal, cellText},
        {"button edit", edEditBtn, cellText},
        {"wide button edit", edUniEditBtn, cellText},
        {"combo", edComboEdit, cellText},
        {"wide combo", edUniComboEdit, cellText},
        {"wide edit", edUniEdit, cellText},
        {"wide memo", edUniMemo, cellText},
        {"rich edit", edRichEdit, [&] { return RichCellText(grid, 1, 1); }},
        {"the form's button edit", edNone, [&] { return AnsiToWide(standalone->Text()); }},
    };
    const AnsiString texts[] = {"屏幕碎了", "华为Mate60", "改过𠀀"};
    int n = 0;
    for (const CloseRoad& road : kCloseRoads)
        for (const auto& kind : kinds)
            for (const bool onTheCell : {false, true}) {
                if (onTheCell && kind.type == edNone) continue;
                const AnsiString text = texts[n++ % 3];
                SCOPED_TRACE(std::string(kind.name) + (onTheCell ? " begun on the cell" : "") + " closed by " +
                             road.name + ": " + text);
                EditAs(kind.type == edNone ? edNormal : kind.type);
                grid->SetCells(1, 1, "");
                standalone->SetText("");
                std::vector<WideString> seen, validated;
                grid->SetOnCellValidate([&](TObject*, int, int, AnsiString& value, bool&) {
                    validated.push_back(AnsiToWide(value));
                });
                grid->SetOnCellValidateWide([&](TObject*, int, int, WideString& value, bool&) {
                    validated.push_back(value);
                });
                std::vector<WideString> validatedAtClose;
                int done = 0;
                grid->SetOnEditingDone([&](TObject*) { ++done; });
                form->SetOnCloseQuery([&](TObject*, bool&) {
                    validatedAtClose = validated;
                    seen.push_back(kind.read());
                });
                form->SetOnClose([&](TObject*, TCloseAction&) { seen.push_back(kind.read()); });
                // The editor is opened (the button edit focused), or the cell
                // only selected, and the text composed after its reading.
                TypeAndClose(form, ok, road, [&] {
                    if (kind.type == edNone) {
                        standalone->SetFocus();
                    } else {
                        grid->FocusCell(1, 1, true);
                        grid->SetFocus();
                        if (!onTheCell) {
                            SimulateKey(VK_F2, true);
                            SimulateKey(VK_F2, false);
                        }
                    }
                    SimulateComposition("pinyin");
                    SimulateComposition(text);
                });
                EXPECT_FALSE(form->Visible());
                ASSERT_EQ(seen.size(), 2u) << "the close handlers did not run";
                for (const WideString& value : seen)
                    EXPECT_EQ(value, AnsiToWide(text)) << "a close handler found " << WideToAnsi(value);
                EXPECT_EQ(kind.read(), AnsiToWide(text)) << "after the close";
                EXPECT_EQ(done, kind.type == edNone ? 0 : 1) << "times OnEditingDone ran";
                if (kind.type == edNone) {
                    EXPECT_TRUE(validated.empty());
                } else {
                    // A rich cell validates its rich text, read above.
                    if (kind.type == edRichEdit) {
                        EXPECT_EQ(validatedAtClose.size(), 1u) << "validations before the close handlers";
                    } else {
                        EXPECT_EQ(validatedAtClose, std::vector<WideString>{AnsiToWide(text)});
                    }
                    EXPECT_EQ(validated, validatedAtClose) << "validated again after the close";
                }
                // Nothing composed is left over for the next case, and no
                // handler of this one hears of it.
                SimulateComposition("");
                ProcessMessages();
                grid->SetOnCellValidate(nullptr);
                grid->SetOnCellValidateWide(nullptr);
                grid->SetOnEditingDone(nullptr);
                form->SetOnCloseQuery(nullptr);
                form->SetOnClose(nullptr);
            }
}

}  // namespace
