#pragma once
// What the file dialog lists: the entries of a folder, matched against a wildcard. A wildcard holds "*"
// (any run of characters) and "?" (any one character) and matches without regard to case (a to z), so
// "*.BK" matches guide.bk and GUIDE.BK. "*.*" matches every name, with or without a dot. Names that begin
// with "." are left out unless the wildcard itself begins with ".".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

struct TSearchRec {
    bool Folder = false;
    std::int64_t Size = 0;  // bytes; 0 for folders
    std::int64_t Time = 0;  // last change, seconds since 1970 (UTC)
    std::string Name;
};

bool IsWild(std::string_view text);
bool WildMatch(std::string_view wildCard, std::string_view name);

// True when path names a folder (after following symbolic links).
bool IsFolder(const std::string& path);

// The entries of folder dir (a full path): ".." unless dir is the root, every subfolder, and the files
// that match wildCard, in no particular order. Entries that cannot be looked at are left out. False when
// the folder cannot be read; entries then holds ".." alone (or nothing at the root).
bool ScanDirectory(const std::string& dir, std::string_view wildCard, std::vector<TSearchRec>& entries);

// For tests: when set, ScanDirectory treats every folder for which it returns true as unreadable.
extern bool (*UnreadableFolderHook)(const std::string& dir);

}  // namespace lecterna
