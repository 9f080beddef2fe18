// Chapter and book jobs on real books read from a temporary folder: titles in headers and footers, the
// cuts at the margins, page numbering per chapter and per book, roman numbers, and empty chapters.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "objects/pstring.h"
#include "print/book_print_job.h"
#include "print/chapter_print_job.h"
#include "print/memory_device.h"
#include "print_test_support.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::SplitPages;
using testing::TTempDir;

// One chapter of a test book: its section name, its keys and the text file generated for it. With
// lines left at 0 the file is empty.
struct TChapterSpec {
    std::string name;
    std::string keys;  // "Key=value" lines, "\n"-separated
    int lines = 0;  // text lines "<prefix>0" .. of the chapter file
    std::string prefix = "line ";
};

// Ends each line with CR LF and drops blank ones, so "A=1\nB=2" becomes "A=1\r\nB=2\r\n" and an
// empty string stays empty. Tests can therefore pass "" for no keys.
std::string Crlf(const std::string& lines) {
    std::string out;
    std::size_t start = 0;
    while (start <= lines.size()) {
        std::size_t e = lines.find('\n', start);
        std::string line = lines.substr(start, e == std::string::npos ? std::string::npos : e - start);
        if (!line.empty()) out += line + "\r\n";
        if (e == std::string::npos) break;
        start = e + 1;
    }
    return out;
}

// A book written to a fresh folder and opened; CurrentBook points at it while the fixture lives.
class TBookOnDisk {
public:
    // The chapter files are written first, then the book file: a [BOOK] section with the book's
    // keys, followed by one section per chapter whose FILE key names its text. CurrentBook is set
    // last, so the fixture built most recently supplies it.
    TBookOnDisk(const std::string& bookKeys, const std::vector<TChapterSpec>& chapters) {
        std::string bk = "[BOOK]\r\n" + Crlf(bookKeys);
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            const auto& c = chapters[i];
            std::string file = dir_ / ("ch" + std::to_string(i) + ".txt");
            std::ofstream out(file, std::ios::binary);
            for (int l = 0; l < c.lines; ++l) out << c.prefix << l << "\r\n";
            bk += "[" + c.name + "]\r\nFILE=" + file + "\r\n" + Crlf(c.keys);
        }
        std::string path = dir_ / "test.bk";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before TBook::Init reads it.
        std::ofstream(path, std::ios::binary) << bk;
        book_ = TBook::Init(path);
        CurrentBook = book_.get();
    }
    // The body runs before the members are destroyed, so CurrentBook is cleared while the book
    // still exists. It is set to null and not back to an earlier fixture's book.
    ~TBookOnDisk() { CurrentBook = nullptr; }

    TBook& Book() { return *book_; }
    // Chapters count from 1: Chapter(1) is the first entry of the list given to the constructor.
    PChapter Chapter(int i) { return book_->Chapter(i); }

private:
    // Members are destroyed in reverse order, so the book goes before the folder that holds its
    // files.
    TTempDir dir_;
    std::unique_ptr<TBook> book_;
};

// Runs the job into a memory device and splits the output into pages, each a list of lines. The
// device lives only for this call, so a job needs a new Device before it can run again.
std::vector<std::vector<std::string>> PrintJob(TPrintJob& job) {
    TMemoryPrintDevice device;
    job.Device = &device;
    job.Run();
    return SplitPages(device.Bytes());
}

std::vector<std::vector<std::string>> PrintChapter(PChapter chapter) {
    return PrintJob(*TChapterPrintJob::Init(chapter, CurrentBook));
}

std::vector<std::vector<std::string>> PrintBook(TBook& book) { return PrintJob(*TBookPrintJob::Init(&book)); }

// The page number at the end of a footer or page-number line: its text and the column of its last
// character; "" and -1 when the line ends in no number.
std::pair<std::string, int> NumberAtEnd(const std::string& line) {
    std::size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos) return {"", -1};
    // This takes the last blank-separated word, whatever it is. With no blank before it,
    // find_last_of gives npos, and adding 1 wraps to 0, so the word starts the line: "Guide" gives
    // "Guide" and column 4.
    std::size_t first = line.find_last_of(' ', last);
    return {line.substr(first + 1, last - first), static_cast<int>(last)};
}

