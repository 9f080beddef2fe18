#include "print/page_number.h"

#include <algorithm>

#include "book/text_utils.h"

namespace lecterna {

namespace {

bool ParseDecimal(std::string_view text, std::int64_t& page) {
    if (text.empty() || text.size() > 18) return false;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    page = n;
    return true;
}

int RomanDigit(char c) {
    switch (c) {
        case 'i': return 1;
        case 'v': return 5;
        case 'x': return 10;
        case 'l': return 50;
        case 'c': return 100;
        case 'd': return 500;
        case 'm': return 1000;
        default: return 0;
    }
}

// Sums the numerals (a smaller one before a larger one subtracts), then accepts only the form the
// printout writes for that number, so "iiii" or "ic" are refused.
bool ParseRoman(std::string_view text, std::int64_t& page) {
    if (text.empty() || text.size() > 15) return false;
    const std::string lower = [&] {
        std::string s(text);
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    }();
    std::int64_t n = 0;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const int d = RomanDigit(lower[i]);
        if (d == 0) return false;
        const int next = i + 1 < lower.size() ? RomanDigit(lower[i + 1]) : 0;
        n += d < next ? -d : d;
    }
    if (n < 1 || n > 3999 || RomanPageNumber(n) != lower) return false;
    page = n;
    return true;
}

}  // namespace

std::string RomanPageNumber(std::int64_t n) {
    if (n < 1 || n > 3999) return std::to_string(n);
    static constexpr struct {
        int value;
        const char* letters;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                   {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (const auto& d : kDigits) {
        for (; n >= d.value; n -= d.value) out += d.letters;
    }
    return out;
}

std::string PageNumberField(std::string_view number, std::int64_t width) {
    std::int64_t need = static_cast<std::int64_t>(number.size()) + 1;
    std::string field(static_cast<std::size_t>(std::max(width, need)), ' ');
    field.replace(field.size() - need, number.size(), number);
    return field;
}

std::string LineNumberField(std::int64_t n) {
    std::string digits = std::to_string(n);
    std::string field(digits.size() < 5 ? 5 - digits.size() : 0, ' ');
    return field + digits + ' ';
}

std::string PageLabel(std::int64_t number, bool roman) {
    return roman ? RomanPageNumber(number) : std::to_string(number);
}

bool ParsePageNumber(std::string_view text, std::int64_t& page) {
    const std::string trimmed = Trim(text);
    return ParseDecimal(trimmed, page) || ParseRoman(trimmed, page);
}

}  // namespace lecterna
