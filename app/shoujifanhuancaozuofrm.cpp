// The return dialog of a spare phone.
#include "app/shoujifanhuancaozuofrm.h"

#include "app/dm1frm.h"
#include "app/enterchain.h"
#include "app/sparephones.h"
#include "app/transaction.h"
#include "platform/data/database_errors.h"
#include "platform/data/field.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"

Tshoujifanhuancaozuo* shoujifanhuancaozuo = nullptr;

SERVIORA_REGISTER_CLASS(Tshoujifanhuancaozuo);

Tshoujifanhuancaozuo::~Tshoujifanhuancaozuo() {
    if (shoujifanhuancaozuo == this) shoujifanhuancaozuo = nullptr;
}

std::vector<TEditColumn> Tshoujifanhuancaozuo::ShownLoan() const {
    return {{Edit1, "顾客"},       {Edit2, "故障机串码"}, {Edit3, "故障机型号"}, {Edit4, "说明"},
            {Edit5, "领用日期"},   {Edit6, "备用机串码"}, {Edit7, "备用机品牌"}, {Edit8, "备用机型号"},
            {Edit9, "备用机颜色"}, {Edit10, "备用机配件"}};
}

void Tshoujifanhuancaozuo::FormShow(TObject*) {
    Edit11->Clear();
    DateTimePicker1->SetDate(Date());
    DateTimePicker1->SetFocus();
}

void Tshoujifanhuancaozuo::InputKeyDown(TObject* Sender, Word& Key, TShiftState) {
    MoveOnEnter(Sender, Key, {DateTimePicker1, Edit11, BitBtn1});
}

void Tshoujifanhuancaozuo::BitBtn1Click(TObject*) {
    TADOQuery* loans = DM1->ADOQuery10;
    bool changed = false;
    const bool returned = RunInTransaction(DM1->ADOConnection1, [&] {
        loans->Edit();
        loans->FieldByName("已返还")->SetAsBoolean(true);
        loans->FieldByName("返还日期")->SetAsDateTime(DateTimePicker1->Date());
        loans->FieldByName("返还说明")->SetAsString(Edit11->Text());
        try {
            loans->Post();
        } catch (const EDatabaseRowChanged&) {
            changed = true;
            throw;
        }
        MarkSpareReturned(DM1->ADOall, Edit6->Text(), Edit1->Text());
    });
    // Read again either way: after a rollback the list shows the loan open,
    // with the cursor back on it for another try, found by what the dialog
    // shows (another program may have lent or returned meanwhile, moving it
    // in the list); a loan changed since the list was read, or no longer
    // listed open, is not this dialog's any more, and the dialog closes. An
    // edit whose post failed is dropped first: a close would post it again,
    // outside the transaction.
    loans->Cancel();
    loans->Close();
    loans->Open();
    if (!returned && !changed) {
        if (LocateRowAsShown(loans, ShownLoan()) && !loans->FieldByName("已返还")->AsBoolean()) return;
    } else if (returned) {
        MessageBox(Handle(), "备用手机返还操作成功！", "提示", MB_ICONINFORMATION);
    }
    Close();
}

void Tshoujifanhuancaozuo::BitBtn4Click(TObject*) { Close(); }

void Tshoujifanhuancaozuo::Published(TPublished<Tshoujifanhuancaozuo>& p) {
    p.Field("Edit1", &Tshoujifanhuancaozuo::Edit1);
    p.Field("Edit2", &Tshoujifanhuancaozuo::Edit2);
    p.Field("Edit3", &Tshoujifanhuancaozuo::Edit3);
    p.Field("Edit4", &Tshoujifanhuancaozuo::Edit4);
    p.Field("Edit5", &Tshoujifanhuancaozuo::Edit5);
    p.Field("Edit6", &Tshoujifanhuancaozuo::Edit6);
    p.Field("Edit7", &Tshoujifanhuancaozuo::Edit7);
    p.Field("Edit8", &Tshoujifanhuancaozuo::Edit8);
    p.Field("Edit9", &Tshoujifanhuancaozuo::Edit9);
    p.Field("Edit10", &Tshoujifanhuancaozuo::Edit10);
    p.Field("DateTimePicker1", &Tshoujifanhuancaozuo::DateTimePicker1);
    p.Field("Edit11", &Tshoujifanhuancaozuo::Edit11);
    p.Field("BitBtn1", &Tshoujifanhuancaozuo::BitBtn1);
    p.Field("BitBtn4", &Tshoujifanhuancaozuo::BitBtn4);
    p.Method("FormShow", &Tshoujifanhuancaozuo::FormShow);
    p.Method("DateTimePicker1KeyDown", &Tshoujifanhuancaozuo::InputKeyDown);
    p.Method("Edit11KeyDown", &Tshoujifanhuancaozuo::InputKeyDown);
    p.Method("BitBtn1Click", &Tshoujifanhuancaozuo::BitBtn1Click);
    p.Method("BitBtn4Click", &Tshoujifanhuancaozuo::BitBtn4Click);
}
