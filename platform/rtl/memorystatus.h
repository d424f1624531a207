// The memory of the system and of the process, by the platform's names.
//
// Physical memory is what the kernel reports as available without
// swapping (MemAvailable); the page file is physical memory and swap
// together; the virtual figures are the process's address space, bounded
// by its address-space limit (RLIMIT_AS) when one is set.
#pragma once

#include <cstdint>

#include "platform/rtl/types.h"

struct MEMORYSTATUSEX {
    Cardinal dwLength = sizeof(MEMORYSTATUSEX);
    // Percent of physical memory in use.
    Cardinal dwMemoryLoad = 0;
    std::uint64_t ullTotalPhys = 0;
    std::uint64_t ullAvailPhys = 0;
    std::uint64_t ullTotalPageFile = 0;
    std::uint64_t ullAvailPageFile = 0;
    std::uint64_t ullTotalVirtual = 0;
    std::uint64_t ullAvailVirtual = 0;
    std::uint64_t ullAvailExtendedVirtual = 0;
};

// Fills `status`; false (ERROR_INVALID_PARAMETER) when its dwLength is not
// the structure's size.
bool GlobalMemoryStatusEx(MEMORYSTATUSEX* status);
