// The operators window and the add-operator dialog through synthetic
// input: the lists without the administrator, grants saved in one
// transaction and read back by the next login, deleting an operator with
// his grants, and the checks of the add dialog.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "app/caozuorenyuanfrm.h"
#include "app/operators.h"
#include "app/xincaozuofrm.h"
#include "drawn_pixels.h"
#include "grid_probe.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "skin/SkinManage.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSubClassEdit.h"
#include "skin/WinSubClassScroll.h"
#include "skin/WinSubClassTabs.h"
#include "styled/VxButton.h"
#include "support/other_connection.h"
#include "support/temp_dir.h"
#include "workflow_fixture.h"

namespace {

// Seeds 0002 with a password holding a quote and 0003 with no password. 0003 holds 提醒 at serial 20
// and 0002 holds 报表查询 at serial 5, so the largest serial is 20.
class OperatorsWindowTest : public WorkflowWindowTest {
protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        AddOperator("0002", "王明", "pw'2");
        AddOperator("0003", "李丽", "");
        Run("insert into 权限清单([xuhao],[bianhao],[quanxianming]) values('20','0003','提醒')");
        Run("insert into 权限清单([xuhao],[bianhao],[quanxianming]) values('5','0002','报表查询')");
    }

    // Opens the operators window through menu item N2 and returns it as the only child.
    Tcaozuorenyuan* Open() {
        main_->N2->Click();
        ProcessMessages();
        return OnlyChild<Tcaozuorenyuan>();
    }

    void ShowGrants(Tcaozuorenyuan* window) {
        window->PageControl1->SetActivePage(window->TabSheet2);
        // The change handler is called after switching the page, so the grants page is filled as
        // it would be when a clerk picks its tab.
        window->PageControl1Change(window->PageControl1);
        ProcessMessages();
    }

    // Returns the check state of each permission box, in PermissionBoxes order.
    static std::vector<bool> Ticks(Tcaozuorenyuan* window) {
        std::vector<bool> ticks;
        for (TCheckBox* box : window->PermissionBoxes()) ticks.push_back(box->Checked());
        return ticks;
    }

    // Adds an operator through the add dialog, as a clerk types it.
    void AddThroughDialog(Tcaozuorenyuan* window, const AnsiString& id) {
        // The dialog is modal, so these steps run once it shows. They fill the id and name, save
        // with BitBtn4 while answering its box, then close with BitBtn5 so BtnNewClick returns.
        WhenShown(xincaozuo, [&] {
            xincaozuo->Edit1->SetText(id);
            xincaozuo->Edit3->SetText("新人");
            PushModalAnswer({IDOK, ""});
            xincaozuo->BitBtn4->Click();
            Click(xincaozuo->BitBtn5);
        });
        window->BtnNewClick(nullptr);
    }

    // Returns the id's grants as serial:name in serial order, joined by commas, for example
    // "21:操作人员设置,23:数据库备份". The tests read "" when the id has none.
    AnsiString Grants(const AnsiString& id) {
        return Scalar("select group_concat(xuhao||':'||quanxianming, ',') from (select * from 权限清单 where bianhao='" +
                      id + "' order by xuhao)");
    }
};

TEST_F(OperatorsWindowTest, TheAdministratorIsListedNowhereAndTheBoxesAreThePermissions) {
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "操作人员设置");
    EXPECT_EQ(ChildPosition(window).x, 300);
    EXPECT_EQ(window->PageControl1->ActivePage(), window->TabSheet1);
    // Two rows, 0002 and 0003; the administrator 0001 is left out.
    EXPECT_EQ(DM1->ADOQuery1->RecordCount(), 2);
    EXPECT_EQ(GridFields(window->DBGridVyn1), (std::vector<AnsiString>{"操作员", "姓名", "密码"}));
    EXPECT_EQ(GridTitle(window->DBGridVyn1, 0), "操作员编号");
    EXPECT_EQ(window->ComboBox1->Items()->Count(), 2);
    EXPECT_EQ(window->ComboBox1->Items()->IndexOf("0001"), -1);
    // The combo starts on the first listed operator.
    EXPECT_EQ(window->ComboBox1->Text(), "0002");
    // The box captions follow PermissionGates one by one, in order.
    for (std::size_t i = 0; i < PermissionGates.size(); ++i)
        EXPECT_EQ(window->PermissionBoxes()[i]->Caption(), PermissionGates[i].Permission) << i;
    EXPECT_TRUE(SaveWindowScreenshot(window->Handle(), ScreenshotDir() + "app-caozuorenyuan.png"));
}

