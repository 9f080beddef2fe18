#include "print/print_stream.h"

#include <cerrno>
#include <cstring>

namespace lecterna {

void TPrintStream::Read(void* buf, std::size_t count) {
    if (count) std::memset(buf, 0, count);
    Error(stReadError, EBADF);
}

void TPrintStream::Write(const void* buf, std::size_t count) {
    if (closed_ || Status != stOk || count == 0) return;
    if (int err = Put(static_cast<const char*>(buf), count)) {
        Error(stWriteError, err);
        return;
    }
    written_ += static_cast<std::int64_t>(count);
}

void TPrintStream::Seek(std::int64_t) { Error(stError, ESPIPE); }

void TPrintStream::Flush() {
    if (closed_ || Status != stOk) return;
    if (int err = Send()) Error(stWriteError, err);
}

void TPrintStream::Close() {
    if (closed_) return;
    Flush();
    closed_ = true;
    int err = Release();
    if (err && Status == stOk) Error(stWriteError, err);
}

void TPrintStream::WriteStr(std::string_view s) {
    if (s.size() > 255) s = s.substr(0, 255);
    Write(s.data(), s.size());
}

}  // namespace lecterna
