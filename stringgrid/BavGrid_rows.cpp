// Inserting, removing and clearing runs of rows and columns, keeping the
// side data in step (cell properties, heights, modified and selection
// flags, hidden rows, cell controls, the current cell), and splitting or
// merging the cells of a column vertically.
#include <algorithm>
#include <numeric>

#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavStandInRow.h"

namespace {

// Drops the flags at the ascending `indexes` (those past the list hold
// none), the others closing up, in one pass.
void EraseFlags(std::vector<char>& flags, const std::vector<int>& indexes) {
    std::size_t to = indexes.empty() ? flags.size() : std::size_t(std::max(0, indexes.front())), next = 0;
    for (std::size_t from = to; from < flags.size(); ++from) {
        while (next < indexes.size() && indexes[next] < int(from)) ++next;
        if (next < indexes.size() && indexes[next] == int(from)) continue;
        flags[to++] = flags[from];
    }
    flags.resize(std::min(to, flags.size()));
}

// Unset flags at the ascending `indexes` (as counted once they are in),
// the others moving past them, in one pass.
void InsertFlags(std::vector<char>& flags, const std::vector<int>& indexes) {
    std::vector<char> merged;
    merged.reserve(flags.size() + indexes.size());
    std::size_t source = 0, next = 0;
    for (int row = 0; source < flags.size(); ++row) {
        if (next < indexes.size() && indexes[next] == row) {
            merged.push_back(0);
            ++next;
        } else {
            merged.push_back(flags[source++]);
        }
    }
    flags.swap(merged);
}

// How many of the ascending `rows` lie before `row`.
int CountBefore(const std::vector<int>& rows, int row) {
    return int(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
}

std::vector<int> RowRun(int row, int count) {
    std::vector<int> rows(std::size_t(std::max(0, count)));
    std::iota(rows.begin(), rows.end(), row);
    return rows;
}

// Rows `first` onwards take the texts, objects and heights of the rows
// `order` names, in one pass: a row moved one at a time is invalidated on
// its own, at each of its places.
void PermuteRowsWithHeights(TStringGrid* grid, int first, const std::vector<int>& order) {
    std::vector<int> heights;
    heights.reserve(order.size());
    for (int from : order) heights.push_back(grid->RowHeights(from));
    grid->PermuteRows(first, order);
    for (std::size_t i = 0; i < heights.size(); ++i)
        if (grid->RowHeights(first + int(i)) != heights[i]) grid->SetRowHeights(first + int(i), heights[i]);
}

}  // namespace

// A hidden row keeps its areas in its stored cells (within the row: the
// areas over several rows were split when it was hidden).
void TBavStringGrid::SplitStoredMerges(TStrings* items, const std::function<bool(int first, int last)>& splits) {
    for (int col = 0; col < items->Count(); ++col) {
        auto* base = dynamic_cast<TCellProperties*>(items->Objects(col));
        if (!base || !base->IsBaseCell() || base->CellSpanX() <= 0) continue;
        const int last = std::min(items->Count() - 1, col + base->CellSpanX());
        if (!splits(col, last)) continue;
        for (int c = col; c <= last; ++c)
            if (auto* cell = dynamic_cast<TCellProperties*>(items->Objects(c))) {
                cell->SetIsBaseCell(true);
                cell->SetCellSpanX(-1);
                cell->SetCellSpanY(-1);
            }
    }
}

// ---- Side data -------------------------------------------------------------------------------

void TBavStringGrid::TakeRow(int to, int from) {
    ExchangeRows(to, from);
    SetRowHeights(to, RowHeights(from));
}

void TBavStringGrid::FreeRowObjects(int row) {
    if (NodeGraphic(row) && nodeCount_ > 0) --nodeCount_;
    for (int col = 0; col < AllColCount(); ++col)
        if (HasCellProperties(col, row)) RemoveCellGraphic(col, row);
    FreeCellObjects(0, row, AllColCount() - 1, row);
}

void TBavStringGrid::ClearStoredRow(int row) {
    for (int col = 0; col < AllColCount(); ++col) {
        // A cell that never held anything is left without storage.
        if (!Objects(col, row) && Cells(col, row).empty()) continue;
        SetObjects(col, row, nullptr);
        SetCellText(col, row, "");
    }
}

// Cell controls keep real rows: hiding and showing rows leaves them where
// they are, every road that puts rows in, takes them out or reorders them
// moves them with their rows.
std::vector<int> TBavStringGrid::RealRowsOf(const std::vector<int>& displayRows) const {
    std::vector<int> real;
    real.reserve(displayRows.size());
    for (int row : displayRows) real.push_back(RealRowIndex(row));
    return real;
}

void TBavStringGrid::MoveCellControlsOverInsertion(const std::vector<int>& realAt) {
    for (int i = 0; i < cellControls_->Count(); ++i) {
        TControlItem* item = cellControls_->GetItem(i);
        item->SetRow(item->Row() + CountBefore(realAt, item->Row() + 1));
    }
}

// A control on a row that goes keeps its cell.
void TBavStringGrid::MoveCellControlsOverRemoval(const std::vector<int>& realGone) {
    for (int i = 0; i < cellControls_->Count(); ++i) {
        TControlItem* item = cellControls_->GetItem(i);
        if (!std::binary_search(realGone.begin(), realGone.end(), item->Row()))
            item->SetRow(item->Row() - CountBefore(realGone, item->Row()));
    }
}

void TBavStringGrid::SwapCellControlRows(int row1, int row2) {
    const int real1 = RealRowIndex(row1), real2 = RealRowIndex(row2);
    for (int i = 0; i < cellControls_->Count(); ++i) {
        TControlItem* item = cellControls_->GetItem(i);
        if (item->Row() == real1)
            item->SetRow(real2);
        else if (item->Row() == real2)
            item->SetRow(real1);
    }
}

void TBavStringGrid::MoveCellControlsWithRows(int first, const std::vector<int>& from) {
    if (cellControls_->Count() == 0) return;
    std::vector<int> placeOf(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) placeOf[std::size_t(from[i] - first)] = int(i);
    for (int i = 0; i < cellControls_->Count(); ++i) {
        TControlItem* item = cellControls_->GetItem(i);
        if (IsHiddenRow(item->Row())) continue;
        const int display = DisplayRowIndex(item->Row());
        if (display >= first && display < first + int(from.size()))
            item->SetRow(RealRowIndex(first + placeOf[std::size_t(display - first)]));
    }
}

// A mark leaves with its row. Marks kept by display row go with every row
// that leaves the view; those kept by real row (RowSelectPersistent) stay
// on hidden rows and go only with rows removed.
void TBavStringGrid::DeleteRowMarks(const std::vector<int>& rows, bool removed) {
    if (!mouseActions_->DisjunctRowSelect()) return;
    if (!mouseActions_->RowSelectPersistent()) return EraseFlags(rowSelected_, rows);
    if (!removed) return;
    std::vector<int> real;
    real.reserve(rows.size());
    for (int row : rows) real.push_back(RealRowIndex(row));
    EraseFlags(rowSelected_, real);
}

void TBavStringGrid::InsertRowMarks(const std::vector<int>& rows) {
    if (mouseActions_->DisjunctRowSelect() && !rows.empty()) InsertFlags(rowSelected_, rows);
}

void TBavStringGrid::DropModifiedFlags(const std::vector<int>& rows) {
    if (showModified_->Enabled()) EraseFlags(rowModified_, rows);
}

void TBavStringGrid::PutBackModifiedFlags(const std::vector<int>& rows, const std::vector<char>& flags) {
    if (!showModified_->Enabled() || rows.empty()) return;
    InsertFlags(rowModified_, rows);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!flags[k]) continue;
        const auto row = std::size_t(rows[k]);
        if (row >= rowModified_.size()) rowModified_.resize(row + 1, 0);
        rowModified_[row] = 1;
    }
}

