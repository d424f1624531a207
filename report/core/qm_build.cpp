// The top of a report build: one or two passes over the template, the
// template kept as it was, errors turned into the report's error text, the
// prepared pages put in page-by-page order, and the events the page and
// band builders fire.
#include <algorithm>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptionmessage.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "report/core/qm_dataset.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_reportwindows.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_units.h"
#include "report/core/qm_firstfailure.h"
#include "report/core/qm_utils.h"
#include "script/qm_kpinterpreter_fm.h"
#include "script/qm_kpinterpreter_inuse.h"
#include "script/qm_kpinterpreter_values.h"

// Builds the prepared pages: BuildPreparedPages snapshots the template, runs BuildReport once or,
// with DoublePass, twice, then reloads the snapshot and either reports the error or reorders the
// pages page by page. Each BuildReport runs the script's main block under the progress window, and
// BuildAllPages then prepares dialog and report pages, builds each visible report page once or
// once per dataset record, fits and centres the last page, compresses and unprepares. ErrorFlag,
// ErrorText, PageNo and FinalPass carry state between these steps, and the Do methods pass builder
// events on to the report's handlers.
void TQmReport::BuildAndPreview() {
    BuildPreparedPages();
    PreviewPreparedPages();
}

bool TQmReport::BuildPreparedPages() {
    // Re-entry while Building is true returns false without touching the running build.
    if (Building) return false;
    Building = true;
    // Kept because the check below may switch compression off for this build only; it is put back
    // after the reload.
    const TQmCompressionLevel compressLevel = compressLevel_;
    MasterReport = this;
    ErrorFlag = false;
    ErrorText.clear();
    SetTerminated(false);
    PrintEverything = true;
    Measuring = AppendBlanking = false;
    BuildDateTime = Now();
    BuildDate = Date();
    BuildTime = Time();
    SetPrinterName(printerName_);
    ContinueOnPreviousPage = false;
    PageNo = 0;
    endPages_->Clear();
    TMemoryStream snapshot;
    // The template as it is before any pass; reloading it afterwards drops what the script and the
    // builders changed.
    SaveToStream(&snapshot);
    // The build goes on with the report and its page list after every
    // call into the script: freeing either (or the report's owner) is an
    // error at the script's line.
    const TKpObjectsInUse building(ObjectToVariant(this));
    const auto keepsPages = [this](const TObject* object) {
        const auto* page = dynamic_cast<const TQmCustomPage*>(object);
        return page && page->ParentReport() == this;
    };
    const TKpObjectsKept pages(keepsPages);
    try {
        // One IsNoCompress or IsCrossBand object on any template page turns compression off for
        // every prepared page of this build.
        if (compressLevel_ != qmzcNone)
            for (int i = 0; i < pages_->GetCount(); ++i)
                for (TQmView* view : pages_->GetPage(i)->GetObjects())
                    if (view->IsNoCompress() || view->IsCrossBand) compressLevel_ = qmzcNone;
        endPages_->TakeCompression();
        if (OnBeginDoc) OnBeginDoc(this);
        const int passes = DoublePass ? 2 : 1;
        // A termination or error in pass 1 skips pass 2; FinalPass is true only on the last pass,
        // so a single pass is both first and final.
        for (int pass = 1; pass <= passes && !Terminated() && !ErrorFlag; ++pass) {
            endPages_->Clear();
            FinalPass = pass == passes;
            BuildReport(pass == 1, FinalPass);
        }
        if (OnEndDoc) OnEndDoc(this);
    } catch (const std::exception& e) {
        ErrorFlag = true;
        // Text that BuildReport already wrote wins over the exception's own message.
        if (ErrorText.empty()) ErrorText = ExceptionMessage(e);
    }
    // The window is shared by both passes and freed only here.
    progress_.reset();
    {
        // Copied out and back so the reload cannot replace the build's outcome.
        const bool error = ErrorFlag;
        const AnsiString text = ErrorText;
        snapshot.SetPosition(0);
        LoadFromStream(&snapshot);
        ErrorFlag = error;
        ErrorText = text;
    }
    compressLevel_ = compressLevel;
    if (ErrorFlag) {
        // A failed build keeps no prepared pages, so nothing partial can be previewed.
        endPages_->Clear();
        if (ShowErrorBox) Application->MessageBox(ErrorText, LoadReportString(qmsErrorCaption), MB_ICONERROR);
    } else if (PageOrder == 1 && endPages_->GetCount() > 0 && pages_->GetCount() > 1) {
        InterleavePages();
    }
    Building = false;
    return !ErrorFlag;
}

