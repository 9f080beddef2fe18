#include "print/page_number.h"

#include <algorithm>
#include <cstring>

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

std::size_t PageNumberFieldSize(std::size_t numberSize, std::int64_t width) {
    return std::max(static_cast<std::size_t>(width < 0 ? 0 : width), numberSize + 1);
}

std::size_t WritePageNumberField(char* out, std::string_view number, std::int64_t width) {
    const std::size_t size = PageNumberFieldSize(number.size(), width);
    std::memset(out, ' ', size);
    std::memcpy(out + size - number.size() - 1, number.data(), number.size());
    return size;
}

std::string PageNumberField(std::string_view number, std::int64_t width) {
    std::string field(PageNumberFieldSize(number.size(), width), ' ');
    WritePageNumberField(field.data(), number, width);
    return field;
}

std::size_t WriteLineNumberField(char* out, std::int64_t n) {
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && count < sizeof digits);
    std::size_t length = 0;
    for (std::size_t pad = count; pad < 5; ++pad) out[length++] = ' ';
    while (count > 0) out[length++] = digits[--count];
    out[length++] = ' ';
    return length;
}

bool StepLineNumberField(char* field, std::size_t length) {
    for (std::size_t i = length - 1; i-- > 0;) {  // from the last digit, before the trailing space
        if (field[i] == '9') {
            field[i] = '0';
        } else {
            field[i] = field[i] == ' ' ? '1' : static_cast<char>(field[i] + 1);
            return true;
        }
    }
    return false;
}

std::string LineNumberField(std::int64_t n) {
    char field[kLineNumberRoom];
    return std::string(field, WriteLineNumberField(field, n));
}

std::string PageLabel(std::int64_t number, bool roman) {
    return roman ? RomanPageNumber(number) : std::to_string(number);
}

bool ParsePageNumber(std::string_view text, std::int64_t& page) {
    const std::string trimmed = Trim(text);
    return ParseDecimal(trimmed, page) || ParseRoman(trimmed, page);
}

}  // namespace lecterna
