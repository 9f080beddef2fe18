// TBookViewerApp::PrinterSetup: the Print Options dialog on the open book's print settings.
#include "app/book_viewer_app.h"
#include "app/print_options_dialog.h"
#include "app/print_port.h"
#include "app/print_settings.h"
#include "book/book.h"
#include "tui/desktop.h"
#include "tui/message_box.h"

namespace lecterna {

void TBookViewerApp::PrinterSetup() {
    if (!CurrentBook) return;
    TPrintOptionsData data = ReadPrintOptions(*CurrentBook);
    const std::uint16_t preselected = data.Port;
    // A text the book file cannot hold is refused, and the dialog comes back with what the user typed.
    for (;;) {
        if (ExecuteDialog(new TPrintOptionsDialog, &data) != cmOK) return;
        if (PrintOptionsStorable(data)) break;
        MessageBox("\x03" "A setting cannot hold the character \"[\".", mfError | mfOKButton);
    }
    const bool portPicked = data.Port != preselected;
    WritePrintOptions(*CurrentBook, data, portPicked);
    if (portPicked) PrintDestination = PortName(data.Port);
    const bool saved = CurrentBook->Save();
    CurrentBook->LoadChapters();
    // The viewers read their chapters' new line counts as they draw.
    if (Desktop) Desktop->DrawView();
    if (!saved) MessageBox("Error saving book file.", mfError | mfOKButton);
    // Re-wrapping may have run out of memory and left chapters incomplete.
    if (CurrentBook->DroppedLines() > 0) OutOfMemory();
}

}  // namespace lecterna
