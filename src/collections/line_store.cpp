#include "collections/line_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "objects/heap.h"
#include "objects/pages.h"
#include "objects/pstring.h"

namespace lecterna {
namespace {

// Chunks double from a few pages, so a short chapter maps little and a long one maps seldom.
constexpr std::size_t kFirstChunk = std::size_t{16} << 10;
constexpr std::size_t kLargestChunk = std::size_t{4} << 20;
constexpr std::size_t kLineRoom = kMaxStringLength + 1;

}  // namespace

std::unique_ptr<TLineStore> TLineStore::Init(std::int32_t aLimit, std::uint16_t aDelta, std::int16_t* failStatus) {
    return InitWithBlockSlots(aLimit, aDelta, kPagedBlockSlots, failStatus);
}

std::unique_ptr<TLineStore> TLineStore::InitWithBlockSlots(std::int32_t aLimit, std::uint16_t aDelta,
                                                           std::int32_t blockSlots, std::int16_t* failStatus) {
    if (blockSlots < 1 || blockSlots > kPagedBlockSlots) {
        if (failStatus) *failStatus = hcInitError;
        return nullptr;
    }
    return FinishInit(new (std::nothrow) TLineStore(aDelta, blockSlots), failStatus,
                      [aLimit](TLineStore& c) { return c.Construct(aLimit); });
}

TLineStore::~TLineStore() {
    Reset();
    FreeAll();
    MemUncharge(charged_);  // packed lines deleted without being freed go with the text
    charged_ = 0;
    ReleaseText();
}

bool TLineStore::NewChunk() {
    const std::size_t size = chunks_.empty() ? kFirstChunk : std::min(2 * chunks_.back().Size, kLargestChunk);
    auto* base = static_cast<char*>(MapPages(size));
    if (!base) return false;
    try {
        chunks_.reserve(chunks_.size() + 1);
        runs_.reserve(runs_.size() + 1);
    } catch (const std::bad_alloc&) {
        UnmapPages(base, size);
        return false;
    }
    chunks_.push_back({base, size});
    runs_.push_back({base, base, Count, Count});
    cursor_ = base;
    chunkEnd_ = base + size;
    return true;
}

char* TLineStore::LineRoom() {
    if (static_cast<std::size_t>(chunkEnd_ - cursor_) < kLineRoom && !NewChunk()) return nullptr;
    return cursor_ + 1;
}

bool TLineStore::AppendLine(std::size_t length) {
    if (length > kMaxStringLength) length = kMaxStringLength;
    void* item = nullptr;
    if (length > 0) {
        if (!cursor_ || !MemCharge(length + 1)) return false;
        item = cursor_;
    }
    if (room_ == 0 || Count != spanCount_) {
        span_ = AppendRoom(room_);
        if (room_ == 0 && GrowForInsert()) span_ = AppendRoom(room_);
        if (room_ == 0) {
            if (item) MemUncharge(length + 1);
            return false;
        }
    }
    if (item) {
        cursor_[0] = static_cast<char>(static_cast<unsigned char>(length));
        cursor_ += length + 1;
        charged_ += length + 1;
        runs_.back().End = cursor_;
    }
    *span_++ = item;
    --room_;
    spanCount_ = ++Count;
    if (length > longest_) longest_ = length;
    if (!runs_.empty()) runs_.back().EndLine = Count;
    return true;
}

bool TLineStore::AppendPacked(const char* p, const char* end) {
    while (p < end) {
        const std::size_t length = static_cast<unsigned char>(*p);
        char* room = LineRoom();
        if (!room) return false;
        std::memcpy(room, p + 1, length);
        if (!AppendLine(length)) return false;
        p += length + 1;
    }
    return true;
}

bool TLineStore::InText(const void* item) const {
    const auto* p = static_cast<const char*>(item);
    auto inside = [p](const TChunk& c) { return p >= c.Base && p < c.Base + c.Size; };
    if (lastChunk_ < chunks_.size() && inside(chunks_[lastChunk_])) return true;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        if (inside(chunks_[i])) {
            lastChunk_ = i;
            return true;
        }
    }
    return false;
}

void TLineStore::FreeItem(void* item) {
    if (!item) return;
    if (!InText(item)) return DisposeStr(static_cast<PString>(item));
    const std::size_t bytes = static_cast<unsigned char>(static_cast<const char*>(item)[0]) + 1u;
    MemUncharge(bytes);
    charged_ -= std::min(bytes, charged_);
}

void TLineStore::ReleaseText() {
    for (const TChunk& c : chunks_) UnmapPages(c.Base, c.Size);
    chunks_.clear();
    runs_.clear();
    cursor_ = chunkEnd_ = nullptr;
    lastChunk_ = 0;
}

bool TLineStore::FreeAll() {
    if (Status < 0) return false;
    longest_ = 0;
    if (packed_) {
        Count = 0;  // every item is packed text: its charge goes back in one
        MemUncharge(charged_);
        charged_ = 0;
    } else if (!TPagedCollection::FreeAll()) {
        return false;
    }
    spanCount_ = -1;
    if (charged_ == 0) {
        ReleaseText();
        packed_ = true;
    }
    return true;
}

void TLineStore::Measure(const void* item) {
    if (item) longest_ = std::max<std::size_t>(longest_, *static_cast<const unsigned char*>(item));
}

bool TLineStore::DeleteAll() {
    longest_ = 0;
    packed_ = false;
    spanCount_ = -1;
    return TPagedCollection::DeleteAll();
}

bool TLineStore::Pack() {
    packed_ = false;
    spanCount_ = -1;
    return TPagedCollection::Pack();
}

bool TLineStore::AtDelete(std::int32_t index) {
    packed_ = false;
    spanCount_ = -1;
    return TPagedCollection::AtDelete(index);
}

bool TLineStore::AtInsert(std::int32_t index, void* item) {
    Measure(item);
    packed_ = false;
    spanCount_ = -1;
    return TPagedCollection::AtInsert(index, item);
}

bool TLineStore::AtPut(std::int32_t index, void* item) {
    Measure(item);
    packed_ = false;
    spanCount_ = -1;
    return TPagedCollection::AtPut(index, item);
}

std::int32_t TLineStore::LineOf(std::size_t run, const char* p) const {
    if (run >= runs_.size()) return -1;
    const TRun& r = runs_[run];
    if (p < r.Begin || p >= r.End) return -1;
    // The last non-empty line that starts at or before p; empty lines are skipped on the way.
    std::int32_t lo = r.FirstLine, hi = r.EndLine - 1, found = -1;
    while (lo <= hi) {
        std::int32_t mid = lo + (hi - lo) / 2;
        std::int32_t probe = mid;
        while (probe >= lo && !UncheckedAt(probe)) --probe;
        if (probe < lo) {
            lo = mid + 1;
            continue;
        }
        if (static_cast<const char*>(UncheckedAt(probe)) <= p) {
            found = probe;
            lo = mid + 1;
        } else {
            hi = probe - 1;
        }
    }
    if (found < 0) return -1;
    const auto* line = static_cast<const char*>(UncheckedAt(found));
    return p < line + 1 + static_cast<unsigned char>(line[0]) ? found : -1;
}

}  // namespace lecterna
