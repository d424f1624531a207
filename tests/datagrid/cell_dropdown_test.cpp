// The in-place editor's drop-downs as a user opens and closes them: the pick
// list by Alt+Down, Enter, Escape and the button, its height by rows, its
// place over the cell when there is no room below, its size kept from the
// grip; the calendar and the calculator writing their values.
#include "datagrid/CalculatorVyn.h"
#include "datagrid/PopupDataGridVyn.h"
#include "datagrid/ToolCtrlsVynCalendar.h"
#include "datagrid/ToolCtrlsVynListbox.h"
#include "platform/data/dataset.h"
#include "platform/rtl/datetime.h"
#include "tests/datagrid/editable_grid_fixture.h"
#include "tests/platform/win/window_fixture.h"

namespace {

class CellDropDownTest : public EditableGridTest {
protected:
    // TearDown runs even after a failed ASSERT, so a work area set by the placement test is always
    // cleared before the next test.
    void TearDown() override {
        SetWorkAreaForTesting(nullptr);
        EditableGridTest::TearDown();
    }
    TPopupListboxVyn* PickList() { return Editor()->PickList(); }
};

TEST_F(CellDropDownTest, AltDownOpensEnterAcceptsEscapeRestoresAltUpAccepts) {
    TDBGridInplaceEdit* editor = OpenEditor(kState);
    // The ASSERT stops the test early if the State column's editor is not a pick list.
    ASSERT_EQ(editor->EditStyle(), iesPickList);
    Chord({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_TRUE(editor->DroppedDown());
    EXPECT_TRUE(PickList()->Visible());
    EXPECT_EQ(PickList()->ItemIndex(), 0);  // 待修
    // Three entries, fewer than the column's rows, give three rows; the extra 4 pixels are the
    // list's border. With 16-pixel items that is 52.
    EXPECT_EQ(PickList()->Height(), PickList()->ItemHeight() * 3 + 4);
    // The first edit button stays drawn held down while the list is open.
    EXPECT_TRUE(editor->EditButtonControls()[0].second->HeldDown());
    // Moving in the list writes the entry into the editor straight away; Escape then restores the
    // text from before the list opened.
    Key(VK_DOWN);
    EXPECT_EQ(editor->EditText(), "修好");
    Key(VK_ESCAPE);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_FALSE(PickList()->Visible());
    EXPECT_EQ(editor->EditText(), "待修");

    Chord({VK_MENU}, VK_DOWN);
    Key(VK_DOWN);
    // Two steps down from 待修 reach the third entry, and Enter accepts it.
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->EditText(), "退回");
    Chord({VK_MENU}, VK_DOWN);
    Key(VK_UP);
    // Alt+Up closes the list and keeps the highlighted entry, as Enter does.
    Chord({VK_MENU}, VK_UP);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->EditText(), "修好");
    // Only this Enter in the editor stores the text in the field.
    Key(VK_RETURN);
    EXPECT_EQ(Field("状态")->AsString(), "修好");
}

TEST_F(CellDropDownTest, TheButtonOpensAndASecondClickClosesWithoutAccepting) {
    TDBGridInplaceEdit* editor = OpenEditor(kColour);
    ClickButton(0);
    ASSERT_TRUE(editor->ListVisible());  // released over the button: still open
    Key(VK_DOWN);
    EXPECT_EQ(editor->EditText(), "蓝");
    // The second click closes the list and restores 绿, dropping the move to 蓝.
    ClickButton(0);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->EditText(), "绿");
}

TEST_F(CellDropDownTest, SevenEntriesWithSevenRowsTakeSevenRows) {
    Col(kState)->PickList()->SetCommaText("一,二,三,四,五,六,七,八");
    Col(kState)->SetDropDownRows(7);
    TDBGridInplaceEdit* editor = OpenEditor(kState);
    editor->OpenDropDown();
    // The list shows the smaller of the entry count and DropDownRows: eight entries with seven
    // rows give seven, and seven entries with seven rows also give seven.
    EXPECT_EQ(PickList()->Height(), PickList()->ItemHeight() * 7 + 4);
    // Closing before the entries change lets the next open size the list from the new entries.
    editor->CloseDropDown(false);
    Col(kState)->PickList()->SetCommaText("一,二,三,四,五,六,七");
    editor->OpenDropDown();
    EXPECT_EQ(PickList()->Height(), PickList()->ItemHeight() * 7 + 4);
}

