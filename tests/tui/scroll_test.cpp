// Scroll bars and scrollers: parts under the mouse, thumb dragging, keys, ranges and 32-bit values.
#include <gtest/gtest.h>

#include <climits>

#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/scroll_bar.h"
#include "tui/scroller.h"
#include "tui/window.h"

namespace lecterna {

namespace {

// A scroller that draws its top line number on each row, so scrolling shows.
class TNumberScroller : public TScroller {
public:
    using TScroller::TScroller;
    void Draw() override {
        for (int y = 0; y < Size.Y; ++y) {
            TDrawBuffer b;
            b.MoveChar(0, U' ', LowAttr(GetColor(1)), Size.X);
            b.MoveStr(0, std::to_string(Delta.Y + y), LowAttr(GetColor(1)));
            WriteLine(0, y, Size.X, 1, b);
        }
    }
};

// A window of 30x12 at the desktop's top left (screen row 1), with both bars and a numbered scroller of
// 100 lines: the interior is 28x10, so the vertical range is 0..90 with a page of 9.
struct ScrollerWindow : ::testing::Test {
    TUiHarness ui{60, 20};
    TWindow* w = nullptr;
    TScrollBar* h = nullptr;
    TScrollBar* v = nullptr;
    TNumberScroller* s = nullptr;

