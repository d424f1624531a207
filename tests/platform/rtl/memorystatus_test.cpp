#include "platform/rtl/memorystatus.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/rtl/kernel.h"
#include "support/address_space.h"

namespace {

// The figures hang together: what is available is within what there is,
// and the page file holds physical memory.
TEST(MemoryStatus, FiguresOfTheSystemAndTheProcess) {
    MEMORYSTATUSEX status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_GT(status.ullAvailPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_GE(status.ullTotalPageFile, status.ullTotalPhys);
    EXPECT_GE(status.ullAvailPageFile, status.ullAvailPhys);
    EXPECT_LE(status.ullAvailVirtual, status.ullTotalVirtual);
    EXPECT_LE(status.dwMemoryLoad, 100u);

    MEMORYSTATUSEX wrong;
    wrong.dwLength = 8;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GlobalMemoryStatusEx(&wrong));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// An address-space limit is the process's virtual memory, and what it
// already maps is not available.
TEST(MemoryStatus, AnAddressSpaceLimitBoundsTheVirtualFigures) {
    if (kShadowAddressSpaceReserved) GTEST_SKIP() << "the sanitizer's shadow memory fills the address space";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CapAddressSpace(256L << 20);
            MEMORYSTATUSEX status;
            GlobalMemoryStatusEx(&status);
            const bool bounded = status.ullTotalVirtual < (std::uint64_t(1) << 40) &&
                                 status.ullAvailVirtual <= (std::uint64_t(256) << 20) &&
                                 status.ullAvailVirtual > (std::uint64_t(200) << 20);
            std::_Exit(bounded ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
