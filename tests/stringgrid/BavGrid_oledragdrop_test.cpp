// OLE drag and drop between two grids under synthetic mouse input, and
// drops from other programs through the platform's entry for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/oledragdrop.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavOptions.h"
#include "stringgrid/dragdrop/bqgdd.h"

namespace {

// Two grids sit side by side on one form: the source at x 0 and the target at x 450, each 400
// pixels wide, so the two do not overlap. Only the target is registered for OLE drops. A press on
// the source selects `dragged` and starts an OLE drag, storing its result in `effect`. The
// target's drop event stores its rectangle in `dropped`.
class OleGridTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = NewForm(900, 400);
        source = NewGrid(0);
        target = NewGrid(450);
        target->DragDropSettings()->SetOleDropTarget(true);
        form->Show();
        ProcessMessages();
        source->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int x, int y) {
            // The press itself selects its cell; the drag takes the block.
            source->SetSelection(dragged);
            // The press's client point is mapped to a cell, and the drag starts from there.
            // StartOleDrag's return value is what the tests compare with the DROPEFFECT constants.
            const TGridCoord cell = source->MouseCoord(x, y);
            effect = source->StartOleDrag(cell.X, cell.Y);
        });
        target->SetOnOleDropped([this](TObject*, TGridRect r) { dropped = r; });
    }
    // The new grid has five columns by eight rows, 60 by 20 pixel cells, and editing switched on.
    TBavStringGrid* NewGrid(int left) {
        auto* g = new TBavStringGrid(form);
        g->SetParent(form);
        g->SetBounds(left, 0, 400, 300);
        g->SetColCount(5);
        g->SetRowCount(8);
        g->SetDefaultColWidth(60);
        g->SetDefaultRowHeight(20);
        TGridOptions options = g->Options();
        options.Include(goEditing);
        g->SetOptions(options);
        return g;
    }
    // Gives the integer midpoint of the cell's rectangle in the grid's client coordinates; for
    // example, left 60 and right 120 give x 90.
    POINT CellCentre(TBavStringGrid* g, int col, int row) {
        const TRect r = g->CellRect(col, row);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Presses on the source's selection, moves to the target cell and
    // releases there (Ctrl held on the way with `copy`).
    void Drag(int col, int row, bool copy = false) {
        // The press always falls on source cell (1, 1). The block that is dragged comes from
        // `dragged`, which the mouse-down handler selects.
        SimulateMouseButton(source->Handle(), CellCentre(source, 1, 1), VK_LBUTTON, true);
        if (copy) SimulateKey(VK_CONTROL, true);
        const POINT over = CellCentre(target, col, row);
        SimulateMouseMove(target->Handle(), over);
        SimulateMouseMove(target->Handle(), {over.x + 1, over.y});
        SimulateMouseButton(target->Handle(), {over.x + 1, over.y}, VK_LBUTTON, false);
        if (copy) SimulateKey(VK_CONTROL, false);
        ProcessMessages();
    }
    TForm* form = nullptr;
    TBavStringGrid *source = nullptr, *target = nullptr;
    // 99 is no DROPEFFECT value, so a drag that never started fails the effect checks.
    DWORD effect = 99;
    TGridRect dragged{1, 1, 1, 1};
    // -2 marks "no drop event at all", which keeps it apart from the -1 rectangle the grid reports
    // for a refused drop.
    TGridRect dropped{-2, -2, -2, -2};
};

