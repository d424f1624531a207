// The open cell editor of a grid scrolled by its scroll bars, as X shows it
// (Xvfb's own framebuffer): the editor goes with its cell, and where its
// cell was the cell scrolled there shows its own text, not the editor over
// it. What was typed stays, and typing on brings the cell back into view.
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "tests/support/real_input.h"
#include "tests/support/real_x.h"
#include "tests/support/xvfb_ink.h"

TEST_F(EditingGridTest, RealWindowAnEditorScrolledOutOfViewLeavesTheCellsThereShown) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(XvfbFramebuffer::Read()) << "no framebuffer file of Xvfb (-fbdir, named by SERVIORA_XVFB_FBDIR)";
    const struct {
        const char* name;
        UINT message;
        WPARAM page;
    } scrolls[] = {{"a page down", WM_VSCROLL, SB_PAGEDOWN}, {"a page right", WM_HSCROLL, SB_PAGERIGHT}};
    for (const auto& scroll : scrolls) {
        SCOPED_TRACE(scroll.name);
        grid->SetColCount(12);
        grid->SetRowCount(40);
        // Every cell but the edited one shows its text in one colour.
        for (int r = 1; r < 40; ++r)
            for (int c = 1; c < 12; ++c) {
                grid->SetCells(c, r, WideToAnsi(u"目标"));
                if (c != 1 || r != 1) grid->GetCellProperties(c, r)->SetFontColor(clFuchsia);
            }
        grid->FocusCell(1, 1, true);
        grid->SetFocus();
        PumpFor(200);
        const TRect cell = grid->CellRect(1, 1);
        const RECT place = OnScreen(grid->Handle(), RECT{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2});
        RealKeys("F2");
        RealTyping("12");
        ASSERT_TRUE(PumpUntil([&] { return grid->EditorActive() && grid->InplaceEditor()->Text() == "12"; }));
        EXPECT_EQ(SettledInk(place, ColorToRGB(clFuchsia)).height, 0) << "the editor is not over its cell";

        SendMessage(grid->Handle(), scroll.message, scroll.page, 0);
        EXPECT_GT(SettledInk(place, ColorToRGB(clFuchsia)).height, 6)
            << "the editor stays over the cell scrolled to where its own was";

        RealTyping("3");
        EXPECT_TRUE(PumpUntil([&] {
            const TRect shown = grid->CellRect(1, 1);
            return !IsRectEmpty(&shown);
        })) << "the cell stays out of view";
        RealKeys("Return");
        EXPECT_TRUE(PumpUntil([&] { return grid->Cells(1, 1) == "123"; })) << grid->Cells(1, 1);
        FreshGrid();
        grid->SetBounds(0, 0, 500, 300);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    }
}
