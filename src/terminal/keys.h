#pragma once
// Key codes are the classic scan-code words: the scan code in the high byte, the character in the low byte
// (F3 = 0x3D00, Alt+X = 0x2D00, Enter = 0x1C0D). A plain character key is its byte of code page 437 with
// scan code 0, except the few keys below that carry their classic scan code; other characters are
// kbUnicodeChar.
#include <cstdint>

namespace lecterna {

using TKeyCode = std::uint16_t;

// Shift state bits delivered with a key or mouse event.
inline constexpr std::uint8_t kbRightShift = 0x01;
inline constexpr std::uint8_t kbLeftShift = 0x02;
inline constexpr std::uint8_t kbShift = kbLeftShift | kbRightShift;
inline constexpr std::uint8_t kbCtrlShift = 0x04;
inline constexpr std::uint8_t kbAltShift = 0x08;

inline constexpr TKeyCode kbNoKey = 0x0000;
inline constexpr TKeyCode kbEsc = 0x011B;
inline constexpr TKeyCode kbAltSpace = 0x0200;
inline constexpr TKeyCode kbBack = 0x0E08;
inline constexpr TKeyCode kbCtrlBack = 0x0E7F;
inline constexpr TKeyCode kbTab = 0x0F09;
inline constexpr TKeyCode kbShiftTab = 0x0F00;
inline constexpr TKeyCode kbEnter = 0x1C0D;
inline constexpr TKeyCode kbCtrlEnter = 0x1C0A;

inline constexpr TKeyCode kbHome = 0x4700;
inline constexpr TKeyCode kbUp = 0x4800;
inline constexpr TKeyCode kbPgUp = 0x4900;
inline constexpr TKeyCode kbLeft = 0x4B00;
inline constexpr TKeyCode kbRight = 0x4D00;
inline constexpr TKeyCode kbEnd = 0x4F00;
inline constexpr TKeyCode kbDown = 0x5000;
inline constexpr TKeyCode kbPgDn = 0x5100;
inline constexpr TKeyCode kbIns = 0x5200;
inline constexpr TKeyCode kbDel = 0x5300;

inline constexpr TKeyCode kbCtrlLeft = 0x7300;
inline constexpr TKeyCode kbCtrlRight = 0x7400;
inline constexpr TKeyCode kbCtrlEnd = 0x7500;
inline constexpr TKeyCode kbCtrlPgDn = 0x7600;
inline constexpr TKeyCode kbCtrlHome = 0x7700;
inline constexpr TKeyCode kbCtrlPgUp = 0x8400;
inline constexpr TKeyCode kbCtrlUp = 0x8D00;
inline constexpr TKeyCode kbCtrlDown = 0x9100;
inline constexpr TKeyCode kbCtrlIns = 0x9200;
inline constexpr TKeyCode kbCtrlDel = 0x9300;
inline constexpr TKeyCode kbAltHome = 0x9700;
inline constexpr TKeyCode kbAltPgUp = 0x9900;
inline constexpr TKeyCode kbAltLeft = 0x9B00;
inline constexpr TKeyCode kbAltRight = 0x9D00;
inline constexpr TKeyCode kbAltEnd = 0x9F00;
inline constexpr TKeyCode kbAltPgDn = 0xA100;
inline constexpr TKeyCode kbShiftIns = 0x0500;
inline constexpr TKeyCode kbShiftDel = 0x0700;

inline constexpr TKeyCode kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00, kbF6 = 0x4000,
                          kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400, kbF11 = 0x8500, kbF12 = 0x8600;
inline constexpr TKeyCode kbShiftF1 = 0x5400, kbShiftF2 = 0x5500, kbShiftF3 = 0x5600, kbShiftF4 = 0x5700,
                          kbShiftF5 = 0x5800, kbShiftF6 = 0x5900, kbShiftF7 = 0x5A00, kbShiftF8 = 0x5B00,
                          kbShiftF9 = 0x5C00, kbShiftF10 = 0x5D00, kbShiftF11 = 0x8700, kbShiftF12 = 0x8800;
inline constexpr TKeyCode kbCtrlF1 = 0x5E00, kbCtrlF2 = 0x5F00, kbCtrlF3 = 0x6000, kbCtrlF4 = 0x6100, kbCtrlF5 = 0x6200,
                          kbCtrlF6 = 0x6300, kbCtrlF7 = 0x6400, kbCtrlF8 = 0x6500, kbCtrlF9 = 0x6600,
                          kbCtrlF10 = 0x6700, kbCtrlF11 = 0x8900, kbCtrlF12 = 0x8A00;
inline constexpr TKeyCode kbAltF1 = 0x6800, kbAltF2 = 0x6900, kbAltF3 = 0x6A00, kbAltF4 = 0x6B00, kbAltF5 = 0x6C00,
                          kbAltF6 = 0x6D00, kbAltF7 = 0x6E00, kbAltF8 = 0x6F00, kbAltF9 = 0x7000, kbAltF10 = 0x7100,
                          kbAltF11 = 0x8B00, kbAltF12 = 0x8C00;

inline constexpr TKeyCode kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300, kbAltT = 0x1400,
                          kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700, kbAltO = 0x1800, kbAltP = 0x1900,
                          kbAltA = 0x1E00, kbAltS = 0x1F00, kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200,
                          kbAltH = 0x2300, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600, kbAltZ = 0x2C00,
                          kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000, kbAltN = 0x3100,
                          kbAltM = 0x3200;
inline constexpr TKeyCode kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00, kbAlt5 = 0x7C00,
                          kbAlt6 = 0x7D00, kbAlt7 = 0x7E00, kbAlt8 = 0x7F00, kbAlt9 = 0x8000, kbAlt0 = 0x8100,
                          kbAltMinus = 0x8200, kbAltEqual = 0x8300;

// A typed character that code page 437 has no byte for (any script): the key event's character field holds
// it. A character the code page has comes as its byte (é is 0x0082), and carries the character too.
inline constexpr TKeyCode kbUnicodeChar = 0xFF00;

// Ctrl+letter keys are the control characters 1 to 26 with scan code 0 (Ctrl+A = 0x0001).
inline constexpr TKeyCode CtrlKey(char letter) { return static_cast<TKeyCode>((letter | 0x20) - 'a' + 1); }

// The Alt code of a letter or digit (case ignored), 0 for any other character.
TKeyCode GetAltCode(char c);
// The letter or digit of an Alt code (upper case), 0 when the code is no Alt+letter or Alt+digit.
char GetAltChar(TKeyCode code);

}  // namespace lecterna
