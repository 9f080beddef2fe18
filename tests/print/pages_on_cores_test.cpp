// Pages laid out on several cores against one core: the same bytes, pages and end state for chapters and
// books of any settings, texts with form feeds and kept bytes, and devices that take UTF-8 or code page 437;
// a device that must see each page is laid out on one core.
#include "print/pages_on_cores.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "book/book.h"
#include "print/book_print_job.h"
#include "print/chapter_print_job.h"
#include "print/file_device.h"
#include "print/memory_device.h"
#include "print/page_range_device.h"
#include "support/same_text.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::ReadFile;
using testing::SameText;
using testing::TTempDir;

// Runs of a few pages, so that short texts go on cores; or runs longer than any text here: one core.
struct TRunsOf {
    explicit TRunsOf(std::int64_t pages) { SetPageRuns(pages, 1); }
    ~TRunsOf() { SetPageRuns(0, 0); }
};
constexpr std::int64_t kOneCore = std::int64_t{1} << 40;

// Lines of words, some long enough to wrap, with form feeds at a line's start, inside it and alone, UTF-8
// letters and a byte that is not UTF-8 (kept), and runs of empty lines.
std::string RandomText(unsigned seed, int lines, bool formFeeds, bool keptBytes) {
    std::mt19937 rng(seed);
    const std::vector<std::string> pieces = {"word ", "K\xC3\xB6ln ", "\xE6\x97\xA5 ", "a-much-longer-word ", "x "};
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const unsigned kind = rng() % 40;
        if (formFeeds && kind == 0) text += "\f";
        if (formFeeds && kind == 1) {
            text += "\f\n";
            continue;
        }
        if (kind == 2) {
            text += "\n\n\n";
            continue;
        }
        const int words = static_cast<int>(rng() % 30);
        for (int w = 0; w < words; ++w) text += pieces[rng() % pieces.size()];
        if (formFeeds && kind == 3) text += "page\fend";
        if (keptBytes && kind == 4) text += "\xFF";
        text += "\n";
    }
    return text;
}

struct TBookRow {
    const char* name;
    std::string settings;  // the [BOOK] section's keys
    std::string chapterKeys;
    bool lineNumbers;
};

const TBookRow kBooks[] = {
    {"the bench book",
     "Title=Title\r\nMargins=on\r\nMarginLeft=0\r\nMarginRight=60\r\nMarginTop=3\r\nMarginBottom=60\r\n"
     "LinesPerPage=66\r\nHeader=on\r\nFooter=on\r\nPageNumbers=on\r\n",
     "PageNumbers=on\r\nStartPage=1\r\n", false},
    {"line numbers, margins 8 to 70, roman",
     "Title=A book\r\nMargins=on\r\nMarginLeft=8\r\nMarginRight=70\r\nMarginTop=1\r\nMarginBottom=9\r\n"
     "LinesPerPage=12\r\nHeader=on\r\nFooter=on\r\nPageNumbers=on\r\n",
     "PageNumbers=on\r\nPageNumberStyle=ROMAN\r\nStartPage=3\r\n", true},
    {"no margins, page numbers on a line of their own", "Margins=off\r\nLinesPerPage=20\r\nPageNumbers=on\r\n",
     "PageNumbers=on\r\nEncoding=UTF-8\r\n", false},
    {"one body line a page", "Margins=on\r\nMarginTop=2\r\nMarginBottom=3\r\nMarginRight=40\r\nLinesPerPage=5\r\n", "",
     false},
};

class PagesOnCores : public ::testing::Test {
protected:
    void SetUp() override {
        if (PageWorkers() < 2) GTEST_SKIP() << "two processors or fewer: pages are laid out on one core only";
    }
    std::unique_ptr<TBook> Open(const TBookRow& row, const std::vector<std::string>& texts) {
        std::string bk = "[BOOK]\r\n" + row.settings;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string file = dir.Write("c" + std::to_string(i) + ".txt", texts[i]);
            // The chapters after the first go on with the page numbers of the one before.
            std::string keys = row.chapterKeys;
            if (i > 0 && keys.find("StartPage") != std::string::npos) keys += "StartPage=NEXT\r\n";
            bk += "[Chapter " + std::to_string(i) + "]\r\nFILE=" + file + "\r\n" + keys;
        }
        auto book = TBook::Init(dir.Write("b.bk", bk));
        EXPECT_NE(book, nullptr);
        return book;
    }

    TTempDir dir;
};

struct TPrinted {
    std::string Bytes;
    std::int64_t Pages = 0, PageNo = 0, LineNo = 0;
    std::int32_t TextLine = 0;
};

TPrinted PrintChapter(TBook& book, bool lineNumbers, std::int64_t runPages) {
    TRunsOf runs(runPages);
    auto job = TChapterPrintJob::Init(book.Chapter(1), &book);
    if (lineNumbers) job->Options |= poLineNumbers;
    TMemoryPrintDevice device;
    job->Device = &device;
    job->Run();
    return {device.Bytes(), device.Pages(), job->PageNo, job->LineNo, job->TextLine};
}

void ExpectSame(const TPrinted& many, const TPrinted& one) {
    EXPECT_TRUE(SameText(many.Bytes, one.Bytes));
    EXPECT_EQ(many.Pages, one.Pages);
    EXPECT_EQ(many.PageNo, one.PageNo);
    EXPECT_EQ(many.LineNo, one.LineNo);
    EXPECT_EQ(many.TextLine, one.TextLine);
}

