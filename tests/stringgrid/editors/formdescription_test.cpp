// The stand-alone editor controls in a form description: created by class
// name, their own properties read in and acting on the controls.
#include <gtest/gtest.h>

#include "platform/rtl/writer.h"
#include "platform/ui/control_fixture.h"
#include "platform/win/commctrl.h"
#include "platform/win/winuser.h"
#include "stringgrid/editors/BQGEdit.h"
#include "stringgrid/editors/BqgUniEdits.h"
#include "stringgrid/editors/bqgcombo.h"
#include "stringgrid/editors/bqgspin.h"

namespace {

using FormDescriptionTest = FormControlTest;

// Reads the ES_RIGHT bit from the window's style, so alignment is checked as the window has it and
// not through a property.
bool RightAligned(TWinControl* control) { return GetWindowLong(control->Handle(), GWL_STYLE) & ES_RIGHT; }

TEST_F(FormDescriptionTest, TheEditorControlsStreamInWithTheirOwnProperties) {
    form->SetName("EditorsForm");
    // One control of each editor class is read from a single form description, each setting only
    // its own properties. The checks after it show every value reached the control or its inner
    // buttons.
    ReadComponentFromString("object EditorsForm: TForm\n"
                            "  object Spin: TBqgSpinEdit\n"
                            "    SpinType = sptFloat\n"
                            "    Precision = 2\n"
                            "    MaxValue = 50\n"
                            "    Direction = spHorizontal\n"
                            "    EditAlign = eaRight\n"
                            "    SpinFlat = True\n"
                            "    SpinTransparent = True\n"
                            "  end\n"
                            "  object EditBtn: TBqgEditBtn\n"
                            "    RightAlign = True\n"
                            "    EditorEnabled = False\n"
                            "    ButtonCaption = '...'\n"
                            "    IsWinXP = True\n"
                            "  end\n"
                            "  object UnitEdit: TBqgUnitEditBtn\n"
                            "    Units.Strings = (\n"
                            "      'kg'\n"
                            "      'g')\n"
                            "    UnitID = 'kg'\n"
                            "  end\n"
                            "  object Combo: TBQGComboBox\n"
                            "    Etched = True\n"
                            "    ButtonWidth = 20\n"
                            "    DropWidth = 150\n"
                            "  end\n"
                            "  object UniCombo: TBQGUniComboBox\n"
                            "    Flat = False\n"
                            "  end\n"
                            "  object UniMemo: TBqgUniMemo\n"
                            "    WordWrap = False\n"
                            "  end\n"
                            "end\n",
                            form);
    // Lets the queued messages run before the window styles and inner buttons are inspected.
    ProcessMessages();
    auto* spin = dynamic_cast<TBqgSpinEdit*>(form->FindComponent("Spin"));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->SpinType(), sptFloat);
    EXPECT_EQ(spin->Precision(), 2);
    EXPECT_EQ(spin->MaxValue(), 50);
    // Direction is held by the inner spin button. Horizontal turns the up arrow to point right.
    EXPECT_EQ(spin->Button()->Direction(), spHorizontal);
    EXPECT_EQ(spin->Button()->UpButton()->ArrowDirection(), saRight);
    // The spin's EditAlign of eaRight must reach the window as ES_RIGHT.
    EXPECT_TRUE(RightAligned(spin));
    // SpinFlat and SpinTransparent are passed down to the arrow buttons, checked here on one arrow
    // each.
    EXPECT_TRUE(spin->Button()->UpButton()->Flat());
    EXPECT_TRUE(spin->Button()->DownButton()->Transparent());

    auto* editBtn = dynamic_cast<TBqgEditBtn*>(form->FindComponent("EditBtn"));
    ASSERT_TRUE(editBtn);
    EXPECT_TRUE(RightAligned(editBtn));
    EXPECT_FALSE(editBtn->EditorEnabled());
    EXPECT_EQ(editBtn->ButtonCaption(), "...");
    // IsWinXP sits on the button two levels down inside the edit's button control.
    EXPECT_TRUE(editBtn->Button()->Button()->IsWinXP());

    auto* unitEdit = dynamic_cast<TBqgUnitEditBtn*>(form->FindComponent("UnitEdit"));
    ASSERT_TRUE(unitEdit);
    EXPECT_EQ(unitEdit->Units()->Count(), 2);
    EXPECT_EQ(unitEdit->UnitID(), "kg");
    // The description sets no alignment for this control, yet its window is still right aligned.
    EXPECT_TRUE(RightAligned(unitEdit)) << "a unit edit aligns right of itself";

    auto* combo = dynamic_cast<TBQGComboBox*>(form->FindComponent("Combo"));
    ASSERT_TRUE(combo);
    EXPECT_TRUE(combo->Etched());
    EXPECT_EQ(combo->ButtonWidth(), 20);
    EXPECT_EQ(combo->DropWidth(), 150);

    auto* uniCombo = dynamic_cast<TBQGUniComboBox*>(form->FindComponent("UniCombo"));
    ASSERT_TRUE(uniCombo);
    EXPECT_FALSE(uniCombo->Flat());
    auto* uniMemo = dynamic_cast<TBqgUniMemo*>(form->FindComponent("UniMemo"));
    ASSERT_TRUE(uniMemo);
    EXPECT_FALSE(uniMemo->WordWrap());
}

// An empty glyph brings an arrow's own bitmap back.
TEST_F(FormDescriptionTest, SpinArrowsTakeGlyphsAndTheirFocusMark) {
    auto* button = Place<TBqgSpinButton>(form, 10, 10, 15, 25);
    TBitmap glyph;
    // Wider than the 7-pixel arrow of its own.
    glyph.SetWidth(9);
    glyph.SetHeight(5);
    // The 9-pixel glyph is taken as given.
    button->SetUpGlyph(&glyph);
    EXPECT_EQ(button->UpGlyph()->Width(), 9);
    TBitmap empty;
    button->SetUpGlyph(&empty);
    EXPECT_EQ(button->UpGlyph()->Width(), 7);
    // The button must be a tab stop to take focus, and focus first marks the up arrow.
    button->SetTabStop(true);
    button->SetFocus();
    ProcessMessages();
    EXPECT_TRUE(button->UpButton()->ShowFocusRect());
    // The down key moves the focus mark from the up arrow to the down arrow.
    Key(VK_DOWN);
    EXPECT_FALSE(button->UpButton()->ShowFocusRect());
    EXPECT_TRUE(button->DownButton()->ShowFocusRect());
}

}  // namespace
