// TListViewer through TListBox and TSortedListBox: keys, mouse, scroll bar, columns, search, record.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "controls_harness.h"
#include "objects/collection.h"
#include "objects/pstring.h"
#include "tui/button.h"
#include "tui/list_box.h"
#include "tui/scroll_bar.h"
#include "tui/sorted_list_box.h"

namespace lecterna {

namespace {

// The collection sorts its strings, so the numbers are padded to two digits: "item02" comes before
// "item10", and the index of an item equals its number up to 99.
std::unique_ptr<TStringCollection> Items(int n) {
    auto c = std::make_unique<TStringCollection>(n, 4);
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "item%02d", i);
        c->Insert(NewStr(name));
    }
    return c;
}

// The order of the arguments does not matter; the collection puts the strings in its own order.
std::unique_ptr<TStringCollection> Strings(std::initializer_list<const char*> names) {
    auto c = std::make_unique<TStringCollection>(8, 4);
    for (const char* n : names) c->Insert(NewStr(n));
    return c;
}

// Hears the list's selection broadcasts.
struct TSelectionEar : TView {
    int heard = 0;
    // A view gets just the kinds of event in its mask, so broadcasts have to be added to it.
    TSelectionEar() : TView(TRect(0, 0, 1, 1)) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& e) override {
        // The event is counted and not cleared, so other views can still hear it.
        if (e.What == evBroadcast && e.Command == cmListItemSelected) ++heard;
    }
};

// A list of 5 rows at dialog (3, 2)-(23, 7) with its bar at column 23, over 30 items.
struct ListTest : TControlsFixture {
    // The fixture owns the collection and the list gets a plain pointer to it, so the collection
    // must stay alive while the list uses it.
    std::unique_ptr<TStringCollection> items = Items(30);
    TListBox* list = nullptr;
    TScrollBar* bar = nullptr;
    TSelectionEar* ear = nullptr;
    // Builds the ear, the bar and the list, in that order since the list is given the bar. When a
    // ready-made box is passed, numCols has no effect and the box keeps the bar, or none, that it
    // was built with.
    void Make(int numCols = 1, TListBox* box = nullptr) {
        ear = Add(new TSelectionEar);
        bar = Add(new TScrollBar(TRect(23, 2, 24, 7)));
        list = Add(box ? box : new TListBox(TRect(3, 2, 23, 7), numCols, bar));
        list->NewList(items.get());
        Show();
    }
};

}  // namespace

