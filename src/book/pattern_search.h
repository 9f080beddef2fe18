#pragma once
// Searches of a book by a search pattern of any options (search_pattern.h), in the book's order and
// over hidden chapters too, as the book's own text search goes. A plain text with case ignored and no
// whole-word rule is the book's own search; each goes through a chapter's text in one pass
// (line_matcher.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "book/book.h"
#include "book/find_all.h"
#include "book/search_pattern.h"

namespace lecterna {

// True when pattern looks for what the book's own text search finds.
bool IsPlainSearch(const TSearchPattern& pattern);

// As TBook::Search: the next line matching pattern from line `line` of chapter `chapter` on, then every
// later chapter from line 0; false (chapter Count, line 0) when none does.
bool SearchBook(const TBook& book, const TSearchPattern& pattern, int& chapter, std::int32_t& line);
// As TBook::SearchBack: the nearest matching line at or before line `line` of chapter `chapter`.
bool SearchBookBack(const TBook& book, const TSearchPattern& pattern, int& chapter, std::int32_t& line);
// The lines of chapter `chapter` (a book item index) that match pattern, in order.
std::vector<std::int32_t> ChapterMatchLines(const TBook& book, const TSearchPattern& pattern, int chapter);
// As FindAllMatches, by pattern.
TMatchList FindAllPatternMatches(const TBook& book, const TSearchPattern& pattern, std::size_t limit = kMaxListedHits);

}  // namespace lecterna
