// The band engine: a band's data sources for a build, and printing one
// band onto the current prepared page — its events, keep rules, the fit
// test with columns, stretching, moving whole or splitting across pages,
// its child band and the totals it keeps.
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "platform/rtl/exceptionmessage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/objectas.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "report/core/qm_calcmemoview.h"
#include "report/core/qm_datafield.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_structureviews.h"
#include "report/core/qm_firstfailure.h"
#include "report/core/qm_utils.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

bool IsDataBand(const TQmCustomBandView* band) {
    return band->BandType == qmbtMasterData || band->BandType == qmbtDetailData;
}

// Bands that stay where their design puts them.
bool KeepsOwnTop(const TQmCustomBandView* band) {
    // A band of no kind counts here too. So Fits always passes these bands, and DrawBand never
    // moves them to the page's Y.
    return band->BandType == qmbtPageFooter || band->BandType == qmbtOverlay || band->BandType == qmbtNone;
}

// This is null when the report's current page is not a report page; Print then returns without
// doing anything.
TQmReportPage* PageOf(const TQmReport* report) { return dynamic_cast<TQmReportPage*>(report->CurrentPage); }

// Null and invisible bands take no room, so the chain and reserve sums can pass bands that are
// absent or hidden.
Integer HeightOf(const TQmCustomBandView* band) { return band && band->Visible ? band->Height : 0; }

// A group header whose visible footer is to stay with the rows above it.
bool KeepsGroupFooter(const TQmCustomBandView* header) {
    return header && header->KeepFlag(QmKeepFlag::KeepFooter) && header->GroupFooter && header->GroupFooter->Visible;
}

// The footers, with their children, of the group headers from `header`
// inwards; with `withHeaders` the headers and their children as well.
Integer GroupChainHeight(const TQmCustomBandView* header, bool withHeaders) {
    // For example, with header A (footer chain 10) and inner header B (footer chain 8), the result
    // without headers is 18. With headers it also adds A's and B's own chains. Footers that are
    // not visible add nothing.
    Integer height = 0;
    for (; header; header = header->NextGroupHeader) {
        if (header->GroupFooter && header->GroupFooter->Visible) height += header->GroupFooter->ChainHeight();
        if (withHeaders) height += header->ChainHeight();
    }
    return height;
}

// What a band's aggregate variable name holds, field by field.
constexpr char kAggregateSeparator = '\x01';

}  // namespace

// ---- Data sources --------------------------------------------------------

void TQmCustomBandView::NarrowRange(TQmDataset* source, std::optional<SavedRange>& saved) {
    // The saved range is cleared first, so Unprepare puts back only what this build changed. When
    // the band leaves both ends at their defaults, the source's own range is not touched.
    saved.reset();
    if (!source || (RangeBegin == qmrbDefault && RangeEnd == qmreDefault)) return;
    // The source's own range is saved before any part of it is overwritten. Unprepare writes all
    // three values back.
    saved = SavedRange{source->RangeBegin(), source->RangeEnd(), source->RangeEndCount()};
    if (RangeBegin != qmrbDefault) source->SetRangeBegin(RangeBegin);
    // The end kind is not pushed onto a source the band made itself from a row count.
    if (RangeEnd != qmreDefault && !privateDataset_) source->SetRangeEnd(RangeEnd);
    if (RangeEndCount > 0) source->SetRangeEndCount(RangeEndCount);
}

// Every build starts from clean state: the column and page counters, the row counts, the
// aggregates with their parsed names and column totals, and the links to data sources. Nothing
// from a previous run carries over.
void TQmCustomBandView::Prepare() {
    TQmReport* report = ParentReport;
    if (!report) return;
    CurrentColumn = 1;
    LastPageNo = -1;
    RowNo = RowCount = LineCount = 0;
    AggregateSource = nullptr;
    aggregates_->Clear();
    entries_.clear();
    columnTotals_.clear();
    GroupValueStored = false;
    Dataset = CrossDataset = nullptr;
    privateDataset_ = privateCrossDataset_ = false;
    // Setting each condition to its own text runs it through PreparedCondition again. While the
    // report builds, that yields the parser's prepared form.
    SetNewPageCondition(NewPageCondition());
    SetOutlineText(OutlineText());
    TQmDictionary* dictionary = report->Dictionary();
    // For a group header this field is GroupCondition. Its data-set names are resolved to real
    // names, and no data source is created for the band.
    if (BandType == qmbtGroupHeader) {
        SetPrintCondition(dictionary->RealDataSetName(PrintCondition()));
    } else {
        SetPrintCondition(PrintCondition());
        if (!DataSetName().empty()) {
            CreateBandDataset(report, dictionary->RealDataSetName(DataSetName()), DataSetIsCount(), Dataset);
            // The source is private only when it was made from a count and creation succeeded.
            // Unprepare deletes private sources.
            privateDataset_ = DataSetIsCount() && Dataset;
        }
        if (!CrossDataSetName().empty()) {
            CreateBandDataset(report, dictionary->RealDataSetName(CrossDataSetName()), CrossDataSetIsCount(),
                              CrossDataset);
            privateCrossDataset_ = CrossDataSetIsCount() && CrossDataset;
        }
    }
    // A master data band with no source of its own falls back to the report's dataset. The band
    // initialises that dataset but does not own it.
    if (BandType == qmbtMasterData && !Dataset && report->Dataset()) {
        Dataset = report->Dataset();
        Dataset->Init();
    }
    // Ranges are narrowed only after both sources are known.
    NarrowRange(Dataset, savedRange_);
    NarrowRange(CrossDataset, savedCrossRange_);
}

void TQmCustomBandView::Unprepare() {
    // For each source: the saved range is restored, a private source is handed to a smart pointer
    // that deletes it when the call ends, the band's pointer is cleared, and only then is Exit
    // called. Because of this order, a throwing Exit still leaves the band holding no source and
    // still frees a private one.
    auto release = [](TQmDataset*& source, std::optional<SavedRange>& saved, bool& owned) {
        if (!source) return;
        if (saved) {
            source->SetRangeBegin(saved->begin);
            source->SetRangeEnd(saved->end);
            source->SetRangeEndCount(saved->count);
            saved.reset();
        }
        // The band lets go of the source even when closing it fails.
        const std::unique_ptr<TQmDataset> made(owned ? source : nullptr);
        TQmDataset* walked = std::exchange(source, nullptr);
        owned = false;
        walked->Exit();
    };
    TFirstFailure failure;
    failure.Run([&] { release(Dataset, savedRange_, privateDataset_); });
    failure.Run([&] { release(CrossDataset, savedCrossRange_, privateCrossDataset_); });
    failure.Raise();
}

// ---- Script names and aggregates --------------------------------------------