void TBavStringGrid::DropHiddenRowsFrom(int from) {
    int position = hiddenRows_->Count();
    while (position > 0 && HiddenRowAt(position - 1)->Idx() >= from) --position;
    std::vector<int> gone;
    for (int i = position; i < hiddenRows_->Count(); ++i) {
        TStrings* items = HiddenRowAt(i)->Items();
        gone.push_back(HiddenRowAt(i)->Idx());
        auto* properties = items->Count() > 0 ? dynamic_cast<TCellProperties*>(items->Objects(0)) : nullptr;
        if (properties && properties->GraphicObject() && properties->GraphicObject()->CellType() == ctNode &&
            nodeCount_ > 0)
            --nodeCount_;
        for (int col = 0; col < items->Count(); ++col) FreeStoredCellObject(items, col);
    }
    for (int i = hiddenRows_->Count() - 1; i >= position; --i) hiddenRows_->Delete(i);
    if (mouseActions_->DisjunctRowSelect() && mouseActions_->RowSelectPersistent()) EraseFlags(rowSelected_, gone);
    // With no hidden row left the row in view is the one a grid always holds.
    if (hiddenRows_->Count() == 0) standInRow_ = false;
}

// A loaded row takes the mark of the row that stood at its place when
// that row was in view: marks kept by real row stay at their indexes while
// the hidden rows go with theirs.
void TBavStringGrid::PrepareLoad() {
    if (groupColumn_ >= 0)
        UnGroup();
    else if (HasNodes())
        RemoveAllNodes();
    const bool realMarks = mouseActions_->DisjunctRowSelect() && mouseActions_->RowSelectPersistent();
    std::vector<char> marks = realMarks ? rowSelected_ : std::vector<char>();
    for (int i = 0; i < hiddenRows_->Count(); ++i)
        if (std::size_t(HiddenRowAt(i)->Idx()) < marks.size()) marks[std::size_t(HiddenRowAt(i)->Idx())] = 0;
    // Rows hidden until none was in view took the fixed rows from the
    // platform: the title rows are fixed again before the load.
    const int fixedRows = FirstDataRow();
    DropHiddenRowsFrom(0);
    if (realMarks) rowSelected_ = std::move(marks);
    if (TBaseGrid::FixedRows() < fixedRows) {
        if (RowCount() <= fixedRows) SetShownRowCount(fixedRows + 1);
        TBaseGrid::SetFixedRows(fixedRows);
    }
}

