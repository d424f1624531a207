// Page building: how a template report page turns into prepared pages —
// its start on a new or the previous page, the data bands level by level
// with masters, details and groups, blank rows, new pages and columns with
// their headers and footers, the summary, outline lines and objects kept
// together on one page.
#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/forms.h"
#include "report/core/qm_calcmemoview.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_factory.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_structureviews.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"

namespace {

// How many records go between two looks at the window system's messages.
constexpr int kRecordsPerLook = 16;

// Null and hidden bands take no room, so the height sums below can add optional bands without
// checks.
Integer HeightOf(const TQmCustomBandView* band) { return band && band->Visible ? band->Height : 0; }

// Null and empty are false. A string is true unless it is empty or exactly "0", so "0.0" or
// "false" count as true. Any other value is converted to a double and is true when nonzero.
bool IsTrue(const Variant& value) {
    if (VarIsNull(value) || VarIsEmpty(value)) return false;
    if (VarIsStr(value)) return !value.AsString().empty() && value.AsString() != "0";
    return VarAsType(value, varDouble).AsDouble() != 0;
}

// The current prepared page.
TQmEndPage* CurrentEndPage(TQmReport* report) {
    // When no prepared page has the number PageNo, the last prepared page is used.
    TQmEndPages* pages = report->EndPages();
    TQmEndPage* page = pages->GetPage(report->PageNo);
    return page ? page : pages->GetPage(pages->GetCount() - 1);
}

// Copies the prepared records of `source`, from its start, to the end of
// `target`, moved by (dx, dy); answers the lowest bottom, at least `lowest`.
Integer CopyPreparedObjects(TQmReport* report, TStream* source, TStream* target, Integer dx, Integer dy,
                            Integer lowest) {
    // Each record is a type code, a class name for add-in types, then the object's own data. The
    // object is rebuilt to read that data, shifted, and written back in the same layout at the end
    // of target. A code that yields no view stops the copy.
    source->SetPosition(0);
    target->SetPosition(target->Size());
    while (source->Position() < source->Size()) {
        const Byte code = ReadByte(source);
        AnsiString className;
        if (code == QmAddInTypeCode) ReadString(source, className);
        std::unique_ptr<TQmPersistent> made = CreateReportObject(code, className);
        auto* view = dynamic_cast<TQmView*>(made.get());
        if (!view) break;
        view->ParentReport = report;
        view->InPreparedPage = true;
        view->LoadFromStream(source);
        view->Left += dx;
        view->Top += dy;
        // A view at Top 500 and Height 120, moved by dy 30, gives 650, which replaces lowest only
        // if it is larger.
        lowest = std::max(lowest, view->Top + view->Height);
        WriteByte(target, code);
        if (code == QmAddInTypeCode) WriteString(target, className);
        view->SaveToStream(target);
    }
    return lowest;
}

// Clearing LastValue lets memos that hide a value repeated from the row before show it again.
void ForgetRepeatedValues(const TQmCustomBandView* band) {
    for (TQmView* view : band->Objects)
        if (auto* memo = dynamic_cast<TQmCustomMemoView*>(view)) memo->LastValue.clear();
}

}  // namespace

// Only a child sub-report has an enclosing page: the page that holds its sub-report object. A
// sub-report object on its own page answers null, which keeps the loops that climb enclosing pages
// from cycling.
TQmReportPage* TQmReportPage::EnclosingPage() const {
    if (!SubReportObject || SubReportObject->SubReportType != qmstChild) return nullptr;
    auto* enclosing = dynamic_cast<TQmReportPage*>(SubReportObject->ParentPage());
    return enclosing != this ? enclosing : nullptr;
}

// The lowest Y the rows may reach, above the page footer. In a fixed sub-report it is the
// sub-report's height; otherwise it is the paper height times 100, less the two margins subtracted
// here. Example: PaperHeight 297, margins 1000 and 1000 and a 500 footer give 29700 - 2000 - 500 =
// 27200.
Integer TQmReportPage::ComputeBottomLimit() const {
    const Integer footer = HeightOf(FindBand(qmbtPageFooter));
    if (SubReportObject && SubReportObject->SubReportType == qmstFixed) return SubReportObject->Height - footer;
    // Printed inside a band, the rows end above the enclosing page's footers.
    if (const TQmReportPage* enclosing = EnclosingPage())
        return enclosing->BottomLimit - HeightOf(enclosing->FindBand(qmbtColumnFooter)) - footer;
    return PaperHeight * 100 - Margins[1] - Margins[3] - footer;
}

// Works only on the final pass with a centering flag set. The page's objects are created just to
// measure their bounding box, then freed, and the page stream is rewritten with every object
// shifted. Example: printable width 19000 and objects from 1000 to 9000 give dx = (19000 - 8000) /
// 2 - 1000 = 4500, moving them to span 5500 to 13500.
void TQmReportPage::CenterPreparedPage(int pageIndex) {
    TQmReport* report = ParentReport();
    TQmEndPage* prepared = report->EndPages()->GetPage(pageIndex);
    if (!prepared || !report->FinalPass || (!AutoHCenter && !AutoVCenter)) return;
    prepared->CreateObjects(report, false);
    const std::vector<TQmView*>& views = prepared->Page()->GetObjects();
    if (views.empty()) {
        prepared->FreeObjects();
        return;
    }
    Integer left = views[0]->Left, top = views[0]->Top, right = left, bottom = top;
    for (const TQmView* view : views) {
        left = std::min(left, view->Left);
        top = std::min(top, view->Top);
        right = std::max(right, view->Left + view->Width);
        bottom = std::max(bottom, view->Top + view->Height);
    }
    prepared->FreeObjects();
    const Integer width = prepared->PaperWidth * 100 - prepared->Margins[0] - prepared->Margins[2];
    const Integer height = prepared->PaperHeight * 100 - prepared->Margins[1] - prepared->Margins[3];
    const Integer dx = AutoHCenter ? (width - (right - left)) / 2 - left : 0;
    const Integer dy = AutoVCenter ? (height - (bottom - top)) / 2 - top : 0;
    // The stream is copied aside because CopyPreparedObjects reads its source from the start while
    // it appends to the target, and here both would be the same stream.
    TMemoryStream original;
    original.CopyFrom(prepared->Stream(), 0);
    prepared->Stream()->Clear();
    CopyPreparedObjects(report, &original, prepared->Stream(), dx, dy, 0);
}

