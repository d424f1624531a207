// Memory figures from sysinfo, /proc/meminfo and the address-space limit.
#include "platform/rtl/memorystatus.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/rtl/kernel.h"

namespace {

// A user address space of 47 bits, where no limit is set.
constexpr std::uint64_t addressSpace = std::uint64_t(1) << 47;

// MemAvailable in bytes; 0 when the kernel does not report it.
std::uint64_t KernelAvailableMemory() {
    // Stays 0 when the file cannot be opened or has no MemAvailable line, which makes
    // GlobalMemoryStatusEx fall back to free plus buffer memory.
    std::uint64_t kilobytes = 0;
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemAvailable: %lu kB", &kilobytes) == 1) break;
        std::fclose(f);
    }
    return kilobytes * 1024;
}

// The process's mapped address space in bytes.
std::uint64_t MappedBytes() {
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The first field of statm is the process's total mapped size in pages.
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    // For example, 25600 pages of 4096 bytes give 104857600 bytes.
    return std::uint64_t(pages) * std::uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

bool GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    struct sysinfo info;
    std::memset(&info, 0, sizeof info);
    sysinfo(&info);
    // A reported unit of 0 is taken as 1, so the totals are not all zeroed.
    const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status->ullTotalPhys = std::uint64_t(info.totalram) * unit;
    status->ullAvailPhys = KernelAvailableMemory();
    if (status->ullAvailPhys == 0) status->ullAvailPhys = (std::uint64_t(info.freeram) + info.bufferram) * unit;
    // Integer division truncates the available share: 8 GiB total and 3 GiB available give 300/8 =
    // 37, so the load is 63.
    status->dwMemoryLoad =
        status->ullTotalPhys ? Cardinal(100 - status->ullAvailPhys * 100 / status->ullTotalPhys) : 0;
    status->ullTotalPageFile = status->ullTotalPhys + std::uint64_t(info.totalswap) * unit;
    status->ullAvailPageFile = status->ullAvailPhys + std::uint64_t(info.freeswap) * unit;
    rlimit limit{};
    status->ullTotalVirtual = addressSpace;
    // Only a limit below the 47-bit default replaces it.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < addressSpace)
        status->ullTotalVirtual = limit.rlim_cur;
    const std::uint64_t mapped = MappedBytes();
    // Clamped to 0 when the mapped size reaches the limit, since the subtraction is unsigned.
    status->ullAvailVirtual = mapped < status->ullTotalVirtual ? status->ullTotalVirtual - mapped : 0;
    status->ullAvailExtendedVirtual = 0;
    return true;
}