bool TQmCustomBandView::GetPropValue(TObject* object, const AnsiString& path, Variant& value,
                                     const std::vector<Variant>& arguments) {
    // The name is upper-cased, so script names match in any case. Names not handled here go to the
    // base view's lookup.
    const AnsiString name = UpperCase(path);
    if (name == "ROWNO") value = RowNo;
    else if (name == "ROWCOUNT") value = RowCount;
    else if (name == "CURRENTCOLUMN") value = CurrentColumn;
    else if (name == "COLUMNS") value = Columns;
    else if (name == "DATASET") value = ObjectToVariant(Dataset);
    else return TQmReportView::GetPropValue(object, path, value, arguments);
    return true;
}

namespace {

// These are the kind codes QmAggregateFunction passes. Any other kind, such as SUM, falls through
// to AddToAggregate's adding branch.
constexpr char kAvg = 10, kCount = 11, kMax = 12, kMin = 13;

// The fields of an aggregate variable name, each ended by character 1:
// [column,] band, kind, expression, flag. The column field is "0" in a
// name registered for a band that cross-tab columns cross, and the
// column's number in that name's per-column copies.
std::vector<AnsiString> AllAggregateFields(const AnsiString& name) {
    // Only fields that end in a separator are returned, and any text after the last separator is
    // dropped. A name with the four separators that QmAggregateFunction writes gives four fields;
    // a column prefix makes five.
    std::vector<AnsiString> fields;
    for (std::size_t start = 0, end; (end = name.find(kAggregateSeparator, start)) != AnsiString::npos; start = end + 1)
        fields.push_back(name.substr(start, end - start));
    return fields;
}

// For example, WithColumn("3", name) adds a fifth, leading field, which Entry reads as column 3.
AnsiString WithColumn(const AnsiString& column, const AnsiString& name) {
    return column + kAggregateSeparator + name;
}

// A minimum starts above every value; the others start at 0 until their
// first value comes.
Variant InitialAggregate(char kind) { return kind == kMin ? Variant(1e300) : Variant(0); }

// A missing argument gives empty text. So an omitted band name reads as the band being collected,
// and an omitted flag as not "1".
AnsiString ArgumentText(const std::vector<Variant>& arguments, std::size_t index) {
    return index < arguments.size() ? Trim(VarToStr(arguments[index])) : AnsiString();
}

// Whether a cross-tab column crosses the band: some of its objects belong
// to a cross band too.
bool CrossedByColumns(const TQmCustomBandView* band) {
    // For each cross band kind found on the page, any object this band shares with that cross band
    // makes the answer true. A cross footer itself never counts as crossed.
    if (band->BandType == qmbtCrossFooter) return false;
    const auto* page = dynamic_cast<const TQmReportPage*>(band->ParentPage());
    if (!page) return false;
    for (int kind : {qmbtCrossHeader, qmbtCrossData, qmbtCrossFooter})
        if (const TQmCustomBandView* cross = page->FindBand(TQmBandType(kind)))
            for (TQmView* view : band->Objects)
                if (std::find(cross->Objects.begin(), cross->Objects.end(), view) != cross->Objects.end())
                    return true;
    return false;
}

}  // namespace

bool EndsItsPage(const TQmCustomBandView* band) {
    return band->BandType == qmbtPageFooter || band->BandType == qmbtColumnFooter;
}

bool PrintedByItsPage(const TQmCustomBandView* band) {
    return EndsItsPage(band) || band->BandType == qmbtPageHeader || band->BandType == qmbtOverlay ||
           band->BandType == qmbtColumnHeader;
}

// The function works in two phases. While a band collects aggregates, the call registers a
// variable and answers "0". While printing, it reads the variable back through the current band's
// AggregateSource. Every miss answers the text "0".
Variant QmAggregateFunction(TQmReport* report, char kind, const std::vector<Variant>& arguments) {
    auto* band = dynamic_cast<TQmCustomBandView*>(report->CurrentBand);
    if (!band) return AnsiString("0");
    // COUNT has no expression argument, so its band name comes first. For example, SUM(expr, band,
    // flag) reads the band at 1 and the flag at 2, while COUNT(band, flag) reads them at 0 and 1.
    const std::size_t first = kind == kCount ? 0 : 1;
    const AnsiString expression = kind == kCount ? AnsiString() : ArgumentText(arguments, 0);
    const AnsiString flag = ArgumentText(arguments, first + 1);
    // The name holds four fields, each ended by the separator: the band showing the value, the
    // kind character, the expression text and the flag.
    auto name = [&](const AnsiString& bandName) {
        return bandName + kAggregateSeparator + AnsiString(1, kind) + kAggregateSeparator + expression +
               kAggregateSeparator + flag + kAggregateSeparator;
    };
    // An aggregate aimed at another band registers nothing during collection. The variable is
    // named after the band that shows it but stored on the collecting band, and the showing band
    // is linked to the collector through AggregateSource.
    if (TQmCustomBandView* collecting = report->AggregateBand) {
        AnsiString target = ArgumentText(arguments, first);
        if (target.empty()) target = collecting->Name();
        if (!AnsiSameText(target, collecting->Name())) return AnsiString("0");
        const AnsiString registered = name(band->Name());
        // In a band crossed by cross-tab columns, the name gets column "0". That makes it a total,
        // and AccumulateColumn makes and feeds its per-column copies.
        collecting->SetAggregate(CrossedByColumns(band) ? WithColumn("0", registered) : registered,
                                 InitialAggregate(kind));
        band->AggregateSource = collecting;
        return AnsiString("0");
    }
    Variant value;
    TQmCustomBandView* source = band->AggregateSource;
    // PrintCrossTab points the cross data band's AggregateSource at the crossed band, whose own
    // AggregateSource holds the variables. The copy read is keyed by the page's current cross
    // column. For example, column 3 reads "3", a separator, then the crossed band's name for this
    // aggregate.
    if (band->BandType == qmbtCrossData) {
        // A cross column reads its own copy, kept by the data band whose
        // totals the band being printed shows.
        const TQmReportPage* page = PageOf(report);
        if (source && source->AggregateSource && page &&
            source->AggregateSource->GetAggregate(WithColumn(IntToStr(page->CrossColumn), name(source->Name())), value))
            return value;
        return AnsiString("0");
    }
    // Outside the columns a crossed band shows the total of all columns.
    if (source && (source->GetAggregate(name(band->Name()), value) ||
                   source->GetAggregate(WithColumn("0", name(band->Name())), value)))
        return value;
    return AnsiString("0");
}

