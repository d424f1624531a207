// A spin editor opened on a cell and left without a change, by Esc, Tab,
// Enter or a click elsewhere, leaves the cell's text as it was: an empty
// quantity does not become 0, a price beyond the spin's limits is not cut
// to them, an empty date does not become today. The grid has used its
// in-place editor before, as a grid whose other columns edit as text has.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grid_fixture.h"
#include "platform/win/testseams.h"

namespace {

using UntouchedEditorTest = EditingGridTest;

TEST_F(UntouchedEditorTest, ASpinEditorLeftWithoutAChangeKeepsTheCellsText) {
    TGridOptions options = grid->Options();
    options.Include(goTabs);
    grid->SetOptions(options);
    grid->SetColCount(4);
    grid->SetRowCount(4);
    EditAs(edNormal);
    grid->FocusCell(2, 2, true);
    Key(VK_F2);
    Key(VK_ESCAPE);
    const struct {
        const char* name;
        std::function<void()> leave;
    } roads[] = {
        {"Esc", [] { Key(VK_ESCAPE); }},
        {"Tab", [] { Key(VK_TAB); }},
        {"Enter", [] { Key(VK_RETURN); }},
        {"a click on another cell", [this] {
             const TRect other = grid->CellRect(3, 3);
             SimulateClick(grid->Handle(), POINT{(other.left + other.right) / 2, (other.top + other.bottom) / 2});
             ProcessMessages();
         }},
    };
    for (const TEditorType type : {edSpinEdit, edFloatSpinEdit, edDateSpinEdit})
        for (const char* text : {"", "12.5", "1,234", "2026-01-02"})
            for (const auto& road : roads) {
                SCOPED_TRACE(std::to_string(int(type)) + " on '" + text + "' left by " + road.name);
                EditAs(type);
                grid->SetCells(1, 1, text);
                grid->FocusCell(1, 1, true);
                grid->SetFocus();
                Key(VK_F2);
                ASSERT_TRUE(grid->EditorActive());
                road.leave();
                EXPECT_EQ(grid->Cells(1, 1), text);
                // The click may open the editor of the cell it reached.
                if (grid->EditorActive()) Key(VK_ESCAPE);
            }
}

}  // namespace
