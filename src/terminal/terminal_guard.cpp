#include "terminal/terminal_guard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lecterna {
namespace {

constexpr int kGuarded[] = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr int kGuardedCount = sizeof kGuarded / sizeof kGuarded[0];

// Written before the handlers are installed and only read by them.
int gFd = -1;
termios gSaved;
char gReset[256];
volatile sig_atomic_t gResetLength = 0;
volatile sig_atomic_t gActive = 0;
bool gArmed = false;
bool gAtExitSet = false;
struct sigaction gOld[kGuardedCount];
struct sigaction gOldWinch;
sigset_t gMaskBefore;
bool gHeld = false;
std::atomic<bool> gResized{false};

void WriteAll(const char* data, int length) {
    while (length > 0) {
        ssize_t n = write(gFd, data, static_cast<size_t>(length));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<int>(n);
    }
}

void OnEndingSignal(int sig) {
    int savedErrno = errno;
    RestoreTerminalNow();
    for (int i = 0; i < kGuardedCount; ++i) {
        if (kGuarded[i] == sig) sigaction(sig, &gOld[i], nullptr);
    }
    // Delivered again once this handler returns, now to the old disposition.
    raise(sig);
    errno = savedErrno;
}

void OnResize(int) { gResized.store(true); }

void RestoreAtExit() { RestoreTerminalNow(); }

}  // namespace

bool ArmTerminalGuard(int fd) {
    if (gArmed || tcgetattr(fd, &gSaved) != 0) return false;
    gFd = fd;
    gResetLength = 0;
    gActive = 1;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnEndingSignal;
    for (int i = 0; i < kGuardedCount; ++i) {
        sigaction(kGuarded[i], nullptr, &gOld[i]);
        if (gOld[i].sa_handler == SIG_IGN && !(gOld[i].sa_flags & SA_SIGINFO)) continue;
        sigaction(kGuarded[i], &action, nullptr);
    }
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &gOldWinch);
    gResized.store(false);
    if (!gAtExitSet) gAtExitSet = std::atexit(RestoreAtExit) == 0;
    gArmed = true;
    return true;
}

void SetTerminalResetBytes(std::string_view bytes) {
    std::size_t n = bytes.size() < sizeof gReset ? bytes.size() : sizeof gReset - 1;
    gResetLength = 0;  // a signal meanwhile writes nothing half-made
    std::memcpy(gReset, bytes.data(), n);
    gResetLength = static_cast<sig_atomic_t>(n);
}

void SetTerminalGuardActive(bool active) { gActive = active ? 1 : 0; }

void RestoreTerminalNow() {
    if (!gActive || gFd < 0) return;
    gActive = 0;
    WriteAll(gReset, gResetLength);
    tcsetattr(gFd, TCSANOW, &gSaved);
}

void DisarmTerminalGuard() {
    if (!gArmed) return;
    ReleaseResizeSignal();
    for (int i = 0; i < kGuardedCount; ++i) {
        struct sigaction now;
        sigaction(kGuarded[i], nullptr, &now);
        if (now.sa_handler == OnEndingSignal) sigaction(kGuarded[i], &gOld[i], nullptr);
    }
    sigaction(SIGWINCH, &gOldWinch, nullptr);
    gActive = 0;
    gArmed = false;
}

bool TakeResizeSignal() { return gResized.exchange(false); }

void PostResizeSignal() { gResized.store(true); }

void HoldResizeSignal() {
    if (gHeld) return;
    sigset_t winch;
    sigemptyset(&winch);
    sigaddset(&winch, SIGWINCH);
    sigprocmask(SIG_BLOCK, &winch, &gMaskBefore);
    gHeld = true;
}

void ReleaseResizeSignal() {
    if (!gHeld) return;
    sigprocmask(SIG_SETMASK, &gMaskBefore, nullptr);
    gHeld = false;
}

int WaitForInput(int fd, int timeoutMs, bool& hungUp) {
    pollfd pfd{fd, POLLIN, 0};
    timespec ts{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    sigset_t during;
    if (gHeld) {
        during = gMaskBefore;
        sigdelset(&during, SIGWINCH);
    } else {
        sigprocmask(SIG_SETMASK, nullptr, &during);
    }
    int r = ppoll(&pfd, 1, timeoutMs < 0 ? nullptr : &ts, &during);
    hungUp = r > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(pfd.revents & POLLIN);
    return r;
}

}  // namespace lecterna
