#pragma once
// TLiveSearch: the search as the text is typed, in the Search dialog or at the / and ? prompt. Each
// change starts a scan of the front chapter window's chapter from where the window stood, in slices run
// from the program's idle time, so typing never waits for it; the next change drops it. A match scrolls
// the window to it and marks every match; no match, or a pattern not yet valid, puts the window back and
// shows no marks. Restore puts the window and the marks back as they were at Begin.
#include <cstdint>
#include <string>

#include "book/chapter_scan.h"
#include "book/search_pattern.h"
#include "viewer/search_marks.h"

namespace lecterna {

class TChapterWindow;

class TLiveSearch {
public:
    // Starts following window (nullptr: nothing to move); the scans go from its top line plus skip.
    void Begin(TChapterWindow* window, std::int32_t skip);
    void Edit(const std::string& text, TSearchOptions options, bool backward);
    // Runs one slice; true while more is to do.
    bool Step();
    // The window and the marks as at Begin, and the end of the following.
    void Restore();
    bool Active() const { return window_ != nullptr; }

    // Lines looked at in one slice: a few milliseconds of work.
    static constexpr std::int32_t kSliceLines = 50000;

private:
    void Show(bool found);

    TChapterWindow* window_ = nullptr;  // borrowed while a dialog or prompt runs
    int deltaX_ = 0, deltaY_ = 0;
    std::int32_t from_ = 0;
    TSearchMarks marks_;
    TChapterScan scan_;
    std::string text_;
    TSearchOptions options_;
};

}  // namespace lecterna
