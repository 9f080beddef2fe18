// The case-folding line search: folding a to z only, positions across word boundaries, and agreement with
// a plain search over upper-cased copies on random lines.
#include "book/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "book/text_utils.h"

namespace lecterna {
namespace {

TEST(TextSearch, Cases) {
    struct TCase {
        const char* name;
        std::string line, needle;
        bool found;
    } cases[] = {
        {"mixed case", "an Error here", "ERROR", true},
        {"at the start", "error", "ERROR", true},
        {"at the very end", "0123456789abcdefghij error", "ERROR", true},
        {"needle longer than the line", "err", "ERROR", false},
        {"empty needle", "anything", "", false},
        {"empty line", "", "A", false},
        {"non-letter first byte", "costs $12.50 now", "$12.5", true},
        {"bit 5 twin of a non-letter is not folded", "`a", "@A", false},
        {"bytes above 127 do not fold", "\xe9t\xe9", "\xc9T\xc9", false},
        {"bytes above 127 match themselves", "caf\xe9 noir", "CAF\xe9", true},
        {"near misses before the hit", "errr erro error", "ERROR", true},
        {"only near misses", "errr erro erro", "ERROR", false},
        {"NUL bytes are text", std::string("a\0b\0c", 5), std::string("B\0C", 3), true},
        {"hit straddling an eight-byte word", "1234567Error", "ERROR", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainsUpper(c.line, c.needle), c.found);
    }
}

TEST(TextSearch, AgreesWithSearchingUpperCasedCopies) {
    std::mt19937 rng(7);
    const char alphabet[] = "abAB@`[{ \xe1\xc1";
    for (int round = 0; round < 5000; ++round) {
        std::string line, needle;
        for (std::size_t n = rng() % 40; n > 0; --n) line += alphabet[rng() % (sizeof alphabet - 1)];
        for (std::size_t n = 1 + rng() % 3; n > 0; --n) needle += alphabet[rng() % (sizeof alphabet - 1)];
        std::string upperNeedle = UpperCase(needle);
        bool expected = UpperCase(line).find(upperNeedle) != std::string::npos;
        ASSERT_EQ(ContainsUpper(line, upperNeedle), expected) << "line \"" << line << "\" needle \"" << needle << "\"";
    }
}

TEST(TextSearch, MoreCases) {
    using namespace std::string_view_literals;
    struct TCase {
        std::string_view hay;
        std::string_view needle;
        bool found;
    };
    const TCase cases[] = {
        {"The Quick brown fox", "QUICK", true},
        {"The Quick brown fox", "FOX", true},  // at the very end
        {"The Quick brown fox", "THE", true},  // at the very start
        {"The Quick brown fox", "FOXES", false},
        {"fox", "FOX", true},
        {"fo", "FOX", false},  // needle longer than the line
        {"anything", "", false},
        {"", "", false},
        {"", "A", false},
        {"aaab", "AAB", true},          // a false start just before the match
        {"caf\xE9", "CAF\xC9", false},  // no national folding
        {"caf\xE9", "CAF\xE9", true},
        {"~Index~", "~INDEX~", true},
        {"quick", "quick", false},  // the needle was not upper-cased
        {"QUICK", "QuICK", false},
        {"a\0b"sv, "A\0B"sv, true},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(std::string(row.hay) + " / " + std::string(row.needle));
        EXPECT_EQ(ContainsUpper(row.hay, row.needle), row.found);
    }
}

// Against the plain model: upper-case the line, then look for the needle.
TEST(TextSearch, AgreesWithTheModelOnShortLines) {
    std::mt19937 rng(11);
    const char alphabet[] = {'a', 'A', 'b', 'B', ' ', '\xE1', '\xC1', 'z'};
    auto random = [&](std::size_t maxLen) {
        std::string s(rng() % (maxLen + 1), ' ');
        for (char& c : s) c = alphabet[rng() % sizeof alphabet];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string hay = random(12);
        const std::string needle = UpperCase(random(4));
        const bool model = !needle.empty() && UpperCase(hay).find(needle) != std::string::npos;
        ASSERT_EQ(ContainsUpper(hay, needle), model) << '"' << hay << "\" / \"" << needle << '"';
    }
}

}  // namespace
}  // namespace lecterna
