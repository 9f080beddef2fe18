// Search and Search Next on the memory driver: the order of matches through the book, the scopes, the
// not-found box and the reset after it, the dialog's offer of the last text, matches in closed, hidden,
// covered and very long chapters, and the screens of the dialog and the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>

#include "app/finding/search_dialog.h"
#include "reading_fixture.h"
#include "tui/check_boxes.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/radio_buttons.h"
#include "viewer/search_marks.h"

namespace lecterna {
namespace {

// Three chapters of 60 lines; the viewer of a window over the whole desktop has 21 rows, so its top
// line goes from 0 to 39 (each later window is a row smaller). The second chapter is not listed in the
// index.
class SearchTest : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        path = WriteBook("book.bk",
                         {
                             {"One", FillerLines(60, {{10, "An Error here"}, {30, "ERROR again and error twice"}})},
                             {"Two", FillerLines(60, {{5, "error in a hidden chapter"}}), false},
                             {"Three", FillerLines(60, {{58, "the final error"}})},
                         });
        Start({"/b=" + path});
    }

    // Runs Search with text typed over the offered one; scope Chapter when asked (Alt+C in the dialog).
    void Search(const std::string& text, bool chapterScope = false) {
        Ui().Key(kbAltS);
        Ui().Key(CtrlKey('y'));  // clears the offered text
        if (!text.empty()) Ui().Text(text);
        if (chapterScope) Ui().Key(kbAltC);
        Ui().Key(kbEnter);
        Ui().Run();
    }
    // Search Next; the screen once it is done (with a box it shows) is kept in box.
    void Next() {
        box.clear();
        Ui().Key(kbAltN);
        Ui().Then([&] { box = Ui().Screen(); });
        Ui().Run();
    }
    TChapterWindow* Front() { return dynamic_cast<TChapterWindow*>(Desktop->First()); }
    std::string FrontTitle() { return Front() ? Front()->Title : "(none)"; }
    int Top() { return Front() ? Front()->Viewer->Delta.Y : -1; }

    std::string path;
    std::string box;
};

TEST_F(SearchTest, BookScopeGoesThroughEveryChapterThenStartsAgain) {
    Search("error");
    struct Step {
        const char* title;
        int top;  // the viewer's top line
        int line;  // SearchLine
        int chapter;  // SearchChapter
    } steps[] = {
        {"One", 10, 10, 1},
        {"One", 30, 30, 1},  // the second match on line 30 is not reported
        {"Two", 5, 5, 2},  // a hidden chapter is searched; its window opens
        {"Three", 41, 58, 3},  // near the end: only as far as the range of its 19 rows allows
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.title + std::string(" line ") + std::to_string(s.line));
        if (i > 0) Next();
        EXPECT_EQ(FrontTitle(), s.title);
        EXPECT_EQ(Top(), s.top);
        EXPECT_EQ(App().Search.Line, s.line);
        EXPECT_EQ(App().Search.Chapter, s.chapter);
    }
    EXPECT_EQ(App().WindowCount, 3);
    Next();
    EXPECT_NE(box.find("\"error\" not found."), std::string::npos) << box;
    EXPECT_NE(box.find(" Information "), std::string::npos);
    EXPECT_EQ(App().Search.Chapter, 1);
    EXPECT_EQ(App().Search.Line, -1);
    Next();  // from the start again
    EXPECT_EQ(box.find("not found"), std::string::npos);
    EXPECT_EQ(FrontTitle(), "One");
    EXPECT_EQ(Top(), 10);
    EXPECT_EQ(App().WindowCount, 3);  // the open window came forward
}

TEST_F(SearchTest, MatchedLineIsOnTopOfTheWindow) {
    Search("error");
    EXPECT_EQ(Ui().Text(1, 2, 13), "An Error here");
}

TEST_F(SearchTest, EmptyTextAndNextBeforeAnySearchFindNothing) {
    Next();
    EXPECT_NE(box.find("\"\" not found."), std::string::npos) << box;
    box.clear();
    Ui().Key(kbAltS);
    Ui().Key(kbEnter);  // the offered text is empty
    Ui().Then([&] { box = Ui().Screen(); });
    Ui().Run();
    EXPECT_NE(box.find("\"\" not found."), std::string::npos) << box;
    EXPECT_EQ(Front(), nullptr);
}

TEST_F(SearchTest, ChapterScopeStartsAtTheFrontChapter) {
    Ui().Command(1103);
    Ui().Run();
    ASSERT_EQ(FrontTitle(), "Three");
    Search("error", true);
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_EQ(App().Search.Line, 58);
    // Chapter scope only moves the start: nothing after chapter 3, so the next one is not found.
    Next();
    EXPECT_NE(box.find("\"error\" not found."), std::string::npos);
}

