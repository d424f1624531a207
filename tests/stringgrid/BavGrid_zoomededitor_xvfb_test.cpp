// The combo-list editor of a grid, zoomed or not, as X shows it, read from
// Xvfb's own framebuffer: its selection field holds the item's text as the
// cell showed it, as high and as wide, none of it cut off at the top.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/win/commctrl.h"
#include "platform/win/testseams.h"
#include "stringgrid/editors/GridEditors.h"
#include "tests/support/real_x.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_framebuffer.h"

namespace {

// The screen rectangle of `area`, given in `window`'s client coordinates.
RECT OnScreen(HWND window, const RECT& area) {
    POINT topLeft{area.left, area.top}, bottomRight{area.right, area.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Whether a pixel is the text's colour: the core of a glyph, not its
// smoothed edge over the background.
bool IsInk(COLORREF pixel, COLORREF ink) {
    return std::abs(GetRValue(pixel) - GetRValue(ink)) < 48 && std::abs(GetGValue(pixel) - GetGValue(ink)) < 48 &&
           std::abs(GetBValue(pixel) - GetBValue(ink)) < 48;
}

// How far the text of colour `ink` reaches inside `area`, high and wide. A
// row filled with the colour from side to side is a line of the frame.
struct InkExtent {
    int height = 0, width = 0;
    bool operator==(const InkExtent&) const = default;
};

InkExtent InkIn(const XvfbFramebuffer& screen, const RECT& area, COLORREF ink) {
    int top = -1, bottom = -1, left = area.right, right = area.left - 1;
    for (int y = area.top; y < area.bottom; ++y) {
        int count = 0, first = area.right, last = area.left - 1;
        for (int x = area.left; x < area.right; ++x)
            if (IsInk(screen.Pixel(x, y), ink)) {
                ++count;
                first = std::min(first, x);
                last = x;
            }
        if (count == 0 || count * 4 > (area.right - area.left) * 3) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return top < 0 ? InkExtent{} : InkExtent{bottom - top + 1, right - left + 1};
}

// The ink of `area` once the X server shows the program's paint: read
// until two reads a tenth of a second apart agree.
InkExtent SettledInk(const RECT& area, COLORREF ink) {
    InkExtent last{-1, -1};
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3); std::chrono::steady_clock::now() < end;) {
        ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::optional<XvfbFramebuffer> screen = XvfbFramebuffer::Read();
        if (!screen) return {};
        const InkExtent now = InkIn(*screen, area, ink);
        if (now.height > 0 && now == last) return now;
        last = now;
    }
    return last;
}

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
