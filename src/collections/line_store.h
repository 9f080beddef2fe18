#pragma once
// TLineStore: the paged collection a chapter keeps its lines in. Lines appended through LineRoom and
// AppendLine are written once, in place, into packed text: each a PString (length byte, bytes) right after
// the one before, with no rounding and no per-string header, in chunks mapped from the system that cost
// only the pages the text fills. Each is charged to the heap budget as NewStr would charge it (length + 1
// bytes) and inserted as Insert would insert it (growing by Delta), in that order, so the budget and the
// out-of-memory outcomes are those of NewStr and Insert line by line.
//
// Everything else of the paged collection works as before: items inserted otherwise are PStrings of NewStr
// and are disposed of with DisposeStr; packed lines are given back with the store's text.
//
// While Packed() is true the slots are deferred (charged, never written): the lines are found through an
// index of one entry per group of 64 lines, which holds where the group's text starts, which of its lines
// are empty and where the text of every sixteenth line starts, so a line is at most 15 length bytes from a
// known place. A group whose text goes on in a fresh chunk records where. Any change that leaves packed mode
// first fills the real slots from the index.
//
// The runs: while Packed() is true, Runs() lists the contiguous byte ranges the lines are stored in, in line
// order. In run r the non-empty lines FirstLine .. EndLine - 1 lie back to back from Begin to End, each as
// its length byte followed by its bytes; empty lines (nullptr items) take no bytes. Scans over the whole
// text (the search) read the runs and map a position back to its line with LineOf.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "collections/paged_collection.h"
#include "objects/pstring.h"

namespace lecterna {

// The most bytes one stored line takes: its length byte and up to 255 bytes of text.
inline constexpr std::size_t kLineRoom = kMaxStringLength + 1;
// What a non-empty line of length bytes takes in the packed text and is charged, as NewStr would charge it:
// its length byte and its bytes.
constexpr std::size_t LineBytes(std::size_t length) { return length + 1; }
// The same for a line stored at line (its length byte).
inline std::size_t StoredBytes(const char* line) { return LineBytes(static_cast<unsigned char>(*line)); }

class TLineStore : public TPagedCollection {
public:
    struct TRun {
        const char* Begin;
        const char* End;
        std::int32_t FirstLine;
        std::int32_t EndLine;
    };

    // As TPagedCollection::Init.
    static std::unique_ptr<TLineStore> Init(std::int32_t aLimit, std::uint16_t aDelta,
                                            std::int16_t* failStatus = nullptr);
    // The same with small blocks, for tests.
    static std::unique_ptr<TLineStore> InitWithBlockSlots(std::int32_t aLimit, std::uint16_t aDelta,
                                                          std::int32_t blockSlots, std::int16_t* failStatus = nullptr);
    ~TLineStore() override;

    // Room for the next line's bytes (up to kMaxStringLength of them) at the end of the packed text;
    // nullptr when the system refuses memory. The same address until a line is appended.
    char* LineRoom();
    // Appends the line of length bytes (at most kMaxStringLength) just written at LineRoom(), or an empty
    // line for 0. False, with nothing kept and nothing charged, when the budget refuses its bytes or the
    // collection cannot grow (Status then tells which, as after Insert).
    bool AppendLine(std::size_t length);
    // Lines packed elsewhere, in the layout of the store's text: Texts hold the non-empty lines in order, each
    // a length byte and its bytes, no line crossing from one text into the next; bit i of Empty says that
    // line i is empty (it takes no bytes). Bytes is what they are charged (length + 1 for each non-empty
    // line), Longest the longest length. Places, when given, holds Lines + 1 offsets: where each line's length
    // byte is counted over the texts one after another (for an empty line, where the next one's would be),
    // and at the end the bytes of all; with them whole groups of lines are indexed at once.
    struct TPackedBlock {
        std::span<const std::string_view> Texts;
        const std::uint64_t* Empty = nullptr;
        const std::uint32_t* Places = nullptr;
        std::int32_t Lines = 0;
        std::size_t Bytes = 0;
        std::size_t Longest = 0;
    };
    // Appends a block's lines as LineRoom and AppendLine would one by one (the same text layout, index, capacity
    // and charges once every line is in), growing and charging once for the whole block. Only while Packed().
    // It is meant for a budget known to have room: false when any part is refused (memory, the budget, a
    // collection that cannot grow by Delta to hold them) and then nothing of the block is kept or charged,
    // unless the system refused a chunk of text midway: then the lines before it stay.
    bool AppendBlock(const TPackedBlock& block);

