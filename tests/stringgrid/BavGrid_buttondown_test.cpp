// What the grid does while the left button is down, through synthetic
// input: the press kept from scrolling, editing switched off for a range
// drag, the selection frame repainted and a plain pick shown selected.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "grid_fixture.h"
#include "platform/ui/graphics.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavUtil.h"

namespace {

// Delivers the waiting input but not the timers: while the button is down
// over a partly visible row or column the selection's edge scroll comes every
// 60 ms, so on a slow machine it would scroll between the steps under test.
void DeliverAllButTimers(MSG& msg) {
    if (msg.message == WM_TIMER) return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

// A 20 by 30 grid on a shown form, so a partly visible row and column follow the last full ones.
class ButtonDownTest : public ShownGridTest {
protected:
    void SetUp() override {
        ShownGridTest::SetUp();
        grid->SetColCount(20);
        grid->SetRowCount(30);
        ProcessMessages();
    }
    // The cell's centre in client pixels, by integer midpoints.
    POINT Center(int col, int row) const {
        const TRect r = grid->CellRect(col, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A point inside the partly visible cell after the last full row or
    // column.
    POINT PartialRow(int col) const {
        // TopRow + VisibleRowCount - 1 is the last fully visible row; 4 pixels below its bottom
        // lands in the partly visible row.
        const TRect r = grid->CellRect(col, grid->TopRow() + grid->VisibleRowCount() - 1);
        return {(r.left + r.right) / 2, r.bottom + 4};
    }
    POINT PartialCol(int row) const {
        // The same for columns: 4 pixels right of the last fully visible column.
        const TRect r = grid->CellRect(grid->LeftCol() + grid->VisibleColCount() - 1, row);
        return {r.right + 4, (r.top + r.bottom) / 2};
    }
    void Press(POINT p) {
        // The move goes first, so the grid has the cursor over p before the button goes down.
        SimulateMouseMove(grid->Handle(), p);
        SimulateMouseButton(grid->Handle(), p, VK_LBUTTON, true);
        DispatchQueuedMessages(DeliverAllButTimers);
    }
    void MoveTo(POINT p) {
        SimulateMouseMove(grid->Handle(), p);
        DispatchQueuedMessages(DeliverAllButTimers);
    }
    void Release(POINT p) {
        SimulateMouseButton(grid->Handle(), p, VK_LBUTTON, false);
        DispatchQueuedMessages(DeliverAllButTimers);
    }
    // Adds or removes one option and writes the set back, leaving the others as they were.
    void SetOption(TGridOption option, bool on) {
        TGridOptions options = grid->Options();
        if (on)
            options.Include(option);
        else
            options.Exclude(option);
        grid->SetOptions(options);
    }
};

// Each case presses in its own column, so that no two presses make a double
// click.
TEST_F(ButtonDownTest, APressOnThePartlyVisibleRowScrollsUnlessAsked) {
    for (const bool noScroll : {false, true}) {
        SCOPED_TRACE(noScroll);
        // With NoScrollOnPartialRow off the press scrolls TopRow away from 1 to bring the row in;
        // with it on TopRow stays 1.
        grid->MouseActions()->SetNoScrollOnPartialRow(noScroll);
        grid->SetTopRow(1);
        const POINT p = PartialRow(noScroll ? 3 : 2);
        Press(p);
        Release(p);
        EXPECT_EQ(grid->TopRow() != 1, !noScroll);
    }
}

TEST_F(ButtonDownTest, NoAutoRangeScrollEndsTheRangeOfAPressOnThePartlyVisibleRow) {
    for (const bool noAutoRange : {false, true}) {
        SCOPED_TRACE(noAutoRange);
        grid->MouseActions()->SetNoAutoRangeScroll(noAutoRange);
        grid->SetTopRow(1);
        const POINT partial = PartialRow(noAutoRange ? 3 : 2);
        Press(partial);
        const int pressed = grid->Row();
        // The drag ends on the row below the top row; with NoAutoRangeScroll the selection is a
        // single row, without it the range spans from the pressed row.
        MoveTo(Center(2, grid->TopRow() + 1));
        Release(Center(2, grid->TopRow() + 1));
        const TGridRect s = grid->Selection();
        EXPECT_EQ(s.Top == s.Bottom, noAutoRange) << "pressed row " << pressed;
    }
}

TEST_F(ButtonDownTest, KeepHorizScrollHoldsTheColumnsWhileTheButtonIsDown) {
    grid->Navigation()->SetKeepHorizScroll(true);
    grid->SetLeftCol(2);
    const POINT partial = PartialCol(3);
    Press(partial);
    ASSERT_NE(grid->LeftCol(), 2) << "the press itself scrolls the column in";
    // A 2-pixel move with the button still held brings LeftCol back to 2.
    MoveTo(POINT{partial.x - 2, partial.y});
    EXPECT_EQ(grid->LeftCol(), 2);
    Release(POINT{partial.x - 2, partial.y});
    // After the release, a scroll to 5 and a move without the button must leave LeftCol at 5.
    grid->SetLeftCol(5);
    MoveTo(Center(6, 3));
    EXPECT_EQ(grid->LeftCol(), 5) << "a move without the button leaves the scroll alone";
}

TEST_F(ButtonDownTest, KeepHorizScrollHoldsTheColumnsOfARowSelectPress) {
    SetOption(goRowSelect, true);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        grid->Navigation()->SetKeepHorizScroll(keep);
        grid->SetLeftCol(4);
        // Rows 6 and 5 keep the two presses from making a double click.
        const POINT p = Center(6, keep ? 6 : 5);
        Press(p);
        EXPECT_EQ(grid->LeftCol() == 4, keep) << "the row's first column scrolls in unless kept";
        EXPECT_EQ(grid->Row(), keep ? 6 : 5);
        Release(p);
    }
}

TEST_F(ButtonDownTest, DraggingARangeSwitchesEditingOffWithRangeSelectAndEdit) {
    SetOption(goRangeSelect, true);
    grid->MouseActions()->SetRangeSelectAndEdit(true);
    // Not the current cell: a press there would open its editor.
    Press(Center(1, 4));
    Release(Center(1, 4));
    // goEditing goes on only after the current cell has moved to (1,4), and the editor must still
    // be closed.
    SetOption(goEditing, true);
    ASSERT_FALSE(grid->EditorMode());
    Press(Center(2, 2));
    // Dragging from (2,2) to (3,3) with the button down clears goEditing from Options.
    MoveTo(Center(3, 3));
    EXPECT_FALSE(grid->Options().Contains(goEditing));
    Release(Center(3, 3));
    EXPECT_EQ(grid->Selection().Bottom, 3) << "the drag selected a range";

    // goEditing is set again; a move without the button must not clear it.
    SetOption(goEditing, true);
    MoveTo(Center(1, 1));
    EXPECT_TRUE(grid->Options().Contains(goEditing)) << "not without the button";
}

TEST_F(ButtonDownTest, TheSelectionFrameRepaintsTheGridAsTheRangeChanges) {
    SetOption(goRangeSelect, true);
    // The cells the paints reached: inside the area they were asked for.
    std::set<std::pair<int, int>> painted;
    // Records each drawn cell whose rectangle meets the canvas clip, so only cells inside the
    // repainted area count.
    grid->SetOnDrawCell([&](TObject*, int col, int row, TRect, TGridDrawState) {
        const TRect clip = grid->Canvas()->ClipRect();
        const TRect cell = grid->CellRect(col, row);
        TRect both;
        if (IntersectRect(&both, &clip, &cell)) painted.emplace(col, row);
    });
    for (const bool framed : {false, true}) {
        SCOPED_TRACE(framed);
        grid->SetSelectionRectangle(framed);
        ProcessMessages();
        // Columns 1 and 2 keep the two presses apart; painted is cleared after the first drag
        // move, so only the shrink from row 3 to row 2 is measured.
        const int col = framed ? 1 : 2;
        Press(Center(col, 1));
        MoveTo(Center(col + 1, 3));
        painted.clear();
        MoveTo(Center(col + 1, 2));
        // (5,8) lies outside both selections, so it is repainted only when the frame is on.
        EXPECT_EQ(painted.count({5, 8}) == 1, framed) << "a cell far from the selection";
        Release(Center(col + 1, 2));
    }
}

TEST_F(ButtonDownTest, APlainPickShowsTheDraggedRowsSelectedBeforeTheRelease) {
    SetOption(goRangeSelect, true);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->SetSelectionColor(clRed);
    grid->SetRowSelect(6, true);
    // Asks GetCellColor for a cell's brush, marking the cell gdSelected when it is inside the
    // current Selection.
    auto brushOf = [&](int col, int row) {
        TBrush brush;
        TFont font;
        TColor colorTo = clNone;
        TCellGradientDirection direction = GradientVertical;
        TGridDrawState state;
        if (CellInGridRect(grid->Selection(), col, row)) state.Include(gdSelected);
        grid->GetCellColor(col, row, state, &brush, &font, colorTo, direction, false, true, true);
        return brush.Color();
    };
    // A plain press on row 2, dragged to row 4: row 3 is red before the release, and row 6, picked
    // earlier, no longer is.
    Press(Center(2, 2));
    MoveTo(Center(2, 4));
    EXPECT_EQ(brushOf(2, 3), clRed) << "dragged over, not yet picked";
    EXPECT_NE(brushOf(2, 6), clRed) << "the plain press dropped the old pick";
    Release(Center(2, 4));
    EXPECT_EQ(brushOf(2, 3), clRed);
    EXPECT_TRUE(grid->GetRowSelect(3));
}

TEST_F(ButtonDownTest, ACellOfADroppedPickShowsUnselected) {
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->SetSelectionTextColor(clRed);
    // Repaints the grid, captures its window and counts pixels that are exactly clRed inside the
    // cell; red text means the cell is drawn selected.
    auto redInk = [&](int col, int row) {
        grid->Invalidate();
        ProcessMessages();
        const TRect r = grid->CellRect(col, row);
        const HBITMAP shot = CaptureWindow(grid->Handle());
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, shot);
        int red = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) red += GetPixel(dc, x, y) == COLORREF(clRed);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        return red > 0;
    };
    Press(Center(2, 2));
    EXPECT_TRUE(redInk(2, 2)) << "picking anew";
    Release(Center(2, 2));
    EXPECT_TRUE(redInk(2, 2));
    // A Ctrl press on (3,2) drops row 2's pick and makes (3,2) the current cell of a row no longer
    // picked.
    SimulateKey(VK_CONTROL, true);
    Press(Center(3, 2));
    Release(Center(3, 2));
    SimulateKey(VK_CONTROL, false);
    ProcessMessages();
    ASSERT_FALSE(grid->GetRowSelect(2));
    EXPECT_FALSE(redInk(3, 2)) << "the current cell of a dropped row";
}

}  // namespace
