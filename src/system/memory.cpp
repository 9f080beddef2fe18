#include "system/memory.h"

#include <unistd.h>

#include <cstdint>

namespace lecterna {

std::size_t PhysicalMemory() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    auto p = static_cast<std::size_t>(pages);
    auto s = static_cast<std::size_t>(pageSize);
    return p > SIZE_MAX / s ? SIZE_MAX : p * s;
}

std::size_t DefaultHeapLimit(std::size_t physicalBytes) {
    if (physicalBytes == 0) return SIZE_MAX;
    return physicalBytes / 4 * 3;
}

}  // namespace lecterna
