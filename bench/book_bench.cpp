// Book loading and search speed on the benchmark corpus (100 MB, CR LF) as one chapter: loading in MB/s at
// widths 60 and 255, a search over every line for a text that is not there, the same search backwards, and
// Find all for a text on almost every line (the list full, the rest counted), one on some lines, and none. The corpus
// is made once at start-up into /tmp, the same every run; LECTERNA_BENCH_MB sets another size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench_corpus.h"
#include "book/book.h"
#include "book/find_all.h"

namespace lecterna {
namespace {

std::string MakeCorpus(const std::string& folder) {
    std::string path = folder + "/chapter.txt";
    if (!bench::WriteCorpus(path, bench::CorpusBytes())) return {};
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
                << "[BOOK]\r\nMargins=" << (width == 255 ? "off" : "on") << "\r\nMarginLeft=0\r\nMarginRight=" << width
                << "\r\n[Chapter]\r\nFILE=" << text << "\r\n";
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
    state.SetBytesProcessed(state.iterations() * bench::CorpusBytes());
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
    state.SetBytesProcessed(state.iterations() * bench::CorpusBytes());
    state.counters["lines"] = static_cast<double>(book->Chapter(1)->Lines->Count);
}
BENCHMARK(BM_SearchNotFound)->Unit(benchmark::kMillisecond);

void BM_SearchBackNotFound(benchmark::State& state) {
    auto book = TBook::Init(Corpus().Book(60));
    if (!book) return state.SkipWithError("the book did not open");
    for (auto _ : state) {
        int chapter = 1;
        std::int32_t line = book->Chapter(1)->Lines->Count;
        if (book->SearchBack("printed matter", chapter, line)) state.SkipWithError("found a text that is not there");
    }
    state.SetBytesProcessed(state.iterations() * bench::CorpusBytes());
}
BENCHMARK(BM_SearchBackNotFound)->Unit(benchmark::kMillisecond);

// Find all: 0 a text on nearly every line, 1 a text on some lines, 2 a text on none.
void BM_FindAll(benchmark::State& state) {
    static const char* const kTexts[] = {"the", "keyboard screen", "printed matter"};
    const char* text = kTexts[state.range(0)];
    auto book = TBook::Init(Corpus().Book(60));
    if (!book) return state.SkipWithError("the book did not open");
    TMatchList list;
    for (auto _ : state) {
        list = FindAllMatches(*book, text);
        benchmark::DoNotOptimize(list.Hits.data());
    }
    state.SetLabel(text);
    state.SetBytesProcessed(state.iterations() * bench::CorpusBytes());
    state.counters["listed"] = static_cast<double>(list.Hits.size());
    state.counters["more"] = static_cast<double>(list.More);
}
BENCHMARK(BM_FindAll)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lecterna
