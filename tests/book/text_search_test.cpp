// The case-folding line search: folding a to z only, positions across word boundaries, and agreement with
// a plain search over upper-cased copies on random lines; the search over lines stored back to back against
// the plain search line by line.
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

// A chapter's lines packed the way the line store keeps them: each non-empty line as its length byte and its
// bytes, back to back, cut into runs.
struct TPackedLines {
    std::vector<std::string> lines;
    std::string bytes;
    std::vector<const char*> at;  // each line's length byte in bytes, nullptr for an empty line
    std::vector<TTextRun> runs;

    // Packs lines, starting a new run before each line index in cuts.
    void Pack(const std::vector<std::int32_t>& cuts) {
        bytes.clear();
        for (const std::string& l : lines)
            if (!l.empty()) bytes += static_cast<char>(l.size()) + l;
        at.assign(lines.size(), nullptr);
        runs.clear();
        std::size_t offset = 0;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(lines.size()); ++i) {
            if (runs.empty() || std::find(cuts.begin(), cuts.end(), i) != cuts.end())
                runs.push_back({bytes.data() + offset, bytes.data() + offset, i, i});
            if (!lines[i].empty()) at[i] = bytes.data() + offset;
            offset += lines[i].empty() ? 0 : 1 + lines[i].size();
            runs.back().End = bytes.data() + offset;
            runs.back().EndLine = i + 1;
        }
    }
    std::int32_t Search(std::string_view upperNeedle, std::int32_t first) const {
        auto lineOf = [&](std::size_t r, const char* p) {
            for (std::int32_t i = runs[r].EndLine - 1; i >= runs[r].FirstLine; --i)
                if (at[i] && at[i] <= p) return p <= at[i] + lines[i].size() ? i : -1;
            return -1;
        };
        auto lineAt = [&](std::int32_t i) { return at[i]; };
        return SearchRuns(runs, upperNeedle, first, lineOf, lineAt);
    }
    // The plain search: line by line from first.
    std::int32_t Model(std::string_view upperNeedle, std::int32_t first) const {
        for (std::int32_t i = first; i < static_cast<std::int32_t>(lines.size()); ++i)
            if (!upperNeedle.empty() && UpperCase(lines[i]).find(upperNeedle) != std::string::npos) return i;
        return -1;
    }
};

TEST(TextSearch, RunsNeverMatchAcrossLinesOrLengthBytes) {
    struct TCase {
        const char* name;
        std::vector<std::string> lines;
        std::string needle;
        std::int32_t found;
    } cases[] = {
        {"the end of one line and the start of the next", {"an err", "or here"}, "ERROR", -1},
        {"across an empty line", {"err", "", "or"}, "ERROR", -1},
        {"the length byte before the text", {std::string(65, 'x') + "", "hello"}, "XHELLO", -1},
        {"a length byte that spells the needle", {"hello", std::string(65, 'b')}, "OA", -1},
        {"a hit that starts on the length byte", {std::string(65, 'b')}, "AB", -1},
        {"the last bytes of the last line", {"one", "two", "three"}, "REE", 2},
        {"the first bytes of the first line", {"three", "two"}, "THR", 0},
        {"a line of one byte", {"", "x", ""}, "X", 1},
        {"a line of 255 bytes, hit at its end", {"a", std::string(252, '.') + "end"}, "END", 1},
        {"the whole of a line", {"ab", "cd", "ef"}, "CD", 1},
        {"a near miss at a line end, the hit later", {"err", "or", "error"}, "ERROR", 2},
        {"empty needle", {"a", "b"}, "", -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPackedLines packed;
        packed.lines = c.lines;
        packed.Pack({});
        EXPECT_EQ(packed.Search(c.needle, 0), c.found);
        EXPECT_EQ(packed.Model(c.needle, 0), c.found);
    }
}

// Random chapters: lines of 0 to 255 bytes (the lengths 0, 1 and 255 often), cut into runs at random lines,
// the needle planted at line starts and ends and split over line ends; every start line is searched from.
TEST(TextSearch, RunsAgreeWithTheLineByLineSearch) {
    std::mt19937 rng(3);
    const char alphabet[] = {'m', 'M', 'a', 'A', 't', ' ', '\xE4'};
    for (int round = 0; round < 300; ++round) {
        TPackedLines packed;
        const std::string needle = UpperCase(std::string("mat").substr(0, 1 + rng() % 3) + (rng() % 2 ? "ta" : ""));
        const int count = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < count; ++i) {
            const std::size_t lengths[] = {0, 1, 255, rng() % 256, rng() % 20};
            std::string line(lengths[rng() % 5], ' ');
            for (char& c : line) c = alphabet[rng() % sizeof alphabet];
            if (!line.empty() && rng() % 4 == 0) {
                const std::string piece = rng() % 2 ? needle : needle.substr(0, 1 + rng() % needle.size());
                const std::size_t n = std::min(piece.size(), line.size());
                const std::size_t at = rng() % 2 ? 0 : line.size() - n;  // at the start or the end
                line.replace(at, n, rng() % 2 ? piece.substr(0, n) : piece.substr(piece.size() - n));
            }
            if (line.size() >= needle.size() && needle.size() > 1 && rng() % 4 == 0) {  // split over two lines
                const std::size_t k = 1 + rng() % (needle.size() - 1);
                line.replace(line.size() - k, k, needle.substr(0, k));
                packed.lines.push_back(line);
                line = (needle.substr(k) + line).substr(0, 255);
            }
            packed.lines.push_back(line);
        }
        std::vector<std::int32_t> cuts;
        for (std::size_t n = rng() % 4; n > 0; --n) cuts.push_back(static_cast<std::int32_t>(rng() % count));
        packed.Pack(cuts);
        for (std::int32_t first = 0; first < count; ++first)
            ASSERT_EQ(packed.Search(needle, first), packed.Model(needle, first))
                << "round " << round << " needle \"" << needle << "\" from line " << first;
    }
}

}  // namespace
}  // namespace lecterna