TEST_F(SearchTest, ChapterScopeGoesOnIntoLaterChapters) {
    Ui().Command(1102);
    Ui().Run();
    Search("final", true);
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_EQ(App().Search.Chapter, 3);
}

TEST_F(SearchTest, ChapterScopeWithoutAChapterWindowSearchesTheBook) {
    Search("error", true);
    EXPECT_EQ(FrontTitle(), "One");
    EXPECT_EQ(App().Search.Line, 10);
}

TEST_F(SearchTest, MatchInACoveredWindowBringsItForward) {
    Ui().Command(1101);
    Ui().Command(1103);
    Ui().Run();
    ASSERT_EQ(FrontTitle(), "Three");
    TChapterWindow* three = Front();
    Search("again");
    EXPECT_EQ(FrontTitle(), "One");
    EXPECT_EQ(Top(), 30);
    EXPECT_EQ(App().WindowCount, 2);
    EXPECT_EQ(Desktop->First()->Next, three);
}

TEST_F(SearchTest, DialogOffersTheLastTextWithScopeBook) {
    Search("Error", true);
    Ui().Key(kbAltS);
    Ui().Then([&] {
        auto* dialog = dynamic_cast<TDialog*>(Desktop->First());
        ASSERT_NE(dialog, nullptr);
        TInputLine* text = nullptr;
        TRadioButtons* scope = nullptr;
        dialog->ForEach([&](TView* v) {
            if (auto* t = dynamic_cast<TInputLine*>(v)) text = t;
            if (auto* r = dynamic_cast<TRadioButtons*>(v)) scope = r;
        });
        ASSERT_NE(text, nullptr);
        ASSERT_NE(scope, nullptr);
        EXPECT_EQ(text->Data, "Error");
        EXPECT_EQ(scope->Value, kScopeBook);
        EXPECT_EQ(dialog->Current, text);  // the focus is on the text
        ExpectScreen(Ui().Driver(), "app_search_dialog");
        Ui().Key(kbEsc);
    });
    Ui().Run();
}

// The dialog's check boxes: a pattern, case matched, whole words; Search Next and Find all keep them, and
// the marks show what they match.
TEST_F(SearchTest, OptionsOfTheDialogChooseWhatMatches) {
    struct TCase {
        const char* name;
        const char* text;
        std::vector<TKeyCode> boxes;
        const char* title;  // "" for not found
        int line;
        int next;  // the line Search Next finds in the same chapter, -1 for another chapter or none
    } cases[] = {
        {"plain", "error", {}, "One", 10, 30},
        {"case matched", "error", {kbAltA}, "One", 30, -1},
        {"a pattern", "^the .*error$", {kbAltR}, "Three", 58, -1},
        {"a pattern, case matched", "ERR?OR", {kbAltR, kbAltA}, "One", 30, -1},
        {"whole words", "err", {kbAltW}, "", 0, -1},
        {"whole words that stand", "error", {kbAltW}, "One", 10, 30},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        App().Search.Options = {};
        Ui().Key(kbAltS);
        Ui().Key(CtrlKey('y'));
        Ui().Text(row.text);
        for (TKeyCode key : row.boxes) Ui().Key(key);
        Ui().Key(kbEnter);
        box.clear();
        Ui().Then([&] { box = Ui().Screen(); });
        Ui().Run();
        if (!*row.title) {
            EXPECT_NE(box.find("not found."), std::string::npos) << box;
            Ui().Key(kbEnter);
            Ui().Run();
            continue;
        }
        EXPECT_EQ(FrontTitle(), row.title);
        EXPECT_EQ(App().Search.Line, row.line);
        Next();
        if (row.next >= 0) {
            EXPECT_EQ(FrontTitle(), row.title);
            EXPECT_EQ(App().Search.Line, row.next);
        }
        if (!box.empty() && box.find("not found.") != std::string::npos) {
            Ui().Key(kbEnter);
            Ui().Run();
        }
    }
}

// The frame tells where the match stands among the lines that match: over the book, hidden chapters
// too, for a search of the book; over the match's chapter for a search of the chapter.
TEST_F(SearchTest, TheFrameCountsTheMatches) {
    Search("error");
    const char* book[] = {"match 1 of 4", "match 2 of 4", "match 3 of 4", "match 4 of 4"};
    for (const char* expected : book) {
        SCOPED_TRACE(expected);
        ASSERT_NE(Front(), nullptr);
        const std::string position = Front()->Viewer->PositionText();
        EXPECT_NE(position.find(std::string("  ") + expected), std::string::npos) << position;
        Next();
    }
    Ui().Key(kbEnter);  // the not-found box
    Ui().Run();
    Search("error", true);  // from the front chapter, Three, whose one line is counted alone
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_NE(Front()->Viewer->PositionText().find("match 1 of 1"), std::string::npos)
        << Front()->Viewer->PositionText();
}