// With 5 rows the last one in view is TopItem + 4. Moving down scrolls just enough to show the
// focused item: PgDn goes from 0 to 5, so the top becomes 1. Two PgDn give 10 with top 6, and PgUp
// back to 5 puts that item at the top. End is 29, with 25 at the top.
TEST_F(ListTest, Keys) {
    struct Row {
        const char* name;
        std::vector<TKeyCode> keys;
        int focused;
        int top;
    } rows[] = {
        {"Down", {kbDown}, 1, 0},
        {"Up at the top stays", {kbUp}, 0, 0},
        {"Down past the page scrolls by one", {kbDown, kbDown, kbDown, kbDown, kbDown}, 5, 1},
        {"PgDn", {kbPgDn}, 5, 1},
        {"PgDn twice then PgUp", {kbPgDn, kbPgDn, kbPgUp}, 5, 5},
        {"End", {kbEnd}, 29, 25},
        {"Down at the end stays", {kbEnd, kbDown}, 29, 25},
        {"PgDn near the end stops at the last", {kbEnd, kbUp, kbPgDn}, 29, 25},
        {"Home", {kbEnd, kbHome}, 0, 0},
        {"Ctrl+PgDn and Ctrl+PgUp", {kbCtrlPgDn, kbCtrlPgUp}, 0, 0},
        {"Left and Right do nothing in one column", {kbRight, kbRight}, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();
        Make();
        for (TKeyCode k : r.keys) ui.Key(k);
        ui.Run();
        EXPECT_EQ(list->Focused, r.focused);
        EXPECT_EQ(list->TopItem, r.top);
        EXPECT_EQ(bar->Value, r.focused);  // the bar follows
    }
}

// Items run down the first column and on into the second, so Right adds the 5 rows of a column and
// PgDn adds 10. Scrolling goes by whole columns: item 10 starts a third column, so the top moves
// from 0 to 5. At the end the columns starting at 20 and 25 show, which gives top 20.
TEST_F(ListTest, ColumnsMoveByAColumn) {
    struct Row {
        const char* name;
        std::vector<TKeyCode> keys;
        int focused;
        int top;
    } rows[] = {
        {"Right", {kbRight}, 5, 0},
        {"Right twice scrolls a column on", {kbRight, kbRight}, 10, 5},
        {"Left back", {kbRight, kbRight, kbLeft}, 5, 5},
        {"PgDn moves a page of both columns", {kbPgDn}, 10, 5},
        {"End", {kbEnd}, 29, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();
        Make(2);
        for (TKeyCode k : r.keys) ui.Key(k);
        ui.Run();
        EXPECT_EQ(list->Focused, r.focused);
        EXPECT_EQ(list->TopItem, r.top);
    }
}

TEST_F(ListTest, LookOfOneAndTwoColumns) {
    // 20 cells in two columns: the first covers dialog columns 3 to 13 with its divider in the
    // last, and item05, the sixth item, heads the second.
    Make(2);
    // Columns of 11 cells with a divider; the focused item in the focused colour.
    EXPECT_EQ(ui.Text(X(3), Y(2), 20), " item00   │ item05  ");
    EXPECT_EQ(ui.Attr(X(4), Y(2)), 0x2F);
    EXPECT_EQ(ui.Attr(X(4), Y(3)), 0x30);
    EXPECT_EQ(ui.Attr(X(13), Y(2)), 0x31);  // the divider
    EXPECT_EQ(ui.Text(X(23), Y(2), 1), "▲");

    // A new dialog comes first, because the old list was given a pointer to the collection that is
    // replaced next.
    Fresh();
    items = Strings({});
    Make();
    EXPECT_EQ(ui.Text(X(3), Y(2), 10), " <empty>  ");
}

// The list starts at dialog row 2, so a click at row 4 is on item 2. The bar runs from row 2 to
// row 6: its last cell is the down arrow, a step of 1, and the cell above it belongs to the page
// area, a step of 5.
TEST_F(ListTest, EnterSpaceAndDoubleClickSelect) {
    struct Row {
        const char* name;
        std::function<void(ListTest&)> input;
        // How many cmListItemSelected broadcasts the row causes; moving the focus causes none.
        int heard;
        int focused;
    } rows[] = {
        {"Enter", [](ListTest& t) { t.ui.Key(kbEnter); }, 1, 0},
        {"Space",
         [](ListTest& t) {
             t.ui.Key(kbDown);
             t.ui.Key(' ');
         },
         1, 1},
        {"a click only focuses", [](ListTest& t) { t.ui.Click(t.X(5), t.Y(4)); }, 0, 2},
        {"a double click selects",
         [](ListTest& t) {
             t.ui.Click(t.X(5), t.Y(4));
             t.ui.Click(t.X(5), t.Y(4), true);
         },
         1, 2},
        {"a click below the last item does not move", [](ListTest& t) { t.ui.Click(t.X(5), t.Y(20)); }, 0, 0},
        {"the wheel moves by three", [](ListTest& t) { t.ui.Wheel(t.X(5), t.Y(3), 1); }, 0, 3},
        {"the bar's down arrow", [](ListTest& t) { t.ui.Click(t.X(23), t.Y(6)); }, 0, 1},
        {"the bar's page area", [](ListTest& t) { t.ui.Click(t.X(23), t.Y(5)); }, 0, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();
        Make();
        r.input(*this);
        ui.Run();
        EXPECT_EQ(ear->heard, r.heard);
        EXPECT_EQ(list->Focused, r.focused);
    }
}

// Row 6 shows item 4. Moving on to row 9 does not step by itself; the list goes on as time passes
// with the button held, by one item after the first delay and one more after the repeat interval.
// That makes 6, with the top at 6 - 4 = 2.
TEST_F(ListTest, DraggingBelowTheListScrollsOn) {
    Make();
    ui.Press(X(5), Y(2));
    ui.Move(X(5), Y(6));
    ui.Move(X(5), Y(9));  // below the list
    ui.Then([&] {
        EXPECT_EQ(list->Focused, 4);
        ui.Advance(TProgram::kAutoDelayMs);
    });
    ui.Then([&] { ui.Advance(TProgram::kAutoRepeatMs); });
    ui.Then([&] { ui.Release(X(5), Y(9)); });
    ui.Run();
    EXPECT_EQ(list->Focused, 6);
    EXPECT_EQ(list->TopItem, 2);
}

TEST_F(ListTest, SortedListFindsTypedText) {
    items = Strings({"Apple", "apricot", "Banana", "blueberry", "Cherry", "cherry pie"});
    // Sorted bytewise: Apple Banana Cherry apricot blueberry cherry pie.
    auto* sorted = new TSortedListBox(TRect(3, 2, 23, 7), 1, nullptr);
    // The sorted list is built without a bar, so the fixture's bar is not tied to it.
    Make(1, sorted);
    // Case counts for the order but not for the search, so matches need not be neighbours: "ap"
    // fits items 0 and 3 and takes the first, and "apr" then leaves just 3. "cherry p" passes over
    // Cherry, which has no blank after it.
    struct Row {
        const char* typed;
        int focused;
        // The text the search has accepted, which is shorter than what was typed when a character
        // is refused.
        const char* search;
    } rows[] = {
        {"b", 1, "b"},  // Banana, the first to begin with b or B
        {"bl", 4, "bl"},  // blueberry
        {"blx", 4, "bl"},  // x would match nothing: refused
        {"\b", 1, "b"},  // Backspace: back to the shorter text
        {"ap", 0, "ap"},  // Apple
        {"apr", 3, "apr"},  // apricot
        {"cherry p", 5, "cherry p"},  // a blank within a search
        {"CHE", 2, "CHE"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        if (std::string(r.typed) != "\b") {
            ui.Key(kbHome);  // another key ends the search under way
            ui.Text(r.typed);
        } else {
            // This round starts with the search of the row before still under way; its Home ends
            // that. The second round therefore begins from nothing: "b" finds 1, "bl" finds 4, and
            // Backspace returns to "b" and item 1.
            ui.Text("b");
            ui.Text("l");
            ui.Key(kbBack);
            ui.Key(kbHome);
            ui.Text("b");
            ui.Text("l");
            ui.Key(kbBack);
        }
        ui.Run();
        EXPECT_EQ(sorted->Focused, r.focused);
        EXPECT_EQ(sorted->SearchText(), r.search);
    }
    ui.Key(kbHome);
    ui.Key(' ');  // no search under way: Space selects
    ui.Run();
    // The ear has counted since the start of the test, so 1 also shows that the blank typed in
    // "cherry p" was taken as text and not as a selection.
    EXPECT_EQ(ear->heard, 1);
}

TEST_F(ListTest, DataRecordIsTheListAndTheFocusedItem) {
    auto other = Items(12);
    bar = Add(new TScrollBar(TRect(23, 2, 24, 7)));
    list = Add(new TListBox(TRect(3, 2, 23, 7), 1, bar));
    Add(new TButton(TRect(30, 2, 40, 4), "O~K~", cmOK, bfDefault));
    // The bar and the button add nothing to the record of the dialog.
    EXPECT_EQ(dialog->DataSize(), sizeof(TListBoxRec));
    // The list gets its items from the record, so NewList is not called here. Item 7 of 12 is
    // focused when the dialog opens, and one Down makes it 8 in the record that OK writes back.
    TListBoxRec rec{other.get(), 7};
    EXPECT_EQ(Execute(&rec,
                      [&] {
                          EXPECT_EQ(list->Focused, 7);
                          EXPECT_EQ(list->Range, 12);
                          ui.Key(kbDown);
                          ui.Key(kbTab);  // to OK
                          ui.Key(kbEnter);
                      }),
              cmOK);
    EXPECT_EQ(rec.List, other.get());
    EXPECT_EQ(rec.Selection, 8);
}

}  // namespace lecterna

namespace lecterna {

// Top and bottom are both 2, so the list is zero rows high and a page or column counted from its
// height would be 0 items. The keys must still move the focus within the 30 items, and the click
// has no row to land on.
TEST_F(ListTest, AListWithoutRowsTakesKeysAndClicksWithoutHarm) {
    ear = Add(new TSelectionEar);
    list = Add(new TListBox(TRect(3, 2, 23, 2), 2, nullptr));
    list->NewList(items.get());
    Show();
    list->Focus();
    Keys({kbDown, kbRight, kbEnd, kbPgUp});
    ui.Click(X(4), Y(2));
    ui.Run();
    EXPECT_EQ(list->Focused, 27);  // End, then back a page of one row in each of two columns
}

}  // namespace lecterna
