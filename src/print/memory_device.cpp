#include "print/memory_device.h"

#include <cerrno>

namespace lecterna {

int TMemoryPrintStream::Put(const char* bytes, std::size_t count) {
    if (count > Budget) {
        Budget = 0;
        return EIO;
    }
    if (Budget != static_cast<std::size_t>(-1)) Budget -= count;
    Bytes.append(bytes, count);
    return 0;
}

int TMemoryPrintStream::Release() {
    Released = true;
    return 0;
}

TMemoryPrintDevice::TMemoryPrintDevice() : TPrintDevice(std::make_unique<TMemoryPrintStream>()) {}

}  // namespace lecterna
