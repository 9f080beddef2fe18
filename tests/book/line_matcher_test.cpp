// The one-pass scan of a chapter's stored text against a line-by-line reference: plain texts and patterns
// of every kind over a chapter long enough to lie in several runs, from many starting lines and to many
// last lines; Find all against the plain search, match for match; code page 437 chapters.
#include "book/line_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/find_all.h"
#include "book/pattern_search.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::TTempDir;

std::unique_ptr<TBook> MakeBook(TTempDir& dir, const std::vector<std::string>& texts) {
    std::string bk = "[BOOK]\r\nMargins=off\r\n";
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const std::string name = "c" + std::to_string(c + 1) + ".txt";
        bk += "[Chapter " + std::to_string(c + 1) + "]\r\nFILE=" + dir.Write(name, texts[c]) + "\r\n";
    }
    return TBook::Init(dir.Write("b.bk", bk));
}

// Lines of 0, 1 and up to 255 bytes and longer (cut by the wrap), of letters that the searches below look
// for, UTF-8 letters and marks among them, the words planted at line starts and ends and split over line
// ends.
std::string MixedText(std::size_t bytes) {
    std::mt19937 rng(29);
    const std::vector<std::string> pieces = {"z",      "Z",      "q",       "x",       "7",    "y",       " ",
                                             "the",    "The",    "an",      "é",       "É",    "e\u0301", "K",
                                             "\u212A", "straße", "STRASSE", "ü",       "Über", "zqx12y",  "ZQX3Y",
                                             "Grüße",  "ſ",      "ι",       "\u212Aé", "ſü",   "ıü",      "РУКА"};
    const std::vector<std::string> words = {"zqx12y", "the", "Grüße", "über"};
    std::string text;
    while (text.size() < bytes) {
        const std::size_t lengths[] = {0, 1, 255, 300, rng() % 256, rng() % 40};
        const std::size_t want = lengths[rng() % 6];
        std::string line;
        while (line.size() < want) line += pieces[rng() % pieces.size()];
        if (rng() % 3 == 0) {
            const std::string& w = words[rng() % words.size()];
            line = rng() % 2 ? w + line : line + w;
        }
        if (rng() % 5 == 0) {  // a word split over this line's end and the next one's start
            const std::string& w = words[rng() % words.size()];
            std::size_t k = 1 + rng() % (w.size() - 1);
            while ((static_cast<unsigned char>(w[k]) & 0xC0) == 0x80) --k;  // between characters
            text += line + w.substr(0, k) + "\n" + w.substr(k);
            continue;
        }
        text += line + (rng() % 4 ? "\n" : "\r\n");
    }
    return text;
}

TSearchOptions Plain() { return {}; }
TSearchOptions Case() { return {false, true, false}; }
TSearchOptions Words() { return {false, false, true}; }
TSearchOptions Regex() { return {true, false, false}; }
TSearchOptions RegexCase() { return {true, true, false}; }

struct TSearchCase {
    const char* text;
    TSearchOptions options;
};

const TSearchCase kSearches[] = {
    {"the", Plain()},
    {"zqx", Plain()},
    {"É", Plain()},
    {"grüsse", Plain()},
    {"\u212A", Plain()},
    {"k", Plain()},
    {"ké", Plain()},  // the Kelvin sign folds to k
    {"sü", Plain()},  // the long s to s
    {"iü", Plain()},  // the dotless i to i
    {"ſ", Plain()},
    {"ι", Plain()},
    {"рука", Plain()},  // р and Р begin with different bytes
    {"The", Case()},
    {"Über", Case()},
    {"the", Words()},
    {"[Zz]qx[0-9]+y", Regex()},
    {"[Zz]qx[0-9]+y", RegexCase()},
    {"zqx[0-9]+y", Regex()},
    {"^the", Regex()},
    {"the$", Regex()},
    {"e\\b", Regex()},
    {"x*", Regex()},
    {"^$", Regex()},
    {"stra(ß|ss)e", Regex()},
    {"(?i)ZQX", RegexCase()},
    {"é|ü", Regex()},
    {"\\p{Lu}{2}", RegexCase()},
    {"kelvin|\u212A", Regex()},
};