// Each tool button shows a picture of its own beside its caption.
TEST_F(OperatorsWindowTest, EveryToolButtonShowsItsOwnGlyph) {
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    std::set<Integer> indexes;
    for (const char* name : {"BtnNew", "BtnDelete", "BtnExit"}) {
        auto* button = dynamic_cast<TVxToolButton*>(window->FindComponent(name));
        ASSERT_NE(button, nullptr) << name;
        TBitmap picture;
        window->ImageList1->GetBitmap(button->ImageIndex(), &picture);
        // More than 40 drawn pixels shows that the glyph is not blank.
        EXPECT_GT(DrawnPixels(picture), 40) << name;
        indexes.insert(button->ImageIndex());
    }
    // Three distinct indexes mean no two buttons share a picture.
    EXPECT_EQ(indexes.size(), 3u);
}

TEST_F(OperatorsWindowTest, TheOperatorsWindowsTabsGridAndComboWearTheSkin) {
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    // The controls are skinned from the manager's timer after the window shows.
    auto skinOf = [window] { return SkinManager() ? SkinManager()->FindForm(window->Handle()) : nullptr; };
    // Polls for up to 100 rounds of 20 ms, about two seconds, and stops early once the combo has a
    // painter.
    for (int i = 0; i < 100 && !(skinOf() && skinOf()->FindPainter(window->ComboBox1->Handle())); ++i) {
        Sleep(20);
        ProcessMessages();
    }
    TWinSkinForm* skin = skinOf();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(dynamic_cast<TSkinTab*>(skin->FindPainter(window->PageControl1->Handle())), nullptr);
    auto* grid = dynamic_cast<TWinControl*>(window->FindComponent("DBGridVyn1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(dynamic_cast<TSkinScrollbar*>(skin->FindPainter(grid->Handle())), nullptr);
    EXPECT_NE(dynamic_cast<TSkinComBox*>(skin->FindPainter(window->ComboBox1->Handle())), nullptr);
    EXPECT_TRUE(SaveWindowScreenshot(window->Handle(), ScreenshotDir() + "skin-operators.png"));
}

TEST_F(OperatorsWindowTest, GrantsAreShownToggledAndSavedAboveTheLargestSerialNumber) {
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    ShowGrants(window);
    std::vector<bool> expected(14, false);
    // For 0002, only the box at index 9, 报表查询, is ticked.
    expected[9] = true;
    EXPECT_EQ(Ticks(window), expected) << "0002 holds 报表查询";
    window->ComboBox1->SetFocus();
    // Pressing and releasing Down in the combo moves to the next operator, 0003.
    SimulateKey(VK_DOWN, true);
    SimulateKey(VK_DOWN, false);
    ProcessMessages();
    EXPECT_EQ(window->ComboBox1->Text(), "0003");
    expected = std::vector<bool>(14, false);
    // The box at index 13 is 0003's 提醒.
    expected[13] = true;
    EXPECT_EQ(Ticks(window), expected) << "choosing another operator shows his grants";

    // Button1 ticks every box and its caption turns to 全清. A second click clears every box and
    // turns the caption back.
    Click(window->Button1);
    EXPECT_EQ(Ticks(window), std::vector<bool>(14, true));
    EXPECT_EQ(window->Button1->Caption(), "全清");
    Click(window->Button1);
    EXPECT_EQ(Ticks(window), std::vector<bool>(14, false));
    EXPECT_EQ(window->Button1->Caption(), "全选");

    Click(window->CheckBox1);
    Click(window->CheckBox3);
    EXPECT_TRUE(SaveWindowScreenshot(window->Handle(), ScreenshotDir() + "app-caozuorenyuan-grants.png"));
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn2);
    EXPECT_TRUE(AskedAt(0, "权限修改成功！", "提示", MB_ICONINFORMATION));
    // 0003's old 提醒 at serial 20 is replaced. The new rows take 21 and 23: 20 plus 1 for CheckBox1
    // and 20 plus 3 for CheckBox3.
    EXPECT_EQ(Grants("0003"), "21:操作人员设置,23:数据库备份") << "maxnum 20 plus the box numbers";
    // Saving 0003 leaves 0002's grant untouched.
    EXPECT_EQ(Grants("0002"), "5:报表查询");

    Click(window->CheckBox1);
    Click(window->CheckBox3);
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn2);
    EXPECT_EQ(Grants("0003"), "") << "nothing ticked removes every grant";
}

