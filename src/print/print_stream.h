#pragma once
// TPrintStream: the write-only byte sink behind a print device. Raw writes pass through as they are; a text
// line written with WriteStr goes out as its characters alone, since a printer takes plain bytes and no
// length byte. The first failed write sets Status (stWriteError, errno in ErrorInfo); from then on every
// write is dropped, so one failure is reported once and nothing is sent after a gap.
//
// A kind chooses how writes reach its Put. Direct: each write is one Put, so a failure falls on the write
// that caused it. Buffered: writes gather in a block the stream owns and reach Put a block at a time, so a
// short write costs a copy, not a call; Flush and Close send the rest. Discard: nothing reaches Put, and
// layout may skip producing the bytes at all, so GetPos does not count them all.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "objects/stream.h"

namespace lecterna {

// The block a buffered print stream sends at a time.
inline constexpr std::size_t kPrintBlock = 64 * 1024;

class TPrintStream : public TStream {
public:
    enum class TMode { Direct, Buffered, Discard };

    ~TPrintStream() override;

    // Reading is refused: stReadError, the buffer zero-filled.
    void Read(void* buf, std::size_t count) override;
    void Write(const void* buf, std::size_t count) final {
        if (count != 0 && count <= Room()) {
            std::memcpy(next_, buf, count);
            next_ += count;
            written_ += static_cast<std::int64_t>(count);
            return;
        }
        WriteSlow(static_cast<const char*>(buf), count);
    }
    // The count of bytes accepted so far.
    std::int64_t GetPos() override { return written_; }
    std::int64_t GetSize() override { return written_; }
    // A print stream cannot seek: stError.
    void Seek(std::int64_t pos) override;
    // Sends what is buffered; a failure sets Status.
    void Flush() override;
    // Flushes and releases the destination (a failed close counts as a failed write). Later writes are
    // dropped. Safe to call twice.
    void Close();

    // A text line: its characters only (cut to 255), no length byte. Hides the length-counted form on
    // purpose; jobs reach the stream through TPrintDevice::GetStream, which returns this type.
    void WriteStr(std::string_view s) { Write(s.data(), s.size() > 255 ? 255 : s.size()); }
    // Writes count bytes that the caller keeps as they are until the next WriteHeld, Flush or Close returns:
    // a buffered kind hands them on without copying them into its block.
    void WriteHeld(const char* bytes, std::size_t count);

    TMode Mode() const { return mode_; }
    // Where the next count bytes may be put straight into the block, then handed back with Commit; nullptr
    // when they must go through Write (not buffered, failed, closed, or more than a block).
    char* Reserve(std::size_t count) { return count <= Room() ? next_ : ReserveSlow(count); }
    // Takes the bytes put from Reserve's pointer up to end.
    void Commit(char* end) {
        written_ += end - next_;
        next_ = end;
    }

protected:
    explicit TPrintStream(TMode mode = TMode::Direct, std::size_t block = kPrintBlock);

    // Takes count bytes; returns 0 on success or an errno value.
    virtual int Put(const char* bytes, std::size_t count) = 0;
    // Sends what the kind itself buffers; 0 or an errno value.
    virtual int Send() { return 0; }
    // Releases the destination after the last Send; 0 or an errno value.
    virtual int Release() { return 0; }

    // Changes the mode; what the block holds goes to Put first.
    void SetMode(TMode mode);
    // For a buffered kind whose Put may go on reading the block it was given until its next Put, Send or
    // Release returns: writes then fill a second block meanwhile.
    void AlternateBlocks();

private:
    std::size_t Room() const { return Status == stOk ? static_cast<std::size_t>(end_ - next_) : 0; }
    void WriteSlow(const char* bytes, std::size_t count);
    char* ReserveSlow(std::size_t count);
    // Hands the block's bytes to Put; false (and Status set) when that failed.
    bool Drain();

    TMode mode_;
    std::size_t blockSize_;
    std::unique_ptr<char[]> block_;
    std::unique_ptr<char[]> spare_;  // the other block, with AlternateBlocks
    char* next_ = nullptr;  // next free byte of the block; equal to end_ while writes may not be buffered
    char* end_ = nullptr;
    std::int64_t written_ = 0;
    bool closed_ = false;
};
using PPrintStream = TPrintStream*;

// Takes every byte and keeps none: for laying out only to count or map pages.
class TNullPrintStream : public TPrintStream {
public:
    TNullPrintStream() : TPrintStream(TMode::Discard) {}

protected:
    int Put(const char*, std::size_t) override { return 0; }
};

}  // namespace lecterna
