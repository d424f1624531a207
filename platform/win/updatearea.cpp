// The update area of a window, kept as a rectangle while it is one.
#include "platform/win/updatearea.h"

#include <algorithm>
#include <utility>

namespace ws {
namespace {

// Swaps inverted edges, e.g. {10, 5, 2, 8} becomes {2, 5, 10, 8}.
RECT Normal(const RECT& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// Edges count as inside, so a rectangle contains itself.
bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void UpdateArea::Add(const RECT& r) {
    const RECT added = Normal(r);
    if (IsRectEmpty(&added)) return;
    if (Empty()) {
        rect_ = added;
        hasRect_ = true;
        return;
    }
    // These two cases keep the area a single rectangle without making a region.
    if (hasRect_ && Contains(rect_, added)) return;
    if (hasRect_ && Contains(added, rect_)) {
        rect_ = added;
        return;
    }
    // Otherwise the union is built as a region, through a temporary region that is freed
    // afterwards.
    const HRGN other = CreateRectRgnIndirect(&added);
    Add(other);
    DeleteObject(other);
}

void UpdateArea::Add(HRGN region) {
    // Copies the current area into a new region, joins the other one and adopts the result; Settle
    // may turn it back into a rectangle.
    const HRGN joined = NewRegion();
    CombineRgn(joined, joined, region, RGN_OR);
    Adopt(joined);
}

void UpdateArea::Subtract(const RECT& r) {
    if (Empty()) return;
    const RECT taken = Normal(r);
    RECT overlap;
    // A rectangle area that does not meet `taken` loses nothing; one that lies fully inside it
    // becomes empty.
    if (hasRect_ && !IntersectRect(&overlap, &rect_, &taken)) return;
    if (hasRect_ && Contains(taken, rect_)) {
        Clear();
        return;
    }
    const HRGN other = CreateRectRgnIndirect(&taken);
    Subtract(other);
    DeleteObject(other);
}

void UpdateArea::Subtract(HRGN region) {
    if (Empty()) return;
    const HRGN left = NewRegion();
    CombineRgn(left, left, region, RGN_DIFF);
    Adopt(left);
}

RECT UpdateArea::Box() const {
    RECT box{};
    if (hasRect_) box = rect_;
    else if (region_) GetRgnBox(region_, &box);
    return box;
}

// The result comes from the held region, an empty region, or the rectangle, in that order.
int UpdateArea::CopyTo(HRGN out) const {
    if (region_) return CombineRgn(out, region_, 0, RGN_COPY);
    if (!hasRect_) {
        SetRectRgn(out, 0, 0, 0, 0);
        return NULLREGION;
    }
    return SetRectRgn(out, rect_.left, rect_.top, rect_.right, rect_.bottom) ? SIMPLEREGION : ERROR;
}

HRGN UpdateArea::NewRegion() const {
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    CopyTo(region);
    return region;
}

// The old region is freed before `region` takes its place.
void UpdateArea::Adopt(HRGN region) {
    Clear();
    region_ = region;
    Settle();
}

UpdateArea UpdateArea::Take() {
    UpdateArea taken;
    taken.Swap(*this);
    return taken;
}

void UpdateArea::Swap(UpdateArea& other) noexcept {
    std::swap(rect_, other.rect_);
    std::swap(hasRect_, other.hasRect_);
    std::swap(region_, other.region_);
}

void UpdateArea::Clear() {
    if (region_) DeleteObject(region_);
    region_ = 0;
    hasRect_ = false;
    rect_ = {};
}

// A region that is a single rectangle, such as two overlapping rectangles whose union is one,
// becomes that rectangle; any other kind but a complex one leaves the area empty.
void UpdateArea::Settle() {
    if (!region_) return;
    RECT box;
    const int kind = GetRgnBox(region_, &box);
    if (kind == COMPLEXREGION) return;
    DeleteObject(region_);
    region_ = 0;
    hasRect_ = kind == SIMPLEREGION;
    rect_ = hasRect_ ? box : RECT{};
}

}  // namespace ws
