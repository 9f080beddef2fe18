// Golden screens of the framework's own look: windows of each palette on the desktop.
#include <gtest/gtest.h>

#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/scroll_bar.h"
#include "tui/scroller.h"
#include "tui/window.h"

namespace lecterna {

namespace {

class TLines : public TScroller {
public:
    using TScroller::TScroller;
    void Draw() override {
        for (int y = 0; y < Size.Y; ++y) {
            TDrawBuffer b;
            b.MoveChar(0, U' ', LowAttr(GetColor(1)), Size.X);
            b.MoveStr(0, "Line " + std::to_string(Delta.Y + y + 1), 0);
            WriteLine(0, y, Size.X, 1, b);
        }
    }
};

}  // namespace

TEST(Screens, WindowsOnTheDesktop) {
    TUiHarness ui(60, 18);
    auto* gray = new TWindow(TRect(36, 8, 58, 15), "Gray", wnNoNumber);
    gray->Palette = wpGrayWindow;
    auto* cyan = new TWindow(TRect(24, 1, 50, 9), "Cyan", 2);
    cyan->Palette = wpCyanWindow;
    auto* blue = new TWindow(TRect(2, 2, 30, 13), "Chapter", 1);
    auto* v = blue->StandardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = blue->GetExtent();
    r.Grow(-1, -1);
    auto* text = new TLines(r, nullptr, v);
    blue->Insert(text);
    for (TWindow* w : {gray, cyan, blue}) Desktop->Insert(w);
    text->SetLimit(0, 40);
    ui.Key(kbPgDn);
    ui.Run();
    ExpectScreen(ui.Driver(), "tui_windows");
    EXPECT_EQ(ui.Attr(3, 4), 0x1E);  // scroller text: yellow on blue
    EXPECT_EQ(ui.Attr(24, 2), 0x37);  // the cyan window's passive frame
    EXPECT_EQ(ui.Attr(36, 12), 0x70);  // the gray one's
    EXPECT_EQ(ui.Attr(30, 10), 0x08);  // the blue window's shadow on the desktop
    EXPECT_EQ(ui.Attr(31, 5), 0x08);  // and on the cyan window
    EXPECT_EQ(ui.Attr(29, 6), 0x31);  // the blue window's scroll bar page area
}

}  // namespace lecterna
