#pragma once
// TChapterPrintJob: prints one chapter with the print settings of its book. The header line is the
// chapter's title without "~" marks, the footer line the book's "Title", and the page numbers follow the
// chapter's own "PageNumbers", "StartPage" and "PageNumberStyle" (roman or decimal). A "StartPage" of
// NEXT (any case) goes on from the page after the last one of the chapter before it in book order, as
// that one prints on its own (the first chapter: page 1); a chapter that does not number its pages counts
// them from 1. Settings are read
// from the "Book" section at construction: "LinesPerPage" always, the four margins only with "Margins",
// and "Header" and "Footer"; a missing key reads as 0 or False. The job borrows the chapter, its lines and
// the book, which must outlive it.
#include <memory>
#include <string>

#include "book/book.h"
#include "print/collection_print_job.h"

namespace lecterna {

class TChapterPrintJob final : public TLinesPrintJob {
public:
    // A job for chapter with the settings of book, the book that holds chapter; empty when chapter is
    // nullptr. Without a book (nullptr) every setting reads as missing.
    static std::unique_ptr<TChapterPrintJob> Init(PChapter chapter, PBook book);
    // The same, but a "StartPage" of NEXT starts at nextPage, for a caller that has just printed the
    // chapter before (the book job) and so knows the number without laying anything out.
    static std::unique_ptr<TChapterPrintJob> InitAfter(PChapter chapter, PBook book, std::int64_t nextPage);

    PChapter Chapter = nullptr;  // borrowed
    PBook Book = nullptr;  // borrowed; where the settings and the footer title come from

    // The book's title, cut to leave 15 columns for the page number; nothing when even that is no room.
    void PrintFooter() override;
    // The chapter's title; with margins cut at the right margin, and nothing when the line starts past it.
    void PrintHeader() override;
    // The page-number field when the job and the chapter both number pages, then the line end.
    void PrintPageNumber() override;
    // Reads the titles and the chapter's numbering once for the run instead of on every page, and names
    // the chapter to the device.
    void Run() override;
    // Tells the device the page's number as printed, then begins the page.
    void BeginPage() override;

    // A copy on another thread lays out pages as this job would.
    std::unique_ptr<TPrintJob> CopyForPages() const override { return CopyOnStore(*this); }

private:
    friend class TLinesPrintJob;  // CopyOnStore
    TChapterPrintJob() = default;
    TChapterPrintJob(const TChapterPrintJob& other);
    // The fallible step of Init: false when chapter is nullptr or has no line store. nextPage is where a
    // NEXT start page starts; below 0, it is found by laying out the chapters before.
    bool InitChapter(PChapter chapter, PBook book, std::int64_t nextPage = -1);
    // Final, it keeps the plain body hooks of its base.
    bool PrintPlainBody(std::int32_t count, bool margins, TPlainLines lines) override;
    // Its header, footer and page-number line each end one line, as the plain ones do.
    bool PlainPages() const override;
    std::shared_ptr<const TFormFeedLines> FindFormFeeds() override;
    // The chapter's styles (a text read with Highlights), while the job prints the chapter's own lines.
    std::span<const TStyleSpan> LineStyles(std::int32_t line) override;

    void ReadSettings();

    // What the pages print, as read at the start of Run.
    struct TPageTexts {
        std::string Header;
        std::string Footer;
        bool Numbered = false;
        bool Roman = false;
    };
    TPageTexts ReadPageTexts() const;
    // The texts of the run, or outside a run fresh, read into fresh.
    const TPageTexts& PageTexts(TPageTexts& fresh) const;
    std::unique_ptr<TPageTexts> pageTexts_;  // set while Run runs
};
using PChapterPrintJob = TChapterPrintJob*;

// True when chapter numbers its pages ("PageNumbers") in roman numerals ("PageNumberStyle" ROMAN).
bool NumbersInRoman(const TChapter& chapter);

// True when chapter's "StartPage" is NEXT: its numbers go on from the chapter before it.
bool StartsAfterPrevious(const TChapter& chapter);

// The number a NEXT start page of chapter index (1 for the first chapter) of book takes: the page after
// the last one of chapter index - 1, laid out on its own, back to the nearest chapter that starts where
// its own key says. 1 for the first chapter or without a book.
std::int64_t NextStartPage(PBook book, int index);

}  // namespace lecterna
