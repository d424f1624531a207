// Writes whose commit fails: the clerk sees the error and never "…成功！",
// and nothing of the write stays.
#include <gtest/gtest.h>

#include <functional>

#include "app/beiyongshoujifrm.h"
#include "app/caozuorenyuanfrm.h"
#include "app/lingyongfrm.h"
#include "app/sparephones.h"
#include "app/xincaozuofrm.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "workflow_fixture.h"

namespace {

// Seeds phone 333 for the lending case. Every insert into 操作员, 备用机库 or 领用记录 then adds a guard row
// whose deferred key points at order 'none'.
class CommitFailureTest : public WorkflowWindowTest {
protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        InsertSpare(DM1->ADOall, "333", "三星", "S8", "黑", "无");
        // A deferred key is checked at the commit, so every statement of the
        // write succeeds and only the commit fails.
        Run("create table guard(number TEXT references 流水记录(编号) deferrable initially deferred)");
        for (const char* table : {"操作员", "备用机库", "领用记录"})
            Run(AnsiString("create trigger refuse_") + table + " after insert on " + table +
                " begin insert into guard values('none'); end");
        Run("pragma foreign_keys=on");
    }

    // Clicks the menu item and lets the child window open.
    void OpenChild(TMenuItem* item) {
        item->Click();
        ProcessMessages();
    }
};

TEST_F(CommitFailureTest, AWriteWhoseCommitFailsShowsOnlyTheError) {
    const struct {
        const char* write;
        const char* count;
        std::function<void()> save;
    } cases[] = {
        {"add operator", "select count(*) from 操作员 where 操作员='0011'",
         [&] {
             OpenChild(main_->N2);
             WhenShown(xincaozuo, [&] {
                 xincaozuo->Edit1->SetText("0011");
                 xincaozuo->BitBtn4->Click();
                 // The failed save leaves the dialog open; BitBtn5 closes it so that BtnNewClick
                 // returns.
                 xincaozuo->BitBtn5->Click();
             });
             OnlyChild<Tcaozuorenyuan>()->BtnNewClick(nullptr);
         }},
        {"register a spare phone", "select count(*) from 备用机库 where 串码='444'",
         [&] {
             OpenChild(main_->N14);
             auto* window = OnlyChild<Tbeiyongshouji>();
             window->Edit1->SetText("444");
             window->BitBtn1->Click();
         }},
        {"lend a spare phone", "select count(*) from 领用记录",
         [&] {
             OpenChild(main_->N15);
             auto* window = OnlyChild<Tlingyong>();
             window->Edit2->SetText("333");
             window->Edit7->SetText("李四");
             window->BitBtn1->Click();
         }},
    };
    for (const auto& c : cases) {
        ResetModalResponder();
        // Two answers are queued for each case, one for each box a write may show.
        PushModalAnswer({IDOK, ""});
        PushModalAnswer({IDOK, ""});
        c.save();
        ASSERT_FALSE(ModalQuestions().empty()) << c.write;
        for (const auto& asked : ModalQuestions())
            EXPECT_EQ(asked.text.find("成功"), AnsiString::npos) << c.write << ": " << asked.text;
        // The last box carries SQLite's foreign key error from the failed commit.
        EXPECT_NE(ModalQuestions().back().text.find("FOREIGN KEY"), AnsiString::npos) << c.write;
        // A count of 0 shows the write's rows went back with the failed commit.
        EXPECT_EQ(Scalar(c.count), "0") << c.write;
        EXPECT_FALSE(DM1->ADOConnection1->InTransaction()) << c.write;
        // Children are closed from the last one down, so the next case finds its window as the
        // only child.
        for (int i = main_->MDIChildCount() - 1; i >= 0; --i) main_->MDIChildren(i)->Close();
        ProcessMessages();
    }
}

}  // namespace