// While the dialog's text is typed, or its boxes changed, the front window follows the first match from
// its top line; Cancel puts it back, Ok searches as the dialog always did.
TEST_F(SearchTest, TheFrontWindowFollowsTheDialogAsItIsTyped) {
    Search("error");
    ASSERT_EQ(Top(), 10);
    std::vector<int> tops;
    TChapterWindow* one = Front();
    ASSERT_NE(one, nullptr);
    const auto top = [&] { tops.push_back(one->Viewer->Delta.Y); };
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("twice");
    Ui().Then([&] {
        top();  // 30
        Ui().Text("!");
        Ui().Then([&] {
            top();  // nowhere: back at 10
            Ui().Key(kbBack);
            Ui().Key(kbAltW);  // whole words: "twice" still stands
            Ui().Then([&] {
                top();  // 30
                Ui().Key(kbEsc);
            });
        });
    });
    Ui().Run();
    EXPECT_EQ(tops, (std::vector<int>{30, 10, 30}));
    EXPECT_EQ(Top(), 10);
    EXPECT_EQ(SearchMarks().HitLine, 10);
    EXPECT_EQ(App().Search.Text, "error");
}

// As it is typed the search goes on past the front chapter as the search proper would: into later ones,
// hidden ones too, and from the start of the book again with scope Book, of the chapter with scope
// Chapter. Esc puts the window back on its own chapter.
TEST_F(SearchTest, TheDialogFollowsTheTextThroughTheBook) {
    Search("error");
    ASSERT_EQ(FrontTitle(), "One");
    ASSERT_EQ(Top(), 10);
    struct TSeen {
        std::string title;
        std::int32_t hitLine;
    };
    std::vector<TSeen> seen;
    TChapterWindow* window = Front();  // while the dialog is in front
    const auto look = [&] { seen.push_back({window->Title, SearchMarks().Active() ? SearchMarks().HitLine : -1}); };
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("final");
    Ui().Then([&] {
        look();  // Three, 58
        Ui().Key(CtrlKey('y'));
        Ui().Text("hidden");
        Ui().Then([&] {
            look();  // Two, 5: not in the index, still searched
            Ui().Key(CtrlKey('y'));
            Ui().Text("nowhere");
            Ui().Then([&] {
                look();  // back on One
                Ui().Key(kbEsc);
            });
        });
    });
    Ui().Run();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, "Three");
    EXPECT_EQ(seen[0].hitLine, 58);
    EXPECT_EQ(seen[1].title, "Two");
    EXPECT_EQ(seen[1].hitLine, 5);
    EXPECT_EQ(seen[2].title, "One");
    EXPECT_EQ(seen[2].hitLine, -1);
    EXPECT_EQ(FrontTitle(), "One");
    EXPECT_EQ(Top(), 10);

    // From the last chapter: scope Book goes on from the start of the book, scope Chapter only from the
    // start of this chapter.
    Search("final");
    ASSERT_EQ(FrontTitle(), "Three");
    const std::int32_t threeTop = Top();
    window = Front();
    seen.clear();
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("an error");
    Ui().Then([&] {
        look();  // One, 10
        Ui().Key(kbAltC);
        Ui().Then([&] {
            look();  // not in Three: back there
            Ui().Key(kbEsc);
        });
    });
    Ui().Run();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "One");
    EXPECT_EQ(seen[0].hitLine, 10);
    EXPECT_EQ(seen[1].title, "Three");
    EXPECT_EQ(seen[1].hitLine, -1);
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_EQ(Top(), threeTop);
}

// At the ? prompt the search as it is typed goes up through the chapters before, hidden ones too.
TEST_F(SearchTest, TheQuestionPromptFollowsTheTextUpThroughTheBook) {
    Search("final");
    ASSERT_EQ(FrontTitle(), "Three");
    const std::int32_t top = Top();
    TChapterWindow* window = Front();
    std::vector<std::pair<std::string, std::int32_t>> seen;
    const auto look = [&] { seen.emplace_back(window->Title, SearchMarks().Active() ? SearchMarks().HitLine : -1); };
    Ui().Text("?hidden");
    Ui().Then([&] {
        look();  // Two, 5
        Ui().Key(CtrlKey('y'));
        Ui().Text("an error");
        Ui().Then([&] {
            look();  // One, 10
            Ui().Key(kbEsc);
        });
    });
    Ui().Run();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::int32_t>{"Two", 5}));
    EXPECT_EQ(seen[1], (std::pair<std::string, std::int32_t>{"One", 10}));
    EXPECT_EQ(FrontTitle(), "Three");
    EXPECT_EQ(Top(), top);
}

