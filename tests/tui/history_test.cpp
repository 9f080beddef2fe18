// History lists and THistory: storing, the drop-down by key and mouse, choosing and cancelling.
#include "tui/history.h"

#include <gtest/gtest.h>

#include <functional>

#include "controls_harness.h"
#include "tui/history_list.h"
#include "tui/input_line.h"

namespace lecterna {

// A tag stays with its text when the text comes again without one, and a new tag replaces it.
TEST(HistoryList, TagsGoWithTheirTexts) {
    ClearHistory();
    HistoryAdd(3, "one", 5);
    HistoryAdd(3, "two");
    EXPECT_EQ(HistoryTag(3, 0), 0);
    EXPECT_EQ(HistoryTag(3, 1), 5);
    HistoryAdd(3, "one");  // to the front, its tag kept
    EXPECT_EQ(HistoryStr(3, 0), "one");
    EXPECT_EQ(HistoryTag(3, 0), 5);
    HistoryAdd(3, "one", 2);
    EXPECT_EQ(HistoryTagOf(3, "one"), 2);
    EXPECT_EQ(HistoryTagOf(3, "absent"), 0);
    EXPECT_EQ(HistoryTag(3, 7), 0);
    ClearHistory();
}

// The three ids are separate lists, so adding to 4 leaves the count of 3 alone. After "one",
// "two", "" and "one" again, list 3 is "one", "two": the repeated text moves instead of taking a
// second place. The lists outlive a test, so it clears them before it starts and again when it
// ends.
TEST(HistoryList, KeepsTheMostRecentFirstWithoutDuplicates) {
    ClearHistory();
    HistoryAdd(3, "one");
    HistoryAdd(3, "two");
    HistoryAdd(3, "");  // not stored
    HistoryAdd(3, "one");  // moves to the front
    HistoryAdd(4, "other list");
    EXPECT_EQ(HistoryCount(3), 2);
    EXPECT_EQ(HistoryStr(3, 0), "one");
    EXPECT_EQ(HistoryStr(3, 1), "two");
    // An index past the end or below zero gives an empty string.
    EXPECT_EQ(HistoryStr(3, 2), "");
    EXPECT_EQ(HistoryStr(3, -1), "");
    EXPECT_EQ(HistoryCount(4), 1);
    // Five entries more than the list holds: the newest, numbered kHistoryMax + 4, is at index 0,
    // and the count stays at the limit because older entries drop out.
    for (int i = 0; i < kHistoryMax + 5; ++i) HistoryAdd(5, "entry " + std::to_string(i));
    EXPECT_EQ(HistoryCount(5), kHistoryMax);
    EXPECT_EQ(HistoryStr(5, 0), "entry " + std::to_string(kHistoryMax + 4));
    ClearHistory();
    EXPECT_EQ(HistoryCount(3), 0);
}

namespace {

// An input line at dialog (3, 2)-(23, 3) with its history button at (23, 2), history id 7 holding
// "second" and "first", and another input line to move the focus to.
struct HistoryTest : TControlsFixture {
    TInputLine* line = nullptr;
    TInputLine* other = nullptr;
    void SetUp() override {
        TControlsFixture::SetUp();
        ClearHistory();
        // The later of the two is the newer, so the list starts as "second" at index 0 and "first"
        // at index 1.
        HistoryAdd(7, "first");
        HistoryAdd(7, "second");
        line = Add(new TInputLine(TRect(3, 2, 23, 3), 30));
        // The button is given the line itself, so the line has to exist first.
        Add(new THistory(TRect(23, 2, 26, 3), line, 7));
        other = Add(new TInputLine(TRect(3, 12, 23, 13), 30));
        Show();
    }
    void TearDown() override {
        TControlsFixture::TearDown();
        ClearHistory();
    }
};

}  // namespace

TEST_F(HistoryTest, DropDownOpensUnderTheLineWithTheLatestEntries) {
    EXPECT_EQ(ui.Text(X(23), Y(2), 3), "▐↓▌");
    EXPECT_EQ(ui.Attr(X(24), Y(2)), 0x20);
    EXPECT_EQ(ui.Attr(X(23), Y(2)), 0x72);
    // With one string, ui.Text types; with a position and a length, it reads the screen.
    ui.Text("third");
    ui.Key(kbDown);
    // This step runs after the keys queued before it, while the drop-down is open.
    ui.Then([&] {
        // The text was stored first; the entry before it is offered.
        EXPECT_EQ(HistoryStr(7, 0), "third");
        EXPECT_EQ(ui.Text(X(2), Y(1), 4), "╔═[■");  // one cell wider than the line, from the row above
        EXPECT_EQ(ui.Text(X(3), Y(2), 8), " third  ");
        EXPECT_EQ(ui.Text(X(3), Y(3), 8), " second ");
        EXPECT_EQ(ui.Text(X(3), Y(4), 8), " first  ");
        EXPECT_EQ(ui.Attr(X(4), Y(3)), 0x2F);  // focused entry
        EXPECT_EQ(ui.Attr(X(4), Y(2)), 0x1F);
        EXPECT_EQ(ui.Text(X(23), Y(2), 1), "▲");  // its scroll bar, on the right edge
        ui.Key(kbEsc);
    });
    ui.Run();
}

// The rows share one dialog and one history list. Opening stores "typed", so each drop-down shows
// "typed", "second", "first" on dialog rows 2 to 4 and offers index 1. That is why Enter alone
// gives "second", and one more Down, or a double click on row 4, gives "first".
TEST_F(HistoryTest, ChoosingAndCancelling) {
    struct Row {
        const char* name;
        std::function<void(HistoryTest&)> open;
        std::function<void(HistoryTest&)> inDropDown;
        const char* result;
    } rows[] = {
        {"Down, Enter takes the offered entry", [](HistoryTest& t) { t.ui.Key(kbDown); },
         [](HistoryTest& t) { t.ui.Key(kbEnter); }, "second"},
        {"Down, Down, Enter", [](HistoryTest& t) { t.ui.Key(kbDown); },
         [](HistoryTest& t) {
             t.ui.Key(kbDown);
             t.ui.Key(kbEnter);
         },
         "first"},
        {"Esc keeps the text", [](HistoryTest& t) { t.ui.Key(kbDown); }, [](HistoryTest& t) { t.ui.Key(kbEsc); },
         "typed"},
        {"a click on the arrow, a double click on an entry", [](HistoryTest& t) { t.ui.Click(t.X(24), t.Y(2)); },
         [](HistoryTest& t) {
             t.ui.Click(t.X(6), t.Y(4));
             t.ui.Click(t.X(6), t.Y(4), true);
         },
         "first"},
        {"a click outside cancels", [](HistoryTest& t) { t.ui.Key(kbDown); },
         [](HistoryTest& t) { t.ui.Click(t.X(40), t.Y(10)); }, "typed"},
        {"the arrow from another control focuses the line first",
         [](HistoryTest& t) {
             t.other->Focus();
             t.ui.Click(t.X(24), t.Y(2));
         },
         [](HistoryTest& t) { t.ui.Key(kbEnter); }, "second"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        line->Focus();
        line->SetText("typed");
        r.open(*this);
        // Queued behind the opening input, so these keys and clicks go to the drop-down and not to
        // the line.
        ui.Then([&] { r.inDropDown(*this); });
        ui.Run();
        EXPECT_EQ(line->Data, r.result);
        EXPECT_TRUE(line->GetState(sfFocused));
        EXPECT_EQ(line->SelEnd - line->SelStart, static_cast<int>(line->Data.size()));  // selected whole
    }
}

TEST_F(HistoryTest, TextIsStoredWhenTheLineLosesTheFocus) {
    ui.Text("kept");
    ui.Key(kbTab);
    ui.Run();
    EXPECT_EQ(HistoryStr(7, 0), "kept");
    // Sets the focus directly, so the Down below surely goes to the other line. The count then
    // stays at 3: "kept", "second" and "first".
    other->Focus();
    ui.Key(kbDown);  // Down in another line opens nothing
    ui.Run();
    EXPECT_EQ(HistoryCount(7), 3);
    // The line is not focused here and nothing was typed, so the broadcast alone stores the text.
    // Message delivers it at once; no Run is needed before the check.
    line->SetText("broadcast");
    Message(dialog, evBroadcast, cmRecordHistory, nullptr);
    EXPECT_EQ(HistoryStr(7, 0), "broadcast");
}

}  // namespace lecterna
