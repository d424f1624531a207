// The service-order statements on a fresh database: numbering, the
// reception insert with every field, the IMEI check, distinct lists, the
// price rules, deletion and sending to the factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "order_fixture.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace {

using ServiceOrders = OrderDatabase;

// NextOrderNumber offers the largest stored number plus one, padded to ten digits, not the row
// count plus one. An empty table gives 0000000001. After 0000000001 and 0000000041 are stored, it
// gives 0000000042, where a count would give 0000000003.
TEST_F(ServiceOrders, NumbersFollowTheLargestStoredOne) {
    EXPECT_EQ(NextOrderNumber(query_), "0000000001");
    InsertReception(query_, Phone("0000000001", "A"));
    EXPECT_EQ(NextOrderNumber(query_), "0000000002");
    InsertReception(query_, Phone("0000000041", "B"));
    EXPECT_EQ(NextOrderNumber(query_), "0000000042");
}

TEST_F(ServiceOrders, NumbersStayInsideThe32BitRange) {
    const struct {
        const char* largest;
        const char* next;  // nullptr: the conversion error, no number
    } cases[] = {
        {"2147483646", "2147483647"},
        {"2147483647", nullptr},
        {"9999999999", nullptr},
        {"00000000x1", nullptr},
    };
    // Each case empties the table first, so its one inserted number is the largest. The test
    // expects the next number only while it fits a signed 32-bit value. 2147483647 already stands
    // at that limit, 9999999999 lies past it and 00000000x1 holds a letter, and all three must
    // throw EConvertError.
    for (const auto& c : cases) {
        Run("delete from 流水记录");
        InsertReception(query_, Phone(c.largest, "A"));
        if (c.next)
            EXPECT_EQ(NextOrderNumber(query_), c.next) << c.largest;
        else
            EXPECT_THROW(NextOrderNumber(query_), EConvertError) << c.largest;
    }
}

TEST_F(ServiceOrders, TheReceptionInsertStoresEveryFieldAsTyped) {
    // The IMEI keeps its two leading spaces, and the check below compares it with r.Imei, so the
    // insert must store it without trimming.
    const TReceptionRecord r = FullPhone("0000000007", "  356938035643809");
    InsertReception(query_, r);

    OpenOrder(query_, "0000000007");
    ASSERT_FALSE(query_->Eof());
    // Brand, model, price and handler are written as literal values here; every other column is
    // compared with the field FullPhone put in the record.
    const std::pair<const char*, AnsiString> expected[] = {
        {"串码", r.Imei},       {"品牌", "诺基亚"},       {"型号", "N95"},         {"配件", r.Accessories},
        {"颜色", r.Color},      {"厂家", r.Maker},        {"价格", "12.5"},        {"顾客姓名", r.CustomerName},
        {"电话", r.Phone},      {"故障现象", r.Fault},    {"处理意见", r.Handling}, {"接待备注", r.Remark},
        {"接待日期", r.Date},   {"接待经手人", "0001"},
    };
    for (const auto& [column, value] : expected) EXPECT_EQ(query_->FieldByName(column)->AsString(), value) << column;
    // A new order starts as not refunded, not sent to the factory and not delivered.
    EXPECT_FALSE(query_->FieldByName("退货")->AsBoolean());
    EXPECT_FALSE(query_->FieldByName("已返厂")->AsBoolean());
    EXPECT_FALSE(query_->FieldByName("已交付")->AsBoolean());
}

TEST_F(ServiceOrders, APriceMustBeANumberBeforeAnyStatementRuns) {
    // A bare sign or a dot on either side of the digits still counts as a number.
    for (const char* price : {"0", "12", "12.5", "-5", ".5", "5."}) EXPECT_TRUE(IsValidPrice(price)) << price;
    // What the key filter lets through or a paste puts in is refused here.
    for (const char* price : {"", "-", ".", "1.2.3", "12a", "1,5", "0);delete from 流水记录;--", "１２", "--1"}) {
        // Each refused price must fail the check and also make the insert throw. The zero count at
        // the end shows that none of them, not even the one carrying SQL text, reached the table.
        EXPECT_FALSE(IsValidPrice(price)) << price;
        TReceptionRecord r = Phone("0000000001", "A");
        r.Price = price;
        EXPECT_THROW(InsertReception(query_, r), EConvertError) << price;
    }
    EXPECT_EQ(Scalar("select count(*) from 流水记录"), "0");
}

