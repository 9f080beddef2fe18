// The menu bar and its boxes on the memory driver: drawing, keyboard, mouse, greyed items, shortcuts.
#include <gtest/gtest.h>

#include "menu_test_app.h"
#include "tui/desktop.h"
#include "tui/window.h"

namespace lecterna {

// A title takes a blank on both sides: File covers columns 1 to 6, Edit 7 to 12 and Help 13 to 18,
// with its first letter one cell in. The mouse tests below aim by these columns.
TEST(MenuBar, DrawsTitlesWithRedHotLetters) {
    TMenuHarness ui;
    EXPECT_EQ(ui.Row(0).substr(0, 19), "  File  Edit  Help ");
    EXPECT_EQ(ui.Attr(0, 0), 0x70);
    EXPECT_EQ(ui.Attr(2, 0), 0x74);  // F
    EXPECT_EQ(ui.Attr(3, 0), 0x70);
    EXPECT_EQ(ui.Attr(8, 0), 0x74);  // E
}

// Keys pressed from a resting program and the commands they issue. A menu still open when the keys run
// out is left without a choice.
TEST(MenuBar, KeyboardChoosesItems) {
    // The File box holds Open, Close (disabled), a line, Print and Exit. The highlight stops on a
    // disabled item but not on a line, so two Downs go from Open by Close to Print. After F10 or
    // Esc just the bar is active: there, Enter or Down opens the highlighted title, and a further
    // Enter chooses. That is why the row with one Esc ends in two Enters.
    struct Row {
        const char* name;
        std::vector<TKeyCode> keys;
        // Empty when the keys must not issue a command.
        std::vector<TCommand> issued;
    } rows[] = {
        {"Alt+letter opens, Enter chooses the first item", {kbAltF, kbEnter}, {cmTestOpen}},
        {"Down skips the separator", {kbAltF, kbDown, kbDown, kbEnter}, {cmTestPrint}},
        {"Up wraps to the last item", {kbAltE, kbUp, kbEnter}, {cmTestNext}},
        {"End and Home", {kbAltE, kbEnd, kbHome, kbEnter}, {cmTestSearch}},
        {"hot letter in a box", {kbAltF, 'p'}, {cmTestPrint}},
        {"hot letter ignores case", {kbAltE, 'N'}, {cmTestNext}},
        {"Right moves to the next menu", {kbAltF, kbRight, kbEnter}, {cmTestSearch}},
        {"Left wraps to the last menu", {kbAltF, kbLeft, kbEnter}, {cmTestAbout}},
        {"Alt+letter inside a box opens that menu", {kbAltF, kbAltH, kbEnter}, {cmTestAbout}},
        {"F10 highlights the bar without opening", {kbF10, kbRight, kbDown, kbEnter}, {cmTestSearch}},
        {"letter on the bar opens its menu", {kbF10, 'h', kbEnter}, {cmTestAbout}},
        {"Esc closes the box but keeps the bar", {kbAltF, kbEsc, kbRight, kbEnter, kbEnter}, {cmTestSearch}},
        {"Esc twice leaves the menus", {kbAltF, kbEsc, kbEsc, kbEnter}, {}},
        {"a disabled item is not chosen", {kbAltF, kbDown, kbEnter, kbEsc, kbEsc}, {}},
        {"a disabled item's hot letter", {kbAltF, 'c', kbEsc, kbEsc}, {}},
        {"a status key inside a box", {kbAltE, kbF3}, {cmTestOpen}},
        {"an item's shortcut inside another box", {kbAltF, kbAltS}, {cmTestSearch}},
        {"shortcut with no menu open", {kbAltS}, {cmTestSearch}},
        {"a disabled item's shortcut", {kbCtrlF3}, {}},
        {"menus left open at the end", {kbAltF, kbDown}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new program for each row, so no menu left open and no highlight carries over.
        TMenuHarness ui;
        for (TKeyCode k : r.keys) ui.Key(k);
        // Run returns true when the program was told to quit; none of these keys does that.
        EXPECT_FALSE(ui.Run());
        EXPECT_EQ(ui.Issued(), r.issued);
        EXPECT_EQ(ui.Row(1).find("┌"), std::string::npos);  // every box is gone
    }
}

// The window is inserted with the focus, so the keys must find the bar although it is not focused.
// Alt+S issues the command of its item directly; Alt+H opens Help, where Enter takes About.
TEST(MenuBar, ShortcutsAndAltLettersWorkWhileAWindowHasTheFocus) {
    TMenuHarness ui;
    Desktop->Insert(new TWindow(TRect(5, 2, 40, 12), "Focused", 1));
    ui.Key(kbAltS);
    ui.Key(kbAltH);
    ui.Key(kbEnter);
    ui.Run();
    EXPECT_EQ(ui.Issued(), (std::vector<TCommand>{cmTestSearch, cmTestAbout}));
    EXPECT_TRUE(ui.Contains("Focused"));
}

TEST(MenuBar, ExitQuits) {
    {
        // The inner block ends this program before the next one is made, as the program's parts,
        // such as Desktop, are reached through globals.
        TMenuHarness ui;
        ui.Key(kbAltF);
        ui.Key('x');
        EXPECT_TRUE(ui.Run());
    }
    TMenuHarness byKey;
    byKey.Key(kbAltX);
    EXPECT_TRUE(byKey.Run());
}

TEST(MenuBox, DrawsItemsKeyTextsLinesAndGreyedItems) {
    TMenuHarness ui;
    ui.Key(kbAltF);
    // The checks run as a step between keys because the box is on the screen just while the menu
    // is open. It covers columns 1 to 18 and rows 1 to 7: Open on row 2, Close on 3, the line on
    // 4, Print on 5, Exit on 6.
    ui.Then([&] {
        EXPECT_EQ(ui.Text(1, 1, 18), "┌────────────────┐");
        EXPECT_EQ(ui.Text(1, 2, 18), "│ Open        F3 │");
        EXPECT_EQ(ui.Text(1, 3, 18), "│ Close  Ctrl+F3 │");
        EXPECT_EQ(ui.Text(1, 4, 18), "├────────────────┤");
        EXPECT_EQ(ui.Text(1, 7, 18), "└────────────────┘");
        // The bar shows the open menu's title highlighted.
        EXPECT_EQ(ui.Attr(1, 0), 0x20);
        EXPECT_EQ(ui.Attr(2, 0), 0x24);
        // Highlighted item, with its hot letter; greyed item; plain item; frame.
        EXPECT_EQ(ui.Attr(2, 2), 0x20);
        EXPECT_EQ(ui.Attr(3, 2), 0x24);
        EXPECT_EQ(ui.Attr(3, 3), 0x78);
        EXPECT_EQ(ui.Attr(4, 5), 0x70);
        EXPECT_EQ(ui.Attr(3, 5), 0x74);
        EXPECT_EQ(ui.Attr(1, 2), 0x70);
        // A shadow to the right and below.
        EXPECT_EQ(ui.Attr(19, 2), 0x08);
        EXPECT_EQ(ui.Attr(3, 8), 0x08);
        ui.Key(kbDown);
    });
    // A second step, since the Down queued in the first is handled after that step has returned.
    ui.Then([&] {
        EXPECT_EQ(ui.Attr(3, 3), 0x28);  // greyed and highlighted
        EXPECT_EQ(ui.Attr(3, 2), 0x74);
    });
    ui.Run();
}

TEST(MenuBar, ClickOpensAndClickChooses) {
    TMenuHarness ui;
    // Column 9 lies within the Edit title. In its box Search is on row 2 and Search Next on row 3,
    // where the second click goes.
    ui.Click(9, 0);  // Edit
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains("Search Next"));
        ui.Click(10, 3);  // Search Next
    });
    ui.Run();
    EXPECT_EQ(ui.Issued(), std::vector<TCommand>{cmTestNext});
}