const std::string kLongTitle(90, 'T');
// The mark at the end is not printed, which leaves 70 visible characters to cut.
const std::string kLongName = std::string(70, 'N') + "~";

TEST(ChapterPrintJob, HeaderIsTheTitleWithoutMarks) {
    TBookOnDisk disk("Header=TRUE", {{"Chapter ~1~", "", 3}});
    auto pages = PrintChapter(disk.Chapter(1));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][0], "Chapter 1");
    EXPECT_EQ(pages[0][1], "line 0");
}

TEST(ChapterPrintJob, WithoutMarginsHeaderWholeFooterTitle66NumberColumn79) {
    TBookOnDisk disk("Header=TRUE\nFooter=TRUE\nTitle=" + kLongTitle,
                     {{kLongName, "PageNumbers=TRUE\nStartPage=1", 3}});
    auto pages = PrintChapter(disk.Chapter(1));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][0], std::string(70, 'N'));
    const std::string& footer = pages[0][66];
    // The title fills columns 0 to 65 and a blank follows. That leaves columns 67 to 79 for the
    // number, which is set to the right, so its last digit stands in column 79.
    EXPECT_EQ(footer.substr(0, 67), std::string(66, 'T') + " ");
    EXPECT_EQ(NumberAtEnd(footer), std::make_pair(std::string("1"), 79));
    EXPECT_EQ(footer.size(), 81u);
    EXPECT_EQ(pages[0].size(), 68u);
}

TEST(ChapterPrintJob, MarginsCutHeaderAt60FooterTitleAt46NumberColumn69) {
    // The width is 70 - 10 = 60 columns. The header may use all of them, while the footer title
    // loses 14 to the blank and the number, leaving 46. The number ends at column 69, just left of
    // the right margin.
    TBookOnDisk disk(
        "Header=TRUE\nFooter=TRUE\nMargins=TRUE\nMarginLeft=10\nMarginRight=70\nMarginBottom=20\n"
        "LinesPerPage=24\nTitle=" +
            kLongTitle,
        {{kLongName, "PageNumbers=TRUE\nStartPage=1", 3}});
    auto pages = PrintChapter(disk.Chapter(1));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), 24u);
    EXPECT_EQ(pages[0][0], std::string(10, ' ') + std::string(60, 'N'));
    EXPECT_EQ(pages[0][1], std::string(10, ' ') + "line 0");
    const std::string& footer = pages[0][20];
    EXPECT_EQ(footer.substr(0, 57), std::string(10, ' ') + std::string(46, 'T') + " ");
    EXPECT_EQ(NumberAtEnd(footer), std::make_pair(std::string("1"), 69));
}

TEST(ChapterPrintJob, PageNumbersFollowTheChapter) {
    struct TRow {
        const char* name;
        std::string bookKeys, chapterKeys;
        std::vector<std::string> numbers;  // of the three pages
    } rows[] = {
        {"start page 5 though the book numbers no pages",
         "Footer=TRUE\nPageNumbers=FALSE",
         "PageNumbers=TRUE\nStartPage=5",
         {"5", "6", "7"}},
        {"no start page: from 0", "Footer=TRUE", "PageNumbers=TRUE", {"0", "1", "2"}},
        {"roman in any case",
         "Footer=TRUE",
         "PageNumbers=TRUE\nStartPage=1\nPageNumberStyle=Roman",
         {"i", "ii", "iii"}},
        {"roman from 0: page 0 in digits", "Footer=TRUE", "PageNumbers=TRUE\nPageNumberStyle=ROMAN", {"0", "i", "ii"}},
        {"another style is decimal",
         "Footer=TRUE",
         "PageNumbers=TRUE\nStartPage=3\nPageNumberStyle=Arabic",
         {"3", "4", "5"}},
        {"chapter numbers off", "Footer=TRUE\nPageNumbers=TRUE", "PageNumbers=FALSE", {"", "", ""}},
        {"numbers without a footer", "MarginBottom=66", "PageNumbers=TRUE\nStartPage=9", {"9", "10", "11"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TBookOnDisk disk(row.bookKeys + "\nTitle=Guide", {{"One", row.chapterKeys, 65 * 2 + 1}});
        auto pages = PrintChapter(disk.Chapter(1));
        ASSERT_EQ(pages.size(), 3u);
        bool footer = row.bookKeys.find("Footer") != std::string::npos;
        for (std::size_t p = 0; p < 3; ++p) {
            const std::string& line = pages[p][66];
            if (row.numbers[p].empty()) {
                EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), footer ? "Guide" : "");
            } else {
                EXPECT_EQ(NumberAtEnd(line), std::make_pair(row.numbers[p], 79));
                if (footer) {
                    EXPECT_EQ(line.substr(0, 5), "Guide");
                }
            }
        }
    }
}

