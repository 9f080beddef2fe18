// Printing a range of pages: exactly those pages of the whole printout, by their printed numbers.
#include <gtest/gtest.h>

#include "print/memory_device.h"
#include "print/page_range_device.h"
#include "print/print_queue.h"
#include "print_test_support.h"
#include "support/temp_dir.h"

namespace lecterna {
namespace {

using testing::NumberedLines;
using testing::TMarkedJob;
using testing::TTempDir;
using testing::TTextList;

// Five pages of three body lines and a numbered footer, numbered from startPage.
std::unique_ptr<TMarkedJob> FivePages(TTextList& text, std::int64_t startPage) {
    auto job = TMarkedJob::Init(&text);
    job->Options = poFooter | poPageNumbers;
    job->MarginBottom = 4;
    job->PageNo = startPage;
    return job;
}

std::string Print(TTextList& text, std::int64_t startPage, TPageRange range, std::int64_t* pages = nullptr) {
    auto job = FivePages(text, startPage);
    TMemoryPrintDevice device;
    {
        // The filter stands between job and target and is given the job as well as the range. It
        // is gone after this block while job->Device still points to it, so the job must not run
        // again.
        TPageRangeDevice filter(device, *job, range);
        job->Device = &filter;
        job->Run();
    }
    if (pages) *pages = device.Pages();
    return device.Bytes();
}

// The form feed stays with its page, so joined pages can be compared directly with printed bytes.
// Anything after the last form feed is left out.
std::vector<std::string> PagesOf(const std::string& bytes) {
    std::vector<std::string> pages;
    for (std::size_t start = 0, ff; (ff = bytes.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(bytes.substr(start, ff - start + 1));
    return pages;
}

TEST(PageRange, SendsOnlyThePagesInRange) {
    TTextList text(NumberedLines(15));
    // A default range lets all pages through. Numbering starts at 5, so printed page n is all[n -
    // 5], and the range {6, 7} means all[1] and all[2].
    auto all = PagesOf(Print(text, 5, {}));
    ASSERT_EQ(all.size(), 5u);
    struct {
        const char* name;
        TPageRange range;
        std::string expected;
        std::int64_t pages;
    } rows[] = {
        {"middle pages", {6, 7}, all[1] + all[2], 2},
        {"one page", {9, 9}, all[4], 1},
        {"reaching past the end", {8, 100}, all[3] + all[4], 2},
        {"before the first page", {1, 4}, "", 0},
        {"empty range", {7, 6}, "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::int64_t pages = -1;
        EXPECT_EQ(Print(text, 5, row.range, &pages), row.expected);
        EXPECT_EQ(pages, row.pages);
    }
}

TEST(PageRange, QueuePrintsARangeToTheDestination) {
    TTempDir dir;
    std::string path = dir / "range.prn";
    TTextList text(NumberedLines(15));
    auto all = PagesOf(Print(text, 1, {}));
    TPrintQueue queue(path);
    TPrintOutcome outcome = queue.Print(FivePages(text, 1), {2, 3});
    EXPECT_TRUE(outcome.Printed);
    // Pages counts the two pages sent, not the five laid out.
    EXPECT_EQ(outcome.Pages, 2);
    EXPECT_EQ(testing::ReadFile(path), all[1] + all[2]);
}

TEST(PageRange, TargetFailureIsTheRangesFailure) {
    TTextList text(NumberedLines(15));
    auto job = FivePages(text, 1);
    TMemoryPrintDevice device;
    // Page 1 is dropped and does not count towards the limit. Page 2 starts with "t3", two bytes;
    // its CR LF would make four, over the limit of three.
    device.FailAfter(3);
    TPageRangeDevice filter(device, *job, {2, 2});
    job->Device = &filter;
    job->Run();
    EXPECT_EQ(device.Bytes(), "t3");  // the line end does not fit whole
    EXPECT_EQ(device.Status(), stWriteError);
    EXPECT_EQ(filter.Status(), stWriteError);
}

}  // namespace
}  // namespace lecterna
