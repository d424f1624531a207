// The data-aware check box: value lists on a string field, the grayed
// cycle on a bound and a data-independent box, clicks and Space, and a box
// with a data source but no field, which edits and posts nothing.
#include "datagrid/DBCtrlsVynCheckBox.h"

#include "platform/data/field.h"
#include "platform/win/testseams.h"
#include "platform/win/winuser.h"
#include "support/memory_dataset.h"
#include "support/recording_dataset_action.h"
#include "tests/datagrid/grid_fixture.h"
#include "tests/platform/ui/control_fixture.h"

namespace {

// The dataset and source are owned by the form. The box stays unbound until Bind, so tests can use
// it data-independent as well.
class DBCheckBoxTest : public FormControlTest {
protected:
    void SetUp() override {
        FormControlTest::SetUp();
        data = new TMemoryDataSet(form);
        data->AddColumn("Answer", ftString, 10);
        data->AddColumn("Sold", ftBoolean);
        data->AddRow({Variant("yes"), Variant(true)});
        data->Open();
        source = new TDataSource(form);
        source->SetDataSet(data);
        box = Place<TDBCheckBoxVyn>(form, 10, 10, 120, 17);
        box->SetCaption("Answer");
    }
    // The source is set before the field; binding a field name is checked against the source's
    // dataset.
    void Bind(const char* field) {
        box->SetDataSource(source);
        box->SetDataField(field);
    }
    void Click() {
        SimulateClick(box->Handle(), POINT{5, 8});
        ProcessMessages();
        // Far apart in time from the next click, so that none is a double click.
        SimulateClick(form->Handle(), POINT{300, 150}, VK_RBUTTON);
        ProcessMessages();
    }
    TField* Answer() { return data->FieldByName("Answer"); }

    TMemoryDataSet* data = nullptr;
    TDataSource* source = nullptr;
    TDBCheckBoxVyn* box = nullptr;
};

// Unbound, the box keeps its own value, false to match cbUnchecked. A box created without an owner
// takes a default size of 97 by 17.
TEST_F(DBCheckBoxTest, StartsAsTheFindDialogPlacesIt) {
    EXPECT_EQ(AnsiString(box->ClassName()), "TDBCheckBoxVyn");
    EXPECT_EQ(box->ValueChecked(), "True");
    EXPECT_EQ(box->ValueUnchecked(), "False");
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_TRUE(SameVariantValue(box->DataLink()->OwnValue(), Variant(false)));
    TDBCheckBoxVyn fresh(nullptr);
    EXPECT_EQ(fresh.Width(), 97);
    EXPECT_EQ(fresh.Height(), 17);
}

TEST_F(DBCheckBoxTest, ValueListsMapAStringFieldAndTheFirstEntryIsWritten) {
    // Entries are separated by ';' and trimmed, so " Y " matches "Y". Matching ignores case: "yes"
    // matches "Yes" and "NO" matches "No".
    box->SetValueChecked(" Y ;Yes");
    box->SetValueUnchecked("N; No");
    Bind("Answer");
    const std::pair<const char*, TCheckBoxState> cases[] = {
        {"yes", cbChecked}, {"Y", cbChecked}, {"n", cbUnchecked}, {"NO", cbUnchecked}, {"maybe", cbGrayed}};
    data->Edit();
    for (const auto& [text, state] : cases) {
        SCOPED_TRACE(text);
        Answer()->SetAsString(text);
        EXPECT_EQ(box->State(), state);
    }
    // Checking or unchecking writes the first entry of the list, trimmed: "Y" and "N".
    box->SetChecked(true);
    EXPECT_EQ(Answer()->AsString(), "Y");
    box->SetChecked(false);
    EXPECT_EQ(Answer()->AsString(), "N");
    data->Cancel();
}

// Starting from false with grayed allowed, each click moves unchecked to grayed to checked to
// unchecked.
TEST_F(DBCheckBoxTest, ClicksCycleThroughGrayedWhichClearsTheField) {
    Bind("Sold");
    box->SetAllowGrayed(true);
    data->Edit();
    data->FieldByName("Sold")->SetAsBoolean(false);
    std::vector<TCheckBoxState> states;
    int clicks = 0;
    box->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));
    for (int i = 0; i < 3; ++i) {
        Click();
        // UpdateRecord pushes the box's state into the field before the field is checked; grayed
        // writes null.
        box->DataLink()->UpdateRecord();
        states.push_back(box->State());
        if (box->State() == cbGrayed) {
            EXPECT_TRUE(data->FieldByName("Sold")->IsNull());
        }
    }
    EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(data->FieldByName("Sold")->AsBoolean());
    data->Cancel();
}

