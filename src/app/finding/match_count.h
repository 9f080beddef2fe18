#pragma once
// TMatchCount: where the match shown stands among all the lines that match ("match 3 of 57"), for the
// book when the search goes over the book, else for the chapter of the match. A small book is counted at
// once; in a big one Place counts as far as the match shown (so its number is exact) and Step counts the
// rest in slices from idle time, the total growing ("match 3 of 57+") until it is complete. The matching
// lines of the last search are kept, so going from match to match counts nothing again; a new text, new
// options, another scope or another book counts afresh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/find_all.h"
#include "book/search_pattern.h"

namespace lecterna {

class TMatchCount {
public:
    // The number (from 1) of the line at line of chapter among the matching lines, and how many are
    // counted so far; false when that line is not one of them.
    bool Place(const TBook& book, const std::string& text, TSearchOptions options, bool wholeBook, int chapter,
               std::int32_t line, std::int64_t& number, std::int64_t& count);
    // Counts on through at most SliceLines more lines; true while more is left.
    bool Step();
    bool Complete() const { return done_; }
    std::int64_t Count() const { return static_cast<std::int64_t>(hits_.size()); }
    // Forgets what was counted (the book it named is going).
    void Clear() { *this = TMatchCount{}; }

    std::int64_t FirstLines = 1000000;  // counted at once by Place: a book this small never shows "+"
    std::int64_t SliceLines = 100000;  // a few milliseconds of counting

private:
    // Counts through at most budget lines, stopping after line stop of chapter stopChapter when given.
    void CountOn(std::int64_t budget, int stopChapter = 0, std::int32_t stopLine = -1);

    const TBook* book_ = nullptr;
    std::string text_;
    TSearchOptions options_;
    int chapter_ = 0;  // 0: the whole book
    std::unique_ptr<TSearchPattern> pattern_;
    int at_ = 0, last_ = 0;  // the chapter counted now, and the last to count
    std::int32_t atLine_ = 0;
    bool done_ = true;
    std::vector<TMatchHit> hits_;  // in book order
};

}  // namespace lecterna
