/*
 * Keeps a dataset's columns and rows in memory and hands them to the TDataSet base when it opens.
 * Edits come back through the post and delete hooks. AddColumn and AddRow fill columns_ and rows_.
 * InternalOpen copies each present row into a RowStore, with a rowid one more than its slot index.
 * InternalPost and InternalDelete use a record's rowid to find the slot again. A deleted row keeps
 * its slot, so the rowids of the rows after it still point at the right slots.
 */
#include "support/memory_dataset.h"

#include <algorithm>

#include "platform/data/variant_cell.h"
#include "platform/rtl/classregistry.h"

SERVIORA_REGISTER_CLASS(TMemoryDataSet);

void TMemoryDataSet::Published(TPublished<TMemoryDataSet>& p) {
    p.Property("MasterSource", &TMemoryDataSet::MasterSource, &TMemoryDataSet::SetMasterSource);
}

TMemoryDataSet::TMemoryDataSet(TComponent* owner) : TDataSet(owner) {}

void TMemoryDataSet::AddColumn(const AnsiString& name, TFieldType type, int size) {
    CheckInactive();
    TColumnDescription column;
    column.name = name;
    column.dataType = type;
    // A string column given no size gets 50.
    column.size = type == ftString && size == 0 ? 50 : size;
    columns_.push_back(column);
}

void TMemoryDataSet::AddRow(const std::vector<Variant>& values) {
    std::vector<CellValue> cells;
    std::size_t i = 0;
    for (const Variant& value : values) {
        // Values past the last column are converted as strings; the resize below then drops them.
        const TFieldType type = i < columns_.size() ? columns_[i].dataType : ftString;
        cells.push_back(VariantToCell(value, type));
        ++i;
    }
    // Cuts extra values and fills missing trailing ones with default cells, so every row has one
    // cell per column.
    cells.resize(columns_.size());
    rows_.emplace_back(std::move(cells));
}

int TMemoryDataSet::StoredRowCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const auto& row) { return row.has_value(); }));
}

void TMemoryDataSet::InternalOpen(std::vector<TColumnDescription>& columns, RecordList& records) {
    columns = columns_;
    RowStore store(static_cast<int>(columns_.size()));
    std::vector<std::int64_t> rowids;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Skips deleted slots without renumbering the rest: with slots 0 and 2 present, the
        // records get rowids 1 and 3.
        if (!rows_[i]) continue;
        store.AppendRow(*rows_[i]);
        rowids.push_back(static_cast<std::int64_t>(i + 1));
    }
    records = RecordList(std::move(store), std::move(rowids));
}

void TMemoryDataSet::InternalPost(RecordList& records, RecordList::Row row, bool inserting, const std::vector<int>&,
                                  const std::vector<CellValue>&) {
    if (readOnly_) DatabaseError(SDataSetReadOnly, this);
    std::vector<CellValue> cells = records.Rows().Row(row);
    if (inserting) {
        rows_.emplace_back(std::move(cells));
        // The new slot is the last one, so its rowid equals the vector's size.
        records.SetRowid(row, static_cast<std::int64_t>(rows_.size()));
        return;
    }
    rows_[static_cast<std::size_t>(records.Rowid(row) - 1)] = std::move(cells);
}

void TMemoryDataSet::InternalDelete(RecordList& records, RecordList::Row row) {
    if (readOnly_) DatabaseError(SDataSetReadOnly, this);
    if (failDelete_) DatabaseError("Record cannot be deleted", this);
    rows_[static_cast<std::size_t>(records.Rowid(row) - 1)].reset();
}
