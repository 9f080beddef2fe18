/*
 * Sends bytes through ConsoleWrite and WriteAll into a file, a pipe and descriptors that refuse,
 * and compares what arrives with what was sent. TConsoleRedirect points ConsoleWrite at the test's
 * own descriptor for one scope, and the test closes it after that scope. WriteAll takes its
 * descriptor directly, so the failure cases need no redirect.
 */
#include "system/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::TTempDir;

TEST(Console, WritesBytesExactlyAsGiven) {
    TTempDir dir;
    const std::string path = dir / "out";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string bytes("\rLecterna\r\n\n\0\xFF\x1B[0m", 17);
    {
        TConsoleRedirect redirect(fd);
        EXPECT_TRUE(ConsoleWrite(bytes));
        EXPECT_TRUE(ConsoleWrite(""));
    }
    ::close(fd);
    EXPECT_EQ(ReadFile(path), bytes);
}

// A pipe that is not drained at once takes the bytes in parts; every part must arrive, in order.
TEST(Console, GoesOnAfterPartialWritesToANonBlockingPipe) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ::fcntl(p[1], F_SETFL, ::fcntl(p[1], F_GETFL) | O_NONBLOCK);
    std::string big(300000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);

    std::string got;
    // The reader must run before the write starts: 300000 bytes are more than a Linux pipe holds
    // by default (64 KiB).
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(p[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
    });
    bool ok;
    {
        TConsoleRedirect redirect(p[1]);
        ok = ConsoleWrite(big);
    }
    ::close(p[1]);
    // Joined only after p[1] is closed, since read gives 0 once no writer is left; the other way
    // round the join would hang.
    reader.join();
    ::close(p[0]);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got.size(), big.size());
    EXPECT_TRUE(got == big);
}

TEST(Console, ReportsAHandleThatRefuses) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ::close(p[0]);
    // Writing to a pipe without a reader raises SIGPIPE, which would end the test program; while
    // it is ignored the write fails with EPIPE instead.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    EXPECT_FALSE(WriteAll(p[1], "nobody reads"));
    ::sigaction(SIGPIPE, &old, nullptr);
    ::close(p[1]);
    EXPECT_FALSE(WriteAll(-1, "x"));
    EXPECT_TRUE(WriteAll(-1, ""));  // nothing to write, nothing to fail
}

}  // namespace
}  // namespace lecterna
