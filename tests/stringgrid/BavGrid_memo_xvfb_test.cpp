// The grid's Unicode memo editor typed into in Chinese with the keyboard of
// a real X server, opened by the first character (which replaces the cell's
// text) or by F2 over a cell that holds text: every character arrives whole, Enter breaks the line where the
// caret stands, right after what was typed, and Tab leaves for the form's
// next control through the cell's validation, which keeps a refused value
// out of the cell.
#include <gtest/gtest.h>

#include <vector>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/stdctrls_edit.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/BqgUniEdits.h"
#include "stringgrid/editors/GridEditors.h"
#include "tests/support/real_input.h"
#include "tests/support/real_x.h"

TEST_F(EditingGridTest, RealWindowTheMemoBreaksTheLineAtTheCaretAndTabValidates) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    form->SetBounds(0, 0, 520, 380);
    grid->SetColCount(4);
    grid->SetRowCount(4);
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 320, 150, 22);
    EditAs(edUniMemo);
    const auto shown = [&] { return GetWideText(grid->Editors()->ControlOf(edUniMemo)); };
    const auto utf8 = [](const WideString& text) { return AnsiToUtf8(WideToAnsi(text)); };
    for (const bool f2 : {false, true})
        for (const bool refuse : {false, true}) {
            SCOPED_TRACE(std::string(f2 ? "opened by F2" : "opened by typing") + (refuse ? ", refused" : ", accepted"));
            grid->SetCells(1, 2, "旧");
            grid->SetCells(2, 2, "2:2");
            grid->FocusCell(1, 2, true);
            grid->SetFocus();
            std::vector<WideString> validated;
            grid->SetOnCellValidateWide([&](TObject*, int, int, WideString& value, bool& valid) {
                validated.push_back(value);
                valid = !refuse;
            });
            PumpFor(200);
            if (f2) RealKeys("F2");
            RealTyping("王明");
            ASSERT_TRUE(PumpUntil([&] { return grid->EditorActive() && shown().find(u"王明") != WideString::npos; }))
                << utf8(shown());
            // Opened by F2 the cell's text is kept; opened by typing, what is
            // typed replaces it, as in every other editor. The caret stands
            // right after what was typed.
            WideString expected = shown();
            expected.insert(expected.find(u"王明") + 2, u"\r\nc");
            EXPECT_EQ(expected.find(u"旧") != WideString::npos, f2);
            RealKeys("Return c");
            EXPECT_TRUE(PumpUntil([&] { return shown() == expected; })) << utf8(shown()) << " for " << utf8(expected);
            RealKeys("Tab");
            PumpFor(200);
            EXPECT_EQ(validated, std::vector<WideString>{expected});
            if (refuse) {
                EXPECT_TRUE(grid->EditorActive()) << "a refused value leaves the memo open";
                EXPECT_EQ(CellTextToWide(grid->Cells(1, 2)), u"旧");
                RealKeys("Escape");
            } else {
                EXPECT_EQ(CellTextToWide(grid->Cells(1, 2)), expected);
                EXPECT_TRUE(other->Focused());
            }
            PumpFor(200);
            EXPECT_EQ(grid->Cells(2, 2), "2:2");
            grid->SetOnCellValidateWide(nullptr);
        }
}
