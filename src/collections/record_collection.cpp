/*
 * Keeps fixed-size records by value in one heap block and shifts them with memmove as they are
 * inserted and deleted. Construction goes through Construct to SetLimit, which makes the block;
 * AtInsert calls SetLimit again when the block is full, opens a gap and lets AtPut copy the bytes
 * in. The operations share items_, limit_ and Count, and slots from Count up stay zero. A negative
 * Status makes the operations that test it refuse to work.
 */
#include "collections/record_collection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "objects/heap.h"
#include "objects/stream.h"

namespace lecterna {

std::unique_ptr<TRecordCollection> TRecordCollection::Init(std::uint16_t aLimit, std::uint16_t aDelta,
                                                           std::uint16_t aItemSize, std::int16_t* failStatus) {
    return FinishInit(new (std::nothrow) TRecordCollection(aDelta, aItemSize), failStatus,
                      [aLimit](TRecordCollection& c) { return c.Construct(aLimit); });
}

TRecordCollection::TRecordCollection(std::uint16_t aDelta, std::uint16_t aItemSize)
    : Delta(aDelta), itemSize_(aItemSize) {}

bool TRecordCollection::Construct(std::uint16_t aLimit) {
    // The reported value is the limit less one, so a limit of 0 reports -1 and a limit of 1
    // reports 0.
    if (aLimit < 2) {
        Error(hcIndexError, std::int32_t{aLimit} - 1);
        return false;
    }
    // A record size of 0 would make the capacity bound a division by zero.
    if (itemSize_ == 0 || std::int64_t{aLimit} * itemSize_ > kMaxRecordBlock) {
        // For example, 1000 records of 66 bytes need 66000 bytes and are refused, while 1000 of 65
        // bytes fit.
        Error(hcInitError, hcReasonTooLarge);
        return false;
    }
    return SetLimit(aLimit);
}

TRecordCollection::~TRecordCollection() {
    if (!items_) return;
    // FreeAll stops at a negative Status, so Reset has to come first. Virtual calls made from here
    // reach this class's FreeItem, not a descendant's.
    Reset();
    FreeAll();
    MemFree(items_, std::size_t{limit_} * itemSize_);
}

bool TRecordCollection::SetLimit(std::uint16_t aLimit) {
    if (Status < 0) return false;
    // With 100-byte records MaxLimit is 655, so a request for 1000 gives 655; a request below
    // Count gives Count, so no record is cut off.
    std::int32_t a = std::clamp<std::int32_t>(aLimit, Count, MaxLimit());
    if (a == limit_) return true;
    char* block = nullptr;
    if (a > 0) {
        const std::size_t bytes = static_cast<std::size_t>(a) * itemSize_;
        block = static_cast<char*>(MemAlloc(bytes));
        // The old block is still in use at this point, so a refusal leaves the records as they
        // were. It also means both blocks exist at once during a change.
        if (!block) {
            Error(hcNoMemory, static_cast<std::int32_t>(bytes));
            return false;
        }
        // Clearing the whole block keeps the slots past Count zero, since the copy fills just the
        // first Count.
        std::memset(block, 0, bytes);
        if (Count > 0 && items_) std::memcpy(block, items_, static_cast<std::size_t>(Count) * itemSize_);
    }
    // MemFree is given the size of the old block, so this must run before limit_ changes.
    if (limit_ > 0) MemFree(items_, std::size_t{limit_} * itemSize_);
    items_ = block;
    limit_ = static_cast<std::uint16_t>(a);
    return true;
}

bool TRecordCollection::DeleteAll() {
    if (Status < 0) return false;
    if (Count > 0) std::memset(items_, 0, static_cast<std::size_t>(Count) * itemSize_);
    Count = 0;
    return true;
}

bool TRecordCollection::Free(void* item) {
    FreeItem(item);
    Delete(item);
    return Status >= 0;
}

bool TRecordCollection::FreeAll() {
    const std::int32_t high = High();
    // AtClear leaves Count alone, so indexes stay valid during the loop. If FreeItem makes Status
    // negative, the loop ends and DeleteAll returns false without resetting Count.
    for (std::int32_t i = high; i >= Low && Status >= 0; --i) AtClear(i);
    return DeleteAll();
}

void TRecordCollection::FreeItem(void*) {}

void* TRecordCollection::GetItem(TStream& s) {
    void* item = MemAlloc(itemSize_);
    if (!item) {
        Error(hcNoMemory, itemSize_);
        return nullptr;
    }
    s.Read(item, itemSize_);
    return item;
}

bool TRecordCollection::Pack() { return true; }

void TRecordCollection::PutItem(TStream& s, void* item) {
    if (item) {
        s.Write(item, itemSize_);
        return;
    }
    // A nullptr item stands for a zero-filled record.
    static const char zeros[256] = {};
    // Writes in pieces of at most 256 bytes: a 600-byte record goes out as 256, 256 and 88.
    for (std::size_t left = itemSize_; left > 0;) {
        std::size_t n = std::min(left, sizeof zeros);
        s.Write(zeros, n);
        left -= n;
    }
}

void* TRecordCollection::At(std::int32_t index) {
    if (Status < 0 || OutOfRange(index)) return nullptr;
    return Slot(index);
}

bool TRecordCollection::AtDelete(std::int32_t index) {
    if (Status < 0 || OutOfRange(index)) return false;
    const std::int32_t j = index - Low;
    // With Count 5 and the second record deleted, j is 1 and three records move down.
    if (j < Count - 1)
        std::memmove(Slot(index), Slot(index) + itemSize_, static_cast<std::size_t>(Count - 1 - j) * itemSize_);
    // The shift leaves a stale copy in the last slot. It is cleared before Count drops, while
    // High() still names that slot.
    std::memset(Slot(High()), 0, itemSize_);
    --Count;
    return true;
}

bool TRecordCollection::AtFree(std::int32_t index) {
    // At gives nullptr for a bad index, so an overriding FreeItem must accept nullptr.
    FreeItem(At(index));
    AtDelete(index);
    return Status >= 0;
}

bool TRecordCollection::AtInsert(std::int32_t index, void* item) {
    if (Status < 0) return false;
    if (index < Low || index > High() + 1) {
        Error(hcIndexError, index);
        return false;
    }
    // An item that is a record of this collection moves with the block and with the shift.
    const auto at = reinterpret_cast<std::uintptr_t>(item);
    const auto base = reinterpret_cast<std::uintptr_t>(items_);
    const bool inside = item && items_ && at >= base && at < base + std::size_t{limit_} * itemSize_;
    // SetLimit may replace the block, which would leave item dangling; a byte offset stays valid.
    std::size_t offset = inside ? at - base : 0;
    if (Count == limit_) {
        if (Delta == 0) {
            Error(hcFull, limit_);
            return false;
        }
        // The cap keeps the cast from wrapping: 65000 + 1000 would become 464. SetLimit also
        // returns true when its own bound leaves the capacity unchanged, hence the second test for
        // a full block.
        if (!SetLimit(static_cast<std::uint16_t>(std::min<std::int32_t>(limit_ + Delta, UINT16_MAX)))) return false;
        if (Count == limit_) {  // full at the largest capacity one block allows
            Error(hcFull, limit_);
            return false;
        }
    }
    const std::size_t j = static_cast<std::size_t>(index - Low);
    if (j < static_cast<std::size_t>(Count)) {
        std::memmove(Slot(index) + itemSize_, Slot(index), (Count - j) * itemSize_);
        // With 10-byte records and an insertion at position 2, an item at offset 30 is now at 40,
        // while one at offset 10 has not moved.
        if (inside && offset >= j * itemSize_) offset += itemSize_;
    }
    // Count goes up first because AtPut rejects an index outside the collection, as the new last
    // one would be.
    ++Count;
    AtPut(index, inside ? items_ + offset : item);
    return true;
}

bool TRecordCollection::AtPut(std::int32_t index, void* item) {
    if (Status < 0 || OutOfRange(index)) return false;
    // The source may overlap the slot when item is itself a stored record, so the copy has to be
    // memmove.
    if (item)
        std::memmove(Slot(index), item, itemSize_);
    else
        std::memset(Slot(index), 0, itemSize_);
    return true;
}

bool TRecordCollection::AtReplace(std::int32_t index, void* item) {
    FreeItem(At(index));
    return AtPut(index, item);
}

std::int32_t TRecordCollection::IndexOf(void* item) {
    // Nothing to find in an empty collection: not an error.
    if (!item || Count == 0) return Low - 1;
    std::int32_t index = Low;
    // Compares all itemSize_ bytes, padding included, so item must point to a full record.
    // FirstThat leaves the position of the match in index.
    void* found = FirstThat([&](void* record) { return record && std::memcmp(record, item, itemSize_) == 0; }, index);
    return found ? index : Low - 1;
}

bool TRecordCollection::AtClear(std::int32_t index) {
    FreeItem(At(index));
    AtPut(index, nullptr);
    return Status >= 0;
}

}  // namespace lecterna