TQmCustomBandView::AggregateEntry& TQmCustomBandView::Entry(int index) const {
    // Names are parsed lazily, in variable order, up to the index asked for. So entries_[i]
    // matches variable i as long as variables are only appended. Malformed names still get an
    // entry, with wellFormed false, which keeps the positions aligned.
    while (static_cast<int>(entries_.size()) <= index) {
        std::vector<AnsiString> fields = AllAggregateFields(aggregates_->GetName(static_cast<int>(entries_.size())));
        AggregateEntry& entry = entries_.emplace_back();
        if (fields.size() == 5) {
            // In a five-field name the first field is the column. A non-numeric column reads as
            // -1.
            entry.column = StrToIntDef(fields[0], -1);
            fields.erase(fields.begin());
        }
        if (fields.size() != 4) continue;
        entry.wellFormed = true;
        entry.band = fields[0];
        entry.kind = fields[1].size() == 1 ? fields[1][0] : 0;
        entry.expression = fields[2];
        entry.countsInvisible = fields[3] == "1";
        // Entries of column 0 are listed once, when first parsed, so AccumulateColumn walks only
        // the totals.
        if (entry.column == 0) columnTotals_.push_back(static_cast<int>(entries_.size()) - 1);
    }
    return entries_[static_cast<std::size_t>(index)];
}

// An average is stored as a running sum and divided by the count of values taken. For example, a
// sum of 30 over 4 values reads 7.5, and no values yet reads 0.0.
bool TQmCustomBandView::GetAggregate(const AnsiString& name, Variant& value) const {
    const int index = aggregates_->IndexOf(name);
    if (index < 0) return false;
    value = aggregates_->GetValue(index);
    const AggregateEntry& entry = Entry(index);
    if (entry.kind == kAvg)
        value = entry.accumulated > 0 ? VarAsType(value, varDouble).AsDouble() / entry.accumulated : 0.0;
    return true;
}

void TQmCustomBandView::SetAggregate(const AnsiString& name, const Variant& value) {
    aggregates_->SetVariable(name, value);
}

// Entries whose band field matches bandName, in any case, go back to their initial values and
// their counts to 0. Column copies carry the same band field, so they are reset as well.
void TQmCustomBandView::ResetAggregates(const AnsiString& bandName) {
    for (int i = 0; i < aggregates_->Count(); ++i) {
        AggregateEntry& entry = Entry(i);
        if (!entry.wellFormed || !AnsiSameText(entry.band, bandName)) continue;
        aggregates_->SetValue(i, InitialAggregate(entry.kind));
        entry.accumulated = 0;
    }
}

// The value is cached by expression text. Accumulate and AccumulateColumn clear the cache first,
// so each record evaluates an expression at most once for all the aggregates that share it.
double TQmCustomBandView::AggregateInput(const AnsiString& expression) {
    if (expression != lastExpression_) {
        lastExpression_ = expression;
        lastExpressionValue_ = ParentReport->Parser()->CalcText(expression);
    }
    const Variant& value = lastExpressionValue_;
    // Null, empty and empty-string values count as 0 but are still counted. For example, the
    // values 10 and null average to 5.
    if (VarIsNull(value) || VarIsEmpty(value) || (VarIsStr(value) && value.AsString().empty())) return 0.0;
    return VarAsType(value, varDouble).AsDouble();
}

void TQmCustomBandView::AddToAggregate(int index, double value) {
    AggregateEntry& entry = Entry(index);
    const double current = VarAsType(aggregates_->GetValue(index), varDouble).AsDouble();
    // COUNT adds 1 and ignores the value. MAX takes its first value whole, because the initial 0
    // would otherwise beat negatives: -5 then -2 gives -5 and then -2. MIN compares against its
    // initial 1e300. Every other kind adds.
    if (entry.kind == kCount) aggregates_->SetValue(index, current + 1);
    else if (entry.kind == kMax) aggregates_->SetValue(index, entry.accumulated == 0 ? value : std::max(current, value));
    else if (entry.kind == kMin) aggregates_->SetValue(index, std::min(current, value));
    else aggregates_->SetValue(index, current + value);
    ++entry.accumulated;
}

void TQmCustomBandView::Accumulate() {
    lastExpression_.clear();
    // Every name read first: the entries then stay where they are while
    // expressions are evaluated.
    if (aggregates_->Count() > 0) Entry(aggregates_->Count() - 1);
    for (int i = 0; i < aggregates_->Count(); ++i) {
        const AggregateEntry& entry = Entry(i);
        // Column entries (totals and their copies) are skipped here because AccumulateColumn feeds
        // them. An invisible band, which Print still accumulates, adds only to aggregates flagged
        // to count invisible rows.
        if (!entry.wellFormed || entry.column >= 0 || (!Visible && !entry.countsInvisible)) continue;
        AddToAggregate(i, entry.kind == kCount ? 0.0 : AggregateInput(entry.expression));
    }
    // Calculated memos on the current page take the record as well.
    if (auto* page = PageOf(ParentReport))
        for (TQmView* view : page->GetObjects())
            if (auto* calc = ObjectAs<TQmCalcMemoView>(view)) calc->Accumulate();
}

// Column numbers start at 1. Copies are found at column - 1.
void TQmCustomBandView::AccumulateColumn(Integer column) {
    if (column < 1) return;
    lastExpression_.clear();
    // Every name read first; the copies made on the way come after them
    // and are never of column 0.
    if (aggregates_->Count() > 0) Entry(aggregates_->Count() - 1);
    const auto at = static_cast<std::size_t>(column - 1);
    const std::size_t totals = columnTotals_.size();
    // The count of totals is taken before the loop. Copies made on the way are appended as new
    // variables of other columns, so they never join the list being walked.
    for (std::size_t t = 0; t < totals; ++t) {
        const int i = columnTotals_[t];
        const char kind = Entry(i).kind;
        const double value = kind == kCount ? 0.0 : AggregateInput(Entry(i).expression);
        // This reference is used only before SetAggregate adds a variable. After that, Entry is
        // called again, because parsing the new name can reallocate entries_.
        std::vector<int>& copies = Entry(i).copies;
        if (copies.size() <= at) copies.resize(at + 1, -1);
        if (copies[at] < 0) {
            // substr(2) drops the total's leading "0" and its separator. For example, the first
            // value of column 2 creates a copy named "2", a separator, and the rest of the total's
            // name, starting from the initial value for its kind.
            const AnsiString copy = WithColumn(IntToStr(column), aggregates_->GetName(i).substr(2));
            SetAggregate(copy, InitialAggregate(kind));
            // Made now, so the entries of the list grow after it.
            Entry(i).copies[at] = aggregates_->IndexOf(copy);
        }
        AddToAggregate(Entry(i).copies[at], value);
        // The total takes the same value, so the column-0 entry holds the sum over all columns.
        AddToAggregate(i, value);
    }
}

// ---- Printing ----------------------------------------------------------------

Integer TQmCustomBandView::ChainHeight() const {
    Integer height = 0;
    // Invisible bands add nothing, but the walk continues through them to their children.
    for (const TQmCustomBandView* band = this; band; band = band->ChildBandView) height += HeightOf(band);
    return height;
}

