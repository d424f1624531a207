// The delivery search and the delivery.
#include "app/delivery.h"

#include "app/databasetrouble.h"
#include "platform/data/field.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"

void SearchDeliverable(TDM1& dm, const TDeliveryFilters& filters) { OpenDeliverable(dm.ADOQuery3, filters); }

void DeliverCurrentOrder(TDM1& dm, const AnsiString& remark, const AnsiString& operatorId) {
    TADOQuery* list = dm.ADOQuery3;
    // A result of zero means the current order no longer matches what the list showed, so nothing
    // was written.
    if (MarkDelivered(dm.ADOall, ShownOrder(list), DateToStr(Date()), operatorId, remark) == 0)
        ShowRowChanged();
    else
        Application->MessageBox("手机交付给顾客操作成功！", "提示", MB_ICONINFORMATION);
    // Closing and reopening reruns the search, so a delivered order drops out of the list.
    list->Close();
    list->Open();
}