// Each visible sub-report on this page, other than the page itself, is built in full into its own
// set of prepared pages before this page's bands, numbered from 0. The restorers send the build
// there and start it as a fresh page. Afterwards they put back the report's page counter, current
// page and continuation values, so the main build goes on as before.
void TQmReportPage::BuildFreeSubReports() {
    TQmReport* report = ParentReport();
    subReportPages_.clear();
    for (TQmSubReportView* sub : SubReports) {
        auto* subPage = dynamic_cast<TQmReportPage*>(sub->GetSubPage());
        if (!subPage || subPage == this || !subPage->Visible()) continue;
        auto pages = std::make_unique<TQmEndPages>(report);
        const ValueRestorer<TQmEndPages*> into(report->BuildingInto, pages.get());
        const ValueRestorer<Integer> counter(report->PageNo, 0);
        const ValueRestorer<TQmCustomPage*> current(report->CurrentPage, subPage);
        const ValueRestorer<bool> continuing(report->ContinueOnPreviousPage, false);
        // These two are saved with their own values, so that any change the sub-report build makes
        // to them is undone.
        const ValueRestorer<Integer> lastY(report->PreviousLastY, report->PreviousLastY);
        const ValueRestorer<Integer> bottom(report->PreviousBottomLimit, report->PreviousBottomLimit);
        subPage->BuildPage();
        subReportPages_.push_back({sub, std::move(pages)});
    }
}

// Page k of each sub-report, counted from mergeBase_, is copied onto the target at the
// sub-report's position. Example: mergeBase_ 3 and pageIndex 5 take page 2 of each sub-report.
// With ReprintLastPage, the sub-report's last page repeats on every page past its end.
void TQmReportPage::MergeSubReportPages(int pageIndex) {
    TQmReport* report = ParentReport();
    TQmEndPage* target = report->EndPages()->GetPage(pageIndex);
    if (!target) return;
    const int k = pageIndex - mergeBase_;
    for (auto& [sub, pages] : subReportPages_) {
        TQmEndPage* source = pages->GetPage(k);
        if (!source && sub->ReprintLastPage() && k >= pages->GetCount()) source = pages->GetPage(pages->GetCount() - 1);
        if (source) CopyPreparedObjects(report, source->Stream(), target->Stream(), sub->Left, sub->Top, 0);
    }
}

// After the bands are done, pages are added and merged while any sub-report still has pages beyond
// those merged. A sub-report longer than the page's own content therefore prints to its end.
void TQmReportPage::AppendPagesForSubReports() {
    TQmReport* report = ParentReport();
    auto left = [this, report] {
        const int k = report->EndPages()->GetCount() - mergeBase_;
        return std::any_of(subReportPages_.begin(), subReportPages_.end(),
                           [k](const auto& entry) { return entry.second->GetCount() > k; });
    };
    while (!subReportPages_.empty() && left()) {
        CurY = 0;
        report->EndPages()->AddPage(this);
        MergeSubReportPages(report->EndPages()->GetCount() - 1);
    }
}

// Lists that are null are skipped; the first case-insensitive name match wins.
TQmCustomBandView* TQmReportPage::FindBandByName(const AnsiString& name) const {
    for (const auto& list : bandLists_)
        if (list)
            for (TQmCustomBandView* band : *list)
                if (AnsiSameText(band->Name(), name)) return band;
    return nullptr;
}

// A null band is ignored, and the report's before-print step can stop the band from printing.
void TQmReportPage::ShowBand(TQmCustomBandView* band) {
    if (band && ParentReport()->DoBeforePrintBand(band)) band->Print();
}

// An outline line joins the text, the page number, the top in screen pixels and the level with
// \x01 characters. The level is raised by outlineBase_, so entries sit below the page's own
// outline line. Inside a keep, lines wait in keptOutline_ until the outermost EndKeep.
void TQmReportPage::AddOutline(const AnsiString& text, Integer top, Integer level) {
    TQmReport* report = ParentReport();
    const auto pixels = static_cast<Integer>(Round(FromInternalUnits(top, qmutScreenPixels)));
    const AnsiString line = text + '\x01' + IntToStr(report->PageNo) + '\x01' + IntToStr(pixels) + '\x01' +
                            IntToStr(outlineBase_ + level);
    if (keepLevel_ > 0) keptOutline_.push_back(line);
    else report->EndPages()->Outline()->Add(line);
}

