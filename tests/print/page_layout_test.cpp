// The page loop on the memory device: page shapes for a table of settings, the exact bytes of a small
// text, page numbering, and settings outside the usual range that must still end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/memory_device.h"
#include "print_test_support.h"

namespace lecterna {
namespace {

using testing::Apply;
using testing::NumberedLines;
using testing::SplitPages;
using testing::TGeometry;
using testing::TMarkedJob;
using testing::TTextList;

// The job reads the text through the pointer it gets, so text is declared first and outlives it.
// Settings and device must be in place before Run. pageNo, when asked for, gets the counter left
// after the run, the number the next page would have: 4 after pages 1 to 3.
std::string PrintText(const std::vector<std::string>& lines, const TGeometry& g, std::int64_t* pageNo = nullptr) {
    TTextList text(lines);
    auto job = TMarkedJob::Init(&text);
    Apply(*job, g);
    TMemoryPrintDevice device;
    job->Device = &device;
    job->Run();
    if (pageNo) *pageNo = job->PageNo;
    return device.Bytes();
}

// One letter per line: E empty (or blank), H header, F footer, N page number alone, B body text; runs are
// counted, so neighbouring empty lines merge: "3E H 55B E F 5E".
char Kind(const std::string& line) {
    // Leading blanks are skipped first, so an indented header or body line has the same kind as
    // one at column 0, and a line holding the left margin alone counts as empty.
    std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) return 'E';
    std::string rest = line.substr(b);
    if (rest == "HEAD") return 'H';
    if (rest.rfind("FOOT", 0) == 0) return 'F';
    // Body text is known by its leading t. A line number printed in front would make the line an
    // N, so pages with line numbers are compared by exact text instead.
    if (rest[0] == 't') return 'B';
    return 'N';
}

std::string Shape(const std::vector<std::string>& page) {
    std::string out;
    for (std::size_t i = 0; i < page.size();) {
        // The scan starts at i itself, so j ends at least one past i and the outer loop moves on.
        // A run of one has no count: three empty lines, a header and two body lines give "3E H
        // 2B".
        std::size_t j = i;
        while (j < page.size() && Kind(page[j]) == Kind(page[i])) ++j;
        if (!out.empty()) out += ' ';
        if (j - i > 1) out += std::to_string(j - i);
        out += Kind(page[i]);
        i = j;
    }
    return out;
}

// Page lines count from 0, so a bottom margin of 66 gives 67 lines. A footer takes the last of
// them and an empty line before it, leaving 65, and 130 text lines fill two pages exactly. Margins
// 3/60/66 with all options give 3 + 1 + 55 + 1 + 1 + 5 = 66 lines.
TEST(PageLayout, ShapesOfPagesForSettings) {
    const std::uint32_t all = poHeader | poFooter | poPageNumbers;
    struct TRow {
        const char* name;
        TGeometry geometry;
        const char* shape;  // of the first page
        std::size_t pages;  // for 130 text lines
    } rows[] = {
        {"defaults", {}, "67B", 2},
        {"header", {poHeader}, "H 66B", 2},
        {"footer", {poFooter}, "65B E F", 2},
        {"footer and numbers", {poFooter | poPageNumbers}, "65B E F E", 2},
        {"numbers alone", {poPageNumbers}, "65B E N", 2},
        {"margins 3/60/66 with all", {all | poMargins, 3, 60, 0, 80, 66}, "3E H 55B E F 5E", 3},
        {"margins ignored without the option", {poHeader, 3, 60, 0, 80, 30}, "H 60B", 3},
        {"fill shorter than the body", {poMargins, 0, 66, 0, 80, 10}, "67B", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto pages = SplitPages(PrintText(NumberedLines(130), row.geometry));
        ASSERT_EQ(pages.size(), row.pages);
        EXPECT_EQ(Shape(pages[0]), row.shape);
        // Every page but the last has the same shape, and no text line is skipped or repeated.
        for (std::size_t p = 1; p + 1 < pages.size(); ++p) EXPECT_EQ(Shape(pages[p]), row.shape);
        std::vector<std::string> body;
        for (const auto& page : pages)
            for (const auto& line : page)
                if (Kind(line) == 'B') body.push_back(line.substr(line.find('t')));
        EXPECT_EQ(body, NumberedLines(130));
    }
}

TEST(PageLayout, ExactBytesOfASmallText) {
    TGeometry g{poMargins | poHeader | poFooter | poPageNumbers, 1, 4, 2, 12, 7};
    std::int64_t pageNo = 0;
    std::string bytes = PrintText({"ab", "", "cd"}, g, &pageNo);
    // The footer line has 2 + 4 + 7 = 13 characters: indent, FOOT, and a field ending in the
    // number and one space. The number so stands in column 11, one before the right margin.
    auto page = [](const char* body, const char* number) {
        return std::string("\r\n  HEAD\r\n  ") + body + "\r\n\r\n  FOOT     " + number + " \r\n\r\n\r\n\f";
    };
    EXPECT_EQ(bytes, page("ab", "1") + page("", "2") + page("cd", "3"));
    EXPECT_EQ(pageNo, 4);
}

TEST(PageLayout, PageNumberEndsInColumn79) {
    for (std::uint32_t options : {poPageNumbers, poFooter | poPageNumbers, poMargins | poFooter | poPageNumbers}) {
        SCOPED_TRACE(options);
        auto pages = SplitPages(PrintText({"x"}, {options}));
        ASSERT_EQ(pages.size(), 1u);
        // Index 66 is the default bottom margin, where the number is printed. Right margin 80
        // gives columns 0 to 80, with the number in column 79 and the closing space in column 80.
        const std::string& line = pages[0][66];
        ASSERT_EQ(line.size(), 81u) << line;
        EXPECT_EQ(line.substr(78), " 1 ");
    }
}

// With left margin 10 the footer line is 10 + 4 + 67 characters, still 81: the number field gives
// up the width that the indent and footer text take, so the number keeps its column.
TEST(PageLayout, LeftMarginIndentsAllButTheLoneNumberLine) {
    auto pages = SplitPages(PrintText({"t0"}, {poMargins | poHeader | poFooter | poPageNumbers, 0, 66, 10}));
    EXPECT_EQ(pages[0][0], std::string(10, ' ') + "HEAD");
    EXPECT_EQ(pages[0][1], std::string(10, ' ') + "t0");
    EXPECT_EQ(pages[0][2], std::string(10, ' '));  // a body line past the text: the indent alone
    EXPECT_EQ(pages[0][66].substr(0, 14), std::string(10, ' ') + "FOOT");
    EXPECT_EQ(pages[0][66].size(), 81u);

    pages = SplitPages(PrintText({"t0"}, {poMargins | poPageNumbers, 0, 66, 10}));
    const std::string& number = pages[0][66];
    EXPECT_EQ(number.size(), 81u);
    EXPECT_EQ(number.substr(78), " 1 ");
}

TEST(PageLayout, TextEndingMidPageCompletesThatPageOnly) {
    auto pages = SplitPages(PrintText(NumberedLines(70), {poMargins | poFooter, 0, 66, 0, 80, 70}));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Shape(pages[1]), "5B 61E F 3E");
}

// Without text the header, footer and number are not printed either, and the page counter keeps
// its start value of 1.
TEST(PageLayout, EmptyTextPrintsNoPage) {
    std::int64_t pageNo = 0;
    EXPECT_EQ(PrintText({}, {poHeader | poFooter | poPageNumbers}, &pageNo), "");
    EXPECT_EQ(pageNo, 1);
}

TEST(PageLayout, NoDeviceNoOutput) {
    TTextList text({"a"});
    auto job = TMarkedJob::Init(&text);
    job->Run();  // nothing to write to: returns without touching anything
    EXPECT_EQ(job->LineNo, 0);
}

TEST(PageLayout, NullCollectionGivesNoJob) { EXPECT_EQ(TCollectionPrintJob::Init(nullptr), nullptr); }

// LineNo reaches 66 because margins, header, footer and fill count too. TextLine reaches 55
// although the text has 10 lines, since body lines past its end are counted as well.
TEST(PageLayout, LineNoCountsEveryLineEndTextLineOnlyTheBody) {
    TTextList text(NumberedLines(10));
    auto job = TMarkedJob::Init(&text);
    Apply(*job, {poMargins | poHeader | poFooter | poPageNumbers, 3, 60, 0, 80, 66});
    TMemoryPrintDevice device;
    job->Device = &device;
    job->Run();
    EXPECT_EQ(job->LineNo, 66);
    EXPECT_EQ(job->TextLine, 55);
}

TEST(PageLayout, LineNumbersBeforeEachTextLine) {
    auto pages = SplitPages(PrintText({"ab", "", "cd"}, {poLineNumbers | poHeader}));
    EXPECT_EQ(pages[0][0], "HEAD");
    EXPECT_EQ(pages[0][1], "    1 ab");
    EXPECT_EQ(pages[0][2], "    2 ");
    EXPECT_EQ(pages[0][3], "    3 cd");
    EXPECT_EQ(pages[0][4], "");  // past the text

    pages = SplitPages(PrintText({"ab"}, {poLineNumbers | poMargins | poHeader | poFooter, 0, 66, 8}));
    EXPECT_EQ(pages[0][0], std::string(8, ' ') + "HEAD");
    // The six-character number field is printed inside the left margin, not added to it: "    1 "
    // and two more blanks make 8, then comes the text.
    EXPECT_EQ(pages[0][1], "    1   ab");
    EXPECT_EQ(pages[0][2], std::string(8, ' '));
    EXPECT_EQ(pages[0][66], std::string(8, ' ') + "FOOT");
}

// When header, footer or a top beyond the bottom leave no body line, no page could ever use up the
// text, so the job stops after one page whatever text remains. With top 200 and bottom 60 that
// page has 200 + 1 + 1 + 1 + 52 = 255 lines.
TEST(PageLayout, SettingsOutOfRangeStillEnd) {
    struct TRow {
        const char* name;
        TGeometry geometry;
        int textLines;
        std::size_t pages;
        const char* shape;  // of the first page
    } rows[] = {
        {"bottom 0: one body line a page", {0, 0, 0}, 3, 3, "B"},
        {"bottom 0 with a header: no room, one page", {poHeader, 0, 0}, 3, 1, "H"},
        {"bottom 0 with a footer", {poFooter, 0, 0}, 3, 1, "E F"},
        {"bottom 255", {0, 0, 255}, 300, 2, "256B"},
        {"bottom 255 with margins and fill", {poMargins | poHeader, 0, 255, 0, 80, 255}, 300, 2, "H 255B"},
        {"top beyond bottom", {poMargins | poHeader | poFooter, 200, 60, 0, 80, 255}, 5, 1, "200E H E F 52E"},
        {"left above right", {poMargins | poHeader | poFooter | poPageNumbers, 0, 10, 100, 20}, 20, 3, "H 8B E F 55E"},
        {"right 255", {poPageNumbers, 0, 10, 0, 255}, 20, 3, "9B E N"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto pages = SplitPages(PrintText(NumberedLines(row.textLines), row.geometry));
        ASSERT_EQ(pages.size(), row.pages);
        EXPECT_EQ(Shape(pages[0]), row.shape);
    }
}

TEST(PageLayout, NarrowPageNumberFieldIsWidened) {
    // Left 100, right 20: the footer starts in column 104, past the right margin.
    auto pages = SplitPages(PrintText({"t0"}, {poMargins | poFooter | poPageNumbers, 0, 10, 100, 20}));
    // Columns 0 to 20 are 21 and 104 are already taken, a width of -83; the number and its closing
    // space still follow FOOT directly.
    EXPECT_EQ(pages[0][10], std::string(100, ' ') + "FOOT1 ");
    // Right 255 from column 0: a field of 256 characters, the number in column 254.
    pages = SplitPages(PrintText({"t0"}, {poPageNumbers, 0, 10, 0, 255}));
    EXPECT_EQ(pages[0][10], std::string(254, ' ') + "1 ");
}

// PageShape, which settings checks use without printing, against the page the loop really lays out
// (before the fill, which is left off here), over every option and a spread of margins.
TEST(PageLayout, PageShapeAgreesWithThePrintedPage) {
    const std::uint32_t options[] = {0,
                                     poHeader,
                                     poFooter,
                                     poPageNumbers,
                                     poHeader | poFooter,
                                     poFooter | poPageNumbers,
                                     poHeader | poPageNumbers,
                                     poHeader | poFooter | poPageNumbers};
    for (std::uint32_t option : options) {
        for (int top : {0, 1, 3, 9, 10, 11, 50, 200}) {
            for (int bottom : {0, 1, 2, 3, 4, 10, 11, 12, 13, 60, 66, 254}) {
                SCOPED_TRACE("options " + std::to_string(option) + " top " + std::to_string(top) + " bottom " +
                             std::to_string(bottom));
                const std::uint32_t all = option | poMargins;
                // Bottom 254 allows at most 255 lines of text, so 600 lines fill the first page in
                // each case and its B lines measure the room, not the length of the text.
                TTextList text(NumberedLines(600));
                auto job = TMarkedJob::Init(&text);
                Apply(*job, {all, top, bottom, 0, 80, 0});
                TMemoryPrintDevice device;
                job->Device = &device;
                job->Run();
                auto pages = SplitPages(device.Bytes());
                ASSERT_FALSE(pages.empty());
                int body = 0;
                for (const std::string& line : pages[0]) body += Kind(line) == 'B';
                const TPageShape shape = PageShape(all, top, bottom);
                EXPECT_EQ(shape.BodyLines, body);
                EXPECT_EQ(shape.Lines, static_cast<int>(pages[0].size()));
                EXPECT_EQ(job->BodyLinesPerPage(), body);
            }
        }
    }
}

}  // namespace
}  // namespace lecterna