// The button stays down throughout. Column 4 is still within File, so the first move changes
// nothing; column 9 is within Edit. The step then looks at the boxes before the pointer goes down
// into the new one, and the release there chooses.
TEST(MenuBar, DragAlongTheBarAndReleaseOnAnItem) {
    TMenuHarness ui;
    ui.Press(3, 0);  // File
    ui.Move(4, 0);
    ui.Move(9, 0);  // onto Edit: its box replaces File's
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains("Search Next"));
        EXPECT_FALSE(ui.Contains("Print"));
        ui.Move(9, 2);
        ui.Release(9, 2);  // Search
    });
    ui.Run();
    EXPECT_EQ(ui.Issued(), std::vector<TCommand>{cmTestSearch});
}

TEST(MenuBar, ClickOutsideCloses) {
    struct Row {
        const char* name;
        // Column 40 is right of the last title, which ends at 18, so row 0 is the bar but no menu.
        int x, y;
    } rows[] = {{"on the desktop", 40, 10}, {"on the empty bar", 40, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TMenuHarness ui;
        ui.Key(kbAltF);
        ui.Then([&] {
            // The click alone must close the menus; the Enter after it makes a box that stayed
            // open show up as an issued command.
            ui.Click(r.x, r.y);
            ui.Key(kbEnter);  // would choose Open if the menus were still open
        });
        ui.Run();
        EXPECT_TRUE(ui.Issued().empty());
        EXPECT_FALSE(ui.Contains("Print"));
    }
}

TEST(MenuBar, ClickOutsideStillReachesTheViewUnderIt) {
    // With the bar still in menu mode after Alt+F, Esc (or a box open) the first click on a window
    // brings it forward; one on a status key issues its command.
    struct Row {
        const char* name;
        std::vector<TKeyCode> keys;
        // Chosen so that Front does not cover the point: column 5 is left of its left edge at 20,
        // and (30, 3) is above its top edge. Row 15 holds the status line.
        int x, y;
        // Whether Back must have come to the front. A click on the status line leaves the order of
        // the windows as it was.
        bool backInFront;
        std::vector<TCommand> issued;
    } rows[] = {
        {"Alt+F, Esc, click a window", {kbAltF, kbEsc}, 5, 6, true, {}},
        {"a box open, click a window", {kbAltF}, 30, 3, true, {}},
        {"Alt+F, Esc, click a status key", {kbAltF, kbEsc}, 2, 15, false, {cmTestOpen}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TMenuHarness ui;
        auto* back = new TWindow(TRect(1, 2, 40, 12), "Back", 1);
        Desktop->Insert(back);
        // Inserted last, so this window starts in front and Back has to be brought forward by the
        // click.
        Desktop->Insert(new TWindow(TRect(20, 4, 60, 14), "Front", 2));
        for (TKeyCode k : r.keys) ui.Key(k);
        // Queued behind the keys, so the menus have reached the state named in the row before the
        // click arrives.
        ui.Then([&] { ui.Click(r.x, r.y); });
        ui.Run();
        EXPECT_EQ(Desktop->First() == back, r.backInFront);
        EXPECT_EQ(ui.Issued(), r.issued);
        EXPECT_FALSE(ui.Contains("Print"));
    }
}

// A click on the disabled Close neither issues its command nor closes the box. The first Esc then
// closes the box and the second leaves the bar.
TEST(MenuBox, ClickOnAGreyedItemDoesNothing) {
    TMenuHarness ui;
    ui.Key(kbAltF);
    ui.Then([&] { ui.Click(4, 3); });  // Close
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains("Print"));  // still open
        ui.Key(kbEsc);
        ui.Key(kbEsc);
    });
    ui.Run();
    EXPECT_TRUE(ui.Issued().empty());
}

