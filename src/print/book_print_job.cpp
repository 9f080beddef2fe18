#include "print/book_print_job.h"

#include "print/chapter_print_job.h"

namespace lecterna {

std::unique_ptr<TBookPrintJob> TBookPrintJob::Init(PBook book) {
    std::unique_ptr<TBookPrintJob> job(new TBookPrintJob);
    if (!job->InitCollection(book)) return nullptr;
    return job;
}

void TBookPrintJob::Run() {
    if (!Device) return;
    PProfileSection section = Book()->FindSection(kBookSection);
    if (!section) return;
    if (section->GetBoolean("Margins")) Options |= poMargins;
    if (section->GetBoolean("PageNumbers")) Options |= poPageNumbers;
    if (section->GetBoolean("Header")) Options |= poHeader;
    if (section->GetBoolean("Footer")) Options |= poFooter;
    for (int i = 1; i < Book()->Count(); ++i) PrintChapter(Book()->Chapter(i));
}

void TBookPrintJob::PrintChapter(PChapter chapter) {
    auto job = TChapterPrintJob::Init(chapter, Book());
    if (!job) return;  // left out; the next chapter follows
    job->Device = Device;
    job->Options = Options;
    if (!chapter->GetBoolean("PageNumbers")) job->Options &= ~poPageNumbers;
    // LineNo goes on counting line ends across the book; the text position stays the chapter's own.
    job->LineNo = LineNo;
    job->Run();
    LineNo = job->LineNo;
}

}  // namespace lecterna
