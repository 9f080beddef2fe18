#pragma once
// MessageBox: a modal dialog with a message, a title naming its kind and a row of buttons; returns the
// command of the button pressed (cmCancel for Esc or the close icon, or when no program runs).
//
// The box is sized to its text: the message keeps its own lines (CR LF, character 3 centres a line) up
// to a width the screen allows, wrapping longer ones, and the box is centred on the desktop. The first
// button is the default one. MessageBoxRect uses the bounds given instead.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "objects/format.h"
#include "tui/geometry.h"

namespace lecterna {

class TDialog;

// The kind, which gives the title.
inline constexpr std::uint16_t mfWarning = 0x0000;  // "Warning"
inline constexpr std::uint16_t mfError = 0x0001;  // "Error"
inline constexpr std::uint16_t mfInformation = 0x0002;  // "Information"
inline constexpr std::uint16_t mfConfirmation = 0x0003;  // "Confirm"
// The buttons, shown in this order.
inline constexpr std::uint16_t mfYesButton = 0x0100;
inline constexpr std::uint16_t mfNoButton = 0x0200;
inline constexpr std::uint16_t mfOKButton = 0x0400;
inline constexpr std::uint16_t mfCancelButton = 0x0800;
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

std::uint16_t MessageBox(std::string_view msg, std::uint16_t options);
// The message is FormatStr of format with params ("%s", "%d").
std::uint16_t MessageBox(std::string_view format, std::initializer_list<TFormatArg> params, std::uint16_t options);
std::uint16_t MessageBoxRect(const TRect& bounds, std::string_view msg, std::uint16_t options);

// The title of a kind.
std::string_view MessageBoxTitle(std::uint16_t options);
// The bounds MessageBox gives a message on a desktop of the given size (before centring: at 0, 0).
TRect MessageBoxBounds(std::string_view msg, std::uint16_t options, TPoint desktopSize);
// The dialog MessageBoxRect runs, not yet executed; the caller owns it.
TDialog* NewMessageDialog(const TRect& bounds, std::string_view msg, std::uint16_t options);

}  // namespace lecterna
