#pragma once
// The marks of the last search, which every chapter viewer draws: on the line of the match shown, the
// first place the text stands in the hit colour; every other place it stands, in any chapter, in the
// quieter mark colour. There is one set for the whole program, as there is one search; whoever runs the
// search sets it, and a viewer clears it on Esc. Changing it redraws nothing: the caller redraws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "book/chapter.h"
#include "book/search_pattern.h"

namespace lecterna {

struct TSearchMarks {
    std::string Text;  // the search text as typed; empty: no marks
    // A search with other options (a pattern, case matched, whole words) marks what it matches instead.
    std::shared_ptr<const TSearchPattern> Pattern;
    const TChapter* HitChapter = nullptr;  // the chapter of the match shown; compared, never read
    std::int32_t HitLine = -1;  // its line there
    // Where the match shown stands among the lines that match, from 1, and how many they are (the
    // chapter's or the book's, as the search went); 0 when not counted.
    std::int64_t HitNumber = 0;
    std::int64_t HitCount = 0;
    bool HitCountPartial = false;  // still counting: HitCount so far ("57+")
    bool Active() const { return !Text.empty(); }
};

const TSearchMarks& SearchMarks();
// Marks text everywhere and its match at line of chapter, as the search options find it; an empty text
// clears the marks.
void SetSearchMarks(std::string_view text, const TChapter* chapter, std::int32_t line, TSearchOptions options = {});
// The next place the marks stand in line (held as lines says: UTF-8 or code page 437) at or after byte from,
// as [begin, end) in bytes; false when none.
bool FindMark(const TSearchMarks& marks, std::string_view line, TEncoding lines, std::size_t from, std::size_t& begin,
              std::size_t& end);
void ClearSearchMarks();
// Puts back marks saved from SearchMarks().
void RestoreSearchMarks(const TSearchMarks& marks);
// Tells where the match shown stands among count matching lines (number from 1); the frame shows it.
void SetSearchMarkCount(std::int64_t number, std::int64_t count, bool partial = false);

}  // namespace lecterna
