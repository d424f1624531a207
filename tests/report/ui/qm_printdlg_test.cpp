// The print dialog over fake printers: the list without the virtual
// printer, the status line, the printer restored on cancel, page lists
// checked before OK, offsets written back only when the user changed them,
// the scale and scale paper; the preview printing without the dialog.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/graphicsplatform.h"
#include "platform/print/printerbackend.h"
#include "platform/rtl/fileutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/modalresponder.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "report/core/qm_customprinter.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_printer.h"
#include "report/ui/qm_preview.h"
#include "report/ui/qm_printdlg.h"
#include "support/temp_dir.h"
#include "tests/report/ui/dialog_answer.h"

namespace {

// Text is drawn and measured through the graphics platform.
void StartGraphics() {
    // The graphics platform is started with an argument count of zero and no argument vector.
    int argc = 0;
    StartGraphicsPlatform(argc, nullptr);
}

// Runs the dialog over two fake printers, Shop and Office, with Shop as the backend default. It
// gives the dialog the printer list, the printer and a top offset of 12345 and a left offset of 0.
class PrintDialog : public testing::Test {
protected:
    void SetUp() override {
        StartGraphics();
        // Shop's status 8 and zero jobs are what the status label turns into 纸张堵塞. Its second
        // paper, code 11 at 1480 by 2100, is what the scale-paper check reads back.
        PrinterDescription shop;
        shop.Name = "Shop";
        shop.Driver = "Receipt driver";
        shop.Port = "USB001";
        shop.Comment = "柜台";
        shop.Status = 8;
        shop.Papers = {{9, "A4", 2100, 2970}, {11, "A5", 1480, 2100}};
        // Office copies Shop's driver, port, comment and papers and differs only in name, status
        // and job count, so selecting it changes the status line.
        PrinterDescription office = shop;
        office.Name = "Office";
        office.Status = 0;
        office.Jobs = 2;
        SetPrinterBackend(std::make_unique<FakePrinterBackend>(std::vector{shop, office}, "Shop"));
        list.reset(TQmPrinterList::Create());
        printer.reset(TQmPrinter::Create(list.get()));
        // Index 2 is Shop. The first test sees combo item 1 selected with Shop's driver and
        // status.
        printer->SetPrinterIndex(2);
        dialog.reset(TQmPrintDialogForm::Create(nullptr));
        dialog->PrinterList = list.get();
        dialog->Printer = printer.get();
        // A nonzero top offset lets the offset test check how it is shown rounded and kept whole.
        dialog->OffsetTop = 12345;
        dialog->OffsetLeft = 0;
    }
    // The dialog goes first because it points at the printer and list. The printer goes before the
    // list it was created from, and the fake backend and queued modal answers are cleared last.
    void TearDown() override {
        dialog.reset();
        printer.reset();
        list.reset();
        SetPrinterBackend(nullptr);
        ResetModalResponder();
    }
    std::unique_ptr<TQmPrinterList> list;
    std::unique_ptr<TQmPrinter> printer;
    std::unique_ptr<TQmPrintDialogForm> dialog;
};

TEST_F(PrintDialog, TheVirtualPrinterIsNotOfferedAndCancelRestoresThePrinter) {
    // List index 1 is skipped in the combo. So combo 0 matches list 0, and each later combo item k
    // matches list entry k+1.
    for (const auto& [combo, listed] : {std::pair{0, 0}, {1, 2}, {2, 3}}) {
        EXPECT_EQ(TQmPrintDialogForm::ListIndexOf(combo), listed);
        EXPECT_EQ(TQmPrintDialogForm::ComboIndexOf(listed), combo);
    }
    EXPECT_EQ(TQmPrintDialogForm::ComboIndexOf(1), 0) << "the virtual printer shows as the default";
    dialog->Show();
    ProcessMessages();
    // The shown dialog is saved as an image in the screenshot folder.
    SaveWindowScreenshot(dialog->Handle(), ScreenshotDir() + "print-dialog.png");
    EXPECT_EQ(dialog->cmbPrinters->Items()->Count(), 3);
    EXPECT_EQ(dialog->cmbPrinters->ItemIndex(), 1);
    EXPECT_EQ(dialog->lblStatus->Caption(), "纸张堵塞");
    EXPECT_EQ(dialog->lblType->Caption(), "Receipt driver");
    EXPECT_EQ(dialog->lblPosition->Caption(), "USB001");
    EXPECT_EQ(dialog->lblCommon->Caption(), "柜台");
    EXPECT_LE(dialog->Label2->Width(), 228) << "the page-range hint wraps inside its group box";
    EXPECT_GE(dialog->Label2->Width(), 180) << "at the width it was given, not a word's";
    EXPECT_GE(dialog->Label2->Height(), 24) << "in two lines";
    EXPECT_LE(dialog->Label2->Top() + dialog->Label2->Height(), dialog->GroupBox2->Height()) << "all of it shows";
    TQmPrinterInfo* info = printer->GetPrinterInfo();
    // Item 0 of the scale papers is the no-scale entry, so A4 is item 1 and A5 is item 2.
    EXPECT_EQ(dialog->cmbScalePapers->Items()->Count(), info->GetPaperCount()) << "无缩放, not the custom paper";
    EXPECT_EQ(dialog->cmbScalePapers->Items()->Strings(1), "A4");

    // Only the item index is set here, and the change handler is then called directly.
    dialog->cmbPrinters->SetItemIndex(2);
    dialog->cmbPrintersChange();
    // Combo item 2 maps to list entry 3, Office, whose two waiting jobs now fill the status line.
    EXPECT_EQ(printer->PrinterIndex(), 3);
    EXPECT_EQ(dialog->lblStatus->Caption(), "打印:有2篇文档正在等待打印");
    // Cancelling and closing puts back the index 2 the printer had when the dialog opened.
    dialog->SetModalResult(mrCancel);
    dialog->FormClose();
    EXPECT_EQ(printer->PrinterIndex(), 2);
}

// Each case pairs a printer status and a waiting-job count with the text the dialog must show for
// them.
TEST(PrintDialogStatus, OneStatusBitNamesItselfAndWaitingHasItsOwnText) {
    const struct {
        DWORD status, jobs;
        const char* text;
    } cases[] = {{8, 0, "纸张堵塞"},     {8192, 0, "等待"},       {4194304, 0, "Door Open"},
                 {3, 0, "空闲"},         {0, 1, "打印:有1篇文档正在等待打印"}, {1, 1, "暂停:有1篇文档正在等待打印"}};
    for (const auto& c : cases) EXPECT_EQ(TQmPrintDialogForm::StatusText(c.status, c.jobs), c.text) << c.status;
}

// Each case queues an OK answer so that a message box, if one is raised, is dismissed. The
// recorded questions then tell whether the error message appeared. "0,1" is refused without any
// message, while an empty list is accepted.
TEST_F(PrintDialog, PageListsAreCheckedBeforeOk) {
    const struct {
        const char* list;
        bool accepted, message;
    } cases[] = {{"  1,3,5-12 ", true, false}, {"0,1", false, false}, {"1 3", false, true},
                 {"a1", false, true},          {"", true, false},     {"1--3,,", true, false}};
    for (const auto& c : cases) {
        ResetModalResponder();
        PushModalAnswer({IDOK});
        dialog->edtPages->SetText(c.list);
        dialog->SetModalResult(mrOk);
        bool canClose = true;
        dialog->FormCloseQuery(canClose);
        EXPECT_EQ(canClose, c.accepted) << c.list;
        EXPECT_EQ(!ModalQuestions().empty(), c.message) << c.list;
        if (!ModalQuestions().empty()) {
            EXPECT_EQ(ModalQuestions()[0].text, "Page Number Setting Error!");
        }
    }
    // An accepted list that is not trimmed is left exactly as typed.
    EXPECT_EQ(dialog->edtPages->Text(), "1--3,,");
    dialog->edtPages->SetText("  1,3 ");
    // The modal result is still OK from the loop, so this query checks and trims the text.
    bool canClose = true;
    dialog->FormCloseQuery(canClose);
    EXPECT_EQ(dialog->edtPages->Text(), "1,3") << "trimmed";
}

TEST_F(PrintDialog, OffsetsComeBackChangedOnlyWhenTheUserChangedThem) {
    // On showing, the spin edits are filled from the whole-number offsets.
    dialog->FormShow();
    // The offset is shown with two decimals: 12345 becomes 1.2345 and is written as "1.23".
    EXPECT_EQ(dialog->OffsetTopSpin->Text(), "1.23");
    EXPECT_EQ(dialog->OffsetTop, 12345) << "shown rounded, kept whole";
    dialog->OffsetTopSpin->SetText("abc");
    EXPECT_EQ(dialog->OffsetTop, 12345) << "no number: unchanged";
    // The text is stored at 10000 units per unit, so 0.25 becomes 2500.
    dialog->OffsetLeftSpin->SetText("0.25");
    EXPECT_EQ(dialog->OffsetLeft, 2500);
    // One step down takes 0.25 to 0.15, which is 2500 to 1500.
    dialog->OffsetLeftSpin->DownClick(nullptr);
    EXPECT_EQ(dialog->OffsetLeftSpin->Text(), "0.15");
    EXPECT_EQ(dialog->OffsetLeft, 1500) << "a step is a millimetre";

    // A scale of 0 is raised to 1, and text that is not a number gives 100.
    dialog->ScaleSpin->SetText("0");
    EXPECT_EQ(dialog->GetScale(), 1);
    dialog->ScaleSpin->SetText("x");
    EXPECT_EQ(dialog->GetScale(), 100);
    // The width and height start as 7 and 8 so that the check can see them left alone while no
    // scale paper is chosen.
    int width = 7, height = 8, paper = 0;
    dialog->GetScalePaper(width, height, paper);
    EXPECT_EQ(paper, -1);
    EXPECT_EQ(width, 7);
    // Item 2 is A5, so its code 11 and its 1480 by 2100 size come back.
    dialog->cmbScalePapers->SetItemIndex(2);
    dialog->GetScalePaper(width, height, paper);
    EXPECT_EQ(paper, 11);
    EXPECT_EQ(width, 1480);
    EXPECT_EQ(height, 2100);
}

// A preview over four prepared pages printing to a PDF file, recording
// the pages printed and the saves of the print settings.
class PreviewPrint : public testing::Test {
protected:
    // Each of the four end pages gets a background picture and the same report page. The printer
    // writes to a file in a temporary folder, and the two callbacks count settings saves and
    // record each page printed.
    void SetUp() override {
        StartGraphics();
        report->SetCompressLevel(qmzcNone);
        report->Pages()->AddReportPage();
        auto* page = static_cast<TQmReportPage*>(report->Pages()->GetPage(0));
        for (int i = 0; i < 4; ++i) {
            report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
            report->EndPages()->AddPage(page);
        }
        report->GetPrinter()->FileName = dir.file("job.pdf");
        report->OnSaveReportSetting = [this](TQmReport*) { ++saved; };
        report->OnProgress = [this](Integer n) { printed.push_back(n); };
        preview = new TQmPreview(host.get());
        preview->SetParent(host.get());
        // Connecting links the preview to the report whose pages it prints.
        preview->Connect(report.get());
    }
    // Members are destroyed in reverse order: the host goes before the report, and the temporary
    // folder outlives both.
    TempDir dir;
    std::unique_ptr<TQmReport> report{TQmReport::Create(nullptr)};
    std::unique_ptr<TForm> host{TForm::Create(nullptr, 0)};
    TQmPreview* preview = nullptr;
    int saved = 0;
    std::vector<int> printed;
};

// Without the dialog every page prints (no parity chosen) and offsets the
// user never saw are not written back.
TEST_F(PreviewPrint, WithoutTheDialogAllPagesPrintAndNoSettingsAreWritten) {
    report->SetShowPrintDialog(false);
    report->PrintOffsetTop = 12345;
    // The test stops here if no printer can print, since nothing after it could pass.
    ASSERT_TRUE(preview->CanPrint()) << "the PDF printer is listed";
    preview->Print();
    // The progress callback received pages 1 to 4 in order.
    EXPECT_EQ(printed, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(report->PrintOffsetTop, 12345);
    EXPECT_TRUE(FileExists(dir.file("job.pdf")));
}

// Through the dialog: odd pages only, and a changed left offset is saved.
TEST_F(PreviewPrint, TheDialogsOddPagesAndAChangedOffsetReachThePrint) {
    // The answer picks item 1 of the page choice and sets the left offset to 0.5, then presses OK
    // while the dialog is modal.
    const auto answer = AnswerDialog<TQmPrintDialogForm>([&](TQmPrintDialogForm* dialog) {
        dialog->cmbPrintAll->SetItemIndex(1);
        dialog->OffsetLeftSpin->SetText("0.5");
        dialog->btnOK->Click();
    });
    preview->Print();
    // Of the four pages, only the odd ones, 1 and 3, were printed.
    EXPECT_EQ(printed, (std::vector<int>{1, 3}));
    EXPECT_EQ(report->PrintOffsetLeft, 5000);
    // The settings were saved once, because the left offset had changed.
    EXPECT_EQ(saved, 1);
}

}  // namespace
