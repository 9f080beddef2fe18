#include "tui/list_viewer.h"

#include <algorithm>

#include "tui/group.h"
#include "tui/scroll_bar.h"

namespace lecterna {

namespace {

constexpr char kListViewerPalette[] = {dcListNormal, dcListNormal, dcListFocused, dcListSelected, dcListDivider};
constexpr char32_t kDivider = U'│';
constexpr int kWheelItems = 3;

}  // namespace

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(numCols, 1)) {
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    UpdateBarSteps();
}

TPalette TListViewer::GetPalette() const { return TPalette(kListViewerPalette, sizeof kListViewerPalette); }

void TListViewer::UpdateBarSteps() {
    if (VScrollBar) VScrollBar->SetStep(PageSize(), 1);
    // At least 1, even when there are more columns than cells.
    if (HScrollBar) HScrollBar->SetStep(std::max(Size.X / NumCols, 1), 1);
}

void TListViewer::SetNumCols(int numCols) {
    NumCols = std::max(numCols, 1);
    UpdateBarSteps();
    // Starts again from the first page; FocusItemNum scrolls on if the focused item is not on it.
    TopItem = 0;
    FocusItemNum(Focused);
    DrawView();
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    // Follows SetBounds, because the page size depends on the new size; a smaller view may also
    // have lost the focused item, which the next call brings back.
    UpdateBarSteps();
    FocusItemNum(Focused);
    DrawView();
}

std::string TListViewer::GetText(int, int) { return {}; }

bool TListViewer::IsSelected(int item) { return item == Focused; }

