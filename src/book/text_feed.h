#pragma once
// TTextFeed: a text that arrives while it is shown, read from a pipe (standard input, a FIFO) on a thread of
// its own. The bytes are kept as they came, in blocks that never move, so the chapter that shows them can
// wrap the new ones as they come and wrap all of them again at another width. The reading thread only reads
// and keeps; everything else (wrapping, charging the heap budget, the screen) is the caller's, on its thread.
//
// Compressed data (gzip, xz, bzip2, zstd, told by the first bytes) is kept unpacked: the text it holds.
//
// Arrived, when given, is called on the reading thread after each read that brought bytes and once when
// reading ends: it must only wake the caller's loop (it may not touch the text or the screen).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lecterna {

enum class TCompression;

class TTextFeed {
public:
    enum class TState { Reading, Ended, Stopped, Failed };

    // Starts reading fd, which the feed then owns and closes. Empty (fd closed) when the thread or its
    // memory cannot be had.
    static std::shared_ptr<TTextFeed> Start(int fd, std::function<void()> arrived = {});
    // Stops the reading thread and waits for it.
    ~TTextFeed();
    TTextFeed(const TTextFeed&) = delete;
    TTextFeed& operator=(const TTextFeed&) = delete;

    // The bytes that have come so far.
    std::int64_t Size() const { return size_.load(std::memory_order_acquire); }
    // The bytes from offset from on that lie in one block: empty when from is at Size or past it. Valid as
    // long as the feed lives.
    std::string_view Piece(std::int64_t from) const;
    // Reading, or how it ended: at the end of the input, stopped by Stop, or a read error (errno in Error).
    TState State() const { return state_.load(std::memory_order_acquire); }
    bool Reading() const { return State() == TState::Reading; }
    int Error() const { return error_; }
    // Once ended: why compressed data gave less than its whole text ("the compressed data is cut short"), as a
    // chapter file's message says it; empty otherwise.
    std::string Reason() const { return Reading() ? std::string() : reason_; }
    // Asks the reading thread to stop; the bytes that came stay. It has stopped once State is not Reading.
    void Stop();

    // Test hook: blocks of this many bytes (0: the usual size).
    static void SetBlockBytes(std::size_t bytes);

private:
    TTextFeed(int fd, std::function<void()> arrived);
    void Run();
    // Run, once the first bytes (start) showed the input to be compressed data of kind.
    void RunUnpacked(TCompression kind, std::string start);
    // A new block at the end of blocks_; nullptr when memory is refused.
    char* NewBlock();
    void End(TState state, int error);

    int fd_;
    int wake_[2] = {-1, -1};  // written to by Stop, so a read waiting on a quiet pipe ends
    std::function<void()> arrived_;
    std::size_t blockBytes_;
    mutable std::mutex mutex_;  // guards blocks_ (the vector; the bytes below Size are only read)
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::atomic<std::int64_t> size_{0};
    std::atomic<TState> state_{TState::Reading};
    int error_ = 0;
    std::string reason_;
    std::thread thread_;
};
using PTextFeed = TTextFeed*;

}  // namespace lecterna
