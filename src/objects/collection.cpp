/*
 * Implements a growable array of item pointers, with sorted and string variants on top. Insertions
 * end in AtInsert, which asks SetLimit for room; the sorted kind first gets the position from
 * Search, which relies on Compare and KeyOf. Failures are recorded through Error instead of being
 * thrown, so callers check LastError. Items leave either by Delete, which keeps them alive, or by
 * Free, which passes them to the virtual FreeItem.
 */
#include "objects/collection.h"

#include <cstring>
#include <new>

#include "objects/pstring.h"

namespace lecterna {

// During construction this runs TCollection's own SetLimit, even when a descendant overrides it.
TCollection::TCollection(int aLimit, int aDelta) : delta_(aDelta) { SetLimit(aLimit); }

TCollection::~TCollection() {
    // Items are freed through FreeItem of this level: a derived destructor that needs its own
    // FreeItem calls FreeAll itself.
    FreeAll();
    delete[] items_;
}

void* TCollection::At(int index) const {
    if (index < 0 || index >= count_) {
        const_cast<TCollection*>(this)->Error(coIndexError, index);
        return nullptr;
    }
    return items_[index];
}

void TCollection::AtPut(int index, void* item) {
    if (index < 0 || index >= count_) return Error(coIndexError, index);
    items_[index] = item;
}

void TCollection::AtInsert(int index, void* item) {
    if (index < 0 || index > count_) return Error(coIndexError, index);
    if (count_ == limit_) {
        // A delta of 0 or less still grows the list, one slot at a time.
        int grow = delta_ > 0 ? delta_ : 1;
        SetLimit(limit_ + grow);
        // SetLimit returns nothing, so an unchanged limit is the sign that memory was refused or
        // the maximum reached.
        if (count_ == limit_) return Error(coOverflow, index);
    }
    std::memmove(items_ + index + 1, items_ + index, sizeof(void*) * (count_ - index));
    items_[index] = item;
    ++count_;
}

void TCollection::AtDelete(int index) {
    if (index < 0 || index >= count_) return Error(coIndexError, index);
    --count_;
    // count_ is already lowered: deleting index 1 of 5 items moves 4 - 1 = 3 pointers.
    std::memmove(items_ + index, items_ + index + 1, sizeof(void*) * (count_ - index));
}

void TCollection::AtFree(int index) {
    // At also records the error for a bad index, so the next line just leaves.
    void* item = At(index);
    if (index < 0 || index >= count_) return;
    // The item leaves the list before it is freed, so FreeItem does not find a dying item there.
    AtDelete(index);
    FreeItem(item);
}

void TCollection::Delete(void* item) {
    int i = IndexOf(item);
    if (i >= 0) AtDelete(i);
}

void TCollection::Free(void* item) {
    int i = IndexOf(item);
    if (i >= 0) AtFree(i);
}

void TCollection::DeleteAll() { count_ = 0; }

void TCollection::FreeAll() {
    // Free from the end so FreeItem may look at the collection safely.
    while (count_ > 0) {
        void* item = items_[--count_];
        FreeItem(item);
    }
}

void TCollection::Error(int code, int info) {
    lastError_ = code;
    lastErrorInfo_ = info;
}

// The pointer must have been stored as a TObject*, because a cast from void* makes no base-class
// adjustment. A nullptr item is harmless to delete.
void TCollection::FreeItem(void* item) { delete static_cast<TObject*>(item); }

int TCollection::IndexOf(void* item) {
    for (int i = 0; i < count_; ++i)
        if (items_[i] == item) return i;
    return -1;
}

void TCollection::Insert(void* item) { AtInsert(count_, item); }

void TCollection::SetLimit(int aLimit) {
    if (aLimit < count_) aLimit = count_;
    if (aLimit > kMaxCollectionSize) aLimit = kMaxCollectionSize;
    if (aLimit == limit_) return;
    void** grown = aLimit > 0 ? new (std::nothrow) void*[aLimit] : nullptr;
    // On refusal the old array, its items and limit_ stay as they were.
    if (aLimit > 0 && !grown) return;
    if (count_ > 0) std::memcpy(grown, items_, sizeof(void*) * count_);
    delete[] items_;
    items_ = grown;
    limit_ = aLimit;
}

void TCollection::Pack() {
    // j never passes i, so the items close up in place and keep their order; the capacity stays.
    int j = 0;
    for (int i = 0; i < count_; ++i)
        if (items_[i]) items_[j++] = items_[i];
    count_ = j;
}

void TCollection::ForEach(TFunctionRef<void(void*)> action) const {
    // count_ is read again on each round, so an action that deletes the current item makes the
    // loop skip the one after it.
    for (int i = 0; i < count_; ++i) action(items_[i]);
}

void* TCollection::FirstThat(TFunctionRef<bool(void*)> test) const {
    for (int i = 0; i < count_; ++i)
        if (test(items_[i])) return items_[i];
    return nullptr;
}

void* TCollection::LastThat(TFunctionRef<bool(void*)> test) const {
    for (int i = count_ - 1; i >= 0; --i)
        if (test(items_[i])) return items_[i];
    return nullptr;
}

// Binary search for the leftmost match: in keys 10, 20, 20, 30 a search for 20 hits index 1, goes
// on to the left, and ends with index 1.
bool TSortedCollection::Search(void* key, int& index) {
    int lo = 0, hi = count_ - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = Compare(KeyOf(items_[mid]), key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // hi is now mid - 1, so this ends the loop at once; without duplicates there is no
                // earlier match to look for.
                if (!Duplicates) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TSortedCollection::IndexOf(void* item) {
    int i;
    if (!Search(KeyOf(item), i)) return -1;
    // Search gives the first equal key, and the wanted pointer may be any of those after it.
    if (Duplicates) {
        while (i < count_ && items_[i] != item) ++i;
    }
    return i < count_ && items_[i] == item ? i : -1;
}

void TSortedCollection::Insert(void* item) {
    int i;
    if (!Search(KeyOf(item), i) || Duplicates) {
        AtInsert(i, item);
    } else {
        // The caller's item is gone after this, so its pointer must not be used again.
        FreeItem(item);
    }
}

int TStringCollection::Compare(void* key1, void* key2) {
    std::string_view a = StrView(static_cast<const char*>(key1));
    std::string_view b = StrView(static_cast<const char*>(key2));
    // Bytes compare as unsigned and a prefix sorts first, so "ab" comes before "abc".
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TStringCollection::FreeItem(void* item) { DisposeStr(static_cast<PString>(item)); }

}  // namespace lecterna
