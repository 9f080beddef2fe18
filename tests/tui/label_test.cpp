// TLabel: focusing its link by Alt+letter, by the letter alone, by a click; the highlight.
#include "tui/label.h"

#include <gtest/gtest.h>

#include <functional>

#include "controls_harness.h"
#include "tui/check_boxes.h"
#include "tui/input_line.h"

namespace lecterna {

namespace {

// Two input lines with their labels, and check boxes that have a hot letter but take no typed
// text. The name line is added first and has the focus after Show.
struct LabelTest : TControlsFixture {
    TInputLine* name = nullptr;
    TInputLine* city = nullptr;
    TCheckBoxes* boxes = nullptr;
    TLabel* nameLabel = nullptr;
    TLabel* cityLabel = nullptr;
    void SetUp() override {
        TControlsFixture::SetUp();
        name = Add(new TInputLine(TRect(10, 2, 30, 3), 20));
        // A label is given its link on construction, so the control is made before it.
        nameLabel = Add(new TLabel(TRect(2, 2, 9, 3), "~N~ame", name));
        city = Add(new TInputLine(TRect(10, 4, 30, 5), 20));
        cityLabel = Add(new TLabel(TRect(2, 4, 9, 5), "~C~ity", city));
        boxes = Add(new TCheckBoxes(TRect(10, 6, 30, 7), {"~B~old"}));
        Show();
    }
};

}  // namespace

// The rows run in one dialog, one after the other. A plain "c" is offered to the focused control
// first: an input line takes it as text, while the check boxes, whose one hot letter is b, let it
// go on to the label of the city line.
TEST_F(LabelTest, FocusesItsLink) {
    struct Row {
        const char* name;
        std::function<void(LabelTest&)> input;
        // False means that the name line must have the focus.
        bool cityFocused;
        const char* nameText;
    } rows[] = {
        {"Alt and the hot letter", [](LabelTest& t) { t.ui.Key(kbAltC); }, true, ""},
        {"the plain letter goes into a focused input line", [](LabelTest& t) { t.ui.Text("c"); }, false, "c"},
        {"the plain letter when the focused control does not take it",
         [](LabelTest& t) {
             t.ui.Key(kbAltB);  // the check boxes
             t.ui.Text("c");
         },
         true, ""},
        {"a click on the label", [](LabelTest& t) { t.ui.Click(t.X(4), t.Y(4)); }, true, ""},
        {"Alt and the letter back to the first",
         [](LabelTest& t) {
             t.ui.Key(kbAltC);
             t.ui.Key(kbAltN);
         },
         false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Puts back what a row may have changed: the focus and the text of the name line.
        name->Focus();
        name->Data.clear();
        r.input(*this);
        ui.Run();
        EXPECT_TRUE((r.cityFocused ? city : name)->GetState(sfFocused));
        EXPECT_EQ(name->Data, r.nameText);
    }
}

// The label colours follow the focus of the link, not that of the label. Text starts one cell in,
// so the hot N is at column 3 and a plain letter at column 4.
TEST_F(LabelTest, IsHighlightedWhileItsLinkHasTheFocus) {
    EXPECT_EQ(ui.Text(X(2), Y(2), 7), " Name  ");
    EXPECT_EQ(ui.Attr(X(3), Y(2)), 0x7E);  // the hot letter
    EXPECT_EQ(ui.Attr(X(4), Y(2)), 0x7F);  // highlighted: its link has the focus
    EXPECT_EQ(ui.Attr(X(4), Y(4)), 0x70);
    EXPECT_TRUE(nameLabel->Light);
    // One Tab goes from the name line to the city line; the labels between them are not stops.
    // Both labels have to change: one goes dark as the other lights up.
    ui.Key(kbTab);
    ui.Run();
    EXPECT_FALSE(nameLabel->Light);
    EXPECT_TRUE(cityLabel->Light);
    EXPECT_EQ(ui.Attr(X(4), Y(2)), 0x70);
    EXPECT_EQ(ui.Attr(X(4), Y(4)), 0x7F);
}

TEST_F(LabelTest, ALabelWithoutALinkDoesNothing) {
    // Without a link there is nothing to focus, so both its hot letter and a click must leave the
    // name line focused. It must not light up either.
    auto* lone = Add(new TLabel(TRect(32, 2, 40, 3), "~Z~ero", nullptr));
    ui.Key(kbAltZ);
    ui.Click(X(34), Y(2));
    ui.Run();
    EXPECT_TRUE(name->GetState(sfFocused));
    EXPECT_FALSE(lone->Light);
}

}  // namespace lecterna