// A text picked from the dialog's history sets the check boxes as they were for it.
TEST_F(SearchTest, TheHistoryKeepsEachTextWithItsOptions) {
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("ERR?OR");
    Ui().Key(kbAltR);
    Ui().Key(kbAltA);
    Ui().Key(kbEnter);
    Ui().Run();
    EXPECT_EQ(App().Search.Line, 30);
    App().Search.Options = {};
    Search("error");
    // The dialog offers "error"; the drop-down lists it first and offers "ERR?OR", then the other way.
    std::vector<std::uint16_t> picked;
    std::function<void(int)> pick = [&](int left) {
        Ui().Key(kbDown);
        Ui().Then([&, left] {
            Ui().Key(kbEnter);
            Ui().Then([&, left] {
                auto* dialog = dynamic_cast<TDialog*>(Desktop->First());
                if (dialog)
                    dialog->ForEach([&](TView* v) {
                        if (auto* b = dynamic_cast<TCheckBoxes*>(v)) picked.push_back(b->Value);
                    });
                if (left > 1)
                    pick(left - 1);
                else
                    Ui().Key(kbEsc);
            });
        });
    };
    Ui().Key(kbAltS);
    Ui().Then([&] { pick(2); });
    Ui().Run();
    EXPECT_EQ(picked, (std::vector<std::uint16_t>{kSearchPattern | kSearchMatchCase, 0}));
}

// A big book is counted as far as the match at once and the rest from idle time: "match 1 of 1+" first,
// then the whole count.
TEST_F(SearchTest, ABigBookIsCountedInTheBackground) {
    App().Search.Counter.FirstLines = 5;
    App().Search.Counter.SliceLines = 7;
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("error");
    Ui().Key(kbEnter);
    Ui().Run();
    ASSERT_NE(Front(), nullptr);
    // Place counted through line 10 of One; each idle slice adds 7 lines until the book is done.
    EXPECT_NE(Front()->Viewer->PositionText().find("match 1 of 1+"), std::string::npos)
        << Front()->Viewer->PositionText();
    std::vector<std::int64_t> seen;
    for (int i = 0; i < 100 && !App().Search.Counter.Complete(); ++i) {
        App().Idle();
        seen.push_back(SearchMarks().HitCount);
    }
    EXPECT_GT(seen.size(), 2u);  // in slices
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    const std::string position = Front()->Viewer->PositionText();
    EXPECT_NE(position.find("match 1 of 4"), std::string::npos) << position;
    EXPECT_EQ(position.find('+'), std::string::npos) << position;
}

// A pattern that is not valid says what is wrong and where, and the dialog comes back as it was left.
TEST_F(SearchTest, ABadPatternIsToldAndTheDialogStays) {
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("(err");
    Ui().Key(kbAltR);
    Ui().Key(kbEnter);
    std::string told, again;
    Ui().Then([&] {
        told = Ui().Screen();
        Ui().Key(kbEnter);
        Ui().Then([&] {
            again = Ui().Screen();
            Ui().Key(kbEsc);
        });
    });
    Ui().Run();
    EXPECT_NE(told.find("Missing closing parenthesis at"), std::string::npos) << told;
    EXPECT_NE(again.find(" Search "), std::string::npos) << again;
    EXPECT_NE(again.find("(err"), std::string::npos) << again;
    EXPECT_NE(again.find("[X] Regular expression"), std::string::npos) << again;
    EXPECT_EQ(App().Search.Text, "");
}

TEST_F(SearchTest, ScopeHotKeyIsNotTakenForSearch) {
    // Alt+S is also the status key of Search; in the dialog it reaches "~S~cope".
    Ui().Key(kbAltS);
    Ui().Then([&] {
        auto* dialog = dynamic_cast<TDialog*>(Desktop->First());
        ASSERT_NE(dialog, nullptr);
        Ui().Key(kbAltS);
        Ui().Then([&, dialog] {
            EXPECT_NE(dynamic_cast<TRadioButtons*>(dialog->Current), nullptr);
            Ui().Key(kbEsc);
        });
    });
    Ui().Run();
}

