#pragma once
// TChapterPrintJob: prints one chapter with the print settings of its book. The header line is the
// chapter's title without "~" marks, the footer line the book's "Title", and the page numbers follow the
// chapter's own "PageNumbers", "StartPage" and "PageNumberStyle" (roman or decimal). Settings are read
// from the "Book" section at construction: "LinesPerPage" always, the four margins only with "Margins",
// and "Header" and "Footer"; a missing key reads as 0 or False. The job borrows the chapter, its lines and
// the book, which must outlive it.
#include <memory>

#include "book/book.h"
#include "print/collection_print_job.h"

namespace lecterna {

class TChapterPrintJob : public TLinesPrintJob {
public:
    // A job for chapter with the settings of CurrentBook; empty when chapter is nullptr. Without an open
    // book every setting reads as missing.
    static std::unique_ptr<TChapterPrintJob> Init(PChapter chapter);
    // The same with the settings of book, the book that holds chapter (nullptr: none).
    static std::unique_ptr<TChapterPrintJob> Init(PChapter chapter, PBook book);

    PChapter Chapter = nullptr;  // borrowed
    PBook Book = nullptr;        // borrowed; where the settings and the footer title come from

    // The book's title, cut to leave 15 columns for the page number; nothing when even that is no room.
    void PrintFooter() override;
    // The chapter's title; with margins cut at the right margin, and nothing when the line starts past it.
    void PrintHeader() override;
    // The page-number field when the job and the chapter both number pages, then the line end.
    void PrintPageNumber() override;

protected:
    TChapterPrintJob() = default;
    // The fallible step of Init: false when chapter is nullptr or has no line store.
    bool InitChapter(PChapter chapter, PBook book);

private:
    void ReadSettings();
};
using PChapterPrintJob = TChapterPrintJob*;

}  // namespace lecterna
