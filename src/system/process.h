#pragma once
// Running other programs: each is started directly with fork and exec (never through a command
// interpreter, so no argument is ever parsed again) and waited for. RunProgram redirects all three
// standard streams (input from a descriptor, output and errors collected) and holds a time limit;
// RunAttached lends the program the terminal, as for the user's shell. Nothing here draws on the screen:
// the caller gives the terminal back before RunAttached and takes it again afterwards.
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

struct TProgramRun {
    bool Started = false;  // the program was found and exec succeeded
    int StartError = 0;  // errno of the failed start
    bool TimedOut = false;  // stopped because it ran past the time limit
    bool Cancelled = false;  // stopped because the caller asked so
    int ExitStatus = -1;  // its exit code when it exited by itself
    int Signal = 0;  // the signal that ended it, or 0
    bool StatusLost = false;  // it ended but was reaped elsewhere (SIGCHLD ignored), so how is unknown
    std::string Output;  // what it wrote to standard output (at most 64 KiB are kept)
    std::string Errors;  // what it wrote to standard error (at most 64 KiB are kept)

    bool Succeeded() const { return Started && !TimedOut && !Cancelled && Signal == 0 && ExitStatus == 0; }
};

// The full path of an executable program: name itself when it holds a '/', else the first match in the
// absolute folders of PATH. Empty and relative entries are skipped: they would let the current folder
// (a downloaded book's, say) supply the program. Empty when there is none.
std::string FindProgram(std::string_view name);

// Asked about every tenth of a second while RunProgram waits; true stops the program.
using TCancelCheck = bool (*)(void* context);

// Runs program (a path, as FindProgram gives) with its file name as argv[0] and args as argv[1..], its
// standard input read from inputFd (which stays the caller's; -1 for an empty input), and waits at most
// timeoutMs for it to end. The child inherits the environment and no descriptor but its three standard
// ones, and runs in a session of its own, without the controlling terminal. A signal that interrupts the
// wait does not end it; cancel (when given) can. Cancel and the time limit end its whole process group
// (any child it started too), and so does SIGHUP, SIGINT, SIGQUIT or SIGTERM arriving meanwhile, before
// the signal goes on to what this program had for it.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, int inputFd,
                       int timeoutMs = 60000, TCancelCheck cancel = nullptr, void* cancelContext = nullptr);

// As RunProgram, but the program's standard output is written to outputFd (which stays the caller's)
// instead of being collected.
TProgramRun RunProgramTo(const std::string& program, const std::vector<std::string>& args, int inputFd, int outputFd,
                         int timeoutMs = 60000, TCancelCheck cancel = nullptr, void* cancelContext = nullptr);

// As RunProgramTo, with the entries of environment ("NAME=value") set in the program's environment over
// those it inherits.
TProgramRun RunProgramTo(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, int inputFd, int outputFd, int timeoutMs = 60000,
                         TCancelCheck cancel = nullptr, void* cancelContext = nullptr);

// Runs program (a bare name is looked up as FindProgram does) on the terminal and waits for it however
// long it takes. While it runs, Ctrl+C and Ctrl+\ reach only the child. Returns its exit status, 128 + the
// signal when a signal ended it, 127 when it could not be started, and -1 when no child could be made.
int RunAttached(const std::string& program, const std::vector<std::string>& args = {});

}  // namespace lecterna
