#include "platform/rtl/blockmemory.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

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

}  // namespace
