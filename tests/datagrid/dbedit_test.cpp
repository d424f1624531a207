// The data-aware edit over an in-memory dataset: what it shows with and
// without the focus, how typed text reaches the field, its keys, its
// buttons, its own painting and in-place hosting.
#include <map>

#include "datagrid/DBCtrlsVynComboBox.h"
#include "datagrid/DBCtrlsVynEdit.h"
#include "datagrid/DBLookupVyn.h"
#include "platform/data/field.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/writer.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/commctrl.h"
#include "platform/win/testseams.h"
#include "platform/win/winuser.h"
#include "support/memory_dataset.h"
#include "support/recording_dataset_action.h"
#include "tests/datagrid/grid_fixture.h"
#include "tests/platform/ui/control_fixture.h"

namespace {

// The edit publishes nothing; tests reach its protected parts here.
class TTestDBEdit : public TCustomDBEditVyn {
    SERVIORA_CLASS(TTestDBEdit, TCustomDBEditVyn)
public:
    using TCustomDBEditVyn::TCustomDBEditVyn;
    using TCustomDBEditVyn::ButtonClicked;
    using TCustomDBEditVyn::ButtonPressed;
    using TCustomDBEditVyn::Loaded;
};

// There are two records so tests can move with Next. The second control, other, takes the focus
// away so the edit's exit behaviour runs.
class DBEditTest : public FormControlTest {
protected:
    void SetUp() override {
        FormControlTest::SetUp();
        data = new TMemoryDataSet(form);
        data->AddColumn("Price", ftCurrency);
        data->AddColumn("Sold", ftDate);
        data->AddColumn("Model", ftString, 10);
        data->AddColumn("Maker", ftString, 20);
        data->AddRow({Variant(1234.5), Variant("2026-03-04"), Variant("X100"), Variant("Acme")});
        data->AddRow({Variant(7.0), Variant("2025-12-31"), Variant("Z9"), Variant("Brio")});
        data->Open();
        source = new TDataSource(form);
        source->SetDataSet(data);
        edit = Place<TTestDBEdit>(form, 10, 10, 150, 21);
        other = Place<TFocusBox>(form, 10, 60, 60, 20);
    }
    void Bind(const char* field) {
        edit->SetDataSource(source);
        edit->SetDataField(field);
    }
    void Focus(TWinControl* control) {
        control->SetFocus();
        ProcessMessages();
    }
    // Sends key down with its text, then key up, then processes the messages that result.
    void Key(int vk, const AnsiString& text = AnsiString()) {
        SimulateKey(vk, true, text);
        SimulateKey(vk, false);
        ProcessMessages();
    }
    TMemoryDataSet* data = nullptr;
    TDataSource* source = nullptr;
    TTestDBEdit* edit = nullptr;
    TFocusBox* other = nullptr;
};

TEST_F(DBEditTest, ShowsTheDisplayTextWithoutTheFocusAndTheEditTextWithIt) {
    // The display format uses literal characters, so DisplayText differs from Text for the date
    // field; currency differs by formatting.
    static_cast<TDateTimeField*>(data->FieldByName("Sold"))->SetDisplayFormat("yyyy\"年\"m\"月\"d\"日\"");
    for (const char* name : {"Price", "Sold"}) {
        SCOPED_TRACE(name);
        Bind(name);
        TField* field = data->FieldByName(name);
        // The texts must differ, or the checks below could not tell which one the edit shows.
        ASSERT_NE(field->DisplayText(), field->Text());
        Focus(other);
        EXPECT_EQ(edit->EditText(), field->DisplayText());
        Focus(edit);
        EXPECT_EQ(edit->EditText(), field->Text());
        Focus(other);
        EXPECT_EQ(edit->EditText(), field->DisplayText());
    }
}

TEST_F(DBEditTest, EscapeRestoresTheValueSelectsAllAndDoesNotCancelTheDialog) {
    auto* cancel = Place<TButton>(form, 200, 60, 60, 24);
    cancel->SetCancel(true);
    int cancelled = 0;
    cancel->SetOnClick([&](TObject*) { ++cancelled; });
    Bind("Maker");
    Focus(edit);
    SimulateTyping("Zeta");
    ProcessMessages();
    EXPECT_EQ(edit->Text(), "Zeta");
    // The first Escape is taken by the modified edit: it restores "Acme" and selects all four
    // characters, and the dialog's Cancel is not clicked.
    Key(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "Acme");
    EXPECT_EQ(edit->SelLength(), 4);
    EXPECT_EQ(cancelled, 0);
    Key(VK_ESCAPE);
    EXPECT_EQ(cancelled, 1);  // unmodified: the dialog's Cancel takes it
}

TEST_F(DBEditTest, EnterAndTabNeverEnterTheText) {
    Bind("Maker");
    Focus(edit);
    edit->SetSelStart(0);
    edit->SetSelLength(0);
    for (int vk : {VK_RETURN, VK_TAB}) {
        Focus(edit);
        Key(vk);
    }
    // A line feed sent straight to the window is not inserted, although the window has the
    // multiline style.
    edit->Perform(WM_CHAR, '\n', 0);
    EXPECT_EQ(edit->Text(), "Acme");
    EXPECT_NE(GetWindowLongPtr(edit->Handle(), GWL_STYLE) & ES_MULTILINE, 0);
}

// Enter reaches the key events once whether the loop offered it or it was
// sent straight to the window; so does a line feed sent to the window.
TEST_F(DBEditTest, EnterAndLineFeedReachOnKeyPressOnceInEachEditor) {
    TCustomDBEditVyn* editors[] = {edit, Place<TDBComboBoxVyn>(form, 10, 90, 150, 21),
                                   Place<TDBLookupComboboxVyn>(form, 10, 120, 150, 21)};
    for (TCustomDBEditVyn* editor : editors) {
        SCOPED_TRACE(editor->ClassName());
        std::map<char, int> seen;
        editor->SetOnKeyPress([&](TObject*, char& key) { ++seen[key]; });
        Focus(editor);
        // Enter goes through the message loop here; the next line sends '\r' straight to the
        // window. Each reaches OnKeyPress once, for a count of 2.
        Key(VK_RETURN);
        editor->Perform(WM_CHAR, '\r', 0);
        editor->Perform(WM_CHAR, '\n', 0);
        Key('Q', "q");
        EXPECT_EQ(seen, (std::map<char, int>{{'\r', 2}, {'\n', 1}, {'q', 1}}));
    }
}

// Typed text becomes the unbound edit's own value when it loses the focus.
TEST_F(DBEditTest, ADataIndependentEditorKeepsItsValueUntilItIsBound) {
    EXPECT_TRUE(edit->DataLink()->DataIndependent());
    Focus(edit);
    SimulateTyping("hello");
    ProcessMessages();
    Focus(other);
    EXPECT_EQ(edit->DataLink()->OwnValue(), Variant("hello"));
    // Setting a field name alone clears the own value.
    edit->SetDataField("Maker");
    EXPECT_TRUE(VarIsNull(edit->DataLink()->OwnValue()));
    edit->SetDataField("");
    edit->SetValue(Variant("again"));
    EXPECT_EQ(edit->DataLink()->OwnValue(), Variant("again"));
    // A source with no field still makes the edit data-dependent and clears its own value.
    edit->SetDataSource(source);
    EXPECT_TRUE(VarIsNull(edit->DataLink()->OwnValue()));
    EXPECT_FALSE(edit->DataLink()->DataIndependent());
}

// A string field's size becomes the length limit; a non-string field gives 0, meaning no limit.
TEST_F(DBEditTest, MaxLengthFollowsTheBoundStringField) {
    Bind("Model");
    EXPECT_EQ(edit->MaxLength(), 10);
    edit->SetDataField("Price");
    EXPECT_EQ(edit->MaxLength(), 0);
    edit->SetDataField("Model");
    edit->SetDataField("Maker");
    EXPECT_EQ(edit->MaxLength(), 20);
}

TEST_F(DBEditTest, LoadingKeepsOnlyAMaxLengthOtherThanTheFieldsSize) {
    Bind("Model");
    // Loaded drops a limit equal to the field's size. The record move below brings back 10 from
    // the field, while an explicit 5 survives Loaded.
    edit->Loaded();
    EXPECT_EQ(edit->MaxLength(), 0);  // the field's own size comes back with its data
    data->Next();
    EXPECT_EQ(edit->MaxLength(), 10);
    edit->SetMaxLength(5);
    edit->Loaded();
    EXPECT_EQ(edit->MaxLength(), 5);
}

// Cancel puts the dataset back to browse before each message, so each one is seen to start editing
// on its own.
TEST_F(DBEditTest, CutPasteAndUndoPutTheRecordIntoEditModeFirst) {
    Bind("Maker");
    for (UINT message : {WM_CUT, WM_PASTE, WM_UNDO}) {
        SCOPED_TRACE(message);
        data->Cancel();
        Focus(edit);
        edit->SelectAll();
        Clipboard()->SetAsText("Kappa");
        ASSERT_EQ(data->State(), dsBrowse);
        edit->Perform(message, 0, 0);
        EXPECT_EQ(data->State(), dsEdit);
        if (message == WM_PASTE) {
            EXPECT_EQ(edit->Text(), "Kappa");
        }
    }
}

TEST_F(DBEditTest, AFormDescriptionKeepsOnlyWhatWasSetAndTheTextOfAnUnboundEditor) {
    std::unique_ptr<TDBComboBoxVyn> box(TDBComboBoxVyn::Create(nullptr));
    box->SetName("Box");
    box->SetText("abc");
    // An unbound box writes its Text. Properties never set are left out of the description.
    std::string written = ComponentToText(box.get());
    EXPECT_NE(written.find("Text = 'abc'"), std::string::npos) << written;
    for (const char* unset : {"Alignment", "EditMask", "AutoSize", "WordWrap"})
        EXPECT_EQ(written.find(unset), std::string::npos) << unset;

    // Setting a property marks it as stored even when the value equals the default, so Alignment
    // is written.
    box->SetAlignment(taLeftJustify);  // the default, but set explicitly
    box->SetEditMask(">LL;0;_");
    box->SetWordWrap(true);
    written = ComponentToText(box.get());
    std::unique_ptr<TDBComboBoxVyn> read(TDBComboBoxVyn::Create(nullptr));
    // Reading back restores the mask before the text, and "abc" is read through ">LL;0;_".
    ReadComponentFromString(written, read.get());
    EXPECT_TRUE(read->AlignmentStored());
    EXPECT_TRUE(read->EditMaskStored());
    EXPECT_EQ(read->EditMask(), ">LL;0;_");
    EXPECT_TRUE(read->WordWrap());
    EXPECT_EQ(read->Text(), "AB");  // the mask's upper-case letters

    // Once bound, the text comes from the field and is not written.
    box->SetDataField("Maker");
    EXPECT_EQ(ComponentToText(box.get()).find("Text ="), std::string::npos);
}

// Each handler a description names is bound to its event by that name.
TEST_F(DBEditTest, FormDescriptionsSetTheComboBoxesButtonsAndEvents) {
    TForm* read = NewForm();
    TReader reader(std::string("object F: TForm\n"
                               "  object Box: TDBComboBoxVyn\n"
                               "    OnCloseUp = BoxCloseUp\n"
                               "  end\n"
                               "  object Lookup: TDBLookupComboboxVyn\n"
                               "    EditButton.Visible = False\n"
                               "    EditButtons = <\n"
                               "      item\n"
                               "        Style = ebsEllipsisVyn\n"
                               "      end>\n"
                               "    OnButtonClick = LookupButtonClick\n"
                               "    OnButtonDown = LookupButtonDown\n"
                               "    OnGetImageIndex = LookupGetImageIndex\n"
                               "    OnUpdateData = LookupUpdateData\n"
                               "  end\n"
                               "end\n"));
    // The static variable's address is the marker's owner; the handler below gives each named
    // method a marker that carries its name.
    static const char marker = 0;
    reader.SetOnFindMethod([&](TReader*, const AnsiString& name, TMethod& address, bool& error) {
        address = MakeNameMarker(&marker, read, name);
        error = false;
    });
    // Reading binds each event to the marker made for its name, so Name() returns the
    // description's handler name.
    reader.ReadRootComponent(read);
    auto* box = dynamic_cast<TDBComboBoxVyn*>(read->FindComponent("Box"));
    auto* lookup = dynamic_cast<TDBLookupComboboxVyn*>(read->FindComponent("Lookup"));
    ASSERT_TRUE(box && lookup);
    EXPECT_EQ(box->OnCloseUp().Name(), "BoxCloseUp");
    EXPECT_FALSE(lookup->EditButton()->Visible());
    ASSERT_EQ(lookup->EditButtons()->Count(), 1);
    EXPECT_EQ(lookup->EditButtons()->Items(0)->Style(), ebsEllipsisVyn);
    EXPECT_EQ(lookup->OnButtonClick().Name(), "LookupButtonClick");
    EXPECT_EQ(lookup->OnButtonDown().Name(), "LookupButtonDown");
    EXPECT_EQ(lookup->OnGetImageIndex().Name(), "LookupGetImageIndex");
    EXPECT_EQ(lookup->OnUpdateData().Name(), "LookupUpdateData");
}

TEST_F(DBEditTest, ANameTheDataSetLacksRaisesWhileBinding) {
    edit->SetDataSource(source);
    // The field name is checked against the dataset when it is set, and an unknown name raises
    // EDatabaseError.
    EXPECT_THROW(edit->SetDataField("Colour"), EDatabaseError);
}

TEST_F(DBEditTest, APostedTextJoinsTheActiveMRUList) {
    // The MRU list is turned on before binding; a text posted on exit is added to it once.
    edit->MRUList()->SetActive(true);
    Bind("Maker");
    Focus(edit);
    SimulateTyping("Nova");
    ProcessMessages();
    Focus(other);
    EXPECT_EQ(data->FieldByName("Maker")->AsString(), "Nova");
    ASSERT_EQ(edit->MRUList()->Items()->Count(), 1);
    EXPECT_EQ(edit->MRUList()->Items()->Strings(0), "Nova");
}

TEST_F(DBEditTest, AnExplicitMaskOutlivesTheFieldsMask) {
    // The field's mask is copied to the edit on binding. A mask set on the edit afterwards stays
    // through the record move.
    data->FieldByName("Model")->SetEditMask(">LL000;0;_");
    Bind("Model");
    EXPECT_EQ(edit->EditMask(), ">LL000;0;_");
    edit->SetEditMask("AAAA;0;_");
    data->Next();
    EXPECT_EQ(edit->EditMask(), "AAAA;0;_");
}

TEST_F(DBEditTest, ShortCutsPressTheirButtons) {
    edit->EditButton()->SetVisible(true);
    edit->EditButton()->SetShortCut(ShortCut(VK_F4, {}));
    TEditButtonVyn* extra = edit->EditButtons()->Add();
    extra->SetVisible(true);
    extra->SetShortCut(ShortCut(VK_F5, {}));
    int mainClicks = 0, extraClicks = 0;
    edit->SetOnButtonClick([&](TObject*, bool&) { ++mainClicks; });
    extra->SetOnClick([&](TObject*, bool&) { ++extraClicks; });
    Bind("Maker");
    Focus(edit);
    Key(VK_F4);
    Key(VK_F5);
    EXPECT_EQ(mainClicks, 1);
    EXPECT_EQ(extraClicks, 1);
    // With the dataset closed the main button ignores its F4 shortcut, while the extra button
    // still handles F5.
    data->Close();  // the link is inactive: only the extra button reacts
    Key(VK_F4);
    Key(VK_F5);
    EXPECT_EQ(mainClicks, 1);
    EXPECT_EQ(extraClicks, 2);
}

TEST_F(DBEditTest, ARefusedCharacterBeepsAndIsDropped) {
    // The currency field refuses 'x': it is dropped with one beep, and "1" and "2" stay.
    Bind("Price");
    Focus(edit);
    edit->SelectAll();
    const int beeps = BeepCount();
    SimulateTyping("1x2");
    ProcessMessages();
    EXPECT_EQ(edit->Text(), "12");
    EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(DBEditTest, ChineseCharactersFromTheInputMethodArriveWhole) {
    Bind("Maker");
    Focus(edit);
    edit->SelectAll();
    const AnsiString twoBytes = "\xD6\xD0";                 // 中
    const AnsiString fourBytes = "\x81\x30\x81\x30";        // a four-byte GB18030 form
    // Both sequences are committed in one input-method string and must come through byte for byte.
    SimulateCommit(twoBytes + fourBytes);
    ProcessMessages();
    EXPECT_EQ(edit->Text(), twoBytes + fourBytes);
}

TEST_F(DBEditTest, WriteValueFillsSeveralFieldsOrNullsThemAll) {
    // Several fields must be allowed before binding the ';'-separated list of two field names.
    edit->DataLink()->SetSeveralFields(true);
    Bind("Model;Maker");
    ASSERT_EQ(edit->DataLink()->BoundFieldCount(), 2);
    data->Edit();
    Variant values = VarArrayOf({Variant("N1"), Variant("Nova")});
    // Array elements are written in field order. A single Null below clears every bound field.
    edit->DataLink()->WriteValue(values);
    EXPECT_EQ(data->FieldByName("Model")->AsString(), "N1");
    EXPECT_EQ(data->FieldByName("Maker")->AsString(), "Nova");
    edit->DataLink()->WriteValue(Null());
    EXPECT_TRUE(data->FieldByName("Model")->IsNull());
    EXPECT_TRUE(data->FieldByName("Maker")->IsNull());
}

// Text typed after another open dataset took the place of the one shown,
// through the edit's source or another source, goes into the dataset shown.
TEST_F(DBEditTest, TypedTextGoesIntoTheOpenDataSetShownInPlaceOfAnother) {
    // Each pass ends by cancelling the second dataset, unbinding the edit and giving the source
    // back its first dataset, so the next pass starts as the first did.
    for (const bool sourceTakesAnother : {true, false}) {
        SCOPED_TRACE(sourceTakesAnother ? "the source takes another dataset" : "the edit takes another source");
        Bind("Maker");
        TMemoryDataSet second(nullptr);
        second.AddColumn("Model", ftString, 10);
        second.AddColumn("Maker", ftString, 20);
        second.AddRow({Variant("Q7"), Variant("Delta")});
        second.Open();
        TDataSource secondSource(nullptr);
        secondSource.SetDataSet(&second);

        if (sourceTakesAnother)
            source->SetDataSet(&second);
        else
            edit->SetDataSource(&secondSource);
        ASSERT_EQ(edit->Text(), "Delta");
        Focus(edit);
        edit->SelectAll();
        TypeText("Kappa");
        Focus(other);
        EXPECT_EQ(second.FieldByName("Maker")->AsString(), "Kappa");
        EXPECT_EQ(data->State(), dsBrowse);
        EXPECT_EQ(data->FieldByName("Maker")->AsString(), "Acme");

        second.Cancel();
        edit->SetDataSource(nullptr);
        source->SetDataSet(data);
    }
}

TEST_F(DBEditTest, AFailingPostOnExitKeepsTheFocusAndPassesTheException) {
    Bind("Maker");
    // Every update attempt raises, so leaving the edit after typing fails.
    edit->SetOnUpdateData([](TObject*, bool&) { throw EDatabaseError("refused"); });
    Focus(edit);
    SimulateTyping("Q");
    ProcessMessages();
    // The exception passes out of CM_EXIT. The edit keeps the focus with its whole text selected.
    EXPECT_THROW(edit->Perform(CM_EXIT, 0, 0), EDatabaseError);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), static_cast<int>(edit->Text().size()));
}

