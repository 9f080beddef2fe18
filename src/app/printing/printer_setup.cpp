// TBookPrinting::Setup: the Print Options dialog on the open book's print settings.
#include "app/loading/load_messages.h"
#include "app/printing/book_printing.h"
#include "app/printing/print_options_dialog.h"
#include "app/printing/print_port.h"
#include "app/printing/print_settings.h"
#include "book/book.h"
#include "objects/format.h"
#include "print/print_destination.h"
#include "print/print_file_guard.h"
#include "print/spooler_queues.h"
#include "print/spooler_request.h"
#include "tui/message_box.h"
#include "viewer/reading_desk.h"

namespace lecterna {

namespace {

bool SameDestination(const TDestinationData& a, const TDestinationData& b) {
    return a.Port == b.Port && a.Queue.Get() == b.Queue.Get() && a.Path.Get() == b.Path.Get();
}

}  // namespace

void TBookPrinting::Setup() {
    PBook book = desk_.Book();
    if (!book) return;
    // The dialog shows where pages go now: /l= or an earlier choice, else the book's "Port".
    TPrintOptionsData data = ReadPrintOptions(*book, Destination);
    const TDestinationData shown = data.Destination;
    OfferQueues(ListSpoolerQueues());
    std::string chosen;
    // Settings the book file cannot hold or that would print no text are refused, and the dialog comes
    // back with what the user typed and the focus on the field to fix.
    int focus = -1;
    for (;;) {
        auto* dialog = new TPrintOptionsDialog;
        dialog->SelectNumberField(focus);
        if (desk_.RunDialog(dialog, &data) != cmOK) return;
        if (!PrintOptionsStorable(data)) {
            MessageBox(
                "\x03"
                "A setting cannot hold the character \"[\".",
                mfError | mfOKButton);
            focus = -1;
            continue;
        }
        TPrintOptionsProblem problem = CheckPrintOptions(data, *book);
        chosen.clear();
        // What was shown and left alone stays as it is, a path longer than the field included.
        if (problem.Message.empty() && !SameDestination(data.Destination, shown))
            chosen = ChosenDestination(DestinationFieldsOf(data.Destination), problem.Message);
        if (problem.Message.empty() && IsPrintFileDestination(chosen)) problem.Message = PrintFileRefusal(chosen, book);
        if (problem.Message.empty()) break;
        MessageBox(problem.Message, mfError | mfOKButton);
        focus = problem.Field;
    }
    // A print file is the run's choice only; the book file names ports and spooler queues.
    const bool toFile = IsPrintFileDestination(chosen);
    WritePrintOptions(*book, data, toFile ? "" : chosen);
    if (!chosen.empty()) Destination = chosen;
    std::string backup;
    // A book of loose texts is offered to be saved as a new book file; Cancel keeps the settings in memory.
    const TStatus saved = saveBook_(&backup);
    TChapterFailures failures;
    book->LoadChapters();
    desk_.PagesChanged();
    // The viewers read their chapters' new line counts as they draw.
    desk_.RedrawDesk();
    if (!saved) MessageBox(SaveFailureMessage(saved, backup), mfError | mfOKButton);
    failures.Show();
    // Re-wrapping may have run out of memory and left chapters incomplete.
    if (book->DroppedLines() > 0) desk_.OutOfMemory();
}

}  // namespace lecterna
