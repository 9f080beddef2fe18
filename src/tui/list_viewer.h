#pragma once
// TListViewer: a list of Range items in NumCols columns of Size.Y rows, scrolled so that the focused
// item shows. Kinds give the text of an item (GetText). The scroll bar passed as vScrollBar (borrowed: a
// sibling, inserted before the viewer) follows the focused item and moves it when dragged, whatever its
// shape; the bars show only while the viewer's window is active.
//
// Keys while focused: Up, Down, Left and Right (a column at a time), PgUp, PgDn, Home and End (the
// first and last item), Ctrl+PgUp and Ctrl+PgDn; Enter or Space selects the focused item. Mouse: a click
// focuses the item under it, dragging follows the mouse (scrolling at the edges), a double click selects,
// the wheel scrolls. Selecting broadcasts cmListItemSelected (InfoPtr the viewer) to the owner.
#include <cstdint>
#include <string>

#include "tui/view.h"

namespace lecterna {

class TScrollBar;

class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    virtual void FocusItem(int item);
    TPalette GetPalette() const override;  // 1 active, 2 inactive, 3 focused, 4 selected, 5 divider
    // The text of item, at most maxLen bytes.
    virtual std::string GetText(int item, int maxLen);
    virtual bool IsSelected(int item);
    void HandleEvent(TEvent& event) override;
    virtual void SelectItem(int item);
    void SetRange(int range);
    void SetState(std::uint16_t state, bool enable) override;

    // Focuses item clamped to 0 .. Range - 1 (nothing when the list is empty).
    void FocusItemNum(int item);
    // The item drawn at a point in view coordinates (it may be Range or beyond).
    int ItemAt(TPoint p) const;
    // Lays the items out in numCols columns (at least 1) from the first, keeping the focused one in view.
    void SetNumCols(int numCols);
    // The characters an item's text may take in a column.
    int TextWidth() const { return ColWidth() - 2; }

    TScrollBar* HScrollBar;  // borrowed, may be nullptr
    TScrollBar* VScrollBar;  // borrowed, may be nullptr
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

private:
    int PageSize() const { return std::max(Size.Y, 1) * NumCols; }
    int ColWidth() const { return Size.X / NumCols + 1; }
    void UpdateBarSteps();
    void ShowBar(TScrollBar* bar);
    bool HandleKey(const TEvent& event);
    void TrackMouse(TEvent& event);
};
using PListViewer = TListViewer*;

}  // namespace lecterna
