// The reminders window.
#include "app/tixingfrm.h"

#include "app/dm1frm.h"
#include "app/footertext.h"
#include "app/programfolder.h"
#include "app/serviceorders.h"
#include "app/shopsettings.h"
#include "datagrid/DBGridVyn.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/inifiles.h"

// Fills DM1's ADOQuery5, ADOQuery6 and ADOQuery7 with the three overdue lists for today whenever
// the reminders window is shown. The window also shows and saves the choice to show it at
// start-up, read from the settings file when shown and written back when closed.
SERVIORA_REGISTER_CLASS(Ttixing);

namespace {

// Read with a default of true, so a settings file that lacks this key leaves the checkbox ticked.
const char kRemindKey[] = "提醒";

}  // namespace

void Ttixing::FormCreate(TObject*) {
    // Places the window at the top-left corner.
    SetLeft(0);
    SetTop(0);
}

void Ttixing::FormShow(TObject*) {
    CheckBox1->SetChecked(TIniFile(SettingsFileName()).ReadBool(kSettingsSection, kRemindKey, true));
    // Date() is read once, so all three lists are measured from the same day, even if the clock
    // passes midnight between the queries.
    const TDateTime today = Date();
    OpenOverdueReceived(DM1->ADOQuery5, today);
    OpenOverdueAtFactory(DM1->ADOQuery6, today);
    OpenOverdueBack(DM1->ADOQuery7, today);
}

void Ttixing::FormClose(TObject*, TCloseAction& Action) {
    WriteSettingsOrTell("“软件启动后自动显示”的选择", [this] {
        TIniFile(SettingsFileName()).WriteBool(kSettingsSection, kRemindKey, CheckBox1->Checked());
    });
    // caFree has the form destroyed once it is closed.
    Action = caFree;
}

void Ttixing::Published(TPublished<Ttixing>& p) {
    p.Field("PageControl1", &Ttixing::PageControl1);
    p.Field("TabSheet1", &Ttixing::TabSheet1);
    p.Field("TabSheet2", &Ttixing::TabSheet2);
    p.Field("TabSheet3", &Ttixing::TabSheet3);
    p.Field("DBGridVyn1", &Ttixing::DBGridVyn1);
    p.Field("DBGridVyn2", &Ttixing::DBGridVyn2);
    p.Field("DBGridVyn3", &Ttixing::DBGridVyn3);
    p.Field("CheckBox1", &Ttixing::CheckBox1);
    p.Method("FormCreate", &Ttixing::FormCreate);
    p.Method("FormShow", &Ttixing::FormShow);
    p.Method("FormClose", &Ttixing::FormClose);
}
