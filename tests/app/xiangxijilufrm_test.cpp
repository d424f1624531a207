// The service history with the clock fixed: one order in each state, each
// step on its own day, queried by every state and date choice, with the
// pickers in either order, and the IMEI search at every keystroke.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/xiangxijilufrm.h"
#include "grid_probe.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/typinfo.h"
#include "platform/ui/modalresponder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "platform/win/winpaint.h"
#include "support/ordinary_user.h"
#include "support/sheet_readers.h"
#include "support/temp_dir.h"
#include "workflow_fixture.h"

namespace {

class HistoryTest : public WorkflowWindowTest {
protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        FreezeToday();
        // Order n is received on 12-0n and goes one step further each day.
        AddOrder("1", "35693801", "2026-12-01");
        AddOrder("2", "35693802", "2026-12-02");
        AddOrder("3", "35693803", "2026-12-03");
        AddOrder("4", "86000004", "2026-12-04");
        AddOrder("5", "86000005", "2026-12-05");
        AddOrder("6", "86000006", "2026-12-06");
        Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-03' where 编号='2'");
        Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-04',退货=true where 编号='3'");
        Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-05',已返回=true,返回日期='2026-12-06' where 编号='4'");
        Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-06',已返回=true,返回日期='2026-12-07',已换机=true "
            "where 编号='5'");
        Run("update 流水记录 set 已返厂=true,返厂日期='2026-12-07',已返回=true,返回日期='2026-12-08',已交付=true,"
            "交付日期='2026-12-09' where 编号='6'");
    }

    Txiangxijilu* Open() {
        main_->VxToolButton12->Click();
        ProcessMessages();
        return OnlyChild<Txiangxijilu>();
    }

    // The window listing every order (all states, any date).
    Txiangxijilu* OpenAll() {
        Txiangxijilu* window = Open();
        if (!window) return nullptr;
        Choose(window->RadioGroup1, 5);
        Choose(window->RadioGroup2, 4);
        Click(window->BitBtn2);
        return window;
    }

    // The numbers listed, in number order.
    static AnsiString Listed() {
        AnsiString numbers;
        std::vector<AnsiString> all = ListedValues(DM1->ADOQuery4);
        std::sort(all.begin(), all.end());
        for (const AnsiString& n : all) numbers += n;
        return numbers;
    }
};

TEST_F(HistoryTest, EveryStateAndDateChoiceListsItsOrdersWhateverThePickersOrder) {
    Txiangxijilu* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "手机售后服务历史记录查询");
    EXPECT_TRUE(IsListGrid(window->DBGridVyn1, DM1->ADOQuery4, 1));
    EXPECT_EQ(GridFields(window->DBGridVyn1).size(), 35u);
    EXPECT_EQ(GridTitle(window->DBGridVyn1, 0), "单据编号");
    EXPECT_EQ(UncentredTitles(window->DBGridVyn1), (std::vector<AnsiString>{"返回日期"}));
    EXPECT_EQ(window->RadioGroup1->ItemIndex(), 5);
    EXPECT_EQ(window->RadioGroup2->ItemIndex(), 4);
    EXPECT_EQ(Listed(), "123456") << "every order at first";
    EXPECT_EQ(window->SaveDialog1->FilterIndex(), 5);

    // Rows: received, at the factory, back, delivered, refunded, all; columns:
    // by reception, sending, return, delivery day (12-03 to 12-06), any day.
    const char* expected[6][5] = {
        {"", "", "", "", "1"},
        {"", "2", "", "", "2"},
        {"45", "45", "4", "", "45"},
        {"6", "", "", "", "6"},
        {"3", "3", "", "", "3"},
        {"3456", "2345", "4", "", "123456"},
    };
    const TDateTime early = EncodeDate(2026, 12, 3), late = EncodeDate(2026, 12, 6);
    for (const auto& [from, to] : {std::pair{early, late}, std::pair{late, early}}) {
        window->DateTimePicker1->SetDate(from);
        window->DateTimePicker2->SetDate(to);
        for (int state = 0; state < 6; ++state)
            for (int date = 0; date < 5; ++date) {
                Choose(window->RadioGroup1, state);
                Choose(window->RadioGroup2, date);
                Click(window->BitBtn2);
                EXPECT_EQ(Listed(), expected[state][date]) << "state " << state << ", date " << date;
            }
    }
}

