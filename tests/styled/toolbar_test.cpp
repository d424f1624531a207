// The toolbar's layout: rows that wrap at the far margin (never before the
// first control), controls centred across their row, the size that follows
// the rows; the text presets, the automatic borders, the parents that size
// the toolbar themselves, the spacer's turning, the tiled background, the
// scaled row height and the stored customising texts.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/writer.h"
#include "platform/ui/forms.h"
#include "platform/ui/testseams.h"
#include "platform/win/msgqueue.h"
#include "styled/VxPanel.h"
#include "tests/platform/win/window_fixture.h"

namespace {

// A parent that sizes its toolbar itself.
class TPageScroller : public TWinControl {
    SERVIORA_CLASS(TPageScroller, TWinControl)
public:
    using TWinControl::TWinControl;
};

// Each test starts with an 800 x 400 form and a toolbar parented to it; the toolbar and the added
// controls are made with the form as their constructor argument, and the fixture never deletes
// them.
class Toolbar : public testing::Test {
protected:
    void SetUp() override {
        form_.reset(new TForm(nullptr, 0));
        form_->SetBounds(0, 0, 800, 400);
        bar_ = new TVxToolbar(form_.get());
        bar_->SetParent(form_.get());
    }
    // A spacer stands in for any control of the given size. Its bounds are set before it joins the
    // bar, so the bar lays it out at that size, and Realign runs so the test can read positions at
    // once.
    TControl* AddControl(int width, int height) {
        auto* control = new TVxSpacer(form_.get());
        control->SetBounds(0, 0, width, height);
        control->SetParent(bar_);
        bar_->Realign();
        return control;
    }

    std::unique_ptr<TForm> form_;
    TVxToolbar* bar_;
};

TEST_F(Toolbar, ControlsWrapOntoRowsAndTheToolbarTakesTheirHeight) {
    // alNone keeps the width of 200 fixed, so the rows wrap against it.
    bar_->SetAlign(alNone);
    bar_->SetWidth(200);
    std::vector<TControl*> buttons;
    for (int i = 0; i < 5; ++i) buttons.push_back(AddControl(60, 25));
    // Controls start 4 pixels in and 2 down. Three controls of 60 end at 184, and a fourth would
    // end at 244, past 200, so it starts a second row 25 lower, at 27.
    const int lefts[] = {4, 64, 124, 4, 64}, tops[] = {2, 2, 2, 27, 27};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i]->Left(), lefts[i]) << i;
        EXPECT_EQ(buttons[i]->Top(), tops[i]) << i;
    }
    // The height is two rows of 25 plus the 2-pixel margin above and below: 54.
    EXPECT_EQ(bar_->Height(), 25 * 2 + 2 * 2);
}

TEST_F(Toolbar, TheFirstControlIsNeverWrappedAndTallOnesCentreAcrossTheRow) {
    bar_->SetAlign(alNone);
    bar_->SetWidth(50);
    // An 80-pixel control in a bar 50 wide still stays on the first row, because a row never wraps
    // before its first control.
    TControl* wide = AddControl(80, 40);
    EXPECT_EQ(wide->Left(), 4);
    // It is centred on the row's middle: 2 + 25 / 2 = 14, minus half its own 40 = -6.
    EXPECT_EQ(wide->Top(), 2 + 12 - 20) << "a 40-pixel control in a 25-pixel row";
    TControl* next = AddControl(10, 25);
    EXPECT_EQ(next->Left(), 4);
    // The next row starts one row height (25) below the first, not the 40 of the tall control.
    EXPECT_EQ(next->Top(), 25 + 2);
}

// The parent lays itself out again (a posted WM_SIZE) when the toolbar's
// rows change its height, and not when a new layout leaves it as it was: a
// window laid out again repaints what lies under its children.
TEST_F(Toolbar, TheParentIsToldOnlyOfASizeThatChanged) {
    bar_->SetAlign(alTop);
    form_->Show();
    AddControl(60, 25);
    AddControl(60, 25);
    // Drains the form's pending WM_SIZE messages and counts them, so each call sees only what was
    // posted since the last one.
    const auto sizesPosted = [this] {
        int posted = 0;
        MSG message;
        while (PeekMessage(&message, form_->Handle(), WM_SIZE, WM_SIZE, PM_REMOVE)) ++posted;
        return posted;
    };
    // Throws away the sizes posted by showing the form and adding the controls.
    sizesPosted();
    const int height = bar_->Height();
    bar_->Realign();
    EXPECT_EQ(sizesPosted(), 0) << "the same rows";
    // With the bar aligned to the top, a 40-pixel form no longer fits two 60-pixel controls side
    // by side, so they wrap onto two rows.
    form_->SetWidth(40);
    EXPECT_GT(bar_->Height(), height);
    EXPECT_GT(sizesPosted(), 0) << "the bar wrapped onto more rows";
}

