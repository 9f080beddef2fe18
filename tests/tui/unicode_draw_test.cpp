// Text beyond ASCII through the drawing calls and onto the memory driver's screen: scripts, wide
// characters at edges, sideways cuts, marks and stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/utf8_text.h"
#include "support/ui_harness.h"
#include "terminal/cell_text.h"
#include "tui/desktop.h"
#include "tui/draw_buffer.h"
#include "tui/window.h"

namespace lecterna {

namespace {

// The text of cells [0, n) as the memory driver reads them back, with | for the right half of a wide one.
std::string Shown(const TDrawBuffer& b, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (b[i].Continues())
            out += '|';
        else
            AppendCellText(out, b[i]);
    }
    return out;
}

// Draws a line of text from a column of its own (negative: scrolled sideways), then is clipped by its
// size like any view.
class TTextLine : public TView {
public:
    TTextLine(const TRect& r, std::string text, int from = 0) : TView(r), text_(std::move(text)), from_(from) {}
    void Draw() override {
        TDrawBuffer b;
        b.MoveChar(0, U'.', 0x70, Size.X);
        b.MoveStr(-from_, text_, 0x70);
        WriteLine(0, 0, Size.X, Size.Y, b);
    }
    std::string text_;
    int from_;
};

}  // namespace

TEST(UnicodeDraw, ScriptsTakeTheirColumns) {
    std::string kept;
    AppendUtf8(kept, RawByteChar(0x9C));
    struct TCase {
        const char* name;
        std::string text;
        std::string shown;  // the cells, | for the right half of a wide character
        int columns;
    } cases[] = {
        {"Latin with accents", "K\u00f6ln \u00c6r\u00f8sk\u00f8bing", "K\u00f6ln \u00c6r\u00f8sk\u00f8bing", 15},
        {"Greek", "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1",
         "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", 8},
        {"Cyrillic", "\u041f\u0440\u0438\u0432\u0435\u0442", "\u041f\u0440\u0438\u0432\u0435\u0442", 6},
        {"CJK", "\u65e5\u672c\u8a9e", "\u65e5|\u672c|\u8a9e|", 6},
        {"emoji", "\U0001F600 ok", "\U0001F600| ok", 5},
        {"combining marks join the letter before", "e\u0301te\u0301\u0323", "e\u0301te\u0301\u0323", 3},
        {"an emoji sequence is one character", "\U0001F469\u200D\U0001F4BBx", "\U0001F469\u200D\U0001F4BB|x", 3},
        {"a mark with nothing before it stands on a space", "\u0301a", " \u0301a", 2},
        {"invalid bytes show as U+FFFD", "a\xFF\xC3(b", "a\uFFFD\uFFFD(b", 5},
        {"a kept byte shows as U+FFFD", "x" + kept, "x\uFFFD", 2},
        {"controls show as their glyphs", std::string("\x01\x1b\x7f", 3), "\u263A\u2190\u2302", 3},
        {"C1 controls show as U+FFFD", "\u0085", "\uFFFD", 1},
        {"direction and zero-width controls show as a dot", "\u202Eab\u200B", "\u00B7ab\u00B7", 4},
        {"a soft hyphen shows as a hyphen", "co\u00ADop", "co-op", 5},
        {"an unassigned code point shows as U+FFFD", "\u0378", "\uFFFD", 1},
        // Runs of plain characters, and what ends them.
        {"marks after a run join its last letter", "ab\u00e9\u0301c\u65e5\u0323d", "ab\u00e9\u0301c\u65e5\u0323|d", 7},
        {"a control ends a run", "\u00e9\u00e9\x01x", "\u00e9\u00e9\u263Ax", 4},
        {"an unassigned code point in a run", "a\u00e9\u0378b", "a\u00e9\uFFFDb", 4},
        {"a four-byte character after a run", "\u00e9\U0001F600", "\u00e9\U0001F600|", 3},
        {"a kept byte after a run", "\u00e9" + kept + "\u00e9", "\u00e9\uFFFD\u00e9", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawBuffer b;
        b.MoveChar(0, U'.', 0x07, 40);
        EXPECT_EQ(b.MoveStr(0, c.text, 0x1E), c.columns);
        EXPECT_EQ(Shown(b, c.columns), c.shown);
        EXPECT_EQ(b[c.columns].ch, U'.');  // nothing beyond its columns
        EXPECT_EQ(static_cast<int>(TextColumns(c.text)), c.columns);  // the rule wrapping counts by
        EXPECT_EQ(b[0].attr, 0x1E);
    }
}

TEST(UnicodeDraw, HotKeyTextsCountColumns) {
    EXPECT_EQ(CStrLen("~\u00c9~dition"), 7);
    EXPECT_EQ(CStrLen("\u65e5~\u672c~"), 4);
    TDrawBuffer b;
    EXPECT_EQ(b.MoveCStr(0, "~\u00c9~d\u65e5", 0x0170), 4);
    EXPECT_EQ(Shown(b, 4), "\u00c9d\u65e5|");
    EXPECT_EQ(b[0].attr, 0x01);
    EXPECT_EQ(b[1].attr, 0x70);
    EXPECT_EQ(b[3].attr, 0x70);
    // "~~" is a "~" of the text, as in a loose text's title made from a file name.
    EXPECT_EQ(CStrLen("a~~b"), 3);
    EXPECT_EQ(b.MoveCStr(0, "~~x~y~", 0x0170), 3);
    EXPECT_EQ(Shown(b, 3), "~xy");
    EXPECT_EQ(b[1].attr, 0x70);
    EXPECT_EQ(b[2].attr, 0x01);
    // A mark right after a hot key still joins its letter.
    b.MoveCStr(0, "~e~\u0301x", 0x0170);
    EXPECT_EQ(Shown(b, 2), "e\u0301x");
}

TEST(UnicodeDraw, AWideCharacterCutByTheBufferEdgeLeavesASpace) {
    TDrawBuffer b;
    b.MoveChar(0, U'.', 0x07, TDrawBuffer::kMaxWidth);
    EXPECT_EQ(b.MoveStr(TDrawBuffer::kMaxWidth - 1, "\u65e5", 0x70), 1);
    EXPECT_EQ(b[TDrawBuffer::kMaxWidth - 1].ch, U' ');
    EXPECT_EQ(b[TDrawBuffer::kMaxWidth - 1].width, 1);
    // Scrolled sideways into its middle: the half still in sight is a space, the rest as it was.
    EXPECT_EQ(b.MoveStr(-1, "\u65e5\u672cx", 0x70), 4);
    EXPECT_EQ(Shown(b, 5), " \u672c|x.");
    EXPECT_EQ(b.MoveStr(-2, "\u65e5\u672cx", 0x70), 3);
    EXPECT_EQ(Shown(b, 3), "\u672c|x");
    // A mark whose letter was cut off is dropped with it.
    EXPECT_EQ(b.MoveStr(-1, "e\u0301z", 0x70), 1);
    EXPECT_EQ(Shown(b, 1), "z");
    // A wide glyph repeated fills pairs of cells; MoveChar of a mark puts it on spaces.
    b.MoveChar(0, U'\u65e5', 0x70, 4);
    EXPECT_EQ(Shown(b, 4), "\u65e5|\u65e5|");
}

TEST(UnicodeDraw, ARunOfWideCharactersDrawsAsEachOneAlone) {
    const int kW = TDrawBuffer::kMaxWidth;
    const struct {
        int indent;
        std::vector<std::string> chars;
    } rows[] = {
        {0, {"a", "\u65e5", "\u672c", "\u8a9e", "\uac00", "b"}},
        {kW - 7, {"a", "\u65e5", "\u672c", "\u8a9e", "\u4e2d"}},  // the last is past the edge
        {kW - 6, {"a", "\u65e5", "\u672c", "\u8a9e"}},  // the last is cut by the edge
        {kW - 3, {"a", "\u65e5", "\u672c"}},
        {-3, {"\u65e5", "\u672c", "\u8a9e", "a", "\u65e5", "\u672c"}},  // scrolled sideways
        {-2, {"a", "\u65e5", "\u672c", "\u8a9e"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.indent);
        std::string text;
        for (const std::string& c : row.chars) text += c;
        TDrawBuffer whole, each;
        for (int pass = 0; pass < 2; ++pass) {  // the first also learns the characters
            whole.MoveChar(0, U'.', 0x07, kW);
            whole.MoveStr(row.indent, text, 0x70);
        }
        each.MoveChar(0, U'.', 0x07, kW);
        int x = row.indent;
        for (const std::string& c : row.chars) {
            each.MoveStr(x, c, 0x70);
            x += static_cast<int>(TextColumns(c));
        }
        for (int i = 0; i < kW; ++i) ASSERT_TRUE(whole[i] == each[i]) << "cell " << i;
    }
    // A mark after a run joins its last character.
    TDrawBuffer b;
    for (int pass = 0; pass < 2; ++pass) b.MoveStr(0, "a\u65e5\u672c\u0301x", 0x70);
    EXPECT_EQ(Shown(b, 6), "a\u65e5|\u672c\u0301|x");
}

TEST(UnicodeDraw, AWideCharacterIsNeverCutInHalfOnScreen) {
    TUiHarness ui(30, 10);  // the desktop is rows 1..8
    // A view of five columns: the wide character in its last column has no room for its right half.
    Desktop->Insert(new TTextLine(TRect(0, 0, 5, 1), "ab\u65e5\u672c"));
    // Scrolled one column into a wide character.
    Desktop->Insert(new TTextLine(TRect(0, 1, 6, 2), "\u65e5\u672cxy", 1));
    // A wide character at the screen's right edge.
    Desktop->Insert(new TTextLine(TRect(27, 2, 30, 3), "ab\u65e5"));
    ui.Run();
    EXPECT_EQ(ui.Text(0, 1, 6), "ab\u65e5 \u2591");
    EXPECT_EQ(ui.Driver().Cell(4, 1).width, 1);
    EXPECT_EQ(ui.Text(0, 2, 7), " \u672cxy.\u2591");
    EXPECT_EQ(ui.Text(26, 3, 4), "\u2591ab ");
    // A window over the right half of a wide character: its left half becomes a space.
    Desktop->Insert(new TTextLine(TRect(0, 4, 8, 5), "\u65e5\u672c\u8a9e\u65e5"));
    auto* w = new TWindow(TRect(3, 3, 12, 8), "W", wnNoNumber);
    Desktop->Insert(w);
    ui.Run();
    EXPECT_EQ(ui.Text(0, 5, 4), "\u65e5 \u2551");
    EXPECT_EQ(ui.Driver().Cell(2, 5).width, 1);
    // Moved away, the row is whole again.
    w->MoveTo(20, 3);
    ui.Run();
    EXPECT_EQ(ui.Text(0, 5, 8), "\u65e5\u672c\u8a9e\u65e5");
}

}  // namespace lecterna