void TListViewer::Draw() {
    bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
    std::uint8_t normal = LowAttr(GetColor(active ? 1 : 2));
    std::uint8_t focused = LowAttr(GetColor(3));
    std::uint8_t selected = LowAttr(GetColor(4));
    std::uint8_t divider = LowAttr(GetColor(5));
    int colWidth = ColWidth();
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', normal, Size.X);
        for (int col = 0; col < NumCols; ++col) {
            int item = TopItem + col * Size.Y + y;
            int x = col * colWidth;
            std::uint8_t color = normal;
            if (item < Range && active && item == Focused)
                color = focused;
            else if (item < Range && IsSelected(item))
                color = selected;
            b.MoveChar(x, U' ', color, colWidth);
            if (item < Range)
                b.MoveStr(x + 1, GetText(item, colWidth - 2), color);
            else if (Range == 0 && item == 0)
                b.MoveStr(x + 1, "<empty>", normal);
            if (NumCols > 1) b.MoveChar(x + colWidth - 1, kDivider, divider, 1);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

// Expects a valid index; FocusItemNum is the variant that limits it.
void TListViewer::FocusItem(int item) {
    Focused = item;
    int page = PageSize();
    int rows = std::max(Size.Y, 1);
    // One column scrolls just far enough, several scroll by whole columns. With 5 rows, 2 columns
    // and a page of 10 from item 5, item 23 sets TopItem to 23 - 3 - 5 = 15, so it appears in the
    // last column.
    if (item < TopItem)
        TopItem = NumCols == 1 ? item : item - item % rows;
    else if (item >= TopItem + page)
        TopItem = NumCols == 1 ? item - rows + 1 : item - item % rows - rows * (NumCols - 1);
    TopItem = std::max(TopItem, 0);
    // Focused and TopItem are already set here, so a change broadcast from the bar finds the item
    // focused and visible, and FocusItemNum does not call back again.
    if (VScrollBar) VScrollBar->SetValue(item);
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    // An empty list has no index to clamp to: the upper limit would be -1, below the lower one.
    if (Range <= 0) return;
    item = std::clamp(item, 0, Range - 1);
    if (item != Focused || item < TopItem || item >= TopItem + PageSize()) FocusItem(item);
}

void TListViewer::SelectItem(int) { Message(Owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::SetRange(int range) {
    Range = std::max(range, 0);
    // Pulls the focus back into a shorter list: going from 20 items to 5 with the focus on 12 and
    // TopItem 8 gives focus 4 and TopItem 0.
    if (Focused >= Range) Focused = std::max(Range - 1, 0);
    if (TopItem > Focused) TopItem = 0;
    // The bar's values are item indexes, so its maximum is the last index, or 0 for an empty list.
    if (VScrollBar) VScrollBar->SetParams(Focused, 0, std::max(Range - 1, 0), VScrollBar->PgStep, VScrollBar->ArStep);
    DrawView();
}

void TListViewer::ShowBar(TScrollBar* bar) {
    // A bar that has not been inserted into a group is left alone.
    if (!bar || !bar->Owner) return;
    if ((State & sfActive) && (State & sfVisible))
        bar->Show();
    else
        bar->Hide();
}

void TListViewer::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    // Tests for any of the flags, as the bars' visibility and the colours in Draw depend on them.
    if (state & (sfSelected | sfActive | sfVisible)) {
        ShowBar(HScrollBar);
        ShowBar(VScrollBar);
        DrawView();
    } else if (state & sfFocused) {
        DrawView();
    }
}

int TListViewer::ItemAt(TPoint p) const {
    int rows = std::max(Size.Y, 1);
    int col = std::clamp(p.X / std::max(ColWidth(), 1), 0, NumCols - 1);
    // The reverse of the layout in Draw. Points outside are moved to the nearest cell, and the
    // result may lie beyond Range, which callers must check.
    return TopItem + col * rows + std::clamp(p.Y, 0, rows - 1);
}

bool TListViewer::HandleKey(const TEvent& event) {
    int rows = std::max(Size.Y, 1);
    int next = Focused;
    switch (event.KeyCode) {
        case kbUp: next = Focused - 1; break;
        case kbDown: next = Focused + 1; break;
        case kbRight:
            // With a single column the sideways keys are left for other views.
            if (NumCols == 1) return false;
            next = Focused + rows;
            break;
        case kbLeft:
            if (NumCols == 1) return false;
            next = Focused - rows;
            break;
        case kbPgDn: next = Focused + PageSize(); break;
        case kbPgUp: next = Focused - PageSize(); break;
        case kbHome:
        case kbCtrlPgUp: next = 0; break;
        case kbEnd:
        // May be -1 for an empty list, which FocusItemNum ignores.
        case kbCtrlPgDn: next = Range - 1; break;
        default:
            // With no items, Enter and Space stay unhandled and can reach other views.
            if ((event.KeyCode == kbEnter || event.CharCode == ' ') && Range > 0) {
                SelectItem(Focused);
                return true;
            }
            return false;
    }
    // next may be out of range, such as -1 after Up on the first item; it is clamped here, and the
    // key counts as handled even if nothing moved.
    FocusItemNum(next);
    return true;
}

void TListViewer::TrackMouse(TEvent& event) {
    // Saved now, because MouseEvent overwrites the event during tracking.
    bool selectIt = event.Double;
    int rows = std::max(Size.Y, 1);
    do {
        TPoint p = MakeLocal(event.Where);
        int item = ItemAt(p);
        if (event.What == evMouseAuto) {  // held beyond an edge: scroll on
            // Steps from the focused item, as ItemAt would stop at the edge: one item above or
            // below, a whole column to the side.
            if (p.Y < 0 || (NumCols > 1 && p.X < 0)) item = Focused - (p.Y < 0 ? 1 : rows);
            if (p.Y >= Size.Y || (NumCols > 1 && p.X >= Size.X)) item = Focused + (p.Y >= Size.Y ? 1 : rows);
        } else if (!GetExtent().Contains(p)) {
            // In a do-while loop this goes on to the condition, so the next mouse event is still
            // fetched.
            continue;
        }
        if (item < Range) FocusItemNum(item);
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    // The button must come up over the focused item, so dragging to blank space after a double
    // click selects nothing.
    if (selectIt && Range > 0 && ItemAt(MakeLocal(event.Where)) == Focused) SelectItem(Focused);
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
        case evMouseDown:
            TrackMouse(event);
            ClearEvent(event);
            break;
        case evMouseWheel:
            FocusItemNum(Focused + event.Wheel * kWheelItems);
            ClearEvent(event);
            break;
        case evKeyDown:
            if ((State & sfSelected) && HandleKey(event)) ClearEvent(event);
            break;
        case evBroadcast:
            if (!(Options & ofSelectable)) break;
            if (event.Command == cmScrollBarClicked && event.InfoPtr &&
                (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
                // Using one of its own bars brings the focus to the list.
                Focus();
            } else if (event.Command == cmScrollBarChanged && event.InfoPtr == VScrollBar && VScrollBar) {
                // The vertical bar moves the focused item, not merely the view.
                FocusItemNum(VScrollBar->Value);
            } else if (event.Command == cmScrollBarChanged && event.InfoPtr == HScrollBar && HScrollBar) {
                // The horizontal bar leaves the focus alone and needs just a redraw.
                DrawView();
            }
            break;
        default: break;
    }
}

}  // namespace lecterna
