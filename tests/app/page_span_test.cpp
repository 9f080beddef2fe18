// Page numbers as the user reads and types them for Print range, the pages a chapter prints, and the
// printer port names.
#include <gtest/gtest.h>

#include "app/printing/print_port.h"
#include "app/printing/print_range_dialog.h"
#include "print/page_map.h"
#include "print/page_number.h"
#include "support/temp_dir.h"

namespace lecterna {

TEST(PageNumbers, TypedNumbersAreDecimalOrRomanAsPrinted) {
    // The largest accepted number here has 18 nines; 19 nines exceed what std::int64_t holds.
    // Roman numerals count only in the form they are printed, so 4 is "iv" and "iiii" is refused.
    struct Row {
        const char* text;
        bool ok;
        std::int64_t page;
    } rows[] = {
        {"12", true, 12},
        {" 7 ", true, 7},
        {"0", true, 0},
        {"007", true, 7},
        {"iv", true, 4},
        {"IV", true, 4},
        {"mmmcmxcix", true, 3999},
        {"MMMDCCCLXXXVIII", true, 3888},
        {"iiii", false, 0},
        {"ic", false, 0},
        {"vx", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-1", false, 0},
        {"+3", false, 0},
        {"1x", false, 0},
        {"1 2", false, 0},
        {"999999999999999999", true, 999999999999999999},
        {"9999999999999999999", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.text + "\"");
        // No row expects -5, so it shows that a refused text leaves page as it was.
        std::int64_t page = -5;
        EXPECT_EQ(ParsePageNumber(r.text, page), r.ok);
        EXPECT_EQ(page, r.ok ? r.page : -5);
    }
    EXPECT_EQ(PageLabel(4, true), "iv");
    // Roman numerals have no 0 and end here at 3999, so this case and 4000 fall back to decimal.
    EXPECT_EQ(PageLabel(0, true), "0");
    EXPECT_EQ(PageLabel(4000, true), "4000");
    EXPECT_EQ(PageLabel(4, false), "4");
}

TEST(PageNumbers, RangeMustMeetTheChapterPages) {
    const TPageSpan span{3, 4, false};  // pages 3 to 6
    // Sharing one page is enough: 1 to 3 meets page 3, while 1 to 2 ends before it and 7 to 9
    // starts after 6. A reversed range or an empty field is refused.
    struct Row {
        const char* first;
        const char* last;
        bool ok;
    } rows[] = {
        {"3", "6", true},  {"1", "3", true},  {"6", "60", true}, {"4", "4", true},
        {"1", "2", false}, {"7", "9", false}, {"5", "4", false}, {"", "4", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.first) + " to " + r.last);
        TPrintRangeData data;
        data.First.Set(r.first);
        data.Last.Set(r.last);
        TPageRange range;
        EXPECT_EQ(ReadPageRange(data, span, range), r.ok);
    }
    const TPrintRangeData whole = WholeSpanData(span);
    EXPECT_EQ(whole.First.Get(), "3");
    EXPECT_EQ(whole.Last.Get(), "6");
}

TEST(PageSpan, CountsThePagesAChapterPrints) {
    testing::TTempDir folder;
    std::string text;
    for (int i = 0; i < 25; ++i) text += "line\r\n";
    folder.Write("ch.txt", text);
    folder.Write("empty.txt", "");
    // A and B share one text, so the differences come from A's own page keys; C has no lines at
    // all.
    const std::string book =
        folder.Write("b.bk",
                     "[BOOK]\r\nLinesPerPage=12\r\nMargins=TRUE\r\nMarginBottom=10\r\nMarginRight=70\r\n"
                     "[A]\r\nFILE=" +
                         (folder / "ch.txt") +
                         "\r\nPageNumbers=TRUE\r\nStartPage=5\r\nPageNumberStyle=roman\r\n"
                         "[B]\r\nFILE=" +
                         (folder / "ch.txt") + "\r\n[C]\r\nFILE=" + (folder / "empty.txt") + "\r\n");
    std::unique_ptr<TBook> b = TBook::Init(book);
    ASSERT_NE(b, nullptr);
    const TPageSpan a = ChapterPageSpan(b->Chapter(1), b.get());
    EXPECT_EQ(a.First, 5);
    // The 25 lines fill two pages and half of a third.
    EXPECT_EQ(a.Pages, 3);  // ten body lines a page
    EXPECT_TRUE(a.Roman);
    const TPageSpan plain = ChapterPageSpan(b->Chapter(2), b.get());
    // Without StartPage numbering begins at 1, so the last of three pages is 1 + 3 - 1 = 3.
    EXPECT_EQ(plain.First, 1);
    EXPECT_EQ(plain.Last(), 3);
    EXPECT_FALSE(plain.Roman);
    EXPECT_EQ(ChapterPageSpan(b->Chapter(3), b.get()).Pages, 0);
    EXPECT_EQ(ChapterPageSpan(nullptr, b.get()).Pages, 0);
}

TEST(PrintPort, PortNamesAndRunDestinations) {
    EXPECT_EQ(PortName(0), "LPT1");
    EXPECT_EQ(PortName(2), "LPT3");
    // Ports count from 0, and an index past the last falls back to the first.
    EXPECT_EQ(PortName(7), "LPT1");
    EXPECT_EQ(PortChoice("lpt3x"), 2);  // the first four characters count
    // A leading blank breaks the match, and the choice falls back to 0.
    EXPECT_EQ(PortChoice(" LPT2"), 0);
    EXPECT_EQ(BookPrintDestination(nullptr), "LPT1");
    for (const char* kept : {"", "LPT2", "lpt1", "lp", "LP:office", "/tmp/out.prn"}) {
        SCOPED_TRACE(kept);
        EXPECT_EQ(RunPrintDestination(kept), kept);
    }
    const std::string relative = RunPrintDestination("sub/../out.prn");
    // The checks below call front and subtract 8 from the length, so an empty result must stop the
    // test here.
    ASSERT_FALSE(relative.empty());
    EXPECT_EQ(relative.front(), '/');
    EXPECT_EQ(relative.substr(relative.size() - 8), "/out.prn");
}

}  // namespace lecterna
