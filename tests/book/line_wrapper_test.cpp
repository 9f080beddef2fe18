// The chapter line wrapper: the wrap cases, line ends of both file kinds, and agreement with a byte-by-byte
// model of the wrapping rules on random text.
#include "book/line_wrapper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lecterna {
namespace {

// In UTF-8 the pieces end between characters, as the decoder hands them over.
std::vector<std::string> Wrap(std::string_view text, int width, std::size_t piece = 0, int tabSize = 1,
                              bool utf8 = false) {
    std::vector<std::string> lines;
    auto sink = [&](std::string_view line) { lines.emplace_back(line); };
    TLineWrapper wrapper(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(tabSize), utf8);
    if (piece == 0) piece = text.size() + 1;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = std::min(piece, text.size() - i);
        while (utf8 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        wrapper.Feed(text.substr(i, n), sink);
        i += n;
    }
    wrapper.Finish(sink);
    return lines;
}

struct TWrapCase {
    const char* name;
    int width;
    std::string text;
    std::vector<std::string> lines;
};

std::vector<TWrapCase> WrapCases() {
    std::string long300(300, 'x');
    // A line wraps as soon as it is full, without waiting for the next character. At width 10,
    // abcdefghij goes out on its tenth letter, so the CR LF after it ends a second, empty line. In
    // abc,defghijk the line is full at i; abc, goes out and defghi is carried on, to be joined by
    // jk.
    return {
        {"break at the last space", 10, "aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
        {"break keeps the space on the head", 10, "aaaa bbbbbbbb", {"aaaa ", "bbbbbbbb"}},
        {"break at a comma", 10, "abc,defghijk", {"abc,", "defghijk"}},
        {"hard cut without a break", 10, "abcdefghijklm", {"abcdefghij", "klm"}},
        {"wrapped head loses leading spaces", 10, "  ab cdefghij", {"ab ", "cdefghij"}},
        {"short line keeps its indent", 10, "  ab", {"  ab"}},
        {"exactly the width, then an empty line", 10, "abcdefghij\r\nx", {"abcdefghij", "", "x"}},
        {"break character last: nothing carried", 10, "abcdefghi,jk", {"abcdefghi,", "jk"}},
        {"a head of only spaces is empty", 10, "          x", {"", "x"}},
        {"width 1", 1, "ab ,", {"a", "b", "", ","}},
        {"width 255 keeps 255", 255, long300.substr(0, 255) + "\r\n", {long300.substr(0, 255), ""}},
        {"width 255 cuts 300", 255, long300, {long300.substr(0, 255), long300.substr(255)}},
        {"empty text", 10, "", {}},
        {"empty lines between", 10, "ab\r\n\r\ncd", {"ab", "", "cd"}},
        {"final CR LF adds no line", 10, "ab\r\ncd\r\n", {"ab", "cd"}},
        {"a lone CR is an empty line", 10, "\r", {""}},
        {"CR alone ends lines", 10, "ab\rcd\r", {"ab", "cd"}},
        {"a lone LF in a CR LF file ends a line", 10, "ab\r\ncd\nef\r\n", {"ab", "cd", "ef"}},
        {"LF CR is two line ends", 10, "ab\n\rcd", {"ab", "", "cd"}},
        {"LF alone before the first line end is text", 10, "abc", {"abc"}},
        {"LF-only file", 10, "ab\ncd\n\nef", {"ab", "cd", "", "ef"}},
        {"Unix file takes CR LF and CR too", 10, "ab\ncd\r\nef\rgh\r\r\n", {"ab", "cd", "ef", "gh", ""}},
        {"tab is one space", 10, "a\tb", {"a b"}},
        {"tab can fill and wrap", 4, "abc\td", {"abc ", "d"}},
        {"control bytes and Ctrl-Z are text", 10, std::string("a\x1a\x01\0b", 5), {std::string("a\x1a\x01\0b", 5)}},
        {"wrap then CR", 5, "ab cdef\r\ngh", {"ab ", "cdef", "gh"}},
    };
}

TEST(LineWrapper, Cases) {
    for (const TWrapCase& c : WrapCases()) {
        for (bool utf8 : {false, true}) {  // ASCII wraps the same read either way
            SCOPED_TRACE(std::string(c.name) + (utf8 ? " (UTF-8)" : ""));
            EXPECT_EQ(Wrap(c.text, c.width, 0, 1, utf8), c.lines);
            // The stream hands the text over in pieces; a CR LF or a wrap may fall on any boundary.
            EXPECT_EQ(Wrap(c.text, c.width, 1, 1, utf8), c.lines);
            EXPECT_EQ(Wrap(c.text, c.width, 3, 1, utf8), c.lines);
        }
    }
}

// Scripts in UTF-8: widths in screen columns, and no line ends inside a character.
TEST(LineWrapper, ScriptsWrapByColumns) {
    const std::string cjk40 = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "\u65E5";
        return s;
    }();
    std::string cyrillic80;
    for (int i = 0; i < 80; ++i) cyrillic80 += "\u0416";
    const TWrapCase cases[] = {
        {"Latin with accents count one column",
         10,
         "\u00e9\u00e9\u00e9\u00e9 \u00e9\u00e9\u00e9\u00e9\u00e9 x",
         {"\u00e9\u00e9\u00e9\u00e9 ", "\u00e9\u00e9\u00e9\u00e9\u00e9 x"}},
        {"Greek",
         8,
         "\u03b1\u03b2\u03b3 \u03b4\u03b5\u03b6\u03b7\u03b8",
         {"\u03b1\u03b2\u03b3 ", "\u03b4\u03b5\u03b6\u03b7\u03b8"}},
        {"80 Cyrillic letters fill 80 columns", 80, cyrillic80 + "\u0416", {cyrillic80, "\u0416"}},
        {"40 CJK characters fill 80 columns", 80, cjk40 + "\u65E5", {cjk40, "\u65E5"}},
        {"a wide character that would pass the width starts the next line",
         5,
         "ab\u65E5\u672C",
         {"ab\u65E5", "\u672C"}},
        {"emoji are wide", 4, "\U0001F600\U0001F600\U0001F600", {"\U0001F600\U0001F600", "\U0001F600"}},
        {"a mark stays with its letter at the edge", 3, "abe\u0301cd", {"abe\u0301", "cd"}},
        {"a full line waits for its marks, then CR LF", 3, "abe\u0301\u0302\r\nx", {"abe\u0301\u0302", "", "x"}},
        {"no break before a mark on a space", 6, "ab \u0301cdefg", {"ab \u0301cde", "fg"}},
        {"an emoji sequence is one character", 3, "a\U0001F469\u200D\U0001F4BBb", {"a\U0001F469\u200D\U0001F4BB", "b"}},
        {"kept bytes take a column each", 2, "\uEFFF\uEF80\uEF81", {"\uEFFF\uEF80", "\uEF81"}},
        {"a wide character wider than the line", 1, "\u65E5\u672Cx", {"\u65E5", "\u672C", "x"}},
        {"a tab counts columns of the source line", 16, "\u65E5\tx", {"\u65E5      x"}},
    };
    for (const TWrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int tab = std::string_view(c.name).find("tab") != std::string_view::npos ? 8 : 1;
        EXPECT_EQ(Wrap(c.text, c.width, 0, tab, true), c.lines);
        EXPECT_EQ(Wrap(c.text, c.width, 1, tab, true), c.lines);
        EXPECT_EQ(Wrap(c.text, c.width, 4, tab, true), c.lines);
    }
    // A line holds at most 255 bytes: wide text at width 255 ends a line before its bytes would pass that.
    std::string many;
    for (int i = 0; i < 100; ++i) many += "\u65E5";
    const std::vector<std::string> lines = Wrap(many, 255, 0, 1, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], many.substr(0, 85 * 3));
    EXPECT_EQ(lines[1], many.substr(85 * 3));
}

