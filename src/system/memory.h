#pragma once
// The machine's memory as the program sees it, for the default heap budget: without a cap a chapter file of
// many gigabytes would take all the memory there is before any out-of-memory outcome could apply.
#include <cstddef>

namespace lecterna {

// The physical memory of the machine in bytes, 0 when the system does not tell.
std::size_t PhysicalMemory();

// The heap budget for a machine of the given physical memory: three quarters of it, leaving the rest to
// the system and to the program's own views and buffers. Unlimited (SIZE_MAX) when the memory is unknown.
std::size_t DefaultHeapLimit(std::size_t physicalBytes);

}  // namespace lecterna
