#include "app/finding/match_count.h"

#include <algorithm>

#include "book/line_matcher.h"

namespace lecterna {

bool TMatchCount::Place(const TBook& book, const std::string& text, TSearchOptions options, bool wholeBook, int chapter,
                        std::int32_t line, std::int64_t& number, std::int64_t& count) {
    const int scope = wholeBook ? 0 : chapter;
    if (book_ != &book || text_ != text || !(options_ == options) || chapter_ != scope) {
        const std::int64_t first = FirstLines, slice = SliceLines;
        Clear();
        FirstLines = first;
        SliceLines = slice;
        book_ = &book;
        text_ = text;
        options_ = options;
        chapter_ = scope;
        pattern_ = std::make_unique<TSearchPattern>(text, options);
        at_ = wholeBook ? 1 : chapter;
        last_ = wholeBook ? book.Count() - 1 : chapter;
        done_ = !pattern_->Ok() || text.empty() || at_ < 1 || last_ >= book.Count();
        CountOn(FirstLines);
    }
    // The match shown is always counted, so its number is exact.
    if (!done_ && (at_ < chapter || (at_ == chapter && atLine_ <= line))) CountOn(INT64_MAX, chapter, line);
    const auto before = [](const TMatchHit& a, const TMatchHit& b) {
        return a.Chapter != b.Chapter ? a.Chapter < b.Chapter : a.Line < b.Line;
    };
    const TMatchHit here{chapter, line};
    const auto at = std::lower_bound(hits_.begin(), hits_.end(), here, before);
    if (at == hits_.end() || at->Chapter != chapter || at->Line != line) return false;
    number = (at - hits_.begin()) + 1;
    count = Count();
    return true;
}

bool TMatchCount::Step() {
    if (!done_) CountOn(SliceLines);
    return !done_;
}

void TMatchCount::CountOn(std::int64_t budget, int stopChapter, std::int32_t stopLine) {
    while (!done_ && budget > 0) {
        PChapter c = book_->Chapter(at_);
        std::int32_t end = c->Lines->Count - 1;  // the last line of this stretch
        if (at_ == stopChapter) end = std::min(end, stopLine);
        end = static_cast<std::int32_t>(
            std::min<std::int64_t>(end, std::int64_t{atLine_} + std::min<std::int64_t>(budget, INT32_MAX) - 1));
        if (atLine_ <= end) {
            budget -= end - atLine_ + 1;
            ForEachMatchingLine(*c, TLineMatcher(*pattern_, c->ReadAs), atLine_, end, [this](std::int32_t l) {
                hits_.push_back({at_, l});
                return true;
            });
            atLine_ = end + 1;
        }
        if (atLine_ >= c->Lines->Count) {
            atLine_ = 0;
            if (++at_ > last_) done_ = true;
        }
        if (at_ == stopChapter && atLine_ > stopLine) break;
        if (stopChapter && at_ > stopChapter) break;
    }
}

}  // namespace lecterna
