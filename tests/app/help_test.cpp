// F1 help: the keys of the view in front (a chapter window, a dialog, the menus, the bare desktop), one
// window at a time, closed by Esc without touching what is under it; the keys table itself; the Help menu.
#include <gtest/gtest.h>

#include <set>

#include "app/help/help_keys.h"
#include "app_test_harness.h"

namespace lecterna {

namespace {

// The text of the help window's first row of text (just under its top frame line).
std::string FirstHelpRow(TAppHarness& ui) {
    int x, y;
    if (!ui.Driver().Find(" Keys ", x, y)) return "(no help window)";
    return ui.Row(y + 1);
}

}  // namespace

TEST(Help, F1ShowsTheKeysOfTheViewInFront) {
    struct Case {
        const char* name;
        std::function<void(TAppHarness&)> setUp;
        const char* heading;
    };
    const Case cases[] = {
        {"desktop", [](TAppHarness&) {}, "Commands"},
        {"chapter window", [](TAppHarness& ui) { ui.App().OpenChapterWindow("Intro"); }, "In a chapter window"},
        {"dialog", [](TAppHarness& ui) { ui.Command(cmChangeDir); }, "In a dialog"},
        {"menu", [](TAppHarness& ui) { ui.Key(kbAltF); }, "In the menus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAppHarness ui;
        ASSERT_TRUE(ui.Ok());
        c.setUp(ui);
        ui.Key(kbF1);
        std::string row, screen;
        ui.Then([&] {
            row = FirstHelpRow(ui);
            ui.Key(kbEnd);
        });
        ui.Then([&] {
            screen = ui.Screen();
            ui.Key(kbF1);  // a second F1 opens no second window
        });
        ui.Then([&] {
            EXPECT_EQ(ui.Screen(), screen);
            ui.Key(kbEsc);
        });
        ui.Run();
        EXPECT_NE(row.find(c.heading), std::string::npos) << row;
        // The view's own keys come first, then (unless they are the commands) the commands, to the last.
        EXPECT_NE(screen.find("Leaves the program."), std::string::npos) << screen;
        EXPECT_FALSE(ui.Contains(" Keys ")) << "Esc closes the help window";
    }
}

TEST(Help, EscClosesHelpAndLeavesTheDialogOpen) {
    TAppHarness ui;
    ui.Command(cmChangeDir);
    bool dialogAfterHelp = false;
    ui.Then([&] { ui.Key(kbF1); });
    ui.Then([&] { ui.Key(kbEsc); });
    ui.Then([&] {
        dialogAfterHelp = ui.Contains("Change Directory") && !ui.Contains(" Keys ");
        ui.Key(kbEsc);
    });
    ui.Run();
    EXPECT_TRUE(dialogAfterHelp);
    EXPECT_FALSE(ui.Contains("Change Directory"));
}

TEST(Help, HelpMenuListsKeysAndUserGuide) {
    TAppHarness ui;
    ui.Key(kbAltH);
    std::string menu;
    ui.Then([&] {
        menu = ui.Screen();
        ui.Key('k');
    });
    bool help = false;
    ui.Then([&] {
        help = ui.Contains(" Keys ") && ui.Contains("Commands");
        ui.Key(kbEsc);
    });
    ui.Run();
    EXPECT_NE(menu.find("Keys              F1"), std::string::npos) << menu;
    EXPECT_NE(menu.find("User guide  Shift+F1"), std::string::npos) << menu;
    EXPECT_TRUE(help);
}

TEST(Help, EveryTopicHasRowsAndEveryRowReadsAsASentence) {
    std::set<THelpTopic> topics;
    for (const THelpKey& row : HelpKeys()) {
        SCOPED_TRACE(row.Keys);
        topics.insert(row.Topic);
        EXPECT_FALSE(row.Keys.empty());
        ASSERT_FALSE(row.Does.empty());
        EXPECT_EQ(row.Does.back(), '.');
    }
    EXPECT_EQ(topics.size(), 4u);
    // The commands other helpers' features add are listed too.
    std::vector<std::string> lines = HelpLines(THelpTopic::Commands);
    for (const char* key : {"Alt+B", "Alt+F7", "Ctrl+G", "Alt+PgDn", "Alt+Left", "Ctrl+P"}) {
        bool found = false;
        for (const std::string& line : lines) found = found || line.find(std::string("  ") + key + " ") == 0;
        EXPECT_TRUE(found) << key;
    }
}

}  // namespace lecterna
