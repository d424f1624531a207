// Hidden rows: rows taken out of the platform grid into the hidden-row
// store with their texts, cell objects and heights, and put back; the
// row additions the keyboard asks for.
#include <algorithm>
#include <iterator>

#include "stringgrid/BavGrid.h"
#include "stringgrid/BavHiddenEntries.h"
#include "stringgrid/BavNamedRows.h"
#include "stringgrid/BavStandInRow.h"

// ---- The store -------------------------------------------------------------------------------

// The store is kept in ascending order of real index: a row's entry, when
// it has one, follows those of the rows hidden before it.
int TBavStringGrid::HiddenRowPosition(TRealRow row) const {
    const int position = row.value - DisplayRowOf(row).value;
    return position < hiddenRows_->Count() && HiddenRowAt(position)->Idx() == row.value ? position : -1;
}

bool TBavStringGrid::IsHiddenRow(int realRow) const { return HiddenRowPosition(TRealRow(realRow)) >= 0; }

TStrings* TBavStringGrid::GetHiddenRowStrings(int realRow) const {
    const int position = HiddenRowPosition(TRealRow(realRow));
    return position < 0 ? nullptr : HiddenRowAt(position)->Items();
}

// A hidden row keeps its cells past the count too: they come back with it.
// The blank ones after them stay behind, or each column put in while the
// row is hidden would lengthen its entry for good.
void TBavStringGrid::StoreHiddenRow(TGridItem* item, TRealRow real, TDisplayRow shown) {
    for (int col = 0, width = HeldColCount(shown.value, AllColCount()); col < width; ++col)
        item->Items()->AddObject(Cells(col, shown.value), Objects(col, shown.value));
    item->SetIdx(real.value);
    item->SetHeight(RowHeights(shown.value));
    item->SetModified(IsRowModified(shown.value));
}

void TBavStringGrid::PutHiddenRow(const TGridItem* item, TDisplayRow row) {
    TStrings* items = item->Items();
    for (int col = 0, width = std::max(items->Count(), HeldColCount(row.value, AllColCount())); col < width; ++col) {
        const bool stored = col < items->Count();
        SetCells(col, row.value, stored ? items->Strings(col) : AnsiString());
        SetObjects(col, row.value, stored ? items->Objects(col) : nullptr);
    }
    SetRowHeights(row.value, item->Height());
}

AnsiString TBavStringGrid::GetRealRowCellText(int col, int realRow) {
    TStrings* items = GetHiddenRowStrings(realRow);
    if (!items) return GetDisplayText(col, DisplayRowOf(TRealRow(realRow)).value);
    AnsiString text = col < items->Count() ? items->Strings(col) : AnsiString();
    DoGetDisplText(col, realRow, text);
    return text;
}

// ---- Hiding and restoring --------------------------------------------------------------------

// Hiding every data row leaves the platform grid nothing but its fixed
// rows, which it then gives up; the title row stays the title all the same.
void TBavStringGrid::KeepFixedRowsWhileHidden() {
    if (hiddenRows_->Count() == 0) hiddenFixedRows_ = FirstDataRow();
}

// The records named are hidden wherever the gate's validation put them,
// each run of them in one pass.
void TBavStringGrid::HideRows(int first, int last) {
    std::vector<TRealRow> named;
    for (int row = std::max(first, 0); row <= std::min(last, RowCount() + NumHiddenRows() - 1); ++row)
        named.emplace_back(row);
    named = PostKeepingRealRows(*this, std::move(named));
    std::sort(named.begin(), named.end(), [](TRealRow a, TRealRow b) { return a.value < b.value; });
    if (named.empty()) return;
    if (named.back().value - named.front().value + 1 != int(named.size())) {
        for (std::size_t k = 0; k < named.size();) {
            std::size_t end = k + 1;
            while (end < named.size() && named[end].value == named[end - 1].value + 1) ++end;
            HideRows(named[k].value, named[end - 1].value);
            k = end;
        }
        return;
    }
    first = named.front().value;
    last = named.back().value;
    // The stand-in row, the last real index, is no row to hide.
    if (IsStandInRow(*this, standInRow_, 0)) last = std::min(last, RealRowOf(TDisplayRow(0)).value - 1);
    KeepFixedRowsWhileHidden();
    int hidden = 0, before = 0;
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        const int idx = HiddenRowAt(i)->Idx();
        // A row the filter hid is folded now as well.
        if (idx >= first && idx <= last) {
            HiddenRowAt(i)->SetFolded(true);
            ++hidden;
        }
        if (idx < first) ++before;
    }
    const int length = last - first + 1;
    if (length <= 0 || hidden == length) return;
    // The shown rows of the range lie one after the other from `display`.
    const TDisplayRow display(first - before);
    const TRealRow firstGone = RealRowOf(display);
    std::vector<TDisplayRow> gone;
    gone.reserve(std::size_t(length - hidden));
    for (int k = 0; k < length - hidden; ++k) gone.push_back(display + k);
    ChangeRows(RowsTakenOut(gone, true), [&] {
        for (int i = 0; i < cellControls_->Count(); ++i) {
            TControlItem* item = cellControls_->GetItem(i);
            if (item->Col() == 1 && item->RealRow() == firstGone) item->Control()->SetVisible(false);
        }
        CloseUpRows(gone);
    });
    UpdateCellControls();
}

