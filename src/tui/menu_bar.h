#pragma once
// TMenuBar: the row of submenu titles at the top of the program. It owns its menu tree and frees it with
// DisposeMenu. In the pre-process phase it opens a submenu on Alt and the item's hot letter, opens the bar
// on cmMenu (F10) and on a click, and turns the shortcut key of any enabled item into that item's
// command, so shortcuts work whichever view has the focus.
//
// The tree may be relinked while the program runs (an item put in or taken out); call MenuChanged then.
#include "tui/menu_view.h"

namespace lecterna {

class TMenuBar : public TMenuView {
public:
    // Takes ownership of menu.
    TMenuBar(const TRect& bounds, PMenu menu);
    ~TMenuBar() override;

    void Draw() override;
    TRect GetItemRect(PMenuItem item) const override;
    TMenuView* NewSubView(const TRect& bounds, PMenu menu, TMenuView* parent) override;
    // Redraws after the tree was changed.
    void MenuChanged();

protected:
    bool IsBar() const override { return true; }
    TRect SubMenuBounds(PMenuItem item) const override;
};
using PMenuBar = TMenuBar*;

}  // namespace lecterna
