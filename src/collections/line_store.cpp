#include "collections/line_store.h"

#include <algorithm>
#include <bit>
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

}  // namespace

template <class Visit>
void TLineStore::VisitGroup(std::int32_t g, Visit visit) const {
    const TGroup& e = groups_[static_cast<std::size_t>(g)];
    auto s = splits_.end();
    if (e.Split)
        s = std::lower_bound(splits_.begin(), splits_.end(), g,
                             [](const TSplit& split, std::int32_t gr) { return split.Group < gr; });
    const char* p = e.Start;
    const std::int32_t first = g << kGroupShift, end = std::min(first + kGroupLines, Count);
    std::int32_t rank = 0;
    for (std::int32_t offset = first; offset < end; ++offset) {
        if ((e.Empty >> (offset - first)) & 1) {
            if (visit(offset, static_cast<const char*>(nullptr))) return;
            continue;
        }
        if (s != splits_.end() && s->Group == g && s->Rank == rank) {
            p = s->At;
            ++s;
        }
        if (visit(offset, p)) return;
        p += static_cast<unsigned char>(*p) + 1;
        ++rank;
    }
}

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

TLineStore::TLineStore(std::uint16_t aDelta, std::int32_t blockSlots) : TPagedCollection(aDelta, blockSlots) {
    DeferSlots();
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
        splits_.reserve(chunks_.size() + 1);  // a group is split at most once per chunk
    } catch (const std::bad_alloc&) {
        UnmapPages(base, size);
        return false;
    }
    chunks_.push_back({base, size});
    runs_.push_back({base, base, Count, Count});
    newChunk_ = true;
    cursor_ = base;
    chunkEnd_ = base + size;
    return true;
}

bool TLineStore::RoomForLine() {
    if (LeavesLineRoom(cursor_, 0)) return true;
    CloseRun();  // the run of the chunk before ends here
    return NewChunk();
}

void TLineStore::TakeLine(std::size_t bytes, bool indexed) {
    if (indexed) IndexLine(bytes);  // before the cursor moves past its text
    TakeText(bytes, 1);
}

char* TLineStore::LineRoom() { return RoomForLine() ? cursor_ + 1 : nullptr; }

bool TLineStore::AppendLine(std::size_t length) {
    if (length > kMaxStringLength) length = kMaxStringLength;
    // A new group's entry is the only index memory a line can need; it is asked for before anything else.
    const std::int32_t k = Count & (kGroupLines - 1);
    if (packed_ && k == 0 && !GrowIndex(groups_.size() + 1)) return false;
    void* item = nullptr;
    const std::size_t bytes = length > 0 ? LineBytes(length) : 0;
    if (length > 0) {
        if (!cursor_ || !MemCharge(bytes)) return false;
        item = cursor_;
    }
    if (room_ == 0 || Count != spanCount_) {
        span_ = AppendRoom(room_);
        if (room_ == 0 && GrowForInsert()) span_ = AppendRoom(room_);
        if (room_ == 0) {
            MemUncharge(bytes);
            return false;
        }
    }
    if (item) cursor_[0] = static_cast<char>(static_cast<unsigned char>(length));
    TakeLine(bytes, packed_);
    charged_ += bytes;
    if (span_) *span_++ = item;  // no slots to write while they are deferred
    --room_;
    spanCount_ = Count;
    if (length > longest_) longest_ = length;
    CloseRun();
    return true;
}

