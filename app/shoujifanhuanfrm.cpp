// The loan list.
#include "app/shoujifanhuanfrm.h"

#include "app/dm1frm.h"
#include "app/gridexport.h"
#include "app/reuseddialog.h"
#include "app/rowfields.h"
#include "app/shoujifanhuancaozuofrm.h"
#include "app/sparephones.h"
#include "datagrid/DBGridVyn.h"
#include "platform/data/field.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"

// Registers the form class by name for the form loader.
SERVIORA_REGISTER_CLASS(Tshoujifanhuan);

void Tshoujifanhuan::FormCreate(TObject*) {
    // The list window opens at the top-left corner.
    SetLeft(0);
    SetTop(0);
}

// Every loan is listed at first.
void Tshoujifanhuan::FormShow(TObject*) {
    DateTimePicker1->SetDate(Date());
    DateTimePicker2->SetDate(Date());
    CheckBox1->SetChecked(true);
    // RadioGroup1 starts on lsAll and CheckBox1 starts checked. Clicking BitBtn2 then runs the
    // same query as the button does.
    RadioGroup1->SetItemIndex(lsAll);
    Edit7->Clear();
    BitBtn2->Click();
}

// caFree frees the form on close, so each opening builds a new list with FormCreate and FormShow
// run again.
void Tshoujifanhuan::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void Tshoujifanhuan::BitBtn2Click(TObject*) {
    // The radio index is cast straight to TLoanState, so RadioGroup1's items must stay in the
    // enum's order.
    OpenLoans(DM1->ADOQuery10, static_cast<TLoanState>(RadioGroup1->ItemIndex()), CheckBox1->Checked(),
              DateTimePicker1->Date(), DateTimePicker2->Date());
}

// Each keystroke replaces the state and date query with the spare-IMEI search on the same query.
// BitBtn2 goes back to the state and date query.
void Tshoujifanhuan::Edit7Change(TObject*) { OpenLoansBySpareImei(DM1->ADOQuery10, Edit7->Text()); }

void Tshoujifanhuan::DBGridVyn1DblClick(TObject*) {
    TDataSet* loans = DM1->ADOQuery10;
    // Not Eof: Down on the last row leaves the cursor there, on a shown row.
    if (loans->IsEmpty()) return;
    // A loan already returned is refused here, so the return dialog only ever opens on an open
    // loan.
    if (loans->FieldByName("已返还")->AsBoolean()) {
        MessageBox(GetActiveWindow(), "该条记录中使用的备用手机已经返还完毕！", "提示", MB_ICONERROR);
        return;
    }
    // The one return dialog is reused. Copying the row into its edits also gives it the values it
    // later uses to find this loan again after reading the list anew.
    Tshoujifanhuancaozuo* d = ReusedDialog(shoujifanhuancaozuo);
    CopyRowToEdits(loans, d->ShownLoan());
    d->ShowModal();
}

void Tshoujifanhuan::BitBtn3Click(TObject*) { Close(); }

// Exports what ADOQuery10 currently holds, whichever search opened it, laid out as DBGridVyn1
// shows it, to the file chosen in SaveDialog1.
void Tshoujifanhuan::BitBtn6Click(TObject*) { ExportListToFile(DM1->ADOQuery10, DBGridVyn1, SaveDialog1); }

void Tshoujifanhuan::Published(TPublished<Tshoujifanhuan>& p) {
    p.Field("DateTimePicker1", &Tshoujifanhuan::DateTimePicker1);
    p.Field("DateTimePicker2", &Tshoujifanhuan::DateTimePicker2);
    p.Field("RadioGroup1", &Tshoujifanhuan::RadioGroup1);
    p.Field("CheckBox1", &Tshoujifanhuan::CheckBox1);
    p.Field("BitBtn2", &Tshoujifanhuan::BitBtn2);
    p.Field("BitBtn6", &Tshoujifanhuan::BitBtn6);
    p.Field("BitBtn3", &Tshoujifanhuan::BitBtn3);
    p.Field("Edit7", &Tshoujifanhuan::Edit7);
    p.Field("DBGridVyn1", &Tshoujifanhuan::DBGridVyn1);
    p.Field("SaveDialog1", &Tshoujifanhuan::SaveDialog1);
    p.Method("FormCreate", &Tshoujifanhuan::FormCreate);
    p.Method("FormShow", &Tshoujifanhuan::FormShow);
    p.Method("FormClose", &Tshoujifanhuan::FormClose);
    p.Method("BitBtn2Click", &Tshoujifanhuan::BitBtn2Click);
    p.Method("Edit7Change", &Tshoujifanhuan::Edit7Change);
    p.Method("DBGridVyn1DblClick", &Tshoujifanhuan::DBGridVyn1DblClick);
    p.Method("BitBtn3Click", &Tshoujifanhuan::BitBtn3Click);
    p.Method("BitBtn6Click", &Tshoujifanhuan::BitBtn6Click);
}
