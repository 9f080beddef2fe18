#include "book/text_search.h"

#include <bit>
#include <cstdint>

#include "book/byte_scan.h"
#include "objects/ascii_fold.h"

namespace lecterna {

namespace {

bool RestMatches(const char* at, std::string_view upperNeedle) {
    for (std::size_t j = 1; j < upperNeedle.size(); ++j)
        if (UpCase(at[j]) != upperNeedle[j]) return false;
    return true;
}

// One byte of the needle as a word test: a capital letter matches itself and its small letter, which
// differ only in bit 5, so setting that bit in every byte makes exactly those two equal to the small letter.
struct TByteTest {
    explicit TByteTest(char upper) {
        const bool letter = upper >= 'A' && upper <= 'Z';
        fold = letter ? kEveryByte * 0x20 : 0;
        want = letter ? static_cast<char>(upper | 0x20) : upper;
        pattern = kEveryByte * static_cast<unsigned char>(want);
    }
    // The high bit of each byte of the word at p that may match (every match is flagged).
    std::uint64_t Flags(const char* p) const { return AnyZeroByte((LoadWord(p) | fold) ^ pattern); }
    bool Matches(char c) const { return static_cast<char>(fold ? (c | 0x20) : c) == want; }

    std::uint64_t fold;
    std::uint64_t pattern;
    char want;
};

}  // namespace

bool ContainsUpper(std::string_view line, std::string_view upperNeedle) {
    if (upperNeedle.empty() || upperNeedle.size() > line.size()) return false;
    const std::size_t tail = upperNeedle.size() - 1;
    const TByteTest first(upperNeedle[0]), last(upperNeedle[tail]);
    const char* p = line.data();
    const char* end = p + (line.size() - tail);  // one past the last possible start
    // Eight starts at a time: only where both the first and the last byte of the needle fit is the rest
    // compared. The flag order follows the byte order of a little-endian word.
    for (; std::endian::native == std::endian::little && end - p >= 8; p += 8) {
        std::uint64_t flags = first.Flags(p) & last.Flags(p + tail);
        while (flags) {
            const char* at = p + std::countr_zero(flags) / 8;
            if (first.Matches(*at) && RestMatches(at, upperNeedle)) return true;
            flags &= flags - 1;
        }
    }
    for (; p < end; ++p)
        if (first.Matches(*p) && RestMatches(p, upperNeedle)) return true;
    return false;
}

}  // namespace lecterna
