#include "app/print_port.h"

#include "book/text_utils.h"
#include "print/print_destination.h"
#include "print/spooler_request.h"
#include "system/path.h"

namespace lecterna {

std::uint16_t PortChoice(std::string_view portKey) {
    // Only the first four characters count, in either case, so "lpt2:" gives 1. An empty or
    // unknown key falls through to 0, which is LPT1.
    const std::string port = UpperCase(portKey.substr(0, 4));
    if (port == "LPT3") return 2;
    if (port == "LPT2") return 1;
    return 0;
}

std::string PortName(std::uint16_t choice) {
    if (choice >= kPortChoices) choice = 0;
    return "LPT" + std::to_string(choice + 1);
}

std::string BookPrintDestination(const TBook* book) {
    if (!book) return PortName(0);
    return PortName(PortChoice(book->GetString(kBookSection, "Port")));
}

std::string RunPrintDestination(std::string_view destination) {
    // Port and spooler names must not be expanded into paths. Empty stays empty, which
    // SubmitPrintJob reads as "use the book's own port".
    if (destination.empty() || PrinterPortNumber(destination) != 0 || IsSpoolerDestination(destination))
        return std::string(destination);
    return FExpand(destination);
}

}  // namespace lecterna