TEST_F(HistoryTest, TheImeiSearchRunsAtEveryKeystrokeWhateverTheChoices) {
    Txiangxijilu* window = Open();
    ASSERT_NE(window, nullptr);
    Choose(window->RadioGroup1, 0);
    Click(window->BitBtn2);
    EXPECT_EQ(Listed(), "1");
    Type(window->Edit1, "8600");
    EXPECT_EQ(Listed(), "456") << "states and dates are not applied";
    SimulateTyping("0005");
    ProcessMessages();
    EXPECT_EQ(Listed(), "5");
    SimulateTyping("'");
    ProcessMessages();
    EXPECT_EQ(Listed(), "") << "a quote runs";
    window->Edit1->Clear();
    ProcessMessages();
    EXPECT_EQ(Listed(), "123456") << "emptied, every order";
    EXPECT_TRUE(SaveWindowScreenshot(window->Handle(), ScreenshotDir() + "app-xiangxijilu.png"));
}

// EXCEL: each filter writes its format with its extension added unless
// the name has it; an empty list asks nothing; Cancel writes nothing; a
// folder that does not exist shows the error and no success.
TEST_F(HistoryTest, TheListIsExportedInEachFormat) {
    Txiangxijilu* window = OpenAll();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Listed(), "123456");
    TempDir dir;
    const char* extensions[] = {"txt", "csv", "htm", "rtf", "xls"};
    for (int filter = 1; filter <= 5; ++filter) {
        ResetModalResponder();
        PushModalAnswer({filter, dir.file("list")});
        PushModalAnswer({IDOK, ""});
        Click(window->BitBtn6);
        EXPECT_TRUE(FileExists(dir.file("list.") + extensions[filter - 1])) << filter;
        ASSERT_EQ(ModalQuestions().size(), 2u) << filter;
        EXPECT_EQ(ModalQuestions()[1].text, "导出数据成功！");
        EXPECT_EQ(ModalQuestions()[1].caption, "提示");
    }
    // After title clicks sort 串码 downwards, the text file lists the rows
    // in that order, with the footer.
    for (int i = 0; i < 3 && DM1->ADOQuery4->FieldByName("串码")->AsString() != "86000006"; ++i) {
        ClickTitle(window->DBGridVyn1, 1);
        DM1->ADOQuery4->First();
    }
    ASSERT_EQ(DM1->ADOQuery4->FieldByName("串码")->AsString(), "86000006");
    ResetModalResponder();
    PushModalAnswer({1, dir.file("sorted")});
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn6);
    std::string text;
    ASSERT_TRUE(ReadFileBytes(dir.file("sorted.txt"), text));
    EXPECT_NE(text.find("合计数量"), std::string::npos);
    EXPECT_LT(text.find("86000006"), text.find("86000004"));
    EXPECT_LT(text.find("86000004"), text.find("35693801"));

    ResetModalResponder();
    PushModalAnswer({5, dir.file("kept.XLS")});
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn6);
    EXPECT_TRUE(FileExists(dir.file("kept.XLS")));
    EXPECT_FALSE(FileExists(dir.file("kept.XLS.xls")));

    ResetModalResponder();
    PushModalAnswer({0, ""});  // cancelled
    Click(window->BitBtn6);
    EXPECT_EQ(ModalQuestions().size(), 1u);

    ResetModalResponder();
    PushModalAnswer({1, dir.file("missing/list")});
    PushModalAnswer({IDOK, ""});
    Click(window->BitBtn6);
    EXPECT_FALSE(FileExists(dir.file("missing/list.txt")));
    for (const ModalQuestion& q : ModalQuestions()) EXPECT_NE(q.text, "导出数据成功！");

    Type(window->Edit1, "nothing");
    ASSERT_EQ(Listed(), "");
    ResetModalResponder();
    Click(window->BitBtn6);
    EXPECT_TRUE(ModalQuestions().empty()) << "an empty list asks nothing";
    ResetModalResponder();
}

