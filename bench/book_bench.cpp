// Book loading and search speed on a generated 100 MB chapter (CR LF lines of English-like words with
// commas, 20 to 200 bytes, about 5 % empty): loading in MB/s at widths 60 and 255, and a search over every
// line for a text that is not there. The corpus is made once at start-up into /tmp, the same every run;
// LECTERNA_BENCH_MB sets another size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "book/book.h"

namespace lecterna {
namespace {

std::int64_t CorpusBytes() {
    const char* mb = std::getenv("LECTERNA_BENCH_MB");
    std::int64_t n = mb ? std::atoll(mb) : 100;
    return (n > 0 ? n : 100) * 1000 * 1000;
}

// A fixed-seed generator, so every run reads the same text.
struct TLcg {
    std::uint64_t state = 0x5DEECE66DULL;
    std::uint32_t Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

std::string MakeCorpus(const std::string& folder) {
    static const char* const kWords[] = {"the", "book", "chapter", "reader", "of", "and", "a", "window",
                                         "printer", "margin", "page", "line", "text", "search", "menu", "to",
                                         "is", "with", "documentation", "viewer", "in", "file", "setting"};
    std::string path = folder + "/chapter.txt";
    std::ofstream out(path, std::ios::binary);
    TLcg rng;
    const std::int64_t target = CorpusBytes();
    std::int64_t written = 0;
    std::string line;
    while (written < target) {
        line.clear();
        if (rng.Next() % 20 != 0) {
            std::size_t length = 20 + rng.Next() % 181;
            while (line.size() < length) {
                if (!line.empty()) line += rng.Next() % 8 == 0 ? ", " : " ";
                line += kWords[rng.Next() % (sizeof kWords / sizeof kWords[0])];
            }
            line.resize(length);
        }
        line += "\r\n";
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        written += static_cast<std::int64_t>(line.size());
    }
    return path;
}

// The corpus and one book file per width beside it; removed when the program ends.
struct TCorpus {
    TCorpus() {
        char name[] = "/tmp/lecterna-book-bench-XXXXXX";
        folder = ::mkdtemp(name) ? name : "/tmp";
        text = MakeCorpus(folder);
        for (int width : {60, 255}) {
            std::ofstream(Book(width), std::ios::binary)
                << "[BOOK]\r\nMargins=" << (width == 255 ? "off" : "on") << "\r\nMarginLeft=0\r\nMarginRight="
                << width << "\r\n[Chapter]\r\nFILE=" << text << "\r\n";
        }
    }
    ~TCorpus() {
        for (int width : {60, 255}) std::remove(Book(width).c_str());
        std::remove(text.c_str());
        ::rmdir(folder.c_str());
    }
    std::string Book(int width) const { return folder + "/w" + std::to_string(width) + ".bk"; }

    std::string folder;
    std::string text;
};

const TCorpus& Corpus() {
    static TCorpus corpus;
    return corpus;
}

void BM_LoadChapter(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    auto book = TBook::Init(Corpus().Book(width));
    if (!book) return state.SkipWithError("the book did not open");
    TChapter& chapter = *book->Chapter(1);
    for (auto _ : state) {
        // Loading a book fills empty chapters; freeing the last round's lines is not part of that.
        state.PauseTiming();
        chapter.Lines->FreeAll();
        state.ResumeTiming();
        if (!chapter.LoadText(static_cast<std::uint8_t>(width))) state.SkipWithError("the chapter did not load");
        benchmark::DoNotOptimize(chapter.Lines->Count);
    }
    state.SetBytesProcessed(state.iterations() * CorpusBytes());
    state.counters["lines"] = static_cast<double>(chapter.Lines->Count);
}
BENCHMARK(BM_LoadChapter)->Arg(60)->Arg(255)->Unit(benchmark::kMillisecond);

void BM_SearchNotFound(benchmark::State& state) {
    auto book = TBook::Init(Corpus().Book(60));
    if (!book) return state.SkipWithError("the book did not open");
    for (auto _ : state) {
        int chapter = 1;
        std::int32_t line = 0;
        if (book->Search("printed matter", chapter, line)) state.SkipWithError("found a text that is not there");
    }
    state.SetBytesProcessed(state.iterations() * CorpusBytes());
    state.counters["lines"] = static_cast<double>(book->Chapter(1)->Lines->Count);
}
BENCHMARK(BM_SearchNotFound)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lecterna
