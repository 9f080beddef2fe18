#include "app/finding/match_count.h"

#include <algorithm>

#include "book/pattern_search.h"

namespace lecterna {

bool TMatchCount::Place(const TBook& book, const std::string& text, TSearchOptions options, bool wholeBook, int chapter,
                        std::int32_t line, std::int64_t& number, std::int64_t& count) {
    const int scope = wholeBook ? 0 : chapter;
    if (book_ != &book || text_ != text || !(options_ == options) || chapter_ != scope) {
        book_ = &book;
        text_ = text;
        options_ = options;
        chapter_ = scope;
        const TSearchPattern pattern(text, options);
        hits_.clear();
        if (wholeBook) {
            hits_ = FindAllPatternMatches(book, pattern, SIZE_MAX).Hits;
        } else {
            for (std::int32_t l : ChapterMatchLines(book, pattern, chapter)) hits_.push_back({chapter, l});
        }
    }
    const auto before = [](const TMatchHit& a, const TMatchHit& b) {
        return a.Chapter != b.Chapter ? a.Chapter < b.Chapter : a.Line < b.Line;
    };
    const TMatchHit here{chapter, line};
    const auto at = std::lower_bound(hits_.begin(), hits_.end(), here, before);
    if (at == hits_.end() || at->Chapter != chapter || at->Line != line) return false;
    number = (at - hits_.begin()) + 1;
    count = static_cast<std::int64_t>(hits_.size());
    return true;
}

}  // namespace lecterna
