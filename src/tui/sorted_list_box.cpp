/*
 * Adds an incremental search on top of the list box's own event handling. Typed characters and
 * Backspace edit search_ and move the focus through FindPrefix; other keys and clicks clear it and
 * go on to TListBox.
 */
#include "tui/sorted_list_box.h"

#include "objects/ascii_fold.h"

namespace lecterna {

namespace {

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

int TSortedListBox::FindPrefix(std::string_view prefix) {
    for (int i = 0; i < Range; ++i)
        if (StartsWithFolded(GetText(i, 255), prefix)) return i;
    return -1;
}

void TSortedListBox::NewList(TCollection* list) {
    // The old search text need not match anything in the new list.
    search_.clear();
    TListBox::NewList(list);
}

void TSortedListBox::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown && (State & sfSelected)) {
        bool typed = event.CharCode > ' ' || (event.CharCode == ' ' && !search_.empty());
        typed = typed && event.KeyCode != kbCtrlBack && !(event.ShiftState & (kbAltShift | kbCtrlShift));
        if (typed || (event.KeyCode == kbBack && !search_.empty())) {
            // Edited as a copy, so a character without a match leaves search_ unchanged; the key
            // is still consumed.
            std::string next = search_;
            if (event.KeyCode == kbBack)
                next.pop_back();
            else
                next.push_back(static_cast<char>(event.CharCode));
            // Erasing the last character keeps the focus where it is.
            int item = next.empty() ? Focused : FindPrefix(next);
            if (item >= 0) {
                search_ = next;
                FocusItemNum(item);
            }
            ClearEvent(event);
            return;
        }
        search_.clear();
    } else if (event.What == evMouseDown) {
        search_.clear();
    }
    TListBox::HandleEvent(event);
}

}  // namespace lecterna
