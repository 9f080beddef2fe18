#include "objects/heap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "objects/small_pool.h"

namespace lecterna {
namespace {

std::size_t gLimit = SIZE_MAX;
std::size_t gUsed = 0;

// Sanitizer builds leave every block to malloc, so that their checks see each string on its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUsePool = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUsePool = false;
#else
constexpr bool kUsePool = true;
#endif
#else
constexpr bool kUsePool = true;
#endif

// Constant-initialised and never destroyed: strings freed by other objects' destructors at exit still
// find their pool.
union TPoolHolder {
    constexpr TPoolHolder() : pool() {}
    ~TPoolHolder() {}
    TSmallPool pool;
};
constinit TPoolHolder gPool;

bool Pooled(std::size_t size) { return kUsePool && size <= kSmallBlockMax; }

void* RawAlloc(std::size_t size) { return Pooled(size) ? gPool.pool.Allocate(size) : std::malloc(size); }

void RawFree(void* block, std::size_t size) {
    if (Pooled(size))
        gPool.pool.Release(block, size);
    else
        std::free(block);
}

bool Fits(std::size_t size) { return gLimit == SIZE_MAX || (gUsed <= gLimit && size <= gLimit - gUsed); }

void Uncount(std::size_t size) {
    // A wrong size must not wrap the count round and lock the budget for good.
    gUsed = size < gUsed ? gUsed - size : 0;
}

}  // namespace

void* MemAlloc(std::size_t size) {
    if (size == 0 || !Fits(size)) return nullptr;
    void* block = RawAlloc(size);
    if (block) gUsed += size;
    return block;
}

void MemFree(void* block, std::size_t size) {
    if (!block) return;
    RawFree(block, size);
    Uncount(size);
}

void* MemRealloc(void* block, std::size_t oldSize, std::size_t newSize) {
    if (!block) return MemAlloc(newSize);
    if (newSize == 0) return nullptr;
    if (newSize > oldSize && !Fits(newSize - oldSize)) return nullptr;
    void* moved = nullptr;
    if (!Pooled(oldSize) && !Pooled(newSize)) {
        moved = std::realloc(block, newSize);
    } else if (Pooled(oldSize) && Pooled(newSize) && TSmallPool::SameSlot(oldSize, newSize)) {
        moved = block;  // the slot already holds newSize bytes
    } else if ((moved = RawAlloc(newSize)) != nullptr) {
        std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
        RawFree(block, oldSize);
    }
    if (!moved) return nullptr;
    Uncount(oldSize);
    gUsed += newSize;
    return moved;
}

bool MemCharge(std::size_t size) {
    if (size == 0 || !Fits(size)) return false;
    gUsed += size;
    return true;
}

void MemUncharge(std::size_t size) { Uncount(size); }

std::size_t MaxAvail() {
    if (gLimit == SIZE_MAX) return SIZE_MAX / 2;
    return gUsed >= gLimit ? 0 : gLimit - gUsed;
}

std::size_t LoadReserve() {
    if (gLimit == SIZE_MAX) return 0;
    constexpr std::size_t kMost = std::size_t{1} << 20;
    return gLimit / 16 < kMost ? gLimit / 16 : kMost;
}

bool LowMemory() { return MaxAvail() < kSafetyPoolSize; }

void SetHeapLimit(std::size_t bytes) { gLimit = bytes; }
std::size_t HeapLimit() { return gLimit; }
std::size_t HeapUsed() { return gUsed; }

THeapLimitScope::THeapLimitScope(std::size_t bytes) : saved_(gLimit) { gLimit = bytes; }
THeapLimitScope::~THeapLimitScope() { gLimit = saved_; }

}  // namespace lecterna
