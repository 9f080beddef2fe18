#pragma once
// TDesktop: the group of windows between the menu bar and the status line, over a TBackground (its back
// subview). cmNext brings the back window to the front, cmPrev sends the front window to the back; Tile
// and Cascade arrange the visible windows that have ofTileable.
#include <vector>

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
    // Windows that can be sized follow their grow mode and are then cut and moved to lie inside the new
    // bounds. Views of a fixed size (dialogs, message boxes, notices) keep their size and are only moved:
    // centred ones are centred again, others kept inside where they fit and at the top left where not,
    // so a screen shrunk and grown again gives them back whole.
    // A sizable window is worked out from the bounds it last had by other means than a change of the
    // desktop's size, so a screen shrunk (even to nothing) and grown again gives it back as it was.
    void ChangeBounds(const TRect& bounds) override;
    // The bounds of view to remember it by: those it had before a smaller desktop cut or moved it, else
    // its own.
    TRect HomeBounds(const TView* view) const;

    TBackground* Background = nullptr;  // owned as a subview
    bool TileColumnsFirst = false;

private:
    // A view of a fixed size that a shrinking desktop moved from home to at.
    struct TPushed {
        TView* view;  // borrowed; entries of views no longer in the desktop are dropped
        TPoint home;
        TPoint at;
    };

    // A sizable window as a change of the desktop's size left it (given), and the bounds it had before on a
    // desktop of homeSize, which any later size is worked out from while it stays where it was given.
    struct THome {
        TView* view;  // borrowed; entries of views no longer in the desktop are dropped
        TRect home;
        TPoint homeSize;
        TRect given;
    };

    bool HasFixedSize(const TView* p) const;
    // Moves (and for sizable windows cuts) p to lie inside the desktop.
    void KeepInside(TView* p);

    std::vector<TPushed> pushed_;
    std::vector<THome> homes_;
};
using PDesktop = TDesktop*;

}  // namespace lecterna
