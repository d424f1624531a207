// Look-up, confirmation and deletion of one service order.
#include "app/orderdeletion.h"

#include "app/databasetrouble.h"
#include "app/transaction.h"
#include "platform/data/field.h"
#include "platform/ui/dialogs.h"

// Lookup reads these columns by name in this order, so index i of the texts it answers holds
// column i here.
const char* const kDeletionColumns[12] = {"串码", "品牌", "型号", "配件", "颜色", "厂家",
                                          "价格", "顾客姓名", "电话", "故障现象", "处理意见", "接待备注"};

std::optional<std::vector<AnsiString>> TOrderDeletion::Lookup(const AnsiString& number) {
    // Cleared first, so a number that is not found leaves nothing deletable, even after an earlier
    // look-up succeeded.
    lookedUp_.reset();
    OpenOrder(dm_.ADOall, number);
    if (dm_.ADOall->Eof()) {
        MessageBox(GetActiveWindow(), "此编号不存在！", "提示", MB_ICONERROR);
        return std::nullopt;
    }
    std::vector<AnsiString> texts;
    for (const char* column : kDeletionColumns) texts.push_back(dm_.ADOall->FieldByName(column)->AsString());
    lookedUp_ = number;
    // Keeps the 编号 and 串码 condition, so the deletion removes the row only while both still read as
    // they did here.
    shown_ = ShownOrder(dm_.ADOall);
    return texts;
}

bool TOrderDeletion::DeleteLookedUp(HWND owner) {
    // Neither a missing look-up nor a looked-up empty number may delete.
    if (!lookedUp_ || lookedUp_->empty()) {
        MessageBox(owner, "编号不能为空！", "提示", MB_ICONERROR);
        return false;
    }
    if (MessageBox(owner, "确实要删除该编号的接待记录？该操作不可恢复！请谨慎操作！", "提示",
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    int deleted = 0;
    // When the transaction fails, the look-up stays, so the user can try again.
    if (!RunInTransaction(dm_.ADOConnection1, [&] { deleted = DeleteOrder(dm_.ADOall, shown_); })) return false;
    lookedUp_.reset();
    // Zero rows means no row still matched the kept 编号 and 串码.
    if (deleted == 0) {
        ShowRowChanged();
        return false;
    }
    MessageBox(owner, "删除成功！", "提示", MB_ICONINFORMATION);
    return true;
}
