#pragma once
// TProfile: a settings file of named sections held in memory. Init reads the whole file or fails and leaves
// nothing; values are then read and changed by section name and key (both matched without regard to case,
// the first match winning), and Save writes every section back over the same file. The profile owns its
// sections, which descendants make through the virtual NewSection (the book makes chapters).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "book/load_error.h"
#include "book/profile_entry.h"
#include "book/profile_section.h"
#include "objects/collection.h"
#include "system/status.h"

namespace lecterna {

// Longest file name kept; a longer one is cut.
inline constexpr std::size_t kMaxPathLength = 4095;

class TProfile : public TCollection {
public:
    // Reads fileName into a new profile. Empty when the name is empty, the file cannot be read or holds a
    // hard error; then *why (when given) says which, and where.
    static std::unique_ptr<TProfile> Init(std::string_view fileName, TLoadError* why = nullptr);
    // The same from bytes already in memory; fileName is kept for Save.
    static std::unique_ptr<TProfile> InitFromText(std::string_view fileName, std::string_view text,
                                                  TLoadError* why = nullptr);

    std::string FileName;  // as passed, used unchanged by Load and Save

    // Replaces the sections with those of the file / of text. False on failure, with LoadError() telling
    // why; sections completed before the fault stay.
    bool Load();
    bool LoadFrom(std::string_view text);
    const TLoadError& LoadError() const { return loadError_; }

    // Rewrites the file from memory: "[Name]", "Key=value" lines and an empty line per section, each line
    // ending in CR LF. The old file is replaced only once the new one is complete; on any failure the
    // status tells why (naming FileName) and the old file is untouched. Memory is not changed.
    // On failure *backup (when given) names the copy of the old content left behind, if one was.
    TStatus Save(std::string* backup = nullptr) const;
    // The text Save writes.
    std::string SavedForm() const;

    // Makes the entry of a trimmed line, or nullptr.
    virtual std::unique_ptr<TProfileEntry> NewEntry(std::string_view line);
    // Makes the section object for a header, or nullptr.
    virtual std::unique_ptr<TProfileSection> NewSection(std::string_view name);

    // The section at index (0 .. Count-1), or nullptr.
    PProfileSection Section(int index) const;
    // Index of the first section whose name matches, or -1.
    int SectionIndex(std::string_view name) const;
    PProfileSection FindSection(std::string_view name) const;

    // Values of the first matching section's first matching key: "", False or 0 when missing.
    std::string GetString(std::string_view section, std::string_view key) const;
    bool GetBoolean(std::string_view section, std::string_view key) const;
    std::uint8_t GetByte(std::string_view section, std::string_view key) const;
    // Change an existing key only; a missing section or key is never created.
    void SetString(std::string_view section, std::string_view key, std::string_view value);
    // Stores "TRUE" or "FALSE".
    void SetBoolean(std::string_view section, std::string_view key, bool value);

protected:
    explicit TProfile(std::string_view fileName);
    // The fallible steps of Init, reused by descendants: false (with *why set) when the profile may not stand.
    bool InitLoad(const std::string_view* text, TLoadError* why);

private:
    TLoadError loadError_;
};
using PProfile = TProfile*;

}  // namespace lecterna
