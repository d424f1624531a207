// TEdit and TComboBox on a form, driven through synthetic input: typing
// with OnChange per keystroke, OnKeyPress discarding a key, the byte limit,
// and a combo box chosen by mouse and keyboard after OnDropDown refilled it.
#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/win/calendar_cell.h"
#include "tests/platform/ui/control_fixture.h"
#include "tests/platform/win/window_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/writer.h"
#include "platform/win/commctrl.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/comctrls_listview.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_listbox.h"
#include "platform/ui/stdctrls_scrollbar.h"

using StdCtrlsTest = FormControlTest;

TEST_F(StdCtrlsTest, EditTypingFiresOnChangePerKeyAndOnKeyPressCanDiscard) {
    TEdit* edit = TEdit::Create(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 150, 21);
    int changes = 0;
    edit->SetOnChange([&](TObject*) { ++changes; });
    // Setting key to 0 in OnKeyPress drops the character, so the typed 'x' never reaches the text.
    edit->SetOnKeyPress([](TObject*, char& key) {
        if (key == 'x') key = 0;
    });
    edit->SetFocus();
    ProcessMessages();
    SimulateTyping("axb");
    SimulateCommit("中文");
    ProcessMessages();
    EXPECT_EQ(edit->Text(), AnsiString("ab中文"));
    // The discarded 'x' changes nothing, so two of the four OnChange calls come from 'a' and 'b',
    // and the other two come from the committed text.
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(edit->Modified());
    // Selection positions count the AnsiString's bytes: 'a' and 'b' are 0 and 1, and 中 covers
    // bytes 2 and 3. Start 2 with length 2 therefore selects exactly 中.
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), AnsiString("中"));
    edit->CopyToClipboard();
    edit->SelectAll();
    // Pasting over the whole selection replaces all the text with the copied 中.
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), AnsiString("中"));
    // One Undo takes back the whole paste, not a single character of it.
    edit->Undo();
    EXPECT_EQ(edit->Text(), AnsiString("ab中文"));
}

// What the clerk typed into an edit stays in it when the window of the
// panel holding it is made anew (a property that needs a new window) or the
// panel moves to another parent: the edit's own window goes with the
// panel's, and the new one shows the typed text, not the one last set.
TEST_F(StdCtrlsTest, TextTypedIntoAnEditStaysWhenItsParentsWindowIsMadeAnew) {
    const struct {
        const char* name;
        // Each change takes the panel holding the edit and a second panel it may move to. Each one
        // ends with the edit on a new window.
        std::function<void(TPanel* panel, TPanel* other)> change;
    } changes[] = {
        {"made anew", [](TPanel* panel, TPanel*) { panel->RecreateWnd(); }},
        {"moved to another parent", [](TPanel* panel, TPanel* other) { panel->SetParent(other); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        TPanel* other = TPanel::Create(form);
        other->SetParent(form);
        other->SetBounds(0, 100, 300, 90);
        TPanel* panel = TPanel::Create(form);
        panel->SetParent(form);
        panel->SetBounds(0, 0, 300, 90);
        TEdit* edit = TEdit::Create(panel);
        edit->SetParent(panel);
        edit->SetBounds(10, 10, 150, 21);
        edit->SetText("旧");
        edit->SetFocus();
        ProcessMessages();
        // Text().size() is the byte length, so the caret goes after the last byte and the typing
        // appends.
        edit->SetSelStart(int(edit->Text().size()));
        SimulateTyping("號碼");
        // 𠀀 lies outside the Basic Multilingual Plane, so the commit also carries a character that
        // needs two UTF-16 units.
        SimulateCommit("𠀀屏");
        ProcessMessages();
        // ASSERT rather than EXPECT: if the typing did not arrive, the checks after the window
        // change would test nothing.
        ASSERT_EQ(edit->Text(), AnsiString("旧號碼𠀀屏"));
        change.change(panel, other);
        ProcessMessages();
        EXPECT_EQ(edit->Text(), AnsiString("旧號碼𠀀屏"));
        // The window itself is read too. Text alone could come from a stored copy while the new
        // window shows something else.
        EXPECT_EQ(WindowTextOf(edit->Handle()), AnsiString("旧號碼𠀀屏"));
        delete panel;
        delete other;
    }
}

TEST_F(StdCtrlsTest, AnEditPaintsInItsOwnColourAndFontColourAlsoWhenReadOnly) {
    for (bool readOnly : {false, true}) {
        TEdit* edit = TEdit::Create(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 150, 21);
        edit->SetColor(clYellow);
        edit->Font()->SetColor(clRed);
        edit->SetReadOnly(readOnly);
        edit->SetText("HHHH");
        form->Show();
        ProcessMessages();
        // x = 140 lies near the right edge of a 150-wide edit, away from the short text, so only
        // the background colour shows there.
        EXPECT_EQ(ShownPixel(edit->Handle(), 140, 10), RGB(255, 255, 0)) << readOnly;
        int red = 0;
        // Counts pure red pixels in the left 60×21 area where "HHHH" is drawn. A single one proves
        // the font colour reached the text, in both the editable and the read-only edit.
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 21; ++y) red += ShownPixel(edit->Handle(), x, y) == RGB(255, 0, 0);
        EXPECT_GT(red, 0) << readOnly;
        delete edit;
    }
}

TEST_F(StdCtrlsTest, EditMaxLengthNeverCutsAChineseCharacter) {
    TEdit* edit = TEdit::Create(form);
    edit->SetParent(form);
    edit->SetMaxLength(5);
    edit->SetFocus();
    ProcessMessages();
    SimulateTyping("a");
    // "a" takes 1 byte and 中文字 takes 6, 7 bytes against a limit of 5. "a中文" is exactly 5 bytes, so
    // the cut falls between characters.
    SimulateCommit("中文字");
    ProcessMessages();
    EXPECT_EQ(edit->Text(), AnsiString("a中文"));
    edit->SetText("xyz");
    edit->SelectAll();
    // Replacing all the text with 一二三 would need 6 bytes. A cut at byte 5 would split 三, so only
    // 一二 (4 bytes) is kept.
    edit->SetSelText("一二三");
    EXPECT_EQ(edit->Text(), AnsiString("一二"));
}

TEST_F(StdCtrlsTest, ComboChosenByMouseAndKeyboardAfterOnDropDownRefills) {
    TComboBox* combo = TComboBox::Create(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 150, 21);
    std::vector<AnsiString> log;
    combo->SetOnDropDown([&](TObject*) {
        log.push_back("dropdown");
        // The list is refilled each time it drops, so its three items exist only once the
        // drop-down has started.
        combo->Items()->Clear();
        for (const char* text : {"维修", "换屏", "电池"}) combo->Items()->Add(text);
    });
    combo->SetOnChange([&](TObject*) { log.push_back("change:" + combo->Text()); });
    combo->SetOnSelect([&](TObject*) { log.push_back("select"); });
    combo->SetOnCloseUp([&](TObject*) { log.push_back("closeup"); });
    EXPECT_EQ(combo->ItemIndex(), -1);

    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    // Two pixels inside the drop-down arrow's rectangle, as reported by the window's own combo box
    // info.
    SimulateClick(combo->Handle(), {info.rcButton.left + 2, info.rcButton.top + 2});
    ProcessMessages();
    ASSERT_TRUE(combo->DroppedDown());
    RECT item;
    // Asks the dropped list window for row 2's rectangle, so the click targets the row the list
    // itself laid out.
    SendMessage(info.hwndList, LB_GETITEMRECT, 2, LPARAM(&item));
    // The move comes before the click, as it would with a real mouse over the dropped list.
    SimulateMouseMove(info.hwndList, {5, item.top + 2});
    SimulateClick(info.hwndList, {5, item.top + 2});
    ProcessMessages();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), AnsiString("电池"));
    // The list closes before the choice is reported: closeup comes first, then change with the new
    // text, then select.
    EXPECT_EQ(log, (std::vector<AnsiString>{"dropdown", "closeup", "change:电池", "select"}));

    log.clear();
    // From item 2, Up moves to item 1, which is reported as a change to 换屏 followed by a select.
    Key(VK_UP);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(log, (std::vector<AnsiString>{"change:换屏", "select"}));
    log.clear();
    SimulateTyping("x");
    ProcessMessages();
    // Typed text that matches no item brings exactly one event.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(combo->Text(), AnsiString("x"));
}

namespace {
// Kept at namespace scope because the dispatch callback is a plain function and cannot capture.
// The test resets it before each use.
int leavesSeen = 0;
// Dispatches as usual, but stops handing out leave messages once far more
// came than a drop-down can cause, so that a leave answered by another
// leave ends instead of running forever.
void DeliverCountingLeaves(MSG& msg) {
    // After 100 leaves, further WM_MOUSELEAVE messages are dropped rather than dispatched, so a
    // leave that keeps posting another leave runs out and the queue can empty.
    if (msg.message == WM_MOUSELEAVE && ++leavesSeen > 100) return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}
}  // namespace

// The list of a combo dropped by a press takes the mouse; the release that
// follows tells the combo once that the mouse left it, and the queue runs
// dry, so the list gets painted and timers fire.
TEST_F(StdCtrlsTest, AComboDroppedByAPressLetsTheQueueRunDryAfterTheRelease) {
    TComboBox* combo = TComboBox::Create(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 150, 21);
    for (const char* text : {"维修", "换屏"}) combo->Items()->Add(text);
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    const POINT arrow{info.rcButton.left + 2, info.rcButton.top + 2};
    // The mouse first moves over the arrow, so the combo sees the mouse over it before the press.
    SimulateMouseMove(combo->Handle(), arrow);
    ProcessMessages();
    SimulateMouseButton(combo->Handle(), arrow, VK_LBUTTON, true);
    ProcessMessages();
    ASSERT_TRUE(combo->DroppedDown());
    // The release is only queued here. It runs inside the counting dispatch below, so every leave
    // it causes is counted.
    SimulateMouseButton(combo->Handle(), arrow, VK_LBUTTON, false);
    leavesSeen = 0;
    DispatchQueuedMessages(&DeliverCountingLeaves);
    // At most two leaves: the release reports the departure once, not in a loop of leave answering
    // leave.
    EXPECT_LE(leavesSeen, 2);
    // The release that follows the press leaves the list open, as the press dropped it.
    EXPECT_TRUE(combo->DroppedDown());
}

