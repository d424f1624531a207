// Caps the test process's address space, for tests that must see an
// allocation fail (run them in a child process: EXPECT_EXIT).
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

// AddressSanitizer reserves terabytes of shadow address space at start, so
// a cap measured from the process's size says nothing about its memory.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kShadowAddressSpaceReserved = true;
#else
inline constexpr bool kShadowAddressSpaceReserved = false;
#endif

// Caps the process's address space at what it uses now and `headroom`
// more, so that an allocation beyond that fails.
inline void CapAddressSpace(long headroom) {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(headroom);
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
}
