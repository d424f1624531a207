// TStringGrid's cell storage: rows of cells grown as cells are written,
// and the column and row lists that view it.
#include <algorithm>

#include "platform/rtl/valuerestorer.h"
#include "platform/ui/grids.h"
#include "platform/ui/grids_internal.h"

using grids_internal::MoveItem;

// One column (or row) of the grid as a list: line i is the cell at
// position i along it.
class TStringGrid::LineStrings : public TStrings {
public:
    // Holds no cells of its own: each read or write goes through the grid's Cells and Objects at
    // the position mapped by Col and Row, so a list always shows the grid's current contents.
    LineStrings(TStringGrid* grid, bool isColumn, int index) : grid_(grid), isColumn_(isColumn), index_(index) {}

    // Only the first GetCount lines are written. Source lines past that are dropped, and lines the
    // source lacks are cleared. For example, a column of a grid with RowCount 5 assigned 3 strings
    // gets them in rows 0 to 2, and rows 3 and 4 get empty text and no object. A source that is
    // not a TStrings goes to the base class.
    void Assign(TPersistent* source) override {
        auto* strings = dynamic_cast<TStrings*>(source);
        if (!strings) {
            TStrings::Assign(source);
            return;
        }
        const int count = GetCount();
        for (int i = 0; i < count; ++i) {
            const bool inSource = i < strings->Count();
            Put(i, inSource ? strings->Strings(i) : AnsiString());
            PutObject(i, inSource ? strings->Objects(i) : nullptr);
        }
    }

    int Add(const AnsiString& s) override { return AddObject(s, nullptr); }
    // A line's length is fixed by the grid, so adding means filling the first blank position, one
    // with empty text and no object. The result is that position's index, and it raises when every
    // position holds something.
    int AddObject(const AnsiString& s, TObject* object) override {
        const int count = GetCount();
        for (int i = 0; i < count; ++i) {
            if (Get(i).empty() && !GetObject(i)) {
                Put(i, s);
                PutObject(i, object);
                return i;
            }
        }
        RaiseInvalidGridOperation("Grid line is full");
    }
    void Clear() override {
        const int count = GetCount();
        for (int i = 0; i < count; ++i) {
            Put(i, {});
            PutObject(i, nullptr);
        }
    }
    // Deleting or inserting would shift the other cells along the line and change its length,
    // which the grid's column or row count decides, so both raise.
    void Delete(int) override { RaiseInvalidGridOperation("Grid lines cannot delete cells"); }
    void Insert(int, const AnsiString&) override { RaiseInvalidGridOperation("Grid lines cannot insert cells"); }

protected:
    AnsiString Get(int index) const override { return grid_->Cells(Col(index), Row(index)); }
    // A column runs down the rows, so its length is RowCount; a row runs across, so its length is
    // ColCount.
    int GetCount() const override { return isColumn_ ? grid_->RowCount() : grid_->ColCount(); }
    TObject* GetObject(int index) const override { return grid_->Objects(Col(index), Row(index)); }
    void Put(int index, const AnsiString& s) override { grid_->SetCells(Col(index), Row(index), s); }
    void PutObject(int index, TObject* object) override { grid_->SetObjects(Col(index), Row(index), object); }

private:
    // The fixed index goes in the line's own dimension, and the list index goes in the other.
    int Col(int i) const { return isColumn_ ? index_ : i; }
    int Row(int i) const { return isColumn_ ? i : index_; }

    TStringGrid* grid_;
    bool isColumn_;
    int index_;
};

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) {}

TStringGrid::~TStringGrid() = default;

// Only negative positions raise. A position past the stored cells or past the grid's counts is
// accepted, and reads there give an empty cell.
void TStringGrid::CheckCell(int col, int row) const {
    if (col < 0 || row < 0)
        RaiseInvalidGridOperation("Grid index out of range");
}

// Read-only lookup that never allocates. It gives nullptr when the row is not stored or the row is
// shorter than col, since rows are stored with lengths of their own.
const TStringGrid::Cell* TStringGrid::FindCell(int col, int row) const {
    CheckCell(col, row);
    if (row >= static_cast<int>(rows_.size()))
        return nullptr;
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    if (col >= static_cast<int>(cells.size()))
        return nullptr;
    return &cells[static_cast<std::size_t>(col)];
}

