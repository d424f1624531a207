// Editing cells of the grid as a user does: typed text reaches the field on
// Enter and on leaving the cell, list columns show and complete their texts,
// lookups complete from their dataset, buttons fire their events and step
// values, and the grid decides which cells edit at all.
#include <functional>
#include <vector>

#include "datagrid/DBGridVynLib.h"
#include "platform/data/dataset.h"
#include "platform/ui/clipbrd.h"
#include "platform/rtl/codepage.h"
#include "platform/win/msgqueue.h"
#include "support/temp_dir.h"
#include "tests/datagrid/editable_grid_fixture.h"

namespace {

// A Chinese text for a cell of every kind (plain, pick list, key list,
// lookup, up-down number, up-down key list, ellipsis), and what its field
// stores: a pick list, key list or lookup takes the key of the item named.
struct KindText {
    EditColumn column;
    const char* field;
    AnsiString text;
    AnsiString stored;
};
std::vector<KindText> TextsForEveryCellKind() {
    const AnsiString far = Utf8ToAnsi(Utf8(u8"\U00020000"));
    return {
        {kNumber, "编号", "甲" + far, "甲" + far},
        {kState, "状态", "修好", "修好"},
        {kState, "状态", "退回", "退回"},
        {kColour, "颜色", "蓝", "3"},
        {kBrand, "品牌代码", "三星", "S"},
        {kQuantity, "数量", "7", "7"},
        {kGrade, "等级", "低", "C"},
        {kRemark, "备注", "屏幕碎了" + far, "屏幕碎了" + far},
    };
}

class CellEditingTest : public EditableGridTest {
protected:
    // The first record's cell of the kind, focused with no edit under way;
    // the next record's value, which stays as it is.
    AnsiString OnTheFirstRecordsCell(const KindText& c) {
        orders_.Cancel();
        orders_.First();
        orders_.Next();
        const AnsiString next = Field(c.field)->AsString();
        orders_.First();
        grid_->SetSelectedIndex(c.column);
        grid_->SetFocus();
        ProcessMessages();
        return next;
    }
    // The text taken by Enter and the record left by Down: the first
    // record's field stores what the kind stores, the next keeps its own.
    void ExpectStoredAndNextKept(const KindText& c, const AnsiString& next) {
        Key(VK_RETURN);
        Key(VK_DOWN);
        orders_.First();
        EXPECT_EQ(Field(c.field)->AsString(), c.stored);
        orders_.Next();
        EXPECT_EQ(Field(c.field)->AsString(), next);
    }
};

TEST_F(CellEditingTest, TypingEnterAndLeavingACellWriteTheField) {
    OpenEditor(kRemark);
    ASSERT_TRUE(Editor() && Editor()->Visible() && Editor()->Focused());
    EXPECT_EQ(Editor()->EditText(), "屏幕");
    Key(VK_END);
    TypeText("碎了");
    Key(VK_RETURN);
    EXPECT_EQ(Field("备注")->AsString(), "屏幕碎了");
    EXPECT_EQ(orders_.State(), dsEdit);

    OpenEditor(kNumber);
    Key(VK_END);
    TypeText("X");
    Key(VK_TAB);  // the next column: the cell is written on the way
    EXPECT_EQ(Field("编号")->AsString(), "0001X");
    Key(VK_DOWN);  // the next record posts
    EXPECT_EQ(orders_.State(), dsBrowse);
    orders_.First();
    EXPECT_EQ(Field("编号")->AsString(), "0001X");
}

// On the system's Far-East locale, leaving the cell gives the input method
// back to the screen's default.
TEST_F(CellEditingTest, LeavingTheEditorRestoresTheScreensInputMethod) {
    ASSERT_TRUE(SysLocale.FarEast);
    TDBGridInplaceEdit* editor = OpenEditor(kRemark);
    ASSERT_NE(editor, nullptr);
    editor->SetImeMode(imChinese);
    editor->SetImeName("拼音");
    edit_->SetFocus();
    ProcessMessages();
    EXPECT_EQ(editor->ImeMode(), imDontCare);
    EXPECT_EQ(editor->ImeName(), Screen->DefaultIme());
}

// Ctrl+quote takes the value of the record above: a lookup column its key.
TEST_F(CellEditingTest, CtrlQuoteCopiesTheValueOfTheRecordAbove) {
    const struct {
        EditColumn column;
        const char* field;
        const char* copied;
    } cases[] = {{kRemark, "备注", "屏幕"}, {kBrand, "品牌代码", "N"}, {kQuantity, "数量", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        orders_.Cancel();
        orders_.First();
        grid_->SetSelectedIndex(c.column);
        grid_->SetFocus();
        ProcessMessages();
        Chord({VK_CONTROL}, 0xDE);  // nothing above the first record
        EXPECT_EQ(orders_.State(), dsBrowse);
        orders_.Next();
        ProcessMessages();
        Chord({VK_CONTROL}, 0xDE);
        EXPECT_EQ(Field(c.field)->AsString(), c.copied);
        EXPECT_EQ(Field("编号")->AsString(), "0002");
        ASSERT_NE(Editor(), nullptr);
        EXPECT_TRUE(IsWindowVisible(Editor()->Handle()));
        EXPECT_EQ(Editor()->SelLength(), static_cast<int>(Editor()->EditText().size()));
    }
}

// Composing opens the cell's editor, which takes the composed text.
TEST_F(CellEditingTest, TheInputMethodOpensTheEditorOfTheCell) {
    grid_->SetSelectedIndex(kRemark);
    ProcessMessages();
    ASSERT_FALSE(grid_->EditorMode());
    SimulateComposition("ping");
    ProcessMessages();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Editor()->Handle()));
    SimulateCommit("屏");
    SimulateComposition("");
    ProcessMessages();
    EXPECT_NE(Editor()->EditText().find("屏"), std::string::npos) << Editor()->EditText();
}

