// The dialogs other windows reuse are made at their first use, not at
// start-up: each opens from its window when none was made before, modal and
// showing what that window gives it, and the next opening shows that same
// dialog again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "app/caozuorenyuanfrm.h"
#include "app/fanhuicaozuofrm.h"
#include "app/fanhuifrm.h"
#include "app/guanyufrm.h"
#include "app/jiaofucaozuofrm.h"
#include "app/jiaofufrm.h"
#include "app/jiedaifrm.h"
#include "app/shanchujilufrm.h"
#include "app/shoujifanhuancaozuofrm.h"
#include "app/shoujifanhuanfrm.h"
#include "app/sparephones.h"
#include "app/xincaozuofrm.h"
#include "grid_probe.h"
#include "platform/ui/testseams.h"
#include "workflow_fixture.h"

namespace {

class ReusedDialogTest;

// One reused dialog: the global that holds it once made, how its window
// opens it, and what it shows then of what that window gave it.
struct FirstUse {
    const char* name;
    std::function<TCustomForm*()> dialog;
    std::function<void(ReusedDialogTest&)> open;
    std::function<AnsiString()> shown;
    const char* shows;
};

void PrintTo(const FirstUse& use, std::ostream* out) { *out << use.name; }

class ReusedDialogTest : public WorkflowWindowTest, public ::testing::WithParamInterface<FirstUse> {
public:
    TMAIN& Main() { return *main_; }
    // The child window the menu item opens.
    template <class T>
    T* Child(TMenuItem* item) {
        item->Click();
        ProcessMessages();
        return OnlyChild<T>();
    }

protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        FreezeToday();
        // As the program starts: none of the reused dialogs made.
        delete guanyu;
        delete shanchujilu;
        delete fanhuicaozuo;
        delete jiafucaozuo;
        delete shoujifanhuancaozuo;
        delete xincaozuo;
        AddOrder("0000000001", "A");
        AddOrder("0000000002", "B");
        Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-09' where 编号='0000000001'");
        Run("update 流水记录 set 已返厂=true,已返回=true,返回日期='2026-12-09' where 编号='0000000002'");
        InsertSpare(DM1->ADOall, "S1", "诺基亚", "N95", "黑", "电池");
        InsertLoan(DM1->ADOall, {"王五", "F1", "N70", "", "2026-12-08", "S1", "诺基亚", "N95", "黑", "电池"});
        MarkSpareLent(DM1->ADOall, "S1", "王五", "2026-12-08");
    }
    void TearDown() override {
        delete guanyu;
        WorkflowWindowTest::TearDown();
    }
};

const FirstUse kFirstUses[] = {
    {"about", [] { return static_cast<TCustomForm*>(guanyu); }, [](ReusedDialogTest& t) { t.Main().N28->Click(); },
     [] { return guanyu->Label1->Caption(); }, "Serviora"},
    {"order_deletion", [] { return static_cast<TCustomForm*>(shanchujilu); },
     [](ReusedDialogTest& t) { t.Child<Tjiedai>(t.Main().N10)->BitBtn2->Click(); },
     [] { return shanchujilu->Edit1->Text(); }, ""},
    {"back_from_factory", [] { return static_cast<TCustomForm*>(fanhuicaozuo); },
     [](ReusedDialogTest& t) {
         t.Main().VxToolButton10->Click();
         ProcessMessages();
         DoubleClickRow(static_cast<Tfanhui*>(t.Main().MDIChildren(0))->DBGridVyn1);
     },
     [] { return fanhuicaozuo->Edit2->Text(); }, "A"},
    {"delivery", [] { return static_cast<TCustomForm*>(jiafucaozuo); },
     [](ReusedDialogTest& t) {
         t.Main().VxToolButton4->Click();
         ProcessMessages();
         DoubleClickRow(static_cast<Tjiaofu*>(t.Main().MDIChildren(0))->DBGridVyn1);
     },
     [] { return jiafucaozuo->Edit2->Text(); }, "B"},
    {"spare_return", [] { return static_cast<TCustomForm*>(shoujifanhuancaozuo); },
     [](ReusedDialogTest& t) { DoubleClickRow(t.Child<Tshoujifanhuan>(t.Main().N16)->DBGridVyn1); },
     [] { return shoujifanhuancaozuo->Edit1->Text(); }, "王五"},
    {"new_operator", [] { return static_cast<TCustomForm*>(xincaozuo); },
     [](ReusedDialogTest& t) { t.Child<Tcaozuorenyuan>(t.Main().N2)->BtnNewClick(nullptr); },
     [] { return xincaozuo->Edit1->Text(); }, ""},
};

TEST_P(ReusedDialogTest, OpensAtItsFirstUseAndTheSameDialogAfter) {
    const FirstUse& use = GetParam();
    ASSERT_EQ(use.dialog(), nullptr);
    // Opens the dialog from its window and closes it once shown: the
    // dialog shown, modal, and what it showed.
    const auto openAndClose = [&](bool& modal, AnsiString& shown) {
        TCustomForm* seen = nullptr;
        WhenShown(use.dialog, [&] {
            seen = use.dialog();
            modal = seen->FormState().Contains(fsModal);
            shown = use.shown();
            seen->SetModalResult(mrCancel);
        });
        use.open(*this);
        while (main_->MDIChildCount() > 0) delete main_->MDIChildren(0);
        ProcessMessages();
        return seen;
    };
    bool modal = false;
    AnsiString shown;
    TCustomForm* first = openAndClose(modal, shown);
    ASSERT_NE(first, nullptr) << "the dialog opened though none was made at start-up";
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown, use.shows);
    EXPECT_FALSE(first->Visible());
    modal = false;
    EXPECT_EQ(openAndClose(modal, shown), first) << "the dialog made at the first use is reused";
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown, use.shows);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ReusedDialogTest, ::testing::ValuesIn(kFirstUses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
