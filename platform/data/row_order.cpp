// RowOrder: a gap buffer of rows with each row's slot.
#include "platform/data/row_order.h"

#include <algorithm>

// The whole vector becomes the order, with an empty gap at its end; the slot index is dropped and
// rebuilt by the next PositionOf.
void RowOrder::Assign(std::vector<Row> rows) {
    slots_ = std::move(rows);
    gapStart_ = gapEnd_ = slots_.size();
    slotsKnown_ = false;
}

int RowOrder::PositionOf(Row row) const {
    // The index is sized by the largest row in the order plus one, and slots inside the gap hold
    // stale rows, so they are skipped.
    if (!slotsKnown_) {
        Row largest = 0;
        for (std::size_t s = 0; s < slots_.size(); ++s)
            if (s < gapStart_ || s >= gapEnd_) largest = std::max(largest, slots_[s]);
        slotOfRow_.assign(slots_.empty() ? 0 : std::size_t{largest} + 1, -1);
        for (std::size_t s = 0; s < slots_.size(); ++s)
            if (s < gapStart_ || s >= gapEnd_) slotOfRow_[slots_[s]] = static_cast<std::int32_t>(s);
        slotsKnown_ = true;
    }
    if (row >= slotOfRow_.size() || slotOfRow_[row] < 0) return -1;
    const auto slot = static_cast<std::size_t>(slotOfRow_[row]);
    // Slots past the gap map back by subtracting its size: with the gap at [3, 5), slot 6 is
    // position 4.
    return static_cast<int>(slot < gapStart_ ? slot : slot - GapSize());
}

void RowOrder::MoveGapTo(std::size_t position) {
    const auto moved = [this](std::size_t first, std::size_t last) {
        if (!slotsKnown_) return;
        for (std::size_t s = first; s < last; ++s) slotOfRow_[slots_[s]] = static_cast<std::int32_t>(s);
    };
    // Moving the gap down shifts the rows between the target and the gap up to the gap's end;
    // moving it up shifts the rows after the gap down to its start. Only the moved rows get new
    // slots, so the cost is the distance moved: with the gap at [5, 7) and position 3, slots 3 and
    // 4 move to 5 and 6, leaving the gap at [3, 5).
    if (position < gapStart_) {
        const std::size_t count = gapStart_ - position;
        std::move_backward(slots_.begin() + position, slots_.begin() + gapStart_, slots_.begin() + gapEnd_);
        gapStart_ = position;
        gapEnd_ -= count;
        moved(gapEnd_, gapEnd_ + count);
    } else if (position > gapStart_) {
        const std::size_t count = position - gapStart_;
        std::move(slots_.begin() + gapEnd_, slots_.begin() + gapEnd_ + count, slots_.begin() + gapStart_);
        moved(gapStart_, gapStart_ + count);
        gapStart_ += count;
        gapEnd_ += count;
    }
}

void RowOrder::Compact() {
    if (GapSize() == 0) return;
    slots_.erase(slots_.begin() + gapStart_, slots_.begin() + gapEnd_);
    gapStart_ = gapEnd_ = slots_.size();
    slotsKnown_ = false;
}

void RowOrder::Insert(int position, Row row) {
    // Insertion closes the gap and drops the index, so the next PositionOf rebuilds it in full.
    Compact();
    slots_.insert(slots_.begin() + position, row);
    gapStart_ = gapEnd_ = slots_.size();
    slotsKnown_ = false;
}

void RowOrder::Remove(int position) {
    MoveGapTo(static_cast<std::size_t>(position));
    // After MoveGapTo the removed row sits at slot gapEnd_, so it is marked absent before the gap
    // widens over it.
    if (slotsKnown_) slotOfRow_[slots_[gapEnd_]] = -1;
    ++gapEnd_;
}
