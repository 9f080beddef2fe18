#include "book/text_search.h"

#include <cstdint>

#include "book/ascii_fold.h"
#include "book/byte_scan.h"

namespace lecterna {

namespace {

bool RestMatches(const char* at, std::string_view upperNeedle) {
    for (std::size_t j = 1; j < upperNeedle.size(); ++j)
        if (UpCase(at[j]) != upperNeedle[j]) return false;
    return true;
}

}  // namespace

bool ContainsUpper(std::string_view line, std::string_view upperNeedle) {
    if (upperNeedle.empty() || upperNeedle.size() > line.size()) return false;
    const char first = upperNeedle[0];
    // A capital letter matches itself and its small letter, which differ only in bit 5: setting that bit in
    // every byte makes exactly those two equal to the small letter.
    const bool letter = first >= 'A' && first <= 'Z';
    const std::uint64_t fold = letter ? kEveryByte * 0x20 : 0;
    const char want = letter ? static_cast<char>(first | 0x20) : first;
    const std::uint64_t pattern = kEveryByte * static_cast<unsigned char>(want);
    const char* p = line.data();
    const char* last = p + (line.size() - upperNeedle.size());  // last possible start
    auto candidate = [&](const char* at) { return static_cast<char>(letter ? (*at | 0x20) : *at) == want; };
    while (last - p >= 8) {
        if (AnyZeroByte((LoadWord(p) | fold) ^ pattern)) {
            for (int i = 0; i < 8; ++i)
                if (candidate(p + i) && RestMatches(p + i, upperNeedle)) return true;
        }
        p += 8;
    }
    for (; p <= last; ++p)
        if (candidate(p) && RestMatches(p, upperNeedle)) return true;
    return false;
}

}  // namespace lecterna
