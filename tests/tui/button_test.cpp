// TButton completed: the default moving to the focused button and back, bfLeftJust, bfGrabFocus, and
// the ways of pressing a button from a dialog with an input line.
#include "tui/button.h"

#include <gtest/gtest.h>

#include <functional>

#include "controls_harness.h"
#include "tui/input_line.h"

namespace lecterna {

namespace {

constexpr TCommand cmTestGo = 301;

// An input line, then O~K~ (default) at dialog (3, 5), Cancel at (15, 5), ~G~o (bfGrabFocus) at (27, 5).
struct ButtonTest : TControlsFixture {
    TInputLine* line = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    TButton* go = nullptr;
    void SetUp() override {
        TControlsFixture::SetUp();
        line = Add(new TInputLine(TRect(3, 2, 20, 3), 10));
        ok = Add(new TButton(TRect(3, 5, 13, 7), "O~K~", cmOK, bfDefault));
        cancel = Add(new TButton(TRect(15, 5, 25, 7), "Cancel", cmCancel, bfNormal));
        go = Add(new TButton(TRect(27, 5, 37, 7), "~G~o", cmTestGo, bfGrabFocus | bfLeftJust));
    }
};

}  // namespace

TEST_F(ButtonTest, WaysOfEndingTheDialog) {
    struct Row {
        const char* name;
        std::function<void(ButtonTest&)> input;
        std::uint16_t result;
        const char* text;  // left in the input line
    } rows[] = {
        {"Enter in the input line presses the default", [](ButtonTest& t) { t.ui.Key(kbEnter); }, cmOK, ""},
        {"Enter on a focused button presses it",
         [](ButtonTest& t) {
             t.Keys({kbTab, kbTab, kbEnter});
         },
         cmCancel, ""},
        {"the default comes back when the focus leaves the buttons",
         [](ButtonTest& t) {
             t.Keys({kbTab, kbTab, kbShiftTab, kbShiftTab, kbEnter});
         },
         cmOK, ""},
        {"Space on the focused default",
         [](ButtonTest& t) {
             t.ui.Key(kbTab);
             t.ui.Key(' ');
         },
         cmOK, ""},
        {"Alt and the hot letter from the input line", [](ButtonTest& t) { t.ui.Key(kbAltK); }, cmOK, ""},
        {"the plain letter goes into the input line",
         [](ButtonTest& t) {
             t.ui.Text("k");
             t.ui.Key(kbEsc);
         },
         cmCancel, "k"},
        {"a click", [](ButtonTest& t) { t.ui.Click(t.X(18), t.Y(5)); }, cmCancel, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();  // a new dialog with the controls above
        unsigned char rec[11] = {};
        EXPECT_EQ(Execute(rec, [&] { r.input(*this); }), r.result);
        if (r.result != cmCancel) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), rec[0]), r.text);
        }
    }
}

TEST_F(ButtonTest, TheFocusedButtonIsTheDefaultWhileTheDefaultKeepsItsColour) {
    Show();
    EXPECT_TRUE(ok->AmDefault);
    EXPECT_EQ(ui.Attr(X(3), Y(5)), 0x2B);  // default, not focused
    cancel->Focus();
    ui.Run();
    EXPECT_TRUE(cancel->AmDefault);
    EXPECT_FALSE(ok->AmDefault);
    EXPECT_EQ(ui.Attr(X(15), Y(5)), 0x2F);
    EXPECT_EQ(ui.Attr(X(3), Y(5)), 0x2B);
    line->Focus();
    ui.Run();
    EXPECT_TRUE(ok->AmDefault);
    EXPECT_FALSE(cancel->AmDefault);
    EXPECT_EQ(ui.Attr(X(15), Y(5)), 0x20);
}

TEST_F(ButtonTest, LeftJustifiedTitleAndGrabbingTheFocus) {
    Show();
    EXPECT_EQ(ui.Text(X(27), Y(5), 10), " Go      ▄");
    ui.Key(kbAltG);
    ui.Run();
    EXPECT_TRUE(go->GetState(sfFocused));  // its hot letter moved the focus to it
    ui.Key(kbAltK);
    ui.Run();
    EXPECT_TRUE(go->GetState(sfFocused));  // a plain button's hot letter leaves the focus where it is
    EXPECT_FALSE(ok->GetState(sfFocused));
}

}  // namespace lecterna
