// The application on screens of every size and through size changes at any moment: in a menu, in a
// dialog, under a message box, while a window is moved, with the user guide open in chapter windows.
#include <gtest/gtest.h>

#include <functional>

#include "reading_fixture.h"
#include "tui/menu_bar.h"
#include "tui/status_line.h"

namespace lecterna {
namespace {

const std::string kGuide = std::string(LECTERNA_SOURCE_DIR) + "/samples/guide/guide.bk";

std::string SizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Every view of the program and of the desktop lies inside its owner; a view of a fixed size that is
// larger than its owner at least starts at the owner's top left.
void ExpectEverythingOnScreen(TProgram& program) {
    auto check = [](TGroup& owner) {
        owner.ForEach([&](TView* v) {
            TRect b = v->GetBounds();
            SCOPED_TRACE(typeid(*v).name());
            EXPECT_GE(b.A.X, 0);
            EXPECT_GE(b.A.Y, 0);
            if (b.Width() <= owner.Size.X) {
                EXPECT_LE(b.B.X, owner.Size.X);
            }
            if (b.Height() <= owner.Size.Y) {
                EXPECT_LE(b.B.Y, owner.Size.Y);
            }
        });
    };
    check(program);
    if (Desktop) check(*Desktop);
    if (MenuBar) {
        EXPECT_EQ(MenuBar->GetBounds().A.Y, 0);
    }
    if (StatusLine) {
        EXPECT_EQ(StatusLine->GetBounds().B.Y, program.Size.Y);
    }
}

using ProductScreenTest = ReadingTest;

// A resize while something modal is up: the screen is shrunk, checked, grown back to where it was, and
// then must look exactly as before (nothing cut for good, nothing left out of place), and the modal view
// still takes its keys.
TEST_F(ProductScreenTest, ResizeAtAnyMomentGivesTheSameScreenBack) {
    struct Row {
        const char* name;
        std::function<void(TReadingHarness&)> open;  // keys that bring the moment about
        const char* shown;  // text on screen during it
        TKeyCode end;  // the key that ends it
    } rows[] = {
        {"File menu", [](TReadingHarness& ui) { ui.Key(kbAltF); }, "Printer setup...", kbEsc},
        {"Index menu", [](TReadingHarness& ui) { ui.Key(kbAltI); }, "Reference and FAQ", kbEsc},
        {"About box", [](TReadingHarness& ui) { ui.Command(cmAbout); }, "About Lecterna", kbEnter},
        {"Search dialog", [](TReadingHarness& ui) { ui.Key(kbAltS); }, "Text to find", kbEsc},
        {"message box", [](TReadingHarness& ui) { ui.Then([&ui] { ui.App().OutOfMemory(); }); }, "Out of memory.",
         kbEnter},
        {"moving a window", [](TReadingHarness& ui) { ui.Key(kbCtrlF5); }, "Keys and menus", kbEnter},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TReadingHarness& ui = Start({"/b=" + kGuide});
        ASSERT_NE(CurrentBook, nullptr);
        ui.Command(cmChapterBase + 3);  // "Keys and menus" in a window
        ui.Run();
        r.open(ui);
        std::string before, small, after;
        ui.Then([&] {
            before = ui.Screen();
            ui.Resize(30, 8);
        });
        ui.Then([&] {
            small = ui.Screen();
            ExpectEverythingOnScreen(*ui.Program());
            ui.Resize(80, 25);
        });
        ui.Then([&] {
            after = ui.Screen();
            ui.Key(kbDown);  // still handled by the modal view (a menu moves, a dialog's field takes it)
            ui.Key(r.end);
        });
        ui.Run();
        EXPECT_NE(before.find(r.shown), std::string::npos) << before;
        EXPECT_EQ(after, before);
        EXPECT_FALSE(ui.Contains(r.shown == std::string("Keys and menus") ? "Move" : r.shown)) << ui.Screen();
        ui.Key(kbAltX);
        EXPECT_TRUE(ui.Run());
    }
}

// The screen shrinks while a window is being moved or sized: the rest of the drag keeps the window's
// top left on the smaller desktop, and a sized window within it. End and PgDn move a window to the
// desktop's far edges: those of the new desktop.
TEST_F(ProductScreenTest, ResizeDuringADragKeepsTheWindowOnScreen) {
    struct Row {
        const char* name;
        std::function<void(TReadingHarness&)> start, finish;
        bool whole;  // the window lies wholly on the desktop afterwards, not only its top left
    } rows[] = {
        {"mouse on the title bar",
         [](TReadingHarness& ui) {
             ui.Press(18, 6);
             ui.Move(20, 7);
         },
         [](TReadingHarness& ui) {
             ui.Move(29, 6);
             ui.Release(29, 6);
         },
         false},
        {"mouse on the corner",
         [](TReadingHarness& ui) {
             ui.Press(49, 15);
             ui.Move(51, 16);
         },
         [](TReadingHarness& ui) {
             ui.Move(29, 6);
             ui.Release(29, 6);
         },
         true},
        {"keys: End and PgDn", [](TReadingHarness& ui) { ui.Key(kbCtrlF5); },
         [](TReadingHarness& ui) {
             ui.Key(kbEnd);
             ui.Key(kbPgDn);
             ui.Key(kbEnter);
         },
         true},
        {"keys: growing", [](TReadingHarness& ui) { ui.Key(kbCtrlF5); },
         [](TReadingHarness& ui) {
             for (int i = 0; i < 30; ++i) ui.Key(kbRight, kbShift);
             ui.Key(kbEnter);
         },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TReadingHarness& ui = Start({"/b=" + kGuide});
        ui.Command(cmChapterBase + 3);
        ui.Run();
        TView* w = Desktop->First();
        TRect start(10, 5, 50, 15);  // screen rows 6 to 15
        w->Locate(start);
        ui.Run();
        r.start(ui);
        ui.Then([&] { ui.Resize(30, 8); });
        ui.Then([&] { r.finish(ui); });
        ui.Run();
        TRect b = w->GetBounds();  // in desktop cells: the desktop is 30x6 now
        EXPECT_GE(b.A.X, 0);
        EXPECT_LT(b.A.X, 30);
        EXPECT_LT(b.A.Y, 6);
        EXPECT_LE(b.Width(), 30);  // no larger than the new desktop
        if (r.whole) {
            EXPECT_LE(b.B.X, 30);
        }
        ui.Resize(80, 25);
        ui.Run();
        ExpectEverythingOnScreen(*ui.Program());
    }
}

// A dropped menu on a screen too short for it scrolls inside the screen, above the status line's row
// at most, and comes back whole when the screen grows.
TEST_F(ProductScreenTest, MenuBoxFollowsTheScreenSize) {
    TReadingHarness& ui = Start({}, 80, 25);
    ui.Key(kbAltF);
    ui.Then([&] { ui.Resize(40, 9); });
    ui.Then([&] {
        int x, y;
        ASSERT_TRUE(ui.Driver().Find("┌", x, y));
        EXPECT_EQ(y, 1);
        EXPECT_TRUE(ui.Driver().Find("└", x, y));
        EXPECT_EQ(y, 8);
        EXPECT_TRUE(ui.Driver().RowContains(y, "↓"));  // more below
        ui.Key(kbEnd);  // Exit scrolls into view
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains("Exit                 Alt+X"));
        ui.Resize(80, 25);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains("Open                    F3"));  // whole again: nothing scrolled away
        EXPECT_TRUE(ui.Contains("Exit                 Alt+X"));
        ui.Key(kbEnter);  // Exit
    });
    EXPECT_TRUE(ui.Run());
}

// On every small screen, the guide can be read in windows that are tiled, cascaded, zoomed, scrolled,
// searched and closed, without a crash and with the bars at the edges.
TEST_F(ProductScreenTest, SmallScreensRunTheWholeReadingPath) {
    struct Row {
        int w, h;
    } rows[] = {{20, 6}, {21, 7}, {40, 10}, {79, 24}, {20, 25}, {132, 6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(SizeName(r.w, r.h));
        TReadingHarness& ui = Start({"/b=" + kGuide}, r.w, r.h);
        ASSERT_NE(CurrentBook, nullptr);
        for (int chapter : {3, 4, 9}) ui.Command(cmChapterBase + chapter);
        ui.Run();
        EXPECT_EQ(App().WindowCount, 3);
        for (TCommand c : {cmTile, cmCascade, cmZoom, cmNext}) ui.Command(c);
        ui.Run();
        for (TKeyCode k : {kbPgDn, kbDown, kbCtrlPgDn, kbCtrlPgUp, kbF6, kbF5}) ui.Key(k);
        ui.Run();
        ui.Key(kbAltS);  // the search dialog, larger than the smallest screens
        ui.Text("printer");
        ui.Key(kbEnter);
        ui.Run();
        ui.Key(kbAltN);
        ui.Then([&] { ui.Key(kbEnter); });  // a not-found box, should one come
        ui.Run();
        ExpectEverythingOnScreen(*ui.Program());
        EXPECT_EQ(ui.Row(r.h - 1).substr(0, 6), "  Exit");
        ui.Key(kbAltI);
        ui.Key(kbEsc);
        ui.Key(kbAltF3);
        ui.Key(kbCtrlF3);  // Close Book
        ui.Run();
        EXPECT_EQ(CurrentBook, nullptr);
        EXPECT_EQ(Desktop->First(), Desktop->Background);
        ui.Key(kbAltX);
        EXPECT_TRUE(ui.Run());
    }
}

// Dialogs on a screen smaller than they are show their top left corner, the frame's corner on the
// desktop's first row, and the default button and Cancel, which at 20x6 is all there is room for.
TEST_F(ProductScreenTest, DialogsOnATinyScreenShowTheirTopLeft) {
    struct Row {
        const char* name;
        TKeyCode key;
        const char* field;  // the default button's text
    } rows[] = {{"Search", kbAltS, "Ok"}, {"Open", kbF3, "Open"}, {"Printer setup", 0, "Ok"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TReadingHarness& ui = Start({"/b=" + kGuide}, 20, 6);
        ui.Command(cmChapterBase + 3);
        ui.Run();
        if (r.key)
            ui.Key(r.key);
        else
            ui.Command(cmPrinterSetup);
        std::string shown;
        ui.Then([&] {
            shown = ui.Screen();
            ui.Key(kbEsc);
        });
        ui.Run();
        EXPECT_EQ(shown.substr(shown.find('\n') + 1, 3), "╔") << shown;
        EXPECT_NE(shown.find(r.field), std::string::npos) << shown;
        EXPECT_NE(shown.find("Cancel"), std::string::npos) << shown;
    }
}

// Sizes changing while windows are open keep every window on screen, with its frame whole.
TEST_F(ProductScreenTest, StormOfSizesKeepsTheWindowsOnScreen) {
    TReadingHarness& ui = Start({"/b=" + kGuide});
    for (int chapter : {2, 3, 4}) ui.Command(cmChapterBase + chapter);
    ui.Command(cmTile);
    ui.Run();
    for (auto [w, h] : {std::pair{20, 6}, {1, 1}, {200, 60}, {33, 9}, {80, 25}}) {
        SCOPED_TRACE(SizeName(w, h));
        ui.Resize(w, h);
        ui.Run();
        ExpectEverythingOnScreen(*ui.Program());
        EXPECT_EQ(App().WindowCount, 3);
    }
    // Back at 80x25 the front window's frame is drawn whole: corners where its bounds say.
    TRect b = Desktop->First()->GetBounds();
    EXPECT_EQ(ui.Text(b.A.X, b.A.Y + 1, 1), "╔");
    EXPECT_EQ(ui.Text(b.A.X, b.B.Y, 1), "╚");
    EXPECT_EQ(ui.Text(b.B.X - 1, b.B.Y, 1), "┘");  // the resize grip
}

// On a terminal without colours the highlighted menu entry and the default button stand out from their
// surroundings by video alone.
TEST(ProductMonochrome, HighlightsStandOutWithoutColours) {
    TMemoryDriver driver(80, 25);
    driver.SetColours(false);
    std::unique_ptr<TBookViewerApp> app = TBookViewerApp::Init(driver, TArguments(std::vector<std::string>{}));
    ASSERT_NE(app, nullptr);
    driver.PushKey(kbAltF);
    std::uint8_t file = 0, edit = 0, open = 0, close = 0;
    app->SetDrainHook([&] {
        if (file) return false;
        int x, y;
        file = driver.Find("File", x, y) ? driver.Attr(x, y) : 0;
        edit = driver.Find("Edit", x, y) ? driver.Attr(x, y) : 0;
        open = driver.Find("Open ", x, y) ? driver.Attr(x + 1, y) : 0;
        close = driver.Find("Close  ", x, y) ? driver.Attr(x + 1, y) : 0;
        return false;  // the menu ends as if cancelled
    });
    app->RunUntilIdle();
    EXPECT_NE(file, edit);  // the open menu's title against the bar
    EXPECT_NE(open, close);  // the highlighted item against a greyed one
    for (std::uint8_t a : {file, edit, open}) EXPECT_TRUE((a & 0x70) == 0 || (a & 0x70) == 0x70) << int(a);
}

}  // namespace
}  // namespace lecterna
