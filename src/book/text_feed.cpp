#include "book/text_feed.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

#include "book/chapter_source.h"

namespace lecterna {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
std::size_t gBlockBytes = kBlockBytes;

// The pipe after its first bytes, as the unpacking reads it: those bytes, then what comes, until the input
// ends or the feed is stopped.
class TPipeSource final : public TChapterSource {
public:
    TPipeSource(std::string start, int fd, int wake) : start_(std::move(start)), fd_(fd), wake_(wake) {}
    std::string_view Next() override {
        if (!start_.empty()) {
            given_ = std::move(start_);
            start_.clear();
            return given_;
        }
        while (!Stopped && Error == 0) {
            pollfd wait[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
            if (poll(wait, 2, -1) < 0) {
                if (errno != EINTR) Error = errno;
                continue;
            }
            if (wait[1].revents) {
                Stopped = true;
                break;
            }
            const ssize_t n = read(fd_, buffer_, sizeof buffer_);
            if (n > 0) return {buffer_, static_cast<std::size_t>(n)};
            if (n == 0) break;
            if (errno != EINTR && errno != EAGAIN) Error = errno;
        }
        return {};
    }
    bool Complete() const override { return !Stopped && Error == 0; }
    bool Stopped = false;
    int Error = 0;

private:
    std::string start_, given_;
    int fd_, wake_;
    char buffer_[65536];
};

}  // namespace

void TTextFeed::SetBlockBytes(std::size_t bytes) { gBlockBytes = bytes > 0 ? bytes : kBlockBytes; }

TTextFeed::TTextFeed(int fd, std::function<void()> arrived)
    : fd_(fd), arrived_(std::move(arrived)), blockBytes_(gBlockBytes) {}

std::shared_ptr<TTextFeed> TTextFeed::Start(int fd, std::function<void()> arrived) {
    std::shared_ptr<TTextFeed> feed;
    try {
        feed.reset(new TTextFeed(fd, std::move(arrived)));
    } catch (const std::exception&) {
        close(fd);
        return {};
    }
    if (pipe2(feed->wake_, O_CLOEXEC | O_NONBLOCK) != 0) return {};
    try {
        feed->thread_ = std::thread([f = feed.get()] { f->Run(); });
    } catch (const std::exception&) {
        return {};
    }
    return feed;
}

TTextFeed::~TTextFeed() {
    Stop();
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    for (int fd : wake_)
        if (fd >= 0) close(fd);
}

void TTextFeed::Stop() {
    if (wake_[1] < 0) return;
    const char byte = 0;
    while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
    }
}

std::string_view TTextFeed::Piece(std::int64_t from) const {
    const std::int64_t size = Size();
    if (from < 0 || from >= size) return {};
    const auto block = static_cast<std::size_t>(from / static_cast<std::int64_t>(blockBytes_));
    const auto offset = static_cast<std::size_t>(from % static_cast<std::int64_t>(blockBytes_));
    const char* base = nullptr;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        base = blocks_[block].get();
    }
    const std::int64_t blockEnd = static_cast<std::int64_t>((block + 1) * blockBytes_);
    const std::int64_t end = size < blockEnd ? size : blockEnd;
    return {base + offset, static_cast<std::size_t>(end - from)};
}

void TTextFeed::End(TState state, int error) {
    error_ = error;
    state_.store(state, std::memory_order_release);
    if (arrived_) arrived_();
}

char* TTextFeed::NewBlock() {
    std::unique_ptr<char[]> fresh(new (std::nothrow) char[blockBytes_]);
    if (!fresh) return nullptr;
    char* block = fresh.get();
    try {
        std::lock_guard<std::mutex> hold(mutex_);
        blocks_.push_back(std::move(fresh));
    } catch (const std::exception&) {
        return nullptr;
    }
    return block;
}

void TTextFeed::Run() {
    std::size_t used = blockBytes_;  // of the last block: full, so the first read takes a new one
    char* block = nullptr;
    bool told = false;  // the first bytes have shown whether the input is compressed data
    for (;;) {
        pollfd wait[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(wait, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return End(TState::Failed, errno);
        }
        if (wait[1].revents) return End(TState::Stopped, 0);
        if (used == blockBytes_) {
            if (!(block = NewBlock())) return End(TState::Failed, ENOMEM);
            used = 0;
        }
        const ssize_t n = read(fd_, block + used, blockBytes_ - used);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return End(TState::Failed, errno);
        }
        if (n == 0) {
            if (!told) size_.store(static_cast<std::int64_t>(used), std::memory_order_release);
            return End(TState::Ended, 0);
        }
        used += static_cast<std::size_t>(n);
        if (!told) {
            // Held back while they may still begin compressed data, whose text is kept instead.
            const std::string_view start(block, used);
            if (MayBeginCompressed(start) && used < blockBytes_) continue;
            told = true;
            if (const TCompression kind = CompressionOf(start); kind != TCompression::None)
                return RunUnpacked(kind, std::string(start));
            size_.store(static_cast<std::int64_t>(used), std::memory_order_release);
        } else {
            size_.fetch_add(n, std::memory_order_release);
        }
        if (arrived_) arrived_();
    }
}

void TTextFeed::RunUnpacked(TCompression kind, std::string start) {
    auto* pipe = new (std::nothrow) TPipeSource(std::move(start), fd_, wake_[0]);
    std::unique_ptr<TChapterSource> source =
        pipe ? TChapterSource::Unpack(std::unique_ptr<TChapterSource>(pipe), kind) : nullptr;
    if (!source) return End(TState::Failed, ENOMEM);
    char* block = blocks_.front().get();  // the first block, still empty
    std::size_t used = 0;
    for (std::string_view text = source->Next(); !text.empty(); text = source->Next()) {
        while (!text.empty()) {
            if (used == blockBytes_) {
                if (!(block = NewBlock())) return End(TState::Failed, ENOMEM);
                used = 0;
            }
            const std::size_t n = std::min(text.size(), blockBytes_ - used);
            std::memcpy(block + used, text.data(), n);
            used += n;
            text.remove_prefix(n);
            size_.fetch_add(static_cast<std::int64_t>(n), std::memory_order_release);
        }
        if (arrived_) arrived_();
    }
    if (pipe->Stopped) return End(TState::Stopped, 0);
    if (pipe->Error != 0) return End(TState::Failed, pipe->Error);
    reason_ = source->Reason();
    End(TState::Ended, 0);
}

}  // namespace lecterna
