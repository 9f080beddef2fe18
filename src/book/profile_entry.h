#pragma once
// TProfileEntry: one "key=value" line of a profile. Key is never empty; an empty Value stands for a missing
// value, which reads as an empty string, False and 0. Both are at most 255 bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "objects/object.h"

namespace lecterna {

class TProfileEntry : public TObject {
public:
    // Builds the entry of an already trimmed line: key and value are the trimmed text before and after
    // the first "=". Empty when the line has no "=", the key is empty, or LowMemory reports low memory.
    static std::unique_ptr<TProfileEntry> Init(std::string_view line);

    std::string Key;
    std::string Value;

    std::string_view GetValue() const { return Value; }
    // True exactly for "T", "TRUE" and "ON" in any case.
    bool AsBoolean() const;
    // The value read as a whole number (see ReadProfileByte).
    std::uint8_t AsByte() const;
    // Stores a copy of s exactly as passed (cut to 255 bytes), without trimming.
    void SetValue(std::string_view s);
    // Appends Key + "=" + value and CR LF to out.
    void WriteTo(std::string& out) const;

protected:
    TProfileEntry(std::string_view key, std::string_view value);
};
using PProfileEntry = TProfileEntry*;

// Reads a profile number: an optional "+" or "-", then decimal digits or "$" and hexadecimal digits, with
// nothing before or after once spaces are trimmed. Anything else, and a number outside the signed 32-bit
// range, reads as 0. Numbers below 0 read as 0 and numbers above 255 as 255.
std::uint8_t ReadProfileByte(std::string_view text);
// The same reading, false for a text that is no number by that rule (it reads as 0 without being one).
bool ParseProfileByte(std::string_view text, std::uint8_t& value);

}  // namespace lecterna
