#pragma once
// TScrollBar: a bar one cell wide (vertical) or one cell high (horizontal) with an arrow at each end, the
// page areas and the thumb. Values are 32-bit, Min <= Value <= Max. Clicking an arrow moves by ArStep,
// a page area by PgStep (both repeat while the button is held), dragging the thumb sets the value from
// its place; the wheel moves by three ArSteps. With ofPostProcess (StandardScrollBar's sbHandleKeyboard)
// the bar takes its keys while visible: Up, Down, PgUp, PgDn, Ctrl+PgUp, Ctrl+PgDn when vertical; Left,
// Right, Ctrl+Left, Ctrl+Right, Home, End when horizontal. Every change of Value calls ScrollDraw, which
// broadcasts cmScrollBarChanged (InfoPtr the bar, InfoInt the value) to the owner.
#include <cstdint>

#include "tui/view.h"

namespace lecterna {

// Parts of a bar, as ScrollStep takes them: odd parts move towards Max, parts with bit 2 by a page.
inline constexpr int sbLeftArrow = 0;
inline constexpr int sbRightArrow = 1;
inline constexpr int sbPageLeft = 2;
inline constexpr int sbPageRight = 3;
inline constexpr int sbUpArrow = 4;
inline constexpr int sbDownArrow = 5;
inline constexpr int sbPageUp = 6;
inline constexpr int sbPageDown = 7;
inline constexpr int sbIndicator = 8;

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);  // vertical when one column wide
    TScrollBar(const TRect& bounds, bool vertical);

    void Draw() override;
    TPalette GetPalette() const override;  // 1 page areas, 2 arrows, 3 thumb (window layout entries)
    void HandleEvent(TEvent& event) override;
    virtual void ScrollDraw();
    // The change of Value that a part asks for.
    virtual std::int32_t ScrollStep(int part);

    // Sets everything at once: Max is raised to Min and Value kept within them. Redraws when anything
    // shown changed and calls ScrollDraw when Value did.
    void SetParams(std::int32_t value, std::int32_t min, std::int32_t max, std::int32_t pgStep, std::int32_t arStep);
    void SetRange(std::int32_t min, std::int32_t max);
    void SetStep(std::int32_t pgStep, std::int32_t arStep);
    void SetValue(std::int32_t value);

    bool Vertical() const { return vertical_; }
    // Where the thumb is along the bar (1 .. length - 2) and which part a point (view coordinates) is on,
    // -1 for none.
    int ThumbPos() const;
    int PartAt(TPoint p) const;

    std::int32_t Value = 0;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t PgStep = 1;
    std::int32_t ArStep = 1;

private:
    bool vertical_;
    int Length() const { return Vertical() ? Size.Y : Size.X; }
    void MoveBy(std::int64_t delta);
    void TrackMouse(TEvent& event);
    bool HandleKey(TKeyCode key);
    std::int32_t ValueAt(int pos) const;
};
using PScrollBar = TScrollBar*;

}  // namespace lecterna