// A name typed without its extension (or with the dots and blanks a name
// cannot end in) names the file the export writes: it is asked about as the
// dialog asks about a full name, a no goes back to the dialog and leaves the
// file, a yes replaces it.
TEST_F(HistoryTest, AnExportOverAFileNamedWithoutItsExtensionAsksFirst) {
    Txiangxijilu* window = OpenAll();
    ASSERT_NE(window, nullptr);
    TempDir dir;
    const AnsiString file = dir.file("本周历史.xls");
    for (const char* typed : {"本周历史", "本周历史.", "本周历史 ", "本周历史. "}) {
        SCOPED_TRACE(typed);
        SaveBytesToFile(file, "last month");
        ResetModalResponder();
        PushModalAnswer({5, dir.file(typed)});
        PushModalAnswer({IDNO, ""});
        PushModalAnswer({0, ""});  // the dialog again: cancelled
        Click(window->BitBtn6);
        ASSERT_EQ(ModalQuestions().size(), 3u);
        EXPECT_EQ(ModalQuestions()[1].text, file + " 已存在。\n要替换它吗？");
        std::string kept;
        ASSERT_TRUE(ReadFileBytes(file, kept));
        EXPECT_EQ(kept, "last month");

        ResetModalResponder();
        PushModalAnswer({5, dir.file(typed)});
        PushModalAnswer({IDYES, ""});
        PushModalAnswer({IDOK, ""});
        Click(window->BitBtn6);
        ASSERT_EQ(ModalQuestions().size(), 3u);
        EXPECT_EQ(ModalQuestions()[2].text, "导出数据成功！");
        ASSERT_TRUE(ReadFileBytes(file, kept));
        EXPECT_NE(kept, "last month");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no other file written";
    }
    ResetModalResponder();
}

// An export over a file the clerk may write, in a shared folder where they
// may not create files: the file cannot be replaced whole, so the clerk is
// told why and asked; a no keeps the file and tells no success, a yes
// writes over it in place (xlrd reads the list from it).
TEST_F(HistoryTest, AnExportIntoAFolderThatTakesNoNewFileAsksToWriteOverTheFile) {
    Txiangxijilu* window = OpenAll();
    ASSERT_NE(window, nullptr);
    TempDir shared, readers;
    const AnsiString file = shared.file("日报.xls");
    SaveBytesToFile(file, "yesterday");
    ASSERT_EQ(chmod(AnsiToUtf8(file).c_str(), 0666), 0);
    ASSERT_EQ(chmod(shared.path().c_str(), 0555), 0);
    const AnsiString question = "没有在文件夹 " + ExtractFileDir(file) +
                                " 中新建文件的权限，无法先写好新文件再替换 日报.xls。\n要直接覆盖原文件吗？"
                                "如果写入中途出错（如磁盘已满），原文件将无法恢复。";
    {
        const OrdinaryUser clerk;
        ASSERT_TRUE(clerk.Ordinary());
        ResetModalResponder();
        PushModalAnswer({5, file});
        PushModalAnswer({IDYES, ""});  // replace it
        PushModalAnswer({IDNO, ""});   // but not in place
        Click(window->BitBtn6);
        ASSERT_EQ(ModalQuestions().size(), 3u);
        EXPECT_EQ(ModalQuestions()[2].text, question);
        std::string kept;
        ASSERT_TRUE(ReadFileBytes(file, kept));
        EXPECT_EQ(kept, "yesterday");

        ResetModalResponder();
        PushModalAnswer({5, file});
        PushModalAnswer({IDYES, ""});
        PushModalAnswer({IDYES, ""});
        PushModalAnswer({IDOK, ""});
        Click(window->BitBtn6);
        ASSERT_EQ(ModalQuestions().size(), 4u);
        EXPECT_EQ(ModalQuestions()[3].text, "导出数据成功！");
        ResetModalResponder();
    }
    EXPECT_NE(XlrdTable(readers.path(), AnsiToUtf8(file)).find("86000006"), std::string::npos);
    ASSERT_EQ(chmod(shared.path().c_str(), 0755), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared.path()), {}), 1) << "nothing else written";
}

