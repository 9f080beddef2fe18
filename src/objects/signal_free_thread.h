#pragma once
// Helper threads (the screen's flusher, the print file's writer, the loader's reader and workers) take
// none of the program's signals: a signal goes to the main thread, whose handlers restore the terminal
// and stop, suspend or resize the program. A thread inherits the mask of the thread that starts it, so
// every signal is blocked while it starts and unblocked again after.
#include <signal.h>

#include <thread>
#include <utility>

namespace lecterna {

// Every signal blocked in the calling thread while it lives.
class TAllSignalsBlocked {
public:
    TAllSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~TAllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    TAllSignalsBlocked(const TAllSignalsBlocked&) = delete;
    TAllSignalsBlocked& operator=(const TAllSignalsBlocked&) = delete;

private:
    sigset_t before_{};
};

// A thread running f with every signal blocked. Throws as std::thread does.
template <class F>
std::thread StartSignalFreeThread(F&& f) {
    TAllSignalsBlocked blocked;
    return std::thread(std::forward<F>(f));
}

}  // namespace lecterna
