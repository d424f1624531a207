// Blocks for buffers that grow a block at a time or are filled right after
// they are taken (arenas, streams in memory, per-item tables): large blocks
// are laid on huge pages where the kernel grants them, since filling
// hundreds of megabytes page by page costs more than the work that fills
// them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

// Blocks from this size on are aligned to a huge page and advised to use
// huge pages (one page fault per 2 MB instead of one per 4 KB).
constexpr std::size_t kHugePageSize = 2 * 1024 * 1024;

// A block of `size` bytes, not cleared, freed with std::free; nullptr when
// memory runs out. The advice is only advice: a kernel that refuses it
// gives ordinary pages.
char* AllocateBlock(std::size_t size);

// Lays the next `bytes` of the heap on huge pages: the heap grows by that
// much at once, advised, and keeps it when it is freed again, so the many
// small objects a program's start makes fill a few huge pages instead of
// faulting in thousands of small ones. Called first thing in a program's
// main; `bytes` at most 16 MB.
void LayHeapOnHugePages(std::size_t bytes);

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};
template <class T>
using BlockPtr = std::unique_ptr<T, FreeBlock>;

// `count` copies of `value` in one block; std::bad_alloc when memory runs out.
template <class T>
BlockPtr<T[]> NewBlockArray(std::size_t count, const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    T* items = reinterpret_cast<T*>(AllocateBlock(std::max<std::size_t>(count, 1) * sizeof(T)));
    if (!items) throw std::bad_alloc();
    std::uninitialized_fill_n(items, count, value);
    return BlockPtr<T[]>(items);
}