bool TLineStore::AppendBlock(const TPackedBlock& block) {
    if (!packed_ || Status < 0 || block.Lines < 0) return false;
    if (block.Lines == 0) return true;
    const std::int64_t count = std::int64_t{Count} + block.Lines;
    if (count > MaxItems()) return false;
    // The index entries of the groups the block begins: the only index memory its lines can need.
    if (!GrowIndex(static_cast<std::size_t>((count + kGroupLines - 1) >> kGroupShift))) return false;
    // The capacity the Delta steps of one insertion after another reach, in one change.
    const std::int32_t limit = Limit();
    if (count > limit) {
        if (Delta == 0) return false;
        const std::int64_t steps = (count - limit + Delta - 1) / Delta;
        if (!SetLimit(static_cast<std::int32_t>(std::min<std::int64_t>(limit + steps * Delta, MaxItems()))))
            return false;
    }
    if (block.Bytes > 0 && !MemCharge(block.Bytes)) {
        SetLimit(limit);
        return false;
    }
    spanCount_ = -1;  // the slots AppendLine counts on moved
    // Walk the lines as AppendLine takes them, copying the text ahead in runs of whole lines that leave a
    // line's room after them, so that a chunk is begun only where LineRoom would begin it.
    auto text = block.Texts.begin();
    const char* from = text != block.Texts.end() ? text->data() : nullptr;
    const char* copied = cursor_;  // the text is in place up to here
    std::size_t charged = 0;  // kept apart from charged_ until the end: a member would be written every line
    auto stop = [&] {
        MemUncharge(block.Bytes - std::min(charged, block.Bytes));
        charged_ += charged;
        CloseRun();
        return false;
    };
    // The 64 lines from i as one group, when their text is in one piece of the block, with a line's room to
    // spare after it in the chunk: then no line of it would begin a chunk, and the index entry follows from
    // the lines' places.
    auto group = [&](std::int32_t i) {
        const std::uint32_t* at = block.Places + i;
        const std::size_t bytes = at[kGroupLines] - at[0];
        if (!LeavesLineRoom(cursor_, bytes)) return false;
        if (bytes > 0) {
            if (text == block.Texts.end()) return false;
            const char* textEnd = text->data() + text->size();
            const char* source = from - (copied - cursor_);  // where line i's text is in the block
            if (static_cast<std::size_t>(textEnd - source) < bytes) return false;
            if (copied < cursor_ + bytes) {
                // The rest of this piece when it fits with a line's room after it, else this group's text.
                auto n = static_cast<std::size_t>(textEnd - from);
                if (!LeavesLineRoom(copied, n)) n = static_cast<std::size_t>(cursor_ + bytes - copied);
                std::memcpy(cursor_ + (copied - cursor_), from, n);
                from += n;
                copied += n;
            }
        }
        StartGroup();
        TGroup& g = groups_.back();
        const std::int32_t shift = i & (kGroupLines - 1);
        const std::uint64_t* empty = block.Empty + (i >> kGroupShift);
        g.Empty = shift == 0 ? empty[0] : empty[0] >> shift | empty[1] << (kGroupLines - shift);
        for (int q = 0; q < 3; ++q) g.Quarter[q] = static_cast<std::uint16_t>(at[16 * (q + 1)] - at[0]);
        groupBytes_ = static_cast<std::uint32_t>(bytes);
        TakeText(bytes, kGroupLines);
        charged += bytes;
        return true;
    };
    for (std::int32_t i = 0; i < block.Lines; ++i) {
        if (block.Places && (Count & (kGroupLines - 1)) == 0 && i + kGroupLines <= block.Lines && group(i)) {
            i += kGroupLines - 1;
            continue;
        }
        const bool empty = (block.Empty[i >> kGroupShift] >> (i & (kGroupLines - 1))) & 1;
        if (cursor_ == copied) {
            if (!RoomForLine()) return stop();
            copied = cursor_;
            if (!empty) {
                while (text != block.Texts.end() && from == text->data() + text->size())
                    if (++text != block.Texts.end()) from = text->data();
                if (text == block.Texts.end()) return stop();  // fewer lines than the block says
                const char* textEnd = text->data() + text->size();
                auto n = static_cast<std::size_t>(textEnd - from);
                if (!LeavesLineRoom(cursor_, n)) {
                    n = 0;
                    while (from + n < textEnd && LeavesLineRoom(cursor_ + n, 0)) n += StoredBytes(from + n);
                }
                std::memcpy(cursor_, from, n);
                from += n;
                copied = cursor_ + n;
            }
        }
        const std::size_t bytes = empty ? 0 : StoredBytes(cursor_);
        TakeLine(bytes, true);
        charged += bytes;
    }
    charged_ += charged;
    CloseRun();
    longest_ = std::max(longest_, block.Longest);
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
    const std::size_t bytes = StoredBytes(static_cast<const char*>(item));
    MemUncharge(bytes);
    charged_ -= std::min(bytes, charged_);
}

void TLineStore::ReleaseText() {
    for (const TChunk& c : chunks_) UnmapPages(c.Base, c.Size);
    chunks_.clear();
    runs_.clear();
    std::vector<TGroup>().swap(groups_);
    std::vector<TSplit>().swap(splits_);
    atOffset_ = -1;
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
        if (!packed_) DeferSlots();
        packed_ = true;
    }
    return true;
}

// The real slots are filled from the index, which is not needed after that.
bool TLineStore::Unpack() {
    if (packed_) {
        if (!Undefer()) return false;
        std::vector<TGroup>().swap(groups_);
        std::vector<TSplit>().swap(splits_);
        atOffset_ = -1;
    }
    packed_ = false;
    spanCount_ = -1;
    return true;
}

void TLineStore::FillDeferred() {
    for (std::int32_t g = 0; g < static_cast<std::int32_t>(groups_.size()); ++g)
        VisitGroup(g, [this](std::int32_t offset, const char* item) {
            PutSlot(offset, const_cast<char*>(item));
            return false;
        });
}

