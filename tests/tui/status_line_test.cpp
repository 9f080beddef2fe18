// The status line: shown and hidden keys, greyed keys, clicks, and the definition of the help context.
#include <gtest/gtest.h>

#include "menu_test_app.h"
#include "tui/desktop.h"
#include "tui/window.h"

namespace lecterna {

// Two blanks come before each shown key, so F3 starts in column 2, Alt+F4 in 11 and F10 in 23; the
// 31 columns compared end with "Menu".
TEST(StatusLine, ShowsKeysWithHighlightsAndGreysDisabledOnes) {
    TMenuHarness ui;
    // The hidden Alt+P key takes no room.
    EXPECT_EQ(ui.Row(15).substr(0, 31), "  F3 Open  Alt+F4 Off  F10 Menu");
    EXPECT_EQ(ui.Attr(0, 15), 0x70);
    EXPECT_EQ(ui.Attr(2, 15), 0x74);  // "F3"
    EXPECT_EQ(ui.Attr(5, 15), 0x70);  // "Open"
    EXPECT_EQ(ui.Attr(11, 15), 0x78);  // "Alt+F4", greyed
    EXPECT_EQ(ui.Attr(18, 15), 0x78);

    // The command starts out disabled, as the 0x78 above shows. Enabling it has to repaint the
    // line with no key or mouse event from the test.
    TView::EnableCommand(cmTestOff);
    ui.Run();
    EXPECT_EQ(ui.Attr(11, 15), 0x74);
}

// A key works even when its entry has no text to show, but not while its command is disabled.
TEST(StatusLine, KeysIssueEnabledCommands) {
    struct Row {
        const char* name;
        TKeyCode key;
        std::vector<TCommand> issued;
    } rows[] = {
        {"shown key", kbF3, {cmTestOpen}},
        {"key with empty text", kbAltP, {cmTestHidden}},
        {"disabled key", kbAltF4, {}},
        {"key not on the line", kbF5, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new harness for each row keeps the commands issued by one row out of the next one's
        // list.
        TMenuHarness ui;
        ui.Key(r.key);
        ui.Run();
        EXPECT_EQ(ui.Issued(), r.issued);
    }
}

TEST(StatusLine, F10OpensTheMenuBar) {
    TMenuHarness ui;
    ui.Key(kbF10);
    ui.Then([&] {
        EXPECT_EQ(ui.Attr(1, 0), 0x20);  // File highlighted, no box yet
        EXPECT_FALSE(ui.Contains("Print"));
        ui.Key(kbEnter);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.Contains("Print"));
        // Enter opened the box on top of the active bar, so it takes two Esc keys to leave both
        // and bring File back from 0x20 to 0x70.
        ui.Key(kbEsc);
        ui.Key(kbEsc);
    });
    ui.Run();
    EXPECT_EQ(ui.Attr(1, 0), 0x70);
}

// Column 4 is the blank between "F3" and "Open" and still belongs to that key, column 14 lies in
// the greyed Alt+F4, and column 40 is past the end of the text.
TEST(StatusLine, ClicksIssueTheKeyReleasedOn) {
    struct Row {
        const char* name;
        int pressX, releaseX;
        std::vector<TCommand> issued;
    } rows[] = {
        {"click on a key", 4, 4, {cmTestOpen}},
        {"press on one key, release on another", 4, 14, {}},
        {"click on a greyed key", 14, 14, {}},
        {"click between keys", 40, 40, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TMenuHarness ui;
        ui.Press(r.pressX, 15);
        ui.Then([&] {
            if (r.pressX == 4) {
                EXPECT_EQ(ui.Attr(4, 15), 0x20);  // held down: highlighted
            }
            ui.Move(r.releaseX, 15);
            ui.Release(r.releaseX, 15);
        });
        ui.Run();
        EXPECT_EQ(ui.Issued(), r.issued);
        // No highlight may stay behind, wherever the button was let go.
        EXPECT_EQ(ui.Attr(4, 15), 0x70);
    }
}

// A window whose help context picks the status line's second definition.
TEST(StatusLine, ShowsTheDefinitionOfTheFocusedHelpContext) {
    // The second definition is passed as the last argument of the first, which chains them:
    // contexts 0 to 9 show F1 and 10 to 20 show F2.
    TUiHarness ui(40, 10);
    // clang-format off
    auto* line = new TStatusLine(TRect(0, 9, 40, 10),
                                 NewStatusDef(0, 9, NewStatusKey("~F1~ Help", kbF1, cmHelp),
                                 NewStatusDef(10, 20, NewStatusKey("~F2~ Save", kbF2, cmSave))));
    // clang-format on
    ui.Program()->Insert(line);
    StatusLine = line;
    ui.Run();
    EXPECT_EQ(ui.Row(9).substr(0, 9), "  F1 Help");

    auto* w = new TWindow(TRect(0, 0, 20, 6), "W", 1);
    w->HelpCtx = 15;
    Desktop->Insert(w);
    ui.Run();
    EXPECT_EQ(ui.Row(9).substr(0, 9), "  F2 Save");

    TView::Destroy(w);
    ui.Run();
    EXPECT_EQ(ui.Row(9).substr(0, 9), "  F1 Help");

    w = new TWindow(TRect(0, 0, 20, 6), "W", 1);
    w->HelpCtx = 30;  // no definition: no keys
    Desktop->Insert(w);
    ui.Run();
    EXPECT_EQ(ui.Row(9).find("F"), std::string::npos);
    // The global is cleared before the view is destroyed, so it is not left pointing at a dead
    // line.
    StatusLine = nullptr;
    TView::Destroy(line);
}

}  // namespace lecterna
