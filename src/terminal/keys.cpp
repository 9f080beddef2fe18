/*
 * Converts letters and digits to their Alt key codes and back, using one scan code table for both
 * directions.
 */
#include "terminal/keys.h"

#include "objects/ascii_fold.h"

namespace lecterna {
namespace {

// Scan codes of A..Z on the classic keyboard.
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                          0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

TKeyCode GetAltCode(char c) {
    c = UpCase(c);
    if (c >= 'A' && c <= 'Z') return static_cast<TKeyCode>(kLetterScan[c - 'A'] << 8);
    // The digit codes are 0x0100 apart: '3' gives 0x7800 + 0x0200 = 0x7A00.
    if (c >= '1' && c <= '9') return static_cast<TKeyCode>(kbAlt1 + ((c - '1') << 8));
    if (c == '0') return kbAlt0;
    return 0;
}

char GetAltChar(TKeyCode code) {
    // Alt codes have a zero low byte; without this test 0x1E61 would read as 'A'.
    if (code & 0xFF) return 0;
    std::uint8_t scan = static_cast<std::uint8_t>(code >> 8);
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
    if (code >= kbAlt1 && code <= kbAlt9) return static_cast<char>('1' + ((code - kbAlt1) >> 8));
    if (code == kbAlt0) return '0';
    return 0;
}

}  // namespace lecterna
