// What a report does with its prepared pages: prints them (page list,
// parity, copies, collation, a new print job for another paper or a page
// that asks for one), previews them in the preview library's window,
// exports them through an export filter, and saves and loads them as
// prepared-report files.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/print/printtofilerun.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/replacementfilestream.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/holders.h"
#include "platform/win/winuser.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_failurewords.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_reportwindows.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"

namespace {

void ProcessMessages() {
    if (Application) Application->ProcessMessages();
}

// Which of `count` pages a page list ("1,3,5-12"; blanks ignored, empty for
// all, a trailing "-" running to the last page) and a parity (1 odd page
// numbers, 2 even ones, anything else all) select. A piece that is not a
// number raises EConvertError; a list and parity that leave none of the
// pages raise EQmPageListError, in the words the export uses for such a list.
std::vector<bool> SelectPages(const AnsiString& pages, int count, int parity) {
    AnsiString list = pages;
    std::erase(list, ' ');
    std::vector<bool> selected(static_cast<std::size_t>(count), list.empty());
    if (!list.empty() && list.back() == '-') list += IntToStr(count);
    std::size_t start = 0;
    while (start <= list.size() && !list.empty()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const AnsiString item = list.substr(start, comma - start);
        const std::size_t dash = item.find('-');
        const int first = StrToInt(dash == AnsiString::npos ? item : item.substr(0, dash));
        const int last = dash == AnsiString::npos ? first : StrToInt(item.substr(dash + 1));
        for (int page = std::max(first, 1); page <= std::min(last, count); ++page)
            selected[static_cast<std::size_t>(page - 1)] = true;
        start = comma + 1;
    }
    if (parity == 1 || parity == 2)
        for (int i = 0; i < count; ++i)
            if ((i % 2 == 0) != (parity == 1)) selected[static_cast<std::size_t>(i)] = false;
    // Judged on what is left to print: "2" with odd pages only names none.
    if (std::find(selected.begin(), selected.end(), true) == selected.end())
        throw EQmPageListError("Page Number Setting Error! \"" + pages + "\"");
    return selected;
}

// One print run: the printer's jobs and the pages drawn onto them.
class PrintRun {
public:
    PrintRun(TQmReport* report, TQmPrinter* printer) : report_(report), printer_(printer) {}

    // The printer set up for the page's paper (or the target paper).
    void SetUpPrinter(const TQmEndPage& page) {
        const Paper paper = PaperOf(page);
        printer_->ColorPrint = report_->ColorPrint;
        printer_->Duplex = page.Duplex;
        try {
            printer_->SetPaper(paper.code, paper.width, paper.height, page.Bin, page.Orientation, false);
        } catch (const Exception&) {
            printer_->SetPaper(QmCustomPaperCode, paper.width, paper.height, -1, page.Orientation, false);
        }
    }

    void PrintPage(int index, TQmProgressWindow& progress) {
        TQmEndPage* page = report_->EndPages()->GetPage(index);
        const Paper paper = PaperOf(*page);
        const bool newJob = (printedAny_ && page->TemplatePageNo != lastTemplatePage_ && page->NewPrintJob) ||
                            !printer_->IsSamePaper(paper.code, paper.width, paper.height, page->Bin,
                                                   page->Orientation, page->Duplex);
        if (newJob) {
            printer_->EndDoc();
            SetUpPrinter(*page);
            printer_->BeginDoc();
        } else if (printedAny_) {
            printer_->EndPage();
        }
        printer_->NewPage();
        TQmPageInfo info;
        printer_->GetPageInfo(info);
        const int zoom = report_->PrintScale;
        const double toPrinter = info.ScreenWidth > 0 ? double(info.PrinterWidth) / info.ScreenWidth : 1.0;
        // The printer's page is already the target paper when there is one,
        // so the page is drawn onto it without scaling it again.
        const auto offsetX = static_cast<LONG>(Round(report_->GetspPrintOffset(0) * toPrinter - info.OffsetLeft));
        const auto offsetY = static_cast<LONG>(Round(report_->GetspPrintOffset(1) * toPrinter - info.OffsetTop));
        const TRect rect{offsetX, offsetY, offsetX + static_cast<LONG>(Round(zoom * info.PrinterWidth / 100.0)),
                         offsetY + static_cast<LONG>(Round(zoom * info.PrinterHeight / 100.0))};
        // The background scaled with the page it lies under, from the
        // sheet's corner.
        const TRect sheet{-info.OffsetLeft, -info.OffsetTop,
                          -info.OffsetLeft + static_cast<LONG>(Round(zoom * info.PrinterWidth / 100.0)),
                          -info.OffsetTop + static_cast<LONG>(Round(zoom * info.PrinterHeight / 100.0))};
        const TQmBackgroundPlace background{sheet, sheet};
        page->Draw(report_, printer_->GetCanvas(), rect, report_->PrintEverything ? &background : nullptr);
        page->FreeObjects();
        progress.Step(index + 1, false);
        printedAny_ = true;
        lastTemplatePage_ = page->TemplatePageNo;
    }

private:
    struct Paper {
        int code, width, height;
    };

