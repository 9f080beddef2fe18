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

}  // namespace lecterna
