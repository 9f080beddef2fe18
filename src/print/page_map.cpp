#include "print/page_map.h"

#include <algorithm>
#include <memory>

#include "print/chapter_print_job.h"
#include "print/page_number.h"

namespace lecterna {

std::ptrdiff_t TPageMap::PageOfLine(std::int32_t line) const {
    if (Pages.empty()) return -1;
    auto after = std::upper_bound(Pages.begin(), Pages.end(), line,
                                  [](std::int32_t l, const TPageStart& p) { return l < p.FirstLine; });
    return after == Pages.begin() ? 0 : (after - Pages.begin()) - 1;
}

std::string TPageMap::Label(std::ptrdiff_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Pages.size()) return {};
    return PageLabel(Pages[static_cast<std::size_t>(index)].Number, Roman);
}

std::ptrdiff_t TPageMap::FindNumber(std::int64_t number) const {
    auto it = std::find_if(Pages.begin(), Pages.end(), [&](const TPageStart& p) { return p.Number == number; });
    return it == Pages.end() ? -1 : it - Pages.begin();
}

TPageMapDevice::TPageMapDevice(const TPrintJob& job, TPageMap& map)
    // The map device only watches the pages go by.
    : TPrintDevice(std::make_unique<TNullPrintStream>()), job_(job), map_(map) {}

void TPageMapDevice::BeginPage() {
    TPrintDevice::BeginPage();
    // Relies on the job having set both values for the new page before it calls BeginPage.
    map_.Pages.push_back({job_.TextLine, job_.PageNo});
}

TPlainLines TPageMapDevice::PlainLines() { return StreamLines(); }

namespace {

// The map of chapter, and the number its first page takes (also when it prints none).
TPageMap MapPages(PChapter chapter, PBook book, std::int64_t& first) {
    TPageMap map;
    std::unique_ptr<TChapterPrintJob> job = TChapterPrintJob::Init(chapter, book);
    if (!job) return map;
    first = job->PageNo;
    map.Roman = NumbersInRoman(*chapter);
    TPageMapDevice device(*job, map);
    job->Device = &device;
    job->Run();
    return map;
}

}  // namespace

TPageMap ChapterPageMap(PChapter chapter, PBook book) {
    std::int64_t first = 1;
    return MapPages(chapter, book, first);
}

TPageSpan ChapterPageSpan(PChapter chapter, PBook book) {
    TPageSpan span;
    const TPageMap map = MapPages(chapter, book, span.First);
    span.Pages = static_cast<std::int64_t>(map.Pages.size());
    span.Roman = map.Roman;
    return span;
}

}  // namespace lecterna
