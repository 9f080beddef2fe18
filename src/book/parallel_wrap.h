#pragma once
// Reading a long chapter on several cores. The text is cut into blocks right after line ends (a LF, or a CR
// that no LF follows), where the wrapper and the decoder start afresh with nothing carried over. Workers
// decode and wrap the blocks into packed lines of their own; the blocks join the store in order, each line
// through LineRoom and AppendLine as reading on one core appends it. So the lines, the charges to the heap
// budget and their order are those of reading on one core.
//
// It only ever finishes a load that reading on one core would finish the same way. Whenever that is not
// certain (the budget is too close to its limit for the next block, the system refused memory, no thread
// could be started), it puts the store back as it found it (empty, its capacity and the budget as they were)
// and says so: the caller then reads the file on one core. When Auto meets text that is not UTF-8 it puts
// the store back alike and says that instead: the caller reads the text again as code page 437, on cores.
#include <cstdint>
#include <memory>

#include "book/chapter_source.h"
#include "book/line_starts.h"
#include "book/text_decoder.h"
#include "collections/line_store.h"
#include "objects/function_ref.h"

namespace lecterna {

enum class TParallelOutcome {
    Read,  // every byte the source gave is in the store
    Cancelled,  // cancel said yes: the lines of the blocks before it stay
    OneCore,  // nothing kept: read the file on one core
    NotUtf8,  // nothing kept: Auto met text that is not UTF-8, so it is code page 437 text
    More,  // TCoreLoad::Step only: the blocks asked for are in the store, and more follow
    ForTerminal,  // PlainOnly met an ESC or a BS: nothing kept, read it as text for a terminal
};

struct TParallelWrap {
    std::uint8_t Width = 60;  // 1 to 255
    std::uint8_t TabSize = 1;
    TEncoding Encoding = TEncoding::Auto;
    int Workers = 2;  // threads that wrap, besides one that reads and the caller's, which appends
    std::size_t BlockBytes = std::size_t{128} << 10;  // bytes of text a block holds before it is cut
    TLineStarts* Starts = nullptr;  // when given, told which lines begin a line of the text
    // Under Auto, for a plain file: the file open once more and its size, which Lookouts threads check for
    // a byte that is not UTF-8 well ahead of the blocks (utf8_lookout.h), so that a text with one late in
    // it is given up early. Heeded only where the budget surely lets one core read up to that byte.
    int AheadFile = -1;
    std::int64_t AheadBytes = 0;
    int Lookouts = 0;
    std::int64_t* Kept = nullptr;  // when given, receives the bytes kept as characters (Read only)
    bool PlainOnly = false;  // a text that holds an ESC or a BS is not read here (ForTerminal)
};

// A load on cores that the caller drives a few blocks at a time, so that what is read so far can be shown
// while the rest is read: between steps the threads read and wrap ahead as far as their ring of blocks
// lets them. The store is touched only inside Step, on the caller's thread. source, store and how (with
// what it points to) must outlive the load.
class TCoreLoad {
public:
    TCoreLoad(TChapterSource& source, TLineStore& store, const TParallelWrap& how);
    ~TCoreLoad();  // stops the threads; the lines appended so far stay
    TCoreLoad(const TCoreLoad&) = delete;
    TCoreLoad& operator=(const TCoreLoad&) = delete;

    // Starts the threads: false, with nothing changed, when they cannot be had or store is not empty.
    bool Start();
    // Appends the next blocks (0: all that are left) to store. More while some are left; otherwise the
    // load is over, with the outcomes of WrapOnCores (OneCore and NotUtf8 put the store back as it was).
    TParallelOutcome Step(std::size_t blocks, const TFunctionRef<bool()>* cancel = nullptr);
    // Once Step gave Read: the characters that became "?", and the bytes kept as characters.
    std::int64_t Unshown() const { return unshown_; }
    std::int64_t Kept() const { return kept_; }

private:
    struct TState;
    TParallelOutcome Append(std::size_t blocks, const TFunctionRef<bool()>* cancel);

    TChapterSource& source_;
    TLineStore& store_;
    const TParallelWrap how_;
    std::int32_t limit_;
    std::unique_ptr<TState> state_;
    std::size_t next_ = 0;
    std::int64_t shown_ = 0;
    std::int64_t unshown_ = 0;
    std::int64_t kept_ = 0;
};

// Reads source to its end into store, which must be empty. unshown receives the characters that became "?"
// (Read only). cancel, when given, is asked after every block.
TParallelOutcome WrapOnCores(TChapterSource& source, TLineStore& store, const TParallelWrap& how,
                             const TFunctionRef<bool()>* cancel, std::int64_t& unshown);

// The workers WrapOnCores would use for a chapter file of fileBytes on this machine: 0 when a file of that
// size is read faster on one core.
int WrapWorkersFor(std::int64_t fileBytes);
// The block size for a chapter file of fileBytes: smaller for shorter files, so that the blocks on their way
// (the text and its lines, a few for each worker) stay a few hundredths of the text.
std::size_t WrapBlockBytesFor(std::int64_t fileBytes);

// Test hook: chapter files of fileBytes or more are read on several cores (0: the usual size again).
void SetParallelWrapFrom(std::int64_t fileBytes);

}  // namespace lecterna