TEST_F(Toolbar, AParentThatSizesTheToolbarKeepsAutoResizeOff) {
    auto* scroller = new TPageScroller(form_.get());
    scroller->SetParent(form_.get());
    bar_->SetParent(scroller);
    // Under a TPageScroller, AutoResize reads false, and setting it to true is ignored.
    EXPECT_FALSE(bar_->AutoResize());
    bar_->SetAutoResize(true);
    EXPECT_FALSE(bar_->AutoResize());
    // Back under the form, the same setting takes effect.
    bar_->SetParent(form_.get());
    bar_->SetAutoResize(true);
    EXPECT_TRUE(bar_->AutoResize());
}

TEST_F(Toolbar, TextPresetsSetTheButtonsAndAButtonSettingMakesThemCustom) {
    // The label preset sets the glyph-on-top layout, 60 x 40 buttons, captions and a row height of
    // 40 together.
    bar_->SetTextOptions(ttoShowTextLabels);
    EXPECT_EQ(bar_->ButtonLayout(), blGlyphTop);
    EXPECT_EQ(bar_->ButtonWidth(), 60);
    EXPECT_EQ(bar_->ButtonHeight(), 40);
    EXPECT_TRUE(bar_->ShowButtonCaptions());
    EXPECT_EQ(bar_->RowHeight(), 40);
    EXPECT_EQ(bar_->TextOptions(), ttoShowTextLabels);
    // Any later button setting turns the preset into ttoCustom.
    bar_->SetButtonWidth(70);
    EXPECT_EQ(bar_->TextOptions(), ttoCustom);
}

TEST_F(Toolbar, AutomaticBordersFollowTheAlignmentAndTheDivider) {
    // Automatic borders go on the side the bar is aligned to, with a groove as the outer border.
    bar_->AutoStyleBorders(alBottom);
    EXPECT_EQ(bar_->BorderSides(), TSides{sdBottom});
    EXPECT_EQ(bar_->BorderOuter(), fsGroove);
    bar_->SetShowDivider(false);
    bar_->AutoStyleBorders(alTop);
    EXPECT_EQ(bar_->BorderOuter(), fsNone) << "no groove on any side";
    EXPECT_TRUE(bar_->AutoStyle());
    // Setting border sides directly turns AutoStyle off.
    bar_->SetBorderSides(TSides{sdLeft});
    EXPECT_FALSE(bar_->AutoStyle()) << "a border of one's own ends the automatic look";
}

TEST_F(Toolbar, AligningTheToolbarMovesItsBordersAndSizesItAcrossTheNewSide) {
    AddControl(60, 25);
    // Aligning left moves the automatic border to the left side and sizes the width to the margin,
    // the widest row and the margin: 4 + 60 + 4 = 68.
    bar_->SetAlign(alLeft);
    EXPECT_EQ(bar_->BorderSides(), TSides{sdLeft});
    EXPECT_EQ(bar_->Width(), 4 + (4 + 60)) << "the margin past the widest row, not the starting 32";
    bar_->SetAlign(alBottom);
    EXPECT_EQ(bar_->BorderSides(), TSides{sdBottom});
    EXPECT_EQ(bar_->Height(), 25 + 2 * 2);
    // From here on the borders are the test's own, so new alignments leave them as they are.
    bar_->SetBorderSides(TSides{sdTop});
    bar_->SetAlign(alTop);
    EXPECT_EQ(bar_->BorderSides(), TSides{sdTop}) << "its own borders stay";
    bar_->SetBorderSides(TSides{sdBottom});
    bar_->SetAlign(alLeft);
    EXPECT_EQ(bar_->BorderSides(), TSides{sdBottom});
}

TEST_F(Toolbar, TurningTheToolbarTurnsItsSpacers) {
    auto* spacer = new TVxSpacer(form_.get());
    spacer->SetParent(bar_);
    EXPECT_EQ(spacer->Width(), 8);
    EXPECT_EQ(spacer->Height(), 25);
    // A vertical bar turns its spacers as well, swapping 8 x 25 to 25 x 8.
    bar_->SetOrientation(orVertical);
    EXPECT_EQ(spacer->Orientation(), orVertical);
    EXPECT_EQ(spacer->Width(), 25);
    EXPECT_EQ(spacer->Height(), 8);
}

