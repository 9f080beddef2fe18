// The characters of text: code page 437 to characters and back, kept bytes, widths, breaks and folding.
#include "objects/utf8_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "objects/cp437_text.h"

namespace lecterna {
namespace {

TEST(Cp437Chars, EveryByteIsOneCharacterAndComesBackTheSame) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char32_t cp = Cp437Char(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(cp).second) << "two bytes share a character";
        std::uint8_t back = 0xAA;
        ASSERT_TRUE(Cp437FromChar(cp, back));
        EXPECT_EQ(back, b);
        // Through UTF-8 as well: the character's bytes decode to the same character.
        std::string utf8;
        AppendUtf8(utf8, cp);
        char32_t decoded = 0;
        EXPECT_EQ(DecodeUtf8Char(utf8, decoded), static_cast<int>(utf8.size()));
        EXPECT_EQ(decoded, cp);
    }
    std::uint8_t byte = 0;
    EXPECT_FALSE(Cp437FromChar(U'\u65E5', byte));  // 日 has no byte
    EXPECT_FALSE(Cp437FromChar(0x10, byte));  // a control character is not the glyph 0x10 shows
}

TEST(Utf8Text, KeptBytesGoBackToTheFileBytes) {
    std::string held = "a";
    AppendUtf8(held, RawByteChar(0xFF));
    AppendUtf8(held, U'\u00e9');
    AppendUtf8(held, RawByteChar(0x80));
    EXPECT_TRUE(HoldsRawBytes(held));
    EXPECT_EQ(Utf8ToFileBytes(held), "a\xFF\u00e9\x80");
    EXPECT_FALSE(HoldsRawBytes("caf\u00e9 \u65E5\u672C"));
    EXPECT_EQ(Utf8ToFileBytes("caf\u00e9"), "caf\u00e9");
    std::size_t at = 0;
    EXPECT_EQ(NextChar("\xC3", at), RawByteChar(0xC3));
    EXPECT_EQ(at, 1u);
}

TEST(Utf8Text, ColumnsOfScripts) {
    struct TCase {
        const char* name;
        std::string text;
        std::size_t columns;
    } cases[] = {
        {"ASCII", "plain text", 10},
        {"Latin with accents", "K\u00f6ln \u00c6r\u00f8sk\u00f8bing", 15},
        {"Greek", "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", 8},
        {"Cyrillic", "\u041f\u0440\u0438\u0432\u0435\u0442", 6},
        {"CJK", "\u65E5\u672C\u8A9E", 6},
        {"emoji", "\U0001F600 ok", 5},
        {"combining", "e\u0301te\u0301", 3},
        {"emoji sequence", "\U0001F469\u200D\U0001F4BB", 2},
        {"controls and kept bytes", "\x01\x1b", 2},
        {"zero-width space, shown as a glyph", "a\u200Bb", 3},
        {"direction control, shown as a glyph", "\u202Eab", 3},
        {"a mark with nothing to join", "\u0301a", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextColumns(c.text), c.columns);
    }
    std::string kept;
    AppendUtf8(kept, RawByteChar(0x9C));
    EXPECT_EQ(TextColumns(kept), 1u);
}

TEST(Utf8Text, CharactersBreakBeforeNoMark) {
    TGraphemeState state;
    EXPECT_TRUE(StartsCharacter(state, U'e'));
    EXPECT_FALSE(StartsCharacter(state, U'\u0301'));
    EXPECT_TRUE(StartsCharacter(state, U'x'));
    EXPECT_TRUE(StartsCharacter(state, U'\u65E5'));
}

TEST(Utf8Text, SimpleCaseFolding) {
    struct TCase {
        const char* a;
        const char* b;
    } same[] = {
        {"K\u00d6LN", "k\u00f6ln"},
        {"\u03a3", "\u03c3"},
        {"\u03c2", "\u03c3"},
        {"\u0391\u0398\u0397\u039d\u0391", "\u03b1\u03b8\u03b7\u03bd\u03b1"},
        {"\u041c\u041e\u0421\u041a\u0412\u0410", "\u043c\u043e\u0441\u043a\u0432\u0430"},
        {"\u0401\u0436", "\u0451\u0416"},
    };
    for (const TCase& c : same) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(FoldText(c.a), FoldText(c.b));
    }
    EXPECT_NE(FoldText("\u00df"), FoldText("ss"));  // simple folding keeps one character one
    EXPECT_EQ(FoldText("\xFF"), "\xFF");
    EXPECT_EQ(FoldChar(U'\u65E5'), U'\u65E5');
}

}  // namespace
}  // namespace lecterna
