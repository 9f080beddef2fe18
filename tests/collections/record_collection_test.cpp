/*
 * Checks a collection that keeps fixed-size records by value in one heap block, mostly with
 * records of 10 bytes. Most tests build their collection from short texts with Of, call the
 * operations under test, and compare the records as strings through Texts. A failed call leaves
 * its reason in Status, and tests that read records after a failure call Reset first. The fixture
 * compares the heap in use before and after, so every collection must be gone when its test body
 * ends.
 */
#include "collections/record_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "test_support.h"

namespace lecterna {
namespace {

using testing::HeapBalanced;
using testing::TStringStream;

using Record = std::array<char, 10>;

Record R(const char* text) {
    Record r{};
    // Records are fixed fields: the text cut to the field, zero-filled after it.
    std::memcpy(r.data(), text, std::min(std::strlen(text), r.size()));
    return r;
}

// Takes exactly 10 bytes, so a record with no zero in it is not read past its end; c_str() then
// cuts at the first zero. The temporary string lives until the returned one is built.
std::string Text(void* record) { return record ? std::string(static_cast<const char*>(record), 10).c_str() : "<nil>"; }

bool IsZero(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
}

std::vector<std::string> Texts(TRecordCollection& c) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < c.Count; ++i) out.push_back(Text(c.At(i)));
    return out;
}

std::unique_ptr<TRecordCollection> Of(std::initializer_list<const char*> texts, std::uint16_t limit = 4,
                                      std::uint16_t delta = 10) {
    auto c = TRecordCollection::Init(limit, delta, sizeof(Record));
    for (const char* t : texts) {
        Record r = R(t);
        EXPECT_TRUE(c->Insert(&r));
    }
    return c;
}

using RecordCollection = HeapBalanced;

