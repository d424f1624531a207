// TDataSet::Refresh: the snapshot read again, the fields and the user's
// place kept; Resync: the controls told to read the records again.
#include <optional>
#include <utility>
#include <vector>

#include "platform/data/dataset.h"

void TDataSet::Refresh() {
    const auto operation = StartOperation("刷新数据集");
    CheckActive();
    CheckBrowseMode();
    RunWaitedHandler(this, "BeforeRefresh", [this] { BeforeRefresh_(this); });
    std::vector<TColumnDescription> columns;
    RecordList records;
    InternalOpen(columns, records);
    if (static_cast<int>(columns.size()) != fieldDefs_->Count()) {
        // The storage changed shape: the fields must be made again.
        Close();
        Open();
        RunClosingHandler("AfterRefresh", [this] { AfterRefresh_(this); });
        return;
    }
    std::vector<int> keyColumns, identifying;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].key) keyColumns.push_back(static_cast<int>(i));
        if (columns[i].identifying) identifying.push_back(static_cast<int>(i));
    }
    records.CarryIdentities(records_, identifying);
    const std::optional<RecordList::Identity> current =
        position_ >= 0 ? std::optional(records_.IdentityOf(CurrentRow())) : std::nullopt;
    // The cursor is no claim that a record is the one marked: where the
    // record cannot be shown to be the same, it stays on the row read under
    // its rowid and key (a record another program changed, mostly).
    const std::optional<RecordList::Row> like =
        position_ >= 0 ? records.RowLike(records_, CurrentRow(), keyColumns) : std::nullopt;
    RecordList before = std::exchange(records_, std::move(records));
    calcValues_.clear();
    calcValid_.clear();
    try {
        if (filtered_) records_.SetFilter([this](RecordList::Row row) { return AcceptRow(row); });
        if (!sort_.empty()) records_.Sort(SortKeys(sort_));
    } catch (...) {
        // A filter handler that raises leaves the rows as they were read
        // before, with no value calculated for the rows read now.
        records_ = std::move(before);
        calcValues_.clear();
        calcValid_.clear();
        throw;
    }
    // The current record stays current; where it is gone, the place on
    // the screen does.
    std::optional<RecordList::Row> row = current ? records_.RowOf(*current) : std::nullopt;
    if (!row || !records_.IsLive(*row)) row = like;
    SetPosition(row && records_.IsLive(*row) ? records_.PositionOf(*row) : position_);
    bof_ = eof_ = records_.Count() == 0;
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterRefresh", [this] { AfterRefresh_(this); });
}

void TDataSet::Resync(TResyncModes) {
    CheckActive();
    calcValid_.assign(calcValid_.size(), false);
    DataEvent(deDataSetChange, 0);
}
