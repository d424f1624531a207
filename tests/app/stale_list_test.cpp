// Two windows on one order number. A working list is open on 甲先生's order
// 0000000001; in 售后接待 the clerk deletes that order and receives 乙女士's
// phone, which gets 0000000001 again (the largest number plus one). A
// delivery, a send to the factory or a booking back from the list that is
// now out of date must not reach 乙女士's order: the clerk is told, and the
// table, read through the sqlite3 library, is as it was.
#include <gtest/gtest.h>

#include "app/fanchangfrm.h"
#include "app/fanhuicaozuofrm.h"
#include "app/fanhuifrm.h"
#include "app/jiaofucaozuofrm.h"
#include "app/jiaofufrm.h"
#include "app/jiedaifrm.h"
#include "app/shanchujilufrm.h"
#include "grid_probe.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "row_changed.h"
#include "support/other_connection.h"
#include "workflow_fixture.h"

namespace {

using Rows = std::vector<std::vector<AnsiString>>;

class StaleListTest : public WorkflowWindowTest {
protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        FreezeToday();
        AddOrder("0000000001", "甲机𠮷");
        Run("update 流水记录 set 顾客姓名='甲先生' where 编号='0000000001'");
        table_ = std::make_unique<OtherConnection>(DM1->ADOConnection1->DataSource());
    }

    void TearDown() override {
        table_.reset();
        WorkflowWindowTest::TearDown();
    }

    template <class T>
    T* Child() const {
        for (int i = 0; i < main_->MDIChildCount(); ++i)
            if (auto* child = dynamic_cast<T*>(main_->MDIChildren(i))) return child;
        return nullptr;
    }

    // In 售后接待: 删除记录 on 0000000001, then 乙女士's phone received, which
    // takes the number again; the reception window is closed afterwards.
    void DeleteAndReceiveAgain() {
        main_->N10->Click();
        ProcessMessages();
        Tjiedai* reception = Child<Tjiedai>();
        ASSERT_NE(reception, nullptr);
        reception->SetLeft(0);
        ProcessMessages();
        WhenShown(shanchujilu, [] {
            SimulateTyping("0000000001");
            PressKey(VK_RETURN);
            PushModalAnswer({IDOK, ""});  // the confirmation
            PushModalAnswer({IDOK, ""});  // 删除成功！
            PressKey(VK_RETURN);
            Click(shanchujilu->BitBtn2);
        });
        Click(reception->BitBtn2);
        ASSERT_EQ(reception->Label21->Caption(), "0000000001") << "the deleted number is offered again";
        Type(reception->Edit1, "乙机");
        Type(reception->Input(riBrand), "华为");
        Type(reception->Input(riModel), "P60");
        Type(reception->Input(riCustomerName), "乙女士");
        PushModalAnswer({IDCANCEL, ""});  // no voucher
        Click(reception->BitBtn1);
        ASSERT_EQ(table_->Rows("select 编号, 串码, 顾客姓名 from 流水记录"), (Rows{{"0000000001", "乙机", "乙女士"}}));
        reception->Close();
        ProcessMessages();
        ResetModalResponder();
    }

    Rows Table() { return table_->Rows("select * from 流水记录 order by 编号"); }

    // The only question asked since the last reset was the refusal.
    static void ExpectRefusal() {
        ASSERT_EQ(ModalQuestions().size(), 1u) << "no success is reported";
        EXPECT_TRUE(AskedAt(0, kRowChangedText, "错误", MB_ICONERROR));
    }

    std::unique_ptr<OtherConnection> table_;
};

TEST_F(StaleListTest, ADeliveryFromTheOutOfDateListLeavesTheNewOrderAlone) {
    Run("update 流水记录 set 已返厂=true,已返回=true,返回日期='2026-12-09'");
    main_->VxToolButton4->Click();
    ProcessMessages();
    Tjiaofu* list = Child<Tjiaofu>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ListedValues(DM1->ADOQuery3, "顾客姓名"), std::vector<AnsiString>{"甲先生"});

    ASSERT_NO_FATAL_FAILURE(DeleteAndReceiveAgain());
    // Another program brings the new order to the state the list shows, so
    // only the IMEI the list read tells the two apart.
    table_->Execute("update 流水记录 set 已返厂=1, 已返回=1, 返回日期='2026-12-10'");
    const Rows before = Table();

    WhenShown(jiafucaozuo, [] {
        EXPECT_EQ(jiafucaozuo->Edit9->Text(), "甲先生");
        SimulateTyping("甲先生取走");
        PushModalAnswer({IDOK, ""});  // the refusal
        Click(jiafucaozuo->BitBtn1);
    });
    list->OpenDeliveryDialog();
    ExpectRefusal();
    EXPECT_FALSE(jiafucaozuo->Visible()) << "the dialog on the vanished order closed";
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(ListedValues(DM1->ADOQuery3, "顾客姓名"), std::vector<AnsiString>{"乙女士"}) << "the list read again";
}

TEST_F(StaleListTest, ASendToTheFactoryFromTheOutOfDateListLeavesTheNewOrderAlone) {
    main_->VxToolButton11->Click();
    ProcessMessages();
    Tfanchang* window = Child<Tfanchang>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->ListView1->Items()->Count(), 1);

    // The new order waits for the factory as the old one did.
    ASSERT_NO_FATAL_FAILURE(DeleteAndReceiveAgain());
    const Rows before = Table();

    window->Button1->Click();  // 全选
    PushModalAnswer({IDOK, ""});  // the refusal
    window->BitBtn1->Click();
    // The window has no query of its own: the refusal names the order and
    // sends the clerk to a fresh list by opening the window again.
    ASSERT_EQ(ModalQuestions().size(), 1u) << "no success is reported";
    EXPECT_TRUE(AskedAt(0,
                        "编号为“0000000001”的单据已被修改或删除（可能是在另一个窗口中），本批手机都没有返厂！"
                        "请关闭本窗口后重新打开，核对后再操作。",
                        "错误", MB_ICONERROR));
    EXPECT_EQ(Table(), before);
    EXPECT_FALSE(DM1->ADOConnection1->InTransaction());
    EXPECT_EQ(Child<Tfanchang>(), window) << "the window stays with its ticks";
    window->Close();
    ProcessMessages();
    main_->VxToolButton11->Click();
    ProcessMessages();
    window = Child<Tfanchang>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->ListView1->Items()->Count(), 1);
    EXPECT_EQ(window->ListView1->Items()->Item(0)->SubItems()->Strings(0), "乙机") << "opened again, it lists anew";
}

TEST_F(StaleListTest, ABookingBackFromTheOutOfDateListLeavesTheNewOrderAlone) {
    Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-09'");
    main_->VxToolButton10->Click();
    ProcessMessages();
    Tfanhui* list = Child<Tfanhui>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ListedValues(DM1->ADOQuery2, "顾客姓名"), std::vector<AnsiString>{"甲先生"});

    ASSERT_NO_FATAL_FAILURE(DeleteAndReceiveAgain());
    table_->Execute("update 流水记录 set 已返厂=1, 返厂日期='2026-12-10'");
    const Rows before = Table();

    WhenShown(fanhuicaozuo, [] {
        Type(fanhuicaozuo->Edit18, "修好");
        PushModalAnswer({IDOK, ""});  // the refusal
        Click(fanhuicaozuo->BitBtn1);
    });
    DoubleClickRow(list->DBGridVyn1);
    ExpectRefusal();
    EXPECT_FALSE(fanhuicaozuo->Visible());
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(ListedValues(DM1->ADOQuery2, "顾客姓名"), std::vector<AnsiString>{"乙女士"});
}

}  // namespace
