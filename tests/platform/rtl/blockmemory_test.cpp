#include "platform/rtl/blockmemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/address_space.h"

namespace {

TEST(BlockMemory, BlocksHoldWhatIsWrittenAndLargeOnesSitOnHugePageBoundaries) {
    for (const std::size_t size : {std::size_t(1), std::size_t(4096), kHugePageSize - 1, kHugePageSize,
                                   kHugePageSize * 3 + 5}) {
        BlockPtr<char> block(AllocateBlock(size));
        ASSERT_NE(block, nullptr) << size;
        std::memset(block.get(), 0x5A, size);
        EXPECT_EQ(block.get()[0], 0x5A);
        EXPECT_EQ(block.get()[size - 1], 0x5A);
        if (size >= kHugePageSize) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % kHugePageSize, 0u) << size;
        }
    }
}

TEST(BlockMemory, ABlockArrayStartsAsCopiesOfTheValue) {
    struct Item {
        int a = 0;
        short b = 0;
    };
    for (const std::size_t count : {std::size_t(0), std::size_t(3), kHugePageSize / sizeof(Item) + 1}) {
        const BlockPtr<Item[]> items = NewBlockArray(count, Item{-1, 7});
        ASSERT_NE(items, nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(items[i].a, -1) << i;
            ASSERT_EQ(items[i].b, 7) << i;
        }
    }
}

// Whether the mapping holding `address` is advised to use huge pages (its
// flags in /proc/self/smaps carry "hg").
bool OnHugePageAdvisedMapping(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        if (std::istringstream(line) >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return false;
}

// Small objects made after the heap was laid on huge pages come from
// advised memory, and still do once they were all freed and made again
// (the heap kept its room instead of giving it back and growing anew).
bool SmallObjectsLandOnAdvisedMemory() {
    LayHeapOnHugePages(16 << 20);
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<char[]>> objects;
        for (int i = 0; i < 8000; ++i) objects.emplace_back(new char[500]);  // about 4 MB
        if (!OnHugePageAdvisedMapping(objects.back().get())) return false;
    }
    return true;
}

TEST(BlockMemory, TheHeapLaidOnHugePagesKeepsSmallObjectsOnAdvisedMemory) {
    if (kShadowAddressSpaceReserved) GTEST_SKIP() << "the sanitizer's allocator has no heap to lay out";
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "the kernel has no huge pages to advise";
    // In a child: the heap's settings stay with the process.
    EXPECT_EXIT(std::exit(SmallObjectsLandOnAdvisedMemory() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace
