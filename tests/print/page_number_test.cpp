// Page-number and line-number texts.
#include "print/page_number.h"

#include <gtest/gtest.h>

namespace lecterna {
namespace {

TEST(PageNumberText, RomanNumbersLowercaseUpTo3999) {
    struct {
        std::int64_t n;
        const char* text;
    } rows[] = {{0, "0"},           {1, "i"},   {3, "iii"},  {4, "iv"},         {9, "ix"},           {14, "xiv"},
                {40, "xl"},         {90, "xc"}, {400, "cd"}, {1994, "mcmxciv"}, {3999, "mmmcmxcix"}, {4000, "4000"},
                {123456, "123456"}, {-3, "-3"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(RomanPageNumber(row.n), row.text);
    }
}

// The width includes the trailing space: "5" in 6 gets four blanks before it. A width too small or
// negative never cuts the number, so "123" in 3 takes four characters.
TEST(PageNumberText, FieldPutsTheNumberBeforeOneTrailingSpace) {
    struct {
        const char* number;
        std::int64_t width;
        const char* field;
    } rows[] = {{"5", 6, "    5 "}, {"12", 3, "12 "}, {"123", 3, "123 "},
                {"12", -70, "12 "}, {"", 0, " "},     {"", 4, "    "}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.number) + " in " + std::to_string(row.width));
        EXPECT_EQ(PageNumberField(row.number, row.width), row.field);
    }
}

// Six digits widen the field to seven characters instead of losing one.
TEST(PageNumberText, LineNumbersRightAlignedInFive) {
    EXPECT_EQ(LineNumberField(1), "    1 ");
    EXPECT_EQ(LineNumberField(99999), "99999 ");
    EXPECT_EQ(LineNumberField(123456), "123456 ");
}

}  // namespace
}  // namespace lecterna
