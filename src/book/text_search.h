#pragma once
// Case-folding substring search for the book's text search: a to z match their capitals, nothing else folds.
// The needle is upper-cased once by the caller; the line is never copied.
#include <string_view>

namespace lecterna {

// True when upperNeedle (already upper-cased, a to z only) occurs in line with a to z read as capitals.
// An empty needle never matches.
bool ContainsUpper(std::string_view line, std::string_view upperNeedle);

}  // namespace lecterna
