#pragma once
// What drawing and cutting text ask of a code point at every character, kept in a table for the Basic
// Multilingual Plane that fills as its code points are first met (those above it are worked out each
// time): its columns (CharColumns) and whether it is a plain character (IsPlainChar: between two plain ones
// there is always a break) that the screen shows as itself (ShownChar). Safe from any thread.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "objects/utf8_text.h"

namespace lecterna {

struct TCharTraits {
    std::uint8_t Columns = 1;
    bool Plain = false;
    bool AsItself = false;  // plain, and shown as itself
};

namespace char_traits {
inline constexpr std::uint8_t kKnown = 1, kPlain = 2, kWide = 4, kAsItself = 8;
// One byte of the bits above for each code point below U+10000; 0 until it is first asked for.
extern std::atomic<std::uint8_t> gBmp[0x10000];
std::uint8_t Learn(char32_t cp);
}  // namespace char_traits

inline TCharTraits CharTraits(char32_t cp) {
    using namespace char_traits;
    std::uint8_t bits = cp < 0x10000 ? gBmp[cp].load(std::memory_order_relaxed) : 0;
    if (bits == 0) bits = Learn(cp);
    return {static_cast<std::uint8_t>(bits & kWide ? 2 : 1), (bits & kPlain) != 0, (bits & kAsItself) != 0};
}

// A run of characters from at of three bytes each that are plain, wide and shown as themselves (most of
// the CJK scripts), at most max of them: each(cp) is called for each and at moves past them. Returns how
// many; one not yet in the table ends the run (CharTraits learns it).
template <class TEach>
inline std::size_t WideRun(std::string_view text, std::size_t& at, std::size_t max, TEach each) {
    using namespace char_traits;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = 0, i = at;
    for (; n < max && i + 3 <= text.size(); ++n, i += 3) {
        // One test for the three bytes' forms.
        if (((p[i] & 0xF0u) ^ 0xE0u) | ((p[i + 1] & 0xC0u) ^ 0x80u) | ((p[i + 2] & 0xC0u) ^ 0x80u)) break;
        const char32_t cp = (char32_t{p[i] & 0x0Fu} << 12) | (char32_t{p[i + 1] & 0x3Fu} << 6) | (p[i + 2] & 0x3Fu);
        // No wide character lies below U+0800 or among the surrogates: the table turns those forms away.
        if (gBmp[cp].load(std::memory_order_relaxed) != (kKnown | kPlain | kWide | kAsItself)) break;
        each(cp);
    }
    at = i;
    return n;
}

// NextChar, with ASCII and the common two and three byte forms read here.
inline char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const std::size_t left = text.size() - at;
    if (p[0] < 0x80) {
        ++at;
        return p[0];
    }
    if (left >= 2 && (p[0] & 0xE0) == 0xC0 && p[0] >= 0xC2 && (p[1] & 0xC0) == 0x80) {
        at += 2;
        return (char32_t{p[0] & 0x1Fu} << 6) | (p[1] & 0x3Fu);
    }
    if (left >= 3 && (p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        const char32_t cp = (char32_t{p[0] & 0x0Fu} << 12) | (char32_t{p[1] & 0x3Fu} << 6) | (p[2] & 0x3Fu);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            at += 3;
            return cp;
        }
    }
    return NextChar(text, at);
}

}  // namespace lecterna
