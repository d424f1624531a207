// The string grid's cell hint as a user meets it on a real X server: the
// mouse comes to rest over a cut-off cell of a grid that shows hints but has
// no hint text of its own, and the cell's whole text appears on the screen.
#include <gtest/gtest.h>

#include <chrono>

#include "grid_fixture.h"
#include "platform/ui/hints.h"
#include "platform/win/testseams.h"
#include "tests/support/held_bitmap.h"
#include "tests/support/real_x.h"
#include "tests/support/temp_dir.h"

TEST_F(ShownGridTest, RealWindowACutCellShowsItsWholeTextWhereTheMouseRests) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const AnsiString text = "a text far wider than the column it is in";
    grid->SetShowHint(true);
    grid->SetHintShowLargeText(true);
    grid->SetCells(1, 1, text);
    Application->SetHintPause(100);
    const TRect cell = grid->CellRect(1, 1);
    SimulateMouseMove(grid->Handle(), POINT{cell.left + 5, cell.top + 5});
    // The program's loop runs on a while once the hint shows: it paints it.
    auto shown = [] { return Application->HintWindow() && Application->HintWindow()->IsShowing(); };
    auto later = [](int ms) { return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); };
    for (auto end = later(3000); std::chrono::steady_clock::now() < end && !shown();) ProcessMessages();
    for (auto end = later(300); std::chrono::steady_clock::now() < end;) ProcessMessages();
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->IsShowing()) << "no hint window";
    EXPECT_EQ(hint->Caption(), text);

    // On the screen: the hint's own colour over most of its rectangle.
    const HeldBitmap screen(CaptureScreen());
    ASSERT_TRUE(screen.Held());
    RECT r;
    GetWindowRect(hint->Handle(), &r);
    const int coloured = screen.Count(r, ColorToRGB(clInfoBk)), all = (r.right - r.left) * (r.bottom - r.top);
    SaveScreenScreenshot(ScreenshotDir() + "screen-grid-hint.png");
    EXPECT_GT(coloured * 2, all) << coloured << " of " << all;
    Application->CancelHint();
}
