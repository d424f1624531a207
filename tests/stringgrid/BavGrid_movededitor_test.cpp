// An editor left open after Enter belongs to the cell it was opened on. The
// application moving the current cell (FocusCell) and Ctrl+A selecting
// every cell while it stands open write nothing into any other cell: every
// cell but the one typed into keeps its text.
#include <gtest/gtest.h>

#include <string>

#include "grid_fixture.h"
#include "platform/win/testseams.h"
#include "platform/win/userinput.h"

namespace {

using MovedEditorTest = EditingGridTest;

AnsiString Original(int c, int r) {
    return "t" + std::to_string(c) + std::to_string(r);
}

TEST_F(MovedEditorTest, CtrlAAndCodeMovesWriteNoOtherCell) {
    for (const bool alwaysShown : {false, true}) {
        SCOPED_TRACE(alwaysShown ? "editor always shown" : "editor opened by F2");
        TGridOptions options = grid->Options();
        options.Include(goRangeSelect);
        if (alwaysShown) options.Include(goAlwaysShowEditor);
        grid->SetOptions(options);
        grid->SetColCount(3);
        grid->SetRowCount(4);
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 3; ++c) grid->SetCells(c, r, Original(c, r));
        grid->FocusCell(1, 1, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        grid->InplaceEditor()->SetText("typed");
        Key(VK_RETURN);
        grid->FocusCell(2, 2, true);
        Chord(VK_CONTROL, 'A');
        grid->FocusCell(1, 3, true);
        Chord(VK_CONTROL, 'A');
        grid->FocusCell(2, 1, true);
        if (grid->EditorActive()) grid->HideCellEditor();
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 3; ++c)
                EXPECT_EQ(grid->Cells(c, r), c == 1 && r == 1 ? AnsiString("typed") : Original(c, r))
                    << "cell " << c << "," << r;
        options.Exclude(goAlwaysShowEditor);
        grid->SetOptions(options);
    }
}

// The platform's own move, as a title dragged ends in.
class TMovableGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    using TBavStringGrid::MoveColumn;
};

// A column moved while the editor stands open over one of its cells, by the
// application, by the platform's move or by dragging its title: the typed
// text stays with the cell it was typed over, wherever that cell's column
// now stands, and every other cell keeps its text.
TEST_F(MovedEditorTest, AColumnMovedUnderTheOpenEditorTakesItsTypedText) {
    enum { byCode, byPlatform, byDrag };
    for (const int road : {byCode, byPlatform, byDrag}) {
        SCOPED_TRACE(road == byDrag ? "title dragged" : road == byPlatform ? "the platform's move" : "moved by the application");
        delete grid;
        grid = new TMovableGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 500, 300);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing, goColMoving});
        grid->SetColCount(4);
        grid->SetRowCount(4);
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 4; ++c) grid->SetCells(c, r, Original(c, r));
        ProcessMessages();
        grid->FocusCell(1, 2, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        grid->InplaceEditor()->SetText("typed");
        if (road == byDrag) {
            const TRect from = grid->CellRect(1, 0), to = grid->CellRect(3, 0);
            const POINT press{(from.left + from.right) / 2, (from.top + from.bottom) / 2};
            const POINT drop{(to.left + to.right) / 2, press.y};
            SimulateMouseMove(grid->Handle(), press);
            SimulateMouseButton(grid->Handle(), press, VK_LBUTTON, true);
            SimulateMouseMove(grid->Handle(), drop);
            SimulateMouseButton(grid->Handle(), drop, VK_LBUTTON, false);
            ProcessMessages();
        } else if (road == byPlatform) {
            static_cast<TMovableGrid*>(grid)->MoveColumn(1, 3);
        } else {
            grid->NotifyColumnMoved(1, 3);
        }
        if (grid->EditorActive()) grid->HideCellEditor();
        // Column 1 went to 3: columns 2 and 3 stand at 1 and 2.
        const int from[] = {0, 2, 3, 1};
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 4; ++c)
                EXPECT_EQ(grid->Cells(c, r), from[c] == 1 && r == 2 ? AnsiString("typed") : Original(from[c], r))
                    << "cell " << c << "," << r;
    }
}

}  // namespace