TEST_F(Toolbar, TheBackgroundIsTiledFromInsideTheBorders) {
    // A 10 x 7 red tile whose top-left pixel is blue, so every tile's origin shows up blue.
    TBitmap tile;
    tile.SetWidth(10);
    tile.SetHeight(7);
    tile.Canvas()->Brush()->SetColor(clRed);
    tile.Canvas()->FillRect(TRect(0, 0, 10, 7));
    tile.Canvas()->SetPixels(0, 0, clBlue);
    bar_->SetBackground(&tile);
    form_->Show();
    DispatchQueuedMessages();
    const HWND window = bar_->Handle();
    EXPECT_EQ(ShownPixel(window, 0, 0), ColorToRGB(clBtnShadow)) << "the groove stays";
    EXPECT_EQ(ShownPixel(window, 0, 2), ColorToRGB(clBlue)) << "tiles start below the groove";
    // The second tile across and down starts at x 10 and y 2 + 7 = 9.
    EXPECT_EQ(ShownPixel(window, 10, 9), ColorToRGB(clBlue));
    // This is the last multiple of 10 inside the width; a width of 805 gives 804 / 10 * 10 = 800.
    const int lastTile = (bar_->Width() - 1) / 10 * 10;
    // y 23 is 2 + 3 * 7, the top row of the fourth row of tiles.
    EXPECT_EQ(ShownPixel(window, lastTile + 1, 23), ColorToRGB(clRed));
    EXPECT_EQ(ShownPixel(window, lastTile, 23), ColorToRGB(clBlue));
}

TEST_F(Toolbar, ScalingScalesTheRowHeight) {
    bar_->SetRowHeight(60);
    // The row height is scaled by 3/2: 60 * 3 / 2 = 90.
    bar_->ScaleBy(3, 2);
    EXPECT_EQ(bar_->RowHeight(), 90);
}

TEST_F(Toolbar, TheCustomisingTextsAreStoredOnlyOnceOneIsSet) {
    bar_->SetName("Bar");
    TVxCustomizeCaptions* texts = bar_->CustomizeCaptions();
    EXPECT_EQ(texts->Caption(TVxCustomizeCaptions::ccTitle), "Customize Toolbar");
    EXPECT_EQ(texts->Caption(TVxCustomizeCaptions::ccSelectiveTextOnRight), "Selective text on right");
    // Default texts are returned without being stored, so the streamed bar has no
    // CustomizeCaptions.
    EXPECT_EQ(ComponentToText(bar_).find("CustomizeCaptions"), std::string::npos);
    texts->SetCaption(TVxCustomizeCaptions::ccClose, "关闭");
    TVxToolbar copy(nullptr);
    copy.SetName("Bar");
    ReadComponentFromString(ComponentToText(bar_), &copy);
    EXPECT_EQ(copy.CustomizeCaptions()->Caption(TVxCustomizeCaptions::ccClose), "关闭");
    // After a round trip, only the text that was set comes back stored; the others still read
    // their defaults.
    EXPECT_EQ(copy.CustomizeCaptions()->Caption(TVxCustomizeCaptions::ccMoveUp), "Move Up");
}

TEST_F(Toolbar, ARemovedControlLeavesItsGapAndAnAddedOneGoesLast) {
    TControl* first = AddControl(60, 25);
    TControl* second = AddControl(60, 25);
    TControl* third = AddControl(60, 25);
    EXPECT_EQ(third->Left(), 4 + 60 + 60);
    // Deleting a control drops it from the bar's list, and the ones after it close the gap.
    delete second;
    EXPECT_EQ(bar_->ToolbarControls(), (std::vector<TControl*>{first, third}));
    EXPECT_EQ(third->Left(), 4 + 60);
    TControl* fourth = AddControl(30, 25);
    // An added control goes after the last one: 4 + 60 + 60 = 124.
    EXPECT_EQ(fourth->Left(), 4 + 60 + 60);
    bar_->SetControlIndex(fourth, 0);
    EXPECT_EQ(fourth->Left(), 4);
    // Moving it to index 0 pushes the first control right by its 30.
    EXPECT_EQ(first->Left(), 4 + 30);
    // A control moved to another parent leaves the list once the bar is realigned.
    first->SetParent(form_.get());
    bar_->Realign();
    EXPECT_EQ(bar_->ToolbarControls(), (std::vector<TControl*>{fourth, third}));
}

TEST(ToolbarControlList, NamesAreFoundWithoutRegardToCaseAndListedOnce) {
    TForm form(nullptr, 0);
    // The filter here accepts every control.
    TVxToolbarControlList list(&form, [](const TControl*) { return true; });
    auto* button = new TVxSpacer(&form);
    button->SetName("Spacer1");
    EXPECT_EQ(list.AppendControl(button), 0);
    // Appending the same control again returns its existing index and does not add it twice.
    EXPECT_EQ(list.AppendControl(button), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.FindName("SPACER1"), 0);
    EXPECT_EQ(list.DropName("nothing"), -1);
    // DropName returns the index the name had, or -1 if it was not found; after a drop the control
    // is no longer found.
    EXPECT_EQ(list.DropName("spacer1"), 0);
    EXPECT_EQ(list.FindControl(button), -1);
}

}  // namespace
