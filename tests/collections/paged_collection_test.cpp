/*
 * Puts TPagedCollection through growth, insertion, removal, capacity changes, refusals, storing
 * and construction, checking the items, Status and the exact bytes charged to the heap. Most tests
 * fill a collection with numbered strings, so the text of an item tells which index it belongs at,
 * and a lost or misplaced slot shows when it is read back. StorageBytes predicts the part of the
 * charge that is not strings. A refused call leaves its error in Status, which has to be cleared
 * with Reset before ExpectLines can pass.
 */
#include "collections/paged_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace lecterna {
namespace {

using testing::HeapBalanced;
using testing::Text;
using testing::TStringStream;

PString Line(std::int32_t i) { return NewStr("line " + std::to_string(i)); }

// Every item reads back as "line <index + shift>".
void ExpectLines(TPagedCollection& c, std::int32_t shift = 0) {
    for (std::int32_t i = 0; i < c.Count; ++i) {
        // Stops at the first mismatch, since one lost slot shifts all those after it and would
        // repeat the same failure thousands of times.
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

// Bytes of the storage invariant for a capacity: the slots and one directory entry per block.
std::size_t StorageBytes(std::int32_t limit, std::int32_t blockSlots = kPagedBlockSlots) {
    // Rounds up without adding a block at an exact multiple: with 5 slots a block, a limit of 10
    // gives 9 / 5 + 1 = 2 and 12 gives 11 / 5 + 1 = 3. Zero is set apart because the formula would
    // give it 1 block.
    const std::int32_t blocks = limit == 0 ? 0 : (limit - 1) / blockSlots + 1;
    return static_cast<std::size_t>(limit + blocks) * sizeof(void*);
}

using PagedCollection = HeapBalanced;

TEST_F(PagedCollection, ChapterGeometryGrowsByDeltaAndSizesStorageExactly) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Limit(), 10);
    EXPECT_EQ(c->Delta, 10);
    EXPECT_EQ(c->Count, 0);
    EXPECT_EQ(HeapUsed() - startUsed_, StorageBytes(10));
    Fill(*c, 11);
    EXPECT_EQ(c->Limit(), 20);
    ExpectLines(*c);
}

TEST_F(PagedCollection, ACapacityOfZeroHoldsNoStorageAndGrowsOnInsert) {
    auto c = TPagedCollection::Init(0, 10);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Limit(), 0);
    EXPECT_EQ(HeapUsed(), startUsed_);
    Fill(*c, 1);
    EXPECT_EQ(c->Limit(), 10);
    ExpectLines(*c);
}

TEST_F(PagedCollection, GrowingPastOneFullBlockAddsASecondBlock) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    Fill(*c, kPagedBlockSlots);
    EXPECT_EQ(c->Limit(), kPagedBlockSlots);
    const std::size_t strings = HeapUsed() - startUsed_ - StorageBytes(kPagedBlockSlots);
    ASSERT_TRUE(c->Insert(Line(kPagedBlockSlots)));
    EXPECT_EQ(c->Limit(), kPagedBlockSlots + 10);
    // Blocks of 16,380 and 10 slots and a directory of 2.
    const std::size_t added = Text(c->At(kPagedBlockSlots)).size() + 1;
    EXPECT_EQ(HeapUsed() - startUsed_, strings + added + StorageBytes(kPagedBlockSlots + 10));
    ExpectLines(*c);
}

TEST_F(PagedCollection, InsertAtLowCarriesAcrossTheBlockBoundary) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    for (std::int32_t i = 1; i <= kPagedBlockSlots + 1; ++i) ASSERT_TRUE(c->Insert(Line(i)));
    ASSERT_TRUE(c->AtInsert(c->Low, Line(0)));
    EXPECT_EQ(c->Count, kPagedBlockSlots + 2);
    ExpectLines(*c);
}

TEST_F(PagedCollection, DeleteAtTheLastSlotOfABlockPullsTheNextBlockDown) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    Fill(*c, kPagedBlockSlots + 5);
    // AtDelete takes the item out without disposing of it, so the pointer is fetched first.
    PString gone = static_cast<PString>(c->At(kPagedBlockSlots - 1));
    ASSERT_TRUE(c->AtDelete(kPagedBlockSlots - 1));
    DisposeStr(gone);
    EXPECT_EQ(c->Count, kPagedBlockSlots + 4);
    EXPECT_EQ(c->Limit(), kPagedBlockSlots + 10);  // removal keeps the capacity
    for (std::int32_t i = 0; i < c->Count; ++i)
        ASSERT_EQ(Text(c->At(i)), "line " + std::to_string(i < kPagedBlockSlots - 1 ? i : i + 1)) << i;
}