// What each line gives when matched alone, as the pattern or the plain search does it.
std::vector<bool> Reference(const TChapter& chapter, const TSearchPattern& pattern) {
    const TSearchText plain(pattern.Text(), chapter.ReadAs);
    std::vector<bool> hits(static_cast<std::size_t>(chapter.Lines->Count));
    for (std::int32_t i = 0; i < chapter.Lines->Count; ++i)
        hits[static_cast<std::size_t>(i)] =
            IsPlainSearch(pattern) ? plain.In(chapter.Line(i)) : pattern.Matches(chapter.Line(i), chapter.ReadAs);
    return hits;
}

TEST(LineMatcher, TheScanOverRunsFindsWhatEachLineGives) {
    TTempDir dir;
    auto book = MakeBook(dir, {MixedText(400000)});
    ASSERT_NE(book, nullptr);
    const TChapter& chapter = *book->Chapter(1);
    ASSERT_EQ(chapter.ReadAs, TEncoding::Utf8);
    ASSERT_TRUE(chapter.Lines->Packed());
    ASSERT_GT(chapter.Lines->Runs().size(), 3u);
    const std::int32_t count = chapter.Lines->Count;
    std::mt19937 rng(31);
    for (const TSearchCase& search : kSearches) {
        SCOPED_TRACE(search.text);
        const TSearchPattern pattern(search.text, search.options);
        ASSERT_TRUE(pattern.Ok()) << pattern.Error();
        const std::vector<bool> want = Reference(chapter, pattern);
        const TLineMatcher matcher(pattern, chapter.ReadAs);
        std::vector<std::int32_t> all;
        EXPECT_TRUE(ForEachMatchingLine(chapter, matcher, 0, count - 1, [&](std::int32_t line) {
            all.push_back(line);
            return true;
        }));
        std::vector<std::int32_t> wantAll;
        for (std::int32_t i = 0; i < count; ++i)
            if (want[static_cast<std::size_t>(i)]) wantAll.push_back(i);
        ASSERT_EQ(all, wantAll);
        // From many lines to many last lines: the first hit, and the stop is obeyed.
        for (int n = 0; n < 300; ++n) {
            const auto first = static_cast<std::int32_t>(rng() % static_cast<unsigned>(count));
            const std::int32_t last = std::min(count - 1, first + static_cast<std::int32_t>(rng() % 400));
            std::int32_t expected = -1;
            for (std::int32_t i = first; i <= last && expected < 0; ++i)
                if (want[static_cast<std::size_t>(i)]) expected = i;
            std::int32_t got = -1;
            const bool ran = ForEachMatchingLine(chapter, matcher, first, last, [&got](std::int32_t line) {
                got = line;
                return false;
            });
            ASSERT_EQ(got, expected) << "lines " << first << " to " << last;
            EXPECT_EQ(ran, expected < 0);
        }
    }
}

