// An editor left open after Enter belongs to the cell it was opened on. The
// application moving the current cell (FocusCell) and Ctrl+A selecting
// every cell while it stands open write nothing into any other cell: every
// cell but the one typed into keeps its text.
#include <gtest/gtest.h>

#include <string>

#include "grid_fixture.h"
#include "platform/win/testseams.h"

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

}  // namespace
