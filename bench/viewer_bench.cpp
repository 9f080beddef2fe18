// Scrolling a chapter window by a page on the memory driver: PgDn through the vertical bar, the redraw of
// the viewer and the flush to the driver. The cost must not depend on the chapter's length: a chapter of
// 10,000,000 lines scrolls at the speed of one of 1,000, because the viewer reads only the visible lines.
// Both page through their last 1,000 lines, so the caches hold the same amount of text in both runs.
// BM_ScrollScript pages through 1,000 UTF-8 lines of one script, each filling the window's 76 columns: a
// page of CJK, accented Latin or combining sequences must redraw about as fast as one of ASCII.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "objects/utf8_text.h"
#include "terminal/memory_driver.h"
#include "tui/application.h"
#include "tui/desktop.h"
#include "tui/scroll_bar.h"
#include "viewer/chapter_window.h"

namespace lecterna {
namespace {

// One chapter of lines like those of a manual, made once per size and kept for the program's run. The lines
// go into the store as the loader puts them there, so the viewer reads them as it reads a loaded book.
TChapter& ChapterOf(std::int64_t lines) {
    static std::map<std::int64_t, std::unique_ptr<TChapter>> made;
    auto& c = made[lines];
    if (!c) {
        c = TChapter::Init("Bench");
        std::string text = "The quick brown fox jumps over the lazy dog, line ";
        for (std::int64_t i = 0; i < lines; ++i) {
            const std::string line = text + std::to_string(i);
            char* room = c->Lines->LineRoom();
            if (!room) break;
            std::memcpy(room, line.data(), line.size());
            if (!c->Lines->AppendLine(line.size())) break;
        }
    }
    return *c;
}

void BM_ScrollPage(benchmark::State& state) {
    TChapter& chapter = ChapterOf(state.range(0));
    TMemoryDriver driver(80, 25);
    auto app = TApplication::Init(driver);
    TChapterWindow* w = TChapterWindow::Init(Desktop->GetExtent(), &chapter).release();
    Desktop->Insert(w);
    TScrollBar* bar = w->Viewer->VScrollBar;
    const std::int32_t first = std::max<std::int32_t>(0, chapter.Lines->Count - 1'000);
    w->Viewer->ScrollTo(0, first);
    TEvent pgDn;
    pgDn.SetKey(kbPgDn);
    for (auto _ : state) {
        if (bar->Value == bar->Max) {
            w->Viewer->ScrollTo(0, first);
        } else {
            TEvent e = pgDn;
            w->HandleEvent(e);
        }
        app->Screen().Flush();
        benchmark::DoNotOptimize(w->Viewer->Delta.Y);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["lines"] = static_cast<double>(chapter.Lines->Count);
    TView::Destroy(w);
}
BENCHMARK(BM_ScrollPage)->Arg(1'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

// The sample word of each script, repeated to fill a line of 76 columns.
const char* const kWords[] = {
    "lorem ipsum ",  // ASCII: 12 columns
    "K\u00f6ln \u00e6r\u00f8 ",  // Latin with accents: 10 columns
    "\u65e5\u672c\u8a9e\u306e\u6587 ",  // CJK: 11 columns
    "e\u0301te\u0301 a\u0308 ",  // combining sequences: 7 columns
};
const char* const kNames[] = {"ascii", "latin", "cjk", "combining"};

TChapter& ScriptChapter(int script) {
    static std::map<int, std::unique_ptr<TChapter>> made;
    auto& c = made[script];
    if (!c) {
        c = TChapter::Init("Bench");
        c->ReadAs = TEncoding::Utf8;
        std::string line;
        while (TextColumns(line + kWords[script]) <= 76) line += kWords[script];
        for (int i = 0; i < 1'000; ++i) {
            char* room = c->Lines->LineRoom();
            if (!room) break;
            std::memcpy(room, line.data(), line.size());
            if (!c->Lines->AppendLine(line.size())) break;
        }
    }
    return *c;
}

void BM_ScrollScript(benchmark::State& state) {
    const int script = static_cast<int>(state.range(0));
    TChapter& chapter = ScriptChapter(script);
    TMemoryDriver driver(80, 25);
    auto app = TApplication::Init(driver);
    TChapterWindow* w = TChapterWindow::Init(Desktop->GetExtent(), &chapter).release();
    Desktop->Insert(w);
    TScrollBar* bar = w->Viewer->VScrollBar;
    TEvent pgDn;
    pgDn.SetKey(kbPgDn);
    for (auto _ : state) {
        if (bar->Value == bar->Max) {
            w->Viewer->ScrollTo(0, 0);
        } else {
            TEvent e = pgDn;
            w->HandleEvent(e);
        }
        app->Screen().Flush();
        benchmark::DoNotOptimize(w->Viewer->Delta.Y);
    }
    state.SetLabel(kNames[script]);
    state.SetItemsProcessed(state.iterations());
    TView::Destroy(w);
}
BENCHMARK(BM_ScrollScript)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lecterna
