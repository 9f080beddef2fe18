#include "system/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace lecterna {
namespace {

constexpr std::size_t kKeptOutput = 64 * 1024;

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::int64_t NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A descriptor that becomes readable when the child ends, or -1 where the kernel has none.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd < 0 ? -1 : static_cast<int>(fd);
#else
    (void)pid;
    return -1;
#endif
}

// What the child is given: its three standard streams (-1: the parent's own) and whether it leaves the
// terminal behind in a session of its own.
struct TChildPlan {
    int in = -1;
    int out = -1;
    int err = -1;
    bool ownSession = false;
    char* const* environment = nullptr;  // nullptr: the parent's
};

// The child's side: only async-signal-safe calls between fork and exec. A failure is told through report.
[[noreturn]] void StartChild(const char* program, char* const* argv, const TChildPlan& plan, int report) {
    // Lift the sources above 2 first: a caller started without standard streams may hold them there.
    const int wanted[3] = {plan.in, plan.out, plan.err};
    int source[3] = {-1, -1, -1};
    for (int target = 0; target < 3; ++target)
        if (wanted[target] >= 0) source[target] = ::fcntl(wanted[target], F_DUPFD_CLOEXEC, 3);
    for (int target = 0; target < 3; ++target) {
        if (wanted[target] < 0) continue;
        if (source[target] < 0 || ::dup2(source[target], target) < 0) {
            int why = errno;
            (void)!::write(report, &why, sizeof why);
            ::_exit(127);
        }
    }
#ifdef SYS_close_range
    ::syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
#endif
    // A session of its own: no controlling terminal, so nothing it does can read or draw on ours (a
    // password prompt fails instead of waiting on the keyboard).
    if (plan.ownSession) ::setsid();
    // Signals the parent ignores or catches would stay ignored in the child.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT}) ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (plan.environment)
        ::execve(program, argv, plan.environment);
    else
        ::execv(program, argv);
    int why = errno;
    (void)!::write(report, &why, sizeof why);
    ::_exit(127);
}

// argv for program: its file name, as a user would type it (so that its messages read "lp: ..."), then
// args. The strings are kept in words.
std::vector<char*> ArgvOf(const std::string& program, const std::vector<std::string>& args,
                          std::vector<std::string>& words) {
    words.assign(1, program.substr(program.rfind('/') + 1));
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

// The parent's environment with the entries of changes put over the ones of the same name, kept in words.
std::vector<char*> EnvironmentWith(const std::vector<std::string>& changes, std::vector<std::string>& words) {
    words.clear();
    auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        bool replaced = false;
        for (const std::string& change : changes) replaced = replaced || nameOf(change) == nameOf(entry);
        if (!replaced) words.emplace_back(entry);
    }
    words.insert(words.end(), changes.begin(), changes.end());
    std::vector<char*> env;
    for (auto& w : words) env.push_back(w.data());
    env.push_back(nullptr);
    return env;
}

// Forks and execs program. The pid of a started child, else -1 with startError set; forked tells a
// child that could not run the program (startError is then the exec's errno) from no child at all.
pid_t Spawn(const std::string& program, char* const* argv, const TChildPlan& plan, int& startError, bool& forked) {
    forked = false;
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) {
        startError = errno;
        return -1;
    }
    pid_t pid = ::fork();
    if (pid == 0) StartChild(program.c_str(), argv, plan, report[1]);
    if (pid < 0) startError = errno ? errno : EAGAIN;
    forked = pid > 0;
    ::close(report[1]);
    if (pid > 0) {
        int why = 0;
        ssize_t n;
        do {
            n = ::read(report[0], &why, sizeof why);
        } while (n < 0 && errno == EINTR);
        if (n == static_cast<ssize_t>(sizeof why)) {
            startError = why;
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            pid = -1;
        }
    }
    ::close(report[0]);
    return pid;
}