// Alt with the caption's mnemonic is a click: the box takes the focus and
// writes its new state into the field, as the mouse does.
TEST_F(DBCheckBoxTest, AltWithTheMnemonicClicksTheBoxIntoItsField) {
    Bind("Sold");
    box->SetCaption("已售(&S)");
    // Sold starts true, so the first mnemonic press writes false and the second writes true.
    for (const bool sold : {false, true}) {
        SimulateKey(VK_MENU, true);
        Key('S', "s");
        SimulateKey(VK_MENU, false);
        ProcessMessages();
        EXPECT_TRUE(box->Focused());
        box->DataLink()->UpdateRecord();
        EXPECT_EQ(data->FieldByName("Sold")->AsBoolean(), sold);
    }
    data->Cancel();
}

// Unbound and without AllowGrayed, clicks and Space only toggle between checked and unchecked.
TEST_F(DBCheckBoxTest, ADataIndependentBoxIsGrayedOnlyByItsState) {
    box->SetFocus();
    ProcessMessages();
    std::vector<TCheckBoxState> states;
    for (int i = 0; i < 2; ++i) {
        Click();
        states.push_back(box->State());
        Key(VK_SPACE, " ");
        states.push_back(box->State());
    }
    EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked, cbUnchecked}));
    // Grayed can still be set in code, and it stores null as the box's own value.
    box->SetState(cbGrayed);
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_TRUE(VarIsNull(box->DataLink()->OwnValue()));
    box->SetChecked(true);
    EXPECT_TRUE(SameVariantValue(box->DataLink()->OwnValue(), Variant(true)));

    // Once grayed is allowed, a click from unchecked leads to grayed here too, as it does on a
    // bound box.
    box->SetAllowGrayed(true);
    box->SetState(cbUnchecked);
    Click();
    EXPECT_EQ(box->State(), cbGrayed);
    box->DataLink()->UpdateRecord();
    EXPECT_TRUE(VarIsNull(box->DataLink()->OwnValue()));
}

// Without a field there is nothing to post to: writes and clicks leave the
// dataset browsing and the box showing what its data gives.
TEST_F(DBCheckBoxTest, ABoxWithADataSourceButNoFieldNeitherEditsNorPosts) {
    // A source with no field is enough for the box to stop keeping its own state: writes are
    // accepted without raising, but the box still shows unchecked.
    box->SetDataSource(source);
    EXPECT_NO_THROW(box->SetChecked(true));
    EXPECT_NO_THROW(box->SetState(cbGrayed));
    Click();
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(data->State(), dsBrowse);
    EXPECT_EQ(Answer()->AsString(), "yes");
}

TEST_F(DBCheckBoxTest, TheBoxSitsOppositeTheCaptionMirroredForRightToLeft) {
    // With no caption and a button-face background, the check square's inside is the only
    // window-coloured area. The 20-pixel strips at each side then show which side holds the box.
    box->SetCaption("");
    box->SetColor(clBtnFace);
    struct Case {
        TBiDiMode mode;
        TAlignment alignment;
        bool boxOnRight;
    };
    // Left to right, right-justify puts the box on the left and left-justify puts it on the right;
    // right to left mirrors both.
    for (const Case& c : {Case{bdLeftToRight, taRightJustify, false}, Case{bdLeftToRight, taLeftJustify, true},
                          Case{bdRightToLeft, taRightJustify, true}, Case{bdRightToLeft, taLeftJustify, false}}) {
        SCOPED_TRACE(testing::Message() << (c.mode == bdRightToLeft ? "right to left, " : "left to right, ")
                                        << (c.alignment == taRightJustify ? "right" : "left"));
        box->SetBiDiMode(c.mode);
        box->SetAlignment(c.alignment);
        box->Repaint();
        // Only the box's inside is white.
        const int width = box->Width(), height = box->Height();
        const bool left = ColoursIn(box->Handle(), TRect{0, 0, 20, height}).count(ColorToRGB(clWindow)) == 1;
        const bool right = ColoursIn(box->Handle(), TRect{width - 20, 0, width, height}).count(ColorToRGB(clWindow)) == 1;
        EXPECT_EQ(right, c.boxOnRight);
        EXPECT_EQ(left, !c.boxOnRight);
        // The side reported to others: left only where the box is right.
        EXPECT_EQ(box->GetControlsAlignment(), c.boxOnRight && c.mode == bdRightToLeft ? taLeftJustify : taRightJustify);
    }
}

TEST_F(DBCheckBoxTest, DataSetActionsReachTheBoundSourceOnly) {
    TRecordingDataSetAction action(nullptr);
    // An unbound box has no source, so it does not execute the dataset action.
    EXPECT_FALSE(box->ExecuteAction(&action));
    Bind("Answer");
    ExpectDataSetActionsReachOnly(box, source);
}

}  // namespace
