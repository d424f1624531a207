// Bytes that start at zero without being written: a DIB section's bytes are
// asked of the system zeroed (large blocks as fresh pages mapped for them,
// smaller ones through calloc, which clears only memory the heap reuses), so
// a new section costs no pass over its bytes.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace gdi {

template <class T>
struct ZeroedAllocator {
    using value_type = T;
    // From this size on, a block is pages mapped for it alone.
    static constexpr std::size_t kPagesFrom = std::size_t{1} << 17;

    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t size = n * sizeof(T);
        void* p = nullptr;
        if (size >= kPagesFrom) {
            p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
        } else {
            p = std::calloc(n, sizeof(T));
            if (!p) throw std::bad_alloc();
        }
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t size = n * sizeof(T);
        if (size >= kPagesFrom)
            munmap(p, size);
        else
            std::free(p);
    }
    // Made without a value: the bytes keep the zero they were given.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

// Bytes that read zero until written.
using ZeroedBytes = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

}  // namespace gdi
