// TInputLine: editing keys, selection, the mouse, scrolling and the data record.
#include "tui/input_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "controls_harness.h"
#include "tui/button.h"

namespace lecterna {

namespace {

struct InputLineTest : TControlsFixture {
    TInputLine* line = nullptr;
    // A 12-cell field (10 visible characters) at dialog (3, 2), MaxLen 10, and a second control to
    // take the focus away.
    void Make(const std::string& text, int maxLen = 10, int width = 12) {
        // One cell at each side is kept for the scroll arrows, so a width of 12 leaves 10 for
        // text.
        line = Add(new TInputLine(TRect(3, 2, 3 + width, 3), maxLen));
        Add(new TInputLine(TRect(3, 4, 15, 5), 10));
        // Set before Show, because Show gives the line the focus and that selects the text present
        // at that moment.
        line->Data = text;
        Show();
    }
};

}  // namespace

TEST_F(InputLineTest, EditingKeys) {
    constexpr std::uint8_t S = kbLeftShift;
    struct Key {
        TKeyCode code;
        std::uint8_t shift = 0;
    };
    struct Row {
        const char* name;
        const char* text;
        std::vector<Key> keys;
        const char* typed;  // after the keys
        const char* result;
        int cursor;
    } rows[] = {
        {"typing into an empty line", "", {}, "abc", "abc", 3},
        {"focus selects all and typing replaces it", "hello", {}, "x", "x", 1},
        {"Home then typing inserts", "hello", {{kbHome}}, "x", "xhello", 1},
        {"End and Backspace", "hello", {{kbEnd}, {kbBack}}, "", "hell", 4},
        {"Backspace erases the selection", "hello", {{kbBack}}, "", "", 0},
        {"Del erases the selection", "hello", {{kbDel}}, "", "", 0},
        {"Left twice and Del", "hello", {{kbEnd}, {kbLeft}, {kbLeft}, {kbDel}}, "", "helo", 3},
        {"Right past the end stays", "ab", {{kbEnd}, {kbRight}, {kbRight}}, "c", "abc", 3},
        {"Backspace at the start does nothing", "ab", {{kbHome}, {kbBack}}, "", "ab", 0},
        {"Del at the end does nothing", "ab", {{kbEnd}, {kbDel}}, "", "ab", 2},
        {"Shift+Left selects, typing replaces", "hello", {{kbEnd}, {kbLeft, S}, {kbLeft, S}}, "X", "helX", 4},
        {"Shift+Home then Del", "hello", {{kbEnd}, {kbLeft}, {kbHome, S}, {kbDel}}, "", "o", 0},
        {"Shift+End from the middle", "hello", {{kbHome}, {kbRight}, {kbEnd, S}}, "y", "hy", 2},
        {"Shift+Right twice, then back once",
         "hello",
         {{kbHome}, {kbRight, S}, {kbRight, S}, {kbLeft, S}},
         "Z",
         "Zello",
         1},
        {"Ctrl+Left goes to the word start", "a bc  def", {{kbEnd}, {kbCtrlLeft}}, "X", "a bc  Xdef", 7},
        {"Ctrl+Left twice", "a bc  def", {{kbEnd}, {kbCtrlLeft}, {kbCtrlLeft}}, "X", "a Xbc  def", 3},
        {"Ctrl+Right goes to the next word",
         "a bc  def",
         {{kbHome}, {kbCtrlRight}, {kbCtrlRight}},
         "X",
         "a bc  Xdef",
         7},
        {"Shift+Ctrl+Right selects a word and its blanks",
         "ab  cd",
         {{kbHome}, {kbCtrlRight, S}, {kbDel}},
         "",
         "cd",
         0},
        {"Ins overwrites", "hello", {{kbHome}, {kbIns}}, "XY", "XYllo", 2},
        {"overwriting past the end appends", "ab", {{kbEnd}, {kbIns}}, "cd", "abcd", 4},
        {"Ins twice inserts again", "ab", {{kbHome}, {kbIns}, {kbIns}}, "X", "Xab", 1},
        {"no input beyond MaxLen", "", {}, "abcdefghijKL", "abcdefghij", 10},
        {"a full line takes nothing in the middle", "abcdefghij", {{kbHome}}, "X", "abcdefghij", 0},
        {"typing over a selection of a full line", "abcdefghij", {}, "X", "X", 1},
        {"Ctrl+Y clears", "hello", {{kbHome}, {CtrlKey('y')}}, "", "", 0},
        {"characters of any script are text, kept as typed", "", {}, "\u00e4\u00df\u65e5", "\u00e4\u00df\u65e5", 7},
        {"Left steps over a wide character", "a\u65e5b", {{kbEnd}, {kbLeft}, {kbLeft}}, "X", "aX\u65e5b", 2},
        {"Right steps over a letter and its marks", "e\u0301\u0323x", {{kbHome}, {kbRight}}, "Y", "e\u0301\u0323Yx", 6},
        {"Backspace erases a letter with its marks", "e\u0301x", {{kbEnd}, {kbLeft}, {kbBack}}, "", "x", 0},
        {"Del erases a whole wide character", "\u65e5\u672c", {{kbHome}, {kbDel}}, "", "\u672c", 0},
        {"a typed mark joins the letter before", "", {}, "e\u0301", "e\u0301", 3},
        {"overwriting takes a whole character's place", "\u65e5\u672c", {{kbHome}, {kbIns}}, "a", "a\u672c", 1},
        {"overwriting with a mark adds it", "ab", {{kbHome}, {kbIns}, {kbRight}}, "\u0301", "a\u0301b", 3},
        {"MaxLen counts bytes: a character that does not fit is left out",
         "",
         {},
         "\u65e5\u65e5\u65e5\u65e5",
         "\u65e5\u65e5\u65e5",
         9},
        {"Ctrl+Left by words of any script",
         "\u0416 \u0416\u65e5",
         {{kbEnd}, {kbCtrlLeft}},
         "X",
         "\u0416 X\u0416\u65e5",
         4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();
        Make(r.text);
        for (const Key& k : r.keys) ui.Key(k.code, k.shift);
        ui.Text(r.typed);
        ui.Run();
        EXPECT_EQ(line->Data, r.result);
        EXPECT_EQ(line->CurPos, r.cursor);
    }
}

// Tab is left to the dialog, which moves the focus and does not alter the text. Shift+Tab comes
// back, and the new focus selects "abc" again, so "z" replaces it.
TEST_F(InputLineTest, KeysItDoesNotTakeGoOn) {
    Make("abc");
    ui.Key(kbTab);  // to the second line
    ui.Run();
    EXPECT_FALSE(line->GetState(sfFocused));
    EXPECT_EQ(line->Data, "abc");
    ui.Key(kbShiftTab);
    ui.Text("z");
    ui.Run();
    EXPECT_EQ(line->Data, "z");  // back again: selected whole, so typing replaces
}

TEST_F(InputLineTest, DrawsTextSelectionCursorAndScrollArrows) {
    // With the cursor after the tenth character, the six visible ones are those at offsets 4 to 9.
    // The cursor cell is then 3 + 1 + (10 - 4) = 10, the last cell of the field, where no arrow is
    // drawn because no text follows.
    Make("abcdefghij", 20, 8);  // 6 visible characters
    // Focused with everything selected: the end shows, the left arrow tells of more text.
    EXPECT_EQ(ui.Text(X(3), Y(2), 8), "◄efghij ");
    EXPECT_EQ(ui.Attr(X(4), Y(2)), 0x2F);  // selected
    EXPECT_EQ(ui.Attr(X(3), Y(2)), 0x1A);  // the arrow
    EXPECT_EQ(ui.Driver().CursorX(), X(10));
    EXPECT_EQ(ui.Driver().CursorY(), Y(2));
    ui.Key(kbHome);
    ui.Run();
    EXPECT_EQ(ui.Text(X(3), Y(2), 8), " abcdef►");
    EXPECT_EQ(ui.Attr(X(4), Y(2)), 0x1F);  // no selection now
    // Offset 0 with nothing scrolled: 3 + 1 + 0.
    EXPECT_EQ(ui.Driver().CursorX(), X(4));
    // Ins switches to overwriting, which the cursor shows by its block shape.
    ui.Key(kbIns);
    ui.Run();
    EXPECT_EQ(ui.Driver().CursorShape(), TCursorShape::Block);
    ui.Key(kbTab);
    ui.Run();
    // Unfocused: the start shows, without selection.
    EXPECT_EQ(ui.Text(X(3), Y(2), 8), " abcdef►");
}

TEST_F(InputLineTest, WideCharactersScrollAndPlaceTheCursorByColumns) {
    Make("\u65e5\u672c\u8a9eabc", 20, 8);  // 6 visible columns
    // Focused with everything selected: as many characters as fit end at the cursor, after the text.
    EXPECT_EQ(ui.Text(X(3), Y(2), 8), "\u25c4\u8a9eabc  ");
    EXPECT_EQ(ui.Driver().CursorX(), X(9));
    ui.Key(kbHome);
    ui.Run();
    EXPECT_EQ(ui.Text(X(3), Y(2), 8), " \u65e5\u672c\u8a9e\u25ba");
    EXPECT_EQ(ui.Driver().CursorX(), X(4));
    ui.Key(kbRight);
    ui.Key(kbRight, kbLeftShift);
    ui.Run();
    EXPECT_EQ(ui.Driver().CursorX(), X(8));  // two wide characters on
    EXPECT_EQ(ui.Attr(X(6), Y(2)), 0x2F);  // the second one selected, both its cells
    EXPECT_EQ(ui.Attr(X(7), Y(2)), 0x2F);
    EXPECT_EQ(ui.Attr(X(8), Y(2)), 0x1F);
    // A click on the right half of a wide character places the cursor before it.
    ui.Click(X(7), Y(2));
    ui.Text("|");
    ui.Run();
    EXPECT_EQ(line->Data, "\u65e5|\u672c\u8a9eabc");
}

// The character at offset i is at dialog column 4 + i, so a click at column 6 puts the cursor at
// offset 2. A drag selects from the offset pressed to the offset reached: from column 5 to 8 is 1
// to 4, "bcd", and X leaves "aXef". Leftwards from 8 to 4 is 4 to 0, and Del leaves "ef". Column
// 13 would be offset 9, past the six characters, and is held to 6.
TEST_F(InputLineTest, Mouse) {
    struct Row {
        const char* name;
        std::function<void(InputLineTest&)> input;
        const char* typed;
        const char* result;
    } rows[] = {
        {"a click places the cursor", [](InputLineTest& t) { t.ui.Click(t.X(6), t.Y(2)); }, "X", "abXcdef"},
        {"a click beyond the text goes to its end", [](InputLineTest& t) { t.ui.Click(t.X(13), t.Y(2)); }, "X",
         "abcdefX"},
        {"dragging selects",
         [](InputLineTest& t) {
             t.ui.Press(t.X(5), t.Y(2));
             t.ui.Move(t.X(8), t.Y(2));
             t.ui.Release(t.X(8), t.Y(2));
         },
         "X", "aXef"},
        {"dragging leftwards selects too",
         [](InputLineTest& t) {
             t.ui.Press(t.X(8), t.Y(2));
             t.ui.Move(t.X(4), t.Y(2));
             t.ui.Release(t.X(4), t.Y(2));
         },
         "", "ef"},  // typed nothing: Del below
        {"a double click selects all",
         [](InputLineTest& t) {
             t.ui.Click(t.X(6), t.Y(2));
             // The last argument marks the click as the second of a double click.
             t.ui.Click(t.X(6), t.Y(2), true);
         },
         "Q", "Q"},
        {"a click from another control focuses the line",
         [](InputLineTest& t) {
             t.ui.Key(kbTab);
             t.ui.Click(t.X(5), t.Y(2));
         },
         "X", "aXbcdef"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();
        Make("abcdef");
        r.input(*this);
        // An empty string stands for pressing Del, which shows what the mouse selected by removing
        // it.
        if (*r.typed)
            ui.Text(r.typed);
        else
            ui.Key(kbDel);
        ui.Run();
        EXPECT_EQ(line->Data, r.result);
    }
}

TEST_F(InputLineTest, ScrollArrowsScrollWhileHeld) {
    Make("abcdefghijklmnop", 20, 8);
    // The focus leaves the end of the text in view; Home brings back the start, so there is text
    // to the right to scroll to.
    ui.Key(kbHome);
    ui.Run();
    // Column 10 is the last of the 8 cells from column 3. The press itself scrolls by one; more
    // steps need time to pass with the button held.
    ui.Press(X(10), Y(2));  // the right arrow
    ui.Then([&] {
        EXPECT_EQ(line->FirstPos, 1);
        ui.Advance(TProgram::kAutoDelayMs);  // the first repeat
    });
    // The release is a step of its own, so the button is still down when the clock has moved on.
    ui.Then([&] { ui.Release(X(10), Y(2)); });
    ui.Run();
    EXPECT_GE(line->FirstPos, 1);
    // The arrow takes three bytes in UTF-8, hence substr(0, 3) for one cell.
    EXPECT_EQ(ui.Text(X(3), Y(2), 8).substr(0, 3), "◄");
}

TEST_F(InputLineTest, DataRecordIsALengthByteAndTheText) {
    line = Add(new TInputLine(TRect(3, 2, 15, 3), 5));
    // MaxLen 5 plus the length byte.
    EXPECT_EQ(line->DataSize(), 6u);
    unsigned char rec[6] = {9, 'a', 'b', 'c', 'd', 'e'};  // a length above MaxLen is cut
    line->SetData(rec);
    EXPECT_EQ(line->Data, "abcde");
    unsigned char out[6];
    // Filled with a value other than zero, so the comparison shows that GetData writes the unused
    // bytes after "xy" as zeros too.
    std::memset(out, 0xEE, sizeof out);
    line->Data = "xy";
    line->GetData(out);
    const unsigned char expected[6] = {2, 'x', 'y', 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out, expected, 6));

    // Through ExecuteDialog: typed text comes back, Cancel leaves the record alone.
    unsigned char record[6] = {3, 'o', 'l', 'd', 0, 0};
    // This dialog has no default button, so Enter does not end it and Esc then cancels. The length
    // byte still being 3 shows that "new!" was not written back.
    EXPECT_EQ(Execute(record,
                      [&] {
                          ui.Text("new!");
                          ui.Key(kbEnter);
                          ui.Key(kbEsc);
                      }),
              cmCancel);
    EXPECT_EQ(record[0], 3);
    Fresh();
    Add(new TInputLine(TRect(3, 2, 15, 3), 5));
    // With a default OK button, Enter ends the dialog and the text goes into the record. "new!"
    // replaces "old" whole because the line is selected when it gets the focus.
    Add(new TButton(TRect(3, 5, 13, 7), "O~K~", cmOK, bfDefault));
    EXPECT_EQ(Execute(record,
                      [&] {
                          ui.Text("new!");
                          ui.Key(kbEnter);
                      }),
              cmOK);
    // The text has no terminating zero of its own to rely on, so its length comes from the first
    // byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 1), record[0]), "new!");
}

}  // namespace lecterna