void TQmCustomBandView::Print() {
    TQmReport* report = ParentReport;
    TQmReportPage* page = PageOf(report);
    if (!report || !page) return;
    report->CurrentObject = this;
    report->CurrentBand = this;
    StretchedNow = false;
    if (report->OnBeginBand) report->OnBeginBand(dynamic_cast<TQmBand*>(this));
    // When the previous band ended beyond its first column, X goes back to that band's column
    // start, so this band begins at the left of that layout. This does not happen while headers
    // are being reprinted.
    if (!page->ReprintingHeaders && page->LastBand && page->LastBand != this && page->LastBand->CurrentColumn > 1)
        page->CurX = page->LastBand->ColumnStartX;
    // The before-print and after-print events are skipped on reprints, so they fire once for each
    // real printing of the band.
    if (!Reprinting && OnBeforePrint()) OnBeforePrint()(this);
    if (report->Terminated()) return;
    // A summary aligned to the bottom goes to a new page if it does not fit, then sits flush with
    // the bottom limit. For example, BottomLimit 270000 and Height 20000 give CurY 250000.
    if (BandType == qmbtReportSummary && Flag(QmBandFlag::AlignToBottom) && Visible) {
        if (page->CurY + Height > page->BottomLimit) page->NewPage();
        page->CurY = page->BottomLimit - Height;
    }
    // Each group header except the first opens a keep, and its group footer closes it (below).
    // KeptTogether stops a header from opening a second keep before its footer has printed.
    if (BandType == qmbtGroupHeader && KeepFlag(QmKeepFlag::KeepTogether) && !Flag(QmBandFlag::NewPageAfter)) {
        if (FirstGroup) {
            FirstGroup = false;
        } else if (!KeptTogether && !Reprinting) {
            // A header printed again on a new page begins no keep.
            KeptTogether = true;
            page->BeginKeep();
        }
    }
    if (Visible) {
        // The child prints with ReprintingHeaders set. That way DrawBand neither records the child
        // as the page's last band nor applies the last band's column layout to it.
        DrawBand();
        if (ChildBandView) {
            const ValueRestorer<bool> reprinting(page->ReprintingHeaders, true);
            ChildBandView->Print();
        }
    } else {
        if (Flag(QmBandFlag::PrintChildIfInvisible) && ChildBandView) {
            const ValueRestorer<bool> reprinting(page->ReprintingHeaders, true);
            ChildBandView->Print();
        }
        // Visible data bands accumulate in DrawBand. Here an invisible one still takes its record.
        if (IsDataBand(this)) Accumulate();
    }
    // The footer goes with its group: the keep ends once it is on the page.
    if (BandType == qmbtGroupFooter && GroupHeader && GroupHeader->KeptTogether) {
        GroupHeader->KeptTogether = false;
        page->EndKeep();
    }
    // Data bands, group headers and bands the page prints itself are excluded here. A page-printed
    // band starting a page would begin or end pages without end.
    if (Visible && Flag(QmBandFlag::NewPageAfter) && !IsDataBand(this) && BandType != qmbtGroupHeader &&
        !PrintedByItsPage(this))
        page->NewPage();
    if (BandType == qmbtGroupHeader) {
        // The header and every inner header store the current value of their condition, which the
        // group break test compares with later. Calculated memos that reset on this header start
        // over.
        for (TQmCustomBandView* header = this; header; header = header->NextGroupHeader) {
            header->GroupValue = report->Parser()->CalcPostfix(header->PrintCondition());
            header->GroupValueStored = true;
        }
        for (TQmView* view : page->GetObjects())
            if (auto* calc = dynamic_cast<TQmCalcMemoView*>(view); calc && calc->ResetBand == this) calc->Reset();
    } else if (AggregateSource) {
        AggregateSource->ResetAggregates(Name());
    }
    if (!Reprinting && OnAfterPrint()) OnAfterPrint()(this);
    if (report->OnEndBand) report->OnEndBand(dynamic_cast<TQmBand*>(this));
}

void TQmCustomBandView::ReprintColumnHeaders() {
    TQmReportPage* page = PageOf(ParentReport);
    // The candidates are the page header, the column header, the data band's header, and every
    // group header from the first inwards.
    std::vector<TQmCustomBandView*> headers = {page->FindBand(qmbtPageHeader), page->FindBand(qmbtColumnHeader),
                                               HeaderBand};
    for (TQmCustomBandView* group = FirstGroupHeader; group; group = group->NextGroupHeader) headers.push_back(group);
    const Integer y = page->CurY;
    for (TQmCustomBandView* header : headers) {
        // Only headers marked to reprint on a new column qualify, and only while their own column
        // counter is below Columns. A header that is neither a page nor a column header must also
        // have printed on this page, unless it reprints on a new page.
        if (!header || !header->Flag(QmBandFlag::ReprintOnNewColumn) || header->CurrentColumn >= Columns) continue;
        const bool pageHeader = header->BandType == qmbtPageHeader || header->BandType == qmbtColumnHeader;
        if (header->LastPageNo != ParentReport->PageNo && !pageHeader &&
            !header->Flag(QmBandFlag::ReprintOnNewPage))
            continue;
        // The header prints at the Y where its first column began, and at the current X, which is
        // the new column. X and Y are then put back so this band goes on in place.
        page->CurY = header->ColumnBeginY;
        const Integer x = page->CurX;
        {
            const ValueRestorer<bool> reprinting(page->ReprintingHeaders, true);
            const ValueRestorer<bool> mark(header->Reprinting, true);
            header->Print();
        }
        page->CurX = x;
        ++header->CurrentColumn;
    }
    page->CurY = y;
}

bool TQmCustomBandView::Fits(Integer top, Integer height, bool columnAware) {
    TQmReportPage* page = PageOf(ParentReport);
    // Bands that keep their own top, and column footers, always fit.
    if (KeepsOwnTop(this) || BandType == qmbtColumnFooter) return true;
    const TQmCustomBandView* columnFooter = page->FindBand(qmbtColumnFooter);
    Integer limit = page->BottomLimit;
    const TQmCustomBandView* pageFooter = page->FindBand(qmbtPageFooter);
    // During the summary, a page footer that does not print on the last page gives its height back
    // to the limit.
    if (page->InSummary && pageFooter && !pageFooter->Flag(QmBandFlag::PrintOnLastPage)) limit += HeightOf(pageFooter);
    // With PrintColumnFirst the row cap spans all columns. For example, LinesPerPage 10 with
    // Columns 3 allows 30 rows.
    const Integer lines = LinesPerPage * (Flag(QmBandFlag::PrintColumnFirst) ? Columns : 1);
    // The band is full when the row cap is reached, or when its bottom plus the column footer's
    // height passes the limit. A summary reserves nothing for the column footer.
    const bool full = (LinesPerPage > 0 && RowNo >= lines) ||
                      top + height + (BandType == qmbtReportSummary ? 0 : HeightOf(columnFooter)) > limit;
    if (!full) return true;
    // Bands that fill one column before the next move to the next column instead of failing. For
    // example, ColumnStartX 0, width 60000, gap 5000 and column 1 give X 65000 in column 2. RowNo
    // restarts so the row cap applies per column.
    if (columnAware && Columns > 1 && !Flag(QmBandFlag::PrintColumnFirst)) {
        if (CurrentColumn < Columns) {
            page->CurX = ColumnStartX + CurrentColumn * (ColumnWidth + ColumnGap);
            ++CurrentColumn;
            ReprintColumnHeaders();
            page->CurY = ColumnStartY;
            RowNo = 0;
            return true;
        }
        // From the last column, X goes back to the first column and false is returned, so the
        // caller breaks the page.
        page->CurX = ColumnStartX;
        CurrentColumn = 1;
    }
    return false;
}