// Grows storage just enough to hold the cell: the row list up to row+1 rows and that row up to
// col+1 cells, with new cells default-constructed. The reference stays valid only until another
// write grows the same vectors.
TStringGrid::Cell& TStringGrid::CellForWrite(int col, int row) {
    CheckCell(col, row);
    if (row >= static_cast<int>(rows_.size()))
        rows_.resize(static_cast<std::size_t>(row) + 1);
    auto& cells = rows_[static_cast<std::size_t>(row)];
    if (col >= static_cast<int>(cells.size()))
        cells.resize(static_cast<std::size_t>(col) + 1);
    return cells[static_cast<std::size_t>(col)];
}

// Returns a copy, whereas CellText hands out a reference to the stored text, or to a shared static
// empty string when no cell is stored.
AnsiString TStringGrid::Cells(int col, int row) const {
    return CellText(col, row);
}

const AnsiString& TStringGrid::CellText(int col, int row) const {
    static const AnsiString empty;
    const Cell* cell = FindCell(col, row);
    return cell ? cell->text : empty;
}

void TStringGrid::SetCells(int col, int row, const AnsiString& value) {
    // An empty text where no cell is stored yet reads as it is: storing it
    // would make every blank cell written cost a cell.
    if (!value.empty() || FindCell(col, row)) CellForWrite(col, row).text = value;
    // The cell is repainted even when nothing was stored, because a blank write over a stored cell
    // still changes what is shown.
    InvalidateCell(col, row);
    // A write that comes from the in-place editor itself (SetEditText sets settingEditText_) must
    // not reload that editor. Any other write may have changed the current cell under the editor.
    if (!settingEditText_) CellSetByCode(col, row);
}

void TStringGrid::CellSetByCode(int col, int row) {
    // Only the current cell's editor can be showing the old text, so only that one is invalidated.
    if (col == Col() && row == Row()) InvalidateEditor();
}

// Counts the cells actually stored in the row, not ColCount. It gives 0 for negative or unstored
// rows rather than raising.
int TStringGrid::StoredColCount(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return 0;
    return static_cast<int>(rows_[static_cast<std::size_t>(row)].size());
}

TObject* TStringGrid::Objects(int col, int row) const {
    const Cell* cell = FindCell(col, row);
    return cell ? cell->object : nullptr;
}

// Unlike SetCells, this always allocates the cell, even for nullptr.
void TStringGrid::SetObjects(int col, int row, TObject* value) {
    CellForWrite(col, row).object = value;
}

// The list for an index is created on the first request and kept, so later calls give back the
// same object. CheckCell(index, 0) only rejects a negative index.
TStrings* TStringGrid::Cols(int index) {
    CheckCell(index, 0);
    auto& list = cols_[index];
    if (!list)
        list = std::make_unique<LineStrings>(this, true, index);
    return list.get();
}

void TStringGrid::SetCols(int index, TStrings* value) {
    Cols(index)->Assign(value);
}

TStrings* TStringGrid::Rows(int index) {
    CheckCell(0, index);
    auto& list = rowLists_[index];
    if (!list)
        list = std::make_unique<LineStrings>(this, false, index);
    return list.get();
}

void TStringGrid::SetRows(int index, TStrings* value) {
    Rows(index)->Assign(value);
}

// Rows past the stored ones are created first, so swapping with an unstored row moves the stored
// cells into it and leaves the other row empty.
void TStringGrid::ExchangeRows(int rowA, int rowB) {
    CheckCell(0, rowA);
    CheckCell(0, rowB);
    if (rowA == rowB)
        return;
    const auto needed = static_cast<std::size_t>(std::max(rowA, rowB)) + 1;
    if (rows_.size() < needed)
        rows_.resize(needed);
    rows_[static_cast<std::size_t>(rowA)].swap(rows_[static_cast<std::size_t>(rowB)]);
    InvalidateRow(rowA);
    InvalidateRow(rowB);
}

