// The printout's pages on screen, checked against the print job's own printout of the same chapter:
// the frame's page number, the page-break rules (Ctrl+P) and the print preview (Alt+V), also after
// Printer setup changed the layout.
#include <gtest/gtest.h>

#include "objects/pstring.h"
#include "print/chapter_print_job.h"
#include "print/memory_device.h"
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
