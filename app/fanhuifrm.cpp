// The list of the phones at the factory.
#include "app/fanhuifrm.h"

#include "app/dm1frm.h"
#include "app/factoryreturn.h"
#include "app/fanhuicaozuofrm.h"
#include "app/reuseddialog.h"
#include "app/rowfields.h"
#include "datagrid/DBGridVyn.h"
#include "platform/rtl/classregistry.h"

SERVIORA_REGISTER_CLASS(Tfanhui);

// Places the window at left 0, top 0 when it is created.
void Tfanhui::FormCreate(TObject*) {
    SetLeft(0);
    SetTop(0);
}

// The list is reloaded each time the window is shown, not only once.
void Tfanhui::FormShow(TObject*) { ListOrdersAtFactory(*DM1); }

// caFree frees the window on closing, so the next opening creates it anew and runs FormCreate
// again.
void Tfanhui::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void Tfanhui::DBGridVyn1DblClick(TObject*) { OpenReturnDialog(); }

// An empty query returns before the dialog is touched. Otherwise the current row of ADOQuery2 is
// copied into the dialog's edits by column name, with Edit1 taking the reception date.
void Tfanhui::OpenReturnDialog() {
    TDataSet* orders = DM1->ADOQuery2;
    // Not Eof: Down on the last row leaves the cursor there, on a shown row.
    if (orders->IsEmpty()) return;
    // The dialog is made once and reused, so each opening overwrites only the edits listed here.
    Tfanhuicaozuo* d = ReusedDialog(fanhuicaozuo);
    CopyRowToEdits(orders, {{d->Edit2, "串码"},
                            {d->Edit3, "品牌"},
                            {d->Edit4, "型号"},
                            {d->Edit5, "配件"},
                            {d->Edit6, "颜色"},
                            {d->Edit7, "厂家"},
                            {d->Edit8, "价格"},
                            {d->Edit9, "顾客姓名"},
                            {d->Edit10, "电话"},
                            {d->Edit11, "故障现象"},
                            {d->Edit12, "处理意见"},
                            {d->Edit13, "接待备注"},
                            {d->Edit14, "返厂日期"},
                            {d->Edit15, "返厂备注"},
                            {d->Edit1, "接待日期"}});
    // Blocks until the dialog closes; the dialog's save books the list's current order, which is
    // the row copied above.
    d->ShowModal();
}

void Tfanhui::Published(TPublished<Tfanhui>& p) {
    p.Field("GroupBox3", &Tfanhui::GroupBox3);
    p.Field("DBGridVyn1", &Tfanhui::DBGridVyn1);
    p.Method("FormCreate", &Tfanhui::FormCreate);
    p.Method("FormShow", &Tfanhui::FormShow);
    p.Method("FormClose", &Tfanhui::FormClose);
    p.Method("DBGridVyn1DblClick", &Tfanhui::DBGridVyn1DblClick);
}
