// Drawing: writes clipped to owners and to the views in front, shadows, hiding and showing, covered views
// not drawn, focus broadcasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_harness.h"
#include "tui/desktop.h"
#include "tui/window.h"

namespace lecterna {

namespace {

// Fills itself with one letter in one attribute and counts its draws.
class TFill : public TView {
public:
    TFill(const TRect& r, char c, std::uint8_t attr) : TView(r), c_(c), attr_(attr) {}
    void Draw() override {
        ++draws;
        TDrawBuffer b;
        b.MoveChar(0, static_cast<char32_t>(c_), attr_, Size.X);
        WriteLine(0, 0, Size.X, Size.Y, b);
    }
    char c_;
    std::uint8_t attr_;
    int draws = 0;
};

}  // namespace

TEST(Drawing, WritesStayInsideTheViewAndItsOwners) {
    TUiHarness ui(30, 10);
    auto* g = new TGroup(TRect(2, 2, 8, 5));  // screen (2, 3) to (8, 6)
    auto* inner = new TFill(TRect(-2, 1, 10, 2), 'x', 0x70);  // sticks out of the group on both sides
    g->Insert(inner);
    Desktop->Insert(g);
    ui.Run();
    EXPECT_EQ(ui.Text(0, 4, 10), "░░xxxxxx░░");
    // Direct writes outside the view are dropped as well.
    inner->WriteStr(-5, 0, "ABCDEFGHIJKLMNOPQRSTU", 0);
    inner->WriteChar(0, 3, U'Z', 0, 4);  // below the view
    ui.Run();
    EXPECT_EQ(ui.Text(0, 4, 10), "░░HIJKLM░░");
    EXPECT_EQ(ui.Text(0, 7, 10), "░░░░░░░░░░");
}

TEST(Drawing, CoveredViewsAreNotDrawnAndHideShowsWhatIsBehind) {
    TUiHarness ui(30, 10);
    auto* back = new TFill(TRect(0, 0, 10, 4), 'b', 0x70);
    auto* front = new TFill(TRect(0, 0, 10, 4), 'f', 0x70);
    Desktop->Insert(back);
    Desktop->Insert(front);
    back->draws = 0;
    back->DrawView();
    EXPECT_FALSE(back->Exposed());
    EXPECT_EQ(back->draws, 0);
    front->Hide();
    ui.Run();
    EXPECT_EQ(ui.Text(0, 1, 3), "bbb");
    EXPECT_TRUE(back->Exposed());
    front->Show();
    ui.Run();
    EXPECT_EQ(ui.Text(0, 1, 3), "fff");
    // Moving the front view uncovers part of the back one.
    front->MoveTo(4, 2);
    ui.Run();
    EXPECT_EQ(ui.Text(0, 1, 10), "bbbbbbbbbb");
    EXPECT_EQ(ui.Text(0, 3, 10), "bbbbffffff");
    EXPECT_EQ(ui.Text(10, 3, 4), "ffff");
}

TEST(Drawing, ShadowsDarkenWhatIsBehindButStayInTheOwner) {
    TUiHarness ui(30, 10);  // the desktop is rows 1..8
    auto* w = new TWindow(TRect(14, 2, 30, 8), "W", wnNoNumber);  // its bottom row is the desktop's last
    Desktop->Insert(w);
    ui.Run();
    EXPECT_EQ(ui.Attr(14, 3), 0x1F);  // the window itself
    EXPECT_EQ(ui.Attr(16, 9), 0x07);  // the row below the desktop is not darkened
    w->MoveTo(4, 1);  // screen columns 4..19, rows 2..7
    ui.Run();
    EXPECT_EQ(ui.Attr(20, 4), 0x08);  // two columns to the right
    EXPECT_EQ(ui.Attr(21, 4), 0x08);
    EXPECT_EQ(ui.Char(20, 4), U'░');  // the pattern stays, darkened
    EXPECT_EQ(ui.Attr(20, 2), 0x71);  // the shadow starts a row down
    EXPECT_EQ(ui.Attr(6, 8), 0x08);  // and two columns in
    EXPECT_EQ(ui.Attr(5, 8), 0x71);
    EXPECT_EQ(ui.Attr(25, 6), 0x71);  // where the window was, the desktop is clean again
    w->SetState(sfShadow, false);
    ui.Run();
    EXPECT_EQ(ui.Attr(20, 4), 0x71);
}

TEST(Drawing, FocusChangesAreBroadcastToTheOwner) {
    struct TListener : TView {
        TListener() : TView(TRect(0, 0, 1, 1)) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override {
            if (e.What == evBroadcast && (e.Command == cmReceivedFocus || e.Command == cmReleasedFocus))
                log.push_back((e.Command == cmReceivedFocus ? "+" : "-") +
                              std::string(1, static_cast<TView*>(e.InfoPtr)->Origin.X + '0'));
        }
        std::vector<std::string> log;
    };
    TUiHarness ui(30, 10);
    auto* w = new TWindow(TRect(0, 0, 20, 6), "W", wnNoNumber);
    auto* listener = new TListener;
    auto* a = new TView(TRect(1, 1, 2, 2));
    auto* b = new TView(TRect(2, 1, 3, 2));
    a->Options |= ofSelectable;
    b->Options |= ofSelectable;
    w->Insert(listener);
    w->Insert(a);
    w->Insert(b);
    Desktop->Insert(w);
    listener->log.clear();
    a->Select();
    EXPECT_EQ(listener->log, (std::vector<std::string>{"-2", "+1"}));
}

// A full redraw knows cell by cell which view is in front; drawing one window at a time (as each is
// inserted) looks at the views in front of it. Both must give the same screen for windows overlapping
// every way, sticking out of the desktop, with their shadows.
TEST(Drawing, AFullRedrawMatchesDrawingEachWindowInTurn) {
    TUiHarness ui(80, 25);
    for (int i = 0; i < 40; ++i) {
        int x = (i * 17) % 60 - 3, y = (i * 7) % 18 - 1;
        Desktop->Insert(new TWindow(TRect(x, y, x + 8 + (i * 5) % 20, y + 4 + (i * 3) % 8), "W", wnNoNumber));
    }
    auto attrs = [&] {
        std::string a;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x) a += static_cast<char>(ui.Driver().Attr(x, y));
        return a;
    };
    std::string text = ui.Screen(), colours = attrs();
    ui.Program()->RedrawScreen();
    EXPECT_EQ(ui.Screen(), text);
    EXPECT_EQ(attrs(), colours);  // shadows fall on the same cells
}

}  // namespace lecterna
