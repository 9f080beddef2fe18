#pragma once
// TMemoryPrintDevice: a print device that keeps the bytes it is sent in a string, for tests and for
// measuring layout alone. FailAfter makes it accept only so many more bytes and then fail like a printer
// that went off line.
#include <cstddef>
#include <string>

#include "print/print_device.h"

namespace lecterna {

class TMemoryPrintStream : public TPrintStream {
public:
    std::string Bytes;
    // Bytes still accepted before writes fail; SIZE_MAX means no fault.
    std::size_t Budget = static_cast<std::size_t>(-1);
    // Set when Close released the stream.
    bool Released = false;

protected:
    int Put(const char* bytes, std::size_t count) override;
    int Release() override;
};

class TMemoryPrintDevice : public TPrintDevice {
public:
    TMemoryPrintDevice();

    // Everything the device accepted, in order.
    const std::string& Bytes() const { return Memory().Bytes; }
    // From now on accept n more bytes, then fail every write (EIO); a write that would cross the limit
    // fails whole.
    void FailAfter(std::size_t n) { Memory().Budget = n; }
    bool Released() const { return Memory().Released; }

private:
    TMemoryPrintStream& Memory() const { return static_cast<TMemoryPrintStream&>(*Stream); }
};

}  // namespace lecterna
