// The operations the interface itself implements, run on the paged kind with string items.
#include "collections/huge_collection.h"

#include <gtest/gtest.h>

#include "collections/record_collection.h"
#include "test_support.h"

namespace lecterna {
namespace {

using testing::HeapBalanced;
using testing::Text;
using testing::TLoggingCollection;

using HugeCollection = HeapBalanced;

// High() is -1 on an empty collection, so a loop from Low to High() runs zero times.
TEST_F(HugeCollection, NewCollectionsAreEmptyAndClean) {
    auto paged = TPagedCollection::Init(10, 10);
    auto records = TRecordCollection::Init(4, 10, 10);
    ASSERT_TRUE(paged && records);
    // Both pointers are cast to the common base so that the braced list has one element type; the
    // smart pointers above keep ownership.
    for (THugeCollection* c :
         {static_cast<THugeCollection*>(paged.get()), static_cast<THugeCollection*>(records.get())}) {
        EXPECT_EQ(c->Status, 0);
        EXPECT_EQ(c->Count, 0);
        EXPECT_EQ(c->Low, 0);
        EXPECT_EQ(c->High(), -1);
    }
}

// The index is passed in and written back. A refused step at either end leaves it in place, so
// Next from 2 of three items stays at 2. A start already past High() is still advanced before the
// fetch fails: Next from 3 in a one-item collection ends at 4 with hcIndexError.
TEST_F(HugeCollection, CursorMovesAndStopsAtTheEnds) {
    enum Op { kFirst, kLast, kNext, kPrev };
    struct Row {
        const char* name;
        std::vector<std::string> items;
        Op op;
        // First and Last get 7, outside every row's range, to prove that they ignore the incoming
        // index and overwrite it even when the collection is empty.
        std::int32_t start;
        const char* item;  // nullptr: no item
        std::int32_t index;
        std::int16_t status;
    };
    const Row rows[] = {
        {"Next inside", {"a", "b", "c"}, kNext, 0, "b", 1, 0},
        {"Next at High", {"a", "b", "c"}, kNext, 2, nullptr, 2, hcNextAtLast},
        {"Prev inside", {"a", "b", "c"}, kPrev, 2, "b", 1, 0},
        {"Prev at Low", {"a", "b", "c"}, kPrev, 0, nullptr, 0, hcPrevAtFirst},
        {"First", {"a", "b", "c"}, kFirst, 7, "a", 0, 0},
        {"Last", {"a", "b", "c"}, kLast, 7, "c", 2, 0},
        {"First of empty", {}, kFirst, 7, nullptr, 0, hcIndexError},
        {"Last of empty", {}, kLast, 7, nullptr, -1, hcIndexError},
        {"Next of empty", {}, kNext, -1, nullptr, -1, hcNextAtLast},
        {"Next past High", {"a"}, kNext, 3, nullptr, 4, hcIndexError},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new collection for each row keeps the status of one step from reaching the next.
        auto c = TLoggingCollection::Of(row.items);
        std::int32_t index = row.start;
        void* item = nullptr;
        switch (row.op) {
            case kFirst: item = c->First(index); break;
            case kLast: item = c->Last(index); break;
            case kNext: item = c->Next(index); break;
            case kPrev: item = c->Prev(index); break;
        }
        if (row.item)
            EXPECT_EQ(Text(item), row.item);
        else
            EXPECT_EQ(item, nullptr);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(c->Status, row.status);
    }
}

// A search releases each candidate that its test rejects, but not the one it returns. LastThat on
// x, c, y, c, z rejects z and stops at index 3, hence one release. NextThat and PrevThat begin
// beside the given index, so the item at the index itself is not tested again.
TEST_F(HugeCollection, SearchesFindReleaseAndReportTheEnd) {
    enum Op { kFirstThat, kLastThat, kNextThat, kPrevThat };
    struct Row {
        const char* name;
        std::vector<std::string> items;
        Op op;
        std::int32_t start;  // for NextThat and PrevThat
        const char* wanted;  // the test is true for items with this text
        const char* found;  // nullptr: nothing found
        std::int32_t index;
        std::int16_t status;
        int released;  // candidates rejected by the test
    };
    const std::vector<std::string> abcde = {"a", "b", "c", "d", "e"};
    // The two "c" items, at 1 and 3, make a search from the wrong end or one that retests its
    // start give a different index.
    const std::vector<std::string> twice = {"x", "c", "y", "c", "z"};
    const Row rows[] = {
        {"FirstThat third", abcde, kFirstThat, 0, "c", "c", 2, 0, 2},
        {"FirstThat none", abcde, kFirstThat, 0, "q", nullptr, 4, hcNextAtLast, 5},
        {"FirstThat of empty", {}, kFirstThat, 0, "c", nullptr, 0, hcIndexError, 0},
        {"LastThat", twice, kLastThat, 0, "c", "c", 3, 0, 1},
        {"LastThat none", abcde, kLastThat, 0, "q", nullptr, 0, hcPrevAtFirst, 5},
        {"LastThat of empty", {}, kLastThat, 0, "c", nullptr, -1, hcIndexError, 0},
        {"NextThat continues", twice, kNextThat, 1, "c", "c", 3, 0, 1},
        {"NextThat from High", twice, kNextThat, 4, "c", nullptr, 4, hcNextAtLast, 0},
        {"PrevThat continues", twice, kPrevThat, 3, "c", "c", 1, 0, 1},
        {"PrevThat runs out", twice, kPrevThat, 1, "c", nullptr, 0, hcPrevAtFirst, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = TLoggingCollection::Of(row.items);
        c->Status = hcNextAtLast;  // a positive status left by an earlier walk is cleared first
        auto test = [&](void* item) { return Text(item) == row.wanted; };
        std::int32_t index = row.start;
        void* found = nullptr;
        switch (row.op) {
            case kFirstThat: found = c->FirstThat(test, index); break;
            case kLastThat: found = c->LastThat(test, index); break;
            case kNextThat: found = c->NextThat(test, index); break;
            case kPrevThat: found = c->PrevThat(test, index); break;
        }
        if (row.found)
            EXPECT_EQ(Text(found), row.found);
        else
            EXPECT_EQ(found, nullptr);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(c->Status, row.status);
        EXPECT_EQ(c->released, row.released);
        c->Reset();
    }
}

// Removing an item moves its successor into the same position. In a, x, x, b the removal at 1
// brings the second x to 1, so a walk that stepped on to 2 would miss it. DeleteThat only detaches
// the items, while FreeThat also disposes of them.
TEST_F(HugeCollection, ConditionalRemovalRevisitsTheVacatedPosition) {
    struct Row {
        const char* name;
        std::vector<std::string> items;
        std::vector<std::string> left;
    };
    // The test is true for the items "x".
    const Row rows[] = {
        {"two adjacent", {"a", "x", "x", "b"}, {"a", "b"}},
        {"the last", {"a", "b", "x"}, {"a", "b"}},
        {"the first", {"x", "a"}, {"a"}},
        {"every item", {"x", "x", "x"}, {}},
        {"none", {"a", "b"}, {"a", "b"}},
        {"empty collection", {}, {}},
    };
    auto isX = [](void* item) { return Text(item) == "x"; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto deleting = TLoggingCollection::Of(row.items);
        // The pointers are gathered before DeleteThat, since afterwards the collection no longer
        // leads to the strings and the test has to dispose of them itself.
        std::vector<PString> removed;
        for (std::int32_t i = 0; i < deleting->Count; ++i)
            if (isX(deleting->At(i))) removed.push_back(static_cast<PString>(deleting->At(i)));
        EXPECT_TRUE(deleting->DeleteThat(isX));
        EXPECT_EQ(deleting->Texts(), row.left);
        EXPECT_TRUE(deleting->freed.empty());
        for (PString p : removed) DisposeStr(p);

        auto freeing = TLoggingCollection::Of(row.items);
        EXPECT_TRUE(freeing->FreeThat(isX));
        EXPECT_EQ(freeing->Texts(), row.left);
        EXPECT_EQ(freeing->freed.size(), row.items.size() - row.left.size());
        // A positive status may remain from a walk that reached its end; only a negative one would
        // mean an error.
        EXPECT_GE(freeing->Status, 0);
    }
}

TEST_F(HugeCollection, ForEachVisitsTheRangeFixedAtTheStart) {
    auto c = TLoggingCollection::Of({"a", "b", "c"});
    std::string seen;
    // The action appends during the walk. If the upper bound were read again at each step, every
    // visit would add another item to visit and the loop would not end.
    EXPECT_TRUE(c->ForEach([&](void* item) {
        seen += Text(item);
        c->Insert(NewStr("n"));  // added items are not visited
    }));
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(c->released, 3);

    seen.clear();
    // The collection now holds a, b, c, n, n, n. The filter passes only the first three, so the
    // action runs for those alone.
    EXPECT_TRUE(c->ForEachThat([](void* item) { return Text(item) != "n"; }, [&](void* item) { seen += Text(item); }));
    EXPECT_EQ(seen, "abc");

    // Removing items under the walk makes the fixed range run past the end: the fetch fails.
    seen.clear();
    // The range is fixed at 0 to 5. The visits to a, b and c free positions 5, 4 and 3, which
    // leaves three items, so the fetch at 3 fails and the walk returns false.
    EXPECT_FALSE(c->ForEachThat([](void*) { return true; },
                                [&](void* item) {
                                    seen += Text(item);
                                    c->AtFree(c->High());
                                }));
    EXPECT_EQ(c->Status, hcIndexError);
}

// An empty range fetches nothing, so the status stays 0, whereas First on an empty collection
// records hcIndexError.
TEST_F(HugeCollection, ForEachOnAnEmptyCollectionCallsNothing) {
    auto c = TLoggingCollection::Of({});
    int calls = 0;
    EXPECT_TRUE(c->ForEach([&](void*) { ++calls; }));
    EXPECT_TRUE(c->ForEachThat(
        [&](void*) {
            ++calls;
            return true;
        },
        [&](void*) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(c->Status, 0);
}

// Once an error is recorded, even calls with valid arguments are refused and change nothing, until
// Reset clears it.
TEST_F(HugeCollection, AnErrorIsStickyUntilReset) {
    auto c = TLoggingCollection::Of({"a", "b"});
    EXPECT_EQ(c->At(c->Count), nullptr);  // one past the end
    EXPECT_EQ(c->Status, hcIndexError);

    PString extra = NewStr("c");
    // Starting at High() would normally make Next report hcNextAtLast, which here must not replace
    // the recorded error.
    std::int32_t index = c->High();
    // A refused Insert does not take the string, so it still belongs to the test and can be
    // inserted after Reset.
    EXPECT_FALSE(c->Insert(extra));
    EXPECT_EQ(c->At(0), nullptr);
    EXPECT_FALSE(c->AtPut(0, extra));
    EXPECT_FALSE(c->AtDelete(0));
    EXPECT_FALSE(c->SetLimit(100));
    EXPECT_FALSE(c->Pack());
    EXPECT_FALSE(c->FreeAll());
    EXPECT_EQ(c->Next(index), nullptr);  // running off the end does not hide the error
    EXPECT_EQ(c->Status, hcIndexError);
    EXPECT_EQ(c->Count, 2);
    // The capacity is still the initial 10, which shows that neither SetLimit(100) nor Pack took
    // effect.
    EXPECT_EQ(c->Limit(), 10);

    c->Reset();
    EXPECT_EQ(c->Status, 0);
    EXPECT_TRUE(c->Insert(extra));
    EXPECT_EQ(c->Texts(), (std::vector<std::string>{"a", "b", "c"}));
}

// Items are matched by pointer, not by text. For an item that is not there Delete answers false
// but Free answers true, and neither records an error.
TEST_F(HugeCollection, DeleteAndFreeOfAMissingItem) {
    for (const std::vector<std::string>& items : {std::vector<std::string>{"a", "b"}, std::vector<std::string>{}}) {
        SCOPED_TRACE(items.empty() ? "empty collection" : "two items");
        auto c = TLoggingCollection::Of(items);
        PString stranger = NewStr("a");  // same text, another string
        EXPECT_EQ(c->IndexOf(stranger), -1);
        EXPECT_FALSE(c->Delete(stranger));
        EXPECT_TRUE(c->Free(stranger));
        EXPECT_TRUE(c->freed.empty());
        EXPECT_EQ(c->Count, static_cast<std::int32_t>(items.size()));
        EXPECT_GE(c->Status, 0);
        EXPECT_EQ(c->IndexOf(nullptr), -1);
        DisposeStr(stranger);
    }
}

TEST_F(HugeCollection, FreeingOperationsDisposeExactlyTheirItems) {
    auto c = TLoggingCollection::Of({"a", "b", "c", "d"});
    // Each step shifts the positions used by the next: freeing b leaves a, c, d, freeing position
    // 0 leaves c, d, and so position 1 is then d, the item that gets replaced.
    EXPECT_TRUE(c->Free(c->At(1)));
    EXPECT_TRUE(c->AtFree(0));
    EXPECT_TRUE(c->AtReplace(1, NewStr("D")));
    EXPECT_EQ(c->freed, (std::vector<std::string>{"b", "a", "d"}));
    EXPECT_EQ(c->Texts(), (std::vector<std::string>{"c", "D"}));

    // Replacing an item by itself keeps it alive.
    EXPECT_TRUE(c->AtReplace(0, c->At(0)));
    EXPECT_EQ(c->freed.size(), 3u);
    EXPECT_EQ(c->Texts(), (std::vector<std::string>{"c", "D"}));

    // A bad index takes nothing: the caller keeps the new item.
    PString refused = NewStr("refused");
    EXPECT_FALSE(c->AtReplace(2, refused));
    EXPECT_EQ(c->Status, hcIndexError);
    EXPECT_EQ(c->freed.size(), 3u);
    DisposeStr(refused);
    // Without this Reset the recorded index error would make the Insert and Clear below fail.
    c->Reset();

    c->freed.clear();
    // A null item takes up a position like any other and appears in the freed log as an empty
    // text.
    c->Insert(nullptr);
    EXPECT_TRUE(c->Clear());
    EXPECT_EQ(c->Count, 0);
    EXPECT_EQ(c->freed, (std::vector<std::string>{"", "D", "c"}));  // from the top down
}

// FreeAll is refused while an error is recorded, so destruction must release the three strings in
// spite of the status.
TEST_F(HugeCollection, DestroyingACollectionInTheErrorStateFreesEverything) {
    auto c = TPagedCollection::Init(10, 10);
    ASSERT_TRUE(c);
    for (const char* t : {"a", "b", "c"}) c->Insert(NewStr(t));
    c->At(-1);
    ASSERT_EQ(c->Status, hcIndexError);
    c.reset();  // the fixture checks that the strings and the storage were given back
}

}  // namespace
}  // namespace lecterna