    Paper PaperOf(const TQmEndPage& page) const {
        if (report_->TargetPaper == -1) return {page.PaperSize, page.PaperWidth, page.PaperHeight};
        if (page.Orientation == 1) return {report_->TargetPaper, report_->TargetPaperHeight, report_->TargetPaperWidth};
        return {report_->TargetPaper, report_->TargetPaperWidth, report_->TargetPaperHeight};
    }

    TQmReport* report_;
    TQmPrinter* printer_;
    bool printedAny_ = false;
    int lastTemplatePage_ = -1;
};

// Prints the selected pages in one run of jobs.
void PrintJob(TQmReport* report, const std::vector<bool>& selected, int copies, bool collate) {
    const int count = report->EndPages()->GetCount();
    report->SetTerminated(false);
    report->Printing = true;
    // The jobs the run splits into for a printer are one document in a file.
    PrintToFileRun fileRun;
    TQmPrinter* printer = report->GetPrinter();
    struct Finally {
        TQmReport* report;
        TQmPrinter* printer;
        ~Finally() {
            // A job still open here was cut short by an error: ended, it
            // would read as printed with a page blank and the rest missing.
            // Abandoning it never raises.
            printer->Abort();
            report->PrintEverything = true;
            report->TargetPaper = -1;
            report->PrintScale = 100;
            report->Printing = false;
            report->DrawMode = 3;
        }
    } finally{report, printer};
    TQmProgressWindow progress(report, qmsPrintingPage);
    printer->Title = ReportDisplayTitle(report);
    if (report->OnPrintReportEvent) report->OnPrintReportEvent(report);

    PrintRun run(report, printer);
    run.SetUpPrinter(*report->EndPages()->GetPage(0));
    printer->BeginDoc();
    auto endPrintPage = [&](int& index) {
        if (!report->OnEndPrintPage) return;
        printer->EndDoc();
        printer->BeginDoc();
        report->OnEndPrintPage(index);
    };
    if (collate) {
        for (int copy = 0; copy < copies && !report->Terminated(); ++copy)
            for (int i = 0; i < count && !report->Terminated(); ++i) {
                if (!selected[static_cast<std::size_t>(i)]) continue;
                run.PrintPage(i, progress);
                endPrintPage(i);
            }
    } else {
        for (int i = 0; i < count && !report->Terminated(); ++i) {
            if (!selected[static_cast<std::size_t>(i)]) continue;
            for (int copy = 0; copy < copies && !report->Terminated(); ++copy) run.PrintPage(i, progress);
            endPrintPage(i);
        }
    }
    // A stopped run leaves no file of the pages before the stop.
    if (report->Terminated()) {
        printer->Abort();
        return;
    }
    // A job the printer or its file did not take whole raises here, to the
    // caller; so does a file that cannot be written, unless the user chose
    // not to have it written over in place.
    printer->EndDoc();
    if (!fileRun.Finish() && GetLastError() != ECANCELED) RaiseLastWin32Error();
}

}  // namespace

