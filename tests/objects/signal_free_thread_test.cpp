// Helper threads start with every signal blocked, and the thread that starts them keeps its own mask.
#include "objects/signal_free_thread.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace lecterna {
namespace {

bool Blocked(int sig) {
    sigset_t now;
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    return sigismember(&now, sig) == 1;
}

TEST(SignalFreeThread, BlocksEverySignalInTheThreadOnly) {
    sigset_t usr2;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &usr2, nullptr);  // one already blocked stays blocked
    bool inThread[4] = {};
    StartSignalFreeThread([&] {
        inThread[0] = Blocked(SIGINT);
        inThread[1] = Blocked(SIGTERM);
        inThread[2] = Blocked(SIGWINCH);
        inThread[3] = Blocked(SIGTSTP);
    }).join();
    for (bool b : inThread) EXPECT_TRUE(b);
    EXPECT_FALSE(Blocked(SIGINT));
    EXPECT_FALSE(Blocked(SIGWINCH));
    EXPECT_TRUE(Blocked(SIGUSR2));
    pthread_sigmask(SIG_UNBLOCK, &usr2, nullptr);
}

}  // namespace
}  // namespace lecterna
