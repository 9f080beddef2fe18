// The paged collection against a std::vector model under seeded random operations around block boundaries,
// with small blocks so that every boundary case comes up often.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "collections/paged_collection.h"
#include "objects/heap.h"
#include "objects/pstring.h"

namespace lecterna {
namespace {

// blockSlots is also the starting capacity, so a run begins with one whole block. A delta of 0
// leaves SetLimit as the only way to grow.
struct TModelCase {
    const char* name;
    std::int32_t blockSlots;
    std::uint16_t delta;
    unsigned seed;
};

// Applies each random operation to the collection and to model_, which holds the same string
// pointers in the expected order. The collection does not dispose of a string on AtDelete or
// AtPut, so Step does that through model_.
class TModelRun {
public:
    TModelRun(const TModelCase& row) : row_(row), random_(row.seed) {}

    void Run(int steps) {
        const std::size_t start = HeapUsed();
        c_ = TPagedCollection::InitWithBlockSlots(row_.blockSlots, row_.delta, row_.blockSlots);
        ASSERT_TRUE(c_);
        // A failed ASSERT inside Step or Check returns from that function alone, so the loop has
        // to ask about failures itself.
        for (int step = 0; step < steps && !::testing::Test::HasFatalFailure(); ++step) {
            Step();
            if (!::testing::Test::HasFatalFailure()) Check(start);
            if (::testing::Test::HasFatalFailure()) ADD_FAILURE() << "after step " << step;
        }
        if (::testing::Test::HasFatalFailure()) {
            // The model owns the strings once the two differ: no double free on the way out.
            c_->Reset();
            c_->DeleteAll();
            for (PString p : model_) DisposeStr(p);
            return;
        }
        // Destroys the collection together with the strings it still holds, unlike Reset above,
        // which clears Status.
        c_.reset();
        EXPECT_EQ(HeapUsed(), start);
    }

private:
    // An index near a block boundary most of the time, anywhere up to limit otherwise.
    std::int32_t PickIndex(std::int32_t limit) {
        if (limit <= 0) return 0;
        std::int32_t i;
        if (Chance(3, 4)) {
            // With 5 slots a block and a limit of 12, 12 / 5 + 1 = 3 allows the multiples 0, 5, 10
            // and 15, each moved by -1 to 1. The clamp then brings -1 up to 0 and 14 to 16 down to
            // 12, so both ends come up often too.
            const std::int32_t boundaries = limit / row_.blockSlots + 1;
            i = Uniform(0, boundaries) * row_.blockSlots + Uniform(-1, 1);
        } else {
            i = Uniform(0, limit);
        }
        return std::clamp(i, 0, limit);
    }
    std::int32_t Uniform(std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(random_);
    }
    bool Chance(int in, int of) { return Uniform(1, of) <= in; }

    PString NewItem() {
        if (Chance(1, 8)) return nullptr;
        return NewStr("item " + std::to_string(next_++));
    }

    void Step() {
        const std::int32_t count = static_cast<std::int32_t>(model_.size());
        switch (Uniform(0, 9)) {
            case 0:
            case 1:
            case 2:
            case 3: {  // insert, the most frequent so that the collection grows
                const std::int32_t i = PickIndex(count);
                PString item = NewItem();
                // Worked out before the call, which may change both Count and Limit. In every
                // other case insertion must succeed, as 4,000 steps cannot reach the largest
                // capacity.
                const bool full = c_->Count == c_->Limit() && row_.delta == 0;
                const bool done = c_->AtInsert(i, item);
                EXPECT_EQ(done, !full);
                if (done) {
                    model_.insert(model_.begin() + i, item);
                } else {
                    EXPECT_EQ(c_->Status, hcFull);
                    c_->Reset();
                    DisposeStr(item);
                }
                break;
            }
            case 4:
            case 5: {  // delete
                if (count == 0) break;
                const std::int32_t i = PickIndex(count - 1);
                ASSERT_TRUE(c_->AtDelete(i));
                DisposeStr(model_[i]);
                model_.erase(model_.begin() + i);
                break;
            }
            case 6:
            case 7: {  // put
                if (count == 0) break;
                const std::int32_t i = PickIndex(count - 1);
                PString item = NewItem();
                ASSERT_TRUE(c_->AtPut(i, item));
                // AtPut does not release the string it replaces, and model_ has the last pointer
                // to it, so it goes before the entry is overwritten.
                DisposeStr(model_[i]);
                model_[i] = item;
                break;
            }
            case 8: {  // pack
                ASSERT_TRUE(c_->Pack());
                std::erase(model_, nullptr);
                break;
            }
            case 9: {  // capacity change, also below Count
                // The request lies between 0 and three blocks past Count; one below Count takes
                // the capacity down to Count and loses no item.
                ASSERT_TRUE(c_->SetLimit(PickIndex(count + 3 * row_.blockSlots)));
                break;
            }
        }
    }

    void Check(std::size_t start) {
        ASSERT_EQ(c_->Status, 0);
        ASSERT_EQ(c_->Count, static_cast<std::int32_t>(model_.size()));
        ASSERT_GE(c_->Limit(), c_->Count);
        std::size_t strings = 0;
        for (std::int32_t i = 0; i < c_->Count; ++i) {
            ASSERT_EQ(c_->At(i), model_[i]) << "index " << i;
            if (model_[i]) strings += StrView(model_[i]).size() + 1;
        }
        // The storage invariant: exactly Limit slots and one directory entry per block.
        const std::int32_t limit = c_->Limit();
        const std::int32_t blocks = limit == 0 ? 0 : (limit - 1) / row_.blockSlots + 1;
        // The sum is exact, so a leaked string or a spare slot fails at the step that caused it.
        // With 5 slots a block and a limit of 12 there are 3 blocks, so 15 pointers are charged
        // besides the strings.
        ASSERT_EQ(HeapUsed() - start, strings + static_cast<std::size_t>(limit + blocks) * sizeof(void*));
    }

    TModelCase row_;
    std::mt19937 random_;
    std::unique_ptr<TPagedCollection> c_;
    std::vector<PString> model_;
    int next_ = 0;
};

TEST(PagedCollectionModel, MatchesAVectorUnderRandomOperations) {
    const TModelCase rows[] = {
        {"one slot a block", 1, 1, 11},     {"blocks of 3, delta 2", 3, 2, 12}, {"blocks of 5, delta 10", 5, 10, 13},
        {"blocks of 7, delta 7", 7, 7, 14}, {"blocks of 6, delta 0", 6, 0, 15}, {"blocks of 16, delta 3", 16, 3, 16},
    };
    // A fatal failure counts for the whole test, so after a failing row the later ones take no
    // steps.
    for (const TModelCase& row : rows) {
        SCOPED_TRACE(row.name);
        TModelRun(row).Run(4000);
    }
}

}  // namespace
}  // namespace lecterna