TEST_F(StdCtrlsTest, KeysTypedIntoAComboReachItsKeyEventsAndEmptyingTheListKeepsTheText) {
    TComboBox* combo = TComboBox::Create(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 150, 21);
    TEdit* next = TEdit::Create(form);
    next->SetParent(form);
    next->SetBounds(10, 40, 150, 21);
    std::vector<AnsiString> log;
    combo->SetOnKeyDown([&](TObject*, Word& key, TShiftState) {
        log.push_back("down:" + std::to_string(key));
        // Enter is handled in OnKeyDown by moving the focus on to the next edit.
        if (key == VK_RETURN) next->SetFocus();
    });
    combo->SetOnKeyPress([&](TObject*, char& key) {
        if (key == 'x') key = 0;
    });
    combo->SetOnKeyUp([&](TObject*, Word& key, TShiftState) { log.push_back("up:" + std::to_string(key)); });
    combo->SetOnDropDown([&](TObject*) {
        combo->Items()->Clear();
        combo->Items()->Add("维修");
    });
    combo->SetFocus();
    ProcessMessages();
    EXPECT_TRUE(combo->Focused()) << "the focus is in the box's edit";
    SimulateTyping("axb");
    ProcessMessages();
    EXPECT_EQ(combo->Text(), AnsiString("ab")) << "OnKeyPress discards a key";
    // The first key event is the key-down of 'a', logged by its virtual-key code 'A', which is
    // "down:65". The last is the key-up of 'b', "up:66".
    EXPECT_EQ(log.front(), "down:" + std::to_string('A'));
    EXPECT_EQ(log.back(), "up:" + std::to_string('B'));

    // Selects the 'b' of "ab", so the check after the drop sees whether the selection survived the
    // refill.
    combo->SetSelStart(1);
    combo->SetSelLength(1);
    Key(VK_F4);
    EXPECT_TRUE(combo->DroppedDown());
    // OnDropDown replaced the items with a single one, which does not match the text typed.
    EXPECT_EQ(combo->Items()->Count(), 1);
    EXPECT_EQ(combo->Text(), AnsiString("ab")) << "refilling the list keeps the typed text";
    EXPECT_EQ(std::make_pair(combo->SelStart(), combo->SelLength()), std::make_pair(1, 1))
        << "and the selection in it";
    Key(VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());

    Key(VK_RETURN);
    EXPECT_TRUE(next->Focused()) << "the handler of Enter moved the focus";
    EXPECT_FALSE(combo->Focused());

    // Clear empties both the items and the text; the window's own text length is checked as well.
    combo->Clear();
    EXPECT_EQ(combo->Items()->Count(), 0);
    EXPECT_EQ(combo->Text(), AnsiString("")) << "Clear empties the list and the text";
    EXPECT_EQ(GetWindowTextLength(combo->Handle()), 0);
}

// Alt+Down, Alt+Up and F4 each open a combo box's list and, pressed
// again, close it, in a box with a field and in a pick-only one; the form
// has a menu bar, so Alt could as well have gone to the menus.
TEST_F(StdCtrlsTest, AltDownAltUpAndF4OpenAndCloseAComboBoxsList) {
    // The menu item has a mnemonic, so the menu bar could take Alt and its keys away from the
    // combo box.
    TMainMenu* menu = TMainMenu::Create(form);
    TMenuItem* file = TMenuItem::Create(menu);
    file->SetCaption("系统(&S)");
    menu->Items()->Add(file);
    form->SetMenu(menu);
    const struct {
        const char* name;
        int key;
        bool alt;
    } keys[] = {{"Alt+Down", VK_DOWN, true}, {"Alt+Up", VK_UP, true}, {"F4", VK_F4, false}};
    // Two styles times three keys make six cases. Each case uses a fresh combo box with item 1
    // chosen and the focus in it.
    for (const TComboBoxStyle style : {csDropDown, csDropDownList})
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(key.name) + (style == csDropDown ? " with a field" : " pick-only"));
            TComboBox* combo = TComboBox::Create(form);
            combo->SetParent(form);
            combo->SetStyle(style);
            combo->SetBounds(10, 10, 150, 21);
            for (const char* item : {"维修", "换屏", "电池"}) combo->Items()->Add(item);
            combo->SetItemIndex(1);
            combo->SetFocus();
            ProcessMessages();
            // For the Alt cases, Alt is held down around the key and released after it, as a user
            // presses the chord.
            const auto press = [&] {
                if (key.alt) SimulateKey(VK_MENU, true);
                Key(key.key);
                if (key.alt) SimulateKey(VK_MENU, false);
                ProcessMessages();
            };
            press();
            EXPECT_TRUE(combo->DroppedDown()) << "the list did not open";
            press();
            EXPECT_FALSE(combo->DroppedDown()) << "the list did not close";
            // Opening and closing without walking the list leaves item 1 chosen.
            EXPECT_EQ(combo->ItemIndex(), 1) << "the item changed";
            EXPECT_TRUE(combo->Focused());
            delete combo;
            // Lets messages queued for the deleted box run before the next case makes its own.
            ProcessMessages();
        }
}

// A list dropped over typed text opens on the item the text begins, so the
// arrows walk on from it; Escape closes it and gives back what was typed,
// while Enter takes the item walked to, and closing without a walk keeps
// the text.
TEST_F(StdCtrlsTest, AComboListOpensOnTheTypedItemAndEscapeGivesBackTheText) {
    // The refilled list is OPPO, 华为, vivo. Typed 华为 or 华 opens on 华为, so Down reaches vivo. Escape
    // gives back the typed text, and Down then Up then Escape also gives back 华. Two F4s keep 华.
    // xy matches nothing, so Down takes the first row, OPPO.
    const struct {
        const char* typed;
        std::vector<int> keys;
        const char* field;
    } cases[] = {
        {"华为", {VK_F4, VK_DOWN, VK_ESCAPE}, "华为"},
        {"华为", {VK_F4, VK_DOWN, VK_RETURN}, "vivo"},
        {"华", {VK_F4, VK_DOWN, VK_RETURN}, "vivo"},
        {"华", {VK_F4, VK_DOWN, VK_UP, VK_ESCAPE}, "华"},
        {"华", {VK_F4, VK_F4}, "华"},
        {"xy", {VK_F4, VK_DOWN, VK_RETURN}, "OPPO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" and ") + std::to_string(c.keys.size()) + " keys ending in " +
                     std::to_string(c.keys.back()));
        TComboBox* combo = TComboBox::Create(form);
        combo->SetParent(form);
        combo->SetBounds(10, 10, 150, 21);
        // Refilled as it drops, as the counter's lists are.
        combo->SetOnDropDown([combo](TObject*) {
            combo->Items()->Clear();
            for (const char* item : {"OPPO", "华为", "vivo"}) combo->Items()->Add(item);
        });
        combo->SetFocus();
        // The text is typed while the list is still empty; its items appear only when OnDropDown
        // runs.
        SimulateTyping(c.typed);
        ProcessMessages();
        for (const int key : c.keys) Key(key);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->Text(), AnsiString(c.field));
        delete combo;
        ProcessMessages();
    }
}