// Ignores the keyboard signals in this process for a scope, as a shell does for its foreground job.
class TKeyboardSignalsIgnored {
public:
    TKeyboardSignalsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &oldInt_);
        ::sigaction(SIGQUIT, &ignore, &oldQuit_);
    }
    ~TKeyboardSignalsIgnored() {
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGQUIT, &oldQuit_, nullptr);
    }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldQuit_ {};
};

// Reads what is there from fd into out (keeping at most kKeptOutput bytes); false at the end or an error.
bool Drain(int fd, std::string& out) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            std::size_t room = kKeptOutput - std::min(kKeptOutput, out.size());
            out.append(buf, std::min(room, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void RecordEnd(TProgramRun& run, int status) {
    if (WIFEXITED(status)) run.ExitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
}

// The process group of the program RunProgram waits for (its own session's), or 0: a signal that ends
// this program ends that group first, so a hang-up leaves no spooler or child of it running.
std::atomic<pid_t> gRunningGroup{0};
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
struct sigaction gBeforeEnding[std::size(kEndingSignals)];

void EndGroup(pid_t group) {
    ::kill(-group, SIGKILL);
    ::kill(group, SIGKILL);  // the leader, should its group be gone already
}

void OnEndingWhileRunning(int sig) {
    const int savedErrno = errno;
    if (pid_t group = gRunningGroup.exchange(0); group > 0) EndGroup(group);
    // Then as before: the handler that was there (the terminal's) or the default, delivered on return.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] == sig) ::sigaction(sig, &gBeforeEnding[i], nullptr);
    ::raise(sig);
    errno = savedErrno;
}

// While it lives, the ending signals end the running program's group before they end this program.
class TRunningGroup {
public:
    explicit TRunningGroup(pid_t group) {
        gRunningGroup.store(group);
        struct sigaction action {};
        action.sa_handler = OnEndingWhileRunning;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &gBeforeEnding[i]);
            // An ignored signal stays ignored: it ends nothing.
            if (gBeforeEnding[i].sa_handler != SIG_IGN || (gBeforeEnding[i].sa_flags & SA_SIGINFO))
                ::sigaction(kEndingSignals[i], &action, nullptr);
        }
    }
    ~TRunningGroup() {
        gRunningGroup.store(0);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            struct sigaction now {};
            ::sigaction(kEndingSignals[i], nullptr, &now);
            if (now.sa_handler == OnEndingWhileRunning) ::sigaction(kEndingSignals[i], &gBeforeEnding[i], nullptr);
        }
    }
    TRunningGroup(const TRunningGroup&) = delete;
    TRunningGroup& operator=(const TRunningGroup&) = delete;
};

// Collects the child's output until it has ended, or stops it when the time is up.
void Supervise(TProgramRun& run, pid_t pid, int out, int err, int timeoutMs, TCancelCheck cancel, void* cancelContext) {
    std::int64_t deadline = NowMs() + timeoutMs;
    int pidFd = OpenPidFd(pid);
    bool outOpen = out >= 0, errOpen = true, ended = false, known = false, stop = false;
    int status = 0;
    // Without a pid descriptor the end of both pipes stands for the end of the child.
    while (!ended && !stop && (outOpen || errOpen || pidFd >= 0)) {
        std::int64_t left = deadline - NowMs();
        if (left <= 0) {
            run.TimedOut = stop = true;
            break;
        }
        if (cancel && cancel(cancelContext)) {
            run.Cancelled = stop = true;
            break;
        }
        if (cancel) left = std::min<std::int64_t>(left, 100);
        pollfd fds[3] = {{outOpen ? out : -1, POLLIN, 0}, {errOpen ? err : -1, POLLIN, 0}, {pidFd, POLLIN, 0}};
        int r = ::poll(fds, 3, static_cast<int>(left));
        if (r < 0 && errno != EINTR) stop = true;
        if (r <= 0) continue;
        if (fds[0].revents) outOpen = Drain(out, run.Output);
        if (fds[1].revents) errOpen = Drain(err, run.Errors);
        if (fds[2].revents) {
            pid_t w = ::waitpid(pid, &status, WNOHANG);
            known = w == pid;
            ended = known || (w < 0 && errno == ECHILD);  // reaped elsewhere: its status is lost
        }
    }
    if (ended) {
        // A program that left a child holding its pipes is done all the same: take what is there.
        if (outOpen) Drain(out, run.Output);
        if (errOpen) Drain(err, run.Errors);
    } else {
        if (stop) EndGroup(pid);  // the program and every child it started
        pid_t w;
        while ((w = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        known = w == pid;
    }
    CloseFd(pidFd);
    if (known && !stop) RecordEnd(run, status);
    run.StatusLost = !known && !stop;
}

}  // namespace

std::string FindProgram(std::string_view name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string_view::npos) {
        std::string path(name);
        return IsExecutableFile(path) ? path : std::string();
    }
    const char* env = std::getenv("PATH");
    std::string_view dirs = env ? env : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t colon = dirs.find(':', start);
        if (colon == std::string_view::npos) colon = dirs.size();
        std::string_view dir = dirs.substr(start, colon - start);
        start = colon + 1;
        if (dir.empty() || dir.front() != '/') continue;
        std::string path = std::string(dir) + "/" + std::string(name);
        if (IsExecutableFile(path)) return path;
    }
    return {};
}

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, int inputFd, int timeoutMs,
                       TCancelCheck cancel, void* cancelContext) {
    return RunProgramTo(program, args, inputFd, -1, timeoutMs, cancel, cancelContext);
}

