#pragma once
// Streams: TStream is the byte-stream interface with a sticky Status; TBufStream reads and writes a file
// through a buffer of a size the caller chooses (32,768 bytes for chapter files). Once Status is not stOk,
// reads yield zero bytes and writes are dropped until Reset.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lecterna {

// Status codes.
inline constexpr int stOk = 0;
inline constexpr int stError = -1;  // access error
inline constexpr int stInitError = -2;  // cannot open
inline constexpr int stReadError = -3;  // read beyond the end or a failed read
inline constexpr int stWriteError = -4;

// Open modes.
inline constexpr std::uint16_t stCreate = 0x3C00;  // create or truncate, read and write
inline constexpr std::uint16_t stOpenRead = 0x3D00;  // an existing file, read only
inline constexpr std::uint16_t stOpenWrite = 0x3D01;  // an existing file, write only
inline constexpr std::uint16_t stOpen = 0x3D02;  // an existing file, read and write

class TStream {
public:
    virtual ~TStream() = default;

    int Status = stOk;
    int ErrorInfo = 0;  // errno of the failure, where there is one

    virtual void Error(int code, int info);
    void Reset() { Status = stOk, ErrorInfo = 0; }

    // Reads exactly count bytes; fewer available sets stReadError and zero-fills the rest.
    virtual void Read(void* buf, std::size_t count) = 0;
    virtual void Write(const void* buf, std::size_t count) = 0;
    virtual std::int64_t GetPos() = 0;
    virtual std::int64_t GetSize() = 0;
    virtual void Seek(std::int64_t pos) = 0;
    virtual void Flush() {}

    // A string as a length byte and its bytes (cut to 255). ReadStr gives "" on error.
    std::string ReadStr();
    void WriteStr(std::string_view s);
};
using PStream = TStream*;

class TBufStream : public TStream {
public:
    // Opens fileName in mode with a buffer of bufSize bytes. Failure leaves Status = stInitError with the
    // errno in ErrorInfo. Opening never blocks: a FIFO without a writer opens for reading at once (and reads
    // as empty), one without a reader refuses to open for writing (ENXIO). Pipes and FIFOs are read and
    // written in order; Seek has no meaning there.
    TBufStream(const std::string& fileName, std::uint16_t mode, std::size_t bufSize);
    ~TBufStream() override;  // flushes and closes
    TBufStream(const TBufStream&) = delete;
    TBufStream& operator=(const TBufStream&) = delete;

    void Read(void* buf, std::size_t count) override;
    void Write(const void* buf, std::size_t count) override;
    std::int64_t GetPos() override;
    std::int64_t GetSize() override;
    void Seek(std::int64_t pos) override;
    void Flush() override;

    // Bulk reading for parsers: the unread bytes now in the buffer, refilled from the file when empty.
    // Empty at the end of the file or after an error (a failed read sets stReadError). Consume(n) marks
    // n of them (at most their count) as read.
    std::string_view Peek();
    void Consume(std::size_t n);
    // Up to count bytes into buf: those in the buffer first, else straight from the file, which saves a copy
    // when count is large. The number read; 0 at the end of the file or after an error.
    std::size_t ReadSome(void* buf, std::size_t count);

    // Whether the open file is a regular file (false when it did not open).
    bool IsRegular() const { return regular_; }
    int Handle() const { return fd_; }

private:
    bool FlushWrite();
    // Reads at filePos_ (in order for a pipe) into buf; the bytes read, 0 at the end or after an error.
    std::size_t ReadFile(void* buf, std::size_t count);
    int fd_ = -1;
    bool regular_ = false;
    bool seekable_ = true;  // false for a pipe or FIFO
    char* buffer_ = nullptr;
    std::size_t bufSize_ = 0;
    std::size_t bufPos_ = 0;  // next byte to read, or bytes written so far
    std::size_t bufEnd_ = 0;  // bytes valid for reading
    bool writing_ = false;  // the buffer holds unwritten bytes
    std::int64_t filePos_ = 0;  // file offset of buffer_[0]
};

}  // namespace lecterna
