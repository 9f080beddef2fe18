// Dialogs and buttons: the modal loop's results, the default button, hot keys, the look of a button.
#include "tui/dialog.h"

#include <gtest/gtest.h>

#include "support/ui_harness.h"
#include "tui/button.h"
#include "tui/desktop.h"
#include "tui/dialog_fit.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/static_text.h"

namespace lecterna {

namespace {

constexpr TCommand cmTestApply = 300;

// A dialog at (10, 3) on a 60x16 screen (desktop row 0 is screen row 1): OK (default), Cancel, Apply.
TDialog* NewTestDialog() {
    auto* d = new TDialog(TRect(10, 2, 50, 12), "Test");
    d->Insert(new TStaticText(TRect(2, 2, 38, 3), "Some text"));
    d->Insert(new TButton(TRect(2, 6, 12, 8), "O~K~", cmOK, bfDefault));
    d->Insert(new TButton(TRect(14, 6, 24, 8), "Cancel", cmCancel, bfNormal));
    d->Insert(new TButton(TRect(26, 6, 36, 8), "~A~pply", cmTestApply, bfNormal));
    d->SelectNext(false);
    return d;
}

// Runs dialog modally on the desktop from inside the harness's loop (so that a loop running dry ends),
// with input queued by queue when it first waits; gives the result and deletes the dialog.
template <class F>
std::uint16_t Exec(TUiHarness& ui, TDialog* dialog, F queue) {
    std::uint16_t result = 0;
    ui.Then([&] { result = Desktop->ExecView(dialog); });
    ui.Then([&] { queue(); });
    ui.Run();
    delete dialog;
    return result;
}

template <class F>
std::uint16_t RunDialog(TUiHarness& ui, F queue) {
    return Exec(ui, NewTestDialog(), queue);
}

}  // namespace

TEST(Dialog, EndsWithTheCommandOfTheWayItWasLeft) {
    // Screen columns of the buttons: OK 12..21, Cancel 24..33, Apply 36..45; their row is 9.
    struct Row {
        const char* name;
        std::function<void(TUiHarness&)> input;
        std::uint16_t result;
    } rows[] = {
        {"Esc", [](TUiHarness& ui) { ui.Key(kbEsc); }, cmCancel},
        {"Enter presses the default button", [](TUiHarness& ui) { ui.Key(kbEnter); }, cmOK},
        {"click on Cancel", [](TUiHarness& ui) { ui.Click(27, 9); }, cmCancel},
        {"click on OK", [](TUiHarness& ui) { ui.Click(15, 9); }, cmOK},
        {"Alt and the hot letter", [](TUiHarness& ui) { ui.Key(kbAltK); }, cmOK},
        {"the hot letter alone", [](TUiHarness& ui) { ui.Key('k'); }, cmOK},
        {"Space on the focused button",
         [](TUiHarness& ui) {
             ui.Key(kbTab);
             ui.Key(' ');
         },
         cmCancel},
        {"press inside, release outside",
         [](TUiHarness& ui) {
             ui.Press(15, 9);
             ui.Move(15, 12);
             ui.Release(15, 12);
             ui.Key(kbEsc);
         },
         cmCancel},
        {"the close icon", [](TUiHarness& ui) { ui.Click(13, 3); }, cmCancel},
        {"input runs out", [](TUiHarness&) {}, cmCancel},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TUiHarness ui(60, 16);
        EXPECT_EQ(RunDialog(ui, [&] { r.input(ui); }), r.result);
    }
}

TEST(Dialog, OtherCommandsDoNotEndIt) {
    TUiHarness ui(60, 16);
    std::uint16_t result = RunDialog(ui, [&] {
        ui.Key(kbAltA);  // Apply: a command the dialog passes on
        ui.Then([&] { ui.Key(kbEsc); });
    });
    EXPECT_EQ(result, cmCancel);
}

TEST(Dialog, YesAndNoEndTheLoop) {
    for (TCommand c : {cmYes, cmNo}) {
        SCOPED_TRACE(c);
        TUiHarness ui(60, 16);
        auto* d = new TDialog(TRect(0, 0, 30, 8), "Q");
        d->Insert(new TButton(TRect(2, 4, 12, 6), "~G~o", c, bfDefault));
        EXPECT_EQ(Exec(ui, d, [&] { ui.Key(kbEnter); }), c);
    }
}

TEST(Button, LooksGrayGreenWithAShadowAndSinksWhenHeld) {
    TUiHarness ui(60, 16);
    RunDialog(ui, [&] {
        // The gray dialog with its title and static text.
        EXPECT_EQ(ui.Attr(12, 5), 0x70);
        EXPECT_TRUE(ui.Row(3).find("Test") != std::string::npos);
        // OK (default, focused): face with the hot letter, shadow beside and below.
        EXPECT_EQ(ui.Text(12, 9, 10), "   OK    ▄");
        EXPECT_EQ(ui.Text(12, 10, 10), " ▀▀▀▀▀▀▀▀▀");
        EXPECT_EQ(ui.Attr(12, 9), 0x2F);  // focused
        EXPECT_EQ(ui.Attr(16, 9), 0x2E);  // the hot letter K
        EXPECT_EQ(ui.Attr(21, 9), 0x70);  // shadow
        EXPECT_EQ(ui.Attr(24, 9), 0x20);  // Cancel, a plain button
        ui.Press(27, 9);
        ui.Then([&] {
            // Held down: the face moves onto the shadow.
            EXPECT_EQ(ui.Text(24, 9, 10), "  Cancel  ");
            EXPECT_EQ(ui.Attr(24, 9), 0x70);
            EXPECT_EQ(ui.Attr(25, 9), 0x2F);
            EXPECT_EQ(ui.Text(24, 10, 10), "          ");
            ui.Release(27, 9);
        });
    });
}

TEST(Button, DefaultButtonShowsAsSuchWhenAnotherHasTheFocus) {
    TUiHarness ui(60, 16);
    RunDialog(ui, [&] {
        ui.Key(kbTab);
        ui.Then([&] {
            EXPECT_EQ(ui.Attr(12, 9), 0x2B);  // OK: default, not focused
            EXPECT_EQ(ui.Attr(24, 9), 0x2F);  // Cancel: focused
            ui.Key(kbEnter);  // still presses the default button
        });
    });
}

TEST(Button, GreyedWhileItsCommandIsDisabled) {
    TUiHarness ui(60, 16);
    TView::DisableCommand(cmTestApply);
    std::uint16_t result = RunDialog(ui, [&] {
        EXPECT_EQ(ui.Attr(37, 9), 0x78);
        ui.Click(39, 9);
        ui.Key(kbAltA);
        ui.Then([&] {
            TView::EnableCommand(cmTestApply);
            ui.Key(kbF1);  // any input: the idle broadcast tells the button
        });
        ui.Then([&] {
            EXPECT_EQ(ui.Attr(37, 9), 0x20);
            ui.Key(kbEsc);
        });
    });
    EXPECT_EQ(result, cmCancel);
}

TEST(Button, BroadcastFlagTellsTheOwnerInstead) {
    TUiHarness ui(60, 16);
    static bool heard = false;
    struct TListener : TView {
        TListener() : TView(TRect(0, 0, 1, 1)) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override {
            if (e.What == evBroadcast && e.Command == cmTestApply) heard = true;
        }
    };
    auto* d = new TDialog(TRect(0, 0, 30, 8), "B");
    d->Insert(new TListener);
    d->Insert(new TButton(TRect(2, 4, 12, 6), "~T~ell", cmTestApply, bfBroadcast));
    EXPECT_EQ(Exec(ui, d,
                   [&] {
                       ui.Key(kbAltT);
                       ui.Key(kbEsc);
                   }),
              cmCancel);
    EXPECT_TRUE(heard);
}

TEST(StaticText, WrapsAndCentresInsideTheView) {
    TUiHarness ui(40, 10);
    auto* d = new TDialog(TRect(0, 0, 30, 8), "S");
    d->Insert(new TStaticText(TRect(2, 2, 22, 5),
                              "\x03"
                              "Centred\r\nwrapped words go on to the next line"));
    Desktop->Insert(d);
    ui.Run();
    EXPECT_EQ(ui.Text(2, 3, 20), "      Centred       ");
    EXPECT_EQ(ui.Text(2, 4, 20), "wrapped words go on ");
    EXPECT_EQ(ui.Text(2, 5, 20), "to the next line    ");
    EXPECT_EQ(ui.Attr(2, 3), 0x70);
}

}  // namespace lecterna