AnsiString ReportDisplayTitle(const TQmReport* report) {
    if (!report->ReportInfo[0].empty()) return report->ReportInfo[0];
    const AnsiString name = ExtractFileName(report->FileName);
    return name.empty() ? LoadReportString(qmsUntitled) : name;
}

TCustomForm* CreateReportWindow(const char* className, TComponent* owner) {
    const auto* cls = dynamic_cast<TComponentClass>(GetClass(className));
    if (!cls || !cls->InheritsFrom(TCustomForm::StaticClass())) return nullptr;
    return static_cast<TCustomForm*>(cls->Create(owner));
}

TQmProgressWindow::TQmProgressWindow(TQmReport* report, int stepTextId) : report_(report) {
    if (report->OnProgress || !report->ShowProgress()) return;
    form_.reset(CreateReportWindow("TQmProgressForm", nullptr));
    api_ = dynamic_cast<IQmProgressForm*>(form_.get());
    if (!api_) {
        form_.reset();
        return;
    }
    // The run steps it until it ends: a script's Free, Release or Close
    // with caFree of it is refused.
    KeepWhileProgramRuns(form_.get());
    Start(stepTextId);
}

void TQmProgressWindow::Start(int stepTextId) {
    if (!api_) return;
    AnsiString caption = LoadReportString(qmsPrepareReport);
    if (!report_->ReportInfo[0].empty()) caption += " - " + report_->ReportInfo[0];
    form_->SetCaption(caption);
    api_->SetStepText(LoadReportString(stepTextId));
    api_->SetFirstLabel(api_->StepText() + "  1");
    api_->SetReport(report_);
    // Shown without taking the keyboard: keys typed during the build wait
    // for the window that had it, as the build's handler leaves them.
    ShowWindow(form_->Handle(), SW_SHOWNOACTIVATE);
    form_->SetVisible(true);
}

TQmProgressWindow::~TQmProgressWindow() { ForgetKeptWhileProgramRuns(form_.get()); }

void TQmProgressWindow::Step(int n, bool withTotal) {
    if (report_->OnProgress) {
        report_->OnProgress(n);
    } else if (api_) {
        AnsiString text = api_->StepText() + "  " + IntToStr(n);
        if (withTotal) text += " 从 " + IntToStr(report_->TotalPages);
        api_->SetFirstLabel(text);
    }
    ProcessMessages();
}

void TQmProgressWindow::SetSecondLabel(const AnsiString& text) {
    if (api_) api_->SetSecondLabel(text);
}

void TQmReport::PrintPreparedPages(const AnsiString& pages, int copies, int parity, bool collate) {
    if (Printing) return;
    const int count = EndPages()->GetCount();
    if (count == 0) {
        TargetPaper = -1;
        PrintScale = 100;
        return;
    }
    const std::vector<bool> selected = SelectPages(pages, count, parity);
    // A job that fails (a page that cannot be drawn, a printer or its file
    // that does not take the job) is told in the clerk's words, whoever
    // asked for it.
    TellingTheClerk([&] { PrintJob(this, selected, copies, collate); }, PrintFailedWords);
}

void TQmReport::PreviewPreparedPages() {
    PrintEverything = true;
    if (EndPages()->GetCount() == 0) return;
    CurrentPage = nullptr;
    CurrentBand = nullptr;
    DrawMode = 2;
    if (Preview()) {
        Preview()->ShowReport(this);
        return;
    }
    TCustomForm* form = CreateReportWindow("TQmPreviewForm", this);
    auto* preview = dynamic_cast<IQmPreviewForm*>(form);
    if (!preview) {
        delete form;
        return;
    }
    preview->AssignPreviewOptions(PreviewOptions());
    preview->SetInitialDir(PreviewInitialDir());
    if (MDIPreview()) {
        form->SetWindowState(wsNormal);
        form->SetFormStyle(fsMDIChild);
    }
    form->SetCaption(LoadReportString(qmsPreview) + " - " + ReportDisplayTitle(this));
    preview->Execute(this);
    ProcessMessages();
}

