// Filtering: the data rows that fail the grid's conditions go into the
// hidden-row store in one pass, and come back when the filter is switched off.
#include <algorithm>

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavUtil.h"

namespace {

AnsiString WithoutAffixes(AnsiString text, const AnsiString& prefix, const AnsiString& suffix) {
    if (!prefix.empty() && text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
    if (!suffix.empty()) {
        const std::size_t at = text.find(suffix);
        if (at != AnsiString::npos && at + suffix.size() == text.size()) text.erase(at);
    }
    return text;
}

}  // namespace

bool TBavStringGrid::MatchFilterRow(int row) {
    bool result = true;
    for (int i = 0; i < filter_->Count(); ++i) {
        const TFilterData* condition = filter_->Items(i);
        const int col = DisplayColIndex(condition->Column());
        AnsiString text;
        if (OnGroupedColumn(condition)) {
            text = filteredGroupValue_;
        } else {
            switch (condition->Data()) {
            case fcVirtual: text = GetDisplayText(col, row); break;
            case fcNormal: text = GetRawCellText(col, row); break;
            case fcStripHTML: text = GetStrippedCellText(col, row); break;
            case fcCalculated: text = CalcCellValue(col, row); break;
            }
        }
        if (text.find(WideCellPrefix) != AnsiString::npos) text = WideToAnsi(CellTextToWide(text));
        text = WithoutAffixes(text, condition->Prefix(), condition->Suffix());
        bool match = false;
        try {
            match = MatchFilterCondition(condition->Condition(), text, condition->CaseSensitive());
        } catch (const std::exception&) {
            match = false;
        }
        switch (condition->Operation()) {
        case foSHORT:
            if (!match) return false;
            result = true;
            break;
        case foNONE: result = match; break;
        case foAND: result = result && match; break;
        case foXOR: result = result != match; break;
        case foOR: result = result || match; break;
        }
    }
    return result;
}

// A header none of whose rows stays in view goes too, a top-level one with
// its summary. A group ends at the next header of its level or above, or
// at a summary: spans may lag behind rows put in by the application.
void TBavStringGrid::HideEmptyGroups(std::vector<int>& failing, int first, int end) {
    std::vector<char> fails(std::size_t(std::max(0, end)), 0);
    for (int row : failing) fails[std::size_t(row)] = 1;
    for (int row = first; row < end; ++row) {
        if (!IsNodeRow(row)) continue;
        const int level = GetNodeLevel(row);
        bool shown = false;
        int stop = row + 1;
        for (; stop < end; ++stop) {
            if (IsSummaryRow(stop) || (IsNodeRow(stop) && GetNodeLevel(stop) <= level)) break;
            shown = shown || (!IsNodeRow(stop) && !fails[std::size_t(stop)]);
        }
        if (shown) continue;
        fails[std::size_t(row)] = 1;
        if (level == 1 && stop < end && IsSummaryRow(stop)) fails[std::size_t(stop)] = 1;
    }
    failing.clear();
    for (int row = first; row < end; ++row)
        if (fails[std::size_t(row)]) failing.push_back(row);
}

int TBavStringGrid::FirstDataRow() const {
    int first = TBaseGrid::FixedRows();
    if (filterActive_) first = std::max(first, filterFixedRows_);
    if (hiddenRows_->Count() > 0) first = std::max(first, hiddenFixedRows_);
    return first;
}

void TBavStringGrid::RegainFixedRows() {
    if (TBaseGrid::FixedRows() < FirstDataRow() && RowCount() > FirstDataRow())
        TBaseGrid::SetFixedRows(FirstDataRow());
}

// Rows hidden under contracted nodes are tested too: the grid is
// expanded for the pass and the contraction put back with the filter's rows.
// A condition tests the column it was set on wherever that column goes; a
// condition whose column is taken out has nothing left to test and goes with
// it, where it would otherwise test the column that took its place. A
// grouped view counts its own columns, as the application sees them.
void TBavStringGrid::RemapFilterColumns(const std::function<int(int)>& map) {
    for (int i = filter_->Count() - 1; i >= 0; --i) {
        TFilterData* condition = filter_->Items(i);
        if (OnGroupedColumn(condition)) continue;
        const int col = map(condition->Column());
        if (col < 0)
            filter_->Delete(i);
        else
            condition->SetColumn(col);
    }
}

// The column grouped by is the user's filtered column still: its conditions
// test each row's group value while grouped, and come back on the column.
void TBavStringGrid::SetAsideGroupedConditions(int col) {
    groupedConditionIds_.clear();
    for (int i = 0; i < filter_->Count(); ++i)
        if (filter_->Items(i)->Column() == col) groupedConditionIds_.push_back(filter_->Items(i)->ID());
}

void TBavStringGrid::PutBackGroupedConditions(int col) {
    for (int i = 0; i < filter_->Count(); ++i)
        if (OnGroupedColumn(filter_->Items(i))) filter_->Items(i)->SetColumn(col);
    groupedConditionIds_.clear();
}

bool TBavStringGrid::OnGroupedColumn(const TFilterData* condition) const {
    return std::find(groupedConditionIds_.begin(), groupedConditionIds_.end(), condition->ID()) != groupedConditionIds_.end();
}

void TBavStringGrid::ApplyFilter() {
    PostPendingEdit(true);
    const std::vector<int> contracted = UnHideAllListing(false);
    const int first = FirstDataRow(), end = RowCount() - fixedFooters_;
    const int rows = end - first;
    // A covered cell shows its area's text: an area over several rows of a
    // tested column is split first, so that each row is tested on its own.
    for (int i = 0; i < filter_->Count(); ++i) {
        const int col = DisplayColIndex(filter_->Items(i)->Column());
        if (!OnGroupedColumn(filter_->Items(i)) && col >= 0 && col < ColCount() && first < end)
            for (const TGridRect& area : MergedAreasIn({col, first, col, end - 1}))
                if (area.Bottom > area.Top) SplitCells(area.Left, area.Top);
    }
    std::vector<int> failing;
    filteredGroupValue_.clear();
    short progress = 0;
    for (int row = first; row < end; ++row) {
        // A grouped view keeps its headers and summaries: the rows they
        // stand for are what the filter tests.
        const bool groupRow = groupColumn_ >= 0 && (IsNodeRow(row) || IsSummaryRow(row));
        if (groupRow) {
            const TCellGraphic* node = NodeGraphic(TDisplayRow(row));
            if (!node)
                filteredGroupValue_.clear();
            else if (node->CellTag().AsInteger() < 0)
                filteredGroupValue_ = node->CellText();
        }
        if (!groupRow && !MatchFilterRow(row)) failing.push_back(row);
        if (onFilterProgress_ && rows > 0) {
            progress = short(Round(double(row - first + 1) / rows * 100));
            onFilterProgress_(this, progress);
        }
    }
    HideRowsAgain(contracted, std::move(failing));
    if (onFilterProgress_ && rows > 0) onFilterProgress_(this, progress);
}

void TBavStringGrid::HideRowsAgain(const std::vector<int>& folded, std::vector<int> filtered) {
    if (groupColumn_ >= 0) HideEmptyGroups(filtered, FirstDataRow(), RowCount() - fixedFooters_);
    HideRowList(folded, filtered);
}

void TBavStringGrid::SetFilterActive(bool v) {
    if (v != filterActive_) {
        PostPendingEdit(true);
        if (v) filterFixedRows_ = std::max(FixedRows(), FirstDataRow());
        filterActive_ = v;
        if (v) {
            {
                TGridUpdateLock lock(this);
                ApplyFilter();
            }
            selectionHidden_ = false;
        } else {
            HideRowList(UnHideAllListing(false));
            // Rows hidden by hand stay so: the fixed rows come back as far
            // as rows are left below them.
            TBaseGrid::SetFixedRows(std::min(filterFixedRows_, std::max(0, RowCount() - 1)));
            if (selectionHidden_) RestoreSelection();
        }
    }
    RecalcFooter(-1);
}
