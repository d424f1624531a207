// A window's update area: nothing, one rectangle, or a region once it is
// more than one rectangle. Invalidating a control's client area, painting
// it and validating it keep to the rectangle, so the common paint makes no
// region objects; every operation gives the area a region would hold.
#pragma once

#include "platform/gdi/wingdi.h"

namespace ws {

class UpdateArea {
public:
    UpdateArea() = default;
    // One owner of the region at a time: moving hands it over and leaves
    // the source empty; there is no copy.
    UpdateArea(UpdateArea&& other) noexcept { Swap(other); }
    UpdateArea& operator=(UpdateArea&&) = delete;
    ~UpdateArea() { Clear(); }

    bool Empty() const { return !region_ && !hasRect_; }
    // Adds a rectangle (its normal form when given inside out) or a region.
    void Add(const RECT& r);
    void Add(HRGN region);
    // Takes a rectangle (likewise) or a region out.
    void Subtract(const RECT& r);
    void Subtract(HRGN region);
    // The bounding box, empty for nothing.
    RECT Box() const;
    // The area when it is one rectangle (nullptr otherwise, and when empty).
    const RECT* Rect() const { return hasRect_ ? &rect_ : nullptr; }
    // The area when it takes a region (0 otherwise); it stays owned here.
    HRGN Region() const { return region_; }
    // Makes `out` hold the area, answering its kind as CombineRgn does.
    int CopyTo(HRGN out) const;
    // A new region holding the area (the caller owns it).
    HRGN NewRegion() const;
    // Makes `region` the area, taking it over.
    void Adopt(HRGN region);
    // Hands the area over, leaving this one empty.
    UpdateArea Take();
    // Frees the region it may hold; the area is then empty.
    void Clear();

private:
    void Swap(UpdateArea& other) noexcept;
    // As a region would: empty when nothing is left, a rectangle when it is one.
    void Settle();

    // The area is `rect_` (when `hasRect_`) or `region_` (when not 0), not both.
    RECT rect_{};
    bool hasRect_ = false;
    HRGN region_ = 0;  // owned
};

}  // namespace ws
