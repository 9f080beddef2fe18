#pragma once
// Where print jobs go. The Print Options dialog offers the ports LPT1 to LPT3 as choices 0 to 2, the
// print spooler (3, with a queue name, "" for the default queue), a print file (4, with its path) and a
// PDF file (5, with its path; a path ending in ".pdf" is a PDF file whichever of the two is chosen).
// A job goes to the destination chosen for the run (the command line's /l= value, or what was picked in
// the dialog) and, while none is chosen, to the destination of the open book's "Port" key: LPT1 to LPT3,
// "lp" or "lp:QUEUE", LPT1 when the key is missing or holds anything else. A book file never names a
// print file: a book from elsewhere must not choose a file that printing empties or adds to.
#include <cstdint>
#include <string>
#include <string_view>

#include "book/book.h"

namespace lecterna {

inline constexpr std::uint16_t kPortChoices = 3;
inline constexpr std::uint16_t kSpoolerChoice = 3;
inline constexpr std::uint16_t kFileChoice = 4;
inline constexpr std::uint16_t kPdfChoice = 5;  // a path ending in ".pdf"

// A destination as the dialog shows it.
struct TDestinationFields {
    std::uint16_t Choice = 0;
    std::string Queue;  // for kSpoolerChoice: the queue name, "" for the default queue
    std::string Path;  // for kFileChoice and kPdfChoice
};

// The fields of a dialog record.
struct TDestinationData;
TDestinationFields DestinationFieldsOf(const TDestinationData& data);

// The fields that show destination: a port, the spooler with its queue, or the print file.
TDestinationFields DestinationFields(std::string_view destination);

// The destination fields choose: "LPT1".."LPT3", "lp" or "lp:QUEUE" (the queue field's first word; a
// field holding "NAME (default)" chooses the default queue), or the print file's path made absolute; a
// PDF file's path also gets ".pdf" when it lacks the ending (in place of a ".prn" one).
// "" with why set when they choose none: a queue name that is not valid, an empty path.
std::string ChosenDestination(const TDestinationFields& fields, std::string& why);

// The print file offered when the first print finds no printer: NAME.prn beside the book; in the user's home
// ($HOME) for loose texts, or where the book's folder cannot be written; NAME-pages.prn where NAME.prn is
// a file of the book itself (a text named report.prn). "" for a book without a file name.
std::string OfferedPrintFile(const TBook& book);

// The text the queue list shows for the default queue: "office (default)".
std::string DefaultQueueEntry(std::string_view name);

// True when destination is a port whose device does not exist on this machine, where printing cannot
// work and the user is better asked where to print.
bool MissingPort(std::string_view destination);

// The dialog's choice for a "Port" value, upper-cased and cut to 4 characters: 2 for "LPT3", 1 for
// "LPT2", 0 for anything else (a missing key included).
std::uint16_t PortChoice(std::string_view portKey);

// "LPT1", "LPT2" or "LPT3" for choice 0, 1 or 2; "LPT1" for any other number.
std::string PortName(std::uint16_t choice);

// The destination named by the "Port" key of book's section "Book"; "LPT1" without a book or key, or for
// a key that names no port or spooler queue. The one place that turns the key into a destination, so a
// new kind of destination for books is added here.
std::string BookPrintDestination(const TBook* book);

// A /l= value made fit for the whole run: a print file's relative path is made absolute now, because
// opening a book later makes the book's folder current. Ports and spooler queues stay as written; "" stays
// "" (no destination chosen).
std::string RunPrintDestination(std::string_view destination);

}  // namespace lecterna
