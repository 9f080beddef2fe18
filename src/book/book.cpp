#include "book/book.h"

namespace lecterna {

PBook CurrentBook = nullptr;

std::unique_ptr<TBook> TBook::Init(std::string_view path, TLoadError* why) {
    std::unique_ptr<TBook> book(new TBook(path));
    if (!book->InitLoad(nullptr, why)) return {};
    if (book->SectionIndex("BOOK") < 0) {
        if (why) *why = {TLoadFault::NoBookSection, 0};
        return {};
    }
    book->LoadChapters();
    return book;
}

std::unique_ptr<TProfileSection> TBook::NewSection(std::string_view name) { return TChapter::Init(name); }

std::uint8_t TBook::WrapWidth() const {
    if (!GetBoolean(kBookSection, "Margins")) return 255;
    int left = GetByte(kBookSection, "MarginLeft");
    int right = GetByte(kBookSection, "MarginRight");
    return right > left ? static_cast<std::uint8_t>(right - left) : 0;
}

void TBook::LoadChapters() {
    std::uint8_t width = WrapWidth();
    for (int i = 1; i < Count(); ++i) Chapter(i)->LoadText(width);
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
