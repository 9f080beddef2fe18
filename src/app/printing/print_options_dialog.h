#pragma once
// TPrintOptionsDialog: the Print Options dialog of printer setup. It edits the book's print settings in
// a TPrintOptionsData record: two check boxes, five input lines of up to 3 characters (lines per page and
// the four margins), where pages go (see print_destination_dialog.h), the title of up to 80 characters,
// the paper of a PDF ("" for the system's), and the buttons "O~k~" (the default), "Cancel" and "~H~elp". Printer setup
// checks the texts once the dialog ends (see print_settings.h). Help (cmPrintOptionsHelp) shows a short box on the
// fields, and the dialog stays open; F1 still shows the keys. It opens centred with the focus on the check boxes. Its
// rectangles and texts are fixed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/printing/print_destination_dialog.h"
#include "app/shell/record_string.h"

namespace lecterna {

// Bits of TPrintOptionsData::Flags.
inline constexpr std::uint16_t kUsePageNumbers = 0x0001;  // key "PageNumbers"
inline constexpr std::uint16_t kUseMargins = 0x0002;  // key "Margins"

inline constexpr std::size_t kSettingLength = 3;  // lines per page and each margin
inline constexpr std::size_t kTitleLength = 80;
inline constexpr std::size_t kPaperLength = 8;  // "Letter", "A4"

// The dialog's data record, in the order its controls were inserted.
struct TPrintOptionsData {
    std::uint16_t Flags = 0;
    TRecordString<kSettingLength> LinesPerPage;
    TRecordString<kSettingLength> MarginLeft;
    TRecordString<kSettingLength> MarginRight;
    TRecordString<kSettingLength> MarginTop;
    TRecordString<kSettingLength> MarginBottom;
    TDestinationData Destination;
    TRecordString<kTitleLength> Title;
    TRecordString<kPaperLength> Paper;  // key "Paper"
};
static_assert(offsetof(TPrintOptionsData, LinesPerPage) == 2);
static_assert(offsetof(TPrintOptionsData, Destination) == 22);
static_assert(offsetof(TPrintOptionsData, Title) == 22 + sizeof(TDestinationData));

// The bytes of TPrintOptionsData that the dialog's controls take.
inline constexpr std::size_t kPrintOptionsDataSize =
    22 + sizeof(TDestinationData) + kTitleLength + 1 + kPaperLength + 1;

// The command of the Help button.
inline constexpr std::uint16_t cmPrintOptionsHelp = 111;
// The text of the dialog's help box.
extern const std::string_view kPrintOptionsHelp;

class TPrintOptionsDialog : public TDestinationDialog {
public:
    TPrintOptionsDialog();
    // Moves the focus to number field index: 0 lines per page, 1 left, 2 right, 3 top, 4 bottom.
    void SelectNumberField(int index);
    // Answers the Help button with the help box.
    void HandleEvent(TEvent& event) override;

private:
    TView* numberFields_[5] = {};  // owned by the dialog
};
using PPrintOptionsDialog = TPrintOptionsDialog*;

}  // namespace lecterna
