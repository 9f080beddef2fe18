#pragma once
// The page numbers of a chapter as it prints, and page numbers as the user reads and types them. A
// chapter job numbers its pages from its "StartPage" when its "PageNumbers" is on, else from 1; roman
// numbers are used when it also has "PageNumberStyle" ROMAN.
#include <cstdint>
#include <string>
#include <string_view>

#include "book/book.h"

namespace lecterna {

struct TPageSpan {
    std::int64_t First = 1;  // the number of the chapter's first page
    std::int64_t Pages = 0;  // how many pages it prints; 0 for a chapter without lines
    bool Roman = false;  // its numbers print in roman numerals
    std::int64_t Last() const { return First + Pages - 1; }
};

// Lays chapter out with the settings of book (either may be nullptr: no pages) on a device that keeps
// nothing, and counts the pages. Takes as long as printing the chapter, without output.
TPageSpan ChapterPageSpan(PChapter chapter, PBook book);

// page as the user sees it: lowercase roman numerals for roman when 1 to 3999, else decimal.
std::string PageLabel(std::int64_t page, bool roman);

// A page number typed by the user, blanks around it ignored: decimal digits (up to 18), or roman numerals
// in either case written as the printout writes them ("iv", not "iiii"). False for anything else.
bool ParsePageNumber(std::string_view text, std::int64_t& page);

}  // namespace lecterna
