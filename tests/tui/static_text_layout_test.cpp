/*
 * Checks how LayoutStaticText breaks a text into lines for a given width and how far it indents
 * each one. Lines() flattens the resulting TTextLine list into strings that hold both indent and
 * text, so one comparison per table row covers wrapping, centring and the number of lines. The
 * layout needs only a string and a width, so no screen is set up.
 */
#include "tui/static_text_layout.h"

#include <gtest/gtest.h>

namespace lecterna {
namespace {

// Lines as "indent|text" so a table row reads like the picture.
std::vector<std::string> Lines(std::string_view text, int width) {
    std::vector<std::string> out;
    for (const TTextLine& l : LayoutStaticText(text, width)) out.push_back(std::to_string(l.indent) + "|" + l.text);
    return out;
}

}  // namespace

// A centred line is indented by half the unused width, rounded down: "abc" in 9 gives (9 - 3) / 2
// = 3. The \x03 mark counts only at the start of a line and takes no width itself.
TEST(StaticTextLayout, WrapsBreaksAndCentres) {
    struct Row {
        const char* name;
        const char* text;
        int width;
        // An empty list means no lines at all, unlike {"0|"}, which is one empty line.
        std::vector<std::string> lines;
    } rows[] = {
        {"fits", "Hello", 10, {"0|Hello"}},
        {"wraps at the last blank", "aaaa bbbbbb cc", 8, {"0|aaaa", "0|bbbbbb", "0|cc"}},
        {"blank at the edge is dropped", "aaaa bbbb cc", 9, {"0|aaaa bbbb", "0|cc"}},
        {"long word is cut", "abcdefghij", 4, {"0|abcd", "0|efgh", "0|ij"}},
        {"CR LF breaks", "one\r\ntwo", 10, {"0|one", "0|two"}},
        {"lone CR and lone LF break", "a\rb\nc", 10, {"0|a", "0|b", "0|c"}},
        {"empty line between breaks", "a\r\n\r\nb", 10, {"0|a", "0|", "0|b"}},
        {"trailing break adds no line", "a\r\n", 10, {"0|a"}},
        {"centred line",
         "\x03"
         "abc",
         9,
         {"3|abc"}},
        {"centring odd gap rounds down",
         "\x03"
         "ab",
         5,
         {"1|ab"}},
        {"centring ends at the break",
         "\x03"
         "ab\r\ncd",
         6,
         {"2|ab", "0|cd"}},
        {"centring carries into a wrap",
         "\x03"
         "aaaa bbb",
         6,
         {"1|aaaa", "1|bbb"}},
        {"mark inside a line is text",
         "a\x03"
         "b",
         5,
         {"0|a\x03"
          "b"}},
        {"wrap right before a break", "aaaa bbbb \r\nc", 9, {"0|aaaa bbbb", "0|c"}},
        {"centred empty line",
         "\x03"
         "a\r\n\x03\r\n\x03"
         "b",
         3,
         {"1|a", "1|", "1|b"}},
        {"empty text", "", 5, {}},
        {"no width", "abc", 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Lines(r.text, r.width), r.lines);
    }
}

}  // namespace lecterna
