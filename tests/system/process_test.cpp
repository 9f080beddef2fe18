// The process's arguments and the user's shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace lecterna
