#include "book/book.h"

namespace lecterna {

PBook CurrentBook = nullptr;

bool TBook::ReadBookFile(TLoadError* why) {
    if (!InitLoad(nullptr, why)) return false;
    if (SectionIndex("BOOK") < 0) {
        if (why) *why = {TLoadFault::NoBookSection, 0};
        return false;
    }
    return true;
}

std::unique_ptr<TBook> TBook::Init(std::string_view path, TLoadError* why) {
    return Init(path, why, [](const TChapter&, int, int) {});
}

std::unique_ptr<TBook> TBook::Init(std::string_view path, TLoadError* why, TLoadProgress progress) {
    return Init(path, why, progress, [] { return false; });
}

std::unique_ptr<TBook> TBook::Init(std::string_view path, TLoadError* why, TLoadProgress progress, TLoadCancel cancel) {
    std::unique_ptr<TBook> book(new TBook(path));
    if (!book->ReadBookFile(why)) return {};
    if (!book->LoadChapters(progress, cancel)) {
        if (why) *why = {TLoadFault::Cancelled, 0};
        return {};
    }
    return book;
}

// Chapter() casts a section to TChapter unchecked, which relies on sections being made here.
std::unique_ptr<TProfileSection> TBook::NewSection(std::string_view name) { return TChapter::Init(name); }

std::uint8_t TBook::WrapWidth() const {
    if (!GetBoolean(kBookSection, "Margins")) return 255;
    int left = GetByte(kBookSection, "MarginLeft");
    int right = GetByte(kBookSection, "MarginRight");
    // Margins 5 and 70 give 65; equal or crossed margins give 0, at which LoadText leaves a
    // chapter empty.
    return right > left ? static_cast<std::uint8_t>(right - left) : 0;
}

void TBook::LoadChapters() {
    LoadChapters([](const TChapter&, int, int) {});
}

void TBook::LoadChapters(TLoadProgress progress) {
    LoadChapters(progress, [] { return false; });
}

TTextSettings TBook::LoadDefaults() const {
    TTextSettings defaults;
    // Loose texts are often written for a terminal (man pages, coloured output); a book says so itself.
    defaults.Highlights = Loose;
    if (PProfileSection book = FindSection(kBookSection)) defaults = ReadTextSettings(*book, defaults);
    return defaults;
}

bool TBook::LoadChapter(int index, TLoadCancel cancel) {
    if (index < 1 || index >= Count()) return true;
    bool stop = false;
    auto asked = [&] { return stop || (stop = cancel()); };
    const TChapter::TCancel check = asked;
    Chapter(index)->LoadText(LoadWidth(), LoadDefaults(), &check);
    return !stop;
}

bool TBook::LoadChapters(TLoadProgress progress, TLoadCancel cancel) {
    const std::uint8_t width = LoadWidth();
    const TTextSettings defaults = LoadDefaults();
    // The cancel key is read once: the answer is kept for the checks inside a chapter and between them.
    bool stop = false;
    auto asked = [&] { return stop || (stop = cancel()); };
    const TChapter::TCancel check = asked;
    for (int i = 1; i < Count(); ++i) {
        progress(*Chapter(i), i, Count());
        if (asked()) return false;
        Chapter(i)->LoadText(width, defaults, &check);
        if (stop) return false;
    }
    return true;
}

TPrintWidthScope::TPrintWidthScope(TBook* book, const TChapter* only) : book_(book) {
    if (!book_ || book_->ScreenWidth == 0) return;
    widths_.assign(static_cast<std::size_t>(book_->Count()), 0);
    const std::uint8_t print = book_->WrapWidth();
    for (int i = 1; i < book_->Count(); ++i) {
        PChapter c = book_->Chapter(i);
        if (c->TrackStarts && c->Width() != print && (!only || c == only)) {
            widths_[static_cast<std::size_t>(i)] = c->Width();
            c->Rewrap(print);
        }
    }
}

TPrintWidthScope::~TPrintWidthScope() {
    for (std::size_t i = 1; i < widths_.size() && static_cast<int>(i) < book_->Count(); ++i)
        if (widths_[i] != 0) book_->Chapter(static_cast<int>(i))->Rewrap(widths_[i]);
}

std::int64_t TBook::DroppedLines() const {
    std::int64_t dropped = 0;
    for (int i = 1; i < Count(); ++i) dropped += Chapter(i)->DroppedLines;
    return dropped;
}

void TBook::FinishReading() {
    for (int i = 1; i < Count(); ++i) Chapter(i)->FinishReading();
}

bool TBook::Search(std::string_view text, int& chapter, std::int32_t& line) const {
    if (chapter < 1) return false;
    for (; chapter < Count(); ++chapter) {
        PChapter c = Chapter(chapter);
        if (c->Search(text, line, c->Lines->Count - 1, line)) return true;
        line = 0;
    }
    return false;
}

}  // namespace lecterna