bool TLineStore::GrowIndex(std::size_t groups) {
    if (groups <= groups_.capacity()) return true;
    try {
        groups_.reserve(std::max({groups, std::size_t{64}, 2 * groups_.capacity()}));
    } catch (const std::bad_alloc&) {
        Error(hcNoMemory, static_cast<std::int32_t>(sizeof(TGroup)));
        return false;
    }
    return true;
}

void TLineStore::IndexLine(std::size_t bytes) {
    const std::int32_t k = Count & (kGroupLines - 1);
    if (k == 0) StartGroup();
    TGroup& g = groups_.back();
    if (k > 0 && (k & 15) == 0) g.Quarter[k / 16 - 1] = static_cast<std::uint16_t>(groupBytes_);
    if (bytes == 0) {
        g.Empty |= std::uint64_t{1} << k;
        return;
    }
    if (newChunk_) Split();
    groupBytes_ += static_cast<std::uint32_t>(bytes);
}

void TLineStore::CloseRun() {
    if (runs_.empty()) return;
    runs_.back().End = cursor_;
    runs_.back().EndLine = Count;
}

void TLineStore::StartGroup() {
    groups_.push_back({cursor_, 0, {0, 0, 0}, 0});  // the room was made by GrowIndex
    newChunk_ = false;
    groupBytes_ = 0;
}

// The line about to become offset Count is the first of its group in a fresh chunk.
void TLineStore::Split() {
    TGroup& g = groups_.back();
    const std::int32_t k = Count & (kGroupLines - 1);
    const auto rank = static_cast<std::int32_t>(std::popcount(~g.Empty & ((std::uint64_t{1} << k) - 1)));
    splits_.push_back({Count >> kGroupShift, rank, cursor_});  // NewChunk made the room
    g.Split = 1;
    newChunk_ = false;
}

void* TLineStore::DeferredItem(std::int32_t offset) const {
    const TGroup& g = groups_[static_cast<std::size_t>(offset >> kGroupShift)];
    const std::int32_t k = offset & (kGroupLines - 1);
    if ((g.Empty >> k) & 1) return nullptr;
    if (g.Split) return const_cast<char*>(SplitLine(offset));
    // From the last sixteenth line at or before this one, over the non-empty lines between.
    const std::int32_t q = k >> 4;
    const char* p = g.Start + (q > 0 ? g.Quarter[q - 1] : 0);
    const std::uint64_t below = (std::uint64_t{1} << k) - 1, skipped = (std::uint64_t{1} << (16 * q)) - 1;
    for (std::uint64_t m = ~g.Empty & below & ~skipped; m != 0; m &= m - 1) p += static_cast<unsigned char>(*p) + 1;
    return const_cast<char*>(p);
}

void TLineStore::ReadLines(std::int32_t first, std::int32_t count, const char** lines) const {
    if (!packed_) {
        for (std::int32_t i = 0; i < count; ++i) lines[i] = static_cast<const char*>(UncheckedAt(first + i));
        return;
    }
    const std::int32_t from = first - Low, end = from + count;
    for (std::int32_t g = from >> kGroupShift; count > 0 && (g << kGroupShift) < end; ++g)
        VisitGroup(g, [&](std::int32_t offset, const char* item) {
            if (offset >= from) lines[offset - from] = item;
            return offset + 1 >= end;
        });
}

void* TLineStore::At(std::int32_t index) {
    if (!packed_) return TPagedCollection::At(index);
    if (Status < 0 || OutOfRange(index)) return nullptr;
    const std::int32_t offset = index - Low, k = offset & (kGroupLines - 1);
    const TGroup& g = groups_[static_cast<std::size_t>(offset >> kGroupShift)];
    if ((g.Empty >> k) & 1) return nullptr;
    const std::int32_t from = atOffset_ - (offset - k);  // the last line found, within this group
    const char* p;
    if (g.Split || from < 16 * (k >> 4) || from >= k) {
        p = static_cast<const char*>(DeferredItem(offset));
    } else {
        const std::uint64_t between = ((std::uint64_t{1} << k) - 1) & ~((std::uint64_t{1} << from) - 1);
        p = atLine_;
        for (std::uint64_t m = ~g.Empty & between; m != 0; m &= m - 1) p += static_cast<unsigned char>(*p) + 1;
    }
    atOffset_ = offset;
    atLine_ = p;
    return const_cast<char*>(p);
}

