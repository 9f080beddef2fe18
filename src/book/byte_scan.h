#pragma once
// Word-at-a-time byte scanning for the chapter loader and the search: they test eight bytes per step and
// look at single bytes only where a word may hold what they seek.
#include <cstdint>
#include <cstring>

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

// The first CR, LF or tab in [p, end), or end.
inline const char* FindLineControl(const char* p, const char* end) {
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

}  // namespace lecterna
