#pragma once
// TSmallPool: the allocator behind small heap-budget blocks (chapter lines above all). A book of millions of
// lines would otherwise pay malloc's per-block header, its per-call cost and, on closing, its coalescing of
// millions of freed chunks. Here a block of 1 to kSmallBlockMax bytes takes a slot of its size rounded up to
// 8 bytes, carved in allocation order from large chunks, with no header: the caller gives the size back on
// Release, as MemFree's contract already demands. Freed slots go on a list per slot size and are reused
// first. When no block is in use any more, every chunk but the newest goes back to the system.
//
// Slots are 8-byte aligned. Single-threaded, like the rest of the program. The budget is not charged here:
// the heap budget does that before it calls the pool.
#include <cstddef>
#include <cstdint>

namespace lecterna {

inline constexpr std::size_t kSmallBlockMax = 256;

class TSmallPool {
public:
    constexpr TSmallPool() = default;
    ~TSmallPool();  // gives every chunk back, blocks still in use included
    TSmallPool(const TSmallPool&) = delete;
    TSmallPool& operator=(const TSmallPool&) = delete;

    // A slot for size bytes (1 .. kSmallBlockMax); nullptr when the system refuses a new chunk.
    void* Allocate(std::size_t size);
    // Gives back a slot of Allocate; size must be the size it was allocated with. nullptr is ignored.
    void Release(void* block, std::size_t size);

    // True when two sizes share a slot size, so a resize between them can keep the block.
    static bool SameSlot(std::size_t a, std::size_t b) { return ClassOf(a) == ClassOf(b); }

    std::size_t BlocksInUse() const { return inUse_; }
    std::size_t Chunks() const { return chunks_; }

    // The bytes of one chunk: large enough that carving rarely asks the system.
    static constexpr std::size_t kChunkBytes = std::size_t{2} << 20;  // one huge page

private:
    static constexpr std::size_t kGrain = 8;
    static constexpr std::size_t kClasses = kSmallBlockMax / kGrain;
    static std::size_t ClassOf(std::size_t size) { return (size - 1) / kGrain; }

    struct TFreeSlot {
        TFreeSlot* next;
    };
    struct TChunk {
        TChunk* next;
    };
    bool NewChunk();
    // Frees the chunks, all of them or all but the newest, which is then carved afresh.
    void ReleaseChunks(bool keepNewest);

    TFreeSlot* free_[kClasses] = {};
    TChunk* chunkList_ = nullptr;
    char* carve_ = nullptr;  // the unused tail of the newest chunk
    char* carveEnd_ = nullptr;
    std::size_t inUse_ = 0;
    std::size_t chunks_ = 0;
};

}  // namespace lecterna
