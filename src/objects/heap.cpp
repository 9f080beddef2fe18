#include "objects/heap.h"

#include <cstdint>
#include <cstdlib>

namespace lecterna {
namespace {

std::size_t gLimit = SIZE_MAX;
std::size_t gUsed = 0;

bool Fits(std::size_t size) { return gLimit == SIZE_MAX || (gUsed <= gLimit && size <= gLimit - gUsed); }

}  // namespace

void* MemAlloc(std::size_t size) {
    if (size == 0 || !Fits(size)) return nullptr;
    void* block = std::malloc(size);
    if (block) gUsed += size;
    return block;
}

void MemFree(void* block, std::size_t size) {
    if (!block) return;
    std::free(block);
    // A wrong size must not wrap the count round and lock the budget for good.
    gUsed = size < gUsed ? gUsed - size : 0;
}

void* MemRealloc(void* block, std::size_t oldSize, std::size_t newSize) {
    if (!block) return MemAlloc(newSize);
    if (newSize == 0) return nullptr;
    if (newSize > oldSize && !Fits(newSize - oldSize)) return nullptr;
    void* moved = std::realloc(block, newSize);
    if (!moved) return nullptr;
    gUsed = (oldSize < gUsed ? gUsed - oldSize : 0) + newSize;
    return moved;
}

std::size_t MaxAvail() {
    if (gLimit == SIZE_MAX) return SIZE_MAX / 2;
    return gUsed >= gLimit ? 0 : gLimit - gUsed;
}

bool LowMemory() { return MaxAvail() < kSafetyPoolSize; }

void SetHeapLimit(std::size_t bytes) { gLimit = bytes; }
std::size_t HeapLimit() { return gLimit; }
std::size_t HeapUsed() { return gUsed; }

THeapLimitScope::THeapLimitScope(std::size_t bytes) : saved_(gLimit) { gLimit = bytes; }
THeapLimitScope::~THeapLimitScope() { gLimit = saved_; }

}  // namespace lecterna