// Builds the whole page: it resets state, builds the free sub-reports, and opens, continues or
// joins a prepared page. It prints the title, headers and master data bands, or hands over to
// OnManualBuild, then the column footer and summary. Finally it ends the page, merges the
// sub-reports and sets PageNo for whatever prints next.
void TQmReportPage::BuildPage() {
    TQmReport* report = ParentReport();
    if (const TSortList* masters = Bands(qmbtMasterData))
        for (TQmCustomBandView* band : *masters)
            if (band->Dataset) band->Dataset->First();
    // Keep and outline state left from an earlier build of this page is cleared.
    outlineBase_ = 0;
    keepLevel_ = 0;
    rowsTop_ = -1;
    keptObjects_.clear();
    keptOutline_.clear();
    InSummary = ReprintingHeaders = BreakingHeader = false;
    BuildFreeSubReports();
    CurrentColumn = 1;
    if (OnActivate()) OnActivate()(this);
    report->CurrentRecordNo = 0;

    // Continuing on the previous page is possible only while its last Y is still above its bottom
    // limit.
    if (report->ContinueOnPreviousPage && report->PreviousLastY >= report->PreviousBottomLimit)
        report->ContinueOnPreviousPage = false;
    // A child sub-report keeps the X its band placed; every other page starts at the left.
    if (!SubReportObject || SubReportObject->SubReportType != qmstChild) CurX = 0;
    // Adds the page's outline text at level 0 and raises outlineBase_, so band entries nest one
    // level below it.
    auto pageOutline = [this, report] {
        if (OutlineText().empty()) return;
        AddOutline(VarToStr(report->Parser()->CalcText(OutlineText())), CurY, 0);
        outlineBase_ = 1;
    };
    const bool inBand = SubReportObject && SubReportObject->SubReportType == qmstChild;
    bool headed = false;
    if (inBand) {
        // Printed inside a band: the band placed X and Y on its page.
        BottomLimit = ComputeBottomLimit();
        pageOutline();
    } else if (report->ContinueOnPreviousPage && report->EndPages()->GetCount() > 0) {
        BottomLimit = report->PreviousBottomLimit;
        CurY = report->PreviousLastY;
        pageOutline();
    } else {
        BottomLimit = ComputeBottomLimit();
        CurY = 0;
        // A page the events began printed its own headers.
        headed = !BeginPreparedPage();
        pageOutline();
        if (!headed) {
            ShowBand(FindBand(qmbtOverlay));
            ShowBand(Bands(qmbtNone) && Bands(qmbtNone)->Count() > 0 ? (*Bands(qmbtNone))[0] : nullptr);
        }
    }
    // mergeBase_ is the prepared page this page starts on; page 0 of each sub-report is merged
    // there.
    mergeBase_ = report->EndPages()->GetCount() - 1;
    // With OnManualBuild set, the handler prints the bands itself. The title, headers, data bands,
    // column footer, summary and EndPage are all skipped here.
    const bool manual = static_cast<bool>(report->OnManualBuild);
    if (manual) {
        report->OnManualBuild(this);
    } else {
        ShowBand(FindBand(qmbtReportTitle));
        if (!headed) {
            TQmCustomBandView* header = FindBand(qmbtPageHeader);
            // The page header prints on the first page only with PrintOnFirstPage. ColumnTop marks
            // the Y where each new column restarts.
            if (header && header->Flag(QmBandFlag::PrintOnFirstPage)) ShowBand(header);
            ColumnTop = CurY;
            ShowBand(FindBand(qmbtColumnHeader));
        }
        ProcessDataBands(qmbtMasterData, nullptr, 1);
    }
    InSummary = true;
    LastBand = nullptr;
    if (!manual) {
        TQmCustomBandView* columnFooter = FindBand(qmbtColumnFooter);
        TQmCustomBandView* summary = FindBand(qmbtReportSummary);
        // PrintBeforeSummaryBand puts the summary above the column footer; otherwise the column
        // footer comes first.
        if (columnFooter && columnFooter->Flag(QmBandFlag::PrintBeforeSummaryBand)) {
            ShowBand(summary);
            ShowBand(columnFooter);
        } else {
            ShowBand(columnFooter);
            ShowBand(summary);
        }
    }
    InSummary = false;
    // Holds the page the content ended on, before EndPage moves PageNo to the last prepared page.
    const Integer pageCounter = report->PageNo;
    if (!inBand) {
        // Only a page not printed inside a band records where it ended, for a following page that
        // continues on it.
        report->PreviousLastY = CurY;
        report->PreviousBottomLimit = BottomLimit;
    }
    CurX = 0;
    CurrentColumn = 1;
    if (!manual) EndPage(true);
    MergeSubReportPages(report->EndPages()->GetCount() - 1);
    AppendPagesForSubReports();
    if (report->OnEndPage) report->OnEndPage(report->PageNo);
    if (OnEndPage()) OnEndPage()(report->PageNo);
    // Inside a band the counter goes back to the page the last Y belongs
    // to: the band goes on there, below the sub-report, and pages its
    // cross-tab columns ran onto stay beside that page.
    report->PageNo = inBand ? pageCounter : pageCounter + 1;
    LastBand = nullptr;
    keepLevel_ = 0;
    keptObjects_.clear();
    subReportPages_.clear();
}

