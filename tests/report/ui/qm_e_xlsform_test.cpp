// The spreadsheet export's options dialog: its engine texts, the settings
// it takes from and gives back to the filter, and its handlers (empty file
// name, page radio buttons, picture options, digits-only edits, page list
// check).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/modalresponder.h"
#include "platform/ui/testseams.h"
#include "report/ui/qm_e_xls.h"
#include "report/ui/qm_e_xlsform.h"
#include "support/temp_dir.h"

namespace {

// Each test gets its own filter and form; they share settings only through LoadFrom and StoreInto.
class XLSOptions : public testing::Test {
protected:
    std::unique_ptr<TQmXLSExport> filter{TQmXLSExport::Create(nullptr)};
    std::unique_ptr<TQmXLSExportForm> form{TQmXLSExportForm::Create(nullptr)};
};

TEST_F(XLSOptions, TheDialogShowsTheEngineTextsAndTheFiltersSettings) {
    EXPECT_EQ(form->Caption(), "XLS 导出选项");
    EXPECT_EQ(form->ClientWidth(), 413);
    EXPECT_EQ(form->ClientHeight(), 323);
    EXPECT_EQ(form->Label1->Caption(), "文件:");
    EXPECT_EQ(form->chkShowAfterGenerate->Caption(), "导出完成后显示Excel");
    EXPECT_EQ(form->btnOK->Caption(), "确认");
    EXPECT_EQ(form->cmbImageFormat->Items()->CommaText(), "JPG,BMP");
    filter->FileName = "voucher.xls";
    filter->SetPagesOfSheet(3);
    form->LoadFrom(filter.get());
    EXPECT_EQ(form->edtExportFileName->Text(), "voucher.xls");
    // LoadFrom puts the filter's PagesOfSheet of 3 into UpDown2, which drives edPages.
    EXPECT_EQ(form->UpDown2->Position(), 3);
    EXPECT_EQ(form->UpDown2->Associate(), form->edPages);
    EXPECT_EQ(form->UpDown1->Position(), 100);
    EXPECT_EQ(form->cmbImageFormat->Text(), "BMP");
    EXPECT_EQ(form->cmbPixelFormat->Text(), "24 bit");
    EXPECT_FALSE(form->edJPEGQuality->Enabled()) << "quality is for JPG only";

    // The change handlers are called by hand after each control change. Index 0 is JPG in the item
    // list checked above, so the quality edit comes on.
    form->cmbImageFormat->SetItemIndex(0);
    form->cmbImageFormatChange(nullptr);
    EXPECT_TRUE(form->edJPEGQuality->Enabled());
    form->chkExportImages->SetChecked(false);
    form->chkExportImagesClick(nullptr);
    EXPECT_FALSE(form->cmbPixelFormat->Enabled());
    EXPECT_FALSE(form->edJPEGQuality->Enabled());

    // DigitsKeyPress takes the key by reference: a non-digit is set to 0 and so swallowed, while a
    // digit passes unchanged.
    char key = 'a';
    form->DigitsKeyPress(nullptr, key);
    EXPECT_EQ(key, 0);
    key = '7';
    form->DigitsKeyPress(nullptr, key);
    EXPECT_EQ(key, '7');

    // The current-page radio button reads as "CURPAGE". Entering the page edit then switches the
    // selection to the page-list button.
    form->rbdPrintCurPage->SetChecked(true);
    EXPECT_EQ(form->PageSelection(), "CURPAGE");
    form->edtPagesEnter(nullptr);
    form->edtPages->SetText("2,4-");
    EXPECT_TRUE(form->rbdPrintPages->Checked());
    // With pictures off, StoreInto leaves the filter's format at its earlier ifBMP, even though
    // the combo was switched to JPG.
    form->StoreInto(filter.get());
    EXPECT_EQ(filter->ExportPages(), "2,4-");
    EXPECT_FALSE(filter->ExportImages());
    EXPECT_EQ(filter->ExportImageFormat(), ifBMP) << "picture settings stay while pictures are off";
}

TEST_F(XLSOptions, OkIsRefusedForAnEmptyNameOrABadPageList) {
    // FormCloseQuery is tried under mrOk, the result whose checks this test covers.
    form->SetModalResult(mrOk);
    bool canClose = true;
    form->FormCloseQuery(nullptr, canClose);
    EXPECT_FALSE(canClose) << "no file name";

    form->edtExportFileName->SetText("a.xls");
    form->rbdPrintPages->SetChecked(true);
    // Blanks around the page list are trimmed in the edit itself, and the list passes.
    form->edtPages->SetText(" 1,3 ");
    canClose = true;
    form->FormCloseQuery(nullptr, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(form->edtPages->Text(), "1,3");

    // The responder's mrOk answers the warning box shown for a list with a semicolon.
    ResetModalResponder();
    PushModalAnswer({mrOk, ""});
    form->edtPages->SetText("1;3");
    form->FormCloseQuery(nullptr, canClose);
    EXPECT_FALSE(canClose);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].text, "Page Number Setting Error!");
    EXPECT_EQ(ModalQuestions()[0].caption, "警告");
    // "0" is refused but shows no second message, so the question count stays at 1.
    form->edtPages->SetText("0");
    form->FormCloseQuery(nullptr, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(ModalQuestions().size(), 1u) << "a list not starting with 1 to 9 is refused without a message";
    ResetModalResponder();
}

// A file that exists is replaced only when the user says so, asked as the
// list exports ask: for a typed name on OK, for a chosen one in the dialog
// and not again.
TEST_F(XLSOptions, AFileThatExistsIsReplacedOnlyWhenTheUserSaysSo) {
    TempDir dir;
    const AnsiString file = dir.file("weekly.xls");
    std::ofstream(file) << "last week";
    form->LoadFrom(filter.get());
    form->edtExportFileName->SetText(file);
    form->SetModalResult(mrOk);
    ResetModalResponder();
    // The first answer, IDNO, keeps the form open; the second, IDYES, lets it close. Together they
    // make two questions so far.
    PushModalAnswer({IDNO});
    bool canClose = true;
    form->FormCloseQuery(nullptr, canClose);
    EXPECT_FALSE(canClose);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].text, file + " 已存在。\n要替换它吗？");
    PushModalAnswer({IDYES});
    canClose = true;
    form->FormCloseQuery(nullptr, canClose);
    EXPECT_TRUE(canClose);

    // Agreed where the name was chosen (the preview's save dialog).
    const std::size_t asked = ModalQuestions().size();
    // ReplaceAgreedFor equal to the file name stands for a replace agreed earlier, so OK asks
    // nothing and the count stays at 2.
    filter->FileName = file;
    filter->ReplaceAgreedFor = file;
    form->LoadFrom(filter.get());
    form->SetModalResult(mrOk);
    canClose = true;
    form->FormCloseQuery(nullptr, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(ModalQuestions().size(), asked) << "asked twice";
    // Cleared so the agreement does not carry into the next step.
    filter->ReplaceAgreedFor.clear();

    form->LoadFrom(filter.get());
    // The first answer, {1, file}, picks the file in the file dialog, which is question 3. The
    // IDYES that follows answers the replace question asked there, which is question 4. OK
    // afterwards adds none.
    PushModalAnswer({1, file});
    PushModalAnswer({IDYES});
    form->btnFileNameClick(nullptr);
    EXPECT_EQ(form->edtExportFileName->Text(), file);
    EXPECT_EQ(ModalQuestions().size(), 4u);
    form->SetModalResult(mrOk);
    form->FormCloseQuery(nullptr, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(ModalQuestions().size(), 4u) << "asked once";
    ResetModalResponder();
}

TEST_F(XLSOptions, ShowModalStoresTheAnswerOnOkOnly) {
    filter->FileName = "first.xls";
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int answer = mrOk;
    // The timer reaches the dialog from inside ShowModal's loop. It disables itself so that it
    // acts once, then types a name and closes the dialog with the chosen answer.
    timer.SetOnTimer([&](TObject*) {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* dialog = dynamic_cast<TQmXLSExportForm*>(Screen->Forms(i)); dialog && dialog->Visible()) {
                timer.SetEnabled(false);
                dialog->edtExportFileName->SetText("second.xls");
                dialog->SetModalResult(answer);
            }
    });
    // On mrOk the typed name is stored into the filter; on mrCancel, FileName keeps "first.xls".
    EXPECT_EQ(filter->ShowModal(), mrOk);
    EXPECT_EQ(filter->FileName, "second.xls");
    answer = mrCancel;
    filter->FileName = "first.xls";
    // The handler disabled the timer, so it must be enabled again for the second ShowModal.
    timer.SetEnabled(true);
    EXPECT_EQ(filter->ShowModal(), mrCancel);
    EXPECT_EQ(filter->FileName, "first.xls");
    // With ShowDialog off, ShowModal shows nothing and returns mrOk.
    filter->SetShowDialog(false);
    EXPECT_EQ(filter->ShowModal(), mrOk) << "no dialog";
}

}  // namespace
