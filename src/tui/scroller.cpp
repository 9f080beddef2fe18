/*
 * Keeps Delta, the top left cell shown, in step with the scroll bars. Where a bar exists, its
 * Value is the source: ScrollTo and the wheel set the bar, its broadcast comes back to
 * HandleEvent, and ScrollDraw copies the values into Delta. DrawLock holds back redraws while
 * several values change, and CheckDraw then does a single one.
 */
#include "tui/scroller.h"

#include <algorithm>

#include "tui/scroll_bar.h"

namespace lecterna {

namespace {

constexpr int kWheelLines = 3;

}  // namespace

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {
    Options |= ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
}

TPalette TScroller::GetPalette() const {
    static constexpr char kPalette[] = {wcScrollerNormal, wcScrollerSelected};
    return TPalette(kPalette, sizeof kPalette);
}

void TScroller::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    ++DrawLock;
    SetLimit(Limit.X, Limit.Y);
    --DrawLock;
    // The DrawView below is needed for the new size anyway, so a redraw noted during SetLimit is
    // dropped to avoid drawing twice.
    DrawFlag = false;
    DrawView();
}

void TScroller::CheckDraw() {
    if (DrawLock == 0 && DrawFlag) {
        DrawFlag = false;
        DrawView();
    }
}

void TScroller::ScrollDraw() {
    TPoint d{HScrollBar ? HScrollBar->Value : Delta.X, VScrollBar ? VScrollBar->Value : Delta.Y};
    if (d == Delta) return;
    // Cursor is relative to the view, so it shifts the opposite way to stay on the same content:
    // when Delta.Y goes from 10 to 13, cursor row 5 becomes 2.
    Cursor += Delta - d;
    Delta = d;
    if (DrawLock != 0)
        DrawFlag = true;
    else
        DrawView();
}

void TScroller::ScrollTo(int x, int y) {
    ++DrawLock;
    if (HScrollBar)
        HScrollBar->SetValue(x);
    else
        Delta.X = std::max(0, std::min(x, Limit.X - Size.X));
    if (VScrollBar)
        VScrollBar->SetValue(y);
    else
        Delta.Y = std::max(0, std::min(y, Limit.Y - Size.Y));
    // A direction without a bar changes Delta with no broadcast, so nothing else would ask for the
    // redraw.
    if (!HScrollBar || !VScrollBar) DrawFlag = true;
    --DrawLock;
    CheckDraw();
}

void TScroller::SetLimit(int x, int y) {
    Limit = {x, y};
    ++DrawLock;
    // The current Value is passed on and clamped to the new range. For a limit of 100 and a width
    // of 40 the maximum is 60 and the page 39.
    if (HScrollBar)
        HScrollBar->SetParams(HScrollBar->Value, 0, x - Size.X, std::max(Size.X - 1, 1), HScrollBar->ArStep);
    if (VScrollBar)
        VScrollBar->SetParams(VScrollBar->Value, 0, y - Size.Y, std::max(Size.Y - 1, 1), VScrollBar->ArStep);
    --DrawLock;
    CheckDraw();
}

void TScroller::ShowBar(TScrollBar* bar) {
    if (!bar) return;
    if (GetState(sfActive | sfSelected))
        bar->Show();
    else
        bar->Hide();
}

void TScroller::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfActive | sfSelected)) {
        ShowBar(HScrollBar);
        ShowBar(VScrollBar);
    }
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // The final InfoPtr test keeps a broadcast with a null pointer from matching a bar that is
    // absent.
    if (event.What == evBroadcast && event.Command == cmScrollBarChanged &&
        (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar) && event.InfoPtr) {
        ScrollDraw();
    } else if (event.What == evMouseWheel && VScrollBar) {
        VScrollBar->SetValue(static_cast<int>(
            std::max<long long>(VScrollBar->Min, std::min<long long>(static_cast<long long>(VScrollBar->Value) +
                                                                         event.Wheel * kWheelLines * VScrollBar->ArStep,
                                                                     VScrollBar->Max))));
        ClearEvent(event);
    }
}

}  // namespace lecterna
