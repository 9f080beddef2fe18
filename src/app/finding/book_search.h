#pragma once
// TBookSearch: searching the open book. It keeps the last search (its text and options) and the position
// (Chapter, Line) between the commands: Search starts it afresh, each Search Next goes on from the line
// after the last match and each Search Previous from the line before it, and a search that finds nothing
// puts it back at the start of the book (from where Search Previous starts at the end). The match shown
// is marked in its window, every other place the text stands more quietly (viewer/search_marks.h), and
// its number among all the matches is counted as the program idles.
//
// The pager's / ? n N search from the front window's top line, the text asked for on the foot line.
// The desk (the application) is borrowed for the search's life.
#include <cstdint>
#include <string>

#include "app/finding/live_search.h"
#include "app/finding/match_count.h"
#include "book/search_pattern.h"

namespace lecterna {

class TReadingDesk;
struct TMatchHit;

class TBookSearch {
public:
    explicit TBookSearch(TReadingDesk& desk) : desk_(desk) {}

    // Search (search_commands.cpp): the Search dialog, then the first match from where it says.
    void Find();
    // The next or previous match; one not found is told in a box, or on the foot line with onFootLine.
    void Next(bool onFootLine = false);
    void Previous(bool onFootLine = false);
    // Shows the match at line of chapter (a book item index): its window in front (the one already open
    // with reuseWindow, else a new one), the line on top and the match in view sideways, marked.
    void ShowMatch(int chapter, std::int32_t line, bool reuseWindow = false);
    // The not-found box for Text (with onFootLine: the same words on the foot line), and the position
    // back at the start of the book.
    void NotFound(bool onFootLine = false);
    // Runs a slice of the search as you type and of the match count; true while more is to do.
    bool Step();
    // Forgets what was counted, when the book it counted in closes.
    void ForgetBook() { Counter.Clear(); }

    // Find all (find_all_commands.cpp): the window for Text, replacing an open one.
    void FindAll();
    // Shows the Find all row hit as a search hit.
    void OpenMatch(const TMatchHit& hit);

    // The pager's keys (pager_search.cpp). / and ?: asks on the foot line for a text and searches for it
    // from the front window's top line, down (or up when backward); Enter alone searches again for the last.
    void FindFromTop(bool backward);
    // n and N: the last search again from the front window's top line, in its direction (reverse: the
    // other way).
    void FindAgain(bool reverse);
    // +/TEXT of the command line: text from the front chapter window's first line.
    void FindAtStart(const std::string& text);

    std::string Text;  // the last search text, at most 255 characters
    TSearchOptions Options;  // how it was looked for: a pattern, case matched, whole words
    bool WholeBook = true;  // the matches are counted over the book (else the match's chapter)
    TMatchCount Counter;  // "match 3 of 57" for the match shown
    std::int16_t Chapter = 1;  // the book item index where the next search goes on
    std::int32_t Line = 0;  // the line of the last match there, -1 for none
    bool Backward = false;  // the last search from the foot line went up (?)

private:
    // The position at the front window's top line, so the next search goes on from below (or above) it.
    void FromTopLine();
    // Whether the last match stands in the front window's rows.
    bool LastMatchInView() const;
    // The frame of the match shown follows the count.
    void UpdateCount();

    TReadingDesk& desk_;
    TLiveSearch live_;  // the search as the text is typed
};

}  // namespace lecterna
