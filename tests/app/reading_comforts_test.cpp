// Finding and moving about on the memory driver: the marks a search leaves (by attribute, in colour and
// in black and white), Search Previous, the reading keys of a chapter window, Go to in each form and with
// bad input, the Find all list and its jump, next and previous chapter, and Back and Forward after a
// chain of jumps.
#include <gtest/gtest.h>

#include <cstring>

#include "app/reading/go_to_dialog.h"
#include "reading_fixture.h"
#include "tui/dialog.h"
#include "viewer/match_list_window.h"
#include "viewer/search_marks.h"

namespace lecterna {
namespace {

constexpr std::uint8_t kText = 0x1E;  // a blue window's text
constexpr std::uint8_t kHit = 0x2F;
constexpr std::uint8_t kMark = 0x30;

class ComfortsTest : public ReadingTest {
protected:
    void Open(const std::vector<TChapterSpec>& chapters, const std::string& keys = "Title=Test book\r\n") {
        Start({"/b=" + WriteBook("book.bk", chapters, keys)});
    }
    void Search(const std::string& text) {
        Ui().Key(kbAltS);
        Ui().Key(CtrlKey('y'));
        Ui().Text(text);
        Ui().Key(kbEnter);
        Ui().Run();
    }
    // A key, with the screen of any box it shows kept in box.
    void Press(TKeyCode key, std::uint8_t shift = 0) {
        box.clear();
        Ui().Key(key, shift);
        Ui().Then([&] { box = Ui().Screen(); });
        Ui().Run();
    }
    void Command(TCommand command) {
        Ui().Command(command);
        Ui().Run();
    }
    TChapterWindow* Front() { return dynamic_cast<TChapterWindow*>(Desktop->First()); }
    std::string FrontTitle() { return Front() ? Front()->Title : "(none)"; }
    int Top() { return Front() ? Front()->Viewer->Delta.Y : -1; }
    // The attribute of column x of the front window's interior row y.
    std::uint8_t Cell(int x, int y) {
        TPoint o = Front()->Viewer->MakeGlobal({0, 0});
        return Ui().Attr(o.X + x, o.Y + y);
    }

    std::string box;
};

TEST_F(ComfortsTest, TheMatchIsHighlightedAndTheOtherPlacesMarkedUntilEsc) {
    Open({{"One", "alpha error beta\r\nnothing here\r\nerror and ERROR\r\n"}});
    Search("error");
    ASSERT_EQ(FrontTitle(), "One");
    struct Case {
        int x, y;
        std::uint8_t attr;
        const char* what;
    } afterSearch[] = {
        {5, 0, kText, "the blank before the match"},
        {6, 0, kHit, "the match's first letter"},
        {10, 0, kHit, "its last letter"},
        {11, 0, kText, "after it"},
        {0, 1, kText, "a line without the text"},
        {0, 2, kMark, "another place, small letters"},
        {10, 2, kMark, "another place, capitals"},
        {15, 2, kText, "past it"},
    };
    for (const Case& c : afterSearch) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cell(c.x, c.y), c.attr);
    }
    Press(kbAltN);  // the hit moves on; only the first place on its line is the hit
    EXPECT_EQ(Cell(6, 0), kMark);
    EXPECT_EQ(Cell(0, 2), kHit);
    EXPECT_EQ(Cell(10, 2), kMark);
    Press(kbEsc);
    EXPECT_FALSE(SearchMarks().Active());
    for (int x : {6, 0, 10}) EXPECT_EQ(Cell(x, x == 6 ? 0 : 2), kText) << x;
    EXPECT_EQ(Desktop->First(), Front());  // Esc closed nothing
}