TEST_F(PagedCollection, BadIndexesReportAndChangeNothing) {
    enum Op { kAt, kAtPut, kAtDelete, kAtInsert };
    struct Row {
        const char* name;
        Op op;
        std::int32_t index;
    };
    const Row rows[] = {
        {"At of Count", kAt, 3},
        {"At below Low", kAt, -1},
        {"AtPut of Count", kAtPut, 3},
        {"AtDelete of Count", kAtDelete, 3},
        {"AtDelete below Low", kAtDelete, -1},
        {"AtInsert at High + 2", kAtInsert, 4},
        {"AtInsert below Low", kAtInsert, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = TPagedCollection::Init(3, 10);  // full: a bad insertion must not grow it either
        Fill(*c, 3);
        // A refused AtPut or AtInsert does not take the string over, so it stays with the test,
        // which disposes of it below.
        PString extra = Line(9);
        bool done = true;
        switch (row.op) {
            // None of the three items is nil, so nullptr can only mean that the index was refused.
            case kAt: done = c->At(row.index) != nullptr; break;
            case kAtPut: done = c->AtPut(row.index, extra); break;
            case kAtDelete: done = c->AtDelete(row.index); break;
            case kAtInsert: done = c->AtInsert(row.index, extra); break;
        }
        EXPECT_FALSE(done);
        EXPECT_EQ(c->Status, hcIndexError);
        c->Reset();
        EXPECT_EQ(c->Count, 3);
        EXPECT_EQ(c->Limit(), 3);
        ExpectLines(*c);
        DisposeStr(extra);
    }
    auto c = TPagedCollection::Init(3, 10);
    Fill(*c, 3);
    EXPECT_TRUE(c->AtInsert(c->High() + 1, Line(3)));  // High + 1 appends
    ExpectLines(*c);
}

TEST_F(PagedCollection, SetLimitKeepsCountAndTheItems) {
    struct Row {
        const char* name;
        std::int32_t blockSlots, limit, count, request, result;
    };
    // A request below Count is raised to Count. With 5 slots a block, shrinking from 23 drops the
    // blocks from 5 to 2. Growing from 7 fills up the last block, which has 2 slots, before adding
    // three more, while growing from 10 finds the last block full and adds one of 2 slots.
    const Row rows[] = {
        {"below Count", kPagedBlockSlots, 40, 25, 3, 25},
        {"the current Limit", kPagedBlockSlots, 40, 25, 40, 40},
        {"grow in the block", kPagedBlockSlots, 40, 25, 100, 100},
        {"shrink in the block", kPagedBlockSlots, 40, 25, 30, 30},
        {"to nothing", kPagedBlockSlots, 40, 0, 0, 0},
        {"negative on empty", kPagedBlockSlots, 40, 0, -5, 0},
        {"shrink across blocks", 5, 23, 7, 8, 8},
        {"shrink to a block boundary", 5, 23, 7, 10, 10},
        {"grow across blocks", 5, 7, 7, 23, 23},
        {"grow from a block boundary", 5, 10, 10, 12, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = TPagedCollection::InitWithBlockSlots(row.limit, 10, row.blockSlots);
        ASSERT_TRUE(c);
        Fill(*c, row.count);
        const std::size_t strings = HeapUsed() - startUsed_ - StorageBytes(row.limit, row.blockSlots);
        EXPECT_TRUE(c->SetLimit(row.request));
        EXPECT_EQ(c->Limit(), row.result);
        EXPECT_EQ(c->Count, row.count);
        EXPECT_EQ(HeapUsed() - startUsed_, strings + StorageBytes(row.result, row.blockSlots));
        ExpectLines(*c);
        // Still usable: appending past the new capacity grows again.
        ASSERT_TRUE(c->Insert(Line(row.count)));
        ExpectLines(*c);
    }
}

TEST_F(PagedCollection, FullCollectionsRefuseInsertion) {
    auto fixed = TPagedCollection::Init(2, 0);
    Fill(*fixed, 2);
    PString extra = Line(2);
    EXPECT_FALSE(fixed->Insert(extra));
    EXPECT_EQ(fixed->Status, hcFull);
    EXPECT_EQ(fixed->Count, 2);
    fixed->Reset();
    // The refused string still belongs to the test, so the same pointer can be offered again once
    // Delta lets the capacity go from 2 to 3.
    fixed->Delta = 1;
    EXPECT_TRUE(fixed->Insert(extra));
    ExpectLines(*fixed);

    // One slot a block reaches the largest capacity, 16,380 slots, cheaply.
    auto largest = TPagedCollection::InitWithBlockSlots(10, 10, 1);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->MaxItems(), kMaxPagedBlocks);
    for (std::int32_t i = 0; i < kMaxPagedBlocks; ++i) ASSERT_TRUE(largest->Insert(nullptr));
    EXPECT_TRUE(largest->SetLimit(largest->Limit() + 10));  // cannot grow, still succeeds
    EXPECT_EQ(largest->Limit(), kMaxPagedBlocks);
    EXPECT_FALSE(largest->Insert(nullptr));
    EXPECT_EQ(largest->Status, hcFull);
    EXPECT_EQ(largest->Count, kMaxPagedBlocks);
}

TEST_F(PagedCollection, IndexOfIsByIdentity) {
    auto c = TPagedCollection::Init(10, 10);
    Fill(*c, 3);
    // The same text as item 1 at another address, so IndexOf must not find it.
    PString twin = Line(1);
    EXPECT_EQ(c->IndexOf(twin), -1);
    EXPECT_EQ(c->IndexOf(c->At(1)), 1);
    EXPECT_EQ(c->IndexOf(nullptr), -1);
    EXPECT_TRUE(c->Free(twin));  // not there: nothing freed
    EXPECT_EQ(c->Count, 3);
    EXPECT_TRUE(c->Free(c->At(2)));
    EXPECT_EQ(c->Count, 2);
    DisposeStr(twin);
}

TEST_F(PagedCollection, PackRemovesNilItemsAcrossBlocks) {
    auto c = TPagedCollection::InitWithBlockSlots(10, 10, 4);
    std::int32_t next = 0;
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(c->Insert(i % 3 == 1 || i > 15 ? nullptr : Line(next++)));
    const std::int32_t limit = c->Limit();
    EXPECT_TRUE(c->Pack());
    EXPECT_EQ(c->Count, next);
    EXPECT_EQ(c->Limit(), limit);
    ExpectLines(*c);
    EXPECT_TRUE(c->Pack());  // nothing left to remove
    EXPECT_EQ(c->Count, next);

    auto empty = TPagedCollection::Init(10, 10);
    EXPECT_TRUE(empty->Pack());
    // Reading index 0 of an empty collection leaves an error in Status, and Pack refuses while it
    // stands.
    empty->At(0);
    EXPECT_FALSE(empty->Pack());
}

TEST_F(PagedCollection, DeleteAllKeepsItemsAliveAndTheCapacity) {
    auto c = TPagedCollection::Init(10, 10);
    Fill(*c, 12);
    std::vector<PString> items;
    for (std::int32_t i = 0; i < c->Count; ++i) items.push_back(static_cast<PString>(c->At(i)));
    EXPECT_TRUE(c->DeleteAll());
    EXPECT_EQ(c->Count, 0);
    EXPECT_EQ(c->Limit(), 20);
    for (PString p : items) DisposeStr(p);
}

TEST_F(PagedCollection, StoreWritesTheHeaderAndEveryString) {
    auto c = TPagedCollection::Init(4, 0x0A0B);
    ASSERT_TRUE(c);
    c->Insert(NewStr("ab"));
    c->Insert(nullptr);
    c->Insert(NewStr("c"));
    TStringStream s;
    c->Store(s);
    // The length is passed because the bytes contain zeros, which would end a plain C string
    // early. The texts stand in literals of their own because a, b and c are hex digits and would
    // be read as part of the escape before them. The nil item is written as a length of 0.
    const std::string expected(
        "\x00\x00\x00\x00"
        "\x04\x00\x00\x00"
        "\x0B\x0A"
        "\x02"
        "ab"
        "\x00"
        "\x01"
        "c",
        16);
    EXPECT_EQ(s.bytes, expected);

    // The header takes 4 + 4 + 2 = 10 bytes, so reading starts at the first length byte.
    s.Seek(10);
    std::vector<std::string> back;
    for (int i = 0; i < 3; ++i) {
        void* item = c->GetItem(s);
        back.push_back(Text(item));
        c->FreeItem(item);
    }
    EXPECT_EQ(back, (std::vector<std::string>{"ab", "", "c"}));
}

TEST_F(PagedCollection, ConstructionFailsCleanly) {
    std::int16_t status = 0;
    {
        // Eight spare bytes cannot hold 10 slots and a directory entry. With no object returned to
        // carry Status, the reason comes back through the pointer.
        THeapLimitScope budget(HeapUsed() + 8);
        EXPECT_FALSE(TPagedCollection::Init(10, 10, &status));
        EXPECT_EQ(status, hcNoMemory);
    }
    // A block has from 1 to kPagedBlockSlots slots; these two calls try the values just outside
    // that range.
    EXPECT_FALSE(TPagedCollection::InitWithBlockSlots(10, 10, 0, &status));
    EXPECT_EQ(status, hcInitError);
    EXPECT_FALSE(TPagedCollection::InitWithBlockSlots(10, 10, kPagedBlockSlots + 1, &status));
    EXPECT_EQ(status, hcInitError);
}

}  // namespace
}  // namespace lecterna
