#pragma once
// TMemoryPrintDevice: a print device that keeps the bytes it is sent in a string, for tests and for
// measuring layout alone. Writes are buffered like a print file's, in blocks of a size the maker may
// choose (a small one shows the block ends). FailAfter makes it accept only so many more bytes and then
// fail like a printer that went off line; from then on each write reaches the string on its own, so the
// failure falls on the write that crossed the limit.
#include <cstddef>
#include <string>

#include "print/print_device.h"

namespace lecterna {

class TMemoryPrintStream : public TPrintStream {
public:
    explicit TMemoryPrintStream(std::size_t block = kPrintBlock) : TPrintStream(TMode::Buffered, block) {}
    // Sends what is buffered, then sets Budget for every write after.
    void FailAfter(std::size_t n);

    std::string Bytes;  // what reached Put; Flush first for everything written
    // Bytes still accepted before writes fail; SIZE_MAX means no fault.
    std::size_t Budget = static_cast<std::size_t>(-1);
    // Set when Close released the stream.
    bool Released = false;

protected:
    int Put(const char* bytes, std::size_t count) override;
    int Release() override;
};

class TMemoryPrintDevice final : public TPrintDevice {
public:
    explicit TMemoryPrintDevice(std::size_t block = kPrintBlock);

    // Everything the device accepted, in order (what is buffered is sent first).
    const std::string& Bytes() const {
        Stream->Flush();
        return Memory().Bytes;
    }
    // From now on accept n more bytes, then fail every write (EIO); a write that would cross the limit
    // fails whole.
    void FailAfter(std::size_t n) { Memory().FailAfter(n); }
    bool Released() const { return Memory().Released; }
    TPlainLines PlainLines() override;
    bool TakesWholePages() const override { return StreamTakesWholePages(); }

private:
    TMemoryPrintStream& Memory() const { return static_cast<TMemoryPrintStream&>(*Stream); }
};

}  // namespace lecterna
