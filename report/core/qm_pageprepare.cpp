// The report page before a build: bands sorted by kind and top, objects
// given to the bands they lie in, header/footer, group and master/detail
// links, data-field links of text objects and the calculated objects'
// prepared expressions.
#include "report/core/qm_pages.h"

#include <algorithm>
#include <set>

#include "platform/rtl/codepage.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "report/core/qm_calcmemoview.h"
#include "report/core/qm_datafield.h"
#include "report/core/qm_dataset.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_factory.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_structureviews.h"
#include "report/core/qm_firstfailure.h"

namespace {

// A band printed after itself by a chain of child bands prints without
// end: the build stops before the first band, naming the bands of the
// ring. Each band is walked once: a walk stops at a band an earlier walk
// cleared.
void RefuseChildBandLoops(const AnsiString& pageName, const std::vector<TQmCustomBandView*>& bands) {
    // Bands already seen on a walk that ended in null or in a cleared band. A later walk that
    // reaches one of them stops there, so the check stays linear in the number of bands.
    std::set<const TQmCustomBandView*> cleared;
    for (TQmCustomBandView* start : bands) {
        std::vector<TQmCustomBandView*> walk;
        std::set<const TQmCustomBandView*> walked;
        TQmCustomBandView* band = start;
        // Follows ChildBandView until the chain runs out, reaches a cleared band, or meets a band
        // this walk already holds (insert returns false). Only in that last case is band left
        // non-null and uncleared.
        for (; band && !cleared.contains(band) && walked.insert(band).second; band = band->ChildBandView)
            walk.push_back(band);
        // Example: A → B → C → B stops with band B. The ring starts at B's place in the walk and
        // reads B → C → B, leaving out A, which only leads into it.
        if (band && !cleared.contains(band)) {
            AnsiString ring;
            for (auto at = std::find(walk.begin(), walk.end(), band); at != walk.end(); ++at)
                ring += (*at)->Name() + " → ";
            throw Exception("页“%s”上的子带接成了一个圈（%s），报表无法生成：请改正带区的子带（ChildBand）设置。",
                            {pageName, ring + band->Name()});
        }
        // A walk that ended in null or in a cleared band holds no ring, so none of its bands needs
        // walking again.
        cleared.insert(walk.begin(), walk.end());
    }
}

}  // namespace

// Resets every link, level and object list that PrepareStructure computes, so a new build never
// starts from what an earlier one left. Objects and SubReports are refilled when objects are
// handed out again.
void TQmCustomBandView::ClearLinks() {
    HeaderBand = FooterBand = DataBand = nullptr;
    FirstGroupHeader = LastGroupHeader = NextGroupHeader = PrevGroupHeader = nullptr;
    GroupFooter = GroupHeader = MasterBand = ChildBandView = nullptr;
    Level = 0;
    FirstGroup = false;
    Objects.clear();
    SubReports.clear();
}

namespace {

// Relies on the cross kinds lying together in the enum, from the cross header through the cross
// footer.
bool IsCrossKind(TQmBandType kind) { return kind >= qmbtCrossHeader && kind <= qmbtCrossFooter; }
// Master and detail data bands are the only kinds given child subreports, headers, footers and
// aggregates here.
bool IsDataKind(TQmBandType kind) { return kind == qmbtMasterData || kind == qmbtDetailData; }

std::vector<TQmCustomBandView*> BandsOf(const std::vector<TQmView*>& objects) {
    std::vector<TQmCustomBandView*> bands;
    for (TQmView* view : objects)
        if (auto* band = dynamic_cast<TQmCustomBandView*>(view)) bands.push_back(band);
    return bands;
}

// The first group of the page stays where it begins, kept together with
// nothing: its first header begins no keep, in every pass of the build.
void MarkFirstGroup(const TSortList& headers) {
    // Only index 0 is marked, and every other header is cleared, so a header no longer first loses
    // the mark.
    for (int i = 0; i < headers.Count(); ++i) headers[i]->FirstGroup = i == 0;
}

// Vertical containment with both edges inclusive. A band at Top 100 with Height 50 holds an object
// at Top 120 with Height 30 (bottom 150), but not one with Height 31.
bool LiesWithin(Integer top, Integer bottom, const TQmView* band) {
    return top >= band->Top && bottom <= band->Top + band->Height;
}

}  // namespace

