#include "app/printing/print_options_dialog.h"

#include "tui/button.h"
#include "tui/check_boxes.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/static_text.h"

namespace lecterna {

namespace {

// An input line of maxLen characters over bounds and its label, linked to it.
TInputLine* InsertField(TDialog& d, const TRect& bounds, int maxLen, const TRect& labelBounds, std::string_view label) {
    auto* field = new TInputLine(bounds, maxLen);
    d.Insert(field);
    d.Insert(new TLabel(labelBounds, label, field));
    return field;
}

}  // namespace

TPrintOptionsDialog::TPrintOptionsDialog() : TDestinationDialog(TRect(11, 1, 69, 21), "Print Options") {
    Options |= ofCentered;
    const int setting = static_cast<int>(kSettingLength);
    Insert(new TCheckBoxes(TRect(2, 2, 25, 4), {"~U~se Page Numbers", "Use ~M~argins"}));
    numberFields_[0] = InsertField(*this, TRect(20, 5, 25, 6), setting, TRect(2, 5, 17, 6), "Lines Per ~P~age");
    numberFields_[1] = InsertField(*this, TRect(35, 3, 40, 4), setting, TRect(27, 3, 32, 4), "~L~eft");
    numberFields_[2] = InsertField(*this, TRect(35, 4, 40, 5), setting, TRect(27, 4, 33, 5), "~R~ight");
    numberFields_[3] = InsertField(*this, TRect(35, 5, 40, 6), setting, TRect(27, 5, 31, 6), "T~o~p");
    numberFields_[4] = InsertField(*this, TRect(35, 6, 40, 7), setting, TRect(27, 6, 34, 7), "~B~ottom");
    InsertDestination(2, 8);
    InsertField(*this, TRect(8, 15, 33, 16), static_cast<int>(kTitleLength), TRect(1, 15, 7, 16), "T~i~tle");
    InsertField(*this, TRect(46, 15, 56, 16), static_cast<int>(kPaperLength), TRect(34, 15, 45, 16), "Paper si~z~e");
    Insert(new TButton(TRect(2, 17, 12, 19), "O~k~", cmOK, bfDefault));
    Insert(new TButton(TRect(16, 17, 26, 19), "Cancel", cmCancel, bfNormal));
    Insert(new TButton(TRect(30, 17, 40, 19), "~H~elp", cmPrintOptionsHelp, bfNormal));
    Insert(new TStaticText(TRect(30, 2, 37, 3), "Margins"));
    SelectNext(false);
}

const std::string_view kPrintOptionsHelp =
    "Lines Per Page: the lines each page is filled to.\r\n"
    "Top: empty lines at the top of a page.\r\n"
    "Bottom: the footer goes on line Bottom + 1 of the page.\r\n"
    "Left and Right: the columns the text lies between.\r\n"
    "The margins apply when Use Margins is checked.\r\n"
    "Pages go to the port, queue or file chosen under Printer Port.\r\n"
    "PDF file: a PDF of the pages, on the Paper size given\r\n"
    "(A4, Letter...; empty for the system's paper).\r\n"
    "Title: the book's title, printed in the footer.";

void TPrintOptionsDialog::HandleEvent(TEvent& event) {
    if (event.What == evCommand && event.Command == cmPrintOptionsHelp) {
        ClearEvent(event);
        MessageBox(kPrintOptionsHelp, mfInformation | mfOKButton);
        return;
    }
    TDestinationDialog::HandleEvent(event);
}

void TPrintOptionsDialog::SelectNumberField(int index) {
    if (index >= 0 && index < 5) numberFields_[index]->Select();
}

}  // namespace lecterna
