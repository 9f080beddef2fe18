#include "book/profile_entry.h"

#include <cstdint>

#include "objects/ascii_fold.h"
#include "objects/heap.h"
#include "objects/pstring.h"

namespace lecterna {

// Later '=' signs belong to the value: "a = b=c" gives key "a" and value "b=c". The result is also
// null when memory is low.
std::unique_ptr<TProfileEntry> TProfileEntry::Init(std::string_view line) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || LowMemory()) return {};
    std::string_view key = TrimSpaces(line.substr(0, eq));
    if (key.empty()) return {};
    return std::unique_ptr<TProfileEntry>(new TProfileEntry(key, TrimSpaces(line.substr(eq + 1))));
}

TProfileEntry::TProfileEntry(std::string_view key, std::string_view value) : Key(CutStr(key)), Value(CutStr(value)) {}

bool TProfileEntry::AsBoolean() const {
    return EqualNoCase(Value, "T") || EqualNoCase(Value, "TRUE") || EqualNoCase(Value, "ON");
}

std::uint8_t TProfileEntry::AsByte() const { return ReadProfileByte(Value); }

void TProfileEntry::SetValue(std::string_view s) { Value = CutStr(s); }

void TProfileEntry::WriteTo(std::string& out) const {
    out += Key;
    out += '=';
    out += Value;
    out += "\r\n";
}

namespace {

int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d;
}

}  // namespace

std::uint8_t ReadProfileByte(std::string_view text) {
    std::uint8_t value = 0;
    return ParseProfileByte(text, value) ? value : 0;
}

bool ParseProfileByte(std::string_view text, std::uint8_t& value) {
    value = 0;
    std::string_view s = TrimSpaces(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    // The magnitude may reach 2^31 only for a negative number.
    const std::int64_t limit = negative ? (std::int64_t{1} << 31) : (std::int64_t{1} << 31) - 1;
    std::int64_t number = 0;
    for (char c : s) {
        int d = DigitValue(c, base);
        if (d < 0) return false;
        number = number * base + d;
        if (number > limit) return false;
    }
    if (!negative) value = number > 255 ? 255 : static_cast<std::uint8_t>(number);
    return true;
}

}  // namespace lecterna
