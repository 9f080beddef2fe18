#pragma once
// Case-folding substring search for the book's text search: a to z match their capitals, nothing else folds.
// The needle is upper-cased once by the caller; the text is never copied.
//
// The scan tests the needle's first and last byte at many starts at once (16 with SSE2, which every x86-64
// has; 8 in a machine word elsewhere) and compares the rest only where both fit. The chapter search
// applies it to lines stored back to back (line_matcher.h).
#include <cstddef>
#include <string_view>

namespace lecterna {

// The first offset in text where upperNeedle (already upper-cased, a to z only) occurs with a to z read as
// capitals; npos when it does not, and for an empty needle.
std::size_t FindUpper(std::string_view text, std::string_view upperNeedle);

// The same answer by the scan FindUpper uses where there is no SSE2, eight starts a machine word; built on
// every machine so that its tests run everywhere.
std::size_t FindUpperPortable(std::string_view text, std::string_view upperNeedle);

// True when upperNeedle occurs in line (FindUpper finds it).
inline bool ContainsUpper(std::string_view line, std::string_view upperNeedle) {
    return FindUpper(line, upperNeedle) != std::string_view::npos;
}

}  // namespace lecterna
