#include "print/chapter_print_job.h"

#include <algorithm>
#include <string>

#include "book/text_utils.h"
#include "print/page_number.h"

namespace lecterna {

namespace {

// The index of chapter in book; 0 when it is not one of its chapters.
int ChapterIndex(PBook book, PChapter chapter) {
    if (!book) return 0;
    // Chapters are looked up from index 1, which leaves 0 free to mean not found; NextStartPage
    // answers 1 for it.
    for (int i = 1; i < book->Count(); ++i)
        if (book->Chapter(i) == chapter) return i;
    return 0;
}

}  // namespace

bool NumbersInRoman(const TChapter& chapter) {
    return chapter.GetBoolean("PageNumbers") && UpperCase(chapter.GetString("PageNumberStyle")) == "ROMAN";
}

bool StartsAfterPrevious(const TChapter& chapter) { return UpperCase(Trim(chapter.GetString("StartPage"))) == "NEXT"; }

std::int64_t NextStartPage(PBook book, int index) {
    if (!book || index <= 1 || index >= book->Count()) return 1;
    auto follows = [&](int i) {
        PChapter c = book->Chapter(i);
        return c->GetBoolean("PageNumbers") && StartsAfterPrevious(*c);
    };
    // Back to the nearest chapter whose start does not hang on the one before it.
    int first = index - 1;
    while (first > 1 && follows(first)) --first;
    std::int64_t next = 1;
    for (int i = first; i < index; ++i) {
        auto job = TChapterPrintJob::InitAfter(book->Chapter(i), book, next);
        if (!job) continue;  // left out of the printout, so it takes no pages
        TNullPrintDevice device;
        job->Device = &device;
        job->Run();
        next = job->PageNo;
    }
    return next;
}

std::unique_ptr<TChapterPrintJob> TChapterPrintJob::Init(PChapter chapter, PBook book) {
    std::unique_ptr<TChapterPrintJob> job(new TChapterPrintJob);
    if (!job->InitChapter(chapter, book)) return nullptr;
    return job;
}

std::unique_ptr<TChapterPrintJob> TChapterPrintJob::InitAfter(PChapter chapter, PBook book, std::int64_t nextPage) {
    std::unique_ptr<TChapterPrintJob> job(new TChapterPrintJob);
    // Clamped to 0 because InitChapter takes a negative value as the request to work the number
    // out itself.
    if (!job->InitChapter(chapter, book, nextPage < 0 ? 0 : nextPage)) return nullptr;
    return job;
}

bool TChapterPrintJob::InitChapter(PChapter chapter, PBook book, std::int64_t nextPage) {
    if (!chapter || !InitLines(chapter->Lines.get())) return false;
    Chapter = chapter;
    TextUtf8 = chapter->ReadAs == TEncoding::Utf8;
    TextKeepsBytes = chapter->KeptBytes != 0;
    Book = book;
    ReadSettings();
    if (chapter->GetBoolean("PageNumbers")) {
        Options |= poPageNumbers;
        if (!StartsAfterPrevious(*chapter))
            PageNo = chapter->GetByte("StartPage");
        else
            PageNo = nextPage >= 0 ? nextPage : NextStartPage(book, ChapterIndex(book, chapter));
    }
    return true;
}

TChapterPrintJob::TChapterPrintJob(const TChapterPrintJob& other)
    : TLinesPrintJob(other),
      Chapter(other.Chapter),
      Book(other.Book),
      pageTexts_(other.pageTexts_ ? std::make_unique<TPageTexts>(*other.pageTexts_) : nullptr) {}

bool TChapterPrintJob::PrintPlainBody(std::int32_t count, bool margins, TPlainLines lines) {
    PrintPlainLines(count, margins, lines);
    return true;
}

bool TChapterPrintJob::PlainPages() const { return true; }

std::shared_ptr<const TFormFeedLines> TChapterPrintJob::FindFormFeeds() {
    if (List != Chapter->Lines.get()) return TLinesPrintJob::FindFormFeeds();
    auto found = Chapter->FormFeedLines();
    if (found->empty() || found->back().Line < LineCount) return found;
    auto kept = std::make_shared<TFormFeedLines>(*found);
    while (!kept->empty() && kept->back().Line >= LineCount) kept->pop_back();
    return kept;
}

std::span<const TStyleSpan> TChapterPrintJob::LineStyles(std::int32_t line) {
    if (List != Chapter->Lines.get() || line >= LineCount) return {};
    return Chapter->Styles.Of(line);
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

TChapterPrintJob::TPageTexts TChapterPrintJob::ReadPageTexts() const {
    TPageTexts texts;
    texts.Header = StripTildes(Chapter->Name);
    if (Book) texts.Footer = Book->GetString(kBookSection, "Title");
    texts.Numbered = Chapter->GetBoolean("PageNumbers");
    texts.Roman = NumbersInRoman(*Chapter);
    return texts;
}

// The result may refer to fresh, so the caller's object must outlive every view taken from it.
const TChapterPrintJob::TPageTexts& TChapterPrintJob::PageTexts(TPageTexts& fresh) const {
    if (pageTexts_) return *pageTexts_;
    fresh = ReadPageTexts();
    return fresh;
}

void TChapterPrintJob::Run() {
    pageTexts_ = std::make_unique<TPageTexts>(ReadPageTexts());
    if (Device) SkipFormFeedLines();
    if (Device && !AtEnd()) Device->BeginChapter(pageTexts_->Header);
    TLinesPrintJob::Run();
    pageTexts_.reset();
}

void TChapterPrintJob::BeginPage() {
    TPageTexts fresh;
    const TPageTexts& texts = PageTexts(fresh);
    const bool numbered = (Options & poPageNumbers) && texts.Numbered;
    Device->LabelPage(numbered ? PageLabel(PageNo, texts.Roman) : std::string());
    TLinesPrintJob::BeginPage();
}

void TChapterPrintJob::PrintHeader() {
    TPageTexts fresh;
    std::string_view title = PageTexts(fresh).Header;
    if (Options & poMargins) title = FitColumns(title, std::int32_t{MarginRight} - Column);
    WriteChars(title);
    TPrintJob::PrintHeader();
}

void TChapterPrintJob::PrintFooter() {
    TPageTexts fresh;
    std::string_view title = PageTexts(fresh).Footer;
    title = FitColumns(title, std::int32_t{MarginRight} - Column + 1 - 15);
    WriteChars(title);
    TPrintJob::PrintFooter();
}

void TChapterPrintJob::PrintPageNumber() {
    TPageTexts fresh;
    const TPageTexts& texts = PageTexts(fresh);
    if ((Options & poPageNumbers) && texts.Numbered) WritePageNumberField(PageLabel(PageNo, texts.Roman));
    NextLine();
}

}  // namespace lecterna
