#include "print/chapter_print_job.h"

#include <algorithm>
#include <string>

#include "book/text_utils.h"
#include "print/page_number.h"

namespace lecterna {

std::unique_ptr<TChapterPrintJob> TChapterPrintJob::Init(PChapter chapter) { return Init(chapter, CurrentBook); }

std::unique_ptr<TChapterPrintJob> TChapterPrintJob::Init(PChapter chapter, PBook book) {
    std::unique_ptr<TChapterPrintJob> job(new TChapterPrintJob);
    if (!job->InitChapter(chapter, book)) return nullptr;
    return job;
}

bool TChapterPrintJob::InitChapter(PChapter chapter, PBook book) {
    if (!chapter || !InitLines(chapter->Lines.get())) return false;
    Chapter = chapter;
    Book = book;
    ReadSettings();
    if (chapter->GetBoolean("PageNumbers")) {
        Options |= poPageNumbers;
        PageNo = chapter->GetByte("StartPage");
    }
    return true;
}

void TChapterPrintJob::ReadSettings() {
    if (!Book) {
        LinesPerPage = 0;  // as a book without the key
        return;
    }
    LinesPerPage = Book->GetByte(kBookSection, "LinesPerPage");
    if (Book->GetBoolean(kBookSection, "Margins")) {
        Options |= poMargins;
        MarginBottom = Book->GetByte(kBookSection, "MarginBottom");
        MarginTop = Book->GetByte(kBookSection, "MarginTop");
        MarginLeft = Book->GetByte(kBookSection, "MarginLeft");
        MarginRight = Book->GetByte(kBookSection, "MarginRight");
    }
    if (Book->GetBoolean(kBookSection, "Header")) Options |= poHeader;
    if (Book->GetBoolean(kBookSection, "Footer")) Options |= poFooter;
}

void TChapterPrintJob::PrintHeader() {
    std::string title = StripTildes(Chapter->Name);
    if (Options & poMargins) {
        std::int32_t room = std::max<std::int32_t>(0, std::int32_t{MarginRight} - Column);
        if (static_cast<std::size_t>(room) < title.size()) title.resize(static_cast<std::size_t>(room));
    }
    WriteChars(title);
    TPrintJob::PrintHeader();
}

void TChapterPrintJob::PrintFooter() {
    std::string title = Book ? Book->GetString(kBookSection, "Title") : std::string();
    std::int32_t room = std::max<std::int32_t>(0, std::int32_t{MarginRight} - Column + 1 - 15);
    if (static_cast<std::size_t>(room) < title.size()) title.resize(static_cast<std::size_t>(room));
    WriteChars(title);
    TPrintJob::PrintFooter();
}

void TChapterPrintJob::PrintPageNumber() {
    if ((Options & poPageNumbers) && Chapter->GetBoolean("PageNumbers")) {
        bool roman = UpperCase(Chapter->GetString("PageNumberStyle")) == "ROMAN";
        WritePageNumberField(roman ? RomanPageNumber(PageNo) : std::to_string(PageNo));
    }
    NextLine();
}

}  // namespace lecterna
