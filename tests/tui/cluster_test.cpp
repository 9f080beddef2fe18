// TCluster through its kinds: TCheckBoxes and TRadioButtons by keyboard and mouse, the look, the record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "controls_harness.h"
#include "tui/button.h"
#include "tui/check_boxes.h"
#include "tui/input_line.h"
#include "tui/radio_buttons.h"

namespace lecterna {

namespace {

// Three items in two rows: "One" and "Two" in the first column, "Six" in the second. The cluster is
// at dialog (3, 2), so item rows are screen rows Y(2) and Y(3); the second column starts 9 cells in.
struct ClusterTest : TControlsFixture {
    // Held through the base class, so the same rows can drive either kind.
    TCluster* cluster = nullptr;
    TInputLine* line = nullptr;
    // Builds the same items at the same place for either kind, then gives the cluster the focus.
    // The input line is a second place for the focus, used by the rows that type outside the
    // cluster.
    template <class T>
    void Make() {
        cluster = Add(new T(TRect(3, 2, 30, 4), {"~O~ne", "T~w~o", "~S~ix"}));
        line = Add(new TInputLine(TRect(3, 8, 20, 9), 10));
        Show();
        cluster->Focus();
        // Lets the change of focus settle before a row queues its own input.
        ui.Run();
    }
};

// For check boxes value is a bit mask with item 0 in the lowest bit; for radio buttons it is the
// index of the chosen item. The field sel is the item the cursor is on, which can differ from what
// is checked.
struct Row {
    const char* name;
    std::function<void(ClusterTest&)> input;
    std::uint16_t value;
    int sel;
};

// Each row gets a new dialog and cluster, so Value and Sel start at 0. The input is only queued by
// the row, and Run must process it before the results are compared.
void RunRows(ClusterTest& t, const std::vector<Row>& rows, bool radio) {
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        t.Fresh();
        if (radio)
            t.Make<TRadioButtons>();
        else
            t.Make<TCheckBoxes>();
        r.input(t);
        t.ui.Run();
        EXPECT_EQ(t.cluster->Value, r.value);
        EXPECT_EQ(t.cluster->Sel, r.sel);
    }
}

}  // namespace

TEST_F(ClusterTest, CheckBoxesByKeyAndMouse) {
    RunRows(*this,
            {
                {"Space toggles the first", [](ClusterTest& t) { t.ui.Key(' '); }, 0b001, 0},
                {"Space twice toggles back", [](ClusterTest& t) { t.ui.Text("  "); }, 0, 0},
                {"Down and Space",
                 [](ClusterTest& t) {
                     t.ui.Key(kbDown);
                     t.ui.Key(' ');
                 },
                 0b010, 1},
                {"Up wraps to the last",
                 [](ClusterTest& t) {
                     // Up from item 0 goes to item 2, and Space then sets bit 2, giving 0b100.
                     t.ui.Key(kbUp);
                     t.ui.Key(' ');
                 },
                 0b100, 2},
                {"Down wraps to the first",
                 [](ClusterTest& t) {
                     // Down follows item order across the columns: 0, 1, 2 and back to 0.
                     t.Keys({kbDown, kbDown, kbDown});
                     t.ui.Key(' ');
                 },
                 0b001, 0},
                {"Right to the next column",
                 [](ClusterTest& t) {
                     // Right moves by a whole column of two rows, from item 0 to item 2.
                     t.ui.Key(kbRight);
                     t.ui.Key(' ');
                 },
                 0b100, 2},
                {"Right from the last column wraps",
                 [](ClusterTest& t) {
                     // From item 1, Right would reach item 3, which doesn't exist, so it wraps
                     // within the row back to item 1.
                     t.Keys({kbDown, kbRight});
                     t.ui.Key(' ');
                 },
                 0b010, 1},
                {"Left from the first column to the last", [](ClusterTest& t) { t.ui.Key(kbLeft); }, 0, 2},
                {"Alt and a hot letter", [](ClusterTest& t) { t.ui.Key(kbAltW); }, 0b010, 1},
                {"the hot letter alone while focused", [](ClusterTest& t) { t.ui.Text("s"); }, 0b100, 2},
                {"Alt and a hot letter from the input line",
                 [](ClusterTest& t) {
                     // Alt with a hot letter reaches the cluster even while the input line has the
                     // focus; the plain letter in the next row does not.
                     t.line->Focus();
                     t.ui.Key(kbAltS);
                 },
                 0b100, 2},
                {"the plain letter goes into a focused input line",
                 [](ClusterTest& t) {
                     t.line->Focus();
                     t.ui.Text("s");
                 },
                 0, 0},
                {"a click toggles the item released on", [](ClusterTest& t) { t.ui.Click(t.X(13), t.Y(2)); }, 0b100, 2},
                {"a click on the text counts", [](ClusterTest& t) { t.ui.Click(t.X(9), t.Y(3)); }, 0b010, 1},
                {"press on one, release on another: nothing",
                 [](ClusterTest& t) {
                     // The press lands on item 0 and the release on item 1. A toggle needs both on
                     // the same item, so Value and Sel both stay at 0.
                     t.ui.Press(t.X(4), t.Y(2));
                     t.ui.Move(t.X(4), t.Y(3));
                     t.ui.Release(t.X(4), t.Y(3));
                 },
                 0, 0},
                {"a click below the second column's items: nothing",
                 [](ClusterTest& t) { t.ui.Click(t.X(13), t.Y(3)); }, 0, 0},
            },
            false);
}

