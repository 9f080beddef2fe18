#include "book/find_all.h"

namespace lecterna {

TMatchList FindAllMatches(const TBook& book, std::string_view text, std::size_t limit) {
    TMatchList list;
    list.Text = std::string(text);
    int chapter = 1;
    std::int32_t line = 0;
    while (book.Search(text, chapter, line)) {
        if (list.Hits.size() < limit)
            list.Hits.push_back({chapter, line});
        else
            ++list.More;
        ++line;
    }
    return list;
}

}  // namespace lecterna
