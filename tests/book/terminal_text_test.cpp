// Text for a terminal: overstrike and SGR become styles beside plain text, every other control sequence
// stays visible, tabs count shown columns; and a chapter read so keeps plain lines with spans beside them.
#include "book/terminal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book.h"
#include "book/chapter.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

// A byte's style as a letter: . plain, B bold, U underline, R reverse, I italic, c coloured (fg or bg).
char Letter(const TTextStyle& s) {
    if (s.Plain()) return '.';
    if (s.Fg != kDefaultColour || s.Bg != kDefaultColour) return 'c';
    if (s.Flags & kStyleBold) return 'B';
    if (s.Flags & kStyleUnderline) return 'U';
    if (s.Flags & kStyleReverse) return 'R';
    if (s.Flags & kStyleItalic) return 'I';
    return '?';
}

struct TLine {
    std::string Text;
    std::string Styles;  // one letter a byte
    std::vector<TTextStyle> Full;
    bool Ends = true;
};

// The lines of input, fed whole or a byte at a time.
std::vector<TLine> Read(const std::string& input, bool byteByByte, std::uint8_t tabSize = 8, bool utf8 = false) {
    std::vector<TLine> lines;
    TTerminalText terminal(tabSize, utf8);
    auto out = [&](std::string_view text, std::span<const TTextStyle> styles, bool ends) {
        TLine line{std::string(text), std::string(text.size(), '.'), {}, ends};
        for (std::size_t i = 0; i < styles.size(); ++i) line.Styles[i] = Letter(styles[i]);
        line.Full.assign(styles.begin(), styles.end());
        lines.push_back(line);
    };
    if (byteByByte) {
        for (char c : input) terminal.Feed(std::string_view(&c, 1), out);
    } else {
        terminal.Feed(input, out);
    }
    terminal.Finish(out);
    return lines;
}

TEST(TerminalText, OverstrikeSgrAndVisibleSequences) {
    struct TCase {
        const char* name;
        std::string input;
        std::vector<std::pair<std::string, std::string>> lines;  // text and style letters
    } cases[] = {
        {"nroff bold", "N\bNA\bAM\bME\bE\n", {{"NAME", "BBBB"}}},
        {"nroff underline", "_\bf_\bi le\n", {{"fi le", "UU..."}}},
        {"underline struck after", "f\b_x\n", {{"fx", "U."}}},
        {"bullet", "+\bo item\n", {{"o item", "B....."}}},
        {"another letter wins", "a\bb\n", {{"b", "."}}},
        {"a BS with nothing before shows", "\bx\n", {{"\bx", ".."}}},
        {"a BS before a control shows", "x\b\n", {{"x\b", ".."}}},
        {"plain text has no styles", "just text\n", {{"just text", "........."}}},
        {"SGR colour and reset", "a\x1b[31mre\x1b[0mz\n", {{"arez", ".cc."}}},
        {"bold and underline, reset by 22", "\x1b[1;4mx\x1b[22my\x1b[m\n", {{"xy", "BU"}}},
        {"styles go on across lines", "\x1b[7mab\ncd\x1b[27me\n", {{"ab", "RR"}, {"cde", "RR."}}},
        {"256 and direct colours", "\x1b[38;5;208mo\x1b[48;2;1;2;3mg\x1b[39;49m.\n", {{"og.", "cc."}}},
        {"bright colours", "\x1b[92mx\x1b[0m\n", {{"x", "c"}}},
        {"a cursor move stays visible", "a\x1b[10;10Hb\n", {{"a\x1b[10;10Hb", ".........."}}},
        {"clearing the screen stays visible", "\x1b[2J\n", {{"\x1b[2J", "...."}}},
        {"OSC 52 stays visible", "\x1b]52;c;aGk=\x07!\n", {{"\x1b]52;c;aGk=\x07!", "............."}}},
        {"a title stays visible", "\x1b]0;T\x07\n", {{"\x1b]0;T\x07", "......"}}},
        {"SGR with an intermediate byte is not obeyed", "\x1b[1 mx\n", {{"\x1b[1 mx", "......"}}},
        {"a sequence cut by the line end shows", "a\x1b[3\nb\n", {{"a\x1b[3", "...."}, {"b", "."}}},
        {"an ESC at the very end shows", "a\x1b", {{"a\x1b", ".."}}},
        {"tabs count shown columns", "N\bNA\tb\n", {{"NA      b", "B........"}}},
        {"tabs after SGR", "\x1b[1mab\x1b[0m\tc\n", {{"ab      c", "BB......."}}},
        {"CR LF, CR and LF each end a line", "a\r\nb\rc\n", {{"a", "."}, {"b", "."}, {"c", "."}}},
        {"a last line without its end", "tail", {{"tail", "...."}}},
    };
    for (const TCase& c : cases) {
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", a byte at a time" : ""));
            std::vector<TLine> lines = Read(c.input, byteByByte);
            ASSERT_EQ(lines.size(), c.lines.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(lines[i].Text, c.lines[i].first);
                EXPECT_EQ(lines[i].Styles, c.lines[i].second);
                EXPECT_TRUE(lines[i].Ends);
            }
        }
    }
}