// A match never reaches over a line's end or takes in the length byte the store keeps before a line.
TEST(LineMatcher, AMatchStaysWithinItsLine) {
    struct TCase {
        const char* name;
        std::vector<std::string> lines;
        const char* text;
        TSearchOptions options;
        std::int32_t found;  // -1: none
    } cases[] = {
        {"the end of one line and the start of the next", {"an err", "or here"}, "error", Plain(), -1},
        {"across an empty line", {"err", "", "or"}, "error", Plain(), -1},
        {"the length byte before the text", {std::string(65, 'x'), "hello"}, "xhello", Plain(), -1},
        {"a length byte that spells the text", {"hello", std::string(65, 'b')}, "oa", Plain(), -1},
        {"a hit that starts on the length byte", {std::string(65, 'b')}, "ab", Plain(), -1},
        {"the last bytes of the last line", {"one", "two", "three"}, "ree", Plain(), 2},
        {"a line of one byte", {"", "x", ""}, "x", Plain(), 1},
        {"a near miss at a line end, the hit later", {"err", "or", "error"}, "error", Plain(), 2},
        {"a pattern over a line end", {"zqx1", "2y", "zqx3y"}, "zqx[0-9]+y", Regex(), 2},
        {"a pattern over a length byte", {"zqx", std::string(49, 'y')}, "zqx1", Regex(), -1},
        {"a pattern that wants the line's end", {"zqx1 zqx2", "x"}, "zqx[0-9]$", Regex(), 0},
        {"a pattern that wants a word's end at a line end", {"an", "zqx", "zqxa"}, "zqx\\b", Regex(), 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        std::string text;
        for (const std::string& line : c.lines) text += line + "\r\n";
        auto book = MakeBook(dir, {text});
        ASSERT_NE(book, nullptr);
        int chapter = 1;
        std::int32_t line = 0;
        const bool found = SearchBook(*book, TSearchPattern(c.text, c.options), chapter, line);
        EXPECT_EQ(found ? line : -1, c.found);
    }
}

// Find all lists what the search finds going from match to match, in a book of several chapters, with the
// limit of the list.
TEST(LineMatcher, FindAllListsWhatTheSearchFindsMatchForMatch) {
    TTempDir dir;
    auto book = MakeBook(dir, {MixedText(200000), "", "the end\r\nno\r\nThe\r\n", MixedText(30000)});
    ASSERT_NE(book, nullptr);
    for (const TSearchCase& search : kSearches) {
        SCOPED_TRACE(search.text);
        const TSearchPattern pattern(search.text, search.options);
        std::vector<TMatchHit> searched;
        int chapter = 1;
        for (std::int32_t line = 0; SearchBook(*book, pattern, chapter, line); ++line)
            searched.push_back({chapter, line});
        const TMatchList list = FindAllPatternMatches(*book, pattern);
        ASSERT_EQ(list.Hits.size(), searched.size());
        for (std::size_t i = 0; i < searched.size(); ++i) {
            ASSERT_EQ(list.Hits[i].Chapter, searched[i].Chapter) << i;
            ASSERT_EQ(list.Hits[i].Line, searched[i].Line) << i;
        }
        EXPECT_EQ(list.More, 0);
        EXPECT_EQ(list.Options, search.options);
        const TMatchList cut = FindAllPatternMatches(*book, pattern, 10);
        EXPECT_EQ(cut.Hits.size(), std::min<std::size_t>(10, searched.size()));
        EXPECT_EQ(static_cast<std::size_t>(cut.More) + cut.Hits.size(), searched.size());
        if (IsPlainSearch(pattern)) {
            const TMatchList plain = FindAllMatches(*book, search.text);
            EXPECT_EQ(plain.Hits.size(), searched.size());
        }
    }
}

// A chapter that is not UTF-8 is read as code page 437: a pattern matches the characters its bytes stand
// for, as they are shown, and a match's place is given in its bytes.
TEST(LineMatcher, CodePage437LinesMatchAsTheirCharacters) {
    TTempDir dir;
    // "Grüße, Über" and a box corner in code page 437, then a line of ASCII.
    auto book = MakeBook(dir, {"Gr\x81\xE1"
                               "e, \x9A"
                               "ber \xDA\r\nplain zqx1y\r\n"});
    ASSERT_NE(book, nullptr);
    const TChapter& chapter = *book->Chapter(1);
    ASSERT_EQ(chapter.ReadAs, TEncoding::Cp437);
    struct TRow {
        const char* text;
        TSearchOptions options;
        std::int32_t line;  // -1: none
        std::size_t begin, end;  // bytes of that line
    } rows[] = {
        {"Grüße", Regex(), 0, 0, 5},     {"gr.ße", Regex(), 0, 0, 5},        {"über", Regex(), 0, 7, 11},
        {"Über", RegexCase(), 0, 7, 11}, {"über", RegexCase(), -1, 0, 0},    {"\\bÜber\\b", Regex(), 0, 7, 11},
        {"┌", Regex(), 0, 12, 13},       {"\\x{250C}$", Regex(), 0, 12, 13}, {"grüsse", Plain(), -1, 0, 0},
        {"GRÜSSE", Words(), -1, 0, 0},   {"über", Words(), 0, 7, 11},        {"[Zz]qx[0-9]+y", Regex(), 1, 6, 11},
        {"e, Ü", Case(), 0, 4, 8},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.text);
        const TSearchPattern pattern(row.text, row.options);
        ASSERT_TRUE(pattern.Ok()) << pattern.Error();
        int c = 1;
        std::int32_t line = 0;
        const bool found = SearchBook(*book, pattern, c, line);
        ASSERT_EQ(found ? line : -1, row.line);
        if (!found || IsPlainSearch(pattern)) continue;
        std::size_t begin = 0, end = 0;
        ASSERT_TRUE(pattern.Find(chapter.Line(line), TEncoding::Cp437, 0, begin, end));
        EXPECT_EQ(begin, row.begin);
        EXPECT_EQ(end, row.end);
    }
}

}  // namespace
}  // namespace lecterna