void TBavStringGrid::FinishLoad() {
    if (!filterActive_) return;
    TGridUpdateLock lock(this);
    ApplyFilter();
}

void TBavStringGrid::KeepCurrentRow(int oldRow, int oldTop) {
    if (oldRow < RowCount() - fixedFooters_) {
        SetRowEx(oldRow);
        SetTopRow(std::min(oldTop, std::max(TBaseGrid::FixedRows(), RowCount() - 1)));
    } else if (RowCount() - fixedFooters_ - 1 >= TBaseGrid::FixedRows()) {
        SetRowEx(RowCount() - fixedFooters_ - 1);
    } else {
        HideSelection();
    }
}

// An area that loses rows keeps the rows that stay: it is split before the
// rows go and merged again over what is left once the rows below moved up.
// When its base row goes, the base text moves to the first row that stays.
std::vector<TGridRect> TBavStringGrid::CutMergesAcrossRows(const std::vector<int>& rows) {
    std::vector<TGridRect> kept;
    if (!HasMergedAreas()) return kept;
    for (std::size_t start = 0, end = 0; start < rows.size(); start = end) {
        for (end = start + 1; end < rows.size() && rows[end] == rows[end - 1] + 1;) ++end;
        for (const TGridRect& area : MergedAreasIn({0, rows[start], AllColCount() - 1, rows[end - 1]})) {
            const int left = area.Bottom - area.Top + 1 - (CountBefore(rows, area.Bottom + 1) - CountBefore(rows, area.Top));
            SplitCells(area.Left, area.Top);
            if (left <= 0) continue;
            int first = area.Top;
            while (std::binary_search(rows.begin(), rows.end(), first)) ++first;
            if (first != area.Top) SetCells(area.Left, first, Cells(area.Left, area.Top));
            const int top = first - CountBefore(rows, first);
            kept.push_back({area.Left, top, area.Right, top + left - 1});
        }
    }
    return kept;
}