void TQmCustomBandView::BreakBand() {
    TQmReportPage* page = PageOf(ParentReport);
    // A header that breaks is printed on the new page by itself, not again
    // by the new page.
    const bool header = BandType == qmbtPageHeader || BandType == qmbtColumnHeader;
    // A page header or column header that breaks marks itself as reprinting and breaking while
    // NewColumn runs.
    const ValueRestorer<bool> printingHeader(page->ReprintingHeaders, page->ReprintingHeaders || header);
    const ValueRestorer<bool> breakingHeader(page->BreakingHeader, page->BreakingHeader || header);
    page->NewColumn(this);
    // The headers printed on the way made themselves current.
    ParentReport->CurrentBand = this;
    // The row count and column origin restart at the new position.
    RowNo = 0;
    ColumnStartX = page->CurX;
    ColumnStartY = page->CurY;
}

Integer TQmCustomBandView::StretchedHeight() {
    // The first pass sets each visible stretched memo to its calculated height, or to the larger
    // of that and its design height when StretchedMax is set. The growth is recorded by
    // upper-cased name. The band becomes as tall as its lowest object, measured from the band's
    // Top. Object heights are changed in place, and DrawBand restores them from designSizes_.
    Integer height = Height;
    std::map<AnsiString, Integer> growth;
    for (TQmView* view : Objects) {
        auto* stretchable = dynamic_cast<TQmStretcheableView*>(view);
        auto* memo = dynamic_cast<TQmCustomMemoView*>(view);
        if (!stretchable || !memo || !stretchable->Stretched() || !view->Visible) continue;
        const Integer computed = memo->CalcHeight();
        growth[UpperCase(view->Name())] = computed - view->Height;
        view->Height = stretchable->StretchedMax() ? std::max(computed, view->Height) : computed;
        height = std::max(height, view->Top - Top + view->Height);
    }
    for (TQmView* view : Objects) {
        auto* linked = dynamic_cast<TQmReportView*>(view);
        if (!linked) continue;
        // Objects linked to a grown memo shift down or stretch by its growth, never by a shrink.
        // For example, a memo designed at 10000 that needs 25000 moves a linked object at 30000
        // down to 45000.
        if (const auto shift = growth.find(UpperCase(linked->ShiftWith())); shift != growth.end()) {
            view->Top += std::max(0, shift->second);
            height = std::max(height, view->Top - Top + view->Height);
        }
        if (const auto stretch = growth.find(UpperCase(linked->StretchWith())); stretch != growth.end())
            view->Height += std::max(0, stretch->second);
    }
    return height;
}

void TQmCustomBandView::RestoreDesignSizes() {
    // The sizes are those DrawBand recorded before stretching.
    for (auto& [view, size] : designSizes_) {
        view->Top = size.first;
        view->Height = size.second;
    }
}

// Any object under a cross band makes the row a cross-tab's: a footer row of
// a caption and the grand total, or a group's caption alone, prints too. The
// columns come from the cross data band, without which there is no table.
bool TQmCustomBandView::PrintsCrossTab() const {
    const TQmReportPage* page = PageOf(ParentReport);
    // Only single-column bands print a cross-tab, and only when the page has a cross data band.
    if (Columns != 1 || !page->FindBand(qmbtCrossData)) return false;
    for (int kind : {qmbtCrossHeader, qmbtCrossData, qmbtCrossFooter})
        if (!CrossObjects(page->FindBand(TQmBandType(kind))).empty()) return true;
    return false;
}

// Each column is measured as it will print: its record of the cross data
// current, its number and totals those of the column.
Integer TQmCustomBandView::StretchedHeightOverColumns() {
    Integer height = StretchedHeight();
    // Page footers are not measured over columns.
    if (BandType == qmbtPageFooter || !PrintsCrossTab()) return height;
    TQmReport* report = ParentReport;
    TQmReportPage* page = PageOf(report);
    TQmCustomBandView* data = page->FindBand(qmbtCrossData);
    TQmDataset* source = CrossDataset ? CrossDataset : data->Dataset;
    if (!source) return height;
    // While measuring, the cross data band reads totals through this band, is the current band,
    // and numbers columns from 1, so each column's expressions give what they will give when
    // printed. Design sizes are restored before each column so growth from one column does not
    // carry into the next.
    const ValueRestorer<TQmCustomBandView*> totals(data->AggregateSource, this);
    const ValueRestorer<TQmView*> current(report->CurrentBand, data);
    const ValueRestorer<Integer> column(page->CrossColumn, 1);
    for (source->First(); !source->Eof() && !report->Terminated(); source->Next(), ++page->CrossColumn) {
        RestoreDesignSizes();
        height = std::max(height, StretchedHeight());
    }
    return height;
}

void TQmCustomBandView::DrawObjects(const std::vector<TQmView*>& views, bool splitting) {
    TQmReport* report = ParentReport;
    TQmReportPage* page = PageOf(report);
    // Objects are written to the end page with the report's page number, or to the last end page
    // when that page does not exist. With no end page nothing is drawn.
    TQmEndPage* target = report->EndPages()->GetPage(report->PageNo);
    if (!target) target = report->EndPages()->GetPage(report->EndPages()->GetCount() - 1);
    if (!target) return;
    // The first of two passes only evaluates objects, unless their records
    // are read again: a split band's fragments, objects that ask for every
    // pass, and kept objects, whose bottoms place what follows them.
    const bool written = report->FinalPass || splitting || report->WriteEveryPass;
    TMemoryStream evaluated;
    TStream* out = written || page->Keeping() ? target->Stream() : &evaluated;
    const Integer x = page->CurX;
    TQmView* current = nullptr;
    const ValueRestorer<bool> writing(report->WritingObjects, true);
    try {
        for (TQmView* view : views) {
            auto* reportView = ObjectAs<TQmReportView>(view);
            // Sub-report views are skipped here; PrintSubReports builds them.
            if (!reportView || ObjectAs<TQmSubReportView>(view)) continue;
            current = view;
            report->CurrentObject = view;
            // Each object is moved to its place on the prepared page: X is offset by the page's X,
            // and Top keeps its distance from the band's design top. For example, a band designed
            // at 50000 printing at 120000 moves an object at 52000 to 122000. The Restore struct
            // puts both coordinates back even when Print throws.
            const Integer left = view->Left, top = view->Top;
            view->Left = x + left;
            view->Top = Top + (top - designTop_);
            view->InPreparedPage = true;
            struct Restore {
                TQmView* view;
                Integer left, top;
                ~Restore() {
                    view->InPreparedPage = false;
                    view->Left = left;
                    view->Top = top;
                }
            } restore{view, left, top};
            reportView->Print(out);
            // LowestBottom records the lowest visible object bottom while the object still has its
            // prepared position. SplitBand and split place the page's Y by it.
            if (view->Visible) LowestBottom = std::max(LowestBottom, view->Top + view->Height);
            if (written) report->DoAfterPrint(reportView);
        }
    } catch (const std::exception& e) {
        // The first failing object stops the loop, marks the report and terminates the master
        // report. The error text lists the object's memo lines, the report name, the object name
        // and the exception message.
        report->ErrorFlag = true;
        report->MasterReport->SetTerminated(true);
        AnsiString text = LoadReportString(qmsCalcError);
        if (current)
            for (int i = 0; i < current->Memo->Count(); ++i) text += "\r" + current->Memo->Strings(i);
        text += "\r\r" + LoadReportString(qmsReportLabel) + " " + report->Name() + "\r";
        if (current) text += LoadReportString(qmsObjectLabel) + " " + current->Name() + "\r";
        report->ErrorText = text + "\r" + ExceptionMessage(e);
    }
}

