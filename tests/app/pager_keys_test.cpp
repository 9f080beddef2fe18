// The keys of a pager in a chapter window, on the memory driver: the moving keys and marks as one table,
// the / and ? prompt on the foot line with n and N, q closing a window or leaving, = and h.
#include <gtest/gtest.h>

#include <functional>

#include "reading_fixture.h"
#include "viewer/search_marks.h"
#include "viewer/viewer_commands.h"

namespace lecterna {
namespace {

class PagerKeysTest : public ReadingTest {
protected:
    // A loose text of count lines "filler 0" ... with the marked lines replaced.
    void OpenText(int count, const std::vector<std::pair<int, std::string>>& marked = {}) {
        Start({folder.Write("notes.txt", FillerLines(count, marked))});
    }
    TChapterWindow* Front() { return dynamic_cast<TChapterWindow*>(Desktop->First()); }
    int Top() { return Front() ? Front()->Viewer->Delta.Y : -1; }
    // Keys typed as text, then run until idle; true when the program was asked to end.
    bool Type(const std::string& keys) {
        Ui().Text(keys);
        return Ui().Run();
    }
    std::string FootRow() { return Ui().Row(24); }
};

TEST_F(PagerKeysTest, MovingKeysAndMarks) {
    OpenText(100);
    ASSERT_NE(Front(), nullptr);
    const int rows = Front()->Viewer->Size.Y;
    const int page = rows - 1;
    const int half = rows / 2;
    const int last = 100 - rows;
    struct TStep {
        const char* keys;
        int top;
    } steps[] = {
        {"f", page},
        {"f", 2 * page},
        {"b", page},
        {"j", page + 1},
        {"jj", page + 3},
        {"k", page + 2},
        {"d", page + 2 + half},
        {"u", page + 2},
        {"g", 0},
        {"k", 0},  // nothing above the first line
        {"G", last},
        {"j", last},  // nor below the last screenful
        {"<", 0},
        {">", last},
        {"ma", last},  // a mark does not move
        {"g", 0},
        {"'a", last},
        {"''", 0},  // back to where the jump came from
        {"''", last},
        {"'b", last},  // a letter never marked stays put
        {"gm1f", page},  // a mark needs a letter: the 1 is dropped, f pages
        {" ", 2 * page},
    };
    int at = 0;
    for (const TStep& step : steps) {
        SCOPED_TRACE(std::string("step ") + std::to_string(at++) + " keys \"" + step.keys + "\"");
        EXPECT_FALSE(Type(step.keys));
        EXPECT_EQ(Top(), step.top);
    }
    // With Ctrl or Alt a letter is not a pager key.
    Ui().Key('g', kbAltShift);
    Ui().Run();
    EXPECT_EQ(Top(), 2 * page);
}

TEST_F(PagerKeysTest, SlashAsksOnTheFootLineAndSearchesFromTheTopLine) {
    OpenText(200, {{5, "apple one"}, {60, "apple two"}, {150, "apple three"}});
    std::string prompt;
    Ui().Text("/apple");
    Ui().Then([&] {
        prompt = FootRow();
        Ui().Key(kbEnter);
    });
    Ui().Run();
    EXPECT_EQ(prompt.substr(0, 8), "/ apple ");
    EXPECT_EQ(Top(), 5);
    EXPECT_NE(FootRow().find("F10 Menu"), std::string::npos);  // the status line is back
    Type("n");
    EXPECT_EQ(Top(), 60);
    Type("N");
    EXPECT_EQ(Top(), 5);
    Type("n");
    EXPECT_EQ(Top(), 60);

    // ? searches up, and then n goes on up and N down.
    Type("G");
    Ui().Text("?apple");
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_EQ(Top(), 150);
    Type("n");
    EXPECT_EQ(Top(), 60);
    Type("N");
    EXPECT_EQ(Top(), 150);

    // Enter alone searches again for the last text; Esc leaves the place as it was.
    Type("g");
    Ui().Text("/");
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_EQ(Top(), 5);
    Ui().Text("/other");
    Ui().Key(kbEsc);
    Ui().Run();
    EXPECT_EQ(Top(), 5);
    EXPECT_EQ(App().Search.Text, "apple");
    // Backspace past the start gives the prompt up as Esc does; the next key is the pager's again.
    Ui().Text("/x");
    Ui().Key(kbBack);
    Ui().Key(kbBack);
    Ui().Text("G");
    Ui().Run();
    EXPECT_NE(Top(), 5);
    EXPECT_NE(FootRow().find("F10 Menu"), std::string::npos);
    Type("g");

    // Nothing more: said on the foot line, no box, and the next key does its work.
    Type("G");
    std::string told;
    Ui().Text("n");
    Ui().Then([&] {
        told = FootRow();
        Ui().Text("g");
    });
    Ui().Run();
    EXPECT_NE(told.find("\"apple\" not found."), std::string::npos) << told;
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(Desktop->First(), static_cast<TView*>(Front()));
}

// At the prompt the text is a pattern, with case matched only when it holds a capital; a bad pattern is
// told on the foot line and leaves the place.
TEST_F(PagerKeysTest, SlashTakesPatternsWithSmartCase) {
    OpenText(200, {{5, "Apple one"}, {60, "apple two"}, {150, "apple 42"}});
    struct TCase {
        const char* typed;
        int top;
        const char* told;
    } cases[] = {
        {"/apple", 5, ""},  // all small letters: any case
        {"/Apple", 5, ""},
        {"/apple t", 60, ""},
        {"/apple [0-9]+$", 150, ""},
        {"/APPLE", 0, "not found."},  // a capital: case matched
        {"/(apple", 0, "Missing closing parenthesis at character 7."},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.typed);
        Type("g");
        std::string told;
        Ui().Text(row.typed);
        Ui().Key(kbEnter);
        Ui().Then([&] { told = FootRow(); });
        Ui().Run();
        EXPECT_EQ(Top(), row.top);
        if (*row.told) {
            EXPECT_NE(told.find(row.told), std::string::npos) << told;
        }
    }
}

TEST_F(PagerKeysTest, NGoesOnFromAMatchInViewNearTheEnd) {
    // In the last screenful the top line stays put, so n goes on from the match, not from the top.
    OpenText(30, {{24, "pear a"}, {26, "pear b"}, {28, "pear c"}});
    Ui().Text("/pear");
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_EQ(App().Search.Line, 24);
    Type("n");
    EXPECT_EQ(App().Search.Line, 26);
    Type("n");
    EXPECT_EQ(App().Search.Line, 28);
    Type("N");
    EXPECT_EQ(App().Search.Line, 26);
}

// While the pattern is typed the window follows its first match below the top line and the marks show
// it; no match or a pattern not yet whole puts the window back; Esc puts the window and the marks back
// as they were, Enter keeps the match.
TEST_F(PagerKeysTest, TheWindowFollowsThePatternAsItIsTyped) {
    OpenText(200, {{5, "apple one"}, {60, "apple two"}, {150, "Apple three"}});
    struct TStep {
        std::vector<TKeyCode> keys;
        const char* text;
        int top;
        int hit;  // the marked line, -1 for no marks
    };
    const std::vector<TStep> steps = {
        {{}, "/apple t", 60, 60}, {{kbBack, kbBack}, "", 5, 5}, {{}, "x", 0, -1},  // "applex": nowhere
        {{kbBack}, " (t", 0, -1},  // not yet a whole pattern
        {{}, "hree)", 150, 150},  // no capital: any case
        {{kbEsc}, "", 0, -1},  // back, and no marks, as before
        {{}, "/one", 5, 5},       {{kbEnter}, "", 5, 5},  // kept, with the search proper's marks
        {{}, "/two", 60, 60},     {{kbEsc}, "", 5, 5},  // back to the last search's place and marks
        {{}, "?one", 5, -1},  // nothing above line 5
    };
    std::vector<std::pair<int, int>> seen;
    std::function<void(std::size_t)> run = [&](std::size_t i) {
        if (i == steps.size()) {
            Ui().Key(kbEsc);
            return;
        }
        for (TKeyCode key : steps[i].keys) Ui().Key(key);
        Ui().Text(steps[i].text);
        Ui().Then([&, i] {
            seen.emplace_back(Top(), SearchMarks().Active() ? SearchMarks().HitLine : -1);
            run(i + 1);
        });
    };
    run(0);
    Ui().Run();
    ASSERT_EQ(seen.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].first, steps[i].top);
        EXPECT_EQ(seen[i].second, steps[i].hit);
    }
    EXPECT_EQ(Top(), 5);
}

