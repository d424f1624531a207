// Block allocation: malloc below a huge page, huge-page-aligned and advised
// from there on.
#include "platform/rtl/blockmemory.h"

#include <sys/mman.h>

#include <cstdlib>

char* AllocateBlock(std::size_t size) {
    if (size < kHugePageSize) return static_cast<char*>(std::malloc(size));
    const std::size_t rounded = (size + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    void* block = std::aligned_alloc(kHugePageSize, rounded);
#ifdef MADV_HUGEPAGE
    if (block) madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(block);
}
