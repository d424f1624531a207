// The operators window.
#include "app/caozuorenyuanfrm.h"

#include <vector>

#include "app/dm1frm.h"
#include "app/operators.h"
#include "app/reuseddialog.h"
#include "app/transaction.h"
#include "app/xincaozuofrm.h"
#include "datagrid/DBGridVyn.h"
#include "platform/data/field.h"
#include "platform/rtl/classregistry.h"
#include "platform/ui/dialogs.h"

// Edits operators and their grants on two pages. The first page lists the operators on
// DM1->ADOQuery1 for adding and deleting; the second ticks fourteen grant boxes for the operator
// chosen in ComboBox1. Ticks are read by each box's caption through OperatorGranted but saved by
// each box's position in PermissionBoxes through ReplaceGrants, so captions and order must stay in
// step. Saving grants and deleting an operator each run in one transaction on DM1->ADOConnection1.
SERVIORA_REGISTER_CLASS(Tcaozuorenyuan);

std::array<TCheckBox*, 14> Tcaozuorenyuan::PermissionBoxes() const {
    // This order fixes the grant numbers: CheckBox1 is 0 and CheckBox14 is 13, as BitBtn2Click
    // writes them.
    return {CheckBox1, CheckBox2,  CheckBox3,  CheckBox4,  CheckBox5,  CheckBox6,  CheckBox7,
            CheckBox8, CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14};
}

void Tcaozuorenyuan::LoadPermissionChecks() {
    // Each box looks up its grant by its own caption for the operator whose name is in the combo's
    // text.
    for (TCheckBox* box : PermissionBoxes())
        box->SetChecked(OperatorGranted(DM1->ADOall, ComboBox1->Text(), box->Caption()));
}

void Tcaozuorenyuan::RefillOperators() {
    // Selecting item 0 here does not load the ticks; both callers call LoadPermissionChecks
    // themselves afterwards.
    FillOtherOperators(DM1->ADOall, ComboBox1->Items());
    ComboBox1->SetItemIndex(0);
}

void Tcaozuorenyuan::FormCreate(TObject*) {
    SetLeft(300);
    SetTop(0);
}

void Tcaozuorenyuan::FormShow(TObject*) {
    PageControl1->SetActivePage(TabSheet1);
    RefillOperators();
    OpenOtherOperators(DM1->ADOQuery1);
    // Ticks are loaded last, once the combo holds its first operator.
    LoadPermissionChecks();
}

void Tcaozuorenyuan::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

// Operators added or deleted meanwhile show when the grants page comes up.
void Tcaozuorenyuan::PageControl1Change(TObject*) {
    // Only switching to the grants page refreshes anything; going back to the first page does
    // nothing.
    if (PageControl1->ActivePage() != TabSheet2) return;
    RefillOperators();
    DM1->ADOQuery1->Close();
    DM1->ADOQuery1->Open();
    LoadPermissionChecks();
}

void Tcaozuorenyuan::ComboBox1Change(TObject*) { LoadPermissionChecks(); }

void Tcaozuorenyuan::Button1Click(TObject*) {
    // The button's caption is its state: 全选 ticks every box and then reads 全清, which clears them
    // all on the next click.
    const bool tick = Button1->Caption() == "全选";
    for (TCheckBox* box : PermissionBoxes()) box->SetChecked(tick);
    Button1->SetCaption(tick ? "全清" : "全选");
}

void Tcaozuorenyuan::BitBtn2Click(TObject*) {
    const AnsiString id = ComboBox1->Text();
    std::vector<int> granted;
    const auto boxes = PermissionBoxes();
    // For example, with CheckBox1 and CheckBox3 ticked, granted is {0, 2}.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->Checked()) granted.push_back(int(i));
    // The success message appears only when the transaction commits.
    if (RunInTransaction(DM1->ADOConnection1, [&] { ReplaceGrants(DM1->ADOall, id, granted); }))
        MessageBox(Handle(), "权限修改成功！", "提示", MB_ICONINFORMATION);
}

// Nothing here reads the grid again after the dialog closes.
void Tcaozuorenyuan::BtnNewClick(TObject*) { ReusedDialog(xincaozuo)->ShowModal(); }

