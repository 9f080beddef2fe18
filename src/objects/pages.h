#pragma once
// Memory straight from the system in whole pages, for stores that carve it themselves: untouched pages cost
// nothing, and giving the area back returns it to the system at once. Not charged to the heap budget; the
// caller charges what it stores.
#include <cstddef>

namespace lecterna {

// A zero-filled area of bytes (a multiple of the page size is best); nullptr when the system refuses.
void* MapPages(std::size_t bytes);
// Gives back an area of MapPages with the size it was mapped with. nullptr is ignored.
void UnmapPages(void* area, std::size_t bytes);

}  // namespace lecterna
