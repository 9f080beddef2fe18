// The program that bench/compare.sh times against the peer tools on the same files:
//   lecterna_bench_cli corpus FILE MB [docs]   writes the deterministic corpus (MB million bytes), the
//                                              synthetic one or the one shaped like documentation
//   lecterna_bench_cli load BOOK               opens the book; prints its lines and the peak resident size
//   lecterna_bench_cli print BOOK OUT [numbers] opens the book and prints every chapter to the file OUT
//                                              the way the program prints (through its print queue),
//                                              with line numbers if asked; prints the pages and the load
//                                              and print times apart
//   lecterna_bench_cli pagemap BOOK RUNS       opens the book, then maps the printed pages of every
//                                              chapter RUNS times; prints the pages and the median time
//   lecterna_bench_cli search BOOK TEXT RUNS   opens the book, then searches every chapter RUNS times;
//                                              prints the median search time in seconds
//   lecterna_bench_cli findall BOOK TEXT RUNS  opens the book, then gathers every line holding TEXT as
//                                              Find all does, RUNS times; prints the lines and the median
//   lecterna_bench_cli rewrap TEXT RUNS        opens a loose text wrapped for an 80-column window, then
//                                              wraps it again for 60 columns RUNS times (back to 80
//                                              between them, untimed); prints the lines and the median
// Exit code 0 on success, 1 on a failure (message on standard error), 2 on a usage error.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_corpus.h"
#include "book/book.h"
#include "book/find_all.h"
#include "book/loose_book.h"
#include "print/book_print_job.h"
#include "print/page_map.h"
#include "print/print_queue.h"

namespace lecterna {
namespace {

int Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "lecterna_bench_cli: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    return 1;
}

// The peak resident size of this process in kB (VmHWM), or -1.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

std::int64_t LineCount(const TBook& book) {
    std::int64_t lines = 0;
    for (int i = 1; i < book.Count(); ++i) lines += book.Chapter(i)->Lines->Count;
    return lines;
}

int Load(const char* path) {
    auto book = TBook::Init(path);
    if (!book) return Fail("the book did not open", path);
    std::printf("chapters %d lines %lld peak_rss_kb %ld\n", book->Count() - 1, static_cast<long long>(LineCount(*book)),
                PeakResidentKb());
    return 0;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

int Print(const char* path, const char* out, bool numbers) {
    const auto start = std::chrono::steady_clock::now();
    auto book = TBook::Init(path);
    if (!book) return Fail("the book did not open", path);
    const auto loaded = std::chrono::steady_clock::now();
    auto job = TBookPrintJob::Init(book.get());
    if (!job) return Fail("no print job", path);
    if (numbers) job->Options |= poLineNumbers;
    TPrintQueue queue(out);
    TPrintOutcome outcome = queue.Print(std::move(job));
    if (!outcome.Printed) return Fail("the book was not printed", outcome.Message);
    const auto printed = std::chrono::steady_clock::now();
    std::printf("pages %lld load_s %.4f print_s %.4f\n", static_cast<long long>(outcome.Pages), Seconds(loaded - start),
                Seconds(printed - loaded));
    return 0;
}

int PageMap(const char* path, int runs) {
    auto book = TBook::Init(path);
    if (!book) return Fail("the book did not open", path);
    std::vector<double> seconds;
    std::size_t pages = 0;
    for (int r = 0; r < std::max(runs, 1); ++r) {
        pages = 0;
        auto start = std::chrono::steady_clock::now();
        for (int i = 1; i < book->Count(); ++i) pages += ChapterPageMap(book->Chapter(i), book.get()).Pages.size();
        seconds.push_back(Seconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("pages %zu pagemap_s %.6f\n", pages, seconds[seconds.size() / 2]);
    return 0;
}

int Search(const char* path, std::string_view text, int runs) {
    auto book = TBook::Init(path);
    if (!book) return Fail("the book did not open", path);
    std::vector<double> seconds;
    for (int r = 0; r < std::max(runs, 1); ++r) {
        int chapter = 1;
        std::int32_t line = 0;
        auto start = std::chrono::steady_clock::now();
        bool found = book->Search(text, chapter, line);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (found) return Fail("found a text that is not there", text);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.6f\n", seconds[seconds.size() / 2]);
    return 0;
}

// Find all: every line holding text, as the Find all list gathers them.
int FindAll(const char* path, std::string_view text, int runs) {
    auto book = TBook::Init(path);
    if (!book) return Fail("the book did not open", path);
    std::vector<double> seconds;
    std::int64_t lines = 0;
    for (int r = 0; r < std::max(runs, 1); ++r) {
        auto start = std::chrono::steady_clock::now();
        const TMatchList list = FindAllMatches(*book, text);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        lines = static_cast<std::int64_t>(list.Hits.size()) + list.More;
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("lines %lld findall_s %.6f\n", static_cast<long long>(lines), seconds[seconds.size() / 2]);
    return 0;
}

int Rewrap(const char* path, int runs) {
    TLooseOptions options;
    options.ScreenWidth = 80;
    TLoadError why{};
    auto book = InitLooseBook(
        {path}, ".", "bench", &why, [](const TChapter&, int, int) {}, [] { return false; }, options);
    if (!book || book->Count() < 2) return Fail("the text did not open", path);
    PChapter chapter = book->Chapter(1);
    std::vector<double> seconds;
    for (int r = 0; r < std::max(runs, 1); ++r) {
        chapter->Rewrap(80);
        auto start = std::chrono::steady_clock::now();
        chapter->Rewrap(60);
        seconds.push_back(Seconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("lines %d styled %d rewrap_s %.4f\n", chapter->Lines->Count, chapter->Styles.Empty() ? 0 : 1,
                seconds[seconds.size() / 2]);
    return 0;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: lecterna_bench_cli corpus FILE MB [docs] | load BOOK | print BOOK OUT [numbers] | pagemap BOOK RUNS | "
        "search BOOK TEXT RUNS | findall BOOK TEXT RUNS | rewrap TEXT RUNS\n");
    return 2;
}

}  // namespace
}  // namespace lecterna

int main(int argc, char** argv) {
    using namespace lecterna;
    if (argc < 3) return Usage();
    const std::string_view command = argv[1];
    if (command == "corpus" && (argc == 4 || (argc == 5 && std::string_view(argv[4]) == "docs"))) {
        const long long mb = std::atoll(argv[3]);
        if (mb <= 0) return Usage();
        return bench::WriteCorpus(argv[2], mb * 1000 * 1000, argc == 5) ? 0 : Fail("cannot write", argv[2]);
    }
    if (command == "load" && argc == 3) return Load(argv[2]);
    if (command == "print" && argc == 4) return Print(argv[2], argv[3], false);
    if (command == "print" && argc == 5 && std::string_view(argv[4]) == "numbers") return Print(argv[2], argv[3], true);
    if (command == "pagemap" && argc == 4) return PageMap(argv[2], std::atoi(argv[3]));
    if (command == "rewrap" && argc == 4) return Rewrap(argv[2], std::atoi(argv[3]));
    if (command == "search" && argc == 5) return Search(argv[2], argv[3], std::atoi(argv[4]));
    if (command == "findall" && argc == 5) return FindAll(argv[2], argv[3], std::atoi(argv[4]));
    return Usage();
}
