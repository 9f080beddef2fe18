#include "book/utf8_lookout.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "book/text_decoder.h"
#include "objects/signal_free_thread.h"
#include "system/files.h"

namespace lecterna {
namespace {

constexpr std::size_t kReadBytes = std::size_t{256} << 10;
constexpr std::size_t kWindow = 4096;  // looked through for the ASCII byte a stripe begins after

// The offset right after the first ASCII byte at or after from, or -1 when the window holds none.
std::int64_t AfterAscii(int fd, std::int64_t from) {
    char window[kWindow];
    const std::int64_t n = ReadFileAt(fd, from, window, sizeof window);
    for (std::int64_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(window[i]) < 0x80) return from + i + 1;
    return -1;
}

}  // namespace

TUtf8Lookout::~TUtf8Lookout() {
    halt_.store(true, std::memory_order_relaxed);
    threads_.JoinAll();
}

// Measured on 2 and 8 cores: the check takes little from the wrapping, whose appending thread sets the pace.
int TUtf8Lookout::ThreadsFor(int cores) { return std::clamp(cores / 2, 1, 4); }

bool TUtf8Lookout::Start(int fd, std::int64_t bytes, int threads) {
    if (fd < 0 || bytes <= 0 || threads < 1) return false;
    char start[3] = {};
    const std::int64_t got = ReadFileAt(fd, 0, start, sizeof start);
    if (got < 0 || std::string_view(start, static_cast<std::size_t>(got)).starts_with(kByteOrderMark)) return false;
    fd_ = fd;
    std::vector<std::int64_t> cuts{0};
    for (int i = 1; i < threads; ++i)
        if (const std::int64_t cut = AfterAscii(fd, bytes / threads * i); cut > cuts.back() && cut < bytes)
            cuts.push_back(cut);
    cuts.push_back(-1);  // the last stripe reads to the end of the file, whatever its size now
    left_.store(static_cast<int>(cuts.size() - 1), std::memory_order_release);
    const TAllSignalsBlocked blocked;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const std::int64_t from = cuts[i], to = cuts[i + 1];
        bool started = false;
        try {
            started = threads_.Start([this, from, to] { Check(from, to, to < 0); });
        } catch (const std::exception&) {
        }
        if (!started) {
            // A stripe left unread leaves the answer open: stop the rest, the blocks find the byte anyway.
            halt_.store(true, std::memory_order_relaxed);
            left_.fetch_sub(static_cast<int>(cuts.size() - 1 - i), std::memory_order_acq_rel);
            return i > 0;
        }
    }
    return true;
}

void TUtf8Lookout::Found(std::int64_t within) {
    std::int64_t seen = within_.load(std::memory_order_relaxed);
    while ((seen < 0 || within < seen) && !within_.compare_exchange_weak(seen, within, std::memory_order_acq_rel)) {
    }
    halt_.store(true, std::memory_order_relaxed);
}

void TUtf8Lookout::Check(std::int64_t from, std::int64_t to, bool last) {
    struct TLeave {
        std::atomic<int>& Left;
        ~TLeave() { Left.fetch_sub(1, std::memory_order_acq_rel); }
    } leave{left_};
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadBytes]);
    if (!buffer) return;
    TTextDecoder decoder(TEncoding::Auto, from == 0);
    decoder.CheckOnly();
    auto none = [](std::string_view) {};
    for (std::int64_t at = from; last || at < to;) {
        if (halt_.load(std::memory_order_relaxed)) return;
        const std::size_t want =
            last ? kReadBytes : static_cast<std::size_t>(std::min<std::int64_t>(kReadBytes, to - at));
        const std::int64_t n = ReadFileAt(fd_, at, buffer.get(), want);
        if (n < 0) return;  // no answer: the blocks read the file themselves
        at += n;
        bool ok = true;
        try {
            ok = decoder.Feed(std::string_view(buffer.get(), static_cast<std::size_t>(n)), none);
            if (ok && n == 0 && last) ok = decoder.Finish(none);
        } catch (const std::exception&) {
            return;
        }
        if (!ok) return Found(at);
        if (n == 0) return;
    }
}

}  // namespace lecterna
