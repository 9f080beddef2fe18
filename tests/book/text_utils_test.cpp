#include "book/text_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace lecterna {
namespace {

TEST(TextUtils, UpperCaseFoldsOnlyAToZ) {
    EXPECT_EQ(UpperCase("abc-xyz 12"), "ABC-XYZ 12");
    EXPECT_EQ(UpperCase(""), "");
    // The loop counts in int because a char may be signed: bytes from 128 up would turn negative,
    // and a char counter could not reach 256.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char want = b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : c;
        ASSERT_EQ(UpperCase(std::string(1, c)), std::string(1, want)) << "byte " << b;
    }
    EXPECT_EQ(UpperCase(std::string(300, 'q')), std::string(255, 'Q'));
}

TEST(TextUtils, TrimRemovesOnlySpaces) {
    struct TCase {
        const char* in;
        const char* out;
    };
    const TCase cases[] = {
        {"", ""},
        {"     ", ""},
        {"\tx", "\tx"},
        {"  a b  ", "a b"},
        {" \t ", "\t"},
        {"x", "x"},
        {"\x01 x \r", "\x01 x \r"},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(Trim(row.in), row.out);
    }
    // A string longer than 255 bytes is read as its first 255.
    EXPECT_EQ(Trim(std::string(250, ' ') + "abcdefgh"), "abcde");
}

TEST(TextUtils, TrimLeftAndRightWithAnyCharacter) {
    EXPECT_EQ(TrimRight("abc,,", ','), "abc");
    EXPECT_EQ(TrimRight(",a,", ','), ",a");
    EXPECT_EQ(TrimRight(",,,", ','), "");
    EXPECT_EQ(TrimLeft(",,abc,", ','), "abc,");
    EXPECT_EQ(TrimLeft("abc", ','), "abc");
    EXPECT_EQ(TrimLeft("", ' '), "");
    // The string is built by count because a literal starting with a NUL would convert to an empty
    // string.
    EXPECT_EQ(TrimLeft(std::string(2, '\0') + "z", '\0'), "z");
}

TEST(TextUtils, StripTildesRemovesMarksAndKeepsADoubledOne) {
    struct TCase {
        const char* in;
        const char* out;
    };
    const TCase cases[] = {
        {"~I~ndex", "Index"},
        {"a~~b", "a~b"},
        {"~", ""},
        {"", ""},
        {"~~~x~", "~x"},
        {"P~r~inter setup...", "Printer setup..."},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(StripTildes(row.in), row.out);
    }
    // Names for the screen: a book file's code page 437 converted, a file name's UTF-8 as it is.
    EXPECT_EQ(ShownName("\x9A"
                        "ber caf\x82"),
              "\u00dcber caf\u00e9");
    EXPECT_EQ(ShownName("caf\u00e9 \u65e5"), "caf\u00e9 \u65e5");
    EXPECT_EQ(ShownName("plain"), "plain");
    // A file name as a title: every "~" of it kept, none a mark.
    EXPECT_EQ(EscapeTildes("a~b~~c~"), "a~~b~~~~c~~");
    EXPECT_EQ(StripTildes(EscapeTildes("a~b~~c~")), "a~b~~c~");
}

TEST(TextUtils, SubStrClampsInsteadOfReadingBeyond) {
    struct TCase {
        int start, count;
        const char* out;
    };
    // Positions count from 1. A start below 1 acts as 1 without shortening the count, so (-4, 2)
    // gives "He" and not "".
    const TCase cases[] = {
        {1, 5, "Hello"},  {7, 5, "World"}, {1, 11, "Hello World"},
        {11, 1, "d"},  // inside
        {7, 99, "World"}, {12, 1, ""},     {99, 1, ""},  // past the end
        {0, 3, "Hel"},    {-4, 2, "He"},   {3, 0, ""},
        {3, -2, ""},  // below the start
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(std::to_string(row.start) + "," + std::to_string(row.count));
        EXPECT_EQ(SubStr("Hello World", row.start, row.count), row.out);
    }
}

}  // namespace
}  // namespace lecterna