TEST_F(OperatorsWindowTest, SavedGrantsGateTheMenuAtTheOperatorsNextLogin) {
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    ShowGrants(window);
    EXPECT_EQ(window->ComboBox1->Text(), "0002");
    Click(window->Button1);  // 全选
    Click(window->Button1);  // 全清: his 报表查询 goes
    // CheckBox6 and CheckBox8 are the only grants saved for 0002. After the next login they enable
    // menu items N10 and N30.
    Click(window->CheckBox6);
    Click(window->CheckBox8);
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn2);
    // Clears the questions left by the save, so the next login starts counting from none.
    ResetModalResponder();

    // A fresh start, logged in as 0002 with his password, quote and all.
    while (main_->MDIChildCount() > 0) delete main_->MDIChildren(0);
    // Takes down the main window and the login as StopMainWindow would, but keeps the data module
    // and DM1 for the new login.
    Application->SetMainForm(nullptr);
    main_.reset();
    delete loginform;
    loginform = nullptr;
    StartWithLogin([this] { LogIn("0002", "pw'2"); });
    ASSERT_TRUE(main_->Visible());
    Application->SetMainForm(main_.get());
    for (const TPermissionGate& gate : PermissionGates) {
        // Only N10 and N30 should be enabled.
        const bool granted = gate.MenuItem == AnsiString("N10") || gate.MenuItem == AnsiString("N30");
        EXPECT_EQ(static_cast<TMenuItem*>(main_->FindComponent(gate.MenuItem))->Enabled(), granted) << gate.MenuItem;
    }
    main_->VxToolButton10->Click();
    EXPECT_EQ(main_->MDIChildCount(), 1) << "手机返回 opens its window";
    main_->VxToolButton12->Click();
    EXPECT_EQ(main_->MDIChildCount(), 1) << "报表查询 does nothing";
}

TEST_F(OperatorsWindowTest, ARefusedInsertKeepsTheOldGrants) {
    // The trigger aborts the insert of the 数据库备份 grant, which CheckBox3 adds, so the save fails
    // partway through.
    Run("create trigger refuse before insert on 权限清单 when new.quanxianming='数据库备份' "
        "begin select raise(abort, 'grant refused'); end");
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    ShowGrants(window);
    Click(window->CheckBox1);
    Click(window->CheckBox3);
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn2);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_NE(ModalQuestions()[0].text.find("grant refused"), AnsiString::npos);
    // 0002's old grant survives, so the deletion of his rows was undone together with the inserts.
    EXPECT_EQ(Grants("0002"), "5:报表查询") << "rolled back";
    // The failed save leaves no transaction open on the connection.
    EXPECT_FALSE(DM1->ADOConnection1->InTransaction());
}

TEST_F(OperatorsWindowTest, DeletingAsksRemovesTheOperatorWithHisGrantsOrNothing) {
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    PushModalAnswer({IDCANCEL, ""});
    window->BtnDeleteClick(nullptr);
    EXPECT_TRUE(AskedAt(0, "确实删除当前操作人员？该操作不可恢复！", "删除提示", MB_ICONQUESTION));
    // Three rows remain after Cancel: 0001, 0002 and 0003.
    EXPECT_EQ(Scalar("select count(*) from 操作员"), "3");

    // The trigger aborts any delete from 操作员, so deleting 0002 fails after its question.
    Run("create trigger keep before delete on 操作员 begin select raise(abort, 'operator kept'); end");
    PushModalAnswer({IDOK, ""});
    PushModalAnswer({IDOK, ""});
    window->BtnDeleteClick(nullptr);
    // Index 2 is the error; indexes 0 and 1 are the two questions.
    EXPECT_NE(ModalQuestions()[2].text.find("operator kept"), AnsiString::npos);
    EXPECT_EQ(Grants("0002"), "5:报表查询") << "his grants stay with him";
    EXPECT_EQ(DM1->ADOQuery1->RecordCount(), 2) << "the grid shows what is stored";

    // With the trigger gone, index 3 is this question and index 4 is the success box.
    Run("drop trigger keep");
    PushModalAnswer({IDOK, ""});
    PushModalAnswer({IDOK, ""});
    window->BtnDeleteClick(nullptr);
    EXPECT_TRUE(AskedAt(4, "删除当前操作人员成功！", "提示", MB_ICONINFORMATION));
    EXPECT_EQ(Scalar("select count(*) from 操作员 where 操作员='0002'"), "0");
    EXPECT_EQ(Grants("0002"), "");
    // The grid is read again and shows only 0003.
    EXPECT_EQ(DM1->ADOQuery1->RecordCount(), 1);
}