    // True when every item is a line of AppendLine, in the order appended: nothing was inserted, put,
    // deleted or packed otherwise since the store was last emptied by FreeAll. Only then do the runs cover
    // every line.
    bool Packed() const { return packed_; }
    // The length of the longest line held since the store was last emptied (lines deleted since still
    // count), for a viewer's sideways scrolling.
    std::size_t Longest() const { return longest_; }
    // The runs of packed text, in line order (see the header comment). Valid until the next change.
    std::span<const TRun> Runs() const { return runs_; }
    // Puts the items of lines first .. first + count - 1 (nullptr for an empty one) into lines, in order, walking
    // each length byte once: a reader that goes through the text in order, from any thread while nothing
    // changes the store. The range must lie within Low .. Low + Count - 1.
    void ReadLines(std::int32_t first, std::int32_t count, const char** lines) const;
    // The line of run `run` whose length byte or text holds p, or -1 when p lies in none of its lines. A scan
    // going forward tells from, a line whose length byte is at or before p: the answer near it comes sooner.
    std::int32_t LineOf(std::size_t run, const char* p, std::int32_t from = -1) const;

    bool DeleteAll() override;
    bool FreeAll() override;
    std::int32_t IndexOf(void* item) override;
    // Keeps its place while packed, so reading the lines in order walks each length byte once; scans from
    // several threads read with UncheckedAt instead.
    void* At(std::int32_t index) override;
    void FreeItem(void* item) override;  // packed lines give back their charge; others DisposeStr
    bool Pack() override;
    bool AtDelete(std::int32_t index) override;
    bool AtInsert(std::int32_t index, void* item) override;
    bool AtPut(std::int32_t index, void* item) override;

protected:
    TLineStore(std::uint16_t aDelta, std::int32_t blockSlots);
    void* DeferredItem(std::int32_t offset) const override;
    void FillDeferred() override;

private:
    struct TChunk {
        char* Base;
        std::size_t Size;
    };
    static constexpr std::int32_t kGroupShift = 6;
    static constexpr std::int32_t kGroupLines = 1 << kGroupShift;
    // Lines 64 g .. 64 g + 63. Start is where line 64 g's text is or would be; Quarter[q] is the offset from
    // Start of line 16 (q + 1)'s. Split says the text goes on in another chunk (see TSplit): then Quarter
    // is not used.
    struct TGroup {
        const char* Start;
        std::uint64_t Empty;  // bit k: line 64 g + k is empty
        std::uint16_t Quarter[3];
        std::uint16_t Split;
    };
    // From the Rank-th non-empty line of Group on, the text goes on at At.
    struct TSplit {
        std::int32_t Group;
        std::int32_t Rank;
        const char* At;
    };
    bool NewChunk();
    // Whether bytes placed at `at` leave a line's room after them in the chunk: a line is begun in a new chunk
    // when less than that is left, and text copied ahead must not take the room a line would begin in.
    bool LeavesLineRoom(const char* at, std::size_t bytes) const {
        return static_cast<std::size_t>(chunkEnd_ - at) >= bytes + kLineRoom;
    }
    // A line's room at cursor_, closing the run and beginning a chunk when less than that is left.
    bool RoomForLine();
    // The line about to become offset Count takes bytes of text at cursor_ (0: an empty line, which takes
    // none), indexed while the slots are deferred. The caller adds its charge to charged_.
    void TakeLine(std::size_t bytes, bool indexed);
    // Lines whose bytes of text lie at cursor_ are taken: the cursor moves past them.
    void TakeText(std::size_t bytes, std::int32_t lines) {
        cursor_ += bytes;
        Count += lines;
    }
    bool InText(const void* item) const;
    void Measure(const void* item);
    void ReleaseText();
    bool Unpack();
    // Room in the index for groups entries in all.
    bool GrowIndex(std::size_t groups);
    // Indexes the line about to become offset Count, with bytes of text at cursor_ (0: an empty line).
    void IndexLine(std::size_t bytes);
    // The last run ends at cursor_ and Count.
    void CloseRun();
    void StartGroup();
    void Split();
    const char* SplitLine(std::int32_t offset) const;
    // Calls visit(offset, item) for each line of group g in order, until it returns true.
    template <class Visit>
    void VisitGroup(std::int32_t g, Visit visit) const;
    std::int32_t PackedLineOf(std::size_t run, const char* p, std::int32_t from) const;

    std::size_t longest_ = 0;
    std::vector<TGroup> groups_;
    std::vector<TSplit> splits_;
    bool newChunk_ = false;  // a chunk was begun since the current group's text was last placed
    std::uint32_t groupBytes_ = 0;  // text bytes of the current group so far
    std::int32_t atOffset_ = -1;  // the last non-empty line At found while packed, and where
    const char* atLine_ = nullptr;

    std::vector<TRun> runs_;
    std::vector<TChunk> chunks_;
    char* cursor_ = nullptr;  // where the next line's length byte goes
    char* chunkEnd_ = nullptr;
    std::size_t charged_ = 0;  // budget bytes of the packed lines still held
    void** span_ = nullptr;  // free slots for the next lines, valid while Count == spanCount_
    std::int32_t room_ = 0;
    std::int32_t spanCount_ = -1;
    bool packed_ = true;
    mutable std::size_t lastChunk_ = 0;  // where InText found the last item
};
using PLineStore = TLineStore*;

}  // namespace lecterna
