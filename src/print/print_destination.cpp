/*
 * Sorts a destination name into one of three device kinds by testing in order: the spooler, then a
 * printer port, with a file path as the fallback.
 */
#include "print/print_destination.h"

#include "objects/ascii_fold.h"
#include "print/file_device.h"
#include "print/spooler_device.h"

namespace lecterna {

int PrinterPortNumber(std::string_view destination) {
    if (destination.size() != 4) return 0;
    if (UpCase(destination[0]) != 'L' || UpCase(destination[1]) != 'P' || UpCase(destination[2]) != 'T') return 0;
    char digit = destination[3];
    // Any other last character gives 0, so "LPT4" ends up as the path of a print file.
    return digit >= '1' && digit <= '3' ? digit - '0' : 0;
}

std::string PortDevicePath(int port) { return "/dev/lp" + std::to_string(port - 1); }

std::unique_ptr<TPrintDevice> OpenPrintDevice(std::string_view destination, bool append) {
    // Every print command prints the open book, so its title names the spooler's job.
    if (IsSpoolerDestination(destination)) {
        return std::make_unique<TSpoolerPrintDevice>(destination, BookJobTitle(CurrentBook));
    }
    // 0 is false, so only ports 1 to 3 enter: "lpt2" passes on the name "LPT2" and the path
    // /dev/lp1.
    if (int port = PrinterPortNumber(destination)) {
        return std::make_unique<TPortPrintDevice>("LPT" + std::to_string(port), PortDevicePath(port));
    }
    return std::make_unique<TFilePrintDevice>(std::string(destination), append);
}

}  // namespace lecterna
