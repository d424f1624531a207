// Grouping: runs of equal values of a column become node headers (the
// column itself goes away), with summary rows after the groups when asked;
// sub-groups fold runs inside the groups, and ungrouping writes the values
// back into a column put in again.
#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/rtl/valuerestorer.h"
#include "stringgrid/BavGrid.h"

namespace {

// Column 0 carries the nodes' glyphs and a fixed column is no record's:
// neither is a column to group by, and UnGroup knows no grouping by them.
bool GroupableColumn(TBavStringGrid* grid, int col) { return col >= std::max(1, grid->TBaseGrid::FixedCols()); }

// A row put in after the last group lies outside every node: it belongs to
// no group and takes no group's value.
bool OutsideEveryNode(TBavStringGrid* grid, int row) {
    return !grid->HasCellProperties(0, row) || grid->GetCellProperties(0, row)->NodeLevel() == 0;
}

// Rows put in before the display rows `at` (ascending) as headers,
// summaries or sub-headers end the areas over the rows of two groups: such
// an area is split where they go in between; one inside a group stays whole.
void SplitMergesBetweenGroups(TBavStringGrid* grid, const std::vector<int>& at) {
    if (at.empty()) return;
    const TGridRect band{0, std::max(0, at.front() - 1), grid->AllColCount() - 1,
                         std::min(at.back(), grid->RowCount() - 1)};
    for (const TGridRect& area : grid->MergedAreasIn(band))
        if (const auto next = std::upper_bound(at.begin(), at.end(), area.Top); next != at.end() && *next <= area.Bottom)
            grid->SplitCells(area.Left, area.Top);
}

// A covered cell shows its area's text: the areas over the rows first ..
// end - 1 that cover cells of the column a level groups by are split
// first, so that each row goes into the group of its own value and gets
// that back when the level ends. An area that starts in the column on one
// row covers none of its cells and stays, as do the merged header and
// summary rows; an area over several rows is split even when it starts on
// a header, whose text its data rows would show.
void SplitMergesInGroupedColumn(TBavStringGrid* grid, int col, int first, int end) {
    if (first >= end) return;
    for (const TGridRect& area : grid->MergedAreasIn({col, first, col, end - 1}))
        if (area.Bottom > area.Top ||
            (area.Left < col && !grid->IsNodeRow(area.Top) && !grid->IsSummaryRow(area.Top)))
            grid->SplitCells(area.Left, area.Top);
}

// An area over several rows that takes in a row `goes` picks out would hand
// that row's text to the rows that stay when it goes: it is split first.
void SplitMergesOverRowsThatGo(TBavStringGrid* grid, const std::function<bool(int)>& goes) {
    for (const TGridRect& area : grid->MergedAreasIn({0, 0, grid->AllColCount() - 1, grid->RowCount() - 1}))
        for (int row = area.Top; row <= area.Bottom && area.Bottom > area.Top; ++row)
            if (goes(row)) {
                grid->SplitCells(area.Left, area.Top);
                break;
            }
}

// The rows (ascending) that stay when the rows `removed` (ascending) go,
// at their indexes after it.
std::vector<int> RowsLeftAfterRemoval(const std::vector<int>& rows, const std::vector<int>& removed) {
    std::vector<int> left;
    for (int row : rows) {
        const auto gone = std::lower_bound(removed.begin(), removed.end(), row);
        if (gone == removed.end() || *gone != row) left.push_back(row - int(gone - removed.begin()));
    }
    return left;
}

// The rows (display rows before headers went in before the rows `at`)
// that a grouping brought into view where they now stand.
void ShiftPastHeaders(std::vector<int>& rows, const std::vector<int>& at) {
    for (int& row : rows) row += int(std::upper_bound(at.begin(), at.end(), row) - at.begin());
}

// A group's value as its rows take it back when its level ends: the
// value the node kept, unless the user renamed the header (its text is no
// longer what that value shows, which the first row tells), when the
// header's text is the value.
class TGroupValue {
public:
    // The header's text stands in column `textCol` of row `header`; a
    // level whose text column was taken out has no text to be renamed by.
    void Start(const AnsiString& kept, const TBavStringGrid* grid, int textCol, int header) {
        value_ = kept;
        renameChecked_ = textCol < 0;
        if (!renameChecked_) headerText_ = grid->Cells(textCol, header);
    }
    void Clear() {
        value_.clear();
        renameChecked_ = true;
    }
    void WriteInto(TBavStringGrid* grid, int col, int row) {
        grid->SetCells(col, row, value_);
        if (std::exchange(renameChecked_, true) || grid->GetDisplayText(col, row) == headerText_) return;
        value_ = headerText_;
        grid->SetCells(col, row, value_);
    }

private:
    AnsiString value_, headerText_;
    bool renameChecked_ = true;
};

}  // namespace

