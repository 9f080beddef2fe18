#pragma once
// TPagedCollection: the line store of a chapter. Items are PStrings (nullptr for an empty line) that the
// collection owns: FreeItem disposes of them with DisposeStr, and so do Free, FreeAll, AtFree, AtReplace and
// the destructor. Item pointers live in blocks of kPagedBlockSlots slots reached through a directory of
// block pointers; up to kMaxPagedBlocks blocks.
//
// Storage invariant: with Limit L > 0 there are D = (L - 1) / N + 1 blocks and a directory of exactly D
// pointers; blocks 0 .. D - 2 are full (N slots), the last one holds exactly L - (D - 1) * N slots.
// With L = 0 there is neither directory nor block. All of it comes from the heap budget.
//
// The budget is charged for exactly the slots of each block and of the directory, at the moments a plain
// allocation of each would be made and freed; the memory behind the last block and the directory grows
// ahead in doublings, so growing by Delta over and over stays linear up to the largest capacity.
//
// Capacity changes are all-or-nothing: when the heap budget refuses any allocation of a SetLimit (asked with
// MaxAvail before each one), everything the call allocated is given back, Status becomes -5 and Limit, Count
// and every item stay as they were. Growing within the last block resizes it in place where the allocator
// can, so appending costs no copy of the block.
//
// A descendant may defer the slots: the budget is charged for them all the same, at the same moments, but no
// memory is taken for the blocks and the items come from DeferredItem. The first change that writes a slot
// gives the blocks their memory (not charged again) and fills them with FillDeferred.
//
// Usage of a chapter: Init(10, 10), Insert each line, read with At(i) for 0 <= i < Count.
// A descendant that overrides FreeItem calls FreeAll in its own destructor: this destructor reaches only
// this kind's FreeItem.
#include <cstdint>
#include <memory>

#include "collections/huge_collection.h"

namespace lecterna {

inline constexpr std::int32_t kPagedBlockSlots = 16380;
inline constexpr std::int32_t kMaxPagedBlocks = 16380;
inline constexpr std::int32_t kMaxPagedItems = kPagedBlockSlots * kMaxPagedBlocks;  // 268,304,400

class TPagedCollection : public THugeCollection {
public:
    // A collection of capacity aLimit growing by aDelta (0: never grows). Empty on failure; failStatus, when
    // given, receives the Status of the failed construction (-5 when memory is refused, -3 when the object
    // itself cannot be made).
    static std::unique_ptr<TPagedCollection> Init(std::int32_t aLimit, std::uint16_t aDelta,
                                                  std::int16_t* failStatus = nullptr);
    // The same with blocks of blockSlots (1 .. kPagedBlockSlots) slots, so that tests reach block
    // boundaries with few items. The directory keeps its kMaxPagedBlocks bound.
    static std::unique_ptr<TPagedCollection> InitWithBlockSlots(std::int32_t aLimit, std::uint16_t aDelta,
                                                                std::int32_t blockSlots,
                                                                std::int16_t* failStatus = nullptr);
    ~TPagedCollection() override;

    std::int32_t Limit() const { return limit_; }  // number of slots allocated
    std::int32_t BlockSlots() const { return blockSlots_; }
    std::int32_t MaxItems() const { return blockSlots_ * kMaxPagedBlocks; }
    std::uint16_t Delta = 0;  // slots added when an insertion finds the collection full; 0 forbids growth

    // Virtual operations of the interface that this kind supplies.
    bool DeleteAll() override;  // Count becomes 0; items are not freed, the capacity stays
    bool FreeAll() override;
    void FreeItem(void* item) override;  // DisposeStr
    void* GetItem(TStream& s) override;  // a new PString read with ReadStr
    bool Pack() override;
    void PutItem(TStream& s, void* item) override;  // WriteStr
    void* At(std::int32_t index) override;
    // The item at index without the checks of At, for scans that bound index to Low .. High themselves
    // and stop on a negative Status first (the chapter search): no virtual call per item.
    void* UncheckedAt(std::int32_t index) const { return Item(index - Low); }
    bool AtDelete(std::int32_t index) override;
    bool AtInsert(std::int32_t index, void* item) override;
    bool AtPut(std::int32_t index, void* item) override;
    std::int32_t IndexOf(void* item) override;  // by identity, not by text