// An export the folder refuses (a shared folder where the clerk may not
// create files, no file there yet) is told in Chinese throughout, naming
// the file, and no success is told.
TEST_F(HistoryTest, AnExportTheFolderRefusesIsToldInTheClerksWords) {
    Txiangxijilu* window = OpenAll();
    ASSERT_NE(window, nullptr);
    TempDir shared;
    ASSERT_EQ(chmod(shared.path().c_str(), 0555), 0);
    const AnsiString file = shared.file("日报.xls");
    {
        const OrdinaryUser clerk;
        ASSERT_TRUE(clerk.Ordinary());
        ResetModalResponder();
        PushModalAnswer({5, file});
        PushModalAnswer({IDOK, ""});
        Click(window->BitBtn6);
        ASSERT_EQ(ModalQuestions().size(), 2u);
        EXPECT_EQ(ModalQuestions()[1].text, "导出文件“" + file + "”失败：没有写入该位置的权限，请换一个文件夹后重试。");
        ResetModalResponder();
    }
    ASSERT_EQ(chmod(shared.path().c_str(), 0755), 0);
    EXPECT_FALSE(FileExists(file));
}

// Clicks on the 串码 title sort the list by it, one way and then the other.
TEST_F(HistoryTest, TitleClicksSortTheListOneWayThenTheOther) {
    Txiangxijilu* window = Open();
    ASSERT_NE(window, nullptr);
    const std::vector<AnsiString> upwards{"1", "2", "3", "4", "5", "6"};
    const std::vector<AnsiString> downwards(upwards.rbegin(), upwards.rend());
    ClickTitle(window->DBGridVyn1, 1);
    const std::vector<AnsiString> first = ListedValues(DM1->ADOQuery4);
    ClickTitle(window->DBGridVyn1, 1);
    const std::vector<AnsiString> second = ListedValues(DM1->ADOQuery4);
    EXPECT_TRUE((first == upwards && second == downwards) || (first == downwards && second == upwards))
        << "sorted as " << DM1->ADOQuery4->Sort();
    EXPECT_NE(DM1->ADOQuery4->Sort().find("串码"), AnsiString::npos);
}

// Exports after title clicks, without touching the cursor in between: each
// sort (upwards, downwards, upwards again) leaves the list exportable.
TEST_F(HistoryTest, EverySortLeavesTheListExportable) {
    Txiangxijilu* window = Open();
    ASSERT_NE(window, nullptr);
    TempDir dir;
    for (int sort = 1; sort <= 3; ++sort) {
        ClickTitle(window->DBGridVyn1, 1);
        const AnsiString name = dir.file("sorted" + AnsiString(1, char('0' + sort)));
        ResetModalResponder();
        PushModalAnswer({1, name});
        PushModalAnswer({IDOK, ""});
        Click(window->BitBtn6);
        EXPECT_TRUE(FileExists(name + ".txt")) << "after sort " << sort;
        ASSERT_EQ(ModalQuestions().size(), 2u) << "after sort " << sort;
        EXPECT_EQ(ModalQuestions()[1].text, "导出数据成功！");
    }
    ResetModalResponder();
}

// Ctrl+F in the list, as its user does it: "Find text" opens modally on the
// current column; with every column chosen, Enter finds the IMEI typed. The
// dialog is reached as the application's component, by its names.
TEST_F(HistoryTest, CtrlFFindsAnOrderInTheList) {
    Txiangxijilu* window = Open();
    ASSERT_NE(window, nullptr);
    dynamic_cast<TWinControl*>(window->FindComponent("DBGridVyn1"))->SetFocus();
    ProcessMessages();
    // The clock stands still here: the dialog is used once the modal loop idles.
    AnsiString caption, column;
    bool modal = false, acted = false;
    Application->SetOnIdle(TIdleEvent([&](TObject*, bool&) {
        auto* dialog = static_cast<TForm*>(Application->FindComponent("DBGridVynFindDlg"));
        if (acted || !dialog || !dialog->Visible()) return;
        acted = true;
        SimulateKey(VK_CONTROL, false);
        caption = dialog->Caption();
        modal = dialog->FormState().Contains(fsModal);
        TComponent* findIn = dialog->FindComponent("cbFindIn");
        column = GetStrProp(findIn, "Text");
        SetStrProp(findIn, "Text", "<All>");
        SimulateTyping("86000005");
        SimulateKey(VK_RETURN, true);
        SimulateKey(VK_RETURN, false);
        SimulateKey(VK_ESCAPE, true);
        SimulateKey(VK_ESCAPE, false);
    }));
    SimulateKey(VK_CONTROL, true);
    SimulateKey('F', true);
    SimulateKey('F', false);
    ProcessMessages();
    Application->SetOnIdle({});
    EXPECT_EQ(caption, "Find text");
    EXPECT_TRUE(modal);
    EXPECT_EQ(column, "单据编号");
    EXPECT_TRUE(ModalQuestions().empty()) << "found, so no message";
    EXPECT_FALSE(static_cast<TForm*>(Application->FindComponent("DBGridVynFindDlg"))->Visible());
    EXPECT_EQ(DM1->ADOQuery4->FieldByName("串码")->AsString(), "86000005");
}