TEST_F(PagerKeysTest, WhereAmIAndTheKeys) {
    OpenText(100);
    Type("f");
    std::string told;
    Ui().Text("=");
    Ui().Then([&] {
        told = FootRow();
        Ui().Key(kbEsc);
    });
    Ui().Run();
    const int rows = Front()->Viewer->Size.Y;
    const std::string expected = "notes.txt, lines " + std::to_string(rows) + " to " + std::to_string(2 * rows - 1) +
                                 " of 100 (" + std::to_string((2 * rows - 1) * 100 / 100) + "%), page 1.";
    EXPECT_NE(told.find(expected), std::string::npos) << told;
    bool keysShown = false, keysGone = false;
    Ui().Text("h");
    Ui().Then([&] {
        keysShown = Ui().Contains("In a chapter window");
        Ui().Text("q");  // closes the keys, not the program
    });
    Ui().Then([&] { keysGone = !Ui().Contains("In a chapter window"); });
    EXPECT_FALSE(Ui().Run());
    EXPECT_TRUE(keysShown);
    EXPECT_TRUE(keysGone);
}

TEST_F(PagerKeysTest, QClosesTheWindowOrLeavesWhenStartedOnOneText) {
    OpenText(10);
    EXPECT_TRUE(App().StartedOnOneText);
    EXPECT_TRUE(Type("q"));

    // A book: q closes the window in front and the program goes on.
    Start({"/b=" + WriteNumberedBook("book.bk", 2)});
    Ui().Command(ChapterCommand(1));
    Ui().Command(ChapterCommand(2));
    Ui().Run();
    ASSERT_EQ(App().WindowCount, 2);
    EXPECT_FALSE(Type("q"));
    EXPECT_EQ(App().WindowCount, 1);
    EXPECT_EQ(Front()->Title, "Chapter 1");
    EXPECT_FALSE(Type("q"));
    EXPECT_EQ(App().WindowCount, 0);
    EXPECT_FALSE(Type("q"));  // no window: nothing
}

