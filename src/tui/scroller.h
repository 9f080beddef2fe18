#pragma once
// TScroller: a view onto a larger area of Limit cells, showing it from Delta on. Its scroll bars (borrowed:
// they are its siblings in the window) drive Delta: when a bar changes, ScrollDraw takes the bars' values
// and redraws. The bars are shown only while the scroller is selected in the active window. Keys reach
// the bars themselves (sbHandleKeyboard); the mouse wheel over the scroller moves the vertical bar.
#include "tui/view.h"

namespace lecterna {

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void ChangeBounds(const TRect& bounds) override;
    TPalette GetPalette() const override;  // 1 normal text, 2 selected text (window layout entries)
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    // Takes Delta from the bars and redraws when it changed.
    virtual void ScrollDraw();
    // Scrolls to (x, y), as far as the bars' ranges allow (without bars: as far as Limit allows).
    void ScrollTo(int x, int y);
    // Sets Limit and the bars' ranges: 0 to Limit - Size, a page of Size - 1.
    void SetLimit(int x, int y);

    TPoint Delta;
    TPoint Limit;
    TScrollBar* HScrollBar;  // borrowed, may be nullptr
    TScrollBar* VScrollBar;  // borrowed, may be nullptr

protected:
    // While DrawLock is above 0, a needed redraw is kept for CheckDraw.
    int DrawLock = 0;
    bool DrawFlag = false;
    void CheckDraw();

private:
    void ShowBar(TScrollBar* bar);
};
using PScroller = TScroller*;

}  // namespace lecterna
