#include "book/pattern_search.h"

#include <algorithm>

namespace lecterna {

bool IsPlainSearch(const TSearchPattern& pattern) { return pattern.Options() == TSearchOptions{}; }

bool SearchBook(const TBook& book, const TSearchPattern& pattern, int& chapter, std::int32_t& line) {
    if (IsPlainSearch(pattern)) return book.Search(pattern.Text(), chapter, line);
    if (chapter < 1 || !pattern.Ok()) return false;
    for (; chapter < book.Count(); ++chapter) {
        PChapter c = book.Chapter(chapter);
        for (std::int32_t i = std::max(line, 0); i < c->Lines->Count; ++i)
            if (pattern.Matches(c->Line(i))) {
                line = i;
                return true;
            }
        line = 0;
    }
    return false;
}

bool SearchBookBack(const TBook& book, const TSearchPattern& pattern, int& chapter, std::int32_t& line) {
    if (IsPlainSearch(pattern)) return book.SearchBack(pattern.Text(), chapter, line);
    if (chapter < 1 || chapter >= book.Count() || !pattern.Ok()) return false;
    std::int32_t from = line;
    for (int c = chapter; c >= 1; --c) {
        PChapter ch = book.Chapter(c);
        for (std::int32_t i = std::min(from, ch->Lines->Count - 1); i >= 0; --i)
            if (pattern.Matches(ch->Line(i))) {
                chapter = c;
                line = i;
                return true;
            }
        from = INT32_MAX;
    }
    return false;
}

std::vector<std::int32_t> ChapterMatchLines(const TBook& book, const TSearchPattern& pattern, int chapter) {
    std::vector<std::int32_t> lines;
    if (chapter < 1 || chapter >= book.Count() || !pattern.Ok() || pattern.Text().empty()) return lines;
    PChapter c = book.Chapter(chapter);
    const std::int32_t last = c->Lines->Count - 1;
    if (IsPlainSearch(pattern)) {
        for (std::int32_t line = 0; line <= last && c->Search(pattern.Text(), line, last, line); ++line)
            lines.push_back(line);
        return lines;
    }
    for (std::int32_t i = 0; i <= last; ++i)
        if (pattern.Matches(c->Line(i))) lines.push_back(i);
    return lines;
}

TMatchList FindAllPatternMatches(const TBook& book, const TSearchPattern& pattern, std::size_t limit) {
    if (IsPlainSearch(pattern)) return FindAllMatches(book, pattern.Text(), limit);
    TMatchList list;
    list.Text = pattern.Text();
    if (!pattern.Ok()) return list;
    for (int chapter = 1; chapter < book.Count(); ++chapter) {
        PChapter c = book.Chapter(chapter);
        for (std::int32_t i = 0; i < c->Lines->Count; ++i) {
            if (!pattern.Matches(c->Line(i))) continue;
            if (list.Hits.size() < limit)
                list.Hits.push_back({chapter, i});
            else
                ++list.More;
        }
    }
    return list;
}

}  // namespace lecterna
