#include "print/pages_on_cores.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "objects/signal_free_thread.h"
#include "print/memory_device.h"
#include "system/cores.h"

namespace lecterna {
namespace {

constexpr int kMostWorkers = 8;
std::atomic<std::int64_t> gPagesPerRun{kPagesPerRun};
std::atomic<std::int64_t> gRunsPerWorker{kRunsPerWorker};

// Where a copy picks the pages up, as it takes what it sends: code page 437 or not, as the real device.
class TRunDevice final : public TPrintDevice {
public:
    explicit TRunDevice(bool cp437) : TPrintDevice(std::make_unique<TMemoryPrintStream>()), cp437_(cp437) {}
    bool TakesCp437() const override { return cp437_; }
    TPlainLines PlainLines() override { return StreamLines(); }
    // The bytes of the pages laid out since the last call.
    void TakeBytes(std::string& into) {
        Stream->Flush();
        auto& bytes = static_cast<TMemoryPrintStream&>(*Stream).Bytes;
        into.swap(bytes);
        bytes.clear();
    }

private:
    bool cp437_;
};

struct TRun {
    TPagePlace From;  // where the run begins
    std::int64_t Pages = 0;
};

struct TSlot {
    std::int64_t Run = -1;
    bool Busy = false;
    bool Done = false;
    bool Failed = false;
    std::string Bytes;
};

class TPageRuns {
public:
    TPageRuns(TPrintJob& job, std::unique_ptr<TPrintJob> mapper) : job_(job), mapper_(std::move(mapper)) {
        mapper_->Device = &nothing_;
    }
    ~TPageRuns() { Stop(); }

    // Maps runs until more are known than the workers can take, or the text ends.
    void MapAhead(std::int64_t upTo);
    std::int64_t Mapped() const { return static_cast<std::int64_t>(runs_.size()); }
    bool MapEnded() const { return mapEnded_; }
    bool Start(int workers);
    // Sends the runs in order; false when one failed (the job is then placed where it begins).
    bool Send();

private:
    struct TWorker {
        std::unique_ptr<TRunDevice> Device;
        std::unique_ptr<TPrintJob> Copy;
    };
    void Work(TWorker& worker);
    void Stop();
    std::int64_t Ring() const { return static_cast<std::int64_t>(slots_.size()); }

    TPrintJob& job_;
    std::unique_ptr<TPrintJob> mapper_;  // the job's own loop, run ahead on a device that keeps nothing
    TNullPrintDevice nothing_;
    bool mapEnded_ = false;
    std::vector<TRun> runs_;  // grows only under mutex_ once workers run
    std::vector<TSlot> slots_;
    std::optional<TPagePlace> lost_;  // where a run the map could not note begins
    std::vector<std::unique_ptr<TWorker>> workers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable ready_;
    std::int64_t next_ = 0;  // the next run a worker takes
    std::int64_t base_ = 0;  // the first run whose slot is not free yet
    bool stop_ = false;
};

void TPageRuns::MapAhead(std::int64_t upTo) {
    while (!mapEnded_ && Mapped() < upTo) {
        TRun run;
        run.From = mapper_->Place();
        run.Pages = mapper_->RunPages(gPagesPerRun);
        mapEnded_ = !mapper_->PagesLeft() || run.Pages < gPagesPerRun;
        if (run.Pages == 0) break;
        try {
            std::lock_guard lock(mutex_);
            runs_.push_back(run);
        } catch (...) {
            // No room to note the run: the job lays out its pages itself from there, once the runs before went out.
            mapEnded_ = true;
            lost_ = run.From;
            break;
        }
        work_.notify_one();
    }
}

bool TPageRuns::Start(int workers) {
    try {
        slots_.resize(static_cast<std::size_t>(workers + 2));  // one a copy fills, the one sent, one more
        for (int i = 0; i < workers; ++i) {
            auto worker = std::make_unique<TWorker>();
            worker->Device = std::make_unique<TRunDevice>(job_.Device->TakesCp437());
            worker->Device->SetTextUtf8(job_.TextUtf8);
            worker->Copy = job_.CopyForPages();
            if (!worker->Copy) break;
            worker->Copy->Device = worker->Device.get();
            workers_.push_back(std::move(worker));
            threads_.push_back(StartSignalFreeThread([this, w = workers_.back().get()] { Work(*w); }));
        }
    } catch (...) {
        // Fewer workers, or none: then the job lays out its pages itself.
    }
    return !threads_.empty();
}

void TPageRuns::Work(TWorker& worker) {
    TPrintJob& copy = *worker.Copy;
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] {
            return stop_ || (next_ < Mapped() && next_ < base_ + Ring() && !slots_[next_ % Ring()].Busy);
        });
        if (stop_) return;
        const std::int64_t index = next_++;
        const TRun run = runs_[static_cast<std::size_t>(index)];
        TSlot& slot = slots_[static_cast<std::size_t>(index % Ring())];
        slot.Run = index;
        slot.Busy = true;
        slot.Done = slot.Failed = false;
        lock.unlock();
        try {
            copy.MoveTo(run.From);
            copy.RunPages(run.Pages);
            worker.Device->TakeBytes(slot.Bytes);
        } catch (...) {
            slot.Failed = true;  // out of memory: the job lays out from this run on itself
        }
        lock.lock();
        slot.Busy = false;
        slot.Done = true;
        ready_.notify_all();
    }
}