// A pick list holding more entries than its rows shows a vertical bar
// whose thumb is the share in view; one whose entries all fit shows none.
TEST_F(CellDropDownTest, APickListWithMoreEntriesThanRowsShowsItsScrollBar) {
    Col(kState)->PickList()->SetCommaText("一,二,三,四,五,六,七,八,九");
    Col(kState)->SetDropDownRows(7);
    TDBGridInplaceEdit* editor = OpenEditor(kState);
    editor->OpenDropDown();
    ProcessMessages();
    const HWND list = PickList()->Handle();
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    SCROLLBARINFO bar;
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    // Element 0 of rgstate describes the bar as a whole, which must be neither hidden nor
    // disabled.
    EXPECT_FALSE(bar.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE));
    // The track is the bar's length minus its two arrow buttons. The thumb should cover 7/9 of it,
    // within 2 pixels of rounding; for example, a 78-pixel track gives a thumb of about 60.
    const int track = (bar.rcScrollBar.bottom - bar.rcScrollBar.top) - 2 * bar.dxyLineButton;
    EXPECT_NEAR(bar.xyThumbBottom - bar.xyThumbTop, track * 7 / 9, 2) << "seven of nine in view";
    // The bar is drawn: its down arrow's face at the bottom of the list's right side.
    RECT window;
    GetWindowRect(list, &window);
    // This pixel lies 3 pixels in from the bar's bottom-left corner, in window coordinates.
    EXPECT_EQ(ShownPixel(list, bar.rcScrollBar.left - window.left + 3, bar.rcScrollBar.bottom - window.top - 3),
              GetSysColor(COLOR_BTNFACE));
    editor->CloseDropDown(false);

    Col(kState)->PickList()->SetCommaText("一,二,三");
    editor->OpenDropDown();
    ProcessMessages();
    // Three entries fit in the rows, so the list has no scroll bar style at all.
    EXPECT_FALSE(GetWindowLong(PickList()->Handle(), GWL_STYLE) & WS_VSCROLL) << "everything fits";
}

TEST_F(CellDropDownTest, AListThatFitsOnlyAboveOpensAboveOneThatFitsNowhereTakesTheLargerSide) {
    TDBGridInplaceEdit* editor = OpenEditor(kState);
    const TPoint top = editor->ClientToScreen(TPoint{0, 0});
    const int height = editor->Height();
    // The work area leaves 200 pixels above the editor but only 10 below it, too few for the list,
    // so the list's bottom lands on the editor's top.
    RECT work{0, top.y - 200, 2000, top.y + height + 10};
    SetWorkAreaForTesting(&work);
    editor->OpenDropDown();
    RECT list{};
    GetWindowRect(PickList()->Handle(), &list);
    EXPECT_EQ(list.bottom, top.y);
    editor->CloseDropDown(false);

    // With 20 pixels above and 30 below, the list fits on neither side, so it opens on the larger
    // side, below, and is cut down.
    work = RECT{0, top.y - 20, 2000, top.y + height + 30};
    SetWorkAreaForTesting(&work);
    editor->OpenDropDown();
    GetWindowRect(PickList()->Handle(), &list);
    EXPECT_EQ(list.top, top.y + height);  // 30 below against 20 above
    EXPECT_LE(list.bottom, work.bottom);  // shortened, to whole rows
}

