#pragma once
// TBookPrintJob: prints every chapter of a book in file order, each as a TChapterPrintJob on this job's
// device, so each chapter starts on a new page, at its own first line, and numbers its pages afresh from
// its own "StartPage", or on from the chapter before it for NEXT. The "Book" section's "Margins", "Header", "Footer"
// and "PageNumbers" decide the options of every chapter; a chapter carries numbers only when its own "PageNumbers" is
// on as well. A book without a "Book" section prints nothing. The job borrows the book, which must outlive it.
#include <memory>

#include "book/book.h"
#include "print/chapter_print_job.h"
#include "print/collection_print_job.h"

namespace lecterna {

class TBookPrintJob : public TCollectionPrintJob {
public:
    // Empty when book is nullptr.
    static std::unique_ptr<TBookPrintJob> Init(PBook book);

    PBook Book() const { return static_cast<PBook>(List); }

    void Run() override;
    // Asks the job of each chapter, with the options Run gives it.
    bool LacksRoomForText(std::int32_t& top, std::int32_t& bottom) override;

protected:
    TBookPrintJob() = default;

private:
    // Adds the options of the "Book" section; false when the book has none.
    bool ReadBookOptions();
    // The job of chapter as Run runs it, on this job's device; empty when it cannot be built.
    std::unique_ptr<TChapterPrintJob> ChapterJob(PChapter chapter);
    void PrintChapter(PChapter chapter);

    std::int64_t nextPage_ = 1;  // the page after the last chapter printed
};
using PBookPrintJob = TBookPrintJob*;

}  // namespace lecterna
