// The lending window.
#include "app/lingyongfrm.h"

#include "app/databasetrouble.h"
#include "app/dm1frm.h"
#include "app/enterchain.h"
#include "app/serviceorders.h"
#include "app/sparephones.h"
#include "app/transaction.h"
#include "datagrid/DBGridVyn.h"
#include "platform/data/field.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"
#include "platform/win/userinput.h"

SERVIORA_REGISTER_CLASS(Tlingyong);

// Places the window at left 150, top 0 when it is created.
void Tlingyong::FormCreate(TObject*) {
    SetLeft(150);
    SetTop(0);
}

// Clears the nine edits and the model combo and sets the date to today. It runs on show, before
// each search and after a save.
void Tlingyong::ResetFields() {
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9}) edit->Clear();
    ComboBox1->Clear();
    DateTimePicker1->SetDate(Date());
}

// The panel with the search results starts hidden.
void Tlingyong::FormShow(TObject*) {
    ResetFields();
    GroupBox2->Hide();
}

void Tlingyong::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

// Looks imei up in ADOall. No row, or a phone already lent, is refused, and either refusal clears
// Edit1 and puts focus back on it for another scan. A free phone fills Edit1 and Edit2 with the
// stored 串码 and fills its brand, model, colour and accessory, then focus moves to the customer's
// name.
void Tlingyong::TakeSpare(const AnsiString& imei) {
    TADOQuery* phone = DM1->ADOall;
    OpenSpare(phone, imei);
    if (phone->Eof()) {
        MessageBox(GetActiveWindow(), "此串码不存在！", "提示", MB_ICONERROR);
    } else if (phone->FieldByName("领用")->AsBoolean()) {
        MessageBox(Handle(), "此串码的手机已经领用！", "系统提示", MB_ICONERROR);
    } else {
        // Edit2 holds the number that the save checks and books; Edit1 is only the entry field.
        Edit1->SetText(phone->FieldByName("串码")->AsString());
        Edit2->SetText(phone->FieldByName("串码")->AsString());
        Edit3->SetText(phone->FieldByName("品牌")->AsString());
        Edit4->SetText(phone->FieldByName("型号")->AsString());
        Edit5->SetText(phone->FieldByName("颜色")->AsString());
        Edit6->SetText(phone->FieldByName("配件")->AsString());
        Edit7->SetFocus();
        // Returns early so the clearing below runs only on a refusal.
        return;
    }
    Edit1->Clear();
    Edit1->SetFocus();
}

void Tlingyong::Edit1KeyPress(TObject*, char& Key) {
    if (Key != '\r') return;
    // Key is zeroed so the Enter is not passed on to the edit.
    Key = 0;
    TakeSpare(Edit1->Text());
}

// Shared by the four search buttons: the sender's position picks the edit and the column, so
// BitBtn6, for example, searches 型号 with Edit4's text. Results go to ADOQuery9, and the panel is
// shown with the grid focused.
void Tlingyong::SearchClick(TObject* Sender) {
    TEdit* const fields[] = {Edit3, Edit4, Edit5, Edit6};
    const char* const columns[] = {"品牌", "型号", "颜色", "配件"};
    TBitBtn* const buttons[] = {BitBtn5, BitBtn6, BitBtn7, BitBtn8};
    for (int i = 0; i < 4; ++i) {
        if (buttons[i] != Sender) continue;
        // ResetFields also clears the searched edit, so its text is read first and put back
        // afterwards.
        const AnsiString text = fields[i]->Text();
        ResetFields();
        fields[i]->SetText(text);
        SearchSparesInStock(DM1->ADOQuery9, columns[i], text);
        GroupBox2->Show();
        DBGridVyn1->SetFocus();
    }
}

void Tlingyong::SearchKeyPress(TObject* Sender, char& Key) {
    if (Key != '\r') return;
    Key = 0;
    // Enter in one of the four search edits clicks the button at the same position, which runs
    // SearchClick.
    TBitBtn* const buttons[] = {BitBtn5, BitBtn6, BitBtn7, BitBtn8};
    TEdit* const fields[] = {Edit3, Edit4, Edit5, Edit6};
    for (int i = 0; i < 4; ++i)
        if (fields[i] == Sender) buttons[i]->Click();
}

// Takes the row under the grid's cursor through the same checks as a scan; Eof means no row is
// taken. The panel is hidden either way.
void Tlingyong::TakeSpareFromSearch() {
    TADOQuery* found = DM1->ADOQuery9;
    if (!found->Eof()) TakeSpare(found->FieldByName("串码")->AsString());
    GroupBox2->Hide();
}

void Tlingyong::DBGridVyn1DblClick(TObject*) { TakeSpareFromSearch(); }

void Tlingyong::DBGridVyn1KeyDown(TObject*, Word& Key, TShiftState) {
    // Enter on the grid takes the row, as a double click does.
    if (Key == VK_RETURN) TakeSpareFromSearch();
}