namespace lecterna {

// A dialog made for 80x25 (60 x 14, buttons on the right, a field at the bottom) fitted into 40 x 10.
TEST(FitDialog, CutsToTheRoomAndKeepsTheButtonsInARow) {
    TUiHarness ui(80, 25);
    auto* d = new TDialog(TRect(0, 0, 60, 14), "Wide");
    auto* text = new TInputLine(TRect(15, 2, 45, 3), 80);
    d->Insert(text);
    d->Insert(new TLabel(TRect(2, 2, 14, 3), "~T~ext", text));
    auto* far = new TInputLine(TRect(15, 11, 45, 12), 80);  // below the room
    d->Insert(far);
    auto* farLabel = new TLabel(TRect(2, 11, 14, 12), "~F~ar", far);
    d->Insert(farLabel);
    auto* help = new TButton(TRect(47, 6, 57, 8), "~H~elp", cmHelp, bfNormal);
    auto* cancel = new TButton(TRect(47, 4, 57, 6), "Cancel", cmCancel, bfNormal);
    auto* ok = new TButton(TRect(47, 2, 57, 4), "O~k~", cmOK, bfDefault);
    d->Insert(help);
    d->Insert(cancel);
    d->Insert(ok);
    FitDialog(*d, TPoint{40, 10});
    EXPECT_EQ(d->Size, TPoint(40, 10));
    // The buttons in a row on the bottom inside the frame, default first, then Cancel, then Help.
    const TRect inside(1, 1, 39, 9);
    for (TButton* b : {ok, cancel, help}) {
        TRect r = b->GetBounds();
        TRect in = r;
        in.Intersect(inside);
        EXPECT_EQ(in, r) << b->Title;
        EXPECT_EQ(r.B.Y, 9) << b->Title;
        EXPECT_TRUE(b->State & sfVisible) << b->Title;
    }
    EXPECT_LT(ok->Origin.X, cancel->Origin.X);
    EXPECT_LT(cancel->Origin.X, help->Origin.X);
    EXPECT_EQ(help->Origin.X + help->Size.X, 39);
    // The field is cut to the frame; the one below the room is hidden with its label.
    EXPECT_EQ(text->GetBounds(), TRect(15, 2, 39, 3));
    EXPECT_FALSE(far->State & sfVisible);
    EXPECT_FALSE(farLabel->State & sfVisible);
    // Only room for the two that matter: they go in, the third is hidden.
    auto* small = new TDialog(TRect(0, 0, 60, 8), "Narrow");
    auto* a = new TButton(TRect(47, 2, 57, 4), "O~k~", cmOK, bfDefault);
    auto* b = new TButton(TRect(47, 4, 57, 6), "Cancel", cmCancel, bfNormal);
    auto* c = new TButton(TRect(35, 5, 45, 7), "~H~elp", cmHelp, bfNormal);
    small->Insert(c);
    small->Insert(b);
    small->Insert(a);
    FitDialog(*small, TPoint{24, 8});
    EXPECT_TRUE((a->State & sfVisible) && (b->State & sfVisible));
    EXPECT_FALSE(c->State & sfVisible);
    EXPECT_LE(b->Origin.X + b->Size.X, 23);
    // A dialog that fits is left as it is.
    auto* fits = NewTestDialog();
    const TRect before = fits->GetBounds();
    FitDialog(*fits, TPoint{80, 23});
    EXPECT_EQ(fits->GetBounds(), before);
    delete d;
    delete small;
    delete fits;
}

}  // namespace lecterna
