// Where am I: the chapter window's frame tells the top line, the line count and the printed page of the
// top line, following scrolling, resizing and a changed line count; and the page-break rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/pstring.h"
#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

namespace lecterna {
namespace {

struct PositionTest : ::testing::Test {
    TUiHarness ui{80, 25};
    std::unique_ptr<TChapter> chapter = TChapter::Init("Notes");
    TChapterWindow* window = nullptr;

    void SetUp() override {
        for (int i = 0; i < 100; ++i) chapter->Lines->Insert(NewStr("line " + std::to_string(i)));
        // 78x22 at the desktop's top left: a viewer of 20 rows, its frame's top line on screen row 1.
        window = TChapterWindow::Init(TRect(0, 0, 78, 22), chapter.get()).release();
        Desktop->Insert(window);
        ui.Run();
    }
    std::string Top() const { return ui.Row(1); }
    void Press(TKeyCode key) {
        ui.Key(key);
        ui.Run();
    }
    // Pages of ten lines, numbered from 3 in roman numerals.
    void TenLinePages() {
        std::vector<TPageMark> pages;
        const char* labels[] = {"iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "xi", "xii"};
        for (int p = 0; p < 10; ++p) pages.push_back({p * 10, labels[p]});
        window->Viewer->SetPages(pages);
        ui.Run();
    }
};

TEST_F(PositionTest, FrameFollowsTheTopLine) {
    EXPECT_NE(Top().find(" Notes "), std::string::npos);
    EXPECT_NE(Top().find(" line 1/100 [↑]"), std::string::npos) << Top();
    struct Step {
        TKeyCode key;
        const char* shown;
    } steps[] = {
        {kbDown, "line 2/100"},
        {kbPgDn, "line 21/100"},
        {kbCtrlPgDn, "line 81/100"},
        {kbCtrlPgUp, "line 1/100"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown);
        Press(s.key);
        EXPECT_NE(Top().find(std::string(" ") + s.shown + " "), std::string::npos) << Top();
    }
}

TEST_F(PositionTest, PageOfTheTopLineInItsOwnNumbering) {
    TenLinePages();
    EXPECT_NE(Top().find(" line 1/100  p. iii "), std::string::npos) << Top();
    Press(kbPgDn);  // top line 20: the third page
    EXPECT_NE(Top().find(" line 20/100  p. iv "), std::string::npos) << Top();
    Press(kbDown);
    EXPECT_NE(Top().find(" line 21/100  p. v "), std::string::npos) << Top();
}

TEST_F(PositionTest, ResizingAndANewLineCountKeepItTrue) {
    TenLinePages();
    // Narrower: the page goes first, then the whole text, and the title stays whole.
    struct Width {
        int width;
        const char* shown;  // "" for nothing
    } widths[] = {{40, "line 1/100  p. iii"}, {30, "line 1/100"}, {20, ""}};
    for (const Width& w : widths) {
        SCOPED_TRACE(w.width);
        TRect r(0, 0, w.width, 22);
        window->Locate(r);
        ui.Run();
        std::string top = ui.Row(1);
        EXPECT_NE(top.find(" Notes "), std::string::npos) << top;
        if (*w.shown)
            EXPECT_NE(top.find(std::string(" ") + w.shown + " "), std::string::npos) << top;
        else
            EXPECT_EQ(top.find("line"), std::string::npos) << top;
    }
    TRect full(0, 0, 78, 22);
    window->Locate(full);
    for (int i = 0; i < 50; ++i) chapter->Lines->Insert(NewStr("more"));  // as a re-wrap makes more lines
    window->DrawView();
    ui.Run();
    EXPECT_NE(Top().find(" line 1/150 "), std::string::npos) << Top();
}

TEST_F(PositionTest, PageBreaksDrawARuleAboveEachPageButKeepTheLines) {
    TenLinePages();
    window->Viewer->SetPageBreaks(true);
    ui.Run();
    // Rows 0..9 lines 0..9, row 10 the rule of page iv, then line 10 on.
    EXPECT_EQ(ui.Text(1, 2 + 9, 6), "line 9");
    std::string rule = ui.Text(1, 2 + 10, 76);
    EXPECT_EQ(ui.Char(1, 2 + 10), U'─');  // a thin line across the row
    EXPECT_EQ(ui.Char(76, 2 + 10), U'─');
    EXPECT_NE(rule.find(" p. iv "), std::string::npos);
    EXPECT_EQ(ui.Text(1, 2 + 11, 7), "line 10");
    // The last line is still reached, under the last rules.
    Press(kbCtrlPgDn);
    EXPECT_EQ(ui.Text(1, 2 + 19, 7), "line 99");
    // Off again: line 10 is back on row 10.
    window->Viewer->SetPageBreaks(false);
    Press(kbCtrlPgUp);
    EXPECT_EQ(ui.Text(1, 2 + 10, 7), "line 10");
}

}  // namespace
}  // namespace lecterna