bool TPageRuns::Send() {
    TPrintDevice& device = *job_.Device;
    bool ok = true;
    for (std::int64_t index = 0; ok; ++index) {
        MapAhead(index + 2 * Ring());
        if (index >= Mapped()) break;
        const TSlot& slot = slots_[static_cast<std::size_t>(index % Ring())];
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return slot.Run == index && slot.Done; });
        }
        const TRun& run = runs_[static_cast<std::size_t>(index)];
        if (slot.Failed) {
            job_.MoveTo(run.From);
            ok = false;
            break;
        }
        device.WritePages(slot.Bytes, run.Pages);
        // The device may read a run's bytes until the next one is handed over: the run before is free now.
        std::lock_guard lock(mutex_);
        base_ = std::max<std::int64_t>(base_, index);
        work_.notify_all();
    }
    device.FinishPages();
    if (!ok) return false;
    if (lost_) {
        job_.MoveTo(*lost_);
        return false;
    }
    job_.MoveTo(mapper_->Place());
    return true;
}

void TPageRuns::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

}  // namespace

void SetPageRuns(std::int64_t pagesPerRun, std::int64_t runsPerWorker) {
    gPagesPerRun = pagesPerRun > 0 ? pagesPerRun : kPagesPerRun;
    gRunsPerWorker = runsPerWorker > 0 ? runsPerWorker : kRunsPerWorker;
}

int PageWorkers() {
    const int cores = UsableCores();
    return cores < 2 ? 0 : std::clamp(cores - 1, 1, kMostWorkers);
}

bool RunPagesOnCores(TPrintJob& job) {
    if (!job.Device || !job.Device->TakesWholePages()) return false;
    const int most = PageWorkers();
    if (most < 2) return false;  // one copy lays out no faster than the job itself
    std::unique_ptr<TPrintJob> mapper = job.CopyForPages();
    if (!mapper) return false;
    try {
        TPageRuns runs(job, std::move(mapper));
        const std::int64_t perWorker = gRunsPerWorker;
        runs.MapAhead(perWorker * (most + 1));
        const auto workers = static_cast<int>(std::min<std::int64_t>(most, runs.Mapped() / perWorker - 1));
        if (workers < 2 || !runs.Start(workers)) return false;
        return runs.Send();
    } catch (...) {
        return false;  // before any page went out: the job lays them out itself
    }
}

}  // namespace lecterna