void TBavStringGrid::RecordGroupColumn(int col, bool kept) {
    groupColumn_ = col;
    groupColumnKept_ = kept;
    groupColWidth_ = ColWidths(col);
    if (FirstDataRow() > 0) groupHeaderText_ = Cells(col, 0);
    if (fixedFooters_ > 0) groupFooterText_ = Cells(col, RowCount() - 1);
}

void TBavStringGrid::ColorGroupRow(int row, bool summary) {
    const TGrouping* g = grouping_.get();
    const TColor color = summary ? g->SummaryColor() : g->HeaderColor();
    const TColor colorTo = summary ? g->SummaryColorTo() : g->HeaderColorTo();
    const TColor text = summary ? g->SummaryTextColor() : g->HeaderTextColor();
    if (color != clNone) SetRowColor(row, color);
    if (colorTo != clNone) SetRowColorTo(row, colorTo);
    if (text != clNone) SetRowFontColor(row, text);
}

void TBavStringGrid::MergeGroupRow(int row, int fromCol, bool summary) {
    const TGrouping* g = grouping_.get();
    MergeCells(fromCol, row, ColCount() - fromCol, 1);
    SetCellBrushColor(fromCol, row, summary ? g->SummaryColor() : g->HeaderColor());
    SetCellBrushColorTo(fromCol, row, summary ? g->SummaryColorTo() : g->HeaderColorTo());
    SetCellFontColor(fromCol, row, summary ? g->SummaryTextColor() : g->HeaderTextColor());
}

void TBavStringGrid::ClearGroupRowLook(int row, int fromCol, bool summary) {
    if (summary ? grouping_->MergeSummary() : grouping_->MergeHeader()) {
        SplitCells(fromCol, row);
        return;
    }
    SetRowColor(row, clNone);
    SetRowColorTo(row, clNone);
    SetRowFontColor(row, clNone);
}

void TBavStringGrid::Group(int col) {
    PostPendingEdit(true);
    if (!GroupableColumn(this, col)) return;
    if (groupColumn_ >= 0) UnGroup();
    if (RowCount() + NumHiddenRows() <= std::max(FixedRows(), FirstDataRow())) return;
    TGridUpdateLock lock(this);
    RecordGroupColumn(col, false);
    const int textCol = col == 1 ? 2 : 1;
    const bool summary = grouping_->Summary(), mergeHeader = grouping_->MergeHeader();
    // Every row goes into the group of its value: the filter's rows are
    // filtered again once the groups stand, and the rows hidden by hand are
    // followed through the sort and hidden again inside their groups.
    const bool refilter = filterActive_;
    std::vector<int> byHand = UnHideAllListing(false);
    SplitMergesInGroupedColumn(this, col, FirstDataRow(), RowCount() - fixedFooters_);
    if (sortSettings_->AutoSortForGrouping()) {
        sortSettings_->SetColumn(col);
        TRowFlags<TDisplayRow> followed;
        for (const int row : byHand) followed.Set(TDisplayRow(row), true);
        {
            const ValueRestorer follow(followedThroughSort_, std::move(followed));
            QSort();
            followed = followedThroughSort_;
        }
        byHand.clear();
        for (const TDisplayRow row : followed.Flagged()) byHand.push_back(row.value);
    }
    const int fixedRows = FirstDataRow(), end = RowCount() - fixedFooters_;
    // Each run of equal values gets a header before it and, with summaries,
    // a summary row after it: all of them go in at once. The runs go by the
    // texts shown, and by the texts stored too: the node keeps one stored
    // text, which every row of its group takes back when the grouping ends,
    // so rows shown alike that hold different texts are groups of their own.
    std::vector<AnsiString> values, stored;
    std::vector<int> at, headers, summaries;
    for (int b = fixedRows; b < end; ++b) {
        const AnsiString value = GetDisplayText(col, b);
        if (!values.empty() && value == values.back() && Cells(col, b) == stored.back()) continue;
        if (summary && !values.empty()) {
            summaries.push_back(b + int(at.size()));
            at.push_back(b);
        }
        headers.push_back(b + int(at.size()));
        at.push_back(b);
        values.push_back(value);
        stored.push_back(Cells(col, b));
    }
    if (summary && !values.empty()) {
        summaries.push_back(end + int(at.size()));
        at.push_back(end);
    }
    SplitMergesBetweenGroups(this, at);
    InsertRowsBefore(RowsOf<TDisplayRow>(at));
    CellsChanged(TRect(0, at.front(), ColCount() - 1, RowCount() - 1));
    // Spans count real rows: the filter's rows among a group's are its own.
    for (std::size_t g = 0; g < headers.size(); ++g) {
        const int header = headers[g];
        const int next = summary ? summaries[g] : g + 1 < headers.size() ? headers[g + 1] : RowCount() - fixedFooters_;
        SetCells(textCol, header, values[g]);
        if (!mergeHeader) ColorGroupRow(header, false);
        const TRealRow realHeader = RealRowOf(TDisplayRow(header));
        AddNode(realHeader.value, RealRowOf(TDisplayRow(next)).value - realHeader.value);
        // The node keeps the stored value: the text column may be taken
        // out while grouped, and ungrouping writes the value back from here.
        NodeGraphic(TDisplayRow(header))->SetCellText(stored[g]);
    }
    for (int row : summaries) {
        MarkSummaryRow(RealRowOf(TDisplayRow(row)).value);
        if (!grouping_->MergeSummary()) ColorGroupRow(row, true);
    }
    // The filter tests the grouped column before it goes.
    ShiftPastHeaders(byHand, at);
    HideRowList(byHand);
    if (refilter) ApplyFilter();
    groupTextColumn_ = textCol;
    SetAsideGroupedConditions(col);
    RemoveCols(col, 1);
    // Only rows the grid made are merged: without summary rows, the row
    // before a header is data.
    if (mergeHeader || grouping_->MergeSummary())
        for (int row = fixedRows; row < RowCount(); ++row) {
            if (IsNodeRow(row)) {
                if (mergeHeader) MergeGroupRow(row, 1, false);
            } else if (grouping_->MergeSummary() && IsSummaryRow(row)) {
                MergeGroupRow(row, 1, true);
            }
        }
    // The node glyphs take their indent from column 0's text: the column
    // grows by it while grouped, so that a number there keeps its digits.
    groupIndentWidth_ = cellNode_->NodeIndent();
    SetColWidths(0, ColWidths(0) + groupIndentWidth_);
    if (fixedRows < RowCount()) SetRow(fixedRows);
}

