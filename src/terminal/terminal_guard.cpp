#include "terminal/terminal_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace lecterna {
namespace {

// Every signal whose default action ends the process, and the stop signal sent by kill -TSTP (ISIG is off
// in raw mode, so Ctrl+Z never sends it).
constexpr int kEnding[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                           SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
                           SIGSTKFLT,
#endif
#ifdef SIGPWR
                           SIGPWR,
#endif
                           SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};

// Written before the handlers are installed and only read by them.
int gFd = -1;
termios gSaved;
termios gProgram;  // the program's own modes, put back after a stop
volatile sig_atomic_t gHaveProgram = 0;
char gReset[256];
volatile sig_atomic_t gResetLength = 0;
char gTakeBack[256];
volatile sig_atomic_t gTakeBackLength = 0;
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gStopping = 0;
bool gArmed = false;
bool gAtExitSet = false;
struct sigaction gOld[NSIG];
bool gGuarded[NSIG];
struct sigaction gOldWinch;
struct sigaction gOldTstp;
struct sigaction gOldCont;
sigset_t gMaskBefore;
bool gHeld = false;
std::atomic<bool> gResized{false};
std::atomic<bool> gContinued{false};
std::atomic<bool> gOtherWriting{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::int64_t MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Lets output of another thread that is under way finish, for at most 100 ms (a terminal that reads
// nothing must not hold up the way out).
void AwaitOtherThreadOutput() {
    if (!gOtherWriting.load()) return;
    std::int64_t until = MonotonicMs() + 100;
    while (gOtherWriting.load() && MonotonicMs() < until) {
        timespec pause{0, 200000};
        nanosleep(&pause, nullptr);
    }
}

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
    if (sig > 0 && sig < NSIG && gGuarded[sig]) sigaction(sig, &gOld[sig], nullptr);
    // Delivered again once this handler returns, now to the old disposition.
    raise(sig);
    errno = savedErrno;
}

// The terminal in the program's modes again, with the bytes that bring its screen back.
void TakeTerminalBack() {
    if (gHaveProgram) tcsetattr(gFd, TCSANOW, &gProgram);
    WriteAll(gTakeBack, gTakeBackLength);
    gActive = 1;
    gContinued.store(true);
}

// Gives the terminal back, stops as the default action would, and takes it again on SIGCONT.
void OnStop(int) {
    int savedErrno = errno;
    bool mine = gActive != 0;
    if (mine) {
        gStopping = 1;
        RestoreTerminalNow();
    }
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction self;
    sigaction(SIGTSTP, &dfl, &self);
    sigset_t tstp, before;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &before);  // stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &self, nullptr);
    if (mine) {
        TakeTerminalBack();
        gStopping = 0;
    }
    errno = savedErrno;
}

// After a SIGSTOP nobody gave the terminal back, but the shell may have set its own modes meanwhile.
void OnContinue(int) {
    int savedErrno = errno;
    if (gActive && !gStopping) TakeTerminalBack();
    errno = savedErrno;
}

void OnResize(int) { gResized.store(true); }

void RestoreAtExit() { RestoreTerminalNow(); }

}  // namespace

bool ArmTerminalGuard(int fd) {
    if (gArmed || tcgetattr(fd, &gSaved) != 0) return false;
    gFd = fd;
    gResetLength = 0;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnEndingSignal;
    std::memset(gGuarded, 0, sizeof gGuarded);
    // One call a signal, which gives the old disposition too; an ignored one is put back at once. A
    // signal meanwhile finds the guard not yet active and goes on to its old disposition.
    for (int sig : kEnding) {
        gGuarded[sig] = true;
        sigaction(sig, &action, &gOld[sig]);
        if (gOld[sig].sa_handler == SIG_IGN && !(gOld[sig].sa_flags & SA_SIGINFO)) {
            sigaction(sig, &gOld[sig], nullptr);
            gGuarded[sig] = false;
        }
    }
    action.sa_handler = OnStop;
    sigaction(SIGTSTP, nullptr, &gOldTstp);
    if (gOldTstp.sa_handler != SIG_IGN || (gOldTstp.sa_flags & SA_SIGINFO)) sigaction(SIGTSTP, &action, nullptr);
    action.sa_handler = OnContinue;
    sigaction(SIGCONT, &action, &gOldCont);
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &gOldWinch);
    gResized.store(false);
    gContinued.store(false);
    gHaveProgram = 0;
    gTakeBackLength = 0;
    if (!gAtExitSet) gAtExitSet = std::atexit(RestoreAtExit) == 0;
    gArmed = true;
    gActive = 1;
    return true;
}

