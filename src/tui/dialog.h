#pragma once
// TDialog: a gray, movable window that is usually run modally with ExecView (or the program's
// ExecuteDialog). Esc issues cmCancel and Enter broadcasts cmDefault to the controls, so that the default
// button presses itself. While modal, the commands cmOK, cmCancel, cmYes and cmNo end the modal loop with
// that command as the result. Cancelling is always valid; other results ask the controls (Valid).
#include <string_view>

#include "tui/window.h"

namespace lecterna {

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string_view title);

    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;
    bool Valid(std::uint16_t command) override;
};
using PDialog = TDialog*;

}  // namespace lecterna
