// The deletion and the send-to-factory batch below their windows, with the
// modal responder answering: what is deleted or marked, and that success is
// said only after the commit. What the operator does in the windows is
// tested on them (shanchujilufrm_test.cpp, fanchangfrm_test.cpp).
#include <gtest/gtest.h>

#include "app/factorysend.h"
#include "app/orderdeletion.h"
#include "order_fixture.h"
#include "row_changed.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modalresponder.h"

namespace {

// Three orders, 0000000001 to 0000000003. Each has IMEI plus its number as 串码 and 顾客 plus its
// number as customer, and is inserted as the reception window would insert it.
class Orders : public OrderDatabase {
protected:
    void SetUp() override {
        OrderDatabase::SetUp();
        for (const char* number : {"0000000001", "0000000002", "0000000003"}) {
            TReceptionRecord r = Phone(number, AnsiString("IMEI") + number);
            r.CustomerName = AnsiString("顾客") + number;
            InsertReception(query_, r);
        }
    }

    // Gives the numbers of all stored orders in order, each followed by a space. For example,
    // "0000000001 0000000003 " after 0000000002 is deleted.
    AnsiString Remaining() {
        AnsiString numbers;
        // The scalar value is not used. The call only opens ADO123 on the statement so the loop
        // below can walk every row.
        Scalar("select 编号 from 流水记录 order by 编号");  // leaves ADO123 on the first row
        for (TADOQuery* q = dm_->ADO123; !q->Eof(); q->Next()) numbers += q->FieldByName("编号")->AsString() + " ";
        return numbers;
    }

