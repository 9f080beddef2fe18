#include "book/parallel_wrap.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "book/byte_scan.h"
#include "book/line_wrapper.h"
#include "book/utf8_lookout.h"
#include "objects/heap.h"
#include "objects/pstring.h"
#include "objects/signal_free_thread.h"
#include "system/cores.h"
#include "system/memory.h"
#include "system/worker_threads.h"

namespace lecterna {
namespace {

constexpr std::size_t kSegmentBytes = std::size_t{64} << 10;
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
// Below this a chapter is read on one core: it takes a few milliseconds there, and the blocks on their way
// between the threads would be a noticeable share of its memory.
constexpr std::int64_t kParallelFrom = std::int64_t{16} << 20;
std::int64_t gParallelFrom = kParallelFrom;
constexpr int kMostWorkers = 8;
constexpr std::size_t kAddressMargin = std::size_t{64} << 20;
constexpr std::size_t kLongestBlock = std::size_t{4} << 20;
// Besides its lines' bytes and slots, appending a block may charge the budget for a block of slots and the
// directory being resized (each briefly twice); with less than this over the block's own needs left, the
// block could be refused where one core would refuse it elsewhere.
constexpr std::size_t kBudgetMargin = std::size_t{1} << 20;

// A block's lines as the wrapper makes them, already in the layout of the store's text: each non-empty line a
// length byte and its bytes, back to back in segments that never move (so a wrapped line's tail stays
// readable while the next line is begun), and a bit for each empty line, which takes no bytes.
class TPackedLines final : public TLineWrapper::TTarget {
public:
    char* Room() override {
        if (used_ < segments_.size() && kSegmentBytes - segments_[used_].Used < kLineRoom) ++used_;  // full
        if (used_ == segments_.size()) {
            std::unique_ptr<char[]> segment(new (std::nothrow) char[kSegmentBytes]);
            if (!segment) return nullptr;
            try {
                segments_.push_back({std::move(segment), 0});
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
        }
        TSegment& s = segments_[used_];
        return s.Data.get() + s.Used + 1;
    }
    bool End(std::size_t length) override {
        try {
            if ((lines_ & 63) == 0) {
                empty_.push_back(0);
                goesOn_.push_back(0);
            }
            places_.push_back(static_cast<std::uint32_t>(bytes_));
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (GoesOn) goesOn_.back() |= std::uint64_t{1} << (lines_ & 63);
        if (length == 0) {
            empty_.back() |= std::uint64_t{1} << (lines_ & 63);
        } else {
            TSegment& s = segments_[used_];
            s.Data[s.Used] = static_cast<char>(static_cast<unsigned char>(length));
            s.Used += LineBytes(length);
            bytes_ += LineBytes(length);
            longest_ = std::max(longest_, length);
        }
        ++lines_;
        return true;
    }
    // Empties the lines, keeping the segments for the next block.
    void Clear() {
        for (TSegment& s : segments_) s.Used = 0;
        used_ = 0;
        bytes_ = longest_ = lines_ = 0;
        empty_.clear();
        goesOn_.clear();
        places_.clear();
    }
    // Bit k of word w: line 64 w + k continues the one before.
    const std::uint64_t* GoesOnBits() const { return goesOn_.data(); }
    // The budget bytes of the lines (length + 1 for each that is not empty) and their number.
    std::size_t Bytes() const { return bytes_; }
    std::size_t Lines() const { return lines_; }

    // Appends every line to store as reading on one core would. False when the store refuses them.
    bool AppendTo(TLineStore& store) {
        texts_.clear();
        for (const TSegment& s : segments_)
            if (s.Used > 0) texts_.emplace_back(s.Data.get(), s.Used);
        places_.push_back(static_cast<std::uint32_t>(bytes_));  // the end of the last line
        TLineStore::TPackedBlock block;
        block.Texts = texts_;
        block.Empty = empty_.data();
        block.Places = places_.data();
        block.Lines = static_cast<std::int32_t>(lines_);
        block.Bytes = bytes_;
        block.Longest = longest_;
        return store.AppendBlock(block);
    }

private:
    struct TSegment {
        std::unique_ptr<char[]> Data;
        std::size_t Used;
    };
    std::vector<TSegment> segments_;
    std::vector<std::uint64_t> empty_;  // bit k of word w: line 64 w + k is empty
    std::vector<std::uint64_t> goesOn_;
    std::vector<std::uint32_t> places_;  // where each line is counted over the segments' texts
    std::vector<std::string_view> texts_;
    std::size_t used_ = 0;  // the segment being filled; segments_.size() while there is none
    std::size_t bytes_ = 0;
    std::size_t longest_ = 0;
    std::size_t lines_ = 0;
};

// A block's text, in room kept from block to block and filled straight from the file.
class TTextBuffer {
public:
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view View() const { return {data_.get(), size_}; }
    void Assign(const char* p, std::size_t n) {
        Reserve(n);
        if (n > 0) std::memcpy(data_.get(), p, n);
        size_ = n;
    }
    void Resize(std::size_t n) { size_ = std::min(n, size_); }
    // Reads from source until the text holds want bytes; false when the source ended first.
    bool Fill(TChapterSource& source, std::size_t want) {
        Reserve(want);
        while (size_ < want) {
            const std::size_t n = source.ReadInto(data_.get() + size_, want - size_);
            if (n == 0) return false;
            size_ += n;
        }
        return true;
    }

private:
    // Throws std::bad_alloc when the system refuses.
    void Reserve(std::size_t n) {
        if (n <= capacity_) return;
        const std::size_t capacity = std::max(n, 2 * capacity_);
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
        data_ = std::move(grown);
        capacity_ = capacity;
    }
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct TBlock {
    enum class TState { Free, Queued, Done };
    TTextBuffer Text;
    bool First = false;
    bool Last = false;
    TEncoding Encoding = TEncoding::Auto;
    TPackedLines Lines;
    std::int64_t Unshown = 0;
    std::int64_t Kept = 0;
    bool NotUtf8 = false;
    bool NoMemory = false;
    bool Unsplit = false;  // no line end within kLongestBlock
    bool ForTerminal = false;  // PlainOnly, and the text holds an ESC or a BS
    TState State = TState::Free;
};

void WrapBlock(TBlock& block, const TParallelWrap& how) {
    block.Lines.Clear();
    block.ForTerminal = how.PlainOnly && HasTerminalControl(block.Text.data(), block.Text.data() + block.Text.size());
    if (block.ForTerminal) return;
    TTextDecoder decoder(block.Encoding, block.First);
    TLineWrapper wrapper(how.Width, how.TabSize, block.Encoding != TEncoding::Cp437);
    auto feed = [&](std::string_view bytes) { wrapper.Feed(bytes, block.Lines); };
    bool ok = decoder.Feed(std::string_view(block.Text.data(), block.Text.size()), feed);
    // Cut after a line end, a block leaves nothing to finish unless it ends the text.
    if (ok && block.Last && !wrapper.Stopped()) ok = decoder.Finish(feed);
    if (ok && block.Last) wrapper.Finish(block.Lines);
    block.NotUtf8 = !ok;
    block.NoMemory = wrapper.Stopped();
    block.Unshown = decoder.Unshown();
    block.Kept = decoder.Kept();
}

// Reads the next block's text: what was left after the last cut, then source's bytes up to the block size
// and on to a line end. Last when the source ended.
void ReadBlock(TChapterSource& source, TBlock& block, TTextBuffer& rest, std::size_t blockBytes) {
    block.Text.Assign(rest.data(), rest.size());
    rest.Resize(0);
    for (std::size_t want = blockBytes;; want *= 2) {
        if (!block.Text.Fill(source, want)) {
            block.Last = true;
            return;
        }
        if (std::size_t cut = LastLineEndCut(block.Text.View())) {
            rest.Assign(block.Text.data() + cut, block.Text.size() - cut);
            block.Text.Resize(cut);
            return;
        }
        // One line longer than a block: read on to its end, but not without bound (a file with no line end
        // at all is read on one core, which stops where memory runs out).
        if (want >= kLongestBlock) {
            block.Unsplit = block.Last = true;
            return;
        }
    }
}

// The threads and the ring of blocks they pass on: a reader fills free blocks in order, workers wrap them
// in any order, and the caller's thread appends them in order and frees them.
class TPipeline {
public:
    TPipeline(TChapterSource& source, const TParallelWrap& how)
        : source_(source), how_(how), blocks_(static_cast<std::size_t>(how.Workers + 2)) {}
    ~TPipeline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        free_.notify_all();
        queued_.notify_all();
        threads_.JoinAll();
    }
    TPipeline(const TPipeline&) = delete;
    TPipeline& operator=(const TPipeline&) = delete;

    // False when the reader and at least one worker could not be started.
    bool Start() {
        const TAllSignalsBlocked blocked;  // the threads take none of the program's signals
        try {
            if (threads_.Start([this] { Read(); }))
                for (int i = 0; i < how_.Workers; ++i)
                    if (!threads_.Start([this] { Wrap(); })) break;
        } catch (const std::exception&) {
        }
        return threads_.Count() >= 2;
    }
    // Waits until block n is wrapped and returns it.
    TBlock& Wrapped(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        wanted_ = n;
        done_.wait(lock, [&] { return Block(n).State == TBlock::TState::Done; });
        return Block(n);
    }
    // Block n is appended: its place takes a later one.
    void Release(std::size_t n) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Block(n).State = TBlock::TState::Free;
            ++released_;
        }
        free_.notify_one();
    }

private:
    TBlock& Block(std::size_t n) { return blocks_[n % blocks_.size()]; }

