#include "system/shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lecterna {
namespace {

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

// In the child, before exec: an ignored signal would stay ignored in the shell.
void ResetChildSignals() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGINT, &dfl, nullptr);
    ::sigaction(SIGQUIT, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

std::string UserShell() {
    const char* shell = std::getenv("SHELL");
    return shell && *shell ? shell : "/bin/sh";
}

int RunShell() {
    const std::string shell = UserShell();
    char* const argv[] = {const_cast<char*>(shell.c_str()), nullptr};
    TKeyboardSignalsIgnored quiet;
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ResetChildSignals();
        ::execvp(argv[0], argv);  // a bare name in $SHELL is looked up on PATH
        ::_exit(127);
    }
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