TEST_F(OleGridTest, TextFillsCellsFromTheDropCellAndIsSelected) {
    source->SetCells(1, 1, "a");
    source->SetCells(2, 1, "b");
    source->SetCells(1, 2, "c");
    source->SetCells(2, 2, "d");
    // A 2 by 2 block dropped on (1, 3) fills (1, 3) to (2, 4), and that block becomes both the
    // selection and the reported rectangle.
    dragged = {1, 1, 2, 2};
    Drag(1, 3);
    EXPECT_EQ(effect, DROPEFFECT_MOVE) << "without Ctrl a source that allows moving moves";
    EXPECT_EQ(target->Cells(1, 3), "a");
    EXPECT_EQ(target->Cells(2, 4), "d");
    EXPECT_EQ(target->Selection(), (TGridRect{1, 3, 2, 4}));
    EXPECT_EQ(dropped, (TGridRect{1, 3, 2, 4}));

    // Cell (1, 1) is set again so that the copy carries "a" whatever the first drag, a move, left
    // there.
    source->SetCells(1, 1, "a");
    // With row insertion on, the two-row block first inserts two rows at row 3. The row count goes
    // from 8 to 10 and "kept" moves from row 3 to row 5.
    target->DragDropSettings()->SetOleInsertRows(true);
    target->SetCells(1, 3, "kept");
    Drag(1, 3, true);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(target->RowCount(), 10);
    EXPECT_EQ(target->Cells(1, 5), "kept") << "two rows inserted first";
    EXPECT_EQ(target->Cells(1, 3), "a");
}

TEST_F(OleGridTest, RefusalsLeaveTheGridAlone) {
    source->SetCells(1, 1, "x");
    // Refused by OnOleDrop, nothing is written, yet OnOleDropped still fires, with a -1 rectangle.
    target->SetOnOleDrop([](TObject*, int, int, AnsiString, bool& allow) { allow = false; });
    Drag(2, 2);
    EXPECT_EQ(target->Cells(2, 2), "");
    EXPECT_EQ(dropped, (TGridRect{-1, -1, -1, -1}));
    target->SetOnOleDrop(nullptr);
    dropped = {-2, -2, -2, -2};
    // Over the header row the drop is not offered at all, so OnOleDropped never fires and
    // `dropped` keeps its -2 marker.
    Drag(2, 0);
    EXPECT_EQ(effect, DROPEFFECT_NONE) << "the header row refuses text";
    EXPECT_EQ(dropped, (TGridRect{-2, -2, -2, -2}));
}

TEST_F(OleGridTest, RichTextSwitchOffDeliversThePlainText) {
    source->SetCells(1, 1, "plain");
    target->DragDropSettings()->SetOleDropRTF(false);
    Drag(3, 3);
    EXPECT_EQ(target->Cells(3, 3), "plain");
}

TEST_F(OleGridTest, FilesFromOtherPrograms) {
    const auto path = std::filesystem::temp_directory_path() / "dropped.csv.txt";
    // The file holds two CRLF lines of semicolon-separated values. Its name contains ".csv" but
    // does not end in it.
    std::ofstream(path, std::ios::binary) << "p;q\r\nr;s\r\n";
    RECT r;
    GetWindowRect(target->Handle(), &r);
    // The point lies 100 by 60 pixels into the target's window, in screen coordinates, well inside
    // its 400 by 300 area.
    const POINT at{r.left + 100, r.top + 60};
    DropFromOtherProgram(at, {{"text/uri-list", "file://" + path.string() + "\r\nfile:///tmp/other.csv\r\n"}});
    EXPECT_EQ(target->Cells(0, 0), "") << "two files do nothing";
    // A single file replaces the grid's contents: its two lines become two rows, and "s" lands in
    // (1, 1).
    const DWORD given = DropFromOtherProgram(at, {{"text/uri-list", "file://" + path.string() + "\r\n"}});
    EXPECT_EQ(given, DROPEFFECT_COPY);
    EXPECT_EQ(target->Cells(1, 1), "s") << "\".CSV\" anywhere in the name loads it";
    EXPECT_EQ(target->RowCount(), 2);
    std::filesystem::remove(path);

    // Switching the drop target off revokes the registration, so even plain text is refused.
    target->DragDropSettings()->SetOleDropTarget(false);
    EXPECT_EQ(DropFromOtherProgram(at, {{"text/plain", "t"}}), DROPEFFECT_NONE) << "revoked";
}

