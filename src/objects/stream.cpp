/*
 * Reads and writes a file through one buffer, which at a given time serves either reading or
 * writing. filePos_ is the file offset of the buffer's first byte and bufPos_ the place within it,
 * so their sum is the logical position. Reads draw on Peek and Consume, while writes gather in the
 * buffer until FlushWrite empties it. Going from writing to reading or seeking flushes first, and
 * a failure is kept in Status, which the public calls check before they touch the file.
 */
#include "objects/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace lecterna {

void TStream::Error(int code, int info) {
    Status = code;
    ErrorInfo = info;
}

std::string TStream::ReadStr() {
    unsigned char len = 0;
    Read(&len, 1);
    if (Status != stOk) return {};
    std::string s(len, '\0');
    if (len) Read(s.data(), len);
    // A string cut short by the end of the file is dropped whole, not returned with zero bytes at
    // its end.
    if (Status != stOk) return {};
    return s;
}

void TStream::WriteStr(std::string_view s) {
    if (s.size() > 255) s = s.substr(0, 255);
    unsigned char len = static_cast<unsigned char>(s.size());
    Write(&len, 1);
    Write(s.data(), s.size());
}

TBufStream::TBufStream(const std::string& fileName, std::uint16_t mode, std::size_t bufSize) {
    // Non-blocking only for the open itself, so that a FIFO without a peer cannot hang the program.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
        case stCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        case stOpenRead: flags |= O_RDONLY; break;
        case stOpenWrite: flags |= O_WRONLY; break;
        case stOpen: flags |= O_RDWR; break;
        default: Error(stInitError, EINVAL); return;
    }
    // With no room at all in the buffer, Write would loop without end, so the buffer has at least
    // one byte.
    if (bufSize == 0) bufSize = 1;
    buffer_ = new (std::nothrow) char[bufSize];
    if (!buffer_) {
        Error(stInitError, ENOMEM);
        return;
    }
    bufSize_ = bufSize;
    do {
        fd_ = ::open(fileName.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        Error(stInitError, errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0) regular_ = S_ISREG(st.st_mode);
    // Pipes and FIFOs have no positions: they are read and written in order.
    seekable_ = ::lseek(fd_, 0, SEEK_CUR) >= 0 || errno != ESPIPE;
    // The flag served the open alone; reads and writes from here on wait for their data.
    int fl = ::fcntl(fd_, F_GETFL);
    if (fl >= 0) ::fcntl(fd_, F_SETFL, fl & ~O_NONBLOCK);
}

TBufStream::~TBufStream() {
    if (fd_ >= 0) {
        FlushWrite();
        ::close(fd_);
    }
    delete[] buffer_;
}

bool TBufStream::FlushWrite() {
    if (!writing_) return true;
    // Cleared before writing, so that after a failure the buffered bytes are dropped and the
    // destructor does not try them again.
    writing_ = false;
    std::size_t done = 0;
    while (done < bufPos_) {
        // A short write goes on from done: after 100 of 300 bytes, the next call writes 200 at
        // filePos_ + 100. A pipe takes no offset and simply continues.
        ssize_t n = seekable_
                        ? ::pwrite(fd_, buffer_ + done, bufPos_ - done, filePos_ + static_cast<std::int64_t>(done))
                        : ::write(fd_, buffer_ + done, bufPos_ - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 would repeat for ever, so it ends the loop and is reported as a full disk.
        if (n <= 0) {
            Error(stWriteError, n < 0 ? errno : ENOSPC);
            bufPos_ = 0;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    filePos_ += static_cast<std::int64_t>(bufPos_);
    bufPos_ = bufEnd_ = 0;
    return true;
}

std::string_view TBufStream::Peek() {
    if (Status != stOk || fd_ < 0) return {};
    if (writing_ && !FlushWrite()) return {};
    if (bufPos_ < bufEnd_) return {buffer_ + bufPos_, bufEnd_ - bufPos_};
    // The buffer is used up: filePos_ must step past it before the refill, which reads at that
    // offset. A buffer of 100 bytes at 4096 is followed by one at 4196.
    filePos_ += static_cast<std::int64_t>(bufEnd_);
    bufPos_ = bufEnd_ = 0;
    bufEnd_ = ReadFile(buffer_, bufSize_);
    return {buffer_, bufEnd_};
}

std::size_t TBufStream::ReadFile(void* buf, std::size_t count) {
    ssize_t n;
    do {
        n = seekable_ ? ::pread(fd_, buf, count, filePos_) : ::read(fd_, buf, count);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return static_cast<std::size_t>(n);
    Error(stReadError, errno);
    return 0;
}

void TBufStream::Consume(std::size_t n) {
    std::size_t avail = bufEnd_ - bufPos_;
    bufPos_ += n < avail ? n : avail;
}

std::size_t TBufStream::ReadSome(void* buf, std::size_t count) {
    if (count == 0 || Status != stOk || fd_ < 0) return 0;
    if (writing_ && !FlushWrite()) return 0;
    // Nothing is buffered and the request would fill the whole buffer, so the bytes go straight to
    // buf. filePos_ steps over the spent buffer before the read and over the new bytes after it,
    // which leaves the position right for the next Peek.
    if (bufPos_ == bufEnd_ && count >= bufSize_) {
        filePos_ += static_cast<std::int64_t>(bufEnd_);
        bufPos_ = bufEnd_ = 0;
        const std::size_t n = ReadFile(buf, count);
        filePos_ += static_cast<std::int64_t>(n);
        return n;
    }
    std::string_view avail = Peek();
    const std::size_t n = avail.size() < count ? avail.size() : count;
    if (n > 0) std::memcpy(buf, avail.data(), n);
    Consume(n);
    return n;
}

void TBufStream::Read(void* buf, std::size_t count) {
    auto* out = static_cast<char*>(buf);
    while (count > 0) {
        std::string_view avail = Peek();
        if (avail.empty()) {
            // An empty Peek with Status still stOk means the end of the file, hence no errno. A
            // failed read has already set its own error, which stays.
            if (Status == stOk) Error(stReadError, 0);
            std::memset(out, 0, count);
            return;
        }
        std::size_t n = avail.size() < count ? avail.size() : count;
        std::memcpy(out, avail.data(), n);
        Consume(n);
        out += n;
        count -= n;
    }
}

void TBufStream::Write(const void* buf, std::size_t count) {
    if (Status != stOk || fd_ < 0) return;
    // Bytes read ahead but not consumed are discarded. With 100 bytes buffered from offset 0 and
    // 10 of them consumed, the write starts at offset 10.
    if (!writing_) {
        // Switch from reading: the write starts at the logical position.
        filePos_ += static_cast<std::int64_t>(bufPos_);
        bufPos_ = bufEnd_ = 0;
        writing_ = true;
    }
    const auto* in = static_cast<const char*>(buf);
    while (count > 0) {
        std::size_t room = bufSize_ - bufPos_;
        std::size_t n = room < count ? room : count;
        std::memcpy(buffer_ + bufPos_, in, n);
        bufPos_ += n;
        in += n;
        count -= n;
        if (bufPos_ == bufSize_ && !FlushWrite()) return;
        // FlushWrite has cleared writing_, so it is set again while bytes remain. With a 4-byte
        // buffer, writing 10 bytes flushes twice and leaves 2 waiting.
        if (count > 0) writing_ = true;
    }
}

std::int64_t TBufStream::GetPos() {
    if (Status != stOk || fd_ < 0) return -1;
    return filePos_ + static_cast<std::int64_t>(bufPos_);
}

std::int64_t TBufStream::GetSize() {
    if (Status != stOk || fd_ < 0) return -1;
    // Buffered bytes must reach the file first, or the size would leave them out.
    if (writing_) FlushWrite();
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        Error(stError, errno);
        return -1;
    }
    return static_cast<std::int64_t>(st.st_size);
}

void TBufStream::Seek(std::int64_t pos) {
    if (Status != stOk || fd_ < 0) return;
    if (writing_ && !FlushWrite()) return;
    if (pos < 0) return Error(stError, EINVAL);
    // A target within the buffer, its end included, only moves bufPos_. With filePos_ 1000 and
    // bufEnd_ 200, positions 1000 to 1200 keep the buffer, and at 1200 the next Peek refills it.
    if (pos >= filePos_ && pos <= filePos_ + static_cast<std::int64_t>(bufEnd_)) {
        bufPos_ = static_cast<std::size_t>(pos - filePos_);
        return;
    }
    filePos_ = pos;
    bufPos_ = bufEnd_ = 0;
}

void TBufStream::Flush() {
    if (Status != stOk || fd_ < 0) return;
    if (!FlushWrite()) return;
    // EINVAL means that the file does not support syncing, which is not counted as a write error.
    if (regular_ && ::fsync(fd_) != 0 && errno != EINVAL) Error(stWriteError, errno);
}

}  // namespace lecterna