    void SetUp() override {
        w = new TWindow(TRect(0, 0, 30, 12), "Text", wnNoNumber);
        h = w->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        v = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
        TRect r = w->GetExtent();
        r.Grow(-1, -1);
        s = new TNumberScroller(r, h, v);
        s->GrowMode = gfGrowHiX | gfGrowHiY;
        w->Insert(s);
        Desktop->Insert(w);
        s->SetLimit(0, 100);
        ui.Run();
    }
};

}  // namespace

TEST_F(ScrollerWindow, LimitSetsTheBarRanges) {
    EXPECT_EQ(v->Min, 0);
    EXPECT_EQ(v->Max, 90);
    EXPECT_EQ(v->PgStep, 9);
    EXPECT_EQ(h->Max, 0);  // nothing to scroll sideways: the range is empty
    // The vertical bar runs down the frame's right side: arrows, thumb at the top, page area.
    EXPECT_EQ(ui.Text(29, 2, 1), "▲");
    EXPECT_EQ(ui.Text(29, 3, 1), "■");
    EXPECT_EQ(ui.Text(29, 4, 1), "▒");
    EXPECT_EQ(ui.Text(29, 11, 1), "▼");
    EXPECT_EQ(ui.Text(1, 2, 2), "0 ");
}

TEST_F(ScrollerWindow, KeysMoveTheVerticalBar) {
    struct Row {
        const char* name;
        TKeyCode key;
        int start, expected;
    } rows[] = {
        {"down", kbDown, 0, 1},           {"up at the top", kbUp, 0, 0},        {"page down", kbPgDn, 0, 9},
        {"page up", kbPgUp, 20, 11},      {"page down at end", kbPgDn, 85, 90}, {"ctrl+pgdn", kbCtrlPgDn, 0, 90},
        {"ctrl+pgup", kbCtrlPgUp, 50, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        s->ScrollTo(0, r.start);
        ui.Key(r.key);
        ui.Run();
        EXPECT_EQ(v->Value, r.expected);
        EXPECT_EQ(s->Delta.Y, r.expected);
        EXPECT_EQ(ui.Text(1, 2, static_cast<int>(std::to_string(r.expected).size())), std::to_string(r.expected));
    }
}

TEST_F(ScrollerWindow, HorizontalKeysDoNothingWithAnEmptyRange) {
    for (TKeyCode k : {kbRight, kbEnd, kbCtrlRight}) {
        ui.Key(k);
        ui.Run();
        EXPECT_EQ(h->Value, 0);
        EXPECT_EQ(s->Delta.X, 0);
    }
}

TEST_F(ScrollerWindow, ClicksOnArrowsAndPageAreas) {
    struct Row {
        const char* name;
        int y;
        int start, expected;
    } rows[] = {
        {"down arrow", 11, 0, 1},
        {"up arrow", 2, 5, 4},
        {"page area below the thumb", 9, 0, 9},
        {"page area above the thumb", 4, 90, 81},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        s->ScrollTo(0, r.start);
        ui.Click(29, r.y);
        ui.Run();
        EXPECT_EQ(v->Value, r.expected);
    }
}

TEST_F(ScrollerWindow, HeldArrowRepeatsWithTheClock) {
    ui.Press(29, 11);
    ui.Then([&] {
        EXPECT_EQ(v->Value, 1);
        ui.Advance(TProgram::kAutoDelayMs);  // the first repeat
    });
    ui.Then([&] { ui.Advance(TProgram::kAutoRepeatMs); });
    ui.Then([&] { ui.Release(29, 11); });
    ui.Run();
    EXPECT_EQ(v->Value, 3);
}

TEST_F(ScrollerWindow, DraggingTheThumb) {
    // The track is rows 3..10 of the screen (positions 1..8 of the bar); the bottom place means Max.
    ui.Press(29, 3);
    ui.Move(29, 6);
    ui.Then([&] {
        EXPECT_EQ(v->Value, 39);  // position 4 of 1..8: 3/7 of 90, rounded
        ui.Move(29, 15);  // far below the bar: held at its end
        ui.Release(29, 15);
    });
    ui.Run();
    EXPECT_EQ(v->Value, 90);
    EXPECT_EQ(s->Delta.Y, 90);
    EXPECT_EQ(ui.Text(29, 10, 1), "■");
}

TEST_F(ScrollerWindow, WheelOverTheScrollerMovesThreeLines) {
    ui.Wheel(10, 5, 1);
    ui.Wheel(10, 5, 1);
    ui.Wheel(10, 5, -1);
    ui.Run();
    EXPECT_EQ(s->Delta.Y, 3);
}

TEST_F(ScrollerWindow, BarsShowOnlyWhileTheWindowIsActive) {
    EXPECT_TRUE(v->State & sfVisible);
    auto* other = new TWindow(TRect(35, 0, 55, 8), "Other", wnNoNumber);
    Desktop->Insert(other);
    ui.Run();
    EXPECT_FALSE(v->State & sfVisible);
    EXPECT_FALSE(h->State & sfVisible);
    EXPECT_EQ(ui.Text(29, 5, 1), "│");  // the inactive frame shows where the bar was
    w->Select();
    ui.Run();
    EXPECT_TRUE(v->State & sfVisible);
}

TEST_F(ScrollerWindow, ResizingKeepsTheTopLineWithinTheNewRange) {
    s->ScrollTo(0, 90);
    TRect r(0, 0, 30, 16);  // 4 rows more: the range ends at 86
    w->Locate(r);
    ui.Run();
    EXPECT_EQ(v->Max, 86);
    EXPECT_EQ(s->Delta.Y, 86);
    EXPECT_EQ(v->PgStep, 13);
}

TEST(ScrollBar, ThirtyTwoBitValuesDoNotOverflow) {
    TScrollBar bar(TRect(0, 0, 1, 10));
    bar.SetParams(INT32_MAX - 1, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX);
    EXPECT_EQ(bar.Value, INT32_MAX - 1);
    EXPECT_EQ(bar.ThumbPos(), 8);
    bar.SetValue(INT32_MIN);
    EXPECT_EQ(bar.ThumbPos(), 1);
    bar.SetParams(5, 10, 3, 1, 1);  // a maximum below the minimum is raised to it
    EXPECT_EQ(bar.Max, 10);
    EXPECT_EQ(bar.Value, 10);
    // Millions of lines: the thumb place scales without overflow.
    bar.SetParams(3'000'000, 0, 6'000'000, 24, 1);
    EXPECT_EQ(bar.ThumbPos(), 5);
}

TEST(ScrollBar, PartsOfATinyBar) {
    TScrollBar bar(TRect(0, 0, 3, 1));
    EXPECT_FALSE(bar.Vertical());
    EXPECT_EQ(bar.PartAt({0, 0}), sbLeftArrow);
    EXPECT_EQ(bar.PartAt({1, 0}), sbIndicator);
    EXPECT_EQ(bar.PartAt({2, 0}), sbRightArrow);
    EXPECT_EQ(bar.PartAt({3, 0}), -1);
}

}  // namespace lecterna
