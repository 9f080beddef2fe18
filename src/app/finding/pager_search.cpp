// TBookSearch: the pager's search keys, which go from the front window's top line with the text asked
// for on the foot line, and +/TEXT of the command line.
#include <algorithm>

#include "app/finding/book_search.h"
#include "app/finding/search_dialog.h"
#include "book/book.h"
#include "tui/history_list.h"
#include "tui/prompt_line.h"
#include "viewer/chapter_window.h"
#include "viewer/reading_desk.h"

namespace lecterna {

void TBookSearch::FromTopLine() {
    TChapterWindow* front = desk_.FrontChapterWindow();
    PBook book = desk_.Book();
    if (!front || !book) return;
    const int index = book->IndexOf(static_cast<PProfileSection>(front->Chapter()));
    if (index < 1) return;
    Chapter = static_cast<std::int16_t>(index);
    Line = std::max(front->TopLine(), 0);
}

void TBookSearch::FindFromTop(bool backward) {
    if (!desk_.Book()) return;
    std::string text;
    // The window follows the first match as the pattern is typed, from where Enter searches from; it
    // goes back before the search proper, which then finds the same line.
    live_.Begin(desk_.FrontChapterWindow(), backward ? -1 : 1, desk_.Book());
    const bool asked = AskOnFootLine(backward ? "?" : "/", text, 255, [this, backward](const std::string& typed) {
        live_.Edit(typed.substr(0, 255), SmartCaseOptions(typed.substr(0, 255)), backward);
    });
    live_.Restore();
    if (!asked) return;
    if (text.empty()) {
        if (Text.empty()) return;  // Enter alone repeats the last search, when there is one
    } else {
        // A pattern, case matched only for a capital letter; one that is not valid is told on the line.
        const TSearchOptions options = SmartCaseOptions(text.substr(0, 255));
        const TSearchPattern pattern(text.substr(0, 255), options);
        if (!pattern.Ok()) {
            TellOnFootLine(pattern.Error());
            return;
        }
        Text = text.substr(0, 255);
        Options = options;
        WholeBook = false;  // a text's own matches
        TSearchData bits;
        bits.SetOptions(options);
        HistoryAdd(kSearchHistoryId, Text, bits.Options);
    }
    Backward = backward;
    FromTopLine();
    if (backward)
        Previous(true);
    else
        Next(true);
}

void TBookSearch::FindAgain(bool reverse) {
    if (!desk_.Book()) return;
    if (Text.empty()) {
        FindFromTop(reverse != Backward);
        return;
    }
    // From the last match while it is in view (near the end it need not be the top line), else from the top.
    if (!LastMatchInView()) FromTopLine();
    if (reverse != Backward)
        Previous(true);
    else
        Next(true);
}

bool TBookSearch::LastMatchInView() const {
    TChapterWindow* front = desk_.FrontChapterWindow();
    PBook book = desk_.Book();
    if (!front || !book || Line < 0) return false;
    const TChapterViewer& viewer = *front->Viewer;
    return book->IndexOf(static_cast<PProfileSection>(viewer.Chapter)) == Chapter && Line >= viewer.Delta.Y &&
           Line < std::int64_t{viewer.Delta.Y} + viewer.Size.Y;
}

void TBookSearch::FindAtStart(const std::string& text) {
    TChapterWindow* front = desk_.FrontChapterWindow();
    PBook book = desk_.Book();
    if (!front || !book) return;
    Text = text;
    Backward = false;
    const int index = book->IndexOf(static_cast<PProfileSection>(front->Chapter()));
    Chapter = static_cast<std::int16_t>(std::max(index, 1));
    Line = -1;  // the first line may hold it
    Next(true);
}

}  // namespace lecterna
