#pragma once
// TPrintQueue: the receiver of print jobs. Print takes a job, opens a device for the current destination,
// runs the job at once, disposes of it, and says how it went; the caller shows Message in one box when
// the destination could not be written. A print file is emptied by the run's first job that reaches it
// and appended to by later jobs. Nothing here shows anything or stops the program.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "book/book.h"
#include "print/page_range_device.h"
#include "print/print_device.h"
#include "print/print_job.h"

namespace lecterna {

struct TPrintOutcome {
    bool Printed = false;  // a job ran and every byte reached the destination
    std::int64_t Pages = 0;  // pages sent
    bool Failed = false;  // nothing printed, or the destination could not be opened or written
    std::string Message;  // for Failed: "Printer not ready (LPT1).", "Error writing print file."; for
                          // Printed: "12 pages printed to out.prn.", "3 pages sent to lp (request id q-12)."
};

// What the user is told after a job that reached its destination: pages printed to a port or file, or
// sent to a spooler queue with the request id it gave (when it gave one).
std::string PrintedMessage(std::int64_t pages, std::string_view destination, bool spooled, std::string_view requestId);
// "Nothing was printed: a page has no room for text (Top 50, Bottom 10)."
std::string NoRoomMessage(std::int32_t top, std::int32_t bottom);
// "Nothing was printed: a line has no room for text (Left 50, Right 40)."
std::string NoLineRoomMessage(std::int32_t left, std::int32_t right);
// A job that ran to its end without a page: an empty text, or a range past its pages.
inline constexpr char kNothingPrintedText[] = "Nothing was printed: there is no text to print.";

class TPrintQueue {
public:
    // Opens the device for a destination; append as for OpenPrintDevice. Never returns empty.
    using TDeviceOpener = std::function<std::unique_ptr<TPrintDevice>(std::string_view destination, bool append)>;

    explicit TPrintQueue(std::string destination = "LPT1");

    // Where the next job goes: a port name ("LPT1".."LPT3") or a file path.
    void SetDestination(std::string destination) { destination_ = std::move(destination); }
    const std::string& Destination() const { return destination_; }

    // Runs job on the current destination and disposes of it; only the pages whose numbers (PageNo as the
    // job lays them out) lie in range are sent. A range is for a job that numbers its own pages, such as
    // a chapter job; a book job's chapters number theirs, so it takes the whole range. An empty job prints
    // nothing and fails nothing. A job whose pages have no room for text fails before the destination is
    // opened, so a print file is left as it was.
    // book is the book the job prints (nullptr: none), for the destination (OpenPrintDevice).
    TPrintOutcome Print(std::unique_ptr<TPrintJob> job, TPageRange range = {}, PBook book = nullptr);

    // True when a job of this run has opened destination: its print file is this run's own.
    bool Started(const std::string& destination) const { return started_.count(destination) != 0; }

    // Replaces how devices are opened (OpenPrintDevice by default, with the job's book); for tests.
    void SetDeviceOpener(TDeviceOpener opener) { opener_ = std::move(opener); }

private:
    std::string destination_;
    std::set<std::string> started_;  // destinations opened in this run; their files are appended to
    TDeviceOpener opener_;
};
using PPrintQueue = TPrintQueue*;

}  // namespace lecterna