TEST_F(CellDropDownTest, APickListResizedWithItsGripReopensAtThatSize) {
    Col(kState)->SetDropDownSizing(true);
    TDBGridInplaceEdit* editor = OpenEditor(kState);
    editor->OpenDropDown();
    ASSERT_TRUE(PickList()->SizeGrip()->Visible());
    const int rowHeight = PickList()->ItemHeight();
    // Setting the bounds stands in for a drag on the grip: 140 pixels wide and two rows plus the
    // 4-pixel border high.
    PickList()->SetBounds(PickList()->Left(), PickList()->Top(), 140, rowHeight * 2 + 4);
    editor->CloseDropDown(false);
    // Closing writes the size back to the column: the width as it was set, and the rows as (height
    // − 4) / item height, which is 2.
    EXPECT_EQ(Col(kState)->DropDownWidth(), 140);
    EXPECT_EQ(Col(kState)->DropDownRows(), 2u);
    editor->OpenDropDown();
    EXPECT_EQ(PickList()->Height(), rowHeight * 2 + 4);
}

TEST_F(CellDropDownTest, TheCalendarWritesTheAcceptedDay) {
    TDBGridInplaceEdit* editor = OpenEditor(kDate);
    ASSERT_EQ(editor->EditStyle(), iesDateCalendar);
    Chord({VK_MENU}, VK_DOWN);
    auto* calendar = dynamic_cast<TPopupMonthCalendarVyn*>(editor->ActiveList());
    ASSERT_TRUE(calendar && calendar->Visible());
    // The calendar opens on the field's date.
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 12, 1));
    calendar->SetDate(EncodeDate(2026, 12, 24));
    Key(VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(Field("日期")->AsDateTime(), EncodeDate(2026, 12, 24));
    // The editor shows the field's own Text for the new date.
    EXPECT_EQ(editor->EditText(), Field("日期")->Text());
}

TEST_F(CellDropDownTest, TheCalculatorComputesAndWritesItsResult) {
    // A Quantity cell with cbsDropDown gets the calculator as its drop-down.
    Col(kQuantity)->SetButtonStyle(cbsDropDown);
    TDBGridInplaceEdit* editor = OpenEditor(kQuantity);
    ASSERT_EQ(editor->EditStyle(), iesDropDown);
    ClickButton(0);
    ASSERT_TRUE(editor->ListVisible());
    ASSERT_TRUE(dynamic_cast<TPopupCalculatorVyn*>(editor->ActiveList()));
    Key(VK_ESCAPE);
    EXPECT_FALSE(editor->ListVisible());
    ClickButton(0);
    // The digits are sent as their virtual keys, which equal the ASCII digits; '+' goes as VK_ADD
    // with "+" as its text.
    for (const char* typed : {"1", "2", "+", "7"}) Key(typed[0] == '+' ? VK_ADD : typed[0], typed);
    // As in the calculator tests, the first Enter finishes 12+7 and leaves the calculator open,
    // the second closes it accepting, and the third stores 19 in the field.
    Key(VK_RETURN);
    EXPECT_TRUE(editor->ListVisible());
    Key(VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->EditText(), "19");
    Key(VK_RETURN);
    EXPECT_EQ(Field("数量")->AsInteger(), 19);
}

TEST_F(CellDropDownTest, TheLookupListShowsItsRecordsAndWritesTheAcceptedKey) {
    TDBGridInplaceEdit* editor = OpenEditor(kBrand);
    ASSERT_EQ(editor->EditStyle(), iesDataList);
    Col(kBrand)->SetDropDownWidth(-1);
    Chord({VK_MENU}, VK_DOWN);
    TPopupDataGridVyn* list = editor->DataList();
    ASSERT_TRUE(editor->ListVisible());
    ASSERT_TRUE(list && list->Visible());
    EXPECT_EQ(list->ListRowCount(), 3);  // three records under DropDownRows 7
    EXPECT_GE(list->Width(), editor->Width());
    // The list starts on the record whose key is the field's current code, N, which the editor
    // shows as Nokia.
    EXPECT_EQ(list->KeyValue().AsString(), "N");
    Key(VK_DOWN);
    EXPECT_EQ(editor->EditText(), "Motorola");
    Key(VK_ESCAPE);
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(editor->EditText(), "Nokia");

    Chord({VK_MENU}, VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->EditText(), "三星");
    // The editor shows the brand's name, while the grid's edited value holds its key, S; the next
    // Enter stores the key in the field.
    EXPECT_EQ(grid_->EditedValue().AsString(), "S");
    Key(VK_RETURN);
    EXPECT_EQ(Field("品牌代码")->AsString(), "S");
}

