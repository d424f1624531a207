// The grid's layout: the pass that rebuilds the column set and measures
// rows and titles, the distribution of widths among auto-fit columns, the
// row count with its title, filter, spacer and footer rows, and the grid's
// following of the dataset's current record.
#include <algorithm>
#include <cmath>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynSelection.h"
#include "platform/ui/gridcomposition.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/gdi/measuringdc.h"
#include "platform/win/winscroll.h"
#include "platform/win/winuser.h"

using namespace GridScroll;

namespace {

// Font metrics for one font, paired with the measured extent of a two-letter sample; row and title
// heights are built from both.
struct TextMetrics {
    TEXTMETRICA metrics{};
    int wgHeight = 0;  // the height of "Wg"
};

// Takes the font's metrics and the sample's height from one measuring context, so both numbers
// describe the same font. MeasureRows and MeasureTitleRow call it once per font they compare.
TextMetrics Measure(TFont* font) {
    MeasuringDC dc(font->Handle());
    TextMetrics result;
    GetTextMetrics(dc.dc(), &result.metrics);
    SIZE size{};
    GetTextExtentPoint32(dc.dc(), "Wg", 2, &size);
    result.wgHeight = size.cy;
    return result;
}

}  // namespace

// Does nothing while loading. Any deferred layout message still queued is dropped, because this
// pass does that work now. Painting stays suppressed until the pass returns, and the ValueRestorer
// also puts the flag back if the pass throws. The order matters: columns are rebound before rows
// are measured, and widths are set before the fixed count, which reads column extents. The row
// count comes last, because it depends on the title height and the data offset.
void TCustomDBGridVyn::LayoutPass() {
    if (Loading()) return;
    DiscardPendingMessage(WM_DEFERRED_LAYOUT_VYN);
    ValueRestorer<bool> suppress(paintSuppressed_, true);
    // The pass moves the current cell through other columns on its way:
    // what is composed in the cell goes into it first.
    CompleteGridComposition(this);
    // A frozen column made current by a click stays current: the base
    // grid's new sizes send its current cell out of the fixed columns.
    const int selected = SelectedIndex();
    TColumnVyn* frozenCurrent = Col() >= indicatorOffset_ && Col() < FixedCols() && selected >= 0 &&
                                        selected < columns_->Count()
                                    ? columns_->Items(selected)
                                    : nullptr;
    // Runs before the field map is rebuilt, so BindColumns sees only columns that are to be kept.
    RemoveAutomaticColumnsAfterStored();
    indicatorOffset_ = options_.Contains(dgIndicator) ? 1 : 0;
    dataLink_->ClearFieldMap();
    if (dataLink_->Active()) BuildFieldMap();
    BindColumns();
    CountColumns();
    // RecalcRowCount and MeasureTitleRow both read this offset, so it is set before either runs.
    topDataOffset_ = CalcTopDataOffset();
    MeasureRows();
    UpdateHorzScrollBarSwitch();
    UpdateColumnTabsAndWidths();
    // Auto-fit divides ClientWidth among the columns, so it needs a window; without one, the
    // stored widths stay.
    if (autoFitColWidths_ && HandleAllocated()) FitAutoWidths();
    MeasureTitleRow();
    // Pushes into the base grid the widths that FitAutoWidths just gave the columns.
    UpdateColumnTabsAndWidths();
    FreezeColumns();
    // With row select, recounting rows can move the left column. It is put back on both the normal
    // path and the exception path, and the exception is then rethrown.
    const int leftCol = LeftCol();
    try {
        RecalcRowCount();
    } catch (...) {
        if (options_.Contains(dgRowSelect)) SetLeftCol(leftCol);
        throw;
    }
    if (options_.Contains(dgRowSelect)) SetLeftCol(leftCol);
    if (frozenCurrent && frozenCurrent->Collection() == columns_.get() && frozenCurrent->Visible()) {
        const int col = DataToRawColumn(frozenCurrent->Index());
        if (col != Col() && col >= indicatorOffset_ && col < FixedCols()) MoveColRow(col, Row(), true, false);
    }
    // Puts the grid's current row back on the link's active record after the row count has
    // changed.
    RecordChanged(nullptr);
    UpdateHorzScrollBar();
    Invalidate();
    if (selection_->Kind() == gstColumns) selection_->Columns()->Resync();
    RefreshFilterEditor();
}