TEST_F(OleGridTest, AFileThatCannotBeLoadedIsReportedByTheApplication) {
    std::vector<AnsiString> errors;
    // The handler collects each Exception message that reaches the application, so the test can
    // check that the failed load is reported there rather than thrown out of the drop.
    Application->SetOnException(TExceptionEvent([&](TObject*, const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const Exception& error) {
            errors.push_back(error.Message());
        }
    }));
    RECT r;
    GetWindowRect(target->Handle(), &r);
    // The folder does not exist, so the file cannot be opened. The drop then answers with no
    // effect, and the one reported error names the file.
    const auto missing = std::filesystem::temp_directory_path() / "no-such-folder" / "missing.csv";
    DWORD given = DROPEFFECT_COPY;
    EXPECT_NO_THROW(given = DropFromOtherProgram(POINT{r.left + 100, r.top + 60},
                                                 {{"text/uri-list", "file://" + missing.string() + "\r\n"}}));
    EXPECT_EQ(given, DROPEFFECT_NONE);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing.csv"), AnsiString::npos) << errors[0];
}

TEST_F(OleGridTest, FixedRowAlwaysTakesAHeaderDropIntoRowOne) {
    // The target has only its header row. A drop on row 0 lands in row 1, which the grid must
    // provide for "h" to be read back there.
    target->SetRowCount(1);
    target->SetFixedRowAlways(true);
    source->SetCells(1, 1, "h");
    Drag(1, 0);
    EXPECT_EQ(target->Cells(1, 1), "h");
}

// Drags started by the mouse itself: a press on the selection, a move.
class MouseDragTest : public OleGridTest {
protected:
    // The fixture's own drag starter is removed so that the grid's press-and-move handling starts
    // the drag itself, with the source enabled as a drop source. The start handler receives the
    // row before the column but stores the pair as (col, row).
    void SetUp() override {
        OleGridTest::SetUp();
        source->SetOnMouseDown(nullptr);
        TGridOptions options = source->Options();
        options.Exclude(goEditing);
        source->SetOptions(options);
        source->DragDropSettings()->SetOleDropSource(true);
        source->SetOnOleDragStart([this](TObject*, int row, int col) { starts.emplace_back(col, row); });
        source->SetOnOleDragStop([this](TObject*, int stopEffect) { stops.push_back(stopEffect); });
        Fill();
        press = CellCentre(source, 1, 1);
    }
    // Cell (c, r) of the source holds "<c><r>"; the block (1, 1)-(2, 2)
    // is selected.
    void Fill() {
        // The row count is reset because a case that removes rows leaves the source shorter.
        // `starts` is cleared here, but `stops` is not.
        source->SetRowCount(8);
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 2; ++c) source->SetCells(c, r, std::to_string(c) + std::to_string(r));
        source->SetSelection(TGridRect{1, 1, 2, 2});
        starts.clear();
    }
    // Only presses, at `press`; the release is left to the caller.
    void Press() {
        SimulateMouseButton(source->Handle(), press, VK_LBUTTON, true);
        ProcessMessages();
    }
    // Moves along x alone, by `dx` pixels from the press point.
    void MoveBy(int dx) {
        SimulateMouseMove(source->Handle(), {press.x + dx, press.y});
        ProcessMessages();
    }
    // Carries the armed press over to the target cell and drops it there;
    // the whole way is queued first, as the drag loop reads it.
    void DropOn(int col, int row) {
        // A 4-pixel move goes past the 3-pixel threshold, so the drag starts here, before the
        // pointer reaches the target.
        SimulateMouseMove(source->Handle(), {press.x + 4, press.y});
        const POINT over = CellCentre(target, col, row);
        SimulateMouseMove(target->Handle(), over);
        SimulateMouseMove(target->Handle(), {over.x + 1, over.y});
        SimulateMouseButton(target->Handle(), {over.x + 1, over.y}, VK_LBUTTON, false);
        ProcessMessages();
    }
    // Set to the centre of source cell (1, 1) in SetUp; some tests shift it.
    POINT press{};
    std::vector<std::pair<int, int>> starts;
    std::vector<int> stops;
};