    void Read() {
        TTextBuffer rest;
        TEncoding encoding = how_.Encoding;
        for (std::size_t n = 0;; ++n) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                free_.wait(lock, [&] { return stop_ || n - released_ < blocks_.size(); });
                if (stop_) return;
            }
            TBlock& block = Block(n);
            block.First = n == 0;
            block.Last = false;
            block.NoMemory = block.Unsplit = block.ForTerminal = false;
            try {
                // The first block small: a screen read on is shown once it is in.
                ReadBlock(source_, block, rest, n == 0 ? std::min(how_.BlockBytes, kFirstBlock) : how_.BlockBytes);
            } catch (const std::exception&) {
                block.NoMemory = block.Last = true;
            }
            block.Encoding = encoding;
            // The first block's start decides how every later block is read, as its decoder will find.
            if (n == 0) encoding = EncodingAtStart(encoding, std::string_view(block.Text.data(), block.Text.size()));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                block.State = TBlock::TState::Queued;
                queue_.push_back(n);
            }
            queued_.notify_one();
            if (block.Last) return;
        }
    }

    void Wrap() {
        for (;;) {
            std::size_t n = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                queued_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                n = queue_.front();
                queue_.pop_front();
            }
            TBlock& block = Block(n);
            if (!block.NoMemory && !block.Unsplit) {
                try {
                    WrapBlock(block, how_);
                } catch (const std::exception&) {
                    block.NoMemory = true;
                }
            }
            bool wanted = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                block.State = TBlock::TState::Done;
                wanted = n == wanted_;
            }
            if (wanted) done_.notify_one();  // only the block being waited for wakes the appending thread
        }
    }

    TChapterSource& source_;
    const TParallelWrap how_;
    std::vector<TBlock> blocks_;
    TWorkerThreads threads_;
    std::mutex mutex_;
    std::condition_variable free_;  // a block was appended: the reader may go on
    std::condition_variable queued_;  // a block was read: a worker may take it
    std::condition_variable done_;  // the block the appending thread waits for is wrapped
    std::deque<std::size_t> queue_;
    std::size_t released_ = 0;
    std::size_t wanted_ = 0;
    bool stop_ = false;
};

