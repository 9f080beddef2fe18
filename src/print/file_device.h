#pragma once
// Print devices that write to a file descriptor: a print file, or a printer port device such as /dev/lp0.
// Writes are buffered and sent in blocks. The descriptor is non-blocking, so a printer that takes no bytes
// is waited for at most the stall time (without any progress) and then reported as not ready; nothing
// hangs. A reader that went away (a pipe) is a failed write, never a signal that stops the program.
#include <cstddef>
#include <memory>
#include <string>

#include "print/print_device.h"

namespace lecterna {

// How long a destination may take no bytes before it counts as not ready.
inline constexpr int kPrintStallMs = 30000;

class TFilePrintStream : public TPrintStream {
public:
    // Opens path with the open(2) flags; a failure leaves Status stInitError with the errno.
    TFilePrintStream(const std::string& path, int openFlags, int stallMs);
    ~TFilePrintStream() override;  // closes the descriptor if Close did not

protected:
    // Writes a block whole, waiting out a destination that is slow to take it.
    int Put(const char* bytes, std::size_t count) override;
    int Release() override;

private:
    bool WaitWritable();

    int fd_ = -1;
    int stallMs_;
};

// A print file: created (emptied) by the first job of a run, appended to by later jobs.
class TFilePrintDevice : public TPrintDevice {
public:
    TFilePrintDevice(const std::string& path, bool append, int stallMs = kPrintStallMs);
    TPlainLines PlainLines() override;
};

// A printer port, shown to the user by its name ("LPT1"), written through its device path.
class TPortPrintDevice : public TPrintDevice {
public:
    TPortPrintDevice(std::string name, const std::string& devicePath, int stallMs = kPrintStallMs);
    const std::string& Name() const { return name_; }
    // "Printer not ready (LPT1)."
    std::string FailureMessage() const override;
    TPlainLines PlainLines() override;

private:
    std::string name_;
};

}  // namespace lecterna
