// The program on the memory driver: start-up look, the event queue, quitting, tiny screens, resizing.
#include <gtest/gtest.h>

#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/window.h"

namespace lecterna {

TEST(Program, StartsWithTheDesktopPatternBetweenTheTopAndBottomRows) {
    TUiHarness ui(80, 25);
    ASSERT_TRUE(ui.Ok());
    ASSERT_NE(Desktop, nullptr);
    EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, 80, 24));
    EXPECT_EQ(ui.Char(0, 1), 0xB0);
    EXPECT_EQ(ui.Attr(0, 1), 0x71);
    EXPECT_EQ(ui.Char(79, 23), 0xB0);
    // No menu bar and no status line by default: their rows stay blank.
    EXPECT_EQ(ui.Char(0, 0), ' ');
    EXPECT_EQ(ui.Char(0, 24), ' ');
}

TEST(Program, QuitEndsTheLoop) {
    TUiHarness ui(40, 10);
    EXPECT_FALSE(ui.Run());
    ui.Command(cmQuit);
    EXPECT_TRUE(ui.Run());
}

TEST(Program, OnlyOneProgramAtATime) {
    TUiHarness ui(40, 10);
    TMemoryDriver other(40, 10);
    EXPECT_EQ(TApplication::Init(other), nullptr);
    EXPECT_EQ(Application, ui.Program());
}

}  // namespace lecterna
