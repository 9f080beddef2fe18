// The chapter line wrapper: the wrap cases, line ends of both file kinds, and agreement with a byte-by-byte
// model of the wrapping rules on random text.
#include "book/line_wrapper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lecterna {
namespace {

// Text goes through the line wrapper whole or in pieces, and the lines its sink receives are
// collected and compared with tables of expected lines or with a second, simpler implementation.
// Feed hands over lines as they are completed and Finish the unfinished last one, so Finish must
// come after the last piece. The same text is run with several piece sizes because the wrapper has
// to carry its column, its partial line and a pending CR from one Feed to the next.
std::vector<std::string> Wrap(std::string_view text, int width, std::size_t piece = 0, int tabSize = 1) {
    std::vector<std::string> lines;
    auto sink = [&](std::string_view line) { lines.emplace_back(line); };
    TLineWrapper wrapper(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(tabSize));
    // A piece of 0 means the whole text at once. Adding 1 keeps the step above zero for empty
    // text; the loop then makes no Feed at all and only Finish runs.
    if (piece == 0) piece = text.size() + 1;
    for (std::size_t i = 0; i < text.size(); i += piece) wrapper.Feed(text.substr(i, piece), sink);
    wrapper.Finish(sink);
    return lines;
}

struct TWrapCase {
    const char* name;
    int width;
    // A std::string rather than a C string, because one case has a zero byte inside and gives its
    // length of 5 explicitly.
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
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Wrap(c.text, c.width), c.lines);
        // The stream hands the text over in pieces; a CR LF or a wrap may fall on any boundary.
        EXPECT_EQ(Wrap(c.text, c.width, 1), c.lines);
        // Pieces of three put the boundaries in other places, with several characters handled
        // within one Feed.
        EXPECT_EQ(Wrap(c.text, c.width, 3), c.lines);
    }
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
    // Spaces and commas are repeated to make breaks frequent, and CR and LF can fall next to each
    // other in either order. The draw below leaves out the closing zero byte.
    const char alphabet[] = "abcdefgh     ,,\t\r\n\x1a";
    for (int round = 0; round < 400; ++round) {
        // A third of the rounds use widths up to 255; the rest stay at 12 or less, so that even
        // short texts wrap often.
        int width = round % 3 == 0 ? 1 + static_cast<int>(rng() % 255) : 1 + static_cast<int>(rng() % 12);
        int tabSize = round % 2 == 0 ? 1 : 1 + static_cast<int>(rng() % 16);
        std::string text;
        std::size_t size = rng() % 600;
        for (std::size_t i = 0; i < size; ++i) text += alphabet[rng() % (sizeof alphabet - 1)];
        SCOPED_TRACE("round " + std::to_string(round) + " width " + std::to_string(width) + " tab " +
                     std::to_string(tabSize));
        std::vector<std::string> expected = ModelWrap(text, width, tabSize);
        ASSERT_EQ(Wrap(text, width, 0, tabSize), expected);
        // Random pieces of 1 to 17 bytes must give the same lines as the whole text did.
        ASSERT_EQ(Wrap(text, width, 1 + rng() % 17, tabSize), expected);
    }
}

}  // namespace
}  // namespace lecterna