TEST_F(MouseDragTest, AMovePastThreePixelsDragsTheSelection) {
    Press();
    EXPECT_EQ(source->Selection(), (TGridRect{1, 1, 2, 2})) << "a press on the selection keeps it";
    // A 3-pixel move arms nothing yet; the drag starts only with DropOn's 4-pixel move.
    MoveBy(3);
    EXPECT_TRUE(starts.empty()) << "3 pixels do not start the drag";
    DropOn(1, 3);
    EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(stops, (std::vector<int>{int(DROPEFFECT_MOVE)}));
    EXPECT_EQ(target->Cells(1, 3), "11");
    EXPECT_EQ(target->Cells(2, 4), "22");
    // The move cleared only the dragged block (1, 1) to (2, 2), so row 3 keeps "13".
    EXPECT_EQ(source->Cells(1, 1), "") << "a move clears what was dragged";
    EXPECT_EQ(source->Cells(2, 2), "");
    EXPECT_EQ(source->Cells(1, 3), "13");
}

TEST_F(MouseDragTest, AReleaseWithoutADragSelectsTheCell) {
    Press();
    // Two pixels are not enough for a drag, so the release acts as a plain click and narrows the
    // selection to the pressed cell.
    MoveBy(2);
    SimulateMouseButton(source->Handle(), {press.x + 2, press.y}, VK_LBUTTON, false);
    ProcessMessages();
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(source->Selection(), (TGridRect{1, 1, 1, 1}));
}

TEST_F(MouseDragTest, WhatAMovingDragLeavesBehind) {
    struct Case {
        const char* name;
        bool refuse, copyAlways, removeRows;
        int rowsLeft;
        const char* firstCell;
    };
    // Worked cases. When OnOleDrag refuses, no drag starts and all 8 rows stay. With
    // OleCopyAlways, the moving drag keeps its cells. With OleRemoveRows, rows 1 and 2 go, leaving
    // 6, and the former row 3 ("13") becomes row 1.
    for (const Case c : {Case{"refused by OnOleDrag", true, false, false, 8, "11"},
                         Case{"OleCopyAlways keeps the cells", false, true, false, 8, "11"},
                         Case{"OleRemoveRows removes whole rows", false, false, true, 6, "13"}}) {
        SCOPED_TRACE(c.name);
        Fill();
        // The shift adds up over the passes (3, 6, then 9 pixels). From the centre of row 1, at y
        // 30, the press still stays inside that row, which spans y 20 to 40.
        press.y += 3;  // not a double click
        source->SetOnOleDrag([&](TObject*, int, int, AnsiString, bool& allow) { allow = !c.refuse; });
        source->DragDropSettings()->SetOleCopyAlways(c.copyAlways);
        source->DragDropSettings()->SetOleRemoveRows(c.removeRows);
        if (c.removeRows) {
            TGridOptions options = source->Options();
            options.Include(goRowSelect);
            source->SetOptions(options);
            // With row select the selection covers columns 1 to 4, so whole rows 1 and 2 are
            // dragged.
            source->SetSelection(TGridRect{1, 1, 4, 2});
        }
        Press();
        DropOn(3, 5);
        EXPECT_EQ(source->RowCount(), c.rowsLeft);
        EXPECT_EQ(source->Cells(1, 1), c.firstCell);
        EXPECT_EQ(starts.size(), c.refuse ? 0u : 1u);
    }
}

// Cells moved away by a drag out of a grouped view, over a group's header,
// leave the header as it stands: cleared, or as whole rows taken out, only
// the data rows go, and at UnGroup every row left has its group's value.
TEST_F(MouseDragTest, AMoveOutOfAGroupedViewLeavesTheGroupsHeaders) {
    for (const bool removeRows : {false, true}) {
        SCOPED_TRACE(removeRows ? "whole rows removed" : "cells cleared");
        source->SetRowCount(5);
        for (int r = 1; r <= 4; ++r) {
            source->SetCells(1, r, r <= 2 ? "A" : "B");
            source->SetCells(2, r, "v" + std::to_string(r));
        }
        TGridOptions options = source->Options();
        if (removeRows) options.Include(goRowSelect);
        source->SetOptions(options);
        source->DragDropSettings()->SetOleRemoveRows(removeRows);
        source->Group(1);  // A's header, v1, v2, B's header, v3, v4
        // In the grouped view, display rows 3 to 5 are v2, B's header and v3. With whole rows
        // taken out, the selection spans every column.
        source->SetSelection(TGridRect{1, 3, removeRows ? source->ColCount() - 1 : 1, 5});  // v2 to v3
        press = CellCentre(source, 1, 3);
        press.y += removeRows ? 3 : 0;  // not a double click
        Press();
        DropOn(1, 1);
        // Rows are read after UnGroup, so the expected lists are in the flat layout with the group
        // value back in column 1.
        source->UnGroup();
        std::vector<AnsiString> rows;
        for (int r = 1; r < source->RowCount(); ++r) rows.push_back(source->Cells(1, r) + "|" + source->Cells(2, r));
        EXPECT_EQ(rows, removeRows ? (std::vector<AnsiString>{"A|v1", "B|v4"})
                                   : (std::vector<AnsiString>{"A|v1", "A|", "B|", "B|v4"}));
    }
}

