#include "print/print_destination.h"

#include <cerrno>
#include <utility>

#include "objects/ascii_fold.h"
#include "print/file_device.h"
#include "print/pdf_device.h"
#include "print/print_file_guard.h"
#include "print/spooler_device.h"

namespace lecterna {
namespace {

// A destination refused before it was opened: it fails like one that cannot be opened, with its reason.
class TRefusedPrintDevice : public TPrintDevice {
public:
    explicit TRefusedPrintDevice(std::string why)
        : TPrintDevice(std::make_unique<TNullPrintStream>()), why_(std::move(why)) {
        Stream->Error(stInitError, EEXIST);
    }
    std::string FailureMessage() const override { return why_; }

private:
    std::string why_;
};

}  // namespace

int PrinterPortNumber(std::string_view destination) {
    if (destination.size() != 4) return 0;
    if (UpCase(destination[0]) != 'L' || UpCase(destination[1]) != 'P' || UpCase(destination[2]) != 'T') return 0;
    char digit = destination[3];
    // Any other last character gives 0, so "LPT4" ends up as the path of a print file.
    return digit >= '1' && digit <= '3' ? digit - '0' : 0;
}

std::string PortDevicePath(int port) { return "/dev/lp" + std::to_string(port - 1); }

bool IsPrintFileDestination(std::string_view destination) {
    return !destination.empty() && !IsSpoolerDestination(destination) && PrinterPortNumber(destination) == 0;
}

std::unique_ptr<TPrintDevice> OpenPrintDevice(std::string_view destination, bool append, PBook book) {
    // Every print command prints the open book, so its title names the spooler's job.
    if (IsSpoolerDestination(destination)) {
        return std::make_unique<TSpoolerPrintDevice>(destination, BookJobTitle(book));
    }
    if (int port = PrinterPortNumber(destination)) {
        return std::make_unique<TPortPrintDevice>("LPT" + std::to_string(port), PortDevicePath(port));
    }
    // Every destination that is a file goes through the guard first.
    if (std::string why = PrintFileRefusal(destination, book); !why.empty())
        return std::make_unique<TRefusedPrintDevice>(std::move(why));
    if (IsPdfDestination(destination)) {
        const std::string paper = book ? book->GetString(kBookSection, "Paper") : std::string();
        return std::make_unique<TPdfPrintDevice>(std::string(destination), BookJobTitle(book), paper);
    }
    return std::make_unique<TFilePrintDevice>(std::string(destination), append);
}

}  // namespace lecterna
