#pragma once
// TPrintWidth: while it lives, the open book's texts wrapped for the screen are wrapped at the print width
// (book.h's TPrintWidthScope), for the print job, the page range dialog and the preview; the chapter
// windows keep the file line on top they had.
#include <utility>
#include <vector>

#include "book/book.h"
#include "viewer/chapter_window.h"

namespace lecterna {

class TPrintWidth {
public:
    // windows: the desk's chapter windows (TReadingDesk::ChapterWindows).
    TPrintWidth(PBook book, const std::vector<TChapterWindow*>& windows) : places_(book, windows), scope_(book) {}

private:
    // The top file line of every chapter window, put back once the texts are wrapped for the screen again.
    class TPlaces {
    public:
        TPlaces(PBook book, const std::vector<TChapterWindow*>& windows) {
            if (!book || book->ScreenWidth == 0) return;
            for (TChapterWindow* w : windows)
                if (w->Viewer && w->Viewer->Chapter)
                    kept_.emplace_back(w->Viewer, w->Viewer->Chapter->FileLineOf(w->Viewer->Delta.Y));
        }
        ~TPlaces() {
            for (auto& [viewer, line] : kept_) {
                viewer->SyncLimit();
                viewer->ScrollTo(viewer->Delta.X, viewer->Chapter->RowOfFileLine(line));
                viewer->DrawView();
            }
        }
        TPlaces(const TPlaces&) = delete;
        TPlaces& operator=(const TPlaces&) = delete;

    private:
        std::vector<std::pair<TChapterViewer*, std::int32_t>> kept_;
    };
    TPlaces places_;  // put back after scope_ has wrapped the texts for the screen again
    TPrintWidthScope scope_;
};

}  // namespace lecterna
