// Booking phones back from the factory through synthetic input with the
// clock fixed: the list of the orders at the factory, the three outcomes
// saved through the dialog, the replacement's proposals and lists, the
// refused price and a statement the database rejects.
#include <gtest/gtest.h>

#include "app/fanhuicaozuofrm.h"
#include "app/fanhuifrm.h"
#include "datagrid/DBGridVyn.h"
#include "grid_probe.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "support/temp_dir.h"
#include "workflow_fixture.h"

namespace {

// Four orders are added with the clock fixed; orders 1 to 3 are marked at the factory with color
// and accessory, and order 4 is at the factory but refunded, which keeps it off the list.
class FactoryReturnTest : public WorkflowWindowTest {
protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        // A fixed today makes the stored return date predictable in the Repaired outcome.
        FreezeToday();
        AddOrder("0000000001", "A", "2026-12-08");
        AddOrder("0000000002", "B", "2026-12-01");
        AddOrder("0000000003", "C", "2026-12-05");
        AddOrder("0000000004", "D", "2026-12-02");
        Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-09',颜色='黑',配件='电池' where 编号<>'0000000004'");
        Run("update 流水记录 set 已返厂=true,退货=true where 编号='0000000004'");
    }

    // Toolbar button 10 opens the factory return list; the pending messages are run before the
    // child is looked up.
    Tfanhui* Open() {
        main_->VxToolButton10->Click();
        ProcessMessages();
        return OnlyChild<Tfanhui>();
    }

    // Listed gives the rows of ADOQuery2, the query behind the list, which the tests compare
    // against order numbers.
    std::vector<AnsiString> Listed() { return ListedValues(DM1->ADOQuery2); }
};

// Order 0002 was received first, then 0003, then 0001, so that is the expected order of the list.
TEST_F(FactoryReturnTest, TheListShowsTheOrdersAtTheFactoryOldestFirstInOneWindow) {
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Caption(), "手机由厂家返回");
    EXPECT_EQ(ChildPosition(list).x, 0);
    EXPECT_EQ(ChildPosition(list).y, 0);
    // A second click must bring back the open list rather than add one.
    main_->VxToolButton10->Click();
    EXPECT_EQ(OnlyChild<Tfanhui>(), list) << "the same window comes back";
    EXPECT_TRUE(IsListGrid(list->DBGridVyn1, DM1->ADOQuery2));
    EXPECT_EQ(GridFields(list->DBGridVyn1),
              (std::vector<AnsiString>{"串码", "品牌", "型号", "配件", "颜色", "厂家", "价格", "顾客姓名", "电话",
                                       "故障现象", "处理意见", "接待日期", "接待备注", "返厂日期", "返厂备注"}));
    EXPECT_TRUE(UncentredTitles(list->DBGridVyn1).empty());
    EXPECT_EQ(Listed(), (std::vector<AnsiString>{"0000000002", "0000000003", "0000000001"}))
        << "a refunded order is not at the factory";
    // The screenshot is written to the screenshot folder as a side effect.
    EXPECT_TRUE(SaveWindowScreenshot(list->Handle(), ScreenshotDir() + "app-fanhui.png"));
}

// One way to save the dialog: the refund box, the radio item, the remark,
// and what the order's columns read afterwards (`check`, joined by "|").
struct Outcome {
    // Used as the instantiated test's name.
    const char* name;
    bool refund;
    // Index of the radio item: 0 books a repair, 1 an exchange.
    int choice;
    const char* remark;
    // The expected column values, in the order check joins them.
    const char* stored;
    // ifnull turns a NULL column into empty text, since joining with a NULL makes the whole result
    // NULL.
    const char* check;
};

class FactoryOutcomeTest : public FactoryReturnTest, public ::testing::WithParamInterface<Outcome> {};

// Each outcome is booked on the first listed order (0002, brand B) and must leave it off the list.
TEST_P(FactoryOutcomeTest, IsWrittenAnnouncedAndTheOrderLeavesTheList) {
    const Outcome& o = GetParam();
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    InReturnDialog(list, [&](Tfanhuicaozuo* d) {
        EXPECT_EQ(d->Edit2->Text(), "B");
        EXPECT_EQ(d->Edit1->Text(), "2026-12-01");
        EXPECT_EQ(d->Edit14->Text(), "2026-12-09");
        if (o.refund) Click(d->CheckBox1);
        Choose(d->RadioGroup1, o.choice);
        // The replacement serial carries an apostrophe so the statement's quoting is exercised; it
        // is typed in the Refund case too.
        if (o.choice == 1) {
            Type(d->Edit16, "NEW'1");
            Type(d->ComboBox4, "诺基亚");
        }
        Type(d->Edit18, o.remark);
        PushModalAnswer({IDOK, ""});
        Click(d->BitBtn1);
        EXPECT_TRUE(AskedAt(0, "手机由厂家返回操作成功！", "提示", MB_ICONINFORMATION));
    });
    EXPECT_FALSE(fanhuicaozuo->Visible()) << "the dialog closed";
    // check is run as a select on the booked order and compared with stored.
    EXPECT_EQ(Scalar(AnsiString("select ") + o.check + " from 流水记录 where 编号='0000000002'"), o.stored) << o.name;
    EXPECT_EQ(Listed(), (std::vector<AnsiString>{"0000000003", "0000000001"}));
    EXPECT_EQ(DM1->ADOQuery2->RecordCount(), 2) << "the count drops by one";
}

