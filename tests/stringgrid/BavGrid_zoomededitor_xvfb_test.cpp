// The combo-list editor of a zoomed grid as X shows it, read from Xvfb's own
// framebuffer: its selection field holds the item's text as high as the cell
// showed it, none of the text cut off at the top.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "grid_fixture.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/GridEditors.h"
#include "tests/support/real_x.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_framebuffer.h"

namespace {

// The screen rectangle of `area`, given in `window`'s client coordinates.
RECT OnScreen(HWND window, const TRect& area) {
    POINT topLeft{area.left, area.top}, bottomRight{area.right, area.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// How many pixel rows lie from the first to the last row of `area` that
// holds a pixel of `ink`.
int InkHeight(const XvfbFramebuffer& screen, const RECT& area, COLORREF ink) {
    int first = -1, last = -1;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (screen.Pixel(x, y) == ink) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The ink height of `area` once the X server shows the program's paint:
// read until two reads a tenth of a second apart agree.
int SettledInkHeight(const RECT& area, COLORREF ink) {
    int last = -1;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3); std::chrono::steady_clock::now() < end;) {
        ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::optional<XvfbFramebuffer> screen = XvfbFramebuffer::Read();
        if (!screen) return -1;
        const int height = InkHeight(*screen, area, ink);
        if (height > 0 && height == last) return height;
        last = height;
    }
    return std::max(last, 0);
}

TEST_F(EditingGridTest, RealWindowAZoomedComboListShowsItsTextWhole) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const AnsiString text = WideToCellText(u"华为 Mate 60");
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->Zoom(6);
    grid->SetColWidths(1, 220);
    // Both rows show the text in one colour; the editor opens over row 1
    // and row 2 shows the text as a cell not being edited does.
    for (int row : {1, 2}) {
        grid->SetCells(1, row, text);
        grid->GetCellProperties(1, row)->SetFontColor(clFuchsia);
    }
    grid->Editors()->Combo()->Items()->Add(text);
    grid->SetOnGetEditorType([](TObject*, int, int, TEditorType& editor) { editor = edComboList; });
    grid->FocusCell(1, 1, true);
    ASSERT_TRUE(XvfbFramebuffer::Read()) << "no framebuffer file of Xvfb (-fbdir, named by SERVIORA_XVFB_FBDIR)";
    const int shown = SettledInkHeight(OnScreen(grid->Handle(), grid->CellRect(1, 2)), ColorToRGB(clFuchsia));
    ASSERT_GT(shown, 10);

    Key(VK_F2);
    ASSERT_TRUE(grid->EditorActive());
    TWinControl* combo = grid->Editors()->ControlOf(edComboList);
    ASSERT_TRUE(combo);
    // Focused, the field shows its item selected; inside its frame.
    RECT field;
    GetWindowRect(combo->Handle(), &field);
    InflateRect(&field, -3, -3);
    const int editing = SettledInkHeight(field, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SaveScreenScreenshot(ScreenshotDir() + "zoomed-combo-list.png");
    EXPECT_GE(editing, shown - 1) << "the cell's text was " << shown << " pixels high";
}

}  // namespace
