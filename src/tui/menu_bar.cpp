#include "tui/menu_bar.h"

#include "tui/group.h"
#include "tui/menu_box.h"

namespace lecterna {

TMenuBar::TMenuBar(const TRect& bounds, PMenu menu) : TMenuView(bounds, menu, nullptr) {
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

TMenuBar::~TMenuBar() { DisposeMenu(Menu); }

TRect TMenuBar::GetItemRect(PMenuItem item) const {
    int x = 1;
    for (PMenuItem p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        if (p->IsLine()) continue;
        // A blank on each side: a first title 4 characters long takes columns 1 to 6, and the next
        // one starts at 7.
        int w = CStrLen(p->Name) + 2;
        if (p == item) return TRect(x, 0, x + w, 1);
        x += w;
    }
    return TRect();
}

void TMenuBar::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, U' ', LowAttr(GetColor(0x0201)), Size.X);
    int x = 1;
    for (PMenuItem p = Menu ? Menu->Items : nullptr; p && x < Size.X; p = p->Next) {
        if (p->IsLine()) continue;
        int w = CStrLen(p->Name) + 2;
        TAttrPair color = ItemColor(p, p == Current);
        b.MoveChar(x, U' ', LowAttr(color), w);
        b.MoveCStr(x + 1, p->Name, color);
        x += w;
    }
    WriteLine(0, 0, Size.X, 1, b);
}

TRect TMenuBar::SubMenuBounds(PMenuItem item) const {
    TRect r = GetItemRect(item);
    TPoint at{Origin.X + r.A.X, Origin.Y + 1};
    TRect limits = Owner ? Owner->GetExtent() : TRect(0, 0, Size.X, Size.Y + 1);
    limits.A.Y = Origin.Y + Size.Y;  // boxes hang below the bar, never over it
    return TMenuBox::BoundsFor(item->SubMenu, at, limits);
}

TMenuView* TMenuBar::NewSubView(const TRect& bounds, PMenu menu, TMenuView* parent) {
    return new TMenuBox(bounds, menu, parent);
}

void TMenuBar::MenuChanged() {
    // Relinked items may carry an outdated Disabled flag, so the flags are set before drawing. The
    // result is ignored because the list itself may have changed.
    UpdateMenu();
    DrawView();
}

}  // namespace lecterna