// Prints each band of the given kind on this level, one after another, each over its dataset from
// the first record. For details, only bands whose master is the given master are taken. Row, line
// and group state are reset first, so a detail band starts again for every master record. A band
// with an empty dataset is skipped unless it has PrintIfEmpty.
void TQmReportPage::ProcessDataBands(TQmBandType kind, TQmCustomBandView* master, Integer level) {
    TQmReport* report = ParentReport();
    const TSortList* bands = Bands(kind);
    if (!bands) return;
    std::vector<TQmCustomBandView*> ofLevel;
    for (TQmCustomBandView* band : *bands)
        if (band->Level == level && (!master || band->MasterBand == master)) ofLevel.push_back(band);
    for (std::size_t i = 0; i < ofLevel.size(); ++i) {
        TQmCustomBandView* band = ofLevel[i];
        // A termination or error stops the remaining bands of the level.
        if (report->Terminated() || report->ErrorFlag) break;
        if (!band->Dataset) continue;
        band->Dataset->First();
        band->RowNo = 0;
        band->RowCount = band->LineCount = 1;
        for (TQmCustomBandView* group = band->FirstGroupHeader; group; group = group->NextGroupHeader) {
            group->RowNo = group->RowCount = 0;
            group->GroupValueStored = false;
            group->KeptTogether = false;
            ForgetRepeatedValues(group);
        }
        if (band->Dataset->Eof() && !band->Flag(QmBandFlag::PrintIfEmpty)) continue;
        // KeepTogether is honoured except with NewPageAfter and for the first band of level 1.
        const bool keep = band->KeepFlag(QmKeepFlag::KeepTogether) && !band->Flag(QmBandFlag::NewPageAfter) &&
                          !(level == 1 && i == 0);
        if (keep) BeginKeep();
        PrintRecords(band, i + 1 == ofLevel.size());
        if (keep) EndKeep();
    }
}

// Taking the list out before printing leaves any bands queued while these print for a later call,
// rather than adding them to this loop.
void TQmReportPage::PrintPending() {
    const std::vector<TQmCustomBandView*> bands = std::move(pending_);
    pending_.clear();
    for (TQmCustomBandView* band : bands) ShowBand(band);
}

// Walks from the outermost master down to band, so headers reprint in nesting order. For each band
// it prints the header band, then its group headers in chain order. Only headers with
// ReprintOnNewPage print, and they are marked Reprinting while they do.
void TQmReportPage::ReprintHeaders(TQmCustomBandView* band) {
    std::vector<TQmCustomBandView*> chain;
    for (TQmCustomBandView* b = band; b; b = b->MasterBand) chain.insert(chain.begin(), b);
    for (TQmCustomBandView* b : chain) {
        std::vector<TQmCustomBandView*> headers = {b->HeaderBand};
        for (TQmCustomBandView* group = b->FirstGroupHeader; group; group = group->NextGroupHeader)
            headers.push_back(group);
        for (TQmCustomBandView* header : headers) {
            // A kept group's header moved along with its rows.
            if (!header || !header->Flag(QmBandFlag::ReprintOnNewPage) || (keepMoved_ && header->KeptTogether))
                continue;
            const ValueRestorer<bool> reprint(header->Reprinting, true);
            ShowBand(header);
        }
    }
}

// The header and group headers are only queued in pending_. They reach the page when a record
// prints, so a band whose records are all skipped leaves no lone header. A master record also
// stays queued until one of its details prints, unless it has PrintIfSubsetEmpty.
void TQmReportPage::PrintRecords(TQmCustomBandView* band, bool lastOfLevel) {
    TQmReport* report = ParentReport();
    TQmDataset* source = band->Dataset;
    if (band->HeaderBand) pending_.push_back(band->HeaderBand);
    for (TQmCustomBandView* group = band->FirstGroupHeader; group; group = group->NextGroupHeader) {
        pending_.push_back(group);
        ++group->RowCount;
        ++group->LineCount;
        group->CurrentColumn = 1;
    }
    // The footer's aggregates start again for this run over the dataset.
    if (band->FooterBand) band->ResetAggregates(band->FooterBand->Name());
    bool isMaster = false;
    if (const TSortList* details = Bands(qmbtDetailData))
        for (TQmCustomBandView* detail : *details)
            if (detail->MasterBand == band && detail->Level == band->Level + 1) isMaster = true;
    int passed = 0;
    bool finalGroupBreak = false;
    while (!source->Eof() && !report->Terminated() && !report->ErrorFlag) {
        // The messages (the progress window's Cancel among them) are looked
        // at every few records, at the first of them too: a look costs more
        // than printing a row, and a few rows take well under a millisecond.
        if (recordsSinceLook_++ % kRecordsPerLook == 0) Application->ProcessMessages();
        bool skip = false;
        if (!band->PrintCondition().empty()) {
            const Variant condition = report->Parser()->CalcPostfix(band->PrintCondition());
            // A Null condition prints the record; only a non-null value that is not true skips it.
            skip = !VarIsNull(condition) && !IsTrue(condition);
        }
        bool printed = false;
        if (!skip) {
            ++passed;
            ++report->CurrentRecordNo;
            pending_.push_back(band);
            // With PrintIfSubsetEmpty and deeper levels present, the master row prints at once,
            // before its details.
            if (band->Flag(QmBandFlag::PrintIfSubsetEmpty) && MaxLevel > band->Level) PrintPending();
            if (isMaster) {
                ProcessDataBands(qmbtDetailData, band, band->Level + 1);
                // When the master is still last in the queue, no detail printed. The row then
                // prints only with PrintIfSubsetEmpty; otherwise it is dropped and its headers
                // stay queued.
                if (!pending_.empty() && pending_.back() == band) {
                    if (band->Flag(QmBandFlag::PrintIfSubsetEmpty)) {
                        PrintPending();
                        printed = true;
                    } else {
                        pending_.pop_back();
                    }
                } else {
                    printed = true;
                }
            } else {
                PrintPending();
                printed = true;
            }
        }
        // The dataset moves on before the group check because GroupBreak compares the next
        // record's group values.
        source->Next();
        bool endOfData = false;
        const bool broke = GroupBreak(band, endOfData);
        // A break at the end of data has already printed its footers. The loop ends, and
        // finalGroupBreak keeps blank rows from being added below them.
        if (broke && endOfData) {
            finalGroupBreak = true;
            break;
        }
        // NewPageCondition is checked only when no group broke on this record. The queue is
        // printed before the page ends, and the band's headers reprint on the new page.
        if (!broke && !band->NewPageCondition().empty() &&
            IsTrue(report->Parser()->CalcPostfix(band->NewPageCondition()))) {
            if (band->Flag(QmBandFlag::AutoAppendBlank)) AppendBlankRows(band, 0, false);
            PrintPending();
            band->RowNo = 0;
            NewPage();
            ReprintHeaders(band);
        }
        if (printed) {
            ++CurrentRow;
            ++band->LineCount;
            ++band->RowCount;
            // NewPageAfter is skipped after the last record, so no empty page follows the data.
            if (band->Flag(QmBandFlag::NewPageAfter) && band->Visible && !source->Eof()) {
                NewPage();
                ReprintHeaders(band);
            }
        }
    }
    if (passed > 0 && !pending_.empty()) {
        pending_.pop_back();
        return;
    }
    PrintPending();
    // The blank rows leave room for the band's footer and, after the last band of level 1, for the
    // report summary.
    if (!finalGroupBreak && band->Flag(QmBandFlag::AutoAppendBlank)) {
        Integer reserve = HeightOf(band->FooterBand);
        if (lastOfLevel && band->Level == 1) reserve += HeightOf(FindBand(qmbtReportSummary));
        AppendBlankRows(band, reserve, true);
    }
    // On a pass that is not final, the calc memos in the master's header store their totals once
    // this detail's records are done.
    if (band->BandType == qmbtDetailData && band->MasterBand && !report->FinalPass && band->MasterBand->HeaderBand)
        for (TQmView* view : band->MasterBand->HeaderBand->Objects)
            if (auto* calc = dynamic_cast<TQmCalcMemoView*>(view)) calc->StoreTotal(true);
    ShowBand(band->FooterBand);
}