void TQmReportPage::Prepare() {
    TQmReport* report = ParentReport();
    LastBand = nullptr;
    ReprintingHeaders = BreakingHeader = false;
    if (report->DoublePass && report->FinalPass) {
        // The structure of the first pass stays; the data starts again.
        for (const auto& list : bandLists_)
            if (list)
                for (TQmCustomBandView* band : *list) {
                    band->LastPageNo = -1;
                    if (band->Dataset) band->Dataset->Init();
                }
        // The first-group mark is set again for this pass.
        if (bandLists_[qmbtGroupHeader]) MarkFirstGroup(*bandLists_[qmbtGroupHeader]);
        return;
    }
    // Recomputed on each non-final pass. It is set by any memo that merges stretched height, or by
    // any view told of every print that also asks to be written every pass.
    report->WriteEveryPass = false;
    for (TQmView* view : GetObjects()) {
        // Bands and subreports are skipped here; PrepareStructure prepares them as it sorts them.
        if (view->IsBand || dynamic_cast<TQmSubReportView*>(view)) continue;
        view->Prepare();
        if (auto* memo = dynamic_cast<TQmCustomMemoView*>(view);
            memo && memo->RepeatedOptions()->MergeStretchedHeight())
            report->WriteEveryPass = true;
        if (view->Flag(QmFlag::ToldOfEveryPrint)) {
            report->PassList.push_back(view);
            if (view->Flag(QmFlag::WriteEveryPass)) report->WriteEveryPass = true;
        }
    }
    // Must run first: CollectAggregates reads the band lists, each band's Objects and the checked
    // ChildBandView chains that it builds.
    PrepareStructure();
    CurrentRow = CurrentColumn = 1;
    PrepareObjects();
    CollectAggregates();
}

