#include "objects/pages.h"

#include <sys/mman.h>

namespace lecterna {

void* MapPages(std::size_t bytes) {
    void* area = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return area == MAP_FAILED ? nullptr : area;
}

void UnmapPages(void* area, std::size_t bytes) {
    if (area) ::munmap(area, bytes);
}

}  // namespace lecterna