std::vector<int> TBavStringGrid::UnHideAllListing(bool filtered) {
    TRowsOutOfView rows = UnHideAllParted();
    return std::move(filtered ? rows.filtered : rows.folded);
}

TBavStringGrid::TRowsOutOfView TBavStringGrid::UnHideAllParted() {
    std::vector<TRealRow> folded, filtered;
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        if (HiddenRowAt(i)->Filtered()) filtered.emplace_back(HiddenRowAt(i)->Idx());
        if (HiddenRowAt(i)->Folded()) folded.emplace_back(HiddenRowAt(i)->Idx());
    }
    UnHideAllRows();
    TRowsOutOfView rows;
    for (const TRealRow row : folded) rows.folded.push_back(DisplayRowOf(row).value);
    for (const TRealRow row : filtered) rows.filtered.push_back(DisplayRowOf(row).value);
    return rows;
}

void TBavStringGrid::HideRowList(const std::vector<int>& rows) { HideRowList(rows, {}); }

void TBavStringGrid::HideRowList(const std::vector<int>& named, const std::vector<int>& filtered) {
    std::vector<int> rows;
    std::set_union(named.begin(), named.end(), filtered.begin(), filtered.end(), std::back_inserter(rows));
    if (rows.empty()) return;
    KeepFixedRowsWhileHidden();
    const TRowChange change = RowsTakenOut(RowsOf<TDisplayRow>(rows), true);
    std::vector<int> heights;
    for (int i = 0; i < RowCount(); ++i) heights.push_back(RowHeights(i));
    ChangeRows(change, [&] {
        for (std::size_t k = 0; k < rows.size(); ++k) {
            TGridItem* item = HiddenRowAt(HiddenRowPosition(change.real[k]));
            item->SetFiltered(std::binary_search(filtered.begin(), filtered.end(), rows[k]));
            item->SetFolded(std::binary_search(named.begin(), named.end(), rows[k]));
        }
        int free = 0;
        std::size_t listed = 0;
        for (int row = 0; row < RowCount(); ++row) {
            if (listed < rows.size() && rows[listed] == row) {
                ++listed;
                continue;
            }
            ExchangeRows(free, row);
            SetRowHeights(free++, heights[std::size_t(row)]);
        }
        // The hidden rows' cells now lie past the new count; their objects
        // belong to the store.
        for (int row = free; row < RowCount(); ++row) ClearStoredRow(row);
        SetShownRowCount(RowCount() - int(rows.size()));
    });
    UpdateCellControls();
}

void TBavStringGrid::UnHideAllRows() {
    const int count = hiddenRows_->Count();
    if (count == 0) return;
    const int shown = ReleaseStandInRow();
    // Every row comes back at its real index.
    TRowChange change{TRowChangeKind::PutIn, true};
    for (int i = 0; i < count; ++i) {
        change.rows.emplace_back(HiddenRowAt(i)->Idx());
        change.real.emplace_back(HiddenRowAt(i)->Idx());
    }
    ChangeRows(change, [&] {
        int source = shown - 1;
        ResizeRows(shown + count);
        int entry = count - 1;
        for (int row = RowCount() - 1; row >= 0; --row) {
            if (entry >= 0 && HiddenRowAt(entry)->Idx() == row)
                PutHiddenRow(HiddenRowAt(entry--), TDisplayRow(row));
            else
                TakeRow(row, source--);
        }
        hiddenRows_->Clear();
    });
    UpdateCellControls();
}

