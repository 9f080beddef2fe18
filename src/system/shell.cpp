#include "system/shell.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "system/process.h"

namespace lecterna {

std::string UserShell() {
    const char* shell = std::getenv("SHELL");
    return shell && *shell ? shell : "/bin/sh";
}

int RunShell() { return RunAttached(UserShell()); }

bool CanStopAsJob() {
    struct sigaction now {};
    if (sigaction(SIGTSTP, nullptr, &now) != 0) return false;
    if (now.sa_handler == SIG_IGN && !(now.sa_flags & SA_SIGINFO)) return false;
    // The system does not stop a group with no parent in another group of the session (nobody could
    // continue it), and a parent in the program's own group is no shell that runs it as a job.
    const pid_t parent = getppid();
    const pid_t parentGroup = getpgid(parent);
    return parent > 1 && parentGroup >= 0 && parentGroup != getpgrp() && getsid(parent) == getsid(0);
}

void StopAsJob() { raise(SIGTSTP); }

}  // namespace lecterna
