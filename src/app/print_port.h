#pragma once
// Where print jobs go. The Print Options dialog offers the ports LPT1 to LPT3 as choices 0 to 2, and the
// book's "Port" key preselects one. A job goes to the destination chosen for the run (the command line's
// /l= value, or a port picked in the dialog) and, while none is chosen, to the port of the open book's
// "Port" key, LPT1 when the key is missing.
#include <cstdint>
#include <string>
#include <string_view>

#include "book/book.h"

namespace lecterna {

inline constexpr std::uint16_t kPortChoices = 3;

// The dialog's choice for a "Port" value, upper-cased and cut to 4 characters: 2 for "LPT3", 1 for
// "LPT2", 0 for anything else (a missing key included).
std::uint16_t PortChoice(std::string_view portKey);

// "LPT1", "LPT2" or "LPT3" for choice 0, 1 or 2; "LPT1" for any other number.
std::string PortName(std::uint16_t choice);

// The destination named by the "Port" key of book's section "Book"; "LPT1" without a book or key. The one
// place that turns the key into a destination, so a new kind of destination for books is added here.
std::string BookPrintDestination(const TBook* book);

// A /l= value made fit for the whole run: a print file's relative path is made absolute now, because
// opening a book later makes the book's folder current. Ports and spooler queues stay as written; "" stays
// "" (no destination chosen).
std::string RunPrintDestination(std::string_view destination);

}  // namespace lecterna
