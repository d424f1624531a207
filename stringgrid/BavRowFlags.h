#pragma once
// A flag per row, the rows counted one way (`Row` is TDisplayRow or
// TRealRow): the modified flags, the rows followed through a sort and the
// marks. A row past the list holds none. The road of row changes keeps the
// list in step with rows put in, taken out or reordered, each change in
// one pass.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "stringgrid/BavRowIndex.h"

template <typename Row>
class TRowFlags {
public:
    bool operator[](Row row) const {
        return row.value >= 0 && std::size_t(row.value) < flags_.size() && flags_[std::size_t(row.value)] != 0;
    }
    void Set(Row row, bool state) {
        if (flags_.size() <= std::size_t(row.value)) {
            if (!state) return;
            flags_.resize(std::size_t(row.value) + 1, 0);
        }
        flags_[std::size_t(row.value)] = state;
    }
    bool Empty() const { return flags_.empty(); }
    void Clear() { flags_.clear(); }
    int Count() const { return int(std::count(flags_.begin(), flags_.end(), 1)); }
    // Rows from `rows` on are nobody's: a row that later takes one of their
    // indexes starts without a flag.
    void Truncate(int rows) {
        if (int(flags_.size()) > rows) flags_.resize(std::size_t(std::max(0, rows)));
    }
    // Each flagged row, ascending.
    std::vector<Row> Flagged() const {
        std::vector<Row> rows;
        for (std::size_t k = 0; k < flags_.size(); ++k)
            if (flags_[k]) rows.emplace_back(int(k));
        return rows;
    }

    // Unflagged rows at the ascending `rows` (as counted once they are in),
    // the others moving past them.
    void Insert(const std::vector<Row>& rows) {
        if (rows.empty() || std::size_t(rows.front().value) >= flags_.size()) return;
        std::vector<char> merged;
        merged.reserve(flags_.size() + rows.size());
        std::size_t source = 0, next = 0;
        for (int row = 0; source < flags_.size(); ++row) {
            if (next < rows.size() && rows[next].value == row) {
                merged.push_back(0);
                ++next;
            } else {
                merged.push_back(flags_[source++]);
            }
        }
        flags_.swap(merged);
    }
    // Drops the flags of the ascending `rows`, the others closing up.
    void Erase(const std::vector<Row>& rows) {
        std::size_t to = rows.empty() ? flags_.size() : std::size_t(std::max(0, rows.front().value)), next = 0;
        for (std::size_t from = to; from < flags_.size(); ++from) {
            while (next < rows.size() && rows[next].value < int(from)) ++next;
            if (next < rows.size() && rows[next].value == int(from)) continue;
            flags_[to++] = flags_[from];
        }
        flags_.resize(std::min(to, flags_.size()));
    }
    // Row to[k] takes the flag row from[k] held.
    void Move(const std::vector<Row>& to, const std::vector<Row>& from) {
        if (to.empty()) return;
        const int highest = std::max(std::max_element(to.begin(), to.end())->value,
                                     std::max_element(from.begin(), from.end())->value);
        if (flags_.size() <= std::size_t(highest)) flags_.resize(std::size_t(highest) + 1, 0);
        std::vector<char> moved;
        moved.reserve(from.size());
        for (const Row row : from) moved.push_back(flags_[std::size_t(row.value)]);
        for (std::size_t k = 0; k < to.size(); ++k) flags_[std::size_t(to[k].value)] = moved[k];
    }

    // Takes the flags of a list counted the other way, each at its index
    // (a store whose setting changed how it counts), leaving it empty.
    template <typename Other>
    void TakeOver(TRowFlags<Other>& other) {
        flags_.swap(other.flags_);
        other.flags_.clear();
    }

private:
    template <typename>
    friend class TRowFlags;
    std::vector<char> flags_;
};
