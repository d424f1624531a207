// Lending spare phones through synthetic input: taking a phone by its IMEI
// or from the fuzzy search, the required fields, the loan with its stock
// update in one transaction.
#include <gtest/gtest.h>

#include "app/lingyongfrm.h"
#include "app/sparephones.h"
#include "drawn_pixels.h"
#include "grid_probe.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/hints.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "support/real_input.h"
#include "support/real_x.h"
#include "support/temp_dir.h"
#include "row_changed.h"
#include "workflow_fixture.h"

namespace {

// Fixture for the lending window: three spare phones in stock, one of them already lent, and one
// service order added through AddOrder.
class LendingTest : public WorkflowWindowTest {
protected:
    // FreezeToday runs before the rows are inserted. Phones 111 and 333 stay in stock. 222 is
    // marked lent to 王明, so the window refuses it by IMEI and the fuzzy search never lists it.
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        FreezeToday();
        InsertSpare(DM1->ADOall, "111", "诺基亚", "N95", "黑", "电池");
        InsertSpare(DM1->ADOall, "222", "诺基亚", "N70", "白", "无");
        InsertSpare(DM1->ADOall, "333", "三星", "S8", "黑", "无");
        // 222 is marked lent by SQL alone, so 领用记录 starts with no row; the later count checks rely
        // on that.
        Run("update 备用机库 set 领用=true,顾客姓名='王明',领用日期='2026-12-01' where 串码='222'");
        AddOrder("0000000001", "A");
    }

    // Opens the window from the menu and pumps messages so the child exists before OnlyChild looks
    // for it. Every test asserts the result is non-null before touching a control.
    Tlingyong* Open() {
        main_->N15->Click();
        ProcessMessages();
        return OnlyChild<Tlingyong>();
    }

    // The 串码 values the search query lists, in order; comparing against a vector therefore checks
    // the order as well as the content.
    static std::vector<AnsiString> Found() { return ListedValues(DM1->ADOQuery9, "串码"); }
};

TEST_F(LendingTest, APhoneTakenByItsImeiIsLentOnThePickersDay) {
    Tlingyong* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "备用手机领用");
    EXPECT_EQ(ChildPosition(window).x, 150);
    EXPECT_FALSE(window->GroupBox2->Visible());

    // Each box is answered in advance with PushModalAnswer. AskedAt(n, ...) checks the nth box of
    // the whole test: 0 for the unknown IMEI, 1 for the lent one, 2 for the success, 3 for the
    // repeat.
    PushModalAnswer({IDOK, ""});
    Type(window->Edit1, "999");
    PressKey(VK_RETURN);
    EXPECT_TRUE(AskedAt(0, "此串码不存在！", "提示", MB_ICONERROR));
    PushModalAnswer({IDOK, ""});
    // The focus is still in Edit1 after the box, so the typing reaches it without another Type.
    SimulateTyping("222");
    PressKey(VK_RETURN);
    EXPECT_TRUE(AskedAt(1, "此串码的手机已经领用！", "系统提示", MB_ICONERROR));
    EXPECT_EQ(window->Edit1->Text(), "");

    // 111 is in stock: Enter copies its stock row into the form (Edit2 the IMEI, Edit4 the model)
    // and moves the focus on to Edit7.
    SimulateTyping("111");
    PressKey(VK_RETURN);
    EXPECT_EQ(window->Edit2->Text(), "111");
    EXPECT_EQ(window->Edit4->Text(), "N95");
    EXPECT_TRUE(window->Edit7->Focused());
    SimulateTyping("O'Brien");
    PressKey(VK_RETURN);
    SimulateTyping("35693801");
    PressKey(VK_RETURN);
    EXPECT_TRUE(window->ComboBox1->Focused());
    // The combo's list is dropped once before its items are checked, and N95 is expected first.
    window->ComboBox1->SetDroppedDown(true);
    ProcessMessages();
    window->ComboBox1->SetDroppedDown(false);
    EXPECT_EQ(window->ComboBox1->Items()->IndexOf("N95"), 0) << "the models of the service orders";
    SimulateTyping("N95");
    PressKey(VK_RETURN);
    PressKey(VK_RETURN);
    // The loan day is set on the picker by code, not typed. The Enter after it must leave the
    // focus on BitBtn1, so the next Enter saves.
    window->DateTimePicker1->SetDate(EncodeDate(2026, 12, 8));
    PressKey(VK_RETURN);
    EXPECT_TRUE(window->BitBtn1->Focused());
    PushModalAnswer({IDOK, ""});
    PressKey(VK_RETURN);
    EXPECT_TRUE(AskedAt(2, "备用手机领用录入成功！", "系统提示", MB_ICONQUESTION));
    EXPECT_EQ(window->Edit2->Text(), "");
    // Traced row: customer O'Brien, faulty IMEI 35693801 and model N95 as typed, the day
    // 2026-12-08 from the picker rather than the frozen today, spare 111 with 诺基亚 and 电池 copied
    // from its SetUp stock row, and 已返还 0.
    EXPECT_EQ(Scalar("select 顾客||'|'||故障机串码||'|'||故障机型号||'|'||领用日期||'|'||备用机串码||'|'||备用机品牌||'|'||"
                     "备用机配件||'|'||已返还 from 领用记录"),
              "O'Brien|35693801|N95|2026-12-08|111|诺基亚|电池|0");
    // The stock row of 111 is updated with the same customer and day, so both tables agree.
    EXPECT_EQ(Scalar("select 领用||'|'||顾客姓名||'|'||领用日期 from 备用机库 where 串码='111'"),
              "1|O'Brien|2026-12-08");
    // The save emptied Edit2. Taking 111 again now meets the lent check, like 222 did.
    PushModalAnswer({IDOK, ""});
    SimulateTyping("111");
    PressKey(VK_RETURN);
    EXPECT_TRUE(AskedAt(3, "此串码的手机已经领用！", "系统提示", MB_ICONERROR)) << "refused until returned";
}