// Drags to and from other programs, through the host's drag and its drop
// events as the host delivers them.
TEST_F(MouseDragTest, ADragLeavingTheProgramCarriesTheTextToTheHost) {
    // The text is stored as ANSI, so the check further down shows it converted back to UTF-8 on
    // its way to the host.
    source->SetCells(2, 1, Utf8ToAnsi(Utf8(u8"维修")));
    TMimeData carried;
    // The stub stands in for the host's drag: it records what is carried, checks that both copy
    // and move are offered, and answers that a copy was taken.
    SetHostDragForTesting([&](const TMimeData& data, DWORD allowed, DWORD* taken) {
        carried = data;
        EXPECT_EQ(allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        *taken = DROPEFFECT_COPY;
        return true;
    });
    // Once the drag holds the mouse, the pointer leaves every window.
    source->SetOnOleDragStart([this](TObject*, int, int) {
        // Capturing the mouse and moving it to (-500, -500) puts the pointer outside every window
        // of the program.
        SetCapture(source->Handle());
        SimulateMouseMove(source->Handle(), {-500, -500});
    });
    Press();
    SimulateMouseMove(source->Handle(), {press.x + 4, press.y});
    ProcessMessages();
    // The seam is cleared so the stub does not outlive this test.
    SetHostDragForTesting(nullptr);
    ASSERT_FALSE(carried.empty());
    // Columns are joined by tabs and rows by CRLF, with no line ending after the last row.
    EXPECT_EQ(carried.front(), (std::pair<std::string, std::string>{"text/plain", Utf8(u8"11\t维修\r\n12\t22")}));
    EXPECT_EQ(stops, (std::vector<int>{int(DROPEFFECT_COPY)}));
    // Because the host took a copy, the source keeps both its cells and its selection.
    EXPECT_EQ(source->Cells(1, 1), "11") << "a copy keeps the cells";
    EXPECT_EQ(source->Selection(), (TGridRect{1, 1, 2, 2}));
}

TEST_F(MouseDragTest, TextFromAnotherProgramDropsIntoTheGrid) {
    // With Ctrl held the drop is a copy. The two LF-ended lines fill (1, 2) to (2, 3).
    const DWORD taken = SimulateHostDrop(target->Handle(), CellCentre(target, 1, 2),
                                         {{"text/plain", Utf8(u8"x\t维修\ny\tz\n")}}, MK_CONTROL);
    EXPECT_EQ(taken, DROPEFFECT_COPY);
    EXPECT_EQ(target->Cells(2, 2), Utf8ToAnsi(Utf8(u8"维修")));
    EXPECT_EQ(target->Cells(2, 3), "z") << "LF ended lines are lines";
    EXPECT_EQ(dropped, (TGridRect{1, 2, 2, 3}));
    EXPECT_EQ(SimulateHostDrop(target->Handle(), CellCentre(target, 1, 0), {{"text/plain", "h"}}), DROPEFFECT_NONE)
        << "the header row refuses text";
    // Only the target was registered as a drop target, so the source refuses the drop.
    EXPECT_EQ(SimulateHostDrop(source->Handle(), CellCentre(source, 1, 2), {{"text/plain", "s"}}), DROPEFFECT_NONE)
        << "no drop target registered";
}

}  // namespace