TEST_F(CellEditingTest, KeyListAndSpecialRowTexts) {
    const int row = grid_->Row();
    const int colour = grid_->DataToRawColumn(kColour);
    EXPECT_EQ(grid_->GetEditText(colour, row), "绿");  // key 2
    orders_.Next();
    EXPECT_EQ(grid_->GetEditText(colour, row + 1), "");  // key 9 is in no list
    EXPECT_TRUE(VarIsNull(grid_->EditedValue()));

    TSpecRowVyn* special = Col(kBrand)->DropDownSpecRow();
    special->SetCellsText("（未知）");
    special->SetValue("M");
    special->SetVisible(true);
    EXPECT_EQ(grid_->GetEditText(grid_->DataToRawColumn(kBrand), row + 1), "（未知）");
    EXPECT_EQ(grid_->EditedValue().AsString(), "M");
    orders_.First();
    EXPECT_EQ(grid_->GetEditText(grid_->DataToRawColumn(kBrand), row), "Nokia");
    EXPECT_EQ(grid_->EditedValue().AsString(), "N");
}

TEST_F(CellEditingTest, CancelOnExitDropsAnUntouchedInsertAndPostsATouchedOne) {
    ASSERT_TRUE(grid_->Options().Contains(dgCancelOnExit));
    orders_.Append();
    edit_->SetFocus();
    ProcessMessages();
    EXPECT_EQ(orders_.State(), dsBrowse);
    EXPECT_EQ(orders_.RecordCount(), 3);

    grid_->SetFocus();
    orders_.Append();
    OpenEditor(kNumber);
    TypeText("0009");
    edit_->SetFocus();
    ProcessMessages();
    EXPECT_EQ(orders_.State(), dsInsert);  // touched: the text is written, the row stays to be posted
    EXPECT_EQ(Field("编号")->AsString(), "0009");
    orders_.Post();
    EXPECT_EQ(orders_.RecordCount(), 4);
}

TEST_F(CellEditingTest, WhichCellsEditAndShowTheEditor) {
    grid_->SetSelectedIndex(kPhoto);
    EXPECT_FALSE(grid_->CanEditModify());  // a blob without a text handler
    Field("照片")->SetOnSetText([](TField* field, const AnsiString& text) { field->SetAsString(text); });
    EXPECT_TRUE(grid_->CanEditModify());
    orders_.Cancel();
    grid_->SetSelectedIndex(kNote);
    EXPECT_FALSE(grid_->CanEditModify());
    grid_->SetDrawMemoText(true);
    EXPECT_TRUE(grid_->CanEditModify());
    orders_.Cancel();

    for (EditColumn column : {kPicture, kDelivered}) {
        OpenEditor(column);
        EXPECT_FALSE(Editor() && Editor()->Visible()) << column;
        EXPECT_FALSE(grid_->CanEditShow());
    }
    OpenEditor(kRemark);
    EXPECT_TRUE(Editor()->Visible());
}

