/*
 * Drives the logged-in main window for workflow tests. SetUp builds the reused dialogs ahead of
 * time, and TearDown frees the open child windows, then those dialogs, then the frozen clock. The
 * helpers add orders, read single values, locate child windows and click radio items. WhenShown
 * installs an idle handler that waits until a dialog is visible, removes itself and then runs the
 * test's steps. InReturnDialog uses it to act inside the dialog that a double-clicked row opens.
 */
#include "workflow_fixture.h"

#include "app/fanhuicaozuofrm.h"
#include "app/fanhuifrm.h"
#include "app/jiaofucaozuofrm.h"
#include "app/shanchujilufrm.h"
#include "app/shoujifanhuancaozuofrm.h"
#include "app/xincaozuofrm.h"
#include "datagrid/DBGridVyn.h"
#include "grid_probe.h"
#include "app/statements.h"
#include "platform/data/field.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/testseams.h"
#include "received_phone.h"

void WorkflowWindowTest::SetUp() {
    LoginTest::SetUp();
    StartWithLogin([this] { LogIn("0001", ""); });
    ASSERT_TRUE(main_->Visible());
    // Children find their frame as the application's main form.
    Application->SetMainForm(main_.get());
    // The reused dialogs, made ahead of the tests that show them (the
    // program makes each at its first use).
    shanchujilu = Tshanchujilu::Create(nullptr);
    fanhuicaozuo = Tfanhuicaozuo::Create(nullptr);
    jiafucaozuo = Tjiafucaozuo::Create(nullptr);
    shoujifanhuancaozuo = Tshoujifanhuancaozuo::Create(nullptr);
    xincaozuo = Txincaozuo::Create(nullptr);
    ProcessMessages();
}

void WorkflowWindowTest::TearDown() {
    while (main_ && main_->MDIChildCount() > 0) delete main_->MDIChildren(0);
    delete shanchujilu;
    delete fanhuicaozuo;
    delete jiafucaozuo;
    delete shoujifanhuancaozuo;
    delete xincaozuo;
    clock_.reset();
    LoginTest::TearDown();
}

void WorkflowWindowTest::FreezeToday() { clock_.emplace(EncodeDate(2026, 12, 10) + 0.5); }

void WorkflowWindowTest::AddOrder(const AnsiString& number, const AnsiString& imei, const AnsiString& date) {
    InsertReception(DM1->ADO123, ReceivedPhone(number, imei, date));
}

AnsiString WorkflowWindowTest::Scalar(const AnsiString& sql) {
    OpenStatement(DM1->ADO123, sql);
    // Reads the current record, which is the first row right after the statement opens.
    return DM1->ADO123->Fields()->Fields(0)->AsString();
}

POINT WorkflowWindowTest::ChildPosition(TCustomForm* child) const {
    RECT bounds;
    GetWindowRect(child->Handle(), &bounds);
    POINT corner{bounds.left, bounds.top};
    // GetWindowRect gives screen coordinates, and these are turned into the MDI client area's own.
    ScreenToClient(main_->ClientHandle(), &corner);
    return corner;
}

void WorkflowWindowTest::Choose(TRadioGroup* group, int index) {
    // Relies on the group's controls being its buttons in item order.
    Click(static_cast<TWinControl*>(group->Controls(index)));
}

void WorkflowWindowTest::WhenShown(TCustomForm* dialog, std::function<void()> steps) {
    WhenShown([dialog] { return dialog; }, std::move(steps));
}

void WorkflowWindowTest::WhenShown(std::function<TCustomForm*()> find, std::function<void()> steps) {
    Application->SetOnIdle(TIdleEvent([find, steps](TObject*, bool& done) {
        TCustomForm* dialog = find();
        // Leaves the handler installed, so it checks again at each idle until the dialog is
        // visible.
        if (!dialog || !dialog->Visible()) return;
        // The handler goes before the steps run: they may show the dialog
        // again. The modal loop then looks at its result before it waits.
        const std::function<void()> run = steps;
        Application->SetOnIdle(TIdleEvent());
        run();
        done = false;
    }));
}

void WorkflowWindowTest::InReturnDialog(Tfanhui* list, std::function<void(Tfanhuicaozuo*)> steps) {
    bool shown = false;
    // `shown` is captured by reference and read after DoubleClickRow, so the steps must run within
    // that call.
    WhenShown(fanhuicaozuo, [&] {
        shown = true;
        steps(fanhuicaozuo);
        if (fanhuicaozuo->Visible()) Click(fanhuicaozuo->BitBtn4);
    });
    DoubleClickRow(list->DBGridVyn1);
    EXPECT_TRUE(shown) << "the dialog opened";
}

std::vector<AnsiString> WorkflowWindowTest::ListedValues(TDataSet* list, const char* column) {
    std::vector<AnsiString> numbers;
    for (list->First(); !list->Eof(); list->Next()) numbers.push_back(list->FieldByName(column)->AsString());
    // Puts the cursor back on the first row for the caller.
    list->First();
    return numbers;
}
