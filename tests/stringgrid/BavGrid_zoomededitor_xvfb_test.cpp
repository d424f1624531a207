// The combo-list editor of a grid, zoomed or not, as X shows it, read from
// Xvfb's own framebuffer: its selection field holds the item's text as the
// cell showed it, as high and as wide, none of it cut off at the top.
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/win/commctrl.h"
#include "platform/win/testseams.h"
#include "stringgrid/editors/GridEditors.h"
#include "tests/support/real_x.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_framebuffer.h"
#include "tests/support/xvfb_ink.h"

namespace {

TEST_F(EditingGridTest, RealWindowAComboListShowsItsTextWholeAtEveryZoom) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(XvfbFramebuffer::Read()) << "no framebuffer file of Xvfb (-fbdir, named by SERVIORA_XVFB_FBDIR)";
    const AnsiString text = WideToAnsi(u"华为 Mate 60");
    for (int zoom : {0, 6}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        FreshGrid();
        grid->SetBounds(0, 0, 500, 300);
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        grid->SetOptions(options);
        grid->SetColCount(3);
        grid->SetRowCount(3);
        grid->Zoom(zoom);
        grid->SetColWidths(1, 220);
        // Both rows show the item in one colour; the editor opens over row 1
        // and row 2 shows the text as a cell not being edited does.
        for (int row : {1, 2}) {
            grid->SetCells(1, row, text);
            grid->GetCellProperties(1, row)->SetFontColor(clFuchsia);
        }
        grid->Editors()->Combo()->Items()->Clear();
        grid->Editors()->Combo()->Items()->Add(WideToAnsi(u"荣耀 X50"));
        grid->Editors()->Combo()->Items()->Add(text);
        EditAs(edComboList);
        grid->SetFocus();
        grid->FocusCell(1, 1, true);
        const TRect cell = grid->CellRect(1, 2);
        const InkExtent shown =
            SettledInk(OnScreen(grid->Handle(), RECT{cell.left, cell.top, cell.right, cell.bottom}), ColorToRGB(clFuchsia));
        ASSERT_GT(shown.height, 6);

        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        TWinControl* combo = grid->Editors()->ControlOf(edComboList);
        ASSERT_TRUE(combo);
        // Focused, the field shows its item selected. What X shows of the
        // whole box left of its button is read, within the frame and the
        // focus lines, so that text drawn past the field counts too.
        COMBOBOXINFO parts;
        ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &parts));
        RECT client;
        GetClientRect(combo->Handle(), &client);
        const RECT field{parts.rcItem.left + 1, client.top + 4, parts.rcItem.right - 1, client.bottom - 4};
        const InkExtent editing = SettledInk(OnScreen(combo->Handle(), field), GetSysColor(COLOR_HIGHLIGHTTEXT));
        SaveScreenScreenshot(ScreenshotDir() + "combo-list-zoom-" + std::to_string(zoom) + ".png");
        EXPECT_GE(editing.height, shown.height - 1) << "the cell's text was " << shown.height << " pixels high";
        EXPECT_NEAR(editing.width, shown.width, 2) << "another text than the cell's";
        Key(VK_ESCAPE);
    }
}

}  // namespace
