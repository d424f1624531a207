// The spare-phone register window.
#include "app/beiyongshoujifrm.h"

#include "app/databasetrouble.h"
#include "app/dm1frm.h"
#include "app/enterchain.h"
#include "app/serviceorders.h"
#include "app/sparephones.h"
#include "app/transaction.h"
#include "datagrid/DBGridVyn.h"
#include "platform/data/database_errors.h"
#include "platform/rtl/classregistry.h"
#include "platform/ui/dialogs.h"

// Keeps the register of spare phones shown in the grid through DM1->ADOQuery8. FormShow fills the
// search-column list, clears the inputs and opens the query. Adding checks the serial for a
// duplicate twice, once when the field is left and again at the click, then inserts in a
// transaction on DM1->ADOall and reads the query again. Deleting acts on the query's current row.
// The four input combo boxes fill their drop-downs from values already stored, and Published binds
// controls and handlers by the form's stored names.
SERVIORA_REGISTER_CLASS(Tbeiyongshouji);

void Tbeiyongshouji::FormCreate(TObject*) {
    SetLeft(100);
    SetTop(0);
}

// Used on show and after a successful add; each caller sets the search column in ComboBox3 itself
// before calling.
void Tbeiyongshouji::ResetInputs() {
    for (TComboBox* combo : {ComboBox1, ComboBox2, ComboBox4, ComboBox5}) combo->Clear();
    Edit1->Clear();
    Edit7->Clear();
}

void Tbeiyongshouji::FormShow(TObject*) {
    ComboBox3->Items()->Clear();
    // Item 0 is the default search column, and the add path returns to it as well.
    for (const char* column : SpareSearchColumns) ComboBox3->Items()->Add(column);
    ComboBox3->SetItemIndex(0);
    ResetInputs();
    // The query is opened only after the inputs are cleared, so the grid first shows the full
    // register.
    OpenSpares(DM1->ADOQuery8);
}

// caFree destroys the window on close, so each opening builds a new instance.
void Tbeiyongshouji::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void Tbeiyongshouji::Edit1Exit(TObject*) {
    // A serial already stored is refused as soon as focus leaves the field. The field is emptied
    // and refocused so the clerk types it again.
    if (!SpareExists(DM1->ADOall, Edit1->Text())) return;
    MessageBox(Handle(), "此串号已经存在！", "提示", MB_ICONERROR);
    Edit1->Clear();
    Edit1->SetFocus();
}

void Tbeiyongshouji::BitBtn1Click(TObject*) {
    if (Edit1->Text().empty()) {
        MessageBox(Handle(), "串码不能为空!", "系统提示", MB_ICONQUESTION);
        Edit1->SetFocus();
        return;
    }
    // The store is checked again at the click, because the exit check reflects only what was
    // stored when the field was left.
    if (SpareExists(DM1->ADOall, Edit1->Text())) {
        MessageBox(Handle(), "此串码已经存在！", "提示", MB_ICONERROR);
        Edit1->Clear();
        Edit1->SetFocus();
        return;
    }
    // When the transaction fails, RunInTransaction answers false: no success message is shown and
    // the typed values stay in place.
    if (!RunInTransaction(DM1->ADOConnection1, [&] {
            InsertSpare(DM1->ADOall, Edit1->Text(), ComboBox1->Text(), ComboBox2->Text(), ComboBox4->Text(),
                        ComboBox5->Text());
        }))
        return;
    MessageBox(Handle(), "新增备用手机成功！", "提示", MB_ICONINFORMATION);
    ComboBox3->SetItemIndex(0);
    ResetInputs();
    Edit1->SetFocus();
    // Closing and reopening the query makes the grid show the phone just added.
    DM1->ADOQuery8->Close();
    DM1->ADOQuery8->Open();
}

