// Searching a book backwards and listing every match: a table of starting points against the lines that
// hold the text, the limit of the list, and the places of the text within a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book.h"
#include "book/find_all.h"
#include "book/text_match.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::TTempDir;

// Chapter texts: each a list of lines.
std::unique_ptr<TBook> MakeBook(TTempDir& dir, const std::vector<std::vector<std::string>>& chapters) {
    std::string bk = "[BOOK]\r\n";
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        std::string text;
        for (const std::string& line : chapters[c]) text += line + "\r\n";
        const std::string name = "c" + std::to_string(c + 1) + ".txt";
        bk += "[Chapter " + std::to_string(c + 1) + "]\r\nFILE=" + dir.Write(name, text) + "\r\n";
    }
    return TBook::Init(dir.Write("b.bk", bk));
}

TEST(BookSearchBack, FindsTheNearestEarlierLine) {
    TTempDir dir;
    auto book = MakeBook(dir, {{"x", "an ERROR", "x", "error"}, {}, {"error first", "x"}});
    ASSERT_NE(book, nullptr);
    struct Case {
        int chapter;
        std::int32_t line;
        bool found;
        int wantChapter;
        std::int32_t wantLine;
    } cases[] = {
        {1, 3, true, 1, 3},  // the starting line itself counts
        {1, 2, true, 1, 1},    {1, 0, false, 1, 0},  // nothing before: both left as given
        {3, 1, true, 3, 0},    {3, -1, true, 1, 3},  // below 0: the chapter before, skipping the empty one
        {2, 0, true, 1, 3},  // an empty chapter
        {3, 1000, true, 3, 0},  // past the end counts as the last line
        {0, 5, false, 0, 5},  // no such chapter
        {4, 0, false, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + ":" + std::to_string(c.line));
        int chapter = c.chapter;
        std::int32_t line = c.line;
        EXPECT_EQ(book->SearchBack("Error", chapter, line), c.found);
        EXPECT_EQ(chapter, c.wantChapter);
        EXPECT_EQ(line, c.wantLine);
    }
    int chapter = 3;
    std::int32_t line = 1;
    EXPECT_FALSE(book->SearchBack("", chapter, line));
}

TEST(FindAllMatches, ListsEachLineOnceInBookOrderUpToTheLimit) {
    TTempDir dir;
    auto book = MakeBook(dir, {{"a a", "b", "a"}, {"a"}, {"none", "xa"}});
    ASSERT_NE(book, nullptr);
    TMatchList all = FindAllMatches(*book, "A");
    ASSERT_EQ(all.Hits.size(), 4u);
    const std::pair<int, std::int32_t> want[] = {{1, 0}, {1, 2}, {2, 0}, {3, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all.Hits[i].Chapter, want[i].first) << i;
        EXPECT_EQ(all.Hits[i].Line, want[i].second) << i;
    }
    EXPECT_EQ(all.More, 0);
    EXPECT_EQ(all.Text, "A");
    TMatchList cut = FindAllMatches(*book, "a", 3);
    EXPECT_EQ(cut.Hits.size(), 3u);
    EXPECT_EQ(cut.More, 1);
    EXPECT_TRUE(FindAllMatches(*book, "").Hits.empty());
    EXPECT_TRUE(FindAllMatches(*book, "zzz").Hits.empty());
}

TEST(FindUpper, EveryPlaceFoldingAToZOnly) {
    struct Case {
        std::string line, needle;
        std::size_t from, at;
    } cases[] = {
        {"an Error here", "ERROR", 0, 3},
        {"error ERROR", "ERROR", 1, 6},
        {"error", "ERROR", 1, std::string::npos},
        {"aaa", "AA", 1, 1},
        {"caf\xe9", "CAF\xc9", 0, std::string::npos},  // bytes above 127 do not fold
        {"x", "", 0, std::string::npos},
        {"", "A", 0, std::string::npos},
        {"abc", "ABC", 5, std::string::npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " / " + c.needle);
        EXPECT_EQ(FindUpper(c.line, c.needle, c.from), c.at);
    }
}

}  // namespace
}  // namespace lecterna
