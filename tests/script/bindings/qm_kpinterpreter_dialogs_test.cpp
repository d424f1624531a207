/*
 * Tests the script bindings for message boxes, input prompts and the common dialog classes by
 * running script text with Run and comparing what each script Emits. Answers queued with
 * PushModalAnswer are consumed in order by the dialogs a script opens. ModalQuestions records each
 * dialog that was shown, with its text, caption, buttons and kind, so a test can check both the
 * script's results and what reached the modal responder. The printer test installs a fake printer
 * backend and removes it again at its end.
 */
#include "script/bindings/qm_kpinterpreter_dialogs.h"

#include <gtest/gtest.h>

#include "platform/print/printerbackend.h"
#include "platform/print/printers.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/modalresponder.h"
#include "script_host.h"
#include "script_test_helpers.h"

namespace {

// Scripts whose dialogs the modal responder answers.
class DialogsBinding : public EmittingScripts {
protected:
    // Resetting in both the constructor and the destructor stops answers left unused by one test
    // from being consumed by the next, and clears its recorded questions.
    DialogsBinding() { ResetModalResponder(); }
    ~DialogsBinding() override { ResetModalResponder(); }
};

TEST_F(DialogsBinding, MessageDialogsTakeButtonSetsAndAnswerModalResults) {
    // Answers are taken in push order, so the first dialog returns mrYes (6) and the second
    // returns mrNo (7).
    PushModalAnswer({mrYes});
    PushModalAnswer({mrNo});
    // MessageDlgPosHelp receives its button set as the integer 3, and the checks after Run expect
    // the same Yes/No buttons as the set literal. VarType(mrYes) giving 3 shows that modal results
    // read as integers.
    EXPECT_EQ(Run("begin Emit(MessageDlg('删除？', mtConfirmation, [mbYes, mbNo], 0)); "
                  "Emit(MessageDlgPosHelp('删除？', mtConfirmation, 3, 0, 10, 10, 'help.chm')); "
                  "Emit(VarType(mrYes)); end;"),
              (std::vector<AnsiString>{"6", "7", "3"}));
    // Both dialogs must show the localized Yes/No captions with accelerators and the confirmation
    // caption, however the button set was passed.
    ASSERT_EQ(ModalQuestions().size(), 2u);
    for (const ModalQuestion& question : ModalQuestions()) {
        EXPECT_EQ(question.buttons, (std::vector<AnsiString>{"是(&Y)", "否(&N)"}));
        EXPECT_EQ(question.caption, "确认");
    }
}

TEST_F(DialogsBinding, ShowMessageFmtFormatsThroughThePlatform) {
    PushModalAnswer({mrOk});
    PushModalAnswer({mrOk});
    Run("begin ShowMessageFmt('%d', [5]); ShowMessagePos('到此', 20, 30); end;");
    ASSERT_EQ(ModalQuestions().size(), 2u);
    EXPECT_EQ(ModalQuestions()[0].text, "5");
    EXPECT_EQ(ModalQuestions()[1].text, "到此");
    // A string argument for %d makes formatting fail, and EConvertError propagates out of Run to
    // the test.
    EXPECT_THROW(Run("begin ShowMessageFmt('%d', ['five']); end;"), EConvertError);
}

TEST_F(DialogsBinding, InputQueryLeavesAStringInItsVariable) {
    PushModalAnswer({mrOk, "张三"});
    // The cancel answers the second InputQuery. It returns False, and the Variant that held 5 is
    // left holding an empty string (VarType 256) rather than its old integer.
    PushModalAnswer({mrCancel});
    PushModalAnswer({mrOk, "李四"});
    EXPECT_EQ(Run("var s: string; n: Variant; begin s := '旧'; Emit(InputQuery('客户', '姓名', s)); Emit(s); "
                  "n := 5; Emit(InputQuery('客户', '姓名', n)); Emit(VarType(n)); Emit(n = ''); "
                  "Emit(InputBox('客户', '姓名', '无')); end;"),
              (std::vector<AnsiString>{"True", "张三", "False", "256", "True", "李四"}));
}

// Each answer's second field is the value the dialog takes in: a file name, a colour, a font as
// name and size, a printer name, a page range such as 2-3, or find text.
TEST_F(DialogsBinding, EachDialogExecutesAsItsOwnClassAndKeepsItsProperties) {
    PrinterDescription counter, office;
    counter.Name = "柜台打印机";
    office.Name = "办公室打印机";
    SetPrinterBackend(std::make_unique<FakePrinterBackend>(std::vector{counter, office}, "柜台打印机"));
    Printer()->SetPrinterIndex(-1);
    PushModalAnswer({1, "/tmp/报表.txt"});
    PushModalAnswer({1, "255"});
    PushModalAnswer({1, "黑体,14"});
    PushModalAnswer({1, "办公室打印机"});
    PushModalAnswer({1, "2-3"});
    PushModalAnswer({1, "手机"});
    // The ReplaceDialog answer's text is split at the newline into FindText and ReplaceText. The
    // final answer of 0 makes the second r.Execute return False.
    PushModalAnswer({3, "旧\n新"});
    PushModalAnswer({0});
    EXPECT_EQ(Run("var s: TSaveDialog; c: TColorDialog; f: TFontDialog; u: TPrinterSetupDialog; p: TPrintDialog; "
                  "d: TFindDialog; r: TReplaceDialog; begin "
                  "s := TSaveDialog.Create(nil); s.Filter := '文本|*.txt'; s.Options := [ofOverwritePrompt]; "
                  "Emit(s.Execute); Emit(s.FileName); Emit(s.Files.Count); Emit(s.Options = [ofOverwritePrompt]); "
                  "c := TColorDialog.Create(nil); Emit(c.Execute); Emit(c.Color); "
                  "f := TFontDialog.Create(nil); Emit(f.Execute); Emit(f.Font.Name); Emit(f.Font.Size); "
                  "u := TPrinterSetupDialog.Create(nil); Emit(u.Execute); "
                  "p := TPrintDialog.Create(nil); p.MaxPage := 5; p.Options := [poPageNums]; Emit(p.Execute); "
                  "Emit(p.FromPage); Emit(p.ToPage); Emit(p.PrintRange = prPageNums); "
                  "d := TFindDialog.Create(nil); Emit(d.Execute); Emit(d.FindText); "
                  "r := TReplaceDialog.Create(nil); Emit(r.Execute); Emit(r.FindText); Emit(r.ReplaceText); "
                  "Emit(r.Execute); "
                  "s.Free; c.Free; f.Free; u.Free; p.Free; d.Free; r.Free; end;"),
              (std::vector<AnsiString>{"True", "/tmp/报表.txt", "1", "True", "True", "255", "True", "黑体", "14",
                                       "True", "True", "2", "3", "True", "True", "手机", "True", "旧", "新",
                                       "False"}));
    // The printer setup answer picked a printer by name, so the global Printer's index now refers
    // to that entry.
    EXPECT_EQ(Printer()->Printers()->Strings(Printer()->PrinterIndex()), "办公室打印机");
    // ReplaceDialog is listed twice because r.Execute runs twice.
    const std::vector<AnsiString> kinds = {"SaveDialog",  "ColorDialog", "FontDialog",    "PrinterSetupDialog",
                                           "PrintDialog", "FindDialog",  "ReplaceDialog", "ReplaceDialog"};
    ASSERT_EQ(ModalQuestions().size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(ModalQuestions()[i].kind, kinds[i]);
    // Restoring the index and removing the fake backend keeps the printer state from reaching
    // later tests.
    Printer()->SetPrinterIndex(-1);
    SetPrinterBackend(nullptr);
}

// The dialogs publish their options, Device and PrintRange, so those read
// as the published properties do (integers, VarType 3); FileEditStyle is
// not published and reads as a byte (17).
TEST_F(DialogsBinding, OptionSetsKeepTheirWidths) {
    // Writing 511 to the colour and print dialog options reads back as 255, so those sets keep a
    // byte width. Font and replace options hold the wider values 65535 and 8191 unchanged.
    EXPECT_EQ(Run("var o: TOpenDialog; f: TFontDialog; d: TReplaceDialog; c: TColorDialog; p: TPrintDialog; "
                  "begin o := TOpenDialog.Create(nil); o.Options := [ofPathMustExist, ofFileMustExist]; "
                  "Emit(o.Options = 768); f := TFontDialog.Create(nil); f.Options := 65535; Emit(f.Options = 65535); "
                  "d := TReplaceDialog.Create(nil); d.Options := 8191; Emit(d.Options = 8191); "
                  "c := TColorDialog.Create(nil); c.Options := 511; Emit(c.Options = 255); "
                  "p := TPrintDialog.Create(nil); p.Options := 511; Emit(p.Options = 255); "
                  "d.Position := Point(30, 40); Emit(d.Left); Emit(d.Position.Y); Emit(c.Ctl3D); "
                  "Emit(VarType(o.FileEditStyle)); Emit(VarType(f.Device)); "
                  "o.Free; f.Free; d.Free; c.Free; p.Free; end;"),
              (std::vector<AnsiString>{"True", "True", "True", "True", "True", "30", "40", "True", "17", "3"}));
}

TEST_F(DialogsBinding, TheCommonDialogHasNoConstructor) {
    // TCommonDialog cannot be constructed from a script, and Run reports this as a nonzero error
    // code.
    EXPECT_NE(ErrorCode([&] { Run("begin TCommonDialog.Create(nil); end;"); }), 0);
    // A TList passed as the owner raises EInvalidCast, and the finally block still frees the list.
    EXPECT_THROW(Run("var l: TList; begin l := TList.Create; try TColorDialog.Create(l); finally l.Free; end; end;"), EInvalidCast);
}

}  // namespace
