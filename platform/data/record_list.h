// RecordList: the rows of a dataset's snapshot and the order in which the
// dataset shows them.
//
// Rows keep their index in the store for life; positions (0-based) follow
// the current order, which is either the order the rows were read and
// inserted in or a stable in-memory sort of it. Each row has an identity,
// which is what a bookmark holds: never given to another row of any list,
// and carried to the rows of a new snapshot that are the same records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/data/row_order.h"
#include "platform/data/row_store.h"

class RecordList {
public:
    using Row = std::uint32_t;
    using Identity = std::uint64_t;

    // How one sort key compares: text in code-page order with ASCII case
    // folded, or dates by value (ISO text read as a date); numbers always
    // compare by value. Nulls sort first, then numbers, then text, then
    // binary data.
    struct SortKey {
        int column = 0;
        bool descending = false;
        bool dateText = false;
    };

    RecordList() = default;
    // `rowids` and `digests` parallel to the rows, or empty when the rows
    // have none (all 0); `unnamed` the rows nothing read names (see
    // CarryIdentities), or empty.
    explicit RecordList(RowStore rows, std::vector<std::int64_t> rowids = {}, std::vector<std::int64_t> digests = {},
                        std::vector<bool> unnamed = {});

    RowStore& Rows() { return rows_; }
    const RowStore& Rows() const { return rows_; }

    int Count() const { return order_.Count(); }
    Row RowAt(int position) const { return order_.At(position); }
    // The row's position in the current order, or -1 when deleted.
    int PositionOf(Row row) const { return order_.PositionOf(row); }
    bool IsLive(Row row) const { return row < rows_.RowCount() && PositionOf(row) >= 0; }

    std::int64_t Rowid(Row row) const { return rowids_[row]; }
    void SetRowid(Row row, std::int64_t rowid) { rowids_[row] = rowid; }
    // What the storage tells of the row beyond its cells, to tell it from
    // another record given its rowid again.
    std::int64_t Digest(Row row) const { return digests_[row]; }
    void SetDigest(Row row, std::int64_t digest) { digests_[row] = digest; }

    Identity IdentityOf(Row row) const { return identities_[row]; }
    // The row with the identity, deleted or not, or nothing.
    std::optional<Row> RowOf(Identity identity) const;
    // The rows that are records of `before` keep their identities: a row is
    // the same record when the storage gives it the same rowid and digest
    // and its `keyColumns` (those that tell the records apart) hold the same
    // values, for a rowid given again to another record comes with another
    // key or other values. Every other row keeps its new identity, and so
    // does a row read as unnamed: its key holds NULL, which names no record
    // (any number of rows may hold it), so a record another program put
    // under its rowid would pass for it.
    void CarryIdentities(const RecordList& before, std::span<const int> keyColumns);
    // The live row with the rowid of `before`'s `row` whose `keyColumns`
    // (every column, without any) hold the same values, or nothing: where
    // nothing shows a row to be that record, the one most like it.
    std::optional<Row> RowLike(const RecordList& before, Row row, std::span<const int> keyColumns) const;

    // Adds a row at `position` of the current order (and at the matching
    // place of the original order); answers the new row.
    Row Insert(int position, const std::vector<CellValue>& cells, std::int64_t rowid = 0);
    void Remove(int position);

    // Stable sort of the original order by `keys`; an empty list restores
    // the original order. The filter, when set, leaves out the rows it
    // refuses; both are applied again by every call. A filter that raises
    // leaves the filter and the order as they were.
    void Sort(const std::vector<SortKey>& keys);
    void SetFilter(std::function<bool(Row)> accept);
    // Drawn anew whenever a row comes or goes, the order changes or the
    // identities are carried, and never the same for two lists: while it
    // stays, every identity names the same row at the same position.
    std::uint64_t Layout() const { return layout_; }

private:
    void Rebuild();
    // The original order without the rows removed since it was last read.
    void DropRemoved();

    RowStore rows_;
    std::vector<std::int64_t> rowids_;
    std::vector<std::int64_t> digests_;
    std::vector<bool> unnamed_;
    std::vector<Identity> identities_;
    // Rows by identity, made when an identity is not at its row's index
    // from the first identity (after CarryIdentities).
    mutable std::unordered_map<Identity, Row> rowsByIdentity_;
    mutable bool rowsByIdentityValid_ = false;
    // Rows removed stay in the original order, marked, until it is next
    // read, so that removing a row costs no search of it.
    std::vector<Row> original_;
    std::vector<bool> removed_;
    bool originalHoldsRemoved_ = false;
    RowOrder order_;
    std::vector<SortKey> keys_;
    std::function<bool(Row)> accept_;
    std::uint64_t layout_ = NewLayout();
    static std::uint64_t NewLayout();
};