// Rights are stored only for an operator who exists when they are saved: an
// id another program deleted while the page shows it, or one typed into the
// box, is refused and keeps nothing; whoever is given the id later starts
// without rights, whatever the table held for it.
TEST_F(OperatorsWindowTest, RightsForAnIdNobodyHasAreRefusedAndNeverPassToALaterOperator) {
    // A second connection to the same database acts as another program.
    OtherConnection other(DM1->ADOConnection1->DataSource());
    const auto stored = [&](const AnsiString& id) {
        return other.Rows("select count(*) from 权限清单 where bianhao='" + id + "'")[0][0];
    };
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    ShowGrants(window);
    ASSERT_EQ(window->ComboBox1->Text(), "0002");
    // 0002 is deleted behind the window while its grants page still shows him.
    other.Execute("delete from 操作员 where 操作员='0002'");
    Click(window->Button1);  // 全选
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn2);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    // The single box is this error; no success box follows a refused save.
    EXPECT_TRUE(AskedAt(0, UnknownOperatorMessage, "错误", MB_ICONERROR));
    EXPECT_EQ(other.Rows("select xuhao, quanxianming from 权限清单 where bianhao='0002'"),
              (std::vector<std::vector<AnsiString>>{{"5", "报表查询"}}))
        << "rolled back: what the other program left stays as it was";

    window->ComboBox1->SetFocus();
    // 0009 is typed into the combo's edit, and no operator with that id exists.
    SimulateTyping("0009");
    ProcessMessages();
    ASSERT_EQ(window->ComboBox1->Text(), "0009");
    // Each box that is off is ticked one by one instead of pressing Button1, whose caption may
    // already read 全清 from the earlier click.
    for (TCheckBox* box : window->PermissionBoxes())
        if (!box->Checked()) Click(box);
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn2);
    ASSERT_EQ(ModalQuestions().size(), 2u);
    EXPECT_TRUE(AskedAt(1, UnknownOperatorMessage, "错误", MB_ICONERROR));
    // Nothing was stored for 0009.
    EXPECT_EQ(stored("0009"), "0");

    for (const char* id : {"0002", "0009"}) {
        // Adds each id afresh; neither id may inherit rows the table held for it.
        AddThroughDialog(window, id);
        EXPECT_TRUE(OperatorExists(DM1->ADOall, id)) << id;
        EXPECT_EQ(stored(id), "0") << id << " starts without rights";
    }
}

