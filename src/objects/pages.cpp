/*
 * Maps and unmaps anonymous memory directly from the system. A size that is a whole multiple of 2
 * MiB also gets a start on a 2 MiB boundary, so that huge pages can back it.
 */
#include "objects/pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace lecterna {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* MapPages(std::size_t bytes) {
    if (bytes < kHugePage || bytes % kHugePage != 0) {
        void* area = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return area == MAP_FAILED ? nullptr : area;
    }
    // Whole huge pages on a huge-page boundary: filling them costs one fault each, not 512.
    void* area = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    auto* start = static_cast<char*>(area);
    // Rounds start up to the next boundary; the extra 2 MiB mapped ensures that bytes still fit
    // behind it. For 2 MiB mapped at 3 MiB, aligned is 4 MiB, and 1 MiB is unmapped on each side.
    auto* aligned =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
    if (aligned > start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    char* end = start + bytes + kHugePage;
    if (end > aligned + bytes) ::munmap(aligned + bytes, static_cast<std::size_t>(end - (aligned + bytes)));
#ifdef MADV_HUGEPAGE
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    return aligned;
}

void UnmapPages(void* area, std::size_t bytes) {
    if (area) ::munmap(area, bytes);
}

}  // namespace lecterna