TEST_F(LendingTest, TheFuzzySearchListsPhonesInStockAndTakesTheChosenOne) {
    Tlingyong* window = Open();
    ASSERT_NE(window, nullptr);
    Type(window->Edit7, "张三");
    Type(window->Edit3, "诺基亚");
    PressKey(VK_RETURN);
    EXPECT_TRUE(window->GroupBox2->Visible());
    // 诺基亚 matches 111 and 222, but 222 is lent, leaving only 111.
    EXPECT_EQ(Found(), (std::vector<AnsiString>{"111"})) << "never a lent phone";
    EXPECT_EQ(window->Edit7->Text(), "") << "the other fields emptied";
    EXPECT_EQ(window->Edit3->Text(), "诺基亚");
    EXPECT_TRUE(SaveWindowScreenshot(window->Handle(), ScreenshotDir() + "app-lingyong.png"));
    // Enter in the grid takes the current row into the form and hides GroupBox2.
    PressKey(VK_RETURN);  // in the grid
    EXPECT_FALSE(window->GroupBox2->Visible());
    EXPECT_EQ(window->Edit2->Text(), "111");

    // With Edit5 empty, BitBtn7's search matches every phone in stock: 111 and 333 in that order,
    // never 222.
    window->Edit5->Clear();
    Click(window->BitBtn7);
    EXPECT_EQ(Found(), (std::vector<AnsiString>{"111", "333"})) << "an empty text: every phone in stock";
    // The double-click handler is called directly with a null sender and takes the first row, 111.
    window->DBGridVyn1DblClick(nullptr);
    EXPECT_FALSE(window->GroupBox2->Visible());
    EXPECT_EQ(window->Edit2->Text(), "111");

    // With Edit4 holding X, BitBtn6's search finds nothing. TakeSpareFromSearch on the empty
    // result then leaves Edit2 empty.
    window->Edit4->SetText("X");
    Click(window->BitBtn6);
    EXPECT_TRUE(Found().empty());
    window->TakeSpareFromSearch();
    EXPECT_FALSE(window->GroupBox2->Visible()) << "an empty result only hides the box";
    EXPECT_EQ(window->Edit2->Text(), "");
}