TEST(TerminalText, ColoursAreKeptExactly) {
    std::vector<TLine> lines = Read("\x1b[31;44mx\x1b[38;5;208;48;2;10;20;30my\n", false);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].Full.size(), 2u);
    EXPECT_EQ(lines[0].Full[0].Fg, kIndexed + 1);
    EXPECT_EQ(lines[0].Full[0].Bg, kIndexed + 4);
    EXPECT_EQ(lines[0].Full[1].Fg, kIndexed + 208);
    EXPECT_EQ(lines[0].Full[1].Bg, kDirect + 0x0A141E);
    // Their nearest classic colours: red is 4 and blue 1 in the attribute byte.
    EXPECT_EQ(NearestClassicColour(lines[0].Full[0].Fg), 4);
    EXPECT_EQ(NearestClassicColour(lines[0].Full[0].Bg), 1);
    EXPECT_EQ(NearestClassicColour(kDirect + 0xFFFFFF), 15);
    EXPECT_EQ(NearestClassicColour(kIndexed + 16), 0);
    EXPECT_EQ(NearestClassicColour(kDefaultColour), -1);
}

TEST(TerminalText, Utf8CharactersStrikeWhole) {
    // "é" struck over itself, as nroff makes bold in a UTF-8 locale, and an underlined "ü".
    std::vector<TLine> lines = Read("\xC3\xA9\b\xC3\xA9_\b\xC3\xBC\n", false, 8, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Text, "\xC3\xA9\xC3\xBC");
    EXPECT_EQ(lines[0].Styles, "BBUU");
}

TEST(TerminalText, ALineWithoutEndComesInPieces) {
    std::string input(TTerminalText::kMaxHeld * 2 + 10, 'x');
    std::vector<TLine> lines = Read(input, false);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0].Ends);
    EXPECT_FALSE(lines[1].Ends);
    EXPECT_TRUE(lines[2].Ends);
    EXPECT_EQ(lines[0].Text.size() + lines[1].Text.size() + lines[2].Text.size(), input.size());
}

// A chapter read as text for a terminal: plain lines (what search and printing see), spans beside them
// on the right display lines after wrapping; without Highlights the bytes stay as they were.
TEST(TerminalText, ChapterKeepsPlainLinesAndSpans) {
    testing::TTempDir dir;
    const std::string path =
        dir.Write("man.txt", "N\bNA\bAM\bME\bE\nsome words \x1b[1mbold words\x1b[0m here\n\x1b]0;x\x07\n");
    auto chapter = TChapter::Init("man");
    ASSERT_TRUE(chapter);
    std::unique_ptr<TProfileEntry> file = TProfileEntry::Init("FILE=" + path);
    chapter->Insert(file.release());
    TTextSettings settings;
    settings.Highlights = true;
    ASSERT_TRUE(chapter->LoadText(16, settings));
    // "some words bold words here" wrapped at 16 after its last blank: "some words bold " / "words here".
    ASSERT_EQ(chapter->Lines->Count, 4);
    EXPECT_EQ(chapter->Line(0), "NAME");
    EXPECT_EQ(chapter->Line(1), "some words bold ");
    EXPECT_EQ(chapter->Line(2), "words here");
    EXPECT_EQ(chapter->Line(3), "\x1b]0;x\x07");  // shown as glyphs, never obeyed
    auto spans = chapter->Styles.Of(0);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].Start, 0);
    EXPECT_EQ(spans[0].Length, 4);
    EXPECT_TRUE(spans[0].Style.Flags & kStyleBold);
    spans = chapter->Styles.Of(1);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].Start, 11);
    EXPECT_EQ(spans[0].Length, 5);  // "bold " with the blank inside the bold run
    spans = chapter->Styles.Of(2);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].Start, 0);
    EXPECT_EQ(spans[0].Length, 5);
    EXPECT_TRUE(chapter->Styles.Of(3).empty());
    std::int32_t found = -1;
    EXPECT_TRUE(chapter->Search("NAME", 0, 3, found));  // search sees the plain text
    EXPECT_EQ(found, 0);

    // The same file in a book that does not ask: byte for byte as before.
    ASSERT_TRUE(chapter->LoadText(16, TTextSettings{}));
    EXPECT_EQ(chapter->Line(0), "N\bNA\bAM\bME\bE");
    EXPECT_TRUE(chapter->Styles.Empty());
}

}  // namespace
}  // namespace lecterna
