// TBookSearch: Find all, a window listing every line of the book that holds the last search text, and
// opening a row of it as a search hit.
#include "app/finding/book_search.h"
#include "app/shell/app_commands.h"
#include "book/book.h"
#include "book/find_all.h"
#include "book/pattern_search.h"
#include "tui/message_box.h"
#include "viewer/match_list_window.h"
#include "viewer/reading_desk.h"
#include "viewer/search_marks.h"

namespace lecterna {

namespace {

constexpr std::string_view kNoSearchText = "Search for a text first (Alt+S).";

}  // namespace

void TBookSearch::FindAll() {
    PBook book = desk_.Book();
    if (!book) return;
    // Before any search there is nothing to list: say how to give the text.
    if (Text.empty()) {
        MessageBox(kNoSearchText, mfInformation | mfOKButton);
        return;
    }
    TMatchList list = FindAllPatternMatches(*book, TSearchPattern(Text, Options));
    if (list.Hits.empty()) {
        NotFound();
        return;
    }
    desk_.Hold();
    SetSearchMarks(Text, nullptr, -1, Options);
    // One list at a time: a new Find all takes the place of the last.
    desk_.ShowMatchList(TMatchListWindow::Init(desk_.Extent(), *book, std::move(list), cmOpenMatch));
    desk_.Release();
}

void TBookSearch::OpenMatch(const TMatchHit& hit) {
    PBook book = desk_.Book();
    if (!book || hit.Chapter < 1 || hit.Chapter >= book->Count()) return;
    // The chapter's open window is reused, so jumps from the list do not pile windows up.
    ShowMatch(hit.Chapter, hit.Line, true);
}

}  // namespace lecterna