struct TTabCase {
    const char* name;
    int width, tabSize;
    std::string text;
    std::vector<std::string> lines;
};

// Tabs stop at multiples of TabSize columns of the source line, wrapped or not.
TEST(LineWrapper, TabStops) {
    // In the case that goes on over a wrap, e fills the sixth column, abc and its space go out and
    // de stays. The source column is still 6, so the tab adds two spaces to reach 8. With width 4
    // and size 8, the tab after ab gives six spaces: two fill the first line, and four make a line
    // of only spaces, which comes out empty.
    const TTabCase cases[] = {
        {"size 8 from column 0", 40, 8, "\tx", {"        x"}},
        {"size 8 from column 3", 40, 8, "abc\tx", {"abc     x"}},
        {"size 8 at a stop takes a whole step", 40, 8, "abcdefgh\tx", {"abcdefgh        x"}},
        {"size 4, two tabs", 40, 4, "a\tb\tc", {"a   b   c"}},
        {"size 1 is one space", 40, 1, "a\t\tb", {"a  b"}},
        {"size 16", 40, 16, "ab\tc", {"ab              c"}},
        {"a line end restarts the columns", 40, 4, "abcde\r\n\tx", {"abcde", "    x"}},
        {"columns go on over a wrap", 6, 4, "abc de\tf", {"abc ", "de  f"}},
        {"spaces of a tab may wrap", 4, 8, "ab\tc", {"ab  ", "", "c"}},
        {"out of range reads as 1", 40, 17, "a\tb", {"a b"}},
    };
    for (const TTabCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Wrap(c.text, c.width, 0, c.tabSize), c.lines);
        // One byte at a time, the column must survive between calls for the tab to reach the right
        // stop.
        EXPECT_EQ(Wrap(c.text, c.width, 1, c.tabSize), c.lines);
    }
}

