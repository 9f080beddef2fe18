// The page map against the print job's own printout: for each layout, as many pages as the job prints,
// each starting with the text line the printed page starts with, numbered as the printed page is (a
// StartPage of NEXT too).
#include "print/page_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "book/book.h"
#include "print/chapter_print_job.h"
#include "print/memory_device.h"
#include "print_test_support.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

struct TLayout {
    const char* name;
    std::string bookKeys;  // CR LF lines of the BOOK section
    std::string chapterKeys;  // CR LF lines of the chapter's section
    int lines;  // "line 0" .. in the chapter file
};

// The index of the first text line a printed page holds, read back from the "line N" text; -1 for none.
int FirstTextLine(const std::vector<std::string>& page) {
    static const std::regex text(R"(^ *(?:\s*\d+ )?line (\d+)$)");
    for (const std::string& l : page) {
        std::smatch m;
        if (std::regex_match(l, m, text)) return std::stoi(m[1]);
    }
    return -1;
}

// The last word of a line: the page number of a footer.
std::string LastWord(const std::string& line) {
    std::size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos) return "";
    std::size_t first = line.find_last_of(' ', last);
    return line.substr(first + 1, last - first);
}

TEST(PageMap, FollowsThePrintJobPageForPage) {
    const TLayout layouts[] = {
        {"plain 66-line pages", "LinesPerPage=66\r\n", "", 200},
        {"margins, header, footer",
         "Margins=TRUE\r\nMarginTop=2\r\nMarginBottom=20\r\nMarginLeft=4\r\n"
         "MarginRight=70\r\nLinesPerPage=24\r\nHeader=TRUE\r\nFooter=TRUE\r\nTitle=T\r\n",
         "PageNumbers=TRUE\r\nStartPage=7\r\n", 95},
        {"roman page numbers",
         "Margins=TRUE\r\nMarginBottom=10\r\nMarginRight=70\r\nLinesPerPage=12\r\n"
         "Footer=TRUE\r\n",
         "PageNumbers=TRUE\r\nStartPage=3\r\nPageNumberStyle=ROMAN\r\n", 40},
        {"exactly one full page", "Margins=TRUE\r\nMarginBottom=10\r\nMarginRight=70\r\nLinesPerPage=10\r\n", "", 9},
        {"one line", "LinesPerPage=66\r\n", "", 1},
        {"empty chapter", "LinesPerPage=66\r\n", "", 0},
    };
    for (const TLayout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        testing::TTempDir dir;
        std::string text;
        for (int i = 0; i < layout.lines; ++i) text += "line " + std::to_string(i) + "\r\n";
        std::ofstream(dir / "ch.txt", std::ios::binary) << text;
        std::ofstream(dir / "b.bk", std::ios::binary)
            << "[BOOK]\r\n"
            << layout.bookKeys << "[Ch]\r\nFILE=" << (dir / "ch.txt") << "\r\n"
            << layout.chapterKeys;
        auto book = TBook::Init(dir / "b.bk");
        ASSERT_TRUE(book);
        PChapter chapter = book->Chapter(1);

        TMemoryPrintDevice printer;
        auto job = TChapterPrintJob::Init(chapter, book.get());
        job->Device = &printer;
        job->Run();
        auto pages = testing::SplitPages(printer.Bytes());
        if (layout.lines == 0) pages.clear();

        TPageMap map = ChapterPageMap(chapter, book.get());
        ASSERT_EQ(map.Pages.size(), pages.size());
        EXPECT_EQ(static_cast<std::int64_t>(map.Pages.size()), printer.Pages());
        bool footer = layout.bookKeys.find("Footer=TRUE") != std::string::npos;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p));
            EXPECT_EQ(map.Pages[p].FirstLine, FirstTextLine(pages[p]));
            // The footer sits on the page line MarginBottom (0-based), its number at its end.
            if (footer && layout.chapterKeys.find("PageNumbers=TRUE") != std::string::npos) {
                std::size_t row = layout.bookKeys.find("MarginBottom=20") != std::string::npos ? 20 : 10;
                ASSERT_LT(row, pages[p].size());
                EXPECT_EQ(map.Label(static_cast<std::ptrdiff_t>(p)), LastWord(pages[p][row]));
            }
        }
        // Every line maps to the page that prints it.
        for (int line = 0; line < layout.lines; ++line) {
            std::ptrdiff_t p = map.PageOfLine(line);
            ASSERT_GE(p, 0);
            EXPECT_LE(map.Pages[static_cast<std::size_t>(p)].FirstLine, line);
            if (static_cast<std::size_t>(p) + 1 < map.Pages.size()) {
                EXPECT_GT(map.Pages[static_cast<std::size_t>(p) + 1].FirstLine, line);
            }
        }
    }
}

TEST(PageMap, LabelsAndLookups) {
    TPageMap map;
    EXPECT_EQ(map.PageOfLine(0), -1);
    EXPECT_EQ(map.Label(0), "");
    map.Pages = {{0, 4}, {10, 5}, {20, 6}};
    EXPECT_EQ(map.PageOfLine(-3), 0);
    EXPECT_EQ(map.PageOfLine(9), 0);
    EXPECT_EQ(map.PageOfLine(10), 1);
    EXPECT_EQ(map.PageOfLine(1000), 2);
    EXPECT_EQ(map.Label(2), "6");
    EXPECT_EQ(map.Label(3), "");
    EXPECT_EQ(map.FindNumber(5), 1);
    EXPECT_EQ(map.FindNumber(7), -1);
    map.Roman = true;
    EXPECT_EQ(map.Label(0), "iv");
    map.Pages = {{0, 0}, {5, 4000}};
    EXPECT_EQ(map.Label(0), "0");  // roman numerals cannot write these
    EXPECT_EQ(map.Label(1), "4000");
}

TEST(PageMap, NextStartPageGoesOnFromTheChapterBefore) {
    testing::TTempDir dir;
    std::string text;
    for (int i = 0; i < 25; ++i) text += "line " + std::to_string(i) + "\r\n";
    std::ofstream(dir / "ch.txt", std::ios::binary) << text;
    std::ofstream(dir / "b.bk", std::ios::binary)
        << "[BOOK]\r\nMargins=TRUE\r\nMarginBottom=10\r\nMarginRight=70\r\nLinesPerPage=12\r\n"
        << "[One]\r\nFILE=" << (dir / "ch.txt") << "\r\nPageNumbers=TRUE\r\nStartPage=3\r\n"
        << "[Two]\r\nFILE=" << (dir / "ch.txt") << "\r\nPageNumbers=TRUE\r\nStartPage=NEXT\r\n";
    auto book = TBook::Init(dir / "b.bk");
    ASSERT_TRUE(book);
    TPageMap one = ChapterPageMap(book->Chapter(1), book.get());
    TPageMap two = ChapterPageMap(book->Chapter(2), book.get());
    ASSERT_FALSE(one.Pages.empty());
    ASSERT_FALSE(two.Pages.empty());
    EXPECT_EQ(one.Pages.front().Number, 3);
    EXPECT_EQ(two.Pages.front().Number, one.Pages.back().Number + 1);
}

}  // namespace
}  // namespace lecterna
