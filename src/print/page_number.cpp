/*
 * Builds the text of page and line numbers as plain strings, without shared state and without
 * writing to a device.
 */
#include "print/page_number.h"

#include <algorithm>

namespace lecterna {

std::string RomanPageNumber(std::int64_t n) {
    if (n == 0) return {};
    if (n < 0 || n > 3999) return std::to_string(n);
    static constexpr struct {
        int value;
        const char* letters;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                   {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (const auto& d : kDigits) {
        // Works from the largest value down; the subtractive pairs are table entries of their own,
        // so 1994 gives m, cm, xc, iv.
        for (; n >= d.value; n -= d.value) out += d.letters;
    }
    return out;
}

std::string PageNumberField(std::string_view number, std::int64_t width) {
    std::int64_t need = static_cast<std::int64_t>(number.size()) + 1;
    std::string field(static_cast<std::size_t>(std::max(width, need)), ' ');
    // Number "12" in width 6: need is 3, so the digits start at index 3 and index 5 stays blank.
    field.replace(field.size() - need, number.size(), number);
    return field;
}

std::string LineNumberField(std::int64_t n) {
    std::string digits = std::to_string(n);
    std::string field(digits.size() < 5 ? 5 - digits.size() : 0, ' ');
    return field + digits + ' ';
}

}  // namespace lecterna
