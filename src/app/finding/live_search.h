#pragma once
// TLiveSearch: the search as the text is typed, in the Search dialog or at the / and ? prompt. Each
// change starts a scan from where the front chapter window stood, in slices run from the program's idle
// time, so typing never waits for it; the next change drops it. Down, the scan goes on through the later
// chapters of the book and, as the dialog's scope says, again from the start of the book or of the
// chapter up to where it began; up, through the chapters before. A match shows its chapter in the window,
// scrolled to it, and marks every match; no match, or a pattern not yet valid, puts the window back and
// shows no marks. Restore puts the window and the marks back as they were at Begin.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/chapter_scan.h"
#include "book/search_pattern.h"
#include "viewer/search_marks.h"

namespace lecterna {

class TChapterWindow;

// Where a scan down goes once the book's last chapter is done.
enum class TLiveWrap {
    None,  // nowhere: it ends there
    BookStart,  // on from the first chapter
    ChapterStart,  // on from the start of the chapter it began in
};

class TLiveSearch {
public:
    // Starts following window (nullptr: nothing to move), a window of book (nullptr: of no book, so only
    // its own chapter is searched); the scans go from its top line plus skip.
    void Begin(TChapterWindow* window, std::int32_t skip, TBook* book = nullptr);
    void Edit(const std::string& text, TSearchOptions options, bool backward, TLiveWrap wrap = TLiveWrap::None);
    // Runs one slice; true while more is to do.
    bool Step();
    // The window and the marks as at Begin, and the end of the following.
    void Restore();
    bool Active() const { return window_ != nullptr; }

    // Lines looked at in one slice: a few milliseconds of work.
    static constexpr std::int32_t kSliceLines = 50000;

private:
    // Lines from .. until of a chapter (until -1: to its end going down, 0 going up).
    struct TStretch {
        PChapter Chapter;
        std::int32_t From, Until;
    };
    void Show(bool found);
    // The window back on its chapter, where it stood.
    void PutBack();
    // Starts the scan of stretch at_; the lines it holds, at most.
    std::int64_t StartStretch();

    TChapterWindow* window_ = nullptr;  // borrowed while a dialog or prompt runs
    TBook* book_ = nullptr;
    PChapter chapter_ = nullptr;  // the window's chapter at Begin
    int deltaX_ = 0, deltaY_ = 0;
    std::int32_t from_ = 0;
    TSearchMarks marks_;
    TChapterScan scan_;
    std::shared_ptr<const TSearchPattern> pattern_;
    std::vector<TStretch> stretches_;
    std::size_t at_ = 0;
    std::int64_t size_ = 0;  // the lines of stretch at_
    bool backward_ = false;
    bool searching_ = false;
    std::string text_;
    TSearchOptions options_;
};

}  // namespace lecterna