void Tlingyong::BitBtn3Click(TObject*) { GroupBox2->Hide(); }

void Tlingyong::ComboBox1DropDown(TObject*) { FillDistinctList(DM1->ADOall, ComboBox1->Items(), "型号"); }

void Tlingyong::InputKeyDown(TObject* Sender, Word& Key, TShiftState) {
    // Enter walks from the customer's name to Edit8, the model, Edit9 and the date, then to the
    // save button.
    MoveOnEnter(Sender, Key, {Edit7, Edit8, ComboBox1, Edit9, DateTimePicker1, BitBtn1});
}

// The loan and the stock update commit together or not at all.
void Tlingyong::BitBtn1Click(TObject*) {
    // Only a taken spare fills Edit2, and ResetFields clears it, so a search that ends without
    // taking a phone stops here.
    if (Edit2->Text().empty()) {
        MessageBox(GetActiveWindow(), "备用手机串码不能为空！", "提示", MB_ICONERROR);
        Edit1->SetFocus();
        return;
    }
    if (Edit7->Text().empty()) {
        MessageBox(GetActiveWindow(), "顾客姓名不能为空！", "提示", MB_ICONERROR);
        Edit7->SetFocus();
        return;
    }
    // The brace order must follow TLoan's members; the date is stored as text from DateToStr.
    const TLoan loan{Edit7->Text(), Edit8->Text(), ComboBox1->Text(), Edit9->Text(),
                     DateToStr(DateTimePicker1->Date()), Edit2->Text(), Edit3->Text(), Edit4->Text(),
                     Edit5->Text(), Edit6->Text()};
    // On false the fields stay as typed and no success message is shown.
    if (!RunInTransaction(DM1->ADOConnection1, [&] {
            InsertLoan(DM1->ADOall, loan);
            // Runs after the insert and within the same transaction.
            RequireRowWritten(MarkSpareLent(DM1->ADO123, loan.Imei, loan.Customer, loan.Date));
        }))
        return;
    MessageBox(Handle(), "备用手机领用录入成功！", "系统提示", MB_ICONQUESTION);
    // After a success the form is cleared and focus returns to the scan field for the next loan.
    ResetFields();
    GroupBox2->Hide();
    Edit1->SetFocus();
}

void Tlingyong::BitBtn2Click(TObject*) { Close(); }

// SearchClick, SearchKeyPress and InputKeyDown are each registered once, under the name that the
// controls' events refer to.
void Tlingyong::Published(TPublished<Tlingyong>& p) {
    p.Field("Edit1", &Tlingyong::Edit1);
    p.Field("Edit2", &Tlingyong::Edit2);
    p.Field("Edit3", &Tlingyong::Edit3);
    p.Field("Edit4", &Tlingyong::Edit4);
    p.Field("Edit5", &Tlingyong::Edit5);
    p.Field("Edit6", &Tlingyong::Edit6);
    p.Field("BitBtn5", &Tlingyong::BitBtn5);
    p.Field("BitBtn6", &Tlingyong::BitBtn6);
    p.Field("BitBtn7", &Tlingyong::BitBtn7);
    p.Field("BitBtn8", &Tlingyong::BitBtn8);
    p.Field("Edit7", &Tlingyong::Edit7);
    p.Field("Edit8", &Tlingyong::Edit8);
    p.Field("ComboBox1", &Tlingyong::ComboBox1);
    p.Field("Edit9", &Tlingyong::Edit9);
    p.Field("DateTimePicker1", &Tlingyong::DateTimePicker1);
    p.Field("GroupBox2", &Tlingyong::GroupBox2);
    p.Field("DBGridVyn1", &Tlingyong::DBGridVyn1);
    p.Field("BitBtn3", &Tlingyong::BitBtn3);
    p.Field("BitBtn1", &Tlingyong::BitBtn1);
    p.Field("BitBtn2", &Tlingyong::BitBtn2);
    p.Method("FormCreate", &Tlingyong::FormCreate);
    p.Method("FormShow", &Tlingyong::FormShow);
    p.Method("FormClose", &Tlingyong::FormClose);
    p.Method("Edit1KeyPress", &Tlingyong::Edit1KeyPress);
    p.Method("SearchClick", &Tlingyong::SearchClick);
    p.Method("SearchKeyPress", &Tlingyong::SearchKeyPress);
    p.Method("DBGridVyn1DblClick", &Tlingyong::DBGridVyn1DblClick);
    p.Method("DBGridVyn1KeyDown", &Tlingyong::DBGridVyn1KeyDown);
    p.Method("BitBtn3Click", &Tlingyong::BitBtn3Click);
    p.Method("ComboBox1DropDown", &Tlingyong::ComboBox1DropDown);
    p.Method("InputKeyDown", &Tlingyong::InputKeyDown);
    p.Method("BitBtn1Click", &Tlingyong::BitBtn1Click);
    p.Method("BitBtn2Click", &Tlingyong::BitBtn2Click);
}
