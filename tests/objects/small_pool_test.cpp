#include "objects/small_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "objects/heap.h"

namespace lecterna {
namespace {

struct TBlock {
    char* p;
    std::size_t size;
};

// Fills each block with its own byte and checks that no other block's writes reached it.
void ExpectIntact(const std::vector<TBlock>& blocks) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(std::string(blocks[i].p, blocks[i].size), std::string(blocks[i].size, static_cast<char>(i)));
    }
}

TEST(SmallPool, EverySizeGetsItsOwnAlignedSlot) {
    TSmallPool pool;
    std::vector<TBlock> blocks;
    for (std::size_t size = 1; size <= kSmallBlockMax; ++size) {
        auto* p = static_cast<char*>(pool.Allocate(size));
        ASSERT_NE(p, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u) << size;
        std::memset(p, static_cast<char>(blocks.size()), size);
        blocks.push_back({p, size});
    }
    ExpectIntact(blocks);
    EXPECT_EQ(pool.BlocksInUse(), kSmallBlockMax);
    EXPECT_EQ(pool.Allocate(0), nullptr);
    EXPECT_EQ(pool.Allocate(kSmallBlockMax + 1), nullptr);
    EXPECT_EQ(pool.BlocksInUse(), kSmallBlockMax);
    for (const TBlock& b : blocks) pool.Release(b.p, b.size);
    pool.Release(nullptr, 8);
    EXPECT_EQ(pool.BlocksInUse(), 0u);
}

TEST(SmallPool, FreedSlotsServeTheirSlotSizeOnly) {
    TSmallPool pool;
    void* keep = pool.Allocate(40);  // keeps the pool from emptying
    void* a = pool.Allocate(17);
    pool.Release(a, 17);
    EXPECT_NE(pool.Allocate(9), a);  // another slot size: a fresh slot
    EXPECT_EQ(pool.Allocate(24), a);  // 17 and 24 share the 24-byte slot
    EXPECT_TRUE(TSmallPool::SameSlot(17, 24));
    EXPECT_FALSE(TSmallPool::SameSlot(24, 25));
    pool.Release(keep, 40);
}

TEST(SmallPool, ManyChunksAndBackToOneWhenEmpty) {
    TSmallPool pool;
    std::vector<TBlock> blocks;
    // Three chunks' worth of blocks of mixed sizes.
    std::size_t bytes = 0;
    for (std::size_t i = 0; bytes < 3 * TSmallPool::kChunkBytes; ++i) {
        std::size_t size = 1 + (i * 37) % kSmallBlockMax;
        auto* p = static_cast<char*>(pool.Allocate(size));
        ASSERT_NE(p, nullptr);
        std::memset(p, static_cast<char>(blocks.size()), size);
        blocks.push_back({p, size});
        bytes += (size + 7) / 8 * 8;
    }
    EXPECT_GE(pool.Chunks(), 3u);
    ExpectIntact(blocks);
    for (const TBlock& b : blocks) pool.Release(b.p, b.size);
    EXPECT_EQ(pool.Chunks(), 1u);
    // The kept chunk is carved afresh and serves again.
    auto* p = static_cast<char*>(pool.Allocate(255));
    ASSERT_NE(p, nullptr);
    std::memset(p, 'x', 255);
    pool.Release(p, 255);
}

// Resizes that cross between pooled and larger blocks keep the bytes and the budget count.
TEST(SmallPool, HeapResizeAcrossThePoolKeepsTheBytes) {
    const std::size_t base = HeapUsed();
    struct TCase {
        std::size_t from, to;
    };
    for (TCase row :
         {TCase{10, 12}, TCase{10, 200}, TCase{100, 300}, TCase{300, 100}, TCase{256, 257}, TCase{4000, 8}}) {
        SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to));
        auto* p = static_cast<char*>(MemAlloc(row.from));
        ASSERT_NE(p, nullptr);
        for (std::size_t i = 0; i < row.from; ++i) p[i] = static_cast<char>(i);
        p = static_cast<char*>(MemRealloc(p, row.from, row.to));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(HeapUsed(), base + row.to);
        for (std::size_t i = 0; i < std::min(row.from, row.to); ++i) ASSERT_EQ(p[i], static_cast<char>(i));
        MemFree(p, row.to);
        EXPECT_EQ(HeapUsed(), base);
    }
}

}  // namespace
}  // namespace lecterna
