#include "print/book_print_job.h"

namespace lecterna {

std::unique_ptr<TBookPrintJob> TBookPrintJob::Init(PBook book) {
    std::unique_ptr<TBookPrintJob> job(new TBookPrintJob);
    if (!job->InitCollection(book)) return nullptr;
    return job;
}

bool TBookPrintJob::ReadBookOptions() {
    PProfileSection section = Book()->FindSection(kBookSection);
    if (!section) return false;
    if (section->GetBoolean("Margins")) {
        Options |= poMargins;
        // Each chapter job reads its own; the book's tell what a job that printed no page lacked.
        MarginLeft = section->GetByte("MarginLeft");
        MarginRight = section->GetByte("MarginRight");
    }
    if (section->GetBoolean("PageNumbers")) Options |= poPageNumbers;
    if (section->GetBoolean("Header")) Options |= poHeader;
    if (section->GetBoolean("Footer")) Options |= poFooter;
    return true;
}

void TBookPrintJob::Run() {
    if (!Device || !ReadBookOptions()) return;
    // Starts afresh, so that a second Run does not number on from the first.
    nextPage_ = 1;
    for (int i = 1; i < Book()->Count(); ++i) PrintChapter(Book()->Chapter(i));
}

bool TBookPrintJob::LacksRoomForText(std::int32_t& top, std::int32_t& bottom) {
    if (!ReadBookOptions()) return false;
    for (int i = 1; i < Book()->Count(); ++i) {
        auto job = ChapterJob(Book()->Chapter(i));
        if (job && job->LacksRoomForText(top, bottom)) return true;
    }
    return false;
}

std::unique_ptr<TChapterPrintJob> TBookPrintJob::ChapterJob(PChapter chapter) {
    auto job = TChapterPrintJob::InitAfter(chapter, Book(), nextPage_);
    if (!job) return nullptr;
    job->Device = Device;
    job->Options = Options;
    if (!chapter->GetBoolean("PageNumbers")) job->Options &= ~poPageNumbers;
    return job;
}

// A chapter whose job cannot be built leaves LineNo and nextPage_ as the chapter before it set
// them.
void TBookPrintJob::PrintChapter(PChapter chapter) {
    auto job = ChapterJob(chapter);
    if (!job) return;  // left out; the next chapter follows
    // LineNo goes on counting line ends across the book; the text position stays the chapter's own.
    job->LineNo = LineNo;
    job->Run();
    LineNo = job->LineNo;
    nextPage_ = job->PageNo;  // where a NEXT chapter after it starts
}

}  // namespace lecterna
