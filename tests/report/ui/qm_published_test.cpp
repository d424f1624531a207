// The published properties of the docks, toolbars and report widgets, read
// from a form description and written back: values reach the controls,
// defaults and the version text are not stored.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/writer.h"
#include "platform/ui/actnlist.h"
#include "platform/ui/forms.h"
#include "report/ui/qm_ctrls_popup.h"
#include "report/ui/qm_ctrls_scroll.h"
#include "report/ui/qm_ctrls_spinedit.h"
#include "report/ui/qm_tbqyctls.h"
#include "report/ui/qm_tbqyedit.h"
#include "report/ui/qm_tbqytlbr.h"

namespace {

// The description that the first test reads into an empty form: nesting puts the toolbar inside
// the dock and its three items inside the toolbar, while Combo, Spin and Box sit on the form
// itself. Version is given a value here, yet the written text must later not contain that word.
// DockRow, ValueType and MaxValue are read but not checked.
const std::string kForm =
    "object F: TForm\n"
    "  object Dock: TDockQy\n"
    "    Position = dpBottom\n"
    "    BoundLines = [blTop, blLeft]\n"
    "    LimitToOneRow = True\n"
    "    Version = 'ignored'\n"
    "    object Bar: TToolbarQy\n"
    "      Caption = 'Tools'\n"
    "      DockRow = 1\n"
    "      DragHandleStyle = dhSingle\n"
    "      DockableTo = [dpTop, dpBottom]\n"
    "      FloatingMode = fmOnTopOfAllForms\n"
    "      HideWhenInactive = False\n"
    "      object Sep: TToolbarSepQy\n"
    "        Blank = True\n"
    "        SizeHorz = 9\n"
    "      end\n"
    "      object Edit: TEditQy\n"
    "        Text = '7'\n"
    "      end\n"
    "      object Drop: TQmPopupWindowButton\n"
    "        Opaque = False\n"
    "        Alignment = taLeftJustify\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object Combo: TQmComboBoxQy\n"
    "    Flat = False\n"
    "  end\n"
    "  object Spin: TQmSpinEdit\n"
    "    ValueType = qmvtFloat\n"
    "    Increment = 0.5\n"
    "    MaxValue = 10\n"
    "    Value = 2.5\n"
    "  end\n"
    "  object Box: TQmScrollBox\n"
    "    HorzScrollBar.Max = 300\n"
    "    HorzScrollBar.ThumbValue = 4\n"
    "  end\n"
    "end\n";

TEST(PublishedProperties, AFormDescriptionReachesTheControlsAndWritesBackWithoutDefaults) {
    // Each type name after a colon in the descriptions has to be found through this registry while
    // reading, so every class that kForm names is registered before ReadComponentFromString runs.
    RegisterClasses({TDockQy::StaticClass(), TToolbarQy::StaticClass(), TToolbarSepQy::StaticClass(),
                     TEditQy::StaticClass(), TQmPopupWindowButton::StaticClass(), TQmComboBoxQy::StaticClass(),
                     TQmSpinEdit::StaticClass(), TQmScrollBox::StaticClass()});
    // The form has no owner. The components read into it are then looked up on it by name, and the
    // unique_ptr frees it when the test ends.
    std::unique_ptr<TForm> form{TForm::Create(nullptr, 0)};
    ReadComponentFromString(kForm, form.get());
    auto* dock = static_cast<TDockQy*>(form->FindComponent("Dock"));
    auto* bar = static_cast<TToolbarQy*>(form->FindComponent("Bar"));
    auto* sep = static_cast<TToolbarSepQy*>(form->FindComponent("Sep"));
    auto* drop = static_cast<TQmPopupWindowButton*>(form->FindComponent("Drop"));
    auto* spin = static_cast<TQmSpinEdit*>(form->FindComponent("Spin"));
    auto* box = static_cast<TQmScrollBox*>(form->FindComponent("Box"));
    // Every object checked below must have been found before anything dereferences it.
    ASSERT_TRUE(dock && bar && sep && drop && spin && box);
    EXPECT_EQ(dock->Position(), dpBottom);
    // BoundLines was read as [blTop, blLeft]; only the blLeft member is checked.
    EXPECT_TRUE(dock->BoundLines().Contains(blLeft));
    EXPECT_TRUE(dock->LimitToOneRow());
    // The bar is given no dock by any property: being nested inside Dock in the description is
    // what docks it there.
    EXPECT_EQ(bar->DockedTo(), dock);
    EXPECT_EQ(bar->DragHandleStyle(), dhSingle);
    // DockableTo was read as [dpTop, dpBottom], so dpLeft must be absent from the set.
    EXPECT_FALSE(bar->DockableTo().Contains(dpLeft));
    EXPECT_EQ(bar->FloatingMode(), fmOnTopOfAllForms);
    EXPECT_FALSE(bar->HideWhenInactive());
    EXPECT_TRUE(sep->Blank());
    EXPECT_EQ(sep->SizeHorz(), 9);
    EXPECT_FALSE(drop->Opaque());
    EXPECT_EQ(drop->Alignment(), taLeftJustify);
    EXPECT_FALSE(static_cast<TQmComboBoxQy*>(form->FindComponent("Combo"))->Flat());
    EXPECT_EQ(spin->Increment(), 0.5);
    EXPECT_EQ(spin->Value(), 2.5);
    // A dotted name such as HorzScrollBar.Max sets a property of the scroll box's scroll-bar
    // object rather than of the box.
    EXPECT_EQ(box->HorzScrollBar()->Max(), 300);
    EXPECT_EQ(box->HorzScrollBar()->ThumbValue(), 4);

    // The whole form is written back and searched as plain text. Each stored entry must appear,
    // and each name that is not stored must be absent anywhere in it.
    const std::string text = ComponentToText(form.get());
    // SavedAtRunTime = True is expected although kForm never sets it, so the writer adds it on its
    // own. The other entries are values read from kForm that differ from their defaults.
    for (const char* stored : {"Position = dpBottom", "SavedAtRunTime = True", "SizeHorz = 9", "Opaque = False",
                               "Increment = 0.5", "Value = 2.5", "HorzScrollBar.Max = 300"})
        EXPECT_NE(text.find(stored), std::string::npos) << stored;
    // Version was read with a value yet must not be written. The other names are never set in
    // kForm, so their defaults and an unassigned event stay out of the text.
    for (const char* notStored : {"Version", "SizeVert", "AllowDrag", "UseLastDock", "LastDock", "OnClose"})
        EXPECT_EQ(text.find(notStored), std::string::npos) << notStored;
    // Setting Increment to 1 and Value to 0 makes both disappear from the spin edit's own text, so
    // these values count as defaults that are not stored.
    spin->SetIncrement(1);
    spin->SetValue(0);
    const std::string plain = ComponentToText(spin);
    EXPECT_EQ(plain.find("Increment"), std::string::npos);
    // The leading space keeps the search from matching inside "MaxValue = 10", which is still
    // written.
    EXPECT_EQ(plain.find(" Value ="), std::string::npos);
}

// A button bound to an action in a form description takes the action's
// Checked, HelpContext and ImageIndex, follows their later changes while
// it agrees with them, and does not store what the action supplies.
TEST(PublishedProperties, AToolbarButtonFollowsItsAction) {
    RegisterClasses({TActionList::StaticClass(), TAction::StaticClass(), TToolbarButtonQy::StaticClass()});
    std::unique_ptr<TForm> form{TForm::Create(nullptr, 0)};
    // The action and the button share GroupIndex 3. The button gets no Caption, Checked,
    // HelpContext or ImageIndex of its own, so each of those comes from the action named Bold.
    ReadComponentFromString("object F: TForm\n"
                            "  object Actions: TActionList\n"
                            "    object Bold: TAction\n"
                            "      Caption = 'B'\n"
                            "      Checked = True\n"
                            "      GroupIndex = 3\n"
                            "      HelpContext = 42\n"
                            "      ImageIndex = 5\n"
                            "    end\n"
                            "  end\n"
                            "  object Button: TToolbarButtonQy\n"
                            "    Action = Bold\n"
                            "    GroupIndex = 3\n"
                            "    AllowAllUp = True\n"
                            "  end\n"
                            "end\n",
                            form.get());
    auto* action = static_cast<TAction*>(form->FindComponent("Bold"));
    auto* button = static_cast<TToolbarButtonQy*>(form->FindComponent("Button"));
    ASSERT_TRUE(action && button);
    // Action = Bold is resolved to the component of that name on the form.
    EXPECT_EQ(button->Action(), action);
    // Down reflects the action's Checked = True, and Caption 'B' likewise comes from the action.
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(button->HelpContext(), 42);
    EXPECT_EQ(button->ImageIndex(), 5);
    EXPECT_EQ(button->Caption(), "B");

    // Each change to the action has to reach the button at once, with no further call on the
    // button.
    action->SetChecked(false);
    action->SetHelpContext(7);
    action->SetImageIndex(2);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(button->HelpContext(), 7);
    EXPECT_EQ(button->ImageIndex(), 2);
    // Values that the action supplies are left out of the button's written text, even after they
    // changed.
    const std::string text = ComponentToText(button);
    for (const char* supplied : {"Down", "HelpContext", "ImageIndex"})
        EXPECT_EQ(text.find(supplied), std::string::npos) << supplied;

    // A button that went its own way keeps its value and stores it.
    button->SetHelpContext(9);
    action->SetHelpContext(8);
    EXPECT_EQ(button->HelpContext(), 9);
    // Unlike the supplied value before, the button's own HelpContext now appears in its written
    // text.
    EXPECT_NE(ComponentToText(button).find("HelpContext = 9"), std::string::npos);

    // A new action without an owner takes the button's state through Assign. Down is set to true
    // just before, so Checked comes out true although Bold was unchecked earlier, and Caption 'B'
    // is carried across too.
    TAction copy(nullptr);
    button->SetDown(true);
    copy.Assign(button);
    EXPECT_TRUE(copy.Checked());
    EXPECT_EQ(copy.Caption(), "B");
}

}  // namespace