void TQmCustomBandView::DrawBand() {
    TQmReport* report = ParentReport;
    TQmReportPage* page = PageOf(report);
    const bool reprintingHeaders = page->ReprintingHeaders;
    TQmCustomBandView* last = page->LastBand;
    // A band that follows an across-the-page multi-column band starts below the tallest of that
    // band's columns.
    if (!reprintingHeaders && last && last != this && last->Columns > 1 && !last->Flag(QmBandFlag::PrintColumnFirst))
        page->CurY = std::max(page->CurY, last->HighestBottom);
    // A band different from the last starts its column layout fresh at the current point.
    if (last != this) {
        CurrentColumn = 1;
        ColumnStartX = page->CurX;
        ColumnStartY = page->CurY;
        HighestBottom = page->CurY;
    } else if (Columns > 1 && Flag(QmBandFlag::PrintColumnFirst)) {
        if (CurrentColumn >= Columns) {
            page->CurX = ColumnStartX;
            CurrentColumn = 1;
            ColumnStartY = page->CurY;
        } else {
            page->CurX = ColumnStartX + CurrentColumn * (ColumnWidth + ColumnGap);
            ++CurrentColumn;
            ReprintColumnHeaders();
            page->CurY = ColumnStartY;
        }
    }
    // ColumnBeginY is the Y of column 1, where ReprintColumnHeaders prints the headers again.
    if (last != this || CurrentColumn == 1) ColumnBeginY = page->CurY;
    designTop_ = Top;
    const Integer savedTop = Top;
    // A page footer sits at the bottom limit, and bands that keep their own top stay at their
    // design top. All others go to the page's current Y.
    if (BandType == qmbtPageFooter) Top = page->BottomLimit;
    else if (!KeepsOwnTop(this)) Top = page->CurY;
    designSizes_.clear();
    for (TQmView* view : Objects) designSizes_.push_back({view, {view->Top, view->Height}});
    Integer h = Height;
    // Measuring happens at the design top because StretchedHeight measures object tops against the
    // band's Top. StretchedNow records whether the band grew.
    if (Flag(QmFlag::Stretched)) {
        // Heights are measured at the design top; objects keep design tops.
        const Integer top = Top;
        Top = designTop_;
        h = std::max(Height, StretchedHeightOverColumns());
        Top = top;
        StretchedNow = h > Height;
    }
    LowestBottom = 0;
    bool broke = false;
    // need is the largest room one of the keep rules asks for. It is tested without moving to a
    // next column, and a failure breaks the page before the normal fit test.
    if (!KeepsOwnTop(this)) {
        Integer need = 0;
        if (KeepFlag(QmKeepFlag::KeepChild) && ChildBandView) need = h + ChildBandView->ChainHeight();
        // For example, row height 8000 with a 2000 child chain and a 5000 footer chain asks for
        // 15000.
        if (IsDataBand(this) && KeepFlag(QmKeepFlag::KeepFooter) && FooterBand && FooterBand->Visible)
            need = std::max(need, h + (ChildBandView ? ChildBandView->ChainHeight() : 0) + FooterBand->ChainHeight());
        // The last row of a group goes along with the group's footers; a
        // group header goes along with its first row and the footers.
        if (IsDataBand(this) && KeepsGroupFooter(FirstGroupHeader))
            need = std::max(need, h + (ChildBandView ? ChildBandView->ChainHeight() : 0) +
                                      GroupChainHeight(FirstGroupHeader, false));
        // A group header asks for its own growth, the chains of every header and footer from it
        // inwards, and the data band's chain.
        if (BandType == qmbtGroupHeader && KeepsGroupFooter(this) && DataBand)
            need = std::max(need, h - Height + GroupChainHeight(this, true) + DataBand->ChainHeight());
        if (need > 0 && !Fits(Top, need, false)) {
            BreakBand();
            Top = page->CurY;
            broke = true;
        }
    }
    auto drawWhole = [&](Integer height) {
        // A null or empty outline text is listed as "[None]". Group headers are listed at Level +
        // 1, and every other band at 0.
        if (!OutlineText().empty()) {
            const Variant text = report->Parser()->CalcPostfix(OutlineText());
            page->AddOutline(VarIsNull(text) || VarToStr(text).empty() ? AnsiString("[None]") : VarToStr(text), Top,
                             BandType == qmbtGroupHeader ? Level + 1 : 0);
        }
        DrawObjects(OwnObjects());
        if (PrintsCrossTab()) PrintCrossTab();
        // Sub-reports may raise the height the page then advances by.
        if (!SubReports.empty()) PrintSubReports(height);
        if (!KeepsOwnTop(this)) page->CurY += height;
    };
    // A band split across pages prints its sub-reports below its last
    // fragment, as far below it as the first of them lies below the band's
    // objects.
    auto split = [&] {
        // For example, when the nearest sub-report lies 10000 below the design top, Top is set
        // 10000 above the page's Y. This puts that sub-report right at the end of the fragment.
        SplitBand();
        if (SubReports.empty()) return;
        Integer offset = std::numeric_limits<Integer>::max();
        for (const TQmView* sub : SubReports) offset = std::min(offset, sub->Top - designTop_);
        offset = std::max<Integer>(offset, 0);
        Top = page->CurY - offset;
        page->CurY = Top;
        Integer step = offset;
        PrintSubReports(step);
        page->CurY += step;
    };
    // Fits may move the band to a new column, so Top is taken again from the page's Y.
    if (Fits(Top, h, true)) {
        if (!KeepsOwnTop(this)) Top = page->CurY;
        drawWhole(h);
    } else {
        // A band moves whole to a new page unless it may break across pages. A stretched band that
        // grew does so only when it has not yet printed on this page, or when it printed the row
        // just before. Bands in the summary, or already broken for a keep, always break; if the
        // band is taller than the fresh page it is then split.
        const bool whole = !Flag(QmBandFlag::PageBreaked) &&
                           (!StretchedNow || LastPageNo != report->PageNo || last == this);
        if (whole || page->InSummary || broke) {
            BreakBand();
            Top = page->CurY;
            if (Fits(Top, h, false)) drawWhole(h);
            else split();
        } else {
            split();
        }
    }
    // Across-the-page columns track their lowest bottom, so the next band can start below all of
    // them.
    if (Columns > 1 && !Flag(QmBandFlag::PrintColumnFirst)) HighestBottom = std::max(HighestBottom, page->CurY);
    // LastBand is set only outside reprints, so a reprinted header never becomes the band a column
    // layout continues from.
    if (!reprintingHeaders) page->LastBand = this;
    Top = savedTop;
    RestoreDesignSizes();
    LastPageNo = report->PageNo;
    if (IsDataBand(this)) {
        // Blank rows appended to fill the page are not accumulated.
        if (!report->AppendBlanking) Accumulate();
        ++RowNo;
    }
}

