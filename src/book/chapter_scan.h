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
    // Looks in chapter for pattern from line from on (down to line 0 when backward). A pattern that is
    // not valid or empty finds nothing.
    void Start(const TChapter& chapter, std::shared_ptr<const TSearchPattern> pattern, std::int32_t from,
               bool backward);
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
    bool backward_ = false;
    bool done_ = true;
};

}  // namespace lecterna
