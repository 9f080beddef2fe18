#include "print/file_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "objects/format.h"
#include "objects/signal_free_thread.h"
#include "print/print_cancel.h"
#include "system/files.h"

namespace lecterna {
namespace {

// Blocks SIGPIPE while it lives, and swallows one raised meanwhile, so that a write to a pipe without a
// reader fails with EPIPE instead of ending the program.
class TPipeSignalGuard {
public:
    TPipeSignalGuard() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &saved_);
        wasBlocked_ = sigismember(&saved_, SIGPIPE) == 1;
    }
    ~TPipeSignalGuard() {
        if (!wasBlocked_) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            timespec zero{};
            while (sigtimedwait(&pipe, nullptr, &zero) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    TPipeSignalGuard(const TPipeSignalGuard&) = delete;
    TPipeSignalGuard& operator=(const TPipeSignalGuard&) = delete;

private:
    sigset_t saved_{};
    bool wasBlocked_ = false;
};

}  // namespace

TFilePrintStream::TOpened TFilePrintStream::Open(const std::string& path, int openFlags) {
    TOpened opened;
    do {
        opened.Fd = ::open(path.c_str(), openFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (opened.Fd < 0 && errno == EINTR);
    if (opened.Fd < 0) {
        opened.Error = errno;
        return opened;
    }
    struct stat st {};
    opened.Regular = ::fstat(opened.Fd, &st) == 0 && S_ISREG(st.st_mode);
    return opened;
}

TFilePrintStream::TFilePrintStream(const std::string& path, int openFlags, int stallMs)
    : TFilePrintStream(Open(path, openFlags), stallMs) {}

// A printer port or a pipe gets its bytes in short blocks, soon; a regular file in long ones.
TFilePrintStream::TFilePrintStream(TOpened opened, int stallMs)
    : TPrintStream(TMode::Buffered, opened.Regular ? kFileBlock : kPrintBlock),
      fd_(opened.Fd),
      stallMs_(stallMs),
      regular_(opened.Regular) {
    if (fd_ < 0) Error(stInitError, opened.Error);
    if (regular_) AlternateBlocks();
}

TFilePrintStream::~TFilePrintStream() {
    StopWriter();
    if (fd_ >= 0) ::close(fd_);
}

int TFilePrintStream::Put(const char* bytes, std::size_t count) {
    if (!regular_) return WriteAll(bytes, count);
    // A regular file never stalls, so its blocks are written on a thread of its own while the next fills.
    if (int err = WaitWritten()) return err;
    if (!writer_.joinable()) {
        try {
            writer_ = StartSignalFreeThread([this] { WriteBlocks(); });
        } catch (...) {
            regular_ = false;
            return WriteAll(bytes, count);
        }
    }
    std::lock_guard lock(mutex_);
    pending_ = bytes;
    pendingCount_ = count;
    busy_ = true;
    changed_.notify_all();
    return 0;
}

int TFilePrintStream::Send() { return WaitWritten(); }

int TFilePrintStream::WaitWritten() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    int err = result_;
    result_ = 0;
    return err;
}

void TFilePrintStream::WriteBlocks() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stop_; });
        if (!busy_) return;
        const char* bytes = pending_;
        const std::size_t count = pendingCount_;
        lock.unlock();
        int err = WriteAll(bytes, count, false);  // the cancel check belongs to the job's thread
        lock.lock();
        result_ = err;
        busy_ = false;
        changed_.notify_all();
    }
}

int TFilePrintStream::StopWriter() {
    if (!writer_.joinable()) return 0;
    int err = WaitWritten();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    writer_.join();
    return err;
}

int TFilePrintStream::WriteAll(const char* bytes, std::size_t count, bool mayCancel) {
    TPipeSignalGuard guard;
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (mayCancel && PrintCancelAsked()) return ECANCELED;
            if (!WaitWritable(mayCancel)) return mayCancel && PrintCancelAsked() ? ECANCELED : ETIMEDOUT;
        } else {
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}

bool TFilePrintStream::WaitWritable(bool mayCancel) {
    // In slices, so that the user can abandon a job stuck on a stalled destination.
    for (int left = stallMs_;;) {
        pollfd p{fd_, POLLOUT, 0};
        int slice = left < 100 ? left : 100;
        int r = ::poll(&p, 1, slice);
        if (r < 0 && errno == EINTR) continue;
        // An error or hang-up is left to the next write, which reports it.
        if (r != 0) return r > 0;
        left -= slice;
        if (left <= 0 || (mayCancel && PrintCancelAsked())) return false;
    }
}

int TFilePrintStream::Release() {
    const int err = StopWriter();
    if (fd_ < 0) return err;
    int r = ::close(fd_);
    fd_ = -1;
    if (err) return err;
    return r == 0 || errno == EINTR ? 0 : errno;
}

TFilePrintDevice::TFilePrintDevice(const std::string& path, bool append, int stallMs)
    : TPrintDevice(
          std::make_unique<TFilePrintStream>(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), stallMs)),
      path_(path) {}

std::string TFilePrintDevice::FailureMessage() const {
    std::string reason = PrintFailureReason(ErrorInfo());
    std::string message = TPrintDevice::FailureMessage();
    if (!reason.empty()) message += "\r\n" + path_ + ": " + reason + ".";
    return message;
}

std::string PrintFailureReason(int error) {
    switch (error) {
        case 0: return {};
        case ETIMEDOUT: return "it stopped taking bytes";
        case ENXIO: return "no program is reading it";
        case EPIPE: return "the program reading it went away";
        default: return SystemErrorText(error);
    }
}

TPortPrintDevice::TPortPrintDevice(std::string name, const std::string& devicePath, int stallMs)
    // Never O_CREAT: a missing port device must not turn into a plain file.
    : TPrintDevice(std::make_unique<TFilePrintStream>(devicePath, O_WRONLY, stallMs)), name_(std::move(name)) {}

std::string TPortPrintDevice::FailureMessage() const { return FormatStr("Printer not ready (%s).", {name_}); }

TPlainLines TFilePrintDevice::PlainLines() { return StreamLines(); }

TPlainLines TPortPrintDevice::PlainLines() { return StreamLines(); }

}  // namespace lecterna