TEST_F(CellEditingTest, LookupTypingCompletesBackspaceShortensDeleteClearsTheKey) {
    Col(kBrand)->SetOnNotInList([](TObject*, const AnsiString&, bool&) {});
    TDBGridInplaceEdit* editor = OpenEditor(kBrand);
    ASSERT_EQ(editor->EditStyle(), iesDataList);
    Key(VK_HOME);
    Key('M', "m");
    EXPECT_EQ(editor->EditText(), "Motorola");
    EXPECT_EQ(editor->SelStart(), 1);
    EXPECT_EQ(editor->SelLength(), 7);
    EXPECT_EQ(grid_->EditedValue().AsString(), "M");
    Key('O', "o");
    EXPECT_EQ(editor->SelStart(), 2);
    Key(VK_BACK);  // the completion and one more character
    EXPECT_EQ(editor->EditText(), "M");
    EXPECT_TRUE(VarIsNull(grid_->EditedValue()));  // "M" names no brand
    Key('O', "o");
    EXPECT_EQ(editor->EditText(), "Motorola");
    editor->SelectAll();
    Key(VK_DELETE);
    EXPECT_EQ(editor->EditText(), "");
    EXPECT_TRUE(VarIsNull(grid_->EditedValue()));
    Key(VK_RETURN);
    EXPECT_TRUE(Field("品牌代码")->IsNull());
}

TEST_F(CellEditingTest, AChineseCharacterFromTheInputMethodCompletesAsOneUnit) {
    TDBGridInplaceEdit* editor = OpenEditor(kBrand);
    editor->SelectAll();
    SimulateCommit("三");
    ProcessMessages();
    EXPECT_EQ(editor->EditText(), "三星");
    EXPECT_EQ(grid_->EditedValue().AsString(), "S");
    Key(VK_RETURN);
    EXPECT_EQ(Field("品牌代码")->AsString(), "S");
}

