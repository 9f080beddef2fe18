#pragma once
// TProfileSection: one "[name]" section of a profile and its entries in file order. The section owns its
// entries. Keys match without regard to case; duplicates stay and every lookup finds the first.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "book/profile_entry.h"
#include "objects/collection.h"

namespace lecterna {

class TProfileSection : public TCollection {
public:
    // Empty when the name is empty or LowMemory reports low memory.
    static std::unique_ptr<TProfileSection> Init(std::string_view name);

    std::string Name;  // never empty, at most 255 bytes

    // The entry at index (0 .. Count-1), or nullptr.
    PProfileEntry Entry(int index) const;
    // Index of the first entry whose key matches, or -1.
    int KeyIndex(std::string_view key) const;
    PProfileEntry FindEntry(std::string_view key) const;

    // The first matching entry's value; "" (or False, or 0) when there is no such key.
    std::string GetString(std::string_view key) const;
    bool GetBoolean(std::string_view key) const;
    std::uint8_t GetByte(std::string_view key) const;
    // Sets the value of the first matching entry; does nothing when there is none.
    void SetString(std::string_view key, std::string_view value);

    // Appends "[" + Name + "]" and every entry's line to out, each ending in CR LF.
    void WriteTo(std::string& out) const;

protected:
    // Whether a section of this name may be built now (the fallible step descendants reuse).
    static bool CanInit(std::string_view name);
    explicit TProfileSection(std::string_view name);
};
using PProfileSection = TProfileSection*;

}  // namespace lecterna