// If any user-created column comes after an automatic one, every automatic column is deleted. For
// example, auto, user, auto sets storedAfter and leaves only the user column, while user, auto
// removes nothing. The second loop runs from the end, so the indices still to be visited do not
// shift as items go.
void TCustomDBGridVyn::RemoveAutomaticColumnsAfterStored() {
    bool automaticSeen = false;
    bool storedAfter = false;
    for (int i = 0; i < columns_->Count(); ++i) {
        if (!columns_->Items(i)->UserCreated())
            automaticSeen = true;
        else if (automaticSeen)
            storedAfter = true;
    }
    if (!storedAfter) return;
    for (int i = columns_->Count() - 1; i >= 0; --i)
        if (!columns_->Items(i)->UserCreated()) delete columns_->Items(i);
}

// For customized columns the map is sparse and takes one entry per column, hidden columns
// included. Otherwise the map takes each visible dataset field in dataset order.
void TCustomDBGridVyn::BuildFieldMap() {
    const bool customized = columns_->Customized();
    dataLink_->SetSparseMap(customized);
    if (customized) {
        for (int i = 0; i < columns_->Count(); ++i) dataLink_->MapField(columns_->Items(i)->FieldName());
        return;
    }
    std::vector<TField*> fields;
    GetDatasetFields(fields);
    for (TField* field : fields)
        if (field->Visible()) dataLink_->MapField(field->FieldName());
}

// For customized columns, each cached field is cleared and BoundField is called for its side
// effect of resolving the field again. Otherwise, automatic columns whose field is no longer
// mapped are deleted. All columns are cleared only when the link is inactive and the dataset has
// no persistent fields. The final loop then orders the columns to match the map.
void TCustomDBGridVyn::BindColumns() {
    if (columns_->Customized()) {
        for (int i = 0; i < columns_->Count(); ++i) {
            TColumnVyn* column = columns_->Items(i);
            column->field_ = nullptr;
            column->BoundField();
        }
        return;
    }
    TDataSet* dataSet = dataLink_->DataSet();
    if (dataLink_->Active() || (dataSet && !dataSet->DefaultFields())) {
        for (int i = columns_->Count() - 1; i >= 0; --i) {
            TColumnVyn* column = columns_->Items(i);
            bool mapped = false;
            for (int m = 0; column->field_ && m < dataLink_->MappedCount() && !mapped; ++m)
                mapped = dataLink_->MappedField(m) == column->field_;
            if (!mapped) delete column;
        }
    } else {
        columns_->Clear();
    }
    // Without fields an empty collection still gets one column, without a field.
    for (int i = 0; i < std::max(dataLink_->MappedCount(), columns_->Count() == 0 ? 1 : 0); ++i) {
        TField* field = dataLink_->MappedField(i);
        TColumnVyn* column = nullptr;
        for (int c = i; c < columns_->Count() && !column; ++c)
            if (columns_->Items(c)->field_ == field) column = columns_->Items(c);
        if (!column) {
            column = columns_->AddAutoColumn();
            column->BindField(field);
        }
        column->TCollectionItem::SetIndex(i);
    }
}

// The base grid's column count covers hidden columns too, plus the indicator; hidden columns are
// narrowed later rather than dropped.
void TCustomDBGridVyn::CountColumns() {
    visibleColumns_->Clear();
    for (int i = 0; i < columns_->Count(); ++i)
        if (columns_->Items(i)->Visible()) visibleColumns_->Add(columns_->Items(i));
    SetColCount(columns_->Count() + indicatorOffset_);
}

