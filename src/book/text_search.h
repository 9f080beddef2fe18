#pragma once
// Case-folding substring search for the book's text search: a to z match their capitals, nothing else folds.
// The needle is upper-cased once by the caller; the text is never copied.
//
// The scan tests the needle's first and last byte at many starts at once (16 with SSE2, which every x86-64
// has; 8 in a machine word elsewhere) and compares the rest only where both fit. SearchRuns applies it to
// lines stored back to back, so the per-line cost goes: a hit is mapped back to its line afterwards.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "objects/function_ref.h"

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

// Lines stored back to back: the bytes Begin .. End hold the non-empty ones of lines FirstLine .. EndLine - 1,
// each as its length byte followed by its bytes; empty lines take no bytes.
struct TTextRun {
    const char* Begin;
    const char* End;
    std::int32_t FirstLine;
    std::int32_t EndLine;
};

// The store behind the runs: the line of run `run` whose length byte or text holds p (-1 for none), and
// line index as its length byte and text (nullptr for an empty line).
using TRunLineOf = TFunctionRef<std::int32_t(std::size_t run, const char* p)>;
using TRunLineAt = TFunctionRef<const char*(std::int32_t index)>;
// Whether a hit at byte at of line counts after all (a match must be whole characters).
using TRunAccept = TFunctionRef<bool(std::string_view line, std::size_t at)>;

// The first line from line `first` on whose text holds upperNeedle, the runs (in line order) scanned as
// whole stretches; a hit that takes in a length byte or runs into the next line does not count. -1 when no
// line holds it, and for an empty needle. accept, when given, may refuse a hit.
std::int32_t SearchRuns(std::span<const TTextRun> runs, std::string_view upperNeedle, std::int32_t first,
                        TRunLineOf lineOf, TRunLineAt lineAt, const TRunAccept* accept = nullptr);

}  // namespace lecterna
