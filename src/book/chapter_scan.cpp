#include "book/chapter_scan.h"

#include <algorithm>

#include "book/line_matcher.h"

namespace lecterna {

void TChapterScan::Start(const TChapter& chapter, std::shared_ptr<const TSearchPattern> pattern, std::int32_t from,
                         bool backward, std::int32_t until) {
    *this = TChapterScan{};
    chapter_ = &chapter;
    pattern_ = std::move(pattern);
    backward_ = backward;
    const std::int32_t count = chapter.Lines ? chapter.Lines->Count : 0;
    next_ = backward ? std::min(from, count - 1) : std::max(from, 0);
    until_ = backward ? std::max(until, 0) : until;
    done_ = !pattern_ || !pattern_->Ok() || pattern_->Text().empty() || next_ < 0 || next_ >= count ||
            (backward ? next_ < until_ : until_ >= 0 && next_ > until_);
}

bool TChapterScan::Step(std::int32_t budget) {
    if (done_) return true;
    const std::int32_t count = chapter_->Lines->Count;
    budget = std::max(budget, 1);
    const TLineMatcher matcher(*pattern_, chapter_->ReadAs);
    if (backward_) {
        const std::int32_t stop = std::max(next_ - budget, until_ - 1);
        for (; next_ > stop; --next_)
            if (matcher.Matches(chapter_->Line(next_))) {
                Found = true;
                Line = next_;
                done_ = true;
                return true;
            }
        done_ = next_ < until_;
        return done_;
    }
    // The end as it is now: a text still read grows meanwhile.
    const std::int32_t end = until_ < 0 ? count - 1 : std::min(until_, count - 1);
    const std::int32_t last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{next_} + budget - 1, end));
    ForEachMatchingLine(*chapter_, matcher, next_, last, [this](std::int32_t line) {
        Found = true;
        Line = line;
        return false;
    });
    next_ = last + 1;
    done_ = Found || next_ > end;
    return done_;
}

}  // namespace lecterna
