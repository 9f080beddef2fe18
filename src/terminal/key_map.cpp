/*
 * Turns a named key or a single byte, together with its modifier bits, into a key code and a shift
 * state. NamedKeyPress and BytePress both translate the modifiers through ShiftStateOf first, then
 * pick the code, the one from tables and the other from a switch and GetAltCode. No state is kept
 * between calls, and where several modifiers are held the order of the tests decides which one
 * picks the code.
 */
#include "terminal/key_map.h"

namespace lecterna {
namespace {

// These four tables are indexed by the TNamedKey value itself, which holds because F1 is 0 and F12
// is 11.
constexpr TKeyCode kPlainF[12] = {kbF1, kbF2, kbF3, kbF4, kbF5, kbF6, kbF7, kbF8, kbF9, kbF10, kbF11, kbF12};
constexpr TKeyCode kShiftF[12] = {kbShiftF1, kbShiftF2, kbShiftF3, kbShiftF4,  kbShiftF5,  kbShiftF6,
                                  kbShiftF7, kbShiftF8, kbShiftF9, kbShiftF10, kbShiftF11, kbShiftF12};
constexpr TKeyCode kCtrlF[12] = {kbCtrlF1, kbCtrlF2, kbCtrlF3, kbCtrlF4,  kbCtrlF5,  kbCtrlF6,
                                 kbCtrlF7, kbCtrlF8, kbCtrlF9, kbCtrlF10, kbCtrlF11, kbCtrlF12};
constexpr TKeyCode kAltF[12] = {kbAltF1, kbAltF2, kbAltF3, kbAltF4,  kbAltF5,  kbAltF6,
                                kbAltF7, kbAltF8, kbAltF9, kbAltF10, kbAltF11, kbAltF12};

// Each row of kNav has a plain and a Ctrl code, so only shift and alt need a fallback.
struct TNavCodes {
    TKeyCode plain;
    TKeyCode ctrl;
    TKeyCode shift;  // kbNoKey: the plain code with kbShift
    TKeyCode alt;  // kbNoKey: the plain code with kbAltShift
};

// In the order of TNamedKey from Up.
constexpr TNavCodes kNav[] = {
    {kbUp, kbCtrlUp, kbNoKey, kbNoKey},       {kbDown, kbCtrlDown, kbNoKey, kbNoKey},
    {kbLeft, kbCtrlLeft, kbNoKey, kbAltLeft}, {kbRight, kbCtrlRight, kbNoKey, kbAltRight},
    {kbHome, kbCtrlHome, kbNoKey, kbAltHome}, {kbEnd, kbCtrlEnd, kbNoKey, kbAltEnd},
    {kbPgUp, kbCtrlPgUp, kbNoKey, kbAltPgUp}, {kbPgDn, kbCtrlPgDn, kbNoKey, kbAltPgDn},
    {kbIns, kbCtrlIns, kbShiftIns, kbNoKey},  {kbDel, kbCtrlDel, kbShiftDel, kbNoKey},
};

bool IsAlt(std::uint8_t mods) { return (mods & (kModAlt | kModMeta)) != 0; }

}  // namespace

// The modifiers do not tell left Shift from right, so both bits are set: Shift+Ctrl (0x05) gives
// 0x07.
std::uint8_t ShiftStateOf(std::uint8_t mods) {
    std::uint8_t state = 0;
    if (mods & kModShift) state |= kbShift;
    if (mods & kModCtrl) state |= kbCtrlShift;
    if (IsAlt(mods)) state |= kbAltShift;
    return state;
}

TKeyPress NamedKeyPress(TNamedKey key, std::uint8_t mods) {
    TKeyPress press;
    press.shiftState = ShiftStateOf(mods);
    int k = static_cast<int>(key);
    if (key <= TNamedKey::F12) {
        if (IsAlt(mods))
            press.code = kAltF[k];
        else if (mods & kModCtrl)
            press.code = kCtrlF[k];
        else if (mods & kModShift)
            press.code = kShiftF[k];
        else
            press.code = kPlainF[k];
    } else if (key == TNamedKey::ShiftTab) {
        // The key itself implies Shift, so the bit is set even when mods lacks it.
        press.code = kbShiftTab;
        press.shiftState |= kbShift;
    } else {
        // Home is 16 and Up is 12, so Home reads kNav[4]; the enum and the table must change
        // together.
        const TNavCodes& nav = kNav[k - static_cast<int>(TNamedKey::Up)];
        // Unlike for F-keys, Ctrl comes before Alt: Ctrl+Alt+Left gives kbCtrlLeft, with both
        // modifiers still in shiftState.
        if (mods & kModCtrl)
            press.code = nav.ctrl;
        else if (IsAlt(mods) && nav.alt != kbNoKey)
            press.code = nav.alt;
        else if ((mods & kModShift) && nav.shift != kbNoKey)
            press.code = nav.shift;
        else
            press.code = nav.plain;
    }
    return press;
}

TKeyPress BytePress(std::uint8_t byte, std::uint8_t mods) {
    TKeyPress press;
    press.shiftState = ShiftStateOf(mods);
    switch (byte) {
        // A fresh press, so the shift state is dropped along with the code.
        case 0x00: return TKeyPress{};
        case 0x0D:
        case 0x0A: press.code = kbEnter; return press;
        case 0x09: press.code = kbTab; return press;
        case 0x08:
        case 0x7F: press.code = kbBack; return press;
        case 0x1B: press.code = kbEsc; return press;
        default: break;
    }
    // The byte already implies Ctrl, so 0x01 becomes code 0x0001 with kbCtrlShift, equal to
    // CtrlKey('A'). Returning here keeps that code when Alt is held too.
    if (byte < 0x20) {
        press.code = byte;
        press.shiftState |= kbCtrlShift;
        return press;
    }
    // Alt+x gives 0x2D00; a byte with no Alt code falls through and keeps its own value, with
    // kbAltShift set.
    if (IsAlt(mods)) {
        TKeyCode alt = GetAltCode(static_cast<char>(byte));
        if (byte == '-') alt = kbAltMinus;
        if (byte == '=') alt = kbAltEqual;
        if (byte == ' ') alt = kbAltSpace;
        if (alt != 0) {
            press.code = alt;
            return press;
        }
    }
    press.code = byte;
    return press;
}

}  // namespace lecterna
