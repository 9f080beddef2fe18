// Running the spooler's command: programs found on PATH, arguments passed without a shell, input from a
// descriptor, output and errors collected, every way of ending reported, and a time limit that holds.
#include "print/spooler_process.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "spooler_test_support.h"

namespace lecterna {
namespace {

using testing::TEnvScope;
using testing::TTempDir;

int MemoryFile(std::string_view bytes) {
    int fd = ::memfd_create("input", MFD_CLOEXEC);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

TEST(SpoolerProcess, FindsProgramsOnPath) {
    TTempDir dir;
    std::string tool = dir.Write("tool", "#!/bin/sh\n", 0755);
    dir.Write("plain", "not executable", 0644);
    TEnvScope path("PATH", "/nonexistent::" + dir.Path());
    EXPECT_EQ(FindProgram("tool"), tool);
    EXPECT_EQ(FindProgram("plain"), "");
    EXPECT_EQ(FindProgram("missing"), "");
    EXPECT_EQ(FindProgram(""), "");
    EXPECT_EQ(FindProgram(tool), tool);  // a path is taken as it is
    EXPECT_EQ(FindProgram(dir / "missing"), "");
    EXPECT_EQ(FindProgram(dir.Path()), "");  // a folder is no program
}

TEST(SpoolerProcess, ArgumentsReachTheProgramUnparsed) {
    // Words a shell would split, expand or run: each arrives as one argument.
    const std::vector<std::string> words = {"-d", "a b", "$(echo no)", "*", "'q'", ""};
    std::vector<std::string> args = {"-c", "for a in \"$@\"; do printf '[%s]' \"$a\"; done", "sh"};
    args.insert(args.end(), words.begin(), words.end());
    TProgramRun run = RunProgram("/bin/sh", args, -1);
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(run.Output, "[-d][a b][$(echo no)][*]['q'][]");
}

TEST(SpoolerProcess, ReadsInputAndCollectsOutputAndErrors) {
    int in = MemoryFile("page one\fpage two");
    TProgramRun run = RunProgram("/bin/sh", {"-c", "tr a-z A-Z; echo said >&2"}, in);
    ::close(in);
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(run.Output, "PAGE ONE\fPAGE TWO");
    EXPECT_EQ(run.Errors, "said\n");

    // Without an input descriptor the program reads an empty input.
    run = RunProgram("/bin/sh", {"-c", "wc -c | tr -d ' '"}, -1);
    EXPECT_EQ(run.Output, "0\n");
}

TEST(SpoolerProcess, OutputLargerThanAPipeDoesNotStall) {
    TProgramRun run = RunProgram("/bin/sh", {"-c", "head -c 300000 /dev/zero; head -c 200000 /dev/zero >&2"}, -1);
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(run.Output.size(), 64u * 1024);  // the rest was read and dropped
    EXPECT_EQ(run.Errors.size(), 64u * 1024);
}

TEST(SpoolerProcess, EveryEndIsReported) {
    TProgramRun failed = RunProgram("/bin/sh", {"-c", "echo 'lp: no such queue' >&2; exit 3"}, -1);
    EXPECT_TRUE(failed.Started);
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_EQ(failed.ExitStatus, 3);
    EXPECT_EQ(failed.Errors, "lp: no such queue\n");

    TProgramRun killed = RunProgram("/bin/sh", {"-c", "kill -KILL $$"}, -1);
    EXPECT_FALSE(killed.Succeeded());
    EXPECT_EQ(killed.Signal, SIGKILL);

    TProgramRun missing = RunProgram("/nonexistent/lp", {}, -1);
    EXPECT_FALSE(missing.Started);
    EXPECT_EQ(missing.StartError, ENOENT);

    TTempDir dir;
    std::string plain = dir.Write("plain", "#!/bin/sh\n", 0644);
    TProgramRun refused = RunProgram(plain, {}, -1);
    EXPECT_FALSE(refused.Started);
    EXPECT_EQ(refused.StartError, EACCES);
}

// Restores the disposition of SIGCHLD at the end.
class TIgnoreChildSignal {
public:
    TIgnoreChildSignal() { old_ = std::signal(SIGCHLD, SIG_IGN); }
    ~TIgnoreChildSignal() { std::signal(SIGCHLD, old_); }

private:
    void (*old_)(int);
};

TEST(SpoolerProcess, ChildrenReapedByTheSystemStillEnd) {
    TIgnoreChildSignal ignore;  // the kernel reaps them, so their exit status is lost
    TProgramRun run = RunProgram("/bin/sh", {"-c", "echo out; exit 3"}, -1, 20000);
    EXPECT_TRUE(run.Started);
    EXPECT_TRUE(run.StatusLost);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_FALSE(run.Succeeded());
    EXPECT_EQ(run.Output, "out\n");
}

TEST(SpoolerProcess, TimeLimitStopsAProgramThatHangs) {
    // Quiet, and holding its pipes open: only the limit ends the wait.
    TProgramRun run = RunProgram("/bin/sh", {"-c", "exec sleep 30"}, -1, 200);
    EXPECT_TRUE(run.Started);
    EXPECT_TRUE(run.TimedOut);
    EXPECT_FALSE(run.Succeeded());
}

TEST(SpoolerProcess, AProgramThatLeavesAChildBehindIsDoneWhenItEnds) {
    // The background part keeps the pipes open after the shell has ended; waiting for them would catch
    // its "late".
    TProgramRun run = RunProgram("/bin/sh", {"-c", "(sleep 2; echo late) & echo done"}, -1, 20000);
    EXPECT_TRUE(run.Succeeded());
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Output, "done\n");
}

TEST(SpoolerProcess, RunsWithoutTheCallersTerminalOrDescriptors) {
    int in = MemoryFile("x");
    int extra = ::dup(in);  // without close-on-exec: must not reach the child all the same
    ASSERT_GE(extra, 0);
    std::string probe = "ls /proc/self/fd | sort -n | tr '\\n' ' '; if (: < /dev/tty) 2>/dev/null; then echo tty; fi";
    TProgramRun run = RunProgram("/bin/sh", {"-c", probe}, in);
    ::close(extra);
    ::close(in);
    EXPECT_TRUE(run.Succeeded());
    // 0, 1, 2 and the descriptor ls reads the folder through; no terminal.
    EXPECT_EQ(run.Output, "0 1 2 3 ");
}

}  // namespace
}  // namespace lecterna
