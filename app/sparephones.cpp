// The spare-phone statements, written as the Access dialect the data
// layer translates.
#include "app/sparephones.h"

#include <algorithm>

#include "app/databasetrouble.h"
#include "app/daterange.h"
#include "app/statements.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

// Builds the SQL for the spare-phone register (备用机库) and its loan records (领用记录) and runs it, with
// OpenStatement for reads and RunStatement for writes. The writes that must store a row pass their
// count to RequireRowWritten. MarkSpareLent and MarkSpareReturned each require the 领用 flag to hold
// its opposite value, so a phone changes state only from the other state. Column names go into the
// statements unquoted, and only SearchSpares checks its column against this list first.
const std::array<const char*, 6> SpareSearchColumns = {"串码", "品牌", "型号", "颜色", "配件", "顾客姓名"};

void OpenSpares(TADOQuery* query) { OpenStatement(query, "select * from 备用机库"); }

// Reuses OpenSpare, so the query is left open on the matching rows; any first row, including one
// of several with the same IMEI, counts as existing.
bool SpareExists(TADOQuery* query, const AnsiString& imei) {
    OpenSpare(query, imei);
    return !query->Eof();
}

void InsertSpare(TADOQuery* query, const AnsiString& imei, const AnsiString& brand, const AnsiString& model,
                 const AnsiString& color, const AnsiString& accessories) {
    // 领用, 顾客姓名 and 领用日期 are not in the column list, so the new row gets whatever the table stores
    // for them by itself.
    RequireRowWritten(RunStatement(query, "insert into 备用机库([串码],[品牌],[型号],[颜色],[配件]) values (" +
                                              QuotedStr(imei) + "," + QuotedStr(brand) + "," + QuotedStr(model) + "," +
                                              QuotedStr(color) + "," + QuotedStr(accessories) + ")"));
}

// The column's name goes into the statement as it is: only a known one.
void SearchSpares(TADOQuery* query, const AnsiString& column, const AnsiString& text) {
    // Each listed name is compared with `column` by its text; the throw comes before any statement
    // is built or run.
    if (std::find(SpareSearchColumns.begin(), SpareSearchColumns.end(), column) == SpareSearchColumns.end())
        throw EDatabaseError("“" + column + "”不是备用机库中可以检索的列！请从列表中选择。");
    // Text "138" becomes like '%138%'; QuotedStr wraps the whole pattern, so quotes typed in the
    // text cannot end the literal.
    OpenStatement(query, "select * from 备用机库 where " + column + " like " + QuotedStr("%" + text + "%"));
}

void OpenSpare(TADOQuery* query, const AnsiString& imei) {
    OpenStatement(query, "select * from 备用机库 where 串码 =" + QuotedStr(imei));
}

void SearchSparesInStock(TADOQuery* query, const AnsiString& column, const AnsiString& text) {
    // Only rows with 领用=false are returned, and the brackets keep the like condition grouped apart
    // from that flag.
    OpenStatement(query, "select 串码,品牌,型号,颜色 from 备用机库 where (" + column + " like " +
                             QuotedStr("%" + text + "%") + ")and (领用=false)");
}

void InsertLoan(TADOQuery* query, const TLoan& l) {
    // The "\r\n" pieces only break the statement text into lines; the date goes in as the quoted
    // text the caller gives.
    RequireRowWritten(RunStatement(
        query, "insert into 领用记录([顾客],[故障机串码],[故障机型号],[说明],[领用日期],[备用机串码],[备用机品牌],"
               "[备用机型号],[备用机颜色],[备用机配件])\r\nvalues (" +
                   QuotedStr(l.Customer) + "," + QuotedStr(l.FaultyImei) + "," + QuotedStr(l.FaultyModel) + "," +
                   QuotedStr(l.Remark) + "," + QuotedStr(l.Date) + ",\r\n" + QuotedStr(l.Imei) + "," +
                   QuotedStr(l.Brand) + "," + QuotedStr(l.Model) + "," + QuotedStr(l.Color) + "," +
                   QuotedStr(l.Accessories) + ")"));
}

int MarkSpareLent(TADOQuery* query, const AnsiString& imei, const AnsiString& customer, const AnsiString& date) {
    // The count comes straight from RunStatement: a second lending of the same IMEI finds 领用
    // already true and updates 0 rows.
    return RunStatement(query, "update 备用机库 set 领用=true,顾客姓名=" + QuotedStr(customer) + ",领用日期=" +
                                   QuotedStr(date) + " where 串码=" + QuotedStr(imei) + " and 领用=false");
}

void OpenLoans(TADOQuery* query, TLoanState state, bool allDates, TDateTime from, TDateTime to) {
    // Indexed by the state: lsOpen (0) selects unreturned loans and lsReturned (1) selects
    // returned ones; lsAll is handled first, so it never indexes this array.
    static const char* const conditions[] = {"已返还=false", "已返还=true"};
    // Built on every call, though the allDates branches do not use it.
    const AnsiString range = DateRange("领用日期", from, to);
    AnsiString sql;
    // For example, lsReturned without allDates gives "where (已返还=true)and(<range>) order by 领用日期".
    if (state == lsAll)
        sql = allDates ? "select * from 领用记录  order by 领用日期"
                       : "select * from 领用记录 where " + range + " order by 领用日期";
    else if (allDates)
        sql = AnsiString("select * from 领用记录 where ") + conditions[state] + " order by 领用日期";
    else
        sql = AnsiString("select * from 领用记录 where (") + conditions[state] + ")and(" + range + ") order by 领用日期";
    OpenStatement(query, sql);
}

void OpenLoansBySpareImei(TADOQuery* query, const AnsiString& text) {
    OpenStatement(query, "select * from 领用记录 where 备用机串码 like " + QuotedStr("%" + text + "%") + " order by 领用日期");
}

void MarkSpareReturned(TADOQuery* query, const AnsiString& imei, const AnsiString& customer) {
    // The row count is not checked; the customer condition leaves a phone lent to someone else
    // untouched.
    RunStatement(query, "update 备用机库 set 领用=false,顾客姓名=null,领用日期=null where 串码=" + QuotedStr(imei) +
                            " and 领用=true and 顾客姓名=" + QuotedStr(customer));
}
