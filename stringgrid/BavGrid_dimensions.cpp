// The grid's own accessors of the platform's counts and fixed sizes, and
// the column widths kept in an ini file or the registry.
#include <algorithm>
#include <memory>

#include "platform/rtl/inifiles.h"
#include "platform/rtl/registry.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "stringgrid/BavGrid.h"

// While grouped, a count the grid has already changes nothing, not even a
// stand-in row a filter left the view.
void TBavStringGrid::SetRowCount(int value) {
    if (value != RowCount()) RefuseCountWhileGrouped("RowCount");
    if (groupColumn_ < 0) ResizeRows(value);
}

// Rows cut off by a smaller count leave the grid with every hidden row
// among and below them; those above the first row cut stay.
void TBavStringGrid::ResizeRows(int value) {
    if (value != RowCount()) PostPendingEdit(true);
    // The application counts the rows it sees: a stand-in row it counts
    // becomes a row of its own.
    const auto count = [this, value] {
        standInRow_ = false;
        SetShownRowCount(value);
    };
    if (value >= RowCount() || RowCount() <= 0) return count();
    const int first = std::max(0, value);
    std::vector<TDisplayRow> cut;
    cut.reserve(std::size_t(RowCount() - first));
    for (int row = first; row < RowCount(); ++row) cut.emplace_back(row);
    TRowChange change = RowsTakenOut(cut, false);
    const TRealRow firstCut = change.real.front();
    for (int i = 0; i < hiddenRows_->Count(); ++i)
        if (TRealRow(HiddenRowAt(i)->Idx()) > firstCut) change.real.emplace_back(HiddenRowAt(i)->Idx());
    std::sort(change.real.begin(), change.real.end());
    ChangeRows(change, count);
}

void TBavStringGrid::SetShownRowCount(int value) {
    // A grid of nothing but its fixed rows has its selection put aside.
    if (fixedRowAlways_ && RowCount() == FixedRows()) RestoreSelection();
    // Rows cut off go with their texts and cell objects: a row added later
    // starts empty, and nothing the grid owns is left past its count.
    for (int row = std::max(1, value); row < RowCount(); ++row) {
        FreeRowObjects(row);
        ClearStoredRow(row);
    }
    TBaseGrid::SetRowCount(value);
    if (value < 1 && NumHiddenRows() > 0) standInRow_ = true;
    // Flags kept past the rows the grid now holds are nobody's: a row that
    // later takes one of their indexes starts unmarked and unchanged.
    marks_.Truncate(RowCount(), RowCount() + NumHiddenRows());
    rowModified_.Truncate(RowCount());
    if (fixedRowAlways_ && rememberedFixedRows_ < value && TBaseGrid::FixedRows() != rememberedFixedRows_)
        TBaseGrid::SetFixedRows(rememberedFixedRows_);
    // Rows added to a view the filter had emptied: the title row is no data
    // row to a sort or a grouping.
    RegainFixedRows();
    allocatedRows_ = std::max(allocatedRows_, value);
    SetDataRowCount(value);
    InvalidateFooter();
    UpdateVertScrollProportional();
    UpdateHorzScrollProportional();
    UpdateScrollBarsAlways(false);
}

void TBavStringGrid::SetColCount(int value) {
    if (value != ColCount()) RefuseCountWhileGrouped("ColCount");
    if (groupColumn_ >= 0) return;
    // As for columns put in or taken out: the edited one may be cut off.
    PostPendingEdit(true);
    SetShownColCount(value);
    // A column cut off keeps its cells, yet no condition of the filter, no
    // pick and no edit: the user no longer sees them.
    const int count = AllColCount();
    const auto cut = [count](int i) { return i < count ? i : -1; };
    RemapFilterColumns(cut);
    RemapCellColumns(cut);
}

// A grouped view counts its headers, summaries and shown records, and one
// column less than its list: a count the application sets for it cannot
// tell a list refilled from a row or column added (both ask for the view's
// count and more), and either guess loses records. The count is refused
// until UnGroup has given the list back; a count the grid has already
// changes nothing.
void TBavStringGrid::RefuseCountWhileGrouped(const char* count) const {
    if (groupColumn_ >= 0)
        throw EBavGridError(AnsiString(count) + " cannot change while the grid is grouped: call UnGroup first");
}

