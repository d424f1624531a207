// A window closed while a cell editor holds a changed value: the value is
// in its cell when the form's OnClose runs, whichever editor holds it.
#include <gtest/gtest.h>

#include <functional>

#include "grid_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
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

}  // namespace