// The wrapping rules one byte at a time, as plainly as they can be written.
std::vector<std::string> ModelWrap(std::string_view text, std::size_t width, std::size_t tabSize = 1) {
    std::vector<std::string> lines;
    std::string buf;
    // Counts columns of the source line, so a wrap leaves it alone and only a line end resets it.
    std::size_t column = 0;
    bool afterCR = false;
    auto put = [&](char c) {
        buf += c;
        ++column;
        if (buf.size() == width) {
            // pos ends up just past the last space or comma, so that character stays on the head.
            // At 0 there is none and the full buffer is cut as it stands.
            std::size_t pos = width;
            while (pos >= 1 && buf[pos - 1] != ' ' && buf[pos - 1] != ',') --pos;
            if (pos == 0) {
                lines.push_back(std::exchange(buf, {}));
            } else {
                std::string head = buf.substr(0, pos);
                // Only a head made by wrapping at a break loses its leading spaces; a line closed
                // by a line end or by the end of the text keeps its indent. A head of nothing but
                // spaces becomes empty.
                head.erase(
                    0, head.find_first_not_of(' ') == std::string::npos ? head.size() : head.find_first_not_of(' '));
                lines.push_back(head);
                // pos is at least 1 here, so the rest is shorter than width and cannot need
                // another wrap at once.
                buf = buf.substr(pos);
            }
        }
    };
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            // A CR always ends a line; an LF does so unless it directly follows a CR. Thus CR CR
            // LF is two line ends and LF CR is two as well.
            bool ends = c == '\r' || !afterCR;
            afterCR = c == '\r';
            if (ends) {
                lines.push_back(std::exchange(buf, {}));
                column = 0;
            }
            continue;
        }
        afterCR = false;
        if (c == '\t') {
            // n is worked out once, before put moves the column: with size 8 at column 3 it is 5.
            // The spaces go through put like any text, so they can fill a line and wrap it.
            for (std::size_t n = tabSize - column % tabSize; n > 0; --n) put(' ');
        } else {
            put(c);
        }
    }
    // Text that finishes with a line end leaves the buffer empty and adds no further line.
    if (!buf.empty()) lines.push_back(buf);
    return lines;
}

TEST(LineWrapper, AgreesWithTheByteModel) {
    std::mt19937 rng(20240607);
    const char alphabet[] = "abcdefgh     ,,\t\r\n\x1a";
    for (int round = 0; round < 400; ++round) {
        int width = round % 3 == 0 ? 1 + static_cast<int>(rng() % 255) : 1 + static_cast<int>(rng() % 12);
        int tabSize = round % 2 == 0 ? 1 : 1 + static_cast<int>(rng() % 16);
        std::string text;
        std::size_t size = rng() % 600;
        for (std::size_t i = 0; i < size; ++i) text += alphabet[rng() % (sizeof alphabet - 1)];
        SCOPED_TRACE("round " + std::to_string(round) + " width " + std::to_string(width) + " tab " +
                     std::to_string(tabSize));
        std::vector<std::string> expected = ModelWrap(text, width, tabSize);
        ASSERT_EQ(Wrap(text, width, 0, tabSize), expected);
        ASSERT_EQ(Wrap(text, width, 1 + rng() % 17, tabSize), expected);
        ASSERT_EQ(Wrap(text, width, 1 + rng() % 17, tabSize, true), expected);
    }
}