TEST_F(LendingTest, TheFuzzySearchButtonsShowAMagnifyingGlass) {
    Tlingyong* window = Open();
    ASSERT_NE(window, nullptr);
    // All four search buttons have no caption. Their glyph must draw more than 40 pixels, and the
    // button's name is streamed so a failure says which one.
    for (TBitBtn* button : {window->BitBtn5, window->BitBtn6, window->BitBtn7, window->BitBtn8}) {
        EXPECT_TRUE(button->Caption().empty());
        EXPECT_GT(DrawnPixels(*button->Glyph()), 40) << button->Name().c_str();
    }
}

TEST_F(LendingTest, BothRequiredFieldsAndARefusedStockUpdateLeaveNoLoan) {
    // The trigger aborts every update of 备用机库, so the third save passes both field checks and
    // fails at the stock update.
    Run("create trigger refuse before update on 备用机库 begin select raise(abort, 'stock locked'); end");
    Tlingyong* window = Open();
    ASSERT_NE(window, nullptr);
    PushModalAnswer({IDOK, ""});
    // With nothing filled in, the first check is the spare's IMEI, and the focus goes back to
    // Edit1.
    Click(window->BitBtn1);
    EXPECT_TRUE(AskedAt(0, "备用手机串码不能为空！", "提示", MB_ICONERROR));
    EXPECT_TRUE(window->Edit1->Focused());
    SimulateTyping("333");
    PressKey(VK_RETURN);
    PushModalAnswer({IDOK, ""});
    // With 333 taken, the next check is the customer name, and the focus moves to Edit7.
    Click(window->BitBtn1);
    EXPECT_TRUE(AskedAt(1, "顾客姓名不能为空！", "提示", MB_ICONERROR));
    EXPECT_TRUE(window->Edit7->Focused());
    SimulateTyping("李四");
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn1);
    ASSERT_EQ(ModalQuestions().size(), 3u);
    // The third box carries the database's error text raised by the trigger.
    EXPECT_NE(ModalQuestions()[2].text.find("stock locked"), AnsiString::npos);
    // The loan insert is undone together with the failed stock update, since both run in one
    // transaction.
    EXPECT_EQ(Scalar("select count(*) from 领用记录"), "0") << "rolled back with the stock update";
    EXPECT_EQ(window->Edit7->Text(), "李四") << "the fields keep their contents";
}

// The phone taken into the form is lent from another window before the
// loan is saved: the loan is refused, not recorded twice over one phone.
TEST_F(LendingTest, APhoneLentElsewhereSinceItWasTakenIsNotLentAgain) {
    Tlingyong* window = Open();
    ASSERT_NE(window, nullptr);
    Type(window->Edit1, "333");
    PressKey(VK_RETURN);
    ASSERT_EQ(window->Edit2->Text(), "333");
    // This SQL stands in for another window lending 333 between taking it into the form and
    // saving.
    Run("update 备用机库 set 领用=true,顾客姓名='王五',领用日期='2026-12-09' where 串码='333'");
    SimulateTyping("李四");
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn1);
    // A single box: the changed row is reported and no success box follows.
    ASSERT_EQ(ModalQuestions().size(), 1u) << "no 备用手机领用录入成功！";
    EXPECT_TRUE(AskedAt(0, kRowChangedText,
                        "错误", MB_ICONERROR));
    EXPECT_EQ(Scalar("select count(*) from 领用记录"), "0") << "the loan rolled back with the stock update";
    // The stock row keeps the other lending's customer and day; the form's save did not overwrite
    // it.
    EXPECT_EQ(Scalar("select 顾客姓名||'|'||领用日期 from 备用机库 where 串码='333'"), "王五|2026-12-09");
    EXPECT_EQ(window->Edit7->Text(), "李四") << "the fields keep their contents";
}