TEST_F(CellDropDownTest, ALookupChoiceThatCannotBeStoredLeavesTheFieldsOwnText) {
    TDBGridInplaceEdit* editor = OpenEditor(kBrand);
    Chord({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(editor->ListVisible());
    Key(VK_DOWN);
    orders_.SetBeforeEdit([](TDataSet*) { DatabaseError("refused"); });
    // Accepting has to put the dataset into edit, and BeforeEdit refuses. The exception still
    // closes the list and brings the editor back to Nokia, with the field keeping N.
    EXPECT_THROW(editor->CloseDropDown(true), EDatabaseError);
    // The handler is removed right away so that nothing later in the test is refused.
    orders_.SetBeforeEdit({});
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->EditText(), "Nokia");
    EXPECT_EQ(Field("品牌代码")->AsString(), "N");
}

TEST_F(CellDropDownTest, TypingOpensTheRememberedValuesThatBeginWithTheText) {
    TMRUListVyn* mru = Col(kRemark)->MRUList();
    for (const char* text : {"brown", "abd", "xyz", "abc", "ab"}) mru->RememberText(text);
    mru->SetActive(true);
    TDBGridInplaceEdit* editor = OpenEditor(kRemark);
    // Selecting all lets the typed "a" replace the whole text.
    editor->SelectAll();
    Key('A', "a");
    TMRUListboxVyn* list = editor->MRUListBox();
    ASSERT_TRUE(mru->DroppedDown());
    EXPECT_TRUE(list->Visible());
    std::vector<AnsiString> shown;
    for (int i = 0; i < list->Items()->Count(); ++i) shown.push_back(list->Items()->Strings(i));
    // Only the remembered texts that begin with "a" are offered; brown and xyz are left out.
    EXPECT_EQ(shown, (std::vector<AnsiString>{"ab", "abc", "abd"}));
    Key(VK_BACK);  // an empty text closes it
    EXPECT_FALSE(mru->DroppedDown());
    Key('A', "a");
    Key(VK_DOWN);
    // The second Down highlights abc, and Enter takes it into the editor and the grid's edited
    // text.
    Key(VK_DOWN);
    Key(VK_RETURN);  // takes the highlighted value
    EXPECT_FALSE(mru->DroppedDown());
    EXPECT_EQ(editor->EditText(), "abc");
    EXPECT_EQ(grid_->EditedText(), "abc");
    // Turning the list off again keeps it from opening in later tests.
    mru->SetActive(false);
}

TEST_F(CellDropDownTest, PictureOfTheFourDropDownsUnderTheirCells) {
    Col(kQuantity)->SetButtonStyle(cbsDropDown);
    Col(kBrand)->SetDropDownShowTitles(true);
    Col(kBrand)->SetDropDownSizing(true);
    std::vector<std::unique_ptr<TBitmap>> pictures;
    for (EditColumn column : {kState, kBrand, kDate, kQuantity}) {
        TDBGridInplaceEdit* editor = OpenEditor(column);
        Chord({VK_MENU}, VK_DOWN);
        // For a column whose editor does not open on Alt+Down, the button is clicked instead.
        if (!editor->ListVisible()) ClickButton(0);
        ASSERT_TRUE(editor->ListVisible());
        editor->ActiveList()->Invalidate();
        ProcessMessages();
        pictures.push_back(PictureWithDropDown(form_, editor->ActiveList()));
        Key(VK_ESCAPE);
        // Hiding the editor lets OpenEditor for the next column start from a closed cell.
        grid_->HideEditor();
    }
    // The sheet only borrows the bitmaps; the pictures vector still owns them until the test ends.
    std::vector<TBitmap*> sheet;
    for (auto& picture : pictures) sheet.push_back(picture.get());
    EXPECT_TRUE(SaveStackedPictures(sheet, "dbgrid-dropdowns.png"));
}

}  // namespace