TEST_F(SearchTest, CancelChangesNothing) {
    Search("again");
    ASSERT_EQ(App().Search.Line, 30);
    Ui().Key(kbAltS);
    Ui().Key(CtrlKey('y'));
    Ui().Text("other");
    Ui().Key(kbEsc);
    Ui().Run();
    EXPECT_EQ(App().Search.Text, "again");
    EXPECT_EQ(App().Search.Chapter, 1);
    EXPECT_EQ(App().Search.Line, 30);
    EXPECT_EQ(Top(), 30);
}

TEST_F(SearchTest, NotFoundScreen) {
    Ui().Key(kbAltS);
    Ui().Text("absent");
    Ui().Key(kbEnter);
    Ui().Then([&] { ExpectScreen(Ui().Driver(), "app_search_not_found"); });
    Ui().Run();
}

TEST_F(SearchTest, PositionSurvivesAnotherBook) {
    Search("final");
    ASSERT_EQ(App().Search.Chapter, 3);
    App().LoadBook(WriteBook("small/small.bk", {{"Only", "final words\r\n"}}));
    ASSERT_NE(CurrentBook, nullptr);
    Next();  // chapter 3 does not exist in the new book
    EXPECT_NE(box.find("\"final\" not found."), std::string::npos);
    Next();  // then from the start of the new book
    EXPECT_EQ(FrontTitle(), "Only");
}

TEST_F(ReadingTest, MatchFarDownALongChapterIsScrolledTo) {
    std::string text;
    for (int i = 0; i < 50'000; ++i) text += (i == 40'000 ? "the needle" : "hay " + std::to_string(i)) + "\r\n";
    Start({"/b=" + WriteBook("long.bk", {{"Long", text}})});
    Ui().Key(kbAltS);
    Ui().Text("needle");
    Ui().Key(kbEnter);
    Ui().Run();
    auto* w = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(App().Search.Line, 40'000);
    EXPECT_EQ(w->Viewer->Delta.Y, 40'000);
    EXPECT_EQ(Ui().Text(1, 2, 10), "the needle");
}

// A match beyond the window's right edge is scrolled into view whole; one in view moves nothing.
TEST_F(ReadingTest, AMatchOffToTheRightIsScrolledIntoView) {
    const std::string wide = std::string(60, '.') + " by default) and more";
    Start({"/b=" + WriteBook("wide.bk", {{"Wide", "short line by default) here\r\n" + wide + "\r\n"}},
                             "Title=W\r\nMargins=FALSE\r\n")},
          40, 12);
    struct TCase {
        const char* text;
        int column;  // 0: the window must not move
    } cases[] = {{"line by default)", 0}, {"by default) and", 1}};
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.text);
        Ui().Key(kbAltS);
        Ui().Key(CtrlKey('y'));
        Ui().Text(row.text);
        Ui().Key(kbEnter);
        Ui().Run();
        auto* w = dynamic_cast<TChapterWindow*>(Desktop->First());
        ASSERT_NE(w, nullptr);
        const int x = w->Viewer->Delta.X;
        const std::string line(CurrentBook->Chapter(1)->Line(App().Search.Line));
        const int at = static_cast<int>(line.find(row.text));
        EXPECT_LE(x, at);
        EXPECT_GE(x + w->Viewer->Size.X, at + static_cast<int>(std::string(row.text).size()));
        if (row.column == 0) {
            EXPECT_EQ(x, 0);
        }
    }
}

// The index opens only the first hundred chapters, but a match opens any chapter's window.
TEST_F(ReadingTest, MatchAfterTheHundredthChapterOpensItsWindow) {
    Start({"/b=" + WriteNumberedBook("big.bk", 120, 1)});
    Ui().Key(kbAltS);
    Ui().Text("c110 line");
    Ui().Key(kbEnter);
    Ui().Run();
    auto* w = dynamic_cast<TChapterWindow*>(Desktop->First());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title, "Chapter 110");
    EXPECT_EQ(App().Search.Chapter, 110);
    EXPECT_EQ(App().WindowCount, 1);
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
}

TEST(SearchData, RecordHoldsTheTextThenTheScope) {
    TSearchData d;
    d.SetText("abc");
    EXPECT_EQ(d.Text[0], 3);
    EXPECT_EQ(d.GetText(), "abc");
    d.SetText(std::string(300, 'x'));
    EXPECT_EQ(d.GetText(), std::string(255, 'x'));
    EXPECT_EQ(offsetof(TSearchData, Scope), 256u);
    EXPECT_EQ(offsetof(TSearchData, Options), 258u);
    d.SetOptions({true, false, true});
    EXPECT_EQ(d.Options, kSearchPattern | kSearchWholeWords);
    EXPECT_EQ(d.GetOptions(), (TSearchOptions{true, false, true}));
}

}  // namespace
}  // namespace lecterna