std::vector<TQmView*> TQmCustomBandView::CrossObjects(const TQmCustomBandView* cross) const {
    // The objects keep this band's order. A null cross band gives none.
    std::vector<TQmView*> views;
    if (cross)
        for (TQmView* view : Objects)
            if (std::find(cross->Objects.begin(), cross->Objects.end(), view) != cross->Objects.end())
                views.push_back(view);
    return views;
}

std::vector<TQmView*> TQmCustomBandView::OwnObjects() const {
    const TQmReportPage* page = PageOf(ParentReport);
    std::vector<TQmView*> views = Objects;
    for (int kind : {qmbtCrossHeader, qmbtCrossData, qmbtCrossFooter})
        for (TQmView* crossing : CrossObjects(page->FindBand(TQmBandType(kind))))
            views.erase(std::remove(views.begin(), views.end(), crossing), views.end());
    return views;
}

void TQmCustomBandView::PrintCrossTab() {
    TQmReport* report = ParentReport;
    TQmReportPage* page = PageOf(report);
    TQmCustomBandView* header = page->FindBand(qmbtCrossHeader);
    TQmCustomBandView* data = page->FindBand(qmbtCrossData);
    TQmCustomBandView* footer = page->FindBand(qmbtCrossFooter);
    TQmDataset* source = CrossDataset ? CrossDataset : data->Dataset;
    // Columns that pass the width raise PageNo. It is set back at the end so the band goes on on
    // its own page, and X is put back as well.
    const Integer startPage = report->PageNo;
    const Integer limit = page->PrintableWidth();
    const ValueRestorer<Integer> x0(page->CurX, page->CurX);
    auto drawAt = [&](TQmCustomBandView* cross, Integer at) {
        page->CurX = at;
        DrawObjects(CrossObjects(cross));
    };
    // Columns past the page's width go on the next prepared page, at the
    // same height, after the cross header when it reprints there.
    Integer x = 0;
    auto fit = [&](Integer width) {
        // The first item is never moved. For example, with limit 190000, x 180000 and width 20000,
        // the column goes to x 0 on the next page, or x equal to the header's width when the
        // header reprints there. The page is opened only if no earlier row opened it.
        if (x == 0 || x + width <= limit) return;
        ++report->PageNo;
        if (!report->EndPages()->GetPage(report->PageNo)) page->OpenPageBeside();
        x = 0;
        if (header && header->Flag(QmBandFlag::ReprintOnNewPage)) {
            drawAt(header, 0);
            x = header->Width;
        }
    };
    // The columns read their totals through the band they cross.
    const ValueRestorer<TQmCustomBandView*> totals(data->AggregateSource, this);
    page->CrossColumn = 1;
    if (header) {
        // The header starts at its design left when PrintAtDesignPos is set, otherwise at 0.
        x = header->Flag(QmBandFlag::PrintAtDesignPos) ? header->Left : 0;
        drawAt(header, x);
        x += header->Width;
    }
    if (source) {
        for (source->First(); !source->Eof() && !report->Terminated() && !report->ErrorFlag; source->Next()) {
            Integer width = data->Width;
            // DoPrintColumn may change the column's width before it is fitted.
            report->DoPrintColumn(page->CrossColumn, width);
            report->CurrentBand = data;
            if (data->OnBeforePrint()) data->OnBeforePrint()(data);
            fit(width);
            // Each column's objects are restored and stretched again, so every column takes its
            // own heights.
            if (Flag(QmFlag::Stretched)) {
                // The column's objects take their own stretched heights.
                RestoreDesignSizes();
                StretchedHeight();
            }
            drawAt(data, x);
            // The cross data band takes the record into its own aggregates. A data band's row also
            // feeds the column copies, numbered by CrossColumn.
            data->Accumulate();
            report->CurrentBand = this;
            if (IsDataBand(this) && !report->AppendBlanking) AccumulateColumn(page->CrossColumn);
            x += width;
            ++page->CrossColumn;
        }
    }
    if (data->Flag(QmBandFlag::AutoAppendBlank)) {
        // Empty columns fill the rest of the page's width, leaving room for
        // the footer.
        const ValueRestorer<bool> blanks(report->AppendBlanking, true);
        const Integer reserve = footer ? footer->Width : 0;
        // For example, with limit 190000, width 20000, reserve 30000 and x 100000, blank columns
        // go at 100000, 120000 and 140000, and the next, at 160000, would end at 210000, so the
        // loop stops. A zero width stops the loop at once.
        while (x + data->Width + reserve <= limit && data->Width > 0 && !report->Terminated()) {
            report->CurrentBand = data;
            drawAt(data, x);
            report->CurrentBand = this;
            x += data->Width;
            ++page->CrossColumn;
        }
    }
    if (footer) {
        fit(footer->Width);
        // In a data band's row the cross footer shows the row's totals over
        // its columns, which the cross data band took; elsewhere (a footer's
        // row) it shows the band's own totals of every column.
        if (IsDataBand(this)) report->CurrentBand = footer;
        drawAt(footer, x);
        report->CurrentBand = this;
        // After the footer prints, the totals it shows are reset so the next row starts fresh.
        if (footer->AggregateSource) footer->AggregateSource->ResetAggregates(footer->Name());
    }
    report->PageNo = startPage;
}