// Returns the base grid's fixed-column count for the frozen setting, reduced until the columns
// left scrolling can show their widest member whole.
int TCustomDBGridVyn::FixedColsInRoom() const {
    const int count = columns_->Count();
    const int visibleCount = visibleColumns_->Count();
    // Where the span of the first n visible columns ends: hidden columns
    // inside it widen it, and so do hidden columns right after it.
    std::vector<int> spanEnd{0};
    // Example: columns V,H,V,H give spanEnd {0,2,4}. Freezing one visible column then fixes the
    // hidden column after it as well.
    for (int i = 0; i < count; ++i) {
        if (!columns_->Items(i)->Visible()) continue;
        int end = i + 1;
        while (end < count && !columns_->Items(end)->Visible()) ++end;
        spanEnd.push_back(end);
    }
    const bool frozenCount = dataLink_->Active() || columns_->Customized();
    // A frozen count beyond the visible columns adds every hidden column. When the count is not
    // frozen (link inactive and columns not customized), frozen itself is subtracted, leaving the
    // indicator and the hidden columns in the span. The result is clamped to ColCount()-1, so at
    // least one column always scrolls.
    const auto fixedFor = [&](int frozen) {
        const int span =
            frozen <= visibleCount ? spanEnd[static_cast<std::size_t>(frozen)] : frozen + count - visibleCount;
        const int fixed = indicatorOffset_ + span - (frozenCount ? 0 : frozen) - (visibleCount == 0 ? 1 : 0);
        return std::clamp(fixed, 0, ColCount() - 1);
    };
    // For each count of fixed columns, the room they take and the widest
    // of the columns scrolling beside them.
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int cols = ColCount();
    std::vector<int> fixedWidth{0};
    // fixedWidth[n] is the total advance of the first n raw columns. widest[c] is the largest
    // extent among columns c onward, built from the right.
    for (int col = 0; col < cols; ++col) fixedWidth.push_back(fixedWidth.back() + info.Horz.Advance(col));
    std::vector<int> widest(static_cast<std::size_t>(cols) + 1, 0);
    for (int col = cols - 1; col >= 0; --col) {
        const std::size_t at = static_cast<std::size_t>(col);
        widest[at] = std::max(widest[at + 1], info.Horz.Extent(col));
    }
    // Frozen columns leave room for whichever column is current beside
    // them: where the widest would not show whole, the last frozen columns
    // scroll with the others, and with none left frozen the grid scrolls
    // as one that has none.
    for (int frozen = frozenCols_;; frozen = std::min(frozen, visibleCount) - 1) {
        const int fixed = fixedFor(std::max(frozen, 0));
        const std::size_t at = static_cast<std::size_t>(fixed);
        if (frozen <= 0 || !frozenCount || fixedWidth[at] + widest[at] <= ClientWidth()) return fixed;
    }
}

void TCustomDBGridVyn::FreezeColumns() {
    // Setting the fixed count, even unchanged, sends the current cell and
    // the view back to the start: it is set only when it changes, and the
    // clerk's column comes back current once the columns have changed.
    const int fixed = FixedColsInRoom();
    // BeforeColumnsChange runs only on an actual change, and ahead of SetFixedCols.
    if (fixed == FixedCols()) return;
    BeforeColumnsChange();
    SetFixedCols(fixed);
}

// Row lines add their width to each row's pitch only when they are drawn.
int TCustomDBGridVyn::LineWidth() const { return options_.Contains(dgRowLines) ? GridLineWidth() : 0; }

// Example: a button width of 16 gives a limit of 24. A row of 20 yields a button of 20 that fills
// the row, while a row of 30 takes the height derived from the width and flat_.
int TCustomDBGridVyn::EditButtonHeightFor(int rowHeight) const {
    return rowHeight <= static_cast<int>(std::nearbyint(editButtonWidth_ * 1.5))
               ? rowHeight
               : ButtonHeightForWidth(editButtonWidth_, flat_);
}

// k is the row's border allowance beyond its text, and h is clamped to at least 1 because it is a
// divisor below. Explicit height or lines give rowHeight_ plus lines times (leading + tmHeight);
// otherwise the row is one sample height plus k.
void TCustomDBGridVyn::MeasureRows() {
    const TextMetrics text = Measure(Font());
    const int k = (flat_ ? 1 : 3) + LineWidth();
    const int h = std::max(text.wgHeight, 1);
    int height = rowHeight_ > 0 || rowLines_ > 0
                     ? rowHeight_ + (text.metrics.tmExternalLeading + text.metrics.tmHeight) * rowLines_
                     : h + k;
    // Rounds the text area to whole sample heights, half down, with at least one line. Example:
    // h=16 and k=4. Height 45 gives e=41, f=2, r=9>8, so 3 lines and 52. Height 40 gives r=4, so 2
    // lines and 36. rowLines_ and rowHeight_ are rewritten to match.
    if (optionsVyn_.Contains(dghFitRowHeightToText)) {
        const int e = height - k;
        const int f = e / h;
        const int r = e % h;
        height = (r <= h / 2 && f > 0 ? f : f + 1) * h + k;
        rowLines_ = (height - k) / h;
        rowHeight_ = k;
    }
    SetDefaultRowHeight(height);
    editButtonHeight_ = EditButtonHeightFor(height);
    // Word wrap is allowed only when one full text line plus the title margin is still shorter
    // than the row.
    wordWrapAllowed_ = text.metrics.tmExternalLeading + text.metrics.tmHeight + text.metrics.tmInternalLeading +
                           titleTextMargin_ <
                       height;
    if (!options_.Contains(dgTitles)) return;
    int titleHeight = 0;
    // With no columns, the grid's title font alone sets the title height. Otherwise the tallest
    // column title font does, because the loop keeps the maximum.
    if (columns_->Count() == 0) titleHeight = Measure(titleFont_.get()).wgHeight + titleTextMargin_;
    for (int i = 0; i < columns_->Count(); ++i)
        titleHeight = std::max(titleHeight, Measure(columns_->Items(i)->Title()->Font()).wgHeight + titleTextMargin_);
    computedTitleHeight_ = titleHeight;
}