// An area that takes in a header or a summary would also keep a group's
// value from its header: it is split before the grouping ends.
void TBavStringGrid::SplitMergesOverGroupRows() {
    SplitMergesOverRowsThatGo(this, [this](int row) { return IsNodeRow(row) || IsSummaryRow(row); });
}

void TBavStringGrid::UnGroup() {
    PostPendingEdit(true);
    if (groupColumn_ <= 0) return;
    SplitMergesOverGroupRows();
    ExpandAll();
    SplitMergesOverGroupRows();
    const int col = groupColumn_;
    // A grouping that sub-groups alone kept its column: its levels give
    // their values back into it, and no column comes in.
    const bool kept = groupColumnKept_;
    TGridUpdateLock lock(this);
    if (!kept) {
        InsertCols(col, 1);
        SetColWidths(col, groupColWidth_);
        PutBackGroupedConditions(col);
    }
    const int fixedRows = FirstDataRow();
    if (fixedRows > 0 && !kept) SetCells(col, 0, groupHeaderText_);
    if (fixedFooters_ > 0 && !kept) SetCells(col, RowCount() - 1, groupFooterText_);
    // Expanded, only the filter's rows are hidden, each inside its group:
    // they come back for the walk and are hidden again after it.
    const std::vector<int> filtered = UnHideAllListing(true);
    // A row's cell each level writes its value back into is its own, not
    // an area's that a neighbour's text would take.
    for (const TSubGroupColumns& level : subGroupColumns_)
        if (level.valueCol >= 0) SplitMergesInGroupedColumn(this, level.valueCol, fixedRows, RowCount() - fixedFooters_);
    SetColWidths(0, std::max(0, ColWidths(0) - groupIndentWidth_));
    groupIndentWidth_ = 0;
    // Header and summary rows are known by their graphic, not by a node's
    // span: rows removed or inserted inside a group leave spans behind.
    // They go together in one pass; the rows between take their header's
    // value, and a sub-header's in the column it folds (its level key, as
    // the grouped view counts columns), each as TGroupValue gives it.
    // A row after a summary, or put in after the last group outside every
    // node, belongs to no group and stays empty.
    TGroupValue value;
    std::map<int, TGroupValue> subValues;
    std::vector<int> groupRows;
    for (int b = fixedRows; b <= RowCount() - fixedFooters_ - 1; ++b) {
        TCellGraphic* node = NodeGraphic(TDisplayRow(b));
        if (!node && !IsSummaryRow(b)) {
            if (OutsideEveryNode(this, b)) continue;
            GetCellProperties(0, b)->SetNodeLevel(0);
            if (!kept) value.WriteInto(this, col, b);
            for (auto& [subCol, subValue] : subValues) subValue.WriteInto(this, subCol, b);
            continue;
        }
        if (!node) {
            value.Clear();
            subValues.clear();
        } else {
            const int level = node->CellTag().AsInteger();
            if (level < 0) {
                value.Start(node->CellText(), this, groupTextColumn_, b);
                subValues.clear();
            } else if (const TSubGroupColumns* sub = SubGroupLevel(level); sub && sub->valueCol >= 0) {
                subValues[sub->valueCol].Start(node->CellText(), this, sub->textCol, b);
            }
            if (nodeCount_ > 0) --nodeCount_;
        }
        // The row's cells and objects go with it.
        ClearGroupRowLook(b, 1, !node);
        RemoveCellGraphic(0, b);
        groupRows.push_back(b);
    }
    DeleteRowList(groupRows);
    HideRowList({}, RowsLeftAfterRemoval(filtered, groupRows));
    groupColumn_ = groupTextColumn_ = -1;
    groupColumnKept_ = false;
    subGroupColumns_.clear();
}