// A row whose reception date is no date (an older copy, a hand edit or a
// restored backup leaves one): its cell shows "#####" as a cell holding
// that text does, the clerk is told once, in Chinese, which record it is,
// however often the list repaints, and the window still closes.
TEST_F(HistoryTest, ARowWhoseDateIsNoDateShowsUnreadableIsToldOnceAndTheWindowStillCloses) {
    Run("update 流水记录 set 接待日期='2026-13-45',接待备注='#####' where 串码='35693803'");
    const AnsiString number = Scalar("select 编号 from 流水记录 where 串码='35693803'");
    ResetModalResponder();
    for (int i = 0; i < 8; ++i) PushModalAnswer({IDOK, ""});
    Txiangxijilu* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(ListedValues(DM1->ADOQuery4, "串码")[2], "35693803");
    ShowColumn(window->DBGridVyn1, "接待日期");
    for (int repaint = 0; repaint < 3; ++repaint) {
        InvalidateRect(GridHandle(window->DBGridVyn1), nullptr, TRUE);
        Application->ProcessMessages();
    }
    EXPECT_EQ(ShownCell(window->DBGridVyn1, "接待日期", 2), ShownCell(window->DBGridVyn1, "接待备注", 2))
        << "the date's cell shows what a cell holding the text shows";
    std::vector<ModalQuestion> told = ModalQuestions();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "错误");
    EXPECT_EQ(told[0].text, "记录（编号 " + number + "）的接待日期“2026-13-45”无法读取，已显示为“#####”。请检查这条记录。");
    window->Close();  // as its caption's close button does
    ProcessMessages();
    EXPECT_EQ(OnlyChild<Txiangxijilu>(), nullptr) << "closed";
    EXPECT_EQ(ModalQuestions().size(), 1u);
    ResetModalResponder();
}

// Thirty orders whose reception dates are written day first (a restored
// foreign backup): the clerk is told once for the list, with how many
// records it holds, not once per row shown, however far he scrolls.
TEST_F(HistoryTest, ManyRowsWhoseDatesAreNoDatesAreToldOnceWithTheirCount) {
    for (int day = 1; day <= 30; ++day) {
        const AnsiString dd = (day < 10 ? "0" : "") + IntToStr(day);
        AddOrder(IntToStr(100 + day), "3569" + IntToStr(1000 + day), "2026-12-01");
        Run("update 流水记录 set 接待日期='" + dd + ".12.2025' where 编号='" + IntToStr(100 + day) + "'");
    }
    ResetModalResponder();
    for (int i = 0; i < 40; ++i) PushModalAnswer({IDOK, ""});
    Txiangxijilu* window = OpenAll();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(ListedValues(DM1->ADOQuery4).size(), 36u);
    ShowColumn(window->DBGridVyn1, "接待日期");
    for (const bool end : {false, true}) {
        if (end) DM1->ADOQuery4->Last();
        InvalidateRect(GridHandle(window->DBGridVyn1), nullptr, TRUE);
        Application->ProcessMessages();
        ProcessMessages();
    }
    const std::vector<ModalQuestion> told = ModalQuestions();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "错误");
    EXPECT_EQ(told[0].text.rfind("共30条记录的接待日期无法读取，已显示为“#####”，其中记录（编号 ", 0), 0u)
        << AnsiToUtf8(told[0].text);
    EXPECT_NE(told[0].text.find(".12.2025”。请检查这些记录。"), AnsiString::npos) << AnsiToUtf8(told[0].text);
    window->Close();
    ProcessMessages();
    ResetModalResponder();
}

}  // namespace