void TQmReport::ExportPreparedPages(TQmExportFilter* filter, const AnsiString& fileName) {
    DrawMode = 2;
    CurrentFilter = filter;
    struct ForgetFilter {
        TQmReport* report;
        ~ForgetFilter() { report->CurrentFilter = nullptr; }
    } forget{this};
    filter->FileName = fileName;
    filter->Report = this;
    SetTerminated(false);
    bool go = true;
    if (filter->OnBeforeExport) filter->OnBeforeExport(filter->FileName, go);
    const int count = EndPages()->GetCount();
    if (!go || count == 0 || filter->ShowModal() != 1) return;

    filter->PageCount = count;
    const AnsiString target = filter->FileName;
    TotalPages = count;
    std::unique_ptr<TQmProgressWindow> progress;
    bool ended = false;
    auto endDoc = [&] {
        ended = true;
        filter->OnEndDoc();
        progress.reset();
    };
    // A document that fails halfway ends too, but nothing of it is put in
    // place: the file that was there stays whole and the filter drops what
    // it built, whatever its end raises.
    auto abandon = [&] {
        filter->Stream.reset();
        struct Failed {
            TQmExportFilter* filter;
            ~Failed() { filter->OnExportFailed(); }
        } failed{filter};
        if (!ended) endDoc();
    };
    int page = 0;  // the page being exported, from 1
    int done = 0;  // the pages handed to the filter whole
    try {
        progress = std::make_unique<TQmProgressWindow>(this, qmsProcessingPage);
        if (filter->CreateFile) filter->Stream = std::make_unique<TReplacementFileStream>(target);
        filter->OnBeginDoc();
        for (int i = 0; i < count && !Terminated(); ++i) {
            page = i + 1;
            filter->OnBeginPage();
            EndPages()->GetPage(i)->ExportObjects(this);
            progress->Step(i + 1, true);
            filter->OnEndPage();
            done = page;
        }
        page = 0;
        if (done == count) {
            endDoc();
            if (filter->Stream) filter->Stream->Commit();
            filter->Stream.reset();
        }
    } catch (Exception& e) {
        abandon();
        const AnsiString reason = ClerkReason(e);
        e.SetMessage(page > 0 ? Format("导出第 %d 页时失败，文件“%s”未改动。原因：%s", {page, target, reason})
                              : Format("导出失败，文件“%s”未改动。原因：%s", {target, reason}));
        throw;
    } catch (...) {
        abandon();
        throw;
    }
    // A stop before the last page leaves a document of some pages only: it
    // is dropped like a failed one, and the clerk is told the file is as it
    // was.
    if (done < count) {
        abandon();
        throw Exception(Format("导出已停止，文件“%s”未改动。", {target}));
    }
    // A copy runs: the handler may put another in its place.
    const TQmAfterExportEvent afterExport = filter->OnAfterExport;
    if (afterExport) afterExport(target);
}

void TQmReport::LoadPreparedFile(const AnsiString& fileName) { LoadPreparedFiles({fileName}); }

void TQmReport::LoadPreparedFiles(const std::vector<AnsiString>& fileNames) {
    std::vector<std::unique_ptr<TFileStream>> files;
    std::vector<TStream*> streams;
    for (const AnsiString& name : fileNames) {
        if (!FileExists(name)) continue;
        files.emplace_back(TFileStream::Create(name, fmOpenRead));
        streams.push_back(files.back().get());
    }
    if (streams.empty()) return;
    EndPages()->LoadFromStreams(streams);
    EndPages()->ReadFromFile = true;
}

void TQmReport::SavePreparedFile(const AnsiString& fileName) {
    // Written page by page beside the file, which it replaces only once
    // whole: a save that fails keeps the old file, and a report of any size
    // is saved without room for all of it.
    TReplacementFileStream file(fileName);
    EndPages()->SaveToStream(&file);
    file.Commit();
}