// Only a filter on hides a group it leaves without a row: a group emptied
// by removals keeps its header in view otherwise.
void TBavStringGrid::HideAgain(TRowsOutOfView rows) {
    if (filterActive_)
        HideRowsAgain(rows.folded, std::move(rows.filtered));
    else
        HideRowList(rows.folded);
}

const TBavStringGrid::TSubGroupColumns* TBavStringGrid::SubGroupLevel(int tag) const {
    for (const TSubGroupColumns& level : subGroupColumns_)
        if (level.tag == tag) return &level;
    return nullptr;
}

void TBavStringGrid::RemapGroupColumns(const std::function<int(int)>& map) {
    if (groupColumn_ < 0) return;
    // The grouped column comes back after the column it stood after, or
    // after the nearest one left of it that stays.
    int left = groupColumn_ - 1;
    while (left > 0 && map(left) < 0) --left;
    groupColumn_ = std::max(0, map(left)) + 1;
    if (groupTextColumn_ >= 0) groupTextColumn_ = map(groupTextColumn_);
    for (TSubGroupColumns& level : subGroupColumns_) {
        if (level.valueCol >= 0) level.valueCol = map(level.valueCol);
        if (level.textCol >= 0) level.textCol = map(level.textCol);
    }
}

void TBavStringGrid::SubGroup(int col) {
    PostPendingEdit(true);
    if (!GroupableColumn(this, col)) return;
    // A column a level folds already holds no row's value: a second level
    // over it would give every row an empty value when the levels end.
    if (std::any_of(subGroupColumns_.begin(), subGroupColumns_.end(),
                    [col](const TSubGroupColumns& level) { return level.valueCol == col; }))
        return;
    TGridUpdateLock lock(this);
    // Inside a grouping the record stays the outer column's, which UnGroup
    // puts back; the sub-headers carry their own column. Rows put in after
    // its last group, outside every node, stay out of the sub-groups.
    const bool grouped = groupColumn_ >= 0;
    if (!grouped) RecordGroupColumn(col, true);
    ExpandAll();
    // Every row goes into the sub-group of its own value, the ones the
    // filter or the application hid too: they come into view for the walk,
    // and are hidden again once the sub-groups stand. The filter is not
    // tested again: its column may be one grouping took away, or the one
    // the sub-groups empty, and the rows it hid are hidden still.
    TRowsOutOfView outOfView = UnHideAllParted();
    // The headers' texts stand after the column, or in it when it is the
    // last: the header rows have it free.
    const int textCol = col + 1 < ColCount() ? col + 1 : col, end = RowCount() - fixedFooters_;
    SplitMergesInGroupedColumn(this, col, TBaseGrid::FixedRows(), end);
    auto isPlainRow = [this](int row) { return !IsNodeRow(row) && !IsSummaryRow(row); };
    // Each run of equal values between headers and summaries, the last row
    // compared too, gets a sub-header before it, a child of the node above;
    // all go in at once. As for Group, a run goes by the stored texts too:
    // its node keeps the one its rows take back when the level ends.
    std::vector<int> at, runEnds, levels;
    std::vector<AnsiString> values, stored;
    int level = 0;
    for (int b = TBaseGrid::FixedRows(); b < end; ++b) {
        if (IsNodeRow(b)) level = GetNodeLevel(b);
        if (!isPlainRow(b)) continue;
        if (grouped && OutsideEveryNode(this, b)) continue;
        const AnsiString value = GetDisplayText(col, b);
        if (!runEnds.empty() && runEnds.back() == b && value == values.back() && Cells(col, b) == stored.back()) {
            ++runEnds.back();
            continue;
        }
        at.push_back(b);
        runEnds.push_back(b + 1);
        levels.push_back(level);
        values.push_back(value);
        stored.push_back(Cells(col, b));
    }
    if (at.empty()) {
        HideAgain(std::move(outOfView));
        return;
    }
    subGroupColumns_.push_back({col, col, textCol});
    // The nodes around the runs widen by the sub-headers put inside them.
    SplitMergesBetweenGroups(this, at);
    InsertRowsBefore(RowsOf<TDisplayRow>(at));
    CellsChanged(TRect(0, at.front(), ColCount() - 1, RowCount() - 1));
    for (std::size_t k = 0; k < at.size(); ++k) {
        const int header = at[k] + int(k), runEnd = runEnds[k] + int(k) + 1;
        GetCellProperties(0, header)->SetNodeLevel(levels[k]);
        SetCells(textCol, header, values[k]);
        if (grouping_->MergeHeader())
            MergeGroupRow(header, textCol, false);
        else
            ColorGroupRow(header, false);
        for (int row = header + 1; row < runEnd; ++row) SetCells(col, row, "");
        const TRealRow realHeader = RealRowOf(TDisplayRow(header));
        AddNode(realHeader.value, RealRowOf(TDisplayRow(runEnd)).value - realHeader.value);
        TCellGraphic* node = NodeGraphic(TDisplayRow(header));
        node->SetCellTag(col);
        node->SetCellText(stored[k]);
    }
    ShiftPastHeaders(outOfView.folded, at);
    ShiftPastHeaders(outOfView.filtered, at);
    HideAgain(std::move(outOfView));
    SetRow(TBaseGrid::FixedRows());
}