void SetTerminalResetBytes(std::string_view bytes) {
    std::size_t n = bytes.size() < sizeof gReset ? bytes.size() : sizeof gReset - 1;
    gResetLength = 0;  // a signal meanwhile writes nothing half-made
    std::memcpy(gReset, bytes.data(), n);
    gResetLength = static_cast<sig_atomic_t>(n);
}

void SetTerminalTakeBackBytes(std::string_view bytes) {
    std::size_t n = bytes.size() < sizeof gTakeBack ? bytes.size() : sizeof gTakeBack - 1;
    gTakeBackLength = 0;
    std::memcpy(gTakeBack, bytes.data(), n);
    gTakeBackLength = static_cast<sig_atomic_t>(n);
}

void SaveProgramModes() {
    gHaveProgram = 0;
    if (gFd >= 0 && tcgetattr(gFd, &gProgram) == 0) gHaveProgram = 1;
}

void SetTerminalGuardActive(bool active) { gActive = active ? 1 : 0; }

void RestoreTerminalNow() {
    if (!gActive || gFd < 0) return;
    gActive = 0;
    std::atomic_thread_fence(std::memory_order_seq_cst);  // seen by BeginOtherThreadOutput from here on
    AwaitOtherThreadOutput();
    WriteAll(gReset, gResetLength);
    tcsetattr(gFd, TCSANOW, &gSaved);
}

bool BeginOtherThreadOutput() {
    gOtherWriting.store(true);
    if (gActive) return true;
    gOtherWriting.store(false);
    return false;
}

void EndOtherThreadOutput() { gOtherWriting.store(false); }

void DisarmTerminalGuard() {
    if (!gArmed) return;
    ReleaseResizeSignal();
    for (int sig : kEnding) {
        struct sigaction now;
        sigaction(sig, nullptr, &now);
        if (gGuarded[sig] && now.sa_handler == OnEndingSignal) sigaction(sig, &gOld[sig], nullptr);
        gGuarded[sig] = false;
    }
    struct sigaction now;
    sigaction(SIGTSTP, nullptr, &now);
    if (now.sa_handler == OnStop) sigaction(SIGTSTP, &gOldTstp, nullptr);
    sigaction(SIGCONT, &gOldCont, nullptr);
    sigaction(SIGWINCH, &gOldWinch, nullptr);
    gActive = 0;
    gArmed = false;
}

bool TakeResizeSignal() { return gResized.exchange(false); }

bool TakeContinueSignal() { return gContinued.exchange(false); }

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

namespace {
// A pipe another thread writes a byte to when the waiting loop has something new to show.
int gWake[2] = {-1, -1};
std::once_flag gWakeMade;
void MakeWake() {
    if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
}
}  // namespace

void WakeInputWait() {
    std::call_once(gWakeMade, MakeWake);
    if (gWake[1] < 0) return;
    const char byte = 0;
    while (write(gWake[1], &byte, 1) < 0 && errno == EINTR) {
    }
}

bool TakeWake() {
    std::call_once(gWakeMade, MakeWake);
    if (gWake[0] < 0) return false;
    char bytes[64];
    bool woken = false;
    while (read(gWake[0], bytes, sizeof bytes) > 0) woken = true;
    return woken;
}

int WaitForInput(int fd, int timeoutMs, bool& hungUp) {
    std::call_once(gWakeMade, MakeWake);
    pollfd pfds[2] = {{fd, POLLIN, 0}, {gWake[0], POLLIN, 0}};
    pollfd& pfd = pfds[0];
    timespec ts{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    sigset_t during;
    if (gHeld) {
        during = gMaskBefore;
        sigdelset(&during, SIGWINCH);
    } else {
        sigprocmask(SIG_SETMASK, nullptr, &during);
    }
    int r = ppoll(pfds, gWake[0] >= 0 ? 2 : 1, timeoutMs < 0 ? nullptr : &ts, &during);
    hungUp = r > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(pfd.revents & POLLIN);
    // Woken with no input: as a time out, the wake taken by the caller.
    if (r > 0 && pfd.revents == 0) return 0;
    return r;
}

}  // namespace lecterna