// Columns cut off by a smaller count keep their cells, which come back
// should the count grow again, but no area: one reaching past the count
// keeps the columns that stay.
void TBavStringGrid::SetShownColCount(int value) {
    std::vector<TGridRect> kept;
    const int last = std::max(1, value) - 1;
    if (last + 1 < ColCount()) {
        for (TGridRect area : MergedAreasIn({last + 1, 0, AllColCount() - 1, RowCount() - 1})) {
            SplitCells(area.Left, area.Top);
            area.Right = last;
            if (area.Left <= last) kept.push_back(area);
        }
        for (int i = 0; i < hiddenRows_->Count(); ++i) CutStoredMerges(HiddenRowAt(i)->Items(), last);
    }
    TBaseGrid::SetColCount(value);
    MergeAreas(kept);
    if (fixedColAlways_ && rememberedFixedCols_ < value && TBaseGrid::FixedCols() != rememberedFixedCols_)
        TBaseGrid::SetFixedCols(rememberedFixedCols_);
    allocatedCols_ = std::max(allocatedCols_, value);
    InvalidateFooter();
    SetBounds(Left(), Top(), Width(), Height());
    UpdateHorzScrollProportional();
    UpdateVertScrollProportional();
    UpdateScrollBarsAlways(false);
}

int TBavStringGrid::FixedRows() const {
    const int fixed = TBaseGrid::FixedRows();
    return fixed == 0 && fixedRowAlways_ ? 1 : fixed;
}

// Fixed rows the application sets are the title rows from then on, also
// for a view that gave its fixed rows up.
// The focus goes back to the first cell, for the same count too: an edit
// open in a separate control is posted first, which the platform's own
// editor leaves.
void TBavStringGrid::SetFixedRows(int value) {
    PostPendingEdit(true);
    TBaseGrid::SetFixedRows(value);
    if (!ComponentState().Contains(csLoading)) rememberedFixedRows_ = value;
    filterFixedRows_ = hiddenFixedRows_ = value;
}

int TBavStringGrid::FixedCols() const {
    const int fixed = TBaseGrid::FixedCols();
    return fixed == 0 && fixedColAlways_ ? 1 : fixed;
}

void TBavStringGrid::SetFixedCols(int value) {
    PostPendingEdit(true);
    TBaseGrid::SetFixedCols(value);
    if (!ComponentState().Contains(csLoading)) rememberedFixedCols_ = value;
}

void TBavStringGrid::SetFixedColWidth(int value) {
    if (ComponentState().Contains(csLoading) || value == DefaultColWidth()) return;
    for (int col = 0; col < TBaseGrid::FixedCols(); ++col) SetColWidths(col, value);
}

void TBavStringGrid::SetFixedRowHeight(int value) {
    fixedRowHeight_ = value;
    if (ComponentState().Contains(csLoading)) return;
    if (value == DefaultRowHeight()) {
        SetDefaultRowHeight(value);
        return;
    }
    for (int row = 0; row < TBaseGrid::FixedRows(); ++row) SetRowHeights(row, value);
}

void TBavStringGrid::StretchColumn(int col) {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    if (col == -1) col = ColCount() - 1;
    if (col >= ColCount()) throw Exception("Stretch column index out of range");
    if (ColCount() == 0 || !columnSize_->Stretch() || stretching_) return;
    const ValueRestorer guard(stretching_, true);
    if (ColCount() == 1) {
        SetColWidths(col, ClientWidth());
        return;
    }
    int others = 0;
    for (int i = 0; i < ColCount(); ++i)
        if (i != col) others += ColWidths(i);
    if (others < ClientWidth())
        SetColWidths(col, ClientWidth() - others - 1);
    else if (LeftCol() == FixedCols())
        SetColWidths(col, DefaultColWidth());
}

namespace {

// Calls `use(read, write)` with the store ColumnSize names: an ini file or
// a registry key, both read and written by section and name.
template <class Use>
void WithColumnStore(TColumnSize* settings, Use use) {
    if (settings->Location() == clIniFile) {
        TIniFile ini(settings->Key());
        use([&](const AnsiString& name, int fallback) { return ini.ReadInteger(settings->Section(), name, fallback); },
            [&](const AnsiString& name, int value) { ini.WriteInteger(settings->Section(), name, value); });
        ini.UpdateFile();
    } else {
        TRegIniFile registry(settings->Key());
        use([&](const AnsiString& name, int fallback) { return registry.ReadInteger(settings->Section(), name, fallback); },
            [&](const AnsiString& name, int value) { registry.WriteInteger(settings->Section(), name, value); });
    }
}

}  // namespace

void TBavStringGrid::SaveColumnSizes() {
    if (columnSize_->Key().empty() || columnSize_->Section().empty() || ComponentState().Contains(csDesigning)) return;
    WithColumnStore(columnSize_.get(), [this](auto, auto write) {
        for (int col = 0; col < ColCount(); ++col) write("Col" + IntToStr(col), ColWidths(col));
    });
}

void TBavStringGrid::LoadColumnSizes() {
    if (columnSize_->Key().empty() || columnSize_->Section().empty() || ComponentState().Contains(csDesigning)) return;
    WithColumnStore(columnSize_.get(), [this](auto read, auto) {
        for (int col = 0; col < ColCount(); ++col) {
            const int width = read("Col" + IntToStr(col), ColWidths(col));
            if (width != ColWidths(col)) SetColWidths(col, width);
        }
    });
}