void TQmReport::InterleavePages() {
    // Each page goes to the place of its number within its template page,
    // template pages in their order for the same number.
    struct Place {
        int ordinal, templateNo;
        std::size_t original;
    };
    std::vector<Place> places;
    // Per template page number, how many of its prepared pages came before; the number indexes it
    // directly, so it must lie in 0 to 255.
    std::vector<int> seen(256, 0);
    for (int i = 0; i < endPages_->GetCount(); ++i) {
        const int templateNo = endPages_->GetPage(i)->TemplatePageNo;
        places.push_back({seen[static_cast<std::size_t>(templateNo)]++, templateNo, static_cast<std::size_t>(i)});
    }
    // Example: pages A1 A2 A3 from template 1, then B1 B2 from template 2, get ordinals 0 1 2 0 1
    // and sort to A1 B1 A2 B2 A3.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.ordinal != b.ordinal ? a.ordinal < b.ordinal : a.templateNo < b.templateNo;
    });
    // Put each page in its place by exchanges, following where pages went.
    std::vector<std::size_t> at(places.size()), holder(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) at[i] = holder[i] = i;
    for (std::size_t target = 0; target < places.size(); ++target) {
        // at maps an original index to its current position and holder maps the reverse; positions
        // below target are already final, so from is never below target.
        const std::size_t from = at[places[target].original];
        if (from == target) continue;
        endPages_->Exchange(static_cast<int>(target), static_cast<int>(from));
        // The page that stood at target now sits at from, and both maps are updated for the two
        // moved pages.
        const std::size_t displaced = holder[target];
        holder[from] = displaced;
        at[displaced] = from;
        holder[target] = places[target].original;
        at[places[target].original] = target;
    }
}

void TQmReport::BuildReport(bool firstPass, bool finalPass) {
    Measuring = AppendBlanking = false;
    PassList.clear();
    CurrentBand = nullptr;
    CurrentPage = nullptr;
    // Cleared so a handler set by an earlier pass's script runs only if this pass's script sets it
    // again.
    OnScriptBeginReport = nullptr;
    OnScriptEndReport = nullptr;
    try {
        // The window is up while the script's main block runs, so its
        // Cancel can stop a script that does not end.
        const int stepText = firstPass && !finalPass ? qmsFirstPass : qmsProcessingPage;
        if (progress_) progress_->Start(stepText);
        else progress_ = std::make_unique<TQmProgressWindow>(this, stepText);
        RunScript(firstPass);
        DialogCancelled = false;
        CurrentBand = nullptr;
        CurrentPage = nullptr;
        Application->ProcessMessages();
        // DrawMode stays 2 until the scope ends, also on an exception; SetResultExpression then
        // stores postfix forms.
        const ValueRestorer<Byte> mode(DrawMode, 2);
        FinalPass = finalPass;
        endPages_->Clear();
        PageNo = 0;
        dictionary_->ClearCache();
        if (OnScriptBeginReport) OnScriptBeginReport(this);
        BuildAllPages(finalPass);
        MasterReport->TotalPages = endPages_->GetCount();
        if (OnScriptEndReport) OnScriptEndReport(this);
    } catch (const EKpInterpreterError& e) {
        SetTerminated(true);
        ErrorFlag = true;
        ErrorText = "Script Error:\r\n" + IntToStr(e.Code) + ": " + e.Message();
        // Code 5 at position 12 yields the heading, then "5: " and the message, then "at
        // Postion:12"; a negative position adds no line.
        if (e.Position >= 0) ErrorText += "\r\nat Postion:" + IntToStr(e.Position);
    } catch (const std::exception& e) {
        SetTerminated(true);
        ErrorFlag = true;
        // An exception for which the interpreter holds a positive error code is reported as a
        // script error; otherwise an earlier text stays.
        if (interpreter_->LastError().Code > 0)
            ErrorText = "Script Error:\r\n" + interpreter_->LastError().Message();
        else if (ErrorText.empty())
            ErrorText = ExceptionMessage(e);
    }
    PassList.clear();
    OnScriptBeginReport = nullptr;
    OnScriptEndReport = nullptr;
}