TEST(ChapterPrintJob, SettingsAreReadFromTheBookSection) {
    TBookOnDisk disk("Margins=TRUE\nMarginTop=2\nMarginBottom=8\nMarginLeft=4\nMarginRight=40\nLinesPerPage=12",
                     {{"One", "", 10}});
    auto job = TChapterPrintJob::Init(disk.Chapter(1), CurrentBook);
    EXPECT_EQ(job->Options, poMargins);
    EXPECT_EQ(job->MarginTop, 2);
    EXPECT_EQ(job->MarginBottom, 8);
    EXPECT_EQ(job->MarginLeft, 4);
    EXPECT_EQ(job->MarginRight, 40);
    EXPECT_EQ(job->LinesPerPage, 12);
    EXPECT_EQ(job->PageNo, 1);
    auto pages = PrintJob(*job);
    ASSERT_EQ(pages.size(), 2u);  // 7 body lines a page
    EXPECT_EQ(pages[0].size(), 12u);
    EXPECT_EQ(pages[1][2], "    line 7");

    // Margins off: the margin keys are not read, and missing keys read as 0.
    TBookOnDisk plain("MarginBottom=8\nMarginLeft=4", {{"One", "", 1}});
    job = TChapterPrintJob::Init(plain.Chapter(1), CurrentBook);
    EXPECT_EQ(job->Options, 0u);
    EXPECT_EQ(job->MarginBottom, 66);
    EXPECT_EQ(job->MarginLeft, 0);
    EXPECT_EQ(job->LinesPerPage, 0);
}

TEST(ChapterPrintJob, NoChapterNoJobNoBookNoSettings) {
    EXPECT_EQ(TChapterPrintJob::Init(nullptr, CurrentBook), nullptr);
    TBookOnDisk disk("Header=TRUE\nFooter=TRUE\nTitle=Guide", {{"One", "", 2}});
    CurrentBook = nullptr;
    auto job = TChapterPrintJob::Init(disk.Chapter(1), CurrentBook);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->Options, 0u);
    auto pages = PrintJob(*job);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][0], "line 0");
}

TEST(ChapterPrintJob, MarginLeftBeyondRightPrintsNoTitlesAndEnds) {
    // The wrap width is 0 then, so the chapter is filled by hand.
    TBookOnDisk disk(
        "Header=TRUE\nFooter=TRUE\nMargins=TRUE\nMarginLeft=70\nMarginRight=10\nMarginBottom=6\n"
        "Title=Guide",
        {{"One", "PageNumbers=TRUE\nStartPage=1", 0}});
    PChapter chapter = disk.Chapter(1);
    for (int i = 0; i < 8; ++i) chapter->Lines->Insert(NewStr("x" + std::to_string(i)));
    auto pages = PrintChapter(chapter);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][0], std::string(70, ' '));
    EXPECT_EQ(pages[0][1], std::string(70, ' ') + "x0");
    EXPECT_EQ(pages[0][6], std::string(70, ' ') + "1 ");  // no title; the number widened past the margin
    // Fewer than 15 columns after the indent: no footer title either.
    TBookOnDisk narrow("Footer=TRUE\nMargins=TRUE\nMarginLeft=60\nMarginRight=70\nMarginBottom=6\nTitle=Guide",
                       {{"One", "PageNumbers=TRUE\nStartPage=1", 3}});
    pages = PrintChapter(narrow.Chapter(1));
    // Only 10 columns lie between the margins, too few for the 14 that the blank and the number
    // need. The title is dropped, but the number still ends at column 69.
    EXPECT_EQ(pages[0][6], std::string(60, ' ') + "         1 ");
}

