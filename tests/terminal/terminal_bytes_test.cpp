// The bytes the ncurses driver writes to a real terminal (a pseudo-terminal) when it takes it and gives
// it back: Alt comes as an ESC prefix, never as eight-bit meta input, and the setting is put back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "terminal/ncurses_driver.h"

namespace lecterna {
namespace {

enum class TEnd { Normal, Terminated };

// Everything the driver writes to a pseudo-terminal of type term from opening to its end; empty when
// no pseudo-terminal could be made.
std::string BytesOfOneRun(const char* term, TEnd end) {
    int master = -1;
    winsize size{25, 80, 0, 0};
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return {};
    if (child == 0) {
        setenv("TERM", term, 1);
        std::string why;
        auto screen = TNcursesDriver::Init(why);
        if (!screen) _exit(3);
        screen->Flush();
        if (end == TEnd::Terminated) raise(SIGTERM);
        screen.reset();
        _exit(0);
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0) break;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the child has gone
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    return bytes;
}

TEST(TerminalBytes, AltIsAnEscPrefixAndPutBack) {
    struct TCase {
        const char* name;
        const char* term;
        TEnd end;
    } cases[] = {
        {"xterm, normal end", "xterm", TEnd::Normal},
        {"xterm, killed by SIGTERM", "xterm", TEnd::Terminated},
        {"xterm-256color", "xterm-256color", TEnd::Normal},
        {"linux console", "linux", TEnd::Normal},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = BytesOfOneRun(c.term, c.end);
        if (bytes.empty()) GTEST_SKIP() << "no pseudo-terminal here";
        EXPECT_EQ(bytes.find("\x1b[?1034h"), std::string::npos) << "eight-bit meta input switched on";
        std::size_t on = bytes.find("\x1b[?1036s\x1b[?1036h");
        std::size_t off = bytes.rfind("\x1b[?1036l\x1b[?1036r");
        ASSERT_NE(on, std::string::npos) << "Alt not asked for as an ESC prefix";
        ASSERT_NE(off, std::string::npos) << "the Alt setting not put back";
        EXPECT_LT(on, off);
    }
}

}  // namespace
}  // namespace lecterna
