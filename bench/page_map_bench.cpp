// The page-break view on the benchmark corpus (100 MB, CR LF) as one chapter wrapped to 60 columns:
// mapping its pages with the real print job, which is what opening a chapter window and Printer setup
// cost (drawing then only looks up the pages of one screenful), and the one scan for form feeds before
// it. LECTERNA_BENCH_MB sets another size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_corpus.h"
#include "book/book.h"
#include "collections/form_feed_lines.h"
#include "print/page_map.h"

namespace lecterna {
namespace {

// The corpus and its book, with margins, a header and a footer with page numbers; removed at the end.
struct TPagedCorpus {
    TPagedCorpus() {
        char name[] = "/tmp/lecterna-page-bench-XXXXXX";
        folder = ::mkdtemp(name) ? name : "/tmp";
        text = folder + "/chapter.txt";
        if (!bench::WriteCorpus(text, bench::CorpusBytes())) text.clear();
        std::ofstream(Book(), std::ios::binary)
            << "[BOOK]\r\nMargins=on\r\nMarginLeft=10\r\nMarginRight=70\r\nMarginTop=3\r\nMarginBottom=60\r\n"
               "LinesPerPage=66\r\nHeader=on\r\nFooter=on\r\nTitle=Bench\r\n[Chapter]\r\nFILE="
            << text << "\r\nPageNumbers=on\r\nStartPage=1\r\n";
    }
    ~TPagedCorpus() {
        std::remove(Book().c_str());
        std::remove(text.c_str());
        ::rmdir(folder.c_str());
    }
    std::string Book() const { return folder + "/paged.bk"; }
    std::string folder, text;
};

const TPagedCorpus& Corpus() {
    static TPagedCorpus corpus;
    return corpus;
}

void BM_MapPages(benchmark::State& state) {
    auto book = TBook::Init(Corpus().Book());
    if (!book) return state.SkipWithError("the book did not open");
    PChapter chapter = book->Chapter(1);
    std::size_t pages = 0;
    for (auto _ : state) {
        TPageMap map = ChapterPageMap(chapter, book.get());
        pages = map.Pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.SetBytesProcessed(state.iterations() * bench::CorpusBytes());
    state.counters["lines"] = static_cast<double>(chapter->Lines->Count);
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_MapPages)->Unit(benchmark::kMillisecond);

// Finding the lines that hold form feeds, which a chapter does once per loaded text before its first map.
void BM_FindFormFeeds(benchmark::State& state) {
    auto book = TBook::Init(Corpus().Book());
    if (!book) return state.SkipWithError("the book did not open");
    PChapter chapter = book->Chapter(1);
    std::size_t found = 0;
    for (auto _ : state) {
        found = FindFormFeedLines(*chapter->Lines).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * bench::CorpusBytes());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindFormFeeds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lecterna
