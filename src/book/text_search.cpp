#include "book/text_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "book/byte_scan.h"
#include "objects/ascii_fold.h"

namespace lecterna {

namespace {

bool RestMatches(const char* at, std::string_view upperNeedle) {
    for (std::size_t j = 1; j + 1 < upperNeedle.size(); ++j)
        if (UpCase(at[j]) != upperNeedle[j]) return false;
    return true;
}

// One byte of the needle as a test on many text bytes at once: a capital letter matches itself and its small
// letter, which differ only in bit 5, so setting that bit in every byte makes exactly those two equal to the
// small letter.
struct TByteTest {
    explicit TByteTest(char upper) {
        const bool letter = upper >= 'A' && upper <= 'Z';
        fold = letter ? 0x20 : 0;
        want = letter ? static_cast<char>(upper | 0x20) : upper;
    }
    bool Matches(char c) const { return static_cast<char>(c | fold) == want; }
    // The high bit of each byte of the word at p that matches.
    std::uint64_t WordFlags(const char* p) const {
        return AnyZeroByte((LoadWord(p) | kEveryByte * fold) ^ kEveryByte * static_cast<unsigned char>(want));
    }

    char fold;
    char want;
};

// The last starts, from p on, one at a time or eight at a time in a machine word; the flag order follows the
// byte order of a little-endian word.
std::size_t FindWordsFrom(const char* begin, const char* p, const char* end, std::string_view upperNeedle) {
    const std::size_t tail = upperNeedle.size() - 1;
    const TByteTest first(upperNeedle[0]), last(upperNeedle[tail]);
    auto hit = [&](const char* at) {
        return first.Matches(*at) && last.Matches(at[tail]) && RestMatches(at, upperNeedle);
    };
    for (; std::endian::native == std::endian::little && end - p >= 8; p += 8)
        for (std::uint64_t f = first.WordFlags(p) & last.WordFlags(p + tail); f; f &= f - 1)
            if (const char* at = p + std::countr_zero(f) / 8; hit(at)) return at - begin;
    for (; p < end; ++p)
        if (hit(p)) return p - begin;
    return std::string_view::npos;
}

#if defined(__SSE2__)
// Sixteen starts a step, 32 while they last. No load reaches past the text: the last starts are tested by
// a block that ends where the text ends and overlaps starts already tested, and a text too short for one
// block is copied into a buffer first.
std::size_t FindSse2(std::string_view text, std::string_view upperNeedle) {
    const std::size_t tail = upperNeedle.size() - 1;
    const TByteTest first(upperNeedle[0]), last(upperNeedle[tail]);
    const __m128i firstFold = _mm_set1_epi8(first.fold), firstWant = _mm_set1_epi8(first.want);
    const __m128i lastFold = _mm_set1_epi8(last.fold), lastWant = _mm_set1_epi8(last.want);
    auto flags = [&](const char* at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + tail));
        const __m128i fa = _mm_cmpeq_epi8(_mm_or_si128(a, firstFold), firstWant);
        const __m128i fb = _mm_cmpeq_epi8(_mm_or_si128(b, lastFold), lastWant);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(fa, fb)));
    };
    const char* const begin = text.data();
    const std::size_t starts = text.size() - tail;
    if (starts < 16) {
        constexpr std::size_t kShort = 32;  // texts up to this long take one step from the buffer
        if (text.size() > kShort) return FindWordsFrom(begin, begin, begin + starts, upperNeedle);
        alignas(16) char buffer[kShort + 16] = {};
        std::memcpy(buffer, begin, text.size());
        for (unsigned f = flags(buffer) & ((1u << starts) - 1); f; f &= f - 1)
            if (const std::size_t at = std::countr_zero(f); RestMatches(begin + at, upperNeedle)) return at;
        return std::string_view::npos;
    }
    const char* p = begin;
    const char* const end = begin + starts;  // one past the last start
    // Two blocks of 16 starts a step: candidates are rare, so the loop is mostly loads and compares.
    for (; end - p >= 32; p += 32) {
        const std::uint32_t both = flags(p) | flags(p + 16) << 16;
        for (std::uint32_t f = both; f; f &= f - 1)
            if (const char* at = p + std::countr_zero(f); RestMatches(at, upperNeedle)) return at - begin;
    }
    for (; end - p >= 16; p += 16)
        for (unsigned f = flags(p); f; f &= f - 1)
            if (const char* at = p + std::countr_zero(f); RestMatches(at, upperNeedle)) return at - begin;
    if (p == end) return std::string_view::npos;
    const char* const block = end - 16;  // its first 16 - (end - p) starts were tested above
    for (unsigned f = flags(block) & ~((1u << (p - block)) - 1); f; f &= f - 1)
        if (const char* at = block + std::countr_zero(f); RestMatches(at, upperNeedle)) return at - begin;
    return std::string_view::npos;
}
#endif

}  // namespace

std::size_t FindUpperPortable(std::string_view text, std::string_view upperNeedle) {
    if (upperNeedle.empty() || upperNeedle.size() > text.size()) return std::string_view::npos;
    const char* const begin = text.data();
    return FindWordsFrom(begin, begin, begin + (text.size() - upperNeedle.size() + 1), upperNeedle);
}

std::size_t FindUpper(std::string_view text, std::string_view upperNeedle) {
#if defined(__SSE2__)
    if (upperNeedle.empty() || upperNeedle.size() > text.size()) return std::string_view::npos;
    return FindSse2(text, upperNeedle);
#else
    return FindUpperPortable(text, upperNeedle);
#endif
}

}  // namespace lecterna