void TQmReportPage::PrepareStructure() {
    // A fresh list for each band kind, dropping the bands sorted by a previous build.
    for (auto& list : bandLists_) list = std::make_unique<TSortList>();
    // Frees the hidden band and the invisible group footers made last time; the new lists no
    // longer point at them.
    madeBands_.clear();
    SubReports.clear();
    const std::vector<TQmCustomBandView*> bands = BandsOf(GetObjects());
    for (TQmCustomBandView* band : bands) band->ClearLinks();
    for (TQmView* view : GetObjects())
        if (auto* subReport = dynamic_cast<TQmSubReportView*>(view)) {
            subReport->Prepare();
            // Only subreports that are not child subreports belong to the page; child subreports
            // are handed to data bands below.
            if (subReport->SubReportType != qmstChild) SubReports.push_back(subReport);
        }
    // Cross bands take their objects first, by horizontal extent. Those objects are not recorded
    // in assigned, so the vertical pass below may still hand them to a horizontal band.
    AssignCrossObjects();
    std::vector<TQmView*> assigned;
    auto isAssigned = [&assigned](TQmView* view) { return std::find(assigned.begin(), assigned.end(), view) != assigned.end(); };
    // Kinds are visited in enum order, and bands of one kind in page order. An object lying within
    // several bands therefore goes to the first one met: the band of lower kind, or the earlier
    // band of the same kind.
    for (int kind = 0; kind <= qmbtChild; ++kind) {
        if (IsCrossKind(TQmBandType(kind))) continue;
        for (TQmCustomBandView* band : bands) {
            if (band->BandType != kind) continue;
            bandLists_[static_cast<std::size_t>(kind)]->Add(band);
            band->Prepare();
            for (TQmView* view : GetObjects()) {
                if (view->IsBand || isAssigned(view) || !LiesWithin(view->Top, view->Top + view->Height, band)) continue;
                auto* subReport = dynamic_cast<TQmSubReportView*>(view);
                if (subReport) {
                    // A subreport lying in a band is taken only when it is a child subreport and
                    // the band is master or detail data. Otherwise it stays unassigned and may
                    // still go to a later band it lies in.
                    if (!IsDataKind(band->BandType) || subReport->SubReportType != qmstChild) continue;
                    band->SubReports.push_back(subReport);
                }
                band->Objects.push_back(view);
                assigned.push_back(view);
                if (auto* calc = dynamic_cast<TQmCalcMemoView*>(view)) calc->OwnBand = band;
                auto* stretchable = dynamic_cast<TQmStretcheableView*>(view);
                // Objects in a band that does not stretch are made not to stretch either.
                if (stretchable && !band->Flag(QmFlag::Stretched)) stretchable->SetStretched(false);
            }
        }
    }
    // Objects in no band print through a hidden band at the top of each page.
    auto hidden = std::unique_ptr<TQmCustomBandView>(static_cast<TQmCustomBandView*>(CreateBandByType(qmbtMasterData).release()));
    hidden->BandType = qmbtNone;
    hidden->Top = 0;
    hidden->ParentReport = ParentReport();
    // Takes each remaining object that no band's Objects holds, which leaves out those kept by
    // cross bands. Subreports never go here.
    for (TQmView* view : GetObjects())
        if (!view->IsBand && !isAssigned(view) && !dynamic_cast<TQmSubReportView*>(view) &&
            std::none_of(bands.begin(), bands.end(), [view](TQmCustomBandView* b) {
                return std::find(b->Objects.begin(), b->Objects.end(), view) != b->Objects.end();
            }))
            hidden->Objects.push_back(view);
    bandLists_[qmbtNone]->Add(hidden.get());
    madeBands_.push_back(std::move(hidden));
    // Child bands are looked up by name, case-insensitively. A name that finds no band, or a band
    // that ends its page, leaves ChildBandView null.
    for (TQmCustomBandView* band : bands)
        if (!band->ChildBand().empty() && !EndsItsPage(band))
            band->ChildBandView = dynamic_cast<TQmCustomBandView*>(FindObject(band->ChildBand()));
    // Runs before anything follows ChildBandView chains: CollectAggregates walks them to their end
    // and would never stop on a ring.
    RefuseChildBandLoops(Name(), bands);
    LinkHeadersAndFooters();
    LinkGroups();
    LinkMasterDetail();
    // Only when the page has a cross data band do the Header through Child bands get their cross
    // dataset names turned into real dataset names by the dictionary.
    if (bandLists_[qmbtCrossData]->Count() > 0)
        for (TQmCustomBandView* band : bands)
            if (band->BandType >= qmbtHeader && band->BandType <= qmbtChild)
                band->SetCrossDataSetName(ParentReport()->Dictionary()->RealDataSetName(band->CrossDataSetName()));
}

void TQmReportPage::AssignCrossObjects() {
    for (TQmCustomBandView* band : BandsOf(GetObjects())) {
        if (!IsCrossKind(band->BandType)) continue;
        bandLists_[static_cast<std::size_t>(band->BandType)]->Add(band);
        band->Prepare();
        for (TQmView* view : GetObjects())
            if (!view->IsBand && view->Left >= band->Left && view->Left + view->Width <= band->Left + band->Width) {
                view->Left -= band->Left;
                band->Objects.push_back(view);
            }
    }
}

