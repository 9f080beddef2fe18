#pragma once
// TPageMap: where a chapter's printed pages begin, found by running the real chapter print job on a
// device that keeps no bytes and records, at each page begin, the text line the page starts with and
// the page number the job prints on it. So the viewer's page breaks, the frame's page number and Go to
// a page can never disagree with the paper: any change to the layout or the numbering of print jobs
// shows in the map too.
//
// The map is plain data: one entry per page, in order, with strictly rising first lines (every page
// holds at least one text line). A chapter without lines has no pages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "book/book.h"
#include "print/print_device.h"
#include "print/print_job.h"

namespace lecterna {

struct TPageStart {
    std::int32_t FirstLine = 0;  // 0-based index of the page's first text line
    std::int64_t Number = 1;  // the page's number as the job counts it
};

struct TPageMap {
    std::vector<TPageStart> Pages;
    bool Roman = false;  // the chapter prints its page numbers in roman numerals

    // The index in Pages of the page that prints line (a line before the first page counts as on it,
    // one past the last as on the last); -1 when there are no pages.
    std::ptrdiff_t PageOfLine(std::int32_t line) const;
    // The number of page index as printed (PageLabel); "" for an index outside Pages.
    std::string Label(std::ptrdiff_t index) const;
    // The index of the first page whose number is number, or -1.
    std::ptrdiff_t FindNumber(std::int64_t number) const;
};

// The device: records each page begin of job (borrowed, must outlive the device) into map (borrowed).
class TPageMapDevice final : public TPrintDevice {
public:
    TPageMapDevice(const TPrintJob& job, TPageMap& map);
    void BeginPage() override;
    TPlainLines PlainLines() override;

private:
    const TPrintJob& job_;
    TPageMap& map_;
};

// Lays chapter out with the settings of book, as File > Print would, and maps its pages. Either may be
// nullptr: a missing chapter has no pages, a missing book reads every setting as missing. Takes about as
// long as printing the chapter, without output.
TPageMap ChapterPageMap(PChapter chapter, PBook book);

// The pages of a chapter as one span of numbers, taken from its page map.
struct TPageSpan {
    std::int64_t First = 1;  // the number of the chapter's first page (without pages, where it would start)
    std::int64_t Pages = 0;  // how many pages it prints; 0 for a chapter without lines
    bool Roman = false;  // its numbers print in roman numerals
    std::int64_t Last() const { return First + Pages - 1; }
};
TPageSpan ChapterPageSpan(PChapter chapter, PBook book);

}  // namespace lecterna
