#include "app/finding/live_search.h"

#include <algorithm>
#include <memory>

#include "tui/desktop.h"
#include "tui/program.h"
#include "viewer/chapter_window.h"

namespace lecterna {

void TLiveSearch::Begin(TChapterWindow* window, std::int32_t skip, TBook* book) {
    *this = TLiveSearch{};
    if (!window || !window->Viewer || !window->Viewer->Chapter) return;
    window_ = window;
    book_ = book;
    chapter_ = window->Viewer->Chapter;
    deltaX_ = window->Viewer->Delta.X;
    deltaY_ = window->Viewer->Delta.Y;
    from_ = std::max(deltaY_, 0) + skip;
    marks_ = SearchMarks();
}

void TLiveSearch::Edit(const std::string& text, TSearchOptions options, bool backward, TLiveWrap wrap) {
    if (!window_) return;
    text_ = text;
    options_ = options;
    backward_ = backward;
    scan_.Stop();
    searching_ = false;
    pattern_ = std::make_shared<const TSearchPattern>(text, options);
    if (text.empty() || !pattern_->Ok()) {
        Show(false);
        return;
    }
    // The window's chapter from where it stood, then on through the book the way the search goes.
    stretches_.clear();
    stretches_.push_back({chapter_, from_, backward ? 0 : -1});
    const int here = book_ ? book_->IndexOf(static_cast<PProfileSection>(chapter_)) : -1;
    if (here >= 1) {
        if (backward) {
            for (int c = here - 1; c >= 1; --c) stretches_.push_back({book_->Chapter(c), INT32_MAX, 0});
        } else {
            for (int c = here + 1; c < book_->Count(); ++c) stretches_.push_back({book_->Chapter(c), 0, -1});
            if (wrap == TLiveWrap::BookStart)
                for (int c = 1; c < here; ++c) stretches_.push_back({book_->Chapter(c), 0, -1});
            if (wrap != TLiveWrap::None && from_ > 0) stretches_.push_back({chapter_, 0, from_ - 1});
        }
    }
    at_ = 0;
    searching_ = true;
    size_ = StartStretch();
}

std::int64_t TLiveSearch::StartStretch() {
    const TStretch& s = stretches_[at_];
    scan_.Start(*s.Chapter, pattern_, s.From, backward_, s.Until);
    const std::int64_t count = s.Chapter->Lines ? s.Chapter->Lines->Count : 0;
    return backward_ ? std::min<std::int64_t>(s.From, count) + 1 : count - std::max(s.From, 0);
}

bool TLiveSearch::Step() {
    if (!window_ || !searching_) return false;
    // Through stretch after stretch until a slice's lines are looked at.
    for (std::int64_t budget = kSliceLines; budget > 0;) {
        if (scan_.Running() && !scan_.Step(static_cast<std::int32_t>(budget))) return true;
        if (scan_.Found) {
            searching_ = false;
            Show(true);
            return false;
        }
        if (++at_ >= stretches_.size()) {
            searching_ = false;
            Show(false);
            return false;
        }
        budget -= std::max<std::int64_t>(size_, 1);  // at most what the stretch done held
        size_ = StartStretch();
    }
    return true;
}

void TLiveSearch::PutBack() {
    if (window_->Viewer->Chapter != chapter_) window_->SwitchChapter(chapter_);
    window_->Viewer->SyncLimit();
    window_->Viewer->ScrollTo(deltaX_, deltaY_);
}

void TLiveSearch::Show(bool found) {
    if (found) {
        const PChapter chapter = stretches_[at_].Chapter;
        if (window_->Viewer->Chapter != chapter) window_->SwitchChapter(chapter);
        TChapterViewer& viewer = *window_->Viewer;
        SetSearchMarks(text_, chapter, scan_.Line, options_);
        viewer.SyncLimit();
        viewer.ScrollTo(0, scan_.Line);
        viewer.RevealSearchHit();
    } else {
        ClearSearchMarks();
        PutBack();
    }
    if (Desktop) Desktop->DrawView();
}

void TLiveSearch::Restore() {
    if (!window_) return;
    scan_.Stop();
    RestoreSearchMarks(marks_);
    PutBack();
    if (Desktop) Desktop->DrawView();
    *this = TLiveSearch{};
}

}  // namespace lecterna