// A refund alone keeps the IMEI in service; only setting 已交付 takes it out.
TEST_F(ServiceOrders, AnImeiIsInServiceUntilItsOrderIsDelivered) {
    EXPECT_FALSE(ImeiInService(query_, "A"));
    InsertReception(query_, Phone("0000000001", "A"));
    EXPECT_TRUE(ImeiInService(query_, "A"));
    Run("update 流水记录 set 退货=true where 编号='0000000001'");
    EXPECT_TRUE(ImeiInService(query_, "A")) << "refunded but not delivered";
    Run("update 流水记录 set 已交付=true where 编号='0000000001'");
    EXPECT_FALSE(ImeiInService(query_, "A"));
    // The quoted text must match no row, which shows the IMEI is passed as a value.
    EXPECT_FALSE(ImeiInService(query_, "x' or '1'='1")) << "the IMEI is a value, not SQL";
}

TEST_F(ServiceOrders, DistinctListsOfferEachStoredValueOnceAndAreRefilled) {
    // The stale item must be gone even while the table is empty, so the fill clears the list
    // before reading.
    std::unique_ptr<TStringList> items(new TStringList);
    items->Add("stale");
    FillDistinctList(query_, items.get(), "品牌");
    EXPECT_EQ(items->Count(), 0);

    const char* brands[] = {"诺基亚", "摩托罗拉", "诺基亚"};
    int n = 1;
    for (const char* brand : brands) {
        // %.10d pads n to ten digits, so 1 gives 0000000001; the IMEI is n as text, so each row
        // differs.
        TReceptionRecord r = Phone(Format("%.10d", {n}), IntToStr(n));
        r.Brand = brand;
        InsertReception(query_, r);
        ++n;
    }
    FillDistinctList(query_, items.get(), "品牌");
    std::vector<AnsiString> got;
    for (int i = 0; i < items->Count(); ++i) got.push_back(items->Strings(i));
    // Sorted because the fill promises no order; the repeated 诺基亚 must appear once.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<AnsiString>{"摩托罗拉", "诺基亚"}));
    FillDistinctList(query_, items.get(), "配件");
    // All three rows share one 配件 value, and even an empty one is listed as a single item.
    EXPECT_EQ(items->Count(), 1) << "an empty value is one item";
}

TEST_F(ServiceOrders, DeletionRemovesOnlyTheShownOrderNotTheOneThatTookItsNumber) {
    InsertReception(query_, Phone("0000000001", "A"));
    InsertReception(query_, Phone("0000000002", "B"));
    // Shown keeps the order as it was listed, so later writes can tell whether the row still
    // matches.
    const TShownOrder second = Shown("0000000002");
    EXPECT_EQ(DeleteOrder(query_, second), 1);
    EXPECT_EQ(Scalar("select count(*) from 流水记录"), "1");
    // With 0000000002 gone, the largest stored number is 1 again, so 2 is offered a second time.
    EXPECT_EQ(NextOrderNumber(query_), "0000000002") << "the highest number is offered again";
    InsertReception(query_, Phone("0000000002", "C"));
    // The new 0000000002 carries IMEI C, not B, so the old shown order matches nothing and deletes
    // 0 rows.
    EXPECT_EQ(DeleteOrder(query_, second), 0);
    EXPECT_EQ(Scalar("select 串码 from 流水记录 where 编号='0000000002'"), "C");

    // An order stored without an IMEI (by another program) is found as shown too.
    Run("update 流水记录 set 串码=null where 编号='0000000001'");
    // A null IMEI still matches an order shown without one.
    EXPECT_EQ(DeleteOrder(query_, Shown("0000000001")), 1);
}

