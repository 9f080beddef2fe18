// Printing speed: a large in-memory text laid out as pages and written to a print file, in lines per
// second; and the layout alone on the memory device, to tell the file cost from the layout cost.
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

}  // namespace
}  // namespace lecterna
