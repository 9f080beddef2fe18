#include "app/printing/print_destination_dialog.h"

#include <algorithm>
#include <vector>

#include "app/printing/print_port.h"
#include "print/pdf_device.h"
#include "system/path.h"
#include "tui/button.h"
#include "tui/file_dialog.h"
#include "tui/history.h"
#include "tui/history_list.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/program.h"
#include "tui/radio_buttons.h"
#include "tui/static_text.h"

namespace lecterna {

static_assert(offsetof(TDestinationData, Queue) == 2);
static_assert(sizeof(TDestinationData) == 2 + kQueueLength + 1 + kPrintPathLength + 1);

void OfferQueues(const TSpoolerQueues& queues) {
    // The most recent entry shows first, so the default goes in last.
    for (auto it = queues.Names.rbegin(); it != queues.Names.rend(); ++it)
        if (*it != queues.Default) HistoryAdd(kQueueHistory, *it);
    if (!queues.Default.empty()) HistoryAdd(kQueueHistory, DefaultQueueEntry(queues.Default));
}

TDestinationDialog::TDestinationDialog(const TRect& bounds, std::string_view title) : TDialog(bounds, title) {}

void TDestinationDialog::InsertDestination(int x, int y) {
    port_ = new TRadioButtons(TRect(x + 1, y + 1, x + 15, y + 7),
                              {"LPT~1~", "LPT~2~", "LPT~3~", "~S~pooler", "~F~ile", "P~D~F file"});
    Insert(port_);
    Insert(new TLabel(TRect(x, y, x + 14, y + 1), "Print~e~r Port", port_));
    auto* queue = new TInputLine(TRect(x + 17, y + 2, x + 51, y + 3), static_cast<int>(kQueueLength));
    Insert(queue);
    Insert(new TLabel(TRect(x + 16, y + 1, x + 24, y + 2), "~Q~ueue", queue));
    Insert(new THistory(TRect(x + 51, y + 2, x + 54, y + 3), queue, kQueueHistory));
    path_ = new TInputLine(TRect(x + 17, y + 5, x + 40, y + 6), static_cast<int>(kPrintPathLength));
    Insert(path_);
    Insert(new TLabel(TRect(x + 16, y + 4, x + 23, y + 5), "P~a~th", path_));
    Insert(new TButton(TRect(x + 41, y + 4, x + 54, y + 6), "Bro~w~se...", cmBrowsePrintFile, bfNormal));
}

void TDestinationDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.What == evCommand && event.Command == cmBrowsePrintFile) {
        ClearEvent(event);
        BrowsePrintFile();
    }
}

void TDestinationDialog::SelectPath() {
    if (path_) path_->Select();
}

void TDestinationDialog::BrowsePrintFile() {
    if (!Application || !path_ || !port_) return;
    std::vector<char> record(InputRecordSize(kFileNameMax));
    // The dialog lists the folder of the path already typed, when it has one.
    const std::string folder = FSplit(path_->Data).Dir;
    PutInputRecord(record.data(), kFileNameMax, folder.empty() ? "*" : folder + "*");
    auto* dialog = new TFileDialog("*", "Print File", "~N~ame", fdOKButton | fdNewFile, kPrintFileHistory);
    if (Application->ExecuteDialog(dialog, record.data()) != cmFileOpen) return;
    const std::string chosen = GetInputRecord(record.data(), kFileNameMax);
    if (chosen.empty()) return;
    path_->SetText(chosen);
    path_->DrawView();
    // A PDF stays a PDF; a name ending in ".pdf" is one.
    port_->Value = port_->Value == kPdfChoice || IsPdfDestination(chosen) ? kPdfChoice : kFileChoice;
    port_->DrawView();
}

TPrintDestinationDialog::TPrintDestinationDialog(std::string_view why)
    : TDestinationDialog(TRect(0, 0, 58, 14), "Print To") {
    Options |= ofCentered;
    Insert(new TStaticText(TRect(2, 1, 56, 2), why));
    InsertDestination(2, 3);
    Insert(new TButton(TRect(2, 11, 12, 13), "O~k~", cmOK, bfDefault));
    Insert(new TButton(TRect(16, 11, 26, 13), "Cancel", cmCancel, bfNormal));
    SelectNext(false);
}

}  // namespace lecterna
