#include "print/print_stream.h"

#include <algorithm>
#include <cerrno>

namespace lecterna {

// SetMode finds no block yet, so its Drain returns before reaching Put, which is still pure
// virtual here.
TPrintStream::TPrintStream(TMode mode, std::size_t block) : mode_(TMode::Direct), blockSize_(block ? block : 1) {
    SetMode(mode);
}

// Sends nothing: the derived Put and Release are gone by now, so Close has to come earlier.
TPrintStream::~TPrintStream() = default;

void TPrintStream::SetMode(TMode mode) {
    Drain();
    mode_ = mode;
    if (mode != TMode::Buffered || closed_) {
        next_ = end_ = block_.get();
        return;
    }
    if (!block_) block_ = std::make_unique<char[]>(blockSize_);
    next_ = block_.get();
    end_ = next_ + blockSize_;
}

void TPrintStream::AlternateBlocks() {
    if (!spare_) spare_ = std::make_unique<char[]>(blockSize_);
}

void TPrintStream::Read(void* buf, std::size_t count) {
    if (count) std::memset(buf, 0, count);
    Error(stReadError, EBADF);
}

bool TPrintStream::Drain() {
    if (!block_ || next_ == block_.get()) return true;
    const std::size_t count = static_cast<std::size_t>(next_ - block_.get());
    // Reset before Put, so a block that fails is dropped and not sent again.
    next_ = block_.get();
    if (Status != stOk) return false;
    const int err = Put(block_.get(), count);
    if (spare_ && mode_ == TMode::Buffered && !closed_) {
        // The kind may still be reading the block it was given: go on in the other one.
        block_.swap(spare_);
        next_ = block_.get();
        end_ = next_ + blockSize_;
    }
    if (err) {
        Error(stWriteError, err);
        return false;
    }
    return true;
}

void TPrintStream::WriteSlow(const char* bytes, std::size_t count) {
    if (closed_ || Status != stOk || count == 0) return;
    switch (mode_) {
        case TMode::Discard: break;
        case TMode::Direct:
            if (int err = Put(bytes, count)) {
                Error(stWriteError, err);
                return;
            }
            break;
        case TMode::Buffered:
            // Fill the block, send it whole, go on: a write that straddles its end is split.
            for (std::size_t left = count; left > 0;) {
                // With a 65536-byte block holding 65000, a write of 1000 copies 536, drains, then
                // copies 464.
                if (next_ == end_ && !Drain()) return;
                const std::size_t part = std::min(left, static_cast<std::size_t>(end_ - next_));
                std::memcpy(next_, bytes, part);
                next_ += part;
                bytes += part;
                left -= part;
            }
            break;
    }
    written_ += static_cast<std::int64_t>(count);
}

char* TPrintStream::ReserveSlow(std::size_t count) {
    if (mode_ != TMode::Buffered || closed_ || Status != stOk || count > blockSize_) return nullptr;
    return Drain() ? next_ : nullptr;
}

void TPrintStream::WriteHeld(const char* bytes, std::size_t count) {
    // A short piece costs less copied than handed on by itself.
    if (mode_ != TMode::Buffered || count < kPrintBlock) return Write(bytes, count);
    if (closed_ || Status != stOk || !Drain()) return;
    if (int err = Put(bytes, count)) {
        Error(stWriteError, err);
        return;
    }
    written_ += static_cast<std::int64_t>(count);
}

void TPrintStream::Seek(std::int64_t) { Error(stError, ESPIPE); }

void TPrintStream::Flush() {
    if (closed_ || Status != stOk) return;
    if (!Drain()) return;
    if (int err = Send()) Error(stWriteError, err);
}

void TPrintStream::Close() {
    if (closed_) return;
    Flush();
    closed_ = true;
    next_ = end_ = block_.get();  // nothing more is buffered
    // Runs even after a failed Flush, so the destination is still released; its error counts only
    // when none came first.
    int err = Release();
    if (err && Status == stOk) Error(stWriteError, err);
}

}  // namespace lecterna
