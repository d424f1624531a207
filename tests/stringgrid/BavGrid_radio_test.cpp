// Radio groups in cells as a user meets them: each drawn button, clicked
// at its centre, chooses its own item, in vertical and side-by-side groups;
// a group bound to the cell text shows the text's item checked and Space
// steps on from it, and a text pasted over a group checks the item it
// names; the diamond style draws its diamonds.
#include <gtest/gtest.h>

#include <vector>

#include "grid_fixture.h"
#include "platform/ui/graphics.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavGridGraphic.h"
#include "tests/platform/win/window_fixture.h"
#include "tests/support/held_bitmap.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr COLORREF kOn = RGB(0, 200, 0), kOff = RGB(200, 0, 0);

// A 16-pixel glyph of one colour inside a frame of the transparent colour.
void MakeGlyph(TBitmap* glyph, TColor colour) {
    glyph->SetSize(16, 16);
    glyph->Canvas()->Brush()->SetColor(clWhite);
    glyph->Canvas()->FillRect(Rect(0, 0, 16, 16));
    glyph->Canvas()->Brush()->SetColor(colour);
    glyph->Canvas()->FillRect(Rect(1, 1, 15, 15));
}

struct Button {
    TRect box;
    bool on;
};

class RadioTest : public ShownGridTest {
protected:
    void SetUp() override {
        ShownGridTest::SetUp();
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        grid->SetOptions(options);
        grid->SetRowHeights(2, 90);
        grid->SetColWidths(2, 260);
        items.SetCommaText("one,two,three,four");
        radio = grid->CreateCellGraphic(2, 2);
        radio->SetCellType(ctRadio);
        radio->SetCellContent(&items);
    }
    void TearDown() override {
        grid->RemoveCellGraphic(2, 2);
        ShownGridTest::TearDown();
    }
    void UseGlyphs() {
        grid->ControlLook()->SetControlStyle(csGlyph);
        TBitmap on, off;
        MakeGlyph(&on, TColor(kOn));
        MakeGlyph(&off, TColor(kOff));
        grid->ControlLook()->SetRadioOnGlyph(&on);
        grid->ControlLook()->SetRadioOffGlyph(&off);
    }
    // The glyphs drawn in the cell, in the order of the group's direction.
    std::vector<Button> DrawnButtons(bool sideBySide) {
        grid->Repaint();
        ProcessMessages();
        const int border = (grid->Width() - grid->ClientWidth()) / 2;
        const TRect cell = grid->CellRect(2, 2);
        const HBITMAP shot = CaptureWindow(grid->Handle());
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, shot);
        std::vector<Button> buttons;
        // Runs of lines (or columns) holding glyph pixels: one per button.
        const int outerFirst = sideBySide ? cell.left : cell.top, outerLast = sideBySide ? cell.right : cell.bottom;
        const int innerFirst = sideBySide ? cell.top : cell.left, innerLast = sideBySide ? cell.bottom : cell.right;
        bool inRun = false;
        for (int a = outerFirst; a < outerLast; ++a) {
            int low = -1, high = -1;
            bool on = false;
            for (int b = innerFirst; b < innerLast; ++b) {
                const COLORREF c = sideBySide ? GetPixel(dc, border + a, border + b) : GetPixel(dc, border + b, border + a);
                if (c != kOn && c != kOff) continue;
                if (low < 0) low = b;
                high = b;
                on = c == kOn;
            }
            if (low < 0) {
                inRun = false;
                continue;
            }
            if (!inRun) buttons.push_back({sideBySide ? Rect(a, low, a, high) : Rect(low, a, high, a), on});
            Button& b = buttons.back();
            (sideBySide ? b.box.right : b.box.bottom) = a;
            inRun = true;
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        return buttons;
    }
    // The group drawn in the diamond style with item 1 checked; answers the
    // height of a line of the group.
    int DrawDiamonds() {
        grid->ControlLook()->SetControlStyle(csVelmorth);
        radio->SetCellIndex(1);
        grid->Repaint();
        ProcessMessages();
        TBitmap measure;
        measure.Canvas()->Font()->Assign(grid->Font());
        return std::max(16, measure.Canvas()->TextHeight("gh"));
    }
    void ClickCentre(const TRect& box) {
        const POINT p{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        SimulateClick(grid->Handle(), p, VK_LBUTTON);
        ProcessMessages();
    }
    TStringList items;
    TCellGraphic* radio = nullptr;
};

TEST_F(RadioTest, EachDrawnButtonChoosesItsOwnItem) {
    UseGlyphs();
    for (const bool sideBySide : {false, true}) {
        radio->SetCellBoolean(sideBySide);
        radio->SetCellIndex(0);
        const std::vector<Button> drawn = DrawnButtons(sideBySide);
        ASSERT_EQ(drawn.size(), 4u) << sideBySide;
        for (int i = 0; i < 4; ++i) {
            ClickCentre(drawn[std::size_t(i)].box);
            EXPECT_EQ(radio->CellIndex(), i) << "side by side " << sideBySide;
        }
        const std::vector<Button> after = DrawnButtons(sideBySide);
        ASSERT_EQ(after.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(after[std::size_t(i)].on, i == 3) << i;
    }
}

TEST_F(RadioTest, AGroupBoundToTheCellTextChecksTheTextsItem) {
    UseGlyphs();
    radio->SetCellIndex(-1);
    grid->SetCells(2, 2, "two");
    std::vector<Button> drawn = DrawnButtons(false);
    ASSERT_EQ(drawn.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn[std::size_t(i)].on, i == 1) << i;
    ClickCentre(drawn[2].box);
    EXPECT_EQ(grid->Cells(2, 2), "three");
    EXPECT_EQ(radio->CellIndex(), -1);
    drawn = DrawnButtons(false);
    ASSERT_EQ(drawn.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn[std::size_t(i)].on, i == 2) << i;
}

// Space on a group bound to the cell text steps on from the item shown
// checked, the one the text names case and all; from none to the first.
TEST_F(RadioTest, SpaceStepsOnFromTheItemShownChecked) {
    UseGlyphs();
    radio->SetCellIndex(-1);
    const struct {
        const char* text;
        int shown;
        const char* next;
    } cases[] = {{"two", 1, "three"}, {"TWO", -1, "one"}, {"five", -1, "one"}};
    for (const auto& c : cases) {
        grid->SetCells(2, 2, c.text);
        const std::vector<Button> drawn = DrawnButtons(false);
        ASSERT_EQ(drawn.size(), 4u) << c.text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn[std::size_t(i)].on, i == c.shown) << c.text << " " << i;
        grid->SelectNextRadio(2, 2, false);
        EXPECT_EQ(grid->Cells(2, 2), c.next) << c.text;
    }
}

// A text pasted over the group is the user's choice, as a click is: the
// item it names shows checked; a text that names no item leaves none
// checked, and the cell keeps it.
TEST_F(RadioTest, ATextPastedOverTheGroupChecksTheItemItNames) {
    UseGlyphs();
    radio->SetCellIndex(0);
    grid->SetCells(2, 2, "one");
    const struct {
        const char* text;
        int checked;
    } pastes[] = {{"three", 2}, {"five", -1}, {"two", 1}};
    for (const auto& paste : pastes) {
        grid->PasteText(2, 2, paste.text);
        EXPECT_EQ(grid->Cells(2, 2), paste.text);
        const std::vector<Button> drawn = DrawnButtons(false);
        ASSERT_EQ(drawn.size(), 4u) << paste.text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn[std::size_t(i)].on, i == paste.checked) << paste.text << " " << i;
    }
}

