// The case-folding line search: folding a to z only, positions across word boundaries, and agreement with
// a plain search over upper-cased copies on random lines.
#include "book/text_search.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "book/text_utils.h"

namespace lecterna {
namespace {

// Both scans: the one this machine uses (SSE2 on x86-64) and the portable one, built everywhere.
struct TScan {
    const char* name;
    std::size_t (*find)(std::string_view text, std::string_view upperNeedle);
};
const TScan kScans[] = {{"FindUpper", FindUpper}, {"FindUpperPortable", FindUpperPortable}};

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
        EXPECT_EQ(FindUpperPortable(c.line, c.needle) != std::string_view::npos, c.found);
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
        {"aaab", "AAB", true},  // a false start just before the match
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
        EXPECT_EQ(FindUpperPortable(row.hay, row.needle) != std::string_view::npos, row.found);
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

// The first offset, not only whether there is one, on texts long enough for every width of the scan, with
// needles up to the length of the text.
TEST(TextSearch, FindUpperGivesTheFirstOffsetOfTheModel) {
    std::mt19937 rng(5);
    const char alphabet[] = {'p', 'P', 'r', 'R', 'e', ' ', '\xF0', '\xD0', '0'};
    for (int i = 0; i < 20000; ++i) {
        std::string hay(rng() % 120, ' ');
        for (char& c : hay) c = alphabet[rng() % sizeof alphabet];
        std::string needle(1 + rng() % 6, ' ');
        for (char& c : needle) c = alphabet[rng() % sizeof alphabet];
        needle = UpperCase(needle);
        if (!hay.empty() && rng() % 3 == 0) {  // plant it somewhere, often near the end
            const std::size_t at = rng() % 2 ? rng() % hay.size() : hay.size() - std::min(hay.size(), needle.size());
            hay.replace(at, std::min(needle.size(), hay.size() - at), needle.substr(0, hay.size() - at));
        }
        for (const TScan& scan : kScans)
            ASSERT_EQ(scan.find(hay, needle), UpperCase(hay).find(needle))
                << scan.name << " \"" << hay << "\" / \"" << needle << '"';
    }
}

// Texts that end where a page of memory ends, or start where one starts, with a page nobody may read on
// the other side: a scan that reads one byte outside the text faults. Every length of text up to 80 and
// of needle up to 40, the needle at the end, at the start, or nowhere.
TEST(TextSearch, NoScanReadsOutsideTheText) {
    const long page = sysconf(_SC_PAGESIZE);
    void* map = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char* const guardBefore = static_cast<char*>(map);
    char* const readable = guardBefore + page;
    ASSERT_EQ(mprotect(guardBefore, page, PROT_NONE), 0);
    ASSERT_EQ(mprotect(readable + page, page, PROT_NONE), 0);
    std::memset(readable, 'x', page);
    for (std::size_t size = 0; size <= 80; ++size)
        for (std::size_t n = 1; n <= 40; ++n)
            for (const bool atPageEnd : {true, false}) {
                char* const text = atPageEnd ? readable + page - size : readable;
                std::memset(text, 'x', size);
                const std::string needle = std::string(n - 1, 'X') + "N";
                const std::string_view hay(text, size);
                for (const TScan& scan : kScans) {
                    SCOPED_TRACE(std::string(scan.name) + " text " + std::to_string(size) + " needle " +
                                 std::to_string(n) + (atPageEnd ? " at the page end" : " at the page start"));
                    EXPECT_EQ(scan.find(hay, needle), std::string_view::npos);
                    if (n > size) continue;
                    text[size - 1] = 'n';  // the needle ends the text
                    EXPECT_EQ(scan.find(hay, needle), size - n);
                    text[size - 1] = 'x';
                    text[n - 1] = 'n';  // the needle starts it
                    EXPECT_EQ(scan.find(hay, needle), 0u);
                    text[n - 1] = 'x';
                }
            }
    munmap(map, 3 * page);
}

}  // namespace
}  // namespace lecterna