// Whether the budget surely has room for block's lines and what appending them may cost besides.
bool BudgetRoomFor(const TPackedLines& lines) {
    const std::size_t limit = HeapLimit();
    if (limit == SIZE_MAX) return true;
    const std::size_t used = HeapUsed();
    const std::size_t need =
        lines.Bytes() + lines.Lines() * sizeof(void*) + kBudgetMargin + kSafetyPoolSize + LoadReserve();
    return used <= limit && limit - used > need;
}

// Whether reading on one core surely gets through the first bytes of a text without the budget refusing a
// line: a byte makes at most TabSize bytes of line and a line end at most an empty line, its slot charged
// twice while the slots grow.
bool BudgetReaches(std::int64_t bytes, const TParallelWrap& how) {
    const std::size_t limit = HeapLimit();
    if (limit == SIZE_MAX) return true;
    const std::size_t used = HeapUsed();
    const auto n = static_cast<std::size_t>(bytes);
    const std::size_t perByte = std::size_t{how.TabSize} + 1 + 2 * sizeof(void*);
    if (n > (SIZE_MAX >> 8) / perByte) return false;
    const std::size_t need = n * perByte + kBudgetMargin + kSafetyPoolSize + LoadReserve();
    return used <= limit && limit - used > need;
}

}  // namespace

void SetParallelWrapFrom(std::int64_t fileBytes) { gParallelFrom = fileBytes > 0 ? fileBytes : kParallelFrom; }

std::size_t WrapBlockBytesFor(std::int64_t fileBytes) {
    // Larger blocks mean fewer hand-overs between the threads, each of which may wait for a wake-up.
    constexpr std::int64_t kSmallest = std::int64_t{16} << 10, kLargest = std::int64_t{512} << 10;
    return static_cast<std::size_t>(std::clamp(fileBytes / 200, kSmallest, kLargest));
}

int WrapWorkersFor(std::int64_t fileBytes) {
    if (fileBytes < gParallelFrom) return 0;
    // Close to an address-space limit, what the threads and the blocks on their way take could be what one
    // core would need to finish: there the text is read on one core.
    if (AddressSpaceLeft() / 2 < static_cast<std::size_t>(fileBytes) + kAddressMargin) return 0;
    const int cores = UsableCores();
    // A core for each worker but one, which the reading and appending threads share: they mostly wait. On two
    // cores two workers, so that neither core idles while they wait.
    return cores < 2 ? 0 : std::clamp(cores - 1, 2, kMostWorkers);
}

