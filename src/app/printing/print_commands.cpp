// TBookViewerApp: the print commands. Each builds a job and hands it to PrintQueue, which runs it at once
// on the run's destination and tells how it went in one box: the pages printed and where, or why
// nothing or not everything was printed.
#include "app/printing/print_destination_dialog.h"
#include "app/printing/print_port.h"
#include "app/printing/print_range_dialog.h"
#include "app/printing/print_width.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "objects/format.h"
#include "print/book_print_job.h"
#include "print/chapter_print_job.h"
#include "print/page_map.h"
#include "print/print_cancel.h"
#include "print/print_destination.h"
#include "print/print_file_guard.h"
#include "print/spooler_queues.h"
#include "system/files.h"
#include "system/path.h"
#include "tui/desktop.h"
#include "tui/message_box.h"
#include "viewer/chapter_window.h"

namespace lecterna {

namespace {

// While a job runs: Esc or Ctrl+C abandons it, once it has waited longer than a moment, so keys typed
// ahead of a quick job keep their meaning.
constexpr std::uint64_t kPrintMomentMs = 300;
std::uint64_t gPrintStart = 0;

bool PrintCancelKey() {
    return Application && Application->Now() - gPrintStart >= kPrintMomentMs && Application->CancelKeyWaiting();
}

// Sets the check for a scope.
class TPrintCancelScope {
public:
    TPrintCancelScope() {
        gPrintStart = Application ? Application->Now() : 0;
        SetPrintCancelCheck(PrintCancelKey);
    }
    ~TPrintCancelScope() { SetPrintCancelCheck(nullptr); }
    TPrintCancelScope(const TPrintCancelScope&) = delete;
    TPrintCancelScope& operator=(const TPrintCancelScope&) = delete;
};

// The chapter of the front-most chapter window on the desktop that shows one, or nullptr.
PChapter FrontBookChapter() { return CurrentBook ? FrontChapter(Desktop) : nullptr; }

}  // namespace

void TBookViewerApp::InitPrintQueue(std::string_view destination) {
    PrintDestination = RunPrintDestination(destination);
    PortMissing = MissingPort;
    PrintQueue = std::make_unique<TPrintQueue>(BookPrintDestination(nullptr));
}

void TBookViewerApp::UpdatePrintCommands() {
    const TCommandSet book{cmPrintAll, cmPrinterSetup};
    const TCommandSet chapter{cmPrint, cmPrintRange, cmPrintPreview};
    if (CurrentBook)
        EnableCommands(book);
    else
        DisableCommands(book);
    if (FrontBookChapter())
        EnableCommands(chapter);
    else
        DisableCommands(chapter);
}

bool TBookViewerApp::AskPrintDestination(std::string_view port) {
    TSpoolerQueues queues = ListSpoolerQueues();
    OfferQueues(queues);
    TDestinationData data;
    data.Port = queues.Names.empty() ? kFileChoice : kSpoolerChoice;
    // A print file named after the book is offered for a machine without a spooler.
    if (CurrentBook) data.Path.Set(OfferedPrintFile(*CurrentBook));
    const std::string why = "No printer at " + std::string(port) + " (" + PortDevicePath(PrinterPortNumber(port)) +
                            "). Where should pages go?";
    for (;;) {
        auto* dialog = new TPrintDestinationDialog(why);
        if (data.Port == kFileChoice || data.Port == kPdfChoice) dialog->SelectPath();
        if (ExecuteDialog(dialog, &data) != cmOK) return false;
        std::string problem;
        std::string chosen = ChosenDestination(DestinationFieldsOf(data), problem);
        if (!chosen.empty() && IsPrintFileDestination(chosen)) problem = PrintFileRefusal(chosen);
        if (!chosen.empty() && problem.empty()) {
            PrintDestination = chosen;
            return true;
        }
        MessageBox(problem, mfError | mfOKButton);
    }
}

bool TBookViewerApp::MayPrintTo(const std::string& destination) {
    if (!IsPrintFileDestination(destination)) return true;
    if (std::string why = PrintFileRefusal(destination); !why.empty()) {
        MessageBox(why, mfError | mfOKButton);
        return false;
    }
    // A file this run did not write is someone's: it is replaced only when the user says so.
    if (PrintQueue->Started(destination) || !IsRegularFile(destination)) return true;
    return MessageBox(FormatStr("Replace %s?", {destination}), mfConfirmation | mfYesButton | mfNoButton) == cmYes;
}

void TBookViewerApp::SubmitPrintJob(std::unique_ptr<TPrintJob> job, TPageRange range) {
    if (!job || !PrintQueue) return;
    // A port without a device cannot print; the first print asks where to, instead of failing.
    if (PrintDestination.empty()) {
        const std::string port = BookPrintDestination(CurrentBook);
        if (PortMissing(port) && !AskPrintDestination(port)) return;
    }
    const bool chosen = !PrintDestination.empty();
    const std::string destination = chosen ? PrintDestination : BookPrintDestination(CurrentBook);
    if (!MayPrintTo(destination)) return;
    PrintQueue->SetDestination(destination);
    TPrintOutcome outcome;
    {
        TPrintCancelScope cancel;
        outcome = PrintQueue->Print(std::move(job), range, CurrentBook);
    }
    if (outcome.Failed && outcome.Message == kPrintCancelledText)
        MessageBox(outcome.Message, mfInformation | mfOKButton);
    else if (outcome.Failed)
        MessageBox(outcome.Message, mfError | mfOKButton);
    else if (!outcome.Message.empty())
        MessageBox(outcome.Message, mfInformation | mfOKButton);
}

void TBookViewerApp::PrintChapter() {
    TPrintWidth printWidth(CurrentBook);
    if (PChapter chapter = FrontBookChapter()) SubmitPrintJob(TChapterPrintJob::Init(chapter, CurrentBook));
}

void TBookViewerApp::PrintBook() {
    TPrintWidth printWidth(CurrentBook);
    if (CurrentBook) SubmitPrintJob(TBookPrintJob::Init(CurrentBook));
}

void TBookViewerApp::PrintRange() {
    TPrintWidth printWidth(CurrentBook);
    PChapter chapter = FrontBookChapter();
    if (!chapter) return;
    const TPageSpan span = ChapterPageSpan(chapter, CurrentBook);
    if (span.Pages == 0) {
        MessageBox(
            "\x03"
            "This chapter has no lines to print.",
            mfInformation | mfOKButton);
        return;
    }
    TPrintRangeData data = WholeSpanData(span);
    if (ExecuteDialog(new TPrintRangeDialog(span), &data) != cmOK) return;
    TPageRange range;
    if (ReadPageRange(data, span, range)) SubmitPrintJob(TChapterPrintJob::Init(chapter, CurrentBook), range);
}

}  // namespace lecterna