// An area that an insertion goes through grows by the inserted rows (or
// columns): it is split before they come and merged again after.
std::vector<TGridRect> TBavStringGrid::SplitMergesAcross(int index, int count, bool rows) {
    std::vector<TGridRect> grown;
    if (index <= 0) return grown;
    const TGridRect before = rows ? TGridRect{0, index - 1, AllColCount() - 1, index - 1}
                                  : TGridRect{index - 1, 0, index - 1, RowCount() - 1};
    for (TGridRect area : MergedAreasIn(before)) {
        if ((rows ? area.Bottom : area.Right) < index) continue;
        SplitCells(area.Left, area.Top);
        (rows ? area.Bottom : area.Right) += count;
        grown.push_back(area);
    }
    return grown;
}

// Rows that move apart (sorted, hidden, put back between others) cannot
// keep an area over several rows.
void TBavStringGrid::SplitVerticalMergesIn(int firstRow, int lastRow) {
    if (firstRow > lastRow) return;
    for (const TGridRect& area : MergedAreasIn({0, firstRow, AllColCount() - 1, lastRow}))
        if (area.Bottom > area.Top) SplitCells(area.Left, area.Top);
}

// Before hidden rows come back: the areas whose rows have hidden rows
// between them.
void TBavStringGrid::SplitMergesOverHiddenRows() {
    if (NumHiddenRows() == 0) return;
    for (const TGridRect& area : MergedAreasIn({0, 0, AllColCount() - 1, RowCount() - 1}))
        if (area.Bottom > area.Top && RealRowIndex(area.Bottom) - RealRowIndex(area.Top) != area.Bottom - area.Top)
            SplitCells(area.Left, area.Top);
}

void TBavStringGrid::MergeAreas(const std::vector<TGridRect>& areas) {
    for (const TGridRect& area : areas)
        if (area.Right > area.Left || area.Bottom > area.Top)
            MergeCells(area.Left, area.Top, area.Right - area.Left + 1, area.Bottom - area.Top + 1);
}

// ---- Rows ------------------------------------------------------------------------------------

void TBavStringGrid::InsertRows(int row, int count) {
    if (count <= 0 || row < 0 || row > RowCount()) return;
    // The first row put in where every row is hidden is the stand-in row.
    if (IsStandInRow(*this, standInRow_, 0)) {
        ReleaseStandInRow();
        row = 0;
        if (--count == 0) return;
    }
    MoveCellControlsOverInsertion(std::vector<int>(std::size_t(count), RealRowIndex(row)));
    InsertRowSelectMarks(row, count);
    const std::vector<TGridRect> merges = SplitMergesAcross(row, count, true);
    SetRowCount(RowCount() + count);
    // The new rows come from past the old count; the rows after them move
    // down as one block.
    std::vector<int> order = RowRun(RowCount() - count, count), following = RowRun(row, RowCount() - count - row);
    order.insert(order.end(), following.begin(), following.end());
    PermuteRowsWithHeights(this, row, order);
    for (int i = row; i < row + count; ++i) {
        SetRowHeights(i, DefaultRowHeight());
        ClearStoredRow(i);
    }
    if (showModified_->Enabled() && row < int(rowModified_.size()))
        rowModified_.insert(rowModified_.begin() + row, std::size_t(count), 0);
    ShiftHiddenRowsOverInsertion(row, count);
    if (HasNodes()) TakeRowsIntoNodes(row, count);
    MergeAreas(merges);
    if (!ComponentState().Contains(csDestroying)) CellsChanged(TRect(0, row, ColCount() - 1, row + count));
}

