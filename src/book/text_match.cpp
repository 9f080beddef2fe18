/*
 * Tries each start in turn, folding only the line's bytes, so a small letter in the needle never
 * matches.
 */
#include "book/text_match.h"

#include "objects/ascii_fold.h"

namespace lecterna {

std::size_t FindUpper(std::string_view line, std::string_view upperNeedle, std::size_t from) {
    if (upperNeedle.empty() || upperNeedle.size() > line.size()) return std::string_view::npos;
    // The size check above keeps this from wrapping; a from beyond lastStart skips the loop and
    // gives npos.
    const std::size_t lastStart = line.size() - upperNeedle.size();
    for (std::size_t at = from; at <= lastStart; ++at) {
        std::size_t j = 0;
        while (j < upperNeedle.size() && UpCase(line[at + j]) == upperNeedle[j]) ++j;
        if (j == upperNeedle.size()) return at;
    }
    return std::string_view::npos;
}

}  // namespace lecterna
