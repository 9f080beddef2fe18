#include "collections/paged_collection.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "objects/pstring.h"
#include "objects/stream.h"

namespace lecterna {

std::unique_ptr<TPagedCollection> TPagedCollection::Init(std::int32_t aLimit, std::uint16_t aDelta,
                                                         std::int16_t* failStatus) {
    return InitWithBlockSlots(aLimit, aDelta, kPagedBlockSlots, failStatus);
}

std::unique_ptr<TPagedCollection> TPagedCollection::InitWithBlockSlots(std::int32_t aLimit, std::uint16_t aDelta,
                                                                       std::int32_t blockSlots,
                                                                       std::int16_t* failStatus) {
    if (blockSlots < 1 || blockSlots > kPagedBlockSlots) {
        if (failStatus) *failStatus = hcInitError;
        return nullptr;
    }
    return FinishInit(new (std::nothrow) TPagedCollection(aDelta, blockSlots), failStatus,
                      [aLimit](TPagedCollection& c) { return c.Construct(aLimit); });
}

TPagedCollection::TPagedCollection(std::uint16_t aDelta, std::int32_t blockSlots)
    : Delta(aDelta), blockSlots_(blockSlots) {}

bool TPagedCollection::Construct(std::int32_t aLimit) { return SetLimit(aLimit); }

TPagedCollection::~TPagedCollection() {
    if (limit_ == 0) return;
    Reset();
    FreeAll();
    ReleaseStorage();
}

bool TPagedCollection::DeleteAll() {
    if (Status >= 0) Count = 0;
    return Status >= 0;
}

// The same walk as freeing each item from the top down, without a virtual fetch per item.
bool TPagedCollection::FreeAll() {
    if (Status < 0) return false;
    while (Count > 0) {
        void* item = Item(Count - 1);
        --Count;
        FreeItem(item);
    }
    return true;
}

void TPagedCollection::FreeItem(void* item) { DisposeStr(static_cast<PString>(item)); }

void* TPagedCollection::GetItem(TStream& s) { return NewStr(s.ReadStr()); }

// One compacting pass; the order of the kept items is unchanged.
bool TPagedCollection::Pack() {
    if (Status < 0 || !Undefer()) return false;
    std::int32_t kept = 0;
    for (std::int32_t j = 0; j < Count; ++j) {
        void* item = Slot(j);
        if (!item) continue;
        if (kept != j) Slot(kept) = item;
        ++kept;
    }
    Count = kept;
    return true;
}

void TPagedCollection::PutItem(TStream& s, void* item) { s.WriteStr(StrView(static_cast<const char*>(item))); }

void* TPagedCollection::At(std::int32_t index) {
    if (Status < 0 || OutOfRange(index)) return nullptr;
    return Item(index - Low);
}

bool TPagedCollection::AtDelete(std::int32_t index) {
    if (Status < 0 || OutOfRange(index) || !Undefer()) return false;
    const std::int32_t j = index - Low;
    if (j < Count - 1) ShiftDown(j);
    --Count;
    return true;
}

bool TPagedCollection::AtInsert(std::int32_t index, void* item) {
    if (Status < 0) return false;
    if (index < Low || index > High() + 1) {
        Error(hcIndexError, index);
        return false;
    }
    if (!Undefer() || (Count == limit_ && !GrowForInsert())) return false;
    const std::int32_t j = index - Low;
    if (j < Count) ShiftUp(j);
    Slot(j) = item;
    ++Count;
    return true;
}

bool TPagedCollection::GrowForInsert() {
    if (Delta == 0) {
        Error(hcFull, limit_);
        return false;
    }
    if (!SetLimit(limit_ + Delta)) return false;
    if (Count == limit_) {  // full at the largest capacity
        Error(hcFull, limit_);
        return false;
    }
    return true;
}

void** TPagedCollection::AppendRoom(std::int32_t& room) const {
    room = 0;
    if (Status < 0 || Count >= limit_) return nullptr;
    const std::int32_t inBlock = blockSlots_ - Count % blockSlots_;
    room = std::min(inBlock, limit_ - Count);
    return deferred_ ? nullptr : &Slot(Count);
}

bool TPagedCollection::AtPut(std::int32_t index, void* item) {
    if (Status < 0 || OutOfRange(index) || !Undefer()) return false;
    Slot(index - Low) = item;
    return true;
}

std::int32_t TPagedCollection::IndexOf(void* item) {
    // Nothing to find in an empty collection: not an error.
    if (!item || Count == 0) return Low - 1;
    std::int32_t index = Low;
    void* found = FirstThat([item](void* candidate) { return candidate == item; }, index);
    return found ? index : Low - 1;
}

void TPagedCollection::Store(TStream& s) {
    auto put = [&s](std::uint32_t value, int bytes) {
        unsigned char b[4];
        for (int i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
        s.Write(b, static_cast<std::size_t>(bytes));
    };
    put(static_cast<std::uint32_t>(Low), 4);
    put(static_cast<std::uint32_t>(limit_), 4);
    put(Delta, 2);
    for (std::int32_t j = 0; j < Count; ++j) PutItem(s, Item(j));
}

void* TPagedCollection::DeferredItem(std::int32_t) const { return nullptr; }

void TPagedCollection::FillDeferred() {
    for (std::int32_t j = 0; j < Count; ++j) Slot(j) = nullptr;
}

// Moves the items at offsets from .. Count - 1 up by one, top block first: in each block one overlapping
// move, then the block below carries its highest item into slot 0. Count must be below Limit.
void TPagedCollection::ShiftUp(std::int32_t from) {
    const std::int32_t n = blockSlots_;
    const std::int32_t fromBlock = from / n, topBlock = Count / n;
    for (std::int32_t b = topBlock; b >= fromBlock; --b) {
        void** block = blocks_[b];
        const std::int32_t lo = b == fromBlock ? from % n : 0;
        const std::int32_t hi = b == topBlock ? Count % n : n - 1;  // highest slot that receives an item
        if (hi > lo) std::memmove(block + lo + 1, block + lo, static_cast<std::size_t>(hi - lo) * sizeof(void*));
        if (b > fromBlock) block[0] = blocks_[b - 1][n - 1];
    }
}

// Moves the items after offset to down by one, block by block: each later block first gives its slot 0 to
// the last slot of the block below, then closes up in one overlapping move.
void TPagedCollection::ShiftDown(std::int32_t to) {
    const std::int32_t n = blockSlots_;
    const std::int32_t toBlock = to / n, lastBlock = (Count - 1) / n;
    for (std::int32_t b = toBlock; b <= lastBlock; ++b) {
        void** block = blocks_[b];
        if (b > toBlock) blocks_[b - 1][n - 1] = block[0];
        const std::int32_t lo = b == toBlock ? to % n : 0;
        const std::int32_t hi = b == lastBlock ? (Count - 1) % n : n - 1;  // highest slot that gives an item
        if (hi > lo) std::memmove(block + lo, block + lo + 1, static_cast<std::size_t>(hi - lo) * sizeof(void*));
    }
}

}  // namespace lecterna