    // Bulk appending, for a loader that fills slots itself: the free slots from Count on, up to the end of
    // the block that holds slot Count or to Limit, whichever comes first; room receives their count (0 when
    // the collection is full). Items written there join the collection by raising Count. The span is valid
    // until the next change of capacity. While the slots are deferred, room is counted the same way but the
    // span is nullptr: the descendant keeps the items itself.
    void** AppendRoom(std::int32_t& room) const;
    // What an insertion does when the collection is full: grows by Delta, or records -2 (Delta 0, or full
    // at the largest capacity) or -5 and returns false.
    bool GrowForInsert();

    // Sets the capacity to aLimit slots, at least Count and at most MaxItems. False with Status -5 when the
    // heap budget refuses, or when growing would add more blocks in one call than the undo list can record.
    virtual bool SetLimit(std::int32_t aLimit);
    // Writes Low (4 bytes), Limit (4 bytes) and Delta (2 bytes), little-endian, then every item with PutItem.
    virtual void Store(TStream& s);

protected:
    TPagedCollection(std::uint16_t aDelta, std::int32_t blockSlots);
    // The fallible step of construction, for descendants' factories.
    bool Construct(std::int32_t aLimit);

    // Deferred slots (see the header comment). DeferSlots gives back the memory behind the blocks, keeping
    // their charge; only with Count 0. Undefer gives them memory and calls FillDeferred; false with Status -5,
    // and the slots still deferred, when the system refuses.
    bool SlotsDeferred() const { return deferred_; }
    void DeferSlots();
    bool Undefer();
    virtual void* DeferredItem(std::int32_t offset) const;
    // Writes the items of offsets 0 .. Count - 1 with PutSlot.
    virtual void FillDeferred();
    void PutSlot(std::int32_t offset, void* item) { Slot(offset) = item; }

private:
    std::int32_t BlocksFor(std::int32_t limit) const { return limit == 0 ? 0 : (limit - 1) / blockSlots_ + 1; }
    std::int32_t LastBlockSlots(std::int32_t limit) const { return limit - (BlocksFor(limit) - 1) * blockSlots_; }
    // The product's block size divides by a constant, which the compiler turns into a multiplication.
    void*& Slot(std::int32_t offset) const {
        if (blockSlots_ == kPagedBlockSlots) return blocks_[offset / kPagedBlockSlots][offset % kPagedBlockSlots];
        return blocks_[offset / blockSlots_][offset % blockSlots_];
    }
    void* Item(std::int32_t offset) const { return deferred_ ? DeferredItem(offset) : Slot(offset); }
    void ShiftUp(std::int32_t from);
    void ShiftDown(std::int32_t to);
    bool Grow(std::int32_t newLimit);
    bool GrowLastBlock(std::int32_t newLimit);
    bool Shrink(std::int32_t newLimit);
    void ReleaseStorage();
    bool NoMemory(std::size_t bytes);

    const std::int32_t blockSlots_;
    void*** blocks_ = nullptr;  // the directory; nullptr while the capacity is 0
    std::int32_t limit_ = 0;
    std::int32_t lastCapacity_ = 0;  // slots the memory behind the last block can hold
    std::int32_t dirCapacity_ = 0;  // block pointers the memory behind the directory can hold
    bool deferred_ = false;  // the blocks are charged but have no memory (their pointers are nullptr)
};
using PPagedCollection = TPagedCollection*;

// Test hook: makes Undefer find the system out of memory, as if it refused the blocks.
void SetUndeferFault(bool fail);

}  // namespace lecterna
