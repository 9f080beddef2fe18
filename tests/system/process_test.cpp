// The process's arguments, the user's shell, and finding and stopping other programs.
#include "system/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "system/arguments.h"
#include "system/shell.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TTempDir;

TEST(Arguments, ReadsArgvAndIndexesSafely) {
    const char* argv[] = {"/usr/bin/lecterna", "/b=guide.bk", "", nullptr};
    TArguments args(3, argv);
    EXPECT_EQ(args.ParamCount(), 2);
    EXPECT_EQ(args.ParamStr(0), "/usr/bin/lecterna");
    EXPECT_EQ(args.ParamStr(1), "/b=guide.bk");
    EXPECT_EQ(args.ParamStr(2), "");
    EXPECT_EQ(args.ParamStr(3), "");
    EXPECT_EQ(args.ParamStr(-1), "");

    const char* holes[] = {nullptr, "x", nullptr};
    TArguments withHoles(3, holes);
    EXPECT_EQ(withHoles.ProgramName(), "");
    EXPECT_EQ(withHoles.Params(), (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(TArguments(0, nullptr).ParamCount(), 0);
}

TEST(Arguments, ScopeReplacesAndRestoresTheProcessArguments) {
    SetArguments(TArguments({"outer"}));
    {
        TArgumentsScope scope(TArguments({"/?", "-h"}));
        EXPECT_EQ(Arguments().ParamCount(), 2);
        EXPECT_EQ(Arguments().ParamStr(2), "-h");
        EXPECT_EQ(Arguments().ProgramName(), "lecterna");
    }
    EXPECT_EQ(Arguments().Params(), (std::vector<std::string>{"outer"}));
    SetArguments(TArguments());
}

// Sets $SHELL for a scope (nullopt: unset) and puts the old value back.
class TShellScope {
public:
    explicit TShellScope(std::optional<std::string> value) {
        if (const char* old = std::getenv("SHELL")) saved_ = old;
        if (value)
            ::setenv("SHELL", value->c_str(), 1);
        else
            ::unsetenv("SHELL");
    }
    ~TShellScope() {
        if (saved_)
            ::setenv("SHELL", saved_->c_str(), 1);
        else
            ::unsetenv("SHELL");
    }

private:
    std::optional<std::string> saved_;
};

TEST(Shell, UserShellFallsBackToBinSh) {
    {
        TShellScope s(std::nullopt);
        EXPECT_EQ(UserShell(), "/bin/sh");
    }
    {
        TShellScope s("");
        EXPECT_EQ(UserShell(), "/bin/sh");
    }
    TShellScope s("/bin/zsh");
    EXPECT_EQ(UserShell(), "/bin/zsh");
}

TEST(Shell, RunsTheShellAndReturnsItsStatus) {
    TTempDir dir;
    const std::string marker = dir / "ran";
    const std::string script = dir.Write("shell.sh", "#!/bin/sh\necho \"$0\" > '" + marker + "'\nexit 3\n");
    ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
    {
        TShellScope s(script);
        EXPECT_EQ(RunShell(), 3);
    }
    EXPECT_EQ(ReadFile(marker), script + "\n");

    const std::string killer = dir.Write("killer.sh", "#!/bin/sh\nkill -TERM $$\n");
    ASSERT_EQ(::chmod(killer.c_str(), 0700), 0);
    {
        TShellScope s(killer);
        EXPECT_EQ(RunShell(), 128 + SIGTERM);
    }
    TShellScope s(dir / "no-such-shell");
    EXPECT_EQ(RunShell(), 127);
}

TEST(Shell, KeyboardSignalsReachOnlyTheShell) {
    TTempDir dir;
    // Ctrl+C goes to the whole foreground group: here to the parent first, which must live on, then to
    // the shell itself, which must not have inherited an ignored SIGINT.
    const std::string script = dir.Write("intr.sh", "#!/bin/sh\nkill -INT $PPID\nkill -INT $$\nexit 5\n");
    ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
    TShellScope s(script);
    EXPECT_EQ(RunShell(), 128 + SIGINT);

    // The handler that was there before is back.
    struct sigaction now {};
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// Sets PATH and the current folder for a scope.
class TPlaceScope {
public:
    TPlaceScope(const std::string& path, const std::string& folder) {
        if (const char* old = std::getenv("PATH")) path_ = old;
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here)) folder_ = here;
        ::setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~TPlaceScope() {
        if (path_)
            ::setenv("PATH", path_->c_str(), 1);
        else
            ::unsetenv("PATH");
        EXPECT_EQ(::chdir(folder_.c_str()), 0);
    }

private:
    std::optional<std::string> path_;
    std::string folder_;
};

// A program beside a downloaded book must not be found through an empty or relative PATH entry while
// the book's folder is the current one.
TEST(Process, FindProgramUsesOnlyAbsolutePathFolders) {
    TTempDir dir;
    dir.Write("lp", "#!/bin/sh\n", 0755);
    ::mkdir((dir / "bin").c_str(), 0755);
    const std::string tool = dir.Write("bin/tool", "#!/bin/sh\n", 0755);
    dir.Write("bin/lp", "#!/bin/sh\n", 0755);
    struct Row {
        const char* path;
        const char* name;
        std::string found;
    } rows[] = {
        {"/nonexistent:", "lp", ""},  // a trailing empty entry
        {":/nonexistent", "lp", ""},  // a leading one
        {"/nonexistent::/nonexistent", "lp", ""},
        {".:bin", "lp", ""},  // relative entries
        {"bin:/nonexistent", "tool", ""},
        {"", "lp", ""},  // PATH set but empty
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        TPlaceScope place(r.path, dir.Path());
        EXPECT_EQ(FindProgram(r.name), r.found);
    }
    TPlaceScope place(":" + dir / "bin", dir.Path());
    EXPECT_EQ(FindProgram("tool"), tool);
    EXPECT_EQ(FindProgram("./lp"), "./lp");  // a path the caller wrote is taken as it is
}

// The entries given replace the inherited ones of the same name and add new ones; the rest is inherited.
TEST(Process, SetsTheGivenEnvironmentOverTheInheritedOne) {
    ::setenv("LECTERNA_TEST_KEPT", "kept", 1);
    ::setenv("LECTERNA_TEST_CHANGED", "old", 1);
    TProgramRun run =
        RunProgramTo("/bin/sh", {"-c", "printf '%s|%s|%s' \"$LECTERNA_TEST_KEPT\" \"$LECTERNA_TEST_CHANGED\" \"$NEW\""},
                     {"LECTERNA_TEST_CHANGED=new", "NEW=a b;c"}, -1, -1);
    ::unsetenv("LECTERNA_TEST_KEPT");
    ::unsetenv("LECTERNA_TEST_CHANGED");
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(run.Output, "kept|new|a b;c");
}

struct TCancelAfter {
    int calls = 0;
    int limit = 0;
    static bool Check(void* self) {
        auto* c = static_cast<TCancelAfter*>(self);
        return ++c->calls > c->limit;
    }
};

TEST(Process, ACancelledProgramIsStoppedAndSaysSo) {
    TCancelAfter cancel{0, 2};
    TProgramRun run =
        RunProgram("/bin/sh", {"-c", "echo started; exec sleep 30"}, -1, 20000, TCancelAfter::Check, &cancel);
    EXPECT_TRUE(run.Started);
    EXPECT_TRUE(run.Cancelled);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_FALSE(run.Succeeded());
    EXPECT_EQ(cancel.calls, 3);

    // Never asked to stop, it runs to its end.
    TCancelAfter never{0, 1000};
    run = RunProgram("/bin/sh", {"-c", "exit 0"}, -1, 20000, TCancelAfter::Check, &never);
    EXPECT_TRUE(run.Succeeded());
}

// A program that starts a child of its own, as a spooler may: sleep in the background, its pid in a file.
const char* kLeavesAChild = "sleep 300 & echo $! >\"$0\"; wait";

bool FileHoldsPid(void* path) { return !ReadFile(*static_cast<std::string*>(path)).empty(); }

// True once pid has ended (gone, or a zombie waiting for its new parent), waiting up to 10 s for it.
bool Ended(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        if (stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0)) return true;
        ::usleep(10000);
    }
    return false;
}

