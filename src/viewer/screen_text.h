#pragma once
// Chapter text as the draw buffer takes it. A line holds its characters as the chapter read them
// (TChapter::ReadAs): code page 437 a byte a cell, or UTF-8 a character of one or two columns. The screen
// takes code page 437 cells, so a UTF-8 line is drawn a character a cell (two for a wide one): the byte
// that shows it, else "?"; marks that join a character are not drawn, and a kept byte shows as "?".
#include <cstddef>
#include <string>
#include <string_view>

namespace lecterna {

// The cells of line from screen column `from` on, at most width of them. A wide character cut by the left
// edge shows as a blank.
std::string ScreenText(std::string_view line, bool utf8, std::size_t from, std::size_t width);

// The screen column at which byte at of line begins (for a UTF-8 line, counted in characters' columns).
std::size_t ScreenColumn(std::string_view line, bool utf8, std::size_t at);

}  // namespace lecterna
