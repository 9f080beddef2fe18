#pragma once
// TDesktop: the group of windows between the menu bar and the status line, over a TBackground (its back
// subview). cmNext brings the back window to the front, cmPrev sends the front window to the back; Tile
// and Cascade arrange the visible windows that have ofTileable.
#include "tui/background.h"
#include "tui/group.h"

namespace lecterna {

class TDesktop : public TGroup {
public:
    explicit TDesktop(const TRect& bounds);

    // A grid over r, front window first, column by column (row by row with TileColumnsFirst); columns
    // further right take the extra rows when the count does not divide evenly.
    void Tile(const TRect& r);
    // Each window one row and column further in than the one behind it, all ending at r's bottom right.
    void Cascade(const TRect& r);
    // Called when r is too small to arrange the windows; default: nothing.
    virtual void TileError();

    void HandleEvent(TEvent& event) override;
    // Also keeps every window inside the new bounds.
    void ChangeBounds(const TRect& bounds) override;

    TBackground* Background = nullptr;  // owned as a subview
    bool TileColumnsFirst = false;
};
using PDesktop = TDesktop*;

}  // namespace lecterna
