// The application shell on the memory driver: start-up greying, the menus, the status line, the About
// box, quitting, and the closing of chapter windows.
#include <gtest/gtest.h>

#include "app/shell/maker_texts.h"
#include "app_test_harness.h"
#include "tui/frame.h"

namespace lecterna {

namespace {

// Opens the menu with altKey and runs step while it is open.
template <class F>
void WithMenu(TAppHarness& ui, TKeyCode altKey, F step) {
    ui.Key(altKey);
    // The menu holds control while it is open, so step is queued to run inside it. A check placed
    // after Run would come too late, as the menu is closed by then.
    ui.Then([&] { step(); });
    ui.Run();
}

// The attribute of the first letter of name on screen.
std::uint8_t AttrOf(TAppHarness& ui, const std::string& name) {
    int x, y;
    if (!ui.Driver().Find(name, x, y)) {
        // ASSERT macros can only be used in functions that return void, so the failure is recorded
        // by hand and 0 returned, which matches none of the attributes expected here.
        ADD_FAILURE() << name << " is not on screen";
        return 0;
    }
    return ui.Attr(x, y);
}

}  // namespace

TEST(AppShell, MenuBarAndStatusLine) {
    TAppHarness ui;
    ASSERT_TRUE(ui.Ok());
    EXPECT_EQ(ui.Row(0).substr(0, 27), "  File  Edit  Window  Help ");
    EXPECT_EQ(ui.Row(24).substr(0, 53), "  Exit  F3 Open  Alt+F3 Close  Ctrl+F3 Close Book  F1");
    // AttrOf reads the F of the key name, not a letter of "Open".
    EXPECT_EQ(AttrOf(ui, "F3 Open"), 0x74);
    EXPECT_EQ(AttrOf(ui, "Alt+F3 Close"), 0x78);  // no window: greyed
    EXPECT_EQ(AttrOf(ui, "Ctrl+F3 Close Book"), 0x78);  // no book: greyed
}

TEST(AppShell, StartUpGreysWhatNeedsABookOrAWindow) {
    // The trailing spaces keep a short name from matching a longer item: "Print  " cannot be found
    // in "Print all", nor "Close  " in "Close all".
    struct Row {
        TKeyCode menu;
        const char* item;
        bool greyed;
    } rows[] = {
        {kbAltF, "Open", false},       {kbAltF, "Close  ", true},     {kbAltF, "Print  ", true},
        {kbAltF, "Print all", true},   {kbAltF, "Print range", true}, {kbAltF, "Printer setup", true},
        {kbAltF, "DOS shell", false},  {kbAltF, "Exit", false},       {kbAltE, "Search  ", true},
        {kbAltE, "Search Next", true}, {kbAltW, "Tile", false},       {kbAltW, "Cascade", false},
        {kbAltW, "Close all", true},   {kbAltW, "Close   ", true},    {kbAltW, "Zoom", true},
        {kbAltW, "Next", true},        {kbAltH, "About", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        TAppHarness ui;
        WithMenu(ui, r.menu, [&] {
            int x, y;
            ASSERT_TRUE(ui.Driver().Find(r.item, x, y));
            ASSERT_GT(y, 1);  // in the box, not on the bar
            // The name's last letter, which is never its hot letter in these names.
            std::string name = r.item;
            // Skips the padding of the name: for "Close  " the offset is 4, the letter e.
            std::uint8_t attr = ui.Attr(x + static_cast<int>(name.find_last_not_of(' ')), y);
            // The first pair of values is for an ordinary row, the second for the row under the
            // highlight, which may be the item looked for.
            EXPECT_TRUE(attr == (r.greyed ? 0x78 : 0x70) || attr == (r.greyed ? 0x28 : 0x20)) << int(attr);
        });
    }
}

TEST(AppShell, GreyedKeysAndItemsDoNothing) {
    struct Row {
        const char* name;
        std::vector<TKeyCode> keys;
    } rows[] = {
        {"Ctrl+F3", {kbCtrlF3}},
        {"Alt+P", {kbAltP}},
        {"Alt+S", {kbAltS}},
        {"Alt+N", {kbAltN}},
        {"Alt+F3", {kbAltF3}},
        {"File Close", {kbAltF, 'c'}},
        {"File Print", {kbAltF, 'p'}},
        {"File Print all", {kbAltF, 'l'}},
        {"File Printer setup", {kbAltF, 'r'}},
        {"File Print range", {kbAltF, kbDown, kbDown, kbDown, kbDown, kbEnter}},
        {"Edit Search", {kbAltE, kbEnter}},
        {"Edit Search Next", {kbAltE, 'n'}},
        {"Window Close all", {kbAltW, 'o'}},
        {"Window Close", {kbAltW, 'c'}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TAppHarness ui;
        for (TKeyCode k : r.keys) ui.Key(k);
        // Run returns true when the program has quit, so false says it is still going.
        EXPECT_FALSE(ui.Run());
        // The harness logs each command that reaches the application's HandleEvent, so an empty
        // log shows that none was sent, not merely that one was ignored.
        EXPECT_EQ(ui.Commands(), std::vector<TCommand>{});
    }
}

TEST(AppShell, MenusOpenWithF10AndAltLetters) {
    struct Row {
        TKeyCode key;
        const char* shown;
    } rows[] = {{kbAltF, "Printer setup..."}, {kbAltE, "Search Next"}, {kbAltW, "Size/Move"}, {kbAltH, "About..."}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shown);
        TAppHarness ui;
        WithMenu(ui, r.key, [&] { EXPECT_TRUE(ui.Contains(r.shown)); });
        // Run has closed the menu again, so its text must be gone from the screen.
        EXPECT_FALSE(ui.Contains(r.shown));
    }
    TAppHarness ui;
    // F10 only moves to the bar, while Alt and a letter open the box at once.
    WithMenu(ui, kbF10, [&] {
        EXPECT_EQ(ui.Attr(2, 0), 0x24);  // File highlighted, no box yet
        EXPECT_FALSE(ui.Contains("Printer setup"));
    });
}

TEST(AppShell, AltXAndExitQuit) {
    // In the last sequence F10 highlights File, the first Enter opens its box, End moves to the
    // last item, Exit, and the second Enter chooses it.
    for (std::vector<TKeyCode> keys :
         {std::vector<TKeyCode>{kbAltX}, {kbAltF, 'x'}, {kbF10, kbEnter, kbEnd, kbEnter}}) {
        TAppHarness ui;
        for (TKeyCode k : keys) ui.Key(k);
        EXPECT_TRUE(ui.Run());
    }
    TAppHarness ui;
    ui.Click(3, 24);  // "Exit" on the status line
    EXPECT_TRUE(ui.Run());
}

TEST(AppShell, AboutBoxOpensFromTheHelpMenuAndCloses) {
    // Every way of closing the box gets a fresh application, so the log checked below holds one
    // opening only.
    struct Row {
        const char* name;
        std::function<void(TAppHarness&)> close;
    } rows[] = {
        {"Enter", [](TAppHarness& ui) { ui.Key(kbEnter); }},
        {"Esc", [](TAppHarness& ui) { ui.Key(kbEsc); }},
        {"its button", [](TAppHarness& ui) { ui.Click(37, 17); }},
        {"its hot letter", [](TAppHarness& ui) { ui.Key('k'); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TAppHarness ui;
        ui.Key(kbAltH);
        ui.Key(kbEnter);
        ui.Then([&] {
            EXPECT_TRUE(ui.Contains("About Lecterna"));
            EXPECT_TRUE(ui.Row(17).find("Ok") != std::string::npos);
            r.close(ui);
        });
        // Queued behind the closing key or click, so it looks at the screen once the box has gone.
        ui.Then([&] { EXPECT_FALSE(ui.Contains("About Lecterna")); });
        EXPECT_FALSE(ui.Run());
        // Whatever command ends the box must stay in the box's own loop: only the cmAbout that
        // opened it may reach the application.
        EXPECT_EQ(ui.Commands(), std::vector<TCommand>{cmAbout});
    }
}

TEST(AppShell, AboutTextIsCentredInTheBox) {
    TAppHarness ui;
    ui.Command(cmAbout);
    ui.Then([&] {
        // The 55 x 16 box centred on the 80 x 23 desktop: columns 12..66, screen rows 4..19.
        EXPECT_EQ(ui.Char(12, 4), U'╔');
        EXPECT_EQ(ui.Char(66, 19), U'╝');
        int x, y;
        ASSERT_TRUE(ui.Driver().Find("the Lecterna Project", x, y));
        EXPECT_EQ(x, 14 + (51 - 20) / 2);
        EXPECT_EQ(y, 8);
        // The button, centred: columns 34..43 on row 17.
        EXPECT_EQ(ui.Text(34, 17, 10), "   Ok    ▄");
        ui.Key(kbEsc);
    });
    ui.Run();
}

TEST(AppShell, OutOfMemoryBox) {
    TAppHarness ui;
    // The box is modal, so OutOfMemory does not return until it is closed. Calling it from a
    // queued step lets the next step run while the box is up.
    ui.Then([&] { ui.App().OutOfMemory(); });
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains(" Information "));
        int x, y, x2, y2;
        ASSERT_TRUE(ui.Driver().Find("Out of memory.", x, y));
        ASSERT_TRUE(ui.Driver().Find("Try closing some windows.", x2, y2));
        EXPECT_EQ(y2, y + 1);
        // The lines have 14 and 25 characters, so the shorter one starts 5 columns further right.
        EXPECT_EQ(x, x2 + (25 - 14) / 2);  // centred over the longer line
        ui.Key(kbEnter);
    });
    ui.Run();
    EXPECT_FALSE(ui.Contains("Out of memory."));
}

TEST(AppShell, ClosingTheLastChapterWindowGreysClose) {
    TAppHarness ui;
    // OpenChapterWindow also raises WindowCount and enables Close and Close all, so the test
    // starts with both commands on.
    ASSERT_NE(ui.App().OpenChapterWindow("One"), nullptr);
    ASSERT_NE(ui.App().OpenChapterWindow("Two"), nullptr);
    ui.Run();
    EXPECT_EQ(ui.App().WindowCount, 2);
    ui.Key(kbAltF3);
    ui.Run();
    EXPECT_EQ(ui.App().WindowCount, 1);
    // One window is left, so both commands must stay enabled until the count reaches 0.
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
    EXPECT_TRUE(TView::CommandEnabled(cmCloseAll));
    ui.Key(kbAltF3);
    ui.Run();
    EXPECT_EQ(ui.App().WindowCount, 0);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_FALSE(TView::CommandEnabled(cmCloseAll));
    EXPECT_EQ(Desktop->Count(), 1);  // the background
    ui.Key(kbAltF3);  // now greyed
    ui.Run();
    EXPECT_EQ(ui.App().WindowCount, 0);
}

TEST(AppShell, CloseAllClosesEveryChapterWindowAndDrawsOnce) {
    TAppHarness ui;
    for (const char* t : {"One", "Two", "Three"}) ASSERT_NE(ui.App().OpenChapterWindow(t), nullptr);
    ui.Run();
    // Taken after the windows have been drawn, so that only the flushes of closing them are
    // counted.
    int flushes = ui.Driver().Flushes();
    ui.Command(cmCloseAll);
    ui.Run();
    EXPECT_EQ(Desktop->Count(), 1);
    EXPECT_EQ(ui.App().WindowCount, 0);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_FALSE(TView::CommandEnabled(cmCloseAll));
    EXPECT_FALSE(ui.Contains("Three"));
    // One flush for the desktop drawn once, one as the loop next waits (nothing new then).
    EXPECT_LE(ui.Driver().Flushes() - flushes, 2);
}

TEST(AppShell, CloseAllStopsAtTheFirstOtherView) {
    TAppHarness ui;
    ASSERT_NE(ui.App().OpenChapterWindow("Behind"), nullptr);
    // A plain TWindow between two chapter windows. Inserted in this order, Front lies on top, then
    // Notes, then Behind, and closing works from the top down until it meets Notes.
    Desktop->Insert(new TWindow(TRect(5, 5, 30, 12), "Notes", 1));
    ASSERT_NE(ui.App().OpenChapterWindow("Front"), nullptr);
    ui.Run();
    ui.Command(cmCloseAll);
    ui.Run();
    EXPECT_FALSE(ui.Contains("Front"));
    EXPECT_TRUE(ui.Contains("Notes"));
    EXPECT_TRUE(ui.Contains("Behind"));
    EXPECT_EQ(ui.App().WindowCount, 0);
}

// A window that refuses to close is not counted as closed.
TEST(AppShell, RefusedCloseKeepsTheCount) {
    struct TStubborn : TChapterWindow {
        // This window is not made through InitTitle, so it has to call InitInterior itself;
        // otherwise Viewer would stay null.
        TStubborn() : TChapterWindow(TRect(0, 0, 30, 10), "Stubborn") { InitInterior(); }
        // Refuses cmClose alone and leaves other commands to the base class.
        bool Valid(std::uint16_t command) override { return command != cmClose && TChapterWindow::Valid(command); }
    };
    TAppHarness ui;
    ui.App().InsertWindow(new TStubborn);
    // InsertWindow is called directly here, so the count and the commands that OpenChapterWindow
    // would have seen to are set by hand.
    ui.App().WindowCount = 1;
    TView::EnableCommands({cmClose, cmCloseAll});
    ui.Key(kbAltF3);
    ui.Run();
    // The count may fall only when a window has really gone, or Close would be greyed with a
    // window still open.
    EXPECT_EQ(ui.App().WindowCount, 1);
    EXPECT_TRUE(TView::CommandEnabled(cmCloseAll));
    ui.Command(cmCloseAll);  // stops at the window that stays
    ui.Run();
    EXPECT_TRUE(ui.Contains("Stubborn"));
}

TEST(AppShell, ChapterCommandsOutsideTheRangeDoNothing) {
    // The commands just past each end of the chapter range. The one view left on the desktop is
    // its background.
    TAppHarness ui;
    ui.Command(cmChapterMax + 1);
    ui.Command(cmChapterBase - 1);
    EXPECT_FALSE(ui.Run());
    EXPECT_EQ(Desktop->Count(), 1);
}

TEST(AppShell, GoldenScreens) {
    TAppHarness ui;
    // Compared before any Run, so this is the screen as start-up leaves it.
    ExpectScreen(ui.Driver(), "app_empty_desktop");
    ui.Key(kbAltF);
    // The menu and the About box are compared from queued steps, while they are open. Each Run
    // closes what was opened, so the About screen has no menu left on it.
    ui.Then([&] { ExpectScreen(ui.Driver(), "app_file_menu"); });
    ui.Run();
    ui.Command(cmAbout);
    ui.Then([&] { ExpectScreen(ui.Driver(), "app_about_box"); });
    ui.Run();
}

TEST(MakerTexts, FarewellAndAboutHaveTenLines) {
    std::string farewell = FarewellText();
    int lineEnds = 0;
    // Moving on by 2 steps over the pair just found; without it the search would find the same one
    // for ever.
    for (std::size_t p = 0; (p = farewell.find("\r\n", p)) != std::string::npos; p += 2) ++lineEnds;
    EXPECT_EQ(lineEnds, 10);
    EXPECT_EQ(farewell.substr(farewell.size() - 2), "\r\n");
    // The maker lines are the project's own, the same in both, and no example address is left.
    for (const char* line : {kMakerName, kMakerNotice, kMakerGuide, kMakerManual}) {
        EXPECT_NE(farewell.find(line), std::string::npos) << line;
        // The About lines carry a \x03 in front, the mark for a centred line, while the farewell
        // has the bare text.
        EXPECT_NE(AboutText().find(std::string("\x03") + line), std::string::npos) << line;
    }
    for (const char* placeholder : {"example", "http", "@", "ftp:"}) {
        EXPECT_EQ(farewell.find(placeholder), std::string::npos) << placeholder;
        EXPECT_EQ(AboutText().find(placeholder), std::string::npos) << placeholder;
    }

    std::string about = AboutText();
    // Line ends stand between the About lines and not after the last, so nine of them make ten
    // lines. The farewell ends every line with one and is counted from 0.
    int lines = 1;
    for (std::size_t p = 0; (p = about.find("\r\n", p)) != std::string::npos; p += 2) {
        ++lines;
        // Were the text to end in a line end, p + 2 would equal its size; reading there is allowed
        // and gives a null character, so the check would fail cleanly.
        EXPECT_EQ(about[p + 2], '\x03');
    }
    EXPECT_EQ(lines, 10);
    // The \x03 is one character, and 36 of text follow it. The escape ends at the L because L is
    // not a hex digit; a title starting with A to F would be taken into it.
    EXPECT_EQ(about.substr(0, 37), "\x03Lecterna Documentation Viewer/Editor");
}

}  // namespace lecterna