TEST_F(DBEditTest, AHostMustSpeakTheHolderInterface) {
    try {
        // The form does not implement IInplaceEditHolderVyn, so it is refused as a holder.
        edit->SetInplaceEditHolder(form);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "InplaceEditHolder have to support IInplaceEditHolderVyn interface");
    }
}

// A host that was pressed just before the editor appeared under the pointer.
class TPressedHost : public TFocusBox, public IInplaceEditHolderVyn {
    SERVIORA_CLASS(TPressedHost, TFocusBox)
public:
    using TFocusBox::TFocusBox;
    TPoint pressedAt{};
    int pressedTime = 0;
    bool CanEditorModify(TWinControl*) override { return true; }
    // Always reports a press, at whatever point and time the test stored in the two fields.
    bool LastMouseDownForEditor(TPoint& pos, int& time) override {
        pos = pressedAt;
        time = pressedTime;
        return true;
    }
    void EditorWndProc(TWinControl*, TMessage&) override {}
    void EditorKeyDown(TWinControl*, Word&, TShiftState) override {}
    void EditorKeyPress(TWinControl*, char&) override {}
    void EditorKeyUp(TWinControl*, Word&, TShiftState) override {}
};

TEST_F(DBEditTest, AHostedEditorTurnsTheHostsEarlierPressIntoADoubleClick) {
    auto* host = Place<TPressedHost>(form, 10, 100, 200, 40);
    auto* hosted = new TTestDBEdit(form);
    hosted->SetParent(host);
    hosted->SetInplaceEditHolder(host);
    int doubleClicks = 0;
    hosted->SetOnDblClick([&](TObject*) { ++doubleClicks; });
    Focus(host);
    hosted->ShowAtRect(TRect{2, 2, 120, 24});
    ProcessMessages();
    // The press is recorded at the same screen point and message time as the click below, so the
    // editor's first click pairs with the host's press as a double click.
    host->pressedAt = hosted->ClientToScreen(TPoint{20, 8});
    host->pressedTime = GetMessageTime();
    SimulateClick(hosted->Handle(), {20, 8});
    ProcessMessages();
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(DBEditTest, ARightAlignedFieldIsPaintedByTheEditorOnlyWithoutTheFocus) {
    data->FieldByName("Maker")->SetAlignment(taRightJustify);
    Bind("Maker");
    Focus(other);
    // A right-aligned field is painted by the editor only while it has no focus; word wrap turns
    // that painting off even without the focus.
    EXPECT_TRUE(edit->PaintsOwnText());
    Focus(edit);
    EXPECT_FALSE(edit->PaintsOwnText());
    edit->SetWordWrap(true);
    Focus(other);
    EXPECT_FALSE(edit->PaintsOwnText());
}

TEST_F(DBEditTest, TheImageSitsAtTheLeadingEdgeMirroredForRightToLeft) {
    TImageList images(nullptr);
    FillWithSquares(images, 12, {clGreen});
    edit->SetImages(&images);
    edit->SetOnGetImageIndex([](TObject*, int& index) { index = 0; });
    const COLORREF green = ColorToRGB(clGreen);
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        edit->SetBiDiMode(rtl ? bdRightToLeft : bdLeftToRight);
        edit->RecreateWnd();
        Focus(other);
        const int width = edit->ClientWidth();
        const TRect image = edit->ImageRect();
        // The image starts at the leading edge: left 0 left to right, right at the client width
        // right to left. The text area begins where the image ends.
        EXPECT_EQ(rtl ? image.right : image.left, rtl ? width : 0);
        const TRect text = edit->TextAreaRect();
        EXPECT_EQ(rtl ? text.right : text.left, rtl ? image.left : image.right);
        // Client to window coordinates for the window's picture.
        POINT origin{0, 0};
        ClientToScreen(edit->Handle(), &origin);
        RECT frame{};
        GetWindowRect(edit->Handle(), &frame);
        const auto shown = [&](TRect r) {
            // The colour picture is taken in window coordinates, so client rectangles are moved by
            // the client origin's offset from the window's corner.
            OffsetRect(&r, origin.x - frame.left, origin.y - frame.top);
            return ColoursIn(edit->Handle(), r).count(green) == 1;
        };
        EXPECT_TRUE(shown(image));
        // The mirrored rectangle must not show green, so the image is drawn on one side only.
        EXPECT_FALSE(shown(TRect{width - image.right, 0, width - image.left, image.bottom}));
    }
}

