// TBookViewerApp::PrinterSetup: the Print Options dialog on the open book's print settings.
#include <cerrno>

#include "app/book_viewer_app.h"
#include "app/load_messages.h"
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
    // Settings the book file cannot hold or that would print no text are refused, and the dialog comes
    // back with what the user typed and the focus on the field to fix.
    int focus = -1;
    for (;;) {
        auto* dialog = new TPrintOptionsDialog;
        dialog->SelectNumberField(focus);
        if (ExecuteDialog(dialog, &data) != cmOK) return;
        if (!PrintOptionsStorable(data)) {
            MessageBox("\x03" "A setting cannot hold the character \"[\".", mfError | mfOKButton);
            focus = -1;
            continue;
        }
        TPrintOptionsProblem problem = CheckPrintOptions(data, *CurrentBook);
        if (problem.Message.empty()) break;
        MessageBox(problem.Message, mfError | mfOKButton);
        focus = problem.Field;
    }
    const bool portPicked = data.Port != preselected;
    WritePrintOptions(*CurrentBook, data, portPicked);
    if (portPicked) PrintDestination = PortName(data.Port);
    errno = 0;
    const bool saved = CurrentBook->Save();
    const int saveError = errno;
    TChapterFailures failures;
    CurrentBook->LoadChapters();
    // The viewers read their chapters' new line counts as they draw.
    if (Desktop) Desktop->DrawView();
    if (!saved) MessageBox(SaveFailureMessage(CurrentBook->FileName, saveError), mfError | mfOKButton);
    failures.Show();
    // Re-wrapping may have run out of memory and left chapters incomplete.
    if (CurrentBook->DroppedLines() > 0) OutOfMemory();
}

}  // namespace lecterna
