#pragma once
// TMenuBox: a framed, shadowed box that shows one submenu while the menus are in use. Rows hold the items
// with their key texts right-aligned, and separator lines; a menu taller than the room it has scrolls so
// that the highlighted item stays in view. Boxes are made by their parent menu view and live only while
// their loop runs.
#include "tui/menu_view.h"

namespace lecterna {

class TMenuBox : public TMenuView {
public:
    // The menu is borrowed from the tree; parent is the view the box was opened from (nullptr for none).
    TMenuBox(const TRect& bounds, PMenu menu, TMenuView* parent);

    // The bounds of a box for menu with its top left at origin, moved and cut to fit inside limits
    // (both in the owner's coordinates).
    static TRect BoundsFor(PMenu menu, TPoint origin, const TRect& limits);

    void Draw() override;
    // On a screen size change the box is laid out afresh from where it was opened, so it stays inside
    // the screen when it shrinks and comes back whole when it grows.
    void CalcBounds(TRect& bounds, TPoint delta) override;
    TRect GetItemRect(PMenuItem item) const override;
    TMenuView* NewSubView(const TRect& bounds, PMenu menu, TMenuView* parent) override;

protected:
    TRect SubMenuBounds(PMenuItem item) const override;
    void TrackCurrent() override;

private:
    int Rows() const { return Size.Y - 2; }
    int IndexOf(PMenuItem item) const;  // position in the list, lines counted; -1 when absent
    void DrawItem(TDrawBuffer& b, PMenuItem item) const;
    int top_ = 0;  // the list position shown on the first row
    TPoint home_;  // the top left corner the box was opened at, in the owner's coordinates
};

}  // namespace lecterna
