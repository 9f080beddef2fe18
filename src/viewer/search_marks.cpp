/*
 * Keeps the program's one set of marks in gMarks. An empty text resets the hit chapter and line
 * too, leaving the same state as ClearSearchMarks.
 */
#include "viewer/search_marks.h"

#include "book/text_utils.h"

namespace lecterna {

namespace {

TSearchMarks gMarks;

}  // namespace

const TSearchMarks& SearchMarks() { return gMarks; }

void SetSearchMarks(std::string_view text, const TChapter* chapter, std::int32_t line) {
    gMarks.Upper = UpperCase(text);
    gMarks.HitChapter = gMarks.Upper.empty() ? nullptr : chapter;
    gMarks.HitLine = gMarks.Upper.empty() ? -1 : line;
}

void ClearSearchMarks() { gMarks = TSearchMarks{}; }

}  // namespace lecterna
