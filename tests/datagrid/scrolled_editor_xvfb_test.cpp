// The open cell editor of the data-aware grid scrolled sideways by its
// scroll bar, as X shows it (Xvfb's own framebuffer): the editor goes with
// its cell, and where its cell was the column scrolled there shows its own
// text, not the editor over it. What was typed stays in its record's field,
// and typing on brings the cell back into view.
#include <gtest/gtest.h>

#include "tests/datagrid/list_grid_fixture.h"
#include "tests/support/real_input.h"
#include "tests/support/real_x.h"
#include "tests/support/xvfb_ink.h"

namespace {

class EditorScrolledAwayTest : public ControlTest {};

TEST_F(EditorScrolledAwayTest, RealWindowAnEditorScrolledOutOfViewLeavesTheCellsThereShown) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(XvfbFramebuffer::Read()) << "no framebuffer file of Xvfb (-fbdir, named by SERVIORA_XVFB_FBDIR)";
    ServiceOrders db;
    db.Exec("INSERT INTO 流水记录 (编号, 品牌, 型号, 串码) VALUES ('目标', 'A牌', '目标', '目标')");
    std::unique_ptr<TADOQuery> query = db.Open("SELECT 品牌, 编号, 型号, 串码 FROM 流水记录");
    TDataSource source(nullptr);
    source.SetDataSet(query.get());
    TForm* form = NewForm(520, 280);
    auto* grid = Place<TDBGridVyn>(form, 0, 0, 500, 230);
    // The columns scrolled to show their text in one colour, the edited one not.
    for (const char* name : {"品牌", "编号", "型号", "串码"}) {
        TColumnVyn* column = grid->Columns()->Add();
        column->SetFieldName(name);
        column->SetWidth(200);
        if (AnsiString(name) != "品牌") column->Font()->SetColor(clFuchsia);
    }
    grid->SetDataSource(&source);
    form->Show();
    PumpFor(300);
    const TRect cell = grid->CellRect(grid->DataToRawColumn(0), grid->TopDataOffset());
    const RECT place = OnScreen(grid->Handle(), RECT{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2});
    RealClick(grid->Handle(), POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    RealKeys("F2");
    RealKeys("End");
    RealTyping("12");
    ASSERT_TRUE(PumpUntil([&] { return grid->InplaceEditor() && grid->InplaceEditor()->Text() == "A牌12"; }));
    EXPECT_EQ(SettledInk(place, ColorToRGB(clFuchsia)).height, 0) << "the editor is not over its cell";

    for (int page = 0; page < 2; ++page) SendMessage(grid->Handle(), WM_HSCROLL, SB_PAGERIGHT, 0);
    ASSERT_GT(grid->LeftCol(), grid->DataToRawColumn(0)) << "the view did not scroll";
    EXPECT_GT(SettledInk(place, ColorToRGB(clFuchsia)).height, 6)
        << "the editor stays over the column scrolled to where its own was";

    RealTyping("3");
    EXPECT_TRUE(PumpUntil([&] { return grid->LeftCol() <= grid->DataToRawColumn(0); })) << "the cell stays out of view";
    RealKeys("Return");
    PumpFor(200);
    EXPECT_EQ(query->FieldByName("品牌")->AsString(), "A牌123");
    delete form;
    PumpFor(100);
}

}  // namespace
