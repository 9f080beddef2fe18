// TBookPrinting: Print, Print all, Print range, and where their pages go.
#include "app/printing/book_printing.h"
#include "app/printing/print_destination_dialog.h"
#include "app/printing/print_port.h"
#include "app/printing/print_range_dialog.h"
#include "app/printing/print_width.h"
#include "app/shell/app_commands.h"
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
#include "tui/message_box.h"
#include "tui/program.h"
#include "tui/view.h"
#include "viewer/chapter_window.h"
#include "viewer/reading_desk.h"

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

}  // namespace

void TBookPrinting::Init(std::string_view destination) {
    Destination = RunPrintDestination(destination);
    PortMissing = MissingPort;
    Queue = std::make_unique<TPrintQueue>(BookPrintDestination(nullptr));
}

PChapter TBookPrinting::FrontChapter() const {
    TChapterWindow* front = desk_.Book() ? desk_.FrontChapterWindow() : nullptr;
    return front ? front->Chapter() : nullptr;
}

void TBookPrinting::UpdateCommands() const {
    const TCommandSet book{cmPrintAll, cmPrinterSetup};
    const TCommandSet chapter{cmPrint, cmPrintRange, cmPrintPreview};
    if (desk_.Book())
        TView::EnableCommands(book);
    else
        TView::DisableCommands(book);
    if (FrontChapter())
        TView::EnableCommands(chapter);
    else
        TView::DisableCommands(chapter);
}

bool TBookPrinting::AskDestination(std::string_view port) {
    TSpoolerQueues queues = ListSpoolerQueues();
    OfferQueues(queues);
    TDestinationData data;
    data.Port = queues.Names.empty() ? kFileChoice : kSpoolerChoice;
    // A print file named after the book is offered for a machine without a spooler.
    if (desk_.Book()) data.Path.Set(OfferedPrintFile(*desk_.Book()));
    const std::string why = "No printer at " + std::string(port) + " (" + PortDevicePath(PrinterPortNumber(port)) +
                            "). Where should pages go?";
    for (;;) {
        auto* dialog = new TPrintDestinationDialog(why);
        if (data.Port == kFileChoice || data.Port == kPdfChoice) dialog->SelectPath();
        if (desk_.RunDialog(dialog, &data) != cmOK) return false;
        std::string problem;
        std::string chosen = ChosenDestination(DestinationFieldsOf(data), problem);
        if (!chosen.empty() && IsPrintFileDestination(chosen)) problem = PrintFileRefusal(chosen, desk_.Book());
        if (!chosen.empty() && problem.empty()) {
            Destination = chosen;
            return true;
        }
        MessageBox(problem, mfError | mfOKButton);
    }
}

bool TBookPrinting::MayPrintTo(const std::string& destination) {
    if (!IsPrintFileDestination(destination)) return true;
    if (std::string why = PrintFileRefusal(destination, desk_.Book()); !why.empty()) {
        MessageBox(why, mfError | mfOKButton);
        return false;
    }
    // A file this run did not write is someone's: it is replaced only when the user says so.
    if (Queue->Started(destination) || !IsRegularFile(destination)) return true;
    return MessageBox(FormatStr("Replace %s?", {destination}), mfConfirmation | mfYesButton | mfNoButton) == cmYes;
}

void TBookPrinting::Submit(std::unique_ptr<TPrintJob> job, TPageRange range) {
    if (!job || !Queue) return;
    PBook book = desk_.Book();
    // A port without a device cannot print; the first print asks where to, instead of failing.
    if (Destination.empty()) {
        const std::string port = BookPrintDestination(book);
        if (PortMissing(port) && !AskDestination(port)) return;
    }
    const bool chosen = !Destination.empty();
    const std::string destination = chosen ? Destination : BookPrintDestination(book);
    if (!MayPrintTo(destination)) return;
    Queue->SetDestination(destination);
    TPrintOutcome outcome;
    {
        TPrintCancelScope cancel;
        outcome = Queue->Print(std::move(job), range, book);
    }
    if (outcome.Failed && outcome.Message == kPrintCancelledText)
        MessageBox(outcome.Message, mfInformation | mfOKButton);
    else if (outcome.Failed)
        MessageBox(outcome.Message, mfError | mfOKButton);
    else if (!outcome.Message.empty())
        MessageBox(outcome.Message, mfInformation | mfOKButton);
}

void TBookPrinting::PrintChapter() {
    PBook book = desk_.Book();
    TPrintWidth printWidth(book, desk_.ChapterWindows());
    if (PChapter chapter = FrontChapter()) Submit(TChapterPrintJob::Init(chapter, book));
}

void TBookPrinting::PrintBook() {
    PBook book = desk_.Book();
    TPrintWidth printWidth(book, desk_.ChapterWindows());
    if (book) Submit(TBookPrintJob::Init(book));
}

void TBookPrinting::PrintRange() {
    PBook book = desk_.Book();
    TPrintWidth printWidth(book, desk_.ChapterWindows());
    PChapter chapter = FrontChapter();
    if (!chapter) return;
    const TPageSpan span = ChapterPageSpan(chapter, book);
    if (span.Pages == 0) {
        MessageBox(
            "\x03"
            "This chapter has no lines to print.",
            mfInformation | mfOKButton);
        return;
    }
    TPrintRangeData data = WholeSpanData(span);
    if (desk_.RunDialog(new TPrintRangeDialog(span), &data) != cmOK) return;
    TPageRange range;
    if (ReadPageRange(data, span, range)) Submit(TChapterPrintJob::Init(chapter, book), range);
}

}  // namespace lecterna