void TQmCustomBandView::PrintSubReports(Integer& step) {
    TQmReport* report = ParentReport;
    TQmReportPage* page = PageOf(report);
    // Every sub-report starts at the band's page number, on a sub page given this page's paper
    // settings. It is placed at the band's X plus its left, and at its own distance below the
    // band's Top. The current page and band are swapped while it builds and put back afterwards.
    const Integer counter = report->PageNo;
    for (TQmView* view : SubReports) {
        auto* sub = dynamic_cast<TQmSubReportView*>(view);
        auto* subPage = sub ? dynamic_cast<TQmReportPage*>(sub->GetSubPage()) : nullptr;
        if (!subPage) continue;
        report->PageNo = counter;
        subPage->Margins = page->Margins;
        subPage->PageInfo = page->PageInfo;
        subPage->PaperSize = page->PaperSize;
        subPage->PaperWidth = page->PaperWidth;
        subPage->PaperHeight = page->PaperHeight;
        subPage->Orientation = page->Orientation;
        subPage->Bin = page->Bin;
        subPage->CurX = page->CurX + sub->Left;
        subPage->CurY = Top + (sub->Top - designTop_);
        subPage->TemplatePageNo = page->TemplatePageNo;
        report->CurrentPage = subPage;
        subPage->BuildPage();
        report->CurrentPage = page;
        report->CurrentBand = this;
        // A sub-report that ran onto later pages leaves the band going on below it there, with the
        // rest of the band under it. For example, Height 40000, offset 10000 and sub height 20000
        // put the page's Y 10000 below the sub-report's end. step becomes 0 because the page's Y
        // is already placed.
        if (report->PageNo > counter) {
            // The band goes on below the sub-report on the last page it reached.
            page->CurY = subPage->CurY + Height - (sub->Top - designTop_) - sub->Height;
            step = 0;
        } else {
            // Otherwise step grows to the furthest any sub-report reached below Top.
            step = std::max(step, subPage->CurY - Top);
        }
    }
}

void TQmCustomBandView::SplitBand() {
    TQmReport* report = ParentReport;
    TQmReportPage* page = PageOf(report);
    struct Part {
        TQmView* view;
        Integer top, height;  // the remaining part, relative to the band
        bool done = false;
    };
    std::vector<Part> parts;
    // Each part records its top relative to the design top and the height still to print.
    // Stretched memos start at their calculated height.
    for (TQmView* view : Objects) {
        Integer height = view->Height;
        if (auto* memo = dynamic_cast<TQmCustomMemoView*>(view); memo && memo->Stretched()) height = memo->CalcHeight();
        parts.push_back({view, view->Top - designTop_, height});
    }
    const TQmCustomBandView* columnFooter = page->FindBand(qmbtColumnFooter);
    // What is left to print: the parts not done and the room they still
    // take. Objects printed again on every fragment never end by
    // themselves and are not counted.
    const auto left = [&parts] {
        // The count and the summed top plus height of the parts left to print are what the stuck
        // check compares between fragments.
        std::pair<std::size_t, Int64> sum{0, 0};
        for (const Part& part : parts) {
            const auto* memo = dynamic_cast<const TQmCustomMemoView*>(part.view);
            if (part.done || (part.view->Flag(QmFlag::ReprintOnOverFlow) && !(memo && memo->Stretched()))) continue;
            ++sum.first;
            sum.second += Int64(part.top) + part.height;
        }
        return sum;
    };
    for (bool freshPage = false; !report->Terminated(); freshPage = true) {
        // The room runs from Top down to the bottom limit, less the column footer.
        const Integer room = page->BottomLimit - HeightOf(columnFooter) - Top;
        const std::pair<std::size_t, Int64> before = left();
        std::vector<TQmView*> now;
        std::vector<std::pair<Part*, bool>> printed;
        for (Part& part : parts) {
            if (part.done) continue;
            auto* memo = dynamic_cast<TQmCustomMemoView*>(part.view);
            const bool stretchable = memo && memo->Stretched();
            // A part wholly below the room moves up by the room for the next fragment. For
            // example, room 100000 and top 130000 give 30000.
            if (part.top >= room) {
                part.top -= room;
                continue;
            }
            // A part that crosses the room's bottom prints only the piece that fits.
            const bool cut = part.top + part.height > room;
            part.view->Top = designTop_ + part.top;
            part.view->Height = cut ? room - part.top : part.height;
            if (stretchable) memo->SplitMode = 2;
            now.push_back(part.view);
            printed.push_back({&part, cut});
        }
        LowestBottom = 0;
        DrawObjects(now, true);
        // What the page prints below the fragment (its column footer as the
        // band breaks, or the band after it) begins where the fragment ends.
        page->CurY = Top + std::max<Integer>(LowestBottom - Top, 0);
        for (auto& [part, cut] : printed) {
            auto* memo = dynamic_cast<TQmCustomMemoView*>(part->view);
            const bool more = memo && memo->Stretched() && memo->Memo1->Count() > 1;
            // A part printed whole, with no text left, is done unless it reprints on overflow; in
            // that case it prints again at top 0 on every fragment.
            if (!cut && !more) {
                part->done = !part->view->Flag(QmFlag::ReprintOnOverFlow);
                if (!part->done) part->top = 0;
                continue;
            }
            if (memo && memo->Stretched()) {
                // A stretched memo with text left continues with its remaining height at the next
                // fragment's top.
                part->height = more ? memo->CalcRemainHeight() : 0;
                part->done = !more;
                if (more) memo->SplitMode = 1;
            } else {
                part->done = !part->view->Flag(QmFlag::ReprintOnOverFlow);
                // Other cut parts keep what did not print. For example, top 80000, height 50000
                // and room 100000 print 20000 and leave 30000 at top 0.
                part->height -= room - part->top;
            }
            part->top = 0;
        }
        if (std::all_of(parts.begin(), parts.end(), [](const Part& p) { return p.done; })) break;
        // When only parts that reprint on overflow remain, the band ends, because those parts
        // never finish by themselves.
        if (std::all_of(parts.begin(), parts.end(),
                        [](const Part& p) { return p.done || p.view->Flag(QmFlag::ReprintOnOverFlow); }))
            break;
        if (report->ErrorFlag) break;
        // A fragment at the top of a new page or column that printed
        // nothing of what is left never will: every page after it leaves
        // the same room.
        const std::pair<std::size_t, Int64> after = left();
        // On a fresh page or column, no room, or no drop in either the parts left or their summed
        // size, means every later page would do the same. The report is then stopped with an error
        // naming the band.
        if (freshPage && (room <= 0 || (after.first == before.first && after.second >= before.second))) {
            report->ErrorFlag = true;
            report->MasterReport->SetTerminated(true);
            report->ErrorText = Format("带区“%s”在纸上放不下：纸张太小，或页眉、页脚太高，报表无法生成。"
                                       "请加大纸张，或减小页眉、页脚的高度。",
                                       {Name()});
            break;
        }
        BreakBand();
        Top = page->CurY;
    }
    // Split mode is cleared on every memo of the band, including those that never printed.
    for (Part& part : parts)
        if (auto* memo = dynamic_cast<TQmCustomMemoView*>(part.view)) memo->SplitMode = 0;
}
