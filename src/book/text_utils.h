#pragma once
// The small string functions the whole program shares. They fix three rules: case folding changes a to z
// only (bytes above 127 never fold), only the space character is a blank, and "~" hot-key marks are removed
// for display. Strings are at most 255 bytes: a longer argument is read as its first 255 bytes, so every
// result fits a length-counted string. None of them fails.
#include <string>
#include <string_view>

namespace lecterna {

// Every a to z as its capital; every other byte unchanged.
std::string UpperCase(std::string_view s);

// Without its leading and trailing spaces (character 32 only; tabs and other control bytes stay).
std::string Trim(std::string_view s);

// Without the run of c at its start.
std::string TrimLeft(std::string_view s, char c);

// Without the run of c at its end.
std::string TrimRight(std::string_view s, char c);

// Without its hot-key marks: "~I~ndex" gives "Index"; "~~" stands for a "~" of the text, so "a~~b" gives
// "a~b".
std::string StripTildes(std::string_view s);
// A chapter's name (or any text of a book file) as UTF-8 for the screen: a book file's names are code page
// 437, a loose text's are its file name, UTF-8; a name that is valid UTF-8 is taken as that, any other
// is converted from code page 437.
std::string ShownName(std::string_view name);
// Text that is no "~" marked title (a file name) as one: each "~" doubled, so that none reads as a mark.
std::string EscapeTildes(std::string_view s);

// The count bytes from the 1-based position start. Out-of-range arguments are clamped rather than read
// beyond the string: a start below 1 counts from 1, a count past the end stops at the end, a start past
// the end or a count of 0 or less gives "".
std::string SubStr(std::string_view s, int start, int count);

}  // namespace lecterna
