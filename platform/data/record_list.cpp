// RecordList: order keeping and the in-memory sort.
#include "platform/data/record_list.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <numeric>
#include <string>

#include "platform/data/iso_date.h"
#include "platform/data/text_order.h"

namespace {

// The comparable form of one cell.
struct KeyValue {
    int rank = 0;  // 0 null, 1 number, 2 text, 3 binary
    double number = 0;
    std::string text;
};

KeyValue MakeKey(const CellView& cell, bool dateText) {
    KeyValue key;
    switch (cell.type) {
    case CellType::Null: break;
    case CellType::Integer:
        key.rank = 1;
        key.number = static_cast<double>(cell.integer);
        break;
    case CellType::Real:
        key.rank = 1;
        key.number = cell.real;
        break;
    case CellType::Text: {
        TDateTime date;
        if (dateText && TryIsoToDateTime(cell.bytes, date)) {
            key.rank = 1;
            key.number = date;
        } else {
            key.rank = 2;
            key.text = TextOrderKey(cell.bytes);
        }
        break;
    }
    case CellType::Blob:
        key.rank = 3;
        key.text.assign(cell.bytes);
        break;
    }
    return key;
}

int Compare(const KeyValue& a, const KeyValue& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    // Byte order of unsigned bytes: the code page's own order.
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A key as one unsigned integer that orders as the key does, so most
// comparisons of a sort end on it without touching the text: the bits of a
// number, or a text's first seven bytes followed by its length (0xFF for a
// longer text).
struct KeyPrefix {
    std::uint64_t bits = 0;
    bool exact = true;  // equal bits mean equal keys
};

KeyPrefix PrefixOf(const KeyValue& key) {
    KeyPrefix prefix;
    if (key.rank == 1) {
        // Order-preserving bits of a double; -0 is 0, as Compare has it.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(key.number + 0.0);
        prefix.bits = bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
        return prefix;
    }
    constexpr std::size_t kHeld = 7;
    for (std::size_t i = 0; i < kHeld; ++i)
        prefix.bits = prefix.bits << 8 | (i < key.text.size() ? static_cast<unsigned char>(key.text[i]) : 0u);
    prefix.exact = key.text.size() <= kHeld;
    prefix.bits = prefix.bits << 8 | (prefix.exact ? key.text.size() : 0xFF);
    return prefix;
}

// One row as the sort moves it: small, so comparisons stay in cache.
struct SortEntry {
    std::uint64_t prefix;    // of the first key
    std::uint32_t row;
    std::uint32_t position;  // in the order before sorting: ties keep it
    std::uint32_t longKey;   // where the first key is kept in full, unless exact
    std::uint8_t rank;       // of the first key
    bool exact;              // the prefix is the whole first key
};

// The first of `count` identities no row has had in the program's run.
RecordList::Identity NewIdentities(std::size_t count) {
    // Far above the numbers of rows and positions, so that such a number
    // taken for a bookmark names nothing.
    static std::atomic<RecordList::Identity> next{RecordList::Identity{1} << 32};
    return next.fetch_add(count);
}

}  // namespace

RecordList::RecordList(RowStore rows, std::vector<std::int64_t> rowids, std::vector<std::int64_t> digests,
                       std::vector<bool> unnamed)
    : rows_(std::move(rows)), rowids_(std::move(rowids)), digests_(std::move(digests)), unnamed_(std::move(unnamed)) {
    rowids_.resize(rows_.RowCount(), 0);
    digests_.resize(rows_.RowCount(), 0);
    unnamed_.resize(rows_.RowCount(), false);
    identities_.resize(rows_.RowCount());
    std::iota(identities_.begin(), identities_.end(), NewIdentities(identities_.size()));
    original_.resize(rows_.RowCount());
    std::iota(original_.begin(), original_.end(), Row{0});
    removed_.assign(rows_.RowCount(), false);
    order_.Assign(original_);
}

std::uint64_t RecordList::NewLayout() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

RecordList::Row RecordList::Insert(int position, const std::vector<CellValue>& cells, std::int64_t rowid) {
    layout_ = NewLayout();
    const Row row = static_cast<Row>(rows_.AppendRow(cells));
    rowids_.push_back(rowid);
    digests_.push_back(0);
    unnamed_.push_back(false);
    identities_.push_back(NewIdentities(1));
    removed_.push_back(false);
    rowsByIdentityValid_ = false;
    // In the original order the new row goes before the row it was inserted
    // in front of, so restoring the order keeps it where the user put it.
    DropRemoved();
    auto originalAt = original_.end();
    if (position < Count()) originalAt = std::find(original_.begin(), original_.end(), order_.At(position));
    original_.insert(originalAt, row);
    order_.Insert(position, row);
    return row;
}

std::optional<RecordList::Row> RecordList::RowOf(Identity identity) const {
    if (identities_.empty()) return std::nullopt;
    const Identity offset = identity - identities_.front();
    if (offset < identities_.size() && identities_[offset] == identity) return static_cast<Row>(offset);
    if (!rowsByIdentityValid_) {
        rowsByIdentity_.clear();
        for (Row row = 0; row < identities_.size(); ++row) rowsByIdentity_.emplace(identities_[row], row);
        rowsByIdentityValid_ = true;
    }
    const auto found = rowsByIdentity_.find(identity);
    return found == rowsByIdentity_.end() ? std::nullopt : std::optional<Row>(found->second);
}

void RecordList::CarryIdentities(const RecordList& before, std::span<const int> keyColumns) {
    std::unordered_map<std::int64_t, Row> earlier;
    for (Row row : before.original_)
        if (!before.removed_[row] && before.rowids_[row] != 0) earlier.emplace(before.rowids_[row], row);
    if (earlier.empty()) return;
    layout_ = NewLayout();
    for (Row row = 0; row < identities_.size(); ++row) {
        const auto found = earlier.find(rowids_[row]);
        if (rowids_[row] == 0 || unnamed_[row] || found == earlier.end() ||
            digests_[row] != before.digests_[found->second])
            continue;
        const bool sameKey = std::all_of(keyColumns.begin(), keyColumns.end(), [&](int column) {
            return SameCell(rows_.Cell(row, column), before.rows_.Cell(found->second, column));
        });
        if (sameKey) identities_[row] = before.identities_[found->second];
    }
    rowsByIdentityValid_ = false;
}

std::optional<RecordList::Row> RecordList::RowLike(const RecordList& before, Row row,
                                                   std::span<const int> keyColumns) const {
    if (before.rowids_[row] == 0) return std::nullopt;
    std::vector<int> compared(keyColumns.begin(), keyColumns.end());
    if (compared.empty()) {
        compared.resize(static_cast<std::size_t>(rows_.ColumnCount()));
        std::iota(compared.begin(), compared.end(), 0);
    }
    for (Row candidate = 0; candidate < rowids_.size(); ++candidate) {
        if (rowids_[candidate] != before.rowids_[row] || !IsLive(candidate)) continue;
        const bool same = std::all_of(compared.begin(), compared.end(), [&](int column) {
            return SameCell(rows_.Cell(candidate, column), before.rows_.Cell(row, column));
        });
        return same ? std::optional<Row>(candidate) : std::nullopt;
    }
    return std::nullopt;
}

void RecordList::Remove(int position) {
    layout_ = NewLayout();
    removed_[order_.At(position)] = true;
    originalHoldsRemoved_ = true;
    order_.Remove(position);
}

void RecordList::DropRemoved() {
    if (!originalHoldsRemoved_) return;
    std::erase_if(original_, [this](Row row) { return removed_[row]; });
    originalHoldsRemoved_ = false;
}

void RecordList::Sort(const std::vector<SortKey>& keys) {
    keys_ = keys;
    Rebuild();
}

void RecordList::SetFilter(std::function<bool(Row)> accept) {
    std::swap(accept_, accept);
    try {
        Rebuild();
    } catch (...) {
        // The order is assigned last: a test that raised left it whole.
        accept_ = std::move(accept);
        throw;
    }
}

void RecordList::Rebuild() {
    layout_ = NewLayout();
    DropRemoved();
    std::vector<Row> order;
    if (accept_) {
        for (Row row : original_)
            if (accept_(row)) order.push_back(row);
    } else {
        order = original_;
    }
    if (keys_.empty() || order.size() < 2) {
        order_.Assign(std::move(order));
        return;
    }

    // The rows are sorted as compact entries holding the first key's prefix,
    // which decides most comparisons. The first key in full is kept only for
    // the rows whose prefix does not hold all of it, and the further keys
    // (computed once per row) are read only when the first keys tie.
    std::vector<KeyValue> longFirstKeys;
    std::vector<SortEntry> entries(order.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        const Row row = order[p];
        KeyValue first = MakeKey(rows_.Cell(row, keys_[0].column), keys_[0].dateText);
        const KeyPrefix prefix = PrefixOf(first);
        entries[p] = {prefix.bits, row, static_cast<std::uint32_t>(p), 0, static_cast<std::uint8_t>(first.rank),
                      prefix.exact};
        if (!prefix.exact) {
            entries[p].longKey = static_cast<std::uint32_t>(longFirstKeys.size());
            longFirstKeys.push_back(std::move(first));
        }
    }
    std::vector<std::vector<KeyValue>> further(keys_.size());
    for (std::size_t k = 1; k < keys_.size(); ++k) {
        further[k].resize(rows_.RowCount());
        for (Row row : order) further[k][row] = MakeKey(rows_.Cell(row, keys_[k].column), keys_[k].dateText);
    }
    const bool firstDescending = keys_[0].descending;
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        if (a.rank != b.rank) return (a.rank < b.rank) != firstDescending;
        if (a.prefix != b.prefix) return (a.prefix < b.prefix) != firstDescending;
        if (!a.exact || !b.exact) {
            // Equal prefixes of two long texts.
            const int c = Compare(longFirstKeys[a.longKey], longFirstKeys[b.longKey]);
            if (c != 0) return firstDescending ? c > 0 : c < 0;
        }
        for (std::size_t k = 1; k < keys_.size(); ++k) {
            const int c = Compare(further[k][a.row], further[k][b.row]);
            if (c != 0) return keys_[k].descending ? c > 0 : c < 0;
        }
        return a.position < b.position;
    });
    for (std::size_t p = 0; p < entries.size(); ++p) order[p] = entries[p].row;
    order_.Assign(std::move(order));
}