void TQmReportPage::LinkHeadersAndFooters() {
    std::vector<TQmCustomBandView*> data;
    for (int kind : {qmbtMasterData, qmbtDetailData})
        for (TQmCustomBandView* band : *bandLists_[static_cast<std::size_t>(kind)]) data.push_back(band);
    std::stable_sort(data.begin(), data.end(), [](auto* a, auto* b) { return a->Top < b->Top; });
    // Name lookup is case-insensitive and limited to master and detail data bands, taken in Top
    // order.
    auto named = [&data](const AnsiString& name) -> TQmCustomBandView* {
        for (TQmCustomBandView* band : data)
            if (AnsiSameText(band->Name(), name)) return band;
        return nullptr;
    };
    for (TQmCustomBandView* header : *bandLists_[qmbtHeader]) {
        TQmCustomBandView* target = named(header->DataBandName());
        // With no named band, the header goes to the topmost data band without a header whose Top
        // is at or below the header's bottom. A header at Top 10 with Height 20 takes a data band
        // at Top 30 over one at Top 80.
        for (auto it = data.begin(); !target && it != data.end(); ++it)
            if (!(*it)->HeaderBand && (*it)->Top >= header->Top + header->Height) target = *it;
        if (!target) continue;
        target->HeaderBand = header;
        header->DataBand = target;
    }
    for (TQmCustomBandView* footer : *bandLists_[qmbtFooter]) {
        TQmCustomBandView* target = named(footer->DataBandName());
        // Footers search upward from the lowest data band. Each takes the first band without a
        // footer whose bottom is at or above the footer's Top.
        for (auto it = data.rbegin(); !target && it != data.rend(); ++it)
            if (!(*it)->FooterBand && (*it)->Top + (*it)->Height <= footer->Top) target = *it;
        if (!target) continue;
        target->FooterBand = footer;
        footer->DataBand = target;
    }
}

void TQmReportPage::LinkGroups() {
    const TSortList& headers = *bandLists_[qmbtGroupHeader];
    const TSortList& footers = *bandLists_[qmbtGroupFooter];
    int next = 0;
    // Footers are taken from the lowest up, while unnamed footers take headers from the top down,
    // so groups nest. With headers H1 and H2 above footers F1 and F2, H1 pairs with F2 and H2 with
    // F1.
    for (int f = footers.Count() - 1; f >= 0; --f) {
        TQmCustomBandView* footer = footers[f];
        TQmCustomBandView* header = nullptr;
        // A footer that names a band takes that object as its header directly.
        if (!footer->MasterBandName().empty()) {
            header = dynamic_cast<TQmCustomBandView*>(FindObject(footer->MasterBandName()));
        } else {
            while (next < headers.Count() && headers[next]->GroupFooter) ++next;
            if (next < headers.Count()) header = headers[next++];
        }
        if (!header) continue;
        header->GroupFooter = footer;
        footer->GroupHeader = header;
    }
    const TSortList& masters = *bandLists_[qmbtMasterData];
    // Without a master data band, no group header gets a level, an invisible footer or a data
    // band.
    if (masters.Count() == 0) return;
    MarkFirstGroup(headers);
    TQmCustomBandView* previous = nullptr;
    for (int i = 0; i < headers.Count(); ++i) {
        TQmCustomBandView* header = headers[i];
        header->Level = i;
        // A header without a footer gets an invisible, zero-height one, so on a page with a master
        // band every group header has a footer.
        if (!header->GroupFooter) {
            auto invisible = std::unique_ptr<TQmCustomBandView>(
                static_cast<TQmCustomBandView*>(CreateBandByType(qmbtGroupFooter).release()));
            invisible->Height = 0;
            invisible->Visible = false;
            invisible->ParentReport = ParentReport();
            invisible->GroupHeader = header;
            header->GroupFooter = invisible.get();
            madeBands_.push_back(std::move(invisible));
        }
        auto* data = dynamic_cast<TQmCustomBandView*>(FindObject(header->MasterBandName()));
        // A header's data band is the band its MasterBandName names, or else the first master data
        // band by Top.
        header->DataBand = data && data->IsBand ? data : masters[0];
        TQmCustomBandView* band = header->DataBand;
        if (!band->FirstGroupHeader) band->FirstGroupHeader = header;
        // Headers of the same data band are chained both ways in Top order, and FirstGroupHeader
        // and LastGroupHeader end up at the first and last of them.
        if (previous && previous->DataBand == band) {
            previous->NextGroupHeader = header;
            header->PrevGroupHeader = previous;
        }
        band->LastGroupHeader = header;
        previous = header;
    }
}

