/*
 * Exercises a growable list of untyped item pointers and its sorted string variant: growth up to a
 * cap, index errors, edits, ownership and search. Tests of the list itself store small integers
 * cast to pointers in a subclass that frees nothing and records errors, so both the contents and
 * the reported errors can be asserted. The ownership test uses heap objects that count themselves
 * instead, and the string tests use items made by NewStr. Contents are copied out with ForEach, in
 * index order, before they are compared.
 */
#include "objects/collection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "objects/pstring.h"

namespace lecterna {
namespace {

// Holds small integers as item pointers and frees nothing; records every Error.
class TIntCollection : public TCollection {
public:
    using TCollection::TCollection;
    // Empties the list while this class is still whole. Once the base destructor runs, FreeItem is
    // the base version again and would treat the leftover integers as objects to free.
    ~TIntCollection() override { DeleteAll(); }
    void FreeItem(void*) override {}
    void Error(int code, int info) override {
        // Passing the call on keeps the base's own error handling in play, since tests also read
        // LastError and LastErrorInfo.
        TCollection::Error(code, info);
        errors.push_back({code, info});
    }
    struct TErr {
        int code, info;
    };
    std::vector<TErr> errors;
};

// The result is an opaque value and must not be dereferenced. Item(0) is a null pointer, which the
// Pack test uses as an empty slot.
void* Item(std::intptr_t n) { return reinterpret_cast<void*>(n); }
std::intptr_t Num(void* p) { return reinterpret_cast<std::intptr_t>(p); }

std::vector<std::intptr_t> Items(const TCollection& c) {
    std::vector<std::intptr_t> out;
    c.ForEach([&](void* p) { out.push_back(Num(p)); });
    return out;
}

// Counts live instances, so that tests see what the collection freed.
struct TCounted : TObject {
    // The counter belongs to the test and must outlive every instance, so it is declared before
    // the collection that holds them.
    explicit TCounted(int* live) : live_(live) { ++*live_; }
    ~TCounted() override { --*live_; }
    int* live_;
};

TEST(Collection, HoldsAtMost16380Items) {
    // In steps of 1000 from 10 the limit reaches 16010; the next step would give 17010, so it has
    // to stop at 16380 instead.
    TIntCollection c(10, 1000);
    for (int i = 1; i <= kMaxCollectionSize; ++i) c.Insert(Item(i));
    EXPECT_EQ(c.Count(), kMaxCollectionSize);
    EXPECT_EQ(c.Limit(), kMaxCollectionSize);
    EXPECT_TRUE(c.errors.empty());

    c.Insert(Item(-1));
    c.AtInsert(0, Item(-2));
    // Both ways of inserting must report the overflow. This is an ASSERT because the next line
    // reads errors[0].
    ASSERT_EQ(c.errors.size(), 2u);
    EXPECT_EQ(c.errors[0].code, coOverflow);
    EXPECT_EQ(c.LastError(), coOverflow);
    EXPECT_EQ(c.Count(), kMaxCollectionSize);
    EXPECT_EQ(Num(c.At(0)), 1);
    EXPECT_EQ(Num(c.At(kMaxCollectionSize - 1)), kMaxCollectionSize);

    // After a delete there is room again.
    c.AtDelete(0);
    c.Insert(Item(-3));
    EXPECT_EQ(c.Count(), kMaxCollectionSize);
    EXPECT_EQ(Num(c.At(kMaxCollectionSize - 1)), -3);
}

TEST(Collection, LimitIsClampedAndNeverBelowCount) {
    TIntCollection big(100000, 0);
    EXPECT_EQ(big.Limit(), kMaxCollectionSize);

    TIntCollection c(0, 0);
    EXPECT_EQ(c.Limit(), 0);
    c.Insert(Item(1));  // a zero delta still grows, one item at a time
    c.Insert(Item(2));
    EXPECT_EQ(Items(c), (std::vector<std::intptr_t>{1, 2}));
    c.SetLimit(1);
    // Two items are held, so a request for 1 settles at 2 rather than cutting one off.
    EXPECT_EQ(c.Limit(), 2);
    c.SetLimit(-5);
    EXPECT_EQ(c.Limit(), 2);
    EXPECT_TRUE(c.errors.empty());
}

TEST(Collection, BadIndexesCallErrorAndChangeNothing) {
    struct TCase {
        const char* name;
        void (*op)(TCollection&);
        int info;
    };
    // With three items, index 3 is already bad for reading, replacing or deleting, but inserting
    // there is a valid append, so the first bad insert index is 4.
    const TCase cases[] = {
        {"At(-1)", [](TCollection& c) { EXPECT_EQ(c.At(-1), nullptr); }, -1},
        {"At(Count)", [](TCollection& c) { EXPECT_EQ(c.At(3), nullptr); }, 3},
        {"AtPut(Count)", [](TCollection& c) { c.AtPut(3, Item(9)); }, 3},
        {"AtInsert(Count+1)", [](TCollection& c) { c.AtInsert(4, Item(9)); }, 4},
        {"AtInsert(-1)", [](TCollection& c) { c.AtInsert(-1, Item(9)); }, -1},
        {"AtDelete(Count)", [](TCollection& c) { c.AtDelete(3); }, 3},
        {"AtFree(-7)", [](TCollection& c) { c.AtFree(-7); }, -7},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        TIntCollection c(4, 4);
        for (int i = 1; i <= 3; ++i) c.Insert(Item(i));
        row.op(c);
        ASSERT_EQ(c.errors.size(), 1u);
        EXPECT_EQ(c.errors[0].code, coIndexError);
        EXPECT_EQ(c.errors[0].info, row.info);
        EXPECT_EQ(c.LastErrorInfo(), row.info);
        EXPECT_EQ(Items(c), (std::vector<std::intptr_t>{1, 2, 3}));
    }
}

TEST(Collection, EditsMatchAVectorModel) {
    // The fixed seed repeats the same edits on each run, and a start limit of 0 with a delta of 3
    // makes the list regrow often.
    std::mt19937 rng(7);
    TIntCollection c(0, 3);
    std::vector<std::intptr_t> model;
    for (int step = 0; step < 3000; ++step) {
        int n = static_cast<int>(model.size());
        // Each step has its own nonzero value, and AtPut stores it negated, so no two items are
        // equal and a search by value has just one right answer.
        std::intptr_t value = step + 1;
        switch (rng() % 5) {
            case 0: {
                // The n + 1 allows an insert at the very end and also avoids a modulo by zero
                // while the model is empty.
                int at = static_cast<int>(rng() % (n + 1));
                c.AtInsert(at, Item(value));
                model.insert(model.begin() + at, value);
                break;
            }
            case 1:
                c.Insert(Item(value));
                model.push_back(value);
                break;
            case 2:
                if (n == 0) break;
                {
                    int at = static_cast<int>(rng() % n);
                    c.AtDelete(at);
                    model.erase(model.begin() + at);
                }
                break;
            case 3:
                if (n == 0) break;
                {
                    std::intptr_t v = model[rng() % n];
                    EXPECT_EQ(model[c.IndexOf(Item(v))], v);
                    c.Delete(Item(v));
                    model.erase(std::find(model.begin(), model.end(), v));
                }
                break;
            case 4:
                if (n == 0) break;
                {
                    int at = static_cast<int>(rng() % n);
                    c.AtPut(at, Item(-value));
                    model[at] = -value;
                }
                break;
        }
        // Checking the count at each step stops the run near the edit that went wrong; the full
        // contents are compared once, after the loop.
        ASSERT_EQ(c.Count(), static_cast<int>(model.size())) << "step " << step;
    }
    EXPECT_EQ(Items(c), model);
    EXPECT_EQ(c.IndexOf(Item(1 << 30)), -1);
    EXPECT_TRUE(c.errors.empty());
}

TEST(Collection, OwnsItsObjects) {
    int live = 0;
    {
        TCollection c(2, 2);
        for (int i = 0; i < 5; ++i) c.Insert(new TCounted(&live));
        // The pointer is saved first because AtDelete hands the object back to the test, which
        // must delete it itself.
        auto* kept = static_cast<TCounted*>(c.At(1));
        c.AtDelete(1);  // removed, not freed
        EXPECT_EQ(live, 5);
        c.AtFree(0);
        c.Free(c.At(0));
        // Five objects less the two freed leave three: two still in the list, plus kept.
        EXPECT_EQ(live, 3);
        EXPECT_EQ(c.Count(), 2);
        delete kept;
    }
    EXPECT_EQ(live, 0);  // the destructor freed the rest

    TCollection c(2, 2);
    for (int i = 0; i < 3; ++i) c.Insert(new TCounted(&live));
    c.FreeAll();
    EXPECT_EQ(live, 0);
    // The pointers must be gone as well as the objects, or the destructor would free them a second
    // time.
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, SearchesAndPacks) {
    TIntCollection c(8, 8);
    for (std::intptr_t v : {4, 0, 7, 4, 0, 9}) c.Insert(Item(v));
    EXPECT_EQ(Num(c.FirstThat([](void* p) { return Num(p) == 4; })), 4);
    EXPECT_EQ(c.FirstThat([](void* p) { return Num(p) > 100; }), nullptr);
    int seen = 0;
    c.LastThat([&](void* p) {
        ++seen;
        return Num(p) == 7;
    });
    EXPECT_EQ(seen, 4);  // from the end back to the 7
    EXPECT_EQ(c.IndexOf(Item(4)), 0);

    c.Pack();
    // Only the two null entries go; the order and the repeated 4 stay.
    EXPECT_EQ(Items(c), (std::vector<std::intptr_t>{4, 7, 4, 9}));
}

std::vector<std::string> Strings(const TCollection& c) {
    std::vector<std::string> out;
    c.ForEach([&](void* p) { out.emplace_back(StrView(static_cast<PString>(p))); });
    return out;
}

TEST(StringCollection, SortsBytewiseAndDropsDuplicates) {
    TStringCollection c(4, 4);
    for (const char* s : {"pear", "Apple", "apple", "\xE9t\xE9", "", "pear", "a", "zz"}) c.Insert(NewStr(s));
    // Capitals before small letters, bytes above 127 last, the empty string (nullptr) first.
    EXPECT_EQ(Strings(c), (std::vector<std::string>{"", "Apple", "a", "apple", "pear", "zz", "\xE9t\xE9"}));

    PString key = NewStr("pear");
    int index = -1;
    // Search compares text, so a separate key finds the stored "pear", whereas IndexOf looks for
    // the very same pointer.
    EXPECT_TRUE(c.Search(key, index));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(c.IndexOf(c.At(4)), 4);
    EXPECT_EQ(c.IndexOf(key), -1);  // same text, another item
    DisposeStr(key);

    key = NewStr("b");
    // "b" sorts after "apple" at 3 and before "pear" at 4, so index is set to 4 even though the
    // result is false.
    EXPECT_FALSE(c.Search(key, index));
    EXPECT_EQ(index, 4);  // where "b" would go
    DisposeStr(key);
}

TEST(StringCollection, KeepsDuplicatesWhenAsked) {
    TStringCollection c(4, 4);
    c.Duplicates = true;
    PString first = NewStr("m");
    PString second = NewStr("m");
    for (PString p : {NewStr("z"), first, NewStr("a"), second}) c.Insert(p);
    EXPECT_EQ(Strings(c), (std::vector<std::string>{"a", "m", "m", "z"}));
    int index = -1;
    EXPECT_TRUE(c.Search(first, index));
    EXPECT_EQ(index, 1);  // the first of equal keys
    // A new duplicate goes in front of the equal keys already there.
    EXPECT_EQ(c.IndexOf(second), 1);
    EXPECT_EQ(c.IndexOf(first), 2);
    // Free must pick this exact item out of the two equal strings: first then moves from 2 to 1
    // and the count drops from 4 to 3.
    c.Free(second);
    EXPECT_EQ(c.IndexOf(first), 1);
    EXPECT_EQ(c.Count(), 3);
}

}  // namespace
}  // namespace lecterna
