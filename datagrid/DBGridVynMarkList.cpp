/*
 * Stores the grid's marks as a gap buffer: items_ holds the marks, with unused slots in the range
 * [gapStart_, gapEnd_). Insert and Delete first move the gap to the index and then fill a slot
 * from it or widen it. Grow inserts empty slots at the gap's end. moved_ adds up every mark
 * shifted along the way.
 */
#include "datagrid/DBGridVynMarkList.h"

#include <algorithm>
#include <utility>

const TBookmarkStr& TMarkListVyn::At(int index) const {
    const auto i = static_cast<std::size_t>(index);
    // Indices at or past the gap skip it. For example, with gap [3,8), index 3 reads slot 8.
    return items_[i < gapStart_ ? i : i + GapSize()];
}

void TMarkListVyn::Insert(int index, const TBookmarkStr& mark) {
    if (GapSize() == 0) Grow();
    MoveGapTo(static_cast<std::size_t>(index));
    items_[gapStart_++] = mark;
}

void TMarkListVyn::Delete(int index) {
    MoveGapTo(static_cast<std::size_t>(index));
    // After the gap moves, the mark at index sits at gapEnd_. Widening the gap drops that mark,
    // and the slot is reset so the old value is not kept.
    items_[gapEnd_++] = TBookmarkStr();
}

void TMarkListVyn::Clear() {
    items_ = {};
    gapStart_ = gapEnd_ = 0;
}

void TMarkListVyn::MoveGapTo(std::size_t index) {
    if (index < gapStart_) {
        const std::size_t count = gapStart_ - index;
        std::move_backward(items_.begin() + static_cast<std::ptrdiff_t>(index),
                           items_.begin() + static_cast<std::ptrdiff_t>(gapStart_),
                           items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_));
        gapStart_ -= count;
        gapEnd_ -= count;
        moved_ += count;
    } else if (index > gapStart_) {
        const std::size_t count = index - gapStart_;
        std::move(items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_),
                  items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_ + count),
                  items_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
        gapStart_ += count;
        gapEnd_ += count;
        moved_ += count;
    }
}

// Doubling keeps the moves of growing within the number of marks.
void TMarkListVyn::Grow() {
    const std::size_t extra = std::max<std::size_t>(items_.size(), 16);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_), extra, TBookmarkStr());
    // Counts the marks after the gap that the insertion shifted right.
    moved_ += items_.size() - gapEnd_ - extra;
    gapEnd_ += extra;
}