// F, or its menu item, on a text opened by name: the file is read again whenever it has grown (or was cut and
// written anew) and the window stays at its end; any key stops that, and the file is then left as read.
TEST_F(PagerKeysTest, FFollowsAFileThatGrows) {
    struct TWay {
        const char* name;
        std::function<void()> follow;
    } ways[] = {
        {"F", [&] { Ui().Text("F"); }},
        {"Edit menu",
         [&] {
             Ui().Key(kbAltE);
             Ui().Text("o");
         }},
    };
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string path = folder.Write("log.txt", FillerLines(50));
        Start({path});
        ASSERT_NE(Front(), nullptr);
        const int rows = Front()->Viewer->Size.Y;
        way.follow();
        EXPECT_FALSE(Ui().Run());
        EXPECT_EQ(Top(), 50 - rows);
        folder.Write("log.txt", FillerLines(80));
        EXPECT_FALSE(Ui().Run());
        EXPECT_EQ(Front()->Viewer->Chapter->FileLines(), 80);
        EXPECT_EQ(Top(), 80 - rows);
        EXPECT_TRUE(Ui().Contains("filler 79"));
        folder.Write("log.txt", FillerLines(30, {{29, "turned over"}}));  // cut and written anew
        EXPECT_FALSE(Ui().Run());
        EXPECT_EQ(Top(), 30 - rows);
        EXPECT_TRUE(Ui().Contains("turned over"));
        EXPECT_FALSE(Type("k"));  // any key stops following
        folder.Write("log.txt", FillerLines(90));
        EXPECT_FALSE(Ui().Run());
        EXPECT_EQ(Front()->Viewer->Chapter->FileLines(), 30);
        EXPECT_EQ(Top(), 30 - rows - 1);
    }
}

TEST_F(PagerKeysTest, CommandLineOpensAtALineATextOrTheEndWithNumbers) {
    const std::string text = folder.Write("notes.txt", FillerLines(200, {{120, "the hedge"}}));
    struct TCase {
        std::vector<std::string> options;
        int top;
        bool told;  // "not found." on the foot line
    } cases[] = {
        {{"+50"}, 49, false},
        {{"+1"}, 0, false},
        {{"+G"}, -1, false},
        {{"+/HEDGE"}, 120, false},
        {{"+/absent"}, 0, true},
        {{"+99999"}, -1, false},
        {{"-N", "+/filler 7"}, 7, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.options.front());
        std::vector<std::string> args = c.options;
        args.push_back(text);
        Start(args);
        ASSERT_NE(Front(), nullptr);
        const int last = 200 - Front()->Viewer->Size.Y;
        EXPECT_EQ(Top(), c.top < 0 ? last : c.top);
        bool told = false;
        for (const std::string& screen : startScreens) told = told || screen.find("not found.") != std::string::npos;
        EXPECT_EQ(told, c.told);
    }
    // -N: each line's number in a column of its own.
    TPoint o = Front()->Viewer->MakeGlobal({0, 0});
    EXPECT_EQ(Ui().Text(o.X, o.Y, 14), "   8 filler 7 ");
}

}  // namespace
}  // namespace lecterna
