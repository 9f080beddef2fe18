#pragma once
// The glyphs of code page 437 as the screen drivers show them: every byte, control bytes included (0x01
// shows as U+263A), as Unicode (the table of objects/cp437_text.h, which also gives UnicodeToCp437 and
// AppendUtf8) and as an ASCII fallback for terminals whose locale is not UTF-8.
#include <cstdint>

#include "objects/cp437_text.h"

namespace lecterna {

// The same as Cp437Glyph.
char32_t Cp437ToUnicode(std::uint8_t byte);
// An ASCII stand-in: line drawing becomes + - |, blocks #, and other non-ASCII bytes '?' or a near letter.
char Cp437ToAscii(std::uint8_t byte);
// A one-column ASCII stand-in for any character: the code page's stand-in when it has the character, else
// the letter without its accents (é is e), else '?'.
char AsciiLookAlike(char32_t cp);
// The letter of the terminal's line-drawing set (the VT100 alternate characters: q is a horizontal line,
// x a vertical one, l k m j the corners, t u w v n the tees and cross, a a shade, 0 a block, ` ~ f g y z
// { } and , + . - the other symbols) that stands for a byte, or 0 when none does. Double lines map to
// single ones.
char Cp437LineDrawing(std::uint8_t byte);

}  // namespace lecterna
