// Block allocation: malloc below a huge page, huge-page-aligned and advised
// from there on.
#include "platform/rtl/blockmemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

void LayHeapOnHugePages(std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // One allocation of `bytes` served from the heap grows it by that much;
    // freed, it stays, since the heap gives back no less than twice as much.
    // From then on blocks below `bytes` come from the heap too, where a block
    // freed is found again without new pages, as the allocator would itself
    // settle once big blocks were freed (setting the thresholds ends its own
    // adjusting).
    const int size = static_cast<int>(bytes);
    if (!mallopt(M_TRIM_THRESHOLD, 2 * size) || !mallopt(M_MMAP_THRESHOLD, 2 * size)) return;
    char* const grownFrom = static_cast<char*>(sbrk(0));
    void* volatile room = std::malloc(bytes);  // volatile: the pair must not be folded away
    std::free(room);
    char* const grownTo = static_cast<char*>(sbrk(0));
    mallopt(M_MMAP_THRESHOLD, size);
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(grownFrom) + page - 1) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(grownTo);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)bytes;
#endif
}