TEST_F(ClusterTest, RadioButtonsByKeyAndMouse) {
    // Moving the cursor also chooses the item, so value and sel agree in every row, unlike the
    // check boxes, where arrows leave Value alone.
    RunRows(*this,
            {
                {"starts on the first", [](ClusterTest&) {}, 0, 0},
                {"Down chooses the next", [](ClusterTest& t) { t.ui.Key(kbDown); }, 1, 1},
                {"Up wraps", [](ClusterTest& t) { t.ui.Key(kbUp); }, 2, 2},
                {"Right to the next column", [](ClusterTest& t) { t.ui.Key(kbRight); }, 2, 2},
                {"Space keeps the chosen one",
                 [](ClusterTest& t) {
                     // Down has already chosen item 1, and the two spaces neither clear it nor
                     // move on.
                     t.ui.Key(kbDown);
                     t.ui.Text("  ");
                 },
                 1, 1},
                {"Alt and a hot letter", [](ClusterTest& t) { t.ui.Key(kbAltS); }, 2, 2},
                {"a click", [](ClusterTest& t) { t.ui.Click(t.X(5), t.Y(3)); }, 1, 1},
            },
            true);
}

TEST_F(ClusterTest, LookOfCheckBoxesAndRadioButtons) {
    Make<TCheckBoxes>();
    cluster->Value = 0b101;
    // Assigning Value directly doesn't redraw, so the view is drawn by hand before the screen is
    // read. The mask 0b101 marks One and Six.
    cluster->DrawView();
    EXPECT_EQ(ui.Text(X(3), Y(2), 17), " [X] One  [X] Six");
    EXPECT_EQ(ui.Text(X(3), Y(3), 17), " [ ] Two         ");
    EXPECT_EQ(ui.Attr(X(3), Y(2)), 0x3F);  // the focused item
    EXPECT_EQ(ui.Attr(X(8), Y(2)), 0x3E);  // its hot letter
    EXPECT_EQ(ui.Attr(X(3), Y(3)), 0x30);
    // A row starts with a blank, the three-cell mark and another blank, so T is at offset 5 and w
    // at offset 6, which is X(9).
    EXPECT_EQ(ui.Attr(X(9), Y(3)), 0x3E);  // "w" of Two
    // The cursor sits on the mark between the brackets, two cells in from the cluster's left edge.
    EXPECT_EQ(ui.Driver().CursorX(), X(5));
    cluster->SetState(sfDisabled, true);
    // No DrawView is needed this time, because SetState redraws the cluster. The disabled hot
    // letter loses its 0x3E highlight.
    EXPECT_EQ(ui.Attr(X(8), Y(2)), 0x38);

    Fresh();
    Make<TRadioButtons>();
    EXPECT_EQ(ui.Text(X(3), Y(2), 17), " (•) One  ( ) Six");
    EXPECT_EQ(ui.Text(X(3), Y(3), 17), " ( ) Two         ");
}

TEST_F(ClusterTest, DataRecordsAreSixteenBits) {
    struct Rec {
        std::uint16_t boxes;
        std::uint16_t radio;
    };
    // The dialog copies its controls' data as consecutive bytes, so the struct must have no
    // padding and must list its fields in the order the controls are added.
    static_assert(sizeof(Rec) == 4);
    auto* boxes = Add(new TCheckBoxes(TRect(3, 2, 30, 4), {"~O~ne", "T~w~o", "~S~ix"}));
    auto* radio = Add(new TRadioButtons(TRect(3, 5, 30, 7), {"~A~", "~B~", "~C~"}));
    EXPECT_EQ(boxes->DataSize(), 2u);
    EXPECT_EQ(radio->DataSize(), 2u);
    EXPECT_EQ(dialog->DataSize(), sizeof(Rec));
    // Both starting values differ from the expected ones, so the record has to be read into the
    // controls and written back for the test to pass.
    Rec rec{0b010, 2};
    // Space flips item 0 of the boxes; Alt+A chooses radio item 0; Enter ends with the default button.
    Add(new TButton(TRect(40, 2, 50, 4), "O~K~", cmOK, bfDefault));
    EXPECT_EQ(Execute(&rec,
                      [&] {
                          // The boxes were added first and have the focus, so Space turns 0b010
                          // into 0b011.
                          ui.Key(' ');
                          ui.Key(kbAltA);
                          ui.Key(kbEnter);
                      }),
              cmOK);
    EXPECT_EQ(rec.boxes, 0b011);
    EXPECT_EQ(rec.radio, 0);

    // SetData puts the cursor of radio buttons on the chosen item, so the arrows go on from there.
    TRadioButtons alone(TRect(0, 0, 20, 3), {"~A~", "~B~", "~C~"});
    // SetData reads a 16-bit value through the pointer, so the variable needs exactly that width.
    std::uint16_t two = 2;
    alone.SetData(&two);
    EXPECT_EQ(alone.Sel, 2);
}

}  // namespace lecterna
