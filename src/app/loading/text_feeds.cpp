// TBookViewerApp: texts read from pipes while they are shown, and long files read on while their first screen
// is shown. The reading threads only wake the event loop (or read ahead); the new bytes are wrapped, or the
// wrapped blocks appended, here, between events, a slice at a time so that keys are never kept waiting.
#include <chrono>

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
constexpr std::chrono::milliseconds kReadOnSlice{10};

}  // namespace

bool TBookViewerApp::GrowTexts() {
    if (!CurrentBook) return false;
    bool more = false;
    for (int i = 1; i < CurrentBook->Count(); ++i) {
        PChapter chapter = CurrentBook->Chapter(i);
        if (!chapter->Growing()) continue;
        const bool readingOn = chapter->ReadingOn();
        bool grew = false;
        if (readingOn && !readOnShown_) {
            // Its first screen goes out before anything else is read.
            readOnShown_ = true;
            Driver().Wake();
            IdleAgain();
            continue;
        }
        if (readingOn) {
            // A file read on has more at once: a few milliseconds of it, then input is looked at and Idle
            // comes again (a wake-up would skip the input).
            const auto start = std::chrono::steady_clock::now();
            while (chapter->ReadingOn() && std::chrono::steady_clock::now() - start < kReadOnSlice)
                grew = chapter->Grow(kGrowSlice) || grew;
            if (chapter->ReadingOn())
                IdleAgain();
            else
                readOnShown_ = false;
        } else {
            // The first screen first: a small slice while the window holds less than a screenful.
            grew = chapter->Grow(chapter->Lines->Count < Size.Y ? kFirstSlice : kGrowSlice);
            more = more || chapter->Waiting();
        }
        if (!grew || !Desktop) continue;
        // A file read on to its end: its pages, and what its screen cannot show, are known only now.
        const bool read = readingOn && !chapter->ReadingOn();
        bool shown = false;
        Desktop->ForEach([&](TView* v) {
            if (auto* w = dynamic_cast<TChapterWindow*>(v); w && w->Viewer && w->Viewer->Chapter == chapter) {
                w->Viewer->TextChanged();
                if (read) PageMarks.Update(*w);
                shown = true;
            }
        });
        if (read && shown) TellUnshown(*chapter);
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
