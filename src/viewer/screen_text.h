#pragma once
// Chapter text as the draw buffer takes it, UTF-8. A line holds its characters as the chapter read them
// (TChapter::ReadAs): code page 437 a byte a cell, each byte as its glyph; or UTF-8, a character of one or
// two columns, as it is, a kept byte given back as the byte it was (the draw buffer shows such a byte as a
// visible stand-in).
#include <cstddef>
#include <string>
#include <string_view>

namespace lecterna {

// The part of line from screen column `from` on, at most width columns of it. A wide character cut by the
// left edge shows as a blank; one cut by the right edge is left out.
std::string ScreenText(std::string_view line, bool utf8, std::size_t from, std::size_t width);

// The screen column at which byte at of line begins (for a UTF-8 line, counted in characters' columns).
std::size_t ScreenColumn(std::string_view line, bool utf8, std::size_t at);
// The screen columns of line.
std::size_t ScreenColumns(std::string_view line, bool utf8);

}  // namespace lecterna