TEST_F(PagesOnCores, AChapterPrintsAsOnOneCore) {
    struct TText {
        const char* name;
        std::string text;
    };
    const TText texts[] = {
        {"plain", RandomText(1, 3000, false, false)},
        {"form feeds", RandomText(2, 3000, true, false)},
        {"kept bytes and form feeds", RandomText(3, 3000, true, true)},
        {"a few lines", "one\ntwo\n"},
    };
    for (const TBookRow& row : kBooks) {
        for (const TText& text : texts) {
            SCOPED_TRACE(std::string(row.name) + ", " + text.name);
            auto book = Open(row, {text.text});
            ASSERT_NE(book, nullptr);
            const TPrinted one = PrintChapter(*book, row.lineNumbers, kOneCore);
            ASSERT_GT(one.Pages, 0);
            for (std::int64_t runPages : {1, 2, 7}) {
                SCOPED_TRACE(runPages);
                ExpectSame(PrintChapter(*book, row.lineNumbers, runPages), one);
            }
        }
    }
}

// A device that counts the pages it sees begin and the runs it is given whole.
class TCountingDevice final : public TPrintDevice {
public:
    explicit TCountingDevice(bool whole) : TPrintDevice(std::make_unique<TMemoryPrintStream>()), whole_(whole) {}
    void BeginPage() override { ++Begun; }
    void WritePages(std::string_view bytes, std::int64_t count) override {
        ++Runs;
        TPrintDevice::WritePages(bytes, count);
    }
    bool TakesWholePages() const override { return whole_ && StreamTakesWholePages(); }
    TPlainLines PlainLines() override { return StreamLines(); }
    std::string Bytes() const {
        Stream->Flush();
        return static_cast<TMemoryPrintStream&>(*Stream).Bytes;
    }
    int Begun = 0, Runs = 0;

private:
    bool whole_;
};

TEST_F(PagesOnCores, OnlyATextOfSeveralRunsOnADeviceThatTakesThemWhole) {
    auto book = Open(kBooks[1], {RandomText(8, 2000, true, false)});
    ASSERT_NE(book, nullptr);
    std::string expected;
    struct TRow {
        const char* name;
        bool whole;
        std::int64_t runPages;
        bool onCores;
    };
    const TRow rows[] = {
        {"one core", true, kOneCore, false},
        {"runs of 5 pages", true, 5, true},
        {"a device that sees each page", false, 5, false},
        {"two runs are too few for two copies", true, 0, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto job = TChapterPrintJob::Init(book->Chapter(1), book.get());
        // The page count of the text, in two runs.
        const std::int64_t pages = row.runPages ? row.runPages : (PrintChapter(*book, false, kOneCore).Pages + 1) / 2;
        TRunsOf runs(pages);
        TCountingDevice device(row.whole);
        job->Device = &device;
        job->Run();
        EXPECT_EQ(device.Runs > 0, row.onCores);
        EXPECT_EQ(device.Begun == 0, row.onCores);
        if (expected.empty()) expected = device.Bytes();
        EXPECT_TRUE(SameText(device.Bytes(), expected));
    }
}

// A book numbers each chapter's pages on from the one before: the end state of a chapter on cores counts.
TEST_F(PagesOnCores, ABookPrintsAsOnOneCore) {
    for (const TBookRow& row : kBooks) {
        SCOPED_TRACE(row.name);
        auto book = Open(
            row, {RandomText(4, 900, true, false), RandomText(5, 20, false, false), RandomText(6, 1500, false, true)});
        ASSERT_NE(book, nullptr);
        auto print = [&](std::int64_t runPages) {
            TRunsOf runs(runPages);
            auto job = TBookPrintJob::Init(book.get());
            TMemoryPrintDevice device;
            job->Device = &device;
            job->Run();
            return TPrinted{device.Bytes(), device.Pages(), 0, job->LineNo, 0};
        };
        const TPrinted one = print(kOneCore);
        ASSERT_GT(one.Pages, 0);
        ExpectSame(print(3), one);
    }
}

// The file and the port take the runs whole through the page range device of a print job, which passes
// them on only when it prints every page; with a range it sees each page.
TEST_F(PagesOnCores, FileAndPortDevicesThroughTheRangeDevice) {
    TBookRow utf8 = kBooks[0];
    utf8.chapterKeys += "Encoding=UTF-8\r\n";
    // Long enough for runs of more than a block, which go to the stream without a copy.
    auto book = Open(utf8, {RandomText(7, 30000, true, true) + "\xE2\x80\x94 end\n"});
    ASSERT_NE(book, nullptr);
    ASSERT_GT(book->Chapter(1)->KeptBytes, 0);
    struct TKind {
        const char* name;
        bool port;
        TPageRange range;
    };
    const TKind kinds[] = {
        {"file, every page", false, {}},
        {"file, pages 3 to 9", false, {3, 9}},
        {"port, every page", true, {}},
    };
    for (const TKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto print = [&](std::int64_t runPages, const std::string& name) {
            TRunsOf runs(runPages);
            const std::string path = kind.port ? dir.Write(name, "") : dir / name;
            std::int64_t pages = 0;
            {
                std::unique_ptr<TPrintDevice> target;
                if (kind.port)
                    target = std::make_unique<TPortPrintDevice>("LPT1", path);
                else
                    target = std::make_unique<TFilePrintDevice>(path, false);
                auto job = TChapterPrintJob::Init(book->Chapter(1), book.get());
                TPageRangeDevice device(*target, *job, kind.range);
                EXPECT_EQ(device.TakesWholePages(), kind.range.First == TPageRange().First);
                job->Device = &device;
                job->Run();
                EXPECT_TRUE(target->Finish());
                pages = target->Pages();
            }
            return TPrinted{ReadFile(path), pages, 0, 0, 0};
        };
        const TPrinted one = print(kOneCore, "one.prn");
        ASSERT_GT(one.Pages, 0);
        ExpectSame(print(2, "short-runs.prn"), one);
        ExpectSame(print(100, "long-runs.prn"), one);
    }
}

}  // namespace
}  // namespace lecterna
