// Form feeds in a text end printed pages: on paper, in the page map (which counts pages without laying
// them out where it can) and in the print preview, every page keeps the book's page length and ends with
// the one form feed the device sends; the text's own form feeds are never printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "collections/form_feed_lines.h"
#include "print/chapter_print_job.h"
#include "print/memory_device.h"
#include "print/page_map.h"
#include "print/preview_device.h"
#include "print_test_support.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

// 10-line pages: 7 body lines, a blank line, the footer with the page number, a blank line.
constexpr const char* kBookKeys =
    "Margins=TRUE\r\nMarginBottom=8\r\nMarginRight=40\r\nLinesPerPage=10\r\nFooter=TRUE\r\nTitle=T\r\n";

struct TFormFeedBook {
    explicit TFormFeedBook(const std::string& text, const std::string& bookKeys = kBookKeys) {
        std::ofstream(dir / "ch.txt", std::ios::binary) << text;
        std::ofstream(dir / "b.bk", std::ios::binary)
            << "[BOOK]\r\n"
            << bookKeys << "[Ch]\r\nFILE=" << (dir / "ch.txt") << "\r\nPageNumbers=TRUE\r\nStartPage=1\r\n";
        book = TBook::Init(dir / "b.bk");
    }
    PChapter Chapter() const { return book ? book->Chapter(1) : nullptr; }
    testing::TTempDir dir;
    std::unique_ptr<TBook> book;
};

std::string Print(const TFormFeedBook& b) {
    TMemoryPrintDevice printer;
    auto job = TChapterPrintJob::Init(b.Chapter(), b.book.get());
    job->Device = &printer;
    job->Run();
    return printer.Bytes();
}

// The text lines of a page: what is not blank, less the footer.
std::vector<std::string> TextOf(const std::vector<std::string>& page) {
    std::vector<std::string> text;
    for (const std::string& l : page)
        if (!l.empty() && l.rfind("T ", 0) != 0) text.push_back(l);
    return text;
}

std::string LastWordOf(const std::string& line) {
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos) return "";
    const std::size_t first = line.find_last_of(' ', last);
    return line.substr(first + 1, last - first);
}

TEST(FormFeeds, KindOfLine) {
    const struct {
        const char* text;
        std::uint8_t kind;
    } cases[] = {
        {"", 0},
        {"plain", 0},
        {"\x1b"
         "E bold \x0e",
         0},  // other control bytes are no form feeds
        {"\f", ffOnly},
        {"\f\f", ffOnly},
        {"\fHeading", ffBefore},
        {"end\f", ffAfter},
        {"a\fb", ffAfter},
        {"\fa\fb", ffBefore | ffAfter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(FormFeedKind(c.text), c.kind);
    }
}

TEST(FormFeeds, EndPagesInPrintPageMapAndPreview) {
    // A form feed alone, one in the middle of a line, one starting a line mid-page, one at the very end.
    TFormFeedBook b("a0\na1\n\f\nb0\nb1\fb2\nc0\n\fd0\nd1\n\f\n");
    ASSERT_TRUE(b.Chapter());
    const std::string bytes = Print(b);
    const auto pages = testing::SplitPages(bytes);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 4);
    ASSERT_EQ(bytes.back(), '\f');
    const std::vector<std::vector<std::string>> text = {{"a0", "a1"}, {"b0", "b1b2"}, {"c0"}, {"d0", "d1"}};
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        ASSERT_EQ(pages[p].size(), 10u);
        EXPECT_EQ(TextOf(pages[p]), text[p]);
        // The footer keeps its place; an ended page's other body lines are empty.
        EXPECT_EQ(pages[p][8].rfind("T ", 0), 0u);
        EXPECT_EQ(LastWordOf(pages[p][8]), std::to_string(p + 1));
        for (std::size_t l = text[p].size(); l < 8; ++l) EXPECT_EQ(pages[p][l], "") << l;
    }

    TPageMap map = ChapterPageMap(b.Chapter(), b.book.get());
    ASSERT_EQ(map.Pages.size(), 4u);
    const std::int32_t firstLines[] = {0, 3, 5, 6};
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(map.Pages[p].FirstLine, firstLines[p]) << p;
        EXPECT_EQ(map.Pages[p].Number, static_cast<std::int64_t>(p + 1)) << p;
    }
    EXPECT_EQ(map.PageOfLine(4), 1);
    EXPECT_EQ(map.PageOfLine(6), 3);

    // Two pages kept, the other two counted without being laid out where no form feed is near.
    TPreviewDevice preview(2);
    auto job = TChapterPrintJob::Init(b.Chapter(), b.book.get());
    job->Device = &preview;
    job->Run();
    EXPECT_EQ(preview.Pages(), 4);
    ASSERT_EQ(preview.KeptPages().size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(preview.KeptPages()[p], pages[p]) << p;
    }
}

TEST(FormFeeds, PageTextsAndCounts) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::vector<std::string>> pages;
    } cases[] = {
        {"none", "1\n2\n3\n4\n5\n6\n7\n8\n", {{"1", "2", "3", "4", "5", "6", "7"}, {"8"}}},
        {"alone right after a full page", "1\n2\n3\n4\n5\n6\n7\n\f\n8\n", {{"1", "2", "3", "4", "5", "6", "7"}, {"8"}}},
        {"two lines of them", "a\n\f\n\f\nb\n", {{"a"}, {"b"}}},
        {"at the start of the text", "\f\n\fa\nb\n", {{"a", "b"}}},
        {"in the last body line", "1\n2\n3\n4\n5\n6\nx\fy\nz\n", {{"1", "2", "3", "4", "5", "6", "xy"}, {"z"}}},
        {"only form feeds", "\f\n\f\f\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormFeedBook b(c.text);
        ASSERT_TRUE(b.Chapter());
        const std::string bytes = Print(b);
        const auto pages = testing::SplitPages(bytes);
        ASSERT_EQ(pages.size(), c.pages.size());
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), static_cast<long>(c.pages.size()));
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].size(), 10u) << p;
            EXPECT_EQ(TextOf(pages[p]), c.pages[p]) << p;
        }
        EXPECT_EQ(ChapterPageMap(b.Chapter(), b.book.get()).Pages.size(), c.pages.size());
    }
}

TEST(FormFeeds, LicenceTextKeepsThePageLength) {
    const std::filesystem::path licence = "/usr/share/common-licenses/LGPL-2.1";
    if (!std::filesystem::exists(licence)) GTEST_SKIP() << "no " << licence << " on this machine";
    std::ifstream in(licence, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto feeds = std::count(text.begin(), text.end(), '\f');
    ASSERT_GT(feeds, 0);
    TFormFeedBook b(text,
                    "Margins=TRUE\r\nMarginTop=3\r\nMarginBottom=60\r\nMarginLeft=0\r\nMarginRight=79\r\n"
                    "LinesPerPage=66\r\nHeader=TRUE\r\nFooter=TRUE\r\nTitle=LGPL\r\n");
    ASSERT_TRUE(b.Chapter());
    const std::string bytes = Print(b);
    const auto pages = testing::SplitPages(bytes);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), static_cast<long>(pages.size()));
    // Each form feed of the text ends a page: at least one more page than the text alone would fill.
    EXPECT_GT(static_cast<long>(pages.size()), feeds);
    for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p].size(), 66u) << "page " << p + 1;
    EXPECT_EQ(ChapterPageMap(b.Chapter(), b.book.get()).Pages.size(), pages.size());
}

}  // namespace
}  // namespace lecterna
