#pragma once
// THugeCollection: the abstract interface of the program's own collections, with 32-bit counts and indexes,
// cursor-style navigation (First, Next, Prev, Last) and conditional bulk operations. Its two kinds are
// TPagedCollection (chapter lines) and TRecordCollection (fixed-size records by value).
//
// Errors never stop the program and are never thrown: an operation reports its error through the virtual
// Error, which records the negative code in Status, and returns false, nullptr or Low - 1. A negative Status
// is sticky: the kind-specific operations refuse all work (At gives nullptr, changes return false) until
// Reset. A positive Status (1, 2) only says that Prev or Next ran off an end. On an empty collection First,
// Last and the searches record -1 (no item to give); IndexOf, Delete, Free, DeleteThat and FreeThat have
// nothing to do there and record nothing, so a query never locks a collection.
//
// Callbacks receive only the item; the position of a found item comes back through an index argument.
// Operations that take an index argument by reference use it as the cursor of the iteration.
#include <cstdint>
#include <memory>

#include "objects/function_ref.h"
#include "objects/object.h"

namespace lecterna {

class TStream;

// Codes recorded in Status.
inline constexpr std::int16_t hcPrevAtFirst = 1;  // Prev was asked to move before the first item
inline constexpr std::int16_t hcNextAtLast = 2;  // Next was asked to move past the last item
inline constexpr std::int16_t hcIndexError = -1;  // index out of range, or an item asked of an empty collection
inline constexpr std::int16_t hcFull = -2;  // full and unable to grow
inline constexpr std::int16_t hcInitError = -3;  // construction failed
inline constexpr std::int16_t hcNoMemory = -5;  // not enough memory

// Reason codes that go with hcInitError.
inline constexpr std::int32_t hcReasonNoMemory = -5;
inline constexpr std::int32_t hcReasonTooLarge = -1;

using THugeTest = TFunctionRef<bool(void*)>;
using THugeAction = TFunctionRef<void(void*)>;

class THugeCollection : public TObject {
public:
    // Each kind's destructor frees every item with FreeItem and releases its storage, also in the error
    // state.
    ~THugeCollection() override = default;

    std::int16_t Status = 0;
    std::int32_t Count = 0;  // number of items; read directly by the users of a collection
    std::int32_t Low = 0;  // index of the first item; 0 in every collection the kinds make

    std::int32_t High() const { return Low + Count - 1; }

    // Virtual operations, in their slot order.

    // Removes the item (found with IndexOf) without freeing it; false when it is not found.
    virtual bool Delete(void* item);
    // Kind: empties the collection without freeing items.
    virtual bool DeleteAll() = 0;
    // Removes, without freeing, every item for which test is true.
    virtual bool DeleteThat(THugeTest test);
    // Called when an item pointer from At or an iterator is no longer needed; does nothing in both kinds.
    virtual void ReleaseItem(void* item);
    // Records code in Status. info (an index, a size, a reason) is for overrides that want it.
    virtual void Error(std::int16_t code, std::int32_t info);
    // Calls action for every item from Low to High (the range fixed at the start).
    virtual bool ForEach(THugeAction action);
    // Calls action for every item (range fixed at the start) for which test is true; false when an item
    // could not be fetched.
    virtual bool ForEachThat(THugeTest test, THugeAction action);
    // Removes and frees the item; true also when it is not in the collection.
    virtual bool Free(void* item);
    // Removes and frees every item, from the top down.
    virtual bool FreeAll();
    // Removes and frees every item for which test is true.
    virtual bool FreeThat(THugeTest test);
    // Kind: disposes of one item.
    virtual void FreeItem(void* item) = 0;
    // Kind: reads one item from a stream; the caller owns it.
    virtual void* GetItem(TStream& s) = 0;
    // Appends the item at High + 1.
    virtual bool Insert(void* item);
    // Kind: removes nullptr items.
    virtual bool Pack() = 0;
    // Kind: writes one item to a stream.
    virtual void PutItem(TStream& s, void* item) = 0;
    // Clears the error and the iteration state.
    virtual void Reset();
    // FreeAll, then Pack.
    virtual bool Clear();
    // Kind: the item at index; nullptr when Status is negative or the index is out of range (-1).
    virtual void* At(std::int32_t index) = 0;
    // Kind: removes the item at index without freeing it; later items move down by one.
    virtual bool AtDelete(std::int32_t index) = 0;
    // Removes the item at index and frees it.
    virtual bool AtFree(std::int32_t index);
    // Kind: inserts the item so that it gets index (Low .. High + 1); grows by the kind's step when full.
    virtual bool AtInsert(std::int32_t index, void* item) = 0;
    // Kind: replaces the item at index without freeing the old one.
    virtual bool AtPut(std::int32_t index, void* item) = 0;
    // Replaces the item at index and frees the old one.
    virtual bool AtReplace(std::int32_t index, void* item);
    // Sets index to Low and returns that item (-1 on an empty collection).
    virtual void* First(std::int32_t& index);
    // The first item from Low on for which test is true; nullptr with Status 2 when there is none.
    virtual void* FirstThat(THugeTest test, std::int32_t& index);
    // Kind: the index of the item, or Low - 1 when it is nullptr or not found.
    virtual std::int32_t IndexOf(void* item) = 0;
    // Sets index to High and returns that item (-1 on an empty collection).
    virtual void* Last(std::int32_t& index);
    // The last item from High down for which test is true; nullptr with Status 1 when there is none.
    virtual void* LastThat(THugeTest test, std::int32_t& index);
    // The item after index (index moves on); at High: nullptr, Status 2, index unchanged.
    virtual void* Next(std::int32_t& index);
    // The next item after index for which test is true; continues a forward search.
    virtual void* NextThat(THugeTest test, std::int32_t& index);
    // True (after reporting -1 with index) when the collection is empty or index is outside Low .. High.
    virtual bool OutOfRange(std::int32_t index);
    // The item before index (index moves back); at Low: nullptr, Status 1, index unchanged.
    virtual void* Prev(std::int32_t& index);
    // The previous item before index for which test is true; continues a backward search.
    virtual void* PrevThat(THugeTest test, std::int32_t& index);

protected:
    THugeCollection() = default;

private:
    void* SearchOn(THugeTest test, std::int32_t& index, void* first, bool forward);
    bool RemoveThat(THugeTest test, bool free);
};
using PHugeCollection = THugeCollection*;

// The last steps of a collection kind's Init: made is the new object (nullptr when even that failed:
// hcInitError), construct its fallible construction (false: its Status). Empty on failure, with the code
// in failStatus when given.
template <class T, class Construct>
std::unique_ptr<T> FinishInit(T* made, std::int16_t* failStatus, Construct construct) {
    std::unique_ptr<T> c(made);
    if (!c) {
        if (failStatus) *failStatus = hcInitError;
        return nullptr;
    }
    if (!construct(*c)) {
        if (failStatus) *failStatus = c->Status;
        return nullptr;
    }
    return c;
}

}  // namespace lecterna
