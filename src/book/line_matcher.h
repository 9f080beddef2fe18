#pragma once
// TLineMatcher: a search made ready for the lines of one chapter, whatever its options: the book's own
// plain search (search_text.h) or a search pattern (search_pattern.h). ForEachMatchingLine finds the
// matching lines of a chapter in one pass over the long stretches its store keeps them in: a fast scan
// for bytes every matching line must hold finds the candidates, and only their lines are matched.
//
// A matcher borrows the pattern it was made from, which must outlive it, and like the pattern serves one
// thread at a time.
#include <cstdint>
#include <string>
#include <string_view>

#include "book/chapter.h"
#include "book/search_pattern.h"
#include "book/search_text.h"
#include "objects/function_ref.h"

namespace lecterna {

class TLineMatcher {
public:
    // The book's own plain search for text (case folded, whole characters).
    TLineMatcher(std::string_view text, TEncoding lines);
    // A search by pattern; a plain pattern (no options) is the book's own search for its text.
    TLineMatcher(const TSearchPattern& pattern, TEncoding lines);

    // Nothing can match: an empty text, a pattern that is not valid, a character the lines cannot hold.
    bool Empty() const { return empty_; }
    bool Matches(std::string_view line) const;
    // The same for a line in which a scan found its first candidate at byte at (npos: at its length byte).
    bool MatchesFrom(std::string_view line, std::size_t at) const;

    // What a scan of the stored bytes looks for. Needle: the upper-cased ASCII text itself (a to z folded);
    // Bytes: any of up to four bytes; High: any byte from 0x80; Every: no scan, each line is matched.
    enum class TScan { Needle, Bytes, High, Every };
    TScan Scan() const { return scan_; }
    // The first place in [p, end) where a match may touch, or end.
    const char* NextCandidate(const char* p, const char* end) const;

private:
    void ScanFor(std::string_view needed, TEncoding lines);

    TEncoding lines_;
    const TSearchPattern* pattern_ = nullptr;  // null: the plain search
    TSearchText plain_;
    bool empty_ = false;
    TScan scan_ = TScan::Every;
    std::string bytes_;  // Needle: the needle; Bytes: the bytes
};

// Receives each matching line in order; false stops the scan.
using TLineFound = TFunctionRef<bool(std::int32_t line)>;

// Calls found for each line first .. last of chapter that matcher matches, in order, until found says
// stop. False when it was stopped, true when the lines ran out. Lines outside 0 .. Count-1 are not looked at.
bool ForEachMatchingLine(const TChapter& chapter, const TLineMatcher& matcher, std::int32_t first, std::int32_t last,
                         TLineFound found);

}  // namespace lecterna
