// The capacity changes of TPagedCollection: every allocation is asked of MaxAvail first, and a refusal
// gives back everything the call allocated, so the old storage is never touched before success is certain.
//
// Slot storage is charged to the heap budget at exactly the size each block has by its slot count, while
// the memory behind the last block grows ahead in doublings: growing by Delta then seldom moves the block,
// so appending stays linear however long the chapter, and the budget sees what it always saw.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "collections/paged_collection.h"
#include "collections/record_collection.h"
#include "objects/heap.h"

namespace lecterna {
namespace {

constexpr std::size_t kSlotBytes = sizeof(void*);

// One allocation of a growing call, given back if a later one is refused.
struct TUndoRecord {
    void* Address;
    std::size_t Size;
};
constexpr std::int32_t kMaxUndoRecords = kMaxRecordBlock / static_cast<std::int32_t>(sizeof(TUndoRecord));

std::size_t SlotBytes(std::int32_t slots) { return static_cast<std::size_t>(slots) * kSlotBytes; }

bool gUndeferFault = false;

// Storage charged at bytes; nullptr when the budget or the system refuses.
void* TakeStorage(std::size_t bytes) {
    if (!MemCharge(bytes)) return nullptr;
    void* block = std::malloc(bytes);
    if (!block) MemUncharge(bytes);
    return block;
}

// A block is nullptr when it is deferred: charged, with no memory behind it.
void DropStorage(void* block, std::size_t bytes) {
    std::free(block);
    MemUncharge(bytes);
}

// Allocates bytes (only charges them when deferred) and records it in the undo list; false when the heap
// budget refuses.
bool TakeRecorded(TRecordCollection& undo, std::size_t bytes, bool deferred, void*& block) {
    block = nullptr;
    if (MaxAvail() < bytes) return false;
    if (deferred) {
        if (!MemCharge(bytes)) return false;
    } else if (!(block = TakeStorage(bytes))) {
        return false;
    }
    TUndoRecord record{block, bytes};
    if (!undo.Insert(&record)) {
        DropStorage(block, bytes);
        block = nullptr;
        return false;
    }
    return true;
}

// Gives back every recorded allocation, the last one first.
void GiveBack(TRecordCollection& undo) {
    while (undo.Count > 0) {
        TUndoRecord record;
        std::memcpy(&record, undo.At(undo.Count - 1), sizeof record);
        --undo.Count;
        DropStorage(record.Address, record.Size);
    }
}

}  // namespace

void SetUndeferFault(bool fail) { gUndeferFault = fail; }

void TPagedCollection::DeferSlots() {
    if (deferred_ || Count > 0) return;
    const std::int32_t blocks = BlocksFor(limit_);
    for (std::int32_t b = 0; b < blocks; ++b) {
        std::free(blocks_[b]);
        blocks_[b] = nullptr;
    }
    lastCapacity_ = 0;
    deferred_ = true;
}

// The blocks were charged when they were made; here they only get their memory, each of its exact size.
bool TPagedCollection::Undefer() {
    if (!deferred_) return true;
    const std::int32_t blocks = BlocksFor(limit_);
    for (std::int32_t b = 0; b < blocks; ++b) {
        const std::size_t bytes = SlotBytes(b == blocks - 1 ? LastBlockSlots(limit_) : blockSlots_);
        blocks_[b] = gUndeferFault ? nullptr : static_cast<void**>(std::malloc(bytes));
        if (!blocks_[b]) {
            while (b > 0) {
                --b;
                std::free(blocks_[b]);
                blocks_[b] = nullptr;
            }
            return NoMemory(bytes);
        }
    }
    lastCapacity_ = blocks > 0 ? LastBlockSlots(limit_) : 0;
    deferred_ = false;
    FillDeferred();
    return true;
}

bool TPagedCollection::SetLimit(std::int32_t aLimit) {
    if (Status < 0) return false;
    const std::int32_t a = std::clamp(aLimit, Count, MaxItems());
    if (a == limit_) return true;
    return a > limit_ ? Grow(a) : Shrink(a);
}

bool TPagedCollection::NoMemory(std::size_t bytes) {
    Error(hcNoMemory, static_cast<std::int32_t>(std::min<std::size_t>(bytes, INT32_MAX)));
    return false;
}

// Within the last block: charged by the slots added; the memory behind it is resized only when they do not
// fit what it already has, and then to twice as much. A refusal leaves the block intact.
bool TPagedCollection::GrowLastBlock(std::int32_t newLimit) {
    const std::int32_t last = BlocksFor(limit_) - 1;
    const std::size_t oldBytes = SlotBytes(LastBlockSlots(limit_));
    const std::size_t newBytes = SlotBytes(LastBlockSlots(newLimit));
    if (MaxAvail() < newBytes - oldBytes) return NoMemory(newBytes);
    const std::int32_t slots = LastBlockSlots(newLimit);
    if (!deferred_ && slots > lastCapacity_) {
        const std::int32_t capacity = std::min(blockSlots_, std::max(slots, 2 * lastCapacity_));
        void* grown = std::realloc(blocks_[last], SlotBytes(capacity));
        if (!grown) return NoMemory(newBytes);
        blocks_[last] = static_cast<void**>(grown);
        lastCapacity_ = capacity;
    }
    if (!MemCharge(newBytes - oldBytes)) return NoMemory(newBytes);
    limit_ = newLimit;
    return true;
}

// Adds blocks. The budget sees a new directory taken first and the old one given back last, as if the
// directory were made anew; the memory behind it grows only when its capacity is passed, and then to twice
// as much, so adding block after block stays linear. The new blocks are recorded in the undo list; the old
// last block is filled up to a full block last of all, so no refusal can come after it.
bool TPagedCollection::Grow(std::int32_t newLimit) {
    const std::int32_t oldBlocks = BlocksFor(limit_), newBlocks = BlocksFor(newLimit);
    if (oldBlocks == newBlocks) return GrowLastBlock(newLimit);
    const std::int32_t records = newBlocks - oldBlocks + 1;
    if (records > kMaxUndoRecords) return NoMemory(SlotBytes(newLimit - limit_));
    auto undo = TRecordCollection::Init(static_cast<std::uint16_t>(records), 10, sizeof(TUndoRecord));
    if (!undo) return NoMemory(static_cast<std::size_t>(records) * sizeof(TUndoRecord));

    const std::size_t fullBytes = SlotBytes(blockSlots_);
    const std::size_t dirBytes = SlotBytes(newBlocks);
    if (MaxAvail() < dirBytes || !MemCharge(dirBytes)) return NoMemory(dirBytes);
    void*** dir = blocks_;
    std::int32_t dirCapacity = dirCapacity_;
    if (newBlocks > dirCapacity_) {
        dirCapacity = std::min(kMaxPagedBlocks, std::max(newBlocks, 2 * dirCapacity_));
        dir = static_cast<void***>(std::malloc(SlotBytes(dirCapacity)));
        if (!dir) {
            MemUncharge(dirBytes);
            return NoMemory(dirBytes);
        }
        if (oldBlocks > 0) std::memcpy(dir, blocks_, SlotBytes(oldBlocks));
    }
    auto refuse = [&](std::size_t bytes) {
        GiveBack(*undo);
        if (dir != blocks_) std::free(dir);
        MemUncharge(dirBytes);
        return NoMemory(bytes);
    };
    for (std::int32_t b = oldBlocks; b < newBlocks; ++b) {
        const std::size_t bytes = b == newBlocks - 1 ? SlotBytes(LastBlockSlots(newLimit)) : fullBytes;
        void* block = nullptr;
        if (!TakeRecorded(*undo, bytes, deferred_, block)) return refuse(bytes);
        dir[b] = static_cast<void**>(block);
    }
    if (oldBlocks > 0 && LastBlockSlots(limit_) < blockSlots_) {
        const std::size_t oldBytes = SlotBytes(LastBlockSlots(limit_));
        if (MaxAvail() < fullBytes - oldBytes) return refuse(fullBytes);
        if (!deferred_ && lastCapacity_ < blockSlots_) {
            void* grown = std::realloc(dir[oldBlocks - 1], fullBytes);
            if (!grown) return refuse(fullBytes);
            dir[oldBlocks - 1] = static_cast<void**>(grown);
            blocks_[oldBlocks - 1] = dir[oldBlocks - 1];  // the old directory must not keep the moved block
        }
        if (!MemCharge(fullBytes - oldBytes)) return refuse(fullBytes);
    }
    if (oldBlocks > 0) MemUncharge(SlotBytes(oldBlocks));
    if (dir != blocks_) std::free(blocks_);
    blocks_ = dir;
    dirCapacity_ = dirCapacity;
    limit_ = newLimit;
    lastCapacity_ = deferred_ ? 0 : LastBlockSlots(newLimit);
    return true;  // the undo list goes; the blocks it recorded stay in use
}

// Removes slots above newLimit (never below Count). The new directory is made before anything is freed, so
// a refusal changes nothing; the shortened last block keeps its memory and is charged at its new size.
bool TPagedCollection::Shrink(std::int32_t newLimit) {
    if (newLimit == 0) {
        ReleaseStorage();
        return true;
    }
    const std::int32_t oldBlocks = BlocksFor(limit_), newBlocks = BlocksFor(newLimit);
    const std::size_t oldBytes = SlotBytes(newBlocks == oldBlocks ? LastBlockSlots(limit_) : blockSlots_);
    const std::size_t newBytes = SlotBytes(LastBlockSlots(newLimit));
    if (newBlocks < oldBlocks) {
        // Charged as a new directory made before the old one goes; the memory stays the old directory's.
        if (MaxAvail() < SlotBytes(newBlocks) || !MemCharge(SlotBytes(newBlocks)))
            return NoMemory(SlotBytes(newBlocks));
        for (std::int32_t b = newBlocks; b < oldBlocks; ++b)
            DropStorage(blocks_[b], SlotBytes(b == oldBlocks - 1 ? LastBlockSlots(limit_) : blockSlots_));
        MemUncharge(SlotBytes(oldBlocks));
        lastCapacity_ = deferred_ ? 0 : blockSlots_;
    }
    MemUncharge(oldBytes - newBytes);
    limit_ = newLimit;
    return true;
}

void TPagedCollection::ReleaseStorage() {
    const std::int32_t blocks = BlocksFor(limit_);
    for (std::int32_t b = 0; b < blocks; ++b)
        DropStorage(blocks_[b], SlotBytes(b == blocks - 1 ? LastBlockSlots(limit_) : blockSlots_));
    DropStorage(blocks_, SlotBytes(blocks));
    blocks_ = nullptr;
    limit_ = 0;
    lastCapacity_ = 0;
    dirCapacity_ = 0;
}

}  // namespace lecterna
