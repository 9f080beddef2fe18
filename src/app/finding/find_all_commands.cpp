// TBookViewerApp: Find all, a window listing every line of the book that holds the last search text, and
// opening a row of it as a search hit.
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "book/find_all.h"
#include "book/pattern_search.h"
#include "tui/desktop.h"
#include "tui/message_box.h"
#include "viewer/match_list_window.h"
#include "viewer/search_marks.h"

namespace lecterna {

namespace {

constexpr std::string_view kNoSearchText = "Search for a text first (Alt+S).";

}  // namespace

void TBookViewerApp::FindAll() {
    if (!CurrentBook || !Desktop) return;
    // Before any search there is nothing to list: say how to give the text.
    if (SearchText.empty()) {
        MessageBox(kNoSearchText, mfInformation | mfOKButton);
        return;
    }
    TMatchList list = FindAllPatternMatches(*CurrentBook, TSearchPattern(SearchText, SearchOptions));
    if (list.Hits.empty()) {
        SearchNotFound();
        return;
    }
    Desktop->Lock();
    // One list at a time: a new Find all takes the place of the last.
    while (TView* old = Desktop->FirstThat([](TView* v) { return dynamic_cast<TMatchListWindow*>(v) != nullptr; })) {
        TView::Destroy(old);
        if (WindowCount > 0) --WindowCount;
    }
    SetSearchMarks(SearchText, nullptr, -1, SearchOptions);
    Desktop->DrawView();
    std::unique_ptr<TMatchListWindow> window =
        TMatchListWindow::Init(Desktop->GetExtent(), *CurrentBook, std::move(list), cmOpenMatch);
    if (window && InsertWindow(window.release())) {
        ++WindowCount;
        EnableCommands({cmClose, cmCloseAll});
    }
    if (WindowCount == 0) DisableCommands({cmClose, cmCloseAll});
    Desktop->Unlock();
}

void TBookViewerApp::OpenMatch(const TMatchHit& hit) {
    if (!CurrentBook || hit.Chapter < 1 || hit.Chapter >= CurrentBook->Count()) return;
    // The chapter's open window is reused, so jumps from the list do not pile windows up.
    ShowMatch(hit.Chapter, hit.Line, true);
}

}  // namespace lecterna
