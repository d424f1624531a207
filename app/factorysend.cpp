// The send-to-factory batch.
#include "app/factorysend.h"

#include "app/transaction.h"
#include "platform/data/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"

std::vector<TFactoryQueueRow> ReadFactoryQueue(TDM1& dm) {
    // The column order is the order of SubItems, which the window shows after the number caption.
    static const char* const columns[] = {"串码", "品牌", "型号",   "配件",     "颜色",    "厂家",
                                          "价格", "顾客姓名", "电话", "故障现象", "处理意见"};
    std::vector<TFactoryQueueRow> rows;
    TADOQuery* query = dm.ADOall;
    for (OpenFactoryQueue(query); !query->Eof(); query->Next()) {
        // ShownOrder captures the row as listed, so the later update can tell whether it changed
        // in between.
        TFactoryQueueRow row{query->FieldByName("编号")->AsString(), {}, ShownOrder(query)};
        for (const char* column : columns) row.SubItems.push_back(query->FieldByName(column)->AsString());
        rows.push_back(std::move(row));
    }
    return rows;
}

bool SendToFactory(TDM1& dm, const std::vector<TShownOrder>& ticked, const AnsiString& remark,
                   const AnsiString& operatorId) {
    const bool sent = RunInTransaction(dm.ADOConnection1, [&] {
        const AnsiString today = DateToStr(Date());
        // The refusal names the order, and the way to a fresh list: the
        // window keeps its list and ticks, and lists anew when opened again.
        for (const TShownOrder& order : ticked)
            if (MarkSentToFactory(dm.ADOall, order, today, operatorId, remark) == 0)
                throw Exception("编号为“" + order.Number +
                                "”的单据已被修改或删除（可能是在另一个窗口中），本批手机都没有返厂！请关闭本窗口后重新打开，核对后再操作。");
    });
    // Shown only after a successful commit; a false result has already shown its message.
    if (sent) Application->MessageBox("返厂成功！", "提示", MB_ICONINFORMATION);
    return sent;
}
