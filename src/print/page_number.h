#pragma once
// The texts of page numbers and line numbers as printed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lecterna {

// n in lowercase roman numerals ("i", "iv", "mmmcmxcix") for 1 to 3999; decimal for any other number
// (0 too), which roman numerals cannot write.
std::string RomanPageNumber(std::int64_t n);

// The one rule for a page's number as printed, shown in the frame and the page rules, and offered in
// Go to and Print range: RomanPageNumber when roman, else decimal.
std::string PageLabel(std::int64_t number, bool roman);

// A page number typed by the user, blanks around it ignored: decimal digits (up to 18), or roman numerals
// in either case written as PageLabel writes them ("iv", not "iiii"). False for anything else.
bool ParsePageNumber(std::string_view text, std::int64_t& page);

// The page-number field: width characters, blank but for number, whose last character stands next to
// the field's last (one space follows it). A field too narrow for the number and that space is widened
// to hold both; a negative width counts as 0.
std::string PageNumberField(std::string_view number, std::int64_t width);
// The same field written to out, which has room for PageNumberFieldSize bytes; returns that size.
std::size_t PageNumberFieldSize(std::size_t numberSize, std::int64_t width);
std::size_t WritePageNumberField(char* out, std::string_view number, std::int64_t width);

// A 1-based line number right-aligned in 5 columns and one space ("   12 "); longer numbers widen it.
std::string LineNumberField(std::int64_t n);
// The same field of n (at least 1) written to out, which has room for kLineNumberRoom; returns its length.
inline constexpr std::size_t kLineNumberRoom = 24;
std::size_t WriteLineNumberField(char* out, std::int64_t n);
// Turns the field of length bytes that WriteLineNumberField wrote for n into that of n + 1, in place;
// false when that takes one more digit than the field holds (the field is then spoilt).
bool StepLineNumberField(char* field, std::size_t length);

}  // namespace lecterna