void TQmReportPage::LinkMasterDetail() {
    // Masters sit at level 1, and each detail sits one below the band it names. A detail of a
    // master is 2, and a detail naming that detail above it is 3. MaxLevel keeps the deepest
    // level.
    MaxLevel = 0;
    const TSortList& masters = *bandLists_[qmbtMasterData];
    for (TQmCustomBandView* master : masters) {
        master->Level = 1;
        master->MasterBand = nullptr;
        MaxLevel = std::max(MaxLevel, 1);
    }
    for (TQmCustomBandView* detail : *bandLists_[qmbtDetailData]) {
        auto* named = dynamic_cast<TQmCustomBandView*>(FindObject(detail->MasterBandName()));
        // A name that finds no band, or names the detail itself, falls back to the first master by
        // Top. With no master at all, the detail has no MasterBand and gets level 2.
        detail->MasterBand = named && named != detail ? named : masters.Count() > 0 ? masters[0] : nullptr;
        detail->Level = detail->MasterBand ? detail->MasterBand->Level + 1 : 2;
        MaxLevel = std::max(MaxLevel, detail->Level);
    }
}

namespace {

// The text between a leading "[" and the last "]", double-byte
// characters stepped over whole; "" when the text is no field reference.
AnsiString BracketedReference(const AnsiString& text) {
    // Texts of two characters or fewer, or not starting with '[', are no reference.
    if (text.size() <= 2 || text[0] != '[') return {};
    std::size_t last = AnsiString::npos;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // A double-byte lead byte also steps over its trail byte, so a trail byte equal to ']' is
        // not taken for the closing bracket.
        if (IsDBCSLeadByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] == ']') last = i;
    }
    // "[A.B]" gives "A.B" and "[A]x]" gives "A]x"; with no ']' found, the result is empty.
    return last == AnsiString::npos ? AnsiString() : text.substr(1, last - 1);
}

}  // namespace

void TQmReportPage::PrepareObjects() {
    TQmReport* report = ParentReport();
    SetColumnCount(columnCount_);
    TQmPrinter* printer = GetPrinter();
    const Integer pageWidth = printer->GetPaperWidth() * 100;
    // The printable width is split evenly among the columns once the gaps between them are taken
    // out. Paper width 2100 gives 210000; with side margins of 10000 each, 2 columns and gap 5000,
    // each column is (210000 − 20000 − 5000) / 2 = 92500.
    ColumnWidth = (pageWidth - Margins[0] - Margins[2] - (columnCount_ - 1) * ColumnGap) / columnCount_;
    for (TQmView* view : GetObjects()) {
        if (view->IsBand) continue;
        // Every view's data link is cleared first, so a view whose text no longer names a field
        // keeps no link from an earlier build.
        view->Dataset = nullptr;
        view->DataFieldName.clear();
        if (view->Memo->Count() == 0 || view->Flag(QmFlag::TextOnly)) continue;
        // Only the first line of the text is looked at, and only when it starts with a bracketed
        // reference.
        const AnsiString reference = BracketedReference(view->Memo->Strings(0));
        if (reference.empty()) continue;
        TQmDataset* source = nullptr;
        AnsiString field;
        // The dictionary's own field names are tried first; otherwise the reference is parsed into
        // a dataset and a field.
        if (!report->Dictionary()->FieldOf(reference, source, field)) field = ParseDataField(report, reference, source);
        if (!source || field.empty()) continue;
        view->Dataset = source;
        view->DataFieldName = field;
        view->IsBlobField = source->IsBlobField(field);
    }
}

