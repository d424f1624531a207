// A press on the string grid while the control being left refuses to let
// go with a message box, as a user meets it on a real X server: the press
// ends where the refusal put the focus, a check box it landed on keeps its
// state, and the next click, once leaving is allowed, toggles it.
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "platform/ui/stdctrls_edit.h"
#include "tests/support/box_closer.h"
#include "tests/support/real_input.h"
#include "tests/support/real_x.h"

TEST_F(StringGridTest, RealWindowAPressAnExitCheckRefusesTogglesNoCheckBox) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    form->SetBounds(0, 0, 520, 380);
    grid->SetBounds(0, 0, 500, 300);
    grid->SetColCount(4);
    grid->SetRowCount(5);
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    TCellGraphic* check = grid->CreateCellGraphic(1, 1);
    check->SetCellType(ctCheckBox);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 320, 150, 22);
    bool refuse = true;
    edit->SetOnExit([&](TObject*) {
        if (!refuse) return;
        MessageBox(form->Handle(), "编号不能为空！", "提示", MB_ICONERROR);
        edit->SetFocus();
    });
    form->Show();
    edit->SetFocus();
    ProcessMessages();
    BoxCloser closer("提示");
    const TRect cell = grid->CellRect(1, 1);
    const POINT box{cell.left + 8, (cell.top + cell.bottom) / 2};

    RealClick(grid->Handle(), box);
    ASSERT_TRUE(PumpUntil([&] { return closer.Count() == 1 && !closer.Showing(); })) << "no box";
    PumpFor(200);
    EXPECT_TRUE(edit->Focused());
    EXPECT_FALSE(check->CellBoolean()) << "the refused press toggled the box";

    refuse = false;
    RealClick(grid->Handle(), box);
    EXPECT_TRUE(PumpUntil([&] { return check->CellBoolean(); }, 1000)) << "the next click was lost";
    EXPECT_EQ(closer.Count(), 1);
}
