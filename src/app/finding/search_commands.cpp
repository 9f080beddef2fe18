// TBookSearch: Search, Search Next and Search Previous, showing a match and counting where it stands.
#include "app/finding/book_search.h"
#include "app/finding/search_dialog.h"
#include "book/book.h"
#include "book/pattern_search.h"
#include "objects/format.h"
#include "tui/dialog.h"
#include "tui/history_list.h"
#include "tui/message_box.h"
#include "tui/prompt_line.h"
#include "viewer/chapter_window.h"
#include "viewer/reading_desk.h"
#include "viewer/search_marks.h"

namespace lecterna {

bool TBookSearch::Step() {
    bool more = live_.Step();
    // The count of the match shown goes on; the frame shows it while the marks are still this search's.
    if (!Counter.Complete()) {
        more = Counter.Step() || more;
        UpdateCount();
    }
    return more;
}

void TBookSearch::UpdateCount() {
    const TSearchMarks& marks = SearchMarks();
    PBook book = desk_.Book();
    if (marks.Active() && marks.HitCount > 0 && book && Chapter >= 1 && Chapter < book->Count() &&
        marks.HitChapter == book->Chapter(Chapter) && marks.HitLine == Line) {
        SetSearchMarkCount(marks.HitNumber, Counter.Count(), !Counter.Complete());
        if (TChapterWindow* w = desk_.WindowOf(marks.HitChapter); w && w->Viewer) w->Viewer->UpdateFrame();
    }
}

void TBookSearch::Find() {
    TSearchData data;
    data.SetText(Text);
    data.Scope = kScopeBook;
    data.SetOptions(Options);
    // A pattern that is not valid is told, and the dialog opens again as it was left. While the text is
    // typed the front window follows its first match from its top line; the window goes back before the
    // search proper.
    for (;;) {
        live_.Begin(desk_.ChapterWindowInFront(), 0, desk_.Book());
        // As the search proper goes: on through the book, and again from the start of the book or of
        // the front chapter as the scope says.
        const auto onEdit = [this](const std::string& text, std::uint16_t boxes, std::uint16_t scope) {
            TSearchData bits;
            bits.Options = boxes;
            live_.Edit(text, bits.GetOptions(), false,
                       scope == kScopeBook ? TLiveWrap::BookStart : TLiveWrap::ChapterStart);
        };
        const std::uint16_t result = desk_.RunDialog(NewSearchDialog(onEdit), &data);
        live_.Restore();
        if (result != cmOK) return;
        const TSearchPattern pattern(data.GetText(), data.GetOptions());
        if (pattern.Ok()) break;
        MessageBox(pattern.Error(), mfError | mfOKButton);
    }
    Line = -1;
    Text = data.GetText();
    Options = data.GetOptions();
    WholeBook = data.Scope == kScopeBook;
    HistoryAdd(kSearchHistoryId, Text, data.Options);
    Chapter = 1;
    PBook book = desk_.Book();
    if (data.Scope == kScopeChapter && book) {
        TChapterWindow* front = desk_.ChapterWindowInFront();
        if (front && front->Chapter()) {
            int index = book->IndexOf(static_cast<PProfileSection>(front->Chapter()));
            if (index >= 1) Chapter = static_cast<std::int16_t>(index);
        }
    }
    Next();
}

void TBookSearch::Next(bool onFootLine) {
    int chapter = Chapter;
    std::int32_t line = Line + 1;
    PBook book = desk_.Book();
    if (book && SearchBook(*book, TSearchPattern(Text, Options), chapter, line)) {
        ShowMatch(chapter, line);
        return;
    }
    NotFound(onFootLine);
}

void TBookSearch::Previous(bool onFootLine) {
    int chapter = Chapter;
    std::int32_t line = Line - 1;
    if (PBook book = desk_.Book()) {
        const int last = book->Count() - 1;
        // After a reset, or in a shorter book than the position was taken in, it starts at the very end.
        if (Line < 0 || chapter > last) {
            chapter = last;
            line = INT32_MAX;
        }
        // A line of -1 (the match was on a chapter's first line) goes on at the end of the chapter before.
        if (SearchBookBack(*book, TSearchPattern(Text, Options), chapter, line)) {
            ShowMatch(chapter, line);
            return;
        }
    }
    NotFound(onFootLine);
}

void TBookSearch::ShowMatch(int chapter, std::int32_t line, bool reuseWindow) {
    desk_.RecordJump();
    Chapter = static_cast<std::int16_t>(chapter);
    Line = line;
    TBook& book = *desk_.Book();
    PChapter shown = book.Chapter(Chapter);
    desk_.Hold();
    TChapterWindow* open = reuseWindow ? desk_.WindowOf(shown) : nullptr;
    if (open)
        open->Select();
    else
        desk_.OpenChapter(Chapter);
    TChapterWindow* front = desk_.ChapterWindowInFront();
    SetSearchMarks(Text, shown, Line, Options);
    std::int64_t number = 0, count = 0;
    if (Counter.Place(book, Text, Options, WholeBook, Chapter, Line, number, count))
        SetSearchMarkCount(number, count, !Counter.Complete());
    if (front && front->Chapter() == shown) {
        front->ShowLine(Line);
        front->Viewer->RevealSearchHit();
    }
    desk_.RedrawDesk();
    desk_.Release();
    desk_.TellUnshown(*shown);
}

void TBookSearch::NotFound(bool onFootLine) {
    if (SearchMarks().Active()) {
        ClearSearchMarks();
        desk_.RedrawDesk();
    }
    if (onFootLine)
        TellOnFootLine(FormatStr("\"%s\" not found.", {Text}));
    else
        MessageBox("\"%s\" not found.", {Text}, mfInformation | mfOKButton);
    Chapter = 1;
    Line = -1;
}

}  // namespace lecterna
