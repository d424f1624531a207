// A cell editor scrolled out of view with its cell stays open beside the
// view while the grid's layout changes under it (a column made wider, a
// row higher, the grid resized) and the cell stays out of view: it keeps
// the typed text and the focus, and typing on adds to the text in its own
// cell instead of starting the edit afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grid_fixture.h"
#include "platform/win/testseams.h"

namespace {

using EditorBesideViewTest = EditingGridTest;

TEST_F(EditorBesideViewTest, TypingOnAfterTheLayoutChangedAddsToTheTypedText) {
    const struct {
        const char* name;
        std::function<void(TBavStringGrid*)> change;
    } changes[] = {
        {"a column made wider", [](TBavStringGrid* g) { g->SetColWidths(5, 90); }},
        {"a row made higher", [](TBavStringGrid* g) { g->SetRowHeights(40, 30); }},
        {"the grid resized", [](TBavStringGrid* g) { g->SetBounds(0, 0, 480, 280); }},
    };
    const struct {
        const char* name;
        UINT bar;
        WPARAM page;
    } scrolls[] = {{"a page down", WM_VSCROLL, SB_PAGEDOWN}, {"far right", WM_HSCROLL, SB_RIGHT}};
    for (const auto& change : changes)
        for (const auto& scroll : scrolls) {
            SCOPED_TRACE(std::string(change.name) + " after " + scroll.name);
            FreshGrid();
            grid->SetBounds(0, 0, 500, 300);
            grid->SetOptions(grid->Options() + TGridOptions{goEditing});
            grid->SetColCount(12);
            grid->SetRowCount(60);
            for (int r = 1; r < 60; ++r) grid->SetCells(1, r, "r" + std::to_string(r));
            grid->FocusCell(1, 2, true);
            grid->SetFocus();
            ProcessMessages();
            Key(VK_F2);
            SimulateTyping("ab");
            ProcessMessages();
            SendMessage(grid->Handle(), scroll.bar, scroll.page, 0);
            change.change(grid);
            ProcessMessages();
            const TRect cell = grid->CellRect(1, 2);
            ASSERT_TRUE(IsRectEmpty(&cell)) << "the cell came back into view";
            EXPECT_TRUE(grid->InplaceEditor()->Focused()) << "the editor lost the focus";
            SimulateTyping("c");
            Key(VK_RETURN);
            for (int r = 1; r < 60; ++r)
                EXPECT_EQ(grid->Cells(1, r), r == 2 ? AnsiString("abc") : "r" + std::to_string(r)) << r;
        }
}

}  // namespace

namespace {

// The keys and the Edit menu's command that delete without typing a
// character bring the cell back into view as typing does: the clerk sees
// what they did to it.
TEST_F(EditorBesideViewTest, DeletingBringsTheCellBack) {
    const struct {
        const char* name;
        std::function<void(TInplaceEdit*)> change;
        const char* stored;
    } changes[] = {
        {"Delete", [](TInplaceEdit*) { Key(VK_DELETE); }, "b"},
        {"Shift+Delete", [](TInplaceEdit*) { Chord(VK_SHIFT, VK_DELETE); }, "b"},
        {"the menu's Delete", [](TInplaceEdit* editor) { SendMessage(editor->Handle(), WM_CLEAR, 0, 0); }, "b"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        FreshGrid();
        grid->SetBounds(0, 0, 500, 300);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing});
        grid->SetColCount(12);
        grid->SetRowCount(60);
        grid->FocusCell(1, 2, true);
        grid->SetFocus();
        ProcessMessages();
        Key(VK_F2);
        SimulateTyping("ab");
        Key(VK_HOME);
        Chord(VK_SHIFT, VK_RIGHT);
        SendMessage(grid->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
        ProcessMessages();
        change.change(grid->InplaceEditor());
        ProcessMessages();
        const TRect cell = grid->CellRect(1, 2);
        EXPECT_FALSE(IsRectEmpty(&cell)) << "the cell stays out of view";
        Key(VK_RETURN);
        EXPECT_EQ(grid->Cells(1, 2), change.stored);
    }
}

}  // namespace