void TQmReport::BuildAllPages(bool finalPass) {
    // From the pages' preparing to their unpreparing the band lists hold
    // the objects on the pages and the data sources the bands walk; the
    // script's main block, run before, may still take objects off a page.
    const auto keepsObjects = [this](const TObject* object) {
        if (const auto* view = dynamic_cast<const TQmView*>(object))
            return view->ParentPage() && view->ParentPage()->ParentReport() == this;
        return dynamic_cast<const TQmDataset*>(object) != nullptr;
    };
    const TKpObjectsKept objects(keepsObjects);
    // Multiple mode needs a dataset; it then builds the whole set of template pages once per
    // record.
    const bool multiple = reportType_ == qmrtMultiple && dataset_;
    if (multiple) {
        dataset_->Init();
        dataset_->First();
    }
    // Only the first of two passes clears the subreport marks; the final pass keeps those the
    // first pass set.
    if (!finalPass) {
        PassList.clear();
        DialogCancelled = false;
        for (int i = 0; i < pages_->GetCount(); ++i) pages_->GetPage(i)->IsSubReportPage = false;
    }
    // Dialog pages are prepared first; a cancel in one stops the rest and skips the report pages
    // and the build loop.
    for (int i = 0; i < pages_->GetCount() && !DialogCancelled; ++i)
        if (pages_->GetPage(i)->IsDialogPage()) pages_->GetPage(i)->Prepare();
    if (!DialogCancelled) {
        for (int i = 0; i < pages_->GetCount() && !ErrorFlag; ++i)
            if (!pages_->GetPage(i)->IsDialogPage()) pages_->GetPage(i)->Prepare();
        for (int i = 0; i < pages_->GetCount() && !ErrorFlag; ++i)
            if (auto* page = dynamic_cast<TQmReportPage*>(pages_->GetPage(i))) page->PrepareCalcObjects();
    }
    TQmReportPage* lastPage = nullptr;
    for (int i = 0; i < pages_->GetCount(); ++i)
        if (auto* page = dynamic_cast<TQmReportPage*>(pages_->GetPage(i))) lastPage = page;
    while (!DialogCancelled && !ErrorFlag) {
        DoProgress(PageNo + 1);
        for (int i = 0; i < pages_->GetCount() && !Terminated() && !ErrorFlag; ++i) {
            TQmCustomPage* custom = pages_->GetPage(i);
            CurrentPage = custom;
            auto* page = dynamic_cast<TQmReportPage*>(custom);
            if (page) page->TemplatePageNo = i + 1;
            // Visible is read again below, so an OnActivate handler of a hidden page can make it
            // visible before it is built.
            if (!custom->Visible() && custom->OnActivate()) custom->OnActivate()(custom);
            if (!page || !custom->Visible() || custom->IsSubReportPage) continue;
            endPages_->AddBkPicture(
                static_cast<Integer>(Round(FromInternalUnits(page->BackPictureLeft, qmutScreenPixels))),
                static_cast<Integer>(Round(FromInternalUnits(page->BackPictureTop, qmutScreenPixels))),
                page->BackPictureWidth, page->BackPictureHeight, page->BackPicture());
            page->StartPageNo = PageNo;
            page->BuildPage();
            TQmReportPage* next = nullptr;
            // If the next report page, skipping other page kinds, has PrintToPrevPage, PageNo
            // points at the last prepared page: with 3 prepared pages it becomes 2 instead of 3.
            for (int j = i + 1; j < pages_->GetCount() && !next; ++j)
                next = dynamic_cast<TQmReportPage*>(pages_->GetPage(j));
            if (next && next->PrintToPrevPage) {
                PageNo = std::max(0, endPages_->GetCount() - 1);
                ContinueOnPreviousPage = true;
            } else {
                ContinueOnPreviousPage = false;
                PageNo = endPages_->GetCount();
            }
            DoProgress(PageNo + 1);
        }
        if (!multiple) break;
        dataset_->Next();
        if (Terminated() || dataset_->Eof()) break;
        // The record's last page is finished: the next record starts anew.
        if (endPages_->GetCount() > 0 && lastPage) lastPage->CenterPreparedPage(endPages_->GetCount() - 1);
    }
    // The last prepared page is cut to its content: the lowest object bottom, plus Margins[1] and
    // one screen pixel, becomes its height; the objects are created only to read their positions.
    if (endPages_->GetCount() > 0 && GetReportFlag(0) && lastPage) {
        TQmEndPage* last = endPages_->GetPage(endPages_->GetCount() - 1);
        last->CreateObjects(this, false);
        Integer bottom = 0;
        for (TQmView* view : last->Page()->GetObjects()) bottom = std::max(bottom, view->Top + view->Height);
        last->FreeObjects();
        const Integer height = bottom + last->Margins[1] + ToInternalUnits(qmutScreenPixels, 1);
        last->PaperSize = 256;
        last->PaperHeight = height / 100;
        last->PageInfo.ScreenHeight = static_cast<int>(Round(FromInternalUnits(height, qmutScreenPixels)));
    }
    if (endPages_->GetCount() > 0 && lastPage) lastPage->CenterPreparedPage(endPages_->GetCount() - 1);
    // Compressed after cutting and centring, which rewrite its objects; so
    // is a page a page event's band wrote into again.
    for (int i = 0; i < endPages_->GetCount(); ++i) endPages_->GetPage(i)->Compress();
    TFirstFailure failure;
    // Unprepare runs for every template page, and Exit for the dataset, before failure.Raise is
    // called.
    for (int i = 0; i < pages_->GetCount(); ++i) failure.Run([this, i] { pages_->GetPage(i)->Unprepare(); });
    if (multiple) failure.Run([this] { dataset_->Exit(); });
    failure.Raise();
}

