#pragma once
// TMatchListWindow: the Find all window, one row per line of the book that holds the search text: the
// chapter's title, the line's number (from 1) and the line, with every place the text stands in it in
// the search-hit colour. A last row "and N more" tells matches past the list's limit. Enter, Space or a
// double click on a row sends the owner's open command (evCommand to the application, InfoPtr the row's
// TMatchHit, valid during the call) so the application shows that line as a search does.
//
// Ownership: the list of hits is the window's own; the book is borrowed and must outlive the window
// (closing the book closes it first).
#include <memory>
#include <string>

#include "book/book.h"
#include "book/find_all.h"
#include "tui/list_viewer.h"
#include "tui/window.h"
#include "viewer/search_marks.h"

namespace lecterna {

class TMatchListViewer : public TListViewer {
public:
    TMatchListViewer(const TRect& bounds, TScrollBar* vScrollBar, const TBook& book, TMatchList list,
                     TCommand openCommand);

    void Draw() override;
    // 1, 2 normal text, 3 the focused row, 4 selected, 5 divider, 6 the search text.
    TPalette GetPalette() const override;
    std::string GetText(int item, int maxLen) override;
    void SelectItem(int item) override;

    const TMatchList& List() const { return list_; }

private:
    // The row's text before the line: title and number in their columns.
    std::string Prefix(const TMatchHit& hit) const;

    const TBook& book_;
    TMatchList list_;
    TSearchMarks marks_;  // the list's search, to mark its matches as the search finds them
    TCommand openCommand_;
    int titleWidth_ = 0;
    int numberWidth_ = 0;
};

class TMatchListWindow : public TWindow {
public:
    static std::unique_ptr<TMatchListWindow> Init(const TRect& bounds, const TBook& book, TMatchList list,
                                                  TCommand openCommand);

    TMatchListViewer* Viewer = nullptr;  // the interior, owned as a subview

protected:
    TMatchListWindow(const TRect& bounds, std::string_view title);
};

}  // namespace lecterna
