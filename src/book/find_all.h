#pragma once
// Every line of a book that holds a text, in book order, hidden chapters too: the data of a Find all
// list. The search is the book's own (same folding, a match within one stored line); a line is listed
// once however often the text stands in it. Up to limit lines are kept, the rest only counted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "book/book.h"
#include "book/search_pattern.h"

namespace lecterna {

struct TMatchHit {
    int Chapter = 0;  // book item index, 1 .. Count-1
    std::int32_t Line = 0;  // 0-based line index in that chapter
};

struct TMatchList {
    std::string Text;  // what was searched for
    TSearchOptions Options;  // and how
    std::vector<TMatchHit> Hits;  // at most the limit asked for
    std::int64_t More = 0;  // matching lines past the limit, counted and not kept
    std::string Title;  // the list window's title; empty for that of Find all
    std::vector<std::string> Labels;  // by hit, shown instead of its line (an index's entries); or empty
};

inline constexpr std::size_t kMaxListedHits = 100000;

TMatchList FindAllMatches(const TBook& book, std::string_view text, std::size_t limit = kMaxListedHits);

}  // namespace lecterna