void TBavStringGrid::UnHideRows(int first, int last) {
    if (!IsHiddenRow(first)) return;
    int before = 0;
    std::vector<int> positions;
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        const int idx = HiddenRowAt(i)->Idx();
        if (idx < first) ++before;
        if (idx >= first && idx <= last) positions.push_back(i);
    }
    // The filter's rows in the range stay hidden between the restored ones.
    for (int position : positions) HiddenRowAt(position)->SetFolded(false);
    std::erase_if(positions, [this](int position) { return HiddenRowAt(position)->Filtered(); });
    const int display = first - before;
    if (!positions.empty()) {
        // Each row comes back at its own place, after the shown rows of the
        // range before it: its real index less the rows still hidden above.
        TRowChange change{TRowChangeKind::PutIn, true};
        for (std::size_t k = 0; k < positions.size(); ++k) {
            const int real = HiddenRowAt(positions[k])->Idx();
            change.rows.emplace_back(real - (positions[k] - int(k)));
            change.real.emplace_back(real);
        }
        const int shown = ReleaseStandInRow();
        ChangeRows(change, [&] {
            int source = shown - 1;
            ResizeRows(shown + int(positions.size()));
            int entry = int(positions.size()) - 1;
            for (int row = RowCount() - 1; row >= change.rows.front().value; --row) {
                if (entry >= 0 && change.rows[std::size_t(entry)].value == row)
                    PutHiddenRow(HiddenRowAt(positions[std::size_t(entry--)]), TDisplayRow(row));
                else
                    TakeRow(row, source--);
            }
            // The restored rows' entries go, in one pass over the entries
            // from the first of them on.
            const std::vector<TGridItem*> after = TakeHiddenEntriesFrom(*hiddenRows_, positions.front());
            std::size_t gone = 0;
            for (std::size_t k = 0; k < after.size(); ++k) {
                if (gone < positions.size() && positions[gone] == positions.front() + int(k)) {
                    ++gone;
                    delete after[k];
                } else {
                    after[k]->SetCollection(hiddenRows_.get());
                }
            }
        });
        CellsChanged(TRect(0, display, ColCount() - 1, display + int(positions.size())));
    }
    // The first row of the range stands at `display` once it is back (the
    // filter may keep it hidden).
    const TRealRow firstRow(first);
    const int controls = IsHiddenRow(first) ? 0 : cellControls_->Count();
    for (int i = 0; i < controls; ++i) {
        TControlItem* item = cellControls_->GetItem(i);
        if (item->Col() != 1 || item->RealRow() != firstRow) continue;
        item->Control()->SetBoundsRect(CellRect(1, display));
        item->Control()->SetVisible(true);
    }
    UpdateCellControls();
}

int TBavStringGrid::ReleaseStandInRow() {
    const bool standIn = IsStandInRow(*this, standInRow_, 0);
    standInRow_ = false;
    if (!standIn) return RowCount();
    // Its mark is nobody's either: no handler hears of it.
    marks_.SetKept(marks_.KeptIndex(TDisplayRow(0)), false);
    FreeRowObjects(0);
    ClearStoredRow(0);
    SetRowHeights(0, DefaultRowHeight());
    return 0;
}

// ---- Rows by real index and row additions ----------------------------------------------------

void TBavStringGrid::InsertRealRow(int realRow) { InsertRows(DisplayRowOf(TRealRow(realRow)).value, 1); }

// RemoveRows already moves the hidden rows after it up.
void TBavStringGrid::DeleteRealRow(int realRow) { RemoveRows(DisplayRowOf(TRealRow(realRow)).value, 1); }

// A row added to a view of hidden rows takes the stand-in's place.
void TBavStringGrid::AddRow() { ResizeRows(ReleaseStandInRow() + 1); }

void TBavStringGrid::DoCanAddRow(bool& allow) {
    if (onCanAddRow_) onCanAddRow_(this, allow);
}

void TBavStringGrid::DoCanInsertRow(int row, bool& allow) {
    if (onCanInsertRow_) onCanInsertRow_(this, row, allow);
}