void TCustomDBGridVyn::UpdateHorzScrollBarSwitch() {
    // The base grid's own horizontal bar shows only when widths are not auto-fit, the bar is
    // wanted, and no external bar takes its place. ScrollBars is set only when it changes.
    const bool show = !autoFitColWidths_ && horzScrollBar_->Visible() && !horzScrollBar_->ExtScrollBar();
    const TScrollStyle wanted = show ? ssHorizontal : ssNone;
    if (wanted != ScrollBars()) TCustomGrid::SetScrollBars(wanted);
}

namespace {

// Whether a field can take a new value; a lookup field only through all
// its key fields.
bool FieldWritable(TField* field) {
    // A lookup field is writable only through its key fields. It is not writable with no dataset,
    // an empty key list, or any read-only key.
    if (!field->Lookup()) return !field->ReadOnly();
    TDataSet* dataSet = field->DataSet();
    if (!dataSet || field->KeyFields().empty()) return false;
    for (TField* key : dataSet->GetFieldList(field->KeyFields()))
        if (key->ReadOnly()) return false;
    return true;
}

}  // namespace

// A column gets a tab stop only when it is visible, not read-only, bound to a non-calculated
// writable field, and the link is active. The loop stops at ColCount(), because the base grid may
// have fewer columns than the collection.
void TCustomDBGridVyn::UpdateColumnTabsAndWidths() {
    const int hidden = options_.Contains(dgColLines) ? -1 : 0;
    for (int i = 0; i < columns_->Count() && i + indicatorOffset_ < ColCount(); ++i) {
        TColumnVyn* column = columns_->Items(i);
        TField* field = column->BoundField();
        SetTabStops(i + indicatorOffset_, column->Visible() && !column->ReadOnly() && dataLink_->Active() && field &&
                                              field->FieldKind() != fkCalculated && FieldWritable(field));
        // Hidden columns get width -1 when column lines are drawn and 0 otherwise.
        SetColWidths(i + indicatorOffset_, column->Visible() ? column->Width() : hidden);
    }
    if (indicatorOffset_ > 0) SetColWidths(0, 11);
}

// Splits the available width among free auto-fit columns in proportion to their base widths. A
// column whose SetWidth returned a different width is marked limited, and the round repeats with
// that column counted among the others. There are at most as many rounds as visible columns.
void TCustomDBGridVyn::FitAutoWidths() {
    std::vector<TColumnVyn*> visible;
    for (int i = 0; i < visibleColumns_->Count(); ++i) visible.push_back(visibleColumns_->Items(i));
    // A column whose limits refused its share is limited and leaves the
    // next rounds to the others.
    std::vector<bool> limited(visible.size(), false);
    auto free = [&](std::size_t i) { return visible[i]->AutoFitColWidth() && !limited[i]; };
    int avail = 0;
    int total = 0;
    for (std::size_t round = 0; round < visible.size(); ++round) {
        int fitSum = 0;
        int other = 0;
        for (std::size_t i = 0; i < visible.size(); ++i) free(i) ? fitSum += visible[i]->AutoFitBaseWidth()
                                                                  : other += visible[i]->Width();
        // Example: a client width of 500 and fixed-width columns of 150 give 350. Minus an
        // indicator of 11, minus 1 per visible column with column lines, minus 1 more when both
        // are on.
        avail = std::max(std::max(ClientWidth(), minAutoFitWidth_) - other, 0);
        if (options_.Contains(dgIndicator)) avail -= ColWidths(0);
        if (options_.Contains(dgColLines)) avail -= static_cast<int>(visible.size());
        if (options_.Contains(dgIndicator) && options_.Contains(dgColLines)) --avail;
        bool anotherRound = false;
        total = 0;
        for (std::size_t i = 0; i < visible.size(); ++i) {
            if (!free(i) || fitSum <= 0) continue;
            // Example: with avail 300 and bases 100 and 200, the shares are 100 and 200. If the
            // first column is capped at 80, it becomes limited, and the next round gives the
            // second column 220.
            const int share = MulDiv(visible[i]->AutoFitBaseWidth(), avail, fitSum);
            visible[i]->SetWidth(share);
            if (visible[i]->Width() != share) {
                limited[i] = true;
                anotherRound = true;
            }
            total += visible[i]->Width();
        }
        if (!anotherRound) break;
    }
    // The rounding remainder goes to the last free column, floored at 0. When no free column is
    // left, nothing is adjusted.
    if (total == avail) return;
    for (std::size_t i = visible.size(); i-- > 0;)
        if (free(i)) {
            visible[i]->SetWidth(std::max(visible[i]->Width() + avail - total, 0));
            return;
        }
}

