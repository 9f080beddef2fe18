#include "book/find_all.h"

#include "book/pattern_search.h"

namespace lecterna {

TMatchList FindAllMatches(const TBook& book, std::string_view text, std::size_t limit) {
    return FindAllPatternMatches(book, TSearchPattern(text, TSearchOptions{}), limit);
}

}  // namespace lecterna
