#pragma once
// The classic scan-code words for the keys a terminal names by sequence (function, cursor and editing keys)
// and for single bytes, given the modifiers held. Pure tables; the input decoder uses them.
#include <cstdint>

#include "terminal/keys.h"

namespace lecterna {

// Modifier bits as the terminal reports them (the xterm modifier parameter minus one).
inline constexpr std::uint8_t kModShift = 0x01;
inline constexpr std::uint8_t kModAlt = 0x02;
inline constexpr std::uint8_t kModCtrl = 0x04;
inline constexpr std::uint8_t kModMeta = 0x08;  // read as Alt

// Keys that arrive as sequences. F1..F12 are consecutive.
enum class TNamedKey : std::uint8_t {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    ShiftTab,
};

struct TKeyPress {
    TKeyCode code = kbNoKey;
    std::uint8_t shiftState = 0;
};

// The shift state bits of a set of modifiers.
std::uint8_t ShiftStateOf(std::uint8_t mods);

// F-keys take the Alt, then Ctrl, then Shift code of the classic keyboard. Cursor and editing keys take
// their Ctrl code with Ctrl; Alt with Left, Right, Home, End, PgUp and PgDn, Shift+Ins and Shift+Del take
// their own codes; otherwise the plain code. The modifiers are always in shiftState.
TKeyPress NamedKeyPress(TNamedKey key, std::uint8_t mods);

// A byte below 0x80 or a code page 437 byte typed with the given modifiers: CR and LF are Enter, Tab,
// 0x08 and 0x7F Backspace, other control bytes Ctrl+key; Alt with a letter or digit (and - = Space) gives
// the classic Alt code. A code of kbNoKey means the byte is no key (NUL).
TKeyPress BytePress(std::uint8_t byte, std::uint8_t mods);

}  // namespace lecterna
