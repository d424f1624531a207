// The service-order statements, written as the Access dialect the data
// layer translates.
#include "app/serviceorders.h"

#include "app/databasetrouble.h"
#include "app/daterange.h"
#include "app/statements.h"
#include "platform/data/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace {

// The states the working lists show; a write on a listed order requires
// its order still to be in it.
const AnsiString kWaitingForFactory = "退货=false and 已返厂=false";
// A listed order at the factory: sent, not yet back, and not refunded.
const AnsiString kAtFactory = "退货=false and 已返厂=true and 已返回=false";
// Back from the factory and not yet delivered. The closing parenthesis lets callers append "and"
// without a space.
const AnsiString kDeliverable = "(已返回=true)and (已交付=false)";

// "column='value'", or "column is null" for a null read.
AnsiString ReadAs(TDataSet* row, const char* column) {
    // A null column cannot match "=", so it is compared with "is null". For example,
    // 编号='0000000012' or 串码 is null.
    const TField* field = row->FieldByName(column);
    return AnsiString(column) + (field->IsNull() ? AnsiString(" is null") : "=" + QuotedStr(field->AsString()));
}

// The update's condition: the order as shown, in the state it was listed in.
AnsiString Where(const TShownOrder& order, const AnsiString& state) {
    // The state condition is added to the update, so an order that another window has already
    // moved on matches no row and the update answers 0.
    return " where " + order.Condition + " and " + state;
}

}  // namespace

TShownOrder ShownOrder(TDataSet* row) {
    // The condition is on both 编号 and 串码. If the number is reused by a new reception with another
    // 串码, the condition no longer matches.
    return {ReadAs(row, "编号") + " and " + ReadAs(row, "串码"), row->FieldByName("编号")->AsString()};
}

AnsiString NextOrderNumber(TADOQuery* query) {
    OpenStatement(query, "select max(编号) as 最大编号 from 流水记录");
    AnsiString largest = query->FieldByName("最大编号")->AsString();
    // An empty max (no orders) or " " starts from ten zeros. Otherwise only the first ten
    // characters count.
    largest = largest.empty() || largest == " " ? AnsiString("0000000000") : largest.substr(0, 10);
    // The next number is a 32-bit integer too: past the range it fails with
    // the conversion error a stored number out of range gives.
    const Integer next = StrToInt(IntToStr(Int64(StrToInt(largest)) + 1));
    return Format("%.10d", {next});
}

void FillDistinctValues(TADOQuery* query, TStrings* items, const AnsiString& column, const AnsiString& table) {
    // The column and table are put into the statement unquoted, so they must be names. The items
    // are cleared only after the query opens, so a failed query keeps the old list.
    OpenStatement(query, "select distinct " + column + " from " + table);
    items->Clear();
    for (; !query->Eof(); query->Next()) items->Add(query->FieldByName(column)->AsString());
}

void FillDistinctList(TADOQuery* query, TStrings* items, const AnsiString& column) {
    FillDistinctValues(query, items, column, "流水记录");
}

bool ImeiInService(TADOQuery* query, const AnsiString& imei) {
    // An order counts as in service until it is delivered, whatever its other flags, refunds
    // included.
    OpenStatement(query, "select * from 流水记录 where (串码 =" + QuotedStr(imei) + ")and (已交付=false)");
    return !query->Eof();
}

void InsertReception(TADOQuery* query, const TReceptionRecord& r) {
    // The price is put into the statement unquoted as a number, so it is checked before the query
    // is touched.
    if (!IsValidPrice(r.Price)) throw EConvertError("'" + r.Price + "' is not a valid price");
    query->Close();
    TStrings* sql = query->SQL();
    sql->Clear();
    sql->Add("insert into 流水记录([编号],[串码],[品牌],[型号],[配件],[颜色],[厂家],[价格],[顾客姓名],[电话],[故障现象],");
    sql->Add("[处理意见],[接待备注],[接待日期],[接待经手人],[退货],[已返厂]) values (" + QuotedStr(r.Number) + ",");
    sql->Add(QuotedStr(r.Imei) + "," + QuotedStr(r.Brand) + "," + QuotedStr(r.Model) + "," + QuotedStr(r.Accessories) +
             ",");
    sql->Add(QuotedStr(r.Color) + "," + QuotedStr(r.Maker) + "," + r.Price + "," + QuotedStr(r.CustomerName) + "," +
             QuotedStr(r.Phone) + ",");
    sql->Add(QuotedStr(r.Fault) + "," + QuotedStr(r.Handling) + "," + QuotedStr(r.Remark) + "," + QuotedStr(r.Date) +
             "," + QuotedStr(r.Operator) + ",");
    // A new reception is neither refunded nor sent to the factory.
    sql->Add("false,false)");
    RequireRowWritten(query->ExecSQL());
}

void OpenOrder(TADOQuery* query, const AnsiString& number) {
    // Matches the number exactly. When there is no such order, the query is at Eof.
    OpenStatement(query, "select * from 流水记录 where 编号 =" + QuotedStr(number));
}

int DeleteOrder(TADOQuery* query, const TShownOrder& order) {
    // The deletion is tied only to the shown 编号 and 串码, not to any state. It answers the rows
    // deleted.
    return RunStatement(query, "delete from 流水记录 where " + order.Condition);
}

void OpenFactoryQueue(TADOQuery* query) {
    // Oldest receptions come first.
    OpenStatement(query, "select * from 流水记录 where " + kWaitingForFactory + " order by 接待日期");
}