// Refund sets 退货 to 1 and leaves 已返回 and 已换机 at 0 even with the exchange item chosen; Repaired
// keeps the apostrophe in its remark and stores operator 0001; Exchanged copies the old model,
// accessory and color and stores an empty price as 0, so (新价格=0) reads 1.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FactoryOutcomeTest,
    ::testing::Values(
        Outcome{"Refund", true, 1, "x",
                "1|0|0|||", "退货||'|'||已返回||'|'||已换机||'|'||ifnull(返回日期,'')||'|'||ifnull(返回备注,'')||'|'||ifnull(新串码,'')"},
        Outcome{"Repaired", false, 0, "换了'主板",
                "0|1|0|2026-12-10|0001|换了'主板|",
                "退货||'|'||已返回||'|'||已换机||'|'||返回日期||'|'||返回经手人||'|'||返回备注||'|'||ifnull(新串码,'')"},
        Outcome{"Exchanged", false, 1, "",
                "1|1|NEW'1|诺基亚|N95|电池|黑|1",
                "已返回||'|'||已换机||'|'||新串码||'|'||新品牌||'|'||新型号||'|'||新配件||'|'||新颜色||'|'||(新价格=0)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Order 4 is given a stored replacement brand, so that brand turns up among the offered values.
TEST_F(FactoryReturnTest, AnExchangeProposesTheOldPhoneKeepsTheBrandAndOffersStoredValues) {
    Run("update 流水记录 set 已换机=true,新品牌='三星' where 编号='0000000004'");
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    InReturnDialog(list, [&](Tfanhuicaozuo* d) {
        // The replacement group stays disabled until the exchange item is chosen.
        EXPECT_FALSE(d->GroupBox2->Enabled()) << "no replacement for a repair";
        Choose(d->RadioGroup1, 1);
        EXPECT_TRUE(d->GroupBox2->Enabled());
        EXPECT_TRUE(d->Edit16->Focused());
        EXPECT_EQ(d->ComboBox1->Text(), "N95");
        EXPECT_EQ(d->ComboBox2->Text(), "电池");
        EXPECT_EQ(d->ComboBox3->Text(), "黑");
        EXPECT_EQ(d->ComboBox4->Text(), "");
        Type(d->ComboBox4, "摩托");
        Type(d->ComboBox1, "V3");
        // Going back to repair disables the group, moves focus to the remark and clears the
        // proposed model, while the typed brand survives.
        Choose(d->RadioGroup1, 0);
        EXPECT_FALSE(d->GroupBox2->Enabled());
        EXPECT_TRUE(d->Edit18->Focused());
        EXPECT_EQ(d->ComboBox1->Text(), "");
        Choose(d->RadioGroup1, 1);
        EXPECT_EQ(d->ComboBox1->Text(), "N95") << "proposed again";
        EXPECT_EQ(d->ComboBox4->Text(), "摩托") << "the brand typed stays";

        // Dropping a list down fills it from stored values; the stored brand must be its last
        // entry.
        d->ComboBox4->SetDroppedDown(true);
        ProcessMessages();
        d->ComboBox4->SetDroppedDown(false);
        EXPECT_EQ(d->ComboBox4->Items()->IndexOf("三星"), d->ComboBox4->Items()->Count() - 1);
        d->ComboBox3->SetDroppedDown(true);
        ProcessMessages();
        d->ComboBox3->SetDroppedDown(false);
        EXPECT_GE(d->ComboBox3->Items()->IndexOf("黑"), 0);

        // Enter walks the replacement's fields to 保存.
        d->Edit16->SetFocus();
        // Each Enter must move focus to the next control in this list, ending on 保存.
        for (TWinControl* next : std::initializer_list<TWinControl*>{d->ComboBox4, d->ComboBox1, d->ComboBox2,
                                                                     d->ComboBox3, d->Edit17, d->Edit18, d->BitBtn1}) {
            PressKey(VK_RETURN);
            EXPECT_TRUE(next->Focused()) << AnsiToUtf8(next->Name());
        }
        EXPECT_TRUE(SaveWindowScreenshot(d->Handle(), ScreenshotDir() + "app-fanhuicaozuo.png"));
    });
}

// The bad price brings a question-icon message, keeps the dialog open with focus on the price, and
// books nothing.
TEST_F(FactoryReturnTest, APriceThatIsNoNumberIsRefusedAndNothingIsWritten) {
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    InReturnDialog(list, [&](Tfanhuicaozuo* d) {
        Choose(d->RadioGroup1, 1);
        d->Edit17->SetText("1.2.3");  // pasted past the key filter
        PushModalAnswer({IDOK, ""});
        Click(d->BitBtn1);
        EXPECT_TRUE(AskedAt(0, "价格必须是数字！", "系统提示", MB_ICONQUESTION));
        EXPECT_TRUE(d->Visible());
        EXPECT_TRUE(d->Edit17->Focused());
    });
    EXPECT_EQ(Scalar("select count(*) from 流水记录 where 已返回=true"), "0");
    // All three orders stay listed.
    EXPECT_EQ(Listed().size(), 3u);
}

// The trigger aborts every update of 流水记录 with its own message, which must reach the box the
// dialog shows.
TEST_F(FactoryReturnTest, ARejectedStatementShowsItsMessageAndTheDialogStays) {
    Run("create trigger refuse before update on 流水记录 begin select raise(abort, 'order is locked'); end");
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    InReturnDialog(list, [&](Tfanhuicaozuo* d) {
        PushModalAnswer({IDOK, ""});
        Click(d->BitBtn1);
        ASSERT_EQ(ModalQuestions().size(), 1u);
        EXPECT_NE(ModalQuestions()[0].text.find("order is locked"), AnsiString::npos);
        EXPECT_TRUE(d->Visible());
    });
    EXPECT_EQ(Scalar("select count(*) from 流水记录 where 已返回=true"), "0");
}

// Marking every order returned leaves the list empty, so a double click has no row to open.
TEST_F(FactoryReturnTest, DoubleClickingAnEmptyListOpensNothing) {
    Run("update 流水记录 set 已返回=true");
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Listed().empty());
    DoubleClickRow(list->DBGridVyn1);
    EXPECT_FALSE(fanhuicaozuo->Visible());
}

// A clerk arrowing down the list presses Down once more on its last row
// (the cursor then reports the end of the data): a double click on that row
// still opens its order.
TEST_F(FactoryReturnTest, ADoubleClickOpensTheLastOrderAfterDownWasPressedOnIt) {
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    const std::vector<AnsiString> listed = Listed();
    ASSERT_EQ(listed.size(), 3u);
    list->DBGridVyn1->SetFocus();
    // Three presses from the first of three rows: two reach the last row, the third runs past the
    // end.
    for (std::size_t i = 0; i < listed.size(); ++i) PressKey(VK_DOWN);
    bool shown = false;
    WhenShown(fanhuicaozuo, [&] {
        shown = true;
        EXPECT_EQ(DM1->ADOQuery2->FieldByName("编号")->AsString(), listed.back());
        Click(fanhuicaozuo->BitBtn4);
    });
    // Row 2 is the last row counting from zero; the dialog must open on the last listed order.
    DoubleClickRow(list->DBGridVyn1, 2);
    EXPECT_TRUE(shown) << "the dialog opened";
}

TEST_F(FactoryReturnTest, AfterATitleClickSortsTheListADoubleClickOpensTheOrderUnderIt) {
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    // At most three title clicks are tried until the first row's serial is C, the largest of A, B
    // and C; the bound ends the loop if sorting never gets there.
    for (int i = 0; i < 3 && DM1->ADOQuery2->FieldByName("串码")->AsString() != "C"; ++i) {
        ClickTitle(list->DBGridVyn1, 0);  // 串码
        DM1->ADOQuery2->First();
    }
    ASSERT_EQ(DM1->ADOQuery2->FieldByName("串码")->AsString(), "C") << "sorted by 串码 downwards";
    AnsiString opened;
    // The dialog must open on order 0003, the row carrying serial C.
    InReturnDialog(list, [&](Tfanhuicaozuo*) { opened = DM1->ADOQuery2->FieldByName("编号")->AsString(); });
    EXPECT_EQ(opened, "0000000003");
}

// The booking reads the list again; the rows stay in the order the title's
// marker shows.
TEST_F(FactoryReturnTest, AfterABookingTheSortedListIsStillInTheOrderItsMarkerShows) {
    // A fifth order is put at the factory so that its reception date falls between those of 0002
    // and 0003.
    AddOrder("0000000005", "E", "2026-12-03");
    Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-09' where 编号='0000000005'");
    Tfanhui* list = Open();
    ASSERT_NE(list, nullptr);
    // One click sorts by 串码 upwards, putting order 0001 with serial A first; booking it as a
    // repair removes it.
    ClickTitle(list->DBGridVyn1, 0);  // 串码 upwards
    DM1->ADOQuery2->First();
    InReturnDialog(list, [&](Tfanhuicaozuo* d) {
        EXPECT_EQ(d->Edit2->Text(), "A");
        Choose(d->RadioGroup1, 0);
        PushModalAnswer({IDOK, ""});
        Click(d->BitBtn1);
    });
    EXPECT_EQ(list->DBGridVyn1->Columns()->Items(0)->Title()->SortMarker(), smDownVyn);
    // Serials B, C and E are kept in 串码 order after the list is read again; by reception date the
    // order would be 0002, 0005, 0003.
    EXPECT_EQ(Listed(), (std::vector<AnsiString>{"0000000002", "0000000003", "0000000005"}))
        << "by 串码, not by the reception date";
}

}  // namespace
