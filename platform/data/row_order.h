// RowOrder: the rows of a record list in the order shown, with each row's
// position at hand.
//
// A removal leaves a gap where the row was, and the next removal first
// moves the gap to its own place: removing many rows one at a time in the
// order shown, from the last up or from the first down (as the marked
// records of a grid are deleted), moves every row at most once, and the
// positions stay known throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class RowOrder {
public:
    using Row = std::uint32_t;

    // The rows in this order; positions are found again when asked for.
    void Assign(std::vector<Row> rows);
    int Count() const { return static_cast<int>(slots_.size() - GapSize()); }
    Row At(int position) const { return slots_[SlotOf(static_cast<std::size_t>(position))]; }
    // The row's position, or -1 when it is not in the order.
    int PositionOf(Row row) const;
    void Insert(int position, Row row);
    void Remove(int position);

private:
    std::size_t GapSize() const { return gapEnd_ - gapStart_; }
    std::size_t SlotOf(std::size_t position) const { return position < gapStart_ ? position : position + GapSize(); }
    void MoveGapTo(std::size_t position);
    void Compact();

    std::vector<Row> slots_;
    // The free slots [gapStart_, gapEnd_) lie between positions gapStart_ - 1
    // and gapStart_.
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
    // The slot of each row, or -1; made when first asked for and then kept
    // up to date by removals.
    mutable std::vector<std::int32_t> slotOfRow_;
    mutable bool slotsKnown_ = false;
};
