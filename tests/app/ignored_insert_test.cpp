// Another program rewrites a table so that it drops the rows written to it
// (a trigger's RAISE(IGNORE), as a conflict clause's IGNORE does): each of
// the application's own saves then stores nothing. The clerk is told, as a
// write on a row changed meanwhile is told, no success is reported, the
// save is rolled back whole, and the window keeps what he typed.
#include <gtest/gtest.h>

#include <functional>

#include "app/beiyongshoujifrm.h"
#include "app/caozuorenyuanfrm.h"
#include "app/jiedaifrm.h"
#include "app/lingyongfrm.h"
#include "app/sparephones.h"
#include "app/xincaozuofrm.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "row_changed.h"
#include "support/other_connection.h"
#include "workflow_fixture.h"

namespace {

class IgnoredInsertTest : public WorkflowWindowTest {
protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        FreezeToday();
        InsertSpare(DM1->ADOall, "111", "诺基亚", "N95", "黑", "电池");
        AddOperator("0002", "王明", "");
        Run("insert into 权限清单([xuhao],[bianhao],[quanxianming]) values('5','0002','报表查询')");
        other_ = std::make_unique<OtherConnection>(DM1->ADOConnection1->DataSource());
    }
    void TearDown() override {
        other_.reset();
        WorkflowWindowTest::TearDown();
    }

    template <class T>
    T* OpenFrom(TMenuItem* item) {
        item->Click();
        ProcessMessages();
        return OnlyChild<T>();
    }
    // Every table's rows, as the sqlite3 library reads the file.
    std::vector<std::vector<AnsiString>> Stored() {
        std::vector<std::vector<AnsiString>> stored;
        for (const char* table : {"流水记录", "领用记录", "备用机库", "操作员", "权限清单"})
            for (auto& row : other_->Rows(AnsiString("select * from ") + table + " order by 1")) stored.push_back(row);
        return stored;
    }

    std::unique_ptr<OtherConnection> other_;
};

TEST_F(IgnoredInsertTest, ASaveTheTableIgnoresIsReportedAsNotDoneAndTheWindowKeepsWhatWasTyped) {
    const struct {
        const char* name;
        const char* table;
        const char* typed;
        // Opens the window, fills it in and saves; answers what the first
        // field filled in holds afterwards.
        std::function<AnsiString()> save;
    } cases[] = {
        {"售后接待", "流水记录", "356938035643809",
         [&] {
             Tjiedai* window = OpenFrom<Tjiedai>(main_->N10);
             if (!window) return AnsiString("no window");
             window->SetLeft(0);  // into the offscreen screen's view for the clicks
             ProcessMessages();
             Type(window->Edit1, "356938035643809");
             Type(window->ComboBox1, "诺基亚");
             Type(window->ComboBox2, "N95");
             PushModalAnswer({IDCANCEL, ""});  // no voucher, where success is asked about
             Click(window->BitBtn1);
             return window->Edit1->Text();
         }},
        {"备用手机领用", "领用记录", "李四",
         [&] {
             Tlingyong* window = OpenFrom<Tlingyong>(main_->N15);
             if (!window) return AnsiString("no window");
             Type(window->Edit1, "111");
             PressKey(VK_RETURN);  // takes the phone, on to the customer
             SimulateTyping("李四");
             PushModalAnswer({IDOK, ""});
             Click(window->BitBtn1);
             return window->Edit7->Text();
         }},
        {"新增备用手机", "备用机库", "333",
         [&] {
             Tbeiyongshouji* window = OpenFrom<Tbeiyongshouji>(main_->N14);
             if (!window) return AnsiString("no window");
             Type(window->Edit1, "333");
             PushModalAnswer({IDOK, ""});
             Click(window->BitBtn1);
             return window->Edit1->Text();
         }},
        {"新增操作员", "操作员", "0011",
         [&] {
             Tcaozuorenyuan* window = OpenFrom<Tcaozuorenyuan>(main_->N2);
             if (!window) return AnsiString("no window");
             AnsiString kept;
             WhenShown(xincaozuo, [&] {
                 xincaozuo->Edit1->SetText("0011");
                 PushModalAnswer({IDOK, ""});
                 xincaozuo->BitBtn4->Click();
                 kept = xincaozuo->Edit1->Text();
                 Click(xincaozuo->BitBtn5);
             });
             window->BtnNewClick(nullptr);
             return kept;
         }},
        {"权限管理", "权限清单", "ticked",
         [&] {
             Tcaozuorenyuan* window = OpenFrom<Tcaozuorenyuan>(main_->N2);
             if (!window) return AnsiString("no window");
             window->PageControl1->SetActivePage(window->TabSheet2);
             window->PageControl1Change(window->PageControl1);
             ProcessMessages();
             Click(window->CheckBox1);
             PushModalAnswer({IDOK, ""});
             Click(window->BitBtn2);
             return AnsiString(window->CheckBox1->Checked() ? "ticked" : "cleared");
         }},
    };
    for (const auto& c : cases) {
        other_->Execute(AnsiString("create trigger drop_row before insert on ") + c.table +
                        " begin select raise(ignore); end");
        const auto before = Stored();
        ResetModalResponder();
        EXPECT_EQ(c.save(), c.typed) << c.name << ": the window keeps what was typed";
        ASSERT_EQ(ModalQuestions().size(), 1u) << c.name << ": one message, no success";
        EXPECT_TRUE(AskedAt(0, kRowChangedText, "错误", MB_ICONERROR)) << c.name;
        EXPECT_EQ(Stored(), before) << c.name << ": rolled back whole";
        EXPECT_FALSE(DM1->ADOConnection1->InTransaction()) << c.name;
        other_->Execute("drop trigger drop_row");
        while (main_->MDIChildCount() > 0) delete main_->MDIChildren(0);
        ProcessMessages();
    }
}

}  // namespace