TEST(BookPrintJob, ChaptersInOrderEachOnItsOwnPagesFromItsFirstLine) {
    TBookOnDisk disk("Header=TRUE\nFooter=TRUE\nPageNumbers=TRUE\nTitle=Guide",
                     {{"One", "PageNumbers=TRUE\nStartPage=5", 70, "one "},
                      {"Empty", "PageNumbers=TRUE", 0},
                      {"Two", "PageNumbers=TRUE\nStartPage=1\nPageNumberStyle=roman", 3, "two "},
                      {"Three", "", 2, "three "}});
    auto pages = PrintBook(disk.Book());
    // Chapter One has 70 lines, 65 on its first page and 5 on the next. The empty chapter prints
    // no page, and the last two take one each.
    ASSERT_EQ(pages.size(), 4u);
    struct {
        const char* header;
        const char* firstLine;
        const char* number;
    } expected[] = {{"One", "one 0", "5"}, {"One", "one 64", "6"}, {"Two", "two 0", "i"}, {"Three", "three 0", ""}};
    for (std::size_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(pages[p][0], expected[p].header);
        EXPECT_EQ(pages[p][1], expected[p].firstLine);
        EXPECT_EQ(pages[p][66].substr(0, 5), "Guide");
        // Chapter Three has no number, so the last word of its footer is the title itself.
        EXPECT_EQ(NumberAtEnd(pages[p][66]).first, p == 3 ? "Guide" : expected[p].number);
    }
    EXPECT_EQ(pages[1][6], "one 69");
    EXPECT_EQ(pages[3][2], "three 1");
}

TEST(BookPrintJob, BookWithoutPageNumbersNumbersNoChapter) {
    // In a book job the book must ask for page numbers too. A chapter printed alone shows its
    // numbers even when the book says FALSE.
    TBookOnDisk disk("Footer=TRUE\nTitle=Guide",
                     {{"One", "PageNumbers=TRUE\nStartPage=5", 2}, {"Two", "PageNumbers=TRUE", 2}});
    auto pages = PrintBook(disk.Book());
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages) EXPECT_EQ(page[66], "Guide");
}

TEST(BookPrintJob, SettingsComeFromTheBookItWasGiven) {
    TBookOnDisk given("Margins=TRUE\nMarginLeft=3\nMarginRight=60\nMarginBottom=4\nLinesPerPage=6", {{"One", "", 2}});
    // Settings taken from CurrentBook would bring a header and lose the indent, so the expected
    // lines tell the two books apart.
    TBookOnDisk other("Header=TRUE", {{"Other", "", 2}});  // now CurrentBook
    auto pages = PrintBook(given.Book());
    ASSERT_EQ(pages.size(), 1u);
    // The indent is printed on blank lines too, down to the bottom margin at index 4. The last
    // line of the page has none.
    std::vector<std::string> expected{"   line 0", "   line 1", "   ", "   ", "   ", ""};
    EXPECT_EQ(pages[0], expected);
}

TEST(BookPrintJob, EmptyBookOrNoBook) {
    EXPECT_EQ(TBookPrintJob::Init(nullptr), nullptr);
    TBookOnDisk disk("Header=TRUE", {{"Empty", "", 0}});
    // The header is on, yet a book whose chapters are all empty gives no page, not even one with a
    // header alone.
    EXPECT_TRUE(PrintBook(disk.Book()).empty());
}

}  // namespace
}  // namespace lecterna
