#pragma once
// Events: what views receive in HandleEvent. Keyboard and mouse events come from the screen driver through
// TProgram::GetEvent; command and broadcast events come from views (PutEvent, Message). Only the fields of
// the event's kind are meaningful; the others keep their zero values.
#include <cstdint>

#include "objects/cp437_text.h"
#include "terminal/keys.h"
#include "tui/commands.h"
#include "tui/geometry.h"

namespace lecterna {

// Event kinds (TEvent::What), as bits so that masks can combine them.
inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
inline constexpr std::uint16_t evMouseAuto = 0x0008;  // a held button, repeated while nothing moves
inline constexpr std::uint16_t evMouseWheel = 0x0020;  // Wheel: -1 up, +1 down
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;

// Masks.
inline constexpr std::uint16_t evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
inline constexpr std::uint16_t evKeyboard = evKeyDown;
inline constexpr std::uint16_t evMessage = 0xFF00;

// The events a group routes to its focused view (and the pre- and post-processors), and those it routes
// to the view under the mouse.
inline constexpr std::uint16_t focusedEvents = evKeyboard | evCommand;
inline constexpr std::uint16_t positionalEvents = evMouse;

struct TEvent {
    std::uint16_t What = evNothing;

    // Mouse events: the place in screen coordinates, the buttons (mbLeftButton ...), a double click.
    TPoint Where;
    std::uint8_t Buttons = 0;
    bool Double = false;
    int Wheel = 0;

    // Key events: the scan-code word, its low byte (the character, 0 for special keys) and high byte,
    // and the shift state (kbShift, kbCtrlShift, kbAltShift bits). Mouse events carry the shift state too.
    TKeyCode KeyCode = 0;
    std::uint8_t CharCode = 0;
    std::uint8_t ScanCode = 0;
    std::uint8_t ShiftState = 0;
    // The character typed, of any script (0 for a key that is no character): what text fields insert.
    // SetKey takes it from the character code (a byte of code page 437 as its glyph).
    char32_t Char = 0;

    // Command and broadcast events.
    TCommand Command = 0;
    void* InfoPtr = nullptr;
    std::int32_t InfoInt = 0;

    // Fills the key fields from a key code.
    void SetKey(TKeyCode code, std::uint8_t shift = 0) {
        What = evKeyDown;
        KeyCode = code;
        CharCode = static_cast<std::uint8_t>(code & 0xFF);
        ScanCode = static_cast<std::uint8_t>(code >> 8);
        ShiftState = shift;
        Char = CharCode < 0x80 ? CharCode : Cp437Glyph(CharCode);
    }
    void SetCommand(std::uint16_t what, TCommand command, void* info = nullptr, std::int32_t infoInt = 0) {
        What = what;
        Command = command;
        InfoPtr = info;
        InfoInt = infoInt;
    }
};

}  // namespace lecterna
