// Printing speed: a large in-memory text laid out as pages and written to a print file, in lines per
// second; the layout alone, written to /dev/null, to tell the file cost from the layout cost, with and
// without line numbers, and through the per-line hooks (a job kind that overrides one) for comparison;
// the memory device, which keeps every byte in a string; and the page map, which only counts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "collections/paged_collection.h"
#include "objects/pstring.h"
#include "print/collection_print_job.h"
#include "print/file_device.h"
#include "print/memory_device.h"
#include "print/page_map.h"

namespace lecterna {
namespace {

constexpr int kLines = 200000;

std::unique_ptr<TPagedCollection> MakeText() {
    auto lines = TPagedCollection::Init(10, 10);
    std::string line;
    for (int i = 0; i < kLines; ++i) {
        line = "Line " + std::to_string(i) + " of a chapter, wrapped to the print width of the book,";
        lines->Insert(i % 9 == 0 ? nullptr : NewStr(line));
    }
    return lines;
}

// Lays out through the hooks: overriding one makes the job kind one the plain blocks do not stand in for.
class THookedLinesJob : public TLinesPrintJob {
public:
    static std::unique_ptr<THookedLinesJob> Init(PHugeCollection lines) {
        std::unique_ptr<THookedLinesJob> job(new THookedLinesJob);
        job->InitLines(lines);
        return job;
    }
    void Indent() override { TLinesPrintJob::Indent(); }
};

void Configure(TPrintJob& job) {
    job.Options = poMargins | poHeader | poFooter | poPageNumbers;
    job.MarginTop = 3;
    job.MarginBottom = 60;
    job.MarginLeft = 10;
    job.MarginRight = 70;
    job.LinesPerPage = 66;
}

void BM_PrintToFile(benchmark::State& state) {
    auto lines = MakeText();
    std::string path =
        (std::filesystem::temp_directory_path() / ("lecterna-print-bench-" + std::to_string(getpid()))).string();
    for (auto _ : state) {
        auto job = TLinesPrintJob::Init(lines.get());
        Configure(*job);
        TFilePrintDevice device(path, false);
        job->Device = &device;
        job->Run();
        if (!device.Finish()) state.SkipWithError("print file could not be written");
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PrintToFile)->Unit(benchmark::kMillisecond);

// Arguments: line numbers (0 or 1), through the hooks (0 or 1).
void BM_Layout(benchmark::State& state) {
    auto lines = MakeText();
    for (auto _ : state) {
        std::unique_ptr<TLinesPrintJob> job =
            state.range(1) ? THookedLinesJob::Init(lines.get()) : TLinesPrintJob::Init(lines.get());
        Configure(*job);
        if (state.range(0)) job->Options |= poLineNumbers;
        TFilePrintDevice device("/dev/null", false);
        job->Device = &device;
        job->Run();
        if (!device.Finish()) state.SkipWithError("/dev/null could not be written");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Layout)
    ->ArgNames({"numbers", "hooks"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_LayoutToMemory(benchmark::State& state) {
    auto lines = MakeText();
    for (auto _ : state) {
        auto job = TLinesPrintJob::Init(lines.get());
        Configure(*job);
        TMemoryPrintDevice device;
        job->Device = &device;
        job->Run();
        benchmark::DoNotOptimize(device.Bytes().size());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LayoutToMemory)->Unit(benchmark::kMillisecond);

void BM_PageMap(benchmark::State& state) {
    auto lines = MakeText();
    for (auto _ : state) {
        auto job = TLinesPrintJob::Init(lines.get());
        Configure(*job);
        TPageMap map;
        TPageMapDevice device(*job, map);
        job->Device = &device;
        job->Run();
        benchmark::DoNotOptimize(map.Pages.size());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PageMap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lecterna