// A seeded sequence of adds, grants, deletes in the window and deletes by
// another program, the tables read back after every step by the sqlite3
// library: an operator holds exactly the rights granted to him while he
// existed, and a grant for an id nobody has is refused.
TEST_F(OperatorsWindowTest, EveryOperatorHoldsExactlyWhatWasGrantedWhileHeExisted) {
    OtherConnection other(DM1->ADOConnection1->DataSource());
    // The model maps each existing non-admin operator to the rights he should hold.
    std::map<AnsiString, std::set<AnsiString>> model{{"0002", {"报表查询"}}, {"0003", {"提醒"}}};
    const std::vector<AnsiString> ids{"0002", "0003", "0004", "0005"};
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    // The fixed seed repeats the same 40 steps on every run.
    std::mt19937 random(179);
    // random() % n gives 0 to n-1, so pick(4) chooses one of the four actions.
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    for (int step = 0; step < 40; ++step) {
        const AnsiString id = ids[pick(ids.size())];
        const bool exists = model.count(id) != 0;
        // Adding an existing id, or deleting a missing one, does nothing, but the tables are still
        // checked below.
        const int action = int(pick(4));
        SCOPED_TRACE(testing::Message() << "step " << step << " action " << action << " id " << id);
        // Each step starts with no recorded questions, so the count below covers this step alone.
        ResetModalResponder();
        if (action == 0 && !exists) {
            AddThroughDialog(window, id);
            model[id];
        } else if (action == 1) {
            ShowGrants(window);
            window->ComboBox1->SetText(id);
            // Setting the text and calling the change handler shows the grants of any id, whether
            // it is listed or not.
            window->ComboBox1Change(window->ComboBox1);
            std::set<AnsiString> ticked;
            for (TCheckBox* box : window->PermissionBoxes()) {
                // Each box is toggled with a chance of one in three, and ticked records the state
                // each box ends in.
                if (pick(3) == 0) Click(box);
                if (box->Checked()) ticked.insert(box->Caption());
            }
            PushModalAnswer({IDOK, ""});
            Click(window->BitBtn2);
            ASSERT_EQ(ModalQuestions().size(), 1u);
            EXPECT_EQ(ModalQuestions()[0].text, exists ? AnsiString("权限修改成功！") : AnsiString(UnknownOperatorMessage));
            // A refused save stores nothing, so the model changes only when the operator exists.
            if (exists) model[id] = ticked;
        } else if (action == 2 && exists) {
            TADOQuery* list = DM1->ADOQuery1;
            // Reopening the list reads rows another connection deleted, and Locate puts the cursor
            // on the id to delete.
            list->Close();
            list->Open();
            ASSERT_TRUE(list->Locate("操作员", id, {}));
            PushModalAnswer({IDOK, ""});
            PushModalAnswer({IDOK, ""});
            // The two answers are for the question and the success box.
            window->BtnDeleteClick(nullptr);
            model.erase(id);
        } else if (action == 3 && exists) {
            other.Execute("delete from 操作员 where 操作员='" + id + "'");
            model.erase(id);
        }
        std::set<AnsiString> operators;
        // The stored operators, less 0001, must be exactly the model's keys.
        for (const auto& row : other.Rows("select 操作员 from 操作员 where 操作员<>'0001'")) operators.insert(row[0]);
        std::set<AnsiString> expected;
        for (const auto& [who, rights] : model) expected.insert(who);
        ASSERT_EQ(operators, expected);
        for (const auto& [who, rights] : model) {
            std::set<AnsiString> held;
            // Each modelled operator's stored rights must equal his set in the model.
            for (const auto& row : other.Rows("select quanxianming from 权限清单 where bianhao='" + who + "'"))
                held.insert(row[0]);
            ASSERT_EQ(held, rights) << who;
        }
    }
}

// A new operator typed into the add dialog, saved by Enter in the password.
struct AddCase {
    // Becomes the suffix of the instantiated test's name.
    const char* name;
    const char* id;
    const char* password;
};

class AddOperatorTest : public OperatorsWindowTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddOperatorTest, IsStoredAsTypedAndListedAtOnce) {
    const AddCase& c = GetParam();
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    WhenShown(xincaozuo, [&] {
        Txincaozuo* d = xincaozuo;
        EXPECT_TRUE(d->Edit1->Focused());
        SimulateTyping(c.id);
        PressKey(VK_RETURN);
        EXPECT_TRUE(d->Edit3->Focused());
        SimulateTyping("新人");
        PressKey(VK_RETURN);
        EXPECT_TRUE(d->Edit2->Focused());
        SimulateTyping(c.password);
        ProcessMessages();
        EXPECT_TRUE(SaveWindowScreenshot(d->Handle(), ScreenshotDir() + "app-xincaozuo.png"));
        PushModalAnswer({IDOK, ""});
        PressKey(VK_RETURN);  // presses 保存
        ASSERT_EQ(ModalQuestions().size(), 1u);
        // Only the start of the text is compared, so anything may follow the success words.
        EXPECT_EQ(ModalQuestions()[0].text.substr(0, std::string("新增操作员成功！").size()), "新增操作员成功！");
        EXPECT_EQ(d->Edit1->Text(), "");
        EXPECT_EQ(d->Edit2->Text(), "");
        EXPECT_TRUE(d->Edit1->Focused()) << "ready for the next operator";
        // Three rows: 0002, 0003 and the new operator.
        EXPECT_EQ(DM1->ADOQuery1->RecordCount(), 3) << "at once in the grid";
        // Closing the dialog lets BtnNewClick return.
        Click(d->BitBtn5);
    });
    Click(window->TabSheet1);
    window->BtnNewClick(nullptr);
    EXPECT_TRUE(OperatorExists(DM1->ADOall, c.id));
    // The password is stored exactly as typed, whether it holds a quote or is empty.
    EXPECT_EQ(StoredPassword(c.id), c.password);
    ShowGrants(window);
    EXPECT_GE(window->ComboBox1->Items()->IndexOf(c.id), 0) << "in the grants page's combo";
}

