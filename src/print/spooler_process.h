#pragma once
// Running the print spooler's command: a program started directly with fork and exec (never through a
// shell, so no argument is ever parsed again), its standard input read from a file descriptor, its
// standard output and error collected, and its end waited for within a time limit. Nothing here touches
// the terminal: the child's three standard streams are all redirected.
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

// How long the spooler's command may take before it is stopped and counted as failed.
inline constexpr int kSpoolerTimeoutMs = 60000;

struct TProgramRun {
    bool Started = false;     // the program was found and exec succeeded
    int StartError = 0;       // errno of the failed start
    bool TimedOut = false;    // stopped because it ran past the time limit
    int ExitStatus = -1;      // its exit code when it exited by itself
    int Signal = 0;           // the signal that ended it, or 0
    bool StatusLost = false;  // it ended but was reaped elsewhere (SIGCHLD ignored), so how is unknown
    std::string Output;       // what it wrote to standard output (at most 64 KiB are kept)
    std::string Errors;       // what it wrote to standard error (at most 64 KiB are kept)

    bool Succeeded() const { return Started && !TimedOut && Signal == 0 && ExitStatus == 0; }
};

// The full path of an executable program: name itself when it holds a '/', else the first match in the
// PATH folders (an empty entry is the current folder). Empty when there is none.
std::string FindProgram(std::string_view name);

// Runs program (a path, as FindProgram gives) with its file name as argv[0] and args as argv[1..], its
// standard input read from inputFd (which stays the caller's; -1 for an empty input), and waits at most
// timeoutMs for it to end. The child inherits the environment and no descriptor but its three standard
// ones, and runs in a session of its own, without the controlling terminal. A signal that interrupts the
// wait does not end it.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, int inputFd,
                       int timeoutMs = kSpoolerTimeoutMs);

}  // namespace lecterna
