// The back-from-factory list and save.
#include "app/factoryreturn.h"

#include "app/databasetrouble.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"

void ListOrdersAtFactory(TDM1& dm) { OpenAtFactory(dm.ADOQuery2); }

bool SaveFactoryReturn(TDM1& dm, TFactoryReturn ret, HWND owner) {
    // The price is checked only for an exchange that was not refunded; a refund or repair saves
    // whatever price text was given.
    if (!ret.Refunded && ret.Exchanged && !IsValidPrice(ret.NewPrice)) {
        MessageBox(owner, "价格必须是数字！", "系统提示", MB_ICONQUESTION);
        return false;
    }
    // `ret` is a copy, so today's date is set without touching the caller's record.
    ret.Date = DateToStr(Date());
    if (MarkBackFromFactory(dm.ADOall, ret) == 0)
        ShowRowChanged();
    else
        Application->MessageBox("手机由厂家返回操作成功！", "提示", MB_ICONINFORMATION);
    ListOrdersAtFactory(dm);
    return true;
}