void TBavStringGrid::InsertRowsBefore(const std::vector<int>& at) {
    if (at.empty() || at.front() < 0 || at.back() > RowCount()) return;
    const int count = int(at.size());
    std::vector<int> placed, real;
    for (int k = 0; k < count; ++k) {
        placed.push_back(at[std::size_t(k)] + k);
        real.push_back(RealRowIndex(at[std::size_t(k)]) + k);
    }
    InsertRowMarks(mouseActions_->RowSelectPersistent() ? real : placed);
    MoveCellControlsOverInsertion(RealRowsOf(at));
    // An area that an insertion goes through grows by the rows inserted
    // inside it.
    std::vector<TGridRect> grown;
    if (HasMergedAreas())
        for (TGridRect area : MergedAreasIn({0, 0, AllColCount() - 1, RowCount() - 1})) {
            const int inside = CountBefore(at, area.Bottom + 1) - CountBefore(at, area.Top + 1);
            if (inside == 0) continue;
            SplitCells(area.Left, area.Top);
            area.Top += CountBefore(at, area.Top + 1);
            area.Bottom = area.Top + (area.Bottom - area.Top) + inside;
            grown.push_back(area);
        }
    int source = RowCount() - 1;
    SetRowCount(RowCount() + count);
    for (int row = RowCount() - 1, next = count - 1; row >= placed.front(); --row) {
        if (next >= 0 && placed[std::size_t(next)] == row) {
            --next;
            SetRowHeights(row, DefaultRowHeight());
            ClearStoredRow(row);
        } else {
            TakeRow(row, source--);
        }
    }
    if (showModified_->Enabled()) InsertFlags(rowModified_, placed);
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        TGridItem* item = HiddenRowAt(i);
        item->SetIdx(item->Idx() + CountBefore(at, item->Idx() - i));
    }
    MergeAreas(grown);
    if (!ComponentState().Contains(csDestroying)) CellsChanged(TRect(0, placed.front(), ColCount() - 1, RowCount() - 1));
}

void TBavStringGrid::RemoveRows(int row, int count) {
    if (row < 0 || row >= RowCount() || count <= 0) return;
    count = std::min(count, RowCount() - row);
    const std::vector<int> gone = RowRun(row, count);
    MoveCellControlsOverRemoval(RealRowsOf(gone));
    const std::vector<TGridRect> merges = CutMergesAcrossRows(gone);
    if (HasNodes()) ReleaseRowsFromNodes(gone);
    for (int gone = row; gone < row + count; ++gone) FreeRowObjects(gone);
    SelectCell(Col(), Row());
    {
        TGridUpdateLock lock(this);
        const int oldTop = TopRow(), oldRow = Row(), footers = fixedFooters_;
        const bool footerVisible = floatingFooter_->Visible();
        floatingFooter_->SetVisible(false);
        DeleteRowMarks(gone, true);
        if (showModified_->Enabled()) EraseFlags(rowModified_, gone);
        ShiftHiddenRowsOverRemoval(gone);
        for (int i = row; i < RowCount(); ++i) {
            if (i + count < RowCount())
                TakeRow(i, i + count);
            else
                ClearStoredRow(i);
        }
        SetShownRowCount(RowCount() - count);
        allocatedRows_ -= count;
        KeepCurrentRow(oldRow, oldTop);
        selectionHidden_ = false;
        floatingFooter_->SetVisible(footerVisible);
        fixedFooters_ = footers;
    }
    MergeAreas(merges);
    CellsChanged(TRect(0, row, ColCount() - 1, row + count));
    const int lastTop = RowCount() + TBaseGrid::FixedRows() - VisibleRowCount() - 2;
    if (TopRow() >= lastTop && RowCount() - VisibleRowCount() - 1 > 0) SetTopRow(lastTop);
    if (cellControls_->Count() > 0) UpdateCellControls();
}