// A lent phone is deleted too; its open loan stays. A phone changed or
// deleted since the list was read is not deleted, and the list is read
// again.
void Tbeiyongshouji::BitBtn3Click(TObject*) {
    TADOQuery* spares = DM1->ADOQuery8;
    // With Eof set, as on an empty list, there is nothing to delete and no question is asked.
    if (spares->Eof()) return;
    if (MessageBox(Handle(), "确实删除备用手机？该操作不可恢复！请谨慎操作！", "提示", MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
        return;
    try {
        // Deletes the grid's current row through the query itself.
        spares->Delete();
    } catch (const EDatabaseRowChanged&) {
        ShowRowChanged();
        spares->Close();
        spares->Open();
        return;
    }
    MessageBox(Handle(), "删除成功！", "提示", MB_ICONINFORMATION);
}

void Tbeiyongshouji::BitBtn4Click(TObject*) { Close(); }

// Filters the list on every keystroke, by the column chosen in ComboBox3.
void Tbeiyongshouji::Edit7Change(TObject*) { SearchSpares(DM1->ADOQuery8, ComboBox3->Text(), Edit7->Text()); }

void Tbeiyongshouji::ComboBoxDropDown(TObject* Sender) {
    // One handler serves all four input boxes. Any sender other than ComboBox1, 2 or 4 takes the
    // last column; Published binds that case only to ComboBox5.
    const char* column = Sender == ComboBox1   ? "品牌"
                         : Sender == ComboBox2 ? "型号"
                         : Sender == ComboBox4 ? "颜色"
                                               : "配件";
    // The items are read from the table afresh on each drop-down, so values added since show up.
    FillDistinctValues(DM1->ADOall, static_cast<TComboBox*>(Sender)->Items(), column, "备用机库");
}

void Tbeiyongshouji::InputKeyDown(TObject* Sender, Word& Key, TShiftState) {
    // Enter moves focus along this order, ending on the add button.
    MoveOnEnter(Sender, Key, {Edit1, ComboBox1, ComboBox2, ComboBox4, ComboBox5, BitBtn1});
}

void Tbeiyongshouji::Published(TPublished<Tbeiyongshouji>& p) {
    p.Field("Edit1", &Tbeiyongshouji::Edit1);
    p.Field("ComboBox1", &Tbeiyongshouji::ComboBox1);
    p.Field("ComboBox2", &Tbeiyongshouji::ComboBox2);
    p.Field("ComboBox4", &Tbeiyongshouji::ComboBox4);
    p.Field("ComboBox5", &Tbeiyongshouji::ComboBox5);
    p.Field("BitBtn1", &Tbeiyongshouji::BitBtn1);
    p.Field("BitBtn3", &Tbeiyongshouji::BitBtn3);
    p.Field("BitBtn4", &Tbeiyongshouji::BitBtn4);
    p.Field("ComboBox3", &Tbeiyongshouji::ComboBox3);
    p.Field("Edit7", &Tbeiyongshouji::Edit7);
    p.Field("DBGridVyn1", &Tbeiyongshouji::DBGridVyn1);
    p.Method("FormCreate", &Tbeiyongshouji::FormCreate);
    p.Method("FormShow", &Tbeiyongshouji::FormShow);
    p.Method("FormClose", &Tbeiyongshouji::FormClose);
    p.Method("BitBtn1Click", &Tbeiyongshouji::BitBtn1Click);
    p.Method("Edit1Exit", &Tbeiyongshouji::Edit1Exit);
    p.Method("BitBtn3Click", &Tbeiyongshouji::BitBtn3Click);
    p.Method("BitBtn4Click", &Tbeiyongshouji::BitBtn4Click);
    p.Method("Edit7Change", &Tbeiyongshouji::Edit7Change);
    // All four drop-down event names bind to the one handler, which tells the boxes apart by
    // Sender.
    for (const char* name : {"ComboBox1DropDown", "ComboBox2DropDown", "ComboBox4DropDown", "ComboBox5DropDown"})
        p.Method(name, &Tbeiyongshouji::ComboBoxDropDown);
    p.Method("InputKeyDown", &Tbeiyongshouji::InputKeyDown);
}
