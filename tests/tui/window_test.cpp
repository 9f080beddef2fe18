// Windows on the desktop: frame, title, number, icons, shadow, activation and the window commands.
#include "tui/window.h"

#include <gtest/gtest.h>

#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/drawing.h"
#include "tui/frame.h"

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
    EXPECT_EQ(ui.Char(22, 3), U'░');
    EXPECT_EQ(ui.Attr(4, 8), 0x08);
    EXPECT_EQ(ui.Attr(3, 8), 0x71);  // the shadow starts two columns in
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
}

// A title too long for its frame keeps its start and its end.
TEST(Window, ALongTitleIsShortenedInTheMiddle) {
    TWindow w(TRect(0, 0, 20, 5), "0123456789abcdefghij", 1);
    struct Row {
        int room;
        std::string title;
    } rows[] = {
        {25, "0123456789abcdefghij"},
        {20, "0123456789abcdefghij"},
        {19, "01234567...cdefghij"},
        {10, "0123...hij"},
        {7, "01...ij"},
        {6, "012345"},
        {0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.room);
        EXPECT_EQ(w.GetTitle(r.room), r.title);
    }
    TUiHarness ui(40, 12);
    Desktop->Insert(new TWindow(TRect(2, 1, 30, 7), "/usr/share/doc/bash/README", 1));
    ui.Run();
    EXPECT_EQ(ui.Text(2, 2, 28), "╔═[■] /usr/s...EADME 1═[↑]═╗");
}

}  // namespace lecterna

namespace lecterna {

namespace {

// A desktop of 60x20 (screen 60x22) with one window of 20x8 at desktop (10, 4).
struct DesktopWindow : ::testing::Test {
    TUiHarness ui{60, 22};
    TWindow* w = nullptr;
    void SetUp() override {
        w = new TWindow(TRect(10, 4, 30, 12), "Win", 1);
        Desktop->Insert(w);
        ui.Run();
    }
    // Screen coordinates of a window cell.
    int X(int x) const { return w->Origin.X + x; }
    int Y(int y) const { return w->Origin.Y + 1 + y; }
};

}  // namespace

TEST_F(DesktopWindow, DraggingTheTopLineMovesTheWindow) {
    struct Row {
        const char* name;
        int toX, toY;  // where the grip (window cell 8, 0) is let go, screen coordinates
        TPoint origin;
    } rows[] = {
        {"right and down", 30, 10, {22, 9}},
        {"above the desktop: the top edge stays inside", 20, 0, {12, 0}},
        {"far left: one column stays on the desktop", -40, 8, {-19, 7}},
        {"far right", 200, 8, {59, 7}},
        {"far down", 20, 100, {12, 19}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TRect home(10, 4, 30, 12);
        w->Locate(home);
        ui.Press(X(8), Y(0));
        ui.Move((X(8) + r.toX) / 2, (Y(0) + r.toY) / 2);
        ui.Move(r.toX, r.toY);
        ui.Release(r.toX, r.toY);
        ui.Run();
        EXPECT_EQ(w->Origin, r.origin);
        EXPECT_EQ(w->Size, (TPoint{20, 8}));
    }
}

TEST_F(DesktopWindow, DraggingTheCornerSizesTheWindowWithinItsLimits) {
    struct Row {
        const char* name;
        int toX, toY;
        TPoint size;
    } rows[] = {
        {"bigger", 40, 15, {31, 11}},
        {"smaller than the minimum", 0, 0, {16, 6}},
        {"past the desktop", 300, 300, {60, 20}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TRect home(10, 4, 30, 12);
        w->Locate(home);
        ui.Press(X(19), Y(7));
        ui.Move(r.toX, r.toY);
        ui.Release(r.toX, r.toY);
        ui.Run();
        EXPECT_EQ(w->Origin, (TPoint{10, 4}));
        EXPECT_EQ(w->Size, r.size);
    }
}

TEST_F(DesktopWindow, ResizeCommandMovesWithArrowsAndSizesWithShift) {
    struct Row {
        const char* name;
        std::vector<std::pair<TKeyCode, std::uint8_t>> keys;
        TRect bounds;
    } rows[] = {
        {"arrows move, Enter keeps", {{kbRight, 0}, {kbRight, 0}, {kbDown, 0}, {kbEnter, 0}}, {12, 5, 32, 13}},
        {"shift+arrows size", {{kbRight, kbShift}, {kbUp, kbLeftShift}, {kbEnter, 0}}, {10, 4, 31, 11}},
        {"Esc puts it back", {{kbLeft, 0}, {kbDown, kbShift}, {kbEsc, 0}}, {10, 4, 30, 12}},
        {"Home and PgUp go to the edges", {{kbHome, 0}, {kbPgUp, 0}, {kbEnter, 0}}, {0, 0, 20, 8}},
        {"running out of keys cancels", {{kbRight, 0}}, {10, 4, 30, 12}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TRect home(10, 4, 30, 12);
        w->Locate(home);
        ui.Command(cmResize);
        for (auto [k, shift] : r.keys) ui.Key(k, shift);
        ui.Run();
        EXPECT_EQ(w->GetBounds(), r.bounds);
        EXPECT_FALSE(w->State & sfDragging);
    }
}

TEST_F(DesktopWindow, TheFrameIsSingleWhileDragging) {
    ui.Command(cmResize);
    ui.Then([&] {
        EXPECT_TRUE(w->State & sfDragging);
        EXPECT_EQ(ui.Text(X(0), Y(0), 1), "┌");
        EXPECT_EQ(ui.Attr(X(0), Y(0)), 0x1A);
        ui.Key(kbEnter);
    });
    ui.Run();
    EXPECT_EQ(ui.Text(X(0), Y(0), 1), "╔");
}

TEST_F(DesktopWindow, ZoomFillsTheDesktopAndComesBack) {
    ui.Click(X(16), Y(0));  // the zoom icon [↑] at columns 15..17
    ui.Run();
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 60, 20));
    EXPECT_EQ(ui.Text(55, 1, 3), "[↕]");
    ui.Command(cmZoom);
    ui.Run();
    EXPECT_EQ(w->GetBounds(), TRect(10, 4, 30, 12));
    // A double click on the top line zooms too.
    ui.Click(X(8), Y(0), true);
    ui.Run();
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 60, 20));
}

