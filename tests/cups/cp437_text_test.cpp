// The shared code page 437 table: the same glyphs as the screen shows, UTF-8 out, and back for messages.
#include "objects/cp437_text.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/cp437.h"

namespace lecterna {
namespace {

TEST(Cp437Text, EveryByteHasTheScreensGlyph) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(Cp437Glyph(byte), Cp437ToUnicode(byte));
        std::string mine, screens;
        // The length of 1 keeps byte 0 in the string; built from a C string, it would be empty.
        AppendCp437AsUtf8(mine, std::string(1, static_cast<char>(byte)));
        AppendUtf8(screens, Cp437ToUnicode(byte));
        EXPECT_EQ(mine, screens);
    }
}

TEST(Cp437Text, ToUtf8) {
    std::string out = "kept ";
    // The length of 13 counts the closing zero byte, which comes out as a space at the end.
    AppendCp437AsUtf8(out, std::string_view("Caf\x82 \xC9\xCD\xBB \x01\x7F\xFF\0", 13));
    EXPECT_EQ(out, "kept Caf\u00e9 \u2554\u2550\u2557 \u263a\u2302\u00a0 ");
}

// A well-formed character with no byte of its own gives one question mark, malformed input one for
// each bad byte: the emoji gives one, the four bytes past the last code point give four. After a
// lone C3 the bracket is kept, as it is a character in itself.
TEST(Cp437Text, FromUtf8) {
    struct Row {
        const char* name;
        std::string in, out;
    } rows[] = {
        {"ascii and controls", "lp: x\n\t", "lp: x\n\t"},
        {"letters and lines", "caf\u00e9 \u2500\u2502 \u00df", "caf\x82 \xC4\xB3 \xE1"},
        {"glyphs of control bytes", "\u263a\u2302", "\x01\x7F"},
        {"no byte for it", "\u20ac \u4e2d \U0001F600", "? ? ?"},
        {"lone continuation", "a\x80z", "a?z"},
        {"cut sequence", "a\xE2\x94", "a??"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"past the last code point", "\xF4\x90\x80\x80", "????"},
        {"bad second byte", "\xC3(", "?("},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToCp437(row.in), row.out);
    }
    // Every byte from 0x80 on survives the way out and back.
    std::string all, utf8;
    // Byte 0 would not survive the same trip: it goes out as a space and comes back as 0x20.
    for (int b = 0x80; b < 0x100; ++b) all += static_cast<char>(b);
    AppendCp437AsUtf8(utf8, all);
    EXPECT_EQ(Utf8ToCp437(utf8), all);
}

}  // namespace
}  // namespace lecterna
