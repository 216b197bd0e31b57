// The DOS program's heap over a buffer of the test's: blocks never overlap, keep what was
// written into them, are aligned, and come back whole once freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "dos32/heap.h"

namespace {

namespace heap = dos32::heap;

struct Arena {
    explicit Arena(std::size_t bytes) : memory(bytes + heap::kAlignment) {
        auto address = reinterpret_cast<std::uintptr_t>(memory.data());
        address = (address + heap::kAlignment - 1) / heap::kAlignment * heap::kAlignment;
        start = reinterpret_cast<std::uint8_t*>(address);
        heap::initialise(start, bytes);
    }
    std::vector<std::uint8_t> memory;
    std::uint8_t* start;
};

TEST(DosHeap, BlocksAreAlignedApartAndKeepTheirBytes) {
    constexpr std::size_t kArena = 256 * 1024;  // twice the most the blocks below can hold
    Arena arena(kArena);
    struct Block {
        std::uint8_t* at;
        std::size_t size;
        std::uint8_t fill;
    };
    std::vector<Block> live;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        if (!live.empty() && (random() % 3 == 0 || live.size() > 60)) {
            const std::size_t i = random() % live.size();
            for (std::size_t k = 0; k < live[i].size; ++k)
                ASSERT_EQ(live[i].at[k], live[i].fill) << "step " << step;
            heap::release(live[i].at);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const std::size_t size = 1 + random() % 2000;
        auto* at = static_cast<std::uint8_t*>(heap::allocate(size));
        ASSERT_NE(at, nullptr) << "step " << step;
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % heap::kAlignment, 0u);
        ASSERT_GE(at, arena.start);
        ASSERT_LE(at + size, arena.start + kArena);
        for (const Block& other : live)
            ASSERT_TRUE(at + size <= other.at || other.at + other.size <= at) << "overlap";
        const auto fill = static_cast<std::uint8_t>(step);
        std::memset(at, fill, size);
        live.push_back({at, size, fill});
    }
    for (const Block& block : live) heap::release(block.at);
    EXPECT_EQ(heap::bytesInUse(), 0u);
    // Freed blocks are joined again: the whole arena, less one header, is one block.
    EXPECT_EQ(heap::largestFree(), kArena - heap::kAlignment);
    EXPECT_NE(heap::allocate(kArena - heap::kAlignment), nullptr);
}

TEST(DosHeap, SaysNoWhenNothingFits) {
    Arena arena(4096);
    void* most = heap::allocate(4096 - heap::kAlignment);
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(heap::allocate(1), nullptr);
    EXPECT_EQ(heap::allocate(static_cast<std::size_t>(-1)), nullptr);
    heap::release(most);
    EXPECT_NE(heap::allocate(100), nullptr);
}

}  // namespace
