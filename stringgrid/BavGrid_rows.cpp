// Inserting, removing and clearing runs of rows and columns, keeping the
// side data in step (cell properties, heights, modified and selection
// flags, hidden rows, cell controls, the current cell), and splitting or
// merging the cells of a column vertically.
#include <algorithm>
#include <optional>

#include "stringgrid/BavDataRows.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavNamedRows.h"
#include "stringgrid/BavStandInRow.h"

namespace {

// Puts `count` blank cells into a hidden row's stored cells before `col`.
// An area of the row that they go through widens over them, as the areas
// in view do: each cell put in is covered as the area's next cell is (its
// look, which only shows once the area is split, included).
void InsertStoredCells(TBaseGrid* grid, TStrings* items, int col, int count) {
    TCellProperties* base = nullptr;
    int first = 0;
    for (int c = 0; c < std::min(col, items->Count()) && !base; ++c) {
        auto* cell = dynamic_cast<TCellProperties*>(items->Objects(c));
        if (cell && cell->IsBaseCell() && cell->CellSpanX() > 0 && c + cell->CellSpanX() >= col &&
            c + cell->CellSpanX() < items->Count()) {
            base = cell;
            first = c;
        }
    }
    for (int k = 0; k < count; ++k) items->Insert(col, "");
    if (!base) return;
    const int last = first + base->CellSpanX() + count;
    auto* next = dynamic_cast<TCellProperties*>(items->Objects(col + count));
    base->SetCellSpanX(last - first);
    for (int c = col; c <= last; ++c) {
        auto* cell = dynamic_cast<TCellProperties*>(items->Objects(c));
        if (!cell) {
            cell = new TCellProperties(grid, c, 0);
            if (next) cell->Assign(next);
            cell->SetControl(nullptr);
            items->SetObjects(c, cell);
        }
        cell->SetIsBaseCell(false);
        cell->SetCellSpanX(c - first);
        cell->SetCellSpanY(0);
    }
}

// `count` rows from `row` on, counted as `row` is.
template <typename Row>
std::vector<Row> RowRun(Row row, int count) {
    std::vector<Row> rows;
    rows.reserve(std::size_t(std::max(0, count)));
    for (int k = 0; k < count; ++k) rows.push_back(row + k);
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

// An area of a hidden row keeps the columns up to `last`; one that begins
// past it goes.
void TBavStringGrid::CutStoredMerges(TStrings* items, int last) {
    std::vector<int> kept;
    SplitStoredMerges(items, [&](int first, int right) {
        if (right <= last) return false;
        if (first < last) kept.push_back(first);
        return true;
    });
    for (const int first : kept)
        for (int c = first; c <= last; ++c)
            if (auto* cell = dynamic_cast<TCellProperties*>(items->Objects(c))) {
                cell->SetIsBaseCell(c == first);
                cell->SetCellSpanX(c == first ? last - first : c - first);
                cell->SetCellSpanY(0);
            }
}

// ---- Side data -------------------------------------------------------------------------------

void TBavStringGrid::TakeRow(int to, int from) {
    ExchangeRows(to, from);
    SetRowHeights(to, RowHeights(from));
}

void TBavStringGrid::FreeRowObjects(int row) {
    if (NodeGraphic(TDisplayRow(row)) && nodeCount_ > 0) --nodeCount_;
    // Past the row's stored columns no cell holds an object; a cell's
    // graphic is freed before the properties that hold it. The cells past
    // the count go with their row.
    for (int col = 0, stored = StoredColCount(row); col < stored; ++col)
        if (HasCellProperties(col, row)) {
            RemoveCellGraphic(col, row);
            FreeCellObject(col, row);
        }
}

void TBavStringGrid::ClearStoredRow(int row) {
    // Past the row's stored columns every cell is blank already; those past
    // the count go with the row.
    for (int col = 0, stored = StoredColCount(row); col < stored; ++col) {
        // A cell that never held anything is left without storage.
        if (!Objects(col, row) && CellText(col, row).empty()) continue;
        SetObjects(col, row, nullptr);
        SetCellText(col, row, "");
    }
}

int TBavStringGrid::HeldColCount(int row, int atLeast) const {
    int held = StoredColCount(row);
    while (held > atLeast && !Objects(held - 1, row) && CellText(held - 1, row).empty()) --held;
    return std::max(held, atLeast);
}

void TBavStringGrid::DropHiddenRowsFrom(TRealRow from) {
    TRowChange change{TRowChangeKind::TakenOut};
    for (int i = 0; i < hiddenRows_->Count(); ++i)
        if (const TRealRow row(HiddenRowAt(i)->Idx()); row >= from) change.real.push_back(row);
    ChangeRows(change, nullptr);
    // With no hidden row left the row in view is the one a grid always holds.
    if (hiddenRows_->Count() == 0) standInRow_ = false;
}

// A loaded row takes the mark of the row that stood at its place when
// that row was in view: marks kept by real row stay at their indexes while
// the hidden rows go with theirs.
void TBavStringGrid::PrepareLoad() {
    PostPendingEdit(true);
    if (groupColumn_ >= 0)
        UnGroup();
    else if (HasNodes())
        RemoveAllNodes();
    const bool realMarks = mouseActions_->DisjunctRowSelect() && marks_.ByRealRow();
    TRowFlags<TRealRow> marks = marks_.RealMarks();
    for (int i = 0; i < hiddenRows_->Count(); ++i) marks.Set(TRealRow(HiddenRowAt(i)->Idx()), false);
    // Rows hidden until none was in view took the fixed rows from the
    // platform: the title rows are fixed again before the load.
    const int fixedRows = FirstDataRow();
    DropHiddenRowsFrom(TRealRow(0));
    if (realMarks) marks_.PutRealMarks(std::move(marks));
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

// An area that an insertion of columns goes through grows by them: it is
// split before they come and merged again after.
std::vector<TGridRect> TBavStringGrid::SplitMergesAcrossColumns(int col, int count) {
    std::vector<TGridRect> grown;
    if (col <= 0) return grown;
    for (TGridRect area : MergedAreasIn({col - 1, 0, col - 1, RowCount() - 1})) {
        if (area.Right < col) continue;
        SplitCells(area.Left, area.Top);
        area.Right += count;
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
        if (area.Bottom > area.Top &&
            RealRowOf(TDisplayRow(area.Bottom)).value - RealRowOf(TDisplayRow(area.Top)).value != area.Bottom - area.Top)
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
    // The rows go in before the record named, wherever the gate's
    // validation put it; at the end they stay at the end.
    if (row < RowCount()) {
        const std::vector<int> named = PostKeepingRows(*this, {row});
        if (named.empty()) return;
        row = named.front();
    } else {
        PostPendingEdit(true);
        row = RowCount();
    }
    // The first row put in where every row is hidden is the stand-in row.
    if (IsStandInRow(*this, standInRow_, 0)) {
        ReleaseStandInRow();
        row = 0;
        if (--count == 0) return;
    }
    InsertRowsBefore(std::vector<TDisplayRow>(std::size_t(count), TDisplayRow(row)));
    // Rows put inside nodes are children of the innermost.
    if (HasNodes())
        if (const int level = int(NodesAround(row).size()); level > 0)
            for (int r = row; r < row + count; ++r) GetCellProperties(0, r)->SetNodeLevel(level);
    if (!ComponentState().Contains(csDestroying)) CellsChanged(TRect(0, row, ColCount() - 1, row + count));
}

void TBavStringGrid::InsertRowsBefore(const std::vector<TDisplayRow>& at) {
    if (at.empty() || at.front().value < 0 || at.back().value > RowCount()) return;
    const int count = int(at.size()), first = at.front().value;
    ChangeRows(RowsPutIn(at), [&] {
        const int before = RowCount();
        ResizeRows(before + count);
        // The new rows come from past the old count; the rows between them
        // move down as blocks.
        std::vector<int> order;
        order.reserve(std::size_t(RowCount() - first));
        std::size_t next = 0;
        for (int source = first, fresh = before; source < before || next < at.size();) {
            if (next < at.size() && at[next] == TDisplayRow(source)) {
                order.push_back(fresh++);
                ++next;
            } else {
                order.push_back(source++);
            }
        }
        PermuteRowsWithHeights(this, first, order);
        for (int k = 0; k < count; ++k) {
            const int row = at[std::size_t(k)].value + k;
            SetRowHeights(row, DefaultRowHeight());
            ClearStoredRow(row);
        }
    });
}

void TBavStringGrid::RemoveRows(int row, int count) {
    if (row < 0 || row >= RowCount() || count <= 0) return;
    count = std::min(count, RowCount() - row);
    // A pending edit is validated while its row is where the user left it;
    // the records named go, wherever its validation put them.
    std::vector<int> named = PostKeepingRows(*this, RowRun(row, count));
    std::sort(named.begin(), named.end());
    if (named.empty()) return;
    if (named.back() - named.front() + 1 != int(named.size())) return DeleteRowList(named);
    row = named.front();
    count = int(named.size());
    const std::vector<TDisplayRow> gone = RowRun(TDisplayRow(row), count);
    ChangeRows(RowsTakenOut(gone, false), [&] {
        for (const TDisplayRow r : gone) FreeRowObjects(r.value);
        TGridUpdateLock lock(this);
        const int oldTop = TopRow(), oldRow = Row(), footers = fixedFooters_;
        const bool footerVisible = floatingFooter_->Visible();
        floatingFooter_->SetVisible(false);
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
    });
    CellsChanged(TRect(0, row, ColCount() - 1, row + count));
    const int lastTop = RowCount() + TBaseGrid::FixedRows() - VisibleRowCount() - 2;
    if (TopRow() >= lastTop && RowCount() - VisibleRowCount() - 1 > 0) SetTopRow(lastTop);
    if (cellControls_->Count() > 0) UpdateCellControls();
}

// The rows below take the run's texts and objects; heights stay and the
// run's objects are not freed, yet the per-row stores follow the rows.
void TBavStringGrid::RemoveRowsText(int row, int count) {
    if (row < 0 || row >= RowCount() || count <= 0) return;
    count = std::min(count, RowCount() - row);
    ChangeRows(RowsTakenOut(RowRun(TDisplayRow(row), count), false), [&] {
        TGridUpdateLock lock(this);
        const int oldTop = TopRow(), oldRow = Row();
        for (int i = row; i + count < RowCount(); ++i) {
            for (int col = 0; col < AllColCount(); ++col) {
                SetCells(col, i, Cells(col, i + count));
                SetObjects(col, i, Objects(col, i + count));
            }
        }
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
    });
    CellsChanged(TRect(0, row, ColCount() - 1, row + count));
}

void TBavStringGrid::DeleteRowsRaw(int row, int count) {
    if (row < 0 || row >= RowCount() || count <= 0) return;
    DeleteRowList(RowRun(row, std::min(count, RowCount() - row)));
}

void TBavStringGrid::DeleteRowList(const std::vector<int>& list) {
    if (list.empty()) return;
    std::vector<int> named = PostKeepingRows(*this, list);
    std::sort(named.begin(), named.end());
    if (named.empty()) return;
    const std::vector<TDisplayRow> rows = RowsOf<TDisplayRow>(named);
    ChangeRows(RowsTakenOut(rows, false), [&] {
        for (const TDisplayRow row : rows) FreeRowObjects(row.value);
        CloseUpRows(rows);
    });
}

// The rows go through the road whatever the caller asks of the hidden
// rows: the grid keeps no store a caller could put in step itself, and
// one left at its old indexes would put hidden rows, marks and flags on
// the records that close up.
void TBavStringGrid::DeleteRowsCore(int row, int count, bool) {
    if (row < 0 || row >= RowCount() || count <= 0) return;
    const std::vector<TDisplayRow> rows = RowRun(TDisplayRow(row), std::min(count, RowCount() - row));
    ChangeRows(RowsTakenOut(rows, false), [&] { CloseUpRows(rows); });
}

void TBavStringGrid::CloseUpRows(const std::vector<TDisplayRow>& rows) {
    if (rows.empty()) return;
    const int first = rows.front().value, count = int(rows.size());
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
        // The rows that stay close up in one pass, with their heights; the
        // gone rows' cells end past the new count, where they are emptied.
        std::vector<int> order;
        std::size_t next = 0;
        for (int row = first; row < RowCount(); ++row) {
            if (next < rows.size() && rows[next] == TDisplayRow(row)) {
                ++next;
                continue;
            }
            order.push_back(row);
        }
        for (const TDisplayRow row : rows) order.push_back(row.value);
        PermuteRowsWithHeights(this, first, order);
        for (int row = RowCount() - count; row < RowCount(); ++row) ClearStoredRow(row);
        SetShownRowCount(RowCount() - count);
        KeepCurrentRow(oldRow, oldTop);
        if (Row() >= RowCount()) HideSelection();
    }
    CellsChanged(TRect(0, first, ColCount() - 1, rows.back().value + 1));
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
    if (mouseActions_->DisjunctRowSelect()) {
        for (int row = TBaseGrid::FixedRows(); row <= RowCount() - fixedFooters_ - 1; ++row)
            if (IsRowMarked(TDisplayRow(row)) && IsDataRow(*this, row)) rows.push_back(row);
    } else {
        const TGridRect selection = Selection();
        for (int row = std::max(0, selection.Top); row <= std::min(selection.Bottom, RowCount() - 1); ++row)
            if (IsDataRow(*this, row)) rows.push_back(row);
    }
    DeleteRowList(rows);
}

// ---- Columns ---------------------------------------------------------------------------------

// An editor open on a cell stores its value before the columns move, as it
// does before rows move (ChangeRows): another field may stand there after.
void TBavStringGrid::InsertCols(int col, int count) {
    if (count <= 0 || col < 0 || col > AllColCount()) return;
    PostPendingEdit(true);
    const int display = DisplayColIndex(col);
    const std::vector<TGridRect> merges = SplitMergesAcrossColumns(col, count);
    SetShownColCount(ColCount() + count);
    columnVisibility_.Insert(col, count);
    // The cells past the count move on with the columns before them, to
    // come back in their own columns should the count grow again; blank
    // cells at a row's end take no room.
    for (int row = 0; row < RowCount(); ++row) {
        const int filled = HeldColCount(row, AllColCount() - count);
        for (int i = filled + count - 1; i >= col + count; --i) {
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
        if (col <= items->Count()) InsertStoredCells(this, items, col, count);
    }
    MergeAreas(merges);
    const auto shifted = [col, count](int i) { return i >= col ? i + count : i; };
    RemapGroupColumns(shifted);
    RemapFilterColumns(shifted);
    RemapCellColumns(shifted);
    // The grouping's own column going out and in again is no user's move.
    if (groupColumn_ < 0) RemapSortColumns(shifted);
}

void TBavStringGrid::RemoveCols(int col, int count) {
    if (col < 0 || col >= AllColCount() || count <= 0) return;
    PostPendingEdit(true);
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
    // The cells past the count move back with the columns before them. The
    // last cells' objects now live further left; they leave their places
    // without being freed.
    for (int row = 0; row < RowCount(); ++row) {
        const int width = HeldColCount(row, AllColCount());
        for (int i = col; i + count < width; ++i) {
            SetCells(i, row, Cells(i + count, row));
            SetObjects(i, row, Objects(i + count, row));
        }
        for (int i = std::max(col, width - count); i < width; ++i) {
            SetObjects(i, row, nullptr);
            SetCellText(i, row, "");
        }
    }
    for (int i = display; i + shown < ColCount(); ++i) SetColWidths(i, ColWidths(i + shown));
    columnVisibility_.Remove(col, count);
    SetShownColCount(ColCount() - shown);
    const auto shifted = [col, count](int i) { return i < col ? i : i >= col + count ? i - count : -1; };
    RemapGroupColumns(shifted);
    RemapFilterColumns(shifted);
    RemapCellColumns(shifted);
    if (groupColumn_ < 0) RemapSortColumns(shifted);
    CellsChanged(TRect(col, 0, col + count, RowCount() - 1));
}

// ---- Clearing --------------------------------------------------------------------------------

void TBavStringGrid::ClearRect(int col1, int row1, int col2, int row2) {
    const bool destroying = ComponentState().Contains(csDestroying);
    // Text typed into a cell goes into it through validation first, as
    // before any change (splitting an area the rectangle cuts would post
    // it anyway, half-way); the rows emptied are the records named,
    // wherever the validation put them.
    if (editPending_ && !sortCleanup_ && !destroying && row1 >= 0 && row2 < RowCount()) {
        std::vector<int> named = PostKeepingRows(*this, RowRun(row1, row2 - row1 + 1));
        std::sort(named.begin(), named.end());
        for (std::size_t k = 0; k < named.size();) {
            std::size_t end = k + 1;
            while (end < named.size() && named[end] == named[end - 1] + 1) ++end;
            ClearRect(col1, named[k], col2, named[end - 1]);
            k = end;
        }
        return;
    }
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
    // The scratch rows of a sort are no cells of the application's: told of
    // them, a handler that keeps its list sorted would sort without end.
    if (!destroying && !sortCleanup_) CellsChanged(TRect(RealColIndex(col1), row1, RealColIndex(col2), row2));
}

void TBavStringGrid::ClearRows(int row, int count) {
    if (RowCount() > 0 && ColCount() > 0 && count > 0) ClearRect(0, row, AllColCount() - 1, row + count - 1);
}

void TBavStringGrid::ClearCols(int col, int count) {
    if (RowCount() > 0 && ColCount() > 0 && count > 0) ClearRect(col, 0, col + count - 1, RowCount() - 1);
}

void TBavStringGrid::ClearDataRows(int top, int bottom, const std::function<void(int first, int last)>& clear) {
    const std::vector<int> rows = DataRowsBetween(*this, top, bottom);
    std::vector<int> levels;
    for (std::size_t first = 0, last = 0; first < rows.size(); first = last + 1) {
        last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
        levels.clear();
        for (std::size_t k = first; k <= last; ++k) levels.push_back(RowLevel(TDisplayRow(rows[k])));
        clear(rows[first], rows[last]);
        for (std::size_t k = first; k <= last; ++k)
            if (levels[k - first] > 0) GetCellProperties(0, rows[k])->SetNodeLevel(levels[k - first]);
    }
}

// Marked rows are emptied in place. A group's header and summary rows are
// not data and stay as they are: an emptied header would rename its group,
// and UnGroup give every row of it the empty text.
void TBavStringGrid::ClearSelectedCells() {
    if (mouseActions_->DisjunctRowSelect()) {
        for (int row = TBaseGrid::FixedRows(); row < RowCount(); ++row)
            if (IsRowMarked(TDisplayRow(row))) ClearDataRows(row, row, [this](int first, int) { ClearRows(first, 1); });
    } else if (mouseActions_->DisjunctColSelect()) {
        for (int col = TBaseGrid::FixedCols(); col < ColCount(); ++col)
            if (GetColSelect(col))
                ClearDataRows(0, RowCount() - 1, [this, col](int first, int last) { ClearRect(col, first, col, last); });
    } else {
        const TGridRect selection = Selection();
        ClearDataRows(selection.Top, selection.Bottom, [this, &selection](int first, int last) {
            ClearRect(selection.Left, first, selection.Right, last);
        });
    }
}

// An editor open on a cell stores its value into the list being cleared,
// never into the one the application writes next. A grouped view ends its
// grouping with its list: left grouped without groups, the counts of the
// application's refill would be refused, and a later UnGroup would put the
// old grouped column back before every value the application wrote.
void TBavStringGrid::Clear() {
    PostPendingEdit(true);
    const bool destroying = ComponentState().Contains(csDestroying);
    if (!destroying && groupColumn_ > 0) UnGroup();
    if (!destroying && HasNodes()) RemoveAllNodes();
    if (RowCount() > 0 && ColCount() > 0) ClearRect(0, 0, AllColCount() - 1, RowCount() - 1);
    gotoText_.clear();
}

// ---- Merged areas ----------------------------------------------------------------------------

// The editor writes through into the area it stands on: one that moved
// under it would take the text a second time, into another cell.
void TBavStringGrid::MergeCells(int col, int row, int cols, int rows) {
    // The area begins on the record named, wherever the gate put it, and
    // ends with the grid's last row.
    const std::optional<int> named = PostKeepingRow(*this, row);
    if (!named) return;
    if (*named >= 0 && *named < RowCount()) rows = std::min(rows, RowCount() - *named);
    TBaseGrid::MergeCells(col, *named, cols, rows);
}

// The area split is the one on the record named, wherever the gate put it.
void TBavStringGrid::SplitCells(int col, int row) {
    if (const std::optional<int> named = PostKeepingRow(*this, row)) TBaseGrid::SplitCells(col, *named);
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

// A cell in an area over several columns, made by the application, stays in
// it: it ends the run of equal texts it stands in and starts none.
void TBavStringGrid::MergeColumnCells(int col, bool byTextOnly) {
    // The runs are of the texts the cells store: a text still in the editor
    // is validated first, and one refused never joins a run.
    PostPendingEdit(true);
    int start = TBaseGrid::FixedRows(), length = 1;
    const int last = RowCount() - fixedFooters_ - 1;
    for (int row = TBaseGrid::FixedRows() + 1; row <= last; ++row) {
        if (IsMergedHorizontally(col, row) || IsMergedHorizontally(col, row - 1) ||
            GetDisplayText(col, row) != GetDisplayText(col, row - 1) ||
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