const char* TLineStore::SplitLine(std::int32_t offset) const {
    const std::int32_t group = offset >> kGroupShift, k = offset & (kGroupLines - 1);
    const TGroup& g = groups_[static_cast<std::size_t>(group)];
    const std::int32_t rank = std::popcount(~g.Empty & ((std::uint64_t{1} << k) - 1));
    const char* p = g.Start;
    std::int32_t from = 0;
    auto s = std::lower_bound(splits_.begin(), splits_.end(), group,
                              [](const TSplit& split, std::int32_t gr) { return split.Group < gr; });
    for (; s != splits_.end() && s->Group == group && s->Rank <= rank; ++s) {
        p = s->At;
        from = s->Rank;
    }
    for (std::int32_t n = rank - from; n > 0; --n) p += static_cast<unsigned char>(*p) + 1;
    return p;
}

std::int32_t TLineStore::IndexOf(void* item) {
    if (!packed_) return TPagedCollection::IndexOf(item);
    // The outcomes of the plain scan, Status included: 0 when found, 2 (ran off the end) when not.
    if (!item || Count == 0 || Status < 0) return Low - 1;
    Status = 0;
    if (InText(item)) {
        const std::int32_t line = PackedLineOf(lastChunk_, static_cast<const char*>(item), -1);
        if (line >= 0 && DeferredItem(line) == item) return line + Low;
    }
    Status = hcNextAtLast;
    return Low - 1;
}

void TLineStore::Measure(const void* item) {
    if (item) longest_ = std::max<std::size_t>(longest_, *static_cast<const unsigned char*>(item));
}

bool TLineStore::DeleteAll() {
    longest_ = 0;
    return Unpack() && TPagedCollection::DeleteAll();
}

bool TLineStore::Pack() { return Unpack() && TPagedCollection::Pack(); }

bool TLineStore::AtDelete(std::int32_t index) { return Unpack() && TPagedCollection::AtDelete(index); }

bool TLineStore::AtInsert(std::int32_t index, void* item) {
    Measure(item);
    return Unpack() && TPagedCollection::AtInsert(index, item);
}

bool TLineStore::AtPut(std::int32_t index, void* item) {
    Measure(item);
    return Unpack() && TPagedCollection::AtPut(index, item);
}

// The last group of the run whose text starts at or before p, then its lines: at most 64 steps.
std::int32_t TLineStore::PackedLineOf(std::size_t run, const char* p, std::int32_t from) const {
    if (run >= runs_.size()) return -1;
    const TRun& r = runs_[run];
    if (p < r.Begin || p >= r.End) return -1;
    const std::int32_t first = r.FirstLine, end = r.EndLine;
    // The groups that begin in this run start in its chunk, in order; a run that begins inside a group
    // starts with the rest of that group.
    std::int32_t lo = (first + kGroupLines - 1) >> kGroupShift, hi = (end - 1) >> kGroupShift;
    std::int32_t g = first >> kGroupShift;
    if (from < end && (from >> kGroupShift) >= lo) {
        // A scan going forward: from's group starts at or before p, and p is most often in it or soon after.
        g = from >> kGroupShift;
        lo = g + 1;
        for (std::int32_t step = 1; lo <= hi; step *= 2) {
            const std::int32_t probe = std::min(g + step, hi);
            if (groups_[static_cast<std::size_t>(probe)].Start > p) {
                hi = probe - 1;
                break;
            }
            g = probe;
            lo = probe + 1;
        }
    }
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (groups_[static_cast<std::size_t>(mid)].Start <= p) {
            g = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    const TGroup& e = groups_[static_cast<std::size_t>(g)];
    const std::int32_t groupFirst = g << kGroupShift, groupEnd = std::min(groupFirst + kGroupLines, end);
    if (!e.Split && groupFirst >= first) {
        // From the last sixteenth line at or before p, over the lines after it.
        std::int32_t offset = groupFirst;
        const char* line = e.Start;
        for (std::int32_t q = 3; q >= 1; --q)
            if (groupFirst + 16 * q < groupEnd && e.Start + e.Quarter[q - 1] <= p) {
                offset = groupFirst + 16 * q;
                line = e.Start + e.Quarter[q - 1];
                break;
            }
        for (; offset < groupEnd; ++offset) {
            if ((e.Empty >> (offset - groupFirst)) & 1) continue;
            if (p < line) return -1;
            line += static_cast<unsigned char>(*line) + 1;
            if (p < line) return offset;
        }
        return -1;
    }
    std::int32_t found = -1;
    VisitGroup(g, [&](std::int32_t offset, const char* line) {
        if (offset >= end) return true;
        if (offset < first || !line) return false;  // not in this run, or empty
        if (p < line) return true;
        if (p < line + 1 + static_cast<unsigned char>(line[0])) {
            found = offset;
            return true;
        }
        return false;
    });
    return found;
}

std::int32_t TLineStore::LineOf(std::size_t run, const char* p, std::int32_t from) const {
    if (packed_) return PackedLineOf(run, p, from);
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
