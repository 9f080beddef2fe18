#include "book/pattern_search.h"

#include <algorithm>

#include "book/line_matcher.h"

namespace lecterna {

bool IsPlainSearch(const TSearchPattern& pattern) { return pattern.Options() == TSearchOptions{}; }

bool SearchBook(const TBook& book, const TSearchPattern& pattern, int& chapter, std::int32_t& line) {
    if (chapter < 1) return false;
    for (; chapter < book.Count(); ++chapter) {
        PChapter c = book.Chapter(chapter);
        const TLineMatcher matcher(pattern, c->ReadAs);
        std::int32_t found = -1;
        ForEachMatchingLine(*c, matcher, std::max(line, 0), c->Lines->Count - 1, [&found](std::int32_t at) {
            found = at;
            return false;
        });
        if (found >= 0) {
            line = found;
            return true;
        }
        line = 0;
    }
    return false;
}

bool SearchBookBack(const TBook& book, const TSearchPattern& pattern, int& chapter, std::int32_t& line) {
    if (chapter < 1 || chapter >= book.Count()) return false;
    std::int32_t from = line;
    for (int c = chapter; c >= 1; --c) {
        PChapter ch = book.Chapter(c);
        const TLineMatcher matcher(pattern, ch->ReadAs);
        const std::int32_t count = matcher.Empty() ? 0 : ch->Lines->Count;
        for (std::int32_t i = std::min(from, count - 1); i >= 0; --i)
            if (matcher.Matches(ch->Line(i))) {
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
    if (chapter < 1 || chapter >= book.Count()) return lines;
    PChapter c = book.Chapter(chapter);
    ForEachMatchingLine(*c, TLineMatcher(pattern, c->ReadAs), 0, c->Lines->Count - 1, [&lines](std::int32_t line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

TMatchList FindAllPatternMatches(const TBook& book, const TSearchPattern& pattern, std::size_t limit) {
    TMatchList list;
    list.Text = pattern.Text();
    list.Options = pattern.Options();
    // One pass over each chapter's text.
    for (int chapter = 1; chapter < book.Count(); ++chapter) {
        PChapter c = book.Chapter(chapter);
        ForEachMatchingLine(*c, TLineMatcher(pattern, c->ReadAs), 0, c->Lines->Count - 1, [&](std::int32_t line) {
            if (list.Hits.size() < limit)
                list.Hits.push_back({chapter, line});
            else
                ++list.More;
            return true;
        });
    }
    return list;
}

}  // namespace lecterna
