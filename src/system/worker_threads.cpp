#include "system/worker_threads.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>

namespace lecterna {

namespace {

std::once_flag gOneArena;

// Before the first worker allocates: threads made later take the arena there is.
void ShareOneArena() {
#ifdef __GLIBC__
    std::call_once(gOneArena, [] { mallopt(M_ARENA_MAX, 1); });
#endif
}

std::size_t PageBytes() {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

}  // namespace

struct TWorkerThreads::TThread {
    std::function<void()> Body;
    char* Map = nullptr;  // a guard page, then the stack
    std::size_t MapBytes = 0;
    pthread_t Id{};
};

void* TWorkerThreads::Run(void* thread) {
    static_cast<TThread*>(thread)->Body();
    return nullptr;
}

TWorkerThreads::TWorkerThreads() = default;

TWorkerThreads::~TWorkerThreads() { JoinAll(); }

bool TWorkerThreads::Start(std::function<void()> body) {
    ShareOneArena();
    threads_.reserve(threads_.size() + 1);  // what may throw comes before the thread runs
    auto thread = std::make_unique<TThread>();
    thread->Body = std::move(body);
    const std::size_t guard = PageBytes();
    void* map =
        mmap(nullptr, guard + kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (map == MAP_FAILED) return false;
    thread->Map = static_cast<char*>(map);
    thread->MapBytes = guard + kStackBytes;
    mprotect(thread->Map, guard, PROT_NONE);  // a stack overflow faults instead of writing past it
    pthread_attr_t attr;
    bool started = pthread_attr_init(&attr) == 0;
    if (started) {
        started = pthread_attr_setstack(&attr, thread->Map + guard, kStackBytes) == 0 &&
                  pthread_create(&thread->Id, &attr, Run, thread.get()) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!started) {
        munmap(thread->Map, thread->MapBytes);
        return false;
    }
    threads_.push_back(std::move(thread));
    return true;
}

void TWorkerThreads::JoinAll() {
    for (std::unique_ptr<TThread>& thread : threads_) {
        pthread_join(thread->Id, nullptr);
        munmap(thread->Map, thread->MapBytes);
    }
    threads_.clear();
}

void GiveBackFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace lecterna