void TCustomDBGridVyn::MeasureTitleRow() {
    if (!options_.Contains(dgTitles)) return;
    // With an explicit title height or line count, the font with the largest tmHeight among the
    // grid and column title fonts decides. This replaces the height MeasureRows computed.
    if (titleHeight_ > 0 || titleLines_ > 0) {
        TFont* tallest = titleFont_.get();
        TextMetrics best = Measure(tallest);
        for (int i = 0; i < columns_->Count(); ++i) {
            const TextMetrics m = Measure(columns_->Items(i)->Title()->Font());
            if (m.metrics.tmHeight > best.metrics.tmHeight) best = m;
        }
        computedTitleHeight_ =
            titleLines_ * best.metrics.tmHeight + best.metrics.tmExternalLeading + titleHeight_ + 2 + LineWidth();
    }
    // Multi-line titles take the height from the title tree built just before, less 1 with fixed
    // 3D or 3 otherwise.
    if (useMultiTitle_) {
        BuildTitleTree();
        computedTitleHeight_ =
            MeasureTitleTree(TitleRoot()) - (optionsVyn_.Contains(dghFixed3D) ? 1 : 3);
    }
    if (topDataOffset_ > 0 && RowCount() > 0) SetRowHeights(0, computedTitleHeight_);
}

// countingRows_ stays set for the whole recount, so RowHeightsChanged ignores the heights changed
// here.
void TCustomDBGridVyn::RecalcRowCount() {
    if (!dataLink_) return;
    ValueRestorer<bool> counting(countingRows_, true);
    // New fixed rows and a new row count send the base grid's current cell
    // back to the first scrolling column: the filter row shown or hidden and
    // records come or gone leave the clerk's column current, a frozen one
    // too, and an edit's text over the column it was typed into.
    const int col = Col();
    const auto keepColumn = [this, col] {
        if (col != Col() && col >= indicatorOffset_ && col < ColCount()) MoveColRow(col, Row(), true, false);
    };
    // The base grid needs more rows than fixed rows, so at least one data row exists before the
    // fixed count is set.
    if (RowCount() <= topDataOffset_) SetRowCount(topDataOffset_ + 1);
    if (FixedRows() != topDataOffset_) {
        // ... and the view too: the columns in view stay where the user had them.
        const int left = LeftCol();
        SetFixedRows(topDataOffset_);
        keepColumn();
        if (left != LeftCol() && left >= FixedCols() && left < ColCount()) SetLeftCol(left);
    }
    const int line = LineWidth();
    const int pitch = DefaultRowHeight() + line;
    // used sums everything that is not a data row: the title, the filter rows, and the footer rows
    // with one extra line.
    int used = 0;
    if (options_.Contains(dgTitles)) used += computedTitleHeight_ + line;
    used += FilterRowCount() * pitch;
    if (footerRowCount_ > 0) used += footerRowCount_ * pitch + line;
    const int oldRowCount = RowCount();
    // Resetting every row to the default also resets row 0, so the title height is applied again
    // on the next line.
    SetDefaultRowHeight(DefaultRowHeight());  // resets every row, then the title takes its height again
    if (options_.Contains(dgTitles)) SetRowHeights(0, computedTitleHeight_);
    if (MemTableMode()) return MemTableRecalcRowCount();
    SetTopRow(FixedRows());
    const int footerRows = footerRowCount_ > 0 ? footerRowCount_ + 1 : 0;
    int data = 1;
    if (dataLink_->Active() && dataLink_->RecordCount() > 0 && HandleAllocated()) {
        // Example: a client height of 400, 60 used, and a pitch of 20 give a buffer of 17 records,
        // never fewer than 1. The link's record count after the resize is the number of data rows.
        dataLink_->SetBufferCount(std::max((ClientHeight() - used) / pitch, 1));
        data = dataLink_->RecordCount();
    } else if (!HandleAllocated()) {
        // Without a window every record the link holds is a row.
        data = dataLink_->Active() ? std::max(dataLink_->RecordCount(), 1) : 1;
    }
    used += data * pitch;
    const bool withFooters = footerRows > 0 && (HandleAllocated() || dataLink_->Active());
    SetRowCount(topDataOffset_ + data + (withFooters ? footerRows : 0));
    keepColumn();
    // Example: 60 used plus 17×20 is 400, so the spacer row gets 0. Heights never go negative.
    if (withFooters && HandleAllocated())
        SetRowHeights(topDataOffset_ + data, std::max(ClientHeight() - used, 0));
    if (RowCount() != oldRowCount) Invalidate();
    if (dataLink_->Active() && HandleAllocated()) RecordChanged(nullptr);
}

