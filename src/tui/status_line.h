#pragma once
// TStatusLine: the bottom row, showing the keys of the status definition that covers the help context of
// the innermost modal view. It owns its definitions.
//
// Keys: every key of the current definition, shown or not (an empty text hides it), is turned into its
// command when that command is enabled; the program hands it every key event before anything else sees
// it. A click on a shown key issues its command when the button is released over it. Keys whose command
// is disabled are greyed and do nothing.
#include "tui/status_def.h"
#include "tui/view.h"

namespace lecterna {

class TStatusLine : public TView {
public:
    // Takes ownership of defs.
    TStatusLine(const TRect& bounds, PStatusDef defs);
    ~TStatusLine() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;
    // Follows the help context of the innermost modal view, redrawing when its definition changes.
    void Update();

    PStatusDef Defs = nullptr;  // owned
    PStatusItem Items = nullptr;  // borrowed: the keys of the current definition

private:
    // The shown key at column x, or nullptr.
    PStatusItem ItemAt(int x) const;
    void DrawItems(PStatusItem selected);
    void TrackMouse(TEvent& event);
    std::uint16_t shownCtx_ = 0;
};
using PStatusLine = TStatusLine*;

}  // namespace lecterna
