// Typing on a current cell the scroll bars took out of view: the grid
// brings the cell back, opens its editor there, and the text reaches that
// cell, whatever the keys (plain characters, an input method's commit, F2
// and characters after it).
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "platform/win/testseams.h"

namespace {

using ScrolledTypingTest = EditingGridTest;

enum class Typing { kKeys, kCommit, kF2ThenKeys };

TEST_F(ScrolledTypingTest, TypedTextReachesTheCurrentCellScrolledOutOfView) {
    const struct {
        const char* name;
        int bar;  // WM_HSCROLL, WM_VSCROLL or 0 for both
        Typing typing;
        const char* stored;
    } cases[] = {
        {"keys, sideways", WM_HSCROLL, Typing::kKeys, "ab12"},
        {"commit, sideways", WM_HSCROLL, Typing::kCommit, "华为Mate60"},
        {"F2, sideways", WM_HSCROLL, Typing::kF2ThenKeys, "r2ab12"},
        {"keys, down", WM_VSCROLL, Typing::kKeys, "ab12"},
        {"commit, down", WM_VSCROLL, Typing::kCommit, "华为Mate60"},
        {"F2, down", WM_VSCROLL, Typing::kF2ThenKeys, "r2ab12"},
        {"keys, both", 0, Typing::kKeys, "ab12"},
        {"commit, both", 0, Typing::kCommit, "华为Mate60"},
        {"F2, both", 0, Typing::kF2ThenKeys, "r2ab12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetColCount(12);
        grid->SetRowCount(60);
        for (int r = 1; r < 60; ++r) {
            grid->SetCells(0, r, "r" + std::to_string(r));  // the row's id
            grid->SetCells(1, r, "r" + std::to_string(r));
        }
        grid->FocusCell(1, 2, true);
        ProcessMessages();
        if (c.bar != WM_VSCROLL) SendMessage(grid->Handle(), WM_HSCROLL, SB_RIGHT, 0);
        if (c.bar != WM_HSCROLL) SendMessage(grid->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
        ProcessMessages();
        const TRect cell = grid->CellRect(1, 2);
        ASSERT_TRUE(IsRectEmpty(&cell));
        switch (c.typing) {
            case Typing::kKeys: SimulateTyping("ab12"); break;
            case Typing::kCommit:
                SimulateComposition("huawei");
                ProcessMessages();
                SimulateCommit("华为Mate60");
                SimulateComposition("");
                break;
            case Typing::kF2ThenKeys:
                Key(VK_F2);
                Key(VK_END);
                SimulateTyping("ab12");
                break;
        }
        ProcessMessages();
        Key(VK_RETURN);
        for (int r = 1; r < 60; ++r)
            EXPECT_EQ(grid->Cells(1, r), grid->Cells(0, r) == "r2" ? AnsiString(c.stored) : grid->Cells(0, r)) << r;
        FreshGrid();
        grid->SetBounds(0, 0, 500, 300);
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        grid->SetOptions(options);
        grid->SetFocus();
        ProcessMessages();
    }
}

}  // namespace
