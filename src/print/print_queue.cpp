#include "print/print_queue.h"

#include <cerrno>
#include <utility>

#include "print/print_cancel.h"
#include "print/print_destination.h"
#include "print/spooler_device.h"

namespace lecterna {

TPrintQueue::TPrintQueue(std::string destination) : destination_(std::move(destination)) {}

// Three spooled pages with an id read "3 pages sent to lp (request id lp-17)."; one page to a port
// reads "1 page printed to LPT1."
std::string PrintedMessage(std::int64_t pages, std::string_view destination, bool spooled, std::string_view requestId) {
    std::string text = std::to_string(pages) + (pages == 1 ? " page " : " pages ");
    text += spooled ? "sent to " : "printed to ";
    text += destination;
    if (spooled && !requestId.empty()) text += " (request id " + std::string(requestId) + ")";
    return text + ".";
}

std::string NoRoomMessage(std::int32_t top, std::int32_t bottom) {
    return "Nothing was printed: a page has no room for text (Top " + std::to_string(top) + ", Bottom " +
           std::to_string(bottom) + ").";
}

std::string NoLineRoomMessage(std::int32_t left, std::int32_t right) {
    return "Nothing was printed: a line has no room for text (Left " + std::to_string(left) + ", Right " +
           std::to_string(right) + ").";
}

TPrintOutcome TPrintQueue::Print(std::unique_ptr<TPrintJob> job, TPageRange range, PBook book) {
    TPrintOutcome outcome;
    if (!job) return outcome;
    std::int32_t top = 0, bottom = 0;
    if (job->LacksRoomForText(top, bottom)) {
        outcome.Failed = true;
        outcome.Message = NoRoomMessage(top, bottom);
        return outcome;
    }
    const bool append = started_.count(destination_) != 0;
    std::unique_ptr<TPrintDevice> device =
        opener_ ? opener_(destination_, append) : OpenPrintDevice(destination_, append, book);
    if (device->Status() == stInitError) {
        outcome.Failed = true;
        outcome.Message = device->FailureMessage();
        return outcome;
    }
    started_.insert(destination_);
    {
        TPageRangeDevice pages(*device, *job, range);
        job->Device = &pages;
        job->Run();
    }
    // Read after the run, which reads a book job's settings.
    const bool noLineRoom = (job->Options & poMargins) && job->MarginLeft >= job->MarginRight;
    const std::int32_t left = job->MarginLeft, right = job->MarginRight;
    job.reset();
    outcome.Failed = !device->Finish();
    outcome.Pages = device->Pages();
    outcome.Printed = !outcome.Failed;
    if (outcome.Failed) {
        outcome.Message = device->ErrorInfo() == ECANCELED ? kPrintCancelledText : device->FailureMessage();
    } else if (outcome.Pages == 0) {
        // An empty print file or no request at all must not pass for a print.
        outcome.Failed = true;
        outcome.Printed = false;
        outcome.Message = noLineRoom ? NoLineRoomMessage(left, right) : kNothingPrintedText;
    } else {
        auto* spooler = dynamic_cast<TSpoolerPrintDevice*>(device.get());
        outcome.Message = PrintedMessage(outcome.Pages, destination_, spooler != nullptr,
                                         spooler ? spooler->RequestId() : std::string());
    }
    return outcome;
}

}  // namespace lecterna