// After a rollback the grid reads again what is stored.
void Tcaozuorenyuan::BtnDeleteClick(TObject*) {
    if (MessageBox(Handle(), "确实删除当前操作人员？该操作不可恢复！", "删除提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    TADOQuery* operators = DM1->ADOQuery1;
    // The id is read before the transaction because, after Delete, the query's current row is a
    // different one.
    const AnsiString id = operators->FieldByName("操作员")->AsString();
    if (RunInTransaction(DM1->ADOConnection1, [&] {
            // The grants and the operator row go in one transaction, so a failure in either leaves
            // both as they were.
            DeleteGrants(DM1->ADOall, id);
            operators->Delete();
        })) {
        MessageBox(Handle(), "删除当前操作人员成功！", "提示", MB_ICONINFORMATION);
        return;
    }
    operators->Close();
    operators->Open();
}

void Tcaozuorenyuan::CloseClick(TObject*) { Close(); }

// Binds the controls and handlers by the names the form's stored definition uses.
void Tcaozuorenyuan::Published(TPublished<Tcaozuorenyuan>& p) {
    p.Field("PageControl1", &Tcaozuorenyuan::PageControl1);
    p.Field("TabSheet1", &Tcaozuorenyuan::TabSheet1);
    p.Field("TabSheet2", &Tcaozuorenyuan::TabSheet2);
    p.Field("DBGridVyn1", &Tcaozuorenyuan::DBGridVyn1);
    p.Field("ComboBox1", &Tcaozuorenyuan::ComboBox1);
    p.Field("CheckBox1", &Tcaozuorenyuan::CheckBox1);
    p.Field("CheckBox2", &Tcaozuorenyuan::CheckBox2);
    p.Field("CheckBox3", &Tcaozuorenyuan::CheckBox3);
    p.Field("CheckBox4", &Tcaozuorenyuan::CheckBox4);
    p.Field("CheckBox5", &Tcaozuorenyuan::CheckBox5);
    p.Field("CheckBox6", &Tcaozuorenyuan::CheckBox6);
    p.Field("CheckBox7", &Tcaozuorenyuan::CheckBox7);
    p.Field("CheckBox8", &Tcaozuorenyuan::CheckBox8);
    p.Field("CheckBox9", &Tcaozuorenyuan::CheckBox9);
    p.Field("CheckBox10", &Tcaozuorenyuan::CheckBox10);
    p.Field("CheckBox11", &Tcaozuorenyuan::CheckBox11);
    p.Field("CheckBox12", &Tcaozuorenyuan::CheckBox12);
    p.Field("CheckBox13", &Tcaozuorenyuan::CheckBox13);
    p.Field("CheckBox14", &Tcaozuorenyuan::CheckBox14);
    p.Field("Button1", &Tcaozuorenyuan::Button1);
    p.Field("BitBtn1", &Tcaozuorenyuan::BitBtn1);
    p.Field("BitBtn2", &Tcaozuorenyuan::BitBtn2);
    p.Field("ImageList1", &Tcaozuorenyuan::ImageList1);
    p.Method("FormCreate", &Tcaozuorenyuan::FormCreate);
    p.Method("FormShow", &Tcaozuorenyuan::FormShow);
    p.Method("FormClose", &Tcaozuorenyuan::FormClose);
    p.Method("PageControl1Change", &Tcaozuorenyuan::PageControl1Change);
    p.Method("ComboBox1Change", &Tcaozuorenyuan::ComboBox1Change);
    p.Method("Button1Click", &Tcaozuorenyuan::Button1Click);
    p.Method("BitBtn2Click", &Tcaozuorenyuan::BitBtn2Click);
    p.Method("BtnNewClick", &Tcaozuorenyuan::BtnNewClick);
    p.Method("BtnDeleteClick", &Tcaozuorenyuan::BtnDeleteClick);
    // BtnExitClick and BitBtn1Click close the window alike.
    p.Method("BtnExitClick", &Tcaozuorenyuan::CloseClick);
    p.Method("BitBtn1Click", &Tcaozuorenyuan::CloseClick);
}