TEST_F(RecordCollection, ConstructionLimits) {
    struct Row {
        const char* name;
        std::uint16_t limit, delta, size;
        std::size_t budget;  // bytes the heap may grant
        std::int16_t status;  // 0: constructed
        std::size_t bytes;  // of the block when constructed
    };
    // 6552 records of 10 take 65,520 bytes and fit; one more makes 65,530 and is refused. 65535 *
    // 65535 is 4,294,836,225, so a size worked out in a signed 32-bit int would overflow.
    const Row rows[] = {
        {"four records of 10", 4, 10, 10, SIZE_MAX, 0, 40},
        {"the smallest limit", 2, 0, 10, SIZE_MAX, 0, 20},
        {"exactly one block", 6552, 10, 10, SIZE_MAX, 0, 65520},
        {"limit 1", 1, 10, 10, SIZE_MAX, hcIndexError, 0},
        {"limit 0", 0, 10, 10, SIZE_MAX, hcIndexError, 0},
        {"one byte over a block", 6553, 10, 10, SIZE_MAX, hcInitError, 0},
        {"far over a block", 65535, 10, 65535, SIZE_MAX, hcInitError, 0},
        {"records of no size", 4, 10, 0, SIZE_MAX, hcInitError, 0},
        {"memory refused", 4, 10, 10, 39, hcNoMemory, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::int16_t status = 0;
        // The scope takes a total for the whole heap, so the row's bytes are added to what is in
        // use; SIZE_MAX is passed as it is because the sum could wrap. With 39 bytes granted, the
        // 4 * 10 = 40 of the last row are refused.
        THeapLimitScope budget(row.budget == SIZE_MAX ? SIZE_MAX : HeapUsed() + row.budget);
        const std::size_t before = HeapUsed();
        auto c = TRecordCollection::Init(row.limit, row.delta, row.size, &status);
        EXPECT_EQ(bool(c), row.status == 0);
        if (!c) {
            EXPECT_EQ(status, row.status);
            EXPECT_EQ(HeapUsed(), before);
            continue;
        }
        EXPECT_EQ(c->Limit(), row.limit);
        EXPECT_EQ(c->Count, 0);
        EXPECT_EQ(c->Delta, row.delta);
        EXPECT_EQ(c->ItemSize(), row.size);
        // Only the record block counts against the budget, 4 * 10 = 40 for the first row, not the
        // collection object itself.
        EXPECT_EQ(HeapUsed() - before, row.bytes);
    }
}

TEST_F(RecordCollection, RecordsAreCopiedByValue) {
    auto c = Of({});
    Record source = R("original");
    ASSERT_TRUE(c->Insert(&source));
    source = R("changed");
    void* stored = c->At(0);
    EXPECT_NE(stored, source.data());
    EXPECT_EQ(std::memcmp(stored, R("original").data(), 10), 0);
}

TEST_F(RecordCollection, GrowsByDeltaUpToOneBlock) {
    auto c = Of({"a", "b", "c", "d"});
    Record e = R("e");
    ASSERT_TRUE(c->Insert(&e));
    EXPECT_EQ(c->Limit(), 14);
    EXPECT_EQ(Texts(*c), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    auto fixed = Of({"a", "b"}, 2, 0);
    EXPECT_FALSE(fixed->Insert(&e));
    EXPECT_EQ(fixed->Status, hcFull);
    EXPECT_EQ(fixed->Count, 2);

    // Two records of 32,760 bytes fill a block: growth cannot help.
    auto big = TRecordCollection::Init(2, 10, 32760);
    ASSERT_TRUE(big);
    std::vector<char> record(32760, 'r');
    ASSERT_TRUE(big->Insert(record.data()));
    ASSERT_TRUE(big->Insert(record.data()));
    EXPECT_FALSE(big->Insert(record.data()));
    EXPECT_EQ(big->Status, hcFull);
    EXPECT_EQ(big->Limit(), 2);
}

TEST_F(RecordCollection, SetLimitKeepsTheRecordsAndNeverDropsBelowCount) {
    auto c = Of({"a", "b", "c"}, 8);
    EXPECT_TRUE(c->SetLimit(1));
    EXPECT_EQ(c->Limit(), 3);
    EXPECT_TRUE(c->SetLimit(60000));
    EXPECT_EQ(c->Limit(), kMaxRecordBlock / 10);
    EXPECT_EQ(Texts(*c), (std::vector<std::string>{"a", "b", "c"}));
    {
        // No further byte is granted. Even shrinking needs a new block of 100 bytes while the old
        // one is still held, so it fails and must leave the old block and limit in place.
        THeapLimitScope budget(HeapUsed());
        EXPECT_FALSE(c->SetLimit(10));
        EXPECT_EQ(c->Status, hcNoMemory);
    }
    EXPECT_EQ(c->Limit(), kMaxRecordBlock / 10);
    c->Reset();
    EXPECT_EQ(Texts(*c), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RecordCollection, InsertAndDeleteShiftAndZeroFill) {
    struct Row {
        const char* name;
        bool insert;
        std::int32_t index;
        std::vector<std::string> after;
    };
    const Row rows[] = {
        {"insert at the front", true, 0, {"n", "a", "b", "c"}},
        {"insert in the middle", true, 2, {"a", "b", "n", "c"}},
        {"insert at High + 1", true, 3, {"a", "b", "c", "n"}},
        {"delete in the middle", false, 1, {"a", "c"}},
        {"delete the last", false, 2, {"a", "b"}},
        {"delete the first", false, 0, {"b", "c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = Of({"a", "b", "c"}, 6);
        Record n = R("n");
        EXPECT_TRUE(row.insert ? c->AtInsert(row.index, &n) : c->AtDelete(row.index));
        EXPECT_EQ(Texts(*c), row.after);
        // Every record past Count is zero.
        auto* block = static_cast<char*>(c->At(0));
        // The limit of 6 leaves free slots to check: 2 * 10 = 20 bytes after an insertion, 4 * 10
        // = 40 after a deletion, which include the slot the last record moved out of.
        EXPECT_TRUE(IsZero(block + c->Count * 10, (c->Limit() - c->Count) * 10));
    }
}

TEST_F(RecordCollection, BadIndexesChangeNothing) {
    struct Row {
        const char* name;
        std::int32_t index;
        bool insert;
    };
    const Row rows[] = {
        {"insert at High + 2", 4, true},
        {"insert below Low", -1, true},
        {"delete at Count", 3, false},
        {"delete below Low", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = Of({"a", "b", "c"}, 3);  // full: a bad insertion must not grow it either
        Record n = R("n");
        EXPECT_FALSE(row.insert ? c->AtInsert(row.index, &n) : c->AtDelete(row.index));
        EXPECT_EQ(c->Status, hcIndexError);
        c->Reset();
        EXPECT_EQ(Texts(*c), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(c->Limit(), 3);
    }
}

TEST_F(RecordCollection, NilZeroFillsAndClearsAreInPlace) {
    auto c = Of({"a", "b", "c"});
    // The list goes from a, b, c to a, zero, c, then a, d, c, then zero, d, c. AtClear keeps the
    // slot and Count, while inserting nil adds a zero record in front, which makes four.
    ASSERT_TRUE(c->AtPut(1, nullptr));
    EXPECT_TRUE(IsZero(c->At(1), 10));
    Record d = R("d");
    ASSERT_TRUE(c->AtReplace(1, &d));
    EXPECT_TRUE(c->AtClear(0));
    EXPECT_TRUE(IsZero(c->At(0), 10));
    ASSERT_TRUE(c->AtInsert(0, nullptr));
    EXPECT_TRUE(IsZero(c->At(0), 10));
    EXPECT_EQ(Texts(*c), (std::vector<std::string>{"", "", "d", "c"}));
    EXPECT_TRUE(c->FreeAll());
    EXPECT_EQ(c->Count, 0);
}

TEST_F(RecordCollection, IndexOfComparesContents) {
    auto c = Of({"a", "b", "a"});
    Record a = R("a"), q = R("q");
    EXPECT_EQ(c->IndexOf(&a), 0);  // the first equal record, at another address
    EXPECT_EQ(c->IndexOf(c->At(2)), 0);
    EXPECT_EQ(c->IndexOf(&q), -1);
    EXPECT_EQ(c->IndexOf(nullptr), -1);
    EXPECT_TRUE(c->Free(&a));  // removes the first equal record
    EXPECT_EQ(Texts(*c), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(c->Delete(&a));
    EXPECT_TRUE(c->Free(&q));  // not there: nothing happens, no error
    EXPECT_EQ(Texts(*c), (std::vector<std::string>{"b"}));

    auto empty = Of({});
    EXPECT_EQ(empty->IndexOf(&a), -1);
    EXPECT_EQ(empty->Status, 0);
}

TEST_F(RecordCollection, InsertingOneOfItsOwnRecordsSurvivesGrowthAndShift) {
    auto c = Of({"a", "b", "c", "d"});  // full: the next insertion replaces the block
    // At(2) points into the block that growth replaces, so the record must be copied before that
    // memory goes. The list is then c, a, b, c, d.
    ASSERT_TRUE(c->AtInsert(0, c->At(2)));
    // There is room now, but the shift moves the source: slot 4 holds d before it and c after it,
    // so copying late would insert the wrong record.
    ASSERT_TRUE(c->AtInsert(1, c->At(4)));
    EXPECT_EQ(Texts(*c), (std::vector<std::string>{"c", "d", "a", "b", "c", "d"}));
}

TEST_F(RecordCollection, UsedAsAnUndoListFromTheEnd) {
    auto c = TRecordCollection::Init(3, 10, 10);
    ASSERT_TRUE(c);
    for (const char* t : {"x", "y", "z"}) {
        Record r = R(t);
        ASSERT_TRUE(c->Insert(&r));
    }
    std::string order;
    while (c->Count > 0) {
        order += Text(c->At(c->Count - 1));
        // Lowering Count directly drops the last record without a call, so its text must be read
        // before this line.
        --c->Count;
    }
    EXPECT_EQ(order, "zyx");
    EXPECT_EQ(c->Status, 0);
}

TEST_F(RecordCollection, StreamsRecordsAsTheirBytes) {
    auto c = Of({"a"});
    TStringStream s;
    c->PutItem(s, c->At(0));
    c->PutItem(s, nullptr);
    ASSERT_EQ(s.bytes.size(), 20u);
    EXPECT_TRUE(IsZero(s.bytes.data() + 10, 10));
    void* back = c->GetItem(s);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::memcmp(back, c->At(0), 10), 0);
    // The caller owns the record from GetItem and gives it back with its size; otherwise the
    // fixture finds the heap out of balance.
    MemFree(back, 10);
    {
        THeapLimitScope budget(HeapUsed());
        // Ten bytes are still unread in the stream, so this nil comes from the refused memory and
        // not from a short read.
        EXPECT_EQ(c->GetItem(s), nullptr);
        EXPECT_EQ(c->Status, hcNoMemory);
    }
}

}  // namespace
}  // namespace lecterna
