// The report's script in a build: compiled and run in the first pass only,
// its errors reported with code and position, one-line scripts left alone,
// and object events bound before or after the main block.
#include <gtest/gtest.h>

#include "build_fixtures.h"
#include "edit_dialog_control.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/stringlist.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modalresponder.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_stdfunctions.h"
#include "script/qm_kpinterpreter_fm.h"
#include "support/memory_dataset.h"
#include "support/temp_dir.h"

#include <fstream>

namespace {

class ScriptBuild : public testing::Test, public BuildFixture {
protected:
    ScriptBuild() {
        AddBand<TQmBandReportTitle>(0, 10);
        AddText(0, "[Shown]")->SetName("Memo1");
        report->Variables()->SetVariable("Shown", "template");
    }
    // A unit "Report" whose main block holds `body`, after `declarations`.
    void SetScript(const AnsiString& declarations, const AnsiString& body) {
        report->Script()->SetText("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n" + declarations +
                                  "procedure Main;\r\nbegin\r\n" + body + "\r\nend;\r\n\r\nend.\r\n");
    }
};

TEST_F(ScriptBuild, TheMainBlockRunsOnceInTheFirstPass) {
    report->DoublePass = true;
    report->Dictionary()->Variables()->SetVariable("Runs", 0);
    SetScript("", "Runs := Runs + 1;\r\nMemo1.Memo.Text := 'from the script';");
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    EXPECT_EQ(Lines(0), std::vector<AnsiString>{"from the script"});
    EXPECT_EQ(VarToStr(report->Dictionary()->Variables()->GetVariable("Runs")), "0")
        << "the dictionary is the template's again";
    EXPECT_EQ(report->FindObject("Memo1")->Memo->Strings(0), "[Shown]");
}

TEST_F(ScriptBuild, AScriptErrorIsShownWithCodeMessageAndPositionAndStopsTheBuild) {
    report->DoublePass = true;
    report->ShowErrorBox = true;
    SetScript("", "NoSuchThing := 1;");
    int progress = 0;
    report->OnProgress = TQmProgressEvent([&](Integer) { ++progress; });
    ResetModalResponder();
    PushModalAnswer({IDOK});
    EXPECT_FALSE(report->BuildPreparedPages());
    EXPECT_EQ(PageCount(), 0);
    EXPECT_EQ(progress, 0) << "neither pass built a page";
    ASSERT_EQ(ModalQuestions().size(), 1u);
    const AnsiString text = ModalQuestions()[0].text;
    EXPECT_TRUE(text.starts_with("Script Error:\r\n104: ")) << text;
    EXPECT_NE(text.find("NoSuchThing"), AnsiString::npos) << text;
    EXPECT_NE(text.find("\r\nat Postion:"), AnsiString::npos) << text;
}

TEST_F(ScriptBuild, AOneLineScriptIsNeitherCompiledNorRun) {
    report->Script()->SetText("this is not a script");
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    EXPECT_EQ(Lines(0), std::vector<AnsiString>{"template"});
}

// The main block asks the application (through an unknown function) whether
// the memo's bound event is in place yet.
TEST_F(ScriptBuild, EventsAreBoundBeforeTheMainBlockUnlessItCreatesObjects) {
    report->FindObject("Memo1")->GetEventBindings()->SetVariable("OnBeforePrint", "MemoBefore");
    const AnsiString handler = "procedure MemoBefore(Sender: TObject);\r\nbegin\r\nend;\r\n\r\n";
    std::vector<bool> boundAtMain;
    report->OnUserFunction = TQmFunctionEvent(
        [&](const AnsiString& name, const std::vector<Variant>&, Variant& value, bool& found) {
            if (!AnsiSameText(name, "Probe")) return;
            auto* memo = dynamic_cast<TQmReportView*>(report->FindObject("Memo1"));
            boundAtMain.push_back(static_cast<bool>(memo->OnBeforePrint()));
            value = 0;
            found = true;
        });
    SetScript(handler, "Probe;");
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    SetScript(handler, "Probe;\r\n// Memo1.OnBeforeCreateObjects");
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    EXPECT_EQ(boundAtMain, (std::vector<bool>{true, false}));
}

TEST_F(ScriptBuild, APageBindsOnlyProceduresTheScriptHasAndRebindsFromScratch) {
    auto* memo = dynamic_cast<TQmReportView*>(report->FindObject("Memo1"));
    memo->GetEventBindings()->SetVariable("OnBeforePrint", "NoSuchProcedure");
    SetScript("procedure MemoBefore(Sender: TObject);\r\nbegin\r\nend;\r\n\r\n", "");
    report->Interpreter()->SetPas(report->Script());
    report->Interpreter()->Compile();
    TQmCustomPage* page = report->Pages()->GetPage(0);
    page->BindScriptEvents();
    EXPECT_FALSE(memo->OnBeforePrint()) << "a missing procedure leaves the event unbound";
    memo->GetEventBindings()->SetVariable("OnBeforePrint", "MemoBefore");
    page->BindScriptEvents();
    EXPECT_TRUE(memo->OnBeforePrint());
    page->BindScriptEvents();
    EXPECT_TRUE(memo->OnBeforePrint()) << "bound again after the old handlers went";
    page->Clear();
    EXPECT_EQ(page->ObjectCount(), 0);
}

// A dialog page's form is the page's: the script's Free of it is an error
// the script handles, where the page freed the form again after the build.
TEST_F(ScriptBuild, ADialogPagesFormIsNotTheScriptsToFree) {
    TQmDialogPage* dialog = report->Pages()->AddDialogPage();
    dialog->SetName("Dialog1");
    dialog->GetEventBindings()->SetVariable("OnActivate", "DialogShown");
    SetScript("procedure DialogShown(Sender: TObject);\r\nbegin\r\n  try\r\n    Dialog1.Form.Free;\r\n"
              "    Memo1.Memo.Text := 'freed';\r\n  except\r\n    Memo1.Memo.Text := 'refused';\r\n  end;\r\n"
              "end;\r\n\r\n",
              "");
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    EXPECT_EQ(Lines(0), std::vector<AnsiString>{"refused"});
}

// The hidden form every report shows its dialog controls on lives as long
// as the program: a script that frees, releases or closes it (its OnClose
// answering caFree) from the screen's forms, by a method or by the close
// message, gets the error at its line, and a later report's dialog page
// still shows.
TEST_F(ScriptBuild, TheFormOfAllDialogsIsNotTheScriptsToFree) {
    for (const char* freeing : {"Free", "Release", "Close", "Perform($0010, 0, 0)"}) {
        SetScript("var i: Integer;\r\n\r\n"
                  "procedure Closing(Sender: TObject; var Action: TCloseAction);\r\nbegin Action := caFree; end;\r\n\r\n",
                  AnsiString("for i := 0 to Screen.FormCount - 1 do "
                             "if Screen.Forms[i].Name = 'QmDialogForm' then begin "
                             "Screen.Forms[i].OnClose := Closing; Screen.Forms[i].") +
                      freeing + "; end;");
        EXPECT_FALSE(report->BuildPreparedPages()) << freeing;
        QmDialogForm()->SetOnClose(nullptr);
        Application->ProcessMessages();
        EXPECT_NE(report->ErrorText.find("on line 14 :"), AnsiString::npos) << report->ErrorText;
        EXPECT_NE(report->ErrorText.find("Cannot free an object the program keeps"), AnsiString::npos)
            << report->ErrorText;
        bool onScreen = false;
        for (int i = 0; i < Screen->FormCount(); ++i) onScreen |= Screen->Forms(i) == QmDialogForm();
        EXPECT_TRUE(onScreen) << freeing;
    }

    BuildFixture later;
    TQmDialogPage* dialog = later.report->Pages()->AddDialogPage();
    dialog->SetName("Dialog1");
    auto* control = new TEditDialogControl;
    control->SetParentPage(dialog);
    control->SetspBounds(10, 20, 100, 21);
    RegisterAddInObject(TEditDialogControl::StaticClass());
    later.AddBand<TQmBandReportTitle>(0, 10);
    later.AddText(0, "shown");
    // The user answers the dialog with OK as soon as it waits.
    Application->SetOnIdle(TIdleEvent([&](TObject*, bool& done) {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->FormState().Contains(fsModal) && Screen->Forms(i)->ModalResult() == mrNone) {
                Screen->Forms(i)->SetModalResult(mrOk);
                done = false;
            }
    }));
    const bool built = later.report->BuildPreparedPages();
    Application->SetOnIdle(nullptr);
    ASSERT_TRUE(built) << later.report->ErrorText;
    EXPECT_FALSE(later.report->DialogCancelled);
    EXPECT_EQ(later.Lines(0), std::vector<AnsiString>{"shown"});
    EXPECT_EQ(later.report->DialogForm, QmDialogForm());
}

