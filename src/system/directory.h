#pragma once
// The current directory and the names in a folder.
#include <string>
#include <vector>

namespace lecterna {

// The current directory as a full path without a trailing "/" (the root is "/"); "" when it cannot be
// read (for example after it was removed).
std::string GetCurDir();

// Makes dir current; false (and the current directory unchanged) when it does not exist or is no folder.
bool ChDir(const std::string& dir);

// True when folder dir can be opened for listing.
bool CanListDirectory(const std::string& dir);

// The names in folder dir other than "." and "..", in the order the system gives them (hidden names
// included); false, with names empty, when the folder cannot be opened.
bool ListDirectory(const std::string& dir, std::vector<std::string>& names);

}  // namespace lecterna
