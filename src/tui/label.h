#pragma once
// TLabel: the caption of a control, drawn from column 1 with its "~" hot letter marked. It is linked to
// the control (borrowed: a sibling in the same dialog). Alt and the hot letter, or the letter alone when
// the focused control does not take it, focuses the link; so does a click on the label. While the link
// has the focus the label is drawn highlighted.
#include <string_view>

#include "tui/static_text.h"

namespace lecterna {

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    bool HasHotKey(TKeyCode keyCode) const override;  // while the link can take the focus
    TPalette GetPalette() const override;  // 1 normal, 2 highlighted, 3 hot letter

    TView* Link;  // borrowed, may be nullptr
    bool Light = false;

private:
    void FocusLink(TEvent& event);
};
using PLabel = TLabel*;

}  // namespace lecterna
