#include "book/text_feed.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>

namespace lecterna {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
std::size_t gBlockBytes = kBlockBytes;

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

void TTextFeed::Run() {
    std::size_t used = blockBytes_;  // of the last block: full, so the first read takes a new one
    char* block = nullptr;
    for (;;) {
        pollfd wait[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(wait, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return End(TState::Failed, errno);
        }
        if (wait[1].revents) return End(TState::Stopped, 0);
        if (used == blockBytes_) {
            std::unique_ptr<char[]> fresh(new (std::nothrow) char[blockBytes_]);
            if (!fresh) return End(TState::Failed, ENOMEM);
            block = fresh.get();
            try {
                std::lock_guard<std::mutex> hold(mutex_);
                blocks_.push_back(std::move(fresh));
            } catch (const std::exception&) {
                return End(TState::Failed, ENOMEM);
            }
            used = 0;
        }
        const ssize_t n = read(fd_, block + used, blockBytes_ - used);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return End(TState::Failed, errno);
        }
        if (n == 0) return End(TState::Ended, 0);
        used += static_cast<std::size_t>(n);
        size_.fetch_add(n, std::memory_order_release);
        if (arrived_) arrived_();
    }
}

}  // namespace lecterna