TEST_F(DesktopWindow, TheCloseIconClosesOnReleaseOverIt) {
    // Pressed on the icon but let go elsewhere: nothing.
    ui.Press(X(3), Y(0));
    ui.Release(X(10), Y(3));
    ui.Run();
    ASSERT_EQ(Desktop->First(), w);
    int iconX = X(3), iconY = Y(0);
    ui.Click(iconX, iconY);
    ui.Run();
    EXPECT_EQ(Desktop->First(), Desktop->Background);
    EXPECT_EQ(ui.Char(iconX, iconY), U'░');  // the desktop shows again
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_FALSE(TView::CommandEnabled(cmNext));
}

TEST_F(DesktopWindow, WindowCommandsFollowTheFlags) {
    struct Row {
        const char* name;
        std::uint8_t flags;
        bool close, zoom, resize;
    } rows[] = {
        {"all", wfMove | wfGrow | wfClose | wfZoom, true, true, true},
        {"move only", wfMove, false, false, true},
        {"close only", wfClose, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* x = new TWindow(TRect(0, 0, 20, 6), "X", wnNoNumber);
        x->Flags = r.flags;
        Desktop->Insert(x);
        EXPECT_EQ(TView::CommandEnabled(cmClose), r.close);
        EXPECT_EQ(TView::CommandEnabled(cmZoom), r.zoom);
        EXPECT_EQ(TView::CommandEnabled(cmResize), r.resize);
        EXPECT_TRUE(TView::CommandEnabled(cmNext));
        TView::Destroy(x);
    }
}

TEST_F(DesktopWindow, AltDigitSelectsTheNumberedWindow) {
    auto* two = new TWindow(TRect(0, 0, 20, 6), "Two", 2);
    auto* none = new TWindow(TRect(5, 5, 25, 11), "None", wnNoNumber);
    Desktop->Insert(two);
    Desktop->Insert(none);
    ASSERT_EQ(Desktop->First(), none);
    ui.Key(kbAlt1);
    ui.Run();
    EXPECT_EQ(Desktop->First(), w);
    EXPECT_EQ(Desktop->Current, w);
    ui.Key(kbAlt2);
    ui.Run();
    EXPECT_EQ(Desktop->First(), two);
    // No window 3: nothing changes (and the key is left unhandled).
    ui.Key(kbAlt3);
    ui.Run();
    EXPECT_EQ(Desktop->First(), two);
}

TEST_F(DesktopWindow, NextAndPrevCycleTheWindows) {
    auto* b = new TWindow(TRect(0, 0, 20, 6), "B", 2);
    auto* c = new TWindow(TRect(5, 5, 25, 11), "C", 3);
    Desktop->Insert(b);
    Desktop->Insert(c);
    auto front = [&] { return Desktop->First(); };
    ui.Command(cmNext);  // the back window comes to the front
    ui.Run();
    EXPECT_EQ(front(), w);
    ui.Command(cmNext);
    ui.Run();
    EXPECT_EQ(front(), b);
    ui.Command(cmPrev);  // the front window goes behind the others
    ui.Run();
    EXPECT_EQ(front(), w);
    EXPECT_EQ(Desktop->Background->Prev(), b);
}

TEST_F(DesktopWindow, OverlappingWindowsClipEachOther) {
    auto* front = new TWindow(TRect(20, 6, 40, 14), "Front", 2);
    Desktop->Insert(front);
    ui.Run();
    // The back window is now inactive: single frame; where the front one covers it, the front one shows.
    EXPECT_EQ(ui.Text(X(0), Y(0), 13), "┌────── Win ─");
    EXPECT_EQ(ui.Text(20, 7, 2), "╔═");
    EXPECT_EQ(ui.Text(X(19), Y(7), 1), " ");  // the back window's corner lies under the front window
    // Its shadow falls on the back window where that one shows.
    EXPECT_EQ(ui.Attr(40, 8), 0x08);
    // Bringing the back window forward draws it over the other.
    w->Select();
    ui.Run();
    EXPECT_EQ(ui.Text(X(19), Y(7), 1), "┘");  // the resize grip of the active window
    EXPECT_EQ(ui.Attr(X(19), Y(7)), 0x1A);
    EXPECT_EQ(ui.Text(X(0), Y(0), 1), "╔");
}

TEST(Desktop, TileAndCascadeGeometry) {
    struct Row {
        const char* name;
        int count;
        bool cascade;
        std::vector<TRect> bounds;  // front window first
    } rows[] = {
        {"tile one", 1, false, {{0, 0, 60, 20}}},
        {"tile two side by side", 2, false, {{0, 0, 30, 20}, {30, 0, 60, 20}}},
        {"tile three: the right column splits", 3, false, {{0, 0, 30, 20}, {30, 0, 60, 10}, {30, 10, 60, 20}}},
        {"tile four", 4, false, {{0, 0, 30, 10}, {0, 10, 30, 20}, {30, 0, 60, 10}, {30, 10, 60, 20}}},
        {"cascade three", 3, true, {{2, 2, 60, 20}, {1, 1, 60, 20}, {0, 0, 60, 20}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TUiHarness ui(60, 22);
        std::vector<TWindow*> ws;
        for (int i = 0; i < r.count; ++i) {
            auto* x = new TWindow(TRect(i, i, 20 + i, 8 + i), "T", wnNoNumber);
            x->Options |= ofTileable;
            Desktop->Insert(x);
            ws.insert(ws.begin(), x);
        }
        auto* fixed = new TWindow(TRect(40, 10, 58, 18), "Fixed", wnNoNumber);  // not tileable
        Desktop->InsertBefore(fixed, Desktop->Background);
        ui.Command(r.cascade ? cmCascade : cmTile);
        ui.Run();
        for (int i = 0; i < r.count; ++i) EXPECT_EQ(ws[i]->GetBounds(), r.bounds[i]) << "window " << i;
        EXPECT_EQ(fixed->GetBounds(), TRect(40, 10, 58, 18));
    }
}

TEST(Desktop, CascadeRefusesWhenTheWindowsWouldBeTooSmall) {
    TUiHarness ui(20, 10);  // a desktop of 20x8: the front window of eight would be 13x1
    std::vector<TWindow*> ws;
    for (int i = 0; i < 8; ++i) {
        auto* x = new TWindow(TRect(0, 0, 16, 6), "T", wnNoNumber);
        x->Options |= ofTileable;
        Desktop->Insert(x);
    }
    ui.Command(cmCascade);
    ui.Run();
    Desktop->ForEach([&](TView* p) {
        if (p != Desktop->Background) {
            EXPECT_EQ(p->GetBounds(), TRect(0, 0, 16, 6));
        }
    });
}

}  // namespace lecterna

namespace lecterna {

TEST(Desktop, ClosingSeveralWindowsUnderLockRedrawsOnce) {
    TUiHarness ui(60, 20);
    std::vector<TWindow*> ws;
    for (int i = 0; i < 3; ++i) {
        ws.push_back(new TWindow(TRect(i * 3, i, 30 + i * 3, 10 + i), "W", wnNoNumber));
        Desktop->Insert(ws.back());
    }
    ui.Run();
    int flushes = ui.Driver().Flushes();
    Desktop->Lock();
    while (Desktop->First() != Desktop->Background) Message(Desktop->First(), evCommand, cmClose, nullptr);
    EXPECT_EQ(ui.Driver().Flushes(), flushes);
    Desktop->Unlock();
    EXPECT_EQ(ui.Driver().Flushes(), flushes + 1);
    EXPECT_EQ(ui.Screen().find("W"), std::string::npos);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
}

TEST(Window, DestroyThenDeleteByHandIsSafe) {
    TUiHarness ui(40, 12);
    auto* w = new TWindow(TRect(0, 0, 20, 8), "W", 1);
    Desktop->Insert(w);
    {
        TDispatchScope dispatching;  // as inside an event handler: the delete waits
        TView::Destroy(w);
        EXPECT_EQ(Desktop->First(), Desktop->Background);
        delete w;
    }
    ui.Run();
}

}  // namespace lecterna
