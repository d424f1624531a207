#pragma once

#include <cstddef>
#include <vector>

#include "platform/data/db_types.h"

// The grid's marks in order, with the free room kept where the last mark went
// in or out. Rows are marked one after another, upwards as often as downwards,
// so each mark of a long run moves a mark or two instead of every mark made
// before it.
class TMarkListVyn {
public:
    int Count() const { return static_cast<int>(items_.size() - GapSize()); }
    const TBookmarkStr& At(int index) const;
    void Insert(int index, const TBookmarkStr& mark);
    void Delete(int index);
    void Clear();
    // Marks moved so far to make or close room; the cost a long run is held to.
    std::size_t Moved() const { return moved_; }

private:
    std::size_t GapSize() const { return gapEnd_ - gapStart_; }
    void MoveGapTo(std::size_t index);
    void Grow();

    std::vector<TBookmarkStr> items_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
    std::size_t moved_ = 0;
};
