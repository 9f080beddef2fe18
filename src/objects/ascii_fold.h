#pragma once
// Small byte helpers for every layer that compares names or text without regard to case (profiles,
// chapter search, file names, hot letters): case folding changes a to z only, and only the space character
// is a blank. They never allocate, so lookups and searches can use them per comparison.
#include <cstddef>
#include <string_view>

namespace lecterna {

inline constexpr char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// True when a and b are equal once both are upper-cased (a to z only).
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpCase(a[i]) != UpCase(b[i])) return false;
    return true;
}

// s without its leading and trailing spaces (character 32 only; tabs stay).
inline std::string_view TrimSpaces(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

}  // namespace lecterna