// The first group in the chain breaks when its value was never stored, when the data has ended, or
// when its value changed; every later group in the chain breaks with it. Their footers print in
// reverse chain order with the dataset stepped back one record, then the dataset moves forward
// again and the headers are queued anew. Answers whether any group broke; endOfData tells the
// caller the dataset ran out.
bool TQmReportPage::GroupBreak(TQmCustomBandView* band, bool& endOfData) {
    TQmReport* report = ParentReport();
    TQmDataset* source = band->Dataset;
    endOfData = source->Eof();
    TQmCustomBandView* broken = nullptr;
    for (TQmCustomBandView* group = band->FirstGroupHeader; group && !broken; group = group->NextGroupHeader)
        if (!group->GroupValueStored || endOfData ||
            !VarSameValue(report->Parser()->CalcPostfix(group->PrintCondition()), group->GroupValue))
            broken = group;
    if (!broken) return false;
    broken->RowNo = 0;
    std::vector<TQmCustomBandView*> ending;
    for (TQmCustomBandView* group = broken; group; group = group->NextGroupHeader) ending.push_back(group);
    // Blank rows are added first, keeping room for all the group footers about to print.
    if (band->Flag(QmBandFlag::AutoAppendBlank)) {
        Integer reserve = 0;
        for (TQmCustomBandView* group : ending) reserve += HeightOf(group->GroupFooter);
        AppendBlankRows(band, reserve, false);
    }
    // Stepping back makes the footers print with the group's last record current. At the end of
    // data the dataset is not moved.
    if (!endOfData) source->Prior();
    for (auto it = ending.rbegin(); it != ending.rend(); ++it) {
        ShowBand((*it)->GroupFooter);
        (*it)->RowCount = (*it)->RowNo = 0;
    }
    if (endOfData) return true;
    source->Next();
    if (broken->Flag(QmBandFlag::NewPageAfter)) NewPage();
    for (TQmCustomBandView* group : ending) {
        pending_.push_back(group);
        ++group->RowCount;
    }
    // The band's row counters start again for the new group.
    band->RowCount = band->RowNo = 0;
    return true;
}

// Prints the band over and over as blank rows, with Measuring and AppendBlanking set, until the
// page changes or the room left falls below reserve. Reserve always includes the column footer and
// one band height. Column-first bands with several columns fill their columns instead, and
// LinesPerPage caps the rows when it is set.
void TQmReportPage::AppendBlankRows(TQmCustomBandView* band, Integer reserve, bool fill) {
    TQmReport* report = ParentReport();
    if (!band->Visible) return;
    ValueRestorer<bool> measuring(report->Measuring, true);
    ValueRestorer<bool> blanking(report->AppendBlanking, true);
    const Integer columnFooter = HeightOf(FindBand(qmbtColumnFooter));
    reserve += columnFooter + band->Height;
    Integer startPage = report->PageNo;
    // Example without columns: BottomLimit 27000, CurY 25000 and need 2500 leave room 2000, which
    // is less than 2500, so no row is added.
    auto allowed = [&](Integer need) {
        if (report->PageNo != startPage) return false;
        const Integer room = BottomLimit - CurY;
        if (band->Columns > 1 && band->Flag(QmBandFlag::PrintColumnFirst)) {
            if (band->CurrentColumn >= band->Columns && (room < need || band->KeepFlag(QmKeepFlag::AdjustColumns)))
                return false;
            return band->LinesPerPage == 0 || band->RowNo < band->LinesPerPage * band->Columns;
        }
        if (band->Columns > 1 && band->CurrentColumn < band->Columns) return true;
        return (band->LinesPerPage == 0 || band->RowNo < band->LinesPerPage) && room >= need;
    };
    auto addRows = [&](Integer need) {
        while (!report->Terminated() && !report->ErrorFlag && allowed(need)) {
            ShowBand(band);
            ++band->LineCount;
            ++band->RowCount;
        }
    };
    // Reserve less one band height is the footers plus the column footer. When that fits, rows
    // stop where it still fits. Example: room 3000, footer 1200, column footer 300 and a 400 row
    // give 3000 >= 1500, and rows are added while at least 1900 is left.
    if (!fill || BottomLimit - CurY >= reserve - band->Height) {
        addRows(reserve);
        return;
    }
    // The footers would not fit below the data: the page is filled with
    // rows and the footers start a new page, the last record current.
    const Integer rowReserve = band->Height + columnFooter;
    addRows(rowReserve);
    report->Measuring = report->AppendBlanking = false;
    TQmDataset* source = band->Dataset;
    const bool remaining = source && !source->Eof();
    if (remaining) source->Prior();
    NewPage();
    if (remaining) source->Next();
    // Rows go on the new page only when a group footer exists. They stop where the footer's
    // height, one row and the column footer would no longer fit.
    const TQmCustomBandView* groupFooter = FindBand(qmbtGroupFooter);
    if (!groupFooter) return;
    report->Measuring = report->AppendBlanking = true;
    startPage = report->PageNo;
    while (!report->Terminated() && !report->ErrorFlag && report->PageNo == startPage &&
           BottomLimit - CurY - HeightOf(groupFooter) >= rowReserve) {
        ShowBand(band);
        ++band->LineCount;
        ++band->RowCount;
    }
}