TEST_F(StdCtrlsTest, CheckBoxCyclesItsStatesOnClicks) {
    TCheckBox* box = TCheckBox::Create(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 120, 17);
    box->SetCaption("保修");
    int clicks = 0;
    box->SetOnClick([&](TObject*) { ++clicks; });
    Click(box);
    // The first click, before AllowGrayed, checks the box, and the window's own check state
    // agrees.
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(SendMessage(box->Handle(), BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    box->SetAllowGrayed(true);
    Click(box);
    Click(box);
    // Two clicks from checked end in cbGrayed, so with AllowGrayed the cycle runs checked,
    // unchecked, grayed.
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_EQ(clicks, 3);
}

TEST_F(StdCtrlsTest, RadioGroupItemIndexFollowsClicks) {
    TRadioGroup* group = TRadioGroup::Create(form);
    group->SetParent(form);
    group->SetBounds(10, 10, 200, 120);
    group->SetCaption("付款方式");
    for (const char* text : {"现金", "刷卡", "转账"}) group->Items()->Add(text);
    group->SetItemIndex(0);
    int clicks = 0;
    group->SetOnClick([&](TObject*) { ++clicks; });
    // The group makes one radio button per item, in order, so Controls(2) is the third choice, 转账.
    auto* third = dynamic_cast<TRadioButton*>(group->Controls(2));
    ASSERT_NE(third, nullptr);
    Click(third);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(dynamic_cast<TRadioButton*>(group->Controls(0))->Checked());
    // A choice made by code moves the check but is no click: OnClick stays at one.
    group->SetItemIndex(1);
    EXPECT_TRUE(dynamic_cast<TRadioButton*>(group->Controls(1))->Checked());
    EXPECT_FALSE(third->Checked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(StdCtrlsTest, RadioGroupButtonsStandInsideTheFrameBelowTheCaption) {
    TRadioGroup* group = TRadioGroup::Create(form);
    group->SetParent(form);
    // A height of -13 gives a 13-pixel caption font. Every button must start at or below y = 13,
    // under the caption, and inside a 2-pixel frame at each side.
    group->Font()->SetHeight(-13);
    group->SetBounds(10, 10, 250, 40);
    group->SetCaption("是否换机？");
    group->SetColumns(2);
    for (const char* text : {"未换机", "已经换机"}) group->Items()->Add(text);
    for (int i = 0; i < 2; ++i) {
        TControl* button = group->Controls(i);
        EXPECT_GE(button->Top(), 13) << i;
        EXPECT_GE(button->Left(), 2) << i;
        EXPECT_LE(button->Left() + button->Width(), group->Width() - 2) << i;
    }
    // With two columns the second button starts right of the first one's right edge, so the two
    // never overlap.
    EXPECT_GT(group->Controls(1)->Left(), group->Controls(0)->Left() + group->Controls(0)->Width() - 1);
    // Without a caption a low group keeps its buttons inside the frame.
    group->SetCaption("");
    // With no caption the frame's top is lower. In a group only 30 high, the buttons must still
    // start at y = 6 or below and end 2 pixels above the bottom.
    group->SetHeight(30);
    for (int i = 0; i < 2; ++i) {
        TControl* button = group->Controls(i);
        EXPECT_GE(button->Top(), 6) << i;
        EXPECT_LE(button->Top() + button->Height(), group->Height() - 2) << i;
    }
}

TEST_F(StdCtrlsTest, PageControlSwitchesPagesWithOnChangingAndOnChange) {
    TPageControl* pages = TPageControl::Create(form);
    pages->SetParent(form);
    pages->SetBounds(10, 10, 280, 160);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"客户", "维修", "结算"}) {
        TTabSheet* sheet = TTabSheet::Create(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    ProcessMessages();
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[1]->Visible());
    std::vector<AnsiString> log;
    bool allow = true;
    // OnChanging can veto the switch through allowChange, and the test decides through the allow
    // flag.
    pages->SetOnChanging([&](TObject*, bool& allowChange) {
        log.push_back("changing");
        allowChange = allow;
    });
    pages->SetOnChange([&](TObject*) { log.push_back("change"); });

    RECT tab;
    // Reads tab 2's rectangle from the tab control, so the click hits the third tab wherever it
    // was laid out.
    SendMessage(pages->Handle(), TCM_GETITEMRECT, 2, LPARAM(&tab));
    SimulateClick(pages->Handle(), {tab.left + 4, tab.top + 4});
    ProcessMessages();
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    EXPECT_EQ(log, (std::vector<AnsiString>{"changing", "change"}));
    // The sheet fills the area below the tabs.
    EXPECT_GT(sheets[2]->Top(), tab.bottom - 1);

    allow = false;
    // With the veto in place, Left is refused and page 2 stays active.
    Key(VK_LEFT);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    sheets[1]->SetTabVisible(false);
    allow = true;
    // Tab 1 is hidden, so Left from page 2 skips it and lands on page 0.
    Key(VK_LEFT);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    // A page whose tab is hidden can still be made active by code, and its sheet is shown.
    pages->SetActivePageIndex(1);
    EXPECT_TRUE(sheets[1]->Visible());
}

TEST_F(StdCtrlsTest, MultiLinePageControlKeepsItsPagesBelowAllRowsOfTabs) {
    TPageControl* pages = TPageControl::Create(form);
    pages->SetParent(form);
    pages->SetBounds(10, 10, 160, 160);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"客户资料", "维修记录", "备件库存", "结算单据"}) {
        TTabSheet* sheet = TTabSheet::Create(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    pages->SetActivePageIndex(3);
    // Where the active sheet starts while all the tabs sit in one row.
    const int singleRowTop = sheets[3]->Top();
    pages->SetMultiLine(true);
    ProcessMessages();
    const LRESULT rows = SendMessage(pages->Handle(), TCM_GETROWCOUNT, 0, 0);
    EXPECT_GT(rows, 1);
    EXPECT_EQ(pages->ActivePage(), sheets[3]);
    EXPECT_TRUE(sheets[3]->Visible());
    RECT tab;
    for (int i = 0; i < 4; ++i) {
        SendMessage(pages->Handle(), TCM_GETITEMRECT, WPARAM(i), LPARAM(&tab));
        EXPECT_GE(sheets[3]->Top(), tab.bottom) << i;
    }
    // tab holds the last tab read, 3, as the height of a row. Each extra row pushes the sheet down
    // by one row: with two rows of 20-pixel tabs it lies 20 pixels lower.
    EXPECT_EQ(sheets[3]->Top() - singleRowTop, (rows - 1) * (tab.bottom - tab.top));
}

// Whatever draws over a control (a skin, an owner-draw handler) uses the
// control's font: its window must measure with the same one.
TEST_F(StdCtrlsTest, AControlsWindowKeepsTheControlsFontFromCreationAndAfterChanges) {
    TPageControl* pages = TPageControl::Create(form);
    pages->SetParent(form);
    pages->SetBounds(10, 10, 280, 160);
    TTabSheet* sheet = TTabSheet::Create(form);
    sheet->SetCaption("操作人员管理");
    sheet->SetPageControl(pages);
    pages->Font()->SetName("宋体");
    pages->Font()->SetHeight(-12);
    // WM_GETFONT answers the control's own font handle, so the window measures with the font that
    // painting uses.
    EXPECT_EQ(HFONT(SendMessage(pages->Handle(), WM_GETFONT, 0, 0)), pages->Font()->Handle());
    RECT small;
    SendMessage(pages->Handle(), TCM_GETITEMRECT, 0, LPARAM(&small));

    pages->Font()->SetHeight(-24);
    EXPECT_EQ(HFONT(SendMessage(pages->Handle(), WM_GETFONT, 0, 0)), pages->Font()->Handle());
    RECT large;
    SendMessage(pages->Handle(), TCM_GETITEMRECT, 0, LPARAM(&large));
    // Doubling the font height must widen the first tab by more than 30 pixels, which shows the
    // window took the new font and measured again.
    EXPECT_GT(large.right - large.left, small.right - small.left + 30);

    // A window made after its font was set takes it at once.
    TEdit* edit = TEdit::Create(form);
    // The font is set before SetParent, while there is no window, and the window made later has it
    // at once.
    edit->Font()->SetHeight(-20);
    edit->SetParent(form);
    EXPECT_EQ(HFONT(SendMessage(edit->Handle(), WM_GETFONT, 0, 0)), edit->Font()->Handle());
}

TEST_F(StdCtrlsTest, PageControlTabsStandOnEachSideWithTheSheetBesideThem) {
    TPageControl* pages = TPageControl::Create(form);
    pages->SetParent(form);
    pages->SetBounds(10, 10, 280, 160);
    TTabSheet* sheet = TTabSheet::Create(form);
    sheet->SetCaption("客户");
    sheet->SetPageControl(pages);
    struct Case {
        TTabPosition position;
        // Which side of the sheet the tab is on.
        bool (*beside)(const RECT& tab, const TRect& sheet);
    };
    const Case cases[] = {
        {tpTop, [](const RECT& t, const TRect& s) { return t.bottom <= s.top; }},
        {tpBottom, [](const RECT& t, const TRect& s) { return t.top >= s.bottom; }},
        {tpLeft, [](const RECT& t, const TRect& s) { return t.right <= s.left && t.bottom - t.top > t.right - t.left; }},
        {tpRight, [](const RECT& t, const TRect& s) { return t.left >= s.right && t.bottom - t.top > t.right - t.left; }},
    };
    for (const Case& c : cases) {
        pages->SetTabPosition(c.position);
        ProcessMessages();
        RECT tab;
        SendMessage(pages->Handle(), TCM_GETITEMRECT, 0, LPARAM(&tab));
        const TRect placed = sheet->BoundsRect();
        EXPECT_TRUE(c.beside(tab, placed)) << int(c.position);
        TCHITTESTINFO hit;
        // A hit test at the centre of tab 0 must find tab 0 in every position, so clicks reach the
        // tabs where they are drawn.
        hit.pt = {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
        EXPECT_EQ(SendMessage(pages->Handle(), TCM_HITTEST, 0, LPARAM(&hit)), 0) << int(c.position);
    }
    // Buttons leave the area unframed: the sheet reaches the control's sides.
    pages->SetTabPosition(tpTop);
    pages->SetStyle(tsButtons);
    ProcessMessages();
    // In button style the sheet starts at x = 0 and is as wide as the client area.
    EXPECT_EQ(sheet->Left(), 0);
    EXPECT_EQ(sheet->Width(), pages->ClientWidth());
}

TEST_F(StdCtrlsTest, TabsThatDoNotFitOneRowAreScrolledByAnUpDown) {
    TPageControl* pages = TPageControl::Create(form);
    pages->SetParent(form);
    pages->SetBounds(10, 10, 160, 100);
    for (const char* caption : {"客户资料", "维修记录", "备件库存", "结算单据"}) {
        TTabSheet* sheet = TTabSheet::Create(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
    }
    ProcessMessages();
    HWND scroller = GetWindow(pages->Handle(), GW_CHILD);
    while (scroller && ClassNameOf(scroller) != "msctls_updown32") scroller = GetWindow(scroller, GW_HWNDNEXT);
    ASSERT_TRUE(scroller);
    EXPECT_TRUE(IsWindowVisible(scroller));
    RECT before;
    SendMessage(pages->Handle(), TCM_GETITEMRECT, 1, LPARAM(&before));
    RECT arrows;
    GetClientRect(scroller, &arrows);
    // Clicks 3 pixels inside the right edge of the up-down, on its right half, to scroll one tab
    // onwards.
    SimulateClick(scroller, {arrows.right - 3, arrows.bottom / 2});
    ProcessMessages();
    RECT first, second;
    SendMessage(pages->Handle(), TCM_GETITEMRECT, 0, LPARAM(&first));
    SendMessage(pages->Handle(), TCM_GETITEMRECT, 1, LPARAM(&second));
    // The tab scrolled out reports a rectangle of zero width, and tab 1 moves left.
    EXPECT_EQ(first.right, first.left) << "the first tab is scrolled out";
    EXPECT_LT(second.left, before.left);
    // At 300 pixels all four tabs fit, so the up-down is hidden.
    pages->SetBounds(10, 10, 300, 100);
    ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(scroller)) << "all tabs fit again";
}

TEST_F(StdCtrlsTest, ScrollBarMovesByArrowsAndPagesWithOnScrollAndOnChange) {
    TScrollBar* bar = TScrollBar::Create(form);
    bar->SetParent(form);
    bar->SetBounds(10, 10, 200, 17);
    // One page is 10 positions; an arrow moves 1.
    bar->SetLargeChange(10);
    int changes = 0;
    std::vector<TScrollCode> codes;
    bar->SetOnChange([&](TObject*) { ++changes; });
    bar->SetOnScroll([&](TObject*, TScrollCode code, int& position) {
        codes.push_back(code);
        // The handler caps the position at 20, so it can take back part of a move.
        if (position > 20) position = 20;
    });
    // At x = 195 of a 200-wide bar the click hits the right arrow: one line down, from 0 to 1.
    SimulateClick(bar->Handle(), {195, 8});
    ProcessMessages();
    EXPECT_EQ(bar->Position(), 1);
    // At x = 150 the click hits the track right of the thumb: one page down, from 1 to 11.
    SimulateClick(bar->Handle(), {150, 8});
    ProcessMessages();
    EXPECT_EQ(bar->Position(), 11);
    // Another page would give 21, but OnScroll caps it at 20.
    SimulateClick(bar->Handle(), {150, 8});
    ProcessMessages();
    EXPECT_EQ(bar->Position(), 20);
    EXPECT_EQ(changes, 3);
    // Each click reports its own code and then scEndScroll, and each of the three moves fires
    // OnChange once.
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scLineDown, scEndScroll, scPageDown, scEndScroll, scPageDown,
                                               scEndScroll}));
    // These three values are refused with EInvalidOperation.
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
}

// A control painting the scroll bar into a DC of its choosing (its own
// BeginPaint, a print, a bitmap) gets the arrows, thumb and track there.
TEST_F(StdCtrlsTest, AScrollBarControlPaintsIntoTheDCItIsGiven) {
    TScrollBar* bar = TScrollBar::Create(form);
    bar->SetKind(sbVertical);
    bar->SetParent(form);
    bar->SetBounds(10, 10, 17, 200);
    bar->SetParams(0, 0, 100);
    form->Show();
    ProcessMessages();
    const HDC dc = CreateCompatibleDC(0);
    // A 32-bit bitmap the size of the bar, selected into a memory DC, so every pixel the bar
    // paints can be read back.
    const HBITMAP bitmap = CreateBitmap(17, 200, 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 17, 200};
    const HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    // Magenta marks every pixel the bar has not painted.
    FillRect(dc, &all, magenta);
    // The DC travels in wParam of WM_PAINT, so the bar must paint into that DC and not into its
    // own window.
    bar->Perform(WM_PAINT, WPARAM(dc), 0);
    std::set<COLORREF> colours;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 17; ++x) colours.insert(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(magenta);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // No magenta left means every pixel was painted. At least three colours rules out a single
    // plain fill.
    EXPECT_FALSE(colours.count(RGB(255, 0, 255)));
    EXPECT_GE(colours.size(), 3u);
}

// An auto-sized calendar takes its window's smallest size, whatever it is given.
TEST_F(StdCtrlsTest, AnAutoSizedMonthCalendarKeepsItsWindowsSmallestSize) {
    TMonthCalendar* calendar = TMonthCalendar::Create(form);
    calendar->SetParent(form);
    calendar->SetBounds(0, 0, 50, 40);
    RECT minimum{0, 0, 0, 0};
    // The calendar window's smallest size, read before AutoSize is set.
    SendMessage(calendar->Handle(), MCM_GETMINREQRECT, 0, LPARAM(&minimum));
    // Without AutoSize the width given, 50, is kept even though it is below the minimum.
    EXPECT_EQ(calendar->Width(), 50);
    calendar->SetAutoSize(true);
    EXPECT_EQ(calendar->Width(), minimum.right - minimum.left);
    EXPECT_EQ(calendar->Height(), minimum.bottom - minimum.top);
    // While auto-sized, the position passed in is taken but the size falls back to the minimum.
    calendar->SetBounds(5, 6, 400, 300);
    EXPECT_EQ(calendar->Left(), 5);
    EXPECT_EQ(calendar->Width(), minimum.right - minimum.left);
}

TEST_F(StdCtrlsTest, DateTimePickerTakesADatePickedFromItsDropDownCalendar) {
    TDateTimePicker* picker = TDateTimePicker::Create(form);
    picker->SetParent(form);
    picker->SetBounds(10, 10, 150, 21);
    picker->SetDateTime(EncodeDate(2026, 12, 10) + EncodeTime(9, 30, 0, 0));
    std::vector<AnsiString> log;
    picker->SetOnDropDown([&](TObject*) { log.push_back("dropdown"); });
    picker->SetOnChange([&](TObject*) { log.push_back("change"); });
    picker->SetOnCloseUp([&](TObject*) { log.push_back("closeup"); });
    // Eight pixels from the right edge, on the drop-down button.
    SimulateClick(picker->Handle(), {picker->Width() - 8, 10});
    ProcessMessages();
    ASSERT_TRUE(picker->DroppedDown());
    // The dropped calendar window, asked of the picker while it is down.
    const HWND calendar = HWND(SendMessage(picker->Handle(), DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, 0u);
    // The point of the cell for day 24 in the month shown, December 2026.
    const POINT cell = CalendarCellOf(calendar, 24);
    SimulateClick(calendar, cell);
    ProcessMessages();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->Date(), EncodeDate(2026, 12, 24));
    // Only the date changes: the 9:30 time part stays, compared with a tolerance since the value
    // is a floating-point day count.
    EXPECT_NEAR(picker->Time(), EncodeTime(9, 30, 0, 0), 1e-6);
    EXPECT_EQ(log, (std::vector<AnsiString>{"dropdown", "change", "closeup"}));
}

// The calendar down, the user moves on: a click into another field closes
// it and lands there, so what is typed next goes into that field and not
// into the date; Tab closes it and moves on; typing closes it too.
TEST_F(StdCtrlsTest, ADroppedCalendarLeftByAClickTabOrTypingLetsTheInputGoWhereTheUserPutIt) {
    TDateTimePicker* picker = TDateTimePicker::Create(form);
    picker->SetParent(form);
    // The picker lies below the edit, so the dropped calendar does not cover the edit's click
    // point.
    picker->SetBounds(10, 40, 150, 21);  // the calendar drops over nothing
    picker->SetDate(EncodeDate(2026, 12, 10));
    TEdit* remark = TEdit::Create(form);
    remark->SetParent(form);
    remark->SetBounds(10, 10, 150, 21);
    ProcessMessages();
    const auto drop = [&] {
        SimulateClick(picker->Handle(), {picker->Width() - 8, 10});
        ProcessMessages();
        // The helper asserts that each drop opened the calendar and left the focus in the picker,
        // so each case starts the same way.
        ASSERT_TRUE(picker->DroppedDown());
        ASSERT_TRUE(picker->Focused());
    };
    drop();
    SimulateClick(remark->Handle(), {remark->Width() - 6, 10});
    ProcessMessages();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_TRUE(remark->Focused()) << "the click did not land";
    // No window may keep the mouse captured after the click; a kept capture would mean the release
    // went astray.
    EXPECT_EQ(GetCapture(), 0u) << "the click's release was lost";
    SimulateTyping("2025年款");
    ProcessMessages();
    EXPECT_EQ(remark->Text(), "2025年款");

    drop();
    // Tab moves on while closing the calendar, and the edit is entered with its text selected.
    Key(VK_TAB, "\t");
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_TRUE(remark->Focused()) << "Tab did not move on";
    SimulateTyping("7");  // Tab entered it with its text selected
    ProcessMessages();
    EXPECT_EQ(remark->Text(), "7");

    drop();
    SimulateTyping("x");
    ProcessMessages();
    EXPECT_FALSE(picker->DroppedDown());
    // The keystroke that closes the calendar does not reach the date, which stays December 10.
    EXPECT_EQ(picker->Date(), EncodeDate(2026, 12, 10));
}

// The picker's sunken edge is its frame's, as with an edit, so that a
// painter of the frame finds it; its button fills the client area's right.
TEST_F(StdCtrlsTest, DateTimePickerHasItsSunkenEdgeOutsideItsClientArea) {
    TDateTimePicker* picker = TDateTimePicker::Create(form);
    picker->SetParent(form);
    picker->SetBounds(10, 10, 150, 21);
    EXPECT_TRUE(GetWindowLong(picker->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    RECT client;
    GetClientRect(picker->Handle(), &client);
    // A 150×21 picker has a client area of 146×17: the 2-pixel sunken edge on every side lies
    // outside it.
    EXPECT_EQ(client.right, 146);
    EXPECT_EQ(client.bottom, 17);
    // The bottom-right pixel of the client area is still on the drop-down button.
    SimulateClick(picker->Handle(), {client.right - 1, client.bottom - 1});
    ProcessMessages();
    EXPECT_TRUE(picker->DroppedDown()) << "the button reaches the client area's corner";
}

// The text follows Format; F4 opens the calendar of the combo mode, and the
// up-down mode has none to open (its arrows step the part at the caret).
TEST_F(StdCtrlsTest, DateTimePickerFollowsItsFormatAndDateMode) {
    for (const TDTDateMode mode : {dmComboBox, dmUpDown}) {
        TDateTimePicker* picker = TDateTimePicker::Create(form);
        picker->SetParent(form);
        picker->SetBounds(10, 10, 150, 21);
        picker->SetDateTime(EncodeDate(2026, 12, 10));
        picker->SetFormat("dd.MM.yyyy");
        // The date mode is set after the format, and the checks below demand that both value and
        // format survive it.
        picker->SetDateMode(mode);
        EXPECT_EQ(picker->Date(), EncodeDate(2026, 12, 10)) << "the value survives a new window";
        EXPECT_EQ(WindowTextOf(picker->Handle()), "10.12.2026") << "and so does the format";
        picker->SetFocus();
        ProcessMessages();
        Key(VK_F4);
        EXPECT_EQ(picker->DroppedDown(), mode == dmComboBox);
        // An empty format falls back to DateToStr's form of the date.
        picker->SetFormat("");
        EXPECT_EQ(WindowTextOf(picker->Handle()), DateToStr(EncodeDate(2026, 12, 10)));
        delete picker;
        ProcessMessages();
    }
}

// The check box of ShowCheckbox is drawn before the value and ticked by a
// click or Space; unchecked, the picker holds no value, and a new value
// leaves the box as it is.
TEST_F(StdCtrlsTest, DateTimePickerCheckBoxIsDrawnAndTickedByTheUser) {
    TDateTimePicker* picker = TDateTimePicker::Create(form);
    picker->SetParent(form);
    picker->SetBounds(10, 10, 150, 21);
    picker->SetDateTime(EncodeDate(2026, 12, 10));
    picker->SetShowCheckbox(true);
    form->Show();
    ProcessMessages();
    // Where the check box is drawn, left of the value.
    const TRect box(4, 4, 17, 17);
    // The tick is looked for in the window-text colour.
    const COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_TRUE(ColoursIn(picker->Handle(), box).count(mark)) << "checked at first";
    int changes = 0;
    picker->SetOnChange([&](TObject*) { ++changes; });
    SimulateClick(picker->Handle(), {10, 10});
    ProcessMessages();
    EXPECT_FALSE(picker->Checked());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(ColoursIn(picker->Handle(), box).count(mark));
    SYSTEMTIME value;
    // While unchecked, DTM_GETSYSTEMTIME reports GDT_NONE: the picker holds no value.
    EXPECT_EQ(SendMessage(picker->Handle(), DTM_GETSYSTEMTIME, 0, LPARAM(&value)), LRESULT(GDT_NONE));
    picker->SetDate(EncodeDate(2026, 12, 11));
    // Setting a date while unchecked keeps the box unchecked.
    EXPECT_EQ(SendMessage(picker->Handle(), DTM_GETSYSTEMTIME, 0, LPARAM(&value)), LRESULT(GDT_NONE));
    // Space ticks the box, and the date shown is then the one set while unchecked, December 11.
    Key(' ', " ");
    EXPECT_TRUE(picker->Checked());
    EXPECT_EQ(picker->Date(), EncodeDate(2026, 12, 11));
    picker->SetChecked(false);
    // The unchecked state is kept over a new window.
    picker->RecreateWnd();
    EXPECT_FALSE(picker->Checked());
    EXPECT_EQ(SendMessage(picker->Handle(), DTM_GETSYSTEMTIME, 0, LPARAM(&value)), LRESULT(GDT_NONE))
        << "kept for a new window";
}

TEST_F(StdCtrlsTest, ListBoxSelectsByMouseAndKeepsItsItemsSorted) {
    TListBox* list = TListBox::Create(form);
    list->SetSorted(true);
    for (const char* text : {"电池", "Apple", "banana"}) list->Items()->Add(text);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 100);
    // Items added before the window exists are sorted, with Apple first.
    EXPECT_EQ(list->Items()->Strings(0), AnsiString("Apple"));
    int clicks = 0;
    list->SetOnClick([&](TObject*) { ++clicks; });
    const TRect second = list->ItemRect(1);
    SimulateClick(list->Handle(), {5, second.top + 2});
    ProcessMessages();
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // The same point, given to ItemAtPos, finds the row that the click chose.
    EXPECT_EQ(list->ItemAtPos({5, second.top + 2}, true), 1);
    list->Items()->Delete(0);
    // Deleting through Items removes the row from the window as well.
    EXPECT_EQ(SendMessage(list->Handle(), LB_GETCOUNT, 0, 0), 2);
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetSelected(1, true);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_EQ(list->Items()->Count(), 2);
}

// The rows of a list's window are its Items: a row added, inserted,
// deleted or all rows reset by a message performed on the control or sent
// to its window (as a script's Perform does) changes Items alike, so the
// item the clerk clicks is the one Items[ItemIndex] reads. A sorted list
// puts an added row after the rows that sort before it or alike. Checked
// against a plain list of the rows each message leaves, and the window's
// own rows.
TEST_F(StdCtrlsTest, ListMessagesFromElsewhereChangeItemsAsTheyChangeTheRows) {
    struct Step {
        UINT list, combo;
        WPARAM wParam;
        // Each step names the list-box message and the combo-box message that do the same thing,
        // so one table serves both kinds.
        const char* text;  // nullptr: no text
        bool viaWindow;    // sent to the handle, else performed
    };
    const Step steps[] = {
        {LB_ADDSTRING, CB_ADDSTRING, 0, "1001", false},        {LB_ADDSTRING, CB_ADDSTRING, 0, "1002", true},
        {LB_INSERTSTRING, CB_INSERTSTRING, 0, "1000", false},  {LB_ADDSTRING, CB_ADDSTRING, 0, "1003", false},
        {LB_ADDSTRING, CB_ADDSTRING, 0, "0999", true},
        {LB_DELETESTRING, CB_DELETESTRING, 1, nullptr, false}, {LB_DELETESTRING, CB_DELETESTRING, 9, nullptr, true},
        {LB_INSERTSTRING, CB_INSERTSTRING, 9, "9999", false},  {LB_RESETCONTENT, CB_RESETCONTENT, 0, nullptr, true},
        {LB_ADDSTRING, CB_ADDSTRING, 0, "2001", true},         {LB_ADDSTRING, CB_ADDSTRING, 0, "1500", false},
    };
    // Four runs: list box and combo box, each unsorted and sorted.
    for (const auto& [combo, sorted] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        SCOPED_TRACE(std::string(combo ? "combo box" : "list box") + (sorted ? ", sorted" : ""));
        TCustomListControl* control = nullptr;
        if (combo) {
            // Each run uses a fresh control holding "1000", and rows follows it as the plain list
            // the user expects.
            auto* box = Place<TComboBox>(form, 10, 10, 150, 21);
            box->SetSorted(sorted);
            control = box;
        } else {
            auto* list = Place<TListBox>(form, 10, 10, 150, 100);
            list->SetSorted(sorted);
            control = list;
        }
        control->Items()->Add("1000");
        std::vector<AnsiString> rows{"1000"};
        for (const Step& step : steps) {
            const UINT message = combo ? step.combo : step.list;
            SCOPED_TRACE(IntToHex(Integer(message), 4) + " " + IntToStr(Integer(step.wParam)));
            const LPARAM text = LPARAM(step.text);
            // Steps marked viaWindow go straight to the window with SendMessage; the others go
            // through Perform on the control, and both routes must update Items.
            const LRESULT result = step.viaWindow ? SendMessage(control->Handle(), message, step.wParam, text)
                                                  : control->Perform(message, step.wParam, text);
            // What the user expects of the rows: a plain list. An add or
            // insert answers the new row's place; one past the end, LB_ERR.
            const bool add = message == LB_ADDSTRING || message == CB_ADDSTRING;
            const bool insert = message == LB_INSERTSTRING || message == CB_INSERTSTRING;
            if (add) {
                // A sorted add lands after every row that compares at most equal. Adding "1001" to
                // ["1000"] gives place 1, and adding "0999" gives place 0. Unsorted, a row is
                // added at the end.
                const auto at = sorted ? std::count_if(rows.begin(), rows.end(),
                                                       [&](const AnsiString& row) { return CompareText(row, step.text) <= 0; })
                                       : std::ptrdiff_t(rows.size());
                EXPECT_EQ(result, LRESULT(at));
                rows.insert(rows.begin() + at, step.text);
            }
            if (insert) {
                // Place 9 lies past the end of every list here, so that insert answers -1 and
                // changes nothing. An insert goes to the place asked even in a sorted list.
                EXPECT_EQ(result, step.wParam <= rows.size() ? LRESULT(step.wParam) : LRESULT(-1));
                if (step.wParam <= rows.size()) rows.insert(rows.begin() + std::ptrdiff_t(step.wParam), step.text);
            }
            // Deleting row 9 is out of range and leaves the rows alone.
            if ((message == LB_DELETESTRING || message == CB_DELETESTRING) && step.wParam < rows.size())
                rows.erase(rows.begin() + std::ptrdiff_t(step.wParam));
            if (message == LB_RESETCONTENT || message == CB_RESETCONTENT) rows.clear();
            std::vector<AnsiString> items, window;
            for (int i = 0; i < control->Items()->Count(); ++i) items.push_back(control->Items()->Strings(i));
            const UINT count = combo ? CB_GETCOUNT : LB_GETCOUNT, get = combo ? CB_GETLBTEXT : LB_GETTEXT;
            // The window's rows are read back with the control's own count and text messages, so
            // Items and the window are each compared with the expected rows.
            for (LRESULT i = 0; i < SendMessage(control->Handle(), count, 0, 0); ++i) {
                char buffer[64] = {};
                SendMessage(control->Handle(), get, WPARAM(i), LPARAM(buffer));
                window.push_back(buffer);
            }
            EXPECT_EQ(items, rows);
            EXPECT_EQ(window, rows);
        }
        delete control;
    }
    // The clerk clicks order 1002, after 1001 was deleted by a message.
    TListBox* list = Place<TListBox>(form, 10, 10, 150, 100);
    for (const char* order : {"1001", "1002", "1003"}) list->Items()->Add(order);
    // The message removes "1001", so row 0 of the window becomes "1002", and Items must shift with
    // it.
    list->Perform(LB_DELETESTRING, 0, 0);
    SimulateClick(list->Handle(), {5, list->ItemRect(0).top + 2});
    ProcessMessages();
    ASSERT_EQ(list->ItemIndex(), 0);
    // What the clicked row shows and what Items reads at ItemIndex are the same order.
    EXPECT_EQ(list->Items()->Strings(list->ItemIndex()), AnsiString("1002"));
}

namespace {

// What a list or a combo box shows, read through its window's own messages:
// the chosen item (a multiple-selection list's caret), the first row in
// view and the selected rows of a list, the text in a combo box's field.
struct ShownChoice {
    // Fields a control kind does not report keep their defaults: top stays -1 and selected stays
    // empty for a combo box, and text stays empty for a list box.
    LRESULT chosen = -1, top = -1;
    std::vector<bool> selected;
    AnsiString text;
    // The defaulted comparison compares every field, so the window's reading and the properties'
    // reading must agree on all of them.
    bool operator==(const ShownChoice&) const = default;
};

// Used by googletest to print a ShownChoice in a failure message, listing the indices of the
// selected rows.
void PrintTo(const ShownChoice& shown, std::ostream* out) {
    *out << "chosen " << shown.chosen << ", top " << shown.top << ", text \"" << shown.text << "\", selected";
    for (std::size_t i = 0; i < shown.selected.size(); ++i)
        if (shown.selected[i]) *out << ' ' << i;
}

ShownChoice ShownByTheWindow(TCustomListControl* control) {
    const HWND window = control->Handle();
    ShownChoice shown;
    // A combo box answers only with its current row and the text of its field.
    if (dynamic_cast<TCustomComboBox*>(control)) {
        shown.chosen = SendMessage(window, CB_GETCURSEL, 0, 0);
        shown.text = WindowTextOf(window);
        return shown;
    }
    shown.chosen = SendMessage(window, LB_GETCURSEL, 0, 0);
    shown.top = SendMessage(window, LB_GETTOPINDEX, 0, 0);
    for (LRESULT i = 0; i < SendMessage(window, LB_GETCOUNT, 0, 0); ++i)
        shown.selected.push_back(SendMessage(window, LB_GETSEL, WPARAM(i), 0) > 0);
    return shown;
}

// The same through the control's properties.
ShownChoice ShownByTheProperties(TCustomListControl* control) {
    ShownChoice shown;
    if (auto* combo = dynamic_cast<TCustomComboBox*>(control)) {
        shown.chosen = combo->ItemIndex();
        shown.text = combo->Text();
        return shown;
    }
    auto* list = dynamic_cast<TCustomListBox*>(control);
    shown.chosen = list->ItemIndex();
    shown.top = list->TopIndex();
    for (int i = 0; i < list->Items()->Count(); ++i) shown.selected.push_back(list->Selected(i));
    return shown;
}

}  // namespace

// The operator the clerk chose in a list, the brand 华为 chosen in a combo
// box (and, in a box with a field, typed on after), stay as the clerk left
// them when the control's window is made again, whatever road makes it:
// its own (a message performed), its panel's, the panel's panel's, its
// form's (BorderStyle changed at run time), or its panel moving to another
// parent (a toolbar docked elsewhere). The choice is made in the window,
// as the clerk's input leaves it; read back through the window and through
// the properties.
TEST_F(StdCtrlsTest, TheChosenItemStaysWhenTheWindowIsMadeAgainByAnyRoad) {
    const auto chooseInList = [](TCustomListBox* list) {
        // Thirty operators, so row 10 can scroll to the top of an 80-pixel list.
        for (int i = 1; i <= 30; ++i) list->Items()->Add("营业员" + IntToStr(i));
        const HWND window = list->Handle();
        if (list->MultiSelect()) {
            // For LB_SETSEL the row index goes in lParam, so rows 11 and 13 are selected.
            SendMessage(window, LB_SETSEL, TRUE, 11);
            SendMessage(window, LB_SETSEL, TRUE, 13);
        } else {
            SendMessage(window, LB_SETCURSEL, 12, 0);
        }
        // Row 10 at the top, so the scroll position must survive as well.
        SendMessage(window, LB_SETTOPINDEX, 10, 0);
    };
    const auto chooseInCombo = [](TCustomComboBox* combo, TComboBoxStyle style, const char* typed) {
        combo->SetStyle(style);
        for (const char* brand : {"苹果", "华为", "小米", "OPPO", "vivo"}) combo->Items()->Add(brand);
        // Row 1 is 华为. When typed is given, the field text is then replaced with it, so the field
        // no longer matches the row.
        SendMessage(combo->Handle(), CB_SETCURSEL, 1, 0);
        if (typed) SendMessage(combo->Handle(), WM_SETTEXT, 0, LPARAM(typed));
    };
    const struct {
        const char* name;
        std::function<TCustomListControl*(TWinControl* parent)> make;
    } kinds[] = {
        {"list box", [&](TWinControl* parent) {
             auto* list = Place<TListBox>(parent, 5, 5, 150, 80);
             chooseInList(list);
             return list;
         }},
        {"multiple-selection list box", [&](TWinControl* parent) {
             auto* list = Place<TListBox>(parent, 5, 5, 150, 80);
             // ExtendedSelect is off before MultiSelect is set, so the list uses plain multiple
             // selection.
             list->SetExtendedSelect(false);
             list->SetMultiSelect(true);
             chooseInList(list);
             return list;
         }},
        {"drop-down combo box", [&](TWinControl* parent) {
             auto* combo = Place<TComboBox>(parent, 5, 5, 150, 21);
             chooseInCombo(combo, csDropDown, nullptr);
             return combo;
         }},
        {"drop-down combo box typed on", [&](TWinControl* parent) {
             auto* combo = Place<TComboBox>(parent, 5, 5, 150, 21);
             chooseInCombo(combo, csDropDown, "华为 Mate 60");
             return combo;
         }},
        {"drop-down list combo box", [&](TWinControl* parent) {
             auto* combo = Place<TComboBox>(parent, 5, 5, 150, 21);
             chooseInCombo(combo, csDropDownList, nullptr);
             return combo;
         }},
        {"simple combo box typed on", [&](TWinControl* parent) {
             auto* combo = Place<TComboBox>(parent, 5, 5, 150, 80);
             chooseInCombo(combo, csSimple, "华为 P60");
             return combo;
         }},
    };
    const struct {
        const char* name;
        std::function<void(TCustomListControl* control, TPanel* panel, TPanel* outer, TPanel* other)> make;
    } roads[] = {
        {"its own window", [](TCustomListControl* control, TPanel*, TPanel*, TPanel*) {
             // CM_RECREATEWND is performed on the control itself, the road a message from
             // elsewhere takes.
             control->Perform(CM_RECREATEWND, 0, 0);
         }},
        {"its panel's window", [](TCustomListControl*, TPanel* panel, TPanel*, TPanel*) { panel->RecreateWnd(); }},
        {"its panel's panel's window", [](TCustomListControl*, TPanel*, TPanel* outer, TPanel*) {
             outer->RecreateWnd();
         }},
        {"its form's window", [this](TCustomListControl*, TPanel*, TPanel*, TPanel*) {
             // Toggling the border style changes the form's window at run time.
             form->SetBorderStyle(form->BorderStyle() == bsSingle ? bsSizeable : bsSingle);
         }},
        {"its panel moved to another parent", [](TCustomListControl*, TPanel* panel, TPanel*, TPanel* other) {
             panel->SetParent(other);
         }},
    };
    // Six kinds of control times five roads make thirty cases, each on fresh panels.
    for (const auto& kind : kinds) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(kind.name) + ", " + road.name);
            TPanel* outer = Place<TPanel>(form, 0, 0, 300, 100);
            TPanel* other = Place<TPanel>(form, 0, 100, 300, 100);
            TPanel* panel = Place<TPanel>(outer, 0, 0, 200, 95);
            TCustomListControl* control = kind.make(panel);
            ProcessMessages();
            const ShownChoice chosen = ShownByTheWindow(control);
            // Before the change, the window and the properties must agree; otherwise the
            // comparison afterwards would prove nothing.
            ASSERT_EQ(ShownByTheProperties(control), chosen);
            const HWND before = control->Handle();
            // A window starts with zero user data, so a 7 stamped on the old window and a 0 read
            // afterwards prove the road really made a new one.
            SetWindowLongPtr(before, GWLP_USERDATA, 7);
            road.make(control, panel, outer, other);
            ProcessMessages();
            ASSERT_EQ(GetWindowLongPtr(control->Handle(), GWLP_USERDATA), 0) << "the window is a new one";
            EXPECT_EQ(ShownByTheWindow(control), chosen);
            EXPECT_EQ(ShownByTheProperties(control), chosen);
            delete outer;
            delete other;
        }
    }
    // An item chosen while the box has no window (its panel taken off the
    // form) is what the next window shows, not the text the last one left.
    TPanel* panel = Place<TPanel>(form, 0, 0, 200, 95);
    TComboBox* combo = Place<TComboBox>(panel, 5, 5, 150, 21);
    chooseInCombo(combo, csDropDown, nullptr);
    // Taking the panel off the form destroys the combo box's window.
    panel->SetParent(nullptr);
    ASSERT_FALSE(combo->HandleAllocated());
    // The choice of 小米 is made while there is no window, so it must be kept by the control itself.
    combo->SetItemIndex(2);
    panel->SetParent(form);
    EXPECT_EQ(SendMessage(combo->Handle(), CB_GETCURSEL, 0, 0), 2);
    // The new window shows 小米 in its field, not the 华为 the old window held.
    EXPECT_EQ(WindowTextOf(combo->Handle()), AnsiString("小米"));
    EXPECT_EQ(combo->Text(), AnsiString("小米"));
    delete panel;
}

