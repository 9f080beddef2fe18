// MessageBox: titles, buttons, the size that follows the text, centring and the result.
#include "tui/message_box.h"

#include <gtest/gtest.h>

#include "support/ui_harness.h"
#include "tui/desktop.h"

namespace lecterna {

namespace {

// Runs a box from inside the harness's loop, with input queued when it first waits.
template <class Show, class Input>
std::uint16_t RunBox(TUiHarness& ui, Show show, Input input) {
    // show does not return until the box closes, so this variable is filled in only at the end of
    // the modal loop. The second step therefore runs while the box is still open, which lets input
    // either queue keys or just inspect the screen. Both steps capture locals by reference, so
    // they must have run before ui.Run returns.
    std::uint16_t result = 0;
    ui.Then([&] { result = show(); });
    ui.Then([&] { input(); });
    ui.Run();
    return result;
}

}  // namespace

TEST(MessageBox, TitleAndButtonsFollowTheOptions) {
    struct Row {
        std::uint16_t options;
        const char* title;
        std::vector<const char*> buttons;
    } rows[] = {
        {mfError | mfOKButton, "Error", {"OK"}},
        {mfWarning | mfOKCancel, "Warning", {"OK", "Cancel"}},
        {mfInformation | mfOKButton, "Information", {"OK"}},
        {mfConfirmation | mfYesNoCancel, "Confirm", {"Yes", "No", "Cancel"}},
        {mfConfirmation | mfYesButton | mfNoButton, "Confirm", {"Yes", "No"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        EXPECT_EQ(MessageBoxTitle(r.options), r.title);
        TUiHarness ui(80, 25);
        RunBox(
            ui, [&] { return MessageBox("Hello.", r.options); },
            [&] {
                // The spaces on both sides belong to the check: the title has to stand clear of
                // the frame line.
                EXPECT_TRUE(ui.Contains(std::string(" ") + r.title + " "));
                std::string row;
                int x, y;
                // ASSERT_TRUE returns from this lambda only, not from the test. That is enough to
                // keep an unset y out of the row lookup below.
                ASSERT_TRUE(ui.Driver().Find("Hello.", x, y));
                // Buttons sit three rows below the one-line text, in the order given.
                row = ui.Row(y + 2);
                // Each search starts where the previous label was found, so labels in the wrong
                // order fail. A missing label sets at to npos, and the labels after it then fail
                // too.
                std::size_t at = 0;
                for (const char* b : r.buttons) {
                    std::size_t p = row.find(b, at);
                    EXPECT_NE(p, std::string::npos) << b;
                    at = p;
                }
            });
    }
}

// The rows share one sum: width is the longest line plus 6, at least 30, and height is the number
// of lines plus 6. So 50 characters give 56, and three lines give 9. On the 40-column desktop the
// width stops at 38, which leaves 32 for text; the 61 characters wrap into two lines and the
// height becomes 8.
TEST(MessageBox, SizeFollowsTheText) {
    struct Row {
        const char* name;
        std::string msg;
        std::uint16_t options;
        TPoint desktop;
        TRect bounds;
    } rows[] = {
        {"short text: the smallest box", "Out of memory.", mfInformation | mfOKButton, {80, 23}, {0, 0, 30, 7}},
        {"long line widens it", std::string(50, 'x'), mfError | mfOKButton, {80, 23}, {0, 0, 56, 7}},
        {"lines of their own", "one\r\ntwo\r\nthree", mfError | mfOKButton, {80, 23}, {0, 0, 30, 9}},
        {"centre marks take no room", "\x03" + std::string(40, 'c'), mfError | mfOKButton, {80, 23}, {0, 0, 46, 7}},
        {"four buttons need room", "?", mfYesNoCancel | mfOKButton, {80, 23}, {0, 0, 52, 7}},
        {"too wide wraps at the screen",
         std::string(30, 'a') + " " + std::string(30, 'b'),
         mfError | mfOKButton,
         {40, 23},
         {0, 0, 38, 8}},
        {"too tall is cut to the desktop", std::string(20, '\n'), mfError | mfOKButton, {80, 10}, {0, 0, 30, 10}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(MessageBoxBounds(r.msg, r.options, r.desktop), r.bounds);
    }
}

TEST(MessageBox, CentredOnTheDesktopWithCentredLines) {
    TUiHarness ui(80, 25);
    RunBox(
        ui,
        [&] { return MessageBox("\x03Out of memory.\r\n\x03Try closing some windows.", mfInformation | mfOKButton); },
        [&] {
            // 31 x 8 (the second line is 25 wide) on the 80 x 23 desktop: column 24, desktop row 7.
            EXPECT_EQ(ui.Char(24, 8), U'╔');  // ╔
            EXPECT_EQ(ui.Text(27, 10, 25), "     Out of memory.      ");
            EXPECT_EQ(ui.Text(27, 11, 25), "Try closing some windows.");
        });
}

TEST(MessageBox, ReturnsTheButtonCommand) {
    struct Row {
        const char* name;
        std::function<void(TUiHarness&)> input;
        std::uint16_t result;
    } rows[] = {
        {"Enter: the first button", [](TUiHarness& ui) { ui.Key(kbEnter); }, cmYes},
        {"Esc", [](TUiHarness& ui) { ui.Key(kbEsc); }, cmCancel},
        {"hot letter", [](TUiHarness& ui) { ui.Key('n'); }, cmNo},
        {"Tab and Space",
         [](TUiHarness& ui) {
             // Focus starts on Yes, so two Tabs pass No and reach Cancel.
             ui.Key(kbTab);
             ui.Key(kbTab);
             ui.Key(' ');
         },
         cmCancel},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh harness for each row, destroyed before the next is built, because a second
        // program cannot start while one exists.
        TUiHarness ui(80, 25);
        EXPECT_EQ(RunBox(
                      ui, [] { return MessageBox("Save?", mfConfirmation | mfYesNoCancel); }, [&] { r.input(ui); }),
                  r.result);
    }
}

TEST(MessageBox, FormatsItsText) {
    TUiHarness ui(80, 25);
    RunBox(
        ui, [] { return MessageBox("\"%s\" not found.", {"error"}, mfInformation | mfOKButton); },
        [&] { EXPECT_TRUE(ui.Contains("\"error\" not found.")); });
}

// No harness is built here, so there is no loop to wait in and both calls must return at once.
TEST(MessageBox, WithoutAProgramIsCancelled) {
    EXPECT_EQ(MessageBox("nobody", mfError | mfOKButton), cmCancel);
    EXPECT_EQ(MessageBoxRect(TRect(0, 0, 30, 8), "nobody", mfError | mfOKButton), cmCancel);
}

TEST(MessageBox, RectGivesTheBounds) {
    TUiHarness ui(80, 25);
    RunBox(
        ui, [] { return MessageBoxRect(TRect(2, 3, 42, 12), "Here.", mfWarning | mfOKButton); },
        [&] {
            EXPECT_EQ(ui.Char(2, 4), U'╔');
            EXPECT_EQ(ui.Char(41, 12), U'╝');  // ╝
            EXPECT_TRUE(ui.Row(6).find("Here.") != std::string::npos);
        });
}

}  // namespace lecterna