void TBavStringGrid::RemoveRowsText(int row, int count) {
    if (row < 0 || row >= RowCount() || count <= 0) return;
    count = std::min(count, RowCount() - row);
    {
        TGridUpdateLock lock(this);
        const int oldTop = TopRow(), oldRow = Row();
        for (int i = row; i + count < RowCount(); ++i) {
            for (int col = 0; col < AllColCount(); ++col) {
                SetCells(col, i, Cells(col, i + count));
                SetObjects(col, i, Objects(col, i + count));
            }
        }
        DeleteRowMarks(RowRun(row, count), true);
        // The last rows' cells now live further up: the storage the
        // platform keeps past the new count must not hold them twice.
        for (int i = RowCount() - count; i < RowCount(); ++i) ClearStoredRow(i);
        SetShownRowCount(RowCount() - count);
        allocatedRows_ -= count;
        if (oldRow < RowCount()) {
            SetRowEx(oldRow);
            SetTopRow(std::min(oldTop, RowCount() - 1));
        } else if (TBaseGrid::FixedRows() < RowCount()) {
            SetRowEx(TBaseGrid::FixedRows());
            SetTopRow(TBaseGrid::FixedRows());
        }
    }
    ShiftHiddenRowsOverRemoval(RowRun(row, count));
    CellsChanged(TRect(0, row, ColCount() - 1, row + count));
}

void TBavStringGrid::DeleteRowsRaw(int row, int count) {
    if (row < 0 || row >= RowCount() || count <= 0) return;
    DeleteRowList(RowRun(row, std::min(count, RowCount() - row)));
}

void TBavStringGrid::DeleteRowList(const std::vector<int>& rows) {
    if (rows.empty()) return;
    MoveCellControlsOverRemoval(RealRowsOf(rows));
    const std::vector<TGridRect> merges = CutMergesAcrossRows(rows);
    if (HasNodes()) ReleaseRowsFromNodes(rows);
    if (showModified_->Enabled()) EraseFlags(rowModified_, rows);
    for (int row : rows) FreeRowObjects(row);
    DeleteRowsCore(rows, true);
    MergeAreas(merges);
}

void TBavStringGrid::DeleteRowsCore(int row, int count, bool adjustHiddenRows) {
    if (row < 0 || row >= RowCount() || count <= 0) return;
    DeleteRowsCore(RowRun(row, std::min(count, RowCount() - row)), adjustHiddenRows);
}

void TBavStringGrid::DeleteRowsCore(const std::vector<int>& rows, bool adjustHiddenRows) {
    if (rows.empty()) return;
    const int first = rows.front(), count = int(rows.size());
    const bool footerVisible = floatingFooter_->Visible();
    if (footerVisible) {
        BeginUpdate();
        floatingFooter_->SetVisible(false);
    }
    bool rowSelectRemoved = false;
    {
        TGridUpdateLock lock(this);
        const int oldTop = TopRow(), oldRow = Row();
        if (Options().Contains(goRowSelect)) {
            SetOptions(Options() - TGridOptions{goRowSelect});
            rowSelectRemoved = true;
        }
        if (HasNodes() && ColCount() > 1) SetCol(1);
        DeleteRowMarks(rows, adjustHiddenRows);
        if (adjustHiddenRows) ShiftHiddenRowsOverRemoval(rows);
        // The rows that stay close up in one pass, with their heights; the
        // gone rows' cells end past the new count, where they are emptied.
        std::vector<int> order;
        std::size_t next = 0;
        for (int row = first; row < RowCount(); ++row) {
            if (next < rows.size() && rows[next] == row) {
                ++next;
                continue;
            }
            order.push_back(row);
        }
        order.insert(order.end(), rows.begin(), rows.end());
        PermuteRowsWithHeights(this, first, order);
        for (int row = RowCount() - count; row < RowCount(); ++row) ClearStoredRow(row);
        SetShownRowCount(RowCount() - count);
        KeepCurrentRow(oldRow, oldTop);
        if (Row() >= RowCount()) HideSelection();
    }
    CellsChanged(TRect(0, first, ColCount() - 1, rows.back() + 1));
    if (TopRow() >= RowCount() - 1) SetTopRow(std::max(TBaseGrid::FixedRows(), RowCount() - 1));
    if (Row() >= RowCount()) {
        HideSelection();
        selectionHidden_ = false;
    } else if (rowSelectRemoved) {
        SetOptions(Options() + TGridOptions{goRowSelect});
    }
    if (footerVisible) {
        floatingFooter_->SetVisible(true);
        EndUpdate();
    }
}

