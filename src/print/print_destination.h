#pragma once
// Print destinations by name: "LPT1", "LPT2" and "LPT3" (any case) are the printer ports /dev/lp0 to
// /dev/lp2; "lp" and "lp:NAME" (the prefix in any case) are the print spooler's default queue and a named
// one, whose jobs carry the title of the book printed; a path ending in ".pdf" (any case) is a PDF file,
// titled as the spooler's jobs and on the paper of the book's "Paper" key (the system's when it has none);
// any other name is the path of a print file.
// OpenPrintDevice is the one place that turns a name into a device, so a new kind of destination is added
// there; a kind that writes a file takes it only after PrintFileRefusal (print_file_guard.h) allows it.
#include <memory>
#include <string>
#include <string_view>

#include "book/book.h"
#include "print/print_device.h"

namespace lecterna {

// 1 to 3 for the port names "LPT1" to "LPT3" in any case; 0 for every other name.
int PrinterPortNumber(std::string_view destination);

// The device path of port 1 to 3: "/dev/lp0" to "/dev/lp2".
std::string PortDevicePath(int port);

// True when destination names a file: neither a port nor a spooler queue, nor "".
bool IsPrintFileDestination(std::string_view destination);

// A device for the destination, opened for one job. append chooses, for a print file, to add to what
// the file holds rather than to empty it first; ports ignore it. The result is never empty: when the
// destination cannot be opened, or is a file of the open book (PrintFileRefusal), its Status is
// stInitError and FailureMessage tells the user.
// book is the book being printed (nullptr: none): its title names a spooler job and a PDF file, its
// "Paper" key gives a PDF's paper, and its files are never printed over.
std::unique_ptr<TPrintDevice> OpenPrintDevice(std::string_view destination, bool append, PBook book = nullptr);

}  // namespace lecterna
