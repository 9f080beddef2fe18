// Windows on the desktop: frame, title, number, icons, shadow, activation and the window commands.
#include <gtest/gtest.h>

#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/frame.h"
#include "tui/window.h"

namespace lecterna {

TEST(Window, ActiveWindowHasADoubleFrameWithTitleIconsAndShadow) {
    TUiHarness ui(40, 12);
    auto* w = new TWindow(TRect(2, 1, 22, 7), "Notes", 1);
    Desktop->Insert(w);
    ui.Run();
    // Desktop row 0 is screen row 1.
    EXPECT_EQ(ui.Text(2, 2, 20), "╔═[■]═ Notes 1═[↑]═╗");
    EXPECT_EQ(ui.Text(2, 3, 20), "║                  ║");
    EXPECT_EQ(ui.Text(2, 7, 20), "╚═════════════════─┘");
    EXPECT_EQ(ui.Attr(2, 2), 0x1F);
    EXPECT_EQ(ui.Attr(4, 2), 0x1A);
    EXPECT_EQ(ui.Attr(10, 2), 0x1F);  // the title
    // The shadow: two columns to the right, one row below, characters kept.
    EXPECT_EQ(ui.Attr(22, 3), 0x08);
    EXPECT_EQ(ui.Attr(23, 3), 0x08);
    EXPECT_EQ(ui.Char(22, 3), 0xB0);
    EXPECT_EQ(ui.Attr(4, 8), 0x08);
    EXPECT_EQ(ui.Attr(3, 8), 0x71);  // the shadow starts two columns in
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
}

}  // namespace lecterna
