#pragma once
// TChapterScan: a search of one chapter taken in slices, so that a caller on the main loop can search a
// chapter of millions of lines between key presses and drop the search when the next key comes.
#include <cstdint>
#include <memory>

#include "book/chapter.h"
#include "book/search_pattern.h"

namespace lecterna {

class TChapterScan {
public:
    // Looks in chapter for pattern from line from on, up to line until (down to it when backward; until
    // below 0 means the chapter's end, or line 0 backward). A pattern that is not valid or empty finds
    // nothing.
    void Start(const TChapter& chapter, std::shared_ptr<const TSearchPattern> pattern, std::int32_t from, bool backward,
               std::int32_t until = -1);
    // Looks through at most budget more lines; true once the scan is over (Found says how).
    bool Step(std::int32_t budget);
    void Stop() { *this = TChapterScan{}; }
    bool Running() const { return chapter_ != nullptr && !done_; }

    bool Found = false;
    std::int32_t Line = -1;  // the matching line, once Found

private:
    const TChapter* chapter_ = nullptr;
    std::shared_ptr<const TSearchPattern> pattern_;
    std::int32_t next_ = 0;
    std::int32_t until_ = -1;  // the last line to look at (forward, -1: the end)
    bool backward_ = false;
    bool done_ = true;
};

}  // namespace lecterna