void TCustomDBGridVyn::RowHeightsChanged() {
    // Outside a recount or a layout pass, the first data row whose height differs from the default
    // is taken as a user resize. Its height becomes the row height for all rows, rowLines_ is
    // zeroed, and the vertical bar is refreshed. Footer and spacer rows are excluded, because
    // their heights differ by design.
    if (!countingRows_ && !paintSuppressed_ && dataLink_) {
        const int footerRows = footerRowCount_ > 0 ? footerRowCount_ + 1 : 0;
        for (int row = topDataOffset_; row < RowCount() - footerRows; ++row) {
            const int height = RowHeights(row);
            if (height == DefaultRowHeight()) continue;
            rowLines_ = 0;
            SetRowHeight(height);
            UpdateVertScrollBar();
            break;
        }
    }
    TCustomGrid::RowHeightsChanged();
}

void TCustomDBGridVyn::RebuildLayout() {
    // rebuilding_ blocks reentry while this runs and is restored on exit.
    if (!HandleAllocated() || rebuilding_) return;
    ValueRestorer<bool> guard(rebuilding_, true);
    RecalcRowCount();
    const bool barShown = GetWindowLongPtr(Handle(), GWL_STYLE) & WS_VSCROLL;
    UpdateVertScrollBar();
    const bool barShownNow = GetWindowLongPtr(Handle(), GWL_STYLE) & WS_VSCROLL;
    // A vertical bar that appears or disappears changes the client width, so auto-fit widths need
    // a new layout. It is posted to run later rather than run inside this call.
    if (barShown != barShownNow && autoFitColWidths_) {
        BeginLayout();
        PostDeferredLayout();
    }
    RecordChanged(nullptr);
    InvalidateEditor();
    Invalidate();
}

