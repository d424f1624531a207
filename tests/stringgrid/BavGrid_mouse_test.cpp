// The string grid's mouse buttons through synthetic presses: cell clicks
// and their refusal, check boxes and buttons in cells, direct editing, the
// right button and the double click.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/ui/graphics.h"
#include "platform/ui/menus.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavGridGraphic.h"

namespace {

// Fixture on a grid that is already shown. Its helpers turn cell coordinates into client points
// and record each cell click as a "col,row" string, so a test compares the whole sequence of
// reports in one expectation.
class MouseTest : public ShownGridTest {
protected:
    void SetUp() override {
        ShownGridTest::SetUp();
    }
    // Integer halving of the cell rectangle; for example, left 64 and right 128 give x = 96.
    // Pressing at the centre keeps clear of the cell borders, where sizing and grips take the
    // press instead, as later tests show.
    POINT Center(int col, int row) const {
        const TRect r = grid->CellRect(col, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Pumping messages after the synthetic click lets the grid handle the press and the release
    // before the test reads Col, Row or the recorded events.
    void ClickAt(POINT p, int button = VK_LBUTTON) {
        SimulateClick(grid->Handle(), p, button);
        ProcessMessages();
    }
    std::vector<std::string> clicks;
    void RecordClicks() {
        // The handler gets row before col but builds the string column first, so "2,3" means
        // column 2, row 3, the same order as Center(col, row).
        grid->SetOnClickCell(
            [this](TObject*, int row, int col) { clicks.push_back(std::to_string(col) + "," + std::to_string(row)); });
    }
};

TEST_F(MouseTest, AClickMovesToTheCellAndReportsIt) {
    RecordClicks();
    ClickAt(Center(2, 3));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(clicks, (std::vector<std::string>{"2,3"}));

    // With column sizing on, a press 2 pixels right of a cell's left edge falls in the sizing
    // zone. The grid reports no click there, so clicks keeps its single entry.
    TGridOptions options = grid->Options();
    options.Include(goColSizing);
    grid->SetOptions(options);
    const TRect r = grid->CellRect(1, 2);
    ClickAt(POINT{r.left + 2, (r.top + r.bottom) / 2});
    EXPECT_EQ(clicks.size(), 1u) << "no click in the 3 pixels at a sizable edge";
}

TEST_F(MouseTest, ARefusedClickLeavesTheCurrentCell) {
    // The handler refuses every cell in column 3. The press there leaves the current column at 1,
    // while the press on column 2 is accepted.
    grid->SetOnCanClickCell([](TObject*, int, int col, bool& allow) { allow = col != 3; });
    ClickAt(Center(3, 2));
    EXPECT_EQ(grid->Col(), 1);
    ClickAt(Center(2, 2));
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(MouseTest, CheckBoxesToggleAndAHeaderChecksTheColumn) {
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    // Rows 0 to 4 of column 2 get check boxes, row 0 being the header. SetCheckAllCheck makes a
    // click on the header's box check every box below it.
    for (int r = 0; r < 5; ++r) grid->CreateCellGraphic(2, r)->SetCellType(ctCheckBox);
    grid->MouseActions()->SetCheckAllCheck(true);
    std::vector<bool> states;
    grid->SetOnCheckBoxClick([&](TObject*, int, int, bool state) { states.push_back(state); });
    std::vector<bool> released;
    grid->SetOnCheckBoxMouseUp([&](TObject*, int, int, bool state) { released.push_back(state); });
    ClickAt(Center(2, 3));
    EXPECT_EQ(released, std::vector<bool>{true}) << "the release tells the toggled state";
    bool state = false;
    ASSERT_TRUE(grid->GetCheckBoxState(2, 3, state));
    EXPECT_TRUE(state);
    EXPECT_EQ(grid->Row(), 3);
    // A click on the header's box checks rows 1 to 4, row 3 included, which was already checked.
    ClickAt(Center(2, 0));
    for (int r = 1; r < 5; ++r) {
        grid->GetCheckBoxState(2, r, state);
        EXPECT_TRUE(state) << r;
    }
    // There are two click reports, one for row 3's box and one for the header's, both true.
    // Checking the whole column adds no report per row.
    EXPECT_EQ(states, (std::vector<bool>{true, true}));
    // A check box click opens no in-place editor, even with goEditing on. The first operand guards
    // against reading Visible from a null editor.
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
}

TEST_F(MouseTest, APressOnARadioItemChoosesIt) {
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    // Row 2 is made 80 pixels tall so that three stacked radio items fit inside the cell.
    grid->SetRowHeights(2, 80);
    TStringList items;
    items.Add("one");
    items.Add("two");
    items.Add("three");
    TCellGraphic* radio = grid->CreateCellGraphic(2, 2);
    radio->SetCellType(ctRadio);
    radio->SetCellContent(&items);
    radio->SetCellIndex(0);
    std::vector<int> chosen;
    grid->SetOnRadioClick([&](TObject*, int, int, int index) { chosen.push_back(index); });
    std::vector<int> released;
    grid->SetOnRadioMouseUp([&](TObject*, int, int, int index) { released.push_back(index); });
    // A bitmap carrying the grid's font measures the text height used to stack the radio items.
    TBitmap measure;
    measure.Canvas()->Font()->Assign(grid->Font());
    // A themed control style draws its radio buttons 16 pixels large.
    const int size = grid->ControlLook()->ControlStyle() > csFlat ? 16 : grid->ControlLook()->RadioSize();
    // Each item takes the larger of the radio size and the text height. A press at 1.5 item
    // heights below the cell top lands in the middle of the second item, index 1; for example, an
    // item height of 16 puts the press 24 pixels down.
    const int itemHeight = std::max(size, measure.Canvas()->TextHeight("gh"));
    const TRect r = grid->CellRect(2, 2);
    ClickAt(POINT{r.left + 5, r.top + itemHeight + itemHeight / 2});
    EXPECT_EQ(radio->CellIndex(), 1);
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(released, (std::vector<int>{1}));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    grid->RemoveCellGraphic(2, 2);
}

TEST_F(MouseTest, ACellButtonFiresOnRelease) {
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    TCellGraphic* graphic = grid->CreateCellGraphic(2, 2);
    graphic->SetCellType(ctButton);
    // This is the same value as MAKELONG(40, 16) in a later test: 16 in the high word and 40 in
    // the low word.
    graphic->SetCellIndex(16 * 65536 + 40);
    int fired = 0;
    // Only reports for cell (2,2) add to the count; a report for any other cell adds 0.
    grid->SetOnButtonClick([&](TObject*, int col, int row) { fired += col == 2 && row == 2; });
    grid->Repaint();  // painting places the button in its cell
    ProcessMessages();
    // The button's rectangle is known only after painting. The assertion stops the test before it
    // presses at a point computed from an empty rectangle.
    const TRect button = grid->GetCellGraphicRect(2, 2);
    ASSERT_FALSE(IsRectEmpty(&button));
    const POINT p{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    // The pointer moves over the button before the press, so the grid sees it there before the
    // button goes down.
    SimulateMouseMove(grid->Handle(), p);
    SimulateMouseButton(grid->Handle(), p, VK_LBUTTON, true);
    ProcessMessages();
    // The press alone fires nothing; the count rises only on the release.
    EXPECT_EQ(fired, 0);
    SimulateMouseButton(grid->Handle(), p, VK_LBUTTON, false);
    ProcessMessages();
    EXPECT_EQ(fired, 1);
}

TEST_F(MouseTest, DirectEditOpensTheEditorAtTheClick) {
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    // With DirectEdit, the first click on an editable cell opens the in-place editor.
    grid->MouseActions()->SetDirectEdit(true);
    ClickAt(Center(3, 2));
    ASSERT_TRUE(grid->InplaceEditor());
    EXPECT_TRUE(grid->InplaceEditor()->Visible());
    // The fixture fills each cell with the text "col:row".
    EXPECT_EQ(grid->InplaceEditor()->EditText(), "3:2");
}

TEST_F(MouseTest, TheRightButtonSelectsAndReports) {
    // SelectOnRightClick lets the right button move the current cell; OnRightClickCell then
    // reports that cell.
    grid->MouseActions()->SetSelectOnRightClick(true);
    std::vector<std::string> rights;
    grid->SetOnRightClickCell(
        [&](TObject*, int row, int col) { rights.push_back(std::to_string(col) + "," + std::to_string(row)); });
    ClickAt(Center(3, 4), VK_RBUTTON);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(rights, (std::vector<std::string>{"3,4"}));
}

// With rows selected disjunctly the right button selects its row alone,
// unless it falls on one of several selected rows and a popup menu waits;
// with Ctrl it flips its row.
TEST_F(MouseTest, TheRightButtonSelectsItsRowAmongDisjunctRows) {
    grid->MouseActions()->SetSelectOnRightClick(true);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    // Lists the selected rows among data rows 1 to 4, leaving out header row 0.
    auto selectedRows = [&] {
        std::vector<int> rows;
        for (int r = 1; r < 5; ++r)
            if (grid->GetRowSelect(r)) rows.push_back(r);
        return rows;
    };
    grid->SetRowSelect(1, true);
    ClickAt(Center(2, 3), VK_RBUTTON);
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
    grid->SetRowSelect(4, true);
    // With AutoPopup off the menu does not show. Its presence alone makes a right click on one of
    // several selected rows keep the selection.
    TPopupMenu menu(form);
    menu.SetAutoPopup(false);
    grid->SetPopupMenu(&menu);
    ClickAt(Center(2, 4), VK_RBUTTON);
    EXPECT_EQ(selectedRows(), (std::vector<int>{3, 4})) << "kept for the popup menu";
    // Row 2 is not selected, so the selection collapses to row 2 even though a popup menu is set.
    ClickAt(Center(2, 2), VK_RBUTTON);
    EXPECT_EQ(selectedRows(), std::vector<int>{2}) << "an unselected row";
    // Ctrl is held across the whole right click; the release of Ctrl is pumped before the check.
    SimulateKey(VK_CONTROL, true);
    ClickAt(Center(2, 1), VK_RBUTTON);
    SimulateKey(VK_CONTROL, false);
    ProcessMessages();
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2})) << "Ctrl flips the row";
    // The menu is detached before the local menu object goes out of scope.
    grid->SetPopupMenu(nullptr);
}

TEST_F(MouseTest, TheRightButtonEditsALinkWithURLEdit) {
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    // The cell holds a link, and URLShow shows it as one.
    grid->SetCells(2, 3, "http://serviora.cn");
    grid->SetURLShow(true);
    ClickAt(Center(2, 3), VK_RBUTTON);
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible()) << "without URLEdit";
    grid->SetURLEdit(true);
    // Cell (3,2) holds plain text, so a right click there opens nothing, even with URLEdit on.
    ClickAt(Center(3, 2), VK_RBUTTON);
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible()) << "no link";
    ClickAt(Center(2, 3), VK_RBUTTON);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    ASSERT_TRUE(grid->InplaceEditor());
    EXPECT_TRUE(grid->InplaceEditor()->Visible());
    EXPECT_EQ(grid->InplaceEditor()->EditText(), "http://serviora.cn");
}

