// A dialog with every kind of control: its data record (order and sizes of the fields) through
// ExecuteDialog, and its golden screen.
#include <gtest/gtest.h>

#include <cstring>

#include "controls_harness.h"
#include "objects/collection.h"
#include "objects/pstring.h"
#include "tui/button.h"
#include "tui/check_boxes.h"
#include "tui/history.h"
#include "tui/history_list.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/list_box.h"
#include "tui/radio_buttons.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"

namespace lecterna {

namespace {

// The record, packed as the dialog lays it out: the controls' data one after the other, no gaps.
constexpr std::size_t kName = 0;  // input line, MaxLen 20: 21 bytes
// Offset 21: one length byte plus the 20 characters the line may hold. The later offsets follow as
// 23 for the radio buttons and 25 for the list.
constexpr std::size_t kStyle = kName + 21;  // check boxes: 2 bytes
constexpr std::size_t kSize = kStyle + 2;  // radio buttons: 2 bytes
constexpr std::size_t kList = kSize + 2;  // list box: a TListBoxRec
constexpr std::size_t kRecordSize = kList + sizeof(TListBoxRec);

struct AllControlsTest : TControlsFixture {
    // Records carry a pointer to this collection, not its strings, so it must outlive the dialog;
    // as a fixture member it is still there when the dialog goes.
    TStringCollection fonts{8, 4};
    void SetUp() override {
        // Has to come first: it creates the dialog that each Add below inserts into.
        TControlsFixture::SetUp();
        for (const char* f : {"Courier", "Helvetica", "Times", "Sans", "Serif", "Mono", "Gothic"})
            fonts.Insert(NewStr(f));
        // History entries are kept outside the dialog, so leftovers from another test would show
        // in the drop-down; TearDown clears them again.
        ClearHistory();
        HistoryAdd(9, "Preface");
        HistoryAdd(9, "Chapter one");
        dialog->Title = "Every control";
        // The order of the Add calls fixes the record layout. Only the input line, check boxes,
        // radio buttons and list box take up bytes in it, so moving one of these means changing
        // the offsets above.
        auto* name = Add(new TInputLine(TRect(14, 2, 36, 3), 20));
        Add(new TLabel(TRect(2, 2, 13, 3), "~N~ame", name));
        Add(new THistory(TRect(36, 2, 39, 3), name, 9));
        auto* style = Add(new TCheckBoxes(TRect(14, 4, 30, 7), {"~B~old", "~I~talic", "~U~nderline"}));
        Add(new TLabel(TRect(2, 4, 13, 5), "~S~tyle", style));
        auto* size = Add(new TRadioButtons(TRect(14, 8, 50, 9), {"S~m~all", "M~e~dium", "~L~arge"}));
        Add(new TLabel(TRect(2, 8, 13, 9), "Si~z~e", size));
        auto* bar = Add(new TScrollBar(TRect(30, 11, 31, 15)));
        auto* list = Add(new TListBox(TRect(14, 11, 30, 15), 1, bar));
        Add(new TLabel(TRect(2, 11, 13, 12), "~F~ont", list));
        // The literal is split after \x03 because the A of "All" is a hex digit and would be read
        // as part of the escape.
        Add(new TStaticText(TRect(34, 4, 58, 7),
                            "\x03"
                            "All controls\r\n\x03"
                            "in one dialog"));
        Add(new TButton(TRect(45, 11, 56, 13), "O~K~", cmOK, bfDefault));
        Add(new TButton(TRect(45, 13, 56, 15), "Cancel", cmCancel, bfNormal));
    }
    void TearDown() override {
        TControlsFixture::TearDown();
        ClearHistory();
    }
};

// Writes a length byte and then the letters, with no terminator: "Intro" gives 5 at offset 0 and
// letters at 1 to 5. A name over 20 characters would run into the check box bytes.
void PutName(unsigned char* rec, std::string_view name) {
    rec[kName] = static_cast<unsigned char>(name.size());
    std::memcpy(rec + kName + 1, name.data(), name.size());
}

}  // namespace

TEST_F(AllControlsTest, RecordHoldsEachControlInInsertionOrder) {
    // Must be asked before Execute, which sets dialog to null.
    EXPECT_EQ(dialog->DataSize(), kRecordSize);
    unsigned char rec[kRecordSize] = {};
    PutName(rec, "Intro");
    // One bit per box, lowest first, so 0b100 is Underline alone; the radio value is an index, 1
    // being Medium.
    std::uint16_t style = 0b100, size = 1;
    // Copied bytewise because the offset is odd and a direct 16-bit access could be misaligned.
    std::memcpy(rec + kStyle, &style, 2);
    std::memcpy(rec + kSize, &size, 2);
    TListBoxRec list{&fonts, 2};
    std::memcpy(rec + kList, &list, sizeof list);

    EXPECT_EQ(Execute(rec,
                      [&] {
                          ui.Text("Ending");  // replaces the name, selected whole on focus
                          ui.Key(kbAltI);  // Italic on
                          ui.Key(kbAltL);  // Large
                          ui.Key(kbAltF);  // the list
                          ui.Key(kbDown);  // the item after Sans
                          ui.Key(kbEnter);  // selects in the list
                          ui.Key(kbAltK);  // OK
                      }),
              cmOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + kName + 1), rec[kName]), "Ending");
    std::memcpy(&style, rec + kStyle, 2);
    std::memcpy(&size, rec + kSize, 2);
    std::memcpy(&list, rec + kList, sizeof list);
    // Italic, bit 1, joined the Underline bit that was passed in: 0b100 | 0b010.
    EXPECT_EQ(style, 0b110);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(list.List, &fonts);
    EXPECT_EQ(list.Selection, 3);
}

TEST_F(AllControlsTest, GoldenScreen) {
    unsigned char rec[kRecordSize] = {};
    PutName(rec, "Chapter one");
    std::uint16_t style = 0b101, size = 0;
    std::memcpy(rec + kStyle, &style, 2);
    std::memcpy(rec + kSize, &size, 2);
    TListBoxRec list{&fonts, 1};
    std::memcpy(rec + kList, &list, sizeof list);
    Execute(rec, [&] {
        ExpectScreen(ui.Driver(), "all_controls");
        ui.Key(kbDown);  // the history drop-down
        // The key above is only queued, so the second screen is compared in a later step, once the
        // list has opened.
        ui.Then([&] {
            ExpectScreen(ui.Driver(), "all_controls_history");
            // One Esc closes the history list, the next one the dialog.
            ui.Key(kbEsc);
            ui.Key(kbEsc);
        });
    });
}

}  // namespace lecterna