TEST(MenuBar, FollowsTheEnabledCommands) {
    TMenuHarness ui;
    // Close starts disabled and Open enabled; the two are swapped, and Run lets the change take
    // effect before the shortcuts are pressed. F3 must now issue nothing and Ctrl+F3 must issue
    // Close. The box opened afterwards shows the same states in its colours.
    TView::EnableCommand(cmTestClose);
    TView::DisableCommand(cmTestOpen);
    ui.Run();
    ui.Key(kbF3);  // now disabled
    ui.Key(kbCtrlF3);  // now enabled
    ui.Run();
    EXPECT_EQ(ui.Issued(), std::vector<TCommand>{cmTestClose});
    ui.Key(kbAltF);
    ui.Then([&] {
        EXPECT_EQ(ui.Attr(3, 2), 0x28);  // Open: highlighted but greyed
        EXPECT_EQ(ui.Attr(3, 3), 0x74);  // Close: plain
    });
    ui.Run();
}

TEST(MenuBar, RedrawsWhenAnItemIsLinkedInAndOut) {
    TMenuHarness ui;
    TMenuBar* bar = ui.App().Bar();
    PMenuItem file = bar->Menu->Items;
    // clang-format off
    PMenuItem index = NewSubMenu("~I~ndex", 0, NewMenu(NewItem("Chapter ~1~", "", kbNoKey, cmTestHidden, 0)),
                                 file->Next);
    // clang-format on
    file->Next = index;
    // The list was changed directly, so the bar has to be told; it then draws the titles anew.
    bar->MenuChanged();
    ui.Run();
    EXPECT_EQ(ui.Row(0).substr(0, 26), "  File  Index  Edit  Help ");
    ui.Key(kbAltI);
    ui.Key(kbEnter);
    ui.Run();
    EXPECT_EQ(ui.Issued(), std::vector<TCommand>{cmTestHidden});

    // File is linked past the item before that is disposed of; otherwise the bar would go on
    // through freed memory. Edit and Help stay, as the last check shows: DisposeMenuItem does not
    // go on along Next.
    file->Next = index->Next;
    DisposeMenuItem(index);
    bar->MenuChanged();
    ui.Run();
    EXPECT_EQ(ui.Row(0).substr(0, 19), "  File  Edit  Help ");
}