TEST_F(MouseTest, ADoubleClickReportsTheCell) {
    std::vector<std::string> doubles;
    grid->SetOnDblClickCell(
        [&](TObject*, int row, int col) { doubles.push_back(std::to_string(col) + "," + std::to_string(row)); });
    const POINT p = Center(2, 1);
    // SendMessage runs the window procedure synchronously, so the double click is handled before
    // the next line without pumping messages.
    SendMessage(grid->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(doubles, (std::vector<std::string>{"2,1"}));
    // Below the last row: the last column's header.
    const TRect last = grid->CellRect(1, 4);
    // The point lies in no cell, yet the report names column 3, row 0.
    SendMessage(grid->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(last.left + 5, last.bottom + 20));
    EXPECT_EQ(doubles, (std::vector<std::string>{"2,1", "3,0"}));
    // With FixedRowAlways the same double click below the rows reports nothing.
    grid->SetFixedRowAlways(true);
    SendMessage(grid->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(last.left + 5, last.bottom + 20));
    EXPECT_EQ(doubles.size(), 2u) << "nothing with FixedRowAlways";
}

// A double click on a cell control asks for the editor, which the control
// refuses: the request ends there, so that a row of text the application
// puts in under the current cell opens no editor the user never asked for.
TEST_F(MouseTest, ADoubleClickOnACheckBoxLeavesNoEditorToOpenLater) {
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    // A click, a double-click message and a release follow the message order of a real double
    // click: down, up, double click, up.
    grid->CreateCellGraphic(2, 1)->SetCellType(ctCheckBox);
    const POINT p = Center(2, 1);
    ClickAt(p);
    SendMessage(grid->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessage(grid->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    ProcessMessages();
    // Inserting a row at 1 moves the check box down, so the current cell now holds text. The width
    // change and the message pump then give any pending editor request a chance to show.
    grid->InsertRows(1, 1);
    grid->SetColWidths(2, grid->ColWidths(2) + 10);
    ProcessMessages();
    // This assertion confirms the premise: the current cell has no control.
    ASSERT_FALSE(grid->HasCellControl(grid->Col(), grid->Row()));
    EXPECT_FALSE(grid->EditorActive());
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
}

// The second press of a double click on a cell's button is the button's, as
// the first was: the button tells one click, the current cell stays where
// it was, no editor opens over it and, once released, moving the mouse
// selects nothing.
TEST_F(MouseTest, ADoubleClickOnAButtonIsTheButtonsAlone) {
    int clicks = 0;
    grid->SetOnButtonClick([&](TObject*, int, int) { ++clicks; });
    grid->ControlLook()->SetNoDisabledButtonLook(true);
    TCellGraphic* button = grid->CreateCellGraphic(3, 2);
    button->SetCellType(ctButton);
    button->SetCellIndex(MAKELONG(40, 16));
    button->SetCellHAlign(haCenter);
    button->SetCellVAlign(vaCenter);
    // The same scenario runs with editing both on and off.
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "a grid that edits" : "a grid that does not edit");
        TGridOptions options = grid->Options();
        if (editing)
            options.Include(goEditing);
        else
            options.Exclude(goEditing);
        grid->SetOptions(options);
        // Each round resets the current cell to (1,1); pressing the button must leave it there.
        grid->FocusCell(1, 1, true);
        clicks = 0;
        grid->Repaint();
        ProcessMessages();
        const TRect face = grid->GetCellGraphicRect(3, 2);
        // Apart from the last round's press, which would make a double click.
        const POINT p{(face.left + face.right) / 2 + (editing ? -4 : 4), (face.top + face.bottom) / 2};
        ClickAt(p);
        // The double-click message and the final release complete a real double click on the
        // button.
        SendMessage(grid->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessage(grid->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        ProcessMessages();
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(grid->EditorActive());
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(grid->Row(), 1);
        // After the release, moving over (2,4) must not widen a selection, so the selection stays
        // the single cell (1,1).
        SimulateMouseMove(grid->Handle(), Center(2, 4));
        ProcessMessages();
        EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1}));
    }
}