// Prints the page footer on each prepared page from PageNo to the last. It skips page 0 without
// PrintOnFirstPage and, when lastPage, every page without PrintOnLastPage. The end-page events
// fire only where the footer prints.
void TQmReportPage::EndPage(bool lastPage) {
    TQmReport* report = ParentReport();
    CurrentColumn = 1;
    CurX = 0;
    // In a double-pass report, the page header's calc memos store their totals at each page end of
    // every pass but the final one.
    if (report->DoublePass && !report->FinalPass)
        if (TQmCustomBandView* header = FindBand(qmbtPageHeader))
            for (TQmView* view : header->Objects)
                if (auto* calc = dynamic_cast<TQmCalcMemoView*>(view)) calc->StoreTotal(true);
    TQmCustomBandView* footer = FindBand(qmbtPageFooter);
    // The pages that cross-tab columns opened beside this one end with it.
    const Integer first = std::max<Integer>(report->PageNo, 0), last = report->EndPages()->GetCount() - 1;
    for (Integer page = first; page <= last; ++page) {
        report->PageNo = page;
        if (footer && !(page == 0 && !footer->Flag(QmBandFlag::PrintOnFirstPage)) &&
            !(lastPage && !footer->Flag(QmBandFlag::PrintOnLastPage))) {
            if (report->OnEndPage) report->OnEndPage(page);
            if (OnEndPage()) OnEndPage()(page);
            ShowBand(footer);
        }
    }
    // Inside a band the enclosing page ends the same pages after this one.
    report->PageNo = EnclosingPage() ? first : report->EndPages()->GetCount() - 1;
}

// Adds a prepared page beside the current one. On it the outermost page prints its overlay, first
// untyped band, page header and column header at X and Y 0, with the reprinting flags on. The
// restorers then put back the current page, band, object and positions. Every page from this one
// outwards is told of the new page, so a running keep can record it.
void TQmReportPage::OpenPageBeside() {
    TQmReport* report = ParentReport();
    {
        const ValueRestorer<bool> opening(OpeningPageBeside, true);
        report->EndPages()->AddPage(this);
    }
    // The headings are those of the page that began the prepared pages.
    TQmReportPage* heading = this;
    while (TQmReportPage* enclosing = heading->EnclosingPage()) heading = enclosing;
    const ValueRestorer<TQmCustomPage*> current(report->CurrentPage, heading);
    const ValueRestorer<TQmView*> band(report->CurrentBand, report->CurrentBand);
    const ValueRestorer<TQmView*> object(report->CurrentObject, report->CurrentObject);
    const ValueRestorer<Integer> x(heading->CurX, 0), y(heading->CurY, 0);
    const ValueRestorer<bool> reprinting(heading->ReprintingHeaders, true);
    const ValueRestorer<bool> breaking(heading->BreakingHeader, true);
    heading->ShowBand(heading->FindBand(qmbtOverlay));
    heading->ShowBand(heading->Bands(qmbtNone) && heading->Bands(qmbtNone)->Count() > 0 ? (*heading->Bands(qmbtNone))[0]
                                                                                       : nullptr);
    heading->ShowBand(heading->FindBand(qmbtPageHeader));
    heading->ShowBand(heading->FindBand(qmbtColumnHeader));
    for (TQmReportPage* page = this; page; page = page->EnclosingPage()) page->NoteOpenedBeside(this);
}

// Answers false when the page just added is not the last one; callers take this as a page whose
// events already printed its headers.
bool TQmReportPage::BeginPreparedPage() {
    TQmEndPages* pages = ParentReport()->EndPages();
    TQmEndPage* begun = pages->AddPage(this);
    if (pages->GetPage(pages->GetCount() - 1) != begun) return false;
    // The events may have changed the paper or the margins.
    BottomLimit = ComputeBottomLimit();
    return true;
}

// The kept objects are cut in BeginNextPage before the footers print and pasted here after the new
// page's headers, so they move below those headers.
void TQmReportPage::NewPage() {
    keepMoved_ = false;
    BeginNextPage();
    PasteKeep();
}