TEST(MenuBox, EmptySubmenuOpensAndCloses) {
    TMenuHarness ui;
    TMenuBar* bar = ui.App().Bar();
    PMenuItem help = bar->Menu->Items->Next->Next;
    // Help is the last title, so its Next was null and no item is lost. Index then begins at
    // column 19, where its box opens too.
    help->Next = NewSubMenu("~I~ndex", 0, NewMenu(nullptr));
    bar->MenuChanged();
    // With no item to go to, the moving keys, Enter and a letter must all leave the empty box
    // open. It is drawn as a frame without rows between.
    for (TKeyCode k : {kbAltI, kbDown, kbUp, kbHome, kbEnd, kbEnter, TKeyCode('a')}) ui.Key(k);
    ui.Then([&] {
        EXPECT_EQ(ui.Text(19, 1, 12), "┌──────────┐");
        EXPECT_EQ(ui.Text(19, 2, 12), "└──────────┘");
        // A click on the frame belongs to the box, so it chooses nothing and does not close it.
        ui.Click(20, 1);  // on its frame
        ui.Key(kbEsc);
        ui.Key(kbEsc);
    });
    EXPECT_FALSE(ui.Run());
    EXPECT_TRUE(ui.Issued().empty());
}

// The title starts at column 19, but a box 12 wide would reach column 31 on a screen of 30, so its
// left edge goes to 30 - 12 = 18. Below the bar there are 9 rows, and the frame takes two of them.
// The arrow in the frame shows on which side more items wait.
TEST(MenuBox, LongMenuScrollsAndFitsTheScreen) {
    TMenuHarness ui(30, 10);
    TMenuBar* bar = ui.App().Bar();
    PMenuItem items = nullptr;
    // Counts down because a new item is put in front of those already linked; the finished list
    // then reads 1 to 30.
    for (int i = 30; i >= 1; --i)
        items = NewItem("Item " + std::to_string(i), "", kbNoKey, static_cast<TCommand>(300 + i), 0, items);
    PMenuItem help = bar->Menu->Items->Next->Next;
    help->Next = NewSubMenu("~L~ong", 0, NewMenu(items));
    bar->MenuChanged();
    ui.Key(kbAltL);
    ui.Then([&] {
        // The box is moved left to fit, and cut to the rows below the bar: 7 of 30 items show.
        EXPECT_EQ(ui.Text(18, 1, 12), "┌──────────┐");
        EXPECT_EQ(ui.Text(18, 2, 12), "│ Item 1   │");
        EXPECT_EQ(ui.Text(18, 9, 12), "└────────↓─┘");
        // End scrolls to items 24 to 30 on rows 2 to 8. Enter then issues 300 + 30, so the choice
        // goes by the item and not by its row on the screen.
        ui.Key(kbEnd);
    });
    ui.Then([&] {
        EXPECT_EQ(ui.Text(18, 1, 12), "┌────────↑─┐");
        EXPECT_EQ(ui.Text(18, 8, 12), "│ Item 30  │");
        ui.Key(kbEnter);
    });
    ui.Run();
    EXPECT_EQ(ui.Issued(), std::vector<TCommand>{330});
}

}  // namespace lecterna
