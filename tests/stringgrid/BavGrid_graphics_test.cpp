// Cell graphics on the grid: creation, check boxes, radio groups, button
// rectangles, picture sizing and cell values.
#include <string>

#include "grid_fixture.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/graphic.h"
#include "platform/win/testseams.h"
#include "tests/platform/win/window_fixture.h"

namespace {

using GridGraphicsTest = StringGridTest;

// A button of the given size in the middle of cell (col, row).
TCellGraphic* CentredButton(TBavStringGrid* grid, int col, int row, int width, int height) {
    TCellGraphic* button = grid->CreateCellGraphic(col, row);
    button->SetCellType(ctButton);
    // MAKELONG puts the width in the low word and the height in the high word. For 80 by 22 that
    // is 22 * 65536 + 80, the same packing the tests below write out by hand.
    button->SetCellIndex(MAKELONG(width, height));
    button->SetCellHAlign(haCenter);
    button->SetCellVAlign(vaCenter);
    return button;
}

TEST_F(GridGraphicsTest, CreatingAGraphicKeepsAnEmptyCellEmpty) {
    // The graphic is only created here and given no type, so the cell reports ctNone. A cell with
    // no graphic, or a column of -1, reports ctEmpty instead.
    TCellGraphic* graphic = grid->CreateCellGraphic(2, 2);
    EXPECT_EQ(grid->GetCellGraphic(2, 2), graphic);
    EXPECT_EQ(grid->Cells(2, 2), "");
    EXPECT_EQ(grid->GetCellType(2, 2), ctNone);
    EXPECT_EQ(grid->GetCellType(3, 3), ctEmpty);
    EXPECT_EQ(grid->GetCellType(-1, 3), ctEmpty);
    graphic->SetCellType(ctComment);
    graphic->SetCellText("note");
    AnsiString comment;
    EXPECT_TRUE(grid->GetCellComment(2, 2, comment));
    EXPECT_EQ(comment, "note");
    // Removing by type leaves the graphic in place when the type differs. Removing a cell that has
    // no graphic left returns false.
    EXPECT_FALSE(grid->RemoveCellGraphicOfType(2, 2, ctCheckBox));
    EXPECT_TRUE(grid->RemoveCellGraphicOfType(2, 2, ctComment));
    EXPECT_EQ(grid->GetCellGraphic(2, 2), nullptr);
    EXPECT_FALSE(grid->RemoveCellGraphic(2, 2));
}

TEST_F(GridGraphicsTest, CheckBoxesOfTheirKindsAndTogglesRecordedForUndo) {
    // The recorder is given to the grid so that each toggle can be checked as an undo entry.
    auto* recorder = new TBavGridUndoRedo(form);
    grid->SetUndoRedo(recorder);
    grid->CreateCellGraphic(1, 1)->SetCellType(ctCheckBox);
    grid->CreateCellGraphic(2, 1)->SetCellType(ctDataCheckBox);
    // A data check box takes its state from the cell text, so "N" starts it unchecked and toggling
    // writes "Y" into the cell.
    grid->SetCells(2, 1, "N");
    bool state = true;
    ASSERT_TRUE(grid->GetCheckBoxState(1, 1, state));
    EXPECT_FALSE(state);
    EXPECT_TRUE(grid->ToggleCheckBox(1, 1, false));
    grid->GetCheckBoxState(1, 1, state);
    EXPECT_TRUE(state);
    EXPECT_TRUE(grid->ToggleCheckBox(2, 1, false));
    EXPECT_EQ(grid->Cells(2, 1), "Y");
    // Two toggles, two undo levels. The entry at index 1 is the data check box's change from N to
    // Y, since the plain check box left no "N" in its cell.
    ASSERT_EQ(recorder->Level(), 2);
    EXPECT_EQ(recorder->Changes()->Items(1)->OrigValue(), "N");
    EXPECT_EQ(recorder->Changes()->Items(1)->Value(), "Y");
    EXPECT_FALSE(grid->ToggleCheckBox(3, 1, false)) << "no check box";
    EXPECT_FALSE(grid->GetCheckBoxState(3, 1, state));

    // With empty options the grid does not edit, so a toggle flagged as the user's is refused.
    // CheckAlwaysActive then lets it through without goEditing.
    grid->SetOptions(TGridOptions());
    EXPECT_FALSE(grid->ToggleCheckBox(1, 1, true)) << "the user may not edit the cell";
    grid->ControlLook()->SetCheckAlwaysActive(true);
    EXPECT_TRUE(grid->ToggleCheckBox(1, 1, true));

    grid->CreateCellGraphic(2, 2)->SetCellType(ctDataCheckBox);
    // CheckAll and UnCheckAll work on the whole column 2. Row 1, toggled to "Y" above, is read
    // back as "N" after UnCheckAll.
    grid->CheckAll(2);
    EXPECT_EQ(grid->Cells(2, 2), "Y");
    grid->UnCheckAll(2);
    EXPECT_EQ(grid->Cells(2, 1), "N");
    EXPECT_TRUE(grid->IsCheckBoxCell(2, 2));
    EXPECT_TRUE(grid->HasCellControl(2, 2));
}

TEST_F(GridGraphicsTest, RowCheckBoxesAreShared) {
    // HotmailRowSelect gives column 0 a row check box. Cell 0,3 reports ctRowCheckBox even though
    // it was made a node.
    grid->MouseActions()->SetHotmailRowSelect(true);
    TCellGraphic* node = grid->CreateCellGraphic(0, 3);
    node->SetCellType(ctNode);
    EXPECT_EQ(grid->GetCellType(0, 3), ctRowCheckBox) << "even a node cell";
    // Rows 5 and 6 hand back the same graphic object. Removing it from row 7 after attaching it
    // there does not free it for the other rows.
    TCellGraphic* shared = grid->GetCellGraphic(0, 5);
    EXPECT_EQ(grid->GetCellGraphic(0, 6), shared);
    grid->SetGraphicObject(0, 7, shared);
    EXPECT_TRUE(grid->RemoveCellGraphic(0, 7));
    EXPECT_EQ(grid->GetCellType(0, 5), ctRowCheckBox) << "the shared graphic lives on";
}

TEST_F(GridGraphicsTest, RowCheckBoxesShowAndSetTheRowSelection) {
    grid->MouseActions()->SetHotmailRowSelect(true);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    // The row check box mirrors the row mark both ways. Reading it gives the row selection, and
    // setting it marks or unmarks the row.
    grid->SetRowSelect(2, true);
    bool state = false;
    EXPECT_TRUE(grid->GetCheckBoxState(0, 2, state));
    EXPECT_TRUE(state);
    EXPECT_TRUE(grid->GetCellGraphic(0, 2)->CellBoolean());
    EXPECT_TRUE(grid->GetCheckBoxState(0, 3, state));
    EXPECT_FALSE(state);
    EXPECT_TRUE(grid->SetCheckBoxState(0, 3, true));
    EXPECT_TRUE(grid->GetRowSelect(3));
    EXPECT_TRUE(grid->SetCheckBoxState(0, 2, false));
    EXPECT_FALSE(grid->GetRowSelect(2));
}

TEST_F(GridGraphicsTest, CheckBoxHitsAnywhereOrOnlyOnTheBoxWhenPrecise) {
    grid->CreateCellGraphic(1, 1)->SetCellType(ctCheckBox);
    // The handler's parameters come as row, then col. It right-justifies only cell 1,1, which puts
    // its box at the right edge.
    grid->SetOnGetAlignment([](TObject*, int row, int col, TAlignment& horizontal, TVAlignment&) {
        if (row == 1 && col == 1) horizontal = taRightJustify;
    });
    const TRect cell = grid->MergedCellRect(1, 1);
    const int size = grid->ControlLook()->CheckSize();
    struct Case {
        bool precise;
        TCellVAlign vAlign;
        int x, y;
        bool hit;
    };
    // Without PreciseCheckBoxCheck any point in the cell hits. With it, only the box of CheckSize
    // at the right edge hits, at the top or bottom by the vertical alignment. The point at
    // cell.right - size - 3 lies just left of the box.
    const Case cases[] = {
        {false, vaTop, cell.left + 1, cell.bottom - 1, true},
        {true, vaTop, cell.left + 3, cell.top + 3, false},
        {true, vaTop, cell.right - 3, cell.top + 3, true},
        {true, vaTop, cell.right - size - 3, cell.top + 3, false},
        {true, vaBottom, cell.right - 3, cell.bottom - 3, true},
        {true, vaBottom, cell.right - 3, cell.top + 1, false},
    };
    for (const Case& c : cases) {
        grid->MouseActions()->SetPreciseCheckBoxCheck(c.precise);
        grid->GetCellGraphic(1, 1)->SetCellVAlign(c.vAlign);
        EXPECT_EQ(grid->IsCheckBoxHit(1, 1, c.x, c.y), c.hit) << c.precise << " " << c.x << "," << c.y;
    }
    // Cell 2,1 has no check box graphic, so no point hits there.
    EXPECT_FALSE(grid->IsCheckBoxHit(2, 1, cell.right + 5, cell.top + 3)) << "no check box there";
}

TEST_F(GridGraphicsTest, RadioGroupsStepAndWrap) {
    auto* items = new TStringList;
    items->SetCommaText("one,two,three");
    TCellGraphic* radio = grid->CreateCellGraphic(1, 2);
    radio->SetCellType(ctRadio);
    radio->SetCellContent(items);
    radio->SetCellCreated(true);
    // With three items, index 2 is the last one. The next step wraps to index 0 and writes "one"
    // into the cell.
    radio->SetCellIndex(2);
    grid->SelectNextRadio(1, 2, false);
    EXPECT_EQ(radio->CellIndex(), 0);
    EXPECT_EQ(grid->Cells(1, 2), "one");

    auto* dataItems = new TStringList;
    dataItems->SetCommaText("a,b");
    TCellGraphic* data = grid->CreateCellGraphic(2, 2);
    data->SetCellType(ctRadio);
    data->SetCellContent(dataItems);
    data->SetCellCreated(true);
    // At index -1 the radio steps by the cell text instead. "zzz" matches no item, so the step
    // picks the first item, "a", and the next step picks "b", while CellIndex stays at -1.
    data->SetCellIndex(-1);
    EXPECT_EQ(grid->GetRadioItems(2, 2), dataItems);
    EXPECT_FALSE(grid->HasRadioButtons(3, 2));
    grid->SetCells(2, 2, "zzz");
    grid->SelectNextRadio(2, 2, false);
    EXPECT_EQ(grid->Cells(2, 2), "a") << "no item matches: the first";
    grid->SelectNextRadio(2, 2, false);
    EXPECT_EQ(grid->Cells(2, 2), "b");
    EXPECT_EQ(data->CellIndex(), -1) << "a data radio keeps its mark";
    int index = 0;
    EXPECT_TRUE(grid->IsRadioCell(2, 2, index));
}

TEST_F(GridGraphicsTest, ButtonRectanglesFromTheirPackedFields) {
    // Column 0 is 100 wide and row 0 is 50 high, so cell 1,1 starts at 100,50.
    grid->SetColWidths(0, 100);
    grid->SetRowHeights(0, 50);
    TCellGraphic* button = grid->CreateCellGraphic(1, 1);
    button->SetCellType(ctButton);
    // The packed index gives 40 wide and 20 high. The packed value gives a 5 pixel left and 3
    // pixel top offset. Traced through: 100 + 1 + 5 = 106 and 106 + 40 = 146; 50 + 1 + 3 = 54 and
    // 54 + 20 = 74.
    button->SetCellIndex(20 * 65536 + 40);
    button->SetCellValue(3 * 65536 + 5);
    const TRect cell = grid->CalcCellRect(1, 1);
    ASSERT_EQ(cell.left, 100);
    ASSERT_EQ(cell.top, 50);
    // Measured from inside the cell's grid line, where the painter places it.
    EXPECT_EQ(grid->GetCellGraphicRect(1, 1), Rect(106, 54, 146, 74));
    // With haFull the button reaches the cell's right edge less one pixel.
    button->SetCellHAlign(haFull);
    EXPECT_EQ(grid->GetCellGraphicRect(1, 1).right, cell.right - 1);
    EXPECT_TRUE(grid->IsButtonCell(1, 1));
}

// A button cell as the user sees it: a raised face with its caption, sunk
// while the mouse holds it, its click event on the release.
TEST_F(GridGraphicsTest, AButtonCellShowsItsFaceAndCaptionAndSinksWhilePressed) {
    // Small enough for no scroll bar, so the window's border is even.
    grid->SetBounds(0, 0, 400, 200);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetColWidths(1, 120);
    grid->SetRowHeights(1, 30);
    TGridOptions options = grid->Options();
    options.Include(goEditing);
    grid->SetOptions(options);
    // An 80 by 22 button is centred in a cell that is 120 by 30.
    TCellGraphic* button = CentredButton(grid, 1, 1, 80, 22);
    button->SetCellText("WWW");
    int clicks = 0;
    // Only clicks on cell 1,1 are counted, so a click reported on any other cell would leave the
    // count at 0.
    grid->SetOnButtonClick([&](TObject*, int col, int row) { clicks += col == 1 && row == 1; });
    form->Show();
    ProcessMessages();
    const TRect face = grid->GetCellGraphicRect(1, 1);
    ASSERT_EQ(face.right - face.left, 80);
    // ShownPixel reads window coordinates, so the border is added to each client coordinate. The
    // border is half the difference between the window's width and its client width.
    const int border = (grid->Width() - grid->ClientWidth()) / 2;
    auto shown = [&](int x, int y) { return ShownPixel(grid->Handle(), border + x, border + y); };
    const int middle = (face.top + face.bottom) / 2;
    const COLORREF frame = ColorToRGB(clWindowFrame), buttonFace = ColorToRGB(clBtnFace);
    // A point 4 pixels inside the face should show the button face colour.
    EXPECT_EQ(shown(face.left + 4, middle), buttonFace);
    EXPECT_NE(shown(face.left, face.top), frame) << "raised: a light top-left edge";
    // The caption rectangle is inset 20 pixels across and 4 down, so it holds the caption but not
    // the face's edges.
    const TRect caption = Rect(border + face.left + 20, border + face.top + 4, border + face.right - 20,
                               border + face.bottom - 4);
    EXPECT_TRUE(ColoursIn(grid->Handle(), caption).count(ColorToRGB(clBtnText))) << "the caption";

    const POINT p{face.left + 10, middle};
    SimulateMouseMove(grid->Handle(), p);
    SimulateMouseButton(grid->Handle(), p, VK_LBUTTON, true);
    ProcessMessages();
    // CellBoolean is set while the mouse holds the button, and the click event waits for the
    // release.
    EXPECT_TRUE(button->CellBoolean());
    EXPECT_EQ(shown(face.left, face.top), frame) << "pressed: framed and sunk";
    EXPECT_EQ(clicks, 0);
    SimulateMouseButton(grid->Handle(), p, VK_LBUTTON, false);
    ProcessMessages();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(shown(face.left, face.top), frame) << "raised again";
}

// With rows marked by hand (DisjunctRowSelect), a click on a cell's button
// presses the button and leaves the marks, where a click on a check box
// toggles it and marks its row alone; in a grid that edits its cells and in
// one that does not (the controls always active), marks kept by display row
// or by real row.
TEST_F(GridGraphicsTest, AClickOnACellButtonLeavesTheRowMarks) {
    // Every mix of editing and marks kept by real row gets a fresh grid, so no mark or graphic
    // carries over.
    for (const bool editing : {false, true})
        for (const bool persistent : {false, true}) {
            FreshGrid();
            grid->SetBounds(0, 0, 400, 200);
            grid->SetColCount(4);
            grid->SetRowCount(5);
            grid->MouseActions()->SetDisjunctRowSelect(true);
            grid->MouseActions()->SetRowSelectPersistent(persistent);
            // CheckAlwaysActive lets the check box toggle in the grid that does not edit.
            grid->ControlLook()->SetCheckAlwaysActive(true);
            TGridOptions options = grid->Options();
            if (editing) options.Include(goEditing);
            grid->SetOptions(options);
            CentredButton(grid, 2, 1, 40, 16);
            grid->CreateCellGraphic(2, 2)->SetCellType(ctCheckBox);
            int clicks = 0;
            grid->SetOnButtonClick([&](TObject*, int, int) { ++clicks; });
            form->Show();
            grid->SetFocus();
            // Row 3 is marked before the clicks, so the test can tell whether the button click
            // keeps that mark.
            grid->SetRowSelect(3, true);
            ProcessMessages();
            const TRect face = grid->GetCellGraphicRect(2, 1);
            ASSERT_EQ(face.right - face.left, 40);
            SimulateClick(grid->Handle(), POINT{(face.left + face.right) / 2, (face.top + face.bottom) / 2});
            ProcessMessages();
            const std::string how = std::string(editing ? "editing" : "not editing") + (persistent ? ", by real row" : "");
            // The button's click event fires only in the grid with goEditing. In both grids the
            // button's row stays unmarked and row 3 stays marked.
            EXPECT_EQ(clicks, editing ? 1 : 0) << how << ": a button works in a grid that edits its cells";
            EXPECT_FALSE(grid->GetRowSelect(1)) << how << ": the button's row";
            EXPECT_TRUE(grid->GetRowSelect(3)) << how << ": the row marked before";
            const TRect box = grid->CellRect(2, 2);
            SimulateClick(grid->Handle(), POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
            ProcessMessages();
            bool checked = false;
            grid->GetCheckBoxState(2, 2, checked);
            EXPECT_TRUE(checked) << how;
            // The check box click toggles the box and leaves its own row 2 as the only mark.
            EXPECT_TRUE(grid->GetRowSelect(2) && !grid->GetRowSelect(3) && !grid->GetRowSelect(1)) << how;
        }
}

TEST_F(GridGraphicsTest, PicturesSizeByTheirMode) {
    auto* picture = new TPicture;
    TBitmap bitmap;
    // The bitmap is 20 by 10, the natural size psNone returns.
    bitmap.SetSize(20, 10);
    picture->SetBitmap(&bitmap);
    TCellGraphic graphic;
    graphic.SetCellType(ctPicture);
    graphic.SetCellContent(picture);
    graphic.SetCellCreated(true);
    struct Case {
        TCellPictureStretch mode;
        int width, height;
        int expectedWidth, expectedHeight;
    };
    // psStretchAspect in 100 by 100 is limited by width, giving 100 by 50. psShrinkAspect keeps a
    // picture that fits, and scales 20 by 10 down to 10 by 5 in a width of 10. psShrink in 10 by
    // 100 is expected at 10 by 100.
    const Case cases[] = {
        {psNone, 100, 100, 20, 10},        {psStretch, 100, 60, 100, 60},      {psStretchAspect, 100, 100, 100, 50},
        {psShrinkAspect, 100, 100, 20, 10}, {psShrinkAspect, 10, 100, 10, 5},  {psShrink, 10, 100, 10, 100},
    };
    for (const Case& c : cases) {
        // The stretch mode is set through SetCellAngle, which is the field GetPictureSize reads
        // for this graphic.
        graphic.SetCellAngle(c.mode);
        const TSize size = graphic.GetPictureSize(c.width, c.height);
        EXPECT_EQ(size.cx, c.expectedWidth) << int(c.mode);
        EXPECT_EQ(size.cy, c.expectedHeight) << int(c.mode);
    }
    // With CellIndex 4, a width of 100 stretches to 96.
    graphic.SetCellIndex(4);
    graphic.SetCellAngle(psStretch);
    EXPECT_EQ(graphic.GetPictureSize(100, 60).cx, 96) << "the margin is taken off";
}

// The room a graphic takes from its cell's text, by type, text and placement.
TEST_F(GridGraphicsTest, GraphicSizeLeavesRoomOnlyWhereTheTextIsNot) {
    // Column 1 is 90 wide and row 1 is 30 high, the size a full-aligned graphic takes.
    grid->SetColWidths(1, 90);
    grid->SetRowHeights(1, 30);
    TBitmap picture;
    picture.SetSize(16, 12);
    struct Case {
        TCellType type;
        const char* text;
        TCellHAlign hAlign;
        TCellVAlign vAlign;
        TSize expected;
    };
    // A graphic placed over the text takes no room. One placed before, under or above it takes its
    // own size, and a button takes the 40 by 20 packed into its index.
    const Case cases[] = {
        {ctBitmap, "", haLeft, vaTop, {16, 12}},
        {ctBitmap, "text", haLeft, vaTop, {0, 0}},
        {ctBitmap, "text", haBeforeText, vaUnderText, {16, 12}},
        {ctBitmap, "text", haFull, vaFull, {90, 30}},
        {ctButton, "text", haCenter, vaCenter, {0, 0}},
        {ctButton, "text", haLeft, vaAboveText, {40, 20}},
        {ctCheckBox, "text", haLeft, vaTop, {15, 15}},
        {ctProgressPie, "", haLeft, vaTop, {20, 20}},
        {ctProgress, "50", haLeft, vaTop, {0, 0}},
    };
    for (const Case& c : cases) {
        TCellGraphic* graphic = grid->CreateCellGraphic(1, 1);
        graphic->SetCellType(c.type);
        graphic->SetCellHAlign(c.hAlign);
        graphic->SetCellVAlign(c.vAlign);
        graphic->SetCellIndex(20 * 65536 + 40);
        if (c.type == ctBitmap) {
            auto* bitmap = new TBitmap;
            bitmap->Assign(&picture);
            graphic->SetCellContent(bitmap);
            graphic->SetCellCreated(true);
        }
        grid->SetCells(1, 1, c.text);
        const TSize size = grid->GetCellGraphicSize(1, 1);
        EXPECT_EQ(size.cx, c.expected.cx) << int(c.type) << " " << c.text;
        EXPECT_EQ(size.cy, c.expected.cy) << int(c.type) << " " << c.text;
        if (c.type == ctBitmap) {
            // At scale 2.0 with 500 by 500 of room, the bitmap is still expected at its natural 16
            // by 12.
            const TSize natural = grid->GetCellGraphicSizeScaled(1, 1, 2.0, 500, 500);
            EXPECT_EQ(natural.cx, 16) << "natural size whatever the placement";
            EXPECT_EQ(natural.cy, 12);
        }
    }

    TCellGraphic* radio = grid->CreateCellGraphic(2, 1);
    radio->SetCellType(ctRadio);
    auto* items = new TStringList;
    items->SetCommaText("A,BB");
    radio->SetCellContent(items);
    radio->SetCellCreated(true);
    TBitmap measuring;
    TCanvas* canvas = measuring.Canvas();
    canvas->Font()->Assign(grid->Canvas()->Font());
    // Each radio item is measured as its text width plus 12. The line height is the height of "gh"
    // in the grid's font.
    const int a = canvas->TextWidth("A") + 12, bb = canvas->TextWidth("BB") + 12, line = canvas->TextHeight("gh");
    // CellBoolean true lays the items in one line, the sum of their widths. False stacks them, the
    // widest item over two lines.
    radio->SetCellBoolean(true);
    EXPECT_EQ(grid->GetCellGraphicSize(2, 1), (TSize{a + bb, line}));
    radio->SetCellBoolean(false);
    EXPECT_EQ(grid->GetCellGraphicSize(2, 1), (TSize{bb, 2 * line}));

    // A progress bar owns no content: the radio's items go before it.
    radio->SetCellCreated(false);
    // The content is cleared before the list is deleted, so the graphic keeps no pointer to the
    // freed list.
    radio->SetCellContent(nullptr);
    delete items;
    radio->SetCellType(ctProgress);
    // The progress bar takes column 2's width and row 1's height of 30.
    EXPECT_EQ(grid->GetCellGraphicSizeScaled(2, 1, 1.0, 0, 0), (TSize{grid->ColWidths(2), 30}));
}

// Auto-sizing leaves room for a graphic beside the text, none for one
// placed over it.
TEST_F(GridGraphicsTest, AutoSizeAddsTheGraphicsRoom) {
    grid->SetCells(1, 1, "text");
    grid->AutoSizeColumnEx(1, false);
    const int textOnly = grid->ColWidths(1);
    TCellGraphic* button = grid->CreateCellGraphic(1, 1);
    button->SetCellType(ctButton);
    button->SetCellIndex(20 * 65536 + 40);
    button->SetCellHAlign(haCenter);
    grid->AutoSizeColumnEx(1, false);
    // A centred button lies over the text and adds no width. Set before the text, it adds its
    // packed width of 40.
    EXPECT_EQ(grid->ColWidths(1), textOnly);
    button->SetCellHAlign(haBeforeText);
    grid->AutoSizeColumnEx(1, false);
    EXPECT_EQ(grid->ColWidths(1), textOnly + 40);
}

TEST_F(GridGraphicsTest, IntegerAndFloatValues) {
    struct Case {
        const char* text;
        int value;
    };
    // An empty cell and a lone "-" read as 0.
    for (const Case& c : {Case{"", 0}, Case{"-", 0}, Case{"42", 42}, Case{"-7", -7}}) {
        grid->SetCells(1, 1, c.text);
        EXPECT_EQ(grid->GetCellInteger(1, 1), c.value) << c.text;
    }
    // "12a" is not an integer, and GetCellInteger throws EBavGridError with this message.
    grid->SetCells(1, 1, "12a");
    try {
        grid->GetCellInteger(1, 1);
        FAIL();
    } catch (const EBavGridError& e) {
        EXPECT_EQ(e.Message(), "Cell does not contain integer value");
    }
    // Brackets read as a minus sign and the comma as a thousands separator, giving -1234.5.
    grid->SetCells(1, 1, "(1,234.5)");
    EXPECT_DOUBLE_EQ(grid->GetCellFloat(1, 1), -1234.5);
    grid->SetCells(1, 1, "1.2.3");
    EXPECT_THROW(grid->GetCellFloat(1, 1), EBavGridError);
    // The float is written with two decimals, so 3.14159 is stored as "3.14".
    grid->SetCellFloat(1, 1, 3.14159);
    EXPECT_EQ(grid->Cells(1, 1), "3.14");
    grid->SetCellInteger(1, 1, -5);
    EXPECT_EQ(grid->Cells(1, 1), "-5");
    grid->SetCellDate(1, 1, 45292);
    EXPECT_EQ(grid->Cells(1, 1), "2024-01-01");
}

}  // namespace

namespace {

using ButtonEditingTest = EditingGridTest;

// An editor that stays shown while the current cell moves must not come to
// cover a button cell.
TEST_F(ButtonEditingTest, AnAlwaysShownEditorStepsOffAButtonCell) {
    TGridOptions options = grid->Options();
    // goAlwaysShowEditor keeps the in-place editor shown as the current cell moves.
    options.Include(goAlwaysShowEditor);
    grid->SetOptions(options);
    TCellGraphic* button = grid->CreateCellGraphic(1, 2);
    button->SetCellType(ctButton);
    // The button at 1,2 is 40 by 16, directly below the edited cell.
    button->SetCellIndex(MAKELONG(40, 16));
    grid->SetCells(1, 1, "above");
    grid->FocusCell(1, 1, true);
    ProcessMessages();
    ASSERT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
    Key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 2);
    // When Down lands on the button cell, the editor is hidden. Neither cell's text changes.
    EXPECT_FALSE(grid->InplaceEditor()->Visible());
    EXPECT_EQ(grid->Cells(1, 2), "");
    EXPECT_EQ(grid->Cells(1, 1), "above");
}

}  // namespace