// The rules for UTF-8 a character at a time: a line is wrapped before a character that does not fit (or
// once it is full, before anything but a mark that joins its last character).
std::vector<std::string> ModelWrapUtf8(std::string_view text, std::size_t width, std::size_t tabSize) {
    struct TChar {
        std::string bytes;
        std::size_t columns;
    };
    std::vector<std::string> lines;
    std::vector<TChar> buf;
    std::size_t column = 0;
    bool afterCR = false;
    auto columns = [&] {
        std::size_t n = 0;
        for (const TChar& c : buf) n += c.columns;
        return n;
    };
    auto bytes = [&] {
        std::size_t n = 0;
        for (const TChar& c : buf) n += c.bytes.size();
        return n;
    };
    auto join = [](std::vector<TChar>::const_iterator from, std::vector<TChar>::const_iterator to) {
        std::string s;
        for (; from != to; ++from) s += from->bytes;
        return s;
    };
    auto wrap = [&] {
        std::size_t pos = buf.size();
        while (pos >= 1 && buf[pos - 1].bytes != " " && buf[pos - 1].bytes != ",") --pos;
        if (pos == 0) {
            lines.push_back(join(buf.begin(), buf.end()));
            buf.clear();
            return;
        }
        std::size_t start = 0;
        while (start < pos && buf[start].bytes == " ") ++start;
        lines.push_back(
            join(buf.begin() + static_cast<std::ptrdiff_t>(start), buf.begin() + static_cast<std::ptrdiff_t>(pos)));
        buf.erase(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(pos));
    };
    auto full = [&] { return columns() >= width || bytes() == 255; };
    TGraphemeState state;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t cp = NextChar(text, at);
        const std::string piece(text.substr(from, at - from));
        if (cp == '\r' || cp == '\n') {
            state = {};
            bool ends = cp == '\r' || !afterCR;
            afterCR = cp == '\r';
            if (ends) {
                if (full()) wrap();
                lines.push_back(join(buf.begin(), buf.end()));
                buf.clear();
                column = 0;
            }
            continue;
        }
        afterCR = false;
        if (cp == '\t') {
            if (full()) wrap();
            for (std::size_t n = tabSize - column % tabSize; n > 0; --n) {
                buf.push_back({" ", 1});
                ++column;
                if (full()) wrap();
            }
            state = {0, U' ', true};
            continue;
        }
        if (!StartsCharacter(state, cp) && !buf.empty()) {
            buf.back().bytes += piece;
            continue;
        }
        const std::size_t w = static_cast<std::size_t>(CharColumns(cp));
        while (!buf.empty() && (full() || columns() + w > width || bytes() + piece.size() > 255)) wrap();
        buf.push_back({piece, w});
        column += w;
    }
    if (!buf.empty() && full()) wrap();
    if (!buf.empty()) lines.push_back(join(buf.begin(), buf.end()));
    return lines;
}

TEST(LineWrapper, Utf8AgreesWithTheCharacterModel) {
    std::mt19937 rng(27);
    const char* alphabet[] = {"a",      "b",      " ",      " ",      ",",          "\t",     "\r",    "\n",
                              "\u00e9", "\u0416", "\u65E5", "\u0301", "\U0001F600", "\u200B", "\uEF9C"};
    for (int round = 0; round < 400; ++round) {
        int width = round % 3 == 0 ? 1 + static_cast<int>(rng() % 255) : 1 + static_cast<int>(rng() % 12);
        int tabSize = round % 2 == 0 ? 1 : 1 + static_cast<int>(rng() % 16);
        std::string text;
        std::size_t size = rng() % 300;
        for (std::size_t i = 0; i < size; ++i) text += alphabet[rng() % std::size(alphabet)];
        SCOPED_TRACE("round " + std::to_string(round) + " width " + std::to_string(width) + " tab " +
                     std::to_string(tabSize));
        std::vector<std::string> expected = ModelWrapUtf8(text, width, tabSize);
        ASSERT_EQ(Wrap(text, width, 0, tabSize, true), expected);
        ASSERT_EQ(Wrap(text, width, 1 + rng() % 17, tabSize, true), expected);
    }
}

}  // namespace
}  // namespace lecterna