// A write on an order picked from a working list reaches it while it is as
// listed: not the order that took its number (another IMEI, the same
// state), nor the same order that another window moved on meanwhile.
TEST_F(ServiceOrders, AWriteOnAListedOrderReachesItOnlyWhileItIsAsListed) {
    // Builds a factory return for the shown order; the refunded flag decides between a refund and
    // a plain return.
    const auto back = [this](const TShownOrder& order, bool refunded) {
        TFactoryReturn r;
        r.Order = order;
        r.Refunded = refunded;
        r.Date = "2026-12-10";
        return MarkBackFromFactory(query_, r);
    };
    const struct {
        const char* name;
        const char* listed;   // the state its list shows
        const char* movedOn;  // what another window did to it
        std::function<int(const TShownOrder&)> write;
    } writes[] = {
        {"send", "已返厂=false", "已返厂=true",
         [this](const TShownOrder& o) { return MarkSentToFactory(query_, o, "2026-12-10", "0001", ""); }},
        {"refund", "已返厂=true", "已返厂=true,退货=true", [&](const TShownOrder& o) { return back(o, true); }},
        {"back", "已返厂=true", "已返厂=true,已返回=true", [&](const TShownOrder& o) { return back(o, false); }},
        {"deliver", "已返厂=true,已返回=true", "已返厂=true,已返回=true,已交付=true",
         [this](const TShownOrder& o) { return MarkDelivered(query_, o, "2026-12-10", "0001", ""); }},
    };
    for (const auto& w : writes) {
        // Without a change, the write reaches 1 row. After replaced (same number and flags,
        // another IMEI) or moved on (the flags advanced), it reaches 0.
        for (const char* change : {"none", "replaced", "moved on"}) {
            SCOPED_TRACE(std::string(w.name) + " / " + change);
            const AnsiString changeName = change, listed = w.listed;
            Run("delete from 流水记录");
            InsertReception(query_, Phone("0000000001", "甲"));
            // The listed flags are set before Shown, so the shown order records that state.
            Run("update 流水记录 set " + listed);
            const TShownOrder shown = Shown("0000000001");
            if (changeName == "replaced") {
                Run("delete from 流水记录");
                InsertReception(query_, Phone("0000000001", "乙"));
                // The replacement gets the same flags, so only its IMEI differs from what was
                // listed.
                Run("update 流水记录 set " + listed);
            } else if (changeName == "moved on") {
                Run(AnsiString("update 流水记录 set ") + w.movedOn);
            }
            EXPECT_EQ(w.write(shown), changeName == "none" ? 1 : 0);
        }
    }
}

TEST_F(ServiceOrders, TheFactoryQueueListsWaitingOrdersOldestFirst) {
    TReceptionRecord newer = Phone("0000000001", "A");
    newer.Date = "2026-12-09";
    TReceptionRecord older = Phone("0000000002", "B");
    older.Date = "2026-11-30";
    InsertReception(query_, newer);
    InsertReception(query_, older);
    InsertReception(query_, Phone("0000000003", "C"));
    InsertReception(query_, Phone("0000000004", "D"));
    // A refunded order and one sent to the factory must both stay out of the queue.
    Run("update 流水记录 set 退货=true where 编号='0000000003'");
    // The remark holds a quote, stored as typed, as the check at the end shows.
    EXPECT_EQ(MarkSentToFactory(query_, Shown("0000000004"), "2026-12-10", "0002", "批次'1"), 1);

    OpenFactoryQueue(query_);
    std::vector<AnsiString> numbers;
    for (; !query_->Eof(); query_->Next()) numbers.push_back(query_->FieldByName("编号")->AsString());
    // Only orders 2 and 1 wait, oldest reception date first: 2026-11-30, then 2026-12-09, even
    // though 1 was inserted first.
    EXPECT_EQ(numbers, (std::vector<AnsiString>{"0000000002", "0000000001"}));

    OpenOrder(query_, "0000000004");
    EXPECT_TRUE(query_->FieldByName("已返厂")->AsBoolean());
    EXPECT_EQ(query_->FieldByName("返厂日期")->AsString(), "2026-12-10");
    EXPECT_EQ(query_->FieldByName("返厂经手人")->AsString(), "0002");
    EXPECT_EQ(query_->FieldByName("返厂备注")->AsString(), "批次'1");
}

}  // namespace