TEST_F(ComfortsTest, MarksShowInEveryWindowAndInBlackAndWhite) {
    Open({{"One", "one error\r\n"}, {"Two", "two error\r\n"}});
    Command(1102);
    Search("error");
    ASSERT_EQ(FrontTitle(), "One");
    Command(cmTile);
    TChapterWindow* two = dynamic_cast<TChapterWindow*>(Desktop->First()->Next);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->Title, "Two");
    TPoint o = two->Viewer->MakeGlobal({0, 0});
    EXPECT_EQ(Ui().Attr(o.X + 4, o.Y), kMark);
    EXPECT_EQ(Cell(4, 0), kHit);
    App().Monochrome = true;
    Desktop->Redraw();
    Ui().Run();
    EXPECT_EQ(Cell(4, 0), 0x70);  // reverse
    EXPECT_EQ(Cell(0, 0), 0x07);
    EXPECT_EQ(Ui().Attr(o.X + 4, o.Y), 0x0F);
}

TEST_F(ComfortsTest, ASearchThatFindsNothingTakesTheMarksAway) {
    Open({{"One", "one error\r\n"}});
    Search("error");
    ASSERT_EQ(Cell(4, 0), kHit);
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("absent");
    Ui().Key(kbEnter);
    Ui().Then([&] { Ui().Key(kbEnter); });  // the not-found box
    Ui().Run();
    EXPECT_EQ(Cell(4, 0), kText);
}

TEST_F(ComfortsTest, SearchPreviousGoesBackInBookOrderAndWraps) {
    Open({{"One", FillerLines(60, {{0, "error first"}, {10, "An Error here"}, {30, "ERROR twice error"}})},
          {"Two", FillerLines(60, {{5, "hidden error"}}), false},
          {"Three", FillerLines(60, {{58, "final error"}})}});
    Search("twice");
    ASSERT_EQ(App().Search.Line, 30);
    Search("error");
    Press(kbAltN);
    Press(kbAltN);  // line 30 of One
    ASSERT_EQ(App().Search.Line, 30);
    struct Step {
        const char* title;
        int line;
    } back[] = {{"One", 10}, {"One", 0}};
    for (const Step& s : back) {
        Press(kbAltB);
        EXPECT_EQ(FrontTitle(), s.title);
        EXPECT_EQ(App().Search.Line, s.line);
        EXPECT_EQ(Top(), s.line);
    }
    Press(kbAltB);  // before the first match
    EXPECT_NE(box.find("\"error\" not found."), std::string::npos) << box;
    Press(kbAltB);  // from the end of the book
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_EQ(App().Search.Line, 58);
    Press(kbAltB);  // into the hidden chapter
    EXPECT_EQ(FrontTitle(), "Two");
    EXPECT_EQ(App().Search.Line, 5);
    Press(kbAltN);  // and Search Next goes on from there
    EXPECT_EQ(FrontTitle(), "Three");
}

TEST_F(ComfortsTest, HomeEndAndSpaceMoveThroughTheChapter) {
    Open({{"One", FillerLines(100)}});
    Command(1101);
    const int rows = Front()->Viewer->Size.Y;
    const int last = 100 - rows;
    struct Step {
        TKeyCode key;
        std::uint8_t shift;
        int top;
    } steps[] = {
        {' ', 0, rows - 1}, {' ', 0, 2 * (rows - 1)}, {' ', kbShift, rows - 1}, {kbEnd, 0, last},   {' ', 0, last},
        {kbHome, 0, 0},     {' ', kbShift, 0},        {kbCtrlEnd, 0, last},     {kbCtrlHome, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + " shift " + std::to_string(s.shift));
        Press(s.key, s.shift);
        EXPECT_EQ(Top(), s.top);
    }
}

// A chapter of 200 lines that prints on three pages; where each page begins is the print job's business,
// read from its page map.
class GoToTest : public ComfortsTest {
protected:
    void SetUp() override {
        ComfortsTest::SetUp();
        Open({{"One", FillerLines(200)}}, "Title=Test book\r\nLinesPerPage=60\r\n");
        Command(1101);
    }
};