// The pipeline and the lookout of one load, the lookout after the pipeline so that it stops first.
struct TCoreLoad::TState {
    TState(TChapterSource& source, const TParallelWrap& how) : Pipeline(source, how) {}
    TPipeline Pipeline;
    TUtf8Lookout Lookout;
    bool Looking = false;
};

TCoreLoad::TCoreLoad(TChapterSource& source, TLineStore& store, const TParallelWrap& how)
    : source_(source), store_(store), how_(how), limit_(store.Limit()) {}

TCoreLoad::~TCoreLoad() = default;

bool TCoreLoad::Start() {
    if (how_.Workers < 1 || how_.Width == 0 || store_.Count != 0) return false;
    try {
        state_ = std::make_unique<TState>(source_, how_);
        if (!state_->Pipeline.Start()) {
            state_.reset();
            return false;
        }
        state_->Looking = how_.Encoding == TEncoding::Auto && how_.Lookouts > 0 &&
                          state_->Lookout.Start(how_.AheadFile, how_.AheadBytes, how_.Lookouts);
    } catch (const std::exception&) {
        state_.reset();
        return false;
    }
    return true;
}

TParallelOutcome TCoreLoad::Step(std::size_t blocks, const TFunctionRef<bool()>* cancel) {
    if (!state_) return TParallelOutcome::OneCore;
    TParallelOutcome outcome = TParallelOutcome::OneCore;
    try {
        outcome = Append(blocks, cancel);
    } catch (const std::exception&) {
        outcome = TParallelOutcome::OneCore;
    }
    if (outcome == TParallelOutcome::More) return outcome;
    state_.reset();  // the threads stop, and what the blocks held goes back first
    if (outcome == TParallelOutcome::OneCore || outcome == TParallelOutcome::NotUtf8 ||
        outcome == TParallelOutcome::ForTerminal) {
        // So that one core has the room it would have had.
        GiveBackFreeMemory();
        if (how_.Starts) how_.Starts->Clear();
        // As found: no line, no charge, the capacity it had.
        store_.Reset();
        store_.FreeAll();
        if (store_.Limit() != limit_) store_.SetLimit(limit_);
        store_.Reset();
        unshown_ = kept_ = 0;
    }
    return outcome;
}

TParallelOutcome TCoreLoad::Append(std::size_t blocks, const TFunctionRef<bool()>* cancel) {
    TPipeline& pipeline = state_->Pipeline;
    for (std::size_t done = 0; blocks == 0 || done < blocks; ++done) {
        const std::size_t n = next_;
        TBlock& block = pipeline.Wrapped(n);
        if (block.ForTerminal) return TParallelOutcome::ForTerminal;
        // Auto gives up at the first byte that is not UTF-8 and reads again as code page 437: where one core
        // surely gets that far, so does this, however far ahead of the blocks it lies.
        if (block.NotUtf8 && !block.NoMemory && BudgetRoomFor(block.Lines)) return TParallelOutcome::NotUtf8;
        if (const std::int64_t within = state_->Looking ? state_->Lookout.NotUtf8Within() : -1;
            within >= 0 && BudgetReaches(within, how_))
            return TParallelOutcome::NotUtf8;
        if (block.NotUtf8 || block.NoMemory || block.Unsplit || !BudgetRoomFor(block.Lines) ||
            !block.Lines.AppendTo(store_))
            return TParallelOutcome::OneCore;
        if (how_.Starts)
            how_.Starts->AppendBlock(block.Lines.GoesOnBits(), static_cast<std::int32_t>(block.Lines.Lines()));
        shown_ += block.Unshown;
        kept_ += block.Kept;
        const bool last = block.Last;
        pipeline.Release(n);
        ++next_;
        if (last) {
            unshown_ = shown_;
            return TParallelOutcome::Read;
        }
        if (cancel && (*cancel)()) return TParallelOutcome::Cancelled;
    }
    return TParallelOutcome::More;
}

TParallelOutcome WrapOnCores(TChapterSource& source, TLineStore& store, const TParallelWrap& how,
                             const TFunctionRef<bool()>* cancel, std::int64_t& unshown) {
    TCoreLoad load(source, store, how);
    unshown = 0;
    if (!load.Start()) return TParallelOutcome::OneCore;
    const TParallelOutcome outcome = load.Step(0, cancel);
    unshown = load.Unshown();
    if (outcome == TParallelOutcome::Read && how.Kept) *how.Kept = load.Kept();
    return outcome;
}

}  // namespace lecterna
