// The desktop through screen size changes: dialogs keep their size and their controls' places and come
// back to where they stood, centred ones never start left of or above the screen, sizable windows are
// cut to the screen, and Tile refuses cells too small for a window.
#include <gtest/gtest.h>

#include "support/ui_harness.h"
#include "tui/button.h"
#include "tui/desktop.h"
#include "tui/dialog.h"

namespace lecterna {
namespace {

TEST(DesktopResize, DialogsKeepTheirSizeAndComeBack) {
    struct Row {
        const char* name;
        std::uint16_t centre;  // ofCenterX / ofCenterY bits
        TRect at;  // where it stands on the 80x23 desktop
    } rows[] = {
        {"placed", 0, {30, 12, 70, 22}},
        {"centred", ofCentered, {20, 6, 60, 16}},
        {"centred across only", ofCenterX, {20, 2, 60, 12}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TUiHarness ui(80, 25);
        auto* d = new TDialog(TRect(0, 0, 40, 10), "Dialog");
        auto* ok = new TButton(TRect(26, 7, 36, 9), "O~k~", cmOK, bfDefault);
        d->Insert(ok);
        d->Options |= r.centre;
        Desktop->Insert(d);
        if (!r.centre) d->MoveTo(r.at.A.X, r.at.A.Y);
        if (r.centre == ofCenterX) d->MoveTo(d->Origin.X, r.at.A.Y);
        ASSERT_EQ(d->GetBounds(), r.at);
        ui.Resize(30, 8);  // a desktop of 30x6: too small both ways
        ui.Run();
        EXPECT_EQ(d->GetBounds(), TRect(0, 0, 40, 10));  // whole, its top left corner shown
        EXPECT_EQ(ok->GetBounds(), TRect(26, 7, 36, 9));
        ui.Resize(50, 20);  // large enough: inside, as near its place as fits
        ui.Run();
        TRect b = d->GetBounds();
        EXPECT_EQ(b.Width(), 40);
        EXPECT_LE(b.B.X, 50);
        EXPECT_LE(b.B.Y, 18);
        ui.Resize(80, 25);
        ui.Run();
        EXPECT_EQ(d->GetBounds(), r.at);
    }
}

TEST(DesktopResize, ACentredDialogLargerThanTheScreenShowsItsTopLeft) {
    struct Row {
        int w, h;
        TPoint at;  // where the 40x10 dialog goes on the desktop (the screen less two rows)
    } rows[] = {{80, 25, {20, 6}}, {30, 25, {0, 6}}, {80, 8, {20, 0}}, {20, 6, {0, 0}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        TUiHarness ui(r.w, r.h);
        auto* d = new TDialog(TRect(0, 0, 40, 10), "Dialog");
        d->Options |= ofCentered;
        Desktop->Insert(d);
        ui.Run();
        EXPECT_EQ(d->Origin, r.at);
        if (r.at == TPoint{0, 0}) {
            EXPECT_EQ(ui.Text(0, 1, 1), "╔");
        }
    }
}

TEST(DesktopResize, ADialogMovedAfterAShrinkStaysWhereItWasPut) {
    TUiHarness ui(80, 25);
    auto* d = new TDialog(TRect(50, 15, 70, 21), "Dialog");
    Desktop->Insert(d);
    ui.Resize(40, 12);
    ui.Run();
    EXPECT_EQ(d->GetBounds(), TRect(20, 4, 40, 10));
    d->MoveTo(3, 2);  // the user moves it
    ui.Resize(80, 25);
    ui.Run();
    EXPECT_EQ(d->GetBounds(), TRect(3, 2, 23, 8));
}

TEST(DesktopResize, SizableWindowsAreCutToTheScreen) {
    TUiHarness ui(80, 25);
    auto* w = new TWindow(TRect(60, 15, 80, 23), "W", 1);
    Desktop->Insert(w);
    ui.Resize(30, 10);
    ui.Run();
    TRect b = w->GetBounds();
    EXPECT_GE(b.A.X, 0);
    EXPECT_LE(b.B.X, 30);
    EXPECT_LE(b.B.Y, 8);
}

// A screen made tiny, even too small for any window, and grown again gives sizable windows back as they
// were, while one the user moved or sized meanwhile keeps what the user gave it; HomeBounds tells the
// bounds to remember a window by.
TEST(DesktopResize, SizableWindowsComeBackAfterATinyScreen) {
    const struct {
        const char* name;
        int w, h;  // the tiny screen
    } rows[] = {{"3x2", 3, 2}, {"1x1", 1, 1}, {"30x8", 30, 8}, {"80x3", 80, 3}, {"10x25", 10, 25}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TUiHarness ui(80, 25);
        auto* whole = new TWindow(TRect(0, 0, 80, 23), "Whole", 1);
        auto* part = new TWindow(TRect(10, 5, 50, 15), "Part", 2);
        Desktop->Insert(whole);
        Desktop->Insert(part);
        ui.Resize(r.w, r.h);
        ui.Run();
        EXPECT_EQ(whole->Owner, Desktop);
        EXPECT_EQ(part->Owner, Desktop);
        EXPECT_EQ(Desktop->HomeBounds(whole), TRect(0, 0, 80, 23));
        EXPECT_EQ(Desktop->HomeBounds(part), TRect(10, 5, 50, 15));
        ui.Resize(50, 15);  // on the way back
        ui.Run();
        ui.Resize(80, 25);
        ui.Run();
        EXPECT_EQ(whole->GetBounds(), TRect(0, 0, 80, 23));
        EXPECT_EQ(part->GetBounds(), TRect(10, 5, 50, 15));
        EXPECT_EQ(Desktop->HomeBounds(part), TRect(10, 5, 50, 15));
    }
    TUiHarness ui(80, 25);
    auto* w = new TWindow(TRect(10, 5, 50, 15), "W", 1);
    Desktop->Insert(w);
    ui.Resize(40, 12);
    ui.Run();
    TRect moved(2, 1, 20, 8);
    w->Locate(moved);  // the user places it on the small screen
    EXPECT_EQ(Desktop->HomeBounds(w), moved);
    ui.Resize(40, 12);
    ui.Run();
    EXPECT_EQ(w->GetBounds(), moved);
    ui.Resize(80, 25);
    ui.Run();
    EXPECT_EQ(w->GetBounds(), TRect(4, 2, 40, 18));  // grown with the screen from where the user put it
}

TEST(DesktopResize, TileRefusesCellsSmallerThanAWindow) {
    struct Row {
        int w, h, count;
        bool tiled;
    } rows[] = {
        {20, 10, 1, true},  // one cell of 20x8
        {20, 10, 2, false},  // two columns of 10: narrower than a window
        {40, 10, 2, true},  // two columns of 20x8
        {40, 10, 3, false},  // the right column splits into rows of 4
        {40, 14, 3, true},  // rows of 6
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h) + " with " + std::to_string(r.count));
        TUiHarness ui(r.w, r.h);
        std::vector<TWindow*> ws;
        for (int i = 0; i < r.count; ++i) {
            auto* x = new TWindow(TRect(i, i, 16 + i, 6 + i), "T", wnNoNumber);
            x->Options |= ofTileable;
            Desktop->Insert(x);
            ws.push_back(x);
        }
        std::vector<TRect> before;
        for (TWindow* x : ws) before.push_back(x->GetBounds());
        ui.Command(cmTile);
        ui.Run();
        for (std::size_t i = 0; i < ws.size(); ++i) {
            TRect b = ws[i]->GetBounds();
            EXPECT_LE(b.B.X, Desktop->Size.X);
            EXPECT_LE(b.B.Y, Desktop->Size.Y);
            if (!r.tiled) {
                EXPECT_EQ(b, before[i]);
            }
        }
    }
}

}  // namespace
}  // namespace lecterna
