#pragma once
// TButton: a push button in a dialog. Its face shows the title centred (left-aligned with bfLeftJust),
// with "~" marking the hot letter, and casts a one-cell shadow to the right and below; while it is held
// down the face moves onto the shadow. A click released over it, Space while it has the focus, Alt and
// its hot letter (or the letter alone in the post-process phase), or Enter in the dialog when it is the
// default button press it: it issues its command (or broadcasts it to its owner with bfBroadcast). While
// its command is disabled it is greyed and cannot be pressed. A click also moves the focus to the button;
// with bfGrabFocus so does its hot letter.
//
// The default button: bfDefault makes a button the dialog's default, answering the cmDefault broadcast
// (Enter). While another button has the focus, that button is the default instead (MakeDefault, through
// cmGrabDefault and cmReleaseDefault), so Enter presses the focused button; when the focus leaves it the
// default goes back. The bfDefault button keeps its default colour meanwhile, to show where Enter goes
// once no button has the focus.
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/view.h"

namespace lecterna {

inline constexpr std::uint8_t bfNormal = 0x00;
inline constexpr std::uint8_t bfDefault = 0x01;
inline constexpr std::uint8_t bfLeftJust = 0x02;
inline constexpr std::uint8_t bfBroadcast = 0x04;
inline constexpr std::uint8_t bfGrabFocus = 0x08;

class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string_view title, TCommand command, std::uint8_t flags);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    TPalette GetPalette() const override;
    bool HasHotKey(TKeyCode keyCode) const override;

    // Draws the face up or held down.
    void DrawState(bool down);
    // Carries out the command (or broadcasts it).
    virtual void Press();
    // Takes the default over (enable) or gives it back to the bfDefault button.
    virtual void MakeDefault(bool enable);

    std::string Title;
    TCommand Command = 0;
    std::uint8_t Flags = bfNormal;
    bool AmDefault = false;

private:
    void TrackMouse(TEvent& event);
    bool HotKeyPressed(const TEvent& event) const;
};
using PButton = TButton*;

}  // namespace lecterna
