// TBookViewerApp: Search, Search Next and Search Previous. The position (SearchChapter, SearchLine) is kept
// between the commands: Search starts it afresh, each Search Next goes on from the line after the last
// match and each Search Previous from the line before it, and a search that finds nothing puts it back
// at the start of the book (from where Search Previous starts at the end). The match shown is marked in
// its window, every other place the text stands more quietly (viewer/search_marks.h).
#include "app/finding/search_dialog.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "book/pattern_search.h"
#include "objects/format.h"
#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/history_list.h"
#include "tui/message_box.h"
#include "tui/prompt_line.h"
#include "viewer/chapter_window.h"
#include "viewer/search_marks.h"

namespace lecterna {

void TBookViewerApp::Idle() {
    TApplication::Idle();
    bool more = LiveSearch.Step();
    // The count of the match shown goes on; the frame shows it while the marks are still this search's.
    if (!MatchCounter.Complete()) {
        more = MatchCounter.Step() || more;
        const TSearchMarks& marks = SearchMarks();
        if (marks.Active() && marks.HitCount > 0 && CurrentBook && SearchChapter >= 1 &&
            SearchChapter < CurrentBook->Count() && marks.HitChapter == CurrentBook->Chapter(SearchChapter) &&
            marks.HitLine == SearchLine) {
            SetSearchMarkCount(marks.HitNumber, MatchCounter.Count(), !MatchCounter.Complete());
            if (TChapterWindow* w = ChapterWindowOf(Desktop, marks.HitChapter); w && w->Viewer)
                w->Viewer->UpdateFrame();
        }
    }
    if (more) IdleAgain();
    // More of a pipe waits: come back at once, after any input, with the screen sent first.
    if (GrowTexts()) Driver().Wake();
}

void TBookViewerApp::FindText() {
    TSearchData data;
    data.SetText(SearchText);
    data.Scope = kScopeBook;
    data.SetOptions(SearchOptions);
    // A pattern that is not valid is told, and the dialog opens again as it was left. While the text is
    // typed the front window follows its first match from its top line; the window goes back before the
    // search proper.
    for (;;) {
        LiveSearch.Begin(ChapterWindowInFront(Desktop), 0);
        const auto onEdit = [this](const std::string& text, std::uint16_t boxes) {
            TSearchData bits;
            bits.Options = boxes;
            LiveSearch.Edit(text, bits.GetOptions(), false);
        };
        const std::uint16_t result = ExecuteDialog(NewSearchDialog(onEdit), &data);
        LiveSearch.Restore();
        if (result != cmOK) return;
        const TSearchPattern pattern(data.GetText(), data.GetOptions());
        if (pattern.Ok()) break;
        MessageBox(pattern.Error(), mfError | mfOKButton);
    }
    SearchLine = -1;
    SearchText = data.GetText();
    SearchOptions = data.GetOptions();
    SearchWholeBook = data.Scope == kScopeBook;
    HistoryAdd(kSearchHistoryId, SearchText, data.Options);
    SearchChapter = 1;
    if (data.Scope == kScopeChapter && CurrentBook) {
        TChapterWindow* front = ChapterWindowInFront(Desktop);
        if (front && front->Viewer && front->Viewer->Chapter) {
            int index = CurrentBook->IndexOf(static_cast<PProfileSection>(front->Viewer->Chapter));
            if (index >= 1) SearchChapter = static_cast<std::int16_t>(index);
        }
    }
    FindNext();
}

void TBookViewerApp::FindNext(bool onFootLine) {
    int chapter = SearchChapter;
    std::int32_t line = SearchLine + 1;
    if (CurrentBook && SearchBook(*CurrentBook, TSearchPattern(SearchText, SearchOptions), chapter, line)) {
        ShowMatch(chapter, line);
        return;
    }
    SearchNotFound(onFootLine);
}

void TBookViewerApp::FindPrevious(bool onFootLine) {
    int chapter = SearchChapter;
    std::int32_t line = SearchLine - 1;
    if (CurrentBook) {
        const int last = CurrentBook->Count() - 1;
        // After a reset, or in a shorter book than the position was taken in, it starts at the very end.
        if (SearchLine < 0 || chapter > last) {
            chapter = last;
            line = INT32_MAX;
        }
        // A line of -1 (the match was on a chapter's first line) goes on at the end of the chapter before.
        if (SearchBookBack(*CurrentBook, TSearchPattern(SearchText, SearchOptions), chapter, line)) {
            ShowMatch(chapter, line);
            return;
        }
    }
    SearchNotFound(onFootLine);
}

void TBookViewerApp::ShowMatch(int chapter, std::int32_t line, bool reuseWindow) {
    RecordJump();
    SearchChapter = static_cast<std::int16_t>(chapter);
    SearchLine = line;
    Desktop->Lock();
    TChapterWindow* open = reuseWindow ? ChapterWindowOf(Desktop, CurrentBook->Chapter(SearchChapter)) : nullptr;
    if (open)
        open->Select();
    else
        ShowChapter(ChapterCommand(SearchChapter));
    TChapterWindow* front = ChapterWindowInFront(Desktop);
    SetSearchMarks(SearchText, CurrentBook->Chapter(SearchChapter), SearchLine, SearchOptions);
    std::int64_t number = 0, count = 0;
    if (MatchCounter.Place(*CurrentBook, SearchText, SearchOptions, SearchWholeBook, SearchChapter, SearchLine, number,
                           count))
        SetSearchMarkCount(number, count, !MatchCounter.Complete());
    if (front && front->Viewer && front->Viewer->Chapter == CurrentBook->Chapter(SearchChapter)) {
        front->Viewer->SyncLimit();
        front->Viewer->ScrollTo(0, SearchLine);
        front->Viewer->RevealSearchHit();
    }
    Desktop->DrawView();
    Desktop->Unlock();
    TellUnshown(*CurrentBook->Chapter(SearchChapter));
}

void TBookViewerApp::SearchNotFound(bool onFootLine) {
    if (SearchMarks().Active()) {
        ClearSearchMarks();
        if (Desktop) Desktop->DrawView();
    }
    if (onFootLine)
        TellOnFootLine(FormatStr("\"%s\" not found.", {SearchText}));
    else
        MessageBox("\"%s\" not found.", {SearchText}, mfInformation | mfOKButton);
    SearchChapter = 1;
    SearchLine = -1;
}

}  // namespace lecterna