void TQmReportPage::CollectAggregates() {
    TQmReport* report = ParentReport();
    std::vector<TQmCustomBandView*> shows;
    // Footer bands of these four kinds, each followed along its child chain, are where shown
    // totals are looked for. By now the chains are free of rings.
    for (int kind : {qmbtPageFooter, qmbtColumnFooter, qmbtFooter, qmbtGroupFooter})
        for (TQmCustomBandView* band : *bandLists_[static_cast<std::size_t>(kind)])
            for (TQmCustomBandView* chained = band; chained; chained = chained->ChildBandView)
                shows.push_back(chained);
    // The data bands take the totals their footers show; the cross data
    // band takes, column by column, the row totals its cross footer shows.
    std::vector<std::pair<TQmCustomBandView*, std::vector<TQmCustomBandView*>>> collectors;
    for (int kind : {qmbtMasterData, qmbtDetailData})
        for (TQmCustomBandView* data : *bandLists_[static_cast<std::size_t>(kind)]) collectors.emplace_back(data, shows);
    // Only the first cross data band and the first cross footer in object order are paired.
    if (TQmCustomBandView* columns = FindBand(qmbtCrossData))
        if (TQmCustomBandView* footer = FindBand(qmbtCrossFooter)) collectors.push_back({columns, {footer}});
    // CurrentBand is restored however the block is left, and so is AggregateBand below.
    const ValueRestorer<TQmView*> current(report->CurrentBand, nullptr);
    try {
        for (const auto& [data, bands] : collectors) {
            const ValueRestorer<TQmCustomBandView*> collecting(report->AggregateBand, data);
            for (TQmCustomBandView* band : bands) {
                report->CurrentBand = band;
                auto calls = std::unique_ptr<TStringList>(TStringList::Create());
                TAggregateFunctionsSplitter splitter(calls.get(), report->Dictionary()->Variables());
                for (TQmView* view : band->Objects)
                    if (dynamic_cast<TQmCustomMemoView*>(view) && !dynamic_cast<TQmCalcMemoView*>(view))
                        splitter.SplitMemo(view->Memo.get());
                // Each call text is evaluated once, with AggregateBand naming the collecting data
                // band and CurrentBand the footer that shows it.
                for (int i = 0; i < calls->Count(); ++i) report->Parser()->CalcText(calls->Strings(i));
            }
        }
    } catch (const Exception&) {
        // Aggregates not collected by now print as 0; the build goes on.
    }
}

void TQmReportPage::PrepareCalcObjects() {
    TQmReport* report = ParentReport();
    const bool finalOfTwo = report->DoublePass && report->FinalPass;
    for (TQmView* view : GetObjects()) {
        auto* calc = dynamic_cast<TQmCalcMemoView*>(view);
        if (!calc) continue;
        if (!finalOfTwo) {
            const AnsiString& group = calc->CalcOptions()->ResetGroupName;
            // The reset band is looked up by name outside the final pass of a two-pass build; that
            // pass keeps the one found before. An empty name means no reset band.
            calc->ResetBand = group.empty() ? nullptr : FindObject(group);
        }
        calc->PrepareForPass(finalOfTwo);
    }
}

void TQmReportPage::Unprepare() {
    TQmReport* report = ParentReport();
    // Between passes only the datasets are left; bands, lists and made bands stay for the final
    // pass.
    if (!report->FinalPass) {
        for (const auto& list : bandLists_)
            if (list)
                for (TQmCustomBandView* band : *list)
                    if (band->Dataset) band->Dataset->Exit();
        return;
    }
    // A band that cannot let go (its query's close fails) leaves the others
    // to do so, and is told afterwards: what it printed may lack rows.
    TFirstFailure failure;
    for (auto& list : bandLists_) {
        if (!list) continue;
        // Every band is unprepared even after one fails; TFirstFailure keeps the failure for Raise
        // below.
        for (TQmCustomBandView* band : *list) failure.Run([band] { band->Unprepare(); });
        list.reset();
    }
    // Made bands are freed only after the lists that pointed at them are gone and after their own
    // Unprepare above.
    madeBands_.clear();
    for (TQmView* view : GetObjects()) view->Unprepare();
    // Raised last, after every view has been unprepared.
    failure.Raise();
}