// A list box of fifty items shows its vertical bar, with a thumb for the
// rows in view; with three items everything fits and the bar goes.
TEST_F(StdCtrlsTest, AListBoxShowsItsScrollBarWhileItsItemsOverflow) {
    TListBox* list = TListBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 100);
    for (int i = 0; i < 50; ++i) list->Items()->Add("项目" + std::to_string(i));
    ProcessMessages();
    EXPECT_TRUE(GetWindowLong(list->Handle(), GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list->Handle(), SB_VERT, &info));
    // With fifty items the scroll range runs 0 to 49.
    EXPECT_EQ(info.nMax, 49);
    // The page is the number of rows that fit whole, client height divided by item height, so the
    // thumb stands for the rows in view.
    EXPECT_EQ(int(info.nPage), list->ClientHeight() / list->ItemHeight());
    list->Items()->Clear();
    for (int i = 0; i < 3; ++i) list->Items()->Add("项目" + std::to_string(i));
    ProcessMessages();
    EXPECT_FALSE(GetWindowLong(list->Handle(), GWL_STYLE) & WS_VSCROLL);
}

TEST_F(StdCtrlsTest, ListViewCheckBoxesToggledByTheUserReachItsItems) {
    TListView* view = TListView::Create(form);
    view->SetViewStyle(vsReport);
    view->SetCheckboxes(true);
    view->SetRowSelect(true);
    view->SetGridLines(true);
    for (const char* caption : {"单号", "机型"}) view->Columns()->Add()->SetCaption(caption);
    view->Columns()->Items(1)->SetWidth(120);
    TListItem* first = view->Items()->Add();
    first->SetCaption("A001");
    first->SubItems()->Add("手机");
    // The first item is checked before the view has a window, and the second is added after, so
    // both paths are covered.
    first->SetChecked(true);
    view->SetParent(form);
    view->SetBounds(10, 10, 280, 120);
    TListItem* second = view->Items()->Add();
    second->SetCaption("A002");
    second->SubItems()->Add("平板");
    EXPECT_EQ(SendMessage(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_TRUE(first->Checked());
    EXPECT_EQ(view->Columns()->Items(1)->Width(), 120);

    RECT row;
    // For LVM_GETITEMRECT the part of the row wanted is passed in the rectangle's left field.
    row.left = LVIR_BOUNDS;
    SendMessage(view->Handle(), LVM_GETITEMRECT, 1, LPARAM(&row));
    // Six pixels into the row, on its check box.
    SimulateClick(view->Handle(), {row.left + 6, (row.top + row.bottom) / 2});
    ProcessMessages();
    EXPECT_TRUE(second->Checked());
    // A click at x = 150 hits the row away from its check box and selects it, as RowSelect allows.
    SimulateClick(view->Handle(), {150, (row.top + row.bottom) / 2});
    ProcessMessages();
    EXPECT_EQ(view->Selected(), second);
    char text[16] = {};
    LVITEM item;
    // Sub-item 1 is the second column, 机型.
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(view->Handle(), LVM_GETITEMTEXT, 1, LPARAM(&item));
    EXPECT_EQ(AnsiString(text), AnsiString("平板"));
}

TEST_F(StdCtrlsTest, TabSheetsOfADescriptionArePagesAndItsActivePageIsShown) {
    const std::string text = Utf8(u8R"(object PagesForm: TForm
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 300
    Height = 200
    ActivePage = TabSheet2
    object TabSheet1: TTabSheet
      Caption = '操作人员管理'
    end
    object TabSheet2: TTabSheet
      Caption = '权限管理'
    end
  end
end
)");
    // A form with no owner, deleted by the unique_ptr when the test ends.
    const std::unique_ptr<TForm> owner(TForm::Create(nullptr, 0));
    ReadComponentFromString(text, owner.get());
    auto* pages = dynamic_cast<TPageControl*>(owner->FindComponent("PageControl1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), owner->FindComponent("TabSheet2"));
    // The description's ActivePage is shown, and the other sheet is hidden.
    EXPECT_TRUE(static_cast<TTabSheet*>(owner->FindComponent("TabSheet2"))->Visible());
    EXPECT_FALSE(static_cast<TTabSheet*>(owner->FindComponent("TabSheet1"))->Visible());
}

TEST_F(StdCtrlsTest, ListViewColumnsAreReadFromAndWrittenToADescription) {
    // Descriptions are UTF-8.
    const std::string text = Utf8(u8R"(object ListViewForm: TForm
  object ListView1: TListView
    Left = 0
    Top = 0
    Width = 300
    Height = 100
    Checkboxes = True
    Columns = <
      item
        Caption = '单据编号'
        Width = 120
      end
      item
        Alignment = taCenter
        Caption = '串码'
      end>
    ViewStyle = vsReport
  end
end
)");
    const std::unique_ptr<TForm> owner(TForm::Create(nullptr, 0));
    TForm* loaded = owner.get();
    ReadComponentFromString(text, loaded);
    auto* view = dynamic_cast<TListView*>(loaded->FindComponent("ListView1"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Columns()->Count(), 2);
    EXPECT_EQ(view->Columns()->Items(0)->Caption(), AnsiString("单据编号"));
    EXPECT_EQ(view->Columns()->Items(1)->Alignment(), taCenter);
    const std::string written = ComponentToText(loaded);
    EXPECT_NE(written.find(Utf8(u8"Caption = '单据编号'")), std::string::npos) << written;
    EXPECT_NE(written.find("Width = 120"), std::string::npos) << written;
    // The second column's width is left out of the description, and writing must not add the
    // default back.
    EXPECT_EQ(written.find("Width = 50"), std::string::npos) << "the default width is not written\n" << written;

    view->SetParent(form);
    EXPECT_EQ(SendMessage(view->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), 120);
    EXPECT_EQ(SendMessage(view->Handle(), LVM_GETCOLUMNWIDTH, 1, 0), 50) << "the default width";
    char caption[16] = {};
    LVCOLUMN column;
    // Asks for the caption and the format, so both the text and the alignment can be checked.
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = caption;
    column.cchTextMax = sizeof caption;
    SendMessage(view->Handle(), LVM_GETCOLUMN, 1, LPARAM(&column));
    EXPECT_EQ(AnsiString(caption), AnsiString("串码"));
    // taCenter from the description reaches the window as LVCFMT_CENTER.
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);

    view->Columns()->Items(0)->SetCaption("编号");
    view->Columns()->Add()->SetCaption("品牌");
    // Columns are now 编号, 串码 and 品牌. Deleting 串码 moves 品牌 to place 1, still at the default width
    // of 50.
    view->Columns()->Delete(1);
    EXPECT_EQ(SendMessage(view->Handle(), LVM_GETCOLUMNWIDTH, 1, 0), 50);
    SendMessage(view->Handle(), LVM_GETCOLUMN, 1, LPARAM(&column));
    EXPECT_EQ(AnsiString(caption), AnsiString("品牌")) << "the window follows additions and deletions";
}

TEST_F(StdCtrlsTest, MemoLinesAndTypedLineBreaks) {
    TMemo* memo = TMemo::Create(form);
    memo->Lines()->Add("第一行");
    memo->SetParent(form);
    memo->SetBounds(10, 10, 200, 100);
    memo->Lines()->Add("second");
    // Each line in Text ends with CRLF, including the last line.
    EXPECT_EQ(memo->Text(), AnsiString("第一行\r\nsecond\r\n"));
    EXPECT_EQ(memo->Lines()->Count(), 2);
    memo->SetFocus();
    ProcessMessages();
    SendMessage(memo->Handle(), EM_SETSEL, 0, 0);
    SimulateTyping("x\r");
    ProcessMessages();
    EXPECT_EQ(memo->Lines()->Strings(0), AnsiString("x"));
    EXPECT_EQ(memo->Lines()->Count(), 3);
    // The Enter key alone, without text, breaks the line as typing "\r" does.
    Key(VK_RETURN);
    EXPECT_EQ(memo->Lines()->Count(), 4);
    EXPECT_EQ(memo->Lines()->Strings(1), AnsiString(""));
    // Without WantReturns, neither a typed "\r" nor Enter breaks the line, and the count stays 4.
    memo->SetWantReturns(false);
    SimulateTyping("\r");
    Key(VK_RETURN);
    EXPECT_EQ(memo->Lines()->Count(), 4);
    memo->Lines()->Delete(0);
    memo->Lines()->Delete(0);
    EXPECT_EQ(memo->Lines()->Strings(0), AnsiString("第一行"));
}

// Setting, assigning, adding or reading a memo's lines as a whole, or adding,
// inserting, deleting, putting or reading them one at a time, reads and
// writes its text a fixed number of times, however many lines: a memo of
// 2n lines costs what n cost, not a pass over the whole text per line.
TEST_F(StdCtrlsTest, MemoLinesSetAssignedAddedAndReadWholeTouchTheTextAFixedNumberOfTimes) {
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 200, 100);
    int textMessages = 0;
    // The control's own window procedure, wrapped below and put back at the end.
    const TWndMethod own = memo->WindowProc();
    memo->SetWindowProc([&](TMessage& m) {
        // Only whole-text reads and writes are counted.
        if (m.Msg == WM_GETTEXT || m.Msg == WM_SETTEXT) ++textMessages;
        own(m);
    });
    // n numbered lines, each ending in CRLF, as TStringList's Text writes them.
    const auto numbered = [](int n) {
        TStringList lines;
        for (int i = 0; i < n; ++i) lines.Add("第" + IntToStr(i) + "行 换屏");
        return lines.Text();
    };
    const struct {
        const char* road;
        std::function<void(const AnsiString&)> run;
    } roads[] = {
        {"Text :=", [&](const AnsiString& text) { memo->Lines()->SetText(text); }},
        {"Assign",
         [&](const AnsiString& text) {
             TStringList list;
             list.SetText(text);
             memo->Lines()->Assign(&list);
         }},
        {"AddStrings",
         [&](const AnsiString& text) {
             TStringList list;
             list.SetText(text);
             memo->Lines()->Clear();
             memo->Lines()->AddStrings(&list);
         }},
        {"Text read",
         [&](const AnsiString& text) {
             memo->SetText(text);
             EXPECT_EQ(memo->Lines()->Text(), text);
         }},
        {"Add one at a time",
         [&](const AnsiString& text) {
             TStringList list;
             list.SetText(text);
             memo->Lines()->Clear();
             for (int i = 0; i < list.Count(); ++i) memo->Lines()->Add(list.Strings(i));
         }},
        {"Insert one at a time",
         [&](const AnsiString& text) {
             TStringList list;
             list.SetText(text);
             memo->Lines()->Clear();
             for (int i = list.Count() - 1; i >= 0; --i) memo->Lines()->Insert(0, list.Strings(i));
         }},
        {"Delete one at a time",
         [&](const AnsiString& text) {
             TStringList list;
             list.SetText(text);
             TStringList doubled;
             for (int i = 0; i < list.Count(); ++i) {
                 doubled.Add(list.Strings(i));
                 doubled.Add("多余的一行");
             }
             memo->SetText(doubled.Text());
             // Each deletion shifts the rest up. From [a0, x, a1, x, a2, x], deleting 1 leaves
             // [a0, a1, x, a2, x], and deleting 2 leaves [a0, a1, a2, x]; in the end only the
             // wanted lines remain.
             for (int i = 0; i < list.Count(); ++i) memo->Lines()->Delete(i + 1);
         }},
        {"Put one at a time",
         [&](const AnsiString& text) {
             TStringList list;
             list.SetText(text);
             TStringList old;
             for (int i = 0; i < list.Count(); ++i) old.Add("旧");
             memo->SetText(old.Text());
             // Each line is replaced in place, one at a time, over as many placeholder lines.
             for (int i = 0; i < list.Count(); ++i) memo->Lines()->SetStrings(i, list.Strings(i));
         }},
        {"every line read",
         [&](const AnsiString& text) {
             TStringList list;
             list.SetText(text);
             memo->SetText(text);
             ASSERT_EQ(memo->Lines()->Count(), list.Count());
             for (int i = 0; i < memo->Lines()->Count(); ++i) EXPECT_EQ(memo->Lines()->Strings(i), list.Strings(i));
         }},
    };
    for (const auto& road : roads) {
        std::vector<int> counts;
        for (int n : {40, 80}) {
            const AnsiString text = numbered(n);
            // Each run starts from the same small text, so the counts of the 40-line and 80-line
            // runs compare like with like.
            memo->SetText("上次的内容\r\n");
            textMessages = 0;
            road.run(text);
            counts.push_back(textMessages);
            EXPECT_EQ(memo->Text(), text) << road.road;
            EXPECT_EQ(memo->Lines()->Count(), n) << road.road;
        }
        // A per-line pass over the text would make the 80-line count larger than the 40-line one;
        // equal counts show a fixed cost.
        EXPECT_EQ(counts[1], counts[0]) << road.road << ": the text was read or written per line";
    }
    memo->SetWindowProc(own);
}

// A seeded sequence of one-line changes by code, with the user's typing and a
// whole text set between them, against the lines the user expects: after
// every step the memo shows them (Text, Count, each line), each change fired
// OnChange once and a put of the same line none, a change by code left the
// user's Modified flag as it was and nothing to undo (a step that changed
// nothing leaves the typing's undo), and a bad index was
// refused with the list's message and changed nothing. A final line break
// ends the last line; a line added after, or put in place of, a last line
// without one ends with one.
TEST_F(StdCtrlsTest, MemoLinesChangedOneAtATimeFollowTheLinesTheUserExpects) {
    // The lines the user expects. finalBreak says whether the last line ends in CRLF.
    struct Model {
        std::vector<AnsiString> lines;
        bool finalBreak = true;
        // For example, ["甲", "", "末行没有换行"] without a final break gives "甲\r\n\r\n末行没有换行"; with it,
        // CRLF follows the last line too.
        AnsiString Text() const {
            AnsiString text;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                text += lines[i];
                if (i + 1 < lines.size() || finalBreak) text += "\r\n";
            }
            return text;
        }
    };
    // The pool holds an empty line, characters needing two UTF-16 units, a line long enough to
    // wrap in 120 pixels, and a single letter.
    const AnsiString pool[] = {"", "维修", "𠮷𠀀 screen", "a b c d e f g h i j k l m n o p q r s t u v w 更换屏幕并检查主板的维修记录",
                               "x"};
    const struct {
        const char* setup;
        bool wordWrap, readOnly;
        Model start;
    } setups[] = {
        {"wrapping, final break", true, false, {{"第一行", "", "𠮷"}, true}},
        {"not wrapping, no final break", false, false, {{"甲", "", "末行没有换行"}, false}},
        {"read-only, empty", true, true, {{}, true}},
    };
    for (const auto& setup : setups) {
        SCOPED_TRACE(setup.setup);
        TMemo* memo = TMemo::Create(form);
        memo->SetParent(form);
        memo->SetBounds(10, 10, 120, 100);
        memo->SetWordWrap(setup.wordWrap);
        memo->SetReadOnly(setup.readOnly);
        Model model = setup.start;
        memo->SetText(model.Text());
        int changes = 0;
        memo->SetOnChange([&](TObject*) { ++changes; });
        bool modified = false, canUndo = false;
        // A fixed seed replays the same 300 steps every run.
        std::mt19937 rng{20261214};
        const auto pick = [&](int below) { return int(rng() % unsigned(below)); };
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int count = int(model.lines.size());
            const AnsiString& s = pool[pick(std::size(pool))];
            int expectedChanges = 1;
            // Picks 0 and 1 both add, so adding is twice as likely as each other change.
            switch (pick(8)) {
            case 0:
            case 1:
                memo->Lines()->Add(s);
                model.lines.push_back(s);
                model.finalBreak = true;
                break;
            case 2: {
                const int at = pick(count + 1);
                memo->Lines()->Insert(at, s);
                model.lines.insert(model.lines.begin() + at, s);
                // Inserting after the last line means the line that was last is now followed by
                // another and ends with a break.
                if (at == count) model.finalBreak = true;
                break;
            }
            case 3: {
                // With no lines there is nothing to delete or put; continue also skips the checks
                // at the end of the step.
                if (count == 0) continue;
                const int at = pick(count);
                memo->Lines()->Delete(at);
                model.lines.erase(model.lines.begin() + at);
                // Deleting the last line leaves the line before it last, and that line had a
                // break.
                if (at == count - 1) model.finalBreak = true;
                break;
            }
            case 4: {
                if (count == 0) continue;
                const int at = pick(count);
                // Putting a line equal to the one there is no change: no OnChange is expected, and
                // the final break stays as it was.
                if (model.lines[std::size_t(at)] == s) expectedChanges = 0;
                else if (at == count - 1) model.finalBreak = true;
                memo->Lines()->SetStrings(at, s);
                model.lines[std::size_t(at)] = s;
                break;
            }
            case 5: {
                // One past the end or -1, each refused for a delete and for a put alike.
                const int bad = pick(2) ? count : -1;
                try {
                    if (pick(2)) memo->Lines()->Delete(bad);
                    else memo->Lines()->SetStrings(bad, s);
                    ADD_FAILURE() << "index " << bad << " was taken";
                } catch (const EStringListError& e) {
                    // The refusal carries the list's own message with the bad index.
                    EXPECT_EQ(e.Message(), "List index out of bounds (" + IntToStr(bad) + ")");
                }
                expectedChanges = 0;
                break;
            }
            case 6: {
                if (setup.readOnly) continue;
                SendMessage(memo->Handle(), EM_SETSEL, 0, 0);
                // A 'y' typed at the very start joins the first line, or becomes the only line,
                // without a break, in an empty memo.
                SendMessage(memo->Handle(), WM_CHAR, 'y', 0);
                if (model.lines.empty()) {
                    model.lines.push_back("y");
                    model.finalBreak = false;
                } else {
                    model.lines[0] = "y" + model.lines[0];
                }
                modified = canUndo = true;
                // The typing fired OnChange exactly once, checked here because continue skips the
                // checks at the end of the step.
                EXPECT_EQ(changes, 1);
                changes = 0;
                ASSERT_EQ(memo->Text(), model.Text());
                continue;
            }
            case 7: {
                // Only one in four of these picks resets the text.
                if (pick(4)) continue;
                // Setting a different text clears Modified and the undo. Setting the text that is
                // already there changes nothing, so the typing's state stays.
                if (model.Text() != setup.start.Text()) modified = canUndo = false;
                model = setup.start;
                memo->SetText(model.Text());
                changes = 0;
                continue;
            }
            }
            EXPECT_EQ(changes, expectedChanges);
            changes = 0;
            // A change by code leaves nothing to undo.
            if (expectedChanges) canUndo = false;
            ASSERT_EQ(memo->Text(), model.Text());
            ASSERT_EQ(memo->Lines()->Count(), int(model.lines.size()));
            for (int i = 0; i < int(model.lines.size()); ++i) ASSERT_EQ(memo->Lines()->Strings(i), model.lines[std::size_t(i)]) << i;
            EXPECT_EQ(memo->Modified(), modified);
            EXPECT_EQ(memo->CanUndo(), canUndo);
        }
    }
}

TEST_F(StdCtrlsTest, MemoWordWrapRecreatesTheWindowAndKeepsTheText) {
    TMemo* memo = TMemo::Create(form);
    memo->Lines()->Add("更换屏幕并检查主板的维修记录");
    memo->SetParent(form);
    memo->SetBounds(10, 10, 80, 100);
    // In 80 pixels the single line wraps onto more than two rows of the window, while Lines still
    // holds one line.
    EXPECT_GT(SendMessage(memo->Handle(), EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(memo->Lines()->Count(), 1);
    memo->SetFocus();
    ProcessMessages();
    SendMessage(memo->Handle(), EM_SETSEL, 0, 0);
    SimulateTyping("A");
    ProcessMessages();

    memo->SetWordWrap(false);
    EXPECT_TRUE(GetWindowLongPtr(memo->Handle(), GWL_STYLE) & ES_AUTOHSCROLL);
    // Unwrapped, the window has two lines: the text with the typed 'A', and the empty line after
    // its final break.
    EXPECT_EQ(SendMessage(memo->Handle(), EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(memo->Lines()->Strings(0), AnsiString("A更换屏幕并检查主板的维修记录"));
}

TEST_F(StdCtrlsTest, ALaterControlLiesAboveAnEarlierOneEvenWhenShownLater) {
    TGroupBox* first = TGroupBox::Create(form);
    first->SetParent(form);
    first->SetBounds(10, 10, 100, 80);
    TGroupBox* second = TGroupBox::Create(form);
    // The second box is hidden when it gets its parent and is shown later, yet it must still lie
    // above the first.
    second->SetVisible(false);
    second->SetParent(form);
    second->SetBounds(10, 10, 100, 80);
    ProcessMessages();
    second->Show();
    ProcessMessages();
    POINT middle{60, 50};
    ClientToScreen(form->Handle(), &middle);
    // The middle of the overlap belongs to the second box, and the first box is the next window
    // below it.
    EXPECT_EQ(WindowFromPoint(middle), second->Handle());
    EXPECT_EQ(GetWindow(second->Handle(), GW_HWNDNEXT), first->Handle());
}

// The edit's selection of a combo box: all of it, a part of it, and text
// put in its place; a list without an edit has no selection.
TEST_F(StdCtrlsTest, AComboSelectsAndReplacesPartsOfItsText) {
    TComboBox* combo = TComboBox::Create(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 150, 21);
    combo->SetText("华为手机");
    combo->SelectAll();
    EXPECT_EQ(combo->SelText(), "华为手机");
    // Selection positions are bytes: 华为 fills bytes 0 to 3, so start 4 with length 4 selects 手机.
    combo->SetSelStart(4);
    combo->SetSelLength(4);
    EXPECT_EQ(combo->SelText(), "手机");
    combo->SetSelText("电池");
    EXPECT_EQ(combo->Text(), "华为电池");
    combo->SetStyle(csDropDownList);
    combo->SelectAll();
    // A pick-only list has no edit and so no selection text.
    EXPECT_EQ(combo->SelText(), "");
    combo->SetSelText("x");
    combo->Clear();
    EXPECT_EQ(combo->Items()->Count(), 0);
}
