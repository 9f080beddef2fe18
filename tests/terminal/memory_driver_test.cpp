#include "terminal/memory_driver.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "terminal/event_text.h"

namespace lecterna {
namespace {

std::vector<TCell> Cells(const std::u32string& chars, std::uint8_t attr = 0x1F) {
    std::vector<TCell> cells;
    for (char32_t c : chars) cells.push_back(TCell{c, attr});
    return cells;
}

TEST(MemoryDriver, WriteRowClipsToTheScreen) {
    struct TRow {
        const char* name;
        int x, y;
        const char* expected;  // row 1 of a 6 x 3 screen
    } rows[] = {
        {"inside", 1, 1, " abcd "},       {"cut on the left", -2, 1, "cd    "}, {"cut on the right", 4, 1, "    ab"},
        {"wholly left", -4, 1, "      "}, {"wholly right", 6, 1, "      "},     {"row above", 0, -1, "      "},
        {"row below", 0, 3, "      "},    {"far left", INT_MIN, 1, "      "},   {"far right", INT_MAX, 1, "      "},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TMemoryDriver screen(6, 3);
        auto cells = Cells(U"abcd");
        screen.WriteRow(row.x, row.y, cells.data(), static_cast<int>(cells.size()));
        EXPECT_EQ(screen.RowText(1), row.expected);
        EXPECT_EQ(screen.RowText(0), "      ");
        EXPECT_EQ(screen.RowText(2), "      ");
    }
}

TEST(MemoryDriver, ReadsBackGlyphsAttributesAndPlaces) {
    TMemoryDriver screen(8, 2);
    auto cells = Cells(U"☺═░x");
    cells[3].attr = 0x4E;
    screen.WriteRow(2, 1, cells.data(), 4);
    EXPECT_EQ(screen.RowText(1), "  ☺═░x  ");
    EXPECT_EQ(screen.ScreenText(), "\n  ☺═░x");
    EXPECT_EQ(screen.Text(3, 1, 2), "═░");
    EXPECT_EQ(screen.Text(-5, 1, 8), "  ☺");
    EXPECT_EQ(screen.Text(6, 1, INT_MAX), "  ");
    EXPECT_EQ(screen.Text(0, 5, 3), "");
    EXPECT_EQ(screen.Attr(2, 1), 0x1F);
    EXPECT_EQ(screen.Attr(5, 1), 0x4E);
    EXPECT_EQ(screen.Attr(0, 0), 0x07);
    // Off the screen a cell reads as blank instead of reading past the buffer.
    EXPECT_EQ(screen.Cell(8, 0), TCell{});
    EXPECT_EQ(screen.Cell(-1, 1), TCell{});
    EXPECT_EQ(screen.Cell(0, 2), TCell{});

    int x = -1, y = -1;
    // The column counts cells, though the glyphs before it take several bytes.
    ASSERT_TRUE(screen.Find("x", x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 1);
    ASSERT_TRUE(screen.Find("═░", x, y));
    EXPECT_EQ(x, 3);
    EXPECT_FALSE(screen.Find("xy", x, y));
    EXPECT_TRUE(screen.Contains("☺═"));
    EXPECT_TRUE(screen.RowContains(1, "░x"));
    EXPECT_FALSE(screen.RowContains(0, "x"));
}

TEST(MemoryDriver, InputComesOutInOrder) {
    TMemoryDriver screen;
    TInputEvent event;
    EXPECT_FALSE(screen.GetEvent(event, -1));  // never waits, even "for ever"
    screen.PushKey(kbF3);
    screen.PushKey(kbCtrlF3, kbCtrlShift);
    screen.PushText("ab");
    screen.PushClick(10, 5, true);
    // The move reports button 1 as held although the click before it ended with a release.
    screen.PushMouseMove(11, 5);
    screen.PushWheel(3, 4, 1);
    // Two keys, two letters, a click counted as down and up, one move and one wheel step make 8.
    EXPECT_EQ(screen.InputSize(), 8u);
    std::string got;
    while (screen.GetEvent(event, 0)) got += EventText(event) + "; ";
    EXPECT_EQ(got,
              "KEY 3D00; KEY 6000 S04; KEY 0061; KEY 0062; MOUSE DOWN 10 5 B1 DOUBLE; MOUSE UP 10 5 B0; "
              "MOUSE MOVE 11 5 B1; MOUSE WHEEL 3 4 +1; ");
    EXPECT_TRUE(screen.InputEmpty());
}

TEST(MemoryDriver, ResizeTakesEffectWhenRead) {
    TMemoryDriver screen(10, 4);
    auto cells = Cells(U"abc");
    screen.WriteRow(0, 0, cells.data(), 3);
    screen.Resize(20, 6);
    screen.PushKey('z');
    EXPECT_EQ(screen.Width(), 10);
    EXPECT_EQ(screen.RowText(0), "abc       ");

    TInputEvent event;
    ASSERT_TRUE(screen.GetEvent(event, 0));
    EXPECT_EQ(EventText(event), "RESIZE 20 6");
    EXPECT_EQ(screen.Width(), 20);
    EXPECT_EQ(screen.Height(), 6);
    EXPECT_EQ(screen.ScreenText(), "\n\n\n\n\n");

    // Sizes below one cell, queued or pushed directly, stay a usable screen.
    screen.Resize(0, -3);
    TInputEvent tiny;
    tiny.kind = TInputKind::Resize;
    screen.PushEvent(tiny);
    ASSERT_TRUE(screen.GetEvent(event, 0));  // the key queued before
    ASSERT_TRUE(screen.GetEvent(event, 0));
    EXPECT_EQ(EventText(event), "RESIZE 1 1");
    ASSERT_TRUE(screen.GetEvent(event, 0));
    EXPECT_EQ(EventText(event), "RESIZE 1 1");
    EXPECT_EQ(screen.RowText(0), " ");
}

TEST(MemoryDriver, RecordsCursorFlushBeepAndSuspend) {
    TMemoryDriver screen;
    screen.SetCursor(4, 7);
    screen.SetCursorShape(TCursorShape::Block);
    screen.Flush();
    screen.Flush();
    screen.Beep();
    screen.Suspend();
    EXPECT_EQ(screen.CursorX(), 4);
    EXPECT_EQ(screen.CursorY(), 7);
    EXPECT_EQ(screen.CursorShape(), TCursorShape::Block);
    EXPECT_EQ(screen.Flushes(), 2);
    EXPECT_EQ(screen.Beeps(), 1);
    EXPECT_TRUE(screen.Suspended());
    screen.Resume();
    EXPECT_FALSE(screen.Suspended());
}

}  // namespace
}  // namespace lecterna
