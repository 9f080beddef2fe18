#pragma once
// TCollection: the framework's growable list of item pointers, limited to 16,380 items. It owns its items
// and disposes them through the virtual FreeItem (by default as TObject). A bad index or a full collection
// calls the virtual Error and the operation does nothing; nothing crashes. An item that AtInsert or Insert
// could not store stays with the caller (LastError tells), except a sorted duplicate, which Insert frees.
// Growth asks the system, not the heap budget: the list is at most 16,380 pointers. A kind that overrides
// FreeItem calls FreeAll in its own destructor, since the base destructor can only reach the base FreeItem.
#include <cstdint>

#include "objects/function_ref.h"
#include "objects/object.h"

namespace lecterna {

inline constexpr int kMaxCollectionSize = 16380;

// Error codes passed to TCollection::Error.
inline constexpr int coIndexError = -1;
inline constexpr int coOverflow = -2;

class TCollection : public TObject {
public:
    TCollection(int aLimit, int aDelta);
    ~TCollection() override;  // frees every item

    int Count() const { return count_; }
    int Limit() const { return limit_; }
    int Delta() const { return delta_; }
    void SetDelta(int aDelta) { delta_ = aDelta; }

    // The item at index, or nullptr (after Error) for an index outside 0 .. Count-1.
    void* At(int index) const;
    void AtPut(int index, void* item);
    // Inserts before index (0 .. Count); grows by Delta when full.
    void AtInsert(int index, void* item);
    // Removes the item at index without freeing it.
    void AtDelete(int index);
    // Removes and frees the item at index.
    void AtFree(int index);

    // Removes (Delete) or removes and frees (Free) the first occurrence of item.
    void Delete(void* item);
    void Free(void* item);
    void DeleteAll();
    void FreeAll();

    virtual void Error(int code, int info);
    virtual void FreeItem(void* item);
    virtual int IndexOf(void* item);
    virtual void Insert(void* item);
    virtual void SetLimit(int aLimit);

    void Pack();  // removes nullptr items

    void ForEach(TFunctionRef<void(void*)> action) const;
    void* FirstThat(TFunctionRef<bool(void*)> test) const;
    void* LastThat(TFunctionRef<bool(void*)> test) const;

    // The last error code given to Error (0 when none) and its info; for callers that check.
    int LastError() const { return lastError_; }
    int LastErrorInfo() const { return lastErrorInfo_; }
    void ClearError() { lastError_ = 0; }

protected:
    void** items_ = nullptr;
    int count_ = 0;
    int limit_ = 0;
    int delta_ = 0;
    int lastError_ = 0;
    int lastErrorInfo_ = 0;
};
using PCollection = TCollection*;

// Keeps items in the order of the virtual Compare of their keys. Insert places an item at its sorted place
// and, unless Duplicates, drops (frees) an item whose key is present already.
class TSortedCollection : public TCollection {
public:
    TSortedCollection(int aLimit, int aDelta) : TCollection(aLimit, aDelta) {}

    virtual int Compare(void* key1, void* key2) = 0;
    virtual void* KeyOf(void* item) { return item; }
    // True when key is found; index is where it is or where it would be inserted.
    virtual bool Search(void* key, int& index);
    int IndexOf(void* item) override;
    void Insert(void* item) override;

    bool Duplicates = false;
};

// Sorted PStrings (NewStr), compared bytewise; frees with DisposeStr.
class TStringCollection : public TSortedCollection {
public:
    TStringCollection(int aLimit, int aDelta) : TSortedCollection(aLimit, aDelta) {}
    ~TStringCollection() override { FreeAll(); }
    int Compare(void* key1, void* key2) override;
    void FreeItem(void* item) override;
};

}  // namespace lecterna
