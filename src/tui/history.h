#pragma once
// THistory: the small ↓ button beside an input line (its link, borrowed: a sibling). A click on it, or
// Down while the input line has the focus, stores the line's text in the history list of HistoryId and
// opens the drop-down of that list under the line; choosing an entry puts it into the line, selected,
// and tells the owner with a cmHistoryChosen broadcast (so it can set what the entry's tag names).
// The line's text is stored too when the line loses the focus and on a cmRecordHistory broadcast.
#include <cstdint>

#include "tui/view.h"

namespace lecterna {

class TInputLine;
class THistoryWindow;

class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId);

    void Draw() override;
    TPalette GetPalette() const override;  // 1 arrow, 2 sides
    void HandleEvent(TEvent& event) override;
    // The drop-down over bounds (owner coordinates); the caller owns it.
    virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
    virtual void RecordHistory(std::string_view text);

    TInputLine* Link;  // borrowed
    std::uint8_t HistoryId;

private:
    void Open();
};
using PHistory = THistory*;

}  // namespace lecterna
