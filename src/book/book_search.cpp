// TBook: the backward search, for going back through the matches.
#include <algorithm>
#include <cstdint>

#include "book/book.h"
#include "book/text_search.h"
#include "book/text_utils.h"

namespace lecterna {

bool TBook::SearchBack(std::string_view text, int& chapter, std::int32_t& line) const {
    // A book without chapters ends here too: its Count of 1 leaves no valid index.
    if (chapter < 1 || chapter >= Count()) return false;
    const std::string upper = UpperCase(text);
    if (upper.empty()) return false;
    // A start of -1 skips the inner loop for this chapter, and INT32_MAX then makes min() pick the
    // last line of the one before. The results are written only on a hit.
    std::int32_t from = line;
    for (int c = chapter; c >= 1; --c) {
        PChapter ch = Chapter(c);
        const std::int32_t count = ch->Lines->Count;
        for (std::int32_t i = std::min(from, count - 1); i >= 0; --i) {
            if (ContainsUpper(ch->Line(i), upper)) {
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
