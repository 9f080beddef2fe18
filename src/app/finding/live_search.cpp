#include "app/finding/live_search.h"

#include <algorithm>
#include <memory>

#include "book/book.h"
#include "tui/desktop.h"
#include "tui/program.h"
#include "viewer/chapter_window.h"

namespace lecterna {

void TLiveSearch::Begin(TChapterWindow* window, std::int32_t skip) {
    *this = TLiveSearch{};
    if (!window || !window->Viewer || !window->Viewer->Chapter) return;
    window_ = window;
    deltaX_ = window->Viewer->Delta.X;
    deltaY_ = window->Viewer->Delta.Y;
    from_ = std::max(deltaY_, 0) + skip;
    marks_ = SearchMarks();
}

void TLiveSearch::Edit(const std::string& text, TSearchOptions options, bool backward) {
    if (!window_) return;
    text_ = text;
    options_ = options;
    auto pattern = std::make_shared<const TSearchPattern>(text, options);
    if (text.empty() || !pattern->Ok()) {
        scan_.Stop();
        Show(false);
        return;
    }
    scan_.Start(*window_->Viewer->Chapter, std::move(pattern), from_, backward);
    if (!scan_.Running()) Show(false);
}

bool TLiveSearch::Step() {
    if (!window_ || !scan_.Running()) return false;
    if (!scan_.Step(kSliceLines)) return true;
    Show(scan_.Found);
    return false;
}

void TLiveSearch::Show(bool found) {
    TChapterViewer& viewer = *window_->Viewer;
    if (found) {
        SetSearchMarks(text_, viewer.Chapter, scan_.Line, options_);
        viewer.SyncLimit();
        viewer.ScrollTo(0, scan_.Line);
        viewer.RevealSearchHit();
    } else {
        ClearSearchMarks();
        viewer.ScrollTo(deltaX_, deltaY_);
    }
    if (Desktop) Desktop->DrawView();
}

void TLiveSearch::Restore() {
    if (!window_) return;
    scan_.Stop();
    RestoreSearchMarks(marks_);
    window_->Viewer->ScrollTo(deltaX_, deltaY_);
    if (Desktop) Desktop->DrawView();
    *this = TLiveSearch{};
}

}  // namespace lecterna
