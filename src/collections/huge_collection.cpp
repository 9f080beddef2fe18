/*
 * Builds searches, bulk removals and cursor moves on the few operations a kind supplies, chiefly
 * At, AtDelete, AtInsert, AtPut and IndexOf. Status steers the loops: a negative code ends them as
 * a failure, while the positive codes set by Next and Prev tell a search or removal pass that it
 * has reached an end. Conditional searches and removals therefore clear a positive Status first,
 * since SearchOn and RemoveThat go on only while it is 0. To continue a search, the caller passes
 * the same index back to NextThat or PrevThat.
 */
#include "collections/huge_collection.h"

namespace lecterna {

bool THugeCollection::Delete(void* item) {
    std::int32_t index = IndexOf(item);
    if (index < Low) return false;
    return AtDelete(index);
}

bool THugeCollection::DeleteThat(THugeTest test) { return RemoveThat(test, false); }

void THugeCollection::ReleaseItem(void*) {}

void THugeCollection::Error(std::int16_t code, std::int32_t) { Status = code; }

bool THugeCollection::ForEach(THugeAction action) {
    const std::int32_t high = High();
    for (std::int32_t i = Low; i <= high && Status >= 0; ++i) {
        void* item = At(i);
        // At may have recorded an error just now, and then there is no item to hand to action.
        if (Status >= 0) action(item);
        ReleaseItem(item);
    }
    return Status >= 0;
}

bool THugeCollection::ForEachThat(THugeTest test, THugeAction action) {
    const std::int32_t high = High();
    for (std::int32_t i = Low; i <= high; ++i) {
        void* item = At(i);
        if (Status < 0) return false;
        if (test(item)) action(item);
        ReleaseItem(item);
    }
    return true;
}

bool THugeCollection::Free(void* item) {
    if (Delete(item)) FreeItem(item);
    return Status >= 0;
}

bool THugeCollection::FreeAll() {
    const std::int32_t high = High();
    // Going down from the top, each removal leaves the indexes still to be visited unchanged.
    for (std::int32_t i = high; i >= Low && Status >= 0; --i) AtFree(i);
    return Status >= 0;
}

bool THugeCollection::FreeThat(THugeTest test) { return RemoveThat(test, true); }

bool THugeCollection::Insert(void* item) { return AtInsert(High() + 1, item); }

void THugeCollection::Reset() { Status = 0; }

bool THugeCollection::Clear() { return FreeAll() && Pack(); }

bool THugeCollection::AtFree(std::int32_t index) {
    // The pointer is fetched first because after AtDelete the index may name the next item or
    // none.
    void* item = At(index);
    if (AtDelete(index))
        FreeItem(item);
    else
        ReleaseItem(item);
    return Status >= 0;
}

bool THugeCollection::AtReplace(std::int32_t index, void* item) {
    void* old = At(index);
    if (Status < 0 || !AtPut(index, item)) return false;
    // Putting an item over itself must not free the item now stored.
    if (old != item) FreeItem(old);
    return true;
}

void* THugeCollection::First(std::int32_t& index) {
    index = Low;
    return At(index);
}

void* THugeCollection::FirstThat(THugeTest test, std::int32_t& index) {
    // An end reached by an earlier search must not stop this one; a negative code stays and makes
    // SearchOn return nullptr.
    if (Status > 0) Status = 0;
    void* first = First(index);
    return SearchOn(test, index, first, true);
}

void* THugeCollection::Last(std::int32_t& index) {
    index = High();
    return At(index);
}

void* THugeCollection::LastThat(THugeTest test, std::int32_t& index) {
    if (Status > 0) Status = 0;
    void* first = Last(index);
    return SearchOn(test, index, first, false);
}

void* THugeCollection::Next(std::int32_t& index) {
    // On an empty collection High is Low - 1, so a cursor at Low - 1 counts as being at the end.
    if (index == High()) {
        // An end reached never hides a recorded error.
        if (Status >= 0) Status = hcNextAtLast;
        return nullptr;
    }
    ++index;
    return At(index);
}

void* THugeCollection::NextThat(THugeTest test, std::int32_t& index) {
    if (Status > 0) Status = 0;
    void* first = Next(index);
    return SearchOn(test, index, first, true);
}

bool THugeCollection::OutOfRange(std::int32_t index) {
    if (Count == 0 || index < Low || index > High()) {
        Error(hcIndexError, index);
        return true;
    }
    return false;
}

void* THugeCollection::Prev(std::int32_t& index) {
    if (index == Low) {
        if (Status >= 0) Status = hcPrevAtFirst;
        return nullptr;
    }
    --index;
    return At(index);
}

void* THugeCollection::PrevThat(THugeTest test, std::int32_t& index) {
    if (Status > 0) Status = 0;
    void* first = Prev(index);
    return SearchOn(test, index, first, false);
}

// Steps from the candidate until the test holds, an end is reached (Status 1 or 2) or an error is recorded.
// The found item is not released.
void* THugeCollection::SearchOn(THugeTest test, std::int32_t& index, void* item, bool forward) {
    while (Status == 0 && !test(item)) {
        ReleaseItem(item);
        item = forward ? Next(index) : Prev(index);
    }
    // A match leaves Status at 0; 1, 2 or a negative code means that the loop ended without one.
    return Status == 0 ? item : nullptr;
}

// One forward pass; after a removal the index steps back so that Next lands on the item that moved into the
// vacated position. An empty collection has nothing to remove and records no error.
bool THugeCollection::RemoveThat(THugeTest test, bool free) {
    if (Status > 0) Status = 0;
    if (Count == 0) return Status >= 0;
    std::int32_t index = 0;
    void* item = First(index);
    while (Status == 0) {
        if (test(item)) {
            if (free) {
                // Released here because AtFree fetches the item again with its own At.
                ReleaseItem(item);
                AtFree(index);
            } else {
                AtDelete(index);
            }
            // Removing item 0 of two makes index -1, and Next returns the former item 1, now at 0.
            // After the last item is removed, index equals the new High, so Next sets Status 2 and
            // the loop ends.
            --index;
        } else {
            ReleaseItem(item);
        }
        item = Next(index);
    }
    return Status >= 0;
}

}  // namespace lecterna