// The marked rows (or the selection's) go in one pass. A group's header
// and summary rows are not data: they stay with their group.
void TBavStringGrid::RemoveSelectedRows() {
    TGridUpdateLock lock(this);
    std::vector<int> rows;
    const auto data = [this](int row) { return !HasNodes() || !IsGroupFrameRow(row); };
    if (mouseActions_->DisjunctRowSelect()) {
        for (int row = TBaseGrid::FixedRows(); row <= RowCount() - fixedFooters_ - 1; ++row)
            if (IsRowMarked(TDisplayRow(row)) && data(row)) rows.push_back(row);
    } else {
        const TGridRect selection = Selection();
        for (int row = std::max(0, selection.Top); row <= std::min(selection.Bottom, RowCount() - 1); ++row)
            if (data(row)) rows.push_back(row);
    }
    DeleteRowList(rows);
}

// ---- Columns ---------------------------------------------------------------------------------

void TBavStringGrid::InsertCols(int col, int count) {
    if (count <= 0 || col < 0 || col > AllColCount()) return;
    const int display = DisplayColIndex(col);
    const std::vector<TGridRect> merges = SplitMergesAcross(col, count, false);
    SetShownColCount(ColCount() + count);
    columnVisibility_.Insert(col, count);
    for (int i = AllColCount() - 1; i >= col + count; --i) {
        for (int row = 0; row < RowCount(); ++row) {
            SetCells(i, row, Cells(i - count, row));
            SetObjects(i, row, Objects(i - count, row));
        }
    }
    for (int i = ColCount() - 1; i >= display + count; --i) SetColWidths(i, ColWidths(i - count));
    for (int i = 0; i < count; ++i) {
        SetColWidths(display + i, DefaultColWidth());
        ClearCol(col + i);
    }
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        TStrings* items = HiddenRowAt(i)->Items();
        if (col > items->Count()) continue;
        SplitStoredMerges(items, [col](int first, int last) { return first < col && last >= col; });
        for (int k = 0; k < count; ++k) items->Insert(col, "");
    }
    MergeAreas(merges);
    RemapGroupColumns([col, count](int i) { return i >= col ? i + count : i; });
}

void TBavStringGrid::RemoveCols(int col, int count) {
    if (col < 0 || col >= AllColCount() || count <= 0) return;
    count = std::min(count, AllColCount() - col);
    const int display = DisplayColIndex(col);
    int shown = 0;
    for (int i = col; i < col + count; ++i) shown += IsHiddenColumn(i) ? 0 : 1;
    ClearCols(col, count);
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        TStrings* items = HiddenRowAt(i)->Items();
        SplitStoredMerges(items, [&](int first, int last) { return first < col + count && last >= col; });
        for (int k = 0; k < count && col < items->Count(); ++k) {
            FreeStoredCellObject(items, col);
            items->Delete(col);
        }
    }
    for (int i = col; i + count < AllColCount(); ++i) {
        for (int row = 0; row < RowCount(); ++row) {
            SetCells(i, row, Cells(i + count, row));
            SetObjects(i, row, Objects(i + count, row));
        }
    }
    for (int i = display; i + shown < ColCount(); ++i) SetColWidths(i, ColWidths(i + shown));
    // The last columns' objects now live further left; they leave the grid
    // without being freed.
    for (int i = AllColCount() - count; i < AllColCount(); ++i) ClearCol(i);
    columnVisibility_.Remove(col, count);
    SetShownColCount(ColCount() - shown);
    RemapGroupColumns([col, count](int i) { return i < col ? i : i >= col + count ? i - count : -1; });
    CellsChanged(TRect(col, 0, col + count, RowCount() - 1));
}

