// TBook: the backward search, for going back through the matches.
#include <algorithm>
#include <cstdint>

#include "book/book.h"
#include "book/search_text.h"
#include "book/text_utils.h"

namespace lecterna {

bool TBook::SearchBack(std::string_view text, int& chapter, std::int32_t& line) const {
    if (chapter < 1 || chapter >= Count()) return false;
    if (text.empty()) return false;
    const TSearchText utf8(text, TEncoding::Utf8), cp437(text, TEncoding::Cp437);
    std::int32_t from = line;
    for (int c = chapter; c >= 1; --c) {
        PChapter ch = Chapter(c);
        const TSearchText& needle = ch->ReadAs == TEncoding::Utf8 ? utf8 : cp437;
        const std::int32_t count = needle.Empty() ? 0 : ch->Lines->Count;
        for (std::int32_t i = std::min(from, count - 1); i >= 0; --i) {
            if (needle.In(ch->Line(i))) {
                chapter = c;
                line = i;
                return true;
            }
        }
        from = INT32_MAX;
    }
    return false;
}

}  // namespace lecterna
