#pragma once
// Word-at-a-time byte scanning for the chapter loader and the search: they test eight bytes per step and
// look at single bytes only where a word may hold what they seek.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lecterna {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t kEveryHigh = 0x8080808080808080ULL;

inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Nonzero when some byte of w is below n (n at most 128).
inline std::uint64_t AnyByteBelow(std::uint64_t w, unsigned n) { return (w - kEveryByte * n) & ~w & kEveryHigh; }

// Nonzero when some byte of w is zero.
inline std::uint64_t AnyZeroByte(std::uint64_t w) { return (w - kEveryByte) & ~w & kEveryHigh; }

// How often byte b stands in a typical text, in parts per ten thousand (English prose and its
// punctuation; any other byte is rare): a scan for a needed byte takes the rarest it can.
inline int TypicalByteShare(unsigned char b) {
    static constexpr short kSmall[26] = {650, 120, 220, 340, 1000, 180, 160, 480, 570, 10,  60, 320, 200,
                                         560, 600, 150, 8,   480,  510, 700, 220, 80,  180, 12, 160, 6};
    if (b >= 'a' && b <= 'z') return kSmall[b - 'a'];
    if (b >= 'A' && b <= 'Z') return kSmall[b - 'A'] / 10 + 1;
    if (b == ' ') return 1700;
    if (b == ',' || b == '.') return 100;
    if (b >= '0' && b <= '9') return 30;
    if (b > ' ' && b < 0x7F) return 20;
    return 5;
}

#if defined(__SSE2__)
// A bit for each of the sixteen bytes at p that is a CR, LF or tab; with high, also for each at or above 0x80.
template <bool high>
inline int LineControlMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
    return _mm_movemask_epi8(hit) | (high ? _mm_movemask_epi8(v) : 0);
}
#endif

// The first CR, LF or tab in [p, end), or end.
inline const char* FindLineControl(const char* p, const char* end) {
#if defined(__SSE2__)
    // Sixteen bytes a step: most lines end within two or three.
    for (; end - p >= 16; p += 16)
        if (const int mask = LineControlMask<false>(p)) return p + __builtin_ctz(static_cast<unsigned>(mask));
#endif
    while (end - p >= 8) {
        if (AnyByteBelow(LoadWord(p), 14)) {
            for (int i = 0; i < 8; ++i)
                if (p[i] == '\r' || p[i] == '\n' || p[i] == '\t') return p + i;
        }
        p += 8;
    }
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n' || *p == '\t') return p;
    return end;
}

// The first CR, LF, tab or byte at or above 0x80 in [p, end), or end.
inline const char* FindLineControlOrHigh(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        if (const int mask = LineControlMask<true>(p)) return p + __builtin_ctz(static_cast<unsigned>(mask));
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n' || *p == '\t' || static_cast<unsigned char>(*p) >= 0x80) return p;
    return end;
}

// The first byte of [p, end) at or above 0x80, or end.
inline const char* FindHighByte(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int mask = _mm_movemask_epi8(v)) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; end - p >= 8; p += 8)
        if (LoadWord(p) & kEveryHigh) break;
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return p;
    return end;
}

// Whether [p, end) holds an ESC or a BS: what marks text written for a terminal (SGR, overstrike).
inline bool HasTerminalControl(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i esc = _mm_set1_epi8('\x1b'), bs = _mm_set1_epi8('\b');
    for (; end - p >= 64; p += 64) {  // four loads a test: the scan runs at the speed of memory
        __m128i hit = _mm_setzero_si128();
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(v, esc), _mm_cmpeq_epi8(v, bs)));
        }
        if (_mm_movemask_epi8(hit)) return true;
    }
#endif
    for (; p < end; ++p)
        if (*p == '\x1b' || *p == '\b') return true;
    return false;
}

}  // namespace lecterna
