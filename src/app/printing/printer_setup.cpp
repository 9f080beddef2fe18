// TBookViewerApp::PrinterSetup: the Print Options dialog on the open book's print settings.
#include <cerrno>

#include "app/loading/load_messages.h"
#include "app/printing/print_options_dialog.h"
#include "app/printing/print_port.h"
#include "app/printing/print_settings.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "objects/format.h"
#include "print/print_destination.h"
#include "print/print_file_guard.h"
#include "print/spooler_queues.h"
#include "print/spooler_request.h"
#include "tui/desktop.h"
#include "tui/message_box.h"

namespace lecterna {

namespace {

bool SameDestination(const TDestinationData& a, const TDestinationData& b) {
    return a.Port == b.Port && a.Queue.Get() == b.Queue.Get() && a.Path.Get() == b.Path.Get();
}

}  // namespace

void TBookViewerApp::PrinterSetup() {
    if (!CurrentBook) return;
    // The dialog shows where pages go now: /l= or an earlier choice, else the book's "Port".
    TPrintOptionsData data = ReadPrintOptions(*CurrentBook, PrintDestination);
    const TDestinationData shown = data.Destination;
    OfferQueues(ListSpoolerQueues());
    std::string chosen;
    // Settings the book file cannot hold or that would print no text are refused, and the dialog comes
    // back with what the user typed and the focus on the field to fix.
    int focus = -1;
    for (;;) {
        auto* dialog = new TPrintOptionsDialog;
        dialog->SelectNumberField(focus);
        if (ExecuteDialog(dialog, &data) != cmOK) return;
        if (!PrintOptionsStorable(data)) {
            MessageBox(
                "\x03"
                "A setting cannot hold the character \"[\".",
                mfError | mfOKButton);
            focus = -1;
            continue;
        }
        TPrintOptionsProblem problem = CheckPrintOptions(data, *CurrentBook);
        chosen.clear();
        // What was shown and left alone stays as it is, a path longer than the field included.
        if (problem.Message.empty() && !SameDestination(data.Destination, shown))
            chosen = ChosenDestination(DestinationFieldsOf(data.Destination), problem.Message);
        if (problem.Message.empty() && IsPrintFileDestination(chosen)) problem.Message = PrintFileRefusal(chosen);
        if (problem.Message.empty()) break;
        MessageBox(problem.Message, mfError | mfOKButton);
        focus = problem.Field;
    }
    // A print file is the run's choice only; the book file names ports and spooler queues.
    const bool toFile = IsPrintFileDestination(chosen);
    WritePrintOptions(*CurrentBook, data, toFile ? "" : chosen);
    if (!chosen.empty()) PrintDestination = chosen;
    errno = 0;
    std::string backup;
    // A book of loose texts is offered to be saved as a new book file; Cancel keeps the settings in memory.
    const bool saved = CurrentBook->Loose ? SaveLooseBook(&backup) : CurrentBook->Save(&backup);
    const int saveError = errno;
    TChapterFailures failures;
    CurrentBook->LoadChapters();
    UpdateAllPageMarks();
    // The viewers read their chapters' new line counts as they draw.
    if (Desktop) Desktop->DrawView();
    if (!saved) {
        std::string message = SaveFailureMessage(CurrentBook->FileName, saveError);
        if (!backup.empty()) message += FormatStr("\r\nIts old content is in %s.", {backup});
        MessageBox(message, mfError | mfOKButton);
    }
    failures.Show();
    // Re-wrapping may have run out of memory and left chapters incomplete.
    if (CurrentBook->DroppedLines() > 0) OutOfMemory();
}

}  // namespace lecterna