TProgramRun RunProgramTo(const std::string& program, const std::vector<std::string>& args, int inputFd, int outputFd,
                         int timeoutMs, TCancelCheck cancel, void* cancelContext) {
    return RunProgramTo(program, args, {}, inputFd, outputFd, timeoutMs, cancel, cancelContext);
}

TProgramRun RunProgramTo(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, int inputFd, int outputFd, int timeoutMs,
                         TCancelCheck cancel, void* cancelContext) {
    TProgramRun run;
    std::vector<std::string> words, envWords;
    std::vector<char*> argv = ArgvOf(program, args, words);
    std::vector<char*> envp;
    if (!environment.empty()) envp = EnvironmentWith(environment, envWords);
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    int in = inputFd >= 0 ? inputFd : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    bool ready = in >= 0 && (outputFd >= 0 || ::pipe2(out, O_CLOEXEC) == 0) && ::pipe2(err, O_CLOEXEC) == 0;
    pid_t pid = -1;
    // An ending signal that comes while the program starts waits until its group is known, so that it
    // still ends the group (the child clears the mask before it runs the program).
    sigset_t ending, before;
    ::sigemptyset(&ending);
    for (int sig : kEndingSignals) ::sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
    if (ready) {
        TChildPlan plan{in, outputFd >= 0 ? outputFd : out[1], err[1], true, envp.empty() ? nullptr : envp.data()};
        bool forked = false;
        pid = Spawn(program, argv.data(), plan, run.StartError, forked);
    } else {
        run.StartError = errno ? errno : EMFILE;
    }
    if (inputFd < 0 && in >= 0) ::close(in);
    CloseFd(out[1]);
    CloseFd(err[1]);
    if (pid > 0) {
        run.Started = true;
        if (out[0] >= 0) ::fcntl(out[0], F_SETFL, O_NONBLOCK);
        ::fcntl(err[0], F_SETFL, O_NONBLOCK);
        TRunningGroup group(pid);  // its own session, so its own process group
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        Supervise(run, pid, out[0], err[0], timeoutMs, cancel, cancelContext);
    } else {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    CloseFd(out[0]);
    CloseFd(err[0]);
    return run;
}

int RunAttached(const std::string& program, const std::vector<std::string>& args) {
    std::string path = FindProgram(program);
    if (path.empty()) return 127;
    std::vector<std::string> words;
    std::vector<char*> argv = ArgvOf(path, args, words);
    TKeyboardSignalsIgnored quiet;
    int startError = 0;
    bool forked = false;
    pid_t pid = Spawn(path, argv.data(), TChildPlan{}, startError, forked);
    if (pid < 0) return forked ? 127 : -1;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done < 0) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace lecterna
