#pragma once
// The destination controls that the Print Options dialog and the Print To dialog share: the radio
// buttons "Print~e~r Port" (LPT1 to LPT3, "~S~pooler", "~F~ile", "P~D~F file"), the spooler queue (an
// input line whose drop-down lists the queues the spooler reports, the default marked), and the print
// file's path with a "Bro~w~se..." button that chooses it in the file dialog and selects "~F~ile" (or "P~D~F
// file" when that was chosen or the name ends in ".pdf"). Their data record is TDestinationData.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/shell/record_string.h"
#include "print/spooler_queues.h"
#include "print/spooler_request.h"
#include "tui/dialog.h"

namespace lecterna {

class TInputLine;
class TRadioButtons;

inline constexpr std::size_t kQueueLength = kMaxQueueName;
inline constexpr std::size_t kPrintPathLength = 255;
inline constexpr std::uint8_t kQueueHistory = 10;  // the queue's drop-down
inline constexpr std::uint8_t kPrintFileHistory = 11;  // the file dialog's input line
inline constexpr std::uint16_t cmBrowsePrintFile = 110;

struct TDestinationData {
    std::uint16_t Port = 0;  // 0..2 LPT1..LPT3, 3 spooler, 4 file, 5 PDF (see print_port.h)
    TRecordString<kQueueLength> Queue;
    TRecordString<kPrintPathLength> Path;
};

// Puts queues into the queue drop-down, the default first and marked "NAME (default)".
void OfferQueues(const TSpoolerQueues& queues);

class TDestinationDialog : public TDialog {
public:
    TDestinationDialog(const TRect& bounds, std::string_view title);
    // Answers the Browse button.
    void HandleEvent(TEvent& event) override;
    // Moves the focus to the print file's path.
    void SelectPath();

protected:
    // Inserts the controls with the radio buttons' label at (x, y): 55 columns, 8 rows.
    void InsertDestination(int x, int y);

private:
    void BrowsePrintFile();
    TRadioButtons* port_ = nullptr;  // owned by the dialog
    TInputLine* path_ = nullptr;  // owned by the dialog
};

// Asked at the first print when the book's port has no device here: "Print To", with a line saying why,
// the destination controls and "O~k~" and "Cancel".
class TPrintDestinationDialog : public TDestinationDialog {
public:
    explicit TPrintDestinationDialog(std::string_view why);
};

}  // namespace lecterna
