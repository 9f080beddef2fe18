#include "print/memory_device.h"

#include <cerrno>

namespace lecterna {

int TMemoryPrintStream::Put(const char* bytes, std::size_t count) {
    // With 10 left, a block of 12 stores nothing and zeroes the budget, so smaller blocks fail
    // afterwards too.
    if (count > Budget) {
        Budget = 0;
        return EIO;
    }
    if (Budget != static_cast<std::size_t>(-1)) Budget -= count;
    Bytes.append(bytes, count);
    return 0;
}

void TMemoryPrintStream::FailAfter(std::size_t n) {
    SetMode(TMode::Direct);
    Budget = n;
}

int TMemoryPrintStream::Release() {
    Released = true;
    return 0;
}

TMemoryPrintDevice::TMemoryPrintDevice(std::size_t block) : TPrintDevice(std::make_unique<TMemoryPrintStream>(block)) {}

TPlainLines TMemoryPrintDevice::PlainLines() { return StreamLines(); }

}  // namespace lecterna
