#pragma once
// The heap budget: every allocation of the line store and of NewStr goes through here, so that tests can cap
// the memory the program may use and make allocation fail at a chosen point. By default the budget is
// unlimited and LowMemory is false. Blocks of at most 256 bytes come from a pool of 8-byte aligned slots
// (objects/small_pool.h), larger ones from malloc.
#include <cstddef>

namespace lecterna {

// The safety pool: LowMemory turns true when less than this is left in the budget.
inline constexpr std::size_t kSafetyPoolSize = 4096;

// Allocates size bytes (size > 0) from the budget; nullptr when the budget or the system refuses.
void* MemAlloc(std::size_t size);

// Gives back a block of MemAlloc or MemRealloc; size must be the size it was allocated with. nullptr is ignored.
void MemFree(void* block, std::size_t size);

// Resizes a block, in place where the allocator can. On failure returns nullptr and the old block stays
// allocated and unchanged. A nullptr block with oldSize 0 allocates. A newSize of 0 is refused the same way
// (nullptr, old block kept): free with MemFree instead.
void* MemRealloc(void* block, std::size_t oldSize, std::size_t newSize);

// Accounting without allocating, for stores that carve their own memory: MemCharge counts size bytes
// against the budget exactly as MemAlloc would (false, and nothing counted, when they do not fit);
// MemUncharge gives back bytes counted so.
bool MemCharge(std::size_t size);
void MemUncharge(std::size_t size);

// The largest block MemAlloc would grant now.
std::size_t MaxAvail();

// True when what is left of the budget is below the safety pool. MemAlloc itself may still grant the rest:
// the pool is the margin that lets constructors refuse early while the user can still close windows.
bool LowMemory();

// What a load leaves free of a capped budget, so that the text it could read is still shown and searched
// (windows, dialogs, a search's lists): 1 MB, or a sixteenth of a smaller budget; 0 when unlimited.
std::size_t LoadReserve();

// Test hooks: cap the bytes in use through the budget (SIZE_MAX means unlimited), and read the bytes in use.
void SetHeapLimit(std::size_t bytes);
std::size_t HeapLimit();
std::size_t HeapUsed();

// Restores the limit on leaving a scope, for tests.
class THeapLimitScope {
public:
    explicit THeapLimitScope(std::size_t bytes);
    ~THeapLimitScope();
    THeapLimitScope(const THeapLimitScope&) = delete;
    THeapLimitScope& operator=(const THeapLimitScope&) = delete;

private:
    std::size_t saved_;
};

}  // namespace lecterna