// Units the script uses come from the program folder, saved on a Chinese
// system (GBK) or by another editor (UTF-8, with a byte-order mark or
// without), each with its texts.
TEST_F(ScriptBuild, UnitsTheScriptUsesComeFromTheProgramFolder) {
    const AnsiString unit =
        "unit Helper;\r\n\r\ninterface\r\n\r\nfunction Greeting: string;\r\n\r\nimplementation\r\n\r\n"
        "function Greeting: string;\r\nbegin\r\n  Result := '来自 Helper';\r\nend;\r\n\r\nend.\r\n";
    for (const std::string& saved : {std::string(unit), AnsiToUtf8(unit), "\xEF\xBB\xBF" + AnsiToUtf8(unit)}) {
        SCOPED_TRACE(saved.substr(0, 3));
        TempDir folder;
        std::ofstream(folder.file("Helper.pas"), std::ios::binary) << saved;
        const AnsiString programFolder = QmApplicationPath();
        QmApplicationPath() = folder.path();
        report->Script()->SetText("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nuses Helper;\r\n\r\n"
                                  "procedure Main;\r\nbegin\r\nMemo1.Memo.Text := Greeting;\r\nend;\r\n\r\nend.\r\n");
        const bool built = report->BuildPreparedPages();
        QmApplicationPath() = programFolder;
        ASSERT_TRUE(built) << AnsiToUtf8(report->ErrorText);
        EXPECT_EQ(Lines(0), std::vector<AnsiString>{"来自 Helper"});
    }
}

