#pragma once
// TUtf8Lookout: finds early whether a plain chapter file read as Auto holds a byte that is not UTF-8, so that
// a text with one late in it is read as code page 437 from the start instead of after most of it was wrapped
// as UTF-8. Threads of its own read the file at offsets, in stripes that begin right after an ASCII byte:
// valid UTF-8 never holds an ASCII byte inside a character, so each stripe is checked by a decoder of its
// own, and some stripe fails exactly when reading the whole text from its start would.
#include <atomic>
#include <cstdint>

#include "system/worker_threads.h"

namespace lecterna {

class TUtf8Lookout {
public:
    TUtf8Lookout() = default;
    ~TUtf8Lookout();  // stops the threads and waits for them
    TUtf8Lookout(const TUtf8Lookout&) = delete;
    TUtf8Lookout& operator=(const TUtf8Lookout&) = delete;

    // Starts threads (at least 1) reading the first bytes of fd, which the caller keeps open while the
    // lookout lives. False, with nothing started, when the text starts with a byte order mark (it is UTF-8
    // whatever follows) or no thread could be had.
    bool Start(int fd, std::int64_t bytes, int threads);
    // -1 until a byte that is not UTF-8 (or a sequence cut by the end) was found; then a bound on how far
    // into the text the first one lies.
    std::int64_t NotUtf8Within() const { return within_.load(std::memory_order_acquire); }
    // True once every stripe was read to its end or the answer is known.
    bool Done() const { return left_.load(std::memory_order_acquire) == 0; }

    // The threads worth starting beside the wrapping on a machine of cores.
    static int ThreadsFor(int cores);

private:
    void Check(std::int64_t from, std::int64_t to, bool last);
    void Found(std::int64_t within);

    int fd_ = -1;
    std::atomic<bool> halt_{false};
    std::atomic<std::int64_t> within_{-1};
    std::atomic<int> left_{0};
    TWorkerThreads threads_;
};

}  // namespace lecterna
