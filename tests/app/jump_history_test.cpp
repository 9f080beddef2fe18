// Back and Forward as a model: a table of steps against the places each one gives.
#include "app/reading/jump_history.h"

#include <gtest/gtest.h>

namespace lecterna {
namespace {

TEST(JumpHistory, BackAndForwardRetraceTheJumps) {
    TJumpHistory h;
    TPlace to;
    EXPECT_FALSE(h.Back({1, 0}, to));
    h.Record({1, 0});
    h.Record({1, 0});  // the same place twice running is one step
    h.Record({2, 5});
    h.Record({0, 9});  // no chapter window: not kept
    ASSERT_TRUE(h.Back({3, 7}, to));
    EXPECT_EQ(to, (TPlace{2, 5}));
    ASSERT_TRUE(h.Back(to, to));
    EXPECT_EQ(to, (TPlace{1, 0}));
    EXPECT_FALSE(h.CanGoBack());
    ASSERT_TRUE(h.Forward(to, to));
    EXPECT_EQ(to, (TPlace{2, 5}));
    ASSERT_TRUE(h.Forward(to, to));
    EXPECT_EQ(to, (TPlace{3, 7}));
    EXPECT_FALSE(h.Forward(to, to));
    ASSERT_TRUE(h.Back(to, to));
    h.Record({4, 1});  // a new jump forgets what was ahead
    EXPECT_FALSE(h.CanGoForward());
}

TEST(JumpHistory, KeepsTheNewestPlacesUpToTheLimit) {
    TJumpHistory h;
    for (int i = 1; i <= static_cast<int>(TJumpHistory::Limit) + 10; ++i) h.Record({i, 0});
    TPlace to{0, 0}, here{999, 0};
    int steps = 0;
    while (h.Back(here, to)) {
        here = to;
        ++steps;
    }
    EXPECT_EQ(steps, static_cast<int>(TJumpHistory::Limit));
    EXPECT_EQ(to.Chapter, 11);
}

}  // namespace
}  // namespace lecterna
