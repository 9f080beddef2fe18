#pragma once
// Where a search text stands in a line, for showing matches: the same folding as the book's search
// (a to z match their capitals, nothing else folds), but giving each place instead of a yes or no.
#include <cstddef>
#include <string_view>

namespace lecterna {

// The first place at or after from where upperNeedle (already upper-cased, a to z only) occurs in line
// with a to z read as capitals; npos when none, and always npos for an empty needle.
std::size_t FindUpper(std::string_view line, std::string_view upperNeedle, std::size_t from = 0);

}  // namespace lecterna