pid_t PidIn(const std::string& path) { return static_cast<pid_t>(std::atoi(ReadFile(path).c_str())); }

// Cancel, the time limit and a hang-up end the program and every child it started: its process group.
TEST(Process, StoppingAProgramEndsItsChildrenToo) {
    TTempDir dir;
    std::string pidFile = dir / "cancel.pid";
    TProgramRun run = RunProgram("/bin/sh", {"-c", kLeavesAChild, pidFile}, -1, 20000, FileHoldsPid, &pidFile);
    EXPECT_TRUE(run.Cancelled);
    pid_t child = PidIn(pidFile);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(Ended(child)) << "cancelled, the program's child went on";
    ::kill(child, SIGKILL);

    pidFile = dir / "timeout.pid";
    run = RunProgram("/bin/sh", {"-c", kLeavesAChild, pidFile}, -1, 300);
    EXPECT_TRUE(run.TimedOut);
    child = PidIn(pidFile);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(Ended(child)) << "timed out, the program's child went on";
    ::kill(child, SIGKILL);

    // A hang-up of the program that waits: the group ends first, then the hang-up ends it as before.
    pidFile = dir / "hangup.pid";
    const pid_t waiter = ::fork();
    ASSERT_GE(waiter, 0);
    if (waiter == 0) {
        RunProgram("/bin/sh", {"-c", kLeavesAChild, pidFile}, -1, 60000);
        ::_exit(0);
    }
    for (int i = 0; i < 1000 && ReadFile(pidFile).empty(); ++i) ::usleep(10000);
    child = PidIn(pidFile);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::kill(waiter, SIGHUP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
    EXPECT_TRUE(Ended(child)) << "after a hang-up, the program's child went on";
    ::kill(child, SIGKILL);
}

}  // namespace
}  // namespace lecterna
