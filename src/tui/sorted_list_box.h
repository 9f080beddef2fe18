#pragma once
// TSortedListBox: a list box whose items are in order, where typing finds an item. Each typed character
// lengthens the search text and focuses the first item that begins with it, without regard to case
// (a to z); a character that would match nothing is refused. Backspace shortens the search text. Any
// other key or a click ends the search and acts as in a list box. Space lengthens a search under way
// and otherwise selects, as in a list box.
#include <string>
#include <string_view>

#include "tui/list_box.h"

namespace lecterna {

class TSortedListBox : public TListBox {
public:
    using TListBox::TListBox;

    void HandleEvent(TEvent& event) override;
    void NewList(TCollection* list) override;
    // The first item that begins with prefix (case of a to z ignored); -1 when none does.
    virtual int FindPrefix(std::string_view prefix);

    // The search text typed so far.
    const std::string& SearchText() const { return search_; }

private:
    std::string search_;
};
using PSortedListBox = TSortedListBox*;

}  // namespace lecterna
