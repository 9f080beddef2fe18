// Case folding of a to z only, comparison without regard to case, and trimming of spaces only.
#include "objects/ascii_fold.h"

#include <gtest/gtest.h>

#include <string_view>

namespace lecterna {
namespace {

TEST(AsciiFold, UpCaseChangesOnlyAToZ) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char want = b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : c;
        ASSERT_EQ(UpCase(c), want) << "byte " << b;
    }
}

TEST(AsciiFold, EqualNoCaseAndTrimSpaces) {
    struct TCase {
        const char* name;
        std::string_view a, b;
        bool equal;
    } equal[] = {
        {"same but case", "Show", "sHOW", true},
        {"both empty", "", "", true},
        {"lengths differ", "Show", "Shows", false},
        {"bytes above 127 do not fold", "caf\xe9", "CAF\xc9", false},
        {"bit 5 twins of non-letters differ", "@[", "`{", false},
    };
    for (const TCase& c : equal) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal);
    }
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("\ta\t "), "\ta\t");  // tabs are no blanks
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces(""), "");
}

}  // namespace
}  // namespace lecterna