TEST_F(MouseTest, DraggingTheSelectionGripFillsTheWiderRange) {
    grid->SetRowCount(8);
    // Rows 5 to 7 are new rows given the fixture's "col:row" text, so row 6 can show where the
    // fill stopped.
    for (int r = 5; r < 8; ++r) grid->SetCells(1, r, "1:" + std::to_string(r));
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->SetCells(1, 1, "g");
    grid->SetSelection(TGridRect{1, 1, 1, 1});
    std::vector<std::pair<TGridRect, TGridRect>> resize, resized;
    grid->SetOnSelectionResize([&](TObject*, TGridRect from, TGridRect to) {
        resize.emplace_back(from, to);
        // Inside OnSelectionResize, cell (1,5) still holds its old text, which shows the event
        // fires before the fill.
        EXPECT_EQ(grid->Cells(1, 5), "1:5") << "told before the fill";
    });
    grid->SetOnSelectionResized([&](TObject*, TGridRect from, TGridRect to) { resized.emplace_back(from, to); });
    const TRect corner = grid->CellRect(1, 1);
    // The grip is taken 2 pixels inside the bottom-right corner of the selected cell.
    const POINT grip{corner.right - 2, corner.bottom - 2};
    SimulateMouseButton(grid->Handle(), grip, VK_LBUTTON, true);
    // The drag passes row 3 on its way to row 5, yet the grid reports a single resize from
    // {1,1,1,1} to {1,1,1,5}.
    SimulateMouseMove(grid->Handle(), Center(1, 3));
    SimulateMouseMove(grid->Handle(), Center(1, 5));
    SimulateMouseButton(grid->Handle(), Center(1, 5), VK_LBUTTON, false);
    ProcessMessages();
    const std::pair<TGridRect, TGridRect> expected{TGridRect{1, 1, 1, 1}, TGridRect{1, 1, 1, 5}};
    EXPECT_EQ(resize, (std::vector{expected}));
    EXPECT_EQ(resized, (std::vector{expected}));
    // The fill copies "g" into rows 1 to 5; row 6 keeps its own text.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid->Cells(1, r), "g") << r;
    EXPECT_EQ(grid->Cells(1, 6), "1:6");

    resize.clear();
    grid->SetSelection(TGridRect{2, 2, 2, 2});
    const TRect inside = grid->CellRect(2, 2);
    // A press 8 pixels inside the corner falls outside the grip and selects normally.
    ClickAt(POINT{inside.right - 8, inside.bottom - 8});
    EXPECT_TRUE(resize.empty()) << "beside the grip a press selects as usual";
}

}  // namespace
