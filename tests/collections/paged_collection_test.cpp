#include "collections/paged_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/heap.h"
#include "objects/pstring.h"

namespace lecterna {
namespace {

std::string Text(void* item) { return std::string(StrView(static_cast<const char*>(item))); }

PString Line(std::int32_t i) { return NewStr("line " + std::to_string(i)); }

// Every item reads back as "line <index + shift>".
void ExpectLines(TPagedCollection& c, std::int32_t shift = 0) {
    for (std::int32_t i = 0; i < c.Count; ++i) {
        if (Text(c.At(i)) != "line " + std::to_string(i + shift)) {
            ADD_FAILURE() << "index " << i << " holds \"" << Text(c.At(i)) << "\"";
            return;
        }
    }
    EXPECT_EQ(c.Status, 0);
}

void Fill(TPagedCollection& c, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) ASSERT_TRUE(c.Insert(Line(i)));
}

class PagedCollection : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(HeapUsed(), startUsed_) << "the collection leaked heap budget"; }
    std::size_t startUsed_ = HeapUsed();
};

TEST_F(PagedCollection, ChapterGeometryGrowsByDeltaAndSizesStorageExactly) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Limit(), 10);
    EXPECT_EQ(c->Count, 0);
    EXPECT_EQ(c->High(), -1);
    // One block of 10 slots and a directory of one entry.
    EXPECT_EQ(HeapUsed() - startUsed_, 10 * sizeof(void*) + sizeof(void*));
    Fill(*c, 11);
    EXPECT_EQ(c->Limit(), 20);
    ExpectLines(*c);
}

TEST_F(PagedCollection, GrowingPastOneFullBlockAddsASecondBlock) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    Fill(*c, kPagedBlockSlots);
    EXPECT_EQ(c->Limit(), kPagedBlockSlots);
    const std::size_t strings = HeapUsed() - startUsed_ - (kPagedBlockSlots + 1) * sizeof(void*);
    ASSERT_TRUE(c->Insert(Line(kPagedBlockSlots)));
    EXPECT_EQ(c->Limit(), kPagedBlockSlots + 10);
    // Blocks of 16,380 and 10 slots, a directory of 2.
    const std::size_t storage = (kPagedBlockSlots + 10 + 2) * sizeof(void*);
    EXPECT_EQ(HeapUsed() - startUsed_ - strings, storage + Text(c->At(kPagedBlockSlots)).size() + 1);
    ExpectLines(*c);
}

TEST_F(PagedCollection, InsertAtLowCarriesAcrossTheBlockBoundary) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    for (std::int32_t i = 1; i <= kPagedBlockSlots + 1; ++i) ASSERT_TRUE(c->Insert(Line(i)));
    ASSERT_TRUE(c->AtInsert(c->Low, Line(0)));
    EXPECT_EQ(c->Count, kPagedBlockSlots + 2);
    EXPECT_EQ(Text(c->At(kPagedBlockSlots)), "line " + std::to_string(kPagedBlockSlots));
    ExpectLines(*c);
}

TEST_F(PagedCollection, DeleteAtTheLastSlotOfABlockPullsTheNextBlockDown) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    Fill(*c, kPagedBlockSlots + 5);
    PString gone = static_cast<PString>(c->At(kPagedBlockSlots - 1));
    ASSERT_TRUE(c->AtDelete(kPagedBlockSlots - 1));
    DisposeStr(gone);
    EXPECT_EQ(c->Count, kPagedBlockSlots + 4);
    EXPECT_EQ(Text(c->At(kPagedBlockSlots - 1)), "line " + std::to_string(kPagedBlockSlots));
    for (std::int32_t i = 0; i < c->Count; ++i)
        ASSERT_EQ(Text(c->At(i)), "line " + std::to_string(i < kPagedBlockSlots - 1 ? i : i + 1)) << i;
}

}  // namespace
}  // namespace lecterna