// A password character takes away the multiline style that the edit otherwise has.
TEST_F(DBEditTest, APasswordEditorIsSingleLine) {
    edit->SetPasswordChar('*');
    edit->RecreateWnd();
    EXPECT_EQ(GetWindowLongPtr(edit->Handle(), GWL_STYLE) & ES_MULTILINE, 0);
}

TEST_F(DBEditTest, FlatButtonsSitRightOfTheTextWithADividerBeforeEach) {
    edit->SetFlat(true);
    edit->EditButton()->SetVisible(true);
    for (int i = 0; i < 2; ++i) edit->EditButtons()->Add()->SetVisible(true);
    ProcessMessages();
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        edit->SetBiDiMode(rtl ? bdRightToLeft : bdLeftToRight);
        edit->RecreateWnd();
        // Each entry pairs a 1-pixel divider with its button control, main button first.
        const auto& controls = edit->ButtonControls();
        ASSERT_EQ(controls.size(), 3u);
        const int width = edit->ClientWidth();
        for (const auto& [divider, control] : controls) {
            EXPECT_EQ(divider->Width(), 1);
            EXPECT_TRUE(divider->Visible());
        }
        // Left to right: text, divider, main, divider, extra 1, divider,
        // extra 2 at the right edge; right to left the same from the left.
        int x = width - edit->ButtonAreaWidth();
        for (const auto& [divider, control] : controls) {
            // Right to left, each position is mirrored as width - x - 1, so the buttons run from
            // the left edge in the same order.
            const int dividerLeft = rtl ? width - x - 1 : x;
            const int controlLeft = rtl ? width - x - 1 - control->Width() : x + 1;
            EXPECT_EQ(divider->Left(), dividerLeft);
            EXPECT_EQ(control->Left(), controlLeft);
            x += 1 + control->Width();
        }
        EXPECT_EQ(x, width);
        EXPECT_EQ(edit->ButtonAreaRect().left, rtl ? 0 : width - edit->ButtonAreaWidth());
    }
}

TEST_F(DBEditTest, DataSetActionsReachTheBoundSourceOnly) {
    TRecordingDataSetAction action(nullptr);
    // An unbound edit has no source, so it does not execute the dataset action.
    EXPECT_FALSE(edit->ExecuteAction(&action));
    Bind("Model");
    ExpectDataSetActionsReachOnly(edit, source);
}

}  // namespace