// The keep is cut first, so the kept objects are off the page before its column footer and page
// footer print.
void TQmReportPage::BeginNextPage() {
    TQmReport* report = ParentReport();
    // PageNo counts from zero and the page about to begin is the next one, so PageNo 0 reports 2.
    report->DoProgress(report->PageNo + 2);
    CutKeep();
    rowsTop_ = -1;
    if (!InSummary) ShowBand(FindBand(qmbtColumnFooter));
    // CurX is saved because EndPage resets it to 0, and a child page goes on at the same X.
    const Integer x = CurX;
    EndPage(false);
    MergeSubReportPages(report->EndPages()->GetCount() - 1);
    if (TQmReportPage* enclosing = EnclosingPage()) {
        if (!ContinueOnEnclosingPage(enclosing, x)) return;
    } else {
        CenterPreparedPage(report->EndPages()->GetCount() - 1);
        ++report->PageNo;
        CurX = 0;
        CurrentColumn = 1;
        // A band that was in a later column keeps that column's X on the new page.
        if (LastBand && LastBand->CurrentColumn > 1) CurX = LastBand->ColumnStartX;
        LastBand = nullptr;
        BottomLimit = ComputeBottomLimit();
        report->ContinueOnPreviousPage = false;
        CurY = 0;
        // When the events began the page themselves, the overlay and headers are left to them.
        if (!BeginPreparedPage()) return;
        ShowBand(FindBand(qmbtOverlay));
        ShowBand(Bands(qmbtNone) && Bands(qmbtNone)->Count() > 0 ? (*Bands(qmbtNone))[0] : nullptr);
    }
    if (!BreakingHeader) {
        ShowBand(FindBand(qmbtPageHeader));
        ColumnTop = CurY;
        ShowBand(FindBand(qmbtColumnHeader));
    }
    // rowsTop_ marks where rows start on this page or column; CutKeep compares against it.
    rowsTop_ = CurY;
    if (const TSortList* groups = Bands(qmbtGroupHeader))
        for (TQmCustomBandView* group : *groups) group->RowNo = 0;
    // A suppressed repeated value shows again at the top of the page.
    for (int kind : {qmbtMasterData, qmbtDetailData})
        if (const TSortList* bands = Bands(kind))
            for (TQmCustomBandView* band : *bands) ForgetRepeatedValues(band);
}

// A child page goes on at the next page of its enclosing page. The enclosing page's Y is moved
// below these rows and this footer, and that page breaks with its own headers. This page then
// picks up at the enclosing page's new Y with the saved X. Answers false when this page's begin
// event added pages.
bool TQmReportPage::ContinueOnEnclosingPage(TQmReportPage* enclosing, Integer x) {
    TQmReport* report = ParentReport();
    // The enclosing page's own footers go below these rows and this page's
    // footer.
    const TQmCustomBandView* footer = FindBand(qmbtPageFooter);
    // Example: BottomLimit 20000 and a visible footer of height 800 move the enclosing Y to at
    // least 20800.
    enclosing->CurY = std::max(enclosing->CurY, footer && footer->Visible ? BottomLimit + footer->Height : CurY);
    {
        const ValueRestorer<TQmCustomPage*> current(report->CurrentPage, enclosing);
        enclosing->NewPage();
    }
    report->CurrentPage = this;
    CurX = x;
    CurrentColumn = 1;
    if (LastBand && LastBand->CurrentColumn > 1) CurX = LastBand->ColumnStartX;
    LastBand = nullptr;
    BottomLimit = ComputeBottomLimit();
    CurY = enclosing->CurY;
    // The page goes on below the enclosing page's headers; a page that its
    // own begin event begins holds its headers.
    const int pages = report->EndPages()->GetCount();
    if (OnBeginPage()) OnBeginPage()(report->PageNo);
    return report->EndPages()->GetCount() == pages;
}

// With another column left, the column footer prints, X moves by one column width plus the gap,
// and Y returns to ColumnTop. Example: ColumnWidth 6000 and ColumnGap 500 move CurX from 0 to 6500
// for column 2. In the last column a new page begins instead.
void TQmReportPage::NewColumn(TQmCustomBandView* band) {
    keepMoved_ = false;
    if (CurrentColumn < ColumnCount()) {
        CutKeep();
        ShowBand(FindBand(qmbtColumnFooter));
        ++CurrentColumn;
        CurX += ColumnWidth + ColumnGap;
        CurY = ColumnTop;
        ShowBand(FindBand(qmbtColumnHeader));
        rowsTop_ = CurY;
    } else {
        // The headers that reprint go above the objects kept together.
        BeginNextPage();
    }
    // Row numbers of every group except the one passed in start again in the new column.
    if (const TSortList* groups = Bands(qmbtGroupHeader))
        for (TQmCustomBandView* group : *groups)
            if (group != band) group->RowNo = 0;
    if (band && (band->BandType == qmbtMasterData || band->BandType == qmbtDetailData) && !InSummary)
        ReprintHeaders(band);
    PasteKeep();
}

// Keeps nest by count, and only the outermost one records state. It stores the stream size of the
// current prepared page and of each page beside it, which CutKeep cuts back to, plus the X and Y
// where the kept objects begin. keepPageNo_ is -1 when no prepared page exists, which turns
// cutting off.
void TQmReportPage::BeginKeep() {
    if (keepLevel_++ > 0) return;
    TQmEndPages* pages = ParentReport()->EndPages();
    keepPositions_.clear();
    keepOpeners_.clear();
    keptObjects_.clear();
    keepPageNo_ = CurrentEndPage(ParentReport()) ? std::min(ParentReport()->PageNo, pages->GetCount() - 1) : -1;
    // The pages after the current one are those cross-tab columns opened
    // beside it.
    if (keepPageNo_ >= 0)
        for (int page = keepPageNo_; page < pages->GetCount(); ++page) {
            keepPositions_.push_back(pages->GetPage(page)->Stream()->Size());
            keepOpeners_.push_back(nullptr);
        }
    keepX_ = CurX;
    keepY_ = CurY;
}

