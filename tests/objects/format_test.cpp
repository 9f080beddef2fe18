#include "objects/format.h"

#include <gtest/gtest.h>

namespace lecterna {

TEST(FormatStr, FillsFieldsInOrder) {
    EXPECT_EQ(FormatStr("\"%s\" not found.", {"error"}), "\"error\" not found.");
    EXPECT_EQ(FormatStr("Error in book file, line %d.", {std::int64_t{12}}), "Error in book file, line 12.");
    EXPECT_EQ(FormatStr("%s=%d%%", {"a", std::int64_t{-3}}), "a=-3%");
    EXPECT_EQ(FormatStr("\"%s\" not found.", {""}), "\"\" not found.");
    EXPECT_EQ(FormatStr("missing %s", {}), "missing ");
}

TEST(FormatStr, LeavesOtherPercentFormsAlone) {
    EXPECT_EQ(FormatStr("100%", {}), "100%");
    EXPECT_EQ(FormatStr("%x and %5d", {7}), "%x and %5d");
    EXPECT_EQ(FormatStr("%d %d", {INT64_MIN, 0}), "-9223372036854775808 0");
    EXPECT_EQ(FormatStr("%s", {"extra", "ignored"}), "extra");
    // Arguments are placed as given: a number in a "%s" field prints as a number.
    EXPECT_EQ(FormatStr("%s|%d", {42, "x"}), "42|x");
}

}  // namespace lecterna
