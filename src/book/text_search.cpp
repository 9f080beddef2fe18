#include "book/text_search.h"

#include <bit>
#include <cstdint>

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

#if defined(__SSE2__)
// 16 bytes from p, which may run past the end of the text but not into the next page (so it cannot fault);
// the caller ignores the bytes past the end. Lines are short, and this spares them the byte-by-byte tail.
#if defined(__GNUC__)
__attribute__((no_sanitize_address))
#endif
__m128i
LoadWithinPage(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

bool InOnePage(const char* p) { return (reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - 16; }
#endif

}  // namespace

std::size_t FindUpper(std::string_view text, std::string_view upperNeedle) {
    constexpr std::size_t npos = std::string_view::npos;
    if (upperNeedle.empty() || upperNeedle.size() > text.size()) return npos;
    const std::size_t tail = upperNeedle.size() - 1;
    const TByteTest first(upperNeedle[0]), last(upperNeedle[tail]);
    const char* const begin = text.data();
    const char* p = begin;
    const char* const end = p + (text.size() - tail);  // one past the last possible start
    auto hit = [&](const char* at) {
        return first.Matches(*at) && last.Matches(at[tail]) && RestMatches(at, upperNeedle);
    };
#if defined(__SSE2__)
    const __m128i firstFold = _mm_set1_epi8(first.fold), firstWant = _mm_set1_epi8(first.want);
    const __m128i lastFold = _mm_set1_epi8(last.fold), lastWant = _mm_set1_epi8(last.want);
    auto test = [&](__m128i at, __m128i atTail) {
        const __m128i a = _mm_cmpeq_epi8(_mm_or_si128(at, firstFold), firstWant);
        const __m128i b = _mm_cmpeq_epi8(_mm_or_si128(atTail, lastFold), lastWant);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(a, b)));
    };
    auto flags = [&](const char* at) {
        return test(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + tail)));
    };
    // Two blocks of 16 starts a step: candidates are rare, so the loop is mostly loads and compares.
    for (; end - p >= 32; p += 32) {
        const std::uint32_t both = flags(p) | flags(p + 16) << 16;
        for (std::uint32_t f = both; f; f &= f - 1)
            if (const char* at = p + std::countr_zero(f); RestMatches(at, upperNeedle)) return at - begin;
    }
    for (; end - p >= 16; p += 16)
        for (unsigned f = flags(p); f; f &= f - 1)
            if (const char* at = p + std::countr_zero(f); RestMatches(at, upperNeedle)) return at - begin;
    if (p < end && InOnePage(p) && InOnePage(p + tail)) {  // the last 1 to 15 starts in one step
        const unsigned starts = (1u << (end - p)) - 1;
        for (unsigned f = test(LoadWithinPage(p), LoadWithinPage(p + tail)) & starts; f; f &= f - 1)
            if (const char* at = p + std::countr_zero(f); RestMatches(at, upperNeedle)) return at - begin;
        return npos;
    }
#else
    // Eight starts at a time; the flag order follows the byte order of a little-endian word.
    for (; std::endian::native == std::endian::little && end - p >= 8; p += 8)
        for (std::uint64_t f = first.WordFlags(p) & last.WordFlags(p + tail); f; f &= f - 1)
            if (const char* at = p + std::countr_zero(f) / 8; hit(at)) return at - begin;
#endif
    for (; p < end; ++p)
        if (hit(p)) return p - begin;
    return npos;
}

std::int32_t SearchRuns(std::span<const TTextRun> runs, std::string_view upperNeedle, std::int32_t first,
                        TRunLineOf lineOf, TRunLineAt lineAt) {
    if (upperNeedle.empty()) return -1;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TTextRun& run = runs[r];
        if (run.EndLine <= first) continue;
        const char* p = run.Begin;
        if (run.FirstLine < first) {  // start at the first stored line from `first` on
            p = nullptr;
            for (std::int32_t i = first; i < run.EndLine && !p; ++i) p = lineAt(i);
            if (!p) continue;
        }
        while (p < run.End) {
            const std::size_t at = FindUpper(std::string_view(p, static_cast<std::size_t>(run.End - p)), upperNeedle);
            if (at == std::string_view::npos) break;
            const char* hit = p + at;
            const std::int32_t line = lineOf(r, hit);
            if (line >= 0) {
                const char* text = lineAt(line);
                const char* textEnd = text + 1 + static_cast<unsigned char>(text[0]);
                if (hit > text && hit + upperNeedle.size() <= textEnd) return line;
            }
            p = hit + 1;
        }
    }
    return -1;
}

}  // namespace lecterna
