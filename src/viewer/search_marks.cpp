#include "viewer/search_marks.h"

#include "book/search_text.h"

namespace lecterna {

namespace {

TSearchMarks gMarks;

}  // namespace

const TSearchMarks& SearchMarks() { return gMarks; }

void SetSearchMarks(std::string_view text, const TChapter* chapter, std::int32_t line, TSearchOptions options) {
    gMarks.Text = std::string(text);
    gMarks.Pattern.reset();
    if (!(options == TSearchOptions{}) && !text.empty()) {
        auto pattern = std::make_shared<TSearchPattern>(text, options);
        if (pattern->Ok()) gMarks.Pattern = std::move(pattern);
    }
    gMarks.HitChapter = text.empty() ? nullptr : chapter;
    gMarks.HitLine = text.empty() ? -1 : line;
    gMarks.HitNumber = gMarks.HitCount = 0;
    gMarks.HitCountPartial = false;
}

void ClearSearchMarks() { gMarks = TSearchMarks{}; }

void RestoreSearchMarks(const TSearchMarks& marks) { gMarks = marks; }

void SetSearchMarkCount(std::int64_t number, std::int64_t count, bool partial) {
    gMarks.HitNumber = number;
    gMarks.HitCount = count;
    gMarks.HitCountPartial = partial;
}

bool FindMark(const TSearchMarks& marks, std::string_view line, TEncoding lines, std::size_t from, std::size_t& begin,
              std::size_t& end) {
    if (marks.Pattern) {
        // A match of no characters marks nothing: the next one that holds some.
        for (; marks.Pattern->Find(line, lines, from, begin, end); from = begin + 1)
            if (end > begin) return true;
        return false;
    }
    std::size_t length = 0;
    begin = TSearchText(marks.Text, lines).Find(line, from, length);
    if (begin == std::string_view::npos) return false;
    end = begin + length;
    return true;
}

}  // namespace lecterna
