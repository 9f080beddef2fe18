#pragma once
// The text of screen cells: the combining marks joined to a cell's character, and the cell as UTF-8.
// Marks are kept in one table for the whole program, each distinct run of marks once, so that a cell stays
// small and cells compare as plain values. The table is safe to use from several threads.
#include <cstdint>
#include <string>

#include "terminal/driver.h"

namespace lecterna {

// The character a cell shows for cp, which starts a character: cp itself, or a visible stand-in for one
// that must not reach the terminal as itself: the code page 437 symbol of a C0 control (0x01 shows as
// U+263A, 0x00 as a space, 0x7F as U+2302), "-" for a soft hyphen, U+00B7 for the other zero-width and
// direction controls, U+FFFD for C1 controls, kept bytes (objects/utf8_text.h), unassigned code points
// and anything past U+10FFFF. A mark with nothing to join shows as itself (on a space, see the drawing).
char32_t ShownChar(char32_t cp);

inline constexpr char32_t kReplacementChar = 0xFFFD;

// At most this many marks join one character; more are dropped (they would only pile up in one cell).
inline constexpr int kMaxCellMarks = 8;

// The marks index of the marks under index marks followed by mark. When the table is full (65,535 runs)
// or the run is at kMaxCellMarks, marks is returned unchanged.
std::uint16_t JoinMark(std::uint16_t marks, char32_t mark);

// The marks under index marks.
std::u32string MarkRun(std::uint16_t marks);

// Appends the marks under index marks as UTF-8.
void AppendMarks(std::string& out, std::uint16_t marks);

// Appends the cell's character and its marks as UTF-8; nothing for the right half of a wide character.
void AppendCellText(std::string& out, const TCell& cell);

}  // namespace lecterna
