#pragma once
// Code page 437, the character set of book files, as Unicode. The one table for every layer: the screen
// drivers show its glyphs, and book text goes through it into UTF-8 for the world outside (the print
// spooler) and back (messages from other programs).
// Every byte has a glyph: the control bytes 0x01 to 0x1F and 0x7F are the symbols the screen shows for
// them (0x01 is U+263A), and 0x00 is a space.
#include <cstdint>
#include <string>
#include <string_view>

namespace lecterna {

// The glyph of a byte.
char32_t Cp437Glyph(std::uint8_t byte);

// The byte whose glyph is cp (0x20 to 0x7E as themselves), or 0 (and false) when code page 437 has none.
bool UnicodeToCp437(char32_t cp, std::uint8_t& byte);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// Appends the UTF-8 form of every byte of text, each byte as its glyph.
void AppendCp437AsUtf8(std::string& out, std::string_view text);

// A character read from UTF-8 text, as code page 437 text: the byte that shows it (ASCII as itself, controls
// too; otherwise a byte of 0x80 to 0xFF: no glyph ever turns into a control byte, so converted text gains
// no line ends or printer commands); else, for common punctuation the code page lacks, an ASCII look-alike
// of up to three bytes (' " - ... * and the like; a zero-width character gives nothing); else "?". The
// result lives as long as the program. shown is false for that last "?", the mark of a character that
// could not be shown.
std::string_view Cp437ForText(char32_t cp, bool& shown);

// Decodes the UTF-8 sequence at the start of bytes into cp and returns its length (1 to 4). 0 when bytes
// holds only the start of a valid sequence (more bytes may complete it); -1 when the sequence is malformed,
// overlong, a surrogate or past U+10FFFF.
int DecodeUtf8Char(std::string_view bytes, char32_t& cp);

// UTF-8 text as code page 437, the way back for text this program wrote as UTF-8: ASCII passes unchanged
// (controls too); any other code point that has a byte (control glyphs included) becomes that byte, and
// one that has none, or a malformed sequence, becomes '?'.
std::string Utf8ToCp437(std::string_view text);

}  // namespace lecterna