// True when this page or any enclosing page is inside a keep.
bool TQmReportPage::Keeping() const {
    for (const TQmReportPage* page = this; page; page = page->EnclosingPage())
        if (page->keepLevel_ > 0) return true;
    return false;
}

// Records a page opened beside during the keep, with its starting size and the page that opened
// it. This happens only when that page directly follows those already recorded.
void TQmReportPage::NoteOpenedBeside(TQmReportPage* opener) {
    if (keepLevel_ == 0 || keepPageNo_ < 0) return;
    TQmEndPages* pages = ParentReport()->EndPages();
    if (pages->GetCount() != keepPageNo_ + static_cast<int>(keepPositions_.size()) + 1) return;
    keepPositions_.push_back(pages->GetPage(pages->GetCount() - 1)->Stream()->Size());
    keepOpeners_.push_back(opener);
}

// Moves everything written since BeginKeep out of each recorded page into keptObjects_, one stream
// per page, and truncates the pages back. When nothing was written, the keep ends outright.
void TQmReportPage::CutKeep() {
    if (keepLevel_ == 0 || keepPageNo_ < 0) return;
    // What began at the top of its page or column finds no more room on
    // the next: it runs on from where it is.
    if (rowsTop_ >= 0 && keepY_ <= rowsTop_ && keepX_ == CurX) {
        // Example: a keep that began at Y 1200 with the rows also starting at 1200, at the same X,
        // gains nothing by moving, so it stays.
        keepPageNo_ = -1;
        return;
    }
    TQmEndPages* pages = ParentReport()->EndPages();
    keptObjects_.clear();
    bool any = false;
    for (std::size_t k = 0; k < keepPositions_.size(); ++k) {
        keptObjects_.emplace_back(TMemoryStream::Create());
        TQmEndPage* page = pages->GetPage(keepPageNo_ + static_cast<int>(k));
        if (!page || page->Stream()->Size() <= keepPositions_[k]) continue;
        TMemoryStream* stream = page->Stream();
        stream->SetPosition(keepPositions_[k]);
        keptObjects_.back()->CopyFrom(stream, stream->Size() - keepPositions_[k]);
        stream->SetSize(keepPositions_[k]);
        stream->SetPosition(keepPositions_[k]);
        any = true;
    }
    if (!any) {
        keptObjects_.clear();
        // keepLevel_ drops to 0 even inside nested keeps, so the EndKeep calls that follow return
        // at once.
        keepLevel_ = 0;
        return;
    }
    // Pages opened beside during the keep held only the kept columns: they
    // go, and open again beside the page the objects move to.
    const int kept = keepPageNo_ + static_cast<int>(keepPositions_.size());
    // Pages are deleted from the last one back while each has a recorded opener. The first entry,
    // the page the keep began on, is always recorded without one, so it is never deleted.
    if (pages->GetCount() == kept)
        for (std::size_t k = keepOpeners_.size(); k-- > 0 && keepOpeners_[k];)
            pages->Delete(keepPageNo_ + static_cast<int>(k));
    keepMoved_ = true;
    // The page is finished once the next one begins; a page begun from its
    // events finds nothing more to cut here.
    keepPageNo_ = -1;
}

// Writes each kept stream onto the page at the same offset from the current page, shifted by the
// move from the keep's start to CurX and CurY. A missing page beside is opened first, by the page
// that opened it before or else by this page. Example: kept at Y 20000 and pasted at CurY 1500
// gives dy -18500, so an object at 20600 with height 400 ends at 2500.
void TQmReportPage::PasteKeep() {
    TQmReport* report = ParentReport();
    TQmEndPages* pages = report->EndPages();
    if (keptObjects_.empty() || !CurrentEndPage(report)) return;
    const std::vector<std::unique_ptr<TMemoryStream>> kept = std::move(keptObjects_);
    keptObjects_.clear();
    const std::vector<TQmReportPage*> openers = keepOpeners_;
    const int first = std::min(report->PageNo, pages->GetCount() - 1);
    Integer lowest = CurY;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const int at = first + static_cast<int>(k);
        while (!pages->GetPage(at)) {
            TQmReportPage* opener = openers[k] ? openers[k] : this;
            const ValueRestorer<TQmCustomPage*> current(report->CurrentPage, opener);
            // While the page opens, PageNo is the number the new page will get.
            const ValueRestorer<Integer> counter(report->PageNo, pages->GetCount());
            opener->OpenPageBeside();
        }
        lowest = CopyPreparedObjects(report, kept[k].get(), pages->GetPage(at)->Stream(), CurX - keepX_,
                                     CurY - keepY_, lowest);
    }
    // Moved once to a fresh page or column, a group that still does not
    // fit runs on over the next pages.
    CurY = lowest;
}

// Only the outermost EndKeep adds the held outline lines to the report outline and drops the
// recorded positions. Kept objects that were never cut stay where they were printed.
void TQmReportPage::EndKeep() {
    if (keepLevel_ == 0 || --keepLevel_ > 0) return;
    for (const AnsiString& line : keptOutline_) ParentReport()->EndPages()->Outline()->Add(line);
    keptOutline_.clear();
    keepPageNo_ = -1;
    keepPositions_.clear();
    keepOpeners_.clear();
}
