#include "tui/menu_box.h"

#include <algorithm>

#include "tui/group.h"
#include "tui/menu_bar.h"

namespace lecterna {

namespace {

// Frame characters of code page 437.
constexpr char32_t kTopLeft = U'┌', kTopRight = U'┐', kBottomLeft = U'└', kBottomRight = U'┘';
constexpr char32_t kHorizontal = U'─', kVertical = U'│', kTeeLeft = U'├', kTeeRight = U'┤';
constexpr char32_t kSubMenuMark = U'►', kMoreAbove = U'↑', kMoreBelow = U'↓';
constexpr int kMinInner = 10;

// The width between the frame sides: a blank, the name, two blanks and the key text, a blank.
int ItemWidth(PMenuItem p) {
    if (p->IsLine()) return 0;
    // A name of 5 and a key text of 6 characters give 7 + 8 = 15, so the box is 17 wide with its
    // frame. DrawItem places the texts by the same sums.
    int w = CStrLen(p->Name) + 2;
    if (!p->Param.empty()) w += CStrLen(p->Param) + 2;
    if (p->IsSubMenu()) w += 2;
    return w;
}

}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, PMenu menu, TMenuView* parent)
    : TMenuView(bounds, menu, parent), home_(bounds.A) {
    State |= sfShadow;
}

void TMenuBox::CalcBounds(TRect& bounds, TPoint delta) {
    if (!Owner) {
        TMenuView::CalcBounds(bounds, delta);
        return;
    }
    TRect limits = Owner->GetExtent();
    // A box opened straight from the bar stays below it; a nested box may use the owner's full
    // height.
    if (auto* bar = dynamic_cast<TMenuBar*>(ParentMenu)) limits.A.Y = bar->Origin.Y + bar->Size.Y;
    bounds = BoundsFor(Menu, home_, limits);
    // The rows shown start no later than where the last item still ends the box.
    int items = 0;
    for (PMenuItem p = Menu ? Menu->Items : nullptr; p; p = p->Next) ++items;
    // With 20 items and a box 12 high, 10 rows show and top_ may be at most 10, so a box that
    // grows leaves no blank rows while items are hidden above.
    top_ = std::clamp(top_, 0, std::max(0, items - (bounds.Height() - 2)));
}

TRect TMenuBox::BoundsFor(PMenu menu, TPoint origin, const TRect& limits) {
    int inner = kMinInner, rows = 0;
    for (PMenuItem p = menu ? menu->Items : nullptr; p; p = p->Next) {
        inner = std::max(inner, ItemWidth(p));
        ++rows;
    }
    // Width and height are cut to the limits first, so the upper bound of each clamp below is not
    // less than its lower one, which std::clamp requires. With limits 0 to 80, a box 30 wide asked
    // for at 70 moves to 50.
    int w = std::min(inner + 2, limits.Width());
    int h = std::min(rows + 2, limits.Height());
    int x = std::clamp(origin.X, limits.A.X, limits.B.X - w);
    int y = std::clamp(origin.Y, limits.A.Y, limits.B.Y - h);
    return TRect(x, y, x + w, y + h);
}

int TMenuBox::IndexOf(PMenuItem item) const {
    int i = 0;
    for (PMenuItem p = Menu ? Menu->Items : nullptr; p; p = p->Next, ++i)
        if (p == item) return i;
    return -1;
}

TRect TMenuBox::GetItemRect(PMenuItem item) const {
    // An absent item has index -1, which makes the row negative and so yields the empty rectangle,
    // as does an item scrolled out of view.
    int row = IndexOf(item) - top_;
    if (row < 0 || row >= Rows()) return TRect();
    return TRect(1, row + 1, Size.X - 1, row + 2);
}

void TMenuBox::TrackCurrent() {
    int i = IndexOf(Current);
    if (i < 0 || Rows() <= 0) return;
    if (i < top_) top_ = i;
    // With 10 rows and top_ 0, item 12 moves top_ to 3 and becomes the last row shown.
    if (i >= top_ + Rows()) top_ = i - Rows() + 1;
}

void TMenuBox::DrawItem(TDrawBuffer& b, PMenuItem p) const {
    std::uint8_t frame = LowAttr(GetColor(0x0201));
    if (p->IsLine()) {
        b.MoveChar(0, kHorizontal, frame, Size.X);
        b.PutChar(0, kTeeLeft);
        b.PutChar(Size.X - 1, kTeeRight);
        return;
    }
    TAttrPair color = ItemColor(p, p == Current);
    b.MoveChar(0, U' ', LowAttr(color), Size.X);
    b.PutChar(0, kVertical);
    b.PutAttribute(0, frame);
    b.PutChar(Size.X - 1, kVertical);
    b.PutAttribute(Size.X - 1, frame);
    b.MoveCStr(2, p->Name, color);
    if (p->IsSubMenu()) {
        b.PutChar(Size.X - 3, kSubMenuMark);
    } else if (!p->Param.empty()) {
        b.MoveCStr(Size.X - 2 - CStrLen(p->Param), p->Param, color);
    }
}

void TMenuBox::Draw() {
    std::uint8_t frame = LowAttr(GetColor(0x0201));
    TDrawBuffer b;
    b.MoveChar(0, kHorizontal, frame, Size.X);
    b.PutChar(0, kTopLeft);
    b.PutChar(Size.X - 1, kTopRight);
    if (top_ > 0) b.PutChar(Size.X - 3, kMoreAbove);
    WriteLine(0, 0, Size.X, 1, b);

    PMenuItem p = Menu ? Menu->Items : nullptr;
    for (int i = 0; p && i < top_; ++i) p = p->Next;
    for (int row = 0; row < Rows(); ++row) {
        TDrawBuffer line;
        if (p) {
            DrawItem(line, p);
            p = p->Next;
        } else {
            line.MoveChar(0, U' ', frame, Size.X);
            line.PutChar(0, kVertical);
            line.PutChar(Size.X - 1, kVertical);
        }
        WriteLine(0, row + 1, Size.X, 1, line);
    }

    b.MoveChar(0, kHorizontal, frame, Size.X);
    b.PutChar(0, kBottomLeft);
    b.PutChar(Size.X - 1, kBottomRight);
    if (p) b.PutChar(Size.X - 3, kMoreBelow);
    WriteLine(0, Size.Y - 1, Size.X, 1, b);
}

TRect TMenuBox::SubMenuBounds(PMenuItem item) const {
    TRect r = GetItemRect(item);
    // The new box overlaps the right edge of this one by two columns, and its top frame lies level
    // with the item, unless BoundsFor has to shift it.
    TPoint at{Origin.X + Size.X - 2, Origin.Y + r.A.Y};
    TRect limits = Owner ? Owner->GetExtent() : TRect(0, 0, Size.X, Size.Y);
    return BoundsFor(item->SubMenu, at, limits);
}

TMenuView* TMenuBox::NewSubView(const TRect& bounds, PMenu menu, TMenuView* parent) {
    return new TMenuBox(bounds, menu, parent);
}

}  // namespace lecterna
