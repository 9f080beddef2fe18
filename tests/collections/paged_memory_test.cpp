// Capacity changes of the paged collection when the heap budget runs out: all or nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/paged_collection.h"
#include "test_support.h"

namespace lecterna {
namespace {

using testing::HeapBalanced;

std::vector<void*> Items(TPagedCollection& c) {
    std::vector<void*> out;
    for (std::int32_t i = 0; i < c.Count; ++i) out.push_back(c.At(i));
    return out;
}

using PagedMemory = HeapBalanced;

// Grants the growth a few more bytes each time, from none up to enough: every refusal, wherever it falls
// in the call, must leave the collection and the heap budget exactly as they were.
TEST_F(PagedMemory, EveryRefusedGrowthGivesBackWhatItTook) {
    struct Row {
        const char* name;
        std::int32_t blockSlots, limit, count, target;
        bool byInsert;  // grow through an insertion into a full collection instead of SetLimit
    };
    const Row rows[] = {
        {"adding a second block on insertion", kPagedBlockSlots, kPagedBlockSlots, kPagedBlockSlots,
         kPagedBlockSlots + 10, true},
        {"growing within the last block", kPagedBlockSlots, 10, 10, 20, true},
        {"filling up the old last block", 5, 13, 13, 22, false},
        {"adding blocks to a partly used one", 5, 13, 4, 31, false},
        {"from no storage", 5, 0, 0, 12, false},
        {"from a block boundary", 4, 8, 8, 17, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = TPagedCollection::InitWithBlockSlots(row.limit, 10, row.blockSlots);
        ASSERT_TRUE(c);
        for (std::int32_t i = 0; i < row.count; ++i) ASSERT_TRUE(c->Insert(NewStr("item " + std::to_string(i))));
        const std::vector<void*> before = Items(*c);
        PString extra = NewStr("extra");
        int refusals = 0;
        for (std::size_t grant = 0;; grant += 8) {
            const std::size_t used = HeapUsed();
            bool done;
            {
                THeapLimitScope budget(used + grant);
                done = row.byInsert ? c->Insert(extra) : c->SetLimit(row.target);
            }
            if (done) break;
            ++refusals;
            ASSERT_EQ(c->Status, hcNoMemory) << "grant " << grant;
            ASSERT_EQ(HeapUsed(), used) << "grant " << grant;
            ASSERT_EQ(c->Limit(), row.limit);
            ASSERT_EQ(c->Count, row.count);
            c->Reset();
            ASSERT_EQ(Items(*c), before);
            ASSERT_LT(grant, 1u << 20) << "never succeeded";
        }
        EXPECT_GT(refusals, 0);
        EXPECT_EQ(c->Status, 0);
        EXPECT_EQ(c->Limit(), row.target);
        std::vector<void*> after = before;
        if (row.byInsert)
            after.push_back(extra);
        else
            DisposeStr(extra);
        EXPECT_EQ(Items(*c), after);
    }
}

TEST_F(PagedMemory, RefusedShrinkChangesNothing) {
    auto c = TPagedCollection::InitWithBlockSlots(23, 10, 5);
    ASSERT_TRUE(c);
    for (int i = 0; i < 7; ++i) c->Insert(NewStr("x"));
    const std::vector<void*> before = Items(*c);
    const std::size_t used = HeapUsed();
    {
        THeapLimitScope budget(used);  // no room for the smaller directory
        EXPECT_FALSE(c->SetLimit(8));
    }
    EXPECT_EQ(c->Status, hcNoMemory);
    EXPECT_EQ(c->Limit(), 23);
    EXPECT_EQ(HeapUsed(), used);
    c->Reset();
    EXPECT_EQ(Items(*c), before);
    {
        THeapLimitScope budget(used);  // shrinking inside the last block needs nothing new
        EXPECT_TRUE(c->SetLimit(21));
    }
    EXPECT_EQ(Items(*c), before);
}

TEST_F(PagedMemory, OneCallAddsNoMoreBlocksThanItsUndoListRecords) {
    // 65,520 bytes of 16-byte undo records: 4,095 allocations, the new directory and 4,094 blocks.
    auto c = TPagedCollection::InitWithBlockSlots(0, 10, 1);
    ASSERT_TRUE(c);
    const std::size_t used = HeapUsed();
    EXPECT_FALSE(c->SetLimit(4095));
    EXPECT_EQ(c->Status, hcNoMemory);
    EXPECT_EQ(c->Limit(), 0);
    EXPECT_EQ(HeapUsed(), used);
    c->Reset();
    EXPECT_TRUE(c->SetLimit(4094));
    EXPECT_TRUE(c->SetLimit(8188));
    EXPECT_EQ(c->Limit(), 8188);

    // The product's largest capacity in one call.
    std::int16_t status = 0;
    EXPECT_FALSE(TPagedCollection::Init(kMaxPagedItems, 10, &status));
    EXPECT_EQ(status, hcNoMemory);
}

}  // namespace
}  // namespace lecterna