void TCustomDBGridVyn::UpdateVertScrollBar() {
    if (!dataLink_ || !HandleAllocated()) return;
    if (MemTableMode()) return MemTableUpdateVertScrollBar();
    SCROLLINFO current{};
    current.fMask = SIF_ALL;
    GetScrollInfo(Handle(), SB_VERT, &current);
    // With an inactive link, the range 0..1 with page 2 cannot scroll.
    int min = 0, max = 1, page = 2, pos = 0;
    if (dataLink_->Active()) {
        TDataSet* dataSet = dataLink_->DataSet();
        // Sequenced records map one-to-one onto the bar. Example: 100 records with a page of 20
        // give 1..119, and the position is the virtual record number. While inserting or in any
        // later state, the bar keeps its position.
        if (sumList_->RecordsSequenced()) {
            const int dataRows = VisibleRowCount() - (footerRowCount_ > 0 ? footerRowCount_ + 1 : 0);
            min = 1;
            page = std::max(dataRows, 1);
            max = dataSet->RecordCount() + page - 1;
            pos = dataSet->State() >= dsInsert ? current.nPos : sumList_->VirtualRecNo();
        } else {
            // Without sequencing, the bar has only three positions: 0 at the start, 4 at the end,
            // and 2 anywhere between.
            page = 0;
            max = 4;
            pos = dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2;
        }
    }
    const bool external = vertScrollBar_->ExtScrollBar() != nullptr;
    // A hidden bar or an external bar collapses the window's own range so that it cannot scroll.
    if (!vertScrollBar_->Visible() || external) max = min;
    const TScrollBarVisibleModeVyn mode = vertScrollBar_->VisibleMode();
    // Nothing is sent when range, page, position and visible mode all match what was last applied.
    if (current.nMin == min && current.nMax == max && static_cast<int>(current.nPage) == page && current.nPos == pos &&
        vertBarMode_ == mode)
        return;
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // In always-show mode, SIF_DISABLENOSCROLL keeps the bar in place, disabled, instead of
    // removed.
    if (mode == sbAlwaysShowVyn) info.fMask |= SIF_DISABLENOSCROLL;
    info.nMin = min;
    info.nMax = max;
    info.nPage = static_cast<UINT>(page);
    info.nPos = pos;
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    // The grid's own rule of a range that cannot scroll decides, after the
    // window's (which keeps a bar whose range just exceeds its page).
    const bool cannotScroll = min >= max || page >= max - min;
    if (mode == sbAlwaysShowVyn && !external) {
        EnableScrollBar(Handle(), SB_VERT, cannotScroll ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
        ShowScrollBar(Handle(), SB_VERT, TRUE);
    } else {
        if (cannotScroll) EnableScrollBar(Handle(), SB_VERT, ESB_ENABLE_BOTH);
        ShowScrollBar(Handle(), SB_VERT, !cannotScroll);
    }
    vertBarMode_ = mode;
    // The external bar gets the real record range even though the window's range was collapsed
    // above. Its page is zeroed around SetParams so the old page size cannot conflict with the new
    // range.
    if (TScrollBar* bar = vertScrollBar_->ExtScrollBar()) {
        const int realMax = dataLink_->Active() && sumList_->RecordsSequenced()
                                ? dataLink_->DataSet()->RecordCount() + page - 1
                                : max;
        bar->SetPageSize(0);
        bar->SetParams(pos, std::min(min, realMax), realMax);
        bar->SetPageSize(page);
    }
}

int TCustomDBGridVyn::MaxTopLeftAlongAxis(const TGridAxisDrawInfo& axis, int lastCell) {
    if (lastCell < axis.FixedCellCount) return lastCell;
    int result = lastCell;
    int room = axis.GridExtent + axis.EffectiveLineWidth;
    for (int cell = lastCell; cell >= axis.FixedCellCount; --cell) {
        const int extent = axis.Extent(cell);
        if (extent > 0) {
            room -= extent + axis.EffectiveLineWidth;
            if (room < axis.FixedBoundary) break;
        }
        result = cell;
    }
    return result;
}

// Only an external bar is maintained here; the base grid drives its own bar.
void TCustomDBGridVyn::UpdateHorzScrollBar() {
    TScrollBar* bar = horzScrollBar_->ExtScrollBar();
    if (!bar) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int page = VisibleColCount();
    const bool allVisible = page + FixedCols() >= ColCount();
    const int lastLeft = MaxTopLeftAlongAxis(info.Horz, ColCount() - 1);
    const int max = allVisible ? 0 : kGridScrollRange;
    // The position scales the left column into the bar's range. Example: FixedCols 1, lastLeft 11,
    // and LeftCol 6 give 5/10 of kGridScrollRange. A lastLeft at or below FixedCols gives 0, which
    // also avoids a division by zero.
    const int pos = allVisible || lastLeft <= FixedCols()
                        ? 0
                        : (LeftCol() - FixedCols()) * kGridScrollRange / (lastLeft - FixedCols());
    if (bar->Position() == pos && bar->Min() == 0 && bar->Max() == max && bar->PageSize() == page) return;
    bar->SetPageSize(0);
    bar->SetParams(pos, 0, max);
    bar->SetPageSize(page);
}

void TCustomDBGridVyn::RecordChanged(TField* field) {
    if (MemTableMode()) {
        // showingWrittenValue_ is set only when a specific field changed, and only for the
        // duration of the call.
        ValueRestorer<bool> written(showingWrittenValue_, field != nullptr);
        return MemTableRecordChanged();
    }
    // An incremental search ends on any record change except one that the search itself caused.
    if (incSearchActive_ && !incSearchMoving_) EndIncSearch();
    if (!dataLink_->Active() || !HandleAllocated() || Loading()) return;
    const int row = topDataOffset_ + dataLink_->ActiveRecord();
    const TGridRect selection = TCustomGrid::Selection();
    // anchored means the selection covers only the active record's row.
    const bool anchored = selection.Top == row && selection.Bottom == row;
    if (row < FixedRows() || row >= RowCount() || Col() >= ColCount()) return;
    if (row == Row() && anchored) {
        // A value written under the editor shows in it.
        TField* selected = SelectedField();
        // On the current row, the editor is refreshed only when the changed field is the selected
        // one (or all fields changed) and the field's text differs from the editor's.
        if (selected && (!field || field == selected) && FieldEditText(columns_->Items(SelectedIndex())) != editText_) {
            ValueRestorer<bool> written(showingWrittenValue_, field != nullptr);
            InvalidateEditor();
        }
        return;
    }
    // Moving to another record hides the editor unless it is always shown. The column is kept and
    // only the row follows the active record.
    if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
    MoveColRow(Col(), row, true, false);
    InvalidateEditor();
}

void TCustomDBGridVyn::ColWidthsChanged() {
    // Filter updates are batched for the whole call, and EndUpdate runs on the normal path and on
    // the exception path alike.
    stFilter_->BeginUpdate();
    try {
        // Column widths are taken over only with an active link or customized columns, and only
        // when the layout bracket can be taken; otherwise the base grid handles the change.
        if ((dataLink_->Active() || columns_->Customized()) && BeginLayoutIfFree()) {
            try {
                // The editor is placed after the bracket: under it no editor
                // may show, and the one open with the clerk's text would close.
                UpdateScrollRange();
                for (int i = 0; i < columns_->Count() && i + indicatorOffset_ < ColCount(); ++i) {
                    TColumnVyn* column = columns_->Items(i);
                    const int col = i + indicatorOffset_;
                    // Each visible width is first clamped to its column's limits before being
                    // compared with the column below.
                    if (column->Visible()) SetColWidths(col, column->ClampWidth(ColWidths(col)));
                }
                for (int i = 0; i < columns_->Count() && i + indicatorOffset_ < ColCount(); ++i) {
                    TColumnVyn* column = columns_->Items(i);
                    const int width = ColWidths(i + indicatorOffset_);
                    if (!column->Visible() || width == column->Width()) continue;
                    // There are three modes. Whole-right-part resizing spreads the change to the
                    // right. Non-auto-fit columns take the width directly. An auto-fit column
                    // scales its base width and the next visible column absorbs the difference.
                    if (autoFitColWidths_ && optionsVyn_.Contains(dghResizeWholeRightPart)) {
                        DistributeRightPartWidths(column, width);
                        continue;
                    }
                    if (!autoFitColWidths_ || !column->AutoFitColWidth()) {
                        column->SetWidth(width);
                        continue;
                    }
                    const int base = column->AutoFitBaseWidth();
                    // Example: base 100 with the width going from 200 to 250 gives newBase 125,
                    // and the next visible column's base drops by 25, not below 0.
                    const int newBase = MulDiv(base, width, std::max(column->Width(), 1));
                    column->SetAutoFitBaseWidth(newBase);
                    for (int n = i + 1; n < columns_->Count(); ++n)
                        if (columns_->Items(n)->Visible()) {
                            TColumnVyn* next = columns_->Items(n);
                            next->SetAutoFitBaseWidth(std::max(next->AutoFitBaseWidth() + base - newBase, 0));
                            break;
                        }
                }
            } catch (...) {
                EndLayout();
                throw;
            }
            EndLayout();
        } else {
            TCustomGrid::ColWidthsChanged();
        }
        InvalidateEditor();
        OnColWidthsChanged_(this);
        UpdateHorzScrollBar();
    } catch (...) {
        stFilter_->EndUpdate();
        throw;
    }
    stFilter_->EndUpdate();
    RefreshFilterEditor();
}

// An auto-fit column scales its base width by newWidth/oldWidth, while any other column takes the
// new width directly. oldWidth is at least 1, so neither division is by zero.
void TCustomDBGridVyn::DistributeRightPartWidths(TColumnVyn* column, int newWidth) {
    const int oldWidth = std::max(column->Width(), 1);
    if (column->AutoFitColWidth())
        column->SetAutoFitBaseWidth(MulDiv(newWidth, column->AutoFitBaseWidth(), oldWidth));
    else
        column->SetWidth(newWidth);
    // The auto-fit columns to the right give or take the difference in
    // proportion to their widths.
    std::vector<TColumnVyn*> right;
    int rightWidth = 0;
    for (int i = column->Index() + 1; i < columns_->Count(); ++i) {
        TColumnVyn* other = columns_->Items(i);
        if (!other->Visible() || !other->AutoFitColWidth()) continue;
        right.push_back(other);
        rightWidth += other->Width();
    }
    if (rightWidth <= 0) return;
    // Example: old 100, new 130, and right-side widths 200 and 100 give a total of 300. Each right
    // base is scaled by 270/300, never below 1.
    for (TColumnVyn* other : right)
        other->SetAutoFitBaseWidth(
            std::max(MulDiv(rightWidth + oldWidth - newWidth, other->AutoFitBaseWidth(), rightWidth), 1));
}

void TCustomDBGridVyn::TimedScroll(TGridScrollDirection direction) {
    if (!dataLink_->Active()) {
        TCustomGrid::TimedScroll(direction);
        return;
    }
    TDataSet* dataSet = dataLink_->DataSet();
    // While an active link is in use, vertical auto-scroll moves through records. Example: with
    // the active record 3 of 10 buffered, up moves -4 to the record above the top row, and down
    // moves +7 to the record below the bottom.
    if (direction.Contains(sdUp)) dataSet->MoveBy(-dataLink_->ActiveRecord() - 1);
    if (direction.Contains(sdDown)) dataSet->MoveBy(dataLink_->RecordCount() - dataLink_->ActiveRecord());
    TGridScrollDirection horizontal = direction;
    horizontal.Exclude(sdUp);
    horizontal.Exclude(sdDown);
    // Only the horizontal directions go to the base grid, which scrolls columns.
    if (!horizontal.Empty()) TCustomGrid::TimedScroll(horizontal);
}
