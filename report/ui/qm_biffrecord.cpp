// The growing side of the BIFF8 record buffer.
#include "report/ui/qm_biffrecord.h"

namespace biff {

void Body::Grow(std::size_t size) {
    capacity_ = std::max(capacity_ * 2, size + 64);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity_);
    if (size_) std::memcpy(grown.get(), buffer_.get(), size_);
    buffer_ = std::move(grown);
}

}  // namespace biff
