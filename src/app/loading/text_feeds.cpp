// TBookViewerApp: texts read from pipes while they are shown. The reading threads only wake the event loop;
// the new bytes are wrapped here, between events, a slice at a time so that keys are never kept waiting.
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "book/text_feed.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

namespace lecterna {

namespace {

// Bytes wrapped before input is looked at again: a few milliseconds of work.
constexpr std::size_t kGrowSlice = std::size_t{4} << 20;
constexpr std::size_t kFirstSlice = std::size_t{16} << 10;

}  // namespace

bool TBookViewerApp::GrowTexts() {
    if (!CurrentBook) return false;
    bool more = false;
    for (int i = 1; i < CurrentBook->Count(); ++i) {
        PChapter chapter = CurrentBook->Chapter(i);
        if (!chapter->Growing()) continue;
        // The first screen first: a small slice while the window holds less than a screenful.
        const bool grew = chapter->Grow(chapter->Lines->Count < Size.Y ? kFirstSlice : kGrowSlice);
        more = more || chapter->Waiting();
        if (!grew || !Desktop) continue;
        Desktop->ForEach([&](TView* v) {
            if (auto* w = dynamic_cast<TChapterWindow*>(v); w && w->Viewer && w->Viewer->Chapter == chapter)
                w->Viewer->TextChanged();
        });
        if (chapter->DroppedLines > 0) OutOfMemory();
    }
    return more;
}

bool TBookViewerApp::ReadingTexts() const {
    if (!CurrentBook) return false;
    for (int i = 1; i < CurrentBook->Count(); ++i)
        if (PChapter c = CurrentBook->Chapter(i); c->Feed && c->Feed->Reading()) return true;
    return false;
}

void TBookViewerApp::StopReadingTexts() {
    if (!CurrentBook) return;
    for (int i = 1; i < CurrentBook->Count(); ++i)
        if (PChapter c = CurrentBook->Chapter(i); c->Feed) c->Feed->Stop();
}

}  // namespace lecterna