TEST_F(CellEditingTest, PasteIntoALookupColumnCompletes) {
    TDBGridInplaceEdit* editor = OpenEditor(kBrand);
    editor->SelectAll();
    Clipboard()->SetAsText("no");
    SendMessage(editor->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(editor->EditText(), "Nokia");
    EXPECT_EQ(editor->SelStart(), 2);
    Clipboard()->SetAsText("苹果");
    editor->SelectAll();
    SendMessage(editor->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(editor->EditText(), "Nokia");  // nothing found and no OnNotInList: refused
}

TEST_F(CellEditingTest, AKeyListWithoutNotInListRefusesWhatLeadsNowhere) {
    TDBGridInplaceEdit* editor = OpenEditor(kColour);
    EXPECT_EQ(editor->EditText(), "绿");
    editor->SelectAll();
    Key('X', "x");
    EXPECT_EQ(editor->EditText(), "绿");
    Key(VK_END);
    Key(VK_BACK);  // only moves the caret
    EXPECT_EQ(editor->EditText(), "绿");
    EXPECT_EQ(editor->SelStart(), 0);
    editor->SetSelStart(0);
    editor->SetSelLength(1);
    Key(VK_DELETE);  // a partial deletion is refused
    EXPECT_EQ(editor->EditText(), "绿");
    editor->SelectAll();
    TypeText("蓝");
    EXPECT_EQ(editor->EditText(), "蓝");
    Key(VK_RETURN);
    EXPECT_EQ(Field("颜色")->AsString(), "3");
}

// An Edit menu's Cut and Delete and a selection replaced by code change the
// text as keys do: a key-list column without OnNotInList keeps a part of its
// entry from going and text that leads to no entry from coming, and the
// record keeps its key.
TEST_F(CellEditingTest, AKeyListRefusesPartsCutClearedOrReplacedByMessages) {
    Col(kColour)->PickList()->SetCommaText("红色,绿色,蓝色");
    const struct {
        const char* name;
        std::function<void(TDBGridInplaceEdit*)> change;
    } ways[] = {
        {"WM_CUT", [](TDBGridInplaceEdit* e) { SendMessage(e->Handle(), WM_CUT, 0, 0); }},
        {"WM_CLEAR", [](TDBGridInplaceEdit* e) { SendMessage(e->Handle(), WM_CLEAR, 0, 0); }},
        {"EM_REPLACESEL", [](TDBGridInplaceEdit* e) { SendMessage(e->Handle(), EM_REPLACESEL, 1, LPARAM("x")); }},
        {"SelText", [](TDBGridInplaceEdit* e) { e->SetSelText("x"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        orders_.First();
        TDBGridInplaceEdit* editor = OpenEditor(kColour);
        ASSERT_EQ(editor->EditText(), "绿色");
        editor->SetSelStart(0);
        editor->SetSelLength(2);  // 绿
        way.change(editor);
        ProcessMessages();
        EXPECT_EQ(editor->EditText(), "绿色");
        Key(VK_DOWN);
        orders_.First();
        EXPECT_EQ(Field("颜色")->AsString(), "2");
    }
}

TEST_F(CellEditingTest, EllipsisButtonsFireTheirEvents) {
    std::vector<AnsiString> events;
    Col(kRemark)->SetOnEditButtonDown([&](TObject*, bool top, bool&, bool&) {
        events.push_back(top ? "column down" : "column down bottom");
    });
    Col(kRemark)->SetOnEditButtonClick([&](TObject*, bool&) { events.push_back("column click"); });
    grid_->SetOnEditButtonClick([&](TObject*) { events.push_back("grid click"); });
    Col(kRemark)->EditButtons()->Items(0)->SetOnClick([&](TObject*, bool&) { events.push_back("plus click"); });
    TDBGridInplaceEdit* editor = OpenEditor(kRemark);
    ASSERT_EQ(editor->EditStyle(), iesEllipsis);
    ASSERT_EQ(editor->EditButtonControls().size(), 3u);
    ClickButton(0);
    EXPECT_EQ(events, (std::vector<AnsiString>{"column down", "grid click", "column click"}));
    events.clear();
    ClickButton(1);
    EXPECT_EQ(events, std::vector<AnsiString>{"plus click"});
    events.clear();
    Chord({VK_CONTROL}, VK_RETURN);
    EXPECT_EQ(events, std::vector<AnsiString>{"grid click"});
    EXPECT_EQ(editor->EditText(), "屏幕");  // no line feed
}

TEST_F(CellEditingTest, AnExtraButtonsMenuShowsBelowItAndTheNextPressOnlyClosesIt) {
    int popups = 0;
    menu_->SetOnPopup([&](TObject*) { ++popups; });
    TDBGridInplaceEdit* editor = OpenEditor(kRemark);
    TEditButtonControlVyn* control = editor->EditButtonControls()[2].second;
    SimulateKey(VK_ESCAPE, true);  // ends the menu loop
    SimulateKey(VK_ESCAPE, false);
    bool autoRepeat = false, handled = false;
    control->OnButtonDown()(control, true, autoRepeat, handled);
    EXPECT_EQ(popups, 1);
    const TPoint below = control->ClientToScreen(TPoint{0, control->Height()});
    EXPECT_EQ(menu_->PopupPoint().x, below.x);
    EXPECT_EQ(menu_->PopupPoint().y, below.y);
    control->OnButtonDown()(control, true, autoRepeat, handled);  // the press that closed the menu
    EXPECT_EQ(popups, 1);
    SimulateKey(VK_ESCAPE, true);
    SimulateKey(VK_ESCAPE, false);
    control->OnButtonDown()(control, true, autoRepeat, handled);
    ProcessMessages();
    EXPECT_EQ(popups, 2);
}

TEST_F(CellEditingTest, UpDownButtonsStepByTheIncrementAndThroughLists) {
    TDBGridInplaceEdit* editor = OpenEditor(kQuantity);
    ASSERT_EQ(editor->EditStyle(), iesUpDown);
    ClickButton(0);
    EXPECT_EQ(Field("数量")->AsInteger(), 6);
    EXPECT_EQ(editor->EditText(), "6");
    ClickButton(0, true);
    ClickButton(0, true);
    EXPECT_EQ(Field("数量")->AsInteger(), -4);

    editor = OpenEditor(kGrade);  // 中 (B) between 高 (A) and 低 (C)
    EXPECT_EQ(editor->EditText(), "中");
    ClickButton(0, true);
    EXPECT_EQ(Field("等级")->AsString(), "C");
    EXPECT_EQ(editor->EditText(), "低");
    ClickButton(0);
    EXPECT_EQ(Field("等级")->AsString(), "B");
}

TEST_F(CellEditingTest, EnterAsTabMovesToTheNextCell) {
    grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghEnterAsTab});
    grid_->SetOptions(grid_->Options() + TDBGridOptions{dgAlwaysShowEditor});
    OpenEditor(kNumber);
    Key(VK_END);
    TypeText("7");
    Key(VK_RETURN);
    EXPECT_EQ(grid_->SelectedIndex(), kState);
    EXPECT_TRUE(Editor()->Visible());
    EXPECT_EQ(Field("编号")->AsString(), "00017");
}

TEST_F(CellEditingTest, CtrlFOpensTheFindDialogWithTheSelectedText) {
    AnsiString searched;
    const auto library = DBGridVynFindDialogHook();
    DBGridVynFindDialogHook() = [&](TCustomDBGridVyn*, const AnsiString& text, const AnsiString&, bool,
                                    const TDBGridVynFindColumns&) { searched = text; };
    TDBGridInplaceEdit* editor = OpenEditor(kRemark);
    editor->SetSelStart(0);
    editor->SetSelLength(AnsiString("屏").size());
    const TShortCut saved = DBGridVynKeySettings().FindDialogShortCut;
    DBGridVynKeySettings().FindDialogShortCut = ShortCut('F', TShiftState{ssCtrl});
    Chord({VK_CONTROL}, 'F');
    DBGridVynKeySettings().FindDialogShortCut = saved;
    DBGridVynFindDialogHook() = library;
    EXPECT_EQ(searched, "屏");
}

// An always-shown editor goes wherever the current cell goes: a key that
// moves the record, and a column chosen from outside (as the find dialog
// chooses the column of a match) while the record changes.
TEST_F(CellEditingTest, AnAlwaysShownEditorStaysOverTheCurrentCell) {
    grid_->SetOptions(grid_->Options() + TDBGridOptions{dgAlwaysShowEditor});
    OpenEditor(kNumber);
    const auto overCurrentCell = [&] {
        const TRect cell = grid_->CellRect(grid_->Col(), grid_->Row());
        const TRect bounds = Editor()->BoundsRect();
        return bounds.left == cell.left && bounds.top == cell.top;
    };
    Key(VK_DOWN);
    EXPECT_EQ(Field("编号")->AsString(), "0002");
    EXPECT_TRUE(overCurrentCell());
    EXPECT_EQ(Editor()->EditText(), "0002");
    orders_.DisableControls();
    orders_.Last();
    grid_->SelectColumnByIndex(kRemark);
    orders_.EnableControls();
    ProcessMessages();
    EXPECT_TRUE(Editor()->Visible());
    EXPECT_TRUE(overCurrentCell());
    EXPECT_EQ(Editor()->EditText(), "");  // 0003's 备注
    grid_->SelectColumnByIndex(kState);
    EXPECT_TRUE(overCurrentCell());
    EXPECT_EQ(Editor()->EditText(), "退回");
}

// What an input method composes in a cell of every kind (plain, pick list,
// key list, lookup, up-down number, up-down key list, ellipsis) is stored
// in the cell's field of the record it began in, with no editor open, with
// the editor open, and when the application moves to the next record
// before the clerk commits; the next record keeps its value.
TEST_F(CellEditingTest, ACompositionGoesIntoTheCellOfEveryKindItBeganIn) {
    for (const char* how : {"no editor open", "the editor open", "the next record made current by code"})
        for (const KindText& c : TextsForEveryCellKind()) {
            SCOPED_TRACE(std::string(c.field) + ", " + how);
            const AnsiString next = OnTheFirstRecordsCell(c);
            if (how != std::string("no editor open")) {
                grid_->ShowEditor();
                ProcessMessages();
                ASSERT_NE(Editor(), nullptr);
                SendMessage(Editor()->Handle(), EM_SETSEL, 0, -1);
            }
            SimulateComposition("pin");
            ProcessMessages();
            SimulateComposition(c.text);
            ProcessMessages();
            if (how == std::string("the next record made current by code")) {
                orders_.Next();
                ProcessMessages();
            }
            if (CompositionWindow()) {
                SimulateCommit(c.text);
                SimulateComposition("");
            }
            ProcessMessages();
            ExpectStoredAndNextKept(c, next);
        }
}

// Chinese typed on a cell of every kind with no editor open, key by key or
// as one commit with nothing composed, opens the cell's editor with the
// characters whole: a pick list, key list or lookup takes the item they
// name, never a character made of the halves of two.
TEST_F(CellEditingTest, ChineseTypedOnACellWithNoEditorOpenReachesItsFieldWhole) {
    for (const bool atOnce : {false, true})
        for (const KindText& c : TextsForEveryCellKind()) {
            SCOPED_TRACE(std::string(c.field) + ": " + c.text + (atOnce ? ", committed at once" : ", typed"));
            const AnsiString next = OnTheFirstRecordsCell(c);
            ASSERT_FALSE(Editor() && Editor()->Visible());
            if (atOnce)
                SimulateCommit(c.text);
            else
                SimulateTyping(c.text);
            ProcessMessages();
            ExpectStoredAndNextKept(c, next);
        }
}

}  // namespace
