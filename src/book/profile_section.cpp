/*
 * Keeps one section's entries in a collection and looks keys up by a linear scan from the front.
 * The getters and SetString go through FindEntry, and WriteTo puts the entries out in stored
 * order, duplicates included.
 */
#include "book/profile_section.h"

#include "objects/ascii_fold.h"
#include "objects/heap.h"
#include "objects/pstring.h"

namespace lecterna {

bool TProfileSection::CanInit(std::string_view name) { return !name.empty() && !LowMemory(); }

std::unique_ptr<TProfileSection> TProfileSection::Init(std::string_view name) {
    // The constructor has no check of its own, so an empty name must be stopped here.
    if (!CanInit(name)) return {};
    return std::unique_ptr<TProfileSection>(new TProfileSection(name));
}

TProfileSection::TProfileSection(std::string_view name) : TCollection(5, 5), Name(CutStr(name)) {}

PProfileEntry TProfileSection::Entry(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    // The cast is unchecked: the collection must hold nothing but TProfileEntry objects.
    return static_cast<PProfileEntry>(items_[index]);
}

int TProfileSection::KeyIndex(std::string_view key) const {
    for (int i = 0; i < count_; ++i)
        if (EqualNoCase(Entry(i)->Key, key)) return i;
    return -1;
}

// A missing key gives index -1, which Entry's range check turns into nullptr.
PProfileEntry TProfileSection::FindEntry(std::string_view key) const { return Entry(KeyIndex(key)); }

std::string TProfileSection::GetString(std::string_view key) const {
    PProfileEntry e = FindEntry(key);
    return e ? e->Value : std::string();
}

bool TProfileSection::GetBoolean(std::string_view key) const {
    PProfileEntry e = FindEntry(key);
    return e && e->AsBoolean();
}

std::uint8_t TProfileSection::GetByte(std::string_view key) const {
    PProfileEntry e = FindEntry(key);
    return e ? e->AsByte() : 0;
}

void TProfileSection::SetString(std::string_view key, std::string_view value) {
    // With entries A=1 and a=2, setting "a" to 3 changes the first; the second stays 2.
    if (PProfileEntry e = FindEntry(key)) e->SetValue(value);
}

void TProfileSection::WriteTo(std::string& out) const {
    out += '[';
    out += Name;
    out += "]\r\n";
    for (int i = 0; i < count_; ++i) Entry(i)->WriteTo(out);
}

}  // namespace lecterna