// order[i] names the row whose cells go to row first+i, so the new row first+i gets the old row
// order[i].
void TStringGrid::PermuteRows(int first, const std::vector<int>& order) {
    const int count = static_cast<int>(order.size());
    CheckCell(0, first);
    std::vector<char> taken(order.size(), 0);
    // Each entry must lie in [first, first+count) and appear once, so order is a permutation of
    // that range; anything else raises before any row moves.
    for (const int from : order) {
        if (from < first || from >= first + count || taken[static_cast<std::size_t>(from - first)])
            RaiseInvalidGridOperation("Grid index out of range");
        taken[static_cast<std::size_t>(from - first)] = 1;
    }
    if (count == 0)
        return;
    const auto end = static_cast<std::size_t>(first + count);
    if (rows_.size() < end)
        rows_.resize(end);
    // In place, one cycle of the permutation at a time: a large grid's rows
    // are not copied out and back. `taken` now marks the rows still to place.
    auto row = [&](int offset) -> std::vector<Cell>& { return rows_[static_cast<std::size_t>(first + offset)]; };
    // Trace with first 0 and order {2,0,1}. Row 0 is held, row 0 takes row 2, row 2 takes row 1,
    // and row 1 takes the held old row 0. The result is rows {old2, old0, old1}, matching new[i] =
    // old[order[i]].
    for (int start = 0; start < count; ++start) {
        if (!taken[static_cast<std::size_t>(start)])
            continue;
        std::vector<Cell> held = std::move(row(start));
        int to = start;
        // The cycle closes when the row to fetch is the one held at its start.
        for (int from = order[static_cast<std::size_t>(to)] - first; from != start;
             from = order[static_cast<std::size_t>(to)] - first) {
            row(to) = std::move(row(from));
            taken[static_cast<std::size_t>(to)] = 0;
            to = from;
        }
        row(to) = std::move(held);
        taken[static_cast<std::size_t>(to)] = 0;
    }
    // Repaints every column of the permuted rows, because each of them may have changed.
    InvalidateGridRect({0, first, ColCount() - 1, first + count - 1});
}

void TStringGrid::ColumnMoved(int fromIndex, int toIndex) {
    // Stored cells follow the moved column in each stored row before the base class does its own
    // work for the move.
    for (auto& cells : rows_)
        MoveItem(cells, fromIndex, toIndex);
    TDrawGrid::ColumnMoved(fromIndex, toIndex);
}

void TStringGrid::RowMoved(int fromIndex, int toIndex) {
    MoveItem(rows_, fromIndex, toIndex);
    TDrawGrid::RowMoved(fromIndex, toIndex);
}

// The deleted line ends up just past the new count; it is cleared there so
// that it does not come back when the count grows again.
void TStringGrid::DeleteColumn(int col) {
    // The old count is compared afterwards so that storage is cleared only when the base class
    // really dropped a column.
    const int oldCount = ColCount();
    TDrawGrid::DeleteColumn(col);
    if (ColCount() < oldCount)
        ClearColumnStorage(ColCount());
}

void TStringGrid::DeleteRow(int row) {
    const int oldCount = RowCount();
    TDrawGrid::DeleteRow(row);
    if (RowCount() < oldCount)
        ClearRowStorage(RowCount());
}

// Rows too short to reach col hold nothing there, so they are left as they are.
void TStringGrid::ClearColumnStorage(int col) {
    for (auto& cells : rows_)
        if (col < static_cast<int>(cells.size()))
            cells[static_cast<std::size_t>(col)] = Cell{};
}

// Emptying the row's vector frees its cells, and later reads there see no cell.
void TStringGrid::ClearRowStorage(int row) {
    if (row < static_cast<int>(rows_.size()))
        rows_[static_cast<std::size_t>(row)].clear();
}

AnsiString TStringGrid::GetEditText(int col, int row) {
    return Cells(col, row);
}

void TStringGrid::SetEditText(int col, int row, const AnsiString& value) {
    // The flag is set only for the duration of this call and restored when the call returns,
    // including by an exception, so SetCells skips reloading the editor that supplied the text.
    const ValueRestorer setting(settingEditText_, true);
    SetCells(col, row, value);
}
