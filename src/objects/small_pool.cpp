#include "objects/small_pool.h"

#include <sys/mman.h>

#include <cstdint>

namespace lecterna {

namespace {

// The chunk header is rounded up so that slots stay 8-byte aligned.
constexpr std::size_t kHeaderBytes = 16;

// A chunk is mapped on its own, aligned to its size and marked for huge pages: a large book then costs one
// page fault per chunk instead of one per 4 KiB. The first chunk keeps small pages, so that a small book
// does not wait for 2 MiB to be zeroed before its first screen.
void* MapChunk(std::size_t bytes, bool huge) {
    void* area = ::mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + bytes - 1) & ~(std::uintptr_t{bytes} - 1);
    if (aligned > start) ::munmap(area, aligned - start);
    if (const std::uintptr_t tail = start + 2 * bytes - (aligned + bytes))
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    ::madvise(reinterpret_cast<void*>(aligned), bytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

TSmallPool::~TSmallPool() { ReleaseChunks(false); }

bool TSmallPool::NewChunk() {
    auto* chunk = static_cast<TChunk*>(MapChunk(kChunkBytes, chunks_ > 0));
    if (!chunk) return false;
    chunk->next = chunkList_;
    chunkList_ = chunk;
    ++chunks_;
    carve_ = reinterpret_cast<char*>(chunk) + kHeaderBytes;
    carveEnd_ = reinterpret_cast<char*>(chunk) + kChunkBytes;
    return true;
}

void* TSmallPool::Allocate(std::size_t size) {
    if (size == 0 || size > kSmallBlockMax) return nullptr;
    const std::size_t c = ClassOf(size);
    if (TFreeSlot* slot = free_[c]) {
        free_[c] = slot->next;
        ++inUse_;
        return slot;
    }
    const std::size_t bytes = (c + 1) * kGrain;
    // The rest of a chunk too small for this slot is left unused; at most 255 bytes of 2 MiB.
    if (static_cast<std::size_t>(carveEnd_ - carve_) < bytes && !NewChunk()) return nullptr;
    void* block = carve_;
    carve_ += bytes;
    ++inUse_;
    return block;
}

void TSmallPool::Release(void* block, std::size_t size) {
    if (!block || size == 0 || size > kSmallBlockMax) return;
    auto* slot = static_cast<TFreeSlot*>(block);
    const std::size_t c = ClassOf(size);
    slot->next = free_[c];
    free_[c] = slot;
    // A closed book gives its memory back; one chunk stays so that a lone string does not map and unmap.
    if (--inUse_ == 0) ReleaseChunks(true);
}

void TSmallPool::ReleaseChunks(bool keepNewest) {
    TChunk* kept = keepNewest ? chunkList_ : nullptr;
    TChunk* chunk = kept ? kept->next : chunkList_;
    while (chunk) {
        TChunk* next = chunk->next;
        ::munmap(chunk, kChunkBytes);
        chunk = next;
    }
    for (TFreeSlot*& head : free_) head = nullptr;
    chunkList_ = kept;
    chunks_ = kept ? 1 : 0;
    carve_ = kept ? reinterpret_cast<char*>(kept) + kHeaderBytes : nullptr;
    carveEnd_ = kept ? reinterpret_cast<char*>(kept) + kChunkBytes : nullptr;
    if (kept) kept->next = nullptr;
    inUse_ = 0;
}

}  // namespace lecterna
