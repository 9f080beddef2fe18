#include "tui/scroll_bar.h"

#include <algorithm>
#include <span>

#include "tui/drawing.h"
#include "tui/group.h"
#include "tui/window.h"

namespace lecterna {

namespace {

// Arrow towards Min, arrow towards Max, page area, thumb.
constexpr char32_t kVChars[] = {U'▲', U'▼', U'▒', U'■'};
constexpr char32_t kHChars[] = {U'◄', U'►', U'▒', U'■'};

constexpr int kWheelLines = 3;

std::int32_t Clamp64(std::int64_t v, std::int32_t lo, std::int32_t hi) {
    return static_cast<std::int32_t>(std::max<std::int64_t>(lo, std::min<std::int64_t>(v, hi)));
}

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TScrollBar(bounds, bounds.B.X - bounds.A.X == 1) {}

TScrollBar::TScrollBar(const TRect& bounds, bool vertical) : TView(bounds), vertical_(vertical) {
    // A vertical bar moves both its X edges, so it keeps its width at the owner's right side, and
    // its lower edge alone stretches it; a horizontal bar does the same with the axes exchanged.
    GrowMode = Vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
    EventMask |= evMouseWheel;
}

TPalette TScrollBar::GetPalette() const {
    static constexpr char kPalette[] = {wcScrollBarPage, wcScrollBarControls, wcScrollBarControls};
    return TPalette(kPalette, sizeof kPalette);
}

// The thumb has s - 2 cells, hence s - 3 steps, and adding r / 2 rounds to the nearest. With
// length 13 and range 0 to 100, Value 54 gives 1 + 590 / 100 = 6 and Value 55 gives 1 + 600 / 100
// = 7. An empty range or a bar without room to move gives 1.
int TScrollBar::ThumbPos() const {
    int s = Length();
    std::int64_t r = static_cast<std::int64_t>(Max) - Min;
    if (r <= 0 || s <= 3) return 1;
    return 1 + static_cast<int>(((static_cast<std::int64_t>(Value) - Min) * (s - 3) + r / 2) / r);
}

// The inverse of ThumbPos, also rounded: with length 13 and range 0 to 100, cell 6 gives (5 * 100
// + 5) / 10 = 50. The early return also keeps s - 3 from being a zero divisor.
std::int32_t TScrollBar::ValueAt(int pos) const {
    int s = Length();
    std::int64_t r = static_cast<std::int64_t>(Max) - Min;
    if (s <= 3 || r <= 0) return Min;
    return Clamp64(Min + ((static_cast<std::int64_t>(pos) - 1) * r + (s - 3) / 2) / (s - 3), Min, Max);
}

int TScrollBar::PartAt(TPoint p) const {
    if (!GetExtent().Contains(p)) return -1;
    int at = Vertical() ? p.Y : p.X;
    int base = Vertical() ? sbUpArrow : sbLeftArrow;
    int s = Length();
    if (at == 0) return base;
    if (at == s - 1) return base + 1;
    int thumb = ThumbPos();
    if (at == thumb) return sbIndicator;
    // Relies on the order of the part constants: on a vertical bar base is 4, so a cell before the
    // thumb gives 6, sbPageUp, and one after it 7, sbPageDown.
    return base + (at < thumb ? 2 : 3);
}

void TScrollBar::Draw() {
    const char32_t* chars = Vertical() ? kVChars : kHChars;
    std::uint8_t page = LowAttr(GetColor(1));
    std::uint8_t arrows = LowAttr(GetColor(2));
    std::uint8_t thumb = LowAttr(GetColor(3));
    int s = Length();
    TDrawBuffer b;
    b.MoveChar(0, chars[2], page, s);
    b.MoveChar(0, chars[0], arrows, 1);
    if (s > 1) b.MoveChar(s - 1, chars[1], arrows, 1);
    if (s > 2) b.MoveChar(ThumbPos(), chars[3], thumb, 1);
    if (Vertical()) {
        for (int y = 0; y < s; ++y) WriteBuf(0, y, 1, 1, &b[y]);
    } else {
        WriteLine(0, 0, s, 1, b);
    }
}

std::int32_t TScrollBar::ScrollStep(int part) {
    std::int32_t step = (part & 2) ? PgStep : ArStep;
    return (part & 1) ? step : -step;
}

// The sum is taken in 64 bits, so a step near the end of the 32-bit range stops at Min or Max
// instead of wrapping.
void TScrollBar::MoveBy(std::int64_t delta) { SetValue(Clamp64(static_cast<std::int64_t>(Value) + delta, Min, Max)); }

void TScrollBar::ScrollDraw() {
    if (!Owner) return;
    TDispatchScope scope;
    TEvent e;
    e.SetCommand(evBroadcast, cmScrollBarChanged, this, Value);
    Owner->HandleEvent(e);
}

void TScrollBar::SetParams(std::int32_t value, std::int32_t min, std::int32_t max, std::int32_t pgStep,
                           std::int32_t arStep) {
    // Callers may pass a maximum below the minimum, as TScroller::SetLimit does when the content
    // is smaller than the view; the range then shrinks to the single value min.
    if (max < min) max = min;
    value = std::max(min, std::min(value, max));
    bool redraw = value != Value || min != Min || max != Max;
    std::int32_t old = Value;
    Value = value;
    Min = min;
    Max = max;
    PgStep = pgStep;
    ArStep = arStep;
    if (redraw) DrawView();
    // Comes after the fields are stored, because the handlers of the broadcast read Value back
    // from the bar. A change of the range or steps that leaves Value alone is not broadcast.
    if (old != value) ScrollDraw();
}

void TScrollBar::SetRange(std::int32_t min, std::int32_t max) { SetParams(Value, min, max, PgStep, ArStep); }
void TScrollBar::SetStep(std::int32_t pgStep, std::int32_t arStep) { SetParams(Value, Min, Max, pgStep, arStep); }
void TScrollBar::SetValue(std::int32_t value) { SetParams(value, Min, Max, PgStep, ArStep); }

void TScrollBar::TrackMouse(TEvent& event) {
    Message(Owner, evBroadcast, cmScrollBarClicked, this);
    int part = PartAt(MakeLocal(event.Where));
    if (part < 0) return;
    if (part != sbIndicator) {
        // Steps while the button is held over the part it was pressed on.
        do {
            // The part is looked up again on each repeat: once paging brings the thumb under the
            // pointer, the part differs and the bar stops moving.
            if (PartAt(MakeLocal(event.Where)) == part) MoveBy(ScrollStep(part));
        } while (MouseEvent(event, evMouseAuto));
    } else {
        int s = Length();
        do {
            TPoint p = MakeLocal(event.Where);
            // Pointer positions beyond the track are held to its end cells, 1 and s - 2, so
            // dragging past an arrow gives Min or Max.
            SetValue(ValueAt(std::max(1, std::min(Vertical() ? p.Y : p.X, s - 2))));
        } while (MouseEvent(event, evMouseMove));
    }
    ClearEvent(event);
}

bool TScrollBar::HandleKey(TKeyCode key) {
    struct TKey {
        TKeyCode code;
        int part;  // -1: to Min, -2: to Max
    };
    static constexpr TKey kVertical[] = {{kbUp, sbUpArrow},    {kbDown, sbDownArrow}, {kbPgUp, sbPageUp},
                                         {kbPgDn, sbPageDown}, {kbCtrlPgUp, -1},      {kbCtrlPgDn, -2}};
    static constexpr TKey kHorizontal[] = {{kbLeft, sbLeftArrow},
                                           {kbRight, sbRightArrow},
                                           {kbCtrlLeft, sbPageLeft},
                                           {kbCtrlRight, sbPageRight},
                                           {kbHome, -1},
                                           {kbEnd, -2}};
    for (const TKey& k : Vertical() ? std::span<const TKey>(kVertical) : std::span<const TKey>(kHorizontal)) {
        if (k.code != key) continue;
        if (k.part == -1)
            SetValue(Min);
        else if (k.part == -2)
            SetValue(Max);
        else
            MoveBy(ScrollStep(k.part));
        return true;
    }
    return false;
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
        case evMouseDown: TrackMouse(event); break;
        case evMouseWheel:
            MoveBy(static_cast<std::int64_t>(event.Wheel) * kWheelLines * ArStep);
            ClearEvent(event);
            break;
        case evKeyDown:
            // A hidden bar leaves its keys alone. TScroller hides its bars when it loses the
            // selection, so they do not take keys meant for another view.
            if ((State & sfVisible) && HandleKey(event.KeyCode)) ClearEvent(event);
            break;
        default: break;
    }
}

TScrollBar* TWindow::StandardScrollBar(std::uint16_t options) {
    TRect r = GetExtent();
    if (options & sbVertical)
        r = TRect(r.B.X - 1, r.A.Y + 1, r.B.X, r.B.Y - 1);
    else
        r = TRect(r.A.X + 2, r.B.Y - 1, r.B.X - 2, r.B.Y);
    // The direction is passed explicitly because a horizontal bar can be one column wide too: a
    // window 5 wide gives columns 2 to 3, which the other constructor would take for vertical.
    auto* bar = new TScrollBar(r, options & sbVertical);
    Insert(bar);
    if (options & sbHandleKeyboard) bar->Options |= ofPostProcess;
    return bar;
}

}  // namespace lecterna