// A routine the report calls once a record changes its var parameters
// before it raises: the record's handler catches the error, and the next
// record sees what the routine wrote, as a routine of a program does.
TEST_F(ScriptBuild, ARoutineThatRaisesLeavesItsVarParametersWithTheirValues) {
    auto* rows = AddBand<TQmBandMasterData>(10, 5);
    rows->SetDataSetName("Rows");
    TQmMemoView* row = AddText(10, "[Rows.\"N\"]");
    row->SetName("RowMemo");
    row->GetEventBindings()->SetVariable("OnBeforePrint", "RowBefore");
    AddSource("Rows", Numbered(7));
    AddBand<TQmBandReportSummary>(60, 5);
    TQmMemoView* sum = AddText(60, "sum");
    sum->SetName("SumMemo");
    sum->GetEventBindings()->SetVariable("OnBeforePrint", "SumBefore");
    SetScript("var Counted, Failed: Integer; Joined: string;\r\n"
              "procedure Tally(var n: Integer; var text: string);\r\nbegin\r\n  n := n + 1;\r\n"
              "  text := text + IntToStr(n);\r\n  if n mod 3 = 0 then raise Exception.Create('every third');\r\nend;\r\n"
              "procedure RowBefore(Sender: TObject);\r\nbegin\r\n  try\r\n    Tally(Counted, Joined);\r\n"
              "  except\r\n    Failed := Failed + 1;\r\n  end;\r\nend;\r\n"
              "procedure SumBefore(Sender: TObject);\r\nbegin\r\n"
              "  SumMemo.Memo.Text := IntToStr(Counted) + ' ' + IntToStr(Failed) + ' ' + Joined;\r\nend;\r\n",
              "Counted := 0; Failed := 0; Joined := '';");
    ASSERT_TRUE(report->BuildPreparedPages()) << AnsiToUtf8(report->ErrorText);
    const std::vector<AnsiString> lines = Lines(0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "7 2 1234567");
}

// A handler the script bound to a dataset of the report's owner still runs
// once the build is over and the template it was built from is read back:
// the names it asks the report for (the dataset itself, the page built-ins)
// find no band or page of the finished build.
TEST_F(ScriptBuild, AHandlerBoundToTheOwnersDatasetRunsAfterTheBuild) {
    auto* phones = new TMemoryDataSet(owner.get());
    phones->SetName("Phones");
    phones->AddColumn("IMEI", ftString, 20);
    for (const char* imei : {"012345678901234", "012345678901235", "012345678901236"}) phones->AddRow({imei});
    phones->Open();
    AddBand<TQmBandMasterData>(12, 10)->SetDataSetName("Rows");
    AddText(12, "[Rows.\"N\"]");
    AddSource("Rows", Numbered(3));
    SetScript("procedure Scrolled(DataSet: TDataSet);\r\nbegin\r\n  NewPage;\r\n  NewColumn;\r\n"
              "  Phones.Tag := Phones.Tag + 1 + CurY + FreeSpace;\r\nend;\r\n\r\n",
              "Phones.AfterScroll := Scrolled;");
    ASSERT_TRUE(report->BuildPreparedPages()) << AnsiToUtf8(report->ErrorText);
    phones->Next();
    phones->Last();
    EXPECT_EQ(phones->Tag(), 2);
    EXPECT_EQ(PageCount(), 1) << "nothing was added to the finished build";
}

}  // namespace
