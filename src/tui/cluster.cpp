#include "tui/cluster.h"

#include <algorithm>
#include <cstring>

#include "objects/ascii_fold.h"
#include "tui/group.h"
#include "tui/menu.h"

namespace lecterna {

namespace {

constexpr char kClusterPalette[] = {dcClusterNormal, dcClusterSelected, dcClusterShortcut, dcClusterDisabled};
// The width of an icon such as " [ ] "; labels start right after it.
constexpr int kIconWidth = 5;

}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items) : TView(bounds), Strings(std::move(items)) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    State |= sfCursorVis;
}

TPalette TCluster::GetPalette() const { return TPalette(kClusterPalette, sizeof kClusterPalette); }

std::size_t TCluster::DataSize() { return sizeof(std::uint16_t); }

void TCluster::GetData(void* record) { std::memcpy(record, &Value, sizeof Value); }

void TCluster::SetData(const void* record) {
    std::memcpy(&Value, record, sizeof Value);
    DrawView();
}

// Does nothing by default. HandleEvent calls it after an arrow key has moved Sel, but not after a
// press.
void TCluster::MovedTo(int) {}

void TCluster::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfSelected | sfFocused | sfDisabled)) DrawView();
}

// The widest label in the column plus the icon and one blank cell. With 3 rows and 7 items, column
// 1 holds items 3 to 5; if the widest label is 6 cells, the column takes 12.
int TCluster::ColumnWidth(int column) const {
    int rows = std::max(Size.Y, 1);
    int width = 0;
    for (int i = column * rows; i < std::min(Count(), (column + 1) * rows); ++i)
        width = std::max(width, CStrLen(Strings[static_cast<std::size_t>(i)]));
    return width + kIconWidth + 1;
}

int TCluster::ColumnX(int item) const {
    int rows = std::max(Size.Y, 1);
    int x = 0;
    for (int c = 0; c < item / rows; ++c) x += ColumnWidth(c);
    return x;
}

int TCluster::FindSel(TPoint p) const {
    if (!GetExtent().Contains(p)) return -1;
    int rows = std::max(Size.Y, 1);
    int x = 0;
    for (int c = 0; c * rows < Count(); ++c) {
        int w = ColumnWidth(c);
        if (p.X >= x && p.X < x + w) {
            // A short last column has empty cells: with 3 rows and 7 items, row 1 of column 2
            // gives 2 * 3 + 1 = 7, which is no item, so -1.
            int item = c * rows + p.Y;
            return item < Count() ? item : -1;
        }
        x += w;
    }
    return -1;
}

void TCluster::DrawBox(std::string_view icon, char32_t marker) {
    bool disabled = State & sfDisabled;
    TAttrPair normal = GetColor(disabled ? 0x0404 : 0x0301);
    TAttrPair selected = GetColor(disabled ? 0x0404 : 0x0302);
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', LowAttr(normal), Size.X);
        for (int item = y; item < Count(); item += Size.Y) {
            int x = ColumnX(item);
            TAttrPair color = (item == Sel && (State & sfFocused)) ? selected : normal;
            b.MoveChar(x, U' ', LowAttr(color), ColumnWidth(item / Size.Y));
            b.MoveStr(x, icon, LowAttr(color));
            if (Mark(item)) b.PutChar(x + 2, marker);
            b.MoveCStr(x + kIconWidth, Strings[static_cast<std::size_t>(item)], color);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    if (Count() > 0 && Size.Y > 0) Cursor = {ColumnX(Sel) + 2, Sel % Size.Y};
}

bool TCluster::HasHotKey(TKeyCode keyCode) const {
    for (const std::string& item : Strings)
        if (char hot = HotKey(item); hot && keyCode == GetAltCode(hot)) return true;
    return false;
}

bool TCluster::HotItem(const TEvent& event, int& item) const {
    char typed = static_cast<char>(event.CharCode);
    typed = UpCase(typed);
    // A letter without Alt is taken while the cluster has the focus, or in the post-process phase,
    // when the focused view has left it unused.
    bool plainAllowed =
        !(event.ShiftState & kbAltShift) && ((State & sfFocused) || (Owner && Owner->Phase == TGroup::phPostProcess));
    for (int i = 0; i < Count(); ++i) {
        char hot = HotKey(Strings[static_cast<std::size_t>(i)]);
        if (!hot) continue;
        if (event.KeyCode == GetAltCode(hot) || (plainAllowed && typed == hot)) {
            item = i;
            return true;
        }
    }
    return false;
}

void TCluster::PressAt(int item) {
    Sel = item;
    Press(item);
    DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (State & sfDisabled) return;
    if (event.What == evMouseDown) {
        int item = FindSel(MakeLocal(event.Where));
        if (item >= 0) {
            Sel = item;
            DrawView();
        }
        // Waits for the release; each call updates event, so the test below sees the last
        // position. Only a release on the item first clicked presses it, though Sel has moved
        // already.
        while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        }
        if (item >= 0 && FindSel(MakeLocal(event.Where)) == item) PressAt(item);
        ClearEvent(event);
        return;
    }
    if (event.What != evKeyDown || Count() == 0) return;
    int item = 0;
    if (HotItem(event, item)) {
        // If the focus cannot be moved here, the item is not pressed, but the key is still used
        // up.
        if (Focus()) PressAt(item);
        ClearEvent(event);
        return;
    }
    // The pre-process and post-process options bring keys here outside the focused phase too;
    // arrows and Space must not act on those.
    if (!(State & sfFocused) || !Owner || Owner->Phase != TGroup::phFocused) return;
    int rows = std::max(Size.Y, 1);
    int next = Sel;
    switch (event.KeyCode) {
        // Adding Count() first avoids a negative remainder: from item 0 of 7, (0 + 6) % 7 = 6, the
        // last item.
        case kbUp: next = (Sel + Count() - 1) % Count(); break;
        case kbDown: next = (Sel + 1) % Count(); break;
        // Past the last column it returns to the first in the same row: with 3 rows and 7 items, 5
        // + 3 is too large, so 5 % 3 = 2.
        case kbRight: next = Sel + rows < Count() ? Sel + rows : Sel % rows; break;
        case kbLeft:
            if (Sel >= rows) {
                next = Sel - rows;
            } else {  // to the last column that has this row
                next = Sel;
                while (next + rows < Count()) next += rows;
            }
            break;
        default:
            if (event.CharCode == ' ') {
                PressAt(Sel);
                ClearEvent(event);
            }
            // Other keys are left uncleared for other views to handle.
            return;
    }
    // Sel is set before MovedTo and DrawView, so both work with the new item.
    Sel = next;
    MovedTo(Sel);
    DrawView();
    ClearEvent(event);
}

}  // namespace lecterna
