#pragma once
// TWorkerThreads: the threads of one job, joined when it ends. Each runs on a small stack of its own that
// goes back to the system at its join, and all threads share the program's one malloc arena. Otherwise
// glibc reserves 64 MB of arena for each thread and keeps the 8 MB stacks of ended ones: under an
// address-space limit (ulimit -v) that leaves less to the job, and to whatever runs after it, than one
// thread alone would have had.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace lecterna {

class TWorkerThreads {
public:
    static constexpr std::size_t kStackBytes = std::size_t{1} << 20;

    TWorkerThreads();
    ~TWorkerThreads();  // joins every thread started
    TWorkerThreads(const TWorkerThreads&) = delete;
    TWorkerThreads& operator=(const TWorkerThreads&) = delete;

    // Runs body on a new thread; false, with nothing started, when the system refuses the stack or the
    // thread. The thread starts with the caller's signal mask.
    bool Start(std::function<void()> body);
    // Waits for every thread started and gives back their stacks.
    void JoinAll();
    std::size_t Count() const { return threads_.size(); }

private:
    struct TThread;
    static void* Run(void* thread);
    std::vector<std::unique_ptr<TThread>> threads_;
};

// Gives memory freed to malloc back to the system where it can, after a job that failed for lack of it.
void GiveBackFreeMemory();

}  // namespace lecterna
