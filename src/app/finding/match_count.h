#pragma once
// TMatchCount: where the match shown stands among all the lines that match ("match 3 of 57"), for the
// book when the search goes over the book, else for the chapter of the match. The matching lines of the
// last search are kept, so going from match to match counts nothing again; a new text, new options,
// another scope or another book counts afresh.
#include <cstdint>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/find_all.h"
#include "book/search_pattern.h"

namespace lecterna {

class TMatchCount {
public:
    // The number (from 1) of the line at line of chapter among the matching lines, and their count; false
    // when that line is not one of them.
    bool Place(const TBook& book, const std::string& text, TSearchOptions options, bool wholeBook, int chapter,
               std::int32_t line, std::int64_t& number, std::int64_t& count);
    // Forgets what was counted (the book it named is going).
    void Clear() { *this = TMatchCount{}; }

private:
    const TBook* book_ = nullptr;
    std::string text_;
    TSearchOptions options_;
    int chapter_ = 0;  // 0: the whole book
    std::vector<TMatchHit> hits_;  // in book order
};

}  // namespace lecterna