TEST_F(RadioTest, TheDiamondStyleDrawsDiamondsWithTheCheckedOneDotted) {
    grid->ControlLook()->SetColor(TColor(kOn));
    const int line = DrawDiamonds();
    const int border = (grid->Width() - grid->ClientWidth()) / 2;
    const TRect cell = grid->CellRect(2, 2);
    // A button's diamond centre lies 8 pixels into its 16-pixel box.
    auto centre = [&](int item) {
        return ShownPixel(grid->Handle(), border + cell.left + 2 + 8, border + cell.top + item * line + 2 + 8);
    };
    EXPECT_EQ(centre(1), kOn);
    EXPECT_EQ(centre(0), ColorToRGB(clBtnFace));
    EXPECT_EQ(centre(2), ColorToRGB(clBtnFace));
}

// The labels of the diamond style stand on the cell's own colour, the
// selection's in the selected cell: no white box behind them.
TEST_F(RadioTest, DiamondLabelsStandOnTheCellsColour) {
    grid->SetCol(2);
    grid->SetRow(2);
    const int line = DrawDiamonds();
    const int border = (grid->Width() - grid->ClientWidth()) / 2;
    const TRect cell = grid->CellRect(2, 2);
    TBitmap measure;
    measure.Canvas()->Font()->Assign(grid->Font());
    const int width = measure.Canvas()->TextWidth("three"), height = measure.Canvas()->TextHeight("three");
    SaveWindowScreenshot(grid->Handle(), ScreenshotDir() + "stringgrid_radio_selected.png");
    const HeldBitmap shot(CaptureWindow(grid->Handle()));
    const COLORREF selected = shot.Pixel(border + cell.right - 4, border + cell.bottom - 4);
    ASSERT_NE(selected, RGB(255, 255, 255)) << "the cell shows selected";
    // Item 2's label, 20 pixels into the cell on its line.
    const int left = border + cell.left + 20, top = border + cell.top + 2 * line;
    const RECT label{left, top, left + width, top + height};
    EXPECT_EQ(shot.Count(label, RGB(255, 255, 255)), 0);
    EXPECT_GT(shot.Count(label, selected), width * height / 3);
}

// For review: vertical and side-by-side groups in the default style, one
// bound to its cell text, and a diamond group.
TEST_F(RadioTest, Screenshot) {
    radio->SetCellIndex(2);
    grid->SetColWidths(1, 150);
    grid->SetRowHeights(1, 30);
    TStringList across;
    across.SetCommaText("是,否,待定");
    TCellGraphic* sideBySide = grid->CreateCellGraphic(1, 1);
    sideBySide->SetCellType(ctRadio);
    sideBySide->SetCellContent(&across);
    sideBySide->SetCellBoolean(true);
    sideBySide->SetCellIndex(-1);
    grid->SetCells(1, 1, "否");
    TCellGraphic* bound = grid->CreateCellGraphic(1, 2);
    bound->SetCellType(ctRadio);
    bound->SetCellContent(&items);
    bound->SetCellIndex(-1);
    grid->SetCells(1, 2, "three");
    grid->Repaint();
    ProcessMessages();
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "stringgrid_radio.png"));
    grid->ControlLook()->SetControlStyle(csVelmorth);
    grid->Repaint();
    ProcessMessages();
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "stringgrid_radio_diamond.png"));
    grid->RemoveCellGraphic(1, 1);
    grid->RemoveCellGraphic(1, 2);
}

}  // namespace
