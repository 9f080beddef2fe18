#pragma once
// Code page 437, the character set of book files, as Unicode. The one table for every layer: the screen
// drivers show its glyphs, and book text goes through it into UTF-8 for the world outside (the print
// spooler) and back (messages from other programs).
// Every byte has a glyph: the control bytes 0x01 to 0x1F and 0x7F are the symbols the screen shows for
// them (0x01 is U+263A), and 0x00 is a space.
#include <cstdint>
#include <string>
#include <string_view>

#include "objects/utf8_text.h"

namespace lecterna {

// The glyph of a byte.
char32_t Cp437Glyph(std::uint8_t byte);

// The character a byte of a code page 437 text stands for, one for each of the 256 bytes and no two alike:
// the glyph, except that 0x00 is U+0000 (its glyph is a space, which 0x20 already is). Cp437FromChar takes
// it back to the same byte; for any other character it is false.
char32_t Cp437Char(std::uint8_t byte);
bool Cp437FromChar(char32_t cp, std::uint8_t& byte);

// The byte whose glyph is cp (0x20 to 0x7E as themselves), or 0 (and false) when code page 437 has none.
bool UnicodeToCp437(char32_t cp, std::uint8_t& byte);

// Appends the UTF-8 form of every byte of text, each byte as its glyph.
void AppendCp437AsUtf8(std::string& out, std::string_view text);
std::string Cp437AsUtf8(std::string_view text);

// A character read from UTF-8 text, as code page 437 text: the byte that shows it (ASCII as itself, controls
// too; otherwise a byte of 0x80 to 0xFF: no glyph ever turns into a control byte, so converted text gains
// no line ends or printer commands); else, for common punctuation the code page lacks, an ASCII look-alike
// of up to three bytes (' " - ... * and the like; a zero-width character gives nothing); else "?". The
// result lives as long as the program. shown is false for that last "?", the mark of a character that
// could not be shown.
std::string_view Cp437ForText(char32_t cp, bool& shown);

// UTF-8 text (held as objects/utf8_text.h says) as a printer that speaks code page 437 takes it: each
// character as Cp437ForText gives it (composed first, so that a letter and its accent become the one byte
// that shows both where there is one; other marks are left out), a wide character padded to its two columns,
// a kept byte as itself.
std::string Utf8ToPrinterCp437(std::string_view text);

// UTF-8 text as code page 437, the way back for text this program wrote as UTF-8: ASCII passes unchanged
// (controls too); any other code point that has a byte (control glyphs included) becomes that byte, and
// one that has none, or a malformed sequence, becomes '?'.
std::string Utf8ToCp437(std::string_view text);

}  // namespace lecterna