void TQmReport::DoAfterPrint(TQmReportView* view) {
    if (OnAfterPrint) OnAfterPrint(view);
}

void TQmReport::DoBeginColumn(TQmCustomBandView* band) {
    if (OnBeginColumn) OnBeginColumn(static_cast<TQmBand*>(band));
}

// The handler sees and sets the width in screen pixels; it comes back rounded to a whole pixel in
// internal units, and stays untouched when there is no handler.
void TQmReport::DoPrintColumn(Integer column, Integer& width) {
    if (!OnPrintColumn) return;
    auto pixels = static_cast<Integer>(Round(FromInternalUnits(width, qmutScreenPixels)));
    OnPrintColumn(column, pixels);
    width = ToInternalUnits(qmutScreenPixels, pixels);
}

bool TQmReport::DoBeforePrintBand(TQmCustomBandView* band) {
    // A band prints unless the handler clears the flag.
    bool print = true;
    if (OnBeforePrintBand) OnBeforePrintBand(static_cast<TQmBand*>(band), print);
    return print;
}

void TQmReport::DoProgress(Integer pageNo) {
    if (progress_) {
        // The window's second argument is true only in the final pass of two; OnProgress and
        // message handling run only when there is no window.
        progress_->Step(pageNo, DoublePass && FinalPass);
        return;
    }
    if (OnProgress) OnProgress(pageNo);
    Application->ProcessMessages();
}

void TQmReport::ShowProgressText(const AnsiString& text) {
    if (progress_) progress_->SetSecondLabel(text);
    Application->ProcessMessages();
}