// One case puts quotes in both the id and the password; the other saves an empty password.
INSTANTIATE_TEST_SUITE_P(Cases, AddOperatorTest,
                         ::testing::Values(AddCase{"WithAQuote", "0'9", "p'w"}, AddCase{"WithoutPassword", "0010", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OperatorsWindowTest, TheAddDialogRefusesAnEmptyTheAdministratorsAndAStoredId) {
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    WhenShown(xincaozuo, [&] {
        Txincaozuo* d = xincaozuo;
        PushModalAnswer({IDOK, ""});
        d->BitBtn4->Click();
        EXPECT_TRUE(AskedAt(0, "操作员编号不能为空！", "提示", MB_ICONERROR));
        for (const char* id : {"0001", "0002"}) {
            d->Edit1->SetFocus();
            SimulateTyping(id);
            PushModalAnswer({IDOK, ""});
            // Leaving the field checks the id. Both 0001 and 0002 are refused, which clears the
            // field and keeps the focus on it.
            PressKey(VK_RETURN);  // leaves the field
            EXPECT_EQ(d->Edit1->Text(), "") << id;
            EXPECT_TRUE(d->Edit1->Focused()) << id;
        }
        EXPECT_TRUE(AskedAt(1, "0001编号为系统管理员专用，请选用其他编号！", "提示", MB_ICONERROR));
        EXPECT_TRUE(AskedAt(2, "该操作员编号已经存在！请重新设定一个新的操作员编号！", "提示", MB_ICONERROR));
        // SetText skips the check on leaving the field, so the save button itself must refuse
        // 0002.
        d->Edit1->SetText("0002");
        PushModalAnswer({IDOK, ""});
        d->BitBtn4->Click();
        EXPECT_TRUE(AskedAt(3, "该操作员编号已经存在！请重新设定一个新的操作员编号！", "提示", MB_ICONERROR));
        Click(d->BitBtn5);
    });
    window->BtnNewClick(nullptr);
    // Still three operators, because nothing was added.
    EXPECT_EQ(Scalar("select count(*) from 操作员"), "3");
}

TEST_F(OperatorsWindowTest, ARejectedInsertRollsBackAndShowsItsMessage) {
    Run("create trigger refuse before insert on 操作员 begin select raise(abort, 'no more operators'); end");
    Tcaozuorenyuan* window = Open();
    ASSERT_NE(window, nullptr);
    WhenShown(xincaozuo, [&] {
        xincaozuo->Edit1->SetText("0011");
        PushModalAnswer({IDOK, ""});
        xincaozuo->BitBtn4->Click();
        ASSERT_EQ(ModalQuestions().size(), 1u);
        EXPECT_NE(ModalQuestions()[0].text.find("no more operators"), AnsiString::npos);
        // The typed id is kept after the failure.
        EXPECT_EQ(xincaozuo->Edit1->Text(), "0011");
        Click(xincaozuo->BitBtn5);
    });
    window->BtnNewClick(nullptr);
    // The rejected insert was rolled back, and no transaction is left open.
    EXPECT_FALSE(DM1->ADOConnection1->InTransaction());
    EXPECT_FALSE(OperatorExists(DM1->ADOall, "0011"));
}

}  // namespace