TEST_F(GoToTest, EveryFormAndEveryBadInput) {
    TChapter* one = CurrentBook->Chapter(1);
    TGoToTarget target(one, CurrentBook);
    const TPageMap map = ChapterPageMap(one, CurrentBook);
    ASSERT_EQ(map.Pages.size(), 3u);
    const std::int32_t page2 = map.Pages[1].FirstLine;
    const std::int32_t page3 = map.Pages[2].FirstLine;
    struct Case {
        const char* typed;
        std::int32_t line;  // -1: refused
        const char* message;
    } cases[] = {
        {"1", 0, ""},
        {" 120 ", 119, ""},
        {"200", 199, ""},
        {"p2", page2, ""},
        {"P3", page3, ""},
        {"pii", page2, ""},
        {"0%", 0, ""},
        {"50%", 100, ""},
        {"100 %", 199, ""},
        {"0", -1, "This chapter has lines 1 to 200."},
        {"201", -1, "This chapter has lines 1 to 200."},
        {"p4", -1, "This chapter prints pages 1 to 3."},
        {"p0", -1, "This chapter prints pages 1 to 3."},
        {"101%", -1, "A percentage goes from 0% to 100%."},
        {"", -1, "Type a line number"},
        {"twelve", -1, "Type a line number"},
        {"p", -1, "Type a line number"},
        {"-5", -1, "Type a line number"},
        {"%", -1, "Type a line number"},
        {"9999999999", -1, "Type a line number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        std::int32_t line = -7;
        std::string message;
        const bool ok = target.Resolve(c.typed, line, &message);
        EXPECT_EQ(ok, c.line >= 0);
        if (ok) {
            EXPECT_EQ(line, c.line);
        } else {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST_F(ComfortsTest, GoToTakesRomanPagesByTheirPrintedNumbers) {
    folder.Write("ch1.txt", FillerLines(200));
    Start({"/b=" + folder.Write("roman.bk",
                                "[BOOK]\r\nLinesPerPage=60\r\n[One]\r\nFILE=ch1.txt\r\nShow=TRUE\r\n"
                                "PageNumbers=TRUE\r\nStartPage=4\r\nPageNumberStyle=ROMAN\r\n")});
    TChapter* one = CurrentBook->Chapter(1);
    TGoToTarget target(one, CurrentBook);
    std::int32_t line = -1;
    std::string message;
    EXPECT_TRUE(target.Resolve("pv", line, &message)) << message;
    EXPECT_EQ(line, ChapterPageMap(one, CurrentBook).Pages[1].FirstLine);
    EXPECT_FALSE(target.Resolve("p1", line, &message));
    EXPECT_NE(message.find("pages iv to vii."), std::string::npos) << message;
}

TEST_F(GoToTest, TheDialogTellsBadInputAndKeepsItThenGoes) {
    std::string error, kept;
    Ui().Key(CtrlKey('g'));
    Ui().Text("p9");
    Ui().Key(kbEnter);
    Ui().Then([&] {
        error = Ui().Screen();
        Ui().Key(kbEnter);  // the error box
    });
    Ui().Then([&] {
        kept = Ui().Screen();  // the dialog again, with the text
        Ui().Key(CtrlKey('y'));
        Ui().Text("75");
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_NE(error.find("This chapter prints pages 1 to 3."), std::string::npos) << error;
    EXPECT_NE(kept.find("Go To"), std::string::npos) << kept;
    EXPECT_NE(kept.find("p9"), std::string::npos) << kept;
    EXPECT_EQ(FrontTitle(), "One");
    EXPECT_EQ(Top(), 74);
}

TEST_F(GoToTest, CancelLeavesThePlace) {
    Ui().Key(CtrlKey('g'));
    Ui().Text("75");
    Ui().Key(kbEsc);
    Ui().Run();
    EXPECT_EQ(Top(), 0);
    EXPECT_FALSE(App().Navigation.Jumps.CanGoBack());
}

class FindAllTest : public ComfortsTest {
protected:
    void SetUp() override {
        ComfortsTest::SetUp();
        Open({{"~O~ne", FillerLines(60, {{10, "An Error here"}, {30, "error and ERROR"}})},
              {"Two", FillerLines(60, {{5, "hidden error"}}), false},
              {"Three", FillerLines(60, {{58, "the final error"}})}});
    }
    TMatchListWindow* List() { return dynamic_cast<TMatchListWindow*>(Desktop->First()); }
};

TEST_F(FindAllTest, ListsEveryLineWithTheTextHighlighted) {
    App().Search.Text = "error";
    Press(kbAltF7);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->Title, "Find all \"error\": 4 lines");
    const char* rows[] = {
        " One    11  An Error here",
        " One    31  error and ERROR",
        " Two     6  hidden error",
        " Three  59  the final error",
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Ui().Text(1, 2 + i, static_cast<int>(std::strlen(rows[i]))), rows[i]);
    // Row 2 ("error and ERROR"): both places in the hit colour, the rest in the row's own.
    const int text = 1 + 1 + 5 + 2 + 2 + 2;  // frame, blank, title, gap, number, gap
    EXPECT_EQ(Ui().Attr(text, 3), kHit);
    EXPECT_EQ(Ui().Attr(text + 10, 3), kHit);
    EXPECT_EQ(Ui().Attr(text + 6, 3), kText);
    EXPECT_EQ(App().WindowCount, 1);
}

// A pattern's list marks what the pattern matches, not the text as it stands.
TEST_F(FindAllTest, APatternMarksItsOwnMatches) {
    App().Search.Text = "ERROR$";
    App().Search.Options = {true, true, false};  // a pattern, case matched
    Press(kbAltF7);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->Title, "Find all \"ERROR$\": 1 line");
    EXPECT_EQ(Ui().Text(1, 2, 25), " One  31  error and ERROR");
    const int text = 1 + 1 + 3 + 2 + 2 + 2;  // frame, blank, title, gap, number, gap
    EXPECT_NE(Ui().Attr(text, 2), kHit);  // the first "error": the row's own colour
    EXPECT_EQ(Ui().Attr(text, 2), Ui().Attr(text + 6, 2));
    EXPECT_EQ(Ui().Attr(text + 10, 2), kHit);
    EXPECT_EQ(Ui().Attr(text + 14, 2), kHit);
}

TEST_F(FindAllTest, EnterAndDoubleClickOpenTheLineAsASearchDoes) {
    App().Search.Text = "error";
    Press(kbAltF7);
    Press(kbDown);
    Press(kbDown);
    Press(kbEnter);
    EXPECT_EQ(FrontTitle(), "Two");
    EXPECT_EQ(Top(), 5);
    EXPECT_EQ(Cell(7, 0), kHit);
    EXPECT_EQ(App().Search.Chapter, 2);
    Press(kbAltN);  // Search Next goes on from the row opened
    EXPECT_EQ(FrontTitle(), "Three");
    // Back to the list, a double click on the last row.
    for (int i = 0; i < 4 && !List(); ++i) Command(cmNext);
    ASSERT_NE(List(), nullptr);
    TPoint o = List()->Viewer->MakeGlobal({0, 0});
    Ui().Click(o.X + 3, o.Y + 1, true);
    Ui().Run();
    EXPECT_EQ(FrontTitle(), "One");
    EXPECT_EQ(Top(), 30);
}

// Jumps from the list to a chapter already open reuse its window, so the text keeps its width.
TEST_F(FindAllTest, JumpsReuseTheChaptersWindow) {
    App().Search.Text = "error";
    Press(kbAltF7);
    for (int jump = 0; jump < 5; ++jump) {
        SCOPED_TRACE(jump);
        for (int i = 0; i < 4 && !List(); ++i) Command(cmNext);
        ASSERT_NE(List(), nullptr);
        Press(kbHome);
        if (jump % 2) Press(kbDown);
        Press(kbEnter);
        EXPECT_EQ(FrontTitle(), "One");
        EXPECT_EQ(Top(), jump % 2 ? 30 : 10);
        EXPECT_EQ(App().WindowCount, 2);  // the list and the one chapter window
    }
}

TEST_F(FindAllTest, NothingFoundIsTheSearchBoxAndCloseAllTakesTheList) {
    Press(kbAltF7);  // before any search
    EXPECT_NE(box.find("Search for a text first (Alt+S)."), std::string::npos) << box;
    EXPECT_EQ(List(), nullptr);
    App().Search.Text = "absent";
    Press(kbAltF7);
    EXPECT_NE(box.find("\"absent\" not found."), std::string::npos) << box;
    EXPECT_EQ(List(), nullptr);
    App().Search.Text = "error";
    Press(kbAltF7);
    Press(kbAltF7);  // a second list takes the place of the first
    EXPECT_EQ(App().WindowCount, 1);
    Command(cmCloseAll);
    EXPECT_EQ(Desktop->Count(), 1);  // only the background is left
    EXPECT_EQ(App().WindowCount, 0);
}

class NavigateTest : public ComfortsTest {
protected:
    void SetUp() override {
        ComfortsTest::SetUp();
        Open({{"One", FillerLines(100, {{40, "target one"}})},
              {"Two", FillerLines(100), false},
              {"Three", FillerLines(100, {{70, "target three"}})},
              {"Four", FillerLines(100)}});
    }
};

TEST_F(NavigateTest, NextAndPreviousChapterFollowTheIndexInTheFrontWindow) {
    Press(kbAltPgDn);  // no window yet: the first chapter listed opens
    EXPECT_EQ(FrontTitle(), "One");
    Press(kbAltPgDn);  // Two is not listed
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_EQ(App().WindowCount, 1);  // the same window shows it
    Press(kbAltPgDn);
    EXPECT_EQ(FrontTitle(), "Four");
    Press(kbAltPgDn);  // the last: nothing happens
    EXPECT_EQ(FrontTitle(), "Four");
    Press(kbAltPgUp);
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_EQ(Top(), 0);
    EXPECT_NE(Ui().Row(1).find("Three"), std::string::npos) << Ui().Row(1);
}

TEST_F(NavigateTest, BackAndForwardRetraceAChainOfJumps) {
    Command(1101);  // One at 0
    Press(kbPgDn);
    const int pageTop = Top();
    Search("target");  // One at 40
    Press(kbAltN);  // Three at 70 (its own window)
    Press(kbAltPgUp);  // One's window comes forward, at the top
    struct Step {
        TKeyCode key;
        const char* title;
        int top;
    } steps[] = {
        {kbAltLeft, "Three", 70},    {kbAltLeft, "One", 40},
        {kbAltLeft, "One", pageTop}, {kbAltLeft, "One", pageTop},  // nothing further back
        {kbAltRight, "One", 40},     {kbAltRight, "Three", 70},
        {kbAltRight, "One", 0},      {kbAltRight, "One", 0},  // nothing further on
        {kbAltLeft, "Three", 70},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key == kbAltLeft ? "Back to " : "Forward to ") + s.title + " " +
                     std::to_string(s.top));
        Press(s.key);
        EXPECT_EQ(FrontTitle(), s.title);
        EXPECT_EQ(Top(), s.top);
    }
    // A new jump forgets what was ahead.
    Ui().Key(CtrlKey('g'));
    Ui().Text("10");
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_FALSE(App().Navigation.Jumps.CanGoForward());
    Press(kbAltLeft);
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_EQ(Top(), 70);
}

TEST_F(NavigateTest, BackReopensAChapterWhoseWindowWasClosed) {
    Command(1101);
    Command(1103);
    Press(kbAltF3);
    Press(kbAltF3);
    ASSERT_EQ(Front(), nullptr);
    Press(kbAltLeft);
    EXPECT_EQ(FrontTitle(), "One");
}

}  // namespace
}  // namespace lecterna
