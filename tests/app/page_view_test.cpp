// The printout's pages on screen, checked against the print job's own printout of the same chapter:
// the frame's page number, the page-break rules (Ctrl+P) and the print preview (Alt+V), also after
// Printer setup changed the layout.
#include <gtest/gtest.h>

#include "objects/pstring.h"
#include "print/chapter_print_job.h"
#include "print/memory_device.h"
#include "print/page_map.h"
#include "print/page_number.h"
#include "reading_fixture.h"
#include "tui/scroll_bar.h"

namespace lecterna {
namespace {

class PageViewTest : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        std::string text;
        for (int i = 0; i < 120; ++i) text += "text " + std::to_string(i) + "\r\n";
        std::string path = WriteBook("pages.bk", {{"Pages", text}},
                                     "Title=Paged\r\nLinesPerPage=12\r\nMargins=TRUE\r\nMarginBottom=10\r\n"
                                     "MarginRight=60\r\nFooter=TRUE\r\n");
        // The chapter numbers its pages from 5 in roman numerals.
        folder.Write("pages.bk",
                     testing::ReadFile(path) + "PageNumbers=TRUE\r\nStartPage=5\r\nPageNumberStyle=ROMAN\r\n");
        Start({"/b=" + path});
        Ui().Command(cmChapterBase + 1);
        Ui().Run();
    }
    // The pages the print job prints for the chapter, each its lines.
    std::vector<std::vector<std::string>> Printout() {
        TMemoryPrintDevice device;
        auto job = TChapterPrintJob::Init(CurrentBook->Chapter(1), CurrentBook);
        job->Device = &device;
        job->Run();
        std::vector<std::vector<std::string>> pages(1);
        const std::string& bytes = device.Bytes();
        std::string line;
        for (char c : bytes) {
            if (c == '\f') {
                pages.emplace_back();
            } else if (c == '\n') {
                pages.back().push_back(line);
                line.clear();
            } else if (c != '\r') {
                line += c;
            }
        }
        pages.pop_back();  // after the last form feed
        return pages;
    }
    TChapterViewer* Viewer() { return dynamic_cast<TChapterWindow*>(Desktop->First())->Viewer; }
    // The first "text N" on a printed page, and the page number at the end of its footer line.
    static int FirstText(const std::vector<std::string>& page) {
        for (const std::string& l : page)
            if (l.rfind("text ", 0) == 0) return std::stoi(l.substr(5));
        return -1;
    }
    static std::string FooterNumber(const std::vector<std::string>& page) {
        std::string footer = page.at(10);
        footer.erase(footer.find_last_not_of(' ') + 1);
        return footer.substr(footer.find_last_of(' ') + 1);
    }
};

// One rule for every page's number, read in four places that must agree: the footer the chapter job
// prints, the page map, the chapter's span (Print range, Go to) and the frame of its window.
using PageLabelTest = ReadingTest;

TEST_F(PageLabelTest, PrintJobPageMapSpanAndFrameAgree) {
    struct TRow {
        const char* keys;  // the chapter's own keys
        std::vector<std::string> labels;  // its three pages
    } rows[] = {
        {"PageNumbers=TRUE\r\nStartPage=3\r\nPageNumberStyle=ROMAN\r\n", {"iii", "iv", "v"}},
        {"PageNumbers=TRUE\r\nPageNumberStyle=roman\r\n", {"0", "i", "ii"}},  // no StartPage: page 0
        {"PageNumbers=TRUE\r\nStartPage=7\r\n", {"7", "8", "9"}},
        {"PageNumbers=TRUE\r\n", {"0", "1", "2"}},
        {"PageNumbers=TRUE\r\nStartPage=NEXT\r\nPageNumberStyle=ROMAN\r\n", {"iii", "iv", "v"}},  // after 0-2
        {"PageNumbers=TRUE\r\nStartPage=next\r\n", {"6", "7", "8"}},  // after iii-v
    };
    std::string text;
    for (int i = 0; i < 27; ++i) text += "text " + std::to_string(i) + "\r\n";  // nine lines a page
    folder.Write("ch.txt", text);
    std::string book =
        "[BOOK]\r\nLinesPerPage=12\r\nMargins=TRUE\r\nMarginBottom=10\r\nMarginRight=60\r\n"
        "Footer=TRUE\r\nTitle=Labels\r\n";
    for (std::size_t i = 0; i < std::size(rows); ++i)
        book += "[Chapter " + std::to_string(i + 1) + "]\r\nFILE=ch.txt\r\nShow=TRUE\r\n" + rows[i].keys;
    Start({"/b=" + folder.Write("labels.bk", book)});
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].keys);
        const int index = static_cast<int>(i) + 1;
        PChapter chapter = CurrentBook->Chapter(index);
        const std::vector<std::string>& want = rows[i].labels;

        TMemoryPrintDevice device;
        auto job = TChapterPrintJob::Init(chapter, CurrentBook);
        job->Device = &device;
        job->Run();
        std::vector<std::string> footers;  // the last word of each page's footer line, the 11th
        std::size_t at = 0;
        for (int page = 0; page < 3; ++page) {
            for (int line = 0; line < 10; ++line) at = device.Bytes().find("\r\n", at) + 2;
            std::string footer = device.Bytes().substr(at, device.Bytes().find("\r\n", at) - at);
            footer.erase(footer.find_last_not_of(' ') + 1);
            footers.push_back(footer.substr(footer.find_last_of(' ') + 1));
            at = device.Bytes().find('\f', at) + 1;
        }
        EXPECT_EQ(footers, want);

        const TPageMap map = ChapterPageMap(chapter, CurrentBook);
        ASSERT_EQ(map.Pages.size(), 3u);
        for (std::ptrdiff_t p = 0; p < 3; ++p) EXPECT_EQ(map.Label(p), want[static_cast<std::size_t>(p)]);

        const TPageSpan span = ChapterPageSpan(chapter, CurrentBook);
        EXPECT_EQ(PageLabel(span.First, span.Roman), want[0]);
        EXPECT_EQ(PageLabel(span.Last(), span.Roman), want[2]);
        std::int64_t typed = -1;
        EXPECT_TRUE(ParsePageNumber(want[1], typed));
        EXPECT_EQ(typed, span.First + 1);

        Ui().Command(cmChapterBase + index);
        Ui().Run();
        auto* window = dynamic_cast<TChapterWindow*>(Desktop->First());
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->Viewer->Pages().size(), 3u);
        for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(window->Viewer->Pages()[p].Label, want[p]);
        EXPECT_EQ(window->Viewer->PositionText(), "line 1/27  p. " + want[0]);
        EXPECT_TRUE(Ui().Contains("line 1/27  p. " + want[0] + " ")) << "on the frame";
    }
}