void TBavStringGrid::RemoveGroupLevel(int col) {
    PostPendingEdit(true);
    // Only a sub-group level ends here, the one whose column is `col` now:
    // the walk writes a level's values into its column, and for a column
    // no level emptied it would write over every row's own text.
    const auto found = std::find_if(subGroupColumns_.begin(), subGroupColumns_.end(),
                                    [col](const TSubGroupColumns& l) { return l.valueCol == col; });
    if (found == subGroupColumns_.end()) return;
    const TSubGroupColumns level = *found;
    subGroupColumns_.erase(found);
    ExpandAll();
    const Variant tag(level.tag);
    SplitMergesOverRowsThatGo(this, [this, &tag](int row) {
        const TCellGraphic* node = NodeGraphic(TDisplayRow(row));
        return node && node->CellTag() == tag;
    });
    // The filter's rows have their values back too: they come back for the
    // walk and are hidden again after it.
    const std::vector<int> filtered = UnHideAllListing(true);
    // Each row takes its value back into its own cell, not an area's.
    SplitMergesInGroupedColumn(this, col, FirstDataRow(), RowCount() - fixedFooters_);
    // The level's headers go together once the walk is over: each taken
    // out alone would close up every row after it. Their nodes go then too:
    // a node taken away lowers the level of its rows, and the walk tells
    // a row outside every node by its level.
    // A header of its level or an outer one, or a summary row, ends a
    // sub-group; a row outside every node belongs to none.
    std::vector<int> headers;
    TGroupValue value;
    int depth = 0;
    for (int a = FirstDataRow(); a <= RowCount() - fixedFooters_ - 1; ++a) {
        TCellGraphic* node = NodeGraphic(TDisplayRow(a));
        if (node && node->CellTag() == tag) {
            depth = GetNodeLevel(a);
            value.Start(node->CellText(), this, level.textCol, a);
            if (level.textCol >= 0) ClearGroupRowLook(a, level.textCol, false);
            headers.push_back(a);
            continue;
        }
        if ((node && GetNodeLevel(a) <= depth) || IsSummaryRow(a)) value.Clear();
        if (node || IsSummaryRow(a) || OutsideEveryNode(this, a)) continue;
        value.WriteInto(this, col, a);
    }
    for (const int header : headers) RemoveNode(RealRowOf(TDisplayRow(header)).value);
    DeleteRowList(headers);
    allocatedRows_ = std::max(0, allocatedRows_ - int(headers.size()));
    HideRowList({}, RowsLeftAfterRemoval(filtered, headers));
}
