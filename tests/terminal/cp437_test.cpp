#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lecterna {
namespace {

TEST(Cp437, KnownGlyphs) {
    struct TRow {
        std::uint8_t byte;
        char32_t unicode;
        char ascii;
        char line;
    } rows[] = {
        {0x00, 0x0020, ' ', 0},   {0x01, 0x263A, '?', 0},   {0x04, 0x2666, '?', '`'}, {0x41, 'A', 'A', 0},
        {0x7F, 0x2302, '?', 0},   {0x82, 0x00E9, 'e', 0},   {0xB0, 0x2591, '#', 'a'}, {0xB3, 0x2502, '|', 'x'},
        {0xBA, 0x2551, '|', 'x'}, {0xBB, 0x2557, '+', 'k'}, {0xC4, 0x2500, '-', 'q'}, {0xC5, 0x253C, '+', 'n'},
        {0xC9, 0x2554, '+', 'l'}, {0xCD, 0x2550, '-', 'q'}, {0xD9, 0x2518, '+', 'j'}, {0xDB, 0x2588, '#', '0'},
        {0xE1, 0x00DF, '?', 0},   {0xF8, 0x00B0, '?', 'f'}, {0xFA, 0x00B7, '*', '~'}, {0xFF, 0x00A0, ' ', 0},
        {0x12, 0x2195, '|', 0},   {0x1D, 0x2194, '-', 0},  // the zoom icon of a zoomed window, and its kin
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.byte);
        EXPECT_EQ(Cp437ToUnicode(row.byte), row.unicode);
        EXPECT_EQ(Cp437ToAscii(row.byte), row.ascii);
        EXPECT_EQ(Cp437LineDrawing(row.byte), row.line);
    }
}

TEST(Cp437, EveryByteHasOneGlyphAndAPrintableStandIn) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shows as a space, like 0x20, and would count as a glyph used
    // twice.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        auto byte = static_cast<std::uint8_t>(b);
        char32_t cp = Cp437ToUnicode(byte);
        EXPECT_TRUE(seen.insert(cp).second) << "glyph used twice";
        std::uint8_t back = 0;
        ASSERT_TRUE(UnicodeToCp437(cp, back));
        EXPECT_EQ(back, byte);
        char ascii = Cp437ToAscii(byte);
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F);
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(ascii, b);
        }
        char line = Cp437LineDrawing(byte);
        if (line != 0) {
            EXPECT_NE(std::string("`afgjklmnqtuvwxyz{}~,+.-0").find(line), std::string::npos);
        }
    }
}

TEST(Cp437, CodePointsOutsideTheCodePage) {
    for (char32_t cp : {char32_t{0x0000}, char32_t{0x0001}, char32_t{0x007F}, char32_t{0x20AC}, char32_t{0x1F600},
                        char32_t{0x110000}}) {
        SCOPED_TRACE(static_cast<unsigned>(cp));
        // The 99 shows that a refused code point still sets the byte to 0. U+0001 and U+007F are
        // refused because the bytes 0x01 and 0x7F stand for U+263A and U+2302.
        std::uint8_t byte = 99;
        EXPECT_FALSE(UnicodeToCp437(cp, byte));
        EXPECT_EQ(byte, 0);
    }
}

TEST(Cp437, AppendUtf8) {
    struct TRow {
        char32_t cp;
        const char* bytes;
    } rows[] = {
        {0x41, "A"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0xE9, "\xc3\xa9"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0x2550, "\xe2\x95\x90"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x1F600, "\xf0\x9f\x98\x80"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(static_cast<unsigned>(row.cp));
        std::string out = "x";
        AppendUtf8(out, row.cp);
        EXPECT_EQ(out, std::string("x") + row.bytes);
    }
}

}  // namespace
}  // namespace lecterna