namespace lecterna {

// The standard window items keep their places at the top, so Alt+W, Enter tiles; the chapter items come
// after them.
TEST(AppShell, WindowMenuKeepsTheStandardItemsFirst) {
    TAppHarness ui;
    std::vector<std::string> items;
    WithMenu(ui, kbAltW, [&] {
        for (int y = 2; y < 24; ++y) items.push_back(ui.Row(y));
    });
    ASSERT_NE(items[0].find(" Tile  "), std::string::npos) << items[0];
    const char* order[] = {"Tile", "Cascade",  "Close all",  "Size/Move",    "Zoom",
                           "Next", "Previous", "Close",      "Next chapter", "Previous chapter",
                           "Back", "Forward",  "Page breaks"};
    std::size_t row = 0;
    for (const char* item : order) {
        SCOPED_TRACE(item);
        while (row < items.size() && items[row].find(std::string(" ") + item + "  ") == std::string::npos) ++row;
        EXPECT_LT(row, items.size()) << "not found in order";
        ++row;
    }
}

TEST(AppShell, WindowItemsStayEnabledWhileTheMenuIsOpen) {
    TAppHarness ui;
    ASSERT_NE(ui.App().OpenChapterWindow("One"), nullptr);
    ui.Run();
    WithMenu(ui, kbAltW, [&] {
        int x, y;
        ASSERT_TRUE(ui.Driver().Find("Close all", x, y));
        // Reads the l, since the hot letter of this item is its o and has a colour of its own.
        EXPECT_EQ(ui.Attr(x + 1, y), 0x70);
        ASSERT_TRUE(ui.Driver().Find("Alt+F3", x, y));
        EXPECT_EQ(ui.Attr(x, y), 0x70);
        // Closes the window as well as the menu, so the checks after Run see an empty desktop.
        ui.Key('c');  // Close
    });
    EXPECT_EQ(ui.App().WindowCount, 0);
    EXPECT_EQ(Desktop->Count(), 1);
}

TEST(AppShell, ResizeKeepsTheBarsAtTheEdges) {
    TAppHarness ui;
    ui.Resize(100, 30);
    ui.Run();
    EXPECT_EQ(ui.Row(0).substr(0, 27), "  File  Edit  Window  Help ");
    EXPECT_EQ(ui.Row(29).substr(0, 8), "  Exit  ");
    EXPECT_EQ(ui.Attr(99, 0), 0x70);
    EXPECT_EQ(ui.Attr(99, 29), 0x70);
    EXPECT_EQ(ui.Char(99, 28), U'░');
}

}  // namespace lecterna

namespace lecterna {

TEST(AppShell, TinyScreensDoNotBreakTheMenusOrTheAboutBox) {
    struct Row {
        // All are smaller than the 55 x 16 About box, and at 1 x 1 the menu bar and the status
        // line compete for a single cell.
        int w, h;
    } rows[] = {{20, 6}, {12, 3}, {8, 2}, {1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        TAppHarness ui({}, r.w, r.h);
        ASSERT_TRUE(ui.Ok());
        // Walks through the File menu and on to its neighbour, leaves with Esc, then opens and
        // closes the About box from the Help menu.
        for (TKeyCode k : {kbAltF, kbDown, kbEnd, kbUp, kbRight, kbEsc, kbEsc, kbAltH, kbEnter, kbEsc}) ui.Key(k);
        ui.Command(cmAbout);
        ui.Then([&] { ui.Key(kbEnter); });
        EXPECT_FALSE(ui.Run());
        // Quitting still has to work, which shows that no menu or box was left open to swallow the
        // key.
        ui.Key(kbAltX);
        EXPECT_TRUE(ui.Run());
    }
}

}  // namespace lecterna