TEST_F(PageViewTest, RulesAndFrameFollowThePrintout) {
    auto printed = Printout();
    ASSERT_GT(printed.size(), 3u);
    ASSERT_EQ(Viewer()->Pages().size(), printed.size());
    Ui().Key(CtrlKey('p'));
    Ui().Run();
    for (std::size_t p = 1; p < printed.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const int first = FirstText(printed[p]);
        if (first > Viewer()->VScrollBar->Max) break;  // the last pages never reach the top row
        // With the line before the page's first on top, the rule is on the viewer's second row.
        Viewer()->ScrollTo(0, first - 1);
        Ui().Run();
        const std::string label = FooterNumber(printed[p]);
        EXPECT_NE(Ui().Row(3).find(" p. " + label + " "), std::string::npos) << Ui().Row(3);
        EXPECT_EQ(Ui().Text(1, 4, 5 + static_cast<int>(std::to_string(first).size())), "text " + std::to_string(first));
        EXPECT_NE(Ui().Row(1).find("  p. " + FooterNumber(printed[p - 1]) + " "), std::string::npos) << Ui().Row(1);
        Viewer()->ScrollTo(0, first);
        Ui().Run();
        EXPECT_NE(Ui().Row(1).find("line " + std::to_string(first + 1) + "/120  p. " + label + " "), std::string::npos)
            << Ui().Row(1);
    }
    Ui().Key(CtrlKey('p'));  // off: no rule anywhere
    Ui().Run();
    EXPECT_FALSE(Ui().Contains("\u2500\u2500 p. "));
}

TEST_F(PageViewTest, PrinterSetupChangesThePages) {
    const std::size_t before = Viewer()->Pages().size();
    // Print Options: Lines per page from 12 to 24.
    Ui().Command(cmPrinterSetup);
    Ui().Then([&] {
        Ui().Key(kbAltP);
        Ui().Key(CtrlKey('y'));
        Ui().Text("24");
        Ui().Key(kbAltB);
        Ui().Key(CtrlKey('y'));
        Ui().Text("20");
        Ui().Key(kbEnter);
    });
    Ui().Run();
    ASSERT_EQ(CurrentBook->GetByte(kBookSection, "LinesPerPage"), 24);
    EXPECT_EQ(Viewer()->Pages().size(), Printout().size());
    EXPECT_NE(Viewer()->Pages().size(), before);
}

TEST_F(PageViewTest, PreviewShowsThePrintedPagesInBoxes) {
    auto printed = Printout();
    Ui().Key(kbAltV);
    Ui().Run();
    auto* preview = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Title, "Preview: Pages");
    THugeCollection& lines = *preview->Viewer->Lines;
    // Per page: the top edge with its number, the page's lines between edges, the bottom edge, a gap.
    std::int32_t at = 0;
    for (std::size_t p = 0; p < printed.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        auto text = [&](std::int32_t i) {
            void* item = lines.At(i);
            return item ? std::string(StrView(static_cast<const char*>(item))) : std::string();
        };
        std::string top = text(at++);
        EXPECT_NE(top.find(" page " + std::to_string(p + 1) + " of " + std::to_string(printed.size()) + " "),
                  std::string::npos)
            << top;
        for (const std::string& l : printed[p]) {
            std::string shown = text(at++);
            ASSERT_GE(shown.size(), 2u);
            std::string inner = shown.substr(1, shown.size() - 2);
            inner.erase(inner.find_last_not_of(' ') + 1);
            std::string expected = l;
            expected.erase(expected.find_last_not_of(' ') + 1);
            EXPECT_EQ(inner, expected);
        }
        EXPECT_EQ(static_cast<unsigned char>(text(at++)[0]), 0xC0);
        EXPECT_EQ(text(at++), "");
    }
    EXPECT_EQ(at, lines.Count);
    // Close it like any window: the chapter behind is in front again.
    Ui().Key(kbAltF3);
    Ui().Run();
    EXPECT_EQ(dynamic_cast<TChapterWindow*>(Desktop->First())->Title, "Pages");
}

}  // namespace
}  // namespace lecterna
