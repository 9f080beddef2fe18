/*
 * Turns Esc and Enter into queued events and ends a modal run on one of the four result commands.
 * The window's own handling goes first, so a key it has consumed does not act on the dialog. The
 * cmCancel made from Esc is posted rather than acted on directly, and ends the dialog when it
 * comes back as a command.
 */
#include "tui/dialog.h"

namespace lecterna {

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
    // With no grow mode and no wfGrow flag, the desktop moves the dialog on a resize but does not
    // size it.
    GrowMode = 0;
    Flags = wfMove | wfClose;
    Palette = wpGrayWindow;
}

TPalette TDialog::GetPalette() const { return DialogPalette(); }

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    switch (event.What) {
        case evKeyDown:
            if (event.KeyCode == kbEsc) {
                TEvent cancel;
                cancel.SetCommand(evCommand, cmCancel);
                PutEvent(cancel);
                ClearEvent(event);
            } else if (event.KeyCode == kbEnter) {
                TEvent enter;
                enter.SetCommand(evBroadcast, cmDefault);
                PutEvent(enter);
                ClearEvent(event);
            }
            break;
        case evCommand:
            switch (event.Command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    // Outside a modal run the command is left uncleared, so others can still
                    // handle it.
                    if (State & sfModal) {
                        EndModal(event.Command);
                        ClearEvent(event);
                    }
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

bool TDialog::Valid(std::uint16_t command) { return command == cmCancel || TWindow::Valid(command); }

}  // namespace lecterna