// The search grid keeps its columns' widths, so a whole IMEI does not fit
// in 串码: where the mouse rests on it (a real move on the X server), the
// cell's tooltip shows it whole.
TEST_F(LendingTest, RealWindowACutImeiShowsWholeWhereTheMouseRests) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const AnsiString imei = "990000862471854";
    // A 15-digit IMEI under a brand of its own, so the search lists exactly this row and its cell
    // is too narrow for it.
    InsertSpare(DM1->ADOall, imei, "摩托罗拉", "Edge 40", "蓝", "充电器");
    Tlingyong* window = Open();
    ASSERT_NE(window, nullptr);
    Type(window->Edit3, "摩托罗拉");
    PressKey(VK_RETURN);
    ASSERT_EQ(Found(), (std::vector<AnsiString>{imei}));
    const RECT cell = CellOf(window->DBGridVyn1, "串码", 0);
    // The mouse is parked at 1,1 first, so the move into the cell is a real change of position.
    ASSERT_TRUE(Xdotool("mousemove 1 1"));
    // The target is 5 pixels inside the cell's left edge and halfway down it.
    RealMove(GridHandle(window->DBGridVyn1), {cell.left + 5, (cell.top + cell.bottom) / 2});
    // The clock stands still here: the tooltip's pause passes by hand.
    AdvanceClock(20);
    // The check tests that the hint window exists before asking whether it is showing.
    const auto shown = [] { return Application->HintWindow() && Application->HintWindow()->IsShowing(); };
    ASSERT_TRUE(PumpUntil(shown, 3000)) << "no tooltip";
    EXPECT_EQ(Application->HintWindow()->Caption(), imei);
    SaveScreenScreenshot(ScreenshotDir() + "app-lingyong-imei-tooltip.png");
    // CancelHint keeps the tooltip from outliving the test.
    Application->CancelHint();
}

// With real clicks and keys: the loan day's calendar dropped, a day moved
// to in it but not chosen, the calendar left by a click into 说明, the
// remark typed there (digits and Chinese), 确定领用 clicked: the loan holds
// the remark and the day the picker shows, the stock the same day.
TEST_F(LendingTest, RealWindowALoanWhoseCalendarWasLeftByAClickStoresItsRemarkAndTheChosenDay) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    Tlingyong* window = Open();
    ASSERT_NE(window, nullptr);
    Type(window->Edit1, "111");
    PressKey(VK_RETURN);
    ASSERT_EQ(window->Edit2->Text(), "111");
    Type(window->Edit7, "王明");
    TDateTimePicker* picker = window->DateTimePicker1;
    picker->SetDate(EncodeDate(2026, 12, 9));
    // The click lands 8 pixels from the picker's right edge, on its arrow, and the calendar must
    // drop.
    RealClick(picker->Handle(), {picker->Width() - 8, picker->Height() / 2});
    ASSERT_TRUE(picker->DroppedDown());
    RealKeys("Left");
    TEdit* remark = window->Edit9;
    // The click near Edit9's right edge must both close the calendar and give Edit9 the focus.
    RealClick(remark->Handle(), {remark->Width() - 6, remark->Height() / 2});
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_TRUE(remark->Focused()) << "the click did not reach 说明";
    RealTyping("2025年款，押金200");
    // Real keys arrive through the X server, so the test pumps until the text is complete or the
    // wait ends.
    PumpUntil([&] { return remark->Text() == "2025年款，押金200"; }, 1000);
    EXPECT_EQ(remark->Text(), "2025年款，押金200");
    EXPECT_EQ(DateToStr(picker->Date()), "2026-12-09");
    PushModalAnswer({IDOK, ""});
    RealClick(window->BitBtn1->Handle(), {window->BitBtn1->Width() / 2, window->BitBtn1->Height() / 2});
    PumpUntil([] { return !ModalQuestions().empty(); }, 2000);
    EXPECT_TRUE(AskedAt(0, "备用手机领用录入成功！", "系统提示", MB_ICONQUESTION));
    // The remark, with digits and a full-width comma, is stored unchanged, and the day is the
    // picker's, not the one moved to.
    EXPECT_EQ(Scalar("select 说明||'|'||领用日期 from 领用记录 where 备用机串码='111'"), "2025年款，押金200|2026-12-09");
    EXPECT_EQ(Scalar("select 领用日期 from 备用机库 where 串码='111'"), "2026-12-09");
}

}  // namespace