// ---- Clearing --------------------------------------------------------------------------------

void TBavStringGrid::ClearRect(int col1, int row1, int col2, int row2) {
    const bool destroying = ComponentState().Contains(csDestroying);
    // The scratch rows of a sort share their objects with real rows: their
    // merges are not theirs to split.
    if (!sortCleanup_ && !destroying) SplitCellsIn({col1, row1, col2, row2});
    for (int row = row1; row <= row2; ++row)
        for (int col = col1; col <= col2; ++col) {
            if (HasCellProperties(col, row)) {
                if (sortCleanup_) {
                    ClearCell(col, row);
                } else {
                    RemoveCellGraphic(col, row);
                    ReplaceCellObject(col, row, nullptr);
                }
            }
            if (!destroying && !Cells(col, row).empty()) SetCellText(col, row, "");
        }
    if (!destroying) CellsChanged(TRect(RealColIndex(col1), row1, RealColIndex(col2), row2));
}

void TBavStringGrid::ClearRows(int row, int count) {
    if (RowCount() > 0 && ColCount() > 0 && count > 0) ClearRect(0, row, AllColCount() - 1, row + count - 1);
}

void TBavStringGrid::ClearCols(int col, int count) {
    if (RowCount() > 0 && ColCount() > 0 && count > 0) ClearRect(col, 0, col + count - 1, RowCount() - 1);
}

void TBavStringGrid::ClearSelectedCells() {
    if (mouseActions_->DisjunctRowSelect()) {
        for (int row = TBaseGrid::FixedRows(); row < RowCount(); ++row)
            if (IsRowMarked(TDisplayRow(row))) ClearRows(row, 1);
    } else if (mouseActions_->DisjunctColSelect()) {
        for (int col = TBaseGrid::FixedCols(); col < ColCount(); ++col)
            if (GetColSelect(col)) ClearCols(col, 1);
    } else {
        const TGridRect selection = Selection();
        ClearRect(selection.Left, selection.Top, selection.Right, selection.Bottom);
    }
}

void TBavStringGrid::Clear() {
    if (!ComponentState().Contains(csDestroying) && HasNodes()) RemoveAllNodes();
    if (RowCount() > 0 && ColCount() > 0) ClearRect(0, 0, AllColCount() - 1, RowCount() - 1);
    gotoText_.clear();
}

// ---- Vertical merges of one column -----------------------------------------------------------

void TBavStringGrid::SplitColumnCells(int col) {
    for (int row = 0; row < RowCount() - fixedFooters_ - 1;) {
        if (!IsMergedVertically(col, row)) {
            ++row;
            continue;
        }
        const int span = GetCellSpan(col, row).Y;
        SplitCells(col, row);
        row += span + 1;
    }
}

void TBavStringGrid::MergeColumnCells(int col, bool byTextOnly) {
    int start = TBaseGrid::FixedRows(), length = 1;
    const int last = RowCount() - fixedFooters_ - 1;
    for (int row = TBaseGrid::FixedRows() + 1; row <= last; ++row) {
        if (GetDisplayText(col, row) != GetDisplayText(col, row - 1) ||
            (!byTextOnly && !RowsShareMergedCells(row, row - 1))) {
            if (length > 1) MergeCells(col, start, 1, length);
            start = row;
            length = 1;
        } else {
            ++length;
        }
    }
    if (length > 1) MergeCells(col, start, 1, length);
}