int MarkSentToFactory(TADOQuery* query, const TShownOrder& order, const AnsiString& date, const AnsiString& op,
                      const AnsiString& remark) {
    return RunStatement(query, "update 流水记录 set 已返厂=true,返厂日期=" + QuotedStr(date) + ",返厂经手人=" +
                                   QuotedStr(op) + ",返厂备注=" + QuotedStr(remark) + Where(order, kWaitingForFactory));
}

void OpenAtFactory(TADOQuery* query) {
    OpenStatement(query, "select * from 流水记录 where " + kAtFactory + " order by 接待日期");
}

int MarkBackFromFactory(TADOQuery* query, const TFactoryReturn& r) {
    const AnsiString where = Where(r.Order, kAtFactory);
    // A refund sets only 退货 and records no date, operator or remark. 已返回 stays false, which takes
    // the order out of kAtFactory.
    if (r.Refunded) return RunStatement(query, "update 流水记录 set 退货=true" + where);
    const AnsiString back = "update 流水记录 set 返回日期=" + QuotedStr(r.Date) + ",返回经手人=" + QuotedStr(r.Operator) +
                            ",返回备注=" + QuotedStr(r.Remark) + ",已返回=true,";
    // A plain return clears 已换机 and leaves the 新 columns untouched.
    if (!r.Exchanged) return RunStatement(query, back + "已换机=false" + where);
    // The new price is checked only when it goes into the statement, which happens for exchanges.
    if (!IsValidPrice(r.NewPrice)) throw EConvertError("'" + r.NewPrice + "' is not a valid price");
    return RunStatement(query, back + "已换机=true,新串码=" + QuotedStr(r.NewImei) + ",新品牌=" + QuotedStr(r.NewBrand) +
                                   ",新型号=" + QuotedStr(r.NewModel) + ",\r\n新配件=" + QuotedStr(r.NewAccessories) +
                                   ",新颜色=" + QuotedStr(r.NewColor) + ",新价格=" + r.NewPrice + where);
}

void OpenDeliverable(TADOQuery* query, const TDeliveryFilters& f) {
    // Each filter becomes '%text%', so an empty filter still needs a non-null column. The filters
    // are f[0] 串码, f[1] 品牌, f[2] 型号, f[3] 颜色, f[4] 顾客姓名, f[5] 电话.
    const auto contains = [](const AnsiString& text) { return QuotedStr("%" + text + "%"); };
    OpenStatement(query, "select * from 流水记录 where " + kDeliverable + "and (串码 like " + contains(f[0]) +
                             ")\r\nand (品牌 like " + contains(f[1]) + ")and (型号 like " + contains(f[2]) +
                             ")and \r\n(颜色 like " + contains(f[3]) + ")and (顾客姓名 like " + contains(f[4]) +
                             ")and (电话 like " + contains(f[5]) + ")");
}

int MarkDelivered(TADOQuery* query, const TShownOrder& order, const AnsiString& date, const AnsiString& op,
                  const AnsiString& remark) {
    // 已交付 is set only while the order is still deliverable.
    return RunStatement(query, "update 流水记录 set 交付日期=" + QuotedStr(date) + ",交付经手人=" + QuotedStr(op) +
                                   ",交付备注=" + QuotedStr(remark) + ",已交付=true" + Where(order, kDeliverable));
}

void OpenOverdueReceived(TADOQuery* query, TDateTime today) {
    // Orders not yet sent whose 接待日期 falls outside DateRange from today back to today minus 3
    // days.
    OpenStatement(query, "select * from 流水记录 where (已返厂=false)and not(" + DateRange("接待日期", today, today - 3) + ")");
}

void OpenOverdueAtFactory(TADOQuery* query, TDateTime today) {
    // Same rule with a 10-day window on 返厂日期.
    OpenStatement(query, "select * from 流水记录 where (已返厂=true)and(已返回=false)and not(" +
                             DateRange("返厂日期", today, today - 10) + ")");
}

void OpenOverdueBack(TADOQuery* query, TDateTime today) {
    // Same rule with a 1-day window on 返回日期, for orders back but neither refunded nor delivered.
    OpenStatement(query, "select * from 流水记录 where (已返回=true)and(退货=false)and(已交付=false)and not(" +
                             DateRange("返回日期", today, today - 1) + ")");
}

void OpenHistory(TADOQuery* query, THistoryState state, THistoryDate date, TDateTime from, TDateTime to) {
    // conditions is indexed by state and columns by date, only when they are not hsAll or hdAll.
    static const char* const conditions[] = {
        "(退货=false) and (已返厂=false)",
        "(退货=false) and (已返厂=true) and (已返回=false)",
        "(退货=false) and (已返厂=true) and (已返回=true) and (已交付=false)",
        "(退货=false) and (已返厂=true) and (已返回=true) and (已交付=true)",
        "(退货=true)",
    };
    static const char* const columns[] = {"接待日期", "返厂日期", "返回日期", "交付日期"};
    const bool anyState = state == hsAll, anyDate = date == hdAll;
    AnsiString sql = "select * from 流水记录 ";
    // Both filters are joined with "and". Either one is used alone. With neither, every order is
    // opened.
    if (!anyState && !anyDate)
        sql += AnsiString("where ") + conditions[state] + " and(" + DateRange(columns[date], from, to) + ") ";
    else if (!anyState)
        sql += AnsiString("where ") + conditions[state];
    else if (!anyDate)
        sql += "where " + DateRange(columns[date], from, to);
    OpenStatement(query, sql);
}

void OpenHistoryByImei(TADOQuery* query, const AnsiString& text) {
    // A substring match anywhere in 串码.
    OpenStatement(query, "select * from 流水记录 where 串码 like " + QuotedStr("%" + text + "%"));
}