    // The clock stays frozen at 2026-12-10 for the whole test, so the 返厂日期 written by
    // SendToFactory can be compared with a fixed date.
    FrozenClockScope clock_{EncodeDate(2026, 12, 10)};
};

// Lookup gives the order's texts: index 0 is the 串码 and index 7 the customer. Two dialogs are
// answered, the confirmation and the success. After a delete CanDelete is false, and no
// transaction is left open.
TEST_F(Orders, DeletingALookedUpOrderRemovesExactlyIt) {
    TOrderDeletion deletion(*dm_);
    const auto texts = deletion.Lookup("0000000002");
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ((*texts)[0], "IMEI0000000002");
    EXPECT_EQ((*texts)[7], "顾客0000000002");
    ASSERT_TRUE(deletion.CanDelete());

    Answer(IDOK);  // confirm
    Answer(IDOK);  // 删除成功！
    EXPECT_TRUE(deletion.DeleteLookedUp(0));
    EXPECT_EQ(Remaining(), "0000000001 0000000003 ");
    ASSERT_EQ(ModalQuestions().size(), 2u);
    EXPECT_EQ(ModalQuestions()[0].text, "确实要删除该编号的接待记录？该操作不可恢复！请谨慎操作！");
    EXPECT_EQ(ModalQuestions()[1].text, "删除成功！");
    EXPECT_FALSE(deletion.CanDelete());
    EXPECT_FALSE(dm_->ADOConnection1->InTransaction());
}

// Each case fails at a different step. The trigger aborts the delete itself. The deferred foreign
// key lets the delete through, but the commit fails because guard still refers to 0000000002.
// Either way all three orders stay, only the error is shown, and the same order may be tried
// again.
TEST_F(Orders, ADeletionThatFailsOrIsNotCommittedShowsTheErrorAndNoSuccess) {
    const struct {
        const char* setUp;
        const char* shown;
    } cases[] = {
        {"create trigger refuse before delete on 流水记录 begin select raise(abort, 'order is locked'); end",
         "order is locked"},
        // The delete passes and the commit fails.
        {"create table guard(number TEXT references 流水记录(编号) deferrable initially deferred);"
         "insert into guard values('0000000002'); pragma foreign_keys=on",
         "FOREIGN KEY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Run(c.setUp);
        // Empties the dialog record, so the count below covers only this case.
        ResetModalResponder();
        TOrderDeletion deletion(*dm_);
        ASSERT_TRUE(deletion.Lookup("0000000002").has_value());
        Answer(IDOK);  // confirm
        Answer(IDOK);  // the error
        EXPECT_FALSE(deletion.DeleteLookedUp(0));
        ASSERT_EQ(ModalQuestions().size(), 2u) << "no 删除成功！";
        EXPECT_NE(ModalQuestions()[1].text.find(c.shown), AnsiString::npos) << ModalQuestions()[1].text;
        EXPECT_FALSE(dm_->ADOConnection1->InTransaction());
        EXPECT_EQ(Remaining(), "0000000001 0000000002 0000000003 ");
        EXPECT_TRUE(deletion.CanDelete()) << "the shown order may be tried again";
        // Undoes this case's setup so the next case meets only its own.
        Run("pragma foreign_keys=off; drop trigger if exists refuse; drop table if exists guard");
    }
}

// Another window deleted the looked-up order and the next reception took
// its number: the dialog's order is gone, and the new one stays.
TEST_F(Orders, AnOrderReplacedSinceItsLookUpIsNotDeleted) {
    // Between the look-up and the delete, the order is replaced by a new reception with the same
    // number but 串码 乙机. The deletion must refuse and keep the new row, so a number match alone is
    // not enough to delete.
    TOrderDeletion deletion(*dm_);
    ASSERT_TRUE(deletion.Lookup("0000000003").has_value());
    Run("delete from 流水记录 where 编号='0000000003'");
    InsertReception(query_, Phone("0000000003", "乙机"));
    Answer(IDOK);  // confirm
    Answer(IDOK);  // the refusal
    EXPECT_FALSE(deletion.DeleteLookedUp(0));
    ASSERT_EQ(ModalQuestions().size(), 2u) << "no 删除成功！";
    EXPECT_EQ(ModalQuestions()[1].text,
              kRowChangedText);
    EXPECT_EQ(Remaining(), "0000000001 0000000002 0000000003 ");
    EXPECT_EQ(Scalar("select 串码 from 流水记录 where 编号='0000000003'"), "乙机");
    EXPECT_FALSE(deletion.CanDelete()) << "nothing is looked up any more";
    EXPECT_FALSE(dm_->ADOConnection1->InTransaction());
}

// The queue holds only orders not yet sent, oldest reception first. Here 0000000003, moved back to
// 2026-12-01, comes before 0000000001, and 0000000002, already sent, is left out. Each row has
// eleven texts after its number: the price 12.5 at index 6 and the customer at index 7.
TEST_F(Orders, TheFactoryQueueShowsEachWaitingOrderWithItsElevenTexts) {
    Run("update 流水记录 set 接待日期='2026-12-01', 价格=12.5 where 编号='0000000003'");
    Run("update 流水记录 set 已返厂=true where 编号='0000000002'");
    const std::vector<TFactoryQueueRow> rows = ReadFactoryQueue(*dm_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Number, "0000000003") << "oldest first";
    EXPECT_EQ(rows[0].SubItems, (std::vector<AnsiString>{"IMEI0000000003", "诺基亚", "N95", "", "", "", "12.5",
                                                         "顾客0000000003", "", "", ""}));
    EXPECT_EQ(rows[1].Number, "0000000001");
}

// Both ticked orders are marked in one batch with the frozen date, handler 0002 and the remark
// 批次'7. The doubled quote in the check's literal stands for that one quote. The unticked
// 0000000002 stays unsent.
TEST_F(Orders, TickedOrdersGoToTheFactoryInOneTransaction) {
    Answer(IDOK);
    EXPECT_TRUE(SendToFactory(*dm_, {Shown("0000000001"), Shown("0000000003")}, "批次'7", "0002"));
    EXPECT_EQ(ModalQuestions().back().text, "返厂成功！");
    EXPECT_EQ(Scalar("select count(*) from 流水记录 where 已返厂=true and 返厂日期='2026-12-10' and "
                     "返厂经手人='0002' and 返厂备注='批次''7'"),
              "2");
    EXPECT_EQ(Scalar("select 已返厂 from 流水记录 where 编号='0000000002'"), "False") << "unticked stays";
}

// The trigger puts a row into guard on each update, and the deferred foreign key rejects that row
// only at commit. So both updates succeed and the commit fails. Only the error dialog appears, no
// order stays marked, and no transaction is left open.
TEST_F(Orders, ABatchWhoseCommitFailsIsRolledBackWithoutSuccess) {
    Run("create table guard(number TEXT references 流水记录(编号) deferrable initially deferred)");
    Run("create trigger refuse after update on 流水记录 begin insert into guard values('none'); end");
    Run("pragma foreign_keys=on");
    Answer(IDOK);  // the error
    EXPECT_FALSE(SendToFactory(*dm_, {Shown("0000000001"), Shown("0000000002")}, "", "0002"));
    ASSERT_EQ(ModalQuestions().size(), 1u) << "no 返厂成功！";
    EXPECT_NE(ModalQuestions()[0].text.find("FOREIGN KEY"), AnsiString::npos) << ModalQuestions()[0].text;
    EXPECT_EQ(Scalar("select count(*) from 流水记录 where 已返厂=true"), "0") << "the whole batch rolled back";
    EXPECT_FALSE(dm_->ADOConnection1->InTransaction());
}

}  // namespace
